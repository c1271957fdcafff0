// Prices from the price lists: the derivation of one list from another (its rounding, objects
// gone from the catalogue, one transaction), re-pricing an order for another list.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "orderlines.h"
#include "pricecalc.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include "support/testbase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orders;

// Tests deriving one price list from another and re-pricing an order, each against a fresh test
// database in a temporary folder. init builds the base and installs a message handler that records
// every text and title and answers with a fixed value. It then builds a scene over the base's
// workspace, and cleanup tears these down in reverse order. Helpers render a whole list as text,
// read one price, or overwrite a base-list price, so tests can compare lists before and after a
// call and check what CalcPrices told the user.
class PriceCalcTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    std::unique_ptr<QTemporaryDir> m_dir;
    // Held in an optional so each test gets a new scene in init and loses it in cleanup before the
    // base closes.
    std::optional<scene::Scene> m_fixture;
    QStringList m_msgs, m_titles;

    scene::Scene &scene() { return *m_fixture; }

    // Renders every record of one list as object, price, currency and dtchange, ordered by object
    // then rowid. Two snapshots therefore differ if any record was added, removed or rewritten,
    // even at the same price.
    QStringList listRows(int list)
    {
        QStringList rows;
        auto rs = m_base.database().query(
            QStringLiteral("select object, Price, CurrencyType, dtchange from price where pricegroup = ? "
                           "order by object, rowid"),
            {list});
        for (; !rs->eof(); rs->moveNext())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString(),
                             rs->value(3).toString());
        return rows;
    }
    double priceIn(int list, int object) { return double(PriceOf(m_base.database(), list, object).Price); }
    // Overwrites an object's price in list 1, which these tests use as the base list.
    void setBase(int object, double price)
    {
        m_base.database().execute(
            QStringLiteral("update price set Price = ? where pricegroup = 1 and object = ?"),
            {price, object});
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        QVERIFY2(m_base.create(m_dir->path(), &err), qPrintable(err));
        m_msgs.clear();
        m_titles.clear();
        // Keeps every message text and title so a test can check the last one shown; the fixed
        // return value answers any question.
        app::setMessageHandler([this](const QString &text, short, short, const QString &title) -> short {
            m_msgs << text;
            m_titles << title;
            return 6;
        });
        m_fixture.emplace(m_base.workspace());
    }
    void cleanup()
    {
        // The scene is released first because it was built over the base's workspace.
        m_fixture.reset();
        m_base.close();
        app::setMessageHandler(nullptr);
    }

    // The rounding depends on the result: 3.40 × 1.1 = 3.74 is under 5 and keeps one decimal,
    // giving 3.7. 4.99 × 2 = 9.98 is 5 or more and becomes the whole 10. 5 × 1.42 = 7.1 gives 7.
    // Factor 1 returns the base untouched, and a zero base stays zero.
    void derivedPrice_data()
    {
        QTest::addColumn<float>("base");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("derived");
        QTest::newRow("below 5: one decimal") << 3.40f << 1.1 << 3.7;
        QTest::newRow("5 and above: whole") << 120.f << 1.1 << 132.0;
        QTest::newRow("just below 5") << 4.99f << 2.0 << 10.0;
        QTest::newRow("exactly 5: whole") << 5.f << 1.42 << 7.0;
        QTest::newRow("factor 1 keeps decimals") << 7.35f << 1.0 << double(7.35f);
        QTest::newRow("no price stays none") << 0.f << 1.5 << 0.0;
        QTest::newRow("lower") << 250.f << 0.85 << 212.0;
    }
    void derivedPrice()
    {
        QFETCH(float, base);
        QFETCH(double, factor);
        QFETCH(double, derived);
        QCOMPARE(DerivedPrice(double(base), factor), derived);
    }

    // The target list gets the base list's prices with the factor of each object's section, its
    // currency, and new records where it had none; an object gone from the catalogue loses its
    // prices in every list.
    void derivesAList()
    {
        db::Database &d = m_base.database();
        setBase(101, 3.4); // a cabinet: "Мебель"
        setBase(102, 120); // "Мебель"
        setBase(2, 120);   // a handle: "Фурнитура"
        // List 3 loses its record for 103, so the derivation must create one; object 104 leaves
        // the catalogue, so its prices must go from every list.
        d.execute("delete from price where pricegroup = 3 and object = 103");
        d.execute("delete from object where Nr = 104");
        // Counted before the run: list 3 should end with one record per base record, less the one
        // for object 104.
        const int before = int(d.scalar("select count(*) from price where pricegroup = 1").toLongLong());

        // The factors go by section: 101 and 102 take 1.1 (3.4 → 3.7, 120 → 132), and the handle 2
        // takes 1.5 (120 → 180).
        QCOMPARE(CalcPrices(m_base.workspace(), 1, 3, {1.1, 1.2, 1.5, 1.0}), CalcResult::Done);
        QCOMPARE(m_msgs.last(), QStringLiteral("Пересчет цен успешно завершен"));
        // Compared with float 3.7 because the price comes back as a float widened to double.
        QCOMPARE(priceIn(3, 101), double(3.7f));
        QCOMPARE(priceIn(3, 102), 132.0);
        QCOMPARE(priceIn(3, 2), 180.0);
        QCOMPARE(PriceOf(m_base.database(), 3, 101).CurrencyType, std::uint8_t(0)); // the base list's dollars
        QVERIFY(PriceOf(m_base.database(), 3, 103).found);
        QCOMPARE(d.scalar("select count(*) from price where object = 104").toLongLong(), 0);
        QCOMPARE(int(d.scalar("select count(*) from price where pricegroup = 3").toLongLong()), before - 1);
        // A single record for 101 shows that an existing target record is updated, not duplicated.
        QCOMPARE(d.scalar("select count(*) from price where pricegroup = 3 and object = 101").toLongLong(),
                 1);

        // Once more: nothing changes, no record is touched.
        const QStringList rows = listRows(3);
        QTest::qWait(1100); // dtchange has whole seconds
        QCOMPARE(CalcPrices(m_base.workspace(), 1, 3, {1.1, 1.2, 1.5, 1.0}), CalcResult::Done);
        // Equal rows, dtchange included, prove that no record was rewritten when its derived price
        // was already in place.
        QCOMPARE(listRows(3), rows);
    }

    // A failure part-way leaves every list as it was (prices already derived, and those of an
    // object gone from the catalogue that were already removed) and tells why under "CalcPrices".
    void failureLeavesTheTargetUntouched()
    {
        db::Database &d = m_base.database();
        // Object 205 has no record in list 3, so the run must insert one, and the trigger below
        // refuses that insert; object 104's removal happens in the same run.
        d.execute("delete from price where pricegroup = 3 and object = 205");
        d.execute("delete from object where Nr = 104");
        const QStringList before = listRows(1) + listRows(2) + listRows(3);
        d.execute("create trigger refuse before insert on price when new.pricegroup = 3 and new.object = 205 "
                  "begin select raise(abort, 'refused by the test'); end");
        QString error;
        // Factor 2 for every section; the refusal comes back as Failed, with the database's text
        // in the error argument.
        QCOMPARE(CalcPrices(m_base.workspace(), 1, 3, {2, 2, 2, 2}, &error), CalcResult::Failed);
        QVERIFY2(error.contains(QStringLiteral("refused by the test")), qPrintable(error));
        QCOMPARE(m_titles.last(), QStringLiteral("CalcPrices"));
        // The same snapshot of all three lists proves the whole run was rolled back, removals
        // included, and no transaction is left open.
        QCOMPARE(listRows(1) + listRows(2) + listRows(3), before);
        QVERIFY(!d.inTransaction());
        // Without the fault the same derivation goes through.
        d.execute("drop trigger refuse");
        QCOMPARE(CalcPrices(m_base.workspace(), 1, 3, {2, 2, 2, 2}), CalcResult::Done);
        // Once the trigger is gone, the new price is the base price run through the same
        // DerivedPrice rule.
        QCOMPARE(priceIn(3, 205), DerivedPrice(priceIn(1, 205), 2));
        QCOMPARE(d.scalar("select count(*) from price where object = 104").toLongLong(), 0);
    }

    void emptyBaseList()
    {
        m_base.database().execute("delete from price where pricegroup = 1");
        const QStringList before = listRows(2);
        // An empty base list is refused before anything is written, so list 2 keeps its rows.
        QCOMPARE(CalcPrices(m_base.workspace(), 1, 2, {2, 2, 2, 2}), CalcResult::EmptyBase);
        QCOMPARE(m_msgs.last(),
                 QStringLiteral(
                     "Прайс-лист, на основании которого должны формироваться цены, не содержит записей"));
        QCOMPARE(listRows(2), before);
    }

    // Another price list re-prices the records, the sets and the user lines and rebuilds the lines.
    void repriceOrder()
    {
        // These are the rates for three currencies; the expected ToPay below multiplies euro
        // prices by 33, the second rate.
        scene().session().CurrRate = {30, 33, 1};
        scene().session().PriceList = 1;
        const int i = scene().AppendObj();
        scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        o.Source = 1, o.Object = 101, o.Suite = 1, o.Unit = 1, o.IsHead = true;
        o.Art = QStringLiteral("N30-1"), o.Name = QStringLiteral("Шкаф");
        o.Price = PriceOf(m_base.database(), 1, 101).Price;
        OrderLines lines;
        // Section 3 gets one accessory line; after re-pricing, its price and sum must equal object
        // 1's price in list 2.
        lines.section(3).Lines.push_back(AccessoryLine(m_base.database(), 1, 1, QString()));
        // ReFillData builds section 1 from the scene, so its line starts in dollars from list 1.
        ReFillData(scene(), lines);
        QCOMPARE(lines.section(1).Lines[0].CurrencyType, std::uint8_t(CurrencyDollar));

        scene().session().PriceList = 2; // retail, in euros
        // After switching the session to list 2, re-pricing must change the section line, the
        // scene object, the accessory line and the total.
        RepriceOrder(scene(), lines);
        const PriceRec retail = PriceOf(m_base.database(), 2, 101);
        QCOMPARE(retail.CurrencyType, std::uint8_t(CurrencyEuro));
        QCOMPARE(lines.section(1).Lines[0].Price, retail.Price);
        QCOMPARE(lines.section(1).Lines[0].CurrencyType, std::uint8_t(CurrencyEuro));
        QCOMPARE(scene().SceneObjs[size_t(i)].Price, retail.Price);
        QCOMPARE(lines.section(3).Lines[0].Price, PriceOf(m_base.database(), 2, 1).Price);
        QCOMPARE(lines.section(3).Lines[0].Sum, PriceOf(m_base.database(), 2, 1).Price);
        // ToPay rounds up each line's price times 33 separately and then adds the results.
        QCOMPARE(lines.ToPay, std::ceil(double(retail.Price) * 33) +
                                  std::ceil(double(PriceOf(m_base.database(), 2, 1).Price) * 33));
    }

    void priceListRecords()
    {
        // List 2 names base list 1 and has four section percents; list 1 has no percents, and an
        // unknown number gives no record at all.
        const auto retail = LoadPriceGroup(m_base.database(), 2);
        QVERIFY(retail);
        QCOMPARE(retail->Name, QStringLiteral("Розница"));
        QCOMPARE(retail->BaseNr, 1);
        QCOMPARE(*retail->Percents, (std::array<int, 4>{25, 15, 30, 20}));
        QVERIFY(!LoadPriceGroup(m_base.database(), 1)->Percents);
        QVERIFY(!LoadPriceGroup(m_base.database(), 99));
        QStringList others;
        // OtherPriceLists leaves out the list it is given, here 2.
        for (const ListItem &i : OtherPriceLists(m_base.database(), 2))
            others << i.text;
        QCOMPARE(others, (QStringList{"Базовый прайс", "Выставочный образец"}));

        PriceGroupRec rec;
        rec.Name = QStringLiteral("Опт");
        rec.BaseNr = 1;
        // A new group takes the next number, 4, after the three demo lists.
        const int nr = StorePriceGroup(m_base.database(), rec);
        QCOMPARE(nr, 4);
        QVERIFY(StorePriceGroupPercents(m_base.database(), nr, std::array<int, 4>{90, 95, 100, 80}));
        QCOMPARE(*LoadPriceGroup(m_base.database(), nr)->Percents, (std::array<int, 4>{90, 95, 100, 80}));
        // Passing nullopt clears the stored percents, which then read back as empty.
        QVERIFY(StorePriceGroupPercents(m_base.database(), nr, std::nullopt));
        QVERIFY(!LoadPriceGroup(m_base.database(), nr)->Percents);
    }
};

QTEST_MAIN(PriceCalcTest)
#include "pricecalc_test.moc"
