// The money of an order opened from the base: numbers no order can hold are refused with their
// row when the order is read (never a "nan" to pay), a new or derived order is credited to the
// designer of the start screen whatever order was opened before, and a new order that is
// cancelled keeps the open order's rates.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
#include "orderheader.h"
#include "orderload.h"
#include "programbuilders.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "startup.h"
#include "titlesheet.h"
#include "utilities.h"
#include "workspace.h"

#include "support/testbase.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace orders;
namespace demo = geometry::demo;

class OrderMoneyTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    QTemporaryDir m_dir;
    QStringList m_msgs;
    short m_answer = app::ResultFirst;

    // A stored order of designer `trader` at 30 / 33 with two equal cabinets and an accessory line.
    qint64 storeOrder(int trader)
    {
        db::Database &database = m_base.database();
        OrderHeader h = NewOrderHeader(m_base.session, ReadRoomDefaults(database), QDate(2026, 12, 13));
        h.name = QStringLiteral("Орлова");
        h.trader = trader;
        h.dollar = 30;
        h.euro = 33;
        h.add[0] = {0, 5, 0};
        WriteOrderHeader(database, h);
        scene::Scene s(m_base.workspace());
        for (int k = 0; k < 2; ++k) {
            const scene::BuildResult b =
                geometry::LoadCatalogueObject(s, demo::object(demo::SuiteModern, demo::Base600),
                                              scene::Placement{600.0f + 700 * k, 0, 500, 0, 0});
            if (b.index < 0) return -1;
        }
        StoredAccessory a;
        a.object = demo::object(demo::SuiteModern, demo::Base600);
        a.quantity = 2;
        a.price = 10;
        a.unit = 1;
        if (!SaveScene(s, h.nr, {a}).ok) return -1;
        return h.nr;
    }

private slots:
    void initTestCase()
    {
        QString err;
        QVERIFY2(m_base.create(m_dir.path(), &err), qPrintable(err));
        app::setMessageHandler([this](const QString &text, short, short, const QString &) -> short {
            m_msgs << text;
            return m_answer;
        });
    }
    void cleanupTestCase()
    {
        m_base.close();
        app::setMessageHandler(nullptr);
    }
    void init()
    {
        m_msgs.clear();
        m_answer = app::ResultFirst;
        m_base.session.DesignerNr = 1;
        m_base.session.DefaultPriceList = 1;
        app::SetPriceList(1, m_base.session.PriceList);
    }

    // A stored quantity, price, extra amount, rate or percentage beyond any order reads as nothing
    // (a rate as 1), and the message names the row and the field; the totals stay numbers.
    void impossibleNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("told");
        QTest::newRow("accessory quantity") << "update OrderObj set Height = 1e308 where Type = 250"
                                            << "строка 3, объект # %1: недопустимое число Height";
        QTest::newRow("cabinet extra amount") << "update OrderObj set AddSum = 1e308 where Type <> 250"
                                              << "строка 1, объект # %1: недопустимое число AddSum";
        QTest::newRow("cabinet price") << "update OrderObj set Price = -1e40 where Type <> 250"
                                       << "строка 2, объект # %1: недопустимое число Price";
        QTest::newRow("dollar rate") << "update orders set Dollar = 1e308"
                                     << "недопустимое число Dollar";
        QTest::newRow("addition") << "update orders set add1rate = 1e300"
                                  << "недопустимое число add1rate";
    }
    void impossibleNumbersAreRefused()
    {
        QFETCH(QString, update);
        QFETCH(QString, told);
        const qint64 nr = storeOrder(1);
        QVERIFY(nr > 0);
        m_base.database().execute(update +
                                      (update.contains(QStringLiteral("where")) ? QStringLiteral(" and ")
                                                                                : QStringLiteral(" where ")) +
                                      (update.contains(QStringLiteral("orders"))
                                           ? QStringLiteral("Nr = ?")
                                           : QStringLiteral("OrderNr = ?")),
                                  {nr});
        scene::Scene s(m_base.workspace());
        const OrderLoadResult r = LoadOrderWithLines(s, nr);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString expected = told.contains(QStringLiteral("%1"))
                                     ? told.arg(demo::object(demo::SuiteModern, demo::Base600))
                                     : told;
        QVERIFY2(r.messages.join('\n').contains(expected), qPrintable(r.messages.join('\n')));
        QVERIFY(std::isfinite(r.lines.ToPay));
        QVERIFY(r.lines.ToPay > 0);
        const QString text = LinesText(r.lines);
        QVERIFY2(!text.contains(QStringLiteral("nan")) && !text.contains(QStringLiteral("inf")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("-9223372036854775808")));
    }

    // Opening an order of another designer does not change who new and derived orders are for.
    void newOrdersAreTheStartScreenDesigners()
    {
        const qint64 nr = storeOrder(2);
        QVERIFY(nr > 0);
        scene::Scene s(m_base.workspace());
        TitleSheet sheet(s);
        QVERIFY(sheet.OpenOrder(nr));
        QCOMPARE(sheet.Header.trader, 2);
        sheet.DeriveOrder(QDate(2026, 12, 14));
        QCOMPARE(sheet.Header.trader, 1);
        m_answer = app::ResultSecond; // do not store the derived order
        QVERIFY(sheet.NewOrder(QDate(2026, 12, 14)));
        QCOMPARE(sheet.Header.trader, 1);
        QCOMPARE(m_base.session.DesignerNr, short(1));
    }

    // "Создать новый заказ" then "Отмена": the open order keeps its rates for its totals (and its
    // store), not those of setup.
    void cancelledNewOrderKeepsTheOrdersRates()
    {
        const qint64 nr = storeOrder(1);
        QVERIFY(nr > 0);
        m_base.database().execute(QStringLiteral("update setup set Dollar = 90, Euro = 99"));
        scene::Scene s(m_base.workspace());
        TitleSheet sheet(s);
        QVERIFY(sheet.OpenOrder(nr));
        const double toPay = sheet.Lines.ToPay;
        sheet.SetChanged();
        m_answer = app::ResultCancel;
        QVERIFY(!sheet.NewOrder());
        QCOMPARE(m_base.session.CurrRate[0], 30.0f);
        QCOMPARE(m_base.session.CurrRate[1], 33.0f);
        sheet.RefillLines();
        sheet.RatesChanged();
        QCOMPARE(sheet.Lines.ToPay, toPay);
        QCOMPARE(sheet.Header.dollar, 30.0f);
        // Answered "Нет": the new order takes the rates of setup.
        m_answer = app::ResultSecond;
        QVERIFY(sheet.NewOrder());
        QCOMPARE(m_base.session.CurrRate[0], 90.0f);
        QCOMPARE(sheet.Header.dollar, 90.0f);
    }
};

QTEST_MAIN(OrderMoneyTest)
#include "ordermoney_test.moc"
