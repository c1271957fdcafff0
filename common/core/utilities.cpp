#include "utilities.h"

#include <QLocale>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <limits>

namespace app
{

namespace
{

MessageHandler &handlerSlot()
{
    static MessageHandler handler;
    return handler;
}

// The separator is taken the way the locale writes a number, not from a setting, so that
// every number the program shows and reads back agrees with what the user types.
QChar localeDecimalSep()
{
    const QString zero = QLocale::system().toString(0.0, 'f', 1);
    return zero.size() >= 2 ? zero.at(1) : QChar('.');
}

QChar &decimalSepSlot()
{
    static QChar sep = localeDecimalSep();
    return sep;
}

bool g_msgBoxActive = false;

struct ErrorCollection {
    bool loading = false;
    QString text;
    QString last;
    bool hasLast = false;
};

ErrorCollection &errors()
{
    static ErrorCollection e;
    return e;
}

} // namespace

void setMessageHandler(MessageHandler handler)
{
    handlerSlot() = std::move(handler);
}

MessageHandler messageHandler()
{
    return handlerSlot();
}

short presetResult(short buttons)
{
    return (buttons == ButtonsOkCancel || buttons == ButtonsYesNoCancel) ? short(ResultCancel)
                                                                         : short(ResultSecond);
}

short ShowMsg(const QString &text, short icon, short buttons, const QString &title)
{
    // Every message is written to standard error as well, so that it survives the box (a log
    // of a run, a box on a screen nobody watches, a run without any screen).
    {
        QTextStream err(stderr);
        err << "[" << (title.isEmpty() ? appTitle() : title) << "] " << text << Qt::endl;
    }
    if (const MessageHandler &handler = handlerSlot()) return handler(text, icon, buttons, title);
    // Without a window the caller gets the answer the box would give when closed without a choice.
    return presetResult(buttons);
}

QString appTitle()
{
    return QStringLiteral("Zolvik");
}

void ReportError(const QString &text)
{
    ErrorCollection &e = errors();
    if (!e.loading) {
        ShowMsg(text, IconCritical, ButtonsOk, QString());
        return;
    }
    // A failing part repeated for every cabinet of a row would flood the report; a message
    // that comes back later after another one is still worth repeating.
    if (e.hasLast && e.last == text) return;
    if (!e.text.isEmpty()) e.text += QLatin1Char('\n');
    e.text += text;
    e.last = text;
    e.hasLast = true;
}

void BeginErrorCollection()
{
    ErrorCollection &e = errors();
    e.loading = true;
    e.text.clear();
    e.last.clear();
    e.hasLast = false;
}

QString EndErrorCollection()
{
    ErrorCollection &e = errors();
    const QString text = e.text;
    e.loading = false;
    e.text.clear();
    e.last.clear();
    e.hasLast = false;
    return text;
}

bool LoadingScene()
{
    return errors().loading;
}

QChar DecimalSep()
{
    return decimalSepSlot();
}

void setDecimalSep(QChar sep)
{
    decimalSepSlot() = sep;
}

bool MsgBoxActive()
{
    return g_msgBoxActive;
}

void setMsgBoxActive(bool active)
{
    g_msgBoxActive = active;
}

QVariant NullToZero(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QVariant(qlonglong(0));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(qlonglong(value.toBool() ? -1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return std::isfinite(d) ? QVariant(d) : QVariant(qlonglong(0));
    }
    default:
        break;
    }
    // Text (or anything else that converts to text): a number written with "." or with the
    // locale's separator is read, anything else counts as nothing.
    QString text = value.toString().trimmed();
    if (text.isEmpty()) return QVariant(qlonglong(0));
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) return QVariant(whole);
    double d = text.toDouble(&ok);
    if (!ok) {
        text.replace(DecimalSep(), QLatin1Char('.'));
        d = text.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d)) return QVariant(qlonglong(0));
    return QVariant(d);
}

double NzD(const QVariant &value)
{
    return NullToZero(value).toDouble();
}

qint64 NzL(const QVariant &value)
{
    const QVariant v = NullToZero(value);
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
    return RoundHalfEven(v.toDouble());
}

QString NzS(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QString();
    return value.toString();
}

QString ToDotDecimal(const QString &text)
{
    QString out = text;
    const qsizetype at = out.indexOf(DecimalSep());
    if (at >= 0) out[at] = QLatin1Char('.');
    return out;
}

QString FromDotDecimal(const QString &text)
{
    QString out = text;
    const qsizetype at = out.indexOf(QLatin1Char('.'));
    if (at >= 0) out[at] = DecimalSep();
    return out;
}

void SetPriceList(short from, short &to)
{
    to = from;
}

QString UnitName(int unitCode)
{
    return unitCode == 2 ? QStringLiteral("м") : QStringLiteral("шт");
}

void RoundUp(double &value)
{
    value = std::ceil(value);
}

qint64 RoundHalfEven(double value)
{
    if (!std::isfinite(value)) return 0;
    constexpr double limit = 9.2e18;
    if (value >= limit) return std::numeric_limits<qint64>::max();
    if (value <= -limit) return std::numeric_limits<qint64>::min();
    // Halves go to the even neighbour, the rule every stored amount was rounded with; written
    // out so that it does not depend on the floating-point rounding mode in force.
    const double f = std::floor(value);
    const double diff = value - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
    return qint64(r);
}

double RoundMoney(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Beyond 2^52 every double is whole: nothing to round.
    if (std::abs(scaled) >= 4503599627370496.0) return value;
    const double f = std::floor(scaled);
    const double diff = scaled - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
    return r / scale;
}

bool IsPossibleAmount(double value)
{
    return std::isfinite(value) && std::abs(value) <= MaxAmount;
}

std::optional<double> AmountField(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return 0.0;
    bool ok = false;
    double d = value.toDouble(&ok);
    if (!ok) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) return 0.0;
        d = QString(text).replace(DecimalSep(), QLatin1Char('.')).toDouble(&ok);
    }
    if (!ok || !IsPossibleAmount(d)) return std::nullopt;
    return d;
}

namespace
{

QLocale screenLocale()
{
    QLocale ru(QLocale::Russian, QLocale::Russia);
    ru.setNumberOptions(QLocale::DefaultNumberOptions);
    return ru;
}

} // namespace

QString AmountText(double value, int decimals)
{
    if (!std::isfinite(value)) return QStringLiteral("—");
    const double r = RoundMoney(value, decimals);
    // No "-0,00" for an amount that rounds to nothing.
    return screenLocale().toString(r == 0 ? 0.0 : r, 'f', decimals);
}

QString NumberText(double value, int decimals)
{
    if (!std::isfinite(value)) return QStringLiteral("—");
    const QLocale ru = screenLocale();
    QString s = ru.toString(RoundMoney(value, decimals), 'f', decimals);
    const QString point = ru.decimalPoint();
    if (s.contains(point)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(point)) s.chop(point.size());
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

} // namespace app
