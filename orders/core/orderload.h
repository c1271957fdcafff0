#pragma once
// An order as the title sheet shows it, built without a window: its row, its scene rebuilt, its
// priced lines with the accessory lines, the section additions and discounts, and the totals in
// the order's own rates and price list. The title sheet and the command line's --order-lines take
// the figures from here, so both give the same.

#include "orderheader.h"
#include "orderlines.h"

#include <QStringList>

namespace app
{
struct Session;
}
namespace scene
{
class Scene;
}

namespace orders
{

struct OrderLoadResult {
    bool ok = false;
    QString error; // the order does not exist, or the scene could not be read
    OrderHeader header;
    OrderLines lines;
    QStringList messages; // what the scene load collected (rows skipped or loaded in part)
};

// Loads stored order nr into scene (its session takes the order's rates and price list) and
// builds its lines. The scene's database (its workspace) is used.
OrderLoadResult LoadOrderWithLines(scene::Scene &scene, qint64 nr);

} // namespace orders
