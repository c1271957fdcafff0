#pragma once
// What the scene asks of the makers above it: catalogue objects and models built into a scene,
// articles composed, boards drawn as rectangles, the door handles following their fronts, and the
// slots the worktops, long-length items and .x models will fill. The builders belong to a
// workspace (Workspace::builders()); a scene without one, and the slots not filled yet, build
// nothing and say why.

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <memory>

namespace scene
{

class Scene;
class ItemDrawing;

// Where a catalogue object is placed: its reference point in mm, the mounting height it is given
// and its turn about the vertical in degrees.
struct Placement {
    float x = 0, y = 0, z = 0;
    float placeHeight = 0;
    float angle = 0;
};

// The record built (a head for a catalogue object), or -1 with the reason.
struct BuildResult {
    int index = -1;
    QString reason;      // why nothing was built; messages gathered while building when index >= 0
    bool notice = false; // the reason tells of something not available, not of an error
    bool ok() const { return index >= 0; }
};

// A constructor part drawn as a rectangle in a view: h along the picture, v the height above the
// floor (or Z in the plan), in mm, sorted.
struct PartRect {
    QRectF rectMm;
    int dimension = 0;
    int kind = 0; // 1 body part, 3 back panel (fronts have their own dialog)
    int color = 0;
};

class Builders
{
public:
    virtual ~Builders() = default;

    // The builders that build nothing and say why (a workspace without makers).
    static Builders &none();

    // A catalogue object of model type 1 (a maket) or 2 (an .x model) at the placement.
    virtual BuildResult loadObject(Scene &scene, int objectNr, int modelType, const Placement &at);
    // Constructor mode: the model as free parts of the (emptied) scene; index is the first part.
    virtual BuildResult openModel(Scene &scene, int modelNr);
    // The record's article from its base article, its colours and its height.
    virtual void composeArticle(Scene &scene, int index);
    // Constructor mode: a body part or back panel filling the rectangle.
    virtual BuildResult makeBoard(Scene &scene, const PartRect &part);
    // Constructor mode: every door handle takes the selection state of its front.
    virtual void reselectHandles(Scene &scene);

    // ---- slots of the makers still to come
    virtual BuildResult makeWorktop(Scene &scene, int objectNr, const QPolygonF &outlineMm, float height);
    virtual BuildResult makeLongLengthItem(Scene &scene, int objectNr, const QPointF &fromMm,
                                           const QPointF &toMm, float height);
    // The drawing of long-length items for a design on the scene; none without the makers.
    virtual std::unique_ptr<ItemDrawing> newItemDrawing(Scene &scene);
};

// The builders of the scene's workspace, or the builders that build nothing for a scene without one.
Builders &BuildersOf(const Scene &scene);

// The reason given for a kind of object the program cannot build yet.
QString NotAvailableYet(const QString &what);

} // namespace scene
