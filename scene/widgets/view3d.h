#pragma once
// One plan or elevation view of the design window: shows the scene drawing with a back buffer so that
// moving the selection redraws only the selection, keeps the view's zoom and fit, and turns its mouse
// and key events into the view interaction (selection, drag, rotation, wall and podium drawing).

#include "interaction.h"
#include "labellayout.h"
#include "viewsurface.h"
#include "viewtransform.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

namespace scene
{

class View3d : public QWidget, public ViewSurface
{
    Q_OBJECT
public:
    View3d(Scene &scene, ToolState &tools, QWidget *parent = nullptr, int dimension = ViewPlan);

    Scene &scene() const { return m_scene; }

    int Dimension() const { return m_view.Dimension(); }
    void SetDimension(int dimension);
    int GetCurrentDimension() const { return m_view.Dimension(); }
    float GetMeasure() const { return m_view.ViewScale(); }
    void SetZeroPoint(float dX, float dY) { (void)dX, (void)dY; }
    bool IsMain() const { return m_isMain; }
    // An object has just begun to follow the pointer because of a click elsewhere (the catalogue's
    // OK, a dialog's button) with the pointer at globalPos: a press there within the double-click
    // time is the second half of a double click on that button, not the click that puts the object
    // down.
    void ignorePressesForDoubleClick(const QPoint &globalPos);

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
    // The wheel's zoom: the scene point under the pointer stays where it is.
    bool ZoomAt(float percent, const QPointF &pixel);
    // Negative sizes mean the picture's own size; redraws unless told not to or the size is foreign.
    void OptFit(int wid = -1, int hei = -1, bool dontRefresh = false);
    void OptimalFit(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
    // Writes Top.bmp, Front.bmp or Side.bmp into `folder`; the view on screen is left unchanged.
    bool MakePic(const QString &folder, QString *error = nullptr);

    // What the picture box currently shows, and the background layer without the selection.
    const QImage &picture() const { return m_picture; }
    const QImage &backBuffer() const { return m_back; }

    // ---- interaction (the window calls these on the main view)
    Interaction &interaction() { return m_interaction; }
    void ToDoIt(int what) { m_interaction.ToDoIt(what); }
    void ReDefineSelRect(bool withShowing) { m_interaction.ReDefineSelRect(withShowing); }
    void SetMousePtSelRect(const QPoint &pixel);
    void SetMousePtSelRectToCentre() { m_interaction.SetMousePtSelRectToCentre(); }
    void Rotate(int degrees, bool preRotate, bool fixRotating, bool notRefresh = false,
                bool forceRecalc = false)
    {
        m_interaction.Rotate(degrees, preRotate, fixRotating, notRefresh, forceRecalc);
    }
    bool SelectObjects(const QPoint &pixel);
    bool MoveSelectedObjects(const QPoint &pixel, bool notShow = false);

    // ViewSurface
    bool isMain() const override { return m_isMain; }
    void redrawView() override { redraw(); }
    void redrawSelection() override { ShowPic(false, true); }
    void overlayChanged() override { update(); }
    void setCursorShape(int shape) override;
    void showTip(const QString &text) override;
    QPoint toGlobal(const QPointF &pixel) const override;
    void optFit() override { OptFit(); }
    void zoom(float percent) override { Zoom(percent); }

signals:
    // The scale changed by a zoom; the window drops drawing tools on it.
    void zoomed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateIsMain();
    void ensureBuffers();
    void paintOverlay(QPainter &p);
    // Copies the background layer over the part of the picture drawn since.
    void restoreBack();

    Scene &m_scene;
    ViewTransform m_view;
    LabelCache m_labels; // the labels as last laid out
    QImage m_picture;
    QImage m_back;
    bool m_isMain = true;
    // Where the picture may differ from the background layer (none: it holds exactly that layer).
    std::vector<QRect> m_overBack;
    void overBackAll() { m_overBack.assign(1, QRect(QPoint(0, 0), m_picture.size())); }
    // Buttons pressed in this view and not yet released: a release without its press (the press
    // went to a window that has gone since) is nobody's click.
    Qt::MouseButtons m_pressed;
    Qt::MouseButtons m_swallowed; // presses ignored, with their releases
    QElapsedTimer m_ignoreSince;  // valid while presses are being ignored
    QPoint m_ignoreAt;            // where (global pixels)
    Interaction m_interaction;
};

} // namespace scene
