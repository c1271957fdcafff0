#pragma once
// The orders list: the stored orders in name or number order, the search of its find box, and the
// deletion of an order with every row that belongs to it.

#include <QDate>
#include <QString>
#include <vector>

namespace db
{
class Database;
}

namespace orders
{

struct OrderRow {
    qint64 nr = 0;
    qint64 num = 0;
    QDate dat;
    QString name;
    QString key; // the name folded for order and search: case ignored, Ё taken for Е
};

enum class OrderSort { ByName, ByNum };

// The colours of the find box text.
constexpr int SearchFoundColor = 32768; // RGB 0,128,0
constexpr int SearchMissColor = 255;    // RGB 255,0,0

class OrdersList
{
public:
    explicit OrdersList(db::Database &database);

    // Reads the orders again; the current order stays current (by its Nr), else the last one.
    void reload();
    // The row at a position of the list in its present order.
    const OrderRow &row(int i) const { return m_rows[size_t(order()[size_t(i)])]; }
    int count() const { return int(m_rows.size()); }
    OrderSort sort() const { return m_sort; }
    // True when the order changed; the current order stays current.
    bool setSort(OrderSort sort);
    // -1 when the list is empty.
    int current() const { return m_current; }
    void setCurrent(int row);
    const OrderRow *currentRow() const;

    struct SearchResult {
        bool searched = false; // false for an empty text
        bool found = false;
        int color = 0; // SearchFoundColor or SearchMissColor
    };
    // The find box's text (upper case): a number seeks the order number, anything else the first
    // customer name at or after the text.
    SearchResult search(const QString &text);

    // "Удалить проект №<Num> от <Dat>" for the current order.
    QString deleteQuestion() const;
    // Deletes the current order and all its rows in one transaction and notes it in the
    // replication log; the list stays on the order that followed, or the new last one. False with
    // the reason when nothing was deleted.
    bool deleteCurrent(QString *error = nullptr);

private:
    const std::vector<int> &order() const { return m_sort == OrderSort::ByName ? m_byName : m_byNum; }
    int rowOfNr(qint64 nr) const;

    db::Database &m_db;
    std::vector<OrderRow> m_rows;       // as read
    std::vector<int> m_byName, m_byNum; // both orders, so that switching costs nothing
    OrderSort m_sort = OrderSort::ByName;
    int m_current = -1;
};

// Deletes the rows of an order from every order table (not the `orders` row itself).
void DeleteOrderRows(db::Database &database, qint64 orderNr);

} // namespace orders
