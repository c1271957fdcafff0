/*
 * Renders the scene without a window. Each call creates a temporary offscreen surface and context,
 * has a GlRenderer draw into a framebuffer object with a depth and stencil attachment, and reads
 * the result back as an RGB32 image. save writes that image as BMP, and saveColorPicture puts
 * ColorFileName in a folder.
 */
#include "snapshot3d.h"

#include "glrenderer.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

namespace scene
{

QImage Snapshot3d::render(const Scene3d &scene, const QSize &size, bool whiteBackground)
{
    if (size.isEmpty() || !GlRenderer::contextAvailable()) return {};
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return {};
    QImage image;
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        QOpenGLFramebufferObject fbo(size, format);
        GlRenderer renderer;
        if (fbo.isValid() && fbo.bind() && renderer.initialize()) {
            renderer.render(scene, size, whiteBackground);
            image = fbo.toImage().convertToFormat(QImage::Format_RGB32);
            fbo.release();
        }
        // Runs even when binding or initialize failed.
        renderer.releaseResources();
    }
    context.doneCurrent();
    return image;
}

bool Snapshot3d::save(const Scene3d &scene, const QString &path, const QSize &size)
{
    const QImage image = render(scene, size, true);
    return !image.isNull() && image.save(path, "BMP");
}

bool Snapshot3d::saveColorPicture(const Scene3d &scene, const QString &folder, const QSize &size)
{
    return save(scene, QDir(folder).filePath(QString::fromLatin1(ColorFileName)), size);
}

} // namespace scene
