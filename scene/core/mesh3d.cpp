#include "mesh3d.h"

#include <algorithm>
#include <atomic>

namespace scene
{

namespace
{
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
    // Newell's method, robust for nearly degenerate and non-planar polygons. The 3D axes are
    // left-handed (X right, Y up, Z away from the viewer), so the right-handed cross products of
    // a counter-clockwise polygon point inwards: the sign is turned.
    QVector3D n;
    const size_t count = v.size();
    for (size_t i = 0; i < count; ++i) {
        const QVector3D &a = v[i];
        const QVector3D &b = v[(i + 1) % count];
        n += QVector3D((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                       (a.x() - b.x()) * (a.y() + b.y()));
    }
    return -n.normalized();
}

Mesh3d Mesh3d::fromObjFaces(const std::vector<ObjFace> &faces, int faceCount, RgbLong recordColor)
{
    Mesh3d mesh;
    const int n = (faceCount > 0 && faceCount <= int(faces.size())) ? faceCount : int(faces.size());
    const Color3d recColor = Color3d::fromRgbLong(recordColor);
    for (int i = 0; i < n; ++i) {
        const ObjFace &f = faces[size_t(i)];
        if (f.V.size() < 3) continue;
        std::vector<QVector3D> v;
        v.reserve(f.V.size());
        for (const Vec3f &p : f.V)
            v.push_back(fromScene(p.x, p.y, p.z));
        Color3d c = f.Color == -1 ? recColor : Color3d::fromRgbLong(f.Color);
        if (f.Transparency > 0) c.a *= std::max(0.0f, 1.0f - f.Transparency);
        mesh.addFace(std::move(v), c);
    }
    return mesh;
}

int Mesh3d::addFace(std::vector<QVector3D> vertices, const Color3d &color)
{
    Face f;
    f.Normal = polygonNormal(vertices);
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
        n += std::max(0, int(f.V.size()) - 2);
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
