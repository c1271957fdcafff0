#pragma once
// What the view interaction asks of its host, the design window's DesignController: status bar
// panels, command states, redraws, the catalogue insertion state, context menu and the makers above
// the scene layer. Every member has a harmless default so that the views work (and tests run)
// without a design window.

#include <QPoint>
#include <QPolygonF>
#include <QRectF>
#include <QString>

namespace scene
{

class Scene;
struct ToolState;
class DesignHistory;

class InteractionHost
{
public:
    virtual ~InteractionHost() = default;

    // The undo steps the views' changes go to; none without a design window.
    virtual DesignHistory *history() const { return nullptr; }

    // ---- status bar: panels "name" and "size"
    virtual void setStatusName(const QString &text) { (void)text; }
    virtual void setStatusSize(const QString &text) { (void)text; }
    // The selection changed: the window rewrites both panels from the selection.
    virtual void refreshStatus() {}
    // Enables the selection-dependent commands ("Замена", "Левый <-> правый", "Другой объект").
    virtual void setSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects)
    {
        (void)constructorObjects, (void)onlyConstructorOrXFilesObjects;
    }

    // ---- redrawing
    // The three 2D views: both passes, or only the selection over the back buffers. Returns true when
    // the window redrew them; otherwise the view that asked redraws itself.
    virtual bool redrawViews(bool onlySelected)
    {
        (void)onlySelected;
        return false;
    }
    virtual void update3D() {}
    virtual void focus3D() {}
    // Shows the side view from the left (2) or the right (4); refits without redraw and redraws it
    // when the direction changed and it is visible.
    virtual void setSideView(int dimension) { (void)dimension; }

    // ---- insertion from the catalogue
    // A catalogue insertion is running (a left click places the object and reopens the tree).
    virtual bool insertingObject() const { return false; }
    // A newly inserted or made object follows the mouse until a click.
    virtual bool objectFollowsMouse() const { return false; }
    virtual void stopFollowing() {}
    // A left click placed the inserted object: the tree opens for the next one.
    virtual void insertNext() {}
    // A right click ends the insertion.
    virtual void endInsertion() {}
    // Insert or Ctrl+N: opens the catalogue tree to insert an object.
    virtual void openCatalogue() {}

    // ---- window commands
    // Switches to the move tool the way the toolbar does (button pressed, menu item checked).
    virtual void setMoveTool() {}
    virtual void contextMenu(const QPoint &globalPos) { (void)globalPos; }
    // Ctrl+S
    virtual void storeScene() {}
    // F4
    virtual void openProperties() {}
    // A podium polygon was closed: the height dialog opens near globalPos and, however it closes,
    // calls PodiumDrawer::EndMakePodium and switches back to the move tool. Without a window the
    // podium gets the dialog's initial 30 cm.
    virtual void askPodiumHeight(Scene &scene, ToolState &tools, int podium, const QPoint &globalPos);

    // ---- makers above the scene layer
    // Constructor mode: the model's size label is refreshed.
    virtual void refreshSizeLabel() {}
    // Tool 3 (countertops and long-length items): the pending drawing is finished, and the mouse
    // events in plan mm. Buttons are Qt::MouseButton values.
    virtual void finishPendingItem() {}
    virtual void itemMouseDown(int button, float x, float z) { (void)button, (void)x, (void)z; }
    virtual void itemMouseMove(float x, float z) { (void)x, (void)z; }
    // Returns true when the release was consumed (no context menu).
    virtual bool itemMouseUp(int button, float x, float z, float dragLength)
    {
        (void)button, (void)x, (void)z, (void)dragLength;
        return false;
    }
    // Tool 3: the pending item as the plan draws it over itself (closed polygon, plan mm); empty
    // when nothing is pending.
    virtual QPolygonF pendingItemOutline() const { return {}; }
    // Tool 5: the second corner was given; rect in the view's mm (h, v), sorted.
    virtual void makePart(const QRectF &rectMm, int dimension, int kind, int color)
    {
        (void)rectMm, (void)dimension, (void)kind, (void)color;
    }
    // Moving legs (kind filter 51): the leg under the drag is slid to the point (view mm).
    virtual void slideLeg(int dimension, float h, float v) { (void)dimension, (void)h, (void)v; }
};

// The host of views without a window: every callback does nothing.
InteractionHost &defaultInteractionHost();

} // namespace scene
