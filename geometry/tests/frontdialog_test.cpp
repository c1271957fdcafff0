// The constructor's front dialog "Фасад" and the facade design editor "Новый дизайн фасадов",
// driven as a user would: typing into the number fields, choosing from the lists, pressing OK;
// then checking the front and handle built, or the design stored.

#include "button.h"
#include "cmakefront.h"
#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "demodata.h"
#include "dhands.h"
#include "digit.h"
#include "feditcutterpathcoord.h"
#include "feditfronthnd.h"
#include "fmakefront.h"
#include "frontdesignstore.h"
#include "frontrec.h"
#include "handlerec.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "toolstate.h"
#include "turn.h"
#include "utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace geometry;

// Drives the front dialog fMakeFront and the design editor fEditFrontHnd through their widgets, on
// a fresh demo database and an empty scene made in init, with the suite demo::SuiteProvence loaded
// and constructor mode on. Every message a dialog raises goes to a handler that records it in
// m_msgs and returns m_answer, so a test can check what was said and choose the answer to a
// question. type() and click() fill fields and press buttons through real key and mouse events, so
// the dialogs' own handlers run. Results are read back from the scene's objects and their front
// and handle records, or through FrontDesignStore::load from the database.
class FrontDialogTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    // Reset in init; no test here reads it.
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

    // Owns the demo database for one test; cleanup replaces the scene built on its workspace
    // before resetting it.
    std::unique_ptr<geomtest::DemoBase> m_base;
    // One recorded message: the text, icon code and title passed to the handler. The handler's
    // third argument is not kept.
    struct Msg {
        QString text;
        short icon;
        QString title;
    };
    // Cleared in init. Tests check its size to count the messages a step raised, for example two
    // after a refused depth and a deletion question.
    QList<Msg> m_msgs;
    // Returned for every message. editingAStoredDesign sets it to app::ResultSecond to keep a
    // point, then sets it back.
    short m_answer = app::ResultFirst;

    // Indexes SceneObjs with no check, so i must be a valid index, such as a dialog result that is
    // 0 or more.
    scene::SceneObj &obj(int i) { return scene().SceneObjs[size_t(i)]; }
    db::Database &d() { return m_base->database(); }
    // Runs one scalar query with bound parameters and converts the result with app::NzL.
    qint64 count(const QString &sql, const QVariantList &p = {}) { return app::NzL(d().scalar(sql, p)); }

    // Types into a number field as the user does, replacing what it holds; '.' stands for the
    // decimal separator.
    static void type(Digit *field, const QString &text)
    {
        // Selecting all the text first makes the keystrokes replace it rather than insert into it.
        field->setSelStart(0);
        field->setSelLength(field->text().size());
        QString t = text;
        // "71.6" then becomes, for example, "71,6" where the locale uses a comma, so the field
        // parses it either way.
        t.replace(QLatin1Char('.'), app::DecimalSep());
        // The keys go to the widget that T() returns.
        QTest::keyClicks(field->T(), t);
    }
    // A real mouse press and release, so whatever is connected to the button's click runs.
    static void click(Button *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Joins the recorded messages as "title: text", separated by " | ", for failure output.
    QString messages() const
    {
        QStringList l;
        for (const Msg &m : m_msgs)
            l << m.title + ": " + m.text;
        return l.join(" | ");
    }

    // A new front of the dialog: 71.6 x 39.6 cm at the insertion point (100, -900).
    int newFront(fMakeFront &dlg)
    {
        // Sets the insertion point in scene units before the sizes are typed in centimetres.
        dlg.SetNew(100, -900);
        type(dlg.dHeight, "71.6");
        type(dlg.dWidth, "39.6");
        click(dlg.cOK);
        // The handle built with the front is left in dlg.result().handle.
        return dlg.result().front;
    }

private slots:
    void init()
    {
        m_base = std::make_unique<geomtest::DemoBase>();
        {
            QString err;
            QVERIFY2(m_base->open(&err), qPrintable(err));
        }
        m_fixture.emplace(*m_base->workspace);
        tools = {};
        m_msgs.clear();
        m_answer = app::ResultFirst;
        // Records each message and answers with whatever m_answer holds at that moment.
        app::setMessageHandler([this](const QString &text, short icon, short, const QString &title) {
            m_msgs.append({text, icon, title});
            return m_answer;
        });
        // The suite parameters give the colour, design numbers and handle objects that the tests
        // compare fronts against.
        app::LoadSuiteParams(scene().workspace().database(), scene().session(), demo::SuiteProvence);
        // Turned on for every test and back off in cleanup.
        scene().session().CtrMode = true;
        // Starts every test with no scene objects, which missingSizeIsRefused relies on.
        scene().ClearScene();
    }
    void cleanup()
    {
        // The scene is cleared and the mode reset while the workspace still exists, before the
        // scene and the database are dropped.
        scene().ClearScene();
        scene().session().CtrMode = false;
        app::setMessageHandler({});
        m_fixture.emplace();
        m_base.reset();
    }

    // ---- fMakeFront

    void newFrontWithDefaults()
    {
        // The defaults checked here (depth 2 cm, radius 30 cm, handle on, rounding and insert
        // lists off) come from a freshly built dialog.
        fMakeFront dlg(scene());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Фасад"));
        QCOMPARE(dlg.dDepth->value(), 2.0);
        QCOMPARE(dlg.dRadius->value(), 30.0);
        QVERIFY(dlg.cDHand->isChecked());
        QVERIFY(!dlg.frRounded->isEnabled());
        QVERIFY(!dlg.cbInsert->isEnabled());
        QCOMPARE(dlg.cbDHType->count(), 2);
        QCOMPARE(dlg.cbDHType->currentIndex(), 0);
        QCOMPARE(dlg.fb2PiR->toolTip(),
                 QStringLiteral("Рассчитать ширину фасада по формуле 2*pi*r/4 (четверть окружности)"));
        // Counts placeNewFront; a new front must emit it once, and an edit must not emit it at
        // all.
        QSignalSpy placed(&dlg, &fMakeFront::placeNewFront);

        const int f = newFront(dlg);
        QVERIFY2(m_msgs.isEmpty(), qPrintable(messages()));
        QVERIFY(f >= 0);
        QCOMPARE(placed.count(), 1);
        QCOMPARE(dlg.result().placeNew, true);
        QCOMPARE(dlg.dHeight->value(), 71.6); // the typed text went into the field
        const scene::SceneObj &o = obj(f);
        QCOMPARE(int(o.Kind), int(scene::KindFront));
        // The fields take centimetres and the scene uses tenths of them: 71.6 becomes 716, 39.6
        // becomes 396, and depth 2.0 becomes 20.
        QCOMPARE(o.Height, 716);
        QCOMPARE(o.Width, 396);
        QCOMPARE(o.Depth, 20);
        // upper-left corner at the insertion point
        QCOMPARE(o.X, 100 + 198);
        QCOMPARE(o.Y, -900 + 716);
        QCOMPARE(o.Z, 0);
        QCOMPARE(o.Color, scene().session().SuiteParams.FrontColor);
        QVERIFY(!o.IsPart);
        const scene::FrontRec &fr = scene().Fronts[size_t(o.SubIndex)];
        // A front without an insert takes the suite's hndFront design.
        QCOMPARE(fr.Design, int(scene().session().SuiteParams.hndFront));
        QCOMPARE(fr.FilColor, scene().session().SuiteParams.FrontColor);
        QCOMPARE(int(fr.InsertKind), 0);
        QCOMPARE(fr.Radius, 0.0f);
        // its handle: the big one of the first kind, 35 mm in, no price
        const int h = dlg.result().handle;
        QVERIFY(h >= 0);
        QCOMPARE(FindDHand(scene(), f, false), h);
        QCOMPARE(obj(h).Object, scene().session().SuiteParams.dhandlebig);
        QCOMPARE(obj(h).Price, 0.0f);
        const scene::HandleRec &hr = scene().Handles[size_t(obj(h).SubIndex)];
        // Type 1 is what the first entry of cbDHType, selected by default, gives here.
        QCOMPARE(int(hr.HandleType), 1);
        QCOMPARE(hr.OffsetX, 35.0f);
        QCOMPARE(hr.OffsetY, 35.0f);
        QVERIFY(o.Selected);
        QVERIFY(obj(h).Selected);
        // Building a front marks the layout as modified.
        QVERIFY(scene().MaketModified);
        QCOMPARE(dlg.result().ok, true);
        QCOMPARE(dlg.isVisible(), false); // closed by OK
    }

    // Each row gives the insert switch and list index, the handle switch, the handle kind's row in
    // cbDHType, the row chosen in cpH and in cpV, the cbO row, and the unsizable flag.
    void choicesReachTheFront_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("insertIndex");
        QTest::addColumn<bool>("handle");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("posH");
        QTest::addColumn<int>("posV");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("unsizable");
        QTest::newRow("glass, small handle right bottom") << true << 0 << true << 1 << 2 << 2 << 0 << false;
        QTest::newRow("louvres, vertical left top") << true << 3 << true << 0 << 1 << 1 << 1 << true;
        // The insert index is set but ignored while the insert is off, so InsertKind stays 0.
        QTest::newRow("plain, no handle") << false << 2 << false << 0 << 0 << 0 << 0 << true;
    }
    void choicesReachTheFront()
    {
        QFETCH(bool, insert);
        QFETCH(int, insertIndex);
        QFETCH(bool, handle);
        QFETCH(int, kind);
        QFETCH(int, posH);
        QFETCH(int, posV);
        QFETCH(int, orientation);
        QFETCH(bool, unsizable);
        fMakeFront dlg(scene());
        dlg.show();
        dlg.SetNew(0, -720);
        type(dlg.dHeight, "70");
        type(dlg.dWidth, "45");
        // 1.8 cm is expected as depth 18.
        type(dlg.dDepth, "1.8");
        dlg.cInsert->setChecked(insert);
        // The insert list is enabled only while cInsert is checked; the handle lists follow cDHand
        // the same way below.
        QCOMPARE(dlg.cbInsert->isEnabled(), insert);
        dlg.cbInsert->setCurrentIndex(insertIndex);
        dlg.cbUnsizableByWidth->setChecked(unsizable);
        dlg.cDHand->setChecked(handle);
        QCOMPARE(dlg.cpH->isEnabled(), handle);
        dlg.cbDHType->setCurrentIndex(kind);
        dlg.cpH->setCurrentIndex(posH);
        dlg.cpV->setCurrentIndex(posV);
        dlg.cbO->setCurrentIndex(orientation);
        click(dlg.cOK);
        QVERIFY2(m_msgs.isEmpty(), qPrintable(messages()));
        const int f = dlg.result().front;
        QVERIFY(f >= 0);
        QCOMPARE(obj(f).Depth, 18);
        const scene::FrontRec &fr = scene().Fronts[size_t(obj(f).SubIndex)];
        // InsertKind is the list row plus one while an insert is on, for example row 3 gives 4;
        // without an insert it is 0.
        QCOMPARE(int(fr.InsertKind), insert ? insertIndex + 1 : 0);
        QCOMPARE(fr.Design, int(insert ? scene().session().SuiteParams.hndFrontWthInsert
                                       : scene().session().SuiteParams.hndFront));
        QCOMPARE(fr.UnsizableByWidth, unsizable);
        const int h = FindDHand(scene(), f, false);
        QCOMPARE(h >= 0, handle);
        // Without a handle, FindDHand returns a negative index and there is nothing more to check.
        if (!handle) return;
        const scene::HandleRec &hr = scene().Handles[size_t(obj(h).SubIndex)];
        QCOMPARE(int(hr.PosX), posH);
        QCOMPARE(int(hr.RawPosX), posH);
        QCOMPARE(int(hr.PosY), posV);
        QCOMPARE(hr.Vertical, orientation == 1);
        // The handle type is the item data of the chosen row, not the row number.
        QCOMPARE(int(hr.HandleType), dlg.cbDHType->itemData(kind).toInt());
        // Row 0 places the suite's big handle; any other row places the little one.
        QCOMPARE(obj(h).Object, kind == 0 ? scene().session().SuiteParams.dhandlebig
                                          : scene().session().SuiteParams.dhandlelittle);
    }

    void widthOfAQuarterCircle()
    {
        fMakeFront dlg(scene());
        dlg.show();
        // Checking cbRounded enables the rounding frame, which is disabled by default.
        dlg.cbRounded->setChecked(true);
        QVERIFY(dlg.frRounded->isEnabled());
        type(dlg.dRadius, "60");
        // fb2PiR sets the width to 2*pi*r/4: for r = 60 that is 94.247…, shown with one decimal as
        // 94.2.
        click(dlg.fb2PiR);
        QCOMPARE(dlg.dWidth->text(), QStringLiteral("94") + app::DecimalSep() + QStringLiteral("2"));
        type(dlg.dHeight, "70");
        click(dlg.cOK);
        QVERIFY2(m_msgs.isEmpty(), qPrintable(messages()));
        const int f = dlg.result().front;
        // 94.2 cm becomes width 942, and the 60 cm radius becomes 600 on the front record.
        QCOMPARE(obj(f).Width, 942);
        QCOMPARE(scene().Fronts[size_t(obj(f).SubIndex)].Radius, 600.0f);
    }

    void missingSizeIsRefused()
    {
        fMakeFront dlg(scene());
        dlg.show();
        dlg.SetNew(0, 0);
        // Only the height is typed and the width is left empty.
        type(dlg.dHeight, "70");
        click(dlg.cOK);
        // OK raises exactly one message titled "Фасад", adds nothing to the scene and leaves the
        // dialog open without a result.
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0].title, QStringLiteral("Фасад"));
        QCOMPARE(scene().SceneCount(), 0);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.result().ok);
    }

    void editingKeepsPlaceTurnAndColour()
    {
        fMakeFront dlg(scene());
        dlg.show();
        const int f = newFront(dlg);
        QVERIFY(f >= 0);
        const int h = dlg.result().handle;
        // the user moves and turns it, and gives it a colour of its own
        scene::SelectOnly(scene(), f);
        // The handle is selected together with the front, so the turn moves both.
        obj(h).Selected = true;
        // The selection frame is redefined after the selection changes and before the turn.
        scene::RedefinePlanSelFrame(scene());
        scene::TurnSelection(scene(), 90);
        obj(f).Color = 0x123456;
        // Taken after the turn and the colour change, so the edit below must keep them exactly.
        const int x = obj(f).X, y = obj(f).Y, z = obj(f).Z;

        // SetEdit reads the fields back from the front: sizes in cm, handle on, rounding off.
        dlg.SetEdit(f);
        QCOMPARE(dlg.dHeight->value(), 71.6);
        QCOMPARE(dlg.dWidth->value(), 39.6);
        QCOMPARE(dlg.dDepth->value(), 2.0);
        QVERIFY(!dlg.cbRounded->isChecked());
        QCOMPARE(dlg.dRadius->value(), 25.2); // the quarter circle 396 mm wide
        QVERIFY(dlg.cDHand->isChecked());
        type(dlg.dWidth, "44.6");
        dlg.cpV->setCurrentIndex(2);
        // Set up only after the edit begins; editing an existing front must not emit
        // placeNewFront.
        QSignalSpy placed(&dlg, &fMakeFront::placeNewFront);
        click(dlg.cOK);
        QVERIFY2(m_msgs.isEmpty(), qPrintable(messages()));
        QCOMPARE(dlg.result().front, f);
        QCOMPARE(placed.count(), 0);
        QCOMPARE(scene().SceneCount(), 2); // rebuilt in place, the handle renewed
        // The handle is built again but keeps the same scene index.
        QCOMPARE(dlg.result().handle, h);
        QCOMPARE(obj(f).Width, 446);
        QCOMPARE(obj(f).turnDegrees(), 90);
        QCOMPARE(obj(f).X, x);
        QCOMPARE(obj(f).Y, y);
        QCOMPARE(obj(f).Z, z);
        QCOMPARE(obj(f).Color, 0x123456);
        // The front's own colour also becomes its FilColor rather than the suite colour.
        QCOMPARE(scene().Fronts[size_t(obj(f).SubIndex)].FilColor, 0x123456);
        QCOMPARE(int(scene().Handles[size_t(obj(h).SubIndex)].PosY), 2);
        QCOMPARE(obj(h).turnDegrees(), 90);
        // the handle sits on the turned front: within its plan outline, off its face
        QVERIFY(qAbs(obj(h).Z - obj(f).Z) <= 223 + 1);

        // without the handle the old one goes
        dlg.SetEdit(f);
        // Editing with the handle switched off marks the old handle Deleted, leaves the front with
        // none, and keeps its turn.
        dlg.cDHand->setChecked(false);
        click(dlg.cOK);
        QVERIFY(obj(h).Deleted);
        QCOMPARE(FindDHand(scene(), f, false), -1);
        QCOMPARE(obj(f).turnDegrees(), 90);
    }

    // ---- fEditFrontHnd

    void newDesignThroughTheEditor()
    {
        // A new design starts on the path tab with defaults: depth 1.5, left 10, the first fixed
        // horizontal point 1 and locked, fillet on.
        fEditFrontHnd dlg(*m_base->workspace);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Новый дизайн фасадов"));
        QCOMPARE(dlg.dDepthFil->value(), 1.5);
        QCOMPARE(dlg.dLeft->value(), 10.0);
        QCOMPARE(dlg.dFixHorVxsStart->value(), 1.0);
        QVERIFY(!dlg.dFixHorVxsStart->isEnabled());
        QVERIFY(dlg.cHaveFil->isChecked());
        QVERIFY(dlg.FrPath->isVisible());
        QVERIFY(!dlg.frProp->isVisible());
        // Its first argument is the number under which the design was stored.
        QSignalSpy done(&dlg, &fEditFrontHnd::DoneOfEditTableMaket);

        // Typed as a name with a quote and statement text; it must be stored and loaded back
        // exactly as typed.
        dlg.tName->insert(QStringLiteral("Волна'; drop table hndFront; --"));
        // Coordinates in centimetres; they are stored in tenths, so (-10, 0) comes back as X =
        // -100.
        const double pts[][2] = {{-10, 0}, {-10, 12}, {0, 12}};
        for (int k = 0; k < 3; ++k) {
            // Each press of fbNew opens the point dialog already numbered for the next row, k + 1.
            click(dlg.fbNew);
            fEditCutterPathCoord *p = dlg.pointDialog();
            QVERIFY(p->isVisible());
            QCOMPARE(p->windowTitle(), QStringLiteral("Параметры новой точки"));
            QCOMPARE(p->dNr->value(), double(k + 1));
            type(p->dX, QString::number(pts[k][0]));
            type(p->dY, QString::number(pts[k][1]));
            click(p->cOK);
            QVERIFY(!p->isVisible());
        }
        QCOMPARE(dlg.pathModel()->rowCount(), 3);
        // The last fixed vertical point follows the path's length, 3 here.
        QCOMPARE(dlg.dFixVerVxsEnd->value(), 3.0);
        // Column 2 shows the second point's Y in centimetres, as the text "12.0".
        QCOMPARE(dlg.pathModel()->data(dlg.pathModel()->index(1, 2)).toString(), QStringLiteral("12.0"));
        // a point put in between renumbers the ones after it
        dlg.TDB->setCurrentIndex(dlg.pathModel()->index(0, 0));
        click(dlg.fbNew);
        QCOMPARE(dlg.pointDialog()->dNr->value(), 2.0);
        type(dlg.pointDialog()->dX, "-10");
        type(dlg.pointDialog()->dY, "6");
        click(dlg.pointDialog()->cOK);
        QCOMPARE(dlg.pathModel()->rowCount(), 4);
        // 6 cm is kept in the model as 60, and the former last point is now numbered 4.
        QCOMPARE(dlg.pathModel()->points()[1].Y, 60.0);
        QCOMPARE(dlg.pathModel()->data(dlg.pathModel()->index(3, 0)).toInt(), 4);
        // the preview shows the design
        QVERIFY(dlg.preview().pixelColor(dlg.preview().width() / 2, 1) != QColor(Qt::white) ||
                dlg.preview().pixelColor(1, dlg.preview().height() / 2) != QColor(Qt::white));

        // The second tab shows the properties frame and hides the path frame.
        dlg.tabs->setCurrentIndex(1);
        QVERIFY(dlg.frProp->isVisible());
        QVERIFY(!dlg.FrPath->isVisible());
        type(dlg.dTop, "6");
        type(dlg.dLeft, "5.5");
        type(dlg.dHeightFil, "1.2");
        type(dlg.dCenterFil, "0.8");
        type(dlg.dDepthFil, "0.7");
        // The design is new, so OK must store it under max(Nr) + 1.
        const qint64 next = count("select max(Nr) from hndFront") + 1;
        click(dlg.cOK);
        QVERIFY2(m_msgs.isEmpty(), qPrintable(messages()));
        QCOMPARE(done.count(), 1);
        const int nr = done.at(0).at(0).toInt();
        QCOMPARE(nr, int(next));
        const std::optional<FrontDesign> f = FrontDesignStore::load(d(), nr);
        QVERIFY(f);
        QCOMPARE(f->Name, QStringLiteral("Волна'; drop table hndFront; --"));
        // Each value typed in centimetres is stored in tenths: 6 → 60, 5.5 → 55, 1.2 → 12, 0.8 →
        // 8, 0.7 → 7.
        QCOMPARE(f->dTop, 60.0);
        QCOMPARE(f->dLeft, 55.0);
        QCOMPARE(f->HeightFil, 12.0);
        QCOMPARE(f->dCenterFil, 8.0);
        // Not typed; 10 is the dialog's own value for this field.
        QCOMPARE(f->HeightCenterFil, 10.0);
        QCOMPARE(f->DepthFil, 7.0);
        QVERIFY(f->HaveCenterFil);
        // Stored numbers start at 0: the start shown as 1 is stored as 0, and the fourth point as
        // 3.
        QCOMPARE(f->FixHorVxsStart, 0);
        QCOMPARE(f->FixHorVxsEnd, 1);
        QCOMPARE(f->FixVerVxsStart, 1);
        QCOMPARE(f->FixVerVxsEnd, 3);
        QCOMPARE(f->Path.size(), size_t(4));
        QCOMPARE(f->Path[0].X, -100.0);
        QCOMPARE(f->Path[2].Y, 120.0);
        // A successful OK closes the editor.
        QVERIFY(!dlg.isVisible());
    }

    // Each row breaks one rule of the editor's OK check and gives the one message and icon code
    // expected for it. The points are in centimetres.
    void okRefusesABadDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("points"); // "x,y;x,y;..." in cm
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        const QString q = QStringLiteral("\"");
        // A name of spaces alone counts as no name.
        QTest::newRow("no name") << QStringLiteral("  ") << QStringLiteral("-1,0;-1,1;0,1")
                                 << QStringLiteral("Необходимо ввести наименование") << 64;
        QTest::newRow("two points") << QStringLiteral("Д") << QStringLiteral("-1,0;0,1")
                                    << q + "Путь фрезы" + q + " должен содержать не менее 3-х точек" << 16;
        QTest::newRow("first off the centre line")
            << QStringLiteral("Д") << QStringLiteral("-1,0.5;-1,1;0,1")
            << "Значение y координаты первой точки " + q + "пути фрезы" + q + " должно быть равно нулю" << 16;
        QTest::newRow("last off the centre line")
            << QStringLiteral("Д") << QStringLiteral("-1,0;-1,1;-0.5,1")
            << "Значение x координаты последней точки " + q + "пути фрезы" + q + " должно быть равно нулю"
            << 16;
        // Point 2 lies at x = 0.5, right of the centre line.
        QTest::newRow("x right of the centre")
            << QStringLiteral("Д") << QStringLiteral("-1,0;0.5,1;0,1")
            << "Значение x координаты точки № 2" + q + "пути фрезы" + q +
                   " больше нуля.\nИсправьте, все х-координаты должны быть меньше либо равны нулю"
            << 16;
        // Point 2 lies at y = -1, below the centre line.
        QTest::newRow("y below the centre")
            << QStringLiteral("Д") << QStringLiteral("-1,0;-1,-1;0,1")
            << "Значение y координаты точки № 2" + q + "пути фрезы" + q +
                   " меньше нуля.\nИсправьте, все y-координаты должны быть больше либо равны нулю"
            << 16;
    }
    void okRefusesABadDesign()
    {
        QFETCH(QString, name);
        QFETCH(QString, points);
        QFETCH(QString, message);
        QFETCH(int, icon);
        fEditFrontHnd dlg(*m_base->workspace);
        dlg.show();
        QSignalSpy done(&dlg, &fEditFrontHnd::DoneOfEditTableMaket);
        dlg.tName->setText(name);
        for (const QString &p : points.split(';')) {
            const QStringList xy = p.split(',');
            // SetCts adds each point straight to the path, without the point dialog.
            dlg.SetCts(dlg.pathModel()->rowCount() + 1, xy[0].toDouble(), xy[1].toDouble(), false, -1);
        }
        const qint64 designs = count("select count(*) from hndFront");
        click(dlg.cOK);
        // A refused OK raises exactly one message titled as the window, emits nothing, keeps the
        // dialog open and stores nothing.
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0].text, message);
        QCOMPARE(int(m_msgs[0].icon), icon);
        QCOMPARE(m_msgs[0].title, dlg.windowTitle());
        QCOMPARE(done.count(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(count("select count(*) from hndFront"), designs);
    }

    void depthAboveTwoCentimetres()
    {
        fEditFrontHnd dlg(*m_base->workspace);
        dlg.show();
        dlg.tabs->setCurrentIndex(1);
        type(dlg.dDepthFil, "2.5");
        // Emitting validate runs the field's check right away.
        emit dlg.dDepthFil->validate();
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0].text, QStringLiteral("Глубина не может превышать 2-х см"));
        QCOMPARE(int(m_msgs[0].icon), 16);
        QCOMPARE(m_msgs[0].title, QStringLiteral("Новый дизайн фасадов"));
        // A refused depth is replaced by 1.5, the editor's starting value.
        QCOMPARE(dlg.dDepthFil->value(), 1.5);
        type(dlg.dDepthFil, "2");
        emit dlg.dDepthFil->validate();
        QCOMPARE(m_msgs.size(), 1); // 2 cm is allowed

        // a depth typed and sent with OK straight away is caught as well
        dlg.tName->setText(QStringLiteral("Глубокий"));
        // A valid three-point path, so only the depth can stop OK.
        for (auto [x, y] : {std::pair{-1.0, 0.0}, {-1.0, 1.0}, {0.0, 1.0}})
            dlg.SetCts(dlg.pathModel()->rowCount() + 1, x, y, false, -1);
        // Typed without validate; OK must still catch it.
        type(dlg.dDepthFil, "3");
        const qint64 designs = count("select count(*) from hndFront");
        click(dlg.cOK);
        // The second message is the same depth refusal; the field goes back to 1.5 and nothing is
        // stored.
        QCOMPARE(m_msgs.size(), 2);
        QCOMPARE(m_msgs[1].text, QStringLiteral("Глубина не может превышать 2-х см"));
        QCOMPARE(dlg.dDepthFil->value(), 1.5);
        QCOMPARE(count("select count(*) from hndFront"), designs);
        // A second OK, now with depth 1.5, stores the design.
        click(dlg.cOK);
        QCOMPARE(count("select count(*) from hndFront"), designs + 1);
    }

    void editingAStoredDesign()
    {
        fEditFrontHnd dlg(*m_base->workspace);
        dlg.show();
        // Loads demo design 2 into the editor; SetEdit returns true when the design exists.
        QVERIFY(dlg.SetEdit(2));
        QCOMPARE(dlg.tName->text(), QStringLiteral("Рамка с профильной канавкой"));
        QCOMPARE(dlg.pathModel()->rowCount(), 4);
        // Shown in centimetres; the fixed vertical end is shown as 4 for the fourth point.
        QCOMPARE(dlg.dLeft->value(), 6.0);
        QCOMPARE(dlg.dFixHorVxsEnd->value(), 3.0); // stored 0-based
        QCOMPARE(dlg.dFixVerVxsEnd->value(), 4.0);
        QVERIFY(dlg.cHaveFil->isChecked());
        const qint64 designs = count("select count(*) from hndFront");

        // the user edits the second point and removes the third
        dlg.TDB->setCurrentIndex(dlg.pathModel()->index(1, 0));
        // fbEdit opens the point dialog filled with the selected point's values.
        click(dlg.fbEdit);
        QCOMPARE(dlg.pointDialog()->dX->value(), -10.0);
        // 14.5 cm is kept as 145.
        type(dlg.pointDialog()->dY, "14.5");
        click(dlg.pointDialog()->cOK);
        QCOMPARE(dlg.pathModel()->points()[1].Y, 145.0);
        dlg.TDB->setCurrentIndex(dlg.pathModel()->index(2, 0));
        m_answer = app::ResultSecond; // "Нет" keeps the point
        // The deletion asks a question, and the answer set above keeps all four rows.
        click(dlg.fbDel);
        QCOMPARE(dlg.pathModel()->rowCount(), 4);
        m_answer = app::ResultFirst;
        // Answered with app::ResultFirst, the third point goes; that makes two messages in all,
        // and the second names point 3.
        click(dlg.fbDel);
        QCOMPARE(m_msgs.size(), 2);
        QCOMPARE(m_msgs[1].text, QStringLiteral("Удалить точку № 3?"));
        QCOMPARE(dlg.pathModel()->rowCount(), 3);
        // The fixed vertical end drops to 3 with the path.
        QCOMPARE(dlg.dFixVerVxsEnd->value(), 3.0);
        // Unchecking cHaveFil hides dCenterFil.
        dlg.cHaveFil->setChecked(false);
        QVERIFY(!dlg.dCenterFil->isVisibleTo(&dlg));

        QSignalSpy done(&dlg, &fEditFrontHnd::DoneOfEditTableMaket);
        // OK updates design 2 in place: the signal carries 2, no hndFront row is added, and three
        // path rows remain.
        click(dlg.cOK);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 2);
        QCOMPARE(count("select count(*) from hndFront"), designs);
        QCOMPARE(count("select count(*) from CutterPath where Nr = 2"), 3);
        const std::optional<FrontDesign> f = FrontDesignStore::load(d(), 2);
        QVERIFY(f);
        QVERIFY(!f->HaveCenterFil);
        QCOMPARE(f->Path[1].Y, 145.0);
        // The old fourth point (X = 0) is now the third.
        QCOMPARE(f->Path[2].X, 0.0);
        // Stored as 2, one less than the 3 the dialog showed.
        QCOMPARE(f->FixVerVxsEnd, 2);
    }
};

// A full application, since the dialogs here are shown and take real input events.
QTEST_MAIN(FrontDialogTest)
#include "frontdialog_test.moc"
