#pragma once
// LlItem: data of one long-length group.

namespace scene
{

struct LlItem {
    int Owner = -1; // index of the record in SceneObjs that owns this entry
    bool operator==(const LlItem &) const = default;
};

} // namespace scene
