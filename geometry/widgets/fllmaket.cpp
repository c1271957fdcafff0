/*
 * Provides dialogs that edit low-level makets of four kinds: table, base, fence and railing. They
 * share a base, LlMaketWindow, that owns the name field, the OK and Cancel buttons and the
 * database calls. Each subclass constructor builds its own layout of Digit rows and then calls
 * finish, which places that layout between the name row and the buttons. FormNew or SetEdit gets
 * LlMaketFields and hands them to showMaket, which calls the subclass's showFields. onOK gathers
 * the fields back through takeFields, stores them with StoreLlMaket and, on a nonzero number,
 * emits DoneOfEditTableMaket and accepts. MakeLlMaketWindow picks the subclass from the maket
 * type.
 */
#include "fllmaket.h"

#include "button.h"
#include "digit.h"
#include "utilities.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace geometry
{

namespace
{

// Adds a framed, captioned group to the top layout and returns the group's form layout, which the
// caller fills with rows.
QFormLayout *group(QVBoxLayout *top, QWidget *parent, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    auto *form = new QFormLayout(box);
    top->addWidget(box);
    return form;
}

} // namespace

// ---- shared

LlMaketWindow::LlMaketWindow(db::Database &database, const QString &name, QWidget *parent)
    : QDialog(parent), m_database(database)
{
    // The object name is the subclass's window name, which each subclass constructor passes in.
    setObjectName(name);
    setModal(true);
    tName = new QLineEdit(this);
    tName->setObjectName(QStringLiteral("tName"));
    // Names are limited to 50 characters.
    tName->setMaxLength(50);
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (QWidget *w : {static_cast<QWidget *>(cOK), static_cast<QWidget *>(cCancel)})
        w->setMinimumSize(90, 28);
    // OK is the only path that writes to the database; Cancel rejects without storing anything.
    connect(cOK, &Button::clicked, this, &LlMaketWindow::onOK);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

// Creates a Digit with one decimal place and no minus sign and adds it to the form as a labelled
// row. The QFormLayout creates the label itself, which is why fEditTableMaket later reads it back
// with labelForField.
Digit *LlMaketWindow::digit(const QString &name, QFormLayout *form, const QString &label)
{
    auto *d = new Digit(this);
    d->setObjectName(name);
    d->setDecimalPart(1);
    d->setCantMinus(true);
    d->setMinimumWidth(80);
    form->addRow(label, d);
    return d;
}

// The subclass's layout has no parent until this call. Here it is nested under the name row, and
// the stretch keeps the buttons at the bottom when the window grows.
void LlMaketWindow::finish(QLayout *fields)
{
    auto *name = new QFormLayout;
    name->addRow(QStringLiteral("Наименование"), tName);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(name);
    top->addLayout(fields);
    top->addStretch();
    top->addLayout(buttons);
}

void LlMaketWindow::FormNew(int type)
{
    // Resets the number before showMaket, which reads isNew() for the caption. A window reused
    // after SetEdit would otherwise keep the old number and pass it to StoreLlMaket.
    m_nr = 0;
    showMaket(NewLlMaketFields(type));
}

// A load error shows its message and returns false. A maket that is not found returns false with
// no message here. In both cases m_nr and the widgets stay as they were.
bool LlMaketWindow::SetEdit(int nr)
{
    std::optional<LlMaketFields> f;
    try {
        f = LoadLlMaket(m_database, nr);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return false;
    }
    if (!f) return false;
    // The number is set before showMaket so that the caption is built for an edited maket, not a
    // new one.
    m_nr = nr;
    showMaket(*f);
    return true;
}

void LlMaketWindow::showMaket(const LlMaketFields &f)
{
    // The type is kept because takeFields does not fill it; onOK copies it back into the fields it
    // stores.
    m_type = f.type;
    setWindowTitle(LlMaketCaption(f.type, isNew(), f.name));
    tName->setText(f.name);
    showFields(f);
    tName->setFocus();
}

void LlMaketWindow::onOK()
{
    LlMaketFields f;
    f.type = m_type;
    f.name = tName->text();
    takeFields(f);
    LlMaketResult r;
    try {
        // beforeNewRow runs only for a new maket with a non-blank name, before the row is stored.
        // Because it runs inside the same try block, its exceptions are reported like store
        // errors. In this file only the fence window defines it.
        if (isNew() && !f.name.trimmed().isEmpty()) beforeNewRow();
        r = StoreLlMaket(m_database, f, m_nr);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, windowTitle());
        return;
    }
    // A zero number means StoreLlMaket refused the fields. Its message and icon are shown, and the
    // dialog stays open with focus on the name.
    if (r.nr == 0) {
        app::ShowMsg(r.message, r.icon, app::ButtonsOk, windowTitle());
        tName->setFocus();
        return;
    }
    m_nr = r.nr;
    emit DoneOfEditTableMaket(r.nr);
    accept();
}

// ---- fEditTableMaket

fEditTableMaket::fEditTableMaket(db::Database &database, QWidget *parent)
    : LlMaketWindow(database, QStringLiteral("fEditTableMaket"), parent)
{
    auto *top = new QVBoxLayout;
    auto *form = new QFormLayout;
    top->addLayout(form);
    dPHeight = digit(QStringLiteral("dPHeight"), form, QStringLiteral("Высота установки"));
    QFormLayout *sizes = group(top, this, QStringLiteral(" Габариты "));
    dLen = digit(QStringLiteral("dLen"), sizes, QStringLiteral("Длина"));
    dWid = digit(QStringLiteral("dWid"), sizes, QStringLiteral("Ширина"));
    dThk = digit(QStringLiteral("dThk"), sizes, QStringLiteral("Толщина"));
    auto *corner = new QFormLayout;
    top->addLayout(corner);
    dAddLen2Corner =
        digit(QStringLiteral("dAddLen2Corner"), corner, QStringLiteral("Добавка на внутренний угол"));
    dCornerShoulderLen = digit(QStringLiteral("dCornerShoulderLen"), corner,
                               QStringLiteral("Длина плеча поворотного элемента"));
    // The labels are taken from the form so that showFields can hide them together with their
    // fields; each is the QLabel that addRow created.
    lAddLen2Corner = qobject_cast<QLabel *>(corner->labelForField(dAddLen2Corner));
    lCornerShoulderLen = qobject_cast<QLabel *>(corner->labelForField(dCornerShoulderLen));
    finish(top);
}

void fEditTableMaket::showFields(const LlMaketFields &f)
{
    dPHeight->setValue(f.placeHeight);
    dLen->setValue(f.length);
    dWid->setValue(f.width);
    dThk->setValue(f.thickness);
    dAddLen2Corner->setValue(f.addLen2Corner);
    dCornerShoulderLen->setValue(f.cornerShoulderLen);
    // The maket type decides which of the two corner fields are shown. Hidden fields still get
    // their values, and takeFields still reads them back.
    const bool addLen = TableMaketShowsAddLen2Corner(f.type), shoulder = TableMaketShowsShoulder(f.type);
    dAddLen2Corner->setVisible(addLen);
    lAddLen2Corner->setVisible(addLen);
    dCornerShoulderLen->setVisible(shoulder);
    lCornerShoulderLen->setVisible(shoulder);
}

void fEditTableMaket::takeFields(LlMaketFields &f) const
{
    // All six values are written whether or not their fields are visible.
    f.placeHeight = dPHeight->value();
    f.length = dLen->value();
    f.width = dWid->value();
    f.thickness = dThk->value();
    f.addLen2Corner = dAddLen2Corner->value();
    f.cornerShoulderLen = dCornerShoulderLen->value();
}

// ---- fEditBaseMaket

fEditBaseMaket::fEditBaseMaket(db::Database &database, QWidget *parent)
    : LlMaketWindow(database, QStringLiteral("fEditBaseMaket"), parent)
{
    auto *top = new QVBoxLayout;
    QFormLayout *params = group(top, this, QStringLiteral(" Параметры "));
    dLength = digit(QStringLiteral("dLength"), params, QStringLiteral("Длина профиля"));
    QFormLayout *section = group(top, this, QStringLiteral(" Сечение профиля "));
    dSectionWidth = digit(QStringLiteral("dSectionWidth"), section, QStringLiteral("Ширина"));
    dSectionHeight = digit(QStringLiteral("dSectionHeight"), section, QStringLiteral("Высота"));
    auto *rest = new QFormLayout;
    top->addLayout(rest);
    dHeight = digit(QStringLiteral("dHeight"), rest, QStringLiteral("Высота конструкции "));
    dMaxDistBetwHoldersOrLeggs = digit(QStringLiteral("dMaxDistBetwHoldersOrLeggs"), rest,
                                       QStringLiteral("Максимальное расстояние между ножками"));
    finish(top);
}

void fEditBaseMaket::showFields(const LlMaketFields &f)
{
    // The base window stores the section width in width, the section height in thickness and the
    // construction height in legHeight.
    dLength->setValue(f.length);
    dSectionWidth->setValue(f.width);
    dSectionHeight->setValue(f.thickness);
    dHeight->setValue(f.legHeight);
    dMaxDistBetwHoldersOrLeggs->setValue(f.maxDistBetwHoldersOrLeggs);
}

void fEditBaseMaket::takeFields(LlMaketFields &f) const
{
    f.length = dLength->value();
    f.width = dSectionWidth->value();
    f.thickness = dSectionHeight->value();
    f.legHeight = dHeight->value();
    f.maxDistBetwHoldersOrLeggs = dMaxDistBetwHoldersOrLeggs->value();
}

// ---- fEditFenceMaket

fEditFenceMaket::fEditFenceMaket(db::Database &database, QWidget *parent)
    : LlMaketWindow(database, QStringLiteral("fEditFenceMaket"), parent)
{
    auto *top = new QVBoxLayout;
    auto *form = new QFormLayout;
    top->addLayout(form);
    dPHeight = digit(QStringLiteral("dPHeight"), form, QStringLiteral("Высота установки"));
    dLength = digit(QStringLiteral("dLength"), form, QStringLiteral("Максимальная длина"));
    QFormLayout *section = group(top, this, QStringLiteral(" Сечение "));
    dSectionWidth = digit(QStringLiteral("dSectionWidth"), section, QStringLiteral("Глубина"));
    dSectionHeight = digit(QStringLiteral("dSectionHeight"), section, QStringLiteral("Высота"));
    auto *rest = new QFormLayout;
    top->addLayout(rest);
    dHeight = digit(QStringLiteral("dHeight"), rest, QStringLiteral("Высота конструкции "));
    dMaxDistBetwHoldersOrLeggs = digit(QStringLiteral("dMaxDistBetwHoldersOrLeggs"), rest,
                                       QStringLiteral("Макс. расстояние между точеными элементами"));
    dDiameter = digit(QStringLiteral("dDiameter"), rest, QStringLiteral("Диаметр точеных элементов"));
    finish(top);
}

void fEditFenceMaket::showFields(const LlMaketFields &f)
{
    dPHeight->setValue(f.placeHeight);
    dLength->setValue(f.length);
    // As in the base window, the section depth goes to width and the section height to thickness.
    dSectionWidth->setValue(f.width);
    dSectionHeight->setValue(f.thickness);
    dHeight->setValue(f.legHeight);
    dMaxDistBetwHoldersOrLeggs->setValue(f.maxDistBetwHoldersOrLeggs);
    dDiameter->setValue(f.diameter);
}

void fEditFenceMaket::takeFields(LlMaketFields &f) const
{
    f.placeHeight = dPHeight->value();
    f.length = dLength->value();
    f.width = dSectionWidth->value();
    f.thickness = dSectionHeight->value();
    f.legHeight = dHeight->value();
    f.maxDistBetwHoldersOrLeggs = dMaxDistBetwHoldersOrLeggs->value();
    f.diameter = dDiameter->value();
}

// onOK calls this inside its try block, so a database error here is shown like a store error and
// nothing is stored.
void fEditFenceMaket::beforeNewRow()
{
    // the number the new fence maket gets, told before it is stored
    app::ShowMsg(QString::number(NextLlMaketNr(m_database)));
}

// ---- fEditRailingMaket

fEditRailingMaket::fEditRailingMaket(db::Database &database, QWidget *parent)
    : LlMaketWindow(database, QStringLiteral("fEditRailingMaket"), parent)
{
    auto *top = new QVBoxLayout;
    auto *form = new QFormLayout;
    top->addLayout(form);
    dPHeight = digit(QStringLiteral("dPHeight"), form, QStringLiteral("Высота установки"));
    dLength = digit(QStringLiteral("dLength"), form, QStringLiteral("Максимальная длина сегмента"));
    dDiameter = digit(QStringLiteral("dDiameter"), form, QStringLiteral("Диаметр"));
    dIntervalHolderFromBegin = digit(QStringLiteral("dIntervalHolderFromBegin"), form,
                                     QStringLiteral("Расстояние до первого держателя "));
    dMaxDistBetwHoldersOrLeggs = digit(QStringLiteral("dMaxDistBetwHoldersOrLeggs"), form,
                                       QStringLiteral("Расстояние между держателями "));
    dCornerInnerRadius = digit(QStringLiteral("dCornerInnerRadius"), form,
                               QStringLiteral("Внутренний радиус поворотного элемента "));
    dCornerShoulderLen =
        digit(QStringLiteral("dCornerShoulderLen"), form, QStringLiteral("Длина плеча поворотного элемента"));
    QFormLayout *holder = group(top, this, QStringLiteral(" Держатель "));
    dHolderDiameter = digit(QStringLiteral("dHolderDiameter"), holder, QStringLiteral("Диаметр"));
    dHolderTubeDiameter =
        digit(QStringLiteral("dHolderTubeDiameter"), holder, QStringLiteral("Диаметр крепления "));
    dHolderTubeLen = digit(QStringLiteral("dHolderTubeLen"), holder, QStringLiteral("Длина крепления "));
    dHolderWidth = digit(QStringLiteral("dHolderWidth"), holder, QStringLiteral("Длина"));
    finish(top);
}

void fEditRailingMaket::showFields(const LlMaketFields &f)
{
    dPHeight->setValue(f.placeHeight);
    dLength->setValue(f.length);
    dDiameter->setValue(f.diameter);
    dIntervalHolderFromBegin->setValue(f.intervalHolderFromBegin);
    dMaxDistBetwHoldersOrLeggs->setValue(f.maxDistBetwHoldersOrLeggs);
    dCornerInnerRadius->setValue(f.cornerInnerRadius);
    dCornerShoulderLen->setValue(f.cornerShoulderLen);
    dHolderDiameter->setValue(f.holderDiameter);
    dHolderTubeDiameter->setValue(f.holderTubeDiameter);
    dHolderTubeLen->setValue(f.holderTubeLen);
    // The holder length widget is named dHolderWidth but maps to holderLen, both here and in
    // takeFields.
    dHolderWidth->setValue(f.holderLen);
}

void fEditRailingMaket::takeFields(LlMaketFields &f) const
{
    f.placeHeight = dPHeight->value();
    f.length = dLength->value();
    f.diameter = dDiameter->value();
    f.intervalHolderFromBegin = dIntervalHolderFromBegin->value();
    f.maxDistBetwHoldersOrLeggs = dMaxDistBetwHoldersOrLeggs->value();
    f.cornerInnerRadius = dCornerInnerRadius->value();
    f.cornerShoulderLen = dCornerShoulderLen->value();
    f.holderDiameter = dHolderDiameter->value();
    f.holderTubeDiameter = dHolderTubeDiameter->value();
    f.holderTubeLen = dHolderTubeLen->value();
    f.holderLen = dHolderWidth->value();
}

// LlMaketKindOf maps the numeric type to one of four kinds, and each case builds the matching
// window. The window starts empty, so the caller must fill it with FormNew or SetEdit.
LlMaketWindow *MakeLlMaketWindow(db::Database &database, int type, QWidget *parent)
{
    LlMaketWindow *w = nullptr;
    switch (LlMaketKindOf(type)) {
    case LlMaketKind::Table:
        w = new fEditTableMaket(database, parent);
        break;
    case LlMaketKind::Base:
        w = new fEditBaseMaket(database, parent);
        break;
    case LlMaketKind::Fence:
        w = new fEditFenceMaket(database, parent);
        break;
    case LlMaketKind::Railing:
        w = new fEditRailingMaket(database, parent);
        break;
    }
    // With WA_DeleteOnClose Qt deletes the window when it closes, so the caller must not delete it
    // or use the pointer after it closes.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

} // namespace geometry
