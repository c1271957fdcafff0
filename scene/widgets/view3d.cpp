#include "view3d.h"

#include "scene.h"
#include "viewpainter.h"
#include "viewpicture.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstring>

namespace scene
{

View3d::View3d(QWidget *parent, int dimension) : QWidget(parent), m_view(dimension)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The size is taken from the first resize: the layout has not placed the widget yet, and scaling
    // the view from a provisional size would distort it.
    m_view.setPicSize(0, 0);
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
    const QSize sz(std::max(1, width()), std::max(1, height()));
    if (m_picture.size() != sz) {
        m_picture = QImage(sz, QImage::Format_RGB32);
        m_picture.fill(Qt::white);
        m_back = QImage(sz, QImage::Format_RGB32);
        m_back.fill(Qt::white);
        m_pictureIsBack = true;
    }
}

void View3d::ShowPic(bool withoutSelected, bool onlySelected, bool onlyWalls)
{
    ensureBuffers();
    ViewPaintOptions opt;
    opt.isMain = m_isMain;
    if (onlySelected) {
        // Plain copy of the background layer: cheaper than a painter blit and keeps m_picture's storage.
        // Right after the background pass the picture is that layer already.
        if (!m_pictureIsBack) std::memcpy(m_picture.bits(), m_back.constBits(), size_t(m_back.sizeInBytes()));
        m_pictureIsBack = false;
        QPainter p(&m_picture);
        ViewPainter(p, m_view, opt).paint(ViewPass::OnlySelected);
        p.end();
        update();
        return;
    }
    m_pictureIsBack = false;
    if (!onlyWalls) m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    if (onlyWalls) {
        ViewPainter(p, m_view, opt).paint(ViewPass::OnlyWalls);
        p.end();
        update();
        return;
    }
    ViewPainter(p, m_view, opt).paint(withoutSelected ? ViewPass::WithoutSelected : ViewPass::All);
    p.end();
    if (withoutSelected) {
        std::memcpy(m_back.bits(), m_picture.constBits(), size_t(m_picture.sizeInBytes()));
        m_pictureIsBack = true;
    } else
        update();
}

void View3d::redraw()
{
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
    m_pictureIsBack = false;
    if (onlyLast) std::memcpy(m_picture.bits(), m_back.constBits(), size_t(m_back.sizeInBytes()));
    QPainter p(&m_picture);
    ViewPaintOptions opt;
    opt.isMain = m_isMain;
    ViewPainter(p, m_view, opt).drawPodiums(onlyLast);
    p.end();
    update();
}

bool View3d::Zoom(float percent)
{
    m_view.setPicSize(width(), height());
    if (!m_view.zoom(percent)) return false;
    emit zoomed();
    redraw();
    if (isVisible()) setFocus();
    return true;
}

void View3d::OptFit(int wid, int hei, bool dontRefresh)
{
    const bool own = wid < 0 || hei < 0 || (wid == width() && hei == height());
    if (wid < 0 || hei < 0) {
        wid = width();
        hei = height();
    }
    m_view.optFit(wid, hei);
    if (!dontRefresh && own) redraw();
}

void View3d::OptimalFit(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
    m_view.optimalFit(minX, maxX, minY, maxY, minZ, maxZ, width(), height());
}

bool View3d::MakePic(const QString &folder, QString *error)
{
    return ViewPicture::MakePic(m_view, folder, error);
}

void View3d::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.drawImage(event->rect(), m_picture, event->rect());
}

void View3d::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view.resizeTo(width(), height());
    ensureBuffers();
    updateIsMain();
    if (isVisible()) redraw();
}

void View3d::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    updateIsMain();
}

} // namespace scene
