#include "linerenderer.h"

#include "scene.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

namespace scene
{

namespace
{

constexpr double Pi = 3.14159265358979323846;
// Tolerance of the plane side tests, mm; faces of one board touch exactly, so anything finer than
// the makers' rounding would do.
constexpr double PlaneTol = 1e-4;
// Found segments whose ends lie this close (mm) to an earlier one are the same line.
constexpr double SameLineTol = 5.0;

struct P2 {
    double x, y;
};

double cross2(P2 o, P2 a, P2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Proper crossing of two segments: touching ends and collinear overlaps do not count.
bool segmentsCross(P2 a, P2 b, P2 c, P2 d)
{
    constexpr double e = 1e-9;
    double d1 = cross2(c, d, a), d2 = cross2(c, d, b), d3 = cross2(a, b, c), d4 = cross2(a, b, d);
    return ((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) && ((d3 > e && d4 < -e) || (d3 < -e && d4 > e));
}

double distToSegment(P2 p, P2 a, P2 b)
{
    double vx = b.x - a.x, vy = b.y - a.y;
    double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double dx = a.x + t * vx - p.x, dy = a.y + t * vy - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Inside the polygon and not on its boundary.
bool strictlyInside(P2 p, const std::vector<LinePoint> &poly)
{
    const size_t n = poly.size();
    if (n < 3) return false;
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        P2 a{poly[i].x, poly[i].y}, b{poly[j].x, poly[j].y};
        if (distToSegment(p, a, b) < 1e-3) return false;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

P2 centroid(const std::vector<LinePoint> &poly)
{
    P2 c{0, 0};
    for (const LinePoint &p : poly) {
        c.x += p.x;
        c.y += p.y;
    }
    c.x /= double(poly.size());
    c.y /= double(poly.size());
    return c;
}

bool projectionsOverlap(const LineRenderer::Face &f, const LineRenderer::Face &g)
{
    const size_t nf = f.v.size(), ng = g.v.size();
    for (size_t i = 0; i < nf; ++i) {
        P2 a{f.v[i].x, f.v[i].y}, b{f.v[(i + 1) % nf].x, f.v[(i + 1) % nf].y};
        for (size_t j = 0; j < ng; ++j) {
            P2 c{g.v[j].x, g.v[j].y}, d{g.v[(j + 1) % ng].x, g.v[(j + 1) % ng].y};
            if (segmentsCross(a, b, c, d)) return true;
        }
    }
    for (const LinePoint &p : f.v)
        if (strictlyInside({p.x, p.y}, g.v)) return true;
    for (const LinePoint &p : g.v)
        if (strictlyInside({p.x, p.y}, f.v)) return true;
    // identical or nested outlines whose corners all lie on each other's boundary
    return strictlyInside(centroid(f.v), g.v) || strictlyInside(centroid(g.v), f.v);
}

bool boxesOverlap(const LineRenderer::Face &f, const LineRenderer::Face &g, double widen)
{
    return f.minX - widen < g.maxX + widen && g.minX - widen < f.maxX + widen &&
           f.minY - widen < g.maxY + widen && g.minY - widen < f.maxY + widen &&
           f.minZ - widen < g.maxZ + widen && g.minZ - widen < f.maxZ + widen;
}

double side(const LineRenderer::Face &plane, const LinePoint &p)
{
    return plane.nx * p.x + plane.ny * p.y + plane.nz * p.z + plane.d;
}

// Every vertex of g on the viewer's side of f's plane (or in it).
bool whollyInFront(const LineRenderer::Face &g, const LineRenderer::Face &f)
{
    for (const LinePoint &p : g.v)
        if (side(f, p) < -PlaneTol) return false;
    return true;
}

bool whollyBehind(const LineRenderer::Face &g, const LineRenderer::Face &f)
{
    for (const LinePoint &p : g.v)
        if (side(f, p) > PlaneTol) return false;
    return true;
}

void turn(double &a, double &b, double c, double s)
{
    double na = a * c - b * s;
    double nb = a * s + b * c;
    a = na;
    b = nb;
}

} // namespace

int LineRenderer::sketchSurfaceSize(double largestExtent)
{
    return int(std::lround((60.0 + 7.5 * std::max(0.0, largestExtent)) / 15.0));
}

void LineRenderer::clear()
{
    m_faces.clear();
    m_order.clear();
    m_angle = 0;
    m_minX = m_maxX = m_minY = m_maxY = m_minZ = m_maxZ = 0;
}

void LineRenderer::addFace(std::vector<LinePoint> vertices, std::vector<LinePoint> lineStarts,
                           std::vector<LinePoint> lineEnds)
{
    if (vertices.empty()) return;
    Face f;
    f.v = std::move(vertices);
    const size_t nl = std::min(lineStarts.size(), lineEnds.size());
    lineStarts.resize(nl);
    lineEnds.resize(nl);
    f.ls = std::move(lineStarts);
    f.le = std::move(lineEnds);
    recomputeBox(f);
    computePlane(f);
    const bool first = m_faces.empty();
    m_faces.push_back(std::move(f));
    m_order.push_back(int(m_faces.size()) - 1);
    const Face &a = m_faces.back();
    if (first) {
        m_minX = a.minX, m_maxX = a.maxX, m_minY = a.minY, m_maxY = a.maxY, m_minZ = a.minZ, m_maxZ = a.maxZ;
    } else {
        m_minX = std::min(m_minX, a.minX), m_maxX = std::max(m_maxX, a.maxX);
        m_minY = std::min(m_minY, a.minY), m_maxY = std::max(m_maxY, a.maxY);
        m_minZ = std::min(m_minZ, a.minZ), m_maxZ = std::max(m_maxZ, a.maxZ);
    }
}

void LineRenderer::addRecordFaces(const SceneObj &obj, double dx, double dy, double dz)
{
    if (obj.Deleted) return;
    size_t n = obj.Faces.size();
    if (obj.FaceCount > 0 && size_t(obj.FaceCount) < n) n = size_t(obj.FaceCount);
    for (size_t i = 0; i < n; ++i) {
        const ObjFace &of = obj.Faces[i];
        std::vector<LinePoint> v;
        v.reserve(of.V.size());
        for (const Vec3f &p : of.V)
            v.push_back({p.x + dx, p.y + dy, p.z + dz});
        size_t nl = std::min(of.LineSt.size(), of.LineEn.size());
        if (of.LineCount > 0 && size_t(of.LineCount) < nl) nl = size_t(of.LineCount);
        std::vector<LinePoint> ls, le;
        ls.reserve(nl);
        le.reserve(nl);
        for (size_t k = 0; k < nl; ++k) {
            ls.push_back({of.LineSt[k].x + dx, of.LineSt[k].y + dy, of.LineSt[k].z + dz});
            le.push_back({of.LineEn[k].x + dx, of.LineEn[k].y + dy, of.LineEn[k].z + dz});
        }
        addFace(std::move(v), std::move(ls), std::move(le));
    }
}

void LineRenderer::collectRecord(const Scene &scene, int index, bool withHandles)
{
    clear();
    if (index < 0 || index >= scene.SceneCount()) return;
    const SceneObj &head = scene.SceneObjs[size_t(index)];
    if (head.Deleted) return;
    const int end = head.IsHead ? scene.PartsEnd(index) : index + 1;
    for (int i = index; i < end; ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (!withHandles && i != index && o.Kind == KindHandle) continue;
        addRecordFaces(o, double(o.X) - head.X, double(o.Y) - head.Y, double(o.Z) - head.Z);
    }
}

void LineRenderer::collectScene(const Scene &scene)
{
    clear();
    for (const SceneObj &o : scene.SceneObjs)
        addRecordFaces(o, o.X, o.Y, o.Z);
}

double LineRenderer::largestExtent() const
{
    if (m_faces.empty()) return 0;
    return std::max({m_maxX - m_minX, m_maxY - m_minY, m_maxZ - m_minZ});
}

void LineRenderer::recomputeBox(Face &f)
{
    f.minX = f.maxX = f.v[0].x;
    f.minY = f.maxY = f.v[0].y;
    f.minZ = f.maxZ = f.v[0].z;
    for (const LinePoint &p : f.v) {
        f.minX = std::min(f.minX, p.x), f.maxX = std::max(f.maxX, p.x);
        f.minY = std::min(f.minY, p.y), f.maxY = std::max(f.maxY, p.y);
        f.minZ = std::min(f.minZ, p.z), f.maxZ = std::max(f.maxZ, p.z);
    }
}

void LineRenderer::recomputeExtents()
{
    if (m_faces.empty()) {
        m_minX = m_maxX = m_minY = m_maxY = m_minZ = m_maxZ = 0;
        return;
    }
    const Face &a = m_faces.front();
    m_minX = a.minX, m_maxX = a.maxX, m_minY = a.minY, m_maxY = a.maxY, m_minZ = a.minZ, m_maxZ = a.maxZ;
    for (const Face &f : m_faces) {
        m_minX = std::min(m_minX, f.minX), m_maxX = std::max(m_maxX, f.maxX);
        m_minY = std::min(m_minY, f.minY), m_maxY = std::max(m_maxY, f.maxY);
        m_minZ = std::min(m_minZ, f.minZ), m_maxZ = std::max(m_maxZ, f.maxZ);
    }
}

// The polygon's normal by Newell's sum, so that collinear leading vertices do no harm; turned to
// face the viewer (positive z) so that "in front" is simply a positive side value.
void LineRenderer::computePlane(Face &f)
{
    f.valid = false;
    f.edgeOn = false;
    const size_t n = f.v.size();
    if (n < 3) return;
    double nx = 0, ny = 0, nz = 0;
    for (size_t i = 0; i < n; ++i) {
        const LinePoint &a = f.v[i], &b = f.v[(i + 1) % n];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len < 1e-9) return;
    nx /= len, ny /= len, nz /= len;
    if (std::fabs(nz) < 1e-9) {
        f.edgeOn = true;
    } else if (nz < 0) {
        nx = -nx, ny = -ny, nz = -nz;
    }
    f.nx = nx, f.ny = ny, f.nz = nz;
    // plane through the centroid: the average keeps slightly warped polygons balanced
    double cx = 0, cy = 0, cz = 0;
    for (const LinePoint &p : f.v)
        cx += p.x, cy += p.y, cz += p.z;
    f.d = -(nx * cx + ny * cy + nz * cz) / double(n);
    f.valid = true;
}

void LineRenderer::rotateVertical(double degrees, bool sort)
{
    const double b = -degrees * Pi / 180.0;
    const double c = std::cos(b), s = std::sin(b);
    for (Face &f : m_faces) {
        for (LinePoint &p : f.v)
            turn(p.x, p.z, c, s);
        for (LinePoint &p : f.ls)
            turn(p.x, p.z, c, s);
        for (LinePoint &p : f.le)
            turn(p.x, p.z, c, s);
        recomputeBox(f);
        computePlane(f);
    }
    m_angle = std::fmod(m_angle + degrees, 360.0);
    if (m_angle < 0) m_angle += 360.0;
    recomputeExtents();
    if (sort) sortFaces();
}

void LineRenderer::rotateX(double degrees, bool sort)
{
    const double b = -degrees * Pi / 180.0;
    const double c = std::cos(b), s = std::sin(b);
    for (Face &f : m_faces) {
        for (LinePoint &p : f.v)
            turn(p.y, p.z, c, s);
        for (LinePoint &p : f.ls)
            turn(p.y, p.z, c, s);
        for (LinePoint &p : f.le)
            turn(p.y, p.z, c, s);
        recomputeBox(f);
        computePlane(f);
    }
    recomputeExtents();
    if (sort) sortFaces();
}

// f (earlier) can stay before g: f lies wholly behind g's plane, or g wholly in front of f's.
bool LineRenderer::mayPaintBefore(const Face &f, const Face &g) const
{
    if (g.valid && !g.edgeOn && whollyBehind(f, g)) return true;
    if (f.valid && !f.edgeOn && whollyInFront(g, f)) return true;
    return false;
}

// g (later) has to come before f: g lies wholly behind f's plane, or f wholly in front of g's.
bool LineRenderer::mustPaintBefore(const Face &g, const Face &f) const
{
    if (f.valid && !f.edgeOn && whollyBehind(g, f)) return true;
    if (g.valid && !g.edgeOn && whollyInFront(f, g)) return true;
    return false;
}

void LineRenderer::sortFaces()
{
    const int n = int(m_faces.size());
    m_order.resize(size_t(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    std::stable_sort(m_order.begin(), m_order.end(),
                     [this](int a, int b) { return m_faces[size_t(a)].minZ < m_faces[size_t(b)].minZ; });

    // Pairwise corrections. A face that would be moved forward a second time at the same place
    // sits in a cycle of mutually overlapping (intersecting) faces: the place keeps what it has and
    // the next one is examined.
    constexpr int MaxMovesPerPlace = 32;
    std::vector<int> movedHere;
    for (int i = 0; i < n; ++i) {
        movedHere.clear();
        bool moved = true;
        while (moved && int(movedHere.size()) < MaxMovesPerPlace) {
            moved = false;
            const Face &f = m_faces[size_t(m_order[size_t(i)])];
            for (int j = i + 1; j < n; ++j) {
                const Face &g = m_faces[size_t(m_order[size_t(j)])];
                // The faces after place i stay in the order of their nearest depth (a face moved
                // forward leaves the others in order), so once one starts in front of f's box,
                // widened as boxesOverlap widens it, no later one can overlap f.
                if (g.minZ >= f.maxZ + 2.0) break;
                if (!boxesOverlap(f, g, 1.0)) continue;
                if (mayPaintBefore(f, g)) continue;
                if (!mustPaintBefore(g, f)) continue;
                if (!projectionsOverlap(f, g)) continue;
                if (std::find(movedHere.begin(), movedHere.end(), m_order[size_t(j)]) != movedHere.end())
                    break; // cycle
                movedHere.push_back(m_order[size_t(j)]);
                std::rotate(m_order.begin() + i, m_order.begin() + j, m_order.begin() + j + 1);
                moved = true;
                break;
            }
        }
    }
}

// std::lround without the library call (half away from zero), for the per-pixel loops.
inline int roundPx(double v)
{
    return v >= 0 ? int(v + 0.5) : -int(-v + 0.5);
}

void LineRenderer::fillPolygon(int width, int height)
{
    const size_t n = m_px.size();
    if (n < 3) return;
    double area = 0, ymin = m_py[0], ymax = m_py[0];
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        area += m_px[j] * m_py[i] - m_px[i] * m_py[j];
        ymin = std::min(ymin, m_py[i]);
        ymax = std::max(ymax, m_py[i]);
    }
    // a face seen edge-on covers nothing
    if (std::fabs(area) < 1.0) return;
    int j0 = std::max(0, int(std::ceil(ymin - 0.5)));
    int j1 = std::min(height - 1, int(std::floor(ymax + 0.5)));
    // Rows are sampled inside the polygon's vertical range, so the rows of its top and bottom edges
    // are covered too: a farther edge hidden right at the boundary of a nearer face is painted over
    // and, where that boundary is itself an edge, painted black again by it.
    for (int row = j0; row <= j1; ++row) {
        const double yc = std::clamp(double(row), ymin + 1e-7, ymax - 1e-7);
        m_cross.clear();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double ay = m_py[j], by = m_py[i];
            if ((ay <= yc && by > yc) || (by <= yc && ay > yc))
                m_cross.push_back(m_px[j] + (yc - ay) * (m_px[i] - m_px[j]) / (by - ay));
        }
        std::sort(m_cross.begin(), m_cross.end());
        std::uint8_t *line = m_surface.data() + size_t(row) * size_t(width);
        for (size_t k = 0; k + 1 < m_cross.size(); k += 2) {
            int xa = std::max(0, roundPx(m_cross[k]));
            int xb = std::min(width - 1, roundPx(m_cross[k + 1]));
            if (xb >= xa) std::memset(line + xa, 0, size_t(xb - xa + 1));
        }
    }
}

// Steps along the longer axis one pixel at a time, rounding the other coordinate; edges not longer
// than one pixel either way are left out.
void LineRenderer::rasterEdge(double ax, double ay, double bx, double by, int width, int height)
{
    const int x0 = roundPx(ax), y0 = roundPx(ay);
    const int x1 = roundPx(bx), y1 = roundPx(by);
    const int dx = x1 - x0, dy = y1 - y0;
    const int adx = std::abs(dx), ady = std::abs(dy);
    if (adx <= 1 && ady <= 1) return;
    const int steps = std::max(adx, ady);
    EdgeRun run{int(m_pixels.size()), steps + 1};
    for (int k = 0; k <= steps; ++k) {
        int x, y;
        if (adx >= ady) {
            x = x0 + (dx > 0 ? k : -k);
            y = y0 + roundPx(double(dy) * k / steps);
        } else {
            y = y0 + (dy > 0 ? k : -k);
            x = x0 + roundPx(double(dx) * k / steps);
        }
        if (x >= 0 && y >= 0 && x < width && y < height) {
            m_surface[size_t(y) * size_t(width) + size_t(x)] = 1;
            m_pixels.push_back(x | (y << 16));
        } else {
            m_pixels.push_back(-1);
        }
    }
    m_edges.push_back(run);
}

std::vector<LineSeg> LineRenderer::visibleSegments(int width, int height, bool withFaceLines)
{
    std::vector<LineSeg> found;
    if (m_faces.empty() || width <= 10 || height <= 10 || width > 32000 || height > 32000) return found;
    const double dx = m_maxX - m_minX, dy = m_maxY - m_minY;
    if (!(dx > 0) || !(dy > 0)) return found;
    const double s = std::min((width - 10) / dx, (height - 10) / dy);
    const double ox = -m_minX * s + (width - dx * s) / 2;
    const double oy = -m_minY * s + (height - dy * s) / 2;

    m_surface.assign(size_t(width) * size_t(height), 0);
    m_pixels.clear();
    m_edges.clear();

    for (int fi : m_order) {
        const Face &f = m_faces[size_t(fi)];
        const size_t n = f.v.size();
        m_px.resize(n);
        m_py.resize(n);
        for (size_t k = 0; k < n; ++k) {
            m_px[k] = ox + f.v[k].x * s;
            m_py[k] = oy + f.v[k].y * s;
        }
        fillPolygon(width, height);
        if (n >= 2) {
            for (size_t k = 0; k < n; ++k) {
                size_t k2 = (k + 1) % n;
                if (n == 2 && k == 1) break;
                rasterEdge(m_px[k], m_py[k], m_px[k2], m_py[k2], width, height);
            }
        }
        if (withFaceLines) {
            for (size_t k = 0; k < f.ls.size(); ++k)
                rasterEdge(ox + f.ls[k].x * s, oy + f.ls[k].y * s, ox + f.le[k].x * s, oy + f.le[k].y * s,
                           width, height);
        }
    }

    // Read back, nearest edges first: the pixels of an edge still black were not painted over.
    auto toMm = [&](int packed, double &x, double &y) {
        x = ((packed & 0xFFFF) - ox) / s;
        y = ((packed >> 16) - oy) / s;
    };
    auto near = [](double ax, double ay, double bx, double by) {
        const double ex = ax - bx, ey = ay - by;
        return ex * ex + ey * ey < SameLineTol * SameLineTol;
    };
    // The segments found so far by the cells (SameLineTol wide) of both their ends: a duplicate
    // has an end near g's first end, so it is among the segments of the nine cells around it.
    std::unordered_map<std::int64_t, std::vector<int>> byCell;
    auto cellKey = [](double x, double y, int ddx, int ddy) {
        const auto cx = std::int64_t(std::floor(x / SameLineTol)) + ddx;
        const auto cy = std::int64_t(std::floor(y / SameLineTol)) + ddy;
        return (cx << 32) ^ (cy & 0xFFFFFFFF);
    };
    auto isDuplicate = [&](const LineSeg &g) {
        for (int ddx = -1; ddx <= 1; ++ddx)
            for (int ddy = -1; ddy <= 1; ++ddy) {
                const auto it = byCell.find(cellKey(g.x1, g.y1, ddx, ddy));
                if (it == byCell.end()) continue;
                for (int k : it->second) {
                    const LineSeg &h = found[size_t(k)];
                    if (near(g.x1, g.y1, h.x1, h.y1) && near(g.x2, g.y2, h.x2, h.y2)) return true;
                    if (near(g.x1, g.y1, h.x2, h.y2) && near(g.x2, g.y2, h.x1, h.y1)) return true;
                }
            }
        return false;
    };
    auto keep = [&](const LineSeg &g) {
        const int k = int(found.size());
        found.push_back(g);
        byCell[cellKey(g.x1, g.y1, 0, 0)].push_back(k);
        const std::int64_t other = cellKey(g.x2, g.y2, 0, 0);
        if (other != cellKey(g.x1, g.y1, 0, 0)) byCell[other].push_back(k);
    };
    for (auto e = m_edges.rbegin(); e != m_edges.rend(); ++e) {
        const int *pix = m_pixels.data() + e->start;
        const double minRun = e->count / 10.0;
        int runStart = -1;
        for (int k = 0; k < e->count; ++k) {
            const int p = pix[k];
            const bool black = p >= 0 && m_surface[size_t(p >> 16) * size_t(width) + size_t(p & 0xFFFF)] == 1;
            if (black && runStart < 0) runStart = k;
            if (runStart >= 0 && (!black || k == e->count - 1)) {
                const int runEnd = black ? k : k - 1;
                if (runEnd - runStart + 1 > minRun && runEnd > runStart) {
                    LineSeg g;
                    toMm(pix[runStart], g.x1, g.y1);
                    toMm(pix[runEnd], g.x2, g.y2);
                    if (!isDuplicate(g)) keep(g);
                }
                runStart = -1;
            }
        }
    }
    return found;
}

QImage LineRenderer::previewPicture(int size) const
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    const double dx = m_maxX - m_minX, dy = m_maxY - m_minY;
    if (m_faces.empty() || !(dx > 0) || !(dy > 0) || size <= 10) return img;
    const double s = std::min((size - 10) / dx, (size - 10) / dy);
    const double ox = -m_minX * s + (size - dx * s) / 2;
    const double oy = -m_minY * s + (size - dy * s) / 2;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // &HEFEFE7: red E7, green EF, blue EF
    const QColor fill(0xE7, 0xEF, 0xEF);
    QPen edgePen(Qt::black);
    edgePen.setWidth(0);
    QPolygonF poly;
    for (int fi : m_order) {
        const Face &f = m_faces[size_t(fi)];
        poly.clear();
        for (const LinePoint &v : f.v)
            poly << QPointF(ox + v.x * s, oy + v.y * s);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPolygon(poly);
        p.setPen(edgePen);
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(poly);
    }
    p.end();
    return img;
}

} // namespace scene
