#pragma once
// Shared routines every module calls: the message box, the error report collected during a scene
// load, Null-safe reads, decimal-separator conversions, price-list switching, unit names.
//
// The core never shows a window itself: ShowMsg writes every message to stderr and hands it to a
// handler that the program installs at start (the real message box window). Without a handler
// (tests, command-line runs, no screen) the box's preset result is returned.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace app
{

// Icons of ShowMsg
enum MsgIcon : short {
    IconNone = 0,
    IconCritical = 16,
    IconQuestion = 32,
    IconExclamation = 48,
    IconInformation = 64
};
// Button sets of ShowMsg
enum MsgButtons : short { ButtonsOk = 0, ButtonsOkCancel = 1, ButtonsYesNoCancel = 3, ButtonsYesNo = 4 };
// Results of ShowMsg
enum MsgResult : short { ResultFirst = 6, ResultSecond = 7, ResultCancel = 2 };

using MessageHandler =
    std::function<short(const QString &text, short icon, short buttons, const QString &title)>;
void setMessageHandler(MessageHandler handler);
MessageHandler messageHandler();

// The result the message box returns when it is closed without a button: 2 for buttons 1 and 3, else 7.
short presetResult(short buttons);

short ShowMsg(const QString &text, short icon = IconNone, short buttons = ButtonsOk,
              const QString &title = QString());

// The product title shown in window captions.
QString appTitle();

// Collects messages while a scene load runs (LoadingScene), else shows them at once.
void ReportError(const QString &text);
// Starts and ends a collecting run; EndErrorCollection returns the collected text and clears it.
void BeginErrorCollection();
QString EndErrorCollection();

// A value, or 0 when it is Null or cannot be read as a number.
QVariant NullToZero(const QVariant &value);
double NzD(const QVariant &value);  // NullToZero as a double
qint64 NzL(const QVariant &value);  // NullToZero as a whole number
QString NzS(const QVariant &value); // text, Null as ""

// The decimal separator of the user's locale, taken once from the system locale; tests may set it.
QChar DecimalSep();
void setDecimalSep(QChar sep);

// The program's message box is on screen: windows that close when they lose the focus stay open.
bool MsgBoxActive();
void setMsgBoxActive(bool active);

// A scene load is collecting messages (between BeginErrorCollection and EndErrorCollection).
bool LoadingScene();

QString ToDotDecimal(const QString &text);
QString FromDotDecimal(const QString &text);

void SetPriceList(short from, short &to);
QString UnitName(int unitCode);
void RoundUp(double &value);
// Rounds to the nearest whole number, halves to the even neighbour; 0 for what is no finite number,
// the nearest limit beyond the 64-bit range.
qint64 RoundHalfEven(double value);
// Money rounded to the given decimals, halves to the even digit: the one rounding of every amount
// the title sheet, the documents and the accounting export show. Works in doubles (no conversion
// to an integer): what is no finite number comes back unchanged.
double RoundMoney(double value, int decimals = 2);

// The largest price, amount, quantity, rate or percentage an order may hold. A stored value beyond
// it (or no finite number) is refused when the order is read: products of such values overflow
// the single precision the amounts are kept in.
constexpr double MaxAmount = 1e12;
// Whether a value may stand as an amount, price, quantity or rate: a finite number within
// +-MaxAmount.
bool IsPossibleAmount(double value);
// A stored amount read for money: Null reads 0; nothing when it is no number, not finite or beyond
// MaxAmount (the caller says which row and field, and what it takes instead).
std::optional<double> AmountField(const QVariant &value);

// An amount as the screens show it, the Russian way: digit groups apart, a decimal comma
// ("115 270,00"); a fixed number of decimals.
QString AmountText(double value, int decimals = 2);
// A number as the screens show it, the Russian way, with at most the given decimals and no
// trailing zeros ("1,5"; quantities, percentages).
QString NumberText(double value, int decimals);

} // namespace app
