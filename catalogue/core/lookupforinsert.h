#pragma once
// LookupForInsert: the check of a catalogue object chosen for insertion or replacement - it must
// exist and be drawn by a stored model - and the model number, model type and price that the
// design window, the maket loader and the .x loader then use.

#include <cstdint>

namespace scene
{
class Workspace;
}

namespace catalogue
{

struct InsertChoice {
    std::int32_t objectNr = 0;
    int modelNr = 0;
    int modelType = 0; // objmodel.Type
    float price = 0;   // price in the session's price list, 0 when it has none
    int currencyType = 0;
};

// Shows "Объект не найден" / "Макет не определен" (title "Загрузка объекта") or "Макет не найден"
// (title "Загрузка макета") and returns false when the object cannot be inserted. On success the
// choice is written to *choice.
bool LookupForInsert(scene::Workspace &workspace, std::int32_t objectNr, InsertChoice *choice = nullptr);

} // namespace catalogue
