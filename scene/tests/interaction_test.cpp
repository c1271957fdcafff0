// The view interaction without a window: snapping, walls, podiums and mounting heights, turns,
// axis lock, stacked objects, deletion, rectangle selection, the small view, the drawing tools.
// Views are set up at 1 pixel per mm with the origin at the picture's corner, so pixels are mm.
#include "boxfaces.h"
#include "builders.h"
#include "interaction.h"
#include "interactionhost.h"
#include "scene.h"
#include "selection.h"
#include "testworkspace.h"
#include "turn.h"
#include "utilities.h"
#include "viewtestscene.h"

#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

// The mouse methods take the button as a plain int, so the Qt button flags are kept as ints here;
// the tests pass 0 for a move with no button held.
constexpr int L = Qt::LeftButton;
constexpr int R = Qt::RightButton;

// A cabinet 600 wide, 850 high, 560 deep with its origin at the centre of its footprint.
int cabinet(scene::Scene &scene, int x, int z, float placeHeight = 0)
{
    // The footprint spans x−300..x+300 and z−280..z+280; the tests compute corners from this, for
    // example X−300 and Z−280 for the snap corner. placeHeight goes on unchanged, and the returned
    // index is the record's place in SceneObjs.
    return viewtest::addBox(scene, x, z, 600, 850, 560, QStringLiteral("Шкаф"), placeHeight);
}

const SceneObj &rec(scene::Scene &scene, int i)
{
    // Callers hold indexes as int, as the helpers return them, so the cast to size_t is done here
    // once.
    return scene.SceneObjs[size_t(i)];
}

// The same cabinet with a body: one part carrying the box's mesh, as the maket loader builds it.
int cabinetWithBody(scene::Scene &scene, int x, int z)
{
    // The head comes first, so the part appended after it has a higher index and can name it as
    // Parent.
    const int head = cabinet(scene, x, z);
    const int part = scene.AppendObj();
    SceneObj &p = scene.SceneObjs[size_t(part)];
    p.IsPart = true;
    p.Parent = head;
    p.Kind = KindBody;
    // The part's X and Z are the footprint's minimum corner (x−300, z−280), not its centre as on
    // the head.
    p.X = x - 300;
    p.Z = z - 280;
    p.Width = 600;
    p.Height = 850;
    p.Depth = 560;
    p.Faces = testing::BoxFaces(600, 850, 560);
    // FaceCount is kept equal to the size of Faces.
    p.FaceCount = int(p.Faces.size());
    // The scene is told of the part only after its parent, kind, size and faces are filled in.
    scene.NotifyAppended(part);
    return head;
}

void drag(Interaction &ia, QPointF from, const QList<QPointF> &path, int modifiers = 0)
{
    // The modifiers go to the press, every move and the release, so a Ctrl drag holds Ctrl
    // throughout.
    ia.mouseDown(L, from, modifiers);
    for (const QPointF &p : path)
        ia.mouseMove(L, p, modifiers);
    // With an empty path the release falls at the press point, so drag(ia, p, {}) is a plain
    // click.
    ia.mouseUp(L, path.isEmpty() ? from : path.last(), modifiers);
}

// 1 pixel per mm, origin at the picture's corner.
ViewTransform unitView(int dimension)
{
    ViewTransform v(dimension);
    // Only the scale is set here. keys() later changes it to 0.5 on a view built this way, and so
    // converts its mouse points with toPixel.
    v.setScale(1);
    return v;
}

struct SmallSurface : ViewSurface {
    // An Interaction built with this surface in smallViewIgnoresTheMouse is expected neither to
    // select nor to move anything.
    bool isMain() const override { return false; }
};

// Records the articles the interaction asks to compose.
struct RecordingBuilders : Builders {
    QList<int> recomposed;
    // Only the index is kept, in call order. Nothing is built, so dynamicArticlesFollowHeight can
    // check how many composes a drag asked for.
    void composeArticle(Scene &, int i) override { recomposed << i; }
};

struct RecordingHost : InteractionHost {
    QStringList names;
    int sideView = -1;
    QList<int> recomposed;
    bool inserting = false;
    int insertNextCalls = 0;
    // Every status text is appended, so names.last() is the newest one.
    void setStatusName(const QString &t) override { names << t; }
    // Stays −1 until the interaction picks a side view.
    void setSideView(int d) override { sideView = d; }
    // The inserting flag is what the interaction sees as the state of an object being inserted.
    bool insertingObject() const override { return inserting; }
    void insertNext() override { ++insertNextCalls; }
};

// Records what the part and item tools hand to the window.
struct ToolHost : InteractionHost {
    QList<QRectF> parts;
    QList<int> partKinds, partViews;
    QList<QPointF> itemPresses;
    QList<float> itemDragLengths;
    int pendingFinished = 0;
    // The last argument is ignored. The rectangle, kind and view go to three parallel lists, one
    // entry for each part asked for.
    void makePart(const QRectF &r, int dimension, int kind, int) override
    {
        parts << r;
        partKinds << kind;
        partViews << dimension;
    }
    void finishPendingItem() override { ++pendingFinished; }
    void itemMouseDown(int, float x, float z) override { itemPresses << QPointF(x, z); }
    // Returning true reports the release as taken by the window, so mouseUp in
    // itemToolForwardsToTheWindow is expected to ask for no context menu.
    bool itemMouseUp(int, float, float, float dragLength) override
    {
        itemDragLengths << dragLength;
        return true;
    }
};

} // namespace

// Each private slot is a Qt Test case. A case with a _data twin runs once for each row the twin
// adds, and init runs before every case.
class InteractionTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    // Each Interaction here is given this state. The cases read Tool, ToolKind and AxisLock back
    // after an action to see what the interaction changed, and partRectangle sets ToolKind after
    // building its interaction.
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }
private slots:
    void init()
    {
        // emplace destroys the previous case's scene before it builds the new one, so no records,
        // walls or podiums carry over.
        m_fixture.emplace();
        tools = {};
        scene().ClearScene();
        scene().session().CtrMode = false;
        scene().session().XMode = false;
        // The snap, wall, place-height and stepped-rotation settings below are the defaults that
        // every expected coordinate in this file assumes, for example a grid step of 20 mm.
        scene().Snap2Grid = true;
        scene().GridStep = 20;
        scene().FixByWalls = true;
        scene().FixPlaceHeight = true;
        scene().DiscreetRotating = true;
        tools.Tool = ToolMove;
        tools.ToolKind = 0;
        tools.CtrlDown = tools.ShiftDown = tools.AltDown = false;
        tools.AxisLock = AxisNone;
        // The handler is reset so that one installed by an earlier case is not left in place; the
        // handler in deleteQuestion captures that case's locals by reference.
        app::setMessageHandler(nullptr);
    }

    void snapCornerMovesInGridSteps_data()
    {
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<QPointF>("corner"); // expected snap corner (min X, min Z of the footprint)
        // Grabbed at (13, 7); the cabinet's corner starts at (-287, -273).
        QTest::newRow("small step rounds back") << QList<QPointF>{{18, 12}} << QPointF(-280, -260);
        // The corner is rounded to the nearest 20 as a whole. For "small step rounds back", the
        // mouse moves by (5, 5), the raw corner is (−282, −268) and it rounds to (−280, −260).
        // Here the move is (20, 0), the raw corner is (−267, −273), and it rounds to (−260, −280).
        QTest::newRow("one step") << QList<QPointF>{{33, 7}} << QPointF(-260, -280);
        // A move of (1000, −500) gives the raw corner (713, −773), which rounds to (720, −780).
        // The slow row that follows ends at the same point and expects the same corner, so only
        // the end point counts.
        QTest::newRow("fast move") << QList<QPointF>{{1013, -493}} << QPointF(720, -780);
        QTest::newRow("slow path to the same point")
            << QList<QPointF>{{100, 0}, {300, -100}, {500, -200}, {800, -400}, {1013, -493}}
            << QPointF(720, -780);
        // The path ends back at the grab point, so the raw corner (−287, −273) rounds to (−280,
        // −280) rather than to the start.
        QTest::newRow("back and forth")
            << QList<QPointF>{{500, 500}, {-400, 20}, {13, 7}} << QPointF(-280, -280);
    }
    void snapCornerMovesInGridSteps()
    {
        QFETCH(QList<QPointF>, path);
        QFETCH(QPointF, corner);
        const int i = cabinet(scene(), 13, 7);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        drag(ia, {13, 7}, path);
        // The corner is rebuilt from the centre by subtracting half the width and half the depth.
        // Y must stay 0, because a plan drag over bare floor keeps the height.
        QCOMPARE(QPointF(rec(scene(), i).X - 300, rec(scene(), i).Z - 280), corner);
        QCOMPARE(rec(scene(), i).Y, 0);
    }

    void wallReaction_data()
    {
        QTest::addColumn<bool>("fixByWalls");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<QPoint>("expected"); // X, Z
        QTest::addColumn<int>("quarter");
        // Room from (-2000, -1500) to (2000, 1500), drawn clockwise.
        QTest::newRow("crossing the right wall turns, then it lies flat against it")
            << true << QPointF(0, 0) << QList<QPointF>{{1900, 0}, {1900, 20}} << QPoint(1720, 40) << 1;
        QTest::newRow("crossing the left wall turns the other way")
            << true << QPointF(0, 0) << QList<QPointF>{{-1900, 0}, {-1900, 20}} << QPoint(-1720, 40) << 3;
        QTest::newRow("crossing the bottom wall turns round")
            << true << QPointF(0, 0) << QList<QPointF>{{0, 1400}, {20, 1400}} << QPoint(20, 1220) << 2;
        QTest::newRow("overshooting the back wall pulls it flat")
            << true << QPointF(0, 0) << QList<QPointF>{{0, -1300}} << QPoint(0, -1220) << 0;
        QTest::newRow("cannot slide past the wall's end")
            << true << QPointF(0, -1220) << QList<QPointF>{{1000, -1220}, {1900, -1220}}
            << QPoint(1700, -1220) << 0;
        QTest::newRow("switched off, it passes through")
            << false << QPointF(0, 0) << QList<QPointF>{{1900, 0}, {2400, 20}} << QPoint(2400, 20) << 0;
    }
    void wallReaction()
    {
        QFETCH(bool, fixByWalls);
        QFETCH(QPointF, start);
        QFETCH(QList<QPointF>, path);
        QFETCH(QPoint, expected);
        QFETCH(int, quarter);
        scene().FixByWalls = fixByWalls;
        // The room has to exist before the cabinet is added and before the drag, for the wall
        // reaction to have walls to meet.
        viewtest::rectRoom(scene(), -2000, -1500, 2000, 1500);
        const int i = cabinet(scene(), int(start.x()), int(start.y()));
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        drag(ia, start, path);
        QCOMPARE(rec(scene(), i).Quarter, quarter);
        QCOMPARE(rec(scene(), i).AngleRest, 0);
        QCOMPARE(QPoint(rec(scene(), i).X, rec(scene(), i).Z), expected);
        // Footprint entries are offsets from X and Z, so the two back corners are turned into room
        // coordinates before they are compared with the wall lines x = ±2000 and z = ±1500.
        if (fixByWalls) {
            // The back edge (footprint corners 0 and 1) lies on a wall.
            const QPointF f0(rec(scene(), i).X + rec(scene(), i).Footprint[0][0],
                             rec(scene(), i).Z + rec(scene(), i).Footprint[0][1]);
            const QPointF f1(rec(scene(), i).X + rec(scene(), i).Footprint[1][0],
                             rec(scene(), i).Z + rec(scene(), i).Footprint[1][1]);
            const bool onWall = (std::abs(f0.x()) == 2000 && f0.x() == f1.x()) ||
                                (std::abs(f0.y()) == 1500 && f0.y() == f1.y());
            QVERIFY2(onWall, qPrintable(QStringLiteral("back edge at (%1,%2)-(%3,%4)")
                                            .arg(f0.x())
                                            .arg(f0.y())
                                            .arg(f1.x())
                                            .arg(f1.y())));
        }
    }

    void podiumAndMountingHeight_data()
    {
        QTest::addColumn<bool>("fixPlaceHeight");
        QTest::addColumn<float>("placeHeight");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("y");
        // A 150 mm podium over (-1000..0, -1000..0); objects start at (500, 500).
        QTest::newRow("wall cabinet onto the podium") << true << 1300.0f << QPointF(-500, -500) << -1450;
        QTest::newRow("floor cabinet onto the podium") << true << 0.0f << QPointF(-500, -500) << -150;
        // Centred at (200, 200), the footprint spans −100..500 by −80..480. Its corner (−100, −80)
        // lies inside the podium, and that corner alone raises it by 150.
        QTest::newRow("one corner on the podium is enough") << true << 0.0f << QPointF(200, 200) << -150;
        // Off the podium only the mounting height counts: Y is −1300.
        QTest::newRow("beside the podium") << true << 1300.0f << QPointF(1500, 500) << -1300;
        QTest::newRow("height not kept: the plan drag keeps Y")
            << false << 1300.0f << QPointF(-500, -500) << -1300;
    }
    void podiumAndMountingHeight()
    {
        QFETCH(bool, fixPlaceHeight);
        QFETCH(float, placeHeight);
        QFETCH(QPointF, to);
        QFETCH(int, y);
        scene().FixPlaceHeight = fixPlaceHeight;
        Podium p;
        p.X = {-1000, 0, 0, -1000};
        p.Z = {-1000, -1000, 0, 0};
        p.Height = 150;
        scene().Podiums.push_back(p);
        const int i = cabinet(scene(), 500, 500, placeHeight);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        drag(ia, {500, 500}, {to});
        QCOMPARE(rec(scene(), i).Y, y);
        // PlaceHeight stays as given in every row; only Y takes up the podium.
        QCOMPARE(rec(scene(), i).PlaceHeight, placeHeight);
    }

    void elevationDragCarriesTheMountingHeight()
    {
        scene().FixPlaceHeight = false;
        const int i = cabinet(scene(), 0, 0, 850);
        ViewTransform v = unitView(ViewFront);
        Interaction ia(scene(), tools, v);
        // Front view: v is scene Y; the cabinet spans Y -850 (base) .. -1700 (top).
        drag(ia, {0, -1200}, {{0, -1400}});
        // Dragging 200 pixels up in the front view lowers Y by 200, from −850 to −1050. With
        // nothing beneath, the mounting height follows as 1050, and X is untouched because the
        // drag was vertical.
        QCOMPARE(rec(scene(), i).Y, -1050);
        QCOMPARE(rec(scene(), i).PlaceHeight, 1050.0f);
        QCOMPARE(rec(scene(), i).X, 0);
    }

    void dynamicArticlesFollowHeight()
    {
        RecordingBuilders h;
        scenetest::TestWorkspace ws;
        ws.workspace.setBuilders(&h);
        scene().setWorkspace(&ws.workspace);
        // The scene holds the address of the local workspace. Because this guard is declared after
        // ws, it is destroyed first and replaces the scene before the workspace goes out of scope.
        const auto dropScene = qScopeGuard([this] { m_fixture.emplace(); });
        Podium p;
        p.X = {-1000, 1000, 1000, -1000};
        p.Z = {-1000, -1000, 1000, 1000};
        p.Height = 100;
        scene().Podiums.push_back(p);
        const int i = cabinet(scene(), 3000, 0);
        scene().SceneObjs[size_t(i)].DynamicArts = true;
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        // Both 3000 and 2900 lie outside the podium's −1000..1000, so the height does not change.
        drag(ia, {3000, 0}, {{2900, 0}});
        QVERIFY(h.recomposed.isEmpty()); // moved on the floor: Y unchanged
        drag(ia, {2900, 0}, {{0, 0}});
        QCOMPARE(rec(scene(), i).Y, -100);
        // The drag onto the podium changes Y from 0 to −100, and the article is composed exactly
        // once, for record i.
        QCOMPARE(h.recomposed, QList<int>{i});
    }

    void turnNormalisation_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<int>("rest");
        // Full turns come off the total, then it splits into 90-degree quarters and a rest: 375 →
        // 15 → quarter 0, rest 15.
        QTest::newRow("375") << 375 << 0 << 15;
        // A negative total is brought up into range first: −15 → 345 = 3·90 + 75.
        QTest::newRow("-15") << -15 << 3 << 75;
        // A total of exactly 360 comes out as quarter 4, not quarter 0, while 720 in the next row
        // comes out as quarter 0.
        QTest::newRow("exactly 360 is kept") << 360 << 4 << 0;
        QTest::newRow("720") << 720 << 0 << 0;
        // 269 = 2·90 + 89.
        QTest::newRow("269") << 269 << 2 << 89;
    }
    void turnNormalisation()
    {
        QFETCH(int, total);
        QFETCH(int, quarter);
        QFETCH(int, rest);
        int q = -1, r = -1;
        NormaliseTurn(total, q, r);
        QCOMPARE(q, quarter);
        QCOMPARE(r, rest);
    }

    void rotatingPast360WrapsRound()
    {
        const int i = cabinet(scene(), 0, 0);
        scene().SceneObjs[size_t(i)].Quarter = 3;
        scene().SceneObjs[size_t(i)].AngleRest = 80;
        SelectOnly(scene(), i);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        // The selection's frame is worked out again after SelectOnly, before Rotate, as each
        // Rotate, DeleteSelection and insertion case in this file does.
        ia.ReDefineSelRect(false);
        ia.Rotate(15, true, true);
        // 3·90 + 80 = 350, and 350 + 15 = 365 wraps to 5, so quarter, rest, total and turnDegrees
        // all agree on 5.
        QCOMPARE(rec(scene(), i).Quarter, 0);
        QCOMPARE(rec(scene(), i).AngleRest, 5);
        QCOMPARE(rec(scene(), i).AngleTotal, 5);
        QCOMPARE(rec(scene(), i).turnDegrees(), 5);
    }

    void frontViewTurnsAboutThePlanCentre()
    {
        const int a = cabinet(scene(), 0, 0);
        const int b = cabinet(scene(), 1000, 0, 1300);
        SelectRange(scene(), a, b);
        ViewTransform v = unitView(ViewFront);
        Interaction ia(scene(), tools, v);
        ia.ReDefineSelRect(false);
        // A half turn about the middle of the two footprints, 0 and 1000, swaps their X. The
        // raised cabinet keeps its height because the turn works in the plan.
        ia.Rotate(180, true, true);
        // The pair swaps places about their common plan centre (500, 0).
        QCOMPARE(QPoint(rec(scene(), a).X, rec(scene(), a).Z), QPoint(1000, 0));
        QCOMPARE(QPoint(rec(scene(), b).X, rec(scene(), b).Z), QPoint(0, 0));
        QCOMPARE(rec(scene(), b).Y, -1300);
        QCOMPARE(rec(scene(), a).Quarter, 2);
    }

    void dragAngle_data()
    {
        QTest::addColumn<QPointF>("current");
        QTest::addColumn<bool>("discrete");
        QTest::addColumn<int>("turn"); // normalised into 0..359
        // Centre (0, 0), mouse down at (100, 0); the plan's Z points down the screen.
        QTest::newRow("quarter clockwise on screen") << QPointF(0, 100) << false << 90;
        QTest::newRow("quarter the other way") << QPointF(0, -100) << false << 270;
        // The point (94, 34.2) lies at about atan(34.2 / 94) ≈ 20 degrees from the press
        // direction.
        QTest::newRow("20 degrees free") << QPointF(94, 34.2) << false << 20;
        // In 15-degree steps, 20 rounds to the nearer step, 15.
        QTest::newRow("20 degrees in 15 steps") << QPointF(94, 34.2) << true << 15;
        // At 25 degrees the nearer step is 30, so the steps round to the nearest step, not down.
        QTest::newRow("25 degrees in 15 steps") << QPointF(90.6, 42.3) << true << 30;
    }
    void dragAngle()
    {
        QFETCH(QPointF, current);
        QFETCH(bool, discrete);
        QFETCH(int, turn);
        const int a = DragAngle({0, 0}, {100, 0}, current, discrete);
        // C++ % keeps the sign of the dividend, so −90 % 360 is −90. Adding 360 and taking % again
        // maps it to 270.
        QCOMPARE(((a % 360) + 360) % 360, turn);
        if (discrete) QCOMPARE(a % 15, 0);
    }

    void rotateToolTurnsInSteps()
    {
        RecordingHost h;
        const int i = cabinet(scene(), 0, 0);
        tools.Tool = ToolRotate;
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        ia.setHost(&h);
        // Down on the cabinet right of its centre, then round by about 50 degrees clockwise.
        ia.mouseDown(L, {200, 0});
        ia.mouseMove(L, {200, 100});
        // (128, 153) lies at about atan2(153, 128) ≈ 50 degrees, and with stepped rotation that is
        // shown as 45.
        ia.mouseMove(L, {128, 153});
        QVERIFY(rec(scene(), i).Selected);
        QCOMPARE(rec(scene(), i).turnDegrees(), 45);
        QCOMPARE(h.names.last(), QStringLiteral("вращение 45°"));
        ia.mouseUp(L, {128, 153});
        QCOMPARE(rec(scene(), i).AngleTotal, 45);
        // After the turn the host is asked for the left side view.
        QCOMPARE(h.sideView, int(ViewLeft));
        // It turned in place about the centre of its frame.
        QVERIFY(std::abs(rec(scene(), i).X) <= 1 && std::abs(rec(scene(), i).Z) <= 1);
        // Its plan outline is the box round the turned footprint.
        QVERIFY(qAbs(rec(scene(), i).Views[0].Outline[1].h - (300 + 280) / std::sqrt(2.0f)) < 1);
    }

    // Turned by an odd angle and then snapped flat against a wall, a cabinet must have its exact
    // plan outline again: the dimensions and the clicks go by it.
    void snappingBackToAWallGivesTheExactOutline()
    {
        viewtest::rectRoom(scene(), -2000, -1500, 2000, 1500);
        const int i = cabinetWithBody(scene(), 0, 0);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        tools.Tool = ToolRotate;
        ia.mouseDown(L, {200, 0});
        // The mouse goes round the centre on a 200 radius in steps, so each move stays near the
        // last angle and the total comes to 105.
        for (int a : {30, 60, 90, 105}) {
            const double r = qDegreesToRadians(double(a));
            ia.mouseMove(L, {200 * std::cos(r), 200 * std::sin(r)});
        }
        ia.mouseUp(L, {200 * std::cos(qDegreesToRadians(105.0)), 200 * std::sin(qDegreesToRadians(105.0))});
        QCOMPARE(rec(scene(), i).turnDegrees(), 105);
        tools.Tool = ToolMove;
        // The wall snap has to undo the odd 105 degrees: it ends at quarter 1 with no rest.
        drag(ia, {0, 0}, {{1900, 0}, {1900, 20}});
        QCOMPARE(rec(scene(), i).Quarter, 1);
        QCOMPARE(rec(scene(), i).AngleRest, 0);
        const auto &o = rec(scene(), i).Views[0].Outline;
        // After a quarter turn the outline is 560 along h (the depth) and 600 along v (the width),
        // within 1 mm.
        QVERIFY2(qAbs(o[1].h - o[0].h - 560) <= 1 && qAbs(o[2].v - o[0].v - 600) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(o[1].h - o[0].h).arg(o[2].v - o[0].v)));
        // A click 50 mm beside it misses it.
        const float left = rec(scene(), i).X + o[0].h, midZ = rec(scene(), i).Z + (o[0].v + o[2].v) / 2;
        // Hits are taken from the stored outline, so a point 50 mm beyond its left edge must find
        // nothing, while one 50 mm inside finds exactly the cabinet.
        QVERIFY(!HitsAt(tools, scene(), ViewPlan, QPointF(left - 50, midZ)).size());
        QCOMPARE(int(HitsAt(tools, scene(), ViewPlan, QPointF(left + 50, midZ)).size()), 1);
    }

    void ctrlDragLocksAnAxis_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<QPoint>("delta"); // change of (X, Z) in the plan or (X, Y) in the front view
        QTest::addColumn<int>("lock");
        QTest::newRow("plan, mostly along X")
            << int(ViewPlan) << QList<QPointF>{{100, 30}, {400, 300}} << QPoint(400, 0) << int(AxisZ);
        QTest::newRow("plan, mostly along Z")
            << int(ViewPlan) << QList<QPointF>{{20, -200}, {300, -400}} << QPoint(0, -400) << int(AxisX);
        QTest::newRow("front, mostly upwards")
            << int(ViewFront) << QList<QPointF>{{20, -200}, {300, -400}} << QPoint(0, -400) << int(AxisX);
    }
    void ctrlDragLocksAnAxis()
    {
        QFETCH(int, dimension);
        QFETCH(QList<QPointF>, path);
        QFETCH(QPoint, delta);
        QFETCH(int, lock);
        scene().FixPlaceHeight = false;
        const int i = cabinet(scene(), 0, 0, 1050); // top at 1900, on the grid
        ViewTransform v = unitView(dimension);
        Interaction ia(scene(), tools, v);
        // In the front view the grab point must lie on the cabinet, which spans Y −1050..−1900;
        // −1400 is inside.
        const QPointF grab = dimension == ViewPlan ? QPointF(0, 0) : QPointF(0, -1400);
        QList<QPointF> p;
        for (const QPointF &q : path)
            p << grab + q;
        const int x0 = rec(scene(), i).X, y0 = rec(scene(), i).Y, z0 = rec(scene(), i).Z;
        drag(ia, grab, p, Qt::ControlModifier);
        QCOMPARE(tools.AxisLock, lock);
        const QPoint d = dimension == ViewPlan ? QPoint(rec(scene(), i).X - x0, rec(scene(), i).Z - z0)
                                               : QPoint(rec(scene(), i).X - x0, rec(scene(), i).Y - y0);
        QCOMPARE(d, delta);
        // Letting go of Ctrl clears the lock.
        ia.keyUp(Qt::Key_Control, 0);
        QCOMPARE(tools.AxisLock, int(AxisNone));
    }

    void ctrlClicksCycleStackedObjects()
    {
        const int a = cabinet(scene(), 0, 0);
        const int b = cabinet(scene(), 100, 0);
        const int c = cabinet(scene(), 2000, 0);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        // The point 50 lies inside both a (−300..300) and b (−200..400), but not inside c.
        ia.mouseDown(L, {50, 0});
        ia.mouseUp(L, {50, 0});
        QVERIFY(rec(scene(), a).Selected && rec(scene(), b).Selected); // a plain click takes every hit
        QList<int> seen;
        for (int k = 0; k < 4; ++k) {
            ia.mouseDown(L, {50, 0}, Qt::ControlModifier);
            ia.mouseUp(L, {50, 0}, Qt::ControlModifier);
            QVERIFY(rec(scene(), a).Selected != rec(scene(), b).Selected);
            QVERIFY(!rec(scene(), c).Selected);
            seen << (rec(scene(), a).Selected ? a : b);
        }
        // Each Ctrl click on the same point leaves exactly one of the stacked pair selected,
        // starting with b and then alternating.
        QCOMPARE(seen, (QList<int>{b, a, b, a}));
        // The clicks did not move anything.
        QCOMPARE(rec(scene(), a).X, 0);
        QCOMPARE(rec(scene(), b).X, 100);
    }

    void clickingTheSelectionKeepsIt()
    {
        const int a = cabinet(scene(), 0, 0);
        const int b = cabinet(scene(), 2000, 0);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        ia.mouseDown(L, {0, 0});
        ia.mouseUp(L, {0, 0});
        // Shift adds the clicked cabinet to the selection instead of replacing it.
        ia.mouseDown(L, {2000, 0}, Qt::ShiftModifier);
        ia.mouseUp(L, {2000, 0}, Qt::ShiftModifier);
        QVERIFY(rec(scene(), a).Selected && rec(scene(), b).Selected);
        // Dragging one of them carries both.
        drag(ia, {0, 0}, {{200, 0}});
        QCOMPARE(rec(scene(), a).X, 200);
        QCOMPARE(rec(scene(), b).X, 2200);
        // A click on an empty spot clears the selection.
        ia.mouseDown(L, {1000, 1000});
        ia.mouseUp(L, {1000, 1000});
        QVERIFY(!rec(scene(), a).Selected && !rec(scene(), b).Selected);
        QCOMPARE(SelCount(scene()), 0);
    }

    void headsCarryTheirParts()
    {
        const int head = cabinet(scene(), 0, 0);
        const int part = scene().AppendObj();
        scene().SceneObjs[size_t(part)].IsPart = true;
        scene().SceneObjs[size_t(part)].Parent = head;
        scene().SceneObjs[size_t(part)].Kind = KindFront;
        scene().SceneObjs[size_t(part)].X = 0;
        scene().SceneObjs[size_t(part)].Z = 280;
        const int other = cabinet(scene(), 3000, 0);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        // The part cannot be picked on its own; it is reached only through its head.
        QVERIFY(!IsCandidate(tools, scene(), part));
        drag(ia, {0, 0}, {{100, 40}});
        // The part is flagged Selected along with its head, while SelCount still reports one.
        QVERIFY(rec(scene(), part).Selected);
        QVERIFY(!rec(scene(), other).Selected);
        QCOMPARE(SelCount(scene()), 1);
        // The part moves by the drag's (100, 40): (0, 280) becomes (100, 320).
        QCOMPARE(QPoint(rec(scene(), part).X, rec(scene(), part).Z), QPoint(100, 320));
    }

    void rubberBandSelectsWhatLiesInside()
    {
        const int a = cabinet(scene(), 0, 0);
        const int b = cabinet(scene(), 1000, 0);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        // From an empty spot over the first cabinet only (it spans -300..300, -280..280).
        ia.mouseDown(L, {-400, -400});
        ia.mouseMove(L, {400, 400});
        QCOMPARE(int(ia.overlay().kind), int(Interaction::OverlayKind::RubberBand));
        // mouseUp returns false: no context menu is asked for.
        QVERIFY(!ia.mouseUp(L, {400, 400}));
        QCOMPARE(int(ia.overlay().kind), int(Interaction::OverlayKind::None));
        // Cabinet a spans −300..300, inside the band; b spans 700..1300, outside it.
        QVERIFY(rec(scene(), a).Selected);
        QVERIFY(!rec(scene(), b).Selected);
        QCOMPARE(SelCount(scene()), 1);
    }

    void candidates_data()
    {
        QTest::addColumn<bool>("ctrMode");
        QTest::addColumn<int>("kindFilter");
        QTest::addColumn<QList<bool>>(
            "expected"); // head, body part, handle, long-length piece, kind-49 piece, leg
        // Without constructor mode and with no kind filter, only the head and the kind-20 piece in
        // group 1 can be picked.
        QTest::newRow("interior design") << false << 0 << QList<bool>{true, false, false, true, false, false};
        // With ToolKind 51 only the kind-51 piece qualifies.
        QTest::newRow("moving legs") << false << 51 << QList<bool>{false, false, false, false, false, true};
        // Constructor mode admits every part but the handle, and no longer the head.
        QTest::newRow("constructor mode") << true << 0 << QList<bool>{false, true, false, true, true, true};
    }
    void candidates()
    {
        QFETCH(bool, ctrMode);
        QFETCH(int, kindFilter);
        QFETCH(QList<bool>, expected);
        const int head = cabinet(scene(), 0, 0);
        auto part = [&](int kind, int group) {
            const int i = scene().AppendObj();
            scene().SceneObjs[size_t(i)].IsPart = true;
            scene().SceneObjs[size_t(i)].Parent = head;
            scene().SceneObjs[size_t(i)].Kind = std::uint8_t(kind);
            scene().SceneObjs[size_t(i)].LlGroup = group;
            return i;
        };
        const QList<int> recs{head,        part(KindBody, 0), part(KindHandle, 0),
                              part(20, 1), part(49, 1),       part(51, 0)};
        scene().session().CtrMode = ctrMode;
        tools.ToolKind = kindFilter;
        QList<bool> got;
        for (int i : recs)
            got << IsCandidate(tools, scene(), i);
        QCOMPARE(got, expected);
        // Deleting a record makes it no candidate, whatever the mode or filter that admitted it.
        scene().DeleteObj(recs.last());
        QVERIFY(!IsCandidate(tools, scene(), recs.last()));
    }

    void deletedRecordsAreNeverCandidates()
    {
        const int a = cabinet(scene(), 0, 0);
        scene().DeleteObj(a);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        QVERIFY(!IsCandidate(tools, scene(), a));
        ia.mouseDown(L, {0, 0});
        ia.mouseUp(L, {0, 0});
        QVERIFY(!rec(scene(), a).Selected);
        // A deleted record is not picked up by a click, a band or Ctrl+A either.
        ia.mouseDown(L, {-400, -400});
        ia.mouseMove(L, {400, 400});
        ia.mouseUp(L, {400, 400});
        QVERIFY(!rec(scene(), a).Selected);
        ia.keyDown(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!rec(scene(), a).Selected);
        QCOMPARE(SelCount(scene()), 0);
    }

    void deleteQuestion_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << QStringLiteral("Удалить выделенный объект?");
        QTest::newRow("three") << 3 << QStringLiteral("Удалить выделенные объекты (3)?");
    }
    void deleteQuestion()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QList<int> heads;
        for (int k = 0; k < count; ++k)
            heads << cabinet(scene(), k * 1000, 0);
        // This cabinet is added last and is not selected, so it is the record at SceneCount() − 1
        // that must survive.
        cabinet(scene(), 9000, 0); // not selected
        for (int h : heads)
            scene().SceneObjs[size_t(h)].Selected = true;
        QString asked, title;
        short answer = app::ResultSecond;
        app::setMessageHandler([&](const QString &t, short, short buttons, const QString &ti) {
            asked = t;
            title = ti;
            // Only a yes/no question gets the chosen answer; any other kind of box is answered
            // with Cancel.
            return buttons == app::ButtonsYesNo ? answer : short(app::ResultCancel);
        });
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        ia.ReDefineSelRect(false);
        QVERIFY(!ia.DeleteSelection()); // "No" keeps them
        QCOMPARE(asked, text);
        QCOMPARE(title, QStringLiteral("Удаление объектов"));
        QVERIFY(!rec(scene(), heads.first()).Deleted);
        // ResultFirst is the "yes" answer: the same question now deletes.
        answer = app::ResultFirst;
        // The flag is cleared here so that the deletion itself has to be what sets it.
        scene().OrderChanged = false;
        // The Delete key takes the same path as DeleteSelection and reports the key as handled.
        QVERIFY(ia.keyDown(Qt::Key_Delete, 0));
        for (int h : heads)
            QVERIFY(rec(scene(), h).Deleted && !rec(scene(), h).Selected);
        QVERIFY(!rec(scene(), scene().SceneCount() - 1).Deleted);
        QCOMPARE(SelCount(scene()), 0);
        QVERIFY(scene().OrderChanged);
        // Nothing selected now: no question at all.
        asked.clear();
        QVERIFY(!ia.DeleteSelection());
        // With an empty selection no question is asked and nothing is deleted.
        QVERIFY(asked.isEmpty());
    }

    void smallViewIgnoresTheMouse()
    {
        const int i = cabinet(scene(), 0, 0);
        ViewTransform v = unitView(ViewPlan);
        SmallSurface small;
        Interaction ia(scene(), tools, v, &small);
        // Through a surface that is not the main one, a full press, move and release changes
        // nothing.
        drag(ia, {0, 0}, {{500, 500}});
        QVERIFY(!rec(scene(), i).Selected);
        QCOMPARE(QPoint(rec(scene(), i).X, rec(scene(), i).Z), QPoint(0, 0));
    }

    void insertedObjectFollowsTheCentre()
    {
        RecordingHost h;
        h.inserting = true;
        const int i = cabinet(scene(), 0, 0);
        SelectOnly(scene(), i);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        ia.setHost(&h);
        ia.ReDefineSelRect(false);
        // The reference point is placed on the selection's centre, not on a mouse press.
        ia.SetMousePtSelRectToCentre();
        ia.mouseMove(0, {1000, 500});
        // Only moves with no button while following; inserting alone does not drag.
        QCOMPARE(QPoint(rec(scene(), i).X, rec(scene(), i).Z), QPoint(0, 0));
        ia.mouseDown(L, {1000, 500});
        ia.mouseMove(L, {1000, 500});
        // Press and move fall on the same point, yet the centre jumps to (1000, 500). The object
        // follows the mouse itself, not the distance it moved.
        QCOMPARE(QPoint(rec(scene(), i).X, rec(scene(), i).Z), QPoint(1000, 500));
        ia.mouseUp(L, {1000, 500});
        // The release goes on to the next insertion exactly once.
        QCOMPARE(h.insertNextCalls, 1);
    }

    void drawingWallsAndPodium()
    {
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        ia.ToDoIt(ToolWalls);
        for (QPointF p :
             {QPointF(-1000, -1000), QPointF(1000, -1000), QPointF(1000, 1000), QPointF(-1000, 1000)}) {
            ia.mouseDown(L, p);
            ia.mouseUp(L, p);
        }
        // Four clicked points give three walls, one between each pair of neighbours.
        QCOMPARE(scene().WallCount(), 3);
        ia.mouseMove(0, {-1000, 0});
        // A move with no button held shows the segment from the last point to the mouse.
        QCOMPARE(int(ia.overlay().kind), int(Interaction::OverlayKind::WallSegment));
        ia.mouseDown(R, {0, 0});
        // The right click ends the drawing; mouseUp returns false, so no context menu opens.
        QVERIFY(!ia.mouseUp(R, {0, 0}));  // finishes, no context menu
        QCOMPARE(scene().WallCount(), 4); // the first room closes itself
        QCOMPARE(tools.Tool, int(ToolMove));
        QCOMPARE(int(ia.overlay().kind), int(Interaction::OverlayKind::None));

        ia.ToDoIt(ToolPodium);
        for (QPointF p : {QPointF(0, 0), QPointF(600, 0), QPointF(600, 400)}) {
            ia.mouseDown(L, p);
            ia.mouseUp(L, p);
        }
        ia.mouseDown(R, {600, 400});
        QVERIFY(!ia.mouseUp(R, {600, 400}));
        QCOMPARE(scene().PodiumCount(), 1);
        QCOMPARE(scene().Podiums[0].cornerCount(), 3);
        // The podium keeps all three clicked corners, and its height comes out as 300.
        QCOMPARE(scene().Podiums[0].Height, 300.0f);
        QCOMPARE(tools.Tool, int(ToolMove));
    }

    // Each tool code reaches its own tool: a right click opens the context menu only where no tool
    // uses the button, and the tools the right button cancels give way to the move tool.
    void rightClickPerTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<int>("toolAfter");
        // With no tool the right button opens the menu and the tool stays as it was.
        QTest::newRow("none") << int(ToolNone) << true << int(ToolNone);
        QTest::newRow("walls") << int(ToolWalls) << false << int(ToolWalls);
        QTest::newRow("podium") << int(ToolPodium) << false << int(ToolPodium);
        QTest::newRow("item") << int(ToolItem) << true << int(ToolItem);
        // The part, rotate and pan tools give way to the move tool on a right click and open no
        // menu.
        QTest::newRow("part") << int(ToolPart) << false << int(ToolMove);
        QTest::newRow("move") << int(ToolMove) << true << int(ToolMove);
        QTest::newRow("rotate") << int(ToolRotate) << false << int(ToolMove);
        QTest::newRow("select") << int(ToolSelect) << true << int(ToolSelect);
        QTest::newRow("pan") << int(ToolPan) << false << int(ToolMove);
        // An unknown code is stored as it is and behaves like having no tool.
        QTest::newRow("unknown code") << 4 << true << 4;
    }
    void rightClickPerTool()
    {
        QFETCH(int, tool);
        QFETCH(bool, menu);
        QFETCH(int, toolAfter);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        ia.ToDoIt(tool);
        // Press and release fall at the same point, so this is a click, not a drag.
        ia.mouseDown(R, {100, 100});
        QCOMPARE(ia.mouseUp(R, {100, 100}), menu);
        QCOMPARE(tools.Tool, toolAfter);
    }

    // Esc after a left click: the wall and podium drawings end and give way to the move tool, the
    // part tool keeps its first corner, the hand gives way at once.
    void escapeAfterAPress_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("toolAfter");
        QTest::addColumn<int>("overlayAfter");
        using K = Interaction::OverlayKind;
        QTest::newRow("walls") << int(ToolWalls) << int(ToolMove) << int(K::None);
        QTest::newRow("podium") << int(ToolPodium) << int(ToolMove) << int(K::None);
        // The part tool keeps its first corner and its rectangle overlay; only a new tool or the
        // second corner ends it.
        QTest::newRow("part") << int(ToolPart) << int(ToolPart) << int(K::PartRect);
        QTest::newRow("rotate") << int(ToolRotate) << int(ToolRotate) << int(K::None);
        QTest::newRow("pan") << int(ToolPan) << int(ToolMove) << int(K::None);
        QTest::newRow("move") << int(ToolMove) << int(ToolMove) << int(K::None);
    }
    void escapeAfterAPress()
    {
        QFETCH(int, tool);
        QFETCH(int, toolAfter);
        QFETCH(int, overlayAfter);
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        ia.ToDoIt(tool);
        ia.mouseDown(L, {100, 100});
        ia.mouseMove(L, {300, 200});
        // Esc is reported as handled for every tool in the table.
        QVERIFY(ia.keyDown(Qt::Key_Escape, 0));
        QCOMPARE(tools.Tool, toolAfter);
        QCOMPARE(int(ia.overlay().kind), overlayAfter);
        QVERIFY(!ia.drawing());
        // Walls or a podium begun before Esc are dropped, not saved.
        QCOMPARE(scene().WallCount(), 0);
        QCOMPARE(scene().PodiumCount(), 0);
    }

    // The part tool's rectangle: two clicks, or a drag released at least 5 pixels away in both
    // directions; the corners snap to the grid and the part is made in the view it was drawn in.
    void partRectangle_data()
    {
        QTest::addColumn<QList<QPointF>>("stroke"); // press, moves, release
        QTest::addColumn<bool>("needsClick");       // the second corner still wants a click
        // The press at (13, 27) snaps to (20, 20), and the later corner (587, 409) snaps to (580,
        // 400), which gives the 560 × 380 rectangle expected below.
        QTest::newRow("two clicks") << QList<QPointF>{{13, 27}} << true;
        QTest::newRow("drag") << QList<QPointF>{{13, 27}, {300, 200}, {587, 409}} << false;
        // A release 3 and 4 pixels from the press is under 5 in both directions, so it counts as a
        // click.
        QTest::newRow("trembling click") << QList<QPointF>{{13, 27}, {16, 31}} << true;
        // A release 574 pixels away in x but only 3 in y still counts as a click.
        QTest::newRow("drag along one direction only") << QList<QPointF>{{13, 27}, {587, 30}} << true;
    }
    void partRectangle()
    {
        QFETCH(QList<QPointF>, stroke);
        QFETCH(bool, needsClick);
        ToolHost h;
        ViewTransform v = unitView(ViewFront);
        Interaction ia(scene(), tools, v);
        ia.setHost(&h);
        ia.ToDoIt(ToolPart);
        tools.ToolKind = KindFront;
        ia.mouseDown(L, stroke.first());
        for (const QPointF &p : stroke.mid(1))
            ia.mouseMove(L, p);
        QVERIFY(!ia.mouseUp(L, stroke.last()));
        QCOMPARE(h.parts.size(), needsClick ? 0 : 1);
        if (needsClick) {
            QCOMPARE(int(ia.overlay().kind), int(Interaction::OverlayKind::PartRect));
            QCOMPARE(tools.Tool, int(ToolPart));
            ia.mouseDown(L, {587, 409});
            ia.mouseUp(L, {587, 409});
        }
        QCOMPARE(h.parts, QList<QRectF>{QRectF(20, 20, 560, 380)});
        QCOMPARE(h.partKinds, QList<int>{KindFront});
        QCOMPARE(h.partViews, QList<int>{ViewFront});
        // Once the part is made, the tool returns to move and the overlay is cleared.
        QCOMPARE(tools.Tool, int(ToolMove));
        QCOMPARE(int(ia.overlay().kind), int(Interaction::OverlayKind::None));
    }

    // The item tool hands the plan press snapped to the grid and the release with its drag length;
    // leaving the tool finishes the pending drawing once.
    void itemToolForwardsToTheWindow()
    {
        ToolHost h;
        ViewTransform v = unitView(ViewPlan);
        Interaction ia(scene(), tools, v);
        ia.setHost(&h);
        ia.ToDoIt(ToolItem);
        ia.mouseDown(L, {13, 27});
        // The release uses the right button, and the window takes it, so no menu is asked for.
        QVERIFY(!ia.mouseUp(R, {313, 427})); // consumed by the window: no context menu
        // The press is passed on snapped to the grid: (13, 27) becomes (20, 20).
        QCOMPARE(h.itemPresses, QList<QPointF>{QPointF(20, 20)});
        // The drag length is measured from the raw press (13, 27) to (313, 427): √(300² + 400²) =
        // 500.
        QCOMPARE(h.itemDragLengths, QList<float>{500.0f});
        ia.ToDoIt(ToolItem);
        // Choosing the item tool again does not finish the pending item.
        QCOMPARE(h.pendingFinished, 0);
        ia.ToDoIt(ToolMove);
        ia.ToDoIt(ToolRotate);
        // Leaving the item tool finishes it once, and a further change of tool does not finish it
        // again.
        QCOMPARE(h.pendingFinished, 1);
        // Only the plan draws items.
        ViewTransform front = unitView(ViewFront);
        Interaction side(scene(), tools, front);
        side.ToDoIt(ToolItem);
        side.mouseDown(L, {13, 27});
        // The press in the front view reaches no host, so the list still holds one press.
        QCOMPARE(h.itemPresses.size(), 1);
    }

    void keys()
    {
        const int i = cabinet(scene(), 0, 0);
        ViewTransform v = unitView(ViewPlan);
        v.setScale(0.5f);
        Interaction ia(scene(), tools, v);
        // Arrows pan by 100 mm; a drawing tool gives way to the move tool.
        tools.Tool = ToolPan;
        ia.keyDown(Qt::Key_Left, 0);
        // At 0.5 pixels per mm, a 100 mm pan is 50 pixels: Left moves OriginX to 50.
        QCOMPARE(v.OriginX(), 50.0f);
        ia.keyDown(Qt::Key_Down, 0);
        // Down moves OriginY by −50 pixels.
        QCOMPARE(v.OriginY(), -50.0f);
        QCOMPARE(tools.Tool, int(ToolMove));
        // Esc drops a rubber band without selecting.
        ia.mouseDown(L, v.toPixel(-400, -400));
        ia.mouseMove(L, v.toPixel(400, 400));
        ia.keyDown(Qt::Key_Escape, 0);
        QCOMPARE(int(ia.overlay().kind), int(Interaction::OverlayKind::None));
        // Esc left the band without selecting what it covered.
        QVERIFY(!rec(scene(), i).Selected);
        // Ctrl+A takes every live record.
        QVERIFY(ia.keyDown(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(rec(scene(), i).Selected);
        QCOMPARE(SelCount(scene()), 1);
        // The A key alone is not handled, so keyDown returns false.
        QVERIFY(!ia.keyDown(Qt::Key_A, 0));
    }
};

// The test runner is built without a GUI application. The .moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(InteractionTest)
#include "interaction_test.moc"
