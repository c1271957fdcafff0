#pragma once
// The worktop windows: fDesk "Выбор столешницы" (a new or edited worktop or shelf), the library of
// corner processings fHandleLib "Библиотека обработок торцов" and the free editor fHandleAny
// "Произвольная обработка торцов". Their rules live in geometry/core/desk.h (DeskEditor and the
// library functions); the windows show the state and hand the user's input over.

#include "boardshape.h"
#include "desk.h"
#include "scene.h"

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class Button;
class Digit;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

// The processed outline of a board, scaled to the widget with a 20-pixel margin.
class DeskPreview : public QWidget
{
    Q_OBJECT
public:
    explicit DeskPreview(QWidget *parent = nullptr);
    void setBoard(const scene::BoardShape &corners, double lengthCm, double widthCm);
    QSize sizeHint() const override { return {260, 120}; }
    // The outline drawn into a picture of the given size (the library's thumbnails).
    static QPixmap picture(const scene::BoardShape &corners, double lengthCm, double widthCm, QSize size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    scene::BoardShape m_corners;
    double m_length = 100, m_width = 60;
};

// The material picker the design section gives the worktop dialog: the picked colour, its palette
// number and whether it is a glass colour; nothing when the user closed the picker.
struct PickedMaterial {
    scene::RgbLong color = 0;
    std::int32_t colorNr = 0;
    bool glass = false;
};
using MaterialPicker =
    std::function<std::optional<PickedMaterial>(QWidget *parent, scene::RgbLong color, std::int32_t colorNr)>;

class fHandleAny;

class fHandleLib : public QDialog
{
    Q_OBJECT
public:
    explicit fHandleLib(scene::Workspace &workspace, QWidget *parent = nullptr);
    // The library for a board of that size, filtered by the kind pattern.
    void SetHand(const std::array<std::uint8_t, 4> &kinds, double lengthCm, double widthCm);
    // One processing that is not in the library, shown on its own.
    void AddSpecial(const scene::BoardShape &corners);
    const std::vector<geometry::LibraryProcessing> &entries() const { return m_entries; }
    void choose(int row);

    std::array<Button *, 4> Fb{};
    QListWidget *lst = nullptr;
    Button *fbAny = nullptr; // "Произв."
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    void picked(const scene::BoardShape &corners);

private:
    void reload();
    void onOK();
    void onAny();
    scene::Workspace &m_ws;
    std::array<std::uint8_t, 4> m_kinds{};
    double m_length = 0, m_width = 0;
    std::vector<geometry::LibraryProcessing> m_entries;
};

class fHandleAny : public QDialog
{
    Q_OBJECT
public:
    explicit fHandleAny(scene::Workspace &workspace, QWidget *parent = nullptr);
    void SetStates(const scene::BoardShape &corners, double lengthCm, double widthCm);
    // The corners as entered, each not accepted made square.
    scene::BoardShape corners() const;

    std::array<Button *, 4> Fb{};
    std::array<Digit *, 4> lRW{}; // sizes, cm
    std::array<Digit *, 4> lA{};  // cut angles, degrees
    DeskPreview *pic = nullptr;
    Button *fbSaveArt = nullptr; // "Сохранить вид обработки в библиотеке"
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    void picked(const scene::BoardShape &corners);

private:
    void refresh();
    void onOK();
    void onSave();
    scene::Workspace &m_ws;
    std::array<std::uint8_t, 4> m_kinds{};
    double m_length = 100, m_width = 60;
};

class fDesk : public QDialog
{
    Q_OBJECT
public:
    explicit fDesk(scene::Scene &scene, QWidget *parent = nullptr);

    // A new worktop or shelf along the dragged line (mm); false (the message shown) when it
    // cannot be made.
    bool NewObject(int objectNr, double x0, double z0, double x1, double z1);
    // An existing worktop or shelf.
    bool SetEdit(int record);
    // A processing chosen in the library or entered freely.
    void SetPict(const scene::BoardShape &corners);
    void setMaterialPicker(MaterialPicker picker) { m_picker = std::move(picker); }

    geometry::DeskEditor &editor() { return m_editor; }
    // The record built by OK, -1 before.
    int built() const { return m_built; }

    DeskPreview *pic = nullptr;
    Digit *dLength = nullptr;
    Digit *dWidth = nullptr;
    QLabel *lDepth = nullptr;
    Digit *dPlaceHeight = nullptr;
    std::array<QCheckBox *, 8> cEdge{};
    QComboBox *cbBorder = nullptr;
    QLabel *lBorder = nullptr; // the edging length
    QLabel *lArt = nullptr;    // the processing
    Button *fbColor = nullptr;
    QLabel *lColor = nullptr;
    Button *fbLib = nullptr;
    Button *fbAny = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    void showState();
    void onOK();
    void onColor();
    void openLibrary();
    void openFree();
    scene::Scene &m_scene;
    geometry::DeskEditor m_editor;
    MaterialPicker m_picker;
    int m_built = -1;
    bool m_showing = false;
};

// The panel dialog: a new or edited wall panel (sizes, corner processing, bend, material); in the
// constructor a body board ("Элемент каркаса", with its colour rule) or a back panel ("Задняя
// стенка"), where OK changes every selected board of the same kind.
class fMakeDesk : public QDialog
{
    Q_OBJECT
public:
    explicit fMakeDesk(scene::Scene &scene, QWidget *parent = nullptr);
    bool NewObject(int objectNr);
    bool SetEdit(int record);
    void setMaterialPicker(MaterialPicker picker) { m_picker = std::move(picker); }
    geometry::PanelEditor &editor() { return m_editor; }
    int built() const { return m_built; }

    Digit *lLen = nullptr;
    Digit *lWidth = nullptr;
    Digit *lDepth = nullptr;
    std::array<Button *, 4> Fb{};
    std::array<Digit *, 4> lRW{};
    std::array<Digit *, 4> lA{};
    DeskPreview *pic = nullptr;
    QCheckBox *cbRound = nullptr; // "Закругленный "
    Digit *dRadius = nullptr;
    Button *fbCalcWidth = nullptr; // "Рассчитать ширину"
    QWidget *frMaterial = nullptr;
    Button *fbColor = nullptr;
    QLabel *lColor = nullptr;
    QComboBox *cbColorAs = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    void showState();
    void readFields();
    void onOK();
    scene::Scene &m_scene;
    geometry::PanelEditor m_editor;
    MaterialPicker m_picker;
    int m_built = -1;
};
