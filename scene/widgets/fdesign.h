#pragma once
// fDesign: the window in which a scene is edited ("Моделирование сцены"), in its three modes:
// interior design, maket construction and .x files. It hosts the plan, front, side and 3D views,
// the menus, the toolbar of picture buttons and the status bar; it lays the views out, shows the
// tool state and hands the commands to its DesignController, which holds the rules and asks the
// window (as its DesignWindowPort) for messages, redraws and dialogs. The forms of the modules
// above the scene (the catalogue tree, the models list, the front and maket dialogs, the splash,
// the title sheet) are reached through the DesignServices whoever makes the window gives it. The
// window listens to its scene: the room button follows that scene's room, and no other. The
// window's controls are built in fdesignform.cpp; they are its own (tests find them by their
// object names).

#include "designcontroller.h"
#include "interaction.h"
#include "room.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>

class Button;
class Digit;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace scene
{

class Render3d;
class Scene3d;
class View3d;
class fDesign;

// What the design window asks of the modules above it: their forms and dialogs, and the maket
// header they keep. Every member may be empty: the window then says plainly that the function is
// not available in this version.
struct DesignServices {
    // Shows the catalogue tree (for replacing when the controller's ReplaceIndex >= 0); a checked
    // choice comes back through DesignController::ObjectAccepted, a bare object number through
    // DesignController::ObjectChosen.
    std::function<void(fDesign *window)> openCatalogueTree;
    // Checks a chosen catalogue object (shows its own messages) and gives its model type.
    std::function<bool(int objectNr, int &modelType)> lookupForInsert;
    // Constructor mode: the front dialog for a rectangle (view mm: h along the picture, v height
    // above the floor, or Z in the plan) drawn in the given view.
    std::function<void(fDesign *window, const QRectF &rectMm, int dimension)> openFrontDialog;
    // Constructor mode: the front dialog editing the front at index (F4).
    std::function<bool(fDesign *window, int index)> properties;
    // Constructor mode: the models list ("Открыть"); its choice comes back through
    // DesignController::openModel.
    std::function<void(fDesign *window)> openMaket;
    // Constructor mode: the maket on screen as the catalogue knows it, its header read for a model
    // about to be opened (false when it cannot be), forgotten for a new maket, the maket written
    // under it (false when not stored), and the parameters dialog (for saving, its OK stores).
    std::function<MaketHeaderInfo()> maketHeader;
    std::function<bool(fDesign *window, int modelNr)> loadMaketHeader;
    std::function<void(fDesign *window)> newMaket;
    std::function<bool(fDesign *window)> storeMaket;
    std::function<void(fDesign *window, MaketHeaderPurpose purpose)> editMaketHeader;
    // Constructor mode: the maket window of a worktop, panel or long-length item type for a new
    // maket; with type 0, a stored maket chosen by its number.
    std::function<void(fDesign *window, int type)> editLlMaket;
    // .x model editing ("Редактирование макетов X"): stores the model being edited; false when
    // it was not stored (the reason said).
    std::function<bool(fDesign *window)> storeXMaket;
    // Interior design: stores the order's scene.
    std::function<void(fDesign *window)> storeScene;
    // "Свойства гарнитуров": the materials and handles of every cabinet of a suite.
    std::function<void(fDesign *window)> suiteProperties;
    // The worktop dialog for a new worktop or shelf of the object along a line dragged in the plan
    // (mm), and for the worktop or shelf at index (F4); each waits until its window closes.
    std::function<void(fDesign *window, int objectNr, const QPointF &from, const QPointF &to)> newWorktop;
    std::function<bool(fDesign *window, int index)> worktopProperties;
    // The panel dialog for a new wall panel (the panel made, or -1) and for the panel at index.
    std::function<int(fDesign *window, int objectNr)> newWallPanel;
    std::function<bool(fDesign *window, int index)> wallPanelProperties;
    // Constructor mode: the panel dialog for the body board or back panel at index (with the other
    // selected boards of its kind).
    std::function<bool(fDesign *window, int index)> boardProperties;
    // The properties of the catalogue cabinet whose head is given (materials, handles, size).
    std::function<bool(fDesign *window, int head)> cabinetProperties;
    // The properties of a long-length item, and the material of a catalogue worktop maket.
    std::function<bool(fDesign *window, int record)> longLengthProperties;
    std::function<bool(fDesign *window, int record)> colourProperties;
    // The named colours of an object drawn by an .x model.
    std::function<bool(fDesign *window, int record)> xObjectProperties;
    std::function<void()> showAbout;
    // Shows the order title sheet when there is one; false when there is none.
    std::function<bool()> showTitle;
    // "Распечатать чертежи": the order's drawings as a document; false when there is no order to
    // write them for (the window then saves the pictures into a folder).
    std::function<bool(fDesign *window)> printDrawings;
    std::function<void()> unloadAll;
};

class fDesign : public QWidget, public SceneListener, public DesignWindowPort
{
    Q_OBJECT
public:
    explicit fDesign(Scene &scene, DesignServices services = {}, QWidget *parent = nullptr);

    Scene &scene() const { return m_scene; }
    // What the window asks of the modules above the scene (empty members: not available).
    DesignServices &services() { return m_services; }
    // The rules of the window: tools, insertion, the commands' questions. The views' host.
    DesignController &controller() { return m_ctl; }
    ToolState &tools() { return m_ctl.tools(); }
    ~fDesign() override;

    // ---- modes
    void SetCtrMode();
    void SetXTestMode();
    bool interiorMode() const { return !m_ctr && !m_x; }

    // ---- members other windows call
    void ReShowPics(bool withoutSelected = false, bool onlySelected = false);
    void ReShowWalls();
    void ReShowPodiums(bool onlyLast = false);
    void OptimalFit(bool all = true);
    // Presses a tool button (null: the focused one) and selects its tool.
    void DoChecks(Button *ac, bool doNotEnterFocus = false);
    void MovePic2Center(QWidget *pic);
    // Refreshes the status bar from the selection (the index is kept for the callers' form).
    void SayZize(int i = -1);
    void ActivatePopup(int x, int y);
    // Selection changed: frame, status bar, command states and views.
    void SelectionChanged(bool redraw = true);
    void setConstructorCaption(const QString &caption);

    // ---- commands of the window itself (the rest are the controller's)
    void cmdDelete();
    void cmdZoom(int percent);
    void cmdOptimal();
    void cmdMakeRoom();
    void cmdRoomColors();
    void cmdDeleteWalls();
    void cmdDeletePodiums();
    void cmdNew();
    void cmdSavePictures();
    void cmdAbout();
    void cmdExit();
    // "Отменить: ..." and "Повторить: ..." follow the history.
    void updateUndoActions();
    // A command of the window: whatever it changes in the design is one undo step.
    template <class F> auto stepped(F fn, const QString &name = {})
    {
        return [this, fn, name] {
            HistoryStep step(&m_ctl.history(), name);
            fn();
        };
    }
    void setGridStep(int mm);

    // ---- SceneListener: the room commands and the room button follow the scene's room
    void sceneCleared() override { showRoomState(); }
    void roomChanged() override { showRoomState(); }
    void roomMoved(int dx, int dz) override;

    // ---- DesignWindowPort
    short showMessage(const QString &text, short icon, short buttons, const QString &title) override;
    void notAvailable(const QString &what) override;
    void setStatusName(const QString &text) override;
    void setStatusSize(const QString &text) override;
    void refreshStatus() override { SayZize(); }
    void setSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects) override;
    void refreshSizeLabel() override;
    bool redrawViews(bool onlySelected) override;
    void update3D() override;
    void focus3D() override;
    void setSideView(int dimension) override;
    void contextMenu(const QPoint &globalPos) override;
    bool askPodiumHeight(int podium, const QPoint &globalPos) override;
    void selectionChanged(bool redraw) override { SelectionChanged(redraw); }
    void setMoveTool() override;
    void setItemTool() override;
    bool newWorktop(int objectNr, const QPointF &from, const QPointF &to) override;
    int newWallPanel(int objectNr) override;
    void showPlanAsMain() override;
    void followInPlan(int head) override;
    int commandViewDimension() const override;
    void followInCommandView() override;
    void maketOpened() override;
    void designRestored() override;
    bool openCatalogueTree(int replaceIndex) override;
    bool lookupForInsert(int objectNr, int &modelType) override;
    bool showProperties(const PropertiesTarget &target) override;
    bool openFrontDialog(const QRectF &rectMm, int dimension) override;
    bool openModelsList() override;
    MaketHeaderInfo maketHeader() const override;
    bool loadMaketHeader(int modelNr) override;
    void newMaketHeader() override;
    bool storeMaket() override;
    bool editMaketHeader(MaketHeaderPurpose purpose) override;
    bool storeOrderScene() override;
    bool storeXMaket() override;
    bool showTitle() override;
    void unloadAll() override;

    // ---- state for the views and tests
    View3d *planView() const { return PicTop; }
    View3d *frontView() const { return PicFront; }
    View3d *sideView() const { return PicLeft; }
    Render3d *view3D() const { return Pic3D; }
    QString statusName() const;
    QString statusSize() const;
    // Constructor mode: the maket's size beside its parameters button.
    QString maketSizeText() const;
    int state() const { return m_ctl.tools().Tool; }
    int toolKind() const { return m_ctl.tools().ToolKind; }
    bool following() const { return m_ctl.following(); }
    bool inserting() const { return m_ctl.inserting(); }
    QWidget *mainPicture() const { return m_main; }
    // The current 2D view, or null when the 3D view is main.
    View3d *currentView() const;
    // The 2D view whose interaction serves the commands: the current one, else the plan.
    View3d *commandView() const;
    Scene3d *scene3d() const { return m_scene3d.get(); }
    void MakeMain(QWidget *pic);
    void Relayout(bool force = false);
    int picturesTop() const { return m_picturesTop; }
    // Wheel direction logic: returns the zoom percent for a wheel delta (0: nothing to do).
    int wheelZoomPercent(int delta);

signals:
    // The window was hidden back to the title sheet.
    void hiddenToTitle();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // ---- controls (the form's names, also their object names)
    QMenuBar *menuBar = nullptr;
    View3d *PicTop = nullptr;
    View3d *PicFront = nullptr;
    View3d *PicLeft = nullptr;
    Render3d *Pic3D = nullptr;
    QFrame *frMain = nullptr, *frMRDobj = nullptr, *frConstructor = nullptr, *frView = nullptr,
           *frSaveLoad = nullptr, *frMaketProps = nullptr, *frXProp = nullptr, *frStatus = nullptr;
    Button *fbMakeWalls = nullptr, *fbMakeWallsDd = nullptr, *fbInsertObject = nullptr,
           *fbInsertObjectDd = nullptr, *fbProperties = nullptr, *fbPropertiesDd = nullptr;
    Button *fbMoveObject = nullptr, *fbRotateObject = nullptr, *fbDelObject = nullptr;
    Button *fbMakeBoard = nullptr, *fbMakeBack = nullptr, *fbMakeFront = nullptr, *fbClone = nullptr,
           *fbPartsProp = nullptr;
    Button *FbPlus = nullptr, *fbMinus = nullptr, *fbOptimal = nullptr, *fbMoveCamera = nullptr;
    Button *fbCleaAll = nullptr, *fbLoadFromData = nullptr, *fbSave2Data = nullptr, *fbSave2DataDd = nullptr,
           *fbMaketProp = nullptr, *fbPrint = nullptr, *fbExit = nullptr;
    Button *fb3dInLines = nullptr, *fbFixPlaceHeight = nullptr, *fbFixByWalls = nullptr,
           *fbSnap2Grid = nullptr, *fbGridProp = nullptr, *fbDiscreetRotating = nullptr,
           *fbShowGrid = nullptr, *fbShowDims = nullptr;
    QLabel *sbName = nullptr, *sbSize = nullptr, *lSizeObj = nullptr;
    QComboBox *cbXFiles = nullptr;
    QLineEdit *tXName = nullptr;
    Digit *dXPHeight = nullptr;
    QLabel *lXNote = nullptr;

    // Menus and their items (captions as shown)
    QMenu *mProject = nullptr, *mEdit = nullptr, *mImage = nullptr, *mRoom = nullptr, *mObjects = nullptr,
          *mSettings = nullptr, *mHelp = nullptr, *mCreateParts = nullptr, *mReplace = nullptr,
          *mGridStep = nullptr;
    QAction *mbNew = nullptr, *mbOpen = nullptr, *mbSave = nullptr, *mbSaveAs = nullptr, *mbParams = nullptr,
            *mbPrint = nullptr, *mbExit = nullptr, *mbProjectSep1 = nullptr, *mbProjectSep2 = nullptr;
    QAction *mbUndo = nullptr, *mbRedo = nullptr;
    QAction *mbZoomIn = nullptr, *mbZoomOut = nullptr, *mbOptimal = nullptr, *mbPan = nullptr;
    QAction *mMakeRoomRect = nullptr, *mMakeRoomFree = nullptr, *mMakeRoomPodium = nullptr,
            *mMakeRoomColors = nullptr, *mDelWallsAndFloor = nullptr, *mDelPodium = nullptr;
    QAction *mbInsert = nullptr, *mbCreateParts = nullptr, *mbFront = nullptr, *mbBoard = nullptr,
            *mbBack = nullptr, *mbReplace = nullptr, *mbOtherObject = nullptr, *mbMirror = nullptr,
            *mbMove = nullptr, *mbRotate = nullptr, *mbProperties = nullptr, *mbSuites = nullptr,
            *mbLegs = nullptr, *mbDelete = nullptr;
    QAction *mbFixPlaceHeight = nullptr, *mbFixByWalls = nullptr, *mbSnap2Grid = nullptr,
            *mbShowGrid = nullptr, *mbDiscreetRotating = nullptr, *mbShowDims = nullptr;
    QList<QAction *> mbGridSteps;
    QAction *mbAbout = nullptr;
    // Constructor mode: the makets of worktops, panels and long-length items.
    QMenu *mLlMakets = nullptr;
    QAction *mbLlMakets = nullptr;

    static constexpr int ButtonPx = 30; // a toolbar button
    static constexpr int DropPx = 14;   // the drop-down half of a split button
    static constexpr int TogglePx = 22; // the small switches beside the status bar
    static constexpr int StatusPx = 20; // the status bar

    void buildMenus();
    void buildToolbar();
    void buildStatus();
    void buildXProps();
    void connectCommands();
    void ApplyVisibility();
    void placeToolbar();
    void placeStatusAndToggles(const QRect &mainPx);
    void setSwitch(bool &flag, bool on, Button *b, QAction *a);
    void joinSplit(Button *main, Button *dd);
    void fillXFiles();
    bool isPicture(QObject *o, QWidget **pic) const;
    // DoChecks with the tool the walls button starts from (walls or podium).
    void pressTool(Button *ac, bool doNotEnterFocus, int state);
    void viewZoomed(View3d *v);
    void redrawAll();
    // The room commands, the room button's tip and the podiums' deletion as the scene's room stands.
    void showRoomState();

    bool m_ctr = false;
    bool m_x = false;
    Scene &m_scene;
    DesignServices m_services;
    DesignController m_ctl;
    QPointer<Button> m_pressedTool;
    QWidget *m_main = nullptr;
    int m_picturesTop = 0;
    QSize m_lastSize;
    int m_wheelDir = 1;
    std::unique_ptr<Scene3d> m_scene3d;
    bool m_xNameFromFile = true;
    bool m_settingXName = false;
};

} // namespace scene
