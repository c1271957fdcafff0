// Speed of recolouring a suite: a kitchen of 60 cabinets of both demo suites (bases, drawers,
// wall, glazed and open cabinets), the fronts and carcasses of every cabinet of one suite given
// new materials with the 3D scene following through the scene's listeners.

#include "benchdemo.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
#include "scene.h"
#include "scene3d.h"
#include "settings.h"
#include "startup.h"
#include "suitematerials.h"
#include "utilities.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace geometry;
using namespace catalogue;

int main(int argc, char **argv)
{
    // Built without a workspace; the workspace is attached once the base is open.
    scene::Scene scene(&app::session());
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base = bench::OpenDemoBase(dir.path());
    if (!base) return 1;
    scene::Workspace workspace(*base, app::session());
    scene.setWorkspace(&workspace);

    const int kinds[] = {demo::Base600, demo::Drawers600,    demo::Base800,     demo::Wall600,
                         demo::Wall800, demo::WallGlazed600, demo::WallOpen800, demo::Base400};
    int provence = 0;
    for (int i = 0; i < 60; ++i) {
        // Every third cabinet (i % 3 == 2) is of the modern suite, so 40 of the 60 are of the
        // recoloured suite.
        const int suite = i % 3 == 2 ? demo::SuiteModern : demo::SuiteProvence;
        if (suite == demo::SuiteProvence) ++provence;
        // Fifteen cabinets a row, 900 mm apart, rows 1000 mm apart: i = 16 stands at x 900, z
        // 1000.
        const float x = float((i % 15) * 900), z = float((i / 15) * 1000);
        // A negative index means the cabinet could not be loaded, and the benchmark stops.
        if (LoadCatalogueObject(scene, demo::object(suite, kinds[i % 8]), scene::Placement{x, 0, z, 0, 0})
                .index < 0)
            return 1;
    }
    for (scene::SceneObj &o : scene.SceneObjs)
        o.Selected = false;
    // Created after the cabinets are loaded; from here on it follows the scene's changes, so each
    // recolour also rebuilds its meshes.
    scene::Scene3d scene3d(scene);
    std::printf("kitchen: 60 cabinets, %d of the suite recoloured, %d records\n", provence,
                scene.SceneCount());

    // Two colour pairs used in turn by i % 2, so every round sets materials different from the
    // round before.
    const MaterialColor colours[2][2] = {{{0x2080E0, 0}, {0x406080, 0}}, {{0x30A050, 0}, {0x80C0E0, 0}}};
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer t;
        t.start();
        // Reads the suite's current materials each round; only the slots marked changed are
        // applied.
        SuiteMaterials edit = ReadSuiteMaterials(scene, demo::SuiteProvence);
        edit.materials[SlotFronts].material = colours[i % 2][0];
        edit.materials[SlotFronts].changed = true;
        edit.materials[SlotSolidCarcass].material = colours[i % 2][1];
        edit.materials[SlotSolidCarcass].changed = true;
        ApplySuiteMaterials(scene, edit);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("suite recolour, fronts and carcasses with the 3D meshes (median of 40): %.3f ms   "
                "target < 50 ms\n",
                bench::median(times));
    // Empties the scene while the base is still open.
    scene.ClearScene();
    base.reset();
    return 0;
}
