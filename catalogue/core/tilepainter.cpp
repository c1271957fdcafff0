/*
 * Paints the tile grid into a box scaled from the layout width, and converts between visible
 * cells, tile indexes and the scroll row. PaintTiles draws rows scroll to scroll+4, seven tiles a
 * row. For each tile it draws the placeholder, the image as it is, or the image scaled with its
 * aspect kept, then the name strip, the red corner for variants and the cut name. The cursor frame
 * comes last. The cell helpers share one mapping, index = (scroll + row) * 7 + col, and keep the
 * cursor on a tile that exists.
 */
#include "tilepainter.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace catalogue
{

namespace
{

// Stored colours are Windows values: red in the low byte.
QColor win(quint32 bgr)
{
    // win(255) gives QColor(255, 0, 0), which is red.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

int px(double v)
{
    // Rounds to the nearest pixel, with halves going away from zero.
    return int(std::lround(v));
}

// Draws a two-pixel frame: light on the top and left and dark on the bottom and right when raised,
// the other way round when sunken, and an inner grey line on the dark side.
void edge(QPainter &p, const QRect &r, bool sunken)
{
    const QColor light(255, 255, 255), mid(160, 160, 160), dark(64, 64, 64);
    const QColor tl = sunken ? dark : light, br = sunken ? light : dark;
    p.setPen(tl);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(br);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(mid);
    const QRect in = r.adjusted(1, 1, -1, -1);
    if (sunken) {
        p.drawLine(in.topLeft(), in.topRight());
        p.drawLine(in.topLeft(), in.bottomLeft());
    } else {
        p.drawLine(in.bottomLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomRight());
    }
}

} // namespace

QFont TileFont()
{
    QFont f;
    // The pixel size is fixed and does not follow the box scale; only the placeholder's label
    // scales.
    f.setPixelSize(10);
    return f;
}

QString FitTileName(const QString &name, const QFontMetrics &metrics, int maxWidth)
{
    QString s = name;
    // Drops one character at a time until the width is strictly below maxWidth, so a very narrow
    // limit can leave an empty string.
    while (!s.isEmpty() && metrics.horizontalAdvance(s) >= maxWidth)
        s.chop(1);
    return s;
}

int TileBoxHeight(int width)
{
    const double s = double(width) / TileBoxWidth;
    // A width of 556 gives 3 + 90*5 = 453, and a width of 1112 gives 3 + 900 = 903.
    return px(3 + TileCellHeight * TileListModel::VisibleRows * s);
}

void PaintMissingPicture(QPainter &p, const QRect &area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(area, QColor(246, 246, 246));
    p.setPen(QPen(QColor(185, 185, 185), 1, Qt::DashLine));
    p.drawRect(area.adjusted(0, 0, -1, -1));
    // A cabinet outline with two doors, so the tile still reads as a catalogue model.
    const int w = area.width(), h = area.height();
    // For a 73 x 73 area the body starts 21 pixels in and 12 down, and is 29 x 29.
    const QRect body(area.left() + w * 3 / 10, area.top() + h / 6, w * 2 / 5, h * 2 / 5);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(body);
    p.drawLine(body.center().x(), body.top(), body.center().x(), body.bottom());
    // Two short handles, 6 pixels tall, on either side of the centre line.
    p.drawLine(body.center().x() - 3, body.center().y() - 3, body.center().x() - 3, body.center().y() + 3);
    p.drawLine(body.center().x() + 3, body.center().y() - 3, body.center().x() + 3, body.center().y() + 3);
    QFont f = TileFont();
    // The label follows the tile width but is never below 8 pixels: a 73-pixel area gives 9.
    f.setPixelSize(std::max(8, px(9.0 * w / TileNameWidth)));
    p.setFont(f);
    p.setPen(QColor(140, 140, 140));
    p.drawText(QRect(area.left(), body.bottom() + 2, w, area.bottom() - body.bottom() - 2),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("нет рисунка"));
    p.restore();
}

void PaintTiles(QPainter &p, const QSize &box, const std::vector<Tile> &tiles, int scroll,
                const TileCursor &cursor)
{
    // The whole box is cleared first, so cells past the last tile stay white.
    p.fillRect(QRect(QPoint(0, 0), box), Qt::white);
    const double s = double(box.width()) / TileBoxWidth;
    const int cols = TileListModel::Columns;
    const QFont font = TileFont();
    p.setFont(font);
    const QFontMetrics fm(font);
    const int count = int(tiles.size());
    // j is the absolute row in the list, and y is placed by j - scroll.
    for (int j = scroll; j <= scroll + TileListModel::VisibleRows - 1; ++j) {
        for (int k = 0; k < cols; ++k) {
            const int i = j * cols + k;
            // Leaves the row at the first missing tile; later rows then break at once.
            if (i >= count) break;
            const Tile &t = tiles[size_t(i)];
            const int x = px(3 + TileCellWidth * k * s);
            const int y = px(3 + TileCellHeight * (j - scroll) * s);
            const QRect area(x, y, px(TileNameWidth * s), px(TileNameWidth * s));
            if (t.picture.isNull()) {
                PaintMissingPicture(p, area);
            } else if (t.picture.width() <= px((TileCellWidth - 2) * s) && t.picture.height() <= px(74 * s)) {
                p.drawImage(QPoint(x, y), t.picture);
            } else {
                const QImage scaled =
                    t.picture.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
                p.drawImage(QPoint(x + (area.width() - scaled.width()) / 2,
                                   y + (area.height() - scaled.height()) / 2),
                            scaled);
            }
            // The strip starts 74*s below the tile top. Its 73 x 12 size, the corner offsets and
            // the name font stay in unscaled pixels, while positions scale with s.
            const int strip = px(y + 74 * s);
            p.fillRect(QRect(x, strip, TileNameWidth, 12), win(15990012));
            if (t.variants) {
                p.setPen(Qt::NoPen);
                p.setBrush(win(255));
                // A right triangle with 6-pixel legs in the bottom-right corner of the picture.
                p.drawPolygon(
                    QPolygon({QPoint(x + 73, y + 67), QPoint(x + 73, y + 73), QPoint(x + 67, y + 73)}));
                p.setBrush(Qt::NoBrush);
            }
            const QString name = FitTileName(t.name, fm);
            const int tw = fm.horizontalAdvance(name);
            p.setPen(Qt::black);
            // Centred on x + 36.5*s, half the picture width, with the baseline one ascent below
            // the top of the strip.
            p.drawText(QPointF(x + 36.5 * s - tw / 2.0, strip + fm.ascent()), name);
        }
    }
    // The frame is drawn only when the cursor cell holds a tile.
    if (cursor.valid() && TileIndex(count, scroll, cursor.row, cursor.col) >= 0) {
        // The frame starts at the cell origin without the 3-pixel margin and spans 79 x 92 layout
        // pixels, so it surrounds the picture and its strip.
        const QRect r(
            QPoint(px(TileCellWidth * cursor.col * s), px(TileCellHeight * cursor.row * s)),
            QPoint(px((TileCellWidth * cursor.col + 79) * s), px((TileCellHeight * cursor.row + 92) * s)));
        // The -1 keeps the right and bottom lines inside the rectangle.
        edge(p, r.adjusted(0, 0, -1, -1), cursor.sunken);
    }
}

int TileIndex(int count, int scroll, int row, int col)
{
    // Only negative rows are rejected. With 40 tiles, scroll 1 and row 4, column 3 gives 5*7+3 =
    // 38, and column 5 gives 40, so -1.
    if (row < 0 || col < 0 || col >= TileListModel::Columns) return -1;
    const int i = (scroll + row) * TileListModel::Columns + col;
    return i < count ? i : -1;
}

void ClampTileCell(int count, int scroll, int &row, int &col)
{
    if (count <= 0) return;
    const int last = count - 1;
    // The last row is counted from the scroll row, and a negative value puts the cursor on row 0.
    const int lastRow = last / TileListModel::Columns - scroll;
    if (row > lastRow) row = std::max(0, lastRow);
    // With 40 tiles and scroll 1, the cell at row 4, column 6 would be index 41 > 39, so the
    // column becomes 39 % 7 = 4.
    if ((scroll + row) * TileListModel::Columns + col > last) col = last % TileListModel::Columns;
}

bool TileCellAt(const QPoint &pt, int boxWidth, int count, int scroll, int &row, int &col)
{
    if (count <= 0) return false;
    const double s = double(boxWidth) / TileBoxWidth;
    // Divides by the scaled cell size, so points in the margins go to the nearest edge cell.
    col = std::clamp(int(std::floor(pt.x() / (TileCellWidth * s))), 0, TileListModel::Columns - 1);
    row = std::clamp(int(std::floor(pt.y() / (TileCellHeight * s))), 0, TileListModel::VisibleRows - 1);
    ClampTileCell(count, scroll, row, col);
    return true;
}

bool MoveTileCursor(int count, int scrollMax, int dRow, int dCol, int &row, int &col, int &scroll)
{
    if (count <= 0) return false;
    const int oldRow = row, oldCol = col, oldScroll = scroll;
    // Without a cursor, any key puts it on the first visible cell, whatever the direction.
    if (row < 0 || col < 0) {
        row = 0;
        col = 0;
    } else {
        // Left and right stop at columns 0 and 6 and never wrap to another row.
        col = std::clamp(col + dCol, 0, TileListModel::Columns - 1);
        if (dRow > 0) {
            // At the fifth row, down scrolls instead, but only while scroll is below scrollMax; up
            // works the same way at the first row.
            if (row < TileListModel::VisibleRows - 1)
                ++row;
            else if (scroll < scrollMax)
                ++scroll;
        } else if (dRow < 0) {
            if (row > 0)
                --row;
            else if (scroll > 0)
                --scroll;
        }
    }
    // Clamping afterwards puts a move into a short last row onto its last tile.
    ClampTileCell(count, scroll, row, col);
    return row != oldRow || col != oldCol || scroll != oldScroll;
}

} // namespace catalogue
