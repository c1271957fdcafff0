#include "designcontroller.h"

#include "codes.h"
#include "designcommands.h"
#include "handlerec.h"
#include "room.h"
#include "scene.h"
#include "selection.h"
#include "settings.h"
#include "turn.h"
#include "utilities.h"
#include "viewtransform.h"

#include <QScopeGuard>
#include <cmath>

namespace scene
{

namespace
{

const QString kInsertTitle = QStringLiteral("Создание объекта");
const QString kSaveTitle = QStringLiteral("Сохранение макета");
const QString kSaveChanges = QStringLiteral("Сохранить изменения?");

bool isModel(int type)
{
    return type == ModelMaket || type == ModelXFile;
}

// Catalogue object types drawn with a tool of their own rather than built at once.
bool isDrawnType(int type)
{
    return type == ObjTypeCountertop || type == ObjTypeWorktop || type == ObjTypeShelf ||
           type == ObjTypeWallPanel || type >= ObjTypeFirstLongLength;
}

// Worktops and shelves: dragged as a line in the plan.
bool isWorktopType(int type)
{
    return type == ObjTypeCountertop || type == ObjTypeWorktop || type == ObjTypeShelf;
}

// Long-length items are drawn as chains of segments (the other drawn types are boards).
bool isLongLengthType(int type)
{
    return type >= ObjTypeFirstLongLength && type != ObjTypeWallPanel;
}

QString drawingToolName(int type)
{
    if (type >= ObjTypeFirstLongLength && type != ObjTypeWallPanel)
        return QStringLiteral("Рисование длинномеров");
    if (type == ObjTypeWallPanel) return QStringLiteral("Создание стеновых панелей");
    if (type == ObjTypeShelf) return QStringLiteral("Создание полиц");
    return QStringLiteral("Создание столешниц");
}

bool liveRecord(Scene &scene, int index)
{
    return index >= 0 && index < scene.SceneCount() && !scene.SceneObjs[size_t(index)].Deleted;
}

} // namespace

bool MaketHasParts(Scene &scene)
{
    for (const SceneObj &o : scene.SceneObjs)
        if (!o.Deleted && (o.Kind == KindBody || o.Kind == KindBack || o.Kind == KindFront)) return true;
    return false;
}

QString OverwriteQuestion(const MaketHeaderInfo &header)
{
    return QStringLiteral("Макет «%1» (№ %2) уже есть в каталоге. Заменить его детали?\n"
                          "«Нет» — сохранить как новый макет.")
        .arg(header.name)
        .arg(header.nr);
}

DesignController::DesignController(Scene &scene, DesignWindowPort &window)
    : m_scene(scene), m_window(window), m_history(scene)
{
    m_history.setRestoredCallback([this] { m_window.designRestored(); });
}

// ====================================================================== undo and redo

void DesignController::cmdUndo()
{
    finishPendingItem();
    endInsertion();
    m_history.undo();
}

void DesignController::cmdRedo()
{
    finishPendingItem();
    endInsertion();
    m_history.redo();
}

void DesignController::forgetHistory()
{
    m_insertStep = false;
    m_llStep = false;
    m_llDrawing.reset();
    m_history.clear();
}

void DesignController::endInsertStep()
{
    if (!m_insertStep) return;
    m_insertStep = false;
    m_history.end(QStringLiteral("Вставка"));
}

bool DesignController::ctrMode() const
{
    return m_scene.CtrMode();
}

bool DesignController::xMode() const
{
    return m_scene.XMode();
}

void DesignController::sayIn(const QString &text, short icon, const QString &title)
{
    m_window.showMessage(text, icon, app::ButtonsOk, title);
}

bool DesignController::hasRoomOrSay(int needed, const QString &title)
{
    if (SceneHasRoom(m_scene, needed)) return true;
    sayIn(SceneFullText(), app::IconExclamation, title);
    return false;
}

// ====================================================================== tools

void DesignController::moveLegs()
{
    DeselectAll(m_scene);
    m_window.selectionChanged(true);
    m_window.setMoveTool();
    m_tools.ToolKind = KindLegMiddle;
}

void DesignController::dropLegFilter()
{
    if (m_tools.ToolKind == KindLegMiddle) m_tools.ToolKind = 0;
}

// ====================================================================== insertion

void DesignController::endInsertion()
{
    m_following = false;
    m_inserting = false;
    endInsertStep();
}

void DesignController::cmdInsertObject()
{
    if (!interiorMode()) return;
    if (!hasRoomOrSay(1, kInsertTitle)) return;
    // An object still following the mouse stays where it is.
    endInsertion();
    ReplaceIndex = -1;
    if (!m_window.openCatalogueTree(-1)) m_window.notAvailable(QStringLiteral("Каталог объектов"));
}

void DesignController::cmdReplaceObject()
{
    const int head = FirstReplaceable(m_scene);
    if (head < 0) return;
    ReplaceIndex = head;
    m_window.setMoveTool();
    if (!m_window.openCatalogueTree(head)) {
        ReplaceIndex = -1;
        m_window.notAvailable(QStringLiteral("Каталог объектов"));
    }
}

void DesignController::ObjectChosen(int objectNr)
{
    int type = 0;
    if (!m_window.lookupForInsert(objectNr, type)) {
        ReplaceIndex = -1;
        endInsertion();
        return;
    }
    ObjectAccepted(objectNr, type);
}

InsertOutcome DesignController::ObjectAccepted(int objectNr, int modelType)
{
    return ReplaceIndex >= 0 ? ReplaceWith(objectNr, modelType) : InsertChosen(objectNr, modelType);
}

int DesignController::loadObject(int objectNr, int modelType, const Placement &at)
{
    Builders &builders = BuildersOf(m_scene);
    BuildResult r;
    if (ctrMode() && modelType != ModelXFile) {
        // In constructor mode the chosen number is a model's: it opens as free parts, and no head
        // comes of it.
        r = builders.openModel(m_scene, objectNr);
        r.index = -1;
    } else {
        r = builders.loadObject(m_scene, objectNr, modelType, at);
    }
    if (!r.reason.isEmpty())
        sayIn(r.reason, r.notice ? app::IconInformation : app::IconCritical,
              QStringLiteral("Загрузка объекта"));
    return r.index;
}

InsertOutcome DesignController::InsertChosen(int objectNr, int type)
{
    endInsertion();
    ReplaceIndex = -1;
    if (!hasRoomOrSay(1, kInsertTitle)) return InsertOutcome::Refused;
    // The step stays open while the new object follows the mouse: placing it is part of inserting.
    m_history.begin();
    m_insertStep = true;
    const auto closeStep = qScopeGuard([this] {
        if (!m_following) endInsertStep();
    });
    if (isModel(type)) {
        DeselectAll(m_scene);
        // The object follows the mouse from the start, so the loader keeps its mounting height.
        m_following = !ctrMode();
        const int head = loadObject(objectNr, type, Placement{});
        if (head < 0) {
            endInsertion();
            m_window.selectionChanged(true);
            return InsertOutcome::BuildFailed;
        }
        SceneObj &h = m_scene.SceneObjs[size_t(head)];
        if (m_scene.FixPlaceHeight) PlaceObjectAt(m_scene, head, h.X, -int(std::lround(h.PlaceHeight)), h.Z);
        if (m_following) m_window.showPlanAsMain();
        m_window.setMoveTool();
        m_window.selectionChanged(false);
        m_inserting = m_following;
        if (m_following) m_window.followInPlan(head);
        m_window.redrawViews(false);
        m_window.update3D();
        return InsertOutcome::Built;
    }
    if (isWorktopType(type)) {
        m_window.showPlanAsMain();
        DeselectAll(m_scene);
        m_window.selectionChanged(true);
        m_window.setItemTool();
        m_tools.ToolKind = type;
        m_itemObject = objectNr;
        m_worktopPressed = false;
        m_window.setStatusName(
            QStringLiteral("Создание ") +
            (type == ObjTypeShelf ? QStringLiteral("полицы") : QStringLiteral("столешницы")) +
            QStringLiteral(": мышью задайте положение и размер объекта"));
        return InsertOutcome::DrawingTool;
    }
    if (type == ObjTypeWallPanel) {
        DeselectAll(m_scene);
        m_window.selectionChanged(true);
        const int panel = m_window.newWallPanel(objectNr);
        if (panel == -2) {
            m_window.notAvailable(drawingToolName(type));
            m_window.setMoveTool();
        } else if (panel >= 0) {
            // The new panel follows the mouse until a click puts it down: one step with its placing.
            FollowNewPart(panel);
        }
        return InsertOutcome::DrawingTool;
    }
    if (isDrawnType(type)) {
        m_window.showPlanAsMain();
        DeselectAll(m_scene);
        m_window.selectionChanged(true);
        if (isLongLengthType(type)) {
            if (ItemDrawing *d = llDrawing()) {
                // A chain still pending is completed first (its own undo step). The new one is drawn
                // with tool 3; a catalogue item that cannot be drawn was said.
                finishPendingItem();
                if (d->choose(objectNr, type)) {
                    m_window.setItemTool();
                    m_tools.ToolKind = type;
                } else {
                    m_window.setMoveTool();
                }
                return InsertOutcome::DrawingTool;
            }
        }
        // Drawing countertops, shelves and wall panels comes with their own tools.
        m_window.notAvailable(drawingToolName(type));
        m_window.setMoveTool();
        return InsertOutcome::DrawingTool;
    }
    return InsertOutcome::Unknown;
}

InsertOutcome DesignController::ReplaceWith(int objectNr, int type)
{
    const int old = ReplaceIndex;
    ReplaceIndex = -1;
    if (!liveRecord(m_scene, old)) return InsertOutcome::Refused;
    if (!isModel(type)) {
        m_window.showMessage(TypeMismatchText(), app::IconCritical, app::ButtonsOk,
                             QStringLiteral("Заменить на другой"));
        return InsertOutcome::TypeMismatch;
    }
    const SceneObj o = m_scene.SceneObjs[size_t(old)];
    const int turn = o.turnDegrees() % 360;
    endInsertion();
    HistoryStep step(&m_history, QStringLiteral("Замена"));
    DeselectAll(m_scene);
    // The new object is built first: when it cannot be loaded the old one stays.
    const int head =
        loadObject(objectNr, type, Placement{float(o.X), float(o.Y), float(o.Z), o.PlaceHeight, 0});
    if (head < 0) {
        m_scene.SceneObjs[size_t(old)].Selected = true;
        m_window.selectionChanged(true);
        return InsertOutcome::BuildFailed;
    }
    DeleteObject(m_scene, old);
    m_scene.SceneObjs[size_t(head)].PlaceHeight = o.PlaceHeight;
    if (turn != 0) TurnObject(m_scene, head, turn);
    PlaceObjectAt(m_scene, head, o.X, o.Y, o.Z);
    DeselectAll(m_scene);
    SelectRange(m_scene, head, m_scene.PartsEnd(head) - 1);
    m_scene.OrderChanged = true;
    m_window.selectionChanged(true);
    m_window.update3D();
    return InsertOutcome::Built;
}

void DesignController::insertNext()
{
    // The object stays where it was clicked down; the tree opens for the next one.
    endInsertion();
    m_window.redrawViews(false);
    m_window.update3D();
    ReplaceIndex = -1;
    m_window.openCatalogueTree(-1);
}

void DesignController::FollowNewPart(int index)
{
    if (!liveRecord(m_scene, index)) return;
    m_window.setMoveTool();
    // The part (with a front's handle, which the dialog selected with it) goes where the mouse goes
    // until a click puts it down; in the view it was drawn in it keeps its depth.
    m_scene.SceneObjs[size_t(index)].Selected = true;
    m_following = true;
    const int dimension = m_window.commandViewDimension();
    m_tools.AxisLock = dimension == ViewPlan ? AxisY : dimension == ViewFront ? AxisZ : AxisX;
    m_window.followInCommandView();
    m_window.selectionChanged(true);
    m_window.update3D();
}

void DesignController::makePart(const QRectF &rectMm, int dimension, int kind, int color)
{
    (void)color;
    // The views give elevations with v = scene Y (down); the makers take heights above the floor.
    QRectF r = rectMm.normalized();
    if (dimension != ViewPlan) r = QRectF(QPointF(r.left(), -r.bottom()), QPointF(r.right(), -r.top()));
    if (r.width() <= 0 || r.height() <= 0) return;
    if (hasRoomOrSay(kind == KindFront ? 2 : 1, QString())) {
        if (kind == KindFront) {
            if (!m_window.openFrontDialog(r, dimension))
                m_window.notAvailable(QStringLiteral("Создание деталей"));
        } else {
            const BuildResult built = BuildersOf(m_scene).makeBoard(m_scene, {r, dimension, kind, 0});
            if (!built.ok() && !built.reason.isEmpty())
                sayIn(built.reason, app::IconCritical, QStringLiteral("Ошибка MakeBoard"));
            m_window.redrawViews(false);
        }
    }
    m_window.refreshSizeLabel();
    m_window.selectionChanged(true);
    m_window.update3D();
}

// ====================================================================== long-length items

ItemDrawing *DesignController::llDrawing()
{
    if (!m_llDrawing) m_llDrawing = BuildersOf(m_scene).newItemDrawing(m_scene);
    return m_llDrawing.get();
}

bool DesignController::drawingLongLength() const
{
    return m_llDrawing && m_tools.Tool == ToolItem && isLongLengthType(m_tools.ToolKind);
}

void DesignController::endLlStep()
{
    if (!m_llStep) return;
    m_llStep = false;
    m_history.end(QStringLiteral("Длинномер"));
}

void DesignController::finishPendingItem()
{
    m_worktopPressed = false;
    // Another tool was chosen (or an undo asked for): the chain is completed as it stands.
    if (!m_llDrawing || !m_llDrawing->pending()) return;
    const bool made = m_llDrawing->finish(false);
    endLlStep();
    m_window.setStatusName(QString());
    if (made) {
        m_window.selectionChanged(true);
        m_window.update3D();
    }
}

void DesignController::itemMouseDown(int button, float x, float z)
{
    if (worktopMouseDown(button, x, z)) return;
    if (!drawingLongLength()) return;
    ItemDrawing &d = *m_llDrawing;
    if (button == Qt::LeftButton && !d.pending() && !m_llStep) {
        // The whole chain, from its first click to its finish, is one step.
        m_history.begin();
        m_llStep = true;
    }
    const bool wasPending = d.pending();
    if (d.mouseDown(button, x, z)) {
        // A base closed on its first leg: the chain is finished.
        endLlStep();
        m_window.setStatusName(QString());
        m_window.setMoveTool();
        m_window.selectionChanged(true);
        m_window.update3D();
        return;
    }
    m_window.setStatusName(d.statusText());
    if (wasPending && button == Qt::LeftButton) {
        m_window.redrawViews(false);
        m_window.update3D();
    }
}

void DesignController::itemMouseMove(float x, float z)
{
    if (!drawingLongLength() || !m_llDrawing->pending()) return;
    m_llDrawing->mouseMove(x, z);
    m_window.setStatusName(m_llDrawing->statusText());
}

bool DesignController::itemMouseUp(int button, float x, float z, float dragLength)
{
    if (worktopMouseUp(button, x, z, dragLength)) return true;
    if (!drawingLongLength() || button != Qt::RightButton) return false;
    // The right button finishes the chain and leaves the tool.
    const bool made = m_llDrawing->finish(true);
    endLlStep();
    m_window.setStatusName(QString());
    m_window.setMoveTool();
    m_window.selectionChanged(made);
    if (made) m_window.update3D();
    return true;
}

QPolygonF DesignController::pendingItemOutline() const
{
    return m_llDrawing && m_llDrawing->pending() ? m_llDrawing->pendingOutline() : QPolygonF();
}

void DesignController::slideLeg(int dimension, float h, float v)
{
    if (dimension != ViewPlan) return;
    ItemDrawing *d = llDrawing();
    if (!d || !d->slideCompanion(h, v)) return;
    m_window.redrawViews(false);
    m_window.update3D();
}

void DesignController::askPodiumHeight(Scene &scene, ToolState &tools, int podium, const QPoint &globalPos)
{
    if (!m_window.askPodiumHeight(podium, globalPos))
        InteractionHost::askPodiumHeight(scene, tools, podium, globalPos);
}

// ====================================================================== selection commands

void DesignController::cmdMirror()
{
    const int head = FirstSelectedTop(m_scene);
    if (head < 0) return;
    if (m_scene.SceneObjs[size_t(head)].Orientation == 0 && !app::LoadingScene()) {
        sayIn(MirrorRefusal(), app::IconInformation, QString());
        return;
    }
    {
        HistoryStep step(&m_history, QStringLiteral("Левый <-> правый"));
        MirrorLeftRight(m_scene, head, app::LoadingScene());
    }
    m_window.selectionChanged(true);
}

void DesignController::cmdClone()
{
    if (!ctrMode()) return;
    int n = 0;
    for (const SceneObj &o : m_scene.SceneObjs)
        n += o.Selected && !o.Deleted && o.Kind != KindHandle;
    if (n == 0) return;
    if (m_window.showMessage(DuplicateQuestion(n), app::IconQuestion, app::ButtonsYesNo, QString()) !=
        app::ResultFirst)
        return;
    HistoryStep step(&m_history, QStringLiteral("Дубликат"));
    if (DuplicateSelection(m_scene) < 0) {
        sayIn(SceneFullText(), app::IconExclamation, QString());
        return;
    }
    m_window.selectionChanged(true);
}

PropertiesTarget DesignController::propertiesTarget() const
{
    if (ctrMode()) {
        // A selected front wins over the rest (its handle is selected with it).
        const std::vector<int> sel = SelectedIndexes(m_scene);
        int index = sel.empty() ? -1 : sel.front();
        for (int i : sel)
            if (m_scene.SceneObjs[size_t(i)].Kind == KindFront) {
                index = i;
                break;
            }
        if (index < 0) return {};
        const SceneObj &o = m_scene.SceneObjs[size_t(index)];
        // A door handle is edited with its front.
        int front = index;
        if (o.Kind == KindHandle && o.SubIndex >= 0 && o.SubIndex < int(m_scene.Handles.size()))
            front = m_scene.Handles[size_t(o.SubIndex)].Front;
        if (front >= 0 && front < m_scene.SceneCount() &&
            m_scene.SceneObjs[size_t(front)].Kind == KindFront && !m_scene.SceneObjs[size_t(front)].Deleted)
            return {PropertiesTarget::FrontDialog, front, QStringLiteral("Свойства фасада")};
        return {PropertiesTarget::BoardDialog, index,
                o.Kind == KindFront ? QStringLiteral("Свойства фасада")
                                    : QStringLiteral("Свойства элемента корпуса")};
    }
    const int head = FirstSelectedTop(m_scene);
    if (head < 0) return {};
    const SceneObj &o = m_scene.SceneObjs[size_t(head)];
    switch (o.Source) {
    case SourceCatalogue:
        if (o.ObjType == ObjTypeWorktop)
            return {PropertiesTarget::ColourDialog, head, QStringLiteral("Цвет объекта")};
        return {PropertiesTarget::CabinetDialog, head, QStringLiteral("Свойства шкафа")};
    case SourceXModel:
        return {PropertiesTarget::XModelDialog, head, QStringLiteral("Свойства .x-объекта")};
    case SourceWorktop:
        return {PropertiesTarget::WorktopDialog, head, QStringLiteral("Свойства столешницы")};
    case SourceWallPanel:
        return {PropertiesTarget::WallPanelDialog, head, QStringLiteral("Свойства стеновой панели")};
    default:
        // The long-length items carry their item type as the source.
        return {PropertiesTarget::LongLengthDialog, head, QStringLiteral("Свойства длинномера")};
    }
}

void DesignController::cmdProperties()
{
    m_window.setMoveTool();
    const PropertiesTarget t = propertiesTarget();
    if (t.kind == PropertiesTarget::Nothing) return;
    HistoryStep step(&m_history, QStringLiteral("Свойства"));
    if (!m_window.showProperties(t)) m_window.notAvailable(t.what);
}

// ====================================================================== tool 3: worktops

bool DesignController::worktopMouseDown(int button, float x, float z)
{
    if (!isWorktopType(m_tools.ToolKind) || m_itemObject <= 0) return false;
    m_worktopPressed = button == Qt::LeftButton;
    m_worktopStart = QPointF(x, z);
    return true;
}

bool DesignController::worktopMouseUp(int button, float x, float z, float dragLength)
{
    if (!isWorktopType(m_tools.ToolKind)) return false;
    if (button == Qt::RightButton) {
        m_worktopPressed = false;
        m_itemObject = 0;
        m_window.setMoveTool();
        return true;
    }
    if (button != Qt::LeftButton || !m_worktopPressed) return false;
    m_worktopPressed = false;
    const QPointF end(x, z);
    const double length =
        std::max(double(dragLength), std::hypot(end.x() - m_worktopStart.x(), end.y() - m_worktopStart.y()));
    if (!(length >= 100)) return true;
    if (!hasRoomOrSay(1, kInsertTitle)) return true;
    HistoryStep step(&m_history, m_tools.ToolKind == ObjTypeShelf ? QStringLiteral("Полица")
                                                                  : QStringLiteral("Столешница"));
    if (!m_window.newWorktop(m_itemObject, m_worktopStart, end))
        m_window.notAvailable(drawingToolName(m_tools.ToolKind));
    return true;
}

// ====================================================================== the room

bool DesignController::deleteWalls()
{
    if (m_window.showMessage(QStringLiteral("Удалить стены ?"), app::IconQuestion, app::ButtonsYesNoCancel,
                             QString()) != app::ResultFirst)
        return false;
    HistoryStep step(&m_history, QStringLiteral("Удаление стен"));
    DeleteWalls(m_scene);
    return true;
}

bool DesignController::deletePodiums()
{
    if (m_window.showMessage(QStringLiteral("Удалить подиумы ?"), app::IconQuestion, app::ButtonsYesNoCancel,
                             QString()) != app::ResultFirst)
        return false;
    HistoryStep step(&m_history, QStringLiteral("Удаление подиумов"));
    DeletePodiums(m_scene);
    return true;
}

// ====================================================================== saving, new, open, close

bool DesignController::checkMaketParts()
{
    if (MaketHasParts(m_scene)) return true;
    sayIn(QStringLiteral("В макете нет ни одной детали. Сохранять нечего."), app::IconExclamation,
          kSaveTitle);
    return false;
}

void DesignController::saveMaket()
{
    if (!checkMaketParts()) return;
    const MaketHeaderInfo h = m_window.maketHeader();
    if (h.nr <= 0 || h.name.isEmpty()) {
        if (!m_window.editMaketHeader(MaketHeaderPurpose::Save))
            m_window.notAvailable(QStringLiteral("Сохранение макета"));
        return;
    }
    // Saving over a maket of the catalogue changes every cabinet built from it later, so it is never
    // done without asking. Yes replaces it, No keeps it and stores the parts as a new maket.
    const short r =
        m_window.showMessage(OverwriteQuestion(h), app::IconQuestion, app::ButtonsYesNoCancel, kSaveTitle);
    if (r == app::ResultFirst)
        m_window.storeMaket();
    else if (r != app::ResultCancel)
        m_window.editMaketHeader(MaketHeaderPurpose::SaveAsNew);
}

void DesignController::storeScene()
{
    const auto stored = qScopeGuard([this] { syncStored(); });
    if (ctrMode())
        saveMaket();
    else if (xMode()) {
        if (!m_window.storeXMaket()) m_window.notAvailable(QStringLiteral("Сохранение .x-макета"));
    } else if (!m_window.storeOrderScene())
        m_window.notAvailable(QStringLiteral("Сохранение сцены заказа"));
}

void DesignController::cmdSaveAs()
{
    if (!ctrMode()) return storeScene();
    const auto stored = qScopeGuard([this] { syncStored(); });
    if (!checkMaketParts()) return;
    if (!m_window.editMaketHeader(MaketHeaderPurpose::SaveAsNew))
        m_window.notAvailable(QStringLiteral("Сохранение макета"));
}

void DesignController::cmdMaketParams()
{
    const auto stored = qScopeGuard([this] { syncStored(); });
    if (!m_window.editMaketHeader(MaketHeaderPurpose::EditProperties))
        m_window.notAvailable(QStringLiteral("Параметры макета"));
}

void DesignController::syncStored()
{
    // A store clears the flag of unsaved changes: the design as it stands is the stored one.
    if (!(ctrMode() ? m_scene.MaketModified : m_scene.OrderChanged)) m_history.markStored();
}

bool DesignController::saveChangesFirst(bool overwriteQuestion)
{
    if (!ctrMode() || !m_scene.MaketModified) return true;
    const short r = m_window.showMessage(kSaveChanges, app::IconQuestion, app::ButtonsYesNoCancel, QString());
    if (r == app::ResultCancel) return false;
    if (r != app::ResultFirst) return true;
    if (!overwriteQuestion) {
        saveMaket();
        return true;
    }
    // Opening another maket: the changes are stored first, over the stored maket when the user
    // says so; saving as a new maket goes through its parameters dialog, and the maket on screen
    // stays until that is done.
    if (!checkMaketParts()) return false;
    const MaketHeaderInfo h = m_window.maketHeader();
    bool replace = false;
    if (h.nr > 0) {
        const short o = m_window.showMessage(OverwriteQuestion(h), app::IconQuestion, app::ButtonsYesNoCancel,
                                             kSaveTitle);
        if (o == app::ResultCancel) return false;
        replace = o == app::ResultFirst;
    }
    if (!replace) {
        m_window.editMaketHeader(MaketHeaderPurpose::SaveAsNew);
        return false;
    }
    return m_window.storeMaket();
}

bool DesignController::cmdNew()
{
    if (!saveChangesFirst(false)) return false;
    m_scene.ClearScene();
    m_scene.MaketModified = false;
    forgetHistory();
    m_window.newMaketHeader();
    return true;
}

void DesignController::cmdOpen()
{
    // The models list opens makets in constructor mode and .x models when editing them.
    if ((ctrMode() || (xMode() && m_scene.session().XEditMode)) && m_window.openModelsList()) return;
    m_window.notAvailable(xMode() ? QStringLiteral("Загрузка .x-файла") : QStringLiteral("Список макетов"));
}

bool DesignController::openModel(int modelNr)
{
    if (!saveChangesFirst(true)) return false;
    m_scene.ClearScene();
    if (!m_window.loadMaketHeader(modelNr)) return false;
    const BuildResult r = BuildersOf(m_scene).openModel(m_scene, modelNr);
    if (!r.reason.isEmpty()) sayIn(r.reason, app::IconCritical, QStringLiteral("Загрузка макета"));
    m_scene.MaketModified = false;
    forgetHistory();
    m_window.maketOpened();
    return true;
}

CloseOutcome DesignController::requestClose()
{
    endInsertion();
    if (interiorMode() && m_window.showTitle()) {
        forgetHistory();
        return CloseOutcome::HideToTitle;
    }
    // Without a title sheet to return to, closing ends the section: a kitchen on screen would be
    // lost without a word.
    bool content = m_scene.WallCount() > 0 || m_scene.PodiumCount() > 0;
    for (const SceneObj &o : m_scene.SceneObjs)
        content = content || !o.Deleted;
    if (interiorMode() && content &&
        m_window.showMessage(
            QStringLiteral("Закрыть окно? Комната и расставленные объекты не сохранены и будут потеряны."),
            app::IconQuestion, app::ButtonsYesNo, QString()) != app::ResultFirst)
        return CloseOutcome::Stay;
    if (ctrMode()) {
        // Parts drawn in the constructor belong to no order: nothing of them stays in memory for
        // the section opened next.
        m_scene.ClearScene();
        m_scene.MaketModified = false;
        m_window.newMaketHeader();
    }
    forgetHistory();
    m_window.unloadAll();
    return CloseOutcome::Close;
}

} // namespace scene
