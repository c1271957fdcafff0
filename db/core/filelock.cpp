/*
 * Opens or creates a lock file and takes a shared or exclusive lock on it without waiting. Windows
 * uses LockFileEx and other systems use flock. The platform handle lives in an Impl, and a
 * FileLock takes it over only once the lock is held. On any failure the Impl is destroyed, which
 * closes the handle. Results reach the caller through the optional outcome and error pointers.
 */
#include "filelock.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace db
{

#ifdef Q_OS_WIN
struct FileLock::Impl {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Impl()
    {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
#else
struct FileLock::Impl {
    int fd = -1;
    ~Impl()
    {
        if (fd >= 0) ::close(fd);
    }
};
#endif

FileLock::~FileLock() = default;

std::unique_ptr<FileLock> FileLock::tryLock(const QString &path, Kind kind, Outcome *outcome, QString *error)
{
    // Fills whichever of outcome and error the caller passed and returns an empty pointer, so each
    // failure branch is a single return.
    auto set = [&](Outcome o, const QString &why) {
        if (outcome) *outcome = o;
        if (error) *error = why;
        return std::unique_ptr<FileLock>();
    };
    auto impl = std::make_unique<Impl>();
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
#ifdef Q_OS_WIN
    // OPEN_ALWAYS creates the file when it is absent. The share flags let other programs open the
    // same file, so they reach LockFileEx and learn of the lock instead of failing to open.
    impl->handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (impl->handle == INVALID_HANDLE_VALUE)
        return set(Outcome::Failed, QStringLiteral("Не удалось открыть файл %1").arg(native));
    OVERLAPPED ov = {};
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (kind == Kind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : DWORD(0));
    // Locks one byte at offset 0. Every holder locks that same byte, so shared and exclusive
    // requests meet on it.
    if (!LockFileEx(impl->handle, flags, 0, 1, 0, &ov)) {
        if (GetLastError() == ERROR_LOCK_VIOLATION) return set(Outcome::InUse, QString());
        return set(Outcome::Failed, QStringLiteral("Не удалось заблокировать файл %1").arg(native));
    }
#else
    impl->fd = ::open(native.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (impl->fd < 0)
        return set(Outcome::Failed, QStringLiteral("Не удалось открыть файл %1: %2")
                                        .arg(native, QString::fromLocal8Bit(std::strerror(errno))));
    int r;
    // Retried when a signal interrupts flock, so only a real refusal or error is reported.
    do {
        r = ::flock(impl->fd, (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        if (errno == EWOULDBLOCK) return set(Outcome::InUse, QString());
        return set(Outcome::Failed, QStringLiteral("Не удалось заблокировать файл %1: %2")
                                        .arg(native, QString::fromLocal8Bit(std::strerror(errno))));
    }
#endif
    if (outcome) *outcome = Outcome::Locked;
    std::unique_ptr<FileLock> lock(new FileLock());
    lock->d = std::move(impl);
    return lock;
}

QString inUsePath(const QString &databasePath)
{
    return databasePath + QStringLiteral("-inuse");
}

} // namespace db
