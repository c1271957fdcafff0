// Furniture as the 3D view shows it: boards, fronts and door handles built by their makers must show
// the faces turned towards the camera, not the far ones.
#include "boardmaker.h"
#include "cmakefront.h"
#include "dhands.h"
#include "geomtestutil.h"
#include "glrenderer.h"
#include "scene.h"
#include "scene3d.h"
#include "snapshot3d.h"
#include "toolstate.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace geometry;
using scene::Scene3d;

namespace
{

constexpr scene::RgbLong Red = 0x0000FF, Green = 0x00FF00, Brown = 0x305880;

QString dataPath(const QString &name)
{
    return QStringLiteral(ZOLVIK_SOURCE_DIR "/geometry/tests/data/") + name;
}

bool reddish(QRgb p)
{
    return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60;
}
bool greenish(QRgb p)
{
    return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
}
QString rgb(QRgb p)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

// A framed design wide enough to hold a glass insert.
FrontDesign framedDesign()
{
    FrontDesign d;
    d.Nr = 1;
    d.Name = "Рамка";
    d.dLeft = 60;
    d.dTop = 60;
    d.HeightFil = 8;
    d.DepthFil = 5;
    d.Path = {{-100, 0}, {-100, 80}, {-90, 100}, {-70, 110}, {-30, 110}, {0, 110}};
    d.FixHorVxsStart = 0;
    d.FixHorVxsEnd = 1;
    d.FixVerVxsStart = 3;
    d.FixVerVxsEnd = 5;
    return d;
}

// A glazed door 716 x 396 x 20 mm facing the front of the room, its middle at the camera target
// (0.95 m above the floor).
int makeGlazedFront(scene::Scene &scene)
{
    cMakeFront m([](int nr) -> std::optional<FrontDesign> {
        if (nr == 1) return framedDesign();
        return std::nullopt;
    });
    DoFrontArgs a;
    a.Design = 1;
    a.Plain = false;
    a.Insert = true;
    a.InsertKind = InsertGlass;
    a.H = 716;
    a.W = 396;
    a.D = 20;
    a.Color = Brown;
    a.FilColor = Brown;
    a.HeightPosCm = 59.2;
    a.BackFace = true;
    return m.DoFront(scene, a);
}

// A board 600 x 400 x 18 mm lying flat, its top at the camera target.
int makeBoard(scene::Scene &scene)
{
    MakeBoardArgs a;
    a.length = 60;
    a.width = 40;
    a.thickness = 1.8;
    a.heightPos = 93.2;
    a.color = Brown;
    return MakeBoard(scene, a);
}

// Colours every face of the live records by the way it faces the camera: red towards it, green
// away. A picture with green in it shows far faces.
void paintByFacing(scene::Scene &scene, const Scene3d &s)
{
    const QVector3D cam = s.cameraFrame()->worldPosition() * 1000.0f;
    const scene::Vec3f eye{cam.x(), -cam.y(), -cam.z()}; // 3D axes (m) to scene axes (mm)
    for (int i = 0; i < scene.SceneCount(); ++i) {
        scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted) continue;
        for (scene::ObjFace &f : o.Faces) {
            const scene::Vec3f n = geomtest::newell(f.V), c = geomtest::centroid(f.V);
            const float dot =
                n.x * (eye.x - o.X - c.x) + n.y * (eye.y - o.Y - c.y) + n.z * (eye.z - o.Z - c.z);
            f.Color = dot > 0 ? Red : Green;
            f.Transparency = 0;
        }
        scene.NotifyMeshChanged(i);
    }
}

} // namespace

class Furniture3dGlTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

    QTemporaryDir m_base;

private slots:
    void initTestCase()
    {
        QVERIFY2(scene::GlRenderer::contextAvailable(), "no OpenGL context under this display");
        const QString dir = m_base.path() + "/xfiles/doorhandles/";
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QFile::copy(dataPath("bar.x"), dir + "bar.x"));
        QVERIFY(QFile::copy(dataPath("Default.x"), dir + "Default.x"));
    }
    void init()
    {
        m_fixture.emplace();
        scene().session().BasePath = m_base.path();
        tools = {};
        geomtest::resetScene(scene());
        ClearHandleMeshCache();
    }

    void nearFacesAreSeen_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("elevation");
        QTest::addColumn<double>("distance");
        QTest::newRow("board from above") << "board" << 3.14159 << 1.4 << 3.0;
        QTest::newRow("board from below") << "board" << 0.5 << -1.2 << 3.0;
        QTest::newRow("glazed front from the front") << "front" << 3.14159 << 0.0 << 3.0;
        QTest::newRow("glazed front from the left") << "front" << 3.14159 - 0.8 << 0.2 << 3.0;
        QTest::newRow("handle of a .x file on its front") << "front+handle" << 3.14159 + 0.3 << 0.2 << 1.9;
        QTest::newRow("handle of a .x file alone") << "handle" << 3.14159 + 0.3 << 0.2 << 1.9;
    }
    void nearFacesAreSeen()
    {
        QFETCH(QString, what);
        QFETCH(double, azimuth);
        QFETCH(double, elevation);
        QFETCH(double, distance);
        geomtest::MsgCatcher msgs;
        if (what == "board") {
            QVERIFY(makeBoard(scene()) >= 0);
        } else {
            const int front = makeGlazedFront(scene());
            QVERIFY2(front >= 0, qPrintable(msgs.all()));
            if (what != "front") {
                MakeDHandArgs h;
                h.Lookup = [](int nr, bool, int) {
                    HandleCatalogEntry e;
                    e.Found = nr == 1;
                    e.XFile = QStringLiteral("bar");
                    return e;
                };
                h.ObjectNr = 1;
                h.Front = front;
                QVERIFY2(MakeDHand(scene(), h) >= 0, qPrintable(msgs.all()));
                scene().SceneObjs[size_t(front)].Deleted = what == "handle";
            }
        }
        Scene3d s(scene());
        s.Camera.CamAzimuth = azimuth;
        s.Camera.CamElevation = elevation;
        s.Camera.CamDistance = distance;
        s.SetCameraPosition();
        paintByFacing(scene(), s);
        const QImage img = scene::Snapshot3d::render(s, QSize(300, 300), true);
        QVERIFY(!img.isNull());
        int near = 0, far = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                near += reddish(img.pixel(x, y)) ? 1 : 0;
                far += greenish(img.pixel(x, y)) ? 1 : 0;
            }
        QVERIFY2(near > 40 && far == 0, qPrintable(QStringLiteral("near %1, far %2").arg(near).arg(far)));
    }

    // The glass of a glazed door is seen from the front, with the cabinet behind it (here the white
    // background) shining through; the frame around it shows the door's colour.
    void glazedFrontShowsItsGlass()
    {
        QVERIFY(makeGlazedFront(scene()) >= 0);
        Scene3d s(scene());
        s.Camera.CamAzimuth = 3.14159;
        s.Camera.CamElevation = 0.322; // level with the target: the camera stands 0.95 m high
        s.Camera.CamDistance = 3;
        s.SetCameraPosition();
        const QImage img = scene::Snapshot3d::render(s, QSize(300, 300), true);
        QVERIFY(!img.isNull());
        const QRgb glass = img.pixel(150, 150);
        QVERIFY2(qBlue(glass) > qRed(glass) + 40 && qRed(glass) > 80, qPrintable(rgb(glass)));
        // the frame band 30 mm inside the door's left edge (the door is 396 mm wide at 3 m: about
        // 40 pixels across)
        int frame = 0;
        for (int x = 100; x < 150; ++x) {
            const QRgb p = img.pixel(x, 150);
            frame += qRed(p) > qBlue(p) + 40 ? 1 : 0;
        }
        QVERIFY2(frame >= 2, qPrintable(rgb(img.pixel(133, 150))));
    }
};

QTEST_MAIN(Furniture3dGlTest)
#include "furniture3d_gltest.moc"
