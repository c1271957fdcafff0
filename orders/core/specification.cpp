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
#include "workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtMath>
#include <cmath>

namespace orders
{

namespace
{

const char *const kSectionSheets[3] = {"Мебель", "Техника", "Фурнитура"};
constexpr int kFirstLineRow[3] = {24, 10, 10}; // 1-based, as the sheets number them
// The picture frame: 712 x 484 points at 5 points from the sheet's corner below the header.
constexpr double kFrameWidthPt = 712, kFrameHeightPt = 484;
constexpr int kPictureRow = 5; // 0-based row the frame starts in

QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A number as the sheets write it: "." as the separator, no grouping, no trailing zeros.
QString plain(double v)
{
    return PlainNumber(v, 3);
}

std::array<float, 3> ratesOf(const OrderHeader &h)
{
    return {h.dollar > 0 ? h.dollar : 1.0f, h.euro > 0 ? h.euro : 1.0f, 1.0f};
}

QString unitText(int unit)
{
    const QString name = app::UnitName(unit);
    return name.isEmpty() ? QStringLiteral("шт") : name;
}

// The discount row's text: "Скидка " + the choice's name and rate, or the deleted discount's.
QString discountText(const SectionLines &s, int sectionNr)
{
    int selected = 0;
    const std::vector<RateChoice> items = LoadRateChoices(RateKind::Discount, s, sectionNr, &selected);
    QString what = selected > 0 && selected < int(items.size())
                       ? items[size_t(selected)].Text
                       : QStringLiteral("%1%").arg(PlainNumber(double(s.DisRate), 2));
    if (what.startsWith(QStringLiteral("!!!"))) return what;
    return (sectionNr == 3 ? QStringLiteral("Cкидка ") : QStringLiteral("Скидка ")) + what;
}

QString toPayText(double roubles)
{
    double r = roubles;
    app::RoundUp(r);
    // Written from the double: a whole number beyond any integer type stays what it is.
    QLocale ru(QLocale::Russian);
    return QStringLiteral("К оплате: ") + ru.toString(r, 'f', 0) + QStringLiteral(" руб. (") + SumInWords(r) +
           QStringLiteral(")");
}

// The number format of a total: two decimals and the currency it is in.
QString totalFormat(int currency)
{
    return QStringLiteral("0.00\" %1\"").arg(CurrencyText(currency));
}

CellFormat fmt(bool bold = false, bool italic = false, const QString &number = {},
               HAlign align = HAlign::General)
{
    CellFormat f;
    f.bold = bold;
    f.italic = italic;
    f.numberFormat = number;
    f.align = align;
    return f;
}

void header(Sheet &sh, const SpecificationInput &in)
{
    const OrderHeader &h = in.header;
    CellFormat title = fmt(true);
    title.fontSize = 14;
    sh.setText(0, 0, in.props[0], title);
    sh.setText(2, 0, in.props[2].isEmpty() ? in.props[1] : in.props[1] + QStringLiteral(", ") + in.props[2]);
    sh.setText(3, 1,
               QStringLiteral("Спецификация № %1 от %2").arg(h.num > 0 ? h.num : h.nr).arg(dateText(h.dat)),
               fmt(true));
    sh.setText(3, 4, QStringLiteral("Дата поставки ") + dateText(h.deliveryDate));
    sh.setText(3, 6, QStringLiteral("Составил: ") + in.designerName);
    const QString labels[3] = {QStringLiteral("Заказчик:"), QStringLiteral("Адрес:"),
                               QStringLiteral("Телефон:")};
    const QString values[3] = {h.name, h.addr, h.phone};
    for (int i = 0; i < 3; ++i) {
        sh.setText(4 + i, 1, labels[i]);
        sh.setText(4 + i, 2, values[i]);
    }
    sh.setColumnWidth(0, 0, 5);
    sh.setColumnWidth(1, 1, 14);
    sh.setColumnWidth(2, 2, 46);
    sh.setColumnWidth(3, 3, 10);
    sh.setColumnWidth(4, 4, 7);
    sh.setColumnWidth(5, 6, 13);
    sh.setColumnWidth(7, 7, 30);
}

// One section's sheet: the header, the lines from the first line row, the totals.
void sectionSheet(Workbook &book, const SpecificationInput &in, int s)
{
    const SectionLines &sec = in.lines.section(s);
    Sheet &sh = book.sheet(QString::fromUtf8(kSectionSheets[s - 1]));
    header(sh, in);
    const int first = kFirstLineRow[s - 1] - 1; // 0-based
    const bool notes = s == 1 && !in.lineNotes.empty();
    const int lastCol = notes ? 7 : 6;
    // Column headings above the lines.
    const int head = first - 1;
    const QString headings[8] = {
        QStringLiteral("№"),      QStringLiteral("Наименование"), QString(),
        QStringLiteral("Кол-во"), QStringLiteral("Ед."),          QStringLiteral("Цена"),
        QStringLiteral("Сумма"),  QStringLiteral("Примечание")};
    for (int c = 0; c <= lastCol; ++c)
        sh.setText(head, c, headings[c], fmt(true, false, {}, HAlign::Center));
    sh.merge({head, 1, head, 2});
    sh.setBorders({head, 0, head, lastCol}, EdgeAll);

    const std::array<float, 3> rates = ratesOf(in.header);
    const int n = int(sec.Lines.size());
    for (int i = 0; i < n; ++i) {
        const OrderLine &l = sec.Lines[size_t(i)];
        const int r = first + i;
        const SpecLineFigures f = LineFigures(l, sec.AddRate);
        const bool special = s == 1 && l.Special;
        const bool foreign = l.CurrencyType != CurrencyDollar;
        sh.setNumber(r, 0, i + 1, fmt(false, false, {}, HAlign::Center));
        sh.setText(r, 1, special ? l.Name + QStringLiteral(" (спецзаказ)") : l.Name);
        sh.merge({r, 1, r, 2});
        sh.setNumber(r, 3, double(l.Qty), fmt(false, false, s == 2 ? QString() : QStringLiteral("0.000")));
        sh.setText(r, 4, unitText(l.Unit), fmt(false, false, {}, s == 2 ? HAlign::General : HAlign::Center));
        const CellFormat money = fmt(special, foreign, s == 2 ? QString() : QStringLiteral("0.00"));
        if (l.Qty != 0) sh.setNumber(r, 5, f.unitPrice, money);
        sh.setFormula(r, 6, QStringLiteral("=D%1*F%1").arg(r + 1), f.amount, money);
        if (notes && i < int(in.lineNotes.size())) sh.setText(r, 7, in.lineNotes[size_t(i)]);
        sh.setBorders({r, 0, r, lastCol}, EdgeLeft | EdgeRight | EdgeInsideVertical);
    }
    if (n > 0) sh.setBorders({first + n - 1, 0, first + n - 1, lastCol}, EdgeBottom);

    // Totals: "Итого", the discount and the sum of both, then the amount to pay.
    int row = first + n;
    const SpecSectionTotals t = SectionTotals(sec, rates, first + 1);
    const QString money = totalFormat(t.currency);
    if (t.discount != 0) {
        sh.setText(row, 0, QStringLiteral("Итого"), fmt(true));
        sh.merge({row, 0, row, 5});
        sh.setFormula(row, 6, t.linesFormula, t.lines, fmt(true, false, money));
        sh.setText(row + 1, 0, discountText(sec, s));
        sh.merge({row + 1, 0, row + 1, 5});
        sh.setNumber(row + 1, 6, -t.discount, fmt(false, false, money));
        sh.setText(row + 2, 0, QStringLiteral("Всего"), fmt(true));
        sh.merge({row + 2, 0, row + 2, 5});
        sh.setFormula(row + 2, 6, QStringLiteral("=G%1+G%2").arg(row + 1).arg(row + 2), t.afterDiscount(),
                      fmt(true, false, money));
        sh.setBorders({row, 0, row + 2, 6}, EdgeAll);
        row += 3;
    } else {
        sh.setText(row, 0, QStringLiteral("Итого"), fmt(true));
        sh.merge({row, 0, row, 5});
        sh.setFormula(row, 6, t.linesFormula, t.lines, fmt(true, false, money));
        sh.setBorders({row, 0, row, 6}, EdgeAll);
        row += 1;
    }
    sh.setText(row, 0, toPayText(t.toPay), fmt(true));
}

void pictureSheet(Workbook &book, const SpecificationInput &in, const QString &name, const QImage &image,
                  bool fitted)
{
    Sheet &sh = book.sheet(name);
    sh.setText(2, 0, in.props[0], fmt(true));
    sh.setText(3, 0, in.props[1]);
    sh.setText(2, 2, in.header.name);
    sh.setText(3, 2, in.groupName);
    sh.setText(3, 4, dateText(in.header.dat));
    if (image.isNull()) return;
    // Points to pixels at 96 dpi; the picture fills the frame, or (coloured 3D) keeps its proportions
    // and is centred in it.
    const double fw = kFrameWidthPt * 4 / 3, fh = kFrameHeightPt * 4 / 3;
    PictureOptions o;
    o.xOffset = o.yOffset = int(5 * 4 / 3);
    if (fitted) {
        const double s = std::min(fw / image.width(), fh / image.height());
        o.xScale = o.yScale = s;
        o.xOffset += int((fw - image.width() * s) / 2);
        o.yOffset += int((fh - image.height() * s) / 2);
    } else {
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
    if (!in.hasObjects) return pages;
    const SpecPictures &p = in.pictures;
    pages.push_back({QStringLiteral("ВидСверху"), p.top});
    pages.push_back({QStringLiteral("ВидСпереди"), p.front});
    pages.push_back({p.sideIsLeft ? QStringLiteral("ВидСлева") : QStringLiteral("ВидСправа"), p.side});
    pages.push_back({QStringLiteral("Вид3D"), p.view3d});
    if (!in.drawingsOnly && !p.color3d.isNull()) pages.push_back({QStringLiteral("Вид3Dцвет"), p.color3d});
    return pages;
}

} // namespace

SpecLineFigures LineFigures(const OrderLine &line, float additionRate)
{
    SpecLineFigures f;
    // The addition applies to the whole line, its extra amount included, as on the title sheet.
    f.withAddition = CostOfLine(line, additionRate, 0).Total();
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
    const int last = firstRow + std::max(n, 1) - 1;
    if (!cost.Mixed) {
        for (const OrderLine &l : section.Lines)
            t.lines += LineFigures(l, section.AddRate).amount;
        t.linesFormula = QStringLiteral("=SUM(G%1:G%2)").arg(firstRow).arg(last);
    } else {
        // Each amount at its rate: the column holds the lines' own currencies.
        QStringList terms;
        for (int i = 0; i < n; ++i) {
            const OrderLine &l = section.Lines[size_t(i)];
            const std::uint8_t cur = l.CurrencyType <= CurrencyRouble ? l.CurrencyType : CurrencyDollar;
            const double rate = rates[cur] > 0 ? app::RoundMoney(double(rates[cur]), 4) : 1.0;
            t.lines += LineFigures(l, section.AddRate).amount * rate;
            terms << (rate == 1 ? QStringLiteral("G%1").arg(firstRow + i)
                                : QStringLiteral("G%1*%2").arg(firstRow + i).arg(PlainNumber(rate, 4)));
        }
        t.linesFormula = QLatin1Char('=') + terms.join(QLatin1Char('+'));
    }
    t.lines = app::RoundMoney(t.lines, 2);
    return t;
}

double SectionToPay(const SectionLines &section, const std::array<float, 3> &rates)
{
    return CostOfSection(section, rates).ToPay;
}

QString SpecificationPath(const QString &basePath, qint64 orderNr, bool drawingsOnly)
{
    return QDir(basePath).filePath(QStringLiteral("documents/%1%2.xlsx")
                                       .arg(orderNr)
                                       .arg(drawingsOnly ? QStringLiteral(" чертеж") : QString()));
}

QString PdfPathFor(const QString &xlsxPath)
{
    QString p = xlsxPath;
    if (p.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) p.chop(5);
    return p + QStringLiteral(".pdf");
}

QString DesignerName(int trader)
{
    db::Database *d = db::current();
    if (!d) return {};
    QString name = DesignerCaption(*d, trader);
    if (name.startsWith(QStringLiteral("Дизайнер "))) name = name.mid(9);
    return name;
}

std::array<QString, 3> ReadSpecificationProps()
{
    std::array<QString, 3> props;
    db::Database *d = db::current();
    if (!d) return props;
    for (int i = 0; i < 3; ++i)
        props[size_t(i)] = app::NzS(d->scalar(QStringLiteral("select Name from Prop where Nr = ?"), {i + 1}));
    return props;
}

bool HasSpecificationContent(const scene::Scene &scene, const OrderLines &lines)
{
    for (const scene::SceneObj &o : scene.SceneObjs)
        if (!o.Deleted) return true;
    return !lines.section(3).Lines.empty();
}

SpecPictures MakeLinePictures(scene::Scene &scene)
{
    SpecPictures p;
    scene::DeselectAll(scene);
    p.top = scene::ViewPicture::render(scene, scene::ViewTransform(0));
    p.front = scene::ViewPicture::render(scene, scene::ViewTransform(1));
    p.side = scene::ViewPicture::render(scene, scene::ViewTransform(2));
    p.sideIsLeft = true;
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
    in.props = ReadSpecificationProps();
    in.designerName = designerName;
    in.drawingsOnly = drawingsOnly;
    for (const scene::SceneObj &o : scene.SceneObjs)
        in.hasObjects = in.hasObjects || !o.Deleted;
    for (const OrderLine &l : lines.section(1).Lines)
        if (!l.ObjIdx.empty() && l.ObjIdx[0] >= 0 && l.ObjIdx[0] < scene.SceneCount()) {
            in.groupName = scene.SceneObjs[size_t(l.ObjIdx[0])].GroupName;
            break;
        }
    if (!drawingsOnly && !lines.section(1).Lines.empty()) {
        const KitchenDescription d = DescribeKitchen(scene, lines);
        in.lineNotes = d.lineNotes;
        if (!d.empty())
            in.describeKitchen = [d](Workbook &book) {
                Sheet *sh = book.findSheet(QStringLiteral("Мебель"));
                if (!sh) return;
                CellFormat wrap;
                wrap.wrap = true;
                sh->setText(8, 1, d.title, fmt(true));
                const std::pair<const char *, QString> rows[] = {{"Фасады", d.fronts},
                                                                 {"Корпус", d.carcass},
                                                                 {"Стекло", d.glass},
                                                                 {"Ручки", d.handles},
                                                                 {"Высота цоколя", d.plinthHeight},
                                                                 {"Карниз", d.topPlinth},
                                                                 {"Средний карниз", d.middlePlinth},
                                                                 {"Цоколь", d.bottomPlinth},
                                                                 {"Полки", d.shelves},
                                                                 {"Столешница", d.worktop},
                                                                 {"Размеры", d.runs}};
                for (int i = 0; i < 11; ++i) {
                    const int r = 10 + i; // c11..c21
                    sh->setText(r, 1, QString::fromUtf8(rows[i].first));
                    sh->setText(r, 2, rows[i].second, wrap);
                    if (i >= 5 && i <= 9 && rows[i].second.isEmpty()) sh->hideRow(r);
                }
                if (d.frontsTall) sh->setRowHeight(10, 27);
                if (d.carcassTall) sh->setRowHeight(11, 27);
            };
    }
    if (in.hasObjects) {
        in.pictures = MakeLinePictures(scene);
        if (!drawingsOnly) {
            QString reason;
            if (colorPicture) in.pictures.color3d = colorPicture(scene, &reason);
            if (in.pictures.color3d.isNull())
                in.pictures.missing =
                    reason.isEmpty() ? QStringLiteral("цветной 3D-вид не нарисован") : reason;
        }
    }
    return in;
}

void FillSpecification(Workbook &book, const SpecificationInput &in)
{
    if (!in.drawingsOnly)
        for (int s = 1; s <= 3; ++s)
            if (!in.lines.section(s).Lines.empty()) sectionSheet(book, in, s);
    if (!in.drawingsOnly && in.describeKitchen && book.findSheet(QString::fromUtf8(kSectionSheets[0])))
        in.describeKitchen(book);
    for (const PicturePage &p : picturePages(in))
        pictureSheet(book, in, p.name, p.image, p.name == QStringLiteral("Вид3Dцвет"));
}

bool WriteSpecification(const SpecificationInput &in, const QString &xlsxPath, QString *error)
{
    QDir().mkpath(QFileInfo(xlsxPath).absolutePath());
    Workbook book(xlsxPath);
    FillSpecification(book, in);
    if (book.sheetCount() == 0) {
        if (error) *error = QStringLiteral("Проект не содержит объектов");
        return false;
    }
    if (!book.close(error)) return false;
    return WriteSpecificationPdf(in, PdfPathFor(xlsxPath), error);
}

// ---------------------------------------------------------------- PDF

namespace
{

class PdfPages
{
public:
    PdfPages(QPdfWriter &writer) : m_writer(writer), m_painter(&writer)
    {
        m_width = writer.width();
        m_height = writer.height();
        m_line = writer.resolution() * 5 / 25.4 * 1.0; // 5 mm a row
    }
    QPainter &painter() { return m_painter; }
    bool ok() const { return m_painter.isActive(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double y = 0;
    double line() const { return m_line; }
    void newPage()
    {
        if (m_started) m_writer.newPage();
        m_started = true;
        y = 0;
    }
    void ensure(double h)
    {
        if (y + h > m_height) newPage();
    }
    void text(double x, double w, const QString &t, bool bold = false, Qt::Alignment a = Qt::AlignLeft,
              double size = 9)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(size);
        f.setBold(bold);
        m_painter.setFont(f);
        m_painter.drawText(QRectF(x, y, w, m_line), int(a | Qt::AlignVCenter) | Qt::TextSingleLine, t);
    }

private:
    QPdfWriter &m_writer;
    QPainter m_painter;
    int m_width = 0, m_height = 0;
    double m_line = 0;
    bool m_started = false;
};

void pdfHeader(PdfPages &p, const SpecificationInput &in, const QString &title)
{
    const OrderHeader &h = in.header;
    const double w = p.width();
    p.text(0, w, in.props[0], true, Qt::AlignLeft, 13);
    p.y += p.line() * 1.4;
    p.text(0, w, in.props[2].isEmpty() ? in.props[1] : in.props[1] + QStringLiteral(", ") + in.props[2]);
    p.y += p.line() * 1.5;
    p.text(0, w * 0.45,
           QStringLiteral("Спецификация № %1 от %2").arg(h.num > 0 ? h.num : h.nr).arg(dateText(h.dat)),
           true);
    p.text(w * 0.45, w * 0.25, QStringLiteral("Дата поставки ") + dateText(h.deliveryDate));
    p.text(w * 0.7, w * 0.3, QStringLiteral("Составил: ") + in.designerName);
    p.y += p.line();
    const QString labels[3] = {QStringLiteral("Заказчик:"), QStringLiteral("Адрес:"),
                               QStringLiteral("Телефон:")};
    const QString values[3] = {h.name, h.addr, h.phone};
    for (int i = 0; i < 3; ++i) {
        p.text(0, w * 0.15, labels[i]);
        p.text(w * 0.15, w * 0.85, values[i]);
        p.y += p.line();
    }
    p.y += p.line() * 0.5;
    p.text(0, w, title, true, Qt::AlignLeft, 11);
    p.y += p.line() * 1.3;
}

void pdfSection(PdfPages &p, const SpecificationInput &in, int s)
{
    const SectionLines &sec = in.lines.section(s);
    p.newPage();
    pdfHeader(p, in, QString::fromUtf8(kSectionSheets[s - 1]));
    const double w = p.width();
    // Columns: №, name, quantity, unit, price, amount.
    const double cols[7] = {0, w * 0.06, w * 0.58, w * 0.68, w * 0.75, w * 0.87, w};
    auto row = [&](const QStringList &cells, bool bold) {
        p.ensure(p.line());
        QPainter &g = p.painter();
        for (int c = 0; c < 6; ++c) {
            const QRectF cell(cols[c], p.y, cols[c + 1] - cols[c], p.line());
            g.drawRect(cell);
            p.text(cols[c] + 40, cols[c + 1] - cols[c] - 80, cells.value(c), bold,
                   c >= 2 && c != 3 ? Qt::AlignRight : (c == 0 || c == 3 ? Qt::AlignHCenter : Qt::AlignLeft));
        }
        p.y += p.line();
    };
    row({QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Кол-во"), QStringLiteral("Ед."),
         QStringLiteral("Цена"), QStringLiteral("Сумма")},
        true);
    const std::array<float, 3> rates = ratesOf(in.header);
    for (size_t i = 0; i < sec.Lines.size(); ++i) {
        const OrderLine &l = sec.Lines[i];
        const SpecLineFigures f = LineFigures(l, sec.AddRate);
        QString name = s == 1 && l.Special ? l.Name + QStringLiteral(" (спецзаказ)") : l.Name;
        if (s == 1 && i < in.lineNotes.size() && !in.lineNotes[i].isEmpty())
            name += QStringLiteral(" — ") + in.lineNotes[i];
        const QString cur =
            l.CurrencyType == CurrencyDollar ? QString() : QStringLiteral(" ") + CurrencyText(l.CurrencyType);
        row({QString::number(i + 1), name, plain(l.Qty), unitText(l.Unit),
             l.Qty != 0 ? QString::number(f.unitPrice, 'f', 2) + cur : QString(),
             QString::number(f.amount, 'f', 2) + cur},
            false);
    }
    const SpecSectionTotals t = SectionTotals(sec, rates, 1);
    auto totalRow = [&](const QString &label, double value, bool bold) {
        p.ensure(p.line());
        p.painter().drawRect(QRectF(0, p.y, cols[5], p.line()));
        p.painter().drawRect(QRectF(cols[5], p.y, cols[6] - cols[5], p.line()));
        p.text(40, cols[5] - 80, label, bold);
        p.text(cols[5] + 40, cols[6] - cols[5] - 80,
               QString::number(value, 'f', 2) + QLatin1Char(' ') + CurrencyText(t.currency), bold,
               Qt::AlignRight);
        p.y += p.line();
    };
    totalRow(QStringLiteral("Итого"), t.lines, true);
    if (t.discount != 0) {
        totalRow(discountText(sec, s), -t.discount, false);
        totalRow(QStringLiteral("Всего"), t.afterDiscount(), true);
    }
    p.y += p.line() * 0.5;
    const double rub = t.toPay;
    p.ensure(p.line() * 2);
    const QRectF box(0, p.y, w, p.line() * 2);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    f.setBold(true);
    p.painter().setFont(f);
    p.painter().drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, toPayText(rub));
    p.y += p.line() * 2;
}

void pdfPicture(PdfPages &p, const SpecificationInput &in, const PicturePage &page)
{
    p.newPage();
    pdfHeader(p, in, page.name);
    if (page.image.isNull()) return;
    const double w = p.width(), h = p.height() - p.y;
    const double s = std::min(w / page.image.width(), h / page.image.height());
    const QRectF target(0, p.y, page.image.width() * s, page.image.height() * s);
    p.painter().drawImage(target, page.image);
}

} // namespace

bool WriteSpecificationPdf(const SpecificationInput &in, const QString &pdfPath, QString *error)
{
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Не удаётся записать файл %1: %2").arg(pdfPath, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(
            QStringLiteral("Спецификация № %1").arg(in.header.num > 0 ? in.header.num : in.header.nr));
        writer.setCreator(app::appTitle());
        PdfPages pages(writer);
        if (!pages.ok()) {
            file.cancelWriting();
            if (error) *error = QStringLiteral("Не удаётся записать файл %1").arg(pdfPath);
            return false;
        }
        if (!in.drawingsOnly)
            for (int s = 1; s <= 3; ++s)
                if (!in.lines.section(s).Lines.empty()) pdfSection(pages, in, s);
        for (const PicturePage &page : picturePages(in))
            pdfPicture(pages, in, page);
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Не удаётся записать файл %1: %2").arg(pdfPath, file.errorString());
        return false;
    }
    return true;
}

} // namespace orders
