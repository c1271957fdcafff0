#pragma once
// A coloured polygon mesh of the 3D layer: what one frame shows. Plain data; the renderer keeps
// its own GPU copy and refreshes it only when revision() changes.

#include "color3d.h"
#include "sceneobj.h"

#include <QVector3D>
#include <cstdint>
#include <vector>

namespace scene
{

// Polygon faces in the coordinates of the frame that shows the mesh (3D axes: X right, Y up, Z away
// from the front of the room). Faces are planar polygons whose vertices run clockwise as seen from the
// visible side, as every maker of the scene builds them: in these left-handed axes that is the order
// whose Newell sum (the right-handed cross products) points outwards. Each face keeps its own colour,
// its outward normal and, when it is not convex (an L-shaped floor), its triangles.
class Mesh3d
{
public:
    struct Face {
        std::vector<QVector3D> V;
        QVector3D Normal;
        Color3d Color;
        // Corner indices, three per triangle, of a face that is not convex; empty for a convex face,
        // which is drawn as a fan from its first corner.
        std::vector<int> Triangles;
    };

    Mesh3d();
    Mesh3d(const Mesh3d &other);
    Mesh3d &operator=(const Mesh3d &other);

    // Builds the mesh of a record: vertices of its faces (mm, scene axes, Y down) become
    // (x, -y, -z); a face colour of -1 takes the record's colour.
    static Mesh3d fromObjFaces(const std::vector<ObjFace> &faces, int faceCount, RgbLong recordColor);
    // A scene point in mm (Y down, Z towards the front) in the 3D axes of a frame scaled 0.001.
    static QVector3D fromScene(float x, float y, float z) { return {x, -y, -z}; }
    // The outward normal of a polygon in 3D axes (clockwise seen from outside).
    static QVector3D polygonNormal(const std::vector<QVector3D> &v);
    // Splits a planar polygon with the given normal into triangles (corner indices, three per
    // triangle, each running the polygon's way round); empty when a fan from the first corner
    // covers it, i.e. when it is convex.
    static std::vector<int> concaveTriangles(const std::vector<QVector3D> &v, const QVector3D &normal);

    int addFace(std::vector<QVector3D> vertices, const Color3d &color);
    void setFaceColor(int face, const Color3d &color);
    void setColor(const Color3d &color);
    void clear();

    int faceCount() const { return int(m_faces.size()); }
    const Face &face(int i) const { return m_faces[size_t(i)]; }
    const std::vector<Face> &faces() const { return m_faces; }
    int triangleCount() const;

    // Faces are one-sided (the far side is not drawn) unless told otherwise.
    bool cullBackFaces() const { return m_cull; }
    void setCullBackFaces(bool on);
    // Whether the shiny material of the furniture applies (the room surfaces are matt).
    bool specular() const { return m_specular; }
    void setSpecular(bool on);

    // Identity that survives moves of the object but never repeats for another mesh.
    std::uint64_t id() const { return m_id; }
    // Raised by every change; the renderer re-uploads a mesh only when this differs.
    std::uint64_t revision() const { return m_revision; }

private:
    void touch() { ++m_revision; }

    std::vector<Face> m_faces;
    std::uint64_t m_id;
    std::uint64_t m_revision = 1;
    bool m_cull = true;
    bool m_specular = true;
};

} // namespace scene
