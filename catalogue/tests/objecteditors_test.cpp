// The catalogue editors driven as a user would: copying a suite's object tree (never into a group
// that has objects), copies from a template suite keeping their template links, sets whose members
// come only from the allowed types and whose repeated members add up, deleting all objects of a
// group (asked twice, every deletion logged), and objects and suite makets stored and read back
// with their palettes. Bad input gives its message and stores nothing.

#include "button.h"
#include "catalogueeditors.h"
#include "demobasefixture.h"
#include "digit.h"
#include "feditpalettelist.h"
#include "materialbutton.h"
#include "objecteditorforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace catalogue;
namespace demo = geometry::demo;

class ObjectEditorsTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;
    QList<short> m_answers; // answers to the next questions, in turn; then the first button

    // Installs a handler that records each shown message (text, icon, buttons, title) in
    // m_base.messages and returns the next queued answer. Once the queue is empty it returns
    // ResultFirst, so a test that queues nothing accepts every question with its first button.
    void answerInTurn()
    {
        // The lambda captures this and reads m_answers each time a message is shown, so answers
        // queued later in a test, as in deletingAllObjectsAsksTwiceAndLogsEach, still take effect.
        app::setMessageHandler([this](const QString &text, short icon, short buttons, const QString &title) {
            m_base.messages.append({text, icon, buttons, title});
            // takeFirst removes the answer, so each queued answer serves one question only. For
            // example, {ResultFirst, ResultSecond} answers the first question with the first
            // button and the second with the second button; any third question gets ResultFirst
            // again.
            return m_answers.isEmpty() ? short(app::ResultFirst) : m_answers.takeFirst();
        });
    }
    // Runs a one-value query on the demo base as a 64-bit number. The tests compare it with qint64
    // values so that QCOMPARE sees matching types.
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return m_base.scalar(sql, params).toLongLong();
    }
    // Keeps only the message texts, for checks that look at the last text and ignore icon and
    // title.
    QStringList texts() const
    {
        QStringList t;
        for (const ShownMessage &m : m_base.messages)
            t << m.text;
        return t;
    }

private slots:
    // Runs before each test. A failed open stops the test with the error text. Clearing m_answers
    // drops answers left from an earlier test, and the message-box flag starts false so
    // deletingAllObjectsAsksTwiceAndLogsEach can check it afterwards.
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        m_answers.clear();
        answerInTurn();
        app::setMsgBoxActive(false);
    }
    // Closing after each test means the next init opens the base again, so data changed by one
    // test is never checked by another.
    void cleanup() { m_base.close(); }

    // ---- product groups

    void treeIsNeverCopiedIntoAGroupThatHasObjects()
    {
        // The group edited here already holds objects, so the tree copy into it must be refused.
        const int provenceBase = 11;
        // Taken before Accept; comparing it afterwards shows the refused copy added no object.
        const qint64 objects = count("select count(*) from object");
        int calls = 0;
        fEditObjGroup w(m_base.workspace());
        // The JoinForm callback counts how often the group's fields are handed on.
        w.JoinForm([&](int &, const ObjGroupFields &) { ++calls; });
        w.SetEdit(provenceBase);
        QVERIFY(w.FrCopyTree->isEnabled());
        // Turning the copy on is what enables the suite combo checked next.
        w.cCopyTree->click();
        QVERIFY(w.cbSuite->isEnabled());
        // The suite is chosen by its item data, so the choice does not depend on the combo's row
        // order.
        w.cbSuite->setCurrentIndex(w.cbSuite->findData(21)); // "Модерн: нижние шкафы"
        // Accept still succeeds: only the copy is stopped, and it is reported in the last message.
        QVERIFY(w.Accept());
        QCOMPARE(count("select count(*) from object"), objects);
        QCOMPARE(
            m_base.messages.last().text,
            QStringLiteral("Гарнитур Прованс: нижние шкафы уже содержит объекты. Копирование дерева объектов "
                           "прервано"));
        QCOMPARE(calls, 1); // the group's own fields are still stored
    }

    // Each row gives the source group and the number of objects the copy must hold: 8 for a plain
    // copy of group 21, 5 for a copy built on the kitchen template suite.
    void treeIsCopiedIntoANewGroup_data()
    {
        QTest::addColumn<bool>("byTemplate");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("objects");
        QTest::newRow("a plain copy, asked first") << false << 21 << 8;
        QTest::newRow("built on the template suite, with template links")
            << true << demo::GroupKitchenTemplate << 5;
    }
    void treeIsCopiedIntoANewGroup()
    {
        QFETCH(bool, byTemplate);
        QFETCH(int, from);
        QFETCH(int, objects);
        int handed = 0;
        ObjGroupFields stored;
        fEditObjGroup w(m_base.workspace());
        // The callback gets the new group's number by reference, together with its fields. handed
        // stays 0 unless Accept hands them on, so handed > 0 shows the group was stored under a
        // number.
        w.JoinForm([&](int &nr, const ObjGroupFields &f) { handed = nr, stored = f; });
        w.tName->setText("Новый гарнитур");
        // With byTemplate the template checkbox turns the copy on by itself; otherwise the copy
        // checkbox is clicked by hand. Either way the check below needs copying on.
        if (byTemplate) {
            w.cbObjByTemplate->click();
            QVERIFY(!w.cCopyTree->isEnabled()); // a tree built on a template is always copied
        } else {
            w.cCopyTree->click();
        }
        QVERIFY(w.cCopyTree->isChecked());
        // A negative index would mean the source group is not offered in the combo at all.
        const int at = w.cbSuite->findData(from);
        QVERIFY(at >= 0);
        w.cbSuite->setCurrentIndex(at);
        QVERIFY(w.Accept());
        QVERIFY(handed > 0);
        QCOMPARE(stored.TemplateGrp, from);
        QCOMPARE(stored.ObjByTemplate, byTemplate);
        // Every copied object lands in the new group, and the next query requires each of them to
        // have NeedReCalc set.
        QCOMPARE(count("select count(*) from object where Grp=?", {handed}), qint64(objects));
        QCOMPARE(count("select count(*) from object where Grp=? and NeedReCalc<>0", {handed}),
                 qint64(objects));
        // Joins each copy to the source group's object named by its Template, with the same Art
        // and Model. A template copy must match for every object (5 of 5); a plain copy must carry
        // no such link (0).
        QCOMPARE(count("select count(*) from object c join object s on s.Nr=c.Template and s.Grp=? "
                       "and s.Art=c.Art and s.Model=c.Model where c.Grp=?",
                       {from, handed}),
                 qint64(byTemplate ? objects : 0));
        // A plain copy asks one question, answered by the default ResultFirst; a template copy
        // shows nothing.
        QCOMPARE(m_base.messages.size(), byTemplate ? 0 : 1); // only a plain copy asks
    }

    // Two refusals in turn: first the empty name, then a named group copying from no suite. calls
    // stays 0, so a refused form never hands its fields on.
    void groupNeedsAName()
    {
        fEditObjGroup w(m_base.workspace());
        int calls = 0;
        w.JoinForm([&](int &, const ObjGroupFields &) { ++calls; });
        w.cCopyTree->click();
        QVERIFY(!w.Accept());
        QCOMPARE(m_base.messages.last().text, QStringLiteral("Необходимо ввести наименование"));
        QCOMPARE(m_base.messages.last().icon, short(app::IconCritical));
        w.tName->setText("Без образца");
        // Index -1 leaves the suite combo with no selection while copying is still on.
        w.cbSuite->setCurrentIndex(-1);
        QVERIFY(!w.Accept());
        QCOMPARE(m_base.messages.last().text, QStringLiteral("Не выбран гарнитур для копирования дерева"));
        QCOMPARE(calls, 0);
    }

    void deletingAllObjectsAsksTwiceAndLogsEach()
    {
        // The object count and the deletes count taken here give the expected totals after the
        // deletion.
        const int group = demo::GroupClassic;
        const qint64 objects = count("select count(*) from object where Grp=?", {group});
        QVERIFY(objects > 0);
        const qint64 logged = count("select count(*) from deletes");
        fEditObjGroup w(m_base.workspace());
        w.SetEdit(group);

        // "Да" to the first question, "Нет" to the second: nothing is deleted.
        m_answers = {app::ResultFirst, app::ResultSecond};
        // The first answer confirms and the second refuses, so DeleteAll returns false and deletes
        // nothing. The titles "1" and "2" tell the two questions apart.
        QVERIFY(!w.DeleteAll());
        QCOMPARE(m_base.messages.size(), 2);
        QCOMPARE(m_base.messages[0].title, QStringLiteral("1"));
        QCOMPARE(m_base.messages[1].title, QStringLiteral("2"));
        QCOMPARE(count("select count(*) from object where Grp=?", {group}), objects);

        // The messages are cleared, and the answer queue is empty now, so both questions get
        // ResultFirst and the deletion goes ahead.
        m_base.messages.clear();
        QVERIFY(w.DeleteAll());
        QCOMPARE(texts().last(), QStringLiteral("Все объекты данного гарнитура успешно удалены"));
        QCOMPARE(count("select count(*) from object where Grp=?", {group}), qint64(0));
        // The group's price rows, in the number range ClassicFirst to ClassicFirst + 99, must go
        // with their objects.
        QCOMPARE(count("select count(*) from price where object between ? and ?",
                       {demo::ClassicFirst, demo::ClassicFirst + 99}),
                 qint64(0));
        // One deletes row is added per deleted object. For example, with 8 objects and 3 rows
        // logged before, 11 rows are expected afterwards.
        QCOMPARE(count("select count(*) from deletes"), logged + objects);
        // Each log row names its table through DeletesTable. The group's first object must be
        // logged exactly once under the table named object.
        QCOMPARE(count("select count(*) from deletes d join DeletesTable t on t.Nr=d.TableNr "
                       "where t.Name='object' and d.Nr=?",
                       {demo::ClassicFirst}),
                 qint64(1));
        // Once both dialogs are done, the message-box flag must be false again.
        QVERIFY(!app::MsgBoxActive());
    }

    // ---- copies from a template suite

    void templateCopiesKeepTheirLinks()
    {
        const int group = demo::GroupClassic, type = 1;
        fAddFromTemplate w(m_base.workspace());
        int done = 0;
        w.JoinForm([&](int nr) { done = nr; });
        // The dialog is shown so that the test can check afterwards that Accept leaves it visible.
        w.show();
        w.SetGroupTypeTemplate(group, type, demo::GroupKitchenTemplate);
        // Of the three floor cabinets of the template two are copied already.
        QCOMPARE(w.Lst->count(), 1);
        // Each list item keeps the template object's number under Qt::UserRole and shows its
        // article and name separated by a tab.
        QCOMPARE(w.Lst->item(0)->data(Qt::UserRole).toInt(), demo::TemplateFirst + 2);
        QCOMPARE(w.Lst->item(0)->text(), QStringLiteral("T60-3Y\tШкаф нижний 600, три ящика"));

        // The copy is a new row of today, whatever the template's date.
        m_base.exec("update object set dtchange='2001-01-01T00:00:00' where Nr=?", {demo::TemplateFirst + 2});
        // Two seconds of slack allow for a stamp in the same second as this reading. ISO strings
        // of one form sort like the times they hold, so the string comparison below works.
        const QString before = QDateTime::currentDateTime().addSecs(-2).toString(Qt::ISODate);
        w.Lst->setCurrentRow(0);
        // Accept returns the new object's number. When no row is chosen it returns nothing, as the
        // second Accept shows.
        const std::optional<int> nr = w.Accept();
        QVERIFY(nr);
        QCOMPARE(done, *nr);
        // The copy is the newest object, so its number is the highest Nr in the table.
        QCOMPARE(*nr, int(count("select max(Nr) from object")));
        auto copy = m_base.database().query(
            "select Grp, Template, Art, Name, Model, Type, Unit, Ord, dtchange from object "
            "where Nr=?",
            {*nr});
        QCOMPARE(copy->value("Grp").toInt(), group);
        QCOMPARE(copy->value("Template").toInt(), demo::TemplateFirst + 2);
        QCOMPARE(copy->value("Art").toString(), QStringLiteral("T60-3Y"));
        QCOMPARE(copy->value("Model").toInt(), int(demo::ModelDrawers600));
        QCOMPARE(copy->value("Ord").toInt(), 3);
        QVERIFY(copy->value("dtchange").toDateTime().toString(Qt::ISODate) >= before);
        // The template is never offered twice; the dialog stays for further copies.
        QCOMPARE(w.Lst->count(), 0);
        QVERIFY(w.isVisible());
        QVERIFY(!w.Accept());
        QCOMPARE(TemplateChoices(m_base.database(), group, 2, demo::GroupKitchenTemplate).size(), size_t(1));
    }

    // ---- sets

    void setMembersComeFromTheAllowedTypes()
    {
        fEditObjSet set(m_base.workspace());
        set.SetEdit(demo::SetSinkStandard);
        set.show();
        // NewMember opens the add-member dialog for the set. Its group combo offers a single type,
        // the sink fittings, and its list holds four objects.
        fEditObjSetAdd *add = set.NewMember();
        QCOMPARE(add->cbGrp->count(), 1);
        QCOMPARE(add->cbGrp->itemData(0).toInt(), demo::TypeSinkFittings);
        QCOMPARE(add->Lst->count(), 4);
        // Every offered object must pass AllowedSetMember for TypeSets, while the base cabinet
        // checked next must fail.
        for (int i = 0; i < add->Lst->count(); ++i)
            QVERIFY(AllowedSetMember(m_base.database(), demo::TypeSets,
                                     add->Lst->item(i)->data(Qt::UserRole).toInt()));
        QVERIFY(!AllowedSetMember(m_base.database(), demo::TypeSets, demo::object(1, demo::Base600)));

        // A set holding an article of another type is not stored.
        ObjSetFields f = *LoadObjSet(m_base.database(), demo::SetSinkStandard);
        // The base cabinet is added to a loaded copy of the set, not to the dialog.
        f.Members.push_back({demo::object(1, demo::Base600), "Шкаф", 1});
        // CheckObjSet still accepts the set, so the type rule shows up only when storing, where
        // StoreObjSet throws DbError.
        QVERIFY(CheckObjSet(m_base.database(), f));
        QVERIFY_THROWS_EXCEPTION(db::DbError, StoreObjSet(m_base.database(), demo::SetSinkStandard, f));
        // After the throw the set still has its 3 stored members, so no row of the failed store
        // remains.
        QCOMPARE(count("select count(*) from ObjSet where SetNr=?", {demo::SetSinkStandard}), qint64(3));
    }

    void repeatedMemberAddsItsQuantity()
    {
        fEditObjSet set(m_base.workspace());
        int stored = 0;
        set.JoinForm([&](int nr) { stored = nr; });
        set.SetEdit(demo::SetSinkStandard);
        QCOMPARE(set.windowTitle(), QStringLiteral("Редактирование Комплект мойки «Стандарт»"));
        QCOMPARE(set.Lw->topLevelItemCount(), 3);
        set.show();

        // Adding the mixer once more: 1 + 2.
        fEditObjSetAdd *add = set.NewMember();
        // Selects the row whose data is the mixer. If the mixer were not offered, no row would be
        // chosen.
        for (int i = 0; i < add->Lst->count(); ++i)
            if (add->Lst->item(i)->data(Qt::UserRole).toInt() == demo::SinkMixer) add->Lst->setCurrentRow(i);
        add->dKol->setText("2");
        QVERIFY(add->Accept());
        // The count stays 3 because the repeated mixer joins its existing row. Its quantity
        // becomes 1 + 2 = 3, and the merge is reported in a message.
        QCOMPARE(set.Lw->topLevelItemCount(), 3);
        QCOMPARE(set.Lw->currentItem()->text(1), QStringLiteral("3"));
        QCOMPARE(texts().last(), QStringLiteral("По объекту \"Смеситель однорычажный\" в списке \"объекты в "
                                                "составе\" уже есть запись.\nКоличество просуммировано"));

        // Editing a member replaces its quantity; a quantity of 0 is refused.
        set.Lw->setCurrentItem(set.Lw->topLevelItem(0));
        // EditMember opens the dialog on the current row, with that member's object already
        // selected in its list.
        fEditObjSetAdd *edit = set.EditMember();
        QCOMPARE(edit->Lst->currentItem()->data(Qt::UserRole).toInt(),
                 set.Lw->topLevelItem(0)->data(0, Qt::UserRole).toInt());
        edit->dKol->setText("0");
        // A quantity of 0 is refused with a message, and the field is set back to the member's
        // quantity, 1.
        QVERIFY(!edit->Accept());
        QCOMPARE(texts().last(), QStringLiteral("Количество не должно равняться нулю"));
        QCOMPARE(edit->dKol->text(), QStringLiteral("1"));
        edit->dKol->setText("5");
        QVERIFY(edit->Accept());
        QCOMPARE(set.Lw->topLevelItem(0)->text(1), QStringLiteral("5"));

        // Accept stores the set and hands its number to the JoinForm callback.
        QVERIFY(set.Accept());
        QCOMPARE(stored, int(demo::SetSinkStandard));
        // The map is keyed by item number. Three entries mean no second row was stored for the
        // mixer.
        auto rows = m_base.database().query("select itemnr, Kol from ObjSet where SetNr=? order by rowid",
                                            {demo::SetSinkStandard});
        QMap<int, int> kol;
        for (; !rows->eof(); rows->moveNext())
            kol[rows->value(0).toInt()] = rows->value(1).toInt();
        QCOMPARE(kol.size(), 3);
        QCOMPARE(kol[demo::SinkMixer], 3);
        // members()[0] is the first member, the one edited to 5.
        QCOMPARE(kol[set.members()[0].ItemNr], 5);
    }

    void newSetWarnsOfADuplicateArticleAndIsStored()
    {
        fEditObjSet set(m_base.workspace());
        set.SetGroupType(demo::GroupSinkFittings, demo::TypeSets);
        set.tArt->setText("KM-ST");
        set.tName->setText("Комплект мойки «Эконом»");
        // The bowl becomes the only member, with quantity 1, which is why one ObjSet row is
        // expected below.
        QVERIFY(set.MemberChosen(0, demo::SinkBowl, "Мойка", 1) == false);
        // The article matches that of an existing set. Accept still stores the set and reports the
        // clash only as a warning.
        QVERIFY(set.Accept());
        QCOMPARE(m_base.messages.last().title, QStringLiteral("Предупреждение"));
        QCOMPARE(m_base.messages.last().text,
                 QStringLiteral("Артикул KM-ST не уникален. У Комплект мойки «Стандарт» такой же"));
        // The new set is the newest object. It is stored with type TypeSets and unit 1 although no
        // unit was chosen.
        QCOMPARE(set.setNr(), int(count("select max(Nr) from object")));
        QCOMPARE(count("select Type from object where Nr=?", {set.setNr()}), qint64(demo::TypeSets));
        QCOMPARE(count("select Unit from object where Nr=?", {set.setNr()}), qint64(1));
        QCOMPARE(count("select count(*) from ObjSet where SetNr=?", {set.setNr()}), qint64(1));
    }

    // ---- objects

    void objectIsStoredAndReadBack()
    {
        const int worktop = 301;
        fEditObject w(m_base.workspace());
        w.SetEdit(worktop);
        QVERIFY(w.tabs->isTabVisible(3)); // worktops choose their own material
        w.tName->setText("Столешница 38 мм, камень тёмный");
        w.fbDefaultColor->setMaterial({Rgb(60, 60, 60), 0});
        w.cAloneColor->setChecked(true);
        // EditPalettes opens the palette list. Exactly palettes 2 and 5 are checked and all others
        // unchecked, so Accept leaves two in the object's list.
        fEditPaletteList *palettes = w.EditPalettes();
        for (int i = 0; i < palettes->Lst->count(); ++i)
            palettes->Lst->item(i)->setCheckState(
                palettes->Lst->item(i)->data(Qt::UserRole).toInt() == 2 ||
                        palettes->Lst->item(i)->data(Qt::UserRole).toInt() == 5
                    ? Qt::Checked
                    : Qt::Unchecked);
        palettes->Accept();
        QCOMPARE(w.LstPalettes->count(), 2);
        // Taken two seconds back, so that a stamp written in the same second still compares as
        // later.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        QVERIFY(w.Accept());

        const std::optional<ObjectFields> f = LoadObject(m_base.database(), worktop);
        QVERIFY(f);
        QCOMPARE(f->Name, QStringLiteral("Столешница 38 мм, камень тёмный"));
        // The article was not typed, so the stored one must be unchanged.
        QCOMPARE(f->Art, QStringLiteral("ST38-KS"));
        QCOMPARE(f->DefaultColor, (MaterialColor{Rgb(60, 60, 60), 0}));
        QVERIFY(f->AloneColor);
        // Sorted first, because the check is about which palettes are stored, not their order.
        PaletteList allowed = f->Palettes;
        std::sort(allowed.begin(), allowed.end());
        QCOMPARE(allowed, (PaletteList{2, 5}));
        QVERIFY(m_base.scalar("select dtchange from object where Nr=?", {worktop}).toDateTime() >= before);

        // A new object of the type takes the next number.
        fEditObject n(m_base.workspace());
        // A new object in the worktop group with type 7. No unit is chosen, yet unit 1 is expected
        // below.
        n.SetGroupType(demo::GroupWorktops, 7);
        n.tArt->setText("ST38-NEW");
        n.tName->setText("Столешница новая");
        QVERIFY(n.Accept());
        // The new object takes the next number, which is the highest Nr after storing.
        QCOMPARE(n.objectNr(), int(count("select max(Nr) from object")));
        QCOMPARE(LoadObject(m_base.database(), n.objectNr())->Grp, int(demo::GroupWorktops));
        QCOMPARE(LoadObject(m_base.database(), n.objectNr())->Unit, 1);
    }

    // Each row breaks one field of a valid object and names the message expected. The long name
    // has 71 characters, one more than the limit given in its message.
    void badObjectInputIsRefused_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("message");
        QTest::newRow("no article") << ""
                                    << "Шкаф" << 1 << "Не указан артикул";
        QTest::newRow("no name") << "A1"
                                 << "  " << 1 << "Необходимо ввести наименование";
        QTest::newRow("name too long") << "A1" << QString(71, 'x') << 1 << "Наименование длиннее 70 символов";
        QTest::newRow("no unit") << "A1"
                                 << "Шкаф" << 0 << "Необходимо выбрать единицу измерения";
    }
    void badObjectInputIsRefused()
    {
        QFETCH(QString, art);
        QFETCH(QString, name);
        QFETCH(int, unit);
        QFETCH(QString, message);
        const qint64 objects = count("select count(*) from object");
        ObjectFields f = *LoadObject(m_base.database(), 301);
        f.Art = art;
        f.Name = name;
        f.Unit = unit;
        // The text of CheckObject's result carries the refusal message.
        QCOMPARE(CheckObject(m_base.database(), f).text, message);
        // StoreObject refuses the same fields with DbError, and the count shows no row was added.
        QVERIFY_THROWS_EXCEPTION(db::DbError, StoreObject(m_base.database(), -1, f));
        QCOMPARE(count("select count(*) from object"), objects);

        // The dialog says it and stays (it takes no more characters than the field holds).
        if (name.size() > ObjNameLength) return;
        fEditObject w(m_base.workspace());
        w.SetEdit(301);
        w.tArt->setText(art);
        w.tName->setText(name);
        // A unit of 0 is given to the dialog by clearing the unit combo.
        if (unit == 0) w.cUnit->setCurrentIndex(-1);
        QVERIFY(!w.Accept());
        QCOMPARE(texts().last(), message);
        // After the refusal the stored name is still the original one.
        QCOMPARE(LoadObject(m_base.database(), 301)->Name, QStringLiteral("Столешница 38 мм, камень серый"));
    }

    void railingNeedsItsCornerAndHolder()
    {
        // The railing as stored fails the check. Clearing the holder, then also the corner, shows
        // that with both missing the corner message comes first.
        ObjectFields f = *LoadObject(m_base.database(), demo::Railing);
        QVERIFY(!CheckObject(m_base.database(), f));
        f.Holder = 0;
        QCOMPARE(CheckObject(m_base.database(), f).text, QStringLiteral("Необходимо выбрать держатель"));
        f.Corner[0] = 0;
        QCOMPARE(CheckObject(m_base.database(), f).text,
                 QStringLiteral("Необходимо выбрать поворотный элемент"));
    }

    void templateObjectHasItsMainTabLocked()
    {
        fEditObject w(m_base.workspace());
        w.SetEdit(demo::ClassicFirst);
        // Marking the object as built on a template shows the template label and locks name and
        // article.
        w.setByTemplate(true);
        QVERIFY(!w.lTemplate->isHidden());
        QVERIFY(!w.tName->isEnabled());
        QVERIFY(!w.tArt->isEnabled());
    }

    // ---- suite makets

    void suiteIsStoredAndReadBack()
    {
        std::optional<SuiteFields> s = LoadSuite(m_base.database(), demo::SuiteProvence);
        QVERIFY(s);
        // Palette slots 0 and 6 are read back as stored, in stored order.
        QCOMPARE(s->Palettes[0].Palettes, (std::vector<int>{3, 7})); // fronts of solid cabinets
        QCOMPARE(s->Palettes[6].Palettes, (std::vector<int>{4, 8})); // glass

        fEditSuite w(m_base.workspace());
        w.SetEdit(demo::SuiteProvence);
        QCOMPARE(w.windowTitle(), QStringLiteral("Редактирование макета гарнитура: Прованс"));
        // The dialog starts from the stored palettes, so any difference after Accept comes from
        // the edits below.
        QCOMPARE(w.fields().Palettes, s->Palettes);
        // FormNew switches to an empty new maket; SetEdit loads the suite again before the edits.
        w.FormNew();
        QCOMPARE(w.windowTitle(), QStringLiteral("Новый макет гарнитура"));
        w.SetEdit(demo::SuiteProvence);
        w.tName->setText("Прованс светлый");
        w.tTxtFront->setText("Фасады: МДФ крашеный");
        // 4.5 is stored as 45 (checked below), so this value is kept in tenths.
        w.dDhHLeft->setValue(4.5);
        // The facade designs are previewed by the front maker; " Без обработки" shows nothing.
        QVERIFY(w.DrawFront(w.cbHndFront));
        // Non-white pixels are counted, and more than 100 count as a drawn front.
        const QImage pic = w.frontPreview().convertToFormat(QImage::Format_RGB32);
        int inked = 0;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                inked += pic.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(inked > 100);
        w.cbHndDrawer->setCurrentIndex(0); // " Без обработки"
        QVERIFY(!w.DrawFront(w.cbHndDrawer));
        // One more palette for the carcasses of open cabinets, and one that does not exist.
        fEditPaletteList *list = w.EditPalettes(4);
        for (int i = 0; i < list->Lst->count(); ++i)
            if (list->Lst->item(i)->data(Qt::UserRole).toInt() == 5)
                list->Lst->item(i)->setCheckState(Qt::Checked);
        list->Accept(); // the list dialog drops what it does not know
        // Palette 999 is put straight into the widget, past the list dialog, so the suite's own
        // Accept has to deal with it.
        new QListWidgetItem("?", w.lstPalettes[4]);
        w.lstPalettes[4]->item(w.lstPalettes[4]->count() - 1)->setData(Qt::UserRole, 999);

        // Snapshot taken before Accept, still holding 999, for comparing with what is read back.
        const SuiteFields typed = w.fields();
        const qint64 suites = count("select count(*) from suite");
        // Accept updates the existing suite: its number and the suite count stay the same, and the
        // unknown palette is reported.
        QVERIFY(w.Accept());
        QCOMPARE(w.suiteNr(), int(demo::SuiteProvence));
        QCOMPARE(count("select count(*) from suite"), suites);
        QCOMPARE(texts().last(), QStringLiteral("Палитра № 999 не найдена"));

        const SuiteFields back = *LoadSuite(m_base.database(), demo::SuiteProvence);
        QCOMPARE(back.Name, QStringLiteral("Прованс светлый"));
        QCOMPARE(back.TxtFront, QStringLiteral("Фасады: МДФ крашеный"));
        QCOMPARE(back.DhHLeft, 45);
        QCOMPARE(back.hndDrawer, 0);
        QCOMPARE(back.Front, typed.Front);
        QCOMPARE(back.GlassNr, typed.GlassNr);
        QCOMPARE(back.dhandlebig, typed.dhandlebig);
        // What is read back must equal what was typed, less palette 999.
        std::vector<SuitePaletteList> expected = typed.Palettes;
        std::erase(expected[4].Palettes, 999);
        QCOMPARE(back.Palettes, expected);
        std::vector<int> open = back.Palettes[4].Palettes;
        std::sort(open.begin(), open.end());
        QCOMPARE(open, (std::vector<int>{2, 5, 7}));
        QCOMPARE(count("select count(*) from SuitePalette where Suite=? and Part='g' and CupGroup is null",
                       {demo::SuiteProvence}),
                 qint64(2));

        // A new suite maket takes the next number; a name is needed.
        fEditSuite n(m_base.workspace());
        // An empty new maket is refused for its missing name and adds no suite row.
        QVERIFY(!n.Accept());
        QCOMPARE(texts().last(), QStringLiteral("Необходимо ввести наименование"));
        QCOMPARE(count("select count(*) from suite"), suites);
        n.tName->setText("Лофт");
        QVERIFY(n.Accept());
        QCOMPARE(n.suiteNr(), int(count("select max(Nr) from suite")));
        // A new maket stores no palette rows until palettes are chosen.
        QCOMPARE(count("select count(*) from SuitePalette where Suite=?", {n.suiteNr()}), qint64(0));
    }
};

// QTEST_MAIN runs each private slot as a test, calling init before it and cleanup after it.
QTEST_MAIN(ObjectEditorsTest)
#include "objecteditors_test.moc"
