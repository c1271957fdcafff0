// Opening and creating database files: refused files stay untouched, sound ones open with every
// start-up cursor on its resting index.

#include "database.h"
#include "schema.h"
#include "testdb.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace db;

// Checks opening, creating, verifying and compacting database files on disk. `makeDatabase` writes
// a closed file with 3000 price rows, large enough that damage at fixed byte offsets falls inside
// it. `refusedFiles` damages such files in several ways and expects `open` and `verify` to fail
// with a given message, leaving the bytes, any journal and the Qt connection list as they were.
// Other tests cover the upgrade of plain order indexes to unique ones, the start-up cursors,
// read-only mode, a complete new schema, a compacted copy, and separate connections for two opens
// of one file.
class OpenTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A closed database file with enough price rows to span many pages.
    QString makeDatabase(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        // The old file is removed because `create` refuses an existing path.
        QFile::remove(path);
        auto d = Database::create(path);
        Transaction t(*d);
        for (int i = 0; i < 3000; ++i)
            d->execute("insert into price (pricegroup, object, Price) values (1, ?, ?)", {i, i * 1.5});
        t.commit();
        return path;
    }

private slots:
    // When `onlyFullCheck` is set, the damage lies where `open` does not read, so a read-only open
    // succeeds and only `verify` reports it.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("onlyFullCheck"); // opening does not walk the data pages
        QTest::newRow("missing file") << "missing"
                                      << "База данных не найдена" << false;
        QTest::newRow("text file") << "text"
                                   << "не является базой данных" << false;
        QTest::newRow("empty file") << "empty"
                                    << "не является базой данных" << false;
        QTest::newRow("truncated") << "truncate"
                                   << "повреждена" << false;
        QTest::newRow("overwritten table list") << "garbage-first-page"
                                                << "повреждена" << false;
        QTest::newRow("overwritten data pages") << "garbage"
                                                << "повреждена" << true;
        QTest::newRow("missing table") << "droptable"
                                       << "price" << false;
        QTest::newRow("missing field") << "dropfield"
                                       << "setup.filialname" << false;
    }
    void refusedFiles()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QFETCH(bool, onlyFullCheck);
        QString path = m_dir.filePath("refused.db");
        QFile::remove(path);
        if (damage == "text") {
            dbtest::writeBytes(path, "Это не база данных, а просто текст.\n");
        } else if (damage == "empty") {
            dbtest::writeBytes(path, "");
        } else if (damage != "missing") {
            path = makeDatabase("refused.db");
            // The table or field is dropped through a normal connection, so the file stays a sound
            // database that only lacks part of the schema.
            if (damage == "droptable" || damage == "dropfield") {
                auto d = Database::open(path);
                if (damage == "droptable")
                    d->execute("drop table price");
                else
                    d->execute("alter table setup drop column filialname");
            }
            QByteArray bytes = dbtest::fileBytes(path);
            // The size check makes sure the overwritten byte ranges and the truncation fall within
            // the file.
            QVERIFY(bytes.size() > 40000);
            if (damage == "truncate")
                bytes.truncate(bytes.size() / 2);
            else if (damage == "garbage")
                for (int i = 8192; i < 8192 + 8192; ++i)
                    bytes[i] = char(0xA5);
            else if (damage == "garbage-first-page") // the table list begins there
                for (int i = 1024; i < 4096; ++i)
                    bytes[i] = char(0xA5);
            dbtest::writeBytes(path, bytes);
        }
        // The bytes and connection names are taken before any attempt, to show afterwards that a
        // refused open changed neither.
        const QByteArray before = dbtest::fileBytes(path);
        const QStringList connectionsBefore = QSqlDatabase::connectionNames();
        if (onlyFullCheck)
            QVERIFY(Database::open(path, OpenMode::ReadOnly)->isOpen());
        else
            EXPECT_DB_ERROR(Database::open(path), message);
        EXPECT_DB_ERROR(Database::verify(path), message);
        QCOMPARE(dbtest::fileBytes(path), before);
        QCOMPARE(QFileInfo::exists(path), damage != "missing");
        QVERIFY(!QFileInfo::exists(path + "-journal"));
        QCOMPARE(QSqlDatabase::connectionNames(), connectionsBefore);
    }

    // A base of an earlier version has plain indexes on the order keys: opening makes them unique,
    // or refuses a base whose orders already share a key, naming the values and changing nothing.
    void earlierBaseGetsUniqueOrderKeys_data()
    {
        // `rows` holds space-separated `Nr:Num` pairs, where "null" stores a Null `Num`. An empty
        // refusal means the upgrade should succeed.
        QTest::addColumn<QString>("rows"); // Nr:Num pairs
        QTest::addColumn<QString>("refusal");
        QTest::newRow("distinct keys") << "1:1 2:2 3:null 4:null"
                                       << "";
        QTest::newRow("two orders with one Nr") << "1:1 1:2 2:3"
                                                << "orders», поле «Nr», значения 1";
        QTest::newRow("two orders with one number") << "1:7 2:7"
                                                    << "поле «Num», значения 7";
    }
    void earlierBaseGetsUniqueOrderKeys()
    {
        QFETCH(QString, rows);
        QFETCH(QString, refusal);
        const QString path = m_dir.filePath("earlier.db");
        QFile::remove(path);
        {
            auto d = Database::create(path);
            // Each unique index is replaced by a plain one of the same name. `mid(7)` drops the
            // "orders_" prefix, so "orders_nr" indexes the field "nr".
            for (const char *index : {"orders_nr", "orders_num"}) {
                d->execute(QStringLiteral("drop index %1").arg(QLatin1String(index)));
                d->execute(QStringLiteral("create index %1 on orders (%2)")
                               .arg(QLatin1String(index), QLatin1String(index).mid(7)));
            }
            for (const QString &row : rows.split(' ')) {
                const QStringList nrNum = row.split(':');
                d->execute("insert into orders (Nr, Num) values (?, ?)",
                           {nrNum[0].toInt(), nrNum[1] == "null" ? QVariant() : QVariant(nrNum[1].toInt())});
            }
        }
        const QByteArray before = dbtest::fileBytes(path);
        // A refused upgrade must leave the file byte for byte as it was.
        if (!refusal.isEmpty()) {
            EXPECT_DB_ERROR(Database::open(path), refusal);
            QCOMPARE(dbtest::fileBytes(path), before);
            return;
        }
        {
            auto d = Database::open(path);
            // After the upgrade both order indexes are unique, and a repeated `Nr` is rejected.
            QCOMPARE(
                d->scalar("select count(*) from pragma_index_list('orders') where \"unique\" = 1").toInt(),
                2);
            EXPECT_DB_ERROR(d->execute("insert into orders (Nr, Num) values (1, 9)"), "UNIQUE");
            // `indexNames` gives the logical names, "num" and "nr", not the file's own index
            // names.
            QCOMPARE(d->indexNames("orders"), (QStringList{"num", "nr"}));
            auto &c = d->table("orders");
            c.setIndex("nr");
            c.seek("=", 2);
            QCOMPARE(c.value("Num").toInt(), 2);
        }
        QVERIFY(Database::open(path)->isOpen()); // once upgraded, opened as any other
    }

    // `openStartupCursors` opens a cursor on each of the 44 start-up tables. Each cursor must
    // stand on its spec's resting index, and the tables opened must number as many as the schema's
    // tables.
    void startupCursorsRestOnTheirIndexes()
    {
        const QString path = makeDatabase("Data.db");
        auto d = Database::open(path);
        d->openStartupCursors();
        const auto &specs = startupCursors();
        QCOMPARE(int(specs.size()), 44);
        QCOMPARE(specs.front().table, QString("defaults"));
        QCOMPARE(specs.back().table, QString("XNColorDefault"));
        for (const CursorSpec &spec : specs) {
            QVERIFY2(findTable(spec.table), qPrintable(spec.table));
            QCOMPARE(d->table(spec.table).index(), spec.restingIndex);
        }
        // Every table of the schema is opened at start.
        QCOMPARE(d->tableNames().size(), int(schema().size()));
        QCOMPARE(d->table("price").recordCount(), 3000);
    }

    // Reading works in read-only mode: object 10 costs 15. A write must throw somewhere between
    // `edit` and `update`, and the file must be unchanged after the base closes.
    void readOnlyRefusesWrites()
    {
        const QString path = makeDatabase("ro.db");
        const QByteArray before = dbtest::fileBytes(path);
        auto d = Database::open(path, OpenMode::ReadOnly);
        Cursor &c = d->table("price");
        c.seek("=", 1, 10);
        QCOMPARE(c.value("Price").toDouble(), 15.0);
        bool thrown = false;
        try {
            c.edit();
            c.setValue("Price", 1);
            c.update();
        } catch (const DbError &) {
            thrown = true;
        }
        QVERIFY(thrown);
        d.reset();
        QCOMPARE(dbtest::fileBytes(path), before);
    }

    void createRefusesAnExistingFile()
    {
        const QString path = m_dir.filePath("exists.db");
        dbtest::writeBytes(path, "keep me");
        EXPECT_DB_ERROR(Database::create(path), "уже существует");
        QCOMPARE(dbtest::fileBytes(path), QByteArray("keep me"));
    }

    // `create` also makes the missing parent directories. Each table gets the field count and
    // index names of its `TableDef`, and the file holds one physical index per logical one.
    void createMakesTheWholeSchema()
    {
        const QString path = m_dir.filePath("new/sub/Data.db");
        auto d = Database::create(path);
        for (const TableDef &t : schema()) {
            QCOMPARE(d->fieldNames(t.name).size(), int(t.fields.size()));
            QStringList names;
            for (const IndexDef &i : t.indexes)
                names << i.name;
            QCOMPARE(d->indexNames(t.name), names);
        }
        QCOMPARE(d->indexNames("price"), QStringList{"pgobj"});
        QCOMPARE(d->indexNames("object"), (QStringList{"gname", "nr", "art", "template", "grptypemodel"}));
        // Every logical index exists in the file, so seeks are index lookups.
        const int physical = d->scalar("select count(*) from sqlite_master where type='index'").toInt();
        int logical = 0;
        for (const TableDef &t : schema())
            logical += int(t.indexes.size());
        QCOMPARE(physical, logical);
        d.reset();
        auto again = Database::open(path);
        QVERIFY(again->isOpen());
    }

    // Deleting objects 100 and above leaves objects 0 to 99, so the copy holds 100 rows in a
    // smaller file. A second `compactInto` to the same target is refused.
    void compactCopyOpensWithTheSameRows()
    {
        const QString path = makeDatabase("big.db");
        {
            auto d = Database::open(path);
            d->execute("delete from price where object >= 100");
            const QString target = m_dir.filePath("big2.db");
            QFile::remove(target);
            d->compactInto(target);
            EXPECT_DB_ERROR(d->compactInto(target), "уже существует");
        }
        QVERIFY(QFileInfo(m_dir.filePath("big2.db")).size() < QFileInfo(path).size());
        auto copy = Database::open(m_dir.filePath("big2.db"));
        QCOMPARE(copy->table("price").recordCount(), 100);
    }

    // Two opens of one file get distinct connection names. Closing one removes its connection and
    // makes its cursors and `table` calls fail, while the other stays usable: (1,2) still costs 3.
    void connectionsAreIndependentAndRemovedOnClose()
    {
        const QString path = makeDatabase("two.db");
        auto a = Database::open(path);
        auto b = Database::open(path);
        QVERIFY(a->connection().connectionName() != b->connection().connectionName());
        const QString nameA = a->connection().connectionName();
        auto cursor = a->newCursor("price", "pgobj");
        a->close();
        QVERIFY(!a->isOpen());
        QVERIFY(!QSqlDatabase::connectionNames().contains(nameA));
        EXPECT_DB_ERROR(cursor->moveNext(), "закрыта");
        EXPECT_DB_ERROR(a->table("price"), "закрыта");
        b->table("price").seek("=", 1, 2);
        QCOMPARE(b->table("price").value("Price").toDouble(), 3.0);
    }
};

QTEST_GUILESS_MAIN(OpenTest)
#include "open_test.moc"
