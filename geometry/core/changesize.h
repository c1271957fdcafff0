#pragma once
// Resizing a catalogue cabinet (a head with its parts) to another overall width, height or depth.
// The cabinet is not scaled as a whole: boards keep their thickness and are rebuilt or moved,
// fronts that must not stretch keep their width, end walls stay flush with the new outer edges
// and the remaining parts share the change. Handles are put back on their fronts, the head's
// outlines and line drawing are made anew and the scene's listeners learn of every record that
// changed.
//
// A size the cabinet cannot be built at (boards meeting or thicker than the space left, a front
// narrower than its frame, fixed fronts wider than the cabinet) is refused with the reason, and the
// cabinet, the makers' tables and the selection stay exactly as they were. Showing the reason,
// the busy pointer and redrawing are the caller's.

#include <QString>

namespace scene
{
class Scene;
}

namespace geometry
{

struct ResizeResult {
    bool changed = false; // some size was changed
    QString reason;       // why the resize was refused; empty when it was done or nothing was asked
    QString notes;        // what the makers had to say while a resize that was done ran
    bool ok() const { return reason.isEmpty(); }
};

// Gives the cabinet whose head is at index head the requested outer sizes, mm. A size of 100 mm or
// less, or equal to the present one after rounding, is left as it is. A turned cabinet is turned
// back to 0 degrees for the change and to its angle afterwards. The head and its parts are left
// selected; fromOrder (an order being loaded) leaves nothing selected. Either every asked size is
// changed or, when one of them cannot be built, none is.
//
// A new width or depth keeps the cabinet clear of what stands beside it (cabinets at its heights
// and walls): a side that touches a neighbour or a wall stays where it is and the cabinet grows
// away from it; with both sides free it grows about its middle as far as the room beside it
// allows; a cabinet touching on both sides, or without room enough, is refused ("нет места").
// An order being loaded (fromOrder) keeps its stored place: nothing is looked at there.
ResizeResult ChangeSize(scene::Scene &scene, int head, float width, float height, float depth,
                        bool fromOrder = false);

// One size only, the others kept: the same as ChangeSize with the present values of the others.
ResizeResult ChangeWidth(scene::Scene &scene, int head, float newWidth);
ResizeResult ChangeHeight(scene::Scene &scene, int head, float newHeight);
ResizeResult ChangeDepth(scene::Scene &scene, int head, float newDepth);

} // namespace geometry
