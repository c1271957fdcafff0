#pragma once
// The 3D scene of the design window: the frame tree (root, world, camera, target, walls, floor,
// podiums, one frame per record in ObjFrames), the lights, the furniture material, the background
// and the camera model. It follows the scene as a listener, so every maker only has to notify.

#include "camera3d.h"
#include "frame3d.h"
#include "light3d.h"
#include "scene.h"

#include <functional>
#include <memory>
#include <vector>

namespace scene
{

// Mesh faces of a record are taken as they are when its mesh is built (append or mesh change): they
// already carry the record's turn at that moment. A later turn (objectMoved) turns the frame by the
// difference, as the frame of a rotated object always was, until the mesh is built again.
class Scene3d : public SceneListener
{
public:
    enum class Quality { Shaded, Wireframe };

    explicit Scene3d(Scene &scene);
    ~Scene3d() override;
    Scene3d(const Scene3d &) = delete;
    Scene3d &operator=(const Scene3d &) = delete;

    // Where a record's frame stands relative to the scene root: (X, -Y, -Z) x 0.001 m.
    static QVector3D recordPosition(const SceneObj &o);

    Scene &scene() const { return m_scene; }
    Frame3d *root() const { return m_root.get(); }
    Frame3d *world() const { return m_world; }
    Frame3d *cameraFrame() const { return m_camera; }
    Frame3d *targetFrame() const { return m_target; }
    Frame3d *wallsFrame() const { return m_walls; }
    Frame3d *floorFrame() const { return m_floor; }
    Frame3d *podiumsFrame() const { return m_podiums; }

    // One entry per record, parallel to SceneObjs; null for deleted records and records without faces.
    std::vector<Frame3d *> ObjFrames;

    const std::vector<Light3d> &lights() const { return m_lights; }
    const Material3d &material() const { return m_material; }

    Camera3d Camera;
    // Applies the camera model to the camera frame (normalising the angles).
    void SetCameraPosition();
    // The start view (distance 2 in constructor mode, else 5), applied.
    void OptimalFit();
    // Moves the target (world coordinates, metres) and the orbit centre with it.
    void placeTarget(const QVector3D &p);

    Color3d background() const { return m_background; }
    void setBackground(const Color3d &c);
    Quality quality() const { return m_quality; }
    void setQuality(Quality q);

    // Rebuilds every frame from the scene arrays (used when the 3D scene is created on a filled scene).
    void syncAll();
    // Called after every change that needs a new picture (coalesced by the view).
    void setChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }

    // SceneListener
    void sceneCleared() override;
    void objectAppended(int index) override;
    void objectDeleted(int index) override;
    void objectsTruncated(int count) override;
    void objectMeshChanged(int index) override;
    void objectMoved(int index) override;
    void roomChanged() override;

private:
    Scene &m_scene;
    void recreateRoomFrames();
    void rebuildRoomMeshes();
    void buildObject(int index);
    void dropObject(int index);
    void placeObject(int index);
    void ensureFrameSlots();
    void changed();

    std::unique_ptr<Frame3d> m_root;
    Frame3d *m_world = nullptr;
    Frame3d *m_camera = nullptr;
    Frame3d *m_target = nullptr;
    Frame3d *m_walls = nullptr;
    Frame3d *m_floor = nullptr;
    Frame3d *m_podiums = nullptr;
    std::vector<int> m_builtTurn; // record turn when its mesh was built, parallel to ObjFrames
    std::vector<Light3d> m_lights;
    Material3d m_material;
    Color3d m_background;
    Quality m_quality = Quality::Shaded;
    int m_roomBox[4] = {0, 0, 0, 0};
    std::function<void()> m_changed;
};

} // namespace scene
