#pragma once
// The program's own message box: a prompt with one of four icons and one to three picture
// buttons; answers 6 for the first button, 7 for the second, 2 for "Отмена".

#include <QDialog>

class Button;
class QLabel;

class fMsgbox : public QDialog
{
    Q_OBJECT

public:
    explicit fMsgbox(QWidget *parent = nullptr);
    ~fMsgbox() override;

    // Prepares the box for one message (icon, buttons, captions, prompt, layout).
    void setup(const QString &text, short icon, short buttons, const QString &title);
    // The answer so far: the preset result until a button is pressed or the box is closed.
    short msgResult() const { return m_result; }

    // Shows the box modally over the active window and returns the answer.
    static short ShowMsg(const QString &text, short icon, short buttons, const QString &title);
    // The icon pictures, drawn in code.
    static QPixmap iconPixmap(short icon);

    Button *cOK() const { return m_ok; }
    Button *cCancel() const { return m_cancel; }
    Button *cAbolition() const { return m_abolition; }
    QLabel *lPrompt() const { return m_prompt; }
    QLabel *iconLabel(short icon) const;
    Button *defaultButton() const { return m_ok; }
    Button *cancelButton() const;

    // Sizes in twips, converted at 15 twips to the pixel.
    static constexpr int TwipsPerPixel = 15;
    static int px(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    void finish(short result);
    void layoutBox();

    Button *m_ok;
    Button *m_cancel;
    Button *m_abolition;
    QLabel *m_prompt;
    QLabel *m_iQuestion;
    QLabel *m_iInformation;
    QLabel *m_iExclamation;
    QLabel *m_iCritical;
    short m_buttons = 0;
    short m_result = 7;
    bool m_pressed = false;
    bool m_wasActive = false;
};

// Routes app::ShowMsg to the message box window.
void installMessageBox();
