#pragma once
// Turning records about the vertical axis without a view: the selection frame in the plan and the
// turn of the selected records about its centre, as the loaders need it while building objects.

#include "sceneobj.h"

#include <array>
#include <vector>

namespace scene
{

class Scene;

// Brings a total turn into Quarter (0..4, 4 only for exactly 360) and AngleRest (0..89).
void NormaliseTurn(int totalDegrees, int &quarter, int &angleRest);

// Selects only the given record (and nothing else).
void SelectOnly(Scene &scene, int index);
// Selects the records first..last (inclusive) in addition to the current selection.
void SelectRange(Scene &scene, int first, int last);

// Recomputes the plan selection frame from the selected, non-deleted records and saves each
// record's offset from its centre (SelDX/SelDY and their saved copies).
void RedefinePlanSelFrame(Scene &scene);

// Turns every selected record by the given whole degrees about the saved centre of the selection
// frame: position, mesh, plan sketch, plan outline and footprint. Positive turns go from +X
// towards +Z in the plan. Fixes the turn (AngleTotal) at once, prepares the turned front and side
// sketches (Views 5, 6) of the records turned off the quarters, and tells the scene listeners.
void TurnSelection(Scene &scene, int degrees);

// Whether the record's plan outline is the plan box of its mesh (a head's: of its parts, door
// handles and parts lower than 60 mm left out), as the makers leave it.
bool OutlineFollowsMesh(Scene &scene, int index);
// Sets the plan outline of the record (and the horizontal extents of its side outlines) to the
// plan box of its mesh. A turn keeps such an outline exact this way: boxing the boxed outline at
// every turn would let it grow with each turn and stay grown after a turn back to the quarters.
void FitPlanOutlineToMesh(Scene &scene, int index);

// Sets the plan outline to the box round the given outline turned by `degrees`, and the horizontal
// extents of the side outlines (1, 3, 5 along X; 2, 4, 6 along Z) from it.
void SetTurnedPlanOutline(SceneObj &o, const std::array<Pt2f, 4> &outline, int degrees);

struct RotateResult {
    int turned = 0;                // selected records touched
    int facingLeft = 0;            // catalogue heads at Quarter 1 (counted when fixing in interior design)
    int facingRight = 0;           // ... at Quarter 3
    std::vector<int> needSketches; // fixed records turned off the quarters: their Views(5), (6) are stale
};
// The turn of the selection as a drag does it: the total turn of every selected record is
// normalised (Quarter, AngleRest); with preRotate its geometry and position turn by `degrees` about
// the saved frame centre; with fixRotating the turn is fixed (AngleTotal) and the records whose
// turned sketches must be recomputed are listed.
RotateResult RotateSelection(Scene &scene, int degrees, bool preRotate, bool fixRotating,
                             bool interiorDesign);

} // namespace scene
