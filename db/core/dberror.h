#pragma once
// db::DbError, the one exception of the database layer, apart so that windows can catch what a
// core function throws without reaching the database themselves.

#include <QString>
#include <stdexcept>

namespace db
{

class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, bool busy = false)
        : std::runtime_error(message.toStdString()), m_busy(busy)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    // The engine could not get its lock in time: another program is writing to the base. The
    // same operation may succeed when it is tried again.
    bool busy() const { return m_busy; }

private:
    bool m_busy = false;
};

// What the user is told when a write found the base locked by another program for longer than
// the engine waits.
inline QString busyText()
{
    return QStringLiteral("База данных занята: в неё сейчас записывает другая программа.");
}

} // namespace db
