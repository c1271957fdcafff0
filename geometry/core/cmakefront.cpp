/*
 * Builds a cabinet front as a scene record from a numbered milling design, and draws a flat
 * preview of that design. DoFront runs the steps in order: it works out the bend, sets the half
 * sizes and the narrow flag, looks up the design and fits its quarter path to the front. It then
 * offsets that path into the border and centre-panel contours, mirrors each quarter four ways into
 * faces, and adds edges, back, milling bottom or insert. Last, it cuts and bends the faces into
 * chords and writes faces, outlines, sizes and the front record. RoundFaces is meant to follow,
 * using the bend, shift and record that DoFront left in the members. Draw repeats the contour
 * steps on the same members to paint the preview.
 */
#include "cmakefront.h"

#include "boardmaker.h"
#include "frontdesignstore.h"
#include "frontrec.h"
#include "handlerec.h"
#include "makermessages.h"
#include "scene.h"
#include "turn.h"
#include "utilities.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace geometry
{

namespace
{

using P2 = cMakeFront::P2;
using V3 = cMakeFront::V3;
using BFace = cMakeFront::BFace;

constexpr double Pi = 3.14159265358979323846;

// Whole millimetres, halves to the even neighbour (the default rounding mode).
int roundEven(double v)
{
    // With the default rounding mode, 612.5 gives 612 and 613.5 gives 614, so a 1225 mm height
    // halved and doubled by DoFront ends as 1224.
    return int(std::nearbyint(v));
}

// Newell's method: the summed cross terms give a normal whose length is twice the polygon's area
// and whose direction follows the vertex order by the right-hand rule, so it still works for
// non-convex faces.
V3 newell(const std::vector<V3> &p)
{
    V3 n;
    for (size_t k = 0; k < p.size(); ++k) {
        const V3 &a = p[k];
        const V3 &b = p[(k + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Fewer than three points, or a near-zero Newell vector (all points in a line or folded onto each
// other), counts as degenerate. Callers drop such faces instead of adding them.
bool degenerate(const std::vector<V3> &p)
{
    if (p.size() < 3) return true;
    const V3 n = newell(p);
    return std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < 1e-6;
}

// Orders a polygon so that its normal points along want (used for the faces whose facing is
// known outright: edges, back, recess, inserts).
std::vector<V3> facing(std::vector<V3> p, const V3 &want)
{
    const V3 n = newell(p);
    // A zero normal (degenerate input) gives a dot product of 0 and keeps the order as given.
    if (n.x * want.x + n.y * want.y + n.z * want.z < 0) std::reverse(p.begin(), p.end());
    return p;
}

// Quarter 0 is the drawn quarter; 1 flips X, 2 flips both and 3 flips Y. Quarters 1 and 3 are
// single reflections, so they reverse a polygon's turning sense and callers must reverse their
// vertex lists.
P2 mirror(const P2 &p, int q)
{
    switch (q) {
    case 1:
        return {-p.x, p.y};
    case 2:
        return {-p.x, -p.y};
    case 3:
        return {p.x, -p.y};
    default:
        return p;
    }
}

// Sutherland-Hodgman clipping of a polygon to an axis-parallel rectangle.
std::vector<P2> clipRect(std::vector<P2> poly, double x0, double x1, double y0, double y1)
{
    // Each pass keeps the points on the inside and adds the crossing point wherever an edge
    // changes side, then replaces poly before the next edge of the rectangle is applied. An empty
    // polygon stays empty.
    auto clip = [&](auto inside, auto cut) {
        std::vector<P2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const P2 a = poly[i];
            const P2 b = poly[(i + 1) % poly.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cut(a, b));
        }
        poly = out;
    };
    auto atX = [](double x) {
        // Only called when the edge's ends lie on different sides of x, so b.x differs from a.x
        // and the division is defined.
        return [x](P2 a, P2 b) { return P2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [](double y) {
        return [y](P2 a, P2 b) { return P2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    clip([&](P2 p) { return p.x >= x0; }, atX(x0));
    clip([&](P2 p) { return p.x <= x1; }, atX(x1));
    clip([&](P2 p) { return p.y >= y0; }, atY(y0));
    clip([&](P2 p) { return p.y <= y1; }, atY(y1));
    return poly;
}

// Splits a polygon by the plane X = x into the part below and the part at or above it.
void splitAtX(const std::vector<V3> &p, double x, std::vector<V3> &lo, std::vector<V3> &hi)
{
    // A point exactly on the plane goes to hi. A crossing point is pushed to both halves, so each
    // half stays a closed polygon on its own side.
    lo.clear();
    hi.clear();
    for (size_t i = 0; i < p.size(); ++i) {
        const V3 &a = p[i];
        const V3 &b = p[(i + 1) % p.size()];
        const bool aLo = a.x < x, bLo = b.x < x;
        (aLo ? lo : hi).push_back(a);
        if (aLo != bLo) {
            const double t = (x - a.x) / (b.x - a.x);
            const V3 c{x, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
            lo.push_back(c);
            hi.push_back(c);
        }
    }
}

scene::RgbLong shaded(scene::RgbLong rgb, double shade)
{
    // A shade of 0 is taken as 1 (no change). Only the three low bytes are kept: 0x646464 with
    // shade 0.9 gives 90 per byte, 0x5A5A5A, and each byte is clamped to 0..255.
    if (shade == 0) shade = 1;
    auto comp = [&](int shift) {
        const int c = (rgb >> shift) & 0xFF;
        return std::clamp(int(std::lround(c * shade)), 0, 255) << shift;
    };
    return comp(0) | comp(8) | comp(16);
}

} // namespace

// ---------------------------------------------------------------------------------------------

int FrontProcessingFor(bool plain, double height, double width, const SuiteFrontDesigns &suite)
{
    // Fronts of 70 mm or less on either side get 0. Fronts that are not plain get the insert
    // entry. Plain ones with a side of 250 mm or less get the drawer entry, for example 200 x 600,
    // and larger plain ones the front entry.
    if (width <= 70 || height <= 70) return 0;
    if (!plain) return suite.hndFrontWthInsert;
    if (height <= 250 || width <= 250) return suite.hndDrawer;
    return suite.hndFront;
}

cMakeFront::cMakeFront(FrontDesignSource source) : m_source(std::move(source)) {}

// Used by Draw. DoFront sets these three members itself, and m_narrow must be set before fill,
// which consults it.
void cMakeFront::setHalfSizes(int halfH, int halfW, bool narrow)
{
    m_halfH = halfH;
    m_halfW = halfW;
    m_narrow = narrow;
}

bool cMakeFront::Fill(int nr)
{
    return fill(m_source, nr);
}

bool cMakeFront::fill(const FrontDesignSource &source, int nr)
{
    // Reset first, so that a zero number or a failed lookup leaves no earlier design behind.
    // Callers then see m_haveDesign false, and buildFaces makes a plain flat face.
    m_design = FrontDesign{};
    m_haveDesign = false;
    m_path.clear();
    if (nr == 0) return true;
    // An empty source counts as a failed lookup and produces the same message.
    std::optional<FrontDesign> found = source ? source(nr) : std::nullopt;
    if (!found) {
        MakerMessage(QStringLiteral("Не найдена обработка фасада #") + QString::number(nr),
                     QStringLiteral("MakeFront.Fill"));
        return false;
    }
    m_design = *found;
    // The milling depth is held within 0..MaxDepthFil, whatever the stored design says.
    m_design.DepthFil = std::clamp(m_design.DepthFil, 0.0, MaxDepthFil);
    for (const PathPoint &p : m_design.Path)
        m_path.push_back({p.X, p.Y});
    // A path needs a point on each centre line to be mirrored into a closed frame.
    if (m_path.size() < 2) {
        m_path.clear();
        return true;
    }
    m_haveDesign = true;
    if (m_narrow) {
        // On a narrow strip the milling runs along the other axis: turn the quarter path over
        // its diagonal so the frame keeps its look.
        const int n = int(m_path.size()) - 1;
        // The points are reflected over the line y = -x, which keeps the upper-left quarter in
        // place; reversing the list keeps the clockwise travel that the reflection would otherwise
        // turn round.
        std::reverse(m_path.begin(), m_path.end());
        for (P2 &p : m_path)
            p = {-p.y, -p.x};
        FrontDesign &d = m_design;
        // After reversal, index j becomes n - j and the axes swap, so a vertical fixed range 2..4
        // on a ten-point path (n = 9) becomes the horizontal range 5..7.
        const int hs = d.FixHorVxsStart, he = d.FixHorVxsEnd, vs = d.FixVerVxsStart, ve = d.FixVerVxsEnd;
        d.FixHorVxsStart = n - ve;
        d.FixHorVxsEnd = n - vs;
        d.FixVerVxsStart = n - he;
        d.FixVerVxsEnd = n - hs;
        const double left = d.dLeft;
        // The margins swap with the axes.
        d.dLeft = roundEven(d.dTop);
        d.dTop = left;
    }
    return true;
}

// Fits the drawn quarter path to the present half sizes. Points in the fixed horizontal range are
// shifted by g, which brings the leftmost point to dLeft from the left edge. The rest scale by sx,
// so that the innermost fixed point e lands where the shift puts it. For example, with halfW 300,
// dLeft 60 and dMin -200, g is 40 and -200 moves to -240; e = -150 gives sx = 190/150, and -150
// maps to -190 either way. Y works the same way with l, f and dTop.
void cMakeFront::DefineMainVxs()
{
    m_main.clear();
    const int n = int(m_path.size());
    if (n == 0) return;
    const FrontDesign &d = m_design;
    auto inRange = [n](int j, int s, int e) {
        // Ranges are clamped to the path's indices; a start after the end means no fixed range.
        return s <= e && j >= std::max(s, 0) && j <= std::min(e, n - 1);
    };
    double dMin = m_path[0].x, cMax = m_path[0].y;
    bool haveE = false, haveF = false;
    double e = 0, f = 0;
    for (int j = 0; j < n; ++j) {
        dMin = std::min(dMin, m_path[j].x);
        cMax = std::max(cMax, m_path[j].y);
        if (inRange(j, d.FixHorVxsStart, d.FixHorVxsEnd)) {
            e = haveE ? std::max(e, m_path[j].x) : m_path[j].x;
            haveE = true;
        }
        if (inRange(j, d.FixVerVxsStart, d.FixVerVxsEnd)) {
            f = haveF ? std::min(f, m_path[j].y) : m_path[j].y;
            haveF = true;
        }
    }
    const double halfW = m_halfW, halfH = m_halfH;
    const double g = halfW - d.dLeft + dMin;
    const double l = halfH - d.dTop - cMax;
    double sx = (g == 0 || e == 0) ? 1 : (e - g) / e;
    double sy = (l == 0 || f == 0) ? 1 : (f + l) / f;
    // Without a fixed range the whole path stretches, so that it still ends dLeft and dTop
    // from the edges instead of keeping the size it was drawn at.
    if (!haveE && dMin < 0) sx = (-halfW + d.dLeft) / dMin;
    // Example without a fixed range: halfH 200, dTop 40 and cMax 80 give sy = 2, so the top point
    // ends at 160.
    if (!haveF && cMax > 0) sy = (halfH - d.dTop) / cMax;
    m_main.resize(size_t(n));
    for (int j = 0; j < n; ++j) {
        const P2 &p = m_path[j];
        m_main[j].x = inRange(j, d.FixHorVxsStart, d.FixHorVxsEnd) ? p.x - g : p.x * sx;
        m_main[j].y = inRange(j, d.FixVerVxsStart, d.FixVerVxsEnd) ? p.y + l : p.y * sy;
    }
}

// Returns the main contour moved offset mm along each segment's left normal; a negative offset
// moves it inwards. With fewer than two points or a zero offset it returns an unchanged copy.
std::vector<P2> cMakeFront::DefineBorderVxs(double offset) const
{
    std::vector<P2> out = m_main;
    const int n = int(m_main.size());
    // The first point keeps its Y and the last its X, so the ends stay on the centre lines and the
    // mirrored quarters still join.
    if (n < 2 || offset == 0) return out;
    // Left of the direction of travel is outwards: the path runs clockwise.
    auto normal = [&](int a, int b, P2 &nrm) {
        const double dx = m_main[b].x - m_main[a].x, dy = m_main[b].y - m_main[a].y;
        const double len = std::hypot(dx, dy);
        if (len < 1e-9) return false;
        nrm = {-dy / len, dx / len};
        return true;
    };
    out[0] = {m_main[0].x - offset, m_main[0].y};
    out[n - 1] = {m_main[n - 1].x, m_main[n - 1].y + offset};
    for (int j = 1; j < n - 1; ++j) {
        P2 n1, n2;
        const bool h1 = normal(j - 1, j, n1), h2 = normal(j, j + 1, n2);
        const P2 &p = m_main[j];
        // A zero-length segment borrows its neighbour's normal; a point with none on either side
        // keeps its place.
        if (!h1 && !h2) continue;
        if (!h1) n1 = n2;
        if (!h2) n2 = n1;
        // Intersection of the two shifted lines p + o*n1 + s*d1 and p + o*n2 + t*d2
        const P2 d1{n1.y, -n1.x}, d2{n2.y, -n2.x};
        const double cross = d1.x * d2.y - d1.y * d2.x;
        P2 q{p.x + offset * n1.x, p.y + offset * n1.y};
        if (std::fabs(cross) > 1e-9) {
            const P2 a{p.x + offset * n1.x, p.y + offset * n1.y};
            const P2 b{p.x + offset * n2.x, p.y + offset * n2.y};
            const double s = ((b.x - a.x) * d2.y - (b.y - a.y) * d2.x) / cross;
            q = {a.x + s * d1.x, a.y + s * d1.y};
            // A very sharp turn would throw the corner far away; keep it near the point.
            if (std::hypot(q.x - p.x, q.y - p.y) > 4 * std::fabs(offset)) {
                P2 m{n1.x + n2.x, n1.y + n2.y};
                const double ml = std::hypot(m.x, m.y);
                if (ml > 1e-9) q = {p.x + offset * m.x / ml, p.y + offset * m.y / ml};
            }
        }
        out[j] = q;
    }
    return out;
}

// Treats length as the arc length of the front and splits it into an even number of chord slices
// of equal angle, between 2 and 255. A larger count throws, and DoFront reports that throw. R 600
// and length 800: segAngle 360/78 = 4.615 degrees, theta 76.39 degrees, 16.55 rounds to 17 and is
// raised to 18 slices, each 4.244 degrees. The chords then sum to 799.8, stored as the even 800 in
// m_L. R or length not above 0 means no bend, with m_L set to length.
bool cMakeFront::computeBend(double R, double length)
{
    m_bendN = 0;
    m_bendA = 0;
    m_R = 0;
    m_L = length;
    if (R <= 0 || length <= 0) return true;
    const double segAngle = 360.0 / (1.5 * std::floor(2 + R / 12));
    const double theta = length * 180 / (Pi * R);
    long n = std::lround(std::nearbyint(theta / segAngle));
    if (n % 2) ++n;
    if (n < 2) n = 2; // a bend too slight for one segment still gets its two halves
    if (n > 255) throw std::runtime_error("Слишком малый радиус изгиба фасада");
    const double a = theta / double(n);
    double L = std::nearbyint(2 * double(n) * R * std::sin(a * Pi / 360));
    L = 2 * std::nearbyint(L / 2);
    m_bendN = int(n);
    m_bendA = a * Pi / 180;
    m_R = R;
    m_L = L;
    return true;
}

// Picks the slice from x and clamps it, so a point outside -m_L/2..m_L/2 bends with the end slice.
// Only valid while m_bendN is above 0.
cMakeFront::V3 cMakeFront::bendPoint(const V3 &p) const
{
    // Every slice is a chord of the circle of radius R through the front face; the centre of
    // the circle lies behind the front, so the face bulges towards the viewer.
    const double s = m_L / m_bendN;
    const double x0 = -m_L / 2;
    int i = int(std::floor((p.x - x0) / s));
    i = std::clamp(i, 0, m_bendN - 1);
    return bendPointInSlice(p, i);
}

int cMakeFront::DoFront(scene::Scene &scene, const DoFrontArgs &a)
{
    try {
        // Bad sizes are thrown so that they meet the message and the -1 return in the catch below.
        if (a.H <= 0 || a.W <= 0 || a.D <= 0)
            throw std::runtime_error("Размеры фасада должны быть больше нуля");
        if (a.H > 32000 || a.W > 32000 || a.D > 32000)
            throw std::runtime_error("Размеры фасада слишком велики");
        m_turn = a.Turn;
        m_D = a.D;
        // 1. bending
        const double R = a.Radius > 0 ? a.Radius : 0;
        computeBend(R, a.W);
        // A bent front is laid out on its chord width, and the half sizes and narrow flag both
        // come from that width.
        const double wGeom = m_bendN > 0 ? m_L : a.W;
        // 2.
        m_narrow = wGeom <= 250;
        m_halfH = roundEven(a.H / 2);
        m_halfW = roundEven(wGeom / 2);
        // 3.
        if (m_source)
            fill(m_source, a.Design);
        else
            fill(DesignsOf(scene), a.Design);
        const bool insert = a.Insert && a.InsertKind != InsertNone;
        const bool centrePanel = m_haveDesign && m_design.HaveCenterFil && !insert;
        // 5, 4, 6, 7
        DefineMainVxs();
        if (centrePanel) {
            // DefineBorderVxs works on m_main, so cOuter is swapped in to be offset into cInner
            // and swapped back; m_main ends unchanged.
            m_cOuter = DefineBorderVxs(-m_design.dCenterFil);
            std::swap(m_main, m_cOuter);
            m_cInner = DefineBorderVxs(-m_design.HeightCenterFil);
            std::swap(m_main, m_cOuter);
        } else {
            m_cOuter.clear();
            m_cInner.clear();
        }
        m_border = DefineBorderVxs(m_design.HeightFil);
        // The side of the frame band is decided by where the border lies against the main
        // contour; with no groove band that direction comes from a unit offset instead.
        const std::vector<P2> dir = m_design.HeightFil != 0 ? m_border : DefineBorderVxs(1);
        m_outer.assign(m_border.size(), P2{});
        bool top = false;
        // Once a border point's direction from the main contour is steep, with dx zero or |dy/dx|
        // at least 1.57, it and every later point project onto the top edge; earlier ones project
        // onto the left edge. A direction of (-10, 0) goes left, and (-3, 10) goes to the top.
        for (size_t j = 0; j < m_border.size(); ++j) {
            const double dx = dir[j].x - m_main[j].x, dy = dir[j].y - m_main[j].y;
            if (!top && (dx == 0 || std::fabs(dy / dx) >= 1.57)) top = true;
            m_outer[j] = top ? P2{m_border[j].x, double(m_halfH)} : P2{-double(m_halfW), m_border[j].y};
        }
        // 8 - 12
        buildFaces(scene, a, centrePanel);
        // 13
        if (m_bendN > 0) bendFaces();

        // 14: stand on the lower edge, centred in depth
        double minY = 1e300, minZ = 1e300, maxZ = -1e300;
        for (const BFace &f : m_faces)
            for (const V3 &v : f.v) {
                minY = std::min(minY, v.y);
                minZ = std::min(minZ, v.z);
                maxZ = std::max(maxZ, v.z);
            }
        // The shifts stand the front on Y = 0 and centre its depth about 0. writeRecord and
        // RoundFaces both apply them.
        m_yShift = -minY;
        m_zShift = -(minZ + maxZ) / 2;

        const bool isNew = a.Record < 0;
        int index = a.Record;
        // A negative record number asks for a new record. An existing number must lie inside the
        // scene, or nothing is written.
        if (isNew) {
            index = scene.AppendObj();
            if (index < 0) throw std::runtime_error("Сцена заполнена");
        } else if (index >= scene.SceneCount()) {
            throw std::runtime_error("Неверный номер записи фасада");
        }
        m_record = index;
        writeRecord(scene, a, index, isNew, centrePanel);

        // 18
        // A front built on its own becomes the selection and the views learn of it at once; one
        // of a batch leaves the selection alone and is announced by its caller.
        if (!a.Batch) {
            for (scene::SceneObj &o : scene.SceneObjs)
                o.Selected = false;
            scene.SceneObjs[size_t(index)].Selected = true;
            scene::RedefinePlanSelFrame(scene);
            if (isNew)
                scene.NotifyAppended(index);
            else
                scene.NotifyMeshChanged(index);
        }
        return index;
    } catch (const std::exception &e) {
        MakerMessage(QString::fromUtf8(e.what()), QStringLiteral("Ошибка DoFront"));
    }
    return -1;
}

// The front face lies at Z = -D/2, facing -Z, and the back at +D/2. The back face is only made in
// the scene's CtrMode or when BackFace is asked for.
void cMakeFront::buildFaces(scene::Scene &scene, const DoFrontArgs &a, bool centrePanel)
{
    m_faces.clear();
    const double hw = m_halfW, hh = m_halfH, zf = -a.D / 2, zb = a.D / 2;
    if (m_haveDesign)
        addPathFaces(centrePanel);
    else
        m_faces.push_back({facing({{-hw, -hh, zf}, {-hw, hh, zf}, {hw, hh, zf}, {hw, -hh, zf}}, {0, 0, -1}),
                           ClassPlane, 1});
    // 9: edges and back
    m_faces.push_back(
        {facing({{-hw, hh, zf}, {hw, hh, zf}, {hw, hh, zb}, {-hw, hh, zb}}, {0, 1, 0}), ClassFront, 1});
    m_faces.push_back(
        {facing({{hw, -hh, zf}, {hw, hh, zf}, {hw, hh, zb}, {hw, -hh, zb}}, {1, 0, 0}), ClassFront, 1});
    m_faces.push_back(
        {facing({{-hw, -hh, zf}, {-hw, hh, zf}, {-hw, hh, zb}, {-hw, -hh, zb}}, {-1, 0, 0}), ClassFront, 1});
    m_faces.push_back(
        {facing({{-hw, -hh, zf}, {hw, -hh, zf}, {hw, -hh, zb}, {-hw, -hh, zb}}, {0, -1, 0}), ClassFront, 1});
    if (scene.CtrMode() || a.BackFace)
        m_faces.push_back(
            {facing({{-hw, -hh, zb}, {-hw, hh, zb}, {hw, hh, zb}, {hw, -hh, zb}}, {0, 0, 1}), ClassFront, 1});

    const bool insert = a.Insert && a.InsertKind != InsertNone;
    // 11: the bottom of the milled area
    if (m_haveDesign && a.Design >= 1 && !insert) {
        const double z = zf + m_design.DepthFil;
        const double x = hw - 5, y = hh - 5;
        m_faces.push_back(
            {facing({{-x, -y, z}, {-x, y, z}, {x, y, z}, {x, -y, z}}, {0, 0, -1}), ClassFilling, 1});
    }
    if (insert) addInsert(a.InsertKind);
}

void cMakeFront::addPathFaces(bool centrePanel)
{
    const int n = int(m_main.size());
    const double zf = -m_D / 2, zd = -m_D / 2 + m_design.DepthFil;
    const P2 corner{-double(m_halfW), double(m_halfH)};
    auto add = [&](std::vector<V3> poly, int q, int cls) {
        // Reversing restores the facing that mirroring over a single axis turned over.
        if (q == 1 || q == 3) std::reverse(poly.begin(), poly.end()); // a mirror turns the facing over
        if (!degenerate(poly)) m_faces.push_back({std::move(poly), cls, 1});
    };
    auto at = [](const P2 &p, int q, double z) {
        const P2 m = mirror(p, q);
        return V3{m.x, m.y, z};
    };
    for (int q = 0; q < 4; ++q) {
        for (int j = 0; j + 1 < n; ++j) {
            // frame band on the front plane; where the outer contour passes from the side edge
            // to the top edge the band is closed to the corner by a triangle
            const bool turn =
                m_outer[j].x == corner.x && m_outer[j + 1].y == corner.y && m_outer[j + 1].x != corner.x;
            if (turn)
                add({at(m_outer[j], q, zf), at(corner, q, zf), at(m_outer[j + 1], q, zf)}, q, ClassFront);
            add({at(m_outer[j], q, zf), at(m_outer[j + 1], q, zf), at(m_border[j + 1], q, zf),
                 at(m_border[j], q, zf)},
                q, ClassFront);
            // groove wall down to the milling depth
            add({at(m_border[j], q, zf), at(m_border[j + 1], q, zf), at(m_main[j + 1], q, zd),
                 at(m_main[j], q, zd)},
                q, ClassFront);
            if (centrePanel) {
                // sloped rim from the bottom of the groove up to the raised centre
                add({at(m_cOuter[j], q, zd), at(m_cOuter[j + 1], q, zd), at(m_cInner[j + 1], q, zf),
                     at(m_cInner[j], q, zf)},
                    q, ClassFilling);
                // the raised centre itself, in strips across the front (once per half)
                if (q == 0 || q == 2) {
                    const P2 a = m_cInner[j], b = m_cInner[j + 1];
                    add({at(a, q, zf), at(b, q, zf), at({-b.x, b.y}, q, zf), at({-a.x, a.y}, q, zf)}, q,
                        ClassFilling);
                }
            }
        }
    }
}

void cMakeFront::addInsert(int kind)
{
    const double zf = -m_D / 2;
    // p and q are the half sizes of the opening: the half sizes less the margins, plus 5 mm.
    const double p = roundEven(m_halfW - m_design.dLeft + 5);
    const double q = roundEven(m_halfH - m_design.dTop + 5);
    const double z0 = roundEven(zf + m_design.DepthFil);
    const V3 towardsViewer{0, 0, -1};
    auto flat = [&](const std::vector<P2> &poly, int cls, double shade) {
        std::vector<V3> v;
        for (const P2 &pt : poly)
            v.push_back({pt.x, pt.y, z0});
        v = facing(v, towardsViewer);
        if (!degenerate(v)) m_faces.push_back({v, cls, shade});
    };
    // a strip across the insert between heights y0 and y1 and depths z0' and z1'
    auto strip = [&](double y0, double za, double y1, double zb, double shade) {
        // cut off at the top of the opening
        if (y0 >= q) return;
        // A strip crossing the top of the opening is cut there, with the depth interpolated: y0 =
        // q-3 and y1 = q+4, going from z0+7 to z0, ends at q with depth z0+4.
        if (y1 > q) {
            zb = za + (zb - za) * (q - y0) / (y1 - y0);
            y1 = q;
        }
        std::vector<V3> v{{-p, y0, za}, {p, y0, za}, {p, y1, zb}, {-p, y1, zb}};
        if (degenerate(v)) return;
        m_faces.push_back({facing(v, towardsViewer), ClassFilling, shade});
    };
    switch (kind) {
    case InsertGlass: {
        const double hw = m_halfW, hh = m_halfH;
        flat({{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}}, ClassGlass, 1);
        break;
    }
    case InsertLattice:
        // The diagonal bands are 25 mm high with a period of 45 mm measured along Y. The range
        // -(p+q)..p+q covers every line y = x + o that crosses the opening, and each band is
        // clipped to the opening before it is added.
        for (double o = -(p + q); o <= p + q; o += 45) {
            const std::vector<P2> band{{-p, -p + o}, {p, p + o}, {p, p + o + 25}, {-p, -p + o + 25}};
            const std::vector<P2> c = clipRect(band, -p, p, -q, q);
            if (c.size() >= 3) flat(c, ClassFilling, 1);
        }
        break;
    case InsertBars:
        // Each 44 mm step is a 7 mm slope out of the recess, 30 mm flat and a 7 mm slope back,
        // shaded 0.9, 1 and 1.1.
        for (double c = -q; c <= q; c += 44) {
            strip(c, z0 + 7, c + 7, z0, 0.9);
            strip(c + 7, z0, c + 37, z0, 1);
            strip(c + 37, z0, c + 44, z0 + 7, 1.1);
        }
        break;
    case InsertLouvres:
        // Every 37 mm only a 7 mm sloped strip is made.
        for (double c = -q; c <= q; c += 37)
            strip(c, z0 + 7, c + 7, z0, 0.9);
        break;
    default:
        break;
    }
}

// Cuts each face at every inner slice boundary in turn, so that no piece spans two slices. A face
// that only touches a boundary passes whole. Each piece is then bent with the slice of its mean X,
// clamped to the slices that exist.
void cMakeFront::bendFaces()
{
    const double s = m_L / m_bendN;
    const double x0 = -m_L / 2;
    std::vector<BFace> pieces = std::move(m_faces);
    for (int i = 1; i < m_bendN; ++i) {
        const double x = x0 + s * i;
        std::vector<BFace> next;
        next.reserve(pieces.size());
        std::vector<V3> lo, hi;
        for (BFace &f : pieces) {
            bool below = false, above = false;
            for (const V3 &v : f.v) {
                below |= v.x < x;
                above |= v.x > x;
            }
            if (!(below && above)) {
                next.push_back(std::move(f));
                continue;
            }
            splitAtX(f.v, x, lo, hi);
            if (lo.size() >= 3) next.push_back({lo, f.cls, f.shade});
            if (hi.size() >= 3) next.push_back({hi, f.cls, f.shade});
        }
        pieces = std::move(next);
    }
    for (BFace &f : pieces) {
        double cx = 0;
        for (const V3 &v : f.v)
            cx += v.x;
        cx /= double(f.v.size());
        const int slice = std::clamp(int(std::floor((cx - x0) / s)), 0, m_bendN - 1);
        for (V3 &v : f.v)
            v = bendPointInSlice(v, slice);
    }
    m_faces = std::move(pieces);
}

cMakeFront::V3 cMakeFront::bendPointInSlice(const V3 &p, int i) const
{
    const double s = m_L / m_bendN;
    const double xMid = -m_L / 2 + (i + 0.5) * s;
    // phi is the angle of slice i's middle, running symmetrically from -N·a/2 to N·a/2. mr is the
    // distance from the circle's centre to each chord's middle.
    const double phi = -m_bendN * m_bendA / 2 + (i + 0.5) * m_bendA;
    const double cz = -m_D / 2 + m_R; // centre of the circle, behind the front face
    const double mr = m_R * std::cos(m_bendA / 2);
    const double dirX = std::sin(phi), dirZ = -std::cos(phi);
    const double tX = std::cos(phi), tZ = std::sin(phi);
    const double lx = p.x - xMid, depth = p.z + m_D / 2;
    // lx runs along the chord and depth (0 on the front face) moves the point towards the centre.
    // A front-face point at the middle of slice i lands on the chord at (mr·sin phi, y, cz -
    // mr·cos phi).
    return {mr * dirX + lx * tX - depth * dirX, p.y, cz + mr * dirZ + lx * tZ - depth * dirZ};
}

void cMakeFront::writeRecord(scene::Scene &scene, const DoFrontArgs &a, int index, bool isNew,
                             bool centrePanel)
{
    scene::SceneObj &o = scene.SceneObjs[size_t(index)];
    o.Faces.clear();
    o.Faces.reserve(m_faces.size());
    scene::Vec3f mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (const BFace &f : m_faces) {
        scene::ObjFace of;
        of.V.reserve(f.v.size());
        for (const V3 &v : f.v) {
            // front axes -> scene axes: Y and Z turn over (a half turn about X keeps the facing)
            const scene::Vec3f s{float(v.x), float(-(v.y + m_yShift)), float(-(v.z + m_zShift))};
            mn = {std::min(mn.x, s.x), std::min(mn.y, s.y), std::min(mn.z, s.z)};
            mx = {std::max(mx.x, s.x), std::max(mx.y, s.y), std::max(mx.z, s.z)};
            of.V.push_back(s);
        }
        // Each vertex's weight carries the face's class; glass takes the fixed glass colour and
        // transparency instead of the front or filling colour.
        of.W.assign(of.V.size(), float(f.cls)); // the colour class travels with the face
        if (f.cls == ClassGlass) {
            of.Color = GlassRgb;
            of.Transparency = GlassTransparency;
        } else {
            of.Color = shaded(f.cls == ClassFront ? a.Color : a.FilColor, f.shade);
        }
        o.Faces.push_back(std::move(of));
    }
    o.FaceCount = int(o.Faces.size());
    o.EdgeStart.clear();
    o.EdgeEnd.clear();

    // Outlines and sketches: views 0 plan (v = -Z), 1 and 3 front and back (v = height),
    // 2 and 4 sides (h = -Z, v = height); corners (min h,min v) (max h,min v) (max h,max v) (min h,max v)
    auto setView = [&](int view, float h0, float h1, float v0, float v1) {
        scene::ObjView &vw = o.Views[size_t(view)];
        vw.Outline = {scene::Pt2f{h0, v0}, scene::Pt2f{h1, v0}, scene::Pt2f{h1, v1}, scene::Pt2f{h0, v1}};
        vw.clearLines();
        for (int k = 0; k < 4; ++k) {
            const scene::Pt2f &p = vw.Outline[size_t(k)];
            const scene::Pt2f &q = vw.Outline[size_t((k + 1) % 4)];
            vw.addLine(p.h, p.v, q.h, q.v);
        }
    };
    // All views are cleared first, so views that setView does not touch are left without lines.
    for (int v = 0; v < scene::ViewCount; ++v)
        o.Views[size_t(v)].clearLines();
    setView(0, mn.x, mx.x, -mx.z, -mn.z);
    setView(1, mn.x, mx.x, -mx.y, -mn.y);
    setView(3, mn.x, mx.x, -mx.y, -mn.y);
    setView(2, -mx.z, -mn.z, -mx.y, -mn.y);
    setView(4, -mx.z, -mn.z, -mx.y, -mn.y);
    o.Footprint = {std::array<float, 2>{mn.x, -mx.z}, {mx.x, -mx.z}, {mx.x, -mn.z}, {mn.x, -mn.z}};

    o.PlaceHeight = float(a.PlaceHeightCm * 10);
    o.Y = roundEven(-a.HeightPosCm * 10);
    o.DrawColor = a.PenColor > 0 ? a.PenColor : 0xC000C0;
    o.Color = a.Color;
    o.X = roundEven(a.X);
    o.Z = roundEven(a.Z);
    // The height is the rounded half height doubled, while the width is the rounded asked width
    // (the arc length on a bent front), not the chord width.
    o.Height = 2 * m_halfH;
    o.Width = roundEven(a.W);
    o.Depth = roundEven(a.D);
    o.Depth0 = roundEven(mx.z); // from the reference point to the front surface
    // Height0 and Width0 are set only on a new record, so a rebuilt front keeps its first sizes.
    if (isNew) {
        o.Height0 = o.Height;
        o.Width0 = o.Width;
    }
    o.Kind = scene::KindFront;
    o.IsPart = a.Owner >= 0;
    o.Parent = a.Owner >= 0 ? a.Owner : -1;
    o.Deleted = false;

    scene::FrontRec *fr = nullptr;
    // An existing record reuses its front entry when SubIndex points inside the table; otherwise a
    // new entry is appended and SubIndex is set to it.
    if (!isNew && o.SubIndex >= 0 && o.SubIndex < int(scene.Fronts.size()))
        fr = &scene.Fronts[size_t(o.SubIndex)];
    else {
        o.SubIndex = int(scene.Fronts.size());
        scene.Fronts.emplace_back();
        fr = &scene.Fronts.back();
    }
    if (!isNew) {
        // The faces are rebuilt unturned, so the stored angles are reset; RoundFaces applies the
        // turn again.
        o.Quarter = 0;
        o.AngleRest = 0;
        o.AngleTotal = 0;
    }
    fr->Owner = index;
    // The sketch and faces were made anew: a handle's outline must be drawn again, not replaced.
    for (scene::HandleRec &h : scene.Handles)
        if (h.Front == index) h.SketchStart = h.FaceLineStart = -1;
    fr->Radius = float(m_bendN > 0 ? m_R : 0);
    // The insert kind is clamped to 0..4 and stored only when an insert was asked for.
    fr->InsertKind = std::uint8_t(a.Insert ? std::clamp(a.InsertKind, 0, 4) : 0);
    fr->HaveCenterFil = centrePanel;
    fr->HaveFil = a.Plain;
    fr->Design = a.Design;
    fr->FilColor = a.FilColor;
    fr->UnsizableByWidth = a.UnsizableByWidth;
}

void cMakeFront::RoundFaces(scene::Scene &scene)
{
    // Works on the record and bend state of the last DoFront. The handle lines must already be on
    // the first face, because they are bent here.
    if (m_record < 0 || m_record >= scene.SceneCount()) return;
    scene::SceneObj &o = scene.SceneObjs[size_t(m_record)];
    if (m_bendN > 0 && !o.Faces.empty()) {
        // The handle outline was drawn on the flat front; carry it onto the bent surface.
        scene::ObjFace &f = o.Faces.front();
        auto bend = [&](scene::Vec3f &s) {
            // Each line point is taken back to front axes and onto the front face at Z = -D/2,
            // bent, then carried forward with the same shifts writeRecord used.
            const V3 flat{s.x, -s.y - m_yShift, -m_D / 2};
            const V3 b = bendPoint(flat);
            s = {float(b.x), float(-(b.y + m_yShift)), float(-(b.z + m_zShift))};
        };
        for (scene::Vec3f &p : f.LineSt)
            bend(p);
        for (scene::Vec3f &p : f.LineEn)
            bend(p);
    }
    // A front given a turn turns about its own reference point.
    if (m_turn != 0) TurnRecord(scene, m_record, roundEven(m_turn));
}

// Draw overwrites the half sizes, design and contours left by DoFront. It returns false for a null
// picture, a non-positive size, a failed lookup or a design without a path.
bool cMakeFront::Draw(QImage &picture, int nr, bool insert, double H, double W)
{
    try {
        picture.fill(Qt::white);
        if (picture.isNull() || H <= 0 || W <= 0) return false;
        setHalfSizes(roundEven(H / 2), roundEven(W / 2), W <= 250);
        if (!Fill(nr) || !m_haveDesign) return false;
        DefineMainVxs();
        std::vector<P2> cOuter, cInner;
        if (!insert && m_design.HaveCenterFil) {
            cOuter = DefineBorderVxs(-m_design.dCenterFil);
            std::swap(m_main, cOuter);
            cInner = DefineBorderVxs(-m_design.HeightCenterFil);
            std::swap(m_main, cOuter);
        }
        const std::vector<P2> border = DefineBorderVxs(m_design.HeightFil);

        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        // The scale fits W by H into the picture with 1 pixel to spare: a 202 x 102 picture with a
        // 600 x 400 front gives min(200/600, 100/400) = 0.25. Y is flipped so that up in the
        // design is up in the picture.
        const double k = std::min((picture.width() - 2) / W, (picture.height() - 2) / H);
        const double cx = picture.width() / 2.0, cy = picture.height() / 2.0;
        auto map = [&](const P2 &p) { return QPointF(cx + p.x * k, cy - p.y * k); };
        painter.drawRect(QRectF(map({-W / 2, H / 2}), map({W / 2, -H / 2})));
        auto poly = [&](const std::vector<P2> &c, int q) {
            for (size_t j = 0; j + 1 < c.size(); ++j)
                painter.drawLine(map(mirror(c[j], q)), map(mirror(c[j + 1], q)));
        };
        for (int q = 0; q < 4; ++q) {
            poly(m_main, q);
            poly(border, q);
            poly(cOuter, q);
            poly(cInner, q);
        }
        if (insert) {
            // The same opening as addInsert uses, without rounding.
            const double p = m_halfW - m_design.dLeft + 5, qq = m_halfH - m_design.dTop + 5;
            painter.drawRect(QRectF(map({-p, qq}), map({p, -qq})));
        }
        return true;
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка cMakeFront.Draw"));
    }
    return false;
}

} // namespace geometry
