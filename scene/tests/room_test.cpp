// Room construction: rectangular rooms, normalisation, free walls and podiums drawn in mm.

#include "room.h"
#include "scene.h"
#include "scene3d.h"
#include "toolstate.h"

#include <QtTest>
#include <optional>

using namespace scene;

class RoomTest : public QObject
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
        // Grid of 20 with snapping on, for the wall and podium drawers;
        // directionSnapsToFiveDegrees switches snapping off for its own run.
        scene().GridStep = 20;
        scene().Snap2Grid = true;
    }

    void roomSizes_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("wid");
        QTest::addColumn<float>("hei");
        QTest::addColumn<int>("expLen");
        QTest::addColumn<int>("expWid");
        QTest::addColumn<float>("expHei");
        QTest::newRow("in range") << 3600 << 2400 << 2600.f << 3600 << 2400 << 2600.f;
        // ValidRoomSizes replaces an out-of-range value instead of clamping it to the nearest
        // limit. A 500 length becomes 4000, a width of 15001 becomes 3000, and a height of 5200
        // becomes 2500. A height of 0 takes the fourth argument, 2700.
        QTest::newRow("50 cm length") << 500 << 2400 << 2600.f << 4000 << 2400 << 2600.f;
        QTest::newRow("too wide") << 3600 << 15001 << 2600.f << 3600 << 3000 << 2600.f;
        QTest::newRow("too high") << 3600 << 2400 << 5200.f << 3600 << 2400 << 2500.f;
        QTest::newRow("empty height keeps previous") << 3600 << 2400 << 0.f << 3600 << 2400 << 2700.f;
    }
    void roomSizes()
    {
        QFETCH(int, len);
        QFETCH(int, wid);
        QFETCH(float, hei);
        QFETCH(int, expLen);
        QFETCH(int, expWid);
        QFETCH(float, expHei);
        const RoomSizes s = ValidRoomSizes(len, wid, hei, 2700);
        QCOMPARE(s.length, expLen);
        QCOMPARE(s.width, expWid);
        QCOMPARE(s.height, expHei);
    }

    void rectRoomIsNormalisedToWholeMetres()
    {
        // A 4000 by 3000 room gives four walls, all counted as room walls. X runs from -2000 to
        // 2000 and Z from -2000 to 1000, so the room is centred in X but not in Z.
        MakeRectRoom(scene(), 4000, 3000);
        QCOMPARE(scene().WallCount(), 4);
        QCOMPARE(scene().RoomWallCount, 4);
        QCOMPARE(scene().RoomMinX, -2000);
        QCOMPARE(scene().RoomMinZ, -2000);
        QCOMPARE(scene().RoomMaxX, 2000);
        QCOMPARE(scene().RoomMaxZ, 1000);
        // Clockwise in the plan: right along the top edge first.
        QCOMPARE(scene().Walls[0].StX, -2000);
        QCOMPARE(scene().Walls[0].EnX, 2000);
        QCOMPARE(scene().Walls[0].StZ, -2000);
        QVERIFY(HaveRoom(scene()));
    }

    void floorFollowsANewRoom_data()
    {
        QTest::addColumn<bool>("drawn");
        QTest::newRow("rectangular room") << false;
        QTest::newRow("walls drawn with the mouse") << true;
    }
    void floorFollowsANewRoom()
    {
        QFETCH(bool, drawn);
        // The Scene3d is built before any room exists. Both ways of making a room must still give
        // its floor frame a mesh of at least two faces.
        Scene3d view3d(scene()); // listens from before the room exists, as the design window's does
        if (drawn) {
            WallDrawer d(scene(), 10);
            d.click(0, 0);
            d.click(3000, 0);
            d.click(3000, 2000);
            d.click(0, 2000);
            d.finish();
        } else {
            MakeRectRoom(scene(), 3600, 2400);
        }
        QVERIFY(view3d.floorFrame()->mesh());
        QVERIFY(view3d.floorFrame()->mesh()->faceCount() >= 2);
    }

    void normaliseMovesObjectsAndPodiums()
    {
        const int i = scene().AppendObj();
        scene().SceneObjs[size_t(i)].X = 100;
        scene().SceneObjs[size_t(i)].Z = 100;
        // The podium's corner X values are 0, 500 and 500; the wall runs from -1500 to 1500 along
        // Z = -1500.
        scene().Podiums.push_back({{0, 500, 500}, {0, 0, 500}, 100});
        scene().Walls.push_back({-1500, -1500, 1500, -1500});
        // Normalising shifts everything by the same amount in X. The wall start goes from -1500 to
        // -2000, the object from 100 to -400, and the podium's second corner from 500 to 0, which
        // is a shift of -500 in each case. The object's Z moves from 100 to -400 as well.
        NormaliseRoom(scene());
        QCOMPARE(scene().SceneObjs[size_t(i)].X, -400);
        QCOMPARE(scene().SceneObjs[size_t(i)].Z, -400);
        QCOMPARE(scene().Podiums[0].X[1], 0.f);
        QCOMPARE(scene().Walls[0].StX, -2000);
    }

    void uShapedWallsCloseOnlyForTheFirstRoom()
    {
        WallDrawer d(scene(), 10);
        d.click(0, 0);
        d.click(3000, 0);
        d.click(3000, 2000);
        d.click(0, 2000);
        // Four clicks give three walls. With no room yet, finishing adds the closing wall back to
        // (0,0), and that fourth wall is vertical in the plan, with equal start and end X.
        d.finish();
        QCOMPARE(scene().WallCount(), 4);
        QCOMPARE(scene().Walls[3].EnX - scene().Walls[3].StX, 0);
        // A room exists: new walls stay as drawn.
        WallDrawer e(scene(), 10);
        e.click(200, 200);
        e.click(800, 200);
        e.click(800, 600);
        // Once a room exists, three clicks give only the two drawn walls, 4 + 2 = 6, with no
        // closing wall.
        e.finish();
        QCOMPARE(scene().WallCount(), 6);
    }

    void clickOnFirstPointFinishes()
    {
        WallDrawer d(scene(), 10);
        d.click(0, 0);
        d.click(2000, 0);
        d.click(2000, 2000);
        d.click(0, 2000);
        // The point (3,-4) lies exactly 5 from the first point (0,0), so the click closes the
        // outline and ends drawing without adding a fifth wall.
        QVERIFY(d.click(3, -4)); // within 5 pixels of the first point
        QVERIFY(!d.drawing());
        QCOMPARE(scene().WallCount(), 4);
    }

    void clickOnAnchorAddsNothing()
    {
        WallDrawer d(scene(), 10);
        d.click(0, 0);
        d.click(1000, 0);
        // (1002,3) falls on the last point (1000,0), so no second wall is started and the count
        // stays at 1.
        d.click(1002, 3);
        QCOMPARE(scene().WallCount(), 1);
    }

    void directionSnapsToFiveDegrees()
    {
        scene().Snap2Grid = false;
        WallDrawer d(scene(), 1);
        d.click(0, 0);
        float x, z;
        // Snapping is off and the drawer's scale is 1. The point (1000,180) lies at atan(0.18),
        // about 10.2 degrees, and the direction snaps to 10.
        d.track(1000, 180, x, z); // about 10.2 degrees
        const double deg = qRadiansToDegrees(std::atan2(double(z), double(x)));
        QVERIFY2(std::fabs(deg - 10) < 0.01, qPrintable(QString::number(deg)));
    }

    void tipShowsLengthAndAngle()
    {
        WallDrawer d(scene(), 10);
        d.click(0, 0);
        // The tip gives the length in centimetres: 2000 mm shows as 200. After a second point, the
        // turn from the previous wall is added, here 90.
        QCOMPARE(d.tip(2000, 0), QStringLiteral("200 см"));
        d.click(2000, 0);
        QCOMPARE(d.tip(2000, 1000), QStringLiteral("100 см, 90 °"));
    }

    void podiumHeightMinimumAndCornerCount_data()
    {
        QTest::addColumn<int>("corners");
        QTest::addColumn<int>("slider");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<float>("height");
        // The slider sets the podium height. A value of 2 gives the 50 mm minimum, and 30 gives
        // 300. A podium with only two corners is not kept and is removed from the scene.
        QTest::newRow("slider 2 gives 50 mm") << 4 << 2 << true << 50.f;
        QTest::newRow("slider 30") << 3 << 30 << true << 300.f;
        QTest::newRow("two corners dropped") << 2 << 30 << false << 0.f;
    }
    void podiumHeightMinimumAndCornerCount()
    {
        QFETCH(int, corners);
        QFETCH(int, slider);
        QFETCH(bool, kept);
        QFETCH(float, height);
        PodiumDrawer p(scene(), 10);
        p.click(0, 0);
        // Corners after the first are taken from here; corners - 1 of them are clicked, so 4
        // corners use all three points.
        const float pts[][2] = {{1000, 0}, {1000, 1000}, {0, 1000}};
        for (int i = 0; i < corners - 1; ++i)
            p.click(pts[i][0], pts[i][1]);
        const int podium = p.close();
        QVERIFY(podium >= 0);
        QCOMPARE(scene().Podiums[size_t(podium)].cornerCount(), corners);
        QCOMPARE(PodiumDrawer::EndMakePodium(scene(), podium, slider), kept);
        if (kept)
            QCOMPARE(scene().Podiums[size_t(podium)].Height, height);
        else
            QCOMPARE(scene().PodiumCount(), 0);
    }

    void deletingWallsKeepsObjectsAndPodiums()
    {
        MakeRectRoom(scene(), 3600, 2400);
        scene().AppendObj();
        scene().Podiums.push_back({{0, 500, 500}, {0, 0, 500}, 100});
        // DeleteWalls clears the walls and the room bounds, but objects and podiums stay, and
        // HaveRoom then reports no room.
        DeleteWalls(scene());
        QCOMPARE(scene().WallCount(), 0);
        QCOMPARE(scene().RoomMaxX, 0);
        QCOMPARE(scene().SceneCount(), 1);
        QCOMPARE(scene().PodiumCount(), 1);
        QVERIFY(!HaveRoom(scene()));
    }
};

QTEST_GUILESS_MAIN(RoomTest)
#include "room_test.moc"
