/*
 * Holds the number in a DigitLogic (text, selection and caret distance) and shows it in an inner
 * DigitEdit box, which hands its keys, focus, clicks and menu back to the Digit. Each edit follows
 * the same order: syncFromBox copies the box's text, selection and caret into the logic, a logic
 * rule changes them, and applyToBox writes the result back, emitting changed when the text
 * differs. m_guard is set while the field writes to the box itself, so onBoxTextChanged only
 * reformats changes made outside the key rules. The paste, undo and redo keys are swallowed, so
 * pasting goes only through the context menu.
 */
#include "digit.h"

#include "utilities.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

namespace
{

// The locale's digit-grouping character, as the locale writes 7777 with grouping: the 2nd
// character of that text ("7 777,0" or "7,777.0").
QChar localeGroupSep()
{
    // A grouping locale writes "7,777.0" (seven characters), so index 1 holds the separator. A
    // non-grouping locale writes "7777.0", where index 1 is a digit and the result is null. The
    // size test keeps index 1 in range.
    const QString s = QLocale::system().toString(7777.0, 'f', 1);
    return s.size() >= 6 && !s.at(1).isDigit() ? s.at(1) : QChar();
}

} // namespace

// The inner box: hands keys, focus and mouse to the field, which rewrites the text itself.
class DigitEdit : public QLineEdit
{
public:
    DigitEdit(Digit *owner) : QLineEdit(owner), m_owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Keys the field does not take, such as arrows, Home and Tab, keep the box's own
        // behaviour.
        if (!m_owner->handleKeyPress(e)) QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        QLineEdit::keyReleaseEvent(e);
        emit m_owner->keyUp(e->key(), e->modifiers());
    }
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        // This runs after the base handler, so the logic's select-all or caret placement replaces
        // the one the box chose.
        m_owner->handleFocusIn();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QLineEdit::mouseReleaseEvent(e);
        // This runs after the base handler, so select-all replaces the selection the click made.
        m_owner->handleMouseRelease(e->button() == Qt::LeftButton);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        QLineEdit::mouseDoubleClickEvent(e);
        emit m_owner->doubleClicked();
    }
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        // The menu is built anew for each right click, so the paste item matches the clipboard at
        // that moment. It deletes itself when closed.
        QMenu *menu = m_owner->createContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
    }

private:
    Digit *m_owner;
};

Digit::Digit(QWidget *parent)
    : QWidget(parent), m_t(new DigitEdit(this)), m_logic(app::DecimalSep(), localeGroupSep())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_t);
    m_t->setObjectName(QStringLiteral("T"));
    m_t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The box allows one character more than the logic's length, because typeChar and paste accept
    // formatted texts of up to maxLength + 1 characters.
    m_t->setMaxLength(m_logic.maxLength() + 1);
    m_t->setContextMenuPolicy(Qt::DefaultContextMenu);
    setFocusProxy(m_t);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(21); // 315 twips
    // With input methods off, each character arrives as a key press with text and goes through
    // handleKeyPress.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_t->setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(m_t, &QLineEdit::textChanged, this, &Digit::onBoxTextChanged);
    connect(m_t, &QLineEdit::editingFinished, this, &Digit::validate);
    applyToBox();
}

QString Digit::text() const
{
    return m_logic.text();
}

void Digit::setText(const QString &text)
{
    // A text that is not a number leaves both the logic and the box unchanged.
    if (m_logic.setText(text)) applyToBox();
}

void Digit::setValue(double value)
{
    // QString::number always writes a dot, which format reads as the separator in any locale. For
    // example, 3.14159 with two decimals becomes "3.14".
    setText(QString::number(value, 'f', m_logic.decimalPart()));
}

void Digit::setDecimalPart(int decimals)
{
    // Syncing first keeps the box's caret distance across the reformat.
    syncFromBox();
    m_logic.setDecimalPart(decimals);
    applyToBox();
}

void Digit::setMaxLength(int length)
{
    m_logic.setMaxLength(length);
    m_t->setMaxLength(m_logic.maxLength() + 1);
}

void Digit::setBorderStyle(int style)
{
    m_borderStyle = style;
    m_t->setFrame(style != 0);
}

int Digit::selStart() const
{
    return m_t->hasSelectedText() ? m_t->selectionStart() : m_t->cursorPosition();
}

int Digit::selLength() const
{
    return int(m_t->selectedText().size());
}

QString Digit::selText() const
{
    return m_t->selectedText();
}

void Digit::setSelStart(int start)
{
    m_t->setCursorPosition(start);
}

void Digit::setSelLength(int length)
{
    const int start = selStart();
    m_t->setSelection(start, length);
}

void Digit::syncFromBox()
{
    const QString text = m_t->text();
    if (m_t->hasSelectedText())
        m_logic.setState(text, m_t->selectionStart(), int(m_t->selectedText().size()), m_t->cursorPosition());
    else
        m_logic.setState(text, m_t->cursorPosition(), 0, m_t->cursorPosition());
}

void Digit::applyToBox()
{
    const QString before = m_t->text();
    m_guard = true;
    // The text is set only when it differs, so an unchanged text does not raise textChanged or
    // reset the box.
    if (before != m_logic.text()) m_t->setText(m_logic.text());
    if (m_logic.selLength() > 0)
        m_t->setSelection(m_logic.selStart(), m_logic.selLength());
    else
        m_t->setCursorPosition(m_logic.cursorPosition());
    m_guard = false;
    if (before != m_logic.text()) emit changed();
}

void Digit::onBoxTextChanged(const QString &text)
{
    if (m_guard) return;
    // A change that did not come through the key rules (cut, drag and drop): format it, and put
    // the previous number back when the box no longer holds one.
    const QString previous = m_logic.text();
    // The caret is kept as a distance from the end. For example, caret 3 in "12.50" gives a
    // distance of 2, and it stays 2 characters from the end after reformatting.
    const int dist = int(text.size()) - m_t->cursorPosition();
    // This resets the logic to the previous text with no selection, so a rejected text leaves the
    // logic as it was.
    m_logic.setState(previous, 0, 0, int(previous.size()));
    if (!m_logic.setText(text)) {
        m_guard = true;
        m_t->setText(previous);
        m_guard = false;
        return;
    }
    m_guard = true;
    m_t->setText(m_logic.text());
    m_t->setCursorPosition(qMax(0, int(m_logic.text().size()) - dist));
    m_guard = false;
    emit changed();
}

bool Digit::handleKeyPress(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Shift+Insert pastes, so it is swallowed even before keyDown.
    if (key == Qt::Key_Insert && (mods & Qt::ShiftModifier)) return true;
    emit keyDown(key, mods);
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return true; // pasting only through the menu, where the text is checked first
    // Cut puts the box's selected text on the clipboard as shown, then removes it by the Delete
    // rule. With no selection nothing happens.
    if (e->matches(QKeySequence::Cut)) {
        syncFromBox();
        if (m_logic.selLength() > 0) {
            QApplication::clipboard()->setText(m_t->selectedText());
            m_logic.deleteKey();
            applyToBox();
        }
        return true;
    }
    // With Ctrl or Alt held, the key falls through to the box, and its change comes back through
    // onBoxTextChanged.
    if (key == Qt::Key_Delete && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        syncFromBox();
        m_logic.deleteKey();
        applyToBox();
        return true;
    }
    if (key == Qt::Key_Backspace && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        syncFromBox();
        m_logic.backspaceKey();
        applyToBox();
        return true;
    }
    const QString typed = e->text();
    // Every printable character is consumed, even when typeChar refuses it. keyPressed follows
    // after the box is updated.
    if (typed.size() == 1 && typed.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = typed.at(0);
        syncFromBox();
        const bool done = m_logic.typeChar(c);
        applyToBox();
        emit keyPressed(c);
        if (done) complete();
        return true;
    }
    return false;
}

void Digit::complete()
{
    emit entryCompleted();
    if (m_tabWhenEntered) {
        // A synthetic Tab on the box moves the focus as a pressed Tab would. On this path validate
        // is not emitted here.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_t, &tab);
        return;
    }
    emit validate();
    if (m_selectOnEntry) {
        m_logic.selectAll();
        applyToBox();
    }
}

void Digit::handleFocusIn()
{
    syncFromBox();
    m_logic.enter(m_selectOnEntry);
    applyToBox();
}

void Digit::handleMouseRelease(bool left)
{
    // Clicks with any button emit clicked. Only a left click selects all.
    if (left && m_selectOnEntry) {
        m_logic.selectAll();
        applyToBox();
    }
    emit clicked();
}

QMenu *Digit::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QAction *copy = menu->addAction(QStringLiteral("копировать"));
    QAction *paste = menu->addAction(QStringLiteral("вставить"));
    copy->setObjectName(QStringLiteral("copy"));
    paste->setObjectName(QStringLiteral("paste"));
    paste->setEnabled(DigitLogic::canPaste(QApplication::clipboard()->text()));
    connect(copy, &QAction::triggered, this, &Digit::copyToClipboard);
    connect(paste, &QAction::triggered, this, &Digit::pasteFromClipboard);
    return menu;
}

void Digit::copyToClipboard()
{
    QClipboard *clip = QApplication::clipboard();
    // The clipboard text is always the value with two decimals in dot notation, so it passes
    // canPaste in any field.
    clip->clear();
    clip->setText(m_logic.copyText());
}

bool Digit::pasteFromClipboard()
{
    syncFromBox();
    // On refusal the box is left untouched.
    if (!m_logic.paste(QApplication::clipboard()->text())) return false;
    applyToBox();
    return true;
}

QSize Digit::sizeHint() const
{
    const QSize s = m_t->sizeHint();
    // The hint is half the box's own width hint, but never below 21.
    return QSize(qMax(21, s.width() / 2), s.height());
}

QSize Digit::minimumSizeHint() const
{
    return QSize(21, m_t->minimumSizeHint().height());
}
