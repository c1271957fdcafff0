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

struct XLoadLimits {
    qint64 MaxFileBytes = 32 * 1024 * 1024;
    int MaxVertices = 400000;
    int MaxFaces = 400000;
};

class XMeshLoader
{
public:
    // Reads a file. On failure returns false and a message in Russian for the user in error.
    static bool loadFile(const QString &path, XMesh &out, QString &error, const XLoadLimits &limits = {});
    // Reads a file image already in memory (the file loader and the fuzz target use this).
    static bool loadMemory(const QByteArray &data, XMesh &out, QString &error,
                           const XLoadLimits &limits = {});
    // Checks the header and every count the file declares before the parser sees it: a file
    // that asks for more vertices or faces than the limits, or for lists longer than the file
    // itself, is refused. Returns an empty string when the file may be parsed.
    static QString precheck(const QByteArray &data, const XLoadLimits &limits);
};

} // namespace geometry
