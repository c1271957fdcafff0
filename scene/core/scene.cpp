#include "scene.h"

#include "boardshape.h"
#include "deskrec.h"
#include "frontrec.h"
#include "handlerec.h"
#include "llitem.h"
#include "xcolorrec.h"

#include <algorithm>

namespace scene
{

std::vector<SceneObj> SceneObjs;
std::vector<Wall> Walls;
int RoomWallCount = 0;
std::vector<Podium> Podiums;
SelFrameRec SelFrame;

std::vector<BoardShape> BoardShapes;
std::vector<FrontRec> Fronts;
std::vector<HandleRec> Handles;
std::vector<DeskRec> Desks;
std::vector<LlItem> LlItems;
std::vector<XColorRec> XColors;
int LlGroupCount = 0;

float RoomHeight = 2700;
RgbLong WallColor = 0xE0E0E0;
RgbLong FloorColor = 0x80A0C0;
int RoomMinX = 0, RoomMinZ = 0, RoomMaxX = 0, RoomMaxZ = 0;

bool ShowGrid = true;
bool ShowDims = true;
bool Snap2Grid = true;
float GridStep = 20;
bool FixByWalls = true;
bool FixPlaceHeight = true;
bool DiscreetRotating = true;
bool LinesWhileMoving = false;

bool OrderChanged = false;
bool MaketModified = false;

namespace
{
std::vector<SceneListener *> g_listeners;
}

int SceneCount()
{
    return int(SceneObjs.size());
}
int WallCount()
{
    return int(Walls.size());
}
int PodiumCount()
{
    return int(Podiums.size());
}

void addListener(SceneListener *listener)
{
    if (std::find(g_listeners.begin(), g_listeners.end(), listener) == g_listeners.end())
        g_listeners.push_back(listener);
}

void removeListener(SceneListener *listener)
{
    g_listeners.erase(std::remove(g_listeners.begin(), g_listeners.end(), listener), g_listeners.end());
}

const std::vector<SceneListener *> &listeners()
{
    return g_listeners;
}

void ClearScene()
{
    SceneObjs.clear();
    Fronts.clear();
    Handles.clear();
    BoardShapes.clear();
    Walls.clear();
    LlItems.clear();
    XColors.clear();
    Podiums.clear();
    Desks.clear();
    RoomWallCount = 0;
    LlGroupCount = 0;
    RoomMinX = RoomMinZ = RoomMaxX = RoomMaxZ = 0;
    SelFrame = SelFrameRec{};
    if (CtrMode) MaketModified = false;
    OrderChanged = false;
    for (SceneListener *l : g_listeners)
        l->sceneCleared();
}

int AppendObj()
{
    if (SceneCount() >= MaxSceneObjs) return -1;
    SceneObjs.emplace_back();
    SceneObj &o = SceneObjs.back();
    o.Parent = -1;
    return SceneCount() - 1;
}

void NotifyAppended(int index)
{
    for (SceneListener *l : g_listeners)
        l->objectAppended(index);
}

void NotifyMeshChanged(int index)
{
    for (SceneListener *l : g_listeners)
        l->objectMeshChanged(index);
}

void NotifyMoved(int index)
{
    for (SceneListener *l : g_listeners)
        l->objectMoved(index);
}

void NotifyRoomChanged()
{
    for (SceneListener *l : g_listeners)
        l->roomChanged();
}

void DeleteObj(int index)
{
    if (index < 0 || index >= SceneCount()) return;
    SceneObj &o = SceneObjs[size_t(index)];
    if (o.Deleted) return;
    OrderChanged = true;
    o.EdgeStart.clear();
    o.EdgeEnd.clear();
    o.Faces.clear();
    o.FaceCount = 0;
    for (ObjView &v : o.Views)
        v.clearLines();
    o.AddNote.clear();
    o.Note.clear();
    o.Deleted = true;
    o.Selected = false;
    MaketModified = true;
    for (SceneListener *l : g_listeners)
        l->objectDeleted(index);
}

int PartsEnd(int head)
{
    int i = head + 1;
    while (i < SceneCount() && SceneObjs[size_t(i)].IsPart)
        ++i;
    return i;
}

} // namespace scene
