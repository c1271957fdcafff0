#pragma once
// BoardShape: corner processing of one board (kinds, angles, sizes), its bending radius and its
// owning record; kept so that the board can be rebuilt when it is resized or recoloured.

#include <array>
#include <cstdint>

namespace scene
{

// Corner kinds of a board
enum CornerKind : std::uint8_t { CornerSquare = 0, CornerRounded = 1, CornerCut = 2 };

struct BoardShape {
    // Corners go round the face (0,0) -> (L,0) -> (L,W) -> (0,W): corner 0 at (0,0), 1 at (L,0),
    // 2 at (L,W), 3 at (0,W). A corner whose size is not positive is square whatever its kind.
    std::array<std::uint8_t, 4> s{}; // corner kind (CornerKind)
    std::array<float, 4> a{};        // cut angle, degrees
    std::array<float, 4> r{};        // radius of a rounded corner or run of a cut along the length, cm
    float Radius = 0;                // bending radius of the whole board, mm; 0 flat
    int Obj = -1;                    // index of the owning record in SceneObjs
    bool operator==(const BoardShape &) const = default;
};

} // namespace scene
