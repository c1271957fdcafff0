#pragma once
// XMeshLoader: reads a DirectX .x mesh (text or binary) through Assimp into plain polygons with
// colours, refusing damaged, oversized or hostile files with a clear message instead of crashing.

#include "sceneobj.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace geometry
{

// One polygon of a loaded mesh, already turned into scene axes (X right, Y down, Z towards the
// viewer; the file's units, millimetres by our convention), wound so that its normal by the
// right-hand rule points outwards, like every other face of the scene.
struct XFace {
    std::vector<scene::Vec3f> V;
    scene::RgbLong Color = 0xC0C0C0; // material diffuse colour, red in the low byte
    float Transparency = 0;          // 1 - material alpha
};

struct XMesh {
    std::vector<XFace> Faces;
    scene::Vec3f Min, Max; // bounding box of all vertices
    int VertexCount = 0;

    float sizeX() const { return Max.x - Min.x; }
    float sizeY() const { return Max.y - Min.y; }
    float sizeZ() const { return Max.z - Min.z; }
};

// What a file may ask for. Faces are counted as the file lists them; vertices both as listed and
// as face corners, since the reader gives every corner of a face a vertex of its own (four to a
// face of a quad mesh of the largest size).
struct XLoadLimits {
    qint64 MaxFileBytes = 128 * 1024 * 1024;
    int MaxVertices = 4000000;
    int MaxFaces = 1000000;
};

class XMeshLoader
{
public:
    // Reads a file. On failure returns false and a message in Russian for the user in error.
    static bool loadFile(const QString &path, XMesh &out, QString &error, const XLoadLimits &limits = {});
    // Reads a file image already in memory (the file loader and the fuzz target use this).
    static bool loadMemory(const QByteArray &data, XMesh &out, QString &error,
                           const XLoadLimits &limits = {});
    // Walks the file as the parser will before the parser sees it and checks every count where
    // the parser takes it for one (list sizes, each face's index count) and every index against
    // its list: a file that asks for more vertices or faces than the limits, for lists longer
    // than the file itself, or that the walk cannot follow to its end is refused. Returns an
    // empty string when the file may be parsed.
    static QString precheck(const QByteArray &data, const XLoadLimits &limits);
};

} // namespace geometry
