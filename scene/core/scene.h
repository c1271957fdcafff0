#pragma once
// The one scene of the process: records, walls, podiums, the auxiliary tables of the makers, the
// design switches and the unsaved-change flags. Views and the 3D layer follow it as listeners.

#include "sceneobj.h"
#include "settings.h"

#include <vector>

namespace scene
{

struct BoardShape; // boardshape.h
struct FrontRec;   // frontrec.h
struct HandleRec;  // handlerec.h
struct DeskRec;    // deskrec.h
struct LlItem;     // llitem.h
struct XColorRec;  // xcolorrec.h

constexpr int MaxSceneObjs = 32767;

// Notified of changes that the 3D layer and the views must mirror.
class SceneListener
{
public:
    virtual ~SceneListener() = default;
    virtual void sceneCleared() {}
    virtual void objectAppended(int index) { (void)index; }
    virtual void objectDeleted(int index) { (void)index; }
    // The record's mesh (Faces) or colour changed and its 3D frame must be rebuilt.
    virtual void objectMeshChanged(int index) { (void)index; }
    // Position or turn changed.
    virtual void objectMoved(int index) { (void)index; }
    virtual void roomChanged() {}
};

// ---- records
extern std::vector<SceneObj> SceneObjs;
extern std::vector<Wall> Walls; // WallCount == Walls.size()
extern int RoomWallCount;       // the first RoomWallCount walls belong to the finished room
extern std::vector<Podium> Podiums;
extern SelFrameRec SelFrame;

// ---- auxiliary tables of the makers
extern std::vector<BoardShape> BoardShapes;
extern std::vector<FrontRec> Fronts;
extern std::vector<HandleRec> Handles;
extern std::vector<DeskRec> Desks;
extern std::vector<LlItem> LlItems;
extern std::vector<XColorRec> XColors;
extern int LlGroupCount;

// ---- room
extern float RoomHeight;
extern RgbLong WallColor;
extern RgbLong FloorColor;
extern int RoomMinX, RoomMinZ, RoomMaxX, RoomMaxZ;

// ---- design switches
extern bool ShowGrid;
extern bool ShowDims;
extern bool Snap2Grid;
extern float GridStep;
extern bool FixByWalls;
extern bool FixPlaceHeight;
extern bool DiscreetRotating;
extern bool LinesWhileMoving;
// CtrMode and XMode are process-wide section flags (common/core/settings.h).
using app::CtrMode;
using app::XMode;

// ---- unsaved changes
extern bool OrderChanged;
extern bool MaketModified;

int SceneCount();
int WallCount();
int PodiumCount();

void addListener(SceneListener *listener);
void removeListener(SceneListener *listener);
const std::vector<SceneListener *> &listeners();

// Empties the scene and every auxiliary table; tells the listeners.
void ClearScene();
// Appends an empty record (Views and Faces empty, Parent -1) and returns its index, or -1 when
// the scene is full (MaxSceneObjs). The caller fills it and then calls objectAppended().
int AppendObj();
void NotifyAppended(int index);
void NotifyMeshChanged(int index);
void NotifyMoved(int index);
void NotifyRoomChanged();
// Deletes a record in place: its geometry and sketches are dropped, Deleted is set.
void DeleteObj(int index);
// Index of the record after the parts run of a head (the head itself when it has no parts).
int PartsEnd(int head);

} // namespace scene
