#pragma once
// Storing an order whole: its row in `orders` (with the section additions and discounts of its
// lines), its scene (SaveScene, with the accessory lines the user added as type-250 rows) and one
// OrderItem row per line of every section, all in one transaction, so that either the whole new
// version is stored or the previous one stays untouched.

#include "orderheader.h"
#include "orderlines.h"
#include "scenestore.h"

#include <QDate>
#include <QString>
#include <QStringList>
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

struct StoreOrderResult {
    bool ok = false;
    QString error;      // why nothing was written (the previous version of the order stays)
    bool busy = false;  // another program kept the base locked: the store may be tried again
    int objectRows = 0; // OrderObj rows written (CntObjects)
    QStringList left;   // records of kinds that are not stored yet, one line per kind
};

// Writes the order into database: one transaction, or a savepoint inside the caller's. A new
// order (nr -1, or an Nr no row has) gets its row; a stored one is replaced. On success header
// holds what was stored (Nr, Num, the additions and discounts of the lines, the room colours,
// CntObjects); on failure nothing is written and header is left as it was, so that a retried
// store of a new order still creates exactly one row.
StoreOrderResult StoreOrder(db::Database &database, const scene::Scene &scene, OrderHeader &header,
                            const OrderLines &lines, const StoreProgress &progress = {});

// The accessory lines the user added to section 3 (not computed from the scene), as the scene
// store keeps them.
std::vector<StoredAccessory> UserAccessories(const OrderLines &lines);

struct CopyOrderResult {
    bool ok = false;
    QString error;        // the order does not exist, or the store failed (nothing was written)
    OrderHeader header;   // the new order as stored: its Nr and number
    QStringList messages; // what loading the scene collected
};

// "Сформировать новый на основании текущего" without a window: loads stored order nr into scene
// (LoadOrderWithLines), derives a new order from it dated today and stores it whole into the open
// database. beforeStore runs just before the store starts.
CopyOrderResult CopyOrder(scene::Scene &scene, qint64 nr, const QDate &today,
                          const std::function<void()> &beforeStore = {});

// A catalogue object an order needs (its cabinets, accessories and handles).
struct NeededObject {
    qint64 nr = 0;
    QString name; // as the source base names it
};

struct CopyToBaseResult {
    bool ok = false;
    QString error;          // why nothing was written into the target
    qint64 nr = 0, num = 0; // the copy in the target: its Nr and number
    // The objects the order needs that the source's catalogue has and the target's lacks; any of
    // them stops the copy.
    std::vector<NeededObject> missing;
};

// Copies stored order nr with all its rows from the source base into the target base, in one
// transaction on the target: the copy gets the target's next Nr and number, every other field as
// stored. Catalogue objects are not copied: when the target lacks one the order needs (and the
// source has), nothing is written and the objects are listed. On any failure the target is left
// as it was.
CopyToBaseResult CopyOrderToBase(db::Database &source, db::Database &target, qint64 nr);

} // namespace orders
