/*
 * Turns a list of order numbers into the accounting system's text export and reports how it went.
 * exportWith drops repeated numbers and checks its inputs. It reads the unit names and the filial
 * number once, then queries every asked-for order before opening the output. Then, for each order
 * it found, Writer::block builds that order's text, ToCp1251 encodes it and WholeFile appends it,
 * with one commit at the end. Writer keeps a reference to the Export1CResult, so counts, skipped
 * orders and bad numbers collect there while the blocks are written. RunExport1C wraps the
 * workspace variant with checks, messages and storing of the file name.
 */
#include "export1c.h"

#include "database.h"
#include "orderlines.h"
#include "preface.h"
#include "progress.h"
#include "utilities.h"
#include "wholefile.h"
#include "workspace.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace exchange
{

namespace
{

// Code points of the bytes 0x80..0xBF of Windows-1251 (0 where the byte is unassigned); the bytes
// 0xC0..0xFF are А..я (U+0410..U+044F) in order.
constexpr char16_t kUpper[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// The byte for a code point of the upper table, 0 when there is none.
char upperByte(char32_t cp)
{
    // Built once, on the first call, by reversing kUpper; zero entries are skipped so that no code
    // point maps to an unassigned byte.
    static const std::map<char32_t, char> table = [] {
        std::map<char32_t, char> m;
        for (int i = 0; i < 64; ++i)
            if (kUpper[i]) m.emplace(kUpper[i], char(0x80 + i));
        return m;
    }();
    const auto it = table.find(cp);
    // Every mapped byte lies in 0x80..0xBF, so 0 can never be a real answer and callers test the
    // result as a truth value.
    return it == table.end() ? 0 : it->second;
}

// Ends every field except the last of a line (phone in the header, note in an item), which is
// appended without it.
const QString kSep = QStringLiteral("~ ");

// A text field: line breaks would split the record, so they become blanks.
QString oneLine(QString s)
{
    // CR LF goes first so a Windows break becomes one blank, not two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString withoutTilde(const QVariant &v)
{
    // The tilde is removed because it starts the separator; a stray one would shift every later
    // field when the line is read back.
    return oneLine(app::NzS(v)).remove(QLatin1Char('~'));
}

// Leading and trailing blanks cut (blanks only, as the note was typed).
QString trimBlanks(const QString &s)
{
    // Only U+0020 is cut, unlike QString::trimmed, so tabs stay: "  a b " gives "a b".
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

QDateTime dateOf(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    // Any other type goes through ISO text; text that does not parse gives an invalid date, which
    // callers treat like Null.
    return QDateTime::fromString(v.toString(), Qt::ISODate);
}

// The order date; a Null date counts as day 0, 30.12.1899.
QString orderDate(const QVariant &v)
{
    const QDateTime d = dateOf(v);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("30.12.1899");
}

template <typename T> QString numberText(T value)
{
    // NaN, infinities and both zeros print as "0"; -0.0 compares equal to 0, so "-0" never
    // appears.
    if (!std::isfinite(value) || value == T(0)) return QStringLiteral("0");
    char buf[512];
    // Fixed format without a precision gives the shortest text that reads back exactly, with no
    // exponent: 1e20f becomes "100000000000000000000". 512 chars exceed the longest fixed-notation
    // double.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return QStringLiteral("0");
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString currencySign(qint64 type)
{
    // Type 1 is €, type 2 is р, and any other value, 0 and Null included, is $.
    if (type == 1) return QStringLiteral("€");
    if (type == 2) return QStringLiteral("р");
    return QStringLiteral("$");
}

std::vector<qint32> uniqueInOrder(const std::vector<qint32> &nrs)
{
    // The first occurrence keeps its place: {5, 3, 5, 7, 3} gives {5, 3, 7}.
    std::vector<qint32> out;
    std::set<qint32> seen;
    for (qint32 n : nrs)
        if (seen.insert(n).second) out.push_back(n);
    return out;
}

QString joinNumbers(const QList<qint32> &nrs)
{
    QStringList parts;
    for (qint32 n : nrs)
        parts << QString::number(n);
    return parts.join(QStringLiteral(", "));
}

} // namespace

namespace
{

// Adds one to *bad for each code point written as '?'. It never resets *bad, so the caller must
// pass a counter it has set itself.
QByteArray encode(const QString &s, int *bad)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t cp = s[i].unicode();
        // A high surrogate is joined only when a low one follows; a lone surrogate stays a 16-bit
        // value outside every branch below and becomes '?'.
        if (QChar::isHighSurrogate(cp) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp >= 0x0410 && cp <= 0x044F) {
            // А..я are contiguous in both encodings: U+0410 gives 0xC0, U+0416 gives 0xC6, U+044F
            // gives 0xFF.
            out.append(char(0xC0 + (cp - 0x0410)));
        } else if (const char b = upperByte(cp)) {
            out.append(b);
        } else {
            out.append('?');
            // One '?' per code point, so a character outside the basic plane counts once although
            // it took two QChars.
            ++*bad;
        }
    }
    return out;
}

} // namespace

QByteArray ToCp1251(const QString &text, int *replaced)
{
    int bad = 0;
    QByteArray out = encode(text, &bad);
    if (bad > 0) {
        // Letters typed as a base letter and a combining mark (и + ◌̆) are one letter of the code
        // page; composing costs time, so only text that did not fit is composed.
        int composedBad = 0;
        QByteArray composed = encode(text.normalized(QString::NormalizationForm_C), &composedBad);
        // The composed text wins only with strictly fewer replacements, so equal counts keep the
        // plain encoding.
        if (composedBad < bad) {
            out = std::move(composed);
            bad = composedBad;
        }
    }
    // Adds rather than assigns, which lets exportWith total the replacements over all blocks; a
    // null pointer just skips counting.
    if (replaced) *replaced += bad;
    return out;
}

QString Article1C(const QString &art)
{
    // Examples: "12" has no dot and gives "*.12.*.*.*.*.*"; "1.2" gives "*.1.2.*.*.*.*"; "a.b.c"
    // is returned as is; an empty article becomes "*" and gives "*.*.*.*.*.*.*".
    const QString a = art.isEmpty() ? QStringLiteral("*") : art;
    const qsizetype dots = a.count(QLatin1Char('.'));
    if (dots >= 3) return a;
    return QStringLiteral("*.") + a + (dots == 0 ? QStringLiteral(".*") : QString()) +
           QStringLiteral(".*.*.*.*");
}

QString Number1C(float value)
{
    return numberText(value);
}

QString Number1C(double value)
{
    return numberText(value);
}

float ItemSum1C(float price, float amount, float addSum, float addRate, float disRate)
{
    // What the title sheet and the specification count for the line.
    return float(orders::CostOfLine(amount, price, addSum, addRate, disRate).Total());
}

// Filters for readiness here, not in SQL: an order counts as ready when NzL of its ready column is
// non-zero.
std::vector<ExportOrderEntry> LoadOrdersForExport(db::Database &database, bool onlyReady)
{
    std::vector<ExportOrderEntry> out;
    auto rs = database.query(QStringLiteral("select Nr, Dat, Num, Name, ready from orders order by Nr"));
    for (; !rs->eof(); rs->moveNext()) {
        if (onlyReady && app::NzL(rs->value(4)) == 0) continue;
        ExportOrderEntry e;
        e.nr = qint32(app::NzL(rs->value(0)));
        const QDateTime d = dateOf(rs->value(1));
        e.num = QString::number(app::NzL(rs->value(2)));
        // An order whose date is Null or unreadable starts with no date text, only the three
        // blanks.
        e.text = (d.isValid() ? d.toString(QStringLiteral("dd.MM.yy")) : QString()) + QStringLiteral("   ") +
                 e.num + QLatin1Char('\t') + app::NzS(rs->value(3));
        out.push_back(std::move(e));
    }
    return out;
}

namespace
{

// Holds references to the database and to the caller's result. Both must outlive it, and every
// block it builds updates the result's counts and lists.
struct Writer {
    db::Database &database;
    std::map<qint64, QString> units;
    QString filial;
    Export1CResult &result;

    void field(QString &line, const QString &text) const
    {
        // Text first, then the separator, so a line built only with field ends in "~ ".
        line += text;
        line += kSep;
    }

    // A stored number of an item; one that no order can hold is written as 0 and told.
    double number(const db::Recordset &item, const char *name, qint32 order, int row)
    {
        const QString f = QString::fromLatin1(name);
        const QVariant v = item.value(f);
        // AmountField gives no value for numbers no order can hold; these are recorded with the
        // order number and the 1-based row and then count as 0.
        const std::optional<double> d = app::AmountField(v);
        if (d) return *d;
        result.impossibleNumbers
            << QStringLiteral("заказ %1, строка %2: %3 = %4").arg(order).arg(row).arg(f, v.toString());
        return 0;
    }

    // A percentage of the order row; one that no order can hold counts as 0 and is told.
    double rate(const db::Recordset &order, const QString &f, qint32 nr)
    {
        const QVariant v = order.value(f);
        const std::optional<double> d = app::AmountField(v);
        if (d) return *d;
        result.impossibleNumbers << QStringLiteral("заказ %1: %2 = %3").arg(nr).arg(f, v.toString());
        return 0;
    }

    // The block of one order; empty when it has no items.
    QString block(const db::Recordset &order, qint32 nr)
    {
        auto items = database.query(
            QStringLiteral("select * from OrderItem where OrderNr = ? order by rowid"), {QVariant(nr)});
        // Checked before any header text, so an order without items yields no text at all and
        // counts in emptyOrders, not in ordersWritten.
        if (items->eof()) {
            result.emptyOrders << nr;
            return QString();
        }
        // rates[section][0] is the addition and rates[section][1] the discount, read once per
        // order from add1rate..add3rate and dis1rate..dis3rate.
        float rates[3][2];
        for (int s = 0; s < 3; ++s) {
            const QString n = QString::number(s + 1);
            rates[s][0] = float(rate(order, QStringLiteral("add") + n + QStringLiteral("rate"), nr));
            rates[s][1] = float(rate(order, QStringLiteral("dis") + n + QStringLiteral("rate"), nr));
        }
        QString out;
        field(out, filial);
        field(out, orderDate(order.value(QStringLiteral("Dat"))));
        field(out, QString::number(app::NzL(order.value(QStringLiteral("Num")))));
        field(out, withoutTilde(order.value(QStringLiteral("Name"))));
        field(out, withoutTilde(order.value(QStringLiteral("addr"))));
        out += withoutTilde(order.value(QStringLiteral("phone")));
        out += QLatin1String("\r\n{\r\n");
        for (int row = 1; !items->eof(); items->moveNext(), ++row) {
            const db::Recordset &it = *items;
            const qint64 side = app::NzL(it.value(QStringLiteral("Side")));
            // Side 3 picks section index 2 and Side 2 index 1; any other value, Null included,
            // picks index 0, so each item gets a section.
            const int s = side == 3 ? 2 : side == 2 ? 1 : 0;
            const qint64 lr = app::NzL(it.value(QStringLiteral("LeftRight")));
            // A unit number that is absent from the unit table is written as "шт".
            const auto unit = units.find(app::NzL(it.value(QStringLiteral("Unit"))));
            // Read once as single precision and used both for the amount field and for the sum, so
            // the two agree.
            const float amount = float(number(it, "Amnt", nr, row));
            field(out, Article1C(oneLine(app::NzS(it.value(QStringLiteral("Art"))))));
            field(out, lr == 1 ? QStringLiteral("L") : lr == 2 ? QStringLiteral("R") : QStringLiteral(" "));
            field(out, app::NzL(it.value(QStringLiteral("Special"))) != 0 ? QStringLiteral("S")
                                                                          : QStringLiteral(" "));
            field(out, unit == units.end() ? QStringLiteral("шт") : unit->second);
            field(out, Number1C(amount));
            field(out, Number1C(ItemSum1C(float(number(it, "Price", nr, row)), amount,
                                          float(number(it, "AddSum", nr, row)), rates[s][0], rates[s][1])));
            field(out, currencySign(app::NzL(it.value(QStringLiteral("CurrencyType")))));
            field(out, Number1C(number(it, "Width", nr, row)));
            field(out, Number1C(number(it, "Height", nr, row)));
            field(out, Number1C(number(it, "Depth", nr, row)));
            field(out, QString::number(app::NzL(it.value(QStringLiteral("CntLeggs")))));
            // The note is the last field and so has no separator; line breaks become blanks before
            // trimming, so they are trimmed too.
            out += trimBlanks(oneLine(app::NzS(it.value(QStringLiteral("Note"))))).remove(QLatin1Char('~'));
            out += QLatin1String("\r\n");
            ++result.itemsWritten;
        }
        out += QLatin1String("}\r\n");
        ++result.ordersWritten;
        return out;
    }
};

Export1CResult exportWith(db::Database &database, const std::vector<qint32> &orderNrs,
                          const QString &fileName, bool requireAll,
                          const std::function<void(double)> &progress)
{
    Export1CResult result;
    // Repeated numbers are removed before anything else, so each order is queried, checked and
    // written once.
    const std::vector<qint32> nrs = uniqueInOrder(orderNrs);
    if (nrs.empty()) {
        result.error = QStringLiteral("Не сформирован список заказов для экспорта");
        return result;
    }
    if (fileName.trimmed().isEmpty()) {
        result.error = QStringLiteral("Не указан выходной файл");
        return result;
    }
    try {
        Writer w{database, {}, {}, result};
        {
            auto units = database.query(QStringLiteral("select Nr, Name from unit"));
            for (; !units->eof(); units->moveNext())
                w.units.emplace(app::NzL(units->value(0)), oneLine(app::NzS(units->value(1))));
            auto setup = database.query(QStringLiteral("select filialnr from setup"));
            // With no setup row, or a Null filialnr, the first header field is left empty.
            if (!setup->eof() && !setup->value(0).isNull()) w.filial = Number1C(app::NzD(setup->value(0)));
        }
        // All orders are queried before the file is opened, so requireAll can fail before anything
        // is written; orders[i] belongs to nrs[i].
        std::vector<std::unique_ptr<db::Recordset>> orders;
        orders.reserve(nrs.size());
        for (qint32 nr : nrs) {
            auto o = database.query(QStringLiteral("select * from orders where Nr = ?"), {QVariant(nr)});
            if (o->eof()) result.missingOrders << nr;
            orders.push_back(std::move(o));
        }
        if (requireAll && !result.missingOrders.isEmpty()) {
            result.error = (result.missingOrders.size() == 1 ? QStringLiteral("Нет заказа с номером ")
                                                             : QStringLiteral("Нет заказов с номерами ")) +
                           joinNumbers(result.missingOrders);
            return result;
        }

        // Written whole or not at all: a full disk is an error, never an empty or cut file.
        app::WholeFile file(fileName);
        if (!file.open(&result.error)) return result;
        for (size_t i = 0; i < nrs.size(); ++i) {
            // The fraction is i / (n + 1), so it never reaches 1: with 3 orders it goes 0, 0.25,
            // 0.5.
            if (progress) progress(double(i) / double(nrs.size() + 1));
            // Without requireAll, orders that were not found are only listed in missingOrders and
            // skipped here.
            if (orders[i]->eof()) continue;
            const QString text = w.block(*orders[i], nrs[i]);
            if (text.isEmpty()) continue;
            if (!file.write(ToCp1251(text, &result.replacedChars), &result.error))
                return result; // the temporary file goes with the WholeFile
        }
        if (!file.commit(&result.error)) return result;
        result.ok = true;
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
        result.ok = false;
    }
    return result;
}

} // namespace

Export1CResult Export1C(db::Database &database, const std::vector<qint32> &orderNrs, const QString &fileName,
                        bool requireAll)
{
    return exportWith(database, orderNrs, fileName, requireAll, {});
}

Export1CResult Export1C(scene::Workspace &workspace, const std::vector<qint32> &orderNrs,
                        const QString &fileName, bool requireAll)
{
    // The wait window stays up for the whole export; processEvents lets it paint before the
    // blocking work starts.
    app::WaitScope wait(workspace.reporter(), QStringLiteral("Экспорт информации о заказах в 1С..."));
    app::processEvents();
    return exportWith(workspace.database(), orderNrs, fileName, requireAll,
                      [&wait](double k) { wait.setProc(k); });
}

bool RunExport1C(scene::Workspace &workspace, const std::vector<qint32> &orderNrs, const QString &fileName)
{
    const QString title = QStringLiteral("Экспорт в 1C");
    // Same checks as exportWith, repeated so the user gets a message box; requireAll is left
    // false, so missing orders only warn.
    if (orderNrs.empty()) {
        app::ShowMsg(QStringLiteral("Не сформирован список заказов для экспорта"), app::IconExclamation,
                     app::ButtonsOk, title);
        return false;
    }
    if (fileName.trimmed().isEmpty()) {
        app::ShowMsg(QStringLiteral("Не указан выходной файл"), app::IconExclamation, app::ButtonsOk, title);
        return false;
    }
    const Export1CResult r = Export1C(workspace, orderNrs, fileName);
    if (!r.ok) {
        app::ShowMsg(r.error, app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка Export1C"));
        return false;
    }
    QString storeError;
    try {
        // The file is already written at this point, so a failure to store the name only adds a
        // line to the message.
        orders::StoreFileName(workspace.database(), 0, fileName);
    } catch (const std::exception &e) {
        storeError = QString::fromUtf8(e.what());
    }
    QString text = QStringLiteral("Экспорт выполнен: заказов %1, строк %2.\nФайл: %3")
                       .arg(r.ordersWritten)
                       .arg(r.itemsWritten)
                       .arg(fileName);
    if (r.replacedChars > 0)
        text += QStringLiteral("\nСимволов, которых нет в кодировке Windows-1251, записано как «?»: %1")
                    .arg(r.replacedChars);
    if (!r.missingOrders.isEmpty())
        text += QStringLiteral("\nНе найдены заказы с номерами: ") + joinNumbers(r.missingOrders);
    if (!r.emptyOrders.isEmpty())
        text += QStringLiteral("\nБез строк, не выгружены: ") + joinNumbers(r.emptyOrders);
    if (!r.impossibleNumbers.isEmpty())
        text += QStringLiteral("\nНедопустимые числа записаны как 0: ") +
                r.impossibleNumbers.join(QStringLiteral("; "));
    if (!storeError.isEmpty()) text += QStringLiteral("\nИмя файла не сохранено: ") + storeError;
    // Empty orders alone do not turn the icon into a warning; they are listed under the
    // information icon.
    const bool warn = r.replacedChars > 0 || !r.missingOrders.isEmpty() || !storeError.isEmpty() ||
                      !r.impossibleNumbers.isEmpty();
    app::ShowMsg(text, warn ? app::IconExclamation : app::IconInformation, app::ButtonsOk, title);
    return true;
}

} // namespace exchange
