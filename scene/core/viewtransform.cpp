/*
 * Implements the view mapping. hOf and vOf pick the scene axes a direction shows, toPixel scales
 * and shifts them, and project rounds the result. Zooming changes scale and origin together about
 * one fixed pixel. optFit and optimalFit set both from an extent, and resizeTo rescales them when
 * the picture changes size.
 */
#include "viewtransform.h"

#include "scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scene
{

// In elevations the sketch index is (dimension − quarter) mod 4, taken in 1..4. E.g. the left view
// (2) with quarter 3 gives −1, which becomes 3, and with quarter 2 gives 0, which becomes 4.
int SketchIndex(int dimension, int quarter, int angleRest)
{
    if (dimension == ViewPlan) return 0;
    if (angleRest != 0) return dimension == ViewFront ? 5 : 6;
    int w = (dimension - quarter) % 4;
    if (w <= 0) w += 4;
    return w;
}

bool FacesView(int dimension, int quarter)
{
    // Any quarter, negative ones included, is first brought into 0..3; e.g. −1 becomes 3.
    const int q = ((quarter % 4) + 4) % 4;
    switch (dimension) {
    case ViewFront:
        return q == 0;
    case ViewLeft:
        return q == 1;
    case ViewRight:
        return q == 3;
    default:
        return true;
    }
}

float ViewTransform::hOf(float x, float z) const
{
    switch (m_dimension) {
    case ViewLeft:
        return z;
    case ViewRight:
        // The right view looks the other way, so its horizontal axis is −z.
        return -z;
    default:
        return x;
    }
}

float ViewTransform::vOf(float y, float z) const
{
    return m_dimension == ViewPlan ? z : y;
}

QPointF ViewTransform::project(float x, float y, float z) const
{
    const QPointF p = toPixel(hOf(x, z), vOf(y, z));
    return {std::round(p.x()), std::round(p.y())};
}

QPointF ViewTransform::projectObj(const SceneObj &o) const
{
    return project(float(o.X), float(o.Y), float(o.Z));
}

bool ViewTransform::zoom(float percent)
{
    return zoomAbout(percent, m_picWidth / 2.0f, m_picHeight / 2.0f);
}

bool ViewTransform::zoomAbout(float percent, float px, float py)
{
    // The limits test the scale before the change, so a single step can still pass a limit.
    if (percent >= 0 && m_viewScale > MaxZoomScale) return false;
    if (percent < 0 && m_viewScale < MinZoomScale) return false;
    // E.g. percent 20 gives f = 1.2 and percent −20 gives 0.8. A percent of −100 or less gives f ≤
    // 0 and is refused.
    const float f = (100 + percent) / 100;
    if (f <= 0) return false;
    m_viewScale *= f;
    // Keeps the scene point under (px, py) in place by scaling its pixel distance from the origin
    // by f.
    m_originX = px - (px - m_originX) * f;
    m_originY = py - (py - m_originY) * f;
    return true;
}

// With walls, the extent is the room's bounds plus margins on the low sides, with 100 mm added
// above the ceiling in elevations. Without walls, it is the outlines of the live records.
void ViewTransform::optFit(const Scene &scene, int w, int h)
{
    float hMin = 0, hMax = 0, vMin = 0, vMax = 0;
    const bool plan = isPlan();
    if (scene.WallCount() > 0) {
        switch (m_dimension) {
        case ViewLeft:
            hMin = scene.RoomMinZ - 50.0f;
            hMax = float(scene.RoomMaxZ);
            break;
        case ViewRight:
            hMin = -scene.RoomMaxZ - 50.0f;
            hMax = float(-scene.RoomMinZ);
            break;
        default:
            hMin = scene.RoomMinX - (plan ? 150.0f : 50.0f);
            hMax = float(scene.RoomMaxX);
        }
        if (plan) {
            vMin = scene.RoomMinZ - 150.0f;
            vMax = float(scene.RoomMaxZ);
        } else {
            vMin = -scene.RoomHeight - 100;
            vMax = 0;
        }
    } else {
        // Extent of the live records' outlines in this view; an empty scene (or one with only deleted
        // records) falls back to the default 4 m square or band.
        const float inf = std::numeric_limits<float>::max();
        hMin = vMin = inf;
        hMax = vMax = -inf;
        for (const SceneObj &o : scene.SceneObjs) {
            // Parts count only in CtrMode.
            if (o.Deleted || (o.IsPart && !scene.CtrMode())) continue;
            const int s = SketchIndex(m_dimension, o.Quarter, o.AngleRest);
            const float oh = hOf(float(o.X), float(o.Z));
            for (const Pt2f &c : o.Views[size_t(s)].Outline) {
                const float ch = oh + c.h;
                // Sketch v points up in elevations, so it is subtracted from Y.
                const float cv = plan ? o.Z + c.v : o.Y - c.v;
                hMin = std::min(hMin, ch);
                hMax = std::max(hMax, ch);
                vMin = std::min(vMin, cv);
                vMax = std::max(vMax, cv);
            }
        }
        // hMin still above hMax means no outline point was seen.
        if (hMin > hMax) {
            hMin = -2000;
            hMax = 2000;
            vMin = plan ? -2000.0f : -3900.0f;
            vMax = plan ? 2000.0f : 100.0f;
        }
    }
    // 500 mm of margin is added to each axis. E.g. a 4000 mm extent across 1424 px gives 1424 /
    // 4500 ≈ 0.316 px/mm.
    const float sh = w / (std::fabs(hMax - hMin) + 500);
    const float sv = h / (std::fabs(vMax - vMin) + 500);
    m_viewScale = std::max(std::min(sh, sv), 0.001f);
    m_originX = w / 2.0f - (hMin + hMax) * m_viewScale / 2;
    m_originY = h / 2.0f - (vMin + vMax) * m_viewScale / 2;
}

void ViewTransform::optimalFit(const Scene &scene, float minX, float maxX, float minY, float maxY, float minZ,
                               float maxZ, int w, int h)
{
    float hMin = 0, hMax = 0, vMin = 0, vMax = 0;
    switch (m_dimension) {
    case ViewFront:
        hMin = minX, hMax = maxX, vMin = minY, vMax = maxY;
        break;
    case ViewLeft:
        hMin = minZ, hMax = maxZ, vMin = minY, vMax = maxY;
        break;
    case ViewRight:
        hMin = -maxZ, hMax = -minZ, vMin = minY, vMax = maxY;
        break;
    default:
        hMin = minX, hMax = maxX, vMin = minZ, vMax = maxZ;
    }
    // A box with no extent in X and Y, or an empty one along either view axis, falls back to a
    // 4000 mm square at 95 % of the picture.
    const bool defaultBox = (maxX == minX && maxY == minY) || hMax <= hMin || vMax <= vMin;
    if (defaultBox) {
        m_viewScale = std::min(0.95f * w / 4000, 0.95f * h / 4000);
        if (scene.CtrMode()) m_viewScale *= 3.5f;
        m_originX = w / 2.0f;
        if (isPlan())
            m_originY = h / 2.0f;
        else
            m_originY = h - (scene.CtrMode() ? 100.0f : 1000.0f) * m_viewScale;
        return;
    }
    const float bw = hMax - hMin, bh = vMax - vMin;
    m_viewScale = std::min(0.95f * w / bw, 0.95f * h / bh);
    // CtrMode multiplies the fitted scale by 3.5.
    if (scene.CtrMode()) m_viewScale *= 3.5f;
    // Centres the box by placing its low corner half the spare room in from the edge.
    m_originX = (w - bw * m_viewScale) / 2 - hMin * m_viewScale;
    m_originY = (h - bh * m_viewScale) / 2 - vMin * m_viewScale;
}

void ViewTransform::resizeTo(int w, int h)
{
    // A zero or negative size is ignored and the old size stays as the base for the next ratio.
    if (w <= 0 || h <= 0) return;
    if (m_picWidth > 0 && m_picHeight > 0) {
        // E.g. going from 800×600 to 1600×900 gives max(1.5, 2) = 2, which doubles scale and
        // origin.
        const float r = std::max(float(h) / m_picHeight, float(w) / m_picWidth);
        m_viewScale *= r;
        m_originX *= r;
        m_originY *= r;
    }
    m_picWidth = w;
    m_picHeight = h;
}

} // namespace scene
