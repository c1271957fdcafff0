#pragma once
// fDesign: the window in which a scene is edited ("Моделирование сцены"), in its three modes:
// interior design, maket construction and .x files. It hosts the plan, front, side and 3D views,
// the menus, the toolbar of picture buttons and the status bar; it lays the views out, switches
// tools and runs the commands. Work that belongs to the modules above the scene (the maket
// loader, the catalogue tree, the part and maket dialogs, the splash, the title sheet) is reached
// through DesignServices, which the program fills in at start.

#include "builders.h"
#include "interaction.h"
#include "interactionhost.h"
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

// What the design window asks of the modules above it. Every member may be empty: the window then
// says plainly that the function is not available in this version.
struct DesignServices {
    // Shows the catalogue tree (for replacing when window->ReplaceIndex >= 0); a checked choice comes
    // back through fDesign::ObjectAccepted, a bare object number through fDesign::ObjectChosen.
    std::function<void(fDesign *window)> openCatalogueTree;
    // Checks a chosen catalogue object (shows its own messages) and gives its model type.
    std::function<bool(int objectNr, int &modelType)> lookupForInsert;
    // Constructor mode: a part drawn as a rectangle (view mm: h along the picture, v height above the
    // floor, or Z in the plan) in the given view; kind 1 body part, 2 front (the front dialog), 3 back
    // panel.
    std::function<void(fDesign *window, int kind, const QRectF &rectMm, int dimension)> makePart;
    // Constructor mode: "Создать новый" (after the window cleared the scene), "Открыть", "Сохранить",
    // "Сохранить как ...", "Параметры".
    std::function<void(fDesign *window)> newMaket;
    std::function<void(fDesign *window)> openMaket;
    std::function<void(fDesign *window)> saveMaket;
    std::function<void(fDesign *window)> saveMaketAs;
    std::function<void(fDesign *window)> maketParams;
    // Interior design: stores the order's scene.
    std::function<void(fDesign *window)> storeScene;
    // Properties of a record (F4); false when there is no dialog for it.
    std::function<bool(fDesign *window, int index)> properties;
    std::function<void(fDesign *window)> suiteProperties;
    std::function<void()> showAbout;
    // Shows the order title sheet when there is one; false when there is none.
    std::function<bool()> showTitle;
    std::function<void()> unloadAll;
};
void setDesignServices(const DesignServices &services);
DesignServices &designServices();

class fDesign : public QWidget, public RoomHost, public InteractionHost
{
    Q_OBJECT
public:
    explicit fDesign(Scene &scene, QWidget *parent = nullptr);

    Scene &scene() const { return m_scene; }
    ToolState &tools() { return m_tools; }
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
    void SetSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects);
    // Presses a tool button (null: the focused one) and selects its tool.
    void DoChecks(Button *ac, bool doNotEnterFocus = false);
    void MovePic2Center(QWidget *pic);
    // Refreshes the status bar from the selection (the index is kept for the callers' form).
    void SayZize(int i = -1);
    void ActivatePopup(int x, int y);
    // Selection changed: frame, status bar, command states and views.
    void SelectionChanged(bool redraw = true);
    // The catalogue tree's choice: checked through the lookup service, then as ObjectAccepted.
    void ObjectChosen(int objectNr);
    // A checked choice of the given model type: inserts, or replaces while ReplaceIndex is set.
    void ObjectAccepted(int objectNr, int modelType);
    // Inserts (or replaces with) an object whose model type is already known.
    // Builds a catalogue object through the builders and says what went wrong; the head or -1.
    int loadObject(int objectNr, int type, const Placement &at);
    void InsertChosen(int objectNr, int modelType);
    void ReplaceWith(int objectNr, int modelType);
    // Ends an insertion that follows the mouse.
    void EndInsertion();
    // Constructor mode: a part just made by a dialog follows the mouse in the current view until a
    // click places it.
    void FollowNewPart(int index);
    // Refreshes the constructor's overall size label.
    void ShowModelSize();
    void setConstructorCaption(const QString &caption);

    // ---- commands
    void cmdInsertObject();
    void cmdReplaceObject();
    void cmdMirror();
    void cmdProperties();
    void cmdDelete();
    void cmdClone();
    void cmdZoom(int percent);
    void cmdOptimal();
    void cmdMakeRoom();
    void cmdRoomColors();
    void cmdDeleteWalls();
    void cmdDeletePodiums();
    void cmdSave();
    void cmdNew();
    void cmdSavePictures();
    void cmdAbout();
    void cmdExit();
    void setGridStep(int mm);

    // ---- RoomHost
    void setHaveRoom(bool present) override;
    void setRoomButtonTip(const QString &tip) override;
    void refitViews(bool plan, bool front, bool side) override;

    // ---- InteractionHost
    void setStatusName(const QString &text) override;
    void setStatusSize(const QString &text) override;
    void refreshStatus() override;
    void setSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects) override;
    bool redrawViews(bool onlySelected) override;
    void update3D() override;
    void focus3D() override;
    void setSideView(int dimension) override;
    bool insertingObject() const override { return m_inserting; }
    bool objectFollowsMouse() const override { return m_following; }
    void stopFollowing() override { m_following = false; }
    void insertNext() override;
    void endInsertion() override { EndInsertion(); }
    void openCatalogue() override { cmdInsertObject(); }
    void setMoveTool() override;
    void contextMenu(const QPoint &globalPos) override;
    void storeScene() override { cmdSave(); }
    void openProperties() override { cmdProperties(); }
    void askPodiumHeight(Scene &scene, ToolState &tools, int podium, const QPoint &globalPos) override;
    void refreshSizeLabel() override { ShowModelSize(); }
    void makePart(const QRectF &rectMm, int dimension, int kind, int color) override;

    // ---- state for the views and tests
    int state() const { return m_state; }
    int toolKind() const { return m_toolKind; }
    int ReplaceIndex = -1;
    bool following() const { return m_following; }
    bool inserting() const { return m_inserting; }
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

    // ---- controls (the form's names)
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
    QMenu *mProject = nullptr, *mImage = nullptr, *mRoom = nullptr, *mObjects = nullptr, *mSettings = nullptr,
          *mHelp = nullptr, *mCreateParts = nullptr, *mReplace = nullptr, *mGridStep = nullptr;
    QAction *mbNew = nullptr, *mbOpen = nullptr, *mbSave = nullptr, *mbSaveAs = nullptr, *mbParams = nullptr,
            *mbPrint = nullptr, *mbExit = nullptr, *mbProjectSep1 = nullptr, *mbProjectSep2 = nullptr;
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
    void pic3dMouse(QEvent *e);
    void startFollowing(int head);
    void viewZoomed(View3d *v);
    bool sceneHasContent() const;
    void redrawAll();
    QString notAvailable(const QString &what);

    bool m_ctr = false;
    bool m_x = false;
    Scene &m_scene;
    ToolState m_tools;
    int m_state = ToolMove;
    int m_toolKind = 0;
    QPointer<Button> m_pressedTool;
    QWidget *m_main = nullptr;
    int m_picturesTop = 0;
    QSize m_lastSize;
    bool m_following = false;
    bool m_inserting = false;
    int m_wheelDir = 1;
    std::unique_ptr<Scene3d> m_scene3d;
    bool m_xNameFromFile = true;
    bool m_settingXName = false;
};

} // namespace scene
