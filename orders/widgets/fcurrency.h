#pragma once
// The rates dialog "Ставки валют": dollar and euro rates for whichever window opened it.

#include <QDialog>
#include <functional>

class Digit;
class Button;

namespace app
{
struct Session;
}

namespace orders
{

class fCurrency : public QDialog
{
    Q_OBJECT
public:
    // Edits the session's rates.
    explicit fCurrency(app::Session &session, QWidget *parent = nullptr);
    // The joined window's SetCurrency, called after OK.
    void SetJoinForm(std::function<void()> setCurrency) { m_setCurrency = std::move(setCurrency); }

    Digit *dCurr(int i) const { return m_dCurr[i]; }
    Button *cOK() const { return m_cOK; }
    Button *cCancel() const { return m_cCancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ok();
    app::Session &m_session;
    Digit *m_dCurr[2];
    Button *m_cOK, *m_cCancel;
    std::function<void()> m_setCurrency;
};

} // namespace orders
