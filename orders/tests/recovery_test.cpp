// The recovery copy: written whole or not at all, opened back, removed; the autosave clock.

#include "database.h"
#include "demodata.h"
#include "recovery.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace orders;

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void writtenOpenedRemoved()
    {
        QTemporaryDir dir;
        const QString path = RecoveryPath(dir.path(), QStringLiteral("host-anna"));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("recovery-host-anna.db"));
        QVERIFY(!HasRecoveryCopy(path));
        auto store = [](qint64 num) {
            return [num](db::Database &d) {
                app::InsertRow(d, QStringLiteral("orders"), {{"Nr", 1}, {"Num", num}});
            };
        };
        QString error;
        QVERIFY2(WriteRecoveryCopy(path, store(17), &error), qPrintable(error));
        QVERIFY(HasRecoveryCopy(path));
        // A store that fails halfway keeps the previous copy as it was.
        QVERIFY(!WriteRecoveryCopy(
            path, [](db::Database &d) { d.execute(QStringLiteral("insert into nosuchtable values (1)")); },
            &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path + QStringLiteral(".new")));
        {
            std::unique_ptr<db::Database> copy = OpenRecoveryCopy(path, &error);
            QVERIFY2(copy, qPrintable(error));
            QCOMPARE(copy->scalar(QStringLiteral("select Num from orders where Nr = 1")).toInt(), 17);
        }
        QVERIFY(WriteRecoveryCopy(path, store(18)));
        {
            std::unique_ptr<db::Database> copy = OpenRecoveryCopy(path);
            QCOMPARE(copy->scalar(QStringLiteral("select Num from orders where Nr = 1")).toInt(), 18);
        }
        RemoveRecoveryCopy(path);
        QVERIFY(!HasRecoveryCopy(path));
        // A damaged copy is refused with a reason, not opened.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        QVERIFY(!OpenRecoveryCopy(path, &error));
        QVERIFY(!error.isEmpty());
    }

    void clockWritesAtMostEvery30Seconds()
    {
        AutosaveClock clock;
        const QDateTime t0(QDate(2026, 12, 13), QTime(10, 0));
        QVERIFY(!clock.due(false, t0));
        QVERIFY(clock.due(true, t0));
        clock.written(t0);
        QVERIFY(!clock.due(true, t0.addSecs(29)));
        QVERIFY(clock.due(true, t0.addSecs(30)));
        QVERIFY(!clock.due(false, t0.addSecs(90)));
    }
};

QTEST_GUILESS_MAIN(RecoveryTest)
#include "recovery_test.moc"
