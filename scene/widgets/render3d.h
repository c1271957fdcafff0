#pragma once
// The 3D view of the design window (Pic3D): shows the Scene3d through OpenGL, orbits the camera
// with the mouse and the keys, switches to lines while the camera moves, and produces the picture
// for print. Without OpenGL it shows a notice instead and everything else keeps working.

#include "scene3d.h"

#include <QImage>
#include <QWidget>

class QLabel;

namespace scene
{

class GlView3d;

class Render3d : public QWidget
{
    Q_OBJECT
public:
    explicit Render3d(Scene3d *scene, QWidget *parent = nullptr);
    ~Render3d() override;

    static QString unavailableText();

    Scene3d *scene() const { return m_scene; }
    // False when the view shows the notice instead of the scene.
    bool hasOpenGL() const { return m_gl != nullptr; }

    // Re-evaluates the view's slot and renders.
    void ShowPic();
    // Asks for a new picture (coalesced with other requests until the next paint).
    void UpdateScreen();
    void SetCameraPosition();
    // Moves closer by percent/150 of the distance (negative: away), 1.9..90 m.
    void Zoom(double percent);
    // The start view; the box is not used (the camera orbits the room centre).
    void OptimalFit(double minX = 0, double maxX = 0, double minY = 0, double maxY = 0, double minZ = 0,
                    double maxZ = 0);
    // White background for print, else the picture's own back colour.
    void SetBackColor(bool isWhite);
    void SetBkColor();
    void ToDoIt(int what);
    int tool() const { return m_tool; }
    void setPictureBackColor(RgbLong color);
    RgbLong pictureBackColor() const { return m_backColor; }

    // The 3D view is the large one when its left edge lies within 100 twips of the window's left.
    bool Is3dMain() const;

    // Mouse and keys (positions in pixels of the view). mouseMove with force re-applies the camera
    // whatever the slot. keyDown returns false for keys the view does not use.
    void mouseDown(const QPoint &pos);
    void mouseMove(const QPoint &pos, bool buttonHeld, bool force = false);
    void mouseUp();
    bool keyDown(int key, Qt::KeyboardModifiers modifiers);

    // The picture for print: the scene on white at the given size (the view's size when empty).
    QImage snapshot(const QSize &size = QSize()) const;
    // Writes the coloured 3D picture into folder, at the print size unless told otherwise (the view
    // on the screen may be the small one); false when it cannot.
    bool saveColorPicture(const QString &folder, const QSize &size = QSize()) const;

    // Mesh uploads of the view's renderer (for measurements).
    int uploadCount() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void showNotice(const QString &reason);

    Scene3d *m_scene;
    GlView3d *m_gl = nullptr;
    QLabel *m_notice = nullptr;
    RgbLong m_backColor = 0x808080;
    int m_tool = 0;
    bool m_noOrbit = false;
    bool m_wireWhileMoving = false;
    QPoint m_last;
};

} // namespace scene
