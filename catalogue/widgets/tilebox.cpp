/*
 * Shows the model's tiles as a fixed-size grid in a scrollable window and drives a tile cursor
 * from the mouse, arrow keys and wheel. The cursor row counts visible rows, not model rows, so
 * every change to m_scroll must be followed by clamping or recomputing the cursor. Clicks become
 * tileClicked and scroll changes become scrolled. Model resets clear the cursor and scroll, while
 * data changes only repaint.
 */
#include "tilebox.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

using namespace catalogue;

TileBox::TileBox(TileListModel *tiles, QWidget *parent) : QWidget(parent), m_tiles(tiles)
{
    setObjectName(QStringLiteral("Pic"));
    // Mouse tracking makes mouseMoveEvent fire with no button held, so the cursor follows hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt skips erasing the background, so PaintTiles must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(TileBoxWidth, TileBoxHeight(TileBoxWidth));
    connect(tiles, &QAbstractItemModel::modelReset, this, &TileBox::onReset);
    connect(tiles, &QAbstractItemModel::dataChanged, this, [this] { update(); });
}

QSize TileBox::sizeHint() const
{
    return {TileBoxWidth, TileBoxHeight(TileBoxWidth)};
}

void TileBox::onReset()
{
    m_cursor = {};
    m_scroll = 0;
    m_pressed = false;
    update();
}

void TileBox::setScroll(int row)
{
    // Returning early when the clamped row is unchanged keeps scrolled from being emitted for
    // no-op calls.
    row = std::clamp(row, 0, m_tiles->ScrollMax());
    if (row == m_scroll) return;
    m_scroll = row;
    // The cursor keeps its visible row across a scroll, so it is clamped to stay on an existing
    // tile.
    if (m_cursor.valid()) ClampTileCell(m_tiles->count(), m_scroll, m_cursor.row, m_cursor.col);
    update();
    emit scrolled(row);
}

int TileBox::currentTile() const
{
    return m_cursor.valid() ? TileIndex(m_tiles->count(), m_scroll, m_cursor.row, m_cursor.col) : -1;
}

void TileBox::setCurrentTile(int index)
{
    if (index < 0 || index >= m_tiles->count()) return;
    const int row = index / TileListModel::Columns;
    // This is the minimal scroll that brings the row into view: with scroll 0 and VisibleRows V, a
    // tile on row V scrolls to 1 and lands on visible row V-1.
    if (row < m_scroll)
        setScroll(row);
    else if (row > m_scroll + TileListModel::VisibleRows - 1)
        setScroll(row - TileListModel::VisibleRows + 1);
    m_cursor.row = row - m_scroll;
    m_cursor.col = index % TileListModel::Columns;
    m_cursor.sunken = false;
    update();
}

void TileBox::clickCurrent()
{
    const int i = currentTile();
    if (i < 0) return;
    m_cursor.sunken = true;
    // repaint draws synchronously, so the sunken look is on screen before the tileClicked handlers
    // run.
    repaint();
    emit tileClicked(i);
    m_cursor.sunken = false;
    update();
}

QImage TileBox::render() const
{
    QImage img(size(), QImage::Format_RGB32);
    QPainter p(&img);
    PaintTiles(p, size(), m_tiles->tiles(), m_scroll, m_cursor);
    return img;
}

void TileBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintTiles(p, size(), m_tiles->tiles(), m_scroll, m_cursor);
}

void TileBox::mouseMoveEvent(QMouseEvent *e)
{
    int row = 0, col = 0;
    // Moves outside any tile leave the cursor as it was.
    if (!TileCellAt(e->position().toPoint(), width(), m_tiles->count(), m_scroll, row, col)) return;
    const bool sunken = e->buttons() != Qt::NoButton;
    // Repaints only when the cell or the pressed look changes, not on every pixel of movement.
    if (row != m_cursor.row || col != m_cursor.col || sunken != m_cursor.sunken) {
        m_cursor = {row, col, sunken};
        update();
    }
}

void TileBox::mousePressEvent(QMouseEvent *e)
{
    // Focus is taken even for other buttons or misses, so the arrow keys work after any click.
    setFocus(Qt::MouseFocusReason);
    int row = 0, col = 0;
    if (e->button() != Qt::LeftButton ||
        !TileCellAt(e->position().toPoint(), width(), m_tiles->count(), m_scroll, row, col))
        return;
    // The release only counts when the press began on a tile.
    m_pressed = true;
    m_cursor = {row, col, true};
    update();
}

void TileBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    m_cursor.sunken = false;
    update();
    // Nothing happens past the last tile: the release position itself must hold one.
    const QPoint pt = e->position().toPoint();
    // The cell size is scaled by width()/TileBoxWidth. At the fixed size this is 1, so x = 2.5
    // cell widths gives column 2.
    const int col = int(pt.x() / (TileCellWidth * double(width()) / TileBoxWidth));
    const int row = int(pt.y() / (TileCellHeight * double(width()) / TileBoxWidth));
    const int i = TileIndex(m_tiles->count(), m_scroll, std::min(row, TileListModel::VisibleRows - 1), col);
    // The release may land on a different tile than the press, and that tile is the one reported.
    if (i >= 0 && rect().contains(pt)) emit tileClicked(i);
}

bool TileBox::event(QEvent *e)
{
    // Names are cut to the tile's width; the whole name shows as a tip.
    if (e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        int row = 0, col = 0;
        const QPoint pt = he->pos();
        const int i = TileCellAt(pt, width(), m_tiles->count(), m_scroll, row, col)
                          ? TileIndex(m_tiles->count(), m_scroll,
                                      int(pt.y() / (TileCellHeight * double(width()) / TileBoxWidth)),
                                      int(pt.x() / (TileCellWidth * double(width()) / TileBoxWidth)))
                          : -1;
        if (i >= 0)
            QToolTip::showText(he->globalPos(), m_tiles->tiles()[size_t(i)].name, this);
        else
            QToolTip::hideText();
        // Every tooltip event is consumed here, so the base class never shows its own tip.
        return true;
    }
    return QWidget::event(e);
}

void TileBox::leaveEvent(QEvent *)
{
    // A focused box keeps its cursor for keyboard use after the mouse leaves.
    if (!hasFocus() && m_cursor.valid()) {
        m_cursor = {};
        update();
    }
}

void TileBox::keyPressEvent(QKeyEvent *e)
{
    int dRow = 0, dCol = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        dCol = -1;
        break;
    case Qt::Key_Right:
        dCol = 1;
        break;
    case Qt::Key_Up:
        dRow = -1;
        break;
    case Qt::Key_Down:
        dRow = 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        clickCurrent();
        return;
    default:
        // Other keys go to the base class, so Tab and shortcuts still propagate.
        QWidget::keyPressEvent(e);
        return;
    }
    // MoveTileCursor works on copies, and the copies are kept only when it reports a move.
    int row = m_cursor.row, col = m_cursor.col, scroll = m_scroll;
    if (MoveTileCursor(m_tiles->count(), m_tiles->ScrollMax(), dRow, dCol, row, col, scroll)) {
        const bool scrolledNow = scroll != m_scroll;
        m_scroll = scroll;
        m_cursor = {row, col, false};
        update();
        if (scrolledNow) emit scrolled(m_scroll);
    }
}

void TileBox::wheelEvent(QWheelEvent *e)
{
    // One wheel notch is 120 units. Smaller deltas give zero steps and are dropped, not summed.
    // Wheel up (positive) lowers the scroll: 240 gives 2 steps and moves two rows up.
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0) setScroll(m_scroll - steps);
}
