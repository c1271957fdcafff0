/*
 * Paints each toolbar picture on request: a transparent 24 × 24 pixmap is drawn with an
 * antialiased QPainter, one branch per string key, from rectangles, lines, arcs and polygons in a
 * few fixed colours. Some keys share a branch and differ by one extra stroke (properties/params,
 * zoomin/zoomout). A local lambda draws arrows with a two-stroke head. A key with no branch gets a
 * null QPixmap instead of a blank one.
 */
#include "designicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace scene
{

QPixmap DesignIcon(const QString &key)
{
    // Filled transparent before painting, so only the strokes show on any button background.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 60), accent(0, 100, 200), warm(190, 120, 40), red(200, 40, 40),
        green(40, 140, 60);
    // The default pen is kept in a variable so that branches which change the pen can return to
    // it.
    QPen pen(ink, 1.6);
    p.setPen(pen);
    // The head strokes run 4 px back from the tip at ±0.5 rad off the shaft; for (12, 12) to (12,
    // 2), ang = −π/2 and one barb ends near (13.9, 5.5).
    auto arrow = [&p](QPointF a, QPointF b) {
        p.drawLine(a, b);
        const double ang = std::atan2(b.y() - a.y(), b.x() - a.x());
        const QPointF l(b.x() - 4 * std::cos(ang - 0.5), b.y() - 4 * std::sin(ang - 0.5));
        const QPointF r(b.x() - 4 * std::cos(ang + 0.5), b.y() - 4 * std::sin(ang + 0.5));
        p.drawLine(b, l);
        p.drawLine(b, r);
    };
    if (key == QLatin1String("room")) {
        p.setPen(QPen(ink, 2.4));
        p.drawRect(QRectF(3, 4, 18, 16));
        // The fill is inset 2 px inside the thick frame, so the frame stays clear around it.
        p.fillRect(QRectF(5, 6, 14, 12), QColor(220, 210, 180));
    } else if (key == QLatin1String("dropdown")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(7, 9), QPointF(17, 9), QPointF(12, 15)}));
    } else if (key == QLatin1String("insert")) {
        p.fillRect(QRectF(3, 6, 13, 15), QColor(210, 180, 130));
        p.drawRect(QRectF(3, 6, 13, 15));
        p.setPen(QPen(green, 2.6));
        p.drawLine(QPointF(18, 2), QPointF(18, 12));
        p.drawLine(QPointF(13, 7), QPointF(23, 7));
    } else if (key == QLatin1String("properties") || key == QLatin1String("params")) {
        p.fillRect(QRectF(4, 3, 16, 18), Qt::white);
        p.drawRect(QRectF(4, 3, 16, 18));
        for (int y : {8, 12, 16})
            p.drawLine(QPointF(7, y), QPointF(17, y));
        // params reuses the properties sheet and only adds the blue circle.
        if (key == QLatin1String("params")) {
            p.setPen(QPen(accent, 2));
            p.drawEllipse(QPointF(17, 17), 4, 4);
        }
    } else if (key == QLatin1String("move")) {
        p.setPen(QPen(accent, 1.8));
        arrow({12, 12}, {12, 2});
        arrow({12, 12}, {12, 22});
        arrow({12, 12}, {2, 12});
        arrow({12, 12}, {22, 12});
    } else if (key == QLatin1String("rotate")) {
        p.setPen(QPen(accent, 2));
        // Qt arc angles count in 1/16 degree: the arc starts at 30° and runs 280°, leaving a gap
        // where the arrow head sits.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
        arrow({18.5, 8}, {19.5, 4});
    } else if (key == QLatin1String("delete")) {
        p.setPen(QPen(red, 3));
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
    } else if (key == QLatin1String("board")) {
        p.fillRect(QRectF(9, 2, 6, 20), QColor(210, 180, 130));
        p.drawRect(QRectF(9, 2, 6, 20));
    } else if (key == QLatin1String("back")) {
        p.fillRect(QRectF(3, 3, 18, 18), QColor(235, 225, 200));
        p.drawRect(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
    } else if (key == QLatin1String("front")) {
        p.fillRect(QRectF(4, 2, 16, 20), QColor(200, 160, 110));
        p.drawRect(QRectF(4, 2, 16, 20));
        p.drawRect(QRectF(7, 5, 10, 14));
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(16, 10), QPointF(16, 14));
    } else if (key == QLatin1String("clone")) {
        p.fillRect(QRectF(2, 2, 13, 13), QColor(220, 220, 240));
        p.drawRect(QRectF(2, 2, 13, 13));
        p.fillRect(QRectF(9, 9, 13, 13), QColor(200, 200, 235));
        p.drawRect(QRectF(9, 9, 13, 13));
    } else if (key == QLatin1String("zoomin") || key == QLatin1String("zoomout")) {
        p.setPen(QPen(ink, 2));
        p.drawEllipse(QRectF(3, 3, 13, 13));
        p.drawLine(QPointF(14, 14), QPointF(21, 21));
        p.setPen(QPen(accent, 2));
        p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
        // Both zoom keys draw the lens and minus stroke; only zoomin adds the vertical stroke that
        // makes a plus.
        if (key == QLatin1String("zoomin")) p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
    } else if (key == QLatin1String("fit")) {
        p.setPen(QPen(accent, 2));
        for (QPointF c : {QPointF(3, 3), QPointF(21, 3), QPointF(21, 21), QPointF(3, 21)}) {
            // sx and sy point each corner bracket's arms inwards, towards the picture's middle.
            const double sx = c.x() < 12 ? 1 : -1, sy = c.y() < 12 ? 1 : -1;
            p.drawLine(c, c + QPointF(6 * sx, 0));
            p.drawLine(c, c + QPointF(0, 6 * sy));
        }
        p.setPen(pen);
        p.drawRect(QRectF(8, 8, 8, 8));
    } else if (key == QLatin1String("pan")) {
        p.setBrush(QColor(250, 220, 180));
        QPainterPath hand;
        hand.addRoundedRect(QRectF(6, 9, 13, 12), 4, 4);
        for (int k = 0; k < 4; ++k)
            hand.addRoundedRect(QRectF(6 + k * 3.3, 3 + (k == 0 || k == 3 ? 2 : 0), 3, 9), 1.5, 1.5);
        // simplified merges the overlapping palm and finger shapes into one outline, so no inner
        // edges are stroked.
        p.drawPath(hand.simplified());
    } else if (key == QLatin1String("new")) {
        p.fillRect(QRectF(5, 2, 14, 20), Qt::white);
        p.drawRect(QRectF(5, 2, 14, 20));
    } else if (key == QLatin1String("open")) {
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF(
            {QPointF(2, 7), QPointF(9, 7), QPointF(11, 9), QPointF(21, 9), QPointF(21, 20), QPointF(2, 20)}));
    } else if (key == QLatin1String("save")) {
        p.setBrush(QColor(70, 100, 170));
        p.drawRect(QRectF(3, 3, 18, 18));
        p.fillRect(QRectF(7, 3, 10, 7), Qt::white);
        p.fillRect(QRectF(6, 13, 12, 8), QColor(220, 220, 220));
    } else if (key == QLatin1String("print")) {
        p.fillRect(QRectF(6, 2, 12, 8), Qt::white);
        p.drawRect(QRectF(6, 2, 12, 8));
        p.setBrush(QColor(180, 180, 190));
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        p.fillRect(QRectF(6, 15, 12, 7), Qt::white);
        p.drawRect(QRectF(6, 15, 12, 7));
    } else if (key == QLatin1String("exit")) {
        p.setPen(QPen(ink, 1.8));
        p.drawRect(QRectF(4, 3, 11, 18));
        p.setPen(QPen(red, 2));
        arrow({10, 12}, {22, 12});
    } else if (key == QLatin1String("lines3d")) {
        p.setPen(QPen(accent, 1.2));
        p.drawRect(QRectF(4, 8, 11, 11));
        p.drawLine(QPointF(4, 8), QPointF(9, 3));
        p.drawLine(QPointF(15, 8), QPointF(20, 3));
        p.drawLine(QPointF(15, 19), QPointF(20, 14));
        p.drawLine(QPointF(9, 3), QPointF(20, 3));
        p.drawLine(QPointF(20, 3), QPointF(20, 14));
    } else if (key == QLatin1String("fixheight")) {
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(2, 21), QPointF(22, 21));
        p.setPen(QPen(accent, 1.6));
        arrow({12, 20}, {12, 4});
        p.drawLine(QPointF(6, 4), QPointF(18, 4));
    } else if (key == QLatin1String("fixwalls")) {
        p.setPen(QPen(ink, 3));
        p.drawLine(QPointF(4, 2), QPointF(4, 22));
        p.fillRect(QRectF(6, 7, 12, 10), QColor(210, 180, 130));
        p.setPen(pen);
        p.drawRect(QRectF(6, 7, 12, 10));
    } else if (key == QLatin1String("snap")) {
        p.setPen(QPen(QColor(150, 150, 150), 1));
        // Grid lines at 4, 12 and 20; the red dot sits on the middle crossing.
        for (int k = 4; k <= 20; k += 8) {
            p.drawLine(QPointF(k, 2), QPointF(k, 22));
            p.drawLine(QPointF(2, k), QPointF(22, k));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
    } else if (key == QLatin1String("gridstep")) {
        p.setPen(QPen(ink, 1.4));
        p.drawLine(QPointF(2, 16), QPointF(22, 16));
        // Ticks at 2, 7, 12, 17 and 22 along the ruler line.
        for (int k = 2; k <= 22; k += 5)
            p.drawLine(QPointF(k, 12), QPointF(k, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(8, 19), QPointF(16, 19), QPointF(12, 23)}));
    } else if (key == QLatin1String("rot15")) {
        p.setPen(QPen(accent, 1.6));
        p.drawArc(QRectF(3, 3, 18, 18), 0, 90 * 16);
        p.setPen(pen);
        p.drawLine(QPointF(12, 12), QPointF(21, 12));
        // 0.26 and 0.52 rad are about 15° and 30°; Qt's y grows downwards, hence the minus sin.
        p.drawLine(QPointF(12, 12), QPointF(12 + 9 * std::cos(0.26), 12 - 9 * std::sin(0.26)));
        p.drawLine(QPointF(12, 12), QPointF(12 + 9 * std::cos(0.52), 12 - 9 * std::sin(0.52)));
        p.drawLine(QPointF(12, 12), QPointF(12, 3));
    } else if (key == QLatin1String("grid")) {
        // Shown small beside the status bar: the lines are drawn strong enough to survive scaling.
        p.setPen(QPen(QColor(40, 70, 130), 2));
        // Lines at 3, 9, 15 and 21.
        for (int k = 3; k <= 21; k += 6) {
            p.drawLine(QPointF(k, 2), QPointF(k, 22));
            p.drawLine(QPointF(2, k), QPointF(22, k));
        }
    } else if (key == QLatin1String("dims")) {
        p.setPen(QPen(warm, 1.4));
        p.drawLine(QPointF(3, 6), QPointF(3, 18));
        p.drawLine(QPointF(21, 6), QPointF(21, 18));
        arrow({12, 12}, {3.5, 12});
        arrow({12, 12}, {20.5, 12});
    } else {
        // No branch matched: a null pixmap, which the caller can tell from a drawn one.
        return QPixmap();
    }
    // Painting is ended before the pixmap is returned, so the result holds every stroke.
    p.end();
    return pm;
}

} // namespace scene
