/*
 * Declares a StoreOrder with the result it fills, and the recovery copy's info with its write,
 * read and load functions, for pendingstore.cpp.
 */
#pragma once
// Temporary: stands in for the order store until it lands.
#include "orderload.h"
#include <QDateTime>
#include <optional>
namespace db
{
class Database;
}
namespace orders
{
// pendingstore.cpp's StoreOrder sets ok, and error on failure; objectRows and left keep their
// defaults.
struct StoreOrderResult {
    bool ok = false;
    QString error;
    int objectRows = 0;
    QStringList left;
};
StoreOrderResult StoreOrder(db::Database &database, const scene::Scene &scene, OrderHeader &header,
                            const OrderLines &lines);
struct RecoveryInfo {
    qint64 nr = -1, num = 0;
    QString name;
    QDateTime saved;
};
bool WriteOrderRecovery(const QString &path, const scene::Scene &scene, const OrderHeader &header,
                        const OrderLines &lines, QString *error);
std::optional<RecoveryInfo> ReadRecoveryInfo(const QString &path);
OrderLoadResult LoadOrderRecovery(scene::Scene &scene, const QString &path);
} // namespace orders
