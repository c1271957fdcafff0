// The order title sheet driven as a user drives it, offscreen, on the demo base with its demo
// orders: a new order's state, the room built for the design, opening an order through the orders
// list, the section additions and discounts, the line-extra and quantity editors, accessories
// added and deleted by hand, the questions about unsaved changes, deriving, re-pricing and a store
// that fails.

#include "button.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "demoorders.h"
#include "digit.h"
#include "forder.h"
#include "ftitle.h"
#include "orderload.h"
#include "pricecalc.h"
#include "programbuilders.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include "support/testbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace orders;
namespace demo = geometry::demo;

class TitleSheetTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<scene::Workspace> m_workspace; // on the base the test opened
    std::unique_ptr<scene::Scene> m_scene;
    std::unique_ptr<fTitle> m_title;
    QStringList m_msgs;
    QList<short> m_answers; // answers to the questions, in turn; then "Да"

    fTitle &title() { return *m_title; }
    TitleSheet &sheet() { return m_title->sheet(); }

    qint64 nrOf(const QString &name)
    {
        return m_base.database()
            .scalar(QStringLiteral("select Nr from orders where Name = ?"), {name})
            .toLongLong();
    }
    int orderRows()
    {
        return m_base.database().scalar(QStringLiteral("select count(*) from orders")).toInt();
    }
    // Typing into a field as the keyboard does (Cyrillic and Latin text alike).
    void type(QWidget *w, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &press);
        }
    }
    void key(QWidget *w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    void openCornerKitchen()
    {
        m_msgs.clear();
        QVERIFY(title().openOrderNr(nrOf(QStringLiteral("Угловая кухня (демонстрация)"))));
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
    }
    void showSection(int s)
    {
        title().Ts->setCurrentIndex(s - 1);
        QCOMPARE(sheet().CurSection, s);
    }
    // ZOLVIK_TITLE_SHOTS=DIR keeps pictures of the sheet for a look.
    void shot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("ZOLVIK_TITLE_SHOTS");
        if (!dir.isEmpty()) m_title->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    void clickCell(int row, int column) { emit title().TDB->cellClicked(row, column); }

private slots:

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        QVERIFY2(m_base.create(m_dir->path(), &err), qPrintable(err));
        QVERIFY2(StoreDemoOrders(m_base.workspace(), &err), qPrintable(err));
        m_base.session.DesignerNr = 1;
        m_base.session.DefaultPriceList = 1;
        app::SetPriceList(1, m_base.session.PriceList);
        m_base.session.CurrRate = {30, 33, 1};
        m_msgs.clear();
        m_answers.clear();
        app::setMessageHandler([this](const QString &text, short, short, const QString &) -> short {
            m_msgs << text;
            return m_answers.isEmpty() ? short(app::ResultFirst) : m_answers.takeFirst();
        });
        m_scene = std::make_unique<scene::Scene>(m_base.workspace());
        m_title = std::make_unique<fTitle>(*m_scene);
        m_title->resize(1200, 800);
        m_title->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_title.get()));
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        m_title.reset();
        m_scene.reset();
        m_base.close();
        app::setMessageHandler(nullptr);
    }

    void newOrderShowsTheTitleOnly()
    {
        QVERIFY(title().tNum->isVisible());
        QCOMPARE(title().tNum->text(), QStringLiteral("Новый"));
        QVERIFY(!title().dNum->isVisible());
        QCOMPARE(title().dtpDat->date(), QDate::currentDate());
        QCOMPARE(title().dDat->date(), QDate::currentDate().addDays(45));
        QVERIFY(title().lTrader->text().startsWith(QStringLiteral("Дизайнер ")));
        QVERIFY(!title().lTrader->text().endsWith(QStringLiteral("Не найден")));
        QCOMPARE(title().cPrice->currentData().toInt(), 1);
        QVERIFY(title().cMakeRoom->isChecked());
        const RoomDefaults d = ReadRoomDefaults(m_base.database());
        QCOMPARE(title().dLen->value(), d.length / 10);
        QCOMPARE(title().dHei->value(), d.height / 10);
        QVERIFY(title().cModelling->isVisible());
        QVERIFY(!title().TDB->isVisible());
        QVERIFY(!title().fbSaveOrder->isVisible());
        // The one line a new order offers: the delivery service, quantity 0.
        const SectionLines &third = sheet().Lines.section(3);
        QCOMPARE(third.Lines.size(), size_t(1));
        QCOMPARE(third.Lines[0].ObjIdx[0], NewOrderAccessory);
        QCOMPARE(third.Lines[0].Name, QStringLiteral("Доставка и сборка кухни"));
        QCOMPARE(third.Lines[0].Qty, 0.0f);
        QCOMPARE(third.Lines[0].Sum, 0.0f);
        QVERIFY(!sheet().OrderChanged());
        QVERIFY(m_msgs.isEmpty());
        shot(QStringLiteral("new-order"));
    }

    // The "*" buttons of the room frames say what they do, and showing one moves nothing.
    void defaultButtonsExplainThemselvesAndKeepTheLayout()
    {
        QCOMPARE(title().fbDefaRoomDim->toolTip(), QStringLiteral("Сделать размером по умолчанию"));
        QCOMPARE(title().fbDefaRoomColor->toolTip(), QStringLiteral("Сделать цветами по умолчанию"));
        QVERIFY(!title().fbDefaRoomDim->isVisible());
        QVERIFY(!title().fbDefaRoomColor->isVisible());
        const auto places = [this] {
            return QList<QRect>{title().dLen->geometry(),         title().dWid->geometry(),
                                title().dHei->geometry(),         title().fbWallColor->geometry(),
                                title().fbFloorColor->geometry(), title().frRoom->geometry(),
                                title().frColors->geometry()};
        };
        const QList<QRect> before = places();
        // A size typed and left shows the room's "*".
        title().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_title.get()));
        title().dLen->T()->setFocus();
        QTRY_VERIFY(title().dLen->T()->hasFocus());
        title().dLen->setValue(400.0);
        title().dWid->T()->setFocus();
        QTRY_VERIFY(title().fbDefaRoomDim->isVisible());
        title().fbDefaRoomColor->show(); // as after a colour is chosen
        QCoreApplication::processEvents();
        QCOMPARE(places(), before);
    }

    // "Моделирование сцены": sizes out of range are replaced, the room is built, the lines state
    // shows and the design window is asked for with the customer's name.
    void modellingBuildsTheRoom_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("builtLength");
        QTest::addColumn<QString>("caption");
        QTest::newRow("named, sizes kept")
            << QStringLiteral("Иванов") << 420.0 << 4200 << QStringLiteral("Иванов: Моделирование сцены");
        QTest::newRow("no name, too short")
            << QString() << 50.0 << 4000 << QStringLiteral("Моделирование сцены");
    }
    void modellingBuildsTheRoom()
    {
        QFETCH(QString, name);
        QFETCH(double, length);
        QFETCH(int, builtLength);
        QFETCH(QString, caption);
        title().tName->setText(name);
        emit title().tName->textEdited(name);
        title().dLen->setValue(length);
        title().dWid->setValue(300);
        title().dHei->setValue(270);
        QSignalSpy design(&title(), &fTitle::designRequested);
        QTest::mouseClick(title().cModelling, Qt::LeftButton);
        QCOMPARE(design.size(), 1);
        QCOMPARE(design[0][0].toString(), caption);
        QCOMPARE(m_scene->WallCount(), 4);
        QCOMPARE(m_scene->RoomMaxX - m_scene->RoomMinX, builtLength);
        QCOMPARE(m_scene->RoomMaxZ - m_scene->RoomMinZ, 3000);
        QCOMPARE(m_scene->RoomHeight, 2700.0f);
        QVERIFY(title().TDB->isVisible());
        QVERIFY(!title().cModelling->isVisible());
        QCOMPARE(sheet().CurSection, 1);
        QVERIFY(sheet().OrderChanged());
    }

    // The orders list finds the demo order by a part of its name and opens it with its header,
    // its section additions and discounts and the figures --order-lines prints.
    void openingThroughTheOrdersList()
    {
        QTest::mouseClick(title().fbOpenOrder, Qt::LeftButton);
        auto *list = title().findChild<fOrder *>();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        list->tFind()->setText(QStringLiteral("Угловая"));
        emit list->tFind()->textEdited(list->tFind()->text());
        list->ok();
        const qint64 nr = nrOf(QStringLiteral("Угловая кухня (демонстрация)"));
        QCOMPARE(sheet().CurOrderNr(), nr);
        QCOMPARE(title().tName->text(), QStringLiteral("Угловая кухня (демонстрация)"));
        QCOMPARE(title().tPhone->text(), QStringLiteral("555-01-24"));
        QVERIFY(title().dNum->isVisible());
        QCOMPARE(title().cPrice->currentData().toInt(), 2);
        QVERIFY(title().TDB->isVisible());
        QCOMPARE(title().cbAdd->currentText(), title().cbAdd->itemText(title().cbAdd->currentIndex()));
        QVERIFY(title().cbAdd->currentText().contains(QStringLiteral("10%")));
        QCOMPARE(title().TDB->rowCount(), int(sheet().Lines.section(1).Lines.size()));
        shot(QStringLiteral("section1"));
        showSection(3);
        shot(QStringLiteral("section3"));
        QVERIFY(title().cbDis->currentText().contains(QStringLiteral("3%")));
        QVERIFY(title().fbNew->isVisible());
        QVERIFY(!title().Txt->isVisible());
        QCOMPARE(title().lOpl->text(), TotalText(sheet().Lines.ToPay));

        scene::Scene other(m_base.workspace());
        const OrderLoadResult r = LoadOrderWithLines(other, nr);
        QVERIFY(r.ok);
        QCOMPARE(LinesText(sheet().Lines), LinesText(r.lines));
        QVERIFY(!sheet().OrderChanged());
    }

    // Choosing a discount changes the totals at once and marks the order changed; "-" takes it back.
    void sectionDiscount()
    {
        openCornerKitchen();
        const double before = sheet().Lines.ToPay;
        int pick = -1;
        for (int i = 1; i < title().cbDis->count(); ++i)
            if (!title().cbDis->itemText(i).startsWith(QStringLiteral("!!!"))) pick = i;
        QVERIFY(pick > 0);
        title().cbDis->setCurrentIndex(pick);
        QVERIFY(sheet().Lines.section(1).DisRate > 0);
        QVERIFY(sheet().Lines.ToPay < before);
        // In the section's currency, the Russian way.
        const SectionCost c = CostOfSection(sheet().Lines.section(1), sheet().Lines.Rates);
        QCOMPARE(title().lDis->text(), TotalText(c.Discount, c.Currency));
        QCOMPARE(title().lSum->text(), TotalText(c.Total(), c.Currency));
        QVERIFY2(title().lOpl->text().contains(QLatin1Char(',')), qPrintable(title().lOpl->text()));
        QVERIFY(sheet().OrderChanged());
        title().cbDis->setCurrentIndex(0);
        QCOMPARE(sheet().Lines.ToPay, before);
    }

    // The extra editor opens on a click in the extra column, shows the percent, commits when the
    // focus leaves it and keeps the line when Esc closes it.
    void lineExtraEditor()
    {
        openCornerKitchen();
        title().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&title()));
        const OrderLine line = sheet().Lines.section(1).Lines[0];
        QVERIFY(line.Price > 0);
        clickCell(0, 6);
        QVERIFY(title().frDis->isVisible());
        shot(QStringLiteral("extra-editor"));
        QVERIFY(title().cbAddNote->isVisible());
        QCOMPARE(title().dAddPr->value(), 0.0);
        title().dAddSum->setValue(12.5);
        title().cbAddNote->setEditText(QStringLiteral("Нестандартная глубина"));
        title().TDB->setFocus();
        QVERIFY(!title().frDis->isVisible());
        const OrderLine &after = sheet().Lines.section(1).Lines[0];
        QCOMPARE(after.AddSum, 12.5f);
        QCOMPARE(after.Sum, after.Qty * after.Price + 12.5f);
        QCOMPARE(LineAddNote(*m_scene, after), QStringLiteral("Нестандартная глубина"));
        QVERIFY(sheet().OrderChanged());
        QCOMPARE(title().TDB->item(0, 6)->text(), QStringLiteral("12,50"));

        clickCell(0, 6);
        QCOMPARE(title().dAddPr->value(), std::round(1250.0 / (line.Qty * line.Price) * 10) / 10);
        title().dAddSum->setValue(99);
        key(title().dAddSum->T(), Qt::Key_Escape);
        QVERIFY(!title().frDis->isVisible());
        QCOMPARE(sheet().Lines.section(1).Lines[0].AddSum, 12.5f);
    }

    // Section 3: the quantity of a hand-added line is typed over the cell; letters and a minus are
    // refused by the field, Enter stores it; computed lines keep their quantity.
    void quantityOfAnAccessoryLine()
    {
        openCornerKitchen();
        showSection(3);
        int user = -1, computed = -1;
        for (int i = 0; i < sheet().lineCount(); ++i)
            (sheet().current().Lines[size_t(i)].Special ? computed : user) = i;
        QVERIFY(user >= 0);
        clickCell(user, 3);
        QVERIFY(title().dKol->isVisible());
        title().dKol->T()->selectAll();
        type(title().dKol->T(), QStringLiteral("-x7"));
        QCOMPARE(title().dKol->value(), 7.0);
        key(title().dKol->T(), Qt::Key_Return);
        QVERIFY(!title().dKol->isVisible());
        const OrderLine &l = sheet().current().Lines[size_t(user)];
        QCOMPARE(l.Qty, 7.0f);
        QCOMPARE(l.Sum, 7 * l.Price + l.AddSum);
        QCOMPARE(title().lOpl->text(), TotalText(sheet().Lines.ToPay));
        if (computed >= 0) {
            clickCell(computed, 3);
            QVERIFY(!title().dKol->isVisible());
        }
    }

    // An accessory picked by hand is a new line with quantity 1 and its price in the order's list;
    // deleting asks, and "Нет" keeps it.
    void accessoriesAddedAndDeleted()
    {
        QSignalSpy design(&title(), &fTitle::designRequested);
        title().modelling();
        showSection(3);
        const int before = sheet().lineCount();
        title().DoneOfSelectingAccess(demo::FirstAccessory, QString(), QString(), 1,
                                      QStringLiteral("Петли и подъёмники"));
        QCOMPARE(sheet().lineCount(), before + 1);
        const int row = title().currentRow();
        const OrderLine &l = sheet().current().Lines[size_t(row)];
        QCOMPARE(l.ObjIdx[0], demo::FirstAccessory);
        QCOMPARE(l.Qty, 1.0f);
        QCOMPARE(l.Price, float(PriceOf(m_base.database(), 1, demo::FirstAccessory).Price));
        QCOMPARE(l.GroupName, QStringLiteral("Петли и подъёмники"));
        QVERIFY(!l.Special);

        m_answers = {app::ResultSecond};
        QTest::mouseClick(title().fbDel, Qt::LeftButton);
        QCOMPARE(sheet().lineCount(), before + 1);
        QVERIFY(m_msgs.last().startsWith(QStringLiteral("Удалить ")));
        title().selectRow(row);
        QTest::mouseClick(title().fbDel, Qt::LeftButton);
        QCOMPARE(sheet().lineCount(), before);
    }

    // Unsaved changes are asked about: "Отмена" keeps the order, "Нет" drops it, "Да" stores it first.
    void unsavedChangesAreAskedAbout()
    {
        openCornerKitchen();
        const int rows = orderRows();
        title().tAddr->setText(QStringLiteral("ул. Новая, 1"));
        emit title().tAddr->textEdited(title().tAddr->text());
        m_answers = {app::ResultCancel};
        QVERIFY(!title().newOrder());
        QCOMPARE(m_msgs.last(), QStringLiteral("Сохранить изменения?"));
        QCOMPARE(title().tAddr->text(), QStringLiteral("ул. Новая, 1"));
        QCloseEvent close;
        m_answers = {app::ResultCancel};
        QCoreApplication::sendEvent(&title(), &close);
        QVERIFY(!close.isAccepted());

        m_answers = {app::ResultFirst};
        QVERIFY(title().newOrder());
        QCOMPARE(orderRows(), rows);
        QCOMPARE(m_base.database()
                     .scalar(QStringLiteral("select addr from orders where Nr = ?"),
                             {nrOf(QStringLiteral("Угловая кухня (демонстрация)"))})
                     .toString(),
                 QStringLiteral("ул. Новая, 1"));

        openCornerKitchen();
        title().tAddr->setText(QStringLiteral("ул. Другая, 2"));
        emit title().tAddr->textEdited(title().tAddr->text());
        m_answers = {app::ResultSecond};
        QVERIFY(title().newOrder());
        QCOMPARE(m_base.database()
                     .scalar(QStringLiteral("select addr from orders where Nr = ?"),
                             {nrOf(QStringLiteral("Угловая кухня (демонстрация)"))})
                     .toString(),
                 QStringLiteral("ул. Новая, 1"));
    }

    // Deriving keeps the lines and makes a new order of the store; storing twice makes one row.
    void derivedOrderIsStoredAsANewOne()
    {
        openCornerKitchen();
        const int rows = orderRows();
        const QString lines = LinesText(sheet().Lines);
        const qint64 lastNum =
            m_base.database().scalar(QStringLiteral("select max(Num) from orders")).toLongLong();
        title().deriveOrder();
        QCOMPARE(title().tName->text(), QStringLiteral("Угловая кухня (демонстрация) / 1"));
        QCOMPARE(sheet().CurOrderNr(), qint64(-1));
        QVERIFY(!title().dNum->isVisible());
        QCOMPARE(title().dtpDat->date(), QDate::currentDate());
        QVERIFY(title().storeOrder());
        QVERIFY(title().storeOrder());
        QCOMPARE(orderRows(), rows + 1);
        QCOMPARE(sheet().Header.num, lastNum + 1);
        QCOMPARE(LinesText(sheet().Lines), lines);
        scene::Scene copy(m_base.workspace());
        const OrderLoadResult r = LoadOrderWithLines(copy, sheet().CurOrderNr());
        QVERIFY(r.ok);
        QCOMPARE(LinesText(r.lines), lines);
    }

    // Choosing another price list offers to re-price; "Да" takes the prices of the new list.
    void priceListChangeReprices()
    {
        title().modelling();
        title().DoneOfSelectingAccess(demo::FirstAccessory, QString(), QString(), 1, QString());
        const int idx = title().cPrice->findData(3);
        QVERIFY(idx >= 0);
        title().cPrice->setCurrentIndex(idx);
        emit title().cPrice->activated(idx);
        QVERIFY(m_msgs.last().startsWith(
            QStringLiteral("Заменить цены объектов заказа ценами из прайс-листа \"")));
        QCOMPARE(m_base.session.PriceList, short(3));
        const auto &third = sheet().Lines.section(3).Lines;
        const auto picked = std::find_if(third.begin(), third.end(), [](const OrderLine &x) {
            return !x.Special && x.ObjIdx == std::vector<int>{demo::FirstAccessory};
        });
        QVERIFY(picked != third.end());
        const OrderLine &l = *picked;
        const PriceRec p = PriceOf(m_base.database(), 3, demo::FirstAccessory);
        QCOMPARE(l.Price, float(p.Price));
        QCOMPARE(int(l.CurrencyType), int(p.CurrencyType));
        QCOMPARE(sheet().Header.priceListNr, 3);
    }

    // A store that fails keeps the order open and changed, with the reason shown, and cancels the
    // new order that asked for it.
    void failedStoreKeepsTheOrder()
    {
        openCornerKitchen();
        title().tAddr->setText(QStringLiteral("ул. Сбойная, 3"));
        emit title().tAddr->textEdited(title().tAddr->text());
        m_base.database().execute(QStringLiteral("create temp trigger no_items before insert on OrderObj "
                                                 "begin select raise(abort, 'диск полон'); end"));
        m_msgs.clear();
        QVERIFY(!title().storeOrder());
        QVERIFY(sheet().OrderChanged());
        QCOMPARE(m_msgs.size(), 1);
        QVERIFY(m_msgs[0].startsWith(QStringLiteral("Заказ не сохранён: ")));
        m_answers = {app::ResultFirst};
        QVERIFY(!title().newOrder());
        QCOMPARE(title().tAddr->text(), QStringLiteral("ул. Сбойная, 3"));
        QCOMPARE(m_base.database()
                     .scalar(QStringLiteral("select addr from orders where Nr = ?"), {sheet().CurOrderNr()})
                     .toString(),
                 QString());
        m_base.database().execute(QStringLiteral("drop trigger no_items"));
        QVERIFY(title().storeOrder());
    }
};

QTEST_MAIN(TitleSheetTest)
#include "ftitle_test.moc"
