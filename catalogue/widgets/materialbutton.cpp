/*
 * A composite widget pairing a colour button with a caption label for one material. setMaterial
 * stores the material, paints the button and writes the material number into the label's "Tag"
 * property. showName then fills the label from a fixed caption or from the database name. choose
 * opens an fPalette joined to the button and label, starting on the palette of the stored number.
 * The picker's picked signal updates m_material and re-emits it as materialChanged.
 */
#include "materialbutton.h"

#include "button.h"
#include "dberror.h"
#include "fpalette.h"
#include "utilities.h"
#include "workspace.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace catalogue;

MaterialButton::MaterialButton(scene::Workspace &workspace, QWidget *parent)
    : QWidget(parent), m_workspace(workspace)
{
    fbColor = new Button(this);
    fbColor->setObjectName(QStringLiteral("fbColor"));
    fbColor->setToolTip(QStringLiteral("Выбор цвета"));
    fbColor->setFixedSize(32, 22);
    lColor = new QLabel(QStringLiteral("..."), this);
    lColor->setObjectName(QStringLiteral("lColor"));
    // The tag starts empty; choose reads it back through TagNumber, so it must hold the number
    // that setMaterial stored.
    lColor->setProperty("Tag", QString());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fbColor);
    row->addWidget(lColor, 1);
    connect(fbColor, &Button::clicked, this, &MaterialButton::choose);
}

void MaterialButton::setMaterial(const MaterialColor &material)
{
    m_material = material;
    fbColor->setBackColor(ToQColor(material.Color));
    // The material number travels in the label's tag, not only in m_material, because choose asks
    // StartPalette with TagNumber(lColor).
    SetTagNumber(lColor, material.ColorNr);
    showName();
}

void MaterialButton::setFixedCaption(const QString &caption)
{
    m_fixedCaption = caption;
    showName();
}

void MaterialButton::showName()
{
    QString name = m_fixedCaption;
    if (name.isEmpty()) {
        try {
            // A database failure is not reported. It only falls back to an RGB caption, or to
            // "..." when Color is negative.
            name = MaterialName(m_workspace.database(), m_material.ColorNr, m_material.Color);
        } catch (const db::DbError &) {
            name = m_material.Color >= 0 ? RgbCaption(m_material.Color) : QStringLiteral("...");
        }
    }
    lColor->setText(name);
    lColor->setToolTip(name);
}

bool MaterialButton::pickerActive() const
{
    // m_picker is a QPointer, so a picker already destroyed reads as null and counts as inactive.
    return m_picker && (m_picker->paletteActive() || m_picker->isVisible());
}

void MaterialButton::choose()
{
    if (!fbColor->isEnabled()) return;
    // The picker is made on the first click only, parented to the top-level window, unless
    // setPicker supplied a shared one.
    if (!m_picker) m_picker = new fPalette(m_workspace, window());
    int start = -1;
    try {
        // start stays -1 when the picker must open on the RGB grid or when the database lookup
        // throws.
        if (!m_startsOnGrid) start = StartPalette(m_workspace.database(), TagNumber(lColor));
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка Выбор материала"));
    }
    fPalette *picker = m_picker;
    // Removing this button's earlier connections before reconnecting leaves exactly one handler
    // per button, even when the picker is shared and choose runs many times.
    picker->disconnect(this);
    connect(picker, &fPalette::picked, this,
            [this](Button *button, QLabel *, const MaterialColor &material, const QString &) {
                // A shared picker emits for whichever button it is joined to; picks meant for
                // another button are ignored.
                if (button != fbColor) return;
                m_material = material;
                // The label text is only rewritten when a fixed caption must win over whatever the
                // label shows now.
                if (!m_fixedCaption.isEmpty()) showName();
                lColor->setToolTip(lColor->text());
                emit materialChanged(material);
            });
    picker->setPaletteActive(true);
    picker->SetJoinedControls(fbColor, lColor, false);
    picker->SetAdmCPal(m_allowed, start);
}
