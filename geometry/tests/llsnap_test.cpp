// The snapping of the long-length drawing tool on a small plan: two base cabinets side by side
// along the back wall, a third one turned along the right wall, a wall cabinet above, a worktop and
// a long-length piece that must not be snapped to.

#include "codes.h"
#include "llsnap.h"
#include "scene.h"

#include <QtTest>

using namespace geometry;
using scene::SceneObj;

namespace
{

// A standing record with its plan outline as a box from (x0, z0) to (x1, z1), base and height.
int addBox(scene::Scene &s, double x0, double z0, double x1, double z1, int base, int height, int kind = 0)
{
    // The new record's index is returned so tests can name records by it.
    const int i = s.AppendObj();
    SceneObj &o = s.SceneObjs[size_t(i)];
    // The record sits at the box's centre; the left cabinet (0, 0)–(600, 560) gets X 300, Z 280.
    o.X = int((x0 + x1) / 2);
    o.Z = int((z0 + z1) / 2);
    // The base height goes both into Y, with its sign turned, and into PlaceHeight.
    o.Y = -base;
    o.PlaceHeight = float(base);
    o.Height = height;
    o.Width = int(x1 - x0);
    o.Depth = int(z1 - z0);
    o.Kind = std::uint8_t(kind);
    // Only records of kind 0 are marked as heads; the worktop and the long-length piece are not.
    o.IsHead = kind == 0;
    // The outline is given relative to the centre, corners in order C0 to C3 running from the
    // lower X and Z corner.
    const float hx = float(x1 - x0) / 2, hz = float(z1 - z0) / 2;
    o.Views[0].Outline = {scene::Pt2f{-hx, -hz}, scene::Pt2f{hx, -hz}, scene::Pt2f{hx, hz},
                          scene::Pt2f{-hx, hz}};
    return i;
}

} // namespace

class LlSnapTest : public QObject
{
    Q_OBJECT

    scene::Scene m_scene;
    // Record indices of the plan, set again by init for every test.
    int m_left = -1, m_right = -1, m_side = -1, m_wall = -1, m_top = -1, m_piece = -1;

private slots:
    void init()
    {
        // The plan is cleared and rebuilt before each test, so one test's changes to a record
        // never reach the next.
        m_scene.ClearScene();
        // Floor cabinets 600 wide and 560 deep, fronts on the line Z = 560, joined at X = 600.
        m_left = addBox(m_scene, 0, 0, 600, 560, 0, 820);
        m_right = addBox(m_scene, 600, 0, 1200, 560, 0, 820);
        // The turned cabinet: 560 along X, 600 along Z, its left side on X = 1200.
        m_side = addBox(m_scene, 1200, 600, 1760, 1200, 0, 820);
        // A wall cabinet over the left one, standing at 1400 and 700 high.
        m_wall = addBox(m_scene, 0, 0, 600, 320, 1400, 700);
        m_top = addBox(m_scene, 0, 0, 1200, 600, 820, 38, scene::ObjTypeWorktop);
        // The box helper put 600 into Depth; the worktop's Depth holds its thickness instead.
        m_scene.SceneObjs[size_t(m_top)].Depth = 38; // a countertop's thickness
        // A 16 mm strip at Z 500–516 under both floor cabinets, in long-length group 1.
        m_piece = addBox(m_scene, 0, 500, 1200, 516, 0, 100, scene::LlBottomPlinth);
        m_scene.SceneObjs[size_t(m_piece)].LlGroup = 1;
    }

    // Which records lie near a point: the point itself, the probes at the radius, the heights.
    void objectsNear_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("maxH");
        QTest::addColumn<double>("minH");
        QTest::addColumn<bool>("byBase");
        QTest::addColumn<bool>("topmost");
        // Records are matched by name through the map below, and the order of the names is checked
        // too.
        QTest::addColumn<QString>("found"); // names of the found records in order
        QTest::newRow("inside one floor cabinet, bases")
            << 300.0 << 300.0 << 100.0 << 0 << 200.0 << -777.0 << true << false << "left";
        QTest::newRow("in front of the joint, the probes reach both")
            << 600.0 << 620.0 << 100.0 << 0 << 200.0 << -777.0 << true << false << "left right";
        QTest::newRow("too far in front")
            << 300.0 << 700.0 << 100.0 << 0 << 200.0 << -777.0 << true << false << "";
        QTest::newRow("wall cabinets by their tops")
            << 300.0 << 100.0 << 100.0 << 0 << 3500.0 << 1000.0 << false << false << "wall";
        QTest::newRow("the countertop by kind, top at base + thickness")
            << 300.0 << 300.0 << 150.0 << int(scene::ObjTypeWorktop) << 1000.0 << -777.0 << false << false
            << "top";
        QTest::newRow("topmost of a floor and a wall cabinet")
            << 300.0 << 100.0 << 100.0 << 0 << 3500.0 << 0.0 << false << true << "wall";
        // The point is inside both the piece's strip and the right cabinet; only the cabinet is
        // found.
        QTest::newRow("a long-length piece is never a standing record")
            << 900.0 << 508.0 << 5.0 << 0 << 200.0 << -777.0 << true << false << "right";
    }
    void objectsNear()
    {
        QFETCH(double, x);
        QFETCH(double, z);
        QFETCH(double, radius);
        QFETCH(int, kind);
        QFETCH(double, maxH);
        QFETCH(double, minH);
        QFETCH(bool, byBase);
        QFETCH(bool, topmost);
        QFETCH(QString, found);
        const QMap<int, QString> names{{m_left, "left"}, {m_right, "right"}, {m_side, "side"},
                                       {m_wall, "wall"}, {m_top, "top"},     {m_piece, "piece"}};
        std::vector<int> list;
        const int last =
            FindObjectsNear(m_scene, list, x, z, radius, kind, maxH, minH, false, byBase, topmost);
        QStringList got;
        for (int i : list)
            got << names.value(i);
        QCOMPARE(got.join(' '), found);
        QCOMPARE(last, int(list.size()) - 1);
    }

    void objectAtTakesTheHighestOrLowestBase()
    {
        // At (300, 100) the wall cabinet lies above the left floor cabinet; each call here tells
        // which of the two is chosen under its height limits and last flag.
        QCOMPARE(FindObjectAt(m_scene, 300, 100, 20, 0, 2500, -777, false), m_wall);
        QCOMPARE(FindObjectAt(m_scene, 300, 100, 20, 0, 2500, 1000, false), m_wall);
        QCOMPARE(FindObjectAt(m_scene, 300, 100, 20, 0, 500, -777, false), m_left);
        QCOMPARE(FindObjectAt(m_scene, 300, 100, 20, 0, 2500, -777, true), -1);
    }

    // Points on a cabinet's corners as each item type lies under it.
    void objectCorner_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPointF>("click");
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<float>("lastAngle");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("front");
        // Left cabinet: C0 (0, 0), C1 (600, 0), C2 (600, 560), C3 (0, 560).
        QTest::newRow("plinth, first point at the front-left corner: set back 54")
            << int(scene::LlBottomPlinth) << QPointF(20, 580) << QPointF(20, 580) << -999.f << true << true
            << QPointF(0, 506) << true;
        QTest::newRow("plinth, a later point at the front-left corner: also 16 along the front")
            << int(scene::LlBottomPlinth) << QPointF(20, 580) << QPointF(-400, 506) << 0.f << false << true
            << QPointF(16, 506) << true;
        QTest::newRow("socle at the front-right corner: set back 62, 16 along the front")
            << int(scene::LlSocle) << QPointF(590, 570) << QPointF(1000, 498) << 180.f << false << true
            << QPointF(584, 498) << true;
        QTest::newRow("middle plinth at a back corner: the corner itself")
            << int(scene::LlMiddlePlinth) << QPointF(10, -10) << QPointF(10, -10) << -999.f << true << true
            << QPointF(0, 0) << false;
        QTest::newRow("base at a back corner: 30 in front of it")
            << int(scene::LlBase) << QPointF(10, 10) << QPointF(10, 10) << -999.f << true << true
            << QPointF(0, 30) << false;
        QTest::newRow("base at a front corner: set back 20")
            << int(scene::LlBase) << QPointF(600, 560) << QPointF(600, 560) << -999.f << true << true
            << QPointF(600, 540) << true;
        QTest::newRow("a corner 280 mm away is refused")
            << int(scene::LlMiddlePlinth) << QPointF(300, 200) << QPointF(300, 200) << -999.f << true << false
            << QPointF(300, 200) << false;
        QTest::newRow("a corner off the allowed turns is refused")
            << int(scene::LlBottomPlinth) << QPointF(20, 580) << QPointF(-400, 430) << 0.f << false << false
            << QPointF(20, 580) << true;
        QTest::newRow("a corner 2 degrees off a right angle is taken")
            << int(scene::LlBottomPlinth) << QPointF(20, 580) << QPointF(-500, 490) << 0.f << false << true
            << QPointF(16, 506) << true;
        QTest::newRow("a corner 2 degrees short of a right angle is taken as well")
            << int(scene::LlBottomPlinth) << QPointF(20, 580) << QPointF(-500, 522) << 0.f << false << true
            << QPointF(16, 506) << true;
    }
    void objectCorner()
    {
        QFETCH(int, type);
        QFETCH(QPointF, click);
        QFETCH(QPointF, anchor);
        QFETCH(float, lastAngle);
        QFETCH(bool, first);
        QFETCH(bool, ok);
        QFETCH(QPointF, point);
        QFETCH(bool, front);
        CornerSnapContext ctx;
        ctx.type = type;
        ctx.profileW = 16;
        // cornerClass is set to 90 for every row.
        ctx.cornerClass = 90;
        ctx.lastAngle = lastAngle;
        double x = click.x(), z = click.y();
        bool stop = false;
        QCOMPARE(SnapToObjectCorner(m_scene, ctx, x, z, m_left, anchor.x(), anchor.y(), false, stop, first),
                 ok);
        QCOMPARE(QPointF(x, z), point);
        QCOMPARE(ctx.frontCorner, front);
        // No row of this table sets the stop flag.
        QVERIFY(!stop);
    }

    // A run of several cabinets: a point near the joint of two fronts goes onto the set-back line.
    void severalCabinetsGiveTheSetBackLine()
    {
        CornerSnapContext ctx;
        ctx.type = scene::LlBottomPlinth;
        ctx.profileW = 16;
        ctx.lastAngle = 0;
        double x = 520, z = 500;
        bool stop = false;
        // Coming from the front: the line through the fronts moved back by 66 is crossed.
        QVERIFY(SnapToObjectCorner(m_scene, ctx, x, z, m_left, 520, 1000, true, stop, false));
        QCOMPARE(QPointF(x, z), QPointF(520, 494));
        QVERIFY(stop);
    }

    void edgeCrossingAndStep()
    {
        // The right cabinet's front line crossed with the turned cabinet's left side.
        double x = 1180, z = 590;
        // The point (1180, 590) lies about 22 from the crossing (1200, 600) and is moved onto it.
        QVERIFY(SnapToEdgeCrossing(m_scene, x, z, m_right, m_side));
        QCOMPARE(QPointF(x, z), QPointF(1200, 600));
        x = 300, z = 300;
        // The left cabinet and the turned one have no crossing near (300, 300); the point is kept.
        QVERIFY(!SnapToEdgeCrossing(m_scene, x, z, m_left, m_side));
        QCOMPARE(QPointF(x, z), QPointF(300, 300));

        struct Step {
            double x, z, tx, tz, d, ex, ez;
        };
        // Each row: start, target, step, expected point; 50 toward (300, 400) from the origin is
        // 50 along the unit (0.6, 0.8), giving (30, 40); −50 goes the other way; a point at 1e8
        // stays where it is.
        const Step steps[] = {{0, 0, 300, 400, 50, 30, 40},
                              {0, 0, 300, 400, -50, -30, -40},
                              {100, 0, 100, -500, 20, 100, -20},
                              {1e8, 0, 0, 0, 20, 1e8, 0}};
        for (const Step &s : steps) {
            double px = s.x, pz = s.z;
            StepToward(px, pz, s.tx, s.tz, s.d);
            QCOMPARE(px, s.ex);
            QCOMPARE(pz, s.ez);
        }
    }

    void faceVertex()
    {
        SceneObj &t = m_scene.SceneObjs[size_t(m_top)];
        scene::ObjFace f;
        // The top face at Y −38 spans ±600 by ±300 around the worktop's centre (600, 300), so its
        // corners are at X 0 and 1200, Z 0 and 600.
        f.V = {{-600, -38, -300}, {600, -38, -300}, {600, -38, 300}, {-600, -38, 300}};
        t.Faces.push_back(f);
        double x = 1150, z = 640;
        // (1150, 640) lies about 64 from the vertex (1200, 600) and is moved onto it.
        QVERIFY(SnapToFaceVertex(m_scene, x, z, m_top));
        QCOMPARE(QPointF(x, z), QPointF(1200, 600));
        x = 900, z = 300;
        // (900, 300) is 300 or more from every vertex and is left unchanged.
        QVERIFY(!SnapToFaceVertex(m_scene, x, z, m_top));
        QCOMPARE(QPointF(x, z), QPointF(900, 300));
    }
};

// Only plan geometry is tested, so the test runs without windows.
QTEST_GUILESS_MAIN(LlSnapTest)
#include "llsnap_test.moc"
