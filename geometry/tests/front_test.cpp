// Front maker: choice of processing, mapping of the cutter path, facing of the faces, colours,
// inserts, narrow and curved fronts, record fields.
#include "cmakefront.h"
#include "frontrec.h"
#include "geomtestutil.h"
#include "scene.h"
#include "toolstate.h"

#include <QtTest>
#include <map>
#include <optional>
#include <set>

using namespace geometry;
using geomtest::MsgCatcher;

namespace
{

// A framed design: the groove runs up the side, rounds the corner in three steps and runs
// along the top. Points 0..1 keep their shape across, 3..5 in height.
FrontDesign framedDesign(int nr, bool centre)
{
    // The test's designs differ only in their fixed ranges and HaveCenterFil. dLeft 40 and dTop 60
    // are the distances the mapped path is checked against, and HeightFil 8 is the offset of the
    // border path.
    FrontDesign d;
    d.Nr = nr;
    d.Name = "Рамка";
    d.dLeft = 40;
    d.dTop = 60;
    d.HeightFil = 8;
    d.DepthFil = 5;
    d.HaveCenterFil = centre;
    d.dCenterFil = 12;
    d.HeightCenterFil = 6;
    // The path is one quarter of the groove in coordinates centred on the front. It starts on the
    // horizontal centre line (y 0) and ends on the vertical one (x 0), with no x above 0 and no y
    // below 0, as ValidateFrontDesign demands.
    d.Path = {{-100, 0}, {-100, 80}, {-90, 100}, {-70, 110}, {-30, 110}, {0, 110}};
    d.FixHorVxsStart = 0;
    d.FixHorVxsEnd = 1;
    d.FixVerVxsStart = 3;
    d.FixVerVxsEnd = 5;
    return d;
}

// Filled once in initTestCase and only read afterwards, through designs().
std::map<int, FrontDesign> g_designs;

// The designs the test's fronts are milled by.
std::optional<FrontDesign> designs(int nr)
{
    // Numbers not in the map, such as 0 and 99 in the tests, give nullopt, and cMakeFront then
    // builds a plain front of six faces.
    auto it = g_designs.find(nr);
    if (it == g_designs.end()) return std::nullopt;
    return it->second;
}

// Only design and sizes change between tests. recordFieldsAndRebuild checks that the fixed values
// come through: the two 10 cm heights appear as PlaceHeight 100 and Y -100, and X 500, Z 300 and
// depth 20 stay unchanged.
DoFrontArgs args(int design, double H, double W)
{
    DoFrontArgs a;
    a.Design = design;
    a.H = H;
    a.W = W;
    a.D = 20;
    a.Color = 0x203040;
    a.FilColor = 0x708090;
    a.PlaceHeightCm = 10;
    a.HeightPosCm = 10;
    a.X = 500;
    a.Z = 300;
    a.BackFace = true;
    return a;
}

int classOf(const scene::ObjFace &f)
{
    // Faces with an empty W get 99, which matches none of the named classes, so they fall to the
    // default branch and are expected to carry the filling colour.
    return f.W.empty() ? 99 : int(f.W.front());
}

} // namespace

class FrontTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

private slots:
    void initTestCase()
    {
        g_designs[1] = framedDesign(1, false);
        g_designs[2] = framedDesign(2, true);
        FrontDesign loose = framedDesign(3, false);
        loose.FixHorVxsStart = 0;
        // An end of -1 before a start of 0 leaves no point fixed across, so the whole path is
        // stretched in width.
        loose.FixHorVxsEnd = -1; // nothing fixed across
        g_designs[3] = loose;
    }
    // Rebuilds the scene before each test so no test sees another's records or fronts.
    void init() { geomtest::resetScene(scene()); }

    void processingChoice_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("w");
        QTest::addColumn<int>("expected");
        // suite: front 11, with insert 12, drawer 13
        QTest::newRow("door") << true << 716.0 << 396.0 << 11;
        // The rows bound the choice. A plain front with either side 250 or less gets the drawer
        // processing, and at 251 both ways it gets the front one. A side of 70 or less gets none
        // (0). A glazed front gets 12 even at 200 high, but none at 70 wide.
        QTest::newRow("drawer low") << true << 250.0 << 596.0 << 13;
        QTest::newRow("drawer narrow") << true << 716.0 << 250.0 << 13;
        QTest::newRow("just above drawer") << true << 251.0 << 251.0 << 11;
        QTest::newRow("strip 70 high") << true << 70.0 << 596.0 << 0;
        QTest::newRow("strip 71 high") << true << 71.0 << 596.0 << 13;
        QTest::newRow("glazed door") << false << 716.0 << 396.0 << 12;
        QTest::newRow("glazed 70 wide") << false << 716.0 << 70.0 << 0;
        QTest::newRow("glazed low") << false << 200.0 << 596.0 << 12;
    }
    void processingChoice()
    {
        QFETCH(bool, plain);
        QFETCH(double, h);
        QFETCH(double, w);
        QFETCH(int, expected);
        // The list follows the order front, insert, drawer, as noted above the rows.
        QCOMPARE(FrontProcessingFor(plain, h, w, {11, 12, 13}), expected);
    }

    void pathReachesTheEdgesAndMirrorsSymmetrically_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("w");
        QTest::newRow("framed door") << 1 << 716.0 << 396.0;
        QTest::newRow("centre panel") << 2 << 916.0 << 596.0;
        QTest::newRow("nothing fixed across") << 3 << 716.0 << 446.0;
        QTest::newRow("odd sizes") << 1 << 715.0 << 397.0;
    }
    void pathReachesTheEdgesAndMirrorsSymmetrically()
    {
        QFETCH(int, design);
        QFETCH(double, h);
        QFETCH(double, w);
        cMakeFront m(designs);
        const int i = m.DoFront(scene(), args(design, h, w));
        QVERIFY(i >= 0);
        const FrontDesign &d = g_designs[design];
        const auto &main = m.mainVxs();
        // The path is mapped point for point, with none added or dropped.
        QCOMPARE(main.size(), d.Path.size());
        // the fixed (or stretched) path lies dLeft from the side and dTop from the top
        double minX = 0, maxY = 0;
        // Starting both extremes at 0 is enough, because every x is at most 0 and every y at least
        // 0.
        for (const auto &p : main) {
            minX = std::min(minX, p.x);
            maxY = std::max(maxY, p.y);
        }
        // For the framed door, 396 wide and 716 high, the extremes must be -198 + 40 = -158 and
        // 358 - 60 = 298.
        QCOMPARE(minX, -m.halfW() + d.dLeft);
        QCOMPARE(maxY, m.halfH() - d.dTop);
        QCOMPARE(main.front().y, 0.0);
        QCOMPARE(main.back().x, 0.0);
        // The border path lies HeightFil (8) outside the main one: its first point is 8 nearer the
        // side, its last 8 nearer the top.
        QCOMPARE(m.borderVxs().front().x, main.front().x - d.HeightFil);
        QCOMPARE(m.borderVxs().back().y, main.back().y + d.HeightFil);

        // every vertex of the mesh has its mirror images in the other three quarters
        const scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        // The record stands from y -Height up to 0, so for a height of 716 the centre is at -358.
        const float cy = -o.Height / 2.0f; // centre height in record axes
        std::set<std::tuple<long, long, long>> pts;
        // Coordinates are rounded to hundredths so that mirrored floats compare equal inside the
        // set.
        auto key = [](float x, float y, float z) {
            return std::make_tuple(std::lround(x * 100), std::lround(y * 100), std::lround(z * 100));
        };
        for (const scene::ObjFace &f : o.Faces)
            for (const scene::Vec3f &v : f.V)
                pts.insert(key(v.x, v.y, v.z));
        for (const scene::ObjFace &f : o.Faces)
            for (const scene::Vec3f &v : f.V) {
                // Mirrors across the horizontal centre line: with cy at -358, a y of -100 maps to
                // -616.
                const float my = 2 * cy - v.y;
                QVERIFY2(pts.count(key(-v.x, v.y, v.z)), "mirror across the vertical axis missing");
                QVERIFY2(pts.count(key(v.x, my, v.z)), "mirror across the horizontal axis missing");
                QVERIFY2(pts.count(key(-v.x, my, v.z)), "point mirror missing");
            }
    }

    void facesFaceOutwards_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("insert");
        QTest::addColumn<double>("radius");
        QTest::newRow("plain, no design") << 0 << 0 << 0.0;
        QTest::newRow("framed") << 1 << 0 << 0.0;
        QTest::newRow("centre panel") << 2 << 0 << 0.0;
        QTest::newRow("glass") << 1 << 1 << 0.0;
        QTest::newRow("lattice") << 1 << 2 << 0.0;
        QTest::newRow("bars") << 1 << 3 << 0.0;
        QTest::newRow("louvres") << 1 << 4 << 0.0;
        QTest::newRow("curved framed") << 1 << 0 << 600.0;
    }
    void facesFaceOutwards()
    {
        QFETCH(int, design);
        QFETCH(int, insert);
        QFETCH(double, radius);
        cMakeFront m(designs);
        DoFrontArgs a = args(design, 716, 446);
        a.Plain = insert == 0;
        a.Insert = insert != 0;
        a.InsertKind = insert;
        a.Radius = radius;
        const int i = m.DoFront(scene(), a);
        QVERIFY(i >= 0);
        const scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        // FaceCount must agree with the faces actually stored.
        QCOMPARE(o.FaceCount, int(o.Faces.size()));
        const scene::Vec3f centre{0, -o.Height / 2.0f, 0};

        // no edge is walked the same way by two faces: the facing is consistent throughout
        std::set<std::array<long, 6>> directed;
        // In a closed mesh with consistent facing, each edge is walked once in each direction. A
        // directed edge seen twice means two neighbouring faces disagree, and insert() reports it
        // by returning false the second time.
        for (const scene::ObjFace &f : o.Faces) {
            QVERIFY(f.V.size() >= 3);
            for (size_t k = 0; k < f.V.size(); ++k) {
                const scene::Vec3f &p = f.V[k], &q = f.V[(k + 1) % f.V.size()];
                const std::array<long, 6> e{std::lround(p.x * 100), std::lround(p.y * 100),
                                            std::lround(p.z * 100), std::lround(q.x * 100),
                                            std::lround(q.y * 100), std::lround(q.z * 100)};
                QVERIFY2(directed.insert(e).second, "two faces walk an edge the same way");
            }
        }
        for (const scene::ObjFace &f : o.Faces) {
            const scene::Vec3f n = geomtest::newell(f.V);
            const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // A zero Newell normal would mean a degenerate face.
            QVERIFY(len > 0);
            const scene::Vec3f c = geomtest::centroid(f.V);
            // Side edges lie at ±Width/2 only on a flat front. On a curved front only top and
            // bottom faces are checked as shell, and the front-side check below is skipped.
            const bool onEdge = std::fabs(std::fabs(c.x) - o.Width / 2.0f) < 0.01f && radius == 0;
            // Top and bottom faces have centroids within 0.01 of the front's upper or lower edge.
            const bool onTopOrBottom = std::fabs(c.y - centre.y) > o.Height / 2.0f - 0.01f;
            const bool back = n.z < -0.99f * len && radius == 0;
            // Shell faces need a positive dot product between the normal and the direction from
            // the centre to the centroid. Other faces pass if n.z is not below -0.001·len, which
            // lets groove and insert walls that look exactly sideways through.
            if (onEdge || onTopOrBottom || back) {
                // the shell: normals point away from the front's centre
                const float dot = n.x * (c.x - centre.x) + n.y * (c.y - centre.y) + n.z * (c.z - centre.z);
                QVERIFY2(dot > 0, "a face of the shell points into the front");
            } else if (radius == 0) {
                // everything on the face side looks towards the viewer (scene +Z) or sideways
                QVERIFY2(n.z > -1e-3f * len, "a face on the front side looks away from the viewer");
            }
        }
    }

    void glazedFrontColours()
    {
        cMakeFront m(designs);
        DoFrontArgs a = args(1, 716, 396);
        a.Plain = false;
        a.Insert = true;
        a.InsertKind = InsertGlass;
        const int i = m.DoFront(scene(), a);
        QVERIFY(i >= 0);
        const scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        int glass = 0, front = 0;
        for (const scene::ObjFace &f : o.Faces) {
            switch (classOf(f)) {
            // Glass takes the fixed glass colour and about half transparency. Front-class faces
            // take the front colour with no transparency, and any other face takes the filling
            // colour.
            case ClassGlass:
                ++glass;
                QCOMPARE(f.Color, GlassRgb);
                QVERIFY(f.Transparency > 0.4f && f.Transparency < 0.6f);
                break;
            case ClassFront:
                ++front;
                QCOMPARE(f.Color, a.Color);
                QCOMPARE(f.Transparency, 0.0f);
                break;
            default:
                QCOMPARE(f.Color, a.FilColor);
            }
        }
        // Expects exactly one glass pane and more than four front faces, the frame around it.
        QCOMPARE(glass, 1);
        QVERIFY(front > 4);
        const scene::FrontRec &fr = scene().Fronts[size_t(o.SubIndex)];
        // The front entry keeps the insert kind as the number 1.
        QCOMPARE(int(fr.InsertKind), 1);
        QVERIFY(!fr.HaveFil);
        QVERIFY(!fr.HaveCenterFil); // an insert takes the place of the raised centre
    }

    void plainFrontWithoutDesignIsOneFillingPlane()
    {
        cMakeFront m(designs);
        const int i = m.DoFront(scene(), args(0, 500, 400));
        const scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        QCOMPARE(o.FaceCount, 6); // front plane, four edges, back
        // Without a design, the first face is the filling plane and takes the filling colour
        // 0x708090, not the front's 0x203040.
        QCOMPARE(classOf(o.Faces[0]), int(ClassPlane));
        QCOMPARE(o.Faces[0].Color, 0x708090);
    }

    void insertPatterns_data()
    {
        QTest::addColumn<int>("insert");
        // The louvre row expects floor(606/37) + 1 = 16 + 1 = 17 filling faces. The bar row
        // expects 13 · 3 + 2 = 41, three faces for each whole bar.
        QTest::addColumn<int>("faces");
        // 716 x 396 with dLeft 40, dTop 60: p = 163, q = 303
        QTest::newRow("louvres every 37 mm") << 4 << int(std::floor(606 / 37.0)) + 1;
        // 13 whole bars, the 14th is cut at the top of the opening after its flat face
        QTest::newRow("bars every 44 mm") << 3 << 13 * 3 + 2;
    }
    void insertPatterns()
    {
        QFETCH(int, insert);
        QFETCH(int, faces);
        cMakeFront m(designs);
        DoFrontArgs a = args(1, 716, 396);
        a.Plain = false;
        a.Insert = true;
        a.InsertKind = insert;
        const int i = m.DoFront(scene(), a);
        const scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        int strips = 0;
        float top = -1e9f, bottom = 1e9f;
        // Counts filling faces and their y span. top ends as the smallest y and bottom as the
        // largest, each replacing its ±1e9 mark with the first vertex met.
        for (const scene::ObjFace &f : o.Faces)
            if (classOf(f) == ClassFilling) {
                ++strips;
                for (const scene::Vec3f &v : f.V) {
                    top = std::min(top == -1e9f ? v.y : top, v.y);
                    bottom = std::max(bottom == 1e9f ? v.y : bottom, v.y);
                }
            }
        QCOMPARE(strips, faces);
        // nothing of the insert pokes out of the front
        QVERIFY(top >= -o.Height);
        QVERIFY(bottom <= 0);
    }

    void narrowFrontTurnsThePath()
    {
        cMakeFront m(designs);
        const int i = m.DoFront(scene(), args(1, 716, 200));
        QVERIFY(i >= 0);
        // At 200 wide the front counts as narrow, and the design's dLeft and dTop are exchanged.
        QVERIFY(m.narrow());
        // the distances swap: 60 mm from the sides, 40 mm from the top
        QCOMPARE(m.design().dLeft, 60.0);
        QCOMPARE(m.design().dTop, 40.0);
        // halfW is 100 here, so the path begins at -100 + 60 = -40, and its top lies at 358 - 40 =
        // 318.
        QCOMPARE(m.mainVxs().front().x, -100.0 + 60);
        double maxY = 0;
        for (const auto &p : m.mainVxs())
            maxY = std::max(maxY, p.y);
        QCOMPARE(maxY, 358.0 - 40);
        // the turned path still runs from the side's centre line to the top's
        QCOMPARE(m.mainVxs().front().y, 0.0);
        QCOMPARE(m.mainVxs().back().x, 0.0);
    }

    void unknownDesignBuildsPlainFront()
    {
        MsgCatcher msgs;
        cMakeFront m(designs);
        const int i = m.DoFront(scene(), args(99, 716, 396));
        QVERIFY(i >= 0);
        // An unknown design gives exactly one message, titled MakeFront.Fill, and still yields a
        // plain front of 6 faces.
        QCOMPARE(msgs.msgs.size(), 1);
        QCOMPARE(msgs.msgs[0].text, QString("Не найдена обработка фасада #99"));
        QCOMPARE(msgs.msgs[0].title, QString("MakeFront.Fill"));
        QCOMPARE(scene().SceneObjs[size_t(i)].FaceCount, 6);
    }

    void badSizesAreReported()
    {
        MsgCatcher msgs;
        cMakeFront m(designs);
        // A zero height is refused with -1 and one message, and nothing is added to the scene.
        QCOMPARE(m.DoFront(scene(), args(1, 0, 396)), -1);
        QCOMPARE(msgs.msgs.size(), 1);
        QCOMPARE(msgs.msgs[0].title, QString("Ошибка DoFront"));
        QCOMPARE(scene().SceneCount(), 0);
    }

    void recordFieldsAndRebuild()
    {
        cMakeFront m(designs);
        DoFrontArgs a = args(1, 715, 397);
        a.Owner = -1;
        const int i = m.DoFront(scene(), a);
        scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        QCOMPARE(o.Kind, std::uint8_t(scene::KindFront));
        QCOMPARE(o.Height, 716); // round(357.5) = 358, even
        QCOMPARE(o.Width, 397);
        QCOMPARE(o.Depth, 20);
        QCOMPARE(o.Depth0, 10);
        QCOMPARE(o.Y, -100);
        QCOMPARE(o.PlaceHeight, 100.0f);
        QCOMPARE(o.X, 500);
        QCOMPARE(o.Z, 300);
        QCOMPARE(o.DrawColor, 0xC000C0);
        // the front stands on its lower edge: scene Y from -Height up to 0
        QCOMPARE(o.Views[1].Outline[0].v, 0.0f);
        QCOMPARE(o.Views[1].Outline[2].v, 716.0f);
        QCOMPARE(int(scene().Fronts.size()), 1);

        // Quarter is set by hand so the rebuild can be seen to reset it.
        o.Quarter = 1;
        // Passing Record rebuilds in place. DoFront returns the same index, reuses the front
        // entry, takes the new height and sets Quarter back to 0.
        a.Record = i;
        a.H = 500;
        QCOMPARE(m.DoFront(scene(), a), i);
        QCOMPARE(int(scene().Fronts.size()), 1); // the entry is reused
        QCOMPARE(scene().SceneObjs[size_t(i)].Height, 500);
        QCOMPARE(scene().SceneObjs[size_t(i)].Quarter, 0);
    }

    void curvedFront()
    {
        cMakeFront m(designs);
        DoFrontArgs a = args(1, 716, 600);
        a.Radius = 600;
        const int i = m.DoFront(scene(), a);
        QVERIFY(i >= 0);
        // A radius of 600 on a front 600 wide is bent in 12 segments.
        QCOMPARE(m.bendSegments(), 12);
        const scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        QCOMPARE(o.Width, 600); // the record keeps the width passed
        QCOMPARE(scene().Fronts[size_t(o.SubIndex)].Radius, 600.0f);
        // the middle bulges towards the viewer, the ends go back
        float minZ = 1e9f, maxZ = -1e9f;
        for (const scene::ObjFace &f : o.Faces)
            for (const scene::Vec3f &v : f.V) {
                minZ = std::min(minZ, v.z);
                maxZ = std::max(maxZ, v.z);
            }
        // The bend spreads the faces over more than 60 in z, and Depth0 records the rounded
        // largest z.
        QVERIFY(maxZ - minZ > 60);
        QCOMPARE(o.Depth0, int(std::nearbyint(maxZ)));
    }

    void previewDrawsSomething()
    {
        QImage pic(120, 200, QImage::Format_RGB32);
        cMakeFront m(designs);
        // Draw must succeed and leave more than 200 pixels with a grey value below 128.
        QVERIFY(m.Draw(pic, 2, false, 716, 396));
        int dark = 0;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                dark += qGray(pic.pixel(x, y)) < 128;
        QVERIFY(dark > 200);
    }

    void designValidation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("points");
        QTest::addColumn<QString>("message");
        // Pairs become QPointF inside a QVariantList, since the test table needs a type QTest can
        // store.
        auto pts = [](std::initializer_list<std::pair<double, double>> l) {
            QVariantList r;
            for (auto &p : l)
                r << QPointF(p.first, p.second);
            return r;
        };
        // An empty message means the design passes; each other row breaks exactly one rule.
        QTest::newRow("ok") << "A" << pts({{-10, 0}, {-10, 10}, {0, 10}}) << "";
        // A name made of a single space counts as no name.
        QTest::newRow("no name") << " " << pts({{-10, 0}, {-10, 10}, {0, 10}})
                                 << "Необходимо ввести наименование";
        QTest::newRow("two points") << "A" << pts({{-10, 0}, {0, 10}})
                                    << "\"Путь фрезы\" должен содержать не менее 3-х точек";
        QTest::newRow("first off the line")
            << "A" << pts({{-10, 1}, {-10, 10}, {0, 10}})
            << "Значение y координаты первой точки \"пути фрезы\" должно быть равно нулю";
        QTest::newRow("last off the line")
            << "A" << pts({{-10, 0}, {-10, 10}, {-1, 10}})
            << "Значение x координаты последней точки \"пути фрезы\" должно быть равно нулю";
        // Point numbers in the messages count from 1, so the faulty second point is reported as №
        // 2.
        QTest::newRow("x above zero")
            << "A" << pts({{-10, 0}, {5, 10}, {0, 10}})
            << "Значение x координаты точки № 2\"пути фрезы\" больше нуля.\nИсправьте, все "
               "х-координаты должны быть меньше либо равны нулю";
        QTest::newRow("y below zero")
            << "A" << pts({{-10, 0}, {-10, -3}, {0, 10}})
            << "Значение y координаты точки № 2\"пути фрезы\" меньше нуля.\nИсправьте, все "
               "y-координаты должны быть больше либо равны нулю";
    }
    void designValidation()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, points);
        QFETCH(QString, message);
        FrontDesign d;
        d.Name = name;
        for (const QVariant &v : points)
            d.Path.push_back({v.toPointF().x(), v.toPointF().y()});
        // ValidateFrontDesign returns the message text, and an empty string when the design is
        // valid.
        QCOMPARE(ValidateFrontDesign(d), message);
    }
};

QTEST_GUILESS_MAIN(FrontTest)
#include "front_test.moc"
