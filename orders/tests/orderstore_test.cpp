// An order stored whole and read back: its row, its scene and one OrderItem row per line; a store
// that fails anywhere leaves the previous version and the caller's order number as they were; the
// recovery copy of an order comes back through the same loader without changing the database; a
// store or a recovery while another program writes to the base waits for it, and when it cannot,
// says so and may be tried again without losing anything.

#include "changesize.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "designcommands.h"
#include "maketloader.h"
#include "orderheader.h"
#include "orderlines.h"
#include "orderload.h"
#include "orderrecovery.h"
#include "orderstore.h"
#include "recovery.h"
#include "room.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "titlesheet.h"
#include "utilities.h"

#include "../../db/tests/support/lockholder.h"
#include "workspace.h"

#include "support/testbase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace orders;
namespace demo = geometry::demo;

namespace
{

// The tables whose rows belong to one order through their OrderNr column; snapshot dumps each of
// them in this order after the orders row itself.
const char *const kOrderTables[] = {"OrderObj", "OrderItem", "OrderFasade", "OrderWP", "OrderWPcoord"};

// Every stored row of an order, as text.
QString snapshot(db::Database &database, qint64 order)
{
    // Each row becomes one text line with its fields joined by '|', so two snapshots compare equal
    // only when every stored value and the row order match.
    QString s;
    // The lambda runs one keyed query and appends every row it returns; a null value and an empty
    // text both print as nothing.
    auto dump = [&s, &database](const QString &sql, qint64 key) {
        auto rs = database.query(sql, {key});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fields;
            for (int c = 0; c < rs->fieldNames().size(); ++c)
                fields << rs->value(c).toString();
            s += fields.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    };
    // The orders row is keyed by Nr, while the other tables are keyed by OrderNr. Sorting the
    // other tables by rowid keeps their rows in insertion order, so a rewrite that changes nothing
    // gives the same text.
    dump(QStringLiteral("select * from orders where Nr = ?"), order);
    for (const char *t : kOrderTables)
        dump(QStringLiteral("select * from %1 where OrderNr = ? order by rowid").arg(QLatin1String(t)),
             order);
    return s;
}

// The row count of every order table, as text.
QString rowCounts(db::Database &database)
{
    // Counts whole tables rather than one order's rows, so stray rows written under any other
    // order number, or a half-created new order, also change the result.
    QStringList counts;
    for (const char *t : {"orders", "OrderObj", "OrderItem", "OrderFasade", "OrderWP", "OrderWPcoord"})
        counts << database.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toString();
    return counts.join(QLatin1Char(' '));
}

// Loads one demo catalogue object into the scene and returns its scene index; callers that go on
// to use the index first check that it is not negative. The placement passes the height both
// negated and as given, so a wall cabinet at 1400 gets -1400 and 1400.
int place(scene::Scene &s, int suite, int offset, float x, float z, float angle = 0, float placeHeight = 0)
{
    return geometry::LoadCatalogueObject(s, demo::object(suite, offset),
                                         scene::Placement{x, -placeHeight, z, placeHeight, angle})
        .index;
}

// Whether a recovery copy is still attached to the open database.
bool attached(db::Database &database)
{
    return database
               .scalar(QStringLiteral("select count(*) from pragma_database_list where name not in "
                                      "('main', 'temp')"))
               .toInt() > 0;
}

// Counts only the objects not marked Deleted, so a loaded scene and its source compare by what is
// really in them and not by the number of slots.
int liveRecords(const scene::Scene &s)
{
    int n = 0;
    for (const scene::SceneObj &o : s.SceneObjs)
        n += !o.Deleted;
    return n;
}

// What a line shows, without the scene indexes behind it.
QString lineText(const OrderLine &l)
{
    // Leaves out ObjIdx, because a loaded scene numbers its objects afresh, so stored and loaded
    // lines differ there even when the order is the same.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(l.Art, l.Name)
        .arg(double(l.Qty))
        .arg(double(l.Price))
        .arg(double(l.AddSum))
        .arg(double(l.Sum))
        .arg(int(l.CurrencyType))
        .arg(int(l.Unit))
        .arg(int(l.Special));
}
// Renders sections 1 to 3, with their addition and discount numbers, rates and sums, then each
// line, then the total to pay. Two OrderLines give the same text exactly when everything the title
// sheet shows matches.
QString linesText(const OrderLines &lines)
{
    QString s;
    for (int k = 1; k <= 3; ++k) {
        const SectionLines &sec = lines.section(k);
        s += QStringLiteral("section %1: add %2 %3 %4, dis %5 %6 %7, sum %8\n")
                 .arg(k)
                 .arg(sec.AddNr)
                 .arg(double(sec.AddRate))
                 .arg(sec.AddSum)
                 .arg(sec.DisNr)
                 .arg(double(sec.DisRate))
                 .arg(sec.DisSum)
                 .arg(sec.Sum);
        for (const OrderLine &l : sec.Lines)
            s += lineText(l) + QLatin1Char('\n');
    }
    return s + QStringLiteral("to pay %1\n").arg(lines.ToPay);
}

} // namespace

// Each test function gets its own temporary demo base, because QtTest runs init before each test
// and cleanup after it; no test sees the rows of another.
class OrderStoreTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;
    // Kept optional so the scene is built only after the base is open, from its workspace, and
    // destroyed in cleanup before the base closes.
    std::optional<scene::Scene> m_fixture;
    scene::Scene &scene() { return *m_fixture; }
    std::unique_ptr<QTemporaryDir> m_dir;

    // Opens the base in the temporary folder, then fixes the session's price list, suite and
    // currency rates, so every header and line is computed from the same settings.
    bool openBase()
    {
        if (!m_base.open(m_dir->path(), nullptr)) return false;
        m_base.session.PriceList = 1;
        m_base.session.CurrentSuite = -1;
        m_base.session.CurrRate = {30, 33, 1};
        return true;
    }

    // An L-shaped kitchen: two equal cabinets (one line of two), a widened one (made to order), a
    // mirrored tall cabinet with a note, a wall cabinet.
    void buildKitchen(scene::Scene &s)
    {
        // The six walls run round an L: a 4000 by 3500 outline with the 2000 by 1500 corner at x
        // 2000 to 4000 and z 2000 to 3500 cut away. The loaded scene is later checked for these 6
        // walls.
        s.Walls = {{0, 0, 4000, 0},          {4000, 0, 4000, 2000}, {4000, 2000, 2000, 2000},
                   {2000, 2000, 2000, 3500}, {2000, 3500, 0, 3500}, {0, 3500, 0, 0}};
        s.RoomWallCount = 6;
        scene::FinishRoom(s, true);
        s.RoomHeight = 2700;
        s.WallColor = 0x30A0B0;
        s.FloorColor = 0x506070;
        // The first two Base600 cabinets are equal and share one title-sheet line. With the
        // widened, tall and wall cabinets the five cabinets give 4 lines in section 1, as
        // storedOrderComesBackLineForLine expects.
        place(s, demo::SuiteProvence, demo::Base600, 300, 300);
        place(s, demo::SuiteProvence, demo::Base600, 900, 300);
        const int wide = place(s, demo::SuiteProvence, demo::Base800, 1700, 300);
        QVERIFY(wide >= 0);
        // Widens the 800 cabinet to 850 and keeps its height and depth; the stored order is later
        // expected to hold exactly one row with Width 850 and Special set.
        QVERIFY(geometry::ChangeSize(s, wide, 850, float(s.SceneObjs[size_t(wide)].Height),
                                     float(s.SceneObjs[size_t(wide)].Depth))
                    .ok());
        const int tall = place(s, demo::SuiteModern, demo::Tall600, 2700, 300);
        QVERIFY(tall >= 0);
        // The mirror and the note are later found together in one OrderItem row, with LeftRight 1
        // or 2 and the note text.
        QVERIFY(scene::MirrorLeftRight(s, tall));
        s.SceneObjs[size_t(tall)].Note = QStringLiteral("до потолка");
        // A wall cabinet at z 170, lifted 1400 above the floor.
        place(s, demo::SuiteProvence, demo::Wall600, 300, 170, 0, 1400);
    }

    // The title sheet's lines of the scene: an accessory added by hand, an addition in section 1
    // and a discount in section 3.
    OrderLines linesOf(const scene::Scene &s)
    {
        // Sets section 1's addition (number 2, rate 10) and section 3's discount (number 6, rate
        // 3) before the lines are filled, so the computed sums follow them. The hand-added line is
        // quantity 4, price 12.5, addSum 1.5, by the piece, currency type 1.
        OrderLines lines;
        lines.section(1).AddNr = 2;
        lines.section(1).AddRate = 10;
        lines.section(3).DisNr = 6;
        lines.section(3).DisRate = 3;
        lines.section(3).Lines.push_back(
            StoredAccessoryLine(m_base.database(), demo::HandleBar, 4, 12.5f, 1.5f, UnitPiece, 1));
        // Fills in the lines computed from the scene; the hand-added line is pushed first, and the
        // store later counts it as a sixth object row beside the five cabinets.
        ReFillData(s, lines);
        return lines;
    }

    OrderHeader newHeader(const QString &name)
    {
        // Takes a fixed date so every header built by the tests is the same from run to run.
        OrderHeader h =
            NewOrderHeader(m_base.session, ReadRoomDefaults(m_base.database()), QDate(2026, 12, 13));
        h.name = name;
        h.priceListNr = 1;
        return h;
    }

private slots:
    void init()
    {
        // Every message gets the same answer and no dialog is shown; the busy-base tests install
        // their own handler to see the text and pick the button.
        app::setMessageHandler([](const QString &, short, short, const QString &) { return short(6); });
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        // A fresh demo base with the demo catalogue is created in the temporary folder for each
        // test, so order numbers always start at 1.
        QVERIFY2(app::CreateDemoBase(m_dir->path(), {geometry::FillDemoCatalogue}, &err), qPrintable(err));
        QVERIFY(openBase());
        m_fixture.emplace(m_base.workspace());
    }
    void cleanup()
    {
        // Tear-down runs in reverse of set-up: the scene first, then the base connection, the
        // message handler, and last the folder with the database file.
        m_fixture.reset();
        m_base.close();
        app::setMessageHandler({});
        m_dir.reset();
    }

    void storedOrderComesBackLineForLine()
    {
        buildKitchen(scene());
        const OrderLines lines = linesOf(scene());
        // Five cabinets give four lines, because the two equal Base600 cabinets share one.
        QCOMPARE(int(lines.section(1).Lines.size()), 4);
        OrderHeader h = newHeader(QStringLiteral("Кузнецова"));
        const StoreOrderResult r = StoreOrder(m_base.database(), scene(), h, lines);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(h.nr > 0);
        // The first order stored in a fresh base gets number 1, and its Nr is filled in by the
        // store.
        QCOMPARE(h.num, qint64(1));
        QCOMPARE(r.objectRows, 6); // five cabinets and the accessory
        QCOMPARE(h.cntObjects, 6);
        // add[0] and dis[2] hold the rates of sections 1 and 3. The store copies each section's
        // number, rate and computed sum into the header.
        QCOMPARE(h.add[0], (SectionRate{2, 10, lines.section(1).AddSum}));
        QCOMPARE(h.dis[2], (SectionRate{6, 3, lines.section(3).DisSum}));

        // The order row as the readers take it.
        const std::optional<OrderHeader> stored =
            ReadOrderHeader(m_base.database(), h.nr, ReadRoomDefaults(m_base.database()));
        QVERIFY(stored);
        // The header read back must equal the one the store updated in place, so every field the
        // readers use was written and returned to the caller.
        QCOMPARE(*stored, h);
        QCOMPARE(stored->wallColor, 0x30A0B0);

        // One OrderItem per line, in section order.
        auto rs = m_base.database().query(
            QStringLiteral("select * from OrderItem where OrderNr = ? order by rowid"), {h.nr});
        // OrderItem rows must follow the sections in order, with Side giving the section, and a
        // leftover row after the loop means extra items.
        for (int k = 1; k <= 3; ++k)
            for (const OrderLine &l : lines.section(k).Lines) {
                QVERIFY(!rs->eof());
                const QString what = QStringLiteral("section %1 %2").arg(k).arg(l.Name);
                QVERIFY2(rs->value(QStringLiteral("Side")).toInt() == k, qPrintable(what));
                QCOMPARE(rs->value(QStringLiteral("Art")).toString(), l.Art);
                QCOMPARE(rs->value(QStringLiteral("Amnt")).toFloat(), l.Qty);
                QCOMPARE(rs->value(QStringLiteral("Price")).toFloat(), l.Price);
                QCOMPARE(rs->value(QStringLiteral("AddSum")).toFloat(), l.AddSum);
                QCOMPARE(rs->value(QStringLiteral("CurrencyType")).toInt(), int(l.CurrencyType));
                QCOMPARE(rs->value(QStringLiteral("Unit")).toInt(), int(l.Unit));
                QCOMPARE(rs->value(QStringLiteral("Special")).toInt() != 0, l.Special);
                // Lines of sections 1 and 2 carry the size, mirror and note of the first scene
                // object behind them; an orientation above 2 is stored as 0. Section 3 lines, such
                // as the accessory, store a null Width.
                if (k < 3) {
                    const scene::SceneObj &o = scene().SceneObjs[size_t(l.ObjIdx.front())];
                    QCOMPARE(rs->value(QStringLiteral("Width")).toInt(), o.Width);
                    QCOMPARE(rs->value(QStringLiteral("Height")).toInt(), o.Height);
                    QCOMPARE(rs->value(QStringLiteral("Depth")).toInt(), o.Depth);
                    QCOMPARE(rs->value(QStringLiteral("LeftRight")).toInt(),
                             o.Orientation <= 2 ? int(o.Orientation) : 0);
                    QCOMPARE(rs->value(QStringLiteral("Note")).toString(), o.Note);
                } else {
                    QVERIFY(rs->value(QStringLiteral("Width")).isNull());
                }
                rs->moveNext();
            }
        QVERIFY(rs->eof());
        QCOMPARE(
            m_base.database()
                .scalar(QStringLiteral("select count(*) from OrderItem where OrderNr = ? and Width = 850 "
                                       "and Special <> 0"),
                        {h.nr})
                .toInt(),
            1);
        QCOMPARE(m_base.database()
                     .scalar(QStringLiteral("select count(*) from OrderItem where OrderNr = ? and LeftRight "
                                            "in (1, 2) and Note = 'до потолка'"),
                             {h.nr})
                     .toInt(),
                 1);

        // Loaded back: the same lines, additions, discounts and totals.
        scene::Scene loaded(m_base.workspace());
        // Loading rebuilds a fresh scene and the lines from the stored rows; texts, header and
        // live object counts must all match what was stored.
        const OrderLoadResult back = LoadOrderWithLines(loaded, h.nr);
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(linesText(back.lines), linesText(lines));
        QCOMPARE(back.header, h);
        QCOMPARE(liveRecords(loaded), liveRecords(scene()));

        // Stored again: replaced in place, no second row, no duplicated items.
        OrderHeader again = back.header;
        // Storing the loaded order again with its own header must update the existing Nr. The
        // orders count stays 1, and the item count equals the lines across all three sections, not
        // twice that.
        QVERIFY(StoreOrder(m_base.database(), loaded, again, back.lines).ok);
        QCOMPARE(again.nr, h.nr);
        QCOMPARE(m_base.database().scalar(QStringLiteral("select count(*) from orders")).toInt(), 1);
        QCOMPARE(m_base.database()
                     .scalar(QStringLiteral("select count(*) from OrderItem where OrderNr = ?"), {h.nr})
                     .toInt(),
                 int(lines.section(1).Lines.size() + lines.section(2).Lines.size() +
                     lines.section(3).Lines.size()));
    }

    // Each row gives the kind of fault, the trigger that causes it, whether the order is new, and
    // the text expected in the error. Read-only rows expect no particular text, so only a
    // non-empty error is checked.
    void failedStoreKeepsThePreviousVersion_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("newOrder");
        QTest::addColumn<QString>("error");
        // The item trigger lets two OrderItem rows of the order in and aborts on the third. Those
        // two rows must be undone with the rest.
        const QString itemFails = "create temp trigger fail_store before insert on OrderItem when "
                                  "(select count(*) from OrderItem where OrderNr = NEW.OrderNr) >= 3 "
                                  "begin select raise(abort, 'сбой строки'); end";
        // Aborts on the third OrderObj row of an order, after two scene rows went in.
        const QString objFails = "create temp trigger fail_store before insert on OrderObj when "
                                 "(select count(*) from OrderObj where OrderNr = NEW.OrderNr) >= 2 "
                                 "begin select raise(abort, 'сбой объекта'); end";
        // Refuses any new orders row, so it is listed only for a new order, where the store must
        // insert one.
        const QString rowFails = "create temp trigger fail_store before insert on orders "
                                 "begin select raise(abort, 'сбой заказа'); end";
        QTest::newRow("read-only file, stored order") << "readonly" << QString() << false << QString();
        QTest::newRow("read-only file, new order") << "readonly" << QString() << true << QString();
        QTest::newRow("an item row fails, stored order") << "trigger" << itemFails << false << "сбой строки";
        QTest::newRow("an item row fails, new order") << "trigger" << itemFails << true << "сбой строки";
        QTest::newRow("a scene row fails, stored order") << "trigger" << objFails << false << "сбой объекта";
        QTest::newRow("a scene row fails, new order") << "trigger" << objFails << true << "сбой объекта";
        QTest::newRow("the order row fails, new order") << "trigger" << rowFails << true << "сбой заказа";
    }
    void failedStoreKeepsThePreviousVersion()
    {
        QFETCH(QString, failure);
        QFETCH(QString, sql);
        QFETCH(bool, newOrder);
        QFETCH(QString, error);
        // The previous version: two cabinets and their lines.
        OrderHeader previous = newHeader(QStringLiteral("Сидоров"));
        {
            scene::Scene s(m_base.workspace());
            place(s, demo::SuiteProvence, demo::Base600, 300, 300);
            place(s, demo::SuiteModern, demo::Wall600, 300, 170, 0, 1400);
            QVERIFY(StoreOrder(m_base.database(), s, previous, linesOf(s)).ok);
        }
        const QString before = snapshot(m_base.database(), previous.nr);
        const QString counts = rowCounts(m_base.database());

        buildKitchen(scene());
        const OrderLines lines = linesOf(scene());
        // In the stored case the kitchen is written over the two-cabinet order under the same
        // header. In the new case it gets a header of its own.
        OrderHeader h = newOrder ? newHeader(QStringLiteral("Новый")) : previous;
        const OrderHeader asGiven = h;
        const QString path = m_base.database().path();
        // The read-only case stores through a second, read-only connection to the same file.
        std::unique_ptr<db::Database> readOnly;
        // A temp trigger belongs only to the connection that created it, so the trigger cases use
        // the main connection, and the read-only case opens a second one.
        if (failure == QLatin1String("readonly"))
            readOnly = db::Database::open(path, db::OpenMode::ReadOnly);
        else
            m_base.database().execute(sql);
        db::Database &target = readOnly ? *readOnly : m_base.database();

        const StoreOrderResult r = StoreOrder(target, scene(), h, lines);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        if (!error.isEmpty()) QVERIFY2(r.error.contains(error), qPrintable(r.error));
        // A failed store must not leave a transaction open, or later writes on the same connection
        // would join it.
        QVERIFY(!target.inTransaction());
        QCOMPARE(h, asGiven); // Nr and number as they were

        // The fault is removed before the checks: the read-only connection is closed, or the
        // trigger dropped.
        if (failure == QLatin1String("readonly")) {
            readOnly.reset();
        } else {
            m_base.database().execute(QStringLiteral("drop trigger fail_store"));
        }
        // Neither the previous order's rows nor any table's row count may change, which also shows
        // that a failed new order left no rows behind.
        QCOMPARE(snapshot(m_base.database(), previous.nr), before);
        QCOMPARE(rowCounts(m_base.database()), counts);

        // Tried again once the fault is gone: exactly one new row with the next number.
        const StoreOrderResult retried = StoreOrder(m_base.database(), scene(), h, lines);
        QVERIFY2(retried.ok, qPrintable(retried.error));
        QCOMPARE(m_base.database().scalar(QStringLiteral("select count(*) from orders")).toInt(),
                 newOrder ? 2 : 1);
        QCOMPARE(h.num, newOrder ? previous.num + 1 : previous.num);
    }

    void newOrdersTakeTheNextNumbers()
    {
        buildKitchen(scene());
        const OrderLines lines = linesOf(scene());
        OrderHeader first = newHeader(QStringLiteral("Первый"));
        QVERIFY(StoreOrder(m_base.database(), scene(), first, lines).ok);
        // Storing the same header twice replaces the order in place, so only the derived order
        // adds a second row.
        QVERIFY(StoreOrder(m_base.database(), scene(), first, lines).ok); // the same order again
        OrderHeader second = DeriveOrderHeader(first, m_base.session, QDate(2026, 12, 14));
        QVERIFY(StoreOrder(m_base.database(), scene(), second, lines).ok);
        QCOMPARE(m_base.database().scalar(QStringLiteral("select count(*) from orders")).toInt(), 2);
        QCOMPARE(second.num, first.num + 1);
        QVERIFY(second.nr != first.nr);
        // Both orders hold the same scene and lines, so their snapshots have the same number of
        // rows.
        QCOMPARE(snapshot(m_base.database(), second.nr).count(QLatin1Char('\n')),
                 snapshot(m_base.database(), first.nr).count(QLatin1Char('\n')));
    }

    // Covers a copy of an order never stored, whose Nr reads as -1, and a copy of a stored order
    // changed since it was stored.
    void recoveryCopyComesBackUnsaved_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("an order never stored") << false;
        QTest::newRow("a stored order changed since") << true;
    }
    void recoveryCopyComesBackUnsaved()
    {
        QFETCH(bool, stored);
        OrderHeader h = newHeader(QStringLiteral("Орлова"));
        if (stored) {
            // The stored version has one cabinet, so its rows differ from the kitchen in the copy,
            // and any change the load made to them would show.
            scene::Scene s(m_base.workspace());
            place(s, demo::SuiteProvence, demo::Base600, 300, 300);
            QVERIFY(StoreOrder(m_base.database(), s, h, linesOf(s)).ok);
        }
        buildKitchen(scene());
        // Marked changed before the copy is written, and the loaded scene must come back marked
        // changed as well.
        scene().OrderChanged = true;
        const OrderLines lines = linesOf(scene());
        const QString path = RecoveryPath(m_dir->path(), QStringLiteral("host-anna"));
        QString error;
        QVERIFY2(WriteOrderRecovery(path, scene(), h, lines, &error), qPrintable(error));

        const std::optional<RecoveryInfo> info = ReadRecoveryInfo(path, &error);
        QVERIFY2(info, qPrintable(error));
        QCOMPARE(info->nr, stored ? h.nr : -1);
        QCOMPARE(info->num, h.num);
        QCOMPARE(info->name, QStringLiteral("Орлова"));
        // The saved time must be within a minute of now.
        QVERIFY(qAbs(info->saved.secsTo(QDateTime::currentDateTime())) < 60);

        const QString counts = rowCounts(m_base.database());
        const QString before = stored ? snapshot(m_base.database(), h.nr) : QString();
        scene::Scene loaded(m_base.workspace());
        const OrderLoadResult r = LoadOrderRecovery(loaded, path);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Loading a copy must leave every table, and the stored order's rows, exactly as they
        // were, with no transaction open and no database left attached.
        QCOMPARE(rowCounts(m_base.database()), counts);
        if (stored) QCOMPARE(snapshot(m_base.database(), h.nr), before);
        QVERIFY(!m_base.database().inTransaction());
        QVERIFY(!attached(m_base.database()));
        QCOMPARE(r.header.nr, h.nr);
        QCOMPARE(r.header.num, h.num);
        QCOMPARE(r.header.name, h.name);
        QVERIFY(loaded.OrderChanged);
        QCOMPARE(linesText(r.lines), linesText(lines));
        QCOMPARE(liveRecords(loaded), liveRecords(scene()));
        QCOMPARE(loaded.WallCount(), 6);

        // Stored from the copy: the original order is replaced, or the new one created once.
        OrderHeader next = r.header;
        // Storing the loaded copy leaves one order in the base, the stored order replaced in place
        // or the new one created once. CntObjects is 6: five cabinets and the accessory.
        QVERIFY(StoreOrder(m_base.database(), loaded, next, r.lines).ok);
        QCOMPARE(m_base.database().scalar(QStringLiteral("select count(*) from orders")).toInt(), 1);
        if (stored) QCOMPARE(next.nr, h.nr);
        QCOMPARE(m_base.database()
                     .scalar(QStringLiteral("select CntObjects from orders where Nr = ?"), {next.nr})
                     .toInt(),
                 6);
    }

    // Each damage is applied to a good copy after it is written. The last case leaves the copy
    // intact but opens a transaction on the base before the load.
    void damagedRecoveryCopyIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("a database without the order") << "empty";
        QTest::newRow("inside a transaction") << "transaction";
    }
    void damagedRecoveryCopyIsRefused()
    {
        QFETCH(QString, damage);
        buildKitchen(scene());
        OrderHeader h = newHeader(QStringLiteral("Белова"));
        const QString path = RecoveryPath(m_dir->path(), QStringLiteral("host-boris"));
        QVERIFY(WriteOrderRecovery(path, scene(), h, linesOf(scene())));
        if (damage == QLatin1String("missing")) {
            RemoveRecoveryCopy(path);
        } else if (damage == QLatin1String("garbage")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Overwrites the copy with 8192 bytes of 'x', so it is no database at all.
            f.write(QByteArray(8192, 'x'));
        } else if (damage == QLatin1String("truncated")) {
            QFile f(path);
            // Keeps only the first half of the file.
            QVERIFY(f.resize(f.size() / 2));
        } else if (damage == QLatin1String("empty")) {
            RemoveRecoveryCopy(path);
            // A valid but empty database file in place of the copy, so it opens yet holds no
            // order.
            db::Database::create(path, false)->close();
        } else {
            m_base.database().beginTransaction();
        }
        const QString counts = rowCounts(m_base.database());
        QString error;
        // The info reader is skipped in the transaction case, since the copy itself is intact
        // there.
        if (damage != QLatin1String("transaction")) {
            QVERIFY(!ReadRecoveryInfo(path, &error));
            QVERIFY(!error.isEmpty());
        }
        scene::Scene loaded(m_base.workspace());
        const OrderLoadResult r = LoadOrderRecovery(loaded, path);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        // Rolls back the transaction the test opened, so the counts compare the base as it was
        // before the load.
        if (damage == QLatin1String("transaction")) m_base.database().rollback();
        QCOMPARE(rowCounts(m_base.database()), counts);
        // Even a failed load must leave no database attached.
        QVERIFY(!attached(m_base.database()));
    }

    // Another program's store holds the base for a moment: this store waits and succeeds.
    void storeWaitsForAnotherProgramsStore()
    {
        buildKitchen(scene());
        const OrderLines lines = linesOf(scene());
        OrderHeader h = newHeader(QStringLiteral("Ждущая"));
        // The holder is given 400 and locks the base; the store must take at least 300
        // milliseconds, showing it waited for the lock instead of failing.
        dbtest::LockHolder other(m_base.database().path(), 400);
        QVERIFY(other.locked());
        QElapsedTimer t;
        t.start();
        const StoreOrderResult r = StoreOrder(m_base.database(), scene(), h, lines);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(t.elapsed() >= 300);
        other.finish();
        // The other program's write must also have gone through, and the base holds the one order
        // stored here.
        QVERIFY(other.committed());
        QCOMPARE(m_base.database().scalar(QStringLiteral("select count(*) from orders")).toInt(), 1);
    }

    // A lock held longer than the engine waits: the user is told the base is busy (no statement
    // text) and may store again; "Нет" keeps the order open and unsaved.
    void storeOnABusyBaseMayBeRetried_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retried") << true;
        QTest::newRow("given up") << false;
    }
    void storeOnABusyBaseMayBeRetried()
    {
        QFETCH(bool, retry);
        TitleSheet sheet(scene());
        buildKitchen(scene());
        sheet.Lines = linesOf(scene());
        sheet.Header = newHeader(QStringLiteral("Занятая"));
        sheet.SetChanged();
        // Limits SQLite's wait for a lock to 100 milliseconds, far less than the lock holder keeps
        // the base, so the store runs into the busy error.
        m_base.database().execute(QStringLiteral("PRAGMA busy_timeout=100"));
        dbtest::LockHolder other(m_base.database().path(), 20000);
        QVERIFY(other.locked());
        QStringList messages;
        // Non-question messages get the first answer. For the yes/no question, retrying releases
        // the lock before answering yes, so the second store finds the base free; giving up
        // answers no.
        app::setMessageHandler([&](const QString &text, short, short buttons, const QString &) {
            messages << text;
            if (buttons != app::ButtonsYesNo) return short(app::ResultFirst);
            if (retry) other.finish();
            return short(retry ? app::ResultFirst : app::ResultSecond);
        });
        // Exactly one message is shown, and it starts with the base's busy text and names no
        // table. Only the retried store clears the changed mark and receives an order number.
        QCOMPARE(sheet.Store(), retry);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(db::busyText()), qPrintable(messages[0]));
        QVERIFY2(!messages[0].contains(QStringLiteral("orders"), Qt::CaseInsensitive),
                 qPrintable(messages[0]));
        QCOMPARE(sheet.OrderChanged(), !retry);
        QCOMPARE(sheet.CurOrderNr() > 0, retry);
        // Releases the lock in the given-up case too, so the count query can read the base.
        other.finish();
        QCOMPARE(m_base.database().scalar(QStringLiteral("select count(*) from orders")).toInt(),
                 retry ? 1 : 0);
    }

    // The copy of a program that no longer runs, offered while another program holds the base:
    // the load fails, the copy stays (also when the sheet closes) and is offered again.
    void recoveryUnderALockKeepsTheCopy()
    {
        buildKitchen(scene());
        const OrderLines lines = linesOf(scene());
        OrderHeader h = newHeader(QStringLiteral("Кузнецова"));
        // A copy under the data folder, as a program that stopped running would leave it. The
        // sheet's own copy path must differ, or the sheet would take this copy as its own.
        const QString left = RecoveryPath(m_base.session.DataFolder());
        QVERIFY(WriteOrderRecovery(left, scene(), h, lines));
        scene::Scene own(m_base.workspace());
        TitleSheet sheet(own);
        QVERIFY(sheet.recoveryPath() != left);
        QVERIFY(sheet.RecoveryQuestion().contains(QStringLiteral("Кузнецова")));

        m_base.database().execute(QStringLiteral("PRAGMA busy_timeout=100"));
        auto other = std::make_unique<dbtest::LockHolder>(m_base.database().path(), 20000);
        QVERIFY(other->locked());
        QStringList messages;
        // Every message gets the second answer, so the sheet is not told to retry.
        app::setMessageHandler([&](const QString &text, short, short, const QString &) {
            messages << text;
            return short(app::ResultSecond);
        });
        QVERIFY(!sheet.Recover());
        QVERIFY(!messages.isEmpty());
        QVERIFY2(messages[0].startsWith(db::busyText()), qPrintable(messages[0]));
        // A load refused because of the lock must keep the copy, and closing the sheet must keep
        // it too.
        QVERIFY(QFile::exists(left));
        QVERIFY(sheet.CanClose());
        QVERIFY(QFile::exists(left));
        // Destroying the holder releases the lock before the copy is offered again.
        other.reset();

        QVERIFY(sheet.RecoveryQuestion().contains(QStringLiteral("Кузнецова")));
        QVERIFY(sheet.Recover());
        QCOMPARE(sheet.Header.name, QStringLiteral("Кузнецова"));
        QVERIFY(sheet.OrderChanged());
        // The copy is now this program's own, until the order is stored.
        QVERIFY(!QFile::exists(left));
        QVERIFY(QFile::exists(sheet.recoveryPath()));
        QVERIFY(sheet.Store());
        QVERIFY(!QFile::exists(sheet.recoveryPath()));
    }

    void userAccessoriesAreTheHandAddedLines()
    {
        OrderLines lines;
        OrderLine computed;
        // A computed line (Special, tied to scene object 3) sits beside one hand-added accessory,
        // and only the hand-added one comes back.
        computed.Special = true;
        computed.ObjIdx = {3};
        // The arguments after the object are quantity 2.5, price 4, addSum 1, unit metre and
        // currency type 2; each must return unchanged in the accessory.
        OrderLine hand = StoredAccessoryLine(m_base.database(), demo::HandleBar, 2.5f, 4, 1, UnitMetre, 2);
        lines.section(3).Lines = {computed, hand};
        const std::vector<StoredAccessory> a = UserAccessories(lines);
        QCOMPARE(int(a.size()), 1);
        QCOMPARE(a[0].object, demo::HandleBar);
        QCOMPARE(a[0].quantity, 2.5f);
        QCOMPARE(a[0].price, 4.0f);
        QCOMPARE(a[0].addSum, 1.0f);
        QCOMPARE(int(a[0].unit), int(UnitMetre));
        QCOMPARE(int(a[0].currencyType), 2);
    }
};

// Builds a main function that creates the application and runs every private slot of this class as
// a test, with init and cleanup around each.
QTEST_MAIN(OrderStoreTest)
#include "orderstore_test.moc"
