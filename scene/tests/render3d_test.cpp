// The 3D view widget without OpenGL: the notice instead of a crash, and the camera controls
// (mouse orbit only in the large view, lines while moving, keys, zoom) which work regardless.
#include "boxfaces.h"
#include "render3d.h"
#include "scene.h"
#include "scene3d.h"
#include "snapshot3d.h"
#include "toolstate.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace scene;

class Render3dTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }
private slots:
    // The variable is set once, before any test runs, so every view created here takes the path
    // without OpenGL.
    void initTestCase() { qputenv("ZOLVIK_NO_OPENGL", "1"); }

    void init()
    {
        // A fresh scene, with CtrMode and LinesWhileMoving cleared, so that a data row that
        // switches a flag on cannot carry it into the next test.
        m_fixture.emplace();
        tools = {};
        scene().session().CtrMode = false;
        scene().LinesWhileMoving = false;
        scene().ClearScene();
    }

    void withoutOpenGlTheViewShowsANotice()
    {
        Scene3d s(scene());
        testing::AppendBox(scene(), 0, 0, 0, 500, 500, 500, 0x0000FF);
        Render3d view(&s);
        view.resize(300, 200);
        view.show();
        QVERIFY(!view.hasOpenGL());
        auto *label = view.findChild<QLabel *>();
        QVERIFY(label && label->isVisible());
        QVERIFY(label->text().startsWith(QStringLiteral("3D-вид недоступен: нет OpenGL")));
        // Everything the other windows call still works.
        view.UpdateScreen();
        view.ShowPic();
        view.Zoom(30);
        view.SetBackColor(true);
        view.OptimalFit();
        QVERIFY(view.snapshot(QSize(100, 100)).isNull());
        QTemporaryDir dir;
        QVERIFY(!view.saveColorPicture(dir.path()));
        QVERIFY(!QFile::exists(dir.filePath("3Dcolor.bmp")));
        QCOMPARE(view.uploadCount(), 0);
    }

    void dragOrbitsOnlyInTheLargeView_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("orbits");
        // Whether the view is the main one depends only on its left edge inside the 800-wide
        // window. At 1 it is the large view; at 400 it is the small one on the right.
        QTest::newRow("large view at the window's left") << 1 << true;
        QTest::newRow("small view on the right") << 400 << false;
    }
    void dragOrbitsOnlyInTheLargeView()
    {
        QFETCH(int, left);
        QFETCH(bool, orbits);
        Scene3d s(scene());
        QWidget window;
        window.resize(800, 600);
        Render3d view(&s, &window);
        view.setGeometry(left, 10, 300, 200);
        window.show();
        QCOMPARE(view.Is3dMain(), orbits);
        const double a = s.Camera.CamAzimuth;
        view.mouseDown(QPoint(10, 10));
        // A 300-pixel drag to the right with the button held turns the azimuth by exactly 1 in the
        // large view, and leaves it unchanged in the small one.
        view.mouseMove(QPoint(310, 10), true);
        view.mouseUp();
        QCOMPARE(std::abs(s.Camera.CamAzimuth - (a + 1)) < 1e-9, orbits);
        QCOMPARE(s.Camera.CamAzimuth == a, !orbits);
        // The program's own call re-applies the camera in any slot.
        s.Camera.CamDistance = 7;
        // With the third argument true, the camera is re-applied in either slot. The camera frame
        // then sits at the new distance of 7 from the origin, within 0.5.
        view.mouseMove(QPoint(0, 0), false, true);
        QVERIFY(std::abs(s.cameraFrame()->worldPosition().distanceToPoint(QVector3D(0, 0, 0)) - 7) < 0.5);
    }

    void moveWithoutButtonDoesNothing()
    {
        Scene3d s(scene());
        Render3d view(&s);
        view.show();
        const double a = s.Camera.CamAzimuth;
        view.mouseDown(QPoint(0, 0));
        // Moving with the button flag false does not orbit, even after a mouseDown.
        view.mouseMove(QPoint(300, 0), false);
        QCOMPARE(s.Camera.CamAzimuth, a);
    }

    void linesWhileMoving_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("linesDuringDrag");
        // Wireframe during a drag needs both the switch and the large view. After mouseUp the
        // quality is back to shaded in every row.
        QTest::newRow("on, large view") << true << 0 << true;
        QTest::newRow("off") << false << 0 << false;
        QTest::newRow("on, small view") << true << 400 << false;
    }
    void linesWhileMoving()
    {
        QFETCH(bool, switchOn);
        QFETCH(int, left);
        QFETCH(bool, linesDuringDrag);
        scene().LinesWhileMoving = switchOn;
        Scene3d s(scene());
        QWidget window;
        window.resize(800, 600);
        Render3d view(&s, &window);
        view.setGeometry(left, 10, 300, 200);
        window.show();
        view.mouseDown(QPoint(5, 5));
        QCOMPARE(s.quality() == Scene3d::Quality::Wireframe, linesDuringDrag);
        view.mouseUp();
        QCOMPARE(s.quality(), Scene3d::Quality::Shaded);
        // The switch is reset here as well as in init, because the Scene3d and view built in this
        // test read it from the shared scene.
        scene().LinesWhileMoving = false;
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("dAzimuth");
        QTest::addColumn<double>("dElevation");
        QTest::addColumn<double>("distance");
        // Arrow keys step azimuth or elevation by 0.1, and the distance stays at 5. The keypad
        // plus and minus zoom it to 4 and 6. A plus without KeypadModifier must not zoom.
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << -0.1 << 0.0 << 5.0;
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << 0.1 << 0.0 << 5.0;
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << 0.0 << -0.1 << 5.0;
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << 0.0 << 0.1 << 5.0;
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 0.0 << 0.0 << 4.0;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 0.0 << 0.0 << 6.0;
        QTest::newRow("plain plus is not zoom") << int(Qt::Key_Plus) << 0 << 0.0 << 0.0 << 5.0;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(double, dAzimuth);
        QFETCH(double, dElevation);
        QFETCH(double, distance);
        Scene3d s(scene());
        Render3d view(&s);
        const double a = s.Camera.CamAzimuth, e = s.Camera.CamElevation;
        view.keyDown(key, Qt::KeyboardModifiers(modifiers));
        QVERIFY(std::abs(s.Camera.CamAzimuth - a - dAzimuth) < 1e-9);
        QVERIFY(std::abs(s.Camera.CamElevation - e - dElevation) < 1e-9);
        QVERIFY(std::abs(s.Camera.CamDistance - distance) < 1e-9);
    }

    void holdingDownStopsTiltingAt1_5()
    {
        Scene3d s(scene());
        Render3d view(&s);
        // Thirty presses of 0.1 each. The elevation stops at 1.5 and stays there instead of
        // growing further.
        for (int i = 0; i < 30; ++i)
            view.keyDown(Qt::Key_Down, Qt::NoModifier);
        QCOMPARE(s.Camera.CamElevation, 1.5);
    }

    void backgroundFollowsThePictureColour()
    {
        Scene3d s(scene());
        Render3d view(&s);
        // The view keeps the picture colour: SetBackColor(true) switches to white, and SetBkColor
        // brings back the stored picture colour.
        view.setPictureBackColor(0x0000FF);
        QCOMPARE(s.background(), Color3d::fromRgbLong(0x0000FF));
        view.SetBackColor(true);
        QCOMPARE(s.background(), Color3d::white());
        view.SetBkColor();
        QCOMPARE(s.background(), Color3d::fromRgbLong(0x0000FF));
    }

    void toolIsStored()
    {
        Scene3d s(scene());
        Render3d view(&s);
        view.ToDoIt(37);
        QCOMPARE(view.tool(), 37);
    }
};

QTEST_MAIN(Render3dTest)
#include "render3d_test.moc"
