#pragma once
// fEditSuites "Редактирование параметров гарнитуров": the materials and door handles of all
// cabinets of one suite of the scene, with separate carcasses and fronts for solid, glazed and
// open cabinets. OK gives the changes to the scene; the defaults button stores them for the suite.
//
// fEditCupboard "Редактирование параметров шкафа": the materials, handles and overall size of one
// cabinet. A size the cabinet cannot take is refused with the reason and nothing changes.

#include "suitematerials.h"

#include <QDialog>
#include <array>

class Button;
class MaterialButton;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class fPalette;

class fEditSuites : public QDialog
{
    Q_OBJECT

public:
    explicit fEditSuites(scene::Scene &scene, QWidget *parent = nullptr);

    // Fills the handle and suite lists and selects the first suite; false when the scene has no
    // catalogue cabinet.
    bool ShowIt();
    // Shows the materials and handles of the suite's cabinets.
    void SetEdit(int suite);
    const catalogue::SuiteMaterials &edit() const { return m_edit; }
    // OK: the changes go to the scene and the dialog closes.
    void Accept();
    void StoreDefaults();

    QComboBox *cbSuites = nullptr;
    std::array<QLabel *, catalogue::SuiteSlotCount> lSlot{};
    std::array<MaterialButton *, catalogue::SuiteSlotCount> fbColor{};
    QComboBox *cbDHBig = nullptr;
    QComboBox *cbDHLittle = nullptr;
    Button *fbDefaSuiteColor = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    void slotChanged(int slot, const catalogue::MaterialColor &m);

    scene::Scene &m_scene;
    catalogue::SuiteMaterials m_edit;
    std::vector<catalogue::HandleChoice> m_handles;
    fPalette *m_picker = nullptr;
};

class fEditCupboard : public QDialog
{
    Q_OBJECT

public:
    explicit fEditCupboard(scene::Scene &scene, QWidget *parent = nullptr);

    // Shows the cabinet whose head is record.
    void SetEdit(int record);
    catalogue::CabinetMaterials &edit() { return m_edit; }
    // OK: resize, handles, materials; a refused size shows its reason and keeps the dialog open.
    // Returns false when the size was refused.
    bool Accept();
    void StoreDefaults();
    // The user asked for the facade colours of the cabinet instead.
    bool frontColorsAsked() const { return m_frontColors; }

    std::array<QLabel *, catalogue::CabinetSlotCount> lSlot{};
    std::array<MaterialButton *, catalogue::CabinetSlotCount> fbColor{};
    QComboBox *cbDHBig = nullptr;
    QComboBox *cbDHLittle = nullptr;
    QDoubleSpinBox *dX = nullptr;
    QDoubleSpinBox *dY = nullptr;
    QDoubleSpinBox *dZ = nullptr;
    Button *fbDefaSuiteColor = nullptr;
    Button *fbEditFrontColors = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    void slotChanged(int slot, const catalogue::MaterialColor &m);

    scene::Scene &m_scene;
    catalogue::CabinetMaterials m_edit;
    std::vector<catalogue::HandleChoice> m_handles;
    fPalette *m_picker = nullptr;
    bool m_frontColors = false;
};
