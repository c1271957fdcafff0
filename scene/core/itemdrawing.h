#pragma once
// ItemDrawing: the drawing of long-length items with tool 3 of the plan, done by the makers above
// the scene layer. The design controller keeps one per design (the workspace's builders make it)
// and hands it the tool's mouse events in plan millimetres (X, Z); the leg slider of the move tool
// goes to it as well.

#include <QPolygonF>
#include <QString>

namespace scene
{

class ItemDrawing
{
public:
    virtual ~ItemDrawing() = default;

    // A long-length object of the item type was chosen in the catalogue: its parameters are read.
    // False when it cannot be drawn (the reason was shown).
    virtual bool choose(int objectNr, int type) = 0;
    // A segment is pending: the chain was started and is not finished.
    virtual bool pending() const = 0;
    // A press in the plan: the left button starts the chain or makes the pending segment a piece;
    // the others move the start of the pending segment to its end. True when the press finished
    // the chain (a base closed on its first leg).
    virtual bool mouseDown(int button, double x, double z) = 0;
    // The pending segment follows the mouse.
    virtual void mouseMove(double x, double z) = 0;
    // Finishes the chain (force: by the right button) and completes its last piece and its group.
    // True when a chain with pieces was finished.
    virtual bool finish(bool force) = 0;
    // The pending segment as the plan draws it over itself (closed polygon, mm); empty when none.
    virtual QPolygonF pendingOutline() const = 0;
    // The status bar's "name" panel while a segment is pending.
    virtual QString statusText() const = 0;
    // The move tool with the legs filter: the selected leg goes to the plan point along its base.
    // True when it moved.
    virtual bool slideCompanion(double x, double z) = 0;
};

} // namespace scene
