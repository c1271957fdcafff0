#pragma once
// The hidden-line sketches of a record's views (Views 0..6), computed by the line renderer.

#include "linerenderer.h"

#include <QImage>
#include <array>
#include <vector>

namespace scene
{

class Scene;

// Sketch indexes of Views
enum SketchSide {
    SidePlan = 0,
    SideFront = 1,
    SideLeft = 2,
    SideBack = 3,
    SideRight = 4,
    SideTurnedFront = 5,
    SideTurnedSide = 6
};

// Computes the sketches of the record at index (a head together with its parts, or one record)
// into its Views. With allSides: front (1), left (2), back (3), right (4) and plan (0) in the
// object's own orientation (its turn taken back out); noFrontBack leaves out 1 and 3, noTop leaves
// out 0. Without allSides: the front and the left side in the present turn as Views(5) and (6).
// A record turned by t degrees carries its mesh turned by -t with LineRenderer::rotateVertical.
// Deleted records are left alone. Takes a few milliseconds even for tall cabinets, so it shows no
// hourglass of its own.
void CalcObj2Mem(Scene &scene, int index, bool allSides, bool noTop = false, bool noFrontBack = false);

// CalcObj2Mem(allSides) for a record whose size changed along one axis of its own orientation
// only (0 width, 1 height, 2 depth) by change mm, its parts stretched or moved along that axis: the
// sides that look along the axis (left and right for the width, front and back for the depth)
// cannot change and are kept, unless the sketch raster changes its size with the record's largest
// extent, when every side is computed anew. A height change draws every side: parts that follow
// it (shelves) can show in the plan.
void CalcObj2MemResized(Scene &scene, int index, int axis, double change);

// The five sketches of a record in its own orientation, indexed as Views (plan, front, left, back,
// right), y downwards as found. Leaves the renderer holding the record and showing its front.
std::array<std::vector<LineSeg>, 5> ComputeSketches(Scene &scene, LineRenderer &renderer, int index);

// Preview of what the renderer holds, seen 10 degrees round from the front and 10 from above;
// the renderer is expected to show the front (turn 0 about the vertical, none about x).
QImage PreviewFromFront(LineRenderer &renderer, int size);

} // namespace scene
