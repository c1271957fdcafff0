/*
 * Implements the single-name dialog. OK or Return first checks that the trimmed name is not empty,
 * then passes the number and name to the owner's DoneOfEditName. Only when that call succeeds does
 * the dialog keep the returned number, emit stored and accept. With no owner set, any non-empty
 * name is accepted. Losing activation rejects the dialog, except while a message box is up or the
 * owner's callback is running.
 */
#include "feditname.h"

#include "button.h"
#include "utilities.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

fEditName::fEditName(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditName"));
    setWindowTitle(QStringLiteral("Новый объект"));
    lName = new QLabel(QStringLiteral("Наименование"), this);
    tName = new QLineEdit(this);
    tName->setObjectName(QStringLiteral("tName"));
    // 70 is the starting limit; setMaxLength lets the owner change it.
    tName->setMaxLength(70);
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel}) {
        b->setFixedSize(90, 28);
        b->setStyle(3);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(lName);
    top->addWidget(tName);
    top->addLayout(buttons);
    resize(420, 120);
    connect(cOK, &Button::clicked, this, [this] { Accept(); });
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
    connect(tName, &QLineEdit::returnPressed, this, [this] { Accept(); });
}

void fEditName::setName(const QString &name)
{
    tName->setText(name);
    tName->selectAll();
}

void fEditName::setLabel(const QString &label)
{
    lName->setText(label);
}

void fEditName::setMaxLength(int length)
{
    tName->setMaxLength(length);
}

bool fEditName::Accept()
{
    // A name made only of spaces counts as empty, yet the owner receives the untrimmed text.
    if (tName->text().trimmed().isEmpty()) {
        app::ShowMsg(QStringLiteral("Необходимо ввести наименование"), app::IconCritical, app::ButtonsOk,
                     windowTitle());
        tName->setFocus();
        return false;
    }
    int nr = m_nr;
    // m_inOK stays set while the owner runs, so a message box or window it opens does not make
    // event() reject the dialog partway through storing.
    m_inOK = true;
    const bool ok = !m_done || m_done(nr, tName->text());
    m_inOK = false;
    if (!ok) return false;
    // The number is kept only on success; a refusal leaves m_nr unchanged.
    m_nr = nr;
    emit stored(nr);
    accept();
    return true;
}

bool fEditName::event(QEvent *e)
{
    // A small dialog goes away when the user turns to another window, but not for its own message box.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !app::MsgBoxActive() && !m_inOK) reject();
    return QDialog::event(e);
}
