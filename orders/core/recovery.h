#pragma once
// The recovery copy of an order with unsaved changes: a small database file beside the program's
// database, named after this workplace (host and user) and the running program, written at most
// every 30 seconds while the order has unsaved changes and when the design window is left, and
// offered back on the next start after a crash. A normal store or a normal exit removes it.
// Several copies of the program of one user each write their own copy; a start offers only the
// copies of programs that no longer run.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QLockFile;

namespace db
{
class Database;
}

namespace orders
{

constexpr int AutosaveSeconds = 30;

// This workplace's name, safe for a file name.
QString SeatName();
// <data folder>/recovery-<seat>.db: the one copy of a workplace as earlier versions named it.
QString RecoveryPath(const QString &dataFolder, const QString &seat = SeatName());

// The recovery copies as one running program sees them: its own copy,
// <data folder>/recovery-<seat>-<process id>-<token>.db, beside a lock file (.lock) that the program
// holds for as long as the slot lives, and the copies of this seat's programs that no longer run.
class RecoverySlot
{
public:
    explicit RecoverySlot(const QString &dataFolder, const QString &seat = SeatName());
    ~RecoverySlot();
    RecoverySlot(const RecoverySlot &) = delete;
    RecoverySlot &operator=(const RecoverySlot &) = delete;

    const QString &dataFolder() const { return m_folder; }
    // This program's copy.
    const QString &path() const { return m_path; }
    // Copies whose program no longer runs (its lock is free or stale; also the single-name copy of
    // an earlier version), newest first. Copies another program has claimed are not among them.
    QStringList leftCopies() const;
    // Takes a left copy's lock, so that no other program starting now offers it too; false when
    // another program holds it.
    bool claim(const QString &copy);
    // Gives a claimed copy back untouched: it stays for a later start.
    void release(const QString &copy);
    // Makes a claimed copy this program's own (it takes the place of path()); false when it could
    // not be moved (it is then released untouched).
    bool adopt(const QString &copy);
    // Removes a left copy with its lock file.
    void drop(const QString &copy);

private:
    QString m_folder, m_seat, m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::map<QString, std::unique_ptr<QLockFile>> m_claimed;
};

// Writes the copy through store (which writes the order into the database it is given, inside its
// own transaction or not) into a new file, then puts it in place of the old copy, so that a crash
// while writing leaves the previous copy. False with the reason when it could not be written.
// The new file holds the whole schema, or no table at all when wholeSchema is false (store then
// creates the tables it writes).
bool WriteRecoveryCopy(const QString &path, const std::function<void(db::Database &)> &store,
                       QString *error = nullptr, bool wholeSchema = true);
bool HasRecoveryCopy(const QString &path);
// Opens the copy for reading (it may hold only some of the tables); null (with the reason) when it
// is damaged or missing.
std::unique_ptr<db::Database> OpenRecoveryCopy(const QString &path, QString *error = nullptr);
void RemoveRecoveryCopy(const QString &path);

// When the next copy is due: at most every AutosaveSeconds while there are unsaved changes.
class AutosaveClock
{
public:
    // True when a copy should be written now (changes are pending and the last copy is old enough).
    bool due(bool changed, const QDateTime &now) const;
    void written(const QDateTime &now) { m_last = now; }
    void reset() { m_last = {}; }

private:
    QDateTime m_last;
};

} // namespace orders
