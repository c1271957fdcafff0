// The order's lines built from a scene: sections, merging, sizes made to order, sets, long-length
// stock, accessories, additions and discounts, the totals and the tab-separated listing.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "llitem.h"
#include "orderlines.h"
#include "pricecalc.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include "support/testbase.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace orders;

class OrderLinesTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<scene::Scene> m_fixture;
    QStringList m_msgs;

    scene::Scene &scene() { return *m_fixture; }

    // A cabinet of a suite as the maket loader leaves its head record.
    int cabinet(int object, const QString &art, float price, int width = 600, int width0 = 600, int suite = 1)
    {
        const int i = scene().AppendObj();
        scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        o.IsHead = true;
        o.Source = 1;
        o.Object = object;
        o.Art = art;
        o.Name = QStringLiteral("Шкаф ") + art;
        o.Price = price;
        o.Suite = suite;
        o.Width = width;
        o.Width0 = width0;
        o.Height = o.Height0 = 720;
        o.Depth = o.Depth0 = 560;
        o.Unit = 1;
        return i;
    }
    // An appliance: a catalogue object without a suite.
    int appliance(int object, const QString &art, float price)
    {
        const int i = cabinet(object, art, price, 600, 600, 0);
        scene().SceneObjs[size_t(i)].Source = 2;
        return i;
    }
    QStringList arts(const SectionLines &s)
    {
        QStringList a;
        for (const OrderLine &l : s.Lines)
            a << l.Art + QLatin1Char('x') + PlainNumber(double(l.Qty), 3);
        return a;
    }

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        QVERIFY2(m_base.create(m_dir->path(), &err), qPrintable(err));
        app::setMessageHandler([this](const QString &text, short, short, const QString &) -> short {
            m_msgs << text;
            return 6;
        });
    }
    void cleanupTestCase()
    {
        m_fixture.reset();
        m_base.close();
        app::setMessageHandler(nullptr);
    }
    void init()
    {
        m_fixture.emplace(m_base.workspace());
        scene().session().PriceList = 1;
        scene().session().CurrRate = {30, 33, 1};
        m_msgs.clear();
    }

    // Rates 30 and 33: 100 $ + 10 € with an addition of 5 % is 3330 roubles, 166.5 of addition
    // (5.55 $ as stored), 3496.5 rounded up to 3497 to pay; the section mixes currencies, so its
    // total is in roubles, never 110 + 5.55 of dollars and euros added as plain numbers.
    void totalsOfASection()
    {
        OrderLines lines;
        SectionLines &s = lines.section(1);
        LineInput a;
        a.Art = QStringLiteral("A");
        a.Name = QStringLiteral("Доллары");
        a.Price = 100;
        AddItem2(s, a);
        LineInput b = a;
        b.Art = QStringLiteral("B");
        b.Price = 10;
        b.CurrencyType = CurrencyEuro;
        AddItem2(s, b);
        s.AddRate = 5;
        CalcTotals(lines, {30, 33, 1});
        QCOMPARE(s.Sum, 110.0);
        QCOMPARE(s.AddSum, 5.55);
        QCOMPARE(s.DisSum, 0.0);
        const SectionCost c = CostOfSection(s, lines.Rates);
        QVERIFY(c.Mixed);
        QCOMPARE(int(c.Currency), int(CurrencyRouble));
        QCOMPARE(c.Total(), 3496.5);
        QCOMPARE(lines.ToPay, 3497.0);
        // A discount of the same size takes it back to the whole amount; sections add up.
        s.DisRate = 5;
        lines.section(2).Lines.push_back(s.Lines[0]);
        CalcTotals(lines, {30, 33, 1});
        QCOMPARE(lines.ToPay, 3330.0 + 3000.0);
        QCOMPARE(CostOfSection(s, lines.Rates).Total(), 3330.0);
    }

    // What a section costs, as the title sheet, the documents and the export count it: the
    // addition applies to the whole line, its extra amount included; a section of one currency is
    // totalled in it, a mixed one in roubles at the rates; a discount is taken in the section's
    // currency.
    void costOfASection_data()
    {
        QTest::addColumn<QList<float>>("line1"); // qty, price, extra, currency
        QTest::addColumn<QList<float>>("line2"); // empty for none
        QTest::addColumn<float>("addRate");
        QTest::addColumn<float>("disRate");
        QTest::addColumn<int>("currency");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("toPay");
        // 2 x 1000 $ + 100 $ extra, 10 %: 2310 $, not 2300 $ (the addition of the extra was lost).
        QTest::newRow("addition over the extra amount")
            << QList<float>{2, 1000, 100, 0} << QList<float>{} << 10.f << 0.f << 0 << 2310.0 << 69300.0;
        QTest::newRow("euros stay euros, discount in euros")
            << QList<float>{1, 41, 0, 1} << QList<float>{2, 10, 0, 1} << 0.f << 10.f << 1 << 54.9 << 1812.0;
        QTest::newRow("41 € and 69 $ are roubles")
            << QList<float>{1, 41, 0, 1} << QList<float>{1, 69, 0, 0} << 0.f << 0.f << 2 << 3423.0 << 3423.0;
        QTest::newRow("a $ discount is no € amount")
            << QList<float>{1, 41, 0, 1} << QList<float>{1, 69, 0, 0} << 0.f << 10.f << 2 << 3080.7 << 3081.0;
        QTest::newRow("roubles") << QList<float>{3, 1000.5f, 0, 2} << QList<float>{} << 4.f << 0.f << 2
                                 << 3121.56 << 3122.0;
        // 12.5 x 1 % = 0.125: halves go to the even cent.
        QTest::newRow("half a cent to even")
            << QList<float>{1, 12.5f, 0, 0} << QList<float>{} << 1.f << 0.f << 0 << 12.62 << 379.0;
    }
    void costOfASection()
    {
        QFETCH(QList<float>, line1);
        QFETCH(QList<float>, line2);
        QFETCH(float, addRate);
        QFETCH(float, disRate);
        QFETCH(int, currency);
        QFETCH(double, total);
        QFETCH(double, toPay);
        OrderLines lines;
        SectionLines &s = lines.section(1);
        int n = 0;
        for (const QList<float> &v : {line1, line2}) {
            if (v.isEmpty()) continue;
            LineInput in;
            in.Art = QString::number(++n);
            in.Name = in.Art;
            in.Qty = v[0], in.Price = v[1], in.AddSum = v[2];
            in.CurrencyType = std::uint8_t(v[3]);
            AddItem2(s, in);
        }
        s.AddRate = addRate;
        s.DisRate = disRate;
        CalcTotals(lines, {30, 33, 1});
        const SectionCost c = CostOfSection(s, lines.Rates);
        QCOMPARE(int(c.Currency), currency);
        QCOMPARE(c.Total(), total);
        QCOMPARE(c.ToPay, toPay);
        QCOMPARE(lines.ToPay, toPay);
    }

    // The title sheet's figures on screen: digit groups and a decimal comma, the currency of the
    // section beside its totals.
    void screenTexts()
    {
        OrderLine l;
        l.Qty = 1.5f;
        l.Price = 115270;
        l.AddSum = 0.5f;
        l.recalcSum();
        QCOMPARE(LineScreenText(l, 3), QStringLiteral("1,5"));
        QCOMPARE(LineScreenText(l, 5), QStringLiteral("115\u00a0270,00"));
        QCOMPARE(LineScreenText(l, 6), QStringLiteral("0,50"));
        QCOMPARE(LineScreenText(l, 7), QStringLiteral("172\u00a0905,50"));
        QCOMPARE(LineScreenText(l, 4), QStringLiteral("$"));
        QCOMPARE(TotalText(115270), QStringLiteral("115\u00a0270,00 "));
        QCOMPARE(TotalText(41.5, CurrencyEuro), QStringLiteral("41,50 € "));
        // The listing keeps "." and no grouping.
        QCOMPARE(LineCellText(l, 5), QStringLiteral("115270"));
    }

    void specialSize_data()
    {
        QTest::addColumn<int>("dw");
        QTest::addColumn<int>("dh");
        QTest::addColumn<int>("dd");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("special");
        QTest::newRow("catalogue size") << 0 << 0 << 0 << 1 << 0 << false;
        QTest::newRow("wider by 5") << 5 << 0 << 0 << 1 << 0 << false;
        QTest::newRow("wider by 6") << 6 << 0 << 0 << 1 << 0 << true;
        QTest::newRow("narrower by 6") << -6 << 0 << 0 << 1 << 0 << true;
        QTest::newRow("higher by 6") << 0 << 6 << 0 << 1 << 0 << true;
        QTest::newRow("deeper by 5") << 0 << 0 << 5 << 1 << 0 << false;
        QTest::newRow("deeper by 6") << 0 << 0 << 6 << 1 << 0 << true;
        QTest::newRow("x model") << 50 << 0 << 0 << 2 << 0 << false;
        QTest::newRow("measured class") << 50 << 0 << 0 << 1 << 46 << false;
    }
    void specialSize()
    {
        QFETCH(int, dw);
        QFETCH(int, dh);
        QFETCH(int, dd);
        QFETCH(int, source);
        QFETCH(int, kind);
        QFETCH(bool, special);
        scene::SceneObj o;
        o.Source = std::uint8_t(source);
        o.Kind = std::uint8_t(kind);
        o.Width0 = 600, o.Height0 = 720, o.Depth0 = 560;
        o.Width = 600 + dw, o.Height = 720 + dh, o.Depth = 560 + dd;
        QCOMPARE(IsSpecialSize(o), special);
    }

    // Equal cabinets of a suite merge in section 1 unless one is made to order; appliances never
    // merge; a deleted record, a part and a type without prices give no line.
    void sectionsAndMerging()
    {
        cabinet(101, QStringLiteral("N30"), 95);
        cabinet(101, QStringLiteral("N30"), 95, 605); // 5 mm is still the catalogue size
        cabinet(101, QStringLiteral("N30"), 95, 606); // made to order: a line of its own
        cabinet(101, QStringLiteral("N30"), 95, 606);
        const int left = cabinet(102, QStringLiteral("N40"), 110);
        scene().SceneObjs[size_t(left)].Orientation = 1;
        appliance(500, QStringLiteral("TX1"), 300);
        appliance(500, QStringLiteral("TX1"), 300);
        scene().SceneObjs[size_t(cabinet(103, QStringLiteral("GONE"), 1))].Deleted = true;
        scene().SceneObjs[size_t(cabinet(104, QStringLiteral("NOPRICE"), 1))].HaveNotPrices = true;
        const int part = cabinet(105, QStringLiteral("PART"), 1);
        scene().SceneObjs[size_t(part)].IsPart = true;

        OrderLines lines;
        ReFillData(scene(), lines);
        QCOMPARE(arts(lines.section(1)), (QStringList{"N30x2", "N30x1", "N30x1", "N40x1"}));
        const SectionLines &s1 = lines.section(1);
        QCOMPARE(s1.Lines[0].ObjIdx, (std::vector<int>{0, 1}));
        QVERIFY(!s1.Lines[0].Special);
        QVERIFY(s1.Lines[1].Special);
        QCOMPARE(s1.Lines[0].Sum, 190.f);
        QCOMPARE(s1.Lines[3].Name, QStringLiteral("Шкаф N40 левый"));
        QCOMPARE(arts(lines.section(2)), (QStringList{"TX1x1", "TX1x1"}));
        QVERIFY(lines.section(3).Lines.empty());
        QCOMPARE(lines.section(1).Sum, 190.0 + 95 + 95 + 110);
        QCOMPARE(lines.ToPay, (190.0 + 95 + 95 + 110) * 30 + 600 * 30);
    }

    // The lines the user added stay through a rebuild, computed ones are made afresh (never
    // doubled), and a line's extra and the objects behind it agree.
    void rebuildKeepsUserLinesAndExtras()
    {
        const int a = cabinet(101, QStringLiteral("N30"), 95);
        cabinet(101, QStringLiteral("N30"), 95);
        scene::SceneObj &rail = scene().SceneObjs[size_t(scene().AppendObj())];
        rail.Source = 46, rail.Kind = 46, rail.Object = 700, rail.Unit = 1, rail.Price = 3;
        rail.Art = QStringLiteral("RAIL"), rail.Name = QStringLiteral("Угол рейлинга");
        rail.IsPart = true, rail.LlGroup = 1;

        OrderLines lines;
        lines.section(3).Lines.push_back(StoredAccessoryLine(m_base.database(), 1, 4, 4.5f, 0, 1, 0));
        ReFillData(scene(), lines);
        ReFillData(scene(), lines);
        QCOMPARE(arts(lines.section(1)), (QStringList{"N30x2"}));
        QCOMPARE(arts(lines.section(3)), (QStringList{"RS128x4", "RAILx1"}));
        QVERIFY(!lines.section(3).Lines[0].Special);
        QVERIFY(lines.section(3).Lines[1].Special);

        CommitLineExtra(scene(), lines, 1, 0, 19, QStringLiteral("Доработка по месту"));
        QCOMPARE(lines.section(1).Lines[0].Sum, 209.f);
        QCOMPARE(scene().SceneObjs[size_t(a)].AddSum, 19.f);
        QCOMPARE(scene().SceneObjs[size_t(a + 1)].AddNote, QStringLiteral("Доработка по месту"));
        QVERIFY(scene().OrderChanged);
        QCOMPARE(LineExtraPercent(lines.section(1).Lines[0]), 10.0);
        // The extra is the objects': a rebuild keeps it.
        ReFillData(scene(), lines);
        QCOMPARE(lines.section(1).Lines[0].Sum, 209.f);
        // A third equal cabinet placed later carries no amount of its own: it joins the line, and
        // the line keeps its extra.
        cabinet(101, QStringLiteral("N30"), 95);
        ReFillData(scene(), lines);
        QCOMPARE(arts(lines.section(1)), (QStringList{"N30x3"}));
        QCOMPARE(lines.section(1).Lines[0].AddSum, 19.f);
        QCOMPARE(lines.section(1).Lines[0].Sum, 95.f * 3 + 19);

        OrderLine free;
        free.AddSum = 5;
        QCOMPARE(LineExtraPercent(free), 0.0); // quantity x price 0
    }

    // A set of two members, 1 and 2 a set, with 3 and 3 in the scene is 3 sets; a set missing from
    // the catalogue is told once and gives no line.
    void setsAreCounted()
    {
        db::Database &d = m_base.database();
        d.execute("insert into object (Nr, Art, Name, Type, Grp, Unit) values (900, 'SET1', 'Набор опор', "
                  "20, 32, 1)");
        d.execute("insert into price (pricegroup, object, Price, CurrencyType) values (1, 900, 12, 0)");
        d.execute("insert into ObjSet (SetNr, itemnr, Kol) values (900, 901, 1)");
        d.execute("insert into ObjSet (SetNr, itemnr, Kol) values (900, 902, 2)");
        auto member = [&](int set, int item) {
            scene::SceneObj &o = scene().SceneObjs[size_t(scene().AppendObj())];
            o.IsPart = true, o.LlGroup = 1, o.LlParam = set, o.Object = item, o.Kind = 51, o.Unit = 1;
        };
        for (int k = 0; k < 3; ++k) {
            member(900, 901);
            member(900, 902);
        }
        member(900, 903); // not a member: counts nothing
        member(905, 901);
        member(905, 901);

        OrderLines lines;
        ReFillData(scene(), lines);
        QCOMPARE(arts(lines.section(3)), (QStringList{"SET1x3"}));
        QCOMPARE(lines.section(3).Lines[0].LineType, std::uint8_t(LineTypeSet));
        QCOMPARE(lines.section(3).Lines[0].Sum, 36.f);
        QCOMPARE(m_msgs, (QStringList{QStringLiteral("Набор с кодом 905 не найден")}));

        // The tally keeps its sets and counts them again from zero.
        ReFillData(scene(), lines);
        QCOMPARE(arts(lines.section(3)), (QStringList{"SET1x3"}));
        QCOMPARE(int(lines.SetTally.size()), 1);
    }

    // The end plugs of a long-length group: a line of their own, or members of their set; a group
    // whose records are gone, or without plugs, gives nothing.
    void groupPlugs()
    {
        db::Database &d = m_base.database();
        d.execute(
            "insert into object (Nr, Art, Name, Type, Grp, Unit) values (910, 'SETP', 'Набор заглушек', "
            "20, 32, 1)");
        d.execute("insert into price (pricegroup, object, Price, CurrencyType) values (1, 910, 5, 0)");
        d.execute("insert into ObjSet (SetNr, itemnr, Kol) values (910, 912, 4)");
        auto entry = [&](int group, std::int32_t plug, std::int32_t set, float count, bool deleted) {
            scene::LlItem e;
            e.PlugNr = plug, e.PlugSetNr = set, e.PlugArt = QStringLiteral("PL-%1").arg(plug);
            e.PlugName = QStringLiteral("Заглушка"), e.PlugCount = count, e.PlugPrice = 1.5f;
            e.Group = group, e.Deleted = deleted;
            scene().LlItems.push_back(e);
        };
        entry(1, 911, 0, 2, false);
        entry(2, 911, 0, 1, false); // the same plug on another group: one line of 3
        entry(3, 911, 0, 2, true);  // its group was deleted
        entry(4, 911, 0, 0, false); // no plugs chosen
        entry(5, 912, 910, 2, false);
        entry(6, 912, 910, 2, false); // 4 plugs make one set

        OrderLines lines;
        ReFillData(scene(), lines);
        QCOMPARE(arts(lines.section(3)), (QStringList{"PL-911x3", "SETPx1"}));
        const OrderLine &plugs = lines.section(3).Lines[0];
        QCOMPARE(plugs.LineType, std::uint8_t(scene::LineTypeLlEntry));
        QCOMPARE(plugs.Sum, 4.5f);
    }

    void cutting_data()
    {
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<QList<int>>("stock");
        QTest::addColumn<QStringList>("cuts"); // stock index ":" pieces
        // Neither piece reaches 3000 nor exceeds 3900; together 4500 do not fit one 4000 article.
        QTest::newRow("2600 and 1900")
            << QList<int>{1900, 2600} << QList<int>{4000, 3000} << QStringList{"0:2600", "1:1900"};
        QTest::newRow("together in the shortest that takes them")
            << QList<int>{1000, 900} << QList<int>{4000, 3000, 2000} << QStringList{"2:1000,900"};
        QTest::newRow("over-long piece takes a whole article")
            << QList<int>{5000, 800} << QList<int>{4000} << QStringList{"0:4000", "0:1000,800"};
        QTest::newRow("long piece, its offcut takes a short one")
            << QList<int>{3200, 700, 500} << QList<int>{4000, 3000} << QStringList{"0:3200,700", "1:500"};
        QTest::newRow("packing longest first") << QList<int>{2500, 2000, 1500, 1000} << QList<int>{3000}
                                               << QStringList{"0:2500", "0:2000", "0:1500,1000"};
        QTest::newRow("stock of no length") << QList<int>{1000} << QList<int>{0} << QStringList{};
        // What is left of an over-long run is part of the run and is ordered; only a rest below the
        // joint tolerance (10 mm) is taken up by the joint.
        QTest::newRow("single over-long run, its rest ordered")
            << QList<int>{4500} << QList<int>{4000} << QStringList{"0:4000", "0:500"};
        QTest::newRow("the rest in the shortest stock that takes it")
            << QList<int>{4500} << QList<int>{4000, 3000, 2000} << QStringList{"0:4000", "2:500"};
        QTest::newRow("a rest shorter than the other pieces")
            << QList<int>{4500, 800} << QList<int>{4000} << QStringList{"0:4000", "0:800,500"};
        QTest::newRow("run of two and a half articles")
            << QList<int>{9000} << QList<int>{4000} << QStringList{"0:4000", "0:4000", "0:1000"};
        QTest::newRow("rest below the joint tolerance dropped")
            << QList<int>{4009} << QList<int>{4000} << QStringList{"0:4000"};
        QTest::newRow("rest at the joint tolerance ordered")
            << QList<int>{4010} << QList<int>{4000} << QStringList{"0:4000", "0:10"};
    }
    void cutting()
    {
        QFETCH(QList<int>, pieces);
        QFETCH(QList<int>, stock);
        QFETCH(QStringList, cuts);
        QStringList got;
        for (const StockCut &c : CutPieces(std::vector<int>(pieces.begin(), pieces.end()),
                                           std::vector<int>(stock.begin(), stock.end()))) {
            QStringList p;
            for (int v : c.Pieces)
                p << QString::number(v);
            got << QString::number(c.Stock) + QLatin1Char(':') + p.join(QLatin1Char(','));
        }
        QCOMPARE(got, cuts);
    }

    // Plinth pieces of one article go to its set and come back as lines of stock articles in
    // section 1 (equal articles merged); edging pieces go to section 3.
    void longLengthStockLines()
    {
        auto piece = [&](int kind, int object, std::vector<int> pieces) {
            scene::SceneObj &o = scene().SceneObjs[size_t(scene().AppendObj())];
            o.Source = std::uint8_t(kind), o.Kind = std::uint8_t(kind), o.Object = object, o.Unit = 1;
            o.SubIndex = 0, o.Depth0 = 3000, o.Price = 20;
            o.Art = QStringLiteral("ART%1").arg(object), o.Name = QStringLiteral("Профиль");
            o.PieceLen = pieces;
            o.PieceCount = int(pieces.size());
        };
        piece(20, 800, {2000, 1500});
        piece(20, 800, {2900});
        piece(45, 801, {1000});
        OrderLines lines;
        ReFillData(scene(), lines);
        QCOMPARE(arts(lines.section(1)), (QStringList{"ART800x3"}));
        QCOMPARE(lines.section(1).Lines[0].Lengths, (std::vector<int>{2900, 2000, 1500}));
        QCOMPARE(arts(lines.section(3)), (QStringList{"ART801x1"}));
        QCOMPARE(lines.section(3).Lines[0].LineType, std::uint8_t(45));
    }

    // An accessory whose object was deleted from the catalogue loads as "Не найден" in "ЯЯЯ" and
    // sorts after the others.
    void deletedAccessory()
    {
        SectionLines s;
        s.Lines.push_back(StoredAccessoryLine(m_base.database(), 987654, 2, 10, 0, 1, 0));
        OrderLine known = AccessoryLine(m_base.database(), 1, 1, QStringLiteral("Ручки"));
        s.Lines.push_back(known);
        OrderLine ungrouped = AccessoryLine(m_base.database(), 2, 1, QString());
        s.Lines.push_back(ungrouped);
        SortLines(s);
        QCOMPARE(s.Lines[0].Art, QStringLiteral("RK30")); // empty group first
        QCOMPARE(s.Lines[1].Art, QStringLiteral("RS128"));
        QCOMPARE(s.Lines[1].Price, 4.5f);
        QCOMPARE(s.Lines[2].Name, QStringLiteral("Не найден"));
        QCOMPARE(s.Lines[2].GroupName, QStringLiteral("ЯЯЯ"));
        QCOMPARE(s.Lines[2].Sum, 20.f);
        bool found = true;
        const OrderLine gone = AccessoryLine(m_base.database(), 987654, 1, QStringLiteral("Ручки"), &found);
        QVERIFY(!found);
        QCOMPARE(gone.Price, 0.f);
    }

    // The drop-down keeps a discount deleted from the reference book that the order still uses.
    void deletedDiscount()
    {
        SectionLines s;
        int selected = -1;
        auto items = LoadRateChoices(m_base.database(), RateKind::Discount, s, 1, &selected);
        QCOMPARE(items.front().Text, QStringLiteral("-"));
        QCOMPARE(selected, 0);
        QVERIFY(items.size() >= 3);
        ChooseRate(s, RateKind::Discount, items[2]);
        LoadRateChoices(m_base.database(), RateKind::Discount, s, 1, &selected);
        QCOMPARE(selected, 2);

        s.DisNr = 77, s.DisRate = 5, s.DisSum = 12.5;
        items = LoadRateChoices(m_base.database(), RateKind::Discount, s, 1, &selected);
        QCOMPARE(items.back().Text, QStringLiteral("!!! удаленная скидка 5%"));
        QCOMPARE(selected, int(items.size()) - 1);
        QCOMPARE(items.back().Nr, 77);
        // Without an amount the lost choice is simply none.
        s.DisSum = 0;
        items = LoadRateChoices(m_base.database(), RateKind::Discount, s, 1, &selected);
        QCOMPARE(selected, 0);
        s.AddNr = 55, s.AddRate = 2.5f, s.AddSum = 1;
        items = LoadRateChoices(m_base.database(), RateKind::Addition, s, 1, &selected);
        QCOMPARE(items[size_t(selected)].Text, QStringLiteral("!!! удаленная надбавка 2.5%"));
    }

    void newOrderOffersTheDefaultAccessory_data()
    {
        QTest::addColumn<bool>("inCatalogue");
        QTest::newRow("in the catalogue") << true;
        QTest::newRow("removed from the catalogue") << false;
    }
    void newOrderOffersTheDefaultAccessory()
    {
        QFETCH(bool, inCatalogue);
        // The removal is rolled back when the case ends; the other cases share the base.
        std::optional<db::Transaction> removal;
        if (!inCatalogue) {
            removal.emplace(m_base.database());
            m_base.database().execute(QStringLiteral("delete from object where Nr = ?"), {NewOrderAccessory});
        }
        OrderLines lines;
        lines.section(1).AddNr = 3;
        StartNewOrderLines(m_base.database(), lines, 1);
        QCOMPARE(lines.section(1).AddNr, 0);
        QCOMPARE(int(lines.section(3).Lines.size()), 1);
        const OrderLine &l = lines.section(3).Lines[0];
        QCOMPARE(l.ObjIdx, (std::vector<int>{NewOrderAccessory}));
        QCOMPARE(l.Qty, 0.f);
        QCOMPARE(l.Sum, 0.f);
        QVERIFY(!l.Special);
        if (inCatalogue) {
            QVERIFY(m_msgs.isEmpty());
            QCOMPARE(l.Art, QStringLiteral("DST"));
            QCOMPARE(l.Price, PriceOf(m_base.database(), 1, NewOrderAccessory).Price);
            QCOMPARE(l.CurrencyType, PriceOf(m_base.database(), 1, NewOrderAccessory).CurrencyType);
            // A price in roubles is billed in roubles, as an accessory line takes it.
            db::Transaction roubles(m_base.database());
            m_base.database().execute(
                QStringLiteral(
                    "update price set Price = 4800, CurrencyType = 2 where pricegroup = 1 and object = ?"),
                {NewOrderAccessory});
            StartNewOrderLines(m_base.database(), lines, 1);
            QCOMPARE(lines.section(3).Lines[0].Price, 4800.f);
            QCOMPARE(int(lines.section(3).Lines[0].CurrencyType), int(CurrencyRouble));
            QCOMPARE(int(AccessoryLine(m_base.database(), NewOrderAccessory, 1, QString()).CurrencyType),
                     int(CurrencyRouble));
            return;
        }
        // Gone from the catalogue: told, and the line stays with an empty article and name.
        QCOMPARE(m_msgs, (QStringList{QStringLiteral("Объект № 16094 не найден")}));
        QVERIFY(l.Art.isEmpty() && l.Name.isEmpty());
    }

    // Ten fields a line (the last the cut lengths joined by "+", empty for none), six a section total
    // (in the section's currency), two for the amount to pay; "." and no grouping.
    void listing()
    {
        OrderLines lines;
        LineInput a;
        a.Art = QStringLiteral("A1");
        a.Name = QStringLiteral("Шкаф\tнижний");
        a.Qty = 2;
        a.Price = 1250.5f;
        a.AddSum = 10;
        a.Lengths = {2900, 2000};
        AddItem1(lines.section(1), a);
        LineInput b;
        b.Art = QStringLiteral("M");
        b.Name = QStringLiteral("Рейлинг");
        b.Qty = 1.25f;
        b.Price = 8;
        b.Unit = UnitMetre;
        b.CurrencyType = CurrencyEuro;
        b.Special = true;
        AddItem3(lines.section(3), b);
        lines.section(1).AddRate = 10;
        CalcTotals(lines, {30, 33, 1});
        const QString text = LinesText(lines);
        QCOMPARE(text, QStringLiteral("1\tA1\tШкаф нижний\tшт\t2\t$\t1250.5\t10\t2511\t2900+2000\n"
                                      "3\tM\tРейлинг\tм\t1.25\t€\t8\t0\t10\t\n"
                                      "total\t1\t251.1\t0\t2762.1\t$\n"
                                      "total\t2\t0\t0\t0\tруб.\n"
                                      "total\t3\t0\t0\t10\t€\n"
                                      "to pay\t83193\n"));
        for (const QString &row : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int fields = int(row.count(QLatin1Char('\t'))) + 1;
            QVERIFY2(fields == 10 || fields == 6 || fields == 2, qPrintable(row));
        }
    }
};

QTEST_MAIN(OrderLinesTest)
#include "orderlines_test.moc"
