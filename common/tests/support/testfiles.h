#pragma once
// Whole-file reads and writes for the start-up tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Leaves the database file as a failed disk or copy would: "empty" (no bytes), "garbage" (its last
// 8 KB scribbled over) or, for any other damage, as it is.
inline void damageDatabaseFile(const QString &path, const QString &damage)
{
    QByteArray bytes = damage == QLatin1String("empty") ? QByteArray() : readAll(path);
    if (damage == QLatin1String("garbage"))
        for (qsizetype i = bytes.size() - 8192; i < bytes.size(); ++i)
            bytes[i] = char(0xA5);
    writeFile(path, bytes);
}
