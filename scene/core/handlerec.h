#pragma once
// HandleRec: data of one door handle, reached by SubIndex of a kind-5 record.

#include <QString>
#include <cstdint>

namespace scene
{

struct HandleRec {
    int Owner = -1;               // index of the handle record in SceneObjs
    std::uint8_t PosX = 0;        // 0 centre, 1 left, 2 right
    float OffsetX = 0;            // distance from the side edge, mm
    std::uint8_t PosY = 0;        // 0 centre, 1 top, 2 bottom
    float OffsetY = 0;            // distance from the top or bottom edge, mm
    std::uint8_t RawPosX = 0;     // the maket part's "dhposx" as stored
    QString MeshName;             // relative to xfiles/, e.g. "doorhandles/Default"
    int Front = -1;               // index of the front record
    bool Vertical = false;        // the handle stands vertically
    std::uint8_t HandleType = 1;  // size class, 0 stored as 1
    bool Turned = false;          // the mesh was turned a quarter about its own Z to follow the orientation
    float LocalX = 0, LocalV = 0; // handle centre in the front's own frame: across, and above its base, mm
    int SketchStart = -1;         // first of the handle's segments in the front's front-view sketch
    int SketchCount = 0;
    int FaceLineStart = -1; // first of its segments on the front's first face
    int FaceLineCount = 0;
    bool operator==(const HandleRec &) const = default;
};

} // namespace scene
