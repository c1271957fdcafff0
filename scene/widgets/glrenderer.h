#pragma once
// Draws a Scene3d with OpenGL (2.1 / ES 2 shaders) into the current context: keeps one vertex
// buffer per mesh and re-uploads it only when the mesh's revision changes.

#include "scene3d.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSize>
#include <unordered_map>

namespace scene
{

class GlRenderer : protected QOpenGLFunctions
{
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer &) = delete;
    GlRenderer &operator=(const GlRenderer &) = delete;

    // Whether this process can get an OpenGL context at all (asked once). ZOLVIK_NO_OPENGL=1 in the
    // environment says no, for machines whose driver is known to be broken.
    static bool contextAvailable();

    // Compiles the shaders in the current context; false (with errorText()) when that fails.
    bool initialize();
    bool isInitialized() const { return m_ready; }
    QString errorText() const { return m_error; }

    // Renders the scene into the bound framebuffer of the given pixel size. With whiteBackground
    // the scene's background colour is replaced by white (pictures for print).
    void render(const Scene3d &scene, const QSize &pixels, bool whiteBackground = false);
    // Frees the GPU buffers and the shaders; the context must be current. initialize() again
    // before the next render.
    void releaseResources();

    // Mesh buffers uploaded since creation (a changed mesh counts again; unchanged ones never do).
    int uploadCount() const { return m_uploads; }
    int cachedMeshCount() const { return int(m_cache.size()); }

    // The projection of the view: 0.5 m half-width (of the longer side) at 1 m from the camera.
    static QMatrix4x4 projection(const QSize &pixels);
    // From world coordinates (left-handed 3D axes) to OpenGL eye coordinates.
    static QMatrix4x4 viewMatrix(const Scene3d &scene);

private:
    struct GpuMesh {
        std::uint64_t revision = 0;
        unsigned int triangles = 0; // vertex buffer ids
        unsigned int edges = 0;
        int opaqueVertices = 0; // opaque triangles first, then translucent ones
        int translucentVertices = 0;
        int edgeVertices = 0;
        bool cull = true;
        bool specular = true;
        bool used = false;
    };
    struct DrawItem {
        const Mesh3d *mesh;
        GpuMesh *gpu;
        QMatrix4x4 world;
    };

    GpuMesh &upload(const Mesh3d &mesh);
    void collect(const Frame3d *frame, const QMatrix4x4 &parent, std::vector<DrawItem> &out);
    void bindAttributes(unsigned int buffer);
    void drawItem(const DrawItem &item, const QMatrix4x4 &viewProj, int first, int count, unsigned int mode);

    QOpenGLShaderProgram *m_program = nullptr;
    QMatrix4x4 m_proj;
    std::unordered_map<std::uint64_t, GpuMesh> m_cache;
    int m_uploads = 0;
    bool m_ready = false;
    QString m_error;
    int m_locPos = -1, m_locNormal = -1, m_locColor = -1;
    int m_locModelView = -1, m_locNormalMat = -1, m_locMvp = -1, m_locSpecColor = -1;
};

} // namespace scene
