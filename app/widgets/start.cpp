/*
 * Main parses the command line, answers --help or a refused line, and forces the offscreen
 * platform for tasks that need no screen. runCommandLineTask runs at most one task, each on bases
 * opened through JobBase, and returns an exit code or -1 when none was asked. Otherwise a
 * name-keyed registry of window factories (RegisterForm, Form) builds section windows lazily, the
 * program's base and workspace live in function-local slots, the start screen leads into
 * EnterSection, and UnloadAll drops every registered window and quits.
 */
#include "start.h"

#include "demodata.h"
#include "demoorders.h"
#include "demoroom.h"
#include "designwindow.h"
#include "fdesign.h"
#include "fpreface.h"
#include "fwait.h"
#include "jobbase.h"
#include "orderload.h"
#include "orderstore.h"
#include "printprices.h"
#include "programbuilders.h"
#include "progress.h"
#include "scene.h"
#include "sectionplaceholder.h"
#include "settings.h"
#include "startup.h"
#include "startupextras.h"
#include "utilities.h"
#include "workspace.h"

#include "builders.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <map>

namespace app
{

namespace
{

// The window pointer goes null by itself when the window is deleted, so Form builds a fresh one on
// the next call.
struct FormSlot {
    std::function<QWidget *()> factory;
    QPointer<QWidget> window;
};

// Built on first use, so registrations from any translation unit find it ready; as a std::map it
// is walked in name order.
std::map<QString, FormSlot> &forms()
{
    static std::map<QString, FormSlot> f;
    return f;
}

void print(const QString &text, bool error)
{
    QTextStream(error ? stderr : stdout) << text << Qt::endl;
}

// Deleted on close, and closing it ends the program through UnloadAll.
QWidget *placeholder(const QString &caption, const QString &what)
{
    auto *w = new SectionPlaceholder(caption, what);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(w, &SectionPlaceholder::closed, [] { UnloadAll(); });
    return w;
}

// Registers only names not yet taken, so a window installed earlier keeps its factory and the
// second call from EnterSection changes nothing.
void registerDefaultForms()
{
    // Section windows that this version does not have yet stand in as honest placeholders; the
    // modules that provide them replace these registrations.
    if (!forms().count(QStringLiteral("fDesign")))
        RegisterForm(QStringLiteral("fDesign"), [] {
            return placeholder(app::session().CtrMode ? QStringLiteral("Конструирование макетов")
                                                      : QStringLiteral("Редактирование макетов X"),
                               app::session().CtrMode ? QStringLiteral("Конструирование макетов")
                                                      : QStringLiteral("Редактирование макетов X"));
        });
    if (!forms().count(QStringLiteral("fTitle")))
        RegisterForm(QStringLiteral("fTitle"), [] {
            return placeholder(QStringLiteral("Дизайн интерьеров"), QStringLiteral("Дизайн интерьеров"));
        });
}

// A section's main window takes the whole screen; a stand-in notice stays small.
void showSectionWindow(QWidget *w)
{
    if (qobject_cast<SectionPlaceholder *>(w))
        w->show();
    else
        w->showMaximized();
}

// --copy-order NR --to OTHERDIR: the order's rows from this base into the other one, each base
// opened in a workspace of its own.
int runCopyToBase(const CommandLine &cl)
{
    app::Session targetSession = session();
    targetSession.BasePath = ResolveBasePath(cl.copyTo, QDir::currentPath(), QDir::currentPath());
    // canonicalFilePath is empty for a file that does not exist, so a new target passes; otherwise
    // --to naming the --base file, even by another path, is refused.
    const QString targetFile = QFileInfo(targetSession.DatabasePath()).canonicalFilePath();
    if (!targetFile.isEmpty() && targetFile == QFileInfo(session().DatabasePath()).canonicalFilePath()) {
        print(QStringLiteral("Заказ не скопирован: --to называет ту же базу, что и --base"), true);
        return 1;
    }
    // Both bases must open; a failure in either returns 1 before anything is copied.
    const JobBase source(session());
    if (!source.isOpen()) return 1;
    const JobBase target(targetSession);
    if (!target.isOpen()) return 1;
    const orders::CopyToBaseResult r =
        orders::CopyOrderToBase(source.database(), target.database(), cl.copyOrder);
    if (!r.ok) {
        print(r.error, true);
        return 1;
    }
    print(QStringLiteral("Новый заказ: Nr %1, № %2").arg(r.nr).arg(r.num), false);
    return 0;
}

// Runs the first task asked for, in the order tested below, and returns its exit code (the tasks
// shown here give 0 or 1); -1 means no task, and Main goes on to the windows.
int runCommandLineTask(const CommandLine &cl)
{
    if (cl.createDemo) {
        QString error;
        if (!CreateDemoBase(app::session().BasePath, DemoFillers(), &error)) {
            print(QStringLiteral("Демонстрационная база не создана: ") + error, true);
            return 1;
        }
        // Sketches and catalogue pictures are prepared once, so the catalogue shows pictures at once.
        if (const JobBase base(session()); base.isOpen()) {
            geometry::PrepareCatalogueSketches(base.workspace());
            QString ordersError;
            if (!orders::StoreDemoOrders(base.workspace(), &ordersError))
                print(QStringLiteral("Демонстрационные заказы не сохранены: ") + ordersError, true);
        }
        print(QStringLiteral("Демонстрационная база создана: ") + session().DatabasePath(), false);
        return 0;
    }
    if (cl.compact || cl.check) {
        // A compaction stopped between its renames is put right first, as start-up does.
        QString restored;
        // Runs for --compact and --check alike; a restore message that is not an error still goes
        // to standard error.
        if (!RestoreMissingDataBase(app::session(), QStringLiteral("Data"), &restored)) {
            print(restored, true);
            return 1;
        }
        if (!restored.isEmpty()) print(restored, true);
    }
    if (cl.compact) {
        QString error;
        // The silent reporter keeps the job free of windows.
        if (!CompactDataBase(Reporter::silent(), app::session(), QStringLiteral("Data"), true, nullptr,
                             &error)) {
            print(QStringLiteral("База данных не упакована: ") + error, true);
            return 1;
        }
        print(QStringLiteral("База данных упакована: ") + session().DatabasePath(), false);
        return 0;
    }
    if (cl.check) {
        QString report;
        const bool sound = CheckDataBase(app::session(), QStringLiteral("Data"), &report);
        // The report goes to standard output when the base is sound and to standard error
        // otherwise.
        print(report, !sound);
        return sound ? 0 : 1;
    }
    if (!cl.demoPictures.isEmpty()) return RunDemoPictures(cl.demoPictures);
    if (!cl.export1cFile.isEmpty()) return RunExport1CTask(cl.export1cOrders, cl.export1cFile);
    if (cl.orderLines >= 0) {
        const JobBase base(session());
        if (!base.isOpen()) return 1;
        scene::Scene scene(base.workspace());
        const orders::OrderLoadResult r = orders::LoadOrderWithLines(scene, cl.orderLines);
        if (!r.ok) {
            print(r.error, true);
            return 1;
        }
        // Messages go to standard error so that standard output carries only the written lines, in
        // UTF-8.
        for (const QString &m : r.messages)
            print(m, true);
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        orders::WriteLines(r.lines, out);
        out.flush();
        return 0;
    }
    // With --to the order goes into the other base; without it a new order is derived in the same
    // base below.
    if (cl.copyOrder >= 0 && !cl.copyTo.isEmpty()) return runCopyToBase(cl);
    if (cl.copyOrder >= 0) {
        // A new order derived from a stored one ("Сформировать новый на основании текущего"), stored.
        const JobBase base(session());
        if (!base.isOpen()) return 1;
        scene::Scene scene(base.workspace());
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        const orders::CopyOrderResult r =
            orders::CopyOrder(scene, cl.copyOrder, QDate::currentDate(), [&out] {
                out << QStringLiteral("Сохранение заказа…") << Qt::endl;
                // Flushed at once so the line appears before the order is stored.
                std::fflush(stdout);
            });
        for (const QString &m : r.messages)
            print(m, true);
        if (!r.ok) {
            print(r.error, true);
            return 1;
        }
        out << QStringLiteral("Новый заказ: Nr %1, № %2").arg(r.header.nr).arg(r.header.num) << Qt::endl;
        return 0;
    }
    if (cl.reportOrder >= 0) return RunReportTask(cl.reportOrder, cl.reportFile);
    if (cl.printPrices) {
        const JobBase base(session());
        if (!base.isOpen()) return 1;
        const std::optional<orders::PriceListPrinter> printer = orders::PriceListPrinter(base.database());
        int priceList = cl.printPrices->priceList;
        // A name overrides the number and is compared with each list's trimmed title in any case,
        // so a list titled " Wholesale " matches "wholesale"; the first match wins and none ends
        // with 1.
        if (!cl.printPrices->priceListName.isEmpty()) {
            // A list given by its name: the same name in any case.
            priceList = -1;
            for (const orders::ListItem &l : printer->priceLists())
                if (l.text.trimmed().compare(cl.printPrices->priceListName, Qt::CaseInsensitive) == 0) {
                    priceList = l.data;
                    break;
                }
            if (priceList < 0) {
                print(QStringLiteral("Прайс-лист «%1» не найден").arg(cl.printPrices->priceListName), true);
                return 1;
            }
        }
        // A relative output path is taken from the current directory.
        const QString out = QDir::current().absoluteFilePath(cl.printPrices->out);
        QString error;
        if (!printer->writeWhole(priceList, cl.printPrices->group, out, &error)) {
            print(error, true);
            return 1;
        }
        print(QStringLiteral("Прайс-лист записан: ") + QDir::toNativeSeparators(out), false);
        return 0;
    }
    return -1;
}

// The program's makers, set on its workspace.
geometry::ProgramBuilders &programBuilders()
{
    static geometry::ProgramBuilders builders;
    return builders;
}

std::unique_ptr<scene::Workspace> &programWorkspaceSlot()
{
    static std::unique_ptr<scene::Workspace> w;
    return w;
}

// The program's base: the workspace works on it, so it goes after the workspace.
std::unique_ptr<OwnBase> &programBaseSlot()
{
    static std::unique_ptr<OwnBase> d;
    return d;
}

void closeProgramBase()
{
    // With nothing open both resets do nothing, so Main's exit guard may call it in any mode.
    programWorkspaceSlot().reset();
    programBaseSlot().reset();
}

// Opens the program's base and builds its workspace on it (the one open before is closed first).
bool openProgramBase()
{
    closeProgramBase();
    programBaseSlot() = std::make_unique<OwnBase>(app::session());
    // A base without a database leaves both slots empty and returns false.
    if (!programBaseSlot()->database()) {
        programBaseSlot().reset();
        return false;
    }
    programWorkspaceSlot() =
        std::make_unique<scene::Workspace>(*programBaseSlot()->database(), app::session());
    programWorkspaceSlot()->setBuilders(&programBuilders());
    // The program's workspace reports through the wait window and override cursor; a job's
    // workspace is given no reporter.
    programWorkspaceSlot()->setReporter(&ProgramReporter());
    return true;
}

} // namespace

scene::Workspace *ProgramWorkspace()
{
    // Null before openProgramBase succeeds, after closeProgramBase, and in X mode, where Main
    // opens no base.
    return programWorkspaceSlot().get();
}

std::function<QWidget *()> OnProgramWorkspace(std::function<QWidget *(scene::Workspace &)> factory)
{
    // Without a program workspace the wrapped factory yields null, so Form leaves the slot empty
    // and tries again on a later call.
    return [factory = std::move(factory)]() -> QWidget * {
        scene::Workspace *ws = ProgramWorkspace();
        return ws ? factory(*ws) : nullptr;
    };
}

void RegisterForm(const QString &name, std::function<QWidget *()> factory)
{
    // Replaces only the factory; a window already built under this name stays.
    forms()[name].factory = std::move(factory);
}

QWidget *Form(const QString &name, bool create)
{
    auto it = forms().find(name);
    if (it == forms().end()) return nullptr;
    // An unknown name gives null; a known one builds its window only when none exists, create is
    // set and a factory is registered.
    if (!it->second.window && create && it->second.factory) it->second.window = it->second.factory();
    return it->second.window;
}

bool IsFormLoaded(const QString &name)
{
    auto it = forms().find(name);
    return it != forms().end() && it->second.window;
}

// Builds the section's windows ahead of time: with XMode, CtrMode and SetupMode all off it loads
// fDesign, fMsgbox, fMakeDesk, fOrder, fTitle, fTree, fDesk and fEditCupboard; a name listed
// twice, like fModelsTree with XEditMode and CtrMode, reuses the first window.
void PreloadForms()
{
    QStringList names{QStringLiteral("fDesign"), QStringLiteral("fMsgbox")};
    if (app::session().XEditMode) names << QStringLiteral("fModelsTree");
    if (!app::session().XMode) {
        names << QStringLiteral("fMakeDesk");
        if (app::session().CtrMode)
            names << QStringLiteral("fMakeFront") << QStringLiteral("fModelsTree");
        else if (!app::session().SetupMode)
            names << QStringLiteral("fOrder") << QStringLiteral("fTitle") << QStringLiteral("fTree")
                  << QStringLiteral("fDesk") << QStringLiteral("fEditCupboard");
    }
    for (const QString &n : names)
        Form(n);
}

void UnloadAll()
{
    static bool running = false;
    // Guards against a nested call while the windows are being hidden.
    if (running) return;
    running = true;
    for (auto &[name, slot] : forms()) {
        if (slot.window) {
            QWidget *w = slot.window;
            // The slot is cleared before hiding so a nested lookup finds no window; deletion waits
            // for the event loop, which quit then ends.
            slot.window = nullptr;
            w->hide();
            w->deleteLater();
        }
    }
    running = false;
    QCoreApplication::quit();
}

bool LoadQtTranslations()
{
    static QTranslator *translator = nullptr;
    // Installed once; a failed load is retried on the next call, and the application object, as
    // parent, deletes the translator.
    if (translator) return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void EnterSection()
{
    registerDefaultForms();
    // The setup section shows fSetup alone, without splash, preloading or hourglass.
    if (app::session().SetupMode) {
        if (QWidget *w = Form(QStringLiteral("fSetup"))) showSectionWindow(w);
        return;
    }
    // Pushed here and popped by restore below, after the splash has closed.
    ProgramReporter().busy();
    QWidget *splash = CreateSplash();
    processEvents();
    PreloadForms();
    // The design section's scene (the design window's) takes the room's defaults of the base.
    auto *design = qobject_cast<scene::fDesign *>(Form(QStringLiteral("fDesign"), false));
    if (design && design->scene().hasWorkspace() && !app::session().CtrMode && !app::session().XMode) {
        scene::Scene &scene = design->scene();
        if (const std::optional<SectionDefaults> d = ReadSectionDefaults(scene.workspace().database())) {
            scene.RoomHeight = float(d->roomHeight);
            scene.WallColor = scene::RgbLong(d->wallColor);
            scene.FloorColor = scene::RgbLong(d->floorColor);
        }
    }
    if (splash) splash->close();
    processEvents();
    ProgramReporter().restore();
    // CtrMode and XMode go straight to fDesign; the other modes open fTitle.
    if (app::session().CtrMode || app::session().XMode) {
        if (app::session().CtrMode && ProgramWorkspace())
            LoadSuiteParams(ProgramWorkspace()->database(), app::session(), 0);
        if (QWidget *w = Form(QStringLiteral("fDesign"))) showSectionWindow(w);
    } else if (QWidget *w = Form(QStringLiteral("fTitle"))) {
        showSectionWindow(w);
    }
}

int Main(int argc, char **argv)
{
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    // Exit codes: 0 for --help, 2 for a refused command line with the usage appended, otherwise
    // the task's code or the event loop's.
    const CommandLine cl = ParseCommandLine(raw);
    // --help and a refused command line need no screen and start nothing.
    if (cl.help) {
        QTextStream(stdout) << CommandLineUsage();
        return 0;
    }
    if (!cl.error.isEmpty()) {
        QTextStream(stderr) << cl.error << "\n\n" << CommandLineUsage();
        return 2;
    }
    {
        // Tasks of the command line run without a screen.
        const CommandLine &pre = cl;
        // A report or demo pictures count as screenless only when neither DISPLAY nor
        // WAYLAND_DISPLAY is set.
        const bool headless = pre.createDemo || pre.compact || pre.check || pre.orderLines >= 0 ||
                              pre.copyOrder >= 0 || pre.printPrices.has_value() ||
                              !pre.export1cFile.isEmpty() ||
                              (pre.reportOrder >= 0 && qEnvironmentVariableIsEmpty("DISPLAY") &&
                               qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) ||
                              (!pre.demoPictures.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
                               qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
        // The platform must be chosen before QApplication is built, and a QT_QPA_PLATFORM the user
        // set is kept.
        if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // The database goes before the application object that its driver depends on.
    struct CloseAtExit {
        ~CloseAtExit() { closeProgramBase(); }
    } closeAtExit;
    QApplication::setApplicationName(QStringLiteral("zolvik"));
    QApplication::setApplicationDisplayName(appTitle());
    if (!LoadQtTranslations())
        print(QStringLiteral("Перевод Qt (qtbase_ru) не найден: стандартные диалоги будут на английском."),
              true);

    // Resolved before any task, since the tasks read session().BasePath.
    app::session().BasePath =
        ResolveBasePath(cl.base, QDir::currentPath(), QApplication::applicationDirPath());

    const int taskResult = runCommandLineTask(cl);
    if (taskResult >= 0) return taskResult;

    // Installed windows register first, so registerDefaultForms fills in only the names still
    // free.
    InstallWindows();
    registerDefaultForms();

    // X mode skips the program base and the start screen.
    if (cl.xMode()) {
        app::session().XMode = true;
        EnterSection();
        return application.exec();
    }

    if (!openProgramBase()) return 1;
    app::session().DefaultPriceList = 1;
    SetPriceList(app::session().DefaultPriceList, app::session().PriceList);
    app::session().OrderPriceList = 1;

    // The start screen deletes itself when closed and gets EnterSection as its way into a section.
    auto *preface = new orders::fPreFace(*ProgramWorkspace());
    preface->setAttribute(Qt::WA_DeleteOnClose);
    preface->setEnterSection([] { EnterSection(); });
    InstallStartScreenExchange(preface);
    preface->show();
    return application.exec();
}

} // namespace app
