/*
 * Holds a scene's session, workspace and listeners, together with the record operations that must
 * tell the listeners: clearing, appending, deleting, and announcing moves, mesh changes and room
 * changes. DeleteObj marks a record in place rather than erasing it, so the indexes of later
 * records keep their meaning.
 */
#include "scene.h"

#include "boardshape.h"
#include "deskrec.h"
#include "frontrec.h"
#include "handlerec.h"
#include "llitem.h"
#include "workspace.h"
#include "xcolorset.h"

#include "dberror.h"

#include <algorithm>

namespace scene
{

Scene::Scene(app::Session *session)
{
    setSession(session);
}

Scene::Scene(Workspace &workspace)
{
    setWorkspace(&workspace);
}

Scene::~Scene() = default;

Workspace &Scene::workspace() const
{
    if (!m_workspace) throw db::DbError(QStringLiteral("База данных не открыта"));
    return *m_workspace;
}

void Scene::setWorkspace(Workspace *workspace)
{
    m_workspace = workspace;
    if (workspace) setSession(&workspace->session());
}

void Scene::setSession(app::Session *session)
{
    // A given session replaces any session the scene owned. With none, the scene makes its own
    // once and keeps using it on later null calls.
    if (session) {
        m_ownSession.reset();
        m_session = session;
    } else {
        if (!m_ownSession) m_ownSession = std::make_unique<app::Session>();
        m_session = m_ownSession.get();
    }
}

void Scene::addListener(SceneListener *listener)
{
    // A listener added twice is notified only once.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Scene::removeListener(SceneListener *listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void Scene::ClearScene()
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
    // MaketModified is reset only in control mode; otherwise a cleared scene still counts as
    // modified if it was before.
    if (CtrMode()) MaketModified = false;
    OrderChanged = false;
    for (SceneListener *l : m_listeners)
        l->sceneCleared();
}

int Scene::AppendObj()
{
    // Returns -1 at MaxSceneObjs. The record is not announced here, so listeners see it only when
    // the caller calls NotifyAppended after filling it.
    if (SceneCount() >= MaxSceneObjs) return -1;
    SceneObjs.emplace_back();
    SceneObj &o = SceneObjs.back();
    o.Parent = -1;
    return SceneCount() - 1;
}

void Scene::NotifyAppended(int index)
{
    for (SceneListener *l : m_listeners)
        l->objectAppended(index);
}

void Scene::NotifyMeshChanged(int index)
{
    for (SceneListener *l : m_listeners)
        l->objectMeshChanged(index);
}

void Scene::NotifyMoved(int index)
{
    for (SceneListener *l : m_listeners)
        l->objectMoved(index);
}

void Scene::NotifyRoomChanged()
{
    for (SceneListener *l : m_listeners)
        l->roomChanged();
}

void Scene::NotifyRoomMoved(int dx, int dz)
{
    for (SceneListener *l : m_listeners)
        l->roomMoved(dx, dz);
}

void Scene::DeleteObj(int index)
{
    if (index < 0 || index >= SceneCount()) return;
    SceneObj &o = SceneObjs[size_t(index)];
    // A second delete of the same record does nothing. Sketches, faces and notes are dropped, but
    // the position stays.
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
    // A long-length group whose last record goes takes its end plugs with it.
    if (o.LlGroup != 0) MarkEmptyLlGroup(*this, o.LlGroup);
    for (SceneListener *l : m_listeners)
        l->objectDeleted(index);
}

int Scene::PartsEnd(int head) const
{
    // Parts are the run of IsPart records directly after the head; for a head at the end of the
    // scene this returns SceneCount.
    int i = head + 1;
    while (i < SceneCount() && SceneObjs[size_t(i)].IsPart)
        ++i;
    return i;
}

} // namespace scene
