/*
 * Accessory picker window. Load reads the groups and accessory rows from the workspace database,
 * builds a root node "rootacc" with one child "acc"+Nr per group, and fills the grid in m_rows
 * order. Clicking a group node moves the grid cursor to that group's first row, and moving the
 * grid cursor marks the row's group node; m_following stops the first from echoing back through
 * the second. OK or a double click emits DoneOfSelectingAccess and hides the window, as do Cancel,
 * Escape and losing activation while no message box is up.
 */
#include "faccess.h"

#include "button.h"
#include "dberror.h"
#include "utilities.h"
#include "workspace.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace catalogue;

namespace
{
// Each node's key lives in this data role. nodeOf and ClickNode match on the key, never on the
// visible text.
constexpr int KeyRole = Qt::UserRole;

// Joins the texts from the root down with backslashes, for example "Фурнитура\" followed by a
// group's name. The result becomes the window title.
QString pathOf(const QTreeWidgetItem *node)
{
    QStringList parts;
    for (; node; node = node->parent())
        parts.prepend(node->text(0));
    return parts.join(QLatin1Char('\\'));
}
} // namespace

fAccess::fAccess(scene::Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Window), m_workspace(workspace)
{
    setObjectName(QStringLiteral("fAccess"));
    setWindowTitle(QStringLiteral("Фурнитура"));
    Tv = new QTreeWidget(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setHeaderHidden(true);
    // ClickNode already toggles expansion of the root on each click, so Qt's own double-click
    // expansion would toggle it a second time.
    Tv->setExpandsOnDoubleClick(false);
    TDB = new QTableWidget(this);
    TDB->setObjectName(QStringLiteral("TDB"));
    TDB->setColumnCount(4);
    TDB->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Артикул"),
                                    QStringLiteral("Наименование"), QStringLiteral("Ед.")});
    // Column 0 holds Nr but stays hidden. Rows map to m_rows by row index, not through this
    // column.
    TDB->setColumnHidden(0, true);
    TDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDB->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDB->setSelectionMode(QAbstractItemView::SingleSelection);
    TDB->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    TDB->verticalHeader()->setVisible(false);
    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);
    auto *body = new QHBoxLayout;
    body->addWidget(Tv, 1);
    body->addWidget(TDB, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(buttons);
    resize(720, 440);

    connect(Tv, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { ClickNode(item->data(0, KeyRole).toString()); });
    connect(Tv, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(Tv, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    connect(TDB, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { RowChanged(row); });
    connect(TDB, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Accept(); });
    connect(cOK, &Button::clicked, this, &fAccess::Accept);
    // No delete-on-close attribute is set, so close only hides the window and it can be shown
    // again.
    connect(cCancel, &Button::clicked, this, &QWidget::close);
}

void fAccess::Load()
{
    // Updates stay off while the tree and grid are rebuilt and are turned back on before the first
    // group is selected.
    setUpdatesEnabled(false);
    Tv->clear();
    TDB->setRowCount(0);
    // Tv->clear() has just deleted the item m_marked pointed to, so the stale pointer is dropped.
    m_marked = nullptr;
    try {
        m_rows = LoadAccessories(m_workspace.database());
        auto *root = new QTreeWidgetItem(Tv, {QStringLiteral("Фурнитура")});
        root->setData(0, KeyRole, QStringLiteral("rootacc"));
        root->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
        for (const AccessoryGroup &g : LoadAccessoryGroups(m_workspace.database())) {
            auto *node = new QTreeWidgetItem(root, {g.Name});
            node->setData(0, KeyRole, QStringLiteral("acc") + QString::number(g.Nr));
            node->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
        }
        root->setExpanded(true);
    } catch (const db::DbError &e) {
        // A database error is reported under "Ошибка LoadTree", and loading continues with
        // whatever was read.
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка LoadTree"));
    }
    // Grid row i is always m_rows[i]. RowChanged and Accept rely on that.
    TDB->setRowCount(int(m_rows.size()));
    const QColor even(0xFD, 0xFF, 0xEA); // 0xEAFFFD as the grid stores it
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const AccessoryRow &r = m_rows[size_t(i)];
        const QStringList cells{QString::number(r.Nr), r.Art, r.Name, app::UnitName(r.Unit)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setBackground(r.EvenGroup ? even : QColor(Qt::white));
            TDB->setItem(i, c, item);
        }
    }
    setUpdatesEnabled(true);
    // Selects the first group rather than the root. With no groups, nothing is selected.
    if (QTreeWidgetItem *root = Tv->topLevelItem(0); root && root->childCount() > 0)
        ClickNode(root->child(0)->data(0, KeyRole).toString());
}

// Searches only the root and its direct children, matching the two-level tree. Returns null before
// Load or for an unknown key.
QTreeWidgetItem *fAccess::nodeOf(const QString &key) const
{
    QTreeWidgetItem *root = Tv->topLevelItem(0);
    if (!root) return nullptr;
    if (root->data(0, KeyRole).toString() == key) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, KeyRole).toString() == key) return root->child(i);
    return nullptr;
}

void fAccess::mark(QTreeWidgetItem *node)
{
    // Only one node shows the open-folder icon at a time: the previous mark is closed unless it is
    // the same node.
    if (m_marked && m_marked != node) m_marked->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    m_marked = node;
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    Tv->setCurrentItem(node);
    setWindowTitle(pathOf(node));
}

void fAccess::ClickNode(const QString &key)
{
    QTreeWidgetItem *node = nodeOf(key);
    if (!node) return;
    // A node with children (the root) only toggles its expansion; the grid cursor does not move.
    if (node->childCount() > 0) {
        node->setExpanded(!node->isExpanded());
        return;
    }
    // Drops the three-character prefix "acc", so "acc12" gives group 12.
    const int group = key.mid(3).toInt();
    mark(node);
    const int row = FirstRowOfGroup(m_rows, group);
    // FirstRowOfGroup gives a negative value when the group has no rows; the cursor then stays
    // where it is.
    if (row >= 0) {
        // While the cursor is moved here, the resulting currentCellChanged must not re-mark the
        // tree, which RowChanged checks through this flag.
        m_following = true;
        // Column 1 is used because column 0 is hidden.
        TDB->setCurrentCell(row, 1);
        m_following = false;
    }
    TDB->setFocus();
}

void fAccess::RowChanged(int row)
{
    // Also ignores -1, which the grid reports when it is emptied.
    if (m_following || row < 0 || row >= int(m_rows.size())) return;
    QTreeWidgetItem *node = nodeOf(QStringLiteral("acc") + QString::number(m_rows[size_t(row)].Grp));
    // The node is re-marked only when the row's group differs from the marked one, so moving
    // within a group changes nothing.
    if (node && node != m_marked) mark(node);
}

int fAccess::currentRow() const
{
    return TDB->currentRow();
}

void fAccess::Accept()
{
    const int row = currentRow();
    if (row >= 0 && row < int(m_rows.size())) {
        const AccessoryRow &r = m_rows[size_t(row)];
        // The group text is empty when no node has been marked.
        emit DoneOfSelectingAccess(r.Nr, r.Art, r.Name, r.Unit, m_marked ? m_marked->text(0) : QString());
    }
    // Closes even when no valid row is current; then nothing is emitted.
    close();
}

bool fAccess::event(QEvent *e)
{
    // The message-box check keeps the window up while a box it raised holds the activation.
    // isVisible stops an already hidden window from being closed again.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !app::MsgBoxActive()) close();
    return QWidget::event(e);
}

void fAccess::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
