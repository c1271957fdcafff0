#include "objsketch.h"

#include "scene.h"

#include <algorithm>

namespace scene
{

namespace
{

// Which sides a pass computes.
struct SideSet {
    bool side[5] = {true, true, true, true, true};
};

// Runs the views in the order front, left, back, right (each 90 degrees on about the vertical),
// then the plan (turned back to the front without sorting, then 90 degrees about x). The renderer
// must show the object's front when called; it shows it again afterwards.
std::array<std::vector<LineSeg>, 5> runSides(LineRenderer &r, const SideSet &want)
{
    std::array<std::vector<LineSeg>, 5> out;
    const int size = LineRenderer::sketchSurfaceSize(r.largestExtent());
    if (r.faceCount() == 0) return out;
    // The faces are sorted only for the sides drawn.
    if (want.side[SideFront]) {
        r.sortFaces();
        out[SideFront] = r.visibleSegments(size, size, true);
    }
    r.rotateVertical(90, want.side[SideLeft]);
    if (want.side[SideLeft]) out[SideLeft] = r.visibleSegments(size, size, true);
    if (want.side[SideBack] || want.side[SideRight]) {
        r.rotateVertical(90, want.side[SideBack]);
        if (want.side[SideBack]) out[SideBack] = r.visibleSegments(size, size, true);
        r.rotateVertical(90, want.side[SideRight]);
        if (want.side[SideRight]) out[SideRight] = r.visibleSegments(size, size, true);
        r.rotateVertical(90, false);
    } else {
        r.rotateVertical(-90, false);
    }
    if (want.side[SidePlan]) {
        r.rotateX(90);
        // Lines drawn on faces (a handle's outline on its front) stay out of the plan.
        out[SidePlan] = r.visibleSegments(size, size, false);
        r.rotateX(-90, false);
    }
    return out;
}

void storeInView(ObjView &view, const std::vector<LineSeg> &segs)
{
    view.clearLines();
    view.StX.reserve(segs.size());
    view.StY.reserve(segs.size());
    view.EnX.reserve(segs.size());
    view.EnY.reserve(segs.size());
    for (const LineSeg &g : segs)
        view.addLine(float(g.x1), float(-g.y1), float(g.x2), float(-g.y2));
}

// Collects the record and takes its turn back out, so that it shows its own front.
void collectOwnOrientation(Scene &scene, LineRenderer &r, int index, bool withHandles = true)
{
    r.collectRecord(scene, index, withHandles);
    const int turnDeg = scene.SceneObjs[size_t(index)].turnDegrees();
    if (turnDeg % 360 != 0) r.rotateVertical(turnDeg, false);
}

bool validRecord(Scene &scene, int index)
{
    return index >= 0 && index < scene.SceneCount() && !scene.SceneObjs[size_t(index)].Deleted;
}

// Mounted this high, a cabinet hangs over the base cabinets (it is dimensioned in the upper row too).
constexpr float WallMounted = 1000;

// A wall cabinet's handles stand out in front of it at the bottom of its doors: seen from above they
// would be drawn inside the base cabinets under it, so its plan leaves them out.
std::vector<LineSeg> planWithoutHandles(Scene &scene, int index)
{
    LineRenderer r;
    collectOwnOrientation(scene, r, index, false);
    SideSet only;
    for (bool &s : only.side)
        s = false;
    only.side[SidePlan] = true;
    return runSides(r, only)[SidePlan];
}

} // namespace

std::array<std::vector<LineSeg>, 5> ComputeSketches(Scene &scene, LineRenderer &renderer, int index)
{
    if (!validRecord(scene, index)) {
        renderer.clear();
        return {};
    }
    collectOwnOrientation(scene, renderer, index);
    if (scene.SceneObjs[size_t(index)].PlaceHeight < WallMounted) return runSides(renderer, SideSet{});
    SideSet sides;
    sides.side[SidePlan] = false;
    auto out = runSides(renderer, sides);
    out[SidePlan] = planWithoutHandles(scene, index);
    return out;
}

void CalcObj2Mem(Scene &scene, int index, bool allSides, bool noTop, bool noFrontBack)
{
    if (!validRecord(scene, index)) return;
    LineRenderer r;
    SceneObj &obj = scene.SceneObjs[size_t(index)];
    if (allSides) {
        collectOwnOrientation(scene, r, index);
        SideSet want;
        const bool planApart = !noTop && obj.PlaceHeight >= WallMounted;
        want.side[SidePlan] = !noTop && !planApart;
        want.side[SideFront] = want.side[SideBack] = !noFrontBack;
        auto segs = runSides(r, want);
        if (planApart) {
            segs[SidePlan] = planWithoutHandles(scene, index);
            want.side[SidePlan] = true;
        }
        for (int side = 0; side < 5; ++side)
            if (want.side[side]) storeInView(obj.Views[size_t(side)], segs[size_t(side)]);
    } else {
        r.collectRecord(scene, index);
        const int size = LineRenderer::sketchSurfaceSize(r.largestExtent());
        std::vector<LineSeg> front, left;
        if (r.faceCount() > 0) {
            r.sortFaces();
            front = r.visibleSegments(size, size, true);
            r.rotateVertical(90);
            left = r.visibleSegments(size, size, true);
        }
        storeInView(obj.Views[SideTurnedFront], front);
        storeInView(obj.Views[SideTurnedSide], left);
    }
}

void CalcObj2MemResized(Scene &scene, int index, int axis, double change)
{
    if (!validRecord(scene, index)) return;
    if (axis < 0 || axis > 2) {
        CalcObj2Mem(scene, index, true);
        return;
    }
    LineRenderer r;
    collectOwnOrientation(scene, r, index);
    SceneObj &obj = scene.SceneObjs[size_t(index)];
    double extent[3] = {r.maxX() - r.minX(), r.maxY() - r.minY(), r.maxZ() - r.minZ()};
    const double now = r.largestExtent();
    extent[axis] -= change;
    const double before = std::max({extent[0], extent[1], extent[2]});
    SideSet want;
    if (r.faceCount() > 0 &&
        LineRenderer::sketchSurfaceSize(before) == LineRenderer::sketchSurfaceSize(now)) {
        if (axis == 0) want.side[SideLeft] = want.side[SideRight] = false;
        if (axis == 2) want.side[SideFront] = want.side[SideBack] = false;
    }
    const bool planApart = want.side[SidePlan] && obj.PlaceHeight >= WallMounted;
    if (planApart) want.side[SidePlan] = false;
    auto segs = runSides(r, want);
    if (planApart) {
        segs[SidePlan] = planWithoutHandles(scene, index);
        want.side[SidePlan] = true;
    }
    for (int side = 0; side < 5; ++side)
        if (want.side[side]) storeInView(obj.Views[size_t(side)], segs[size_t(side)]);
}

QImage PreviewFromFront(LineRenderer &renderer, int size)
{
    renderer.rotateVertical(10, false);
    renderer.rotateX(10);
    return renderer.previewPicture(size);
}

} // namespace scene
