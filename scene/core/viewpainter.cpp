/*
 * Draws one 2D view of a scene through a QPainter. paint picks the layers for a pass and calls the
 * draw methods in a fixed order: grid, walls, podiums and floor line first, then object sketches,
 * with their labels and dimension lines drawn after all the sketches. Every coordinate goes from
 * view millimetres to pixels through the ViewTransform, and most ends are rounded to whole pixels.
 * Picture mode draws in black, keeps only the dotted major grid lines and omits the orientation
 * mark. When a drawn list is given, the draw steps report the pixel rectangles they cover through
 * touch.
 */
#include "viewpainter.h"

#include "dimensionlayout.h"
#include "labellayout.h"
#include "lineraster.h"
#include "scene.h"
#include "viewgrid.h"
#include "viewtransform.h"
#include "wincolor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace scene
{

namespace
{

// Width 0 with the cosmetic flag keeps every line one pixel wide, whatever scale or rotation the
// painter's transform holds.
QPen cosmeticPen(const QColor &c, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(c, 0, style);
    pen.setCosmetic(true);
    return pen;
}

// Rounds each axis to the nearest whole pixel, so lines that share an end in millimetres also
// share it in pixels.
QPointF rounded(const QPointF &p)
{
    return {std::round(p.x()), std::round(p.y())};
}

// Offset line of a wall, 100 mm to its left as seen from start to end (Z grows downwards in the plan).
struct OffsetLine {
    QPointF a, b;
    // False for a zero-length wall; mitre never joins through an invalid line.
    bool valid = false;
};

// The normal (dz, -dx), scaled to 100 mm, shifts both ends. E.g. a wall from (0,0) to (1000,0)
// gives n = (0,-100), so the offset runs from (0,-100) to (1000,-100). A zero-length wall returns
// its own ends, marked invalid.
OffsetLine offsetOf(const Wall &w)
{
    const double dx = w.EnX - w.StX, dz = w.EnZ - w.StZ;
    const double len = std::hypot(dx, dz);
    if (len == 0) return {QPointF(w.StX, w.StZ), QPointF(w.EnX, w.EnZ), false};
    const double nx = dz / len * 100, nz = -dx / len * 100;
    return {QPointF(w.StX + nx, w.StZ + nz), QPointF(w.EnX + nx, w.EnZ + nz), true};
}

// Mitre of two offset lines; falls back to `fallback` for parallel lines.
QPointF mitre(const OffsetLine &p, const OffsetLine &q, const QPointF &fallback)
{
    // A zero-length neighbour gives no direction, so the plain offset end is kept.
    if (!p.valid || !q.valid) return fallback;
    QPointF x;
    // Only parallel lines report NoIntersection. Any other result gives the point where the two
    // lines meet when extended without end, even if that point lies beyond both segments.
    if (QLineF(p.a, p.b).intersects(QLineF(q.a, q.b), &x) == QLineF::NoIntersection) return fallback;
    // A nearly reversing chain would throw the mitre far away; keep the plain end there.
    if (std::hypot(x.x() - fallback.x(), x.y() - fallback.y()) > 2000) return fallback;
    return x;
}

// Walls join only on exact integer equality, so ends that differ by any amount break the chain.
bool sameEnd(int x1, int z1, int x2, int z2)
{
    return x1 == x2 && z1 == z2;
}

// Font height and average character width per unit of pixel size. The defaults stay in place when
// the font reports zero metrics.
struct FontCalib {
    double heightPerPixelSize = 1.15;
    double avgWidthPerPixelSize = 0.45;
};

const FontCalib &fontCalib()
{
    // The lambda runs once, on the first call. E.g. ascent plus descent of 115 at pixel size 100
    // gives a height ratio of 1.15.
    static const FontCalib calib = [] {
        FontCalib c;
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(100);
        const QFontMetricsF fm(f);
        if (fm.ascent() + fm.descent() > 0) c.heightPerPixelSize = (fm.ascent() + fm.descent()) / 100.0;
        if (fm.averageCharWidth() > 0) c.avgWidthPerPixelSize = fm.averageCharWidth() / 100.0;
        return c;
    }();
    return calib;
}

} // namespace

// Keeps references to the scene, the painter and the transform, so all three must outlive this
// object. The options are held by value.
ViewPainter::ViewPainter(const Scene &scene, QPainter &painter, const ViewTransform &view,
                         ViewPaintOptions options)
    : m_p(painter), m_scene(scene), m_view(view), m_opt(options)
{
}

// Turns a wanted cell height and average width into a pixel size and a stretch percentage, using
// the measured ratios. E.g. height 23 with ratio 1.15 gives pixel size 20, and width 9 then gives
// stretch 100 × 9 / (0.45 × 20) = 100. The pixel size is at least 1 and the stretch is clamped to
// 1..4000.
QFont ViewPainter::gdiFont(float height, float width)
{
    const FontCalib &c = fontCalib();
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    const int px = std::max(1, int(std::lround(height / c.heightPerPixelSize)));
    f.setPixelSize(px);
    const int stretch = int(std::lround(100.0 * width / (c.avgWidthPerPixelSize * px)));
    f.setStretch(std::clamp(stretch, 1, 4000));
    return f;
}

bool ViewPainter::dimensionsWanted() const
{
    // The room must qualify first. After that, pictures always get dimensions, while the screen
    // gets them only in the main view with ShowDims on.
    if (!DimensionLayout::roomQualifies(m_scene)) return false;
    return m_opt.picture || (m_opt.isMain && m_scene.ShowDims);
}

void ViewPainter::paint(ViewPass pass)
{
    // OnlyWalls draws the walls and nothing else, not even the mark.
    if (pass == ViewPass::OnlyWalls) {
        drawWalls();
        return;
    }
    // OnlySelected skips the room layers, which lie in the background layer beneath it. Every
    // other pass draws them before the objects.
    if (pass != ViewPass::OnlySelected) {
        if (m_opt.picture || (m_scene.ShowGrid && m_opt.isMain)) drawGrid();
        drawWalls();
        drawPodiums();
        if (!m_view.isPlan()) drawFloorLine();
    }
    drawObjects(pass);
    if (!m_opt.picture) drawOrientationMark();
}

// Grid lines span the whole device. On screen the minor lines are drawn before the major ones, so
// the major colour shows where they cross.
void ViewPainter::drawGrid()
{
    const float step = GridStepPixels(m_view.ViewScale());
    if (step <= 0) return;
    const int w = m_p.device()->width(), h = m_p.device()->height();
    const auto xs = GridPositions(m_view.OriginX(), step, w, m_opt.picture);
    const auto ys = GridPositions(m_view.OriginY(), step, h, m_opt.picture);
    QVector<QLineF> minor, major;
    // Only the minor list is reserved, sized for every line; the major list grows as needed.
    minor.reserve(xs.size() + ys.size());
    for (const GridLine &g : xs) {
        const double x = std::round(g.pos);
        (g.major ? major : minor).append(QLineF(x, 0, x, h - 1));
    }
    for (const GridLine &g : ys) {
        const double y = std::round(g.pos);
        (g.major ? major : minor).append(QLineF(0, y, w - 1, y));
    }
    // A picture gets only the major lines, dotted black.
    if (m_opt.picture) {
        m_p.setPen(cosmeticPen(Qt::black, Qt::DotLine));
        m_p.drawLines(major);
        return;
    }
    // When LineRaster gives an image to write into directly, both lists are rasterised there and
    // the painter's pen is never set.
    if (QImage *direct = LineRaster::directTarget(m_p)) {
        LineRaster::drawLines(*direct, minor.constData(), int(minor.size()), fromWinColor(GridColor).rgb());
        LineRaster::drawLines(*direct, major.constData(), int(major.size()),
                              fromWinColor(GridMajorColor).rgb());
        return;
    }
    m_p.setPen(cosmeticPen(fromWinColor(GridColor)));
    m_p.drawLines(minor);
    m_p.setPen(cosmeticPen(fromWinColor(GridMajorColor)));
    m_p.drawLines(major);
}

// Elevations draw a vertical line at each wall end from the floor to the ceiling, plus a ceiling
// line between them. The plan draws each wall line and its offset line, mitred with neighbouring
// walls in the same chain.
void ViewPainter::drawWalls()
{
    const int n = m_scene.WallCount();
    if (n == 0) return;
    m_p.setPen(cosmeticPen(m_opt.picture ? QColor(Qt::black) : fromWinColor(WallPenColor)));
    QVector<QLineF> lines;
    auto px = [&](const QPointF &mm) { return rounded(m_view.toPixel(float(mm.x()), float(mm.y()))); };

    if (!m_view.isPlan()) {
        // View v grows downwards, so the ceiling lies at minus the room height.
        const float top = -m_scene.RoomHeight;
        for (const Wall &w : m_scene.Walls) {
            const float h1 = m_view.hOf(float(w.StX), float(w.StZ));
            const float h2 = m_view.hOf(float(w.EnX), float(w.EnZ));
            lines.append(QLineF(px({h1, 0}), px({h1, top})));
            lines.append(QLineF(px({h2, 0}), px({h2, top})));
            lines.append(QLineF(px({h2, top}), px({h1, top})));
        }
        m_p.drawLines(lines);
        return;
    }

    // Each offset line is computed once, since both neighbouring walls read it.
    std::vector<OffsetLine> off(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        off[size_t(i)] = offsetOf(m_scene.Walls[size_t(i)]);
    // Chains: runs of walls each starting where the previous one ended.
    std::vector<int> prev(static_cast<size_t>(n), -1), next(static_cast<size_t>(n), -1);
    // Walls are scanned in list order. E.g. A (0,0→1000,0), B (1000,0→1000,800) and C
    // (1000,800→0,0) form one run with s = 0 and e = 2, and because C ends at A's start, the run
    // is closed into a loop.
    int s = 0;
    while (s < n) {
        int e = s;
        while (e + 1 < n && sameEnd(m_scene.Walls[size_t(e + 1)].StX, m_scene.Walls[size_t(e + 1)].StZ,
                                    m_scene.Walls[size_t(e)].EnX, m_scene.Walls[size_t(e)].EnZ)) {
            prev[size_t(e + 1)] = e;
            next[size_t(e)] = e + 1;
            ++e;
        }
        // A single wall (e == s) is never linked to itself, even if it ends where it starts.
        if (e > s && sameEnd(m_scene.Walls[size_t(e)].EnX, m_scene.Walls[size_t(e)].EnZ,
                             m_scene.Walls[size_t(s)].StX, m_scene.Walls[size_t(s)].StZ)) {
            prev[size_t(s)] = e;
            next[size_t(e)] = s;
        }
        // Only list neighbours are linked, so a wall that touches one further down the list starts
        // a new chain.
        s = e + 1;
    }
    for (int i = 0; i < n; ++i) {
        const Wall &w = m_scene.Walls[size_t(i)];
        const OffsetLine &o = off[size_t(i)];
        const QPointF st(w.StX, w.StZ), en(w.EnX, w.EnZ);
        // With a neighbour, each offset end moves to the mitre point, within 2000 mm of the plain
        // end, so adjacent offset lines meet without gap or overlap.
        const QPointF a = prev[size_t(i)] >= 0 ? mitre(off[size_t(prev[size_t(i)])], o, o.a) : o.a;
        const QPointF b = next[size_t(i)] >= 0 ? mitre(o, off[size_t(next[size_t(i)])], o.b) : o.b;
        lines.append(QLineF(px(st), px(en)));
        lines.append(QLineF(px(a), px(b)));
        // Only the open ends of a chain get a cap from the wall end to the offset end.
        if (prev[size_t(i)] < 0) lines.append(QLineF(px(st), px(a)));
        if (next[size_t(i)] < 0) lines.append(QLineF(px(en), px(b)));
    }
    m_p.drawLines(lines);
}

// With onlyLast, only the last podium is drawn. The plan draws each podium's corner polygon. An
// elevation draws the rectangle from the smallest to the largest horizontal corner position, and
// from the floor up to the podium's height.
void ViewPainter::drawPodiums(bool onlyLast)
{
    if (m_scene.Podiums.empty()) return;
    // In the printed plan the podium is black like everything else, dashed so as not to be taken
    // for a wall or a cabinet.
    m_p.setPen(m_opt.picture ? cosmeticPen(Qt::black, Qt::DashLine) : cosmeticPen(fromWinColor(PodiumColor)));
    m_p.setBrush(Qt::NoBrush);
    // The list is not empty here, so size() - 1 cannot wrap.
    const size_t first = onlyLast ? m_scene.Podiums.size() - 1 : 0;
    for (size_t k = first; k < m_scene.Podiums.size(); ++k) {
        const Podium &pd = m_scene.Podiums[k];
        const int n = pd.cornerCount();
        // A podium with no corners, or whose Z list length differs from its corner count, is
        // skipped.
        if (n == 0 || int(pd.Z.size()) != n) continue;
        if (m_view.isPlan()) {
            QPolygonF poly;
            for (int i = 0; i < n; ++i)
                poly << rounded(m_view.toPixel(pd.X[size_t(i)], pd.Z[size_t(i)]));
            m_p.drawPolygon(poly);
        } else {
            // Both bounds start at the first corner, which the check above guarantees exists.
            float h0 = m_view.hOf(pd.X[0], pd.Z[0]), h1 = h0;
            for (int i = 1; i < n; ++i) {
                const float h = m_view.hOf(pd.X[size_t(i)], pd.Z[size_t(i)]);
                h0 = std::min(h0, h);
                h1 = std::max(h1, h);
            }
            const QPointF a = rounded(m_view.toPixel(h0, -pd.Height));
            const QPointF b = rounded(m_view.toPixel(h1, 0));
            m_p.drawRect(QRectF(a, b));
        }
    }
}

void ViewPainter::drawFloorLine()
{
    // The floor, v = 0, maps to OriginY.
    const double y = std::round(m_view.OriginY());
    m_p.setPen(cosmeticPen(Qt::black));
    m_p.drawLine(QLineF(0, y, m_p.device()->width(), y));
}

QColor ViewPainter::penFor(const SceneObj &o) const
{
    // Pictures are all black. On screen the selection colour replaces a record's own colour.
    if (m_opt.picture) return Qt::black;
    return fromWinColor(o.Selected ? SelectedColor : o.DrawColor);
}

// Skips deleted records and parts with LlGroup 0, and filters by selection for the layered passes.
// Each record's sketch, chosen by SketchIndex, is placed at the record's projected pixel, scaled
// by the view scale and flipped so that sketch Y points up. The pen changes only when the colour
// differs from the last one, and never when drawing direct.
void ViewPainter::drawObjects(ViewPass pass)
{
    const float s = m_view.ViewScale();
    const int dim = m_view.Dimension();
    const bool labels = m_opt.picture || m_opt.isMain;
    QImage *direct = LineRaster::directTarget(m_p);
    QColor current;
    bool penSet = false;
    for (const SceneObj &o : m_scene.SceneObjs) {
        if (o.Deleted || (o.IsPart && o.LlGroup == 0)) continue;
        if (pass == ViewPass::WithoutSelected && o.Selected) continue;
        if (pass == ViewPass::OnlySelected && !o.Selected) continue;
        const QPointF origin = m_view.projectObj(o);
        const QColor c = penFor(o);
        if (!direct && (!penSet || c != current)) {
            m_p.setPen(cosmeticPen(c));
            current = c;
            penSet = true;
        }
        const int sketch = SketchIndex(dim, o.Quarter, o.AngleRest);
        const ObjView &v = o.Views[size_t(sketch)];
        // Takes the smallest of lineCount and the other arrays' lengths, so only lines present in
        // every array are read.
        const int n = std::min({v.lineCount(), int(v.StY.size()), int(v.EnX.size()), int(v.EnY.size())});
        if (n > 0) {
            // m_lines is a member reused from record to record.
            m_lines.resize(n);
            const double ox = origin.x(), oy = origin.y();
            // E.g. origin (500,300), scale 0.1 and sketch point (200,100) land at (520,290).
            for (int i = 0; i < n; ++i)
                m_lines[i] = QLineF(ox + v.StX[size_t(i)] * s, oy - v.StY[size_t(i)] * s,
                                    ox + v.EnX[size_t(i)] * s, oy - v.EnY[size_t(i)] * s);
            if (direct)
                LineRaster::drawLines(*direct, m_lines.constData(), n, c.rgb());
            else
                m_p.drawLines(m_lines);
            // One bounding box of the whole sketch is reported.
            if (m_opt.drawn) {
                double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
                for (const QLineF &l : std::as_const(m_lines)) {
                    x0 = std::min({x0, l.x1(), l.x2()}), x1 = std::max({x1, l.x1(), l.x2()});
                    y0 = std::min({y0, l.y1(), l.y2()}), y1 = std::max({y1, l.y1(), l.y2()});
                }
                touch(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
            }
        }
    }
    // Written over all the sketches, so that no later outline runs through a name.
    if (labels)
        drawLabels(pass);
    else if (pass == ViewPass::WithoutSelected && m_opt.labelCache)
        m_opt.labelCache->clear();
    // Dimensions come last. The OnlySelected pass draws only the selection's dimensions.
    if (dimensionsWanted()) drawDimensions(pass == ViewPass::OnlySelected);
}

// The label cell is 75 × 33 units times the scale, with the scale capped at 0.3 in pictures; e.g.
// a picture at scale 0.5 gets 22.5 × 9.9 px. The two layered passes take their layout from the
// cache, and any other pass lays out afresh over the visible device. Each label is centred on its
// point and turned by its angle.
void ViewPainter::drawLabels(ViewPass pass)
{
    const float s = m_view.ViewScale();
    const float m = m_opt.picture ? std::min(s, 0.3f) : s;
    const QRectF visible(0, 0, m_p.device()->width(), m_p.device()->height());
    const float fh = 75 * m, fw = 33 * m;
    std::vector<PlacedLabel> own;
    const std::vector<PlacedLabel> *labels = &own;
    // The cached list is read through a pointer, while own holds the list in the other cases.
    if (m_opt.labelCache && pass == ViewPass::WithoutSelected)
        labels = &m_opt.labelCache->all(m_scene, m_view, fh, fw, visible);
    else if (m_opt.labelCache && pass == ViewPass::OnlySelected)
        own = m_opt.labelCache->selection(m_scene, m_view, fh, fw, visible);
    else
        own = LabelLayout(m_scene, m_view, fh, fw).build(visible);
    for (const PlacedLabel &l : *labels) {
        if ((pass == ViewPass::WithoutSelected && l.selected) ||
            (pass == ViewPass::OnlySelected && !l.selected))
            continue;
        // Labels carry what was measured when they were laid out.
        std::optional<QFontMetricsF> fm;
        // Labels measured during layout carry one width per line. Any other label is measured here
        // with its own font.
        const bool measured = l.lineWidths.size() == size_t(l.lines.size());
        if (!measured) fm.emplace(l.font);
        const double ascent = measured ? l.ascent : fm->ascent();
        const double lineHeight = measured ? l.lineHeight : fm->height();
        m_p.save();
        m_p.setFont(l.font);
        m_p.setPen(penFor(m_scene.SceneObjs[size_t(l.index)]));
        m_p.translate(l.centre);
        if (l.angle != 0) m_p.rotate(l.angle);
        // The first baseline lies one ascent below the top of the box centred on the origin, and
        // each later line drops by lineHeight.
        double y = -l.size.height() / 2 + ascent;
        for (qsizetype k = 0; k < l.lines.size(); ++k) {
            const QString &line = l.lines[k];
            const double w = measured ? l.lineWidths[size_t(k)] : fm->horizontalAdvance(line);
            m_p.drawText(QPointF(-w / 2, y), line);
            y += lineHeight;
        }
        if (m_opt.drawn) {
            const double hw = l.size.width() / 2, hh = l.size.height() / 2;
            // touch maps through the rotated frame, so the recorded rectangle encloses the turned
            // box, widened by a line height plus 2.
            touch(QRectF(-hw, -hh, 2 * hw, 2 * hh), lineHeight + 2);
        }
        m_p.restore();
    }
}

// Maps the rectangle through the painter's current world transform, widens it by the margin and
// rounds outward. E.g. (10.3,5.7)-(20.2,8.1) with margin 2 becomes (8,3)-(23,11). normalized turns
// rectangles built from line ends that run leftwards or upwards into positive ones.
void ViewPainter::touch(const QRectF &r, double margin)
{
    if (!m_opt.drawn) return;
    const QRectF onPicture =
        m_p.worldTransform().mapRect(r.normalized()).adjusted(-margin, -margin, margin, margin);
    const QRect px(QPoint(int(std::floor(onPicture.left())), int(std::floor(onPicture.top()))),
                   QPoint(int(std::ceil(onPicture.right())), int(std::ceil(onPicture.bottom()))));
    m_opt.drawn->push_back(px);
}

void ViewPainter::drawDimensions(bool onlySelected)
{
    const std::vector<DimRow> rows = DimensionLayout::build(m_scene, m_view, onlySelected);
    if (rows.empty()) return;
    const float s = m_view.ViewScale();
    // The numbers scale with the view, but below MinDimTextPx they turn into specks (the pictures of a
    // large room). They grow towards that height as far as the 100 mm between the rows leaves room,
    // lifted just clear of their line.
    float th = (m_opt.picture ? 45 : 75) * s, tw = (m_opt.picture ? 19.8f : 33) * s;
    double off = (m_opt.picture ? 71.1 : 79.0) * s;
    const float grown = std::min(m_opt.picture ? MinPictureDimTextPx : MinDimTextPx, 100 * s - 2);
    if (th < grown && th > 0) {
        tw *= grown / th;
        th = grown;
        off = std::max(off, double(th) + 1);
    }
    // The view keeps the font and the widths of its numbers between redraws; a picture makes its own.
    std::optional<LabelFonts> own;
    LabelFonts &fonts = m_opt.labelCache ? m_opt.labelCache->dimensionFont(th, tw) : own.emplace(th, tw);
    const QFontMetricsF &fm = fonts.metrics(0);
    m_p.setFont(fonts.font(0));
    auto px = [&](double h, double v) { return m_view.toPixel(float(h), float(v)); };
    for (const DimRow &row : rows) {
        // Row 0 takes the lower colours and any other row the upper ones, in their brighter
        // variant when only the selection is drawn.
        int win = row.row == 0 ? (onlySelected ? DimLowerSelColor : DimLowerColor)
                               : (onlySelected ? DimUpperSelColor : DimUpperColor);
        m_p.setPen(cosmeticPen(fromWinColor(win)));
        QVector<QLineF> lines;
        lines.reserve(int(row.lines.size() + row.ticks.size()));
        for (const QLineF &l : row.lines)
            lines.append(QLineF(rounded(px(l.x1(), l.y1())), rounded(px(l.x2(), l.y2()))));
        const double t = DimensionLayout::TickHalf;
        // Each tick is one diagonal stroke, TickHalf from its point in both view axes, built in
        // millimetres and then projected.
        for (const QPointF &p : row.ticks)
            lines.append(QLineF(rounded(px(p.x() - t, p.y() + t)), rounded(px(p.x() + t, p.y() - t))));
        m_p.drawLines(lines);
        for (const QLineF &l : std::as_const(lines))
            touch(QRectF(l.p1(), l.p2()));
        for (const DimText &dt : row.texts) {
            const double w = fonts.width(0, dt.text);
            const QPointF c = px(dt.h, dt.v);
            if (!dt.vertical) {
                // Horizontal numbers are centred on their point, with the cell's top off pixels
                // above it.
                m_p.drawText(QPointF(c.x() - w / 2, c.y() - off + fm.ascent()), dt.text);
                touch(QRectF(c.x() - w / 2, c.y() - off, w, fm.height()), fm.height() + 2);
            } else {
                m_p.save();
                // After the −90° turn the text reads upwards. Starting half a width below the
                // point centres the number on it, off pixels to its left.
                m_p.translate(c.x() - off, c.y() + w / 2);
                m_p.rotate(-90);
                m_p.drawText(QPointF(0, fm.ascent()), dt.text);
                touch(QRectF(0, 0, w, fm.height()), fm.height() + 2);
                m_p.restore();
            }
        }
    }
}

void ViewPainter::drawOrientationMark()
{
    // A fixed glyph in device pixels near the top-left corner, different for each view direction.
    // Its area is reported even when the direction matches no case and nothing is drawn.
    touch(QRectF(3, 3, 6, 6));
    m_p.setPen(cosmeticPen(fromWinColor(MarkColor)));
    auto poly = [&](std::initializer_list<QPointF> pts) { m_p.drawPolyline(pts.begin(), int(pts.size())); };
    switch (m_view.Dimension()) {
    case ViewPlan:
        poly({{6, 4}, {6, 8}, {3, 5}});
        poly({{7, 7}, {9, 5}});
        break;
    case ViewFront:
        poly({{4, 4}, {8, 8}});
        poly({{4, 7}, {8, 3}});
        break;
    case ViewLeft:
        poly({{4, 6}, {8, 6}, {5, 3}});
        poly({{7, 7}, {5, 9}});
        break;
    case ViewRight:
        poly({{8, 6}, {4, 6}, {7, 3}});
        poly({{5, 7}, {7, 9}});
        break;
    default:
        break;
    }
}

} // namespace scene
