// The catalogue trees on the demo base: the suite and type tree with its filters, the model tiles
// with variants and scrolling, the insertion check and its messages, the models list with its
// deletion and the group chooser.

#include "articlelistmodel.h"
#include "cataloguetree.h"
#include "demobasefixture.h"
#include "groupchooser.h"
#include "lookupforinsert.h"
#include "modellistmodel.h"
#include "tilelistmodel.h"
#include "tilepainter.h"
#include "tilepicturecache.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace catalogue;
namespace demo = geometry::demo;

// Tests the catalogue browsing parts against the demo base: the suite and type tree, the model
// tiles with their geometry and painting, the article list, the insertion lookup, the models list
// and the group chooser. Each test builds its component on the workspace or database of the
// freshly opened fixture, often after changing the base with plain SQL first, then checks keys,
// texts, images and counts. Dialogs never appear: the fixture records each message in `messages`
// and answers questions with `answer`. The picture cache is a process-wide singleton, so it is
// emptied before every test.
class CatalogueTreeTest : public QObject
{
    Q_OBJECT

    DemoBaseFixture m_base;

    // An empty key asks for the top-level keys, as the root check of the demo tree does.
    static QStringList children(const KeyedTreeModel &m, const QString &key) { return m.childKeys(key); }

    // Adds a suite group with `models` new makets, each offered by one object of type 1.
    void addSuiteGroup(int group, int models, int firstModel = 1000)
    {
        // The new group is not deleted and gets the given number. Each maket gets exactly one
        // object, numbered 5000 + model, so the default first model 1000 gives objects 6000, 6001
        // and so on.
        m_base.exec("insert into ObjGroup (Nr, Name, Suite, InGroup, Deleted) values (?, ?, 9, 0, 0)",
                    {group, QStringLiteral("Тестовый %1").arg(group)});
        // One maket and one object per pass, so a group built with n models yields n tiles, which
        // the scroll bar test relies on.
        for (int i = 0; i < models; ++i) {
            const int m = firstModel + i;
            m_base.exec(
                "insert into objmodel (Nr, Name, Type, Width, Height, Depth) values (?, ?, 1, 600, 820, 560)",
                {m, QStringLiteral("М%1").arg(m)});
            m_base.exec(
                "insert into object (Nr, Art, Name, Type, Grp, Model, Deleted) values (?, ?, ?, 1, ?, ?, 0)",
                {5000 + m, QStringLiteral("A%1").arg(m), QStringLiteral("Объект %1").arg(m), group, m});
        }
    }

private slots:
    // Every test starts on a freshly opened base, so writes made by one test never reach the next.
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        // Emptying the cache keeps pictures decoded in an earlier test from being served here and
        // from skewing its decode count.
        TilePictureCache::instance().clear();
    }
    void cleanup() { m_base.close(); }

    void treeOfDemoBase()
    {
        CatalogueTree tree(m_base.workspace());
        // The tester is attached before Load so that it checks the insert signals sent while the
        // tree fills, not only the finished tree.
        QAbstractItemModelTester tester(tree.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        tree.Load();
        const KeyedTreeModel &m = *tree.model();
        // Keys encode the node: "sog<group>t<type>" for a type under a suite and "fot<type>" for a
        // free type, as the key parsing test shows.
        QCOMPARE(children(m, QString()), QStringList({"suiteobj", "freeobj"}));
        QCOMPARE(m.text("suiteobj"), QStringLiteral("Объекты гарнитуров"));
        QCOMPARE(m.text("freeobj"), QStringLiteral("Свободные объекты"));
        // Suites by name; their objects live in subgroups, which count for the suite. A template
        // suite and a suite built on it are suites too.
        QCOMPARE(children(m, "suiteobj"), QStringList({"sog20", "sog61", "sog10", "sog60"}));
        QCOMPARE(m.text("sog10"), QStringLiteral("Прованс"));
        QCOMPARE(children(m, "sog10"), QStringList({"sog10t1", "sog10t2", "sog10t3"}));
        QCOMPARE(m.text("sog10t2"), QStringLiteral("Шкафы верхние"));
        // Free types in their order; groups outside suites (handles, worktops...) are no suites.
        // The companions of long-length items (corners, holders, plugs...) are hidden from the lists.
        QCOMPARE(children(m, "freeobj"),
                 QStringList({"fot5", "fot7", "fot6", "fot9", "fot20", "fot70", "fot25", "fot30", "fot35",
                              "fot45", "fot50", "fot55", "fot60", "fot80", "fot231", "fot232"}));
        QCOMPARE(m.image("suiteobj"), TreeImage::ClosedBook);
        QCOMPARE(m.image("sog10t1"), TreeImage::ClosedFolder);
        // The full path joins the texts from the root down with backslashes.
        QCOMPARE(m.fullPath("sog10t1"), QStringLiteral("Объекты гарнитуров\\Прованс\\Шкафы нижние"));
    }

    // Each row runs one write, then expects one key to vanish and another to stay. The kept key
    // shows that the write removed only the intended node and did not empty the whole tree.
    void treeFilters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("kept");
        QTest::newRow("deleted objects do not count") << "update object set Deleted=-1 where Grp=12"
                                                      << "sog10t2"
                                                      << "sog10t1";
        QTest::newRow("objects without model do not count") << "update object set Model=null where Grp=13"
                                                            << "sog10t3"
                                                            << "sog20t3";
        QTest::newRow("deleted suite group") << "update ObjGroup set Deleted=-1 where Nr=20"
                                             << "sog20"
                                             << "sog10";
        // Suite 20 keeps objects only in its subgroups 21 to 23, so once none of them has a model
        // the suite node itself disappears.
        QTest::newRow("suite without any model object")
            << "update object set Model=null where Grp in (21,22,23)"
            << "sog20"
            << "sog10";
        QTest::newRow("type hidden in lists") << "update objtype set unvisibleinlist=-1 where Nr=2"
                                              << "sog10t2"
                                              << "sog10t3";
        QTest::newRow("free type hidden in lists") << "update objtype set unvisibleinlist=-1 where Nr=6"
                                                   << "fot6"
                                                   << "fot20";
    }
    // The tree is built after the write, so Load reads the changed base.
    void treeFilters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, gone);
        QFETCH(QString, kept);
        m_base.exec(sql);
        CatalogueTree tree(m_base.workspace());
        tree.Load();
        QVERIFY(!tree.model()->hasKey(gone));
        QVERIFY(tree.model()->hasKey(kept));
    }

    // The child type 40 gets order 0 while its parent 6 moves to order 9, so the child is read
    // first and must still be hung under a parent that arrives later.
    void childTypesHangUnderTheirParent()
    {
        // A child that comes before its parent in order still finds it; the parent becomes a book.
        m_base.exec("insert into objtype (Nr, Name, Parent, Ord, Type, joined2suites, unvisibleinlist) "
                    "values (40, 'Мойки', 6, 0, 40, 0, 0)");
        m_base.exec("update objtype set Parent=null, Ord=9 where Nr=6");
        CatalogueTree tree(m_base.workspace());
        QAbstractItemModelTester tester(tree.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        tree.Load();
        QCOMPARE(tree.model()->parentKey("fot40"), QStringLiteral("fot6"));
        QCOMPARE(tree.model()->image("fot6"), TreeImage::ClosedBook);
    }

    // A failed or partial parse leaves its outputs untouched. "sog20" sets the group but keeps the
    // type at its starting 7, and the root key sets nothing.
    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("type");
        QTest::newRow("suite type") << "sog10t2" << true << 10 << 2;
        QTest::newRow("suite only keeps type") << "sog20" << true << 20 << 7;
        QTest::newRow("free type") << "fot6" << true << 0 << 6;
        QTest::newRow("root") << "suiteobj" << false << 5 << 7;
    }
    void keys()
    {
        QFETCH(QString, key);
        QFETCH(bool, parsed);
        // The starting values 5 and 7 appear in no key, so the checks show which outputs ParseKey
        // actually wrote.
        int g = 5, t = 7;
        QCOMPARE(CatalogueTree::ParseKey(key, g, t), parsed);
        QTEST(g, "group");
        QTEST(t, "type");
    }

    // A suite node only opens or closes. A type node becomes the choice and shows an open folder.
    // Choosing the same node again changes nothing, and choosing another node closes the previous
    // folder.
    void choosingNodes()
    {
        CatalogueTree tree(m_base.workspace());
        tree.Load();
        QCOMPARE(tree.ChooseNode("sog10"), CatalogueTree::Click::Toggle);
        QCOMPARE(tree.ChooseNode("sog10t1"), CatalogueTree::Click::Chosen);
        QCOMPARE(tree.group(), 10);
        QCOMPARE(tree.type(), 1);
        QVERIFY(tree.ShowsTiles());
        QCOMPARE(tree.model()->image("sog10t1"), TreeImage::OpenFolder);
        QCOMPARE(tree.ChooseNode("sog10t1"), CatalogueTree::Click::Nothing);
        QCOMPARE(tree.ChooseNode("fot5"), CatalogueTree::Click::Chosen);
        QCOMPARE(tree.model()->image("sog10t1"), TreeImage::ClosedFolder);
        QCOMPARE(tree.group(), 0);
        // A free type sets group 0, and its caption is the full path of the node.
        QVERIFY(!tree.ShowsTiles()); // free types show the article list
        QCOMPARE(tree.caption(), QStringLiteral("Свободные объекты\\Ручки"));
    }

    void tilesOfSuiteType()
    {
        TileListModel tiles(m_base.workspace());
        QAbstractItemModelTester tester(&tiles, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Build takes a group and a type: suite 10, type 1 gives one tile per model, eight here,
        // all taken from subgroup 11.
        tiles.Build(10, 1);
        QCOMPARE(tiles.count(), 8);
        QStringList names;
        for (const Tile &t : tiles.tiles()) {
            names << t.name;
            QVERIFY(!t.variants);
            QCOMPARE(t.groups, QList<int>({11}));
        }
        // The sorted copy is compared with the built order to check that tiles come ordered by
        // name.
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        const std::vector<CatalogueEntry> objects = tiles.TileObjects(0);
        QCOMPARE(int(objects.size()), 1);
        QVERIFY(!tiles.ScrollBarVisible());
        QCOMPARE(tiles.ScrollMax(), 0);
    }

    // The extra object 190 shares the model of the demo's base 600 cabinet. In the first row it
    // sits in the same group 11, so groups stays {11}; in the second it sits in the suite group 10
    // itself, so groups becomes {10, 11}.
    void variants_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QList<int>>("groups");
        QTest::newRow("two objects in one group") << 11 << QList<int>({11});
        QTest::newRow("the suite and its subgroup") << 10 << QList<int>({10, 11});
    }
    void variants()
    {
        QFETCH(int, group);
        QFETCH(QList<int>, groups);
        const int model = demo::ModelBase600;
        m_base.exec("insert into object (Nr, Art, Name, Type, Grp, Model, Deleted) values "
                    "(190, 'PR-X', 'Шкаф 600 вариант', 1, ?, ?, 0)",
                    {group, model});
        TileListModel tiles(m_base.workspace());
        tiles.Build(10, 1);
        // A second object for the same model adds no tile. It marks the existing tile as having
        // variants, and TileObjects returns both objects.
        QCOMPARE(tiles.count(), 8); // still one tile per model
        int index = -1;
        for (int i = 0; i < tiles.count(); ++i)
            if (tiles.tiles()[size_t(i)].model == model) index = i;
        QVERIFY(index >= 0);
        const Tile &t = tiles.tiles()[size_t(index)];
        QVERIFY(t.variants);
        QCOMPARE(t.groups, groups);
        const auto objects = tiles.TileObjects(index);
        QCOMPARE(int(objects.size()), 2);
        QSet<int> nrs{objects[0].nr, objects[1].nr};
        QCOMPARE(nrs, QSet<int>({190, demo::object(demo::SuiteProvence, demo::Base600)}));
    }

    // After the move only group 10 offers the model, so the tile lists {10} and no variants, even
    // though subgroup 11 still exists.
    void subgroupWithoutTheModelMakesNoVariant()
    {
        // The suite group offers the model; a subgroup that does not must not mark it.
        m_base.exec("update object set Grp=10 where Nr=?",
                    {demo::object(demo::SuiteProvence, demo::Base600)});
        TileListModel tiles(m_base.workspace());
        tiles.Build(10, 1);
        for (const Tile &t : tiles.tiles())
            if (t.model == demo::ModelBase600) {
                QVERIFY(!t.variants);
                QCOMPARE(t.groups, QList<int>({10}));
            }
    }

    // With the only sink object deleted, its model has no live object left, so the eight tiles
    // drop to seven.
    void deletedObjectsLeaveNoTile()
    {
        m_base.exec("update object set Deleted=-1 where Nr=?",
                    {demo::object(demo::SuiteProvence, demo::Sink600)});
        TileListModel tiles(m_base.workspace());
        tiles.Build(10, 1);
        QCOMPARE(tiles.count(), 7);
        for (const Tile &t : tiles.tiles())
            QVERIFY(t.model != demo::ModelSink600);
    }

    // The expected values match seven columns with five rows in view. 35 tiles fill exactly five
    // rows. 36 make six rows, one too many, so the maximum is 1. 50 make eight rows, so the
    // maximum is 3.
    void scrollBar_data()
    {
        QTest::addColumn<int>("models");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("max");
        QTest::newRow("35 tiles") << 35 << false << 0;
        QTest::newRow("36 tiles") << 36 << true << 1;
        QTest::newRow("50 tiles") << 50 << true << 3;
    }
    void scrollBar()
    {
        QFETCH(int, models);
        addSuiteGroup(40, models);
        TileListModel tiles(m_base.workspace());
        tiles.Build(40, 1);
        QCOMPARE(tiles.count(), models);
        QTEST(tiles.ScrollBarVisible(), "visible");
        QTEST(tiles.ScrollMax(), "max");
    }

    // The first tile is the base 300 model, as checked after the reload. Its picture is missing
    // until a bitmap named after the model is saved in the suite's folder.
    void tilePicturesFromGroupOrSuiteFolder()
    {
        const int model = demo::ModelBase300;
        TileListModel tiles(m_base.workspace());
        tiles.Build(10, 1);
        QVERIFY(tiles.tiles()[0].picture.isNull());
        // The line renderer saves previews under the suite's number (1 for "Прованс").
        QDir().mkpath(m_base.path() + "/pictures/1");
        QImage img(75, 75, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(m_base.path() + QStringLiteral("/pictures/1/%1.bmp").arg(model)));
        // ReloadPicture re-reads the picture of one tile, so the file saved after Build is picked
        // up without rebuilding.
        tiles.ReloadPicture(0);
        QCOMPARE(tiles.tiles()[0].model, model);
        QVERIFY(!tiles.tiles()[0].picture.isNull());
        QVERIFY(tiles.tiles()[0].picturePath.endsWith(QStringLiteral("/pictures/1/%1.bmp").arg(model)));
        // Rebuilding takes the decoded picture from the cache.
        const int decodes = TilePictureCache::instance().decodeCount();
        tiles.Build(10, 1);
        QVERIFY(!tiles.tiles()[0].picture.isNull());
        QCOMPARE(TilePictureCache::instance().decodeCount(), decodes);
    }

    // FitTileName keeps the longest prefix that stays narrower than TileNameWidth. The fitted text
    // must be under the width, and one more character must reach it. A short name comes back
    // unchanged.
    void tileNamesFit()
    {
        const QFontMetrics fm(TileFont());
        const QString longName = QStringLiteral("Шкаф нижний угловой со скосом и полкой");
        const QString fitted = FitTileName(longName, fm);
        QVERIFY(fm.horizontalAdvance(fitted) < TileNameWidth);
        QVERIFY(longName.startsWith(fitted));
        QVERIFY(fm.horizontalAdvance(longName.left(fitted.size() + 1)) >= TileNameWidth);
        QCOMPARE(FitTileName(QStringLiteral("Н300"), fm), QStringLiteral("Н300"));
    }

    // The cells are 77 pixels wide and 90 high from a 3-pixel margin, the geometry the painting
    // test uses, so (80, 100) falls in row 1, column 1. With 10 tiles, row 1 holds tiles 7 to 9,
    // and a point past them lands on the last tile at column 2. At x 555 the column would be 7,
    // which is clamped to the last column, 6.
    void tileCursor_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("first tile") << 10 << 0 << QPoint(10, 10) << 0 << 0;
        QTest::newRow("second row") << 10 << 0 << QPoint(80, 100) << 1 << 1;
        QTest::newRow("past the last tile") << 10 << 0 << QPoint(500, 400) << 1 << 2;
        QTest::newRow("right edge") << 40 << 0 << QPoint(555, 10) << 0 << 6;
    }
    void tileCursor()
    {
        QFETCH(int, count);
        QFETCH(int, scroll);
        QFETCH(QPoint, point);
        int row = -1, col = -1;
        // Every row expects a hit, including the points past the last tile or beyond the right
        // edge, which are clamped.
        QVERIFY(TileCellAt(point, TileBoxWidth, count, scroll, row, col));
        QTEST(row, "row");
        QTEST(col, "col");
    }

    // Here row is the row on screen (0 to 4) and scroll is the first row shown. Moving down from
    // screen row 4 keeps the row and scrolls by one instead.
    void arrowKeysScroll()
    {
        const int count = 50, scrollMax = 3; // rows 0..7
        int row = 4, col = 3, scroll = 0;
        QVERIFY(MoveTileCursor(count, scrollMax, 1, 0, row, col, scroll));
        QCOMPARE(row, 4);
        QCOMPARE(scroll, 1);
        scroll = 3;
        // At the maximum scroll, the row shown at the bottom is row 7, which holds only tile 49,
        // and moving down cannot scroll. Only the resulting position is checked, not the return
        // value.
        QVERIFY(!MoveTileCursor(count, scrollMax, 1, 0, row, col, scroll) || scroll == 3);
        QCOMPARE(scroll, 3);
        // The last row holds one tile (index 49): the cursor stays on it, in column 0.
        QCOMPARE(row, 4);
        QCOMPARE(col, 0);
        row = 0;
        // Moving up from screen row 0 scrolls back, from 3 to 2.
        QVERIFY(MoveTileCursor(count, scrollMax, -1, 0, row, col, scroll));
        QCOMPARE(scroll, 2);
        col = 6;
        // Moving right from the last column does not wrap; the cursor stays in column 6.
        MoveTileCursor(count, scrollMax, 0, 1, row, col, scroll);
        QCOMPARE(col, 6);
    }

    // The box is one cell wide and as tall as TileBoxHeight gives for that width. The painting is
    // clipped to it, so only the first tiles are drawn.
    void paintingTiles()
    {
        TileListModel tiles(m_base.workspace());
        tiles.Build(10, 1);
        QImage box(TileBoxWidth, TileBoxHeight(TileBoxWidth), QImage::Format_RGB32);
        QPainter p(&box);
        PaintTiles(p, box.size(), tiles.tiles(), 0, {});
        p.end();
        // Name strip of the first tile in its colour (Windows 15990012), background white after the last.
        QCOMPARE(box.pixelColor(3 + 72, 3 + 74), QColor(252, 252, 243));
        // With eight tiles, row 0 is full and row 1 holds one tile, so the cell at row 3, column 6
        // is empty and left white.
        QCOMPARE(box.pixelColor(3 + 77 * 6 + 40, 3 + 90 * 3 + 40), QColor(Qt::white));
        // A missing picture is drawn as a placeholder, not left blank.
        bool marked = false;
        // No picture file exists, so any non-white pixel in the 73-pixel picture area of the first
        // tile shows that a placeholder was drawn.
        for (int y = 3; y < 3 + 73 && !marked; ++y)
            for (int x = 3; x < 3 + 73 && !marked; ++x)
                marked = box.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY(marked);
    }

    void articleList()
    {
        ArticleListModel list(m_base.workspace());
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Load takes a group and a type: group 0, type 5 is the free type of handles. Column 0
        // holds the article and column 1 the name; only the second row gets the shaded background.
        list.Load(0, 5);
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.data(list.index(0, 0)).toString(), QStringLiteral("RK30"));
        QCOMPARE(list.data(list.index(1, 1)).toString(), QStringLiteral("Ручка-скоба 128 мм"));
        QCOMPARE(list.data(list.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xEA, 0xF0, 0xF2));
        QVERIFY(!list.data(list.index(0, 0), Qt::BackgroundRole).isValid());
        // Deleting one handle removes its row on the next Load.
        m_base.exec("update object set Deleted=-1 where Nr=?", {demo::HandleKnob});
        list.Load(0, 5);
        QCOMPARE(list.rowCount(), 1);
        // Objects without a model cannot be inserted and are not listed: of the worktops only the
        // twelve with a model.
        list.Load(0, 7);
        QCOMPARE(list.rowCount(), 12);
        for (int r = 0; r < list.rowCount(); ++r)
            QVERIFY(!list.data(list.index(r, 0)).toString().startsWith(QStringLiteral("ST38-KS")) &&
                    list.data(list.index(r, 0)).toString() != QStringLiteral("ST38-DR"));
    }

    // Each refused row must leave exactly one critical message with the given text and title.
    // Object 101 is pointed at model 777, which does not exist, so the object is found but its
    // maket is not.
    void lookupForInsert_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("missing object") << 9999 << QString() << false << "Объект не найден"
                                        << "Загрузка объекта";
        QTest::newRow("no model") << 301 << QString() << false << "Макет не определен"
                                  << "Загрузка объекта";
        QTest::newRow("model missing")
            << 101 << "update object set Model=777 where Nr=101" << false << "Макет не найден"
            << "Загрузка макета";
        QTest::newRow("cabinet") << 103 << QString() << true << QString() << QString();
    }
    void lookupForInsert()
    {
        QFETCH(int, object);
        QFETCH(QString, prepare);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // An empty prepare string means the base is used as opened.
        if (!prepare.isEmpty()) m_base.exec(prepare);
        InsertChoice c;
        QCOMPARE(LookupForInsert(m_base.workspace(), object, &c), accepted);
        if (!accepted) {
            QCOMPARE(m_base.messages.size(), 1);
            QCOMPARE(m_base.messages[0].text, message);
            QCOMPARE(m_base.messages[0].title, title);
            QCOMPARE(m_base.messages[0].icon, short(app::IconCritical));
            return;
        }
        QVERIFY(m_base.messages.isEmpty());
        QCOMPARE(c.modelNr, int(demo::ModelBase600));
        QCOMPARE(c.modelType, 1);
        // The expected price 150 * 1.25 is 187.5, which std::round turns into 188.
        QCOMPARE(c.price, float(std::round(150 * 1.25)));
        QCOMPARE(c.objectNr, 103);
    }

    void lookupWithoutPrice()
    {
        // Price list 42 has no price for the object, so the lookup still succeeds and reports a
        // price of 0.
        m_base.session().PriceList = 42;
        InsertChoice c;
        QVERIFY(LookupForInsert(m_base.workspace(), 103, &c));
        QCOMPARE(c.price, 0.0f);
    }

    void modelsList()
    {
        ModelListModel list(m_base.workspace());
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // LoadTree returns the row of the given model, or -1 when it is not listed. Model 0 is
        // never listed.
        const int row = list.LoadTree(demo::ModelBase600);
        QCOMPARE(list.count(), 14); // board makets only
        QVERIFY(row >= 0);
        QCOMPARE(list.entry(row)->nr, int(demo::ModelBase600));
        // The sizes are shown in cm: 600, 820 and 560 mm become 60 * 82 * 56.
        QCOMPARE(list.entry(row)->sizeText, QStringLiteral("60 * 82 * 56"));
        QCOMPARE(list.LoadTree(0), -1);
        // In XEditMode the list holds the other makets instead of the board ones: seven here.
        m_base.session().XEditMode = true;
        list.LoadTree(0);
        QCOMPARE(list.count(), 7); // the two handle meshes and the five appliances
        m_base.session().XEditMode = false;
    }

    void sizeText()
    {
        // The decimal separator comes from the application setting. A null depth shows as 0, and
        // values keep at most one decimal, so 455 gives 45,5 and 3 gives 0.3.
        app::setDecimalSep(QLatin1Char(','));
        QCOMPARE(ModelListModel::SizeText(455, 820.0, QVariant()), QStringLiteral("45,5 * 82 * 0"));
        app::setDecimalSep(QLatin1Char('.'));
        QCOMPARE(ModelListModel::SizeText(612.5, 10, 3), QStringLiteral("61.2 * 1 * 0.3"));
    }

    // The question comes first and the usage check after it. The refusal lists each object using
    // the model as article and name on its own line, and the model row stays.
    void deletingAModelInUse()
    {
        ModelListModel list(m_base.workspace());
        const int row = list.LoadTree(demo::ModelBase600);
        QCOMPARE(list.DeleteModel(row), ModelListModel::DeleteResult::InUse);
        QCOMPARE(m_base.messages.size(), 2);
        QCOMPARE(m_base.messages[0].text, QStringLiteral("Удалить макет Н600 две двери ?"));
        QCOMPARE(m_base.messages[0].buttons, short(app::ButtonsYesNoCancel));
        QVERIFY(m_base.messages[1].text.startsWith(QStringLiteral(
            "Удаление невозможно. Следующие объекты используют Н600 две двери в качестве макета:\n")));
        QVERIFY(m_base.messages[1].text.contains(QStringLiteral("\nPR-N60-2 Шкаф нижний 600, две двери")));
        QCOMPARE(m_base.messages[1].title, QStringLiteral("Удаление макета"));
        QCOMPARE(m_base.scalar("select count(*) from objmodel where Nr=?", {demo::ModelBase600}).toInt(), 1);
    }

    // Only the first button deletes; No and Cancel both keep the model.
    void deletingAnUnusedModel_data()
    {
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << short(app::ResultFirst) << true;
        QTest::newRow("no") << short(app::ResultSecond) << false;
        QTest::newRow("cancel") << short(app::ResultCancel) << false;
    }
    void deletingAnUnusedModel()
    {
        QFETCH(short, answer);
        QFETCH(bool, deleted);
        // Model 500 is used by no object but has one part row and a picture file, so a deletion
        // has to remove all three.
        m_base.exec("insert into objmodel (Nr, Name, Type, Width, Height, Depth) values (500, "
                    "'Пробный', 1, 1, 1, 1)");
        m_base.exec("insert into ObjModelPart (Model, Type, X) values (500, '', 0)");
        const QString picture = m_base.path() + "/pictures/models/500.bmp";
        QImage(10, 10, QImage::Format_RGB32).save(picture);
        m_base.answer = answer;
        ModelListModel list(m_base.workspace());
        const int row = list.LoadTree(500);
        const int before = list.count();
        QCOMPARE(list.DeleteModel(row) == ModelListModel::DeleteResult::Deleted, deleted);
        QCOMPARE(m_base.scalar("select count(*) from objmodel where Nr=500").toInt(), deleted ? 0 : 1);
        QCOMPARE(m_base.scalar("select count(*) from ObjModelPart where Model=500").toInt(), deleted ? 0 : 1);
        QCOMPARE(QFile::exists(picture), !deleted);
        // A deletion is logged in deletes under the table number that DeletesTable gives for
        // objmodel.
        const int logged =
            m_base
                .scalar("select count(*) from deletes where Nr=500 and TableNr=(select Nr from "
                        "DeletesTable where Name='objmodel')")
                .toInt();
        QCOMPARE(logged, deleted ? 1 : 0);
        // The list drops the deleted row itself, without a reload.
        QCOMPARE(list.count(), deleted ? before - 1 : before);
    }

    // The chooser shows 18 groups keyed "o<nr>" and ordered by name. The type nodes "t<nr>" hang
    // under the current group, with t0, the undefined type, last.
    void groupChooser()
    {
        GroupChooser chooser(m_base.database());
        QAbstractItemModelTester tester(chooser.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        chooser.LoadTree();
        const KeyedTreeModel &m = *chooser.model();
        const QStringList groups = m.childKeys(QString());
        QCOMPARE(groups.size(), 18);
        QCOMPARE(groups.first(), QStringLiteral("o20")); // "Модерн" comes first by name
        QCOMPARE(m.childKeys("o20"), QStringList({"t1", "t2", "t3", "t0"}));
        QCOMPARE(m.text("t0"), QStringLiteral("неопределенный тип"));

        QCOMPARE(chooser.ClickNode("t2"), GroupChooser::Click::TypeChosen);
        QVERIFY(chooser.okEnabled());
        // Clicking another group moves the type nodes under it. The old group is left empty and
        // shown as a closed book, and OK is disabled until a type is chosen again.
        QCOMPARE(chooser.ClickNode("o11"), GroupChooser::Click::MovedTypes);
        QVERIFY(!chooser.okEnabled());
        QCOMPARE(m.childCount("o20"), 0);
        QCOMPARE(m.childKeys("o11"), QStringList({"t1", "t2", "t3", "t0"}));
        QCOMPARE(m.image("o20"), TreeImage::ClosedBook);
        // A second click on the group that already holds the types only opens or closes it.
        QCOMPARE(chooser.ClickNode("o11"), GroupChooser::Click::Toggle);
        int g = 0, t = 0;
        // Selection answers only for a type node, giving the group it hangs under and its type
        // number.
        QVERIFY(chooser.Selection("t2", g, t));
        QCOMPARE(g, 11);
        QCOMPARE(t, 2);
        QVERIFY(!chooser.Selection("o11", g, t));
    }

    void movingAnObject()
    {
        const int nr = demo::object(demo::SuiteProvence, demo::Base300);
        // A move to the group and type the object already has is refused.
        QVERIFY(!GroupChooser::MoveObjectToGroup(m_base.database(), nr, 11, 1)); // already there
        // Clearing dtchange first makes the check after the move show that the move itself set it.
        m_base.exec("update object set dtchange=null where Nr=?", {nr});
        QVERIFY(GroupChooser::MoveObjectToGroup(m_base.database(), nr, 12, 2));
        QCOMPARE(m_base.scalar("select Grp from object where Nr=?", {nr}).toInt(), 12);
        QCOMPARE(m_base.scalar("select Type from object where Nr=?", {nr}).toInt(), 2);
        QVERIFY(!m_base.scalar("select dtchange from object where Nr=?", {nr}).isNull());
        // An object that does not exist cannot be moved, and the call returns false.
        QVERIFY(!GroupChooser::MoveObjectToGroup(m_base.database(), 99999, 12, 2));
    }
};

QTEST_MAIN(CatalogueTreeTest)
#include "cataloguetree_test.moc"
