#pragma once
// A lock on a small file beside the database that tells whether programs work on it: every
// program that opens the base for writing holds a shared lock for as long as it is open, and
// compaction, which puts a new file in the base's place, needs the lock alone. The lock belongs
// to the open file handle, so the system drops it when a program ends in any way.

#include <QString>
#include <memory>

namespace db
{

class FileLock
{
public:
    enum class Kind { Shared, Exclusive };
    enum class Outcome { Locked, InUse, Failed };

    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock without waiting. InUse: another holder's lock stands in the way; Failed: the
    // lock file could not be created or locked (the reason in error).
    static std::unique_ptr<FileLock> tryLock(const QString &path, Kind kind, Outcome *outcome = nullptr,
                                             QString *error = nullptr);

private:
    FileLock() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The lock file of a database file: "<file>-inuse".
QString inUsePath(const QString &databasePath);

} // namespace db
