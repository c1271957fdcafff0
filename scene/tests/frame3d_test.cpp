// The frame layer without OpenGL: colour conversion, mesh normals, frame transforms of records,
// the frames the 3D scene keeps for records and the room surfaces.
#include "boxfaces.h"
#include "roommesh.h"
#include "scene.h"
#include "scene3d.h"
#include "toolstate.h"

#include <QtTest>
#include <cmath>
#include <optional>

using namespace scene;

namespace
{

bool near(const QVector3D &a, const QVector3D &b, float eps = 1e-4f)
{
    // Points are equal when their distance is below eps, 1e-4 by default.
    return (a - b).length() < eps;
}

QString str(const QVector3D &v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z());
}

QVector3D centroid(const std::vector<QVector3D> &v)
{
    // Plain mean of the points.
    QVector3D c;
    for (const QVector3D &p : v)
        c += p;
    return c / float(v.size());
}

// Where a point given in mm relative to a record (scene axes) ends up, back in scene mm.
QVector3D sceneOf(const Frame3d *f, float x, float y, float z)
{
    // Maps a point given relative to the record through Mesh3d::fromScene and the frame's world
    // matrix. It then converts back: metres times 1000, with y and z negated, matching the record
    // at (1000, -850, 500) whose frame sits at (1, 0.85, -0.5).
    const QVector3D w = f->worldMatrix().map(Mesh3d::fromScene(x, y, z));
    return QVector3D(w.x() * 1000, -w.y() * 1000, -w.z() * 1000);
}

} // namespace

class Frame3dTest : public QObject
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
        // Tool state is reset along with the scene, so no test sees another's tool.
        tools = {};
        scene().session().CtrMode = false;
        scene().session().XMode = false;
        scene().ClearScene();
    }

    void colourConversion_data()
    {
        // Red sits in the low byte and each channel byte is divided by 256, so 0xFF gives 255/256,
        // not 1. 0x123456 gives r 0x56, g 0x34, b 0x12. Alpha is 1 for these rows. The negative
        // row expects a fixed colour divided by 255 with alpha below 1.
        QTest::addColumn<int>("rgb");
        QTest::addColumn<float>("r");
        QTest::addColumn<float>("g");
        QTest::addColumn<float>("b");
        QTest::addColumn<float>("a");
        QTest::newRow("red in the low byte") << 0x0000FF << 255 / 256.f << 0.f << 0.f << 1.f;
        QTest::newRow("green") << 0x00FF00 << 0.f << 255 / 256.f << 0.f << 1.f;
        QTest::newRow("blue in the high byte") << 0xFF0000 << 0.f << 0.f << 255 / 256.f << 1.f;
        QTest::newRow("mixed") << 0x123456 << 0x56 / 256.f << 0x34 / 256.f << 0x12 / 256.f << 1.f;
        QTest::newRow("black") << 0 << 0.f << 0.f << 0.f << 1.f;
        QTest::newRow("negative is glass") << -5 << 0.f << 0x7F / 255.f << 0xAC / 255.f << 0x7E / 255.f;
    }
    void colourConversion()
    {
        QFETCH(int, rgb);
        QFETCH(float, r);
        QFETCH(float, g);
        QFETCH(float, b);
        QFETCH(float, a);
        const Color3d c = Color3d::fromRgbLong(rgb);
        QCOMPARE(c.r, r);
        QCOMPARE(c.g, g);
        QCOMPARE(c.b, b);
        QCOMPARE(c.a, a);
    }

    void boxMeshHasOutwardNormals()
    {
        // Box faces 600 x 720 x 560 with all six faces used and record colour 0x0000FF.
        const Mesh3d m = Mesh3d::fromObjFaces(testing::BoxFaces(600, 720, 560), 6, 0x0000FF);
        QCOMPARE(m.faceCount(), 6);
        // The mean of the face centroids is the box centre. Each normal must point from it through
        // its own face.
        QVector3D centre;
        for (const auto &f : m.faces())
            centre += centroid(f.V);
        centre /= 6;
        for (int i = 0; i < m.faceCount(); ++i) {
            const Mesh3d::Face &f = m.face(i);
            const QVector3D out = (centroid(f.V) - centre).normalized();
            QVERIFY2(
                near(f.Normal, out),
                qPrintable(QString("face %1: normal %2, outwards %3").arg(i).arg(str(f.Normal), str(out))));
        }
        // The front face of the box (scene +Z, towards the viewer of the room) faces -Z in 3D.
        QVERIFY(near(m.face(0).Normal, QVector3D(0, 0, -1)));
    }

    // A face without its own colour takes the record colour, and a face colour overrides it.
    // Transparency 0.6 gives alpha 1 - 0.6 = 0.4.
    void faceColourFallsBackToRecordColour()
    {
        auto faces = testing::BoxFaces(100, 100, 100);
        faces[1].Color = 0x00FF00;
        faces[2].Transparency = 0.6f;
        const Mesh3d m = Mesh3d::fromObjFaces(faces, 6, 0x0000FF);
        QCOMPARE(m.face(0).Color, Color3d::fromRgbLong(0x0000FF));
        QCOMPARE(m.face(1).Color, Color3d::fromRgbLong(0x00FF00));
        QVERIFY(std::abs(m.face(2).Color.a - 0.4f) < 1e-6);
    }

    void faceCountLimitsTheFacesUsed()
    {
        // Only the first FaceCount faces, 4 of the 6, go into the mesh.
        const Mesh3d m = Mesh3d::fromObjFaces(testing::BoxFaces(100, 100, 100), 4, 0);
        QCOMPARE(m.faceCount(), 4);
    }

    void recordFramePosition()
    {
        // A 600 x 720 x 300 box at scene (1000, -850, 500). Its frame lands at (1, 0.85, -0.5), in
        // metres with y and z flipped.
        const int i = testing::AppendBox(scene(), 1000, -850, 500, 600, 720, 300, 0x0000FF);
        Scene3d s(scene());
        Frame3d *f = s.ObjFrames[size_t(i)];
        QVERIFY(f);
        QVERIFY(near(f->worldPosition(), QVector3D(1.0f, 0.85f, -0.5f)));
        // The frame scales millimetres to metres.
        QCOMPARE(f->scale(), 0.001f);
        // The box's far top corner lands where the scene says it is.
        QVERIFY(near(sceneOf(f, 600, -720, 300), QVector3D(1600, -1570, 800), 0.05f));
    }

    // Turns are clockwise in the plan: with a turn of 90 the object's +X runs along scene +Z.
    void recordTurn_data()
    {
        // The turn is Quarter * 90 + AngleRest degrees. With s = 1000 * sqrt(0.5), about 707.1, a
        // turn of 45 sends (1000, 0, 0) to (s, 0, s), and 135 sends it to (-s, 0, s).
        QTest::addColumn<int>("quarter");
        QTest::addColumn<int>("rest");
        QTest::addColumn<QVector3D>("pointAt"); // where the object's local (1000, 0, 0) ends up
        const float s = 1000 * std::sqrt(0.5f);
        QTest::newRow("0") << 0 << 0 << QVector3D(1000, 0, 0);
        QTest::newRow("90") << 1 << 0 << QVector3D(0, 0, 1000);
        QTest::newRow("180") << 2 << 0 << QVector3D(-1000, 0, 0);
        QTest::newRow("270") << 3 << 0 << QVector3D(0, 0, -1000);
        QTest::newRow("45") << 0 << 45 << QVector3D(s, 0, s);
        QTest::newRow("135") << 1 << 45 << QVector3D(-s, 0, s);
    }
    void recordTurn()
    {
        QFETCH(int, quarter);
        QFETCH(int, rest);
        QFETCH(QVector3D, pointAt);
        const int i = testing::AppendBox(scene(), 200, 0, 300, 100, 100, 100, 0);
        Scene3d s(scene());
        scene().SceneObjs[size_t(i)].Quarter = quarter;
        scene().SceneObjs[size_t(i)].AngleRest = rest;
        scene().NotifyMoved(i);
        const QVector3D p = sceneOf(s.ObjFrames[size_t(i)], 1000, 0, 0);
        // The expected point is the turned offset plus the box's own place at (200, 0, 300).
        QVERIFY2(near(p, pointAt + QVector3D(200, 0, 300), 0.05f), qPrintable(str(p)));
    }

    void meshBuiltAfterTurnIsNotTurnedAgain()
    {
        const int i = testing::AppendBox(scene(), 0, 0, 0, 100, 100, 100, 0);
        Scene3d s(scene());
        scene().SceneObjs[size_t(i)].Quarter = 1;
        scene().NotifyMoved(i);
        // The maker rebuilt the faces in their turned place: the frame's own turn goes back to 0.
        scene().NotifyMeshChanged(i);
        QVERIFY(near(sceneOf(s.ObjFrames[size_t(i)], 1000, 0, 0), QVector3D(1000, 0, 0), 0.05f));
        // A further turn by 90 from there turns the frame by 90 only.
        scene().SceneObjs[size_t(i)].Quarter = 2;
        scene().NotifyMoved(i);
        // Quarter goes from 1 to 2, so the frame turns by the 90 of difference and the point moves
        // to (0, 0, 1000).
        QVERIFY(near(sceneOf(s.ObjFrames[size_t(i)], 1000, 0, 0), QVector3D(0, 0, 1000), 0.05f));
    }

    void moveKeepsMeshRebuildReplacesIt()
    {
        const int i = testing::AppendBox(scene(), 0, 0, 0, 100, 100, 100, 0x0000FF);
        Scene3d s(scene());
        Mesh3d *mesh = s.ObjFrames[size_t(i)]->mesh();
        const auto revision = mesh->revision();
        scene().SceneObjs[size_t(i)].X = 500;
        scene().NotifyMoved(i);
        // A move touches only the frame: the revision stays the same and the frame moves to 0.5 m
        // in x.
        QCOMPARE(mesh->revision(), revision);
        QVERIFY(near(s.ObjFrames[size_t(i)]->worldPosition(), QVector3D(0.5f, 0, 0)));
        scene().SceneObjs[size_t(i)].Color = 0x00FF00;
        scene().NotifyMeshChanged(i);
        QCOMPARE(s.ObjFrames[size_t(i)]->mesh(), mesh); // same mesh identity, new content
        QVERIFY(mesh->revision() != revision);
        QCOMPARE(mesh->face(0).Color, Color3d::fromRgbLong(0x00FF00));
    }

    void framesFollowAppendDeleteAndClear()
    {
        Scene3d s(scene());
        // world0 counts the children that are not records, such as the room frames, so the checks
        // below count record frames only.
        const int world0 = s.world()->childCount();
        const int a = testing::AppendBox(scene(), 0, 0, 0, 100, 100, 100, 0);
        // A record with no faces gets no frame, yet keeps its slot in ObjFrames.
        const int empty = scene().AppendObj(); // a head record without a mesh
        scene().NotifyAppended(empty);
        const int b = testing::AppendBox(scene(), 500, 0, 0, 100, 100, 100, 0);
        QCOMPARE(int(s.ObjFrames.size()), 3);
        QVERIFY(s.ObjFrames[size_t(a)] && s.ObjFrames[size_t(b)]);
        QVERIFY(!s.ObjFrames[size_t(empty)]);
        // Two frames were added for the two boxes; the empty record adds none.
        QCOMPARE(s.world()->childCount(), world0 + 2);

        scene().DeleteObj(a);
        QVERIFY(!s.ObjFrames[size_t(a)]);
        QCOMPARE(int(s.ObjFrames.size()), 3); // indexes never shift
        QCOMPARE(s.world()->childCount(), world0 + 1);
        // Notifications for a deleted record must not bring its frame back.
        scene().NotifyMoved(a); // a late notification for a deleted record is harmless
        scene().NotifyMeshChanged(a);
        QVERIFY(!s.ObjFrames[size_t(a)]);

        Frame3d *oldWalls = s.wallsFrame();
        // Clearing the scene empties the record frames and rebuilds the room frames as new
        // objects, each with the millimetre-to-metre scale.
        scene().ClearScene();
        QVERIFY(s.ObjFrames.empty());
        QCOMPARE(s.world()->childCount(), world0);
        QVERIFY(s.wallsFrame() && s.wallsFrame() != oldWalls);
        QCOMPARE(s.wallsFrame()->scale(), 0.001f);
        QCOMPARE(s.floorFrame()->scale(), 0.001f);
        QCOMPARE(s.podiumsFrame()->scale(), 0.001f);
    }

    void lightsLookAtTheTarget()
    {
        Scene3d s(scene());
        // Six lights. The first is ambient and has no direction to check, so the loop starts at 1
        // and requires every other light's Z axis to point at the target.
        QCOMPARE(int(s.lights().size()), 6);
        QCOMPARE(s.lights()[0].Kind, Light3d::Ambient);
        QCOMPARE(s.lights()[0].Color, (Color3d{0.7f, 0.3f, 0.3f, 1}));
        QVERIFY(near(s.lights()[1].Frame->worldPosition(), QVector3D(-100, 1000, 1000), 1e-2f));
        QVERIFY(near(s.lights()[5].Frame->worldPosition(), QVector3D(0, -10000, 0), 1e-2f));
        for (size_t i = 1; i < s.lights().size(); ++i) {
            const Frame3d *f = s.lights()[i].Frame;
            const QVector3D toTarget = (s.targetFrame()->worldPosition() - f->worldPosition()).normalized();
            QVERIFY(near(f->worldAxisZ(), toTarget, 1e-3f));
        }
    }

    void cameraLooksAtTheTarget()
    {
        Scene3d s(scene());
        // Without a room the target sits at the origin, 0.95 m up. The camera sits behind it at
        // about 4.87 m with its Z axis toward the target.
        QVERIFY(near(s.targetFrame()->worldPosition(), QVector3D(0, 0.95f, 0)));
        QVERIFY(near(s.cameraFrame()->worldPosition(), QVector3D(0, 1.1126f, -4.8746f), 1e-3f));
        const QVector3D toTarget =
            (s.targetFrame()->worldPosition() - s.cameraFrame()->worldPosition()).normalized();
        QVERIFY(near(s.cameraFrame()->worldAxisZ(), toTarget, 1e-4f));
        // The camera's up axis stays close to world up, so the view is not rolled.
        QVERIFY(s.cameraFrame()->worldAxisY().y() > 0.9f); // no roll
    }

    void targetHeightInModelModes()
    {
        // In CtrMode the target is lower, at 0.7 m instead of 0.95 m.
        scene().session().CtrMode = true;
        Scene3d s(scene());
        QVERIFY(near(s.targetFrame()->worldPosition(), QVector3D(0, 0.7f, 0)));
        scene().session().CtrMode = false;
    }

    void parentTransformsCompose()
    {
        Frame3d root;
        Frame3d *parent = root.createChild();
        // The parent at (1, 0, 0) is turned 90 about Y, which sends local x to -z. The child's (2,
        // 0, 0) lands at (1, 0, -2). With the child's scale of 0.5, its (0, 2, 0) maps to (1, 1,
        // -2).
        parent->setPosition(QVector3D(1, 0, 0));
        parent->addRotationY(90);
        Frame3d *child = parent->createChild();
        child->setPosition(QVector3D(2, 0, 0));
        child->setScale(0.5f);
        QVERIFY(near(child->worldPosition(), QVector3D(1, 0, -2)));
        QVERIFY(near(child->worldMatrix().map(QVector3D(0, 2, 0)), QVector3D(1, 1, -2)));
        // The position is given relative to root, not to the parent, so the world position comes
        // out as given.
        child->setPosition(&root, QVector3D(5, 5, 5));
        QVERIFY(near(child->worldPosition(), QVector3D(5, 5, 5)));
        QVERIFY(parent->deleteChild(child));
        // Deleting a child a second time fails, because it is no longer a child.
        QVERIFY(!parent->deleteChild(child));
        QCOMPARE(parent->childCount(), 0);
    }

    // A rectangular room drawn clockwise in the plan is seen from inside: every wall faces the
    // centre; the floor faces up, the ceiling down.
    void rectangularRoomFacesInwards()
    {
        // A 4000 x 3000 room spanning z -2000..1000. Its centre, half way up the 2500 mm height,
        // is scene (0, -1250, -500).
        scene().Walls = {{-2000, -2000, 2000, -2000},
                         {2000, -2000, 2000, 1000},
                         {2000, 1000, -2000, 1000},
                         {-2000, 1000, -2000, -2000}};
        scene().RoomWallCount = 4;
        scene().RoomHeight = 2500;
        scene().RoomMinX = -2000, scene().RoomMinZ = -2000, scene().RoomMaxX = 2000, scene().RoomMaxZ = 1000;
        Scene3d s(scene());
        scene().NotifyRoomChanged();
        const Mesh3d *walls = s.wallsFrame()->mesh();
        QCOMPARE(walls->faceCount(), 4);
        const QVector3D centre = Mesh3d::fromScene(0, -1250, -500);
        for (const auto &f : walls->faces()) {
            QVERIFY(QVector3D::dotProduct(f.Normal, centre - centroid(f.V)) > 0);
            QCOMPARE(f.Color, Color3d::fromRgbLong(scene().WallColor));
        }
        const Mesh3d *floor = s.floorFrame()->mesh();
        QCOMPARE(floor->faceCount(), 2);
        // The floor faces up in the floor colour. The ceiling faces down in white at the room
        // height of 2500.
        QVERIFY(near(floor->face(0).Normal, QVector3D(0, 1, 0)));
        QCOMPARE(floor->face(0).Color, Color3d::fromRgbLong(scene().FloorColor));
        QVERIFY(near(floor->face(1).Normal, QVector3D(0, -1, 0)));
        QCOMPARE(floor->face(1).Color, Color3d::white());
        QCOMPARE(floor->face(1).V[0].y(), 2500.f);
        // The finished room brings the target to its centre at 0.95 m.
        QVERIFY(near(s.targetFrame()->worldPosition(), QVector3D(0, 0.95f, 0.5f)));
        QVERIFY(near(s.cameraFrame()->worldPosition(), QVector3D(0, 1.1126f, 0.5f - 4.8746f), 1e-3f));
    }

    void wallsBeingDrawnHaveNoFloorYet()
    {
        scene().Walls = {{0, 0, 3000, 0}, {3000, 0, 3000, 2000}};
        // RoomWallCount 0 means the room is not closed: walls are drawn but there is no floor or
        // ceiling.
        scene().RoomWallCount = 0;
        Scene3d s(scene());
        scene().NotifyRoomChanged();
        QCOMPARE(s.wallsFrame()->mesh()->faceCount(), 2);
        QCOMPARE(s.floorFrame()->mesh()->faceCount(), 0);
    }

    // The floor and ceiling of a room that is not a rectangle cover the room only: their
    // triangles add up to the room's area and none lies in the notch of an L.
    void lShapedRoomFloorCoversTheRoomOnly_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("drawn clockwise") << false;
        QTest::newRow("drawn counter-clockwise") << true;
    }
    void lShapedRoomFloorCoversTheRoomOnly()
    {
        QFETCH(bool, reversed);
        // 4 x 3 m with the corner x > 2000, z < 1500 cut away (a notch of 2 x 1.5 m)
        std::vector<QPoint> corners{{0, 0}, {2000, 0}, {2000, 1500}, {4000, 1500}, {4000, 3000}, {0, 3000}};
        if (reversed) std::reverse(corners.begin(), corners.end());
        scene().Walls.clear();
        for (size_t i = 0; i < corners.size(); ++i) {
            const QPoint &a = corners[i], &b = corners[(i + 1) % corners.size()];
            scene().Walls.push_back({a.x(), a.y(), b.x(), b.y()});
        }
        scene().Walls.push_back({1000, 1500, 1000, 3000}); // a partition drawn later bounds nothing
        // RoomWallCount includes the partition, yet the floor outline must still have only the six
        // corners.
        scene().RoomWallCount = scene().WallCount();
        scene().RoomHeight = 2500;
        Scene3d s(scene());
        scene().NotifyRoomChanged();
        const Mesh3d *floor = s.floorFrame()->mesh();
        QCOMPARE(floor->faceCount(), 2);
        const double roomArea = 4000.0 * 3000 - 2000.0 * 1500;
        for (int fi = 0; fi < 2; ++fi) {
            const Mesh3d::Face &f = floor->face(fi);
            QVERIFY(near(f.Normal, QVector3D(0, fi == 0 ? 1 : -1, 0)));
            QCOMPARE(int(f.V.size()), 6);
            // Six corners give 6 - 2 = 4 triangles per face, 12 indices each. The floor and
            // ceiling together give 8.
            QCOMPARE(int(f.Triangles.size()), 12);
            double area = 0;
            for (size_t t = 0; t < f.Triangles.size(); t += 3) {
                const QVector3D &a = f.V[size_t(f.Triangles[t])], &b = f.V[size_t(f.Triangles[t + 1])],
                                &c = f.V[size_t(f.Triangles[t + 2])];
                // each triangle turns the face's way round, so it faces as the face does
                const QVector3D n = QVector3D::crossProduct(b - a, c - a);
                QVERIFY(QVector3D::dotProduct(n, f.Normal) > 0);
                area += n.length() / 2;
                const QVector3D m = (a + b + c) / 3; // scene X = x, Z = -z
                // No triangle centre may fall in the notch where x > 2000 and z < 1500, so the
                // concave corner is not bridged.
                QVERIFY2(!(m.x() > 2000 && -m.z() < 1500), qPrintable(str(m)));
            }
            QCOMPARE(area, roomArea);
        }
        QCOMPARE(floor->triangleCount(), 8);
    }

    void convexFacesNeedNoTriangles()
    {
        // A convex outline needs no triangulation. A corner on a straight run, like (0.5, 0, 1),
        // must not count as concave.
        const std::vector<QVector3D> square{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
        QVERIFY(Mesh3d::concaveTriangles(square, Mesh3d::polygonNormal(square)).empty());
        // a corner on a straight run does not make a face concave
        const std::vector<QVector3D> run{{0, 0, 0}, {0, 0, 1}, {0.5f, 0, 1}, {1, 0, 1}, {1, 0, 0}};
        QVERIFY(Mesh3d::concaveTriangles(run, Mesh3d::polygonNormal(run)).empty());
    }

    void openWallsGiveTheRectangleAround()
    {
        // The three walls do not close, so the outline for 3 walls is their bounding rectangle: x
        // 0..3000, with z reaching 2500 from the last wall's end. A count of 0 gives an empty
        // outline.
        scene().Walls = {{0, 0, 3000, 0}, {3000, 0, 3000, 2000}, {3000, 2000, 500, 2500}};
        QCOMPARE(RoomMesh::floorOutline(scene(), 3),
                 (std::vector<QPointF>{{0, 0}, {3000, 0}, {3000, 2500}, {0, 2500}}));
        QVERIFY(RoomMesh::floorOutline(scene(), 0).empty());
    }

    void podiumFacesOutwards_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("clockwise in the plan") << false;
        QTest::newRow("counter-clockwise") << true;
    }
    void podiumFacesOutwards()
    {
        QFETCH(bool, reversed);
        Podium p;
        p.X = {0, 1000, 1000, 0};
        p.Z = {0, 0, 800, 800};
        if (reversed) {
            std::reverse(p.X.begin(), p.X.end());
            std::reverse(p.Z.begin(), p.Z.end());
        }
        p.Height = 150;
        Mesh3d m;
        RoomMesh::addPodium(m, p, 0x808080);
        // A top face plus four sides. The top is at the podium's 150 mm height and faces up.
        QCOMPARE(m.faceCount(), 5);
        QVERIFY(near(m.face(0).Normal, QVector3D(0, 1, 0)));
        QCOMPARE(m.face(0).V[0].y(), 150.f);
        // The centre of the podium, half way up, is scene (500, -75, 400). Every side must face
        // away from it in either drawing order.
        const QVector3D centre = Mesh3d::fromScene(500, -75, 400);
        for (int i = 1; i < 5; ++i)
            QVERIFY(QVector3D::dotProduct(m.face(i).Normal, centroid(m.face(i).V) - centre) > 0);
    }

    void podiumWithTooFewCornersIsDropped()
    {
        Podium p;
        p.X = {0, 1000};
        p.Z = {0, 0};
        p.Height = 100;
        Mesh3d m;
        // Two corners cannot make a podium, so nothing is added.
        RoomMesh::addPodium(m, p, 0);
        QCOMPARE(m.faceCount(), 0);
    }

    void changesAreReported()
    {
        Scene3d s(scene());
        int calls = 0;
        // The callback must fire when a record is appended and when the quality changes. It is
        // cleared afterwards so it does not outlive calls.
        s.setChangedCallback([&] { ++calls; });
        testing::AppendBox(scene(), 0, 0, 0, 100, 100, 100, 0);
        QVERIFY(calls > 0);
        const int before = calls;
        s.setQuality(Scene3d::Quality::Wireframe);
        QVERIFY(calls > before);
        s.setChangedCallback({});
    }
};

QTEST_GUILESS_MAIN(Frame3dTest)
#include "frame3d_test.moc"
