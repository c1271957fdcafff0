/*
 * Places the name labels of scene records in a 2D view. For each labelled record it shrinks the
 * record's outline box into a room, then tries font steps from largest down, each with one to
 * three lines. It slides each block along the line across its text until the block misses handles,
 * earlier labels, other outlines and the record's own level sketch lines, and drops these demands
 * one by one when nothing fits. LabelFonts caches fonts, metrics and text widths per shrink step.
 * LabelLayout::build lays out from scratch, optionally around kept background labels.
 * LabelCache::all keeps the last layout with per-record keys and reuses it while nothing changed,
 * and LabelCache::selection places only the selected records' labels around the labels all left
 * behind.
 */
#include "labellayout.h"

#include "codes.h"
#include "scene.h"
#include "viewpainter.h"
#include "viewtransform.h"

#include <QFontMetricsF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace scene
{

namespace
{

constexpr double Pi = 3.14159265358979323846;
// Clamp of label positions, so that extreme zoom levels cannot overflow the drawing calls.
constexpr double MaxCoord = 99999;
// Fonts from the labels' own down to the smallest readable one.
constexpr double Shrink[] = {1.0, 0.85, 0.7, 0.58, 0.48, 0.4};

// Pixel box of the record's sketch outline. h adds the outline offsets to the record's position
// projected on the view's horizontal axis, and v follows the rule below.
QRectF outlineBox(const SceneObj &o, const ViewTransform &view)
{
    const int dim = view.Dimension();
    // The stored sketch is picked by the view dimension plus the record's Quarter and AngleRest,
    // the same key that recordUnchanged and LabelCache::all use.
    const auto &ol = o.Views[size_t(SketchIndex(dim, o.Quarter, o.AngleRest))].Outline;
    const float oh = view.hOf(float(o.X), float(o.Z));
    double h0 = 1e30, h1 = -1e30, v0 = 1e30, v1 = -1e30;
    for (const Pt2f &c : ol) {
        const double h = oh + c.h;
        // Plan outlines carry Z; elevation outlines the height above the record's base.
        const double v = view.isPlan() ? o.Z + c.v : o.Y - c.v;
        h0 = std::min(h0, h), h1 = std::max(h1, h);
        v0 = std::min(v0, v), v1 = std::max(v1, v);
    }
    // The two mapped corners need not come out as top-left and bottom-right, so the rectangle is
    // normalized.
    const QPointF a = view.toPixel(float(h0), float(v0)), b = view.toPixel(float(h1), float(v1));
    return QRectF(a, b).normalized();
}

// The words of a name spread over n lines so that the longest line is as short as it can be.
QStringList wrapInto(const QStringList &words, int n, LabelFonts &fonts, int k)
{
    // If n is above the word count, the joined single line comes back. place never asks for that,
    // because its lineChoices is capped at the word count.
    if (n <= 1 || int(words.size()) < n) return {words.join(QLatin1Char(' '))};
    QStringList best;
    double bestWidth = 1e30;
    // Few words and at most three lines: trying every split is cheap.
    const int w = int(words.size());
    // Each entry of cuts is the word index where a new line begins; for words A B C, cuts {1}
    // gives "A" and "B C". A split replaces the best only when its widest line is strictly
    // narrower, so on ties the first split tried wins.
    auto consider = [&](const std::vector<int> &cuts) {
        QStringList lines;
        int from = 0;
        double widest = 0;
        for (size_t c = 0; c <= cuts.size(); ++c) {
            const int to = c < cuts.size() ? cuts[c] : w;
            const QString line = words.mid(from, to - from).join(QLatin1Char(' '));
            widest = std::max(widest, fonts.width(k, line));
            lines << line;
            from = to;
        }
        if (widest < bestWidth) bestWidth = widest, best = lines;
    };
    // Two lines give w-1 splits, and three lines give every pair a<b of break points. A three-word
    // name asked for three lines has exactly one split.
    if (n == 2) {
        for (int a = 1; a < w; ++a)
            consider({a});
    } else {
        for (int a = 1; a < w; ++a)
            for (int b = a + 1; b < w; ++b)
                consider({a, b});
    }
    // n is 2 or 3 here with at least n words, so at least one split was considered and best is
    // never empty.
    return best;
}

// One wrapping measured at one font step. size is the widest line by the line height times the
// line count, and ascent is kept for drawing the baselines.
struct Candidate {
    QStringList lines;
    int fontIndex = 0;
    std::vector<double> widths;
    QSizeF size;
    double lineHeight = 0, ascent = 0;
};

Candidate measure(const QStringList &lines, LabelFonts &fonts, int k)
{
    const QFontMetricsF &fm = fonts.metrics(k);
    Candidate c;
    c.lines = lines;
    c.fontIndex = k;
    c.lineHeight = fm.height();
    c.ascent = fm.ascent();
    double w = 0;
    c.widths.reserve(size_t(lines.size()));
    for (const QString &l : lines) {
        c.widths.push_back(fonts.width(k, l));
        w = std::max(w, c.widths.back());
    }
    c.size = QSizeF(w, c.lineHeight * double(lines.size()));
    return c;
}

// The block's corner polygon: a rectangle centred on the origin, rotated by angle degrees and then
// moved to centre. placement and PlacedLabel::area both use it, so stored areas match the tested
// ones.
QPolygonF blockArea(const QPointF &centre, const QSizeF &size, double angle)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    return t.map(QPolygonF(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height())));
}

} // namespace

QPolygonF PlacedLabel::area() const
{
    return blockArea(centre, size, angle);
}

LabelFonts::LabelFonts(float fontHeight, float fontWidth) : m_height(fontHeight), m_width(fontWidth)
{
    // Steps are kept while the scaled height stays at or above MinFontPx. Shrink only decreases,
    // so the steps stop at the first one below it. For height 20 the candidates are 20, 17, 14,
    // 11.6, 9.6 and 8 px, and a height already under MinFontPx leaves no step.
    while (m_count < int(std::size(Shrink)) && m_height * Shrink[m_count] >= LabelLayout::MinFontPx)
        ++m_count;
    // The slots start empty; fonts, metrics and widths are made on first request.
    m_sizes.resize(size_t(m_count));
}

const QFont &LabelFonts::font(int k)
{
    Size &z = m_sizes[size_t(k)];
    // Width is scaled by the same factor as height, so every step keeps the labels' proportions.
    if (!z.font) z.font = ViewPainter::gdiFont(float(m_height * Shrink[k]), float(m_width * Shrink[k]));
    return *z.font;
}

const QFontMetricsF &LabelFonts::metrics(int k)
{
    Size &z = m_sizes[size_t(k)];
    // Calling font(k) first makes sure the font exists before the metrics are built from it.
    if (!z.metrics) z.metrics = std::make_unique<QFontMetricsF>(font(k));
    return *z.metrics;
}

// Widths are memoized per step and text. wrapInto measures the same partial lines across many
// splits, and a LabelFonts kept by LabelCache carries this cache over from one layout to the next.
double LabelFonts::width(int k, const QString &text)
{
    Size &z = m_sizes[size_t(k)];
    const auto it = z.widths.constFind(text);
    if (it != z.widths.constEnd()) return *it;
    const double w = metrics(k).horizontalAdvance(text);
    z.widths.insert(text, w);
    return w;
}

LabelLayout::LabelLayout(const Scene &scene, const ViewTransform &view, float fontHeight, float fontWidth)
    : m_scene(scene), m_view(view), m_fontHeight(fontHeight), m_fontWidth(fontWidth)
{
}

namespace
{
// Kinds above this carry no name label; nor do objects smaller than MinLabelledSize in any direction.
constexpr int LastLabelledKind = 6;
constexpr int MinLabelledSize = 51; // mm
} // namespace

// Deleted records and parts outside a long-length group never get labels. In elevations, outside
// constructor mode, an unselected record must face the view. After that, kinds past 6, any
// constructor mode, external models, any dimension under 51 mm, an empty name, or a scale under
// 0.06 exclude a label.
bool LabelLayout::wantsLabel(const Scene &scene, const SceneObj &o, const ViewTransform &view)
{
    if (o.Deleted || (o.IsPart && o.LlGroup == 0)) return false;
    if (!scene.CtrMode() && !o.Selected && !view.isPlan() && !FacesView(view.Dimension(), o.Quarter))
        return false;
    return !(o.Kind > LastLabelledKind || scene.CtrMode() || o.Source == SourceXModel ||
             o.Width < MinLabelledSize || o.Height < MinLabelledSize || o.Depth < MinLabelledSize ||
             o.ModelName.isEmpty() || view.ViewScale() < 0.06f);
}

QRectF LabelLayout::roomOf(const SceneObj &o) const
{
    // Keep the text off the outline's own lines.
    const double margin = std::max(1.5, 10.0 * m_view.ViewScale());
    const QRectF box = outlineBox(o, m_view);
    return box.adjusted(margin, margin, -margin, -margin);
}

QRectF LabelLayout::outlineOf(const SceneObj &o) const
{
    return outlineBox(o, m_view);
}

std::optional<QRectF> LabelLayout::handleBoxOf(const SceneObj &p) const
{
    // Only live handle parts that have faces count. A handle whose in-range parent is deleted is
    // left out as well.
    if (p.Deleted || p.Kind != KindHandle || !p.IsPart || p.Faces.empty()) return std::nullopt;
    if (p.Parent >= 0 && p.Parent < m_scene.SceneCount() && m_scene.SceneObjs[size_t(p.Parent)].Deleted)
        return std::nullopt;
    const bool plan = m_view.isPlan();
    // From the faces: they sit at the handle's position in the scene's axes whatever its turn.
    double h0 = 1e30, h1 = -1e30, v0 = 1e30, v1 = -1e30;
    for (const ObjFace &f : p.Faces)
        for (const Vec3f &v : f.V) {
            const double h = m_view.hOf(float(p.X + v.x), float(p.Z + v.z));
            const double vv = plan ? p.Z + v.z : p.Y + v.y;
            h0 = std::min(h0, h), h1 = std::max(h1, h);
            v0 = std::min(v0, vv), v1 = std::max(v1, vv);
        }
    // This happens when the faces hold no vertices: the sentinels never moved, so there is no box.
    if (h0 > h1) return std::nullopt;
    // The box is grown by one pixel on each side so labels keep a hairline off the handle.
    return QRectF(m_view.toPixel(float(h0), float(v0)), m_view.toPixel(float(h1), float(v1)))
        .normalized()
        .adjusted(-1, -1, 1, 1);
}

std::vector<QRectF> LabelLayout::handleBoxes() const
{
    std::vector<QRectF> out;
    for (const SceneObj &p : m_scene.SceneObjs)
        if (const std::optional<QRectF> box = handleBoxOf(p)) out.push_back(*box);
    return out;
}

LabelLayout::Taken LabelLayout::takenOf(const PlacedLabel &label)
{
    Taken t;
    t.area = label.area();
    t.box = t.area.boundingRect();
    // angle always lies in [-90, 90], so this marks 0 and ±90. Such blocks equal their bounding
    // boxes, which lets overlap tests stop at the box test.
    t.upright = std::fmod(std::fabs(label.angle), 90.0) == 0;
    return t;
}

std::vector<PlacedLabel> LabelLayout::build(const QRectF &visible,
                                            const std::vector<PlacedLabel> *background) const
{
    std::vector<PlacedLabel> placed;
    std::vector<Taken> fixed;
    const int n = m_scene.SceneCount();
    // Kept background labels must belong to in-range, unselected records. They are returned as
    // they are and also become fixed obstacles.
    if (background) {
        for (const PlacedLabel &l : *background)
            if (!l.selected && l.index >= 0 && l.index < n && !m_scene.SceneObjs[size_t(l.index)].Selected) {
                placed.push_back(l);
                fixed.push_back(takenOf(l));
            }
    }
    std::vector<int> order;
    // With no background, unselected records come first (pass 0) and selected ones last. So
    // unselected labels never depend on the selection, and they come out the same when the
    // selection is redrawn over them. With a background, only pass 1 runs.
    for (int pass = background ? 1 : 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            const SceneObj &o = m_scene.SceneObjs[size_t(i)];
            if (o.Selected == (pass == 1) && wantsLabel(m_scene, o, m_view)) order.push_back(i);
        }
    // With nothing to place, the kept background labels come back unchanged.
    if (order.empty()) return placed;

    Obstacles obstacles;
    // Handle boxes are gathered for every record. Outlines come only from live whole records, and
    // only where they reach the visible rect; a null rect means no limit.
    for (int i = 0; i < n; ++i) {
        const SceneObj &o = m_scene.SceneObjs[size_t(i)];
        if (const std::optional<QRectF> h = handleBoxOf(o)) obstacles.handles.emplace_back(i, *h);
        if (o.Deleted || o.IsPart) continue;
        const QRectF box = outlineBox(o, m_view);
        if (visible.isNull() || box.intersects(visible)) obstacles.outlines.emplace_back(i, box);
    }
    LabelFonts fonts(m_fontHeight, m_fontWidth);
    std::vector<PlacedLabel> added = place(order, visible, obstacles, fixed, fonts);
    placed.insert(placed.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return placed;
}

// Places the labels for order in that sequence, each avoiding fixed areas and the labels placed
// earlier in this call. If placedAreas is given, it receives each new label's area in the same
// order as the returned labels.
std::vector<PlacedLabel> LabelLayout::place(const std::vector<int> &order, const QRectF &visible,
                                            const Obstacles &obstacles, const std::vector<Taken> &fixed,
                                            LabelFonts &fonts, std::vector<Taken> *placedAreas) const
{
    std::vector<PlacedLabel> placed;
    std::vector<Taken> own; // areas of the labels placed here
    const float s = m_view.ViewScale();
    const bool plan = m_view.isPlan();
    const int n = m_scene.SceneCount();
    const int fontCount = fonts.count();

    auto seen = [&](const QRectF &box) { return visible.isNull() || box.intersects(visible); };

    std::vector<const Taken *> taken;
    std::vector<QRectF> near, others, bars;
    for (int i : order) {
        const SceneObj &o = m_scene.SceneObjs[size_t(i)];
        const QRectF room = roomOf(o);
        // The room can collapse under the margin, or lie off screen. In both cases the record gets
        // no label.
        if (room.width() <= 0 || room.height() <= 0 || !seen(room)) continue;

        // Catalogue models turn their label with their tilted part, if any.
        const SceneObj *r = &o;
        // A tilt part is followed only when its index is in range and the part is live; otherwise
        // the record's own turn is used.
        if (o.Source == SourceCatalogue && o.TiltPart >= 0 && o.TiltPart < n &&
            !m_scene.SceneObjs[size_t(o.TiltPart)].Deleted)
            r = &m_scene.SceneObjs[size_t(o.TiltPart)];
        int a = 0;
        // Elevations always write level text. The double modulo maps negative turns into 0..359,
        // so −30 becomes 330.
        if (plan) a = ((r->turnDegrees() % 360) + 360) % 360;
        // Text is never written upside down: past the vertical it turns over.
        double angle = a;
        // Examples: a=120 gives −60, a=300 gives −60, a=90 stays 90, and a=270 gives −90. The
        // result always lies in [-90, 90].
        if (a > 90 && a < 270)
            angle = a - 180;
        else if (a >= 270)
            angle = a - 360;
        const double rad = angle * Pi / 180, cs = std::cos(rad), sn = std::sin(rad);
        // Near-zero sine and cosine are snapped to 0. This makes 0° and 90° blocks count as
        // upright, and keeps the range division below off the zero axis.
        const double acs = std::fabs(cs) < 1e-9 ? 0 : std::fabs(cs),
                     asn = std::fabs(sn) < 1e-9 ? 0 : std::fabs(sn);
        const QPointF c = room.center();
        // Candidate centres lie only on this line through the room's centre; an offset b puts the
        // centre at c + normal·b.
        const QPointF normal(-sn, cs); // downwards across the text

        // Where the label stood before it had to fit, as an offset across the text from the room's middle:
        // in an elevation its top 45 mm below the outline's top, in the plan a little behind the middle.
        auto preferred = [&](double blockH) {
            // For example, with s 0.2 and a 20 px block in the plan, −19.2 + 10 = −9.2 px. For
            // turned-over text the sign flips, so the label stays on the same side of the object.
            // A label that follows a tilt part starts centred.
            if (!plan) return (room.top() + 45 * s + blockH / 2) - c.y();
            if (r != &o) return 0.0;
            const double upright = -96 * s + blockH / 2;
            return (a > 90 && a < 270) ? -upright : upright;
        };

        // Only what reaches into the room can be in the way.
        const bool upright = asn == 0 || acs == 0;
        taken.clear();
        // taken is rebuilt for each record from pointers into fixed and own. own grows after every
        // placement and may reallocate, so no pointer is kept beyond this record.
        for (const std::vector<Taken> *list : {&fixed, static_cast<const std::vector<Taken> *>(&own)})
            for (const Taken &t : *list)
                if (t.box.intersects(room)) taken.push_back(&t);
        near.clear();
        for (const auto &[k, h] : obstacles.handles)
            if (h.intersects(room)) near.push_back(h);
        others.clear();
        for (const auto &[k, box] : obstacles.outlines) {
            // A record's own outline is skipped; its label is meant to sit inside it.
            if (k == i || !box.intersects(room)) continue;
            // Covered all over (a wall cabinet seen from above lies on the base cabinet under it):
            // no spot is free of the other outline, so none is looked for.
            if (box.contains(room)) {
                // Outlines already collected are dropped too, which leaves canAvoid without
                // AvoidOthers for this record.
                others.clear();
                break;
            }
            others.push_back(box);
        }

        // In an elevation, the long level lines of the object's own front (the edges of drawer fronts, of
        // a blind strip) cut through a name written across them: a spot between them is better.
        bars.clear();
        if (!plan) {
            const ObjView &v = o.Views[size_t(SketchIndex(m_view.Dimension(), o.Quarter, o.AngleRest))];
            const QPointF org = m_view.projectObj(o);
            // The count is capped by the shortest coordinate array, so no array is read past its
            // end.
            const int lines =
                std::min({v.lineCount(), int(v.StY.size()), int(v.EnX.size()), int(v.EnY.size())});
            for (int k = 0; k < lines; ++k) {
                const size_t q = size_t(k);
                // A line becomes a bar only if it is level (its ends differ by at most 1 in y) and
                // its pixel length is at least half the room's width.
                if (std::fabs(v.StY[q] - v.EnY[q]) > 1 ||
                    std::fabs(v.EnX[q] - v.StX[q]) * s < room.width() / 2)
                    continue;
                // Sketch y is subtracted from the projected origin, so larger StY lies higher on
                // screen. Each bar is a 1 px tall rectangle around that y.
                const double y = org.y() - v.StY[q] * s;
                const double x0 = org.x() + std::min(v.StX[q], v.EnX[q]) * s;
                const QRectF bar(x0, y - 0.5, std::fabs(v.EnX[q] - v.StX[q]) * s, 1.0);
                if (bar.intersects(room)) bars.push_back(bar);
            }
        }

        // Whether a block fits, and the free spot nearest the preferred one. avoid: AvoidOthers, AvoidBars.
        enum : unsigned { AvoidOthers = 1, AvoidBars = 2 };
        auto tryPlace = [&](const Candidate &cand, unsigned avoid, QPointF *at) {
            const double L = cand.size.width(), T = cand.size.height();
            // ex and ey are half the bounding-box extents of the rotated block, and fx and fy are
            // the slack left in the room. Moving b along the normal shifts x by b·asn and y by
            // b·acs, which gives range. For example, at 0° a 100 by 60 room and an 80 by 20 block
            // give fx 10, fy 20 and range 20.
            const double ex = (L * acs + T * asn) / 2, ey = (L * asn + T * acs) / 2;
            const double fx = room.width() / 2 - ex, fy = room.height() / 2 - ey;
            if (fx < 0 || fy < 0) return false;
            double range = 1e30;
            if (asn > 0) range = std::min(range, fx / asn);
            if (acs > 0) range = std::min(range, fy / acs);
            const double b0 = std::clamp(preferred(T), -range, range);
            // The search step is a quarter of the block's height, at least 1 px.
            const double step = std::max(1.0, T / 4);
            auto freeAt = [&](double b) {
                const QPointF p = c + normal * b;
                const QPolygonF area = blockArea(p, cand.size, angle);
                const QRectF box = area.boundingRect();
                // Upright blocks are their bounding boxes: the box test settles it.
                auto hits = [&](const QRectF &r) {
                    return box.intersects(r) && (upright || area.intersects(QPolygonF(r)));
                };
                for (const Taken *t : taken)
                    if (box.intersects(t->box) && (upright && t->upright ? true : area.intersects(t->area)))
                        return false;
                for (const QRectF &h : near)
                    if (hits(h)) return false;
                if (avoid & AvoidOthers)
                    for (const QRectF &ob : others)
                        if (hits(ob)) return false;
                if (avoid & AvoidBars)
                    for (const QRectF &bar : bars)
                        if (hits(bar)) return false;
                *at = p;
                return true;
            };
            // The search goes outward from b0, trying the side toward the normal's negative
            // direction first at each distance, until both sides leave ±range. For example, with
            // b0 12, step 5 and range 20 it tries 12, 7, 17, 2, −3 and onward down to −18.
            if (freeAt(b0)) return true;
            for (double d = step; d <= 2 * range + step; d += step) {
                const bool up = b0 - d >= -range, down = b0 + d <= range;
                if (!up && !down) break;
                if (up && freeAt(b0 - d)) return true;
                if (down && freeAt(b0 + d)) return true;
            }
            return false;
        };

        // Font by font, one line, then wrapped into two and three; measured when first tried, most names
        // fit at once.
        const QStringList words = o.ModelName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Every name gets at most three lines, and never more lines than it has words.
        const int lineChoices = std::clamp(int(words.size()), 1, 3);
        std::vector<Candidate> candidates;
        // Index k means font step k/lineChoices and k%lineChoices+1 lines. With three choices the
        // order is step 0 with 1, 2 and 3 lines, then step 1 with 1 line, and so on, so k=4 is
        // step 1 on two lines. Candidates are measured on first use and reused in later rounds.
        auto candidate = [&](int k) -> const Candidate & {
            while (int(candidates.size()) <= k) {
                const int m = int(candidates.size());
                const int f = m / lineChoices;
                candidates.push_back(measure(wrapInto(words, m % lineChoices + 1, fonts, f), fonts, f));
            }
            return candidates[size_t(k)];
        };
        const int candidateCount = fontCount * lineChoices;

        bool done = false;
        PlacedLabel label;
        auto take = [&](const Candidate &cand, const QPointF &at) {
            label.lines = cand.lines;
            label.font = fonts.font(cand.fontIndex);
            label.size = cand.size;
            label.lineWidths = cand.widths;
            label.ascent = cand.ascent;
            label.lineHeight = cand.lineHeight;
            label.centre = at;
            done = true;
        };
        // Keeping off other outlines matters more than keeping off the object's own lines.
        const unsigned canAvoid =
            (others.empty() ? 0u : unsigned(AvoidOthers)) | (bars.empty() ? 0u : unsigned(AvoidBars));
        std::vector<unsigned> rounds;
        // After masking, duplicate rounds are dropped. With outlines but no bars, the rounds are
        // {AvoidOthers, 0}; with neither, there is a single round 0.
        for (unsigned want : {AvoidOthers | AvoidBars, unsigned(AvoidOthers), unsigned(AvoidBars), 0u}) {
            const unsigned avoid = want & canAvoid;
            if (std::find(rounds.begin(), rounds.end(), avoid) == rounds.end()) rounds.push_back(avoid);
        }
        // Every candidate is tried under the stricter round before any weaker one. So a smaller
        // font that avoids everything wins over a larger one that avoids only outlines.
        for (unsigned avoid : rounds) {
            if (done) break;
            for (int k = 0; k < candidateCount; ++k) {
                const Candidate &cand = candidate(k);
                QPointF at;
                if (!tryPlace(cand, avoid, &at)) continue;
                take(cand, at);
                break;
            }
        }
        if (!done) {
            // Shortened on one line in the smallest font, if a few letters still make it.
            const QFontMetricsF &fm = fonts.metrics(fontCount - 1);
            const double T = fm.height();
            // This is the length along the text that a one-line block of height T can take. At 0°
            // it is the room width and at 90° the room height. A tilted block takes the tighter of
            // the two limits.
            const double avail =
                asn > 0 && acs > 0 ? std::min((room.width() - T * asn) / acs, (room.height() - T * acs) / asn)
                : asn > 0          ? room.height()
                                   : room.width();
            const QString text = fm.elidedText(o.ModelName.simplified(), Qt::ElideRight, avail);
            // The elided text, ellipsis included, must keep at least four characters. The
            // placement then ignores bars, first avoiding outlines and then nothing.
            if (text.size() >= 4) {
                const Candidate cand = measure({text}, fonts, fontCount - 1);
                QPointF at;
                if (tryPlace(cand, canAvoid & AvoidOthers, &at) || tryPlace(cand, 0, &at)) take(cand, at);
            }
        }
        // A record with no fitting spot gets no label at all.
        if (!done) continue;
        label.index = i;
        label.selected = o.Selected;
        label.angle = angle;
        label.centre = QPointF(std::clamp(label.centre.x(), -MaxCoord, MaxCoord),
                               std::clamp(label.centre.y(), -MaxCoord, MaxCoord));
        // The label's area joins own, so labels of records later in order keep clear of it.
        own.push_back(takenOf(label));
        placed.push_back(std::move(label));
    }
    if (placedAreas) placedAreas->insert(placedAreas->end(), own.begin(), own.end());
    return placed;
}

// ---- LabelCache

struct LabelCache::ViewKey {
    int dimension = 0;
    float scale = 0, originX = 0, originY = 0;
    float fontHeight = 0, fontWidth = 0;
    QRectF visible;
    bool ctrMode = false;
    int count = 0;
    bool operator==(const ViewKey &) const = default;
};

// The values of a record the layout reads. Sketch lines (elevations) and handle faces are held as shared
// copies: a record that changes them makes them its own, so comparing the data pointers tells.
struct LabelCache::RecordKey {
    int x = 0, y = 0, z = 0, quarter = 0, angleRest = 0;
    int width = 0, height = 0, depth = 0, llGroup = 0, tiltPart = -1, parent = -1;
    std::uint8_t kind = 0, source = 0;
    bool deleted = false, isPart = false, selected = false;
    std::array<Pt2f, 4> outline{};
    QString name;
    CowVector<float> stX, stY, enX, enY;
    CowVector<ObjFace> faces;
};

namespace
{

// Sketch lines matter only in elevations, and only for records that can carry a label, since
// wantsLabel rejects parts outside a group.
bool holdsLines(const SceneObj &o, bool plan)
{
    return !plan && !(o.IsPart && o.LlGroup == 0);
}

// Faces matter only for handle parts, the only records handleBoxOf turns into boxes.
bool holdsFaces(const SceneObj &o)
{
    return o.IsPart && o.Kind == KindHandle;
}

} // namespace

LabelCache::LabelCache() = default;
LabelCache::~LabelCache() = default;

// Fonts stay, with their width caches. With no view key left, the next all() lays out again.
void LabelCache::clear()
{
    m_view.reset();
    m_records.clear();
    m_labels.clear();
    m_taken.clear();
    m_outlines.clear();
    m_handles.clear();
}

LabelFonts &LabelCache::fontsFor(float fontHeight, float fontWidth)
{
    // The fonts are rebuilt only when the size changes. Otherwise their widths cache carries over
    // to the next layout.
    if (!m_fonts || !m_fonts->sameSize(fontHeight, fontWidth))
        m_fonts = std::make_unique<LabelFonts>(fontHeight, fontWidth);
    return *m_fonts;
}

LabelFonts &LabelCache::dimensionFont(float fontHeight, float fontWidth)
{
    if (!m_dimensionFont || !m_dimensionFont->sameSize(fontHeight, fontWidth))
        m_dimensionFont = std::make_unique<LabelFonts>(fontHeight, fontWidth);
    return *m_dimensionFont;
}

bool LabelCache::sameView(const Scene &scene, const ViewTransform &view, float fontHeight, float fontWidth,
                          const QRectF &visible) const
{
    if (!m_view) return false;
    const ViewKey k{view.Dimension(), view.ViewScale(), view.OriginX(),  view.OriginY(),    fontHeight,
                    fontWidth,        visible,          scene.CtrMode(), scene.SceneCount()};
    return k == *m_view;
}

bool LabelCache::recordUnchanged(int i, const SceneObj &o) const
{
    // A record beyond the stored keys, such as a newly added one, always counts as changed.
    if (i >= int(m_records.size())) return false;
    const RecordKey &k = m_records[size_t(i)];
    if (k.x != o.X || k.y != o.Y || k.z != o.Z || k.quarter != o.Quarter || k.angleRest != o.AngleRest ||
        k.width != o.Width || k.height != o.Height || k.depth != o.Depth || k.llGroup != o.LlGroup ||
        k.tiltPart != o.TiltPart || k.parent != o.Parent || k.kind != o.Kind || k.source != o.Source ||
        k.deleted != o.Deleted || k.isPart != o.IsPart || k.selected != o.Selected)
        return false;
    // Without a stored view the sketch index uses dimension 0. callers reach this only after
    // sameView succeeded, or through kept with reuse set.
    const int dim = m_view ? m_view->dimension : 0;
    const ObjView &v = o.Views[size_t(SketchIndex(dim, o.Quarter, o.AngleRest))];
    if (k.outline != v.Outline || k.name != o.ModelName) return false;
    if (holdsLines(o, dim == ViewPlan) &&
        !(k.stX == v.StX && k.stY == v.StY && k.enX == v.EnX && k.enY == v.EnY))
        return false;
    if (holdsFaces(o) && !(k.faces == o.Faces)) return false;
    return true;
}

const std::vector<PlacedLabel> &LabelCache::all(const Scene &scene, const ViewTransform &view,
                                                float fontHeight, float fontWidth, const QRectF &visible)
{
    const int n = scene.SceneCount();
    if (sameView(scene, view, fontHeight, fontWidth, visible)) {
        // The layout is reused only if the view key matches and every record, checked one by one,
        // is unchanged.
        bool same = int(m_records.size()) == n;
        for (int i = 0; same && i < n; ++i)
            same = recordUnchanged(i, scene.SceneObjs[size_t(i)]);
        if (same) return m_labels;
    }
    ++m_layoutCount;
    m_view =
        std::make_unique<ViewKey>(ViewKey{view.Dimension(), view.ViewScale(), view.OriginX(), view.OriginY(),
                                          fontHeight, fontWidth, visible, scene.CtrMode(), n});
    const bool plan = view.isPlan();
    // All per-record keys and boxes are rebuilt from scratch. Every record gets an outline, even
    // off screen, so selection can reuse it after scrolling back within the same view key.
    m_records.assign(size_t(n), RecordKey{});
    m_outlines.assign(size_t(n), std::nullopt);
    m_handles.assign(size_t(n), std::nullopt);
    const LabelLayout layout(scene, view, fontHeight, fontWidth);
    LabelLayout::Obstacles obstacles;
    std::vector<int> order, selected;
    for (int i = 0; i < n; ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        RecordKey &k = m_records[size_t(i)];
        k.x = o.X, k.y = o.Y, k.z = o.Z, k.quarter = o.Quarter, k.angleRest = o.AngleRest;
        k.width = o.Width, k.height = o.Height, k.depth = o.Depth, k.llGroup = o.LlGroup;
        k.tiltPart = o.TiltPart, k.parent = o.Parent, k.kind = o.Kind, k.source = o.Source;
        k.deleted = o.Deleted, k.isPart = o.IsPart, k.selected = o.Selected;
        const ObjView &v = o.Views[size_t(SketchIndex(view.Dimension(), o.Quarter, o.AngleRest))];
        k.outline = v.Outline;
        k.name = o.ModelName;
        if (holdsLines(o, plan)) k.stX = v.StX, k.stY = v.StY, k.enX = v.EnX, k.enY = v.EnY;
        if (holdsFaces(o)) k.faces = o.Faces;

        if ((m_handles[size_t(i)] = layout.handleBoxOf(o)))
            obstacles.handles.emplace_back(i, *m_handles[size_t(i)]);
        if (!o.Deleted && !o.IsPart) {
            const QRectF box = layout.outlineOf(o);
            m_outlines[size_t(i)] = box;
            if (visible.isNull() || box.intersects(visible)) obstacles.outlines.emplace_back(i, box);
        }
        // Selected records are appended after unselected ones, the same order build uses, so the
        // background labels do not depend on the selection.
        if (LabelLayout::wantsLabel(scene, o, view)) (o.Selected ? selected : order).push_back(i);
    }
    order.insert(order.end(), selected.begin(), selected.end());
    m_taken.clear();
    // No fixed areas apply here. m_taken is filled in step with m_labels, index by index, which
    // selection relies on.
    m_labels = layout.place(order, visible, obstacles, {}, fontsFor(fontHeight, fontWidth), &m_taken);
    return m_labels;
}

// Lays out only the selected records' labels around the cached unselected ones. The result is not
// stored, so m_labels and m_taken stay as all left them.
std::vector<PlacedLabel> LabelCache::selection(const Scene &scene, const ViewTransform &view,
                                               float fontHeight, float fontWidth, const QRectF &visible)
{
    const int n = scene.SceneCount();
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Selected && LabelLayout::wantsLabel(scene, o, view)) order.push_back(i);
    }
    if (order.empty()) return {};

    // The background layer's labels stay as they were written; the selection keeps clear of them.
    std::vector<LabelLayout::Taken> fixed;
    for (size_t k = 0; k < m_labels.size(); ++k) {
        const PlacedLabel &l = m_labels[k];
        if (!l.selected && l.index >= 0 && l.index < n && !scene.SceneObjs[size_t(l.index)].Selected)
            fixed.push_back(k < m_taken.size() ? m_taken[k] : LabelLayout::takenOf(l));
    }

    // Outlines and handles of the records unchanged since the layout are taken from it, the others
    // (the selection being moved) found again. Parts other than handles stand in no label's way.
    const LabelLayout layout(scene, view, fontHeight, fontWidth);
    const bool reuse = sameView(scene, view, fontHeight, fontWidth, visible);
    // The memo holds −1 for not yet checked, 1 for unchanged and 0 for changed. Without a matching
    // view key, every record counts as changed.
    std::vector<signed char> unchanged(size_t(n), -1); // -1 not looked at yet
    auto kept = [&](int i) {
        signed char &u = unchanged[size_t(i)];
        if (u < 0) u = reuse && recordUnchanged(i, scene.SceneObjs[size_t(i)]) ? 1 : 0;
        return u == 1;
    };
    LabelLayout::Obstacles obstacles;
    for (int i = 0; i < n; ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.IsPart) {
            if (o.Kind != KindHandle) continue;
            // A handle's cached box is reused only when both the handle and its parent are
            // unchanged, because handleBoxOf also looks at whether the parent is deleted.
            const bool same = kept(i) && (o.Parent < 0 || o.Parent >= n || kept(o.Parent));
            const std::optional<QRectF> h = same ? m_handles[size_t(i)] : layout.handleBoxOf(o);
            if (h) obstacles.handles.emplace_back(i, *h);
            continue;
        }
        if (o.Deleted) continue;
        // The cached outline serves only unchanged records that had one stored. Moved records are
        // measured again.
        const QRectF box = kept(i) && m_outlines[size_t(i)] ? *m_outlines[size_t(i)] : layout.outlineOf(o);
        if (visible.isNull() || box.intersects(visible)) obstacles.outlines.emplace_back(i, box);
    }
    // No placedAreas is passed, so the selection's areas are not kept.
    return layout.place(order, visible, obstacles, fixed, fontsFor(fontHeight, fontWidth));
}

} // namespace scene
