#pragma once
// DeskRec: outline data of one worktop or shelf.

namespace scene
{

struct DeskRec {
    int Owner = -1; // index of the record in SceneObjs that owns this entry
    bool operator==(const DeskRec &) const = default;
};

} // namespace scene
