#pragma once
// A colour of the 3D layer (components 0..1) and the one conversion from the Windows RGB longs
// that the scene records carry.

#include "sceneobj.h"

namespace scene
{

// Colour of a mesh face, a light or the background; components 0..1 (lights may exceed 1).
struct Color3d {
    float r = 0, g = 0, b = 0, a = 1;

    // The only place where a record colour becomes a 3D colour: red in the low byte, each component
    // divided by 256 (so 0xFF gives 255/256, as the meshes have always been coloured). A negative
    // colour stands for glass: a translucent blue.
    static Color3d fromRgbLong(RgbLong color);
    static Color3d white() { return {1, 1, 1, 1}; }

    bool operator==(const Color3d &o) const = default;
};

} // namespace scene
