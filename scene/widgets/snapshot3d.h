#pragma once
// Pictures of the 3D scene without a window: renders into an offscreen framebuffer, for the
// coloured 3D picture of the printed specification and the demo pictures.

#include "scene3d.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace scene
{

class Snapshot3d
{
public:
    // File name of the coloured 3D picture in the program folder.
    static constexpr const char *ColorFileName = "3Dcolor.bmp";
    // Size of the coloured 3D picture, whatever the size of the view on the screen.
    static constexpr QSize ColorPictureSize{1024, 768};

    // The scene as the camera sees it, on white (whiteBackground) or on the scene's background.
    // A null image when no OpenGL context can be had.
    static QImage render(const Scene3d &scene, const QSize &size, bool whiteBackground = true);
    // Renders on white and writes a BMP file; false (nothing written) without OpenGL or when the
    // file cannot be written.
    static bool save(const Scene3d &scene, const QString &path, const QSize &size);
    // Writes ColorFileName into folder.
    static bool saveColorPicture(const Scene3d &scene, const QString &folder,
                                 const QSize &size = ColorPictureSize);
};

} // namespace scene
