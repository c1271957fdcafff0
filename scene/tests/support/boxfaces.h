#pragma once
// A box of ObjFaces as the makers build them: scene axes (Y down), corner at the record's
// position, extending to +X, up (-Y) and to +Z; clockwise seen from outside (the Newell sum of each face
// points outwards).

#include "scene.h"
#include "sceneobj.h"

#include <vector>

namespace scene::testing
{

inline std::vector<ObjFace> BoxFaces(float w, float h, float d, RgbLong color = -1)
{
    // Corners written with the height upwards (u), then stored with Y = -u.
    auto face = [&](std::initializer_list<Vec3f> up) {
        ObjFace f;
        for (const Vec3f &p : up)
            f.V.push_back({p.x, -p.y, p.z});
        f.Color = color;
        return f;
    };
    return {
        face({{0, 0, d}, {0, h, d}, {w, h, d}, {w, 0, d}}), // front (towards +Z)
        face({{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}}), // back
        face({{w, 0, d}, {w, h, d}, {w, h, 0}, {w, 0, 0}}), // right
        face({{0, 0, 0}, {0, h, 0}, {0, h, d}, {0, 0, d}}), // left
        face({{0, h, d}, {0, h, 0}, {w, h, 0}, {w, h, d}}), // top
        face({{0, 0, 0}, {0, 0, d}, {w, 0, d}, {w, 0, 0}}), // bottom
    };
}

// Appends a box record at (x, y, z) mm and tells the listeners; returns its index.
int AppendBox(Scene &scene, int x, int y, int z, float w, float h, float d, RgbLong color);

} // namespace scene::testing
