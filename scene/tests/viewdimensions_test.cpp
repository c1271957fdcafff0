// Automatic dimension lines: rows, shared edges, the room-size condition and the selection pass.
#include "dimensionlayout.h"
#include "scene.h"
#include "toolstate.h"
#include "viewtestscene.h"
#include "viewtransform.h"

#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

// Ticks lying on the horizontal line at v (the chain above the room).
int ticksOn(const DimRow &row, double v)
{
    int n = 0;
    for (const QPointF &t : row.ticks)
        n += t.y() == v ? 1 : 0;
    return n;
}

QStringList textsOn(const DimRow &row, double v)
{
    QStringList out;
    for (const DimText &t : row.texts)
        if (!t.vertical && t.v == v) out << t.text;
    return out;
}

// Numbers of the vertical chain left of the room.
QStringList leftChain(scene::Scene &scene, const DimRow &row)
{
    QStringList out;
    for (const DimText &t : row.texts)
        if (t.vertical && t.h < scene.RoomMinX) out << t.text;
    return out;
}

const DimRow *rowOf(const std::vector<DimRow> &rows, int which)
{
    for (const DimRow &r : rows)
        if (r.row == which) return &r;
    return nullptr;
}

} // namespace

class ViewDimensionsTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }
private slots:
    void init()
    {
        m_fixture.emplace();
        tools = {};
        scene().ClearScene();
        scene().session().CtrMode = false;
        viewtest::rectRoom(scene(), 0, 0, 4000, 3000);
    }

    void roomCondition_data()
    {
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("maxZ");
        QTest::addColumn<bool>("walls");
        QTest::addColumn<bool>("qualifies");
        QTest::newRow("4 x 3 m") << 4000 << 3000 << true << true;
        QTest::newRow("1000 mm both ways") << 1000 << 1000 << true << true;
        QTest::newRow("999 mm in X") << 999 << 3000 << true << false;
        QTest::newRow("999 mm in Z") << 4000 << 999 << true << false;
        QTest::newRow("no walls") << 4000 << 3000 << false << false;
    }
    void roomCondition()
    {
        QFETCH(int, maxX);
        QFETCH(int, maxZ);
        QFETCH(bool, walls);
        QFETCH(bool, qualifies);
        viewtest::rectRoom(scene(), 0, 0, maxX, maxZ);
        if (!walls) scene().Walls.clear();
        QCOMPARE(DimensionLayout::roomQualifies(scene()), qualifies);
    }

    void sharedEdgeGivesOneTick()
    {
        viewtest::addBox(scene(), 300, 280, 600, 850, 560);
        viewtest::addBox(scene(), 900, 280, 600, 850, 560); // shares the edge at X 600
        const auto rows = DimensionLayout::build(scene(), ViewTransform(ViewPlan), false);
        QCOMPARE(int(rows.size()), 1);
        const DimRow &r = rows[0];
        QCOMPARE(r.row, 0);
        // chain 200 mm above the room: left end 0 (also an edge), 600, 1200 and the right edge 4000
        QCOMPARE(ticksOn(r, -200), 4);
        QCOMPARE(textsOn(r, -200), QStringList({"60", "60", "280"}));
        // overall width below the room
        QCOMPARE(textsOn(r, 3200), QStringList({"400"}));
    }

    void lastPositionNearRightEdge()
    {
        viewtest::addBox(scene(), 3650, 280, 600, 850, 560); // 3350 .. 3950, 50 mm before the wall
        const auto rows = DimensionLayout::build(scene(), ViewTransform(ViewPlan), false);
        QCOMPARE(int(rows.size()), 1);
        // no point is added at the edge and the 50 mm gap is not written
        QCOMPARE(ticksOn(rows[0], -200), 3);
        QCOMPARE(textsOn(rows[0], -200), QStringList({"335", "60"}));
    }

    void rowsByMountingHeight()
    {
        viewtest::addBox(scene(), 300, 150, 600, 720, 300, "Шкаф", 1400); // upper row only
        auto rows = DimensionLayout::build(scene(), ViewTransform(ViewPlan), false);
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].row, 1);
        QCOMPARE(int(rows[0].lines.size()), 2); // the two chains, no overall lines
        QCOMPARE(ticksOn(rows[0], -200), 3);    // drawn first: 100 + 100 mm off the plan's room

        viewtest::addBox(scene(), 300, 280, 600, 850, 560);
        rows = DimensionLayout::build(scene(), ViewTransform(ViewPlan), false);
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].row, 0);
        QCOMPARE(rows[1].row, 1);
        QCOMPARE(ticksOn(rows[1], -300), 3); // second row drawn 100 mm further out
        QCOMPARE(int(rows[0].lines.size()), 4);

        const auto front = DimensionLayout::build(scene(), ViewTransform(ViewFront), false);
        QCOMPARE(int(front.size()), 2);
        // elevations: the rows sit 100 and 200 mm off the room; the vertical chain marks base and top
        QCOMPARE(ticksOn(front[0], -2500 - 100), 3);
        QCOMPARE(ticksOn(front[1], -2500 - 200), 3);
        QStringList vertical;
        for (const DimText &t : front[1].texts)
            if (t.vertical) vertical << t.text;
        QCOMPARE(vertical, QStringList({"38", "72", "140"}));
    }

    // Records of a row that end a few millimetres apart: the chain marks one step where most of them end,
    // so that every number it writes is a size some record has.
    void chainAgainstRecords_data()
    {
        QTest::addColumn<QList<QList<int>>>("boxes"); // x, back z, width, depth, mounting height
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("top");
        // Cabinets keep their model's gap to the wall: 20 mm for most, 50 mm for the sink.
        QTest::newRow("backs off the wall")
            << QList<QList<int>>{{300, 20, 600, 560, 0},
                                 {900, 50, 600, 560, 0},
                                 {1500, 20, 600, 560, 0},
                                 {2300, 20, 600, 560, 0}}
            << 0 << QStringList{"56", "242"} << QStringList{"60", "60", "60", "20", "60", "140"};
        // An open shelf unit (no doors) among wall cabinets with doors.
        QTest::newRow("shelf without doors")
            << QList<QList<int>>{{300, 0, 600, 320, 1400},
                                 {900, 0, 600, 320, 1400},
                                 {1600, 0, 800, 302, 1400},
                                 {2300, 0, 600, 320, 1400}}
            << 1 << QStringList{"32", "268"} << QStringList{"60", "60", "80", "60", "140"};
        // A 60 mm gap between neighbours: both its sides are marked, each cabinet keeps its width.
        QTest::newRow("narrow gap") << QList<QList<int>>{{300, 0, 600, 560, 0}, {960, 0, 600, 560, 0}} << 0
                                    << QStringList{"56", "244"} << QStringList{"60", "60", "274"};
    }
    void chainAgainstRecords()
    {
        QFETCH(QList<QList<int>>, boxes);
        QFETCH(int, row);
        QFETCH(QStringList, left);
        QFETCH(QStringList, top);
        for (const QList<int> &b : boxes)
            viewtest::addBox(scene(), b[0], b[1] + b[3] / 2, b[2], 720, b[3], "Шкаф", float(b[4]));
        const auto rows = DimensionLayout::build(scene(), ViewTransform(ViewPlan), false);
        const DimRow *r = rowOf(rows, row);
        QVERIFY(r);
        QCOMPARE(leftChain(scene(), *r), left);
        QCOMPARE(textsOn(*r, -200), top);
    }

    void selectionPass()
    {
        viewtest::addBox(scene(), 300, 280, 600, 850, 560);
        const int sel = viewtest::addBox(scene(), 1500, 280, 600, 850, 560);
        scene().SceneObjs[size_t(sel)].Selected = true;
        QVERIFY(DimensionLayout::build(scene(), ViewTransform(ViewPlan), false).empty());
        const auto rows = DimensionLayout::build(scene(), ViewTransform(ViewPlan), true);
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(textsOn(rows[0], -200), QStringList({"120", "60", "220"})); // only the selected box
    }

    void elevationCountsFacingRecords()
    {
        viewtest::addBox(scene(), 300, 280, 600, 850, 560);
        const int turned = viewtest::addBox(scene(), 2000, 1500, 600, 850, 560);
        viewtest::turnQuarters(scene().SceneObjs[size_t(turned)], 1);
        auto rows = DimensionLayout::build(scene(), ViewTransform(ViewFront), false);
        QCOMPARE(textsOn(rows[0], -2600), QStringList({"60", "340"}));
        rows = DimensionLayout::build(scene(), ViewTransform(ViewLeft), false);
        QCOMPARE(textsOn(rows[0], -2600), QStringList({"120", "60", "120"})); // its front, Z 1200..1800
        // a selected record is dimensioned whichever way it faces, with the outline it is drawn with
        scene().SceneObjs[size_t(turned)].Selected = true;
        rows = DimensionLayout::build(scene(), ViewTransform(ViewFront), true);
        QCOMPARE(textsOn(rows[0], -2600), QStringList({"172", "56", "172"}));
    }

    void skippedRecords()
    {
        scene().DeleteObj(viewtest::addBox(scene(), 300, 280, 600, 850, 560));
        scene().SceneObjs[size_t(viewtest::addBox(scene(), 1000, 280, 600, 850, 560))].Source =
            2; // imported model
        scene().SceneObjs[size_t(viewtest::addBox(scene(), 1500, 280, 600, 850, 560))].Kind =
            16; // long-length item
        scene().SceneObjs[size_t(viewtest::addBox(scene(), 2000, 280, 600, 850, 560))].ObjType = 10;
        scene().SceneObjs[size_t(viewtest::addBox(scene(), 2500, 280, 600, 850, 560))].IsPart = true;
        QVERIFY(DimensionLayout::build(scene(), ViewTransform(ViewPlan), false).empty());
    }

    void centimetreText()
    {
        const QChar dp = QLocale::system().decimalPoint().at(0);
        QCOMPARE(DimensionLayout::cmText(600), QStringLiteral("60"));
        QCOMPARE(DimensionLayout::cmText(855), QStringLiteral("85") + dp + "5");
        QCOMPARE(DimensionLayout::cmText(854.6f), QStringLiteral("85") + dp + "5");
    }
};

QTEST_APPLESS_MAIN(ViewDimensionsTest)
#include "viewdimensions_test.moc"
