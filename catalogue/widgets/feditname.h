#pragma once
// fEditName "Новый объект": the name of a record (a palette, an accessory group, a designer, a
// handle maket, a showroom detail). OK hands the name to the owner (DoneOfEditName), which stores
// it and may refuse it; the dialog closes when it is stored, when cancelled or when it loses the
// focus.

#include <QDialog>
#include <functional>

class Button;
class QLabel;
class QLineEdit;

class fEditName : public QDialog
{
    Q_OBJECT

public:
    explicit fEditName(QWidget *parent = nullptr);

    // The owner stores the name under nr (0 or -1 for a new record) and hands back the number;
    // false keeps the dialog open.
    using DoneOfEditName = std::function<bool(int &nr, const QString &name)>;
    void JoinForm(DoneOfEditName done) { m_done = std::move(done); }
    void SetEdit(int nr) { m_nr = nr; }
    int editedNr() const { return m_nr; }
    void setName(const QString &name);
    void setLabel(const QString &label);
    void setMaxLength(int length);

    // OK as the user presses it; false when the name was refused.
    bool Accept();

    QLabel *lName = nullptr;
    QLineEdit *tName = nullptr;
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
