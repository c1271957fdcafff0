#pragma once
// DesignController: the design window's rules without the window. It owns the tool state of the
// views and the catalogue insertion state, decides what a chosen catalogue object becomes, which
// dialog a properties command opens, and which question closing, saving or opening a maket asks
// and what follows the answer. The views reach it as their InteractionHost; what only a window can
// do (messages, redraws, dialogs, the forms of the modules above the scene) it asks of a
// DesignWindowPort, so that it runs (and is tested) without any window.

#include "builders.h"
#include "designhistory.h"
#include "interactionhost.h"
#include "itemdrawing.h"
#include "toolstate.h"

#include <QPoint>
#include <QRectF>
#include <QString>
#include <memory>

namespace scene
{

class Scene;

// What a properties command (F4, the properties buttons) opens.
struct PropertiesTarget {
    enum Kind {
        Nothing,          // nothing selected
        CabinetDialog,    // a catalogue cabinet
        ColourDialog,     // a catalogue worktop model: its one material
        XModelDialog,     // an imported .x model
        WorktopDialog,    // a countertop or shelf
        WallPanelDialog,  // a wall panel
        LongLengthDialog, // a long-length item
        FrontDialog,      // constructor: the front dialog for record index
        BoardDialog       // constructor: a body part or back panel
    };
    Kind kind = Nothing;
    int index = -1; // the record the dialog edits
    QString what;   // the dialog's name, said when the window has no such dialog yet
};

// What a catalogue choice came to.
enum class InsertOutcome {
    Refused,      // the scene is full, or nothing to replace
    Built,        // the object stands in the scene (and follows the mouse in interior design)
    BuildFailed,  // the makers could not build it; their reason was shown
    DrawingTool,  // countertops, shelves, wall panels and long-length items are drawn by a tool
    TypeMismatch, // replacing by something that is not a model
    Unknown       // a type code without a rule: nothing happens
};

// The maket on screen in constructor mode, as the catalogue knows it.
struct MaketHeaderInfo {
    qint64 nr = 0; // 0: not stored yet
    QString name;
    QString caption; // the window's caption for it
};
// What editing the maket's header is for.
enum class MaketHeaderPurpose { EditProperties, Save, SaveAsNew };

// How a close request ends.
enum class CloseOutcome {
    HideToTitle, // the window hides; the order title sheet takes over
    Stay,        // the user kept the window
    Close        // the window closes (the section is unloaded)
};

// What the controller asks of the design window. Every member but the messages has a harmless
// default.
class DesignWindowPort
{
public:
    virtual ~DesignWindowPort() = default;

    // ---- messages (title empty: the window's caption); the answer is an app::MsgResult
    virtual short showMessage(const QString &text, short icon, short buttons, const QString &title) = 0;
    // Says that a function is not available in this version of the window.
    virtual void notAvailable(const QString &what) = 0;

    // ---- forwarded from the views (see InteractionHost)
    virtual void setStatusName(const QString &text) { (void)text; }
    virtual void setStatusSize(const QString &text) { (void)text; }
    virtual void refreshStatus() {}
    virtual void setSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects)
    {
        (void)constructorObjects, (void)onlyConstructorOrXFilesObjects;
    }
    virtual void refreshSizeLabel() {}
    virtual bool redrawViews(bool onlySelected)
    {
        (void)onlySelected;
        return false;
    }
    virtual void update3D() {}
    virtual void focus3D() {}
    virtual void setSideView(int dimension) { (void)dimension; }
    virtual void contextMenu(const QPoint &globalPos) { (void)globalPos; }
    // False: no dialog, the podium gets the default height.
    virtual bool askPodiumHeight(int podium, const QPoint &globalPos)
    {
        (void)podium, (void)globalPos;
        return false;
    }

    // ---- the window's own state
    // Selection changed: frame, status bar, command states and (redraw) the views.
    virtual void selectionChanged(bool redraw) { (void)redraw; }
    // The move tool, as its toolbar button selects it.
    virtual void setMoveTool() {}
    // Tool 3 in the plan (drawing worktops and long-length items), the plan as the main view.
    virtual void setItemTool() {}
    // The plan becomes the main picture.
    virtual void showPlanAsMain() {}
    // An inserted head follows the mouse in the plan: the window takes the pointer back from the
    // catalogue tree and puts the object's centre under it.
    virtual void followInPlan(int head) { (void)head; }
    // The dimension of the view that serves the commands (the current 2D view, else the plan).
    virtual int commandViewDimension() const { return 0; }
    // A new constructor part follows the mouse in the command view: the window takes the pointer
    // and the view takes the selection where it is.
    virtual void followInCommandView() {}
    // Constructor: a maket was opened (caption, fitted views, selection, 3D).
    virtual void maketOpened() {}
    // Undo or redo put a state of the design back: views, selection, commands and 3D follow.
    virtual void designRestored()
    {
        selectionChanged(true);
        update3D();
    }

    // ---- forms of the modules above the scene; false when the window has none
    // The catalogue tree, for inserting or for replacing replaceIndex.
    virtual bool openCatalogueTree(int replaceIndex)
    {
        (void)replaceIndex;
        return false;
    }
    // Checks a chosen catalogue object (shows its own messages) and gives its model type; true
    // with type 0 when nothing checks.
    virtual bool lookupForInsert(int objectNr, int &modelType)
    {
        (void)objectNr;
        modelType = 0;
        return true;
    }
    virtual bool showProperties(const PropertiesTarget &target)
    {
        (void)target;
        return false;
    }
    // The worktop dialog for a new worktop or shelf of the catalogue object along the line dragged
    // in the plan (mm); false when the window has none.
    virtual bool newWorktop(int objectNr, const QPointF &from, const QPointF &to)
    {
        (void)objectNr, (void)from, (void)to;
        return false;
    }
    // The panel dialog for a new wall panel of the catalogue object: the panel made, -1 when none
    // was, -2 when the window has no such dialog.
    virtual int newWallPanel(int objectNr)
    {
        (void)objectNr;
        return -2;
    }
    // Constructor: the front dialog for a rectangle (heights above the floor) in a view.
    virtual bool openFrontDialog(const QRectF &rectMm, int dimension)
    {
        (void)rectMm, (void)dimension;
        return false;
    }
    virtual bool openModelsList() { return false; }
    // .x model editing: stores the model being edited (the window's own messages); false when the
    // window has no such section.
    virtual bool storeXMaket() { return false; }
    virtual MaketHeaderInfo maketHeader() const { return {}; }
    // Reads the header of a model about to be opened; false (with the window's message) when it
    // cannot be read.
    virtual bool loadMaketHeader(int modelNr)
    {
        (void)modelNr;
        return true;
    }
    // The scene was emptied for a new maket: the header is forgotten.
    virtual void newMaketHeader() {}
    // Writes the maket under its header; false (said) when it was not stored.
    virtual bool storeMaket() { return false; }
    // The maket's parameters dialog; for saving, its OK stores the maket.
    virtual bool editMaketHeader(MaketHeaderPurpose purpose)
    {
        (void)purpose;
        return false;
    }
    // Interior design: stores the order's scene.
    virtual bool storeOrderScene() { return false; }
    // The order title sheet was shown; false when there is none.
    virtual bool showTitle() { return false; }
    virtual void unloadAll() {}
};

class DesignController : public InteractionHost
{
public:
    DesignController(Scene &scene, DesignWindowPort &window);

    Scene &scene() const { return m_scene; }
    ToolState &tools() { return m_tools; }
    const ToolState &tools() const { return m_tools; }
    bool ctrMode() const;
    bool xMode() const;
    bool interiorMode() const { return !ctrMode() && !xMode(); }

    // ---- undo and redo
    DesignHistory &history() { return m_history; }
    DesignHistory *history() const override { return &m_history; }
    // Ctrl+Z, Ctrl+Shift+Z / Ctrl+Y: an object following the mouse is put down first.
    void cmdUndo();
    void cmdRedo();
    // A loaded or new design, or the section left: the steps are forgotten.
    void forgetHistory();

    // ---- tools
    // "Перемещение ножек": the move tool takes only the legs of bases.
    void moveLegs();
    // Leaves the leg-moving filter (a return to the window does not keep it).
    void dropLegFilter();

    // ---- insertion from the catalogue
    // The head a catalogue choice replaces, or -1 when the choice is inserted.
    int ReplaceIndex = -1;
    bool following() const { return m_following; }
    bool inserting() const { return m_inserting; }
    // Insert or Ctrl+N: the catalogue tree for a new object.
    void cmdInsertObject();
    // "Другой объект": the catalogue tree for replacing the first selected model.
    void cmdReplaceObject();
    // The tree's bare choice: checked through the window, then as ObjectAccepted.
    void ObjectChosen(int objectNr);
    // A checked choice of the given model type: inserts, or replaces while ReplaceIndex is set.
    InsertOutcome ObjectAccepted(int objectNr, int modelType);
    // Inserts an object by its catalogue model or object type code.
    InsertOutcome InsertChosen(int objectNr, int modelType);
    // Replaces ReplaceIndex, keeping its position, turn and mounting height; when the new object
    // cannot be built the old one stays (selected).
    InsertOutcome ReplaceWith(int objectNr, int modelType);
    // Builds a catalogue object through the builders and shows their reason; the head or -1.
    int loadObject(int objectNr, int modelType, const Placement &at);
    // Constructor mode: a part just made by a dialog follows the mouse until a click places it.
    void FollowNewPart(int index);

    // ---- commands on the selection
    void cmdMirror();
    // Constructor mode: asks and duplicates the selection (door handles come with their fronts).
    void cmdClone();
    // F4: which dialog the selection's properties open.
    PropertiesTarget propertiesTarget() const;
    void cmdProperties();

    // ---- the room
    // Asks and deletes the walls (and the floor) or the podiums; false when the user kept them.
    bool deleteWalls();
    bool deletePodiums();

    // ---- saving, new, open, close
    // Ctrl+S and "Сохранить": the maket in constructor mode, the order's scene in interior design.
    void storeScene() override;
    void cmdSaveAs();
    void cmdMaketParams();
    // "Создать новый": asks to save a changed maket first; false when the user cancelled. The scene
    // is emptied.
    bool cmdNew();
    // "Открыть" in constructor mode: the models list.
    void cmdOpen();
    // Constructor: the model chosen in the models list is built as free parts; false when the user
    // kept the maket on screen or the header could not be read.
    bool openModel(int modelNr);
    // The window is asked to close.
    CloseOutcome requestClose();

    // ---- the InteractionHost rules
    bool insertingObject() const override { return m_inserting; }
    bool objectFollowsMouse() const override { return m_following; }
    void stopFollowing() override
    {
        m_following = false;
        endInsertStep();
    }
    void insertNext() override;
    void endInsertion() override;
    void openCatalogue() override { cmdInsertObject(); }
    void openProperties() override { cmdProperties(); }
    void makePart(const QRectF &rectMm, int dimension, int kind, int color) override;
    // Tool 3: a worktop or shelf is dragged as a line (a left release 100 mm or more from the press
    // opens the worktop dialog, a right click ends the drawing); a long-length item is drawn as a
    // chain (one undo step per chain); the move tool slides the legs of a base.
    void finishPendingItem() override;
    void itemMouseDown(int button, float x, float z) override;
    void itemMouseMove(float x, float z) override;
    bool itemMouseUp(int button, float x, float z, float dragLength) override;
    QPolygonF pendingItemOutline() const override;
    void slideLeg(int dimension, float h, float v) override;
    // The catalogue object tool 3 draws as a worktop (0: none).
    int itemObject() const { return m_itemObject; }
    // The drawing of long-length items of this design; null without the makers.
    ItemDrawing *llDrawing();
    void askPodiumHeight(Scene &scene, ToolState &tools, int podium, const QPoint &globalPos) override;

    // ---- forwarded to the window
    void setStatusName(const QString &text) override { m_window.setStatusName(text); }
    void setStatusSize(const QString &text) override { m_window.setStatusSize(text); }
    void refreshStatus() override { m_window.refreshStatus(); }
    void setSelStates(bool constructorObjects, bool onlyConstructorOrXFilesObjects) override
    {
        m_window.setSelStates(constructorObjects, onlyConstructorOrXFilesObjects);
    }
    void refreshSizeLabel() override { m_window.refreshSizeLabel(); }
    bool redrawViews(bool onlySelected) override { return m_window.redrawViews(onlySelected); }
    void update3D() override { m_window.update3D(); }
    void focus3D() override { m_window.focus3D(); }
    void setSideView(int dimension) override { m_window.setSideView(dimension); }
    void setMoveTool() override { m_window.setMoveTool(); }
    void contextMenu(const QPoint &globalPos) override { m_window.contextMenu(globalPos); }

private:
    // Tool 3 with a worktop or shelf kind: the press and release of the dragged line; false when
    // the tool draws something else.
    bool worktopMouseDown(int button, float x, float z);
    bool worktopMouseUp(int button, float x, float z, float dragLength);
    void sayIn(const QString &text, short icon, const QString &title);
    bool hasRoomOrSay(int needed, const QString &title);
    bool checkMaketParts();
    void saveMaket();
    // "Сохранить изменения?" before the maket on screen goes; false when it stays.
    bool saveChangesFirst(bool overwriteQuestion);
    // After a store: when the flag of unsaved changes is clear, the history marks the stored state.
    void syncStored();
    // The insertion of an object that follows the mouse is one step with its placing.
    void endInsertStep();

    Scene &m_scene;
    DesignWindowPort &m_window;
    ToolState m_tools;
    mutable DesignHistory m_history;
    bool m_insertStep = false;
    std::unique_ptr<ItemDrawing> m_llDrawing;
    bool m_llStep = false; // the undo step of a chain being drawn is open
    // Closes the chain's undo step, when one is open.
    void endLlStep();
    bool drawingLongLength() const;
    bool m_following = false;
    bool m_inserting = false;
    // Tool 3 with a worktop kind: the object and the press that starts the line.
    int m_itemObject = 0;
    bool m_worktopPressed = false;
    QPointF m_worktopStart;
};

// A live body part, back panel or front: something a maket can be stored with.
bool MaketHasParts(Scene &scene);
// The question before saving over a stored maket.
QString OverwriteQuestion(const MaketHeaderInfo &header);

} // namespace scene
