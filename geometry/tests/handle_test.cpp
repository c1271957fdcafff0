// Door handles: position codes and offsets, orientation turn, suite offsets, outline sketch,
// the default handle when a file is missing or damaged.
#include "cmakefront.h"
#include "dhands.h"
#include "frontrec.h"
#include "geomtestutil.h"
#include "handlerec.h"
#include "scene.h"
#include "toolstate.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace geometry;
using geomtest::MsgCatcher;

namespace
{
// Joins the test data folder under the source directory to a file name; the folder path is a
// string literal built at compile time, so nothing here depends on the working directory.
QString dataPath(const QString &name)
{
    return QStringLiteral(ZOLVIK_SOURCE_DIR "/geometry/tests/data/") + name;
}

// Objects of the test catalogue: number -> model file
const std::map<int, QString> g_files{{1, "bar"},      {2, "knob"},    {3, "upright"},
                                     {4, "nohandle"}, {5, "invalid"}, {6, ""}};

// The handle objects of the test: the files of g_files.
HandleCatalogEntry lookup(int nr, bool noPrice, int)
{
    // A number absent from g_files returns the entry as default-constructed, with no name, article
    // or file; unknownObjectIsMadeAsNotFound relies on this. Entry 6 is found but has an empty
    // file name, and entry 4 names a file that copyHandles never copies.
    HandleCatalogEntry e;
    auto it = g_files.find(nr);
    if (it == g_files.end()) return e;
    e.Found = true;
    e.Name = "Ручка " + QString::number(nr);
    e.Art = "R" + QString::number(nr);
    e.XFile = it->second;
    // With noPrice the price is 0; otherwise every found entry costs 12.5, which
    // positionCodesAndOffsets compares against.
    e.Price = noPrice ? 0 : 12.5f;
    return e;
}
} // namespace

class HandleTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    // Reset in init so tool settings from one test do not reach the next.
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

    // Serves as the session's BasePath; handle models are looked up under its xfiles/doorhandles
    // folder. It lives for the whole run, so files copied by one test stay for the next.
    QTemporaryDir m_base;
    // Index of the door that init makes for each test; -1 until then.
    int m_front = -1;

    // QFile::copy does not overwrite, so files left by an earlier test stay as they are and the
    // ignored failures are harmless. Default.x is removed first so that withDefault false really
    // leaves the folder without it. nohandle.x is never copied, which gives object 4 its missing
    // file.
    void copyHandles(bool withDefault)
    {
        const QString dir = m_base.path() + "/xfiles/doorhandles/";
        QDir().mkpath(dir);
        for (const char *n : {"bar.x", "knob.x", "upright.x", "invalid.x"})
            QFile::copy(dataPath(n), dir + n);
        QFile::remove(dir + "Default.x");
        if (withDefault) QFile::copy(dataPath("Default.x"), dir + "Default.x");
    }

    // A door 396 x 716 x 20 standing at X 1000, Z 300, its base 100 mm above the floor.
    int makeFront()
    {
        // Built without a design lookup, so the door is made from the arguments alone.
        cMakeFront m;
        DoFrontArgs a;
        a.H = 716;
        a.W = 396;
        a.D = 20;
        // 10 cm puts the door's base 100 mm up, which the expected Y values below show as -100.
        a.HeightPosCm = 10;
        a.X = 1000;
        a.Z = 300;
        return m.DoFront(scene(), a);
    }

private slots:
    void initTestCase() { QVERIFY(m_base.isValid()); }
    // BasePath must be set before any handle is made, since MakeDHand resolves the model files
    // through it. Clearing the mesh cache keeps meshes loaded in earlier tests, such as Default.x
    // before it was removed, from being reused.
    void init()
    {
        m_fixture.emplace();
        scene().session().BasePath = m_base.path();
        tools = {};
        geomtest::resetScene(scene());
        ClearHandleMeshCache();
        copyHandles(true);
        m_front = makeFront();
        QVERIFY(m_front >= 0);
    }

    void positionCodesAndOffsets_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("posX");
        QTest::addColumn<int>("posY");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("z");
        QTest::addColumn<bool>("turned");
        // bar 128 x 12 x 30; front centre X 1000, base Y -100, top edge Y -816; surface Z 310
        QTest::newRow("bar left top, lying")
            << 1 << 1 << 1 << false << 1000 - (198 - 35 - 64) << -100 - (716 - 35) << 325 << false;
        // Standing, the bar's 128 mm length runs up the door, so its half length moves into Y:
        // -100 - (716 - 35 - 64) = -717, while X is 1000 + 163 = 1163.
        QTest::newRow("bar right top, standing")
            << 1 << 2 << 1 << true << 1000 + (198 - 35) << -100 - (716 - 35 - 64) << 325 << true;
        QTest::newRow("bar centre bottom, lying")
            << 1 << 0 << 2 << false << 1000 << -100 - 35 << 325 << false;
        QTest::newRow("bar centred, lying") << 1 << 0 << 0 << false << 1000 << -100 - 358 << 325 << false;
        // upright 12 x 160: already stands; asked to lie it is turned
        QTest::newRow("upright standing bottom")
            << 3 << 0 << 2 << true << 1000 << -100 - 35 - 80 << 325 << false;
        // Lying, the upright's 160 mm length runs across the door: X = 1000 + (198 - 35 - 80) =
        // 1083, and the record is marked turned.
        QTest::newRow("upright lying right")
            << 3 << 2 << 0 << false << 1000 + (198 - 35 - 80) << -100 - 358 << 325 << true;
        // knob 30 x 30 x 25: 310 + 12.5 rounds to the even 322
        QTest::newRow("knob centre") << 2 << 0 << 0 << false << 1000 << -458 << 322 << false;
    }
    // Each row places one handle on the door from init and checks its position, kind, catalogue
    // data and its links to the front.
    void positionCodesAndOffsets()
    {
        QFETCH(int, object);
        QFETCH(int, posX);
        QFETCH(int, posY);
        QFETCH(bool, vertical);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, z);
        QFETCH(bool, turned);
        MsgCatcher msgs;
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = object;
        a.PosX = posX;
        a.PosY = posY;
        a.OffsetX = 35;
        a.OffsetY = 35;
        a.Front = m_front;
        a.Vertical = vertical;
        const int h = MakeDHand(scene(), a);
        QVERIFY2(h >= 0, qPrintable(msgs.all()));
        // All the files used by these rows exist, so no message may appear.
        QVERIFY2(msgs.msgs.isEmpty(), qPrintable(msgs.all()));
        const scene::SceneObj &o = scene().SceneObjs[size_t(h)];
        QCOMPARE(o.X, x);
        QCOMPARE(o.Y, y);
        QCOMPARE(o.Z, z);
        QCOMPARE(int(o.Kind), int(scene::KindHandle));
        QVERIFY(o.IsPart);
        // SubIndex links the scene object to its handle record, and the record points back to the
        // front it sits on.
        const scene::HandleRec &hr = scene().Handles[size_t(o.SubIndex)];
        QCOMPARE(hr.Turned, turned);
        QCOMPARE(hr.Front, m_front);
        QCOMPARE(FindDHand(scene(), m_front, false), h);
        QCOMPARE(o.Name, QString("Ручка %1").arg(object));
        QCOMPARE(o.Price, 12.5f);
    }

    // Types 0 and 1 choose the big handle (101), types 2 and 3 the little one (102). DhHCenter
    // sets PosX to 0 only for lying handles, and DhVCenter sets PosY to 0 only for standing ones.
    // For example, the row horizontal little keeps (2, 2) even with vCenter set.
    void suiteOffsets_data()
    {
        QTest::addColumn<int>("dhposx");
        QTest::addColumn<int>("dhposy");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hCenter");
        QTest::addColumn<bool>("vCenter");
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("posX");
        QTest::addColumn<int>("posY");
        QTest::addColumn<float>("offX");
        QTest::addColumn<float>("offY");
        // suite: big 101, little 102; horizontal 30/40, vertical 50/60
        QTest::newRow("horizontal big")
            << 1 << 1 << false << 0 << false << false << 101 << 1 << 1 << 30.f << 40.f;
        QTest::newRow("horizontal centred")
            << 2 << 1 << false << 1 << true << false << 101 << 0 << 1 << 30.f << 40.f;
        QTest::newRow("horizontal little")
            << 2 << 2 << false << 2 << false << true << 102 << 2 << 2 << 30.f << 40.f;
        QTest::newRow("vertical") << 1 << 1 << true << 3 << true << false << 102 << 1 << 1 << 50.f << 60.f;
        QTest::newRow("vertical centred")
            << 2 << 1 << true << 0 << false << true << 101 << 2 << 0 << 50.f << 60.f;
    }
    // HandlePlacementFor works on the suite parameters alone; the scene and the door play no part
    // here.
    void suiteOffsets()
    {
        QFETCH(int, dhposx);
        QFETCH(int, dhposy);
        QFETCH(bool, vertical);
        QFETCH(int, type);
        QFETCH(bool, hCenter);
        QFETCH(bool, vCenter);
        SuiteHandleParams s;
        s.dhandlebig = 101;
        s.dhandlelittle = 102;
        s.DhHLeft = 30;
        s.DhHTop = 40;
        s.DhVLeft = 50;
        s.DhVTop = 60;
        s.DhHCenter = hCenter;
        s.DhVCenter = vCenter;
        const HandlePlacement p = HandlePlacementFor({dhposx, dhposy, vertical, type}, s);
        QTEST(p.ObjectNr, "object");
        QTEST(p.PosX, "posX");
        QTEST(p.PosY, "posY");
        QTEST(p.OffsetX, "offX");
        QTEST(p.OffsetY, "offY");
        QCOMPARE(p.Vertical, vertical);
    }

    // The knob adds eight lines to the front's view 1 and eight points to its first face's LineSt.
    // The first new point lies at 358, half the door's 716 mm height.
    void outlineOnTheFrontSketch()
    {
        const int before = scene().SceneObjs[size_t(m_front)].Views[1].lineCount();
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = 2; // knob: an octagon
        a.Front = m_front;
        const int h = MakeDHand(scene(), a);
        QVERIFY(h >= 0);
        // the handle's record was appended: the front is looked up again
        const scene::SceneObj &f = scene().SceneObjs[size_t(m_front)];
        QCOMPARE(f.Views[1].lineCount(), before + 8);
        QCOMPARE(int(f.Faces[0].LineSt.size()), 8);
        // the octagon lies around the handle's centre on the circle of its half width, at mid
        // height (the knob's own octagon is turned 22.5 degrees, so it is 2 x 15 cos 22.5 wide)
        QVERIFY(std::fabs(f.Views[1].StX[size_t(before)] - 15 * std::cos(M_PI / 8)) < 0.01);
        QCOMPARE(f.Views[1].StY[size_t(before)], 358.0f);
        // asking again for a bar replaces the outline and keeps the record
        a.ObjectNr = 1;
        // Asking again on the same front returns the same index and swaps the octagon for the
        // bar's four-sided outline; the handle table still holds one record.
        QCOMPARE(MakeDHand(scene(), a), h);
        QCOMPARE(f.Views[1].lineCount(), before + 4);
        QCOMPARE(int(f.Faces[0].LineSt.size()), 4);
        QCOMPARE(int(scene().Handles.size()), 1);
    }

    // ReselectDoorHandles copies each front's selection to its handle, both when it is set and
    // when it is cleared.
    void selectionFollowsTheFront()
    {
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = 1;
        a.Front = m_front;
        const int h = MakeDHand(scene(), a);
        scene().SceneObjs[size_t(m_front)].Selected = true;
        ReselectDoorHandles(scene());
        QVERIFY(scene().SceneObjs[size_t(h)].Selected);
        scene().SceneObjs[size_t(m_front)].Selected = false;
        ReselectDoorHandles(scene());
        QVERIFY(!scene().SceneObjs[size_t(h)].Selected);
    }

    // The message names the missing file, Default.x is built in its place, and the handle record
    // keeps the name that was asked for.
    void missingFileFallsBackToDefault()
    {
        MsgCatcher msgs;
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = 4;
        a.Front = m_front;
        const int h = MakeDHand(scene(), a);
        QVERIFY(h >= 0);
        QCOMPARE(msgs.msgs.size(), 1);
        QCOMPARE(msgs.msgs[0].title, QString("Загрузка"));
        QCOMPARE(msgs.msgs[0].text, "Файл " + m_base.path() +
                                        "/xfiles/doorhandles/nohandle.x не найден.\nБудет использован макет "
                                        "простейшей ручки");
        QCOMPARE(scene().SceneObjs[size_t(h)].Width, 10); // Default.x is 96 mm wide: 10 cm
        QCOMPARE(scene().Handles[0].MeshName, QString("doorhandles/nohandle"));
    }

    // An empty file name goes straight to Default.x without any message.
    void noModelFileMeansDefault()
    {
        MsgCatcher msgs;
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = 6;
        a.Front = m_front;
        QVERIFY(MakeDHand(scene(), a) >= 0);
        QVERIFY(msgs.msgs.isEmpty());
        QCOMPARE(scene().Handles[0].MeshName, QString("doorhandles/Default"));
    }

    // An unreadable file gives a single message naming the file and the read error, and a handle
    // is still made.
    void damagedFileIsReportedAndReplaced()
    {
        MsgCatcher msgs;
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = 5;
        a.Front = m_front;
        QVERIFY(MakeDHand(scene(), a) >= 0);
        QCOMPARE(msgs.msgs.size(), 1);
        QVERIFY2(msgs.msgs[0].text.contains("invalid.x: Ошибка чтения файла .x"), qPrintable(msgs.all()));
    }

    // With Default.x removed there is nothing to fall back on: MakeDHand returns -1 and adds no
    // record. The first message is about nohandle.x and the second about Default.x.
    void noDefaultMeansNoHandle()
    {
        copyHandles(false);
        MsgCatcher msgs;
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = 4;
        a.Front = m_front;
        const int count = scene().SceneCount();
        QCOMPARE(MakeDHand(scene(), a), -1);
        QCOMPARE(scene().SceneCount(), count);
        QCOMPARE(msgs.msgs.size(), 2);
        QCOMPARE(msgs.msgs[1].text, "Файл " + m_base.path() + "/xfiles/doorhandles/Default.x не найден");
    }

    // 77 is not in g_files, so the lookup reports the object as not found, and the handle is still
    // made under a placeholder name with no article.
    void unknownObjectIsMadeAsNotFound()
    {
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = 77;
        a.Front = m_front;
        const int h = MakeDHand(scene(), a);
        QVERIFY(h >= 0);
        QCOMPARE(scene().SceneObjs[size_t(h)].Name, QString("Не найдена"));
        QCOMPARE(scene().SceneObjs[size_t(h)].Art, QString());
    }

    // A door 600 mm wide curved on a 600 mm radius at the origin, with the bar on its right (PosX
    // 2). RoundFaces runs after the handle is placed, so the handle and its outline must follow
    // the bend.
    void handleOnCurvedFrontFollowsTheSurface()
    {
        cMakeFront m;
        DoFrontArgs fa;
        fa.H = 716;
        fa.W = 600;
        fa.D = 20;
        fa.Radius = 600;
        fa.X = 0;
        fa.Z = 0;
        const int front = m.DoFront(scene(), fa);
        MakeDHandArgs a;
        a.Lookup = lookup;
        a.ObjectNr = 1;
        a.PosX = 2;
        a.OffsetX = 35;
        a.Front = front;
        const int h = MakeDHand(scene(), a);
        m.RoundFaces(scene());
        const scene::SceneObj &o = scene().SceneObjs[size_t(h)];
        const scene::SceneObj &f = scene().SceneObjs[size_t(front)];
        // the handle turns with the surface: clockwise seen from above on the right-hand side
        QVERIFY(o.turnDegrees() > 180);
        QVERIFY(o.X > 150);
        QVERIFY(o.Z < f.Depth0 + 15);
        // its outline was carried onto the bent surface
        for (const scene::Vec3f &p : f.Faces[0].LineSt)
            QVERIFY(p.z < f.Depth0 + 0.5f);
    }
};

// No GUI application is needed here, unlike the 3D view test.
QTEST_GUILESS_MAIN(HandleTest)
#include "handle_test.moc"
