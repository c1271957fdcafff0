#pragma once
// FrontRec: construction data of one front (door or drawer front), reached by SubIndex of a kind-2 record.

#include <cstdint>

namespace scene
{

struct FrontRec {
    int Owner = -1;                // index of the front record in SceneObjs
    bool HaveFil = false;          // plain front, no insert
    bool HaveCenterFil = false;    // the raised centre panel is built
    int Design = 0;                // hndFront.Nr used, 0 none
    std::int32_t FilColor = 0;     // filling colour (RGB long)
    std::int32_t FilColorNr = 0;   // palette number of the filling (plain) or of the glass (insert)
    std::uint8_t InsertKind = 0;   // 0 none, 1 glass, 2 lattice, 3 bars, 4 louvres
    float Radius = 0;              // bending radius, mm; 0 flat
    bool UnsizableByWidth = false; // on a cabinet resize the width changes by the cabinet's change
    bool operator==(const FrontRec &) const = default;
};

} // namespace scene
