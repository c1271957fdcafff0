// Worktops: corner processing acceptance, minimum sizes, edging length, the processing label, the
// turn of a dragged line, the library of processings, and the worktop dialog's controller building
// and editing a worktop (one undo step).

#include "boardmaker.h"
#include "codes.h"
#include "database.h"
#include "demobase.h"
#include "demodata.h"
#include "designhistory.h"
#include "desk.h"
#include "deskrec.h"

#include <QtTest>
#include <cmath>

using namespace geometry;
using scene::BoardShape;

// Tests worktop and panel code: free functions that accept, measure, label and store corner
// processings, and the DeskEditor and PanelEditor controllers that build or rebuild scene objects.
// Registering BoardShape as a metatype lets data rows carry whole shapes, which corners() builds
// from (corner, kind, size, angle) tuples. initTestCase opens one DemoBase and adds a worktop
// model for object 301. The slots share this database, so rows one slot adds stay for the next.
// Editor tests make a scene, call NewObject or SetEdit, change fields, then call Ok();
// DesignHistory.record wraps these calls so that undo can show each edit is one step.
Q_DECLARE_METATYPE(scene::BoardShape)

namespace
{

// Corners not listed keep BoardShape's defaults; corners({{0, 1, 5, 0}}) sets only corner 0 to
// kind 1 with size 5 and angle 0.
BoardShape corners(std::initializer_list<std::tuple<int, int, double, double>> list)
{
    BoardShape s;
    for (const auto &[c, kind, r, a] : list) {
        s.s[size_t(c)] = std::uint8_t(kind);
        s.r[size_t(c)] = float(r);
        s.a[size_t(c)] = float(a);
    }
    return s;
}

// A worktop model for demo object 301 (3000 x 600 x 38 mm, mounted at 850 mm) and two edgings.
void addWorktopModel(db::Database &d)
{
    // These numbers feed the editor checks below: Height 3000 is the length (Height0), Width 600
    // gives 60 cm, Depth 38 gives thickness 3.8 cm and Y -850 comes from PlaceHeight 850.
    app::InsertRow(d, QStringLiteral("objmodel"),
                   {{"Nr", 9001},
                    {"Name", "Столешница 3000"},
                    {"Type", 7},
                    {"Width", 600},
                    {"Height", 3000},
                    {"Depth", 38},
                    {"PlaceHeight", 850}});
    d.execute(QStringLiteral("update object set Model = 9001 where Nr = 301"));
    // Nr 2 is inserted first, so the later BorderNr of 1 shows the choice follows the names, not
    // Nr or insert order.
    app::InsertRow(d, QStringLiteral("border"), {{"Nr", 2}, {"Name", "ПВХ 2 мм"}});
    app::InsertRow(d, QStringLiteral("border"), {{"Nr", 1}, {"Name", "АБС 1 мм"}});
}

} // namespace

class DeskTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_base.open(&error), qPrintable(error));
        // Runs once, before any slot, so every editor test finds object 301 with a model.
        addWorktopModel(m_base.database());
    }

    void cornerAcceptance_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("accepted");
        // Kind 0 and kind 3 are refused; kind 1 needs a size of at least 0.1; kind 2 needs a size,
        // and an angle from 1 up to some limit that admits 99 but not 120; NaN is refused.
        QTest::newRow("square") << 0 << 5.0 << 0.0 << false;
        QTest::newRow("unknown kind") << 3 << 5.0 << 45.0 << false;
        QTest::newRow("rounded below 0.1") << 1 << 0.05 << 0.0 << false;
        QTest::newRow("rounded 0.1") << 1 << 0.1 << 0.0 << true;
        QTest::newRow("cut 0.5 degrees") << 2 << 3.0 << 0.5 << false;
        QTest::newRow("cut 1 degree") << 2 << 3.0 << 1.0 << true;
        QTest::newRow("cut 99 degrees") << 2 << 3.0 << 99.0 << true;
        QTest::newRow("cut 120 degrees") << 2 << 3.0 << 120.0 << false;
        QTest::newRow("cut without size") << 2 << 0.0 << 45.0 << false;
        QTest::newRow("size NaN") << 1 << std::nan("") << 0.0 << false;
    }
    void cornerAcceptance()
    {
        QFETCH(int, kind);
        QFETCH(double, size);
        QFETCH(double, angle);
        QFETCH(bool, accepted);
        QCOMPARE(CornerAccepted(kind, size, angle), accepted);
        // A corner that is not accepted is square in every use: no minimum, no label, no edging.
        const BoardShape c = AcceptedCorners(corners({{0, kind, size, angle}}));
        QCOMPARE(c.s[0] != 0, accepted);
        if (!accepted) {
            QCOMPARE(ProcessingMinimum(c), SizeCm{});
            QVERIFY(ProcessingLabel(c).isEmpty());
        }
    }

    void minimumSize()
    {
        // Rounded corners 0 and 1 of 5 cm share the long edge: 10 cm at least.
        QCOMPARE(ProcessingMinimum(corners({{0, 1, 5, 0}, {1, 1, 5, 0}})), (SizeCm{10, 5}));
        // Cuts at 45 degrees run as far across as along: corners 0 and 3 share a short edge.
        QCOMPARE(ProcessingMinimum(corners({{0, 2, 3, 45}, {3, 2, 2, 45}})), (SizeCm{3, 5}));
        // The size fields keep a worktop at least as large as its processing.
        QCOMPARE(ClampDeskSize(3, 300, 0), 5.0);
        // 320 is above the maximum of 300 and comes down to it, while 3 rose to 5 above, where the
        // third argument is 0.
        QCOMPARE(ClampDeskSize(320, 300, 0), 300.0);
        // A third argument of 10 raises the floor: 8 becomes 10.
        QCOMPARE(ClampDeskSize(8, 300, 10), 10.0);
        // NaN falls to the same floor of 5.
        QCOMPARE(ClampDeskSize(std::nan(""), 300, 0), 5.0);
    }

    void edgingLength_data()
    {
        QTest::addColumn<BoardShape>("shape");
        QTest::addColumn<int>("edgeBits");
        QTest::addColumn<double>("cm");
        // For a 200 × 60 board the default edges give 120 cm, that is, the two 60 cm ends.
        const int ends = PackEdges(DefaultEdges());
        QTest::newRow("both ends") << BoardShape{} << ends << 120.0;
        // In these rows 0xAA picks all four sides, 2 × (200 + 60) = 520 cm, and 1|2|128 picks the
        // rounded corner 0 with the two sides next to it.
        QTest::newRow("all sides") << BoardShape{} << 0xAA << 2 * (200.0 + 60.0);
        // The rounded corner 0 takes 5 cm off the front side and the left end, adds a quarter circle.
        QTest::newRow("rounded corner with its sides")
            << corners({{0, 1, 5, 0}}) << (1 | 2 | 128)
            << std::nearbyint((195 + 55 + 2 * M_PI * 5 / 4) * 10) / 10;
        QTest::newRow("cut corner only")
            << corners({{1, 2, 3, 45}}) << 4 << std::nearbyint(std::hypot(3, 3) * 10) / 10;
        QTest::newRow("processed corner not checked") << corners({{1, 2, 3, 45}}) << 0 << 0.0;
    }
    void edgingLength()
    {
        QFETCH(BoardShape, shape);
        QFETCH(int, edgeBits);
        QFETCH(double, cm);
        // UnpackEdges turns the bit mask back into the edge flags that EdgingLengthCm reads.
        QCOMPARE(EdgingLengthCm(shape, 200, 60, UnpackEdges(edgeBits)), cm);
    }

    void processingLabel()
    {
        // From these checks, corner index 0 is labelled 4, index 1 is 3 and index 2 is 2; entries
        // run in ascending label order, joined by ", ", with R and a radius for a rounding and S
        // and A for a cut's size and angle.
        QCOMPARE(ProcessingLabel(corners({{0, 1, 5, 0}, {2, 2, 3.5, 45}})), QStringLiteral("2S3.5A45, 4R5"));
        QCOMPARE(ProcessingLabel(BoardShape{}), QString());
    }

    void lineTurn_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dz");
        QTest::addColumn<double>("turn");
        QTest::newRow("right") << 1000.0 << 0.0 << 0.0;
        QTest::newRow("down the plan") << 0.0 << 500.0 << 90.0;
        QTest::newRow("up the plan") << 0.0 << -500.0 << -90.0;
        QTest::newRow("left and down: +180") << -1000.0 << 1000.0 << 135.0;
        QTest::newRow("left and up: -180") << -1000.0 << -1000.0 << -135.0;
        QTest::newRow("nearly right") << 1000.0 << 0.0001 << 0.0;
    }
    void lineTurn()
    {
        QFETCH(double, dx);
        QFETCH(double, dz);
        QFETCH(double, turn);
        // The start is fixed at (100, 200), so only the difference dx, dz decides the turn, in
        // degrees, positive towards increasing z.
        QCOMPARE(LineTurn(100, 200, 100 + dx, 200 + dz), turn);
    }

    void library()
    {
        db::Database &d = m_base.database();
        const BoardShape twoRounded = corners({{0, 1, 5, 0}, {1, 1, 5, 0}});
        int nr = 0;
        // A new entry is saved, returns true and gives its number through nr.
        QVERIFY(SaveLibraryProcessing(d, twoRounded, &nr));
        // An equal processing is not added again.
        int again = 0;
        // Saving the same shape again returns false and still gives the number of the existing
        // entry.
        QVERIFY(!SaveLibraryProcessing(d, twoRounded, &again));
        QCOMPARE(again, nr);
        QCOMPARE(FindLibraryProcessing(d, twoRounded), std::optional<int>(nr));
        // A radius of 6 instead of 5 at corner 0 makes a different processing.
        QCOMPARE(FindLibraryProcessing(d, corners({{0, 1, 6, 0}, {1, 1, 5, 0}})), std::nullopt);
        const BoardShape bigger = corners({{0, 1, 40, 0}, {1, 1, 40, 0}});
        // The out-parameter may be left out.
        QVERIFY(SaveLibraryProcessing(d, bigger));
        // Offered only when the board is long and wide enough; the kind pattern filters.
        const std::array<std::uint8_t, 4> pattern{1, 1, 0, 0};
        // Two R5 corners need 10 × 5 and two R40 corners need 80 × 40: at 60 × 60 only the first
        // fits, at 80 × 60 both do, and at 80 × 30 the width of 30 shuts out the second.
        QCOMPARE(LibraryProcessings(d, pattern, 60, 60).size(), size_t(1));
        QCOMPARE(LibraryProcessings(d, pattern, 80, 60).size(), size_t(2));
        QCOMPARE(LibraryProcessings(d, pattern, 80, 30).size(), size_t(1));
        // No saved entry has kind 2 at corner 0, so the pattern matches none of them.
        QCOMPARE(LibraryProcessings(d, {2, 0, 0, 0}, 300, 60).size(), size_t(0));
        // Values typed by the user never become part of the statement.
        QCOMPARE(FindLibraryProcessing(d, corners({{0, 2, 1, 45}})), std::nullopt);
    }

    void refusals()
    {
        scene::Scene s(*m_base.workspace);
        DeskEditor e(s);
        DeskRefusal why;
        // An object number that is not in the table is refused, and both the title and the text
        // are filled.
        QVERIFY(!e.NewObject(999999, 0, 0, 1000, 0, &why));
        QCOMPARE(why.text, QStringLiteral("Объект не найден"));
        QCOMPARE(why.title, QStringLiteral("Создание объекта"));
        // Object 302 has no model: nothing is said and nothing made.
        why = {};
        QVERIFY(!e.NewObject(302, 0, 0, 1000, 0, &why));
        QVERIFY(why.text.isEmpty());
        // A Model pointing at a missing objmodel row gives its own message; Model is then set back
        // to null so object 302 ends as it started.
        m_base.database().execute(QStringLiteral("update object set Model = 9999 where Nr = 302"));
        QVERIFY(!e.NewObject(302, 0, 0, 1000, 0, &why));
        QCOMPARE(why.text, QStringLiteral("Макет не найден"));
        m_base.database().execute(QStringLiteral("update object set Model = null where Nr = 302"));
        // None of the refused calls added anything to the scene.
        QCOMPARE(s.SceneCount(), 0);
    }

    void newWorktopAlongTheLine_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("turn");
        QTest::newRow("to the right") << QPointF(100, 200) << QPointF(1300, 200) << 0;
        QTest::newRow("down the plan") << QPointF(0, 0) << QPointF(0, 1500) << 90;
        QTest::newRow("left and down") << QPointF(2000, 0) << QPointF(1000, 1000) << 135;
    }
    void newWorktopAlongTheLine()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(int, turn);
        scene::Scene s(*m_base.workspace);
        DeskEditor e(s);
        DeskRefusal why;
        QVERIFY(e.NewObject(301, from.x(), from.y(), to.x(), to.y(), &why));
        QCOMPARE(e.caption(), QStringLiteral("Новый объект: Столешница 38 мм, камень серый / Столешницы"));
        // Length in cm comes from the line's length in mm, rounded; for (2000, 0) to (1000, 1000),
        // hypot = 1414.2 → 1414 → 141.4.
        const double len = std::nearbyint(std::hypot(to.x() - from.x(), to.y() - from.y())) / 10;
        QCOMPARE(e.length(), len);
        QCOMPARE(e.width(), 60.0);
        QCOMPARE(e.thickness(), 3.8);
        QCOMPARE(e.placeHeight(), 85.0); // the model's height: nothing is selected
        // The default edges are the two 60 cm ends, as in the edgingLength rows.
        QCOMPARE(e.edgingLength(), 120.0);
        // Ok() builds the object and returns its index in SceneObjs.
        const int i = e.Ok();
        const scene::SceneObj &o = s.SceneObjs[size_t(i)];
        QCOMPARE(int(o.Kind), 7);
        QCOMPARE(int(o.Source), int(scene::SourceWorktop));
        // Height holds the length back in mm: 141.4 cm becomes 1414.
        QCOMPARE(o.Height, int(std::lround(len * 10)));
        QCOMPARE(o.Width, 600);
        QCOMPARE(o.Depth, 38);
        QCOMPARE(o.Height0, 3000);
        QCOMPARE(o.Width0, 600);
        QCOMPARE(o.turnDegrees() % 360, turn);
        // Y is the model's place height of 850 mm, negated.
        QCOMPARE(o.Y, -850);
        QCOMPARE(o.Object, 301);
        QCOMPARE(o.Name, QStringLiteral("Столешница 38 мм, камень серый"));
        QVERIFY(o.Price > 0);
        QVERIFY(o.Art.startsWith(QStringLiteral("ST38-KS")));
        QVERIFY(!o.Faces.empty());
        // The line's start is corner 0: both ends of the line lie on the worktop's back edge.
        auto onBoard = [&](const QPointF &p) {
            const auto &out = o.Views[0].Outline;
            return p.x() >= o.X + out[0].h - 1 && p.x() <= o.X + out[2].h + 1 &&
                   p.y() >= o.Z + out[0].v - 1 && p.y() <= o.Z + out[2].v + 1;
        };
        QVERIFY(onBoard(from));
        QVERIFY(onBoard(to));
        QCOMPARE(o.SubIndex, 0);
        // The first desk record must point back at the new object through Owner.
        const scene::DeskRec &d = s.Desks[0];
        QCOMPARE(d.Owner, i);
        QCOMPARE(d.Edges, DefaultEdges());
        // EdgeLength is kept in mm: 120 cm becomes 1200.
        QCOMPARE(d.EdgeLength, 1200.f);
        QCOMPARE(d.BorderNr, 1); // the first by name
        QCOMPARE(d.Corners[2][0], float(len));
    }

    void processingGrowsTheWorktop()
    {
        scene::Scene s(*m_base.workspace);
        DeskEditor e(s);
        // A 100 mm line gives a 10 cm worktop, too short for the processing set next.
        QVERIFY(e.NewObject(301, 0, 0, 100, 0, nullptr));
        QCOMPARE(e.length(), 10.0);
        // Two R8 corners need a minimum of 16 × 8, so the length rises from 10 to 16.
        e.SetPict(corners({{0, 1, 8, 0}, {1, 1, 8, 0}, {2, 2, 4, 0.5}}));
        QCOMPARE(e.length(), 16.0);         // the processing's minimum
        QCOMPARE(int(e.corners().s[2]), 0); // the cut at 0.5 degrees stays square
        QVERIFY(e.edges()[0] && e.edges()[2] && !e.edges()[4]);
        QCOMPARE(e.label(), QStringLiteral("3R8, 4R8"));
        // A narrower worktop loses the edging of its back edge.
        e.setEdge(1, true);
        e.setWidth(45);
        QCOMPARE(e.width(), 45.0);
        QVERIFY(!e.edges()[1]);
        // Width 1 is raised to 8, the processing's minimum across.
        e.setWidth(1);
        QCOMPARE(e.width(), 8.0);
        const int i = e.Ok();
        const scene::SceneObj &o = s.SceneObjs[size_t(i)];
        // Sizes in mm: 16 cm long, 8 cm wide.
        QCOMPARE(o.Height, 160);
        QCOMPARE(o.Width, 80);
        QCOMPARE(int(s.Desks[0].s[0]), 1);
        QCOMPARE(s.Desks[0].r[1], 8.f);
        // The rebuilt outline must hold no NaN or infinity after the clamping.
        for (float v : {o.Views[0].Outline[0].h, o.Views[0].Outline[2].v})
            QVERIFY(std::isfinite(v));
    }

    void editKeepsCornerZeroAndIsOneStep()
    {
        scene::Scene s(*m_base.workspace);
        scene::DesignHistory history(s);
        int i = -1;
        // Creation is recorded as one history step; the line from (500, 300) to (500, 2300) is
        // 2000 mm, so the worktop is 200 cm long and turned 90 degrees.
        QVERIFY(history.record(QStringLiteral("Столешница"), [&] {
            DeskEditor e(s);
            QVERIFY(e.NewObject(301, 500, 300, 500, 2300, nullptr));
            i = e.Ok();
        }));
        QCOMPARE(s.Desks.size(), size_t(1));
        // A copy, so the positions can be compared after the edit.
        const scene::SceneObj before = s.SceneObjs[size_t(i)];
        DeskEditor e(s);
        QVERIFY(e.SetEdit(i, nullptr));
        QCOMPARE(e.length(), 200.0);
        QCOMPARE(e.edges(), DefaultEdges());
        QVERIFY(history.record(QStringLiteral("Свойства"), [&] {
            e.setLength(150);
            e.setEdge(1, true);
            QCOMPARE(e.Ok(), i);
        }));
        const scene::SceneObj &after = s.SceneObjs[size_t(i)];
        QCOMPARE(after.Height, 1500);
        QCOMPARE(after.turnDegrees(), 90);
        // Corner 0 (the line's start) stays: the worktop shortened at its far end.
        QCOMPARE(after.Z + after.Views[0].Outline[0].v, before.Z + before.Views[0].Outline[0].v);
        // Shortening from 200 to 150 cm moves the far end 500 mm.
        QCOMPARE(after.Z + after.Views[0].Outline[2].v + 500, before.Z + before.Views[0].Outline[2].v);
        QCOMPARE(s.Desks.size(), size_t(1));
        QVERIFY(s.Desks[0].Edges[1]);
        // The first undo reverts the whole edit, both length and edge; the second removes the
        // worktop together with its desk record.
        history.undo();
        QCOMPARE(s.SceneObjs[size_t(i)].Height, 2000);
        QVERIFY(!s.Desks[0].Edges[1]);
        history.undo();
        QCOMPARE(s.SceneCount(), 0);
        QVERIFY(s.Desks.empty());
    }

    void wallPanel()
    {
        db::Database &d = m_base.database();
        // A model 2400 long and 600 wide, placed at 900.
        app::InsertRow(d, QStringLiteral("objmodel"),
                       {{"Nr", 9002},
                        {"Name", "Панель"},
                        {"Type", 70},
                        {"Width", 600},
                        {"Height", 2400},
                        {"Depth", 6},
                        {"PlaceHeight", 900}});
        // defaultcolor 3355443 is expected later as the built object's Color.
        d.execute(
            QStringLiteral("insert into object (Nr, Art, Name, Type, Grp, Model, Unit, defaultcolor) values "
                           "(9101, 'WP-1', 'Стеновая панель', 70, 0, 9002, 1, 3355443)"));
        scene::Scene s(*m_base.workspace);
        scene::DesignHistory history(s);
        PanelEditor p(s);
        QVERIFY(p.NewObject(9101, nullptr));
        // Sizes in cm from the model: 2400 → 240 and 600 → 60.
        QCOMPARE(p.length, 240.0);
        QCOMPARE(p.width, 60.0);
        // The longer side is limited by the larger maximum, the other by the smaller.
        p.length = 50;
        p.width = 300;
        // The longer side, width 300, is brought down to the larger maximum, 240; length 50 is
        // within the smaller maximum, 60. True means a value changed, so the second call returns
        // false.
        QVERIFY(p.clampToModel());
        QCOMPARE(p.width, 240.0);
        QCOMPARE(p.length, 50.0);
        QVERIFY(!p.clampToModel());
        int i = -1;
        QVERIFY(history.record(QStringLiteral("Панель"), [&] { i = p.Ok(); }));
        const scene::SceneObj &o = s.SceneObjs[size_t(i)];
        QCOMPARE(int(o.Source), int(scene::SourceWallPanel));
        QCOMPARE(int(o.Kind), 70);
        QCOMPARE(o.TypeName, QStringLiteral("Стеновые панели"));
        QVERIFY(o.RotX);
        QCOMPARE(o.Y, -900);
        QCOMPARE(o.Color, 3355443);
        // Height 500 and Width 2400 are the 50 and 240 cm in mm.
        QCOMPARE(o.Height, 500);
        QCOMPARE(o.Width, 2400);
        // Edited: rebuilt where it stands, still upright and turned as before.
        TurnRecord(s, i, 90);
        s.SceneObjs[size_t(i)].X = 700;
        PanelEditor e(s);
        QVERIFY(e.SetEdit(i));
        e.length = 80;
        // Editing returns the same index instead of adding an object.
        QCOMPARE(e.Ok(), i);
        const scene::SceneObj &r = s.SceneObjs[size_t(i)];
        QCOMPARE(r.Height, 800);
        QCOMPARE(r.X, 700);
        QCOMPARE(r.Y, -900);
        QCOMPARE(r.turnDegrees(), 90);
        QVERIFY(r.RotX);
        // One undo removes the panel, so creating it was one step.
        history.undo();
        QCOMPARE(s.SceneCount(), 0);
    }

    // Constructor mode: the panel dialog edits a body board or a back panel; what is changed goes
    // to every selected board of the same kind, each keeping its place, turn, stand and own sizes.
    void constructorBoardsChangeTogether()
    {
        app::Session ses;
        ses.CtrMode = true;
        // The scene is built on this session, not the demo workspace, so that constructor mode
        // applies.
        scene::Scene s(&ses);
        scene::DesignHistory history(s);
        // Makes a board, optionally stands it upright and turns it, then overwrites its position;
        // the index is returned.
        auto board = [&](int kind, double len, double wid, double thick, bool stand, int turn, int x, int y,
                         int z) {
            MakeBoardArgs a;
            a.kind = kind;
            a.length = len;
            a.width = wid;
            a.thickness = thick;
            a.color = 0x334455;
            const int i = MakeBoard(s, a);
            if (stand) StandUpright(s, i, true);
            if (turn) TurnRecord(s, i, turn);
            scene::SceneObj &o = s.SceneObjs[size_t(i)];
            o.X = x, o.Y = y, o.Z = z;
            return i;
        };
        // flat, side and other are body boards in different stands and turns, back is another
        // kind, and loose is a body board left unselected.
        const int flat = board(scene::KindBody, 60, 56, 1.6, false, 0, 100, -700, 200);
        const int side = board(scene::KindBody, 72, 56, 1.6, true, 90, 600, -16, 0);
        const int other = board(scene::KindBody, 40, 30, 1.6, true, 0, 900, -300, 50);
        const int back = board(scene::KindBack, 70, 60, 0.5, true, 0, 0, 0, -10);
        const int loose = board(scene::KindBody, 50, 50, 1.6, false, 0, 2000, 0, 0);
        for (int i : {flat, side, other, back})
            s.SceneObjs[size_t(i)].Selected = true;
        const std::vector<scene::SceneObj> before = s.SceneObjs;
        const int count = s.SceneCount();

        PanelEditor e(s);
        QVERIFY(e.SetEdit(side));
        QCOMPARE(e.caption(), QStringLiteral("Элемент каркаса"));
        QCOMPARE(e.kind(), int(scene::KindBody));
        QVERIFY(e.showsColorAs());
        QVERIFY(!e.showsMaterial());
        QCOMPARE(e.thickness, 1.6);
        QCOMPARE(e.length, 72.0);
        // 1.6 → 1.8 cm means Depth changes from 16 to 18 mm.
        e.thickness = 1.8;
        e.colorAs = 1;
        QVERIFY(history.record(QStringLiteral("Свойства"), [&] { QCOMPARE(e.Ok(), side); }));
        QCOMPARE(s.SceneCount(), count);
        // Three rebuilt: the selected body boards; back is another kind and loose is not selected.
        QCOMPARE(e.rebuilt().size(), size_t(3));
        for (int i : {flat, side, other}) {
            const scene::SceneObj &o = s.SceneObjs[size_t(i)], &b = before[size_t(i)];
            QCOMPARE(o.Depth, 18);
            QCOMPARE(o.Height, b.Height); // its own length and width
            QCOMPARE(o.Width, b.Width);
            QCOMPARE(o.X, b.X);
            QCOMPARE(o.Y, b.Y);
            QCOMPARE(o.Z, b.Z);
            QCOMPARE(o.RotX, b.RotX);
            QCOMPARE(o.turnDegrees(), b.turnDegrees());
            QCOMPARE(o.PlaceHeight, b.PlaceHeight);
            QCOMPARE(o.DrawColor, b.DrawColor);
            QCOMPARE(int(o.Kind), int(scene::KindBody));
            QCOMPARE(int(o.ColorAs), 1);
            QVERIFY(o.Selected);
            // Still the board it was, only thicker: its box grew by 2 mm across the face.
            const MeshBox nb = FacesBox(o), ob = FacesBox(b);
            // Only the thickness changes, by 2 mm, so the sum of the three box extents grows by 2
            // whichever axis the thickness lies on.
            const double grew = (nb.maxX - nb.minX) + (nb.maxY - nb.minY) + (nb.maxZ - nb.minZ) -
                                ((ob.maxX - ob.minX) + (ob.maxY - ob.minY) + (ob.maxZ - ob.minZ));
            QVERIFY2(std::abs(grew - 2) < 0.01, qPrintable(QString::number(grew)));
        }
        // Another kind and a board not selected stay as they were; only the rebuilt are selected.
        QCOMPARE(s.SceneObjs[size_t(back)].Faces, before[size_t(back)].Faces);
        QVERIFY(!s.SceneObjs[size_t(back)].Selected);
        // The whole object compares equal, not just its faces.
        QCOMPARE(s.SceneObjs[size_t(loose)], before[size_t(loose)]);

        // The whole edit is one step.
        history.undo();
        // After one undo the faces and depth are back, and ColorAs is 0 again.
        for (int i : {flat, side, other, back, loose}) {
            QCOMPARE(s.SceneObjs[size_t(i)].Faces, before[size_t(i)].Faces);
            QCOMPARE(s.SceneObjs[size_t(i)].Depth, before[size_t(i)].Depth);
            QCOMPARE(int(s.SceneObjs[size_t(i)].ColorAs), 0);
        }
    }

    void constructorBackPanel()
    {
        app::Session ses;
        ses.CtrMode = true;
        scene::Scene s(&ses);
        MakeBoardArgs a;
        a.kind = scene::KindBack;
        a.length = 70;
        a.width = 60;
        a.thickness = 0.5;
        const int back = MakeBoard(s, a);
        // A second back panel with thickness 0, to see what the dialog shows for it.
        a.thickness = 0; // a back panel drawn without a thickness
        const int sheet = MakeBoard(s, a);
        s.SceneObjs[size_t(back)].Selected = true;
        PanelEditor e(s);
        QVERIFY(e.SetEdit(back));
        QCOMPARE(e.caption(), QStringLiteral("Задняя стенка"));
        QCOMPARE(e.kind(), int(scene::KindBack));
        QVERIFY(!e.showsMaterial());
        QVERIFY(!e.showsColorAs());
        QCOMPARE(e.thickness, 0.5);
        e.length = 80;
        e.Ok();
        const scene::SceneObj &o = s.SceneObjs[size_t(back)];
        QCOMPARE(int(o.Kind), int(scene::KindBack));
        QCOMPARE(o.Depth, 5);
        QCOMPARE(o.Height, 800);
        // The rebuilt back panel still has a shape entry, with the default corner kinds, and its
        // SubIndex points at that entry.
        QCOMPARE(RecordCorners(s, back).s, scene::BoardShape{}.s); // still has its shape entry
        QVERIFY(o.SubIndex >= 0 && s.BoardShapes[size_t(o.SubIndex)].Obj == back);
        PanelEditor t(s);
        QVERIFY(t.SetEdit(sheet));
        // For the zero-thickness panel the dialog shows BackPanelThicknessCm.
        QCOMPARE(t.thickness, BackPanelThicknessCm);

        // Outside the constructor a body board is not the panel dialog's.
        ses.CtrMode = false;
        PanelEditor n(s);
        // The same back panel is refused once constructor mode is off.
        QVERIFY(!n.SetEdit(back));
    }

    // The bend: a quarter circle needs 2 pi r / 4; a bend that cannot be built changes no board.
    void constructorBoardBend()
    {
        // 2π × 30 / 4 = 47.12, rounded to 47.1; 0 and NaN give 0.
        QCOMPARE(QuarterArcCm(30), 47.1);
        QCOMPARE(QuarterArcCm(0), 0.0);
        QCOMPARE(QuarterArcCm(std::nan("")), 0.0);
        app::Session ses;
        ses.CtrMode = true;
        scene::Scene s(&ses);
        MakeBoardArgs a;
        a.kind = scene::KindBody;
        a.length = 60;
        a.width = 40;
        a.thickness = 1.6;
        const int one = MakeBoard(s, a);
        const int two = MakeBoard(s, a);
        s.SceneObjs[size_t(one)].Selected = s.SceneObjs[size_t(two)].Selected = true;
        PanelEditor e(s);
        QVERIFY(e.SetEdit(one));
        e.radius = 30;
        // Both selected boards get this radius and length.
        e.length = QuarterArcCm(e.radius);
        e.Ok();
        for (int i : {one, two}) {
            // The radius is stored in mm (300) and the length as 471 mm.
            QCOMPARE(RecordCorners(s, i).Radius, 300.f);
            QCOMPARE(s.SceneObjs[size_t(i)].Height, 471);
        }
        PanelEditor back(s);
        QVERIFY(back.SetEdit(two));
        // A new editor on the second board reads the radius back in cm.
        QCOMPARE(back.radius, 30.0);

        const std::vector<scene::SceneObj> before = s.SceneObjs;
        const std::vector<scene::BoardShape> shapes = s.BoardShapes;
        PanelEditor bad(s);
        QVERIFY(bad.SetEdit(one));
        // A radius of 0.01 over 3000 cm makes Ok() throw BoardError, and the check below shows the
        // throw leaves both objects and shapes as they were.
        bad.radius = 0.01; // far too many segments
        bad.length = 3000;
        QVERIFY_THROWS_EXCEPTION(BoardError, bad.Ok());
        QCOMPARE(s.SceneObjs, before);
        QCOMPARE(s.BoardShapes, shapes);
    }

    void fitToSelection()
    {
        scene::Scene s(*m_base.workspace);
        // With nothing selected there is nothing to fit.
        QVERIFY(!FitToSelection(s).any);
        MakeBoardArgs a;
        a.length = 60;
        a.width = 56;
        a.thickness = 72; // a cabinet-like box 720 mm high
        a.placeHeight = 10;
        a.heightPos = 10;
        a.x = 1000;
        a.z = 0;
        const int k1 = MakeBoard(s, a);
        a.x = 1600;
        const int k2 = MakeBoard(s, a);
        s.SceneObjs[size_t(k1)].Selected = s.SceneObjs[size_t(k2)].Selected = true;
        const SelectionFit f = FitToSelection(s);
        QVERIFY(f.any);
        QCOMPARE(f.turn, 0);
        // The box centre is at 1000 and the length is 600 mm, so the left edge is 1000 - 300 =
        // 700.
        QCOMPARE(f.x, 700.0); // the first box's left edge (the reference point is its centre)
        // From 700 to 1600 + 300 = 1900 is 1200 mm, that is, 120 cm.
        QCOMPARE(f.lengthCm, 120.0);
        QCOMPARE(f.placeHeightCm, 10.0 + 72); // the top of the boxes
    }

private:
    // Held by value and opened in initTestCase; the scenes are built on its workspace.
    geomtest::DemoBase m_base;
};

QTEST_MAIN(DeskTest)
#include "desk_test.moc"
