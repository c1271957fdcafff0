#pragma once
// The numeric entry field of every window: a right-aligned box whose text is always a formatted
// number with a fixed count of decimals, organised for fast keyboard entry (overwrite typing,
// separator key jumps into the decimals, a completed entry moves the focus on).

#include "digitlogic.h"

#include <QWidget>

class QLineEdit;
class QMenu;

class Digit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(int DecimalPart READ decimalPart WRITE setDecimalPart)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(bool CantMinus READ cantMinus WRITE setCantMinus)
    Q_PROPERTY(bool SelectOnEntry READ selectOnEntry WRITE setSelectOnEntry)
    Q_PROPERTY(bool TabWhenEntered READ tabWhenEntered WRITE setTabWhenEntered)

public:
    explicit Digit(QWidget *parent = nullptr);

    // The inner text box (named T in the forms); keystrokes go to it.
    QLineEdit *T() const { return m_t; }

    QString text() const;
    void setText(const QString &text);
    double value() const { return m_logic.value(); }
    void setValue(double value);

    int decimalPart() const { return m_logic.decimalPart(); }
    void setDecimalPart(int decimals);
    int maxLength() const { return m_logic.maxLength(); }
    void setMaxLength(int length);
    bool cantMinus() const { return m_logic.cantMinus(); }
    void setCantMinus(bool on) { m_logic.setCantMinus(on); }
    bool selectOnEntry() const { return m_selectOnEntry; }
    void setSelectOnEntry(bool on) { m_selectOnEntry = on; }
    bool tabWhenEntered() const { return m_tabWhenEntered; }
    void setTabWhenEntered(bool on) { m_tabWhenEntered = on; }
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    int selStart() const;
    int selLength() const;
    QString selText() const;
    void setSelStart(int start);
    void setSelLength(int length);

    // The right-click menu ("копировать", "вставить"), built for the clipboard as it is now.
    QMenu *createContextMenu(QWidget *parent);
    void copyToClipboard();
    bool pasteFromClipboard();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed();
    void validate();
    void entryCompleted();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyPressed(QChar character);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    void clicked();
    void doubleClicked();

private:
    friend class DigitEdit;
    bool handleKeyPress(class QKeyEvent *e);
    void handleFocusIn();
    void handleMouseRelease(bool left);
    void syncFromBox();
    void applyToBox();
    void onBoxTextChanged(const QString &text);
    void complete();

    QLineEdit *m_t;
    DigitLogic m_logic;
    bool m_guard = false;
    bool m_selectOnEntry = true;
    bool m_tabWhenEntered = true;
    int m_borderStyle = 1;
};
