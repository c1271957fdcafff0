// Statements, query results, transactions and the deletion log; new keys past damaged rows; a
// write while another connection holds the base.

#include "database.h"
#include "lockholder.h"
#include "logdeletion.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace db;

// Checks the statement side of `Database` on a fresh file holding three traders, Nr 1 to 3, with
// only Nr 2 marked Deleted. It covers `execute`, `scalar`, snapshot and updatable queries,
// `newKey`, unique order keys, guarded and nested transactions, and `LogDeletion`. Two tests use
// `dbtest::LockHolder` to hold the base from another connection and check how a write waits or
// fails. Cursors from `table` are read after statements and rollbacks to show they see the current
// file contents.
class DatabaseTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

private slots:
    void init()
    {
        QFile::remove(m_dir.filePath("Data.db"));
        m_db = Database::create(m_dir.filePath("Data.db"));
        // Only Nr 2 gets Deleted true, because the bound flag is `i == 1`.
        const char *names[] = {"Петров", "Сидоров", "Иванов"};
        for (int i = 0; i < 3; ++i)
            m_db->execute("insert into trader (Nr, Name, Deleted) values (?, ?, ?)",
                          {i + 1, names[i], i == 1});
    }
    void cleanup() { m_db.reset(); }

    // Text bound as a parameter is stored word for word and runs nothing, so the table still has
    // four rows. A query with no row gives a Null result, and an unknown table's error names it.
    void boundValuesStayValues()
    {
        const QString hostile = "x'); drop table trader; --";
        m_db->execute("insert into trader (Nr, Name) values (?, ?)", {9, hostile});
        QCOMPARE(m_db->scalar("select Name from trader where Nr=?", {9}).toString(), hostile);
        QCOMPARE(m_db->scalar("select count(*) from trader").toInt(), 4);
        QVERIFY(m_db->scalar("select Name from trader where Nr=?", {99}).isNull());
        EXPECT_DB_ERROR(m_db->execute("insert into nosuchtable values (1)"), "nosuchtable");
    }

    void snapshotQuery()
    {
        // Of the traders not marked Deleted, Nr 1 and Nr 3 remain, and ordering by name puts Nr 3
        // first.
        auto rs = m_db->query("select nr, name from trader where Deleted=? order by name", {false});
        QCOMPARE(rs->recordCount(), 2);
        // The field names keep the table's own spelling, "Nr" and "Name", even though the
        // statement uses lower case.
        QCOMPARE(rs->fieldNames(), (QStringList{"Nr", "Name"}));
        QVERIFY(!rs->bof() && !rs->eof());
        QCOMPARE(rs->value("NAME").toString(), QString("Иванов"));
        QCOMPARE(rs->value(0).toInt(), 3);
        rs->moveNext();
        // Two moves pass both rows and reach EOF; one move back lands on Nr 1.
        rs->moveNext();
        QVERIFY(rs->eof());
        rs->movePrevious();
        QCOMPARE((*rs)["nr"].toInt(), 1);
        rs->findFirst("nr = ?", {3});
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->value("name").toString(), QString("Иванов"));
        rs->findFirst("name = ?", {"Сидоров"}); // in the table, not in the result
        QVERIFY(rs->noMatch());
        // A query opened without the updatable flag refuses edits.
        EXPECT_DB_ERROR(rs->edit(), "не изменяется");
        // A snapshot keeps its rows when the table changes.
        m_db->execute("delete from trader");
        QCOMPARE(rs->recordCount(), 2);

        auto empty = m_db->query("select * from trader");
        QVERIFY(empty->eof() && empty->bof());
        EXPECT_DB_ERROR(empty->value("Name"), "Нет текущей записи");
    }

    // The third argument opens an updatable query, whose edits, removals and additions write the
    // trader table. The `table` cursor on Nr 2 sees each change.
    void updatableQueryWritesItsTable()
    {
        auto rs = m_db->query("select * from trader where nr >= ? order by nr", {2}, true);
        QCOMPARE(rs->recordCount(), 2);
        QCOMPARE(rs->fieldNames().size(), 3);
        Cursor &c = m_db->table("trader");
        c.seek("=", 2);
        rs->edit();
        rs->setValue("Name", "Сидорова");
        QCOMPARE(rs->value("name").toString(), QString("Сидорова"));
        rs->update();
        QCOMPARE(c.value("Name").toString(), QString("Сидорова"));

        rs->remove();
        QVERIFY(!c.hasRecord());
        rs->moveNext(); // onto the row that followed the deleted one
        QCOMPARE(rs->value("nr").toInt(), 3);

        rs->addNew();
        rs->setValue("Nr", m_db->newKey("trader"));
        rs->setValue("Name", "Новиков");
        rs->update();
        QCOMPARE(rs->value("Nr").toInt(), 4);
        c.seek("=", 4);
        QCOMPARE(c.value("Name").toString(), QString("Новиков"));
        // A `distinct` query cannot be tied to single table rows, so opening it as updatable is
        // refused.
        EXPECT_DB_ERROR(m_db->query("select distinct name from trader", {}, true), "не может изменять");
    }

    // `newKey` gives one more than the largest stored key: 4 after traders 1 to 3, and 1 for an
    // empty orders table. An order whose `Nr` is Null does not count, and an unknown field is
    // refused.
    void newKey()
    {
        QCOMPARE(m_db->newKey("trader"), qint64(4));
        QCOMPARE(m_db->newKey("orders"), qint64(1));
        QCOMPARE(m_db->newKey("orders", "Num"), qint64(1));
        m_db->execute("insert into orders (Nr) values (null)");
        QCOMPARE(m_db->newKey("orders"), qint64(1));
        EXPECT_DB_ERROR(m_db->newKey("orders", "nosuch"), "nosuch");
    }

    // Rows another program or a damaged file left behind never make a new key take a stored one.
    void newKeyPastDamagedRows_data()
    {
        // Each row gives the field, the stored values and the expected key, where a negative key
        // means a refusal is expected. Whole numbers, even real-valued ones, are counted, while
        // text and a real beyond every long are passed over: 1, 2 and "junk" give 3; 2.5 gives 3;
        // only negatives give 1.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariantList>("values"); // stored in orders.<field>, one row each
        QTest::addColumn<qint64>("key");
        QTest::newRow("text above the numbers") << "Nr" << QVariantList{1, 2, "junk"} << qint64(3);
        QTest::newRow("a real beyond every long") << "Nr" << QVariantList{1, 2, 1e19} << qint64(3);
        QTest::newRow("text in the order numbers") << "Num" << QVariantList{5, "abc"} << qint64(6);
        QTest::newRow("only text") << "Num" << QVariantList{"abc"} << qint64(1);
        QTest::newRow("a fraction") << "Nr" << QVariantList{2.5} << qint64(3);
        QTest::newRow("negative keys only") << "Nr" << QVariantList{-5, -1} << qint64(1);
        QTest::newRow("the top of the range taken") << "Nr" << QVariantList{2147483647.0} << qint64(-1);
    }
    void newKeyPastDamagedRows()
    {
        QFETCH(QString, field);
        QFETCH(QVariantList, values);
        QFETCH(qint64, key);
        // The rows are written as a damaged file would hold them, past the unique index.
        m_db->execute("drop index orders_nr");
        m_db->execute("drop index orders_num");
        for (const QVariant &v : values)
            m_db->execute(QStringLiteral("insert into orders (%1) values (?)").arg(field), {v});
        if (key < 0) {
            EXPECT_DB_ERROR(m_db->newKey("orders", field), "нет свободного номера");
            return;
        }
        // The count that follows checks that the new key matches no stored value.
        QCOMPARE(m_db->newKey("orders", field), key);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from orders where %1 = ?").arg(field), {key})
                     .toInt(),
                 0);
    }

    // `Nr` and `Num` each reject a repeated value, but several orders may leave `Num` Null.
    void orderKeysAreUnique()
    {
        m_db->execute("insert into orders (Nr, Num) values (1, 1)");
        EXPECT_DB_ERROR(m_db->execute("insert into orders (Nr, Num) values (1, 2)"), "UNIQUE");
        EXPECT_DB_ERROR(m_db->execute("insert into orders (Nr, Num) values (2, 1)"), "UNIQUE");
        m_db->execute("insert into orders (Nr, Num) values (2, null)");
        m_db->execute("insert into orders (Nr, Num) values (3, null)"); // orders without a number yet
        QCOMPARE(m_db->scalar("select count(*) from orders").toInt(), 3);
    }

    // A transaction that reads before it writes waits for another connection's short write
    // instead of failing at once; a lock held for longer than the wait is reported as a busy
    // base, without the statement.
    void writeWaitsForAnotherConnection()
    {
        const QString path = m_db->path();
        // While the other connection holds the file, this transaction reads and then writes.
        dbtest::LockHolder other(path, 400);
        QVERIFY(other.locked());
        QElapsedTimer t;
        t.start();
        {
            Transaction tr(*m_db);
            QCOMPARE(m_db->scalar("select count(*) from trader").toInt(), 3);
            m_db->execute("insert into trader (Nr, Name) values (?, ?)", {m_db->newKey("trader"), "Новиков"});
            tr.commit();
        }
        // At least 300 ms elapsed, which shows the commit waited for the other connection rather
        // than failing at once. `committed` then shows the other side's write also went through.
        QVERIFY(t.elapsed() >= 300);
        other.finish();
        QVERIFY(other.committed());
        QCOMPARE(m_db->scalar("select count(*) from trader").toInt(), 4);
    }
    void writeToABusyBaseSaysSo()
    {
        // The busy wait is cut to 150 ms, shorter than the other connection's hold, so the delete
        // cannot get through.
        m_db->execute("PRAGMA busy_timeout=150");
        dbtest::LockHolder other(m_db->path(), 5000);
        QVERIFY(other.locked());
        // The first attempt runs inside a `Transaction` and the second as a single statement. Each
        // must fail as busy with exactly `busyText()`, and each must leave no transaction open.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool busy = false;
            QString message;
            try {
                if (attempt == 0) {
                    Transaction tr(*m_db);
                    m_db->execute("delete from trader where nr = 1");
                    tr.commit();
                } else {
                    m_db->execute("delete from trader where nr = 1");
                }
            } catch (const DbError &e) {
                busy = e.busy();
                message = e.message();
            }
            QVERIFY2(busy, qPrintable(message));
            QCOMPARE(message, busyText());
            QVERIFY(!m_db->inTransaction());
        }
        other.finish();
        // Neither delete took effect, so all three traders remain.
        QCOMPARE(m_db->scalar("select count(*) from trader").toInt(), 3);
    }

    // A `Transaction` left without `commit` rolls back when it goes out of scope, undoing both the
    // cursor insert and the delete. Inside it the count is 3 + 1 - 1 = 3.
    void guardRollsBackUnlessCommitted()
    {
        Cursor &c = m_db->table("trader");
        {
            Transaction t(*m_db);
            QVERIFY(m_db->inTransaction());
            c.addNew();
            c.setValue("Nr", 10);
            c.update();
            m_db->execute("delete from trader where nr=1");
            QCOMPARE(c.recordCount(), 3);
        }
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(c.recordCount(), 3);
        c.seek("=", 10);
        QVERIFY(c.noMatch());
        c.seek("=", 1);
        QVERIFY(!c.noMatch());
        {
            Transaction t(*m_db);
            m_db->execute("delete from trader where nr=1");
            t.commit();
        }
        QCOMPARE(c.recordCount(), 2);
    }

    // The inner guard is left without `commit`, so only its delete of Nr 2 is undone.
    // `outer.commit` keeps the delete of Nr 1, and a further `commit` with nothing open is
    // refused.
    void nestedTransactionRollsBackOnlyItsOwnPart()
    {
        Transaction outer(*m_db);
        m_db->execute("delete from trader where nr=1");
        {
            Transaction inner(*m_db);
            m_db->execute("delete from trader where nr=2");
        }
        outer.commit();
        QCOMPARE(m_db->scalar("select count(*) from trader").toInt(), 2);
        QCOMPARE(m_db->scalar("select count(*) from trader where nr=2").toInt(), 1);
        EXPECT_DB_ERROR(m_db->commit(), "Нет открытой транзакции");
    }

    // `DeletesTable` gives each logged table a number. `LogDeletion` finds "Object" under
    // "object", without case, and writes a `deletes` row with the record's Nr, that TableNr and a
    // `dtchange` stamp.
    void logDeletion()
    {
        m_db->execute("insert into DeletesTable (Nr, Name) values (3, 'object')");
        m_db->execute("insert into DeletesTable (Nr, Name) values (5, 'palcolor')");
        Cursor &tables = m_db->table("DeletesTable");
        tables.setIndex("nr");
        const QDateTime before = db::now();
        LogDeletion(*m_db, "Object", 42);
        LogDeletion(*m_db, "trader", 7); // not replicated: no entry
        // Logging a deletion leaves the index of the open `DeletesTable` cursor as it was set.
        QCOMPARE(tables.index(), QString("nr"));
        auto rs = m_db->query("select * from deletes");
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->value("Nr").toInt(), 42);
        QCOMPARE(rs->value("TableNr").toInt(), 3);
        QVERIFY(rs->value("dtchange").toDateTime() >= before);

        LogDeletion(*m_db, "palcolor", 8);
        QCOMPARE(m_db->scalar("select TableNr from deletes where Nr=8").toInt(), 5);
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "database_test.moc"
