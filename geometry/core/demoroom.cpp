#include "demoroom.h"

#include "democatalogue.h"
#include "maketloader.h"
#include "room.h"
#include "scene.h"
#include "settings.h"
#include "utilities.h"

namespace geometry {

bool BuildDemoRoom(QString *error)
{
    using namespace demo;
    scene::ClearScene();
    scene::GridStep = 20;
    scene::RoomHeight = 2600;
    scene::MakeRectRoom(3600, 2400);
    // A low podium in the front left corner of the room.
    scene::Podiums.push_back({{float(scene::RoomMinX), float(scene::RoomMinX + 900), float(scene::RoomMinX + 900),
                               float(scene::RoomMinX)},
                              {float(scene::RoomMaxZ - 700), float(scene::RoomMaxZ - 700), float(scene::RoomMaxZ),
                               float(scene::RoomMaxZ)},
                              150});
    scene::NotifyRoomChanged();

    const int suite = SuiteModern;
    struct Place {
        int offset;
        int width;
        float placeHeight;
    };
    // Along the back wall from the left: base cabinets, then the tall housing.
    const Place base[] = {{Base600, 600, 0}, {Drawers600, 600, 0}, {Sink600, 600, 0}, {Base800, 800, 0},
                          {Tall600, 600, 0}};
    const Place wall[] = {{Wall600, 600, 1400}, {WallGlazed600, 600, 1400}, {Wall600, 600, 1400},
                          {WallOpen800, 800, 1400}};
    QString failed;
    app::BeginErrorCollection();
    float x = float(scene::RoomMinX);
    const float z = float(scene::RoomMinZ);
    int built = 0;
    for (const Place &p : base) {
        if (LoadMaket(object(suite, p.offset), x, 0, z, p.placeHeight, 0))
            ++built;
        x += float(p.width);
    }
    x = float(scene::RoomMinX);
    for (const Place &p : wall) {
        if (LoadMaket(object(suite, p.offset), x, -p.placeHeight, z, p.placeHeight, 0))
            ++built;
        x += float(p.width);
    }
    failed = app::EndErrorCollection();
    for (scene::SceneObj &o : scene::SceneObjs)
        o.Selected = false;
    if (built == 0) {
        if (error)
            *error = failed.isEmpty() ? QStringLiteral("Не удалось построить ни одного шкафа") : failed;
        return false;
    }
    return true;
}

} // namespace geometry
