#pragma once
// The mouse and keyboard behaviour of one 2D view: the selection operations the design window
// calls (point selection, the selection frame, moving, turning, deleting), the keys, and the tools
// (tools.h), one object per tool code, to which the mouse events go. Works in the view's
// millimetres through its ViewTransform, so tests drive it without a window; the widget converts
// its events and paints the overlay.

#include "interactionhost.h"
#include "room.h"
#include "toolstate.h"
#include "viewsurface.h"
#include "viewtransform.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace scene
{

class Tool;
class MoveTool;
class WallTool;
class PodiumTool;

// Rotation angle of a drag about centre from the mouse-down point to the current point, whole
// degrees in -359..0 (a positive turn carries +X towards +Z); multiples of 15 when discrete.
int DragAngle(const QPointF &centre, const QPointF &down, const QPointF &current, bool discrete);
// Highest podium under the plan point or, failing that, under one of the corners; 0 when none.
float PodiumHeightAt(Scene &scene, float x, float z, const QPointF *corners = nullptr, int n = 0);

class Interaction
{
public:
    enum class OverlayKind { None, RubberBand, WallSegment, PodiumSegment, PartRect, PendingItem };
    // What the picture draws over itself, in the view's mm.
    struct Overlay {
        OverlayKind kind = OverlayKind::None;
        QPointF a, b;     // rubber band / part rectangle corners, or the segment being drawn
        QPolygonF podium; // corners of the podium being drawn, with the closing edge back to [0];
                          // the closed outline of a pending item
        bool closed = false;
    };

    Interaction(Scene &scene, ToolState &tools, ViewTransform &view, ViewSurface *surface = nullptr);
    ~Interaction();
    Interaction(const Interaction &) = delete;
    Interaction &operator=(const Interaction &) = delete;

    Scene &scene() const { return m_scene; }
    // The window side of the views (status bar, redraws, insertion, dialogs); without one the
    // default host, whose callbacks do nothing.
    InteractionHost &host() const { return *m_host; }
    void setHost(InteractionHost *host);
    ToolState &tools() const { return m_tools; }

    int dimension() const { return m_view.Dimension(); }
    const Overlay &overlay() const { return m_overlay; }
    bool drawing() const;
    bool moved() const { return m_moved; }

    // ---- operations called by the design window
    // Sets Tool; finishes a pending item drawing; tools 3 and 5 deselect everything.
    void ToDoIt(int what);
    // Point selection at a point in the view's mm; true when the selection changed.
    bool SelectObjects(const QPointF &mm);
    // Recomputes SelFrame from the selection; with status, the window's panels and commands follow.
    void ReDefineSelRect(bool withShowing);
    // GrabOffset from a point in mm, or (centre variant) the SnapOffset, so that the selection's
    // centre follows the mouse (an inserted object).
    void SetMousePtSelRect(const QPointF &mm);
    void SetMousePtSelRectToCentre();
    // Moves the selection so that its snap corner follows the mouse point (mm); true when moved.
    bool MoveSelectedObjects(const QPointF &mm, bool notShow = false);
    // Turns the selection; see RotateSelection (turn.h) for the record side.
    void Rotate(int degrees, bool preRotate, bool fixRotating, bool notRefresh = false,
                bool forceRecalc = false);
    // Asks "Удаление объектов" and deletes; true when deleted.
    bool DeleteSelection();
    // Clears the selection; unless silent, redraws when anything was selected and clears the size panel.
    void DeselectAll(bool silent = false);

    // ---- events, points in pixels of the picture; buttons and keys as Qt values
    void mouseDown(int button, const QPointF &px, int modifiers = 0);
    void mouseMove(int buttons, const QPointF &px, int modifiers = 0);
    // True when the window's context menu should open at the point.
    bool mouseUp(int button, const QPointF &px, int modifiers = 0);
    // True when the key was handled.
    bool keyDown(int key, int modifiers);
    void keyUp(int key, int modifiers);
    void focusIn();

    WallDrawer &wallDrawer();
    PodiumDrawer &podiumDrawer();

    // The tool serving a ToolState::Tool code, nullptr for a code without one.
    Tool *toolFor(int code) const;

private:
    friend class Tool;

    QPointF toMm(const QPointF &px) const;
    void setOverlay(const Overlay &o);
    void clearOverlay();
    void syncModifiers(int modifiers);
    void pan(float dx, float dy);
    void switchToMove();
    void redrawViews(bool onlySelected);

    Scene &m_scene;
    ToolState &m_tools;
    InteractionHost *m_host;
    ViewTransform &m_view;
    ViewSurface *m_surface;
    Overlay m_overlay;
    std::vector<std::unique_ptr<Tool>> m_toolSet; // one per tool code
    MoveTool *m_moveTool;
    WallTool *m_wallTool;
    PodiumTool *m_podiumTool;

    QPointF m_anchorPx, m_currentPx;
    bool m_moved = false;     // the selection moved since mouse-down
    bool m_selecting = false; // a selection is being computed
    bool m_rotating = false;  // a rotation is in progress
    bool m_escape = false;    // Esc is releasing the tools
    bool m_swallowUp = false; // the tool used the button's press: its release opens no menu
    bool m_mouseStep = false; // an undo step is open from the press to the release
};

} // namespace scene
