#pragma once
// The OpenGL surface of the 3D view: owns the renderer and its GPU buffers and passes mouse and
// keys to the Render3d that hosts it.

#include "glrenderer.h"

#include <QOpenGLWidget>

namespace scene
{

class Render3d;

class GlView3d : public QOpenGLWidget
{
    Q_OBJECT
public:
    GlView3d(Render3d *host, Scene3d *scene);
    ~GlView3d() override;

    int uploadCount() const { return m_renderer.uploadCount(); }

signals:
    // OpenGL could not be set up in this widget (no context or the shaders failed).
    void failed(const QString &reason);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void releaseGl();

    Render3d *m_host;
    Scene3d *m_scene;
    GlRenderer m_renderer;
    bool m_failed = false;
    QMetaObject::Connection m_contextConnection;
};

} // namespace scene
