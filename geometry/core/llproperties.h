#pragma once
// LlProperties: what the property windows of long-length items show and what their OK changes.
// fEditLongLength edits a group: its material, its end plugs and the cut lengths of its pieces
// (listed in cm with two decimals, stored back as whole mm); fGetColor the material of a
// catalogue worktop maket or of a group. The windows keep a copy of the values, change it as the
// user types, and hand it back on OK; nothing here records an undo step (the properties command
// is one).

#include "sceneobj.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db
{
class Database;
}

namespace scene
{
class Scene;
}

namespace geometry
{

// One line of the pieces list: which PieceLen entry of which record, and its length in cm.
struct LlPieceLine {
    int record = -1;
    int entry = 0;
    double cm = 0;
};

struct LongLengthEdit {
    int record = -1; // the record the window was opened for
    int group = 0;
    std::int32_t object = 0;
    QString name;              // the record's name, for the caption
    bool colourEnabled = true; // false when the object allows its one material only (AloneColor)
    scene::RgbLong colour = 0; // the group's material: the first record's
    std::int32_t colourNr = 0;
    bool plugsShown = false; // the group has a plug entry
    int plugCount = 0;       // 0, 1 or 2
    std::vector<LlPieceLine> lines;
};

// The values of the record's group: the pieces from the record onwards while the records are of
// its group, the plugs when the group has a plug entry, the material of the record. AloneColor is
// read from the scene's database when it has one.
LongLengthEdit ReadLongLengthEdit(const scene::Scene &scene, int record);

// A length as the list shows it: cm with two decimals ("123.45").
QString PieceText(double cm);
// A piece of mm in cm, rounded to two decimals.
double PieceCm(int mm);
// The total under the list: the sum of the lines, rounded to two decimals.
double PiecesTotalCm(const LongLengthEdit &edit);
// A line edited: takes the typed value rounded to two decimals.
void SetPieceLine(LongLengthEdit &edit, int line, double cm);

// The OK: the plug count when the plugs are shown; the material of the group (or of a head and
// its parts) when it is enabled and differs from `start`; every line back into its PieceLen entry
// as whole mm (cm × 10, halves to even).
void ApplyLongLengthEdit(scene::Scene &scene, const LongLengthEdit &start, const LongLengthEdit &edit);

// fGetColor: the material of a catalogue record (a head takes its first part's) or of a group.
struct LlColourEdit {
    int record = -1;
    std::int32_t object = 0;
    QString name;
    bool colourEnabled = true;
    scene::RgbLong colour = 0;
    std::int32_t colourNr = 0;
};
LlColourEdit ReadLlColourEdit(const scene::Scene &scene, int record);
// A head: the head and its parts; any other record: every record of its group.
void ApplyLlColourEdit(scene::Scene &scene, const LlColourEdit &edit);

// "Сделать материалами по умолчанию": the object's default material. Throws db::DbError.
void StoreObjectDefaultColour(db::Database &db, std::int32_t object, scene::RgbLong colour,
                              std::int32_t colourNr);

} // namespace geometry
