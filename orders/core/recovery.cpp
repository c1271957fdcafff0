/*
 * Manages one running program's recovery copy and the copies that programs no longer running left
 * behind. A RecoverySlot names its own copy after the seat, the process id and a random token, and
 * holds a lock file beside it for as long as it lives. leftCopies finds this seat's copies whose
 * lock can be taken. claim, adopt, release and drop then take such a copy over, put it back or
 * delete it. WriteRecoveryCopy builds each copy in a ".new" file and renames it into place only
 * once it is complete, and AutosaveClock decides when the next write is due.
 */
#include "recovery.h"

#include "database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

namespace orders
{

QString SeatName()
{
    // USERNAME is the fallback when USER is unset or empty.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    QString seat = QSysInfo::machineHostName() + QLatin1Char('-') + user;
    // Every character other than an ASCII letter, digit, "_", "." or "-" becomes "_", Cyrillic
    // letters included. For example, host "work pc" with user "u" gives "work_pc-u".
    seat.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return seat;
}

QString RecoveryPath(const QString &dataFolder, const QString &seat)
{
    // This name has no process id or token, and leftCopies' pattern still matches it through its
    // optional group.
    return QDir(dataFolder).filePath(QStringLiteral("recovery-%1.db").arg(seat));
}

namespace
{

// recovery-<seat>-<pid>-<token>.db -> recovery-<seat>-<pid>-<token>.lock
QString lockPathOf(const QString &copy)
{
    QString p = copy;
    // Only a trailing ".db" is cut off; any other name simply gets ".lock" appended.
    if (p.endsWith(QLatin1String(".db"))) p.chop(3);
    return p + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> newLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a program that no longer runs leaves a stale lock, whatever its age.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

RecoverySlot::RecoverySlot(const QString &dataFolder, const QString &seat)
    : m_folder(dataFolder), m_seat(seat)
{
    // The token is 24 random bits in hex (0 to ffffff), so two runs that happen to get the same
    // process id still get different names.
    const QString token = QString::number(QRandomGenerator::global()->generate() & 0xffffff, 16);
    m_path = QDir(dataFolder)
                 .filePath(QStringLiteral("recovery-%1-%2-%3.db")
                               .arg(seat)
                               .arg(QCoreApplication::applicationPid())
                               .arg(token));
    // The lock path comes from lockPathOf, the same function leftCopies and claim use, so other
    // programs probe exactly this lock file.
    m_lock = newLock(lockPathOf(m_path));
    // Without a lock (a folder without write access) no copy can be written there either.
    m_lock->tryLock(0);
}

RecoverySlot::~RecoverySlot()
{
    // The claimed copies' locks are let go first, then this program's own; QLockFile unlocks and
    // removes its file when destroyed.
    m_claimed.clear();
    m_lock.reset();
}

QStringList RecoverySlot::leftCopies() const
{
    // Group 1, the optional "-pid-token" part, also admits the single-name copy. Group 2 marks a
    // ".new" temp file, for example "recovery-h-u-12-a1.db.new".
    const QRegularExpression name(QStringLiteral("^recovery-%1(-[0-9]+-[0-9a-f]+)?\\.db(\\.new)?$")
                                      .arg(QRegularExpression::escape(m_seat)));
    QFileInfoList found;
    // QDir::Time sorts by modification time, newest first, and the found list keeps that order.
    const QFileInfoList entries =
        QDir(m_folder).entryInfoList({QStringLiteral("recovery-*")}, QDir::Files, QDir::Time);
    for (const QFileInfo &f : entries) {
        const QRegularExpressionMatch m = name.match(f.fileName());
        if (!m.hasMatch() || f.absoluteFilePath() == QFileInfo(m_path).absoluteFilePath()) continue;
        // For a ".new" file the copy is its name without those four characters, so the copy's lock
        // is the one probed.
        const QString copy = m.captured(2).isEmpty() ? f.absoluteFilePath() : f.absoluteFilePath().chopped(4);
        if (m_claimed.count(copy)) continue;
        // A running program holds its lock; a program that was killed left a stale one.
        std::unique_ptr<QLockFile> probe = newLock(lockPathOf(copy));
        // A zero timeout makes the probe fail at once on a lock that a running program holds. The
        // probe is released straight away; only claim keeps a lock.
        if (!probe->tryLock(0)) continue;
        probe->unlock();
        // A ".new" file is removed only when its finished copy is gone; beside an existing copy it
        // stays, and adopt or drop remove it together with that copy.
        if (!m.captured(2).isEmpty()) {
            // A copy cut short by the kill while it was written: of no use.
            if (!QFileInfo::exists(copy)) QFile::remove(f.absoluteFilePath());
            continue;
        }
        found << f;
    }
    QStringList out;
    for (const QFileInfo &f : found)
        out << f.absoluteFilePath();
    return out;
}

bool RecoverySlot::claim(const QString &copy)
{
    // Claiming twice returns true and keeps the lock already held.
    if (m_claimed.count(copy)) return true;
    std::unique_ptr<QLockFile> lock = newLock(lockPathOf(copy));
    if (!lock->tryLock(0)) return false;
    // The lock stays in m_claimed until release, adopt, drop or the destructor.
    m_claimed[copy] = std::move(lock);
    return true;
}

void RecoverySlot::release(const QString &copy)
{
    m_claimed.erase(copy);
}

bool RecoverySlot::adopt(const QString &copy)
{
    // The own copy is removed first, because QFile::rename does not replace an existing file.
    QFile::remove(m_path);
    const bool moved = QFile::rename(copy, m_path);
    if (moved) QFile::remove(copy + QStringLiteral(".new"));
    // The lock is released whether or not the move succeeded; after a failed move the copy stays
    // where it was.
    release(copy);
    return moved;
}

void RecoverySlot::drop(const QString &copy)
{
    RemoveRecoveryCopy(copy);
    release(copy);
}

bool WriteRecoveryCopy(const QString &path, const std::function<void(db::Database &)> &store, QString *error,
                       bool wholeSchema)
{
    const QString temp = path + QStringLiteral(".new");
    // A temp file left by an interrupted earlier write is removed first.
    QFile::remove(temp);
    try {
        {
            // The inner block destroys the database before the rename, so the file is closed when
            // it is moved.
            std::unique_ptr<db::Database> copy = db::Database::create(temp, wholeSchema);
            store(*copy);
            copy->close();
        }
        // Put in place only when complete: a crash before this keeps the previous copy.
        QFile::remove(path);
        if (!QFile::rename(temp, path)) {
            if (error) *error = QStringLiteral("Не удалось переименовать %1").arg(temp);
            QFile::remove(temp);
            return false;
        }
    } catch (const std::exception &e) {
        // An exception from create, store or close drops only the temp file; the previous copy is
        // still in place.
        if (error) *error = QString::fromUtf8(e.what());
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool HasRecoveryCopy(const QString &path)
{
    // Only a regular file counts; a directory with that name does not.
    return QFileInfo(path).isFile();
}

std::unique_ptr<db::Database> OpenRecoveryCopy(const QString &path, QString *error)
{
    try {
        return db::Database::open(path, db::OpenMode::ReadOnly, false);
    } catch (const std::exception &e) {
        if (error) *error = QString::fromUtf8(e.what());
        return nullptr;
    }
}

void RemoveRecoveryCopy(const QString &path)
{
    QFile::remove(path);
    // The ".new" temp file goes as well, so no half-written file remains.
    QFile::remove(path + QStringLiteral(".new"));
}

bool AutosaveClock::due(bool changed, const QDateTime &now) const
{
    if (!changed) return false;
    // Nothing is due without changes. With changes, the first copy is due at once, because m_last
    // is invalid after construction or reset. After that a copy is due only when at least 30
    // seconds have passed: written at t, it is not due at t+29 s but is due at t+30 s.
    return !m_last.isValid() || m_last.secsTo(now) >= AutosaveSeconds;
}

} // namespace orders
