#pragma once
// DeskRec: outline data of one worktop or shelf: its corner processing, the unprocessed rectangle,
// the edging of its edge pieces and the edging material.

#include <array>
#include <cstdint>

namespace scene
{

struct DeskRec {
    // Edging on the eight edge pieces: index 2c the processed corner c, index 2c + 1 the straight
    // side from corner c to corner (c + 1) mod 4. Side 1 (index 1) is the back edge, sides 3 and 7
    // the two ends.
    std::array<bool, 8> Edges{};
    int Border = 0;   // index of the edging material in the border rows ordered by name
    int BorderNr = 0; // border.Nr of that material (0: none), kept so a changed list finds it again
    std::array<int, 4> Joints{}; // joint flags of the four sides; -1 for worktops read from an order
    // The corner processing (the meaning of BoardShape): kind, cut angle, size in cm.
    std::array<std::uint8_t, 4> s{};
    std::array<float, 4> a{};
    std::array<float, 4> r{};
    // The corners of the unprocessed rectangle, cm: (0, 0), (L, 0), (L, W), (0, W).
    std::array<std::array<float, 2>, 4> Corners{};
    float EdgeLength = 0; // mm of edging band on the checked pieces, as the dialog measured it
    int Owner = -1;       // index of the record in SceneObjs that owns this entry
    bool operator==(const DeskRec &) const = default;
};

} // namespace scene
