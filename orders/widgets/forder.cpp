/*
 * Shows the stored orders in a three-column table backed by OrdersList, which holds the rows, the
 * sort order and the current row. OrdersTableModel only reads the list and is reset through
 * refresh whenever the list is reloaded, resorted, searched into another sort or shrunk by a
 * deletion; showCurrent then selects the list's current row in the grid. Grid selection is copied
 * back into the list, so OK and deletion act on the row the grid shows. OK hides the window and
 * emits orderChosen with the order's Nr; closing, Escape and loss of activation only hide it.
 */
#include "forder.h"

#include "button.h"
#include "utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace orders
{

// ====================================================================== grid model

OrdersTableModel::OrdersTableModel(OrdersList &list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

int OrdersTableModel::rowCount(const QModelIndex &parent) const
{
    // Child indexes have no rows, so the model stays a flat table.
    return parent.isValid() ? 0 : m_list.count();
}

int OrdersTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant OrdersTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_list.count()) return {};
    const OrderRow &r = m_list.row(index.row());
    switch (index.column()) {
    case 0:
        return r.dat.toString(QStringLiteral("dd.MM.yyyy"));
    case 1:
        return r.num;
    default:
        return r.name;
    }
}

QVariant OrdersTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const QString names[] = {QStringLiteral("Дата"), QStringLiteral("Номер"),
                                    QStringLiteral("Заказчик")};
    const QString &text = names[section];
    // The column that is the sort key is marked.
    const bool key = m_list.sort() == OrderSort::ByName ? section == 2 : section == 1;
    return key ? QStringLiteral("%1 ▲").arg(text) : text;
}

void OrdersTableModel::refresh()
{
    beginResetModel();
    endResetModel();
    // Announces that all three headings changed, so the ▲ mark follows a new sort.
    emit headerDataChanged(Qt::Horizontal, 0, 2);
}

// ====================================================================== window

fOrder::fOrder(db::Database &database, QWidget *parent)
    : QDialog(parent), m_list(std::make_unique<OrdersList>(database))
{
    setObjectName(QStringLiteral("fOrder"));
    setWindowTitle(QStringLiteral(" Список заказов"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_model = new OrdersTableModel(*m_list, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDB"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 90);
    m_grid->setColumnWidth(1, 70);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("tFind"));
    auto *findLabel = new QLabel(QStringLiteral("Поиск"), this);
    findLabel->setBuddy(m_find);
    auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new Button(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setToolTip(tip);
        b->setStyle(3);
        // A button with no caption is at least 30 pixels wide, one with a caption 90.
        b->setMinimumSize(caption.isEmpty() ? 30 : 90, 26);
        return b;
    };
    m_ok = button("cOK", QStringLiteral(" OK"), {});
    m_cancel = button("cCancel", QStringLiteral("Отмена"), {});
    m_del = button("fbDel", QStringLiteral("✕"), QStringLiteral("Удалить заказ"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_grid, 0, 0, 1, 4);
    grid->addWidget(findLabel, 1, 0);
    grid->addWidget(m_find, 1, 1, 1, 3);
    auto *row = new QHBoxLayout;
    row->addWidget(m_del);
    row->addStretch();
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    grid->addLayout(row, 2, 0, 1, 4);
    resize(460, 420);

    connect(m_ok, &Button::clicked, this, &fOrder::ok);
    // Cancel hides the window rather than rejecting it, like Escape and closing.
    connect(m_cancel, &Button::clicked, this, &QDialog::hide);
    connect(m_del, &Button::clicked, this, &fOrder::deleteOrder);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &) { ok(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &fOrder::sortByColumn);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) {
                // Keeps the list's current row in step with the grid, which ok and deleteOrder
                // read.
                if (cur.isValid()) m_list->setCurrent(cur.row());
            });
    connect(m_find, &QLineEdit::textEdited, this, &fOrder::findChanged);
}

fOrder::~fOrder() = default;

void fOrder::showCurrent()
{
    const int row = m_list->current();
    // A list with no current row leaves the grid's selection as it is.
    if (row < 0) return;
    const QModelIndex i = m_model->index(row, 0);
    m_grid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    m_grid->scrollTo(i);
}

void fOrder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A search of an earlier opening is not carried over.
    {
        const QSignalBlocker quiet(m_find);
        m_find->clear();
        // The default palette drops the green or red text of the last search.
        m_find->setPalette(QPalette());
    }
    // Each activation reads the orders again and keeps the current one.
    m_list->reload();
    m_model->refresh();
    showCurrent();
    if (!m_grid->hasFocus()) m_grid->setFocus();
}

void fOrder::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Losing the focus hides the list, unless a message box took it.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !app::MsgBoxActive())
        QTimer::singleShot(0, this, [this] {
            // Hides only when another window of this application became active: with none active,
            // as when the whole application loses focus, the list stays.
            if (isVisible() && !isActiveWindow() && !app::MsgBoxActive() && QApplication::activeWindow())
                hide();
        });
}

void fOrder::closeEvent(QCloseEvent *event)
{
    // Closing only hides: the list is reused.
    event->ignore();
    hide();
}

void fOrder::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == m_cancel)
            hide();
        else
            ok();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void fOrder::sortByColumn(int column)
{
    // Columns 0 and 1 both sort by number. When setSort returns false the model is not reset and
    // the selection is left alone.
    if (!m_list->setSort(column == 2 ? OrderSort::ByName : OrderSort::ByNum)) return;
    m_model->refresh();
    showCurrent();
}

void fOrder::findChanged(const QString &typed)
{
    if (m_guard) return;
    // Everything typed is turned into upper case.
    const QString text = typed.toUpper();
    // Only when upper-casing changed the text is it written back, with the cursor kept where it
    // was, while m_guard is raised.
    if (text != typed) {
        m_guard = true;
        const int pos = m_find->cursorPosition();
        m_find->setText(text);
        m_find->setCursorPosition(pos);
        m_guard = false;
    }
    // An emptied box runs no search and keeps its colour and current row.
    if (text.isEmpty()) return;
    const OrderSort sort = m_list->sort();
    const OrdersList::SearchResult r = m_list->search(text);
    // The search can switch the sort, which then needs the model reset before the found row is
    // shown.
    if (m_list->sort() != sort) m_model->refresh();
    QPalette p = m_find->palette();
    // Dark green when the search reports SearchFoundColor, red for anything else.
    p.setColor(QPalette::Text, r.color == SearchFoundColor ? QColor(0, 128, 0) : QColor(255, 0, 0));
    m_find->setPalette(p);
    showCurrent();
}

void fOrder::ok()
{
    hide();
    // Lets the hide take effect before the leave check and the order load.
    QCoreApplication::processEvents();
    const OrderRow *o = m_list->currentRow();
    if (!o) return;
    const qint64 nr = o->nr;
    // A leave check that returns false stops here: no order is chosen and the list stays hidden.
    if (m_leaveCheck && !m_leaveCheck()) return;
    emit orderChosen(nr);
}

void fOrder::deleteOrder()
{
    // Focus goes back to the grid first, whatever happens below.
    m_grid->setFocus();
    if (!m_list->currentRow()) return;
    if (app::ShowMsg(m_list->deleteQuestion(), app::IconQuestion, app::ButtonsYesNo, windowTitle()) !=
        app::ResultFirst)
        return;
    QString error;
    // On failure the message carries deleteCurrent's error and the grid is not refreshed.
    if (!m_list->deleteCurrent(&error)) {
        app::ShowMsg(QStringLiteral("Заказ не удалён: ") + error, app::IconCritical, app::ButtonsOk,
                     windowTitle());
        return;
    }
    m_model->refresh();
    showCurrent();
}

} // namespace orders
