/*
 * Implements the mouse tools of the 2D views. Each Tool subclass receives ToolEvents (pixels, mm,
 * buttons) and acts through one shared Interaction object, whose scene, tool state, surface,
 * anchor, moved flag and overlay the Tool accessors forward to. MoveTool selects on press, then
 * either draws a rubber band or moves the selection: it places the frame's snap corner, derives
 * record positions from the frame centre, adjusts them for walls, podiums and axis lock, and
 * shifts every selected record by one delta. RotateTool, WallTool, PodiumTool, PartTool, ItemTool
 * and PanTool turn, draw, build and scroll, showing their work as overlays. The bool from mouseUp
 * passes on a right release the tool did not use.
 */
#include "tools.h"

#include "builders.h"
#include "codes.h"
#include "interactionhost.h"
#include "scene.h"
#include "selection.h"
#include "turn.h"

#include <QLineF>
#include <QRectF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace scene
{

namespace
{

// Returned for vertical segments and used as the clamp bound, so every slope stays finite and
// comparable.
constexpr double VerticalSlope = 9999999;

// dz/dx of a segment; vertical segments get +-9999999 by their direction in Z.
double slopeOf(const QPointF &a, const QPointF &b)
{
    // The point's y is the plan's Z, so the slope is dz/dx in plan mm.
    const double dx = b.x() - a.x(), dz = b.y() - a.y();
    // Turned footprints leave a vertical edge with a dx of a few 1e-14: that is vertical.
    if (std::fabs(dx) < 1e-3) return dz >= 0 ? VerticalSlope : -VerticalSlope;
    return std::clamp(dz / dx, -VerticalSlope, VerticalSlope);
}

// Intersects the infinite lines through a1-a2 and b1-b2. The cross product d is near zero for
// parallel lines, which give no result. Because t is the parameter along a, out may lie beyond
// either segment, so callers check it with inBox.
bool intersectLines(const QPointF &a1, const QPointF &a2, const QPointF &b1, const QPointF &b2, QPointF &out)
{
    const QPointF r = a2 - a1, s = b2 - b1;
    const double d = r.x() * s.y() - r.y() * s.x();
    if (std::fabs(d) < 1e-9) return false;
    const QPointF q = b1 - a1;
    const double t = (q.x() * s.y() - q.y() * s.x()) / d;
    out = a1 + t * r;
    return true;
}

// Tests whether p lies in the bounding box of a-b grown by widen on every side.
bool inBox(const QPointF &p, const QPointF &a, const QPointF &b, double widen)
{
    return p.x() >= std::min(a.x(), b.x()) - widen && p.x() <= std::max(a.x(), b.x()) + widen &&
           p.y() >= std::min(a.y(), b.y()) - widen && p.y() <= std::max(a.y(), b.y()) + widen;
}

// The % operator keeps the dividend's sign, so -90 stays -90 and is lifted to 270.
int normalise360(int a)
{
    a %= 360;
    return a < 0 ? a + 360 : a;
}

QPointF wallStart(const Wall &w)
{
    return {double(w.StX), double(w.StZ)};
}
QPointF wallEnd(const Wall &w)
{
    return {double(w.EnX), double(w.EnZ)};
}

QPointF snapped(Scene &scene, const QPointF &mm)
{
    // Each coordinate is snapped on its own through SnapToStep.
    return {SnapToStep(scene, float(mm.x())), SnapToStep(scene, float(mm.y()))};
}

} // namespace

bool ToolEvent::left() const
{
    return (button & Qt::LeftButton) != 0;
}

// ---- what the tools share

Scene &Tool::scene() const
{
    // These accessors forward to the shared Interaction: the anchor, moved flag, selecting state,
    // overlay and release swallowing belong to it, not to the tool.
    return m_ia.m_scene;
}
ToolState &Tool::tools() const
{
    return m_ia.m_tools;
}
ViewSurface &Tool::surface() const
{
    return *m_ia.m_surface;
}
int Tool::dimension() const
{
    return m_ia.dimension();
}
QPointF Tool::toMm(const QPointF &px) const
{
    return m_ia.toMm(px);
}
QPointF Tool::anchorPx() const
{
    return m_ia.m_anchorPx;
}
bool Tool::moved() const
{
    return m_ia.m_moved;
}
void Tool::setMoved(bool moved)
{
    m_ia.m_moved = moved;
}
bool Tool::selecting() const
{
    return m_ia.m_selecting;
}
void Tool::swallowRelease()
{
    // Tools raise m_swallowUp after a press that already ended their work or left the tool.
    m_ia.m_swallowUp = true;
}
const Interaction::Overlay &Tool::overlay() const
{
    return m_ia.m_overlay;
}
void Tool::setOverlay(const Interaction::Overlay &o)
{
    m_ia.setOverlay(o);
}
void Tool::clearOverlay()
{
    m_ia.clearOverlay();
}
void Tool::pan(float dx, float dy)
{
    m_ia.pan(dx, dy);
}
void Tool::redrawViews(bool onlySelected)
{
    m_ia.redrawViews(onlySelected);
}
void Tool::switchToMove()
{
    m_ia.switchToMove();
}

// ---- move

void MoveTool::mouseDown(const ToolEvent &e)
{
    clearOverlay();
    // Each press starts with no axis lock, so moveSelection can choose one from the first
    // movement. While an object is being inserted or follows the mouse, the press does not select.
    tools().AxisLock = AxisNone;
    if (!host().insertingObject() && !host().objectFollowsMouse()) ia().SelectObjects(e.mm);
}

void MoveTool::mouseMove(const ToolEvent &e)
{
    // Acts on a left drag, or on a buttonless move while an object follows the mouse.
    if (!e.left() && !(e.button == 0 && host().objectFollowsMouse())) return;
    if (SelCount(scene()) == 0) {
        // Without a selection, a left drag spans a rubber band from the press point to the mouse.
        if (e.left()) setOverlay({Interaction::OverlayKind::RubberBand, toMm(anchorPx()), e.mm, {}, false});
        return;
    }
    clearOverlay();
    // A Ctrl-click cycles stacked objects: the hand's tremble must not move them.
    const QPointF d = e.px - anchorPx();
    // The 3-pixel dead zone applies only while Ctrl is down and nothing has moved yet; after the
    // first move every event moves.
    if (!(tools().CtrlDown && !moved() && std::max(std::fabs(d.x()), std::fabs(d.y())) < 3))
        ia().MoveSelectedObjects(e.mm);
}

bool MoveTool::mouseUp(const ToolEvent &e)
{
    // A right release asks for the menu unless it ended a rubber band or an insertion.
    bool menu = e.button == Qt::RightButton;
    if (host().objectFollowsMouse()) host().stopFollowing();
    // After a move, the selection is redrawn and the 3D view updated. Otherwise a pending rubber
    // band is evaluated, or dropped when Escape ended it.
    if (moved()) {
        redrawViews(true);
        host().update3D();
    } else if (overlay().kind == Interaction::OverlayKind::RubberBand) {
        if (e.byEscape)
            clearOverlay();
        else
            evaluateRubberBand();
        menu = false;
    }
    // During insertion, a left release calls insertNext and any other button ends the insertion.
    if (host().insertingObject()) {
        if (e.left())
            host().insertNext();
        else
            host().endInsertion();
        menu = false;
    }
    return menu;
}

void MoveTool::evaluateRubberBand()
{
    // The band is copied from the overlay before it is cleared.
    const QRectF band = QRectF(overlay().a, overlay().b).normalized();
    clearOverlay();
    // Nothing more happens when no flag changed. Otherwise groups and parts are spread (not for
    // the leg slider), handles are reselected in constructor mode, and the frame is rebuilt before
    // all views redraw.
    if (!ApplyRectSelection(tools(), scene(), dimension(), band)) return;
    if (!tools().movingLegs()) PropagateSelection(scene());
    if (scene().CtrMode()) BuildersOf(scene()).reselectHandles(scene());
    ia().ReDefineSelRect(true);
    redrawViews(false);
}

bool MoveTool::wallReactionActive() const
{
    Scene &s = scene();
    // Walls act only in the plan of the normal mode, with FixByWalls on, at least one wall, and a
    // selected live non-part record below KindBelowItems.
    if (s.CtrMode() || s.XMode() || dimension() != ViewPlan || !s.FixByWalls || s.WallCount() == 0)
        return false;
    for (const SceneObj &o : s.SceneObjs)
        if (o.Selected && !o.Deleted && !o.IsPart && o.Kind < KindBelowItems) return true;
    return false;
}

// Adjusts the proposed plan position x, z of o in place. Footprint corners are offsets from the
// position; corners 0-1 are used as the back edge and 0-3 as a side edge. Returns true only after
// turning the selection, leaving x and z untouched; otherwise it may pull them onto a wall and
// within its length.
bool MoveTool::reactToWalls(const SceneObj &o, int &x, int &z)
{
    Scene &s = scene();
    auto corners = [&](std::array<QPointF, 4> &f) {
        for (int k = 0; k < 4; ++k)
            f[size_t(k)] = QPointF(x + o.Footprint[size_t(k)][0], z + o.Footprint[size_t(k)][1]);
    };
    std::array<QPointF, 4> f;
    corners(f);
    const double backSlope = slopeOf(f[0], f[1]);

    // A wall the back edge already lies on (parallel and touching)
    int touched = -1;
    // A wall counts as touched when its slope is within 0.1 of the back edge's and a back corner
    // lies on it. For a vertical wall that means within 5 mm of its X and inside its Z span
    // widened by 5 mm.
    for (int w = 0; w < s.WallCount() && touched < 0; ++w) {
        const Wall &wall = s.Walls[size_t(w)];
        const double ws = slopeOf(wallStart(wall), wallEnd(wall));
        if (std::fabs(ws - backSlope) >= 0.1) continue;
        for (const QPointF &p : {f[0], f[1]}) {
            bool on;
            if (wall.StX == wall.EnX) {
                on = std::fabs(p.x() - wall.StX) <= 5 && p.y() >= std::min(wall.StZ, wall.EnZ) - 5 &&
                     p.y() <= std::max(wall.StZ, wall.EnZ) + 5;
            } else {
                // zl is the wall line's z at the corner's x. The tolerance is 100 times the sine
                // of the wall's angle: a 45-degree wall (slope 1) allows about 70.7 mm.
                const double zl = wall.StZ + ws * (p.x() - wall.StX);
                // The tolerance shrinks to nothing for level walls; keep half a millimetre for rounding.
                on = std::fabs(p.y() - zl) <= std::max(100 * std::fabs(std::sin(std::atan(ws))), 0.5);
            }
            if (on) {
                touched = w;
                break;
            }
        }
    }

    if (touched < 0) {
        // Crossing a wall: turn the selection to the wall's direction, back towards the wall.
        for (int w = 0; w < s.WallCount() && touched < 0; ++w) {
            const Wall &wall = s.Walls[size_t(w)];
            const QPointF ws0 = wallStart(wall), ws1 = wallEnd(wall);
            // A crossing counts only when it lies within both the footprint edge and the wall,
            // with 0.01 mm slack.
            for (int k = 0; k < 4; ++k) {
                const QPointF &e0 = f[size_t(k)], &e1 = f[size_t((k + 1) % 4)];
                QPointF p;
                if (!intersectLines(e0, e1, ws0, ws1, p)) continue;
                if (!inBox(p, e0, e1, 0.01) || !inBox(p, ws0, ws1, 0.01)) continue;
                // A corner resting on the wall only touches it: a cabinet standing in a corner,
                // its side along the other wall, slides along that wall without being turned to it.
                if (QLineF(p, e0).length() < 1 || QLineF(p, e1).length() < 1) continue;
                // turn is the wall's angle in whole degrees minus the record's own turn, plus 180
                // when the wall is drawn towards smaller X. Example: a wall of slope 1 drawn right
                // to left and a record turned 0 give 45 + 180 = 225.
                int turn =
                    int(std::lround(qRadiansToDegrees(std::atan(slopeOf(ws0, ws1))))) - o.turnDegrees();
                if (wall.EnX < wall.StX) turn += 180;
                turn = normalise360(turn);
                if (turn != 0) {
                    // After turning, the move ends for this event and the caller redefines the
                    // frame.
                    ia().Rotate(turn, true, false, true);
                    ia().Rotate(0, false, true, true);
                    return true;
                }
                // Already parallel: it reached the wall, so it is pulled against it below instead
                // of stopping short of it.
                touched = w;
                break;
            }
        }
        if (touched < 0) return false;
    }

    const Wall &wall = s.Walls[size_t(touched)];
    const QPointF ws0 = wallStart(wall), ws1 = wallEnd(wall);
    QPointF p;
    // Where the wall's line crosses the line of side edge 0-3 within 150 mm of that edge, the
    // record shifts so that corner 0 sits on the crossing. The corners are then recomputed for the
    // clamp below.
    if (intersectLines(ws0, ws1, f[0], f[3], p) && inBox(p, f[0], f[3], 150)) {
        x += int(std::lround(p.x() - f[0].x()));
        z += int(std::lround(p.y() - f[0].y()));
        corners(f);
    }
    // Kept within the wall's length
    const double ws = slopeOf(ws0, ws1);
    // Walls flatter than slope 0.5 clamp along x, steeper ones along z. Only one end is corrected:
    // the low end first. Example: wall x 0..3000 and footprint x -200..400 give x += 200.
    if (std::fabs(ws) < 0.5) {
        double fMin = f[0].x(), fMax = f[0].x();
        for (const QPointF &c : f)
            fMin = std::min(fMin, c.x()), fMax = std::max(fMax, c.x());
        const int wMin = std::min(wall.StX, wall.EnX), wMax = std::max(wall.StX, wall.EnX);
        if (wMin > fMin)
            x += int(std::lround(wMin - fMin));
        else if (fMax > wMax)
            x -= int(std::lround(fMax - wMax));
    } else {
        double fMin = f[0].y(), fMax = f[0].y();
        for (const QPointF &c : f)
            fMin = std::min(fMin, c.y()), fMax = std::max(fMax, c.y());
        const int wMin = std::min(wall.StZ, wall.EnZ), wMax = std::max(wall.StZ, wall.EnZ);
        if (wMin > fMin)
            z += int(std::lround(wMin - fMin));
        else if (fMax > wMax)
            z -= int(std::lround(fMax - wMax));
    }
    // A shifted position also returns false, and the caller carries on with it.
    return false;
}

bool MoveTool::moveSelection(const QPointF &mm, bool notShow)
{
    Scene &s = scene();
    // m_moving blocks re-entry. Every return after it is set clears it again.
    if (selecting() || s.SceneCount() == 0 || SelCount(s) == 0 || m_moving) return false;
    if (tools().movingLegs()) {
        // The leg slider: the leg under the drag follows the mouse along its base.
        host().slideLeg(dimension(), float(mm.x()), float(mm.y()));
        return false;
    }
    m_moving = true;
    const int dim = dimension();

    // 1. Where the snap corner goes
    double th = mm.x() - s.GrabOffset.h, tv = mm.y() - s.GrabOffset.v;
    if (s.Snap2Grid && s.GridStep > 0) {
        th = std::round(th / s.GridStep) * s.GridStep;
        tv = std::round(tv / s.GridStep) * s.GridStep;
    }
    // An unchanged corner means no move, so repeated events at one spot do nothing.
    if (float(th) == s.SelFrame.SnapCorner.h && float(tv) == s.SelFrame.SnapCorner.v) {
        m_moving = false;
        return false;
    }
    s.SelFrame.Center = Pt2f{float(th) + s.SelFrame.SnapOffset.h, float(tv) + s.SelFrame.SnapOffset.v};
    s.SelFrame.SnapCorner = Pt2f{float(th), float(tv)};

    const bool walls = wallReactionActive();
    // A catalogue object keeps its mounting height while it follows the mouse; a part the
    // constructor has just made follows it in both directions of the view.
    const bool fromCatalogue = host().insertingObject();
    const bool following = fromCatalogue || host().objectFollowsMouse();
    // When any cabinet-range record is selected, only such a record may give the move.
    bool anyLow = false;
    for (const SceneObj &o : s.SceneObjs)
        if (o.Selected && !o.Deleted && o.Kind < KindBelowItems) anyLow = true;

    int dx = 0, dy = 0, dz = 0;
    // Only non-parts are tried, parts too in constructor mode. The view's two axes take the new
    // values; the third keeps its current one.
    for (int i = 0; i < s.SceneCount(); ++i) {
        const SceneObj &o = s.SceneObjs[size_t(i)];
        if (!o.Selected || o.Deleted || (o.IsPart && !s.CtrMode())) continue;
        // 3. The record's new position from the frame centre and its offset
        const double nh = s.SelFrame.Center.h - o.SelDX, nv = s.SelFrame.Center.v - o.SelDY;
        int nx = o.X, ny = o.Y, nz = o.Z;
        switch (dim) {
        case ViewPlan:
            nx = int(std::lround(nh));
            nz = int(std::lround(nv));
            break;
        case ViewLeft:
            nz = int(std::lround(nh));
            ny = int(std::lround(nv));
            break;
        case ViewRight:
            nz = -int(std::lround(nh));
            ny = int(std::lround(nv));
            break;
        default:
            nx = int(std::lround(nh));
            ny = int(std::lround(nv));
        }
        // 4. Walls
        if (walls && o.Kind < KindFirstLongLength && reactToWalls(o, nx, nz)) {
            // The selection was turned to a wall; the move ends for this event.
            setMoved(true);
            s.OrderChanged = true;
            ia().ReDefineSelRect(false);
            if (!notShow) surface().redrawSelection();
            m_moving = false;
            return true;
        }
        // 5, 6. Podium and mounting height
        if (s.FixPlaceHeight || fromCatalogue) {
            std::array<QPointF, 4> fp;
            for (int k = 0; k < 4; ++k)
                fp[size_t(k)] = QPointF(nx + o.Footprint[size_t(k)][0], nz + o.Footprint[size_t(k)][1]);
            const float l = PodiumHeightAt(s, float(nx), float(nz), fp.data(), 4);
            ny = int(std::lround(-l - o.PlaceHeight));
        }
        // 7. The first record that changes gives the move
        if ((nx != o.X || ny != o.Y || nz != o.Z) && (o.Kind < KindBelowItems || !anyLow)) {
            // The loop stops at the first qualifying record, so the adjustments of the others are
            // never computed; all move by this delta.
            dx = nx - o.X;
            dy = ny - o.Y;
            dz = nz - o.Z;
            break;
        }
    }

    // 8. Axis lock
    if (tools().CtrlDown && tools().AxisLock == AxisNone && (dx != 0 || dy != 0 || dz != 0)) {
        // The lock is chosen once per press from the first delta and names the axis to zero, so
        // the larger component survives. Example: front view with dx 2 and dy 10 locks AxisX, and
        // the drag stays vertical.
        switch (dim) {
        case ViewFront:
            tools().AxisLock = std::abs(dx) < std::abs(dy) ? AxisX : AxisY;
            break;
        case ViewLeft:
            tools().AxisLock = std::abs(dy) > std::abs(dz) ? AxisZ : AxisY;
            break;
        case ViewRight:
            tools().AxisLock = std::abs(dy) > std::abs(dz) ? AxisY : AxisZ;
            break;
        default:
            tools().AxisLock = std::abs(dz) > std::abs(dx) ? AxisX : AxisZ;
        }
    }
    // The lock holds until the next MoveTool press resets it.
    if (tools().AxisLock == AxisX) dx = 0;
    if (tools().AxisLock == AxisY) dy = 0;
    if (tools().AxisLock == AxisZ) dz = 0;

    // 9. Everything selected moves by the same amount
    if (dx != 0 || dy != 0 || dz != 0) {
        // Every selected live record moves, parts included, so they keep their places relative to
        // one another.
        for (int i = 0; i < s.SceneCount(); ++i) {
            SceneObj &o = s.SceneObjs[size_t(i)];
            if (!o.Selected || o.Deleted) continue;
            o.X += dx;
            o.Y += dy;
            o.Z += dz;
            // Without a fixed height, PlaceHeight is recomputed as -podium - Y, the inverse of
            // step 5.
            if (dy != 0 && !o.IsPart && !s.FixPlaceHeight && !fromCatalogue) {
                // The mounting height follows a vertical drag, measured from the podium under it.
                std::array<QPointF, 4> fp;
                for (int k = 0; k < 4; ++k)
                    fp[size_t(k)] = QPointF(o.X + o.Footprint[size_t(k)][0], o.Z + o.Footprint[size_t(k)][1]);
                o.PlaceHeight = -PodiumHeightAt(s, float(o.X), float(o.Z), fp.data(), 4) - float(o.Y);
            }
            // Records with DynamicArts rebuild their article after a vertical move.
            if (dy != 0 && o.DynamicArts) BuildersOf(s).composeArticle(s, i);
            s.NotifyMoved(i);
        }
        if (s.CtrMode()) host().refreshSizeLabel();
        s.OrderChanged = true;
        setMoved(true);
        // An object on its way in is placed by looking at all three views: they all show where it is
        // going, not only the view the mouse is in.
        if (!notShow) {
            if (following)
                redrawViews(true);
            else
                surface().redrawSelection();
        }
    }
    // 10.
    ia().ReDefineSelRect(false);
    // The frame is redefined even when nothing moved. The result is true only when records moved.
    m_moving = false;
    return dx != 0 || dy != 0 || dz != 0;
}

// ---- select

void SelectTool::mouseDown(const ToolEvent &e)
{
    ia().SelectObjects(e.mm);
}

// ---- rotate

void RotateTool::mouseDown(const ToolEvent &e)
{
    // Any non-left press hands over to MoveTool and swallows its release.
    if (!e.left()) {
        switchToMove();
        swallowRelease();
        return;
    }
    Scene &s = scene();
    // Selects under the press first. Dragging is armed only if something ends up selected.
    ia().SelectObjects(e.mm);
    m_downMm = e.mm;
    m_start = m_last = 0;
    m_drag = SelCount(s) > 0;
    m_outlines.clear();
    // Keeps each selected record's plan outline (sketch 0) as it stands at the press.
    for (int i = 0; i < s.SceneCount(); ++i) {
        const SceneObj &o = s.SceneObjs[size_t(i)];
        // An outline that follows the mesh is kept exact by the turn itself.
        if (o.Selected && !o.Deleted && !OutlineFollowsMesh(s, i))
            m_outlines.emplace_back(i, o.Views[0].Outline);
    }
    host().setStatusName(QStringLiteral("Вращение"));
    host().setStatusSize(QString());
}

void RotateTool::mouseMove(const ToolEvent &e)
{
    if (!e.left() || !m_drag) return;
    Scene &s = scene();
    const QPointF centre(s.SelFrame.Center0.h, s.SelFrame.Center0.v);
    // Angle around the press-time centre between the press point and the mouse, in steps when
    // DiscreetRotating or Ctrl is on. An unchanged angle returns early.
    const int a = DragAngle(centre, m_downMm, e.mm, s.DiscreetRotating || tools().CtrlDown);
    if (a == m_last) return;
    // Every step turns about the same pivot: the frame is redefined between the steps, and its
    // boxed centre would wander a little with every step.
    const Pt2f pivot = s.SelFrame.Center0;
    // Rotates only by the step since the last event.
    ia().Rotate(a - m_last, true, false, true);
    // Boxing the already boxed outline at every step would let it grow with each mouse move: the
    // outline is the box round the outline at mouse-down turned by the whole angle.
    for (const auto &[i, outline] : m_outlines)
        SetTurnedPlanOutline(s.SceneObjs[size_t(i)], outline, a);
    ia().ReDefineSelRect(false);
    // Center0 is restored after ReDefineSelRect, and SelDX0/SelDY0 are rebuilt from it in plan X
    // and Z, so every step turns about the same pivot.
    s.SelFrame.Center0 = pivot;
    for (SceneObj &o : s.SceneObjs)
        if (o.Selected && !o.Deleted) {
            o.SelDX0 = int(std::lround(pivot.h - o.X));
            o.SelDY0 = int(std::lround(pivot.v - o.Z));
        }
    surface().redrawSelection();
    m_last = a;
    // m_start is 0, so this shows the whole turn since the press in 0-359 degrees. Example: -30
    // shows 330.
    host().setStatusName(QStringLiteral("вращение ") + QString::number(normalise360(a - m_start)) +
                         QStringLiteral("°"));
}

bool RotateTool::mouseUp(const ToolEvent &e)
{
    if (e.left()) {
        // The closing Rotate call runs only when the drag actually turned.
        if (m_drag && m_last != m_start) ia().Rotate(0, false, true);
        m_drag = false;
        host().refreshStatus();
    }
    return false;
}

// ---- walls

void WallTool::mouseDown(const ToolEvent &e)
{
    // Walls are drawn in the plan with the left button only. The first click starts drawing; a
    // later click for which click returns true ends it; otherwise the views redraw.
    if (dimension() != ViewPlan || !e.left()) return;
    const float x = float(e.mm.x()), z = float(e.mm.y());
    if (!m_walls.drawing()) {
        m_walls.click(x, z);
    } else if (m_walls.click(x, z)) {
        endDrawing(false);
        return;
    } else {
        redrawViews(false);
    }
    // The overlay restarts as a zero-length segment at the anchor.
    const QPointF anchor(m_walls.anchorX(), m_walls.anchorZ());
    setOverlay({Interaction::OverlayKind::WallSegment, anchor, anchor, {}, false});
}

void WallTool::mouseMove(const ToolEvent &e)
{
    if (!m_walls.drawing()) return;
    float x, z;
    // track hands back the adjusted end point in x and z; the tip is built from the raw mouse
    // position.
    m_walls.track(float(e.mm.x()), float(e.mm.y()), x, z);
    setOverlay({Interaction::OverlayKind::WallSegment,
                QPointF(m_walls.anchorX(), m_walls.anchorZ()),
                QPointF(x, z),
                {},
                false});
    surface().showTip(m_walls.tip(float(e.mm.x()), float(e.mm.y())));
}

bool WallTool::mouseUp(const ToolEvent &e)
{
    // A right release while drawing ends the walls through finish.
    if (!e.left() && m_walls.drawing()) endDrawing(true);
    return false;
}

void WallTool::endDrawing(bool byRightClick)
{
    if (byRightClick) m_walls.finish();
    clearOverlay();
    surface().showTip(QString());
    switchToMove();
    redrawViews(false);
    host().update3D();
}

// ---- podium

void PodiumTool::mouseDown(const ToolEvent &e)
{
    // Plan only. Left presses add corners and track; a right press while drawing closes the
    // outline. Every plan press swallows its release.
    if (dimension() != ViewPlan) return;
    if (e.left()) {
        m_podium.click(float(e.mm.x()), float(e.mm.y()));
        track(e.mm);
    } else if (m_podium.drawing()) {
        close(e.px);
    }
    swallowRelease();
}

void PodiumTool::mouseMove(const ToolEvent &e)
{
    if (m_podium.drawing()) track(e.mm);
}

bool PodiumTool::mouseUp(const ToolEvent &)
{
    return false;
}

void PodiumTool::keyDown(int key, int)
{
    // Escape closes too, passing pixel (0, 0) as the place for the height prompt.
    if (key == Qt::Key_Escape && m_podium.drawing()) close(QPointF(0, 0));
}

void PodiumTool::track(const QPointF &mm)
{
    // The overlay holds the current podium's corners, when current() gives one, and the segment
    // from the anchor to the tracked point.
    Interaction::Overlay o{Interaction::OverlayKind::PodiumSegment, {}, {}, {}, false};
    if (!m_podium.drawing()) return;
    const int p = m_podium.current();
    if (p >= 0) {
        const Podium &podium = scene().Podiums[size_t(p)];
        for (int k = 0; k < podium.cornerCount(); ++k)
            o.podium << QPointF(podium.X[size_t(k)], podium.Z[size_t(k)]);
    }
    o.a = QPointF(m_podium.anchorX(), m_podium.anchorZ());
    float x, z;
    m_podium.track(float(mm.x()), float(mm.y()), x, z);
    o.b = QPointF(x, z);
    setOverlay(o);
}

void PodiumTool::close(const QPointF &px)
{
    // The overlay is shown closed, then cleared once askPodiumHeight returns. A close that yields
    // no podium index returns to MoveTool.
    Interaction::Overlay o = overlay();
    o.closed = true;
    const int p = m_podium.close();
    setOverlay(o);
    if (p >= 0) {
        host().askPodiumHeight(scene(), tools(), p, surface().toGlobal(px));
    } else {
        switchToMove();
    }
    clearOverlay();
    redrawViews(false);
    host().update3D();
}

// ---- part

void PartTool::mouseDown(const ToolEvent &e)
{
    // Any non-left press cancels: the first corner is forgotten, the overlay cleared, and MoveTool
    // takes over.
    if (!e.left()) {
        m_first = false;
        clearOverlay();
        switchToMove();
        swallowRelease();
        return;
    }
    // The first left press stores corner one; the next press finishes the part with its own
    // snapped point.
    const QPointF s = snapped(scene(), e.mm);
    if (m_first) {
        finish(s);
        return;
    }
    m_first = true;
    m_a = s;
    m_anchorPx = e.px;
    setOverlay({Interaction::OverlayKind::PartRect, s, s, {}, false});
}

void PartTool::mouseMove(const ToolEvent &e)
{
    if (!m_first) return;
    const QPointF s = snapped(scene(), e.mm);
    setOverlay({Interaction::OverlayKind::PartRect, m_a, s, {}, false});
    // Shows the rectangle's size to one decimal, for example "600.0 x 720.0".
    host().setStatusSize(QString::number(std::fabs(s.x() - m_a.x()), 'f', 1) + QStringLiteral(" x ") +
                         QString::number(std::fabs(s.y() - m_a.y()), 'f', 1));
}

// Only a release more than 5 pixels from the press on both axes finishes; a shorter drag waits for
// a second click.
bool PartTool::mouseUp(const ToolEvent &e)
{
    // A drag gives the second corner at the release.
    if (e.left() && m_first && std::fabs(e.px.x() - m_anchorPx.x()) > 5 &&
        std::fabs(e.px.y() - m_anchorPx.y()) > 5)
        finish(snapped(scene(), e.mm));
    return false;
}

void PartTool::finish(const QPointF &second)
{
    m_first = false;
    clearOverlay();
    // normalized gives a positive size whatever the corner order. ToolKind is read before
    // switchToMove and passed to makePart.
    const QRectF r = QRectF(m_a, second).normalized();
    const int kind = tools().ToolKind;
    switchToMove();
    host().makePart(r, dimension(), kind, 0xFEFEFE);
}

// ---- countertops and long-length items

void ItemTool::mouseDown(const ToolEvent &e)
{
    // Plan presses go to the host snapped; moves and releases go unsnapped.
    if (dimension() != ViewPlan) return;
    const QPointF s = snapped(scene(), e.mm);
    host().itemMouseDown(e.button, float(s.x()), float(s.y()));
    showPending();
}

void ItemTool::mouseMove(const ToolEvent &e)
{
    host().itemMouseMove(float(e.mm.x()), float(e.mm.y()));
    showPending();
}

bool ItemTool::mouseUp(const ToolEvent &e)
{
    // len is the mm distance from the press anchor to the release.
    const QPointF a = toMm(anchorPx());
    const float len = float(std::hypot(e.mm.x() - a.x(), e.mm.y() - a.y()));
    const bool used = host().itemMouseUp(e.button, float(e.mm.x()), float(e.mm.y()), len);
    showPending();
    // A release the host used never asks for the menu; otherwise only a right release does.
    if (used) return false;
    return e.button == Qt::RightButton;
}

void ItemTool::release()
{
    host().finishPendingItem();
    clearOverlay();
}

void ItemTool::showPending()
{
    // An empty outline clears the overlay. Otherwise the overlay is the closed polygon, with its
    // first and last points as a and b.
    const QPolygonF outline = host().pendingItemOutline();
    if (outline.isEmpty())
        clearOverlay();
    else
        setOverlay({Interaction::OverlayKind::PendingItem, outline.first(), outline.last(), outline, true});
}

// ---- hand

void PanTool::mouseDown(const ToolEvent &)
{
    surface().setCursorShape(Qt::ClosedHandCursor);
}

void PanTool::mouseMove(const ToolEvent &e)
{
    if (!e.left()) return;
    // Pans by the pixel step since the last event, then redraws only this view.
    pan(float(e.px.x() - e.lastPx.x()), float(e.px.y() - e.lastPx.y()));
    surface().redrawView();
}

bool PanTool::mouseUp(const ToolEvent &e)
{
    // A left release reopens the hand; any other release hands over to MoveTool.
    if (e.left()) {
        surface().setCursorShape(Qt::OpenHandCursor);
    } else {
        switchToMove();
    }
    return false;
}

InteractionHost &Tool::host() const
{
    return m_ia.host();
}

} // namespace scene
