// Projection, sketch choice, zoom limits, fitting and grid thinning of the 2D views.
#include "scene.h"
#include "toolstate.h"
#include "viewgrid.h"
#include "viewtestscene.h"
#include "viewtransform.h"

#include <QtTest>
#include <optional>

using namespace scene;

// Each name_data slot feeds rows into the test of the same name, and QtTest calls init before
// every test function, so every test starts from an empty scene.
class ViewTransformTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }
private slots:
    // ClearScene empties the fixture, so boxes added by one test never reach the fits of the next.
    void init() { scene().ClearScene(); }

    void projection_data()
    {
        QTest::addColumn<int>("dim");
        // In the plan X runs right and Z runs down the picture: (400 + 100 × 0.5, 300 + 300 × 0.5)
        // = (450, 450).
        QTest::addColumn<QPointF>("expected");
        // point (100, -850, 300) at 0.5 px/mm, origin (400, 300)
        QTest::newRow("plan") << int(ViewPlan) << QPointF(450, 450);
        // Front: h = 450 and v = 300 + (−850) × 0.5 = −125, so Y, negative above the floor, maps
        // straight onto pixel rows.
        QTest::newRow("front") << int(ViewFront) << QPointF(450, -125);
        // The left view takes Z as its horizontal, 400 + 300 × 0.5 = 550; the right view mirrors
        // it, 400 − 150 = 250.
        QTest::newRow("left") << int(ViewLeft) << QPointF(550, -125);
        QTest::newRow("right") << int(ViewRight) << QPointF(250, -125);
    }
    void projection()
    {
        QFETCH(int, dim);
        QFETCH(QPointF, expected);
        ViewTransform v(dim);
        v.setScale(0.5f);
        v.setOrigin(400, 300);
        QCOMPARE(v.project(100, -850, 300), expected);
        // and back from the pixel to the view's own millimetres
        QCOMPARE(qRound(v.pixelToH(float(expected.x()))), qRound(v.hOf(100, 300)));
        QCOMPARE(qRound(v.pixelToV(float(expected.y()))), qRound(v.vOf(-850, 300)));
    }

    void projectionRounds()
    {
        ViewTransform v(ViewPlan);
        v.setScale(0.1f);
        v.setOrigin(10.4f, 10.6f);
        // 10.4 + 3 × 0.1 = 10.7 and 10.6 + 0.3 = 10.9: project rounds to the nearest pixel, here
        // 11 both ways.
        QCOMPARE(v.project(3, 0, 3), QPointF(11, 11));
    }

    void sketchIndex_data()
    {
        QTest::addColumn<int>("dim");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<int>("angleRest");
        QTest::addColumn<int>("sketch");
        // Sketch numbers follow addBox's views: at quarter 1, for example, the front view draws
        // sketch 4, the right side.
        const int front[4] = {1, 4, 3, 2}, left[4] = {2, 1, 4, 3}, right[4] = {4, 3, 2, 1};
        for (int q = 0; q < 4; ++q) {
            QTest::addRow("plan q%d", q) << int(ViewPlan) << q << 0 << 0;
            QTest::addRow("front q%d", q) << int(ViewFront) << q << 0 << front[q];
            QTest::addRow("left q%d", q) << int(ViewLeft) << q << 0 << left[q];
            QTest::addRow("right q%d", q) << int(ViewRight) << q << 0 << right[q];
        }
        // Quarter 4 is a full turn and selects the same sketch as quarter 0.
        QTest::newRow("full turn kept as quarter 4") << int(ViewFront) << 4 << 0 << 1;
        // Any rest angle off the quarters switches the elevations to sketch 5 (front) or 6
        // (sides), whatever the quarter; the plan stays on sketch 0.
        QTest::newRow("30 degrees, front") << int(ViewFront) << 0 << 30 << 5;
        QTest::newRow("30 degrees, left") << int(ViewLeft) << 1 << 30 << 6;
        QTest::newRow("30 degrees, right") << int(ViewRight) << 2 << 30 << 6;
        QTest::newRow("30 degrees, plan") << int(ViewPlan) << 1 << 30 << 0;
    }
    void sketchIndex()
    {
        QFETCH(int, dim);
        QFETCH(int, quarter);
        QFETCH(int, angleRest);
        QFETCH(int, sketch);
        QCOMPARE(SketchIndex(dim, quarter, angleRest), sketch);
    }

    void facesView_data()
    {
        QTest::addColumn<int>("dim");
        QTest::addColumn<int>("facingQuarter");
        QTest::newRow("front") << int(ViewFront) << 0;
        QTest::newRow("left") << int(ViewLeft) << 1;
        QTest::newRow("right") << int(ViewRight) << 3;
    }
    void facesView()
    {
        QFETCH(int, dim);
        QFETCH(int, facingQuarter);
        // Exactly one quarter faces each elevation, while the plan counts as facing at any
        // quarter, checked here with quarter 2.
        for (int q = 0; q < 4; ++q)
            QCOMPARE(FacesView(dim, q), q == facingQuarter);
        QVERIFY(FacesView(ViewPlan, 2));
    }

    void zoom_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("percent");
        QTest::addColumn<bool>("changes");
        QTest::newRow("in at 1") << 1.0f << 30.0f << true;
        QTest::newRow("out at 1") << 1.0f << -30.0f << true;
        // Zooming in is refused above 10 px/mm and zooming out below 0.01; the opposite direction
        // still works, so a view past a limit can come back.
        QTest::newRow("in above 10") << 10.5f << 30.0f << false;
        QTest::newRow("out above 10") << 10.5f << -30.0f << true;
        QTest::newRow("out below 0.01") << 0.009f << -30.0f << false;
        QTest::newRow("in below 0.01") << 0.009f << 30.0f << true;
    }
    void zoom()
    {
        QFETCH(float, scale);
        QFETCH(float, percent);
        QFETCH(bool, changes);
        ViewTransform v(ViewPlan);
        v.setPicSize(800, 600);
        v.setScale(scale);
        v.setOrigin(100, 50);
        QCOMPARE(v.zoom(percent), changes);
        if (!changes) {
            QCOMPARE(v.ViewScale(), scale);
            QCOMPARE(v.OriginX(), 100.0f);
            return;
        }
        // +30 % gives f = 1.3 and −30 % gives f = 0.7.
        const float f = (100 + percent) / 100;
        QVERIFY(qFuzzyCompare(v.ViewScale(), scale * f));
        // the picture's centre stays on the same scene point
        QVERIFY(qFuzzyCompare(v.OriginX(), 400 - 300 * f));
        // With the 800 × 600 picture's centre at (400, 300) and origin (100, 50), the new origin
        // is centre − (centre − origin) × f; at f = 1.3 that is (10, −25).
        QVERIFY(qFuzzyCompare(v.OriginY(), 300 - 250 * f));
    }

    void fitEmptyScene_data()
    {
        QTest::addColumn<int>("dim");
        QTest::addColumn<bool>("onlyDeleted");
        QTest::addColumn<float>("originY");
        QTest::newRow("plan, empty") << int(ViewPlan) << false << 450.0f;
        QTest::newRow("plan, only deleted records") << int(ViewPlan) << true << 450.0f;
        // a 4 m band from -3900 to 100 mm
        QTest::newRow("front, empty") << int(ViewFront) << false << 830.0f;
        // That band's middle is −1900 mm, so origin Y = 450 + 1900 × 0.2 = 830.
        QTest::newRow("left, only deleted records") << int(ViewLeft) << true << 830.0f;
    }
    void fitEmptyScene()
    {
        QFETCH(int, dim);
        QFETCH(bool, onlyDeleted);
        QFETCH(float, originY);
        // A scene whose only box is deleted must fit exactly as an empty one.
        if (onlyDeleted) scene().DeleteObj(viewtest::addBox(scene(), 5000, 5000, 600, 800, 500));
        ViewTransform v(dim);
        v.optFit(scene(), 900, 900);
        // 0.2 px/mm shows 4500 mm across the 900 px picture, centred on h = 0.
        QVERIFY(qFuzzyCompare(v.ViewScale(), 0.2f));
        QVERIFY(qFuzzyCompare(v.OriginX(), 450.0f));
        QVERIFY(qFuzzyCompare(v.OriginY(), originY));
    }

    void fitRoom_data()
    {
        QTest::addColumn<int>("dim");
        QTest::addColumn<float>("h0");
        QTest::addColumn<float>("h1");
        QTest::addColumn<float>("v0");
        QTest::addColumn<float>("v1");
        QTest::newRow("plan") << int(ViewPlan) << -1150.0f << 3000.0f << -2150.0f << 1000.0f;
        QTest::newRow("front") << int(ViewFront) << -1050.0f << 3000.0f << -2600.0f << 0.0f;
        QTest::newRow("left") << int(ViewLeft) << -2050.0f << 1000.0f << -2600.0f << 0.0f;
        QTest::newRow("right") << int(ViewRight) << -1050.0f << 2000.0f << -2600.0f << 0.0f;
    }
    void fitRoom()
    {
        QFETCH(int, dim);
        QFETCH(float, h0);
        QFETCH(float, h1);
        QFETCH(float, v0);
        QFETCH(float, v1);
        viewtest::rectRoom(scene(), -1000, -2000, 3000, 1000, 2500);
        viewtest::addBox(scene(), 9000, 9000, 600, 800, 500); // objects do not count once there is a room
        ViewTransform v(dim);
        v.optFit(scene(), 1000, 800);
        // Each span gets 500 mm more and the tighter axis wins; for the front, 1000 / 4550 ≈ 0.220
        // beats 800 / 3100 ≈ 0.258.
        const float s = std::min(1000 / (h1 - h0 + 500), 800 / (v1 - v0 + 500));
        QVERIFY(qFuzzyCompare(v.ViewScale(), s));
        // The middle of each extent lands on the picture's centre (500, 400).
        QVERIFY(qFuzzyCompare(v.OriginX(), 500 - (h0 + h1) * s / 2));
        QVERIFY(qFuzzyCompare(v.OriginY(), 400 - (v0 + v1) * s / 2));
    }

    void fitObjectsWithoutRoom()
    {
        viewtest::addBox(scene(), 1300, 2250, 600, 800, 500);
        const int gone = viewtest::addBox(scene(), -9000, -9000, 600, 800, 500);
        scene().DeleteObj(gone);
        ViewTransform v(ViewPlan);
        v.optFit(scene(), 1100, 1000);
        // box 1000..1600 x 2000..2500 (centred at 1300, 2250)
        const float s = std::min(1100.0f / 1100, 1000.0f / 1000);
        QVERIFY(qFuzzyCompare(v.ViewScale(), s));
        // The box centre 1300 goes to pixel 550, so origin X = 550 − 1300 = −750.
        QVERIFY(qFuzzyCompare(v.OriginX(), 550 - 2600 * s / 2));
        QVERIFY(qFuzzyCompare(v.OriginY(), 500 - 4500 * s / 2));
    }

    void optimalFitCentresTheBox()
    {
        ViewTransform v(ViewFront);
        v.optimalFit(scene(), -300, 300, -720, 0, 0, 560, 800, 600);
        // optimalFit keeps a 5 % margin: min(1.267, 0.792), so here the 720 mm height sets the
        // scale.
        const float s = std::min(0.95f * 800 / 600, 0.95f * 600 / 720);
        QVERIFY(qFuzzyCompare(v.ViewScale(), s));
        const QPointF lo = v.project(-300, 0, 0), hi = v.project(300, -720, 0);
        // The projected corners must straddle the picture's centre to within one pixel.
        QVERIFY(qAbs((lo.x() + hi.x()) / 2 - 400) <= 1);
        QVERIFY(qAbs((lo.y() + hi.y()) / 2 - 300) <= 1);

        ViewTransform r(ViewRight); // mirrored side view gets a real box too
        r.optimalFit(scene(), 0, 600, -720, 0, 100, 660, 800, 600);
        QVERIFY(qIsFinite(r.ViewScale()) && r.ViewScale() > 0);
        // The middle of the fifth and sixth arguments, (100 + 660) / 2 = 380, lands on the centre
        // column of the mirrored right view.
        QVERIFY(qAbs(r.project(0, 0, 380).x() - 400) <= 1);
    }

    void optimalFitDefaultBox()
    {
        ViewTransform v(ViewFront);
        v.optimalFit(scene(), 0, 0, 0, 0, 0, 0, 800, 600);
        // An all-zero box falls back to a 4000 mm tall band: s = 0.95 × 600 / 4000 = 0.1425, so
        // origin Y = 600 − 142.5 = 457.5.
        const float s = 0.95f * 600 / 4000;
        QVERIFY(qFuzzyCompare(v.ViewScale(), s));
        QCOMPARE(v.OriginX(), 400.0f);
        QVERIFY(qFuzzyCompare(v.OriginY(), 600 - 1000 * s)); // the floor 1 m above the bottom edge
    }

    void resizeKeepsProportion()
    {
        ViewTransform v(ViewPlan);
        v.setPicSize(400, 300);
        v.setScale(0.1f);
        v.setOrigin(200, 100);
        v.resizeTo(800, 450); // width doubled, height x1.5: the larger ratio wins
        QVERIFY(qFuzzyCompare(v.ViewScale(), 0.2f));
        // The origin grows by the same factor 2, from (200, 100) to (400, 200).
        QCOMPARE(v.OriginX(), 400.0f);
        QCOMPARE(v.OriginY(), 200.0f);
        QCOMPARE(v.PicWidth(), 800);
    }

    void gridThinning_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("step");
        // GridStepPixels starts from scale × 100 px; at 5 px or less it multiplies by 10, at 0.5
        // px or less by 100, and a zero scale gives no grid.
        QTest::newRow("10 px: as is") << 0.1f << 10.0f;
        QTest::newRow("5.1 px: as is") << 0.051f << 5.1f;
        QTest::newRow("5 px: x10") << 0.05f << 50.0f;
        QTest::newRow("0.6 px: x10") << 0.006f << 6.0f;
        QTest::newRow("0.5 px: x100") << 0.005f << 50.0f;
        QTest::newRow("0.1 px: x100") << 0.001f << 10.0f;
        QTest::newRow("no scale: no grid") << 0.0f << 0.0f;
    }
    void gridThinning()
    {
        QFETCH(float, scale);
        QFETCH(float, step);
        QVERIFY(qAbs(GridStepPixels(scale) - step) < 1e-3f);
    }

    void gridPositions()
    {
        // origin inside the picture: lines both ways, every tenth from the origin is major
        const auto all = GridPositions(25, 10, 200, false);
        // Lines run from the origin by the step both ways and stay within 0 ≤ pos < 200: from 25 −
        // 2 × 10 = 5 up to 25 + 17 × 10 = 195.
        QCOMPARE(int(all.size()), 20); // 5, 15, ... 195
        QCOMPARE(all.front().pos, 5.0f);
        QCOMPARE(all.back().pos, 195.0f);
        int majors = 0;
        for (const GridLine &g : all) {
            if (g.major) {
                ++majors;
                // Majors are ten steps apart counted from the origin, so only 25 and 125.
                QVERIFY(g.pos == 25 || g.pos == 125);
            }
        }
        QCOMPARE(majors, 2);
        // the picture grid keeps only the tenth lines, also with the origin outside the picture
        const auto tenth = GridPositions(-1000, 10, 200, true);
        // From −1000 the tenth lines fall every 100 px, giving 0 and 100; 200 lies on the edge and
        // is left out.
        QCOMPARE(int(tenth.size()), 2); // 0 and 100
        QCOMPARE(tenth[0].pos, 0.0f);
        QCOMPARE(tenth[1].pos, 100.0f);
    }
};

// QTEST_APPLESS_MAIN creates no QApplication, so these tests build no widgets.
QTEST_APPLESS_MAIN(ViewTransformTest)
#include "viewtransform_test.moc"
