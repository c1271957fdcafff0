// Speed of resizing a cabinet: a base 800 with two framed fronts and handles made 50 mm wider and
// back again, and a refused resize that changes nothing.

#include "benchdemo.h"
#include "changesize.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
#include "objsketch.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace geometry;

namespace
{

// The time the thread spent computing, so that other work on a shared machine does not count.
// ZOLVIK_BENCH_WALL=1 measures wall-clock time instead.
class Timer
{
public:
    void restart() { m_start = now(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    // Nanoseconds since an arbitrary origin; only differences between two readings are used.
    static qint64 now()
    {
        // The environment is read once, on the first call, for the whole run.
        static const bool wall = qEnvironmentVariableIntValue("ZOLVIK_BENCH_WALL") != 0;
        if (wall) {
            static QElapsedTimer clock;
            // The wall clock starts on its first use, so its readings count from then.
            if (!clock.isValid()) clock.start();
            return clock.nsecsElapsed();
        }
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        // Seconds and nanoseconds folded into one nanosecond count.
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    // Started at construction, so nsecsElapsed is valid even before the first restart.
    qint64 m_start = now();
};

} // namespace

int main(int argc, char **argv)
{
    scene::Scene scene(&app::session());
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base = bench::OpenDemoBase(dir.path());
    if (!base) return 1;
    scene::Workspace workspace(*base, app::session());
    scene.setWorkspace(&workspace);

    const int cabinet = demo::object(demo::SuiteProvence, demo::Base800);
    scene.ClearScene();
    // The index is the head record, negative when loading fails.
    const int head = LoadCatalogueObject(scene, cabinet, scene::Placement{}).index;
    if (head < 0) return 1;
    std::printf("records of one cabinet: %d (head and parts)\n", scene.SceneCount());

    Timer t;
    std::vector<double> widths;
    for (int i = 0; i < 200; ++i) {
        t.restart();
        // Even runs go to 850 and odd ones to 800: 850, 800, 850 and so on, so every call really
        // changes the width, starting from the catalogue 800 and ending back at it.
        const ResizeResult r = ChangeWidth(scene, head, i % 2 ? 800 : 850);
        widths.push_back(t.nsecsElapsed() / 1e6);
        // A resize that fails or leaves the cabinet unchanged aborts the bench with its reason,
        // since the timing would then not be of a real change.
        if (!r.ok() || !r.changed) {
            std::fprintf(stderr, "resize: %s\n", qPrintable(r.reason));
            return 1;
        }
    }
    std::printf("ChangeWidth of a base 800, two framed fronts with handles (median of 200): %.3f ms   "
                "target < 5 ms\n",
                bench::median(widths));

    std::vector<double> drawing;
    for (int i = 0; i < 50; ++i) {
        t.restart();
        // Timed apart from ChangeWidth, on the head as it stands after the last resize, back at
        // 800.
        scene::CalcObj2Mem(scene, head, true);
        drawing.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  the head's full line drawing, CalcObj2Mem (median of 50): %.3f ms\n",
                bench::median(drawing));

    std::vector<double> widthDrawing;
    for (int i = 0; i < 50; ++i) {
        t.restart();
        scene::CalcObj2MemResized(scene, head, 0, 0);
        widthDrawing.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  the drawing a width change needs, CalcObj2MemResized (median of 50): %.3f ms\n",
                bench::median(widthDrawing));

    // A base 600 made 650 wide keeps its height as the largest size: its side sketches are kept.
    const int base600 = LoadCatalogueObject(scene, demo::object(demo::SuiteProvence, demo::Base600),
                                            scene::Placement{2000, 0, 0, 0, 0})
                            .index;
    // Loaded next to the first cabinet with 2000 as the placement's first value; the scene is not
    // cleared in between.
    if (base600 < 0) return 1;
    std::vector<double> narrow;
    for (int i = 0; i < 200; ++i) {
        t.restart();
        // The same alternation, 650 first, ending back at 600.
        const ResizeResult r = ChangeWidth(scene, base600, i % 2 ? 600 : 650);
        narrow.push_back(t.nsecsElapsed() / 1e6);
        // Here a failure exits with 1 without a message.
        if (!r.ok() || !r.changed) return 1;
    }
    std::printf("ChangeWidth of a base 600 to 650 and back, side sketches kept (median of 200): %.3f ms\n",
                bench::median(narrow));
    std::vector<double> full600;
    for (int i = 0; i < 50; ++i) {
        t.restart();
        scene::CalcObj2Mem(scene, base600, true);
        full600.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  its full line drawing, CalcObj2Mem (median of 50): %.3f ms\n", bench::median(full600));

    std::vector<double> all;
    for (int i = 0; i < 50; ++i) {
        t.restart();
        const bool big = i % 2 == 0;
        // Even runs grow to 900 x 900 x 600, odd ones return to 800 x 820 x 560; the results are
        // not checked.
        ChangeSize(scene, head, big ? 900 : 800, big ? 900 : 820, big ? 600 : 560);
        all.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("ChangeSize of width, height and depth together (median of 50): %.3f ms\n",
                bench::median(all));

    std::vector<double> refused;
    for (int i = 0; i < 200; ++i) {
        t.restart();
        // 150 must be refused: a result that reports ok ends the bench with code 1.
        const ResizeResult r = ChangeWidth(scene, head, 150);
        refused.push_back(t.nsecsElapsed() / 1e6);
        if (r.ok()) return 1;
    }
    std::printf("refused ChangeWidth (median of 200): %.3f ms\n", bench::median(refused));
    // The scene is emptied before the database it was loaded from is closed.
    scene.ClearScene();
    base.reset();
    return 0;
}
