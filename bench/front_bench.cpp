// Two framed fronts with their handles, as a two-door cabinet makes them (a whole cabinet is to
// be built within 5 ms).
#include "cmakefront.h"
#include "dhands.h"
#include "scene.h"
#include "utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Shared routines stand in until the application core provides them (weak definitions).

using namespace geometry;

namespace
{

// A fixed design, number 1, which the callback given to cMakeFront hands back whatever number it
// is asked for; Path holds eight points.
FrontDesign design()
{
    FrontDesign d;
    d.Nr = 1;
    d.Name = "Рамка";
    d.dLeft = 40;
    d.dTop = 60;
    d.HeightFil = 8;
    d.DepthFil = 5;
    d.HaveCenterFil = true;
    d.dCenterFil = 12;
    d.HeightCenterFil = 6;
    d.Path = {{-100, 0}, {-100, 80}, {-96, 92}, {-90, 100}, {-80, 106}, {-70, 110}, {-30, 110}, {0, 110}};
    d.FixHorVxsEnd = 1;
    d.FixVerVxsStart = 5;
    d.FixVerVxsEnd = 7;
    return d;
}

void TwoFramedFrontsWithHandles(benchmark::State &state)
{
    scene::Scene scene(&app::session());
    QTemporaryDir base;
    // The handle mesh is written under the temporary base's xfiles/doorhandles before BasePath is
    // pointed at that base.
    QDir().mkpath(base.path() + "/xfiles/doorhandles");
    {
        // a bar handle 128 x 12 x 30 mm
        QFile f(base.path() + "/xfiles/doorhandles/bar.x");
        f.open(QIODevice::WriteOnly);
        // A text DirectX mesh: 8 corners at ±64, ±6 and ±15, six four-sided faces and one material
        // for all of them.
        f.write("xof 0302txt 0032\nMesh Bar {\n 8;\n"
                " -64.0;-6.0;-15.0;, -64.0;6.0;-15.0;, 64.0;6.0;-15.0;, 64.0;-6.0;-15.0;,\n"
                " -64.0;-6.0;15.0;, -64.0;6.0;15.0;, 64.0;6.0;15.0;, 64.0;-6.0;15.0;;\n 6;\n"
                " 4;0,1,2,3;, 4;7,6,5,4;, 4;4,5,1,0;, 4;5,6,2,1;, 4;6,7,3,2;, 4;7,4,0,3;;\n"
                " MeshMaterialList {\n 1;\n 6;\n 0,0,0,0,0,0;;\n"
                " Material {\n 0.75;0.75;0.8;1.0;;\n 10.0;\n 0.0;0.0;0.0;;\n 0.0;0.0;0.0;;\n }\n }\n}\n");
    }
    scene.session().BasePath = base.path();
    // Every lookup finds the bar handle, whatever its arguments.
    const HandleCatalogLookup lookup = [](int, bool, int) {
        HandleCatalogEntry e;
        e.Found = true;
        e.XFile = "bar";
        return e;
    };
    for (auto _ : state) {
        // Each iteration starts from an empty scene, so both fronts and their handles are rebuilt
        // from nothing every time.
        scene.ClearScene();
        for (int k = 0; k < 2; ++k) {
            // A new maker for each front, its design callback always giving design().
            cMakeFront m([](int) { return std::optional<FrontDesign>(design()); });
            DoFrontArgs a;
            a.Design = 1;
            a.H = 716;
            a.W = 396;
            a.D = 20;
            // Fronts of 716 x 396 x 20 side by side, at X 200 and 600.
            a.X = 200 + 400 * k;
            a.BackFace = true;
            const int f = m.DoFront(scene, a);
            MakeDHandArgs h;
            h.Lookup = lookup;
            h.ObjectNr = 1;
            h.PosX = k == 0 ? 2 : 1;
            h.PosY = 1;
            h.OffsetX = 35;
            h.OffsetY = 35;
            h.Vertical = true;
            // The handle goes on the front just built, by the index DoFront returned.
            h.Front = f;
            MakeDHand(scene, h);
            // Faces are rounded after the handle is added to this front.
            m.RoundFaces(scene);
        }
        benchmark::DoNotOptimize(scene.SceneObjs.data());
    }
}
BENCHMARK(TwoFramedFrontsWithHandles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    scene::Scene scene(&app::session());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
