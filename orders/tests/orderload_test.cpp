// A stored order built as the title sheet and --order-lines show it: its rates and price list,
// the cabinets merged into lines, the stored accessory line, the section's addition and the
// totals; an order that does not exist is refused.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "demoorders.h"
#include "deskrec.h"
#include "maketloader.h"
#include "orderheader.h"
#include "orderload.h"
#include "orderstore.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include "support/testbase.h"

#include <QRectF>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <optional>

using namespace orders;
namespace demo = geometry::demo;

// What is wrong with how a demo kitchen stands, as a showroom would see it: every cabinet stands
// in the room against a wall, touches another cabinet at its heights, and overlaps none. Plan
// rectangles are the cabinets' footprints (reaching back to the wall they stand against).
QString showroomFault(const scene::Scene &s)
{
    // Each cabinet is reduced to an axis-aligned plan rectangle in room X/Z, its height span above
    // the floor, and its model name for the fault text.
    struct Cab {
        QRectF plan;
        double low, high;
        QString name;
    };
    std::vector<Cab> cabs;
    for (const scene::SceneObj &o : s.SceneObjs) {
        // Only objects that are not deleted, not parts and are heads are checked, so each kind of
        // object the test treats as a cabinet is measured once.
        if (o.Deleted || o.IsPart || !o.IsHead) continue;
        // The extremes start far outside any room so that the first footprint corner replaces
        // them.
        double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
        // Footprint corners are relative to the object's X and Z, so each is offset before taking
        // the bounding box. For example, X = 600 with corners at 0 and 600 gives a plan from 600
        // to 1200.
        for (const auto &c : o.Footprint) {
            x0 = std::min(x0, double(o.X + c[0]));
            x1 = std::max(x1, double(o.X + c[0]));
            z0 = std::min(z0, double(o.Z + c[1]));
            z1 = std::max(z1, double(o.Z + c[1]));
        }
        // The code takes -Y as the bottom of the cabinet and adds Height for its top. For example,
        // Y = 0 with Height 720 gives 0..720.
        cabs.push_back(
            {QRectF(QPointF(x0, z0), QPointF(x1, z1)), -double(o.Y), -double(o.Y) + o.Height, o.ModelName});
    }
    const QRectF room(QPointF(s.RoomMinX, s.RoomMinZ), QPointF(s.RoomMaxX, s.RoomMaxZ));
    // A slack of 2 units is used in every comparison below: the containment test, the wall
    // distance and the touch/overlap test.
    constexpr double tol = 2;
    for (size_t i = 0; i < cabs.size(); ++i) {
        const Cab &c = cabs[i];
        // The room is grown by the slack on all sides, so a cabinet whose edge sticks out by up to
        // 2 still counts as inside.
        if (!room.adjusted(-tol, -tol, tol, tol).contains(c.plan))
            return c.name + QStringLiteral(": outside the room");
        // The cabinet counts as standing against a wall if any one of its four plan edges lies
        // within the slack of the matching room edge. For example, a plan left edge of 1 with a
        // room left edge of 0 passes.
        const bool wall =
            std::abs(c.plan.left() - room.left()) <= tol || std::abs(c.plan.right() - room.right()) <= tol ||
            std::abs(c.plan.top() - room.top()) <= tol || std::abs(c.plan.bottom() - room.bottom()) <= tol;
        if (!wall) return c.name + QStringLiteral(": not against a wall");
        bool touches = false;
        for (size_t j = 0; j < cabs.size(); ++j) {
            const Cab &d = cabs[j];
            // Cabinets whose height spans share 10 or less are never compared. For example, a base
            // at 0..720 and a wall cabinet at 1400..2100 give min 720 - max 1400 = -680, so they
            // are skipped even when they overlap in plan.
            if (j == i || std::min(c.high, d.high) - std::max(c.low, d.low) <= 10) continue;
            // The neighbour is grown by the slack, so cabinets up to 2 apart still intersect. An
            // empty intersection means the two are not adjacent.
            const QRectF common = c.plan.intersected(d.plan.adjusted(-tol, -tol, tol, tol));
            if (common.isEmpty()) continue;
            // Only an intersection wider than 5 in both directions is an overlap. For example,
            // side-by-side cabinets at 600..1200 and 1200..1800 intersect 1198..1200, a width of
            // 2, which is a touch; a true overlap of 4 gives a width of 6, which is reported.
            if (common.width() > 2 * tol + 1 && common.height() > 2 * tol + 1)
                return QStringLiteral("%1 (%2..%3, %4..%5) overlaps %6 (%7..%8, %9..%10)")
                    .arg(c.name)
                    .arg(c.plan.left())
                    .arg(c.plan.right())
                    .arg(c.plan.top())
                    .arg(c.plan.bottom())
                    .arg(d.name)
                    .arg(d.plan.left())
                    .arg(d.plan.right())
                    .arg(d.plan.top())
                    .arg(d.plan.bottom());
            // Any other cabinet at shared height within the slack that does not overlap makes this
            // one count as touching.
            touches = true;
        }
        if (!touches) return c.name + QStringLiteral(": stands alone");
    }
    // An empty string means no fault was found; the tests compare the result with QString().
    return {};
}

// One base is created for the whole class, so orders stored by one test function stay in the
// database for the later ones.
class OrderLoadTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    // The base lives in this directory, which is removed when the test object is destroyed.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QString err;
        QVERIFY2(m_base.create(m_dir.path(), &err), qPrintable(err));
        // Every question is answered with the first choice, so no dialog waits for input during
        // the run.
        app::setMessageHandler(
            [](const QString &, short, short, const QString &) { return short(app::ResultFirst); });
    }
    void cleanupTestCase()
    {
        // The base is closed before the temporary directory holding it goes away with the object.
        m_base.close();
        app::setMessageHandler(nullptr);
    }

    void storedOrderComesBackWithItsFigures()
    {
        db::Database &database = m_base.database();
        // The session's price list is set before the header is created from the session.
        m_base.session.PriceList = 1;
        // A fixed date keeps the header independent of the day the test is run.
        OrderHeader h = NewOrderHeader(m_base.session, ReadRoomDefaults(database), QDate(2026, 12, 13));
        h.name = QStringLiteral("Смирнова");
        // These rates are stored with the order; after loading, the dollar rate is expected back
        // in the session as CurrRate[0].
        h.dollar = 30;
        h.euro = 33;
        // This addition of 5 is the one read back as section 1's AddRate.
        h.add[0] = {0, 5, 0};
        // The header is written first so that the scene and its accessory can be saved under h.nr.
        WriteOrderHeader(database, h);
        {
            // The scene lives only in this block, so the order is later loaded into a separate,
            // empty scene.
            scene::Scene s(m_base.workspace());
            // Two equal cabinets are placed at X 600 and X 1300, which is 600 + 700 * k.
            for (int k = 0; k < 2; ++k) {
                const scene::BuildResult b =
                    geometry::LoadCatalogueObject(s, demo::object(demo::SuiteModern, demo::Base600),
                                                  scene::Placement{600.0f + 700 * k, 0, 500, 0, 0});
                // A negative index means the object was not built; the reason is printed with the
                // failure.
                QVERIFY2(b.index >= 0, qPrintable(b.reason));
            }
            // The stored accessory has quantity 2 at price 10, which should give the section 3
            // line a sum of 2 x 10 = 20.
            StoredAccessory a;
            a.object = demo::object(demo::SuiteModern, demo::Base600);
            a.quantity = 2;
            a.price = 10;
            a.unit = 1;
            QVERIFY(SaveScene(s, h.nr, {a}).ok);
        }
        // A fresh scene receives the loaded objects, so nothing carries over from the saved one.
        scene::Scene loaded(m_base.workspace());
        const OrderLoadResult r = LoadOrderWithLines(loaded, h.nr);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.header.name, QStringLiteral("Смирнова"));
        // Loading puts the order's own dollar rate of 30 into the session.
        QCOMPARE(m_base.session.CurrRate[0], 30.0f);
        // The two equal cabinets make one line of two.
        const SectionLines &first = r.lines.section(1);
        QCOMPARE(int(first.Lines.size()), 1);
        QCOMPARE(first.Lines[0].Qty, 2.0f);
        QCOMPARE(first.AddRate, 5.0f);
        const SectionLines &third = r.lines.section(3);
        QCOMPARE(int(third.Lines.size()), 1);
        QCOMPARE(third.Lines[0].Sum, 20.0f);
        // The same figures as the printer's last row.
        const QString text = LinesText(r.lines);
        // The last row of the text is "to pay", a tab, ToPay with two decimals and a newline, so
        // the text and the numbers must agree.
        QVERIFY(text.endsWith(QStringLiteral("to pay\t%1\n").arg(PlainNumber(r.lines.ToPay, 2))));
        QVERIFY(r.lines.ToPay > 0);
    }

    void demoOrdersOpenWithTheirFeatures()
    {
        QString error;
        // The demo orders are stored into the same base the earlier test functions used.
        QVERIFY2(StoreDemoOrders(m_base.workspace(), &error), qPrintable(error));
        // Orders are looked up by their customer name. An absent row gives an invalid QVariant,
        // whose toLongLong is 0.
        auto nrOf = [this](const QString &name) {
            return m_base.database()
                .scalar(QStringLiteral("select Nr from orders where Name = ?"), {name})
                .toLongLong();
        };
        scene::Scene kitchen(m_base.workspace());
        const OrderLoadResult first =
            LoadOrderWithLines(kitchen, nrOf(QStringLiteral("Демонстрационная кухня")));
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(!first.lines.section(1).Lines.empty());
        // The straight demo kitchen must have at least four walls for showroomFault's wall test to
        // mean anything.
        QVERIFY(kitchen.WallCount() >= 4);
        QCOMPARE(showroomFault(kitchen), QString());

        scene::Scene corner(m_base.workspace());
        const OrderLoadResult second =
            LoadOrderWithLines(corner, nrOf(QStringLiteral("Угловая кухня (демонстрация)")));
        QVERIFY2(second.ok, qPrintable(second.error + second.messages.join('\n')));
        // The corner order is stored against price list 2.
        QCOMPARE(second.header.priceListNr, 2);
        QCOMPARE(corner.WallCount(), 4); // an L of cabinets in a rectangular room
        // Section 1 of the corner order carries an addition of 10, and section 3 carries a
        // discount of 3.
        const SectionLines &s1 = second.lines.section(1);
        QCOMPARE(s1.AddRate, 10.0f);
        QCOMPARE(second.lines.section(3).DisRate, 3.0f);
        bool special = false, pair = false;
        // The order of the lines is not fixed, so the test scans every line for a made-to-order
        // one and for a line of quantity 2.
        for (const OrderLine &l : s1.Lines) {
            special = special || l.Special;
            pair = pair || l.Qty == 2.0f;
        }
        QVERIFY2(special, "the widened cabinet is made to order");
        QVERIFY2(pair, "the two equal cabinets share a line");
        QVERIFY(!second.lines.section(3).Lines.empty());
        // Stored with one OrderItem row per line of each section.
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(
                m_base.database()
                    .scalar(QStringLiteral("select count(*) from OrderItem where OrderNr = ? and Side = ?"),
                            {second.header.nr, k})
                    .toInt(),
                int(second.lines.section(k).Lines.size()));
    }

    // Both demo orders come back with their worktops and long-length items as drawn, each piece
    // with the lengths it is cut into, and the title sheet prices them: the edging band by its
    // length, the plinths, cornices and railing by the stock articles their pieces are cut from.
    // The straight kitchen's cornice is longer than the longest cornice article and takes two.
    void demoOrdersCarryWorktopsAndLongLengthItems()
    {
        QString error;
        // The demo orders are stored here as well, so this test does not rely on
        // demoOrdersOpenWithTheirFeatures having run.
        QVERIFY2(StoreDemoOrders(m_base.workspace(), &error), qPrintable(error));
        struct Expected {
            const char *order;
            int worktops;
            std::map<int, int> pieces; // item type -> pieces
            // art prefix -> the cut lengths of its lines ("+" within a line, "|" between lines)
            std::map<QString, QString> cuts;
            std::map<QString, float> quantities; // art prefix -> quantity of all its lines
        };
        // In each cuts string, "+" joins the lengths within one line and "|" separates lines. For
        // example, "1480+620" is one line cut into two lengths, while "3260|1800" is two lines of
        // one length each.
        const Expected cases[] = {
            {"Демонстрационная кухня",
             1,
             {{scene::LlBottomPlinth, 1}, {scene::LlTopPlinth, 1}},
             {{"CP100-30", "2600"}, {"KR60-30", "3000"}, {"KR60-20", "200"}, {"KR-PVC2", "3800"}},
             {{"ST38-60-41-KS", 2.6f}, {"KR-PVC2", 3.8f}}},
            {"Угловая кухня (демонстрация)",
             2,
             {{scene::LlBottomPlinth, 2}, {scene::LlTopPlinth, 2}, {scene::LlRailing, 2}},
             {{"CP100-30", "1480+620"},
              {"KR60-20", "620+300"},
              {"RL16-NS", "1882+1021"},
              {"KR-ABS1", "3260|1800"}},
             {{"ST38-60-30-DR", 2.66f}, {"RL16-D", 7}, {"RL16-U90", 1}, {"RL16-S", 2}, {"KR-ABS1", 5.06f}}},
        };
        for (const Expected &c : cases) {
            const QString name = QString::fromUtf8(c.order);
            const qint64 nr = m_base.database()
                                  .scalar(QStringLiteral("select Nr from orders where Name = ?"), {name})
                                  .toLongLong();
            scene::Scene s(m_base.workspace());
            const OrderLoadResult r = LoadOrderWithLines(s, nr);
            QVERIFY2(r.ok, qPrintable(r.error));
            // Any message from loading, such as a refused value, fails the case and is printed.
            QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('\n')));

            int worktops = 0;
            std::map<int, int> pieces;
            for (const scene::SceneObj &o : s.SceneObjs) {
                if (o.Deleted) continue;
                if (o.Source == scene::SourceWorktop) {
                    ++worktops;
                    // SubIndex is checked against the range of s.Desks before it is used to index
                    // them on the next line.
                    QVERIFY(o.SubIndex >= 0 && o.SubIndex < int(s.Desks.size()));
                    const scene::DeskRec &d = s.Desks[size_t(o.SubIndex)];
                    // Each worktop must have an edging band (a non-zero BorderNr) and a positive
                    // edge length for the band to be priced by length.
                    QVERIFY2(d.BorderNr != 0 && d.EdgeLength > 0, qPrintable(name));
                }
                if (o.Kind == scene::LlBottomPlinth || o.Kind == scene::LlTopPlinth ||
                    o.Kind == scene::LlRailing) {
                    ++pieces[o.Kind];
                    // PieceLen must hold at least PieceCount lengths, one for each piece the item
                    // is cut into.
                    QVERIFY2(o.PieceCount > 0 && o.PieceLen.size() >= size_t(o.PieceCount), qPrintable(name));
                }
            }
            QCOMPARE(worktops, c.worktops);
            // Comparing whole maps also fails on an unexpected kind with pieces.
            QCOMPARE(pieces, c.pieces);

            std::map<QString, QStringList> cuts;
            std::map<QString, float> quantities;
            for (int k = 1; k <= 3; ++k)
                for (const OrderLine &l : r.lines.section(k).Lines) {
                    // Each line is matched by prefix against every expected prefix, so a line
                    // matching two prefixes is recorded under both.
                    for (const auto &e : c.cuts)
                        if (l.Art.startsWith(e.first)) {
                            QStringList parts;
                            // A line's lengths are joined with "+" here and the lines with "|"
                            // below; for example, lines [3260] and [1800] give "3260|1800".
                            for (int len : l.Lengths)
                                parts << QString::number(len);
                            cuts[e.first] << parts.join('+');
                            // Every cut line must be priced with a positive price and sum, not
                            // merely listed.
                            QVERIFY2(l.Price > 0 && l.Sum > 0, qPrintable(l.Art));
                        }
                    // Quantities are summed over all lines sharing a prefix; for example, RL16-D
                    // must total 7.
                    for (const auto &e : c.quantities)
                        if (l.Art.startsWith(e.first)) quantities[e.first] += l.Qty;
                }
            // A prefix with no lines gives an empty string, so a missing article fails the
            // comparison.
            for (const auto &e : c.cuts)
                QCOMPARE(cuts[e.first].join('|'), e.second);
            // Float quantities are compared within 1e-4 rather than exactly.
            for (const auto &e : c.quantities)
                QVERIFY2(qAbs(quantities[e.first] - e.second) < 1e-4,
                         qPrintable(QStringLiteral("%1: %2").arg(e.first).arg(quantities[e.first])));
        }
        // The title sheet's text carries the cut lengths as its tenth field.
        scene::Scene s(m_base.workspace());
        // The straight kitchen is loaded again into a fresh scene to read its printed text.
        const OrderLoadResult first =
            LoadOrderWithLines(s, m_base.database()
                                      .scalar(QStringLiteral("select Nr from orders where Name = ?"),
                                              {QStringLiteral("Демонстрационная кухня")})
                                      .toLongLong());
        QVERIFY(first.ok);
        bool over = false;
        // Rows are split by newline and fields by tab. f[1] holds the article and f[9] the tenth
        // field, the cut lengths.
        for (const QString &line : LinesText(first.lines).split('\n')) {
            const QStringList f = line.split('\t');
            // Short rows such as the totals have fewer than 10 fields and are skipped by the size
            // check.
            over = over || (f.size() >= 10 && f[1].startsWith(QStringLiteral("KR60-30")) && f[9] == "3000");
        }
        QVERIFY(over);
    }

    // The L-shaped demo kitchen as built for its order: cabinets against the walls and each other,
    // the corner cabinet in the corner of the two walls of the L.
    void cornerKitchenStandsAsInAShowroom()
    {
        // The session is set to price list 2, the same list the corner demo order carries.
        m_base.session.PriceList = 2;
        scene::Scene s(m_base.workspace());
        QString error;
        // The kitchen is built straight into the scene without storing an order.
        QVERIFY2(BuildDemoCornerKitchen(s, &error), qPrintable(error));
        QCOMPARE(showroomFault(s), QString());
        int cornerCabinets = 0, widened = 0;
        for (const scene::SceneObj &o : s.SceneObjs) {
            if (o.Deleted || !o.IsHead) continue;
            if (o.Model == demo::ModelCornerBase) {
                ++cornerCabinets;
                // The corner cabinet's left edge is the smaller X of footprint corners 0 and 3;
                // rounded and offset by X, it must equal the room's minimum X.
                QCOMPARE(o.X + int(std::lround(std::min(o.Footprint[0][0], o.Footprint[3][0]))), s.RoomMinX);
                // In the same way, the smaller Z of corners 0 and 1 must equal the room's minimum
                // Z, putting the cabinet into that corner.
                QCOMPARE(o.Z + int(std::lround(std::min(o.Footprint[0][1], o.Footprint[1][1]))), s.RoomMinZ);
            }
            // The bool adds 0 or 1, counting the head objects whose width is 850.
            widened += o.Width == 850;
        }
        QCOMPARE(cornerCabinets, 1);
        QCOMPARE(widened, 1);
    }

    // Section 3 comes back in the order the title sheet showed it when the order was stored: the
    // new order's delivery line, lines picked by hand, two lines of one accessory.
    void accessoryLinesKeepTheirOrder()
    {
        db::Database &database = m_base.database();
        m_base.session.PriceList = 1;
        OrderHeader h = NewOrderHeader(m_base.session, ReadRoomDefaults(database), QDate(2026, 12, 13));
        h.name = QStringLiteral("Орлова");
        scene::Scene s(m_base.workspace());
        QVERIFY(geometry::LoadCatalogueObject(s, demo::object(demo::SuiteModern, demo::Base600),
                                              scene::Placement{600, 0, 500, 0, 0})
                    .ok());
        OrderLines lines;
        // The lines are started as for a new order, which, as the heading says, brings a delivery
        // line into section 3.
        StartNewOrderLines(m_base.database(), lines, 1);
        // Picked as the picker hands them over (its marked group, none when nothing is marked).
        const std::pair<int, QString> picked[] = {
            {demo::FirstAccessory + 7, QString()},
            {demo::FirstAccessory, QStringLiteral("Петли и подъёмники")},
            {demo::FirstAccessory + 3, QString()},
            {demo::FirstAccessory, QString()}};
        // Quantities 1, 2, 3 and 4 make each picked line recognisable in the order strings,
        // including the two lines of FirstAccessory (x2 and x4).
        float qty = 1;
        for (const auto &[nr, group] : picked) {
            OrderLine l = AccessoryLine(m_base.database(), nr, 1, group);
            l.Qty = qty++;
            // Sum is recomputed after Qty changes so that the line's totals follow the new
            // quantity.
            l.recalcSum();
            lines.section(3).Lines.push_back(l);
        }
        // The lines are refilled against the scene before their order is recorded, so the expected
        // order is the one after refilling.
        ReFillData(s, lines);
        // Each section 3 line is shown as its first object index and quantity, with -1 when the
        // line has no object index.
        auto order = [](const OrderLines &l) {
            QStringList v;
            for (const OrderLine &x : l.section(3).Lines)
                v << QStringLiteral("%1 x%2").arg(x.ObjIdx.empty() ? -1 : x.ObjIdx[0]).arg(x.Qty);
            return v;
        };
        const QStringList shown = order(lines);
        // There must be at least five lines: the delivery line plus the four picked ones.
        QVERIFY(shown.size() >= 5);
        const StoreOrderResult stored = StoreOrder(database, s, h, lines);
        QVERIFY2(stored.ok, qPrintable(stored.error));

        // The second round loads what the first round stored back, so storing an unchanged order
        // must not reorder the lines.
        for (int round = 0; round < 2; ++round) { // opened, and opened again after storing it unchanged
            scene::Scene loaded(m_base.workspace());
            OrderLoadResult r = LoadOrderWithLines(loaded, h.nr);
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(order(r.lines), shown);
            QVERIFY(StoreOrder(database, loaded, r.header, r.lines).ok);
        }
    }

    void missingOrderIsRefused()
    {
        scene::Scene s(m_base.workspace());
        // No order with this number is ever stored in the test base.
        const OrderLoadResult r = LoadOrderWithLines(s, 424242);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Заказ № 424242 не найден"));
    }

    void commandLineNamesTheOrder()
    {
        QCOMPARE(app::ParseCommandLine({"--order-lines", "17"}).orderLines, 17);
        // Both a value that is not a number and a missing value are reported as errors.
        QVERIFY(!app::ParseCommandLine({"--order-lines", "abc"}).error.isEmpty());
        QVERIFY(!app::ParseCommandLine({"--order-lines"}).error.isEmpty());
        QCOMPARE(app::ParseCommandLine({"--copy-order", "5"}).copyOrder, 5);
        // An option that is not given reads as -1.
        QCOMPARE(app::ParseCommandLine({"--copy-order", "5"}).orderLines, -1);
        // A negative order number is refused.
        QVERIFY(!app::ParseCommandLine({"--copy-order", "-2"}).error.isEmpty());
    }
};

// No widgets are shown, so a QCoreApplication is enough here.
QTEST_GUILESS_MAIN(OrderLoadTest)
#include "orderload_test.moc"
