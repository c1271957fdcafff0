#pragma once
// The one reader of the catalogue: objects, makets, prices and types, with the few queries the
// program needs. Every module asks it instead of reading the catalogue tables itself; what is
// read often is kept per workspace (Workspace::catalogue()).
//
// What was read stays valid while nothing has written to the database since: a write made on this
// connection or committed by another copy of the program working on the same base drops what was
// kept, so a caller always sees what a fresh query would give. Reading throws db::DbError.

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace db
{
class Database;
}

namespace scene
{

// The fields of an `object` row the program uses; Null numbers read as 0.
struct CatalogueObject {
    std::int32_t nr = 0;
    QString art;
    QString name;
    int type = 0;
    int group = 0; // Grp
    int unit = 0;
    bool hasModel = false; // Model is not Null
    int model = 0;
    int interChangeGroup = 0;
    std::int32_t defaultColor = 0;
    std::int32_t defaultColorNr = 0;
    bool needReCalc = false;
    bool deleted = false;
};

// The header of a stored model (objmodel).
struct CatalogueModel {
    int nr = 0;
    QString name;
    int type = 0;
    double width = 0, height = 0, depth = 0, placeHeight = 0;
    int orientation = 0;
    int dLeft = 0, dRight = 0, dBack = 0;
    QString xfile; // trimmed
};

// An object type (objtype).
struct CatalogueType {
    int nr = 0;
    QString name;
    int parent = 0;
    int kind = 0; // objtype.Type: 1 for a maket type
    int part = 0;
    std::int32_t color = 0;
};

// The price of an object in a price list, with its currency; found is false when the list has
// no price for it (price and currency are 0 then).
struct CataloguePrice {
    bool found = false;
    float price = 0;
    int currencyType = 0;
    bool operator==(const CataloguePrice &) const = default;
};

class CatalogueReader
{
public:
    explicit CatalogueReader(db::Database &database);

    db::Database &database() const { return m_db; }

    // The object row; nothing for an unknown number.
    std::optional<CatalogueObject> object(std::int32_t nr);
    // The model header; nothing for an unknown number.
    std::optional<CatalogueModel> model(int nr);
    // The object type; nothing for an unknown number.
    std::optional<CatalogueType> type(int nr);
    // The object's price in price list priceList (the first row when there are several).
    CataloguePrice price(int priceList, std::int32_t object);

private:
    // What the database says of its changes; empty when the engine cannot say.
    QString changeStamp();
    // The kept value of key, or what read() gives (and is kept).
    template <class Map, class Key, class Read>
    typename Map::mapped_type cached(Map &map, const Key &key, Read read);

    db::Database &m_db;
    QString m_stamp;
    QHash<std::int32_t, std::optional<CatalogueObject>> m_objects;
    QHash<int, std::optional<CatalogueModel>> m_models;
    QHash<int, std::optional<CatalogueType>> m_types;
    QHash<std::pair<int, std::int32_t>, CataloguePrice> m_prices;
};

} // namespace scene
