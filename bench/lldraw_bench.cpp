// Time of one mouse move while drawing a plinth as a chain of ten segments in a kitchen of sixty
// floor cabinets: the plan's tool 3 through the design controller (the pending segment with its
// turn class and length, the status bar text, the red outline painted over the plan's back
// buffer), and the same move with the snapping a click at that point would do (the cabinets near
// the point, their corners set back under the fronts). The clicks that make the pieces and the
// finishing of the chain are timed apart. Target: under 8 ms a move.

#include "benchdemo.h"
#include "codes.h"
#include "designcontroller.h"
#include "interaction.h"
#include "llcatalogue.h"
#include "lldraw.h"
#include "selection.h"
#include "view3d.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <ctime>

using namespace scene;
namespace demo = geometry::demo;

namespace
{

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

// The design window as the controller sees it: tool 3 and the move tool go to the plan.
class Port : public DesignWindowPort
{
public:
    View3d *plan = nullptr;
    QString status;
    short showMessage(const QString &text, short, short, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return app::ResultFirst;
    }
    void notAvailable(const QString &what) override
    {
        std::fprintf(stderr, "not available: %s\n", qPrintable(what));
    }
    void setStatusName(const QString &text) override { status = text; }
    void setMoveTool() override { plan->ToDoIt(ToolMove); }
    void setItemTool() override { plan->ToDoIt(ToolItem); }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base = bench::OpenDemoBase(dir.path());
    if (!base) return 1;
    geomtest::addLlCatalogue(*base);
    bench::DemoWorkspace ws(*base);
    Scene scene(ws.workspace);
    scene.Walls = {{0, 0, 9000, 0}, {9000, 0, 9000, 6600}, {9000, 6600, 0, 6600}, {0, 6600, 0, 0}};
    scene.RoomWallCount = 4;
    FinishRoom(scene, true);
    scene.Snap2Grid = true;
    scene.GridStep = 20;

    // Six runs of ten floor cabinets side by side, 1100 mm apart.
    const int models[] = {demo::Base600, demo::Drawers600, demo::Base800, demo::Sink600};
    const int widths[] = {600, 600, 800, 600};
    for (int run = 0; run < 6; ++run) {
        float x = 300;
        for (int k = 0; k < 10; ++k) {
            const int m = (run + k) % 4;
            const int obj = demo::object(k % 2 ? demo::SuiteModern : demo::SuiteProvence, models[m]);
            const BuildResult r = geometry::LoadCatalogueObject(
                scene, obj, Placement{x + widths[m] / 2.f, 0, 300 + run * 1100.f, 0, 0});
            if (!r.ok()) {
                std::fprintf(stderr, "could not build cabinet %d: %s\n", obj, qPrintable(r.reason));
                return 1;
            }
            x += float(widths[m]);
        }
    }
    ClearSelection(scene);
    std::printf("scene: %d records (60 floor cabinets with their parts)\n", scene.SceneCount());

    Port port;
    DesignController ctl(scene, port);
    QWidget window;
    window.resize(1400, 900);
    View3d *plan = new View3d(scene, ctl.tools(), &window, ViewPlan);
    plan->setGeometry(0, 0, 1400, 900);
    plan->interaction().setHost(&ctl);
    port.plan = plan;
    window.show();
    QApplication::processEvents();
    plan->OptFit();
    plan->redraw();

    if (ctl.ObjectAccepted(geomtest::llcat::Plinth, LlBottomPlinth) != InsertOutcome::DrawingTool ||
        ctl.tools().Tool != ToolItem) {
        std::fprintf(stderr, "the plinth was not taken for drawing\n");
        return 1;
    }
    auto *drawing = dynamic_cast<geometry::LlDrawing *>(ctl.llDrawing());
    Interaction &ia = plan->interaction();
    const ViewTransform &t = plan->transform();
    auto pix = [&](double x, double z) { return t.toPixel(float(x), float(z)); };

    // A serpentine along the fronts of the runs: 2000 along, 1100 across, ten segments.
    std::vector<QPointF> corners{{310, 880}};
    for (int k = 0; k < 10; ++k) {
        const QPointF last = corners.back();
        corners.push_back(k % 2 == 0 ? last + QPointF(2000, 0)
                                     : last + QPointF(0, (k / 2) % 2 ? -1100 : 1100));
    }
    std::vector<double> moves, movesCpu, snapped, snappedCpu, clicks;
    QElapsedTimer timer;
    ia.mouseDown(Qt::LeftButton, pix(corners[0].x(), corners[0].y()), 0);
    ia.mouseUp(Qt::LeftButton, pix(corners[0].x(), corners[0].y()), 0);
    for (size_t s = 1; s < corners.size(); ++s) {
        const QPointF from = corners[s - 1], to = corners[s];
        for (int k = 1; k <= 60; ++k) {
            const QPointF at = from + (to - from) * (k / 60.0) + QPointF(k % 3 * 7, k % 5 * 5);
            const double c0 = threadCpuMs();
            timer.restart();
            ia.mouseMove(Qt::NoButton, pix(at.x(), at.y()), 0);
            plan->repaint();
            const double move = timer.nsecsElapsed() / 1e6;
            const double c1 = threadCpuMs();
            drawing->SnapPendingEnd();
            snapped.push_back(timer.nsecsElapsed() / 1e6);
            snappedCpu.push_back(threadCpuMs() - c0);
            moves.push_back(move);
            movesCpu.push_back(c1 - c0);
        }
        timer.restart();
        ia.mouseDown(Qt::LeftButton, pix(to.x(), to.y()), 0);
        ia.mouseUp(Qt::LeftButton, pix(to.x(), to.y()), 0);
        plan->repaint();
        clicks.push_back(timer.nsecsElapsed() / 1e6);
    }
    const QString lastStatus = port.status;
    timer.restart();
    ia.mouseDown(Qt::RightButton, pix(corners.back().x(), corners.back().y()), 0);
    ia.mouseUp(Qt::RightButton, pix(corners.back().x(), corners.back().y()), 0);
    const double finish = timer.nsecsElapsed() / 1e6;

    int pieces = 0;
    for (const SceneObj &o : scene.SceneObjs)
        pieces += !o.Deleted && o.Kind == LlBottomPlinth;
    std::printf("segments drawn: %d (of 10), undo steps: %d, status after the last move: %s\n", pieces,
                int(ctl.history().stack().count()), qPrintable(lastStatus));
    std::printf("mouse move (preview, status, overlay repaint): median %.3f ms, 95%% %.3f ms, max %.3f ms\n",
                percentile(moves, 0.5), percentile(moves, 0.95), percentile(moves, 1.0));
    std::printf("... + snapping at the point:                  median %.3f ms, 95%% %.3f ms, max %.3f ms   "
                "target < 8 ms\n",
                percentile(snapped, 0.5), percentile(snapped, 0.95), percentile(snapped, 1.0));
    std::printf("thread CPU, move:                             median %.3f ms, 95%% %.3f ms\n",
                percentile(movesCpu, 0.5), percentile(movesCpu, 0.95));
    std::printf("thread CPU, move + snapping:                  median %.3f ms, 95%% %.3f ms\n",
                percentile(snappedCpu, 0.5), percentile(snappedCpu, 0.95));
    std::printf("click making a piece (with redraw):           median %.3f ms, max %.3f ms\n",
                percentile(clicks, 0.5), percentile(clicks, 1.0));
    std::printf("finishing the chain (right button):           %.3f ms\n", finish);
    scene.ClearScene();
    return 0;
}
