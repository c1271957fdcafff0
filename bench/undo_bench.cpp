// Undo and redo in a kitchen of sixty catalogue cabinets: undoing and redoing a drag of one cabinet
// (target under 5 ms) and the deletion of ten cabinets (under 30 ms), both with the 3D frames
// following; the memory 200 drag steps hold (under 5 MB); and what opening and closing a step costs
// as the scene grows (20, 60 and 120 cabinets).

#include "benchdemo.h"
#include "democatalogue.h"
#include "demodata.h"
#include "designcommands.h"
#include "designcontroller.h"
#include "designhistory.h"
#include "interaction.h"
#include "maketloader.h"
#include "scene.h"
#include "scene3d.h"
#include "selection.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "viewtransform.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace scene;
namespace demo = geometry::demo;

namespace
{

// The vector must not be empty.
double worst(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

// Resident memory of the process, bytes.
long residentBytes()
{
    // The second field of statm is the resident page count, multiplied here by 4096; an unreadable
    // file gives 0.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4096 : 0;
}

// Answers every message with the first result and ignores notices, so the controller runs with no
// window.
struct NoWindow : DesignWindowPort {
    short showMessage(const QString &, short, short, const QString &) override { return app::ResultFirst; }
    void notAvailable(const QString &) override {}
};

// Loads cabinets from to to - 1 and pushes for each the scene count before its load, the index of
// its first record. Odd k is modern, even is Provence; ten a row, 820 mm apart, rows 640 mm apart:
// k = 13 stands at x 3060, z 1640. Leaves nothing selected.
bool addCabinets(Scene &scene, int from, int to, std::vector<int> &heads)
{
    const int models[] = {demo::Base800, demo::Base600, demo::Drawers600,
                          demo::Wall600, demo::Wall800, demo::Tall600};
    for (int k = from; k < to; ++k) {
        const int before = scene.SceneCount();
        const int obj = demo::object(k % 2 ? demo::SuiteModern : demo::SuiteProvence, models[k % 6]);
        const float x = 600 + float(k % 10) * 820, z = 1000 + float(k / 10) * 640;
        if (!geometry::LoadCatalogueObject(scene, obj, {x, 0, z, 0, 0}).ok()) {
            std::fprintf(stderr, "could not load cabinet %d\n", obj);
            return false;
        }
        heads.push_back(before);
    }
    ClearSelection(scene);
    return true;
}

// Selects the head and every record up to PartsEnd(head), the cabinet with its parts.
void selectHead(Scene &scene, int head)
{
    ClearSelection(scene);
    for (int i = head; i < scene.PartsEnd(head); ++i)
        scene.SceneObjs[size_t(i)].Selected = true;
}

// A drag of the head by (dx, dz) mm in many small mouse moves; the plan is 1 pixel per mm.
void drag(Interaction &ia, const Scene &scene, int head, float dx, float dz)
{
    // Starts at the centre of view 0's outline, taken from its corners 0 and 2, so the press lands
    // on the cabinet.
    const SceneObj &h = scene.SceneObjs[size_t(head)];
    const auto &ol = h.Views[0].Outline;
    const QPointF c(h.X + (ol[0].h + ol[2].h) / 2, h.Z + (ol[0].v + ol[2].v) / 2);
    ia.mouseDown(Qt::LeftButton, c, 0);
    // Move s ends at s/30 of the way; the thirtieth is already at the end point where the button
    // is released.
    for (int s = 1; s <= 30; ++s)
        ia.mouseMove(Qt::LeftButton, c + QPointF(dx, dz) * (s / 30.0), 0);
    ia.mouseUp(Qt::LeftButton, c + QPointF(dx, dz), 0);
}

// Undo and redo of the last step, n times each.
void timeUndoRedo(DesignHistory &history, int n, std::vector<double> &undo, std::vector<double> &redo)
{
    QElapsedTimer t;
    // Each undo is followed by its redo, so the same step is timed every time and the scene ends
    // as it began.
    for (int k = 0; k < n; ++k) {
        t.restart();
        history.undo();
        undo.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        history.redo();
        redo.push_back(double(t.nsecsElapsed()) / 1e6);
    }
}

// Opening and closing a step that changes one record, n times: the cost every change pays.
double stepCost(DesignHistory &history, Scene &scene, int head, int n)
{
    std::vector<double> v;
    QElapsedTimer t;
    for (int k = 0; k < n; ++k) {
        t.restart();
        // Each step moves the head 1 mm further in x, so every step holds a real change; 50 steps
        // move it 50 mm.
        history.begin();
        PlaceObjectAt(scene, head, scene.SceneObjs[size_t(head)].X + 1, scene.SceneObjs[size_t(head)].Y,
                      scene.SceneObjs[size_t(head)].Z);
        history.end();
        v.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return bench::median(v);
}

} // namespace

int main(int argc, char **argv)
{
    Scene scene(&app::session());
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base = bench::OpenDemoBase(dir.path());
    if (!base) return 1;
    scene::Workspace workspace(*base, app::session());
    scene.setWorkspace(&workspace);

    scene.ClearScene();
    // A closed square room 9000 mm each side.
    scene.Walls = {{0, 0, 9000, 0}, {9000, 0, 9000, 9000}, {9000, 9000, 0, 9000}, {0, 9000, 0, 0}};
    scene.RoomWallCount = 4;
    scene.RoomMaxX = scene.RoomMaxZ = 9000;
    scene.RoomHeight = 2700;
    // No grid snapping or wall fixing, so a drag moves a cabinet by exactly the mouse's distance.
    scene.Snap2Grid = false;
    scene.FixByWalls = false;
    Scene3d scene3d(scene);

    NoWindow window;
    DesignController ctl(scene, window);
    DesignHistory &history = ctl.history();
    ViewTransform view(ViewPlan);
    view.setScale(1);
    Interaction ia(scene, ctl.tools(), view);
    ia.setHost(&ctl);
    // With the move tool a press and drag on a cabinet moves it.
    ctl.tools().Tool = ToolMove;

    std::vector<int> heads;
    std::printf("cost of opening and closing a step that moves one cabinet:\n");
    const int sizes[] = {20, 60, 120};
    int have = 0;
    // Cabinets are added only from have on: 20, then 40 more, then 60 more; heads[0] stays the
    // same cabinet and the history is cleared before each measure.
    for (int n : sizes) {
        if (!addCabinets(scene, have, n, heads)) return 1;
        have = n;
        history.clear();
        std::printf("  %3d cabinets, %5d records: %.3f ms\n", n, scene.SceneCount(),
                    stepCost(history, scene, heads[0], 50));
    }
    // Back to sixty cabinets.
    scene.ClearScene();
    // heads must be rebuilt, as the cleared scene's indices no longer hold.
    heads.clear();
    if (!addCabinets(scene, 0, 60, heads)) return 1;
    history.clear();
    std::printf("scene: %d records (60 cabinets with their parts)\n", scene.SceneCount());

    // ---- a drag
    selectHead(scene, heads[7]);
    // Moves the eighth cabinet 400 mm in x and 300 mm in z.
    drag(ia, scene, heads[7], 400, 300);
    std::printf("steps after one drag of 31 mouse events: %d (%s)\n", history.stack().count(),
                qPrintable(history.undoText()));
    std::vector<double> undo, redo;
    timeUndoRedo(history, 40, undo, redo);
    std::printf(
        "undo a drag: median %.3f ms, worst %.3f ms; redo: median %.3f ms, worst %.3f ms   target < 5 ms\n",
        bench::median(undo), worst(undo), bench::median(redo), worst(redo));

    // ---- deleting ten cabinets
    ClearSelection(scene);
    // Cabinets 20 to 29, each with its parts.
    for (int k = 20; k < 30; ++k)
        for (int i = heads[size_t(k)]; i < scene.PartsEnd(heads[size_t(k)]); ++i)
            scene.SceneObjs[size_t(i)].Selected = true;
    // The deletion becomes one step, so a single undo brings back all ten cabinets.
    history.record(QStringLiteral("Удаление"), [&] { DeleteSelectedRecords(scene); });
    undo.clear();
    redo.clear();
    timeUndoRedo(history, 20, undo, redo);
    std::printf(
        "undo deleting 10 cabinets: median %.3f ms, worst %.3f ms; redo: median %.3f ms, worst %.3f ms   "
        "target < 30 ms\n",
        bench::median(undo), worst(undo), bench::median(redo), worst(redo));

    // ---- memory of 200 drag steps, of the cabinets the deletion above left standing
    history.clear();
    std::vector<int> standing;
    // The last call above was a redo, so the ten deleted cabinets are flagged and 50 heads remain.
    for (int head : heads)
        if (!scene.SceneObjs[size_t(head)].Deleted) standing.push_back(head);
    const long rss0 = residentBytes();
    // The difference after the drags gives how often shared geometry was copied.
    const std::size_t detach0 = CowDetachCount();
    for (int k = 0; k < 200; ++k) {
        // The standing cabinets taken in turn, each dragged four times over the 200 drags.
        const int head = standing[size_t(k) % standing.size()];
        selectHead(scene, head);
        const int steps = history.stack().count();
        const int x = scene.SceneObjs[size_t(head)].X;
        // Alternating +40 and -40 mm in x, so cabinets move back and forth instead of drifting; z
        // grows 20 mm each time.
        drag(ia, scene, head, k % 2 ? 40.0f : -40.0f, 20);
        // A drag that left the step count unchanged is reported with the head's x before and
        // after.
        if (history.stack().count() == steps)
            std::fprintf(stderr, "drag %d of head %d kept no step (x %d -> %d)\n", k, head, x,
                         scene.SceneObjs[size_t(head)].X);
    }
    const long rss1 = residentBytes();
    std::printf(
        "200 drag steps: %d kept, held by the steps %.2f MB, resident growth %.2f MB   target < 5 MB\n",
        history.stack().count(), double(history.memoryUsage()) / 1048576.0, double(rss1 - rss0) / 1048576.0);
    std::printf("geometry copied because it was shared while dragging: %zu times\n",
                CowDetachCount() - detach0);

    scene.ClearScene();
    base.reset();
    return 0;
}
