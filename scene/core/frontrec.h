#pragma once
// FrontRec: construction data of one front.

namespace scene {

struct FrontRec {
    int Owner = -1; // index of the record in SceneObjs that owns this entry
};

} // namespace scene
