#pragma once
// LookupForInsert: the check of a catalogue object chosen for insertion or replacement - it must
// exist and be drawn by a stored model - and the model number, model type and price that the
// design window, the maket loader and the .x loader then use.

#include "settings.h"

#include <cstdint>

namespace catalogue
{

struct InsertChoice {
    std::int32_t objectNr = 0;
    int modelNr = 0;
    int modelType = 0; // objmodel.Type
    float price = 0;   // price in the current price list, 0 when it has none
    int currencyType = 0;
};

// Shows "Объект не найден" / "Макет не определен" (title "Загрузка объекта") or "Макет не найден"
// (title "Загрузка макета") and returns false when the object cannot be inserted. On success the
// choice becomes CurrentInsert().
bool LookupForInsert(const app::Session &session, std::int32_t objectNr, InsertChoice *choice = nullptr);

// The last accepted choice.
const InsertChoice &CurrentInsert();

} // namespace catalogue
