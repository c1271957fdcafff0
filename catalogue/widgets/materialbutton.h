#pragma once
// MaterialButton: a colour button with the material's name beside it, as every window that lets
// the user choose a finish shows one. The button shows the colour, the caption label the display
// name (its "Tag" property holds the material number); a click opens the material picker on the
// allowed palettes, starting at the current material's palette, and a pick changes the material.

#include "fpalette.h"
#include "materials.h"

#include <QPointer>
#include <QWidget>

class Button;
class QLabel;

namespace scene
{
class Workspace;
}

class MaterialButton : public QWidget
{
    Q_OBJECT

public:
    explicit MaterialButton(scene::Workspace &workspace, QWidget *parent = nullptr);

    // Shows a material: its colour on the button, its display name in the label.
    void setMaterial(const catalogue::MaterialColor &material);
    catalogue::MaterialColor material() const { return m_material; }

    // The palettes offered by the picker (AllPalettes unless set).
    void setAllowedPalettes(const catalogue::PaletteList &palettes) { m_allowed = palettes; }
    const catalogue::PaletteList &allowedPalettes() const { return m_allowed; }

    // The picker opens on the RGB grid whatever the material (the material dialog's button).
    void setStartsOnRgbGrid(bool on) { m_startsOnGrid = on; }

    // A picker shared by the buttons of one window; without one the button makes its own.
    void setPicker(fPalette *picker) { m_picker = picker; }
    fPalette *picker() const { return m_picker; }
    // The picker is open: windows that close when they lose the focus stay open.
    bool pickerActive() const;

    // A fixed text instead of the name (a glass material shows "Стекло"); empty for the name.
    void setFixedCaption(const QString &caption);

    Button *fbColor = nullptr;
    QLabel *lColor = nullptr;

public slots:
    // Opens the picker joined to this button (modeless, as the window's own colour buttons do).
    void choose();

signals:
    // The user picked a material.
    void materialChanged(const catalogue::MaterialColor &material);

private:
    scene::Workspace &m_workspace;
    void showName();

    catalogue::MaterialColor m_material;
    catalogue::PaletteList m_allowed = catalogue::AllPalettes();
    QPointer<fPalette> m_picker;
    QString m_fixedCaption;
    bool m_startsOnGrid = false;
};
