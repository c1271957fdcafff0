#pragma once
// The orders list " Список заказов": the stored orders by customer name or number, the find box,
// opening the chosen order and deleting one. Shown modeless from the title sheet, hidden rather
// than closed, and reused.

#include "orderslist.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QTableView;
class Button;

namespace orders
{

class OrdersTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit OrdersTableModel(OrdersList &list, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void refresh();

private:
    OrdersList &m_list;
};

class fOrder : public QDialog
{
    Q_OBJECT
public:
    explicit fOrder(db::Database &database, QWidget *parent = nullptr);
    ~fOrder() override;

    OrdersList &list() { return *m_list; }
    // Asked before the chosen order is opened: false keeps the order on screen (the title sheet
    // asks about unsaved changes and stores them).
    void setLeaveCheck(std::function<bool()> check) { m_leaveCheck = std::move(check); }

    QTableView *TDB() const { return m_grid; }
    QLineEdit *tFind() const { return m_find; }
    Button *cOK() const { return m_ok; }
    Button *cCancel() const { return m_cancel; }
    Button *fbDel() const { return m_del; }

    // OK: hides the list and hands the current order on.
    void ok();
    // The delete button: asks and deletes the current order.
    void deleteOrder();
    // A click on a column heading.
    void sortByColumn(int column);

signals:
    // The order to load (its Nr).
    void orderChosen(qint64 nr);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCurrent();
    void findChanged(const QString &text);

    std::unique_ptr<OrdersList> m_list;
    OrdersTableModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_find = nullptr;
    Button *m_ok = nullptr, *m_cancel = nullptr, *m_del = nullptr;
    std::function<bool()> m_leaveCheck;
    bool m_guard = false; // the search is suppressed while the box is being set
};

} // namespace orders
