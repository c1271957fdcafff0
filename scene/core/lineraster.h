#pragma once
// Draws solid one-pixel lines straight into a 32-bit image. The sketches of a furnished room are tens
// of thousands of short segments; the general painter path costs several times more per pixel.

#include <QLineF>
#include <QRgb>

class QImage;
class QPainter;

namespace scene
{

class LineRaster
{
public:
    // The image the painter draws on, when plain lines may go into it directly (32-bit pixels, no
    // transform, no clipping); nullptr otherwise.
    static QImage *directTarget(QPainter &painter);
    // Lines with both end pixels included, clipped to the image.
    static void drawLines(QImage &image, const QLineF *lines, int count, QRgb color);
};

} // namespace scene
