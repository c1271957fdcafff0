/*
 * Shows a rates dialog with one field per currency, filled from the session's CurrRate, and on OK
 * hands each typed value to ApplyTypedRate, runs the joined window's callback and accepts. Enter
 * acts as OK except on Cancel, and the dialog rejects itself once it stops being the active window
 * while no message box is up.
 */
#include "fcurrency.h"

#include "button.h"
#include "digit.h"
#include "preface.h"
#include "settings.h"
#include "utilities.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace orders
{

fCurrency::fCurrency(app::Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("fCurrency"));
    setWindowTitle(QStringLiteral("Ставки валют"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout(this);
    // Label i pairs with CurrRate[i] and field m_dCurr[i]: index 0 is the dollar, 1 the euro.
    const char *labels[] = {"Доллар ($)", "Евро (Є)"};
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(QString::fromUtf8(labels[i]), this);
        m_dCurr[i] = new Digit(this);
        m_dCurr[i]->setObjectName(QStringLiteral("dCurr%1").arg(i));
        // Two decimals and no minus sign, so a rate is typed like 41.25.
        m_dCurr[i]->setDecimalPart(2);
        m_dCurr[i]->setCantMinus(true);
        m_dCurr[i]->setValue(double(m_session.CurrRate[size_t(i)]));
        label->setBuddy(m_dCurr[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_dCurr[i], i, 1);
    }
    m_cOK = new Button(this);
    m_cOK->setObjectName(QStringLiteral("cOK"));
    m_cOK->setCaption(QStringLiteral(" OK"));
    m_cOK->setStyle(3);
    m_cOK->setMinimumSize(90, 26);
    m_cCancel = new Button(this);
    m_cCancel->setObjectName(QStringLiteral("cCancel"));
    m_cCancel->setCaption(QStringLiteral("Отмена"));
    m_cCancel->setStyle(3);
    m_cCancel->setMinimumSize(90, 26);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cOK);
    buttons->addWidget(m_cCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(m_cOK, &Button::clicked, this, &fCurrency::ok);
    connect(m_cCancel, &Button::clicked, this, &QDialog::reject);
}

void fCurrency::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_dCurr[0]->setFocus();
}

void fCurrency::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Losing the focus closes the dialog without change, unless a message box took it.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !app::MsgBoxActive())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow() && !app::MsgBoxActive()) reject();
        });
}

void fCurrency::keyPressEvent(QKeyEvent *event)
{
    // The picture buttons are no default buttons: Enter is OK here, unless Cancel has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == m_cCancel)
            reject();
        else
            ok();
        return;
    }
    QDialog::keyPressEvent(event);
}

void fCurrency::ok()
{
    for (int i = 0; i < 2; ++i)
        ApplyTypedRate(m_session, i, m_dCurr[i]->text());
    // The callback runs only after both rates have gone through ApplyTypedRate, and before accept
    // closes the dialog.
    if (m_setCurrency) m_setCurrency();
    accept();
}

} // namespace orders
