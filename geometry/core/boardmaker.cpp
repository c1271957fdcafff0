/*
 * Builds and edits board records of the scene. MakeBoard checks the sizes, turns the corner shape
 * into a flat outline (cornerRuns, BoardOutlineCm, ReducedOutlineCm) and extrudes it into faces.
 * It may bend them around a radius (ComputeBend, SplitFacesAtX, BendBoard), then writes faces,
 * outlines, sketches and fields into a new or existing SceneObj. StandUpright and TurnRecord
 * transform an existing record in place and refresh its outlines through FacesBox and
 * BoxToOutlines. Sizes arrive in cm and are stored in mm with halves rounded to even, and bad
 * sizes, position, record or a bend beyond 255 segments throw BoardError before the scene is
 * changed.
 */
#include "boardmaker.h"

#include "codes.h"

#include "scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geometry
{

using scene::BoardShape;
using scene::ObjFace;
using scene::ObjView;
using scene::SceneObj;
using scene::Vec3f;

namespace
{

constexpr double Pi = 3.14159265358979323846;
constexpr double Eps = 1e-6;

// Whole numbers round to the nearest value with halves to the even neighbour (default FP mode).
double roundEven(double v)
{
    // With the default rounding mode nearbyint sends halves to the even neighbour: 2.5 → 2, 3.5 →
    // 4, −2.5 → −2.
    return std::nearbyint(v);
}
int roundInt(double v)
{
    return int(roundEven(v));
}
double fix(double v)
{
    // Drops the fraction toward zero: 2.7 → 2, −2.7 → −2.
    return std::trunc(v);
}

bool finiteNumber(double v)
{
    return std::isfinite(v);
}

QString cm(double v)
{
    // Six significant digits with no trailing zeros, for the sizes in error messages: 60 → "60",
    // 1.23456789 → "1.23457".
    return QString::number(v, 'g', 6);
}

// Runs of one corner: u along the length edge, v along the width edge; r is the radius of a
// rounded corner.
struct CornerRun {
    int kind = 0; // 0 untouched, 1 rounded, 2 cut
    double u = 0, v = 0;
};

// Reads radius r, kind s and angle a of each corner from the shape; a corner whose radius is not
// positive and finite, or whose kind is neither 1 nor 2, keeps zero runs and stays square. Both
// runs of a rounded corner equal its radius capped by L and W, e.g. r 5 on a board 3 wide gives 3
// and 3.
std::array<CornerRun, 4> cornerRuns(const BoardShape &c, double L, double W)
{
    std::array<CornerRun, 4> run{};
    for (int i = 0; i < 4; ++i) {
        const double r = c.r[size_t(i)];
        const int kind = c.s[size_t(i)];
        // !(r > 0) also catches NaN, which fails every comparison.
        if (!(r > 0) || !finiteNumber(r) || (kind != 1 && kind != 2)) continue;
        CornerRun &k = run[size_t(i)];
        k.kind = kind;
        if (kind == 1) {
            k.u = k.v = std::min({double(r), L, W});
        } else {
            // A cut runs r along the length edge and r·tan(a) along the width edge: r 10 at 45°
            // gives about 10, and at 30° about 5.77.
            double v = r * std::tan(double(c.a[size_t(i)]) * Pi / 180.0);
            if (std::isnan(v) || v < 0)
                v = 0; // a cut leaning outwards of the board is no cut along the width
            k.u = std::min(double(r), L);
            k.v = std::min(v, W); // a cut never runs past the far end of its width edge
        }
    }
    // Two corners on one edge share it: cut both down in proportion so that their runs meet at
    // most, and the outline stays convex.
    std::array<double, 4> f{1, 1, 1, 1};
    // When two runs overlap on an edge, both corners get the factor edge/sum: rounded runs of 30
    // and 20 on a 40 edge give 0.8, so 24 and 16 meet exactly. A corner keeps the smaller factor
    // of its two edges, and both its runs are scaled by it, so a rounded corner's u and v stay
    // equal.
    auto share = [&](int a, int b, double ra, double rb, double edge) {
        const double sum = ra + rb;
        if (sum > edge && sum > 0) {
            f[size_t(a)] = std::min(f[size_t(a)], edge / sum);
            f[size_t(b)] = std::min(f[size_t(b)], edge / sum);
        }
    };
    // Corners 0 and 1 share the length edge at y 0, corners 3 and 2 the one at y W, corners 1 and
    // 2 the width edge at x L, and corners 0 and 3 the one at x 0.
    share(0, 1, run[0].u, run[1].u, L);
    share(3, 2, run[3].u, run[2].u, L);
    share(1, 2, run[1].v, run[2].v, W);
    share(0, 3, run[0].v, run[3].v, W);
    for (int i = 0; i < 4; ++i) {
        run[size_t(i)].u *= f[size_t(i)];
        run[size_t(i)].v *= f[size_t(i)];
    }
    return run;
}

// Appends the k + 1 points of a quarter circle of radius r about (cx, cy), starting at angle
// fromRad and growing by π/2 in all; k is the step count for that corner and radius.
void addArc(std::vector<QPointF> &pts, int corner, double cx, double cy, double r, double fromRad)
{
    const int k = RoundedCornerSteps(corner, r);
    const double step = (Pi / 2) / k;
    // Runs to a quarter turn plus half a step so that the end point is always emitted.
    for (int j = 0; j <= k; ++j) {
        const double t = fromRad + step * j;
        pts.emplace_back(cx + r * std::cos(t), cy + r * std::sin(t));
    }
}

// Adds the four sides of the view's four-point outline as sketch lines, the last one closing back
// to the first point.
void rectSketch(ObjView &v)
{
    const auto &o = v.Outline;
    for (int j = 0; j < 4; ++j) {
        const auto &p = o[size_t(j)];
        const auto &q = o[size_t((j + 1) % 4)];
        v.addLine(p.h, p.v, q.h, q.v);
    }
}

// Turns (a, b) about (pa, pb) by the angle whose cosine is c and sine is s; the caller works these
// out once for a whole batch of points.
void rotateInPlane(double &a, double &b, double pa, double pb, double c, double s)
{
    const double da = a - pa, db = b - pb;
    a = pa + da * c - db * s;
    b = pb + da * s + db * c;
}

} // namespace

// Corners 1 and 3 take 0.375 × trunc(2 + r/1.2), rounded and then raised to an even number: r 12
// gives 0.375 × 12 = 4.5 → 4, and r 6 gives 0.375 × 7 = 2.625 → 3 → 4. Corners 0 and 2 take
// trunc(2 + r/12), so r 12 gives 3. The result is at least 1.
int RoundedCornerSteps(int corner, double r)
{
    int k;
    if (corner == 1 || corner == 3) {
        k = roundInt(0.375 * fix(2 + r / 1.2));
        if (k % 2) ++k;
    } else {
        k = int(fix(2 + r / 12));
    }
    return std::max(k, 1);
}

// The same clipped runs the outline is built from, one entry per corner in the order 0 to 3.
std::array<CornerRunCm, 4> BoardCornerRuns(const BoardShape &c, double L, double W)
{
    const auto run = cornerRuns(c, L, W);
    std::array<CornerRunCm, 4> out{};
    for (size_t i = 0; i < 4; ++i)
        out[i] = {run[i].kind, run[i].u, run[i].v};
    return out;
}

// Walks the outline in cm from the end of corner 0's run on the edge y 0, through corner 1 at (L,
// 0), corner 2 at (L, W) and corner 3 at (0, W), back to corner 0; a cut adds two points and a
// rounded corner adds its arc.
std::vector<QPointF> BoardOutlineCm(const BoardShape &c, double L, double W)
{
    const auto run = cornerRuns(c, L, W);
    std::vector<QPointF> p;
    p.reserve(16);
    // A rounded corner 0's arc ends on this same point, so the closing point repeats it;
    // ReducedOutlineCm drops the repeat.
    p.emplace_back(run[0].kind ? run[0].u : 0.0, 0.0);
    // corner 1 at (L, 0)
    if (run[1].kind == 2) {
        p.emplace_back(L - run[1].u, 0);
        p.emplace_back(L, run[1].v);
    } else if (run[1].kind == 1) {
        // The arc's centre (L − u, u) and start angle −π/2 make it run from (L − u, 0) on the
        // length edge to (L, u) on the width edge.
        addArc(p, 1, L - run[1].u, run[1].u, run[1].u, -Pi / 2);
    } else {
        p.emplace_back(L, 0);
    }
    // corner 2 at (L, W)
    if (run[2].kind == 2) {
        p.emplace_back(L, W - run[2].v);
        p.emplace_back(L - run[2].u, W);
    } else if (run[2].kind == 1) {
        addArc(p, 2, L - run[2].u, W - run[2].u, run[2].u, 0);
    } else {
        p.emplace_back(L, W);
    }
    // corner 3 at (0, W)
    if (run[3].kind == 2) {
        p.emplace_back(run[3].u, W);
        p.emplace_back(0, W - run[3].v);
    } else if (run[3].kind == 1) {
        addArc(p, 3, run[3].u, W - run[3].u, run[3].u, Pi / 2);
    } else {
        p.emplace_back(0, W);
    }
    // corner 0 closes at the start point
    if (run[0].kind == 2)
        p.emplace_back(0, run[0].v);
    else if (run[0].kind == 1)
        addArc(p, 0, run[0].u, run[0].u, run[0].u, Pi);
    return p;
}

// Drops every point lying within 0.5 cm of its successor on both axes, the last point being
// compared with the first, so dense arcs and repeated points thin out.
std::vector<QPointF> ReducedOutlineCm(const BoardShape &c, double L, double W)
{
    const auto p = BoardOutlineCm(c, L, W);
    std::vector<QPointF> out;
    out.reserve(p.size());
    const size_t m = p.size();
    for (size_t j = 0; j < m; ++j) {
        const QPointF &a = p[j];
        const QPointF &b = p[(j + 1) % m];
        if (std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5) continue;
        out.push_back(a);
    }
    // A sliver narrower than the merge distance would lose its whole outline: keep the rectangle.
    if (out.size() < 3) out = {QPointF(0, 0), QPointF(L, 0), QPointF(L, W), QPointF(0, W)};
    return out;
}

// The length becomes whole mm, and the bend angle theta = L·180/(π·R) degrees is split into an
// even number of segments of about A = 360/(1.5·trunc(2 + R/12)) each. For 100 cm at R 500: L is
// 1000, A = 360/64.5 ≈ 5.58 and theta ≈ 114.6. Then 114.6/5.58 ≈ 20.5 rounds to 21, raised to 22
// segments of about 5.21°, and the chords sum to 2·22·500·sin(2.6°) ≈ 1000 mm.
BendSegmentation ComputeBend(double lengthCm, double radiusMm)
{
    BendSegmentation b;
    double L = roundEven(lengthCm * 10);
    const double R = (radiusMm > 0 && finiteNumber(radiusMm)) ? radiusMm : 0;
    b.radius = R;
    if (R > 0) {
        double A = 360.0 / (1.5 * fix(2 + R / 12));
        const double theta = L * 180.0 / (Pi * R);
        const double nr = roundEven(theta / A);
        // !(nr <= 255) also stops NaN and infinity before the conversion to int.
        if (!(nr <= 255))
            throw BoardError(
                QStringLiteral("Изгиб детали длиной %1 мм с радиусом %2 мм требует больше 255 сегментов")
                    .arg(L)
                    .arg(R));
        int n = int(nr);
        if (n % 2) ++n;
        // An odd count of 255, raised to 256, is caught here.
        if (n > 255)
            throw BoardError(
                QStringLiteral("Изгиб детали длиной %1 мм с радиусом %2 мм требует больше 255 сегментов")
                    .arg(L)
                    .arg(R));
        // A bend too slight to give one segment still bends in two, rather than dividing by zero.
        n = std::max(n, 2);
        A = theta / n;
        b.n = n;
        b.segAngle = A;
        b.totalAngle = theta;
        // L becomes the sum of the n segment chords, each 2R·sin(A/2), which is shorter than the
        // arc.
        L = roundEven(2 * n * R * std::sin(A * Pi / 360));
    }
    // Rounded to an even number of mm: 999 → 499.5 → 500 → 1000, and 1001 → 500.5 → 500 → 1000;
    // without a bend this is the rounded length made even.
    b.chordLength = int(2 * roundEven(L / 2));
    return b;
}

// A face lying on one side of x = c, give or take Eps, passes unchanged; a face reaching both
// sides is split into its part at or below c and its part at or above c, and points within Eps of
// the cut go into both.
void SplitFacesAtX(std::vector<MeshPolygon> &faces, double c)
{
    std::vector<MeshPolygon> out;
    out.reserve(faces.size() + 8);
    for (MeshPolygon &f : faces) {
        bool below = false, above = false;
        for (const MeshPoint &p : f) {
            below |= p.x < c - Eps;
            above |= p.x > c + Eps;
        }
        if (!(below && above)) {
            out.push_back(std::move(f));
            continue;
        }
        MeshPolygon lo, hi;
        const size_t m = f.size();
        for (size_t j = 0; j < m; ++j) {
            const MeshPoint &a = f[j];
            const MeshPoint &b = f[(j + 1) % m];
            const double da = a.x - c, db = b.x - c;
            if (da <= Eps) lo.push_back(a);
            if (da >= -Eps) hi.push_back(a);
            if ((da < -Eps && db > Eps) || (da > Eps && db < -Eps)) {
                // The fraction along the edge where x reaches c: a.x = c − 2 and b.x = c + 6 give
                // t = −2 / −8 = 0.25.
                const double t = da / (da - db);
                const MeshPoint q{c, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
                lo.push_back(q);
                hi.push_back(q);
            }
        }
        // A half left with fewer than three points is not a polygon and is dropped.
        if (lo.size() >= 3) out.push_back(std::move(lo));
        if (hi.size() >= 3) out.push_back(std::move(hi));
    }
    faces = std::move(out);
}

// Splits the flat board at the n − 1 cut positions along its chord, centred on x 0, then turns the
// slices so that each cut becomes a joint of segAngle; the middle cut's angle is split half to
// each side. Both ends swing toward smaller y. When a section view is given, it also draws the
// outer and inner arcs of the bent section.
void BendBoard(std::vector<MeshPolygon> &faces, const BendSegmentation &bend, double T, ObjView *section)
{
    const int n = bend.n;
    if (n < 2) return;
    const double L = bend.chordLength;
    const double s = L / n;
    const double x0 = -L / 2;
    // Cuts fall on whole mm; the 1e-7 keeps a position computed as 299.99999999 from flooring to
    // 299.
    auto cut = [&](int i) { return std::floor(x0 + s * i + 1e-7); };

    for (int i = 1; i < n; ++i)
        SplitFacesAtX(faces, cut(i));

    // Turns every face lying wholly on one side of cut i about a pivot at the selection's x
    // nearest the cut and its highest y.
    auto turnSlices = [&](bool left, int i, double deg) {
        const double c = cut(i);
        std::vector<MeshPolygon *> sel;
        double px = left ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        double py = -std::numeric_limits<double>::max();
        for (MeshPolygon &f : faces) {
            bool inside = true;
            // The 1e-4 margin lets points lying on the cut count as inside.
            for (const MeshPoint &p : f)
                if (left ? p.x > c + 1e-4 : p.x < c - 1e-4) {
                    inside = false;
                    break;
                }
            if (!inside) continue;
            sel.push_back(&f);
            for (const MeshPoint &p : f) {
                px = left ? std::max(px, p.x) : std::min(px, p.x);
                py = std::max(py, p.y);
            }
        }
        // With no face on that side, there is nothing to turn.
        if (sel.empty()) return;
        const double a = deg * Pi / 180;
        const double cs = std::cos(a), sn = std::sin(a);
        for (MeshPolygon *f : sel)
            for (MeshPoint &p : *f)
                rotateInPlane(p.x, p.y, px, py, cs, sn);
    };
    const int half = n / 2;
    // Both sides are turned from their outer end toward the middle, so the outer slices are turned
    // again at every later cut and their angles add up toward the ends.
    for (int i = 1; i <= half; ++i)
        turnSlices(true, i, (i == half ? 0.5 : 1.0) * bend.segAngle);
    for (int i = n - 1; i >= half; --i)
        turnSlices(false, i, -(i == half ? 0.5 : 1.0) * bend.segAngle);

    if (!section) return;
    // Section of the bent board for the front and back views: the outer and the inner arc.
    const double R = bend.radius;
    // e is half the angle that one segment of width s subtends at radius R, so the samples u run
    // from −n·e to n·e.
    const double e = std::atan(s / (2 * R));
    std::vector<QPointF> outer, inner;
    for (int j = 0; j <= n; ++j) {
        const double u = 2 * e * (j - n / 2.0);
        // At u = 0 the outer point is (0, T) and the inner point (0, 0), so the section is T thick
        // at its middle.
        outer.emplace_back(R * std::sin(u), T - R + R * std::cos(u));
        inner.emplace_back(-(T - R) * std::sin(u), (T - R) * (1 - std::cos(u)));
    }
    section->clearLines();
    for (int j = 0; j < n; ++j) {
        section->addLine(float(outer[size_t(j)].x()), float(outer[size_t(j)].y()),
                         float(outer[size_t(j + 1)].x()), float(outer[size_t(j + 1)].y()));
        section->addLine(float(inner[size_t(j)].x()), float(inner[size_t(j)].y()),
                         float(inner[size_t(j + 1)].x()), float(inner[size_t(j + 1)].y()));
    }
    // The two end lines close the section between the arcs.
    section->addLine(float(outer.front().x()), float(outer.front().y()), float(inner.front().x()),
                     float(inner.front().y()));
    section->addLine(float(outer.back().x()), float(outer.back().y()), float(inner.back().x()),
                     float(inner.back().y()));
}

// The smallest box around every vertex of every face; with no vertices the MeshBox stays as built
// by default.
MeshBox FacesBox(const SceneObj &obj)
{
    MeshBox b;
    bool first = true;
    for (const ObjFace &f : obj.Faces)
        for (const Vec3f &p : f.V) {
            if (first) {
                b = {p.x, p.y, p.z, p.x, p.y, p.z};
                first = false;
                continue;
            }
            b.minX = std::min(b.minX, double(p.x));
            b.minY = std::min(b.minY, double(p.y));
            b.minZ = std::min(b.minZ, double(p.z));
            b.maxX = std::max(b.maxX, double(p.x));
            b.maxY = std::max(b.maxY, double(p.y));
            b.maxZ = std::max(b.maxZ, double(p.z));
        }
    return b;
}

// The plan (view 0) spans X and Z, views 1 and 3 span X against −Y, and views 2 and 4 span Z
// against −Y; the footprint copies the plan's four corners.
void BoxToOutlines(scene::Scene &scene, const MeshBox &b, SceneObj &o)
{
    auto set = [](ObjView &v, double h0, double v0, double h1, double v1) {
        v.Outline = {scene::Pt2f{float(h0), float(v0)}, scene::Pt2f{float(h1), float(v0)},
                     scene::Pt2f{float(h1), float(v1)}, scene::Pt2f{float(h0), float(v1)}};
    };
    set(o.Views[0], b.minX, b.minZ, b.maxX, b.maxZ);
    // Heights grow upwards, scene Y downwards.
    set(o.Views[1], b.minX, -b.maxY, b.maxX, -b.minY);
    set(o.Views[3], b.minX, -b.maxY, b.maxX, -b.minY);
    set(o.Views[2], b.minZ, -b.maxY, b.maxZ, -b.minY);
    set(o.Views[4], b.minZ, -b.maxY, b.maxZ, -b.minY);
    for (int j = 0; j < 4; ++j)
        o.Footprint[size_t(j)] = {o.Views[0].Outline[size_t(j)].h, o.Views[0].Outline[size_t(j)].v};
}

void BoxToOutlines(scene::Scene &scene, const MeshBox &box, int index)
{
    // An index outside the scene is ignored.
    if (index < 0 || index >= scene.SceneCount()) return;
    BoxToOutlines(scene, box, scene.SceneObjs[size_t(index)]);
}

// Newell's method: for a planar polygon the sum is normal to it, twice its area in length, and
// points according to the vertex order; it is not normalised.
Vec3f FaceNormal(const ObjFace &f)
{
    Vec3f n;
    const size_t m = f.V.size();
    for (size_t j = 0; j < m; ++j) {
        const Vec3f &a = f.V[j];
        const Vec3f &b = f.V[(j + 1) % m];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

int MakeBoard(scene::Scene &scene, const MakeBoardArgs &args)
{
    // ---- validate: a bad size gives a clear message, never a broken or hanging build
    const double lengthCm = args.length, widthCm = args.width, thickCm = args.thickness;
    // NaN fails finiteNumber; length and width must be positive, while a thickness of 0 is
    // allowed.
    if (!finiteNumber(lengthCm) || !finiteNumber(widthCm) || !finiteNumber(thickCm) || lengthCm <= 0 ||
        widthCm <= 0 || thickCm < 0)
        throw BoardError(QStringLiteral("Недопустимые размеры детали: %1 x %2 x %3 см")
                             .arg(cm(lengthCm), cm(widthCm), cm(thickCm)));
    if (lengthCm > MaxBoardSizeCm || widthCm > MaxBoardSizeCm || thickCm > MaxBoardSizeCm)
        throw BoardError(QStringLiteral("Размеры детали %1 x %2 x %3 см превышают допустимые %4 см")
                             .arg(cm(lengthCm), cm(widthCm), cm(thickCm), cm(MaxBoardSizeCm)));
    if (!finiteNumber(args.x) || !finiteNumber(args.z) || !finiteNumber(args.turn) ||
        !finiteNumber(args.placeHeight) || !finiteNumber(args.heightPos))
        throw BoardError(QStringLiteral("Недопустимое положение детали"));
    // A record of 0 or more rebuilds that record in place, and it must exist and not be deleted;
    // otherwise the board is new and needs a free place.
    const bool rebuild = args.record >= 0;
    if (rebuild && (args.record >= scene.SceneCount() || scene.SceneObjs[size_t(args.record)].Deleted))
        throw BoardError(QStringLiteral("Деталь # %1 не найдена").arg(args.record));
    if (!rebuild && scene.SceneCount() >= scene::MaxSceneObjs)
        throw BoardError(QStringLiteral("Сцена заполнена: нельзя добавить деталь"));

    BoardShape shape = args.corners;
    // A radius that is not positive and finite means a flat board.
    if (!(shape.Radius > 0) || !finiteNumber(shape.Radius)) shape.Radius = 0;
    const BendSegmentation bend = ComputeBend(lengthCm, shape.Radius);
    // Thickness in whole mm with halves to even: 0.25 cm → 2.5 → 2, which is below 5 and gives a
    // thin sheet.
    const double T = roundEven(thickCm * 10);
    // Kind 0 stands for a body part.
    const int kind = args.kind == 0 ? int(scene::KindBody) : args.kind;

    // ---- outline in mm, centred on the reference point
    const auto outline = ReducedOutlineCm(shape, lengthCm, widthCm);
    std::vector<QPointF> pts;
    pts.reserve(outline.size());
    for (const QPointF &p : outline)
        pts.emplace_back((p.x() - lengthCm / 2) * 10, (p.y() - widthCm / 2) * 10);
    const size_t m = pts.size();

    // ---- faces in the board's mesh frame: outline point (x, y) -> (x, Y, -y)
    std::vector<MeshPolygon> mesh;
    auto at = [&](size_t j, double y) { return MeshPoint{pts[j].x(), y, -pts[j].y()}; };
    // A board 5 mm thick or more gets a side face for each outline edge, plus a top at T and a
    // bottom at 0; the bottom lists its points backwards so it faces the other way.
    if (T >= 5) {
        mesh.reserve(m + 2);
        for (size_t j = 0; j < m; ++j) {
            const size_t k = (j + 1) % m;
            mesh.push_back({at(k, 0), at(k, T), at(j, T), at(j, 0)});
        }
        MeshPolygon top, bottom;
        for (size_t j = 0; j < m; ++j) {
            top.push_back(at(j, T));
            bottom.push_back(at(m - 1 - j, 0));
        }
        mesh.push_back(std::move(top));
        mesh.push_back(std::move(bottom));
    } else {
        // A thin sheet is drawn from both sides with no edges.
        MeshPolygon up, down;
        // Both faces lie at height 0, and the second is reversed so that one faces each way.
        for (size_t j = 0; j < m; ++j) {
            up.push_back(at(j, 0));
            down.push_back(at(m - 1 - j, 0));
        }
        mesh.push_back(std::move(up));
        mesh.push_back(std::move(down));
    }

    ObjView section;
    const bool bent = bend.n > 0;
    if (bent) {
        BendBoard(mesh, bend, T, &section);
        double lo = std::numeric_limits<double>::max(), hi = -lo;
        for (const MeshPolygon &f : mesh)
            for (const MeshPoint &p : f) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
        // Moves the bent mesh so its height range is centred on 0, to the whole mm: lo −120 and hi
        // 18 give q = 51. The section lines move by the same q.
        const double q = roundEven(-(lo + hi) / 2);
        for (MeshPolygon &f : mesh)
            for (MeshPoint &p : f)
                p.y += q;
        for (size_t j = 0; j < section.StY.size(); ++j) {
            section.StY[j] += float(q);
            section.EnY[j] += float(q);
        }
    }

    // ---- the record
    SceneObj fresh;
    // A new board is built in fresh, and the record is written into the scene only after AppendObj
    // has made room for it.
    SceneObj &o = rebuild ? scene.SceneObjs[size_t(args.record)] : fresh;
    const int index = rebuild ? args.record : scene.SceneCount();

    o.Faces.clear();
    o.Faces.reserve(mesh.size());
    // A negative colour asks for glass.
    const bool glass = args.color < 0;
    for (const MeshPolygon &f : mesh) {
        ObjFace face;
        face.V.reserve(f.size());
        // From mesh to scene, y and z change sign, since the scene's Y grows downwards.
        for (const MeshPoint &p : f)
            face.V.push_back(Vec3f{float(p.x), float(-p.y), float(-p.z)});
        face.W.assign(f.size(), 0.f);
        if (glass) {
            // translucent blue glass (alpha 0x7E of 0xFF)
            face.Color = 0xAC7F00;
            // 1 − 126/255 ≈ 0.506.
            face.Transparency = 1.f - 126.f / 255.f;
        }
        o.Faces.push_back(std::move(face));
    }
    o.FaceCount = int(o.Faces.size());
    // The old edge lines and sketches go, so a rebuild starts from nothing but the new faces.
    o.EdgeStart.clear();
    o.EdgeEnd.clear();
    for (ObjView &v : o.Views)
        v.clearLines();

    // ---- outlines and sketches
    BoxToOutlines(scene, FacesBox(o), o);
    if (bent) {
        // The front and back views show the bent section instead of a rectangle.
        o.Views[1].StX = section.StX;
        o.Views[1].StY = section.StY;
        o.Views[1].EnX = section.EnX;
        o.Views[1].EnY = section.EnY;
        o.Views[3].StX = section.StX;
        o.Views[3].StY = section.StY;
        o.Views[3].EnX = section.EnX;
        o.Views[3].EnY = section.EnY;
        // The flat outline does not hold for the bent face; the plan shows its box.
        ObjView plan;
        plan.Outline = o.Views[0].Outline;
        // Plan sketch lines carry −Z as v, as the flat lines (x, −y) below show, while the outline
        // holds Z; hence the change of sign.
        for (auto &p : plan.Outline)
            p.v = -p.v;
        rectSketch(plan);
        o.Views[0].StX = plan.StX;
        o.Views[0].StY = plan.StY;
        o.Views[0].EnX = plan.EnX;
        o.Views[0].EnY = plan.EnY;
    } else {
        // The flat plan sketch traces the reduced outline itself, so cuts and arcs appear in it.
        for (size_t j = 0; j < m; ++j) {
            const size_t k = (j + 1) % m;
            o.Views[0].addLine(float(pts[j].x()), float(-pts[j].y()), float(pts[k].x()), float(-pts[k].y()));
        }
        rectSketch(o.Views[1]);
        rectSketch(o.Views[3]);
    }
    rectSketch(o.Views[2]);
    rectSketch(o.Views[4]);

    // ---- fields
    o.PlaceHeight = float(args.placeHeight * 10);
    // Negated because the scene's Y grows downwards.
    o.Y = roundInt(-args.heightPos * 10);
    // The record's Height holds the board's length, Width its width and Depth its thickness, all
    // in whole mm.
    o.Height = roundInt(lengthCm * 10);
    o.Width = roundInt(widthCm * 10);
    o.Depth = roundInt(thickCm * 10);
    o.Kind = std::uint8_t(kind);
    o.IsPart = args.owner >= 0;
    o.Parent = args.owner >= 0 ? args.owner : -1;
    // An explicit pen colour wins; otherwise back panels get one fixed colour and all other kinds
    // another.
    o.DrawColor = args.penColor >= 0 ? args.penColor : (kind == scene::KindBack ? 0x808000 : 0xFF0000);
    o.Color = args.color;
    o.RotX = false; // the faces lie flat again

    double x = args.x, z = args.z;
    // The reference point moves by the half diagonal, turned with the board: 60 × 40 cm at turn 0
    // gives d ≈ 360.6 mm at 33.7°, that is x + 300 and z + 200.
    if (args.centre) {
        const double h = lengthCm * 5, w = widthCm * 5;
        const double d = std::sqrt(h * h + w * w);
        const double phi = std::atan(w / h) + args.turn * Pi / 180;
        x += d * std::cos(phi);
        z += d * std::sin(phi);
    }
    // A rebuild forgets the old turn, since TurnRecord below adds args.turn to the stored angle
    // again.
    if (rebuild) {
        o.Quarter = 0;
        o.AngleRest = 0;
        o.AngleTotal = 0;
    }

    // ---- commit
    // Body parts, back panels and wall panels keep their corner shapes.
    if (kind == scene::KindBody || kind == scene::KindBack || kind == scene::SourceWallPanel) {
        // shape.Obj ties the shape to the record. A rebuild reuses the slot at SubIndex only while
        // that slot still points back to this record; otherwise a new slot is appended and its
        // place is kept in SubIndex.
        shape.Obj = index;
        const int sub = o.SubIndex;
        if (rebuild && sub >= 0 && sub < int(scene.BoardShapes.size()) &&
            scene.BoardShapes[size_t(sub)].Obj == index) {
            scene.BoardShapes[size_t(sub)] = shape;
        } else {
            scene.BoardShapes.push_back(shape);
            o.SubIndex = int(scene.BoardShapes.size()) - 1;
        }
    }
    if (!rebuild) {
        const int appended = scene.AppendObj();
        // A refusal from AppendObj is reported as a full scene, too.
        if (appended < 0) throw BoardError(QStringLiteral("Сцена заполнена: нельзя добавить деталь"));
        scene.SceneObjs[size_t(appended)] = std::move(fresh);
    }
    SceneObj &rec = scene.SceneObjs[size_t(index)];

    // A board built on its own becomes the selection; one of a batch leaves the selection alone.
    if (!args.batch) {
        for (SceneObj &r : scene.SceneObjs)
            r.Selected = false;
        rec.Selected = true;
    }
    const int turnDeg = roundInt(args.turn);
    // Turns the faces about the record's own origin; the position is set afterwards, so it is not
    // turned with them.
    if (turnDeg != 0) TurnRecord(scene, index, turnDeg);
    SceneObj &fin = scene.SceneObjs[size_t(index)];
    fin.X = roundInt(x);
    fin.Z = roundInt(z);
    if (!scene.CtrMode()) scene.OrderChanged = true;
    // The views learn of a board built on its own at once; a batch is announced by its caller.
    if (!args.batch) {
        if (rebuild)
            scene.NotifyMeshChanged(index);
        else
            scene.NotifyAppended(index);
    }
    return index;
}

// Stands a flat board on its edge by mapping each point (y, z) of the faces, their lines and the
// edges to (z − f, −g − y). With Z from −20 to 20, f and g are both 20, so a point at z 20 goes to
// height 0. Deleted records, records already upright and records without faces are skipped.
void StandUpright(scene::Scene &scene, int index, bool batch)
{
    if (index < 0 || index >= scene.SceneCount()) return;
    SceneObj &o = scene.SceneObjs[size_t(index)];
    if (o.Deleted || o.RotX || o.Faces.empty()) return;
    const MeshBox b = FacesBox(o);
    // f lifts the former back edge (largest Z) to the base; g is half the former width.
    const double f = b.maxZ;
    const double g = (b.maxZ - b.minZ) / 2;
    auto turn = [&](Vec3f &p) {
        const float y = p.y, zz = p.z;
        p.y = float(zz - f);
        p.z = float(-g - y);
    };
    for (ObjFace &face : o.Faces) {
        for (Vec3f &p : face.V)
            turn(p);
        for (Vec3f &p : face.LineSt)
            turn(p);
        for (Vec3f &p : face.LineEn)
            turn(p);
    }
    for (Vec3f &p : o.EdgeStart)
        turn(p);
    for (Vec3f &p : o.EdgeEnd)
        turn(p);

    // Sketches follow the faces: the plan becomes the front (and back), the back edge-on becomes
    // the plan, and the side views swap their axes.
    const ObjView plan = o.Views[0], back = o.Views[3];
    const ObjView side2 = o.Views[2], side4 = o.Views[4];
    // Rebuilds one view's lines from another's through fn, which maps a point (h, v) to a pair.
    auto map = [](const ObjView &from, ObjView &to, auto fn) {
        to.clearLines();
        for (int j = 0; j < from.lineCount(); ++j) {
            auto [sx, sy] = fn(from.StX[size_t(j)], from.StY[size_t(j)]);
            auto [ex, ey] = fn(from.EnX[size_t(j)], from.EnY[size_t(j)]);
            to.addLine(float(sx), float(sy), float(ex), float(ey));
        }
    };
    auto toFront = [&](float h, float v) { return std::pair<double, double>(h, v + f); };
    map(plan, o.Views[1], toFront);
    map(plan, o.Views[3], toFront);
    map(back, o.Views[0], [&](float h, float v) { return std::pair<double, double>(h, g - v); });
    // The left view runs along Z, the right one along -Z.
    map(side2, o.Views[2], [&](float h, float v) { return std::pair<double, double>(v - g, f - h); });
    map(side4, o.Views[4], [&](float h, float v) { return std::pair<double, double>(g - v, f + h); });
    // The outlines come from the turned faces, and RotX marks the board upright, so a second call
    // does nothing.
    BoxToOutlines(scene, FacesBox(o), o);
    o.RotX = true;
    if (!batch) scene.NotifyMeshChanged(index);
}

// Turns a record's faces, lines, edges, plan sketch, outlines and footprint about the origin in
// the XZ plane: at 90°, c is 0 and s is 1, so (1, 0) becomes (0, 1).
void TurnRecord(scene::Scene &scene, int index, int degrees)
{
    if (index < 0 || index >= scene.SceneCount()) return;
    SceneObj &o = scene.SceneObjs[size_t(index)];
    if (o.Deleted) return;
    const double a = degrees * Pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    // A positive turn carries +X towards +Z (clockwise in the plan, whose Z points down).
    auto turnXZ = [&](float &x, float &z) {
        const double nx = x * c - z * s, nz = x * s + z * c;
        x = float(nx);
        z = float(nz);
    };
    for (ObjFace &f : o.Faces) {
        for (Vec3f &p : f.V)
            turnXZ(p.x, p.z);
        for (Vec3f &p : f.LineSt)
            turnXZ(p.x, p.z);
        for (Vec3f &p : f.LineEn)
            turnXZ(p.x, p.z);
    }
    for (Vec3f &p : o.EdgeStart)
        turnXZ(p.x, p.z);
    for (Vec3f &p : o.EdgeEnd)
        turnXZ(p.x, p.z);
    ObjView &plan = o.Views[0];
    for (int j = 0; j < plan.lineCount(); ++j) {
        // Plan sketch lines keep −Z in their v, so the sign is changed before the turn and again
        // after it.
        float z0 = -plan.StY[size_t(j)], z1 = -plan.EnY[size_t(j)];
        turnXZ(plan.StX[size_t(j)], z0);
        turnXZ(plan.EnX[size_t(j)], z1);
        plan.StY[size_t(j)] = -z0;
        plan.EnY[size_t(j)] = -z1;
    }
    float minH = std::numeric_limits<float>::max(), maxH = -minH, minV = minH, maxV = -minH;
    // The turned plan outline becomes the box around its turned corners: a 600 × 400 rectangle
    // centred on the origin, turned 90°, gives 400 × 600, and at other angles the box grows.
    for (auto p : plan.Outline) {
        turnXZ(p.h, p.v);
        minH = std::min(minH, p.h);
        maxH = std::max(maxH, p.h);
        minV = std::min(minV, p.v);
        maxV = std::max(maxV, p.v);
    }
    plan.Outline = {scene::Pt2f{minH, minV}, scene::Pt2f{maxH, minV}, scene::Pt2f{maxH, maxV},
                    scene::Pt2f{minH, maxV}};
    // The front and back views take the plan's new horizontal span and the side views its new
    // vertical span; their heights are unchanged.
    for (int v : {1, 3}) {
        auto &out = o.Views[size_t(v)].Outline;
        out[0].h = out[3].h = minH;
        out[1].h = out[2].h = maxH;
    }
    for (int v : {2, 4}) {
        auto &out = o.Views[size_t(v)].Outline;
        out[0].h = out[3].h = minV;
        out[1].h = out[2].h = maxV;
    }
    for (auto &p : o.Footprint)
        turnXZ(p[0], p[1]);
    // The total turn is kept as Quarter × 90 + AngleRest: 350 + 30 = 380 becomes 20, giving
    // Quarter 0 and AngleRest 20, and −30 becomes 330, giving 3 and 60. A total of exactly 360 is
    // left as it is, giving Quarter 4 and AngleRest 0.
    int t = o.Quarter * 90 + o.AngleRest + degrees;
    if (t < 0 || t > 360) t -= int(std::floor(t / 360.0)) * 360;
    o.Quarter = t / 90;
    o.AngleRest = t - o.Quarter * 90;
}

} // namespace geometry
