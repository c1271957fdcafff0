/*
 * Renders one view into a fixed-size white image, in picture mode, with a transform fitted to the
 * room, and saves it as a BMP named after the view direction. MakePic clears every selection
 * first, because the WithoutSelected pass used for rendering leaves selected records out.
 */
#include "viewpicture.h"

#include "scene.h"
#include "viewpainter.h"
#include "viewtransform.h"

#include <QDir>
#include <QPainter>

namespace scene
{

QString ViewPicture::fileName(int dimension)
{
    // Any direction other than the plan or the front, an unknown one included, gets the side name.
    switch (dimension) {
    case ViewPlan:
        return QStringLiteral("Top.bmp");
    case ViewFront:
        return QStringLiteral("Front.bmp");
    default:
        return QStringLiteral("Side.bmp");
    }
}

QImage ViewPicture::render(Scene &scene, const ViewTransform &view)
{
    // The picture gets its own fitted copy of the transform, so the view on screen keeps its zoom.
    ViewTransform fitted(view.Dimension());
    // The size is set before fitting, so that later zooms of this copy centre on the picture.
    fitted.setPicSize(Width, Height);
    fitted.optFit(scene, Width, Height);

    QImage img(Width, Height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    ViewPaintOptions opt;
    opt.picture = true;
    opt.isMain = false;
    ViewPainter painter(scene, p, fitted, opt);
    painter.paint(ViewPass::WithoutSelected);
    p.end();
    return img;
}

bool ViewPicture::MakePic(Scene &scene, const ViewTransform &view, const QString &folder, QString *error)
{
    for (SceneObj &o : scene.SceneObjs)
        o.Selected = false;
    const QImage img = render(scene, view).convertToFormat(QImage::Format_RGB888);
    const QString path = QDir(folder).filePath(fileName(view.Dimension()));
    // On failure the message names the path in native separators; without an error pointer, only
    // false is returned.
    if (!img.save(path, "BMP")) {
        if (error) *error = QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(path);
        return false;
    }
    return true;
}

} // namespace scene
