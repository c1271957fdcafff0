#pragma once
// A light of the 3D scene: the ambient light, or a spot light carried by a frame that looks at the
// camera target.

#include "color3d.h"

namespace scene
{

class Frame3d;

struct Light3d {
    enum Type { Ambient, Spot };
    Type Kind = Ambient;
    Color3d Color;            // components may exceed 1: such lights saturate what they hit
    Frame3d *Frame = nullptr; // spot lights: position and direction (+Z of the frame)
    float Umbra = 0.4f;       // full angles of the cone of full light and of its fading edge, radians
    float Penumbra = 0.5f;
};

// The shiny material of the furniture meshes.
struct Material3d {
    float Power = 7;
    Color3d Specular{0.7f, 0.7f, 0.7f, 1};
};

} // namespace scene
