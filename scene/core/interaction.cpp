#include "interaction.h"

#include "builders.h"
#include "interactionhost.h"
#include "objsketch.h"
#include "scene.h"
#include "selection.h"
#include "turn.h"
#include "utilities.h"

#include <QLineF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace scene
{

namespace
{

ViewSurface g_nullSurface;

constexpr double VerticalSlope = 9999999;
constexpr int LegKind = 51;

InteractionHost &host()
{
    return *interactionHost();
}
const SceneObj &rec(Scene &scene, int i)
{
    return scene.SceneObjs[size_t(i)];
}

bool movingLegs(ToolState &tools)
{
    return tools.Tool == ToolMove && tools.ToolKind == LegKind;
}

// dz/dx of a segment; vertical segments get +-9999999 by their direction in Z.
double slopeOf(const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x(), dz = b.y() - a.y();
    // Turned footprints leave a vertical edge with a dx of a few 1e-14: that is vertical.
    if (std::fabs(dx) < 1e-3) return dz >= 0 ? VerticalSlope : -VerticalSlope;
    return std::clamp(dz / dx, -VerticalSlope, VerticalSlope);
}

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

bool inBox(const QPointF &p, const QPointF &a, const QPointF &b, double widen)
{
    return p.x() >= std::min(a.x(), b.x()) - widen && p.x() <= std::max(a.x(), b.x()) + widen &&
           p.y() >= std::min(a.y(), b.y()) - widen && p.y() <= std::max(a.y(), b.y()) + widen;
}

// Even-odd test: podiums may be drawn concave.
bool insidePodium(const Podium &p, double x, double z)
{
    const int n = p.cornerCount();
    if (n < 3) return false;
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = p.X[size_t(i)], zi = p.Z[size_t(i)], xj = p.X[size_t(j)], zj = p.Z[size_t(j)];
        if ((zi > z) != (zj > z) && x < (xj - xi) * (z - zi) / (zj - zi) + xi) in = !in;
    }
    return in;
}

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

} // namespace

int DragAngle(const QPointF &c, const QPointF &down, const QPointF &cur, bool discrete)
{
    const double a0 = qRadiansToDegrees(std::atan2(down.y() - c.y(), down.x() - c.x()));
    const double a1 = qRadiansToDegrees(std::atan2(cur.y() - c.y(), cur.x() - c.x()));
    double a = std::fmod(a0 - a1, 360.0);
    if (a < 0) a += 360;
    int r = -int(std::lround(a));
    if (discrete) r = int(std::lround(r / 15.0)) * 15;
    return r;
}

float PodiumHeightAt(Scene &scene, float x, float z, const QPointF *corners, int n)
{
    float best = 0;
    bool found = false;
    for (const Podium &p : scene.Podiums)
        if (insidePodium(p, x, z)) {
            best = found ? std::max(best, p.Height) : p.Height;
            found = true;
        }
    if (found) return best;
    for (const Podium &p : scene.Podiums)
        for (int k = 0; k < n; ++k)
            if (insidePodium(p, corners[k].x(), corners[k].y())) {
                best = found ? std::max(best, p.Height) : p.Height;
                found = true;
            }
    return found ? best : 0;
}

Interaction::Interaction(Scene &scene, ToolState &tools, ViewTransform &view, ViewSurface *surface)
    : m_scene(scene), m_tools(tools), m_view(view), m_surface(surface ? surface : &g_nullSurface),
      m_walls(scene), m_podium(scene)
{
}

QPointF Interaction::toMm(const QPointF &px) const
{
    return {m_view.pixelToH(float(px.x())), m_view.pixelToV(float(px.y()))};
}

void Interaction::setOverlay(const Overlay &o)
{
    m_overlay = o;
    m_surface->overlayChanged();
}

void Interaction::clearOverlay()
{
    if (m_overlay.kind == OverlayKind::None) return;
    m_overlay = Overlay{};
    m_surface->overlayChanged();
}

void Interaction::syncModifiers(int modifiers)
{
    if (modifiers < 0) return;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    if (m_tools.CtrlDown && !ctrl) m_tools.AxisLock = AxisNone;
    m_tools.CtrlDown = ctrl;
    m_tools.ShiftDown = (modifiers & Qt::ShiftModifier) != 0;
    m_tools.AltDown = (modifiers & Qt::AltModifier) != 0;
}

// ---- operations

void Interaction::ToDoIt(int what)
{
    if (m_tools.Tool == ToolItem && what != ToolItem) host().finishPendingItem();
    m_tools.Tool = what;
    m_surface->setCursorShape(what == ToolPan ? Qt::OpenHandCursor : Qt::ArrowCursor);
    if (what == ToolItem || what == ToolPart) DeselectAll();
}

bool Interaction::SelectObjects(const QPointF &mm)
{
    if (m_scene.SceneCount() == 0) return false;
    m_selecting = true;
    const std::vector<int> hits = HitsAt(m_tools, m_scene, dimension(), mm);
    const bool changed = ApplyPointSelection(m_scene, hits, m_tools.CtrlDown, m_tools.ShiftDown);
    if (changed) {
        if (m_scene.CtrMode()) {
            builders().reselectHandles(m_scene);
        } else if (!movingLegs(m_tools)) {
            PropagateSelection(m_scene);
        } else if (!hits.empty()) {
            ClearSelection(m_scene);
            m_scene.SceneObjs[size_t(hits.back())].Selected = true;
        }
        redrawViews(false);
    }
    ReDefineSelRect(true);
    SetMousePtSelRect(mm);
    m_selecting = false;
    return changed;
}

void Interaction::ReDefineSelRect(bool withShowing)
{
    RedefineSelFrame(m_scene, dimension());
    if (!withShowing) return;
    host().refreshStatus();
    bool any = false, models = true, modelsOrX = true;
    for (const SceneObj &o : m_scene.SceneObjs) {
        if (!o.Selected || o.Deleted || o.IsPart) continue;
        any = true;
        models = models && o.Source == 1;
        modelsOrX = modelsOrX && (o.Source == 1 || o.Source == 2);
    }
    host().setSelStates(any && models, any && modelsOrX);
}

void Interaction::SetMousePtSelRect(const QPointF &mm)
{
    m_scene.GrabOffset =
        Pt2f{float(mm.x()) - m_scene.SelFrame.SnapCorner.h, float(mm.y()) - m_scene.SelFrame.SnapCorner.v};
}

void Interaction::SetMousePtSelRectToCentre()
{
    m_scene.GrabOffset = m_scene.SelFrame.SnapOffset;
}

bool Interaction::wallReactionActive() const
{
    if (m_scene.CtrMode() || m_scene.XMode() || dimension() != ViewPlan || !m_scene.FixByWalls ||
        m_scene.WallCount() == 0)
        return false;
    for (const SceneObj &o : m_scene.SceneObjs)
        if (o.Selected && !o.Deleted && !o.IsPart && o.Kind < 15) return true;
    return false;
}

bool Interaction::reactToWalls(const SceneObj &o, int &x, int &z)
{
    auto corners = [&](std::array<QPointF, 4> &f) {
        for (int k = 0; k < 4; ++k)
            f[size_t(k)] = QPointF(x + o.Footprint[size_t(k)][0], z + o.Footprint[size_t(k)][1]);
    };
    std::array<QPointF, 4> f;
    corners(f);
    const double backSlope = slopeOf(f[0], f[1]);

    // A wall the back edge already lies on (parallel and touching)
    int touched = -1;
    for (int w = 0; w < m_scene.WallCount() && touched < 0; ++w) {
        const Wall &wall = m_scene.Walls[size_t(w)];
        const double ws = slopeOf(wallStart(wall), wallEnd(wall));
        if (std::fabs(ws - backSlope) >= 0.1) continue;
        for (const QPointF &p : {f[0], f[1]}) {
            bool on;
            if (wall.StX == wall.EnX) {
                on = std::fabs(p.x() - wall.StX) <= 5 && p.y() >= std::min(wall.StZ, wall.EnZ) - 5 &&
                     p.y() <= std::max(wall.StZ, wall.EnZ) + 5;
            } else {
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
        for (int w = 0; w < m_scene.WallCount() && touched < 0; ++w) {
            const Wall &wall = m_scene.Walls[size_t(w)];
            const QPointF ws0 = wallStart(wall), ws1 = wallEnd(wall);
            for (int k = 0; k < 4; ++k) {
                const QPointF &e0 = f[size_t(k)], &e1 = f[size_t((k + 1) % 4)];
                QPointF p;
                if (!intersectLines(e0, e1, ws0, ws1, p)) continue;
                if (!inBox(p, e0, e1, 0.01) || !inBox(p, ws0, ws1, 0.01)) continue;
                // A corner resting on the wall only touches it: a cabinet standing in a corner,
                // its side along the other wall, slides along that wall without being turned to it.
                if (QLineF(p, e0).length() < 1 || QLineF(p, e1).length() < 1) continue;
                int turn =
                    int(std::lround(qRadiansToDegrees(std::atan(slopeOf(ws0, ws1))))) - o.turnDegrees();
                if (wall.EnX < wall.StX) turn += 180;
                turn = normalise360(turn);
                if (turn != 0) {
                    Rotate(turn, true, false, true);
                    Rotate(0, false, true, true);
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

    const Wall &wall = m_scene.Walls[size_t(touched)];
    const QPointF ws0 = wallStart(wall), ws1 = wallEnd(wall);
    QPointF p;
    if (intersectLines(ws0, ws1, f[0], f[3], p) && inBox(p, f[0], f[3], 150)) {
        x += int(std::lround(p.x() - f[0].x()));
        z += int(std::lround(p.y() - f[0].y()));
        corners(f);
    }
    // Kept within the wall's length
    const double ws = slopeOf(ws0, ws1);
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
    return false;
}

bool Interaction::MoveSelectedObjects(const QPointF &mm, bool notShow)
{
    if (m_selecting || m_scene.SceneCount() == 0 || SelCount(m_scene) == 0 || m_moving) return false;
    if (movingLegs(m_tools)) {
        host().slideLeg(dimension(), float(mm.x()), float(mm.y()));
        return false;
    }
    m_moving = true;
    const int dim = dimension();

    // 1. Where the snap corner goes
    double th = mm.x() - m_scene.GrabOffset.h, tv = mm.y() - m_scene.GrabOffset.v;
    if (m_scene.Snap2Grid && m_scene.GridStep > 0) {
        th = std::round(th / m_scene.GridStep) * m_scene.GridStep;
        tv = std::round(tv / m_scene.GridStep) * m_scene.GridStep;
    }
    if (float(th) == m_scene.SelFrame.SnapCorner.h && float(tv) == m_scene.SelFrame.SnapCorner.v) {
        m_moving = false;
        return false;
    }
    m_scene.SelFrame.Center =
        Pt2f{float(th) + m_scene.SelFrame.SnapOffset.h, float(tv) + m_scene.SelFrame.SnapOffset.v};
    m_scene.SelFrame.SnapCorner = Pt2f{float(th), float(tv)};

    const bool walls = wallReactionActive();
    // A catalogue object keeps its mounting height while it follows the mouse; a part the
    // constructor has just made follows it in both directions of the view.
    const bool fromCatalogue = host().insertingObject();
    const bool following = fromCatalogue || host().objectFollowsMouse();
    bool anyLow = false;
    for (const SceneObj &o : m_scene.SceneObjs)
        if (o.Selected && !o.Deleted && o.Kind < 15) anyLow = true;

    int dx = 0, dy = 0, dz = 0;
    for (int i = 0; i < m_scene.SceneCount(); ++i) {
        const SceneObj &o = m_scene.SceneObjs[size_t(i)];
        if (!o.Selected || o.Deleted || (o.IsPart && !m_scene.CtrMode())) continue;
        // 3. The record's new position from the frame centre and its offset
        const double nh = m_scene.SelFrame.Center.h - o.SelDX, nv = m_scene.SelFrame.Center.v - o.SelDY;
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
        if (walls && o.Kind < 16 && reactToWalls(o, nx, nz)) {
            // The selection was turned to a wall; the move ends for this event.
            m_moved = true;
            m_scene.OrderChanged = true;
            ReDefineSelRect(false);
            if (!notShow) m_surface->redrawSelection();
            m_moving = false;
            return true;
        }
        // 5, 6. Podium and mounting height
        if (m_scene.FixPlaceHeight || fromCatalogue) {
            std::array<QPointF, 4> fp;
            for (int k = 0; k < 4; ++k)
                fp[size_t(k)] = QPointF(nx + o.Footprint[size_t(k)][0], nz + o.Footprint[size_t(k)][1]);
            const float l = PodiumHeightAt(m_scene, float(nx), float(nz), fp.data(), 4);
            ny = int(std::lround(-l - o.PlaceHeight));
        }
        // 7. The first record that changes gives the move
        if ((nx != o.X || ny != o.Y || nz != o.Z) && (o.Kind < 15 || !anyLow)) {
            dx = nx - o.X;
            dy = ny - o.Y;
            dz = nz - o.Z;
            break;
        }
    }

    // 8. Axis lock
    if (m_tools.CtrlDown && m_tools.AxisLock == AxisNone && (dx != 0 || dy != 0 || dz != 0)) {
        switch (dim) {
        case ViewFront:
            m_tools.AxisLock = std::abs(dx) < std::abs(dy) ? AxisX : AxisY;
            break;
        case ViewLeft:
            m_tools.AxisLock = std::abs(dy) > std::abs(dz) ? AxisZ : AxisY;
            break;
        case ViewRight:
            m_tools.AxisLock = std::abs(dy) > std::abs(dz) ? AxisY : AxisZ;
            break;
        default:
            m_tools.AxisLock = std::abs(dz) > std::abs(dx) ? AxisX : AxisZ;
        }
    }
    if (m_tools.AxisLock == AxisX) dx = 0;
    if (m_tools.AxisLock == AxisY) dy = 0;
    if (m_tools.AxisLock == AxisZ) dz = 0;

    // 9. Everything selected moves by the same amount
    if (dx != 0 || dy != 0 || dz != 0) {
        for (int i = 0; i < m_scene.SceneCount(); ++i) {
            SceneObj &o = m_scene.SceneObjs[size_t(i)];
            if (!o.Selected || o.Deleted) continue;
            o.X += dx;
            o.Y += dy;
            o.Z += dz;
            if (dy != 0 && !o.IsPart && !m_scene.FixPlaceHeight && !fromCatalogue) {
                // The mounting height follows a vertical drag, measured from the podium under it.
                std::array<QPointF, 4> fp;
                for (int k = 0; k < 4; ++k)
                    fp[size_t(k)] = QPointF(o.X + o.Footprint[size_t(k)][0], o.Z + o.Footprint[size_t(k)][1]);
                o.PlaceHeight = -PodiumHeightAt(m_scene, float(o.X), float(o.Z), fp.data(), 4) - float(o.Y);
            }
            if (dy != 0 && o.DynamicArts) builders().composeArticle(m_scene, i);
            m_scene.NotifyMoved(i);
        }
        if (m_scene.CtrMode()) host().refreshSizeLabel();
        m_scene.OrderChanged = true;
        m_moved = true;
        // An object on its way in is placed by looking at all three views: they all show where it is
        // going, not only the view the mouse is in.
        if (!notShow) {
            if (following)
                redrawViews(true);
            else
                m_surface->redrawSelection();
        }
    }
    // 10.
    ReDefineSelRect(false);
    m_moving = false;
    return dx != 0 || dy != 0 || dz != 0;
}

void Interaction::Rotate(int degrees, bool preRotate, bool fixRotating, bool notRefresh, bool forceRecalc)
{
    if (m_rotating) return;
    m_rotating = true;
    // Turns go about the centre of the plan frame, whichever view asks for them.
    const bool plan = dimension() == ViewPlan;
    if (!plan) RedefinePlanSelFrame(m_scene);
    const bool interior = !m_scene.CtrMode() && !m_scene.XMode();
    const RotateResult r = RotateSelection(m_scene, degrees, preRotate, fixRotating, interior);
    if (!plan && (notRefresh || r.turned == 0)) ReDefineSelRect(false);
    if (fixRotating) {
        if (forceRecalc) {
            for (int i = 0; i < m_scene.SceneCount(); ++i) {
                const SceneObj &o = m_scene.SceneObjs[size_t(i)];
                if (o.Selected && !o.Deleted && (o.LlGroup != 0 || !o.IsPart)) CalcObj2Mem(m_scene, i, false);
            }
        } else {
            for (int i : r.needSketches)
                CalcObj2Mem(m_scene, i, false);
        }
    }
    if (r.turned > 0) {
        m_moved = true;
        m_scene.MaketModified = true;
        m_scene.OrderChanged = true;
        if (interior && fixRotating && !app::LoadingScene())
            host().setSideView(r.facingRight > r.facingLeft ? ViewRight : ViewLeft);
        if (!notRefresh) {
            if (m_scene.CtrMode()) host().refreshSizeLabel();
            ReDefineSelRect(false);
            if (preRotate) {
                m_surface->redrawSelection();
            } else {
                redrawViews(false);
                host().update3D();
            }
        }
    }
    m_rotating = false;
}

void Interaction::DeselectAll(bool silent)
{
    const bool any = ClearSelection(m_scene);
    if (silent) return;
    if (any) redrawViews(false);
    host().setStatusSize(QString());
}

bool Interaction::DeleteSelection()
{
    const int n = DeletableCount(m_tools, m_scene);
    if (n == 0) return false;
    if (app::ShowMsg(DeleteQuestion(n), app::IconQuestion, app::ButtonsYesNo,
                     QStringLiteral("Удаление объектов")) != app::ResultFirst)
        return false;
    DeleteSelectedRecords(m_scene);
    redrawViews(false);
    host().update3D();
    host().focus3D();
    if (m_scene.CtrMode()) host().refreshSizeLabel();
    host().setStatusSize(QString());
    host().setStatusName(QString());
    return true;
}

// ---- rotation by dragging

void Interaction::rotateMouseDown(const QPointF &mm)
{
    SelectObjects(mm);
    m_rotDownMm = mm;
    m_rotStart = m_rotLast = 0;
    m_rotateDrag = SelCount(m_scene) > 0;
    m_rotOutlines.clear();
    for (int i = 0; i < m_scene.SceneCount(); ++i)
        // An outline that follows the mesh is kept exact by the turn itself.
        if (rec(m_scene, i).Selected && !rec(m_scene, i).Deleted && !OutlineFollowsMesh(m_scene, i))
            m_rotOutlines.emplace_back(i, rec(m_scene, i).Views[0].Outline);
    host().setStatusName(QStringLiteral("Вращение"));
    host().setStatusSize(QString());
}

void Interaction::rotateMouseMove(const QPointF &mm)
{
    if (!m_rotateDrag) return;
    const QPointF centre(m_scene.SelFrame.Center0.h, m_scene.SelFrame.Center0.v);
    const int a = DragAngle(centre, m_rotDownMm, mm, m_scene.DiscreetRotating || m_tools.CtrlDown);
    if (a == m_rotLast) return;
    // Every step turns about the same pivot: the frame is redefined between the steps, and its
    // boxed centre would wander a little with every step.
    const Pt2f pivot = m_scene.SelFrame.Center0;
    Rotate(a - m_rotLast, true, false, true);
    // Boxing the already boxed outline at every step would let it grow with each mouse move: the
    // outline is the box round the outline at mouse-down turned by the whole angle.
    for (const auto &[i, outline] : m_rotOutlines)
        SetTurnedPlanOutline(m_scene.SceneObjs[size_t(i)], outline, a);
    ReDefineSelRect(false);
    m_scene.SelFrame.Center0 = pivot;
    for (SceneObj &o : m_scene.SceneObjs)
        if (o.Selected && !o.Deleted) {
            o.SelDX0 = int(std::lround(pivot.h - o.X));
            o.SelDY0 = int(std::lround(pivot.v - o.Z));
        }
    m_surface->redrawSelection();
    m_rotLast = a;
    host().setStatusName(QStringLiteral("вращение ") + QString::number(normalise360(a - m_rotStart)) +
                         QStringLiteral("°"));
}

void Interaction::rotateMouseUp()
{
    if (m_rotateDrag && m_rotLast != m_rotStart) Rotate(0, false, true);
    m_rotateDrag = false;
    host().refreshStatus();
}

void Interaction::pan(float dx, float dy)
{
    m_view.setOrigin(m_view.OriginX() + dx, m_view.OriginY() + dy);
}

// ---- mouse

void Interaction::mouseDown(int button, const QPointF &px, int modifiers)
{
    if (!m_surface->isMain()) return;
    syncModifiers(modifiers);
    const float mmPerPx = m_view.ViewScale() > 0 ? 1.0f / m_view.ViewScale() : 1.0f;
    m_walls.setMmPerPixel(mmPerPx);
    m_podium.setMmPerPixel(mmPerPx);
    m_anchorPx = m_currentPx = px;
    m_moved = false;
    m_buttonDown = true;
    m_swallowUp = false;
    const QPointF mm = toMm(px);
    const bool left = button == Qt::LeftButton;
    const bool plan = dimension() == ViewPlan;

    switch (m_tools.Tool) {
    case ToolWalls:
        if (!plan || !left) break;
        if (!m_walls.drawing()) {
            m_walls.click(float(mm.x()), float(mm.y()));
        } else if (m_walls.click(float(mm.x()), float(mm.y()))) {
            endWallDrawing();
            break;
        } else {
            redrawViews(false);
        }
        setOverlay({OverlayKind::WallSegment,
                    QPointF(m_walls.anchorX(), m_walls.anchorZ()),
                    QPointF(m_walls.anchorX(), m_walls.anchorZ()),
                    {},
                    false});
        break;
    case ToolPodium:
        if (!plan) break;
        if (left) {
            m_podium.click(float(mm.x()), float(mm.y()));
            podiumOverlay(mm);
        } else if (m_podium.drawing()) {
            closePodium(px);
        }
        m_swallowUp = true;
        break;
    case ToolItem:
        if (plan)
            host().itemMouseDown(button, SnapToStep(m_scene, float(mm.x())),
                                 SnapToStep(m_scene, float(mm.y())));
        break;
    case ToolPart:
        if (left) {
            const QPointF s(SnapToStep(m_scene, float(mm.x())), SnapToStep(m_scene, float(mm.y())));
            if (!m_partFirst) {
                m_partFirst = true;
                m_partA = s;
                m_partAnchorPx = px;
                setOverlay({OverlayKind::PartRect, s, s, {}, false});
            } else {
                finishPart(s);
            }
        } else {
            m_partFirst = false;
            clearOverlay();
            switchToMove();
            m_swallowUp = true;
        }
        break;
    case ToolMove:
        clearOverlay();
        m_tools.AxisLock = AxisNone;
        if (!host().insertingObject() && !host().objectFollowsMouse()) SelectObjects(mm);
        break;
    case ToolRotate:
        if (left) {
            rotateMouseDown(mm);
        } else {
            switchToMove();
            m_swallowUp = true;
        }
        break;
    case ToolSelect:
        SelectObjects(mm);
        break;
    case ToolPan:
        m_surface->setCursorShape(Qt::ClosedHandCursor);
        break;
    default:
        break;
    }
}

void Interaction::mouseMove(int buttons, const QPointF &px, int modifiers)
{
    if (!m_surface->isMain()) return;
    syncModifiers(modifiers);
    const QPointF last = m_currentPx;
    m_currentPx = px;
    const QPointF mm = toMm(px);
    const bool left = (buttons & Qt::LeftButton) != 0;

    switch (m_tools.Tool) {
    case ToolWalls:
        if (m_walls.drawing()) {
            float x, z;
            m_walls.track(float(mm.x()), float(mm.y()), x, z);
            setOverlay({OverlayKind::WallSegment,
                        QPointF(m_walls.anchorX(), m_walls.anchorZ()),
                        QPointF(x, z),
                        {},
                        false});
            m_surface->showTip(m_walls.tip(float(mm.x()), float(mm.y())));
        }
        break;
    case ToolPodium:
        if (m_podium.drawing()) podiumOverlay(mm);
        break;
    case ToolItem:
        host().itemMouseMove(float(mm.x()), float(mm.y()));
        break;
    case ToolPart:
        if (m_partFirst) {
            const QPointF s(SnapToStep(m_scene, float(mm.x())), SnapToStep(m_scene, float(mm.y())));
            setOverlay({OverlayKind::PartRect, m_partA, s, {}, false});
            host().setStatusSize(QString::number(std::fabs(s.x() - m_partA.x()), 'f', 1) +
                                 QStringLiteral(" x ") +
                                 QString::number(std::fabs(s.y() - m_partA.y()), 'f', 1));
        }
        break;
    case ToolMove:
        if (left || (buttons == 0 && host().objectFollowsMouse())) {
            if (SelCount(m_scene) == 0) {
                if (left) setOverlay({OverlayKind::RubberBand, toMm(m_anchorPx), mm, {}, false});
            } else {
                clearOverlay();
                // A Ctrl-click cycles stacked objects: the hand's tremble must not move them.
                const QPointF d = px - m_anchorPx;
                if (!(m_tools.CtrlDown && !m_moved && std::max(std::fabs(d.x()), std::fabs(d.y())) < 3))
                    MoveSelectedObjects(mm);
            }
        }
        break;
    case ToolRotate:
        if (left) rotateMouseMove(mm);
        break;
    case ToolPan:
        if (left) {
            pan(float(px.x() - last.x()), float(px.y() - last.y()));
            m_surface->redrawView();
        }
        break;
    default:
        break;
    }
}

bool Interaction::mouseUp(int button, const QPointF &px, int modifiers)
{
    if (!m_surface->isMain()) return false;
    syncModifiers(modifiers);
    m_buttonDown = false;
    const QPointF mm = toMm(px);
    const bool left = button == Qt::LeftButton;
    bool menu = button == Qt::RightButton;

    switch (m_tools.Tool) {
    case ToolWalls:
        if (!left && m_walls.drawing()) endWallDrawing(true);
        menu = false;
        break;
    case ToolPodium:
        menu = false;
        break;
    case ToolItem: {
        const QPointF a = toMm(m_anchorPx);
        const float len = float(std::hypot(mm.x() - a.x(), mm.y() - a.y()));
        if (host().itemMouseUp(button, float(mm.x()), float(mm.y()), len)) menu = false;
        break;
    }
    case ToolPart:
        if (left && m_partFirst && std::fabs(px.x() - m_partAnchorPx.x()) > 5 &&
            std::fabs(px.y() - m_partAnchorPx.y()) > 5)
            finishPart(QPointF(SnapToStep(m_scene, float(mm.x())), SnapToStep(m_scene, float(mm.y()))));
        menu = false;
        break;
    case ToolMove: {
        if (host().objectFollowsMouse()) host().stopFollowing();
        if (m_moved) {
            redrawViews(true);
            host().update3D();
        } else if (m_overlay.kind == OverlayKind::RubberBand) {
            if (m_escape)
                clearOverlay();
            else
                evaluateRubberBand();
            menu = false;
        }
        if (host().insertingObject()) {
            if (left)
                host().insertNext();
            else
                host().endInsertion();
            menu = false;
        }
        break;
    }
    case ToolRotate:
        if (left) rotateMouseUp();
        menu = false;
        break;
    case ToolPan:
        if (left) {
            m_surface->setCursorShape(Qt::OpenHandCursor);
        } else {
            switchToMove();
            menu = false;
        }
        break;
    default:
        break;
    }
    m_moved = false;
    if (m_swallowUp) menu = false;
    m_swallowUp = false;
    return menu;
}

void Interaction::evaluateRubberBand()
{
    const QRectF band = QRectF(m_overlay.a, m_overlay.b).normalized();
    clearOverlay();
    if (!ApplyRectSelection(m_tools, m_scene, dimension(), band)) return;
    if (!movingLegs(m_tools)) PropagateSelection(m_scene);
    if (m_scene.CtrMode()) builders().reselectHandles(m_scene);
    ReDefineSelRect(true);
    redrawViews(false);
}

void Interaction::endWallDrawing(bool byRightClick)
{
    if (byRightClick) m_walls.finish();
    clearOverlay();
    m_surface->showTip(QString());
    switchToMove();
    redrawViews(false);
    host().update3D();
}

void Interaction::podiumOverlay(const QPointF &mm)
{
    Overlay o{OverlayKind::PodiumSegment, {}, {}, {}, false};
    if (!m_podium.drawing()) return;
    const int p = m_podium.current();
    if (p >= 0)
        for (int k = 0; k < m_scene.Podiums[size_t(p)].cornerCount(); ++k)
            o.podium << QPointF(m_scene.Podiums[size_t(p)].X[size_t(k)],
                                m_scene.Podiums[size_t(p)].Z[size_t(k)]);
    o.a = QPointF(m_podium.anchorX(), m_podium.anchorZ());
    float x, z;
    m_podium.track(float(mm.x()), float(mm.y()), x, z);
    o.b = QPointF(x, z);
    setOverlay(o);
}

void Interaction::closePodium(const QPointF &px)
{
    Overlay o = m_overlay;
    o.closed = true;
    const int p = m_podium.close();
    setOverlay(o);
    if (p >= 0) {
        host().askPodiumHeight(m_scene, m_tools, p, m_surface->toGlobal(px));
    } else {
        switchToMove();
    }
    clearOverlay();
    redrawViews(false);
    host().update3D();
}

void Interaction::finishPart(const QPointF &second)
{
    m_partFirst = false;
    clearOverlay();
    const QRectF r = QRectF(m_partA, second).normalized();
    const int kind = m_tools.ToolKind;
    switchToMove();
    host().makePart(r, dimension(), kind, 0xFEFEFE);
}

void Interaction::redrawViews(bool onlySelected)
{
    // Without a design window the view keeps itself up to date.
    if (host().redrawViews(onlySelected)) return;
    if (onlySelected)
        m_surface->redrawSelection();
    else
        m_surface->redrawView();
}

void Interaction::switchToMove()
{
    if (m_tools.Tool != ToolMove) ToDoIt(ToolMove);
    host().setMoveTool();
}

// ---- keys

bool Interaction::keyDown(int key, int modifiers)
{
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0 || m_tools.CtrlDown;
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    const float step = 100 * m_view.ViewScale();
    bool panned = false;
    switch (key) {
    case Qt::Key_Control:
        m_tools.CtrlDown = true;
        return true;
    case Qt::Key_Alt:
        m_tools.AltDown = true;
        return true;
    case Qt::Key_Shift:
        m_tools.ShiftDown = true;
        return true;
    case Qt::Key_Escape:
        if (m_tools.Tool == ToolPodium && m_podium.drawing()) closePodium(QPointF(0, 0));
        // As a right-button release at (0, 0), without the context menu; a rubber band is dropped.
        m_escape = true;
        mouseUp(Qt::RightButton, m_view.toPixel(0, 0), -1);
        m_escape = false;
        return true;
    case Qt::Key_Left:
        pan(step, 0), panned = true;
        break;
    case Qt::Key_Right:
        pan(-step, 0), panned = true;
        break;
    case Qt::Key_Up:
        pan(0, step), panned = true;
        break;
    case Qt::Key_Down:
        pan(0, -step), panned = true;
        break;
    case Qt::Key_Delete:
        DeleteSelection();
        return true;
    case Qt::Key_A:
        if (!ctrl) return false;
        SelectAllRecords(m_scene);
        ReDefineSelRect(true);
        redrawViews(false);
        return true;
    case Qt::Key_Insert:
        host().openCatalogue();
        return true;
    case Qt::Key_N:
        if (!ctrl) return false;
        host().openCatalogue();
        return true;
    case Qt::Key_S:
        if (!ctrl) return false;
        host().storeScene();
        return true;
    case Qt::Key_Asterisk:
        if (!keypad) return false;
        m_surface->optFit();
        panned = true;
        break;
    case Qt::Key_Plus:
        if (!keypad) return false;
        m_surface->zoom(30);
        return true;
    case Qt::Key_Minus:
        if (!keypad) return false;
        m_surface->zoom(-30);
        return true;
    case Qt::Key_F4:
        if (m_tools.AltDown || (modifiers & Qt::AltModifier)) return false;
        host().openProperties();
        return true;
    default:
        return false;
    }
    if (panned) {
        if (m_tools.Tool != ToolMove) switchToMove();
        m_surface->redrawView();
    }
    return true;
}

void Interaction::keyUp(int key, int modifiers)
{
    switch (key) {
    case Qt::Key_Control:
        m_tools.CtrlDown = false;
        m_tools.AxisLock = AxisNone;
        break;
    case Qt::Key_Alt:
        m_tools.AltDown = false;
        break;
    default:
        if (!(modifiers & Qt::ShiftModifier)) m_tools.ShiftDown = false;
        break;
    }
}

void Interaction::focusIn()
{
    m_tools.CtrlDown = false;
    m_tools.AltDown = false;
}

} // namespace scene
