#include "scenepicture.h"

#include "progress.h"
#include "utilities.h"

#include <QDir>

namespace scene
{

bool CalcScene(const Scene &scene, const QString &folder, double azimuthDeg, double elevationDeg)
{
    app::WaitScope wait(QStringLiteral("Формирование трехмерной сцены..."));
    ScenePicture picture(scene);
    const QImage img = picture.render(azimuthDeg, elevationDeg, [&](double k) {
        wait.setProc(k);
        app::processEvents();
    });
    if (img.isNull()) return false;
    const QString path = QDir(folder).filePath(QStringLiteral("3D.bmp"));
    if (!img.save(path, "BMP")) {
        app::ShowMsg(QStringLiteral("Не удалось записать файл ") + path, app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка CalcScene"));
        return false;
    }
    return true;
}

} // namespace scene
