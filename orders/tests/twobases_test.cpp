// Two bases open in one process, each in a workspace of its own: a stored order copied from one
// into the other with all its rows (the other's numbering, nothing half-written when it fails or
// when the other base lacks a catalogue object the order needs), and an order priced and stored
// in one base while the other, with other prices, is open beside it.

#include "database.h"
#include "democatalogue.h"
#include "demoorders.h"
#include "orderheader.h"
#include "orderlines.h"
#include "orderstore.h"
#include "pricecalc.h"
#include "room.h"
#include "scene.h"
#include "utilities.h"

#include "support/testbase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orders;
namespace demo = geometry::demo;

namespace
{

const char *const kOrderTables[] = {"OrderObj",     "OrderItem", "OrderFasade",  "OrderWP",
                                    "OrderWPcoord", "OrderDesk", "OrderLlPiece", "OrderXObjlNC"};

// The rows of an order in every order table, as text, without the fields that name the order.
QStringList orderRows(db::Database &database, qint64 nr)
{
    QStringList out;
    auto dump = [&](const QString &table, const QString &key) {
        auto rs = database.query(
            QStringLiteral("select * from %1 where %2 = ? order by rowid").arg(table, key), {nr});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fields;
            for (const QString &f : rs->fieldNames())
                if (f.compare(key, Qt::CaseInsensitive) != 0 && f != QLatin1String("Num"))
                    fields << f + QLatin1Char('=') + rs->value(f).toString();
            out << table + QLatin1Char(':') + fields.join(QLatin1Char('|'));
        }
    };
    dump(QStringLiteral("orders"), QStringLiteral("Nr"));
    for (const char *t : kOrderTables)
        dump(QLatin1String(t), QStringLiteral("OrderNr"));
    return out;
}

// The row count of every order table.
QString rowCounts(db::Database &database)
{
    QStringList counts{database.scalar(QStringLiteral("select count(*) from orders")).toString()};
    for (const char *t : kOrderTables)
        counts << database.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toString();
    return counts.join(QLatin1Char(' '));
}

qint64 orderNamed(db::Database &database, const QString &name)
{
    return database.scalar(QStringLiteral("select Nr from orders where Name = ?"), {name}).toLongLong();
}

} // namespace

class TwoBasesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dirA, m_dirB;
    testbase::TestBase m_a, m_b;

    const QString kCorner = QStringLiteral("Угловая кухня (демонстрация)");

private slots:
    void init()
    {
        app::setMessageHandler(
            [](const QString &, short, short, const QString &) { return short(app::ResultFirst); });
        m_dirA = std::make_unique<QTemporaryDir>();
        m_dirB = std::make_unique<QTemporaryDir>();
        QString error;
        QVERIFY2(m_a.create(m_dirA->path(), &error), qPrintable(error));
        QVERIFY2(m_b.create(m_dirB->path(), &error), qPrintable(error));
        QVERIFY2(StoreDemoOrders(m_a.workspace(), &error), qPrintable(error));
    }
    void cleanup()
    {
        m_b.close();
        m_a.close();
        app::setMessageHandler({});
    }

    // The copy has the same rows as the stored order, under the target's next Nr and number; the
    // source is not changed.
    void copiedOrderHasTheSameRows()
    {
        db::Database &a = m_a.database();
        db::Database &b = m_b.database();
        // The target has orders of its own: the copy is numbered after them.
        QString error;
        QVERIFY2(StoreDemoOrders(m_b.workspace(), &error), qPrintable(error));
        b.execute(QStringLiteral("update orders set Num = 40 where Nr = 2"));
        const qint64 nr = orderNamed(a, kCorner);
        const QStringList before = orderRows(a, nr);
        QVERIFY(before.size() > 5);
        const QString sourceCounts = rowCounts(a);

        const CopyToBaseResult r = CopyOrderToBase(a, b, nr);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.nr, qint64(3));
        QCOMPARE(r.num, qint64(41));
        QVERIFY(r.missing.empty());
        QCOMPARE(orderRows(b, r.nr), before);
        QCOMPARE(b.scalar(QStringLiteral("select Num from orders where Nr = ?"), {r.nr}).toLongLong(),
                 qint64(41));
        QCOMPARE(rowCounts(a), sourceCounts);
        QCOMPARE(orderRows(a, nr), before);
    }

    // Nothing is written into the target when the order cannot be copied whole: an order that is
    // not there, a catalogue object the target lacks (named with its number and name), a row the
    // target refuses half way.
    void failedCopyWritesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown order") << "unknown" << QStringLiteral("Заказ № 99 не найден");
        QTest::newRow("missing handle")
            << "handle" << QStringLiteral("нет объектов каталога: № %1 «").arg(demo::HandleBar);
        QTest::newRow("row refused") << "trigger" << QStringLiteral("Заказ не скопирован: ");
    }
    void failedCopyWritesNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        db::Database &a = m_a.database();
        db::Database &b = m_b.database();
        qint64 nr = orderNamed(a, kCorner);
        QString handleName;
        if (damage == "unknown") nr = 99;
        if (damage == "handle") {
            handleName = a.scalar(QStringLiteral("select Name from object where Nr = ?"), {demo::HandleBar})
                             .toString();
            QVERIFY(!handleName.isEmpty());
            b.execute(QStringLiteral("delete from object where Nr = ?"), {demo::HandleBar});
        }
        if (damage == "trigger")
            b.execute(QStringLiteral("create trigger refuse before insert on OrderFasade "
                                     "begin select raise(abort, 'refused'); end"));
        const QString counts = rowCounts(b);

        const CopyToBaseResult r = CopyOrderToBase(a, b, nr);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
        QCOMPARE(rowCounts(b), counts);
        QCOMPARE(b.inTransaction(), false);
        if (damage == "handle") {
            QCOMPARE(int(r.missing.size()), 1);
            QCOMPARE(r.missing.front().nr, qint64(demo::HandleBar));
            QCOMPARE(r.missing.front().name, handleName);
            QVERIFY(r.error.contains(handleName));
        }
    }

    // The same kitchen priced in both bases at once: each workspace reads the prices of its own
    // base, and each order is stored into its own base alone.
    void eachWorkspacePricesFromItsOwnBase()
    {
        db::Database &a = m_a.database();
        db::Database &b = m_b.database();
        b.execute(QStringLiteral("update price set Price = Price * 3 + 1"));
        const QString countsA = rowCounts(a);

        m_a.session.PriceList = m_b.session.PriceList = 1;
        scene::Scene sa(m_a.workspace()), sb(m_b.workspace());
        QString error;
        QVERIFY2(BuildDemoCornerKitchen(sa, &error), qPrintable(error));
        QVERIFY2(BuildDemoCornerKitchen(sb, &error), qPrintable(error));
        OrderLines la, lb;
        for (OrderLines *l : {&la, &lb}) {
            StartNewOrderLines(l == &la ? a : b, *l, 1);
            l->section(3).Lines.front().Qty = 2;
        }
        RepriceOrder(sb, lb);
        RepriceOrder(sa, la);
        QCOMPARE(la.section(1).Lines.size(), lb.section(1).Lines.size());
        QVERIFY(!la.section(1).Lines.empty());
        for (int s = 1; s <= 3; ++s)
            for (size_t i = 0; i < la.section(s).Lines.size(); ++i) {
                const OrderLine &x = la.section(s).Lines[i], &y = lb.section(s).Lines[i];
                QCOMPARE(y.Art, x.Art);
                if (x.Price == 0) continue;
                QCOMPARE(y.Price, x.Price * 3 + 1);
            }

        OrderHeader hb = NewOrderHeader(m_b.session, ReadRoomDefaults(b), QDate(2026, 12, 13));
        hb.name = QStringLiteral("Во второй базе");
        const StoreOrderResult stored = StoreOrder(b, sb, hb, lb);
        QVERIFY2(stored.ok, qPrintable(stored.error));
        QCOMPARE(rowCounts(a), countsA);
        QCOMPARE(orderNamed(a, hb.name), qint64(0));
        // The stored lines carry the second base's prices.
        const OrderLine &first = lb.section(1).Lines.front();
        QCOMPARE(b.scalar(QStringLiteral("select Price from OrderItem where OrderNr = ? and Side = 1 "
                                         "order by rowid limit 1"),
                          {hb.nr})
                     .toFloat(),
                 first.Price);
        QCOMPARE(PriceOf(b, 1, first.ObjIdx.empty() ? 0 : sb.SceneObjs[size_t(first.ObjIdx[0])].Object).Price,
                 first.Price);
    }
};

QTEST_MAIN(TwoBasesTest)
#include "twobases_test.moc"
