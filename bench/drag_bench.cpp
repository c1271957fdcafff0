// Time of one mouse move while dragging a cabinet in a kitchen of sixty catalogue cabinets: grid
// snapping, the wall reaction (with the pulls against the wall and the turns at a corner) and the
// redraw of the selection over the back buffers of the three 2D views. Target: under 8 ms a move.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "interaction.h"
#include "maketloader.h"
#include "scene.h"
#include "selection.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "view3d.h"
#include "workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace scene;
namespace demo = geometry::demo;

namespace
{

// The thread's own CPU time: on a machine busy with other work a move's wall time also holds the
// time slices others took.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    scene::Scene scene(&app::session());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    app::setMessageHandler([](const QString &text, short, short, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return short(6);
    });
    QTemporaryDir dir;
    QString err;
    if (!app::CreateDemoBase(dir.path(), {geometry::FillDemoCatalogue}, &err)) {
        std::fprintf(stderr, "demo base: %s\n", qPrintable(err));
        return 1;
    }
    app::session().BasePath = dir.path();
    std::unique_ptr<db::Database> base = app::OpenBase(app::session());
    if (!base) return 1;
    scene::Workspace workspace(*base, app::session());
    scene.setWorkspace(&workspace);
    app::session().PriceList = 1;

    scene.ClearScene();
    scene.Walls = {{0, 0, 9000, 0}, {9000, 0, 9000, 5000}, {9000, 5000, 0, 5000}, {0, 5000, 0, 0}};
    scene.RoomWallCount = 4;
    scene.RoomMinX = scene.RoomMinZ = 0;
    scene.RoomMaxX = 9000;
    scene.RoomMaxZ = 5000;
    scene.RoomHeight = 2700;
    scene.Snap2Grid = true;
    scene.GridStep = 20;
    scene.FixByWalls = true;
    scene.FixPlaceHeight = true;

    const int models[] = {demo::Base800, demo::Base600, demo::Drawers600,
                          demo::Wall600, demo::Wall800, demo::Tall600};
    int firstHead = -1;
    for (int k = 0; k < 60; ++k) {
        const int before = scene.SceneCount();
        const int obj = demo::object(k % 2 ? demo::SuiteModern : demo::SuiteProvence, models[k % 6]);
        const float x = 600 + float(k % 10) * 820, z = 1000 + float(k / 10) * 640;
        if (!geometry::LoadCatalogueObject(scene, obj, {x, 0, z, 0, 0}).ok()) {
            std::fprintf(stderr, "could not load cabinet %d\n", obj);
            base.reset();
            return 1;
        }
        if (firstHead < 0) firstHead = before;
    }
    ClearSelection(scene);
    std::printf("scene: %d records (60 cabinets with their parts)\n", scene.SceneCount());

    scene::ToolState tools;
    QWidget window;
    window.resize(1600, 900);
    View3d *plan = new View3d(scene, tools, &window, ViewPlan);
    View3d *front = new View3d(scene, tools, &window, ViewFront);
    View3d *side = new View3d(scene, tools, &window, ViewLeft);
    plan->setGeometry(0, 0, 1200, 850);
    front->setGeometry(1210, 0, 390, 280);
    side->setGeometry(1210, 290, 390, 280);
    window.show();
    QApplication::processEvents();
    for (View3d *v : {plan, front, side}) {
        v->OptFit();
        v->redraw();
    }

    // The head to drag, grabbed at its centre, in pixels of the plan.
    const SceneObj &h = scene.SceneObjs[size_t(firstHead)];
    const ViewTransform &t = plan->transform();
    auto pix = [&](float x, float z) { return t.toPixel(x, z); };
    Interaction &ia = plan->interaction();
    const auto &ol = h.Views[0].Outline;
    const float cx = h.X + (ol[0].h + ol[2].h) / 2, cz = h.Z + (ol[0].v + ol[2].v) / 2;
    ia.mouseDown(Qt::LeftButton, pix(cx, cz), 0);
    if (SelCount(scene) != 1) {
        std::fprintf(stderr, "the cabinet was not picked\n");
        return 1;
    }
    // Back buffers of the other views without the selection, as the window leaves them after a click.
    front->redraw();
    side->redraw();

    // Up into the back wall, along it to the right, into the right-hand corner (turn), down the
    // right wall, and back into the room: every move a few pixels.
    std::vector<QPointF> path;
    const QPointF start = pix(cx, cz);
    QPointF p = start;
    auto walk = [&](QPointF to, int steps) {
        const QPointF from = p;
        for (int s = 1; s <= steps; ++s)
            path.push_back(from + (to - from) * (double(s) / steps));
        p = to;
    };
    walk(pix(cx, -300), 60);
    walk(pix(8600, -300), 300);
    walk(pix(9400, 600), 60);
    walk(pix(9400, 4500), 200);
    walk(pix(4500, 2500), 200);

    std::vector<double> plain, three, plainCpu, threeCpu;
    QElapsedTimer timer;
    int turnsSeen = 0, lastTurn = h.turnDegrees();
    for (size_t k = 0; k < path.size(); ++k) {
        const double c0 = threadCpuMs();
        timer.restart();
        ia.mouseMove(Qt::LeftButton, path[k], 0);
        const double mainOnly = timer.nsecsElapsed() / 1e6;
        const double c1 = threadCpuMs();
        // The same move with the selection redrawn in the two small views as well.
        front->ShowPic(false, true);
        side->ShowPic(false, true);
        const double all = timer.nsecsElapsed() / 1e6;
        plain.push_back(mainOnly);
        three.push_back(all);
        plainCpu.push_back(c1 - c0);
        threeCpu.push_back(threadCpuMs() - c0);
        if (h.turnDegrees() != lastTurn) ++turnsSeen, lastTurn = h.turnDegrees();
    }
    timer.restart();
    ia.mouseUp(Qt::LeftButton, path.back(), 0);
    const double release = timer.nsecsElapsed() / 1e6;

    std::printf("mouse moves: %zu, turns at walls: %d, final position (%d, %d) turn %d\n", path.size(),
                turnsSeen, h.X, h.Z, h.turnDegrees());
    std::printf("move + snap + walls + plan selection redraw: median %.3f ms, 95%% %.3f ms, max %.3f ms\n",
                percentile(plain, 0.5), percentile(plain, 0.95), percentile(plain, 1.0));
    std::printf("... + selection redraw in all three views:   median %.3f ms, 95%% %.3f ms, max %.3f ms   "
                "target < 8 ms\n",
                percentile(three, 0.5), percentile(three, 0.95), percentile(three, 1.0));
    std::printf("thread CPU time, plan only:                 median %.3f ms, 95%% %.3f ms, max %.3f ms\n",
                percentile(plainCpu, 0.5), percentile(plainCpu, 0.95), percentile(plainCpu, 1.0));
    std::printf("thread CPU time, all three views:           median %.3f ms, 95%% %.3f ms, max %.3f ms\n",
                percentile(threeCpu, 0.5), percentile(threeCpu, 0.95), percentile(threeCpu, 1.0));
    std::printf("mouse release: %.3f ms\n", release);
    scene.ClearScene();
    base.reset();
    return 0;
}
