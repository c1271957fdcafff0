// Facade designs over the database: a store-then-load round trip (names that look like SQL
// included), new numbers, paths that grow and shrink, a failed store that changes nothing, the
// handle catalogue look-up and the designs a workspace gives the front maker.

#include "cmakefront.h"
#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "demodata.h"
#include "frontdesignstore.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "toolstate.h"
#include "utilities.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace geometry;

// Runs Qt tests of FrontDesignStore against a demo database that init opens anew for each test and
// cleanup drops. Designs made by design() are stored, loaded back and checked field by field with
// compareDesigns. Counts taken through count() before and after a store check the new numbers, the
// path rows that follow a design's length, and that a store aborted by a trigger leaves every row
// as it was. Other tests check that load leaves the shared table cursors' indexes unchanged, look
// up handle catalogue entries and prices, and hand a workspace scene's design source to
// cMakeFront.
class FrontDesignStoreTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    // Reset to a default state in init; no test here reads it.
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

    // Owns the demo database for one test. The scene in m_fixture is built on its workspace, so
    // cleanup replaces the scene before resetting this.
    std::unique_ptr<geomtest::DemoBase> m_base;

    db::Database &d() { return m_base->database(); }
    // Runs one scalar query with bound parameters and converts the result with app::NzL. Used both
    // for counts and for max(Nr).
    qint64 count(const QString &sql, const QVariantList &p = {}) { return app::NzL(d().scalar(sql, p)); }

    // Builds a valid design with fixed offsets and a path of the given length. For points = 3 the
    // path is (-100, 0), (-90, 105), (0, 110), and FixVerVxsEnd is 2.
    static FrontDesign design(const QString &name, int points)
    {
        FrontDesign f;
        f.Name = name;
        f.dLeft = 55;
        f.dTop = 65;
        f.HeightFil = 12;
        f.DepthFil = 7.5;
        f.HaveCenterFil = true;
        f.dCenterFil = 9;
        f.HeightCenterFil = 6;
        f.FixHorVxsStart = 0;
        f.FixHorVxsEnd = 1;
        f.FixVerVxsStart = 1;
        f.FixVerVxsEnd = points - 1;
        for (int k = 0; k < points; ++k) // first on Y = 0, last on X = 0
            f.Path.push_back({k == points - 1 ? 0.0 : -100.0 + 10 * k, k == 0 ? 0.0 : 100.0 + 5 * k});
        return f;
    }

    // Checks every field except Nr. A failing QCOMPARE returns only from this helper, but QtTest
    // has already marked the calling test as failed.
    static void compareDesigns(const FrontDesign &got, const FrontDesign &want)
    {
        QCOMPARE(got.Name, want.Name);
        QCOMPARE(got.dLeft, want.dLeft);
        QCOMPARE(got.dTop, want.dTop);
        QCOMPARE(got.HeightFil, want.HeightFil);
        QCOMPARE(got.DepthFil, want.DepthFil);
        QCOMPARE(got.HaveCenterFil, want.HaveCenterFil);
        QCOMPARE(got.dCenterFil, want.dCenterFil);
        QCOMPARE(got.HeightCenterFil, want.HeightCenterFil);
        QCOMPARE(got.FixHorVxsStart, want.FixHorVxsStart);
        QCOMPARE(got.FixHorVxsEnd, want.FixHorVxsEnd);
        QCOMPARE(got.FixVerVxsStart, want.FixVerVxsStart);
        QCOMPARE(got.FixVerVxsEnd, want.FixVerVxsEnd);
        // The sizes are compared first, so the loop below never indexes past the end of want.Path.
        QCOMPARE(got.Path.size(), want.Path.size());
        for (size_t k = 0; k < got.Path.size(); ++k) {
            QCOMPARE(got.Path[k].X, want.Path[k].X);
            QCOMPARE(got.Path[k].Y, want.Path[k].Y);
        }
    }

private slots:
    void init()
    {
        // A fresh database for each test, so numbers and row counts in one test never depend on
        // another.
        m_base = std::make_unique<geomtest::DemoBase>();
        {
            QString err;
            QVERIFY2(m_base->open(&err), qPrintable(err));
        }
        // The scene is built on the workspace of the database just opened.
        m_fixture.emplace(*m_base->workspace);
        tools = {};
        // Every message is answered with the same fixed value without showing it, so no message
        // box can stop the run.
        app::setMessageHandler([](const QString &, short, short, const QString &) { return short(6); });
    }
    void cleanup()
    {
        // Clears the handler before the scene and the database it refers to are dropped.
        app::setMessageHandler({});
        // A default scene takes the place of the workspace scene before m_base is reset below, so
        // the scene never outlives that workspace.
        m_fixture.emplace();
        m_base.reset();
    }

    // The rows cover names with quotes, statement text and LIKE wildcards, which must come back as
    // typed, plus a name longer than the field.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("points");
        QTest::newRow("plain") << QStringLiteral("Классика") << 3;
        QTest::newRow("quote") << QStringLiteral("Фасад \"Лион\" 1'2") << 4;
        QTest::newRow("statement") << QStringLiteral("x'); delete from hndFront; --") << 5;
        QTest::newRow("wildcard") << QStringLiteral("%_ or 1=1") << 3;
        // 60 characters; roundTrip expects only the first 50 back.
        QTest::newRow("too long") << QString(60, QChar(u'Ж')) << 3;
    }
    // A new design (Nr not set) takes max(Nr) + 1, adds exactly one hndFront row, loads back equal
    // to what was stored and carries a change stamp.
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(int, points);
        const qint64 designs = count("select count(*) from hndFront");
        // For example, with designs numbered up to 5 the store must return 6.
        const qint64 next = count("select max(Nr) from hndFront") + 1;
        const FrontDesign f = design(name, points);
        const int nr = FrontDesignStore::store(d(), f);
        QCOMPARE(nr, int(next));
        QCOMPARE(count("select count(*) from hndFront"), designs + 1);
        const std::optional<FrontDesign> back = FrontDesignStore::load(d(), nr);
        QVERIFY(back);
        QCOMPARE(back->Nr, nr);
        FrontDesign want = f;
        want.Name = name.left(50); // the field holds 50 characters
        compareDesigns(*back, want);
        // The store fills dtchange on the row it writes.
        QVERIFY(count("select count(*) from hndFront where Nr = ? and dtchange is not null", {nr}) == 1);
    }

    void pathGrowsAndShrinks_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("same") << 4 << 4;
        QTest::newRow("longer") << 3 << 6;
        QTest::newRow("shorter") << 6 << 3;
    }
    // Storing again under the same Nr replaces the design: the path rows for that Nr follow the
    // new length, and rows of other designs stay as they were.
    void pathGrowsAndShrinks()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        const int nr = FrontDesignStore::store(d(), design(QStringLiteral("Путь"), before));
        // another design's points stay where they are
        const qint64 others = count("select count(*) from CutterPath where Nr <> ?", {nr});
        FrontDesign f = design(QStringLiteral("Путь изменён"), after);
        // Every Y moves by one so no stored point is left equal to the old one, and then the first
        // point goes back to Y = 0 to keep the path valid.
        for (PathPoint &p : f.Path)
            p.Y += 1;
        f.Path.front().Y = 0;
        // With Nr set, the store updates this design rather than adding a new one.
        f.Nr = nr;
        QCOMPARE(FrontDesignStore::store(d(), f), nr);
        QCOMPARE(count("select count(*) from hndFront where Nr = ?", {nr}), 1);
        QCOMPARE(count("select count(*) from CutterPath where Nr = ?", {nr}), after);
        QCOMPARE(count("select count(*) from CutterPath where Nr <> ?", {nr}), others);
        const std::optional<FrontDesign> back = FrontDesignStore::load(d(), nr);
        QVERIFY(back);
        compareDesigns(*back, f);
    }

    void firstDesignOfAnEmptyTableIsNumberOne()
    {
        // CutterPath is emptied before hndFront, so no path row is left without its design.
        d().execute(QStringLiteral("delete from CutterPath"));
        d().execute(QStringLiteral("delete from hndFront"));
        // With both tables empty, the first number handed out is 1.
        QCOMPARE(FrontDesignStore::store(d(), design(QStringLiteral("Первый"), 3)), 1);
    }

    void failedStoreChangesNothing()
    {
        const int nr = FrontDesignStore::store(d(), design(QStringLiteral("Было"), 3));
        // From here on, any insert into CutterPath aborts with an error, so a store fails after it
        // has begun writing.
        d().execute(QStringLiteral("create trigger nomore before insert on CutterPath "
                                   "begin select raise(abort, 'диск полон'); end"));
        const qint64 designs = count("select count(*) from hndFront");
        FrontDesign f = design(QStringLiteral("Стало"), 5);
        f.Nr = nr;
        // An update of an existing design throws db::DbError.
        QVERIFY_THROWS_EXCEPTION(db::DbError, FrontDesignStore::store(d(), f));
        // A new design fails the same way, and its hndFront row is not kept either, as the count
        // below shows.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 FrontDesignStore::store(d(), design(QStringLiteral("Новый"), 3)));
        QCOMPARE(count("select count(*) from hndFront"), designs);
        const std::optional<FrontDesign> back = FrontDesignStore::load(d(), nr);
        QVERIFY(back);
        // The earlier design loads exactly as first stored, so the failed update also undid its
        // change to the hndFront row.
        compareDesigns(*back, design(QStringLiteral("Было"), 3));
    }

    void loadLeavesTheSharedCursorsAsTheyWere()
    {
        // This cursor is the one the database hands out to all its users, so a load must put its
        // index back.
        db::Cursor &h = d().table(QStringLiteral("hndFront"));
        h.setIndex(QString());
        // Both a number that is not there and 0 load nothing.
        QVERIFY(!FrontDesignStore::load(d(), 999));
        QVERIFY(!FrontDesignStore::load(d(), 0));
        QVERIFY(FrontDesignStore::load(d(), 2));
        QCOMPARE(h.index(), QString());
        // Whatever the loads did, the CutterPath cursor ends on its nr index (compared in lower
        // case).
        QCOMPARE(d().table(QStringLiteral("CutterPath")).index().toLower(), QStringLiteral("nr"));
    }

    void demoDesignsLoad()
    {
        // Demo design 2 has four points, the third at X = -90, and ValidateFrontDesign returns no
        // messages for it.
        const std::optional<FrontDesign> f = FrontDesignStore::load(d(), 2);
        QVERIFY(f);
        QCOMPARE(f->Name, QStringLiteral("Рамка с профильной канавкой"));
        QCOMPARE(f->Path.size(), size_t(4));
        QCOMPARE(f->Path[2].X, -90.0);
        QVERIFY(f->HaveCenterFil);
        QVERIFY(ValidateFrontDesign(*f).isEmpty());
    }

    void handleEntries()
    {
        const int bar = demo::HandleBar;
        // The expected price is read straight from price list 1.
        const double price = app::NzD(
            d().scalar(QStringLiteral("select Price from price where pricegroup = 1 and object = ?"), {bar}));
        QVERIFY(price > 0);
        HandleCatalogEntry e = FrontDesignStore::handleEntry(d(), bar, false, 1);
        QVERIFY(e.Found);
        QCOMPARE(e.Art, QStringLiteral("RS128"));
        QCOMPARE(e.XFile, QStringLiteral("bar"));
        // Price is a float, so the database value is rounded to float before the comparison.
        QCOMPARE(double(e.Price), double(float(price)));
        // With the third argument true, the price comes back as 0.
        e = FrontDesignStore::handleEntry(d(), bar, true, 1);
        QCOMPARE(e.Price, 0.0f);
        // An unknown price list still finds the handle, but it has no price.
        e = FrontDesignStore::handleEntry(d(), bar, false, 77); // no such price list
        QVERIFY(e.Found);
        QCOMPARE(e.Price, 0.0f);
        // An unknown object gives Found false, the name "Не найдена" and an empty Art.
        e = FrontDesignStore::handleEntry(d(), 424242, false, 1);
        QVERIFY(!e.Found);
        QCOMPARE(e.Name, QStringLiteral("Не найдена"));
        QVERIFY(e.Art.isEmpty());
    }

    // The front maker mills a workspace scene's fronts by the designs of its database; a scene
    // without a workspace has none.
    void workspaceFeedsTheFrontMaker()
    {
        // The design goes through the scene's source rather than straight through
        // FrontDesignStore. Fill(nr) then takes the same design from it.
        const int nr = FrontDesignStore::store(d(), design(QStringLiteral("Для фасада"), 4));
        const FrontDesignSource source = DesignsOf(scene());
        QVERIFY(source);
        const std::optional<FrontDesign> viaSource = source(nr);
        QVERIFY(viaSource);
        compareDesigns(*viaSource, design(QStringLiteral("Для фасада"), 4));
        cMakeFront maker(source);
        QVERIFY(maker.Fill(nr));
        QVERIFY(maker.haveDesign());
        QCOMPARE(maker.design().Name, QStringLiteral("Для фасада"));
        const scene::Scene bare;
        QVERIFY(!DesignsOf(bare));
    }
};

// Runs without a GUI application; none of these tests opens a window.
QTEST_GUILESS_MAIN(FrontDesignStoreTest)
#include "frontdesignstore_test.moc"
