#pragma once
// Pictures of the plan and elevation views for the specification report: the view fitted to the
// room on a white 1424 x 968 bitmap, drawn in black with the picture-mode differences.

#include <QImage>
#include <QString>

namespace scene
{

class Scene;

class ViewTransform;

class ViewPicture
{
public:
    static constexpr int Width = 1424;
    static constexpr int Height = 968;

    // "Top.bmp" for the plan, "Front.bmp" for the front view, "Side.bmp" for a side view.
    static QString fileName(int dimension);
    // The picture of a view in the direction of `view`; `view` itself is left as it is.
    static QImage render(Scene &scene, const ViewTransform &view);
    // Deselects all records quietly, renders the view and writes it as a Windows bitmap into `folder`.
    // On failure returns false with the reason in *error.
    static bool MakePic(Scene &scene, const ViewTransform &view, const QString &folder,
                        QString *error = nullptr);
};

} // namespace scene
