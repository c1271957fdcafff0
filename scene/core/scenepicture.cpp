#include "scenepicture.h"

#include "scene.h"

#include <algorithm>
#include <cmath>

namespace scene
{

namespace
{

constexpr double Pi = 3.14159265358979323846;
// An edge pixel counts as visible when the edge lies no more than this (mm) behind the nearest
// surface there; boards are at least 16 mm thick, so a board's hidden back edges stay hidden.
constexpr double EdgeDepthTol = 4.0;
// Faces reaching closer than this to the eye point are left out (walls running behind the viewer).
constexpr double NearLimit = 100.0;

void turnAll(std::vector<double> &a, std::vector<double> &b, double c, double s)
{
    for (size_t i = 0; i < a.size(); ++i) {
        const double na = a[i] * c - b[i] * s;
        const double nb = a[i] * s + b[i] * c;
        a[i] = na;
        b[i] = nb;
    }
}

// Algebraic normal of a polygon (Newell's sum) in scene axes.
void newellNormal(const std::vector<double> &x, const std::vector<double> &y, const std::vector<double> &z,
                  double &nx, double &ny, double &nz)
{
    nx = ny = nz = 0;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        nx += (y[i] - y[j]) * (z[i] + z[j]);
        ny += (z[i] - z[j]) * (x[i] + x[j]);
        nz += (x[i] - x[j]) * (y[i] + y[j]);
    }
}

void reversePoly(std::vector<double> &x, std::vector<double> &y, std::vector<double> &z)
{
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
    std::reverse(z.begin(), z.end());
}

} // namespace

void ScenePicture::addPoly(std::vector<double> x, std::vector<double> y, std::vector<double> z, bool room)
{
    if (x.size() < 3) return;
    Poly p;
    p.x = std::move(x);
    p.y = std::move(y);
    p.z = std::move(z);
    p.room = room;
    m_polys.push_back(std::move(p));
}

void ScenePicture::collect()
{
    m_polys.clear();
    // The room first: walls as rectangles from the floor to the room height, facing into the room
    // so that the walls between the camera and the furniture are seen from behind and left out.
    if (!m_scene.Walls.empty()) {
        double cx = 0, cz = 0;
        for (const Wall &w : m_scene.Walls) {
            cx += w.StX + w.EnX;
            cz += w.StZ + w.EnZ;
        }
        cx /= 2.0 * double(m_scene.Walls.size());
        cz /= 2.0 * double(m_scene.Walls.size());
        const double h = m_scene.RoomHeight;
        for (const Wall &w : m_scene.Walls) {
            if (w.StX == w.EnX && w.StZ == w.EnZ) continue;
            std::vector<double> x{double(w.StX), double(w.EnX), double(w.EnX), double(w.StX)};
            std::vector<double> y{0, 0, -h, -h};
            std::vector<double> z{double(w.StZ), double(w.EnZ), double(w.EnZ), double(w.StZ)};
            double nx, ny, nz;
            newellNormal(x, y, z, nx, ny, nz);
            const double mx = (w.StX + w.EnX) / 2.0, mz = (w.StZ + w.EnZ) / 2.0;
            if (nx * (cx - mx) + nz * (cz - mz) < 0) reversePoly(x, y, z);
            addPoly(std::move(x), std::move(y), std::move(z), true);
        }
    }
    for (const Podium &pd : m_scene.Podiums) {
        const size_t n = std::min(pd.X.size(), pd.Z.size());
        if (n < 3) continue;
        std::vector<double> x, y, z;
        double cx = 0, cz = 0;
        for (size_t i = 0; i < n; ++i) {
            x.push_back(pd.X[i]);
            y.push_back(-pd.Height);
            z.push_back(pd.Z[i]);
            cx += pd.X[i];
            cz += pd.Z[i];
        }
        cx /= double(n);
        cz /= double(n);
        double nx, ny, nz;
        newellNormal(x, y, z, nx, ny, nz);
        if (ny > 0) // the top faces up (Y points down)
            reversePoly(x, y, z);
        addPoly(x, y, z, true);
        if (pd.Height <= 0) continue;
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            std::vector<double> sx{pd.X[i], pd.X[j], pd.X[j], pd.X[i]};
            std::vector<double> sy{0, 0, -double(pd.Height), -double(pd.Height)};
            std::vector<double> sz{pd.Z[i], pd.Z[j], pd.Z[j], pd.Z[i]};
            newellNormal(sx, sy, sz, nx, ny, nz);
            const double mx = (pd.X[i] + pd.X[j]) / 2.0, mz = (pd.Z[i] + pd.Z[j]) / 2.0;
            if (nx * (mx - cx) + nz * (mz - cz) < 0) reversePoly(sx, sy, sz);
            addPoly(std::move(sx), std::move(sy), std::move(sz), true);
        }
    }
    // Objects: vertices at their scene position, rounded to whole mm.
    for (const SceneObj &o : m_scene.SceneObjs) {
        if (o.Deleted) continue;
        size_t nf = o.Faces.size();
        if (o.FaceCount > 0 && size_t(o.FaceCount) < nf) nf = size_t(o.FaceCount);
        for (size_t fi = 0; fi < nf; ++fi) {
            const ObjFace &f = o.Faces[fi];
            if (f.V.size() < 3) continue;
            Poly p;
            p.x.reserve(f.V.size());
            p.y.reserve(f.V.size());
            p.z.reserve(f.V.size());
            for (const Vec3f &v : f.V) {
                p.x.push_back(std::nearbyint(v.x + o.X));
                p.y.push_back(std::nearbyint(v.y + o.Y));
                p.z.push_back(std::nearbyint(v.z + o.Z));
            }
            size_t nl = std::min(f.LineSt.size(), f.LineEn.size());
            if (f.LineCount > 0 && size_t(f.LineCount) < nl) nl = size_t(f.LineCount);
            for (size_t k = 0; k < nl; ++k) {
                p.lx1.push_back(f.LineSt[k].x + o.X);
                p.ly1.push_back(f.LineSt[k].y + o.Y);
                p.lz1.push_back(f.LineSt[k].z + o.Z);
                p.lx2.push_back(f.LineEn[k].x + o.X);
                p.ly2.push_back(f.LineEn[k].y + o.Y);
                p.lz2.push_back(f.LineEn[k].z + o.Z);
            }
            m_polys.push_back(std::move(p));
        }
    }
}

QImage ScenePicture::render(double azimuthDeg, double elevationDeg, const Progress &progress)
{
    collect();

    // Turn as the 3D camera looks: about the vertical by the azimuth + 180, about x by the
    // elevation - 8.5 degrees.
    {
        const double b1 = -(azimuthDeg + 180.0) * Pi / 180.0, b2 = -(elevationDeg - 8.5) * Pi / 180.0;
        const double c1 = std::cos(b1), s1 = std::sin(b1), c2 = std::cos(b2), s2 = std::sin(b2);
        for (Poly &p : m_polys) {
            turnAll(p.x, p.z, c1, s1);
            turnAll(p.lx1, p.lz1, c1, s1);
            turnAll(p.lx2, p.lz2, c1, s1);
            turnAll(p.y, p.z, c2, s2);
            turnAll(p.ly1, p.lz1, c2, s2);
            turnAll(p.ly2, p.lz2, c2, s2);
        }
    }

    bool any = false;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmax = 0;
    for (const Poly &p : m_polys) {
        if (p.room) continue;
        for (size_t i = 0; i < p.x.size(); ++i) {
            if (!any) {
                xmin = xmax = p.x[i];
                ymin = ymax = p.y[i];
                zmax = p.z[i];
                any = true;
            }
            xmin = std::min(xmin, p.x[i]), xmax = std::max(xmax, p.x[i]);
            ymin = std::min(ymin, p.y[i]), ymax = std::max(ymax, p.y[i]);
            zmax = std::max(zmax, p.z[i]);
        }
    }
    if (!any) {
        m_polys.clear();
        return QImage();
    }

    // Perspective about the centre of the objects: the eye 10 m in front of the nearest object
    // point, the picture plane 300 mm in front of it.
    m_eye = zmax + 10000.0;
    const double plane = zmax + 300.0;
    const double pcx = (xmin + xmax) / 2, pcy = (ymin + ymax) / 2;
    auto project = [&](double &x, double &y, double z) {
        const double k = (m_eye - plane) / (m_eye - z);
        x = pcx + (x - pcx) * k;
        y = pcy + (y - pcy) * k;
    };
    std::vector<char> keep(m_polys.size(), 1);
    for (size_t pi = 0; pi < m_polys.size(); ++pi) {
        Poly &p = m_polys[pi];
        for (double z : p.z)
            if (m_eye - z < NearLimit) keep[pi] = 0;
        for (size_t k = 0; k < p.lz1.size() && keep[pi]; ++k)
            if (m_eye - p.lz1[k] < NearLimit || m_eye - p.lz2[k] < NearLimit) keep[pi] = 0;
        if (!keep[pi]) continue;
        for (size_t i = 0; i < p.x.size(); ++i)
            project(p.x[i], p.y[i], p.z[i]);
        for (size_t k = 0; k < p.lx1.size(); ++k) {
            project(p.lx1[k], p.ly1[k], p.lz1[k]);
            project(p.lx2[k], p.ly2[k], p.lz2[k]);
        }
    }
    // Fitted to the objects only: walls and podiums may run off the picture.
    any = false;
    for (size_t pi = 0; pi < m_polys.size(); ++pi) {
        const Poly &p = m_polys[pi];
        if (p.room || !keep[pi]) continue;
        for (size_t i = 0; i < p.x.size(); ++i) {
            if (!any) {
                xmin = xmax = p.x[i];
                ymin = ymax = p.y[i];
                any = true;
            }
            xmin = std::min(xmin, p.x[i]), xmax = std::max(xmax, p.x[i]);
            ymin = std::min(ymin, p.y[i]), ymax = std::max(ymax, p.y[i]);
        }
    }
    if (!any) {
        m_polys.clear();
        return QImage();
    }
    const double dx = xmax - xmin, dy = ymax - ymin;
    // A margin of 3 % on each side: the outermost edges are drawn two pixels wide and the
    // documents print the picture to the edge of its frame.
    const double fitW = Width * 0.94, fitH = Height * 0.94;
    double s;
    if (dx > 0 && dy > 0)
        s = std::min(fitW / dx, fitH / dy);
    else if (dx > 0)
        s = fitW / dx;
    else if (dy > 0)
        s = fitH / dy;
    else
        s = 1;
    const double ox = -xmin * s + (Width - dx * s) / 2, oy = -ymin * s + (Height - dy * s) / 2;
    for (Poly &p : m_polys) {
        for (size_t i = 0; i < p.x.size(); ++i) {
            p.x[i] = ox + p.x[i] * s;
            p.y[i] = oy + p.y[i] * s;
        }
        for (size_t k = 0; k < p.lx1.size(); ++k) {
            p.lx1[k] = ox + p.lx1[k] * s, p.ly1[k] = oy + p.ly1[k] * s;
            p.lx2[k] = ox + p.lx2[k] * s, p.ly2[k] = oy + p.ly2[k] * s;
        }
    }
    // Faces seen from behind are left out.
    for (size_t pi = 0; pi < m_polys.size(); ++pi) {
        if (!keep[pi]) continue;
        const Poly &p = m_polys[pi];
        double area = 0;
        for (size_t i = 0, j = p.x.size() - 1; i < p.x.size(); j = i++)
            area += p.x[j] * p.y[i] - p.x[i] * p.y[j];
        if (area < 0) keep[pi] = 0;
    }

    const size_t npix = size_t(Width) * size_t(Height);
    m_depth.assign(npix, 0.0f);
    m_owner.assign(npix, -1);
    m_mark.assign(npix, 0);

    const size_t total = m_polys.size();
    size_t done = 0;
    for (size_t pi = 0; pi < total; ++pi, ++done) {
        if (keep[pi]) rasterFace(m_polys[pi], int(pi));
        if (progress && (done & 1023) == 0) progress(0.9 * double(done) / double(2 * total));
    }
    // The room's edges first, then the objects'; each where its face is the nearest surface.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t pi = 0; pi < total; ++pi, ++done) {
            const Poly &p = m_polys[pi];
            if (!keep[pi] || p.room != (pass == 0)) continue;
            const size_t n = p.x.size();
            for (size_t i = 0; i < n; ++i) {
                const size_t j = (i + 1) % n;
                markEdge(p.x[i], p.y[i], p.z[i], p.x[j], p.y[j], p.z[j], int(pi));
            }
            for (size_t k = 0; k < p.lx1.size(); ++k)
                markEdge(p.lx1[k], p.ly1[k], p.lz1[k], p.lx2[k], p.ly2[k], p.lz2[k], int(pi));
            if (progress && (done & 1023) == 0) progress(0.9 * double(done) / double(2 * total));
        }
    }

    QImage img(Width, Height, QImage::Format_Indexed8);
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    for (int yy = 0; yy < Height; ++yy) {
        const std::uint8_t *m = m_mark.data() + size_t(yy) * size_t(Width);
        uchar *l0 = img.scanLine(yy);
        uchar *l1 = yy + 1 < Height ? img.scanLine(yy + 1) : nullptr;
        for (int xx = 0; xx < Width; ++xx) {
            if (!m[xx]) continue;
            l0[xx] = 1;
            if (xx + 1 < Width) l0[xx + 1] = 1;
            if (l1) {
                l1[xx] = 1;
                if (xx + 1 < Width) l1[xx + 1] = 1;
            }
        }
    }
    if (progress) progress(0.975);
    m_polys.clear();
    m_depth.clear();
    m_owner.clear();
    m_mark.clear();
    return img;
}

// Scan-converts a face into the depth buffer. The depth kept is 1 / (eye - z), which is linear
// across the picture for a perspective projection, so a plane through three corners gives it.
void ScenePicture::rasterFace(const Poly &p, int id)
{
    const size_t n = p.x.size();
    // the corner triple spanning the largest triangle with the first corner gives a stable plane
    size_t ib = 1, ic = 2;
    double best = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const double a =
                std::fabs((p.x[i] - p.x[0]) * (p.y[j] - p.y[0]) - (p.y[i] - p.y[0]) * (p.x[j] - p.x[0]));
            if (a > best) {
                best = a;
                ib = i;
                ic = j;
            }
        }
        if (n > 8) break; // many-cornered faces: the first corners do well enough
    }
    if (best < 1e-6) return;
    const double q0 = 1.0 / (m_eye - p.z[0]), q1 = 1.0 / (m_eye - p.z[ib]), q2 = 1.0 / (m_eye - p.z[ic]);
    const double x1 = p.x[ib] - p.x[0], y1 = p.y[ib] - p.y[0], x2 = p.x[ic] - p.x[0], y2 = p.y[ic] - p.y[0];
    const double det = x1 * y2 - x2 * y1;
    const double A = ((q1 - q0) * y2 - (q2 - q0) * y1) / det;
    const double B = ((q2 - q0) * x1 - (q1 - q0) * x2) / det;
    const double C = q0 - A * p.x[0] - B * p.y[0];

    double ymin = p.y[0], ymax = p.y[0];
    for (double y : p.y)
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    const int j0 = std::max(0, int(std::ceil(ymin))), j1 = std::min(Height - 1, int(std::floor(ymax)));
    for (int row = j0; row <= j1; ++row) {
        const double yc = row;
        m_cross.clear();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double ay = p.y[j], by = p.y[i];
            if ((ay <= yc && by > yc) || (by <= yc && ay > yc))
                m_cross.push_back(p.x[j] + (yc - ay) * (p.x[i] - p.x[j]) / (by - ay));
        }
        std::sort(m_cross.begin(), m_cross.end());
        const size_t base = size_t(row) * size_t(Width);
        for (size_t k = 0; k + 1 < m_cross.size(); k += 2) {
            const int xa = std::max(0, int(std::ceil(m_cross[k])));
            const int xb = std::min(Width - 1, int(std::floor(m_cross[k + 1])));
            double q = A * xa + B * yc + C;
            for (int xx = xa; xx <= xb; ++xx, q += A) {
                const size_t at = base + size_t(xx);
                if (float(q) > m_depth[at]) {
                    m_depth[at] = float(q);
                    m_owner[at] = id;
                }
            }
        }
    }
}

void ScenePicture::markEdge(double ax, double ay, double az, double bx, double by, double bz, int id)
{
    const double qa = 1.0 / (m_eye - az), qb = 1.0 / (m_eye - bz);
    const double dx = bx - ax, dy = by - ay;
    const int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    if (steps < 1) return;
    // Skip what lies outside the picture quickly: walls can run far off it.
    if ((ax < 0 && bx < 0) || (ay < 0 && by < 0) || (ax >= Width && bx >= Width) ||
        (ay >= Height && by >= Height))
        return;
    for (int k = 0; k <= steps; ++k) {
        const double t = double(k) / steps;
        const int xx = int(std::lround(ax + dx * t)), yy = int(std::lround(ay + dy * t));
        if (xx < 0 || yy < 0 || xx >= Width || yy >= Height) continue;
        const size_t at = size_t(yy) * size_t(Width) + size_t(xx);
        if (m_owner[at] == id) {
            m_mark[at] = 1;
            continue;
        }
        const double qe = qa + (qb - qa) * t;
        const float qbuf = m_depth[at];
        if (qbuf <= 0.0f || 1.0 / qe <= 1.0 / double(qbuf) + EdgeDepthTol) m_mark[at] = 1;
    }
}

} // namespace scene
