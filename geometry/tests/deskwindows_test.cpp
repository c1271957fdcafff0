// The worktop windows over their controllers: the worktop dialog builds what its fields say, the
// library says when nothing is chosen and offers only what fits, the free editor refuses to store
// a processing twice, the panel dialog cuts oversize panels down and says so.

#include "boardmaker.h"
#include "button.h"
#include "database.h"
#include "demobase.h"
#include "demodata.h"
#include "digit.h"
#include "fdesk.h"
#include "utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

class DeskWindowsTest : public QObject
{
    Q_OBJECT
    geomtest::DemoBase m_base;
    // Holds every message text the handler set in initTestCase receives, in order. init empties it
    // before each test, so each comparison sees only that test's messages.
    QStringList m_said;

private slots:
    void initTestCase()
    {
        QString error;
        // The demo base must open or nothing else can run; its error text becomes the failure
        // message.
        QVERIFY2(m_base.open(&error), qPrintable(error));
        db::Database &d = m_base.database();
        // Model 9001 is the worktop model that object 301 is pointed at below. Model 9002, 2400
        // high, is the panel model used by object 9101, and that 2400 is the height the panel
        // dialog cuts down to.
        app::InsertRow(d, QStringLiteral("objmodel"),
                       {{"Nr", 9001},
                        {"Name", "Столешница"},
                        {"Type", 7},
                        {"Width", 600},
                        {"Height", 3000},
                        {"Depth", 38},
                        {"PlaceHeight", 850}});
        app::InsertRow(
            d, QStringLiteral("objmodel"),
            {{"Nr", 9002}, {"Name", "Панель"}, {"Type", 70}, {"Width", 600}, {"Height", 2400}, {"Depth", 6}});
        d.execute(QStringLiteral("update object set Model = 9001 where Nr = 301"));
        d.execute(QStringLiteral("insert into object (Nr, Art, Name, Type, Grp, Model, Unit) values "
                                 "(9101, 'WP-1', 'Стеновая панель', 70, 0, 9002, 1)"));
        app::InsertRow(d, QStringLiteral("border"), {{"Nr", 1}, {"Name", "АБС 1 мм"}});
        // Each message is recorded and answered as if its first button were pressed, so no box
        // waits for a user and a dialog that asks takes its first branch.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_said << text;
            return short(app::ResultFirst);
        });
    }
    // Removes the handler before the tests end, since its lambda captures this.
    void cleanupTestCase() { app::setMessageHandler({}); }
    void init() { m_said.clear(); }

    void worktopDialogBuildsWhatItShows()
    {
        scene::Scene s(*m_base.workspace);
        fDesk dlg(s);
        // The length is passed as 1500 and shows as 150.0 in dLength, and the built record's
        // Height is 1500 again, so the field shows a tenth of the argument.
        QVERIFY(dlg.NewObject(301, 0, 0, 1500, 0));
        QCOMPARE(dlg.dLength->value(), 150.0);
        QCOMPARE(dlg.lBorder->text(), QStringLiteral("Длина кромки: 120.0 см"));
        QVERIFY(!dlg.cEdge[0]->isEnabled()); // a square corner takes no edging
        dlg.cEdge[5]->setChecked(true);      // the front side
        // Checking the front side adds 150.0 to the 120.0 shown, which is the worktop's length.
        QCOMPARE(dlg.lBorder->text(), QStringLiteral("Длина кромки: 270.0 см"));
        dlg.dWidth->setValue(2); // below the smallest worktop
        emit dlg.cOK->clicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // built() gives the index of the new record in SceneObjs.
        const scene::SceneObj &o = s.SceneObjs[size_t(dlg.built())];
        QCOMPARE(o.Height, 1500);
        // The 2 typed in comes out as a Width of 50. The dialog raises the width to its smallest
        // value without saying so, as the empty m_said shows.
        QCOMPARE(o.Width, 50);
        QVERIFY(m_said.isEmpty());
        // A missing object is said and opens nothing.
        fDesk other(s);
        // An object number with no row makes NewObject fail and say exactly one message.
        QVERIFY(!other.NewObject(999999, 0, 0, 1500, 0));
        QCOMPARE(m_said, QStringList{QStringLiteral("Объект не найден")});
    }

    void libraryAndFreeEditor()
    {
        scene::BoardShape round;
        round.s[0] = round.s[1] = 1;
        round.r[0] = round.r[1] = 5;
        fHandleAny any(*m_base.workspace);
        // The same shape is stored twice: the first store is silent, and the second is refused
        // with the duplicate message.
        any.SetStates(round, 200, 60);
        emit any.fbSaveArt->clicked();
        QVERIFY(m_said.isEmpty());
        emit any.fbSaveArt->clicked();
        QCOMPARE(m_said, QStringList{QStringLiteral("Данный вид обработки уже существует в справочнике")});
        m_said.clear();

        fHandleLib lib(*m_base.workspace);
        // With length 200 and width 60 the library offers the one stored processing.
        lib.SetHand({1, 1, 0, 0}, 200, 60);
        QCOMPARE(lib.lst->count(), 1);
        lib.SetHand({1, 1, 0, 0}, 8, 60); // too short for two 5 cm radii
        QCOMPARE(lib.lst->count(), 0);
        // With nothing offered, OK only says the nothing-chosen message.
        emit lib.cOK->clicked();
        QCOMPARE(m_said, QStringList{QStringLiteral("Вид обработки не выбран")});
        lib.SetHand({1, 1, 0, 0}, 200, 60);
        scene::BoardShape picked;
        // The emitted shape is caught through the signal; its r value of 5 shows it is the stored
        // shape.
        connect(&lib, &fHandleLib::picked, this, [&](const scene::BoardShape &c) { picked = c; });
        lib.choose(0);
        emit lib.cOK->clicked();
        QCOMPARE(picked.r[1], 5.f);
    }

    void panelDialogCutsOversizePanels()
    {
        scene::Scene s(*m_base.workspace);
        fMakeDesk dlg(s);
        QVERIFY(dlg.NewObject(9101));
        // The panel model is 2400 high and shows as 240.0, so 300 is over the limit.
        QCOMPARE(dlg.lLen->value(), 240.0);
        dlg.lLen->setValue(300);
        emit dlg.cOK->clicked();
        QCOMPARE(m_said, QStringList{QStringLiteral(
                             "Габаритные размеры превысили максимально допустимые.\nИсправлено")});
        // After the cut the panel is still built, at the model's 2400.
        QVERIFY(dlg.built() >= 0);
        QCOMPARE(s.SceneObjs[size_t(dlg.built())].Height, 2400);
    }

    // In the constructor the dialog follows the board's kind: a body board takes a colour rule
    // instead of a material, a back panel neither; "Рассчитать ширину" makes the bend a quarter circle.
    void panelDialogForConstructorBoards()
    {
        // A session in constructor mode. The scene is made from it rather than from the demo
        // workspace, and the boards come from MakeBoard.
        app::Session ses;
        ses.CtrMode = true;
        scene::Scene s(&ses);
        geometry::MakeBoardArgs a;
        a.kind = scene::KindBody;
        a.length = 60;
        a.width = 40;
        a.thickness = 1.6;
        // MakeBoard returns the new board's index. The second call reuses a with only kind and
        // thickness changed, so both boards are 60 by 40.
        const int body = geometry::MakeBoard(s, a);
        a.kind = scene::KindBack;
        a.thickness = 0.5;
        const int back = geometry::MakeBoard(s, a);
        s.SceneObjs[size_t(body)].Selected = true;

        fMakeDesk dlg(s);
        QVERIFY(dlg.SetEdit(body));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Элемент каркаса"));
        QVERIFY(!dlg.cbColorAs->isHidden());
        QVERIFY(dlg.frMaterial->isHidden());
        // There are three colour rules; the third, the insert colour, is chosen below.
        QCOMPARE(dlg.cbColorAs->count(), 3);
        QCOMPARE(dlg.cbColorAs->itemText(2), QStringLiteral("Цвет вставки"));
        // The radius stays disabled until cbRound is checked.
        QVERIFY(!dlg.dRadius->isEnabled());
        dlg.cbRound->setChecked(true);
        dlg.dRadius->setValue(30);
        emit dlg.fbCalcWidth->clicked();
        // A quarter circle of radius 30 is 2·π·30/4 ≈ 47.12, shown as 47.1.
        QCOMPARE(dlg.lLen->value(), 47.1);
        dlg.cbColorAs->setCurrentIndex(2);
        emit dlg.cOK->clicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(int(s.SceneObjs[size_t(body)].ColorAs), 2);
        // The record keeps ten times the field values: 47.1 becomes a Height of 471 and the radius
        // 30 becomes 300.
        QCOMPARE(s.SceneObjs[size_t(body)].Height, 471);
        QCOMPARE(s.BoardShapes[size_t(s.SceneObjs[size_t(body)].SubIndex)].Radius, 300.f);

        fMakeDesk b(s);
        QVERIFY(b.SetEdit(back));
        QCOMPARE(b.windowTitle(), QStringLiteral("Задняя стенка"));
        QVERIFY(b.cbColorAs->isHidden());
        QVERIFY(b.frMaterial->isHidden());
        // The back panel's depth field shows its 0.5 thickness.
        QCOMPARE(b.lDepth->value(), 0.5);
    }
};

QTEST_MAIN(DeskWindowsTest)
#include "deskwindows_test.moc"
