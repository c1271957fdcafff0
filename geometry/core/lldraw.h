#pragma once
// LlDrawing: the chain drawing of long-length items in the plan (tool 3). A first click sets the
// start of the chain, snapped to the objects the item runs along; the pending segment follows the
// mouse with its turn kept to the allowed classes and its length in the status bar; every further
// left click makes one piece (snapped again, joined to the previous one); finishing completes the
// chain: holders and joints of a railing, legs of a base, the cut lengths of the group, a front
// corner's lengthening, the end plugs. It also slides the legs of a base along it (the move tool's
// legs filter). The makers and the parameter set are those of its LongLengthMaker; points are plan
// mm (X, Z).

#include "itemdrawing.h"
#include "llsnap.h"
#include "longlength.h"

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <array>
#include <functional>

namespace scene
{
class Scene;
}

namespace geometry
{

// The pending segment as the mouse shapes it (the preview of a segment).
struct LlPendingSegment {
    double length = 0;                   // mm, at least MinSegLen after the first segment
    QPointF end;                         // its end point (before the start offset)
    double direction = 0;                // c: the end lies at anchor + length * (sin c, cos c)
    double cornerClass = 0;              // class of the turn against the last segment (0 for the first)
    std::array<double, 2> startOffset{}; // shift at an outer corner
    QPolygonF outline;                   // the rectangle the plan draws, closed, start offset applied
};

// The vertex angle of the pending segment: the direction from the mouse point back to the anchor,
// degrees (-180..180).
double VertexAngle(const QPointF &anchor, const QPointF &mouse);

// The status bar text for a pending length in mm: "Длина " + cm with one decimal + " см".
QString PendingLengthText(double lengthMm);

class LlDrawing : public scene::ItemDrawing
{
public:
    explicit LlDrawing(scene::Scene &scene);

    scene::Scene &scene() const { return m_scene; }
    LongLengthMaker &maker() { return m_maker; }
    const LongLengthMaker &maker() const { return m_maker; }

    // ---- ItemDrawing
    bool choose(int objectNr, int type) override;
    bool pending() const override { return m_pending; }
    bool mouseDown(int button, double x, double z) override;
    void mouseMove(double x, double z) override { PreviewLlSegment(x, z); }
    bool finish(bool force) override;
    QPolygonF pendingOutline() const override;
    QString statusText() const override { return m_status; }
    bool slideCompanion(double x, double z) override { return SlideCompanion(x, z); }

    // ---- the steps of the tool
    // The first click at a point already on the grid: the chain's start, snapped by type.
    void FirstClick(double x, double z);
    // The pending segment for the mouse at (x, z).
    void PreviewLlSegment(double x, double z);
    // The pending segment as a function of the drawing state alone (for the preview and tests).
    LlPendingSegment pendingFor(const QPointF &anchor, const QPointF &mouse) const;
    // A left click while a segment is pending: the segment becomes a piece. True when the chain
    // was closed (and finished) by it.
    bool NextClick();
    // Where a left click now would end the pending segment: its end snapped as a next click snaps
    // it; nothing is made. closes: such a click would close a base chain.
    QPointF SnapPendingEnd(bool *closes = nullptr);
    // Completes the chain; nothing when no segment is pending. True when pieces were made.
    bool FinishLlDrawing(bool force);
    // The selected leg slides to the plan point along its base; true when it moved.
    bool SlideCompanion(double x, double z);

    QPointF anchor() const { return m_anchor; }
    QPointF pendingPoint() const { return m_segment.end; }
    const LlPendingSegment &pendingSegment() const { return m_segment; }
    // Pieces made in the current chain.
    int piecesMade() const { return m_pieces; }

    // The corner processing of a countertop (kind, size in cm) for the corner snap; unset, every
    // countertop corner counts as square.
    std::function<bool(const scene::Scene &, int record, int k, int &kind, double &size)> worktopCorner;

private:
    CornerSnapContext snapContext() const;
    void takeSnapContext(const CornerSnapContext &ctx, bool snapped);
    // Snaps P of a next click by type; closes: the base chain returns onto its first end leg.
    void snapNext(QPointF &p, const QPointF &a, bool &closes);
    // Reports a maker's failure (an exception) and says whether the step went through.
    template <class F> bool guarded(const QString &where, F &&step);

    scene::Scene &m_scene;
    LongLengthMaker m_maker;
    bool m_pending = false;
    QPointF m_anchor;
    QPointF m_chainStart; // the first point of the chain
    QPointF m_mouse;
    LlPendingSegment m_segment;
    QString m_status;
    int m_pieces = 0;
};

} // namespace geometry
