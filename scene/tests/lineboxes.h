#pragma once
// Box-shaped boards and cabinets for the line renderer's tests and benchmarks: six faces with
// outward normals, corners counter-clockwise seen from outside (in scene axes the algebraic normal
// (V1 - V0) x (V2 - V0) points outwards).

#include "scene.h"
#include "sceneobj.h"

#include <cmath>
#include <vector>

namespace linetest
{

using scene::ObjFace;
using scene::Vec3f;

inline ObjFace quad(Vec3f a, Vec3f b, Vec3f c, Vec3f d)
{
    ObjFace f;
    f.V = {a, b, c, d};
    f.W = {0, 0, 0, 0};
    return f;
}

// The six faces of the box [x0,x1] x [y0,y1] x [z0,z1] (Y pointing down, larger Z at the front).
inline std::vector<ObjFace> boxFaces(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return {
        quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}), // front
        quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}), // back
        quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}), // right
        quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}), // left
        quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}), // bottom
        quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}), // top
    };
}

// Appends a single box record positioned at its corner of least X, least Z and largest Y (its
// base); sizes w, h, d.
inline int appendBox(scene::Scene &scene, int x, int y, int z, int w, int h, int d, int parent = -1)
{
    const int i = scene.AppendObj();
    scene::SceneObj &o = scene.SceneObjs[size_t(i)];
    o.X = x, o.Y = y, o.Z = z;
    o.Width = w, o.Height = h, o.Depth = d;
    o.Faces = boxFaces(0, float(-h), 0, float(w), 0, float(d));
    o.FaceCount = int(o.Faces.size());
    if (parent >= 0) {
        o.IsPart = true;
        o.Parent = parent;
        o.Kind = scene::KindBody;
    }
    return i;
}

// A base or tall cabinet of boards, about fifteen of them: sides, bottom, two top rails, back
// panel, middle divider, shelves (one per 300 mm of height, at least two), plinth, two doors with
// handles. The head stands at (x, 0, z); the cabinet spans X x..x+w, Y -h..0, Z z..z+d.
inline int appendCabinet(scene::Scene &scene, int x, int z, int w, int h, int d)
{
    const int t = 16, plinth = 100, door = 18, body = d - door - 2;
    const int head = scene.AppendObj();
    {
        scene::SceneObj &o = scene.SceneObjs[size_t(head)];
        o.IsHead = true;
        o.X = x, o.Y = 0, o.Z = z;
        o.Width = w, o.Height = h, o.Depth = d;
        o.ModelName = QStringLiteral("Шкаф");
    }
    appendBox(scene, x, 0, z, t, h, body, head);                                // left side
    appendBox(scene, x + w - t, 0, z, t, h, body, head);                        // right side
    appendBox(scene, x + t, -plinth, z, w - 2 * t, t, body, head);              // bottom
    appendBox(scene, x + t, -(h - t), z + body - 100, w - 2 * t, t, 100, head); // front top rail
    appendBox(scene, x + t, -(h - t), z, w - 2 * t, t, 100, head);              // back top rail
    appendBox(scene, x, -plinth, z - 4, w, h - plinth, 4, head);                // back panel
    appendBox(scene, x + t, 0, z + body - 40, w - 2 * t, plinth, t, head);      // plinth
    appendBox(scene, x + w / 2 - t / 2, -plinth - t, z + 20, t, h - plinth - 2 * t, body - 20,
              head); // divider
    const int shelves = std::max(2, (h - plinth) / 300 - 1);
    for (int s = 1; s <= shelves; ++s) {
        const int sy = plinth + s * (h - plinth) / (shelves + 1);
        appendBox(scene, x + t, -sy, z + 20, w - 2 * t, t, body - 40, head);
    }
    const int dw = w / 2 - 2;
    appendBox(scene, x + 1, -plinth, z + body + 2, dw, h - plinth - 2, door, head);
    appendBox(scene, x + w - 1 - dw, -plinth, z + body + 2, dw, h - plinth - 2, door, head);
    const int hy = plinth + (h - plinth) / 2 + 60;
    appendBox(scene, x + dw - 40, -hy, z + d, 20, 120, 25, head);
    appendBox(scene, x + w - dw + 20, -hy, z + d, 20, 120, 25, head);
    return head;
}

// Turns a record (with its parts) by degrees as a turn of the object does: parts' positions about
// the head's position and their meshes about their own origins, both by -degrees with the
// renderer's rotation; Quarter and AngleRest take the new total.
inline void turnObject(scene::Scene &scene, int head, int degrees)
{
    const scene::SceneObj &h = scene.SceneObjs[size_t(head)];
    const int end = h.IsHead ? scene.PartsEnd(head) : head + 1;
    const double b = degrees * 3.14159265358979323846 / 180.0; // rotation by -degrees
    const double c = std::cos(b), s = std::sin(b);
    const int hx = h.X, hz = h.Z;
    for (int i = head; i < end; ++i) {
        scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        for (ObjFace &f : o.Faces)
            for (Vec3f &v : f.V) {
                const double x = v.x * c - v.z * s, z = v.x * s + v.z * c;
                v.x = float(x), v.z = float(z);
            }
        // positions are whole mm; keep the remainder inside the mesh so that nothing drifts
        const double rx = (o.X - hx) * c - (o.Z - hz) * s, rz = (o.X - hx) * s + (o.Z - hz) * c;
        const int nx = int(std::lround(rx)), nz = int(std::lround(rz));
        for (ObjFace &f : o.Faces)
            for (Vec3f &v : f.V) {
                v.x += float(rx - nx);
                v.z += float(rz - nz);
            }
        o.X = hx + nx;
        o.Z = hz + nz;
        int t = o.turnDegrees() + degrees;
        t -= int(std::floor(t / 360.0)) * 360;
        o.Quarter = t / 90;
        o.AngleRest = t - o.Quarter * 90;
    }
}

} // namespace linetest
