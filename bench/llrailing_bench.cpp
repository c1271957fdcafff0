// Building the mesh of a 4 m railing with its holders, joints and cut lengths, as the drawing tool
// does when the chain is finished (target: under 5 ms); and an L-shaped railing of 2.4 + 1.2 m with
// its corner element.

#include "longlength.h"
#include "scene.h"
#include "settings.h"

#include <benchmark/benchmark.h>

namespace
{

// A railing of 16 mm tube, holders every 300 mm from 50 mm, at most 1500 mm between joints.
void railingParams(geometry::LongLengthMaker &m)
{
    geometry::LlParamSet &p = m.LlParams;
    m.ToolKind = 45;
    p.Nr = 1;
    p.defaultcolor = 0xC0C0C0;
    p.StockLen = 1500;
    p.ProfileH = p.ProfileW = 16;
    p.PlaceHeight = 1200;
    p.llCornerShoulderLen = 60;
    p.llCornerInnerRadius = 30;
    p.llHolderTubeDiameter = 8;
    p.llHolderThickness = 3;
    p.llHolderLen = 20;
    p.llHolderTubeLen = 40;
    p.llIntervalHolderFromBegin = 50;
    p.llMaxDistBetwHoldersOrLeggs = 300;
    p.CornerElems = true;
    p.Shiny = true;
}

int drawRailing(geometry::LongLengthMaker &m, const std::vector<std::pair<float, float>> &pts)
{
    scene::Scene &s = m.scene();
    s.ClearScene();
    ++s.LlGroupCount;
    float angle = -999;
    int prev = -1;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        const float before = angle;
        int index = -1;
        m.MakeLlSegment(pts[k].first, pts[k].second, pts[k + 1].first, pts[k + 1].second, 1200, 45, 16, 16,
                        -1, true, angle, index);
        if (prev >= 0) {
            m.JoinSegments(before, prev, angle, index, angle);
            m.PlaceHolders(prev);
            m.PlaceJoints(prev);
        }
        prev = index;
    }
    m.PlaceHolders(prev);
    m.PlaceJoints(prev);
    m.CutLengths();
    return s.SceneCount();
}

void BM_Railing4m(benchmark::State &state)
{
    scene::Scene scene(&app::session());
    geometry::LongLengthMaker m(scene);
    railingParams(m);
    int records = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(records = drawRailing(m, {{0, 0}, {4000, 0}}));
    state.counters["records"] = records;
}
BENCHMARK(BM_Railing4m)->Unit(benchmark::kMillisecond);

void BM_RailingWithCorner(benchmark::State &state)
{
    scene::Scene scene(&app::session());
    geometry::LongLengthMaker m(scene);
    railingParams(m);
    int records = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(records = drawRailing(m, {{0, 0}, {2400, 0}, {2400, 1200}}));
    state.counters["records"] = records;
}
BENCHMARK(BM_RailingWithCorner)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
