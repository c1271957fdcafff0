#include "digitlogic.h"

#include <cmath>

DigitLogic::DigitLogic(QChar decimalSep, QChar groupSep) : m_sep(decimalSep), m_group(groupSep)
{
    // The separator set for the program wins over a locale whose grouping uses the same character.
    if (m_group == m_sep || m_group.isDigit()) m_group = QChar();
    m_text = format(QStringLiteral("0"));
}

void DigitLogic::setDecimalPart(int decimals)
{
    m_decimalPart = qBound(0, decimals, 9);
    const QString f = format(m_text);
    m_text = f.isNull() ? format(QStringLiteral("0")) : f;
    placeCaret(cursorPosition());
}

int DigitLogic::cursorPosition() const
{
    if (m_selLength > 0) return m_selStart;
    return qMax(0, int(m_text.size()) - m_dist);
}

int DigitLogic::sepIndex() const
{
    const int len = int(m_text.size());
    return m_decimalPart > 0 ? len - m_decimalPart - 1 : len;
}

QString DigitLogic::format(const QString &raw) const
{
    QString t = raw.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative) t.remove(0, 1);
    // Digits with at most one separator; the dot is read as a separator whatever the locale,
    // because the separator keys and the clipboard both use it.
    bool seenSep = false;
    QString plain;
    for (QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += c;
        } else if ((c == m_sep || c == QLatin1Char('.')) && !seenSep) {
            seenSep = true;
            plain += QLatin1Char('.');
        } else {
            return QString();
        }
    }
    if (plain.isEmpty() || plain == QLatin1String(".")) plain = QStringLiteral("0");
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return QString();
    QString out = QString::number(v, 'f', m_decimalPart);
    if (m_sep != QLatin1Char('.')) out.replace(QLatin1Char('.'), m_sep);
    // The sign stays on a zero so that "-" typed first and the digits after it give a negative number.
    if (negative) out.prepend(QLatin1Char('-'));
    return out;
}

double DigitLogic::value() const
{
    QString t = m_text;
    t.replace(m_sep, QLatin1Char('.'));
    return t.toDouble();
}

void DigitLogic::write(const QString &raw)
{
    const QString f = format(raw);
    if (!f.isNull()) m_text = f;
    m_selStart = cursorPosition();
    m_selLength = 0;
}

void DigitLogic::placeCaret(int pos)
{
    pos = qBound(0, pos, int(m_text.size()));
    m_dist = int(m_text.size()) - pos;
    m_selStart = pos;
    m_selLength = 0;
}

bool DigitLogic::setText(const QString &text)
{
    QString raw = text;
    if (raw.isEmpty() && m_decimalPart > 0) raw = QString(m_sep) + QString(m_decimalPart, QLatin1Char('0'));
    const QString f = format(raw);
    if (f.isNull()) return false;
    m_text = f;
    m_selStart = cursorPosition();
    m_selLength = 0;
    return true;
}

void DigitLogic::setState(const QString &text, int selStart, int selLength, int cursor)
{
    m_text = text;
    const int len = int(m_text.size());
    m_selStart = qBound(0, selStart, len);
    m_selLength = qBound(0, selLength, len - m_selStart);
    m_dist = len - qBound(0, cursor, len);
}

void DigitLogic::selectAll()
{
    m_selStart = 0;
    m_selLength = int(m_text.size());
    m_dist = 0;
}

void DigitLogic::enter(bool selectOnEntry)
{
    if (selectOnEntry)
        selectAll();
    else
        placeCaret(sepIndex());
}

bool DigitLogic::typeChar(QChar c)
{
    const int len = int(m_text.size());
    int s = m_selStart;
    const int n = m_selLength;
    const int dp = m_decimalPart;
    bool completed = false;
    // A digit typed before the minus sign goes after it instead of overwriting the sign.
    if (n == 0 && s == 0 && m_text.startsWith(QLatin1Char('-')) && c.isDigit()) s = 1;

    if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
        if (dp == 0) return false;
        if (n > 0 && n >= len) write(QStringLiteral("0"));
        m_dist = dp;
        placeCaret(int(m_text.size()) - dp);
        return false;
    }
    if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
        const bool negative = m_text.startsWith(QLatin1Char('-'));
        if (c == QLatin1Char('-') && m_cantMinus) return false;
        if (c == QLatin1Char('+') && !negative) return false;
        // With the whole field selected the next digit must not wipe the sign just typed: the
        // caret waits before the separator, where digits are added to the whole part.
        if (n > 0) m_dist = dp > 0 ? dp + 1 : 0;
        write(negative ? m_text.mid(1) : QLatin1Char('-') + m_text);
        return false;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // Behind the last decimal there is no place left for a digit.
    if (dp > 0 && n == 0 && s >= len) return false;

    const QString before = m_text;
    const int beforeDist = m_dist;
    QString raw;
    if (dp > 0 && s >= len - dp) {
        // In the decimals the digits after the caret are cleared: typing fills them from the left.
        raw = m_text.left(s) + c + (n > 0 ? m_text.mid(s + n) : QStringLiteral("0"));
        if (s == len - 1) {
            m_dist = dp + 1;
            completed = true;
        } else {
            m_dist = len - s - 1;
        }
    } else {
        m_dist = len - s;
        const int sep = len - dp - 1;
        if (n == 0 && len >= m_maxLength && dp > 0 && s == sep) {
            // A full field typed into at the separator starts a new number.
            raw = QString(c);
        } else {
            m_dist = len - s - n;
            // A selection that takes the separator would otherwise merge the decimals into the
            // whole part (12,34 with "2," selected and 9 typed must give 19,34, not 1934).
            if (dp > 0 && n > 0 && s <= sep && s + n > sep) {
                const int decimalsSelected = qMax(0, s + n - sep - 1);
                raw = m_text.left(s) + c + m_sep + QString(decimalsSelected, QLatin1Char('0')) +
                      m_text.mid(s + n);
                m_dist = dp + 1;
            } else {
                const bool overwrite = n == 0 && (dp > 0 ? s < sep : s < len);
                raw = m_text.left(s) + c + m_text.mid(overwrite ? s + 1 : s + n);
                if (n == 0 && m_dist != 0 && !(dp > 0 && m_dist == dp + 1)) --m_dist;
            }
        }
    }
    if (raw.size() > m_maxLength) raw.truncate(m_maxLength);
    const QString f = format(raw);
    if (f.isNull() || f.size() > m_maxLength + 1) {
        // Not a number any more, or longer than the box holds: the keystroke is refused.
        m_text = before;
        m_dist = beforeDist;
        m_selLength = 0;
        m_selStart = cursorPosition();
        return false;
    }
    m_text = f;
    if (m_dist == 0 && m_text.size() == m_maxLength) completed = true;
    if (m_text.size() >= m_maxLength && dp > 0 && m_dist == dp + 1) m_dist = dp;
    m_selLength = 0;
    m_selStart = cursorPosition();
    return completed;
}

void DigitLogic::removeSelection(bool isDelete)
{
    const int s = m_selStart;
    const int n = m_selLength;
    const int dp = m_decimalPart;
    const int sep = sepIndex();
    if (dp > 0 && s <= sep && s + n > sep) {
        // Across the separator: the decimals come back as zeros, the caret waits before it.
        m_dist = dp + 1;
        finishEdit(m_text.left(s), isDelete, -1);
        return;
    }
    finishEdit(m_text.left(s) + m_text.mid(s + n), isDelete, s);
}

void DigitLogic::finishEdit(QString raw, bool isDelete, int fixedPos)
{
    const int dp = m_decimalPart;
    if (raw.isEmpty() || (!isDelete && raw == QString(m_sep)))
        raw = dp > 0 ? QStringLiteral("0") + m_sep + QString(dp, QLatin1Char('0')) : QStringLiteral("0");
    if (isDelete && fixedPos < 0) {
        const int caret = qMax(0, int(raw.size()) - m_dist);
        if (caret == 0 && raw.startsWith(m_sep)) raw.prepend(QLatin1Char('0'));
    }
    if (isDelete && fixedPos == 0 && raw.startsWith(m_sep)) raw.prepend(QLatin1Char('0'));
    if (fixedPos < 0 && m_dist == 0 && dp > 0) m_dist = dp + 1;
    const QString f = format(raw);
    if (!f.isNull()) m_text = f;
    m_selLength = 0;
    if (fixedPos >= 0)
        placeCaret(fixedPos);
    else
        m_selStart = cursorPosition();
}

void DigitLogic::deleteKey()
{
    if (m_selLength > 0) {
        removeSelection(true);
        return;
    }
    const int len = int(m_text.size());
    const int s = cursorPosition();
    const int t = len - s;
    const int dp = m_decimalPart;
    if ((dp > 0 && t == dp + 1) || (dp == 0 && t == 0)) {
        m_dist = dp > 0 ? dp + 1 : 0;
        finishEdit(m_text.left(s), true, -1);
    } else if (dp > 0 && t <= dp) {
        m_dist = t;
        finishEdit(m_text.left(s), true, -1);
    } else {
        int count = 1;
        if (!m_group.isNull() && s + 1 < len && m_text.at(s + 1) == m_group) count = 2;
        finishEdit(m_text.left(s) + m_text.mid(s + count), true, s);
    }
}

void DigitLogic::backspaceKey()
{
    if (m_selLength > 0) {
        removeSelection(false);
        return;
    }
    const int len = int(m_text.size());
    const int s = cursorPosition();
    if (s == 0) return; // nothing before the caret: the value stays as it is
    const int t = len - s;
    const int dp = m_decimalPart;
    if (dp > 0 && t == dp) {
        m_dist = dp + 1;
        finishEdit(m_text.left(s), false, -1);
        return;
    }
    int from = s - 1;
    if (!m_group.isNull() && from > 0 && m_text.at(from - 1) == m_group) --from;
    // In the decimals the formatting pads a zero back at the end, so the distance grows by one.
    m_dist = (dp > 0 && t < dp) ? t + 1 : t;
    finishEdit(m_text.left(from) + m_text.mid(s), false, -1);
}

bool DigitLogic::canPaste(const QString &clip)
{
    if (clip.isEmpty() || clip.size() > 255) return false;
    for (QChar c : clip)
        if (!QStringLiteral("0123456789'.").contains(c)) return false;
    return true;
}

bool DigitLogic::paste(const QString &clip)
{
    if (!canPaste(clip)) return false;
    const QString f = format(clip);
    if (f.isNull() || f.size() > m_maxLength + 1) return false;
    m_text = f;
    m_selLength = 0;
    m_selStart = cursorPosition();
    return true;
}

QString DigitLogic::copyText() const
{
    const double v = value();
    return QString::number(v == 0.0 ? 0.0 : v, 'f', 2);
}
