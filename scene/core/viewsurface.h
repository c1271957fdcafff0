#pragma once
// What the interaction of one view asks of the picture that shows it: redraws, the overlay (rubber
// band, wall or podium segment), the cursor, the tooltip and screen positions. Defaults do nothing.

#include <QPoint>
#include <QPointF>
#include <QString>

namespace scene
{

class ViewSurface
{
public:
    virtual ~ViewSurface() = default;
    virtual bool isMain() const { return true; }
    // Both passes (background and selection).
    virtual void redrawView() {}
    // Only the selection over the back buffer.
    virtual void redrawSelection() {}
    // The walls and podiums layer changed while drawing them.
    virtual void redrawRoom() { redrawView(); }
    // The overlay (rubber band, drawing segment) changed.
    virtual void overlayChanged() {}
    // Qt::CursorShape values; OpenHand/ClosedHand for panning.
    virtual void setCursorShape(int shape) { (void)shape; }
    virtual void showTip(const QString &text) { (void)text; }
    virtual QPoint toGlobal(const QPointF &pixel) const { return pixel.toPoint(); }
    // The view's size changed scale or origin through a key: fit or zoom and redraw.
    virtual void optFit() {}
    virtual void zoom(float percent) { (void)percent; }
};

} // namespace scene
