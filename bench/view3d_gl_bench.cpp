// Frame times of the 3D view at 1280 x 720 under software OpenGL: the kitchen of sixty demo cabinets in
// the L-shaped room, drawn by the design window's 3D view widget (the figure the 3D target is about:
// a frame under 16.7 ms), and 2,000 boxes drawn by the renderer into a framebuffer of its own.
// Run under a display (xvfb-run -a bench/view3d_gl_bench [--picture file.png]).
#include "../scene/tests/support/boxfaces.h"
#include "benchdemo.h"
#include "glrenderer.h"
#include "programbuilders.h"
#include "render3d.h"
#include "scene.h"
#include "scene3d.h"
#include "workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace scene;

namespace
{

void fillScene(scene::Scene &scene, int boxes)
{
    scene.ClearScene();
    // A 50 x 40 field of cabinets, 400 x 720 x 500 mm, 600 mm apart along X and 700 mm along Z,
    // some hung on the wall height, in a room around them.
    const int perRow = 50;
    for (int i = 0; i < boxes; ++i) {
        const int col = i % perRow, row = i / perRow;
        const int idx = scene.AppendObj();
        SceneObj &o = scene.SceneObjs[size_t(idx)];
        o.X = -15000 + col * 600;
        o.Z = -14000 + row * 700;
        o.Y = (i % 3 == 0) ? -1300 : 0;
        o.Color = RgbLong(0x203040 + (i % 7) * 0x101010);
        o.Faces = testing::BoxFaces(400, 720, 500);
        o.FaceCount = 6;
        scene.NotifyAppended(idx);
    }
    scene.Walls = {{-16000, -15000, 16000, -15000},
                   {16000, -15000, 16000, 15000},
                   {16000, 15000, -16000, 15000},
                   {-16000, 15000, -16000, -15000}};
    scene.RoomWallCount = 4;
    scene.RoomHeight = 2700;
    scene.RoomMinX = -16000, scene.RoomMinZ = -15000, scene.RoomMaxX = 16000, scene.RoomMaxZ = 15000;
    scene.NotifyRoomChanged();
}

// Wall time, and the CPU time of the whole process: with LP_NUM_THREADS=0 llvmpipe draws in this
// thread, so the CPU time holds on a machine busy with other work where the wall time does not.
struct Ms {
    double wall = 0, cpu = 0;
};

// The sixty-cabinet kitchen in the 3D view widget of 1280 x 720: each frame is a repaint of the
// widget (the renderer's frame and the widget's composition into its window), finished.
bool kitchenInWidget(const QSize &size)
{
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base = bench::OpenDemoBase(dir.path());
    if (!base) return false;
    scene::Workspace workspace(*base, app::session());
    scene::Scene scene(workspace);
    Scene3d scene3d(scene);
    if (!bench::BuildLOrder(scene, 60)) return false;

    Render3d view(&scene3d);
    view.resize(size);
    view.show();
    QApplication::processEvents();
    auto *gl = view.findChild<QOpenGLWidget *>();
    if (!gl || !view.hasOpenGL()) {
        std::printf("the 3D view has no OpenGL\n");
        return false;
    }
    QElapsedTimer t;
    auto frame = [&] {
        const std::clock_t c0 = std::clock();
        t.restart();
        gl->repaint();
        gl->makeCurrent();
        gl->context()->functions()->glFinish();
        gl->doneCurrent();
        return Ms{t.nsecsElapsed() / 1e6, double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC};
    };
    auto sample = [&](int n, auto &&before) {
        std::vector<double> wall, cpu;
        for (int i = 0; i < n; ++i) {
            before();
            const Ms m = frame();
            wall.push_back(m.wall);
            cpu.push_back(m.cpu);
        }
        return Ms{bench::median(wall), bench::median(cpu)};
    };
    const double firstMs = frame().wall;
    const Ms steady = sample(20, [] {});
    const Ms orbiting = sample(20, [&] {
        scene3d.Camera.CamAzimuth += 0.05;
        scene3d.SetCameraPosition();
    });
    scene3d.setQuality(Scene3d::Quality::Wireframe);
    const Ms lines = sample(20, [&] {
        scene3d.Camera.CamAzimuth += 0.05;
        scene3d.SetCameraPosition();
    });
    scene3d.setQuality(Scene3d::Quality::Shaded);
    std::printf("kitchen of 60 demo cabinets (%d records) in the 3D view widget, %dx%d:\n",
                scene.SceneCount(), gl->width(), gl->height());
    std::printf("first frame (with uploads):        %8.1f ms\n", firstMs);
    std::printf("                                       wall       cpu   (medians of 20)\n");
    std::printf("frame, start view:                 %8.1f  %8.1f ms   target 16.7 ms\n", steady.wall,
                steady.cpu);
    std::printf("frame, orbiting:                   %8.1f  %8.1f ms   target 16.7 ms\n", orbiting.wall,
                orbiting.cpu);
    std::printf("frame, orbiting in lines:          %8.1f  %8.1f ms\n", lines.wall, lines.cpu);
    std::fflush(stdout);
    view.close();
    scene.ClearScene();
    base.reset();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QSize size(1280, 720);
    if (!kitchenInWidget(size)) return 1;

    scene::Scene scene(&app::session());
    const int boxes = 2000;
    std::printf("\n%d boxes drawn by the renderer into its own framebuffer, %dx%d:\n", boxes, size.width(),
                size.height());

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::printf("no OpenGL context: run under a display (xvfb-run)\n");
        return 1;
    }
    QOpenGLFunctions *f = context.functions();
    std::printf("OpenGL: %s / %s\n", reinterpret_cast<const char *>(f->glGetString(GL_RENDERER)),
                reinterpret_cast<const char *>(f->glGetString(GL_VERSION)));

    QOpenGLFramebufferObject fbo(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo.bind();

    QElapsedTimer t;
    t.start();
    Scene3d scene3d(scene);
    fillScene(scene, boxes);
    const double buildMs = t.nsecsElapsed() / 1e6;

    GlRenderer renderer;
    if (!renderer.initialize()) {
        std::printf("shaders failed: %s\n", qPrintable(renderer.errorText()));
        return 1;
    }

    auto frame = [&] {
        const std::clock_t c0 = std::clock();
        t.restart();
        renderer.render(scene3d, size);
        f->glFinish();
        return Ms{t.nsecsElapsed() / 1e6, double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC};
    };
    auto mean = [&](int n, auto &&before) {
        Ms sum;
        for (int i = 0; i < n; ++i) {
            before();
            const Ms m = frame();
            sum.wall += m.wall / n;
            sum.cpu += m.cpu / n;
        }
        return sum;
    };
    auto orbit = [&] {
        scene3d.Camera.CamAzimuth += 0.05;
        scene3d.SetCameraPosition();
    };

    const double firstMs = frame().wall;
    const int uploadsFirst = renderer.uploadCount();
    const Ms steady = mean(10, [] {});
    const Ms orbiting = mean(10, orbit);
    scene3d.setQuality(Scene3d::Quality::Wireframe);
    const Ms orbitingLines = mean(10, orbit);
    scene3d.setQuality(Scene3d::Quality::Shaded);
    scene3d.Camera.CamDistance = 40; // the whole field in view
    scene3d.Camera.CamElevation = 0.6;
    scene3d.SetCameraPosition();
    const Ms whole = mean(10, [] {});
    scene3d.setQuality(Scene3d::Quality::Wireframe);
    const Ms wire = mean(10, [] {});
    scene3d.setQuality(Scene3d::Quality::Shaded);
    const int uploadsAfter = renderer.uploadCount();

    if (argc > 2 && QByteArray(argv[1]) == "--picture") {
        renderer.render(scene3d, size);
        fbo.toImage().save(QString::fromLocal8Bit(argv[2]));
    }

    std::printf("boxes: %d, meshes uploaded on the first frame: %d, uploads on the 50 frames after: %d\n",
                boxes, uploadsFirst, uploadsAfter - uploadsFirst);
    std::printf("scene build (frames + meshes):     %8.1f ms\n", buildMs);
    std::printf("first frame (with uploads):        %8.1f ms\n", firstMs);
    std::printf("                                       wall       cpu\n");
    std::printf("frame, start view (mean of 10):    %8.1f  %8.1f ms\n", steady.wall, steady.cpu);
    std::printf("frame, orbiting (mean of 10):      %8.1f  %8.1f ms\n", orbiting.wall, orbiting.cpu);
    std::printf("frame, orbiting in lines:          %8.1f  %8.1f ms\n", orbitingLines.wall,
                orbitingLines.cpu);
    std::printf("frame, whole field (mean of 10):   %8.1f  %8.1f ms\n", whole.wall, whole.cpu);
    std::printf("frame, whole field in lines:       %8.1f  %8.1f ms\n", wire.wall, wire.cpu);
    renderer.releaseResources();
    fbo.release();
    context.doneCurrent();
    return 0;
}
