#pragma once
// The tools of the 2D views, one object per tool code (ToolState::Tool). Interaction keeps what the
// tools share (the view transform, the surface, the overlay, the modifier keys, the selection
// operations) and hands each mouse and key event to the tool in use. A tool sees the point in the
// view's millimetres and, where a distance on the screen matters, in pixels.

#include "interaction.h"
#include "sceneobj.h"

#include <QPointF>
#include <array>
#include <utility>
#include <vector>

namespace scene
{

// One mouse event as a tool sees it.
struct ToolEvent {
    int button = 0;        // press and release: the button; move: the buttons held (Qt values)
    QPointF mm;            // the point in the view's mm
    QPointF px;            // the same point in pixels of the picture
    QPointF lastPx;        // move: the point of the previous event, pixels
    bool byEscape = false; // release: made by Esc, not by the mouse
    bool left() const;     // the left button is the one pressed or released, or held in a move
};

class Tool
{
public:
    explicit Tool(Interaction &ia) : m_ia(ia) {}
    virtual ~Tool() = default;
    Tool(const Tool &) = delete;
    Tool &operator=(const Tool &) = delete;

    // The ToolState::Tool value this tool serves.
    virtual int code() const = 0;
    virtual void mouseDown(const ToolEvent &e) { (void)e; }
    virtual void mouseMove(const ToolEvent &e) { (void)e; }
    // True when the context menu should open; without a tool, a right-button release opens it.
    virtual bool mouseUp(const ToolEvent &e) { return e.button == Qt::RightButton; }
    // Called before the view's own key handling.
    virtual void keyDown(int key, int modifiers) { (void)key, (void)modifiers; }
    // Another tool is chosen.
    virtual void release() {}
    // The cursor over the view while the tool is chosen.
    virtual Qt::CursorShape cursor() const { return Qt::ArrowCursor; }
    // Choosing the tool clears the selection.
    virtual bool deselectsOnChoice() const { return false; }

protected:
    // What the tools share, kept by the interaction.
    Interaction &ia() const { return m_ia; }
    InteractionHost &host() const;
    Scene &scene() const;
    ToolState &tools() const;
    ViewSurface &surface() const;
    int dimension() const;
    QPointF toMm(const QPointF &px) const;
    QPointF anchorPx() const; // where the button went down, pixels
    bool moved() const;
    void setMoved(bool moved);
    bool selecting() const; // a point selection is being computed
    void swallowRelease();  // the press was used: its release opens no menu
    const Interaction::Overlay &overlay() const;
    void setOverlay(const Interaction::Overlay &o);
    void clearOverlay();
    void pan(float dx, float dy);
    void redrawViews(bool onlySelected);
    void switchToMove();

private:
    Interaction &m_ia;
};

// Tool 20: selects at the press, a rubber band on empty ground, drags the selection with grid snapping, the
// reaction to walls, podium and mounting heights and the Ctrl axis lock. With the legs kind filter the drag
// slides the leg under it instead.
class MoveTool : public Tool
{
public:
    using Tool::Tool;
    int code() const override { return ToolMove; }
    void mouseDown(const ToolEvent &e) override;
    void mouseMove(const ToolEvent &e) override;
    bool mouseUp(const ToolEvent &e) override;
    // Interaction::MoveSelectedObjects
    bool moveSelection(const QPointF &mm, bool notShow);

private:
    bool wallReactionActive() const;
    // Wall reaction of one record at its new position; true when the selection was turned instead.
    bool reactToWalls(const SceneObj &o, int &x, int &z);
    void evaluateRubberBand();

    bool m_moving = false; // a move is in progress
};

// Tool 23: point selection only.
class SelectTool : public Tool
{
public:
    using Tool::Tool;
    int code() const override { return ToolSelect; }
    void mouseDown(const ToolEvent &e) override;
};

// Tool 21: a left drag turns the selection about the plan centre, in 15-degree steps when discrete.
class RotateTool : public Tool
{
public:
    using Tool::Tool;
    int code() const override { return ToolRotate; }
    void mouseDown(const ToolEvent &e) override;
    void mouseMove(const ToolEvent &e) override;
    bool mouseUp(const ToolEvent &e) override;

private:
    bool m_drag = false; // a drag is running
    int m_start = 0, m_last = 0;
    QPointF m_downMm;
    std::vector<std::pair<int, std::array<Pt2f, 4>>> m_outlines; // plan outlines at mouse-down
};

// Tool 1: walls, point by point in the plan; a right click or closing the room ends.
class WallTool : public Tool
{
public:
    explicit WallTool(Interaction &ia, Scene &scene) : Tool(ia), m_walls(scene) {}
    int code() const override { return ToolWalls; }
    void mouseDown(const ToolEvent &e) override;
    void mouseMove(const ToolEvent &e) override;
    bool mouseUp(const ToolEvent &e) override;
    WallDrawer &drawer() { return m_walls; }

private:
    void endDrawing(bool byRightClick);
    WallDrawer m_walls;
};

// Tool 2: a podium polygon in the plan; a right click or Esc closes it and asks its height.
class PodiumTool : public Tool
{
public:
    explicit PodiumTool(Interaction &ia, Scene &scene) : Tool(ia), m_podium(scene) {}
    int code() const override { return ToolPodium; }
    void mouseDown(const ToolEvent &e) override;
    void mouseMove(const ToolEvent &e) override;
    bool mouseUp(const ToolEvent &e) override;
    void keyDown(int key, int modifiers) override;
    PodiumDrawer &drawer() { return m_podium; }

private:
    void track(const QPointF &mm);
    void close(const QPointF &px);
    PodiumDrawer m_podium;
};

// Tool 5: a constructor part from a rectangle given by two clicks or a drag, snapped to the step.
class PartTool : public Tool
{
public:
    using Tool::Tool;
    int code() const override { return ToolPart; }
    void mouseDown(const ToolEvent &e) override;
    void mouseMove(const ToolEvent &e) override;
    bool mouseUp(const ToolEvent &e) override;
    bool deselectsOnChoice() const override { return true; }

private:
    void finish(const QPointF &second);
    bool m_first = false; // the first corner is given
    QPointF m_a;          // its point, mm
    QPointF m_anchorPx;
};

// Tool 3: countertops and long-length items drawn in the plan. The drawing itself lives above the
// scene (InteractionHost::itemMouseDown/Move/Up); this tool snaps the press to the step and gives
// the release its drag length.
class ItemTool : public Tool
{
public:
    using Tool::Tool;
    int code() const override { return ToolItem; }
    void mouseDown(const ToolEvent &e) override;
    void mouseMove(const ToolEvent &e) override;
    bool mouseUp(const ToolEvent &e) override;
    void release() override;
    bool deselectsOnChoice() const override { return true; }

private:
    // The pending item the host draws, as the overlay of the plan.
    void showPending();
};

// Tool 37: the hand moves the picture.
class PanTool : public Tool
{
public:
    using Tool::Tool;
    int code() const override { return ToolPan; }
    void mouseDown(const ToolEvent &e) override;
    void mouseMove(const ToolEvent &e) override;
    bool mouseUp(const ToolEvent &e) override;
    Qt::CursorShape cursor() const override { return Qt::OpenHandCursor; }
};

} // namespace scene
