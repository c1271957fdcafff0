#pragma once
// Builds the meshes of the room surfaces: walls, floor with ceiling, podiums (mm, in the 3D axes
// of frames scaled 0.001).

#include "mesh3d.h"
#include "sceneobj.h"

#include <QPointF>
#include <vector>

namespace scene
{

class Scene;

class RoomMesh
{
public:
    // One one-sided vertical rectangle along the plan segment (stX, stZ)->(enX, enZ), visible from
    // the right-hand side of its direction as seen in the plan (a room drawn clockwise is seen from
    // inside). bottom and top are heights above the floor, mm.
    static void addWall(Mesh3d &mesh, float stX, float enX, float stZ, float enZ, float bottom, float top,
                        RgbLong color);
    // The floor (face 0, facing up, in floorColor) and the white ceiling at height (face 1, facing
    // down) over the plan outline (X, Z mm; either way round).
    static void addFloorAndCeiling(Mesh3d &mesh, const std::vector<QPointF> &outline, float height,
                                   RgbLong floorColor);
    // The plan outline the floor covers: the corners of the closed run of walls that starts with
    // the first wall, among the first wallCount walls; where they do not close, the rectangle
    // around them. Empty without walls or without area.
    static std::vector<QPointF> floorOutline(const Scene &scene, int wallCount);
    // The top of a podium and one face per edge down to the floor, all facing outwards.
    // A podium with fewer than three corners adds nothing.
    static void addPodium(Mesh3d &mesh, const Podium &podium, RgbLong color);

    // The whole wall mesh, floor mesh and podium mesh of the current scene globals.
    static Mesh3d wallsMesh(const Scene &scene);
    static Mesh3d floorMesh(const Scene &scene);
    static Mesh3d podiumsMesh(const Scene &scene);
};

} // namespace scene
