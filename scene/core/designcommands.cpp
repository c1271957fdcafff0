/*
 * Holds the design window's rules apart from any widget: it lays out the views in twips, builds
 * status-bar texts from the selected records, decides which selection commands are allowed, and
 * edits the scene by placing, turning, deleting, duplicating and mirroring objects. Records are
 * addressed by their index in Scene::SceneObjs. A head and its parts take the range
 * head..PartsEnd(head), which placing, turning, deleting and mirroring walk. Turning and mirroring
 * change the selection to do their work, so they save SelectedIndexes first, restore it afterwards
 * and redefine the plan selection frame. Duplicating and mirroring keep the side tables (board
 * shapes, fronts, handles, .x colour sets) in step with each record's SubIndex.
 */
#include "designcommands.h"

#include "boardshape.h"
#include "codes.h"
#include "frontrec.h"
#include "handlerec.h"
#include "scene.h"
#include "turn.h"
#include "utilities.h"
#include "xcolorset.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace scene
{

namespace
{

// No range check: every caller has already bounded i by SceneCount() or taken it from the scene
// itself.
SceneObj &obj(Scene &scene, int i)
{
    return scene.SceneObjs[size_t(i)];
}

// Millimetres to centimetres with one decimal, passed through app::FromDotDecimal; 1234 mm becomes
// "123.4" before that call.
QString cm1(double mm)
{
    return app::FromDotDecimal(QString::number(mm / 10.0, 'f', 1));
}

// Top-level means a standalone record, or a part whose Parent is negative; parts with a parent
// belong to their head.
bool isTop(const SceneObj &o)
{
    return !o.IsPart || o.Parent < 0;
}

// Pieces of these kinds do not count as long-length pieces for the status bar.
bool ignoredPieceKind(int kind)
{
    return kind == KindLlCorner || kind == KindLlHolder || kind == KindLlJoint || kind == KindLegMiddle ||
           kind == KindLegEnd || kind == KindPlinthCorner;
}

} // namespace

// ---------------------------------------------------------------- layout

DesignLayout ComputeDesignLayout(int W, int H, int t, int s, bool xMode)
{
    DesignLayout l;
    // Three small views plus gaps share the height, and each is rounded to whole pixels: dividing
    // by 45 is dividing by 3 rows and by 15 twips per pixel. For example, H=9000, s=300, t=600
    // gives 8040/45 = 178.67, rounded to 179, so rowHeight = 2685 twips.
    const double rows = double(H - s - t - 60) / 45.0;
    l.rowHeight = 15 * int(app::RoundHalfEven(rows));
    // Four equal columns after a 30-twip margin; the main picture spans three of them.
    l.colWidth = (W - 30) / 4;
    const int c = l.colWidth, h = l.rowHeight;
    // Too small a column or main height returns the layout with valid still false and no
    // rectangles set.
    if (c < 300 || 3 * h + 30 < 300) return l;
    l.valid = true;
    if (xMode) {
        // The square has the same height as the normal main picture, 3h+30, which is three small
        // views plus two 15-twip gaps.
        const int side = 3 * h + 30;
        l.main = QRect(15, t, side, side);
    } else {
        l.main = QRect(15, t, 3 * c, 3 * h + 30);
        // Small views sit right of the main picture after a 30-twip gap and are stacked with 15
        // twips between them, so the three fill exactly the main picture's height.
        for (int k = 0; k < 3; ++k)
            l.small.push_back(QRect(3 * c + 30, t + k * (h + 15), c, h));
    }
    return l;
}

// ---------------------------------------------------------------- status bar

QString PartKindText(int kind)
{
    switch (kind) {
    case KindBody:
        return QStringLiteral("часть корпуса");
    case KindFront:
        return QStringLiteral("фасад");
    case KindBack:
        return QStringLiteral("задняя стенка");
    default:
        return QString();
    }
}

QString SizeText(const SceneObj &o)
{
    return cm1(o.Width) + QStringLiteral(" * ") + cm1(o.Height) + QStringLiteral(" * ") + cm1(o.Depth);
}

QString NameText(const SceneObj &o, bool ctrMode)
{
    // In constructor mode the number is SubIndex made 1-based; kinds unknown to PartKindText leave
    // only the space and number.
    if (ctrMode) return PartKindText(o.Kind) + QStringLiteral(" ") + QString::number(o.SubIndex + 1);
    QString s;
    if (!o.GroupName.isEmpty()) s = o.GroupName + QStringLiteral(" / ");
    s += o.TypeName + QStringLiteral(" / ") + o.Name;
    // The left/right suffix applies only to catalogue models, and orientations other than 1 and 2
    // add nothing.
    if (o.Source == SourceCatalogue) {
        if (o.Orientation == 1)
            s += QStringLiteral(" левый");
        else if (o.Orientation == 2)
            s += QStringLiteral(" правый");
    }
    return s;
}

StatusTexts StatusForSelection(Scene &scene, bool ctrMode)
{
    StatusTexts st;
    std::vector<int> sel;
    int count = 0;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const SceneObj &o = obj(scene, i);
        if (!o.Selected || o.Deleted) continue;
        sel.push_back(i);
        // In constructor mode parts other than door handles are counted; otherwise top-level
        // records and long-length pieces are counted.
        if (ctrMode ? (o.IsPart && o.Kind != KindHandle) : (isTop(o) || o.LlGroup != 0)) ++count;
    }
    if (sel.empty()) return st;

    // Long-length pieces: every selected record is a piece of a group.
    bool allPieces = !ctrMode;
    // allPieces starts false in constructor mode, so the group summary below is never used there.
    std::set<int> groups;
    int firstPiece = -1;
    for (int i : sel) {
        const SceneObj &o = obj(scene, i);
        if (o.LlGroup == 0) {
            allPieces = false;
            break;
        }
        // Ignored kinds must still be pieces of a group, but they add no group and cannot be the
        // named piece.
        if (ignoredPieceKind(o.Kind)) continue;
        groups.insert(o.LlGroup);
        if (firstPiece < 0) firstPiece = i;
    }
    // A lone piece falls through to the single-record text, and so does a selection made only of
    // ignored kinds, since it leaves groups empty.
    if (allPieces && !groups.empty() && (count > 1 || groups.size() > 1)) {
        if (groups.size() > 1) {
            st.name = QStringLiteral("Выделено групп длинномеров: ") + QString::number(groups.size());
            return st;
        }
        st.name = QStringLiteral("Группа длинномеров: ") + NameText(obj(scene, firstPiece), false);
        double total = 0;
        QMap<int, int> lengths; // length -> count, in order of first appearance kept below
        std::vector<int> order;
        for (int i : sel) {
            const SceneObj &o = obj(scene, i);
            if (ignoredPieceKind(o.Kind)) continue;
            // A piece's length is its Width in millimetres.
            const int len = o.Width;
            total += len;
            if (!lengths.contains(len)) order.push_back(len);
            lengths[len] += 1;
        }
        st.size = cm1(total) + QStringLiteral(" см");
        QStringList parts;
        for (int len : order) {
            // Format 'g' drops trailing zeros. Pieces of 1200, 600 and 600 mm give "120+2*60" as
            // the tip and "240.0 см" as the size.
            const QString t = app::FromDotDecimal(QString::number(len / 10.0, 'g', 10));
            parts << (lengths[len] > 1 ? QString::number(lengths[len]) + QStringLiteral("*") + t : t);
        }
        st.sizeTip = parts.join(QStringLiteral("+"));
        return st;
    }

    // For one record, the first top-level one (in constructor mode the first that is not a handle)
    // is named; failing that, the first selected one.
    if (count == 1 || sel.size() == 1) {
        int one = sel.front();
        for (int i : sel)
            if (ctrMode ? obj(scene, i).Kind != KindHandle : isTop(obj(scene, i))) {
                one = i;
                break;
            }
        st.name = NameText(obj(scene, one), ctrMode);
        st.size = SizeText(obj(scene, one));
        return st;
    }
    st.name = QStringLiteral("Выделено объектов: ") + QString::number(count);
    return st;
}

QString ModelSizeText(Scene &scene)
{
    // The bounds start inverted so that the first vertex sets all six; world positions are the
    // record's position plus the vertex offset.
    double minX = std::numeric_limits<double>::max(), minY = minX, minZ = minX;
    double maxX = -minX, maxY = -minX, maxZ = -minX;
    bool any = false;
    for (const SceneObj &o : scene.SceneObjs) {
        if (o.Deleted || o.Kind == KindHandle) continue;
        for (const ObjFace &f : o.Faces)
            for (const Vec3f &v : f.V) {
                any = true;
                minX = std::min(minX, double(o.X + v.x));
                maxX = std::max(maxX, double(o.X + v.x));
                minY = std::min(minY, double(o.Y + v.y));
                maxY = std::max(maxY, double(o.Y + v.y));
                minZ = std::min(minZ, double(o.Z + v.z));
                maxZ = std::max(maxZ, double(o.Z + v.z));
            }
    }
    if (!any) return QString();
    return cm1(maxX - minX) + QStringLiteral(" * ") + cm1(maxY - minY) + QStringLiteral(" * ") +
           cm1(maxZ - minZ);
}

// ---------------------------------------------------------------- selection states

int TopOf(Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount()) return -1;
    const SceneObj &o = obj(scene, index);
    // A part with a parent maps to that parent; anything else, a head included, maps to itself,
    // and an out-of-range index gives -1.
    return (o.IsPart && o.Parent >= 0) ? o.Parent : index;
}

SelectionStates ComputeSelectionStates(Scene &scene)
{
    SelectionStates s;
    bool onlyCat = true, onlyModels = true;
    for (const SceneObj &o : scene.SceneObjs) {
        // Only top-level records decide the states; selected parts are ignored here.
        if (!o.Selected || o.Deleted || !isTop(o)) continue;
        ++s.count;
        if (o.Source != SourceCatalogue) onlyCat = false;
        if (o.Source != SourceCatalogue && o.Source != SourceXModel) onlyModels = false;
    }
    // Both flags need at least one selected record, so an empty selection enables nothing.
    s.onlyCatalogue = s.count > 0 && onlyCat;
    s.onlyModels = s.count > 0 && onlyModels;
    // Replacing needs exactly one model; mirroring allows any number of catalogue models.
    s.replaceMenu = s.count == 1 && s.onlyModels;
    s.mirror = s.onlyCatalogue;
    s.otherObject = s.onlyModels;
    return s;
}

int FirstReplaceable(Scene &scene)
{
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const SceneObj &o = obj(scene, i);
        // This uses the same test as onlyModels, so it finds the record that enabled the replace
        // command.
        if (o.Selected && !o.Deleted && isTop(o) && (o.Source == SourceCatalogue || o.Source == SourceXModel))
            return i;
    }
    return -1;
}

int FirstSelectedTop(Scene &scene)
{
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const SceneObj &o = obj(scene, i);
        if (o.Selected && !o.Deleted && isTop(o)) return i;
    }
    return -1;
}

// ---------------------------------------------------------------- questions

QString DuplicateQuestion(int count)
{
    return QStringLiteral("Создать дубликат выделенн") +
           (count == 1 ? QStringLiteral("ого объекта?") : QStringLiteral("ых объектов ?"));
}

QString MirrorRefusal()
{
    return QStringLiteral("Ориентация объекта не меняется. Замена левый <-> правый прервана.");
}

QString TypeMismatchText()
{
    return QStringLiteral("Несовпадение типов объектов.\nЗамена невозможна");
}

QString SceneFullText()
{
    return QStringLiteral("В сцене нет места для новых объектов: достигнуто наибольшее число записей (%1).")
        .arg(MaxSceneObjs);
}

bool SceneHasRoom(Scene &scene, int needed)
{
    return scene.SceneCount() + needed <= MaxSceneObjs;
}

// ---------------------------------------------------------------- scene work

void PlaceObjectAt(Scene &scene, int head, int x, int y, int z)
{
    if (head < 0 || head >= scene.SceneCount()) return;
    // The head's offset is applied to every record of its range, so the parts keep their places
    // relative to it.
    const int dx = x - obj(scene, head).X, dy = y - obj(scene, head).Y, dz = z - obj(scene, head).Z;
    // No movement sends no notifications.
    if (dx == 0 && dy == 0 && dz == 0) return;
    const int end = scene.PartsEnd(head);
    for (int i = head; i < end; ++i) {
        SceneObj &o = obj(scene, i);
        o.X += dx;
        o.Y += dy;
        o.Z += dz;
        scene.NotifyMoved(i);
    }
}

std::vector<int> SelectedIndexes(Scene &scene)
{
    std::vector<int> v;
    for (int i = 0; i < scene.SceneCount(); ++i)
        if (obj(scene, i).Selected) v.push_back(i);
    return v;
}

void DeselectAll(Scene &scene)
{
    for (SceneObj &o : scene.SceneObjs)
        o.Selected = false;
    // The frame's part count is reset along with the flags, so no stale frame survives an empty
    // selection.
    scene.SelFrame.PartCount = 0;
}

void TurnObject(Scene &scene, int head, int degrees)
{
    if (degrees == 0 || head < 0 || head >= scene.SceneCount()) return;
    // The selection is saved because TurnSelection turns only what is selected, and here that must
    // be this object alone.
    const std::vector<int> before = SelectedIndexes(scene);
    const int hx = obj(scene, head).X, hy = obj(scene, head).Y, hz = obj(scene, head).Z;
    DeselectAll(scene);
    SelectRange(scene, head, scene.PartsEnd(head) - 1);
    // The frame has to be rebuilt for the new selection before turning, since the turn is about
    // the frame's centre.
    RedefinePlanSelFrame(scene);
    TurnSelection(scene, degrees);
    // The selection turns about its frame's centre; the object keeps its own place.
    PlaceObjectAt(scene, head, hx, hy, hz);
    DeselectAll(scene);
    for (int i : before)
        obj(scene, i).Selected = true;
    RedefinePlanSelFrame(scene);
}

void DeleteObject(Scene &scene, int head)
{
    if (head < 0 || head >= scene.SceneCount()) return;
    const int end = scene.PartsEnd(head);
    for (int i = head; i < end; ++i) {
        // Each record is deselected before it is deleted, so no deleted record stays in the
        // selection.
        obj(scene, i).Selected = false;
        scene.DeleteObj(i);
    }
}

int DuplicateSelection(Scene &scene)
{
    std::vector<int> src;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const SceneObj &o = obj(scene, i);
        // Handles are skipped here; each one is copied together with its front below.
        if (o.Selected && !o.Deleted && o.Kind != KindHandle) src.push_back(i);
    }
    if (src.empty()) return 0;
    // A front's door handle goes with it.
    auto handleOf = [&](int front) {
        for (int j = 0; j < scene.SceneCount(); ++j) {
            const SceneObj &h = obj(scene, j);
            if (!h.Deleted && h.Kind == KindHandle && h.SubIndex >= 0 &&
                h.SubIndex < int(scene.Handles.size()) && scene.Handles[size_t(h.SubIndex)].Front == front)
                return j;
        }
        return -1;
    };
    // Room is counted for all copies and their handles before anything is appended, so a full
    // scene is refused with nothing half-copied.
    int needed = int(src.size());
    for (int i : src)
        needed += obj(scene, i).Kind == KindFront && obj(scene, i).Source != SourceXModel && handleOf(i) >= 0;
    if (!SceneHasRoom(scene, needed)) return -1;
    DeselectAll(scene);
    for (int i : src) {
        // The new index n becomes the owner of the copied table entries.
        const int n = scene.AppendObj();
        SceneObj copy = obj(scene, i);
        copy.Selected = true;
        // A copy keeps its board's corner shapes, its front's data and an .x model's colour slots in
        // table entries of its own: editing the copy must not change the original. (An .x model's
        // kind is its catalogue type's and may read as a part kind: it is told by its source.)
        if (copy.Source == SourceXModel) {
            if (copy.SubIndex >= 0 && copy.SubIndex < int(scene.XColors.size())) {
                XColorSet colours = scene.XColors[size_t(copy.SubIndex)];
                colours.Owner = n;
                scene.XColors.push_back(std::move(colours));
                copy.SubIndex = int(scene.XColors.size()) - 1;
            }
        } else if (copy.SubIndex >= 0 && (copy.Kind == KindBody || copy.Kind == KindBack) &&
                   copy.SubIndex < int(scene.BoardShapes.size())) {
            BoardShape shape = scene.BoardShapes[size_t(copy.SubIndex)];
            shape.Obj = n;
            scene.BoardShapes.push_back(shape);
            copy.SubIndex = int(scene.BoardShapes.size()) - 1;
        } else if (copy.Kind == KindFront && copy.SubIndex >= 0 && copy.SubIndex < int(scene.Fronts.size())) {
            FrontRec front = scene.Fronts[size_t(copy.SubIndex)];
            front.Owner = n;
            scene.Fronts.push_back(front);
            copy.SubIndex = int(scene.Fronts.size()) - 1;
        }
        obj(scene, n) = std::move(copy);
        scene.NotifyAppended(n);
        // The original front's handle is looked up through i; it still points to the original,
        // because each copy's handle record is made to point to its new front n.
        const int h =
            obj(scene, n).Kind == KindFront && obj(scene, n).Source != SourceXModel ? handleOf(i) : -1;
        if (h >= 0) {
            const int m = scene.AppendObj();
            SceneObj handle = obj(scene, h);
            handle.Selected = true;
            HandleRec rec = scene.Handles[size_t(handle.SubIndex)];
            rec.Owner = m;
            rec.Front = n;
            scene.Handles.push_back(rec);
            handle.SubIndex = int(scene.Handles.size()) - 1;
            obj(scene, m) = std::move(handle);
            scene.NotifyAppended(m);
        }
    }
    scene.MaketModified = true;
    RedefinePlanSelFrame(scene);
    // The result counts the copied records only; copied handles are not included.
    return int(src.size());
}

// ---------------------------------------------------------------- mirroring

namespace
{

// Mirrors a record's geometry in X about its own reference point (the caller mirrors its position).
void mirrorRecordGeometry(SceneObj &o)
{
    for (ObjFace &f : o.Faces) {
        // Vertices, edge lines and sketch X values are negated about the record's reference point;
        // Y and Z stay unchanged.
        for (Vec3f &v : f.V)
            v.x = -v.x;
        // A mirror turns the winding; the faces keep facing outwards.
        std::reverse(f.V.begin(), f.V.end());
        // W runs in step with V, so it is reversed with it.
        std::reverse(f.W.begin(), f.W.end());
        for (Vec3f &v : f.LineSt)
            v.x = -v.x;
        for (Vec3f &v : f.LineEn)
            v.x = -v.x;
    }
    for (Vec3f &v : o.EdgeStart)
        v.x = -v.x;
    for (Vec3f &v : o.EdgeEnd)
        v.x = -v.x;
    // Sketches whose horizontal axis is X: plan, front, back and the turned front.
    for (int v : {0, 1, 3, 5}) {
        ObjView &w = o.Views[size_t(v)];
        for (int k = 0; k < w.lineCount(); ++k) {
            w.StX[size_t(k)] = -w.StX[size_t(k)];
            w.EnX[size_t(k)] = -w.EnX[size_t(k)];
        }
        // The new left edge is the negated old right edge and the other way round, so corners 0/3
        // and 1/2 stay the smaller and larger h. For example, h 0 and 600 become -600 and 0.
        const float h0 = -w.Outline[1].h, h1 = -w.Outline[0].h;
        w.Outline[0].h = w.Outline[3].h = h0;
        w.Outline[1].h = w.Outline[2].h = h1;
    }
    // What was seen from the left is now seen from the right. The left view runs along Z and the
    // right one along -Z, so the swapped lines change the sign of their horizontal values.
    std::swap(o.Views[2].StX, o.Views[4].StX);
    std::swap(o.Views[2].StY, o.Views[4].StY);
    std::swap(o.Views[2].EnX, o.Views[4].EnX);
    std::swap(o.Views[2].EnY, o.Views[4].EnY);
    for (int v : {2, 4}) {
        ObjView &w = o.Views[size_t(v)];
        for (int k = 0; k < w.lineCount(); ++k) {
            w.StX[size_t(k)] = -w.StX[size_t(k)];
            w.EnX[size_t(k)] = -w.EnX[size_t(k)];
        }
    }
    // Footprint: the back edge keeps running from left to right.
    auto fp = o.Footprint;
    for (auto &c : fp)
        c[0] = -c[0];
    // Negating X swaps left and right, so corners 0 and 1 and corners 2 and 3 change places to
    // keep the order.
    o.Footprint = {fp[1], fp[0], fp[3], fp[2]};
}

} // namespace

bool MirrorLeftRight(Scene &scene, int head, bool loading)
{
    if (head < 0 || head >= scene.SceneCount() || obj(scene, head).Deleted) return false;
    // Orientation 0 is refused for interactive mirroring only; when loading, any orientation is
    // mirrored.
    if (!loading && obj(scene, head).Orientation == 0) return false;
    const std::vector<int> before = SelectedIndexes(scene);
    const int end = scene.PartsEnd(head);
    const int turn = obj(scene, head).turnDegrees() % 360;
    // The cabinet's reference point is a corner of it, so mirroring about it would move the
    // cabinet by its width: afterwards it is put back where its plan outline stood.
    auto planCentre = [&scene, head](float &cx, float &cz) {
        const SceneObj &h = obj(scene, head);
        const auto &o = h.Views[0].Outline;
        cx = float(h.X) + (o[0].h + o[1].h) / 2;
        cz = float(h.Z) + (o[0].v + o[2].v) / 2;
    };
    float cx0, cz0;
    planCentre(cx0, cz0);

    // The turn is undone first so that negating X mirrors the object in its own frame; it is
    // turned back after mirroring.
    if (turn != 0) TurnObject(scene, head, -turn);
    const int mx = obj(scene, head).X;
    for (int i = head; i < end; ++i) {
        SceneObj &o = obj(scene, i);
        mirrorRecordGeometry(o);
        // Positions are reflected about the head's X, so the head stays put: a part at mx+400
        // moves to mx-400.
        o.X = 2 * mx - o.X;
        if (i != head) {
            // A part at an angle turns the other way.
            const int t = o.turnDegrees() % 360;
            if (t != 0) {
                // AngleTotal is kept equal to Quarter * 90 + AngleRest after the turn is reversed.
                NormaliseTurn(-t, o.Quarter, o.AngleRest);
                o.AngleTotal = o.Quarter * 90 + o.AngleRest;
            }
            if ((o.Kind == KindBody || o.Kind == KindBack) && o.SubIndex >= 0 &&
                o.SubIndex < int(scene.BoardShapes.size())) {
                // Keep the board's data in step with its mirrored mesh, so a rebuild agrees.
                BoardShape &b = scene.BoardShapes[size_t(o.SubIndex)];
                auto swapCorners = [&b](int p, int q) {
                    std::swap(b.s[size_t(p)], b.s[size_t(q)]);
                    std::swap(b.a[size_t(p)], b.a[size_t(q)]);
                    std::swap(b.r[size_t(p)], b.r[size_t(q)]);
                };
                // Swapping corners 0 and 1 and corners 2 and 3 matches the footprint swap done for
                // the mesh.
                swapCorners(0, 1);
                swapCorners(2, 3);
            }
            if (o.Kind == KindHandle && o.SubIndex >= 0 && o.SubIndex < int(scene.Handles.size())) {
                HandleRec &h = scene.Handles[size_t(o.SubIndex)];
                // Positions 1 and 2 swap (3 - 1 = 2); any other PosX value is left unchanged.
                if (h.PosX == 1 || h.PosX == 2) h.PosX = std::uint8_t(3 - h.PosX);
                h.LocalX = -h.LocalX;
            }
        }
        // Every record in the range is reported as both reshaped and moved, the head included.
        scene.NotifyMeshChanged(i);
        scene.NotifyMoved(i);
    }
    SceneObj &h = obj(scene, head);
    // Toggling means that mirroring twice restores the flag.
    h.ChangedLR = !h.ChangedLR;
    // Orientation 0 can only get here while loading, and it stays 0.
    if (h.Orientation == 1)
        h.Orientation = 2;
    else if (h.Orientation == 2)
        h.Orientation = 1;
    if (turn != 0) TurnObject(scene, head, turn);
    float cx1, cz1;
    planCentre(cx1, cz1);
    // The head is shifted in X and Z by the rounded move of the plan centre, so the cabinet stands
    // where its outline was; Y is unchanged.
    PlaceObjectAt(scene, head, obj(scene, head).X + int(std::lround(cx0 - cx1)), obj(scene, head).Y,
                  obj(scene, head).Z + int(std::lround(cz0 - cz1)));

    DeselectAll(scene);
    for (int i : before)
        obj(scene, i).Selected = true;
    RedefinePlanSelFrame(scene);
    // Setting OrderChanged tells the scene that its records were changed by this command.
    scene.OrderChanged = true;
    return true;
}

} // namespace scene
