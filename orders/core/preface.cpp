/*
 * Reads and writes what the start screen needs from the database: live designers and price lists
 * as text/number pairs, the proposed price list, the currency rates and the exchange actions' file
 * names. It also turns the user's choices into session state. The two load functions walk a table
 * cursor in a chosen index and then put an index back, so later users of the same cursor find it
 * set. Every writer works on the first row of a single-row table: addNew when the table is empty,
 * edit otherwise, then setValue and update.
 */
#include "preface.h"

#include "database.h"
#include "settings.h"
#include "utilities.h"

namespace orders
{

using app::NzD;
using app::NzL;
using app::NzS;

QStringList SectionNames()
{
    // Position i in this list is Section value i, because ApplySectionFlags receives a list
    // position; inserting a name shifts every later section.
    return {QStringLiteral("Дизайн интерьеров"), QStringLiteral("Конструирование макетов"),
            QStringLiteral("Редактирование макетов X"), QStringLiteral("Модификация справочников"),
            QStringLiteral("Импорт / экспорт")};
}

QStringList ExchangeActionNames()
{
    // fileField keys on positions 0 and 5, so moving an entry changes which setup field that
    // action reads and writes.
    return {QStringLiteral("Экспорт данных в 1С"), QString(), QStringLiteral("Импорт базы данных"),
            QStringLiteral("Экспорт базы данных"), QString(), QStringLiteral("Импорт всей базы объектов")};
}

std::vector<ListItem> LoadDesigners(db::Database &database)
{
    std::vector<ListItem> items;
    db::Cursor &t = database.table(QStringLiteral("trader"));
    // The cursor's current index is kept so it can be restored after the walk in name order.
    const QString resting = t.index();
    t.setIndex(QStringLiteral("name"));
    for (t.moveFirst(); !t.eof(); t.moveNext()) {
        // Records with a nonzero Deleted flag are skipped.
        if (NzL(t.value(QStringLiteral("Deleted"))) != 0) continue;
        items.push_back({NzS(t.value(QStringLiteral("Name"))), int(NzL(t.value(QStringLiteral("Nr"))))});
    }
    // An index that was empty before the walk becomes "nr" rather than staying "name"; otherwise
    // the saved index returns.
    t.setIndex(resting.isEmpty() ? QStringLiteral("nr") : resting);
    return items;
}

std::vector<ListItem> LoadPriceLists(db::Database &database)
{
    std::vector<ListItem> items;
    db::Cursor &p = database.table(QStringLiteral("pricegroup"));
    const QString resting = p.index();
    // setIndex is called only when the cursor is not already on "ord" in any letter case.
    if (resting.compare(QLatin1String("ord"), Qt::CaseInsensitive) != 0) p.setIndex(QStringLiteral("ord"));
    for (p.moveFirst(); !p.eof(); p.moveNext()) {
        if (NzL(p.value(QStringLiteral("Deleted"))) != 0) continue;
        items.push_back({NzS(p.value(QStringLiteral("Name"))), int(NzL(p.value(QStringLiteral("Nr"))))});
    }
    // Unlike LoadDesigners, an empty saved index leaves the cursor on "ord".
    if (!resting.isEmpty()) p.setIndex(resting);
    return items;
}

short ProposedPriceList(db::Database &database)
{
    db::Cursor &d = database.table(QStringLiteral("defaults"));
    // Only the first row of defaults is read; an empty table proposes list 0.
    d.moveFirst();
    if (d.eof()) return 0;
    return short(NzL(d.value(QStringLiteral("nrpricelist"))));
}

int IndexOfData(const std::vector<ListItem> &items, int nr)
{
    // A miss falls back to the first item, so a non-empty list always preselects something: items
    // with data 3 and 7 and nr 5 give 0.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].data == nr) return int(i);
    return items.empty() ? -1 : 0;
}

static QString rateText(float rate)
{
    // Single precision shows at most seven significant digits, always with ".".
    return QString::number(double(rate), 'g', 7);
}

QString CurrencyCaption(const app::Session &session)
{
    // Rates 31.5 and 34.25 give "$:31.5, €:34.25".
    return QStringLiteral("$:") + rateText(session.CurrRate[0]) + QStringLiteral(", €:") +
           rateText(session.CurrRate[1]);
}

void ApplyTypedRate(app::Session &session, int currency, const QString &typed)
{
    // Only 0 (dollar) and 1 (euro) index CurrRate; any other currency is ignored without a
    // message.
    if (currency < 0 || currency > 1) return;
    bool ok = false;
    // The "0" prefix lets ".5" read as 0.5 and turns empty text into "0", which the v > 0 test
    // rejects; "-5" becomes "0-5", fails to parse and leaves the rate unchanged.
    const double v = (QStringLiteral("0") + app::ToDotDecimal(typed.trimmed())).toDouble(&ok);
    if (ok && v > 0) session.CurrRate[size_t(currency)] = float(v);
}

void StoreRatesIfChanged(db::Database &database, const app::Session &session)
{
    db::Cursor &s = database.table(QStringLiteral("setup"));
    s.moveFirst();
    const bool empty = s.eof();
    // Stored rates are narrowed to float so they compare at the same precision as CurrRate.
    const float dollar = empty ? 0 : float(NzD(s.value(QStringLiteral("Dollar"))));
    const float euro = empty ? 0 : float(NzD(s.value(QStringLiteral("Euro"))));
    if (!empty && dollar == session.CurrRate[0] && euro == session.CurrRate[1]) return;
    if (empty)
        s.addNew();
    else
        s.edit();
    // A new row gets both fields; an existing row gets only the field that differs.
    if (empty || dollar != session.CurrRate[0])
        s.setValue(QStringLiteral("Dollar"), double(session.CurrRate[0]));
    if (empty || euro != session.CurrRate[1]) s.setValue(QStringLiteral("Euro"), double(session.CurrRate[1]));
    s.update();
}

bool ApplyDesignChoice(db::Database &database, app::Session &session, const ListItem *designer,
                       const ListItem *priceList, short proposed)
{
    if (!designer) return false;
    session.DesignerNr = short(designer->data);
    session.DesignerName = designer->text;
    // Without a chosen price list the proposal is used and defaults is not touched.
    if (!priceList) {
        session.OrderPriceList = proposed;
    } else {
        session.OrderPriceList = short(priceList->data);
        // defaults is written only when the choice differs, so the next start screen proposes the
        // list chosen now.
        if (session.OrderPriceList != proposed) {
            db::Cursor &d = database.table(QStringLiteral("defaults"));
            d.moveFirst();
            if (d.eof())
                d.addNew();
            else
                d.edit();
            d.setValue(QStringLiteral("nrpricelist"), session.OrderPriceList);
            d.update();
        }
    }
    // Both session fields hold the chosen number before SetPriceList receives it together with
    // session.PriceList.
    session.DefaultPriceList = session.OrderPriceList;
    app::SetPriceList(session.DefaultPriceList, session.PriceList);
    return true;
}

void ApplySectionFlags(app::Session &session, int section)
{
    // Design and exchange set no flag, and no flag is cleared here; the X edit section sets both
    // XEditMode and XMode.
    if (section == SectionConstructor)
        session.CtrMode = true;
    else if (section == SectionXEdit)
        session.XEditMode = session.XMode = true;
    else if (section == SectionSetup)
        session.SetupMode = true;
}

static const char *fileField(int action)
{
    // Only actions 0 and 5 have a stored file name; nullptr makes both callers do nothing.
    return action == 0 ? "ExpFileName1c" : action == 5 ? "ImpFileName" : nullptr;
}

QString StoredFileName(db::Database &database, int action)
{
    const char *field = fileField(action);
    if (!field) return QString();
    db::Cursor &s = database.table(QStringLiteral("setup"));
    s.moveFirst();
    // An empty setup table gives an empty name.
    return s.eof() ? QString() : NzS(s.value(QLatin1String(field)));
}

void StoreFileName(db::Database &database, int action, const QString &fileName)
{
    const char *field = fileField(action);
    if (!field) return;
    db::Cursor &s = database.table(QStringLiteral("setup"));
    s.moveFirst();
    // The setup row is created when the table has none.
    if (s.eof())
        s.addNew();
    else
        s.edit();
    s.setValue(QLatin1String(field), fileName);
    s.update();
}

} // namespace orders
