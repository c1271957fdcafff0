#pragma once
// XColorRec: named colours of one imported mesh model.

namespace scene
{

struct XColorRec {
    int Owner = -1; // index of the record in SceneObjs that owns this entry
    bool operator==(const XColorRec &) const = default;
};

} // namespace scene
