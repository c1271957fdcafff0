#pragma once
// TileBox: the picture box of the catalogue tree that shows the model tiles, follows the mouse and
// the arrow keys with the tile cursor and reports the tile clicked (or entered).

#include "tilelistmodel.h"
#include "tilepainter.h"

#include <QWidget>

class TileBox : public QWidget
{
    Q_OBJECT

public:
    explicit TileBox(catalogue::TileListModel *tiles, QWidget *parent = nullptr);

    int scroll() const { return m_scroll; }
    void setScroll(int row);
    const catalogue::TileCursor &cursor() const { return m_cursor; }
    // Index of the tile under the cursor, -1 when none.
    int currentTile() const;
    void setCurrentTile(int index);
    // Clicks the tile under the cursor (as Enter does).
    void clickCurrent();
    // The box as drawn, for pictures of the window.
    QImage render() const;

    QSize sizeHint() const override;

signals:
    void tileClicked(int index);
    void scrolled(int row);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void onReset();

    catalogue::TileListModel *m_tiles;
    catalogue::TileCursor m_cursor;
    int m_scroll = 0;
    bool m_pressed = false;
};
