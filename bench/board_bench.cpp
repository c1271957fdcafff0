// Building the 15 boards of a 600 x 720 x 560 floor cabinet, as the maket loader does (batch
// calls, standing and turning the upright boards). The whole cabinet with its fronts must be
// built within 5 ms.

#include "boardmaker.h"
#include "scene.h"

#include <benchmark/benchmark.h>

using geometry::MakeBoardArgs;

namespace
{

// One board of the cabinet: sizes in centimetres, position in millimetres, a turn in degrees,
// whether it is stood upright, its kind, and the optional rounded corners and bend passed on to
// MakeBoard.
struct Part {
    double l, w, t; // cm
    double x, y, z; // mm
    double angle;   // degrees
    bool upright;
    int kind;
    int roundCorners; // rounded front corners (cm), 0 none
    double radius;    // bend, mm
};

// Sides, bottom, two top rails, back, three shelves, partition, two plinth boards, two drawer
// bottoms and one curved end panel.
const Part kParts[] = {
    {56, 72, 1.6, -292, 0, 0, 90, true, 1, 0, 0},     {56, 72, 1.6, 292, 0, 0, 90, true, 1, 0, 0},
    {56.8, 56, 1.6, 0, -100, 0, 0, false, 1, 0, 0},   {56.8, 10, 1.6, 0, -704, -230, 0, false, 1, 0, 0},
    {56.8, 10, 1.6, 0, -704, 230, 0, false, 1, 0, 0}, {59.6, 71.6, 0.4, 0, 0, -278, 0, true, 3, 0, 0},
    {56.6, 52, 1.6, 0, -300, 10, 0, false, 1, 2, 0},  {56.6, 52, 1.6, 0, -450, 10, 0, false, 1, 2, 0},
    {56.6, 52, 1.6, 0, -600, 10, 0, false, 1, 2, 0},  {52, 60, 1.6, 0, -116, 0, 90, true, 1, 0, 0},
    {56.8, 10, 1.6, 0, 0, 250, 0, true, 1, 0, 0},     {56.8, 10, 1.6, 0, 0, -250, 0, true, 1, 0, 0},
    {27, 50, 1.2, -145, -150, 0, 0, false, 1, 0, 0},  {27, 50, 1.2, 145, -150, 0, 0, false, 1, 0, 0},
    {56, 72, 1.6, 330, 0, 0, 90, true, 1, 0, 600},
};

// Rebuilds the whole cabinet into scene and returns its record count, head included; each call
// starts from an empty scene, so repeated benchmark iterations never pile records up.
int buildCabinet(scene::Scene &scene)
{
    scene.ClearScene();
    // The head record comes first and becomes the owner of every board built below.
    const int head = scene.AppendObj();
    scene.SceneObjs[size_t(head)].IsHead = true;
    for (const Part &p : kParts) {
        MakeBoardArgs a;
        a.length = p.l;
        a.width = p.w;
        a.thickness = p.t;
        // Only the last part, the curved end panel, has a bend radius (600 mm); every other part
        // passes 0.
        a.corners.Radius = float(p.radius);
        // Parts with roundCorners, the three shelves here, get corners 2 and 3 switched on with
        // that radius, 2 cm each.
        if (p.roundCorners) {
            a.corners.s[2] = a.corners.s[3] = 1;
            a.corners.r[2] = a.corners.r[3] = float(p.roundCorners);
        }
        // Height position is the negated y in centimetres: the top rails at y = -704 mm get 70.4,
        // the bottom at -100 gets 10.
        a.heightPos = -p.y / 10;
        // Flat boards take their angle as the turn at build time; upright boards are built
        // unturned and turned only after standing.
        a.turn = p.upright ? 0 : p.angle;
        a.x = p.x;
        a.z = p.z;
        a.kind = p.kind;
        a.owner = head;
        a.color = 0xC0D0E0;
        const int i = geometry::MakeBoard(scene, a);
        // Standing comes before the turn; upright boards with angle 0, like the back and the
        // plinth boards, are stood but not turned.
        if (p.upright) {
            geometry::StandUpright(scene, i);
            if (p.angle != 0) geometry::TurnRecord(scene, i, int(p.angle));
        }
        // The position is written last, so the record ends at the Part's millimetre coordinates,
        // truncated to int, whatever the calls above left there.
        scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        o.X = int(p.x);
        o.Y = int(p.y);
        o.Z = int(p.z);
    }
    return scene.SceneCount();
}

void BM_Cabinet15Boards(benchmark::State &state)
{
    scene::Scene scene(&app::session());
    for (auto _ : state)
        benchmark::DoNotOptimize(buildCabinet(scene));
    // Counters are read from the scene the last iteration left, which holds one full cabinet.
    int faces = 0;
    for (const auto &o : scene.SceneObjs)
        faces += o.FaceCount;
    // SceneCount includes the head, hence the minus one.
    state.counters["boards"] = double(scene.SceneCount() - 1);
    state.counters["faces"] = faces;
}
BENCHMARK(BM_Cabinet15Boards)->Unit(benchmark::kMicrosecond);

void BM_OneFlatBoard(benchmark::State &state)
{
    scene::Scene scene(&app::session());
    scene.ClearScene();
    MakeBoardArgs a;
    a.length = 56;
    a.width = 72;
    a.thickness = 1.6;
    // The untimed first build returns a record index that is kept in a, so every timed call below
    // is given it.
    a.record = geometry::MakeBoard(scene, a);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::MakeBoard(scene, a));
}
BENCHMARK(BM_OneFlatBoard)->Unit(benchmark::kMicrosecond);

void BM_OneBentBoard(benchmark::State &state)
{
    scene::Scene scene(&app::session());
    scene.ClearScene();
    MakeBoardArgs a;
    a.length = 60;
    a.width = 72;
    a.thickness = 1.6;
    a.corners.Radius = 600;
    a.record = geometry::MakeBoard(scene, a);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::MakeBoard(scene, a));
}
BENCHMARK(BM_OneBentBoard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
