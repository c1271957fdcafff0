// Plan view drawing times: a full redraw (background layer and selection pass) of a furnished room,
// and the selection pass alone, which a drag repeats on every mouse move.
#include "scene.h"
#include "view3d.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace scene;

namespace
{

// Lays out a 6000 by 4000 room and places heads in rows of 20, 280 apart in x and 340 in z; head
// 25, for example, sits at x 1700 and z 640. Each head is followed by its parts.
void buildScene(scene::Scene &scene, int heads, int partsPerHead, int linesPerSketch)
{
    scene.ClearScene();
    scene.Walls = {{0, 0, 6000, 0}, {6000, 0, 6000, 4000}, {6000, 4000, 0, 4000}, {0, 4000, 0, 0}};
    scene.RoomWallCount = 4;
    scene.RoomMinX = scene.RoomMinZ = 0;
    scene.RoomMaxX = 6000;
    scene.RoomMaxZ = 4000;
    scene.RoomHeight = 2700;
    // A linear congruential generator with a fixed seed that is reset on every call, so each build
    // draws the same lines. Sixteen bits from bit 8 upward are scaled onto [lo, hi].
    unsigned seed = 12345;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * float((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int k = 0; k < heads; ++k) {
        const int i = scene.AppendObj();
        SceneObj &o = scene.SceneObjs[size_t(i)];
        o.IsHead = true;
        o.Source = 1;
        o.Kind = 4;
        o.ObjType = 1;
        o.TiltPart = i;
        o.Width = 600, o.Height = 850, o.Depth = 560;
        o.X = 300 + (k % 20) * 280;
        o.Z = 300 + (k / 20) * 340;
        o.Quarter = k % 4;
        // Every third head is raised to 1400, with Y set to its negation; the others stand at 0.
        o.PlaceHeight = (k % 3 == 0) ? 1400.0f : 0.0f;
        o.Y = -int(o.PlaceHeight);
        o.DrawColor = 0x808080;
        o.ModelName = QStringLiteral("Стол %1").arg(k);
        // Each view gets a 600 by 560 outline centred on the head, plus the requested number of
        // random lines inside it.
        for (ObjView &v : o.Views) {
            v.Outline = {{{-300, -280}, {300, -280}, {300, 280}, {-300, 280}}};
            for (int l = 0; l < linesPerSketch; ++l)
                v.addLine(rnd(-300, 300), rnd(-280, 280), rnd(-300, 300), rnd(-280, 280));
        }
        for (int p = 0; p < partsPerHead; ++p) {
            const int j = scene.AppendObj();
            // Parts reach their head through its index rather than through o, because if AppendObj
            // grows the vector, o may no longer be valid. Only the first view's outline is copied
            // to a part.
            SceneObj &part = scene.SceneObjs[size_t(j)];
            part.IsPart = true;
            part.Parent = i;
            part.Kind = 1;
            part.X = scene.SceneObjs[size_t(i)].X;
            part.Z = scene.SceneObjs[size_t(i)].Z;
            part.Views[0].Outline = scene.SceneObjs[size_t(i)].Views[0].Outline;
        }
    }
}

// Wall time is at the mercy of whatever else the machine runs; the thread's own CPU time is not.
struct Times {
    // median and cpuMedian are the middle values of their own sorted lists, so they can come from
    // different runs; best is the fastest wall time.
    double median = 0, best = 0, cpuMedian = 0;
};

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Runs f the given number of times, recording wall and thread CPU time around each call. The two
// lists are sorted apart, and index runs/2 is taken from each.
template <class F> Times timesMs(int runs, F &&f)
{
    std::vector<double> t, cpu;
    t.reserve(size_t(runs));
    cpu.reserve(size_t(runs));
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
        const double c0 = threadCpuMs();
        timer.start();
        f();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - c0);
    }
    std::sort(t.begin(), t.end());
    std::sort(cpu.begin(), cpu.end());
    return {t[t.size() / 2], t.front(), cpu[cpu.size() / 2]};
}

// Rebuilds the scene with 100-line sketches for every configuration, then shows a plan view of the
// given size and fits the room into it before any timing.
void run(scene::Scene &scene, const char *title, int heads, int partsPerHead, int w, int h)
{
    buildScene(scene, heads, partsPerHead, 100);
    scene::ToolState tools;
    View3d view(scene, tools, nullptr, ViewPlan);
    view.resize(w, h);
    view.show();
    QApplication::processEvents();
    view.OptFit(-1, -1, true);

    // The first redraw is left out of every figure.
    view.redraw(); // warm the glyph caches
    const Times full = timesMs(30, [&] { view.redraw(); });

    // A record that changes between redraws (as after a drag or an edit) makes the labels laid out again.
    int step = 0;
    // The old step value chooses the sign, so the first record moves +20, then -20, and so on, and
    // never drifts away from where it started.
    const Times changed = timesMs(30, [&] {
        scene.SceneObjs[0].X += (step++ % 2) ? -20 : 20;
        view.redraw();
    });

    // The selection is set and drawn once before the selected-record timings begin.
    scene.SceneObjs[0].Selected = true;
    view.redraw();
    const Times fullSel = timesMs(30, [&] { view.redraw(); });
    // Each of the 200 passes moves the selected record by 1, so it ends 200 to the right of where
    // it began.
    const Times sel = timesMs(200, [&] {
        scene.SceneObjs[0].X += 1;
        view.ShowPic(false, true);
    });
    std::printf("%s: %d records, view %dx%d\n", title, scene.SceneCount(), w, h);
    auto line = [](const char *what, const Times &t) {
        std::printf("  %-34s wall median %7.3f ms, best %7.3f ms; CPU median %7.3f ms\n", what, t.median,
                    t.best, t.cpuMedian);
    };
    line("full redraw, nothing selected", full);
    line("full redraw, a record moved", changed);
    line("full redraw, one record selected", fullSel);
    line("OnlySelected pass (one record)", sel);
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing only, offscreen: a window system's compositing is not timed with it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    scene::Scene scene(&app::session());
    // The scene is made before the application object; the runs below share it, and buildScene
    // clears it at the start of each run.
    QApplication app(argc, argv);
    // Set once for all three runs; buildScene does not set either flag.
    scene.ShowGrid = true;
    scene.ShowDims = true;
    std::printf("Plan view, heads with 100-line sketches, grid, labels and dimension lines on\n");
    // The first two runs differ only in view size, while the third has ten times as many records
    // in the smaller view.
    run(scene, "200 heads + 1800 parts", 200, 9, 1200, 800);
    run(scene, "200 heads + 1800 parts, large view", 200, 9, 1900, 1000);
    run(scene, "2000 heads + 18000 parts (scene size)", 2000, 9, 1200, 800);
    return 0;
}
