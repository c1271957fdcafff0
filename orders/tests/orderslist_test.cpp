// The orders list: name and number order, the find box's search (found, missed, at the end of the
// table), deleting an order with every row of it in one transaction and its note in the
// replication log, and the window driven offscreen as a user would.

#include "button.h"
#include "database.h"
#include "demodata.h"
#include "forder.h"
#include "orderslist.h"
#include "utilities.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace orders;

namespace
{

// An order row for the fixture: nr is the key, num the number shown to the user, and name the
// customer.
struct Order {
    qint64 nr, num;
    const char *name;
};
// Stored in neither name nor number order.
const Order kOrders[] = {
    {1, 105, "Петров"}, {2, 101, "Иванова"}, {3, 110, "Сидоров"}, {4, 103, "Иванов"}, {5, 120, "Яковлев"}};

} // namespace

// init builds a fresh base and list before every test function, so a delete in one test does not
// affect the next.
class OrdersListTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<db::Database> m_db;
    // The list is optional so it can be created after the rows are inserted and destroyed before
    // the base.
    std::optional<OrdersList> m_list;
    QStringList m_msgs;
    short m_answer = app::ResultFirst;

    // The list is valid only between init and cleanup.
    OrdersList &list() { return *m_list; }
    // An empty name means there is no current row.
    QString currentName() { return list().currentRow() ? list().currentRow()->name : QString(); }
    // The table name is spliced in with arg because an SQL placeholder cannot stand for a table
    // name; only the order number is bound.
    int rowsOf(const QString &table, qint64 nr)
    {
        return m_db->scalar(QStringLiteral("select count(*) from %1 where OrderNr = ?").arg(table), {nr})
            .toInt();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = db::Database::create(m_dir->filePath(QStringLiteral("Data.db")));
        // A DeletesTable row naming the orders table is inserted before any order.
        app::InsertRow(*m_db, QStringLiteral("DeletesTable"), {{"Nr", 1}, {"Name", "orders"}});
        for (const Order &o : kOrders) {
            // The day of the month equals nr, so order 2 is dated the 2nd, which the delete
            // question shows.
            app::InsertRow(*m_db, QStringLiteral("orders"),
                           {{"Nr", o.nr},
                            {"Num", o.num},
                            {"Dat", QDate(2026, 12, int(o.nr))},
                            {"Name", QString::fromUtf8(o.name)}});
            // Each order gets one row in each of the five order tables, so deleting can be checked
            // table by table.
            for (const char *t : {"OrderObj", "OrderItem", "OrderFasade", "OrderWP", "OrderLlPiece"})
                app::InsertRow(*m_db, QString::fromLatin1(t), {{"OrderNr", o.nr}});
        }
        // The list is built on the filled base and reload reads the five orders.
        m_list.emplace(*m_db);
        list().reload();
        m_msgs.clear();
        m_answer = app::ResultFirst;
        // Each message text is recorded and answered with m_answer, which a test sets before the
        // question is asked.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_msgs << text;
            return m_answer;
        });
    }
    void cleanup()
    {
        // The list is destroyed before the base it was built on.
        m_list.reset();
        m_db.reset();
        app::setMessageHandler(nullptr);
    }

    void startsByNameOnTheLast()
    {
        QCOMPARE(list().count(), 5);
        QCOMPARE(list().sort(), OrderSort::ByName);
        QStringList names;
        for (int i = 0; i < list().count(); ++i)
            names << list().row(i).name;
        // In name order, "Иванов" sorts before "Иванова" because it is its prefix.
        QCOMPARE(names, QStringList({"Иванов", "Иванова", "Петров", "Сидоров", "Яковлев"}));
        QCOMPARE(currentName(), QStringLiteral("Яковлев"));
        // Sorting by number keeps the current order.
        list().setCurrent(2);
        // setSort returns true only when the sort changes, so the repeated call returns false.
        QVERIFY(list().setSort(OrderSort::ByNum));
        QVERIFY(!list().setSort(OrderSort::ByNum));
        // Row 2 in name order was Петров, and it stays current after the sort changes.
        QCOMPARE(currentName(), QStringLiteral("Петров"));
        QCOMPARE(list().row(0).num, 101);
    }

    // Russian names sort by the alphabet, whatever their case, with Ё among the Е; the search
    // finds them with either letter.
    void namesSortByTheAlphabet()
    {
        const char *more[] = {"Ёлкин", "Егоров", "Жуков", "ёжиков", "Абрамов"};
        qint64 nr = 10;
        // The insert and ++nr are joined by the comma operator, so Nr runs from 10 to 14 and Num
        // from 210 to 214.
        for (const char *name : more)
            app::InsertRow(*m_db, QStringLiteral("orders"),
                           {{"Nr", nr},
                            {"Num", 200 + nr},
                            {"Dat", QDate(2026, 12, 1)},
                            {"Name", QString::fromUtf8(name)}}),
                ++nr;
        list().reload();
        QStringList names;
        for (int i = 0; i < list().count(); ++i)
            names << list().row(i).name;
        // Case is ignored and Ё sorts as Е, so Егоров, ёжиков and Ёлкин order by their second
        // letters г, ж and л.
        QCOMPARE(names, QStringList({"Абрамов", "Егоров", "ёжиков", "Ёлкин", "Жуков", "Иванов", "Иванова",
                                     "Петров", "Сидоров", "Яковлев"}));
        for (const QString &text : {QStringLiteral("ЁЛ"), QStringLiteral("ЕЛ")}) {
            QVERIFY(list().search(text).found);
            QCOMPARE(currentName(), QStringLiteral("Ёлкин"));
        }
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("sort");
        QTest::newRow("number found") << "110" << true << "Сидоров" << int(OrderSort::ByNum);
        // After a miss, the current row returns to the one set before the search (Петров).
        QTest::newRow("number missed: back to the remembered")
            << "111" << false << "Петров" << int(OrderSort::ByNum);
        QTest::newRow("name prefix") << "ИВАНОВА" << true << "Иванова" << int(OrderSort::ByName);
        // With no exact name, the first name at or after the text is taken, here Иванов.
        QTest::newRow("first name at or after the text")
            << "ИВ" << true << "Иванов" << int(OrderSort::ByName);
        // Сидоров is the first name after "Р" but does not start with it, so the search reports a
        // miss yet moves to Сидоров.
        QTest::newRow("after the text but no prefix") << "Р" << false << "Сидоров" << int(OrderSort::ByName);
        // "ЯЯ" sorts after every name, so nothing is found and the current row stays on Петров.
        QTest::newRow("past the end: stays") << "ЯЯ" << false << "Петров" << int(OrderSort::ByName);
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QString, current);
        QFETCH(int, sort);
        // Row 2 in name order is set as current before each search.
        list().setCurrent(2); // Петров
        const OrdersList::SearchResult r = list().search(text);
        QVERIFY(r.searched);
        QCOMPARE(r.found, found);
        QCOMPARE(r.color, found ? SearchFoundColor : SearchMissColor);
        QCOMPARE(currentName(), current);
        QCOMPARE(int(list().sort()), sort);
        // Empty text is not searched at all.
        QVERIFY(!list().search(QString()).searched);
    }

    void deleteTakesEveryRowAndLogsIt()
    {
        // In name order, row 1 is Иванова, which has Nr 2 and Num 101.
        list().setCurrent(1); // Иванова, Nr 2
        QCOMPARE(list().deleteQuestion(), QStringLiteral("Удалить проект №101 от ") +
                                              QLocale().toString(QDate(2026, 12, 2), QLocale::ShortFormat));
        QVERIFY(list().deleteCurrent());
        for (const char *t : {"OrderObj", "OrderItem", "OrderFasade", "OrderWP", "OrderLlPiece"})
            QCOMPARE(rowsOf(QString::fromLatin1(t), 2), 0);
        // Order 1's rows are untouched by the delete.
        QCOMPARE(rowsOf(QStringLiteral("OrderObj"), 1), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from orders where Nr = 2")).toInt(), 0);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from deletes where Nr = 2")).toInt(), 1);
        // The list stays on the order that followed.
        QCOMPARE(currentName(), QStringLiteral("Петров"));
        // Deleting the last order leaves the list on the new last one.
        list().setCurrent(list().count() - 1);
        QVERIFY(list().deleteCurrent());
        QCOMPARE(currentName(), QStringLiteral("Сидоров"));
    }

    void failedDeleteKeepsEverything()
    {
        // A statement that fails in the middle: the rows deleted before it come back.
        m_db->execute(QStringLiteral("create trigger refuse before delete on OrderFasade begin "
                                     "select raise(abort, 'refused'); end"));
        // In name order, row 2 is Петров, which has Nr 1.
        list().setCurrent(2);
        QString error;
        QVERIFY(!list().deleteCurrent(&error));
        QVERIFY(error.contains(QStringLiteral("refused")));
        // Order 1's OrderObj row is back after the failure, so the earlier deletes were rolled
        // back.
        QCOMPARE(rowsOf(QStringLiteral("OrderObj"), 1), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from orders")).toInt(), 5);
        QCOMPARE(list().count(), 5);
    }

    void windowAsAUserUsesIt()
    {
        fOrder w(*m_db);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral(" Список заказов"));
        // The window opens on the last row in name order, row 4.
        QCOMPARE(w.TDB()->model()->rowCount(), 5);
        QCOMPARE(w.TDB()->currentIndex().row(), 4);
        // The headings name the columns; the sort column is marked.
        QCOMPARE(w.TDB()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата"));
        // The customer column is the sort column, so its heading carries ▲.
        QCOMPARE(w.TDB()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Заказчик ▲"));
        // Typing is upper-cased and finds the customer.
        for (const QString &ch : {QStringLiteral("с"), QStringLiteral("и")}) {
            // The keys carry only text, typed in lower case, to show that the box upper-cases what
            // it receives.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QCoreApplication::sendEvent(w.tFind(), &key);
        }
        QCOMPARE(w.tFind()->text(), QStringLiteral("СИ"));
        QCOMPARE(w.list().currentRow()->name, QStringLiteral("Сидоров"));
        // A found search colours the box text green (0, 128, 0).
        QCOMPARE(w.tFind()->palette().color(QPalette::Text), QColor(0, 128, 0));
        // Сидоров is row 3 in name order.
        QCOMPARE(w.TDB()->currentIndex().row(), 3);
        // A heading click sorts by number.
        w.sortByColumn(1);
        QCOMPARE(w.list().sort(), OrderSort::ByNum);
        QCOMPARE(w.TDB()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Номер ▲"));
        // Deleting asks; "Нет" keeps the order.
        m_answer = app::ResultSecond;
        w.deleteOrder();
        // Exactly one question was asked, and the order stayed.
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(w.TDB()->model()->rowCount(), 5);
        m_answer = app::ResultFirst;
        w.deleteOrder();
        QCOMPARE(w.TDB()->model()->rowCount(), 4);
        // OK hands the current order on, unless the title sheet keeps its own.
        QSignalSpy chosen(&w, &fOrder::orderChosen);
        // A leave check that returns false stops OK from emitting orderChosen.
        w.setLeaveCheck([] { return false; });
        w.show();
        w.ok();
        QCOMPARE(chosen.size(), 0);
        // With the leave check cleared, OK goes ahead.
        w.setLeaveCheck({});
        w.show();
        // Opened again, the list begins with an empty search box.
        QVERIFY(w.tFind()->text().isEmpty());
        QCOMPARE(w.tFind()->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
        const qint64 nr = w.list().currentRow()->nr;
        // OK hides the window and emits the current order's nr.
        w.ok();
        QVERIFY(!w.isVisible());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toLongLong(), nr);
    }
};

// The window test needs a full QApplication, which QTEST_MAIN provides when widgets are linked.
QTEST_MAIN(OrdersListTest)
#include "orderslist_test.moc"
