// The reference-book editor's window driven as a user drives it: nodes clicked, records made,
// edited and deleted through their dialogs, a price typed into the grid, rows moved, a maket
// chosen from the drop-down list, and the design window's catalogue tree showing the edits at once.
// With ZOLVIK_SETUP_SHOTS set to a folder the window's pictures are written there for looking at.

#include "button.h"
#include "cataloguetree.h"
#include "demobasefixture.h"
#include "digit.h"
#include "feditname.h"
#include "feditnamerate.h"
#include "fedittype.h"
#include "fsetup.h"
#include "ftree.h"
#include "keyedtreemodel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

using app::fSetup;

// Drives the reference-book editor window fSetup the way a user does, on a fresh demo base for
// each test, and checks both the grid and the database afterwards. Each test starts with a tree
// node clicked through click(), which waits until the grid has focus or is hidden. Edits go
// through the dialog the window last opened, fetched with dialog<T>(), or through keys and clicks
// on the grid TDB. Database state is read back with count(), which turns the first column of a
// query into an integer. init and cleanup pair up, so every test gets its own base and its own
// window.
class FSetupTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;
    // Guarded pointer, so that cleanup's delete is a no-op if the window is already gone.
    QPointer<fSetup> m_w;

    qint64 count(const QString &sql, const QVariantList &p = {})
    {
        // The value is converted with toLongLong, so fractions are dropped; callers scale decimal
        // values first (Rate*10, for example).
        return m_base.scalar(sql, p).toLongLong();
    }
    // Clicks a node in the tree (its parents expanded first) as the user does.
    void click(const QString &key)
    {
        // Fails the test, naming the key, when the tree has no such node.
        const QModelIndex i = m_w->editor().tree()->indexOfKey(key);
        QVERIFY2(i.isValid(), qPrintable(key));
        for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
            m_w->Tv->expand(p);
        m_w->Tv->scrollTo(i);
        QTest::mouseClick(m_w->Tv->viewport(), Qt::LeftButton, {}, m_w->Tv->visualRect(i).center());
        // QTRY_VERIFY retries until the click has taken effect: either the grid took the focus, or
        // the node shows no grid at all.
        QTRY_VERIFY(m_w->gridHasFocus() || !m_w->TDB->isVisible());
    }
    void clickCell(int row, int column)
    {
        const QModelIndex i = m_w->TDB->model()->index(row, column);
        m_w->TDB->scrollTo(i);
        QTest::mouseClick(m_w->TDB->viewport(), Qt::LeftButton, {}, m_w->TDB->visualRect(i).center());
    }
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("ZOLVIK_SETUP_SHOTS");
        // Pictures are written only when the variable names a folder, so ordinary runs save
        // nothing.
        if (!dir.isEmpty()) m_w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    template <class Dialog> Dialog *dialog()
    {
        // Null when the last dialog is not of the asked type, which the callers check with
        // QVERIFY.
        auto *d = qobject_cast<Dialog *>(m_w->lastDialog());
        return d;
    }

private slots:
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        // Set before the window is made, so any question the window puts through the fixture is
        // answered with app::ResultFirst instead of waiting.
        m_base.answer = app::ResultFirst;
        m_w = new fSetup(m_base.workspace());
        m_w->show();
        // The window must be on screen before the tests click it, because mouse clicks go to
        // visual rectangles.
        QVERIFY(QTest::qWaitForWindowExposed(m_w));
    }
    void cleanup()
    {
        delete m_w;
        m_base.close();
    }

    void showsTheBooksOfTheTree()
    {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("Модификация справочников"));
        QVERIFY(!m_w->TDB->isVisible());
        click(QStringLiteral("padd1"));
        QVERIFY(m_w->TDB->isVisible());
        QCOMPARE(m_w->TDB->model()->rowCount(),
                 int(count(QStringLiteral("select count(*) from addition where Grp=1"))));
        // Column 0 of the book grid is hidden.
        QVERIFY(m_w->TDB->isColumnHidden(0));
        QVERIFY(!m_w->fbMoveUp->isVisible());
        click(QStringLiteral("ppricelists"));
        QVERIFY(m_w->fbMoveUp->isVisible());
        // The demo base has three price lists, and later tests rely on this
        // (priceListsMoveUpAndDown moves row 2).
        QCOMPARE(m_w->TDB->model()->rowCount(), 3);
        click(QStringLiteral("ptype"));
        shot(QStringLiteral("types"));
        click(QStringLiteral("psalon"));
        // The salon node offers neither New nor Delete.
        QVERIFY(!m_w->fbNew->isVisible());
        QVERIFY(!m_w->fbDel->isVisible());
    }

    void additionMadeEditedAndDeleted()
    {
        click(QStringLiteral("padd2"));
        const int before = m_w->TDB->model()->rowCount();
        // Insert on the grid opens the new-record dialog for the book of the clicked node, group 2
        // here.
        QTest::keyClick(m_w->TDB, Qt::Key_Insert);
        auto *d = dialog<fEditNameRate>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Новая надбавка: техника"));
        d->tName->setText(QStringLiteral("Подъём на этаж"));
        d->dRate->setText(QStringLiteral("2.5"));
        if (!qEnvironmentVariableIsEmpty("ZOLVIK_SETUP_SHOTS"))
            d->grab().save(qEnvironmentVariable("ZOLVIK_SETUP_SHOTS") + QStringLiteral("/namerate.png"));
        QTest::mouseClick(d->cOK, Qt::LeftButton);
        QCOMPARE(m_w->TDB->model()->rowCount(), before + 1);
        const int nr =
            int(count(QStringLiteral("select Nr from addition where Name='Подъём на этаж' and Grp=2")));
        QVERIFY(nr > 0);
        // After OK the cursor stands on the new record.
        QCOMPARE(m_w->currentNr(), nr);
        // The rate 2.5 is stored as a fraction, so it is scaled by ten before count() drops the
        // fraction: 2.5 × 10 = 25.
        QCOMPARE(count(QStringLiteral("select Rate*10 from addition where Nr=?"), {nr}), 25);

        m_w->Edit();
        auto *e = dialog<fEditNameRate>();
        // Each Edit opens a new dialog, so the pointer must differ from the one used for the
        // insert.
        QVERIFY(e && e != d);
        QCOMPARE(e->tName->text(), QStringLiteral("Подъём на этаж"));
        e->tName->setText(QStringLiteral("Подъём на этаж без лифта"));
        QTest::mouseClick(e->cOK, Qt::LeftButton);
        QCOMPARE(m_base.scalar(QStringLiteral("select Name from addition where Nr=?"), {nr}).toString(),
                 QStringLiteral("Подъём на этаж без лифта"));

        // An empty name is refused and the dialog stays.
        m_w->Edit();
        auto *f = dialog<fEditNameRate>();
        f->tName->clear();
        // Accept returns false for an empty name, and the dialog is left open for the user to
        // correct it.
        QVERIFY(!f->Accept());
        QVERIFY(f->isVisible());
        f->close();

        // Delete removes the record with no box shown, because of the fixture's answer set in
        // init.
        QTest::keyClick(m_w->TDB, Qt::Key_Delete);
        QCOMPARE(count(QStringLiteral("select count(*) from addition where Nr=?"), {nr}), 0);
        QCOMPARE(m_w->TDB->model()->rowCount(), before);
        // After the delete the cursor still stands on a row.
        QVERIFY(m_w->currentRow() >= 0);
    }

    void deletingTheLastRowLeavesTheCursorOnTheNewLast()
    {
        click(QStringLiteral("padd0"));
        const int rows = m_w->TDB->model()->rowCount();
        QVERIFY(rows >= 3);
        clickCell(rows - 1, 1);
        m_w->Delete();
        QCOMPARE(m_w->TDB->model()->rowCount(), rows - 1);
        // Deleting the last row moves the cursor to the row that is now last, for example from 5
        // rows the cursor goes to row 3.
        QCOMPARE(m_w->currentRow(), rows - 2);
        clickCell(0, 1);
        // The second row's Nr is read before deleting the first row, since the deletion shifts the
        // rows up.
        const auto *second = m_w->editor().grid()->row(1);
        const int secondNr = second->nr;
        m_w->Delete();
        // Deleting the first row leaves the cursor on the record that followed it.
        QCOMPARE(m_w->currentNr(), secondNr);
    }

    void priceTypedIntoTheGrid()
    {
        click(QStringLiteral("sog10t1prc1"));
        QVERIFY(m_w->TDB->model()->rowCount() > 0);
        clickCell(0, 2);
        const int object = m_w->currentNr();
        // Return on the price column opens the number editor digit instead of a dialog.
        QTest::keyClick(m_w->TDB, Qt::Key_Return);
        QVERIFY(m_w->digit->isVisible());
        QTest::keyClicks(m_w->digit->T(), QStringLiteral("77"));
        QTest::keyClick(m_w->digit->T(), Qt::Key_Return);
        // Return in the editor stores the value and closes it.
        QVERIFY(!m_w->digit->isVisible());
        QCOMPARE(count(QStringLiteral("select Price from price where pricegroup=1 and object=?"), {object}),
                 77);
        QCOMPARE(m_w->currentNr(), object);
        QCOMPARE(m_w->TDB->currentIndex().column(), 2);
        // The price is stored as 77 and shown with two decimals.
        QCOMPARE(m_w->TDB->currentIndex().data().toString(), QStringLiteral("77.00"));

        // Esc leaves the price alone.
        QTest::keyClick(m_w->TDB, Qt::Key_Return);
        m_w->digit->setText(QStringLiteral("5"));
        // Esc closes the editor without saving, so the 5 is never stored.
        QTest::keyClick(m_w->digit->T(), Qt::Key_Escape);
        QCOMPARE(count(QStringLiteral("select Price from price where pricegroup=1 and object=?"), {object}),
                 77);

        // The currency from the menu of column 3.
        m_w->ChooseCurrency(2);
        QCOMPARE(
            count(QStringLiteral("select CurrencyType from price where pricegroup=1 and object=?"), {object}),
            2);
        QCOMPARE(m_w->TDB->currentIndex().column(), 3);
        QCOMPARE(m_w->TDB->currentIndex().data().toString(), QStringLiteral("руб."));
        shot(QStringLiteral("prices"));
    }

    void priceListsMoveUpAndDown()
    {
        click(QStringLiteral("ppricelists"));
        clickCell(2, 1);
        const int nr = m_w->currentNr();
        // Moving keeps the cursor on the same record: the list at row 2 goes to row 1 with its Nr.
        QTest::mouseClick(m_w->fbMoveUp, Qt::LeftButton);
        QCOMPARE(m_w->currentNr(), nr);
        QCOMPARE(m_w->currentRow(), 1);
        QTest::mouseClick(m_w->fbMoveDown, Qt::LeftButton);
        QCOMPARE(m_w->currentRow(), 2);
        // The demo has three lists, so row 2 is the last and moving it down leaves it where it is.
        QTest::mouseClick(m_w->fbMoveDown, Qt::LeftButton); // already last
        QCOMPARE(m_w->currentRow(), 2);
    }

    void typeMadeThroughItsDialogJoinsTheTree()
    {
        click(QStringLiteral("ptype"));
        m_w->New();
        auto *d = dialog<fEditType>();
        QVERIFY(d);
        // The type dialog opens with its type combo already set to this value.
        QCOMPARE(d->cbType->currentText(), QStringLiteral("Фурнитура"));
        d->tName->setText(QStringLiteral("Мойки"));
        QTest::mouseClick(d->cOK, Qt::LeftButton);
        const int nr = int(count(QStringLiteral("select Nr from objtype where Name='Мойки'")));
        QVERIFY(nr > 0);
        QCOMPARE(m_w->currentNr(), nr);
        // The new type appears in the tree at once, under a key made from its Nr.
        QVERIFY(m_w->editor().tree()->hasKey(QStringLiteral("fot%1mdl").arg(nr)));
        // The new type was given an Ord below 254, and no type is left without one.
        QCOMPARE(count(QStringLiteral("select count(*) from objtype where Ord is null or Ord>=254")), 0);
    }

    void designersStruckThroughAndRestored()
    {
        click(QStringLiteral("ptrader"));
        // rowOfNr returns a negative row when the Nr is not in the grid, and QVERIFY checks for
        // that.
        const int row = m_w->editor().grid()->rowOfNr(5); // the demo's dismissed designer
        QVERIFY(row >= 0);
        // A dismissed designer is shown struck through.
        QVERIFY(m_w->TDB->model()->index(row, 1).data(Qt::FontRole).value<QFont>().strikeOut());
        clickCell(row, 1);
        // Delete on a struck-through designer restores it: Deleted goes back to 0 and the
        // strike-out is gone.
        m_w->Delete();
        QCOMPARE(count(QStringLiteral("select Deleted from trader where Nr=5")), 0);
        QVERIFY(
            !m_w->TDB->model()->index(m_w->currentRow(), 1).data(Qt::FontRole).value<QFont>().strikeOut());
    }

    void maketChosenFromTheList()
    {
        click(QStringLiteral("sog11t1mdl"));
        clickCell(0, 2);
        const int object = m_w->currentNr();
        // Every object's NeedReCalc is cleared first, so the later checks see only what the
        // chooser itself sets.
        m_base.exec(QStringLiteral("update object set NeedReCalc=0"));
        const qint64 model = count(QStringLiteral("select Model from object where Nr=?"), {object});
        QTest::keyClick(m_w->TDB, Qt::Key_Return);
        QVERIFY(m_w->Lst->isVisible());
        // The list opens on the object's current maket, stored in each item's UserRole.
        QCOMPARE(m_w->Lst->currentItem()->data(Qt::UserRole).toLongLong(), model);
        // Esc changes nothing.
        QTest::keyClick(m_w->Lst, Qt::Key_Escape);
        QVERIFY(!m_w->Lst->isVisible());
        // After Esc no object is flagged for recalculation.
        QCOMPARE(count(QStringLiteral("select count(*) from object where NeedReCalc<>0")), 0);

        QTest::keyClick(m_w->TDB, Qt::Key_Return);
        shot(QStringLiteral("maket-chooser"));
        // A row other than the current one is picked, so that Return really changes the maket.
        const int other = m_w->Lst->currentRow() == 1 ? 2 : 1;
        m_w->Lst->setCurrentRow(other);
        const qint64 chosen = m_w->Lst->currentItem()->data(Qt::UserRole).toLongLong();
        QTest::keyClick(m_w->Lst, Qt::Key_Return);
        QVERIFY(!m_w->Lst->isVisible());
        QCOMPARE(count(QStringLiteral("select Model from object where Nr=?"), {object}), chosen);
        // Choosing a maket stores it and flags the object with NeedReCalc = -1.
        QCOMPARE(count(QStringLiteral("select NeedReCalc from object where Nr=?"), {object}), -1);
        QCOMPARE(m_w->currentNr(), object);
    }

    void catalogueTreeShowsEditsAtOnce()
    {
        // A catalogue tree window is built before the edit and kept, to show that the tree it
        // already holds follows the change.
        fTree tree(m_base.workspace());
        tree.ShowForInsert();
        // The key is made from the type's Nr, 6 here, the same record the edit below selects with
        // rowOfNr(6).
        const QString key = QStringLiteral("fot6");
        QVERIFY(tree.tree()->model()->hasKey(key));
        QCOMPARE(tree.tree()->model()->text(key), QStringLiteral("Бытовая техника"));
        tree.hide();

        click(QStringLiteral("ptype"));
        clickCell(m_w->editor().grid()->rowOfNr(6), 1);
        // F4 on the grid opens the edit dialog for the current record.
        QTest::keyClick(m_w->TDB, Qt::Key_F4);
        auto *d = dialog<fEditType>();
        QVERIFY(d);
        d->tName->setText(QStringLiteral("Встраиваемая техника"));
        QTest::mouseClick(d->cOK, Qt::LeftButton);

        tree.ShowForInsert();
        // The same tree object shows the new name when it is shown again.
        QCOMPARE(tree.tree()->model()->text(key), QStringLiteral("Встраиваемая техника"));
    }

    void paletteMadeFromItsGroupNode()
    {
        click(QStringLiteral("pal3"));
        // Focus is taken off the grid before New, so the dialog opened is the one for a new colour
        // group under pal3, as the title check shows.
        m_w->setGridFocus(false);
        m_w->New();
        auto *d = dialog<fEditName>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Материалы: новая группа цветов"));
        d->tName->setText(QStringLiteral("Камень"));
        QTest::mouseClick(d->cOK, Qt::LeftButton);
        const int nr = int(count(QStringLiteral("select Nr from palette where Name='Камень' and Type=3")));
        QVERIFY(nr > 0);
        // Retried, since the new node reaches the tree after the dialog has closed; the node is
        // then selected.
        QTRY_VERIFY(m_w->editor().tree()->hasKey(QStringLiteral("col%1").arg(nr)));
        QCOMPARE(m_w->editor().selectedKey(), QStringLiteral("col%1").arg(nr));
        // The empty palette is deleted from the tree.
        m_w->setGridFocus(false);
        // With the grid unfocused again, Delete acts on the selected palette node and removes it
        // from both the base and the tree.
        m_w->Delete();
        QCOMPARE(count(QStringLiteral("select count(*) from palette where Nr=?"), {nr}), 0);
        QVERIFY(!m_w->editor().tree()->hasKey(QStringLiteral("col%1").arg(nr)));
    }
};

QTEST_MAIN(FSetupTest)
#include "fsetup_test.moc"
