// Board maker: corner outlines, faces and their orientation, bends, outlines per view, standing
// and turning boards, bad input.

#include "boardmaker.h"
#include "scene.h"
#include "toolstate.h"

#include <QtTest>
#include <cmath>
#include <optional>

using namespace geometry;
using scene::BoardShape;
using scene::SceneObj;

// Registering BoardShape as a metatype lets it be a QTest data column and travel through QFETCH as
// a QVariant; the _data functions below depend on that.
Q_DECLARE_METATYPE(BoardShape)

namespace
{

// Builds a shape with only corner c changed: s holds the kind, r the radius or run in cm, and a
// the cut angle in degrees. In the rows below, kind 1 rounds the corner, kind 2 cuts it, and other
// kinds leave it square.
BoardShape corner(int c, int kind, double r, double a = 0)
{
    BoardShape s;
    s.s[size_t(c)] = std::uint8_t(kind);
    s.r[size_t(c)] = float(r);
    s.a[size_t(c)] = float(a);
    return s;
}

// Sizes are in cm, while the record and its faces come out in mm (60 cm gives Height 600). Every
// other MakeBoardArgs field keeps its default.
MakeBoardArgs board(double l, double w, double t, const BoardShape &c = {})
{
    MakeBoardArgs a;
    a.corners = c;
    a.length = l;
    a.width = w;
    a.thickness = t;
    return a;
}

// The tolerance is absolute, so for the mm coordinates checked below 1e-3 means a thousandth of a
// millimetre.
bool near(double a, double b, double eps = 1e-3)
{
    return std::abs(a - b) <= eps;
}

// Linear search: true as soon as any point lies within near() of (x, y) on both axes.
bool hasPoint(const std::vector<QPointF> &pts, double x, double y)
{
    for (const QPointF &p : pts)
        if (near(p.x(), x) && near(p.y(), y)) return true;
    return false;
}

// The outline must stay a convex, counter-clockwise polygon inside the rectangle.
QString outlineFault(const std::vector<QPointF> &p, double L, double W)
{
    // A two-point or empty outline is refused before the loop, which reads three points at a time.
    const size_t m = p.size();
    if (m < 3) return QStringLiteral("fewer than 3 points");
    for (size_t j = 0; j < m; ++j) {
        // The indices wrap modulo m, so the closing triples (last, first, second) are checked too
        // and every point is bounds-checked once as a.
        const QPointF &a = p[j], &b = p[(j + 1) % m], &c = p[(j + 2) % m];
        if (a.x() < -1e-6 || a.x() > L + 1e-6 || a.y() < -1e-6 || a.y() > W + 1e-6)
            return QStringLiteral("point %1 (%2, %3) outside").arg(j).arg(a.x()).arg(a.y());
        // The z of the cross product of edge ab and edge bc is positive for a left
        // (counter-clockwise) turn. Collinear points give 0 and pass. For (0,0), (60,0), (60,40)
        // it is 60*40 - 0*0 = 2400.
        const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        if (cross < -1e-6) return QStringLiteral("turns clockwise at point %1").arg((j + 1) % m);
    }
    return {};
}

// Faces whose normal points into the board. For a flat board the reference is the box centre;
// for a bent one the nearest point of the mid-surface arc (pulled a little in from the ends).
int inwardFaces(const SceneObj &o, double radius = 0)
{
    // In scene coordinates Y points down, so heights below are taken as -Y throughout.
    const MeshBox b = FacesBox(o);
    // work with height upwards: (x, h = -Y, z)
    double cx = (b.minX + b.maxX) / 2, ch = -(b.minY + b.maxY) / 2, cz = (b.minZ + b.maxZ) / 2;
    // The highest point of the faces; a bent board's arc centre is placed radius below it.
    const double top = -b.minY;
    const double T = o.Depth;
    double phiMax = 0;
    if (radius > 0)
        for (const auto &f : o.Faces)
            for (const auto &p : f.V)
                phiMax = std::max(phiMax, std::abs(std::atan2(double(p.x), -double(p.y) - (top - radius))));
    int bad = 0;
    for (const auto &f : o.Faces) {
        double px = 0, ph = 0, pz = 0;
        for (const auto &p : f.V) {
            px += p.x;
            ph += -p.y;
            pz += p.z;
        }
        // A face with no vertices would divide by zero here; the NaN that results is counted as
        // bad below.
        px /= f.V.size();
        ph /= f.V.size();
        pz /= f.V.size();
        double mx = cx, mh = ch, mz = cz;
        if (radius > 0) {
            // Without the clamp, an end face's centroid would lie at phiMax on the mid-surface
            // itself. The offset from the reference point would then be near zero and the dot
            // product no longer positive, even for a correctly turned face.
            double phi = std::atan2(px, ph - (top - radius));
            phi = std::clamp(phi, -0.9 * phiMax, 0.9 * phiMax);
            // The mid-surface runs half the thickness inside the outer arc (radius - T/2). mz is 0
            // because the bent board is expected to be centred in Z.
            mx = (radius - T / 2) * std::sin(phi);
            mh = (top - radius) + (radius - T / 2) * std::cos(phi);
            mz = 0;
        }
        const scene::Vec3f n = FaceNormal(f);
        const double dot = n.x * (px - mx) + (-n.y) * (ph - mh) + n.z * (pz - mz);
        // Written as !(dot > 0) so that a zero or NaN result, from a degenerate face or normal,
        // also counts as inward.
        if (!(dot > 0)) ++bad;
    }
    return bad;
}

// Counts the two notifications batchAndNotifications checks. Appends and mesh changes are counted
// separately so a rebuild in place can be told from a new record.
class Listener : public scene::SceneListener
{
public:
    int appended = 0, mesh = 0;
    void objectAppended(int) override { ++appended; }
    void objectMeshChanged(int) override { ++mesh; }
};

} // namespace

class BoardMakerTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

private slots:
    void init()
    {
        m_fixture.emplace();
        tools = {};
        // CtrMode is switched off before ClearScene so that every test builds under the same
        // session mode.
        scene().session().CtrMode = false;
        scene().ClearScene();
    }

    // QtTest runs each X() once per row that X_data() adds, with the row's values fetched by
    // QFETCH.
    void cornerPoints_data();
    void cornerPoints();
    void roundedSteps_data();
    void roundedSteps();
    void oversizedCornersStayInside_data();
    void oversizedCornersStayInside();
    void faceCountsAndOrientation_data();
    void faceCountsAndOrientation();
    void bendSegmentation_data();
    void bendSegmentation();
    void bentBoardFacesAndOutlines_data();
    void bentBoardFacesAndOutlines();
    void tooTightBendIsAnError();
    void boxToOutlinesPerView();
    void flatSketches();
    void standUpright();
    void turnAndCentreFlag_data();
    void turnAndCentreFlag();
    void rebuildInPlace();
    void recordFields();
    void badSizes_data();
    void badSizes();
    void batchAndNotifications();
};

void BoardMakerTest::cornerPoints_data()
{
    QTest::addColumn<BoardShape>("shape");
    QTest::addColumn<QVariantList>("expected"); // flat x, y pairs that must be present
    QTest::addColumn<int>("count");
    // tan 30° ≈ 0.577, so a 10 cm run cut at 30° reaches about 5.77 cm along the adjoining edge.
    const double t30 = std::tan(30 * M_PI / 180);
    // board 60 x 40 cm
    QTest::newRow("square") << BoardShape{} << QVariantList{0, 0, 60, 0, 60, 40, 0, 40} << 4;
    QTest::newRow("rounded r=0 stays square") << corner(1, 1, 0) << QVariantList{60, 0} << 4;
    QTest::newRow("unknown kind stays square") << corner(1, 7, 5) << QVariantList{60, 0} << 4;
    // A cut replaces one corner point with two, so the outline grows from 4 to 5 points.
    QTest::newRow("cut 0") << corner(0, 2, 10, 30) << QVariantList{10, 0, 0, 10 * t30, 60, 0} << 5;
    QTest::newRow("cut 1") << corner(1, 2, 10, 45) << QVariantList{50, 0, 60, 10} << 5;
    QTest::newRow("cut 2") << corner(2, 2, 10, 30) << QVariantList{60, 40 - 10 * t30, 50, 40} << 5;
    QTest::newRow("cut 3") << corner(3, 2, 10, 30) << QVariantList{10, 40, 0, 40 - 10 * t30} << 5;
    // the cut's run along the width ends at the far corner of the width edge
    QTest::newRow("cut 1 past width") << corner(1, 2, 10, 80) << QVariantList{50, 0, 60, 40} << 4;
    // the same cut at corner 2 is held to the board as well (it would leave the board otherwise)
    QTest::newRow("cut 2 past width") << corner(2, 2, 10, 80) << QVariantList{60, 0, 50, 40} << 4;
    // A count of 0 leaves the point count unchecked, because the arc adds a number of points that
    // roundedSteps covers.
    QTest::newRow("rounded 1") << corner(1, 1, 10) << QVariantList{50, 0, 60, 10} << 0;
    QTest::newRow("rounded 2") << corner(2, 1, 10) << QVariantList{60, 30, 50, 40} << 0;
    QTest::newRow("rounded 3") << corner(3, 1, 10) << QVariantList{10, 40, 0, 30} << 0;
    QTest::newRow("rounded 0") << corner(0, 1, 10) << QVariantList{0, 10, 10, 0} << 0;
}

void BoardMakerTest::cornerPoints()
{
    QFETCH(BoardShape, shape);
    QFETCH(QVariantList, expected);
    QFETCH(int, count);
    const auto pts = ReducedOutlineCm(shape, 60, 40);
    for (int j = 0; j + 1 < expected.size(); j += 2)
        QVERIFY2(hasPoint(pts, expected[j].toDouble(), expected[j + 1].toDouble()),
                 qPrintable(QStringLiteral("missing (%1, %2)")
                                .arg(expected[j].toDouble())
                                .arg(expected[j + 1].toDouble())));
    // Only rows with a non-zero count check the size.
    if (count) QCOMPARE(int(pts.size()), count);
    const QString fault = outlineFault(pts, 60, 40);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // rounded corners: every arc point lies on the quarter circle
    for (int c = 0; c < 4; ++c) {
        if (shape.s[size_t(c)] != 1 || shape.r[size_t(c)] <= 0) continue;
        const double r = shape.r[size_t(c)];
        // The arc centre lies r in from both edges: x = 60 - r for corners 1 and 2, y = 40 - r for
        // corners 2 and 3. For corner 2 with r 10 it is (50,30), and the arc ends (60,30) and
        // (50,40) are both 10 away.
        const double cx = (c == 1 || c == 2) ? 60 - r : r, cy = (c >= 2) ? 40 - r : r;
        int onArc = 0;
        for (const QPointF &p : pts)
            if (near(std::hypot(p.x() - cx, p.y() - cy), r) &&
                ((c == 1 || c == 2) ? p.x() >= cx - 1e-6 : p.x() <= cx + 1e-6) &&
                ((c >= 2) ? p.y() >= cy - 1e-6 : p.y() <= cy + 1e-6))
                ++onArc;
        // At least the arc's two ends must lie on the circle within its own quadrant.
        QVERIFY(onArc >= 2);
    }
}

void BoardMakerTest::roundedSteps_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("steps");
    // Each row name gives the value before rounding. Some corners truncate it (Fix), others round
    // it half to even, and a result of 1 is raised to 2.
    QTest::newRow("corner 2, 3 cm: Fix(2.25)") << 2 << 3.0 << 2;
    QTest::newRow("corner 0, 30 cm: Fix(4.5)") << 0 << 30.0 << 4;
    QTest::newRow("corner 1, 3 cm: round(1.5) even") << 1 << 3.0 << 2;
    QTest::newRow("corner 3, 0.1 cm: 1 raised to 2") << 3 << 0.1 << 2;
    QTest::newRow("corner 1, 30 cm: round(10.125)") << 1 << 30.0 << 10;
    QTest::newRow("corner 3, 12 cm: round(4.5)=4") << 3 << 12.0 << 4;
}

void BoardMakerTest::roundedSteps()
{
    QFETCH(int, corner);
    QFETCH(double, r);
    QFETCH(int, steps);
    QCOMPARE(RoundedCornerSteps(corner, r), steps);
    // the arc is emitted with both ends: steps + 1 points (the end of corner 0 is the start point)
    const auto pts = BoardOutlineCm(::corner(corner, 1, r), 100, 100);
    // The start point counts 1. Each of corners 1 to 3 adds steps + 1 when rounded, else its one
    // square point. Corner 0 adds steps + 1 when rounded, else nothing, since its square point is
    // the start. Corner 2 with r 3 and steps 2 gives 1 + 1 + 3 + 1 + 0 = 6.
    const int expected = 1 + (corner == 1 ? steps + 1 : 1) + (corner == 2 ? steps + 1 : 1) +
                         (corner == 3 ? steps + 1 : 1) + (corner == 0 ? steps + 1 : 0);
    QCOMPARE(int(pts.size()), expected);
}

void BoardMakerTest::oversizedCornersStayInside_data()
{
    QTest::addColumn<BoardShape>("shape");
    BoardShape all;
    for (int c = 0; c < 4; ++c) {
        all.s[size_t(c)] = 1;
        all.r[size_t(c)] = 1000;
    }
    // Radii of 1000 cm on a 60 x 40 board cannot fit and must be held inside the rectangle.
    QTest::newRow("four huge radii") << all;
    QTest::newRow("huge radius 1") << corner(1, 1, 1000);
    BoardShape cuts;
    for (int c = 0; c < 4; ++c) {
        cuts.s[size_t(c)] = 2;
        cuts.r[size_t(c)] = 50;
        cuts.a[size_t(c)] = 60;
    }
    QTest::newRow("four long cuts") << cuts;
    QTest::newRow("cut at 90 degrees") << corner(2, 2, 5, 90);
    QTest::newRow("cut at negative angle") << corner(3, 2, 5, -30);
    BoardShape mixed = corner(1, 1, 35);
    mixed.s[2] = 2;
    mixed.r[2] = 40;
    mixed.a[2] = 45;
    // A round at corner 1 and a cut at corner 2 both use the 40 cm edge between them (35 + 40 cm),
    // so they must be fitted against each other.
    QTest::newRow("round and cut sharing an edge") << mixed;
}

void BoardMakerTest::oversizedCornersStayInside()
{
    QFETCH(BoardShape, shape);
    const auto pts = ReducedOutlineCm(shape, 60, 40);
    const QString fault = outlineFault(pts, 60, 40);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const int i = MakeBoard(scene(), board(60, 40, 1.6, shape));
    // Besides the outline, the built faces must all point outward.
    QCOMPARE(inwardFaces(scene().SceneObjs[size_t(i)]), 0);
}

void BoardMakerTest::faceCountsAndOrientation_data()
{
    QTest::addColumn<BoardShape>("shape");
    QTest::addColumn<double>("thickness");
    BoardShape rounded, cut;
    for (int c = 0; c < 4; ++c) {
        rounded.s[size_t(c)] = 1;
        rounded.r[size_t(c)] = 5;
        cut.s[size_t(c)] = 2;
        cut.r[size_t(c)] = 5;
        cut.a[size_t(c)] = 40;
    }
    QTest::newRow("square slab") << BoardShape{} << 1.5;
    QTest::newRow("rounded slab") << rounded << 1.5;
    QTest::newRow("cut slab") << cut << 1.5;
    QTest::newRow("square sheet") << BoardShape{} << 0.4;
    QTest::newRow("rounded sheet") << rounded << 0.4;
    // A cut outline at zero thickness checks that the sheet path also takes a shaped outline.
    QTest::newRow("zero thickness sheet") << cut << 0.0;
}

void BoardMakerTest::faceCountsAndOrientation()
{
    QFETCH(BoardShape, shape);
    QFETCH(double, thickness);
    const int i = MakeBoard(scene(), board(60, 40, thickness, shape));
    const SceneObj &o = scene().SceneObjs[size_t(i)];
    const int m1 = int(ReducedOutlineCm(shape, 60, 40).size());
    QCOMPARE(o.FaceCount, int(o.Faces.size()));
    // A thickness below 0.5 cm builds a sheet: just a top and a bottom face, both at height 0.
    if (thickness >= 0.5) {
        // One side face per outline edge, then the top at index m1 and the bottom at m1 + 1.
        QCOMPARE(o.FaceCount, m1 + 2); // m + 3 with points p0..pm
        QCOMPARE(inwardFaces(o), 0);
        // the top face looks up (scene Y points down), the bottom down
        QVERIFY(FaceNormal(o.Faces[size_t(m1)]).y < 0);
        QVERIFY(FaceNormal(o.Faces[size_t(m1 + 1)]).y > 0);
    } else {
        QCOMPARE(o.FaceCount, 2);
        QVERIFY(FaceNormal(o.Faces[0]).y < 0);
        QVERIFY(FaceNormal(o.Faces[1]).y > 0);
    }
    for (const auto &f : o.Faces)
        QCOMPARE(f.W.size(), f.V.size());
    // the board rests on its base and is centred on its reference point
    const MeshBox b = FacesBox(o);
    QVERIFY(near(b.maxY, 0));
    // Depth in mm is thickness * 10 rounded: 1.5 cm gives a top at Y = -15. A sheet stays at Y =
    // 0.
    QVERIFY(near(b.minY, thickness >= 0.5 ? -std::round(thickness * 10) : 0));
    // 60 x 40 cm becomes ±300 mm in X and ±200 mm in Z about the reference point.
    QVERIFY(near(b.minX, -300) && near(b.maxX, 300));
    QVERIFY(near(b.minZ, -200) && near(b.maxZ, 200));
}

void BoardMakerTest::bendSegmentation_data()
{
    QTest::addColumn<double>("lengthCm");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("chord");
    QTest::newRow("60 cm, R 600") << 60.0 << 600.0 << 12 << 600;
    // The segment count is made even: 13 goes up to 14.
    QTest::newRow("60 cm, R 300: 13 raised to 14") << 60.0 << 300.0 << 14 << 600;
    QTest::newRow("flat") << 60.0 << 0.0 << 0 << 600;
    QTest::newRow("negative radius is flat") << 60.0 << -50.0 << 0 << 600;
    // The chord is made even by rounding half to even: 601/2 = 300.5 rounds to 300, giving 600,
    // while 603/2 = 301.5 rounds to 302, giving 604.
    QTest::newRow("601 mm made even, half to even") << 60.1 << 0.0 << 0 << 600;
    QTest::newRow("603 mm made even, half to even") << 60.3 << 0.0 << 0 << 604;
    // too slight to give a segment: still two, no division by zero
    QTest::newRow("1 cm, R 6000") << 1.0 << 6000.0 << 2 << 10;
}

void BoardMakerTest::bendSegmentation()
{
    QFETCH(double, lengthCm);
    QFETCH(double, radius);
    QFETCH(int, n);
    QFETCH(int, chord);
    const BendSegmentation b = ComputeBend(lengthCm, radius);
    QCOMPARE(b.n, n);
    QCOMPARE(b.chordLength, chord);
    if (n) {
        // The segment angle must split the total angle exactly into n parts.
        QVERIFY(near(b.segAngle * n, b.totalAngle, 1e-9));
        if (radius == 600.0) QVERIFY(near(b.segAngle, 4.7746, 1e-3));
    }
}

void BoardMakerTest::bentBoardFacesAndOutlines_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<BoardShape>("shape");
    QTest::newRow("R 600 slab") << 600.0 << 1.6 << BoardShape{};
    QTest::newRow("R 300 slab") << 300.0 << 1.6 << BoardShape{};
    QTest::newRow("R 2000 slab") << 2000.0 << 1.6 << BoardShape{};
    QTest::newRow("R 600 sheet") << 600.0 << 0.4 << BoardShape{};
    QTest::newRow("R 600 rounded slab") << 600.0 << 1.6 << corner(2, 1, 8);
}

void BoardMakerTest::bentBoardFacesAndOutlines()
{
    QFETCH(double, radius);
    QFETCH(double, thickness);
    QFETCH(BoardShape, shape);
    // Setting Radius on the shape is what makes MakeBoard bend the board.
    shape.Radius = float(radius);
    const int i = MakeBoard(scene(), board(60, 40, thickness, shape));
    const SceneObj &o = scene().SceneObjs[size_t(i)];
    // ComputeBend is called with the same 60 cm length as the board, so its n is the board's
    // segment count.
    const BendSegmentation bend = ComputeBend(60, radius);
    if (shape.s[2] == 0) {
        // the plain rectangle: side faces and top and bottom split into n slices, ends kept
        QCOMPARE(o.FaceCount, thickness >= 0.5 ? 4 * bend.n + 2 : 2 * bend.n);
    } else {
        // A rounded corner adds side faces, so only a lower bound is checked.
        QVERIFY(o.FaceCount > 4 * bend.n + 2);
    }
    // Height keeps the flat 600 mm length even though the bent faces span less in X.
    QCOMPARE(o.Height, 600);
    QCOMPARE(o.Depth, int(std::round(thickness * 10)));
    if (thickness >= 0.5) QCOMPARE(inwardFaces(o, radius), 0);
    // centred in height, narrower than flat in X, front outline follows the faces
    const MeshBox b = FacesBox(o);
    QVERIFY(std::abs(b.minY + b.maxY) <= 1.01);
    QVERIFY(b.maxX - b.minX < 600);
    // In front view v is the height (-Y): Outline[0] is the bottom, Outline[2] the top.
    QVERIFY(near(o.Views[1].Outline[0].v, -b.maxY) && near(o.Views[1].Outline[2].v, -b.minY));
    QVERIFY(near(o.Views[2].Outline[0].v, -b.maxY));
    // the front sketch is the section: two arcs of n segments and the two ends
    QCOMPARE(o.Views[1].lineCount(), 2 * bend.n + 2);
    for (int j = 0; j < o.Views[1].lineCount(); ++j) {
        // (a sheet's section still shows its nominal thickness)
        const double slack = 2 + (thickness < 0.5 ? thickness * 10 : 0);
        QVERIFY(o.Views[1].StY[size_t(j)] >= -b.maxY - slack && o.Views[1].StY[size_t(j)] <= -b.minY + slack);
        // Half the 600 mm length plus 2 mm slack.
        QVERIFY(std::abs(o.Views[1].StX[size_t(j)]) <= 302);
    }
}

void BoardMakerTest::tooTightBendIsAnError()
{
    BoardShape s;
    s.Radius = 1;
    // A 1 cm radius cannot bend a 600 cm board. After the throw, neither a record nor a shape may
    // be left behind.
    QVERIFY_THROWS_EXCEPTION(BoardError, MakeBoard(scene(), board(600, 40, 1.6, s)));
    QCOMPARE(scene().SceneCount(), 0);
    QVERIFY(scene().BoardShapes.empty());
}

void BoardMakerTest::boxToOutlinesPerView()
{
    SceneObj o;
    // The box is {minX, minY, minZ, maxX, maxY, maxZ}, as the plan outline x -10..40 and z -30..60
    // shows.
    BoxToOutlines(scene(), MeshBox{-10, -20, -30, 40, 50, 60}, o);
    auto is = [&](int v, std::array<float, 8> e) {
        const auto &out = o.Views[size_t(v)].Outline;
        for (int j = 0; j < 4; ++j)
            if (!near(out[size_t(j)].h, e[size_t(2 * j)]) || !near(out[size_t(j)].v, e[size_t(2 * j + 1)]))
                return false;
        return true;
    };
    // Each outline runs (min,min), (max,min), (max,max), (min,max). The plan uses x and z.
    QVERIFY(is(0, {-10, -30, 40, -30, 40, 60, -10, 60}));
    // heights: scene Y 50 is 50 below the base, -20 is 20 above it
    QVERIFY(is(1, {-10, -50, 40, -50, 40, 20, -10, 20}));
    QVERIFY(is(3, {-10, -50, 40, -50, 40, 20, -10, 20}));
    // The side views 2 and 4 use z across and height up.
    QVERIFY(is(2, {-30, -50, 60, -50, 60, 20, -30, 20}));
    QVERIFY(is(4, {-30, -50, 60, -50, 60, 20, -30, 20}));
    for (int j = 0; j < 4; ++j) {
        // The footprint is a copy of the plan outline.
        QCOMPARE(o.Footprint[size_t(j)][0], o.Views[0].Outline[size_t(j)].h);
        QCOMPARE(o.Footprint[size_t(j)][1], o.Views[0].Outline[size_t(j)].v);
    }
}

void BoardMakerTest::flatSketches()
{
    const int i = MakeBoard(scene(), board(60, 40, 1.6, corner(1, 2, 10, 45)));
    const SceneObj &o = scene().SceneObjs[size_t(i)];
    // plan: the outline polygon, with its Z upwards on the drawing
    QCOMPARE(o.Views[0].lineCount(), 5);
    // The drawing's y is -Z: corner 0 at z -200 mm is drawn at y 200. The first edge ends at x 200
    // (500 - 300 mm), where the cut begins.
    QCOMPARE(o.Views[0].StX[0], -300.f);
    QCOMPARE(o.Views[0].StY[0], 200.f);
    QCOMPARE(o.Views[0].EnX[0], 200.f);
    QCOMPARE(o.Views[0].EnY[0], 200.f);
    for (int v = 1; v <= 4; ++v)
        QCOMPARE(o.Views[size_t(v)].lineCount(), 4);
    // Front view height 16 mm is the 1.6 cm thickness.
    QCOMPARE(o.Views[1].Outline[2].v, 16.f);
    QCOMPARE(o.Views[1].Outline[0].v, 0.f);
}

void BoardMakerTest::standUpright()
{
    BoardShape c = corner(2, 2, 10, 45);
    const int i = MakeBoard(scene(), board(60, 40, 1.6, c));
    StandUpright(scene(), i);
    const SceneObj &o = scene().SceneObjs[size_t(i)];
    // RotX records that the board stands; rebuilding clears it (see below).
    QVERIFY(o.RotX);
    // sizes of the record stay those passed; the views swap width and thickness
    QCOMPARE(o.Height, 600);
    QCOMPARE(o.Width, 400);
    QCOMPARE(o.Depth, 16);
    const MeshBox b = FacesBox(o);
    QVERIFY(near(b.maxY, 0));           // lower edge at the record's Y
    QVERIFY(near(b.minY, -400));        // the width now stands upright
    QVERIFY(near(b.maxZ - b.minZ, 16)); // the thickness lies in depth
    QVERIFY(near(b.minX, -300) && near(b.maxX, 300));
    QVERIFY(near(o.Views[1].Outline[0].v, 0) && near(o.Views[1].Outline[2].v, 400));
    QVERIFY(near(o.Views[0].Outline[2].v - o.Views[0].Outline[0].v, 16));
    QVERIFY(near(o.Views[2].Outline[1].h - o.Views[2].Outline[0].h, 16));
    QCOMPARE(inwardFaces(o), 0);
    // the former top now faces the front (+Z)
    const int top = o.FaceCount - 2;
    QVERIFY(FaceNormal(o.Faces[size_t(top)]).z > 0);
    // the front sketch is the former plan outline lifted onto the base: the cut corner 2 (far end
    // of the length, front edge of the width) is now at the bottom right
    const scene::ObjView &front = o.Views[1];
    QCOMPARE(front.lineCount(), 5);
    bool cutLow = false, cutHigh = false;
    for (int j = 0; j < front.lineCount(); ++j) {
        // The cut corner 2 lies 10 cm from the corner along the length (x 500 - 300 = 200) and, at
        // 45°, 100 mm up from the base.
        cutLow |= near(front.StX[size_t(j)], 200) && near(front.StY[size_t(j)], 0);
        cutHigh |= near(front.StX[size_t(j)], 300) && near(front.StY[size_t(j)], 100);
    }
    QVERIFY(cutLow && cutHigh);
    float minV = 1e9f, maxV = -1e9f;
    for (int j = 0; j < front.lineCount(); ++j) {
        minV = std::min({minV, front.StY[size_t(j)], front.EnY[size_t(j)]});
        maxV = std::max({maxV, front.StY[size_t(j)], front.EnY[size_t(j)]});
    }
    QVERIFY(near(minV, 0) && near(maxV, 400));
    // the plan sketch stays within the plan outline
    for (int j = 0; j < o.Views[0].lineCount(); ++j) {
        // Plan drawing y is -Z, so it is negated back before comparing with the outline.
        const float z = -o.Views[0].StY[size_t(j)];
        QVERIFY(z >= o.Views[0].Outline[0].v - 0.01f && z <= o.Views[0].Outline[2].v + 0.01f);
    }
    // the side sketches lie where the board is seen: the left view along Z, the right one along
    // -Z (the board now stands off its reference point in depth, so the two differ)
    auto sideSpan = [&o](int view, float &lo, float &hi) {
        const scene::ObjView &w = o.Views[size_t(view)];
        lo = 1e9f, hi = -1e9f;
        for (int j = 0; j < w.lineCount(); ++j)
            lo = std::min({lo, w.StX[size_t(j)], w.EnX[size_t(j)]}),
            hi = std::max({hi, w.StX[size_t(j)], w.EnX[size_t(j)]});
    };
    // The standing board is off-centre in depth; that is what makes the left and right views
    // differ.
    QVERIFY(!near(b.minZ, -b.maxZ));
    float lo, hi;
    sideSpan(2, lo, hi);
    QVERIFY2(near(lo, b.minZ) && near(hi, b.maxZ), qPrintable(QStringLiteral("%1..%2").arg(lo).arg(hi)));
    sideSpan(4, lo, hi);
    QVERIFY2(near(lo, -b.maxZ) && near(hi, -b.minZ), qPrintable(QStringLiteral("%1..%2").arg(lo).arg(hi)));
    // standing twice changes nothing
    const auto before = o.Faces[0].V[0];
    StandUpright(scene(), i);
    // A second StandUpright must leave the vertices where the first one put them.
    QCOMPARE(o.Faces[0].V[0].y, before.y);
    // a rebuild lays it flat again, ready to stand once more
    MakeBoardArgs again = board(60, 40, 1.6, c);
    // Rebuilding in place lays the board flat again and clears RotX.
    again.record = i;
    MakeBoard(scene(), again);
    QVERIFY(!o.RotX);
    StandUpright(scene(), i);
    QVERIFY(o.RotX);
    QVERIFY(near(FacesBox(o).minY, -400));
}

void BoardMakerTest::turnAndCentreFlag_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("z");
    // With centre set, the reference point moves by half the length and half the width: (1000 +
    // 300, 1000 + 200).
    QTest::newRow("no turn, centre") << 0.0 << true << 1300 << 1200;
    // At 90° the centring offset turns too, to (-W/2, +L/2) = (-200, +300).
    QTest::newRow("90, centre: (-W/2, +L/2)") << 90.0 << true << 1000 - 200 << 1000 + 300;
    QTest::newRow("90, no centre") << 90.0 << false << 1000 << 1000;
    QTest::newRow("-5") << -5.0 << false << 1000 << 1000;
    QTest::newRow("85") << 85.0 << false << 1000 << 1000;
    QTest::newRow("95") << 95.0 << false << 1000 << 1000;
    QTest::newRow("375") << 375.0 << false << 1000 << 1000;
}

void BoardMakerTest::turnAndCentreFlag()
{
    QFETCH(double, turn);
    QFETCH(bool, centre);
    QFETCH(int, x);
    QFETCH(int, z);
    MakeBoardArgs a = board(60, 40, 1.6);
    a.turn = turn;
    a.centre = centre;
    a.x = 1000;
    a.z = 1000;
    const int i = MakeBoard(scene(), a);
    const SceneObj &o = scene().SceneObjs[size_t(i)];
    QCOMPARE(o.X, x);
    QCOMPARE(o.Z, z);
    int t = int(turn);
    // Normalises the turn into 0..359 with floor: -5 becomes -5 + 360 = 355, and 375 becomes 15.
    t -= int(std::floor(t / 360.0)) * 360;
    QCOMPARE(o.turnDegrees() % 360, t);
    QVERIFY(o.AngleRest >= 0 && o.AngleRest < 90);
    // the faces are turned: the board's length runs along cos/sin of the turn
    const MeshBox b = FacesBox(o);
    const double rad = turn * M_PI / 180;
    // Half-extents of a turned 600 x 400 mm rectangle: at 90° ex = 200 and ez = 300.
    const double ex = 300 * std::abs(std::cos(rad)) + 200 * std::abs(std::sin(rad));
    const double ez = 300 * std::abs(std::sin(rad)) + 200 * std::abs(std::cos(rad));
    QVERIFY(near(b.maxX, ex, 0.05) && near(b.maxZ, ez, 0.05));
    QVERIFY(near(o.Views[0].Outline[1].h, ex, 0.05) && near(o.Views[0].Outline[2].v, ez, 0.05));
    QVERIFY(near(o.Views[1].Outline[1].h, ex, 0.05) && near(o.Views[2].Outline[1].h, ez, 0.05));
    QCOMPARE(inwardFaces(o), 0);
    if (turn == 90.0) {
        // +X is carried to +Z: the far end of the length lies at +Z
        QVERIFY(o.Faces[0].V[0].z > 290);
    }
}

void BoardMakerTest::rebuildInPlace()
{
    const int i = MakeBoard(scene(), board(60, 40, 1.6, corner(0, 1, 5)));
    // A second record is added so the rebuild must hit record i and not simply the last one.
    MakeBoard(scene(), board(30, 30, 1.6)); // another record after it
    const int sub = scene().SceneObjs[size_t(i)].SubIndex;
    // The turn puts the record in Quarter 1, which the rebuild is expected to reset to 0.
    TurnRecord(scene(), i, 90);
    QCOMPARE(scene().SceneObjs[size_t(i)].Quarter, 1);
    MakeBoardArgs a = board(80, 50, 1.8, corner(1, 2, 5, 30));
    a.record = i;
    a.x = 10;
    a.z = 20;
    QCOMPARE(MakeBoard(scene(), a), i);
    const SceneObj &o = scene().SceneObjs[size_t(i)];
    QCOMPARE(scene().SceneCount(), 2);
    QCOMPARE(int(scene().BoardShapes.size()), 2);
    QCOMPARE(o.SubIndex, sub);
    // The rebuild replaces the shape stored at the same SubIndex: the new cut at corner 1 is there
    // and the old round at corner 0 is gone.
    QCOMPARE(int(scene().BoardShapes[size_t(sub)].s[1]), 2);
    QCOMPARE(int(scene().BoardShapes[size_t(sub)].s[0]), 0);
    // The stored shape keeps pointing back to its record.
    QCOMPARE(scene().BoardShapes[size_t(sub)].Obj, i);
    QCOMPARE(o.Height, 800);
    QCOMPARE(o.Width, 500);
    QCOMPARE(o.Quarter, 0);
    QCOMPARE(o.X, 10);
    QCOMPARE(o.Z, 20);
    QVERIFY(near(FacesBox(o).maxX, 400));

    QVERIFY_THROWS_EXCEPTION(BoardError, [&] {
        MakeBoardArgs bad = board(60, 40, 1.6);
        // Record 7 does not exist, so the rebuild must throw.
        bad.record = 7;
        MakeBoard(scene(), bad);
    }());
    // Once record 1 is deleted, index 1 is no longer a record to rebuild.
    scene().DeleteObj(1);
    QVERIFY_THROWS_EXCEPTION(BoardError, [&] {
        MakeBoardArgs bad = board(60, 40, 1.6);
        bad.record = 1;
        MakeBoard(scene(), bad);
    }());
}

void BoardMakerTest::recordFields()
{
    // 60.04 cm is 600.4 mm, stored as 600.
    MakeBoardArgs a = board(60.04, 40, 1.6);
    a.placeHeight = 85;
    a.heightPos = 85;
    a.kind = 3;
    a.owner = 0;
    a.color = -1;
    const int i = MakeBoard(scene(), a);
    const SceneObj &o = scene().SceneObjs[size_t(i)];
    // An 85 cm height is 850 mm above the floor, and Y points down, so Y is -850.
    QCOMPARE(o.Y, -850);
    QCOMPARE(o.PlaceHeight, 850.f);
    QCOMPARE(o.Height, 600);
    QCOMPARE(int(o.Kind), 3);
    // An owner of 0 makes the board a part whose Parent is record 0.
    QVERIFY(o.IsPart);
    QCOMPARE(o.Parent, 0);
    QCOMPARE(o.DrawColor, 0x808000);
    QVERIFY(o.Faces[0].Transparency > 0.4f); // translucent glass

    // Kind 0 is stored as 1; without an owner the board is not a part.
    const int j = MakeBoard(scene(), board(60, 40, 1.6)); // kind 0 counts as 1, no owner
    QCOMPARE(int(scene().SceneObjs[size_t(j)].Kind), 1);
    QVERIFY(!scene().SceneObjs[size_t(j)].IsPart);
    QCOMPARE(scene().SceneObjs[size_t(j)].DrawColor, 0xFF0000);
    QCOMPARE(scene().SceneObjs[size_t(j)].Faces[0].Transparency, 0.f);

    MakeBoardArgs desk = board(60, 40, 3.8);
    // Kind 7 stores no shape: SubIndex stays -1 and BoardShapes keeps only the two earlier
    // entries.
    desk.kind = 7; // worktops keep their shape elsewhere
    const int k = MakeBoard(scene(), desk);
    QCOMPARE(scene().SceneObjs[size_t(k)].SubIndex, -1);
    QCOMPARE(int(scene().BoardShapes.size()), 2);
}

void BoardMakerTest::badSizes_data()
{
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("t");
    QTest::newRow("zero length") << 0.0 << 40.0 << 1.6;
    QTest::newRow("negative width") << 60.0 << -40.0 << 1.6;
    QTest::newRow("negative thickness") << 60.0 << 40.0 << -1.6;
    QTest::newRow("not a number") << std::nan("") << 40.0 << 1.6;
    QTest::newRow("infinite") << 60.0 << HUGE_VAL << 1.6;
    QTest::newRow("larger than a record holds") << 5000.0 << 40.0 << 1.6;
}

void BoardMakerTest::badSizes()
{
    QFETCH(double, l);
    QFETCH(double, w);
    QFETCH(double, t);
    try {
        MakeBoard(scene(), board(l, w, t));
        QFAIL("no error");
    } catch (const BoardError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(scene().SceneCount(), 0);
    QVERIFY(scene().BoardShapes.empty());
}

void BoardMakerTest::batchAndNotifications()
{
    Listener l;
    scene().addListener(&l);
    MakeBoardArgs a = board(60, 40, 1.6);
    const int i = MakeBoard(scene(), a);
    // With the default arguments a build is a batch build: no notification and no selection.
    QCOMPARE(l.appended + l.mesh, 0);
    QVERIFY(!scene().SceneObjs[size_t(i)].Selected);
    // A turned board of a batch turns about its reference point and leaves the selection alone.
    scene().SceneObjs[size_t(i)].Selected = true;
    a.turn = 30;
    const int t = MakeBoard(scene(), a);
    QCOMPARE(scene().SceneObjs[size_t(t)].AngleRest, 30);
    // A turn without centring leaves the reference point where an unturned board puts it.
    QCOMPARE(scene().SceneObjs[size_t(t)].X, scene().SceneObjs[size_t(i)].X);
    QVERIFY(!scene().SceneObjs[size_t(t)].Selected);
    QVERIFY(scene().SceneObjs[size_t(i)].Selected);
    QCOMPARE(l.appended, 0);
    a.batch = false;
    // A non-batch build announces its append and selects only itself, clearing the earlier
    // selection.
    const int j = MakeBoard(scene(), a);
    QCOMPARE(l.appended, 1);
    QCOMPARE(scene().SceneObjs[size_t(j)].AngleRest, 30);
    QVERIFY(scene().SceneObjs[size_t(j)].Selected);
    QVERIFY(!scene().SceneObjs[size_t(i)].Selected); // a non-batch build selects only itself
    a.record = i;
    // A rebuild in place announces a mesh change, not an append.
    MakeBoard(scene(), a);
    QCOMPARE(l.mesh, 1);
    QVERIFY(!scene().SceneObjs[size_t(j)].Selected); // a non-batch build selects only itself
    // a sliver thinner than the merge distance keeps a sane outline
    const int k = MakeBoard(scene(), board(0.3, 60, 1.6));
    // A 3 mm length still gives four outline points plus top and bottom: six faces, all turned
    // outward.
    QCOMPARE(scene().SceneObjs[size_t(k)].FaceCount, 6);
    QCOMPARE(inwardFaces(scene().SceneObjs[size_t(k)]), 0);
    scene().removeListener(&l);
}

QTEST_GUILESS_MAIN(BoardMakerTest)
#include "boardmaker_test.moc"
