#pragma once
// HandleRec: data of one door handle.

namespace scene {

struct HandleRec {
    int Owner = -1; // index of the record in SceneObjs that owns this entry
};

} // namespace scene
