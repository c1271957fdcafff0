/*
 * Implements the material picker: a header row (palette button fbPalette, colour swatch lColor,
 * name lName) above a grid of colour cells that paintEvent draws. SetJoinedControls binds the
 * caller's button and label and copies their colour and number into the header. SetAdmCPal builds
 * the palette menu and shows a stored palette or the RGB grid. Pointer moves call Highlight, which
 * copies the cell under the pointer into the header. A release or Enter calls Pick, and finishPick
 * writes that header material back into the joined controls, emits picked, and then accepts
 * (modal, m_dontShow) or hides (modeless). m_dialogOpen keeps the picker from closing itself while
 * the free-colour chooser runs.
 */
#include "fpalette.h"

#include "button.h"
#include "dberror.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

using namespace catalogue;

// The "0" prefix makes an empty or blank tag parse as 0, and text that is not a number also gives
// 0. For example a Tag of " 17 " becomes "017", which is 17. The result is cut to 32 bits.
std::int32_t TagNumber(const QLabel *label)
{
    if (!label) return 0;
    return std::int32_t((QStringLiteral("0") + label->property("Tag").toString().trimmed()).toLongLong());
}

// Stores the number as decimal text, which TagNumber reads back.
void SetTagNumber(QLabel *label, std::int32_t nr)
{
    if (label) label->setProperty("Tag", QString::number(nr));
}

namespace
{

// The header row's top and height, shared by the palette button, the swatch and the name label.
constexpr int HeaderTop = 4;
constexpr int HeaderHeight = 22;

// The swatch needs autoFillBackground to show the Window role. An invalid colour falls back to the
// application's button colour.
void setLabelColor(QLabel *label, RgbValue rgb)
{
    QPalette pal = label->palette();
    const QColor c = ToQColor(rgb);
    pal.setColor(QPalette::Window, c.isValid() ? c : QApplication::palette().color(QPalette::Button));
    label->setPalette(pal);
}

} // namespace

// Right and bottom are clamped before left and top, so the last two win when the window is larger
// than the screen. Example: QRect(200,0,100,50) on a screen whose right edge is 249 moves right to
// 249, so its left edge becomes 150.
QRect PlaceOnScreen(const QRect &window, const QRect &screen)
{
    QRect r = window;
    if (r.right() > screen.right()) r.moveRight(screen.right());
    if (r.bottom() > screen.bottom()) r.moveBottom(screen.bottom());
    if (r.left() < screen.left()) r.moveLeft(screen.left());
    if (r.top() < screen.top()) r.moveTop(screen.top());
    return r;
}

namespace
{

void showError(const QString &text, const QString &title)
{
    app::ShowMsg(text, app::IconCritical, app::ButtonsOk, title);
}

} // namespace

// Mouse tracking makes mouseMoveEvent arrive without a pressed button, and that drives Highlight.
// The first grid has no cells and starts 4 px below the swatch.
fPalette::fPalette(scene::Workspace &workspace, QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_workspace(workspace)
{
    setObjectName(QStringLiteral("fPalette"));
    setWindowTitle(QStringLiteral("Выбор материала"));
    setMouseTracking(true);
    setSizeGripEnabled(false);

    fbPalette = new Button(QStringLiteral("RGB"), this);
    fbPalette->setObjectName(QStringLiteral("fbPalette"));
    fbPalette->setToolTip(QStringLiteral("Выбор палитры"));
    fbPalette->setGeometry(4, HeaderTop, 60, HeaderHeight);
    lColor = new QLabel(this);
    lColor->setObjectName(QStringLiteral("lColor"));
    lColor->setAutoFillBackground(true);
    // right() + 1 is the first free pixel, and 5 more pixels make the gap between header widgets.
    lColor->setGeometry(fbPalette->geometry().right() + 1 + 5, HeaderTop, 40, HeaderHeight);
    lName = new QLabel(this);
    lName->setObjectName(QStringLiteral("lName"));
    lName->setGeometry(lColor->geometry().right() + 1 + 5, HeaderTop, 200, HeaderHeight);
    lName->setProperty("Tag", QStringLiteral("0"));
    p = new QMenu(this);
    p->setObjectName(QStringLiteral("p"));

    // The palette menu opens just under the button's lower-left corner.
    connect(fbPalette, &Button::clicked, this,
            [this] { p->popup(fbPalette->mapToGlobal(QPoint(0, fbPalette->height()))); });
    // Escape on the palette button acts like Escape on the picker: hide, or reject when modal.
    connect(fbPalette, &Button::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) lostActivation();
    });
    // The default free chooser is QColorDialog; setFreeColorChooser replaces it.
    m_freeChooser = [](const QColor &initial, QWidget *parent) {
        return QColorDialog::getColor(initial, parent, QString());
    };
    m_grid = PaletteGrid(0, RgbGridPalette, lColor->geometry().bottom() + 1 + 4);
}

// The old result is cleared so that a later result() only reports a pick made for these controls.
// With no button the header colour is -1. The picker is placed before it is shown, so it appears
// beside the button.
void fPalette::SetJoinedControls(Button *button, QLabel *label, bool dontShow)
{
    m_button = button;
    m_label = label;
    m_dontShow = dontShow;
    m_result.reset();
    m_color = button ? FromQColor(button->backColor()) : -1;
    m_nr = TagNumber(label);
    setLabelColor(lColor, m_color);
    lName->setText(label ? label->text() : QString());
    SetTagNumber(lName, m_nr);
    placeBesideCaller();
    if (!dontShow) {
        show();
        raise();
        activateWindow();
    }
}

// A database error shows a message and leaves an empty menu. Each action captures its menu index
// and goes through ChooseMenuItem. If no palette is listed, or listing fails, the grid is left as
// it was. Otherwise startPal > 0 picks that palette, and any other value (Choose passes -1 on
// error) picks the RGB grid.
void fPalette::SetAdmCPal(const PaletteList &allowed, int startPal)
{
    m_allowed = OrAllPalettes(allowed);
    p->clear();
    try {
        m_menu = PaletteMenu(m_workspace.database(), m_allowed);
    } catch (const db::DbError &e) {
        showError(e.message(), QStringLiteral("Ошибка SetAdmCPal"));
        m_menu.clear();
    }
    for (size_t i = 0; i < m_menu.size(); ++i) {
        const PaletteMenuItem &item = m_menu[i];
        if (item.kind == PaletteMenuItem::Separator) {
            p->addSeparator();
            continue;
        }
        QAction *a = p->addAction(item.caption);
        connect(a, &QAction::triggered, this, [this, i] { ChooseMenuItem(int(i)); });
    }
    bool anyPalette = false;
    try {
        anyPalette = !ListPalettes(m_workspace.database()).empty();
    } catch (const db::DbError &) {
        anyPalette = false;
    }
    if (!anyPalette) return;
    if (startPal > 0)
        Fill(startPal);
    else
        FillRgb();
}

// "Не найдена" stays the caption when the palette is missing, or when the lookup itself throws; in
// those cases the grid is shown with no cells.
void fPalette::Fill(int palette)
{
    std::vector<PaletteCell> cells;
    QString caption = QStringLiteral("Не найдена");
    try {
        if (const std::optional<PaletteRec> rec = FindPalette(m_workspace.database(), palette)) {
            caption = rec->Name;
            cells = PaletteCells(m_workspace.database(), palette);
        }
    } catch (const db::DbError &e) {
        showError(e.message(), QStringLiteral("Ошибка Fill"));
    }
    setPaletteCaption(caption);
    showCells(std::move(cells), palette);
}

void fPalette::FillRgb()
{
    setPaletteCaption(QStringLiteral("RGB"));
    showCells(RgbGridCells(), RgbGridPalette);
}

void fPalette::setPaletteCaption(const QString &caption)
{
    fbPalette->setCaption(caption);
    // The button is sized to its text plus 15 px, and the swatch and name label slide right to
    // follow it.
    fbPalette->resize(fbPalette->fontMetrics().horizontalAdvance(caption) + 15, HeaderHeight);
    lColor->move(fbPalette->geometry().right() + 1 + 5, HeaderTop);
    lName->move(lColor->geometry().right() + 1 + 5, HeaderTop);
    fbPalette->update();
}

// Repaints are held off while the grid, size and position change together.
void fPalette::showCells(std::vector<PaletteCell> cells, int palette)
{
    setUpdatesEnabled(false);
    m_cells = std::move(cells);
    m_palette = palette;
    m_grid = PaletteGrid(int(m_cells.size()), palette, lColor->geometry().bottom() + 1 + 4);
    QSize size = m_grid.clientSize();
    // The window is at least wide enough to give the name label 60 px, and the label then
    // stretches to 4 px short of the right edge.
    size.setWidth(std::max(size.width(), lName->geometry().left() + 60));
    lName->resize(size.width() - lName->geometry().left() - 4, HeaderHeight);
    setFixedSize(size);
    placeBesideCaller();
    // Resetting the highlight keeps Highlight from skipping the cell at the grid's top-left as
    // unchanged, so the header shows a colour of the new grid.
    m_highlight = -1;
    if (!m_cells.empty()) Highlight(QPoint(0, m_grid.gridTop()));
    // Cleared after that first highlight: only a cell the pointer reaches shows the RGB tooltip.
    lColor->setToolTip(QString());
    setUpdatesEnabled(true);
    update();
}

// The button counts as the caller only while it is visible; Choose's button is never shown, so
// that picker is centred.
void fPalette::placeBesideCaller()
{
    // The window's frame is known once it has been shown; before that a title bar is reckoned with.
    QSize frame = frameGeometry().size();
    // Before the first show the frame equals the client size, so 8 px of width and 34 px of title
    // bar and border are assumed.
    if (frame == size()) frame += QSize(2 * 4, 30 + 4);
    QWidget *caller = m_button && m_button->isVisible() ? static_cast<QWidget *>(m_button.data()) : nullptr;
    const QScreen *scr = caller ? caller->screen() : parentWidget() ? parentWidget()->screen() : screen();
    if (!scr) return;
    QPoint at;
    if (caller) {
        // Under the button, its left edges in line; above it when the screen ends below.
        const QRect b(caller->mapToGlobal(QPoint(0, 0)), caller->size());
        at = QPoint(b.left(), b.bottom() + 1 + 2);
        // Example: button bottom 700, frame height 300, available bottom 899. Then 703 + 300 >
        // 900, so the picker goes to top − 2 − 300, above the button.
        if (at.y() + frame.height() > scr->availableGeometry().bottom() + 1)
            at.setY(b.top() - 2 - frame.height());
    } else {
        // Called without a button on screen: over the middle of the window that asked, or the screen.
        const QRect over =
            parentWidget() ? parentWidget()->window()->frameGeometry() : scr->availableGeometry();
        at = over.center() - QPoint(frame.width() / 2, frame.height() / 2);
    }
    // Whichever position was chosen is then pushed fully onto the available area of the screen.
    move(PlaceOnScreen(QRect(at, frame), scr->availableGeometry()).topLeft());
}

// The header fields m_color and m_nr are the material that finishPick hands out.
void fPalette::setHeader(RgbValue color, std::int32_t nr, const QString &name)
{
    m_color = color;
    m_nr = nr;
    setLabelColor(lColor, color);
    lName->setText(name);
    SetTagNumber(lName, nr);
}

void fPalette::ChooseMenuItem(int index)
{
    // Out-of-range indexes and separators change nothing.
    if (index < 0 || index >= int(m_menu.size())) return;
    const PaletteMenuItem &item = m_menu[size_t(index)];
    switch (item.kind) {
    case PaletteMenuItem::Palette:
        Fill(item.palette);
        break;
    case PaletteMenuItem::RgbGrid:
        FillRgb();
        break;
    case PaletteMenuItem::FreeColor:
        ChooseFreeColor();
        break;
    case PaletteMenuItem::Separator:
        return;
    }
    // This replaces the caption that Fill or FillRgb set and adds padding spaces; finishPick trims
    // them off again.
    fbPalette->setCaption(QLatin1Char(' ') + item.caption + QLatin1Char(' '));
    fbPalette->update();
}

void fPalette::Highlight(QPoint pos)
{
    // A point outside every cell (cellAt < 0) keeps the previous highlight, and the same cell does
    // no work. Only the old and new cells are repainted, each grown by 1 px to cover the outline.
    const int cell = m_grid.cellAt(pos);
    if (cell < 0 || cell == m_highlight) return;
    const int previous = m_highlight;
    m_highlight = cell;
    const PaletteCell &c = m_cells[size_t(cell)];
    setHeader(c.Color, c.Nr, c.Name);
    lColor->setToolTip(QStringLiteral("RGB: ") + RgbText(c.Color));
    if (previous >= 0) update(m_grid.cellRect(previous).adjusted(-1, -1, 1, 1));
    update(m_grid.cellRect(cell).adjusted(-1, -1, 1, 1));
}

void fPalette::Pick()
{
    finishPick();
}

void fPalette::finishPick()
{
    // The label caption is built as "palette: name", for example "RGB: " followed by the colour
    // name.
    const MaterialColor material{m_color, m_nr};
    QString caption = fbPalette->caption().trimmed() + QStringLiteral(": ") + lName->text().trimmed();
    // The QPointer members are null if the joined controls were destroyed, and then only the
    // result and the signal carry the pick.
    if (m_button) m_button->setBackColor(ToQColor(m_color));
    if (m_label) {
        SetTagNumber(m_label, m_nr);
        m_label->setText(caption);
    }
    m_result = material;
    emit picked(m_button, m_label, material, caption);
    // accept() ends a modal exec() with Accepted, which is what Choose tests.
    if (m_dontShow) {
        accept();
    } else {
        hide();
    }
}

void fPalette::ChooseFreeColor()
{
    // Set before hiding, so the deactivation from hiding and from the chooser's own window neither
    // hides nor rejects the picker.
    m_dialogOpen = true;
    hide();
    const QColor chosen = m_freeChooser ? m_freeChooser(ToQColor(m_color), parentWidget()) : QColor();
    m_dialogOpen = false;
    if (chosen.isValid()) {
        const RgbValue rgb = FromQColor(chosen);
        // A free colour has material number 0, and its RGB text is used as its name.
        setHeader(rgb, 0, RgbText(rgb));
        finishPick();
    } else if (!m_dontShow || !isVisible()) {
        show();
    }
}

// A local picker is joined to a button and label that are never shown, and they hold the current
// colour and number. Because the button is hidden, the picker is centred over the parent. If
// StartPalette fails, start stays -1 and the RGB grid opens. Only finishPick's accept() gives
// Accepted; Escape and lostActivation reject, so the result is empty.
std::optional<MaterialColor> fPalette::Choose(scene::Workspace &workspace, QWidget *parent,
                                              const PaletteList &allowed, const MaterialColor &current)
{
    fPalette picker(workspace, parent);
    Button button;
    QLabel label;
    button.setBackColor(ToQColor(current.Color));
    SetTagNumber(&label, current.ColorNr);
    int start = -1;
    try {
        start = StartPalette(workspace.database(), current.ColorNr);
    } catch (const db::DbError &) {
        start = -1;
    }
    picker.setPaletteActive(true);
    picker.SetJoinedControls(&button, &label, true);
    picker.SetAdmCPal(allowed, start);
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    return picker.result();
}

void fPalette::lostActivation()
{
    // Ignored while the free-colour chooser is open.
    if (m_dialogOpen) return;
    m_active = false;
    if (!m_dontShow)
        hide();
    else
        reject();
}

// A modal picker only records a deactivation; it closes on Escape, not on losing the focus.
bool fPalette::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
        m_active = true;
        break;
    case QEvent::WindowDeactivate:
        if (!m_dialogOpen) {
            m_active = false;
            if (!m_dontShow && isVisible()) hide();
        }
        break;
    default:
        break;
    }
    return QDialog::event(e);
}

// Each cell is a 14 px raised box: light lines on the top and left, dark on the right and bottom,
// and a 10×10 colour fill inset by 2 px. The highlight outline is drawn 1 px inside the cell
// rectangle.
void fPalette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Button));
    const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Dark);
    // A raised edge, top and left sides, around the header colour.
    const QRect lc = lColor->geometry().adjusted(-2, -2, 0, 0);
    painter.setPen(light);
    painter.drawLine(lc.topLeft(), lc.topRight());
    painter.drawLine(lc.topLeft(), lc.bottomLeft());
    for (int i = 0; i < int(m_cells.size()); ++i) {
        const QRect box = m_grid.cellRect(i);
        painter.setPen(light);
        painter.drawLine(box.left(), box.top(), box.left() + 13, box.top());
        painter.drawLine(box.left(), box.top(), box.left(), box.top() + 13);
        painter.setPen(dark);
        painter.drawLine(box.left() + 13, box.top() + 1, box.left() + 13, box.top() + 13);
        painter.drawLine(box.left() + 1, box.top() + 13, box.left() + 13, box.top() + 13);
        painter.fillRect(box.left() + 2, box.top() + 2, 10, 10, ToQColor(m_cells[size_t(i)].Color));
    }
    if (m_highlight >= 0) {
        painter.setPen(pal.color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_grid.cellRect(m_highlight).adjusted(0, 0, -1, -1));
    }
}

void fPalette::mouseMoveEvent(QMouseEvent *e)
{
    Highlight(e->position().toPoint());
}

void fPalette::mousePressEvent(QMouseEvent *e)
{
    Highlight(e->position().toPoint());
}

void fPalette::mouseReleaseEvent(QMouseEvent *e)
{
    // A release in the header, down to 4 px above the grid, does nothing. A release below or
    // beside the grid still picks the last highlighted cell.
    if (e->position().y() < m_grid.gridTop() - 4 || m_cells.empty()) return;
    Pick();
}

void fPalette::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_cells.empty()) Pick();
        return;
    case Qt::Key_Escape:
        lostActivation();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void fPalette::closeEvent(QCloseEvent *e)
{
    // Modeless pickers are reused, so a close only hides them. A modal one takes QDialog's close,
    // which ends exec().
    if (!m_dontShow) {
        e->ignore();
        hide();
        m_active = false;
        return;
    }
    QDialog::closeEvent(e);
}
