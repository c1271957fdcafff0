/*
 * Keeps a Scene's undo history as difference steps on a QUndoStack. The outermost begin()
 * snapshots the scene, and end() compares that snapshot with the scene and stores only the records
 * and table tails that differ as a SceneStep. Records are held through shared_ptr, and m_last
 * holds each index's latest stored state so the next step can reuse it instead of copying it.
 * SceneStep::put writes one side back: it works out listener news against the current scene,
 * writes records, tables, room, selection and flags, and only then notifies. undo() and redo()
 * close any open step first, then restored() sets the changed flags against the state saved by
 * markStored().
 */
#include "designhistory.h"

#include "boardshape.h"
#include "deskrec.h"
#include "frontrec.h"
#include "handlerec.h"
#include "llitem.h"
#include "scene.h"
#include "xcolorset.h"

#include <QUndoCommand>
#include <algorithm>
#include <optional>

namespace scene
{

namespace
{

// The room and the counters that go with the walls.
struct RoomFields {
    float RoomHeight = 0;
    RgbLong WallColor = 0, FloorColor = 0;
    int RoomMinX = 0, RoomMinZ = 0, RoomMaxX = 0, RoomMaxZ = 0;
    int RoomWallCount = 0;
    int LlGroupCount = 0;
    // The defaulted comparison covers all nine fields and is how changed(), put() and nameFor()
    // detect a room edit.
    bool operator==(const RoomFields &) const = default;
};

RoomFields roomOf(const Scene &s)
{
    // Aggregate initialisation, so the values must follow the member order of RoomFields.
    return {s.RoomHeight, s.WallColor, s.FloorColor,    s.RoomMinX,    s.RoomMinZ,
            s.RoomMaxX,   s.RoomMaxZ,  s.RoomWallCount, s.LlGroupCount};
}

void setRoom(Scene &s, const RoomFields &r)
{
    s.RoomHeight = r.RoomHeight;
    s.WallColor = r.WallColor;
    s.FloorColor = r.FloorColor;
    s.RoomMinX = r.RoomMinX;
    s.RoomMinZ = r.RoomMinZ;
    s.RoomMaxX = r.RoomMaxX;
    s.RoomMaxZ = r.RoomMaxZ;
    s.RoomWallCount = r.RoomWallCount;
    s.LlGroupCount = r.LlGroupCount;
}

// Records equal but for the selection and the turning pivot that goes with it.
bool sameRecord(const SceneObj &a, const SceneObj &b)
{
    // When the selection fields already agree, the records are compared directly without a copy.
    if (a.Selected == b.Selected && a.SelDX == b.SelDX && a.SelDY == b.SelDY && a.SelDX0 == b.SelDX0 &&
        a.SelDY0 == b.SelDY0)
        return a == b;
    // Otherwise a copy of b takes a's five selection fields, so only the remaining fields decide
    // equality.
    SceneObj c = b;
    c.Selected = a.Selected;
    c.SelDX = a.SelDX;
    c.SelDY = a.SelDY;
    c.SelDX0 = a.SelDX0;
    c.SelDY0 = a.SelDY0;
    return a == c;
}

// The part of a table from the first entry that differs, on both sides.
template <class T> struct TableTail {
    bool changed = false;
    std::size_t from = 0;
    std::vector<T> before, after;

    void take(const std::vector<T> &b, const std::vector<T> &a)
    {
        // Equal tables leave changed false, and put() then leaves the table untouched.
        if (b == a) return;
        changed = true;
        const std::size_t n = std::min(b.size(), a.size());
        // from is the first differing index within the common length, or that length when one
        // table is a prefix of the other. Example: before {A,B,C}, after {A,X} gives n = 2, from =
        // 1, before tail {B,C}, after tail {X}.
        from =
            std::size_t(std::mismatch(b.begin(), b.begin() + std::ptrdiff_t(n), a.begin()).first - b.begin());
        before.assign(b.begin() + std::ptrdiff_t(from), b.end());
        after.assign(a.begin() + std::ptrdiff_t(from), a.end());
    }
    void put(std::vector<T> &table, bool toAfter) const
    {
        if (!changed) return;
        // The first from entries are kept as they are, so the table must still hold the head both
        // sides shared.
        table.resize(from);
        const std::vector<T> &tail = toAfter ? after : before;
        table.insert(table.end(), tail.begin(), tail.end());
    }
    // Counts only the element size of the stored tails, not any heap the entries own.
    std::size_t bytes() const { return (before.size() + after.size()) * sizeof(T); }
};

// Selection is kept per side because sameRecord ignores it, so a record whose only change is its
// selection is never stored.
std::vector<int> selectedOf(const std::vector<SceneObj> &objs)
{
    std::vector<int> sel;
    for (std::size_t i = 0; i < objs.size(); ++i)
        if (objs[i].Selected) sel.push_back(int(i));
    return sel;
}

std::size_t viewBytes(const ObjView &v)
{
    // Estimates a view's heap from the capacity of StX alone, scaled by a fixed factor.
    return v.StX.capacity() * sizeof(float) * 4;
}

} // namespace

// The scene when a step was opened. The records are copies that share their geometry.
struct SceneSnapshot {
    std::vector<SceneObj> SceneObjs;
    std::vector<Wall> Walls;
    std::vector<Podium> Podiums;
    std::vector<BoardShape> BoardShapes;
    std::vector<FrontRec> Fronts;
    std::vector<HandleRec> Handles;
    std::vector<DeskRec> Desks;
    std::vector<LlItem> LlItems;
    std::vector<XColorSet> XColors;
    RoomFields room;
    SelFrameRec SelFrame;
    bool OrderChanged = false, MaketModified = false;

    // Taken only by the outermost begin(); every table is copied in full.
    explicit SceneSnapshot(const Scene &s)
        : SceneObjs(s.SceneObjs), Walls(s.Walls), Podiums(s.Podiums), BoardShapes(s.BoardShapes),
          Fronts(s.Fronts), Handles(s.Handles), Desks(s.Desks), LlItems(s.LlItems), XColors(s.XColors),
          room(roomOf(s)), SelFrame(s.SelFrame), OrderChanged(s.OrderChanged), MaketModified(s.MaketModified)
    {
    }
};

// One kept step: the records and tables that differ, on both sides.
class SceneStep : public QUndoCommand
{
public:
    // index is the slot in SceneObjs. before and after may be the same objects that neighbouring
    // steps and m_last point to.
    struct RecordPair {
        int index = -1;
        std::shared_ptr<const SceneObj> before, after; // null: no such record on that side
    };
    // count is the size of SceneObjs on that side; put() resizes the scene to it.
    struct Side {
        int count = 0;
        std::vector<int> selected;
        SelFrameRec SelFrame;
        bool OrderChanged = false, MaketModified = false;
        RoomFields room;
    };

    SceneStep(DesignHistory &history, const QString &name) : QUndoCommand(name), m_history(history) {}

    std::vector<RecordPair> records;
    Side before, after;
    TableTail<Wall> walls;
    TableTail<Podium> podiums;
    TableTail<BoardShape> boardShapes;
    TableTail<FrontRec> fronts;
    TableTail<HandleRec> handles;
    TableTail<DeskRec> desks;
    TableTail<LlItem> llItems;
    TableTail<XColorSet> xColors;

    // Selection, SelFrame and the two flags are left out, so a step that changed only these is not
    // kept.
    bool changed() const
    {
        return !records.empty() || walls.changed || podiums.changed || boardShapes.changed ||
               fronts.changed || handles.changed || desks.changed || llItems.changed || xColors.changed ||
               !(before.room == after.room);
    }

    void undo() override { put(false); }
    void redo() override
    {
        // The change was made before the step was kept; only a later redo puts it back.
        if (m_done) put(true);
        // QUndoStack::push calls redo() once at once; because the flag is false then, that call
        // changes nothing.
        m_done = true;
    }

    std::size_t bytes() const
    {
        // Shared records are left out here; memoryUsage() counts them once across all steps.
        std::size_t n = sizeof(*this) + records.size() * sizeof(RecordPair);
        n += (before.selected.size() + after.selected.size()) * sizeof(int);
        n += walls.bytes() + podiums.bytes() + boardShapes.bytes() + fronts.bytes() + handles.bytes() +
             desks.bytes() + llItems.bytes() + xColors.bytes();
        return n;
    }

private:
    void put(bool toAfter);

    DesignHistory &m_history;
    bool m_done = false;
};

void SceneStep::put(bool toAfter)
{
    Scene &s = m_history.scene();
    const Side &side = toAfter ? after : before;
    const int oldCount = s.SceneCount();
    // Decided before the tables are replaced. Only walls, podiums and the room fields lead to
    // NotifyRoomChanged.
    const bool roomChanged = walls.changed || podiums.changed || !(before.room == after.room);

    // Which listeners' news each record needs: compared with what the scene holds now.
    enum News { None, Appended, Mesh, Moved };
    // Worked out before anything is overwritten, so each record is compared with what the scene
    // holds now.
    std::vector<std::pair<int, News>> news;
    news.reserve(records.size());
    for (const RecordPair &p : records) {
        const std::shared_ptr<const SceneObj> &state = toAfter ? p.after : p.before;
        // Records missing on this side, or beyond its count, are cut off by the resize and get no
        // news. Example: oldCount 3, side.count 6, index 4 gives Appended.
        if (!state || p.index >= side.count) continue;
        if (p.index >= oldCount) {
            news.emplace_back(p.index, Appended);
            continue;
        }
        const SceneObj &now = s.SceneObjs[std::size_t(p.index)];
        // Any difference in deletion, face sharing, colour, face count or turn means Mesh;
        // anything else is only a move.
        const bool mesh = now.Deleted != state->Deleted || !now.Faces.sharesWith(state->Faces) ||
                          now.Color != state->Color || now.FaceCount != state->FaceCount ||
                          now.turnDegrees() != state->turnDegrees();
        news.emplace_back(p.index, mesh ? Mesh : Moved);
    }

    // Shrinking tells listeners at once. Growing default-constructs slots, which the record loop
    // below fills.
    if (side.count < oldCount) {
        s.SceneObjs.resize(std::size_t(side.count));
        for (SceneListener *l : s.listeners())
            l->objectsTruncated(side.count);
    } else if (side.count > oldCount) {
        s.SceneObjs.resize(std::size_t(side.count));
    }
    for (const RecordPair &p : records) {
        const std::shared_ptr<const SceneObj> &state = toAfter ? p.after : p.before;
        if (state && p.index < side.count) {
            s.SceneObjs[std::size_t(p.index)] = *state;
            // Keeps m_last pointing at what the scene now holds, so the next end() can reuse it as
            // its before state.
            if (std::size_t(p.index) < m_history.m_last.size())
                m_history.m_last[std::size_t(p.index)] = state;
        }
    }
    walls.put(s.Walls, toAfter);
    podiums.put(s.Podiums, toAfter);
    boardShapes.put(s.BoardShapes, toAfter);
    fronts.put(s.Fronts, toAfter);
    handles.put(s.Handles, toAfter);
    desks.put(s.Desks, toAfter);
    llItems.put(s.LlItems, toAfter);
    xColors.put(s.XColors, toAfter);
    setRoom(s, side.room);

    // The selection is cleared for every record and then set again from the side's list; indices
    // beyond the current count are skipped.
    for (SceneObj &o : s.SceneObjs)
        o.Selected = false;
    for (int i : side.selected)
        if (i < s.SceneCount()) s.SceneObjs[std::size_t(i)].Selected = true;
    s.SelFrame = side.SelFrame;
    s.OrderChanged = side.OrderChanged;
    s.MaketModified = side.MaketModified;

    // News is sent only after the whole side is written, so listeners see a complete scene.
    for (const auto &[index, what] : news) {
        if (what == Appended)
            s.NotifyAppended(index);
        else if (what == Mesh)
            s.NotifyMeshChanged(index);
        else
            s.NotifyMoved(index);
    }
    if (roomChanged) s.NotifyRoomChanged();
}

DesignHistory::DesignHistory(Scene &scene) : m_scene(scene)
{
    // Set while the stack is still empty; beyond StepLimit the oldest steps are dropped.
    m_stack.setUndoLimit(StepLimit);
    // Makes the scene as it stands the clean state.
    clear();
}

DesignHistory::~DesignHistory() = default;

void DesignHistory::begin()
{
    // Only the outermost begin() snapshots; nested ones only raise the depth.
    if (m_depth++ == 0) m_open = std::make_unique<SceneSnapshot>(m_scene);
}

bool DesignHistory::end(const QString &name)
{
    // An unmatched end() and a nested end() both return false without keeping a step.
    if (m_depth == 0) return false;
    if (--m_depth > 0) return false;
    std::unique_ptr<SceneSnapshot> snap = std::move(m_open);
    const Scene &s = m_scene;

    // With an empty name, the name comes from comparing the snapshot with the scene.
    auto step = std::make_unique<SceneStep>(*this, name.isEmpty() ? nameFor(*snap, s) : name);
    const std::size_t nb = snap->SceneObjs.size(), na = s.SceneObjs.size();
    // m_last grows to cover both sides and is never shrunk here.
    if (m_last.size() < std::max(nb, na)) m_last.resize(std::max(nb, na));
    for (std::size_t i = 0; i < std::max(nb, na); ++i) {
        const SceneObj *b = i < nb ? &snap->SceneObjs[i] : nullptr;
        const SceneObj *a = i < na ? &s.SceneObjs[i] : nullptr;
        if (a && b && sameRecord(*b, *a)) continue;
        SceneStep::RecordPair p;
        p.index = int(i);
        if (b) {
            // The state the previous step left is usually the one this step starts from.
            // (The selection is put back from the step's own list.)
            if (m_last[i] && sameRecord(*m_last[i], *b))
                p.before = m_last[i];
            else
                p.before = std::make_shared<const SceneObj>(*b);
        }
        if (a) p.after = std::make_shared<const SceneObj>(*a);
        // Null when the record no longer exists, so a later step does not reuse a stale state.
        m_last[i] = p.after;
        step->records.push_back(std::move(p));
    }
    step->walls.take(snap->Walls, s.Walls);
    step->podiums.take(snap->Podiums, s.Podiums);
    step->boardShapes.take(snap->BoardShapes, s.BoardShapes);
    step->fronts.take(snap->Fronts, s.Fronts);
    step->handles.take(snap->Handles, s.Handles);
    step->desks.take(snap->Desks, s.Desks);
    step->llItems.take(snap->LlItems, s.LlItems);
    step->xColors.take(snap->XColors, s.XColors);
    step->before = {
        int(nb),   selectedOf(snap->SceneObjs), snap->SelFrame, snap->OrderChanged, snap->MaketModified,
        snap->room};
    step->after = {int(na), selectedOf(s.SceneObjs), s.SelFrame, s.OrderChanged, s.MaketModified, roomOf(s)};
    // A step with no difference is freed here when the unique_ptr goes out of scope.
    if (!step->changed()) return false;
    // The stack takes ownership; the redo() that push makes is skipped through m_done.
    m_stack.push(step.release());
    return true;
}

void DesignHistory::closeAll(const QString &name)
{
    if (m_depth == 0) return;
    // Forcing the depth to 1 makes the next end() the outermost, so the snapshot is compared and
    // kept.
    m_depth = 1;
    end(name);
}

void DesignHistory::undo()
{
    closeAll();
    if (!m_stack.canUndo()) return;
    m_stack.undo();
    // isClean() tells whether the stack is back at the index markStored() marked.
    restored(m_stack.isClean());
}

void DesignHistory::redo()
{
    closeAll();
    if (!m_stack.canRedo()) return;
    m_stack.redo();
    restored(m_stack.isClean());
}

void DesignHistory::restored(bool toClean)
{
    // Back at the stored state the flags are what they were then; anywhere else the design differs
    // from what is stored.
    if (toClean) {
        m_scene.OrderChanged = m_cleanOrderChanged;
        m_scene.MaketModified = m_cleanMaketModified;
    } else if (m_scene.CtrMode()) {
        m_scene.MaketModified = true;
    } else {
        m_scene.OrderChanged = true;
    }
    if (m_restored) m_restored();
}

void DesignHistory::clear()
{
    // An open step is dropped without being kept.
    m_depth = 0;
    m_open.reset();
    m_stack.clear();
    m_last.clear();
    markStored();
}

void DesignHistory::markStored()
{
    // The flags are saved with the clean index so restored() can put them back.
    m_stack.setClean();
    m_cleanOrderChanged = m_scene.OrderChanged;
    m_cleanMaketModified = m_scene.MaketModified;
}

std::size_t DesignHistory::memoryUsage() const
{
    std::size_t n = 0;
    // Steps share records, so pointers are gathered first to count each object only once.
    std::vector<const SceneObj *> seen;
    for (int i = 0; i < m_stack.count(); ++i) {
        const auto *step = static_cast<const SceneStep *>(m_stack.command(i));
        n += step->bytes();
        for (const SceneStep::RecordPair &p : step->records)
            for (const SceneObj *o : {p.before.get(), p.after.get()})
                if (o) seen.push_back(o);
    }
    // Sorting puts equal pointers next to each other, so unique removes the duplicates.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (const SceneObj *o : seen) {
        n += sizeof(SceneObj) + o->PieceLen.capacity() * sizeof(int);
        // Geometry the scene no longer holds is the step's own.
        const bool live = [&] {
            for (const SceneObj &l : m_scene.SceneObjs)
                if (l.Faces.sharesWith(o->Faces) && !o->Faces.empty()) return true;
            return o->Faces.empty();
        }();
        if (!live) {
            for (const ObjFace &f : o->Faces)
                n += sizeof(ObjFace) +
                     (f.V.capacity() + f.LineSt.capacity() + f.LineEn.capacity()) * sizeof(Vec3f) +
                     f.W.capacity() * sizeof(float);
            n += (o->EdgeStart.capacity() + o->EdgeEnd.capacity()) * sizeof(Vec3f);
            for (const ObjView &v : o->Views)
                n += viewBytes(v);
        }
    }
    return n;
}

QString DesignHistory::nameFor(const SceneSnapshot &before, const Scene &after)
{
    const std::size_t nb = before.SceneObjs.size(), na = after.SceneObjs.size();
    bool appended = false, deleted = false, mirrored = false, turned = false, moved = false, other = false;
    for (std::size_t i = 0; i < std::max(nb, na); ++i) {
        if (i >= nb) {
            // A new slot counts as an insertion only if the record is not deleted; a slot that is
            // gone counts as a deletion.
            if (!after.SceneObjs[i].Deleted) appended = true;
            continue;
        }
        if (i >= na) {
            deleted = true;
            continue;
        }
        const SceneObj &b = before.SceneObjs[i], &a = after.SceneObjs[i];
        if (sameRecord(b, a)) continue;
        // The first aspect that differs decides: deletion, then undeletion, mirroring, turning,
        // moving, and then any other property.
        if (!b.Deleted && a.Deleted)
            deleted = true;
        else if (b.Deleted && !a.Deleted)
            appended = true;
        else if (b.ChangedLR != a.ChangedLR)
            mirrored = true;
        else if (b.turnDegrees() != a.turnDegrees())
            turned = true;
        else if (b.X != a.X || b.Y != a.Y || b.Z != a.Z)
            moved = true;
        else
            other = true;
    }
    // The first flag set wins, so a step that appends one record and moves another gets the
    // insertion name.
    if (appended) return QStringLiteral("Вставка");
    if (deleted) return QStringLiteral("Удаление");
    if (mirrored) return QStringLiteral("Левый <-> правый");
    if (turned) return QStringLiteral("Поворот");
    if (moved) return QStringLiteral("Перемещение");
    if (other) return QStringLiteral("Свойства");
    // Walls, podiums and room fields are looked at only when no record differs; anything else gets
    // the generic name.
    if (!(before.Walls == after.Walls)) return QStringLiteral("Стены");
    if (!(before.Podiums == after.Podiums)) return QStringLiteral("Подиумы");
    const RoomFields b = before.room, a = roomOf(after);
    if (b.RoomHeight != a.RoomHeight) return QStringLiteral("Высота комнаты");
    if (b.WallColor != a.WallColor || b.FloorColor != a.FloorColor)
        return QStringLiteral("Цвета стен и пола");
    return QStringLiteral("Изменение");
}

} // namespace scene
