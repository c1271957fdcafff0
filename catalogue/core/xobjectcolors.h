#pragma once
// XObjectColors: what the properties window of an object drawn by an .x model edits - one row per
// named colour of the record with the material it has now - and what its OK and its defaults
// button do: recolour the changed slots (ApplyNamedColors), and make the colours the defaults of
// the object or of its product group (XNColorDefault).

#include "materials.h"
#include "xobject.h"

#include <QString>
#include <vector>

namespace scene
{
class Scene;
}

namespace catalogue
{

struct XObjectColorRow {
    int namedColor = 0;     // XNamedColor.Nr
    QString colorName;      // its name ("Фасад")
    MaterialColor material; // the colour the slot shows, red in the low byte, and its palcolor.Nr
    QString materialName;   // as the material picker names it
    // The slot's packed colour; 0 while it shows the file's own colours (the material is then the
    // slot's first file colour).
    std::int32_t realColor = 0;
    bool changed = false; // the user chose a material
};

struct XObjectColors {
    int record = -1;
    std::int32_t object = 0;
    QString caption; // "Свойства " + the object's name
    QString emptyText; // "Объект <name> не имеет изменяемых материалов" for a record without slots
    std::vector<XObjectColorRow> rows;
    PaletteList palettes; // offered by the picker: the suites' palettes for a group's object, else its own
    geometry::DefaultsKey defaults;
};

// Reads the record's slots with the names of their named colours and materials. Throws
// db::DbError; a record that is no .x model gives no rows.
XObjectColors ReadXObjectColors(scene::Scene &scene, int record);
// The display name of a material for a row (the picker's name, or "RGB: r, g, b").
QString XMaterialName(scene::Scene &scene, const MaterialColor &material);
// The user chose a material for a row.
void ChooseXMaterial(scene::Scene &scene, XObjectColorRow &row, const MaterialColor &material);
// Applies the rows the user changed: one ApplyNamedColors. Marks the order changed when a colour
// changed. Returns whether anything changed.
bool ApplyXObjectColors(scene::Scene &scene, const XObjectColors &edit);
// Makes the rows' colours the defaults of the object or its group (a slot showing the file's
// colours as such).
void StoreXObjectDefaults(scene::Scene &scene, const XObjectColors &edit);

} // namespace catalogue
