#pragma once
// A scene: records, walls, podiums, the auxiliary tables of the makers, the design switches and the
// unsaved-change flags. Views and the 3D layer follow it as listeners.

#include "sceneobj.h"
#include "settings.h"

#include <memory>
#include <vector>

namespace scene
{

struct BoardShape; // boardshape.h
struct FrontRec;   // frontrec.h
struct HandleRec;  // handlerec.h
struct DeskRec;    // deskrec.h
struct LlItem;     // llitem.h
struct XColorSet;  // xcolorset.h

class Workspace; // workspace.h

constexpr int MaxSceneObjs = 32767;

// Notified of changes that the 3D layer and the views must mirror.
class SceneListener
{
public:
    virtual ~SceneListener() = default;
    virtual void sceneCleared() {}
    virtual void objectAppended(int index) { (void)index; }
    virtual void objectDeleted(int index) { (void)index; }
    // The records from count on were taken away (an insertion was undone).
    virtual void objectsTruncated(int count) { (void)count; }
    // The record's mesh (Faces) or colour changed and its 3D frame must be rebuilt.
    virtual void objectMeshChanged(int index) { (void)index; }
    // Position or turn changed.
    virtual void objectMoved(int index) { (void)index; }
    // Walls, podiums or the room's colours changed (also when the walls were deleted).
    virtual void roomChanged() {}
    // The room was moved onto whole metres by (dx, dz) mm (both may be 0): views fit it again.
    virtual void roomMoved(int dx, int dz) { (void)dx, (void)dz; }
};

// The records of one design with everything that belongs to them. Each window, order loader or
// command-line report builds its own; functions take the scene they work on.
class Scene
{
public:
    // The scene follows the given session (control mode, suite); without one it keeps its own.
    // Such a scene has no workspace: it can be drawn and edited but reads nothing from a base.
    explicit Scene(app::Session *session = nullptr);
    // A scene of a workspace follows the workspace's session and works on its database.
    explicit Scene(Workspace &workspace);
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    app::Session &session() const { return *m_session; }
    void setSession(app::Session *session);
    bool CtrMode() const { return m_session->CtrMode; }

    // What the scene works with; workspace() throws db::DbError "База данных не открыта" for a
    // scene without one.
    bool hasWorkspace() const { return m_workspace != nullptr; }
    Workspace &workspace() const;
    void setWorkspace(Workspace *workspace); // also follows its session; null keeps the session
    bool XMode() const { return m_session->XMode; }

    // ---- records
    std::vector<SceneObj> SceneObjs;
    std::vector<Wall> Walls; // WallCount == Walls.size()
    int RoomWallCount = 0;   // the first RoomWallCount walls belong to the finished room
    std::vector<Podium> Podiums;
    SelFrameRec SelFrame;
    // The mouse point minus SnapCorner when the drag started, in the view's mm.
    Pt2f GrabOffset;

    // ---- auxiliary tables of the makers
    std::vector<BoardShape> BoardShapes;
    std::vector<FrontRec> Fronts;
    std::vector<HandleRec> Handles;
    std::vector<DeskRec> Desks;
    std::vector<LlItem> LlItems;
    std::vector<XColorSet> XColors;
    int LlGroupCount = 0;

    // ---- room
    float RoomHeight = 2700;
    RgbLong WallColor = 0xE0E0E0;
    RgbLong FloorColor = 0x80A0C0;
    int RoomMinX = 0, RoomMinZ = 0, RoomMaxX = 0, RoomMaxZ = 0;

    // ---- design switches
    bool ShowGrid = true;
    bool ShowDims = true;
    bool Snap2Grid = true;
    float GridStep = 20;
    bool FixByWalls = true;
    bool FixPlaceHeight = true;
    bool DiscreetRotating = true;
    bool LinesWhileMoving = false;
    // The side the design window's side view looks at (2 left, 4 right): the side the designer last
    // turned the furniture to; the documents draw the same side.
    int SideView = 2;

    // ---- unsaved changes
    bool OrderChanged = false;
    bool MaketModified = false;

    int SceneCount() const { return int(SceneObjs.size()); }
    int WallCount() const { return int(Walls.size()); }
    int PodiumCount() const { return int(Podiums.size()); }

    void addListener(SceneListener *listener);
    void removeListener(SceneListener *listener);
    const std::vector<SceneListener *> &listeners() const { return m_listeners; }

    // Empties the scene and every auxiliary table; tells the listeners.
    void ClearScene();
    // Appends an empty record (Views and Faces empty, Parent -1) and returns its index, or -1 when
    // the scene is full (MaxSceneObjs). The caller fills it and then calls NotifyAppended().
    int AppendObj();
    void NotifyAppended(int index);
    void NotifyMeshChanged(int index);
    void NotifyMoved(int index);
    void NotifyRoomChanged();
    void NotifyRoomMoved(int dx, int dz);
    // Deletes a record in place: its geometry and sketches are dropped, Deleted is set.
    void DeleteObj(int index);
    // Index of the record after the parts run of a head (the head itself when it has no parts).
    int PartsEnd(int head) const;

private:
    std::unique_ptr<app::Session> m_ownSession;
    app::Session *m_session = nullptr;
    Workspace *m_workspace = nullptr;
    std::vector<SceneListener *> m_listeners;
};

} // namespace scene
