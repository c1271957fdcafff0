// Cutting the pieces of one dimension set into stock lengths (CutDimSets, the cutting of the order
// lines): 1,000 pieces from 200 to 5,000 mm (a tenth of them longer than the longest stock) and five
// stock lengths. Target: under 10 ms for 1,000 pieces; 2,000 and 4,000 show how it grows.

#include "orderlines.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{

std::vector<int> pieces(int n)
{
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<int> usual(200, 3800), longer(3800, 5000);
    std::vector<int> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        v.push_back(i % 10 == 0 ? longer(rng) : usual(rng));
    return v;
}

void BM_CutDimSets(benchmark::State &state)
{
    const std::vector<int> input = pieces(int(state.range(0)));
    const std::vector<int> stock{4100, 4000, 3000, 2500, 2000};
    size_t articles = 0;
    for (auto _ : state) {
        const std::vector<orders::StockCut> cuts = orders::CutPieces(input, stock);
        articles = cuts.size();
        benchmark::DoNotOptimize(cuts.data());
    }
    state.counters["articles"] = double(articles);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_CutDimSets)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
