#pragma once
// LlItem: the end plugs of one long-length group (an entry of Scene::LlItems; the plugs have no
// record of their own), and the two look-ups of a group the makers and the delete share.

#include <QString>
#include <cstdint>

namespace scene
{

class Scene;

struct LlItem {
    std::int32_t PlugNr = 0;    // catalogue object of the plug
    std::int32_t PlugSetNr = 0; // its set number (0 when none)
    QString PlugName;
    QString PlugArt;
    float PlugCount = 0; // number of plugs (0, 1 or 2)
    float PlugPrice = 0;
    std::uint8_t PlugCurrency = 0;
    int Group = 0;        // the LlGroup it belongs to
    bool Deleted = false; // the group has no records left
    bool operator==(const LlItem &) const = default;
};

// Index of the first LlItems entry of group g, or -1.
int FindLlItem(const Scene &scene, int group);
// Index of the first record of group g that is not deleted, or -1 (also -1 for group 0).
int FirstOfGroup(const Scene &scene, int group);
// Marks the LlItems entry of the group deleted when the group has no record left; the scene's
// delete calls it for the group of every record it deletes.
void MarkEmptyLlGroup(Scene &scene, int group);

} // namespace scene
