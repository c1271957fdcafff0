// A stored order built as the title sheet and --order-lines show it: its rates and price list,
// the cabinets merged into lines, the stored accessory line, the section's addition and the
// totals; an order that does not exist is refused.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "demoorders.h"
#include "maketloader.h"
#include "orderheader.h"
#include "orderload.h"
#include "orderstore.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace orders;
namespace demo = geometry::demo;

class OrderLoadTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QString err;
        QVERIFY2(app::CreateDemoBase(m_dir.path(), {geometry::FillDemoCatalogue}, &err), qPrintable(err));
        app::session().BasePath = m_dir.path();
        QVERIFY(app::OpenDataBase());
        app::setMessageHandler(
            [](const QString &, short, short, const QString &) { return short(app::ResultFirst); });
    }
    void cleanupTestCase()
    {
        app::CloseDataBase();
        app::setMessageHandler(nullptr);
    }

    void storedOrderComesBackWithItsFigures()
    {
        db::Database &database = *db::current();
        app::session().PriceList = 1;
        OrderHeader h = NewOrderHeader(app::session(), ReadRoomDefaults(database), QDate(2026, 12, 13));
        h.name = QStringLiteral("Смирнова");
        h.dollar = 30;
        h.euro = 33;
        h.add[0] = {0, 5, 0};
        WriteOrderHeader(database, h);
        {
            scene::Scene s(&app::session());
            for (int k = 0; k < 2; ++k) {
                const scene::BuildResult b =
                    geometry::LoadCatalogueObject(s, demo::object(demo::SuiteModern, demo::Base600),
                                                  scene::Placement{600.0f + 700 * k, 0, 500, 0, 0});
                QVERIFY2(b.index >= 0, qPrintable(b.reason));
            }
            StoredAccessory a;
            a.object = demo::object(demo::SuiteModern, demo::Base600);
            a.quantity = 2;
            a.price = 10;
            a.unit = 1;
            QVERIFY(SaveScene(s, h.nr, {a}).ok);
        }
        scene::Scene loaded(&app::session());
        const OrderLoadResult r = LoadOrderWithLines(loaded, h.nr);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.header.name, QStringLiteral("Смирнова"));
        QCOMPARE(app::session().CurrRate[0], 30.0f);
        // The two equal cabinets make one line of two.
        const SectionLines &first = r.lines.section(1);
        QCOMPARE(int(first.Lines.size()), 1);
        QCOMPARE(first.Lines[0].Qty, 2.0f);
        QCOMPARE(first.AddRate, 5.0f);
        const SectionLines &third = r.lines.section(3);
        QCOMPARE(int(third.Lines.size()), 1);
        QCOMPARE(third.Lines[0].Sum, 20.0f);
        // The same figures as the printer's last row.
        const QString text = LinesText(r.lines);
        QVERIFY(text.endsWith(QStringLiteral("to pay\t%1\n").arg(PlainNumber(r.lines.ToPay, 2))));
        QVERIFY(r.lines.ToPay > 0);
    }

    void demoOrdersOpenWithTheirFeatures()
    {
        QString error;
        QVERIFY2(StoreDemoOrders(&error), qPrintable(error));
        auto nrOf = [](const QString &name) {
            return db::current()
                ->scalar(QStringLiteral("select Nr from orders where Name = ?"), {name})
                .toLongLong();
        };
        scene::Scene kitchen(&app::session());
        const OrderLoadResult first =
            LoadOrderWithLines(kitchen, nrOf(QStringLiteral("Демонстрационная кухня")));
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(!first.lines.section(1).Lines.empty());
        QVERIFY(kitchen.WallCount() >= 4);

        scene::Scene corner(&app::session());
        const OrderLoadResult second =
            LoadOrderWithLines(corner, nrOf(QStringLiteral("Угловая кухня (демонстрация)")));
        QVERIFY2(second.ok, qPrintable(second.error + second.messages.join('\n')));
        QCOMPARE(second.header.priceListNr, 2);
        QCOMPARE(corner.WallCount(), 6);
        const SectionLines &s1 = second.lines.section(1);
        QCOMPARE(s1.AddRate, 10.0f);
        QCOMPARE(second.lines.section(3).DisRate, 3.0f);
        bool special = false, pair = false;
        for (const OrderLine &l : s1.Lines) {
            special = special || l.Special;
            pair = pair || l.Qty == 2.0f;
        }
        QVERIFY2(special, "the widened cabinet is made to order");
        QVERIFY2(pair, "the two equal cabinets share a line");
        QVERIFY(!second.lines.section(3).Lines.empty());
        // Stored with one OrderItem row per line of each section.
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(
                db::current()
                    ->scalar(QStringLiteral("select count(*) from OrderItem where OrderNr = ? and Side = ?"),
                             {second.header.nr, k})
                    .toInt(),
                int(second.lines.section(k).Lines.size()));
    }

    // Section 3 comes back in the order the title sheet showed it when the order was stored: the
    // new order's delivery line, lines picked by hand, two lines of one accessory.
    void accessoryLinesKeepTheirOrder()
    {
        db::Database &database = *db::current();
        app::session().PriceList = 1;
        OrderHeader h = NewOrderHeader(app::session(), ReadRoomDefaults(database), QDate(2026, 12, 13));
        h.name = QStringLiteral("Орлова");
        scene::Scene s(&app::session());
        QVERIFY(geometry::LoadCatalogueObject(s, demo::object(demo::SuiteModern, demo::Base600),
                                              scene::Placement{600, 0, 500, 0, 0})
                    .ok());
        OrderLines lines;
        StartNewOrderLines(lines, 1);
        // Picked as the picker hands them over (its marked group, none when nothing is marked).
        const std::pair<int, QString> picked[] = {
            {demo::FirstAccessory + 7, QString()},
            {demo::FirstAccessory, QStringLiteral("Петли и подъёмники")},
            {demo::FirstAccessory + 3, QString()},
            {demo::FirstAccessory, QString()}};
        float qty = 1;
        for (const auto &[nr, group] : picked) {
            OrderLine l = AccessoryLine(nr, 1, group);
            l.Qty = qty++;
            l.recalcSum();
            lines.section(3).Lines.push_back(l);
        }
        ReFillData(s, lines);
        auto order = [](const OrderLines &l) {
            QStringList v;
            for (const OrderLine &x : l.section(3).Lines)
                v << QStringLiteral("%1 x%2").arg(x.ObjIdx.empty() ? -1 : x.ObjIdx[0]).arg(x.Qty);
            return v;
        };
        const QStringList shown = order(lines);
        QVERIFY(shown.size() >= 5);
        const StoreOrderResult stored = StoreOrder(database, s, h, lines);
        QVERIFY2(stored.ok, qPrintable(stored.error));

        for (int round = 0; round < 2; ++round) { // opened, and opened again after storing it unchanged
            scene::Scene loaded(&app::session());
            OrderLoadResult r = LoadOrderWithLines(loaded, h.nr);
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(order(r.lines), shown);
            QVERIFY(StoreOrder(database, loaded, r.header, r.lines).ok);
        }
    }

    void missingOrderIsRefused()
    {
        scene::Scene s(&app::session());
        const OrderLoadResult r = LoadOrderWithLines(s, 424242);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Заказ № 424242 не найден"));
    }

    void commandLineNamesTheOrder()
    {
        QCOMPARE(app::ParseCommandLine({"--order-lines", "17"}).orderLines, 17);
        QVERIFY(!app::ParseCommandLine({"--order-lines", "abc"}).error.isEmpty());
        QVERIFY(!app::ParseCommandLine({"--order-lines"}).error.isEmpty());
        QCOMPARE(app::ParseCommandLine({"--copy-order", "5"}).copyOrder, 5);
        QCOMPARE(app::ParseCommandLine({"--copy-order", "5"}).orderLines, -1);
        QVERIFY(!app::ParseCommandLine({"--copy-order", "-2"}).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(OrderLoadTest)
#include "orderload_test.moc"
