/*
 * Builds and runs the scene design window: three 2D View3d pictures (plan, front and one side) and
 * a Render3d picture over a Scene3d built from the same Scene, one of them the main picture and
 * the others small. Toolbar buttons and menu actions set the current tool in the ToolState that
 * m_ctl shares with the views, and commands call m_ctl for history, deletion, new scenes and the
 * close decision. An event filter on all four pictures turns wheel turns into zoom and makes a
 * clicked small picture the main one. Outside services come through optional callbacks in
 * m_services, and a missing one makes its method return a fixed answer. Constructor mode (m_ctr)
 * and .x mode (m_x) change the defaults, the main picture and what is shown.
 */
#include "fdesign.h"

#include "button.h"
#include "designcommands.h"
#include "digit.h"
#include "fedithheight.h"
#include "fmakeroom.h"
#include "fwallfloorcolor.h"
#include "render3d.h"
#include "room.h"
#include "scene.h"
#include "scene3d.h"
#include "selection.h"
#include "settings.h"
#include "utilities.h"
#include "view3d.h"
#include "viewpicture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>

namespace scene
{

namespace
{

const QString kCaption = QStringLiteral("Моделирование сцены");

} // namespace

// ====================================================================== construction

fDesign::fDesign(Scene &scene, DesignServices services, QWidget *parent)
    : QWidget(parent), m_scene(scene), m_services(std::move(services)), m_ctl(scene, *this)
{
    setObjectName(QStringLiteral("fDesign"));
    setWindowTitle(kCaption);
    // Closing never deletes the window; closeEvent decides whether it hides, stays or closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    // The window background takes the button colour of the current palette.
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(1200, 800);

    m_ctr = m_scene.CtrMode();
    m_x = m_scene.XMode();

    // Switches on at load; the dimension lines too outside constructor mode.
    m_scene.ShowGrid = m_scene.Snap2Grid = m_scene.FixPlaceHeight = m_scene.FixByWalls =
        m_scene.DiscreetRotating = true;
    // Dimension lines start off in constructor mode, which also gets a finer grid step of 10
    // instead of 20.
    m_scene.ShowDims = !m_ctr;
    m_scene.GridStep = m_ctr ? 10 : 20;

    PicTop = new View3d(m_scene, m_ctl.tools(), this, ViewPlan);
    PicTop->setObjectName(QStringLiteral("PicTop"));
    PicFront = new View3d(m_scene, m_ctl.tools(), this, ViewFront);
    PicFront->setObjectName(QStringLiteral("PicFront"));
    // The third picture starts as the right view only when the scene's SideView asks for it; any
    // other value gives the left view.
    PicLeft = new View3d(m_scene, m_ctl.tools(), this, m_scene.SideView == ViewRight ? ViewRight : ViewLeft);
    PicLeft->setObjectName(QStringLiteral("PicLeft"));
    // One 3D scene per window; a scene loaded before the window opened is built into it at once.
    m_scene3d = std::make_unique<Scene3d>(m_scene);
    // The 3D scene is filled at once only when the Scene already holds objects or walls.
    if (m_scene.SceneCount() > 0 || m_scene.WallCount() > 0) m_scene3d->syncAll();
    Pic3D = new Render3d(m_scene3d.get(), this);
    Pic3D->setObjectName(QStringLiteral("Pic3D"));
    // The filter goes on each picture and on the children it has now; children the 3D picture
    // creates later are caught through ChildAdded in eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(PicTop), static_cast<QWidget *>(PicFront),
                       static_cast<QWidget *>(PicLeft), static_cast<QWidget *>(Pic3D)}) {
        w->installEventFilter(this);
        for (QWidget *c : w->findChildren<QWidget *>())
            c->installEventFilter(this);
    }
    for (View3d *v : {PicTop, PicFront, PicLeft}) {
        // Each 2D view reports its interaction to the controller, and a zoom in a view goes
        // through viewZoomed so that a drawing tool can be dropped.
        v->interaction().setHost(&m_ctl);
        connect(v, &View3d::zoomed, this, [this, v] { viewZoomed(v); });
    }

    // These steps create the buttons, actions and labels that the hiding below and the rest of the
    // window use, so they come first.
    buildMenus();
    buildToolbar();
    buildStatus();
    buildXProps();
    connectCommands();

    // The save button takes the place of "Создать новый" outside constructor and .x modes.
    fbCleaAll->setVisible(false);
    fbLoadFromData->setVisible(false);
    fbSave2DataDd->setVisible(false);
    frMaketProps->setVisible(false);
    frConstructor->setVisible(false);
    frXProp->setVisible(false);
    mbNew->setVisible(false);
    mbOpen->setVisible(false);
    mbSaveAs->setVisible(false);
    mbParams->setVisible(false);
    mbProjectSep1->setVisible(false);
    mbCreateParts->setVisible(false);
    mbLlMakets->setVisible(false);
    setGridStep(int(m_scene.GridStep));
    m_scene.Walls.clear();

    if (m_ctr)
        SetCtrMode();
    else if (m_x)
        SetXTestMode();
    // Front picture in constructor mode, the 3D picture in .x mode, the plan otherwise.
    m_main = m_ctr ? static_cast<QWidget *>(PicFront) : m_x ? Pic3D : static_cast<QWidget *>(PicTop);
    showRoomState();
    placeToolbar();
    ApplyVisibility();
    SelectionChanged(false);
    // The window listens to the scene only after every widget exists.
    m_scene.addListener(this);
}

fDesign::~fDesign()
{
    // Pic3D is deleted by hand because the m_scene3d member is destroyed before the QWidget base
    // deletes child widgets, and the picture uses that 3D scene.
    m_scene.removeListener(this);
    // The picture lets go of the 3D scene before the scene goes.
    delete Pic3D;
    // Nulled so the checks on Pic3D in update3D and isPicture skip it.
    Pic3D = nullptr;
}

void fDesign::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Relayout();
}

void fDesign::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    Relayout(true);
    // A pending leg-moving mode does not survive a return to the window.
    m_ctl.dropLegFilter();
    // Coming back from the title sheet (or with another order) starts a new history.
    if (!e->spontaneous()) m_ctl.forgetHistory();
}

// ====================================================================== main view

View3d *fDesign::currentView() const
{
    // Null when the main picture is the 3D one.
    return qobject_cast<View3d *>(m_main);
}

View3d *fDesign::commandView() const
{
    View3d *v = currentView();
    // Commands that need a 2D view use the plan while the 3D picture is main.
    return v ? v : PicTop;
}

void fDesign::MakeMain(QWidget *pic)
{
    // Nothing to do for a null or already-main picture, and in .x mode the main picture never
    // changes.
    if (!pic || pic == m_main || m_x) return;
    setUpdatesEnabled(false);
    // The tool is set to ToolNone while the geometries change and restored afterwards.
    const int savedState = tools().Tool;
    tools().Tool = ToolNone;
    // The two pictures swap rectangles: the new main one takes the old main one's place and size.
    const QRect a = pic->geometry(), b = m_main->geometry();
    m_main->setGeometry(a);
    pic->setGeometry(b);
    m_main = pic;
    tools().Tool = savedState;
    ApplyVisibility();
    setUpdatesEnabled(true);
    placeToolbar();
    m_lastSize = QSize();
    Relayout(true);
    if (View3d *v = currentView()) {
        // The frame follows the view last used.
        v->ReDefineSelRect(false);
        v->setFocus();
    } else {
        Pic3D->setFocus();
        Pic3D->ShowPic();
    }
    // A Ctrl press seen before the switch is forgotten.
    tools().CtrlDown = false;
}

void fDesign::MovePic2Center(QWidget *pic)
{
    MakeMain(pic);
}

// ====================================================================== tools

void fDesign::DoChecks(Button *ac, bool doNotEnterFocus)
{
    // Presses the button while keeping the current tool value as the starting state.
    pressTool(ac, doNotEnterFocus, tools().Tool);
}

void fDesign::pressTool(Button *ac, bool doNotEnterFocus, int state)
{
    // The previously pressed button and the control joined to it are released first.
    if (m_pressedTool) {
        m_pressedTool->setChecked(false);
        if (Button *dd = m_pressedTool->joinedControl()) dd->setChecked(false);
    }
    // With no button given, the focused widget is used if it is a Button.
    if (!ac) ac = qobject_cast<Button *>(focusWidget());
    m_pressedTool = ac;
    if (ac) ac->setChecked(true);
    // Every tool action is unchecked; the branch below checks the one that matches.
    for (QAction *a : {mMakeRoomFree, mMakeRoomPodium, mbBoard, mbBack, mbFront, mbMove, mbRotate, mbPan})
        a->setChecked(false);
    ToolState &t = tools();
    if (ac == fbMoveCamera) {
        state = ToolPan;
        mbPan->setChecked(true);
    } else if (ac == fbMakeWalls) {
        // A podium state already chosen is kept; otherwise the walls tool. Walls are drawn in the
        // plan, so it becomes main.
        if (state != ToolPodium) state = ToolWalls;
        if (m_main != PicTop) MakeMain(PicTop);
        (state == ToolPodium ? mMakeRoomPodium : mMakeRoomFree)->setChecked(true);
    } else if (ac == fbInsertObject) {
        state = ToolWalls;
    } else if (ac == fbMoveObject) {
        state = ToolMove;
        t.ToolKind = 0;
        mbMove->setChecked(true);
    } else if (ac == fbRotateObject) {
        state = ToolRotate;
        mbRotate->setChecked(true);
    } else if (ac == fbMakeBoard || ac == fbMakeBack || ac == fbMakeFront) {
        state = ToolPart;
        // The part kind follows the button: body, back or front.
        t.ToolKind = ac == fbMakeBoard ? KindBody : ac == fbMakeBack ? KindBack : KindFront;
        (ac == fbMakeBoard ? mbBoard : ac == fbMakeBack ? mbBack : mbFront)->setChecked(true);
    }
    if (View3d *v = currentView()) {
        // A 2D main view sets the tool itself; for the 3D picture the window writes the tool into
        // the shared state before passing it on.
        v->ToDoIt(state);
        if (state == ToolPart) SelectionChanged();
    } else if (Pic3D) {
        t.Tool = state;
        Pic3D->ToDoIt(state);
    }
    if (!doNotEnterFocus && m_main) m_main->setFocus();
}

// ====================================================================== drawing

void fDesign::redrawAll()
{
    // In .x mode the 2D pictures are not drawn; otherwise only visible ones are.
    if (m_x) return;
    for (View3d *v : {PicTop, PicFront, PicLeft})
        if (v->isVisible()) v->redraw();
}

void fDesign::ReShowPics(bool withoutSelected, bool onlySelected)
{
    if (m_x) return;
    // Updates stay off until all three views are drawn, so they appear together.
    setUpdatesEnabled(false);
    for (View3d *v : {PicTop, PicFront, PicLeft}) {
        // With both flags false each view is fully redrawn; otherwise ShowPic gets the flags.
        if (!withoutSelected && !onlySelected)
            v->redraw();
        else
            v->ShowPic(withoutSelected, onlySelected);
    }
    setUpdatesEnabled(true);
}

void fDesign::ReShowWalls()
{
    for (View3d *v : {PicTop, PicFront, PicLeft})
        v->ShowWalls();
}

void fDesign::ReShowPodiums(bool onlyLast)
{
    for (View3d *v : {PicTop, PicFront, PicLeft})
        v->ShowPodiums(onlyLast);
}

void fDesign::OptimalFit(bool all)
{
    if (m_x) return;
    // With all false only the main 2D view is refitted, and nothing happens while the 3D picture
    // is main.
    if (all) {
        for (View3d *v : {PicTop, PicFront, PicLeft})
            v->OptFit();
    } else if (View3d *v = currentView()) {
        v->OptFit();
    }
}

// ====================================================================== status and selection

void fDesign::SayZize(int)
{
    const StatusTexts st = StatusForSelection(m_scene, m_ctr);
    sbName->setText(st.name);
    sbSize->setText(st.size);
    // The tooltip also feeds the message that a click on the size label shows in eventFilter.
    sbSize->setToolTip(st.sizeTip);
    if (m_ctr) refreshSizeLabel();
}

QString fDesign::statusName() const
{
    return sbName->text();
}

QString fDesign::statusSize() const
{
    return sbSize->text();
}

QString fDesign::maketSizeText() const
{
    return lSizeObj->text();
}

void fDesign::refreshSizeLabel()
{
    lSizeObj->setText(ModelSizeText(m_scene));
}

void fDesign::SelectionChanged(bool redraw)
{
    // A head chosen by a command takes its parts along, as a click on it does, so that moving or
    // deleting it never leaves parts behind.
    if (!m_ctr) PropagateSelection(m_scene);
    // The selection frame, status texts and command states are refreshed in that order; the redraw
    // comes last.
    commandView()->ReDefineSelRect(false);
    SayZize();
    const SelectionStates s = ComputeSelectionStates(m_scene);
    setSelStates(s.onlyCatalogue, s.onlyModels);
    if (redraw) redrawAll();
}

void fDesign::ActivatePopup(int x, int y)
{
    // The objects menu appears when anything is selected, the picture menu otherwise.
    const bool any = ComputeSelectionStates(m_scene).count > 0 || !SelectedIndexes(m_scene).empty();
    QMenu *m = any ? mObjects : mImage;
    m->popup(m_main ? m_main->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
}

void fDesign::setConstructorCaption(const QString &caption)
{
    setWindowTitle(caption);
}

// ====================================================================== commands

void fDesign::cmdDelete()
{
    // The same deletion as the Delete key in a view: one question, one rule.
    if (commandView()->interaction().DeleteSelection()) SelectionChanged();
}

void fDesign::cmdZoom(int percent)
{
    // The percent is positive to zoom in and negative to zoom out; it goes to the main 2D view, or
    // to the 3D picture when that is main.
    if (View3d *v = currentView())
        v->Zoom(float(percent));
    else if (m_main == Pic3D)
        Pic3D->Zoom(percent);
}

void fDesign::cmdOptimal()
{
    if (View3d *v = currentView()) v->OptFit();
}

void fDesign::cmdMakeRoom()
{
    // With a room already there, the button opens the wall and floor colours instead of a new
    // room.
    if (HaveRoom(m_scene)) {
        cmdRoomColors();
        return;
    }
    // The step object lives until the method returns, so it spans the whole dialog.
    HistoryStep step(&m_ctl.history(), QStringLiteral("Создание комнаты"));
    fMakeRoom dlg(m_scene, this);
    // Once a room is made every view is refitted to it and redrawn.
    connect(&dlg, &fMakeRoom::roomMade, this, [this] {
        for (View3d *v : {PicTop, PicFront, PicLeft})
            v->OptFit(-1, -1, true);
        redrawAll();
    });
    dlg.exec();
}

void fDesign::cmdRoomColors()
{
    HistoryStep step(&m_ctl.history(), QStringLiteral("Цвета стен и пола"));
    fWallFloorColor dlg(m_scene, this);
    dlg.exec();
}

void fDesign::cmdDeleteWalls()
{
    if (!m_ctl.deleteWalls()) return;
    redrawAll();
}

void fDesign::cmdDeletePodiums()
{
    if (!m_ctl.deletePodiums()) return;
    mDelPodium->setEnabled(false);
    redrawAll();
}

void fDesign::cmdNew()
{
    // When the controller refuses, nothing is cleared.
    if (!m_ctl.cmdNew()) return;
    lSizeObj->clear();
    sbName->clear();
    sbSize->clear();
    if (m_ctr) setWindowTitle(QStringLiteral("Конструирование макетов"));
    if (m_x) {
        fillXFiles();
        tXName->clear();
        dXPHeight->setValue(0);
    }
    OptimalFit(true);
}

void fDesign::cmdSavePictures()
{
    // In interior mode a printDrawings service that returns true finishes the job; otherwise the
    // pictures are saved to a folder.
    if (interiorMode() && m_services.printDrawings && m_services.printDrawings(this)) return;
    // The printed specification with drawings is produced by the order's report; the window writes
    // the drawings it embeds (Top.bmp, Front.bmp, Side.bmp) into the folder the user picks.
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Папка для рисунков видов"),
        m_scene.session().BasePath.isEmpty() ? QDir::currentPath() : m_scene.session().BasePath);
    if (folder.isEmpty()) return;
    QStringList failed;
    for (View3d *v : {PicTop, PicFront, PicLeft}) {
        QString err;
        // Each view that fails adds its own error text; all messages are shown together at the
        // end.
        if (!v->MakePic(folder, &err)) failed << err;
    }
    // The coloured 3D picture goes with them when there is OpenGL to draw it.
    if (Pic3D->hasOpenGL() && !Pic3D->saveColorPicture(folder))
        failed << QStringLiteral("Рисунок 3D-вида не сохранён");
    SelectionChanged();
    if (failed.isEmpty())
        app::ShowMsg(QStringLiteral("Рисунки видов сохранены в папке ") + folder +
                         QStringLiteral(". Печать спецификации с чертежами появится в следующей версии."),
                     app::IconInformation, app::ButtonsOk, QStringLiteral("Распечатать чертежи"));
    else
        app::ShowMsg(failed.join(QLatin1Char('\n')), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Распечатать чертежи"));
}

void fDesign::updateUndoActions()
{
    // Menu texts name the step that Undo or Redo would act on; with none, the plain word is shown.
    const DesignHistory &h = m_ctl.history();
    mbUndo->setEnabled(h.canUndo());
    mbRedo->setEnabled(h.canRedo());
    mbUndo->setText(h.canUndo() ? QStringLiteral("Отменить: ") + h.undoText() : QStringLiteral("Отменить"));
    mbRedo->setText(h.canRedo() ? QStringLiteral("Повторить: ") + h.redoText() : QStringLiteral("Повторить"));
}

void fDesign::designRestored()
{
    // After the design is put back, room menus, size label, selection, views and 3D picture are
    // all refreshed.
    showRoomState();
    if (m_ctr) refreshSizeLabel();
    SelectionChanged(true);
    update3D();
}

void fDesign::cmdAbout()
{
    if (m_services.showAbout) m_services.showAbout();
}

void fDesign::cmdExit()
{
    close();
}

void fDesign::closeEvent(QCloseEvent *e)
{
    // HideToTitle and Stay both ignore the event; only Close lets the window close.
    switch (m_ctl.requestClose()) {
    case CloseOutcome::HideToTitle:
        // The window stays loaded for the order; the title sheet takes over.
        e->ignore();
        hide();
        emit hiddenToTitle();
        break;
    case CloseOutcome::Stay:
        e->ignore();
        break;
    case CloseOutcome::Close:
        e->accept();
        break;
    }
}

// ====================================================================== the scene's room

void fDesign::showRoomState()
{
    // Deleting walls and making a rectangular room exclude each other; the toolbar hint follows
    // the same test.
    const bool present = HaveRoom(m_scene);
    mDelWallsAndFloor->setEnabled(present);
    mMakeRoomRect->setEnabled(!present);
    // Podiums may be drawn before any wall: their deletion depends on them alone.
    mDelPodium->setEnabled(m_scene.PodiumCount() > 0);
    fbMakeWalls->setToolTip(present ? QStringLiteral("Изменение цветов стен, пола")
                                    : QStringLiteral("Создание комнаты прямоугольной формы"));
}

void fDesign::roomMoved(int dx, int dz)
{
    // The plan is always refitted; the front only when X changed and the side only when Z changed,
    // since those are their horizontals.
    PicTop->OptFit(-1, -1, true);
    if (dx != 0) PicFront->OptFit(-1, -1, true);
    if (dz != 0) PicLeft->OptFit(-1, -1, true);
}

// ====================================================================== mouse, wheel, keys

int fDesign::wheelZoomPercent(int delta)
{
    // Only whole notches of ±120, 240 or 360 set the direction; any other delta keeps the last
    // one. With the move tool, −240 gives −15.
    if (delta == -120 || delta == -240 || delta == -360)
        m_wheelDir = -1;
    else if (delta == 120 || delta == 240 || delta == 360)
        m_wheelDir = 1;
    const int tool = tools().Tool;
    const bool zoomTool = tool == ToolMove || tool == ToolRotate || tool == ToolPan;
    // The wheel zooms only with the 3D picture main or a move, rotate or pan tool; other tools get
    // 0, and the caller does nothing.
    if (m_main == Pic3D || zoomTool) return m_wheelDir * 15;
    return 0;
}

void fDesign::wheelEvent(QWheelEvent *e)
{
    const int p = wheelZoomPercent(e->angleDelta().y());
    if (p != 0) cmdZoom(p);
    e->accept();
}

void fDesign::viewZoomed(View3d *v)
{
    // A changed scale would leave the wall, podium or item drawing on points the user no longer
    // sees: the drawing ends and the move tool returns.
    if (tools().Tool != ToolWalls && tools().Tool != ToolPodium && tools().Tool != ToolItem) return;
    if (v->interaction().drawing()) v->interaction().keyDown(Qt::Key_Escape, 0);
    if (tools().Tool != ToolMove) v->ToDoIt(ToolMove);
    DoChecks(fbMoveObject, true);
}

bool fDesign::isPicture(QObject *o, QWidget **pic) const
{
    for (QWidget *w : {static_cast<QWidget *>(PicTop), static_cast<QWidget *>(PicFront),
                       static_cast<QWidget *>(PicLeft), static_cast<QWidget *>(Pic3D)}) {
        if (!w) continue;
        auto *ow = qobject_cast<QWidget *>(o);
        if (ow && (ow == w || w->isAncestorOf(ow))) {
            *pic = w;
            return true;
        }
    }
    return false;
}

bool fDesign::eventFilter(QObject *watched, QEvent *e)
{
    // A press on a status label with a tooltip shows tooltip and text together; returning false
    // lets the label still get the event.
    if (watched == sbName || watched == sbSize) {
        auto *label = static_cast<QLabel *>(watched);
        if (e->type() == QEvent::MouseButtonPress && !label->toolTip().isEmpty())
            app::ShowMsg(label->toolTip() + QStringLiteral(" = ") + label->text(), app::IconInformation,
                         app::ButtonsOk, QStringLiteral("Длины отрезков длинномера"));
        return false;
    }
    QWidget *pic = nullptr;
    if (!isPicture(watched, &pic)) return QWidget::eventFilter(watched, e);
    // A child of the 3D picture (its OpenGL surface) created after the filter was installed.
    if (e->type() == QEvent::ChildAdded && pic == Pic3D) {
        if (auto *ce = static_cast<QChildEvent *>(e); ce->child()->isWidgetType())
            ce->child()->installEventFilter(this);
        return false;
    }
    switch (e->type()) {
    case QEvent::Wheel: {
        // The window zooms the current view itself; the pictures never scroll.
        auto *we = static_cast<QWheelEvent *>(e);
        const int p = wheelZoomPercent(we->angleDelta().y());
        // A wheel turn with no zoom is still swallowed, so the pictures never scroll.
        if (p == 0) return true;
        // The point under the pointer stays put, so the user zooms towards what he looks at.
        auto *v = qobject_cast<View3d *>(pic);
        // The main 2D view zooms about the pointer; any other case zooms the main picture as a
        // whole.
        if (v && v == currentView()) {
            const QPointF at = v->mapFromGlobal(we->globalPosition());
            v->ZoomAt(float(p), at);
        } else {
            cmdZoom(p);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Any button press on a small picture is swallowed; only the left one makes it main.
        if (pic != m_main) {
            // Clicking a small picture makes it the main one; the click does nothing else.
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) MakeMain(pic);
            return true;
        }
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Small pictures neither orbit nor select.
        return pic != m_main;
    case QEvent::KeyPress:
        // The camera keys only for the main 3D view.
        return pic == Pic3D && pic != m_main;
    default:
        return false;
    }
}

// ====================================================================== the controller's window

short fDesign::showMessage(const QString &text, short icon, short buttons, const QString &title)
{
    // An empty title falls back to the window's title.
    return app::ShowMsg(text, icon, buttons, title.isEmpty() ? windowTitle() : title);
}

void fDesign::notAvailable(const QString &what)
{
    app::ShowMsg(what + QStringLiteral(": эта функция в данной версии окна ещё недоступна."),
                 app::IconInformation, app::ButtonsOk, windowTitle());
}

void fDesign::setStatusName(const QString &text)
{
    sbName->setText(text);
}

void fDesign::setStatusSize(const QString &text)
{
    sbSize->setText(text);
    // An empty text also drops the tooltip, so a click on the label shows nothing.
    if (text.isEmpty()) sbSize->setToolTip(QString());
}

void fDesign::setSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects)
{
    const SelectionStates s = ComputeSelectionStates(m_scene);
    // Replacing and inserting need exactly one selected object, all of them constructor or .x
    // models.
    const bool one = s.count == 1 && onlyConstructorOrXFilesObjects;
    mbReplace->setEnabled(one);
    fbInsertObjectDd->setEnabled(one);
    mbMirror->setEnabled(constructorObjects);
    mbOtherObject->setEnabled(onlyConstructorOrXFilesObjects);
}

bool fDesign::redrawViews(bool onlySelected)
{
    if (onlySelected)
        ReShowPics(false, true);
    else
        ReShowPics();
    // Always reports success.
    return true;
}

void fDesign::update3D()
{
    if (Pic3D) Pic3D->UpdateScreen();
}

void fDesign::focus3D()
{
    if (m_main) m_main->setFocus();
}

void fDesign::setSideView(int dimension)
{
    // Nothing changes when the side picture already shows that view; otherwise it is refitted, and
    // redrawn only if visible.
    if (PicLeft->Dimension() == dimension) return;
    PicLeft->SetDimension(dimension);
    PicLeft->OptFit(-1, -1, true);
    if (PicLeft->isVisible()) PicLeft->redraw();
}

void fDesign::contextMenu(const QPoint &globalPos)
{
    if (!m_main) return;
    const QPoint local = m_main->mapFromGlobal(globalPos);
    ActivatePopup(local.x(), local.y());
}

bool fDesign::askPodiumHeight(int podium, const QPoint &globalPos)
{
    // However the height dialog closes, the move tool returns.
    auto *dlg = new fEditHeight(this);
    // The dialog frees itself when closed and is opened without blocking, so this method returns
    // at once.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setPodium(m_scene, podium);
    dlg->move(globalPos);
    // The podium and its height are one step, however long the dialog stays open.
    auto open = std::make_shared<bool>(true);
    m_ctl.history().begin();
    auto closeStep = [this, open] {
        if (*open) m_ctl.history().end(QStringLiteral("Подиум"));
        *open = false;
    };
    connect(dlg, &QObject::destroyed, this, closeStep);
    connect(dlg, &fEditHeight::heightDone, this, [this, closeStep](int, bool) {
        closeStep();
        showRoomState();
        DoChecks(fbMoveObject, true);
        redrawAll();
        update3D();
    });
    dlg->open();
    return true;
}

void fDesign::setMoveTool()
{
    DoChecks(fbMoveObject, true);
}

void fDesign::setItemTool()
{
    // No toolbar button stands for tool 3: the pressed one is released.
    if (m_pressedTool) {
        // The pressed button and its joined control are released, and every tool action unchecked,
        // before the item tool starts.
        m_pressedTool->setChecked(false);
        if (Button *dd = m_pressedTool->joinedControl()) dd->setChecked(false);
        m_pressedTool = nullptr;
    }
    for (QAction *a : {mMakeRoomFree, mMakeRoomPodium, mbBoard, mbBack, mbFront, mbMove, mbRotate, mbPan})
        a->setChecked(false);
    // Items are placed in the plan, which is made main first.
    if (m_main != PicTop) MakeMain(PicTop);
    PicTop->ToDoIt(ToolItem);
    PicTop->setFocus();
}

bool fDesign::newWorktop(int objectNr, const QPointF &from, const QPointF &to)
{
    // Without the service the call reports false and nothing opens.
    if (!m_services.newWorktop) return false;
    m_services.newWorktop(this, objectNr, from, to);
    return true;
}

int fDesign::newWallPanel(int objectNr)
{
    // −2 tells the caller that no wall-panel service exists.
    if (!m_services.newWallPanel) return -2;
    return m_services.newWallPanel(this, objectNr);
}

void fDesign::showPlanAsMain()
{
    if (m_main != PicTop) MakeMain(PicTop);
}

void fDesign::followInPlan(int head)
{
    (void)head;
    // The tree has gone: the pointer works in this window again, and the object's centre goes
    // under it at once, before the first mouse move.
    activateWindow();
    View3d *plan = PicTop;
    plan->setFocus();
    // Presses at the current pointer position are not taken as part of a double click.
    plan->ignorePressesForDoubleClick(QCursor::pos());
    plan->ReDefineSelRect(false);
    // The selection frame is centred on the object, which moves under the pointer only when the
    // pointer is inside the plan.
    plan->SetMousePtSelRectToCentre();
    const QPoint local = plan->mapFromGlobal(QCursor::pos());
    if (plan->rect().contains(local)) plan->MoveSelectedObjects(local);
}

int fDesign::commandViewDimension() const
{
    return commandView()->Dimension();
}

void fDesign::followInCommandView()
{
    View3d *v = commandView();
    activateWindow();
    v->setFocus();
    v->ignorePressesForDoubleClick(QCursor::pos());
    // The part was drawn where the user wanted it: it moves with the pointer from here on rather
    // than jumping under it.
    v->ReDefineSelRect(false);
    // The frame keeps the pointer's present position as its reference, so later moves shift the
    // part by the pointer's travel.
    v->SetMousePtSelRect(v->mapFromGlobal(QCursor::pos()));
}

void fDesign::maketOpened()
{
    // A header caption, when given, becomes the window title; all views and the 3D scene are then
    // refitted.
    const MaketHeaderInfo h = maketHeader();
    if (!h.caption.isEmpty()) setConstructorCaption(h.caption);
    OptimalFit(true);
    m_scene3d->OptimalFit();
    SelectionChanged();
    update3D();
}

bool fDesign::openCatalogueTree(int replaceIndex)
{
    (void)replaceIndex; // the tree reads it from the controller
    if (!m_services.openCatalogueTree) return false;
    m_services.openCatalogueTree(this);
    return true;
}

bool fDesign::lookupForInsert(int objectNr, int &modelType)
{
    modelType = 0;
    // With no service every object counts as insertable, with model type 0.
    return !m_services.lookupForInsert || m_services.lookupForInsert(objectNr, modelType);
}

bool fDesign::showProperties(const PropertiesTarget &target)
{
    // Each kind calls its own callback; a missing callback or an unknown kind gives false.
    switch (target.kind) {
    case PropertiesTarget::FrontDialog:
        return m_services.properties && m_services.properties(this, target.index);
    case PropertiesTarget::CabinetDialog:
        return m_services.cabinetProperties && m_services.cabinetProperties(this, target.index);
    case PropertiesTarget::LongLengthDialog:
        return m_services.longLengthProperties && m_services.longLengthProperties(this, target.index);
    case PropertiesTarget::ColourDialog:
        return m_services.colourProperties && m_services.colourProperties(this, target.index);
    case PropertiesTarget::XModelDialog:
        return m_services.xObjectProperties && m_services.xObjectProperties(this, target.index);
    case PropertiesTarget::WorktopDialog:
        return m_services.worktopProperties && m_services.worktopProperties(this, target.index);
    case PropertiesTarget::WallPanelDialog:
        return m_services.wallPanelProperties && m_services.wallPanelProperties(this, target.index);
    case PropertiesTarget::BoardDialog:
        return m_services.boardProperties && m_services.boardProperties(this, target.index);
    default:
        return false;
    }
}

bool fDesign::openFrontDialog(const QRectF &rectMm, int dimension)
{
    if (!m_services.openFrontDialog) return false;
    m_services.openFrontDialog(this, rectMm, dimension);
    return true;
}

bool fDesign::openModelsList()
{
    if (!m_services.openMaket) return false;
    m_services.openMaket(this);
    return true;
}

MaketHeaderInfo fDesign::maketHeader() const
{
    // With no service an empty header comes back.
    return m_services.maketHeader ? m_services.maketHeader() : MaketHeaderInfo{};
}

bool fDesign::loadMaketHeader(int modelNr)
{
    // With no service loading counts as done.
    return !m_services.loadMaketHeader || m_services.loadMaketHeader(this, modelNr);
}

void fDesign::newMaketHeader()
{
    if (m_services.newMaket) m_services.newMaket(this);
}

bool fDesign::storeMaket()
{
    // Without a store service the user is told the function is unavailable and false is returned.
    if (!m_services.storeMaket) {
        notAvailable(QStringLiteral("Сохранение макета"));
        return false;
    }
    return m_services.storeMaket(this);
}

bool fDesign::editMaketHeader(MaketHeaderPurpose purpose)
{
    if (!m_services.editMaketHeader) return false;
    m_services.editMaketHeader(this, purpose);
    return true;
}

bool fDesign::storeOrderScene()
{
    if (!m_services.storeScene) return false;
    m_services.storeScene(this);
    return true;
}

bool fDesign::storeXMaket()
{
    if (!m_services.storeXMaket) return false;
    m_services.storeXMaket(this);
    return true;
}

bool fDesign::showTitle()
{
    // False when no title service is set.
    return m_services.showTitle && m_services.showTitle();
}

void fDesign::unloadAll()
{
    if (m_services.unloadAll) m_services.unloadAll();
}

} // namespace scene
