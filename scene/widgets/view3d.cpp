/*
 * Draws a 2D view of the Scene with QPainter into an off-screen image, m_picture, and paints that
 * image plus an interaction overlay on the widget. A second image, m_back, holds the scene without
 * the selection. The selection pass draws over m_picture and records the rectangles it touched in
 * m_overBack, so the next pass can copy just those back from m_back. Mouse, key and focus events
 * go to an Interaction object, which reports overlays, tips, cursor shapes and context menus back.
 * Some calls convert pixels to scene coordinates through m_view, and resizes reallocate both
 * images and redraw.
 */
#include "view3d.h"

#include "scene.h"
#include "viewpainter.h"
#include "viewpicture.h"

#include "interactionhost.h"
#include "utilities.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyleHints>
#include <QToolTip>
#include <cstring>

namespace scene
{

View3d::View3d(Scene &scene, ToolState &tools, QWidget *parent, int dimension)
    : QWidget(parent), m_scene(scene), m_view(dimension), m_interaction(scene, tools, m_view, this)
{
    // Every paint covers the exposed area from m_picture, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // An inserted object follows the mouse with no button held, and the wall tool draws its rubber band.
    setMouseTracking(true);
    // The size is taken from the first resize: the layout has not placed the widget yet, and scaling
    // the view from a provisional size would distort it.
    m_view.setPicSize(0, 0);
    // Until the first resize both images are 1x1.
    ensureBuffers();
}

void View3d::SetDimension(int dimension)
{
    m_view.SetDimension(dimension);
}

void View3d::updateIsMain()
{
    // The large view sits at the window's left edge (within 2 pixels).
    m_isMain = isWindow() || mapTo(window(), QPoint(0, 0)).x() < 2;
}

void View3d::ensureBuffers()
{
    // At least 1x1 so a zero-sized widget still has valid images. A size change discards both
    // contents and the recorded rectangles, which refer to the old images.
    const QSize sz(std::max(1, width()), std::max(1, height()));
    if (m_picture.size() != sz) {
        m_picture = QImage(sz, QImage::Format_RGB32);
        m_picture.fill(Qt::white);
        m_back = QImage(sz, QImage::Format_RGB32);
        m_back.fill(Qt::white);
        m_overBack.clear();
    }
}

void View3d::restoreBack()
{
    // Part by part, only what was drawn over: a drag repeats this on every mouse move.
    const QRect all = m_picture.rect();
    for (const QRect &drawn : m_overBack) {
        const QRect r = drawn & all;
        if (r.isEmpty()) continue;
        // Each rectangle is clipped to the image; bytes and from are its width and left edge in
        // bytes, 4 per RGB32 pixel.
        const size_t bytes = size_t(r.width()) * sizeof(QRgb), from = size_t(r.left()) * sizeof(QRgb);
        uchar *to = m_picture.bits();
        const uchar *back = m_back.constBits();
        // Both images always share size and format, so one stride serves both.
        const qsizetype stride = m_picture.bytesPerLine();
        // Row by row, because a rectangle is usually narrower than a scan line.
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(to + y * stride + from, back + y * stride + from, bytes);
    }
    m_overBack.clear();
}

void View3d::ShowPic(bool withoutSelected, bool onlySelected, bool onlyWalls)
{
    ensureBuffers();
    ViewPaintOptions opt;
    opt.isMain = m_isMain;
    opt.labelCache = &m_labels;
    if (onlySelected) {
        // The selection is drawn over the background layer: what the last selection pass drew is put
        // back from it first, and only that and what is drawn now are shown again.
        QRegion changed;
        // The previous selection pass's rectangles are gathered before restoreBack clears them, so
        // the erased selection is repainted too.
        for (const QRect &r : std::as_const(m_overBack))
            changed += r;
        restoreBack();
        // ViewPainter gets m_overBack to hold what this pass draws.
        opt.drawn = &m_overBack;
        QPainter p(&m_picture);
        ViewPainter(m_scene, p, m_view, opt).paint(ViewPass::OnlySelected);
        p.end();
        for (const QRect &r : std::as_const(m_overBack))
            changed += r;
        if (!changed.isEmpty()) update(changed);
        return;
    }
    overBackAll();
    // The walls-only pass draws over the current picture instead of clearing it.
    if (!onlyWalls) m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    if (onlyWalls) {
        ViewPainter(m_scene, p, m_view, opt).paint(ViewPass::OnlyWalls);
        p.end();
        update();
        return;
    }
    ViewPainter(m_scene, p, m_view, opt).paint(withoutSelected ? ViewPass::WithoutSelected : ViewPass::All);
    p.end();
    // After a pass without the selection the picture becomes the new background layer: one
    // whole-image copy into m_back and no rectangles left to restore. No repaint is requested
    // here.
    if (withoutSelected) {
        std::memcpy(m_back.bits(), m_picture.constBits(), size_t(m_picture.sizeInBytes()));
        m_overBack.clear();
    } else
        update();
}

void View3d::redraw()
{
    // Background first, then the selection over it; the selection pass restores from m_back, so
    // m_back must be fresh first.
    ShowPic(true);
    ShowPic(false, true);
}

void View3d::ShowWalls()
{
    ShowPic(false, false, true);
}

void View3d::ShowPodiums(bool onlyLast)
{
    ensureBuffers();
    // With onlyLast, what the previous pass drew over the background is put back first.
    if (onlyLast) restoreBack();
    overBackAll();
    QPainter p(&m_picture);
    ViewPaintOptions opt;
    opt.isMain = m_isMain;
    ViewPainter(m_scene, p, m_view, opt).drawPodiums(onlyLast);
    p.end();
    update();
}

bool View3d::Zoom(float percent)
{
    // The centre of the widget, e.g. (400, 300) for an 800x600 view.
    return ZoomAt(percent, QPointF(width() / 2.0, height() / 2.0));
}

bool View3d::ZoomAt(float percent, const QPointF &pixel)
{
    // The picture size is set from the widget first so the zoom uses the current size.
    m_view.setPicSize(width(), height());
    // A refused zoom returns false without emitting zoomed or redrawing.
    if (!m_view.zoomAbout(percent, float(pixel.x()), float(pixel.y()))) return false;
    emit zoomed();
    redraw();
    if (isVisible()) setFocus();
    return true;
}

void View3d::OptFit(int wid, int hei, bool dontRefresh)
{
    // Only a fit for the widget's own size, given or defaulted by negative sizes, redraws; a fit
    // for another size leaves the screen picture as it is.
    const bool own = wid < 0 || hei < 0 || (wid == width() && hei == height());
    if (wid < 0 || hei < 0) {
        wid = width();
        hei = height();
    }
    m_view.optFit(m_scene, wid, hei);
    if (!dontRefresh && own) redraw();
}

void View3d::OptimalFit(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
    m_view.optimalFit(m_scene, minX, maxX, minY, maxY, minZ, maxZ, width(), height());
}

bool View3d::MakePic(const QString &folder, QString *error)
{
    return ViewPicture::MakePic(m_scene, m_view, folder, error);
}

void View3d::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Only the exposed rectangle is copied. The overlay is drawn on top at each paint, never into
    // m_picture, so it needs no restore.
    p.drawImage(event->rect(), m_picture, event->rect());
    paintOverlay(p);
}

void View3d::paintOverlay(QPainter &p)
{
    using K = Interaction::OverlayKind;
    const Interaction::Overlay &o = m_interaction.overlay();
    if (o.kind == K::None) return;
    // Overlay points are scene coordinates, converted to pixels at paint time.
    auto px = [this](const QPointF &mm) { return m_view.toPixel(float(mm.x()), float(mm.y())); };
    const QColor red(255, 0, 0);
    switch (o.kind) {
    case K::RubberBand: {
        QPen pen(red, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(px(o.a), px(o.b)).normalized());
        break;
    }
    case K::PartRect:
        p.setPen(QPen(red, 1));
        p.drawRect(QRectF(px(o.a), px(o.b)).normalized());
        break;
    case K::WallSegment: {
        p.setPen(QPen(red, 1));
        p.drawLine(px(o.a), px(o.b));
        // The wall's other face, 100 mm to the left seen from start to end, and the stroke joining it.
        const QPointF d = o.b - o.a;
        const double len = std::hypot(d.x(), d.y());
        // A zero-length segment draws only the line itself, with no division by zero.
        if (len > 0) {
            // For a segment from (0,0) to (1000,0): d is (1000,0), len is 1000 and n is (0,-100).
            const QPointF n(d.y() / len * 100, -d.x() / len * 100);
            p.drawLine(px(o.a + n), px(o.b + n));
            p.drawLine(px(o.a), px(o.a + n));
        }
        break;
    }
    case K::PodiumSegment: {
        p.setPen(QPen(red, 1));
        // Closes the outline: the points so far, the current segment a to b, and b back to the
        // first point (a when there are none).
        for (int k = 1; k < o.podium.size(); ++k)
            p.drawLine(px(o.podium[k - 1]), px(o.podium[k]));
        p.drawLine(px(o.a), px(o.b));
        const QPointF first = o.podium.isEmpty() ? o.a : o.podium.first();
        p.drawLine(px(o.b), px(first));
        break;
    }
    case K::PendingItem:
        // The segment that the next click makes a piece of.
        p.setPen(QPen(red, 1));
        p.setBrush(Qt::NoBrush);
        for (int k = 1; k < o.podium.size(); ++k)
            p.drawLine(px(o.podium[k - 1]), px(o.podium[k]));
        break;
    default:
        break;
    }
}

void View3d::SetMousePtSelRect(const QPoint &pixel)
{
    m_interaction.SetMousePtSelRect(
        QPointF(m_view.pixelToH(float(pixel.x())), m_view.pixelToV(float(pixel.y()))));
}

bool View3d::SelectObjects(const QPoint &pixel)
{
    return m_interaction.SelectObjects(
        QPointF(m_view.pixelToH(float(pixel.x())), m_view.pixelToV(float(pixel.y()))));
}

bool View3d::MoveSelectedObjects(const QPoint &pixel, bool notShow)
{
    return m_interaction.MoveSelectedObjects(
        QPointF(m_view.pixelToH(float(pixel.x())), m_view.pixelToV(float(pixel.y()))), notShow);
}

void View3d::setCursorShape(int shape)
{
    setCursor(QCursor(Qt::CursorShape(shape)));
}

void View3d::showTip(const QString &text)
{
    setToolTip(text);
    // An empty text also hides a shown tip; a tip appears only while the widget is visible.
    if (text.isEmpty())
        QToolTip::hideText();
    else if (isVisible())
        QToolTip::showText(QCursor::pos(), text, this);
}

QPoint View3d::toGlobal(const QPointF &pixel) const
{
    return mapToGlobal(pixel.toPoint());
}

void View3d::ignorePressesForDoubleClick(const QPoint &globalPos)
{
    // Starts a window of one double-click interval in which presses near globalPos are swallowed,
    // with no buttons swallowed yet.
    m_ignoreSince.start();
    m_ignoreAt = globalPos;
    m_swallowed = {};
}

void View3d::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (m_ignoreSince.isValid()) {
        // Near means a Manhattan distance within the platform's double-click distance, but at
        // least 4 pixels: a press 3 px right and 2 px down has length 5.
        const int near = std::max(4, QGuiApplication::styleHints()->mouseDoubleClickDistance());
        if (m_ignoreSince.elapsed() <= QApplication::doubleClickInterval() &&
            (event->globalPosition().toPoint() - m_ignoreAt).manhattanLength() <= near) {
            // The button is remembered so its release is swallowed too.
            m_swallowed |= event->button();
            return;
        }
        // The first press outside the window ends it.
        m_ignoreSince.invalidate();
    }
    // m_pressed lets the release handler ignore releases whose press this widget did not pass on.
    m_pressed |= event->button();
    m_interaction.mouseDown(int(event->button()), event->position(), int(event->modifiers()));
}

void View3d::mouseMoveEvent(QMouseEvent *event)
{
    // Only the focused picture follows the mouse, and never while a scene is loading.
    if (!hasFocus() || app::LoadingScene()) return;
    m_interaction.mouseMove(int(event->buttons()), event->position(), int(event->modifiers()));
}

void View3d::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_swallowed & event->button()) {
        m_swallowed &= ~event->button();
        return;
    }
    if (!(m_pressed & event->button())) return;
    m_pressed &= ~event->button();
    // A true result from mouseUp asks the host for its context menu at the release point.
    if (m_interaction.mouseUp(int(event->button()), event->position(), int(event->modifiers())))
        m_interaction.host().contextMenu(mapToGlobal(event->position().toPoint()));
}

void View3d::keyPressEvent(QKeyEvent *event)
{
    // Keys the interaction does not use go to QWidget, which passes them on to the parent.
    if (!m_interaction.keyDown(event->key(), int(event->modifiers()))) QWidget::keyPressEvent(event);
}

void View3d::keyReleaseEvent(QKeyEvent *event)
{
    m_interaction.keyUp(event->key(), int(event->modifiers()));
}

void View3d::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_interaction.focusIn();
}

bool View3d::event(QEvent *event)
{
    // Arrow keys pan the view instead of moving the focus to the next control.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        switch (k->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Returning true keeps QWidget::event from seeing these keys.
            keyPressEvent(k);
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void View3d::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The view is resized before the buffers, so the redraw uses both at the new size. The main
    // flag is re-evaluated because layout may have moved the widget.
    m_view.resizeTo(width(), height());
    ensureBuffers();
    updateIsMain();
    if (isVisible()) redraw();
}

void View3d::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A move can change whether the left edge is at the window's left.
    updateIsMain();
}

} // namespace scene
