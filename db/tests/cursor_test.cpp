// Table cursors: seeks, moves, bookmarks, Null values, edits and what other cursors see of them.

#include "database.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <random>

using namespace db;
using dbtest::null;

// Runs the table cursor through seeks, moves, bookmarks, Null values and edits, each test on a
// fresh database file with eight price rows. `init` writes those rows out of key order, so the
// `pgobj` index order (Null keys first, equal keys in write order) differs from table order. Each
// test then compares what the cursor reports with the order that those rows imply. Several tests
// open a second cursor with `newCursor`, or write with `execute`, to check that one cursor sees
// writes made elsewhere. The cursor from `table()` is one shared object per table, whatever the
// case of the table name.
class CursorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated by `init` and released by `cleanup`, so no test sees another test's writes.
    std::unique_ptr<Database> m_db;

    // Values are bound as parameters, so `null()` for group or object stores a Null key rather
    // than text.
    void addPrice(const QVariant &group, const QVariant &object, double price)
    {
        m_db->execute("insert into price (pricegroup, object, Price) values (?,?,?)", {group, object, price});
    }
    // Prices met walking the cursor from its current record to EOF.
    static QList<double> walk(Cursor &c)
    {
        // The walk ends with the cursor at EOF, so a caller must move the cursor again before a
        // second walk.
        QList<double> out;
        for (; !c.eof(); c.moveNext())
            out << c.value("Price").toDouble();
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The old file is deleted first because `Database::create` refuses a path that already
        // exists.
        QFile::remove(m_dir.filePath("Data.db"));
        m_db = Database::create(m_dir.filePath("Data.db"));
        // Index pgobj = (pricegroup, object). Null keys sort before every value; equal keys keep
        // the order in which the records were written.
        addPrice(1, 20, 200);
        addPrice(2, 10, 1000);
        addPrice(1, 10, 100);
        addPrice(1, 30, 300);
        addPrice(null(), 5, 7);
        addPrice(1, null(), 5);
        addPrice(2, 20, 2000);
        // With these eight rows the `pgobj` order is 7, 5, 100, 200, 201, 300, 1000, 2000. The two
        // (1,20) rows stay 200 before 201 because 200 was written first.
        addPrice(1, 20, 201);
    }
    void cleanup() { m_db.reset(); }

    // Each row gives an operator, up to two keys, whether a record is expected and its price. An
    // invalid `QVariant` means the key is not given, while `null()` asks for a Null key. For
    // example, ">= past group" with (1,31) finds nothing in group 1 at or above 31, so it lands on
    // (2,10) at 1000.
    void seek_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariant>("key1");
        QTest::addColumn<QVariant>("key2");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("price");
        QTest::newRow("= two keys") << "=" << QVariant(1) << QVariant(20) << true << 200.0;
        QTest::newRow("= two keys, no match") << "=" << QVariant(1) << QVariant(25) << false << 0.0;
        // Giving only the first key matches on that prefix, so the first record of group 2 in
        // index order is found, which is (2,10) at 1000.
        QTest::newRow("= one key of two") << "=" << QVariant(2) << QVariant() << true << 1000.0;
        // The text keys "2" and "20" are compared as the numbers 2 and 20, so the seek finds
        // (2,20) at 2000.
        QTest::newRow("= key as text") << "=" << QVariant("2") << QVariant("20") << true << 2000.0;
        QTest::newRow("= Null first key") << "=" << null() << QVariant() << true << 7.0;
        QTest::newRow("= Null second key") << "=" << QVariant(1) << null() << true << 5.0;
        QTest::newRow(">= between keys") << ">=" << QVariant(1) << QVariant(25) << true << 300.0;
        QTest::newRow(">= past group") << ">=" << QVariant(1) << QVariant(31) << true << 1000.0;
        QTest::newRow(">= past end") << ">=" << QVariant(2) << QVariant(21) << false << 0.0;
        QTest::newRow(">= one key takes Null second key first")
            << ">=" << QVariant(1) << QVariant() << true << 5.0;
        QTest::newRow(">= Null key takes everything") << ">=" << null() << QVariant() << true << 7.0;
        QTest::newRow("> skips equal keys") << ">" << QVariant(1) << QVariant(30) << true << 1000.0;
        QTest::newRow("> one key") << ">" << QVariant(2) << QVariant() << false << 0.0;
        // With (1,25), the last record at or below it is the later-written (1,20) row, which is
        // 201 and not 200.
        QTest::newRow("<= between keys takes last equal")
            << "<=" << QVariant(1) << QVariant(25) << true << 201.0;
        QTest::newRow("< reaches Null second key") << "<" << QVariant(1) << QVariant(10) << true << 5.0;
        QTest::newRow("<= reaches Null first key") << "<=" << QVariant(0) << QVariant() << true << 7.0;
        // No key sorts before Null, so a strict "<" seek on Null finds nothing.
        QTest::newRow("< before everything") << "<" << null() << QVariant() << false << 0.0;
    }
    // On a failed seek the cursor holds no current record, which is why `value` must throw rather
    // than return a stale price.
    void seek()
    {
        QFETCH(QString, op);
        QFETCH(QVariant, key1);
        QFETCH(QVariant, key2);
        QFETCH(bool, found);
        QFETCH(double, price);
        Cursor &c = m_db->table("price");
        QCOMPARE(c.index(), QString("pgobj"));
        c.seek(op, key1, key2);
        QCOMPARE(c.noMatch(), !found);
        QCOMPARE(c.hasRecord(), found);
        if (found)
            QCOMPARE(c.value("Price").toDouble(), price);
        else
            EXPECT_DB_ERROR(c.value("Price"), "Нет текущей записи");
    }

    // `pgobj` has two fields, so three keys are refused; an unknown operator is refused as well.
    // After `setIndex` with an empty name, any seek fails for want of an index.
    void seekNeedsIndexAndKnownOperator()
    {
        Cursor &c = m_db->table("price");
        EXPECT_DB_ERROR(c.seek("=", 1, 2, 3), "меньше полей");
        EXPECT_DB_ERROR(c.seek("like", 1), "Недопустимая операция");
        c.setIndex(QString());
        EXPECT_DB_ERROR(c.seek("=", 1), "без текущего индекса");
    }

    // After a full forward walk the cursor sits at EOF and not at BOF. `movePrevious` from EOF and
    // `moveNext` from BOF each step back onto the end record.
    void walkInIndexOrderBothWays()
    {
        Cursor &c = m_db->table("price");
        c.moveFirst();
        QCOMPARE(walk(c), (QList<double>{7, 5, 100, 200, 201, 300, 1000, 2000}));
        QVERIFY(c.eof());
        QVERIFY(!c.bof());
        c.movePrevious(); // from EOF back onto the last record
        QList<double> back;
        for (; !c.bof(); c.movePrevious())
            back << c.value("Price").toDouble();
        QCOMPARE(back, (QList<double>{2000, 1000, 300, 201, 200, 100, 5, 7}));
        QVERIFY(!c.eof());
        c.moveNext(); // from BOF onto the first record
        QCOMPARE(c.value("Price").toDouble(), 7.0);

        // Table order follows the order of writing.
        c.setIndex(QString());
        c.moveFirst();
        // With no index the order is the write order of `init`: 200, 1000, 100, 300, 7, 5, 2000,
        // 201.
        QCOMPARE(walk(c), (QList<double>{200, 1000, 100, 300, 7, 5, 2000, 201}));
    }

    // The seek lands on (1,Null) at 5, and the walk then runs past group 1 to the end of the
    // index, because `moveNext` is not bounded by the seek key.
    void moveNextFromSeekContinuesInIndexOrder()
    {
        Cursor &c = m_db->table("price");
        c.seek("=", 1, null());
        QCOMPARE(walk(c), (QList<double>{5, 100, 200, 201, 300, 1000, 2000}));
    }

    // Five objects in group 1 show the order of the `gname` index. Null comes first, then empty
    // text, then names compared without case, so "Alpha" precedes "beta" and "GAMMA" comes last.
    void textIndexIgnoresCaseAndPutsNullFirst()
    {
        for (const QVariant &name :
             {QVariant("beta"), QVariant("Alpha"), null(), QVariant("GAMMA"), QVariant("")})
            m_db->execute("insert into object (Nr, Grp, Name) values (?, 1, ?)",
                          {m_db->newKey("object"), name});
        Cursor &c = m_db->table("object");
        QCOMPARE(c.index(), QString("gname"));
        QStringList names;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            names << (c.value("Name").isNull() ? QString("<null>") : c.value("Name").toString());
        QCOMPARE(names, (QStringList{"<null>", "", "Alpha", "beta", "GAMMA"}));
        // The lower-case key "gamma" finds the stored "GAMMA", so seeks compare text without case
        // just as the ordering does.
        c.seek("=", 1, "gamma");
        QVERIFY(!c.noMatch());
        QCOMPARE(c.value("Name").toString(), QString("GAMMA"));
    }

    // The trader table is empty in a fresh file. Moves on it throw nothing and leave both EOF and
    // BOF set, and `newKey` starts numbering at 1.
    void emptyTableIsBothEofAndBof()
    {
        Cursor &c = m_db->table("trader");
        QVERIFY(c.eof());
        QVERIFY(c.bof());
        QCOMPARE(c.recordCount(), 0);
        c.moveNext();
        c.movePrevious();
        c.moveLast();
        QVERIFY(c.eof() && c.bof());
        EXPECT_DB_ERROR(c.value("Name"), "Нет текущей записи");
        EXPECT_DB_ERROR(c.bookmark(), "Нет текущей записи");
        c.seek("=", 1);
        QVERIFY(c.noMatch());
        QCOMPARE(m_db->newKey("trader"), qint64(1));
    }

    // `moveLast` sits on a record with neither flag set, and further `moveNext` calls stay at EOF.
    // `movePrevious` from the first record sets only BOF and leaves no current record.
    void eofAndBofAtTheEnds()
    {
        Cursor &c = m_db->table("price");
        QCOMPARE(c.recordCount(), 8);
        c.moveLast();
        QVERIFY(!c.eof() && !c.bof());
        c.moveNext();
        QVERIFY(c.eof() && !c.bof());
        c.moveNext(); // stays at EOF
        QVERIFY(c.eof());
        c.moveFirst();
        c.movePrevious();
        QVERIFY(c.bof() && !c.eof());
        QVERIFY(!c.hasRecord());
    }

    void bookmarks()
    {
        Cursor &c = m_db->table("price");
        c.seek("=", 2, 10);
        // The bookmark is a `qint64`. The three-key test below expects it to equal the rowid that
        // `last_insert_rowid` reports for the record.
        const qint64 mark = c.bookmark();
        c.moveFirst();
        c.setBookmark(mark);
        QCOMPARE(c.value("Price").toDouble(), 1000.0);
        // In `pgobj` order (2,10) at 1000 is followed by (2,20) at 2000.
        c.moveNext(); // navigation goes on from the bookmarked record
        QCOMPARE(c.value("Price").toDouble(), 2000.0);
        c.setBookmark(mark);
        c.remove();
        // A bookmark to a record that has been removed is refused rather than landing on another
        // record.
        EXPECT_DB_ERROR(c.setBookmark(mark), "закладка");
    }

    // Row 1 stores a zero price and empty text, while row 2 stores only its `OrderNr`. Zero and
    // empty text must read back as non-Null, and unwritten fields as Null.
    void nullIsDistinctFromZeroAndEmpty()
    {
        m_db->execute("insert into OrderItem (OrderNr, Art, Price) values (1, '', 0)");
        m_db->execute("insert into OrderItem (OrderNr) values (2)");
        Cursor &c = m_db->table("OrderItem");
        c.seek("=", 1);
        QVERIFY(!c.value("Price").isNull());
        QCOMPARE(c.value("Price").toDouble(), 0.0);
        QVERIFY(!c.value("Art").isNull());
        QCOMPARE(c.value("Art").toString(), QString(""));
        QVERIFY(c.value("Note").isNull());
        c.seek("=", 2);
        QVERIFY(c.value("Price").isNull());
        QVERIFY(c.value("Art").isNull());
        QVERIFY(!c.value("OrderNr").isNull());
    }

    // Table names and field names are matched without case. An unknown field's error names that
    // field.
    void fieldNamesIgnoreCase()
    {
        Cursor &c = m_db->table("PRICE");
        c.seek("=", 1, 10);
        QCOMPARE(c.value("price"), c.value("PRICE"));
        QCOMPARE(c.value("PriceGroup").toInt(), 1);
        QVERIFY(c.hasField("CURRENCYTYPE"));
        EXPECT_DB_ERROR(c.value("nosuchfield"), "nosuchfield");
        // Both calls to `table` return the same `Cursor` object, so an index or position set
        // through one name is seen through the other.
        QCOMPARE(&m_db->table("price"), &c);
    }

    // Object 1 has `Grp` 2 and object 2 has `Grp` 1, so the `nr` order and the `gname` order place
    // them in opposite sequence.
    void switchingIndexAndBack()
    {
        m_db->execute("insert into object (Nr, Grp, Name, Art) values (1, 2, 'Стол', 'A-2')");
        m_db->execute("insert into object (Nr, Grp, Name, Art) values (2, 1, 'Шкаф', 'A-1')");
        Cursor &c = m_db->table("object");
        QCOMPARE(c.index(), QString("gname"));
        c.setIndex("NR"); // index names ignore case too
        c.seek("=", 1);
        QCOMPARE(c.value("Name").toString(), QString("Стол"));
        // The current record survives the switch; moves follow the new order.
        c.setIndex("gname");
        QCOMPARE(c.value("Nr").toInt(), 1);
        // In `gname` order the `Grp` 1 object precedes the `Grp` 2 object, so stepping back from
        // Nr 1 reaches Nr 2.
        c.movePrevious();
        QCOMPARE(c.value("Nr").toInt(), 2);
        // A failed `setIndex` leaves the previous index in force.
        EXPECT_DB_ERROR(c.setIndex("nosuch"), "nosuch");
        QCOMPARE(c.index(), QString("gname"));
        c.setIndex("art");
        // The `art` index compares text without case, so "a-1" finds "A-1", which is object 2.
        c.seek(">=", "a-1");
        QCOMPARE(c.value("Nr").toInt(), 2);
    }

    // `addNew` and `setValue` fill only an edit buffer. `update` writes the row and makes it
    // current. `other` was opened while the table was empty and still finds the new row
    // afterwards.
    void addNewMakesTheNewRecordCurrentAndVisible()
    {
        Cursor &c = m_db->table("trader");
        auto other = m_db->newCursor("trader", "nr");
        QVERIFY(other->eof() && other->bof());
        c.addNew();
        c.setValue("Nr", m_db->newKey("trader"));
        c.setValue("Name", "Иванов");
        c.setValue("Deleted", false);
        QCOMPARE(c.value("Name").toString(), QString("Иванов")); // the edit buffer
        c.update();
        QVERIFY(c.hasRecord());
        QCOMPARE(c.value("Nr").toInt(), 1);
        // The false flag is stored and read back as 0.
        QCOMPARE(c.value("Deleted").toInt(), 0);
        QCOMPARE(c.recordCount(), 1);
        other->seek("=", 1);
        QVERIFY(!other->noMatch());
        QCOMPARE(other->value("Name").toString(), QString("Иванов"));
        QCOMPARE(m_db->newKey("trader"), qint64(2));

        c.addNew();
        c.setValue("Name", "Отменённый");
        // `cancelUpdate` drops the buffer and returns the cursor to the record that was current
        // before `addNew`.
        c.cancelUpdate();
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(c.value("Name").toString(), QString("Иванов"));
        // Without an open `addNew` or `edit`, `setValue` is refused.
        EXPECT_DB_ERROR(c.setValue("Name", "x"), "без AddNew или Edit");
    }

    // Changing object from 30 to 5 moves the record from (1,30) to (1,5), which sorts after
    // (1,Null) and before (1,10). The cursor standing on it follows it there.
    void editIsSeenByACursorStandingOnTheRecord()
    {
        Cursor &c = m_db->table("price");
        auto other = m_db->newCursor("price", "pgobj");
        c.seek("=", 1, 30);
        other->seek("=", 1, 30);
        c.edit();
        c.setValue("Price", 333);
        c.setValue("object", 5); // moves the record within the index
        c.update();
        QCOMPARE(c.value("Price").toDouble(), 333.0);
        QCOMPARE(other->value("Price").toDouble(), 333.0);
        QCOMPARE(other->value("object").toInt(), 5);
        other->moveNext(); // from the record's new place
        QCOMPARE(other->value("Price").toDouble(), 100.0);
    }

    // Both cursors stand on the first (1,20) row, at 200, when it is removed. Neither keeps a
    // current record, but each still moves from where that row stood.
    void deleteLeavesNoCurrentRecordAndMovesOn()
    {
        Cursor &c = m_db->table("price");
        auto other = m_db->newCursor("price", "pgobj");
        c.seek("=", 1, 20);
        other->seek("=", 1, 20);
        c.remove();
        QVERIFY(!c.hasRecord());
        EXPECT_DB_ERROR(c.value("Price"), "Нет текущей записи");
        QVERIFY(!other->hasRecord());
        // The next record after the removed 200 is the other (1,20) row, at 201.
        c.moveNext();
        QCOMPARE(c.value("Price").toDouble(), 201.0);
        // The previous record before the removed row is (1,10), at 100.
        other->movePrevious();
        QCOMPARE(other->value("Price").toDouble(), 100.0);
        QCOMPARE(c.recordCount(), 7);
    }

    // Rows written by `execute` go straight to the file, yet the cursor positioned on one of them
    // sees the change and the delete.
    void statementsAreSeenByCursors()
    {
        for (int i = 1; i <= 3; ++i)
            m_db->execute("insert into OrderItem (OrderNr, Art) values (?, ?)", {7, QString("a%1").arg(i)});
        m_db->execute("insert into OrderItem (OrderNr, Art) values (8, 'b')");
        Cursor &c = m_db->table("OrderItem");
        c.seek("=", 7);
        QCOMPARE(c.value("Art").toString(), QString("a1"));
        m_db->execute("update orderitem set Art='changed' where ordernr=?", {7});
        QCOMPARE(c.value("Art").toString(), QString("changed"));
        m_db->execute("delete from orderitem where ordernr=?", {7});
        QCOMPARE(m_db->lastAffectedRows(), 3);
        // Once all three `OrderNr` 7 rows are deleted, the cursor standing on one of them has no
        // record. Only the row with `OrderNr` 8 remains.
        QVERIFY(!c.hasRecord());
        c.seek("=", 7);
        QVERIFY(c.noMatch());
        QCOMPARE(c.recordCount(), 1);
        c.moveFirst();
        QCOMPARE(walk(c).size(), 1);
    }

    // The condition is SQL with bound parameters. In `pgobj` order the first price above 150 in
    // group 2 is 1000.
    void findFirstWithParameters()
    {
        Cursor &c = m_db->table("price");
        c.findFirst("Price > ? and pricegroup = ?", {150, 2});
        QVERIFY(!c.noMatch());
        QCOMPARE(c.value("Price").toDouble(), 1000.0);
        c.findFirst("Price > ?", {1e9});
        QVERIFY(c.noMatch());
        // The failed search sets `noMatch` but leaves the cursor on the record it held before.
        QCOMPARE(c.value("Price").toDouble(), 1000.0); // a failed search keeps the record
    }

    // Checks how typed fields are stored: a true flag as -1, a date and time as text, and
    // whole-number fields rounded from reals.
    void storedFormsOfFlagsDatesAndWholeNumbers()
    {
        Cursor &c = m_db->table("orders");
        const QDateTime dat(QDate(2024, 3, 5), QTime(14, 30, 15));
        c.addNew();
        c.setValue("Nr", 1);
        c.setValue("ready", true);
        c.setValue("Dat", dat);
        c.setValue("trader", 2.5); // whole-number fields round halves to even
        c.setValue("CntObjects", 3.5);
        c.update();
        QCOMPARE(c.value("ready").toInt(), -1);
        QVERIFY(c.value("ready").toBool());
        QCOMPARE(c.value("Dat").toDateTime(), dat);
        QCOMPARE(c.value("trader").toInt(), 2);
        QCOMPARE(c.value("CntObjects").toInt(), 4);
        // The date and time is stored as text with no zone, so it can be compared as written.
        QCOMPARE(m_db->scalar("select Dat from orders where nr=1").toString(),
                 QString("2024-03-05T14:30:15"));
        QCOMPARE(m_db->scalar("select count(*) from orders where ready=?", {true}).toInt(), 1);
        QVERIFY(c.value("DeliveryDate").isNull());

        // Typed text: a number is read as one, empty text as Null, anything else is refused.
        c.edit();
        c.setValue("Dollar", "92.5");
        c.setValue("Euro", "");
        // The spaces around " 7 " are dropped, and the text is read as the whole number 7.
        c.setValue("trader", " 7 ");
        // The error names the refused field, and the field stays Null while the other edits in the
        // same buffer still reach `update`.
        EXPECT_DB_ERROR(c.setValue("Num", "двенадцать"), "Num");
        c.update();
        QCOMPARE(c.value("Dollar").toDouble(), 92.5);
        QVERIFY(c.value("Euro").isNull());
        QCOMPARE(c.value("trader").toInt(), 7);
        QVERIFY(c.value("Num").isNull());
    }

    // Rows written by `execute` get no `dtchange`. Each cursor `update` stamps the current time
    // unless the edit sets the field itself.
    void dtchangeIsSetOnEveryWrite()
    {
        Cursor &c = m_db->table("price");
        c.seek("=", 1, 10);
        QVERIFY(c.value("dtchange").isNull()); // written by a statement
        const QDateTime before = db::now();
        c.edit();
        c.setValue("Price", 1);
        c.update();
        QVERIFY(c.value("dtchange").toDateTime() >= before);
        // An explicit value (a replicated record) is kept.
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
        c.edit();
        c.setValue("dtchange", old);
        c.update();
        QCOMPARE(c.value("dtchange").toDateTime(), old);
    }

    // Every seek and walk on a three-field index full of Nulls and equal keys agrees with an
    // ordering done here, in which Null sorts before every value.
    void threeKeyIndexAgreesWithReferenceOrder()
    {
        using Key = std::array<int, 3>; // 0 stands for Null
        // The fixed seed gives the same 300 rows on every run. Each field takes a value from 0 to
        // 3, and 0 becomes Null; because 0 is below 1 to 3, the plain array order puts Null first,
        // as the index does.
        std::mt19937 rng(11);
        std::vector<std::pair<Key, qint64>> rows;
        // The 300 inserts are made in one transaction, which is committed before the cursor reads.
        Transaction t(*m_db);
        for (int i = 0; i < 300; ++i) {
            Key k{int(rng() % 4), int(rng() % 4), int(rng() % 4)};
            QVariantList v;
            for (int x : k)
                v << (x == 0 ? null() : QVariant(x));
            m_db->execute("insert into object (Grp, Type, Model) values (?,?,?)", v);
            // The rowid of each row is kept as the bookmark the cursor is expected to report for
            // it.
            rows.push_back({k, m_db->scalar("select last_insert_rowid()").toLongLong()});
        }
        t.commit();
        // Pairs sort by key and then by rowid, and rowids grow with write order. The result is the
        // index's rule for equal keys.
        std::sort(rows.begin(), rows.end());
        // Compares only the first `key.size()` fields, giving -1, 0 or 1. For example, key {2}
        // against row {2,0,3} gives 0, which is a prefix match.
        auto cmpPrefix = [](const Key &a, const std::vector<int> &key) {
            for (size_t i = 0; i < key.size(); ++i)
                if (a[i] != key[i]) return a[i] < key[i] ? -1 : 1;
            return 0;
        };

        Cursor &c = m_db->table("object");
        c.setIndex("grptypemodel");
        std::vector<qint64> forward, backward;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            forward.push_back(c.bookmark());
        for (c.moveLast(); !c.bof(); c.movePrevious())
            backward.push_back(c.bookmark());
        std::vector<qint64> expected;
        for (const auto &r : rows)
            expected.push_back(r.second);
        QCOMPARE(forward, expected);
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(backward, expected);

        const QStringList ops{"=", ">=", ">", "<=", "<"};
        std::vector<std::vector<int>> keys;
        // Key values run from 0 to 4, where 0 is Null and 4 is above every stored value, so seeks
        // past the end are covered. That makes 5 + 25 + 125 = 155 keys, tried with five operators.
        for (int a = 0; a <= 4; ++a) {
            keys.push_back({a});
            for (int b = 0; b <= 4; ++b) {
                keys.push_back({a, b});
                for (int m = 0; m <= 4; ++m)
                    keys.push_back({a, b, m});
            }
        }
        for (const QString &op : ops) {
            for (const auto &key : keys) {
                qint64 want = -1;
                // For "=", ">=" and ">" the expected record is the first in reference order that
                // satisfies the test; for "<=" and "<" it is the last, found by scanning
                // backwards.
                if (op == "=" || op == ">=" || op == ">") {
                    for (const auto &r : rows) {
                        const int d = cmpPrefix(r.first, key);
                        if ((op == "=" && d == 0) || (op == ">=" && d >= 0) || (op == ">" && d > 0)) {
                            want = r.second;
                            break;
                        }
                    }
                } else {
                    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
                        const int d = cmpPrefix(it->first, key);
                        if ((op == "<=" && d <= 0) || (op == "<" && d < 0)) {
                            want = it->second;
                            break;
                        }
                    }
                }
                QVariantList k;
                for (int x : key)
                    k << (x == 0 ? null() : QVariant(x));
                // Keys not given are padded with invalid `QVariant`s, which differ from `null()`:
                // they leave the field out of the comparison rather than asking for Null.
                while (k.size() < 3)
                    k << QVariant();
                c.seek(op, k[0], k[1], k[2]);
                // -1 stands for no match on both sides of the comparison.
                const qint64 got = c.noMatch() ? -1 : c.bookmark();
                if (got != want)
                    QFAIL(qPrintable(QString("seek %1 %2: got %3, want %4")
                                         .arg(op)
                                         .arg(QString::number(key[0]) +
                                              (key.size() > 1 ? "," + QString::number(key[1]) : "") +
                                              (key.size() > 2 ? "," + QString::number(key[2]) : ""))
                                         .arg(got)
                                         .arg(want)));
            }
        }
    }

    // The error for an unknown table names that table.
    void cursorOnUnknownTableThrows() { EXPECT_DB_ERROR(m_db->newCursor("nosuchtable"), "nosuchtable"); }
};

QTEST_GUILESS_MAIN(CursorTest)
#include "cursor_test.moc"
