// The scene model: records keep their indexes, deleted records stay in place, clearing empties
// everything and tells the listeners, the record count has its 16-bit limit.

#include "lineboxes.h"
#include "objsketch.h"
#include "scene.h"
#include "toolstate.h"

#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

struct CountingListener : SceneListener {
    int cleared = 0, appended = 0, deleted = 0, lastDeleted = -1;
    void sceneCleared() override { ++cleared; }
    void objectAppended(int) override { ++appended; }
    void objectDeleted(int index) override
    {
        ++deleted;
        lastDeleted = index;
    }
};

} // namespace

class SceneModelTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

private slots:
    void init() { scene().ClearScene(); }
    void cleanupTestCase() { scene().ClearScene(); }

    void appendAndDeleteKeepIndexes();
    void deletedRecordIsSkipped();
    void clearSceneEmptiesEverythingAndNotifies();
    void appendRefusesBeyondTheLimit();
};

void SceneModelTest::appendAndDeleteKeepIndexes()
{
    const int a = linetest::appendBox(scene(), 0, 0, 0, 100, 100, 100);
    const int b = linetest::appendBox(scene(), 500, 0, 0, 200, 100, 100);
    const int c = linetest::appendBox(scene(), 900, 0, 0, 300, 100, 100);
    QCOMPARE(a, 0);
    QCOMPARE(b, 1);
    QCOMPARE(c, 2);
    QCOMPARE(scene().SceneObjs[size_t(a)].Parent, -1);
    QVERIFY(scene().SceneObjs[size_t(a)].Views[SideFront].StX.empty());

    scene().SceneObjs[size_t(b)].Note = QStringLiteral("примечание");
    scene().SceneObjs[size_t(b)].Views[SideFront].addLine(0, 0, 1, 1);
    scene().OrderChanged = false;
    scene().MaketModified = false;
    scene().DeleteObj(b);
    QCOMPARE(scene().SceneCount(), 3);
    const SceneObj &del = scene().SceneObjs[size_t(b)];
    QVERIFY(del.Deleted);
    QVERIFY(del.Faces.empty());
    QCOMPARE(del.FaceCount, 0);
    QCOMPARE(del.Views[SideFront].lineCount(), 0);
    QVERIFY(del.Note.isEmpty());
    QVERIFY(scene().OrderChanged);
    QVERIFY(scene().MaketModified);
    // the neighbours are untouched and new records go to the end
    QCOMPARE(scene().SceneObjs[size_t(c)].Width, 300);
    QCOMPARE(linetest::appendBox(scene(), 0, 0, 0, 10, 10, 10), 3);
    // deleting twice, or out of range, changes nothing
    scene().DeleteObj(b);
    scene().DeleteObj(-1);
    scene().DeleteObj(scene().SceneCount());
    QCOMPARE(scene().SceneCount(), 4);
}

void SceneModelTest::deletedRecordIsSkipped()
{
    // a cabinet whose door was deleted: the sketch shows what is behind it, and the parts run
    // still ends at the same record
    const int head = linetest::appendCabinet(scene(), 0, 0, 600, 720, 560);
    const int end = scene().PartsEnd(head);
    CalcObj2Mem(scene(), head, true);
    const int withDoors = scene().SceneObjs[size_t(head)].Views[SideFront].lineCount();
    int doors = 0;
    for (int i = head + 1; i < end; ++i)
        if (scene().SceneObjs[size_t(i)].Depth == 18 && scene().SceneObjs[size_t(i)].Height > 500) {
            scene().DeleteObj(i);
            ++doors;
        }
    QCOMPARE(doors, 2);
    QCOMPARE(scene().PartsEnd(head), end);
    CalcObj2Mem(scene(), head, true);
    QVERIFY(scene().SceneObjs[size_t(head)].Views[SideFront].lineCount() != withDoors);
}

void SceneModelTest::clearSceneEmptiesEverythingAndNotifies()
{
    CountingListener l;
    scene().addListener(&l);
    scene().addListener(&l); // added once only
    linetest::appendCabinet(scene(), 0, 0, 600, 720, 560);
    scene().Walls = {{0, 0, 1000, 0}};
    scene().RoomWallCount = 1;
    scene().Podiums.push_back(Podium{{0, 100, 100}, {0, 0, 100}, 50});
    scene().RoomMaxX = 1000;
    scene().LlGroupCount = 3;
    scene().OrderChanged = true;
    scene().ClearScene();
    QCOMPARE(l.cleared, 1);
    QCOMPARE(scene().SceneCount(), 0);
    QCOMPARE(scene().WallCount(), 0);
    QCOMPARE(scene().RoomWallCount, 0);
    QCOMPARE(scene().PodiumCount(), 0);
    QCOMPARE(scene().LlGroupCount, 0);
    QCOMPARE(scene().RoomMaxX, 0);
    QVERIFY(!scene().OrderChanged);
    scene().removeListener(&l);
    scene().ClearScene();
    QCOMPARE(l.cleared, 1);
}

void SceneModelTest::appendRefusesBeyondTheLimit()
{
    scene().SceneObjs.resize(size_t(MaxSceneObjs - 1));
    QCOMPARE(scene().AppendObj(), MaxSceneObjs - 1);
    QCOMPARE(scene().SceneCount(), 32767);
    QCOMPARE(scene().AppendObj(), -1);
    QCOMPARE(scene().SceneCount(), 32767);
}

QTEST_GUILESS_MAIN(SceneModelTest)
#include "scenemodel_test.moc"
