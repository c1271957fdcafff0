#pragma once
// fEditNameRate: the name and rate of an addition or a discount. OK hands both to the owner
// (DoneOfEditName), which stores them and may refuse them.

#include <QDialog>
#include <functional>

class Button;
class Digit;
class QLineEdit;

class fEditNameRate : public QDialog
{
    Q_OBJECT

public:
    explicit fEditNameRate(QWidget *parent = nullptr);

    using DoneOfEditName = std::function<bool(int &nr, const QString &name, double rate)>;
    void JoinForm(DoneOfEditName done) { m_done = std::move(done); }
    void SetEdit(int nr) { m_nr = nr; }
    void setValues(const QString &name, double rate);
    bool Accept();

    QLineEdit *tName = nullptr;
    Digit *dRate = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    void stored(int nr);

protected:
    bool event(QEvent *e) override;

private:
    DoneOfEditName m_done;
    int m_nr = 0;
    bool m_inOK = false;
};
