// Long-length makers: parameter sets and their refusals, profiles, pieces and their meshes and
// sketches, turns, corner trims, holders, joints, legs, fence balusters, cut lengths, articles,
// plugs and the rebuilding of stored rows.

#include "codes.h"
#include "database.h"
#include "llitem.h"
#include "longlength.h"
#include "scene.h"
#include "support/demobase.h"
#include "support/llcatalogue.h"
#include "utilities.h"

#include "boardmaker.h"

#include <QtTest>
#include <cmath>

using namespace geometry;
using namespace geomtest::llcat;
using scene::SceneObj;

namespace
{

int count(const scene::Scene &s, int kind, int parent = -2)
{
    int n = 0;
    for (const SceneObj &o : s.SceneObjs)
        if (!o.Deleted && o.Kind == kind && (parent == -2 || o.Parent == parent)) ++n;
    return n;
}

// Distance of a companion from its piece's start along the piece.
double along(const scene::Scene &s, int piece, int companion)
{
    const SceneObj &p = s.SceneObjs[size_t(piece)], &c = s.SceneObjs[size_t(companion)];
    const double t = (p.Quarter * 90 + p.AngleRest) * 3.14159265358979 / 180;
    const double sx = p.X - p.Depth / 2.0 * std::cos(t), sz = p.Z - p.Depth / 2.0 * std::sin(t);
    return (c.X - sx) * std::cos(t) + (c.Z - sz) * std::sin(t);
}

std::vector<int> companionsOf(const scene::Scene &s, int piece, int kind)
{
    std::vector<int> r;
    for (int i = 0; i < s.SceneCount(); ++i)
        if (!s.SceneObjs[size_t(i)].Deleted && s.SceneObjs[size_t(i)].Kind == kind &&
            s.SceneObjs[size_t(i)].Parent == piece)
            r.push_back(i);
    return r;
}

QString meshFault(const SceneObj &o)
{
    for (const scene::ObjFace &f : o.Faces)
        for (const scene::Vec3f &v : f.V)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                return QStringLiteral("NaN");
    for (const scene::ObjView &v : o.Views)
        for (int k = 0; k < v.lineCount(); ++k)
            if (!std::isfinite(v.StX[size_t(k)]) || !std::isfinite(v.EnY[size_t(k)]))
                return QStringLiteral("NaN line");
    return {};
}

} // namespace

class LongLengthTest : public QObject
{
    Q_OBJECT

    geomtest::DemoBase m_base;
    std::unique_ptr<scene::Scene> m_scene;
    std::unique_ptr<LongLengthMaker> m_maker;
    QStringList m_messages;

    scene::Scene &s() { return *m_scene; }
    LongLengthMaker &maker() { return *m_maker; }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_base.open(&error), qPrintable(error));
        geomtest::addLlCatalogue(m_base.database());
        app::setMessageHandler([this](const QString &text, short, short, const QString &title) -> short {
            m_messages << title + QStringLiteral(" | ") + text;
            return 1;
        });
    }
    void init()
    {
        m_scene = std::make_unique<scene::Scene>(*m_base.workspace);
        m_maker = std::make_unique<LongLengthMaker>(*m_scene);
        m_messages.clear();
    }

    void profiles()
    {
        LongLengthMaker &m = maker();
        m.LlParams.TopOffset = 5;
        float q = 20;
        m.MakeProfile(35, 60, q, false);
        QCOMPARE(m.LlProfile, (std::vector<LlPoint>{{-10, 0}, {-10, 60}, {10, 55}, {10, 0}}));
        m.MakeProfile(35, 60, q, true);
        QCOMPARE(m.LlProfile, (std::vector<LlPoint>{{-10, 0}, {-10, 65}, {15, 60}, {15, 0}}));
        m.MakeProfile(45, 16, q, false);
        QCOMPARE(q, 16.f);
        QCOMPARE(m.LlProfile.size(), size_t(9));
        for (const LlPoint &p : m.LlProfile)
            QVERIFY(std::abs(std::hypot(p.x, p.y) - 8) < 1e-9);
    }

    void setLlParamRefuses_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing object") << 999999 << "Объект № 999999 не найден: SetLlParam 0";
        QTest::newRow("no model") << NoModel << "У объекта № 9098 нет макета: SetLlParam 0";
        QTest::newRow("zero profile") << ZeroProfile << "У макета № 9099 нулевой профиль: SetLlParam 9099";
    }
    void setLlParamRefuses()
    {
        QFETCH(int, object);
        QFETCH(QString, message);
        QVERIFY(!maker().SetLlParam(object, 20));
        QCOMPARE(m_messages, QStringList{QStringLiteral("Ошибка | ") + message});
    }

    void setLlParamByType()
    {
        LongLengthMaker &m = maker();
        QVERIFY(m.SetLlParam(DeskPlinth, 35));
        QCOMPARE(m.LlParams.StockLen, 3000.f);
        QCOMPARE(m.LlParams.ProfileH, 60.f);
        QCOMPARE(m.LlParams.ProfileW, 20.f);
        QCOMPARE(m.LlParams.llCornerShoulderLen, 24.f); // 1.2 x width when the model has none
        QCOMPARE(m.LlParams.TopOffset, 5.f);
        QCOMPARE(m.LlParams.MinSegLen, 28.f);
        QCOMPARE(m.companion(LlHolderArt).Art, QStringLiteral("H"));
        QCOMPARE(m.companion(LlHolderArt).Price, 180.f);
        QCOMPARE(m.companion(LlPlugArt).Nr, Plug);

        QVERIFY(m.SetLlParam(Base, 50));
        QCOMPARE(m.LlParams.PlaceHeight, 120.f); // the bar stands on its legs
        QCOMPARE(m.LlParams.llCornerShoulderLen, 15.f);

        QVERIFY(m.SetLlParam(Edging, 55));
        QCOMPARE(m.LlParams.Side, -1.f);
        QCOMPARE(m.LlParams.llCornerShoulderLen, 1.f); // always half the thickness
        QCOMPARE(m.companion(LlCorner270Art).Nr, Corner270);

        // A fence is cut from its maximum length, not from its section height.
        QVERIFY(m.SetLlParam(Fence, 80));
        QCOMPARE(m.LlParams.StockLen, 2400.f);
        QCOMPARE(m.LlParams.ProfileH, 40.f);

        QVERIFY(m.SetLlParam(Plinth, 20));
        QCOMPARE(m.LlParams.llAddLen2Corner, 10);
        QCOMPARE(m.companion(LlPlugArt).Nr, 0); // plinths have no companions
        QVERIFY(m_messages.isEmpty());
    }

    // A piece: record fields, turn, outward faces, filled sketches, and no record for a segment
    // of no length.
    void pieceRecord()
    {
        LongLengthMaker &m = maker();
        QVERIFY(m.SetLlParam(Plinth, 20));
        s().LlGroupCount = 1;
        float angle = -999;
        int index = -1;
        QVERIFY(m.MakeLlSegment(0, 0, 0, 1200, 0, 20, m.LlParams.ProfileH, m.LlParams.ProfileW, -1, true,
                                angle, index));
        const SceneObj &o = s().SceneObjs[size_t(index)];
        QCOMPARE(angle, 90.f);
        QCOMPARE(o.Depth, 1200);
        QCOMPARE(o.Height, 100);
        QCOMPARE(o.Width, 16);
        QCOMPARE(o.Depth0, 3000);
        QCOMPARE(o.Quarter * 90 + o.AngleRest, 90);
        QCOMPARE(o.Source, std::uint8_t(20));
        QCOMPARE(o.Kind, std::uint8_t(20));
        QCOMPARE(o.LlGroup, 1);
        QCOMPARE(o.PieceLen, std::vector<int>{1200});
        QCOMPARE(o.Unit, std::uint8_t(2));
        QCOMPARE(o.Art, QStringLiteral("PL"));
        QCOMPARE(o.Price, 110.f);
        // Moved sideways by half the thickness onto its centre line; the midpoint of the segment.
        QCOMPARE(o.X, -8);
        QCOMPARE(o.Z, 600);
        QCOMPARE(o.FaceCount, 6);
        QVERIFY(meshFault(o).isEmpty());
        for (const scene::ObjFace &f : o.Faces) {
            // Every face points away from the piece's axis.
            double cx = 0, cy = 0, cz = 0;
            for (const scene::Vec3f &v : f.V)
                cx += v.x, cy += v.y, cz += v.z;
            cx /= f.V.size(), cy /= f.V.size(), cz /= f.V.size();
            const scene::Vec3f n = FaceNormal(f);
            QVERIFY(n.x * cx + n.y * (cy + 50) + n.z * cz > 0);
        }
        QCOMPARE(o.Views[0].lineCount(), 4);
        QCOMPARE(o.Views[1].lineCount(), 4);
        QCOMPARE(o.Views[2].lineCount(), 4);
        // The plan outline covers the turned piece: 16 across X, 1200 along Z.
        QCOMPARE(o.Views[0].Outline[1].h - o.Views[0].Outline[0].h, 16.f);
        QCOMPARE(o.Views[0].Outline[2].v - o.Views[0].Outline[1].v, 1200.f);

        const int before = s().SceneCount();
        float a2 = angle;
        int i2 = -1;
        QVERIFY(!m.MakeLlSegment(5, 5, 5.2f, 5.3f, 0, 20, 100, 16, -1, true, a2, i2));
        QVERIFY(!m.MakeLlSegment(0, 0, 100, 0, 0, 20, 0, 16, -1, true, a2, i2));
        QVERIFY(!m.MakeLlSegment(0, 0, NAN, 0, 0, 20, 100, 16, -1, true, a2, i2));
        QCOMPARE(s().SceneCount(), before);
    }

    // A plinth that ends at a cabinet's front corner is lengthened by 16 at its end: the start stays,
    // the piece keeps its turn, group, article and the length its inner corner added.
    void resizePieceEnd_data()
    {
        QTest::addColumn<QPointF>("to");
        QTest::newRow("along X") << QPointF(1000, 0);
        QTest::newRow("along Z") << QPointF(0, 1000);
        QTest::newRow("backwards") << QPointF(-1000, 0);
        QTest::newRow("up") << QPointF(0, -1000);
    }
    void resizePieceEnd()
    {
        QFETCH(QPointF, to);
        const std::vector<int> p = geomtest::drawChain(maker(), Plinth, 20, {{0, 0}, to});
        const SceneObj before = s().SceneObjs[size_t(p[0])];
        s().SceneObjs[size_t(p[0])].PieceLen = {before.Depth + 10};
        maker().ResizePieceEnd(p[0], 16, false);
        const SceneObj &after = s().SceneObjs[size_t(p[0])];
        QCOMPARE(after.Depth, 1016);
        QCOMPARE(after.turnDegrees() % 360, before.turnDegrees() % 360);
        QCOMPARE(after.PieceLen, std::vector<int>{1026});
        QCOMPARE(after.LlGroup, before.LlGroup);
        QCOMPARE(after.Art, before.Art);
        // Moved by half the lengthening along its direction.
        QCOMPARE(std::hypot(after.X - before.X, after.Z - before.Z), 8.0);
        QVERIFY(std::abs((after.X - before.X) * to.x() + (after.Z - before.Z) * to.y() - 8000) < 1);
    }

    void classifyCorner_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("angle");
        QTest::addColumn<float>("expected");
        QTest::newRow("right") << 20 << 90.f << 90.f;
        QTest::newRow("left") << 20 << 265.f << 270.f;
        QTest::newRow("straight on, a bit right") << 20 << 179.f << 135.f;
        QTest::newRow("straight on, a bit left") << 20 << 181.f << 225.f;
        QTest::newRow("sharp") << 20 << 20.f << 90.f;
        QTest::newRow("negative") << 20 << -90.f << 270.f;
        QTest::newRow("worktop plinth 135") << 35 << 135.f << 90.f;
        QTest::newRow("base 225") << 50 << 225.f << 270.f;
    }
    void classifyCorner()
    {
        QFETCH(int, type);
        QFETCH(float, angle);
        QFETCH(float, expected);
        maker().ToolKind = type;
        QCOMPARE(maker().ClassifyCorner(angle, false), expected);
    }

    // The inner turn of a plinth adds the model's length to both pieces; the first piece of a
    // chain has no turn and gets nothing.
    void plinthInnerCorner()
    {
        const std::vector<int> p =
            geomtest::drawChain(maker(), Plinth, 20, {{0, 0}, {1000, 0}, {1000, -800}});
        QCOMPARE(p.size(), size_t(2));
        QCOMPARE(s().SceneObjs[size_t(p[0])].PieceLen, std::vector<int>{1010});
        QCOMPARE(s().SceneObjs[size_t(p[1])].PieceLen, std::vector<int>{810});
        s().ClearScene();
        const std::vector<int> q = geomtest::drawChain(maker(), Plinth, 20, {{0, 0}, {1000, 0}, {1000, 800}});
        QCOMPARE(s().SceneObjs[size_t(q[0])].PieceLen, std::vector<int>{1000});
        QCOMPARE(s().SceneObjs[size_t(q[1])].PieceLen, std::vector<int>{800});
        QCOMPARE(count(s(), scene::KindSocleCorner), 0); // plinths get no corner elements
    }

    // Corner trims: a railing by C + Q/2 at right angles and C + 0.2129 Q at 135, a socle by C,
    // worktop plinths and edgings not at all.
    void cornerTrims_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("type");
        QTest::addColumn<QPointF>("third");
        QTest::addColumn<int>("firstLen");
        QTest::addColumn<int>("cornerKind");
        QTest::newRow("railing 90") << Railing << 45 << QPointF(1000, 800) << 1000 - 68 << 46;
        QTest::newRow("railing 135") << Railing << 45 << QPointF(1800, 800) << 1000 - 63 << 46;
        QTest::newRow("socle 90") << Socle << 60 << QPointF(1000, 800) << 1000 - 40 << 61;
        QTest::newRow("worktop plinth") << DeskPlinth << 35 << QPointF(1000, 800) << 1000 << 81;
        QTest::newRow("edging") << Edging << 55 << QPointF(1000, 800) << 1000 << 56;
    }
    void cornerTrims()
    {
        QFETCH(int, object);
        QFETCH(int, type);
        QFETCH(QPointF, third);
        QFETCH(int, firstLen);
        QFETCH(int, cornerKind);
        const std::vector<int> p = geomtest::drawChain(maker(), object, type, {{0, 0}, {1000, 0}, third});
        QCOMPARE(p.size(), size_t(2));
        QCOMPARE(s().SceneObjs[size_t(p[0])].Depth, firstLen);
        QCOMPARE(count(s(), cornerKind), 1);
        for (const SceneObj &o : s().SceneObjs)
            QVERIFY2(meshFault(o).isEmpty(), qPrintable(o.Name));
        // The corner element lies between the two pieces.
        for (const SceneObj &o : s().SceneObjs)
            if (o.Kind == cornerKind) {
                QVERIFY(o.FaceCount > 0);
                QVERIFY(std::abs(o.X - 1000) < 80 && std::abs(o.Z) < 80);
                QCOMPARE(o.LlGroup, s().LlGroupCount);
                QCOMPARE(o.Source, std::uint8_t(scene::KindLlCorner));
            }
    }

    // A worktop plinth turning away from its profile (the turn where a plinth's pieces are
    // lengthened) takes the inner corner article, turning round its profile the outer one.
    void worktopPlinthCornerArticle_data()
    {
        QTest::addColumn<QPointF>("third");
        QTest::addColumn<int>("article");
        QTest::newRow("inner") << QPointF(1000, -800) << int(Corner90);
        QTest::newRow("outer") << QPointF(1000, 800) << int(Corner135);
    }
    void worktopPlinthCornerArticle()
    {
        QFETCH(QPointF, third);
        QFETCH(int, article);
        const std::vector<int> p = geomtest::drawChain(maker(), DeskPlinth, 35, {{0, 0}, {1000, 0}, third});
        QCOMPARE(p.size(), size_t(2));
        int corners = 0;
        for (const SceneObj &o : s().SceneObjs)
            if (o.Kind == 81) {
                ++corners;
                QCOMPARE(int(o.Object), article);
            }
        QCOMPARE(corners, 1);
    }

    void railingCornerPath()
    {
        LongLengthMaker &m = maker();
        QVERIFY(m.SetLlParam(Railing, 45));
        m.CornerPath(90);
        QCOMPARE(m.CornerPathPoints.size(), size_t(8)); // start, arc start, 5 steps, end
        m.CornerPath(135);
        QCOMPARE(m.CornerPathPoints.size(), size_t(5)); // 2 steps of 22.5
        QVERIFY(m.SetLlParam(Socle, 60));
        m.CornerPath(90);
        QCOMPARE(m.CornerPathPoints.size(), size_t(3)); // a sharp bend
    }

    void railingHolders()
    {
        const std::vector<int> p = geomtest::drawChain(maker(), Railing, 45, {{0, 0}, {1000, 0}});
        const std::vector<int> h = companionsOf(s(), p[0], scene::KindLlHolder);
        QCOMPARE(h.size(), size_t(4));
        const double expect[] = {50, 350, 650, 950};
        for (size_t k = 0; k < 4; ++k)
            QCOMPARE(along(s(), p[0], h[k]), expect[k]);
        // The ring is the tube plus twice the holder's thickness.
        QCOMPARE(s().SceneObjs[size_t(h[0])].Height, 16 + 2 * 3);
        QCOMPARE(s().SceneObjs[size_t(h[0])].Art, QStringLiteral("H"));
        QCOMPARE(s().SceneObjs[size_t(h[0])].Unit, std::uint8_t(1));
        // A short span gets one holder in its middle.
        s().ClearScene();
        const std::vector<int> q = geomtest::drawChain(maker(), Railing, 45, {{0, 0}, {220, 0}});
        const std::vector<int> h2 = companionsOf(s(), q[0], scene::KindLlHolder);
        QCOMPARE(h2.size(), size_t(1));
        QCOMPARE(along(s(), q[0], h2[0]), 110.0);
        QCOMPARE(s().LlItems.size(), size_t(1));
        QCOMPARE(s().LlItems[0].PlugCount, 2.f);
    }

    // A railing longer than its maximum segment length gets joints, and its cut lengths follow them;
    // a chain with a corner gets a corner element and a joint at each side of it.
    void railingJointsAndCuts()
    {
        const std::vector<int> p = geomtest::drawChain(maker(), Railing, 45, {{0, 0}, {4000, 0}});
        const std::vector<int> j = companionsOf(s(), p[0], scene::KindLlJoint);
        QCOMPARE(j.size(), size_t(2));
        const SceneObj &piece = s().SceneObjs[size_t(p[0])];
        QCOMPARE(piece.PieceLen, (std::vector<int>{1250, 1500, 1250}));
        QCOMPARE(piece.PieceCount, 3);
        QCOMPARE(count(s(), scene::KindLlHolder), 14);
        QCOMPARE(s().SceneObjs[size_t(j[0])].Faces.size(), size_t(0));
        QVERIFY(s().SceneObjs[size_t(j[0])].Views[0].lineCount() > 0);

        s().ClearScene();
        const std::vector<int> c =
            geomtest::drawChain(maker(), Railing, 45, {{0, 0}, {1200, 0}, {1200, 900}});
        QCOMPARE(c.size(), size_t(2));
        QCOMPARE(count(s(), scene::KindLlCorner), 1);
        QCOMPARE(count(s(), scene::KindLlJoint), 2);
        QCOMPARE(companionsOf(s(), c[0], scene::KindLlHolder).size(), size_t(5)); // 1132 long
        QCOMPARE(companionsOf(s(), c[1], scene::KindLlHolder).size(), size_t(4)); // 832 long
        // The joint 1 mm from the corner adds no cut of 1 mm, nor does the one 1 mm from the start.
        QCOMPARE(s().SceneObjs[size_t(c[0])].PieceLen, std::vector<int>{1131});
        QCOMPARE(s().SceneObjs[size_t(c[1])].PieceLen, std::vector<int>{832});
    }

    // A base has a leg at both ends and legs in between; the bar is cut between them.
    void baseLegs()
    {
        const std::vector<int> p = geomtest::drawChain(maker(), Base, 50, {{0, 0}, {1200, 0}});
        const SceneObj &bar = s().SceneObjs[size_t(p[0])];
        QCOMPARE(bar.Depth, 1140);
        const std::vector<int> ends = companionsOf(s(), p[0], scene::KindLegEnd);
        const std::vector<int> mids = companionsOf(s(), p[0], scene::KindLegMiddle);
        QCOMPARE(ends.size(), size_t(2));
        QCOMPARE(mids.size(), size_t(2));
        QCOMPARE(along(s(), p[0], ends[0]), -15.0);
        QCOMPARE(along(s(), p[0], ends[1]), 1155.0);
        QCOMPARE(along(s(), p[0], mids[0]), 375.0);
        QCOMPARE(along(s(), p[0], mids[1]), 765.0);
        QCOMPARE(bar.PieceLen, (std::vector<int>{360, 360, 360}));
        const SceneObj &leg = s().SceneObjs[size_t(ends[0])];
        QCOMPARE(leg.Art, QStringLiteral("LE"));
        QCOMPARE(s().SceneObjs[size_t(mids[0])].Art, QStringLiteral("LM"));
        QCOMPARE(leg.FaceCount, 5);
        QCOMPARE(leg.Source, std::uint8_t(scene::SourceLegs));
        QCOMPARE(leg.Y, bar.Y);
        // Standing on the floor: the leg reaches from the floor to the top of the bar.
        const MeshBox b = FacesBox(leg);
        QCOMPARE(leg.Y + b.maxY, 0.0);
        QCOMPARE(leg.Y + b.minY, -150.0);

        // At an inner corner the second piece starts where the first one's end leg stands and gets
        // no second leg there.
        s().ClearScene();
        const std::vector<int> q = geomtest::drawChain(maker(), Base, 50, {{0, 0}, {1000, 0}, {1000, 1000}});
        QCOMPARE(q.size(), size_t(2));
        QCOMPARE(count(s(), scene::KindLegEnd), 3);
    }

    void fenceBalusters()
    {
        LongLengthMaker &m = maker();
        QVERIFY(m.SetLlParam(Fence, 80));
        m.LlParams.llMaxDistBetwHoldersOrLeggs = 100;
        s().LlGroupCount = 1;
        float angle = -999;
        int index = -1;
        QVERIFY(m.MakeLlSegment(0, 0, 2000, 0, 900, 80, 40, 30, -1, true, angle, index));
        const SceneObj &o = s().SceneObjs[size_t(index)];
        // Two rails of 6 faces and 21 balusters of two faces.
        QCOMPARE(o.FaceCount, 12 + 42);
        QCOMPARE(o.Views[1].lineCount(), 8 + 42);
        float minX = 1e9f, maxX = -1e9f;
        for (size_t f = 12; f < o.Faces.size(); ++f)
            for (const scene::Vec3f &v : o.Faces[f].V)
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        QCOMPARE(minX, -970.f);
        QCOMPARE(maxX, 970.f);
        // A spacing typed in wrongly (a hundredth of a millimetre) makes a bounded number of
        // balusters, holders and legs.
        m.LlParams.llMaxDistBetwHoldersOrLeggs = 0.01f;
        QVERIFY(m.MakeLlSegment(0, 900, 2000, 900, 900, 80, 40, 30, -1, true, angle, index));
        QVERIFY(s().SceneObjs[size_t(index)].FaceCount <= 12 + 2 * 1001);
        LongLengthMaker r(s());
        QVERIFY(r.SetLlParam(Railing, 45));
        r.LlParams.llMaxDistBetwHoldersOrLeggs = 0.01f;
        QVERIFY(r.MakeLlSegment(0, 1500, 2000, 1500, 1200, 45, 16, 16, -1, true, angle, index));
        const int before = s().SceneCount();
        r.PlaceHolders(index);
        QVERIFY(s().SceneCount() - before <= 1001);
        // A fence whose spacing is 0 gets its rails and no balusters, and no NaN.
        m.LlParams.llMaxDistBetwHoldersOrLeggs = 0;
        QVERIFY(m.MakeLlSegment(0, 500, 2000, 500, 900, 80, 40, 30, -1, true, angle, index));
        QCOMPARE(s().SceneObjs[size_t(index)].FaceCount, 12);
        QVERIFY(meshFault(s().SceneObjs[size_t(index)]).isEmpty());
    }

    // Edging cut reductions by the turns at both ends of each piece.
    void edgingCuts_data()
    {
        QTest::addColumn<std::vector<int>>("turns"); // the corner after each piece but the last
        QTest::addColumn<std::vector<int>>("reductions");
        QTest::newRow("one piece") << std::vector<int>{} << std::vector<int>{0};
        QTest::newRow("90 90") << std::vector<int>{90, 90} << std::vector<int>{6, 36, 6};
        QTest::newRow("270 270") << std::vector<int>{270, 270} << std::vector<int>{16, 8, 16};
        QTest::newRow("270 90") << std::vector<int>{270, 90} << std::vector<int>{16, 22, 6};
    }
    void edgingCuts()
    {
        QFETCH(std::vector<int>, turns);
        QFETCH(std::vector<int>, reductions);
        LongLengthMaker &m = maker();
        QVERIFY(m.SetLlParam(Edging, 55));
        s().LlGroupCount = 1;
        for (size_t k = 0; k <= turns.size(); ++k) {
            float angle = -999;
            int index = -1;
            QVERIFY(m.MakeLlSegment(0, float(k * 100), 1000, float(k * 100), 870, 55, 40, 2, -1, true, angle,
                                    index));
            if (k < turns.size()) QVERIFY(m.MakeLlCorner(0, -870, 0, 0, float(turns[k])));
        }
        m.CutLengths();
        int k = 0;
        for (const SceneObj &o : s().SceneObjs)
            if (o.Kind == 55) QCOMPARE(o.PieceLen[0], 1000 - reductions[size_t(k++)]);
    }

    void deskPlinthCuts()
    {
        const std::vector<int> p =
            geomtest::drawChain(maker(), DeskPlinth, 35, {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}});
        QCOMPARE(p.size(), size_t(3));
        QCOMPARE(count(s(), scene::KindPlinthCorner), 2);
        for (int i : p)
            QCOMPARE(s().SceneObjs[size_t(i)].PieceLen[0], s().SceneObjs[size_t(i)].Depth - 20);
    }

    void articles()
    {
        LongLengthMaker &m = maker();
        QVERIFY(m.SetLlParam(Plinth, 20));
        s().LlGroupCount = 1;
        float angle = -999;
        int i = -1;
        QVERIFY(m.MakeLlSegment(0, 0, 500, 0, 0, 20, 100, 16, -1, true, angle, i));
        m.LlArt(i, 0);
        QCOMPARE(s().SceneObjs[size_t(i)].Art, QStringLiteral("PL"));
        m.LlArt(i, Colour);
        QCOMPARE(s().SceneObjs[size_t(i)].Art, QStringLiteral("PL.AL"));
        m.LlArt(i, 424242);
        QCOMPARE(s().SceneObjs[size_t(i)].Art, QStringLiteral("PL.*"));
        m.SetLlColor(i, 0x112233, Colour);
        QCOMPARE(s().SceneObjs[size_t(i)].Color, 0x112233);
        QCOMPARE(s().SceneObjs[size_t(i)].ColorNr, Colour);
        QCOMPARE(s().SceneObjs[size_t(i)].Art, QStringLiteral("PL.AL"));
    }

    // Plugs live with their group and go when the group's last record goes.
    void plugsFollowTheGroup()
    {
        const std::vector<int> p = geomtest::drawChain(maker(), Railing, 45, {{0, 0}, {600, 0}});
        const int g = s().LlGroupCount;
        QCOMPARE(scene::FindLlItem(s(), g), 0);
        QCOMPARE(scene::FindLlItem(s(), g + 1), -1);
        maker().SetPlugCount(g, 1);
        QCOMPARE(s().LlItems.size(), size_t(1));
        QCOMPARE(s().LlItems[0].PlugCount, 1.f);
        QCOMPARE(s().LlItems[0].PlugArt, QStringLiteral("PG"));
        QCOMPARE(geometry::LlPlugRows(s()).size(), size_t(1));
        for (int i = s().SceneCount() - 1; i >= 0; --i) {
            QVERIFY(!s().LlItems[0].Deleted);
            s().DeleteObj(i);
        }
        QCOMPARE(scene::FirstOfGroup(s(), g), -1);
        QVERIFY(s().LlItems[0].Deleted);
        QVERIFY(geometry::LlPlugRows(s()).empty());
    }

    void loadRefuses_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing object") << 777777 << 20 << "Загрузка длинномера: объект # 777777 не найден";
        QTest::newRow("no object") << 0 << 20 << "";
        QTest::newRow("no model") << NoModel << 20 << "";
        QTest::newRow("zero profile")
            << ZeroProfile << 20 << "У макета № 9099 нулевой профиль: SetLlParam 9099";
        QTest::newRow("holder without piece") << Holder << 48 << "";
        QTest::newRow("unknown type") << Plinth << 33 << "";
    }
    void loadRefuses()
    {
        QFETCH(int, object);
        QFETCH(int, type);
        QFETCH(QString, message);
        LlOrderRow row;
        row.object = object;
        row.type = type;
        row.grpInd = 1;
        row.depth = 1000;
        app::BeginErrorCollection();
        QVERIFY(!maker().LoadLlFromOrder(row));
        QCOMPARE(app::EndErrorCollection(), message);
        QCOMPARE(s().SceneCount(), 0);
    }

    // Every record of a chain rebuilt from its stored row comes back the same.
    void rowsRebuildTheChain_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("type");
        QTest::newRow("plinth") << Plinth << 20;
        QTest::newRow("socle") << Socle << 60;
        QTest::newRow("worktop plinth") << DeskPlinth << 35;
        QTest::newRow("railing") << Railing << 45;
        QTest::newRow("base") << Base << 50;
        QTest::newRow("edging") << Edging << 55;
        QTest::newRow("fence") << Fence << 80;
    }
    void rowsRebuildTheChain()
    {
        QFETCH(int, object);
        QFETCH(int, type);
        const std::vector<int> p =
            geomtest::drawChain(maker(), object, type, {{100, 200}, {2100, 200}, {2100, 1400}, {600, 1400}});
        QVERIFY(p.size() >= 2);
        const std::vector<int> order = LlStoreOrder(s());
        QCOMPARE(int(order.size()), s().SceneCount());
        std::vector<LlOrderRow> rows;
        for (int i : order)
            rows.push_back(*LlRowOf(s(), i));

        scene::Scene other(*m_base.workspace);
        LongLengthMaker loader(other);
        app::BeginErrorCollection();
        for (const LlOrderRow &r : rows)
            QVERIFY2(loader.LoadLlFromOrder(r), qPrintable(QString::number(r.type)));
        QCOMPARE(app::EndErrorCollection(), QString());
        QCOMPARE(other.SceneCount(), int(rows.size()));
        for (int i = 0; i < other.SceneCount(); ++i) {
            const std::optional<LlOrderRow> back = LlRowOf(other, i);
            QVERIFY(back);
            QCOMPARE(*back, rows[size_t(i)]);
            const SceneObj &a = s().SceneObjs[size_t(order[size_t(i)])], &b = other.SceneObjs[size_t(i)];
            QCOMPARE(b.Kind, a.Kind);
            QCOMPARE(b.Parent < 0, a.Parent < 0);
            if (a.Parent >= 0) QCOMPARE(order[size_t(b.Parent)], a.Parent);
            QCOMPARE(b.Depth, a.Depth);
            QCOMPARE(b.FaceCount, a.FaceCount);
            QCOMPARE(b.Art, a.Art);
            QVERIFY(meshFault(b).isEmpty());
            // The same place in the plan.
            for (int k = 0; k < 4; ++k) {
                QVERIFY(std::abs(a.Views[0].Outline[size_t(k)].h - b.Views[0].Outline[size_t(k)].h) < 1.5f);
                QVERIFY(std::abs(a.Views[0].Outline[size_t(k)].v - b.Views[0].Outline[size_t(k)].v) < 1.5f);
            }
        }
    }
};

QTEST_GUILESS_MAIN(LongLengthTest)
#include "longlength_test.moc"
