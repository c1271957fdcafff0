/*
 * Hosts the OpenGL picture of a Render3d. initializeGL sets up the renderer and, on success, ties
 * its release to the context's destruction. paintGL draws the scene. Mouse and key events go to
 * the host. After a failed setup the failed signal carries the renderer's error text, and paintGL
 * draws nothing from then on.
 */
#include "glview3d.h"

#include "render3d.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>

namespace scene
{

GlView3d::GlView3d(Render3d *host, Scene3d *scene) : QOpenGLWidget(host), m_host(host), m_scene(scene)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

GlView3d::~GlView3d()
{
    // The context outlives this object's members; it must not call back into them.
    disconnect(m_contextConnection);
    releaseGl();
}

void GlView3d::releaseGl()
{
    // Nothing needs freeing when there is no context or initialize never succeeded.
    if (!context() || !m_renderer.isInitialized()) return;
    makeCurrent();
    m_renderer.releaseResources();
    doneCurrent();
}

void GlView3d::initializeGL()
{
    if (!context() || !context()->isValid() || !m_renderer.initialize()) {
        m_failed = true;
        emit failed(m_renderer.errorText());
        return;
    }
    // A direct connection runs releaseGl while the dying context can still be made current.
    m_contextConnection = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlView3d::releaseGl,
                                  Qt::DirectConnection);
}

void GlView3d::paintGL()
{
    if (m_failed || !m_scene) return;
    // size() is in device-independent pixels; at ratio 2, an 800x600 widget renders 1600x1200
    // framebuffer pixels.
    m_renderer.render(*m_scene, size() * devicePixelRatio());
}

void GlView3d::mousePressEvent(QMouseEvent *e)
{
    m_host->mouseDown(e->position().toPoint());
}

void GlView3d::mouseMoveEvent(QMouseEvent *e)
{
    m_host->mouseMove(e->position().toPoint(), e->buttons() != Qt::NoButton);
}

void GlView3d::mouseReleaseEvent(QMouseEvent *)
{
    m_host->mouseUp();
}

void GlView3d::keyPressEvent(QKeyEvent *e)
{
    if (!m_host->keyDown(e->key(), e->modifiers())) QOpenGLWidget::keyPressEvent(e);
}

} // namespace scene
