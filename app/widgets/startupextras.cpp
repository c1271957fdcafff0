#include "startupextras.h"

#include "democatalogue.h"
#include "demoroom.h"
#include "scenepicture.h"
#include "startup.h"
#include "viewpicture.h"
#include "viewtransform.h"
#include "fmsgbox.h"
#include "fsplash.h"
#include "fwait.h"
#include "progress.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace app {

std::vector<DemoFiller> DemoFillers()
{
    return {geometry::FillDemoCatalogue};
}

int RunDemoPictures(const QString &outDir)
{
    QTextStream err(stderr);
    if (!QDir().mkpath(outDir)) {
        err << "Не удалось создать папку " << outDir << Qt::endl;
        return 1;
    }
    if (!OpenDataBase())
        return 1;
    QString error;
    if (!geometry::BuildDemoRoom(&error)) {
        err << "Демонстрационная комната не построена: " << error << Qt::endl;
        return 1;
    }
    int status = 0;
    for (int dimension : {0, 1, 2}) {
        const scene::ViewTransform view(dimension);
        if (!scene::ViewPicture::MakePic(view, outDir, &error)) {
            err << error << Qt::endl;
            status = 1;
        }
    }
    if (!scene::CalcScene(outDir, 30, 20)) {
        err << "Рисунок 3D.bmp не создан" << Qt::endl;
        status = 1;
    }
    if (!WriteColorSnapshot(outDir, &error)) {
        err << error << Qt::endl;
        status = 1;
    }
    if (status == 0)
        QTextStream(stdout) << "Рисунки записаны в " << QDir(outDir).absolutePath() << Qt::endl;
    return status;
}

bool WriteColorSnapshot(const QString &outDir, QString *error)
{
    (void)outDir;
    if (error)
        *error = QStringLiteral("Рисунок 3Dcolor.bmp не создан: трехмерный вид пока недоступен");
    return false;
}

void InstallWindows()
{
    installMessageBox();
    installWaitWindow();
}

QWidget *CreateSplash()
{
    auto *splash = new fSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->setHourglass(true);
    splash->show();
    return splash;
}

} // namespace app
