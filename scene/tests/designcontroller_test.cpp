// The design window's rules without a window: what a catalogue choice becomes by its type code,
// replacing with position and turn kept, which dialog the properties open by record source, the
// duplicate and close questions and the constructor's save, overwrite and open decisions. A
// recording window stands in for fDesign; the makers are fakes that append boxes.

#include "builders.h"
#include "codes.h"
#include "designcommands.h"
#include "designcontroller.h"
#include "handlerec.h"
#include "scene.h"
#include "settings.h"
#include "testworkspace.h"
#include "turn.h"
#include "utilities.h"
#include "viewtestscene.h"
#include "viewtransform.h"

#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

// Returns a reference so a test can change Selected, Source, Kind and other fields in place; it
// converts the int index that the scene helpers and the controller hand back into the container's
// size_t index.
SceneObj &obj(Scene &scene, int i)
{
    return scene.SceneObjs[size_t(i)];
}

// Catalogue objects are boxes (nr % 100) * 100 mm wide; object 999 cannot be built. A model opened
// for construction is one body part.
struct BoxBuilders : Builders {
    // Call counters that persist across test functions, because m_builders is a member of the test
    // object: opened counts openModel calls, loaded counts loadObject calls and lastModel keeps
    // the last model number asked for. init resets only opened, so a test that checks loaded
    // zeroes it itself.
    int opened = 0, loaded = 0, lastModel = 0;
    // Fails for number 999 with index -1 and a reason. Otherwise it appends one catalogue box
    // whose width comes from the last two digits, e.g. 108 gives 8 * 100 = 800 mm, which the
    // replacement test checks. It places the box at the requested point and selects it.
    BuildResult loadObject(Scene &scene, int nr, int, const Placement &at) override
    {
        ++loaded;
        // The reason text is what the window is expected to show verbatim when a build fails, both
        // on plain insertion and on replacement.
        if (nr == 999) return {-1, QStringLiteral("Модель не найдена")};
        const int head = viewtest::addBox(scene, 0, 0, (nr % 100) * 100, 850, 560);
        obj(scene, head).Source = SourceCatalogue;
        // The placement coordinates are truncated to int before the box is moved there.
        PlaceObjectAt(scene, head, int(at.x), int(at.y), int(at.z));
        // Selecting the built head lets the tests check that the new object takes the selection
        // from whatever was selected before.
        obj(scene, head).Selected = true;
        return {head, QString()};
    }
    // Counts the call, remembers the model number and appends a single free body part. Model 13
    // returns a valid index together with a reason, so a model can open and still report a
    // problem.
    BuildResult openModel(Scene &scene, int modelNr) override
    {
        ++opened;
        lastModel = modelNr;
        const int i = viewtest::addBox(scene, 0, 0, 500, 16, 560);
        // A non-head record is what the tests treat as a constructor part rather than a catalogue
        // object.
        obj(scene, i).IsHead = false;
        obj(scene, i).Kind = KindBody;
        return {i, modelNr == 13 ? QStringLiteral("Деталь 2 не прочитана") : QString()};
    }
};

// Records what the controller asked of the window and answers its questions with `answers`.
struct RecordingWindow : DesignWindowPort {
    // calls logs every window command in the order the controller issued it; tests compare whole
    // lists, so an extra or missing call fails them.
    QStringList calls;
    QStringList messages;
    // A queue of replies taken from the front, one per question; an empty queue answers
    // app::ResultFirst to everything.
    QList<short> answers;
    // Switches for the window's replies: hasTree for the catalogue tree, hasDialogs for all
    // dialogs and the header editor, storeOk for storing the maket.
    bool hasTree = true, hasDialogs = true, storeOk = true;
    // Returned as is by maketHeader; tests set its number to 0 for a maket that has never been
    // stored and to 5 for a stored one.
    MaketHeaderInfo header;
    // Returned as the view the command was given in; the new-part test maps it to an axis lock.
    int dimension = ViewPlan;

    short showMessage(const QString &text, short, short, const QString &) override
    {
        messages << text;
        // With no answers queued, every question gets ResultFirst, so tests that set no answers
        // still run through the first-button branch. openOverChangedMaket checks that the queue is
        // fully drained.
        return answers.isEmpty() ? short(app::ResultFirst) : answers.takeFirst();
    }
    void notAvailable(const QString &what) override { calls << QStringLiteral("notAvailable ") + what; }
    void selectionChanged(bool) override { calls << QStringLiteral("selectionChanged"); }
    void showPlanAsMain() override { calls << QStringLiteral("showPlan"); }
    void setItemTool() override { calls << QStringLiteral("itemTool"); }
    void setMoveTool() override { calls << QStringLiteral("moveTool"); }
    // Logs the catalogue number and both ends of the drawn line, so a test can check the exact
    // segment passed to the worktop dialog.
    bool newWorktop(int objectNr, const QPointF &from, const QPointF &to) override
    {
        calls << QStringLiteral("worktop %1 %2,%3 %4,%5")
                     .arg(objectNr)
                     .arg(from.x())
                     .arg(from.y())
                     .arg(to.x())
                     .arg(to.y());
        return hasDialogs;
    }
    void followInPlan(int head) override { calls << QStringLiteral("followInPlan %1").arg(head); }
    int commandViewDimension() const override { return dimension; }
    // Logs the replace index: -1 when inserting a new object, the index of the object being
    // replaced otherwise.
    bool openCatalogueTree(int replaceIndex) override
    {
        calls << QStringLiteral("tree %1").arg(replaceIndex);
        return hasTree;
    }
    // Every object of the fakes is a maket.
    bool lookupForInsert(int, int &modelType) override
    {
        modelType = ModelMaket;
        return true;
    }
    // Logs only the record index, so the handle test can check that the front's index reached the
    // dialog.
    bool showProperties(const PropertiesTarget &t) override
    {
        calls << QStringLiteral("properties %1").arg(t.index);
        return hasDialogs;
    }
    MaketHeaderInfo maketHeader() const override { return header; }
    void newMaketHeader() override { calls << QStringLiteral("newHeader"); }
    bool storeMaket() override
    {
        calls << QStringLiteral("store");
        return storeOk;
    }
    // Logs the header-editing purpose as "edit save", "edit new" or "edit props"; the save tests
    // compare against these exact strings.
    bool editMaketHeader(MaketHeaderPurpose p) override
    {
        calls << (p == MaketHeaderPurpose::Save        ? QStringLiteral("edit save")
                  : p == MaketHeaderPurpose::SaveAsNew ? QStringLiteral("edit new")
                                                       : QStringLiteral("edit props"));
        return hasDialogs;
    }
    void maketOpened() override { calls << QStringLiteral("opened"); }
    void unloadAll() override { calls << QStringLiteral("unload"); }
};

} // namespace

// Registering these enum types lets QTest::addColumn and QFETCH carry them in data-driven rows.
Q_DECLARE_METATYPE(InsertOutcome)
Q_DECLARE_METATYPE(PropertiesTarget::Kind)
Q_DECLARE_METATYPE(CloseOutcome)

class DesignControllerTest : public QObject
{
    Q_OBJECT
    BoxBuilders m_builders;
    // Held in optionals so init can rebuild each piece in place for every test; the scene is built
    // on the workspace of m_ws, and m_ctl is reset in cleanup before init replaces the scene and
    // window it was built from.
    std::optional<Scene> m_fixture;
    std::unique_ptr<scenetest::TestWorkspace> m_ws; // carries the builders
    std::optional<RecordingWindow> m_window;
    std::optional<DesignController> m_ctl;
    Scene &scene() { return *m_fixture; }
    RecordingWindow &window() { return *m_window; }
    DesignController &ctl() { return *m_ctl; }

    // Sets the mode first and then rebuilds the controller. Emplace destroys the previous
    // controller, so a test that needs the constructor calls start(true) rather than flipping
    // CtrMode under a live controller.
    void start(bool ctr)
    {
        scene().session().CtrMode = ctr;
        m_ctl.emplace(scene(), window());
    }
    // Appends a 500 x 16 x 560 box at x as a non-head part of the given kind and returns its
    // index; tests offset x so parts do not overlap.
    int part(int kind, int x = 0)
    {
        const int i = viewtest::addBox(scene(), x, 0, 500, 16, 560);
        obj(scene(), i).IsHead = false;
        obj(scene(), i).Kind = std::uint8_t(kind);
        return i;
    }

private slots:
    // Each test gets a new workspace with the fake builders attached, a scene on that workspace, a
    // fresh recording window and a controller in interior mode.
    void init()
    {
        m_ws = std::make_unique<scenetest::TestWorkspace>();
        m_ws->workspace.setBuilders(&m_builders);
        m_fixture.emplace(m_ws->workspace);
        m_window.emplace();
        m_builders.opened = 0;
        start(false);
    }
    // Drops the controller and leaves the session out of constructor mode.
    void cleanup()
    {
        m_ctl.reset();
        scene().session().CtrMode = false;
    }

    // ---------------------------------------------------------------- insertion

    void worktopLineOpensTheDialog()
    {
        // Rebuilds the controller in interior mode even though init already did.
        start(false);
        // A shelf starts the drawing tool: the tool kind becomes the type code and the catalogue
        // number 301 is kept as the item object for the dialog.
        QCOMPARE(ctl().InsertChosen(301, ObjTypeShelf), InsertOutcome::DrawingTool);
        QVERIFY(window().calls.contains(QStringLiteral("itemTool")));
        QCOMPARE(ctl().tools().ToolKind, int(ObjTypeShelf));
        QCOMPARE(ctl().itemObject(), 301);
        // A line shorter than 100 mm opens nothing.
        ctl().itemMouseDown(Qt::LeftButton, 1000, 200);
        // The release is still reported as handled (true); the fourth argument 99 is the drawn
        // length and yields no worktop call.
        QVERIFY(ctl().itemMouseUp(Qt::LeftButton, 1099, 200, 99));
        QVERIFY(window().calls.filter(QStringLiteral("worktop")).isEmpty());
        ctl().itemMouseDown(Qt::LeftButton, 1000, 200);
        // A length of exactly 100 is enough: the dialog gets 301 and the ends (1000,200) and
        // (1000,300).
        QVERIFY(ctl().itemMouseUp(Qt::LeftButton, 1000, 300, 100));
        QCOMPARE(window().calls.filter(QStringLiteral("worktop")),
                 QStringList{"worktop 301 1000,200 1000,300"});
        // Without a press there is no line; a right click ends the drawing.
        QVERIFY(!ctl().itemMouseUp(Qt::LeftButton, 3000, 300, 500));
        QCOMPARE(window().calls.filter(QStringLiteral("worktop")).size(), 1);
        // The right button is handled, switches to the move tool and clears the item object to 0.
        QVERIFY(ctl().itemMouseUp(Qt::RightButton, 0, 0, 0));
        QCOMPARE(window().calls.last(), QStringLiteral("moveTool"));
        QCOMPARE(ctl().itemObject(), 0);
        // None of these steps shows a message.
        QVERIFY(window().messages.isEmpty());
    }

    // Each row gives the mode, the type code chosen in the catalogue, the expected outcome,
    // whether the new object follows the mouse and the name passed to notAvailable (empty when
    // nothing is reported).
    void insertionByTypeCode_data()
    {
        QTest::addColumn<bool>("ctr");
        QTest::addColumn<int>("type");
        QTest::addColumn<InsertOutcome>("outcome");
        QTest::addColumn<bool>("follows");
        QTest::addColumn<QString>("said");
        QTest::newRow("maket") << false << int(ModelMaket) << InsertOutcome::Built << true << QString();
        QTest::newRow(".x model") << false << int(ModelXFile) << InsertOutcome::Built << true << QString();
        // Worktops and shelves are dragged with tool 3 (see worktopLineOpensTheDialog).
        QTest::newRow("countertop") << false << int(ObjTypeCountertop) << InsertOutcome::DrawingTool << false
                                    << QString();
        QTest::newRow("worktop") << false << int(ObjTypeWorktop) << InsertOutcome::DrawingTool << false
                                 << QString();
        QTest::newRow("shelf") << false << int(ObjTypeShelf) << InsertOutcome::DrawingTool << false
                               << QString();
        QTest::newRow("wall panel") << false << int(ObjTypeWallPanel) << InsertOutcome::DrawingTool << false
                                    << QStringLiteral("Создание стеновых панелей");
        QTest::newRow("long-length") << false << 20 << InsertOutcome::DrawingTool << false
                                     << QStringLiteral("Рисование длинномеров");
        QTest::newRow("first long-length")
            << false << int(ObjTypeFirstLongLength) << InsertOutcome::DrawingTool << false
            << QStringLiteral("Рисование длинномеров");
        // A type with no insertion rule returns Unknown, builds nothing and does not follow.
        QTest::newRow("no rule") << false << int(ObjTypeNoDimensions) << InsertOutcome::Unknown << false
                                 << QString();
    }
    void insertionByTypeCode()
    {
        QFETCH(bool, ctr);
        QFETCH(int, type);
        QFETCH(InsertOutcome, outcome);
        QFETCH(bool, follows);
        QFETCH(QString, said);
        start(ctr);
        // A selected box is added first, so a built object lands at index 1; that is why
        // "followInPlan 1" is expected and why the scene then counts 2.
        const int other = viewtest::addBox(scene(), 2000, 0, 600, 850, 560);
        obj(scene(), other).Selected = true;
        QCOMPARE(ctl().InsertChosen(106, type), outcome);
        QCOMPARE(ctl().following(), follows);
        QCOMPARE(ctl().inserting(), follows);
        QCOMPARE(ctl().objectFollowsMouse(), follows);
        // Wall panels and long-lengths enter the drawing tool but also report that they are not
        // available, under the names in the rows.
        QCOMPARE(window().calls.contains(QStringLiteral("notAvailable ") + said), !said.isEmpty());
        const bool built = outcome == InsertOutcome::Built;
        QCOMPARE(scene().SceneCount(), built ? 2 : 1);
        QCOMPARE(window().calls.contains(QStringLiteral("followInPlan 1")), follows);
        // The plan is shown whenever the object follows, and for every drawing-tool type except
        // wall panels.
        QCOMPARE(window().calls.contains(QStringLiteral("showPlan")),
                 follows || (outcome == InsertOutcome::DrawingTool && type != ObjTypeWallPanel));
        // Whatever was selected before gives way to the new object (or to the drawing tool).
        if (outcome != InsertOutcome::Unknown) QVERIFY(!obj(scene(), other).Selected);
        QVERIFY(window().messages.isEmpty());
    }

    // In the constructor a chosen number is a model's: the model opens as free parts, no catalogue
    // object is loaded and nothing follows the mouse.
    void constructorOpensTheChosenModel()
    {
        // In constructor mode InsertChosen reports BuildFailed even though openModel ran once with
        // 106 and added its part; loadObject is never called.
        start(true);
        m_builders.loaded = 0;
        QCOMPARE(ctl().InsertChosen(106, ModelMaket), InsertOutcome::BuildFailed);
        QCOMPARE(m_builders.opened, 1);
        QCOMPARE(m_builders.lastModel, 106);
        QCOMPARE(m_builders.loaded, 0);
        QVERIFY(!ctl().following() && !ctl().inserting());
        QCOMPARE(scene().SceneCount(), 1);
        // The only record is the non-head body part that openModel appended.
        QVERIFY(!obj(scene(), 0).IsHead);
        QVERIFY(window().messages.isEmpty());
    }

    void insertionThatCannotBeBuilt()
    {
        // Number 999 makes the fake return before adding anything, so the scene stays empty and
        // the builder's reason is the only message.
        QCOMPARE(ctl().InsertChosen(999, ModelMaket), InsertOutcome::BuildFailed);
        QCOMPARE(window().messages, QStringList{QStringLiteral("Модель не найдена")});
        QVERIFY(!ctl().following() && !ctl().inserting());
        QCOMPARE(scene().SceneCount(), 0);
    }

    void fullSceneRefusesInsertion()
    {
        // Filling the scene to MaxSceneObjs makes both InsertChosen and cmdInsertObject show the
        // scene-full text; the command does not open the tree.
        scene().SceneObjs.resize(size_t(MaxSceneObjs));
        QCOMPARE(ctl().InsertChosen(106, ModelMaket), InsertOutcome::Refused);
        QCOMPARE(window().messages, QStringList{SceneFullText()});
        window().messages.clear();
        ctl().cmdInsertObject();
        QCOMPARE(window().messages, QStringList{SceneFullText()});
        QVERIFY(!window().calls.contains(QStringLiteral("tree -1")));
    }

    // A click places the object and the tree opens for the next one; a right click ends it all.
    void insertionFollowsUntilClick()
    {
        // The order is cmdInsertObject opens the tree with -1, ObjectChosen starts following,
        // insertNext places the object and reopens the tree, and endInsertion stops everything.
        ctl().cmdInsertObject();
        QCOMPARE(window().calls.last(), QStringLiteral("tree -1"));
        ctl().ObjectChosen(106);
        QVERIFY(ctl().following());
        ctl().insertNext();
        QVERIFY(!ctl().following() && !ctl().inserting());
        QCOMPARE(window().calls.last(), QStringLiteral("tree -1"));
        ctl().ObjectChosen(102);
        QVERIFY(ctl().inserting());
        ctl().endInsertion();
        QVERIFY(!ctl().following() && !ctl().inserting());
        // Without a catalogue tree the window says so.
        window().hasTree = false;
        ctl().cmdInsertObject();
        QCOMPARE(window().calls.last(), QStringLiteral("notAvailable Каталог объектов"));
    }

    // ---------------------------------------------------------------- replacing

    void replacementKeepsPlaceAndTurn()
    {
        // The old object is a catalogue box at X 1000, Y -850, with place height 850 and turned 45
        // degrees.
        const int a = viewtest::addBox(scene(), 1000, 500, 600, 850, 560);
        obj(scene(), a).Source = SourceCatalogue;
        obj(scene(), a).Y = -850;
        obj(scene(), a).PlaceHeight = 850;
        TurnObject(scene(), a, 45);
        // The copy is taken before selecting, so only the placement fields are compared with it.
        const SceneObj before = obj(scene(), a);
        obj(scene(), a).Selected = true;
        // cmdReplaceObject stores the selected index in ReplaceIndex and opens the tree with that
        // index.
        ctl().cmdReplaceObject();
        QCOMPARE(ctl().ReplaceIndex, a);
        QCOMPARE(window().calls.last(), QStringLiteral("tree %1").arg(a));
        // Accepting 108 builds an 800 mm box; the old record is marked Deleted rather than
        // removed, so the new one is the last record.
        QCOMPARE(ctl().ObjectAccepted(108, ModelMaket), InsertOutcome::Built);
        QCOMPARE(ctl().ReplaceIndex, -1);
        QVERIFY(obj(scene(), a).Deleted);
        const SceneObj &n = obj(scene(), scene().SceneCount() - 1);
        QCOMPARE(n.Width, 800);
        QCOMPARE(n.X, before.X);
        QCOMPARE(n.Y, before.Y);
        QCOMPARE(n.Z, before.Z);
        // The new object inherits position, place height and the 45-degree turn, is selected, the
        // order is flagged as changed, and nothing follows the mouse.
        QCOMPARE(n.PlaceHeight, 850.0f);
        QCOMPARE(n.turnDegrees(), 45);
        QVERIFY(n.Selected);
        QVERIFY(scene().OrderChanged);
        QVERIFY(!ctl().following());
    }

    // Rows where accepting a new object must fail: a build failure with the builder's reason, and
    // a countertop type that reports TypeMismatch with its own text.
    void replacementKeepsTheOldObject_data()
    {
        QTest::addColumn<int>("objectNr");
        QTest::addColumn<int>("type");
        QTest::addColumn<InsertOutcome>("outcome");
        QTest::addColumn<QString>("said");
        QTest::newRow("cannot be built")
            << 999 << int(ModelMaket) << InsertOutcome::BuildFailed << QStringLiteral("Модель не найдена");
        QTest::newRow("countertop") << 300 << int(ObjTypeCountertop) << InsertOutcome::TypeMismatch
                                    << TypeMismatchText();
    }
    void replacementKeepsTheOldObject()
    {
        QFETCH(int, objectNr);
        QFETCH(int, type);
        QFETCH(InsertOutcome, outcome);
        QFETCH(QString, said);
        const int a = viewtest::addBox(scene(), 1000, 500, 600, 850, 560);
        obj(scene(), a).Source = SourceCatalogue;
        obj(scene(), a).Selected = true;
        ctl().cmdReplaceObject();
        // On failure the old object stays undeleted, selected and at X 1000, no record is added,
        // and ReplaceIndex is still reset to -1.
        QCOMPARE(ctl().ObjectAccepted(objectNr, type), outcome);
        QCOMPARE(window().messages, QStringList{said});
        QVERIFY(!obj(scene(), a).Deleted);
        QVERIFY(obj(scene(), a).Selected);
        QCOMPARE(obj(scene(), a).X, 1000);
        QCOMPARE(scene().SceneCount(), 1);
        QCOMPARE(ctl().ReplaceIndex, -1);
    }

    // ---------------------------------------------------------------- properties

    void propertiesBySource_data()
    {
        // Each row pairs a record source, and for catalogue objects an ObjType, with the dialog
        // kind and the name reported when it is missing.
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("objType");
        QTest::addColumn<PropertiesTarget::Kind>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("cabinet") << int(SourceCatalogue) << 0 << PropertiesTarget::CabinetDialog
                                 << QStringLiteral("Свойства шкафа");
        // A catalogue object whose ObjType is a worktop gets the colour dialog instead of the
        // cabinet dialog.
        QTest::newRow("worktop model") << int(SourceCatalogue) << int(ObjTypeWorktop)
                                       << PropertiesTarget::ColourDialog << QStringLiteral("Цвет объекта");
        QTest::newRow(".x model") << int(SourceXModel) << 0 << PropertiesTarget::XModelDialog
                                  << QStringLiteral("Свойства .x-объекта");
        QTest::newRow("countertop") << int(SourceWorktop) << 0 << PropertiesTarget::WorktopDialog
                                    << QStringLiteral("Свойства столешницы");
        QTest::newRow("wall panel") << int(SourceWallPanel) << 0 << PropertiesTarget::WallPanelDialog
                                    << QStringLiteral("Свойства стеновой панели");
        QTest::newRow("long-length") << 20 << 0 << PropertiesTarget::LongLengthDialog
                                     << QStringLiteral("Свойства длинномера");
    }
    void propertiesBySource()
    {
        QFETCH(int, source);
        QFETCH(int, objType);
        QFETCH(PropertiesTarget::Kind, kind);
        QFETCH(QString, what);
        // With nothing selected the target kind is Nothing.
        QCOMPARE(ctl().propertiesTarget().kind, PropertiesTarget::Nothing);
        // An unselected box comes first, so the target index being 1 shows that the selected
        // record is chosen, not the first one.
        viewtest::addBox(scene(), -1000, 0, 600, 850, 560);
        const int a = viewtest::addBox(scene(), 1000, 0, 600, 850, 560);
        obj(scene(), a).Source = std::uint8_t(source);
        obj(scene(), a).ObjType = objType;
        obj(scene(), a).Selected = true;
        const PropertiesTarget t = ctl().propertiesTarget();
        QCOMPARE(t.kind, kind);
        QCOMPARE(t.index, a);
        QCOMPARE(t.what, what);
        // A window without that dialog says which one is missing.
        window().hasDialogs = false;
        // The name in what is the same string the window reports through notAvailable.
        ctl().cmdProperties();
        QCOMPARE(window().calls.last(), QStringLiteral("notAvailable ") + what);
    }

    // In the constructor a selected front wins, a door handle stands for its front.
    void propertiesOfConstructorParts()
    {
        start(true);
        // A body, a front and a handle; the handle is tied to the front through a HandleRec whose
        // Owner is the handle and whose Front is the front.
        const int body = part(KindBody), front = part(KindFront, 600), handle = part(KindHandle, 700);
        HandleRec hr;
        hr.Owner = handle;
        hr.Front = front;
        scene().Handles.push_back(hr);
        // SubIndex 0 matches the position of the one HandleRec just pushed.
        obj(scene(), handle).SubIndex = 0;
        obj(scene(), body).Selected = true;
        PropertiesTarget t = ctl().propertiesTarget();
        // A selected body alone opens the board dialog.
        QCOMPARE(t.kind, PropertiesTarget::BoardDialog);
        QCOMPARE(t.what, QStringLiteral("Свойства элемента корпуса"));
        obj(scene(), front).Selected = true;
        t = ctl().propertiesTarget();
        // With body and front both selected, the front dialog is chosen at the front's index.
        QCOMPARE(t.kind, PropertiesTarget::FrontDialog);
        QCOMPARE(t.index, front);
        obj(scene(), body).Selected = obj(scene(), front).Selected = false;
        obj(scene(), handle).Selected = true;
        ctl().cmdProperties();
        // Selecting only the handle opens the properties at its front's index, found through the
        // HandleRec.
        QCOMPARE(window().calls.last(), QStringLiteral("properties %1").arg(front));
    }

    // ---------------------------------------------------------------- questions

    void duplicateAsks_data()
    {
        // Two parts are selected in each row; the answer is queued for the duplicate question.
        QTest::addColumn<bool>("ctr");
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("records");
        // In the constructor the first answer duplicates both parts (2 to 4 records) and the
        // second keeps 2. Interior mode asks nothing and adds nothing.
        QTest::newRow("yes") << true << short(app::ResultFirst) << true << 4;
        QTest::newRow("no") << true << short(app::ResultSecond) << true << 2;
        QTest::newRow("interior design") << false << short(app::ResultFirst) << false << 2;
    }
    void duplicateAsks()
    {
        QFETCH(bool, ctr);
        QFETCH(short, answer);
        QFETCH(bool, asked);
        QFETCH(int, records);
        start(ctr);
        obj(scene(), part(KindBody)).Selected = true;
        obj(scene(), part(KindBack, 600)).Selected = true;
        window().answers = {answer};
        ctl().cmdClone();
        // The question text is built for a count of 2, matching the two selected parts.
        QCOMPARE(window().messages, asked ? QStringList{DuplicateQuestion(2)} : QStringList{});
        QCOMPARE(scene().SceneCount(), records);
    }

    void closing_data()
    {
        // Rows cover an empty scene, content in interior mode with either answer, a window with a
        // title sheet, and constructor mode.
        QTest::addColumn<bool>("ctr");
        QTest::addColumn<bool>("content");
        QTest::addColumn<bool>("titleSheet");
        QTest::addColumn<short>("answer");
        QTest::addColumn<CloseOutcome>("outcome");
        QTest::addColumn<bool>("asked");
        QTest::newRow("empty scene") << false << false << false << short(7) << CloseOutcome::Close << false;
        QTest::newRow("kitchen, no") << false << true << false << short(7) << CloseOutcome::Stay << true;
        QTest::newRow("kitchen, yes") << false << true << false << short(6) << CloseOutcome::Close << true;
        QTest::newRow("title sheet") << false << true << true << short(7) << CloseOutcome::HideToTitle
                                     << false;
        QTest::newRow("constructor") << true << true << true << short(7) << CloseOutcome::Close << false;
    }
    void closing()
    {
        QFETCH(bool, ctr);
        QFETCH(bool, content);
        QFETCH(bool, titleSheet);
        QFETCH(short, answer);
        QFETCH(CloseOutcome, outcome);
        QFETCH(bool, asked);
        // A local window subclass makes showTitle answer with the row's flag; the controller here
        // is built on this window, not on the fixture's.
        struct TitleWindow : RecordingWindow {
            bool title = false;
            bool showTitle() override { return title; }
        } w;
        w.title = titleSheet;
        w.answers = {answer};
        scene().session().CtrMode = ctr;
        DesignController c(scene(), w);
        // Content is added after the controller is built, so requestClose sees it.
        if (content) part(KindBody);
        QCOMPARE(c.requestClose(), outcome);
        QCOMPARE(!w.messages.isEmpty(), asked);
        // unloadAll is called only when the outcome is Close, not on Stay or HideToTitle.
        QCOMPARE(w.calls.contains(QStringLiteral("unload")), outcome == CloseOutcome::Close);
        // The constructor's parts stay in no memory for the section opened next.
        if (ctr) {
            // Closing in the constructor empties the scene and resets the maket header.
            QCOMPARE(scene().SceneCount(), 0);
            QVERIFY(w.calls.contains(QStringLiteral("newHeader")));
        }
    }

    // Walls and podiums go only when the user says yes.
    void roomDeletionAsks_data()
    {
        // Each row asks once; only ResultFirst counts as yes, and cancel or the second answer
        // refuse.
        QTest::addColumn<bool>("podiums");
        QTest::addColumn<short>("answer");
        QTest::newRow("walls, yes") << false << short(app::ResultFirst);
        QTest::newRow("walls, cancel") << false << short(app::ResultCancel);
        QTest::newRow("podiums, yes") << true << short(app::ResultFirst);
        QTest::newRow("podiums, no") << true << short(app::ResultSecond);
    }
    void roomDeletionAsks()
    {
        QFETCH(bool, podiums);
        QFETCH(short, answer);
        // A rectangular room from (-2000,-1500) to (2000,1500) supplies the walls.
        viewtest::rectRoom(scene(), -2000, -1500, 2000, 1500);
        const int walls = scene().WallCount();
        window().answers = {answer};
        const bool yes = answer == app::ResultFirst;
        // The delete call returns whether the user agreed.
        QCOMPARE(podiums ? ctl().deletePodiums() : ctl().deleteWalls(), yes);
        QCOMPARE(window().messages.size(), 1);
        // Walls vanish only for a yes to wall deletion; deleting podiums leaves the wall count
        // unchanged.
        QCOMPARE(scene().WallCount(), !podiums && yes ? 0 : walls);
    }

    // ---------------------------------------------------------------- the constructor's maket

    void saveDecision_data()
    {
        // parts selects a front, or else a handle, which the save treats as having no parts; nr is
        // the stored maket number, 0 meaning never stored. Each row pairs an answer with the call
        // that follows and the number of questions.
        QTest::addColumn<bool>("parts");
        QTest::addColumn<int>("nr");
        QTest::addColumn<short>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("questions");
        QTest::newRow("no parts") << false << 5 << short(6) << QStringList{} << 1;
        // A never-stored maket opens the header editor for saving without asking anything.
        QTest::newRow("new maket") << true << 0 << short(6) << QStringList{QStringLiteral("edit save")} << 0;
        QTest::newRow("stored, replace")
            << true << 5 << short(6) << QStringList{QStringLiteral("store")} << 1;
        QTest::newRow("stored, as new")
            << true << 5 << short(7) << QStringList{QStringLiteral("edit new")} << 1;
        // A stored maket is asked once whether to overwrite: the answers lead to store, to saving
        // as new, or to no call at all.
        QTest::newRow("stored, cancel") << true << 5 << short(2) << QStringList{} << 1;
    }
    void saveDecision()
    {
        QFETCH(bool, parts);
        QFETCH(int, nr);
        QFETCH(short, answer);
        QFETCH(QStringList, calls);
        QFETCH(int, questions);
        start(true);
        part(parts ? KindFront : KindHandle);
        window().header = {nr, QStringLiteral("Тумба"), QString()};
        window().answers = {answer};
        ctl().storeScene();
        QCOMPARE(window().calls, calls);
        QCOMPARE(window().messages.size(), questions);
        // With only a handle, the single message is the no-parts notice and no window call is
        // made.
        if (!parts) QVERIFY(window().messages[0].contains(QStringLiteral("нет ни одной детали")));
        // The overwrite question is built from the current header.
        if (parts && nr > 0) QCOMPARE(window().messages[0], OverwriteQuestion(window().header));
    }

    // Opening another maket over a changed one: "Сохранить изменения?", then the save decision.
    void openOverChangedMaket_data()
    {
        // Rows give whether the maket is modified, its stored number, the queued answers, whether
        // model 7 opens and the exact window calls.
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("nr");
        QTest::addColumn<QList<short>>("answers");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("calls");
        const short yes = app::ResultFirst, no = app::ResultSecond, cancel = app::ResultCancel;
        const QString opened = QStringLiteral("opened");
        // An unchanged maket opens without a question.
        QTest::newRow("unchanged") << false << 5 << QList<short>{} << true << QStringList{opened};
        QTest::newRow("cancel") << true << 5 << QList<short>{cancel} << false << QStringList{};
        QTest::newRow("no") << true << 5 << QList<short>{no} << true << QStringList{opened};
        QTest::newRow("yes, replace")
            << true << 5 << QList<short>{yes, yes} << true << QStringList{QStringLiteral("store"), opened};
        // Saving as new leaves the model unopened even though the header editor returns true.
        QTest::newRow("yes, as new") << true << 5 << QList<short>{yes, no} << false
                                     << QStringList{QStringLiteral("edit new")};
        QTest::newRow("yes, overwrite cancelled")
            << true << 5 << QList<short>{yes, cancel} << false << QStringList{};
        // A never-stored maket skips the overwrite question and goes straight to saving as new, so
        // one answer suffices.
        QTest::newRow("yes, never stored")
            << true << 0 << QList<short>{yes} << false << QStringList{QStringLiteral("edit new")};
    }
    void openOverChangedMaket()
    {
        QFETCH(bool, modified);
        QFETCH(int, nr);
        QFETCH(QList<short>, answers);
        QFETCH(bool, opened);
        QFETCH(QStringList, calls);
        start(true);
        // Two parts are present, so a successful open is visible as the scene dropping to the
        // single part openModel adds.
        part(KindFront);
        part(KindBody, 600);
        scene().MaketModified = modified;
        window().header = {nr, QStringLiteral("Тумба"), QString()};
        window().answers = answers;
        QCOMPARE(ctl().openModel(7), opened);
        QCOMPARE(window().calls, calls);
        // Every row consumes exactly the answers it queued.
        QVERIFY(window().answers.isEmpty());
        QCOMPARE(m_builders.opened, opened ? 1 : 0);
        QCOMPARE(scene().SceneCount(), opened ? 1 : 2);
        // Opening clears MaketModified; when nothing opens, the flag keeps its value.
        QCOMPARE(scene().MaketModified, opened ? false : modified);
    }

    void openedModelsReasonIsShown()
    {
        start(true);
        // Model 13 opens and its reason is still shown as a message.
        QVERIFY(ctl().openModel(13));
        QCOMPARE(window().messages, QStringList{QStringLiteral("Деталь 2 не прочитана")});
        // A store that failed keeps the maket on screen.
        scene().MaketModified = true;
        window().header = {5, QStringLiteral("Тумба"), QString()};
        window().storeOk = false;
        // The first answer agrees to save changes and the second to overwrite; the failed store
        // stops the open, so openModel is not called again.
        window().answers = {app::ResultFirst, app::ResultFirst};
        QVERIFY(!ctl().openModel(7));
        QCOMPARE(m_builders.opened, 1);
    }

    void newAsksToSaveChanges_data()
    {
        // Rows give the answer to saving changes, whether the scene is cleared and the exact
        // window calls.
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("yes") << short(app::ResultFirst) << true
                             << QStringList{QStringLiteral("store"), QStringLiteral("newHeader")};
        QTest::newRow("no") << short(app::ResultSecond) << true << QStringList{QStringLiteral("newHeader")};
        QTest::newRow("cancel") << short(app::ResultCancel) << false << QStringList{};
    }
    void newAsksToSaveChanges()
    {
        QFETCH(short, answer);
        QFETCH(bool, cleared);
        QFETCH(QStringList, calls);
        start(true);
        part(KindBody);
        scene().MaketModified = true;
        window().header = {5, QStringLiteral("Тумба"), QString()};
        // "Сохранить изменения?", then (for yes) the overwrite question answered yes.
        window().answers = {answer, app::ResultFirst};
        // Yes stores and then resets the header, no only resets the header, and cancel leaves the
        // single part and makes no call.
        QCOMPARE(ctl().cmdNew(), cleared);
        QCOMPARE(window().calls, calls);
        QCOMPARE(scene().SceneCount(), cleared ? 0 : 1);
    }

    // A part made by a dialog follows the mouse, kept in the depth of the view it was drawn in.
    void newPartFollowsInItsView_data()
    {
        // Each row maps the view the part was made in to the axis that stays locked while it
        // follows.
        QTest::addColumn<int>("dimension");
        QTest::addColumn<int>("axis");
        QTest::newRow("plan") << int(ViewPlan) << int(AxisY);
        QTest::newRow("front") << int(ViewFront) << int(AxisZ);
        QTest::newRow("side") << int(ViewLeft) << int(AxisX);
    }
    void newPartFollowsInItsView()
    {
        QFETCH(int, dimension);
        QFETCH(int, axis);
        start(true);
        const int f = part(KindFront);
        window().dimension = dimension;
        // Following selects the part and locks the axis; stopFollowing ends it.
        ctl().FollowNewPart(f);
        QVERIFY(ctl().following());
        QVERIFY(obj(scene(), f).Selected);
        QCOMPARE(ctl().tools().AxisLock, axis);
        ctl().stopFollowing();
        QVERIFY(!ctl().following());
        // A part that has gone is not followed.
        obj(scene(), f).Deleted = true;
        // A part marked Deleted is not followed.
        ctl().FollowNewPart(f);
        QVERIFY(!ctl().following());
    }
};

// QTEST_MAIN builds the application and runs the private slots; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(DesignControllerTest)
#include "designcontroller_test.moc"
