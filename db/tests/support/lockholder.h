#pragma once
// Another program's write transaction on a database file: a connection of its own on a thread of
// its own takes the write lock and holds it until it is released or its time is up, then commits. Lets a test
// run a store of its own meanwhile on the main thread.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <thread>

namespace dbtest
{

class LockHolder
{
public:
    // Returns once the lock is held (or the attempt failed: locked() tells).
    LockHolder(const QString &path, int holdMs) : m_path(path), m_holdMs(holdMs)
    {
        m_thread = std::thread([this] { run(); });
        while (!m_ready.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LockHolder() { finish(); }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool locked() const { return m_locked.load(); }
    bool committed() const { return m_committed.load(); }
    // Commits now and waits until the other connection is gone.
    void finish()
    {
        m_release = true;
        if (m_thread.joinable()) m_thread.join();
    }

private:
    void run()
    {
        const QString name =
            QStringLiteral("lockholder-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            c.setDatabaseName(m_path);
            if (c.open()) {
                QSqlQuery q(c);
                if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                    m_locked = true;
                    m_ready = true;
                    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_holdMs);
                    while (!m_release.load() && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    m_committed = q.exec(QStringLiteral("COMMIT"));
                }
                q.finish();
                c.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        m_ready = true;
    }

    QString m_path;
    int m_holdMs;
    std::thread m_thread;
    std::atomic<bool> m_ready{false}, m_locked{false}, m_committed{false}, m_release{false};
};

} // namespace dbtest
