#pragma once
// Small scenes for the view tests: a rectangular room and box-shaped objects with sketches and outlines
// laid out the way the makers leave them (origin at the left back bottom corner).

#include "scene.h"

#include <QString>

namespace viewtest {

inline void rectRoom(int minX, int minZ, int maxX, int maxZ, float height = 2500)
{
    using namespace scene;
    Walls = {{minX, minZ, maxX, minZ}, {maxX, minZ, maxX, maxZ}, {maxX, maxZ, minX, maxZ}, {minX, maxZ, minX, minZ}};
    RoomWallCount = 4;
    RoomMinX = minX;
    RoomMinZ = minZ;
    RoomMaxX = maxX;
    RoomMaxZ = maxZ;
    RoomHeight = height;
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

// A box of w x h x d mm at (x, z) on the floor or at a mounting height; not turned.
inline int addBox(int x, int z, int w, int h, int d, const QString &name = QStringLiteral("Шкаф"),
                  float placeHeight = 0, scene::RgbLong color = 0x808080)
{
    using namespace scene;
    const int i = AppendObj();
    SceneObj &o = SceneObjs[size_t(i)];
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
    rectSketch(o.Views[0], 0, 0, float(w), float(d), true);
    rectSketch(o.Views[1], 0, 0, float(w), float(h), false);  // front
    rectSketch(o.Views[2], 0, 0, float(d), float(h), false);  // left side (h = Z)
    rectSketch(o.Views[3], -float(w), 0, 0, float(h), false); // back
    rectSketch(o.Views[4], -float(d), 0, 0, float(h), false); // right side (h = -Z)
    rectSketch(o.Views[5], 0, 0, float(w), float(h), false);
    rectSketch(o.Views[6], 0, 0, float(d), float(h), false);
    o.Footprint = {{{0, 0}, {float(w), 0}, {float(w), float(d)}, {0, float(d)}}};
    NotifyAppended(i);
    return i;
}

} // namespace viewtest
