/*
 * Dialog for naming an object type and choosing its section. OK checks the name, then passes the
 * name, the section number and the check box to the callback set by JoinForm. On success it emits
 * stored with the type number and closes. SetEdit switches the dialog to an existing type and
 * hides the all-suites check box. Losing activation cancels, except while OK is running.
 */
#include "fedittype.h"

#include "button.h"
#include "utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

fEditType::fEditType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditType"));
    setWindowTitle(QStringLiteral("Новый тип объектов"));
    cbJoined2Suites = new QCheckBox(QStringLiteral("Присутствует во всех гарнитурах"), this);
    cbJoined2Suites->setObjectName(QStringLiteral("cbJoined2Suites"));
    tName = new QLineEdit(this);
    tName->setObjectName(QStringLiteral("tName"));
    tName->setMaxLength(70);
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->addItems({QStringLiteral("Мебель"), QStringLiteral("Техника"), QStringLiteral("Фурнитура"),
                      QStringLiteral("Столешницы")});
    cbType->setCurrentIndex(2); // a new type: "Фурнитура"
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel}) {
        b->setFixedSize(90, 28);
        b->setStyle(3);
    }
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Наименование"), tName);
    form->addRow(QStringLiteral("Раздел"), cbType);
    form->addRow(QString(), cbJoined2Suites);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    resize(420, 150);
    connect(cOK, &Button::clicked, this, [this] { Accept(); });
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fEditType::SetEdit(int nr, const QString &name, int part)
{
    m_nr = nr;
    tName->setText(name);
    // Parts 1 to 4 map to indexes 0 to 3; any other part leaves no section selected, which Accept
    // passes on as part 0.
    cbType->setCurrentIndex(part >= 1 && part <= 4 ? part - 1 : -1);
    cbJoined2Suites->hide();
}

bool fEditType::Accept()
{
    // A name made only of spaces counts as empty, but the name handed on is not trimmed.
    if (tName->text().trimmed().isEmpty()) {
        app::ShowMsg(QStringLiteral("Необходимо ввести наименование"), app::IconCritical, app::ButtonsOk,
                     windowTitle());
        tName->setFocus();
        return false;
    }
    int nr = m_nr;
    // m_inOK keeps a deactivation caused by anything the callback opens from rejecting the dialog
    // partway through the store.
    m_inOK = true;
    // Without a callback OK succeeds as it stands. nr goes by reference so that the callback can
    // return a number, such as one assigned to a new type.
    const bool ok =
        !m_done || m_done(nr, tName->text(), cbType->currentIndex() + 1, cbJoined2Suites->isChecked());
    m_inOK = false;
    if (!ok) return false;
    // m_nr changes only after the callback has succeeded.
    m_nr = nr;
    emit stored(nr);
    accept();
    return true;
}

bool fEditType::event(QEvent *e)
{
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !app::MsgBoxActive() && !m_inOK) reject();
    return QDialog::event(e);
}
