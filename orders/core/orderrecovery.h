#pragma once
// The recovery copy of an open order: the order's tables with the order written into them by the
// order store, and a small table naming the order it was taken from (its Nr, -1 for an order never
// stored, its number and name) and when it was written. Loading it back goes through the same
// loader as a stored order without changing the program's database, and gives an unsaved order
// whose next store updates the original order (or creates a new one).

#include "orderload.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace scene
{
class Scene;
}

namespace orders
{

// What the start-up question "Восстановить несохранённые изменения заказа …?" tells.
struct RecoveryInfo {
    qint64 nr = -1; // the original order's Nr; -1 for an order never stored
    qint64 num = 0; // its number (0 when it had none)
    QString name;   // the customer's name
    QDateTime saved;
};

// Writes the copy (through WriteRecoveryCopy, so a failure keeps the previous copy). False with
// the reason when it could not be written.
bool WriteOrderRecovery(const QString &path, const scene::Scene &scene, const OrderHeader &header,
                        const OrderLines &lines, QString *error = nullptr);

// The copy's order; nothing (with the reason) when the copy is missing, damaged or not one.
std::optional<RecoveryInfo> ReadRecoveryInfo(const QString &path, QString *error = nullptr);

// Loads the copy into scene as LoadOrderWithLines loads a stored order. The open database is not
// changed: the copy is attached, its rows are put under a temporary order inside a transaction
// that is rolled back after the load. The result's header carries the original Nr and number and
// the scene is marked changed. Needs the open database outside a transaction; a damaged or
// missing copy gives ok false with the reason; busy (when given) tells that another program kept
// the base locked, so that the same load may be tried again. The copy is never changed.
OrderLoadResult LoadOrderRecovery(scene::Scene &scene, const QString &path, bool *busy = nullptr);

} // namespace orders
