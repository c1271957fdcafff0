// Hidden-line sketches of records: what stays visible, what is merged, which views a turn touches.

#include "lineboxes.h"
#include "linerenderer.h"
#include "objsketch.h"
#include "scene.h"
#include "toolstate.h"

#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

constexpr double Tol = 3.0; // about one and a half pixels of the sketch surface

bool near(double a, double b, double tol = Tol)
{
    return std::fabs(a - b) <= tol;
}

// The segment's ends, ordered so that (x1, y1) is the smaller point.
LineSeg normalised(LineSeg g)
{
    if (g.x1 > g.x2 + 0.5 || (near(g.x1, g.x2, 0.5) && g.y1 > g.y2)) {
        std::swap(g.x1, g.x2);
        std::swap(g.y1, g.y2);
    }
    return g;
}

bool hasSegment(const std::vector<LineSeg> &segs, LineSeg want)
{
    want = normalised(want);
    for (LineSeg g : segs) {
        g = normalised(g);
        if (near(g.x1, want.x1) && near(g.y1, want.y1) && near(g.x2, want.x2) && near(g.y2, want.y2))
            return true;
    }
    return false;
}

std::vector<LineSeg> viewSegments(const ObjView &v)
{
    std::vector<LineSeg> out;
    for (int i = 0; i < v.lineCount(); ++i)
        out.push_back({v.StX[size_t(i)], v.StY[size_t(i)], v.EnX[size_t(i)], v.EnY[size_t(i)]});
    return out;
}

void addBox(scene::Scene &scene, LineRenderer &r, float x0, float y0, float z0, float x1, float y1, float z1)
{
    for (const ObjFace &f : linetest::boxFaces(x0, y0, z0, x1, y1, z1)) {
        std::vector<LinePoint> v;
        for (const Vec3f &p : f.V)
            v.push_back({p.x, p.y, p.z});
        r.addFace(v);
    }
}

// Both sketches hold the same segments (each found in the other).
bool sameSketch(const ObjView &a, const ObjView &b)
{
    const auto sa = viewSegments(a), sb = viewSegments(b);
    if (sa.size() != sb.size()) return false;
    for (const LineSeg &g : sa)
        if (!hasSegment(sb, g)) return false;
    return true;
}

} // namespace

class LineRendererTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

private slots:
    void init() { scene().ClearScene(); }
    void cleanupTestCase() { scene().ClearScene(); }

    void closedBoxShowsOnlyItsOutline_data();
    void closedBoxShowsOnlyItsOutline();
    void halfCoveredEdgeKeepsItsVisibleHalf();
    void coincidingEdgesGiveOneSegment();
    void slantedFaceInFrontIsPaintedLast();
    void faceLinesShowInElevationsOnly();
    void turnRecomputesOnlyTurnedSketches_data();
    void turnRecomputesOnlyTurnedSketches();
    void flagsLeaveSkippedSidesAlone();
    void deletedRecordsAreSkipped();
    void recordWithoutFacesGetsEmptySketches();
    void cabinetPartsLineUpWithTheHead();
    void wallCabinetPlanLeavesHandlesOut_data();
    void wallCabinetPlanLeavesHandlesOut();
};

void LineRendererTest::closedBoxShowsOnlyItsOutline_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("width");  // horizontal extent of the sketch
    QTest::addColumn<double>("height"); // vertical extent (upwards)
    QTest::addColumn<double>("left");   // horizontal start
    QTest::addColumn<double>("bottom"); // vertical start

    // box 600 wide, 720 high, 560 deep standing on the floor at its back-left corner
    QTest::newRow("front") << int(SideFront) << 600.0 << 720.0 << 0.0 << 0.0;
    QTest::newRow("left") << int(SideLeft) << 560.0 << 720.0 << 0.0 << 0.0;
    QTest::newRow("back") << int(SideBack) << 600.0 << 720.0 << -600.0 << 0.0;
    QTest::newRow("right") << int(SideRight) << 560.0 << 720.0 << -560.0 << 0.0;
    QTest::newRow("plan") << int(SidePlan) << 600.0 << 560.0 << 0.0 << -560.0;
}

void LineRendererTest::closedBoxShowsOnlyItsOutline()
{
    QFETCH(int, side);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, left);
    QFETCH(double, bottom);

    const int i = linetest::appendBox(scene(), 0, 0, 0, 600, 720, 560);
    CalcObj2Mem(scene(), i, true);
    const auto segs = viewSegments(scene().SceneObjs[size_t(i)].Views[size_t(side)]);
    QCOMPARE(int(segs.size()), 4);
    const double l = left, r = left + width, b = bottom, t = bottom + height;
    QVERIFY(hasSegment(segs, {l, b, r, b}));
    QVERIFY(hasSegment(segs, {r, b, r, t}));
    QVERIFY(hasSegment(segs, {l, t, r, t}));
    QVERIFY(hasSegment(segs, {l, b, l, t}));
}

void LineRendererTest::halfCoveredEdgeKeepsItsVisibleHalf()
{
    // a far board whose top edge (y = -100) is covered from x = 300 on by a nearer board
    LineRenderer r;
    addBox(scene(), r, 0, -100, 0, 600, 0, 16);
    addBox(scene(), r, 300, -300, 200, 700, -50, 216);
    r.sortFaces();
    const int size = LineRenderer::sketchSurfaceSize(r.largestExtent());
    const auto segs = r.visibleSegments(size, size, true);

    std::vector<LineSeg> onTopEdge;
    for (const LineSeg &g : segs)
        if (near(g.y1, -100) && near(g.y2, -100)) onTopEdge.push_back(normalised(g));
    QCOMPARE(int(onTopEdge.size()), 1);
    QVERIFY2(near(onTopEdge[0].x1, 0) && near(onTopEdge[0].x2, 300),
             qPrintable(QStringLiteral("%1..%2").arg(onTopEdge[0].x1).arg(onTopEdge[0].x2)));
    // the hidden part of the far board's right edge is gone, its visible part stays
    QVERIFY(hasSegment(segs, {600, -50, 600, 0}));
    QVERIFY(!hasSegment(segs, {600, -100, 600, 0}));
}

void LineRendererTest::coincidingEdgesGiveOneSegment()
{
    // two boards side by side sharing the line x = 300
    LineRenderer r;
    addBox(scene(), r, 0, -720, 0, 300, 0, 16);
    addBox(scene(), r, 300, -720, 0, 600, 0, 16);
    r.sortFaces();
    const int size = LineRenderer::sketchSurfaceSize(r.largestExtent());
    const auto segs = r.visibleSegments(size, size, true);
    int atJoint = 0;
    for (const LineSeg &g : segs)
        if (near(g.x1, 300) && near(g.x2, 300)) ++atJoint;
    QCOMPARE(atJoint, 1);
    QCOMPARE(int(segs.size()), 7); // four edges at top and bottom, two outer sides, the joint
}

void LineRendererTest::slantedFaceInFrontIsPaintedLast()
{
    // The slanted face starts farther back than the small square but is in front of it wherever
    // they overlap: ordering by the nearest point alone would paint the square over it.
    LineRenderer r;
    r.addFace({{0, 0, 50}, {100, 0, 250}, {100, 100, 250}, {0, 100, 50}});
    r.addFace({{40, 40, 100}, {60, 40, 100}, {60, 60, 100}, {40, 60, 100}});
    r.sortFaces();
    QCOMPARE(r.drawingOrder().front(), 1);
    const auto segs = r.visibleSegments(200, 200, true);
    QCOMPARE(int(segs.size()), 4);
    for (const LineSeg &g : segs)
        QVERIFY(!(g.x1 > 30 && g.x1 < 70 && g.x2 > 30 && g.x2 < 70));
}

void LineRendererTest::faceLinesShowInElevationsOnly()
{
    const int i = linetest::appendBox(scene(), 0, 0, 0, 400, 700, 20);
    ObjFace &front = scene().SceneObjs[size_t(i)].Faces[0];
    front.LineSt = {{200, -600, 20}};
    front.LineEn = {{200, -400, 20}};
    front.LineCount = 1;
    CalcObj2Mem(scene(), i, true);
    const auto &v = scene().SceneObjs[size_t(i)].Views;
    QVERIFY(hasSegment(viewSegments(v[SideFront]), {200, 400, 200, 600}));
    QCOMPARE(v[SideFront].lineCount(), 5);
    QCOMPARE(v[SidePlan].lineCount(), 4);
}

void LineRendererTest::turnRecomputesOnlyTurnedSketches_data()
{
    QTest::addColumn<int>("degrees");
    QTest::newRow("30") << 30;
    QTest::newRow("90") << 90;
    QTest::newRow("200") << 200;
}

void LineRendererTest::turnRecomputesOnlyTurnedSketches()
{
    QFETCH(int, degrees);

    const int head = linetest::appendCabinet(scene(), 1000, 500, 600, 720, 560);
    CalcObj2Mem(scene(), head, true);
    std::array<ObjView, ViewCount> before = scene().SceneObjs[size_t(head)].Views;
    QVERIFY(before[SideFront].lineCount() > 4);

    linetest::turnObject(scene(), head, degrees);
    // the turned front spans the turned mesh from its leftmost to its rightmost corner
    double meshLo = 1e9, meshHi = -1e9;
    for (int i = head; i < scene().PartsEnd(head); ++i)
        for (const ObjFace &f : scene().SceneObjs[size_t(i)].Faces)
            for (const Vec3f &v : f.V) {
                meshLo = std::min(meshLo, double(v.x) + scene().SceneObjs[size_t(i)].X);
                meshHi = std::max(meshHi, double(v.x) + scene().SceneObjs[size_t(i)].X);
            }
    const double frontWidth = meshHi - meshLo;
    CalcObj2Mem(scene(), head, false);
    const auto &after = scene().SceneObjs[size_t(head)].Views;
    for (int s = 0; s <= 4; ++s) {
        QCOMPARE(after[size_t(s)].StX, before[size_t(s)].StX);
        QCOMPARE(after[size_t(s)].EnY, before[size_t(s)].EnY);
    }
    QVERIFY(after[SideTurnedFront].lineCount() > 0);
    QVERIFY(after[SideTurnedSide].lineCount() > 0);
    double lo = 1e9, hi = -1e9;
    for (const LineSeg &g : viewSegments(after[SideTurnedFront])) {
        lo = std::min({lo, g.x1, g.x2});
        hi = std::max({hi, g.x1, g.x2});
    }
    QVERIFY2(near(hi - lo, frontWidth, 6), qPrintable(QString::number(hi - lo)));

    // The sides of the turned object, taken in its own orientation, are those of the unturned one.
    CalcObj2Mem(scene(), head, true);
    for (int s = 0; s <= 4; ++s)
        QVERIFY2(sameSketch(scene().SceneObjs[size_t(head)].Views[size_t(s)], before[size_t(s)]),
                 qPrintable(QString::number(s)));
}

void LineRendererTest::flagsLeaveSkippedSidesAlone()
{
    const int i = linetest::appendBox(scene(), 0, 0, 0, 600, 720, 560);
    SceneObj &o = scene().SceneObjs[size_t(i)];
    o.Views[SidePlan].addLine(1, 2, 3, 4);
    o.Views[SideFront].addLine(1, 2, 3, 4);
    o.Views[SideBack].addLine(1, 2, 3, 4);
    CalcObj2Mem(scene(), i, true, /*noTop*/ true, /*noFrontBack*/ true);
    QCOMPARE(o.Views[SidePlan].lineCount(), 1);
    QCOMPARE(o.Views[SideFront].lineCount(), 1);
    QCOMPARE(o.Views[SideBack].lineCount(), 1);
    QCOMPARE(o.Views[SideLeft].lineCount(), 4);
    QCOMPARE(o.Views[SideRight].lineCount(), 4);
    QCOMPARE(o.Views[SideTurnedFront].lineCount(), 0);
}

void LineRendererTest::deletedRecordsAreSkipped()
{
    // a head with two boards; the nearer, larger one is deleted and must not hide the other
    const int head = scene().AppendObj();
    scene().SceneObjs[size_t(head)].IsHead = true;
    linetest::appendBox(scene(), 0, 0, 0, 300, 300, 16, head);
    const int cover = linetest::appendBox(scene(), -100, 100, 100, 600, 600, 16, head);
    scene().DeleteObj(cover);

    LineRenderer r;
    r.collectRecord(scene(), head);
    QCOMPARE(r.faceCount(), 6);
    CalcObj2Mem(scene(), head, true);
    QCOMPARE(scene().SceneObjs[size_t(head)].Views[SideFront].lineCount(), 4);

    // a deleted record itself is left as it is
    scene().SceneObjs[size_t(cover)].Views[SideFront].addLine(1, 2, 3, 4);
    CalcObj2Mem(scene(), cover, true);
    QCOMPARE(scene().SceneObjs[size_t(cover)].Views[SideFront].lineCount(), 1);

    r.collectScene(scene());
    QCOMPARE(r.faceCount(), 6);
}

void LineRendererTest::recordWithoutFacesGetsEmptySketches()
{
    const int i = scene().AppendObj();
    scene().SceneObjs[size_t(i)].Views[SideFront].addLine(1, 2, 3, 4);
    CalcObj2Mem(scene(), i, true);
    for (const ObjView &v : scene().SceneObjs[size_t(i)].Views)
        QCOMPARE(v.lineCount(), 0);

    // a flat face seen edge-on has no width in that view: no segments, no failure
    LineRenderer r;
    r.addFace({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}});
    r.sortFaces();
    QVERIFY(r.visibleSegments(60, 60, true).empty());
    CalcObj2Mem(scene(), -1, true);
    CalcObj2Mem(scene(), scene().SceneCount(), true);
}

void LineRendererTest::cabinetPartsLineUpWithTheHead()
{
    // The sketch is relative to the head: a cabinet far from the origin sketches from 0 to its width.
    const int head = linetest::appendCabinet(scene(), 2500, 1200, 600, 720, 560);
    scene().SceneObjs[size_t(head)].Y = -50; // head raised: parts keep their own heights relative to it
    CalcObj2Mem(scene(), head, true);
    double lo = 1e9, hi = -1e9, top = -1e9, bottom = 1e9;
    for (const LineSeg &g : viewSegments(scene().SceneObjs[size_t(head)].Views[SideFront])) {
        lo = std::min({lo, g.x1, g.x2});
        hi = std::max({hi, g.x1, g.x2});
        top = std::max({top, g.y1, g.y2});
        bottom = std::min({bottom, g.y1, g.y2});
    }
    QVERIFY(near(lo, 0) && near(hi, 600));
    QVERIFY(near(bottom, -50) && near(top, 670));
    // the doors hide the shelves: no horizontal line runs across the middle of the front
    for (const LineSeg &g : viewSegments(scene().SceneObjs[size_t(head)].Views[SideFront]))
        QVERIFY(!(near(g.y1, g.y2) && g.y1 > 150 && g.y1 < 650 && std::fabs(g.x2 - g.x1) > 250));
}

void LineRendererTest::wallCabinetPlanLeavesHandlesOut_data()
{
    QTest::addColumn<float>("placeHeight");
    QTest::addColumn<bool>("handlesInPlan");
    QTest::newRow("base cabinet") << 0.0f << true;
    QTest::newRow("wall cabinet") << 1400.0f << false;
}

void LineRendererTest::wallCabinetPlanLeavesHandlesOut()
{
    QFETCH(float, placeHeight);
    QFETCH(bool, handlesInPlan);
    const int d = 560;
    const int head = linetest::appendCabinet(scene(), 0, 0, 600, 720, d);
    // its last two parts are the handles, standing 25 mm out of the doors
    for (int i = scene().PartsEnd(head) - 2; i < scene().PartsEnd(head); ++i)
        scene().SceneObjs[size_t(i)].Kind = KindHandle;
    scene().SceneObjs[size_t(head)].PlaceHeight = placeHeight;
    // segments reaching past the doors: across the plan (y), along the side view (x)
    auto beyondFront = [d](const std::vector<LineSeg> &segs, bool along = false) {
        int n = 0;
        for (const LineSeg &g : segs)
            n += (along ? std::max(std::fabs(g.x1), std::fabs(g.x2))
                        : std::max(std::fabs(g.y1), std::fabs(g.y2))) > d + 5
                     ? 1
                     : 0;
        return n;
    };
    LineRenderer r;
    const auto segs = ComputeSketches(scene(), r, head);
    QCOMPARE(beyondFront(segs[SidePlan]) > 0, handlesInPlan);
    QVERIFY(beyondFront(segs[SideLeft], true) > 0); // the elevations keep them
    CalcObj2Mem(scene(), head, true);
    QCOMPARE(beyondFront(viewSegments(scene().SceneObjs[size_t(head)].Views[SidePlan])) > 0, handlesInPlan);
}

QTEST_GUILESS_MAIN(LineRendererTest)
#include "linerenderer_test.moc"
