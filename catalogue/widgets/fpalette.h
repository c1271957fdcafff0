#pragma once
// fPalette "Выбор материала": the material picker of every colour button. It shows the colours of
// one allowed palette (or the RGB grid) as a grid of small squares; pointing highlights a colour,
// a click picks it into the joined colour button and caption label (whose "Tag" property holds
// the material number). Joined modeless it hides after a pick or when it loses activation; joined
// modally (dontShow) the caller shows it with exec() and it closes after the pick.

#include "button.h"
#include "materials.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <functional>

class QMenu;

// The material number a caption label holds in its "Tag" property ("0" + the tag's digits).
std::int32_t TagNumber(const QLabel *label);
void SetTagNumber(QLabel *label, std::int32_t nr);

// A window's frame rectangle moved as little as needed to lie whole on the screen (its top left
// corner wins when it is larger than the screen).
QRect PlaceOnScreen(const QRect &window, const QRect &screen);

namespace scene
{
class Workspace;
}

class fPalette : public QDialog
{
    Q_OBJECT

public:
    explicit fPalette(scene::Workspace &workspace, QWidget *parent = nullptr);

    // Joins the caller's colour button and caption label: lColor takes the button's colour, lName
    // the label's caption. Without dontShow the picker shows itself.
    void SetJoinedControls(Button *button, QLabel *label, bool dontShow);
    // Builds the palette menu from the allowed list and shows startPal (> 0), else the RGB grid.
    void SetAdmCPal(const catalogue::PaletteList &allowed, int startPal);
    // Shows the colours of one palette.
    void Fill(int palette);
    void FillRgb();
    // A palette menu item as the user chooses it (index into menuItems()).
    void ChooseMenuItem(int index);
    // Highlighting and picking as the pointer does them (window coordinates).
    void Highlight(QPoint pos);
    void Pick();
    // The free colour: the chooser returns an invalid colour on cancel.
    using FreeColorChooser = std::function<QColor(const QColor &initial, QWidget *parent)>;
    void setFreeColorChooser(FreeColorChooser chooser) { m_freeChooser = std::move(chooser); }
    void ChooseFreeColor();

    // Opens a picker modally on the allowed palettes, starting at the current material's palette;
    // returns the picked material, nothing when the picker is closed without a pick.
    static std::optional<catalogue::MaterialColor> Choose(scene::Workspace &workspace, QWidget *parent,
                                                          const catalogue::PaletteList &allowed,
                                                          const catalogue::MaterialColor &current);

    // The picker is open or being opened: dialogs that close when they lose the focus stay.
    bool paletteActive() const { return m_active; }
    void setPaletteActive(bool on) { m_active = on; }

    const catalogue::PaletteGrid &grid() const { return m_grid; }
    const std::vector<catalogue::PaletteCell> &cells() const { return m_cells; }
    const std::vector<catalogue::PaletteMenuItem> &menuItems() const { return m_menu; }
    int highlighted() const { return m_highlight; }
    int shownPalette() const { return m_palette; }
    catalogue::MaterialColor highlightedMaterial() const { return {m_color, m_nr}; }
    bool dontShow() const { return m_dontShow; }
    std::optional<catalogue::MaterialColor> result() const { return m_result; }

    Button *fbPalette = nullptr;
    QLabel *lColor = nullptr;
    QLabel *lName = nullptr;
    QMenu *p = nullptr;

signals:
    // A material was picked into the joined controls (button and label may be null).
    void picked(Button *button, QLabel *label, catalogue::MaterialColor material, const QString &caption);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    scene::Workspace &m_workspace;
    void showCells(std::vector<catalogue::PaletteCell> cells, int palette);
    void setHeader(catalogue::RgbValue color, std::int32_t nr, const QString &name);
    void setPaletteCaption(const QString &caption);
    void lostActivation();
    // Puts the picker beside the colour button that called it, whole on the screen.
    void placeBesideCaller();
    void finishPick();

    QPointer<Button> m_button;
    QPointer<QLabel> m_label;
    bool m_dontShow = false;
    bool m_active = false;
    bool m_dialogOpen = false;
    catalogue::PaletteList m_allowed;
    std::vector<catalogue::PaletteMenuItem> m_menu;
    std::vector<catalogue::PaletteCell> m_cells;
    catalogue::PaletteGrid m_grid;
    int m_palette = catalogue::RgbGridPalette;
    int m_highlight = -1;
    catalogue::RgbValue m_color = -1;
    std::int32_t m_nr = 0;
    std::optional<catalogue::MaterialColor> m_result;
    FreeColorChooser m_freeChooser;
};
