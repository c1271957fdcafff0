#pragma once
// SceneStore: an order's scene in the order tables. SaveScene writes the records of a scene - the
// catalogue cabinets with their sizes, turn, mirroring, mounting height, colours, fronts and
// handles, the objects drawn by .x models with their named colours, the long-length pieces with
// their companions, cut lengths (OrderLlPiece) and the end plugs of each group, the room's walls and
// height, the podiums - and the user's accessory lines as the rows of OrderObj, OrderFasade,
// OrderXObjlNC, OrderLlPiece, OrderWP and OrderWPcoord, with the room colours and the row count in
// the order's row, all in one transaction. LoadScene rebuilds a scene from those rows through the
// makers and collects what it could not rebuild.
//
// The order's own row (customer, dates, rates, additions) and its price lines (OrderItem) are the
// title sheet's; SaveScene only updates WallColor, FloorColor and CntObjects of an existing row.
// Values are always bound; the functions work on the scene's database (its workspace) unless one is
// given. StoreOrder (orderstore.h) writes the whole order: its row, this scene and its lines.

#include "keptrows.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace db
{
class Database;
}
namespace scene
{
class Scene;
}

namespace orders
{

// An accessory line the user added on the title sheet (section 3), kept with the order's scene as
// an OrderObj row of type 250 (quantity in Height).
struct StoredAccessory {
    std::int32_t object = 0;
    float quantity = 0;
    float price = 0;
    float addSum = 0;
    std::uint8_t unit = 0;
    std::uint8_t currencyType = 0;
    // Filled by LoadScene from the catalogue: article, name and accessory group name; an object
    // missing from the catalogue reads "", "Не найден" and "ЯЯЯ" (sorted last).
    QString art, name, groupName;
};

// OrderObj.Type of an accessory line.
constexpr int OrderRowAccessory = 250;

// Progress of a store or a load: rows (or objects) done out of total.
using StoreProgress = std::function<void(int done, int total)>;

struct SaveSceneResult {
    bool ok = false;
    QString error;      // why nothing was written (the previous version of the order stays)
    int objectRows = 0; // OrderObj rows written (CntObjects)
    QStringList left;   // records of kinds that are not stored yet, one line per kind
};

// Deletes the rows of an order's scene from every scene table (inside the caller's transaction).
void DeleteOrderSceneRows(db::Database &database, qint64 orderNr);

// Replaces the stored scene of order orderNr by the scene, the rows a load kept without showing
// (kept: each in front of the record it was read before, under its new place's number) and the
// accessory lines: the order's
// earlier scene rows are deleted and the new ones written inside one transaction, so either the
// whole new version is stored or the previous one is untouched. Inside a caller's transaction it
// runs as a savepoint of it. Fails when the order has no row in `orders`.
SaveSceneResult SaveScene(const scene::Scene &scene, qint64 orderNr,
                          const std::vector<StoredAccessory> &accessories = {},
                          const StoreProgress &progress = {}, const std::vector<KeptOrderRow> &kept = {});
// The same into the given database (the open one, or a recovery copy).
SaveSceneResult SaveScene(db::Database &database, const scene::Scene &scene, qint64 orderNr,
                          const std::vector<StoredAccessory> &accessories = {},
                          const StoreProgress &progress = {}, const std::vector<KeptOrderRow> &kept = {});

struct LoadSceneResult {
    bool ok = false;      // false only for a failure that ended the load (what was built stays)
    QString error;        // that failure's description, for a box titled "Ошибка LoadScene"
    QString title;        // "Загрузка " + the order's name, the title of the collected messages
    QStringList messages; // what could not be rebuilt, each line once in a row
    int rowsRead = 0;     // OrderObj rows of the order
    int rowsSkipped = 0;  // rows that built nothing
    std::vector<StoredAccessory> accessories; // the type-250 lines, in stored order
    std::vector<KeptOrderRow> kept;           // of the rows skipped, those kept to be stored again
};

// Empties the scene and rebuilds it from the rows of order orderNr: cabinets through the maket
// loader with their stored colours and handles, resized to the stored sizes when one differs
// (whole millimetres), mirrored, fronts recoloured, the head's article, price and notes restored;
// .x models through LoadXObject with their stored named colours (a file colour of no named colour
// keeps its own); the
// room height, walls (finished and normalised) and podiums; room colours from the order row, or
// from `defaults` where they are Null. A row that cannot be rebuilt is skipped or loaded as far as
// it goes and reported; nothing is shown. A row that builds nothing (a kind not rebuilt yet, an
// object that cannot be built here) is kept as read with its rows in the other
// order tables in `kept`, for SaveScene to write back in its place. Afterwards nothing is selected and
// OrderChanged is off.
LoadSceneResult LoadScene(scene::Scene &scene, qint64 orderNr, const StoreProgress &progress = {});

} // namespace orders
