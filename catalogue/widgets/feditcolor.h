#pragma once
// fEditColor "Новый материал": creates or edits one material of a palette - its article, name and
// colour. A material of a glass palette has no colour of its own (the button is disabled and the
// glass colour is stored). OK hands the material to the owner (DoneOfEditColor), which stores it;
// without an owner the dialog stores it itself into the palette it was given.

#include "materials.h"

#include <QWidget>
#include <functional>

class Button;
class MaterialButton;
class QLineEdit;

namespace scene
{
class Workspace;
}

class fEditColor : public QWidget
{
    Q_OBJECT

public:
    explicit fEditColor(scene::Workspace &workspace, QWidget *parent = nullptr);

    static constexpr catalogue::RgbValue GlassColor = 0xF5E7EB;
    static constexpr catalogue::RgbValue InitialColor = 0x80C0FF;

    // The owner's DoneOfEditColor: the material number (the owner may hand back the number it
    // assigned) and whether the dialog is in glass mode.
    using DoneOfEditColor = std::function<void(std::int32_t &nr, bool isGlass)>;
    void JoinForm(DoneOfEditColor done) { m_done = std::move(done); }
    // The palette a new material goes to; a glass palette puts the dialog into glass mode.
    void SetPalette(int palette);
    // The material being edited; -1 (the value at load) for a new one.
    void SetEdit(std::int32_t nr);
    std::int32_t editedNr() const { return m_nr; }
    bool glassMode() const { return m_glass; }

    // OK as the user presses it: checks, hands over and closes; false when a check failed.
    bool Accept();
    // What OK stores when the dialog stores itself.
    catalogue::RgbValue color() const;

    QLineEdit *tArt = nullptr;
    QLineEdit *tName = nullptr;
    MaterialButton *fbColor = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // The material was stored under this number.
    void materialStored(int nr);

protected:
    bool event(QEvent *e) override;

private:
    scene::Workspace &m_workspace;
    void pickedMaterial(const catalogue::MaterialColor &material);
    void error(const QString &text);

    DoneOfEditColor m_done;
    int m_palette = 0;
    std::int32_t m_nr = -1;
    bool m_glass = false;
    bool m_okPressed = false;
};
