/*
 * Decides which scene records the mouse may pick and tests view-mm points and rectangles against
 * each record's four-corner outline, writing the result into every record's Selected flag. HitsAt
 * with ApplyPointSelection, or ApplyRectSelection, change the flags. PropagateSelection then
 * widens them to whole long-length groups and to the parts that follow a head. RedefineSelFrame
 * turns the selected outlines into the scene's SelFrame and stores each record's offset from its
 * centre. SelCount reads the frame's PartCount, so it is only current after RedefineSelFrame,
 * ClearSelection or DeleteSelectedRecords.
 */
#include "selection.h"

#include "interaction.h"
#include "scene.h"
#include "viewtransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace scene
{

int SelCount(Scene &scene)
{
    // Reads the count RedefineSelFrame stored rather than scanning the records, so it lags until
    // the frame is recomputed or cleared.
    return scene.SelFrame.PartCount;
}

bool IsCandidate(ToolState &tools, Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount()) return false;
    const SceneObj &o = scene.SceneObjs[size_t(index)];
    if (o.Deleted) return false;
    // Constructor mode is tested before the kind filter, so the filter is never consulted there.
    if (scene.CtrMode()) return !o.IsHead && o.Kind != KindHandle;
    if (tools.kindFilter() != 0) return o.Kind == tools.kindFilter();
    // Without a filter: records that are not parts, plus parts with a non-zero LlGroup whose kind
    // is not KindLlJoint.
    return !o.IsPart || (o.LlGroup != 0 && o.Kind != KindLlJoint);
}

bool PointInConvexPolygon(const QPointF &p, const QPointF *c, int n)
{
    // All edge cross products must share the sign of the first one, so either winding works. A
    // zero product puts the point on an edge line and counts as outside: for the unit square and p
    // = (0.5, 0), the first product is 0 and the result is false.
    if (n < 3) return false;
    auto cross = [&](int i) {
        const QPointF a = c[i] - p, b = c[(i + 1) % n] - p;
        return a.x() * b.y() - a.y() * b.x();
    };
    const double first = cross(0);
    if (first == 0) return false;
    for (int i = 1; i < n; ++i) {
        const double s = cross(i);
        if ((first > 0) != (s > 0) || s == 0) return false;
    }
    return true;
}

QPointF PositionInView(const SceneObj &o, int dimension)
{
    // Plan uses X and Z; left uses Z and Y; right negates Z, so its horizontal axis runs the other
    // way; any other dimension uses X and Y.
    switch (dimension) {
    case ViewPlan:
        return {double(o.X), double(o.Z)};
    case ViewLeft:
        return {double(o.Z), double(o.Y)};
    case ViewRight:
        return {double(-o.Z), double(o.Y)};
    default:
        return {double(o.X), double(o.Y)};
    }
}

std::array<QPointF, 4> OutlineInView(const SceneObj &o, int dimension)
{
    // The outline comes from the sketch that SketchIndex picks from the view, Quarter and
    // AngleRest; each corner is an (h, v) offset from the position.
    const auto &ol = o.Views[size_t(SketchIndex(dimension, o.Quarter, o.AngleRest))].Outline;
    const QPointF at = PositionInView(o, dimension);
    std::array<QPointF, 4> out;
    for (int k = 0; k < 4; ++k) {
        // Elevation outlines count their vertical value upwards from the record's base.
        const double v = dimension == ViewPlan ? at.y() + ol[size_t(k)].v : at.y() - ol[size_t(k)].v;
        out[size_t(k)] = QPointF(at.x() + ol[size_t(k)].h, v);
    }
    return out;
}

bool ClearSelection(Scene &scene)
{
    // Keeps scanning past the first selected record so that every flag is cleared; the zeroed
    // PartCount means SelCount reports nothing selected.
    bool any = false;
    for (SceneObj &o : scene.SceneObjs) {
        any = any || o.Selected;
        o.Selected = false;
    }
    scene.SelFrame.PartCount = 0;
    return any;
}

void PropagateSelection(Scene &scene)
{
    // First pass gathers the groups of selected live records; LlGroup 0 means no group and is
    // never spread.
    std::set<int> groups;
    for (const SceneObj &o : scene.SceneObjs)
        if (o.Selected && !o.Deleted && o.LlGroup != 0) groups.insert(o.LlGroup);
    if (!groups.empty())
        for (SceneObj &o : scene.SceneObjs)
            if (!o.Deleted && o.LlGroup != 0 && groups.count(o.LlGroup)) o.Selected = true;
    // Second pass: a head's parts are the run of IsPart records directly after it, ending at the
    // first non-part. They copy the head's state either way, so a grouped part inside the run of
    // an unselected head ends up deselected.
    const int n = scene.SceneCount();
    for (int i = 0; i < n; ++i) {
        const SceneObj &h = scene.SceneObjs[size_t(i)];
        if (!h.IsHead || h.Deleted) continue;
        const bool sel = h.Selected;
        for (int j = i + 1; j < n && scene.SceneObjs[size_t(j)].IsPart; ++j)
            scene.SceneObjs[size_t(j)].Selected = sel;
    }
}

std::vector<int> HitsAt(ToolState &tools, Scene &scene, int dimension, const QPointF &mm)
{
    // Hits stay in array order; the Ctrl cycling in ApplyPointSelection steps through them in that
    // order.
    std::vector<int> hits;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        if (!IsCandidate(tools, scene, i)) continue;
        const auto c = OutlineInView(scene.SceneObjs[size_t(i)], dimension);
        if (PointInConvexPolygon(mm, c.data(), 4)) hits.push_back(i);
    }
    return hits;
}

namespace
{
std::vector<bool> selectionSnapshot(Scene &scene)
{
    std::vector<bool> s(scene.SceneObjs.size());
    for (size_t i = 0; i < scene.SceneObjs.size(); ++i)
        s[i] = scene.SceneObjs[i].Selected;
    return s;
}
} // namespace

bool ApplyPointSelection(Scene &scene, const std::vector<int> &hits, bool ctrl, bool shift)
{
    const bool anyHitSelected =
        std::any_of(hits.begin(), hits.end(), [&](int i) { return scene.SceneObjs[size_t(i)].Selected; });
    // Clicking an already selected object keeps the selection, so that it can be dragged.
    if (anyHitSelected && !ctrl && !shift) return false;
    // The snapshot lets the result report a real change rather than just that a branch ran.
    const std::vector<bool> before = selectionSnapshot(scene);
    // Ctrl on stacked hits cycles. The hit after the first selected one, wrapping round, becomes
    // the only selection; with none selected, next stays 0. Example: hits {4, 7, 9} with 7
    // selected selects 9, and with 9 selected selects 4.
    if (ctrl && hits.size() > 1) {
        size_t next = 0;
        for (size_t k = 0; k < hits.size(); ++k)
            if (scene.SceneObjs[size_t(hits[k])].Selected) {
                next = (k + 1) % hits.size();
                break;
            }
        ClearSelection(scene);
        scene.SceneObjs[size_t(hits[next])].Selected = true;
    } else if (!shift) {
        ClearSelection(scene);
        for (int i : hits)
            scene.SceneObjs[size_t(i)].Selected = true;
    } else {
        // Shift only adds and never deselects.
        for (int i : hits)
            scene.SceneObjs[size_t(i)].Selected = true;
    }
    return selectionSnapshot(scene) != before;
}

bool ApplyRectSelection(ToolState &tools, Scene &scene, int dimension, const QRectF &mm)
{
    // Every candidate's flag is overwritten, so candidates outside the band are deselected, while
    // non-candidates keep theirs. All four corners must lie inside, edges included. With a kind
    // filter, kept lets only the first enclosed candidate in array order stay selected.
    const std::vector<bool> before = selectionSnapshot(scene);
    const QRectF r = mm.normalized();
    bool kept = false;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        if (!IsCandidate(tools, scene, i)) continue;
        SceneObj &o = scene.SceneObjs[size_t(i)];
        const auto c = OutlineInView(o, dimension);
        bool inside = std::all_of(c.begin(), c.end(), [&](const QPointF &p) {
            return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
        });
        if (inside && tools.kindFilter() != 0) {
            inside = !kept;
            kept = kept || inside;
        }
        o.Selected = inside;
    }
    return selectionSnapshot(scene) != before;
}

void SelectAllRecords(Scene &scene)
{
    for (SceneObj &o : scene.SceneObjs)
        o.Selected = !o.Deleted;
}

void RedefineSelFrame(Scene &scene, int dimension)
{
    // With no selected live record, the bounds stay at +max/-max, minH exceeds maxH, and the frame
    // is reset to its defaults.
    const double inf = std::numeric_limits<double>::max();
    double minH = inf, minV = inf, maxH = -inf, maxV = -inf;
    int count = 0;
    for (const SceneObj &o : scene.SceneObjs) {
        if (!o.Selected || o.Deleted) continue;
        for (const QPointF &p : OutlineInView(o, dimension)) {
            minH = std::min(minH, p.x());
            maxH = std::max(maxH, p.x());
            minV = std::min(minV, p.y());
            maxV = std::max(maxV, p.y());
        }
        // Counts non-parts and parts whose kind lies above KindHandle; this becomes PartCount.
        if (!o.IsPart || o.Kind > KindHandle) ++count;
    }
    SelFrameRec &f = scene.SelFrame;
    if (minH > maxH) {
        f = SelFrameRec{};
        return;
    }
    const float h0 = float(minH), h1 = float(maxH), v0 = float(minV), v1 = float(maxV);
    f.Corner = {Pt2f{h0, v0}, Pt2f{h1, v0}, Pt2f{h1, v1}, Pt2f{h0, v1}};
    // The centre of the frame in this view. In the plan this is the centre of the plan outlines'
    // box; in the elevations it keeps the record offsets in the same axes as the drag.
    f.Center = Pt2f{(h0 + h1) / 2, (v0 + v1) / 2};
    f.PartCount = count;
    // SnapCorner is the selected outline corner nearest the frame's (h0, v0) corner, and
    // SnapOffset is the centre minus it. MoveTool places this corner under the mouse and derives
    // the centre from it.
    double best = inf;
    for (const SceneObj &o : scene.SceneObjs) {
        if (!o.Selected || o.Deleted) continue;
        for (const QPointF &p : OutlineInView(o, dimension)) {
            const double d = std::hypot(p.x() - h0, p.y() - v0);
            if (d < best) {
                best = d;
                f.SnapCorner = Pt2f{float(p.x()), float(p.y())};
            }
        }
    }
    f.SnapOffset = Pt2f{f.Center.h - f.SnapCorner.h, f.Center.v - f.SnapCorner.v};
    // The 0 copies keep the frame as defined here; RotateTool pivots on Center0.
    f.Corner0 = f.Corner;
    f.Center0 = f.Center;
    f.SnapCorner0 = f.SnapCorner;
    f.SnapOffset0 = f.SnapOffset;
    for (SceneObj &o : scene.SceneObjs) {
        if (!o.Selected || o.Deleted) continue;
        const QPointF at = PositionInView(o, dimension);
        // Offset = centre - position, rounded to whole mm; moveSelection subtracts it from the
        // moved centre. Example: centre h 1000 and a record at X 600 in the plan give SelDX 400.
        o.SelDX = o.SelDX0 = int(std::lround(f.Center.h - at.x()));
        o.SelDY = o.SelDY0 = int(std::lround(f.Center.v - at.y()));
    }
}

int DeletableCount(ToolState &tools, Scene &scene)
{
    int n = 0;
    // Handles passing a kind filter are still excluded by the Kind test.
    for (int i = 0; i < scene.SceneCount(); ++i)
        if (scene.SceneObjs[size_t(i)].Selected && IsCandidate(tools, scene, i) &&
            scene.SceneObjs[size_t(i)].Kind != KindHandle)
            ++n;
    return n;
}

QString DeleteQuestion(int count)
{
    // Only a count of exactly 1 gets the singular endings; any other count, 0 included, gets the
    // plural with the count in brackets.
    QString q = QStringLiteral("Удалить выделенны");
    q += count == 1 ? QStringLiteral("й") : QStringLiteral("е");
    q += QStringLiteral(" объект");
    q += count == 1 ? QStringLiteral("?")
                    : QStringLiteral("ы (") + QString::number(count) + QStringLiteral(")?");
    return q;
}

// Every selected record is unselected, deleted ones included, but only live ones go to DeleteObj
// and are counted. OrderChanged is set even when nothing was deleted.
int DeleteSelectedRecords(Scene &scene)
{
    int n = 0;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        SceneObj &o = scene.SceneObjs[size_t(i)];
        if (!o.Selected) continue;
        o.Selected = false;
        if (o.Deleted) continue;
        scene.DeleteObj(i);
        ++n;
    }
    scene.SelFrame.PartCount = 0;
    scene.OrderChanged = true;
    return n;
}

} // namespace scene
