/*
 * Builds the room held in the scene: the centred rectangular room, walls and podiums drawn click
 * by click in scene millimetres, the walls' bounding box, and the shift that puts the box's
 * minimum corner on whole metres. Both drawing tools pass the pointer through trackPoint, which
 * snaps it to the grid, onto the first point and onto 5-degree directions. A click then stores the
 * result as a wall end or a podium corner. Walls from RoomWallCount on form the contour being
 * drawn until finish raises RoomWallCount over them. Each change ends in NotifyRoomChanged or
 * NotifyRoomMoved, through which windows redraw.
 */
#include "room.h"

#include <QtMath>
#include <cmath>

namespace scene
{

namespace
{
// The first point of the contour being drawn (walls from RoomWallCount on).
bool contourStart(Scene &scene, float &x, float &z)
{
    // With no walls past the finished ones, no contour is under way, so x and z are left
    // untouched.
    if (scene.WallCount() <= scene.RoomWallCount) return false;
    x = float(scene.Walls[size_t(scene.RoomWallCount)].StX);
    z = float(scene.Walls[size_t(scene.RoomWallCount)].StZ);
    return true;
}

// Snapping shared by walls and podiums: to the grid, onto the first point, onto 5-degree turns.
void trackPoint(Scene &scene, float x, float z, float ax, float az, bool haveFirst, float fx, float fz,
                float mmPerPixel, float &outX, float &outZ)
{
    // The grid comes first, then the first point. When both coordinates lie within five pixels of
    // the first point, that point itself is returned and the angle step is skipped.
    x = SnapToStep(scene, x);
    z = SnapToStep(scene, z);
    if (haveFirst) {
        const float tol = 5 * mmPerPixel;
        const bool snapX = std::fabs(x - fx) <= tol;
        const bool snapZ = std::fabs(z - fz) <= tol;
        if (snapX) x = fx;
        if (snapZ) z = fz;
        if (snapX && snapZ) {
            outX = x;
            outZ = z;
            return;
        }
    }
    const float dx = x - ax, dz = z - az;
    const float tiny = 0.1f * mmPerPixel;
    // Segments within a tenth of a pixel of an axis are kept as they are. Others turn to the
    // nearest 5 degrees while keeping dx: anchor (0,0) and point (1000,90) give 5.14 degrees,
    // which rounds to 5 with tan 0.0875, so z becomes 87.5.
    if (std::fabs(dx) >= tiny && std::fabs(dz) >= tiny) {
        const double a = qDegreesToRadians(std::round(qRadiansToDegrees(std::atan(double(dz) / dx)) / 5) * 5);
        const double t = std::tan(a);
        // Directions that round to 90 degrees have a huge tangent, so they keep the grid-snapped
        // point.
        if (std::fabs(t) < 30) {
            z = float(az + dx * t);
            if (t != 0) x = float(ax + (z - az) / t);
        }
    }
    outX = x;
    outZ = z;
}
} // namespace

// A zero height field takes previousHeight, which is then checked like a typed value, so a
// previous 6000 still becomes 2500.
RoomSizes ValidRoomSizes(int lengthMm, int widthMm, float heightMm, float previousHeight)
{
    RoomSizes s;
    s.length = lengthMm < 1000 || lengthMm > 15000 ? 4000 : lengthMm;
    s.width = widthMm < 1000 || widthMm > 15000 ? 3000 : widthMm;
    float h = heightMm == 0 ? previousHeight : heightMm;
    s.height = h < 1000 || h > 5000 ? 2500 : h;
    return s;
}

float SnapToStep(Scene &scene, float mm)
{
    // Without Snap2Grid, values still round to whole mm. With step 20, 1234 becomes round(61.7) *
    // 20 = 1240.
    const float step = scene.Snap2Grid && scene.GridStep > 0 ? scene.GridStep : 1.0f;
    return float(std::round(mm / step) * step);
}

void MakeRectRoom(Scene &scene, int length, int width)
{
    scene.RoomWallCount = 0;
    // Half sizes are rounded to grid steps even without Snap2Grid. Length 3010 with step 20 gives
    // 75.25, rounded to 75 steps, so x0 = -1500 and the far wall lands at 1510; FinishRoom then
    // shifts it onto whole metres.
    const float step = scene.GridStep > 0 ? scene.GridStep : 1.0f;
    const int x0 = -int(std::lround(std::nearbyint(length / 2.0 / step) * step));
    const int z0 = -int(std::lround(std::nearbyint(width / 2.0 / step) * step));
    scene.Walls.clear();
    scene.Walls.push_back({x0, z0, x0 + length, z0});
    scene.Walls.push_back({x0 + length, z0, x0 + length, z0 + width});
    scene.Walls.push_back({x0 + length, z0 + width, x0, z0 + width});
    scene.Walls.push_back({x0, z0 + width, x0, z0});
    // The four walls are the finished room before it is finished, so that the floor and ceiling
    // built on the room's change cover them.
    scene.RoomWallCount = scene.WallCount();
    FinishRoom(scene, true);
}

void ComputeRoomBox(Scene &scene)
{
    if (scene.Walls.empty()) {
        scene.RoomMinX = scene.RoomMinZ = scene.RoomMaxX = scene.RoomMaxZ = 0;
        return;
    }
    int minX = 32000, minZ = 32000, maxX = -32000, maxZ = -32000;
    for (const Wall &w : scene.Walls) {
        minX = std::min({minX, w.StX, w.EnX});
        maxX = std::max({maxX, w.StX, w.EnX});
        minZ = std::min({minZ, w.StZ, w.EnZ});
        maxZ = std::max({maxZ, w.StZ, w.EnZ});
    }
    scene.RoomMinX = minX;
    scene.RoomMinZ = minZ;
    scene.RoomMaxX = maxX;
    scene.RoomMaxZ = maxZ;
}

bool HaveRoom(Scene &scene)
{
    return scene.WallCount() > 0;
}

void FinishRoom(Scene &scene, bool noRefresh)
{
    (void)noRefresh; // windows follow roomChanged(); redrawing is their business
    // With no walls, NormaliseRoom returns at once and the ComputeRoomBox after it zeroes the box;
    // roomChanged goes out either way.
    NormaliseRoom(scene);
    ComputeRoomBox(scene);
    scene.NotifyRoomChanged();
}

void NormaliseRoom(Scene &scene)
{
    if (scene.Walls.empty()) return;
    ComputeRoomBox(scene);
    // dx and dz lie in -999..0. RoomMinX -1500 gives floor(-1.5) * 1000 = -2000, so dx = -500;
    // RoomMinX 1234 gives dx = -234.
    const int dx = int(std::floor(scene.RoomMinX / 1000.0) * 1000) - scene.RoomMinX;
    const int dz = int(std::floor(scene.RoomMinZ / 1000.0) * 1000) - scene.RoomMinZ;
    if (dx == 0 && dz == 0) return;
    // Deleted records shift too, but only live ones are announced.
    for (int i = 0; i < scene.SceneCount(); ++i) {
        SceneObj &o = scene.SceneObjs[size_t(i)];
        o.X += dx;
        o.Z += dz;
        if (!o.Deleted) scene.NotifyMoved(i);
    }
    for (Wall &w : scene.Walls) {
        w.StX += dx;
        w.EnX += dx;
        w.StZ += dz;
        w.EnZ += dz;
    }
    for (Podium &p : scene.Podiums) {
        for (float &x : p.X)
            x += float(dx);
        for (float &z : p.Z)
            z += float(dz);
    }
    scene.RoomMinX += dx;
    scene.RoomMaxX += dx;
    scene.RoomMinZ += dz;
    scene.RoomMaxZ += dz;
    scene.NotifyRoomMoved(dx, dz);
    scene.NotifyRoomChanged();
}

void DeleteWalls(Scene &scene)
{
    scene.Walls.clear();
    scene.RoomWallCount = 0;
    scene.RoomMinX = scene.RoomMinZ = scene.RoomMaxX = scene.RoomMaxZ = 0;
    scene.NotifyRoomChanged();
}

void DeletePodiums(Scene &scene)
{
    scene.Podiums.clear();
    scene.NotifyRoomChanged();
}

bool SetRoomColors(Scene &scene, RgbLong wall, RgbLong floor)
{
    if (wall == scene.WallColor && floor == scene.FloorColor) return false;
    scene.WallColor = wall;
    scene.FloorColor = floor;
    scene.OrderChanged = true;
    scene.NotifyRoomChanged();
    return true;
}

// ---- walls

void WallDrawer::track(float x, float z, float &outX, float &outZ) const
{
    float fx = 0, fz = 0;
    const bool haveFirst = contourStart(m_scene, fx, fz);
    trackPoint(m_scene, x, z, m_ax, m_az, haveFirst, fx, fz, m_mmPerPixel, outX, outZ);
}

QString WallDrawer::tip(float x, float z) const
{
    float px, pz;
    track(x, z, px, pz);
    const double len = std::hypot(px - m_ax, pz - m_az);
    QString text = QString::number(qRound64(len / 10)) + QStringLiteral(" см");
    if (m_scene.WallCount() > m_scene.RoomWallCount) {
        const Wall &prev = m_scene.Walls.back();
        // The angle is taken at the anchor, from the previous wall's start round to the pointer,
        // and folded into 0..359. With previous wall (0,0)->(1000,0) and pointer (1000,1000), it
        // is 180 - 90 = 90; carrying straight on gives 180.
        const double back = std::atan2(double(prev.StZ) - m_az, double(prev.StX) - m_ax);
        const double fwd = std::atan2(double(pz) - m_az, double(px) - m_ax);
        double a = qRadiansToDegrees(back - fwd);
        a = std::fmod(a + 720.0, 360.0);
        text += QStringLiteral(", ") + QString::number(qRound64(a) % 360) + QStringLiteral(" °");
    }
    return text;
}

bool WallDrawer::click(float x, float z)
{
    float px, pz;
    // The first click only sets the anchor. It counts every existing wall as finished, so the new
    // contour starts at the next wall, and notes whether the scene had no walls, the only case in
    // which finish closes the contour itself.
    if (!m_drawing) {
        px = SnapToStep(m_scene, x);
        pz = SnapToStep(m_scene, z);
        m_firstRoom = m_scene.RoomWallCount == 0 && m_scene.WallCount() == 0;
        m_scene.RoomWallCount = m_scene.WallCount();
        m_ax = px;
        m_az = pz;
        m_drawing = true;
        return false;
    }
    track(x, z, px, pz);
    if (std::fabs(px - m_ax) < m_mmPerPixel && std::fabs(pz - m_az) < m_mmPerPixel) return false;
    // Both ends are rounded the same way, so each wall starts exactly where the previous one
    // ended.
    m_scene.Walls.push_back(
        {int(std::lround(m_ax)), int(std::lround(m_az)), int(std::lround(px)), int(std::lround(pz))});
    m_scene.NotifyRoomChanged();
    float fx, fz;
    contourStart(m_scene, fx, fz);
    if (int(std::lround(px)) == int(std::lround(fx)) && int(std::lround(pz)) == int(std::lround(fz))) {
        finish();
        return true;
    }
    m_ax = px;
    m_az = pz;
    return false;
}

void WallDrawer::finish()
{
    if (!m_drawing) return;
    m_drawing = false;
    if (m_scene.WallCount() > m_scene.RoomWallCount) {
        const Wall first = m_scene.Walls[size_t(m_scene.RoomWallCount)];
        const Wall last = m_scene.Walls.back();
        const bool closed = last.EnX == first.StX && last.EnZ == first.StZ;
        // Only the first room closes itself; later walls stay as drawn.
        if (!closed && m_firstRoom) m_scene.Walls.push_back({last.EnX, last.EnZ, first.StX, first.StZ});
        m_scene.RoomWallCount = m_scene.WallCount();
        // NormaliseRoom runs for every contour; after FinishRoom it finds nothing left to move.
        if (m_firstRoom) FinishRoom(m_scene, true);
        NormaliseRoom(m_scene);
    }
    m_scene.RoomWallCount = m_scene.WallCount();
    m_scene.NotifyRoomChanged();
}

// ---- podiums

void PodiumDrawer::track(float x, float z, float &outX, float &outZ) const
{
    const bool haveFirst = m_podium >= 0 && m_scene.Podiums[size_t(m_podium)].cornerCount() > 0;
    const float fx = haveFirst ? m_scene.Podiums[size_t(m_podium)].X[0] : 0;
    const float fz = haveFirst ? m_scene.Podiums[size_t(m_podium)].Z[0] : 0;
    trackPoint(m_scene, x, z, m_ax, m_az, haveFirst, fx, fz, m_mmPerPixel, outX, outZ);
}

void PodiumDrawer::click(float x, float z)
{
    // The podium is created only with its first edge, so a lone click leaves nothing behind.
    if (!m_drawing) {
        m_ax = SnapToStep(m_scene, x);
        m_az = SnapToStep(m_scene, z);
        m_podium = -1;
        m_drawing = true;
        return;
    }
    float px, pz;
    track(x, z, px, pz);
    if (std::fabs(px - m_ax) < m_mmPerPixel && std::fabs(pz - m_az) < m_mmPerPixel) return;
    if (m_podium < 0) {
        m_scene.Podiums.emplace_back();
        m_podium = m_scene.PodiumCount() - 1;
        m_scene.Podiums.back().X.push_back(m_ax);
        m_scene.Podiums.back().Z.push_back(m_az);
    }
    m_scene.Podiums[size_t(m_podium)].X.push_back(px);
    m_scene.Podiums[size_t(m_podium)].Z.push_back(pz);
    m_ax = px;
    m_az = pz;
}

int PodiumDrawer::close()
{
    m_drawing = false;
    const int p = m_podium;
    m_podium = -1;
    return p;
}

bool PodiumDrawer::EndMakePodium(Scene &scene, int podium, int sliderCm)
{
    if (podium < 0 || podium >= scene.PodiumCount()) return false;
    Podium &p = scene.Podiums[size_t(podium)];
    // The slider is in cm and at least 5: 3 gives 50 mm, 20 gives 200 mm.
    p.Height = float(10 * std::max(sliderCm, 5));
    if (p.cornerCount() < 3) {
        scene.Podiums.erase(scene.Podiums.begin() + podium);
        scene.NotifyRoomChanged();
        return false;
    }
    scene.OrderChanged = true;
    scene.NotifyRoomChanged();
    return true;
}

} // namespace scene
