#pragma once
// Fresh databases in a temporary folder for the database layer's tests.

#include "database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace dbtest
{

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A typed Null: a seek key or a value that is Null, as opposed to a key that is not given.
inline QVariant null()
{
    return QVariant(QMetaType::fromType<int>());
}

// Runs a statement and expects it to throw db::DbError whose message contains `part`.
#define EXPECT_DB_ERROR(statement, part)                                                                     \
    do {                                                                                                     \
        bool thrown_ = false;                                                                                \
        try {                                                                                                \
            statement;                                                                                       \
        } catch (const db::DbError &e_) {                                                                    \
            thrown_ = true;                                                                                  \
            QVERIFY2(e_.message().contains(part), qPrintable(e_.message()));                                 \
        }                                                                                                    \
        QVERIFY2(thrown_, "no DbError thrown");                                                              \
    } while (false)

} // namespace dbtest
