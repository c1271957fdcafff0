#pragma once
// XColorSet: the named-colour slots of one record drawn by an .x mesh (an entry of Scene::XColors,
// reached by the record's SubIndex). Each slot gathers the faces whose file colour the model maps
// to one named colour, so that the customer recolours them together.

#include <cstdint>
#include <vector>

namespace scene
{

struct XColorSlot {
    int NamedColor = 0;                   // XNamedColor.Nr
    std::vector<std::int32_t> FileColors; // packed colours of the file mapped to the slot
    std::vector<int> Faces;               // indexes of the record's faces in one of FileColors
    std::vector<std::int32_t> FaceColors; // the file's colour of each of Faces (red in the low byte)
    std::int32_t RealColor = 0;           // packed colour applied now; 0: the file's own colours
    std::int32_t ColorNr = 0;             // palette number of that colour (0 for a free colour)
    bool operator==(const XColorSlot &) const = default;
};

struct XColorSet {
    int Owner = -1; // index of the record in SceneObjs that owns this entry
    std::vector<XColorSlot> Slots;
    int slotCount() const { return int(Slots.size()); }
    bool operator==(const XColorSet &) const = default;
};

} // namespace scene
