#pragma once
// RoomDefaults: the room sizes and colours kept in the single row of table `defaults`, as the room
// dialogs read and store them. A scene without a workspace (no base) takes the built-in sizes.

#include "sceneobj.h"

namespace scene
{

class Scene;

struct RoomDefaults {
    int length = 4000, width = 3000; // mm
    float height = 2500;             // mm
    RgbLong wallColor = 0xF0F0F0, floorColor = 0xA0C0D0;
    bool haveColors = false; // the row holds colours
};

// Reads the row; fields that are Null or 0 keep the built-in values.
RoomDefaults ReadRoomDefaults(const Scene &scene);
// Writes "WallColor" and "FloorColor"; false without a workspace or row.
bool StoreRoomColorDefaults(const Scene &scene, RgbLong wall, RgbLong floor);

} // namespace scene
