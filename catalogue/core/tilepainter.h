#pragma once
// TilePainter: draws the picture tiles of the catalogue tree (7 columns, 5 visible rows, a name
// strip under each picture, a red corner on a model with variants, a placeholder where a model has
// no picture yet) and maps mouse positions and arrow keys onto the tile cursor.

#include "tilelistmodel.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QSize>

class QPainter;

namespace catalogue
{

// The tile box is laid out for this width; other widths scale the tiles.
constexpr int TileBoxWidth = 556;
constexpr int TileCellWidth = 77;
constexpr int TileCellHeight = 90;
constexpr int TileNameWidth = 73;

struct TileCursor {
    int row = -1; // within the visible rows; -1: none
    int col = -1;
    bool sunken = false;
    bool valid() const { return row >= 0 && col >= 0; }
};

// The font of the tile names.
QFont TileFont();
// Cuts characters from the end until the name is narrower than maxWidth pixels.
QString FitTileName(const QString &name, const QFontMetrics &metrics, int maxWidth = TileNameWidth);
// The box height that shows five rows for a box width.
int TileBoxHeight(int width);

// Clears the box and draws the visible tiles from row `scroll` on, and the cursor.
void PaintTiles(QPainter &p, const QSize &box, const std::vector<Tile> &tiles, int scroll,
                const TileCursor &cursor);
// The placeholder drawn where a tile has no picture.
void PaintMissingPicture(QPainter &p, const QRect &area);

// Index of the tile at a visible cell, or -1 past the last tile.
int TileIndex(int count, int scroll, int row, int col);
// The visible cell under a point (column at most 6, row at most 4), moved back onto the last
// tile when it lies past it. False when there are no tiles.
bool TileCellAt(const QPoint &pt, int boxWidth, int count, int scroll, int &row, int &col);
// Moves a cell back onto the last row and column that hold a tile.
void ClampTileCell(int count, int scroll, int &row, int &col);
// Arrow keys: one tile; down from the fifth visible row or up from the first scrolls by one row
// when there is one; left and right stop at the edges. Returns whether anything changed.
bool MoveTileCursor(int count, int scrollMax, int dRow, int dCol, int &row, int &col, int &scroll);

} // namespace catalogue
