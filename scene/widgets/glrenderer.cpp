#include "glrenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace scene
{

namespace
{

// No #version line: the same text compiles as GLSL 1.10/1.20 on desktop OpenGL 2.x and as
// GLSL ES 1.00 (Qt adds the precision defines where they are needed). Lighting is computed per
// vertex (smooth shading): the faces are flat and the lights far away, so per-pixel work would
// buy nothing visible and cost most of a software renderer's time.
//
// The lighting keeps a material's own colour where the light falls on it: the light a face gets is
// measured against the strongest lamp shining squarely on it, and never exceeds that. Faces turned
// from every lamp keep the ambient share (the ambient light against that lamp), so a worktop and the
// front below it still read apart. The lamps count by their brightness only; their faint pink would tint
// the whole room. The shiny material of the furniture adds a sheen on top (Phong reflection, power
// 7) at a third of the material's strength: the lobe of power 7 is so broad that at full strength
// it washes a whole door out towards white whenever the camera looks at it from below.
const char *vertexShader = R"(
attribute highp vec3 a_pos;
attribute mediump vec3 a_normal;
attribute lowp vec4 a_color;
uniform highp mat4 u_mvp;
uniform highp mat4 u_modelView;
uniform mediump mat3 u_normalMat;
uniform float u_lit;
uniform float u_ambient;
uniform vec3 u_lightPos[5];
uniform vec3 u_lightDir[5];
uniform float u_lightLevel[5];
uniform float u_cosUmbra;
uniform float u_cosPenumbra;
uniform vec3 u_specColor;
uniform float u_power;
varying lowp vec4 v_color;
void main()
{
    gl_Position = u_mvp * vec4(a_pos, 1.0);
    if (u_lit < 0.5) {
        v_color = a_color;
        return;
    }
    vec3 eyePos = (u_modelView * vec4(a_pos, 1.0)).xyz;
    vec3 n = normalize(u_normalMat * a_normal);
    vec3 toEye = normalize(-eyePos);
    float diffuse = 0.0;
    float spec = 0.0;
    for (int i = 0; i < 5; ++i) {
        vec3 l = normalize(u_lightPos[i] - eyePos);
        float cone = dot(-l, u_lightDir[i]);
        float s = clamp((cone - u_cosPenumbra) / max(u_cosUmbra - u_cosPenumbra, 0.0001), 0.0, 1.0);
        float d = dot(n, l);
        if (d > 0.0) {
            diffuse += u_lightLevel[i] * d * s;
            spec += u_lightLevel[i] * pow(max(dot(reflect(-l, n), toEye), 0.0), u_power) * s;
        }
    }
    float light = u_ambient + (1.0 - u_ambient) * min(diffuse, 1.0);
    vec3 c = a_color.rgb * light + min(spec, 1.0) / 3.0 * u_specColor;
    v_color = vec4(clamp(c, 0.0, 1.0), a_color.a);
}
)";

const char *fragmentShader = R"(
varying lowp vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

constexpr int FloatsPerVertex = 10; // position, normal, colour

// The 3D axes are left-handed; OpenGL's are right-handed. Flipping Z between them keeps the
// picture the right way round (X to the right seen from the front of the room).
const QMatrix4x4 &flipZ()
{
    static const QMatrix4x4 m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    return m;
}

void pushVertex(std::vector<float> &out, const QVector3D &p, const QVector3D &n, const Color3d &c)
{
    out.insert(out.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z(), c.r, c.g, c.b, c.a});
}

} // namespace

GlRenderer::GlRenderer() = default;

bool GlRenderer::contextAvailable()
{
    static int known = -1;
    if (known >= 0) return known == 1;
    known = 0;
    if (qEnvironmentVariableIntValue("ZOLVIK_NO_OPENGL") != 0 || !qGuiApp) return false;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (surface.isValid() && context.create() && context.makeCurrent(&surface)) {
        known = context.functions()->glGetString(GL_VERSION) ? 1 : 0;
        context.doneCurrent();
    }
    return known == 1;
}

GlRenderer::~GlRenderer()
{
    // Buffers die with their context; free them here only if it is still current.
    if (QOpenGLContext::currentContext() && m_ready) releaseResources();
    delete m_program;
}

bool GlRenderer::initialize()
{
    if (m_ready) return true;
    if (!QOpenGLContext::currentContext()) {
        m_error = QStringLiteral("нет текущего контекста OpenGL");
        return false;
    }
    initializeOpenGLFunctions();
    delete m_program;
    m_program = new QOpenGLShaderProgram;
    if (!m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexShader) ||
        !m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader) || !m_program->link()) {
        m_error = m_program->log();
        return false;
    }
    m_locPos = m_program->attributeLocation("a_pos");
    m_locNormal = m_program->attributeLocation("a_normal");
    m_locColor = m_program->attributeLocation("a_color");
    m_locModelView = m_program->uniformLocation("u_modelView");
    m_locNormalMat = m_program->uniformLocation("u_normalMat");
    m_locMvp = m_program->uniformLocation("u_mvp");
    m_locSpecColor = m_program->uniformLocation("u_specColor");
    m_ready = true;
    return true;
}

void GlRenderer::releaseResources()
{
    for (auto &[id, g] : m_cache) {
        glDeleteBuffers(1, &g.triangles);
        glDeleteBuffers(1, &g.edges);
    }
    m_cache.clear();
    // The program belongs to this context too; a new context compiles its own.
    delete m_program;
    m_program = nullptr;
    m_ready = false;
}

QMatrix4x4 GlRenderer::projection(const QSize &pixels)
{
    const float w = float(std::max(1, pixels.width())), h = float(std::max(1, pixels.height()));
    const float nearPlane = 0.1f, farPlane = 400.0f;
    const float halfW = 0.5f * (w >= h ? 1.0f : w / h) * nearPlane;
    const float halfH = 0.5f * (w >= h ? h / w : 1.0f) * nearPlane;
    QMatrix4x4 p;
    p.frustum(-halfW, halfW, -halfH, halfH, nearPlane, farPlane);
    return p;
}

QMatrix4x4 GlRenderer::viewMatrix(const Scene3d &scene)
{
    const Frame3d *cam = scene.cameraFrame();
    const QVector3D eye = flipZ().map(cam->worldPosition());
    const QVector3D forward = flipZ().mapVector(cam->worldAxisZ());
    const QVector3D up = flipZ().mapVector(cam->worldAxisY());
    QMatrix4x4 v;
    v.lookAt(eye, eye + forward, up);
    return v * flipZ();
}

GlRenderer::GpuMesh &GlRenderer::upload(const Mesh3d &mesh)
{
    GpuMesh &g = m_cache[mesh.id()];
    g.used = true;
    if (g.revision == mesh.revision() && g.triangles) return g;

    std::vector<float> opaque, translucent, edges;
    std::set<std::array<float, 6>> seenEdges;
    opaque.reserve(size_t(mesh.triangleCount()) * 3 * FloatsPerVertex);
    for (const Mesh3d::Face &f : mesh.faces()) {
        std::vector<float> &out = f.Color.a < 0.999f ? translucent : opaque;
        if (f.Triangles.empty()) {
            for (size_t i = 1; i + 1 < f.V.size(); ++i) { // a convex face: a fan
                pushVertex(out, f.V[0], f.Normal, f.Color);
                pushVertex(out, f.V[i], f.Normal, f.Color);
                pushVertex(out, f.V[i + 1], f.Normal, f.Color);
            }
        } else {
            for (int k : f.Triangles)
                pushVertex(out, f.V[size_t(k)], f.Normal, f.Color);
        }
        Color3d lineColor = f.Color;
        lineColor.a = 1;
        for (size_t i = 0; i < f.V.size(); ++i) {
            // An edge two faces share is drawn once.
            const QVector3D &a = f.V[i], &b = f.V[(i + 1) % f.V.size()];
            std::array<float, 6> key{a.x(), a.y(), a.z(), b.x(), b.y(), b.z()};
            if (std::lexicographical_compare(key.begin() + 3, key.end(), key.begin(), key.begin() + 3))
                key = {b.x(), b.y(), b.z(), a.x(), a.y(), a.z()};
            if (!seenEdges.insert(key).second) continue;
            pushVertex(edges, a, f.Normal, lineColor);
            pushVertex(edges, b, f.Normal, lineColor);
        }
    }
    g.opaqueVertices = int(opaque.size()) / FloatsPerVertex;
    g.translucentVertices = int(translucent.size()) / FloatsPerVertex;
    g.edgeVertices = int(edges.size()) / FloatsPerVertex;
    opaque.insert(opaque.end(), translucent.begin(), translucent.end());

    if (!g.triangles) glGenBuffers(1, &g.triangles);
    if (!g.edges) glGenBuffers(1, &g.edges);
    glBindBuffer(GL_ARRAY_BUFFER, g.triangles);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(opaque.size() * sizeof(float)), opaque.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, g.edges);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(edges.size() * sizeof(float)), edges.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    g.revision = mesh.revision();
    g.cull = mesh.cullBackFaces();
    g.specular = mesh.specular();
    ++m_uploads;
    return g;
}

void GlRenderer::collect(const Frame3d *frame, const QMatrix4x4 &parent, std::vector<DrawItem> &out)
{
    const QMatrix4x4 world = parent * frame->localMatrix();
    if (const Mesh3d *mesh = frame->mesh(); mesh && mesh->faceCount() > 0)
        out.push_back({mesh, &upload(*mesh), world});
    for (int i = 0; i < frame->childCount(); ++i)
        collect(frame->child(i), world, out);
}

void GlRenderer::bindAttributes(unsigned int buffer)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(GLuint(m_locPos));
    glVertexAttribPointer(GLuint(m_locPos), 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    if (m_locNormal >= 0) {
        glEnableVertexAttribArray(GLuint(m_locNormal));
        glVertexAttribPointer(GLuint(m_locNormal), 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void *>(3 * sizeof(float)));
    }
    glEnableVertexAttribArray(GLuint(m_locColor));
    glVertexAttribPointer(GLuint(m_locColor), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void *>(6 * sizeof(float)));
}

void GlRenderer::drawItem(const DrawItem &item, const QMatrix4x4 &view, int first, int count,
                          unsigned int mode)
{
    const QMatrix4x4 modelView = view * item.world;
    m_program->setUniformValue(m_locModelView, modelView);
    m_program->setUniformValue(m_locNormalMat, modelView.normalMatrix());
    m_program->setUniformValue(m_locMvp, m_proj * modelView);
    glDrawArrays(mode, first, count);
}

void GlRenderer::render(const Scene3d &scene, const QSize &pixels, bool whiteBackground)
{
    if (!m_ready || pixels.isEmpty()) return;
    const Color3d bg = whiteBackground ? Color3d::white() : scene.background();
    glViewport(0, 0, pixels.width(), pixels.height());
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearDepthf(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (auto &[id, g] : m_cache)
        g.used = false;
    std::vector<DrawItem> items;
    items.reserve(scene.ObjFrames.size() + 16);
    collect(scene.root(), QMatrix4x4(), items);

    const QMatrix4x4 view = viewMatrix(scene);
    m_proj = projection(pixels);
    m_program->bind();

    const bool wire = scene.quality() == Scene3d::Quality::Wireframe;
    m_program->setUniformValue("u_lit", wire ? 0.0f : 1.0f);
    if (!wire) {
        // Brightness of each lamp (the mean of its components) against the strongest spot light.
        auto level = [](const Color3d &c) { return (c.r + c.g + c.b) / 3; };
        float key = 0, ambient = 0;
        for (const Light3d &l : scene.lights()) {
            if (l.Kind == Light3d::Spot)
                key = std::max(key, level(l.Color));
            else
                ambient += level(l.Color);
        }
        QVector3D pos[5], dir[5];
        float lightLevel[5] = {0, 0, 0, 0, 0};
        int spots = 0;
        float umbra = 0.4f, penumbra = 0.5f;
        for (const Light3d &l : scene.lights()) {
            if (l.Kind != Light3d::Spot || spots >= 5 || !l.Frame || key <= 0) continue;
            pos[spots] = view.map(l.Frame->worldPosition());
            dir[spots] = view.mapVector(l.Frame->worldAxisZ()).normalized();
            lightLevel[spots] = level(l.Color) / key;
            umbra = l.Umbra;
            penumbra = l.Penumbra;
            ++spots;
        }
        // Without any spot light the ambient light is all there is.
        m_program->setUniformValue("u_ambient", key > 0 ? std::min(ambient / key, 1.0f) : 1.0f);
        m_program->setUniformValueArray("u_lightPos", pos, 5);
        m_program->setUniformValueArray("u_lightDir", dir, 5);
        m_program->setUniformValueArray("u_lightLevel", lightLevel, 5, 1);
        m_program->setUniformValue("u_cosUmbra", float(std::cos(umbra / 2)));
        m_program->setUniformValue("u_cosPenumbra", float(std::cos(penumbra / 2)));
        m_program->setUniformValue("u_power", scene.material().Power);
    }
    const QVector3D specular(scene.material().Specular.r, scene.material().Specular.g,
                             scene.material().Specular.b);

    if (wire) {
        glDisable(GL_CULL_FACE);
        for (const DrawItem &it : items) {
            bindAttributes(it.gpu->edges);
            drawItem(it, view, 0, it.gpu->edgeVertices, GL_LINES);
        }
    } else {
        bool shiny = true;
        m_program->setUniformValue(m_locSpecColor, specular);
        // Faces run clockwise seen from outside; the flip into OpenGL's axes keeps the picture the
        // right way round, so they still run clockwise on the screen.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) { // translucent faces (glass) over everything opaque
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            for (const DrawItem &it : items) {
                const int first = pass == 0 ? 0 : it.gpu->opaqueVertices;
                const int count = pass == 0 ? it.gpu->opaqueVertices : it.gpu->translucentVertices;
                if (count == 0) continue;
                if (it.gpu->cull)
                    glEnable(GL_CULL_FACE);
                else
                    glDisable(GL_CULL_FACE);
                if (it.gpu->specular != shiny) {
                    shiny = it.gpu->specular;
                    m_program->setUniformValue(m_locSpecColor, shiny ? specular : QVector3D());
                }
                bindAttributes(it.gpu->triangles);
                drawItem(it, view, first, count, GL_TRIANGLES);
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableVertexAttribArray(GLuint(m_locPos));
    if (m_locNormal >= 0) glDisableVertexAttribArray(GLuint(m_locNormal));
    glDisableVertexAttribArray(GLuint(m_locColor));
    m_program->release();

    // Meshes whose frames are gone give their buffers back.
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (!it->second.used) {
            glDeleteBuffers(1, &it->second.triangles);
            glDeleteBuffers(1, &it->second.edges);
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace scene
