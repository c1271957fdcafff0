#include "fdesign.h"

#include "builders.h"

#include "button.h"
#include "designcommands.h"
#include "designicons.h"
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
#include "turn.h"
#include "utilities.h"
#include "view3d.h"
#include "viewpicture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace scene
{

namespace
{

DesignServices &services()
{
    static DesignServices s;
    return s;
}

constexpr int ButtonPx = 30; // a toolbar button
constexpr int DropPx = 14;   // the drop-down half of a split button
constexpr int TogglePx = 22; // the small switches beside the status bar
constexpr int StatusPx = 20; // the status bar

const QString kCaption = QStringLiteral("Моделирование сцены");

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

void setDesignServices(const DesignServices &s)
{
    services() = s;
}
DesignServices &designServices()
{
    return services();
}

// ====================================================================== construction

fDesign::fDesign(Scene &scene, QWidget *parent) : QWidget(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fDesign"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(1200, 800);
    setRoomHost(this);

    m_ctr = m_scene.CtrMode();
    m_x = m_scene.XMode();

    // Switches on at load; the dimension lines too outside constructor mode.
    m_scene.ShowGrid = m_scene.Snap2Grid = m_scene.FixPlaceHeight = m_scene.FixByWalls =
        m_scene.DiscreetRotating = true;
    m_scene.ShowDims = !m_ctr;
    m_scene.GridStep = m_ctr ? 10 : 20;

    PicTop = new View3d(m_scene, m_tools, this, ViewPlan);
    PicTop->setObjectName(QStringLiteral("PicTop"));
    PicFront = new View3d(m_scene, m_tools, this, ViewFront);
    PicFront->setObjectName(QStringLiteral("PicFront"));
    PicLeft = new View3d(m_scene, m_tools, this, ViewLeft);
    PicLeft->setObjectName(QStringLiteral("PicLeft"));
    // One 3D scene per window; a scene loaded before the window opened is built into it at once.
    m_scene3d = std::make_unique<Scene3d>(m_scene);
    if (m_scene.SceneCount() > 0 || m_scene.WallCount() > 0) m_scene3d->syncAll();
    Pic3D = new Render3d(m_scene3d.get(), this);
    Pic3D->setObjectName(QStringLiteral("Pic3D"));
    for (QWidget *w : {static_cast<QWidget *>(PicTop), static_cast<QWidget *>(PicFront),
                       static_cast<QWidget *>(PicLeft), static_cast<QWidget *>(Pic3D)}) {
        w->installEventFilter(this);
        for (QWidget *c : w->findChildren<QWidget *>())
            c->installEventFilter(this);
    }
    setInteractionHost(this);
    for (View3d *v : {PicTop, PicFront, PicLeft})
        connect(v, &View3d::zoomed, this, [this, v] { viewZoomed(v); });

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
    setGridStep(int(m_scene.GridStep));
    m_scene.Walls.clear();

    if (m_ctr)
        SetCtrMode();
    else if (m_x)
        SetXTestMode();
    m_main = m_ctr ? static_cast<QWidget *>(PicFront) : m_x ? Pic3D : static_cast<QWidget *>(PicTop);
    setHaveRoom(HaveRoom(m_scene));
    placeToolbar();
    ApplyVisibility();
    SelectionChanged(false);
}

fDesign::~fDesign()
{
    if (roomHost() == this) setRoomHost(nullptr);
    if (interactionHost() == this) setInteractionHost(nullptr);
    // The picture lets go of the 3D scene before the scene goes.
    delete Pic3D;
    Pic3D = nullptr;
}

void fDesign::joinSplit(Button *main, Button *dd)
{
    main->setJoinedControl(dd);
    dd->setJoinedControl(main);
}

void fDesign::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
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

    mImage = menuBar->addMenu(QStringLiteral("Изображение"));
    mbZoomIn = act(mImage, QStringLiteral("Увеличить"));
    mbZoomOut = act(mImage, QStringLiteral("Уменьшить"));
    mbOptimal = act(mImage, QStringLiteral("Оптимальное увеличение"));
    mbPan = act(mImage, QStringLiteral("Перемещение"));
    mbPan->setCheckable(true);

    mRoom = menuBar->addMenu(QStringLiteral("Комната"));
    mMakeRoomRect = act(mRoom, QStringLiteral("Создание комнаты прямоугольной формы"));
    mMakeRoomFree = act(mRoom, QStringLiteral("Создание стен"));
    mMakeRoomFree->setCheckable(true);
    mMakeRoomPodium = act(mRoom, QStringLiteral("Создание подиума"));
    mMakeRoomPodium->setCheckable(true);
    mMakeRoomColors = act(mRoom, QStringLiteral("Изменение цветов стен, пола"));
    mRoom->addSeparator();
    mDelWallsAndFloor = act(mRoom, QStringLiteral("Удаление стен"));
    mDelPodium = act(mRoom, QStringLiteral("Удаление подиумов"));

    mObjects = menuBar->addMenu(QStringLiteral("Объекты"));
    mbInsert = act(mObjects, QStringLiteral("Создание"), QKeySequence(Qt::Key_Insert));
    mbInsert->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_N)});
    mCreateParts = new QMenu(QStringLiteral("Создание"), this);
    mbFront = act(mCreateParts, QStringLiteral("Фасад"));
    mbBoard = act(mCreateParts, QStringLiteral("Элемент корпуса"));
    mbBack = act(mCreateParts, QStringLiteral("Задняя стенка"));
    for (QAction *a : {mbFront, mbBoard, mbBack})
        a->setCheckable(true);
    mbCreateParts = mObjects->addMenu(mCreateParts);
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
    for (QAction *a :
         {mbFixPlaceHeight, mbFixByWalls, mbSnap2Grid, mbShowGrid, mbDiscreetRotating, mbShowDims})
        a->setCheckable(true);
    mGridStep = mSettings->addMenu(QStringLiteral("Шаг перемещения объектов"));
    for (const char *t : {"1 см", "2 см", "2.5 см", "5 см", "10 см"}) {
        QAction *a = mGridStep->addAction(QString::fromUtf8(t));
        a->setCheckable(true);
        mbGridSteps << a;
    }

    mHelp = menuBar->addMenu(QStringLiteral("Помощь"));
    mbAbout = act(mHelp, QStringLiteral("О программе"));
}

void fDesign::buildToolbar()
{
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
        b->setFixedSize(w, w == TogglePx ? TogglePx : ButtonPx);
        b->setFocusPolicy(Qt::NoFocus);
        if (frame) frame->layout()->addWidget(b);
        return b;
    };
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

    frMaketProps = makeFrame(this, "frMaketProps");
    lSizeObj = new QLabel(frMaketProps);
    lSizeObj->setObjectName(QStringLiteral("lSizeObj"));
    lSizeObj->setMinimumWidth(150);
    lSizeObj->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frMaketProps->layout()->addWidget(lSizeObj);
    fbMaketProp =
        button(frMaketProps, "fbMaketProp", QStringLiteral("Параметры макета"), QStringLiteral("params"));

    frSaveLoad = makeFrame(this, "frSaveLoad");
    fbCleaAll = button(frSaveLoad, "fbCleaAll", QStringLiteral("Создать новый"), QStringLiteral("new"));
    fbLoadFromData = button(frSaveLoad, "fbLoadFromData", QStringLiteral("Открыть"), QStringLiteral("open"));
    fbSave2Data = button(frSaveLoad, "fbSave2Data", QStringLiteral("Сохранить"), QStringLiteral("save"));
    fbSave2DataDd = button(frSaveLoad, "fbSave2DataDd", QStringLiteral("Сохранить как..."),
                           QStringLiteral("dropdown"), false, DropPx);
    fbSave2DataDd->setFixedSize(DropPx, ButtonPx);
    joinSplit(fbSave2Data, fbSave2DataDd);

    fbPrint = button(nullptr, "fbPrint", QStringLiteral("Распечатать чертежи"), QStringLiteral("print"));
    fbExit = button(nullptr, "fbExit", QStringLiteral("Закрыть"), QStringLiteral("exit"));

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
        p->installEventFilter(this);
        return p;
    };
    sbName = panel("name");
    sbSize = panel("size");
    l->addWidget(sbName, 3);
    l->addWidget(sbSize, 1);
}

void fDesign::buildXProps()
{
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
    dXPHeight->setDecimalPart(1);
    v->addWidget(dXPHeight);
    lXNote = new QLabel(frXProp);
    lXNote->setObjectName(QStringLiteral("lXNote"));
    lXNote->setWordWrap(true);
    v->addWidget(lXNote);
    v->addStretch();

    connect(cbXFiles, &QComboBox::currentIndexChanged, this, [this](int i) {
        const int last = cbXFiles->count() - 1;
        if (i <= 0 || i >= last) {
            lXNote->clear();
            return;
        }
        const QString entry = cbXFiles->itemText(i);
        if (tXName->text().isEmpty() || m_xNameFromFile) {
            m_settingXName = true;
            tXName->setText(entry);
            m_settingXName = false;
            m_xNameFromFile = true;
        }
        // The .x reader is not part of this window yet: say so rather than show an empty scene.
        lXNote->setText(
            QStringLiteral("Файл ") + m_scene.session().BasePath + QStringLiteral("/xfiles/") + entry +
            QStringLiteral(".x выбран. Загрузка моделей из .x-файлов появится в следующей версии."));
    });
    connect(tXName, &QLineEdit::textChanged, this, [this](const QString &t) {
        setWindowTitle(QStringLiteral("Редактирование макетов X") +
                       (t.isEmpty() ? QString() : QStringLiteral(": ") + t));
        if (!m_settingXName) m_xNameFromFile = false;
    });
}

void fDesign::fillXFiles()
{
    const QSignalBlocker block(cbXFiles);
    cbXFiles->clear();
    cbXFiles->addItem(QStringLiteral(" не выбран"));
    const QDir dir(m_scene.session().BasePath + QStringLiteral("/xfiles"));
    const QStringList files =
        dir.entryList({QStringLiteral("*.x"), QStringLiteral("*.X")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        cbXFiles->addItem(QFileInfo(f).completeBaseName());
    cbXFiles->addItem(QStringLiteral(" не найден"));
    cbXFiles->setCurrentIndex(0);
}

// ====================================================================== modes

void fDesign::SetCtrMode()
{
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
    for (QAction *a : {mbNew, mbOpen, mbSaveAs, mbParams, mbProjectSep1})
        a->setVisible(true);
    mbPrint->setVisible(false);
    frMaketProps->setVisible(true);
    fbSave2DataDd->setVisible(true);
    mbSuites->setVisible(false);
    mRoom->menuAction()->setVisible(false);
    mbReplace->setVisible(false);
    mbFixPlaceHeight->setVisible(false);
    mbFixByWalls->setVisible(false);
    mbShowDims->setVisible(false);
    mbInsert->setVisible(false);
    mbCreateParts->setVisible(true);
    // The constructor's grid is finer.
    setGridStep(10);
    setSwitch(m_scene.FixPlaceHeight, false, fbFixPlaceHeight, mbFixPlaceHeight);
    setSwitch(m_scene.FixByWalls, false, fbFixByWalls, mbFixByWalls);
    setSwitch(m_scene.ShowDims, false, fbShowDims, mbShowDims);
}

void fDesign::SetXTestMode()
{
    m_x = true;
    setWindowTitle(m_scene.session().XEditMode ? QStringLiteral("Редактирование макетов X")
                                               : QStringLiteral("Тестирование X-файлов"));
    m_scene.ClearScene();
    m_scene.FixPlaceHeight = m_scene.FixByWalls = false;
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
    for (Button *b : {fb3dInLines, fbFixPlaceHeight, fbFixByWalls, fbSnap2Grid, fbGridProp,
                      fbDiscreetRotating, fbShowGrid, fbShowDims})
        b->setVisible(false);
    frXProp->setVisible(true);
    mRoom->menuAction()->setVisible(false);
    mObjects->menuAction()->setVisible(false);
    mSettings->menuAction()->setVisible(false);
    sbSize->setVisible(false);
    for (QWidget *w :
         {static_cast<QWidget *>(PicTop), static_cast<QWidget *>(PicFront), static_cast<QWidget *>(PicLeft)})
        w->setVisible(false);
    fillXFiles();
}

// ====================================================================== layout

void fDesign::placeToolbar()
{
    const int mh = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), mh);
    const int y = mh + 3;
    int x = 4;
    auto put = [&x, y](QWidget *w) {
        if (!w->isVisibleTo(w->parentWidget()) && !w->isHidden()) return;
        if (w->isHidden()) return;
        w->adjustSize();
        w->move(x, y);
        x += w->width() + 8;
    };
    put(frMain);
    put(frConstructor);
    put(frMRDobj);
    put(frView);
    m_picturesTop = PxToTwips(y + ButtonPx + 4);
}

void fDesign::placeStatusAndToggles(const QRect &mainPx)
{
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
    if (isMinimized() || (!force && size() == m_lastSize)) return;
    placeToolbar();
    const DesignLayout l = ComputeDesignLayout(PxToTwips(width()), PxToTwips(height()), m_picturesTop,
                                               PxToTwips(StatusPx + 2), m_x);
    if (!l.valid) return;
    m_lastSize = size();
    auto px = [](const QRect &tw) {
        return QRect(TwipsToPx(tw.x()), TwipsToPx(tw.y()), TwipsToPx(tw.width()), TwipsToPx(tw.height()));
    };
    const QRect mainPx = px(l.main);
    m_main->setGeometry(mainPx);
    if (m_x) {
        frXProp->setGeometry(mainPx.right() + 8, mainPx.top(), std::max(200, width() - mainPx.right() - 16),
                             std::min(mainPx.height(), 360));
    } else {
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
    fbPrint->move((frSaveLoad->geometry().right() + width()) / 2 - fbPrint->width() / 2, y);

    if (isVisible() && !m_x) {
        for (View3d *v : {PicTop, PicFront, PicLeft})
            v->OptFit(-1, -1, true);
        redrawAll();
    }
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
    if (m_toolKind == 51) m_toolKind = 0;
}

// ====================================================================== main view

View3d *fDesign::currentView() const
{
    return qobject_cast<View3d *>(m_main);
}

View3d *fDesign::commandView() const
{
    View3d *v = currentView();
    return v ? v : PicTop;
}

void fDesign::MakeMain(QWidget *pic)
{
    if (!pic || pic == m_main || m_x) return;
    setUpdatesEnabled(false);
    const int savedState = m_state;
    m_state = ToolNone;
    const QRect a = pic->geometry(), b = m_main->geometry();
    m_main->setGeometry(a);
    pic->setGeometry(b);
    m_main = pic;
    m_state = savedState;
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
    m_tools.CtrlDown = false;
}

void fDesign::MovePic2Center(QWidget *pic)
{
    MakeMain(pic);
}

void fDesign::ApplyVisibility()
{
    if (m_x) return;
    const bool main3d = m_main == Pic3D;
    const bool mainPlan = m_main == PicTop;
    const bool mainFront = m_main == PicFront;
    frMRDobj->setVisible(!main3d);
    fbOptimal->setVisible(!main3d);
    mbOptimal->setVisible(!main3d);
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
    frSaveLoad->setVisible(!(main3d && m_ctr));
    frConstructor->setVisible(m_ctr && !main3d);
    mMakeRoomFree->setEnabled(mainPlan);
    mMakeRoomPodium->setEnabled(mainPlan);
    fbRotateObject->setEnabled(mainPlan);
    mbRotate->setEnabled(mainPlan);
    if (m_ctr) {
        for (QAction *a : {mbFront, mbBack})
            a->setEnabled(mainFront);
        fbMakeFront->setEnabled(mainFront);
        fbMakeBack->setEnabled(mainFront);
    }
    placeToolbar();
    DoChecks(main3d ? fbMoveCamera : fbMoveObject, true);
}

// ====================================================================== tools

void fDesign::DoChecks(Button *ac, bool doNotEnterFocus)
{
    if (m_pressedTool) {
        m_pressedTool->setChecked(false);
        if (Button *dd = m_pressedTool->joinedControl()) dd->setChecked(false);
    }
    if (!ac) ac = qobject_cast<Button *>(focusWidget());
    m_pressedTool = ac;
    if (ac) ac->setChecked(true);
    for (QAction *a : {mMakeRoomFree, mMakeRoomPodium, mbBoard, mbBack, mbFront, mbMove, mbRotate, mbPan})
        a->setChecked(false);
    if (ac == fbMoveCamera) {
        m_state = ToolPan;
        mbPan->setChecked(true);
    } else if (ac == fbMakeWalls) {
        if (m_state != ToolPodium) m_state = ToolWalls;
        if (m_main != PicTop) MakeMain(PicTop);
        (m_state == ToolPodium ? mMakeRoomPodium : mMakeRoomFree)->setChecked(true);
    } else if (ac == fbInsertObject) {
        m_state = ToolWalls;
    } else if (ac == fbMoveObject) {
        m_state = ToolMove;
        m_toolKind = 0;
        mbMove->setChecked(true);
    } else if (ac == fbRotateObject) {
        m_state = ToolRotate;
        mbRotate->setChecked(true);
    } else if (ac == fbMakeBoard || ac == fbMakeBack || ac == fbMakeFront) {
        m_state = ToolPart;
        m_toolKind = ac == fbMakeBoard ? KindBody : ac == fbMakeBack ? KindBack : KindFront;
        (ac == fbMakeBoard ? mbBoard : ac == fbMakeBack ? mbBack : mbFront)->setChecked(true);
    }
    m_tools.ToolKind = m_toolKind;
    if (View3d *v = currentView()) {
        v->ToDoIt(m_state);
        if (m_state == ToolPart) SelectionChanged();
    } else if (Pic3D) {
        m_tools.Tool = m_state;
        Pic3D->ToDoIt(m_state);
    }
    if (!doNotEnterFocus && m_main) m_main->setFocus();
}

// ====================================================================== drawing

void fDesign::redrawAll()
{
    if (m_x) return;
    for (View3d *v : {PicTop, PicFront, PicLeft})
        if (v->isVisible()) v->redraw();
}

void fDesign::ReShowPics(bool withoutSelected, bool onlySelected)
{
    if (m_x) return;
    setUpdatesEnabled(false);
    for (View3d *v : {PicTop, PicFront, PicLeft}) {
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
    if (all) {
        for (View3d *v : {PicTop, PicFront, PicLeft})
            v->OptFit();
    } else if (View3d *v = currentView()) {
        v->OptFit();
    }
}

// ====================================================================== status and selection

void fDesign::SetSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects)
{
    const SelectionStates s = ComputeSelectionStates(m_scene);
    const bool one = s.count == 1 && onlyConstructorOrXFilesObjects;
    mbReplace->setEnabled(one);
    fbInsertObjectDd->setEnabled(one);
    mbMirror->setEnabled(constructorObjects);
    mbOtherObject->setEnabled(onlyConstructorOrXFilesObjects);
}

void fDesign::SayZize(int)
{
    const StatusTexts st = StatusForSelection(m_scene, m_ctr);
    sbName->setText(st.name);
    sbSize->setText(st.size);
    sbSize->setToolTip(st.sizeTip);
    if (m_ctr) ShowModelSize();
}

void fDesign::ShowModelSize()
{
    lSizeObj->setText(ModelSizeText(m_scene));
}

void fDesign::SelectionChanged(bool redraw)
{
    // A head chosen by a command takes its parts along, as a click on it does, so that moving or
    // deleting it never leaves parts behind.
    if (!m_ctr) PropagateSelection(m_scene);
    commandView()->ReDefineSelRect(false);
    SayZize();
    const SelectionStates s = ComputeSelectionStates(m_scene);
    SetSelStates(s.onlyCatalogue, s.onlyModels);
    if (redraw) redrawAll();
}

void fDesign::ActivatePopup(int x, int y)
{
    const bool any = ComputeSelectionStates(m_scene).count > 0 || !SelectedIndexes(m_scene).empty();
    QMenu *m = any ? mObjects : mImage;
    m->popup(m_main ? m_main->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
}

void fDesign::setConstructorCaption(const QString &caption)
{
    setWindowTitle(caption);
}

// ====================================================================== switches

void fDesign::setSwitch(bool &flag, bool on, Button *b, QAction *a)
{
    flag = on;
    if (b) b->setChecked(on);
    if (a) a->setChecked(on);
}

void fDesign::setGridStep(int mm)
{
    static const int steps[] = {10, 20, 25, 50, 100};
    m_scene.GridStep = float(mm);
    for (int k = 0; k < mbGridSteps.size(); ++k)
        mbGridSteps[k]->setChecked(steps[k] == mm);
    setSwitch(m_scene.Snap2Grid, true, fbSnap2Grid, mbSnap2Grid);
}

// ====================================================================== commands

QString fDesign::notAvailable(const QString &what)
{
    app::ShowMsg(what + QStringLiteral(": эта функция в данной версии окна ещё недоступна."),
                 app::IconInformation, app::ButtonsOk, windowTitle());
    return what;
}

void fDesign::cmdInsertObject()
{
    if (!interiorMode()) return;
    if (!SceneHasRoom(m_scene)) {
        app::ShowMsg(SceneFullText(), app::IconExclamation, app::ButtonsOk,
                     QStringLiteral("Создание объекта"));
        return;
    }
    // An object still following the mouse stays where it is.
    EndInsertion();
    ReplaceIndex = -1;
    if (services().openCatalogueTree)
        services().openCatalogueTree(this);
    else
        notAvailable(QStringLiteral("Каталог объектов"));
}

void fDesign::ObjectChosen(int objectNr)
{
    int type = 0;
    if (services().lookupForInsert && !services().lookupForInsert(objectNr, type)) {
        ReplaceIndex = -1;
        EndInsertion();
        return;
    }
    ObjectAccepted(objectNr, type);
}

void fDesign::ObjectAccepted(int objectNr, int type)
{
    if (ReplaceIndex >= 0)
        ReplaceWith(objectNr, type);
    else
        InsertChosen(objectNr, type);
}

void fDesign::InsertChosen(int objectNr, int type)
{
    EndInsertion();
    ReplaceIndex = -1;
    if (!SceneHasRoom(m_scene)) {
        app::ShowMsg(SceneFullText(), app::IconExclamation, app::ButtonsOk,
                     QStringLiteral("Создание объекта"));
        return;
    }
    if (type == 1 || type == 2) {
        DeselectAll(m_scene);
        // The object follows the mouse from the start, so the loader keeps its mounting height.
        m_following = !m_ctr;
        const int head = loadObject(objectNr, type, Placement{});
        if (head < 0) {
            EndInsertion();
            SelectionChanged();
            return;
        }
        SceneObj &h = m_scene.SceneObjs[size_t(head)];
        if (m_scene.FixPlaceHeight) PlaceObjectAt(m_scene, head, h.X, -int(std::lround(h.PlaceHeight)), h.Z);
        if (m_following && m_main != PicTop) MakeMain(PicTop);
        DoChecks(fbMoveObject, true);
        SelectionChanged(false);
        m_inserting = m_following;
        if (m_following) {
            // The tree has gone: the pointer works in this window again.
            activateWindow();
            startFollowing(head);
        }
        ReShowPics();
        update3D();
        return;
    }
    if (type == 3 || type == 7 || type == 8 || type == 70 || type >= 16) {
        if (m_main != PicTop) MakeMain(PicTop);
        DeselectAll(m_scene);
        SelectionChanged();
        // Drawing countertops, shelves, wall panels and long-length items comes with their own tools.
        notAvailable(type >= 16   ? QStringLiteral("Рисование длинномеров")
                     : type == 70 ? QStringLiteral("Создание стеновых панелей")
                     : type == 8  ? QStringLiteral("Создание полиц")
                                  : QStringLiteral("Создание столешниц"));
        DoChecks(fbMoveObject, true);
    }
}

void fDesign::cmdReplaceObject()
{
    const int head = FirstReplaceable(m_scene);
    if (head < 0) return;
    ReplaceIndex = head;
    DoChecks(fbMoveObject, true);
    if (services().openCatalogueTree)
        services().openCatalogueTree(this);
    else {
        ReplaceIndex = -1;
        notAvailable(QStringLiteral("Каталог объектов"));
    }
}

void fDesign::ReplaceWith(int objectNr, int type)
{
    const int old = ReplaceIndex;
    ReplaceIndex = -1;
    if (old < 0 || old >= m_scene.SceneCount() || m_scene.SceneObjs[size_t(old)].Deleted) return;
    if (type != 1 && type != 2) {
        app::ShowMsg(TypeMismatchText(), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Заменить на другой"));
        return;
    }
    const SceneObj o = m_scene.SceneObjs[size_t(old)];
    const int turn = o.turnDegrees() % 360;
    EndInsertion();
    DeselectAll(m_scene);
    // The new object is built first: when it cannot be loaded the old one stays.
    const int head =
        loadObject(objectNr, type, Placement{float(o.X), float(o.Y), float(o.Z), o.PlaceHeight, 0});
    if (head < 0) {
        m_scene.SceneObjs[size_t(old)].Selected = true;
        SelectionChanged();
        return;
    }
    DeleteObject(m_scene, old);
    m_scene.SceneObjs[size_t(head)].PlaceHeight = o.PlaceHeight;
    if (turn != 0) TurnObject(m_scene, head, turn);
    PlaceObjectAt(m_scene, head, o.X, o.Y, o.Z);
    DeselectAll(m_scene);
    SelectRange(m_scene, head, m_scene.PartsEnd(head) - 1);
    m_scene.OrderChanged = true;
    SelectionChanged();
    update3D();
}

void fDesign::cmdMirror()
{
    const int head = FirstSelectedTop(m_scene);
    if (head < 0) return;
    if (m_scene.SceneObjs[size_t(head)].Orientation == 0 && !app::LoadingScene()) {
        app::ShowMsg(MirrorRefusal(), app::IconInformation, app::ButtonsOk, windowTitle());
        return;
    }
    MirrorLeftRight(m_scene, head, app::LoadingScene());
    SelectionChanged();
}

void fDesign::cmdProperties()
{
    DoChecks(fbMoveObject, true);
    // In the constructor a selected front wins over the rest (its handle is selected with it).
    const int head = m_ctr ? [this] {
        const std::vector<int> sel = SelectedIndexes(m_scene);
        for (int i : sel)
            if (m_scene.SceneObjs[size_t(i)].Kind == KindFront) return i;
        return sel.empty() ? -1 : sel.front();
    }()
                           : FirstSelectedTop(m_scene);
    if (head < 0) return;
    if (services().properties && services().properties(this, head)) return;
    const SceneObj &o = m_scene.SceneObjs[size_t(head)];
    QString what;
    if (m_ctr)
        what = o.Kind == KindFront ? QStringLiteral("Свойства фасада")
                                   : QStringLiteral("Свойства элемента корпуса");
    else
        switch (o.Source) {
        case 1:
            what = o.ObjType == 7 ? QStringLiteral("Цвет объекта") : QStringLiteral("Свойства шкафа");
            break;
        case 2:
            what = QStringLiteral("Свойства .x-объекта");
            break;
        case 3:
            what = QStringLiteral("Свойства столешницы");
            break;
        case 70:
            what = QStringLiteral("Свойства стеновой панели");
            break;
        default:
            what = QStringLiteral("Свойства длинномера");
            break;
        }
    notAvailable(what);
}

void fDesign::cmdDelete()
{
    // The same deletion as the Delete key in a view: one question, one rule.
    if (commandView()->interaction().DeleteSelection()) SelectionChanged();
}

void fDesign::cmdClone()
{
    if (!m_ctr) return;
    int n = 0;
    for (const SceneObj &o : m_scene.SceneObjs)
        n += o.Selected && !o.Deleted && o.Kind != KindHandle;
    if (n == 0) return;
    if (app::ShowMsg(DuplicateQuestion(n), app::IconQuestion, app::ButtonsYesNo, windowTitle()) !=
        app::ResultFirst)
        return;
    if (DuplicateSelection(m_scene) < 0) {
        app::ShowMsg(SceneFullText(), app::IconExclamation, app::ButtonsOk, windowTitle());
        return;
    }
    SelectionChanged();
}

void fDesign::cmdZoom(int percent)
{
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
    if (HaveRoom(m_scene)) {
        cmdRoomColors();
        return;
    }
    fMakeRoom dlg(m_scene, this);
    connect(&dlg, &fMakeRoom::roomMade, this, [this] {
        for (View3d *v : {PicTop, PicFront, PicLeft})
            v->OptFit(-1, -1, true);
        redrawAll();
    });
    dlg.exec();
}

void fDesign::cmdRoomColors()
{
    fWallFloorColor dlg(m_scene, this);
    dlg.exec();
}

void fDesign::cmdDeleteWalls()
{
    if (app::ShowMsg(QStringLiteral("Удалить стены ?"), app::IconQuestion, app::ButtonsYesNoCancel,
                     windowTitle()) != app::ResultFirst)
        return;
    DeleteWalls(m_scene);
    setHaveRoom(false);
    redrawAll();
}

void fDesign::cmdDeletePodiums()
{
    if (app::ShowMsg(QStringLiteral("Удалить подиумы ?"), app::IconQuestion, app::ButtonsYesNoCancel,
                     windowTitle()) != app::ResultFirst)
        return;
    DeletePodiums(m_scene);
    mDelPodium->setEnabled(false);
    redrawAll();
}

void fDesign::cmdSave()
{
    if (m_ctr) {
        if (services().saveMaket)
            services().saveMaket(this);
        else
            notAvailable(QStringLiteral("Сохранение макета"));
    } else if (m_x) {
        notAvailable(QStringLiteral("Сохранение .x-макета"));
    } else if (services().storeScene) {
        services().storeScene(this);
    } else {
        notAvailable(QStringLiteral("Сохранение сцены заказа"));
    }
}

void fDesign::cmdNew()
{
    if (m_ctr && m_scene.MaketModified) {
        const short r = app::ShowMsg(QStringLiteral("Сохранить изменения?"), app::IconQuestion,
                                     app::ButtonsYesNoCancel, windowTitle());
        if (r == app::ResultCancel) return;
        if (r == app::ResultFirst) cmdSave();
    }
    m_scene.ClearScene();
    m_scene.MaketModified = false;
    lSizeObj->clear();
    sbName->clear();
    sbSize->clear();
    if (m_ctr) setWindowTitle(QStringLiteral("Конструирование макетов"));
    if (m_x) {
        fillXFiles();
        tXName->clear();
        dXPHeight->setValue(0);
    }
    if (services().newMaket) services().newMaket(this);
    OptimalFit(true);
}

void fDesign::cmdSavePictures()
{
    // The printed specification with drawings is produced by the order's report; the window writes
    // the drawings it embeds (Top.bmp, Front.bmp, Side.bmp) into the folder the user picks.
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Папка для рисунков видов"),
        m_scene.session().BasePath.isEmpty() ? QDir::currentPath() : m_scene.session().BasePath);
    if (folder.isEmpty()) return;
    QStringList failed;
    for (View3d *v : {PicTop, PicFront, PicLeft}) {
        QString err;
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

void fDesign::cmdAbout()
{
    if (services().showAbout) services().showAbout();
}

void fDesign::cmdExit()
{
    close();
}

void fDesign::closeEvent(QCloseEvent *e)
{
    EndInsertion();
    if (interiorMode() && services().showTitle && services().showTitle()) {
        // The window stays loaded for the order; the title sheet takes over.
        e->ignore();
        hide();
        emit hiddenToTitle();
        return;
    }
    // Without a title sheet to return to, closing ends the section: a kitchen on screen would be
    // lost without a word.
    if (interiorMode() && sceneHasContent() &&
        app::ShowMsg(
            QStringLiteral("Закрыть окно? Комната и расставленные объекты не сохранены и будут потеряны."),
            app::IconQuestion, app::ButtonsYesNo, windowTitle()) != app::ResultFirst) {
        e->ignore();
        return;
    }
    e->accept();
    if (m_ctr) {
        // Parts drawn in the constructor belong to no order: nothing of them stays in memory for
        // the section opened next.
        m_scene.ClearScene();
        m_scene.MaketModified = false;
        if (services().newMaket) services().newMaket(this);
    }
    if (services().unloadAll) services().unloadAll();
}

bool fDesign::sceneHasContent() const
{
    if (m_scene.WallCount() > 0 || m_scene.PodiumCount() > 0) return true;
    for (const SceneObj &o : m_scene.SceneObjs)
        if (!o.Deleted) return true;
    return false;
}

// ====================================================================== room host

void fDesign::setHaveRoom(bool present)
{
    mDelWallsAndFloor->setEnabled(present);
    mMakeRoomRect->setEnabled(!present);
    // Podiums may be drawn before any wall: their deletion depends on them alone.
    mDelPodium->setEnabled(m_scene.PodiumCount() > 0);
    setRoomButtonTip(present ? QStringLiteral("Изменение цветов стен, пола")
                             : QStringLiteral("Создание комнаты прямоугольной формы"));
}

void fDesign::setRoomButtonTip(const QString &tip)
{
    fbMakeWalls->setToolTip(tip);
}

void fDesign::refitViews(bool plan, bool front, bool side)
{
    if (plan) PicTop->OptFit(-1, -1, true);
    if (front) PicFront->OptFit(-1, -1, true);
    if (side) PicLeft->OptFit(-1, -1, true);
}

// ====================================================================== wiring

void fDesign::connectCommands()
{
    auto both = [this](Button *b, QAction *a, auto fn) {
        if (b) connect(b, &Button::clicked, this, fn);
        if (a) connect(a, &QAction::triggered, this, fn);
    };
    both(fbCleaAll, mbNew, [this] { cmdNew(); });
    both(fbLoadFromData, mbOpen, [this] {
        if (m_ctr && services().openMaket)
            services().openMaket(this);
        else
            notAvailable(m_x ? QStringLiteral("Загрузка .x-файла") : QStringLiteral("Список макетов"));
    });
    both(fbSave2Data, mbSave, [this] { cmdSave(); });
    both(fbSave2DataDd, mbSaveAs, [this] {
        if (!m_ctr) return cmdSave();
        if (services().saveMaketAs)
            services().saveMaketAs(this);
        else
            notAvailable(QStringLiteral("Сохранение макета"));
    });
    both(fbMaketProp, mbParams, [this] {
        if (services().maketParams)
            services().maketParams(this);
        else
            notAvailable(QStringLiteral("Параметры макета"));
    });
    both(fbPrint, mbPrint, [this] { cmdSavePictures(); });
    both(fbExit, mbExit, [this] { cmdExit(); });
    both(FbPlus, mbZoomIn, [this] { cmdZoom(30); });
    both(fbMinus, mbZoomOut, [this] { cmdZoom(-30); });
    both(fbOptimal, mbOptimal, [this] { cmdOptimal(); });
    both(fbMoveCamera, mbPan, [this] { DoChecks(fbMoveCamera); });
    connect(mMakeRoomRect, &QAction::triggered, this, [this] { cmdMakeRoom(); });
    connect(mMakeRoomColors, &QAction::triggered, this, [this] { cmdRoomColors(); });
    connect(mDelWallsAndFloor, &QAction::triggered, this, [this] { cmdDeleteWalls(); });
    connect(mDelPodium, &QAction::triggered, this, [this] { cmdDeletePodiums(); });
    connect(mMakeRoomFree, &QAction::triggered, this, [this] {
        m_state = ToolMove;
        DoChecks(fbMakeWalls);
    });
    connect(mMakeRoomPodium, &QAction::triggered, this, [this] {
        m_state = ToolPodium;
        DoChecks(fbMakeWalls);
    });
    connect(fbMakeWalls, &Button::clicked, this, [this] {
        // The room button runs the command its tooltip names.
        fbMakeWalls->setChecked(false);
        if (mMakeRoomRect->isEnabled())
            cmdMakeRoom();
        else
            cmdRoomColors();
    });
    connect(fbMakeWallsDd, &Button::clicked, this, [this] {
        mRoom->setDefaultAction(HaveRoom(m_scene) ? mMakeRoomColors : mMakeRoomRect);
        mRoom->popup(fbMakeWallsDd->mapToGlobal(QPoint(0, fbMakeWallsDd->height())));
    });
    both(fbInsertObject, mbInsert, [this] { cmdInsertObject(); });
    both(fbInsertObjectDd, mbOtherObject, [this] { cmdReplaceObject(); });
    connect(mbMirror, &QAction::triggered, this, [this] { cmdMirror(); });
    both(fbMoveObject, mbMove, [this] { DoChecks(fbMoveObject); });
    both(fbRotateObject, mbRotate, [this] { DoChecks(fbRotateObject); });
    both(fbProperties, mbProperties, [this] { cmdProperties(); });
    connect(fbPartsProp, &Button::clicked, this, [this] { cmdProperties(); });
    connect(mbSuites, &QAction::triggered, this, [this] {
        if (services().suiteProperties)
            services().suiteProperties(this);
        else
            notAvailable(QStringLiteral("Свойства гарнитуров"));
    });
    connect(fbPropertiesDd, &Button::clicked, this, [this] {
        QMenu m(this);
        m.addAction(mbSuites);
        bool legs = false;
        for (const SceneObj &o : m_scene.SceneObjs)
            legs = legs || (!o.Deleted && o.Kind == 51);
        if (legs) m.addAction(mbLegs);
        m.exec(fbPropertiesDd->mapToGlobal(QPoint(0, fbPropertiesDd->height())));
    });
    connect(mbLegs, &QAction::triggered, this, [this] {
        DeselectAll(m_scene);
        SelectionChanged();
        DoChecks(fbMoveObject);
        m_toolKind = 51;
    });
    both(fbDelObject, mbDelete, [this] { cmdDelete(); });
    connect(fbClone, &Button::clicked, this, [this] { cmdClone(); });
    both(fbMakeBoard, mbBoard, [this] { DoChecks(fbMakeBoard); });
    both(fbMakeBack, mbBack, [this] { DoChecks(fbMakeBack); });
    both(fbMakeFront, mbFront, [this] { DoChecks(fbMakeFront); });

    auto toggle = [this](Button *b, QAction *a, bool &flag, bool redraw) {
        auto flip = [this, b, a, &flag, redraw](bool on) {
            setSwitch(flag, on, b, a);
            if (redraw)
                if (View3d *v = currentView()) v->redraw();
        };
        connect(b, &Button::clicked, this, [b, flip] { flip(b->isChecked()); });
        if (a) connect(a, &QAction::triggered, this, [flip](bool on) { flip(on); });
        setSwitch(flag, flag, b, a);
    };
    toggle(fbFixPlaceHeight, mbFixPlaceHeight, m_scene.FixPlaceHeight, false);
    toggle(fbFixByWalls, mbFixByWalls, m_scene.FixByWalls, false);
    toggle(fbSnap2Grid, mbSnap2Grid, m_scene.Snap2Grid, false);
    toggle(fbShowGrid, mbShowGrid, m_scene.ShowGrid, true);
    toggle(fbDiscreetRotating, mbDiscreetRotating, m_scene.DiscreetRotating, false);
    toggle(fbShowDims, mbShowDims, m_scene.ShowDims, true);
    toggle(fb3dInLines, nullptr, m_scene.LinesWhileMoving, false);
    static const int steps[] = {10, 20, 25, 50, 100};
    for (int k = 0; k < mbGridSteps.size(); ++k)
        connect(mbGridSteps[k], &QAction::triggered, this, [this, k] { setGridStep(steps[k]); });
    connect(fbGridProp, &Button::clicked, this,
            [this] { mGridStep->popup(fbGridProp->mapToGlobal(QPoint(0, fbGridProp->height()))); });
    connect(mbAbout, &QAction::triggered, this, [this] { cmdAbout(); });
}

// ====================================================================== mouse, wheel, keys

int fDesign::wheelZoomPercent(int delta)
{
    if (delta == -120 || delta == -240 || delta == -360)
        m_wheelDir = -1;
    else if (delta == 120 || delta == 240 || delta == 360)
        m_wheelDir = 1;
    const bool zoomTool = m_state == ToolMove || m_state == ToolRotate || m_state == ToolPan;
    if (m_main == Pic3D || zoomTool) return m_wheelDir * 15;
    return 0;
}

void fDesign::wheelEvent(QWheelEvent *e)
{
    const int p = wheelZoomPercent(e->angleDelta().y());
    if (p != 0) cmdZoom(p);
    e->accept();
}

void fDesign::EndInsertion()
{
    m_following = false;
    m_inserting = false;
}

void fDesign::viewZoomed(View3d *v)
{
    // A changed scale would leave the wall, podium or item drawing on points the user no longer
    // sees: the drawing ends and the move tool returns.
    if (m_tools.Tool != ToolWalls && m_tools.Tool != ToolPodium && m_tools.Tool != ToolItem) return;
    if (v->interaction().drawing()) v->interaction().keyDown(Qt::Key_Escape, 0);
    if (m_tools.Tool != ToolMove) v->ToDoIt(ToolMove);
    DoChecks(fbMoveObject, true);
}

void fDesign::FollowNewPart(int index)
{
    if (index < 0 || index >= m_scene.SceneCount() || m_scene.SceneObjs[size_t(index)].Deleted) return;
    View3d *v = commandView();
    DoChecks(fbMoveObject, true);
    // The part (with a front's handle, which the dialog selected with it) goes where the mouse goes
    // until a click puts it down; in the view it was drawn in it keeps its depth.
    m_scene.SceneObjs[size_t(index)].Selected = true;
    m_following = true;
    m_tools.AxisLock = v->Dimension() == ViewPlan ? AxisY : v->Dimension() == ViewFront ? AxisZ : AxisX;
    activateWindow();
    v->setFocus();
    // The part was drawn where the user wanted it: it moves with the pointer from here on rather
    // than jumping under it.
    v->ReDefineSelRect(false);
    v->SetMousePtSelRect(v->mapFromGlobal(QCursor::pos()));
    SelectionChanged();
    update3D();
}

void fDesign::startFollowing(int head)
{
    // The object's centre goes under the pointer at once, before the first mouse move.
    View3d *plan = PicTop;
    plan->setFocus();
    plan->ReDefineSelRect(false);
    plan->SetMousePtSelRectToCentre();
    const QPoint local = plan->mapFromGlobal(QCursor::pos());
    if (plan->rect().contains(local)) plan->MoveSelectedObjects(local);
    (void)head;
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
        if (p == 0) return true;
        // The point under the pointer stays put, so the user zooms towards what he looks at.
        auto *v = qobject_cast<View3d *>(pic);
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

// ====================================================================== interaction host

void fDesign::setStatusName(const QString &text)
{
    sbName->setText(text);
}

void fDesign::setStatusSize(const QString &text)
{
    sbSize->setText(text);
    if (text.isEmpty()) sbSize->setToolTip(QString());
}

void fDesign::refreshStatus()
{
    SayZize();
}

void fDesign::setSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects)
{
    SetSelStates(constructorObjects, onlyConstructorOrXFilesObjects);
}

bool fDesign::redrawViews(bool onlySelected)
{
    if (onlySelected)
        ReShowPics(false, true);
    else
        ReShowPics();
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
    if (PicLeft->Dimension() == dimension) return;
    PicLeft->SetDimension(dimension);
    PicLeft->OptFit(-1, -1, true);
    if (PicLeft->isVisible()) PicLeft->redraw();
}

void fDesign::insertNext()
{
    // The object stays where it was clicked down; the tree opens for the next one.
    m_following = false;
    m_inserting = false;
    ReShowPics();
    update3D();
    if (services().openCatalogueTree) {
        ReplaceIndex = -1;
        services().openCatalogueTree(this);
    }
}

void fDesign::setMoveTool()
{
    DoChecks(fbMoveObject, true);
}

void fDesign::contextMenu(const QPoint &globalPos)
{
    if (!m_main) return;
    const QPoint local = m_main->mapFromGlobal(globalPos);
    ActivatePopup(local.x(), local.y());
}

void fDesign::askPodiumHeight(Scene &scene, ToolState &tools, int podium, const QPoint &globalPos)
{
    (void)tools; // the height dialog switches back to the move tool through DoChecks
    auto *dlg = new fEditHeight(this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setPodium(scene, podium);
    dlg->move(globalPos);
    connect(dlg, &fEditHeight::heightDone, this, [this](int, bool) {
        setHaveRoom(HaveRoom(m_scene));
        DoChecks(fbMoveObject, true);
        redrawAll();
        update3D();
    });
    dlg->open();
}

int fDesign::loadObject(int objectNr, int type, const Placement &at)
{
    const BuildResult r = builders().loadObject(m_scene, objectNr, type, at);
    if (!r.reason.isEmpty())
        app::ShowMsg(r.reason, r.notice ? app::IconInformation : app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Загрузка объекта"));
    return r.index;
}

void fDesign::makePart(const QRectF &rectMm, int dimension, int kind, int color)
{
    (void)color;
    // The views give elevations with v = scene Y (down); the makers take heights above the floor.
    QRectF r = rectMm.normalized();
    if (dimension != ViewPlan) r = QRectF(QPointF(r.left(), -r.bottom()), QPointF(r.right(), -r.top()));
    if (r.width() <= 0 || r.height() <= 0) return;
    if (services().makePart)
        services().makePart(this, kind, r, dimension);
    else
        notAvailable(QStringLiteral("Создание деталей"));
    ShowModelSize();
    SelectionChanged();
    update3D();
}

} // namespace scene
