// The OpenGL side of the 3D view under a real (software) context: what reaches the pixels, that
// unchanged meshes are not uploaded again, lines mode, the picture file and the view widget.
#include "boxfaces.h"
#include "glrenderer.h"
#include "render3d.h"
#include "scene.h"
#include "scene3d.h"
#include "snapshot3d.h"
#include "toolstate.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

using namespace scene;

namespace
{

constexpr RgbLong Red = 0x0000FF; // red in the low byte
constexpr RgbLong Green = 0x00FF00;

// A 600 mm cube centred on the camera target (0, 0.95 m, 0).
int appendCentredCube(scene::Scene &scene, RgbLong color)
{
    return testing::AppendBox(scene, -300, -650, -300, 600, 600, 600, color);
}

bool isWhite(QRgb p)
{
    return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
}
bool isReddish(QRgb p)
{
    return qRed(p) > 150 && qRed(p) > qGreen(p) + 80 && qRed(p) > qBlue(p) + 80;
}
bool isGreenish(QRgb p)
{
    return qGreen(p) > 150 && qGreen(p) > qRed(p) + 80 && qGreen(p) > qBlue(p) + 80;
}
QString rgb(QRgb p)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

// The pixel of a picture of the given size where a world point (3D axes, metres) is drawn.
QPoint pixelOf(const Scene3d &s, const QSize &size, const QVector3D &world)
{
    const QVector3D ndc = (GlRenderer::projection(size) * GlRenderer::viewMatrix(s)).map(world);
    return QPoint(int((ndc.x() + 1) / 2 * size.width()), int((1 - ndc.y()) / 2 * size.height()));
}

// Whether each component of a pixel lies within the given share of a record colour's.
bool closeTo(QRgb p, RgbLong color, double share)
{
    const Color3d c = Color3d::fromRgbLong(color);
    auto ok = [share](int got, float want) { return std::abs(got - want * 255) <= share * want * 255 + 1; };
    return ok(qRed(p), c.r) && ok(qGreen(p), c.g) && ok(qBlue(p), c.b);
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

void makeRoom(scene::Scene &scene, const std::vector<QPoint> &corners)
{
    scene.Walls.clear();
    for (size_t i = 0; i < corners.size(); ++i) {
        const QPoint &a = corners[i], &b = corners[(i + 1) % corners.size()];
        scene.Walls.push_back({a.x(), a.y(), b.x(), b.y()});
    }
    scene.RoomWallCount = scene.WallCount();
    scene.RoomHeight = 2500;
    scene.RoomMinX = scene.RoomMinZ = 32000;
    scene.RoomMaxX = scene.RoomMaxZ = -32000;
    for (const QPoint &p : corners) {
        scene.RoomMinX = std::min(scene.RoomMinX, p.x()), scene.RoomMaxX = std::max(scene.RoomMaxX, p.x());
        scene.RoomMinZ = std::min(scene.RoomMinZ, p.y()), scene.RoomMaxZ = std::max(scene.RoomMaxZ, p.y());
    }
    scene.NotifyRoomChanged();
}

// An offscreen context with a framebuffer that stays current for the whole test.
struct GlTarget {
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    bool ok = false;
    explicit GlTarget(QSize size)
    {
        surface.create();
        if (!context.create() || !context.makeCurrent(&surface)) return;
        fbo =
            std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        ok = fbo->isValid() && fbo->bind();
    }
    ~GlTarget()
    {
        if (ok) context.makeCurrent(&surface);
        fbo.reset();
        context.doneCurrent();
    }
};

} // namespace

class View3dGlTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }
private slots:
    void initTestCase() { QVERIFY2(GlRenderer::contextAvailable(), "no OpenGL context under this display"); }

    void init()
    {
        m_fixture.emplace();
        tools = {};
        scene().session().CtrMode = false;
        scene().session().XMode = false;
        scene().LinesWhileMoving = false;
        scene().ClearScene();
    }

    void redBoxOnWhite()
    {
        Scene3d s(scene());
        appendCentredCube(scene(), Red);
        // A green box to the right of it (scene +X): the picture must not come out mirrored.
        testing::AppendBox(scene(), 700, -800, -150, 300, 300, 300, Green);
        const QImage img = Snapshot3d::render(s, QSize(320, 240), true);
        QVERIFY(!img.isNull());
        QCOMPARE(img.size(), QSize(320, 240));
        QVERIFY2(isReddish(img.pixel(160, 120)), qPrintable(rgb(img.pixel(160, 120))));
        QVERIFY(isWhite(img.pixel(2, 2)));
        QVERIFY(isWhite(img.pixel(317, 237)));
        int greenRight = 0, greenLeft = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (isGreenish(img.pixel(x, y))) (x > 160 ? greenRight : greenLeft)++;
        QVERIFY2(greenRight > 50 && greenLeft == 0,
                 qPrintable(QString("%1 / %2").arg(greenLeft).arg(greenRight)));
    }

    void sceneBackgroundUnlessWhiteIsAsked()
    {
        Scene3d s(scene());
        s.setBackground(Color3d::fromRgbLong(0x000080)); // dark red
        const QImage img = Snapshot3d::render(s, QSize(64, 48), false);
        QVERIFY(!img.isNull());
        const QRgb p = img.pixel(10, 10);
        QVERIFY2(qAbs(qRed(p) - 128) <= 1 && qGreen(p) == 0 && qBlue(p) == 0, qPrintable(rgb(p)));
    }

    void boxSeenFromBehindAndFromAboveStaysSolid_data()
    {
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("elevation");
        QTest::newRow("from behind") << 0.0 << 0.2;
        QTest::newRow("from the left") << -1.57 << 0.2;
        QTest::newRow("from above") << 3.14159 << 1.4;
        QTest::newRow("from below") << 3.14159 << -1.4;
    }
    void boxSeenFromBehindAndFromAboveStaysSolid()
    {
        // One-sided faces: a winding error would leave the box see-through from some side. The
        // top may shine white under the lights, so count what differs from a black background.
        QFETCH(double, azimuth);
        QFETCH(double, elevation);
        Scene3d s(scene());
        s.setBackground(Color3d{0, 0, 0, 1});
        appendCentredCube(scene(), Red);
        s.Camera.CamAzimuth = azimuth;
        s.Camera.CamElevation = elevation;
        s.Camera.CamDistance = 3;
        s.SetCameraPosition();
        const QImage img = Snapshot3d::render(s, QSize(200, 200), false);
        int covered = 0;
        for (int y = 90; y < 110; ++y)
            for (int x = 90; x < 110; ++x)
                covered += (img.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        QCOMPARE(covered, 400);
    }

    // Lit surfaces keep their own colour: the back wall, which faces the lamp over the camera, and
    // the floor come out within 15 % of their colours, well apart from the background; the top and
    // the front of a box are shaded apart.
    void surfacesKeepTheirColours()
    {
        scene().WallColor = 0xD6E6EC;  // cream (236, 230, 214)
        scene().FloorColor = 0x5C84B0; // brown (176, 132, 92)
        Scene3d s(scene());
        s.setBackground(Color3d::fromRgbLong(0x808080));
        makeRoom(scene(), {{-2000, -2000}, {2000, -2000}, {2000, 1000}, {-2000, 1000}});
        const QSize size(400, 300);
        const QImage img = Snapshot3d::render(s, size, false);
        QVERIFY(!img.isNull());
        // back wall (scene Z -2000) 1.8 m up, floor 1 m in front of the room centre
        const QRgb wall = img.pixel(pixelOf(s, size, QVector3D(0.3f, 1.8f, 2.0f)));
        const QRgb floor = img.pixel(pixelOf(s, size, QVector3D(0.3f, 0, 0.5f - 1.0f)));
        QVERIFY2(closeTo(wall, scene().WallColor, 0.15), qPrintable(rgb(wall)));
        QVERIFY2(closeTo(floor, scene().FloorColor, 0.15), qPrintable(rgb(floor)));
        QVERIFY2(distance(wall, qRgb(128, 128, 128)) > 150, qPrintable(rgb(wall)));

        scene().ClearScene();
        Scene3d box(scene());
        appendCentredCube(scene(), 0xC0C0C0);
        box.Camera.CamElevation = 0.6;
        box.Camera.CamDistance = 3;
        box.SetCameraPosition();
        const QImage b = Snapshot3d::render(box, size, true);
        const QRgb top = b.pixel(pixelOf(box, size, QVector3D(0.1f, 1.25f, 0)));
        const QRgb front = b.pixel(pixelOf(box, size, QVector3D(0.1f, 0.9f, -0.3f)));
        QVERIFY2(distance(top, front) > 30, qPrintable(rgb(top) + rgb(front)));
        for (QRgb p : {top, front})
            QVERIFY2(closeTo(p, 0xC0C0C0, 0.15) || qGray(p) > qGray(0xC0C0C0), qPrintable(rgb(p)));
    }

    // Seen from above, an L-shaped room shows its floor inside the walls and nothing in the notch.
    void lShapedRoomFloorStaysInside()
    {
        scene().FloorColor = 0x0000C0;
        Scene3d s(scene());
        s.setBackground(Color3d::fromRgbLong(0x808080));
        // 4 x 3 m; the corner x > 0, z < 0 (the back right) is cut away
        makeRoom(scene(), {{-2000, -1500}, {0, -1500}, {0, 0}, {2000, 0}, {2000, 1500}, {-2000, 1500}});
        s.Camera.CamElevation = 1.5;
        s.Camera.CamDistance = 9;
        s.SetCameraPosition();
        const QSize size(300, 300);
        const QImage img = Snapshot3d::render(s, size, false);
        QVERIFY(!img.isNull());
        if (const QString shots = qEnvironmentVariable("ZOLVIK_3D_SHOTS"); !shots.isEmpty()) {
            img.save(shots + "/lroom-above.png");
            s.OptimalFit();
            Snapshot3d::render(s, QSize(640, 480), false).save(shots + "/lroom-start.png");
            s.Camera.CamElevation = 1.5;
            s.Camera.CamDistance = 9;
            s.SetCameraPosition();
        }
        const QRgb notch = img.pixel(pixelOf(s, size, QVector3D(1.0f, 0, 0.75f)));
        const QRgb inside = img.pixel(pixelOf(s, size, QVector3D(-1.0f, 0, 0.75f)));
        QVERIFY2(isReddish(inside), qPrintable(rgb(inside)));
        QCOMPARE(notch & 0xFFFFFF, QRgb(0x808080));
    }

    // The coloured picture for print has the print size whatever the size of the view.
    void colourPictureOfTheSmallView()
    {
        Scene3d s(scene());
        appendCentredCube(scene(), Red);
        Render3d view(&s);
        view.resize(299, 239);
        QTemporaryDir dir;
        QVERIFY(view.saveColorPicture(dir.path()));
        const QImage img(dir.filePath("3Dcolor.bmp"));
        QCOMPARE(img.size(), Snapshot3d::ColorPictureSize);
        QVERIFY(isReddish(img.pixel(512, 384)));
    }

    void unchangedMeshesAreNotUploadedAgain()
    {
        GlTarget t(QSize(160, 120));
        QVERIFY(t.ok);
        Scene3d s(scene());
        const int a = appendCentredCube(scene(), Red);
        const int b = testing::AppendBox(scene(), 700, 0, 0, 300, 300, 300, Green);
        scene().Walls = {{-2000, -2000, 2000, -2000},
                         {2000, -2000, 2000, 1000},
                         {2000, 1000, -2000, 1000},
                         {-2000, 1000, -2000, -2000}};
        scene().RoomWallCount = 4;
        scene().NotifyRoomChanged();
        GlRenderer r;
        QVERIFY(r.initialize());
        r.render(s, QSize(160, 120));
        const int first = r.uploadCount();
        QCOMPARE(first, 4); // two boxes, walls, floor with ceiling (no podiums: nothing to upload)

        r.render(s, QSize(160, 120));
        QCOMPARE(r.uploadCount(), first);

        scene().SceneObjs[size_t(a)].X += 100; // moving and turning touch the frame only
        scene().SceneObjs[size_t(a)].Quarter = 1;
        scene().NotifyMoved(a);
        s.Camera.CamAzimuth += 0.3;
        s.SetCameraPosition();
        s.setQuality(Scene3d::Quality::Wireframe);
        r.render(s, QSize(160, 120));
        s.setQuality(Scene3d::Quality::Shaded);
        r.render(s, QSize(160, 120));
        QCOMPARE(r.uploadCount(), first);

        scene().SceneObjs[size_t(b)].Color = Red;
        scene().NotifyMeshChanged(b);
        r.render(s, QSize(160, 120));
        QCOMPARE(r.uploadCount(), first + 1);

        scene().DeleteObj(b);
        r.render(s, QSize(160, 120));
        QCOMPARE(r.cachedMeshCount(), 3); // the deleted record's buffers are given back
        QCOMPARE(r.uploadCount(), first + 1);
        r.releaseResources();
    }

    void linesModeDrawsEdgesOnly()
    {
        Scene3d s(scene());
        appendCentredCube(scene(), Red);
        s.setQuality(Scene3d::Quality::Wireframe);
        const QImage img = Snapshot3d::render(s, QSize(320, 240), true);
        QVERIFY(isWhite(img.pixel(160, 120))); // the inside of the front face is empty
        int coloured = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                coloured += isWhite(img.pixel(x, y)) ? 0 : 1;
        QVERIFY2(coloured > 200 && coloured < 320 * 240 / 10, qPrintable(QString::number(coloured)));
    }

    void colourPictureFile()
    {
        Scene3d s(scene());
        s.setBackground(Color3d::fromRgbLong(0x404040)); // the file is on white whatever the view shows
        appendCentredCube(scene(), Red);
        QTemporaryDir dir;
        QVERIFY(Snapshot3d::saveColorPicture(s, dir.path(), QSize(300, 200)));
        QImage img(dir.filePath("3Dcolor.bmp"));
        QVERIFY(!img.isNull());
        QCOMPARE(img.size(), QSize(300, 200));
        QVERIFY(isWhite(img.pixel(1, 1)));
        QVERIFY(isReddish(img.pixel(150, 100)));
        QVERIFY(!Snapshot3d::save(s, dir.filePath("no/such/folder/x.bmp"), QSize(10, 10)));
    }

    void viewWidgetRendersAndKeepsBuffers()
    {
        Scene3d s(scene());
        appendCentredCube(scene(), Red);
        Render3d view(&s);
        view.resize(320, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.hasOpenGL());
        auto *gl = view.findChild<QOpenGLWidget *>();
        QVERIFY(gl);
        QImage img = gl->grabFramebuffer();
        QVERIFY(!img.isNull());
        const QPoint centre(img.width() / 2, img.height() / 2);
        QVERIFY2(isReddish(img.pixel(centre)), qPrintable(rgb(img.pixel(centre))));
        const int uploads = view.uploadCount();
        QVERIFY(uploads >= 1);
        view.Zoom(30);
        img = gl->grabFramebuffer();
        img = gl->grabFramebuffer();
        QCOMPARE(view.uploadCount(), uploads);

        // Orbiting half a turn with the keys shows the box from behind, still red.
        for (int i = 0; i < 31; ++i)
            view.keyDown(Qt::Key_Right, Qt::NoModifier);
        img = gl->grabFramebuffer();
        QVERIFY(isReddish(img.pixel(centre)));

        const QImage print = view.snapshot(QSize(200, 100));
        QCOMPARE(print.size(), QSize(200, 100));
        QVERIFY(isWhite(print.pixel(1, 1)));
    }
};

QTEST_MAIN(View3dGlTest)
#include "view3d_gltest.moc"
