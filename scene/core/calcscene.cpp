/*
 * Renders the scene into one 3D picture from the given azimuth and elevation and saves it as
 * 3D.bmp in the folder, with a wait window showing progress while it draws.
 */
#include "scenepicture.h"

#include "progress.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QDir>

namespace scene
{

bool CalcScene(const Scene &scene, const QString &folder, double azimuthDeg, double elevationDeg)
{
    // A scene without a base (drawing only) has nobody to show the wait window to.
    app::Reporter &reporter = scene.hasWorkspace() ? scene.workspace().reporter() : app::Reporter::silent();
    app::WaitScope wait(reporter, QStringLiteral("Формирование трехмерной сцены..."));
    ScenePicture picture(scene);
    // The callback advances the wait window and lets the event loop run, so the window keeps
    // repainting during a long render.
    const QImage img = picture.render(azimuthDeg, elevationDeg, [&](double k) {
        wait.setProc(k);
        app::processEvents();
    });
    // A null image returns false with no message shown here.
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
