/*
 * Keeps the stored orders, read from the orders table, in m_rows, with two index vectors sorted by
 * folded name and by number, so switching the sort only changes which index row() reads through.
 * m_current is a position in the present index, not in m_rows, so reload, setSort and search
 * re-find the current order by its Nr whenever positions move. search relies on both indexes being
 * sorted by reload. deleteCurrent removes the row from m_rows and renumbers both indexes instead
 * of reading the table again.
 */
#include "orderslist.h"

#include "database.h"
#include "dberror.h"
#include "logdeletion.h"
#include "scenestore.h"

#include <QLocale>
#include <algorithm>

namespace orders
{

namespace
{

// Names sort as in a Russian dictionary: letters by the alphabet whatever their case, and Ё with Е.
QString sortKey(const QString &name)
{
    // Case folding makes "Иванов" and "иванов" equal; ё is replaced after folding, so Ё, folded to
    // ё, also ends up as е.
    QString key = name.toCaseFolded();
    key.replace(QChar(0x0451), QChar(0x0435)); // ё -> е
    return key;
}

bool nameLess(const OrderRow &a, const OrderRow &b)
{
    // Equal folded names fall back to Nr, so two orders of the same customer keep the order of
    // their Nr after every reload.
    const int c = a.key.compare(b.key);
    return c != 0 ? c < 0 : a.nr < b.nr;
}

bool numLess(const OrderRow &a, const OrderRow &b)
{
    return a.num != b.num ? a.num < b.num : a.nr < b.nr;
}

} // namespace

void DeleteOrderRows(db::Database &database, qint64 orderNr)
{
    DeleteOrderSceneRows(database, orderNr);
    database.execute(QStringLiteral("delete from OrderItem where OrderNr = ?"), {orderNr});
}

OrdersList::OrdersList(db::Database &database) : m_db(database) {}

void OrdersList::reload()
{
    // Remembered by Nr before m_rows is cleared, because every position may change once the rows
    // are read again.
    const qint64 keep = currentRow() ? currentRow()->nr : -1;
    m_rows.clear();
    // The date is read as its text: turning 100,000 stored dates into local date-times would take
    // seconds.
    auto rs = m_db.query(QStringLiteral("select Nr, Num, substr(Dat, 1, 10) as Day, Name from orders"));
    for (; !rs->eof(); rs->moveNext()) {
        OrderRow r;
        r.nr = rs->value(0).toLongLong();
        r.num = rs->value(1).toLongLong();
        // The column may arrive as a QDate or as text; only the first 10 characters (yyyy-mm-dd)
        // are parsed, and text that does not parse gives an invalid date.
        const QVariant d = rs->value(2);
        r.dat = d.typeId() == QMetaType::QDate ? d.toDate()
                                               : QDate::fromString(d.toString().left(10), Qt::ISODate);
        r.name = rs->value(3).toString();
        r.key = sortKey(r.name);
        m_rows.push_back(std::move(r));
    }
    m_byName.resize(m_rows.size());
    m_byNum.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_byName[i] = m_byNum[i] = int(i);
    // Turns a row comparator into one on indexes into m_rows, so both index vectors are sorted
    // without moving the rows themselves.
    const auto by = [this](bool (*less)(const OrderRow &, const OrderRow &)) {
        return [this, less](int a, int b) { return less(m_rows[size_t(a)], m_rows[size_t(b)]); };
    };
    std::sort(m_byName.begin(), m_byName.end(), by(nameLess));
    std::sort(m_byNum.begin(), m_byNum.end(), by(numLess));
    // When the remembered order is gone, or there was none, the last row of the present order
    // becomes current; with no rows this gives -1.
    const int row = keep >= 0 ? rowOfNr(keep) : -1;
    m_current = row >= 0 ? row : count() - 1;
}

int OrdersList::rowOfNr(qint64 nr) const
{
    // Linear scan that returns a position in the present order, e.g. in number order with Num 5,
    // 7, 9 the order with Num 7 gives 1.
    const std::vector<int> &o = order();
    for (int i = 0; i < count(); ++i)
        if (m_rows[size_t(o[size_t(i)])].nr == nr) return i;
    return -1;
}

bool OrdersList::setSort(OrderSort sort)
{
    if (sort == m_sort) return false;
    const qint64 keep = currentRow() ? currentRow()->nr : -1;
    m_sort = sort;
    // m_current is a position, so it is recomputed in the new order; with no current order it is
    // left as it was.
    if (keep >= 0) m_current = rowOfNr(keep);
    return true;
}

void OrdersList::setCurrent(int row)
{
    // An out-of-range row keeps the present current order, unless the list is empty, which gives
    // -1.
    m_current = row >= 0 && row < count() ? row : (count() > 0 ? m_current : -1);
}

const OrderRow *OrdersList::currentRow() const
{
    return m_current >= 0 && m_current < count() ? &row(m_current) : nullptr;
}

OrdersList::SearchResult OrdersList::search(const QString &text)
{
    SearchResult r;
    if (text.isEmpty()) return r;
    r.searched = true;
    // Remembered by its number: the search may change the order of the list.
    const qint64 remembered = currentRow() ? currentRow()->nr : -1;
    auto backToRemembered = [&] {
        m_current = remembered >= 0 ? rowOfNr(remembered) : (count() > 0 ? count() - 1 : -1);
    };
    bool numeric = false;
    // Only text that parses wholly as a number searches by number, e.g. " 42 " after trimming
    // does, "42а" searches names.
    const qint64 num = text.trimmed().toLongLong(&numeric);
    if (numeric) {
        setSort(OrderSort::ByNum);
        // m_byNum is sorted by Num, so partition_point gives the first row with Num at least num;
        // only an exact match counts, e.g. numbers 3, 5, 8 and text "6" land on 8 and count as not
        // found.
        const auto it = std::partition_point(m_byNum.begin(), m_byNum.end(),
                                             [&](int i) { return m_rows[size_t(i)].num < num; });
        r.found = it != m_byNum.end() && m_rows[size_t(*it)].num == num;
        if (r.found)
            m_current = int(it - m_byNum.begin());
        else
            backToRemembered();
    } else {
        setSort(OrderSort::ByName);
        // Folded as the stored keys are, so the binary search over m_byName agrees with how it was
        // sorted.
        const QString key = sortKey(text);
        const auto it = std::partition_point(m_byName.begin(), m_byName.end(),
                                             [&](int i) { return m_rows[size_t(i)].key < key; });
        if (it == m_byName.end()) {
            // At the end of the table: the list stays where it was.
            backToRemembered();
        } else {
            // The list moves to the first name at or after the text even when none starts with it,
            // e.g. keys "абв" and "где" with text "в" stop on "где", not found.
            m_current = int(it - m_byName.begin());
            r.found = m_rows[size_t(*it)].key.startsWith(key);
        }
    }
    r.color = r.found ? SearchFoundColor : SearchMissColor;
    return r;
}

QString OrdersList::deleteQuestion() const
{
    const OrderRow *o = currentRow();
    if (!o) return {};
    return QStringLiteral("Удалить проект №%1 от %2")
        .arg(o->num)
        .arg(QLocale().toString(o->dat, QLocale::ShortFormat));
}

bool OrdersList::deleteCurrent(QString *error)
{
    const OrderRow *o = currentRow();
    if (!o) return false;
    const qint64 nr = o->nr;
    const int row = m_current;
    // The list itself is changed only after the commit, so a failed delete leaves both the base
    // and the list as they were.
    try {
        db::Transaction tx(m_db);
        DeleteOrderRows(m_db, nr);
        m_db.execute(QStringLiteral("delete from orders where Nr = ?"), {nr});
        db::LogDeletion(m_db, QStringLiteral("orders"), nr);
        tx.commit();
    } catch (const std::exception &e) {
        if (error) *error = QString::fromUtf8(e.what());
        return false;
    }
    // The rows after it move up one place in both orders.
    const int stored = order()[size_t(row)];
    m_rows.erase(m_rows.begin() + stored);
    // Every index above the erased one shifts down by one, e.g. erasing m_rows[2] turns index 4
    // into 3 in both vectors.
    for (std::vector<int> *o : {&m_byName, &m_byNum}) {
        o->erase(std::remove(o->begin(), o->end(), stored), o->end());
        for (int &i : *o)
            if (i > stored) --i;
    }
    // The order that followed now sits at the same position; after deleting the last row the new
    // last one is current, or -1 for an empty list.
    m_current = row < count() ? row : count() - 1;
    return true;
}

} // namespace orders
