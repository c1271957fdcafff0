/*
 * Builds the two long-length dialogs: fEditLongLength edits a group's material, plug count and
 * piece lengths, while fGetColor edits only the material. Each dialog reads a geometry edit struct
 * for a record in SetEdit, changes that copy as the user works, and on OK passes it to the
 * matching geometry Apply function before accepting. The shared helpers create the OK, Cancel and
 * default-material buttons and wire a material button to the edit. In fEditLongLength a Digit laid
 * over the list edits one piece; losing the focus commits it, and m_okPressed and m_cancelPressed
 * stop the button press that took the focus from also acting on the window.
 */
#include "feditlonglength.h"

#include "button.h"
#include "digit.h"
#include "materialbutton.h"
#include "materials.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace
{

Button *okButton(QWidget *parent)
{
    auto *b = new Button(QStringLiteral(" OK"), parent);
    b->setObjectName(QStringLiteral("cOK"));
    b->setMinimumSize(90, 28);
    return b;
}

Button *cancelButton(QWidget *parent)
{
    auto *b = new Button(QStringLiteral("Отмена"), parent);
    b->setObjectName(QStringLiteral("cCancel"));
    b->setMinimumSize(90, 28);
    return b;
}

// The default-material button: shown once the material differs from the one the window began with.
Button *defaultButton(QWidget *parent, const QString &tip)
{
    auto *b = new Button(QStringLiteral("По умолчанию"), parent);
    b->setObjectName(QStringLiteral("fbDefaultColor"));
    b->setToolTip(tip);
    b->setVisible(false);
    return b;
}

// A failure to store the default is shown as a message titled with the window's title instead of
// being passed to the caller.
void storeDefault(scene::Scene &scene, QWidget *window, std::int32_t object,
                  const catalogue::MaterialColor &m)
{
    try {
        geometry::StoreObjectDefaultColour(scene.workspace().database(), object, m.Color, m.ColorNr);
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromUtf8(e.what()), app::IconCritical, app::ButtonsOk, window->windowTitle());
    }
}

// The material frame of both dialogs: a chosen material goes into the edit and offers the button
// that makes it the item's default.
template <class Edit>
void connectMaterial(QWidget *window, MaterialButton *material, Button *fbDefaultColor, scene::Scene &scene,
                     Edit &edit)
{
    QObject::connect(material, &MaterialButton::materialChanged, window,
                     [&edit, fbDefaultColor](const catalogue::MaterialColor &m) {
                         // The lambda holds edit by reference, so it writes into the dialog's own
                         // member, and window as the context object ends the connection with the
                         // dialog.
                         edit.colour = m.Color;
                         edit.colourNr = m.ColorNr;
                         // Any change of material offers the default button again, even a change
                         // back to the starting material.
                         fbDefaultColor->setVisible(true);
                     });
    QObject::connect(fbDefaultColor, &Button::clicked, window,
                     [&scene, window, material, fbDefaultColor, &edit] {
                         // The button's current material becomes the object's default, and the
                         // button then hides until the material changes again.
                         storeDefault(scene, window, edit.object, material->material());
                         fbDefaultColor->setVisible(false);
                     });
}

catalogue::PaletteList palettesOf(scene::Scene &scene, std::int32_t object)
{
    try {
        // Any exception here gives an empty palette list, and the dialog still opens.
        return catalogue::ObjectPalettes(scene.workspace().database(), object);
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

// ---- fEditLongLength

fEditLongLength::fEditLongLength(scene::Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fEditLongLength"));
    setWindowTitle(QStringLiteral("Редактирование объекта"));
    setModal(true);

    auto *frColor = new QGroupBox(QStringLiteral(" Материал "), this);
    material = new MaterialButton(scene.workspace(), frColor);
    fbDefaultColor = defaultButton(frColor, QStringLiteral("Сделать материалами по умолчанию для гарнитура"));
    auto *colorRow = new QHBoxLayout(frColor);
    colorRow->addWidget(material, 1);
    colorRow->addWidget(fbDefaultColor);

    lPlugCnt = new QLabel(QStringLiteral("Количество заглушек"), this);
    lPlugCnt->setObjectName(QStringLiteral("lPlugCnt"));
    cbPlugCnt = new QComboBox(this);
    cbPlugCnt->setObjectName(QStringLiteral("cbPlugCnt"));
    cbPlugCnt->addItems({QStringLiteral("Ноль"), QStringLiteral("Одна"), QStringLiteral("Две")});
    auto *plugRow = new QHBoxLayout;
    plugRow->addWidget(lPlugCnt);
    plugRow->addWidget(cbPlugCnt);
    plugRow->addStretch();

    frPieces = new QGroupBox(QStringLiteral(" Отрезки "), this);
    Lst = new QListWidget(frPieces);
    Lst->setObjectName(QStringLiteral("Lst"));
    fbEdit = new Button(QStringLiteral("Ред."), frPieces);
    fbEdit->setObjectName(QStringLiteral("fbEdit"));
    fbEdit->setToolTip(QStringLiteral("Редактировать"));
    lIt = new QLabel(QStringLiteral("0.00"), frPieces);
    lIt->setObjectName(QStringLiteral("lIt"));
    lIt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // the in-place field, laid over the line being edited
    dLen = new Digit(Lst->viewport());
    dLen->setObjectName(QStringLiteral("dLen"));
    dLen->setDecimalPart(2);
    dLen->setCantMinus(true);
    dLen->setMaxLength(10);
    dLen->setVisible(false);
    // The filter watches the Digit's inner text field, because that field's loss of focus is what
    // commits the piece.
    dLen->T()->installEventFilter(this);
    auto *piecesBox = new QGridLayout(frPieces);
    piecesBox->addWidget(Lst, 0, 0, 2, 1);
    piecesBox->addWidget(fbEdit, 0, 1, Qt::AlignTop);
    piecesBox->addWidget(lIt, 2, 0);

    cOK = okButton(this);
    cCancel = cancelButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(frColor);
    top->addLayout(plugRow);
    top->addWidget(frPieces, 1);
    top->addLayout(buttons);
    resize(360, 420);

    connectMaterial(this, material, fbDefaultColor, m_scene, m_edit);
    // With an empty list currentRow is -1, which EditLine ignores.
    connect(fbEdit, &Button::clicked, this, [this] { EditLine(Lst->currentRow()); });
    connect(Lst, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { EditLine(Lst->row(item)); });
    connect(cOK, &Button::clicked, this, &fEditLongLength::onOK);
    connect(cCancel, &Button::clicked, this, &fEditLongLength::onCancel);
}

void fEditLongLength::SetEdit(int record)
{
    // m_start keeps the values as they were read and is later passed to ApplyLongLengthEdit
    // alongside the changed copy.
    m_start = m_edit = geometry::ReadLongLengthEdit(m_scene, record);
    if (!m_edit.name.isEmpty()) setWindowTitle(m_edit.name);
    lPlugCnt->setVisible(m_edit.plugsShown);
    cbPlugCnt->setVisible(m_edit.plugsShown);
    // The plug index is set even when the combo is hidden; onOK reads it back only when plugsShown
    // is true.
    cbPlugCnt->setCurrentIndex(m_edit.plugCount);
    Lst->clear();
    for (const geometry::LlPieceLine &l : m_edit.lines)
        Lst->addItem(geometry::PieceText(l.cm));
    if (Lst->count() > 0) Lst->setCurrentRow(0);
    material->setAllowedPalettes(palettesOf(m_scene, m_edit.object));
    material->setMaterial({m_edit.colour, m_edit.colourNr});
    material->setEnabled(m_edit.colourEnabled);
    // The button is hidden after setMaterial, so loading a record never leaves it offered,
    // whatever setMaterial signalled.
    fbDefaultColor->setVisible(false);
    // A field left open from an earlier record is dropped without taking its value.
    m_line = -1;
    dLen->setVisible(false);
    showTotal();
}

void fEditLongLength::EditLine(int line)
{
    if (line < 0 || line >= Lst->count()) return;
    m_line = line;
    // Cleared so that an earlier cancellation does not discard this edit.
    m_cancelled = false;
    Lst->setCurrentRow(line);
    const QRect r = Lst->visualItemRect(Lst->item(line));
    // The field spans the viewport's full width and is at least its own preferred height, so a
    // short row still shows the whole field.
    dLen->setGeometry(r.left(), r.top(), Lst->viewport()->width(),
                      std::max(r.height(), dLen->sizeHint().height()));
    dLen->setText(geometry::PieceText(m_edit.lines[size_t(line)].cm));
    dLen->setVisible(true);
    dLen->raise();
    dLen->T()->setFocus();
    dLen->T()->selectAll();
}

bool fEditLongLength::lineEditing() const
{
    return m_line >= 0;
}

bool fEditLongLength::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dLen->T() && event->type() == QEvent::FocusOut && m_line >= 0) {
        // Pressing "Отмена" takes the focus first: that press cancels the edit, not the window.
        if (QApplication::focusWidget() == cCancel) {
            m_cancelled = true;
            m_cancelPressed = true;
        }
        // and pressing OK only ends the edit
        if (QApplication::focusWidget() == cOK) m_okPressed = true;
        // takeLine runs on every loss of focus; when the edit was cancelled it only hides the
        // field.
        takeLine();
    }
    return QDialog::eventFilter(watched, event);
}

void fEditLongLength::takeLine()
{
    // m_line is cleared first, so the second FocusOut caused by hiding the focused field finds no
    // line to take.
    const int line = m_line;
    m_line = -1;
    dLen->setVisible(false);
    if (m_cancelled || line < 0) return;
    geometry::SetPieceLine(m_edit, line, dLen->value());
    // The list line is rewritten from the value the edit now stores, not from the typed text.
    Lst->item(line)->setText(geometry::PieceText(m_edit.lines[size_t(line)].cm));
    showTotal();
}

void fEditLongLength::showTotal()
{
    lIt->setText(geometry::PieceText(geometry::PiecesTotalCm(m_edit)));
}

void fEditLongLength::onOK()
{
    // This click is the OK press that just took the focus from the field; the piece is already
    // taken, so the window stays open.
    if (m_okPressed) {
        m_okPressed = false;
        Lst->setFocus();
        return;
    }
    if (lineEditing()) {
        // the field gives its value back first; OK again confirms
        Lst->setFocus();
        if (lineEditing()) takeLine();
        return;
    }
    // The combo index is the plug count itself: 0, 1 or 2.
    if (m_edit.plugsShown) m_edit.plugCount = cbPlugCnt->currentIndex();
    geometry::ApplyLongLengthEdit(m_scene, m_start, m_edit);
    accept();
}

void fEditLongLength::onCancel()
{
    // This click is the Cancel press that took the focus from the field; the filter already
    // cancelled the piece, so the window stays open.
    if (m_cancelPressed) {
        m_cancelPressed = false;
        Lst->setFocus();
        return;
    }
    if (lineEditing()) {
        m_cancelled = true;
        const int line = m_line;
        // This path never reads the field, and clearing m_line before Lst->setFocus means the
        // resulting FocusOut takes nothing.
        m_line = -1;
        dLen->setVisible(false);
        Lst->setFocus();
        Lst->setCurrentRow(line);
        return;
    }
    reject();
}

// ---- fGetColor

fGetColor::fGetColor(scene::Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fGetColor"));
    setWindowTitle(QStringLiteral("Длинномеры"));
    setModal(true);
    auto *frColor = new QGroupBox(QStringLiteral(" Цвет "), this);
    material = new MaterialButton(scene.workspace(), frColor);
    material->fbColor->setToolTip(QStringLiteral("Выбор цвета"));
    fbDefaultColor = defaultButton(frColor, QStringLiteral("Сделать цветом по умолчанию"));
    auto *row = new QHBoxLayout(frColor);
    row->addWidget(material, 1);
    row->addWidget(fbDefaultColor);
    cOK = okButton(this);
    cCancel = cancelButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(frColor);
    top->addLayout(buttons);
    resize(360, 130);

    connectMaterial(this, material, fbDefaultColor, m_scene, m_edit);
    connect(cOK, &Button::clicked, this, &fGetColor::onOK);
    // Cancel rejects at once, because this dialog has no in-place field to end first.
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fGetColor::SetEdit(int record)
{
    m_edit = geometry::ReadLlColourEdit(m_scene, record);
    if (!m_edit.name.isEmpty()) setWindowTitle(m_edit.name);
    material->setAllowedPalettes(palettesOf(m_scene, m_edit.object));
    material->setMaterial({m_edit.colour, m_edit.colourNr});
    material->setEnabled(m_edit.colourEnabled);
    fbDefaultColor->setVisible(false);
}

void fGetColor::onOK()
{
    // fGetColor keeps no starting copy, so only the changed values are handed back.
    geometry::ApplyLlColourEdit(m_scene, m_edit);
    accept();
}
