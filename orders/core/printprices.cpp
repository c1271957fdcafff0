/*
 * Builds the printed price list: it supplies the price lists, groups and object types that the
 * print dialog offers, then writes an .xlsx workbook with one block per checked item.
 * PriceTypeList marks type names: two leading spaces for children of GroupingType, and a trailing
 * " +" when more types belong to the row. TypesOfItem reads those marks back to expand an item
 * into type numbers, so an item's text carries meaning from one function to the other.
 * CollectPriceBlocks gathers the lines for each checked item, and WritePriceList lays them out,
 * draws borders, sets the page and closes the workbook.
 */
#include "printprices.h"

#include "database.h"
#include "utilities.h"
#include "workbook.h"

#include <QRegularExpression>
#include <algorithm>
#include <deque>

namespace orders
{

namespace
{

// The type whose children the list indents.
constexpr int GroupingType = 100;

// Leading spaces are skipped, so "  ...Doors" counts; a name made only of spaces gives false.
bool beginsWithDots(const QString &name)
{
    int i = 0;
    while (i < name.size() && name.at(i) == QLatin1Char(' '))
        ++i;
    return QStringView(name).mid(i).startsWith(QLatin1String("..."));
}

// Both strings are written by PriceTypeList and tested by TypesOfItem; changing one changes how
// items expand.
const QString kPlus = QStringLiteral(" +");
const QString kIndent = QStringLiteral("  ");

} // namespace

QStringList PriceSideNames()
{
    return {QStringLiteral("Объекты гарнитуров"), QStringLiteral("Свободные объекты")};
}

std::vector<ListItem> PrintablePriceLists(db::Database &db)
{
    std::vector<ListItem> items;
    // Deleted lists are listed too, in their Ord order.
    auto rs = db.query(QStringLiteral("select Nr, Name from pricegroup order by Ord, Nr"));
    for (; !rs->eof(); rs->moveNext())
        items.push_back({app::NzS(rs->value(1)), int(app::NzL(rs->value(0)))});
    return items;
}

int DefaultPrintPriceList(db::Database &db)
{
    // Only the first defaults row is read.
    return int(app::NzL(db.scalar(QStringLiteral("select nrpricelist from defaults limit 1"))));
}

std::vector<ListItem> PrintableGroups(db::Database &db)
{
    std::vector<ListItem> items;
    // Group 0 is left out because 0 means "no group" in this file.
    auto rs = db.query(QStringLiteral("select Nr, Name from ObjGroup where Nr <> ? order by Name, Nr"), {0});
    for (; !rs->eof(); rs->moveNext())
        items.push_back({app::NzS(rs->value(1)), int(app::NzL(rs->value(0)))});
    return items;
}

std::vector<PriceTypeItem> PriceTypeList(db::Database &db, PriceSide side, int group)
{
    // The suites side lists types with a nonzero joined2suites (Null counts as 0), the free side
    // the others; group filtering applies only on the suites side with a nonzero group.
    const bool suites = side == PriceSide::Suites;
    const bool byGroup = suites && group != 0;
    std::vector<PriceTypeItem> items;
    auto rs = db.query(QStringLiteral("select Nr, Name, Parent, HaveNotPrices from objtype "
                                      "where (coalesce(joined2suites, 0) <> 0) = ? order by Parent, Ord, Nr"),
                       {suites ? 1 : 0});
    for (; !rs->eof(); rs->moveNext()) {
        const int nr = int(app::NzL(rs->value(0)));
        const QString name = app::NzS(rs->value(1));
        // Type 0 and names of three characters or fewer are skipped.
        if (nr == 0 || name.size() <= 3) continue;
        // With a group, a type is listed under its plain name only if the group has at least one
        // object of it. It starts checked, and carries no marks, so it expands to itself alone.
        if (byGroup) {
            const bool has = db.scalar(QStringLiteral("select count(*) from (select 1 from object "
                                                      "where Grp = ? and Type = ? limit 1)"),
                                       {group, nr})
                                 .toInt() > 0;
            if (has) items.push_back({name, nr, true});
            continue;
        }
        // Types flagged HaveNotPrices, and the grouping type itself, are not listed.
        if (app::NzL(rs->value(3)) != 0 || nr == GroupingType) continue;
        // A "..." type is not listed itself; it marks the previous entry once, so types A, ...B,
        // ...C give one row "A +". A "..." type with no previous entry is dropped.
        if (beginsWithDots(name)) {
            if (!items.empty() && !items.back().text.endsWith(kPlus)) items.back().text += kPlus;
            continue;
        }
        QString text = name;
        // Children of the grouping type are indented, and gain " +" when they have children of
        // their own.
        if (app::NzL(rs->value(2)) == GroupingType) {
            text = kIndent + text;
            if (db.scalar(QStringLiteral("select count(*) from objtype where Parent = ?"), {nr}).toInt() > 0)
                text += kPlus;
        }
        // Items on the suites side start checked; free-side items start unchecked.
        items.push_back({text, nr, suites});
    }
    return items;
}

std::vector<int> TypesOfItem(db::Database &db, const PriceTypeItem &item)
{
    std::vector<int> types{item.type};
    // Without " +" the item stands for its own type only.
    if (!item.text.endsWith(kPlus)) return types;
    // An indented " +" item expands to all its descendants, read breadth first.
    if (item.text.startsWith(kIndent)) {
        // The descendants, level by level.
        std::deque<int> parents{item.type};
        while (!parents.empty()) {
            const int parent = parents.front();
            parents.pop_front();
            auto rs = db.query(QStringLiteral("select Nr from objtype where Parent = ? order by Ord, Nr"),
                               {parent});
            for (; !rs->eof(); rs->moveNext()) {
                const int nr = int(app::NzL(rs->value(0)));
                // types starts with the item itself, so a cycle back to it also stops here.
                if (std::find(types.begin(), types.end(), nr) != types.end()) continue; // a loop in the tree
                types.push_back(nr);
                parents.push_back(nr);
            }
        }
        return types;
    }
    // Otherwise the " +" came from following "..." names: later rows in Ord order with a higher Nr
    // are taken until the first name without dots.
    const QVariant ord = db.scalar(QStringLiteral("select Ord from objtype where Nr = ?"), {item.type});
    auto rs =
        db.query(QStringLiteral("select Nr, Name from objtype where Nr > ? and Ord >= ? order by Ord, Nr"),
                 {item.type, app::NzL(ord)});
    for (; !rs->eof(); rs->moveNext()) {
        if (!beginsWithDots(app::NzS(rs->value(1)))) break;
        types.push_back(int(app::NzL(rs->value(0))));
    }
    return types;
}

QString CurrencySign(int currency)
{
    // 2 is rubles, 1 is euros, and any other value, including 0, is dollars.
    switch (currency) {
    case 2:
        return QStringLiteral("руб.");
    case 1:
        return QStringLiteral("€");
    default:
        return QStringLiteral("$");
    }
}

std::vector<PriceLine> PriceLinesOfType(db::Database &db, int type, int priceList, int group)
{
    // The first price record of the object in the list, as the list's index finds it.
    QString sql =
        QStringLiteral("select o.Art, o.Name, "
                       "(select p.Price from price p where p.pricegroup = ? and p.object = o.Nr "
                       "order by p.rowid limit 1), "
                       "(select p.CurrencyType from price p where p.pricegroup = ? and p.object = o.Nr "
                       "order by p.rowid limit 1) "
                       "from object o where o.Type = ?");
    // The parameters follow the placeholders: the list for both subqueries, then the type, then
    // the group when one is given.
    QVariantList params{priceList, priceList, type};
    if (group != 0) {
        sql += QStringLiteral(" and o.Grp = ?");
        params << group;
    }
    sql += QStringLiteral(" order by o.Name, o.Nr");
    std::vector<PriceLine> lines;
    auto rs = db.query(sql, params);
    for (; !rs->eof(); rs->moveNext()) {
        PriceLine l;
        l.art = app::NzS(rs->value(0));
        l.name = app::NzS(rs->value(1));
        l.price = app::NzD(rs->value(2));
        // An object with no price in the list, or a price of 0, is unpriced and prints with no
        // currency or amount.
        l.priced = l.price != 0;
        l.currency = int(app::NzL(rs->value(3)));
        lines.push_back(std::move(l));
    }
    return lines;
}

std::vector<PriceBlock> CollectPriceBlocks(db::Database &db, const PricePrintRequest &request,
                                           const PriceProgress &progress)
{
    std::vector<PriceBlock> blocks;
    // Only checked items are counted and advance done, so progress ends at exactly 1.
    const auto checked = std::count_if(request.items.begin(), request.items.end(),
                                       [](const PriceTypeItem &i) { return i.checked; });
    int done = 0;
    for (const PriceTypeItem &item : request.items) {
        if (!item.checked) continue;
        PriceBlock block;
        block.heading = item.text;
        // The lines of all expanded types go under one heading in expansion order; a block with no
        // lines still prints its heading.
        for (int type : TypesOfItem(db, item)) {
            std::vector<PriceLine> lines = PriceLinesOfType(db, type, request.priceList, request.group);
            std::move(lines.begin(), lines.end(), std::back_inserter(block.lines));
        }
        blocks.push_back(std::move(block));
        if (progress) progress(double(++done) / double(checked));
    }
    return blocks;
}

bool WriteWholePriceList(db::Database &db, int priceList, int group, const QString &path, QString *error)
{
    PricePrintRequest request;
    request.priceList = priceList;
    request.group = group;
    // A nonzero group lists the suites side for that group; otherwise the free side is used. Every
    // item is then checked.
    request.items = PriceTypeList(db, group != 0 ? PriceSide::Suites : PriceSide::Free, group);
    for (PriceTypeItem &i : request.items)
        i.checked = true;
    return WritePriceList(db, request, path, error);
}

QString PriceListFileName(const QString &listName)
{
    // Path separators, reserved punctuation and control characters become "_": "A/B" gives
    // "Прайс-лист A_B.xlsx".
    static const QRegularExpression bad(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString name = listName.trimmed();
    name.replace(bad, QStringLiteral("_"));
    return QStringLiteral("Прайс-лист ") + name + QStringLiteral(".xlsx");
}

bool WritePriceList(db::Database &db, const PricePrintRequest &request, const QString &path, QString *error,
                    const PriceProgress &progress)
{
    auto fail = [&](const QString &why) {
        if (error) *error = why;
        return false;
    };
    // All checks run before any workbook is created, and each failure is reported only through
    // error.
    auto list = db.query(QStringLiteral("select Name from pricegroup where Nr = ?"), {request.priceList});
    if (list->eof()) return fail(QStringLiteral("Прайс-лист № %1 не найден").arg(request.priceList));
    const QString listName = app::NzS(list->value(0));
    QString groupName;
    if (request.group != 0) {
        auto g = db.query(QStringLiteral("select Name from ObjGroup where Nr = ?"), {request.group});
        if (g->eof()) return fail(QStringLiteral("Группа объектов № %1 не найдена").arg(request.group));
        groupName = app::NzS(g->value(0));
    }
    if (std::none_of(request.items.begin(), request.items.end(),
                     [](const PriceTypeItem &i) { return i.checked; }))
        return fail(QStringLiteral("Не выбран ни один тип объектов"));

    const std::vector<PriceBlock> blocks = CollectPriceBlocks(db, request, progress);

    Workbook book(path);
    Sheet &sheet = book.sheet(QStringLiteral("Прайс-лист"));
    // Columns: article, name, currency sign, price, and a narrow fifth column.
    sheet.setColumnWidth(0, 0, 16);
    sheet.setColumnWidth(1, 1, 60);
    sheet.setColumnWidth(2, 2, 6);
    sheet.setColumnWidth(3, 3, 12);
    sheet.setColumnWidth(4, 4, 2);
    const QChar quote = QLatin1Char('"');
    // Row 0 holds the title and, in column 2, the date; row 1 holds the group or is hidden.
    sheet.setText(0, 0, QStringLiteral("Прайс-лист ") + quote + listName + quote,
                  CellFormat{.bold = true, .fontSize = 14});
    if (request.group != 0)
        sheet.setText(1, 0, QStringLiteral("Гарнитур ") + groupName, CellFormat{.bold = true});
    else
        sheet.hideRow(1);
    sheet.setDate(0, 2, request.date, CellFormat{.align = HAlign::Left});

    const CellFormat heading{.bold = true, .italic = true, .align = HAlign::Center};
    const CellFormat priceFormat{.numberFormat = QStringLiteral("0.00")};
    const CellFormat currencyFormat{.align = HAlign::Center};
    // Blocks start at row 2, below the title rows.
    int row = 2;
    for (const PriceBlock &block : blocks) {
        sheet.setText(row, 0, block.heading, heading);
        // The heading is merged across the four filled columns.
        sheet.merge({row, 0, row, 3});
        sheet.setRowHeight(row, 15.75);
        ++row;
        for (const PriceLine &line : block.lines) {
            sheet.setText(row, 0, line.art);
            sheet.setText(row, 1, line.name);
            if (line.priced) {
                sheet.setText(row, 2, CurrencySign(line.currency), currencyFormat);
                sheet.setNumber(row, 3, line.price, priceFormat);
            }
            ++row;
        }
    }
    // Borders are drawn only when at least one row follows the title rows. The horizontal lines
    // reach one row past the last, and the currency and price cells are joined by removing the
    // line between them.
    const int last = row - 1;
    if (last >= 2) {
        sheet.setBorders({2, 0, last, 4}, EdgeInsideVertical);
        sheet.setBorders({2, 0, last, 0}, EdgeLeft);
        sheet.setBorders({2, 2, last, 3}, EdgeInsideVertical, BorderStyle::None);
        sheet.setBorders({1, 0, last + 1, 3}, EdgeInsideHorizontal);
    }
    // Printed one page wide on A4, the list's name (and group) at the top of every page.
    PageSetup page;
    page.fitWidth = 1;
    // Rows 0 and 1 are repeated on every page.
    page.repeatFirstRow = 0;
    page.repeatLastRow = 1;
    // The print area reaches at least row 1, so an empty list still prints its title rows.
    page.printArea = {0, 0, std::max(last, 1), 4};
    // The footer holds the list name at the left and "page P of N" at the right.
    page.footer = QStringLiteral("&L") +
                  FooterText(QStringLiteral("Прайс-лист ") + quote + listName + quote) +
                  QStringLiteral("&RСтраница &P из &N");
    sheet.setPageSetup(page);
    // The workbook's close result is returned, and close fills error when it fails.
    return book.close(error);
}

} // namespace orders
