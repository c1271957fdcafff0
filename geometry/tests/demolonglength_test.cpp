// The demo catalogue's worktops, wall panels and long-length items: every item can be drawn and
// priced (its model of its own type with the sizes and parameters the makers read, its companions
// present and of the companion's type, prices in every list), and the stock the cutting needs.

#include "codes.h"
#include "database.h"
#include "demobase.h"
#include "democatalogue.h"

#include <QtTest>
#include <set>

using namespace geometry;

// Checks the demo database's worktops, wall panels and long-length items with read-only SQL
// queries on one opened demo base. initTestCase opens the DemoBase kept in m_base, and every later
// slot reaches it through query() and field(), so they all need that open to have succeeded.
// Data-driven rows give an item type and the objmodel fields that must be non-zero for it.
// Companion columns are checked for presence, allowed kind and lack of a model. Prices per list,
// plinth and worktop stock and the processing library are each checked by counting rows.
class DemoLongLengthTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<geomtest::DemoBase> m_base;

    // Passes the statement and its bound parameters to the demo base's database; valid only after
    // initTestCase has opened m_base.
    std::unique_ptr<db::Recordset> query(const QString &sql, const QVariantList &params = {})
    {
        return m_base->database().query(sql, params);
    }
    // Table and column names are spliced into the statement text and only Nr is bound; the first
    // column of the matching row comes back as a double, or -1 when no row has that Nr.
    double field(const QString &table, int nr, const QString &name)
    {
        auto rs = query(QStringLiteral("select %1 from %2 where Nr = ?").arg(name, table), {nr});
        return rs->eof() ? -1 : rs->value(0).toDouble();
    }

private slots:
    void initTestCase()
    {
        // In Qt Test a failure in initTestCase stops the remaining slots, so none of them runs on
        // an unopened base.
        m_base = std::make_unique<geomtest::DemoBase>();
        QString error;
        QVERIFY2(m_base->open(&error), qPrintable(error));
    }

    // Each item type: its objects, their model's type and the fields its maker reads.
    void itemsHaveModelsOfTheirType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("nonZero"); // objmodel fields the maker needs
        // Every row starts from these three sizes and appends its type's own fields; the railing
        // row, for example, ends up with 3 + 10 = 13 fields.
        const QStringList sizes{"Height", "Width", "Depth"};
        QTest::newRow("worktop") << int(scene::ObjTypeWorktop) << sizes;
        QTest::newRow("wall panel") << int(scene::ObjTypeWallPanel) << sizes + QStringList{"PlaceHeight"};
        QTest::newRow("plinth") << int(scene::LlBottomPlinth) << sizes + QStringList{"llAddLen2Corner"};
        QTest::newRow("middle plinth") << int(scene::LlMiddlePlinth) << sizes + QStringList{"PlaceHeight"};
        QTest::newRow("cornice") << int(scene::LlTopPlinth) << sizes + QStringList{"PlaceHeight"};
        QTest::newRow("worktop plinth")
            << int(scene::LlWorktopPlinth) << sizes + QStringList{"PlaceHeight", "llCornerShoulderLen"};
        QTest::newRow("edging") << int(scene::LlEdging) << sizes + QStringList{"llCornerShoulderLen"};
        QTest::newRow("socle") << int(scene::LlSocle) << sizes + QStringList{"llCornerShoulderLen"};
        QTest::newRow("railing") << int(scene::LlRailing)
                                 << sizes + QStringList{"PlaceHeight",
                                                        "llCornerShoulderLen",
                                                        "llCornerInnerRadius",
                                                        "llHolderTubeDiameter",
                                                        "llHolderThickness",
                                                        "llHolderLen",
                                                        "llHolderTubeLen",
                                                        "llIntervalHolderFromBegin",
                                                        "llMaxDistBetwHoldersOrLeggs",
                                                        "llMetal"};
        QTest::newRow("base") << int(scene::LlBase)
                              << sizes + QStringList{"llLegHeight", "llMaxDistBetwHoldersOrLeggs", "llMetal"};
        QTest::newRow("fence") << int(scene::LlFence)
                               << sizes + QStringList{"PlaceHeight", "llLegHeight",
                                                      "llMaxDistBetwHoldersOrLeggs", "llHolderTubeDiameter"};
    }
    void itemsHaveModelsOfTheirType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, nonZero);
        // Left join, so an object whose Model names no objmodel row still comes back with a null
        // m.Type and is reported as "no model" rather than dropped.
        auto rs =
            query(QStringLiteral("select o.Nr, o.Model, m.Type, o.defaultcolornr from object o left join "
                                 "objmodel m on m.Nr = o.Model where o.Type = ? and o.Model is not null"),
                  {type});
        int n = 0;
        // n is incremented with each row read, so it ends as the number of modelled objects of
        // this type.
        for (; !rs->eof(); rs->moveNext(), ++n) {
            const int nr = rs->value(0).toInt(), model = rs->value(1).toInt();
            QVERIFY2(!rs->value(2).isNull(), qPrintable(QStringLiteral("object %1: no model").arg(nr)));
            QCOMPARE(rs->value(2).toInt(), type);
            // defaultcolornr must be positive, so a null or zero material fails.
            QVERIFY2(rs->value(3).toInt() > 0, qPrintable(QStringLiteral("object %1: no material").arg(nr)));
            // One query per field: each named objmodel column is read separately through field()
            // for this object's model.
            for (const QString &f : nonZero)
                QVERIFY2(field(QStringLiteral("objmodel"), model, f) != 0,
                         qPrintable(QStringLiteral("model %1: %2 is 0").arg(model).arg(f)));
            // The object's type row gives the sketch colour and is the item type itself.
            auto t = query(QStringLiteral("select Type, Color from objtype where Nr = ?"), {type});
            QVERIFY(!t->eof());
            QCOMPARE(t->value(0).toInt(), type);
            QVERIFY(t->value(1).toInt() != 0);
        }
        // Without this a type with no modelled objects would pass having checked nothing.
        QVERIFY2(n > 0, "no item of this type");
    }

    // Every companion an item names exists, is of the companion's type and has no model of its own.
    void companionsExist()
    {
        // Each companion column maps to the kinds its named object may have; objnrcorner225 and
        // objnrcorner270, for example, accept only edging and socle corners.
        const std::pair<const char *, std::set<int>> columns[] = {
            {"objnrholder", {scene::KindLlHolder, scene::KindLegMiddle}},
            {"objnrcorner90",
             {scene::KindLlCorner, scene::KindPlinthCorner, scene::KindEdgingCorner, scene::KindSocleCorner,
              scene::KindLegEnd}},
            {"objnrcorner135",
             {scene::KindLlCorner, scene::KindPlinthCorner, scene::KindEdgingCorner, scene::KindSocleCorner}},
            {"objnrcorner225", {scene::KindEdgingCorner, scene::KindSocleCorner}},
            {"objnrcorner270", {scene::KindEdgingCorner, scene::KindSocleCorner}},
            {"objnrplug", {scene::KindLlPlugs}},
            {"objnrjoint", {scene::KindLlJoint}}};
        int named = 0;
        for (const auto &[column, kinds] : columns) {
            // The column name fills both %1 places; a value of zero or less means "no companion"
            // and is not checked, and the left join keeps a reference to a missing object, which
            // gives a null c.Type.
            auto rs = query(
                QStringLiteral("select o.Nr, c.Type, c.Model from object o left join object c on c.Nr = "
                               "o.%1 where o.%1 > 0")
                    .arg(QLatin1String(column)));
            for (; !rs->eof(); rs->moveNext(), ++named) {
                const QString what = QStringLiteral("object %1 %2").arg(rs->value(0).toInt()).arg(column);
                QVERIFY2(!rs->value(1).isNull(), qPrintable(what + ": missing"));
                // count on a std::set gives 0 or 1, so this asks whether the companion's type is
                // in the allowed set.
                QVERIFY2(kinds.count(rs->value(1).toInt()), qPrintable(what + ": wrong type"));
                // A companion must have a null Model.
                QVERIFY2(rs->value(2).isNull(), qPrintable(what + ": has a model"));
            }
        }
        // The railing has them all; types 55 and 60 the four corners the maker reads for them.
        for (const char *column :
             {"objnrholder", "objnrcorner90", "objnrcorner135", "objnrplug", "objnrjoint"})
            QVERIFY(field("object", demo::Railing, column) > 0);
        for (int item : {demo::Edging, demo::Socle})
            for (const char *column : {"objnrcorner90", "objnrcorner135", "objnrcorner225", "objnrcorner270"})
                QVERIFY(field("object", item, column) > 0);
        // named counts companion references across all seven columns together, not per column.
        QVERIFY(named >= 20);
    }

    // Every new object is priced in all three lists, each in its list's currency.
    void pricedInEveryList()
    {
        // The price > 0 test sits in the join condition, so an object with no positive price still
        // appears, with count 0, instead of dropping out of the result; only objects from
        // WorktopFirst up to, but not including, 600 are checked.
        auto rs =
            query(QStringLiteral("select o.Nr, count(p.object), count(distinct p.CurrencyType) from object o "
                                 "left join price p on p.object = o.Nr and p.Price > 0 where o.Nr >= ? and "
                                 "o.Nr < 600 group by o.Nr"),
                  {demo::WorktopFirst});
        int n = 0;
        for (; !rs->eof(); rs->moveNext(), ++n) {
            // Three priced rows in three distinct currencies means one per currency; two rows in
            // one currency plus one in another would give 3 and 2 and fail the second check.
            QVERIFY2(rs->value(1).toInt() == 3, qPrintable(QString::number(rs->value(0).toInt())));
            QCOMPARE(rs->value(2).toInt(), 3);
        }
        // Guards against the range holding too few objects for the check to mean anything.
        QVERIFY(n > 40);
    }

    // The stock the cutting chooses from: an interchange group of 2, 3 and 4 m plinths; worktops in
    // three decors, 600 and 900 deep, 3000 and 4100 long.
    void stock()
    {
        // Ordered by height so the result can be compared directly with a sorted list.
        auto rs =
            query(QStringLiteral("select m.Height from object o join objmodel m on m.Nr = o.Model where "
                                 "o.InterChangeGroup = ? and o.Type = ? order by m.Height"),
                  {demo::PlinthInterchange, int(scene::LlBottomPlinth)});
        QList<int> lengths;
        for (; !rs->eof(); rs->moveNext())
            lengths << rs->value(0).toInt();
        QCOMPARE(lengths, (QList<int>{2000, 3000, 4000}));

        // Equal triples collapse, and 3 decors × 2 depths × 2 lengths allow at most 12 distinct
        // triples, so a size of 12 together with the checks below means every combination is in
        // stock.
        std::set<std::tuple<int, int, int>> worktops; // decor, depth, length
        rs = query(
            QStringLiteral("select o.defaultcolornr, m.Width, m.Height from object o join objmodel m on "
                           "m.Nr = o.Model where o.Type = ?"),
            {int(scene::ObjTypeWorktop)});
        for (; !rs->eof(); rs->moveNext())
            worktops.insert({rs->value(0).toInt(), rs->value(1).toInt(), rs->value(2).toInt()});
        QCOMPARE(int(worktops.size()), 12);
        std::set<int> decors, depths, stockLengths;
        for (const auto &[decor, depth, length] : worktops)
            decors.insert(decor), depths.insert(depth), stockLengths.insert(length);
        QCOMPARE(decors.size(), size_t(3));
        QCOMPARE(depths, (std::set<int>{600, 900}));
        QCOMPARE(stockLengths, (std::set<int>{3000, 4100}));

        // One worktop plinth is aluminium (the maker recognises it by its material's name).
        rs = query(
            QStringLiteral("select c.Name from object o join palcolor c on c.Nr = o.defaultcolornr where "
                           "o.Nr = ?"),
            {demo::WorktopPlinthAlu});
        QVERIFY(!rs->eof());
        // The name is lowercased first, so the substring is found whatever its case.
        QVERIFY(rs->value(0).toString().toLower().contains(QStringLiteral("люмин")));
    }

    // The processing library holds a few entries a 600 mm worktop takes.
    void processings()
    {
        // Both minima must be at most 60 for an entry to count.
        auto rs =
            query(QStringLiteral("select count(*) from hnddesk where MinWidth <= 60 and MinLength <= 60"));
        // count(*) always returns one row, so the value is read without an eof check.
        QVERIFY(rs->value(0).toInt() >= 4);
    }
};

// Runs the tests under a core application, with no GUI objects.
QTEST_GUILESS_MAIN(DemoLongLengthTest)
#include "demolonglength_test.moc"
