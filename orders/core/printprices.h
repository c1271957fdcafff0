#pragma once
// Printed price lists: for one price list and either the objects of one product group or the
// objects that belong to no suite, one block per chosen object type with every object's article,
// name, currency and price, written as a spreadsheet document.

#include "preface.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db
{
class Database;
}

namespace orders
{

// Which objects a price list prints.
enum class PriceSide { Suites = 0, Free = 1 }; // "Объекты гарнитуров", "Свободные объекты"
QStringList PriceSideNames();

// An object type as the type list shows it.
struct PriceTypeItem {
    QString text; // the name; two blanks in front for a child of type 100, " +" at the end when
                  // types printed with it follow
    int type = 0; // objtype.Nr
    bool checked = false;
};

// Every price list in its own order (text Name, data Nr).
std::vector<ListItem> PrintablePriceLists(db::Database &db);
// The list the dialog proposes: defaults.nrpricelist (0 when not set).
int DefaultPrintPriceList(db::Database &db);
// The product groups in name order, without group 0.
std::vector<ListItem> PrintableGroups(db::Database &db);

// The type list, walked in the types' order (parent, then Ord). Types joined to suites for
// PriceSide::Suites, the others for PriceSide::Free; types numbered 0 or named with at most three
// characters are left out. With a group (Suites only, group != 0) a type is listed when the group
// has an object of it; items start checked. Otherwise types without prices and type 100 itself
// are left out, a type whose name begins with "..." is printed with the item before it (which
// gets " +"), a child of type 100 is indented by two blanks and gets " +" when it has children of
// its own; items start unchecked for the free objects.
std::vector<PriceTypeItem> PriceTypeList(db::Database &db, PriceSide side, int group);

// The types a checked item prints, in printing order: the type alone when its text does not end
// in " +"; for an indented item the type and all its descendants, level by level; otherwise the
// type and the "..." types that follow it in Ord order.
std::vector<int> TypesOfItem(db::Database &db, const PriceTypeItem &item);

// One printed line.
struct PriceLine {
    QString art, name;
    bool priced = false; // a price record with a price other than 0
    int currency = 0;    // 0 "$", 1 "€", 2 "руб."
    double price = 0;
};
// "$", "€" or "руб." for a currency type.
QString CurrencySign(int currency);

// One block of the document: the heading and the lines of all the item's types.
struct PriceBlock {
    QString heading;
    std::vector<PriceLine> lines;
};
// The objects of a type (of group, when not 0) in name order with their price in priceList.
std::vector<PriceLine> PriceLinesOfType(db::Database &db, int type, int priceList, int group);

struct PricePrintRequest {
    int priceList = 0;
    int group = 0;                    // the product group for PriceSide::Suites, 0 for the free objects
    std::vector<PriceTypeItem> items; // the checked ones are printed
    QDate date = QDate::currentDate();
};
// Reports the share done (0..1) while the blocks are gathered.
using PriceProgress = std::function<void(double share)>;

std::vector<PriceBlock> CollectPriceBlocks(db::Database &db, const PricePrintRequest &request,
                                           const PriceProgress &progress = {});

// Writes the price list into a workbook at path: a1 "Прайс-лист "<name>"", a2 "Гарнитур <group>"
// (row 2 hidden for the free objects), c1 the date; from row 3 on each block's heading (A:D merged,
// bold italics, centred) and its lines (A article, B name, C currency and D price when priced),
// with the lines between the columns and rows. False (with a message) when nothing is checked, the
// list or the group is not found, or the file could not be written; an existing file stays then.
bool WritePriceList(db::Database &db, const PricePrintRequest &request, const QString &path, QString *error,
                    const PriceProgress &progress = {});

// The command line's price list: every type the list offers for the group (for the free objects
// when group is 0) is printed.
bool WriteWholePriceList(db::Database &db, int priceList, int group, const QString &path, QString *error);

// The functions above on one database, for the dialog and the command line.
class PriceListPrinter
{
public:
    explicit PriceListPrinter(db::Database &db) : m_db(&db) {}

    std::vector<ListItem> priceLists() const { return PrintablePriceLists(*m_db); }
    int defaultPriceList() const { return DefaultPrintPriceList(*m_db); }
    std::vector<ListItem> groups() const { return PrintableGroups(*m_db); }
    std::vector<PriceTypeItem> typeList(PriceSide side, int group) const
    {
        return PriceTypeList(*m_db, side, group);
    }
    bool write(const PricePrintRequest &request, const QString &path, QString *error,
               const PriceProgress &progress = {}) const
    {
        return WritePriceList(*m_db, request, path, error, progress);
    }
    bool writeWhole(int priceList, int group, const QString &path, QString *error) const
    {
        return WriteWholePriceList(*m_db, priceList, group, path, error);
    }

private:
    db::Database *m_db;
};

// The document's file name for a list: "Прайс-лист <name>.xlsx" with characters that file names
// cannot hold replaced by "_".
QString PriceListFileName(const QString &listName);

} // namespace orders
