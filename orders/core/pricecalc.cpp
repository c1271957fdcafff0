/*
 * Reads prices and catalogue objects through scene::CatalogueReader, re-prices an open order,
 * derives one price list from another, and loads and stores pricegroup records. CalcPrices first
 * loads the object-to-type and type-to-part maps and the target list into hashes. It then walks
 * the base list once and decides, for each record, whether to insert, update, amend, change only
 * the currency or skip. New and changed rows are collected in RowBatch objects and written in
 * batches inside one transaction. The database overloads of PriceOf and LookupObject build a
 * CatalogueReader on every call, while the reader overloads let a caller reuse one. The writers
 * catch failures, show them with a title naming the function, and return 0 or false.
 */
#include "pricecalc.h"

#include "cataloguereader.h"
#include "database.h"
#include "orderlines.h"
#include "progress.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace orders
{

using app::NzD;
using app::NzL;
using app::NzS;

PriceRec PriceOf(scene::CatalogueReader &catalogue, int priceList, int objectNr)
{
    PriceRec r;
    const scene::CataloguePrice p = catalogue.price(priceList, objectNr);
    // A missing price returns the defaults: price 0, currency 0, found false.
    if (!p.found) return r;
    r.Price = p.price;
    r.CurrencyType = std::uint8_t(p.currencyType);
    r.found = true;
    return r;
}

PriceRec PriceOf(db::Database &database, int priceList, int objectNr)
{
    scene::CatalogueReader catalogue(database);
    return PriceOf(catalogue, priceList, objectNr);
}

ObjectInfo LookupObject(db::Database &database, int objectNr, int priceList, bool skipSet)
{
    scene::CatalogueReader catalogue(database);
    return LookupObject(catalogue, objectNr, priceList, skipSet);
}

ObjectInfo LookupObject(scene::CatalogueReader &catalogue, int objectNr, int priceList, bool skipSet)
{
    ObjectInfo info;
    const std::optional<scene::CatalogueObject> o = catalogue.object(objectNr);
    // While a scene is loading the miss goes to ReportError, otherwise to a message box; either
    // way info keeps found false and empty fields.
    if (!o) {
        if (app::LoadingScene())
            app::ReportError(QStringLiteral("Загрузка длинномера: объект # %1 не найден").arg(objectNr));
        else
            app::ShowMsg(QStringLiteral("Объект № %1 не найден").arg(objectNr), app::IconCritical,
                         app::ButtonsOk, QStringLiteral("Установка параметров длинномеров"));
        return info;
    }
    info.found = true;
    info.Art = o->art;
    info.Name = o->name;
    // A missing price leaves Price and CurrencyType at 0 without any message; only a missing
    // object is reported.
    const PriceRec p = PriceOf(catalogue, priceList, objectNr);
    info.Price = p.Price;
    info.CurrencyType = p.CurrencyType;
    if (!skipSet) {
        // When an object is in several sets, the first ObjSet row by rowid decides.
        const QVariant s = catalogue.database().scalar(
            QStringLiteral("select SetNr from ObjSet where itemnr = ? order by rowid limit 1"), {objectNr});
        info.SetNr = int(NzL(s));
    }
    return info;
}

void RepriceOrder(scene::Scene &scene, OrderLines &lines)
{
    // The list is taken from the session, so session.PriceList must already hold the new list
    // before the call.
    const short list = scene.session().PriceList;
    db::Database &base = scene.workspace().database();
    for (scene::SceneObj &o : scene.SceneObjs) {
        // Deleted records, and records with no catalogue object (Object <= 0), keep their old
        // prices.
        if (o.Deleted || o.Object <= 0) continue;
        const PriceRec p = PriceOf(base, list, o.Object);
        o.Price = p.Price;
        o.CurrencyType = p.CurrencyType;
    }
    // Each set tally is priced by its set number, looked up as an object number in the same list.
    for (SetEntry &e : lines.SetTally) {
        const PriceRec p = PriceOf(base, list, e.SetNr);
        e.Price = p.Price;
        e.CurrencyType = p.CurrencyType;
    }
    // Special lines and lines with no object keep their typed price; every repriced line
    // recomputes its sum.
    for (OrderLine &l : lines.section(3).Lines) {
        if (l.Special || l.ObjIdx.empty()) continue;
        // A line is priced from its first object.
        const PriceRec p = PriceOf(base, list, l.ObjIdx.front());
        l.Price = p.Price;
        l.CurrencyType = p.CurrencyType;
        l.recalcSum();
    }
    // The lines are rebuilt only after every price above is updated, so the rebuild sees the new
    // values.
    ReFillData(scene, lines);
}

namespace
{

// Rows of one statement that takes many rows at once (a multi-row VALUES list), keyed by object so
// that a repeated object amends its pending row instead of adding a second one.
class RowBatch
{
public:
    // head and tail wrap the joined rows. headParams come before all row values, and tailParams
    // after them, matching where their placeholders stand: the updates batch binds now ahead of
    // the rows and targetList behind them.
    RowBatch(QString head, QString row, QString tail = QString(), QVariantList headParams = {},
             QVariantList tailParams = {})
        : m_head(std::move(head)), m_row(std::move(row)), m_tail(std::move(tail)),
          m_headParams(std::move(headParams)), m_tailParams(std::move(tailParams))
    {
    }
    // The first row of a batch starts the parameters with headParams, and the row's starting
    // position is remembered for amend. The hundredth row flushes at once, so at most Size rows
    // are pending.
    void put(db::Database &base, qint64 key, const QVariantList &values)
    {
        if (amend(key, values)) return;
        if (m_params.isEmpty()) m_params = m_headParams;
        m_pos.insert(key, int(m_params.size()));
        m_params += values;
        if (++m_rows == Size) flush(base);
    }
    // Replaces the pending row of the key; false when it has none.
    bool amend(qint64 key, const QVariantList &values)
    {
        // Only rows pending since the last flush can be amended; after a flush a repeated key
        // becomes a new row. values must have as many entries as m_row has placeholders.
        const auto at = m_pos.constFind(key);
        if (at == m_pos.cend()) return false;
        for (int i = 0; i < values.size(); ++i)
            m_params[at.value() + i] = values[i];
        return true;
    }
    void flush(db::Database &base)
    {
        // An empty batch issues no statement and adds no tail parameters, so a final flush is
        // harmless.
        if (m_rows == 0) return;
        // With three rows of "(?, ?, ?)" the statement is head + "(?, ?, ?), (?, ?, ?), (?, ?, ?)"
        // + tail.
        QStringList rows;
        for (int i = 0; i < m_rows; ++i)
            rows << m_row;
        m_params += m_tailParams;
        base.execute(m_head + rows.join(QStringLiteral(", ")) + m_tail, m_params);
        // The reset empties the key map as well, so keys from a sent statement are no longer
        // amendable.
        m_params.clear();
        m_pos.clear();
        m_rows = 0;
    }

private:
    static constexpr int Size = 100;
    QString m_head, m_row, m_tail;
    QVariantList m_headParams, m_tailParams;
    QVariantList m_params;
    // Maps each pending key to the index in m_params of its row's first value.
    QHash<qint64, int> m_pos;
    int m_rows = 0;
};

} // namespace

double DerivedPrice(double basePrice, double factor)
{
    // A zero price stays 0, and a factor of 1 returns the base unrounded, so unchanged sections
    // keep their exact values.
    if (basePrice == 0 || factor == 1) return basePrice;
    // The product is formed in double from the stored single: 3.4 * 1.1 must give 3.7, not 3.8.
    const double v = basePrice * factor;
    // Below 5, one decimal is kept: 4.37 * 1.1 = 4.807 gives 4.8. From 5 up, whole numbers are
    // used: 12 * 1.15 = 13.8 gives 14.
    return app::RoundMoney(v, basePrice < 5 ? 1 : 0);
}

CalcResult CalcPrices(scene::Workspace &workspace, int baseList, int targetList,
                      const std::array<double, 4> &factors, QString *error)
{
    app::Reporter &reporter = workspace.reporter();
    // The busy state set here is undone by reporter.restore on both the failure path and the
    // normal path.
    reporter.busy();
    app::WaitScope wait(reporter, QStringLiteral("Выполняется пересчет цен..."));
    db::Database &base = workspace.database();
    CalcResult result = CalcResult::Done;
    try {
        // Base records are read in rowid order; their count scales the progress bar.
        auto rows = base.query(
            QStringLiteral(
                "select object, Price, CurrencyType from price where pricegroup = ? order by rowid"),
            {baseList});
        const int count = rows->recordCount();
        // An empty base list opens no transaction and writes nothing.
        if (count == 0) {
            result = CalcResult::EmptyBase;
        } else {
            // The catalogue's types and parts, and what the target list holds now.
            QHash<qint64, qint64> objectType;
            // The two maps let each base record find its factor without a query per record.
            for (auto rs = base.query(QStringLiteral("select Nr, Type from object")); !rs->eof();
                 rs->moveNext())
                objectType.insert(NzL(rs->value(0)), NzL(rs->value(1)));
            QHash<qint64, qint64> typePart;
            for (auto rs = base.query(QStringLiteral("select Nr, Part from objtype")); !rs->eof();
                 rs->moveNext())
                typePart.insert(NzL(rs->value(0)), NzL(rs->value(1)));
            struct Stored {
                float price;
                qint64 currency;
            };
            QHash<qint64, Stored> target;
            // Rows are read newest first and QHash::insert replaces earlier values, so when an
            // object has several rows the one with the lowest rowid stays in the map.
            for (auto rs = base.query(QStringLiteral("select object, Price, CurrencyType from price where "
                                                     "pricegroup = ? order by rowid desc"),
                                      {targetList});
                 !rs->eof(); rs->moveNext())
                target.insert(NzL(rs->value(0)), {float(NzD(rs->value(1))), NzL(rs->value(2))});

            // Every delete, insert and update below runs in this transaction and stamps dtchange
            // with the same time.
            db::Transaction tx(base);
            const QVariant now = db::now();
            // New and changed prices are written a hundred at a time: one statement per record
            // would cost more than all the reading.
            RowBatch inserts(
                QStringLiteral(
                    "insert into price (pricegroup, object, Price, CurrencyType, dtchange) values "),
                QStringLiteral("(?, ?, ?, ?, ?)"));
            // column1 is the object, column2 the price and column3 the currency, in the order of
            // each "(?, ?, ?)" row.
            RowBatch updates(
                QStringLiteral("update price set Price = v.column2, CurrencyType = v.column3, dtchange = ? "
                               "from (values "),
                QStringLiteral("(?, ?, ?)"),
                QStringLiteral(") as v where price.pricegroup = ? and price.object = v.column1"), {now},
                {targetList});
            const QString updateCurrency =
                QStringLiteral("update price set CurrencyType = ? where pricegroup = ? and object = ?");
            // This delete has no pricegroup condition, so it removes the object from every list.
            const QString removeObject = QStringLiteral("delete from price where object = ?");
            int k = 0;
            for (rows->moveFirst(); !rows->eof(); rows->moveNext(), ++k) {
                // Progress is updated every 1024 records: at records 0, 1024, 2048 and so on, each
                // time as a share of count.
                if ((k & 1023) == 0) wait.setProc(double(k) / count);
                const qint64 object = NzL(rows->value(0));
                const auto type = objectType.constFind(object);
                if (type == objectType.cend()) {
                    base.execute(removeObject, {object});
                    // The object also leaves the target map, so the map matches the deleted rows.
                    target.remove(object);
                    continue;
                }
                // A type with no objtype row keeps factor 1, so its price is copied unchanged;
                // part 7, for example, would use factors[3].
                double factor = 1;
                const auto part = typePart.constFind(type.value());
                if (part != typePart.cend()) {
                    const qint64 p = part.value();
                    factor = p == 1               ? factors[0]
                             : p == 2             ? factors[1]
                             : (p == 3 || p == 0) ? factors[2]
                                                  : factors[3];
                }
                // The base price is narrowed to float first, as the stored single-precision value,
                // before DerivedPrice multiplies in double.
                const float basePrice = float(NzD(rows->value(1)));
                const qint64 currency = NzL(rows->value(2));
                const double price = DerivedPrice(double(basePrice), factor);
                const auto stored = target.find(object);
                // A new object is inserted and recorded in target, so a repeated base record
                // amends the pending insert instead of adding a second row.
                if (stored == target.end()) {
                    inserts.put(base, object, {targetList, object, price, currency, now});
                    target.insert(object, {float(price), currency});
                } else if (inserts.amend(object, {targetList, object, price, currency, now})) {
                    *stored = {float(price), currency}; // a repeated base record of a new price
                } else if (stored->price != float(price)) {
                    // Stored and new prices are compared as float. An equal price with the same
                    // currency writes nothing.
                    updates.put(base, object, {object, price, currency});
                    *stored = {float(price), currency};
                } else if (stored->currency != currency) {
                    // A pending update row already carries the new currency; otherwise a single
                    // statement changes only CurrencyType and leaves dtchange alone.
                    if (!updates.amend(object, {object, price, currency}))
                        base.execute(updateCurrency, {currency, targetList, object});
                    stored->currency = currency;
                }
            }
            // The remaining rows are sent before the commit, inserts first.
            inserts.flush(base);
            updates.flush(base);
            wait.setProc(1);
            tx.commit();
        }
    } catch (const std::exception &e) {
        reporter.restore();
        const QString text = QString::fromUtf8(e.what());
        // The message is also returned through error when the caller passes one; it is shown in
        // every case.
        if (error) *error = text;
        app::ShowMsg(text, app::IconCritical, app::ButtonsOk, QStringLiteral("CalcPrices"));
        return CalcResult::Failed;
    }
    reporter.restore();
    if (result == CalcResult::EmptyBase)
        app::ShowMsg(QStringLiteral(
                         "Прайс-лист, на основании которого должны формироваться цены, не содержит записей"),
                     app::IconCritical);
    else
        app::ShowMsg(QStringLiteral("Пересчет цен успешно завершен"), app::IconInformation);
    return result;
}

// ---- stored price lists

std::optional<PriceGroupRec> LoadPriceGroup(db::Database &database, int nr)
{
    // When Nr repeats, the first row by rowid is used.
    auto rs =
        database.query(QStringLiteral("select * from pricegroup where Nr = ? order by rowid limit 1"), {nr});
    if (rs->eof()) return std::nullopt;
    PriceGroupRec r;
    r.Nr = nr;
    r.Name = NzS(rs->value(QStringLiteral("Name")));
    r.Deleted = NzL(rs->value(QStringLiteral("Deleted"))) != 0;
    r.BaseNr = int(NzL(rs->value(QStringLiteral("BPGnr"))));
    // A Null percentage stays at 100, and Percents is set only if at least one column is not Null.
    // BPGproc2 = 12.5 with the others Null gives {100, 12, 100, 100}, because rounding goes half
    // to even; the clamp keeps the value within int.
    std::array<int, 4> p{100, 100, 100, 100};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const QVariant v = rs->value(QStringLiteral("BPGproc%1").arg(i + 1));
        if (v.isNull()) continue;
        p[size_t(i)] = int(std::clamp<qint64>(app::RoundHalfEven(NzD(v)), -1000000, 1000000));
        any = true;
    }
    if (any) r.Percents = p;
    return r;
}

std::vector<ListItem> OtherPriceLists(db::Database &database, int ownNr)
{
    std::vector<ListItem> items;
    // Deleted lists are included; only ownNr is left out.
    auto rs = database.query(QStringLiteral("select Nr, Name from pricegroup where Nr <> ? order by Name"),
                             {ownNr});
    for (; !rs->eof(); rs->moveNext())
        items.push_back({NzS(rs->value(1)), int(NzL(rs->value(0)))});
    return items;
}

int StorePriceGroup(db::Database &base, const PriceGroupRec &rec)
{
    try {
        // A BaseNr of 0 or below is stored as 0.
        const QVariant baseNr = rec.BaseNr > 0 ? QVariant(rec.BaseNr) : QVariant(0);
        // An existing Nr is updated in place and keeps its Ord. An Nr given but not yet present is
        // inserted under that number.
        if (rec.Nr > 0 && LoadPriceGroup(base, rec.Nr)) {
            base.execute(
                QStringLiteral("update pricegroup set Name = ?, Deleted = ?, BPGnr = ? where Nr = ?"),
                {rec.Name, rec.Deleted, baseNr, rec.Nr});
            return rec.Nr;
        }
        const int nr = rec.Nr > 0 ? rec.Nr : int(base.newKey(QStringLiteral("pricegroup")));
        const qint64 ord = base.newKey(QStringLiteral("pricegroup"), QStringLiteral("Ord"));
        base.execute(
            QStringLiteral("insert into pricegroup (Nr, Name, Ord, Deleted, BPGnr) values (?, ?, ?, ?, ?)"),
            {nr, rec.Name, ord, rec.Deleted, baseNr});
        return nr;
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("StorePriceGroup"));
        return 0;
    }
}

bool StorePriceGroupPercents(db::Database &database, int nr,
                             const std::optional<std::array<int, 4>> &percents)
{
    try {
        QVariantList params;
        for (int i = 0; i < 4; ++i)
            params << (percents ? QVariant((*percents)[size_t(i)]) : QVariant(QMetaType::fromType<int>()));
        params << nr;
        database.execute(
            QStringLiteral(
                "update pricegroup set BPGproc1 = ?, BPGproc2 = ?, BPGproc3 = ?, BPGproc4 = ? where Nr = ?"),
            params);
        return true;
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("StorePriceGroupPercents"));
        return false;
    }
}

} // namespace orders
