/*
 * Implements the name-and-rate dialog the same way as the name dialog. OK checks that the trimmed
 * name is not empty, then passes the number, the name and the rate value to the owner's callback.
 * On success it keeps the returned number, emits stored and accepts. The rate field takes one
 * decimal place, no minus sign and at most 6 characters, and Return in the name field is not
 * connected to OK.
 */
#include "feditnamerate.h"

#include "button.h"
#include "digit.h"
#include "utilities.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

fEditNameRate::fEditNameRate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditNameRate"));
    tName = new QLineEdit(this);
    tName->setObjectName(QStringLiteral("tName"));
    tName->setMaxLength(250);
    dRate = new Digit(this);
    dRate->setObjectName(QStringLiteral("dRate"));
    dRate->setDecimalPart(1);
    dRate->setCantMinus(true);
    dRate->setMaxLength(6);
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
    form->addRow(QStringLiteral("Ставка, %"), dRate);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    resize(460, 130);
    connect(cOK, &Button::clicked, this, [this] { Accept(); });
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fEditNameRate::setValues(const QString &name, double rate)
{
    tName->setText(name);
    dRate->setValue(rate);
}

bool fEditNameRate::Accept()
{
    if (tName->text().trimmed().isEmpty()) {
        app::ShowMsg(QStringLiteral("Необходимо ввести наименование"), app::IconCritical, app::ButtonsOk,
                     windowTitle());
        tName->setFocus();
        return false;
    }
    int nr = m_nr;
    // While m_inOK is set, anything the owner opens cannot make event() reject the dialog before
    // the owner's answer arrives.
    m_inOK = true;
    // An empty rate field reads 0.
    const bool ok = !m_done || m_done(nr, tName->text(), dRate->value());
    m_inOK = false;
    if (!ok) return false;
    // A refusal returns before this point, so m_nr changes only once the owner has stored the
    // values.
    m_nr = nr;
    emit stored(nr);
    accept();
    return true;
}

bool fEditNameRate::event(QEvent *e)
{
    // Deactivation rejects the dialog unless a message box is showing or the owner's callback is
    // still running.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !app::MsgBoxActive() && !m_inOK) reject();
    return QDialog::event(e);
}
