/*
 * Runs the catalogue setup window: a tree of reference books on the left and a grid of the chosen
 * book's rows on the right. Both views sit on models owned by m_editor, which does the data work,
 * while this widget turns clicks, keys and buttons into calls on it. A tree click asks
 * m_editor.ClickNode what to do; a Show result fills the grid through showView, and a short
 * single-shot timer then moves focus into it. New, Edit and Delete act on the tree or on the grid
 * depending on m_gridFocus, and the dialogs they open report back through stored, which reloads
 * the grid or rebuilds the tree. Grid cells open an inline price editor (digit), a currency menu,
 * or a pop-up list chooser (Lst, with a picture in Pic), and each pick is applied through m_editor
 * and then reloaded.
 */
#include "fsetup.h"

#include "button.h"
#include "cataloguereader.h"
#include "digit.h"
#include "fclippicture.h"
#include "feditcolor.h"
#include "feditfronthnd.h"
#include "feditmodelparams.h"
#include "feditname.h"
#include "feditnamerate.h"
#include "feditpricegroup.h"
#include "fedittype.h"
#include "fllmaket.h"
#include "fprintprices.h"
#include "fsetupcgroup.h"
#include "materials.h"
#include "objecteditors.h"
#include "scene.h"
#include "settings.h"
#include "start.h"
#include "utilities.h"
#include "workspace.h"
#include "xmaket.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace app
{

using catalogue::SetupView::AccGroups;
using catalogue::SetupView::AccPrices;
using catalogue::SetupView::Additions;
using catalogue::SetupView::Designers;
using catalogue::SetupView::Discounts;
using catalogue::SetupView::FrontMakets;
using catalogue::SetupView::HandleMakets;
using catalogue::SetupView::Materials;
using catalogue::SetupView::Objects;
using catalogue::SetupView::ObjGroups;
using catalogue::SetupView::PriceLists;
using catalogue::SetupView::Prices;
using catalogue::SetupView::Salon;
using catalogue::SetupView::Suites;
using catalogue::SetupView::Types;
using catalogue::SetupView::XMakets;

namespace
{

// Indexed by group minus one, so groups 1 to 3 each have a plain form and a bracketed form.
const char *kSection[] = {"мебель", "техника", "фурнитура"};
const char *kSectionIn[] = {" (мебель)", " (техника)", " (фурнитура)"};

// Gives the title suffix for a section group. For group 2, inBrackets picks the second bracketed
// entry, and otherwise the result is ": " followed by the second plain name. Any group outside
// 1..3 gives an empty string, so titles for such groups get no suffix.
QString sectionSuffix(int group, bool inBrackets)
{
    if (group < 1 || group > 3) return QString();
    return inBrackets ? QString::fromUtf8(kSectionIn[group - 1])
                      : QStringLiteral(": ") + QString::fromUtf8(kSection[group - 1]);
}

} // namespace

// Creates every child widget up front and hides those used only on demand, then wires the signals
// and builds the tree last. m_editor is constructed in the initializer list, so its tree() and
// grid() models already exist when the views attach to them.
fSetup::fSetup(scene::Workspace &workspace, QWidget *parent)
    : QWidget(parent), m_editor(workspace), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fSetup"));
    setWindowTitle(QStringLiteral("Модификация справочников"));
    // Closing the window destroys it; closeEvent emits closed before that deletion takes place.
    setAttribute(Qt::WA_DeleteOnClose);

    Tv = new QTreeView(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    Tv->setModel(m_editor.tree());
    Tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Expansion is driven by the Toggle result of ClickNode on a single click, not by Qt's
    // double-click handling.
    Tv->setExpandsOnDoubleClick(false);

    TDB = new QTableView(this);
    TDB->setObjectName(QStringLiteral("TDB"));
    TDB->setModel(m_editor.grid());
    TDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One cell at a time is current, because CellAction and the keyboard handler act on the
    // current column.
    TDB->setSelectionBehavior(QAbstractItemView::SelectItems);
    TDB->setSelectionMode(QAbstractItemView::SingleSelection);
    TDB->verticalHeader()->setDefaultSectionSize(20);
    TDB->verticalHeader()->hide();
    TDB->hide();

    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    Lst->hide();
    Pic = new QLabel(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setFrameShape(QFrame::Box);
    Pic->setAlignment(Qt::AlignCenter);
    Pic->setStyleSheet(QStringLiteral("background: white"));
    Pic->hide();

    // Parented to the grid's viewport because visualRect returns viewport coordinates, so the
    // geometry taken from it covers the price cell exactly. It stays hidden until CellAction
    // places it.
    digit = new Digit(TDB->viewport());
    digit->setObjectName(QStringLiteral("Digit"));
    digit->setDecimalPart(2);
    digit->setMaxLength(10);
    digit->setCantMinus(true);
    digit->setBorderStyle(0);
    digit->hide();

    // Every toolbar button gets the same size and style. NoFocus means a click on a button leaves
    // focus, and therefore m_gridFocus, on the tree or the grid, and New, Edit and Delete rely on
    // that flag to pick their target.
    auto makeButton = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new Button(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setMinimumSize(80, 26);
        b->setStyle(3); // gradient: reads as a button below the grid
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    fbNew = makeButton("fbNew", QStringLiteral("Новый"), QStringLiteral("Новый объект (Ins)"));
    fbEdit = makeButton("fbEdit", QStringLiteral("Ред."), QStringLiteral("Редактировать объект (F4)"));
    fbDel = makeButton("fbDel", QStringLiteral("Удал."), QStringLiteral("Удалить объект (Del)"));
    fbMoveUp = makeButton("fbMoveUp", QStringLiteral("Выше"), QStringLiteral("Переместить выше"));
    fbMoveDown = makeButton("fbMoveDown", QStringLiteral("Ниже"), QStringLiteral("Переместить ниже"));
    fbChangeGroup = makeButton("fbChangeGroup", QStringLiteral("Группа"), QStringLiteral("Сменить группу"));
    lObjByTemplate = new QLabel(QStringLiteral("Объекты по шаблону"), this);
    lObjByTemplate->setObjectName(QStringLiteral("lObjByTemplate"));
    lObjByTemplate->setStyleSheet(QStringLiteral("color: red; font-style: italic"));
    lObjByTemplate->hide();
    // Only showView decides per view whether these three buttons appear; fbChangeGroup also serves
    // Objects and Prices only.
    for (Button *b : {fbMoveUp, fbMoveDown, fbChangeGroup})
        b->hide();

    mCType = new QMenu(this);
    mCType->setObjectName(QStringLiteral("mCType"));
    const QString currencies[] = {QStringLiteral("$"), QStringLiteral("Є"), QStringLiteral("руб.")};
    // Each action passes its own index, captured by value, so the menu order sets the currency
    // code: the first entry gives 0 and the last gives 2.
    for (int i = 0; i < 3; ++i)
        mCType->addAction(currencies[i], this, [this, i] { ChooseCurrency(i); });

    TimSet2TDB = new QTimer(this);
    TimSet2TDB->setObjectName(QStringLiteral("TimSet2TDB"));
    // Fires once, 50 ms after start(). Focus changes and the print-prices window are therefore
    // handled after the click that started them has finished being processed.
    TimSet2TDB->setInterval(50);
    TimSet2TDB->setSingleShot(true);
    connect(TimSet2TDB, &QTimer::timeout, this, &fSetup::onTimer);

    connect(Tv, &QTreeView::clicked, this, [this](const QModelIndex &i) {
        // A tree click clears grid focus before ClickNode, so a following New, Edit or Delete
        // targets the tree.
        m_gridFocus = false;
        ClickNode(m_editor.tree()->keyOf(i));
    });
    connect(Tv, &QTreeView::expanded, this, [this](const QModelIndex &i) {
        // Expanding and collapsing only swap the node's book image; the data is unchanged.
        m_editor.tree()->setImage(m_editor.tree()->keyOf(i), catalogue::TreeImage::OpenBook);
    });
    connect(Tv, &QTreeView::collapsed, this, [this](const QModelIndex &i) {
        m_editor.tree()->setImage(m_editor.tree()->keyOf(i), catalogue::TreeImage::ClosedBook);
    });
    connect(TDB, &QTableView::clicked, this, [this] { m_gridFocus = true; });
    // A double-click also claims grid focus and runs the cell action for the column that was
    // clicked on the current row.
    connect(TDB, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        m_gridFocus = true;
        CellAction(i.column());
    });
    connect(Lst, &QListWidget::currentRowChanged, this, [this] { showPreview(); });
    // Activation applies the highlighted entry, just as Return does in eventFilter.
    connect(Lst, &QListWidget::itemActivated, this, [this] { ApplyChooser(); });
    connect(fbNew, &Button::clicked, this, &fSetup::New);
    connect(fbEdit, &Button::clicked, this, &fSetup::Edit);
    connect(fbDel, &Button::clicked, this, &fSetup::Delete);
    connect(fbMoveUp, &Button::clicked, this, &fSetup::MoveUp);
    connect(fbMoveDown, &Button::clicked, this, &fSetup::MoveDown);
    connect(fbChangeGroup, &Button::clicked, this, &fSetup::ChangeGroup);

    // eventFilter tracks focus for m_gridFocus and handles Ins, Del, F4, Return and Escape for
    // these four widgets.
    Tv->installEventFilter(this);
    TDB->installEventFilter(this);
    Lst->installEventFilter(this);
    digit->T()->installEventFilter(this);

    resize(1000, 700);
    // The tree is built only after the views are attached, and its root is expanded so the first
    // level shows.
    m_editor.BuildTree();
    Tv->expand(m_editor.tree()->index(0, 0));
}

fSetup::~fSetup() = default;

// ---------------------------------------------------------------- tree and view

void fSetup::ClickNode(const QString &key)
{
    // Any open chooser is closed, and any unfinished price edit is dropped without saving, before
    // the new node takes over.
    CloseChooser();
    CancelPrice();
    // The node is looked up in lower case, so a key given in mixed case still finds its index.
    // m_editor still receives the key as it was given.
    const QModelIndex index = m_editor.tree()->indexOfKey(key.toLower());
    if (index.isValid()) Tv->setCurrentIndex(index);
    switch (m_editor.ClickNode(key)) {
    case catalogue::SetupEditor::Click::Nothing:
        // With no view loaded the grid hides; if a view is still loaded, the grid keeps showing
        // it.
        if (!m_editor.viewLoaded()) TDB->hide();
        return;
    case catalogue::SetupEditor::Click::Toggle:
        Tv->setExpanded(index, !Tv->isExpanded(index));
        return;
    case catalogue::SetupEditor::Click::PrintPrices:
        // The print window is created only when m_printPrices holds none. Later clicks reuse it,
        // and onTimer shows it and raises it.
        if (!m_printPrices) {
            auto *w = new orders::fPrintPrices(m_workspace, this);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setWindowFlag(Qt::Window);
            m_printPrices = w;
        }
        TimSet2TDB->start();
        return;
    case catalogue::SetupEditor::Click::PaletteFromPicture: {
        // A modal dialog on the stack. When exec returns, the tree is rebuilt and the
        // palettefrompict node is selected again.
        fClipPicture dialog(m_workspace, this);
        dialog.exec();
        rebuildTree(QStringLiteral("palettefrompict"));
        return;
    }
    case catalogue::SetupEditor::Click::Show:
        break;
    }
    showView();
}

void fSetup::showView()
{
    // A busy cursor shows and painting is held off while m_editor loads the view, so the columns,
    // buttons and widths change in one repaint.
    Tv->setCursor(Qt::BusyCursor);
    setUpdatesEnabled(false);
    m_editor.ShowView();
    TDB->setWindowTitle(m_editor.caption());
    const int view = m_editor.view();
    // Columns 0 to 3 are each shown or hidden as m_editor reports for this view.
    for (int c = 0; c < 4; ++c)
        TDB->setColumnHidden(c, !m_editor.ColumnShown(c));
    fbNew->setVisible(m_editor.NewShown());
    // Delete follows the same rule as New, so a view that does not allow adding rows does not
    // offer removing them either. fbEdit always stays visible.
    fbDel->setVisible(m_editor.NewShown());
    fbMoveUp->setVisible(m_editor.MoveShown());
    fbMoveDown->setVisible(m_editor.MoveShown());
    fbChangeGroup->setVisible(view == Objects || view == Prices);
    lObjByTemplate->setVisible(m_editor.templateBuilt());
    TDB->show();
    layoutGrid();
    // The first row becomes current, in column 2 for ObjGroups and column 1 for every other view.
    if (m_editor.grid()->rowCount() > 0)
        TDB->setCurrentIndex(m_editor.grid()->index(0, view == ObjGroups ? 2 : 1));
    setUpdatesEnabled(true);
    Tv->unsetCursor();
    // Focus moves into the grid through onTimer after this click has been handled.
    TimSet2TDB->start();
}

// For the printprices node the timer only shows and raises the print window. For any other node it
// gives focus to the grid, when the grid is visible, and records grid focus.
void fSetup::onTimer()
{
    if (m_editor.selectedKey() == QLatin1String("printprices")) {
        if (m_printPrices) {
            m_printPrices->show();
            m_printPrices->raise();
        }
        return;
    }
    if (TDB->isVisible()) {
        TDB->setFocus();
        m_gridFocus = true;
    }
}

void fSetup::layoutGrid()
{
    // The usable width is the viewport width less 20, but never under 200. For a 720 px viewport,
    // width is 700.
    const int width = std::max(200, TDB->viewport()->width() - 20);
    const int view = m_editor.view();
    auto shown = [this](int c) { return !TDB->isColumnHidden(c); };
    // Worked case, Types with every column shown and width 700: w0 = 700/3 = 233, w2 = 700/4 =
    // 175, w3 = 175/2 = 87, and column 1 gets the remaining 700 - 495 = 205.
    int w0 = shown(0) ? width / (view == Types ? 3 : view == ObjGroups ? 5 : 6) : 0;
    int w2 = shown(2) ? width / (view == XMakets || view == HandleMakets ? 2 : 4) : 0;
    int w3 = shown(3) ? w2 / 2 : 0;
    // When column 3 shows without column 2 it cannot take half of w2, so it gets an eighth of the
    // width instead.
    if (shown(3) && !shown(2)) w3 = width / 8;
    TDB->setColumnWidth(0, w0);
    TDB->setColumnWidth(2, w2);
    TDB->setColumnWidth(3, w3);
    // Column 1 takes what is left but never less than 80 px, so on a narrow window the total can
    // exceed the viewport and the grid scrolls.
    TDB->setColumnWidth(1, std::max(80, width - w0 - w2 - w3));
}

void fSetup::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The tree takes a quarter of the width but at least 220 px, and 34 px at the bottom are kept
    // for the button row. At 1000x700 the tree is 250 wide, the grid starts at x 266, is 726 wide
    // and 650 high, and the buttons sit at y 663.
    const int margin = 8, treeWidth = std::max(220, width() / 4), buttons = 34;
    Tv->setGeometry(margin, margin, treeWidth, height() - 2 * margin);
    const int left = margin * 2 + treeWidth;
    const int gridHeight = height() - 2 * margin - buttons;
    TDB->setGeometry(left, margin, width() - left - margin, gridHeight);
    int x = left;
    const int y = margin + gridHeight + 5;
    // Every button keeps its 92 px slot even while hidden, so the buttons never shift between
    // views. The template label follows after the last slot.
    for (Button *b : {fbNew, fbEdit, fbDel, fbMoveUp, fbMoveDown, fbChangeGroup}) {
        b->setGeometry(x, y, 86, 26);
        x += 92;
    }
    lObjByTemplate->setGeometry(x + 10, y, 200, 26);
    // Column widths are recomputed only while the grid is visible; showView lays the grid out
    // itself when it shows it.
    if (TDB->isVisible()) layoutGrid();
}

int fSetup::currentRow() const
{
    const QModelIndex i = TDB->currentIndex();
    // Gives -1 when the grid has no current index.
    return i.isValid() ? i.row() : -1;
}

std::int32_t fSetup::currentNr() const
{
    const catalogue::SetupRow *r = m_editor.grid()->row(currentRow());
    // Gives 0 when no row is current. move, ChangeGroup and ChooseCurrency all treat 0 as "nothing
    // to act on".
    return r ? r->nr : 0;
}

// Makes the row with number nr current and keeps the current column, or column 1 when there is
// none. nr -1 picks the last row. An nr not in the grid keeps the current row, clamped into range:
// with 5 rows and current row 7 the result is row 4, and with no current row it is row 0.
void fSetup::selectNr(std::int32_t nr)
{
    const int rows = m_editor.grid()->rowCount();
    if (rows == 0) return;
    int row = nr == -1 ? rows - 1 : m_editor.grid()->rowOfNr(nr);
    if (row < 0) row = std::min(std::max(currentRow(), 0), rows - 1);
    const int column = TDB->currentIndex().isValid() ? TDB->currentIndex().column() : 1;
    TDB->setCurrentIndex(m_editor.grid()->index(row, column));
    TDB->scrollTo(TDB->currentIndex());
}

void fSetup::reload(std::int32_t nr, int column)
{
    TDB->setUpdatesEnabled(false);
    // The column to keep is taken before Reload replaces the grid's contents; a column of -1 means
    // keep whatever column is current.
    const int keepColumn =
        column >= 0 ? column : (TDB->currentIndex().isValid() ? TDB->currentIndex().column() : 1);
    m_editor.Reload();
    if (m_editor.grid()->rowCount() > 0) {
        // Row 0 is made current first, so selectNr has a valid column and a fallback row when nr
        // is no longer present.
        TDB->setCurrentIndex(m_editor.grid()->index(0, keepColumn));
        selectNr(nr);
    }
    TDB->setUpdatesEnabled(true);
    TDB->setFocus();
    m_gridFocus = true;
}

void fSetup::rebuildTree(const QString &key)
{
    // The tree is rebuilt with painting held off. An open group chooser reloads its own tree too,
    // so it does not list stale groups.
    Tv->setUpdatesEnabled(false);
    m_editor.BuildTree();
    if (m_groupChooser) m_groupChooser->LoadTree();
    Tv->setUpdatesEnabled(true);
    const QString k = key.toLower();
    // When the key exists, every ancestor is expanded so the node is visible, then the node is
    // clicked again through m_editor. The grid is refreshed on a Show result, or on Nothing when
    // that same node's view is still loaded.
    if (!k.isEmpty() && m_editor.tree()->hasKey(k)) {
        QModelIndex i = m_editor.tree()->indexOfKey(k);
        for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
            Tv->expand(p);
        Tv->setCurrentIndex(i);
        const catalogue::SetupEditor::Click c = m_editor.ClickNode(k);
        if (c == catalogue::SetupEditor::Click::Show ||
            (c == catalogue::SetupEditor::Click::Nothing && m_editor.viewLoaded() &&
             m_editor.selectedKey() == k))
            showView();
    } else {
        // When the key is missing or empty, the tree falls back to its expanded root and the grid
        // hides.
        Tv->expand(m_editor.tree()->index(0, 0));
        TDB->hide();
    }
}

// A record came back stored from a dialog: the grid shows it.
void fSetup::stored(int nr)
{
    // Saving a type rebuilds the tree and clicks its node again, which also reloads the grid, and
    // the saved row is then selected. Every other view only reloads the grid at the saved row.
    if (m_editor.view() == Types) {
        rebuildTree(m_editor.selectedKey());
        selectNr(nr);
        TDB->setFocus();
        return;
    }
    reload(nr);
}

void fSetup::openDialog(QWidget *dialog)
{
    // The dialog is non-modal and is destroyed when closed. m_dialog records the last one opened.
    m_dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// ---------------------------------------------------------------- buttons

void fSetup::newInTree()
{
    const QString key = m_editor.selectedKey();
    // New palettes can be added only under the pal1, pal3 and pal4 nodes; under any other node New
    // does nothing in the tree.
    if (key != QLatin1String("pal1") && key != QLatin1String("pal3") && key != QLatin1String("pal4")) return;
    auto *d = new fEditName(this);
    d->setWindowTitle(m_editor.tree()->text(key) + QStringLiteral(": новая группа цветов"));
    // The palette type is read from the digits after "pal", so "pal3" gives 3.
    const int paletteType = key.mid(3).toInt();
    d->JoinForm([this, paletteType](int &nr, const QString &name) {
        // A failed store returns false to the dialog. On success the rebuild is queued with a
        // zero-delay timer, so it runs after this callback has returned. The new node is then
        // selected: nr 12 gives "col12".
        if (!m_editor.StorePalette(nr, name, paletteType)) return false;
        const int stored = nr;
        QTimer::singleShot(0, this, [this, stored] { rebuildTree(QStringLiteral("col%1").arg(stored)); });
        return true;
    });
    openDialog(d);
}

void fSetup::New()
{
    CloseChooser();
    const QString key = m_editor.selectedKey();
    // With the tree focused but a leaf node selected and its grid visible, New still adds a row to
    // the grid.
    const bool leafWithGrid = m_editor.tree()->childCount(key) == 0 && TDB->isVisible();
    if (!m_gridFocus && !leafWithGrid) {
        newInTree();
        return;
    }
    // When the view is not loaded or does not allow new rows, only tree focus falls back to adding
    // in the tree; with grid focus nothing happens.
    if (!m_editor.viewLoaded() || !m_editor.NewShown()) {
        if (!m_gridFocus) newInTree();
        return;
    }
    const int view = m_editor.view();
    const auto done = [this](int nr) { stored(nr); };
    switch (view) {
    case Objects:
    case Prices:
    case AccPrices:
        // Number 0 asks for a new record. Sets go to the set editor, a suite built from a template
        // adds from that template group, and anything else opens the plain object editor without
        // the template flag.
        if (m_editor.isSet())
            catalogue::EditObjSet(m_workspace, this, m_editor.group(), m_editor.type(), 0, done);
        else if (m_editor.templateBuilt())
            catalogue::AddFromTemplate(m_workspace, this, m_editor.group(), m_editor.type(),
                                       m_editor.templateGrp(), done);
        else
            catalogue::EditObject(m_workspace, this, m_editor.group(), m_editor.type(), 0, false, done);
        return;
    case Materials: {
        auto *d = new fEditColor(m_workspace, this);
        d->setWindowTitle(m_editor.caption() + QStringLiteral("\\Новый элемент"));
        d->SetPalette(m_editor.group());
        // -1 opens the colour editor for a new material in the palette that m_editor.group()
        // gives.
        d->SetEdit(-1);
        connect(d, &fEditColor::materialStored, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    case Types: {
        auto *d = new fEditType(this);
        d->JoinForm([this](int &nr, const QString &name, int part, bool joined) {
            return m_editor.DoneOfEditType(nr, name, part, joined);
        });
        connect(d, &fEditType::stored, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    case Additions:
    case Discounts: {
        auto *d = new fEditNameRate(this);
        d->setWindowTitle(QStringLiteral("Новая ") +
                          (view == Additions ? QStringLiteral("надбавка") : QStringLiteral("скидка")) +
                          sectionSuffix(m_editor.group(), false));
        d->JoinForm([this](int &nr, const QString &name, double rate) {
            return m_editor.DoneOfEditSomeName(nr, name, rate);
        });
        connect(d, &fEditNameRate::stored, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    case FrontMakets: {
        auto *d = new fEditFrontHnd(m_workspace, this);
        d->SetNew();
        connect(d, &fEditFrontHnd::DoneOfEditTableMaket, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    case PriceLists: {
        auto *d = new orders::fEditPriceGroup(m_workspace, this);
        d->setWindowTitle(QStringLiteral("Новый прайс-лист"));
        // The number is read from the dialog when it is accepted, so the grid selects the price
        // list it just created.
        connect(d, &QDialog::accepted, this, [this, d] { stored(d->number()); });
        openDialog(d);
        return;
    }
    case XMakets: {
        auto *d = new fEditModelParams(&m_workspace, this);
        geometry::ModelHeader header;
        header.Type = 2;
        d->SetEdit(header, geometry::HeaderPurpose::XModel);
        connect(d, &fEditModelParams::DoneOfEditModelParams, this,
                [this](const geometry::ModelHeader &h, geometry::HeaderPurpose) { stored(int(h.Nr)); });
        openDialog(d);
        return;
    }
    case ObjGroups:
        // Object groups bypass stored. On a successful store the tree is rebuilt at
        // psuitejoin2maket and the new row is selected; a failed store changes nothing.
        catalogue::EditObjGroup(m_workspace, this, QStringLiteral("Новый гарнитур"), 0,
                                [this](int &nr, const catalogue::ObjGroupFields &f) {
                                    if (!m_editor.StoreObjGroup(nr, f)) return;
                                    rebuildTree(QStringLiteral("psuitejoin2maket"));
                                    selectNr(nr);
                                });
        return;
    case Suites:
        catalogue::EditSuite(m_workspace, this, 0, done);
        return;
    case AccGroups:
    case Designers:
    case HandleMakets: {
        auto *d = new fEditName(this);
        d->setWindowTitle(view == AccGroups   ? QStringLiteral("Новая группа фурнитуры")
                          : view == Designers ? QStringLiteral("Новый продавец")
                                              : QStringLiteral("Новый макет ручки"));
        // Accessory groups refresh through a deferred tree rebuild at the accgroup node and do not
        // connect the stored signal. Designers and handle makets only reload the grid through
        // stored.
        d->JoinForm([this, view](int &nr, const QString &name) {
            if (!m_editor.DoneOfEditSomeName(nr, name)) return false;
            if (view == AccGroups) {
                const int n = nr;
                QTimer::singleShot(0, this, [this, n] {
                    rebuildTree(QStringLiteral("accgroup"));
                    selectNr(n);
                });
            }
            return true;
        });
        if (view != AccGroups) connect(d, &fEditName::stored, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    default:
        break;
    }
    // Views 45, 50 and 80 each get their own maket window, and any other long-maket view uses the
    // table maket window. FormNew receives the view number.
    if (catalogue::IsLongMaketView(view)) {
        geometry::LlMaketWindow *d = nullptr;
        if (view == 45)
            d = new geometry::fEditRailingMaket(m_workspace.database(), this);
        else if (view == 50)
            d = new geometry::fEditBaseMaket(m_workspace.database(), this);
        else if (view == 80)
            d = new geometry::fEditFenceMaket(m_workspace.database(), this);
        else
            d = new geometry::fEditTableMaket(m_workspace.database(), this);
        d->FormNew(view);
        connect(d, &geometry::LlMaketWindow::DoneOfEditTableMaket, this, &fSetup::stored);
        openDialog(d);
    }
}

void fSetup::editInTree()
{
    const QString key = m_editor.selectedKey();
    // Only colour-group nodes, whose keys start with "col", can be edited in the tree.
    if (!key.startsWith(QLatin1String("col"))) return;
    const int palette = key.mid(3).toInt();
    auto *d = new fEditName(this);
    d->setWindowTitle(QStringLiteral("Редактирование группы цветов"));
    d->setName(m_editor.tree()->text(key));
    d->SetEdit(palette);
    const QString parent = m_editor.tree()->parentKey(key);
    // The number comes from the node key and the palette type from its parent. "col7" under "pal4"
    // edits palette 7 with type 4, and a parent without the pal prefix gives type 1.
    const int paletteType = parent.startsWith(QLatin1String("pal")) ? parent.mid(3).toInt() : 1;
    d->JoinForm([this, paletteType](int &nr, const QString &name) {
        if (!m_editor.StorePalette(nr, name, paletteType)) return false;
        const int stored = nr;
        QTimer::singleShot(0, this, [this, stored] { rebuildTree(QStringLiteral("col%1").arg(stored)); });
        return true;
    });
    openDialog(d);
}

void fSetup::Edit()
{
    CloseChooser();
    const QString key = m_editor.selectedKey();
    const bool leafWithGrid = m_editor.tree()->childCount(key) == 0 && TDB->isVisible();
    // Tree focus edits the tree node, unless the node is a leaf with a visible grid; then the grid
    // row is edited instead. A colour-group node always edits its name, even while its grid is
    // shown.
    if (!m_gridFocus && !(leafWithGrid && !key.startsWith(QLatin1String("col")))) {
        editInTree();
        return;
    }
    // Nothing happens when no view is loaded or no row is current.
    const catalogue::SetupRow *row = m_editor.grid()->row(currentRow());
    if (!m_editor.viewLoaded() || !row) return;
    const int nr = row->nr;
    const int view = m_editor.view();
    const auto done = [this](int n) { stored(n); };
    switch (view) {
    case Objects:
    case Prices:
    case AccPrices:
        // Unlike New, an existing object opens in the plain editor with the template flag passed
        // through, rather than being added from the template.
        if (m_editor.isSet())
            catalogue::EditObjSet(m_workspace, this, m_editor.group(), m_editor.type(), nr, done);
        else
            catalogue::EditObject(m_workspace, this, m_editor.group(), m_editor.type(), nr,
                                  m_editor.templateBuilt(), done);
        return;
    case Materials: {
        auto *d = new fEditColor(m_workspace, this);
        d->setWindowTitle(QStringLiteral("Редактирование ") + m_editor.caption());
        d->SetPalette(m_editor.group());
        d->SetEdit(nr);
        connect(d, &fEditColor::materialStored, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    case Types: {
        auto *d = new fEditType(this);
        d->setWindowTitle(QStringLiteral("Редактирование типа: ") + row->name);
        int part = 0;
        // The type's part is read from the catalogue and stays 0 when the type is not found. A
        // load error is shown and the edit stops.
        try {
            if (const std::optional<scene::CatalogueType> t = m_workspace.catalogue().type(nr))
                part = t->part;
        } catch (const std::exception &e) {
            ShowMsg(QString::fromUtf8(e.what()), IconCritical, ButtonsOk, QStringLiteral("Ошибка LoadType"));
            return;
        }
        d->SetEdit(nr, row->name, part);
        d->JoinForm([this](int &n, const QString &name, int p, bool joined) {
            return m_editor.DoneOfEditType(n, name, p, joined);
        });
        connect(d, &fEditType::stored, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    case Additions:
    case Discounts: {
        auto *d = new fEditNameRate(this);
        d->setWindowTitle(QStringLiteral("Редактирование ") +
                          (view == Additions ? QStringLiteral("надбавки") : QStringLiteral("скидки")) +
                          sectionSuffix(m_editor.group(), true));
        d->SetEdit(nr);
        d->setValues(row->name, row->rate);
        d->JoinForm([this](int &n, const QString &name, double rate) {
            return m_editor.DoneOfEditSomeName(n, name, rate);
        });
        connect(d, &fEditNameRate::stored, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    case FrontMakets: {
        auto *d = new fEditFrontHnd(m_workspace, this);
        // When the record cannot be loaded, the window is deleted at once and nothing opens.
        if (!d->SetEdit(nr)) {
            delete d;
            return;
        }
        connect(d, &fEditFrontHnd::DoneOfEditTableMaket, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    case PriceLists: {
        auto *d = new orders::fEditPriceGroup(m_workspace, this);
        d->SetEdit(nr);
        connect(d, &QDialog::accepted, this, [this, d] { stored(d->number()); });
        openDialog(d);
        return;
    }
    case XMakets: {
        geometry::ModelHeader header;
        try {
            // A header that does not load ends the edit quietly, while an exception from the load
            // is shown to the user first.
            if (!geometry::LoadModelHeader(m_workspace.database(), nr, header)) return;
        } catch (const std::exception &e) {
            ShowMsg(QString::fromUtf8(e.what()), IconCritical, ButtonsOk,
                    QStringLiteral("Ошибка LoadModelHeader"));
            return;
        }
        auto *d = new fEditModelParams(&m_workspace, this);
        d->SetEdit(header, geometry::HeaderPurpose::XModel);
        connect(d, &fEditModelParams::DoneOfEditModelParams, this,
                [this](const geometry::ModelHeader &h, geometry::HeaderPurpose) { stored(int(h.Nr)); });
        openDialog(d);
        return;
    }
    case ObjGroups:
        catalogue::EditObjGroup(m_workspace, this, QStringLiteral("Редактирование гарнитура: ") + row->name,
                                nr, [this](int &n, const catalogue::ObjGroupFields &f) {
                                    if (!m_editor.StoreObjGroup(n, f)) return;
                                    rebuildTree(QStringLiteral("psuitejoin2maket"));
                                    selectNr(n);
                                });
        return;
    case Suites:
        catalogue::EditSuite(m_workspace, this, nr, done);
        return;
    case AccGroups:
    case Designers:
    case HandleMakets:
    // Salon rows can be edited but not added. Their dialog takes the caption, row->cells[0] as
    // label, and a longer name limit.
    case Salon: {
        auto *d = new fEditName(this);
        d->SetEdit(nr);
        d->setName(row->name);
        if (view == AccGroups)
            d->setWindowTitle(QStringLiteral("Редактирование группы фурнитуры: ") + row->name);
        else if (view == Designers)
            d->setWindowTitle(QStringLiteral("Редактирование дизайнера: ") + row->name);
        else if (view == HandleMakets)
            d->setWindowTitle(QStringLiteral("Редактирование макета ручки"));
        else {
            d->setWindowTitle(m_editor.caption());
            d->setLabel(row->cells[0]);
            d->setMaxLength(catalogue::SetupEditor::LongNameLength);
        }
        d->JoinForm([this, view](int &n, const QString &name) {
            if (!m_editor.DoneOfEditSomeName(n, name)) return false;
            if (view == AccGroups) {
                const int s = n;
                QTimer::singleShot(0, this, [this, s] {
                    rebuildTree(QStringLiteral("accgroup"));
                    selectNr(s);
                });
            }
            return true;
        });
        if (view != AccGroups) connect(d, &fEditName::stored, this, &fSetup::stored);
        openDialog(d);
        return;
    }
    default:
        break;
    }
    if (catalogue::IsLongMaketView(view)) {
        geometry::LlMaketWindow *d = nullptr;
        if (view == 45)
            d = new geometry::fEditRailingMaket(m_workspace.database(), this);
        else if (view == 50)
            d = new geometry::fEditBaseMaket(m_workspace.database(), this);
        else if (view == 80)
            d = new geometry::fEditFenceMaket(m_workspace.database(), this);
        else
            d = new geometry::fEditTableMaket(m_workspace.database(), this);
        // As with front makets, a record that cannot be loaded discards the window before it is
        // shown.
        if (!d->SetEdit(nr)) {
            delete d;
            return;
        }
        connect(d, &geometry::LlMaketWindow::DoneOfEditTableMaket, this, &fSetup::stored);
        openDialog(d);
    }
}

void fSetup::Delete()
{
    CloseChooser();
    const QString key = m_editor.selectedKey();
    // From the tree, only a leaf node with a non-empty key can be deleted, and the result says
    // whether to rebuild the tree and which node to select.
    if (!m_gridFocus) {
        if (key.isEmpty() || m_editor.tree()->childCount(key) > 0) return;
        const catalogue::SetupEditor::DeleteResult r = m_editor.DeleteGroupNode(key);
        if (r.rebuildTree) rebuildTree(r.selectKey);
        return;
    }
    // Grid rows can be deleted only where new rows can be added and a row is current.
    if (!m_editor.viewLoaded() || !m_editor.NewShown() || currentRow() < 0) return;
    const catalogue::SetupEditor::DeleteResult r = m_editor.DeleteRow(currentRow());
    if (r.rebuildTree) {
        rebuildTree(r.selectKey);
        selectNr(r.selectNr);
        return;
    }
    // After a deletion the row named by selectNr is selected; if nothing was deleted, the same row
    // stays current.
    reload(r.deleted ? r.selectNr : currentNr());
}

void fSetup::move(bool up)
{
    const std::int32_t nr = currentNr();
    // Nothing happens when no row is current or m_editor refuses the move, for example at the
    // first or last position.
    if (!nr || !m_editor.Move(nr, up)) return;
    // Types are reordered in the tree as well, so the tree is rebuilt rather than only the grid.
    if (m_editor.view() == Types) {
        rebuildTree(m_editor.selectedKey());
        selectNr(nr);
        TDB->setFocus();
        return;
    }
    reload(nr);
}

void fSetup::ChangeGroup()
{
    const std::int32_t nr = currentNr();
    if (!nr) return;
    // The group chooser is created once as a separate window and is reused afterwards; rebuildTree
    // keeps its tree in step.
    if (!m_groupChooser) {
        m_groupChooser = new fSetupCGroup(m_workspace, this);
        m_groupChooser->setWindowFlag(Qt::Window);
        // After an object moves out, the grid reloads at the row that followed it. If the object
        // was at row 3, the row 4 number is selected; if it was the last row, -1 selects the new
        // last row.
        connect(m_groupChooser, &fSetupCGroup::objectMoved, this, [this](int object, int, int) {
            const int row = m_editor.grid()->rowOfNr(object);
            const catalogue::SetupRow *next = m_editor.grid()->row(row + 1);
            reload(next ? next->nr : -1);
        });
    }
    m_groupChooser->ShowFor(nr);
}

// ---------------------------------------------------------------- cell actions

void fSetup::CellAction(int column)
{
    const catalogue::SetupRow *row = m_editor.grid()->row(currentRow());
    if (!m_editor.viewLoaded() || !row) return;
    // The current cell moves to the acted-on column first, because the price editor and the
    // choosers place themselves at the current cell.
    TDB->setCurrentIndex(m_editor.grid()->index(currentRow(), column));
    switch (m_editor.view()) {
    case Objects:
        // Objects of a suite built from a template cannot have their maket changed here; a message
        // explains why.
        if (m_editor.templateBuilt()) {
            ShowMsg(QStringLiteral(
                        "Дерево объектов данного гарнитура сформировано на основании шаблона.\nРазрешено "
                        "редактировать только объекты гарнитура-шаблона."),
                    IconInformation, ButtonsOk, QStringLiteral("Редактирование макета"));
            return;
        }
        openChooser(Chooser::Maket, column);
        return;
    case Prices:
    case AccPrices:
        if (column == 2) {
            // The row number and the original text are remembered, so CommitPrice saves to the
            // right row and skips an unchanged price. The editor covers the cell, inset by 1 px on
            // each side.
            m_priceNr = row->nr;
            m_priceText = row->cells[2];
            const QRect cell = TDB->visualRect(TDB->currentIndex());
            digit->setGeometry(cell.adjusted(1, 1, -1, -1));
            digit->setText(m_priceText);
            digit->setSelectOnEntry(true);
            digit->show();
            digit->T()->setFocus();
            // Typing replaces the whole price.
            digit->setSelStart(0);
            digit->setSelLength(int(digit->text().size()));
        } else if (m_editor.view() == Prices) {
            TDB->setCurrentIndex(m_editor.grid()->index(currentRow(), 3));
            const QRect cell = TDB->visualRect(TDB->currentIndex());
            mCType->popup(TDB->viewport()->mapToGlobal(cell.bottomLeft()));
        }
        return;
    case Materials:
    case Salon:
        Edit();
        return;
    case Types:
        if (column == 0) {
            openChooser(Chooser::ParentType, column);
        } else {
            // The colour dialog starts from the row's colour, with a negative value taken as 0.
            // Cancel returns an invalid colour and changes nothing.
            const QColor c = QColorDialog::getColor(
                catalogue::ToQColor(catalogue::RgbValue(std::max<qint64>(row->color, 0))), this,
                QStringLiteral("Цвет на чертежах"));
            if (!c.isValid()) return;
            if (m_editor.SetTypeColor(row->nr, catalogue::FromQColor(c))) reload(row->nr);
        }
        return;
    case XMakets:
    case HandleMakets:
        openChooser(Chooser::XFile, column);
        return;
    case ObjGroups:
        openChooser(column == 0 ? Chooser::InGroup : Chooser::Suite, column);
        return;
    default:
        return;
    }
}

void fSetup::openChooser(Chooser kind, int column)
{
    // Asking for the chooser that is already open closes it, so a second double-click acts as a
    // toggle.
    if (Lst->isVisible() && m_chooser == kind) {
        CloseChooser();
        return;
    }
    const catalogue::SetupRow *row = m_editor.grid()->row(currentRow());
    if (!row) return;
    std::vector<catalogue::ChooserEntry> entries;
    int preselect = 0;
    switch (kind) {
    case Chooser::Maket:
        // Maket pictures are prepared on the first maket chooser only, then kept for the window's
        // lifetime.
        if (!m_picturesPrepared) m_editor.PrepareMaketPictures();
        m_picturesPrepared = true;
        entries = m_editor.MaketList(m_editor.type());
        // The first entry whose number equals the row's reference is preselected. A row without a
        // reference gets the entry whose name is closest to its own.
        for (size_t i = 0; i < entries.size(); ++i)
            if (row->ref && entries[i].nr == row->ref) {
                preselect = int(i);
                break;
            }
        if (!row->ref) preselect = catalogue::SetupEditor::ClosestName(entries, row->name);
        break;
    case Chooser::XFile: {
        // The whole window is disabled while the list is built, because files without a preview
        // have one rendered first.
        setEnabled(false);
        {
            // A file without its preview gets one drawn by the line renderer, in a scene of its own.
            const bool handles = m_editor.view() == HandleMakets;
            entries = m_editor.XFileList(handles, [this, handles](const QString &file) {
                scene::Scene preview(m_workspace);
                geometry::MakeXPicture(preview, m_workspace.session().BasePath, file, handles);
            });
        }
        setEnabled(true);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text.compare(row->cells[2], Qt::CaseInsensitive) == 0) preselect = int(i);
        break;
    }
    case Chooser::ParentType:
        entries = m_editor.ParentTypeList(row->nr);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].nr == row->ref) preselect = int(i);
        break;
    case Chooser::Suite:
        entries = m_editor.SuiteList();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].nr == row->ref) preselect = int(i);
        break;
    case Chooser::InGroup:
        entries = m_editor.GroupList(row->nr);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].nr == row->ref2) preselect = int(i);
        break;
    case Chooser::None:
        return;
    }
    // The row number is remembered so the pick goes to the row the chooser was opened for.
    m_chooser = kind;
    m_chooserNr = row->nr;
    Lst->clear();
    for (const catalogue::ChooserEntry &e : entries) {
        auto *item = new QListWidgetItem(e.text, Lst);
        // The number goes into UserRole and the size text into UserRole+1; showPreview and
        // ApplyChooser read them back.
        item->setData(Qt::UserRole, e.nr);
        item->setData(Qt::UserRole + 1, e.size);
    }
    // Below the current row, or above it when it would pass the window's bottom.
    const QRect cell = TDB->visualRect(TDB->currentIndex());
    const QPoint at = TDB->mapTo(this, cell.bottomLeft());
    // 18 px per entry plus 6, capped at 260: 5 entries give 96 px, and 20 entries would give 366
    // and are capped at 260.
    const int height = std::min(260, int(entries.size()) * 18 + 6);
    const bool narrow = kind == Chooser::ParentType || kind == Chooser::InGroup;
    // Type and group choosers line up with the grid's left edge and are at least 200 px wide. The
    // others start at column 2 and reach to 22 px short of the window's right edge.
    const int left = narrow ? TDB->x() : TDB->x() + TDB->columnViewportPosition(2);
    const int width = narrow ? std::max(TDB->columnWidth(0), 200) : this->width() - left - 22;
    int top = at.y() + 1;
    // If the list would run past the bottom, it is placed above the row instead, and never above
    // the window's top.
    if (top + height > this->height()) top = std::max(0, at.y() - cell.height() - height);
    const bool preview = kind == Chooser::Maket || kind == Chooser::XFile;
    if (preview) {
        // The 166 px preview sits just left of the list and is kept from going past the window's
        // left edge.
        Pic->setGeometry(std::max(0, left - 170), top, 166, 166);
        Pic->show();
        Pic->raise();
    } else {
        Pic->hide();
    }
    Lst->setGeometry(left, top, std::max(150, width), height);
    Lst->show();
    Lst->raise();
    Lst->setCurrentRow(preselect);
    // The preselected entry stands fifth from the top.
    Lst->verticalScrollBar()->setValue(std::max(0, preselect - 4));
    Lst->setFocus();
    showPreview();
}

void fSetup::showPreview()
{
    // Only maket and file choosers show Pic, so other choosers skip drawing entirely.
    if (!Pic->isVisible()) return;
    QListWidgetItem *item = Lst->currentItem();
    QImage img(Pic->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    // Row 0 stays blank, matching ApplyChooser, which treats the first file entry as clearing the
    // file.
    if (item && Lst->currentRow() > 0) {
        const QString base = m_workspace.session().BasePath;
        QString path;
        // Makets are found by number under pictures/models, and files by name under
        // pictures/xfiles, with a doorhandles subfolder for handle makets.
        if (m_chooser == Chooser::Maket)
            path = QDir(base).filePath(
                QStringLiteral("pictures/models/%1.bmp").arg(item->data(Qt::UserRole).toInt()));
        else
            path = QDir(base).filePath(
                QStringLiteral("pictures/xfiles/") +
                (m_editor.view() == HandleMakets ? QStringLiteral("doorhandles/") : QString()) +
                item->text() + QStringLiteral(".bmp"));
        const QImage picture(path);
        QPainter p(&img);
        if (!picture.isNull()) {
            // The picture is scaled to fit with its aspect kept and is centred; a missing file
            // leaves the area white.
            const QImage scaled = picture.scaled(img.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage((img.width() - scaled.width()) / 2, (img.height() - scaled.height()) / 2, scaled);
        }
        const QString size = item->data(Qt::UserRole + 1).toString();
        if (!size.isEmpty()) {
            const int h = p.fontMetrics().height();
            p.setPen(Qt::black);
            // The size text goes in a one-line band starting 2.2 line heights above the bottom.
            // With 16 px lines on a 166 px image, the band starts at y 131.
            p.drawText(QRect(0, img.height() - int(h * 2.2), img.width(), h), Qt::AlignCenter, size);
        }
    }
    Pic->setPixmap(QPixmap::fromImage(img));
}

void fSetup::CloseChooser()
{
    Lst->hide();
    Pic->hide();
    // Resetting m_chooser makes a later ApplyChooser return at once, and lets openChooser open a
    // list of the same kind again.
    m_chooser = Chooser::None;
}

void fSetup::ApplyChooser()
{
    if (!Lst->isVisible() || m_chooser == Chooser::None) return;
    QListWidgetItem *item = Lst->currentItem();
    // The kind, row number and column are copied before CloseChooser resets the chooser state. The
    // item stays valid because the list is only hidden, not cleared.
    const Chooser kind = m_chooser;
    const std::int32_t nr = m_chooserNr;
    const int column = TDB->currentIndex().column();
    CloseChooser();
    if (!item) return;
    const int chosen = item->data(Qt::UserRole).toInt();
    const bool first = Lst->row(item) == 0;
    bool changed = false;
    bool tree = false;
    switch (kind) {
    case Chooser::Maket:
        changed = m_editor.ApplyMaket(nr, chosen);
        break;
    case Chooser::XFile:
        // The first file entry stores an empty file name, clearing the row's file.
        changed = m_editor.ApplyXFile(nr, first ? QString() : item->text());
        break;
    case Chooser::ParentType:
        changed = m_editor.ApplyParentType(nr, chosen);
        tree = changed;
        break;
    case Chooser::Suite:
        changed = m_editor.ApplySuite(nr, chosen);
        break;
    case Chooser::InGroup:
        changed = m_editor.ApplyInGroup(nr, chosen);
        tree = changed;
        break;
    case Chooser::None:
        break;
    }
    // Changing a parent type or a group alters the tree, so it is rebuilt and the row selected
    // again. Other changes reload the grid at the same column, and no change just returns focus to
    // the grid.
    if (tree) {
        rebuildTree(m_editor.selectedKey());
        selectNr(nr);
        TDB->setFocus();
    } else if (changed) {
        reload(nr, column);
    } else {
        TDB->setFocus();
    }
}

void fSetup::CommitPrice()
{
    if (!digit->isVisible()) return;
    const QString text = digit->text();
    const std::int32_t nr = m_priceNr;
    // The editor is hidden before saving. The focus-out this causes reaches eventFilter with the
    // editor already hidden, so the commit does not run twice.
    digit->hide();
    // Only this row is read again: a book of thousands of objects takes the price at once.
    if (text != m_priceText && m_editor.CommitPrice(nr, text) && !m_editor.ReloadPriceRow(nr)) reload(nr, 2);
    selectNr(nr);
    // The price column stays current, so the next Return opens the editor on the same row again.
    TDB->setCurrentIndex(m_editor.grid()->index(std::max(currentRow(), 0), 2));
    TDB->setFocus();
}

void fSetup::CancelPrice()
{
    // Hiding without saving discards the typed text; the stored price is untouched.
    digit->hide();
}

void fSetup::ChooseCurrency(int currency)
{
    const std::int32_t nr = currentNr();
    if (!nr) return;
    // As with prices, only the row is refreshed when possible, and the currency column stays
    // current.
    if (m_editor.SetCurrency(nr, currency) && !m_editor.ReloadPriceRow(nr)) reload(nr, 3);
    TDB->setCurrentIndex(m_editor.grid()->index(std::max(currentRow(), 0), 3));
}

// ---------------------------------------------------------------- keys and lifetime

bool fSetup::eventFilter(QObject *watched, QEvent *e)
{
    // Focus entering the grid or the tree decides whether New, Edit and Delete act on grid rows or
    // tree nodes.
    if (e->type() == QEvent::FocusIn) {
        if (watched == TDB) m_gridFocus = true;
        if (watched == Tv) m_gridFocus = false;
    }
    // In the price editor, Escape discards, Return saves, and losing focus while visible also
    // saves. Only Escape and Return are consumed.
    if (watched == digit->T()) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Escape) {
                CancelPrice();
                TDB->setFocus();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                CommitPrice();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && digit->isVisible()) {
            CommitPrice();
        }
        return QWidget::eventFilter(watched, e);
    }
    // In the chooser list, Escape closes it and returns to the grid, Return applies the pick, and
    // losing focus closes it without applying.
    if (watched == Lst) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Escape) {
                CloseChooser();
                TDB->setFocus();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ApplyChooser();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && Lst->isVisible()) {
            CloseChooser();
        }
        return QWidget::eventFilter(watched, e);
    }
    if ((watched == TDB || watched == Tv) && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        m_gridFocus = watched == TDB;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (watched == TDB) {
                // Return on the grid opens the currency menu from column 3 and the price editor
                // from any other column.
                CellAction(TDB->currentIndex().column() == 3 ? 3 : 2);
                return true;
            }
            ClickNode(m_editor.tree()->keyOf(Tv->currentIndex()));
            return true;
        case Qt::Key_Delete:
            Delete();
            return true;
        case Qt::Key_Insert:
            New();
            return true;
        case Qt::Key_F4:
            // Alt+F4 is passed on, so it still closes the window instead of opening an editor.
            if (k->modifiers() & Qt::AltModifier) return false;
            Edit();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void fSetup::closeEvent(QCloseEvent *e)
{
    // The print and group windows are closed with this one. closed is emitted only if the close
    // was accepted.
    if (m_groupChooser) m_groupChooser->close();
    if (m_printPrices) m_printPrices->close();
    QWidget::closeEvent(e);
    if (e->isAccepted()) emit closed();
}

void InstallSetupWindow()
{
    // Registers a factory under the name fSetup that builds the window on the program workspace
    // and calls UnloadAll once that window has closed.
    RegisterForm(QStringLiteral("fSetup"), OnProgramWorkspace([](scene::Workspace &ws) -> QWidget * {
                     auto *w = new fSetup(ws);
                     QObject::connect(w, &fSetup::closed, [] { UnloadAll(); });
                     return w;
                 }));
}

} // namespace app
