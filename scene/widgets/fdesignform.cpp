// The controls of the design window: menus, toolbar, status bar and the .x model's properties, which
// of them each mode and main picture shows, where they stand, the switches, and the wiring of the
// commands.

#include "button.h"
#include "codes.h"
#include "designcommands.h"
#include "designicons.h"
#include "digit.h"
#include "fdesign.h"
#include "render3d.h"
#include "room.h"
#include "scene.h"
#include "selection.h"
#include "settings.h"
#include "view3d.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace scene
{

namespace
{

// Creates a named frame whose horizontal layout has no margins and 1 px spacing. The toolbar's
// button lambda calls frame->layout() without a null check, so every frame it is given must come
// from here.
QFrame *makeFrame(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    auto *l = new QHBoxLayout(f);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    return f;
}

} // namespace

// Links a main button and its drop-down half in both directions, so each one holds the other as
// its joined control. Call it once per pair, after both buttons exist.
void fDesign::joinSplit(Button *main, Button *dd)
{
    main->setJoinedControl(dd);
    dd->setJoinedControl(main);
}

void fDesign::buildMenus()
{
    // A non-native bar stays a child widget of the window, which placeToolbar needs because it
    // positions the bar with setGeometry at the window's top.
    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    // Adds an item to menu m and returns it, so the caller can keep it or connect it. A key is set
    // only when one is given. WindowShortcut lets the key work anywhere in this window but not in
    // other windows.
    auto act = [this](QMenu *m, const QString &text, const QKeySequence &key = {}) {
        QAction *a = m->addAction(text);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        return a;
    };
    mProject = menuBar->addMenu(QStringLiteral("Проект"));
    mbNew = act(mProject, QStringLiteral("Создать новый"));
    mbOpen = act(mProject, QStringLiteral("Открыть"));
    mbSave = act(mProject, QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mbSaveAs = act(mProject, QStringLiteral("Сохранить как ..."));
    mbParams = act(mProject, QStringLiteral("Параметры"));
    mbProjectSep1 = mProject->addSeparator();
    mbPrint = act(mProject, QStringLiteral("Распечатать чертежи"));
    mbProjectSep2 = mProject->addSeparator();
    mbExit = act(mProject, QStringLiteral("Закрыть окно"));

    mEdit = menuBar->addMenu(QStringLiteral("Правка"));
    mbUndo = act(mEdit, QStringLiteral("Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    mbRedo = act(mEdit, QStringLiteral("Повторить"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // setShortcuts replaces the single key that act gave, leaving both Ctrl+Shift+Z and Ctrl+Y.
    // The WindowShortcut context that act set is a separate property and stays.
    mbRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    mImage = menuBar->addMenu(QStringLiteral("Изображение"));
    mbZoomIn = act(mImage, QStringLiteral("Увеличить"));
    mbZoomOut = act(mImage, QStringLiteral("Уменьшить"));
    mbOptimal = act(mImage, QStringLiteral("Оптимальное увеличение"));
    mbPan = act(mImage, QStringLiteral("Перемещение"));
    // Checkable, so the item can show the same state as the pan button fbMoveCamera, which is
    // wired to the same DoChecks call.
    mbPan->setCheckable(true);

    mRoom = menuBar->addMenu(QStringLiteral("Комната"));
    mMakeRoomRect = act(mRoom, QStringLiteral("Создание комнаты прямоугольной формы"));
    mMakeRoomFree = act(mRoom, QStringLiteral("Создание стен"));
    // Free walls and podiums can be made only in the plan view; ApplyVisibility enables these two
    // items only while PicTop is the main picture.
    mMakeRoomFree->setCheckable(true);
    mMakeRoomPodium = act(mRoom, QStringLiteral("Создание подиума"));
    mMakeRoomPodium->setCheckable(true);
    mMakeRoomColors = act(mRoom, QStringLiteral("Изменение цветов стен, пола"));
    mRoom->addSeparator();
    mDelWallsAndFloor = act(mRoom, QStringLiteral("Удаление стен"));
    mDelPodium = act(mRoom, QStringLiteral("Удаление подиумов"));

    mObjects = menuBar->addMenu(QStringLiteral("Объекты"));
    mbInsert = act(mObjects, QStringLiteral("Создание"), QKeySequence(Qt::Key_Insert));
    // As with redo, this replaces act's single key, so both Insert and Ctrl+N create an object.
    mbInsert->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_N)});
    // The submenu is owned by the window, not by mObjects. addMenu returns its menu action, kept
    // as mbCreateParts, which is the handle the modes use to show or hide the whole entry.
    mCreateParts = new QMenu(QStringLiteral("Создание"), this);
    mbFront = act(mCreateParts, QStringLiteral("Фасад"));
    mbBoard = act(mCreateParts, QStringLiteral("Элемент корпуса"));
    mbBack = act(mCreateParts, QStringLiteral("Задняя стенка"));
    // Checkable to match the toggle buttons fbMakeFront, fbMakeBoard and fbMakeBack;
    // connectCommands sends each pair to the same DoChecks call.
    for (QAction *a : {mbFront, mbBoard, mbBack})
        a->setCheckable(true);
    mbCreateParts = mObjects->addMenu(mCreateParts);
    // The makets of worktops, panels and long-length items, new by type or a stored one.
    mLlMakets = new QMenu(QStringLiteral("Макеты длинномеров"), this);
    mLlMakets->setObjectName(QStringLiteral("mLlMakets"));
    // Each entry pairs a type code with its caption, and the array's order is the menu's order.
    // Captions are UTF-8 literals, which is why they go through QString::fromUtf8.
    const std::pair<int, const char *> llTypes[] = {{ObjTypeWorktop, "Столешница"},
                                                    {ObjTypeShelf, "Полица"},
                                                    {ObjTypeWallPanel, "Стеновая панель"},
                                                    {LlBottomPlinth, "Плинтус нижний"},
                                                    {LlMiddlePlinth, "Плинтус средний"},
                                                    {LlTopPlinth, "Плинтус верхний"},
                                                    {LlWorktopPlinth, "На столешницу"},
                                                    {LlEdging, "Окантовка столешниц"},
                                                    {LlSocle, "Цоколь"},
                                                    {LlRailing, "Релинг"},
                                                    {LlBase, "Основание"},
                                                    {LlFence, "Точеные элементы"}};
    // Every item of this submenu goes through here. When the editLlMaket service is set, it
    // receives the window and the code; otherwise the user is told the feature is unavailable.
    auto llMaket = [this](int type) {
        if (m_services.editLlMaket)
            m_services.editLlMaket(this, type);
        else
            notAvailable(QStringLiteral("Макеты длинномеров"));
    };
    // Each lambda captures its own type by value, so every item passes its own code. For example,
    // the worktop item calls llMaket(ObjTypeWorktop).
    for (const auto &[type, caption] : llTypes)
        connect(act(mLlMakets, QStringLiteral("Новый: ") + QString::fromUtf8(caption)), &QAction::triggered,
                this, [llMaket, type] { llMaket(type); });
    mLlMakets->addSeparator();
    // The edit entry passes 0 instead of a code from llTypes.
    connect(act(mLlMakets, QStringLiteral("Изменить макет…")), &QAction::triggered, this,
            [llMaket] { llMaket(0); });
    mbLlMakets = mObjects->addMenu(mLlMakets);
    // The menu and its menu action get separate names, so each can be found by name on its own;
    // neither is in the named list below.
    mbLlMakets->setObjectName(QStringLiteral("mbLlMakets"));
    mReplace = new QMenu(QStringLiteral("Замена"), this);
    mbOtherObject = act(mReplace, QStringLiteral("Другой объект"));
    mbMirror = act(mReplace, QStringLiteral("Левый <-> правый"));
    mbReplace = mObjects->addMenu(mReplace);
    mObjects->addSeparator();
    mbMove = act(mObjects, QStringLiteral("Перемещение"));
    mbRotate = act(mObjects, QStringLiteral("Вращение"));
    mbMove->setCheckable(true);
    mbRotate->setCheckable(true);
    mObjects->addSeparator();
    mbProperties = act(mObjects, QStringLiteral("Свойства"), QKeySequence(Qt::Key_F4));
    mbSuites = act(mObjects, QStringLiteral("Свойства гарнитуров"));
    // mbLegs is owned by the window and is added to no menu here. It appears only in the popup
    // that fbPropertiesDd builds, and only when the scene holds a leg object.
    mbLegs = new QAction(QStringLiteral("Перемещение ножек"), this);
    mObjects->addSeparator();
    mbDelete = act(mObjects, QStringLiteral("Удаление"), QKeySequence(Qt::Key_Delete));

    mSettings = menuBar->addMenu(QStringLiteral("Установки"));
    mbFixPlaceHeight = act(mSettings, QStringLiteral("Фиксирование высоты установки объектов"));
    mbFixByWalls = act(mSettings, QStringLiteral("Реакция объектов на стены"));
    mbSnap2Grid = act(mSettings, QStringLiteral("Привязка к сетке"));
    mbShowGrid = act(mSettings, QStringLiteral("Отображение сетки"));
    mbDiscreetRotating = act(mSettings, QStringLiteral("Дискретное вращение, с шагом 15°"));
    mbShowDims = act(mSettings, QStringLiteral("Отображение размерных линий"));
    // All six switches are checkable, so each item's check can mirror its toolbar toggle; the
    // toggle lambda in connectCommands keeps each pair and its scene flag in step.
    for (QAction *a :
         {mbFixPlaceHeight, mbFixByWalls, mbSnap2Grid, mbShowGrid, mbDiscreetRotating, mbShowDims})
        a->setCheckable(true);
    mGridStep = mSettings->addMenu(QStringLiteral("Шаг перемещения объектов"));
    // Five checkable items are appended to mbGridSteps in this order. Index k must match steps[k]
    // in setGridStep and connectCommands ({10, 20, 25, 50, 100} mm); for example, "2.5 см" is
    // index 2, which is 25 mm. They are not in an action group, so only setGridStep keeps a single
    // item checked.
    for (const char *t : {"1 см", "2 см", "2.5 см", "5 см", "10 см"}) {
        QAction *a = mGridStep->addAction(QString::fromUtf8(t));
        a->setCheckable(true);
        mbGridSteps << a;
    }

    mHelp = menuBar->addMenu(QStringLiteral("Помощь"));
    mbAbout = act(mHelp, QStringLiteral("О программе"));

    // The menus and their items answer to the form's names, as the buttons do.
    const QList<QObject *> named{mProject,      mEdit,           mImage,          mRoom,
                                 mObjects,      mSettings,       mHelp,           mCreateParts,
                                 mReplace,      mGridStep,       mbNew,           mbOpen,
                                 mbSave,        mbSaveAs,        mbParams,        mbPrint,
                                 mbExit,        mbUndo,          mbRedo,          mbZoomIn,
                                 mbZoomOut,     mbOptimal,       mbPan,           mMakeRoomRect,
                                 mMakeRoomFree, mMakeRoomPodium, mMakeRoomColors, mDelWallsAndFloor,
                                 mDelPodium,    mbInsert,        mbCreateParts,   mbFront,
                                 mbBoard,       mbBack,          mbReplace,       mbOtherObject,
                                 mbMirror,      mbMove,          mbRotate,        mbProperties,
                                 mbSuites,      mbLegs,          mbDelete,        mbFixPlaceHeight,
                                 mbFixByWalls,  mbSnap2Grid,     mbShowGrid,      mbDiscreetRotating,
                                 mbShowDims,    mbAbout};
    // The string is split on single spaces, so a doubled space would add an empty name and shift
    // every name after it by one.
    const QStringList names =
        QStringLiteral(
            "mProject mEdit mImage mRoom mObjects mSettings mHelp mCreateParts mReplace mGridStep mbNew "
            "mbOpen mbSave mbSaveAs mbParams mbPrint mbExit mbUndo mbRedo mbZoomIn mbZoomOut mbOptimal mbPan "
            "mMakeRoomRect mMakeRoomFree mMakeRoomPodium mMakeRoomColors mDelWallsAndFloor mDelPodium "
            "mbInsert mbCreateParts mbFront mbBoard mbBack mbReplace mbOtherObject mbMirror mbMove mbRotate "
            "mbProperties mbSuites mbLegs mbDelete mbFixPlaceHeight mbFixByWalls mbSnap2Grid mbShowGrid "
            "mbDiscreetRotating mbShowDims mbAbout")
            .split(QLatin1Char(' '));
    // This checks only that the counts match, and only in debug builds. Two names swapped in order
    // would pass unnoticed.
    Q_ASSERT(named.size() == names.size());
    for (qsizetype k = 0; k < named.size(); ++k)
        named[k]->setObjectName(names[k]);
    menuBar->setObjectName(QStringLiteral("menuBar"));
}

void fDesign::buildToolbar()
{
    // With a null frame the button is parented straight to the window and is in no layout;
    // Relayout and placeStatusAndToggles then move it by hand. By default the button is ButtonPx
    // wide and Flat.
    auto button = [this](QFrame *frame, const char *name, const QString &tip, const QString &icon,
                         bool toggle = false, int w = ButtonPx) {
        auto *b = new Button(frame ? static_cast<QWidget *>(frame) : this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setStyle(toggle ? Button::Toggle : Button::Flat);
        b->setPicture(DesignIcon(icon));
        // The switches beside the status bar are smaller, but their pictures must still read.
        const int picture = w >= ButtonPx ? 22 : w == TogglePx ? 14 : 8;
        b->setPictureWidth(picture);
        b->setPictureHeight(picture);
        b->setPicturePosition(Button::PictureAbove);
        // Only TogglePx-wide buttons get the TogglePx height; every other width keeps the
        // toolbar's ButtonPx height.
        b->setFixedSize(w, w == TogglePx ? TogglePx : ButtonPx);
        // The buttons never take keyboard focus, so clicking one leaves focus where it was, for
        // example on a picture.
        b->setFocusPolicy(Qt::NoFocus);
        if (frame) frame->layout()->addWidget(b);
        return b;
    };
    // frMain holds three split pairs, each a main button followed by its narrow drop-down half.
    frMain = makeFrame(this, "frMain");
    fbMakeWalls = button(frMain, "fbMakeWalls", QStringLiteral("Создание комнаты"), QStringLiteral("room"));
    fbMakeWallsDd =
        button(frMain, "fbMakeWallsDd", QStringLiteral("Комната"), QStringLiteral("dropdown"), false, DropPx);
    fbInsertObject =
        button(frMain, "fbInsertObject", QStringLiteral("Создание объекта"), QStringLiteral("insert"));
    fbInsertObjectDd = button(frMain, "fbInsertObjectDd", QStringLiteral("Замена объекта"),
                              QStringLiteral("dropdown"), false, DropPx);
    fbProperties =
        button(frMain, "fbProperties", QStringLiteral("Свойства объекта"), QStringLiteral("properties"));
    fbPropertiesDd = button(frMain, "fbPropertiesDd", QStringLiteral("Свойства гарнитуров"),
                            QStringLiteral("dropdown"), false, DropPx);
    // This pins the drop-down halves at DropPx by ButtonPx even if DropPx equals TogglePx, in
    // which case the lambda's height rule would have made them only TogglePx high.
    for (Button *dd : {fbMakeWallsDd, fbInsertObjectDd, fbPropertiesDd})
        dd->setFixedSize(DropPx, ButtonPx);
    joinSplit(fbMakeWalls, fbMakeWallsDd);
    joinSplit(fbInsertObject, fbInsertObjectDd);
    joinSplit(fbProperties, fbPropertiesDd);

    frMRDobj = makeFrame(this, "frMRDobj");
    fbMoveObject = button(frMRDobj, "fbMoveObject", QStringLiteral("Перемещение"), QStringLiteral("move"));
    fbRotateObject = button(frMRDobj, "fbRotateObject", QStringLiteral("Вращение"), QStringLiteral("rotate"));
    fbDelObject = button(frMRDobj, "fbDelObject", QStringLiteral("Удаление"), QStringLiteral("delete"));

    frConstructor = makeFrame(this, "frConstructor");
    fbMakeBoard =
        button(frConstructor, "fbMakeBoard", QStringLiteral("Элемент корпуса"), QStringLiteral("board"));
    fbMakeBack = button(frConstructor, "fbMakeBack", QStringLiteral("Задняя стенка"), QStringLiteral("back"));
    fbMakeFront = button(frConstructor, "fbMakeFront", QStringLiteral("Фасад"), QStringLiteral("front"));
    fbClone = button(frConstructor, "fbClone", QStringLiteral("Создание дубликата объекта"),
                     QStringLiteral("clone"));
    fbPartsProp = button(frConstructor, "fbPartsProp", QStringLiteral("Свойства объекта"),
                         QStringLiteral("properties"));

    frView = makeFrame(this, "frView");
    FbPlus = button(frView, "FbPlus", QStringLiteral("Увеличить"), QStringLiteral("zoomin"));
    fbMinus = button(frView, "fbMinus", QStringLiteral("Уменьшить"), QStringLiteral("zoomout"));
    fbOptimal = button(frView, "fbOptimal", QStringLiteral("Оптимальное увеличение"), QStringLiteral("fit"));
    fbMoveCamera =
        button(frView, "fbMoveCamera", QStringLiteral("Перемещение изображения"), QStringLiteral("pan"));

    // frMaketProps shows a right-aligned size label at least 150 px wide, followed by the maket
    // parameters button. Relayout places this frame left of frSaveLoad.
    frMaketProps = makeFrame(this, "frMaketProps");
    lSizeObj = new QLabel(frMaketProps);
    lSizeObj->setObjectName(QStringLiteral("lSizeObj"));
    lSizeObj->setMinimumWidth(150);
    lSizeObj->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frMaketProps->layout()->addWidget(lSizeObj);
    fbMaketProp =
        button(frMaketProps, "fbMaketProp", QStringLiteral("Параметры макета"), QStringLiteral("params"));

    // The save button and its drop-down half are joined like the frMain pairs; the drop-down half
    // runs cmdSaveAs through the same handler as mbSaveAs.
    frSaveLoad = makeFrame(this, "frSaveLoad");
    fbCleaAll = button(frSaveLoad, "fbCleaAll", QStringLiteral("Создать новый"), QStringLiteral("new"));
    fbLoadFromData = button(frSaveLoad, "fbLoadFromData", QStringLiteral("Открыть"), QStringLiteral("open"));
    fbSave2Data = button(frSaveLoad, "fbSave2Data", QStringLiteral("Сохранить"), QStringLiteral("save"));
    fbSave2DataDd = button(frSaveLoad, "fbSave2DataDd", QStringLiteral("Сохранить как..."),
                           QStringLiteral("dropdown"), false, DropPx);
    fbSave2DataDd->setFixedSize(DropPx, ButtonPx);
    joinSplit(fbSave2Data, fbSave2DataDd);

    // Printing and exit have no frame; Relayout puts exit at the window's right edge and printing
    // midway between frSaveLoad and that edge.
    fbPrint = button(nullptr, "fbPrint", QStringLiteral("Распечатать чертежи"), QStringLiteral("print"));
    fbExit = button(nullptr, "fbExit", QStringLiteral("Закрыть"), QStringLiteral("exit"));

    // These eight switches are frameless. placeStatusAndToggles lines them up beside the status
    // bar in the order of its own list, which matches this one.
    fb3dInLines =
        button(nullptr, "fb3dInLines", QStringLiteral("При перемещении камеры отображение в линиях"),
               QStringLiteral("lines3d"), true, TogglePx);
    fbFixPlaceHeight =
        button(nullptr, "fbFixPlaceHeight", QStringLiteral("Фиксирование высоты установки объектов"),
               QStringLiteral("fixheight"), true, TogglePx);
    fbFixByWalls = button(nullptr, "fbFixByWalls", QStringLiteral("Реакция объектов на стены"),
                          QStringLiteral("fixwalls"), true, TogglePx);
    fbSnap2Grid = button(nullptr, "fbSnap2Grid", QStringLiteral("Привязка к сетке"), QStringLiteral("snap"),
                         true, TogglePx);
    // Created with toggle set to false: clicking it pops up the grid-step submenu instead of
    // switching a state.
    fbGridProp = button(nullptr, "fbGridProp", QStringLiteral("Шаг перемещения объектов"),
                        QStringLiteral("gridstep"), false, TogglePx);
    fbDiscreetRotating = button(nullptr, "fbDiscreetRotating", QStringLiteral("Поворот с шагом 15°"),
                                QStringLiteral("rot15"), true, TogglePx);
    fbShowGrid = button(nullptr, "fbShowGrid", QStringLiteral("Отображение сетки"), QStringLiteral("grid"),
                        true, TogglePx);
    fbShowDims = button(nullptr, "fbShowDims", QStringLiteral("Отображение размерных линий"),
                        QStringLiteral("dims"), true, TogglePx);
    for (Button *b : {fb3dInLines, fbFixPlaceHeight, fbFixByWalls, fbSnap2Grid, fbGridProp,
                      fbDiscreetRotating, fbShowGrid, fbShowDims})
        b->setFixedSize(TogglePx, TogglePx);
    // These tool buttons were created Flat because the lambda's toggle argument defaulted to
    // false; they are switched to the Toggle style here.
    fbMoveObject->setStyle(Button::Toggle);
    fbRotateObject->setStyle(Button::Toggle);
    fbMoveCamera->setStyle(Button::Toggle);
    fbMakeBoard->setStyle(Button::Toggle);
    fbMakeBack->setStyle(Button::Toggle);
    fbMakeFront->setStyle(Button::Toggle);
    fbMakeWalls->setStyle(Button::Toggle);
}

void fDesign::buildStatus()
{
    // The status frame holds two sunken label panels. Relayout places it under the main picture
    // through placeStatusAndToggles.
    frStatus = new QFrame(this);
    frStatus->setObjectName(QStringLiteral("frStatus"));
    auto *l = new QHBoxLayout(frStatus);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto panel = [this](const char *name) {
        auto *p = new QLabel(frStatus);
        p->setObjectName(QString::fromLatin1(name));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setTextInteractionFlags(Qt::NoTextInteraction);
        p->setMinimumWidth(10);
        // Each panel's events reach the window's eventFilter before the panel handles them.
        p->installEventFilter(this);
        return p;
    };
    sbName = panel("name");
    sbSize = panel("size");
    // The stretch factors split the width 3:1 between name and size; the 10 px minimum lets either
    // panel shrink almost to nothing.
    l->addWidget(sbName, 3);
    l->addWidget(sbSize, 1);
}

void fDesign::buildXProps()
{
    // The panel for the .x model holds the file list, the model's name, its mounting height and a
    // note line. Only X mode shows it, and Relayout places it right of the main picture.
    frXProp = new QFrame(this);
    frXProp->setObjectName(QStringLiteral("frXProp"));
    frXProp->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(frXProp);
    auto *title = new QLabel(QStringLiteral(" Свойства макета "), frXProp);
    v->addWidget(title);
    cbXFiles = new QComboBox(frXProp);
    cbXFiles->setObjectName(QStringLiteral("cbXFiles"));
    v->addWidget(cbXFiles);
    v->addWidget(new QLabel(QStringLiteral("Наименование"), frXProp));
    tXName = new QLineEdit(frXProp);
    tXName->setObjectName(QStringLiteral("tXName"));
    v->addWidget(tXName);
    v->addWidget(new QLabel(QStringLiteral("Высота установки"), frXProp));
    dXPHeight = new Digit(frXProp);
    dXPHeight->setObjectName(QStringLiteral("dXPHeight"));
    // The height field shows one decimal place.
    dXPHeight->setDecimalPart(1);
    v->addWidget(dXPHeight);
    lXNote = new QLabel(frXProp);
    lXNote->setObjectName(QStringLiteral("lXNote"));
    lXNote->setWordWrap(true);
    v->addWidget(lXNote);
    v->addStretch();

    // Items come from fillXFiles: index 0 is the "none chosen" marker, the last index is the "not
    // found" marker, and files lie between them. With files a and b the list is [marker, a, b,
    // marker], so last is 3 and only indexes 1 and 2 go on. An index of -1 from an empty list also
    // stops at the first test.
    connect(cbXFiles, &QComboBox::currentIndexChanged, this, [this](int i) {
        const int last = cbXFiles->count() - 1;
        if (i <= 0 || i >= last) {
            lXNote->clear();
            return;
        }
        const QString entry = cbXFiles->itemText(i);
        // The name is filled from the file only when it is empty or was itself filled from a file,
        // so a name the user typed is kept. m_settingXName is raised around setText because
        // textChanged fires during that call, and without the guard its handler would reset
        // m_xNameFromFile.
        if (tXName->text().isEmpty() || m_xNameFromFile) {
            m_settingXName = true;
            tXName->setText(entry);
            m_settingXName = false;
            m_xNameFromFile = true;
        }
        // The file itself is read by the section's model editing, which listens to the list too.
        if (!m_services.storeXMaket)
            lXNote->setText(QStringLiteral("Файл ") + m_scene.session().BasePath +
                            QStringLiteral("/xfiles/") + entry +
                            QStringLiteral(".x выбран; редактирование макетов X недоступно."));
    });
    // The window title follows the name. Any edit not made by the file-list handler marks the name
    // as the user's, so later file choices leave it alone.
    connect(tXName, &QLineEdit::textChanged, this, [this](const QString &t) {
        setWindowTitle(QStringLiteral("Редактирование макетов X") +
                       (t.isEmpty() ? QString() : QStringLiteral(": ") + t));
        if (!m_settingXName) m_xNameFromFile = false;
    });
}

void fDesign::fillXFiles()
{
    // Signals stay blocked until the function returns, so clearing, adding and setCurrentIndex(0)
    // do not run the list's handler, which therefore neither renames nor touches the note.
    const QSignalBlocker block(cbXFiles);
    cbXFiles->clear();
    cbXFiles->addItem(QStringLiteral(" не выбран"));
    const QDir dir(m_scene.session().BasePath + QStringLiteral("/xfiles"));
    // Both suffix cases are matched, sorted by name. A missing folder gives an empty list, leaving
    // only the two markers, and the handler then ignores every index.
    const QStringList files =
        dir.entryList({QStringLiteral("*.x"), QStringLiteral("*.X")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        cbXFiles->addItem(QFileInfo(f).completeBaseName());
    cbXFiles->addItem(QStringLiteral(" не найден"));
    cbXFiles->setCurrentIndex(0);
}

// ====================================================================== visibility

// ====================================================================== modes

void fDesign::SetCtrMode()
{
    // Constructor mode: m_ctr is read later by ApplyVisibility and must be set before it runs.
    // Fixing the placement height and reacting to walls are turned off, and the controls for them
    // are hidden along with the room menu, dimension lines and printing.
    m_ctr = true;
    setWindowTitle(QStringLiteral("Конструирование макетов"));
    m_scene.FixPlaceHeight = m_scene.FixByWalls = false;
    fbFixPlaceHeight->setVisible(false);
    fbFixByWalls->setVisible(false);
    fbShowDims->setVisible(false);
    fbPrint->setVisible(false);
    fbLoadFromData->setVisible(true);
    fbCleaAll->setVisible(true);
    fbDelObject->setVisible(true);
    frMain->setVisible(false);
    frConstructor->setVisible(true);
    mProject->setTitle(QStringLiteral("Макет"));
    // The separator is an action too, so it is shown like the items beside it.
    for (QAction *a : {mbNew, mbOpen, mbSaveAs, mbParams, mbProjectSep1})
        a->setVisible(true);
    mbPrint->setVisible(false);
    frMaketProps->setVisible(true);
    fbSave2DataDd->setVisible(true);
    mbSuites->setVisible(false);
    // Hiding the menu's own action removes the whole Room menu from the bar.
    mRoom->menuAction()->setVisible(false);
    mbReplace->setVisible(false);
    mbFixPlaceHeight->setVisible(false);
    mbFixByWalls->setVisible(false);
    mbShowDims->setVisible(false);
    mbInsert->setVisible(false);
    mbCreateParts->setVisible(true);
    mbLlMakets->setVisible(true);
    // The constructor's grid is finer.
    setGridStep(10);
    // The flags were cleared directly above; these calls repeat the values so the buttons' and
    // items' checks match them.
    setSwitch(m_scene.FixPlaceHeight, false, fbFixPlaceHeight, mbFixPlaceHeight);
    setSwitch(m_scene.FixByWalls, false, fbFixByWalls, mbFixByWalls);
    // Dimension lines go off here, and ApplyVisibility keeps fbShowDims hidden while m_ctr is set.
    setSwitch(m_scene.ShowDims, false, fbShowDims, mbShowDims);
}

void fDesign::SetXTestMode()
{
    // X mode sets m_x first. ApplyVisibility returns at once while it is set, so the hides below
    // persist, and Relayout uses it to place frXProp instead of the small pictures. The scene is
    // cleared before the model list is filled.
    m_x = true;
    setWindowTitle(m_scene.session().XEditMode ? QStringLiteral("Редактирование макетов X")
                                               : QStringLiteral("Тестирование X-файлов"));
    m_scene.ClearScene();
    m_scene.FixPlaceHeight = m_scene.FixByWalls = false;
    // The save button shows only when XEditMode is set, the same flag that picks the title.
    fbSave2Data->setVisible(m_scene.session().XEditMode);
    fbLoadFromData->setVisible(true);
    fbCleaAll->setVisible(true);
    mProject->setTitle(QStringLiteral("Макет"));
    mbNew->setVisible(true);
    mbOpen->setVisible(true);
    mbPrint->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(frMain), static_cast<QWidget *>(frMRDobj),
                       static_cast<QWidget *>(frConstructor), static_cast<QWidget *>(fbPrint)})
        w->setVisible(false);
    // All eight switches by the status bar are hidden, so placeStatusAndToggles skips each one.
    for (Button *b : {fb3dInLines, fbFixPlaceHeight, fbFixByWalls, fbSnap2Grid, fbGridProp,
                      fbDiscreetRotating, fbShowGrid, fbShowDims})
        b->setVisible(false);
    frXProp->setVisible(true);
    mRoom->menuAction()->setVisible(false);
    mObjects->menuAction()->setVisible(false);
    mSettings->menuAction()->setVisible(false);
    sbSize->setVisible(false);
    // The three side pictures are hidden; in X mode Relayout sizes only m_main and the properties
    // panel.
    for (QWidget *w :
         {static_cast<QWidget *>(PicTop), static_cast<QWidget *>(PicFront), static_cast<QWidget *>(PicLeft)})
        w->setVisible(false);
    // Filled last, so the list reflects the session's current BasePath.
    fillXFiles();
}

void fDesign::ApplyVisibility()
{
    // Shows and enables controls for the current main picture. For example, with Pic3D as main the
    // move/rotate/delete frame, the fit button and the grid switches are hidden, fb3dInLines is
    // shown, and the Objects menu and room buttons are disabled.
    if (m_x) return;
    const bool main3d = m_main == Pic3D;
    const bool mainPlan = m_main == PicTop;
    const bool mainFront = m_main == PicFront;
    frMRDobj->setVisible(!main3d);
    fbOptimal->setVisible(!main3d);
    mbOptimal->setVisible(!main3d);
    // The interior controls need both a 2D main picture and interiorMode().
    frMain->setVisible(!main3d && interiorMode());
    fbFixPlaceHeight->setVisible(!main3d && interiorMode());
    fbFixByWalls->setVisible(!main3d && interiorMode());
    for (Button *b : {fbSnap2Grid, fbShowGrid, fbGridProp, fbDiscreetRotating})
        b->setVisible(!main3d);
    fbShowDims->setVisible(!main3d && !m_ctr);
    fb3dInLines->setVisible(main3d);
    fbMakeWalls->setEnabled(!main3d);
    fbMakeWallsDd->setEnabled(!main3d);
    mObjects->setEnabled(!main3d);
    // frSaveLoad is hidden only when both are true: the main picture is 3D and the window is in
    // constructor mode.
    frSaveLoad->setVisible(!(main3d && m_ctr));
    frConstructor->setVisible(m_ctr && !main3d);
    // Free walls, podiums and rotation work only in the plan view, so each is enabled only while
    // PicTop is main.
    mMakeRoomFree->setEnabled(mainPlan);
    mMakeRoomPodium->setEnabled(mainPlan);
    fbRotateObject->setEnabled(mainPlan);
    mbRotate->setEnabled(mainPlan);
    // In constructor mode, fronts and back walls can be made only in the front view; making boards
    // is not restricted here. Outside this mode the four controls are left as they are.
    if (m_ctr) {
        for (QAction *a : {mbFront, mbBack})
            a->setEnabled(mainFront);
        fbMakeFront->setEnabled(mainFront);
        fbMakeBack->setEnabled(mainFront);
    }
    // The toolbar is packed after the visibility changes because placeToolbar skips hidden frames;
    // run before them, it would leave gaps or overlaps.
    placeToolbar();
    // This picks fbMoveCamera when the main picture is 3D and fbMoveObject otherwise, passing
    // true.
    DoChecks(main3d ? fbMoveCamera : fbMoveObject, true);
}

// ====================================================================== switches

void fDesign::setSwitch(bool &flag, bool on, Button *b, QAction *a)
{
    // Writes the flag and mirrors it on whichever control is given; either may be null, as
    // fb3dInLines has no menu item. QAction::setChecked does not emit triggered, so it does not
    // re-enter the handlers wired to triggered.
    flag = on;
    if (b) b->setChecked(on);
    if (a) a->setChecked(on);
}

void fDesign::setGridStep(int mm)
{
    // The table follows the order of mbGridSteps, and connectCommands holds a copy that must stay
    // the same.
    static const int steps[] = {10, 20, 25, 50, 100};
    // The step is stored as is. A value missing from the table, such as 15, is still stored but
    // leaves every item unchecked.
    m_scene.GridStep = float(mm);
    for (int k = 0; k < mbGridSteps.size(); ++k)
        mbGridSteps[k]->setChecked(steps[k] == mm);
    // Choosing a step always turns snapping on, whatever its state before.
    setSwitch(m_scene.Snap2Grid, true, fbSnap2Grid, mbSnap2Grid);
}

// ====================================================================== wiring

void fDesign::connectCommands()
{
    // Wires a button's clicked and an item's triggered to one function, each through stepped;
    // either control may be null.
    auto both = [this](Button *b, QAction *a, auto fn) {
        if (b) connect(b, &Button::clicked, this, stepped(fn));
        if (a) connect(a, &QAction::triggered, this, stepped(fn));
    };
    connect(mbUndo, &QAction::triggered, this, [this] { m_ctl.cmdUndo(); });
    connect(mbRedo, &QAction::triggered, this, [this] { m_ctl.cmdRedo(); });
    // The undo actions are refreshed on four signals from the controller's stack and once now for
    // their starting state. There are two loops because the bool and QString signals have
    // different pointer types, and one initializer list cannot hold both.
    QUndoStack &stack = m_ctl.history().stack();
    for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&stack, signal, this, [this] { updateUndoActions(); });
    for (auto signal : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(&stack, signal, this, [this] { updateUndoActions(); });
    updateUndoActions();
    both(fbCleaAll, mbNew, [this] { cmdNew(); });
    both(fbLoadFromData, mbOpen, [this] { m_ctl.cmdOpen(); });
    both(fbSave2Data, mbSave, [this] { m_ctl.storeScene(); });
    both(fbSave2DataDd, mbSaveAs, [this] { m_ctl.cmdSaveAs(); });
    both(fbMaketProp, mbParams, [this] { m_ctl.cmdMaketParams(); });
    both(fbPrint, mbPrint, [this] { cmdSavePictures(); });
    both(fbExit, mbExit, [this] { cmdExit(); });
    // Both directions use a step of 30, in and out.
    both(FbPlus, mbZoomIn, [this] { cmdZoom(30); });
    both(fbMinus, mbZoomOut, [this] { cmdZoom(-30); });
    both(fbOptimal, mbOptimal, [this] { cmdOptimal(); });
    both(fbMoveCamera, mbPan, [this] { DoChecks(fbMoveCamera); });
    connect(mMakeRoomRect, &QAction::triggered, this, [this] { cmdMakeRoom(); });
    connect(mMakeRoomColors, &QAction::triggered, this, [this] { cmdRoomColors(); });
    connect(mDelWallsAndFloor, &QAction::triggered, this, stepped([this] { cmdDeleteWalls(); }));
    connect(mDelPodium, &QAction::triggered, this, stepped([this] { cmdDeletePodiums(); }));
    // Both items press fbMakeWalls through pressTool with false, choosing ToolMove for free walls
    // and ToolPodium for podiums.
    connect(mMakeRoomFree, &QAction::triggered, this, [this] { pressTool(fbMakeWalls, false, ToolMove); });
    connect(mMakeRoomPodium, &QAction::triggered, this,
            [this] { pressTool(fbMakeWalls, false, ToolPodium); });
    // The click unchecks the Toggle-style button at once, so it never stays pressed. It then makes
    // a rectangular room while that item is enabled, and otherwise opens the color editing.
    connect(fbMakeWalls, &Button::clicked, this, [this] {
        // The room button runs the command its tooltip names.
        fbMakeWalls->setChecked(false);
        if (mMakeRoomRect->isEnabled())
            cmdMakeRoom();
        else
            cmdRoomColors();
    });
    // The menu's default item depends on the scene: colors if a room exists, the rectangle
    // otherwise. popup does not block and opens just under the drop-down half.
    connect(fbMakeWallsDd, &Button::clicked, this, [this] {
        mRoom->setDefaultAction(HaveRoom(m_scene) ? mMakeRoomColors : mMakeRoomRect);
        mRoom->popup(fbMakeWallsDd->mapToGlobal(QPoint(0, fbMakeWallsDd->height())));
    });
    both(fbInsertObject, mbInsert, [this] { m_ctl.cmdInsertObject(); });
    both(fbInsertObjectDd, mbOtherObject, [this] { m_ctl.cmdReplaceObject(); });
    connect(mbMirror, &QAction::triggered, this, stepped([this] { m_ctl.cmdMirror(); }));
    both(fbMoveObject, mbMove, [this] { DoChecks(fbMoveObject); });
    both(fbRotateObject, mbRotate, [this] { DoChecks(fbRotateObject); });
    both(fbProperties, mbProperties, [this] { m_ctl.cmdProperties(); });
    connect(fbPartsProp, &Button::clicked, this, stepped([this] { m_ctl.cmdProperties(); }));
    connect(mbSuites, &QAction::triggered, this,
            stepped(
                [this] {
                    if (m_services.suiteProperties)
                        m_services.suiteProperties(this);
                    else
                        notAvailable(QStringLiteral("Свойства гарнитуров"));
                },
                QStringLiteral("Свойства гарнитуров")));
    // The popup is built for each click and exec blocks until it closes. It only borrows mbSuites
    // and mbLegs, which the window owns, so destroying the menu leaves them intact. mbLegs is
    // added only if some object that is not deleted is of KindLegMiddle.
    connect(fbPropertiesDd, &Button::clicked, this, [this] {
        QMenu m(this);
        m.addAction(mbSuites);
        bool legs = false;
        for (const SceneObj &o : m_scene.SceneObjs)
            legs = legs || (!o.Deleted && o.Kind == KindLegMiddle);
        if (legs) m.addAction(mbLegs);
        m.exec(fbPropertiesDd->mapToGlobal(QPoint(0, fbPropertiesDd->height())));
    });
    connect(mbLegs, &QAction::triggered, this, [this] {
        m_ctl.moveLegs();
        // After the legs are moved, focus goes back to the main picture if there is one.
        if (m_main) m_main->setFocus();
    });
    both(fbDelObject, mbDelete, [this] { cmdDelete(); });
    connect(fbClone, &Button::clicked, this, stepped([this] { m_ctl.cmdClone(); }));
    both(fbMakeBoard, mbBoard, [this] { DoChecks(fbMakeBoard); });
    both(fbMakeBack, mbBack, [this] { DoChecks(fbMakeBack); });
    both(fbMakeFront, mbFront, [this] { DoChecks(fbMakeFront); });

    // flip captures flag by reference, so it writes the scene's member itself. The button reports
    // its state after the click, and the item passes the checked state it receives. Only switches
    // created with redraw set repaint the current view, as grid and dimension lines do.
    auto toggle = [this](Button *b, QAction *a, bool &flag, bool redraw) {
        auto flip = [this, b, a, &flag, redraw](bool on) {
            setSwitch(flag, on, b, a);
            if (redraw)
                if (View3d *v = currentView()) v->redraw();
        };
        connect(b, &Button::clicked, this, [b, flip] { flip(b->isChecked()); });
        if (a) connect(a, &QAction::triggered, this, [flip](bool on) { flip(on); });
        // Gives both controls the flag's current value, so they start out in step with the scene.
        setSwitch(flag, flag, b, a);
    };
    toggle(fbFixPlaceHeight, mbFixPlaceHeight, m_scene.FixPlaceHeight, false);
    toggle(fbFixByWalls, mbFixByWalls, m_scene.FixByWalls, false);
    toggle(fbSnap2Grid, mbSnap2Grid, m_scene.Snap2Grid, false);
    toggle(fbShowGrid, mbShowGrid, m_scene.ShowGrid, true);
    toggle(fbDiscreetRotating, mbDiscreetRotating, m_scene.DiscreetRotating, false);
    toggle(fbShowDims, mbShowDims, m_scene.ShowDims, true);
    toggle(fb3dInLines, nullptr, m_scene.LinesWhileMoving, false);
    // Must match setGridStep's table and the caption order in buildMenus. k is captured by value,
    // so each item passes its own step; item 3 passes 50.
    static const int steps[] = {10, 20, 25, 50, 100};
    for (int k = 0; k < mbGridSteps.size(); ++k)
        connect(mbGridSteps[k], &QAction::triggered, this, [this, k] { setGridStep(steps[k]); });
    // This opens the same submenu as Settings, just under the button.
    connect(fbGridProp, &Button::clicked, this,
            [this] { mGridStep->popup(fbGridProp->mapToGlobal(QPoint(0, fbGridProp->height()))); });
    connect(mbAbout, &QAction::triggered, this, [this] { cmdAbout(); });
}

// ====================================================================== layout

void fDesign::placeToolbar()
{
    // The menu bar spans the window's top; the toolbar row starts 3 px below it at x = 4. For
    // example, with a 22 px bar the row sits at y = 25, and a visible frMain 100 px wide puts the
    // next visible frame at x = 112.
    const int mh = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), mh);
    const int y = mh + 3;
    int x = 4;
    auto put = [&x, y](QWidget *w) {
        if (!w->isVisibleTo(w->parentWidget()) && !w->isHidden()) return;
        // isHidden tests an explicit hide, which, unlike isVisible, still works before the window
        // is first shown.
        if (w->isHidden()) return;
        w->adjustSize();
        w->move(x, y);
        x += w->width() + 8;
    };
    put(frMain);
    put(frConstructor);
    put(frMRDobj);
    put(frView);
    // The pictures start 4 px below the toolbar row; the value is kept in twips because
    // ComputeDesignLayout works in twips.
    m_picturesTop = PxToTwips(y + ButtonPx + 4);
}

void fDesign::placeStatusAndToggles(const QRect &mainPx)
{
    // The status bar sits 2 px under the main picture, with its width and StatusPx height. The
    // switches follow right of it, starting at left + width + 1; a picture at left 4 and 600 wide
    // puts the first at x = 605. Each switch sits 1 px higher and 1 px after the one before, and
    // hidden switches are skipped.
    frStatus->setGeometry(mainPx.left(), mainPx.bottom() + 2, mainPx.width(), StatusPx);
    int x = mainPx.left() + mainPx.width() + 1;
    const int y = mainPx.bottom() + 2;
    for (Button *b : {fb3dInLines, fbFixPlaceHeight, fbFixByWalls, fbSnap2Grid, fbGridProp,
                      fbDiscreetRotating, fbShowGrid, fbShowDims}) {
        if (b->isHidden()) continue;
        b->move(x, y - 1);
        x += b->width() + 1;
    }
}

void fDesign::Relayout(bool force)
{
    // Nothing happens while minimized. Without force, an unchanged size returns early too.
    if (isMinimized() || (!force && size() == m_lastSize)) return;
    // placeToolbar runs first because it sets m_picturesTop, which the layout below uses.
    placeToolbar();
    const DesignLayout l = ComputeDesignLayout(PxToTwips(width()), PxToTwips(height()), m_picturesTop,
                                               PxToTwips(StatusPx + 2), m_x);
    // An invalid layout returns before m_lastSize is stored, so the next call with the same size
    // tries again.
    if (!l.valid) return;
    m_lastSize = size();
    auto px = [](const QRect &tw) {
        return QRect(TwipsToPx(tw.x()), TwipsToPx(tw.y()), TwipsToPx(tw.width()), TwipsToPx(tw.height()));
    };
    const QRect mainPx = px(l.main);
    m_main->setGeometry(mainPx);
    if (m_x) {
        // The panel starts 8 px right of the main picture, is at least 200 px wide, and is no
        // taller than the picture and never above 360 px.
        frXProp->setGeometry(mainPx.right() + 8, mainPx.top(), std::max(200, width() - mainPx.right() - 16),
                             std::min(mainPx.height(), 360));
    } else {
        // The small places go to the non-main pictures in the order Top, Front, Left, 3D. With
        // PicFront as main, PicTop gets small[0], PicLeft small[1] and Pic3D small[2].
        int k = 0;
        for (QWidget *pic : {static_cast<QWidget *>(PicTop), static_cast<QWidget *>(PicFront),
                             static_cast<QWidget *>(PicLeft), static_cast<QWidget *>(Pic3D)}) {
            if (pic == m_main) continue;
            pic->setGeometry(px(l.small[size_t(k++)]));
        }
    }
    placeStatusAndToggles(mainPx);

    // Saving and loading sit at the main picture's right edge (.x mode: the window's), the maket's
    // properties left of them; the exit button at the right edge and printing between the two.
    const int y = menuBar->height() + 3;
    frSaveLoad->adjustSize();
    frMaketProps->adjustSize();
    const int saveRight = m_x ? width() - fbExit->width() - 12 : mainPx.right();
    frSaveLoad->move(saveRight - frSaveLoad->width() + 1, y);
    frMaketProps->move(frSaveLoad->x() - frMaketProps->width() - 8, y);
    fbExit->move(width() - 2 - fbExit->width(), y);
    // Printing is centered between frSaveLoad's right edge and the window's right edge.
    fbPrint->move((frSaveLoad->geometry().right() + width()) / 2 - fbPrint->width() / 2, y);

    // The three side pictures are refitted and everything is redrawn only when the window is shown
    // and not in X mode, where those pictures are hidden.
    if (isVisible() && !m_x) {
        for (View3d *v : {PicTop, PicFront, PicLeft})
            v->OptFit(-1, -1, true);
        redrawAll();
    }
}

} // namespace scene
