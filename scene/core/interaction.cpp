/*
 * Routes mouse and key events of one 2D view to the tool matching ToolState::Tool, converting
 * pixels to view millimetres through the ViewTransform. It also runs the selection operations
 * (point selection, selection frame, moving, turning, deleting) on the Scene and reports results
 * through the InteractionHost and the ViewSurface. One press through its release is wrapped in a
 * single history step; ToolState's Ctrl, Shift and Alt flags are kept in step with each event's
 * modifiers. Tools reach back into the private members as friends.
 */
#include "interaction.h"

#include "builders.h"
#include "codes.h"
#include "designhistory.h"
#include "interactionhost.h"
#include "objsketch.h"
#include "scene.h"
#include "selection.h"
#include "tools.h"
#include "turn.h"
#include "utilities.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace scene
{

namespace
{

// Used when the constructor receives no surface, so every m_surface call can go ahead without a
// null check.
ViewSurface g_nullSurface;

// Even-odd test: podiums may be drawn concave.
bool insidePodium(const Podium &p, double x, double z)
{
    const int n = p.cornerCount();
    if (n < 3) return false;
    bool in = false;
    // Counts edge crossings of a ray towards +x; the condition before && guarantees zi != zj, so
    // the division cannot be by zero. Example: square (0,0)-(10,10), point (5,5): only the x=10
    // edge lies to its right, one toggle, inside.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = p.X[size_t(i)], zi = p.Z[size_t(i)], xj = p.X[size_t(j)], zj = p.Z[size_t(j)];
        if ((zi > z) != (zj > z) && x < (xj - xi) * (z - zi) / (zj - zi) + xi) in = !in;
    }
    return in;
}

} // namespace

int DragAngle(const QPointF &c, const QPointF &down, const QPointF &cur, bool discrete)
{
    const double a0 = qRadiansToDegrees(std::atan2(down.y() - c.y(), down.x() - c.x()));
    const double a1 = qRadiansToDegrees(std::atan2(cur.y() - c.y(), cur.x() - c.x()));
    // fmod keeps the sign of a0 - a1; adding 360 brings the difference into 0..360 before it is
    // negated.
    double a = std::fmod(a0 - a1, 360.0);
    if (a < 0) a += 360;
    int r = -int(std::lround(a));
    // Rounds to the nearest 15 degrees: a raw 37 gives r = -37, -37/15 = -2.47, lround gives -2,
    // so -30.
    if (discrete) r = int(std::lround(r / 15.0)) * 15;
    return r;
}

float PodiumHeightAt(Scene &scene, float x, float z, const QPointF *corners, int n)
{
    float best = 0;
    bool found = false;
    for (const Podium &p : scene.Podiums)
        if (insidePodium(p, x, z)) {
            // Takes the first height as is rather than comparing with the initial 0, so a podium
            // below zero is still chosen.
            best = found ? std::max(best, p.Height) : p.Height;
            found = true;
        }
    if (found) return best;
    // The corners are tried only when the point itself is on no podium; with the default null
    // corners and n = 0 this loop does nothing.
    for (const Podium &p : scene.Podiums)
        for (int k = 0; k < n; ++k)
            if (insidePodium(p, corners[k].x(), corners[k].y())) {
                best = found ? std::max(best, p.Height) : p.Height;
                found = true;
            }
    return found ? best : 0;
}

Interaction::Interaction(Scene &scene, ToolState &tools, ViewTransform &view, ViewSurface *surface)
    : m_scene(scene), m_tools(tools), m_host(&defaultInteractionHost()), m_view(view),
      m_surface(surface ? surface : &g_nullSurface)
{
    auto walls = std::make_unique<WallTool>(*this, scene);
    auto podium = std::make_unique<PodiumTool>(*this, scene);
    auto move = std::make_unique<MoveTool>(*this);
    // Raw pointers are taken before the unique_ptrs move into the set; moving a unique_ptr does
    // not move the tool, so they stay valid for the Interaction's life.
    m_wallTool = walls.get();
    m_podiumTool = podium.get();
    m_moveTool = move.get();
    m_toolSet.push_back(std::move(walls));
    m_toolSet.push_back(std::move(podium));
    m_toolSet.push_back(std::make_unique<ItemTool>(*this));
    m_toolSet.push_back(std::make_unique<PartTool>(*this));
    m_toolSet.push_back(std::move(move));
    m_toolSet.push_back(std::make_unique<RotateTool>(*this));
    m_toolSet.push_back(std::make_unique<SelectTool>(*this));
    m_toolSet.push_back(std::make_unique<PanTool>(*this));
}

Interaction::~Interaction() = default;

void Interaction::setHost(InteractionHost *host)
{
    // Null restores the default host, so host() never dereferences null.
    m_host = host ? host : &defaultInteractionHost();
}

Tool *Interaction::toolFor(int code) const
{
    // The first tool in the set with a matching code wins; callers must handle the nullptr.
    for (const auto &t : m_toolSet)
        if (t->code() == code) return t.get();
    return nullptr;
}

bool Interaction::drawing() const
{
    return m_wallTool->drawer().drawing() || m_podiumTool->drawer().drawing();
}

WallDrawer &Interaction::wallDrawer()
{
    return m_wallTool->drawer();
}

PodiumDrawer &Interaction::podiumDrawer()
{
    return m_podiumTool->drawer();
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
    // Skips the surface notification when nothing is shown, avoiding a needless repaint.
    if (m_overlay.kind == OverlayKind::None) return;
    m_overlay = Overlay{};
    m_surface->overlayChanged();
}

void Interaction::syncModifiers(int modifiers)
{
    // A negative value means the call carries no modifier state; keyDown's Escape passes -1 so its
    // synthetic release leaves the flags alone.
    if (modifiers < 0) return;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    // Releasing Ctrl ends any axis lock, as keyUp does for the Ctrl key itself.
    if (m_tools.CtrlDown && !ctrl) m_tools.AxisLock = AxisNone;
    m_tools.CtrlDown = ctrl;
    m_tools.ShiftDown = (modifiers & Qt::ShiftModifier) != 0;
    m_tools.AltDown = (modifiers & Qt::AltModifier) != 0;
}

// ---- operations

void Interaction::ToDoIt(int what)
{
    // The old tool is released only when the code actually changes; choosing the same tool again
    // keeps its state.
    if (what != m_tools.Tool)
        if (Tool *old = toolFor(m_tools.Tool)) old->release();
    m_tools.Tool = what;
    Tool *t = toolFor(what);
    m_surface->setCursorShape(t ? t->cursor() : Qt::ArrowCursor);
    if (t && t->deselectsOnChoice()) DeselectAll();
}

bool Interaction::SelectObjects(const QPointF &mm)
{
    // m_selecting is raised only around the hit test and selection update below.
    if (m_scene.SceneCount() == 0) return false;
    m_selecting = true;
    const std::vector<int> hits = HitsAt(m_tools, m_scene, dimension(), mm);
    const bool changed = ApplyPointSelection(m_scene, hits, m_tools.CtrlDown, m_tools.ShiftDown);
    if (changed) {
        // After a change: CtrMode reselects handles through the builders, normal work propagates
        // the selection, and while legs are moved only the last hit stays selected.
        if (m_scene.CtrMode()) {
            BuildersOf(m_scene).reselectHandles(m_scene);
        } else if (!m_tools.movingLegs()) {
            PropagateSelection(m_scene);
        } else if (!hits.empty()) {
            ClearSelection(m_scene);
            m_scene.SceneObjs[size_t(hits.back())].Selected = true;
        }
        redrawViews(false);
    }
    // Recomputed even when nothing changed, so the following drag starts from the pressed point.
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
        models = models && o.Source == SourceCatalogue;
        modelsOrX = modelsOrX && (o.Source == SourceCatalogue || o.Source == SourceXModel);
    }
    // The first state is true only when every selected live, non-part record comes from the
    // catalogue, the second when each is from the catalogue or an X model; both are false with
    // nothing selected.
    host().setSelStates(any && models, any && modelsOrX);
}

void Interaction::SetMousePtSelRect(const QPointF &mm)
{
    // Example: mouse (1200, 500), snap corner (1000, 400) give GrabOffset (200, 100); moving then
    // keeps the corner that far from the mouse.
    m_scene.GrabOffset =
        Pt2f{float(mm.x()) - m_scene.SelFrame.SnapCorner.h, float(mm.y()) - m_scene.SelFrame.SnapCorner.v};
}

void Interaction::SetMousePtSelRectToCentre()
{
    m_scene.GrabOffset = m_scene.SelFrame.SnapOffset;
}

bool Interaction::MoveSelectedObjects(const QPointF &mm, bool notShow)
{
    return m_moveTool->moveSelection(mm, notShow);
}

void Interaction::Rotate(int degrees, bool preRotate, bool fixRotating, bool notRefresh, bool forceRecalc)
{
    // Guards against re-entry while a rotation's refresh calls back into Rotate.
    if (m_rotating) return;
    m_rotating = true;
    // Turns go about the centre of the plan frame, whichever view asks for them.
    const bool plan = dimension() == ViewPlan;
    if (!plan) RedefinePlanSelFrame(m_scene);
    const bool interior = !m_scene.CtrMode() && !m_scene.XMode();
    const RotateResult r = RotateSelection(m_scene, degrees, preRotate, fixRotating, interior);
    // Rebuilds the frame for this view after the plan-frame computation, when no refresh below
    // will do it.
    if (!plan && (notRefresh || r.turned == 0)) ReDefineSelRect(false);
    if (fixRotating) {
        if (forceRecalc) {
            for (int i = 0; i < m_scene.SceneCount(); ++i) {
                const SceneObj &o = m_scene.SceneObjs[size_t(i)];
                // With forceRecalc every selected live record gets its sketches recomputed (parts
                // only when in a group); otherwise only those RotateSelection reports.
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
        if (interior && fixRotating && !app::LoadingScene()) {
            // Chooses the side most turned objects face; a tie gives the left view. Skipped while
            // a scene is loading.
            m_scene.SideView = r.facingRight > r.facingLeft ? ViewRight : ViewLeft;
            host().setSideView(m_scene.SideView);
        }
        if (!notRefresh) {
            if (m_scene.CtrMode()) host().refreshSizeLabel();
            ReDefineSelRect(false);
            // A pre-rotation redraws only the selection; a real turn redraws all views and the 3D
            // picture.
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
    // Any answer but the first button cancels, leaving the scene untouched.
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

void Interaction::pan(float dx, float dy)
{
    m_view.setOrigin(m_view.OriginX() + dx, m_view.OriginY() + dy);
}

// ---- mouse, handed to the tool in use

void Interaction::mouseDown(int button, const QPointF &px, int modifiers)
{
    if (!m_surface->isMain()) return;
    syncModifiers(modifiers);
    // ViewScale is pixels per mm; e.g. 0.25 gives 4 mm per pixel. A non-positive scale falls back
    // to 1.
    const float mmPerPx = m_view.ViewScale() > 0 ? 1.0f / m_view.ViewScale() : 1.0f;
    m_wallTool->drawer().setMmPerPixel(mmPerPx);
    m_podiumTool->drawer().setMmPerPixel(mmPerPx);
    m_anchorPx = m_currentPx = px;
    m_moved = false;
    m_swallowUp = false;
    // Whatever a press, the moves and the release change (one drag, one wall, one turn) is one step.
    if (DesignHistory *h = host().history(); h && !m_mouseStep) {
        h->begin();
        m_mouseStep = true;
    }
    if (Tool *t = toolFor(m_tools.Tool)) t->mouseDown({button, toMm(px), px, px, false});
}

void Interaction::mouseMove(int buttons, const QPointF &px, int modifiers)
{
    if (!m_surface->isMain()) return;
    syncModifiers(modifiers);
    const QPointF last = m_currentPx;
    m_currentPx = px;
    // The previous pixel goes with the event, so a tool can work with the movement since the last
    // call.
    if (Tool *t = toolFor(m_tools.Tool)) t->mouseMove({buttons, toMm(px), px, last, false});
}

bool Interaction::mouseUp(int button, const QPointF &px, int modifiers)
{
    if (!m_surface->isMain()) return false;
    syncModifiers(modifiers);
    // Without a tool a right release opens the menu; with one, the tool's answer decides.
    bool menu = button == Qt::RightButton;
    if (Tool *t = toolFor(m_tools.Tool)) menu = t->mouseUp({button, toMm(px), px, m_currentPx, m_escape});
    m_moved = false;
    // A set m_swallowUp overrides the tool and suppresses the menu.
    if (m_swallowUp) menu = false;
    m_swallowUp = false;
    if (m_mouseStep) {
        m_mouseStep = false;
        if (DesignHistory *h = host().history()) h->end();
    }
    return menu;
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
    // Whatever this key changes is recorded as one history step that lasts for this call.
    HistoryStep change(host().history(), QString());
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0 || m_tools.CtrlDown;
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    // The pixel length of 100 mm at the current scale, so the arrow keys pan by the same distance
    // at any zoom.
    const float step = 100 * m_view.ViewScale();
    bool panned = false;
    // The tool sees every key first, including those handled below.
    if (Tool *t = toolFor(m_tools.Tool)) t->keyDown(key, modifiers);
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
        // The podium tool has closed its polygon. As a right-button release at (0, 0), without the context
        // menu; a rubber band is dropped.
        m_escape = true;
        // Ends the tool's action as a right release at the view origin; m_escape reaches the tool
        // through the event, and the returned menu flag is dropped.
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
        // Plus, minus and asterisk act only from the keypad; the main-keyboard keys are left to
        // the window.
        if (!keypad) return false;
        m_surface->optFit();
        // A fit counts as panning, so the move tool is chosen afterwards.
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
        // Alt+F4 is left unhandled and passes to the window.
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
        // Shift's flag is cleared on another key's release unless the event still reports Shift
        // held.
        if (!(modifiers & Qt::ShiftModifier)) m_tools.ShiftDown = false;
        break;
    }
}

void Interaction::focusIn()
{
    // Ctrl and Alt may have been released while another window had focus, so they are cleared;
    // Shift is left as it is.
    m_tools.CtrlDown = false;
    m_tools.AltDown = false;
}

} // namespace scene
