/*
 * Snap helpers for the long-length drawing tool, all working on the plan (X, Z), where a record's
 * outline is its view-0 outline shifted by its position. FindObjectsNear and FindObjectAt find
 * candidate records with a bounding-box test plus eight probes. SnapToFaceVertex,
 * SnapToEdgeCrossing and SnapToObjectCorner then move the clicked point onto one of them.
 * SnapToObjectCorner reads and writes a CornerSnapContext and tries a fixed sequence of cases,
 * each only when the earlier ones did not settle the point. It then rounds to whole mm and checks
 * distance and turn angle. Distances are compared squared throughout.
 */
#include "llsnap.h"

#include "boardshape.h"
#include "codes.h"
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geometry
{

using scene::SceneObj;

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Squared plan distance; the point's y holds Z.
double dist2(const QPointF &a, const QPointF &b)
{
    const double dx = a.x() - b.x(), dz = a.y() - b.y();
    return dx * dx + dz * dz;
}

// The point moved from `from` towards `to` by d (no move when they coincide).
QPointF movedToward(const QPointF &from, const QPointF &to, double d)
{
    const double len = std::sqrt(dist2(from, to));
    if (len <= 0) return from;
    return from + (to - from) * (d / len);
}

// Tests the outline's bounding box, not the polygon itself, in coordinates relative to the
// record's position.
bool insideOutline(const SceneObj &o, double x, double z)
{
    const auto &ol = o.Views[0].Outline;
    double minH = ol[0].h, maxH = ol[0].h, minV = ol[0].v, maxV = ol[0].v;
    for (const scene::Pt2f &p : ol) {
        minH = std::min(minH, double(p.h));
        maxH = std::max(maxH, double(p.h));
        minV = std::min(minV, double(p.v));
        maxV = std::max(maxV, double(p.v));
    }
    x -= o.X;
    z -= o.Z;
    return x >= minH && x <= maxH && z >= minV && z <= maxV;
}

// The point or, failing that, one of the probes at the radius around it lies in the outline.
bool isNear(const SceneObj &o, double x, double z, double r)
{
    // Eight probes at 45° steps: x gets r·sin and z gets r·cos, so k = 0 probes (x, z + r).
    if (insideOutline(o, x, z)) return true;
    for (int k = 0; k < 8; ++k)
        if (insideOutline(o, x + r * std::sin(k * kPi / 4), z + r * std::cos(k * kPi / 4))) return true;
    return false;
}

bool isCountertopKind(int kind)
{
    return kind == scene::ObjTypeWorktop || kind == scene::ObjTypeNoDimensions;
}

// Crossing of the lines a1-a2 and b1-b2; false for parallel lines.
bool lineCrossing(const QPointF &a1, const QPointF &a2, const QPointF &b1, const QPointF &b2, QPointF &out)
{
    const double d1x = a2.x() - a1.x(), d1z = a2.y() - a1.y();
    const double d2x = b2.x() - b1.x(), d2z = b2.y() - b1.y();
    // The cross product of the directions; t is the parameter along a1-a2. These are infinite
    // lines, so the crossing may lie beyond either segment.
    const double den = d1x * d2z - d1z * d2x;
    if (std::fabs(den) < 1e-9) return false;
    const double t = ((b1.x() - a1.x()) * d2z - (b1.y() - a1.y()) * d2x) / den;
    out = QPointF(a1.x() + t * d1x, a1.y() + t * d1z);
    // Non-finite results are refused.
    return std::isfinite(out.x()) && std::isfinite(out.y());
}

// Set-back of the item under a cabinet's front.
double setBack(int type)
{
    // Base 20, bottom plinth 54, socle 62; every other type sits flush with the front.
    switch (type) {
    case scene::LlBase:
        return 20;
    case scene::LlBottomPlinth:
        return 54;
    case scene::LlSocle:
        return 62;
    default:
        return 0;
    }
}

bool plinthOrSocle(int type)
{
    return type == scene::LlBottomPlinth || type == scene::LlSocle;
}

// The nearest point of the segment a-b to p.
QPointF projectOnEdge(const QPointF &a, const QPointF &b, const QPointF &p)
{
    // t is clamped to 0..1, so points beyond either end map to that end.
    const double l2 = dist2(a, b);
    if (l2 <= 0) return a;
    double t = ((p.x() - a.x()) * (b.x() - a.x()) + (p.y() - a.y()) * (b.y() - a.y())) / l2;
    t = std::clamp(t, 0.0, 1.0);
    return a + (b - a) * t;
}

// A cabinet with a chamfered corner: the vertex of its chamfered body part nearest to p, when that
// vertex is clearly nearer than the nearest outline corner (by 2500 in squared distance).
bool chamferVertex(const scene::Scene &scene, int head, const QPointF &p, double cornerD2, QPointF &vertex)
{
    const SceneObj &h = scene.SceneObjs[size_t(head)];
    // A record that is not a head has no parts, so the loop is empty and the result is false.
    const int end = h.IsHead ? scene.PartsEnd(head) : head + 1;
    int best = -1;
    for (int i = head + 1; i < end; ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        // Only undeleted body parts of this head are taken, not rotated about X, with faces and a
        // valid BoardShapes index.
        if (o.Deleted || o.Parent != head || o.Kind != scene::KindBody || o.RotX || o.Faces.empty()) continue;
        if (o.SubIndex < 0 || o.SubIndex >= int(scene.BoardShapes.size())) continue;
        const scene::BoardShape &b = scene.BoardShapes[size_t(o.SubIndex)];
        bool chamfered = false;
        // A part counts as chamfered when any of its four corners is a 45° CornerCut of size over
        // 5.
        for (int k = 0; k < 4; ++k)
            chamfered = chamfered || (b.s[size_t(k)] == scene::CornerCut &&
                                      std::lround(b.a[size_t(k)]) == 45 && b.r[size_t(k)] > 5);
        // Among chamfered parts the one with the smallest Y wins.
        if (chamfered && (best < 0 || o.Y < scene.SceneObjs[size_t(best)].Y)) best = i;
    }
    if (best < 0) return false;
    const SceneObj &part = scene.SceneObjs[size_t(best)];
    double bestD2 = std::numeric_limits<double>::max();
    // The vertices of the part's last face, offset by its position.
    for (const scene::Vec3f &v : part.Faces.back().V) {
        const QPointF q(part.X + v.x, part.Z + v.z);
        const double d = dist2(q, p);
        if (d < bestD2) bestD2 = d, vertex = q;
    }
    // 2500 is 50² in squared mm: with a corner at 100 mm (cornerD2 10000) a vertex is taken only
    // when bestD2 ≤ 7500.
    return bestD2 + 2500 <= cornerD2;
}

} // namespace

// Expects at least four outline points.
std::array<QPointF, 4> PlanCorners(const SceneObj &o)
{
    std::array<QPointF, 4> c;
    for (int k = 0; k < 4; ++k)
        c[size_t(k)] = QPointF(o.X + o.Views[0].Outline[size_t(k)].h, o.Z + o.Views[0].Outline[size_t(k)].v);
    return c;
}

int FindObjectsNear(const scene::Scene &scene, std::vector<int> &list, double x, double z, double radius,
                    int kind, double maxH, double minH, bool partsOnly, bool byBase, bool topmostOnly)
{
    // Earlier entries of list are kept and not filtered; topmostOnly works only on the ones
    // appended here.
    const size_t first = list.size();
    std::vector<double> heights;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted || o.Source == scene::SourceXModel) continue;
        // With partsOnly only parts are taken; otherwise parts are skipped, and so are kind-0
        // records with a height of 199 or less.
        if (partsOnly ? !o.IsPart : (o.IsPart || (o.Kind == 0 && o.Height <= 199))) continue;
        if (kind < 1 ? (o.LlGroup >= 1 || o.Width <= 40) : o.Kind != kind) continue;
        if (!isNear(o, x, z, radius)) continue;
        // The base is −Y, so a smaller Y is a higher base.
        const double base = -o.Y;
        // Countertop kinds keep their thickness in Depth, other kinds in Height.
        const double h = byBase ? base : base + (isCountertopKind(o.Kind) ? o.Depth : o.Height);
        if (h < minH || h > maxH) continue;
        list.push_back(i);
        heights.push_back(h);
    }
    // Filters in place and keeps record order: heights 720, 710 and 850 give top 850, so only
    // heights ≥ 835 stay.
    if (topmostOnly && heights.size() > 1) {
        const double top = *std::max_element(heights.begin(), heights.end());
        size_t w = first;
        for (size_t k = 0; k < heights.size(); ++k)
            if (heights[k] >= top - 15) list[w++] = list[first + k];
        list.resize(w);
    }
    // This is the last index of the whole list, earlier entries included.
    return int(list.size()) - 1;
}

int FindObjectAt(const scene::Scene &scene, double x, double z, double radius, int kind, double maxBase,
                 double minBase, bool partsOnly)
{
    int found = -1;
    double foundBase = 0;
    // 1000 decides the direction: below it the highest base wins, otherwise the lowest.
    const bool highest = minBase < 1000;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted || o.IsPart != partsOnly || (kind > 0 && o.Kind != kind)) continue;
        const double base = -o.Y;
        if (base < minBase || base > maxBase || !isNear(o, x, z, radius)) continue;
        // Strict comparison, so on equal bases the earlier record stays.
        if (found < 0 || (highest ? base > foundBase : base < foundBase)) found = i, foundBase = base;
    }
    return found;
}

bool SnapToFaceVertex(const scene::Scene &scene, double &x, double &z, int record)
{
    if (record < 0 || record >= scene.SceneCount()) return false;
    const SceneObj &o = scene.SceneObjs[size_t(record)];
    if (o.Faces.empty() || o.Faces.back().V.empty()) return false;
    const QPointF p(x, z);
    double best = std::numeric_limits<double>::max();
    QPointF at;
    for (const scene::Vec3f &v : o.Faces.back().V) {
        const QPointF q(o.X + v.x, o.Z + v.z);
        const double d = dist2(p, q);
        if (d < best) best = d, at = q;
    }
    // 10000 is 100², so the vertex must lie within 100 mm.
    if (best > 10000) return false;
    x = at.x();
    z = at.y();
    return true;
}

bool SnapToEdgeCrossing(const scene::Scene &scene, double &x, double &z, int first, int second)
{
    if (first < 0 || second < 0 || first >= scene.SceneCount() || second >= scene.SceneCount()) return false;
    const auto a = PlanCorners(scene.SceneObjs[size_t(first)]);
    const auto b = PlanCorners(scene.SceneObjs[size_t(second)]);
    const QPointF p(x, z);
    for (int j = 0; j < 4; ++j)
        for (int m = 0; m < 4; ++m) {
            QPointF c;
            // Edges wrap from corner 3 back to corner 0. The first crossing in loop order within
            // range wins, not the nearest one.
            if (!lineCrossing(a[size_t(j)], a[size_t((j + 1) % 4)], b[size_t(m)], b[size_t((m + 1) % 4)], c))
                continue;
            // Drops far-off crossings of nearly parallel lines.
            if (std::fabs(c.x()) > 999999 || std::fabs(c.y()) > 999999) continue;
            if (dist2(c, p) > 100.0 * 100.0) continue;
            x = c.x();
            z = c.y();
            return true;
        }
    return false;
}

void StepToward(double &x, double &z, double toX, double toZ, double distance)
{
    // Very large coordinates leave the point unchanged.
    if (std::fabs(x) > 9999999 || std::fabs(z) > 9999999 || std::fabs(toX) > 9999999 ||
        std::fabs(toZ) > 9999999)
        return;
    // Same X moves along Z only, and this also avoids a zero length when both points coincide.
    if (x == toX) {
        z += distance * (toZ > z ? 1 : toZ < z ? -1 : 0);
        return;
    }
    // len is positive here because x differs from toX.
    const double len = std::hypot(toX - x, toZ - z);
    x += distance * (toX - x) / len;
    z += distance * (toZ - z) / len;
}

int SegmentDirection(double ax, double az, double px, double pz)
{
    const double dx = px - ax, dz = pz - az;
    double t;
    // atan gives −90..90; when a lies right of p, ±180 puts the result in the right half-turn.
    // a(0,0) and p(−10,10) give −45 + 180 = 135.
    if (std::fabs(dx) > 0.01) {
        t = std::atan(dz / dx) * 180 / kPi;
        if (ax > px) t += dz > 0 ? 180 : -180;
    } else {
        // A near-vertical segment gives ±90, or 0 when p equals a.
        t = 90.0 * (dz > 0 ? 1 : dz < 0 ? -1 : 0);
    }
    return int(std::nearbyint(t));
}

bool SnapToObjectCorner(const scene::Scene &scene, CornerSnapContext &ctx, double &px, double &pz, int record,
                        double ax, double az, bool multi, bool &stop, bool first)
{
    if (record < 0 || record >= scene.SceneCount()) return false;
    const SceneObj &r = scene.SceneObjs[size_t(record)];
    const std::array<QPointF, 4> c = PlanCorners(r);
    const QPointF clicked(px, pz), a(ax, az);
    QPointF p = clicked;
    const double q = ctx.profileW;
    const double s = setBack(ctx.type);
    // F compares the squared distance from c0 to the anchor with those to pt and to c3; a positive
    // value is used to adjust the 225° turns below.
    auto F = [&](const QPointF &pt) { return dist2(a, c[0]) - dist2(pt, c[0]) - dist2(c[3], c[0]); };
    // The back neighbour of a front corner: 2 -> 1, 3 -> 0.
    auto back = [](int k) { return k == 2 ? 1 : 0; };

    // 1. the nearest corner
    int k = 0;
    // k is the nearest corner and d2 its squared distance, used for the chamfer test and the
    // several-records case.
    double d2 = dist2(p, c[0]);
    for (int j = 1; j < 4; ++j)
        if (dist2(p, c[size_t(j)]) < d2) d2 = dist2(p, c[size_t(j)]), k = j;

    bool done = false;
    QPointF corner = c[size_t(k)];
    bool haveCorner = false;
    // 2. a processed front corner of a countertop: the end of its processing
    if (isCountertopKind(r.Kind) && (k == 2 || k == 3) && ctx.worktopCorner) {
        int kind = 0;
        double size = 0;
        // The size is in cm, so ×10 gives mm: size 6 moves the corner 60 mm along the front
        // towards the other front corner (5 − k maps 2 to 3 and 3 to 2).
        if (ctx.worktopCorner(scene, record, k, kind, size) && kind != 0 && size >= 1) {
            corner = movedToward(c[size_t(k)], c[size_t(5 - k)], 10 * size);
            haveCorner = true;
        }
    }
    // 3. a cabinet with a chamfered corner
    if (!haveCorner && r.AngledCorner) {
        // A chamfered cabinet ends a several-record run: the snap is refused.
        if (multi) return false;
        QPointF v;
        if (chamferVertex(scene, record, p, d2, v)) {
            // Onto the outline edge at corner k that the vertex lies nearer to, then under the
            // cabinet like a corner point.
            const int n1 = k ^ 1, n2 = 3 - k; // the neighbours along the front/back and along the side
            // n1 = k^1 is the neighbour along the front or back (0↔1, 2↔3); n2 = 3 − k is the
            // neighbour along the side (0↔3, 1↔2).
            const QPointF e1 = projectOnEdge(c[size_t(k)], c[size_t(n1)], v);
            const QPointF e2 = projectOnEdge(c[size_t(k)], c[size_t(n2)], v);
            const bool onFrontOrBack = dist2(e1, v) <= dist2(e2, v);
            p = onFrontOrBack ? e1 : e2;
            // A point on a front edge is pushed back under the cabinet by the type's set-back.
            if (k >= 2 && onFrontOrBack) p = movedToward(p, p + (c[size_t(back(k))] - c[size_t(k)]), s);
            // A plinth or socle on a side edge is moved 16 mm in from the corner side.
            if (plinthOrSocle(ctx.type) && !onFrontOrBack) p = movedToward(p, c[size_t(n2)], 16);
            done = true;
        }
    }
    // 4. several records: the line of the fronts set back, crossed with the segment's line
    if (!done && !haveCorner && d2 > 5000 && multi && !r.AngledCorner) {
        // Front offset: 66 for plinths and socles; for a base, 20 or 60 depending on whether the
        // anchor is nearer c0 or c2; otherwise 0.
        double l = 0;
        if (plinthOrSocle(ctx.type))
            l = 66;
        else if (ctx.type == scene::LlBase)
            l = dist2(a, c[2]) > dist2(a, c[0]) ? 20 : 60;
        const QPointF f2 = movedToward(c[2], c[1], l), f3 = movedToward(c[3], c[0], l);
        QPointF x;
        // The crossing must lie within 100 mm of the click.
        if (lineCrossing(f2, f3, a, clicked, x) && dist2(x, clicked) <= 100.0 * 100.0) {
            p = x;
            stop = true;
            done = true;
        }
    }
    if (!done && !haveCorner) {
        // 5. the corner chosen: a back corner ends a run of several records
        if (k == 0 || k == 1) multi = false;
        ctx.frontCorner = k == 2 || k == 3;
        ctx.frontCornerSet = true;
        // Back corners cleared multi just above, so here k is 2 or 3 and o is the other front
        // corner.
        if (multi) {
            // Set-back plus profile width; a 225° turn at corner 3 with F > 0 shortens it by 0.7
            // of the profile width.
            double e = s + q;
            if (k == 3 && F(c[3]) > 0 && ctx.cornerClass == 225) e -= 0.7 * q;
            const QPointF g1 = movedToward(c[size_t(k)], c[size_t(back(k))], e);
            const int o = 5 - k;
            const QPointF g2 = movedToward(c[size_t(o)], c[size_t(back(o))], e);
            QPointF x;
            // Here the crossing may lie up to 150 mm from the click.
            if (lineCrossing(g1, g2, a, clicked, x) && dist2(x, clicked) <= 150.0 * 150.0) {
                p = x;
                done = true;
            }
        }
    }
    if (!done) {
        // 6. the corner itself, set back under the cabinet
        QPointF cc = haveCorner ? corner : c[size_t(k)];
        // A base at a back corner goes to the leg case instead.
        if (!((k == 0 || k == 1) && ctx.type == scene::LlBase)) {
            if (k == 2 || k == 3) {
                double m = s;
                // A 225° turn at corner 3 in a run adds 0.3 of the profile width when F exceeds
                // 300000.
                if (k == 3 && ctx.cornerClass == 225 && multi && F(cc) > 300000) m += 0.3 * q;
                cc = movedToward(cc, cc + (c[size_t(back(k))] - c[size_t(k)]), m);
            }
            p = cc;
            // A plinth or socle is moved 16 mm sideways, except at a front corner on the first
            // point of the chain.
            double o = ((k == 2 || k == 3) && first) ? 0 : (plinthOrSocle(ctx.type) ? 16 : 0);
            if (multi && k == 3 && ctx.cornerClass == 225 && F(cc) > 300000) o += 0.8 * q;
            // The sideways offset is a translation along the edge from k to its front or back
            // neighbour.
            if (o > 0) p = p + (movedToward(c[size_t(k)], c[size_t(k ^ 1)], o) - c[size_t(k)]);
        } else {
            // 7. a base at a back corner: its end leg stands 30 mm in front of it
            p = movedToward(c[size_t(k)], c[size_t(k == 1 ? 2 : 3)], 30);
        }
    }

    // 8. whole mm; refused when it moves the point too far or leaves the allowed turns
    p = QPointF(std::nearbyint(p.x()), std::nearbyint(p.y()));
    // 62500 is 250², so the snapped point must lie within 250 mm of the click.
    if (dist2(p, clicked) > 62500) return false;
    // The turn check starts only after the first segment, since −999 is the value before it.
    if (ctx.lastAngle > -999) {
        const int step = ctx.type == scene::LlBase ? 90 : 45;
        const int dir = SegmentDirection(ax, az, p.x(), p.y());
        // The remainder is normalised to 0..step−1 and compared both ways. For a base (step 90)
        // with last direction 0, 88 gives 2 and passes; 80 gives 10 and is refused.
        int rest = (dir - int(std::nearbyint(ctx.lastAngle))) % step;
        if (rest < 0) rest += step;
        if (std::min(rest, step - rest) > 3) return false;
    }
    px = p.x();
    pz = p.y();
    return true;
}

} // namespace geometry
