#pragma once
// The facade and insert materials of each facade of one cabinet in a scene: collected for the
// facade-colours dialog with the drawing of the cabinet's front, and given back to the records.

#include "materials.h"

#include <QLineF>
#include <QPolygonF>

namespace scene
{
class Scene;
}

namespace catalogue
{

struct FrontColorEntry {
    int record = -1;
    MaterialColor front;
    bool hasInsert = false;
    MaterialColor insert;
    QPolygonF corners; // the facade in the picture's pixels
    bool frontChanged = false;
    bool insertChanged = false;
};

struct FrontColorsDrawing {
    std::vector<QLineF> lines; // the cabinet's front sketch in pixels
    std::vector<FrontColorEntry> fronts;
    // The entry whose facade holds the point; -1 when none.
    int frontAt(QPointF point) const;
};

// The facades of the cabinet whose head is nObj, scaled into a picture of the given size.
FrontColorsDrawing CollectFrontColors(const scene::Scene &scene, int nObj, QSize picture);

// Gives every changed facade its new facade or insert material and repaints its mesh by colour
// class (RecolorParts of that record): the facade material repaints the frame, the insert material
// the filling; a glass insert takes the stored glass number without a repaint.
void ApplyFrontColors(scene::Scene &scene, const std::vector<FrontColorEntry> &entries);

} // namespace catalogue
