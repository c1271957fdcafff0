#pragma once
// LlMaket: the catalogue makets of worktops, panels and long-length items (one objmodel row each)
// as the four maket windows edit them: which window a type takes, the captions, the defaults of
// a new maket, the conversion between the windows' centimetres and the stored millimetres (the
// railing holder's diameter against its ring thickness) and storing the row.

#include <QString>
#include <optional>

namespace db
{
class Database;
}

namespace geometry
{

// The window that edits a maket of an item type.
enum class LlMaketKind {
    Table,  // fEditTableMaket: worktops, shelves, panels, plinths, worktop plinths, edgings, socles
    Base,   // fEditBaseMaket: a base on legs
    Fence,  // fEditFenceMaket: a fence of turned balusters
    Railing // fEditRailingMaket: a railing with holders
};
LlMaketKind LlMaketKindOf(int type);

// The values as the windows show them: every length in cm (one decimal).
struct LlMaketFields {
    int type = 0;
    QString name;
    double placeHeight = 0; // "Высота установки"
    // Table: "Длина" (Height), "Ширина" (Width), "Толщина" (Depth).
    // Base and fence: the profile's length (Depth), the section's width (Width) and height (Height).
    // Railing: the maximum segment length (Depth) and the tube diameter (Height and Width).
    double length = 0, width = 0, thickness = 0;
    double addLen2Corner = 0, cornerShoulderLen = 0, cornerInnerRadius = 0;
    double legHeight = 0;                 // base and fence: "Высота конструкции "
    double maxDistBetwHoldersOrLeggs = 0; // spacing of holders, legs or balusters
    double intervalHolderFromBegin = 0;
    double diameter = 0;           // railing: the tube; fence: the balusters
    double holderDiameter = 0;     // railing: the holder ring's outer diameter
    double holderTubeDiameter = 0; // railing: "Диаметр крепления "
    double holderTubeLen = 0;      // railing: "Длина крепления "
    double holderLen = 0;          // railing: "Длина" of the holder
};

// Which of the table window's optional fields a type shows.
bool TableMaketShowsAddLen2Corner(int type);
bool TableMaketShowsShoulder(int type);

// The window's caption: for a new maket ("Новый макет: " + the type's name for the table window),
// for an existing one the editing caption with the maket's name.
QString LlMaketCaption(int type, bool isNew, const QString &name);

// A new maket's fields: the windows' defaults.
LlMaketFields NewLlMaketFields(int type);

// The fields of the stored row `nr`; nothing when there is no such row. Failures of the database
// are thrown as db::DbError.
std::optional<LlMaketFields> LoadLlMaket(db::Database &db, int nr);

// The OK of a maket window: an empty name is refused with the window's message (and its icon), or
// the row is stored: a new maket (nr 0) gets the highest Nr + 1 and the fields' type, an existing
// one is edited in place. Lengths are stored × 10; the railing's holder thickness is
// (holder diameter - tube diameter) × 5 mm. Database failures are thrown as db::DbError.
struct LlMaketResult {
    int nr = 0;      // the stored row; 0 when refused
    QString message; // why it was refused
    short icon = 0;  // the message box icon of that message
};
LlMaketResult StoreLlMaket(db::Database &db, const LlMaketFields &fields, int nr);

// The Nr a new maket will get (the highest + 1, 1 for an empty table).
int NextLlMaketNr(db::Database &db);

} // namespace geometry
