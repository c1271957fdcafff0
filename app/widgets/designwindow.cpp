#include "designwindow.h"

#include "boardmaker.h"
#include "builders.h"
#include "button.h"
#include "cataloguetreeforms.h"
#include "dberror.h"
#include "designcommands.h"
#include "digit.h"
#include "fdesign.h"
#include "feditmodelparams.h"
#include "fmakefront.h"
#include "fmodelstree.h"
#include "fsplash.h"
#include "ftree.h"
#include "handlerec.h"
#include "lookupforinsert.h"
#include "maketloader.h"
#include "maketstore.h"
#include "modelheader.h"
#include "programbuilders.h"
#include "scene.h"
#include "scene3d.h"
#include "settings.h"
#include "start.h"
#include "utilities.h"
#include "viewtransform.h"

#include <QApplication>
#include <QPointer>
#include <cmath>
#include <stdexcept>

namespace app
{

namespace
{

QPointer<scene::fDesign> g_window;
geometry::ModelHeader g_header; // the maket on screen in constructor mode

// The three 2D views and the 3D view, fitted to the scene.
void fitAll(scene::fDesign *w)
{
    w->OptimalFit(true);
    if (scene::Scene3d *s = w->scene3d()) s->OptimalFit();
}

// The catalogue's check of a chosen object; its messages are its own.
bool lookupForInsert(int objectNr, int &modelType)
{
    if (!catalogue::LookupForInsert(app::session(), objectNr)) return false;
    modelType = catalogue::CurrentInsert().modelType;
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
        QObject::connect(tree, &fTree::objectChosen, w, [w](int objectNr, int replaceIndex) {
            w->ReplaceIndex = replaceIndex;
            w->ObjectAccepted(objectNr, catalogue::CurrentInsert().modelType);
        });
    }
    if (w->ReplaceIndex >= 0)
        tree->ShowForReplace(w->ReplaceIndex);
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
        w->ShowModelSize();
        w->SelectionChanged();
        w->update3D();
    });
    // The new front follows the mouse once the dialog has gone, so the user puts it where it belongs.
    QObject::connect(
        dlg, &fMakeFront::placeNewFront, w, [w](int front) { w->FollowNewPart(front); },
        Qt::QueuedConnection);
    dlg->open();
}

// Constructor mode, F4 and the parts' properties button: the front dialog for a front (or for the
// front of a selected door handle). Boards have no dialog yet.
bool openPartProperties(scene::fDesign *w, int index)
{
    scene::Scene &scene = w->scene();
    if (w->interiorMode() || index < 0 || index >= scene.SceneCount()) return false;
    int front = index;
    const scene::SceneObj &o = scene.SceneObjs[size_t(index)];
    if (o.Kind == scene::KindHandle && o.SubIndex >= 0 && o.SubIndex < int(scene.Handles.size()))
        front = scene.Handles[size_t(o.SubIndex)].Front;
    if (front < 0 || front >= scene.SceneCount() || scene.SceneObjs[size_t(front)].Kind != scene::KindFront ||
        scene.SceneObjs[size_t(front)].Deleted)
        return false;
    auto *dlg = new fMakeFront(w->scene(), w);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->SetEdit(front);
    QObject::connect(dlg, &fMakeFront::frontDone, w, [w](int, int) {
        w->scene().MaketModified = true;
        w->ShowModelSize();
        w->ReShowPics();
        w->SelectionChanged();
        w->update3D();
    });
    dlg->open();
    return true;
}

// A body part or back panel from a rectangle drawn in a view. The part dialog comes later; the
// board takes the default thickness of its kind.
void makePart(scene::fDesign *w, int kind, const QRectF &r, int dimension)
{
    scene::Scene &scene = w->scene();
    if (!scene::SceneHasRoom(scene, kind == scene::KindFront ? 2 : 1)) {
        ShowMsg(scene::SceneFullText(), IconExclamation, ButtonsOk, w->windowTitle());
        return;
    }
    if (kind == scene::KindFront) {
        openFrontDialog(w, r, dimension);
        return;
    }
    const scene::BuildResult built = scene::builders().makeBoard(scene, {r, dimension, kind, 0});
    if (!built.ok() && !built.reason.isEmpty())
        ShowMsg(built.reason, IconCritical, ButtonsOk, QStringLiteral("Ошибка MakeBoard"));
    w->ReShowPics();
}

// Writes the maket on screen under g_header (header and parts in one transaction). A header row
// the dialog has just added for it is taken back when the parts cannot be written, so that no
// model without parts is left in the catalogue.
bool storeMaket(scene::fDesign *w, qint64 addedNr = 0)
{
    scene::Scene &scene = w->scene();
    const QString title = QStringLiteral("Сохранение макета");
    try {
        const size_t parts = geometry::MaketPartsFromScene(scene).size();
        const qint64 nr = geometry::StoreMaket(scene, g_header);
        w->setConstructorCaption(geometry::ConstructorCaption(g_header));
        if (auto *models = qobject_cast<fModelsTree *>(Form(QStringLiteral("fModelsTree"), false)))
            models->LoadTree(int(nr));
        ShowMsg(QStringLiteral("Макет «%1» сохранён в каталоге под № %2, деталей: %3.")
                    .arg(g_header.Name)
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
    if (addedNr > 0 && geometry::DiscardAddedModelHeader(addedNr)) g_header.Nr = 0;
    return false;
}

// Saving over a maket of the catalogue changes every cabinet built from it later, so it is never
// done without asking. Yes replaces it, No keeps it and stores the parts as a new maket.
enum class Overwrite { Replace, AsNew, Cancel };
Overwrite askOverwrite()
{
    const short r = ShowMsg(QStringLiteral("Макет «%1» (№ %2) уже есть в каталоге. Заменить его детали?\n"
                                           "«Нет» — сохранить как новый макет.")
                                .arg(g_header.Name)
                                .arg(g_header.Nr),
                            IconQuestion, ButtonsYesNoCancel, QStringLiteral("Сохранение макета"));
    return r == ResultFirst ? Overwrite::Replace : r == ResultCancel ? Overwrite::Cancel : Overwrite::AsNew;
}

// A maket without parts is not stored: say so before its parameters are asked for.
bool maketHasParts(scene::Scene &scene)
{
    if (!geometry::MaketPartsFromScene(scene).empty()) return true;
    ShowMsg(QStringLiteral("В макете нет ни одной детали. Сохранять нечего."), IconExclamation, ButtonsOk,
            QStringLiteral("Сохранение макета"));
    return false;
}

// " Параметры макета": for saving, its OK has written the header row; the parts follow.
void editHeader(scene::fDesign *w, geometry::HeaderPurpose purpose)
{
    scene::Scene &scene = w->scene();
    auto *dlg = new fEditModelParams(w);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->SetEdit(g_header, purpose);
    const qint64 before = g_header.Nr;
    QObject::connect(dlg, &fEditModelParams::DoneOfEditModelParams, w,
                     [w, purpose, before](const geometry::ModelHeader &h, geometry::HeaderPurpose) {
                         g_header = h;
                         w->setConstructorCaption(geometry::ConstructorCaption(h));
                         if (purpose == geometry::HeaderPurpose::EditProperties) return;
                         const bool added =
                             h.Nr > 0 && (purpose == geometry::HeaderPurpose::SaveAsNew || before <= 0);
                         storeMaket(w, added && h.Nr != before ? h.Nr : 0);
                     });
    dlg->open();
}

// "Открыть": the model chosen in the models list is built as free parts for construction.
void openMaketForConstruction(scene::fDesign *w, int modelNr)
{
    scene::Scene &scene = w->scene();
    if (scene.MaketModified) {
        const short r = ShowMsg(QStringLiteral("Сохранить изменения?"), IconQuestion, ButtonsYesNoCancel,
                                w->windowTitle());
        if (r == ResultCancel) return;
        if (r == ResultFirst) {
            if (!maketHasParts(scene)) return;
            const Overwrite o = g_header.Nr > 0 ? askOverwrite() : Overwrite::AsNew;
            if (o == Overwrite::AsNew) editHeader(w, geometry::HeaderPurpose::SaveAsNew);
            if (o != Overwrite::Replace || !storeMaket(w)) return;
        }
    }
    scene.ClearScene();
    g_header = {};
    try {
        geometry::LoadCurrentModelHeader(modelNr, g_header);
    } catch (const db::DbError &e) {
        ShowMsg(e.message(), IconCritical, ButtonsOk, QStringLiteral("Загрузка макета"));
        return;
    }
    BeginErrorCollection();
    geometry::LoadMaket(scene, modelNr, 0, 0, 0, 0, 0);
    const QString errors = EndErrorCollection();
    if (!errors.isEmpty()) ShowMsg(errors, IconCritical, ButtonsOk, QStringLiteral("Загрузка макета"));
    scene.MaketModified = false;
    w->setConstructorCaption(geometry::ConstructorCaption(g_header));
    fitAll(w);
    w->SelectionChanged();
    w->update3D();
}

void openModelsTree(scene::fDesign *w)
{
    scene::Scene &scene = w->scene();
    auto *models = qobject_cast<fModelsTree *>(Form(QStringLiteral("fModelsTree")));
    if (!models) {
        ShowMsg(QStringLiteral("Список макетов недоступен."), IconExclamation, ButtonsOk, w->windowTitle());
        return;
    }
    if (!models->property("joinedToDesign").toBool()) {
        models->setProperty("joinedToDesign", true);
        QObject::connect(models, &fModelsTree::modelChosen, w,
                         [w](int modelNr) { openMaketForConstruction(w, modelNr); });
    }
    models->LoadTree(int(g_header.Nr));
    models->show();
    models->raise();
    models->activateWindow();
}

scene::fDesign *createWindow()
{
    auto *w = new scene::fDesign(SectionScene());
    g_window = w;
    return w;
}

} // namespace

scene::Scene &SectionScene()
{
    static scene::Scene s(&session());
    return s;
}

void InstallDesignWindow()
{
    geometry::InstallProgramBuilders();
    // The catalogue trees the window opens (registering them again keeps a loaded one).
    for (auto &[name, factory] : catalogue::CatalogueTreeForms())
        if (!Form(name, false)) RegisterForm(name, factory);
    scene::DesignServices s;
    s.openCatalogueTree = openCatalogueTree;
    s.lookupForInsert = lookupForInsert;
    s.makePart = makePart;
    s.properties = openPartProperties;
    s.saveMaket = [](scene::fDesign *w) {
        if (!maketHasParts(w->scene())) return;
        if (g_header.Nr > 0 && !g_header.Name.isEmpty()) {
            switch (askOverwrite()) {
            case Overwrite::Replace:
                storeMaket(w);
                break;
            case Overwrite::AsNew:
                editHeader(w, geometry::HeaderPurpose::SaveAsNew);
                break;
            case Overwrite::Cancel:
                break;
            }
        } else {
            editHeader(w, geometry::HeaderPurpose::Save);
        }
    };
    s.newMaket = [](scene::fDesign *) { g_header = {}; };
    s.openMaket = openModelsTree;
    s.saveMaketAs = [](scene::fDesign *w) {
        if (maketHasParts(w->scene())) editHeader(w, geometry::HeaderPurpose::SaveAsNew);
    };
    s.maketParams = [](scene::fDesign *w) { editHeader(w, geometry::HeaderPurpose::EditProperties); };
    s.showAbout = [] {
        auto *splash = new fSplash;
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->setHourglass(false);
        splash->show();
        splash->activateWindow();
    };
    // No order title sheet in this version: the design window is the section's main window.
    s.showTitle = [] { return false; };
    s.unloadAll = [] { UnloadAll(); };
    scene::setDesignServices(s);

    RegisterForm(QStringLiteral("fDesign"), [] { return static_cast<QWidget *>(createWindow()); });
    RegisterForm(QStringLiteral("fTitle"), [] { return OpenDesignSection(); });
}

QWidget *OpenDesignSection()
{
    SectionScene().ClearScene();
    auto *w = qobject_cast<scene::fDesign *>(Form(QStringLiteral("fDesign")));
    return w;
}

} // namespace app
