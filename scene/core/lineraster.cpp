#include "lineraster.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scene
{

namespace
{

// Liang-Barsky clipping against [0, w-1] x [0, h-1]; false when nothing is left.
bool clip(double &x0, double &y0, double &x1, double &y1, double w, double h)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, w - x0, y0, h - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    const double ox = x0, oy = y0;
    if (t1 < 1) {
        x1 = ox + t1 * dx;
        y1 = oy + t1 * dy;
    }
    if (t0 > 0) {
        x0 = ox + t0 * dx;
        y0 = oy + t0 * dy;
    }
    return true;
}

} // namespace

QImage *LineRaster::directTarget(QPainter &painter)
{
    QPaintDevice *dev = painter.device();
    if (!dev || dev->devType() != QInternal::Image) return nullptr;
    auto *img = static_cast<QImage *>(dev);
    const QImage::Format f = img->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    if (img->devicePixelRatio() != 1 || painter.hasClipping() || !painter.worldTransform().isIdentity())
        return nullptr;
    return img;
}

void LineRaster::drawLines(QImage &image, const QLineF *lines, int count, QRgb color)
{
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return;
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    const QRgb c = color | 0xFF000000u;
    // Clip to the pixel centres' box widened by half a pixel so that rounding stays inside the image.
    const double cw = w - 0.5001, ch = h - 0.5001;
    for (int i = 0; i < count; ++i) {
        double x0 = lines[i].x1(), y0 = lines[i].y1(), x1 = lines[i].x2(), y1 = lines[i].y2();
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) continue;
        x0 += 0.5, y0 += 0.5, x1 += 0.5, y1 += 0.5; // round to nearest through floor
        if (!clip(x0, y0, x1, y1, cw + 0.5, ch + 0.5)) continue;
        // Fixed-point DDA along the major axis between end pixels inside the image. An end
        // clipped onto the left or top edge can come out a rounding error short of it (-1e-14),
        // which floor would make pixel -1, a write before the image's memory.
        const int ix0 = std::clamp(int(std::floor(x0)), 0, w - 1),
                  iy0 = std::clamp(int(std::floor(y0)), 0, h - 1);
        const int ix1 = std::clamp(int(std::floor(x1)), 0, w - 1),
                  iy1 = std::clamp(int(std::floor(y1)), 0, h - 1);
        const int adx = std::abs(ix1 - ix0), ady = std::abs(iy1 - iy0);
        if (adx >= ady) {
            const int step = ix1 >= ix0 ? 1 : -1;
            const qint64 slope = adx ? (qint64(iy1 - iy0) << 16) / adx : 0;
            qint64 fy = (qint64(iy0) << 16) + 0x8000;
            int x = ix0;
            for (int k = 0; k <= adx; ++k, x += step, fy += slope)
                bits[qsizetype(fy >> 16) * stride + x] = c;
        } else {
            const int step = iy1 >= iy0 ? 1 : -1;
            const qint64 slope = (qint64(ix1 - ix0) << 16) / ady;
            qint64 fx = (qint64(ix0) << 16) + 0x8000;
            QRgb *row = bits + qsizetype(iy0) * stride;
            const qsizetype rowStep = step * stride;
            for (int k = 0; k <= ady; ++k, row += rowStep, fx += slope)
                row[fx >> 16] = c;
        }
    }
}

} // namespace scene
