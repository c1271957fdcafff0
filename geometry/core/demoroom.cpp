/*
 * Builds a fixed demo kitchen in a scene and prepares catalogue sketches, both from the demo
 * catalogue numbers. BuildDemoRoom resets and shapes the room, then loads each cabinet with
 * LoadCatalogueObject while app error collection gathers the reasons of those that fail.
 * PrepareCatalogueSketches first reads the numbers of all maket-modelled objects, then reads each
 * maket and stores its sketch.
 */
#include "demoroom.h"

#include "codes.h"
#include "database.h"
#include "democatalogue.h"
#include "designcommands.h"
#include "maketloader.h"
#include "room.h"
#include "scene.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

#include <cmath>

namespace geometry
{

bool BuildDemoRoom(scene::Scene &scene, QString *error)
{
    using namespace demo;
    // Sizes are in millimetres (room 3600 x 2400, ceiling 2600). The room is shaped and announced
    // before any cabinet is loaded into it.
    scene.ClearScene();
    scene.GridStep = 20;
    scene.RoomHeight = 2600;
    scene::MakeRectRoom(scene, 3600, 2400);
    // A low podium in the front left corner of the room.
    scene.Podiums.push_back({{float(scene.RoomMinX), float(scene.RoomMinX + 900), float(scene.RoomMinX + 900),
                              float(scene.RoomMinX)},
                             {float(scene.RoomMaxZ - 700), float(scene.RoomMaxZ - 700), float(scene.RoomMaxZ),
                              float(scene.RoomMaxZ)},
                             150});
    scene.NotifyRoomChanged();

    // The base cabinets and the tall housing are of one suite, the wall cabinets of the other.
    struct Place {
        // Suite offset from the demo enum; object(suite, offset) turns it into the object number,
        // e.g. Sink600 (6) in SuiteModern (2) is object 206.
        int offset;
        // Advances x after each load; the base row sums to 3200 mm and the wall row to 2600 mm,
        // both within the 3600 mm back wall.
        int width;
        // Height above the floor in mm; the wall row passes it negated as y, since heights above
        // the floor are negative Y.
        float placeHeight;
        int suite;
    };
    // Along the back wall from the left: base cabinets, then the tall housing.
    const Place base[] = {{Base600, 600, 0, SuiteModern},
                          {Drawers600, 600, 0, SuiteModern},
                          {Sink600, 600, 0, SuiteModern},
                          {Base800, 800, 0, SuiteModern},
                          {Tall600, 600, 0, SuiteModern}};
    const Place wall[] = {{Wall600, 600, 1400, SuiteProvence},
                          {WallGlazed600, 600, 1400, SuiteProvence},
                          {Wall600, 600, 1400, SuiteProvence},
                          {WallOpen800, 800, 1400, SuiteProvence}};
    QString failed;
    // Reports from the loads are gathered rather than shown one by one; the gathered text becomes
    // the error when nothing was built.
    app::BeginErrorCollection();
    float x = float(scene.RoomMinX);
    const float z = float(scene.RoomMinZ);
    int built = 0;
    // Each cabinet stands off the wall by its model's back gap, where dragging it against the wall
    // would put it.
    auto load = [&](const Place &p, float y) {
        const scene::BuildResult r =
            LoadCatalogueObject(scene, object(p.suite, p.offset), {x, y, z, p.placeHeight, 0});
        // A result can carry a reason and still be ok, so reporting the reason and counting the
        // cabinet are decided separately; notices are not reported.
        if (!r.reason.isEmpty() && !r.notice) app::ReportError(r.reason);
        if (!r.ok()) return;
        const int head = r.index;
        ++built;
        const scene::SceneObj &h = scene.SceneObjs[size_t(head)];
        scene::PlaceObjectAt(scene, head, h.X, h.Y, h.Z - int(std::lround(h.Footprint[0][1])));
    };
    for (const Place &p : base) {
        load(p, 0);
        x += float(p.width);
    }
    // The wall row starts again at the left wall, above the first base cabinets.
    x = float(scene.RoomMinX);
    for (const Place &p : wall) {
        load(p, -p.placeHeight);
        x += float(p.width);
    }
    failed = app::EndErrorCollection();
    // Loaded cabinets are left unselected.
    for (scene::SceneObj &o : scene.SceneObjs)
        o.Selected = false;
    // A partly built room still succeeds; only a room with no cabinet fails, with the gathered
    // reasons or a fixed message.
    if (built == 0) {
        if (error)
            *error = failed.isEmpty() ? QStringLiteral("Не удалось построить ни одного шкафа") : failed;
        return false;
    }
    return true;
}

int PrepareCatalogueSketches(scene::Workspace &workspace)
{
    std::vector<std::int32_t> objects;
    {
        // The numbers are gathered first and the recordset is released at the end of this block,
        // before ReadMaket and PrepareSketch run their own queries.
        auto rs = workspace.database().query(
            QStringLiteral("select Nr from object where Model in (select Nr from objmodel where Type=%1) "
                           "and (Deleted=0 or Deleted is null) order by Nr")
                .arg(int(scene::ModelMaket)));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            objects.push_back(std::int32_t(app::NzL(rs->value(0))));
    }
    int prepared = 0;
    // Errors here are gathered and the gathered text is dropped, so a maket that fails is skipped
    // without a message.
    app::BeginErrorCollection();
    for (std::int32_t nr : objects) {
        MaketRead read = ReadMaket(workspace, nr);
        if (!read.ok()) continue;
        // A maket that already has a stored sketch is counted without being prepared again.
        if (SketchStored(workspace.session(), read.data) || PrepareSketch(workspace, read.data)) ++prepared;
    }
    app::EndErrorCollection();
    return prepared;
}

} // namespace geometry
