// The view widget's drawing: skipped records, the background layer and the selection pass, labels kept
// between redraws, dimension colours, and the report pictures.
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

// A handle part of w x h mm on the front of a head, its middle at x, y mm above the floor.
int addHandle(scene::Scene &scene, int head, int x, int y, int w = 100, int h = 20)
{
    const SceneObj &hd = scene.SceneObjs[size_t(head)];
    const int frontZ = hd.Z + int(hd.Views[0].Outline[2].v);
    const int i = scene.AppendObj();
    SceneObj &p = scene.SceneObjs[size_t(i)];
    p.IsPart = true;
    p.Parent = head;
    p.Kind = KindHandle;
    p.X = x;
    p.Y = -y;
    p.Z = frontZ;
    ObjFace f;
    const float hw = w / 2.0f, hh = h / 2.0f;
    f.V = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 30}, {-hw, hh, 30}};
    p.Faces.push_back(f);
    p.FaceCount = 1;
    return i;
}

// What a fresh view of the same size and transform draws: the reference for a view that kept its labels
// or restored part of its picture.
QImage freshPicture(scene::Scene &scene, scene::ToolState &tools, const View3d &like)
{
    View3d v(scene, tools, nullptr, like.Dimension());
    v.resize(like.size());
    v.transform() = like.transform();
    v.redraw();
    return v.picture().copy();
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

    // A view lays its labels out again when a record changes, and only then: after each kind of change
    // its picture equals a fresh view's, pixel for pixel.
    void labelsFollowRecordChanges_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<QString>("change");
        const char *plan[] = {"move",   "rename", "widen",  "turn",
                              "delete", "select", "append", "grow outline"};
        for (const char *c : plan)
            QTest::newRow(qPrintable(QStringLiteral("plan, ") + c)) << int(ViewPlan) << QString(c);
        const char *front[] = {"move", "rename", "level line", "handle", "select"};
        for (const char *c : front)
            QTest::newRow(qPrintable(QStringLiteral("front, ") + c)) << int(ViewFront) << QString(c);
    }
    void labelsFollowRecordChanges()
    {
        QFETCH(int, dimension);
        QFETCH(QString, change);
        viewtest::rectRoom(scene(), 0, 0, 3000, 2400);
        // Neighbours close enough for their names to wrap and keep off each other and the handle.
        const int a =
            viewtest::addBox(scene(), 400, 300, 600, 850, 560, "Шкаф нижний 600 две двери", 0, Green);
        const int b =
            viewtest::addBox(scene(), 1000, 300, 600, 850, 560, "Шкаф нижний 600 под мойку", 0, Green);
        viewtest::addBox(scene(), 1600, 300, 400, 850, 560, "Стол 400", 0, Green);
        viewtest::addBox(scene(), 1000, 300, 600, 700, 320, "Шкаф верхний 600", 1400, Green);
        // A large handle on the second front: its name keeps clear of it.
        const int handle = addHandle(scene(), b, 1000, 600, 500, 500);
        View3d v(scene(), tools, nullptr, dimension);
        v.resize(640, 480);
        v.OptFit(640, 480, true);
        v.redraw();
        QCOMPARE(v.picture(), freshPicture(scene(), tools, v));
        const QImage before = v.picture().copy();

        SceneObj &o = scene().SceneObjs[size_t(a)];
        if (change == "move") {
            o.X += 150;
        } else if (change == "rename") {
            o.ModelName = QStringLiteral("Шкаф нижний 600 одна дверь");
        } else if (change == "widen") {
            o.Width = 800;
            o.Views[0].Outline[1].h = o.Views[0].Outline[2].h = 400;
        } else if (change == "grow outline") {
            o.Views[0].Outline[2].v = o.Views[0].Outline[3].v = 400;
        } else if (change == "turn") {
            viewtest::turnQuarters(o, 1);
        } else if (change == "delete") {
            o.Deleted = true;
        } else if (change == "select") {
            o.Selected = true;
        } else if (change == "append") {
            viewtest::addBox(scene(), 400, 900, 600, 850, 560, "Шкаф нижний 600 две двери", 0, Green);
        } else if (change == "level line") {
            // A drawer edge across the front, changed where it is stored.
            SceneObj &f = scene().SceneObjs[size_t(a)];
            f.Views[1].addLine(-300, 780, 300, 780);
            v.redraw();
            QCOMPARE(v.picture(), freshPicture(scene(), tools, v));
            f.Views[1].StY[size_t(f.Views[1].lineCount() - 1)] = 420;
            f.Views[1].EnY[size_t(f.Views[1].lineCount() - 1)] = 420;
        } else if (change == "handle") {
            for (Vec3f &p : scene().SceneObjs[size_t(handle)].Faces[0].V)
                p.y += 300;
        }
        v.redraw();
        QVERIFY2(v.picture() != before, "the change shows");
        QCOMPARE(v.picture(), freshPicture(scene(), tools, v));
    }

    // Dragging redraws the selection over the background layer, putting back only what the last move drew
    // over: after every move the picture equals a full redraw, with no trace of the earlier positions.
    void dragLeavesNoTrace_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::newRow("plan") << int(ViewPlan);
        QTest::newRow("front") << int(ViewFront);
    }
    void dragLeavesNoTrace()
    {
        QFETCH(int, dimension);
        viewtest::rectRoom(scene(), 0, 0, 5000, 3000);
        scene().Podiums.push_back({{3500, 4500, 4500, 3500}, {2000, 2000, 2800, 2800}, 150});
        viewtest::addBox(scene(), 4400, 300, 600, 850, 560, "Шкаф нижний 600 две двери", 0, Green);
        const int sel =
            viewtest::addBox(scene(), 500, 300, 600, 850, 560, "Шкаф нижний 600 под мойку", 0, Yellow);
        addHandle(scene(), sel, 500, 780);
        for (int i = sel; i < scene().SceneCount(); ++i)
            scene().SceneObjs[size_t(i)].Selected = true;
        View3d v(scene(), tools, nullptr, dimension);
        v.resize(640, 480);
        v.OptFit(640, 480, true);
        v.redraw();
        const QImage background = v.backBuffer().copy();
        // Right along the wall, then out of the picture and back in.
        const int steps[][2] = {{40, 0}, {40, 0}, {300, 10}, {600, 700}, {9000, 0}, {-9000, 0}, {-700, -710}};
        for (const auto &d : steps) {
            for (int i = sel; i < scene().SceneCount(); ++i) {
                scene().SceneObjs[size_t(i)].X += d[0];
                scene().SceneObjs[size_t(i)].Z += d[1];
            }
            v.ShowPic(false, true);
            QCOMPARE(v.backBuffer(), background);
            QCOMPARE(v.picture(), freshPicture(scene(), tools, v));
        }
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
