#include "startupextras.h"

#include "democatalogue.h"
#include "designwindow.h"
#include "fmsgbox.h"
#include "fsplash.h"
#include "fwait.h"
#include "progress.h"

#include <QApplication>
#include <QTextStream>

namespace app {

std::vector<DemoFiller> DemoFillers()
{
    return {geometry::FillDemoCatalogue};
}

int RunDemoPictures(const QString &outDir)
{
    QTextStream(stderr) << "Демонстрационные рисунки пока недоступны: " << outDir << Qt::endl;
    return 1;
}

void InstallWindows()
{
    installMessageBox();
    installWaitWindow();
    InstallDesignWindow();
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
