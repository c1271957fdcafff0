// The order's own row: a new order's start values, deriving one from another, storing (a new
// order gets one row however often it is stored) and reading back with the Null rules.

#include "database.h"
#include "demodata.h"
#include "orderheader.h"
#include "settings.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace orders;

class OrderHeaderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<db::Database> m_db;
    RoomDefaults m_room;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = db::Database::create(m_dir->filePath(QStringLiteral("Data.db")));
        // The width is stored as 0 and the floor colour is left out, so roomDefaultsFillTheGaps
        // can check both fallbacks: 0 reads as 3000 and a missing floor colour as the RoomDefaults
        // default.
        app::InsertRow(*m_db, QStringLiteral("defaults"),
                       {{"roomlen", 3600}, {"roomwid", 0}, {"roomhei", 2700}, {"WallColor", 0x102030}});
        // Trader 3 lets DesignerCaption find a name for designer 3; no row exists for 4, which
        // gives the "Не найден" caption.
        app::InsertRow(*m_db, QStringLiteral("trader"), {{"Nr", 3}, {"Name", QStringLiteral("Анна")}});
        // Read after the inserts, so m_room holds the stored values with their gaps filled.
        m_room = ReadRoomDefaults(*m_db);
    }
    // Dropping the database before the next init replaces m_dir closes Data.db before its
    // temporary directory is deleted.
    void cleanup() { m_db.reset(); }

    void roomDefaultsFillTheGaps()
    {
        QCOMPARE(m_room.length, 3600.0);
        QCOMPARE(m_room.width, 3000.0); // 0 stored: the program's own
        QCOMPARE(m_room.wallColor, 0x102030);
        QCOMPARE(m_room.floorColor, RoomDefaults{}.floorColor);
        WriteRoomSizeDefaults(*m_db, 4200, 2800, 2600);
        WriteRoomColorDefaults(*m_db, 1, 2);
        const RoomDefaults r = ReadRoomDefaults(*m_db);
        QCOMPARE(r.width, 2800.0);
        QCOMPARE(r.floorColor, 2);
    }

    void newAndDerived()
    {
        app::Session session;
        session.DesignerNr = 3;
        session.DefaultPriceList = 2;
        session.CurrRate = {30, 33, 1};
        const QDate today(2026, 12, 13);
        OrderHeader h = NewOrderHeader(session, m_room, today);
        QCOMPARE(h.nr, -1);
        // 45 days after the given day: from 13 December, 18 days reach 31 December and 27 more
        // reach 27 January.
        QCOMPARE(h.deliveryDate, QDate(2027, 1, 27));
        QCOMPARE(h.priceListNr, 2);
        // The dollar rate is the first of the session's CurrRate values.
        QCOMPARE(h.dollar, 30.0f);
        QCOMPARE(h.wallColor, 0x102030);
        h.name = QStringLiteral("Орлова");
        h.nr = 7;
        h.num = 12;
        h.add[0] = {2, 5, 5.55};
        session.DesignerNr = 4;
        // The copy gets " / 1" added to its name, nr -1 so it is stored as new, the given date and
        // the session's current designer 4, while additions are kept.
        const OrderHeader d = DeriveOrderHeader(h, session, QDate(2027, 2, 1));
        QCOMPARE(d.name, QStringLiteral("Орлова / 1"));
        QCOMPARE(d.nr, -1);
        QCOMPARE(d.dat, QDate(2027, 2, 1));
        QCOMPARE(d.trader, 4);
        QCOMPARE(d.add[0], h.add[0]);
        QCOMPARE(DesignerCaption(*m_db, 3), QStringLiteral("Дизайнер Анна"));
        QCOMPARE(DesignerCaption(*m_db, 4), QStringLiteral("Дизайнер Не найден"));
    }

    void storedOnceAndReadBack()
    {
        app::Session session;
        OrderHeader h = NewOrderHeader(session, m_room, QDate(2026, 12, 13));
        h.name = QStringLiteral("Иванов \"Кухня\" ~ 1");
        h.addr = QString(60, QLatin1Char('x')); // longer than the field
        h.ready = true;
        h.dis[2] = {4, 3.5f, 12.25};
        // The first write of an order with nr -1 sets a positive nr and the next num, here 1.
        WriteOrderHeader(*m_db, h);
        QVERIFY(h.nr > 0);
        QCOMPARE(h.num, 1);
        h.phone = QStringLiteral("555");
        WriteOrderHeader(*m_db, h);
        // The second write, with h.nr now set, leaves still one row.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from orders")).toInt(), 1);
        const std::optional<OrderHeader> r = ReadOrderHeader(*m_db, h.nr, m_room);
        QVERIFY(r);
        OrderHeader expected = h;
        // The address field keeps only 50 characters, so the 60 written read back as the first 50.
        expected.addr = expected.addr.left(50);
        QCOMPARE(r->addr, expected.addr);
        QCOMPARE(r->dis[2], expected.dis[2]);
        QVERIFY(*r == expected);
        // The next new order gets the next number.
        OrderHeader second = NewOrderHeader(session, m_room, QDate(2026, 12, 14));
        WriteOrderHeader(*m_db, second);
        QCOMPARE(second.num, 2);
        QVERIFY(second.nr != h.nr);
        // A number with no row reads as an empty optional.
        QVERIFY(!ReadOrderHeader(*m_db, 999, m_room));
    }

    void nullsReadAsTheRulesSay()
    {
        // Only Nr, Num, Dat and a zero Dollar are given, so every other column is Null.
        app::InsertRow(*m_db, QStringLiteral("orders"),
                       {{"Nr", 5}, {"Num", 5}, {"Dat", QDate(2026, 3, 1)}, {"Dollar", 0}});
        const std::optional<OrderHeader> r = ReadOrderHeader(*m_db, 5, m_room);
        QVERIFY(r);
        // Null delivery date reads as Dat plus 45 days: 1 March becomes 15 April.
        QCOMPARE(r->deliveryDate, QDate(2026, 4, 15));
        // A stored 0 dollar rate and a Null euro rate both read as 1.
        QCOMPARE(r->dollar, 1.0f);
        QCOMPARE(r->euro, 1.0f);
        // Null colours take the room defaults.
        QCOMPARE(r->wallColor, m_room.wallColor);
        QCOMPARE(r->floorColor, m_room.floorColor);
        QVERIFY(r->name.isEmpty());
    }
};

QTEST_GUILESS_MAIN(OrderHeaderTest)
#include "orderheader_test.moc"
