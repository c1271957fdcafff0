/*
 * Window for a new or edited palette material. SetPalette must come first, because it decides
 * glass mode, which SetEdit and color() read. SetEdit then fills the fields from an existing
 * material, and Accept checks them, then either calls the m_done hook or writes the record with
 * StoreMaterial, emits materialStored and hides the window. Losing activation also hides it,
 * except while the colour picker or a message box is open or just after OK.
 */
#include "feditcolor.h"

#include "button.h"
#include "dberror.h"
#include "materialbutton.h"
#include "utilities.h"
#include "workspace.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace catalogue;

fEditColor::fEditColor(scene::Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Window), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fEditColor"));
    setWindowTitle(QStringLiteral("Новый материал"));
    // Closing only hides the window, so the same instance keeps its state between uses.
    setAttribute(Qt::WA_DeleteOnClose, false);
    tArt = new QLineEdit(this);
    tArt->setObjectName(QStringLiteral("tArt"));
    tArt->setMaxLength(30);
    tName = new QLineEdit(this);
    tName->setObjectName(QStringLiteral("tName"));
    tName->setMaxLength(50);
    fbColor = new MaterialButton(m_workspace, this);
    fbColor->setObjectName(QStringLiteral("fbColor"));
    fbColor->setMaterial({InitialColor, 0});
    fbColor->setStartsOnRgbGrid(true);
    fbColor->lColor->setText(QStringLiteral("..."));
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Артикул"), tArt);
    form->addRow(QStringLiteral("Наименование"), tName);
    form->addRow(QString(), fbColor);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    resize(380, 150);

    connect(fbColor, &MaterialButton::materialChanged, this, &fEditColor::pickedMaterial);
    connect(cOK, &Button::clicked, this, [this] { Accept(); });
    connect(cCancel, &Button::clicked, this, &QWidget::close);
}

void fEditColor::SetPalette(int palette)
{
    m_palette = palette;
    bool glass = false;
    try {
        const std::optional<PaletteRec> p = FindPalette(m_workspace.database(), palette);
        glass = p && p->Type == PaletteGlass;
    } catch (const db::DbError &e) {
        error(e.message());
    }
    // A glass palette fixes the colour at GlassColor with the caption "Стекло" and disables the
    // colour button. Switching back to another palette re-enables it.
    m_glass = glass;
    if (glass) {
        fbColor->setMaterial({GlassColor, 0});
        fbColor->setFixedCaption(QStringLiteral("Стекло"));
        fbColor->fbColor->setEnabled(false);
    } else {
        fbColor->setFixedCaption(QString());
        fbColor->fbColor->setEnabled(true);
    }
}

void fEditColor::SetEdit(std::int32_t nr)
{
    m_nr = nr;
    // nr <= 0 means a new material, so the fields keep what they hold.
    if (nr <= 0) return;
    try {
        if (const std::optional<MaterialRec> m = FindMaterial(m_workspace.database(), nr)) {
            tArt->setText(m->Art);
            tName->setText(m->Name);
            // In glass mode the fixed GlassColor is kept instead of the stored colour.
            if (!m_glass) fbColor->setMaterial({m->Color, m->Nr});
        }
    } catch (const db::DbError &e) {
        error(e.message());
    }
}

void fEditColor::pickedMaterial(const MaterialColor &material)
{
    // A material taken from another palette arrives with its article and name.
    if (m_glass || !isVisible() || material.ColorNr <= 0) return;
    try {
        if (const std::optional<MaterialRec> m = FindMaterial(m_workspace.database(), material.ColorNr)) {
            tArt->setText(m->Art);
            tName->setText(m->Name);
        }
    } catch (const db::DbError &e) {
        error(e.message());
    }
}

RgbValue fEditColor::color() const
{
    // In glass mode the result is GlassColor, whatever the button holds.
    return m_glass ? GlassColor : fbColor->material().Color;
}

void fEditColor::error(const QString &text)
{
    app::ShowMsg(text, app::IconCritical, app::ButtonsOk, windowTitle());
}

bool fEditColor::Accept()
{
    // Set before any message box can open, so the deactivation it causes does not hide the window.
    // The next FocusIn or WindowActivate clears it.
    m_okPressed = true;
    // A negative colour means none was chosen. The picker is opened so the user can choose one.
    if (fbColor->material().Color < 0 && !m_glass) {
        error(QStringLiteral("Выберите цвет"));
        fbColor->fbColor->setFocus();
        fbColor->choose();
        return false;
    }
    if (tName->text().isEmpty()) {
        error(QStringLiteral("Необходимо ввести наименование"));
        tName->setFocus();
        return false;
    }
    std::int32_t nr = m_nr;
    try {
        // When a hook is set it replaces the database write, and the number reported stays m_nr.
        if (m_done) {
            m_done(nr, m_glass);
        } else {
            // StoreMaterial returns the material's number, which is remembered and emitted.
            nr = StoreMaterial(m_workspace.database(), nr, m_palette, tName->text(), tArt->text(), color());
        }
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка UpdateTable palcolor"));
        // After a database error the window stays open with its fields intact.
        return false;
    }
    m_nr = nr;
    emit materialStored(int(nr));
    close();
    return true;
}

bool fEditColor::event(QEvent *e)
{
    // Hides on losing activation unless the colour picker or a message box took the focus, or OK
    // is still being handled.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !fbColor->pickerActive() &&
        !app::MsgBoxActive() && !m_okPressed)
        close();
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::WindowActivate) m_okPressed = false;
    return QWidget::event(e);
}
