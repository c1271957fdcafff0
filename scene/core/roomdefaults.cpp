/*
 * Reads and writes the room defaults in the first row of table `defaults` through the workspace's
 * database. A scene without a workspace, an empty table or a database error leaves the built-in
 * values of RoomDefaults in place.
 */
#include "roomdefaults.h"

#include "database.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

namespace scene
{

RoomDefaults ReadRoomDefaults(const Scene &scene)
{
    RoomDefaults d;
    if (!scene.hasWorkspace()) return d;
    try {
        db::Cursor &c = scene.workspace().database().table(QStringLiteral("defaults"));
        c.moveFirst();
        if (c.eof()) return d;
        auto num = [&c](const char *f) { return app::NzD(c.value(QString::fromLatin1(f))); };
        // Only positive values replace the built-in sizes.
        if (num("roomlen") > 0) d.length = int(num("roomlen"));
        if (num("roomwid") > 0) d.width = int(num("roomwid"));
        if (num("roomhei") > 0) d.height = float(num("roomhei"));
        // When either colour column holds a value, both colours are taken from the row.
        if (!c.value(QStringLiteral("WallColor")).isNull() ||
            !c.value(QStringLiteral("FloorColor")).isNull()) {
            d.haveColors = true;
            d.wallColor = RgbLong(app::NzL(c.value(QStringLiteral("WallColor"))));
            d.floorColor = RgbLong(app::NzL(c.value(QStringLiteral("FloorColor"))));
        }
    } catch (const db::DbError &e) {
        // Values read before the error are kept in the returned result.
        app::ReportError(QStringLiteral("Ошибка чтения умолчаний комнаты: ") + e.message());
    }
    return d;
}

bool StoreRoomColorDefaults(const Scene &scene, RgbLong wall, RgbLong floor)
{
    if (!scene.hasWorkspace()) return false;
    try {
        db::Cursor &c = scene.workspace().database().table(QStringLiteral("defaults"));
        c.moveFirst();
        if (c.eof()) return false;
        c.edit();
        c.setValue(QStringLiteral("WallColor"), qint64(wall));
        c.setValue(QStringLiteral("FloorColor"), qint64(floor));
        c.update();
        return true;
    } catch (const db::DbError &e) {
        // A database error is shown to the user and reported as false.
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка UpdateTable defaults"));
    }
    return false;
}

} // namespace scene
