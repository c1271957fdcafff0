/*
 * Start-up pieces that sit above the core: the demo catalogue filler, the start screen's
 * order-choice dialog and 1C export, three window-free command tasks (1C export, demo pictures, an
 * order's specification), the coloured 3D snapshot, and the installation of the message box and
 * program windows plus the splash. Each command task opens its own JobBase on the session and
 * returns 1 when the base is not open. Warnings go to standard error and the success line to
 * standard output. The coloured picture needs OpenGL, so the report asks for it only when the Qt
 * platform is neither offscreen nor minimal.
 */
#include "startupextras.h"

#include "orderheader.h"

#include "specification.h"

#include "orderload.h"

#include "camera3d.h"
#include "cataloguetreeforms.h"
#include "democatalogue.h"
#include "demoroom.h"
#include "designwindow.h"
#include "export1c.h"
#include "flistorders2export.h"
#include "fmsgbox.h"
#include "fpreface.h"
#include "fsetup.h"
#include "fsplash.h"
#include "fwait.h"
#include "jobbase.h"
#include "progress.h"
#include "scene3d.h"
#include "scenepicture.h"
#include "snapshot3d.h"
#include "start.h"
#include "startup.h"
#include "viewpicture.h"
#include "viewtransform.h"
#include "workspace.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>
#include <memory>

namespace app
{

std::vector<DemoFiller> DemoFillers()
{
    // One filler only, the geometry module's demo catalogue.
    return {geometry::FillDemoCatalogue};
}

void InstallStartScreenExchange(orders::fPreFace *startScreen)
{
    startScreen->setOrdersChooser([](orders::fPreFace *self) {
        // One dialog at a time: a second "..." while one is open replaces it.
        for (exchange::fListOrders2Export *open : self->findChildren<exchange::fListOrders2Export *>())
            if (open->isVisible()) open->close();
        // The dialog is a child of the start screen, which is how the loop above finds an open
        // one; WA_DeleteOnClose frees it when it closes, so closed dialogs do not pile up among
        // the screen's children.
        auto *dialog = new exchange::fListOrders2Export(self->workspace(), self);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Capturing self as a raw pointer holds because the dialog is the screen's child and is
        // destroyed with it.
        dialog->setOnChosen([self](const std::vector<qint32> &numbers, const QString &text) {
            self->SetOrdNrs(numbers, int(numbers.size()));
            self->tOrderList()->setText(text);
        });
        const std::vector<qint32> &kept = self->orderNumbers();
        // The dialog starts from the screen's kept numbers; an empty list is passed with count -1
        // rather than 0, while three kept orders pass 3.
        dialog->SetOrdNrs(kept, kept.empty() ? -1 : int(kept.size()));
    });
    startScreen->setExport1CRunner(
        [startScreen](const std::vector<qint32> &numbers, const QString &fileName) {
            // The workspace is read when the export runs, not when the runner is installed.
            exchange::RunExport1C(startScreen->workspace(), numbers, fileName);
        });
}

int RunExport1CTask(const std::vector<qint32> &orderNrs, const QString &outFile)
{
    QTextStream err(stderr);
    const JobBase base(session());
    // Exit status 1 when the base did not open.
    if (!base.isOpen()) return 1;
    const exchange::Export1CResult r = exchange::Export1C(base.workspace(), orderNrs, outFile, true);
    if (!r.ok) {
        err << QStringLiteral("Экспорт в 1С не выполнен: ") << r.error << Qt::endl;
        return 1;
    }
    // This warning and the two below leave the exit status at 0; the export still counts as done.
    if (r.replacedChars > 0)
        err << QStringLiteral("Символов, которых нет в кодировке Windows-1251, записано как «?»: %1")
                   .arg(r.replacedChars)
            << Qt::endl;
    if (!r.emptyOrders.isEmpty()) {
        QStringList nrs;
        // Empty orders 12 and 15, for example, are printed as "12, 15".
        for (qint32 n : r.emptyOrders)
            nrs << QString::number(n);
        err << QStringLiteral("Заказы без строк не выгружены: ") << nrs.join(QStringLiteral(", "))
            << Qt::endl;
    }
    if (!r.impossibleNumbers.isEmpty())
        err << QStringLiteral("Недопустимые числа записаны как 0: ")
            << r.impossibleNumbers.join(QStringLiteral("; ")) << Qt::endl;
    QTextStream(stdout) << QStringLiteral("Экспорт в 1С выполнен: заказов %1, строк %2, файл %3")
                               .arg(r.ordersWritten)
                               .arg(r.itemsWritten)
                               .arg(outFile)
                        << Qt::endl;
    return 0;
}

int RunDemoPictures(const QString &outDir)
{
    QTextStream err(stderr);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outDir)) {
        err << "Не удалось создать папку " << outDir << Qt::endl;
        return 1;
    }
    const JobBase base(session());
    if (!base.isOpen()) return 1;
    // The demo room is built in a scene of its own, as an order loader or a report would.
    scene::Scene scene(base.workspace());
    QString error;
    if (!geometry::BuildDemoRoom(scene, &error)) {
        err << "Демонстрационная комната не построена: " << error << Qt::endl;
        return 1;
    }
    // Failures only set status, so every picture is still attempted; one failure is enough for
    // exit status 1.
    int status = 0;
    // One picture for each ViewTransform of dimension 0, 1 and 2.
    for (int dimension : {0, 1, 2}) {
        const scene::ViewTransform view(dimension);
        if (!scene::ViewPicture::MakePic(scene, view, outDir, &error)) {
            err << error << Qt::endl;
            status = 1;
        }
    }
    // The line picture looks at the room as the 3D view's start camera does.
    const scene::Camera3d camera;
    // The camera's angles are in radians and are converted to degrees for CalcScene.
    if (!scene::CalcScene(scene, outDir, qRadiansToDegrees(camera.CamAzimuth),
                          qRadiansToDegrees(camera.CamElevation))) {
        err << "Рисунок 3D.bmp не создан" << Qt::endl;
        status = 1;
    }
    if (!WriteColorSnapshot(scene, outDir, &error)) {
        err << error << Qt::endl;
        status = 1;
    }
    // The success line is printed only when every picture was written.
    if (status == 0) QTextStream(stdout) << "Рисунки записаны в " << QDir(outDir).absolutePath() << Qt::endl;
    return status;
}

bool WriteColorSnapshot(scene::Scene &scene, const QString &outDir, QString *error)
{
    scene::Scene3d scene3d(scene);
    if (scene::Snapshot3d::saveColorPicture(scene3d, outDir)) return true;
    // error may be null; the failure is then only reported through the return value.
    if (error)
        *error =
            QStringLiteral("Рисунок %1 не создан: нет OpenGL (запустите под X-сервером, например xvfb-run)")
                .arg(QLatin1String(scene::Snapshot3d::ColorFileName));
    return false;
}

QImage ColorPicture(scene::Scene &scene, QString *reason)
{
    // The temporary folder is removed when dir goes out of scope, so the image is read from it
    // before returning.
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteColorSnapshot(scene, dir.path(), reason)) return {};
    QImage image(QDir(dir.path()).filePath(QLatin1String(scene::Snapshot3d::ColorFileName)));
    if (image.isNull() && reason) *reason = QStringLiteral("Рисунок цветного 3D-вида не прочитан");
    return image;
}

int RunReportTask(qint64 orderNr, const QString &file)
{
    QTextStream err(stderr);
    const JobBase base(session());
    if (!base.isOpen()) return 1;
    scene::Scene scene(base.workspace());
    // The stored order and its lines are loaded into a scene of the task's own.
    const orders::OrderLoadResult r = orders::LoadOrderWithLines(scene, orderNr);
    if (!r.ok) {
        err << r.error << Qt::endl;
        return 1;
    }
    // Loader messages are printed but do not stop the report.
    for (const QString &m : r.messages)
        err << m << Qt::endl;
    // A project with nothing to specify ends with status 1 before any file is written.
    if (!orders::HasSpecificationContent(scene, r.lines)) {
        err << QStringLiteral("Проект не содержит объектов") << Qt::endl;
        return 1;
    }
    const QString platform = QGuiApplication::platformName();
    // Under the offscreen or minimal platform an empty ColorPictureMaker is passed, and the reason
    // is set below, so the coloured sheet is left out instead of failing.
    const bool screen = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    const QString designer = orders::DesignerName(base.database(), r.header.trader);
    orders::SpecificationInput in =
        orders::PrepareSpecification(scene, r.header, r.lines, designer, false,
                                     screen ? orders::ColorPictureMaker([](scene::Scene &s, QString *reason) {
                                         return ColorPicture(s, reason);
                                     })
                                            : orders::ColorPictureMaker());
    if (!screen) in.pictures.missing = QStringLiteral("нет экрана для OpenGL (запустите под xvfb-run)");
    // A relative name is resolved against the current folder, e.g. "out/r.xlsx" run in /tmp gives
    // /tmp/out/r.xlsx.
    const QString out = QDir::current().absoluteFilePath(file);
    QString error;
    if (!orders::WriteSpecification(in, out, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    // The missing-sheet warning is printed only when the project has objects.
    if (!in.pictures.missing.isEmpty() && in.hasObjects)
        err << QStringLiteral("Лист «Вид3Dцвет» не записан: ") << in.pictures.missing << Qt::endl;
    QTextStream(stdout) << QStringLiteral("Спецификация записана: ") << QDir::toNativeSeparators(out) << " "
                        << QStringLiteral("и ") << QDir::toNativeSeparators(orders::PdfPathFor(out))
                        << Qt::endl;
    return 0;
}

void InstallWindows()
{
    // Without a screen nobody could press a button of a modal box, and the program would wait
    // for ever; messages then go to standard error only, answered as a closed box answers.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) installMessageBox();
    // Each catalogue tree form is registered under its name, its factory wrapped by
    // OnProgramWorkspace so no window is made while no base is open.
    for (auto &[name, factory] : catalogue::CatalogueTreeForms())
        RegisterForm(name, OnProgramWorkspace(factory));
    // The function ProgramWorkspace itself is handed over, not its current value, so the design
    // window can read the workspace later.
    InstallDesignWindow(ProgramWorkspace);
    InstallSetupWindow();
}

QWidget *CreateSplash()
{
    auto *splash = new fSplash;
    // The splash deletes itself when closed, so the returned pointer is invalid after that.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->setHourglass(true);
    splash->show();
    return splash;
}

} // namespace app
