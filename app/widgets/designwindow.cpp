#include "designwindow.h"

#include "builders.h"
#include "button.h"
#include "cataloguetreeforms.h"
#include "dberror.h"
#include "digit.h"
#include "fdesign.h"
#include "fdesk.h"
#include "feditfrontcolors.h"
#include "feditlonglength.h"
#include "feditmodelparams.h"
#include "feditsuites.h"
#include "feditxobject.h"
#include "fllmaket.h"
#include "fmakefront.h"
#include "fmodelstree.h"
#include "fpalette.h"
#include "fsplash.h"
#include "ftitle.h"
#include "ftree.h"
#include "lookupforinsert.h"
#include "maketloader.h"
#include "maketstore.h"
#include "materials.h"
#include "modelheader.h"
#include "programbuilders.h"
#include "room.h"
#include "scene.h"
#include "scene3d.h"
#include "settings.h"
#include "start.h"
#include "startupextras.h"
#include "utilities.h"
#include "viewtransform.h"
#include "workspace.h"
#include "xmaketsection.h"

#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace app
{

namespace
{

// The design section: its scene, made for the workspace when the first window opens, and the
// header of the maket on screen in constructor mode.
class DesignSection : public std::enable_shared_from_this<DesignSection>
{
public:
    explicit DesignSection(std::function<scene::Workspace *()> workspace) : m_workspace(std::move(workspace))
    {
    }

    scene::Scene &scene()
    {
        if (!m_scene) {
            scene::Workspace *w = m_workspace ? m_workspace() : nullptr;
            m_scene = w ? std::make_unique<scene::Scene>(*w) : std::make_unique<scene::Scene>(&session());
        }
        return *m_scene;
    }
    geometry::ModelHeader &header() { return m_header; }

    scene::fDesign *createWindow();
    orders::fTitle *createTitle();

private:
    scene::DesignServices services();

    std::function<scene::Workspace *()> m_workspace;
    std::unique_ptr<scene::Scene> m_scene;
    geometry::ModelHeader m_header;
};

// The three 2D views and the 3D view, fitted to the scene.
void fitAll(scene::fDesign *w)
{
    w->OptimalFit(true);
    if (scene::Scene3d *s = w->scene3d()) s->OptimalFit();
}

// The catalogue's check of a chosen object; its messages are its own.
bool lookupForInsert(scene::Scene &scene, int objectNr, int &modelType)
{
    if (!scene.hasWorkspace()) return false;
    catalogue::InsertChoice choice;
    if (!catalogue::LookupForInsert(scene.workspace(), objectNr, &choice)) return false;
    modelType = choice.modelType;
    return true;
}

// The catalogue tree, joined to the design window once: its checked choice is inserted, or
// replaces the head the tree was opened for.
void openCatalogueTree(scene::fDesign *w)
{
    auto *tree = qobject_cast<fTree *>(Form(QStringLiteral("fTree")));
    if (!tree) {
        ShowMsg(QStringLiteral("Каталог объектов недоступен."), IconExclamation, ButtonsOk, w->windowTitle());
        return;
    }
    if (!tree->property("joinedToDesign").toBool()) {
        tree->setProperty("joinedToDesign", true);
        QObject::connect(tree, &fTree::objectChosen, w,
                         [w](const catalogue::InsertChoice &choice, int replaceIndex) {
                             w->controller().ReplaceIndex = replaceIndex;
                             w->controller().ObjectAccepted(choice.objectNr, choice.modelType);
                         });
    }
    if (w->controller().ReplaceIndex >= 0)
        tree->ShowForReplace(w->controller().ReplaceIndex);
    else
        tree->ShowForInsert();
}

// The front dialog for a rectangle dragged in a view (heights above the floor): the rectangle's
// upper-left corner is the front's, its sizes are offered in the dialog.
void openFrontDialog(scene::fDesign *w, const QRectF &r, int dimension)
{
    auto *dlg = new fMakeFront(w->scene(), w);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    const double left = dimension == scene::ViewLeft ? 0 : r.left();
    dlg->SetNew(left, -r.bottom());
    dlg->dWidth->setValue(r.width() / 10.0);
    dlg->dHeight->setValue(r.height() / 10.0);
    QObject::connect(dlg, &fMakeFront::frontDone, w, [w](int, int) {
        w->refreshSizeLabel();
        w->SelectionChanged();
        w->update3D();
    });
    // The new front follows the mouse once the dialog has gone, so the user puts it where it belongs.
    QObject::connect(
        dlg, &fMakeFront::placeNewFront, w, [w](int front) { w->controller().FollowNewPart(front); },
        Qt::QueuedConnection);
    dlg->open();
}

// Constructor mode, F4 and the parts' properties button: the front dialog on the front the
// controller chose.
bool openPartProperties(scene::fDesign *w, int front)
{
    auto *dlg = new fMakeFront(w->scene(), w);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->SetEdit(front);
    QObject::connect(dlg, &fMakeFront::frontDone, w, [w](int, int) {
        w->scene().MaketModified = true;
        w->refreshSizeLabel();
        w->ReShowPics();
        w->SelectionChanged();
        w->update3D();
    });
    dlg->open();
    return true;
}

// After a dialog changed the scene's cabinets: the views, the status bar and the 3D view.
void refreshAfterEdit(scene::fDesign *w)
{
    w->ReShowPics();
    w->SelectionChanged();
    w->update3D();
}

// The facade colours of a cabinet; waits until the window closes, so that what it changes is part
// of the step the properties command opened.
void editFrontColors(scene::fDesign *w, int head)
{
    auto *dlg = new fEditFrontColors(w->scene().workspace(), w);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->SetEdit(w->scene(), head);
    QEventLoop loop;
    QObject::connect(dlg, &QObject::destroyed, &loop, &QEventLoop::quit);
    dlg->show();
    loop.exec();
    refreshAfterEdit(w);
}

bool editCabinet(scene::fDesign *w, int head)
{
    fEditCupboard dlg(w->scene(), w);
    dlg.SetEdit(head);
    const int answer = dlg.exec();
    if (answer == QDialog::Accepted) refreshAfterEdit(w);
    if (dlg.frontColorsAsked()) editFrontColors(w, head);
    return true;
}

// The properties of a long-length item (its group's material, plugs and cut lengths).
bool editLongLength(scene::fDesign *w, int record)
{
    fEditLongLength dlg(w->scene(), w);
    dlg.SetEdit(record);
    if (dlg.exec() == QDialog::Accepted) refreshAfterEdit(w);
    return true;
}

// The worktop dialog's material button: the material picker on the worktop's palettes.
std::optional<PickedMaterial> pickWorktopMaterial(scene::fDesign *w, QWidget *parent, int objectNr,
                                                  scene::RgbLong color, std::int32_t colorNr)
{
    catalogue::PaletteList allowed = catalogue::AllPalettes();
    try {
        allowed = catalogue::ObjectPalettes(w->scene().workspace().database(), objectNr);
    } catch (const std::exception &) {
    }
    const std::optional<catalogue::MaterialColor> m =
        fPalette::Choose(w->scene().workspace(), parent, allowed, {color, colorNr});
    if (!m) return std::nullopt;
    bool glass = false;
    try {
        glass = m->ColorNr > 0 && catalogue::IsGlassColor(w->scene().workspace().database(), m->ColorNr);
    } catch (const std::exception &) {
    }
    return PickedMaterial{m->Color, m->ColorNr, glass};
}

// The worktop and panel dialogs pick their materials on the object's palettes.
template <class Dialog> void usePicker(Dialog &dlg, scene::fDesign *w, int objectNr)
{
    dlg.setMaterialPicker([w, objectNr](QWidget *parent, scene::RgbLong c, std::int32_t nr) {
        return pickWorktopMaterial(w, parent, objectNr, c, nr);
    });
}

// A worktop or shelf along the line dragged in the plan; waits for the dialog, so that the worktop
// is part of the step the drag opened.
void newWorktop(scene::fDesign *w, int objectNr, const QPointF &from, const QPointF &to)
{
    fDesk dlg(w->scene(), w);
    usePicker(dlg, w, objectNr);
    if (!dlg.NewObject(objectNr, from.x(), from.y(), to.x(), to.y())) return;
    if (dlg.exec() == QDialog::Accepted) refreshAfterEdit(w);
}

bool editWorktop(scene::fDesign *w, int index)
{
    fDesk dlg(w->scene(), w);
    const int objectNr = w->scene().SceneObjs[size_t(index)].Object;
    usePicker(dlg, w, objectNr);
    if (!dlg.SetEdit(index)) return false;
    if (dlg.exec() == QDialog::Accepted) refreshAfterEdit(w);
    return true;
}

// The material of a catalogue worktop maket.
bool editLlColour(scene::fDesign *w, int record)
{
    fGetColor dlg(w->scene(), w);
    dlg.SetEdit(record);
    if (dlg.exec() == QDialog::Accepted) refreshAfterEdit(w);
    return true;
}

// The named colours of an object drawn by an .x model; modal, so that OK is the step the properties
// command opened.
bool editXObject(scene::fDesign *w, int record)
{
    fEditXObject dlg(w->scene(), w);
    if (!dlg.SetEdit(record)) return true;
    if (dlg.exec() == QDialog::Accepted) refreshAfterEdit(w);
    return true;
}

int newWallPanel(scene::fDesign *w, int objectNr)
{
    fMakeDesk dlg(w->scene(), w);
    usePicker(dlg, w, objectNr);
    if (!dlg.NewObject(objectNr)) return -1;
    if (dlg.exec() != QDialog::Accepted) return -1;
    refreshAfterEdit(w);
    return dlg.built();
}

bool editWallPanel(scene::fDesign *w, int index)
{
    fMakeDesk dlg(w->scene(), w);
    const int objectNr = w->scene().SceneObjs[size_t(index)].Object;
    usePicker(dlg, w, objectNr);
    if (!dlg.SetEdit(index)) return false;
    if (dlg.exec() == QDialog::Accepted) refreshAfterEdit(w);
    return true;
}

// Constructor mode: a body board or back panel, with the other selected boards of its kind. The
// dialog waits, so that what it changes is the step the properties command opened.
bool editBoard(scene::fDesign *w, int index)
{
    fMakeDesk dlg(w->scene(), w);
    if (!dlg.SetEdit(index)) return false;
    if (dlg.exec() == QDialog::Accepted) refreshAfterEdit(w);
    return true;
}

void editSuites(scene::fDesign *w)
{
    fEditSuites dlg(w->scene(), w);
    if (!dlg.ShowIt()) {
        app::ShowMsg(QStringLiteral("В проекте нет шкафов из каталога"), app::IconInformation, app::ButtonsOk,
                     dlg.windowTitle());
        return;
    }
    if (dlg.exec() == QDialog::Accepted) refreshAfterEdit(w);
}

// Writes the maket on screen under its header (header and parts in one transaction). A header
// row the dialog has just added for it is taken back when the parts cannot be written, so that no
// model without parts is left in the catalogue.
bool storeMaket(scene::fDesign *w, geometry::ModelHeader &header, qint64 addedNr = 0)
{
    scene::Scene &scene = w->scene();
    const QString title = QStringLiteral("Сохранение макета");
    try {
        const size_t parts = geometry::MaketPartsFromScene(scene).size();
        const qint64 nr = geometry::StoreMaket(scene, header);
        w->setConstructorCaption(geometry::ConstructorCaption(header));
        if (auto *models = qobject_cast<fModelsTree *>(Form(QStringLiteral("fModelsTree"), false)))
            models->LoadTree(int(nr));
        ShowMsg(QStringLiteral("Макет «%1» сохранён в каталоге под № %2, деталей: %3.")
                    .arg(header.Name)
                    .arg(nr)
                    .arg(parts),
                IconInformation, ButtonsOk, title);
        return true;
    } catch (const db::DbError &e) {
        ShowMsg(QStringLiteral("Макет не сохранён: ") + e.message(), IconCritical, ButtonsOk, title);
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Макет не сохранён: ") + QString::fromUtf8(e.what()), IconCritical, ButtonsOk,
                title);
    }
    if (addedNr > 0 && geometry::DiscardAddedModelHeader(
                           scene.hasWorkspace() ? &scene.workspace().database() : nullptr, addedNr))
        header.Nr = 0;
    return false;
}

// " Параметры макета": for saving, its OK has written the header row; the parts follow.
// The maket window of a worktop, panel or long-length item: a new maket of the type, or (type 0)
// the stored maket whose number the designer gives.
void editLlMaket(scene::fDesign *w, db::Database &database, int type)
{
    int nr = 0;
    if (type == 0) {
        bool ok = false;
        nr = QInputDialog::getInt(w, QStringLiteral("Макеты длинномеров"), QStringLiteral("Номер макета"), 1,
                                  1, std::numeric_limits<int>::max(), 1, &ok);
        if (!ok) return;
        std::optional<geometry::LlMaketFields> f;
        try {
            f = geometry::LoadLlMaket(database, nr);
        } catch (const std::exception &e) {
            app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, w->windowTitle());
            return;
        }
        if (!f) {
            app::ShowMsg(QStringLiteral("Макет № %1 не найден").arg(nr), app::IconExclamation, app::ButtonsOk,
                         w->windowTitle());
            return;
        }
        type = f->type;
    }
    geometry::LlMaketWindow *form = geometry::MakeLlMaketWindow(database, type, w);
    if (nr > 0) {
        if (!form->SetEdit(nr)) {
            form->deleteLater();
            return;
        }
    } else {
        form->FormNew(type);
    }
    form->open();
}

void editHeader(scene::fDesign *w, std::shared_ptr<DesignSection> section, geometry::HeaderPurpose purpose)
{
    auto *dlg = new fEditModelParams(w->scene().hasWorkspace() ? &w->scene().workspace() : nullptr, w);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->SetEdit(section->header(), purpose);
    const qint64 before = section->header().Nr;
    QObject::connect(dlg, &fEditModelParams::DoneOfEditModelParams, w,
                     [w, section, purpose, before](const geometry::ModelHeader &h, geometry::HeaderPurpose) {
                         section->header() = h;
                         w->setConstructorCaption(geometry::ConstructorCaption(h));
                         if (purpose == geometry::HeaderPurpose::EditProperties) return;
                         const bool added =
                             h.Nr > 0 && (purpose == geometry::HeaderPurpose::SaveAsNew || before <= 0);
                         storeMaket(w, section->header(), added && h.Nr != before ? h.Nr : 0);
                     });
    dlg->open();
}

// The header of a model about to be opened for construction.
bool loadMaketHeader(geometry::ModelHeader &header, int modelNr)
{
    header = {};
    try {
        scene::Workspace *ws = ProgramWorkspace();
        geometry::LoadModelHeaderIfOpen(ws ? &ws->database() : nullptr, modelNr, header);
    } catch (const db::DbError &e) {
        ShowMsg(e.message(), IconCritical, ButtonsOk, QStringLiteral("Загрузка макета"));
        return false;
    }
    return true;
}

geometry::HeaderPurpose headerPurpose(scene::MaketHeaderPurpose p)
{
    switch (p) {
    case scene::MaketHeaderPurpose::Save:
        return geometry::HeaderPurpose::Save;
    case scene::MaketHeaderPurpose::SaveAsNew:
        return geometry::HeaderPurpose::SaveAsNew;
    case scene::MaketHeaderPurpose::EditProperties:
        break;
    }
    return geometry::HeaderPurpose::EditProperties;
}

void openModelsTree(scene::fDesign *w, const geometry::ModelHeader &header)
{
    auto *models = qobject_cast<fModelsTree *>(Form(QStringLiteral("fModelsTree")));
    if (!models) {
        ShowMsg(QStringLiteral("Список макетов недоступен."), IconExclamation, ButtonsOk, w->windowTitle());
        return;
    }
    if (!models->property("joinedToDesign").toBool()) {
        models->setProperty("joinedToDesign", true);
        QObject::connect(models, &fModelsTree::modelChosen, w,
                         [w](int modelNr) { w->controller().openModel(modelNr); });
    }
    models->LoadTree(int(header.Nr));
    models->show();
    models->raise();
    models->activateWindow();
}

// The models list of the .x editing section: its choice opens in the section.
void openXModelsTree(scene::fDesign *w)
{
    auto *models = qobject_cast<fModelsTree *>(Form(QStringLiteral("fModelsTree")));
    if (!models) {
        ShowMsg(QStringLiteral("Список макетов недоступен."), IconExclamation, ButtonsOk, w->windowTitle());
        return;
    }
    // Joined once to each window of the section (the list outlives the windows).
    if (models->property("joinedXWindow").value<QObject *>() != w) {
        models->setProperty("joinedXWindow", QVariant::fromValue<QObject *>(w));
        QObject::connect(models, &fModelsTree::modelChosen, w, [w](int modelNr) { OpenXMaket(w, modelNr); });
    }
    models->LoadTree(0);
    models->show();
    models->raise();
    models->activateWindow();
}

} // namespace

scene::fDesign *DesignSection::createWindow()
{
    auto *w = new scene::fDesign(scene(), services());
    if (session().XEditMode) AttachXMaketSection(w);
    return w;
}

// The title sheet of the design section, joined to the design window: "Моделирование сцены" shows
// the design window in its place, leaving the design window brings it back with the lines rebuilt.
// The design window follows the room of the scene they share by itself.
orders::fTitle *DesignSection::createTitle()
{
    auto *title = new orders::fTitle(scene());
    QObject::connect(title, &orders::fTitle::designRequested, title, [title](const QString &caption) {
        auto *w = qobject_cast<scene::fDesign *>(Form(QStringLiteral("fDesign")));
        if (!w) return;
        if (!w->property("joinedToTitle").toBool()) {
            w->setProperty("joinedToTitle", true);
            QObject::connect(w, &scene::fDesign::hiddenToTitle, title, [title] {
                title->returnFromDesign();
                title->showMaximized();
                title->activateWindow();
            });
            // The first time, the design window takes the title sheet's place on the screen.
            w->setGeometry(title->geometry());
        }
        w->setWindowTitle(caption);
        w->showMaximized();
        fitAll(w);
        w->ReShowPics();
        w->SelectionChanged();
        w->update3D();
        w->activateWindow();
        title->hide();
    });
    title->setColorPicture([](scene::Scene &scene, QString *reason) { return ColorPicture(scene, reason); });
    QObject::connect(title, &orders::fTitle::closed, [] { UnloadAll(); });
    return title;
}

// What the design window asks of the modules above the scene; each of them keeps the section.
scene::DesignServices DesignSection::services()
{
    const std::shared_ptr<DesignSection> self = shared_from_this();
    scene::DesignServices s;
    s.openCatalogueTree = openCatalogueTree;
    s.lookupForInsert = [self](int objectNr, int &modelType) {
        return lookupForInsert(self->scene(), objectNr, modelType);
    };
    s.openFrontDialog = openFrontDialog;
    s.properties = openPartProperties;
    s.cabinetProperties = editCabinet;
    s.longLengthProperties = editLongLength;
    s.colourProperties = editLlColour;
    s.xObjectProperties = editXObject;
    s.newWorktop = newWorktop;
    s.worktopProperties = editWorktop;
    s.newWallPanel = newWallPanel;
    s.wallPanelProperties = editWallPanel;
    s.boardProperties = editBoard;
    s.suiteProperties = editSuites;
    s.openMaket = [self](scene::fDesign *w) {
        if (session().XEditMode)
            openXModelsTree(w);
        else
            openModelsTree(w, self->header());
    };
    s.storeXMaket = [](scene::fDesign *w) { return StoreXMaket(w); };
    s.maketHeader = [self] {
        const geometry::ModelHeader &h = self->header();
        return scene::MaketHeaderInfo{h.Nr, h.Name, geometry::ConstructorCaption(h)};
    };
    s.loadMaketHeader = [self](scene::fDesign *, int modelNr) {
        return loadMaketHeader(self->header(), modelNr);
    };
    s.newMaket = [self](scene::fDesign *) { self->header() = {}; };
    s.storeMaket = [self](scene::fDesign *w) { return storeMaket(w, self->header()); };
    s.editMaketHeader = [self](scene::fDesign *w, scene::MaketHeaderPurpose p) {
        editHeader(w, self, headerPurpose(p));
    };
    s.editLlMaket = [self](scene::fDesign *w, int type) {
        if (!self->scene().hasWorkspace()) {
            app::ShowMsg(QStringLiteral("База данных не открыта"), app::IconCritical, app::ButtonsOk,
                         w->windowTitle());
            return;
        }
        editLlMaket(w, self->scene().workspace().database(), type);
    };
    s.showAbout = [] {
        auto *splash = new fSplash;
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->setHourglass(false);
        splash->show();
        splash->activateWindow();
    };
    // The order's title sheet is the section's main window: the design window returns to it.
    s.showTitle = [] { return Form(QStringLiteral("fTitle"), false) != nullptr; };
    s.storeScene = [](scene::fDesign *) {
        if (auto *t = qobject_cast<orders::fTitle *>(Form(QStringLiteral("fTitle"), false))) t->storeOrder();
    };
    s.unloadAll = [] { UnloadAll(); };
    s.printDrawings = [](scene::fDesign *) {
        auto *t = qobject_cast<orders::fTitle *>(Form(QStringLiteral("fTitle"), false));
        if (!t) return false;
        t->makeSpecification(true, true);
        return true;
    };
    return s;
}

void InstallDesignWindow(std::function<scene::Workspace *()> workspace)
{
    // The catalogue trees the window opens, on the section's workspace (registering them again
    // keeps a loaded one); none while no base is open.
    for (auto &[name, factory] : catalogue::CatalogueTreeForms())
        if (!Form(name, false))
            RegisterForm(name, [workspace, factory = factory]() -> QWidget * {
                scene::Workspace *ws = workspace();
                return ws ? factory(*ws) : nullptr;
            });
    auto section = std::make_shared<DesignSection>(std::move(workspace));
    RegisterForm(QStringLiteral("fDesign"),
                 [section] { return static_cast<QWidget *>(section->createWindow()); });
    RegisterForm(QStringLiteral("fTitle"),
                 [section] { return static_cast<QWidget *>(section->createTitle()); });
}

QWidget *OpenDesignSection()
{
    return Form(QStringLiteral("fTitle"));
}

} // namespace app
