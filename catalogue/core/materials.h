#pragma once
// Materials and palettes: how a material is held (an RGB colour with red in the low byte and the
// palcolor number it was picked from, 0 for a free colour), its display name, the palettes a suite
// part or a catalogue object may use, reading and writing palettes and their colours, and the
// rules of the material picker's grid (its RGB grid, layout and highlighting).
//
// Reading functions work on the database they are given and throw db::DbError; values are always
// bound.

#include <QColor>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db
{
class Database;
}

namespace catalogue
{

// ---- a material reference

using RgbValue = std::int32_t; // 0x00BBGGRR; a negative value is a system colour: none chosen yet

struct MaterialColor {
    RgbValue Color = -1;
    std::int32_t ColorNr = 0; // palcolor.Nr, 0 for a free colour
    bool operator==(const MaterialColor &) const = default;
};

constexpr RgbValue Rgb(int r, int g, int b)
{
    return RgbValue(r | (g << 8) | (b << 16));
}
// 1 red, 2 green, 3 blue (0..255); -1 for another component number or a value outside 0..0xFFFFFF.
int ColorComponent(qint64 rgb, int component);
// Adds delta to each component, each clamped to 0..255.
RgbValue LightenColor(RgbValue rgb, int delta);
QColor ToQColor(RgbValue rgb); // invalid for a negative value
RgbValue FromQColor(const QColor &color);
// "255,120,0": the name of a grid or free colour (no blanks).
QString RgbText(RgbValue rgb);
// "RGB: 255, 120, 0": the display name of a colour with no usable number.
QString RgbCaption(RgbValue rgb);

// ---- palettes

enum PaletteType : int { PaletteStandard = 1, PaletteMaterials = 3, PaletteGlass = 4 };
// "Стандартные палитры", "Материалы", "Стекло"; empty for another type.
QString PaletteTypeCaption(int type);

// A list of allowed palettes: palette numbers, or the single AllPalettesCode meaning every
// palette plus the RGB grid and the free colour.
using PaletteList = std::vector<int>;
constexpr int AllPalettesCode = -3500;
PaletteList AllPalettes();
bool IsAllPalettes(const PaletteList &list);
// An empty list becomes AllPalettes.
PaletteList OrAllPalettes(PaletteList list);

struct PaletteRec {
    int Nr = 0;
    QString Name;
    int Type = 0;
};
// Palettes in listing order (type, then name).
std::vector<PaletteRec> ListPalettes(db::Database &db);
// Palettes in table order (the picture dialog's list).
std::vector<PaletteRec> PalettesInTableOrder(db::Database &db);
std::optional<PaletteRec> FindPalette(db::Database &db, int nr);
// The palettes offered by the palette-list dialog: glass palettes, or every other one.
std::vector<PaletteRec> OfferedPalettes(db::Database &db, bool glass);

// Allowed palettes of a catalogue object (ObjPalette); AllPalettes when it has none.
PaletteList ObjectPalettes(db::Database &db, int object);
// Rewrites the object's ObjPalette rows, one per listed palette.
void WriteObjectPalettes(db::Database &db, int object, const PaletteList &palettes);
// Allowed palettes of a suite part ("f" facade, "m" carcass, "e" insert, "g" glass), in stored
// order without repeats; cupGroup < 0 reads every cabinet group. AllPalettes when none.
PaletteList SuitePalettes(db::Database &db, int suite, const QString &part, int cupGroup = -1);
// The palettes of every SuitePalette row (used for mesh colours); AllPalettes when none.
PaletteList AllSuitePalettes(db::Database &db);

// ---- materials (palcolor)

struct MaterialRec {
    std::int32_t Nr = 0;
    int Palette = 0;
    QString Name;
    QString Art;
    RgbValue Color = 0;
};
std::optional<MaterialRec> FindMaterial(db::Database &db, std::int32_t nr);
// The number a new material receives: the highest Nr + 1, 1 for an empty table.
std::int32_t NewMaterialNr(db::Database &db);
// The palette the picker opens on for a material number: its palette, -1 when the number is 0 or
// not in palcolor.
int StartPalette(db::Database &db, std::int32_t nr);
// The display name: palette name ": " colour name (the colour name alone with nameOnly or when
// the palette is missing); with no usable name "RGB: r, g, b" for a colour >= 0, else "..."
// (empty with nameOnly).
QString MaterialName(db::Database &db, std::int32_t nr, qint64 rgb, bool nameOnly = false);
// What a stored material reference shows. The colour is always the stored RGB value (what the
// drawing uses); name, article and palette come from palcolor when the number is there. A number
// that is 0 or missing from palcolor gives the stored colour with an empty name.
struct MaterialInfo {
    RgbValue Color = -1;
    std::int32_t Nr = 0;
    bool Found = false;
    QString Name;
    QString Art;
    QString PaletteName;
};
MaterialInfo DescribeMaterial(db::Database &db, const MaterialColor &material);
// A material is glass when its palette has type 4; false for 0 or an unknown number.
bool IsGlassColor(db::Database &db, std::int32_t nr);

// Stores a material: edits row nr when it exists, else adds a row with a new number in palette.
// Returns the number stored. Throws db::DbError.
std::int32_t StoreMaterial(db::Database &db, std::int32_t nr, int palette, const QString &name,
                           const QString &art, RgbValue color);
// Adds or overwrites (by palette and name) a colour; returns its number.
std::optional<std::int32_t> FindMaterialByName(db::Database &db, int palette, const QString &name);
std::int32_t StoreNamedColor(db::Database &db, int palette, const QString &name, RgbValue color);

// ---- the picker's grid

struct PaletteCell {
    RgbValue Color = 0;
    std::int32_t Nr = 0; // 0 for grid colours
    QString Name;
};
// The colours of a palette by name, names trimmed.
std::vector<PaletteCell> PaletteCells(db::Database &db, int palette);
// The RGB grid: 280 cells, 40 columns by 7 rows, cell = row * 40 + column.
std::vector<PaletteCell> RgbGridCells();

// One item of the picker's palette menu.
struct PaletteMenuItem {
    enum Kind { Palette, Separator, RgbGrid, FreeColor };
    Kind kind = Palette;
    QString caption;
    int palette = 0;
};
// The palettes of the list in listing order; for AllPalettes followed by "-", "RGB", "произвольный".
std::vector<PaletteMenuItem> PaletteMenu(db::Database &db, const PaletteList &allowed);

constexpr int CellStep = 15; // pixels from one cell to the next
constexpr int RgbGridPalette = -1;

// Where the cells of one shown palette stand.
class PaletteGrid
{
public:
    PaletteGrid() = default;
    // palette: the palette number shown, RgbGridPalette for the RGB grid.
    PaletteGrid(int cellCount, int palette, int gridTop);

    static int HighestColumn(int cellCount, int palette);

    int cellCount() const { return m_count; }
    int highestColumn() const { return m_highestColumn; }
    int rows() const { return m_rows; }
    int gridTop() const { return m_top; }
    int row(int cell) const { return cell / (m_highestColumn + 1); }
    int column(int cell) const { return cell % (m_highestColumn + 1); }
    // The 15 x 15 place of a cell.
    QRect cellRect(int cell) const;
    // The cell the pointer highlights: the column and row clamped to the grid, past the end of a
    // short last row that row's last cell; -1 for an empty grid.
    int cellAt(QPoint pos) const;
    // Client size: grid width (at least the minimum: 5000 twips, 4095 for the RGB grid) by grid
    // top plus the rows.
    QSize clientSize() const;

private:
    int m_count = 0;
    int m_palette = 0;
    int m_top = 0;
    int m_highestColumn = 0;
    int m_rows = 0;
};

// Twips to pixels at the usual 15 twips a pixel (rounded up).
constexpr int Twips(int twips)
{
    return (twips + 14) / 15;
}

} // namespace catalogue

Q_DECLARE_METATYPE(catalogue::MaterialColor)
