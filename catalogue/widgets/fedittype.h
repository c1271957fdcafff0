#pragma once
// fEditType "Новый тип объектов": name and section of an object type, and for a new type whether
// it is present in all suites. OK hands them to the owner (DoneOfEditType), which stores the type.

#include <QDialog>
#include <functional>

class Button;
class QCheckBox;
class QComboBox;
class QLineEdit;

class fEditType : public QDialog
{
    Q_OBJECT

public:
    explicit fEditType(QWidget *parent = nullptr);

    // part: 1 "Мебель", 2 "Техника", 3 "Фурнитура", 4 "Столешницы".
    using DoneOfEditType = std::function<bool(int &nr, const QString &name, int part, bool joined2suites)>;
    void JoinForm(DoneOfEditType done) { m_done = std::move(done); }
    // An existing type: its name and section; the check box is hidden.
    void SetEdit(int nr, const QString &name, int part);
    bool Accept();

    QCheckBox *cbJoined2Suites = nullptr;
    QLineEdit *tName = nullptr;
    QComboBox *cbType = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    void stored(int nr);

protected:
    bool event(QEvent *e) override;

private:
    DoneOfEditType m_done;
    int m_nr = 0;
    bool m_inOK = false;
};
