// The real view widget driven by synthetic mouse and key events: a drag redraws the selection over
// the back buffer, Ctrl-clicks, the rubber band and Esc, deleting by key, the context menu, the
// wall tool's rubber band and tooltip, and a small view that ignores the mouse.
#include "interaction.h"
#include "interactionhost.h"
#include "selection.h"
#include "utilities.h"
#include "view3d.h"
#include "viewtestscene.h"
#include "wincolor.h"

#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

// Scans the square of side 2*radius+1 around `at`, clipped to the image, and compares colours with
// alpha forced to opaque on both sides, so a translucent pixel still matches; radius 1 at (300,
// 300) checks the nine pixels 299..301 in each direction.
bool hasColourNear(const QImage &img, QPoint at, int radius, QRgb want)
{
    for (int y = std::max(0, at.y() - radius); y <= std::min(img.height() - 1, at.y() + radius); ++y)
        for (int x = std::max(0, at.x() - radius); x <= std::min(img.width() - 1, at.x() + radius); ++x)
            if ((img.pixel(x, y) | 0xFF000000u) == (want | 0xFF000000u)) return true;
    return false;
}

// The colour the tests expect for the dragged selection, the rubber band and the wall tool's
// segment.
const QRgb Red = qRgb(255, 0, 0);

// Counts the host calls instead of opening a menu or redrawing other views, so a test can assert
// how many times each happened.
struct MenuHost : InteractionHost {
    int menus = 0;
    int redraws = 0;
    int updates3D = 0;
    void contextMenu(const QPoint &) override { ++menus; }
    bool redrawViews(bool) override
    {
        ++redraws;
        return false;
    }
    void update3D() override { ++updates3D; }
};

} // namespace

// Between tests, init() rebuilds the scene, tool state, host and view, and cleanup() deletes the
// view, so no state carries over.
class View3dMouseTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

    View3d *m_view = nullptr;
    MenuHost m_host;

    // Pixel of a plan point: 0.2 px/mm, scene origin at (400, 300).
    static QPoint px(int x, int z) { return QPoint(400 + x / 5, 300 + z / 5); }

private slots:
    // The transform set at the end matches px(): scale 0.2 and origin (400, 300) put plan point
    // (1000, 400) at pixel (600, 380).
    void init()
    {
        m_fixture.emplace();
        tools = {};
        scene().ClearScene();
        scene().session().CtrMode = false;
        scene().Snap2Grid = true;
        scene().GridStep = 20;
        scene().FixByWalls = true;
        scene().FixPlaceHeight = true;
        scene().ShowGrid = false;
        tools.Tool = ToolMove;
        tools.ToolKind = 0;
        tools.CtrlDown = tools.ShiftDown = tools.AltDown = false;
        // Counters restart at zero because the tests compare menus and updates3D as absolute
        // numbers.
        m_host = MenuHost{};
        // Drops any handler a previous test installed; deleteKeyAsksAndDeletes installs one that
        // captures a local variable by reference.
        app::setMessageHandler(nullptr);
        m_view = new View3d(scene(), tools, nullptr, ViewPlan);
        m_view->interaction().setHost(&m_host);
        m_view->resize(800, 600);
        m_view->show();
        // Events sent before the window is exposed could be lost, so init fails the test here
        // instead.
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        m_view->activateWindow();
        m_view->setFocus();
        m_view->transform().setScale(0.2f);
        m_view->transform().setOrigin(400, 300);
        m_view->redraw();
    }
    void cleanup()
    {
        delete m_view;
        m_view = nullptr;
    }

    void dragRedrawsOnlyTheSelectionOverTheBackBuffer()
    {
        // The boxes are 600 mm wide, so px(-300, 0) is the left edge of the box at the origin,
        // drawn grey while unselected.
        const int i = viewtest::addBox(scene(), 0, 0, 600, 850, 560);
        viewtest::addBox(scene(), -1500, 0, 600, 850, 560);
        m_view->redraw();
        QVERIFY(hasColourNear(m_view->backBuffer(), px(-300, 0), 1, qRgb(128, 128, 128)));
        QTest::mousePress(m_view, Qt::LeftButton, {}, px(0, 0));
        QVERIFY(scene().SceneObjs[size_t(i)].Selected);
        // Selecting redrew the view: the selection left the back buffer, so a drag leaves no trace.
        QVERIFY(!hasColourNear(m_view->backBuffer(), px(-300, 0), 1, qRgb(128, 128, 128)));
        // Drag moves are compared against this count, not zero, because the press itself may have
        // triggered redraws.
        const int redrawsBefore = m_host.redraws;
        QTest::mouseMove(m_view, px(500, 200));
        QTest::mouseMove(m_view, px(1000, 400));
        // Grid step 20 divides both offsets, so snapping leaves the box exactly where the cursor
        // went.
        QCOMPARE(QPoint(scene().SceneObjs[size_t(i)].X, scene().SceneObjs[size_t(i)].Z), QPoint(1000, 400));
        // The move drew the selection over the back buffer of this view only.
        QCOMPARE(m_host.redraws, redrawsBefore);
        // The moved box's left edge shows in the picture but not in the back buffer, and nothing
        // red remains at the old spot.
        QVERIFY(hasColourNear(m_view->picture(), px(1000 - 300, 400), 1, Red));
        QVERIFY(!hasColourNear(m_view->backBuffer(), px(1000 - 300, 400), 1, Red));
        QVERIFY(!hasColourNear(m_view->picture(), px(-300, 0), 1, Red));
        QTest::mouseRelease(m_view, Qt::LeftButton, {}, px(1000, 400));
        // The 3D view is updated once, at release, not once per move.
        QCOMPARE(m_host.updates3D, 1); // the 3D view follows once, at the end
        QCOMPARE(m_host.menus, 0);
    }

    // Boxes at X 0 and 100 span -300..300 and -200..400, so X 40 hits both; a plain click selects
    // both, and each Ctrl-click on the same spot moves the single selection to the other box.
    void ctrlClickCyclesAndRightClickOpensTheMenu()
    {
        const int a = viewtest::addBox(scene(), 0, 0, 600, 850, 560);
        const int b = viewtest::addBox(scene(), 100, 0, 600, 850, 560);
        QTest::mouseClick(m_view, Qt::LeftButton, {}, px(40, 0));
        QVERIFY(scene().SceneObjs[size_t(a)].Selected && scene().SceneObjs[size_t(b)].Selected);
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::ControlModifier, px(40, 0));
        QVERIFY(!scene().SceneObjs[size_t(a)].Selected && scene().SceneObjs[size_t(b)].Selected);
        QTest::mouseClick(m_view, Qt::LeftButton, Qt::ControlModifier, px(40, 0));
        QVERIFY(scene().SceneObjs[size_t(a)].Selected && !scene().SceneObjs[size_t(b)].Selected);
        QTest::mouseClick(m_view, Qt::RightButton, {}, px(40, 0));
        QCOMPARE(m_host.menus, 1);
    }

    void rubberBandIsDrawnAndEscDropsIt()
    {
        const int a = viewtest::addBox(scene(), 0, 0, 600, 850, 560);
        QTest::mousePress(m_view, Qt::LeftButton, {}, px(-1000, -1000));
        QTest::mouseMove(m_view, px(1000, 1000));
        // grab() renders the widget with its overlay, which the back buffer would not show.
        const QImage shown = m_view->grab().toImage();
        QVERIFY(hasColourNear(shown, px(-1000, 0), 2, Red));
        QTest::keyClick(m_view, Qt::Key_Escape);
        QCOMPARE(int(m_view->interaction().overlay().kind), int(Interaction::OverlayKind::None));
        QTest::mouseRelease(m_view, Qt::LeftButton, {}, px(1000, 1000));
        QVERIFY(!scene().SceneObjs[size_t(a)].Selected);
        QCOMPARE(m_host.menus, 0);

        // The same band released selects what lies inside, and opens no menu.
        QTest::mousePress(m_view, Qt::LeftButton, {}, px(-1000, -1000));
        QTest::mouseMove(m_view, px(1000, 1000));
        QTest::mouseRelease(m_view, Qt::LeftButton, {}, px(1000, 1000));
        QVERIFY(scene().SceneObjs[size_t(a)].Selected);
    }

    // The handler records the question and answers with the first result, which this test treats
    // as confirming the delete.
    void deleteKeyAsksAndDeletes()
    {
        const int a = viewtest::addBox(scene(), 0, 0, 600, 850, 560);
        QString asked;
        app::setMessageHandler([&](const QString &t, short, short, const QString &) {
            asked = t;
            return short(app::ResultFirst);
        });
        QTest::mouseClick(m_view, Qt::LeftButton, {}, px(0, 0));
        QTest::keyClick(m_view, Qt::Key_Delete);
        QCOMPARE(asked, QStringLiteral("Удалить выделенный объект?"));
        QVERIFY(scene().SceneObjs[size_t(a)].Deleted);
        // After the delete, select-all leaves nothing selected, so the deleted record is not
        // selectable.
        QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(SelCount(scene()), 0);
    }

    // One arrow press shifts the origin by 20 px, which is 100 mm at 0.2 px/mm; the opposite arrow
    // restores it.
    void arrowsPanTheView()
    {
        const float x0 = m_view->transform().OriginX();
        QTest::keyClick(m_view, Qt::Key_Left);
        QCOMPARE(m_view->transform().OriginX(), x0 + 20); // 100 mm at 0.2 px/mm
        QTest::keyClick(m_view, Qt::Key_Right);
        QCOMPARE(m_view->transform().OriginX(), x0);
    }

    // The segment from (-1000, -1000) to (1000, -1000) is 2000 mm long, shown in the tooltip in
    // centimetres as 200.
    void wallToolShowsItsSegmentAndLength()
    {
        m_view->ToDoIt(ToolWalls);
        QTest::mouseClick(m_view, Qt::LeftButton, {}, px(-1000, -1000));
        QTest::mouseMove(m_view, px(1000, -1000));
        QCOMPARE(m_view->toolTip(), QStringLiteral("200 см"));
        const QImage shown = m_view->grab().toImage();
        QVERIFY(hasColourNear(shown, px(0, -1000), 1, Red));
        QVERIFY(hasColourNear(shown, px(0, -1100), 1, Red)); // the wall's other face, 100 mm to the left
        QTest::mouseClick(m_view, Qt::LeftButton, {}, px(1000, -1000));
        QTest::mouseClick(m_view, Qt::LeftButton, {}, px(1000, 1000));
        // The right click ends the chain, adds the closing wall, returns to the move tool and
        // clears the tooltip without opening a menu.
        QTest::mouseClick(m_view, Qt::RightButton, {}, px(1000, 1000));
        QCOMPARE(scene().WallCount(), 3); // two drawn and the closing one
        QCOMPARE(tools.Tool, int(ToolMove));
        QCOMPARE(m_host.menus, 0);
        QVERIFY(m_view->toolTip().isEmpty());
    }

    // At scale 0.1 with origin (200, 150), the press lands on scene point (0, 0), the box's
    // centre; the test expects the drag to leave the box unselected and in place.
    void smallViewIgnoresADrag()
    {
        QWidget window;
        window.resize(1200, 600);
        View3d *small = new View3d(scene(), tools, &window, ViewPlan);
        small->interaction().setHost(&m_host);
        small->setGeometry(800, 0, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        small->setFocus();
        QVERIFY(!small->IsMain());
        small->transform().setScale(0.1f);
        small->transform().setOrigin(200, 150);
        const int a = viewtest::addBox(scene(), 0, 0, 600, 850, 560);
        QTest::mousePress(small, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(small, QPoint(300, 200));
        QTest::mouseRelease(small, Qt::LeftButton, {}, QPoint(300, 200));
        QVERIFY(!scene().SceneObjs[size_t(a)].Selected);
        QCOMPARE(QPoint(scene().SceneObjs[size_t(a)].X, scene().SceneObjs[size_t(a)].Z), QPoint(0, 0));
    }
};

// QTEST_MAIN creates an application object, which the widgets need.
QTEST_MAIN(View3dMouseTest)
#include "view3dmouse_test.moc"
