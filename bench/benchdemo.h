#pragma once
// What the benchmarks share: the demo base they run on, and the median of a run's timings.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
#include "programbuilders.h"
#include "room.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench
{

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Messages go to stderr and are answered with the first button; a new demo base is made in folder
// and opened with price list 1. False (said) when it could not be.
inline std::unique_ptr<db::Database> OpenDemoBase(const QString &folder)
{
    app::setMessageHandler([](const QString &text, short, short, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return short(app::ResultFirst);
    });
    QString err;
    if (!app::CreateDemoBase(folder, {geometry::FillDemoCatalogue}, &err)) {
        std::fprintf(stderr, "demo base: %s\n", qPrintable(err));
        return nullptr;
    }
    app::session().BasePath = folder;
    std::unique_ptr<db::Database> base = app::OpenBase(app::session());
    if (base) app::session().PriceList = 1;
    return base;
}

// A workspace on a demo base OpenDemoBase opened, with the program's makers: the scenes of the
// benchmarks are made of it.
struct DemoWorkspace {
    geometry::ProgramBuilders builders;
    scene::Workspace workspace;
    explicit DemoWorkspace(db::Database &database) : workspace(database, app::session())
    {
        workspace.setBuilders(&builders);
    }
};

// An L-shaped room of 9 x 6 m with a podium and cabinets of both demo suites in rows, a turned
// cabinet every seventh: the order the order benchmarks work on.
inline bool BuildLOrder(scene::Scene &s, int cabinets)
{
    s.ClearScene();
    s.Walls = {{0, 0, 9000, 0},          {9000, 0, 9000, 3000}, {9000, 3000, 5000, 3000},
               {5000, 3000, 5000, 6000}, {5000, 6000, 0, 6000}, {0, 6000, 0, 0}};
    s.RoomWallCount = 6;
    scene::FinishRoom(s, true);
    scene::Podium p;
    p.X = {500, 2000, 2000, 500};
    p.Z = {4500, 4500, 5800, 5800};
    p.Height = 120;
    s.Podiums = {p};
    const int models[] = {geometry::demo::Base800,      geometry::demo::Base600, geometry::demo::Drawers600,
                          geometry::demo::Wall600,      geometry::demo::Wall800, geometry::demo::Tall600,
                          geometry::demo::WallGlazed600};
    for (int k = 0; k < cabinets; ++k) {
        const int obj = geometry::demo::object(
            k % 2 ? geometry::demo::SuiteModern : geometry::demo::SuiteProvence, models[k % 7]);
        const float x = 300 + float(k % 10) * 820, z = 300 + float((k / 10) % 4) * 640;
        const scene::BuildResult r =
            geometry::LoadCatalogueObject(s, obj, scene::Placement{x, 0, z, 0, k % 7 == 3 ? 90.f : 0.f});
        if (!r.ok()) {
            std::fprintf(stderr, "could not build cabinet %d: %s\n", obj, qPrintable(r.reason));
            return false;
        }
    }
    return true;
}

} // namespace bench
