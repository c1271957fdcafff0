/*
 * Builds an order's specification as a spreadsheet workbook and a matching PDF: one sheet or PDF
 * part per non-empty price section (furniture, appliances, fittings), each with the showroom
 * header, the lines and their totals, then one page per drawing of the scene. PrepareSpecification
 * runs first and gathers everything into a SpecificationInput: showroom props and discount texts
 * from the database, line notes and the kitchen description from the scene, and the rendered
 * views. FillSpecification lays that input out in the workbook, and renderPdf draws the same input
 * page by page through PdfPages. Both outputs take their figures from LineFigures and
 * SectionTotals, so the PDF's amounts match the cells' cached values. WriteSpecification builds
 * the workbook in memory and then writes it and its PDF side by side.
 */
#include "specification.h"

#include "camera3d.h"
#include "database.h"
#include "designcommands.h"
#include "kitchendescription.h"
#include "scene.h"
#include "scenepicture.h"
#include "settings.h"
#include "suminwords.h"
#include "utilities.h"
#include "viewpicture.h"
#include "viewtransform.h"
#include "wholefile.h"
#include "workbook.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace orders
{

namespace
{

// Indexed by section number minus one; the PDF also prints these names as each section's heading.
const char *const kSectionSheets[3] = {"Мебель", "Техника", "Фурнитура"};
// Furniture lines start at sheet row 24 because the kitchen description takes rows 9 to 21 and the
// headings take row 23; the other two sections start at row 10, with their headings in row 9.
constexpr int kFirstLineRow[3] = {24, 10, 10}; // 1-based, as the sheets number them
// The picture frame: 712 x 484 points at 5 points from the sheet's corner below the header.
constexpr double kFrameWidthPt = 712, kFrameHeightPt = 484;
constexpr int kPictureRow = 5; // 0-based row the frame starts in
// This column exists only when some line of the section has a note; without one, the tables end at
// column 6.
constexpr int kNoteCol = 7;    // "Примечание"
// Column widths of the section sheets, in characters: №, name (two columns), quantity, unit, price,
// amount (wide enough for a bold total in roubles), note.
constexpr double kColumnWidth[8] = {5, 12, 40, 9, 6, 11, 15, 23};
// Column widths of the picture sheets' header: the showroom, the customer, the date.
constexpr double kPictureColumnWidth[5] = {34, 2, 34, 2, 14};
// fitRow multiplies this by the counted lines, so a name that wraps to three lines gives a
// 45-point row.
constexpr double kRowPt = 15; // a row of the default font

// An amount as a cell stores it: whole cents, so that a sum like 64.54000000000001 is not kept
// with its binary noise.
double cents(double v)
{
    return app::RoundMoney(v, 2);
}

QString dateText(const QDate &d)
{
    // An invalid date gives an empty text, so a label such as "Дата поставки " then stands alone.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A number as the sheets write it: "." as the separator, no grouping, no trailing zeros.
QString plain(double v)
{
    return PlainNumber(v, 3);
}

std::array<float, 3> ratesOf(const OrderHeader &h)
{
    // Indexed by currency type: the header's dollar and euro rates, then 1 for the third type. A
    // rate of zero or below counts as 1, so a rate left unset never zeroes a converted total.
    return {h.dollar > 0 ? h.dollar : 1.0f, h.euro > 0 ? h.euro : 1.0f, 1.0f};
}

QString unitText(int unit)
{
    const QString name = app::UnitName(unit);
    // A unit that app::UnitName does not name prints as "шт".
    return name.isEmpty() ? QStringLiteral("шт") : name;
}

QString orderNumber(const OrderHeader &h)
{
    // The printed number is num when it is positive, otherwise the order's nr.
    return QString::number(h.num > 0 ? h.num : h.nr);
}

QString specTitle(const OrderHeader &h)
{
    return QStringLiteral("Спецификация № %1 от %2").arg(orderNumber(h), dateText(h.dat));
}

// The discount row's text as read with the input, else "Скидка " and the rate.
QString discountText(const SpecificationInput &in, const SectionLines &s, int sectionNr)
{
    // in.discounts holds one text per section, indexed by section minus one. It stays empty when
    // the scene has no workspace, and then the rate is written instead; for example, a DisRate of
    // 2.5 gives "Скидка 2.5%".
    const QString &read = in.discounts[size_t(sectionNr - 1)];
    if (!read.isEmpty()) return read;
    return (sectionNr == 3 ? QStringLiteral("Cкидка ") : QStringLiteral("Скидка ")) +
           QStringLiteral("%1%").arg(PlainNumber(double(s.DisRate), 2));
}

QString toPayText(double roubles)
{
    double r = roubles;
    // The rounding is done once, before both the digits and the words, so the two always show the
    // same sum.
    app::RoundUp(r);
    // Written from the double: a whole number beyond any integer type stays what it is.
    QLocale ru(QLocale::Russian);
    // The 'f' format with 0 decimals prints the whole number with the Russian locale's digit
    // grouping.
    return QStringLiteral("К оплате: ") + ru.toString(r, 'f', 0) + QStringLiteral(" руб. (") + SumInWords(r) +
           QStringLiteral(")");
}

// The number format of a total: two decimals and the currency it is in.
QString totalFormat(int currency)
{
    // The cell keeps a plain number, and the quoted currency text after "0.00" is only displayed
    // beside it.
    return QStringLiteral("0.00\" %1\"").arg(CurrencyText(currency));
}

CellFormat fmt(bool bold = false, bool italic = false, const QString &number = {},
               HAlign align = HAlign::General)
{
    CellFormat f;
    // Cells of a row that grows for a wrapped name or note start at its top, beside the name.
    f.valign = VAlign::Top;
    f.bold = bold;
    f.italic = italic;
    f.numberFormat = number;
    f.align = align;
    return f;
}

// Keeps every other setting of the given format; it only turns wrapping on and sets the vertical
// alignment.
CellFormat wrapped(CellFormat f = {}, VAlign v = VAlign::Top)
{
    f.wrap = true;
    f.valign = v;
    return f;
}

// The lines a wrapped text takes in a cell `width` characters wide (a little less is counted, as
// letters are wider than the digits the width is measured in).
int textLines(const QString &text, double width)
{
    // For example, a width of 40 gives 36 characters per line; a single 80-letter word then counts
    // 3 lines (80, then 44, then 8 characters left).
    const int perLine = std::max(1, int(width * 0.9));
    int lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        int line = 0, count = 1;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int len = int(word.size());
            // A word goes to a new line when the word plus its separating space would pass the
            // line's end.
            if (line > 0 && line + 1 + len > perLine) {
                ++count;
                line = 0;
            }
            line += (line > 0 ? 1 : 0) + len;
            while (line > perLine) { // a word longer than the cell is broken
                ++count;
                line -= perLine;
            }
        }
        lines += count;
    }
    // An empty text still counts as one line.
    return std::max(1, lines);
}

double widthOf(int firstCol, int lastCol)
{
    double w = 0;
    // Columns beyond the eighth are ignored; for example, widthOf(6, 7) is 15 + 23 = 38.
    for (int c = firstCol; c <= lastCol && c < 8; ++c)
        w += kColumnWidth[c];
    return w;
}

// A row high enough for the wrapped texts of its cells: (text, width in characters) pairs.
void fitRow(Sheet &sh, int row, std::initializer_list<std::pair<QString, double>> cells)
{
    int lines = 1;
    for (const auto &[text, width] : cells)
        lines = std::max(lines, textLines(text, width));
    // A row of one line keeps the sheet's default height.
    if (lines > 1) sh.setRowHeight(row, kRowPt * lines);
}

PageSetup pageSetup(const OrderHeader &h, bool landscape)
{
    PageSetup p;
    p.landscape = landscape;
    // &L and &R place the texts at the footer's left and right; &P and &N are the spreadsheet
    // codes for the page number and the page count.
    p.footer = QStringLiteral("&L") + FooterText(specTitle(h)) + QStringLiteral("&RСтраница &P из &N");
    return p;
}

void header(Sheet &sh, const SpecificationInput &in, int lastCol)
{
    const OrderHeader &h = in.header;
    CellFormat title = fmt(true);
    title.fontSize = 14;
    // The header's texts run over the width of the table, so that the next cell cannot cut them.
    sh.setText(0, 0, in.props[0], title);
    sh.merge({0, 0, 0, lastCol});
    sh.setRowHeight(0, 19);
    const QString address =
        in.props[2].isEmpty() ? in.props[1] : in.props[1] + QStringLiteral(", ") + in.props[2];
    // The address is props[1], followed by ", " and props[2] when props[2] is not empty.
    sh.setText(2, 0, address, wrapped({}, VAlign::Bottom));
    sh.merge({2, 0, 2, lastCol});
    fitRow(sh, 2, {{address, widthOf(0, lastCol)}});
    const QString delivery = QStringLiteral("Дата поставки ") + dateText(h.deliveryDate);
    const QString designer = QStringLiteral("Составил: ") + in.designerName;
    sh.setText(3, 1, specTitle(h), wrapped(fmt(true)));
    sh.merge({3, 1, 3, 3});
    sh.setText(3, 4, delivery, wrapped());
    sh.merge({3, 4, 3, 5});
    sh.setText(3, 6, designer, wrapped());
    // The designer's cell is merged only when a note column exists; otherwise column 6 is already
    // the last column.
    if (lastCol > 6) sh.merge({3, 6, 3, lastCol});
    fitRow(sh, 3,
           {{specTitle(h), widthOf(1, 3)}, {delivery, widthOf(4, 5)}, {designer, widthOf(6, lastCol)}});
    const QString labels[3] = {QStringLiteral("Заказчик:"), QStringLiteral("Адрес:"),
                               QStringLiteral("Телефон:")};
    const QString values[3] = {h.name, h.addr, h.phone};
    for (int i = 0; i < 3; ++i) {
        sh.setText(4 + i, 1, labels[i]);
        sh.setText(4 + i, 2, values[i], wrapped({}, VAlign::Bottom));
        sh.merge({4 + i, 2, 4 + i, lastCol});
        fitRow(sh, 4 + i, {{values[i], widthOf(2, lastCol)}});
    }
    // Widths are set only for the columns the table uses.
    for (int c = 0; c <= lastCol; ++c)
        sh.setColumnWidth(c, c, kColumnWidth[c]);
}

// The kitchen description's rows in the order both documents print them: label and text.
std::array<std::pair<const char *, QString>, 11> descriptionRows(const KitchenDescription &d)
{
    // The order of these rows matters: kitchenRows hides rows by their position from 5 to 9, and
    // both documents print them in this order.
    return {{{"Фасады", d.fronts},
             {"Корпус", d.carcass},
             {"Стекло", d.glass},
             {"Ручки", d.handles},
             {"Высота цоколя", d.plinthHeight},
             {"Карниз", d.topPlinth},
             {"Средний карниз", d.middlePlinth},
             {"Цоколь", d.bottomPlinth},
             {"Полки", d.shelves},
             {"Столешница", d.worktop},
             {"Размеры", d.runs}}};
}

// The kitchen's description on the furniture sheet: b9 the title, c11..c21 the rows; a plinth,
// shelf or worktop row the order has nothing for is hidden.
void kitchenRows(Sheet &sh, const KitchenDescription &d, int lastCol)
{
    sh.setText(8, 1, d.title, fmt(true));
    const auto rows = descriptionRows(d);
    for (int i = 0; i < 11; ++i) {
        // Row index 10 is 0-based, so it is sheet row 11.
        const int r = 10 + i; // c11..c21
        sh.setText(r, 1, QString::fromUtf8(rows[i].first), wrapped());
        sh.setText(r, 2, rows[i].second, wrapped());
        sh.merge({r, 2, r, lastCol});
        // A label that wraps ("Средний карниз") needs the row as high as a wrapped text does.
        fitRow(sh, r,
               {{QString::fromUtf8(rows[i].first), widthOf(1, 1)}, {rows[i].second, widthOf(2, lastCol)}});
        // Only indices 5 to 9 (Карниз through Столешница) are hidden when empty; the fronts,
        // carcass, glass, handles, plinth height and sizes rows always show.
        if (i >= 5 && i <= 9 && rows[i].second.isEmpty()) sh.hideRow(r);
    }
}

bool hasNotes(const std::vector<QString> &notes)
{
    return std::any_of(notes.begin(), notes.end(), [](const QString &n) { return !n.isEmpty(); });
}

// One section's sheet: the header, the lines from the first line row, the totals.
void sectionSheet(Workbook &book, const SpecificationInput &in, int s)
{
    const SectionLines &sec = in.lines.section(s);
    Sheet &sh = book.sheet(QString::fromUtf8(kSectionSheets[s - 1]));
    const std::vector<QString> &lineNotes = in.lineNotes[size_t(s - 1)];
    // A single non-empty note anywhere in the section adds the note column to every row of the
    // table.
    const bool notes = hasNotes(lineNotes);
    const int lastCol = notes ? kNoteCol : 6;
    header(sh, in, lastCol);
    // The description is written only on the furniture sheet; the lines start at row 24 even when
    // the description is absent.
    if (s == 1 && !in.kitchen.empty()) kitchenRows(sh, in.kitchen, lastCol);
    // For example, the furniture sheet's 24 becomes 0-based row 23, and the headings go one row
    // above it, at 22.
    const int first = kFirstLineRow[s - 1] - 1; // 0-based
    // Column headings above the lines.
    const int head = first - 1;
    const QString headings[8] = {
        QStringLiteral("№"),      QStringLiteral("Наименование"), QString(),
        QStringLiteral("Кол-во"), QStringLiteral("Ед."),          QStringLiteral("Цена"),
        QStringLiteral("Сумма"),  QStringLiteral("Примечание")};
    for (int c = 0; c <= lastCol; ++c)
        sh.setText(head, c, headings[c], fmt(true, false, {}, HAlign::Center));
    // The name heading spans the same two columns that each line's name spans.
    sh.merge({head, 1, head, 2});
    sh.setBorders({head, 0, head, lastCol}, EdgeAll);

    const std::array<float, 3> rates = ratesOf(in.header);
    const int n = int(sec.Lines.size());
    for (int i = 0; i < n; ++i) {
        const OrderLine &l = sec.Lines[size_t(i)];
        const int r = first + i;
        // The figures come from LineFigures, the same source the PDF uses, so both documents show
        // the same price and amount.
        const SpecLineFigures f = LineFigures(l, sec.AddRate);
        const bool special = s == 1 && l.Special;
        const bool foreign = l.CurrencyType != CurrencyDollar;
        const QString name = special ? l.Name + QStringLiteral(" (спецзаказ)") : l.Name;
        const QString note = i < int(lineNotes.size()) ? lineNotes[size_t(i)] : QString();
        sh.setNumber(r, 0, i + 1, fmt(false, false, {}, HAlign::Center));
        sh.setText(r, 1, name, wrapped());
        sh.merge({r, 1, r, 2});
        // Section 2's quantity and money cells use the general format; the other sections use
        // three decimals for quantities and two for money.
        sh.setNumber(r, 3, double(l.Qty), fmt(false, false, s == 2 ? QString() : QStringLiteral("0.000")));
        sh.setText(r, 4, unitText(l.Unit), fmt(false, false, {}, s == 2 ? HAlign::General : HAlign::Center));
        const CellFormat money = fmt(special, foreign, s == 2 ? QString() : QStringLiteral("0.00"));
        // A zero quantity leaves the price cell empty; the amount formula then reads that empty
        // cell as 0.
        if (l.Qty != 0) sh.setNumber(r, 5, f.unitPrice, money);
        // The row number in the formula is 1-based: for r = 23 the formula is "=D24*F24". The
        // rounded amount is stored as the cached value, so the sheet shows it before any
        // recalculation.
        sh.setFormula(r, 6, QStringLiteral("=D%1*F%1").arg(r + 1), cents(f.amount), money);
        if (notes) sh.setText(r, kNoteCol, note, wrapped());
        // The note adds to the row's height only when the note column is printed.
        fitRow(sh, r, {{name, widthOf(1, 2)}, {notes ? note : QString(), kColumnWidth[kNoteCol]}});
        sh.setBorders({r, 0, r, lastCol}, EdgeLeft | EdgeRight | EdgeInsideVertical);
    }
    // Each line gets only side and inner borders, so one bottom edge under the last line closes
    // the table.
    if (n > 0) sh.setBorders({first + n - 1, 0, first + n - 1, lastCol}, EdgeBottom);

    // Totals: "Итого", the discount and the sum of both, then the amount to pay.
    int row = first + n;
    // first + 1 is the 1-based row of the first line, so the SUM or the per-line terms point
    // exactly at the amount cells written above.
    const SpecSectionTotals t = SectionTotals(sec, rates, first + 1);
    const QString money = totalFormat(t.currency);
    // With a discount, three rows are written. For example, first = 23 and three lines give row =
    // 26; Итого is in sheet row 27, the discount in row 28, and row 29 holds "=G27+G28".
    if (t.discount != 0) {
        sh.setText(row, 0, QStringLiteral("Итого"), fmt(true));
        sh.merge({row, 0, row, 5});
        sh.setFormula(row, 6, t.linesFormula, cents(t.lines), fmt(true, false, money));
        sh.setText(row + 1, 0, discountText(in, sec, s));
        sh.merge({row + 1, 0, row + 1, 5});
        // The discount is written as a negative number without a formula, so the Всего formula
        // adds it.
        sh.setNumber(row + 1, 6, cents(-t.discount), fmt(false, false, money));
        sh.setText(row + 2, 0, QStringLiteral("Всего"), fmt(true));
        sh.merge({row + 2, 0, row + 2, 5});
        sh.setFormula(row + 2, 6, QStringLiteral("=G%1+G%2").arg(row + 1).arg(row + 2),
                      cents(t.afterDiscount()), fmt(true, false, money));
        sh.setBorders({row, 0, row + 2, 6}, EdgeAll);
        row += 3;
    } else {
        sh.setText(row, 0, QStringLiteral("Итого"), fmt(true));
        sh.merge({row, 0, row, 5});
        sh.setFormula(row, 6, t.linesFormula, cents(t.lines), fmt(true, false, money));
        sh.setBorders({row, 0, row, 6}, EdgeAll);
        row += 1;
    }
    // The amount to pay comes from CostOfSection's ToPay, not from the total cells of the sheet.
    const QString toPay = toPayText(t.toPay);
    sh.setText(row, 0, toPay, wrapped(fmt(true)));
    sh.merge({row, 0, row, lastCol});
    fitRow(sh, row, {{toPay, widthOf(0, lastCol)}});

    // Printed one page wide, the column headings on every page.
    PageSetup page = pageSetup(in.header, false);
    page.fitWidth = 1;
    // The headings row is repeated at the top of every printed page.
    page.repeatFirstRow = page.repeatLastRow = head;
    // The print area ends with the to-pay row.
    page.printArea = {0, 0, row, lastCol};
    sh.setPageSetup(page);
}

void pictureSheet(Workbook &book, const SpecificationInput &in, const QString &name, const QImage &image,
                  bool fitted)
{
    Sheet &sh = book.sheet(name);
    for (int c = 0; c < 5; ++c)
        sh.setColumnWidth(c, c, kPictureColumnWidth[c]);
    sh.setText(2, 0, in.props[0], fmt(true));
    sh.setText(3, 0, in.props[1]);
    sh.setText(2, 2, in.header.name);
    sh.setText(3, 2, in.groupName);
    sh.setText(3, 4, dateText(in.header.dat));
    // The page: landscape, the frame and its header on one page.
    const double fw = kFrameWidthPt * 4 / 3, fh = kFrameHeightPt * 4 / 3;
    // This is integer arithmetic: 5 * 4 / 3 gives 6.
    const int offset = int(5 * 4 / 3);
    int lastCol = 0;
    // The loop counts the columns the frame reaches. The five header columns add floor(width * 7 +
    // 5) pixels each (243, 19, 243, 19 and 103, 627 in all) and each later column adds 64.
    // Reaching 6 + 949.3 pixels takes 11 columns, so the print area ends at column 10.
    for (double x = 0; x < offset + fw; ++lastCol)
        x += lastCol < 5 ? std::floor(kPictureColumnWidth[lastCol] * 7 + 5) : 64;
    PageSetup page = pageSetup(in.header, true);
    page.fitWidth = page.fitHeight = 1;
    page.centerHorizontally = true;
    // Rows are counted at 20 pixels each (15 points). For example, ceil((6 + 645.3) / 20) = 33, so
    // the print area ends at row 5 + 33 = 38.
    page.printArea = {0, 0, kPictureRow + int(std::ceil((offset + fh) / 20.0)), lastCol - 1};
    sh.setPageSetup(page);
    // Without an image, the sheet still has its header and page setup.
    if (image.isNull()) return;
    // Points to pixels at 96 dpi; the picture fills the frame, or (coloured 3D) keeps its proportions
    // and is centred in it.
    PictureOptions o;
    o.xOffset = o.yOffset = offset;
    // For example, a 1200 x 600 image gives s = min(0.791, 1.076) = 0.791. The scaled height is
    // about 474.7, so the image moves down by int(85.3) = 85, giving a yOffset of 91 and an
    // unchanged xOffset of 6.
    if (fitted) {
        const double s = std::min(fw / image.width(), fh / image.height());
        o.xScale = o.yScale = s;
        o.xOffset += int((fw - image.width() * s) / 2);
        o.yOffset += int((fh - image.height() * s) / 2);
    } else {
        // The drawings are stretched to fill the frame on both axes, so their proportions can
        // change.
        o.xScale = fw / image.width();
        o.yScale = fh / image.height();
    }
    sh.insertPicture(kPictureRow, 0, image, o);
}

struct PicturePage {
    QString name;
    QImage image;
};

std::vector<PicturePage> picturePages(const SpecificationInput &in)
{
    std::vector<PicturePage> pages;
    // A scene with no object left undeleted gets no picture pages at all.
    if (!in.hasObjects) return pages;
    const SpecPictures &p = in.pictures;
    pages.push_back({QStringLiteral("ВидСверху"), p.top});
    pages.push_back({QStringLiteral("ВидСпереди"), p.front});
    // The side view's page is named after whichever side MakeLinePictures rendered.
    pages.push_back({p.sideIsLeft ? QStringLiteral("ВидСлева") : QStringLiteral("ВидСправа"), p.side});
    pages.push_back({QStringLiteral("Вид3D"), p.view3d});
    // The coloured 3D page appears only in the full specification, and only when that picture was
    // drawn.
    if (!in.drawingsOnly && !p.color3d.isNull()) pages.push_back({QStringLiteral("Вид3Dцвет"), p.color3d});
    return pages;
}

} // namespace

QString SheetCaption(const QString &sheetName)
{
    // Maps each picture sheet name to the caption the PDF prints above its drawing.
    static const std::pair<const char *, const char *> captions[] = {
        {"ВидСверху", "Вид сверху"}, {"ВидСпереди", "Вид спереди"}, {"ВидСлева", "Вид слева"},
        {"ВидСправа", "Вид справа"}, {"Вид3D", "Объёмный вид"},     {"Вид3Dцвет", "Объёмный вид в цвете"},
    };
    for (const auto &[sheet, caption] : captions)
        if (sheetName == QString::fromUtf8(sheet)) return QString::fromUtf8(caption);
    // Any other name is returned unchanged.
    return sheetName;
}

SpecLineFigures LineFigures(const OrderLine &line, float additionRate)
{
    SpecLineFigures f;
    // The addition applies to the whole line, its extra amount included, as on the title sheet.
    f.withAddition = CostOfLine(line, additionRate, 0).Total();
    // The unit price is rounded first and the amount is recomputed from it, so the amount equals
    // quantity times the shown price. For example, 100 over 3 units gives 33.33 and 99.99, the
    // same value the sheet's D*F formula gives. A zero quantity gives 0 for both.
    f.unitPrice = line.Qty != 0 ? app::RoundMoney(f.withAddition / double(line.Qty), 2) : 0;
    f.amount = app::RoundMoney(double(line.Qty) * f.unitPrice, 2);
    return f;
}

SpecSectionTotals SectionTotals(const SectionLines &section, const std::array<float, 3> &rates, int firstRow)
{
    SpecSectionTotals t;
    const SectionCost cost = CostOfSection(section, rates);
    t.currency = cost.Currency;
    t.mixed = cost.Mixed;
    t.discount = cost.Discount;
    t.toPay = cost.ToPay;
    const int n = int(section.Lines.size());
    // The range covers at least one row: 3 lines from row 24 give G24:G26, and no lines give
    // G24:G24.
    const int last = firstRow + std::max(n, 1) - 1;
    // In a single currency, the lines' amounts add up directly.
    if (!cost.Mixed) {
        for (const OrderLine &l : section.Lines)
            t.lines += LineFigures(l, section.AddRate).amount;
        t.linesFormula = QStringLiteral("=SUM(G%1:G%2)").arg(firstRow).arg(last);
    } else {
        // Each amount at its rate: the column holds the lines' own currencies.
        QStringList terms;
        for (int i = 0; i < n; ++i) {
            const OrderLine &l = section.Lines[size_t(i)];
            // A currency type above CurrencyRouble is counted at the dollar rate.
            const std::uint8_t cur = l.CurrencyType <= CurrencyRouble ? l.CurrencyType : CurrencyDollar;
            // The rate is rounded to four decimals before use, so the sum here and the formula's
            // written factor agree. For example, a rate of 92.45678 becomes the term
            // "G25*92.4568".
            const double rate = rates[cur] > 0 ? app::RoundMoney(double(rates[cur]), 4) : 1.0;
            t.lines += LineFigures(l, section.AddRate).amount * rate;
            terms << (rate == 1 ? QStringLiteral("G%1").arg(firstRow + i)
                                : QStringLiteral("G%1*%2").arg(firstRow + i).arg(PlainNumber(rate, 4)));
        }
        t.linesFormula = QLatin1Char('=') + terms.join(QLatin1Char('+'));
    }
    // The total is rounded to cents once, after all the lines are added.
    t.lines = app::RoundMoney(t.lines, 2);
    return t;
}

double SectionToPay(const SectionLines &section, const std::array<float, 3> &rates)
{
    return CostOfSection(section, rates).ToPay;
}

QString SpecificationPath(const QString &basePath, qint64 orderNr, bool drawingsOnly)
{
    // The path is "documents/<orderNr>.xlsx" under basePath, or "documents/<orderNr> чертеж.xlsx"
    // for the drawings only.
    return QDir(basePath).filePath(QStringLiteral("documents/%1%2.xlsx")
                                       .arg(orderNr)
                                       .arg(drawingsOnly ? QStringLiteral(" чертеж") : QString()));
}

QString PdfPathFor(const QString &xlsxPath)
{
    QString p = xlsxPath;
    // The extension is matched without regard to case: "a.XLSX" gives "a.pdf", while "a.xls" gives
    // "a.xls.pdf".
    if (p.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) p.chop(5);
    return p + QStringLiteral(".pdf");
}

QString DiscountText(db::Database &database, const SectionLines &section, int sectionNr)
{
    int selected = 0;
    const std::vector<RateChoice> items =
        LoadRateChoices(database, RateKind::Discount, section, sectionNr, &selected);
    // Index 0, or an index outside the loaded choices, falls back to the section's rate with two
    // decimals.
    QString what = selected > 0 && selected < int(items.size())
                       ? items[size_t(selected)].Text
                       : QStringLiteral("%1%").arg(PlainNumber(double(section.DisRate), 2));
    // A choice text beginning with "!!!" is returned as it is, without the "Скидка" prefix.
    if (what.startsWith(QStringLiteral("!!!"))) return what;
    return (sectionNr == 3 ? QStringLiteral("Cкидка ") : QStringLiteral("Скидка ")) + what;
}

QString DesignerName(db::Database &database, int trader)
{
    QString name = DesignerCaption(database, trader);
    // The 9 characters removed are "Дизайнер " including its space.
    if (name.startsWith(QStringLiteral("Дизайнер "))) name = name.mid(9);
    return name;
}

std::array<QString, 3> ReadSpecificationProps(db::Database &database)
{
    std::array<QString, 3> props;
    for (int i = 0; i < 3; ++i)
        props[size_t(i)] =
            app::NzS(database.scalar(QStringLiteral("select Name from Prop where Nr = ?"), {i + 1}));
    return props;
}

bool HasSpecificationContent(const scene::Scene &scene, const OrderLines &lines)
{
    // Deleted objects do not count, and lines of sections 1 and 2 do not count either; besides the
    // objects, only section 3 lines give content.
    for (const scene::SceneObj &o : scene.SceneObjs)
        if (!o.Deleted) return true;
    return !lines.section(3).Lines.empty();
}

SpecPictures MakeLinePictures(scene::Scene &scene)
{
    SpecPictures p;
    // The selection is cleared on the scene itself before the three plan views are rendered.
    scene::DeselectAll(scene);
    p.top = scene::ViewPicture::render(scene, scene::ViewTransform(scene::ViewPlan));
    p.front = scene::ViewPicture::render(scene, scene::ViewTransform(scene::ViewFront));
    // The side the design window shows.
    p.sideIsLeft = scene.SideView != scene::ViewRight;
    p.side = scene::ViewPicture::render(
        scene, scene::ViewTransform(p.sideIsLeft ? scene::ViewLeft : scene::ViewRight));
    // The temporary folder is removed when the function returns. If the folder cannot be made or
    // CalcScene fails, view3d stays null, and the Вид3D page then carries only its header.
    QTemporaryDir dir;
    const scene::Camera3d camera;
    if (dir.isValid() && scene::CalcScene(scene, dir.path(), qRadiansToDegrees(camera.CamAzimuth),
                                          qRadiansToDegrees(camera.CamElevation)))
        p.view3d.load(QDir(dir.path()).filePath(QStringLiteral("3D.bmp")));
    return p;
}

SpecificationInput PrepareSpecification(scene::Scene &scene, const OrderHeader &header,
                                        const OrderLines &lines, const QString &designerName,
                                        bool drawingsOnly, const ColorPictureMaker &colorPicture)
{
    SpecificationInput in;
    in.header = header;
    in.lines = lines;
    // A scene without a base (drawn from a file) has no header lines.
    if (scene.hasWorkspace()) {
        db::Database &database = scene.workspace().database();
        in.props = ReadSpecificationProps(database);
        for (int s = 1; s <= 3; ++s)
            in.discounts[size_t(s - 1)] = DiscountText(database, lines.section(s), s);
    }
    in.designerName = designerName;
    in.drawingsOnly = drawingsOnly;
    for (const scene::SceneObj &o : scene.SceneObjs)
        in.hasObjects = in.hasObjects || !o.Deleted;
    // The group name comes from the first furniture line whose first object index lies inside the
    // scene.
    for (const OrderLine &l : lines.section(1).Lines)
        if (!l.ObjIdx.empty() && l.ObjIdx[0] >= 0 && l.ObjIdx[0] < scene.SceneCount()) {
            in.groupName = scene.SceneObjs[size_t(l.ObjIdx[0])].GroupName;
            break;
        }
    if (!drawingsOnly) {
        std::vector<QString> materials;
        if (!lines.section(1).Lines.empty()) {
            // The kitchen's lineNotes line up by index with the lines of section 1.
            in.kitchen = DescribeKitchen(scene, lines);
            materials = in.kitchen.lineNotes;
        }
        // The note typed for a line (its first object's, sections 1 and 2; the lines of section 3 are
        // catalogue articles without one), then the materials that differ from the kitchen's.
        for (int s = 1; s <= 3; ++s) {
            const std::vector<OrderLine> &section = lines.section(s).Lines;
            std::vector<QString> &notes = in.lineNotes[size_t(s - 1)];
            notes.assign(section.size(), QString());
            for (size_t i = 0; i < section.size(); ++i) {
                QStringList parts;
                // simplified() trims the typed note and collapses its inner whitespace.
                if (s != 3) parts << LineNote(scene, section[i]).simplified();
                if (s == 1 && i < materials.size()) parts << materials[i];
                // Empty parts are dropped before joining, so a note "ящик" with material "дуб"
                // gives "ящик; дуб", and a missing note gives just "дуб".
                parts.removeAll(QString());
                notes[i] = parts.join(QStringLiteral("; "));
            }
        }
    }
    if (in.hasObjects) {
        in.pictures = MakeLinePictures(scene);
        if (!drawingsOnly) {
            QString reason;
            // colorPicture is optional; it may set reason to say why it drew nothing.
            if (colorPicture) in.pictures.color3d = colorPicture(scene, &reason);
            // The default text is used only when the picture is null and no reason was given.
            if (in.pictures.color3d.isNull())
                in.pictures.missing =
                    reason.isEmpty() ? QStringLiteral("цветной 3D-вид не нарисован") : reason;
        }
    }
    return in;
}

void FillSpecification(Workbook &book, const SpecificationInput &in)
{
    // Section sheets come first, in section order, then the pictures; only the coloured 3D picture
    // keeps its proportions.
    if (!in.drawingsOnly)
        for (int s = 1; s <= 3; ++s)
            if (!in.lines.section(s).Lines.empty()) sectionSheet(book, in, s);
    for (const PicturePage &p : picturePages(in))
        pictureSheet(book, in, p.name, p.image, p.name == QStringLiteral("Вид3Dцвет"));
}

namespace
{
bool renderPdf(const SpecificationInput &in, QIODevice &device, QString *error);
}

bool WriteSpecification(const SpecificationInput &in, const QString &xlsxPath, QString *error)
{
    // Creates the documents folder when it does not exist yet.
    QDir().mkpath(QFileInfo(xlsxPath).absolutePath());
    Workbook book(xlsxPath);
    FillSpecification(book, in);
    // No sheets means a drawings-only document without objects, or a full one whose sections are
    // all empty and whose scene has no objects.
    if (book.sheetCount() == 0) {
        if (error) *error = QStringLiteral("Проект не содержит объектов");
        return false;
    }
    QByteArray bytes;
    // The workbook is built in memory first, so a build failure returns before any file is opened.
    if (!book.build(&bytes, error)) return false;
    // The workbook and its PDF replace the previous pair together, once both are written whole.
    app::WholeFile xlsx(xlsxPath), pdf(PdfPathFor(xlsxPath));
    // The PDF file is opened only after the workbook bytes have been written.
    if (!xlsx.open(error) || !xlsx.write(bytes, error) || !pdf.open(error)) return false;
    if (!renderPdf(in, pdf.device(), error)) {
        pdf.cancel();
        return false;
    }
    return app::CommitTogether({&xlsx, &pdf}, error);
}

bool WriteSpecificationPdf(const SpecificationInput &in, const QString &pdfPath, QString *error)
{
    // Writes only the PDF, with the same content and page order as the one written beside the
    // workbook.
    app::WholeFile pdf(pdfPath);
    if (!pdf.open(error)) return false;
    if (!renderPdf(in, pdf.device(), error)) {
        pdf.cancel();
        return false;
    }
    return pdf.commit(error);
}

// ---------------------------------------------------------------- PDF

namespace
{

constexpr double kMarginMm = 12;

// The document's pages: lines sheets portrait, pictures landscape, each page with its footer.
class PdfPages
{
public:
    // The writer and the input are held by reference, so both must outlive the pages object.
    PdfPages(QPdfWriter &writer, const SpecificationInput &in) : m_writer(writer), m_in(in) {}
    bool begin(bool landscape)
    {
        // The orientation is set before the painter begins, so the first page already has it.
        setOrientation(landscape);
        if (!m_painter.begin(&m_writer)) return false;
        startPage();
        return true;
    }
    QPainter &painter() { return m_painter; }
    double width() const { return m_width; }
    double height() const { return m_height; } // above the footer
    // Converts millimetres to device pixels; at 300 dpi, 1 mm is about 11.81 pixels.
    double mm(double v) const { return v * m_writer.resolution() / 25.4; }
    // y is the current top in pixels inside the paint rectangle; the pdf functions advance it
    // after each block they draw.
    double y = 0;
    void newPage(bool landscape)
    {
        // The first page is taken as it is when nothing was drawn on it yet.
        if (!m_pageUsed && landscape == m_landscape) return;
        setOrientation(landscape);
        m_writer.newPage();
        startPage();
    }
    void ensure(double h, const std::function<void()> &onNewPage = {})
    {
        // A block that fits above the footer area is drawn on the current page.
        if (y + h <= m_height) return;
        newPage(m_landscape);
        // onNewPage lets a table repeat its headings on the new page.
        if (onNewPage) onNewPage();
    }
    void used() { m_pageUsed = true; }

    QFont font(double size = 9, bool bold = false) const
    {
        // Sizes are in points, so text keeps its physical size at the writer's 300 dpi.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(size);
        f.setBold(bold);
        return f;
    }
    // Height of a text wrapped into width w.
    double textHeight(const QString &t, double w, const QFont &f)
    {
        const QFontMetricsF fm(f, &m_writer);
        // An empty text still takes one line's height, so empty cells keep the row open.
        if (t.isEmpty()) return fm.height();
        // The wrapped height is measured in a rectangle of unbounded height; the width is kept at
        // 1 pixel or more.
        return fm.boundingRect(QRectF(0, 0, std::max(1.0, w), 1e9), int(Qt::TextWordWrap), t).height();
    }
    double textWidth(const QString &t, const QFont &f)
    {
        return QFontMetricsF(f, &m_writer).horizontalAdvance(t);
    }
    void text(const QRectF &r, const QString &t, const QFont &f, int flags = Qt::AlignLeft | Qt::AlignTop)
    {
        m_painter.setFont(f);
        m_painter.drawText(r, flags | Qt::TextWordWrap, t);
        m_pageUsed = true;
    }
    // A line of text across the page, advancing y.
    void line(const QString &t, const QFont &f, double after = 0)
    {
        // The height is measured first, so the whole wrapped text moves to a new page when it does
        // not fit.
        const double h = textHeight(t, m_width, f);
        ensure(h);
        text(QRectF(0, y, m_width, h), t, f);
        y += h + after;
    }

private:
    void setOrientation(bool landscape)
    {
        m_landscape = landscape;
        m_writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    void startPage()
    {
        // The footer shows only the current page's number, since the page count is not known while
        // drawing.
        ++m_page;
        m_pageUsed = false;
        y = 0;
        const QRect r = m_writer.pageLayout().paintRectPixels(m_writer.resolution());
        m_width = r.width();
        const QFont f = font(7.5);
        const double footer = textHeight(QStringLiteral("0"), m_width, f);
        // The footer sits at the bottom of the paint rectangle, and content stops 1.8 footer
        // heights above the bottom, leaving a gap.
        m_height = r.height() - footer * 1.8;
        m_painter.setFont(f);
        m_painter.setPen(Qt::black);
        const QRectF foot(0, r.height() - footer, m_width, footer);
        m_painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, specTitle(m_in.header));
        m_painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                           QStringLiteral("Страница %1").arg(m_page));
    }

    QPdfWriter &m_writer;
    const SpecificationInput &m_in;
    QPainter m_painter;
    double m_width = 0, m_height = 0;
    bool m_landscape = false, m_pageUsed = false;
    int m_page = 0;
};

void pdfHeader(PdfPages &p, const SpecificationInput &in)
{
    const OrderHeader &h = in.header;
    const double w = p.width();
    p.line(in.props[0], p.font(13, true), p.mm(1));
    p.line(in.props[2].isEmpty() ? in.props[1] : in.props[1] + QStringLiteral(", ") + in.props[2], p.font(),
           p.mm(2));
    // The order, the delivery date and the designer side by side, each wrapped in its own third.
    const QString parts[3] = {specTitle(h), QStringLiteral("Дата поставки ") + dateText(h.deliveryDate),
                              QStringLiteral("Составил: ") + in.designerName};
    // The three texts get 42%, 28% and 30% of the width, each less a 2 mm gap on its right.
    const double x[4] = {0, w * 0.42, w * 0.7, w};
    double rowH = 0;
    for (int i = 0; i < 3; ++i)
        rowH = std::max(rowH, p.textHeight(parts[i], x[i + 1] - x[i] - p.mm(2), p.font(9, i == 0)));
    for (int i = 0; i < 3; ++i)
        p.text(QRectF(x[i], p.y, x[i + 1] - x[i] - p.mm(2), rowH), parts[i], p.font(9, i == 0));
    p.y += rowH + p.mm(1);
    const QString labels[3] = {QStringLiteral("Заказчик:"), QStringLiteral("Адрес:"),
                               QStringLiteral("Телефон:")};
    const QString values[3] = {h.name, h.addr, h.phone};
    double labelW = 0;
    for (const QString &l : labels)
        labelW = std::max(labelW, p.textWidth(l, p.font()) + p.mm(3));
    for (int i = 0; i < 3; ++i) {
        // Each value wraps in the width left after the labels, and the row takes its height.
        const double rh = p.textHeight(values[i], w - labelW, p.font());
        p.text(QRectF(0, p.y, labelW, rh), labels[i], p.font());
        p.text(QRectF(labelW, p.y, w - labelW, rh), values[i], p.font());
        p.y += rh;
    }
    p.y += p.mm(2);
}

// The kitchen's description: the title and the rows that say something, label beside text.
void pdfKitchen(PdfPages &p, const KitchenDescription &d)
{
    p.line(d.title, p.font(10, true), p.mm(1));
    const auto rows = descriptionRows(d);
    double labelW = 0;
    for (const auto &r : rows)
        labelW = std::max(labelW, p.textWidth(QString::fromUtf8(r.first), p.font()) + p.mm(3));
    for (const auto &[label, text] : rows) {
        // Unlike the sheet, which hides only the rows from Карниз to Столешница, the PDF skips
        // every empty row.
        if (text.isEmpty()) continue;
        const double h = p.textHeight(text, p.width() - labelW, p.font());
        p.ensure(h);
        p.text(QRectF(0, p.y, labelW, h), QString::fromUtf8(label), p.font());
        p.text(QRectF(labelW, p.y, p.width() - labelW, h), text, p.font());
        p.y += h;
    }
    p.y += p.mm(3);
}

void pdfSection(PdfPages &p, const SpecificationInput &in, int s)
{
    const SectionLines &sec = in.lines.section(s);
    const std::vector<QString> &lineNotes = in.lineNotes[size_t(s - 1)];
    const bool notes = hasNotes(lineNotes);
    // Each section starts on a new portrait page; the first section uses the page begun by
    // renderPdf, which is still unused.
    p.newPage(false);
    pdfHeader(p, in);
    p.line(QString::fromUtf8(kSectionSheets[s - 1]), p.font(11, true), p.mm(1.5));
    if (s == 1 && !in.kitchen.empty()) pdfKitchen(p, in.kitchen);

    // The cells' texts first, so that the columns can be as wide as their widest text.
    const std::array<float, 3> rates = ratesOf(in.header);
    std::vector<QStringList> cells;
    std::vector<bool> specials;
    for (size_t i = 0; i < sec.Lines.size(); ++i) {
        const OrderLine &l = sec.Lines[i];
        const SpecLineFigures f = LineFigures(l, sec.AddRate);
        const QString name = s == 1 && l.Special ? l.Name + QStringLiteral(" (спецзаказ)") : l.Name;
        // A no-break space ties each figure to its currency, so a wrap never splits them.
        const QString cur = QStringLiteral("\u00a0") + CurrencyText(l.CurrencyType);
        cells.push_back({QString::number(i + 1), name, plain(l.Qty), unitText(l.Unit),
                         l.Qty != 0 ? QString::number(f.unitPrice, 'f', 2) + cur : QString(),
                         QString::number(f.amount, 'f', 2) + cur,
                         i < lineNotes.size() ? lineNotes[i] : QString()});
        specials.push_back(s == 1 && l.Special);
    }
    const QStringList headings{QStringLiteral("№"),         QStringLiteral("Наименование"),
                               QStringLiteral("Кол-во"),    QStringLiteral("Ед."),
                               QStringLiteral("Цена"),      QStringLiteral("Сумма"),
                               QStringLiteral("Примечание")};
    const double pad = p.mm(1);
    const QFont plainFont = p.font(), boldFont = p.font(9, true);
    // Columns №, quantity, unit, price and amount as wide as their texts; the name and the note
    // share the rest.
    double widths[7] = {};
    // Passing row 1 here is enough because only the figures are used; the formula text is ignored.
    const SpecSectionTotals t = SectionTotals(sec, rates, 1);
    auto totalText = [&](double value) {
        return QString::number(value, 'f', 2) + QStringLiteral("\u00a0") + CurrencyText(t.currency);
    };
    // The fixed columns are measured in the bold font, so bold special lines and bold totals fit
    // too.
    for (int c : {0, 2, 3, 4, 5}) {
        widths[c] = p.textWidth(headings[c], boldFont);
        for (const QStringList &row : cells)
            widths[c] = std::max(widths[c], p.textWidth(row[c], boldFont));
        if (c == 5) // the totals stand in the amounts' column too
            for (double v : {t.lines, -t.discount, t.afterDiscount()})
                widths[c] = std::max(widths[c], p.textWidth(totalText(v), boldFont));
        // Each fixed column adds the padding on both sides plus half a millimetre.
        widths[c] += 2 * pad + p.mm(0.5);
    }
    const double fixed = widths[0] + widths[2] + widths[3] + widths[4] + widths[5];
    // Together, the name and note columns keep at least 30% of the page width.
    const double rest = std::max(p.width() - fixed, p.width() * 0.3);
    // With notes, the name column takes 62% of the remaining width and the note column the other
    // 38%.
    widths[1] = notes ? rest * 0.62 : rest;
    widths[6] = notes ? rest - widths[1] : 0;
    const int columns = notes ? 7 : 6;
    double x[8] = {0};
    for (int c = 0; c < 7; ++c)
        x[c + 1] = x[c] + widths[c];

    auto rowHeight = [&](const QStringList &texts, bool bold) {
        const QFont &f = bold ? boldFont : plainFont;
        double h = 0;
        for (int c = 0; c < columns; ++c)
            h = std::max(h, p.textHeight(texts.value(c), widths[c] - 2 * pad, f));
        h += 2 * pad;
        return h;
    };
    auto paintRow = [&](const QStringList &texts, bool bold, double h) {
        const QFont &f = bold ? boldFont : plainFont;
        for (int c = 0; c < columns; ++c) {
            p.painter().drawRect(QRectF(x[c], p.y, widths[c], h));
            // Bold rows (the headings and special lines) are centred in every cell. Other rows
            // right-align price and amount, centre the number, quantity and unit, and left-align
            // name and note.
            const int align = bold                         ? Qt::AlignHCenter
                              : c >= 4 && c <= 5           ? Qt::AlignRight
                              : c == 0 || c == 2 || c == 3 ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
            p.text(QRectF(x[c] + pad, p.y + pad, widths[c] - 2 * pad, h - 2 * pad), texts.value(c), f,
                   align | Qt::AlignTop);
        }
        p.y += h;
    };
    auto headingRow = [&] { paintRow(headings, true, rowHeight(headings, true)); };
    headingRow();
    for (size_t i = 0; i < cells.size(); ++i) {
        const double h = rowHeight(cells[i], specials[i]);
        // When a line does not fit, it moves to a new page, and the heading row is drawn there
        // first.
        p.ensure(h, headingRow);
        paintRow(cells[i], specials[i], h);
    }
    // The total rows end at the amount column, so they do not span the note column.
    const double sumRight = x[6];
    auto totalRow = [&](const QString &label, double value, bool bold) {
        const QFont &f = bold ? boldFont : plainFont;
        // The label wraps across the columns from № through the price.
        const double h = p.textHeight(label, x[5] - 2 * pad, f) + 2 * pad;
        p.ensure(h);
        p.painter().drawRect(QRectF(0, p.y, x[5], h));
        p.painter().drawRect(QRectF(x[5], p.y, sumRight - x[5], h));
        p.text(QRectF(pad, p.y + pad, x[5] - 2 * pad, h - 2 * pad), label, f);
        p.text(QRectF(x[5] + pad, p.y + pad, sumRight - x[5] - 2 * pad, h - 2 * pad), totalText(value), f,
               Qt::AlignRight | Qt::AlignTop);
        p.y += h;
    };
    // Итого is always printed; the discount and Всего rows follow only when there is a discount.
    totalRow(QStringLiteral("Итого"), t.lines, true);
    if (t.discount != 0) {
        totalRow(discountText(in, sec, s), -t.discount, false);
        totalRow(QStringLiteral("Всего"), t.afterDiscount(), true);
    }
    p.y += p.mm(2);
    p.line(toPayText(t.toPay), boldFont);
}

void pdfPicture(PdfPages &p, const SpecificationInput &in, const PicturePage &page)
{
    // Every picture gets its own landscape page.
    p.newPage(true);
    // A short header, so that the drawing gets the most of the page.
    const OrderHeader &h = in.header;
    const double w = p.width();
    const QFont f = p.font(9), bold = p.font(11, true);
    const double lineH = p.textHeight(QStringLiteral("0"), w, bold);
    p.text(QRectF(0, p.y, w * 0.5, lineH), in.props[0], bold, Qt::AlignLeft | Qt::AlignVCenter);
    p.text(QRectF(w * 0.5, p.y, w * 0.5, lineH), specTitle(h), p.font(9, true),
           Qt::AlignRight | Qt::AlignVCenter);
    p.y += lineH;
    // Empty parts are dropped, so a missing group name leaves no dangling separator.
    QStringList who{h.name, in.groupName};
    who.removeAll(QString());
    const QString customer = who.join(QStringLiteral(" · "));
    const double lh = p.textHeight(QStringLiteral("0"), w, f);
    p.text(QRectF(0, p.y, w * 0.6, lh), in.props[1], f, Qt::AlignLeft | Qt::AlignVCenter);
    p.text(QRectF(w * 0.4, p.y, w * 0.6, lh), QStringLiteral("Заказчик: ") + customer, f,
           Qt::AlignRight | Qt::AlignVCenter);
    p.y += lh + p.mm(1.5);
    p.line(SheetCaption(page.name), bold, p.mm(1.5));
    p.used();
    if (page.image.isNull()) return;
    // The drawing gets all the space left between the header and the footer area.
    const double aw = w, ah = p.height() - p.y;
    // One scale for both axes keeps the proportions. For example, a 2000 x 1000 image in a 3000 x
    // 1800 area gets s = min(1.5, 1.8) = 1.5.
    const double s = std::min(aw / page.image.width(), ah / page.image.height());
    // The image is centred across the width and starts right under the caption.
    const QRectF target((aw - page.image.width() * s) / 2, p.y, page.image.width() * s,
                        page.image.height() * s);
    p.painter().setRenderHint(QPainter::SmoothPixmapTransform);
    p.painter().drawImage(target, page.image);
}

bool renderPdf(const SpecificationInput &in, QIODevice &device, QString *error)
{
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    // At 300 dpi, all coordinates in PdfPages are pixels at this resolution.
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("Спецификация № %1").arg(orderNumber(in.header)));
    writer.setCreator(app::appTitle());
    std::vector<int> sections;
    if (!in.drawingsOnly)
        for (int s = 1; s <= 3; ++s)
            if (!in.lines.section(s).Lines.empty()) sections.push_back(s);
    const std::vector<PicturePage> pictures = picturePages(in);
    PdfPages pages(writer, in);
    // The first page is landscape only when there are pictures and no sections; otherwise it is
    // portrait, ready for the first section.
    if (!pages.begin(sections.empty() && !pictures.empty())) {
        if (error) *error = QStringLiteral("Не удаётся начать PDF-документ");
        return false;
    }
    for (int s : sections)
        pdfSection(pages, in, s);
    for (const PicturePage &page : pictures)
        pdfPicture(pages, in, page);
    // Ending the painter finishes the PDF, and a failure there is reported like a failed start.
    if (!pages.painter().end()) {
        if (error) *error = QStringLiteral("Не удаётся закончить PDF-документ");
        return false;
    }
    return true;
}

} // namespace

} // namespace orders
