// The maket windows of worktops, panels and long-length items: what a new maket stores (the
// windows' centimetres as millimetres, hidden fields included, the railing holder's ring), what a
// stored one shows again, the captions, and the refusal of an empty name.

#include "button.h"
#include "codes.h"
#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "digit.h"
#include "fllmaket.h"
#include "llmaket.h"
#include "utilities.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace geometry;

// Each test opens its own demo base, drives one maket window through its public widgets, presses
// OK and reads back what was written to the objmodel table; messages the windows would show are
// captured instead of displayed.
class LlMaketTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<geomtest::DemoBase> m_base;
    // One captured call of the message handler: its text, title and icon, so a test can check
    // which message a window chose.
    struct Shown {
        QString text, title;
        short icon;
    };
    QList<Shown> m_shown;

    db::Database &database() { return m_base->database(); }
    // Reads one column of the objmodel row with the given Nr; the field name is pasted into the
    // query, the Nr is bound.
    double stored(int nr, const QString &field)
    {
        return app::NzD(
            database().scalar(QStringLiteral("select %1 from objmodel where Nr = ?").arg(field), {nr}));
    }
    int models() { return int(app::NzL(database().scalar(QStringLiteral("select count(*) from objmodel")))); }
    // Presses OK and gives the Nr the window told its owner (0 for none).
    int pressOK(LlMaketWindow &w)
    {
        // The spy must exist before the click, or an emission during the click would not be
        // recorded.
        QSignalSpy done(&w, &LlMaketWindow::DoneOfEditTableMaket);
        QTest::mouseClick(w.cOK, Qt::LeftButton);
        // The first emission's first argument is the Nr; no emission means the window stored
        // nothing, which the tests read as 0.
        return done.isEmpty() ? 0 : done.first().first().toInt();
    }

private slots:
    void init()
    {
        // A new base for every test, so rows stored by one test never shift the Nr or the row
        // count seen by the next.
        m_base = std::make_unique<geomtest::DemoBase>();
        QString error;
        QVERIFY2(m_base->open(&error), qPrintable(error));
        m_shown.clear();
        // Every message is recorded and answered with 1, so no test waits on a dialog.
        app::setMessageHandler([this](const QString &text, short icon, short, const QString &title) {
            m_shown << Shown{text, title, icon};
            return short(1);
        });
    }
    void cleanup()
    {
        // The handler captures this object, so it is removed before the object's state goes.
        app::setMessageHandler({});
        m_base.reset();
    }

    // A holder 3 cm across on a 2 cm tube has a 5 mm ring, and shows 3 cm again when reopened.
    void railingHolderRing()
    {
        fEditRailingMaket w(database());
        w.FormNew(scene::LlRailing);
        QCOMPARE(w.windowTitle(), QStringLiteral("Новый макет: поручень"));
        // The window shows centimetres: 3 cm holder, 2 cm tube.
        QCOMPARE(w.dHolderDiameter->value(), 3.0);
        QCOMPARE(w.dDiameter->value(), 2.0);
        w.tName->setText(QStringLiteral("Поручень 20"));
        // The new maket takes the next Nr after the highest stored one.
        const int expected =
            int(app::NzL(database().scalar(QStringLiteral("select max(Nr) from objmodel")))) + 1;
        const int nr = pressOK(w);
        QCOMPARE(nr, expected);
        // The ring is half the difference of the diameters: (30 mm − 20 mm) / 2 = 5 mm.
        QCOMPARE(stored(nr, "llHolderThickness"), 5.0);
        // Height and width both take the 2 cm tube diameter as 20 mm.
        QCOMPARE(stored(nr, "Height"), 20.0);
        QCOMPARE(stored(nr, "Width"), 20.0);
        QCOMPARE(stored(nr, "Depth"), 1500.0);
        QCOMPARE(stored(nr, "PlaceHeight"), 800.0);
        QCOMPARE(stored(nr, "llCornerShoulderLen"), 150.0);
        QCOMPARE(stored(nr, "llMetal"), -1.0);
        QCOMPARE(stored(nr, "Type"), double(scene::LlRailing));

        fEditRailingMaket again(database());
        QVERIFY(again.SetEdit(nr));
        QCOMPARE(again.windowTitle(), QStringLiteral("Редактирование макета держателя: Поручень 20"));
        QCOMPARE(again.dHolderDiameter->value(), 3.0);
        QCOMPARE(again.dDiameter->value(), 2.0);
        // The 150 mm corner shoulder length comes back as 150 in the length field.
        QCOMPARE(again.dLength->value(), 150.0);
        QVERIFY(m_shown.isEmpty());
    }

    // The inner-corner addition is stored even where the window hides it: 2 cm of a new maket
    // become 20 mm.
    void tableMaketStoresHiddenAddition_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("addShown");
        QTest::addColumn<bool>("shoulderShown");
        QTest::newRow("worktop") << int(scene::ObjTypeWorktop) << "Новый макет: столешница" << false << false;
        QTest::newRow("shelf") << int(scene::ObjTypeShelf) << "Новый макет: полица" << false << false;
        QTest::newRow("wall panel") << int(scene::ObjTypeWallPanel) << "Новый макет: стеновая панель" << false
                                    << false;
        QTest::newRow("plinth") << int(scene::LlBottomPlinth) << "Новый макет: плинтус нижний" << true
                                << false;
        QTest::newRow("cornice") << int(scene::LlTopPlinth) << "Новый макет: плинтус верхний" << true
                                 << false;
        // These two types show a caption with nothing after the colon, and the test expects
        // exactly that.
        QTest::newRow("worktop plinth") << int(scene::LlWorktopPlinth) << "Новый макет: " << true << true;
        QTest::newRow("edging") << int(scene::LlEdging) << "Новый макет: " << true << true;
    }
    void tableMaketStoresHiddenAddition()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(bool, addShown);
        QFETCH(bool, shoulderShown);
        fEditTableMaket w(database());
        w.FormNew(type);
        QCOMPARE(w.windowTitle(), caption);
        // isHidden is used rather than isVisible because this window is never shown.
        QCOMPARE(!w.dAddLen2Corner->isHidden(), addShown);
        QCOMPARE(!w.lAddLen2Corner->isHidden(), addShown);
        QCOMPARE(!w.dCornerShoulderLen->isHidden(), shoulderShown);
        w.tName->setText(QStringLiteral("Новый"));
        // A thickness of 3.8 cm, stored below as a depth of 38 mm.
        w.dThk->setText(QStringLiteral("3.8"));
        const int nr = pressOK(w);
        QVERIFY(nr > 0);
        QCOMPARE(stored(nr, "llAddLen2Corner"), 20.0);
        QCOMPARE(stored(nr, "Height"), 4000.0);
        QCOMPARE(stored(nr, "Width"), 600.0);
        QCOMPARE(stored(nr, "Depth"), 38.0);
        QCOMPARE(stored(nr, "Type"), double(type));
        // The shoulder length is stored as 20 mm only for the types that show its field; the
        // others store 0.
        QCOMPARE(stored(nr, "llCornerShoulderLen"), shoulderShown ? 20.0 : 0.0);
    }

    // An empty name is refused with the window's message; nothing is stored, the window stays.
    void emptyNameRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("table") << int(scene::ObjTypeWorktop) << "Введите название"
                               << int(app::IconInformation);
        QTest::newRow("base") << int(scene::LlBase) << "Необходимо ввести наименование макета"
                              << int(app::IconCritical);
        QTest::newRow("fence") << int(scene::LlFence) << "Необходимо ввести наименование макета"
                               << int(app::IconCritical);
        QTest::newRow("railing") << int(scene::LlRailing) << "Необходимо ввести наименование макета"
                                 << int(app::IconCritical);
    }
    void emptyNameRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(int, icon);
        LlMaketWindow *w = MakeLlMaketWindow(database(), type);
        w->FormNew(type);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const int before = models();
        // A name of blanks counts as empty.
        w->tName->setText(QStringLiteral("   "));
        // Focus is moved away first, so the later focus check proves the window puts it back on
        // the name field.
        w->cOK->setFocus();
        QCOMPARE(pressOK(*w), 0);
        QCOMPARE(models(), before);
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].text, message);
        QCOMPARE(int(m_shown[0].icon), icon);
        // The message's title is the window's own caption.
        QCOMPARE(m_shown[0].title, w->windowTitle());
        QVERIFY(w->isVisible());
        QTRY_VERIFY(w->tName->hasFocus());
        w->close();
    }

    // A stored maket is edited in place: same Nr, its own type kept, the other fields untouched.
    void storedMaketEditedInPlace()
    {
        fEditBaseMaket w(database());
        QVERIFY(w.SetEdit(demo::ModelBase));
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Редактирование макета основания: Основание 50 × 50 на ножках"));
        QCOMPARE(w.dHeight->value(), 15.0);
        QCOMPARE(w.dMaxDistBetwHoldersOrLeggs->value(), 50.0);
        const int before = models();
        // 45.5 cm typed in becomes 455 mm in the stored row.
        w.dMaxDistBetwHoldersOrLeggs->setText(QStringLiteral("45.5"));
        QCOMPARE(pressOK(w), int(demo::ModelBase));
        QCOMPARE(models(), before);
        QCOMPARE(stored(demo::ModelBase, "llMaxDistBetwHoldersOrLeggs"), 455.0);
        QCOMPARE(stored(demo::ModelBase, "Depth"), 3000.0);
        QCOMPARE(stored(demo::ModelBase, "Type"), double(scene::LlBase));

        fEditTableMaket none(database());
        // No row has this Nr, so loading it for editing fails.
        QVERIFY(!none.SetEdit(99999));
    }

    // A new fence maket tells its number before it is stored.
    void newFenceTellsItsNumber()
    {
        fEditFenceMaket w(database());
        w.FormNew(scene::LlFence);
        QCOMPARE(w.windowTitle(), QStringLiteral("Новый макет: фигурное ограждение"));
        w.tName->setText(QStringLiteral("Ограждение"));
        // The number is asked for before OK; the window then shows the same number as its only
        // message.
        const int next = NextLlMaketNr(database());
        const int nr = pressOK(w);
        QCOMPARE(nr, next);
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].text, QString::number(next));
        QCOMPARE(stored(nr, "llHolderTubeDiameter"), 10.0);
        QCOMPARE(stored(nr, "llLegHeight"), 70.0);
        QCOMPARE(stored(nr, "Depth"), 3000.0);
        QCOMPARE(stored(nr, "Type"), double(scene::LlFence));
    }
};

QTEST_MAIN(LlMaketTest)
#include "llmaket_test.moc"
