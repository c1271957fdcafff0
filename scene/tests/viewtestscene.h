#pragma once
// Small scenes for the view tests: a rectangular room and box-shaped objects with sketches and outlines
// laid out the way the makers leave them (origin at the left back bottom corner).

#include "scene.h"

#include <QString>
#include <algorithm>

namespace viewtest
{

inline void rectRoom(scene::Scene &scene, int minX, int minZ, int maxX, int maxZ, float height = 2500)
{
    using namespace scene;
    scene.Walls = {{minX, minZ, maxX, minZ},
                   {maxX, minZ, maxX, maxZ},
                   {maxX, maxZ, minX, maxZ},
                   {minX, maxZ, minX, minZ}};
    scene.RoomWallCount = 4;
    scene.RoomMinX = minX;
    scene.RoomMinZ = minZ;
    scene.RoomMaxX = maxX;
    scene.RoomMaxZ = maxZ;
    scene.RoomHeight = height;
}

inline void rectSketch(scene::ObjView &v, float h0, float v0, float h1, float v1, bool planLines)
{
    v.Outline = {{{h0, v0}, {h1, v0}, {h1, v1}, {h0, v1}}};
    // Plan sketch lines carry -Z, elevation lines the height (both grow upwards on the drawing).
    const float s = planLines ? -1.0f : 1.0f;
    v.addLine(h0, s * v0, h1, s * v0);
    v.addLine(h1, s * v0, h1, s * v1);
    v.addLine(h1, s * v1, h0, s * v1);
    v.addLine(h0, s * v1, h0, s * v0);
    v.addLine(h0, s * v0, h1, s * v1);
}

// Turns a record's plan sketch and outline by whole quarters (clockwise in the plan) about its origin and
// sets Quarter; the elevation sketches stay in the object's own frame.
inline void turnQuarters(scene::SceneObj &o, int quarter)
{
    o.Quarter = quarter;
    scene::ObjView &v = o.Views[0];
    auto turn = [quarter](float &h, float &z) {
        for (int k = 0; k < quarter; ++k) {
            const float t = h;
            h = -z;
            z = t;
        }
    };
    for (int i = 0; i < v.lineCount(); ++i) {
        float sz = -v.StY[size_t(i)], ez = -v.EnY[size_t(i)];
        turn(v.StX[size_t(i)], sz);
        turn(v.EnX[size_t(i)], ez);
        v.StY[size_t(i)] = -sz;
        v.EnY[size_t(i)] = -ez;
    }
    float h0 = 1e9f, h1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (scene::Pt2f c : v.Outline) {
        turn(c.h, c.v);
        h0 = std::min(h0, c.h), h1 = std::max(h1, c.h), z0 = std::min(z0, c.v), z1 = std::max(z1, c.v);
    }
    v.Outline = {{{h0, z0}, {h1, z0}, {h1, z1}, {h0, z1}}};
}

// A box of w x h x d mm standing on the floor or at a mounting height, its origin at the centre of its
// footprint and at its base, front towards +Z; not turned.
inline int addBox(scene::Scene &scene, int x, int z, int w, int h, int d,
                  const QString &name = QStringLiteral("Шкаф"), float placeHeight = 0,
                  scene::RgbLong color = 0x808080)
{
    using namespace scene;
    const int i = scene.AppendObj();
    SceneObj &o = scene.SceneObjs[size_t(i)];
    o.X = x;
    o.Z = z;
    o.Y = -int(placeHeight);
    o.PlaceHeight = placeHeight;
    o.Width = o.Width0 = w;
    o.Height = o.Height0 = h;
    o.Depth = o.Depth0 = d;
    o.IsHead = true;
    o.Source = 1;
    o.Kind = 4;
    o.ObjType = 1;
    o.TiltPart = i;
    o.DrawColor = color;
    o.ModelName = name;
    const float hw = w / 2.0f, hd = d / 2.0f;
    rectSketch(o.Views[0], -hw, -hd, hw, hd, true);
    rectSketch(o.Views[1], -hw, 0, hw, float(h), false); // front
    rectSketch(o.Views[2], -hd, 0, hd, float(h), false); // left side
    rectSketch(o.Views[3], -hw, 0, hw, float(h), false); // back
    rectSketch(o.Views[4], -hd, 0, hd, float(h), false); // right side
    rectSketch(o.Views[5], -hw, 0, hw, float(h), false);
    rectSketch(o.Views[6], -hd, 0, hd, float(h), false);
    o.Footprint = {{{-hw, -hd}, {hw, -hd}, {hw, hd}, {-hw, hd}}};
    scene.NotifyAppended(i);
    return i;
}

} // namespace viewtest
