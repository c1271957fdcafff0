// The reference-book editor's rules on the demo catalogue: what a tree node stands for, storing
// and bad input, dtchange and the deletion log, NeedReCalc, refusals, cascades and the row the
// grid moves to, prices typed in place, type order and colours, the x-file scan.

#include "demobasefixture.h"
#include "setupeditor.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace catalogue;

// Test fixture for SetupEditor. Every test slot gets a freshly opened demo catalogue and a new
// editor with its tree already built, so tests share no data. The fixture records each message
// shown and answers confirmation questions with the value in its answer field.
class SetupEditorTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;
    // Held by pointer so that init can build a new editor over each freshly opened workspace, and
    // cleanup can destroy it before the base is closed.
    std::unique_ptr<SetupEditor> m_editor;

    SetupEditor &ed() { return *m_editor; }
    // Reads the first value of a query with positional parameters as an integer. A NULL result
    // comes back as 0 through QVariant's conversion, and a fractional value is truncated.
    qint64 count(const QString &sql, const QVariantList &p = {})
    {
        return m_base.scalar(sql, p).toLongLong();
    }
    // Shows the view of a node as a click on it does.
    void show(const QString &key)
    {
        // A leaf that is not yet selected must answer Show. ShowView then loads that node's view,
        // so that grid(), view(), group() and the other getters describe it.
        QCOMPARE(ed().ClickNode(key), SetupEditor::Click::Show);
        ed().ShowView();
    }
    // Sets every row of the table to one old stamp from 2001. Later checks such as dtchange>'2002'
    // or a stamp greater than "2020" can then tell whether an operation rewrote a row.
    void ageStamps(const QString &table)
    {
        m_base.exec(QStringLiteral("update ") + table +
                    QStringLiteral(" set dtchange='2001-01-01T00:00:00'"));
    }
    // The stamp comes back as text. The checks compare these ISO-style stamps as strings, which
    // orders them by time.
    QString stampOf(const QString &table, int nr)
    {
        return m_base
            .scalar(QStringLiteral("select dtchange from ") + table + QStringLiteral(" where Nr=?"), {nr})
            .toString();
    }
    // Log entries point to their table through DeletesTable, whose names are matched in lower
    // case. So "ObjGroup" and "objgroup" find the same entries.
    int deletesOf(const QString &table, qint64 nr)
    {
        return int(count(QStringLiteral("select count(*) from deletes where Nr=? and TableNr=(select Nr from "
                                        "DeletesTable where Name=?)"),
                         {nr, table.toLower()}));
    }

private slots:
    // QtTest calls init before each test function and before each data row, so every row starts
    // from an untouched demo base. ResultFirst makes every question answer yes unless a test
    // changes it.
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        m_base.answer = app::ResultFirst;
        m_editor = std::make_unique<SetupEditor>(m_base.workspace());
        // Tree keys such as "sog10t1mdl" exist only after BuildTree, so it must run before any
        // ClickNode or hasKey.
        ed().BuildTree();
    }
    void cleanup()
    {
        // The editor goes first, because it was built on the workspace that close releases.
        m_editor.reset();
        m_base.close();
    }

    // Each row maps a tree key to the view, group, type and price list that showing the node
    // selects. For example, "sog10t1prc2" gives group 10, type 1 and list 2. A zero in type or
    // priceList means that value is not checked.
    void nodesGiveTheirViews_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("priceList");
        QTest::newRow("suite objects") << "sog10t1mdl" << 1 << 10 << 1 << 0;
        QTest::newRow("free objects") << "fot6mdl" << 1 << 0 << 6 << 0;
        QTest::newRow("suite prices") << "sog10t1prc2" << 2 << 10 << 1 << 2;
        QTest::newRow("free prices") << "fot6prc3" << 2 << 0 << 6 << 3;
        QTest::newRow("accessory prices") << "acp1pra2" << 125 << 1 << 250 << 2;
        QTest::newRow("additions") << "padd2" << 10 << 2 << 0 << 0;
        QTest::newRow("special additions") << "padd0" << 10 << 0 << 0 << 0;
        QTest::newRow("discounts") << "pdis3" << 12 << 3 << 0 << 0;
        QTest::newRow("types") << "ptype" << 6 << 0 << 0 << 0;
        QTest::newRow("worktop makets") << "desks" << 7 << 0 << 0 << 0;
        QTest::newRow("top plinths") << "plinthstop" << 30 << 0 << 0 << 0;
        QTest::newRow("x makets") << "pxfiles" << 159 << 0 << 0 << 0;
        QTest::newRow("groups") << "psuitejoin2maket" << 222 << 0 << 0 << 0;
        QTest::newRow("designers") << "ptrader" << 150 << 0 << 0 << 0;
    }
    void nodesGiveTheirViews()
    {
        QFETCH(QString, key);
        QFETCH(int, view);
        QFETCH(int, group);
        QFETCH(int, type);
        QFETCH(int, priceList);
        QVERIFY2(ed().tree()->hasKey(key), qPrintable(key));
        show(key);
        QCOMPARE(ed().view(), view);
        QCOMPARE(ed().group(), group);
        // Nodes such as "padd2" or "ptype" carry no type or price list, so those two getters are
        // compared only when the row gives a non-zero value.
        if (type) QCOMPARE(ed().type(), type);
        if (priceList) QCOMPARE(ed().priceList(), priceList);
        // Clicking the selected leaf again does nothing.
        QCOMPARE(ed().ClickNode(key), SetupEditor::Click::Nothing);
    }

    void branchesToggleAndTemplateGroupsAreMarked()
    {
        // A branch node answers Toggle rather than Show, so it opens or closes without loading a
        // view.
        QCOMPARE(ed().ClickNode(QStringLiteral("suiteobj")), SetupEditor::Click::Toggle);
        m_base.exec(QStringLiteral("update ObjGroup set ObjByTemplate=-1 where Nr=20"));
        m_base.exec(QStringLiteral("update ObjGroup set Template=-1 where Nr=10"));
        // Tree texts are taken when the tree is built, so the flags set just above appear only
        // after a rebuild. Group 20 with ObjByTemplate set ends in " ОШ", and group 10 with
        // Template set ends in " Ш".
        ed().BuildTree();
        QVERIFY(ed().tree()->text(QStringLiteral("sog20")).endsWith(QStringLiteral(" ОШ")));
        QVERIFY(ed().tree()->text(QStringLiteral("sog10")).endsWith(QStringLiteral(" Ш")));
        // A group whose objects come from a template shows as templateBuilt. The template group
        // itself shows as isTemplate and not templateBuilt.
        show(QStringLiteral("sog20t1mdl"));
        QVERIFY(ed().templateBuilt());
        show(QStringLiteral("sog10t1mdl"));
        QVERIFY(!ed().templateBuilt());
        QVERIFY(ed().isTemplate());
    }

    void gridShowsTheRecords()
    {
        show(QStringLiteral("sog10t1prc1"));
        QVERIFY(ed().grid()->rowCount() > 0);
        const SetupRow &r = ed().grid()->rows().front();
        // count reads the stored price as an integer and it is then formatted with two decimals. A
        // price of 125 is expected as the text "125.00" in column 2.
        QCOMPARE(r.cells[2],
                 QString::number(count(QStringLiteral("select Price from price where pricegroup=1 and "
                                                      "object=?"),
                                       {r.nr}) *
                                     1.0,
                                 'f', 2));
        show(QStringLiteral("ptype"));
        // The types grid lists types not hidden from lists, plus hidden ones flagged as visible in
        // setup. coalesce treats a NULL flag as 0.
        QCOMPARE(ed().grid()->rowCount(),
                 int(count(QStringLiteral("select count(*) from objtype where coalesce(unvisibleinlist,0)=0 "
                                          "or coalesce(visibleinsetup,0)<>0"))));
        // Column 2 is the painted one: its cells carry a background brush, so the BackgroundRole
        // of the first row is not null.
        QCOMPARE(ed().grid()->paintedColumn(), 2);
        QVERIFY(!ed().grid()->data(ed().grid()->index(0, 2), Qt::BackgroundRole).isNull());
    }

    // Names the dialogs hand back: empty or too long is refused with a message and nothing stored.
    void badNamesStoreNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("rate");
        QTest::newRow("empty") << QString() << 1.0;
        QTest::newRow("blanks") << QStringLiteral("   ") << 1.0;
        QTest::newRow("too long") << QString(251, QLatin1Char('x')) << 1.0;
        // A valid name with a negative rate is refused as well, so the rate is checked alongside
        // the name.
        QTest::newRow("negative rate") << QStringLiteral("Надбавка") << -5.0;
    }
    void badNamesStoreNothing()
    {
        QFETCH(QString, name);
        QFETCH(double, rate);
        show(QStringLiteral("padd1"));
        const qint64 before = count(QStringLiteral("select count(*) from addition"));
        int nr = 0;
        // nr 0 asks for a new addition. A refusal leaves the table count unchanged and shows
        // exactly one critical message.
        QVERIFY(!ed().DoneOfEditSomeName(nr, name, rate));
        QCOMPARE(count(QStringLiteral("select count(*) from addition")), before);
        QCOMPARE(m_base.messages.size(), 1);
        QCOMPARE(m_base.messages.front().icon, short(app::IconCritical));
        int typeNr = 0;
        // The "too long" row has 251 characters, above NameLength. Only the name faults are tried
        // on DoneOfEditType, since it takes no rate. The negative-rate row therefore skips this
        // part.
        if (name.trimmed().isEmpty() || name.size() > SetupEditor::NameLength) {
            QVERIFY(!ed().DoneOfEditType(typeNr, name, 1, false));
            // A refused new type leaves its number at 0, so no record number reaches the caller.
            QCOMPARE(typeNr, 0);
        }
    }

    void storingStampsAndReorderingDoesNot()
    {
        show(QStringLiteral("padd1"));
        int nr = 0;
        // Starting from nr 0 creates a row. On success nr holds the new Nr, which the query below
        // looks up together with group 1 of the shown "padd1" node.
        QVERIFY(ed().DoneOfEditSomeName(nr, QStringLiteral("Подъём на этаж"), 2.5));
        QCOMPARE(
            count(QStringLiteral("select count(*) from addition where Nr=? and Grp=1 and Rate=2.5"), {nr}),
            1);

        show(QStringLiteral("ptype"));
        int type = 0;
        QVERIFY(ed().DoneOfEditType(type, QStringLiteral("Мойки"), 2, false));
        // A new type gets a current stamp, which sorts above "2020" as text. A rename under the
        // same number stamps again even after ageStamps.
        QVERIFY(stampOf(QStringLiteral("objtype"), type) > QStringLiteral("2020"));
        ageStamps(QStringLiteral("objtype"));
        QVERIFY(ed().DoneOfEditType(type, QStringLiteral("Мойки и смесители"), 2, false));
        QVERIFY(stampOf(QStringLiteral("objtype"), type) > QStringLiteral("2020"));

        // Moving and renumbering change Ord only.
        ageStamps(QStringLiteral("objtype"));
        // Reload refreshes the grid so that it holds the type just stored before Move looks it up
        // by number.
        ed().Reload();
        QVERIFY(ed().Move(type, true));
        // No row carries a stamp newer than 2002, so the move rewrote Ord without touching
        // dtchange.
        QCOMPARE(count(QStringLiteral("select count(*) from objtype where dtchange>'2002'")), 0);

        show(QStringLiteral("ppricelists"));
        m_base.exec(QStringLiteral("update pricegroup set Ord=Ord"));
        // Moving list 2 up swaps it with list 1: its Ord becomes 1 and list 1 takes Ord 2. A
        // second move up returns false.
        QVERIFY(ed().Move(2, true));
        QCOMPARE(count(QStringLiteral("select Ord from pricegroup where Nr=2")), 1);
        QCOMPARE(count(QStringLiteral("select Ord from pricegroup where Nr=1")), 2);
        QVERIFY(!ed().Move(2, true)); // first already
    }

    void typeOrderFollowsTheTree()
    {
        show(QStringLiteral("ptype"));
        // Gapped Ords are spread out first, for example 1 becomes 17 and 2 becomes 27. The
        // renumbering that follows the store must close them back to a run starting at 0.
        m_base.exec(QStringLiteral("update objtype set Ord=Ord*10+7"));
        int type = 0;
        // The last argument marks the new type as joined to suites. Storing it renumbers every
        // type by the tree.
        QVERIFY(ed().DoneOfEditType(type, QStringLiteral("Наборы"), 3, true));
        // 0, 1, 2 ... with the types present in all suites first.
        auto rs =
            m_base.database().query(QStringLiteral("select Ord, joined2suites from objtype order by Ord"));
        int expected = 0;
        bool freeSeen = false;
        // expected counts rows from 0. freeSeen turns on at the first type not joined to suites,
        // and any joined type after that fails.
        for (; !rs->eof(); rs->moveNext(), ++expected) {
            QCOMPARE(rs->value(0).toInt(), expected);
            const bool joined = rs->value(1).toInt() != 0;
            if (!joined) freeSeen = true;
            QVERIFY2(!(joined && freeSeen), "a suite type after a free type");
        }
        // A child follows its parent.
        const int parent = int(count(QStringLiteral("select Parent from objtype where Parent>0 limit 1")));
        const int child = int(
            count(QStringLiteral("select Nr from objtype where Parent=? order by Ord limit 1"), {parent}));
        QCOMPARE(count(QStringLiteral("select Ord from objtype where Nr=?"), {child}),
                 count(QStringLiteral("select Ord from objtype where Nr=?"), {parent}) + 1);
    }

    void typeColourGoesToDirectChildrenOnly()
    {
        // 200 -> 201 -> 202
        for (int nr : {200, 201, 202})
            m_base.exec(
                QStringLiteral("insert into objtype (Nr, Name, Parent, Color, Ord) values (?, ?, ?, 0, 100)"),
                {nr, QStringLiteral("Т%1").arg(nr), nr == 200 ? QVariant() : QVariant(nr - 1)});
        show(QStringLiteral("ptype"));
        // The colour reaches 200 and its direct child 201, but not the grandchild 202.
        QVERIFY(ed().SetTypeColor(200, 0x123456));
        QCOMPARE(count(QStringLiteral("select Color from objtype where Nr=200")), 0x123456);
        QCOMPARE(count(QStringLiteral("select Color from objtype where Nr=201")), 0x123456);
        QCOMPARE(count(QStringLiteral("select Color from objtype where Nr=202")), 0);
        // A type cannot become a child of its own child.
        QVERIFY(!ed().ApplyParentType(200, 202));
        QCOMPARE(count(QStringLiteral("select count(*) from objtype where Nr=200 and Parent is null")), 1);
    }

    void deletionsAreLoggedForReplicatedTablesOnly()
    {
        show(QStringLiteral("padd1"));
        // A copy is taken so that its nr stays readable after the grid reloads.
        const SetupRow addition = ed().grid()->rows().front();
        QVERIFY(ed().DeleteRow(0).deleted);
        QCOMPARE(count(QStringLiteral("select count(*) from addition where Nr=?"), {addition.nr}), 0);
        QCOMPARE(deletesOf(QStringLiteral("addition"), addition.nr), 1);

        // Removing the "discount" entry from DeletesTable leaves discounts without a log table.
        // Deleting one then adds nothing to deletes.
        m_base.exec(QStringLiteral("delete from DeletesTable where Name='discount'"));
        show(QStringLiteral("pdis1"));
        const qint64 logged = count(QStringLiteral("select count(*) from deletes"));
        QVERIFY(ed().DeleteRow(0).deleted);
        QCOMPARE(count(QStringLiteral("select count(*) from deletes")), logged);

        // Answering No deletes nothing.
        m_base.answer = app::ResultSecond;
        ed().Reload();
        const int rows = ed().grid()->rowCount();
        QVERIFY(!ed().DeleteRow(0).deleted);
        // Reload without a number to select returns -1 here.
        QCOMPARE(ed().Reload(), -1);
        QCOMPARE(ed().grid()->rowCount(), rows);
    }

    // Each row names a tree key, the table its grid rows belong to, and the title and phrase the
    // refusal message must carry.
    void refusalsListTheUsers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("type with objects") << "ptype"
                                           << "objtype"
                                           << "Удаление типа"
                                           << "На него ссыла";
        QTest::newRow("group with objects") << "psuitejoin2maket"
                                            << "ObjGroup"
                                            << "Удаление гарнитура"
                                            << "На него ссыла";
        QTest::newRow("suite of groups") << "psuitemaket"
                                         << "suite"
                                         << "Удаление макета гарнитура"
                                         << "группы объектов: ";
    }
    void refusalsListTheUsers()
    {
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, title);
        QFETCH(QString, phrase);
        show(key);
        // The first row that is in use.
        int row = -1;
        // Finds the first grid row whose record is in use: a type by object.Type, a group by
        // object.Grp, a suite by ObjGroup.Suite.
        for (int r = 0; r < ed().grid()->rowCount() && row < 0; ++r) {
            const int nr = ed().grid()->row(r)->nr;
            const QString use = table == QLatin1String("objtype")
                                    ? QStringLiteral("select count(*) from object where Type=?")
                                : table == QLatin1String("ObjGroup")
                                    ? QStringLiteral("select count(*) from object where Grp=?")
                                    : QStringLiteral("select count(*) from ObjGroup where Suite=?");
            if (count(use, {nr}) > 0) row = r;
        }
        QVERIFY(row >= 0);
        const int nr = ed().grid()->row(row)->nr;
        // Clearing the messages means the count covers only this deletion.
        m_base.messages.clear();
        QVERIFY(!ed().DeleteRow(row).deleted);
        // The record is still present, so the refusal came after the question and wrote nothing.
        QCOMPARE(count(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where Nr=?"), {nr}),
                 1);
        QCOMPARE(m_base.messages.size(), 2); // the question, then the refusal
        const ShownMessage &m = m_base.messages.last();
        QCOMPARE(m.title, title);
        QCOMPARE(m.icon, short(app::IconCritical));
        QVERIFY2(m.text.contains(phrase), qPrintable(m.text));
        QVERIFY(m.text.count(QLatin1Char('\n')) >= 2); // sentence, phrase, at least one name
    }

    void maketInUseIsRefused()
    {
        // Picks a model used by an object of type 7 and reads the view stored for that model.
        // IsLongMaketView must accept that view.
        const int model =
            int(count(QStringLiteral("select Model from object where Type=7 and Model is not null limit 1")));
        const int view = int(count(QStringLiteral("select Type from objmodel where Nr=?"), {model}));
        QVERIFY(IsLongMaketView(view));
        // Of the views, only 7 is mapped to a tree key here ("desks"). Any other view leaves the
        // key empty and fails the next check.
        const QString key = view == 7 ? QStringLiteral("desks") : QString();
        QVERIFY(!key.isEmpty());
        show(key);
        // rowOfNr gives -1 when the number is not in the grid, which the check below rejects.
        const int row = ed().grid()->rowOfNr(model);
        QVERIFY(row >= 0);
        QVERIFY(!ed().DeleteRow(row).deleted);
        // The refusal names the attached object, and the model row survives.
        QVERIFY(m_base.messages.last().text.contains(QStringLiteral("К нему привязан")));
        QCOMPARE(count(QStringLiteral("select count(*) from objmodel where Nr=?"), {model}), 1);
    }

    void objectDeletionTakesItsTemplateCopies()
    {
        show(QStringLiteral("sog11t1mdl"));
        QVERIFY(ed().grid()->rowCount() >= 3);
        const int original = ed().grid()->row(0)->nr;
        const int next = ed().grid()->row(1)->nr;
        // Two objects of another group copied from it, with prices and palettes.
        for (int copy : {9001, 9002}) {
            m_base.exec(
                QStringLiteral(
                    "insert into object (Nr, Name, Type, Grp, Template) values (?, 'Копия', 1, 20, ?)"),
                {copy, original});
            m_base.exec(QStringLiteral("insert into price (pricegroup, object, Price) values (1, ?, 10)"),
                        {copy});
            m_base.exec(QStringLiteral("insert into ObjPalette (object, Palette) values (?, 1)"), {copy});
        }
        m_base.exec(QStringLiteral("insert into ObjSet (SetNr, itemnr, Kol) values (777, ?, 1)"), {original});
        // One DeleteRow removes the original and both copies, with their prices, palettes and set
        // rows, and logs all three numbers. selectNr is the number of the row that followed it.
        const SetupEditor::DeleteResult r = ed().DeleteRow(0);
        QVERIFY(r.deleted);
        QCOMPARE(r.selectNr, next);
        QCOMPARE(count(QStringLiteral("select count(*) from object where Nr in (?, 9001, 9002)"), {original}),
                 0);
        QCOMPARE(
            count(QStringLiteral("select count(*) from price where object in (?, 9001, 9002)"), {original}),
            0);
        QCOMPARE(count(QStringLiteral("select count(*) from ObjPalette where object in (?, 9001, 9002)"),
                       {original}),
                 0);
        QCOMPARE(count(QStringLiteral("select count(*) from ObjSet where itemnr=?"), {original}), 0);
        for (int nr : {original, 9001, 9002})
            QCOMPARE(deletesOf(QStringLiteral("object"), nr), 1);
    }

    void cursorGoesToTheFollowingOrTheNewLastRow()
    {
        show(QStringLiteral("padd0"));
        const int rows = ed().grid()->rowCount();
        QVERIFY(rows >= 3);
        const int nextNr = ed().grid()->row(1)->nr;
        // Deleting row 0 selects the former row 1. Reloading with its number places it at row 0,
        // so Reload returns 0.
        SetupEditor::DeleteResult r = ed().DeleteRow(0);
        QCOMPARE(r.selectNr, nextNr);
        QCOMPARE(ed().Reload(r.selectNr), 0);
        // Deleting the last row has no following row, so selectNr is -1. Two deletions leave rows
        // - 2 rows after the reload.
        r = ed().DeleteRow(ed().grid()->rowCount() - 1);
        QVERIFY(r.deleted);
        QCOMPARE(r.selectNr, -1); // the window moves to the new last row
        ed().Reload();
        QCOMPARE(ed().grid()->rowCount(), rows - 2);
    }

    void typedPrices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QVariant>("price");
        // A comma is read as the decimal point. "0" and "" store a NULL price. Text and negative
        // numbers are refused with one message.
        QTest::newRow("number") << "125.5" << true << QVariant(125.5);
        QTest::newRow("comma") << "99,9" << true << QVariant(99.9);
        QTest::newRow("zero is empty") << "0" << true << QVariant();
        QTest::newRow("empty is empty") << "" << true << QVariant();
        QTest::newRow("text") << "дорого" << false << QVariant();
        QTest::newRow("negative") << "-3" << false << QVariant();
    }
    void typedPrices()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        QFETCH(QVariant, price);
        show(QStringLiteral("sog10t1prc1"));
        const int object = ed().grid()->row(0)->nr;
        // A second row of the same list and object, as an old import left it.
        m_base.exec(
            QStringLiteral("insert into price (pricegroup, object, Price, CurrencyType) values (1, ?, 1, 1)"),
            {object});
        // With old stamps, a refused input can be shown to have written nothing: no stamp rises
        // above 2002.
        ageStamps(QStringLiteral("price"));
        const qint64 before =
            count(QStringLiteral("select count(*) from price where pricegroup=1 and object=?"), {object});
        QCOMPARE(ed().CommitPrice(object, typed), stored);
        const qint64 rows =
            count(QStringLiteral("select count(*) from price where pricegroup=1 and object=?"), {object});
        if (!stored) {
            QCOMPARE(rows, before);
            QCOMPARE(m_base.messages.size(), 1);
            QCOMPARE(count(QStringLiteral("select count(*) from price where dtchange>'2002'")), 0);
            return;
        }
        QCOMPARE(rows, 1);
        const QVariant v = m_base.scalar(
            QStringLiteral("select Price from price where pricegroup=1 and object=?"), {object});
        // The stored price is a double, so it is compared within 1e-4 rather than exactly.
        if (price.isNull())
            QVERIFY(v.isNull());
        else
            QVERIFY(qAbs(v.toDouble() - price.toDouble()) < 1e-4);
    }

    void unchangedPriceAndCurrencyWriteNothing()
    {
        show(QStringLiteral("sog10t1prc1"));
        const SetupRow row = *ed().grid()->row(0);
        ageStamps(QStringLiteral("price"));
        // Committing the text the grid already shows, or the currency already set, returns false
        // and writes nothing. ageStamps proves this through unchanged stamps.
        QVERIFY(!ed().CommitPrice(row.nr, row.cells[2]));
        QVERIFY(!ed().SetCurrency(row.nr, row.currency));
        QCOMPARE(count(QStringLiteral("select count(*) from price where dtchange>'2002'")), 0);

        QVERIFY(ed().SetCurrency(row.nr, 2));
        QCOMPARE(
            count(QStringLiteral("select CurrencyType from price where pricegroup=1 and object=?"), {row.nr}),
            2);
        // Currency 0 is stored as a NULL CurrencyType.
        QVERIFY(ed().SetCurrency(row.nr, 0)); // "$" is an empty field
        QVERIFY(m_base
                    .scalar(QStringLiteral("select CurrencyType from price where pricegroup=1 and object=?"),
                            {row.nr})
                    .isNull());
        // An object without a price row gets one.
        m_base.exec(QStringLiteral("delete from price where pricegroup=1 and object=?"), {row.nr});
        // After its price row is deleted, a commit inserts a new row with the price 40.
        QVERIFY(ed().CommitPrice(row.nr, QStringLiteral("40")));
        QCOMPARE(count(QStringLiteral("select Price from price where pricegroup=1 and object=?"), {row.nr}),
                 40);
    }

    void maketSuiteAndXFileChangesSetNeedReCalc()
    {
        // Maket of an object in a template group: the copies follow.
        m_base.exec(QStringLiteral("update ObjGroup set Template=-1 where Nr=11"));
        const int object =
            int(count(QStringLiteral("select Nr from object where Grp=11 and Type=1 limit 1")));
        QVERIFY(object > 0);
        m_base.exec(
            QStringLiteral(
                "insert into object (Nr, Name, Type, Grp, Template) values (9100, 'Копия', 1, 20, ?)"),
            {object});
        m_base.exec(QStringLiteral("update object set NeedReCalc=0"));
        show(QStringLiteral("sog11t1mdl"));
        const std::vector<ChooserEntry> makets = ed().MaketList(1);
        QVERIFY(makets.size() > 2);
        // The first entry of the maket list is the empty choice with nr 0. More than two entries
        // are needed so that another maket can be picked.
        QCOMPARE(makets.front().nr, 0);
        const int current = int(count(QStringLiteral("select Model from object where Nr=?"), {object}));
        QVERIFY(!ed().ApplyMaket(object, current)); // the stored entry changes nothing
        // Takes the second entry unless it is the current maket, then the third. Applying it must
        // set the model and NeedReCalc on both the original and its copy 9100.
        const int other = makets[1].nr == current ? makets[2].nr : makets[1].nr;
        QVERIFY(ed().ApplyMaket(object, other));
        QCOMPARE(count(QStringLiteral(
                           "select count(*) from object where Nr in (?, 9100) and Model=? and NeedReCalc<>0"),
                       {object, other}),
                 2);

        // Suite of a group: every object of the group.
        m_base.exec(QStringLiteral("update object set NeedReCalc=0"));
        // Setting suite 2 on group 11 flags every object of that group and no object of any other
        // group.
        QVERIFY(ed().ApplySuite(11, 2));
        QCOMPARE(count(QStringLiteral("select count(*) from object where Grp=11 and NeedReCalc=0")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from object where Grp<>11 and NeedReCalc<>0")), 0);

        // .x file of a free-mesh maket: its objects, and the maket keeps its dtchange.
        m_base.exec(
            QStringLiteral("insert into objmodel (Nr, Name, Type, xfile, dtchange) values (900, 'Мойка', 2, "
                           "'sink', '2001-01-01T00:00:00')"));
        m_base.exec(QStringLiteral("update object set Model=900 where Nr=324"));
        m_base.exec(QStringLiteral("update object set NeedReCalc=0"));
        // "SINK" differs from the stored "sink" only in case, so it changes nothing. "sink2" flags
        // object 324, while the maket's dtchange stays at the 2001 stamp.
        QVERIFY(!ed().ApplyXFile(900, QStringLiteral("SINK")));
        QVERIFY(ed().ApplyXFile(900, QStringLiteral("sink2")));
        QCOMPARE(count(QStringLiteral("select count(*) from object where Nr=324 and NeedReCalc<>0")), 1);
        QCOMPARE(stampOf(QStringLiteral("objmodel"), 900), QStringLiteral("2001-01-01T00:00:00"));
    }

    void xFileScanMakesAMaketOnce()
    {
        const QString dir = m_base.path() + QStringLiteral("/xfiles");
        QVERIFY(QDir().mkpath(dir));
        // A one-line .x file is written into the xfiles folder of the base path, so that the scan
        // finds a file with no maket yet.
        QFile f(dir + QStringLiteral("/Мойка_новая.x"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("xof 0303txt 0032\n");
        f.close();
        show(QStringLiteral("pxfiles"));
        const qint64 before = count(QStringLiteral("select count(*) from objmodel"));
        QStringList prepared;
        // The scan lists the file under its name without extension and passes each file it
        // prepares to the callback. It adds one maket of Type 2 with PlaceHeight 820.
        auto list = ed().XFileList(false, [&](const QString &file) { prepared << file; });
        QVERIFY(std::any_of(list.begin(), list.end(),
                            [](const ChooserEntry &e) { return e.text == QStringLiteral("Мойка_новая"); }));
        QVERIFY(prepared.contains(QStringLiteral("Мойка_новая")));
        QCOMPARE(count(QStringLiteral("select count(*) from objmodel")), before + 1);
        QCOMPARE(count(QStringLiteral(
                           "select count(*) from objmodel where xfile=? and Type=2 and PlaceHeight=820"),
                       {QStringLiteral("Мойка_новая")}),
                 1);
        // A second scan finds the maket already present and adds no row.
        ed().XFileList(false);
        QCOMPARE(count(QStringLiteral("select count(*) from objmodel")), before + 1);
    }

    void paletteWithMaterialsStays()
    {
        // Takes a palette that has at least one colour. Its tree key is "col" followed by its
        // number.
        const int palette = int(count(QStringLiteral("select Palette from palcolor limit 1")));
        const QString key = QStringLiteral("col%1").arg(palette);
        QVERIFY(ed().tree()->hasKey(key));
        // A palette that still holds colours is refused with the message shown and stays in the
        // table.
        SetupEditor::DeleteResult r = ed().DeleteGroupNode(key);
        QVERIFY(!r.deleted);
        QCOMPARE(m_base.messages.last().text,
                 QStringLiteral("Удаление невозможно. Внутри группы есть элементы"));
        QCOMPARE(count(QStringLiteral("select count(*) from palette where Nr=?"), {palette}), 1);

        // Emptied, it goes, into the log.
        m_base.exec(QStringLiteral("delete from palcolor where Palette=?"), {palette});
        // Once emptied, the palette is deleted and logged, and rebuildTree asks for a rebuild.
        // After BuildTree its key is gone.
        r = ed().DeleteGroupNode(key);
        QVERIFY(r.deleted);
        QVERIFY(r.rebuildTree);
        QCOMPARE(count(QStringLiteral("select count(*) from palette where Nr=?"), {palette}), 0);
        QCOMPARE(deletesOf(QStringLiteral("palette"), palette), 1);
        ed().BuildTree();
        QVERIFY(!ed().tree()->hasKey(key));
    }

    void paletteStoredUnderItsGroup()
    {
        int nr = 0;
        // nr 0 creates the palette. Type 3 places it under the "pal3" group node once the tree is
        // rebuilt.
        QVERIFY(ed().StorePalette(nr, QStringLiteral("Пастель"), 3));
        QCOMPARE(count(QStringLiteral("select Type from palette where Nr=?"), {nr}), 3);
        ed().BuildTree();
        QCOMPARE(ed().tree()->parentKey(QStringLiteral("col%1").arg(nr)), QStringLiteral("pal3"));
        ageStamps(QStringLiteral("palette"));
        // A name differing only in case counts as unchanged. The call still returns true but
        // leaves the 2001 stamp in place.
        QVERIFY(ed().StorePalette(nr, QStringLiteral("ПАСТЕЛЬ"), 3)); // same name: nothing written
        QCOMPARE(stampOf(QStringLiteral("palette"), nr), QStringLiteral("2001-01-01T00:00:00"));
    }

    void designerInAnOrderIsMarkedAndRestored()
    {
        // An order referencing designer 2 makes deletion a mark: Deleted becomes -1, nothing is
        // logged, and the reloaded grid shows the name in column 1 struck out.
        m_base.exec(QStringLiteral("insert into orders (Nr, Num, trader) values (1, 1, 2)"));
        show(QStringLiteral("ptrader"));
        int row = ed().grid()->rowOfNr(2);
        QVERIFY(ed().DeleteRow(row).deleted);
        QCOMPARE(count(QStringLiteral("select Deleted from trader where Nr=2")), -1);
        QCOMPARE(deletesOf(QStringLiteral("trader"), 2), 0);
        ed().Reload();
        row = ed().grid()->rowOfNr(2);
        QVERIFY(ed().grid()->data(ed().grid()->index(row, 1), Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(m_base.messages.last().title, QStringLiteral("Удаление дизайнера"));
        // Deleting the mark again restores the designer.
        QVERIFY(ed().DeleteRow(row).deleted);
        QCOMPARE(m_base.messages.last().title, QStringLiteral("Восстановление дизайнера"));
        QCOMPARE(count(QStringLiteral("select Deleted from trader where Nr=2")), 0);
        // Without orders the designer goes, into the log.
        ed().Reload();
        // Designer 3 has no orders, so its row is removed and logged.
        QVERIFY(ed().DeleteRow(ed().grid()->rowOfNr(3)).deleted);
        QCOMPARE(count(QStringLiteral("select count(*) from trader where Nr=3")), 0);
        QCOMPARE(deletesOf(QStringLiteral("trader"), 3), 1);
    }

    void groupStoredFromItsDialog()
    {
        show(QStringLiteral("psuitejoin2maket"));
        ObjGroupFields f;
        f.Name = QStringLiteral("Классика");
        f.Art = QStringLiteral("KL");
        f.ObjByTemplate = true;
        f.TemplateGrp = 10;
        // A non-positive nr asks for a new group. The store returns the new Nr, and the row gets a
        // stamp along with Art, ObjByTemplate and TemplateGrp.
        int nr = -1;
        QVERIFY(ed().StoreObjGroup(nr, f));
        QVERIFY(nr > 0);
        QCOMPARE(count(QStringLiteral(
                           "select count(*) from ObjGroup where Nr=? and Art='KL' and ObjByTemplate<>0 and "
                           "TemplateGrp=10 and dtchange is not null"),
                       {nr}),
                 1);
        // TemplateGrp 0 is stored as NULL rather than as group 0.
        f.TemplateGrp = 0;
        QVERIFY(ed().StoreObjGroup(nr, f));
        QVERIFY(m_base.scalar(QStringLiteral("select TemplateGrp from ObjGroup where Nr=?"), {nr}).isNull());
    }

    // Index 0 is the placeholder entry, so the four names sit at 1 to 4. An exact or longest
    // case-insensitive prefix match gives 2 for "Шкаф 600". A name before all others gives 0, a
    // name between entries gives the entry before it, a name after all gives 4, and an empty name
    // gives 0.
    void closestName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        const QStringList list{QStringLiteral("Шкаф 400"), QStringLiteral("Шкаф 600"),
                               QStringLiteral("Шкаф 800"), QStringLiteral("Ящик")};
        QTest::newRow("exact") << list << QStringLiteral("Шкаф 600") << 2;
        QTest::newRow("longest prefix") << list << QStringLiteral("шкаф 6xx") << 2;
        QTest::newRow("before everything") << list << QStringLiteral("Антресоль") << 0;
        QTest::newRow("between: the entry before") << list << QStringLiteral("Шкаф 500") << 1;
        QTest::newRow("after everything") << list << QStringLiteral("Я") << 4;
        QTest::newRow("empty") << list << QString() << 0;
    }
    void closestName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QFETCH(int, expected);
        // The placeholder has nr 0 and the real names nr 1. ClosestName returns an index into this
        // vector, not an nr.
        std::vector<ChooserEntry> entries{{QStringLiteral(" не выбран"), 0, {}}};
        for (const QString &n : names)
            entries.push_back({n, 1, {}});
        QCOMPARE(SetupEditor::ClosestName(entries, name), expected);
    }
};

QTEST_MAIN(SetupEditorTest)
#include "setupeditor_test.moc"
