// The orbiting camera: start position, zoom limits, fit, turning limits, mouse orbit.
#include "camera3d.h"

#include <QtTest>
#include <cmath>

using scene::Camera3d;

class Camera3dTest : public QObject
{
    Q_OBJECT
private slots:
    // The default camera is 5 from the target at elevation pi/14, facing it from the front. Its
    // height is 5 sin(pi/14) = 1.1126 and its horizontal leg is 5 cos(pi/14) = 4.8746.
    void startPositionIsInFrontOfTarget()
    {
        Camera3d c;
        c.normalise();
        const QVector3D p = c.position();
        QVERIFY(std::abs(p.x()) < 1e-5);
        QVERIFY(std::abs(p.y() - 1.1126f) < 1e-3); // 5 sin(pi/14)
        QVERIFY(std::abs(p.z() + 4.8746f) < 1e-3); // in front: towards large plan Z, i.e. -Z in 3D
    }

    // Moving the target moves the camera by the same amount in X and Z. With TargetZ -1.5 the
    // camera's Z is -1.5 - 4.8746.
    void positionFollowsTarget()
    {
        Camera3d c;
        c.TargetX = 2;
        c.TargetZ = -1.5;
        const QVector3D p = c.position();
        QVERIFY(std::abs(p.x() - 2) < 1e-5);
        QVERIFY(std::abs(p.z() - (-1.5f - 4.8746f)) < 1e-3);
        QVERIFY(std::abs(p.y() - 1.1126f) < 1e-3); // height does not depend on the target
    }

    // Zooming 30 in shortens 5 to 4, a fifth less. Zooming 30 out lengthens 4 to 4.8, a fifth
    // more, so the pair ends nearer than it started.
    void zoomOneStep()
    {
        Camera3d c;
        c.zoom(30);
        QCOMPARE(c.CamDistance, 4.0);
        c.zoom(-30);
        QCOMPARE(c.CamDistance, 4.8);
    }

    void zoomStopsAtLimits_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("limit");
        QTest::newRow("in") << 30.0 << Camera3d::MinDistance;
        QTest::newRow("wheel in") << 15.0 << Camera3d::MinDistance;
        QTest::newRow("out") << -30.0 << Camera3d::MaxDistance;
        QTest::newRow("wheel out") << -15.0 << Camera3d::MaxDistance;
    }
    // A hundred equal steps must stop exactly on the limit constant, for both the 30 and the 15
    // step sizes and in both directions.
    void zoomStopsAtLimits()
    {
        QFETCH(double, percent);
        QFETCH(double, limit);
        Camera3d c;
        for (int i = 0; i < 100; ++i)
            c.zoom(percent);
        QCOMPARE(c.CamDistance, limit);
    }

    void optimalFitRestoresStartView_data()
    {
        QTest::addColumn<bool>("ctrMode");
        QTest::addColumn<double>("distance");
        QTest::newRow("interior design") << false << 5.0;
        QTest::newRow("constructor") << true << 2.0;
    }
    // Whatever the camera held before, optimalFit puts back azimuth pi and elevation pi/14. The
    // distance becomes 5 in interior design and 2 in constructor mode.
    void optimalFitRestoresStartView()
    {
        QFETCH(bool, ctrMode);
        QFETCH(double, distance);
        Camera3d c;
        c.CamDistance = 40;
        c.CamAzimuth = 1;
        c.CamElevation = -0.7;
        c.optimalFit(ctrMode);
        QCOMPARE(c.CamDistance, distance);
        QCOMPARE(c.CamAzimuth, M_PI);
        QCOMPARE(c.CamElevation, M_PI / 14);
    }

    // Azimuth loses whole turns only once it passes a full turn either way: 6 stays, 7 becomes 7 -
    // 2pi, 20 needs three turns (20 - 6pi, about 1.15). Elevation is clamped to plus or minus 1.5,
    // not wrapped.
    void normaliseAngles_data()
    {
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("elevation");
        QTest::addColumn<double>("wantAzimuth");
        QTest::addColumn<double>("wantElevation");
        QTest::newRow("within limits") << 6.0 << 1.2 << 6.0 << 1.2;
        QTest::newRow("beyond a turn") << 7.0 << 0.0 << 7.0 - 2 * M_PI << 0.0;
        QTest::newRow("beyond minus a turn") << -7.0 << 0.0 << -7.0 + 2 * M_PI << 0.0;
        QTest::newRow("several turns") << 20.0 << 0.0 << 20.0 - 6 * M_PI << 0.0;
        QTest::newRow("tilt down") << 0.0 << 3.0 << 0.0 << 1.5;
        QTest::newRow("tilt up") << 0.0 << -2.0 << 0.0 << -1.5;
    }
    void normaliseAngles()
    {
        QFETCH(double, azimuth);
        QFETCH(double, elevation);
        QFETCH(double, wantAzimuth);
        QFETCH(double, wantElevation);
        Camera3d c;
        c.CamAzimuth = azimuth;
        c.CamElevation = elevation;
        c.normalise();
        // The tolerance allows for the rounding of subtracting multiples of 2pi; the actual
        // azimuth is printed on failure.
        QVERIFY2(std::abs(c.CamAzimuth - wantAzimuth) < 1e-9, qPrintable(QString::number(c.CamAzimuth)));
        QCOMPARE(c.CamElevation, wantElevation);
    }

    // Forty key steps down, each followed by normalise, must end exactly on the 1.5 elevation
    // limit.
    void holdingTheDownKeyStopsAtTheElevationLimit()
    {
        Camera3d c;
        for (int i = 0; i < 40; ++i) {
            c.CamElevation += Camera3d::KeyStep;
            c.normalise();
        }
        QCOMPARE(c.CamElevation, 1.5);
    }

    // 300 pixels sideways turn the azimuth by one radian. The 60 pixels up lower the elevation by
    // 60 / 300 = 0.2.
    void orbitIs300PixelsPerRadian()
    {
        Camera3d c;
        const double a = c.CamAzimuth, e = c.CamElevation;
        c.orbit(100, 100, 400, 40); // mouse moved 300 px right and 60 px up
        QVERIFY(std::abs(c.CamAzimuth - (a + 1)) < 1e-12);
        QVERIFY(std::abs(c.CamElevation - (e - 0.2)) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(Camera3dTest)
#include "camera3d_test.moc"
