/*
 * Writes an order in one transaction: copies the section additions and discounts into the header,
 * writes the header row, then the scene with the accessory lines of section 3, and commits only
 * when all of these succeed.
 */
#include "pendingstore.h"
#include "database.h"
#include "scenestore.h"
namespace orders
{
StoreOrderResult StoreOrder(db::Database &database, const scene::Scene &scene, OrderHeader &header,
                            const OrderLines &lines)
{
    StoreOrderResult r;
    // Nr and Num are kept before the header is touched and put back in the catch; the add and dis
    // values written below stay changed after a failure.
    const OrderHeader before = header;
    try {
        db::Transaction tx(database);
        for (int s = 0; s < 3; ++s) {
            header.add[size_t(s)] = {lines.Sections[size_t(s)].AddNr, lines.Sections[size_t(s)].AddRate,
                                     lines.Sections[size_t(s)].AddSum};
            header.dis[size_t(s)] = {lines.Sections[size_t(s)].DisNr, lines.Sections[size_t(s)].DisRate,
                                     lines.Sections[size_t(s)].DisSum};
        }
        WriteOrderHeader(database, header);
        std::vector<StoredAccessory> acc;
        for (const OrderLine &l : lines.section(3).Lines)
            if (!l.Special && !l.ObjIdx.empty()) {
                StoredAccessory a;
                a.object = l.ObjIdx[0];
                a.quantity = l.Qty;
                a.price = l.Price;
                a.addSum = l.AddSum;
                a.unit = l.Unit;
                a.currencyType = l.CurrencyType;
                acc.push_back(a);
            }
        const SaveSceneResult s = SaveScene(scene, header.nr, acc);
        if (!s.ok) throw std::runtime_error(s.error.toStdString());
        tx.commit();
        r.ok = true;
    } catch (const std::exception &e) {
        header.nr = before.nr;
        header.num = before.num;
        r.error = QString::fromUtf8(e.what());
    }
    return r;
}
bool WriteOrderRecovery(const QString &, const scene::Scene &, const OrderHeader &, const OrderLines &,
                        QString *)
{
    return false;
}
std::optional<RecoveryInfo> ReadRecoveryInfo(const QString &)
{
    return std::nullopt;
}
OrderLoadResult LoadOrderRecovery(scene::Scene &, const QString &)
{
    return {};
}
} // namespace orders
