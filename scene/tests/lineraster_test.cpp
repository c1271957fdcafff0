// Direct line drawing: every pixel written lies inside the image, whatever the lines' end points.
#include "lineraster.h"

#include <QImage>
#include <QtTest>
#include <random>
#include <vector>

using scene::LineRaster;

class LineRasterTest : public QObject
{
    Q_OBJECT

    static constexpr int W = 700, H = 500, Guard = 4; // guard rows above and below the image
    static constexpr QRgb GuardColor = 0xFF123456;

    // Draws into an image that sits between guard rows of the same buffer; false when a guard
    // pixel changed, which in the program is a write into someone else's memory.
    static bool drawStaysInside(const std::vector<QLineF> &lines)
    {
        std::vector<QRgb> buffer(size_t(W) * (H + 2 * Guard), GuardColor);
        QImage image(reinterpret_cast<uchar *>(buffer.data() + size_t(W) * Guard), W, H, W * 4,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        LineRaster::drawLines(image, lines.data(), int(lines.size()), 0xFF0000);
        for (int i = 0; i < W * Guard; ++i)
            if (buffer[size_t(i)] != GuardColor || buffer[buffer.size() - 1 - size_t(i)] != GuardColor)
                return false;
        return true;
    }

private slots:
    void linesThroughTheCornersStayInside_data()
    {
        QTest::addColumn<QLineF>("line");
        // Clipping at the image's edge may leave an end a rounding error outside it.
        QTest::newRow("across the top left corner")
            << QLineF(-39.143636116719449, 462.97964221092514, 286.43735297035533, -149.23562413680037);
        QTest::newRow("along the top edge") << QLineF(-100, -0.5, 800, -0.5);
        QTest::newRow("far outside, through the image") << QLineF(-1e9, -7e8, 1e9, 7e8);
    }
    void linesThroughTheCornersStayInside()
    {
        QFETCH(QLineF, line);
        QVERIFY(drawStaysInside({line}));
    }

    void manyLinesAcrossTheEdgesStayInside()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> u(-1, 1);
        std::vector<QLineF> lines;
        for (int i = 0; i < 200000; ++i) {
            const double spread = std::pow(10.0, 2 + 6 * std::abs(u(random)));
            lines.emplace_back(W / 2 + u(random) * spread, H / 2 + u(random) * spread,
                               W / 2 + u(random) * spread, H / 2 + u(random) * spread);
        }
        QVERIFY(drawStaysInside(lines));
    }
};

QTEST_GUILESS_MAIN(LineRasterTest)
#include "lineraster_test.moc"
