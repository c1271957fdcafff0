/*
 * Builds and edits the faces of a mesh, working out each face's outward normal and, for a concave
 * outline, its triangles when the face is added. Every mesh, copies included, gets its own id at
 * construction. Every edit, assignment included, calls touch() so a renderer holding a GPU copy
 * sees a new revision. fromObjFaces turns record faces into mesh faces through fromScene,
 * resolving colour and transparency per face.
 */
#include "mesh3d.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <QPointF>

namespace scene
{

namespace
{
// Atomic so meshes made on different threads still get distinct ids; the pre-increment makes the
// first id 1, so 0 never names a mesh.
std::uint64_t nextMeshId()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
} // namespace

Mesh3d::Mesh3d() : m_id(nextMeshId()) {}

// A copy is a different mesh for the renderer: it must get its own GPU buffers.
Mesh3d::Mesh3d(const Mesh3d &other)
    : m_faces(other.m_faces), m_id(nextMeshId()), m_cull(other.m_cull), m_specular(other.m_specular)
{
}

// Assignment copies the content but keeps this mesh's id, then raises the revision so the renderer
// re-uploads under the same id.
Mesh3d &Mesh3d::operator=(const Mesh3d &other)
{
    if (this != &other) {
        m_faces = other.m_faces;
        m_cull = other.m_cull;
        m_specular = other.m_specular;
        touch();
    }
    return *this;
}

QVector3D Mesh3d::polygonNormal(const std::vector<QVector3D> &v)
{
    // Newell's method, robust for nearly degenerate and non-planar polygons. The faces run clockwise
    // seen from outside in left-handed axes, so the right-handed sum points outwards as it stands.
    QVector3D n;
    const size_t count = v.size();
    for (size_t i = 0; i < count; ++i) {
        const QVector3D &a = v[i];
        const QVector3D &b = v[(i + 1) % count];
        // Each edge adds its share of twice the projected areas on the yz, zx and xy planes; the
        // sum points along the normal even when corners lie slightly off the plane.
        n += QVector3D((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                       (a.x() - b.x()) * (a.y() + b.y()));
    }
    return n.normalized();
}

std::vector<int> Mesh3d::concaveTriangles(const std::vector<QVector3D> &v, const QVector3D &normal)
{
    const int n = int(v.size());
    if (n < 4) return {};
    // Work in the plane of the two axes the face is least turned away from.
    const float ax = std::abs(normal.x()), ay = std::abs(normal.y()), az = std::abs(normal.z());
    // Drops the axis of the largest normal component, ties going to x, then y: normal (0, 0, 1)
    // gives drop 2 and projects onto (x, y).
    const int drop = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
    std::vector<QPointF> p;
    p.reserve(size_t(n));
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < n; ++i) {
        const QVector3D &q = v[size_t(i)];
        const QPointF pt = drop == 0   ? QPointF(q.y(), q.z())
                           : drop == 1 ? QPointF(q.z(), q.x())
                                       : QPointF(q.x(), q.y());
        minX = i ? std::min(minX, pt.x()) : pt.x(), maxX = i ? std::max(maxX, pt.x()) : pt.x();
        minY = i ? std::min(minY, pt.y()) : pt.y(), maxY = i ? std::max(maxY, pt.y()) : pt.y();
        p.push_back(pt);
    }
    double area2 = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF &a = p[size_t(i)], &b = p[size_t((i + 1) % n)];
        area2 += a.x() * b.y() - b.x() * a.y();
    }
    const double span = std::max(maxX - minX, maxY - minY);
    // The tolerance grows with the squared extent, like an area: a span of 1000 gives eps 0.001.
    const double eps = 1e-9 * span * span;
    if (std::abs(area2) <= eps) return {};
    // sense makes turn positive for the outline's own winding, whichever way round the projection
    // shows it.
    const double sense = area2 > 0 ? 1.0 : -1.0;
    // Twice the signed area of a corner, positive where the outline turns the polygon's own way.
    auto turn = [&](int a, int b, int c) {
        const QPointF &pa = p[size_t(a)], &pb = p[size_t(b)], &pc = p[size_t(c)];
        return sense * ((pb.x() - pa.x()) * (pc.y() - pa.y()) - (pb.y() - pa.y()) * (pc.x() - pa.x()));
    };
    bool convex = true;
    // Convex when no corner turns against the winding by more than eps; such a face keeps the
    // empty list.
    for (int i = 0; i < n && convex; ++i)
        convex = turn((i + n - 1) % n, i, (i + 1) % n) >= -eps;
    if (convex) return {};

    // Ear clipping: cut off a corner that turns the polygon's way and holds no other corner.
    std::vector<int> left(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        left[size_t(i)] = i;
    std::vector<int> tri;
    tri.reserve(size_t(n - 2) * 3);
    auto inside = [&](int k, int a, int b, int c) {
        return turn(a, b, k) >= -eps && turn(b, c, k) >= -eps && turn(c, a, k) >= -eps;
    };
    while (left.size() > 3) {
        const int m = int(left.size());
        bool cut = false;
        for (int i = 0; i < m && !cut; ++i) {
            const int a = left[size_t((i + m - 1) % m)], b = left[size_t(i)], c = left[size_t((i + 1) % m)];
            const double t = turn(a, b, c);
            if (std::abs(t) <= eps) { // a corner on a straight run adds no area
                left.erase(left.begin() + i);
                cut = true;
                break;
            }
            // A reflex corner cannot be an ear now, though it may become one after a neighbour is
            // cut.
            if (t < 0) continue;
            bool empty = true;
            // Corners at the same position as a, b or c are skipped, so an outline touching itself
            // at a repeated point still finds ears; a point on the triangle's edge counts as
            // inside.
            for (int k : left)
                if (k != a && k != b && k != c && p[size_t(k)] != p[size_t(a)] &&
                    p[size_t(k)] != p[size_t(b)] && p[size_t(k)] != p[size_t(c)] && inside(k, a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            tri.insert(tri.end(), {a, b, c});
            left.erase(left.begin() + i);
            cut = true;
        }
        if (!cut) break; // a self-crossing outline: the rest goes as a fan
    }
    // The last three corners, or what a stuck pass left, go as a fan from the first remaining
    // corner; a six-corner L shape ends with four triangles.
    for (size_t i = 1; i + 1 < left.size(); ++i)
        tri.insert(tri.end(), {left[0], left[i], left[i + 1]});
    return tri;
}

Mesh3d Mesh3d::fromObjFaces(const std::vector<ObjFace> &faces, int faceCount, RgbLong recordColor)
{
    Mesh3d mesh;
    const int n = (faceCount > 0 && faceCount <= int(faces.size())) ? faceCount : int(faces.size());
    const Color3d recColor = Color3d::fromRgbLong(recordColor);
    for (int i = 0; i < n; ++i) {
        const ObjFace &f = faces[size_t(i)];
        // Skipped faces shift the indices, so mesh face i need not be record face i.
        if (f.V.size() < 3) continue;
        std::vector<QVector3D> v;
        v.reserve(f.V.size());
        for (const Vec3f &p : f.V)
            v.push_back(fromScene(p.x, p.y, p.z));
        Color3d c = f.Color == -1 ? recColor : Color3d::fromRgbLong(f.Color);
        // Transparency 0.25 scales alpha by 0.75; from 1 upwards alpha becomes 0.
        if (f.Transparency > 0) c.a *= std::max(0.0f, 1.0f - f.Transparency);
        mesh.addFace(std::move(v), c);
    }
    return mesh;
}

int Mesh3d::addFace(std::vector<QVector3D> vertices, const Color3d &color)
{
    Face f;
    f.Normal = polygonNormal(vertices);
    f.Triangles = concaveTriangles(vertices, f.Normal);
    f.V = std::move(vertices);
    f.Color = color;
    m_faces.push_back(std::move(f));
    touch();
    return faceCount() - 1;
}

void Mesh3d::setFaceColor(int face, const Color3d &color)
{
    if (face < 0 || face >= faceCount()) return;
    m_faces[size_t(face)].Color = color;
    touch();
}

void Mesh3d::setColor(const Color3d &color)
{
    for (Face &f : m_faces)
        f.Color = color;
    touch();
}

void Mesh3d::clear()
{
    m_faces.clear();
    touch();
}

int Mesh3d::triangleCount() const
{
    int n = 0;
    for (const Face &f : m_faces)
        n += f.Triangles.empty() ? std::max(0, int(f.V.size()) - 2) : int(f.Triangles.size()) / 3;
    return n;
}

void Mesh3d::setCullBackFaces(bool on)
{
    m_cull = on;
    touch();
}

void Mesh3d::setSpecular(bool on)
{
    m_specular = on;
    touch();
}

} // namespace scene
