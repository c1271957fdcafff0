// Room construction: rectangular rooms, normalisation, free walls and podiums drawn in mm.

#include "room.h"
#include "scene3d.h"

#include <QtTest>

using namespace scene;

class RoomTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ClearScene();
        GridStep = 20;
        Snap2Grid = true;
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
        MakeRectRoom(4000, 3000);
        QCOMPARE(WallCount(), 4);
        QCOMPARE(RoomWallCount, 4);
        QCOMPARE(RoomMinX, -2000);
        QCOMPARE(RoomMinZ, -2000);
        QCOMPARE(RoomMaxX, 2000);
        QCOMPARE(RoomMaxZ, 1000);
        // Clockwise in the plan: right along the top edge first.
        QCOMPARE(Walls[0].StX, -2000);
        QCOMPARE(Walls[0].EnX, 2000);
        QCOMPARE(Walls[0].StZ, -2000);
        QVERIFY(HaveRoom());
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
        Scene3d view3d; // listens from before the room exists, as the design window's does
        if (drawn) {
            WallDrawer d(10);
            d.click(0, 0);
            d.click(3000, 0);
            d.click(3000, 2000);
            d.click(0, 2000);
            d.finish();
        } else {
            MakeRectRoom(3600, 2400);
        }
        QVERIFY(view3d.floorFrame()->mesh());
        QVERIFY(view3d.floorFrame()->mesh()->faceCount() >= 2);
    }

    void normaliseMovesObjectsAndPodiums()
    {
        const int i = AppendObj();
        SceneObjs[size_t(i)].X = 100;
        SceneObjs[size_t(i)].Z = 100;
        Podiums.push_back({{0, 500, 500}, {0, 0, 500}, 100});
        Walls.push_back({-1500, -1500, 1500, -1500});
        NormaliseRoom();
        QCOMPARE(SceneObjs[size_t(i)].X, -400);
        QCOMPARE(SceneObjs[size_t(i)].Z, -400);
        QCOMPARE(Podiums[0].X[1], 0.f);
        QCOMPARE(Walls[0].StX, -2000);
    }

    void uShapedWallsCloseOnlyForTheFirstRoom()
    {
        WallDrawer d(10);
        d.click(0, 0);
        d.click(3000, 0);
        d.click(3000, 2000);
        d.click(0, 2000);
        d.finish();
        QCOMPARE(WallCount(), 4);
        QCOMPARE(Walls[3].EnX - Walls[3].StX, 0);
        // A room exists: new walls stay as drawn.
        WallDrawer e(10);
        e.click(200, 200);
        e.click(800, 200);
        e.click(800, 600);
        e.finish();
        QCOMPARE(WallCount(), 6);
    }

    void clickOnFirstPointFinishes()
    {
        WallDrawer d(10);
        d.click(0, 0);
        d.click(2000, 0);
        d.click(2000, 2000);
        d.click(0, 2000);
        QVERIFY(d.click(3, -4)); // within 5 pixels of the first point
        QVERIFY(!d.drawing());
        QCOMPARE(WallCount(), 4);
    }

    void clickOnAnchorAddsNothing()
    {
        WallDrawer d(10);
        d.click(0, 0);
        d.click(1000, 0);
        d.click(1002, 3);
        QCOMPARE(WallCount(), 1);
    }

    void directionSnapsToFiveDegrees()
    {
        Snap2Grid = false;
        WallDrawer d(1);
        d.click(0, 0);
        float x, z;
        d.track(1000, 180, x, z); // about 10.2 degrees
        const double deg = qRadiansToDegrees(std::atan2(double(z), double(x)));
        QVERIFY2(std::fabs(deg - 10) < 0.01, qPrintable(QString::number(deg)));
    }

    void tipShowsLengthAndAngle()
    {
        WallDrawer d(10);
        d.click(0, 0);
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
        PodiumDrawer p(10);
        p.click(0, 0);
        const float pts[][2] = {{1000, 0}, {1000, 1000}, {0, 1000}};
        for (int i = 0; i < corners - 1; ++i)
            p.click(pts[i][0], pts[i][1]);
        const int podium = p.close();
        QVERIFY(podium >= 0);
        QCOMPARE(Podiums[size_t(podium)].cornerCount(), corners);
        QCOMPARE(PodiumDrawer::EndMakePodium(podium, slider), kept);
        if (kept)
            QCOMPARE(Podiums[size_t(podium)].Height, height);
        else
            QCOMPARE(PodiumCount(), 0);
    }

    void deletingWallsKeepsObjectsAndPodiums()
    {
        MakeRectRoom(3600, 2400);
        AppendObj();
        Podiums.push_back({{0, 500, 500}, {0, 0, 500}, 100});
        DeleteWalls();
        QCOMPARE(WallCount(), 0);
        QCOMPARE(RoomMaxX, 0);
        QCOMPARE(SceneCount(), 1);
        QCOMPARE(PodiumCount(), 1);
        QVERIFY(!HaveRoom());
    }
};

QTEST_GUILESS_MAIN(RoomTest)
#include "room_test.moc"
