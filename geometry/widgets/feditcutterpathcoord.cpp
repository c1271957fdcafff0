/*
 * Builds the modal point dialog: a whole-number point number and two one-decimal coordinate
 * fields, with OK and Cancel. The caller primes it with SetNew or SetEdit, which also record
 * whether OK changes an existing row and which one. onOK then reports the number, X, Y, that flag
 * and that row through the SetCts signal and closes the dialog as accepted.
 */
#include "feditcutterpathcoord.h"

#include "button.h"
#include "digit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

fEditCutterPathCoord::fEditCutterPathCoord(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditCutterPathCoord"));
    setWindowTitle(QStringLiteral("Параметры новой точки"));
    setModal(true);
    dNr = new Digit(this);
    dNr->setObjectName(QStringLiteral("dNr"));
    // The number has no decimals and cannot be negative, while X and Y below keep the minus
    // allowed.
    dNr->setDecimalPart(0);
    dNr->setCantMinus(true);
    dX = new Digit(this);
    dX->setObjectName(QStringLiteral("dX"));
    dX->setDecimalPart(1);
    dY = new Digit(this);
    dY->setObjectName(QStringLiteral("dY"));
    dY->setDecimalPart(1);
    cOK = new Button(QStringLiteral(" OK"), this);
    cCancel = new Button(QStringLiteral("Отмена"), this);
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("№"), dNr);
    form->addRow(QStringLiteral("X"), dX);
    form->addRow(QStringLiteral("Y"), dY);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    connect(cOK, &Button::clicked, this, &fEditCutterPathCoord::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fEditCutterPathCoord::SetNew(int number)
{
    m_edit = false;
    m_row = -1;
    dNr->setValue(number);
    dX->setValue(0);
    dY->setValue(0);
}

void fEditCutterPathCoord::SetEdit(int row, double xCm, double yCm)
{
    m_edit = true;
    m_row = row;
    // The shown number is 1-based, so row 0 appears as point 1.
    dNr->setValue(row + 1);
    dX->setValue(xCm);
    dY->setValue(yCm);
}

void fEditCutterPathCoord::onOK()
{
    // value(), not the "0"-prefixed reading of the other fields: coordinates may be negative.
    const int nr = std::max(1, int(dNr->value()));
    emit SetCts(nr, dX->value(), dY->value(), m_edit, m_row);
    accept();
}
