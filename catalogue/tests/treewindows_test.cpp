// The catalogue tree windows: choosing a tile or an article hands the checked object to the design
// window, the windows hide instead of closing and when they lose the focus, the group chooser
// moves the editor's object and the models list opens the chosen model.

#include "button.h"
#include "demobasefixture.h"
#include "fmodelstree.h"
#include "fsetupcgroup.h"
#include "ftree.h"
#include "lookupforinsert.h"
#include "maketloader.h"
#include "scene.h"
#include "startup.h"
#include "tilebox.h"
#include "workspace.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>
#include <QtTest>
#include <functional>

namespace demo = geometry::demo;

// Each test runs on a freshly opened demo base from m_base. Some tests change its rows with exec,
// which is why init reopens it every time.
class TreeWindowsTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;

    // The object of a choice the tree handed on.
    static catalogue::InsertChoice choice(const QList<QVariant> &signal)
    {
        // Argument 0 of objectChosen carries the InsertChoice inside a QVariant. Argument 1 is the
        // replace index, which the tests read directly with toInt.
        return signal[0].value<catalogue::InsertChoice>();
    }

    // Sends a synthetic WindowDeactivate straight to the widget, so the hide-on-focus-loss rule
    // runs without a second window taking activation. treeHidesOnRealFocusLoss covers the real
    // path.
    static void deactivate(QWidget *w)
    {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(w, &e);
    }

private slots:
    // Fails the test with the base's own error text if the demo base cannot be opened. The
    // message-box flag is cleared so that a value left over cannot keep a window from hiding.
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        app::setMsgBoxActive(false);
    }
    // windowsHide sets the message-box flag to true midway, and a failing check returns before it
    // resets it, so cleanup clears it again.
    void cleanup()
    {
        app::setMsgBoxActive(false);
        m_base.close();
    }

    // The points assume tiles laid out 77 pixels apart. x = 77 + 40 = 117 falls in column 1 of row
    // 0, which is tile 1, whose first object is the expected number.
    void clickingATileChoosesItsObject()
    {
        fTree w(m_base.workspace());
        QSignalSpy spy(&w, &fTree::objectChosen);
        w.ShowForInsert();
        QVERIFY(w.isVisible());
        w.ChooseNode("sog10t1");
        QVERIFY(w.tilesShown());
        QCOMPARE(w.tiles()->count(), 8);
        QCOMPARE(w.windowTitle(), QStringLiteral("Объекты гарнитуров\\Прованс\\Шкафы нижние"));
        const int expected = w.tiles()->TileObjects(1)[0].nr;
        QTest::mouseMove(w.Pic, QPoint(77 + 40, 40));
        QTest::mouseClick(w.Pic, Qt::LeftButton, {}, QPoint(77 + 40, 40));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(choice(spy[0]).objectNr, expected);
        // With ShowForInsert the reported index is -1. Compare ShowForReplace(7), which reports 7.
        QCOMPARE(spy[0][1].toInt(), -1);
        QVERIFY(!w.isVisible());
        QCOMPARE(choice(spy[0]).modelType, 1);
    }

    void clickPastTheLastTileDoesNothing()
    {
        fTree w(m_base.workspace());
        QSignalSpy spy(&w, &fTree::objectChosen);
        w.ShowForInsert();
        w.ChooseNode("sog10t1"); // 8 tiles: row 1 holds one
        // x = 77 * 4 + 40 = 348 is column 4 and y = 90 + 40 = 130 is row 1. Row 1 holds only one
        // tile, so this cell is empty: no signal is sent and the window stays up.
        QTest::mouseClick(w.Pic, Qt::LeftButton, {}, QPoint(77 * 4 + 40, 90 + 40));
        QCOMPARE(spy.size(), 0);
        QVERIFY(w.isVisible());
    }

    void replacingReportsTheIndex()
    {
        fTree w(m_base.workspace());
        QSignalSpy spy(&w, &fTree::objectChosen);
        // The index given here comes back unchanged as argument 1 of objectChosen.
        w.ShowForReplace(7);
        w.ChooseNode("sog20t2");
        w.Pic->setFocus();
        QTest::keyClick(w.Pic, Qt::Key_Right); // cursor onto the first tile
        QTest::keyClick(w.Pic, Qt::Key_Return);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][1].toInt(), 7);
        // The keyboard path hands on tile 0's first object, just as a click would.
        QCOMPARE(choice(spy[0]).objectNr, w.tiles()->TileObjects(0)[0].nr);
    }

    // pick is what the stub picker returns, an index into the offered objects, with -1 for a
    // dismissed menu. chosen is the expected object Nr, or 0 when no signal is expected.
    void tileWithVariants_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("chosen");
        QTest::newRow("second entry") << 1 << 190;
        QTest::newRow("menu dismissed") << -1 << 0;
    }
    void tileWithVariants()
    {
        QFETCH(int, pick);
        QFETCH(int, chosen);
        // The variant sorts after "Шкаф нижний 600, две двери" by name.
        m_base.exec("insert into object (Nr, Art, Name, Type, Grp, Model, Deleted) values "
                    "(190, 'PR-X', 'Шкаф нижний 600, ящик', 1, 11, ?, 0)",
                    {demo::ModelBase600});
        fTree w(m_base.workspace());
        QSignalSpy spy(&w, &fTree::objectChosen);
        int offered = 0;
        // The stub replaces the variant menu: it records how many objects the tile offered and
        // returns pick. Row "second entry" returns 1, the inserted object 190.
        w.setVariantPicker([&](const std::vector<catalogue::CatalogueEntry> &objects) {
            offered = int(objects.size());
            return pick;
        });
        w.ShowForInsert();
        w.ChooseNode("sog10t1");
        int index = -1;
        // The tile is located by its model rather than by position, so the test does not depend on
        // the order of the tiles.
        for (int i = 0; i < w.tiles()->count(); ++i)
            if (w.tiles()->tiles()[size_t(i)].model == demo::ModelBase600) index = i;
        w.ClickTile(index);
        QCOMPARE(offered, 2);
        // chosen == 0 stands for "no signal expected".
        QCOMPARE(spy.size(), chosen ? 1 : 0);
        if (chosen) QCOMPARE(choice(spy[0]).objectNr, chosen);
    }

    void articleListChoosesTheRow()
    {
        fTree w(m_base.workspace());
        QSignalSpy spy(&w, &fTree::objectChosen);
        w.ShowForInsert();
        w.ChooseNode("fot5");
        // Node "fot5" shows the articles grid instead of tiles. Its second row is the handle bar.
        QVERIFY(!w.tilesShown());
        QCOMPARE(w.articles()->rowCount(), 2);
        w.TDB->setCurrentIndex(w.articles()->index(1, 0));
        // Emitting the button's clicked signal directly runs the same handler as a real OK press.
        w.cOK->clicked();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(choice(spy[0]).objectNr, int(demo::HandleBar));
    }

    void refusedObjectIsNotHandedOn()
    {
        // Removing the handle bar's model row makes the tree refuse the object. Instead of a
        // signal, the fixture captures a single message.
        m_base.exec("delete from objmodel where Nr=?", {demo::ModelHandleBar});
        fTree w(m_base.workspace());
        QSignalSpy spy(&w, &fTree::objectChosen);
        w.ShowForInsert();
        w.ChooseNode("fot5");
        w.ChooseObject(demo::HandleBar);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(m_base.messages.size(), 1);
        QCOMPARE(m_base.messages[0].text, QStringLiteral("Макет не найден"));
    }

    void tilePictureDrawnByTheLineRenderer()
    {
        fTree w(m_base.workspace());
        w.ShowForInsert();
        w.ChooseNode("sog10t1");
        w.Pic->setCurrentTile(0);
        // No preview exists yet, because nothing has built this cabinet in the fresh base.
        QVERIFY(w.tiles()->tiles()[0].picture.isNull());
        // Loading the cabinet makes the line renderer draw its preview; the tree then reloads it.
        const int nr = w.tiles()->TileObjects(0)[0].nr;
        scene::Scene scene(m_base.workspace());
        QVERIFY(geometry::LoadCatalogueObject(scene, nr, {}).ok());
        w.SetCurrentPic();
        QVERIFY(!w.tiles()->tiles()[0].picture.isNull());
        // Pictures drawn while the tree was hidden appear when it is shown again.
        w.hide();
        QVERIFY(w.tiles()->tiles()[1].picture.isNull());
        QVERIFY(geometry::LoadCatalogueObject(scene, w.tiles()->TileObjects(1)[0].nr, {}).ok());
        w.ShowForInsert();
        QVERIFY(!w.tiles()->tiles()[1].picture.isNull());
    }

    void windowsHide_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("fTree") << "fTree";
        QTest::newRow("fModelsTree") << "fModelsTree";
        QTest::newRow("fSetupCGroup") << "fSetupCGroup";
    }
    void windowsHide()
    {
        QFETCH(QString, form);
        std::unique_ptr<QWidget> w;
        if (form == "fTree")
            w = std::make_unique<fTree>(m_base.workspace());
        else if (form == "fModelsTree")
            w = std::make_unique<fModelsTree>(m_base.workspace());
        else
            w = std::make_unique<fSetupCGroup>(m_base.workspace());
        // The QPointer becomes null if the widget is deleted, so it proves that close() only hid
        // the window.
        QPointer<QWidget> alive = w.get();
        w->show();
        // Closing by the user hides the window; it stays loaded.
        w->close();
        QVERIFY(alive);
        QVERIFY(!w->isVisible());
        // Losing the focus hides it, except while a message box is up.
        w->show();
        app::setMsgBoxActive(true);
        // With the flag up, deactivation must not hide the window, since the message box itself
        // takes the activation.
        deactivate(w.get());
        QVERIFY(w->isVisible());
        app::setMsgBoxActive(false);
        deactivate(w.get());
        QVERIFY(!w->isVisible());
        // Esc hides it as well.
        w->show();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    void treeHidesOnRealFocusLoss()
    {
        fTree w(m_base.workspace());
        QSignalSpy spy(&w, &fTree::hiddenOnFocusLoss);
        w.ShowForInsert();
        // The window must really be active first; otherwise activating the other one would send no
        // deactivation.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // QTRY_VERIFY waits because the deactivation arrives through the event loop. The spy then
        // shows that the hide was reported exactly once.
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(spy.size(), 1);
    }

    void groupChooserMovesTheObject()
    {
        const int nr = demo::object(demo::SuiteProvence, demo::Base300);
        fSetupCGroup w(m_base.workspace());
        QSignalSpy spy(&w, &fSetupCGroup::objectMoved);
        w.ShowFor(nr);
        // OK stays disabled after the group node "o12" alone and becomes enabled only once type
        // node "t2" is chosen.
        QVERIFY(!w.cOK->isEnabled());
        w.ClickNode("o12");
        QVERIFY(!w.cOK->isEnabled());
        w.ClickNode("t2");
        QVERIFY(w.cOK->isEnabled());
        w.Accept();
        QVERIFY(!w.isVisible());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][1].toInt(), 12);
        QCOMPARE(spy[0][2].toInt(), 2);
        QCOMPARE(m_base.scalar("select Grp from object where Nr=?", {nr}).toInt(), 12);
        // Again into the same group and type: nothing changes, nothing is reported.
        w.ShowFor(nr);
        w.ClickNode("t2");
        w.Accept();
        QCOMPARE(spy.size(), 1);
    }

    void modelsListOpensTheModel()
    {
        fModelsTree w(m_base.workspace());
        QSignalSpy spy(&w, &fModelsTree::modelChosen);
        w.LoadTree(demo::ModelWall600);
        w.show();
        // LoadTree selects the given model, and the size label shows that model's dimensions.
        QCOMPARE(w.currentModel(), int(demo::ModelWall600));
        QCOMPARE(w.lSize->text(), QStringLiteral("60 * 72 * 32"));
        w.cOK->clicked();
        QVERIFY(!w.isVisible());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toInt(), int(demo::ModelWall600));
    }

    void picture()
    {
        // A picture of the window for a look by eye: ZOLVIK_SHOT_DIR=/some/dir.
        const QString dir = qEnvironmentVariable("ZOLVIK_SHOT_DIR");
        // Skipped unless a directory is set, so ordinary runs write no files.
        if (dir.isEmpty()) QSKIP("ZOLVIK_SHOT_DIR not set");
        {
            // Building the objects once leaves their sketches and pictures in the catalogue.
            scene::Scene scene(m_base.workspace());
            // Building each object in a scratch scene leaves its preview in the catalogue for the
            // tiles to show. The scene is destroyed when its block ends.
            for (int offset :
                 {demo::Base300, demo::Base600, demo::Drawers600, demo::CornerBase, demo::CurvedEnd})
                QVERIFY(
                    geometry::LoadCatalogueObject(scene, demo::object(demo::SuiteProvence, offset), {}).ok());
        }
        // A second object of the same model gives one tile several variants for the screenshot.
        m_base.exec("insert into object (Nr, Art, Name, Type, Grp, Model, Deleted) values "
                    "(190, 'PR-X', 'Шкаф нижний 600, вариант', 1, 11, ?, 0)",
                    {demo::ModelBase600});
        fTree w(m_base.workspace());
        w.ShowForInsert();
        w.ChooseNode("sog10t1");
        w.Pic->setCurrentTile(2);
        QVERIFY(w.grab().save(dir + "/ftree_tiles.png"));
        w.ChooseNode("fot5");
        QVERIFY(w.grab().save(dir + "/ftree_articles.png"));
        fModelsTree m(m_base.workspace());
        m.LoadTree(demo::ModelBase600);
        m.show();
        QVERIFY(m.grab().save(dir + "/fmodelstree.png"));
        fSetupCGroup g(m_base.workspace());
        g.ShowFor(101);
        QVERIFY(g.grab().save(dir + "/fsetupcgroup.png"));
    }
};

QTEST_MAIN(TreeWindowsTest)
#include "treewindows_test.moc"
