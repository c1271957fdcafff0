/*
 * Hosts the 3D view in a margin-free layout: a GlView3d when there is a scene and OpenGL,
 * otherwise a centred notice label. Scene changes schedule a repaint through the scene's changed
 * callback, which is cleared whenever the surface goes away or the view is destroyed. Mouse drags
 * orbit the camera in the main slot, optionally in wireframe until release; arrows turn the camera
 * and keypad plus and minus zoom. Print pictures go through Snapshot3d, whether or not the
 * on-screen surface exists.
 */
#include "render3d.h"

#include "glrenderer.h"
#include "glview3d.h"
#include "snapshot3d.h"

#include <QLabel>
#include <QVBoxLayout>

namespace scene
{

namespace
{
// Fixed conversion for the slot tests: a left edge at 6 px gives 90 twips, and at 7 px gives 105.
constexpr double TwipsPerPixel = 15;
}

Render3d::Render3d(Scene3d *scene, QWidget *parent) : QWidget(parent), m_scene(scene)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    if (m_scene && GlRenderer::contextAvailable()) {
        m_gl = new GlView3d(this, m_scene);
        layout->addWidget(m_gl);
        setFocusProxy(m_gl);
        connect(m_gl, &GlView3d::failed, this, [this](const QString &reason) {
            // The surface cannot be dropped inside its own initialisation; do it right after.
            QMetaObject::invokeMethod(
                this, [this, reason] { showNotice(reason); }, Qt::QueuedConnection);
        });
        // The callback captures this, so the destructor and showNotice clear it before the view or
        // its surface goes away.
        m_scene->setChangedCallback([this] { UpdateScreen(); });
    } else {
        showNotice(QString());
    }
    // Applies the stored back colour to the scene even when only the notice is shown.
    SetBackColor(false);
}

Render3d::~Render3d()
{
    if (m_scene) m_scene->setChangedCallback({});
}

QString Render3d::unavailableText()
{
    return QStringLiteral("3D-вид недоступен: нет OpenGL");
}

void Render3d::showNotice(const QString &reason)
{
    // The callback is cleared first so scene changes stop requesting paints of the surface;
    // deleteLater defers its deletion to the event loop.
    if (m_gl) {
        if (m_scene) m_scene->setChangedCallback({});
        setFocusProxy(nullptr);
        m_gl->hide();
        m_gl->deleteLater();
        m_gl = nullptr;
    }
    // The label is made once; a later failure only replaces its text.
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
        layout()->addWidget(m_notice);
    }
    QString text = unavailableText();
    // The reason goes on a second line, cut to its first 200 characters.
    if (!reason.isEmpty()) text += QStringLiteral("\n") + reason.left(200);
    m_notice->setText(text);
    m_notice->show();
}

void Render3d::ShowPic()
{
    // No paint is requested while a side is zero, as before layout.
    if (width() == 0 || height() == 0) return;
    UpdateScreen();
}

void Render3d::UpdateScreen()
{
    if (m_gl) m_gl->update();
}

void Render3d::SetCameraPosition()
{
    if (m_scene) m_scene->SetCameraPosition();
}

void Render3d::Zoom(double percent)
{
    if (!m_scene) return;
    m_scene->Camera.zoom(percent);
    m_scene->SetCameraPosition();
    if (isVisible()) setFocus();
}

void Render3d::OptimalFit(double, double, double, double, double, double)
{
    if (m_scene) m_scene->OptimalFit();
}

void Render3d::setPictureBackColor(RgbLong color)
{
    m_backColor = color;
    SetBackColor(false);
}

void Render3d::SetBackColor(bool isWhite)
{
    if (m_scene) m_scene->setBackground(isWhite ? Color3d::white() : Color3d::fromRgbLong(m_backColor));
}

// The picture's pixel under the scene is its back colour.
void Render3d::SetBkColor()
{
    SetBackColor(false);
}

void Render3d::ToDoIt(int what)
{
    m_tool = what;
    unsetCursor();
}

bool Render3d::Is3dMain() const
{
    if (isWindow()) return true;
    // Only a left edge within 6 pixels of the window's left counts as main.
    return mapTo(window(), QPoint(0, 0)).x() * TwipsPerPixel < 100;
}

void Render3d::mouseDown(const QPoint &pos)
{
    m_last = pos;
    // Orbiting is refused when the left edge is 2 px or more from the window's left (2 px gives 30
    // twips, over 15).
    m_noOrbit = !isWindow() && mapTo(window(), QPoint(0, 0)).x() * TwipsPerPixel > 15;
    // Wireframe starts only in the main slot with LinesWhileMoving set; the flag lets mouseUp
    // restore shaded quality only when it was switched here.
    if (m_scene && Is3dMain() && m_scene->scene().LinesWhileMoving) {
        m_wireWhileMoving = true;
        m_scene->setQuality(Scene3d::Quality::Wireframe);
    }
}

void Render3d::mouseMove(const QPoint &pos, bool buttonHeld, bool force)
{
    if (!m_scene) return;
    if (force) {
        m_scene->SetCameraPosition();
        return;
    }
    // An orbit needs a held button, the main slot and a press that allowed it; m_last advances
    // after each step so each move orbits by its own delta.
    if (!buttonHeld || !Is3dMain() || m_noOrbit) return;
    m_scene->Camera.orbit(m_last.x(), m_last.y(), pos.x(), pos.y());
    m_scene->SetCameraPosition();
    m_last = pos;
}

void Render3d::mouseUp()
{
    if (m_scene && m_wireWhileMoving) {
        m_wireWhileMoving = false;
        m_scene->setQuality(Scene3d::Quality::Shaded);
    }
}

bool Render3d::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_scene) return false;
    Camera3d &c = m_scene->Camera;
    // Plus and minus zoom only from the keypad; other plus and minus keys return false so the
    // widget passes them on.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    switch (key) {
    case Qt::Key_Left:
        c.CamAzimuth -= Camera3d::KeyStep;
        break;
    case Qt::Key_Right:
        c.CamAzimuth += Camera3d::KeyStep;
        break;
    case Qt::Key_Up:
        c.CamElevation -= Camera3d::KeyStep;
        break;
    case Qt::Key_Down:
        c.CamElevation += Camera3d::KeyStep;
        break;
    case Qt::Key_Plus:
        if (!keypad) return false;
        Zoom(30);
        return true;
    case Qt::Key_Minus:
        if (!keypad) return false;
        Zoom(-30);
        return true;
    default:
        return false;
    }
    // Only the arrow keys reach here, so the camera is re-applied once; the zoom cases return
    // early because Zoom already re-applies it.
    m_scene->SetCameraPosition();
    return true;
}

QImage Render3d::snapshot(const QSize &size) const
{
    if (!m_scene) return {};
    // Always on white; an empty size means the widget's current size.
    return Snapshot3d::render(*m_scene, size.isEmpty() ? this->size() : size, true);
}

bool Render3d::saveColorPicture(const QString &folder, const QSize &size) const
{
    if (!m_scene) return false;
    return Snapshot3d::saveColorPicture(*m_scene, folder,
                                        size.isEmpty() ? Snapshot3d::ColorPictureSize : size);
}

int Render3d::uploadCount() const
{
    // 0 while only the notice is shown.
    return m_gl ? m_gl->uploadCount() : 0;
}

void Render3d::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ShowPic();
}

} // namespace scene
