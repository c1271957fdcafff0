/*
 * Reads catalogue rows by number through parameterised queries and keeps the results in four
 * hashes, keyed by number or by the pair of price list and object. Each public reader hands a
 * lambda to cached(), which returns a kept value only while the database's change stamp is the
 * same as when it was taken. Any change clears all four hashes at once. Missing rows are kept too,
 * as an empty optional or as a price with found false.
 */
#include "cataloguereader.h"

#include "database.h"
#include "dberror.h"
#include "utilities.h"

namespace scene
{

using app::NzD;
using app::NzL;
using app::NzS;

CatalogueReader::CatalogueReader(db::Database &database) : m_db(database) {}

QString CatalogueReader::changeStamp()
{
    // The connection's own changes and the commits of other connections since it opened: while
    // both stay the same, nothing kept can be stale.
    try {
        // total_changes() counts this connection's writes, and data_version changes when another
        // connection commits. So the joined text differs after any write this connection can see.
        return NzS(m_db.scalar(QStringLiteral(
            "select total_changes() || ':' || (select data_version from pragma_data_version)")));
    } catch (const db::DbError &) {
        // An engine that cannot answer gives an empty stamp, and cached() then keeps nothing.
        return QString();
    }
}

template <class Map, class Key, class Read>
typename Map::mapped_type CatalogueReader::cached(Map &map, const Key &key, Read read)
{
    // A stamp is read only on a hit. On a miss the held stamp is not checked again: the fresh read
    // is kept under it, and the next hit that finds a different stamp clears it with the rest.
    if (auto it = map.constFind(key); it != map.constEnd()) {
        const QString stamp = changeStamp();
        // Only a non-empty stamp equal to the held one returns the kept value.
        if (!stamp.isEmpty() && stamp == m_stamp) return *it;
        // Something was written since: everything kept may be stale.
        m_objects.clear();
        m_models.clear();
        m_types.clear();
        m_prices.clear();
        // The new stamp is held, so values read from now on are kept under it. An empty stamp here
        // sends the hit on to a fresh read that is not kept.
        m_stamp = stamp;
    } else if (m_stamp.isEmpty()) {
        // The stamp is taken before the first read, so a write after it drops that read too.
        m_stamp = changeStamp();
    }
    typename Map::mapped_type value = read();
    // Misses are stored as well, so an unknown number is not queried again until the stamp
    // changes.
    if (!m_stamp.isEmpty()) map.insert(key, value);
    return value;
}

std::optional<CatalogueObject> CatalogueReader::object(std::int32_t nr)
{
    return cached(m_objects, nr, [&] {
        // The clause "order by rowid limit 1" takes the row with the lowest rowid when a number
        // occurs more than once.
        auto rs = m_db.query(QStringLiteral("select Art, Name, Type, Grp, Unit, Model, InterChangeGroup, "
                                            "defaultcolor, defaultcolornr, NeedReCalc, Deleted from object "
                                            "where Nr = ? order by rowid limit 1"),
                             {nr});
        std::optional<CatalogueObject> o;
        if (!rs->eof()) {
            o.emplace();
            o->nr = nr;
            o->art = NzS(rs->value(0));
            o->name = NzS(rs->value(1));
            o->type = int(NzL(rs->value(2)));
            o->group = int(NzL(rs->value(3)));
            o->unit = int(NzL(rs->value(4)));
            const QVariant model = rs->value(5);
            // hasModel tells a Null Model apart from a stored 0, which NzL reads the same way.
            o->hasModel = model.isValid() && !model.isNull();
            o->model = int(NzL(model));
            o->interChangeGroup = int(NzL(rs->value(6)));
            o->defaultColor = std::int32_t(NzL(rs->value(7)));
            o->defaultColorNr = std::int32_t(NzL(rs->value(8)));
            // NeedReCalc and Deleted are read as numbers, and any non-zero value counts as true.
            o->needReCalc = NzD(rs->value(9)) != 0;
            o->deleted = NzD(rs->value(10)) != 0;
        }
        return o;
    });
}

std::optional<CatalogueModel> CatalogueReader::model(int nr)
{
    return cached(m_models, nr, [&] {
        auto rs =
            m_db.query(QStringLiteral("select Name, Type, Width, Height, Depth, PlaceHeight, orientation, "
                                      "dLeft, dRight, dBack, xfile from objmodel where Nr = ? "
                                      "order by rowid limit 1"),
                       {nr});
        std::optional<CatalogueModel> m;
        if (!rs->eof()) {
            m.emplace();
            m->nr = nr;
            m->name = NzS(rs->value(0));
            m->type = int(NzL(rs->value(1)));
            m->width = NzD(rs->value(2));
            m->height = NzD(rs->value(3));
            m->depth = NzD(rs->value(4));
            m->placeHeight = NzD(rs->value(5));
            m->orientation = int(NzL(rs->value(6)));
            m->dLeft = int(NzL(rs->value(7)));
            m->dRight = int(NzL(rs->value(8)));
            m->dBack = int(NzL(rs->value(9)));
            m->xfile = NzS(rs->value(10)).trimmed();
        }
        return m;
    });
}

std::optional<CatalogueType> CatalogueReader::type(int nr)
{
    return cached(m_types, nr, [&] {
        auto rs = m_db.query(
            QStringLiteral(
                "select Name, Parent, Type, Part, Color from objtype where Nr = ? order by rowid limit 1"),
            {nr});
        std::optional<CatalogueType> t;
        if (!rs->eof()) {
            t.emplace();
            t->nr = nr;
            t->name = NzS(rs->value(0));
            t->parent = int(NzL(rs->value(1)));
            t->kind = int(NzL(rs->value(2)));
            t->part = int(NzL(rs->value(3)));
            t->color = std::int32_t(NzL(rs->value(4)));
        }
        return t;
    });
}

CataloguePrice CatalogueReader::price(int priceList, std::int32_t object)
{
    // The key is the pair of list and object. When the list has no row for the object, the result
    // is a CataloguePrice with found false and zeros, and that result is kept as well.
    return cached(m_prices, std::pair<int, std::int32_t>{priceList, object}, [&] {
        auto rs = m_db.query(QStringLiteral("select Price, CurrencyType from price where pricegroup = ? and "
                                            "object = ? order by rowid limit 1"),
                             {priceList, object});
        CataloguePrice p;
        if (!rs->eof()) {
            p.found = true;
            p.price = float(NzD(rs->value(0)));
            p.currencyType = int(NzL(rs->value(1)));
        }
        return p;
    });
}

} // namespace scene
