#pragma once
// What the start screen reads and stores: designers, price lists, rates, and the choice of a section.

#include "settings.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace db
{
class Database;
}

namespace orders
{

struct ListItem {
    QString text;
    int data = 0;
};

// Sections of the start screen, in list order.
enum Section {
    SectionDesign = 0,
    SectionConstructor = 1,
    SectionXEdit = 2,
    SectionSetup = 3,
    SectionExchange = 4
};
QStringList SectionNames();
// Actions of the exchange section, in list order (two empty separators).
QStringList ExchangeActionNames();

// Designers in name order, without the soft-deleted ones.
std::vector<ListItem> LoadDesigners(db::Database &database);
// Price lists in their own order, without the deleted ones.
std::vector<ListItem> LoadPriceLists(db::Database &database);
// The price list proposed on the start screen (defaults.nrpricelist, Null as 0).
short ProposedPriceList(db::Database &database);
// Index in items whose data is nr, else 0 (or -1 for an empty list).
int IndexOfData(const std::vector<ListItem> &items, int nr);

// "$:" + dollar + ", €:" + euro, written with "." as the decimal separator.
QString CurrencyCaption(const app::Session &session);
// The rate as typed text in a dialog: the text is read after a "0" prefix; only values above 0 count.
void ApplyTypedRate(app::Session &session, int currency, const QString &typed);

// Writes CurrRate[0..1] to setup when they differ from the stored values.
void StoreRatesIfChanged(db::Database &database, const app::Session &session);

// Applies the design section's choice: the designer, and the price list (stored as the new
// proposal when it differs). Returns false when no designer was chosen.
bool ApplyDesignChoice(db::Database &database, app::Session &session, const ListItem *designer,
                       const ListItem *priceList, short proposed);
// Sets the section flags for sections 1 to 3.
void ApplySectionFlags(app::Session &session, int section);

// The file names the exchange actions propose (setup.ExpFileName1c / setup.ImpFileName).
QString StoredFileName(db::Database &database, int action);
void StoreFileName(db::Database &database, int action, const QString &fileName);

} // namespace orders
