// The catalogue's cached sketches in ObjLine, the model preview files and the scene picture file.

#include "calcobj.h"
#include "database.h"
#include "lineboxes.h"
#include "objsketch.h"
#include "scene.h"
#include "scenepicture.h"
#include "settings.h"
#include "toolstate.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

struct Row {
    int side;
    float stx, sty, enx, eny;
};

std::vector<Row> objLines(db::Database &database, int object)
{
    std::vector<Row> out;
    auto rs = database.query(
        QStringLiteral("SELECT Side, StX, StY, enx, eny FROM ObjLine WHERE Model = ? ORDER BY rowid"),
        {object});
    for (; !rs->eof(); rs->moveNext())
        out.push_back({rs->value(0).toInt(), rs->value(1).toFloat(), rs->value(2).toFloat(),
                       rs->value(3).toFloat(), rs->value(4).toFloat()});
    return out;
}

void addObjLine(db::Database &database, int object, int side, float v)
{
    database.execute(
        QStringLiteral("INSERT INTO ObjLine (Model, Side, StX, StY, enx, eny) VALUES (?,?,?,?,?,?)"),
        {object, side, v, v, v, v});
}

} // namespace

class ObjLineTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath(QStringLiteral("Data.db")));
        m_db = db::Database::create(m_dir.filePath(QStringLiteral("Data.db")));
        m_db->openTable(QStringLiteral("ObjLine"), QStringLiteral("modelside"));
        m_session = app::Session{};
        m_ws = std::make_unique<scene::Workspace>(*m_db, m_session);
        m_fixture.emplace(*m_ws);
        tools = {};
        scene().ClearScene();
    }
    void cleanup()
    {
        m_fixture.emplace();
        m_ws.reset();
        m_db.reset();
    }

    void calcObjStoresTheSketchesOfEverySide();
    void makeFacePicWritesTheModelPicture_data();
    void makeFacePicWritesTheModelPicture();
    void calcSceneWritesThePictureFile();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;
    app::Session m_session;
    std::unique_ptr<scene::Workspace> m_ws;
};

void ObjLineTest::calcObjStoresTheSketchesOfEverySide()
{
    // Object 7 starts with NeedReCalc set to -1; after CalcObj the test expects 0.
    m_db->execute(QStringLiteral("INSERT INTO object (Nr, Name, NeedReCalc) VALUES (7, 'Шкаф', -1)"));
    // old rows: too many for the front, too few for the plan; another object's rows stay
    for (int i = 0; i < 40; ++i)
        addObjLine(*m_db, 7, SideFront, 99);
    // One plan row is planted, against many more real plan segments, so the run must add rows as
    // well as rewrite them.
    addObjLine(*m_db, 7, SidePlan, 99);
    // A row of object 8 with the marker value 55; the run for object 7 must leave it alone.
    addObjLine(*m_db, 8, SideFront, 55);

    const int head = linetest::appendCabinet(scene(), 1000, 300, 600, 720, 560);
    linetest::turnObject(scene(), head, 90); // stored in the model's own orientation whatever its turn
    // The picture path is built from the base folder and the arguments 2 and 33, giving
    // <base>/pictures/2/33.bmp, and the picture is 75 by 75.
    const QString pic = CalcObj(scene(), 7, 33, head, 2, m_dir.path());
    QCOMPARE(pic, m_dir.path() + QStringLiteral("/pictures/2/33.bmp"));
    QImage img(pic);
    QCOMPARE(img.size(), QSize(75, 75));

    // Refreshes the head's in-memory views so that the stored rows can be compared segment by
    // segment with what the scene holds.
    CalcObj2Mem(scene(), head, true);
    const auto rows = objLines(*m_db, 7);
    // Sides 0 to 4 are the five views of the head; the rows of each side must match that view's
    // segments in count and in order.
    for (int side = 0; side <= 4; ++side) {
        const ObjView &v = scene().SceneObjs[size_t(head)].Views[size_t(side)];
        std::vector<Row> mine;
        for (const Row &r : rows)
            if (r.side == side) mine.push_back(r);
        QCOMPARE(int(mine.size()), v.lineCount());
        for (int k = 0; k < v.lineCount(); ++k) {
            // Rows keep the picture's y (downwards); the loader negates it into the record's
            // upward sketch y, so a stored sketch reads back as the live one.
            QCOMPARE(mine[size_t(k)].stx, v.StX[size_t(k)]);
            // Example: a stored sty of 10 must equal a live StY of -10.
            QCOMPARE(-mine[size_t(k)].sty, v.StY[size_t(k)]);
            QCOMPARE(mine[size_t(k)].enx, v.EnX[size_t(k)]);
            QCOMPARE(-mine[size_t(k)].eny, v.EnY[size_t(k)]);
        }
    }
    // No planted row survives: every old row of object 7 was either rewritten with real
    // coordinates or deleted.
    for (const Row &r : rows)
        QVERIFY(r.stx != 99);
    // Only object 7's rows are touched; object 8 keeps its single row.
    QCOMPARE(int(objLines(*m_db, 8).size()), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT NeedReCalc FROM object WHERE Nr = 7")).toInt(), 0);
    // The table must still carry the modelside index after the rewrite. Its name is compared in
    // lower case.
    QCOMPARE(m_db->table(QStringLiteral("ObjLine")).index().toLower(), QStringLiteral("modelside"));

    // a second run with fewer segments (doors removed) deletes the surplus rows
    const int before = int(rows.size());
    // Parts of the cabinet lie between head+1 and PartsEnd(head). Those 18 deep and taller than
    // 500 are removed, so the second run has fewer segments.
    for (int i = head + 1; i < scene().PartsEnd(head); ++i)
        if (scene().SceneObjs[size_t(i)].Depth == 18 && scene().SceneObjs[size_t(i)].Height > 500)
            scene().DeleteObj(i);
    QVERIFY(!CalcObj(scene(), 7, 33, head, 2, m_dir.path()).isEmpty());
    CalcObj2Mem(scene(), head, true);
    int expected = 0;
    for (int side = 0; side <= 4; ++side)
        expected += scene().SceneObjs[size_t(head)].Views[size_t(side)].lineCount();
    // After the second run the row count equals the summed segment count of all five views, and it
    // differs from the first run's count.
    QCOMPARE(int(objLines(*m_db, 7).size()), expected);
    QVERIFY(expected != before);
}

void ObjLineTest::makeFacePicWritesTheModelPicture_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected"); // relative to the base folder
    // An empty file name makes MakeFacePic write under pictures/models, named after the id 12. A
    // given name is used with .bmp appended.
    QTest::newRow("default") << QString() << QStringLiteral("pictures/models/12.bmp");
    QTest::newRow("named") << QStringLiteral("own/pic") << QStringLiteral("own/pic.bmp");
}

void ObjLineTest::makeFacePicWritesTheModelPicture()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    linetest::appendBox(scene(), 0, 0, 0, 500, 500, 300);
    // An empty name is passed on as an empty QString, so MakeFacePic picks the default path.
    // Otherwise the name is made absolute inside the temporary folder.
    const QString name = fileName.isEmpty() ? QString() : m_dir.filePath(fileName);
    const QString path = MakeFacePic(scene(), name, m_dir.path(), 12);
    QCOMPARE(path, m_dir.filePath(expected));
    QCOMPARE(QImage(path).size(), QSize(100, 100));
}

void ObjLineTest::calcSceneWritesThePictureFile()
{
    const QString path = m_dir.filePath(QStringLiteral("3D.bmp"));
    QFile::remove(path);
    // With nothing in the scene, CalcScene returns false and writes no 3D.bmp. One cabinet is
    // enough for it to write a 2400 by 1608 picture.
    QVERIFY(!CalcScene(scene(), m_dir.path(), 180, 12.857));
    QVERIFY(!QFile::exists(path));
    linetest::appendCabinet(scene(), 0, 0, 600, 720, 560);
    QVERIFY(CalcScene(scene(), m_dir.path(), 180, 12.857));
    QCOMPARE(QImage(path).size(), QSize(2400, 1608));
}

QTEST_GUILESS_MAIN(ObjLineTest)
#include "objline_test.moc"
