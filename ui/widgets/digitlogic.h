#pragma once
// Key rules of the numeric field, kept apart from the widget so that they can be driven by a
// table of keystrokes: the text is always a formatted number with a fixed count of decimals,
// and the caret is kept as a distance from the end across every rewrite.

#include <QChar>
#include <QString>

class DigitLogic
{
public:
    explicit DigitLogic(QChar decimalSep = QLatin1Char('.'), QChar groupSep = QChar());

    // Settings
    int decimalPart() const { return m_decimalPart; }
    void setDecimalPart(int decimals);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = qMax(1, length); }
    bool cantMinus() const { return m_cantMinus; }
    void setCantMinus(bool on) { m_cantMinus = on; }
    QChar decimalSep() const { return m_sep; }
    QChar groupSep() const { return m_group; }

    // State
    QString text() const { return m_text; }
    int selStart() const { return m_selStart; }
    int selLength() const { return m_selLength; }
    int caretDistance() const { return m_dist; }
    // Where the caret goes for the kept distance (the selection start when something is selected).
    int cursorPosition() const;
    double value() const;

    // Sets a text from outside (the program or the field's own box): formatted, caret distance kept.
    // An empty text with decimals reads as zero. Returns false when the text is not a number and
    // the previous one was kept.
    bool setText(const QString &text);
    // Takes the box's text, selection and caret as they are before a keystroke.
    void setState(const QString &text, int selStart, int selLength, int cursor);
    void selectAll();
    // Entering the field: the whole text selected, or the caret just before the separator.
    void enter(bool selectOnEntry);

    // A typed character; returns true when the entry is complete (the field moves on).
    bool typeChar(QChar c);
    void deleteKey();
    void backspaceKey();

    // Only texts of digits, "'" and "." are offered for pasting.
    static bool canPaste(const QString &clip);
    // Replaces the text with the clipboard text; false (text unchanged) when it cannot be pasted
    // or does not read as a number.
    bool paste(const QString &clip);
    // The text put on the clipboard: the value with two decimals in "." notation, so that it can
    // be pasted back into any field.
    QString copyText() const;

    // The formatted form of a text, or a null string when it does not read as a number.
    QString format(const QString &raw) const;

private:
    int sepIndex() const; // index of the separator in the (formatted) text; text length without decimals
    void write(const QString &raw);
    void placeCaret(int pos);
    void removeSelection(bool isDelete);
    void finishEdit(QString raw, bool isDelete, int fixedPos);

    QChar m_sep;
    QChar m_group;
    int m_decimalPart = 2;
    int m_maxLength = 14;
    bool m_cantMinus = false;

    QString m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    int m_dist = 0;
};
