#pragma once
// BoardShape: corner shapes of one board (kinds, angles, radii) and its owning record.

namespace scene {

struct BoardShape {
    int Owner = -1; // index of the record in SceneObjs that owns this entry
};

} // namespace scene
