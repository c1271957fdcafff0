// The design window driven like a user: layout and the main-view swap, the commands that depend on
// the selection, inserting, replacing and mirroring cabinets, the status bar, the grid step, the
// mouse wheel, and the room dialog's sizes. The modules above the scene are replaced by small
// fakes that append box-shaped cabinets.

#include "builders.h"
#include "button.h"
#include "designcommands.h"
#include "digit.h"
#include "fdesign.h"
#include "fedithheight.h"
#include "fmakeroom.h"
#include "frontrec.h"
#include "handlerec.h"
#include "render3d.h"
#include "room.h"
#include "scene.h"
#include "selection.h"
#include "settings.h"
#include "testworkspace.h"
#include "turn.h"
#include "utilities.h"
#include "view3d.h"
#include "viewtestscene.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

// One message seen by the fake message handler; the handler's third argument is not kept.
struct Shown {
    QString text, title;
    short icon = 0;
};

// Returns a reference into SceneObjs; the tests fetch it afresh each time rather than holding it
// across calls that append records.
SceneObj &obj(scene::Scene &scene, int i)
{
    return scene.SceneObjs[size_t(i)];
}

// Clicks at the button's centre, so the press lands inside it whatever size the layout gave it.
void click(Button *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// A catalogue cabinet of the fakes: a box with a name, type and orientation.
int cabinet(scene::Scene &scene, int x, int z, int w = 600, const QString &name = QStringLiteral("Стол 600"),
            int orientation = 1)
{
    // Every fake cabinet is 850 high and 560 deep; only its width and position vary.
    const int i = viewtest::addBox(scene, x, z, w, 850, 560, name);
    SceneObj &o = obj(scene, i);
    o.Name = name;
    o.TypeName = QStringLiteral("Напольные");
    o.GroupName = QStringLiteral("Прованс");
    // Orientation 0 makes mirroring refuse; 2 shows as the right-hand variant in the status;
    // mirroring turns 1 into 2.
    o.Orientation = std::uint8_t(orientation);
    // The catalogue number encodes the width, e.g. 600 wide gives 106, which BoxBuilders turns
    // back into (106 % 100) * 100 = 600 and m_types knows as type 1.
    o.Object = 100 + w / 100;
    return i;
}

} // namespace

// Catalogue objects are boxes (nr % 100) * 100 mm wide, placed and turned as the makers would.
struct BoxBuilders : Builders {
    // The width comes from the number alone: 108 gives an 800 wide box, the one
    // replaceKeepsPositionAndTurn expects; the unnamed int is ignored.
    BuildResult loadObject(Scene &scene, int nr, int, const Placement &at) override
    {
        const int w = (nr % 100) * 100;
        const int head = cabinet(scene, 0, 0, w, QStringLiteral("Шкаф %1").arg(w));
        // The model's own height is zero. So the 850 that replaceKeepsPositionAndTurn finds on the
        // replacement cannot come from the model itself.
        obj(scene, head).PlaceHeight = 0; // the model's own mounting height
        PlaceObjectAt(scene, head, int(at.x), int(at.y), int(at.z));
        // A zero angle skips TurnObject, so an unturned insertion keeps turnDegrees 0.
        if (at.angle != 0) TurnObject(scene, head, int(at.angle));
        // The new head is selected, so after a build the window's selection is the new object, as
        // the replace test checks.
        obj(scene, head).Selected = true;
        return {head, QString()};
    }
};

// Each slot runs between init and cleanup on a fresh workspace, scene and message log; makeWindow
// builds the window only for the slots that need one.
class DesignTest : public QObject
{
    Q_OBJECT
    BoxBuilders m_builders;
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    std::unique_ptr<scenetest::TestWorkspace> m_ws; // carries the builders
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

    std::unique_ptr<fDesign> m_w;
    // Copied into each window by makeWindow; tests that change services after that go through
    // m_w->services() instead.
    DesignServices m_services; // what the windows made by makeWindow are given
    QList<Shown> m_msgs;
    int m_treeOpened = 0;
    // Returned by the fake handler for every question. In closingAsksBeforeLosingTheScene, 6 lets
    // the window close and 7 keeps it open.
    short m_answer = 6;     // what the user answers a question with
    // Catalogue numbers the fake insert lookup knows, with their model types. 300 is type 3, so
    // replacing a type-1 cabinet by it fails as a type mismatch.
    QMap<int, int> m_types; // object -> model type

    // The window's own controls, found by their names.
    template <class T> T *control(const char *name) const
    {
        // Controls are found by object name. A missing one aborts the whole run through qFatal
        // rather than returning null to the test.
        T *c = m_w->findChild<T *>(QString::fromLatin1(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    Button *button(const char *name) const { return control<Button>(name); }
    QAction *action(const char *name) const { return control<QAction>(name); }
    QMenu *menu(const char *name) const { return control<QMenu>(name); }
    QFrame *frame(const char *name) const { return control<QFrame>(name); }

    // The modes are set before the window is built, because its title, main view, menus and grid
    // step depend on them, as constructorModeLooks checks.
    void makeWindow(bool ctr = false)
    {
        scene().session().CtrMode = ctr;
        scene().session().XMode = false;
        m_w = std::make_unique<fDesign>(scene(), m_services);
        m_w->resize(1200, 800);
        m_w->show();
        // Geometry is checked only after the window is really exposed; Relayout then lays out the
        // views on that actual size.
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        m_w->Relayout(true);
    }

private slots:
    // Order matters: the builders are set on the new workspace before the scene is emplaced with
    // it, so builds from the scene reach BoxBuilders.
    void init()
    {
        m_ws = std::make_unique<scenetest::TestWorkspace>();
        m_ws->workspace.setBuilders(&m_builders);
        m_fixture.emplace(m_ws->workspace);
        tools = {};
        scene().ClearScene();
        m_msgs.clear();
        m_treeOpened = 0;
        m_answer = 6;
        // Reset here because individual tests change the answer and could change the known types.
        m_types = {{101, 1}, {102, 1}, {106, 1}, {108, 1}, {300, 3}, {702, 2}};
        // Every message is recorded, and the current m_answer is given back as the user's reply.
        app::setMessageHandler([this](const QString &text, short icon, short, const QString &title) {
            m_msgs << Shown{text, title, icon};
            return m_answer;
        });
        DesignServices s;
        s.openCatalogueTree = [this](fDesign *) { ++m_treeOpened; };
        // Unknown numbers give type 0 and false; known ones pass their type out through the
        // reference.
        s.lookupForInsert = [this](int nr, int &type) {
            type = m_types.value(nr, 0);
            return m_types.contains(nr);
        };
        // Built fresh per test so no fake from an earlier test, such as one installed through
        // m_w->services(), leaks in.
        m_services = s;
    }
    void cleanup()
    {
        // The window goes first, before the scene it was built on is cleared. The handler is
        // removed so later messages no longer reach this object.
        m_w.reset();
        scene().ClearScene();
        m_services = {};
        app::setMessageHandler({});
        scene().session().CtrMode = false;
    }

    // ---------------------------------------------------------------- layout

    void layoutRule_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("rowH");
        // 18000 x 12000 twips, top 600, status 330: h = 15 * round((12000-330-600-60)/45) = 15*245
        QTest::newRow("ordinary") << 18000 << 12000 << true << 4492 << 3675;
        // The column width is (w - 30) / 4 rounded down: 18000 gives 4492, 1230 gives exactly 300,
        // the least valid, and 1229 gives 299.
        QTest::newRow("just wide enough") << 1230 << 12000 << true << 300 << 3675;
        QTest::newRow("too narrow") << 1229 << 12000 << false << 299 << 3675;
        // 1000 twips leave (1000 - 330 - 600 - 60) / 45 = 0.2 rows, rounded to 0, so the layout is
        // invalid.
        QTest::newRow("too low") << 18000 << 1000 << false << 4492 << 0;
    }
    void layoutRule()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, valid);
        QFETCH(int, c);
        QFETCH(int, rowH);
        const DesignLayout l = ComputeDesignLayout(w, h, 600, 330);
        QCOMPARE(l.valid, valid);
        QCOMPARE(l.colWidth, c);
        QCOMPARE(l.rowHeight, rowH);
        if (!valid) return;
        // The main view spans three columns and is as tall as the three small rows with their two
        // 15 gaps, so both sides end level.
        QCOMPARE(l.main, QRect(15, 600, 3 * c, 3 * rowH + 30));
        QCOMPARE(int(l.small.size()), 3);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(l.small[size_t(k)], QRect(3 * c + 30, 600 + k * (rowH + 15), c, rowH));
    }

    // An invalid layout must leave the views where they were, not shrink them; a valid size
    // afterwards moves them again.
    void narrowWindowKeepsLayout()
    {
        makeWindow();
        const QRect main = m_w->planView()->geometry(), small = m_w->frontView()->geometry();
        QVERIFY(main.width() > small.width());
        // At 15 twips per pixel, 75 pixels give 1125 twips, below the 1230 that the layout rule
        // needs.
        m_w->resize(75, 800); // 1125 twips: the usable width is below 1200
        QCoreApplication::processEvents();
        QCOMPARE(m_w->planView()->geometry(), main);
        QCOMPARE(m_w->frontView()->geometry(), small);
        m_w->resize(1000, 700);
        QCoreApplication::processEvents();
        QVERIFY(m_w->planView()->geometry() != main);
        // The status bar sits under the main picture, as wide as it.
        QCOMPARE(frame("frStatus")->geometry().left(), m_w->planView()->geometry().left());
        QCOMPARE(frame("frStatus")->width(), m_w->planView()->width());
        QVERIFY(frame("frStatus")->geometry().top() > m_w->planView()->geometry().bottom());
    }

    // Clicking a small view swaps it into the main rectangle. The 3D view hides the plan-only
    // frame and buttons, takes the pan tool and disables the objects menu.
    void clicking3dMakesItMain()
    {
        makeWindow();
        QCOMPARE(m_w->mainPicture(), m_w->planView());
        const QRect bigRect = m_w->planView()->geometry();
        QTest::mouseClick(m_w->view3D(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(m_w->mainPicture(), m_w->view3D());
        // The 3D view takes over exactly the rectangle the plan had.
        QCOMPARE(m_w->view3D()->geometry(), bigRect);
        QVERIFY(frame("frMRDobj")->isHidden());
        for (Button *b : {button("fbSnap2Grid"), button("fbShowGrid"), button("fbGridProp"),
                          button("fbDiscreetRotating"), button("fbShowDims")})
            QVERIFY2(b->isHidden(), qPrintable(b->objectName()));
        QVERIFY(!button("fb3dInLines")->isHidden());
        QCOMPARE(m_w->state(), int(ToolPan));
        QVERIFY(button("fbMoveCamera")->isChecked());
        QVERIFY(!menu("mObjects")->isEnabled());
        // Back to the plan: the move tool and the frames return.
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_w->mainPicture(), m_w->planView());
        QVERIFY(!frame("frMRDobj")->isHidden());
        QCOMPARE(m_w->state(), int(ToolMove));
        QVERIFY(m_w->planView()->IsMain());
        // The 3D view has gone back to a small slot, so it no longer covers the centre of the main
        // rectangle.
        QVERIFY(!m_w->view3D()->geometry().contains(bigRect.center()));
    }

    void constructorModeLooks()
    {
        makeWindow(true);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("Конструирование макетов"));
        // In constructor mode the front view is main from the start.
        QCOMPARE(m_w->mainPicture(), m_w->frontView());
        QVERIFY(frame("frMain")->isHidden());
        QVERIFY(!frame("frConstructor")->isHidden());
        QCOMPARE(menu("mProject")->title(), QStringLiteral("Макет"));
        QVERIFY(!menu("mRoom")->menuAction()->isVisible());
        QVERIFY(action("mbCreateParts")->isVisible());
        QVERIFY(!action("mbInsert")->isVisible());
        // The grid step is 10 here; gridStepSubmenu shows the interior-design steps start at 10
        // for the menu's first item.
        QCOMPARE(scene().GridStep, 10.0f);
        QVERIFY(!scene().FixPlaceHeight && !scene().FixByWalls && !scene().ShowDims);
        // Fronts and back panels only with the front view as main.
        QVERIFY(button("fbMakeFront")->isEnabled());
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!button("fbMakeFront")->isEnabled());
        QVERIFY(!action("mbBack")->isEnabled());
    }

    // ---------------------------------------------------------------- selection

    void replaceDisabledWithTwoSelected()
    {
        makeWindow();
        // Two cabinets 1200 apart, so neither overlaps the other.
        const int a = cabinet(scene(), -600, 0), b = cabinet(scene(), 600, 0);
        obj(scene(), a).Selected = obj(scene(), b).Selected = true;
        m_w->SelectionChanged();
        QVERIFY(!action("mbReplace")->isEnabled());
        QVERIFY(!button("fbInsertObjectDd")->isEnabled());
        QVERIFY(action("mbMirror")->isEnabled());
        obj(scene(), b).Selected = false;
        m_w->SelectionChanged();
        QVERIFY(action("mbReplace")->isEnabled());
        QVERIFY(button("fbInsertObjectDd")->isEnabled());
        // A countertop in the selection: no mirroring, no other object.
        const int t = cabinet(scene(), 0, 1000);
        obj(scene(), t).Source = 3;
        obj(scene(), t).Selected = true;
        m_w->SelectionChanged();
        QVERIFY(!action("mbMirror")->isEnabled());
        QVERIFY(!action("mbOtherObject")->isEnabled());
    }

    // The status shows nothing without a selection. One selected object shows group, type and name
    // with its orientation and its size; two show only a count.
    void statusTexts()
    {
        makeWindow();
        const int a = cabinet(scene(), -600, 0, 600, QStringLiteral("Стол 600"), 2);
        const int b = cabinet(scene(), 600, 0, 400, QStringLiteral("Стол 400"), 0);
        m_w->SelectionChanged();
        QCOMPARE(m_w->statusName(), QString());
        QCOMPARE(m_w->statusSize(), QString());
        obj(scene(), a).Selected = true;
        m_w->SelectionChanged();
        QCOMPARE(m_w->statusName(), QStringLiteral("Прованс / Напольные / Стол 600 правый"));
        // Width, height and depth in centimetres: the 600, 850 and 560 mm of the cabinet read as
        // 60.0 * 85.0 * 56.0.
        QCOMPARE(m_w->statusSize(), app::FromDotDecimal(QStringLiteral("60.0 * 85.0 * 56.0")));
        obj(scene(), b).Selected = true;
        m_w->SelectionChanged();
        QCOMPARE(m_w->statusName(), QStringLiteral("Выделено объектов: 2"));
        QCOMPARE(m_w->statusSize(), QString());
        obj(scene(), a).Selected = obj(scene(), b).Selected = false;
        m_w->SelectionChanged();
        QCOMPARE(m_w->statusName(), QString());
    }

    // Three boxes of one long-length group report the summed length, 1200 + 600 + 600 = 2400 mm as
    // 240.0 cm; the tip groups equal pieces as 120+2*60.
    void longLengthGroupStatus()
    {
        for (int len : {1200, 600, 600}) {
            const int i = viewtest::addBox(scene(), 0, 0, len, 100, 20);
            obj(scene(), i).LlGroup = 1;
            obj(scene(), i).Kind = 20;
            obj(scene(), i).Selected = true;
        }
        StatusTexts st = StatusForSelection(scene(), false);
        QCOMPARE(st.size, app::FromDotDecimal(QStringLiteral("240.0")) + QStringLiteral(" см"));
        QCOMPARE(st.sizeTip, QStringLiteral("120+2*60"));
        QVERIFY(st.name.startsWith(QStringLiteral("Группа длинномеров: ")));
        // Moving the third box to group 2 makes two groups, and the name becomes a count of
        // groups.
        obj(scene(), 2).LlGroup = 2;
        st = StatusForSelection(scene(), false);
        QCOMPARE(st.name, QStringLiteral("Выделено групп длинномеров: 2"));
    }

    // A part that is not a head is named by its kind and number; SubIndex 2 is shown as 3.
    void constructorPartName()
    {
        const int i = viewtest::addBox(scene(), 0, 0, 500, 16, 560);
        obj(scene(), i).IsHead = false;
        obj(scene(), i).Kind = KindBack;
        obj(scene(), i).SubIndex = 2;
        QCOMPARE(NameText(obj(scene(), i), true), QStringLiteral("задняя стенка 3"));
    }

    // ---------------------------------------------------------------- mirroring

    void mirrorRefusedForOrientationZero()
    {
        // Mirroring an orientation 0 object only informs the user: orientation, the ChangedLR flag
        // and the drawing's start X stay as they were.
        makeWindow();
        const int a = cabinet(scene(), 300, 200, 600, QStringLiteral("Стол"), 0);
        obj(scene(), a).Selected = true;
        m_w->SelectionChanged();
        const SceneObj before = obj(scene(), a);
        action("mbMirror")->trigger();
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0].text,
                 QStringLiteral("Ориентация объекта не меняется. Замена левый <-> правый прервана."));
        QCOMPARE(m_msgs[0].icon, short(app::IconInformation));
        QCOMPARE(obj(scene(), a).Orientation, before.Orientation);
        QCOMPARE(obj(scene(), a).ChangedLR, false);
        QCOMPARE(obj(scene(), a).Views[0].StX, before.Views[0].StX);
    }

    // The cabinet spans 700 to 1300 in X. The board's face runs -8 to 8 around 1000 - 292 = 708,
    // so it fills 700 to 716 at the left side.
    void mirrorKeepsPlaceAndTurn()
    {
        makeWindow();
        const int a = cabinet(scene(), 1000, 500, 600, QStringLiteral("Стол"), 1);
        // An asymmetric part: a board at the cabinet's left.
        const int p = scene().AppendObj();
        obj(scene(), p) = obj(scene(), a);
        obj(scene(), p).IsHead = false;
        obj(scene(), p).IsPart = true;
        obj(scene(), p).Parent = a;
        obj(scene(), p).Kind = KindBody;
        obj(scene(), p).X = 1000 - 292;
        obj(scene(), p).Faces = {ObjFace{{{-8, 0, 0}, {8, 0, 0}, {8, -850, 0}}, {}, {}, {}, 0, -1, 0}};
        // The turn comes after the part exists, so the mirror must keep a turned cabinet's place
        // and angle, not only an unturned one's.
        TurnObject(scene(), a, 45);
        const int x = obj(scene(), a).X, z = obj(scene(), a).Z;
        const int partXBefore = obj(scene(), p).X;
        obj(scene(), a).Selected = true;
        m_w->SelectionChanged();
        action("mbMirror")->trigger();
        QVERIFY(m_msgs.isEmpty());
        QCOMPARE(obj(scene(), a).Orientation, std::uint8_t(2));
        QVERIFY(obj(scene(), a).ChangedLR);
        QCOMPARE(obj(scene(), a).X, x);
        QCOMPARE(obj(scene(), a).Z, z);
        QCOMPARE(obj(scene(), a).turnDegrees(), 45);
        QVERIFY(obj(scene(), p).X != partXBefore); // the board went to the other side
        QVERIFY(obj(scene(), a).Selected);
        QCOMPARE(m_w->statusName(), QStringLiteral("Прованс / Напольные / Стол правый"));
        // Mirroring twice gives the cabinet back.
        action("mbMirror")->trigger();
        QCOMPARE(obj(scene(), a).Orientation, std::uint8_t(1));
        QVERIFY(!obj(scene(), a).ChangedLR);
        QVERIFY(std::abs(obj(scene(), p).X - partXBefore) <= 1);
    }

    // ---------------------------------------------------------------- inserting and replacing

    void replaceByCountertopKeepsCabinet()
    {
        // The countertop number 300 is type 3 while the cabinet is type 1. The replacement is
        // refused with a critical message, the cabinet stays and ReplaceIndex goes back to -1.
        makeWindow();
        const int a = cabinet(scene(), 1000, 500);
        obj(scene(), a).Selected = true;
        m_w->SelectionChanged();
        action("mbOtherObject")->trigger();
        QCOMPARE(m_treeOpened, 1);
        QCOMPARE(m_w->controller().ReplaceIndex, a);
        m_w->controller().ObjectChosen(300);
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0].text, QStringLiteral("Несовпадение типов объектов.\nЗамена невозможна"));
        QCOMPARE(m_msgs[0].title, QStringLiteral("Заменить на другой"));
        QCOMPARE(m_msgs[0].icon, short(app::IconCritical));
        QVERIFY(!obj(scene(), a).Deleted);
        QCOMPARE(scene().SceneCount(), 1);
        QCOMPARE(m_w->controller().ReplaceIndex, -1);
    }

    // The cabinet hangs with Y -850 and PlaceHeight 850 and is turned 45 degrees. Its 800 wide
    // replacement, number 108, must take the same X, Y, Z, height and turn, and end selected, not
    // following the mouse.
    void replaceKeepsPositionAndTurn()
    {
        makeWindow();
        const int a = cabinet(scene(), 1000, 500);
        obj(scene(), a).Y = -850;
        obj(scene(), a).PlaceHeight = 850;
        TurnObject(scene(), a, 45);
        const int x = obj(scene(), a).X, y = obj(scene(), a).Y, z = obj(scene(), a).Z;
        obj(scene(), a).Selected = true;
        m_w->SelectionChanged();
        m_w->controller().cmdReplaceObject();
        m_w->controller().ObjectChosen(108);
        QVERIFY(obj(scene(), a).Deleted);
        // The replacement is appended, so it is the last record; the old one is only marked
        // deleted.
        const int n = scene().SceneCount() - 1;
        QCOMPARE(obj(scene(), n).Width, 800);
        QCOMPARE(obj(scene(), n).X, x);
        QCOMPARE(obj(scene(), n).Y, y);
        QCOMPARE(obj(scene(), n).Z, z);
        QCOMPARE(obj(scene(), n).PlaceHeight, 850.0f);
        QCOMPARE(obj(scene(), n).turnDegrees(), 45);
        QVERIFY(!m_w->following());
        QVERIFY(obj(scene(), n).Selected);
    }

    // After a choice the new object follows the mouse. A click places it and reopens the tree for
    // the next one; a right click ends inserting without reopening it.
    void insertionFollowsMouseUntilClick()
    {
        makeWindow();
        viewtest::rectRoom(scene(), -2000, -1500, 2000, 1500);
        m_w->OptimalFit(true);
        click(button("fbInsertObject"));
        QCOMPARE(m_treeOpened, 1);
        m_w->controller().ObjectChosen(106);
        QVERIFY(m_w->following());
        const int head = scene().SceneCount() - 1;
        QCOMPARE(obj(scene(), head).turnDegrees(), 0);
        const ViewTransform &t = m_w->planView()->transform();
        const QPoint px = t.toPixel(1000, 400).toPoint();
        QTest::mouseMove(m_w->planView(), px);
        QMouseEvent move(QEvent::MouseMove, QPointF(px), m_w->planView()->mapToGlobal(QPointF(px)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // The move is also sent straight to the view, so the view gets it however the cursor move
        // itself is delivered.
        QCoreApplication::sendEvent(m_w->planView(), &move);
        // The selection frame is recomputed from the selection before its centre is read.
        RedefinePlanSelFrame(scene());
        // The 20 mm tolerance allows for the grid snapping of the pointer position.
        QVERIFY2(std::abs(scene().SelFrame.Center.h - 1000) <= 20,
                 qPrintable(QString::number(scene().SelFrame.Center.h)));
        QVERIFY2(std::abs(scene().SelFrame.Center.v - 400) <= 20,
                 qPrintable(QString::number(scene().SelFrame.Center.v)));
        // The grid step holds while following.
        QCOMPARE(int(scene().SelFrame.Center.h) % 20, 0);
        // A click at the spot where the choice was made, within a double click's time, is the rest of
        // that choice; the placing click comes later.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, px);
        QVERIFY(!m_w->following());
        QCOMPARE(m_treeOpened, 2); // the tree opens for the next one
        m_w->controller().ObjectChosen(102);
        QVERIFY(m_w->following());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(m_w->planView(), Qt::RightButton, {}, px);
        QVERIFY(!m_w->following());
        QVERIFY(!m_w->inserting());
        QCOMPARE(m_treeOpened, 2);
    }

    // MaxSceneObjs records, all deleted, still fill the scene: inserting is refused with a message
    // that names the limit, and the tree never opens.
    void fullSceneRefusesInsertion()
    {
        makeWindow();
        scene().SceneObjs.resize(size_t(MaxSceneObjs));
        for (SceneObj &o : scene().SceneObjs)
            o.Deleted = true;
        m_w->controller().cmdInsertObject();
        QCOMPARE(m_treeOpened, 0);
        QCOMPARE(m_msgs.size(), 1);
        QVERIFY(m_msgs[0].text.contains(QString::number(MaxSceneObjs)));
        // Emptied again so cleanup does not run over the oversized record list.
        scene().SceneObjs.clear();
    }

    // The part is selected with its head but counted with it, so three selected records ask about
    // 2 objects. The fake yes deletes all three.
    void deleteAsksAndDeletesWithParts()
    {
        makeWindow();
        const int a = cabinet(scene(), 0, 0);
        const int p = scene().AppendObj();
        obj(scene(), p).IsPart = true;
        obj(scene(), p).Parent = a;
        obj(scene(), p).Kind = KindBody;
        const int b = cabinet(scene(), 800, 0);
        obj(scene(), a).Selected = obj(scene(), p).Selected = obj(scene(), b).Selected = true;
        m_w->SelectionChanged();
        QTest::keyClick(m_w->planView(), Qt::Key_Delete);
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0].text, QStringLiteral("Удалить выделенные объекты (2)?"));
        QCOMPARE(m_msgs[0].title, QStringLiteral("Удаление объектов"));
        QVERIFY(obj(scene(), a).Deleted && obj(scene(), p).Deleted && obj(scene(), b).Deleted);
        QCOMPARE(m_w->statusName(), QString());
        QCOMPARE(DeleteQuestion(1), QStringLiteral("Удалить выделенный объект?"));
    }

    // A copy of the one selected part is made after a yes; the selection moves from the original
    // to the copy.
    void duplicateInConstructorMode()
    {
        makeWindow(true);
        const int i = viewtest::addBox(scene(), 0, 0, 500, 16, 560);
        obj(scene(), i).IsHead = false;
        obj(scene(), i).Kind = KindBody;
        obj(scene(), i).Selected = true;
        m_w->SelectionChanged();
        click(button("fbClone"));
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0].text, QStringLiteral("Создать дубликат выделенного объекта?"));
        QCOMPARE(m_msgs[0].title, m_w->windowTitle());
        QCOMPARE(scene().SceneCount(), 2);
        QVERIFY(!obj(scene(), 0).Selected && obj(scene(), 1).Selected);
        QCOMPARE(DuplicateQuestion(3), QStringLiteral("Создать дубликат выделенных объектов ?"));
    }

    // A copied front has construction data of its own (and its own door handle): rebuilding the
    // copy must leave the original as it is.
    void duplicatedFrontOwnsItsData()
    {
        // The front's data in Fronts and the handle's in Handles are reached through SubIndex. The
        // handle points back to its front by index.
        makeWindow(true);
        const int f = viewtest::addBox(scene(), 0, 0, 400, 700, 18);
        obj(scene(), f).IsHead = false;
        obj(scene(), f).Kind = KindFront;
        obj(scene(), f).SubIndex = 0;
        FrontRec fr;
        fr.Owner = f;
        fr.Radius = 300;
        scene().Fronts.push_back(fr);
        const int h = viewtest::addBox(scene(), 150, -10, 100, 20, 30);
        obj(scene(), h).IsHead = false;
        obj(scene(), h).Kind = KindHandle;
        obj(scene(), h).SubIndex = 0;
        HandleRec hr;
        hr.Owner = h;
        hr.Front = f;
        scene().Handles.push_back(hr);
        obj(scene(), f).Selected = obj(scene(), h).Selected = true;
        m_w->SelectionChanged();
        click(button("fbClone"));
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0].text, QStringLiteral("Создать дубликат выделенного объекта?"));
        // The copies are appended after the originals, so the front copy is 2 and the handle copy
        // 3.
        QCOMPARE(scene().SceneCount(), 4);
        const int f2 = 2, h2 = 3;
        QCOMPARE(obj(scene(), f2).Kind, std::uint8_t(KindFront));
        QCOMPARE(obj(scene(), h2).Kind, std::uint8_t(KindHandle));
        QCOMPARE(scene().Fronts.size(), size_t(2));
        QCOMPARE(obj(scene(), f2).SubIndex, 1);
        QCOMPARE(scene().Fronts[1].Owner, f2);
        QCOMPARE(scene().Fronts[1].Radius, 300.0f);
        // Changing the copy's radius must not change the original's, which shows the copy got its
        // own Fronts entry.
        scene().Fronts[1].Radius = 0;
        QCOMPARE(scene().Fronts[0].Radius, 300.0f);
        QCOMPARE(scene().Handles.size(), size_t(2));
        // The copied handle points to the copied front, while the original handle still points to
        // f.
        QCOMPARE(scene().Handles[size_t(obj(scene(), h2).SubIndex)].Front, f2);
        QCOMPARE(scene().Handles[size_t(obj(scene(), h2).SubIndex)].Owner, h2);
        QCOMPARE(scene().Handles[0].Front, f);
        QVERIFY(obj(scene(), f2).Selected && obj(scene(), h2).Selected && !obj(scene(), f).Selected &&
                !obj(scene(), h).Selected);
    }

    // F4 and the parts' properties button open the part's dialog, a selected front first.
    void propertiesOfAPart()
    {
        // F4, the parts' properties button and the menu command each ask for the front f, although
        // the body b is selected as well and was added first.
        makeWindow(true);
        std::vector<int> asked;
        m_w->services().properties = [&asked](fDesign *, int index) {
            asked.push_back(index);
            return true;
        };
        const int b = viewtest::addBox(scene(), 0, 0, 500, 16, 560);
        obj(scene(), b).IsHead = false;
        obj(scene(), b).Kind = KindBody;
        const int f = viewtest::addBox(scene(), 0, 0, 400, 700, 18);
        obj(scene(), f).IsHead = false;
        obj(scene(), f).Kind = KindFront;
        obj(scene(), b).Selected = obj(scene(), f).Selected = true;
        m_w->SelectionChanged();
        QTest::keyClick(m_w->frontView(), Qt::Key_F4);
        click(button("fbPartsProp"));
        action("mbProperties")->trigger();
        QCOMPARE(asked, (std::vector<int>{f, f, f}));
        QVERIFY(m_msgs.isEmpty());
    }

    // ---------------------------------------------------------------- switches, wheel, room

    void gridStepSubmenu_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("step");
        QTest::newRow("1") << 0 << 10;
        QTest::newRow("2.5") << 2 << 25;
        QTest::newRow("10") << 4 << 100;
    }
    // Menu items 0, 2 and 4 set steps of 10, 25 and 100 mm. Choosing a step turns snapping back
    // on, checks both snap controls and checks only the chosen item.
    void gridStepSubmenu()
    {
        QFETCH(int, item);
        QFETCH(int, step);
        makeWindow();
        // Snapping is switched off first, so the test sees the menu choice turn it back on.
        click(button("fbSnap2Grid")); // off
        QVERIFY(!scene().Snap2Grid);
        menu("mGridStep")->actions()[item]->trigger();
        QCOMPARE(scene().GridStep, float(step));
        QVERIFY(scene().Snap2Grid);
        QVERIFY(button("fbSnap2Grid")->isChecked());
        QVERIFY(action("mbSnap2Grid")->isChecked());
        for (int k = 0; k < menu("mGridStep")->actions().size(); ++k)
            QCOMPARE(menu("mGridStep")->actions()[k]->isChecked(), k == item);
    }

    // The grid switch on the toolbar and the one in the menu always show the same state, whichever
    // of them is used.
    void switchesStayInStep()
    {
        makeWindow();
        QVERIFY(scene().ShowGrid && button("fbShowGrid")->isChecked() && action("mbShowGrid")->isChecked());
        action("mbShowGrid")->trigger();
        QVERIFY(!scene().ShowGrid);
        QVERIFY(!button("fbShowGrid")->isChecked());
        click(button("fbShowGrid"));
        QVERIFY(scene().ShowGrid && action("mbShowGrid")->isChecked());
    }

    // One wheel notch of 120 is 15 percent either way. An unusual delta such as 37 repeats the
    // previous direction, here the -15 from -240.
    void wheelZoomsByFifteenPercent()
    {
        makeWindow();
        QCOMPARE(m_w->wheelZoomPercent(-240), -15);
        QCOMPARE(m_w->wheelZoomPercent(37), -15); // an odd delta keeps the last direction
        QCOMPARE(m_w->wheelZoomPercent(120), 15);
        const float scale = m_w->planView()->GetMeasure();
        QWheelEvent we(QPointF(50, 50), m_w->planView()->mapToGlobal(QPointF(50, 50)), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_w->planView(), &we);
        // A notch towards the user enlarges the plan's measure by the factor 1.15.
        QVERIFY(std::abs(m_w->planView()->GetMeasure() - scale * 1.15f) < scale * 0.001f);
        // While drawing parts the wheel does not zoom.
        m_w->DoChecks(button("fbMakeBoard"), true);
        // With a part-drawing tool on, the wheel gives 0 and the view does not zoom.
        QCOMPARE(m_w->wheelZoomPercent(120), 0);
    }

    // After zooming in twice and out once around a point off centre, the millimetre point under
    // the pointer must move by less than 1 mm.
    void wheelKeepsPointUnderPointer()
    {
        makeWindow();
        viewtest::rectRoom(scene(), -2000, -1500, 2000, 1500);
        m_w->OptimalFit(true);
        View3d *v = m_w->planView();
        const QPointF at(v->width() / 5.0, v->height() / 4.0);
        const ViewTransform &t = v->transform();
        // t is held by reference and read again after each wheel event.
        const QPointF mmBefore(t.pixelToH(float(at.x())), t.pixelToV(float(at.y())));
        for (int delta : {120, 120, -120}) {
            QWheelEvent we(at, v->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(v, &we);
            const QPointF mm(t.pixelToH(float(at.x())), t.pixelToV(float(at.y())));
            QVERIFY2(std::abs(mm.x() - mmBefore.x()) < 1 && std::abs(mm.y() - mmBefore.y()) < 1,
                     qPrintable(QStringLiteral("%1,%2 became %3,%4")
                                    .arg(mmBefore.x())
                                    .arg(mmBefore.y())
                                    .arg(mm.x())
                                    .arg(mm.y())));
        }
    }

    // Zooming ends the drawing tools: the points already given would no longer be where the user
    // sees them.
    void zoomDropsDrawingTools_data()
    {
        QTest::addColumn<bool>("podium");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("walls, button") << false << false;
        QTest::newRow("podium, button") << true << false;
        QTest::newRow("walls, keypad") << false << true;
    }
    // Zooming while drawing walls or a podium, by button or keypad, ends that tool and brings back
    // the move tool, its button and its menu item.
    void zoomDropsDrawingTools()
    {
        QFETCH(bool, podium);
        QFETCH(bool, byKey);
        makeWindow();
        (podium ? action("mMakeRoomPodium") : action("mMakeRoomFree"))->trigger();
        QCOMPARE(m_w->tools().Tool, podium ? int(ToolPodium) : int(ToolWalls));
        if (byKey)
            QTest::keyClick(m_w->planView(), Qt::Key_Plus, Qt::KeypadModifier);
        else
            click(button("fbMinus"));
        QCOMPARE(m_w->tools().Tool, int(ToolMove));
        QCOMPARE(m_w->state(), int(ToolMove));
        QVERIFY(button("fbMoveObject")->isChecked());
        QVERIFY(action("mbMove")->isChecked());
        QVERIFY(!action("mMakeRoomFree")->isChecked() && !action("mMakeRoomPodium")->isChecked());
    }

    // A podium drawn before any wall can be deleted; Enter in the height dialog is its OK.
    void podiumWithoutWallsCanBeDeleted()
    {
        // Three clicks outline the podium; a right click ends it and opens the height dialog. A
        // slider value of 20 gives a height of 200.
        makeWindow();
        QVERIFY(!action("mDelPodium")->isEnabled());
        action("mMakeRoomPodium")->trigger();
        const ViewTransform &t = m_w->planView()->transform();
        for (const QPointF &mm : {QPointF(0, 0), QPointF(1000, 0), QPointF(1000, 800)})
            QTest::mouseClick(m_w->planView(), Qt::LeftButton, {},
                              t.toPixel(float(mm.x()), float(mm.y())).toPoint());
        QTest::mouseClick(m_w->planView(), Qt::RightButton, {}, t.toPixel(500, 800).toPoint());
        auto *dlg = m_w->findChild<fEditHeight *>();
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        dlg->Sl->setValue(20);
        QTest::keyClick(dlg, Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(scene().PodiumCount(), 1);
        QCOMPARE(scene().Podiums[0].Height, 200.0f);
        QCOMPARE(scene().WallCount(), 0);
        QVERIFY(action("mDelPodium")->isEnabled());
        action("mDelPodium")->trigger();
        QCOMPARE(scene().PodiumCount(), 0);
        QVERIFY(!action("mDelPodium")->isEnabled());
    }

    // Until the order title sheet exists closing the window ends the section: a scene with
    // anything in it is not dropped without a question.
    void closingAsksBeforeLosingTheScene_data()
    {
        QTest::addColumn<bool>("withCabinet");
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("empty scene") << false << short(7) << false << true;
        QTest::newRow("kitchen, no") << true << short(7) << true << false;
        QTest::newRow("kitchen, yes") << true << short(6) << true << true;
    }
    // An empty scene closes without asking. A scene with a cabinet asks, and only answer 6 closes
    // the window and unloads everything once.
    void closingAsksBeforeLosingTheScene()
    {
        QFETCH(bool, withCabinet);
        QFETCH(short, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        makeWindow();
        int unloaded = 0;
        m_w->services().unloadAll = [&unloaded] { ++unloaded; };
        if (withCabinet) cabinet(scene(), 0, 0);
        m_answer = answer;
        click(button("fbExit"));
        QCOMPARE(!m_msgs.isEmpty(), asked);
        if (asked) QVERIFY(m_msgs[0].text.contains(QStringLiteral("будут потеряны")));
        QCOMPARE(m_w->isVisible(), !closed);
        QCOMPARE(unloaded, closed ? 1 : 0);
    }

    // Closing the constructor leaves none of its parts in memory for the section opened next.
    void constructorLeavesNothingBehind()
    {
        // Closing the constructor asks nothing here, empties the scene and asks once for a new
        // model.
        makeWindow(true);
        int renewed = 0;
        m_w->services().newMaket = [&renewed](fDesign *) { ++renewed; };
        const int b = viewtest::addBox(scene(), 0, 0, 500, 16, 560);
        obj(scene(), b).IsHead = false;
        obj(scene(), b).Kind = KindBody;
        click(button("fbExit"));
        QVERIFY(!m_w->isVisible());
        QCOMPARE(scene().SceneCount(), 0);
        QCOMPARE(renewed, 1);
    }

    // While a new cabinet follows the mouse in the plan, the elevations show it where it is going.
    void elevationsFollowTheInsertedObject()
    {
        // Moving the pointer in the plan while an object follows it must redraw the front view,
        // not only the plan.
        makeWindow();
        viewtest::rectRoom(scene(), -2000, -1500, 2000, 1500);
        m_w->OptimalFit(true);
        m_w->controller().ObjectChosen(106);
        QVERIFY(m_w->following());
        const QImage before = m_w->frontView()->picture().copy();
        const QPoint px = m_w->planView()->transform().toPixel(1200, 400).toPoint();
        QMouseEvent move(QEvent::MouseMove, QPointF(px), m_w->planView()->mapToGlobal(QPointF(px)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_w->planView(), &move);
        QVERIFY(m_w->following());
        QVERIFY(m_w->frontView()->picture() != before);
    }

    void roomSizesOutOfRange_data()
    {
        QTest::addColumn<double>("lenCm");
        QTest::addColumn<double>("widCm");
        QTest::addColumn<double>("heiCm");
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("wid");
        QTest::addColumn<float>("hei");
        QTest::addColumn<QString>("said");
        QTest::newRow("in range") << 360.0 << 240.0 << 270.0 << 3600 << 2400 << 2700.0f << QString();
        QTest::newRow("too short") << 50.0 << 240.0 << 270.0 << 4000 << 2400 << 2700.0f
                                   << QStringLiteral("Размеры комнаты исправлены: длина 50.0 см вне пределов "
                                                     "100–1500 см, взята 400.0 см.");
        QTest::newRow("too wide") << 360.0 << 2000.0 << 270.0 << 3600 << 3000 << 2700.0f
                                  << QStringLiteral(
                                         "Размеры комнаты исправлены: ширина 2000.0 см вне пределов "
                                         "100–1500 см, взята 300.0 см.");
        QTest::newRow("too high") << 360.0 << 240.0 << 600.0 << 3600 << 2400 << 2500.0f
                                  << QStringLiteral(
                                         "Размеры комнаты исправлены: высота 600.0 см вне пределов "
                                         "100–500 см, взята 250.0 см.");
    }
    // Sizes are entered in centimetres and stored in millimetres. A size out of range is replaced
    // by a default (400, 300 or 250 cm) and reported in an information message.
    void roomSizesOutOfRange()
    {
        QFETCH(double, lenCm);
        QFETCH(double, widCm);
        QFETCH(double, heiCm);
        QFETCH(int, len);
        QFETCH(int, wid);
        QFETCH(float, hei);
        QFETCH(QString, said);
        fMakeRoom dlg(scene());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Создание комнаты"));
        dlg.dLen->setValue(lenCm);
        dlg.dWid->setValue(widCm);
        dlg.dHei->setValue(heiCm);
        // Enter in a size field is the dialog's OK.
        QTest::keyClick(dlg.dHei->focusProxy(), Qt::Key_Return);
        QCOMPARE(scene().WallCount(), 4);
        QCOMPARE(scene().RoomMaxX - scene().RoomMinX, len);
        QCOMPARE(scene().RoomMaxZ - scene().RoomMinZ, wid);
        QCOMPARE(scene().RoomHeight, hei);
        // A replaced size is never silent.
        QCOMPARE(m_msgs.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) {
            QCOMPARE(m_msgs[0].text, said);
            QCOMPARE(m_msgs[0].icon, short(app::IconInformation));
        }
    }

    // The room commands and the room button follow the window's own scene, and no other: a room
    // built or deleted in a second scene (an order loader's, a report's) leaves them as they are.
    void roomButtonFollowsRoom()
    {
        // The room controls follow only this window's scene. The other scene, built and cleared
        // meanwhile, changes none of them.
        makeWindow();
        const QString makeTip = QStringLiteral("Создание комнаты прямоугольной формы"),
                      colorsTip = QStringLiteral("Изменение цветов стен, пола");
        auto roomShown = [this](bool present) {
            return action("mMakeRoomRect")->isEnabled() == !present &&
                   action("mDelWallsAndFloor")->isEnabled() == present;
        };
        QVERIFY(roomShown(false));
        Scene other;
        MakeRectRoom(other, 3000, 2000);
        QVERIFY(roomShown(false));
        QCOMPARE(button("fbMakeWalls")->toolTip(), makeTip);
        MakeRectRoom(scene(), 3600, 2400);
        QVERIFY(roomShown(true));
        QCOMPARE(button("fbMakeWalls")->toolTip(), colorsTip);
        DeleteWalls(other);
        QVERIFY(roomShown(true));
        QCOMPARE(button("fbMakeWalls")->toolTip(), colorsTip);
        action("mDelWallsAndFloor")->trigger();
        QCOMPARE(scene().WallCount(), 0);
        QVERIFY(roomShown(false));
        QCOMPARE(button("fbMakeWalls")->toolTip(), makeTip);
        // Undoing the deletion brings the room and its commands back; a cleared scene has none.
        m_w->controller().cmdUndo();
        QCOMPARE(scene().WallCount(), 4);
        QVERIFY(roomShown(true));
        scene().ClearScene();
        QVERIFY(roomShown(false));
        QCOMPARE(button("fbMakeWalls")->toolTip(), makeTip);
    }

    // The fixed captions and tips of interior design mode, plus the split buttons that are joined
    // to their drop-down halves.
    void exactCaptionsAndTips()
    {
        makeWindow();
        QCOMPARE(m_w->windowTitle(), QStringLiteral("Моделирование сцены"));
        QCOMPARE(button("fbInsertObject")->toolTip(), QStringLiteral("Создание объекта"));
        QCOMPARE(button("fbInsertObjectDd")->toolTip(), QStringLiteral("Замена объекта"));
        QCOMPARE(button("fbProperties")->toolTip(), QStringLiteral("Свойства объекта"));
        QCOMPARE(button("fbDiscreetRotating")->toolTip(), QStringLiteral("Поворот с шагом 15°"));
        QCOMPARE(button("fbGridProp")->toolTip(), QStringLiteral("Шаг перемещения объектов"));
        QCOMPARE(button("fbMoveCamera")->toolTip(), QStringLiteral("Перемещение изображения"));
        QCOMPARE(button("fbExit")->toolTip(), QStringLiteral("Закрыть"));
        QCOMPARE(menu("mGridStep")->title(), QStringLiteral("Шаг перемещения объектов"));
        QCOMPARE(menu("mGridStep")->actions()[2]->text(), QStringLiteral("2.5 см"));
        QCOMPARE(button("fbInsertObject")->joinedControl(), button("fbInsertObjectDd"));
        QCOMPARE(button("fbSave2Data")->joinedControl(), button("fbSave2DataDd"));
        QVERIFY(button("fbCleaAll")->isHidden());
        QVERIFY(!button("fbSave2Data")->isHidden());
        QCOMPARE(button("fbMoveObject")->style(), int(Button::Toggle));
    }
};

QTEST_MAIN(DesignTest)
#include "design_test.moc"
