#include "roommesh.h"

#include "scene.h"

#include <algorithm>
#include <cmath>

namespace scene
{

namespace
{

// Adds a polygon so that it faces towards `outward` (3D axes), whatever order the corners came in.
void addFacing(Mesh3d &mesh, std::vector<QVector3D> v, const QVector3D &outward, const Color3d &color)
{
    if (QVector3D::dotProduct(Mesh3d::polygonNormal(v), outward) < 0) std::reverse(v.begin(), v.end());
    mesh.addFace(std::move(v), color);
}

} // namespace

void RoomMesh::addWall(Mesh3d &mesh, float stX, float enX, float stZ, float enZ, float bottom, float top,
                       RgbLong color)
{
    const float dx = enX - stX, dz = enZ - stZ;
    if (std::abs(dx) < 1e-3f && std::abs(dz) < 1e-3f) return;
    // In the plan (Z down on the screen) the right-hand side of (dx, dz) is (-dz, dx).
    const QVector3D outward = Mesh3d::fromScene(-dz, 0, dx);
    std::vector<QVector3D> v{Mesh3d::fromScene(stX, -bottom, stZ), Mesh3d::fromScene(enX, -bottom, enZ),
                             Mesh3d::fromScene(enX, -top, enZ), Mesh3d::fromScene(stX, -top, stZ)};
    addFacing(mesh, std::move(v), outward, Color3d::fromRgbLong(color));
}

void RoomMesh::addFloorAndCeiling(Mesh3d &mesh, const std::vector<QPointF> &outline, float height,
                                  RgbLong floorColor)
{
    if (outline.size() < 3) return;
    auto at = [&](float y) {
        std::vector<QVector3D> v;
        v.reserve(outline.size());
        for (const QPointF &p : outline)
            v.push_back(Mesh3d::fromScene(float(p.x()), -y, float(p.y())));
        return v;
    };
    addFacing(mesh, at(0), QVector3D(0, 1, 0), Color3d::fromRgbLong(floorColor));
    addFacing(mesh, at(height), QVector3D(0, -1, 0), Color3d::white());
}

std::vector<QPointF> RoomMesh::floorOutline(const Scene &scene, int wallCount)
{
    const int n = std::min(wallCount, scene.WallCount());
    if (n <= 0) return {};
    // Walls are drawn end to end, and the first room closes itself; walls drawn later (partitions,
    // a second contour) do not bound the floor.
    std::vector<QPointF> outline;
    const Wall &first = scene.Walls[0];
    int x = first.StX, z = first.StZ;
    bool closed = false;
    for (int i = 0; i < n && !closed; ++i) {
        const Wall &w = scene.Walls[size_t(i)];
        if (w.StX != x || w.StZ != z) break;
        if (w.EnX == w.StX && w.EnZ == w.StZ) continue;
        outline.emplace_back(w.StX, w.StZ);
        x = w.EnX, z = w.EnZ;
        closed = x == first.StX && z == first.StZ;
    }
    if (!closed || outline.size() < 3) {
        int minX = 32000, minZ = 32000, maxX = -32000, maxZ = -32000;
        for (int i = 0; i < n; ++i) {
            const Wall &w = scene.Walls[size_t(i)];
            minX = std::min({minX, w.StX, w.EnX});
            maxX = std::max({maxX, w.StX, w.EnX});
            minZ = std::min({minZ, w.StZ, w.EnZ});
            maxZ = std::max({maxZ, w.StZ, w.EnZ});
        }
        if (maxX - minX <= 0 || maxZ - minZ <= 0) return {};
        return {QPointF(minX, minZ), QPointF(maxX, minZ), QPointF(maxX, maxZ), QPointF(minX, maxZ)};
    }
    return outline;
}

void RoomMesh::addPodium(Mesh3d &mesh, const Podium &podium, RgbLong color)
{
    const int n = std::min(int(podium.X.size()), int(podium.Z.size()));
    if (n < 3) return;
    const Color3d c = Color3d::fromRgbLong(color);
    const float h = podium.Height;
    std::vector<QVector3D> top;
    for (int i = 0; i < n; ++i)
        top.push_back(Mesh3d::fromScene(podium.X[size_t(i)], -h, podium.Z[size_t(i)]));
    addFacing(mesh, top, QVector3D(0, 1, 0), c);

    // Orientation of the outline in the plan decides which side of each edge is outside.
    double area2 = 0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        area2 += double(podium.X[size_t(i)]) * podium.Z[size_t(j)] -
                 double(podium.X[size_t(j)]) * podium.Z[size_t(i)];
    }
    const float side = area2 > 0 ? -1.0f : 1.0f; // clockwise on the screen (Z down): outside is on the left
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const float x0 = podium.X[size_t(i)], z0 = podium.Z[size_t(i)];
        const float x1 = podium.X[size_t(j)], z1 = podium.Z[size_t(j)];
        const float dx = x1 - x0, dz = z1 - z0;
        if (std::abs(dx) < 1e-3f && std::abs(dz) < 1e-3f) continue;
        const QVector3D outward = Mesh3d::fromScene(-dz * side, 0, dx * side);
        addFacing(mesh,
                  {Mesh3d::fromScene(x0, 0, z0), Mesh3d::fromScene(x1, 0, z1), Mesh3d::fromScene(x1, -h, z1),
                   Mesh3d::fromScene(x0, -h, z0)},
                  outward, c);
    }
}

Mesh3d RoomMesh::wallsMesh(const Scene &scene)
{
    Mesh3d mesh;
    mesh.setSpecular(false);
    for (const Wall &w : scene.Walls)
        addWall(mesh, float(w.StX), float(w.EnX), float(w.StZ), float(w.EnZ), 0, scene.RoomHeight,
                scene.WallColor);
    return mesh;
}

Mesh3d RoomMesh::floorMesh(const Scene &scene)
{
    Mesh3d mesh;
    mesh.setSpecular(false);
    // The floor lies under the finished room only, not under a contour still being drawn.
    addFloorAndCeiling(mesh, floorOutline(scene, scene.RoomWallCount), scene.RoomHeight, scene.FloorColor);
    return mesh;
}

Mesh3d RoomMesh::podiumsMesh(const Scene &scene)
{
    Mesh3d mesh;
    mesh.setSpecular(false);
    for (const Podium &p : scene.Podiums)
        addPodium(mesh, p, scene.FloorColor);
    return mesh;
}

} // namespace scene
