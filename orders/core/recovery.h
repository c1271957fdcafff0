#pragma once
// The recovery copy of an order with unsaved changes: a small database file beside the program's
// database, named after this workplace (host and user), written at most every 30 seconds while the
// order has unsaved changes and when the design window is left, and offered back on the next start
// after a crash. A normal store or a normal exit removes it.

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace db
{
class Database;
}

namespace orders
{

constexpr int AutosaveSeconds = 30;

// This workplace's name, safe for a file name.
QString SeatName();
// <data folder>/recovery-<seat>.db
QString RecoveryPath(const QString &dataFolder, const QString &seat = SeatName());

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
