#include "orderload.h"

#include "database.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

namespace orders
{

OrderLoadResult LoadOrderWithLines(scene::Scene &scene, qint64 nr)
{
    OrderLoadResult r;
    if (!scene.hasWorkspace()) {
        r.error = QStringLiteral("База данных не открыта");
        return r;
    }
    db::Database *database = &scene.workspace().database();
    QStringList headerProblems;
    const std::optional<OrderHeader> header =
        ReadOrderHeader(*database, nr, ReadRoomDefaults(*database), &headerProblems);
    if (!header) {
        r.error = QStringLiteral("Заказ № %1 не найден").arg(nr);
        return r;
    }
    r.header = *header;
    app::Session &session = scene.session();
    session.CurrRate[0] = header->dollar;
    session.CurrRate[1] = header->euro;
    session.OrderPriceList = short(header->priceListNr);
    app::SetPriceList(session.OrderPriceList, session.PriceList);
    // The session's designer stays the one chosen on the start screen: new and derived orders are
    // credited to them, not to the designer of the order opened last (the header keeps that one).

    const LoadSceneResult loaded = LoadScene(scene, nr);
    if (!loaded.ok) {
        r.error = loaded.error;
        return r;
    }
    r.messages = headerProblems + loaded.messages;
    for (int s = 0; s < 3; ++s) {
        SectionLines &sec = r.lines.Sections[size_t(s)];
        sec.AddNr = header->add[size_t(s)].nr;
        sec.AddRate = header->add[size_t(s)].rate;
        sec.DisNr = header->dis[size_t(s)].nr;
        sec.DisRate = header->dis[size_t(s)].rate;
    }
    // The user's lines in stored order, then the rebuild as the title sheet does it (the computed
    // lines after them, section 3 sorted): lines of equal keys come back in the order they had.
    SectionLines &third = r.lines.Sections[2];
    for (const StoredAccessory &a : loaded.accessories)
        third.Lines.push_back(
            StoredAccessoryLine(*database, a.object, a.quantity, a.price, a.addSum, a.unit, a.currencyType));
    ReFillData(scene, r.lines);
    r.lines.KeptRows = loaded.kept;
    CalcTotals(r.lines, session.CurrRate);
    r.ok = true;
    return r;
}

} // namespace orders
