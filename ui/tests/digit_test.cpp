// Numeric field: key sequences -> text and caret, for the key rules alone and through the widget.
#include "digit.h"
#include "digitlogic.h"
#include "utilities.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace
{
// In the key strings "\b" is Backspace and "\x7f" is Delete.
constexpr char kBackspace = '\b';
constexpr char kDelete = '\x7f';
// Passed as selStart, it means the row starts with the whole text selected; selLength is then
// ignored.
constexpr int kAll = -1; // selection start meaning "whole text selected"
} // namespace

// The same key table runs twice, once through DigitLogic alone and once through the Digit widget,
// so both must agree row by row. The other slots cover formatting, paste, copy, focus and the
// context menu.
class DigitTest : public QObject
{
    Q_OBJECT

private:
    // The widget tests change the application-wide decimal separator, so it is saved before the
    // first test and put back after the last.
    QChar m_savedSep;

    // Fills the columns shared by logicKeys and widgetKeys: the settings, the starting text and
    // selection, the keys typed, and the expected text, caret and completion.
    void addKeyRows();

private slots:
    void initTestCase() { m_savedSep = app::DecimalSep(); }
    void cleanupTestCase() { app::setDecimalSep(m_savedSep); }

    void logicKeys_data() { addKeyRows(); }
    void logicKeys();
    void widgetKeys_data() { addKeyRows(); }
    void widgetKeys();

    void formatting_data();
    void formatting();
    void pasteRules_data();
    void pasteRules();
    void copyUsesDotNotation();

    void widgetEntryMovesFocusOn();
    void widgetEntryWithoutTabValidatesAndSelects();
    void widgetEnterSelectsAll();
    void widgetSetTextFormats();
    void widgetPasteKeysAreIgnored();
    void widgetContextMenuPaste();
};

void DigitTest::addKeyRows()
{
    QTest::addColumn<QChar>("sep");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("cantMinus");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selStart"); // kAll: whole text selected
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // completed means, in logicKeys, that the last key's typeChar returned true, and in
    // widgetKeys, that entryCompleted was emitted.
    QTest::addColumn<bool>("completed");

    // Typing the last decimal completes the entry, and the caret then sits just before the
    // separator: "45,7" ends with the caret at 2.
    const QChar c(',');
    // clang-format off
    QTest::newRow("1 decimal: 4 5 sep 7 completes") << c << 1 << 14 << false << "0,0" << kAll << 0 << "45,7" << "45,7" << 2 << true;
    // The dot key stands for the separator. The "dot locale" row shows the comma key doing the
    // same when the separator is a dot.
    QTest::newRow("1 decimal: dot key works as separator") << c << 1 << 14 << false << "0,0" << kAll << 0 << "45.7" << "45,7" << 2 << true;
    // Caret 3 is just after the comma of "12,34": 5 overwrites the first decimal, and the decimals
    // after it become zeros.
    QTest::newRow("2 decimals: 5 after separator clears the rest") << c << 2 << 14 << false << "12,34" << 3 << 0 << "5" << "12,50" << 4 << false;
    QTest::newRow("2 decimals: 5 6 completes") << c << 2 << 14 << false << "12,34" << 3 << 0 << "56" << "12,56" << 2 << true;
    QTest::newRow("3 decimals: whole entry") << c << 3 << 14 << false << "0,000" << kAll << 0 << "1,234" << "1,234" << 1 << true;
    // With no decimals, the entry completes when the text reaches MaxLength, here at the third
    // digit.
    QTest::newRow("0 decimals, max 3: third digit completes") << c << 0 << 3 << false << "0" << kAll << 0 << "123" << "123" << 3 << true;
    QTest::newRow("0 decimals: separator ignored") << c << 0 << 14 << false << "12" << 2 << 0 << "," << "12" << 2 << false;
    QTest::newRow("0 decimals: digit overwrites inside") << c << 0 << 14 << false << "123" << 1 << 0 << "9" << "193" << 2 << false;
    QTest::newRow("0 decimals: digit appends at end") << c << 0 << 14 << false << "12" << 2 << 0 << "3" << "123" << 3 << false;
    QTest::newRow("dot locale") << QChar('.') << 2 << 14 << false << "0.00" << kAll << 0 << "7,25" << "7.25" << 1 << true;
    QTest::newRow("minus toggles on") << c << 1 << 14 << false << "12,5" << 4 << 0 << "-" << "-12,5" << 5 << false;
    QTest::newRow("minus toggles back") << c << 1 << 14 << false << "12,5" << 4 << 0 << "--" << "12,5" << 4 << false;
    QTest::newRow("plus drops the sign") << c << 1 << 14 << false << "-12,5" << 5 << 0 << "+" << "12,5" << 4 << false;
    QTest::newRow("plus on positive does nothing") << c << 1 << 14 << false << "12,5" << 4 << 0 << "+" << "12,5" << 4 << false;
    QTest::newRow("minus ignored with CantMinus") << c << 1 << 14 << true << "12,5" << 4 << 0 << "-" << "12,5" << 4 << false;
    // On a selected field the minus sign is kept, and 5 then starts the number as "-5,00".
    QTest::newRow("minus then digits on a selected field") << c << 2 << 14 << false << "0,00" << kAll << 0 << "-5" << "-5,00" << 2 << false;
    // Caret 0 is before the sign, so the digit goes after it and overwrites the 1.
    QTest::newRow("digit at the sign goes after it") << c << 2 << 14 << false << "-12,00" << 0 << 0 << "5" << "-52,00" << 2 << false;
    QTest::newRow("letters ignored") << c << 2 << 14 << false << "12,34" << 0 << 0 << "a z" << "12,34" << 0 << false;
    QTest::newRow("digit overwrites in the whole part") << c << 2 << 14 << false << "12,00" << 0 << 0 << "9" << "92,00" << 1 << false;
    QTest::newRow("digit inserts before the separator") << c << 2 << 14 << false << "12,00" << 2 << 0 << "3" << "123,00" << 3 << false;
    // On a selected field the first digit replaces the whole number, decimals included, and the
    // next digits extend it.
    QTest::newRow("first digit on a selected field starts a number") << c << 2 << 14 << false << "123,45" << kAll << 0 << "7" << "7,00" << 1 << false;
    QTest::newRow("second digit extends it") << c << 2 << 14 << false << "123,45" << kAll << 0 << "78" << "78,00" << 2 << false;
    QTest::newRow("separator on a selected field gives zero") << c << 2 << 14 << false << "123,45" << kAll << 0 << "," << "0,00" << 2 << false;
    QTest::newRow("separator key jumps into the decimals") << c << 2 << 14 << false << "12,00" << 0 << 0 << "." << "12,00" << 3 << false;
    // Caret 5 is after the last decimal of "12,34". No place is left, so the key is refused.
    QTest::newRow("digit behind the last decimal refused") << c << 2 << 14 << false << "12,34" << 5 << 0 << "5" << "12,34" << 5 << false;
    // "123,45" is six characters, equal to MaxLength 6, and caret 3 is before the comma, so typing
    // starts a new number instead of growing this one.
    QTest::newRow("full field at the separator starts a number") << c << 2 << 6 << false << "123,45" << 3 << 0 << "7" << "7,00" << 1 << false;
    // Inserting 3 makes "123,00", which is six characters; at MaxLength the caret skips the comma
    // to position 4.
    QTest::newRow("reaching MaxLength jumps past the separator") << c << 2 << 6 << false << "12,00" << 2 << 0 << "3" << "123,00" << 4 << false;
    // Selection 1..4 covers "2,3". The 9 replaces the 2, the comma stays, and the selected decimal
    // becomes 0, giving "19,04".
    QTest::newRow("selection across the separator") << c << 2 << 14 << false << "12,34" << 1 << 3 << "9" << "19,04" << 2 << false;
    QTest::newRow("selection ending on the separator keeps it") << c << 2 << 14 << false << "12,34" << 1 << 2 << "9" << "19,34" << 2 << false;
    // With "34" of "12,345" selected, 7 takes the first place, and every decimal after it, the 5
    // included, becomes 0.
    QTest::newRow("selection inside the decimals") << c << 3 << 14 << false << "12,345" << 3 << 2 << "7" << "12,750" << 4 << false;
    // Delete just before the comma resets the decimals to zeros instead of joining them to the
    // whole part.
    QTest::newRow("Delete before the separator resets decimals") << c << 2 << 14 << false << "12,34" << 2 << 0 << "\x7f" << "12,00" << 2 << false;
    QTest::newRow("Delete right after the separator") << c << 2 << 14 << false << "12,34" << 3 << 0 << "\x7f" << "12,00" << 3 << false;
    // Delete at caret 4 removes the 4 and pads the decimals back to two with a zero.
    QTest::newRow("Delete inside the decimals") << c << 2 << 14 << false << "12,34" << 4 << 0 << "\x7f" << "12,30" << 4 << false;
    QTest::newRow("Delete in the whole part") << c << 2 << 14 << false << "123,45" << 1 << 0 << "\x7f" << "13,45" << 1 << false;
    // A whole part left empty reads as 0.
    QTest::newRow("Delete of the only whole digit") << c << 2 << 14 << false << "5,00" << 0 << 0 << "\x7f" << "0,00" << 0 << false;
    QTest::newRow("Delete at the end without decimals") << c << 0 << 14 << false << "12" << 2 << 0 << "\x7f" << "12" << 2 << false;
    QTest::newRow("Delete with everything selected") << c << 2 << 14 << false << "12,34" << kAll << 0 << "\x7f" << "0,00" << 1 << false;
    QTest::newRow("Delete of a selection in the whole part") << c << 2 << 14 << false << "1234,50" << 1 << 2 << "\x7f" << "14,50" << 1 << false;
    // Backspace just after the comma clears the decimals and moves the caret before the comma.
    QTest::newRow("Backspace right after the separator") << c << 2 << 14 << false << "12,34" << 3 << 0 << "\b" << "12,00" << 2 << false;
    QTest::newRow("Backspace at the end") << c << 2 << 14 << false << "12,34" << 5 << 0 << "\b" << "12,30" << 4 << false;
    // The first Backspace gives "12,30" with the caret at 4; the second clears the other decimal
    // and leaves the caret just after the comma.
    QTest::newRow("Backspace twice at the end") << c << 2 << 14 << false << "12,34" << 5 << 0 << "\b\b" << "12,00" << 3 << false;
    QTest::newRow("Backspace in the whole part") << c << 2 << 14 << false << "123,45" << 2 << 0 << "\b" << "13,45" << 1 << false;
    QTest::newRow("Backspace at the start does nothing") << c << 2 << 14 << false << "12,34" << 0 << 0 << "\b" << "12,34" << 0 << false;
    QTest::newRow("Backspace with everything selected") << c << 2 << 14 << false << "12,34" << kAll << 0 << "\b" << "0,00" << 1 << false;
    QTest::newRow("Backspace of a selection in the decimals") << c << 3 << 14 << false << "1,234" << 2 << 2 << "\b" << "1,400" << 2 << false;
    // The same rule applies without decimals: "7" becomes "0", with the caret after it.
    QTest::newRow("Backspace emptying the whole part") << c << 0 << 14 << false << "7" << 1 << 0 << "\b" << "0" << 1 << false;
    // clang-format on
}

// Sets the logic's text and selection as a row describes. kAll selects from 0 to the end, with the
// caret at the end. Otherwise the caret goes to the selection's end, or to selStart when nothing
// is selected.
static void selectIn(DigitLogic &logic, const QString &text, int selStart, int selLength)
{
    if (selStart == kAll)
        logic.setState(text, 0, int(text.size()), int(text.size()));
    else
        logic.setState(text, selStart, selLength, selLength > 0 ? selStart + selLength : selStart);
}

void DigitTest::logicKeys()
{
    QFETCH(QChar, sep);
    QFETCH(int, decimals);
    QFETCH(int, maxLength);
    QFETCH(bool, cantMinus);
    QFETCH(QString, start);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, completed);

    DigitLogic logic(sep);
    logic.setDecimalPart(decimals);
    logic.setMaxLength(maxLength);
    logic.setCantMinus(cantMinus);
    QVERIFY(logic.setText(start));
    QCOMPARE(logic.text(), start);
    selectIn(logic, start, selStart, selLength);
    // Only the last key decides done: Backspace and Delete reset it, and each typed character
    // overwrites it.
    bool done = false;
    for (QChar k : keys) {
        if (k == QLatin1Char(kBackspace))
            logic.backspaceKey(), done = false;
        else if (k == QLatin1Char(kDelete))
            logic.deleteKey(), done = false;
        else
            done = logic.typeChar(k);
    }
    QCOMPARE(logic.text(), text);
    QCOMPARE(logic.cursorPosition(), caret);
    // No row may leave a selection behind, whatever it started with.
    QCOMPARE(logic.selLength(), 0);
    QCOMPARE(done, completed);
}

void DigitTest::widgetKeys()
{
    QFETCH(QChar, sep);
    QFETCH(int, decimals);
    QFETCH(int, maxLength);
    QFETCH(bool, cantMinus);
    QFETCH(QString, start);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, completed);

    // The widget takes its separator from the application setting, so each row sets it before the
    // Digit is made.
    app::setDecimalSep(sep);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *digit = new Digit;
    layout->addWidget(digit);
    digit->setDecimalPart(decimals);
    digit->setMaxLength(maxLength);
    digit->setCantMinus(cantMinus);
    // With TabWhenEntered off, the focus stays in the field after completion, so the caret can
    // still be compared. With SelectOnEntry off, focusing does not select the whole text before
    // the row's selection is set.
    digit->setTabWhenEntered(false);
    digit->setSelectOnEntry(false);
    digit->setText(start);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(digit->text(), start);
    // T() is the line edit inside the Digit; keys and selection go to it directly.
    QLineEdit *t = digit->T();
    if (selStart == kAll)
        t->selectAll();
    else if (selLength > 0)
        t->setSelection(selStart, selLength);
    else
        t->setCursorPosition(selStart);

    QSignalSpy done(digit, &Digit::entryCompleted);
    QSignalSpy validated(digit, &Digit::validate);
    for (QChar k : keys) {
        if (k == QLatin1Char(kBackspace))
            QTest::keyClick(t, Qt::Key_Backspace);
        else if (k == QLatin1Char(kDelete))
            QTest::keyClick(t, Qt::Key_Delete);
        else
            QTest::keyClicks(t, QString(k));
    }
    QCOMPARE(t->text(), text);
    QCOMPARE(digit->text(), text);
    QCOMPARE(t->cursorPosition(), caret);
    // Compares whether entryCompleted fired at all, not how often.
    QCOMPARE(done.count() > 0, completed);
    if (completed) QVERIFY(validated.count() > 0); // without TabWhenEntered a completed entry validates
}

// A null expected string means format rejects the raw text; setText must then return false and
// leave the text as it was.
void DigitTest::formatting_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("formatted");
    // Blank input counts as zero, leading zeros are dropped, a missing leading zero is added, and
    // a dot is read as the separator.
    QTest::newRow("empty is zero") << 2 << ""
                                   << "0,00";
    QTest::newRow("spaces trimmed") << 2 << "  7 "
                                    << "7,00";
    QTest::newRow("leading zeros dropped") << 1 << "007,5"
                                           << "7,5";
    QTest::newRow("leading zero added") << 2 << ",5"
                                        << "0,50";
    QTest::newRow("dot read as separator") << 2 << "1.5"
                                           << "1,50";
    QTest::newRow("negative") << 1 << "-3"
                              << "-3,0";
    QTest::newRow("no decimals") << 0 << "42"
                                 << "42";
    // Letters, an apostrophe, a second separator and a sign inside the number each make the text
    // invalid.
    QTest::newRow("not a number") << 2 << "12a" << QString();
    QTest::newRow("two separators") << 2 << "1,2,3" << QString();
    QTest::newRow("apostrophe grouping") << 2 << "1'234" << QString();
    QTest::newRow("sign inside") << 2 << "1-2" << QString();
}

void DigitTest::formatting()
{
    QFETCH(int, decimals);
    QFETCH(QString, raw);
    QFETCH(QString, formatted);
    DigitLogic logic(QChar(','));
    logic.setDecimalPart(decimals);
    QCOMPARE(logic.format(raw), formatted);
    const QString before = logic.text();
    // setText succeeds exactly when format returns a non-null text.
    QCOMPARE(logic.setText(raw), !formatted.isNull());
    QCOMPARE(logic.text(), formatted.isNull() ? before : formatted);
}

// offered is what canPaste answers for the clipboard text; text is what paste then leaves in the
// field.
void DigitTest::pasteRules_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << "125" << true << "125,00";
    QTest::newRow("digits with dot") << "12.5" << true << "12,50";
    // The clipboard must use a dot: "12,5" is refused even though the comma is this field's
    // separator.
    QTest::newRow("comma not offered") << "12,5" << false << "3,00";
    QTest::newRow("letters not offered") << "12a" << false << "3,00";
    // canPaste lets the apostrophe through, but paste still refuses the text as a number, so the
    // field keeps "3,00".
    QTest::newRow("apostrophe offered but not a number") << "1'250" << true << "3,00";
    QTest::newRow("empty") << "" << false << "3,00";
    // 300 digits are refused as too long.
    QTest::newRow("too long") << QString(300, '1') << false << "3,00";
}

void DigitTest::pasteRules()
{
    QFETCH(QString, clip);
    QFETCH(bool, offered);
    QFETCH(QString, text);
    DigitLogic logic(QChar(','));
    // With two decimals, "3" reads "3,00", which is the text every refused paste leaves.
    logic.setText("3");
    QCOMPARE(DigitLogic::canPaste(clip), offered);
    logic.paste(clip);
    QCOMPARE(logic.text(), text);
}

void DigitTest::copyUsesDotNotation()
{
    DigitLogic logic(QChar(','));
    logic.setDecimalPart(1);
    logic.setText("-12,5");
    // Copying writes a dot and two decimals, though the field shows one; canPaste then accepts the
    // copied text.
    QCOMPARE(logic.copyText(), QString("-12.50"));
    QVERIFY(DigitLogic::canPaste(QString("12.50")));
}

// With TabWhenEntered left as it is, completing the entry moves the focus to the next widget.
// "45," leaves the focus in place, and the final 7 moves it.
void DigitTest::widgetEntryMovesFocusOn()
{
    app::setDecimalSep(',');
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *digit = new Digit;
    auto *next = new QLineEdit;
    layout->addWidget(digit);
    layout->addWidget(next);
    digit->setDecimalPart(1);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    digit->setFocus();
    QTRY_VERIFY(digit->T()->hasFocus());
    // Focusing selects the whole text because SelectOnEntry is left as it is.
    QCOMPARE(digit->T()->selectedText(), QString("0,0")); // SelectOnEntry
    QTest::keyClicks(digit->T(), "45,");
    QVERIFY(digit->T()->hasFocus());
    QTest::keyClicks(digit->T(), "7");
    QCOMPARE(digit->text(), QString("45,7"));
    QTRY_VERIFY(next->hasFocus());
}

// MaxLength 3 without decimals: the third digit completes the entry, which validates once and
// selects the whole text, since the focus stays.
void DigitTest::widgetEntryWithoutTabValidatesAndSelects()
{
    app::setDecimalSep(',');
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *digit = new Digit;
    layout->addWidget(digit);
    layout->addWidget(new QLineEdit);
    digit->setDecimalPart(0);
    digit->setMaxLength(3);
    digit->setTabWhenEntered(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    digit->T()->selectAll();
    QSignalSpy validated(digit, &Digit::validate);
    QTest::keyClicks(digit->T(), "123");
    QCOMPARE(digit->text(), QString("123"));
    QCOMPARE(validated.count(), 1);
    QCOMPARE(digit->T()->selectedText(), QString("123"));
}

void DigitTest::widgetEnterSelectsAll()
{
    app::setDecimalSep(',');
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit;
    auto *digit = new Digit;
    layout->addWidget(first);
    layout->addWidget(digit);
    digit->setText("12,5");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(digit->T()->hasFocus());
    // setText("12,5") shows "12,50" with the default two decimals, and tabbing in selects all of
    // it.
    QCOMPARE(digit->selText(), QString("12,50"));

    digit->setSelectOnEntry(false);
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(digit->T()->hasFocus());
    QCOMPARE(digit->selLength(), 0);
    // With SelectOnEntry off, the caret lands before the separator, at 2 in "12,50".
    QCOMPARE(digit->T()->cursorPosition(), 2); // just before the separator
}

// changed fires only when the text differs. "" leaves "0,00" as it is, "3,456" rounds to "3,46"
// (the first), "junk" is refused, and dropping the decimals gives "3" (the second).
void DigitTest::widgetSetTextFormats()
{
    app::setDecimalSep(',');
    Digit digit;
    QSignalSpy changed(&digit, &Digit::changed);
    QCOMPARE(digit.text(), QString("0,00"));
    digit.setText("");
    QCOMPARE(digit.text(), QString("0,00"));
    digit.setText("3,456");
    QCOMPARE(digit.text(), QString("3,46"));
    QCOMPARE(digit.value(), 3.46);
    digit.setText("junk");
    QCOMPARE(digit.text(), QString("3,46"));
    digit.setDecimalPart(0);
    QCOMPARE(digit.text(), QString("3"));
    QCOMPARE(changed.count(), 2);
    // A change that bypasses the key rules is formatted too.
    digit.T()->setText("17");
    QCOMPARE(digit.T()->text(), QString("17"));
    digit.setDecimalPart(1);
    digit.T()->setText("8");
    QCOMPARE(digit.T()->text(), QString("8,0"));
    digit.T()->setText("8x");
    QCOMPARE(digit.T()->text(), QString("8,0"));
}

void DigitTest::widgetPasteKeysAreIgnored()
{
    app::setDecimalSep(',');
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *digit = new Digit;
    layout->addWidget(digit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The clipboard holds a valid number, yet Ctrl+V and Shift+Insert in the field change nothing.
    QApplication::clipboard()->setText("999");
    digit->T()->selectAll();
    QTest::keyClick(digit->T(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(digit->T(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(digit->text(), QString("0,00"));
}

// The menu's actions are found by the object names "paste" and "copy". A comma in the clipboard
// leaves paste disabled, and the inner scope deletes that menu before the second one is made.
void DigitTest::widgetContextMenuPaste()
{
    app::setDecimalSep(',');
    Digit digit;
    digit.setText("5");
    QApplication::clipboard()->setText("12,5");
    {
        QScopedPointer<QMenu> menu(digit.createContextMenu(nullptr));
        QAction *paste = menu->findChild<QAction *>("paste");
        QVERIFY(paste);
        QVERIFY(!paste->isEnabled());
    }
    QApplication::clipboard()->setText("12.5");
    QScopedPointer<QMenu> menu(digit.createContextMenu(nullptr));
    QAction *paste = menu->findChild<QAction *>("paste");
    QVERIFY(paste->isEnabled());
    // Pasting "12.5" gives "12,50", and copy puts "12.50" back on the clipboard in dot notation.
    paste->trigger();
    QCOMPARE(digit.text(), QString("12,50"));
    menu->findChild<QAction *>("copy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("12.50"));
}

// QTEST_MAIN builds the QApplication and runs every private slot, each _data function before its
// test.
QTEST_MAIN(DigitTest)
#include "digit_test.moc"
