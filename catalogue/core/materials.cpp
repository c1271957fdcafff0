/*
 * Reads and writes palettes, their colours (palcolor) and the lists of palettes allowed for
 * objects and suites. Also converts and names RGB values held with red in the low byte, and lays
 * out the picker's grid. Lists read from the database pass through OrAllPalettes, so no rows read
 * as the all-palettes code. Writing that code stores no rows, so it round-trips. PaletteGrid is
 * built from a cell count, then maps cells to rectangles and pointer positions to cells.
 */
#include "materials.h"

#include "database.h"
#include "utilities.h"

#include <algorithm>
#include <cmath>

namespace catalogue
{

namespace
{

// Collects the first column as palette numbers, keeping only the first occurrence of each, in
// query order; a query with no rows yields AllPalettes.
PaletteList readPaletteList(db::Database &db, const QString &sql, const QVariantList &params)
{
    PaletteList list;
    std::unique_ptr<db::Recordset> r = db.query(sql, params);
    for (; !r->eof(); r->moveNext()) {
        const int nr = int(app::NzL(r->value(0)));
        if (std::find(list.begin(), list.end(), nr) == list.end()) list.push_back(nr);
    }
    return OrAllPalettes(std::move(list));
}

// Expects the query's columns in the order Nr, Name, Type; nulls read as 0 or an empty name.
std::vector<PaletteRec> readPalettes(db::Database &db, const QString &sql, const QVariantList &params = {})
{
    std::vector<PaletteRec> list;
    std::unique_ptr<db::Recordset> r = db.query(sql, params);
    for (; !r->eof(); r->moveNext())
        list.push_back({int(app::NzL(r->value(0))), app::NzS(r->value(1)), int(app::NzL(r->value(2)))});
    return list;
}

} // namespace

int ColorComponent(qint64 rgb, int component)
{
    // Example: rgb 0x0078FF gives 255 for component 1 (the low byte, red), 120 for 2 and 0 for 3;
    // negative, none-chosen values give -1.
    if (component < 1 || component > 3 || rgb < 0 || rgb > 0xFFFFFF) return -1;
    return int((rgb >> (8 * (component - 1))) & 0xFF);
}

RgbValue LightenColor(RgbValue rgb, int delta)
{
    int c[3];
    // A negative delta darkens; Rgb(250, 10, 0) with delta 10 becomes (255, 20, 10) because each
    // byte is clamped on its own.
    for (int k = 0; k < 3; ++k)
        c[k] = std::clamp(int((rgb >> (8 * k)) & 0xFF) + delta, 0, 255);
    return Rgb(c[0], c[1], c[2]);
}

QColor ToQColor(RgbValue rgb)
{
    if (rgb < 0 || rgb > 0xFFFFFF) return {};
    // Red sits in the low byte, so the bytes are read back in reverse order for QColor.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

RgbValue FromQColor(const QColor &color)
{
    // An invalid colour maps to -1, the negative value meaning no colour chosen.
    if (!color.isValid()) return -1;
    return Rgb(color.red(), color.green(), color.blue());
}

QString RgbText(RgbValue rgb)
{
    return QStringLiteral("%1,%2,%3")
        .arg(ColorComponent(rgb, 1))
        .arg(ColorComponent(rgb, 2))
        .arg(ColorComponent(rgb, 3));
}

QString RgbCaption(RgbValue rgb)
{
    return QStringLiteral("RGB: %1, %2, %3")
        .arg(ColorComponent(rgb, 1))
        .arg(ColorComponent(rgb, 2))
        .arg(ColorComponent(rgb, 3));
}

QString PaletteTypeCaption(int type)
{
    switch (type) {
    case PaletteStandard:
        return QStringLiteral("Стандартные палитры");
    case PaletteMaterials:
        return QStringLiteral("Материалы");
    case PaletteGlass:
        return QStringLiteral("Стекло");
    default:
        return {};
    }
}

PaletteList AllPalettes()
{
    return {AllPalettesCode};
}

bool IsAllPalettes(const PaletteList &list)
{
    return list.size() == 1 && list.front() == AllPalettesCode;
}

PaletteList OrAllPalettes(PaletteList list)
{
    if (list.empty()) return AllPalettes();
    return list;
}

std::vector<PaletteRec> ListPalettes(db::Database &db)
{
    return readPalettes(db, QStringLiteral("select Nr, Name, Type from palette order by Type, Name, rowid"));
}

std::vector<PaletteRec> PalettesInTableOrder(db::Database &db)
{
    return readPalettes(db, QStringLiteral("select Nr, Name, Type from palette order by rowid"));
}

std::optional<PaletteRec> FindPalette(db::Database &db, int nr)
{
    std::vector<PaletteRec> list = readPalettes(
        db, QStringLiteral("select Nr, Name, Type from palette where Nr=? order by rowid limit 1"), {nr});
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::vector<PaletteRec> OfferedPalettes(db::Database &db, bool glass)
{
    std::vector<PaletteRec> list = ListPalettes(db);
    // A palette stays when being glass matches the argument; erase_if keeps the rest in listing
    // order.
    std::erase_if(list, [glass](const PaletteRec &p) { return (p.Type == PaletteGlass) != glass; });
    return list;
}

PaletteList ObjectPalettes(db::Database &db, int object)
{
    return readPaletteList(db, QStringLiteral("select Palette from ObjPalette where object=? order by rowid"),
                           {object});
}

void WriteObjectPalettes(db::Database &db, int object, const PaletteList &palettes)
{
    db::Database &d = db;
    // Delete and inserts run in one transaction, committed only after every row is written.
    // AllPalettes writes no rows, and ObjectPalettes turns no rows back into AllPalettes; an empty
    // list is stored the same way.
    db::Transaction t(d);
    d.execute(QStringLiteral("delete from ObjPalette where object=?"), {object});
    if (!IsAllPalettes(palettes)) {
        const QVariant now = db::now();
        for (int p : palettes)
            d.execute(QStringLiteral("insert into ObjPalette (object, Palette, dtchange) values (?,?,?)"),
                      {object, p, now});
    }
    t.commit();
}

PaletteList SuitePalettes(db::Database &db, int suite, const QString &part, int cupGroup)
{
    // A negative cup group drops the CupGroup condition, so rows of every group are merged,
    // repeats removed by readPaletteList.
    if (cupGroup < 0)
        return readPaletteList(
            db, QStringLiteral("select Palette from SuitePalette where Suite=? and Part=? order by rowid"),
            {suite, part});
    return readPaletteList(
        db,
        QStringLiteral(
            "select Palette from SuitePalette where Suite=? and Part=? and CupGroup=? order by rowid"),
        {suite, part, cupGroup});
}

PaletteList AllSuitePalettes(db::Database &db)
{
    return readPaletteList(db, QStringLiteral("select Palette from SuitePalette order by rowid"), {});
}

std::optional<MaterialRec> FindMaterial(db::Database &db, std::int32_t nr)
{
    std::unique_ptr<db::Recordset> r =
        db.query(QStringLiteral(
                     "select Nr, Palette, Name, Art, Color from palcolor where Nr=? order by rowid limit 1"),
                 {nr});
    if (r->eof()) return std::nullopt;
    return MaterialRec{std::int32_t(app::NzL(r->value(0))), int(app::NzL(r->value(1))), app::NzS(r->value(2)),
                       app::NzS(r->value(3)), RgbValue(app::NzL(r->value(4)))};
}

std::int32_t NewMaterialNr(db::Database &db)
{
    return std::int32_t(db.newKey(QStringLiteral("palcolor")));
}

int StartPalette(db::Database &db, std::int32_t nr)
{
    if (nr <= 0) return -1;
    const std::optional<MaterialRec> m = FindMaterial(db, nr);
    return m ? m->Palette : -1;
}

QString MaterialName(db::Database &db, std::int32_t nr, qint64 rgb, bool nameOnly)
{
    QString name;
    // Example: material B in palette A gives "A: B", or "B" with nameOnly or when palette A is
    // missing.
    if (nr != 0) {
        if (const std::optional<MaterialRec> m = FindMaterial(db, nr)) {
            if (nameOnly) {
                name = m->Name;
            } else if (const std::optional<PaletteRec> p = FindPalette(db, m->Palette)) {
                name = p->Name + QStringLiteral(": ") + m->Name;
            } else {
                name = m->Name;
            }
        }
    }
    // Reached also when the material exists but its name is empty; rgb 0x0000FF then gives "RGB:
    // 255, 0, 0".
    if (name.isEmpty()) {
        if (rgb >= 0 && rgb <= 0xFFFFFF)
            name = RgbCaption(RgbValue(rgb));
        else if (!nameOnly)
            name = QStringLiteral("...");
    }
    return name;
}

MaterialInfo DescribeMaterial(db::Database &db, const MaterialColor &material)
{
    MaterialInfo info;
    // Colour and number always come from the stored reference; palcolor only adds name, article
    // and palette name.
    info.Color = material.Color;
    info.Nr = material.ColorNr;
    if (material.ColorNr == 0) return info;
    if (const std::optional<MaterialRec> m = FindMaterial(db, material.ColorNr)) {
        info.Found = true;
        info.Name = m->Name;
        info.Art = m->Art;
        if (const std::optional<PaletteRec> p = FindPalette(db, m->Palette)) info.PaletteName = p->Name;
    }
    return info;
}

bool IsGlassColor(db::Database &db, std::int32_t nr)
{
    if (nr == 0) return false;
    const std::optional<MaterialRec> m = FindMaterial(db, nr);
    if (!m) return false;
    const std::optional<PaletteRec> p = FindPalette(db, m->Palette);
    return p && p->Type == PaletteGlass;
}

std::int32_t StoreMaterial(db::Database &db, std::int32_t nr, int palette, const QString &name,
                           const QString &art, RgbValue color)
{
    db::Database &d = db;
    // A positive number with no palcolor row is handled as a new material, so the returned number
    // then differs from nr.
    if (nr > 0 && !FindMaterial(db, nr)) nr = -1;
    const QVariant now = db::now();
    if (nr > 0) {
        // The update leaves Palette as it is; the palette argument is used only when a row is
        // inserted.
        d.execute(QStringLiteral("update palcolor set dtchange=?, Name=?, Art=?, Color=? where Nr=?"),
                  {now, name, art, color, nr});
    } else {
        nr = NewMaterialNr(db);
        d.execute(QStringLiteral(
                      "insert into palcolor (Nr, Palette, Name, Art, Color, dtchange) values (?,?,?,?,?,?)"),
                  {nr, palette, name, art, color, now});
    }
    return nr;
}

std::optional<std::int32_t> FindMaterialByName(db::Database &db, int palette, const QString &name)
{
    const QVariant v =
        db.scalar(QStringLiteral("select Nr from palcolor where Palette=? and Name=? order by rowid limit 1"),
                  {palette, name});
    // No match reads as nullopt; with several matches the earliest row by rowid is used.
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return std::int32_t(app::NzL(v));
}

std::int32_t StoreNamedColor(db::Database &db, int palette, const QString &name, RgbValue color)
{
    db::Database &d = db;
    const QVariant now = db::now();
    if (const std::optional<std::int32_t> nr = FindMaterialByName(db, palette, name)) {
        // For an existing name only the colour and change time are rewritten; a new row gets no
        // article.
        d.execute(QStringLiteral("update palcolor set Color=?, dtchange=? where Nr=?"), {color, now, *nr});
        return *nr;
    }
    const std::int32_t nr = NewMaterialNr(db);
    d.execute(QStringLiteral("insert into palcolor (Nr, Palette, Name, Color, dtchange) values (?,?,?,?,?)"),
              {nr, palette, name, color, now});
    return nr;
}

std::vector<PaletteCell> PaletteCells(db::Database &db, int palette)
{
    std::vector<PaletteCell> cells;
    std::unique_ptr<db::Recordset> r =
        db.query(QStringLiteral("select Color, Nr, Name from palcolor where Palette=? order by Name, rowid"),
                 {palette});
    cells.reserve(size_t(r->recordCount()));
    for (; !r->eof(); r->moveNext())
        cells.push_back({RgbValue(app::NzL(r->value(0))), std::int32_t(app::NzL(r->value(1))),
                         app::NzS(r->value(2)).trimmed()});
    return cells;
}

std::vector<PaletteCell> RgbGridCells()
{
    std::vector<PaletteCell> cells;
    cells.reserve(280);
    // Each band of columns fixes two components and ramps the third; every row subtracts 20 (22 in
    // columns 7..12) from all three, and column 39 is a grey darkening by 30 a row. In rows 0..6
    // every component stays within 0..255, so Rgb needs no clamping.
    for (int row = 0; row < 7; ++row) {
        const int d = 20 * row;
        for (int col = 0; col < 40; ++col) {
            int r = 0, g = 0, b = 0;
            if (col <= 6) {
                const int v = 120 + 20 * col;
                r = 255 - d, g = v - d, b = 120 - d;
            } else if (col <= 12) {
                const int v = 255 - 20 * (col - 7), d2 = 22 * row;
                r = v - d2, g = 255 - d2, b = 140 - d2;
            } else if (col <= 18) {
                const int v = 120 + 24 * (col - 13);
                r = 120 - d, g = 255 - d, b = v - d;
            } else if (col <= 25) {
                const int v = 255 - 20 * (col - 19);
                r = 120 - d, g = v - d, b = 255 - d;
            } else if (col <= 31) {
                const int v = 150 + 20 * (col - 26);
                r = v - d, g = 120 - d, b = 255 - d;
            } else if (col <= 38) {
                const int v = 255 - 20 * (col - 32);
                r = 250 - d, g = 140 - d, b = v - d;
            } else {
                r = g = b = 255 - 30 * row;
            }
            const RgbValue c = Rgb(r, g, b);
            // Grid cells carry number 0 and their RgbText as name; column 39 of row 0 is
            // "255,255,255".
            cells.push_back({c, 0, RgbText(c)});
        }
    }
    return cells;
}

std::vector<PaletteMenuItem> PaletteMenu(db::Database &db, const PaletteList &allowed)
{
    std::vector<PaletteMenuItem> items;
    const bool all = IsAllPalettes(allowed);
    for (const PaletteRec &p : ListPalettes(db)) {
        // A restricted list shows only listed palettes that exist, in listing order rather than
        // the list's order; numbers missing from the table are dropped.
        if (all || std::find(allowed.begin(), allowed.end(), p.Nr) != allowed.end())
            items.push_back({PaletteMenuItem::Palette, p.Name, p.Nr});
    }
    if (all) {
        items.push_back({PaletteMenuItem::Separator, QStringLiteral("-"), 0});
        items.push_back({PaletteMenuItem::RgbGrid, QStringLiteral("RGB"), 0});
        items.push_back({PaletteMenuItem::FreeColor, QStringLiteral("произвольный"), 0});
    }
    return items;
}

PaletteGrid::PaletteGrid(int cellCount, int palette, int gridTop)
    : m_count(std::max(cellCount, 0)), m_palette(palette), m_top(gridTop),
      m_highestColumn(HighestColumn(cellCount, palette))
{
    // Rounds up: for 10 cells of an ordinary palette the highest column is 6, giving 7 columns and
    // (10 + 6) / 7 = 2 rows; an empty grid has 0 rows.
    m_rows = (m_count + m_highestColumn) / (m_highestColumn + 1);
}

int PaletteGrid::HighestColumn(int cellCount, int palette)
{
    if (palette == RgbGridPalette) return 39;
    if (palette == 0) return 23;
    // Otherwise the width follows the square root: 101 cells give 2 * sqrt(100) = 20, so 21
    // columns, with the highest column capped at 50.
    if (cellCount <= 1) return 0;
    return int(std::min<qint64>(app::RoundHalfEven(2 * std::sqrt(double(cellCount - 1))), 50));
}

QRect PaletteGrid::cellRect(int cell) const
{
    return QRect(column(cell) * CellStep, m_top + row(cell) * CellStep, CellStep, CellStep);
}

int PaletteGrid::cellAt(QPoint pos) const
{
    // Checked first because with 0 rows the clamps below would yield a negative row.
    if (m_count == 0) return -1;
    // Positions left of or above the grid map to column or row 0; past the right or bottom edge
    // they clamp to the last column and row.
    int col = pos.x() >= 0 ? pos.x() / CellStep : 0;
    int row = pos.y() - m_top >= 0 ? (pos.y() - m_top) / CellStep : 0;
    col = std::min(col, m_highestColumn);
    row = std::min(row, m_rows - 1);
    // Example: 10 cells in 7 columns, pointer in row 1 past the right edge: column 6, 1 * 7 + 6 =
    // 13, clamped to cell 9, the short row's last cell.
    return std::min(row * (m_highestColumn + 1) + col, m_count - 1);
}

QSize PaletteGrid::clientSize() const
{
    // Twips(5000) is 334 pixels and Twips(4095) 273; the RGB grid's 40 columns of 15 pixels (600)
    // already exceed its minimum.
    const int minWidth = m_palette == RgbGridPalette ? Twips(4095) : Twips(5000);
    return {std::max((m_highestColumn + 1) * CellStep, minWidth), m_top + m_rows * CellStep};
}

} // namespace catalogue
