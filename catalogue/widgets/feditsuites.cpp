/*
 * Two modal editors over the scene's catalogue cabinets share one pattern. SetEdit reads a
 * materials record into m_edit and shows each slot through a label and a material button whose
 * allowed palettes come from the record. It also fills two handle lists from the handle catalogue.
 * Picking a material or handle only changes m_edit: OK hands m_edit to the apply function, and the
 * defaults button, shown after a material change in a suite numbered above 0, stores it as suite
 * defaults. fEditSuites switches between the scene's suites through its combo box; fEditCupboard
 * also edits the cabinet's size and can close asking for facade colours instead.
 */
#include "feditsuites.h"

#include "button.h"
#include "dberror.h"
#include "fpalette.h"
#include "materialbutton.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

using namespace catalogue;

namespace
{

// Caption of the single row shown when the edited cabinets have no handles of that kind; its item
// data is 0.
const QString Missing = QStringLiteral("Отсутствует");

// Fills a handle list once per dialog and selects the handle found; without handles of that size
// the list shows "Отсутствует" and is disabled.
void fillHandles(QComboBox *box, const std::vector<HandleChoice> &handles, bool present, int current)
{
    box->clear();
    if (!present) {
        box->addItem(Missing, 0);
        box->setEnabled(false);
        return;
    }
    box->setEnabled(true);
    for (const HandleChoice &h : handles)
        box->addItem(h.name, h.nr);
    // Example: a current handle 17 that is not among the catalogue handles inserts "Не найдена"
    // with data 17 at the top and selects it, so the shown number stays 17.
    const int at = box->findData(current);
    if (at >= 0)
        box->setCurrentIndex(at);
    else {
        box->insertItem(0, QStringLiteral("Не найдена"), current);
        box->setCurrentIndex(0);
    }
}

Button *dialogButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new Button(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(90, 28);
    return b;
}

// A hidden row hides both the label and the material button; look.buttonVisible then controls only
// the inner colour button of a visible row.
void showLook(QLabel *label, MaterialButton *button, const SlotLook &look, const MaterialSlot &slot)
{
    label->setText(look.label);
    label->setVisible(look.rowVisible);
    button->setVisible(look.rowVisible);
    button->setMaterial(slot.material);
    button->setFixedCaption(look.caption);
    button->fbColor->setVisible(look.buttonVisible);
}

void showError(QWidget *w, const db::DbError &e)
{
    app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, w->windowTitle());
}

} // namespace

// ====================================================================== fEditSuites

fEditSuites::fEditSuites(scene::Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fEditSuites"));
    setWindowTitle(QStringLiteral("Редактирование параметров гарнитуров"));
    setModal(true);
    // One palette picker is shared by all material buttons of the dialog and lives as long as the
    // dialog.
    m_picker = new fPalette(m_scene.workspace(), this);
    cbSuites = new QComboBox(this);
    cbSuites->setObjectName(QStringLiteral("cbSuites"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Гарнитур"), this), 0, 0);
    grid->addWidget(cbSuites, 0, 1);
    for (int i = 0; i < SuiteSlotCount; ++i) {
        lSlot[size_t(i)] = new QLabel(this);
        fbColor[size_t(i)] = new MaterialButton(m_scene.workspace(), this);
        fbColor[size_t(i)]->setObjectName(QStringLiteral("fbColor%1").arg(i));
        fbColor[size_t(i)]->setPicker(m_picker);
        fbColor[size_t(i)]->setMinimumWidth(260);
        grid->addWidget(lSlot[size_t(i)], i + 1, 0);
        grid->addWidget(fbColor[size_t(i)], i + 1, 1);
        // The slot index is captured by value, so each button reports its own slot to slotChanged.
        connect(fbColor[size_t(i)], &MaterialButton::materialChanged, this,
                [this, i](const MaterialColor &m) { slotChanged(i, m); });
    }
    cbDHBig = new QComboBox(this);
    cbDHBig->setObjectName(QStringLiteral("cbDHBig"));
    cbDHLittle = new QComboBox(this);
    cbDHLittle->setObjectName(QStringLiteral("cbDHLittle"));
    grid->addWidget(new QLabel(QStringLiteral("Ручки"), this), SuiteSlotCount + 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("На фасады"), this), SuiteSlotCount + 2, 0);
    grid->addWidget(cbDHBig, SuiteSlotCount + 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("На выдвижные ящики"), this), SuiteSlotCount + 3, 0);
    grid->addWidget(cbDHLittle, SuiteSlotCount + 3, 1);
    fbDefaSuiteColor = dialogButton(QStringLiteral("Сделать материалами по умолчанию для гарнитура"),
                                    "fbDefaSuiteColor", this);
    fbDefaSuiteColor->hide();
    cOK = dialogButton(QStringLiteral(" OK"), "cOK", this);
    cCancel = dialogButton(QStringLiteral("Отмена"), "cCancel", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fbDefaSuiteColor);
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // activated fires only on a user choice, not on the clear and refill done in ShowIt or
    // SetEdit, so reloading the lists does not re-enter SetEdit.
    connect(cbSuites, &QComboBox::activated, this, [this](int i) { SetEdit(cbSuites->itemData(i).toInt()); });
    // A handle choice is kept as a new number beside the one read, and both stay in m_edit until
    // Accept.
    connect(cbDHBig, &QComboBox::activated, this,
            [this](int i) { m_edit.newBigHandle = cbDHBig->itemData(i).toInt(); });
    connect(cbDHLittle, &QComboBox::activated, this,
            [this](int i) { m_edit.newSmallHandle = cbDHLittle->itemData(i).toInt(); });
    connect(fbDefaSuiteColor, &Button::clicked, this, &fEditSuites::StoreDefaults);
    connect(cOK, &Button::clicked, this, &fEditSuites::Accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

bool fEditSuites::ShowIt()
{
    // If the handle query fails, the previous handle list is kept and the suites are still listed.
    try {
        m_handles = HandleObjects(m_scene.workspace().database());
    } catch (const db::DbError &e) {
        showError(this, e);
    }
    cbSuites->clear();
    for (const SuiteChoice &s : ScenesSuites(m_scene))
        cbSuites->addItem(s.name, s.suite);
    // Returns before SetEdit, so when the scene has no suites nothing is read.
    if (cbSuites->count() == 0) return false;
    cbSuites->setCurrentIndex(0);
    SetEdit(cbSuites->itemData(0).toInt());
    return true;
}

void fEditSuites::SetEdit(int suite)
{
    try {
        // The whole record is replaced, which discards any choices not yet applied for the suite
        // shown before.
        m_edit = ReadSuiteMaterials(m_scene, suite);
        for (int i = 0; i < SuiteSlotCount; ++i) {
            showLook(lSlot[size_t(i)], fbColor[size_t(i)], m_edit.look(i), m_edit.materials[size_t(i)]);
            fbColor[size_t(i)]->setAllowedPalettes(m_edit.palettes(m_scene.workspace().database(), i));
        }
    } catch (const db::DbError &e) {
        showError(this, e);
    }
    // The handle lists are refilled on every suite switch from the handles loaded in ShowIt.
    fillHandles(cbDHBig, m_handles, m_edit.hasBigHandles, m_edit.bigHandle);
    fillHandles(cbDHLittle, m_handles, m_edit.hasSmallHandles, m_edit.smallHandle);
    // A pending defaults offer belongs to the previous record, so the button is hidden again.
    fbDefaSuiteColor->hide();
}

void fEditSuites::slotChanged(int slot, const MaterialColor &m)
{
    MaterialSlot &s = m_edit.materials[size_t(slot)];
    s.material = m;
    // The changed flag marks the slot as edited by the user within m_edit.
    s.changed = true;
    // Suites numbered 0 or below never offer storing defaults.
    if (m_edit.suite > 0) fbDefaSuiteColor->show();
}

void fEditSuites::Accept()
{
    // With an empty suite list no suite was read, so nothing is applied; the dialog still closes
    // as accepted.
    if (cbSuites->count() > 0) {
        try {
            ApplySuiteMaterials(m_scene, m_edit);
        } catch (const db::DbError &e) {
            showError(this, e);
        }
    }
    // A database error is reported, but the dialog still closes as accepted.
    accept();
}

void fEditSuites::StoreDefaults()
{
    try {
        // The button stays visible when StoreSuiteDefaults returns false or throws, so the user
        // can try again.
        if (StoreSuiteDefaults(m_scene, m_edit)) fbDefaSuiteColor->hide();
    } catch (const db::DbError &e) {
        showError(this, e);
    }
}

// ====================================================================== fEditCupboard

fEditCupboard::fEditCupboard(scene::Scene &scene, QWidget *parent) : QDialog(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("fEditCupboard"));
    setWindowTitle(QStringLiteral("Редактирование параметров шкафа"));
    setModal(true);
    m_picker = new fPalette(m_scene.workspace(), this);
    auto *grid = new QGridLayout;
    for (int i = 0; i < CabinetSlotCount; ++i) {
        lSlot[size_t(i)] = new QLabel(this);
        fbColor[size_t(i)] = new MaterialButton(m_scene.workspace(), this);
        fbColor[size_t(i)]->setObjectName(QStringLiteral("fbColor%1").arg(i));
        fbColor[size_t(i)]->setPicker(m_picker);
        fbColor[size_t(i)]->setMinimumWidth(260);
        grid->addWidget(lSlot[size_t(i)], i, 0);
        grid->addWidget(fbColor[size_t(i)], i, 1);
        connect(fbColor[size_t(i)], &MaterialButton::materialChanged, this,
                [this, i](const MaterialColor &m) { slotChanged(i, m); });
    }
    // The rows after the material slots are counted up from here, with each field placement
    // advancing row.
    int row = CabinetSlotCount;
    cbDHBig = new QComboBox(this);
    cbDHBig->setObjectName(QStringLiteral("cbDHBig"));
    cbDHLittle = new QComboBox(this);
    cbDHLittle->setObjectName(QStringLiteral("cbDHLittle"));
    grid->addWidget(new QLabel(QStringLiteral("Ручки"), this), row++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("На фасад"), this), row, 0);
    grid->addWidget(cbDHBig, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("На выдвижной ящик"), this), row, 0);
    grid->addWidget(cbDHLittle, row++, 1);
    // Size fields take centimetres with one decimal, from 0 to 1000 cm, while the record holds
    // millimetres.
    auto size = [this](const char *name) {
        auto *s = new QDoubleSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setDecimals(1);
        s->setRange(0, 1000);
        s->setSuffix(QStringLiteral(" см"));
        return s;
    };
    dX = size("dX");
    dY = size("dY");
    dZ = size("dZ");
    grid->addWidget(new QLabel(QStringLiteral("Ширина"), this), row, 0);
    grid->addWidget(dX, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Высота"), this), row, 0);
    grid->addWidget(dY, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Глубина"), this), row, 0);
    grid->addWidget(dZ, row++, 1);
    fbDefaSuiteColor = dialogButton(QStringLiteral("Сделать материалами по умолчанию для гарнитура"),
                                    "fbDefaSuiteColor", this);
    fbDefaSuiteColor->hide();
    fbEditFrontColors = dialogButton(QStringLiteral("Цвета фасадов"), "fbEditFrontColors", this);
    cOK = dialogButton(QStringLiteral(" OK"), "cOK", this);
    cCancel = dialogButton(QStringLiteral("Отмена"), "cCancel", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fbDefaSuiteColor);
    buttons->addWidget(fbEditFrontColors);
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(cbDHBig, &QComboBox::activated, this,
            [this](int i) { m_edit.newBigHandle = cbDHBig->itemData(i).toInt(); });
    connect(cbDHLittle, &QComboBox::activated, this,
            [this](int i) { m_edit.newSmallHandle = cbDHLittle->itemData(i).toInt(); });
    connect(fbDefaSuiteColor, &Button::clicked, this, &fEditCupboard::StoreDefaults);
    // Asking for facade colours closes the dialog as rejected with m_frontColors set. The caller
    // tells this apart from Cancel through frontColorsAsked, and nothing in m_edit is applied.
    connect(fbEditFrontColors, &Button::clicked, this, [this] {
        m_frontColors = true;
        reject();
    });
    // Only a successful Accept closes the dialog; a refused size keeps it open with the user's
    // values.
    connect(cOK, &Button::clicked, this, [this] {
        if (Accept()) accept();
    });
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fEditCupboard::SetEdit(int record)
{
    try {
        // Handles are reloaded for each cabinet; if this query throws, the cabinet record is not
        // read either.
        m_handles = HandleObjects(m_scene.workspace().database());
        m_edit = ReadCabinetMaterials(m_scene, record);
        for (int i = 0; i < CabinetSlotCount; ++i) {
            showLook(lSlot[size_t(i)], fbColor[size_t(i)], m_edit.look(i), m_edit.materials[size_t(i)]);
            fbColor[size_t(i)]->setAllowedPalettes(m_edit.palettes(m_scene.workspace().database(), i));
        }
    } catch (const db::DbError &e) {
        showError(this, e);
    }
    fillHandles(cbDHBig, m_handles, m_edit.hasBigHandles, m_edit.bigHandle);
    fillHandles(cbDHLittle, m_handles, m_edit.hasSmallHandles, m_edit.smallHandle);
    // Example: a stored width of 605 mm shows as 60.5 cm.
    dX->setValue(m_edit.width / 10.0);
    dY->setValue(m_edit.height / 10.0);
    dZ->setValue(m_edit.depth / 10.0);
    fbDefaSuiteColor->hide();
}

void fEditCupboard::slotChanged(int slot, const MaterialColor &m)
{
    MaterialSlot &s = m_edit.materials[size_t(slot)];
    s.material = m;
    s.changed = true;
    if (m_edit.suite > 0) fbDefaSuiteColor->show();
}

bool fEditCupboard::Accept()
{
    // The fields show the sizes in centimetres with one decimal, that is to the millimetre.
    auto asked = [](QDoubleSpinBox *box) { return int(std::lround(box->value() * 10)); };
    // A value such as 60.3 cm may multiply to just under 603; lround still gives 603, where a
    // plain cast to int could give 602.
    m_edit.newWidth = asked(dX);
    m_edit.newHeight = asked(dY);
    m_edit.newDepth = asked(dZ);
    CabinetApplyResult r;
    try {
        r = ApplyCabinetMaterials(m_scene, m_edit);
    } catch (const db::DbError &e) {
        showError(this, e);
    }
    // A refused size returns false before accept(), leaving the edits in m_edit for another try.
    if (!r.ok) {
        // ShowMsg writes the reason to standard error as well.
        app::ShowMsg(r.reason, app::IconExclamation, app::ButtonsOk, windowTitle());
        return false;
    }
    return true;
}

void fEditCupboard::StoreDefaults()
{
    try {
        // The defaults button hides only after a successful store, as in fEditSuites.
        if (StoreSuiteDefaults(m_scene, m_edit)) fbDefaSuiteColor->hide();
    } catch (const db::DbError &e) {
        showError(this, e);
    }
}
