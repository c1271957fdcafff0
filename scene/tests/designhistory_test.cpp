// Undo and redo of the design: every kind of change made through the design controller and the
// views, applied, undone and redone on a small room with cabinets and a podium, must give back the
// scene exactly (every record field, sketches and outlines, the makers' tables, walls, podiums,
// the room, the selection) and keep the 3D frames in step; a drag is one step, a new change drops
// the redo steps, and the "changed" flag follows the stored state.

#include "boxfaces.h"
#include "builders.h"
#include "codes.h"
#include "designcommands.h"
#include "designcontroller.h"
#include "designhistory.h"
#include "frontrec.h"
#include "interaction.h"
#include "room.h"
#include "scene.h"
#include "scene3d.h"
#include "selection.h"
#include "testworkspace.h"
#include "turn.h"
#include "utilities.h"
#include "viewtestscene.h"
#include "viewtransform.h"

#include <QtTest>
#include <functional>
#include <optional>

using namespace scene;

namespace
{

constexpr int L = Qt::LeftButton;

// Catalogue objects are boxes (nr % 100) * 100 mm wide with one body part and a front entry.
struct BoxBuilders : Builders {
    BuildResult loadObject(Scene &scene, int nr, int, const Placement &at) override
    {
        const int head = viewtest::addBox(scene, 0, 0, (nr % 100) * 100, 850, 560);
        SceneObj &h = scene.SceneObjs[size_t(head)];
        h.Source = SourceCatalogue;
        h.Orientation = 1;
        h.IsHead = true;
        // The part is appended right after its head, so the head and its part form one contiguous
        // range. Parent links the part back to the head.
        const int part = scene.AppendObj();
        SceneObj &p = scene.SceneObjs[size_t(part)];
        p.IsPart = true;
        p.Parent = head;
        p.Kind = KindFront;
        p.Faces = testing::BoxFaces(float(h.Width), 850, 18);
        p.FaceCount = int(p.Faces.size());
        // SubIndex is taken before the push, so it is the index the new FrontRec gets in
        // scene.Fronts.
        p.SubIndex = int(scene.Fronts.size());
        FrontRec f;
        f.Owner = part;
        scene.Fronts.push_back(f);
        // The part is announced only after its faces are filled, so listeners such as the 3D scene
        // see its mesh.
        scene.NotifyAppended(part);
        PlaceObjectAt(scene, head, int(at.x), int(at.y), int(at.z));
        // The new object arrives placed and selected as one range, head through part.
        SelectRange(scene, head, part);
        return {head, QString()};
    }
};

// Window port for the controller. It answers every message with the first result, treats every
// insert lookup as a ModelMaket model and counts design restorations.
struct Window : DesignWindowPort {
    int restored = 0;
    short showMessage(const QString &, short, short, const QString &) override { return app::ResultFirst; }
    void notAvailable(const QString &) override {}
    bool lookupForInsert(int, int &modelType) override
    {
        modelType = ModelMaket;
        return true;
    }
    // Counted so a test can check how many times undo and redo reported a restored design.
    void designRestored() override { ++restored; }
};

// Everything of the scene a step must give back.
struct State {
    // The defaulted == compares every field of every SceneObj, so any stray change in a record,
    // not only its place, fails a comparison.
    std::vector<SceneObj> objs;
    std::vector<Wall> walls;
    std::vector<Podium> podiums;
    std::vector<FrontRec> fronts;
    float roomHeight = 0;
    RgbLong wallColor = 0, floorColor = 0;
    int roomWallCount = 0;
    SelFrameRec selFrame;
    bool operator==(const State &) const = default;
};

State stateOf(const Scene &s)
{
    return {s.SceneObjs, s.Walls,      s.Podiums,       s.Fronts,  s.RoomHeight,
            s.WallColor, s.FloorColor, s.RoomWallCount, s.SelFrame};
}

// The first difference, for the failure message.
QString difference(const State &a, const State &b)
{
    // Only builds the failure text. It checks the record count first, then the first differing
    // record, showing just place, turn, deleted and selected flags, then the tables. "room" is the
    // fallback, covering height, colours and wall count.
    if (a.objs.size() != b.objs.size())
        return QStringLiteral("record count %1 / %2").arg(a.objs.size()).arg(b.objs.size());
    for (size_t i = 0; i < a.objs.size(); ++i) {
        const SceneObj &x = a.objs[i], &y = b.objs[i];
        if (x == y) continue;
        return QStringLiteral("record %1: X %2/%3 Z %4/%5 turn %6/%7 deleted %8/%9 selected %10/%11")
            .arg(i)
            .arg(x.X)
            .arg(y.X)
            .arg(x.Z)
            .arg(y.Z)
            .arg(x.turnDegrees())
            .arg(y.turnDegrees())
            .arg(x.Deleted)
            .arg(y.Deleted)
            .arg(x.Selected)
            .arg(y.Selected);
    }
    if (!(a.walls == b.walls)) return QStringLiteral("walls");
    if (!(a.podiums == b.podiums)) return QStringLiteral("podiums");
    if (!(a.fronts == b.fronts)) return QStringLiteral("fronts");
    if (!(a.selFrame == b.selFrame)) return QStringLiteral("selection frame");
    return QStringLiteral("room");
}

// A cabinet 600 x 850 x 560 with a body part, as the makers leave it.
int cabinet(Scene &scene, int x, int z)
{
    // Each call appends two records, head then body part. The tests below treat heads 0, 2 and 4
    // as the left, middle and right cabinets.
    const int head = viewtest::addBox(scene, x, z, 600, 850, 560);
    scene.SceneObjs[size_t(head)].Orientation = 1;
    const int part = scene.AppendObj();
    SceneObj &p = scene.SceneObjs[size_t(part)];
    p.IsPart = true;
    p.Parent = head;
    p.Kind = KindBody;
    // The body part's corner sits half the width and half the depth from the head's point. A
    // cabinet at (0, -1000) gives a part at (-300, -1280).
    p.X = x - 300;
    p.Z = z - 280;
    p.Faces = testing::BoxFaces(600, 850, 560);
    p.FaceCount = int(p.Faces.size());
    scene.NotifyAppended(part);
    return head;
}

ViewTransform unitView(int dimension)
{
    // Scale 1 is used because the tests pass scene millimetres such as {0, -1000} straight to the
    // mouse handlers.
    ViewTransform v(dimension);
    v.setScale(1);
    return v;
}

} // namespace

class DesignHistoryTest : public QObject
{
    Q_OBJECT

    std::optional<Scene> m_fixture{std::in_place};
    std::unique_ptr<scenetest::TestWorkspace> m_ws; // carries the builders
    std::optional<Window> m_window;
    std::optional<DesignController> m_ctl;
    std::optional<Scene3d> m_3d;
    std::optional<ViewTransform> m_view;
    std::optional<Interaction> m_ia;
    BoxBuilders m_builders;
    Scene &scene() { return *m_fixture; }
    DesignController &ctl() { return *m_ctl; }
    DesignHistory &history() { return m_ctl->history(); }
    Interaction &ia() { return *m_ia; }

    // Clears the selection, then selects the head through its last part (PartsEnd is one past it).
    // It rebuilds the interaction's selection rectangle so it matches the new selection.
    void select(int head)
    {
        DeselectAll(scene());
        SelectRange(scene(), head, scene().PartsEnd(head) - 1);
        ia().ReDefineSelRect(false);
    }

    // Every live record with faces has a frame at its place; no other record has one.
    void verify3dFollows()
    {
        // Frames are kept by record index, so the two counts must agree even when records are
        // deleted.
        QCOMPARE(int(m_3d->ObjFrames.size()), scene().SceneCount());
        for (int i = 0; i < scene().SceneCount(); ++i) {
            const SceneObj &o = scene().SceneObjs[size_t(i)];
            Frame3d *f = m_3d->ObjFrames[size_t(i)];
            QVERIFY2((f != nullptr) == (!o.Deleted && !o.Faces.empty()), qPrintable(QString::number(i)));
            // A live frame must also sit where Scene3d computes the record's position after every
            // do, undo and redo.
            if (f) QCOMPARE(f->position(), Scene3d::recordPosition(o));
        }
    }

private slots:
    void init()
    {
        // The interaction, 3D scene and controller are built on the old scene. They are dropped
        // before a new workspace and scene replace it.
        m_ia.reset();
        m_3d.reset();
        m_ctl.reset();
        m_ws = std::make_unique<scenetest::TestWorkspace>();
        m_ws->workspace.setBuilders(&m_builders);
        m_fixture.emplace(m_ws->workspace);
        // Model modes, grid snapping and wall fixing are turned off, so the coordinates the tests
        // give are not adjusted on the way in.
        scene().session().CtrMode = false;
        scene().session().XMode = false;
        scene().Snap2Grid = false;
        scene().FixByWalls = false;
        scene().FixPlaceHeight = true;
        // Every prompt is answered with the first result, so no operation waits for input.
        app::setMessageHandler(
            [](const QString &, short, short, const QString &) { return short(app::ResultFirst); });
        // The 3D scene is created before the room and cabinets are added, so it builds their
        // frames from the notifications.
        m_3d.emplace(scene());
        viewtest::rectRoom(scene(), -3000, -2000, 3000, 2000);
        cabinet(scene(), -1000, -1000);
        cabinet(scene(), 0, -1000);
        cabinet(scene(), 1000, -1000);
        // A 1000 x 1000 podium, 150 high, covering x 1500..2500 and z 500..1500. It is used by the
        // podium deletion row.
        Podium p;
        p.X = {1500, 2500, 2500, 1500};
        p.Z = {500, 500, 1500, 1500};
        p.Height = 150;
        scene().Podiums.push_back(p);
        scene().NotifyRoomChanged();
        // Cleared after building, so the fixture counts as the stored state that the changed-flag
        // test starts from.
        scene().OrderChanged = false;
        m_window.emplace();
        m_ctl.emplace(scene(), *m_window);
        m_view.emplace(unitView(ViewPlan));
        m_ia.emplace(scene(), ctl().tools(), *m_view);
        m_ia->setHost(&ctl());
        // Move is the default tool; the turn row switches to rotate.
        ctl().tools().Tool = ToolMove;
    }

    void cleanup()
    {
        // Torn down in dependence order: the interaction uses the controller and scene, and the
        // controller uses the scene.
        m_ia.reset();
        m_ctl.reset();
        m_3d.reset();
        app::setMessageHandler(nullptr);
    }

    void operationsUndoAndRedo_data()
    {
        // op indexes the list of operations in the test. name is the undo and redo text that the
        // single step must carry.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("name");
        QTest::newRow("drag") << 0 << QStringLiteral("Перемещение");
        QTest::newRow("turn with the tool") << 1 << QStringLiteral("Поворот");
        QTest::newRow("Delete key") << 2 << QStringLiteral("Удаление");
        QTest::newRow("insert and place") << 3 << QStringLiteral("Вставка");
        QTest::newRow("replace") << 4 << QStringLiteral("Замена");
        QTest::newRow("mirror") << 5 << QStringLiteral("Левый <-> правый");
        QTest::newRow("duplicate (constructor)") << 6 << QStringLiteral("Дубликат");
        QTest::newRow("delete walls") << 7 << QStringLiteral("Удаление стен");
        QTest::newRow("delete podiums") << 8 << QStringLiteral("Удаление подиумов");
        QTest::newRow("room height") << 9 << QStringLiteral("Высота комнаты");
        QTest::newRow("wall and floor colours") << 10 << QStringLiteral("Цвета стен и пола");
        QTest::newRow("properties") << 11 << QStringLiteral("Свойства");
        QTest::newRow("new room") << 12 << QStringLiteral("Создание комнаты");
        QTest::newRow("select all and delete") << 13 << QStringLiteral("Удаление");
    }

    void operationsUndoAndRedo()
    {
        QFETCH(int, op);
        QFETCH(QString, name);
        // What each operation selects first; the selection alone is no step.
        const int selects[] = {2, -1, 0, -1, 2, 4, 0, -1, -1, -1, -1, 0, -1, -2}; // -2: all, by Ctrl+A
        const std::vector<std::function<void()>> ops = {
            [&] {
                // Twenty moves between press and release must still make one undo step, which is
                // checked by the stack count below.
                ia().mouseDown(L, {0, -1000});
                for (int k = 1; k <= 20; ++k)
                    ia().mouseMove(L, {k * 30.0, -1000.0 + k * 10});
                ia().mouseUp(L, {600, -800});
            },
            [&] {
                // A drag with the rotate tool from (200, -1000) round to (0, -800), a quarter of
                // the way around the middle cabinet's point at (0, -1000).
                ctl().tools().Tool = ToolRotate;
                ia().mouseDown(L, {200, -1000});
                ia().mouseMove(L, {200, -900});
                ia().mouseMove(L, {0, -800});
                ia().mouseUp(L, {0, -800});
            },
            [&] { ia().keyDown(Qt::Key_Delete, 0); },
            [&] {
                // Catalogue number 8 gives an 800 mm box. The controller must then be following
                // the mouse with it.
                ctl().ObjectAccepted(8, ModelMaket);
                QVERIFY(ctl().following());
                // The object follows the mouse and is put down by a click.
                ia().mouseMove(0, {-2000, 1000});
                ia().MoveSelectedObjects({-2000, 1000});
                ia().mouseDown(L, {-2000, 1000});
                ia().mouseUp(L, {-2000, 1000});
                // Ending the following and the insertion closes the whole insert as the single
                // step "Вставка".
                ctl().stopFollowing();
                ctl().endInsertion();
            },
            [&] {
                // The object at index 2, the selected middle cabinet, is replaced by catalogue
                // number 9, a 900 mm box.
                ctl().ReplaceIndex = 2;
                ctl().ObjectAccepted(9, ModelMaket);
            },
            [&] { ctl().cmdMirror(); },
            [&] {
                // CtrMode is set only for this operation and reset right after ops runs, so undo
                // and redo happen in normal mode.
                scene().session().CtrMode = true;
                ctl().cmdClone();
            },
            [&] { ctl().deleteWalls(); },
            [&] { ctl().deletePodiums(); },
            [&] {
                // record turns everything done inside the lambda into one step. These rows pass an
                // empty name yet expect a named undo text, so record must supply a text of its
                // own.
                history().record(QString(), [&] {
                    scene().RoomHeight = 2800;
                    scene().NotifyRoomChanged();
                });
            },
            [&] { history().record(QString(), [&] { SetRoomColors(scene(), 0x112233, 0x445566); }); },
            [&] {
                history().record(QStringLiteral("Свойства"), [&] {
                    scene().SceneObjs[0].Color = 0x00FF00;
                    scene().SceneObjs[0].Note = QStringLiteral("у окна");
                    scene().NotifyMeshChanged(0);
                });
            },
            [&] {
                history().record(QStringLiteral("Создание комнаты"), [&] {
                    DeleteWalls(scene());
                    MakeRectRoom(scene(), 4000, 3000);
                });
            },
            [&] { ia().keyDown(Qt::Key_Delete, 0); },
        };
        // The selection is made before clear(), so only the operation itself can add a step.
        if (selects[op] >= 0) select(selects[op]);
        if (selects[op] == -2) ia().keyDown(Qt::Key_A, Qt::ControlModifier);
        history().clear();
        const State before = stateOf(scene());
        ops[size_t(op)]();
        scene().session().CtrMode = false;
        const State after = stateOf(scene());
        // Guards against a row that would pass without doing anything.
        QVERIFY2(!(before == after), "the operation changed nothing");
        // Exactly one step proves the operation, including every mouse move or the
        // follow-and-click of an insert, was recorded as one.
        QCOMPARE(history().stack().count(), 1);
        QCOMPARE(history().undoText(), name);
        verify3dFollows();

        history().undo();
        QVERIFY2(stateOf(scene()) == before, qPrintable(difference(stateOf(scene()), before)));
        verify3dFollows();
        QCOMPARE(history().redoText(), name);
        history().redo();
        QVERIFY2(stateOf(scene()) == after, qPrintable(difference(stateOf(scene()), after)));
        verify3dFollows();
        // And once more both ways: a step can be undone and redone any number of times.
        history().undo();
        QVERIFY(stateOf(scene()) == before);
        history().redo();
        QVERIFY(stateOf(scene()) == after);
        // Two undos and two redos, each reporting one restoration.
        QCOMPARE(m_window->restored, 4);
    }

    void selectingAloneIsNoStep()
    {
        select(0);
        // A click without a drag, then select all: both only change the selection.
        ia().mouseDown(L, {0, -1000});
        ia().mouseUp(L, {0, -1000});
        ia().keyDown(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(history().stack().count(), 0);
        QVERIFY(!history().canUndo());
    }

    void aNewChangeDropsTheRedoSteps()
    {
        select(0);
        // Moves head 0 by 500 in z, then head 2 by 1000, giving two steps.
        ia().mouseDown(L, {-1000, -1000});
        ia().mouseMove(L, {-1000, -500});
        ia().mouseUp(L, {-1000, -500});
        select(2);
        ia().mouseDown(L, {0, -1000});
        ia().mouseMove(L, {0, 0});
        ia().mouseUp(L, {0, 0});
        QCOMPARE(history().stack().count(), 2);
        history().undo();
        QVERIFY(history().canRedo());
        select(4);
        // A new change after an undo replaces the redo step. The stack count stays 2: the first
        // drag and the deletion.
        ia().keyDown(Qt::Key_Delete, 0);
        QVERIFY(!history().canRedo());
        QCOMPARE(history().stack().count(), 2);
        QCOMPARE(history().undoText(), QStringLiteral("Удаление"));
        history().undo();
        history().undo();
        // Undoing both remaining steps returns both cabinets to their built z of -1000, which
        // shows the undone second drag did not come back.
        QCOMPARE(scene().SceneObjs[0].Z, -1000);
        QCOMPARE(scene().SceneObjs[2].Z, -1000);
    }

    void changedFlagFollowsTheStoredState()
    {
        QVERIFY(!scene().OrderChanged);
        select(0);
        ia().keyDown(Qt::Key_Delete, 0);
        QVERIFY(scene().OrderChanged);
        history().undo();
        // Undo back to the fixture, whose flag init cleared, shows the design as unchanged.
        QVERIFY2(!scene().OrderChanged, "back at the stored state");
        history().redo();
        QVERIFY(scene().OrderChanged);
        // Stored after the deletion: undoing it leaves the design different from what is stored.
        scene().OrderChanged = false;
        // Makes the state after the deletion the stored one, so the flag is now relative to it.
        history().markStored();
        history().undo();
        QVERIFY(scene().OrderChanged);
        history().redo();
        QVERIFY(!scene().OrderChanged);
        // A design loaded with unsaved changes keeps its flag at its own state.
        scene().OrderChanged = true;
        history().clear();
        select(2);
        ia().keyDown(Qt::Key_Delete, 0);
        history().undo();
        QVERIFY(scene().OrderChanged);
    }

    void manyStepsAreKept()
    {
        select(0);
        for (int k = 0; k < 250; ++k)
            history().record(QString(), [&] { PlaceObjectAt(scene(), 0, -1000 + k + 1, 0, -1000); });
        QCOMPARE(scene().SceneObjs[0].X, -750);
        int undone = 0;
        while (history().canUndo()) {
            history().undo();
            ++undone;
        }
        // At least 250, because every recorded step must still be there to undo.
        QVERIFY(undone >= 250);
        QCOMPARE(scene().SceneObjs[0].X, -1000);
    }

    void undoPutsDownAFollowingObjectFirst()
    {
        ctl().ObjectAccepted(7, ModelMaket);
        QVERIFY(ctl().following());
        const int count = scene().SceneCount();
        // With an object still following the mouse, undo must first end the following and then
        // take back the insertion, so the record count drops.
        ctl().cmdUndo();
        QVERIFY(!ctl().following());
        QVERIFY(scene().SceneCount() < count);
        ctl().cmdRedo();
        QCOMPARE(scene().SceneCount(), count);
        verify3dFollows();
    }

    void leavingOrNewForgetsTheSteps()
    {
        select(0);
        ia().keyDown(Qt::Key_Delete, 0);
        QVERIFY(history().canUndo());
        ctl().forgetHistory();
        QVERIFY(!history().canUndo());
        scene().session().CtrMode = true;
        select(2);
        history().record(QString(), [&] { DeleteObject(scene(), 2); });
        QVERIFY(history().canUndo());
        // cmdNew returns true here, and the new design starts with an empty history.
        QVERIFY(ctl().cmdNew());
        QVERIFY(!history().canUndo());
        scene().session().CtrMode = false;
    }
};

QTEST_GUILESS_MAIN(DesignHistoryTest)
#include "designhistory_test.moc"
