/*
 * Spells numbers in Russian words. NumberInWords strips the sign and leading zeros from a digit
 * string and pads it to 15 digits. It then hands each three-digit group, from trillions down to
 * thousands, to TripleInWords with that group's noun and gender; the last group takes the caller's
 * noun and gender. SumInWords formats an amount with two decimals and spells its whole part in
 * roubles, and the qint64 overload goes through the digit string.
 */
#include "suminwords.h"

#include <cmath>

namespace orders
{

namespace
{
// Each table is indexed by a digit 0..9 and its words carry their leading blank. kUnits leaves
// 1..4 empty because TripleInWords spells those itself, with gender and the "few" noun.
const char *const kHundreds[] = {"",         " сто",      " двести",  " триста",    " четыреста",
                                 " пятьсот", " шестьсот", " семьсот", " восемьсот", " девятьсот"};
const char *const kTeens[] = {"десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
                              "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
const char *const kTens[] = {"",
                             "",
                             " двадцать",
                             " тридцать",
                             " сорок",
                             " пятьдесят",
                             " шестьдесят",
                             " семьдесят",
                             " восемьдесят",
                             " девяносто"};
const char *const kUnits[] = {"", "", "", "", "", " пять", " шесть", " семь", " восемь", " девять"};

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

QString TripleInWords(int h, int t, int u, Gender gender, const QString &one, const QString &few,
                      const QString &many)
{
    QString s = u8(kHundreds[h]);
    // A tens digit of 1 always takes the "many" form, e.g. 1,1,2 gives " сто двенадцать " + many.
    if (t == 1) return s + QLatin1Char(' ') + u8(kTeens[u]) + QLatin1Char(' ') + many;
    s += u8(kTens[t]);
    switch (u) {
    case 1:
        return s +
               (gender == Gender::Feminine ? u8(" одна ")
                : gender == Gender::Neuter ? u8(" одно ")
                                           : u8(" один ")) +
               one;
    case 2:
        return s + (gender == Gender::Feminine ? u8(" две ") : u8(" два ")) + few;
    case 3:
        return s + u8(" три ") + few;
    case 4:
        return s + u8(" четыре ") + few;
    default:
        // Digits 0 and 5..9 take "many". With u = 0 the empty entry leaves just the noun, e.g.
        // 0,2,0 gives " двадцать рублей".
        return s + u8(kUnits[u]) + QLatin1Char(' ') + many;
    }
}

QString NumberInWords(const QString &digits, Gender gender, const QString &one, const QString &few,
                      const QString &many)
{
    QString d = digits.trimmed();
    const bool negative = d.startsWith(QLatin1Char('-'));
    if (negative) d.remove(0, 1);
    // Leading zeros say nothing about the size of the number.
    while (d.size() > 1 && d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    QString s;
    if (d.isEmpty() || d == QLatin1String("0")) {
        s = u8("ноль ") + many;
    } else if (d.size() > 15) {
        s = u8(" <много> ") + many;
    } else {
        // After padding, indices 0..11 hold the four groups and 12..14 the units. For example
        // "3497" becomes "000000000003497": the thousands group 0,0,3 gives " три тысячи" and the
        // units 4,9,7 give " четыреста девяносто семь".
        d = d.rightJustified(15, QLatin1Char('0'));
        struct Group {
            Gender gender;
            const char *one, *few, *many;
        };
        // The second form of the trillions is written with the Latin letter a, as printed forms
        // have always shown it.
        const Group groups[] = {{Gender::Masculine, "триллион", "триллионa", "триллионов"},
                                {Gender::Masculine, "миллиард", "миллиарда", "миллиардов"},
                                {Gender::Masculine, "миллион", "миллиона", "миллионов"},
                                {Gender::Feminine, "тысяча", "тысячи", "тысяч"}};
        auto digit = [&](int i) { return d.at(i).digitValue(); };
        for (int g = 0; g < 4; ++g) {
            const int h = digit(3 * g), t = digit(3 * g + 1), u = digit(3 * g + 2);
            // An all-zero group is skipped, so 1000000 names no "тысяч".
            if (h == 0 && t == 0 && u == 0) continue;
            s += TripleInWords(h, t, u, groups[g].gender, u8(groups[g].one), u8(groups[g].few),
                               u8(groups[g].many));
        }
        const int h = digit(12), t = digit(13), u = digit(14);
        // With zero units the noun still follows in its "many" form, e.g. 5000 gives " пять тысяч
        // рублей".
        if (h == 0 && t == 0 && u == 0)
            s += QLatin1Char(' ') + many;
        else
            s += TripleInWords(h, t, u, gender, one, few, many);
    }
    // Trimming first keeps a single blank after "минус".
    if (negative) s = u8("минус ") + s.trimmed();
    return s.trimmed();
}

QString NumberInWords(qint64 n, Gender gender, const QString &one, const QString &few, const QString &many)
{
    return NumberInWords(QString::number(n), gender, one, few, many);
}

QString SumInWords(double amount)
{
    const QString rubles[] = {u8("рубль"), u8("рубля"), u8("рублей")};
    if (!std::isfinite(amount))
        return NumberInWords(QString(16, QLatin1Char('9')), Gender::Masculine, rubles[0], rubles[1],
                             rubles[2]);
    // The two-decimal formatting rounds first, so 2.999 becomes "3.00" and the whole part is "3".
    QString whole = QString::number(amount, 'f', 2).section(QLatin1Char('.'), 0, 0);
    // An amount that rounds to zero kopecks is not negative.
    if (std::round(amount * 100) == 0) whole = QStringLiteral("0");
    return NumberInWords(whole, Gender::Masculine, rubles[0], rubles[1], rubles[2]);
}

} // namespace orders
