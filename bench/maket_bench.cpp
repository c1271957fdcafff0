// Speed of building catalogue cabinets: one framed base cabinet with handles from cached
// sketches, a kitchen of forty of them, and the first sketch preparation of a cabinet.

#include "calcobj.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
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
#include <vector>

using namespace geometry;

namespace
{

// Sorts its own copy and takes the element at index size/2, so ten timings give the sixth
// smallest. An empty vector would index out of range; every caller here fills 10, 200 or 10 values
// first.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // The scene is built from the session before the application object and has no workspace until
    // setWorkspace below.
    scene::Scene scene(&app::session());
    QCoreApplication app(argc, argv);
    // Each message from the code under test is printed to stderr and answered with the same fixed
    // value, so the run goes on unattended.
    app::setMessageHandler([](const QString &text, short, short, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return short(6);
    });
    QTemporaryDir dir;
    QString err;
    // The demo base is created in the temporary directory and filled by FillDemoCatalogue; on
    // failure the reason is printed and the bench exits with 1.
    if (!app::CreateDemoBase(dir.path(), {FillDemoCatalogue}, &err)) {
        std::fprintf(stderr, "demo base: %s\n", qPrintable(err));
        return 1;
    }
    // Set before OpenBase, which is given the session, and later passed to CalcObj as its base
    // path.
    app::session().BasePath = dir.path();
    std::unique_ptr<db::Database> base = app::OpenBase(app::session());
    if (!base) return 1;
    scene::Workspace workspace(*base, app::session());
    scene.setWorkspace(&workspace);
    app::session().PriceList = 1;

    const int cabinet = demo::object(demo::SuiteProvence, demo::Base800);

    // First load: the sketches are prepared and stored.
    QElapsedTimer t;
    scene.ClearScene();
    t.start();
    LoadCatalogueObject(scene, cabinet, scene::Placement{});
    const double firstLoad = t.nsecsElapsed() / 1e6;
    std::printf("records of one cabinet: %d (head and parts)\n", scene.SceneCount());
    std::vector<double> calc;
    // Recalculates the cabinet already in the scene ten times; the median of ten is the sixth
    // smallest.
    for (int i = 0; i < 10; ++i) {
        t.restart();
        scene::CalcObj(scene, cabinet, demo::ModelBase800, 0, demo::SuiteProvence, app::session().BasePath);
        calc.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("first load including sketch preparation: %.2f ms\n", firstLoad);
    std::printf("CalcObj of the cabinet (median of 10): %.2f ms   target < 50 ms\n", median(calc));

    std::vector<double> single;
    // Each load starts from a cleared scene, so each of the 200 builds the whole cabinet again;
    // only the sketches prepared by the first load carry over.
    for (int i = 0; i < 200; ++i) {
        scene.ClearScene();
        t.restart();
        LoadCatalogueObject(scene, cabinet, scene::Placement{});
        single.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("LoadCatalogueObject, sketches cached (median of 200): %.3f ms   target < 5 ms\n",
                median(single));

    std::vector<double> kitchen;
    for (int k = 0; k < 10; ++k) {
        scene.ClearScene();
        t.restart();
        // As the order loader does it: the object read once, built for every stored copy.
        const MaketRead read = ReadMaket(workspace, cabinet);
        MaketBuildOptions asStored;
        asStored.fromOrder = true;
        for (int i = 0; i < 40; ++i)
            BuildMaket(scene, read.data, {float(i * 800), 0, 0, 0, 0}, asStored);
        kitchen.push_back(t.nsecsElapsed() / 1e6);
    }
    // The record count is that of the last of the ten kitchens, since each run begins with
    // ClearScene.
    std::printf("kitchen of 40 cabinets (median of 10): %.1f ms   target < 200 ms; records %d\n",
                median(kitchen), scene.SceneCount());
    // The scene is emptied while the database is still open, and the database is closed before the
    // workspace that refers to it is destroyed.
    scene.ClearScene();
    base.reset();
    return 0;
}
