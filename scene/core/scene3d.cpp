/*
 * Keeps a frame tree that mirrors the scene. The constructor builds the root, world, camera,
 * target, light and room frames, registers itself as a listener and then builds every record's
 * frame. Listener callbacks rebuild, drop or move single record frames by index in ObjFrames, with
 * m_builtTurn kept parallel so that a later turn rotates the frame by the difference from the turn
 * baked into the mesh. Room changes rebuild the wall, floor and podium meshes, and recentre the
 * target and camera only when the room box changes. Every change ends in changed(), which calls
 * the view's callback if one is set.
 */
#include "scene3d.h"

#include "roommesh.h"

#include <algorithm>

namespace scene
{

namespace
{

constexpr float TargetHeightDesign = 0.95f;
constexpr float TargetHeightModel = 0.7f;

struct SpotDef {
    Color3d color;
    QVector3D position;
};
} // namespace

Scene3d::Scene3d(Scene &scene) : m_scene(scene), m_root(std::make_unique<Frame3d>())
{
    m_world = m_root->createChild();
    m_camera = m_world->createChild();
    m_target = m_world->createChild();
    // The start height follows the mode: 0.7 when CtrMode or XMode is on, else 0.95. roomChanged
    // later always uses the design height.
    m_target->setPosition(
        QVector3D(0, (m_scene.CtrMode() || m_scene.XMode()) ? TargetHeightModel : TargetHeightDesign, 0));

    m_lights.push_back({Light3d::Ambient, {0.7f, 0.3f, 0.3f, 1}, m_root.get()});
    const SpotDef spots[] = {
        {{1.2f, 1, 1, 1}, {-100, 1000, 1000}}, {{1.164f, 0.97f, 0.97f, 1}, {-1000, 1000, 100}},
        {{1.2f, 1, 1, 1}, {100, 1000, -1000}}, {{1.164f, 0.97f, 0.97f, 1}, {1000, 1000, -100}},
        {{1, 0.9f, 0.9f, 1}, {0, -10000, 0}},
    };
    for (const SpotDef &s : spots) {
        Frame3d *f = m_world->createChild();
        // Spot positions are given relative to the root, so they are root coordinates. The fifth
        // spot lights from far below.
        f->setPosition(m_root.get(), s.position);
        f->lookAt(m_target);
        m_lights.push_back({Light3d::Spot, s.color, f});
    }

    // Room frames must exist before syncAll, because syncAll ends in roomChanged, which writes
    // through m_walls, m_floor and m_podiums.
    recreateRoomFrames();
    SetCameraPosition();
    m_scene.addListener(this);
    syncAll();
}

Scene3d::~Scene3d()
{
    m_scene.removeListener(this);
}

QVector3D Scene3d::recordPosition(const SceneObj &o)
{
    // Scene Y points down, so it is negated; Z is negated as well. For example, X=1500, Y=-800,
    // Z=2000 gives (1.5, 0.8, -2.0).
    return QVector3D(float(o.X) * 0.001f, -float(o.Y) * 0.001f, -float(o.Z) * 0.001f);
}

void Scene3d::SetCameraPosition()
{
    // The camera model is normalised first, so the position read next comes from the normalised
    // angles.
    Camera.normalise();
    m_camera->setPosition(Camera.position());
    m_camera->lookAt(m_target);
    changed();
}

void Scene3d::OptimalFit()
{
    Camera.optimalFit(m_scene.CtrMode());
    SetCameraPosition();
}

void Scene3d::placeTarget(const QVector3D &p)
{
    m_target->setPosition(p);
    Camera.TargetX = p.x();
    Camera.TargetZ = p.z();
    // The spot lights keep pointing at the target.
    for (Light3d &l : m_lights)
        if (l.Kind == Light3d::Spot && l.Frame) l.Frame->lookAt(m_target);
    SetCameraPosition();
}

void Scene3d::setBackground(const Color3d &c)
{
    m_background = c;
    changed();
}

void Scene3d::setQuality(Quality q)
{
    if (q == m_quality) return;
    m_quality = q;
    changed();
}

void Scene3d::changed()
{
    if (m_changed) m_changed();
}

void Scene3d::recreateRoomFrames()
{
    // On the first call all three are null and nothing is deleted.
    for (Frame3d *f : {m_walls, m_floor, m_podiums})
        if (f) m_world->deleteChild(f);
    m_walls = m_world->createChild();
    m_floor = m_world->createChild();
    m_podiums = m_world->createChild();
    for (Frame3d *f : {m_walls, m_floor, m_podiums}) {
        f->setScale(0.001f);
        f->setMesh(std::make_shared<Mesh3d>());
    }
}

void Scene3d::rebuildRoomMeshes()
{
    // Each surface mesh keeps its identity; assigning bumps its revision, so the renderer
    // re-uploads it once.
    *m_walls->mesh() = RoomMesh::wallsMesh(m_scene);
    *m_floor->mesh() = RoomMesh::floorMesh(m_scene);
    *m_podiums->mesh() = RoomMesh::podiumsMesh(m_scene);
    for (Frame3d *f : {m_walls, m_floor, m_podiums}) {
        f->mesh()->setSpecular(false);
        f->setPosition(QVector3D());
    }
}

void Scene3d::ensureFrameSlots()
{
    // The slots only grow here, and both vectors are resized together so their indices stay
    // parallel.
    if (int(ObjFrames.size()) < m_scene.SceneCount()) {
        ObjFrames.resize(size_t(m_scene.SceneCount()), nullptr);
        m_builtTurn.resize(size_t(m_scene.SceneCount()), 0);
    }
}

void Scene3d::dropObject(int index)
{
    // An index outside the slots is ignored.
    if (index < 0 || index >= int(ObjFrames.size())) return;
    if (Frame3d *f = ObjFrames[size_t(index)]) m_world->deleteChild(f);
    ObjFrames[size_t(index)] = nullptr;
}

void Scene3d::buildObject(int index)
{
    ensureFrameSlots();
    if (index < 0 || index >= m_scene.SceneCount()) return;
    const SceneObj &o = m_scene.SceneObjs[size_t(index)];
    // Deleted or faceless records keep a null slot, and any old frame is removed.
    if (o.Deleted || o.Faces.empty()) {
        dropObject(index);
        return;
    }
    Frame3d *f = ObjFrames[size_t(index)];
    if (!f) {
        f = m_world->createChild();
        f->setScale(0.001f);
        f->setMesh(std::make_shared<Mesh3d>());
        ObjFrames[size_t(index)] = f;
    }
    *f->mesh() = Mesh3d::fromObjFaces(o.Faces, o.FaceCount, o.Color);
    // The faces already carry this turn, so placeObject measures later turns against it.
    m_builtTurn[size_t(index)] = o.turnDegrees();
    placeObject(index);
}

void Scene3d::placeObject(int index)
{
    if (index < 0 || index >= int(ObjFrames.size()) || index >= m_scene.SceneCount()) return;
    Frame3d *f = ObjFrames[size_t(index)];
    if (!f) return;
    const SceneObj &o = m_scene.SceneObjs[size_t(index)];
    f->setPosition(m_root.get(), recordPosition(o));
    // The orientation is reset before turning by the difference, so repeated moves do not add up.
    // For example, built at 90 and now 195 (Quarter 2, AngleRest 15) gives a turn of 105; a
    // difference of 360 gives no turn.
    f->setOrientation(QQuaternion());
    const int delta = o.turnDegrees() - m_builtTurn[size_t(index)];
    if (delta % 360 != 0) f->addRotationY(float(delta));
}

void Scene3d::syncAll()
{
    for (Frame3d *f : ObjFrames)
        if (f) m_world->deleteChild(f);
    // All old frames are gone, so every slot restarts null with a built turn of 0.
    ObjFrames.assign(size_t(m_scene.SceneCount()), nullptr);
    m_builtTurn.assign(size_t(m_scene.SceneCount()), 0);
    for (int i = 0; i < m_scene.SceneCount(); ++i)
        buildObject(i);
    roomChanged();
}

void Scene3d::sceneCleared()
{
    for (Frame3d *f : ObjFrames)
        if (f) m_world->deleteChild(f);
    ObjFrames.clear();
    m_builtTurn.clear();
    recreateRoomFrames();
    // Zeroing the stored box makes the next roomChanged with a real box count as a change.
    m_roomBox[0] = m_roomBox[1] = m_roomBox[2] = m_roomBox[3] = 0;
    changed();
}

void Scene3d::objectAppended(int index)
{
    buildObject(index);
    changed();
}

void Scene3d::objectDeleted(int index)
{
    ensureFrameSlots();
    dropObject(index);
    changed();
}

void Scene3d::objectsTruncated(int count)
{
    // Frames past count are deleted before the vectors shrink, so none is lost while still
    // attached to the world.
    for (int i = count; i < int(ObjFrames.size()); ++i)
        dropObject(i);
    if (int(ObjFrames.size()) > count) {
        ObjFrames.resize(size_t(count));
        m_builtTurn.resize(size_t(count));
    }
    changed();
}

void Scene3d::objectMeshChanged(int index)
{
    buildObject(index);
    changed();
}

void Scene3d::objectMoved(int index)
{
    ensureFrameSlots();
    placeObject(index);
    changed();
}

void Scene3d::roomChanged()
{
    rebuildRoomMeshes();
    // A finished (or shifted) room brings the target to its centre, 0.95 m above the floor, and
    // the camera back to its start view around it.
    const int box[4] = {m_scene.RoomMinX, m_scene.RoomMinZ, m_scene.RoomMaxX, m_scene.RoomMaxZ};
    const bool haveBox = m_scene.RoomMaxX > m_scene.RoomMinX && m_scene.RoomMaxZ > m_scene.RoomMinZ;
    // The box is compared with the previous one, then stored regardless, so an unchanged room
    // leaves the camera alone.
    const bool boxChanged = !std::equal(std::begin(box), std::end(box), std::begin(m_roomBox));
    std::copy(std::begin(box), std::end(box), std::begin(m_roomBox));
    if (haveBox && boxChanged) {
        // Millimetres become metres around the centre. For example, X 0..4000 gives 2.0, and Z
        // 0..3000 gives -1.5 after negation.
        m_target->setPosition(QVector3D(float(m_scene.RoomMinX + m_scene.RoomMaxX) / 2000.0f,
                                        TargetHeightDesign,
                                        -float(m_scene.RoomMinZ + m_scene.RoomMaxZ) / 2000.0f));
        Camera.TargetX = m_target->position().x();
        Camera.TargetZ = m_target->position().z();
        for (Light3d &l : m_lights)
            if (l.Kind == Light3d::Spot && l.Frame) l.Frame->lookAt(m_target);
        Camera.optimalFit(m_scene.CtrMode());
        SetCameraPosition();
    }
    changed();
}

} // namespace scene
