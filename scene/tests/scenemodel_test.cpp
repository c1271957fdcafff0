// The scene model: records keep their indexes, deleted records stay in place, clearing empties
// everything and tells the listeners, the record count has its 16-bit limit.

#include "lineboxes.h"
#include "objsketch.h"
#include "scene.h"

#include <QtTest>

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

private slots:
    void init() { ClearScene(); }
    void cleanupTestCase() { ClearScene(); }

    void appendAndDeleteKeepIndexes();
    void deletedRecordIsSkipped();
    void clearSceneEmptiesEverythingAndNotifies();
    void appendRefusesBeyondTheLimit();
};

void SceneModelTest::appendAndDeleteKeepIndexes()
{
    const int a = linetest::appendBox(0, 0, 0, 100, 100, 100);
    const int b = linetest::appendBox(500, 0, 0, 200, 100, 100);
    const int c = linetest::appendBox(900, 0, 0, 300, 100, 100);
    QCOMPARE(a, 0);
    QCOMPARE(b, 1);
    QCOMPARE(c, 2);
    QCOMPARE(SceneObjs[size_t(a)].Parent, -1);
    QVERIFY(SceneObjs[size_t(a)].Views[SideFront].StX.empty());

    SceneObjs[size_t(b)].Note = QStringLiteral("примечание");
    SceneObjs[size_t(b)].Views[SideFront].addLine(0, 0, 1, 1);
    OrderChanged = false;
    MaketModified = false;
    DeleteObj(b);
    QCOMPARE(SceneCount(), 3);
    const SceneObj &del = SceneObjs[size_t(b)];
    QVERIFY(del.Deleted);
    QVERIFY(del.Faces.empty());
    QCOMPARE(del.FaceCount, 0);
    QCOMPARE(del.Views[SideFront].lineCount(), 0);
    QVERIFY(del.Note.isEmpty());
    QVERIFY(OrderChanged);
    QVERIFY(MaketModified);
    // the neighbours are untouched and new records go to the end
    QCOMPARE(SceneObjs[size_t(c)].Width, 300);
    QCOMPARE(linetest::appendBox(0, 0, 0, 10, 10, 10), 3);
    // deleting twice, or out of range, changes nothing
    DeleteObj(b);
    DeleteObj(-1);
    DeleteObj(SceneCount());
    QCOMPARE(SceneCount(), 4);
}

void SceneModelTest::deletedRecordIsSkipped()
{
    // a cabinet whose door was deleted: the sketch shows what is behind it, and the parts run
    // still ends at the same record
    const int head = linetest::appendCabinet(0, 0, 600, 720, 560);
    const int end = PartsEnd(head);
    CalcObj2Mem(head, true);
    const int withDoors = SceneObjs[size_t(head)].Views[SideFront].lineCount();
    int doors = 0;
    for (int i = head + 1; i < end; ++i)
        if (SceneObjs[size_t(i)].Depth == 18 && SceneObjs[size_t(i)].Height > 500) {
            DeleteObj(i);
            ++doors;
        }
    QCOMPARE(doors, 2);
    QCOMPARE(PartsEnd(head), end);
    CalcObj2Mem(head, true);
    QVERIFY(SceneObjs[size_t(head)].Views[SideFront].lineCount() != withDoors);
}

void SceneModelTest::clearSceneEmptiesEverythingAndNotifies()
{
    CountingListener l;
    addListener(&l);
    addListener(&l); // added once only
    linetest::appendCabinet(0, 0, 600, 720, 560);
    Walls = {{0, 0, 1000, 0}};
    RoomWallCount = 1;
    Podiums.push_back(Podium{{0, 100, 100}, {0, 0, 100}, 50});
    RoomMaxX = 1000;
    LlGroupCount = 3;
    OrderChanged = true;
    ClearScene();
    QCOMPARE(l.cleared, 1);
    QCOMPARE(SceneCount(), 0);
    QCOMPARE(WallCount(), 0);
    QCOMPARE(RoomWallCount, 0);
    QCOMPARE(PodiumCount(), 0);
    QCOMPARE(LlGroupCount, 0);
    QCOMPARE(RoomMaxX, 0);
    QVERIFY(!OrderChanged);
    removeListener(&l);
    ClearScene();
    QCOMPARE(l.cleared, 1);
}

void SceneModelTest::appendRefusesBeyondTheLimit()
{
    SceneObjs.resize(size_t(MaxSceneObjs - 1));
    QCOMPARE(AppendObj(), MaxSceneObjs - 1);
    QCOMPARE(SceneCount(), 32767);
    QCOMPARE(AppendObj(), -1);
    QCOMPARE(SceneCount(), 32767);
}

QTEST_GUILESS_MAIN(SceneModelTest)
#include "scenemodel_test.moc"
