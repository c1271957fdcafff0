// The view widget's drawing: skipped records, the background layer and the selection pass, dimension
// colours, and the report pictures.
#include "view3d.h"
#include "viewpainter.h"
#include "viewpicture.h"
#include "viewtestscene.h"
#include "wincolor.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

int countColor(const QImage &img, int winColor)
{
    const QRgb want = fromWinColor(winColor).rgb() | 0xFF000000u;
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += (line[x] | 0xFF000000u) == want ? 1 : 0;
    }
    return n;
}

// Leftmost column holding the colour, -1 when absent.
int leftmostColumn(const QImage &img, int winColor)
{
    const QRgb want = fromWinColor(winColor).rgb() | 0xFF000000u;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(x, y) | 0xFF000000u) == want) return x;
    return -1;
}

constexpr int Green = 0x00A000;
constexpr int Yellow = 0x00FFFF;
constexpr int Red = 0x0000FF;

} // namespace

class View3dTest : public QObject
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
        scene().ShowGrid = true;
        scene().ShowDims = true;
    }

    void deletedRecordsAreSkipped()
    {
        viewtest::addBox(scene(), 0, 0, 600, 850, 560, "Стол", 0, Green);
        // deleted but with its sketch still in place: the view must skip it by the flag
        const int gone = viewtest::addBox(scene(), 1000, 0, 600, 850, 560, "Стол", 0, Yellow);
        scene().SceneObjs[size_t(gone)].Deleted = true;
        for (int dim : {int(ViewPlan), int(ViewFront)}) {
            View3d v(scene(), tools, nullptr, dim);
            v.resize(600, 400);
            v.OptFit(600, 400, true);
            v.redraw();
            QVERIFY(countColor(v.picture(), Green) > 50);
            QCOMPARE(countColor(v.picture(), Yellow), 0);
        }
    }

    void partsAreDrawnOnlyAsLongLengthPieces()
    {
        const int head = viewtest::addBox(scene(), 0, 0, 600, 850, 560, "Стол", 0, Green);
        const int part = viewtest::addBox(scene(), 0, 0, 300, 300, 300, "", 0, Yellow);
        scene().SceneObjs[size_t(part)].IsPart = true;
        scene().SceneObjs[size_t(part)].Parent = head;
        View3d v(scene(), tools, nullptr, ViewPlan);
        v.resize(600, 400);
        v.OptFit(600, 400, true);
        v.redraw();
        QCOMPARE(countColor(v.picture(), Yellow), 0);
        scene().SceneObjs[size_t(part)].LlGroup = 1;
        v.redraw();
        QVERIFY(countColor(v.picture(), Yellow) > 0);
    }

    void selectionPassRedrawsOverTheBackground()
    {
        viewtest::addBox(scene(), -1000, 0, 600, 850, 560, "Стол", 0, Green);
        const int sel = viewtest::addBox(scene(), 1000, 0, 600, 850, 560, "Стол", 0, Yellow);
        scene().SceneObjs[size_t(sel)].Selected = true;
        View3d v(scene(), tools, nullptr, ViewPlan);
        v.resize(600, 400);
        v.OptFit(600, 400, true);
        v.redraw();
        QVERIFY(countColor(v.picture(), Red) > 50);   // the selection in red
        QCOMPARE(countColor(v.backBuffer(), Red), 0); // the background layer without it
        QVERIFY(countColor(v.backBuffer(), Green) > 50);
        const int before = leftmostColumn(v.picture(), Red);

        const QImage background = v.backBuffer().copy();
        scene().SceneObjs[size_t(sel)].X -= 500;
        v.ShowPic(false, true);
        QCOMPARE(v.backBuffer(), background);
        const int after = leftmostColumn(v.picture(), Red);
        QVERIFY2(qAbs(before - after - qRound(500 * v.GetMeasure())) <= 1,
                 qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        QVERIFY(countColor(v.picture(), Green) > 50);
    }

    void dimensionColours_data()
    {
        QTest::addColumn<int>("roomWidth");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("bright");
        QTest::newRow("4 m room") << 4000 << false << true << false;
        QTest::newRow("4 m room, selection") << 4000 << true << false << true;
        QTest::newRow("room under 1000 mm") << 900 << false << false << false;
    }
    void dimensionColours()
    {
        QFETCH(int, roomWidth);
        QFETCH(bool, selected);
        QFETCH(bool, plain);
        QFETCH(bool, bright);
        viewtest::rectRoom(scene(), 0, 0, roomWidth, 3000);
        const int i = viewtest::addBox(scene(), 300, 280, 600, 850, 560, "Стол", 0, Green);
        scene().SceneObjs[size_t(i)].Selected = selected;
        View3d v(scene(), tools, nullptr, ViewPlan);
        v.resize(800, 600);
        v.OptFit(800, 600, true);
        v.redraw();
        QCOMPARE(countColor(v.picture(), ViewPainter::DimLowerColor) > 0, plain);
        QCOMPARE(countColor(v.picture(), ViewPainter::DimLowerSelColor) > 0, bright);
    }

    void picturesKeepTheViewOnScreen()
    {
        viewtest::rectRoom(scene(), 0, 0, 4000, 3000);
        const int i = viewtest::addBox(scene(), 300, 280, 600, 850, 560, "Стол", 0, Green);
        scene().SceneObjs[size_t(i)].Selected = true;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList names = {"Top.bmp", "Front.bmp", "Side.bmp"};
        const int dims[3] = {ViewPlan, ViewFront, ViewLeft};
        for (int k = 0; k < 3; ++k) {
            View3d v(scene(), tools, nullptr, dims[k]);
            v.resize(700, 500);
            v.OptFit(700, 500, true);
            QVERIFY(v.Zoom(30));
            const ViewTransform before = v.transform();
            QString error;
            QVERIFY2(v.MakePic(dir.path(), &error), qPrintable(error));
            QCOMPARE(v.transform().ViewScale(), before.ViewScale());
            QCOMPARE(v.transform().OriginX(), before.OriginX());
            QCOMPARE(v.transform().OriginY(), before.OriginY());
            const QImage img(dir.filePath(names[k]));
            QCOMPARE(img.size(), QSize(ViewPicture::Width, ViewPicture::Height));
        }
        QVERIFY(!scene().SceneObjs[size_t(i)].Selected); // deselected for the pictures
        QVERIFY(QFile::exists(dir.filePath("Top.bmp")));
    }

    void pictureIsDrawnInBlack()
    {
        viewtest::rectRoom(scene(), 0, 0, 4000, 3000);
        scene().Podiums.push_back({{2000, 3000, 3000, 2000}, {2000, 2000, 3000, 3000}, 150});
        viewtest::addBox(scene(), 300, 280, 600, 850, 560, "Стол", 0, Green);
        const QImage pic = ViewPicture::render(scene(), ViewTransform(ViewPlan));
        QCOMPARE(pic.size(), QSize(1424, 968));
        QCOMPARE(countColor(pic, Green), 0);
        QCOMPARE(countColor(pic, ViewPainter::PodiumColor), 0);
        QCOMPARE(countColor(pic, ViewPainter::WallPenColor), 0);
        // The podium is in the printed plan and elevations too, in black.
        for (int dimension : {int(ViewPlan), int(ViewFront)}) {
            const ViewTransform view(dimension);
            const QImage with = ViewPicture::render(scene(), view);
            const std::vector<Podium> podiums = scene().Podiums;
            scene().Podiums.clear();
            const QImage without = ViewPicture::render(scene(), view);
            scene().Podiums = podiums;
            QVERIFY2(countColor(with, 0) > countColor(without, 0) + 50,
                     qPrintable(QString::number(dimension)));
        }
        QCOMPARE(countColor(pic, ViewPainter::GridColor), 0);
        QVERIFY(countColor(pic, ViewPainter::DimLowerColor) > 0); // dimensions whatever ShowDims
        QVERIFY(countColor(pic, 0) > 1000);

        scene().ShowDims = false;
        View3d v(scene(), tools, nullptr, ViewPlan);
        v.resize(800, 600);
        v.OptFit(800, 600, true);
        v.redraw();
        QVERIFY(countColor(v.picture(), ViewPainter::PodiumColor) > 0);
        QVERIFY(countColor(v.picture(), ViewPainter::WallPenColor) > 0);
        QCOMPARE(countColor(v.picture(), ViewPainter::DimLowerColor), 0);
    }

    void wallsInPlanAreMitredDoubleLines()
    {
        scene().ShowGrid = false;
        scene().ShowDims = false;
        View3d v(scene(), tools, nullptr, ViewPlan);
        v.resize(600, 500);
        v.transform().setScale(0.1f);
        v.transform().setOrigin(50, 50);
        auto wallAt = [&](int x, int y) {
            return (v.picture().pixel(x, y) | 0xFF000000u) ==
                   (fromWinColor(ViewPainter::WallPenColor).rgb() | 0xFF000000u);
        };
        // closed clockwise room: the outer lines meet at the mitre 100 mm outside each corner
        viewtest::rectRoom(scene(), 0, 0, 4000, 3000);
        v.redraw();
        QVERIFY(wallAt(40, 40) && wallAt(450, 40) && wallAt(450, 360) && wallAt(40, 360));
        QVERIFY(wallAt(50, 50) && wallAt(450, 350));
        QVERIFY(!wallAt(45, 45)); // no cap inside a closed chain

        // an open chain (three walls of a U) is closed at both ends by a short stroke
        scene().Walls.pop_back();
        v.redraw();
        QVERIFY(wallAt(50, 355));  // from the end of the last wall to its offset line
        QVERIFY(wallAt(50, 45));   // from the start of the first wall to its offset line
        QVERIFY(!wallAt(40, 200)); // the removed wall's outer line is gone
    }

    void pictureIntoMissingFolderFails()
    {
        View3d v(scene(), tools, nullptr, ViewPlan);
        QString error;
        QVERIFY(!v.MakePic("/nonexistent/folder/for/pictures", &error));
        QVERIFY(!error.isEmpty());
    }

    void resizeAndZoom()
    {
        View3d v(scene(), tools, nullptr, ViewPlan);
        v.resize(400, 300);
        v.show(); // a hidden widget gets its resize events only when shown
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.OptFit(-1, -1, true);
        const float s = v.GetMeasure();
        v.resize(800, 450);
        QVERIFY(qFuzzyCompare(v.GetMeasure(), 2 * s));
        QCOMPARE(v.picture().size(), QSize(800, 450));

        QSignalSpy spy(&v, &View3d::zoomed);
        v.transform().setScale(10.5f);
        QVERIFY(!v.Zoom(30));
        QCOMPARE(v.GetMeasure(), 10.5f);
        QCOMPARE(spy.count(), 0);
        QVERIFY(v.Zoom(-30));
        QCOMPARE(spy.count(), 1);

        // Zooming about a pixel keeps the scene point under it; the window's wheel uses this.
        const QPointF at(120, 80);
        const ViewTransform &t = v.transform();
        const QPointF mm(t.pixelToH(float(at.x())), t.pixelToV(float(at.y())));
        QVERIFY(v.ZoomAt(15, at));
        QCOMPARE(spy.count(), 2);
        QVERIFY(std::abs(t.pixelToH(float(at.x())) - mm.x()) < 0.01);
        QVERIFY(std::abs(t.pixelToV(float(at.y())) - mm.y()) < 0.01);
    }
};

QTEST_MAIN(View3dTest)
#include "view3d_test.moc"
