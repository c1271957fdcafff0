#pragma once
// Prices from the price lists: looking up an object's price, re-pricing an order for another
// list, deriving one list from another with a percentage per section, and the stored price lists
// the price-list dialog edits.

#include "preface.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace scene
{
class CatalogueReader;
class Scene;
class Workspace;
} // namespace scene
namespace db
{
class Database;
}

namespace orders
{

struct OrderLines;

struct PriceRec {
    float Price = 0;
    std::uint8_t CurrencyType = 0;
    bool found = false;
};
// The price of an object in a list (table price, index "pgobj"); 0 in dollars when missing.
// The catalogue reader's price; the database form reads it with a reader of its own.
PriceRec PriceOf(scene::CatalogueReader &catalogue, int priceList, int objectNr);
PriceRec PriceOf(db::Database &database, int priceList, int objectNr);

// What LookupObject reads for a catalogue object.
struct ObjectInfo {
    QString Art, Name;
    float Price = 0;
    std::uint8_t CurrencyType = 0;
    int SetNr = 0; // the set the object belongs to (ObjSet), 0 when none or skipped
    bool found = false;
};
// The object's article and name, its price in the list and, unless skipSet, its set number. A
// missing object shows "Объект № <nr> не найден" (or reports it while a scene is being loaded).
ObjectInfo LookupObject(scene::CatalogueReader &catalogue, int objectNr, int priceList, bool skipSet = false);
ObjectInfo LookupObject(db::Database &database, int objectNr, int priceList, bool skipSet = false);

// Re-reads the price of every live record, every set and every user line from the price list in
// force (the scene's session) in the scene's database and rebuilds the lines.
void RepriceOrder(scene::Scene &scene, OrderLines &lines);

// The price a derivation gives: unchanged for 0 or a factor of 1; else price * factor, rounded to
// one decimal when the base price is below 5, to a whole number otherwise.
double DerivedPrice(double basePrice, double factor);

enum class CalcResult { Done, EmptyBase, Failed };
// Derives the target list from the base list in one transaction. factors: "Мебель", "Техника",
// "Фурнитура", "Столешницы" (1 = unchanged), chosen by the object's objtype.Part (1, 2, 3 or 0, other).
// A base record whose object is gone removes that object's prices from every list. On a failure
// nothing is changed; the message is shown with the title "CalcPrices" and returned in error.
// Progress and the hourglass go to the workspace's reporter.
CalcResult CalcPrices(scene::Workspace &workspace, int baseList, int targetList,
                      const std::array<double, 4> &factors, QString *error = nullptr);

// ---- stored price lists (pricegroup)

struct PriceGroupRec {
    int Nr = 0;
    QString Name;
    bool Deleted = false;
    int BaseNr = 0;                             // BPGnr, 0 for none
    std::optional<std::array<int, 4>> Percents; // BPGproc1..4; none when Null
};
std::optional<PriceGroupRec> LoadPriceGroup(db::Database &database, int nr);
// Every other price list in name order.
std::vector<ListItem> OtherPriceLists(db::Database &database, int ownNr);
// Stores name, Deleted and base list; a list with Nr 0 gets a new number (returned) at the end of
// the order. Returns 0 on a failure (shown).
int StorePriceGroup(db::Database &database, const PriceGroupRec &rec);
// Stores the percentages (Null when none).
bool StorePriceGroupPercents(db::Database &database, int nr,
                             const std::optional<std::array<int, 4>> &percents);

} // namespace orders
