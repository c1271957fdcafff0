// The scene's line picture and the model preview pictures.

#include "lineboxes.h"
#include "objsketch.h"
#include "scene.h"
#include "scenepicture.h"
#include "toolstate.h"

#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

// Bounding box of the black pixels.
QRect inkBox(const QImage &img)
{
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void makeRoom(scene::Scene &scene, int w, int d)
{
    scene.Walls = {{0, 0, w, 0}, {w, 0, w, d}, {w, d, 0, d}, {0, d, 0, 0}};
    scene.RoomWallCount = 4;
    scene.RoomHeight = 2700;
}

} // namespace

class SceneLineTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

private slots:
    void init() { scene().ClearScene(); }
    void cleanupTestCase() { scene().ClearScene(); }

    void pictureIsFittedToTheObjects_data();
    void pictureIsFittedToTheObjects();
    void noLiveObjectGivesNoPicture();
    void hiddenObjectLeavesNoTrace();
    void edgesAreTwoPixelsWide();
    void previewShowsTheModelShaded();
};

void SceneLineTest::pictureIsFittedToTheObjects_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::newRow("front") << 180.0 << 8.5;
    QTest::newRow("camera start") << 180.0 << 12.857;
    QTest::newRow("from the left above") << 140.0 << 30.0;
}

void SceneLineTest::pictureIsFittedToTheObjects()
{
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    linetest::appendCabinet(scene(), 3000, 200, 600, 720, 560);
    ScenePicture pic(scene());
    const QImage alone = pic.render(azimuth, elevation);
    QCOMPARE(alone.size(), QSize(ScenePicture::Width, ScenePicture::Height));
    // one cabinet fills the picture up to the margin of 3 % in at least one direction, and no edge
    // comes nearer to the picture's border than that (a document prints the picture to its frame)
    const QRect ink = inkBox(alone);
    QVERIFY(!ink.isNull());
    const int mx = int(ScenePicture::Width * 0.03), my = int(ScenePicture::Height * 0.03);
    const bool fillsWidth = ink.left() <= mx + 3 && ink.right() >= ScenePicture::Width - mx - 4;
    const bool fillsHeight = ink.top() <= my + 3 && ink.bottom() >= ScenePicture::Height - my - 4;
    const bool clear = ink.left() >= mx - 3 && ink.top() >= my - 3 &&
                       ink.right() <= ScenePicture::Width - mx + 3 &&
                       ink.bottom() <= ScenePicture::Height - my + 3;
    QVERIFY2((fillsWidth || fillsHeight) && clear,
             qPrintable(
                 QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));

    // in a large room the fitting stays on the cabinet; the walls run off the picture
    makeRoom(scene(), 8000, 5000);
    const QImage inRoom = pic.render(azimuth, elevation);
    QCOMPARE(inRoom.size(), alone.size());
    const QRect all = inkBox(inRoom);
    QVERIFY(all.contains(ink));
    QVERIFY(all.width() > ink.width() || all.height() > ink.height());
}

void SceneLineTest::noLiveObjectGivesNoPicture()
{
    makeRoom(scene(), 4000, 3000);
    ScenePicture pic(scene());
    QVERIFY(pic.render(180, 12).isNull());
    const int i = linetest::appendBox(scene(), 0, 0, 0, 600, 720, 560);
    scene().DeleteObj(i);
    QVERIFY(pic.render(180, 12).isNull());
}

void SceneLineTest::hiddenObjectLeavesNoTrace()
{
    // A small box right behind a large one, seen straight from the front: the picture is the same
    // with and without it.
    linetest::appendBox(scene(), 0, 0, 1000, 1200, 1000, 600);
    ScenePicture pic(scene());
    const QImage without = pic.render(180, 8.5);
    const int hidden = linetest::appendBox(scene(), 300, -200, 500, 400, 400, 300);
    const QImage with = pic.render(180, 8.5);
    QCOMPARE(with, without);
    // once it stands in front, it shows
    scene().SceneObjs[size_t(hidden)].Z = 1700;
    QVERIFY(pic.render(180, 8.5) != without);
}

void SceneLineTest::edgesAreTwoPixelsWide()
{
    linetest::appendBox(scene(), 0, 0, 0, 1000, 1000, 100);
    ScenePicture pic(scene());
    const QImage img = pic.render(180, 8.5);
    // a vertical edge of the square: every black run across a row in the middle is 2 pixels wide
    const int y = ScenePicture::Height / 2;
    int run = 0, runs = 0;
    for (int x = 0; x < img.width(); ++x) {
        if (qGray(img.pixel(x, y)) < 128) {
            ++run;
        } else if (run) {
            QCOMPARE(run, 2);
            run = 0;
            ++runs;
        }
    }
    QCOMPARE(runs, 2);
}

void SceneLineTest::previewShowsTheModelShaded()
{
    const int i = linetest::appendBox(scene(), 0, 0, 0, 600, 720, 560);
    LineRenderer r;
    r.collectRecord(scene(), i);
    const QImage img = PreviewFromFront(r, 100);
    QCOMPARE(img.size(), QSize(100, 100));
    int fill = 0, black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb p = img.pixel(x, y);
            if (p == qRgb(0xE7, 0xEF, 0xEF))
                ++fill;
            else if (qGray(p) < 60)
                ++black;
        }
    QVERIFY(fill > 2000);
    QVERIFY(black > 100);
    // seen from the right of the front and from above: front, right side and top show, so three
    // differently oriented edges meet near the top right corner; the picture is not symmetric
    QVERIFY(img.mirrored(true, false) != img);
}

QTEST_GUILESS_MAIN(SceneLineTest)
#include "sceneline_test.moc"
