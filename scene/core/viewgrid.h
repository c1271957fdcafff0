#pragma once
// Grid of the 2D views: a 100 mm step that thins itself (x10, x100) so lines never crowd closer
// than about 5 pixels; every tenth line from the origin is a major one.

#include <vector>

namespace scene
{

struct GridLine {
    float pos = 0; // pixel position along the axis
    bool major = false;
};

// Pixel step of the grid at this scale; 0 when there is no grid (scale 0).
float GridStepPixels(float viewScale);
// Lines along one axis of a picture of `size` pixels, at the origin and at every step from it both ways.
std::vector<GridLine> GridPositions(float origin, float step, int size, bool onlyMajor);

} // namespace scene
