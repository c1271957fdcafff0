#pragma once
// One plan or elevation view of the design window: shows the scene drawing with a back buffer so that
// moving the selection redraws only the selection, and keeps the view's zoom and fit.

#include "viewtransform.h"

#include <QImage>
#include <QWidget>

namespace scene
{

class View3d : public QWidget
{
    Q_OBJECT
public:
    explicit View3d(QWidget *parent = nullptr, int dimension = ViewPlan);

    int Dimension() const { return m_view.Dimension(); }
    void SetDimension(int dimension);
    int GetCurrentDimension() const { return m_view.Dimension(); }
    float GetMeasure() const { return m_view.ViewScale(); }
    void SetZeroPoint(float dX, float dY) { (void)dX, (void)dY; }
    bool IsMain() const { return m_isMain; }

    const ViewTransform &transform() const { return m_view; }
    ViewTransform &transform() { return m_view; }

    // Draws the view. A full redraw is ShowPic(true) followed by ShowPic(false, true).
    void ShowPic(bool withoutSelected = false, bool onlySelected = false, bool onlyWalls = false);
    void redraw();
    void ShowWalls();
    // OnlyLast: over the back buffer, only the podium being drawn.
    void ShowPodiums(bool onlyLast = false);

    // +30 / -30 from the window's zoom commands; returns false at the zoom limits.
    bool Zoom(float percent);
    // Negative sizes mean the picture's own size; redraws unless told not to or the size is foreign.
    void OptFit(int wid = -1, int hei = -1, bool dontRefresh = false);
    void OptimalFit(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
    // Writes Top.bmp, Front.bmp or Side.bmp into `folder`; the view on screen is left unchanged.
    bool MakePic(const QString &folder, QString *error = nullptr);

    // What the picture box currently shows, and the background layer without the selection.
    const QImage &picture() const { return m_picture; }
    const QImage &backBuffer() const { return m_back; }

signals:
    // The scale changed by a zoom; the window drops drawing tools on it.
    void zoomed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void updateIsMain();
    void ensureBuffers();

    ViewTransform m_view;
    QImage m_picture;
    QImage m_back;
    bool m_isMain = true;
    bool m_pictureIsBack = true; // the picture holds exactly the background layer
};

} // namespace scene
