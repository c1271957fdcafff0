/*
 * Writes a file so that its target is replaced only after every byte is known to be on disk,
 * keeping an existing target as it was when anything fails. The data goes into a QSaveFile
 * temporary file through write(), or through device(), a Checked wrapper that records any short
 * write. finish() turns a recorded short write into a failure, flushes, and syncs the temporary
 * file; commit() then renames it over the target. fail() records the reason, sets m_failed and
 * cancels the temporary file, so later write() and finish() calls refuse until open() clears the
 * flags. CommitTogether finishes every file before it renames any of them.
 */
#include "wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace app
{

namespace
{

// Syncs the file's data to the disk. Devices and file systems that cannot sync count as synced;
// a real failure (an I/O error, no space left for delayed allocation) does not.
bool syncToDisk(int fd, QString *why)
{
    // A negative handle means there is no OS file behind the device, so there is nothing to sync.
    if (fd < 0) return true;
#ifdef Q_OS_WIN
    if (_commit(fd) == 0) return true;
#else
    if (::fsync(fd) == 0) return true;
    if (errno == EINVAL || errno == EROFS || errno == ENOTSUP) return true;
#endif
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

// Passes every write on to the file and remembers when one stored less than it was given.
class WholeFile::Checked : public QIODevice
{
public:
    // Opened unbuffered so each write reaches writeData at once, and the short-write flag is set
    // at the write itself rather than at some later flush.
    explicit Checked(QSaveFile &file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    bool shortWrite = false;

protected:
    // The device is write-only; any read reports an error.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 n = m_file.write(data, len);
        // A short write is only remembered here; the real count is still returned, and finish()
        // turns the flag into a failure.
        if (n != len) shortWrite = true;
        return n;
    }

private:
    QSaveFile &m_file;
};

WholeFile::WholeFile(const QString &path) : m_path(path), m_file(path) {}

QIODevice &WholeFile::device()
{
    // Created on the first call, and the same device is returned afterwards, so the flag collects
    // short writes across every write made through it.
    if (!m_checked) m_checked = std::make_unique<Checked>(m_file);
    return *m_checked;
}

WholeFile::~WholeFile()
{
    if (m_file.isOpen()) m_file.cancelWriting();
}

bool WholeFile::fail(const QString &why, QString *error)
{
    // error may be null; the state changes still happen then.
    if (error)
        *error = QStringLiteral("Не удаётся записать файл %1: %2").arg(QDir::toNativeSeparators(m_path), why);
    m_failed = true;
    if (m_file.isOpen()) m_file.cancelWriting();
    return false;
}

bool WholeFile::open(QString *error)
{
    // Clears both flags, so the same object can be opened again after a failure or a finished
    // write.
    m_finished = m_failed = false;
    const QFileInfo target(m_path);
    const QDir folder = target.absoluteDir();
    // Checked before opening, so the reason names the missing folder or the directory rather than
    // the save file's own error text.
    if (!folder.exists())
        return fail(QStringLiteral("папка %1 не существует").arg(QDir::toNativeSeparators(folder.path())),
                    error);
    if (target.isDir()) return fail(QStringLiteral("это папка"), error);
    if (!m_file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("запись в папку %1 невозможна (%2)")
                        .arg(QDir::toNativeSeparators(folder.path()), m_file.errorString()),
                    error);
    return true;
}

bool WholeFile::write(const QByteArray &data, QString *error)
{
    if (m_failed || !m_file.isOpen()) return fail(QStringLiteral("файл не открыт"), error);
    if (m_file.write(data) != data.size()) return fail(m_file.errorString(), error);
    return true;
}

bool WholeFile::finish(QString *error)
{
    // A second finish() does nothing more, so commit() after CommitTogether's finish does not
    // flush or sync again.
    if (m_finished) return true;
    if (m_failed || !m_file.isOpen()) return fail(QStringLiteral("запись прервана"), error);
    // The error string may be empty or report no error after a short write; a generic reason is
    // given then.
    if (m_checked && m_checked->shortWrite)
        return fail(m_file.errorString().isEmpty() || m_file.error() == QFileDevice::NoError
                        ? QStringLiteral("записаны не все данные (нет места на диске?)")
                        : m_file.errorString(),
                    error);
    // The last buffered bytes are written here, where their failure can still be seen.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) return fail(m_file.errorString(), error);
    QString why;
    if (!syncToDisk(m_file.handle(), &why)) return fail(why, error);
    m_finished = true;
    return true;
}

bool WholeFile::commit(QString *error)
{
    if (!finish(error)) return false;
    // The rename only runs after finish() succeeded.
    if (!m_file.commit()) return fail(m_file.errorString(), error);
    return true;
}

void WholeFile::cancel()
{
    m_failed = true;
    if (m_file.isOpen()) m_file.cancelWriting();
}

bool CommitTogether(std::initializer_list<WholeFile *> files, QString *error)
{
    // First pass: every file is finished; on the first failure all files are cancelled, including
    // those already finished, so no target is replaced.
    for (WholeFile *f : files)
        if (!f->finish(error)) {
            for (WholeFile *other : files)
                other->cancel();
            return false;
        }
    // Second pass: each commit() finds its file already finished and only renames it.
    for (WholeFile *f : files)
        if (!f->commit(error)) return false;
    return true;
}

bool WriteWholeFile(const QString &path, const QByteArray &data, QString *error)
{
    WholeFile file(path);
    // Each step runs only if the one before succeeded; a failure cancels through fail(), and the
    // destructor discards an uncommitted temporary file.
    return file.open(error) && file.write(data, error) && file.commit(error);
}

} // namespace app
