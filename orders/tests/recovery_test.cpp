// The recovery copy: written whole or not at all, opened back, removed; the autosave clock; the
// copies of several running programs of one user kept apart.

#include "database.h"
#include "demodata.h"
#include "recovery.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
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

    // Two programs of one user on one computer: each writes its own copy, neither is offered the
    // other's while it runs; a copy whose program is gone (a stale lock, or the single name of an
    // earlier version) is offered once, to one program.
    void programsOfOneUserKeepTheirCopiesApart()
    {
        QTemporaryDir dir;
        auto store = [](qint64 num) {
            return [num](db::Database &d) {
                app::InsertRow(d, QStringLiteral("orders"), {{"Nr", 1}, {"Num", num}});
            };
        };
        const QString seat = QStringLiteral("host-anna");
        auto first = std::make_unique<RecoverySlot>(dir.path(), seat);
        RecoverySlot second(dir.path(), seat);
        QVERIFY(first->path() != second.path());
        QVERIFY(WriteRecoveryCopy(first->path(), store(1)));
        QVERIFY(WriteRecoveryCopy(second.path(), store(2)));
        QVERIFY(first->leftCopies().isEmpty());
        QVERIFY(second.leftCopies().isEmpty());
        // Another user's copy is not this seat's.
        RecoverySlot other(dir.path(), QStringLiteral("host-annabel"));
        QVERIFY(WriteRecoveryCopy(other.path(), store(3)));
        QVERIFY(second.leftCopies().isEmpty());

        // The first program ends without removing its copy (as a killed one): its lock goes.
        const QString left = first->path();
        first.reset();
        QCOMPARE(second.leftCopies(), QStringList{left});
        // A copy of an earlier version (one name per seat), and a killed program's lock file that
        // stays behind with the number of a process that no longer runs.
        const QString earlier = RecoveryPath(dir.path(), seat);
        QVERIFY(WriteRecoveryCopy(earlier, store(4)));
        const QString killed =
            QFileInfo(left).dir().filePath(QStringLiteral("recovery-%1-999999999-abc.db").arg(seat));
        QVERIFY(WriteRecoveryCopy(killed, store(5)));
        {
            QFile lock(QString(killed).replace(QStringLiteral(".db"), QStringLiteral(".lock")));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray("999999999\nzolvik\n") + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        const QStringList found = second.leftCopies();
        QCOMPARE(QSet<QString>(found.begin(), found.end()), (QSet<QString>{left, earlier, killed}));

        // One program claims a copy: another starting at the same time does not see it.
        RecoverySlot third(dir.path(), seat);
        QVERIFY(second.claim(left));
        QVERIFY(!third.claim(left));
        QVERIFY(!third.leftCopies().contains(left));
        QVERIFY(second.adopt(left));
        QVERIFY(!QFile::exists(left));
        {
            std::unique_ptr<db::Database> copy = OpenRecoveryCopy(second.path());
            QCOMPARE(copy->scalar(QStringLiteral("select Num from orders")).toInt(), 1);
        }
        QVERIFY(third.claim(earlier));
        third.drop(earlier);
        QVERIFY(!QFile::exists(earlier));
        QCOMPARE(third.leftCopies(), QStringList{killed});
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
