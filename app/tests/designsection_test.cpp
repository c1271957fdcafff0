// The design section with the demo catalogue: the section opens the design window on an empty
// scene, a room is built, cabinets are inserted through the window and follow the pointer until a
// click, turned, mirrored, replaced and deleted. With ZOLVIK_DESIGN_SHOTS set to a folder the
// window's pictures are written there for looking at.

#include "builders.h"
#include "button.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "designcommands.h"
#include "designwindow.h"
#include "digit.h"
#include "fdesign.h"
#include "feditmodelparams.h"
#include "fmakefront.h"
#include "fmodelstree.h"
#include "ftitle.h"
#include "ftree.h"
#include "interaction.h"
#include "programbuilders.h"
#include "render3d.h"
#include "room.h"
#include "scene.h"
#include "scene3d.h"
#include "selection.h"
#include "settings.h"
#include "start.h"
#include "startup.h"
#include "tilebox.h"
#include "turn.h"
#include "utilities.h"
#include "view3d.h"
#include "workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace scene;
namespace demo = geometry::demo;

class DesignSectionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    geometry::ProgramBuilders m_builders;
    std::unique_ptr<db::Database> m_base;
    std::unique_ptr<Workspace> m_ws;
    Scene *m_scene = nullptr; // the design section's, which the title sheet and the window share
    QStringList m_msgs;
    short m_answer = 6; // what the user answers a question with
    fDesign *m_w = nullptr;
    QString m_shots;
    int m_shot = 0;

    Scene &sc() { return *m_scene; }
    // The window's own controls, found by their names.
    template <class T> static T *control(fDesign *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    static QAction *action(fDesign *w, const char *name) { return control<QAction>(w, name); }

    void shot(const QString &name)
    {
        if (m_shots.isEmpty()) return;
        QCoreApplication::processEvents();
        m_w->grab().save(
            QStringLiteral("%1/%2-%3.png").arg(m_shots).arg(++m_shot, 2, 10, QLatin1Char('0')).arg(name));
    }

    // Inserts an object through the window and clicks it down at plan point (x, z) mm.
    int place(int objectNr, int x, int z)
    {
        const int before = sc().SceneCount();
        m_w->controller().InsertChosen(objectNr, 1);
        if (sc().SceneCount() == before) return -1;
        // The pointer works in the window once it is active again (the tree had the focus). The
        // events below go to the view directly, so a view that never gets the focus still takes them.
        (void)QTest::qWaitFor([this] { return m_w->planView()->hasFocus(); }, 2000);
        const QPoint px = m_w->planView()->transform().toPixel(float(x), float(z)).toPoint();
        QMouseEvent move(QEvent::MouseMove, QPointF(px), m_w->planView()->mapToGlobal(QPointF(px)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_w->planView(), &move);
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, px);
        m_w->controller().endInsertion();
        if (QWidget *tree = app::Form(QStringLiteral("fTree"), false)) tree->hide();
        return before;
    }

    // A mouse move with no button held, as the pointer crossing the plan.
    void hover(View3d *view, const QPoint &px)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(px), view->mapToGlobal(QPointF(px)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    int lastHead()
    {
        for (int i = sc().SceneCount() - 1; i >= 0; --i)
            if (sc().SceneObjs[size_t(i)].IsHead && !sc().SceneObjs[size_t(i)].Deleted) return i;
        return -1;
    }
    int liveParts(int kind = -1)
    {
        int n = 0;
        for (const SceneObj &o : sc().SceneObjs)
            n += !o.Deleted && !o.IsHead && (kind < 0 || o.Kind == kind);
        return n;
    }
    int storedParts(qint64 model)
    {
        auto rs = m_ws->database().query(
            QStringLiteral("select count(*) as n from ObjModelPart where Model = ?"), {model});
        return rs->eof() ? 0 : int(rs->value(QStringLiteral("n")).toLongLong());
    }

private slots:
    void initTestCase()
    {
        m_shots = qEnvironmentVariable("ZOLVIK_DESIGN_SHOTS");
        if (!m_shots.isEmpty()) QDir().mkpath(m_shots);
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        QVERIFY2(app::CreateDemoBase(m_dir->path(), {geometry::FillDemoCatalogue}, &err), qPrintable(err));
        app::session().BasePath = m_dir->path();
        m_base = app::OpenBase(app::session());
        QVERIFY(m_base);
        app::session().PriceList = 1;
        // The section's windows work in this test's workspace, as the program's in its own.
        m_ws = std::make_unique<Workspace>(*m_base, app::session());
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_msgs << text;
            return m_answer;
        });
        app::InstallDesignWindow([this] { return m_ws.get(); });
        m_ws->setBuilders(&m_builders);
        // The design section opens on the order's title sheet; "Моделирование сцены" (without a
        // room, which the kitchen test draws itself) shows the design window in its place.
        auto *title = qobject_cast<orders::fTitle *>(app::OpenDesignSection());
        QVERIFY(title);
        QCOMPARE(app::Form(QStringLiteral("fTitle")), title);
        title->show();
        QVERIFY(!title->TDB->isVisible());
        QVERIFY(title->cModelling->isVisible());
        title->cMakeRoom->setChecked(false);
        title->modelling();
        m_w = qobject_cast<fDesign *>(app::Form(QStringLiteral("fDesign"), false));
        QVERIFY(m_w);
        m_scene = &m_w->scene();
        QCOMPARE(&title->sheet().scene(), m_scene);
        QCOMPARE(&m_scene->workspace(), m_ws.get());
        QVERIFY(m_w->isVisible());
        QVERIFY(!title->isVisible());
        QCOMPARE(m_w->windowTitle(), QStringLiteral("Моделирование сцены"));
        QVERIFY(m_w->interiorMode());
        m_w->resize(1280, 860);
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w));
    }
    void cleanupTestCase()
    {
        delete m_w;
        delete app::Form(QStringLiteral("fTitle"), false);
        sc().ClearScene();
        m_ws.reset();
        m_base.reset();
        app::setMessageHandler({});
    }

    void kitchen()
    {
        shot(QStringLiteral("empty"));
        MakeRectRoom(sc(), 3600, 2400);
        m_w->OptimalFit(true);
        m_w->ReShowPics();
        shot(QStringLiteral("room"));
        QCOMPARE(sc().RoomMaxX - sc().RoomMinX, 3600);

        // Base cabinets along the back wall, wall cabinets above them, a tall housing at the end.
        const int back = sc().RoomMinZ + 280;
        const int heads[] = {
            place(demo::object(demo::SuiteProvence, demo::Base600), sc().RoomMinX + 300, back),
            place(demo::object(demo::SuiteProvence, demo::Sink600), sc().RoomMinX + 900, back),
            place(demo::object(demo::SuiteProvence, demo::Drawers600), sc().RoomMinX + 1500, back),
            place(demo::object(demo::SuiteProvence, demo::Wall600), sc().RoomMinX + 300, sc().RoomMinZ + 160),
            place(demo::object(demo::SuiteProvence, demo::Wall600), sc().RoomMinX + 900, sc().RoomMinZ + 160),
            place(demo::object(demo::SuiteProvence, demo::Tall600), sc().RoomMinX + 2300, back),
        };
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        for (int h : heads)
            QVERIFY(h >= 0);
        // A wall cabinet keeps its mounting height while it follows the pointer.
        QVERIFY(sc().SceneObjs[size_t(heads[3])].Y < -1000);
        QCOMPARE(sc().SceneObjs[size_t(heads[3])].Y,
                 -int(std::lround(sc().SceneObjs[size_t(heads[3])].PlaceHeight)));
        // The catalogue's sketches keep the drawing's sense: the plan lines carry -Z (the cabinet's
        // back at the top), the front lines the height above the base.
        const SceneObj &base = sc().SceneObjs[size_t(heads[0])];
        QVERIFY(base.Views[0].lineCount() > 0);
        auto mean = [](const ObjView &v) {
            double sum = 0;
            for (int k = 0; k < v.lineCount(); ++k)
                sum += v.StY[size_t(k)] + v.EnY[size_t(k)];
            return sum / (2.0 * std::max(1, v.lineCount()));
        };
        QVERIFY(mean(base.Views[0]) < 0);
        QVERIFY(mean(base.Views[1]) > 0);
        DeselectAll(sc());
        m_w->SelectionChanged();
        shot(QStringLiteral("placed"));

        // One selected: the status bar names it.
        SelectOnly(sc(), heads[0]);
        SelectRange(sc(), heads[0], sc().PartsEnd(heads[0]) - 1);
        m_w->SelectionChanged();
        QVERIFY(m_w->statusName().contains(QStringLiteral(" / ")));
        QVERIFY(!m_w->statusSize().isEmpty());
        shot(QStringLiteral("selected"));

        // A free-standing base cabinet in the middle of the room turned by 45 degrees.
        const int turned = place(demo::object(demo::SuiteProvence, demo::Base400),
                                 (sc().RoomMinX + sc().RoomMaxX) / 2, (sc().RoomMinZ + sc().RoomMaxZ) / 2);
        QCOMPARE(sc().SceneObjs[size_t(turned)].turnDegrees(), 0);
        TurnObject(sc(), turned, 45);
        QCOMPARE(sc().SceneObjs[size_t(turned)].turnDegrees(), 45);

        // Mirroring a cabinet with an orientation.
        int mirrorable = -1;
        for (int h : heads)
            if (sc().SceneObjs[size_t(h)].Orientation != 0) mirrorable = h;
        if (mirrorable >= 0) {
            DeselectAll(sc());
            SelectRange(sc(), mirrorable, sc().PartsEnd(mirrorable) - 1);
            m_w->SelectionChanged();
            // The cabinet stays where it stood: its plan outline keeps its place.
            auto planBox = [&] {
                const SceneObj &o = sc().SceneObjs[size_t(mirrorable)];
                const auto &ol = o.Views[0].Outline;
                return QRectF(QPointF(o.X + ol[0].h, o.Z + ol[0].v), QPointF(o.X + ol[2].h, o.Z + ol[2].v));
            };
            const QRectF box = planBox();
            action(m_w, "mbMirror")->trigger();
            QVERIFY(sc().SceneObjs[size_t(mirrorable)].ChangedLR);
            const QRectF after = planBox();
            QVERIFY2(std::abs(after.left() - box.left()) <= 1 && std::abs(after.right() - box.right()) <= 1,
                     qPrintable(QStringLiteral("%1..%2 became %3..%4")
                                    .arg(box.left())
                                    .arg(box.right())
                                    .arg(after.left())
                                    .arg(after.right())));
            // Its parts went with it.
            for (int i = mirrorable + 1; i < sc().PartsEnd(mirrorable); ++i) {
                const SceneObj &p = sc().SceneObjs[size_t(i)];
                if (p.Kind == KindHandle) continue;
                QVERIFY(p.X + p.Views[0].Outline[0].h >= box.left() - 2);
                QVERIFY(p.X + p.Views[0].Outline[2].h <= box.right() + 2);
            }
        }

        // Replacing the turned one by a wider cabinet keeps its place and turn.
        DeselectAll(sc());
        SelectRange(sc(), turned, sc().PartsEnd(turned) - 1);
        m_w->SelectionChanged();
        const SceneObj old = sc().SceneObjs[size_t(turned)];
        m_w->controller().cmdReplaceObject();
        QCOMPARE(m_w->controller().ReplaceIndex, turned);
        m_w->controller().ObjectChosen(demo::object(demo::SuiteProvence, demo::Base800));
        QVERIFY(sc().SceneObjs[size_t(turned)].Deleted);
        int repl = -1;
        for (int i = sc().SceneCount() - 1; i >= 0 && repl < 0; --i)
            if (sc().SceneObjs[size_t(i)].IsHead && !sc().SceneObjs[size_t(i)].Deleted) repl = i;
        QVERIFY(repl > turned);
        QCOMPARE(sc().SceneObjs[size_t(repl)].X, old.X);
        QCOMPARE(sc().SceneObjs[size_t(repl)].Z, old.Z);
        QCOMPARE(sc().SceneObjs[size_t(repl)].turnDegrees(), 45);
        shot(QStringLiteral("turned-mirrored-replaced"));

        // Deleting one cabinet with its parts.
        DeselectAll(sc());
        SelectRange(sc(), heads[2], sc().PartsEnd(heads[2]) - 1);
        m_w->SelectionChanged();
        m_msgs.clear();
        QTest::keyClick(m_w->planView(), Qt::Key_Delete);
        QCOMPARE(m_msgs.value(0), QStringLiteral("Удалить выделенный объект?"));
        for (int i = heads[2]; i < sc().PartsEnd(heads[2]); ++i)
            QVERIFY(sc().SceneObjs[size_t(i)].Deleted);
        shot(QStringLiteral("deleted"));

        // The other views as main.
        QTest::mouseClick(m_w->frontView(), Qt::LeftButton, {}, QPoint(5, 5));
        shot(QStringLiteral("front-main"));
        QTest::mouseClick(m_w->view3D(), Qt::LeftButton, {}, QPoint(5, 5));
        shot(QStringLiteral("3d-main"));
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, QPoint(5, 5));
        m_w->resize(900, 640);
        shot(QStringLiteral("smaller"));
    }

    // Undo and redo through the window's keys: a deletion by the Delete key and a drag with the
    // mouse are one step each; "Правка" names them; the 3D frames come and go with the records.
    void undoAndRedoWithTheKeys()
    {
        Scene &scene = sc();
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        m_w->controller().forgetHistory();
        QAction *undo = action(m_w, "mbUndo"), *redo = action(m_w, "mbRedo");
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("Отменить"));

        const int head = lastHead();
        QVERIFY(head >= 0);
        const int end = scene.PartsEnd(head);
        auto frames = [&] {
            int n = 0;
            for (int i = head; i < end; ++i)
                n += m_w->scene3d()->ObjFrames[size_t(i)] != nullptr;
            return n;
        };
        const int liveFrames = frames();
        QVERIFY(liveFrames > 0);
        DeselectAll(scene);
        SelectRange(scene, head, end - 1);
        m_w->SelectionChanged();
        m_msgs.clear();
        QTest::keyClick(m_w->planView(), Qt::Key_Delete);
        QVERIFY(scene.SceneObjs[size_t(head)].Deleted);
        QCOMPARE(frames(), 0);
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("Отменить: Удаление"));

        QTest::keyClick(m_w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!scene.SceneObjs[size_t(head)].Deleted);
        QCOMPARE(frames(), liveFrames);
        QVERIFY(scene.SceneObjs[size_t(head)].Selected);
        QCOMPARE(redo->text(), QStringLiteral("Повторить: Удаление"));
        QTest::keyClick(m_w, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(scene.SceneObjs[size_t(head)].Deleted);
        QTest::keyClick(m_w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!scene.SceneObjs[size_t(head)].Deleted);
        QVERIFY(!redo->isEnabled() || redo->text() == QStringLiteral("Повторить: Удаление"));

        // A drag of many mouse moves is one step, undone by Ctrl+Z and redone by Ctrl+Shift+Z.
        m_w->controller().forgetHistory();
        const SceneObj &h = scene.SceneObjs[size_t(head)];
        const int x0 = h.X, z0 = h.Z;
        const auto &ol = h.Views[0].Outline;
        const QPoint from = m_w->planView()
                                ->transform()
                                .toPixel(h.X + (ol[0].h + ol[2].h) / 2, h.Z + (ol[0].v + ol[2].v) / 2)
                                .toPoint();
        QTest::mousePress(m_w->planView(), Qt::LeftButton, {}, from);
        for (int k = 1; k <= 12; ++k) {
            const QPointF p(from + QPoint(-4 * k, 3 * k));
            QMouseEvent move(QEvent::MouseMove, p, m_w->planView()->mapToGlobal(p), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_w->planView(), &move);
        }
        QTest::mouseRelease(m_w->planView(), Qt::LeftButton, {}, from + QPoint(-48, 36));
        QVERIFY(h.X != x0 || h.Z != z0);
        const int x1 = h.X, z1 = h.Z;
        QCOMPARE(m_w->controller().history().stack().count(), 1);
        QCOMPARE(undo->text(), QStringLiteral("Отменить: Перемещение"));
        QTest::keyClick(m_w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.X, x0);
        QCOMPARE(h.Z, z0);
        QTest::keyClick(m_w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h.X, x1);
        QCOMPARE(h.Z, z1);
        shot(QStringLiteral("undo-redo"));
    }

    // The catalogue tree's checked choice lands in the scene and follows the pointer until a click;
    // the click reopens the tree for the next object.
    void insertThroughCatalogueTree()
    {
        DeselectAll(sc());
        m_w->SelectionChanged();
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, QPoint(5, 5));
        m_w->activateWindow();
        m_w->controller().cmdInsertObject();
        auto *tree = qobject_cast<fTree *>(app::Form(QStringLiteral("fTree"), false));
        QVERIFY(tree);
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->replaceIndex(), -1);
        const int before = sc().SceneCount();
        m_msgs.clear();
        tree->ChooseObject(demo::object(demo::SuiteModern, demo::Base600));
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        QVERIFY(!tree->isVisible());
        QVERIFY(sc().SceneCount() > before);
        const int head = lastHead();
        QCOMPARE(head, before);
        QVERIFY(m_w->following());
        QVERIFY(m_w->inserting());
        QCOMPARE(m_w->mainPicture(), m_w->planView());
        QVERIFY(sc().SceneObjs[size_t(head)].Selected);
        // The design window takes the pointer back from the tree.
        QTRY_VERIFY(m_w->planView()->hasFocus());
        // The cabinet follows the pointer over the plan, on the grid.
        const QPoint px = m_w->planView()
                              ->transform()
                              .toPixel(float(sc().RoomMinX + 2000), float(sc().RoomMaxZ - 700))
                              .toPoint();
        hover(m_w->planView(), px);
        const int x1 = sc().SceneObjs[size_t(head)].X, z1 = sc().SceneObjs[size_t(head)].Z;
        const QPoint px2 = px + QPoint(40, -20);
        hover(m_w->planView(), px2);
        QVERIFY(sc().SceneObjs[size_t(head)].X != x1 || sc().SceneObjs[size_t(head)].Z != z1);
        RedefinePlanSelFrame(sc());
        const QPointF want(m_w->planView()->transform().pixelToH(float(px2.x())),
                           m_w->planView()->transform().pixelToV(float(px2.y())));
        QVERIFY2(std::abs(sc().SelFrame.Center.h - want.x()) <= sc().GridStep + 1 &&
                     std::abs(sc().SelFrame.Center.v - want.y()) <= sc().GridStep + 1,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                .arg(sc().SelFrame.Center.h)
                                .arg(sc().SelFrame.Center.v)
                                .arg(want.x())
                                .arg(want.y())));
        // The click places it: it moves no more, and the tree is there for the next one.
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, px2);
        QVERIFY(!m_w->following());
        QVERIFY(tree->isVisible());
        const int x2 = sc().SceneObjs[size_t(head)].X, z2 = sc().SceneObjs[size_t(head)].Z;
        hover(m_w->planView(), px2 + QPoint(60, 30));
        QCOMPARE(sc().SceneObjs[size_t(head)].X, x2);
        QCOMPARE(sc().SceneObjs[size_t(head)].Z, z2);
        tree->hide();
        // The 3D scene has a frame for the new cabinet's parts.
        Scene3d *s3 = m_w->scene3d();
        QVERIFY(s3);
        bool framed = false;
        for (int i = head; i < sc().PartsEnd(head); ++i)
            framed = framed || (size_t(i) < s3->ObjFrames.size() && s3->ObjFrames[size_t(i)]);
        QVERIFY(framed);
        shot(QStringLiteral("inserted-through-tree"));
    }

    // The catalogue's OK clicked twice in a row (a double click): the first click chooses, the
    // second lands on the plan under the button and must not put the cabinet down there; nor does
    // a release whose press went to another window. The cabinet follows the pointer until a click
    // of its own.
    void catalogueOkKeepsTheCabinetFollowing()
    {
        DeselectAll(sc());
        m_w->SelectionChanged();
        m_w->activateWindow();
        m_w->controller().cmdInsertObject();
        auto *tree = qobject_cast<fTree *>(app::Form(QStringLiteral("fTree"), false));
        QVERIFY(tree);
        QVERIFY(tree->isVisible());
        tree->ChooseNode(QStringLiteral("sog10t1"));
        QVERIFY(tree->tilesShown());
        tree->Pic->setCurrentTile(0);
        const int before = sc().SceneCount();
        m_msgs.clear();
        QTest::mouseClick(tree->cOK, Qt::LeftButton, {}, tree->cOK->rect().center());
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        QVERIFY(m_w->following());
        const int head = lastHead();
        QVERIFY(head >= before);
        QVERIFY(!tree->isVisible());
        // The second click comes where the first one was: under the pointer.
        const QPoint under = m_w->planView()->mapFromGlobal(QCursor::pos());
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, under);
        QVERIFY(m_w->following());
        QVERIFY(!tree->isVisible());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QMouseEvent stray(QEvent::MouseButtonRelease, QPointF(under),
                          m_w->planView()->mapToGlobal(QPointF(under)), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_w->planView(), &stray);
        QVERIFY(m_w->following());
        // Still following; its own click puts it down and opens the tree for the next one.
        const QPoint there = under + QPoint(40, 20);
        hover(m_w->planView(), there);
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, there);
        QVERIFY(!m_w->following());
        QVERIFY(tree->isVisible());
        tree->hide();
        m_w->controller().endInsertion();
        // The tests after this one work on the cabinet inserted before it.
        DeleteObject(sc(), head);
        DeselectAll(sc());
        m_w->SelectionChanged();
    }

    // "Другой объект" through the tree: the new cabinet takes the old one's place, height and turn.
    void replaceThroughCatalogueTree()
    {
        const int old = lastHead();
        QVERIFY(old >= 0);
        DeselectAll(sc());
        SelectOnly(sc(), old);
        m_w->SelectionChanged();
        TurnObject(sc(), old, 90);
        const SceneObj o = sc().SceneObjs[size_t(old)];
        action(m_w, "mbOtherObject")->trigger();
        auto *tree = qobject_cast<fTree *>(app::Form(QStringLiteral("fTree"), false));
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->replaceIndex(), old);
        m_msgs.clear();
        tree->ChooseObject(demo::object(demo::SuiteModern, demo::Base400));
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        QVERIFY(sc().SceneObjs[size_t(old)].Deleted);
        for (int i = old; i < sc().PartsEnd(old); ++i)
            QVERIFY(sc().SceneObjs[size_t(i)].Deleted);
        const int repl = lastHead();
        QVERIFY(repl > old);
        QCOMPARE(sc().SceneObjs[size_t(repl)].X, o.X);
        QCOMPARE(sc().SceneObjs[size_t(repl)].Y, o.Y);
        QCOMPARE(sc().SceneObjs[size_t(repl)].Z, o.Z);
        QCOMPARE(sc().SceneObjs[size_t(repl)].turnDegrees(), 90);
        QVERIFY(sc().SceneObjs[size_t(repl)].Width < o.Width);
        QVERIFY(!m_w->following());
        QCOMPARE(m_w->controller().ReplaceIndex, -1);
    }

    // The 3D picture: a click makes it main, the wheel zooms its camera, the plan takes over again.
    void threeDimensionalView()
    {
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(m_w->mainPicture() == m_w->planView());
        QWidget *target = m_w->view3D()->childAt(10, 10) ? m_w->view3D()->childAt(10, 10) : m_w->view3D();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(m_w->mainPicture(), static_cast<QWidget *>(m_w->view3D()));
        QVERIFY(m_w->view3D()->Is3dMain());
        QVERIFY(control<QFrame>(m_w, "frMRDobj")->isHidden());
        QVERIFY(control<Button>(m_w, "fbShowGrid")->isHidden());
        QCOMPARE(m_w->state(), int(ToolPan));
        QCOMPARE(m_w->view3D()->tool(), int(ToolPan));
        const double dist = m_w->scene3d()->Camera.CamDistance;
        QWheelEvent we(QPointF(20, 20), target->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &we);
        QVERIFY(m_w->scene3d()->Camera.CamDistance < dist);
        shot(QStringLiteral("3d-main-after-insert"));
        QTest::mouseClick(m_w->planView(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_w->mainPicture(), m_w->planView());
        QVERIFY(!m_w->view3D()->Is3dMain());
        QCOMPARE(m_w->tools().Tool, int(ToolMove));
    }

    // Leaving the design window returns to the title sheet with the kitchen's lines; the order is
    // stored, a new order empties the scene, and opening the stored order brings back the same
    // kitchen, lines and totals.
    void titleSheetFollowsTheDesign()
    {
        auto *title = qobject_cast<orders::fTitle *>(app::Form(QStringLiteral("fTitle"), false));
        QVERIFY(title);
        orders::TitleSheet &sheet = title->sheet();
        m_msgs.clear();
        m_w->close();
        QVERIFY(!m_w->isVisible());
        QVERIFY(title->isVisible());
        QVERIFY(title->TDB->isVisible());
        QVERIFY(!title->cModelling->isVisible());
        int heads = 0;
        for (const SceneObj &o : sc().SceneObjs)
            heads += o.IsHead && !o.Deleted;
        QVERIFY(heads > 0);
        QVERIFY(!sheet.Lines.section(1).Lines.empty());
        QCOMPARE(title->TDB->rowCount(), int(sheet.Lines.section(1).Lines.size()));
        QVERIFY(sheet.Lines.ToPay > 0);
        QCOMPARE(title->lOpl->text(), orders::TotalText(sheet.Lines.ToPay));
        const QString lines = orders::LinesText(sheet.Lines);

        title->tName->setText(QStringLiteral("Кухня из теста"));
        emit title->tName->textEdited(title->tName->text());
        QVERIFY(sheet.OrderChanged());
        title->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(title));
        QTest::keyClick(title->tName, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(!sheet.OrderChanged(), qPrintable(m_msgs.join('\n')));
        const qint64 nr = sheet.CurOrderNr();
        QVERIFY(nr > 0);
        QVERIFY(title->dNum->isVisible());
        QCOMPARE(
            m_ws->database().scalar(QStringLiteral("select Name from orders where Nr = ?"), {nr}).toString(),
            QStringLiteral("Кухня из теста"));

        QVERIFY(title->newOrder());
        int live = 0;
        for (const SceneObj &o : sc().SceneObjs)
            live += !o.Deleted;
        QCOMPARE(live, 0);
        QVERIFY(!title->TDB->isVisible());
        QCOMPARE(sheet.CurOrderNr(), qint64(-1));
        QCOMPARE(sheet.Lines.section(3).Lines.size(), size_t(1));
        QCOMPARE(sheet.Lines.section(3).Lines[0].ObjIdx[0], orders::NewOrderAccessory);

        QVERIFY(title->openOrderNr(nr));
        int again = 0;
        for (const SceneObj &o : sc().SceneObjs)
            again += o.IsHead && !o.Deleted;
        QCOMPARE(again, heads);
        QCOMPARE(orders::LinesText(sheet.Lines), lines);
        QCOMPARE(title->tName->text(), QStringLiteral("Кухня из теста"));
        QVERIFY(title->TDB->isVisible());
        QVERIFY(!sheet.OrderChanged());
        title->hide();
    }

    // Constructor mode: a front dragged in the front view through the front dialog, the maket
    // stored with its parts and opened again from the models list.
    void constructorFrontAndStore()
    {
        delete m_w;
        m_w = nullptr;
        sc().ClearScene();
        sc().MaketModified = false;
        app::session().CtrMode = true;
        app::LoadSuiteParams(m_ws->database(), app::session(), 0);
        // The section makes its window again, now in constructor mode, on the same scene.
        auto *w = qobject_cast<fDesign *>(app::Form(QStringLiteral("fDesign")));
        QVERIFY(w);
        QCOMPARE(&w->scene(), m_scene);
        m_w = w;
        w->resize(1280, 860);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->mainPicture(), w->frontView());

        // Open a catalogue maket for construction.
        w->services().openMaket(w);
        auto *models = qobject_cast<fModelsTree *>(app::Form(QStringLiteral("fModelsTree"), false));
        QVERIFY(models);
        models->LoadTree(demo::ModelBase600);
        QCOMPARE(models->currentModel(), demo::ModelBase600);
        m_msgs.clear();
        w->scene3d()->Camera.CamDistance = 20; // looked at from afar before
        models->OpenCurrent();
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        // Every part is in the 3D view, and the 3D view is fitted to the maket with the others.
        for (int i = 0; i < sc().SceneCount(); ++i)
            if (!sc().SceneObjs[size_t(i)].Faces.empty())
                QVERIFY2(size_t(i) < w->scene3d()->ObjFrames.size() && w->scene3d()->ObjFrames[size_t(i)],
                         qPrintable(QStringLiteral("no frame for record %1").arg(i)));
        QCOMPARE(w->scene3d()->Camera.CamDistance, Camera3d::FitDistanceCtr);
        const int loadedParts = liveParts();
        QVERIFY(loadedParts > 3);
        QCOMPARE(storedParts(demo::ModelBase600), loadedParts - liveParts(KindHandle));
        QVERIFY(w->windowTitle().contains(QStringLiteral("Конструирование макетов")));
        shot(QStringLiteral("ctr-opened"));

        // A new maket: one front dragged in the front view.
        w->cmdNew();
        QCOMPARE(sc().SceneCount(), 0);
        w->OptimalFit(true);
        QVERIFY(control<Button>(w, "fbMakeFront")->isEnabled());
        w->DoChecks(control<Button>(w, "fbMakeFront"), true);
        QCOMPARE(w->tools().Tool, int(ToolPart));
        QCOMPARE(w->tools().ToolKind, int(KindFront));
        const ViewTransform &t = w->frontView()->transform();
        // 400 mm wide and 700 mm high, its lower edge 100 mm above the floor.
        const QPoint a = t.toPixel(0, -800).toPoint(), b = t.toPixel(400, -100).toPoint();
        QTest::mousePress(w->frontView(), Qt::LeftButton, {}, a);
        QTest::mouseMove(w->frontView(), b);
        QTest::mouseRelease(w->frontView(), Qt::LeftButton, {}, b);
        auto *dlg = w->findChild<fMakeFront *>();
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        QVERIFY2(std::abs(dlg->dWidth->value() - 40) < 2, qPrintable(dlg->dWidth->text()));
        QVERIFY2(std::abs(dlg->dHeight->value() - 70) < 2, qPrintable(dlg->dHeight->text()));
        dlg->dWidth->setValue(40);
        dlg->dHeight->setValue(70);
        m_msgs.clear();
        // The pointer rests in the view while OK is pressed (the dialog stands over the view).
        const QPoint rest = t.toPixel(200, -450).toPoint();
        QCursor::setPos(w->frontView()->mapToGlobal(rest));
        QTest::mouseClick(dlg->cOK, Qt::LeftButton, {}, dlg->cOK->rect().center());
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        int front = -1;
        for (int i = 0; i < sc().SceneCount(); ++i)
            if (!sc().SceneObjs[size_t(i)].Deleted && sc().SceneObjs[size_t(i)].Kind == KindFront) front = i;
        QVERIFY(front >= 0);
        QCOMPARE(sc().SceneObjs[size_t(front)].Width, 400);
        QCOMPARE(sc().SceneObjs[size_t(front)].Height, 700);
        QVERIFY(std::abs(sc().SceneObjs[size_t(front)].Y + 100) <= 10);
        QVERIFY(!w->maketSizeText().isEmpty());
        // The new front follows the mouse without jumping, and a click puts it down.
        QTRY_VERIFY(w->following());
        const int x0 = sc().SceneObjs[size_t(front)].X, y0 = sc().SceneObjs[size_t(front)].Y;
        QCOMPARE(sc().SceneObjs[size_t(front)].Selected, true);
        hover(w->frontView(), t.toPixel(300, -450).toPoint());
        QVERIFY2(std::abs(sc().SceneObjs[size_t(front)].X - (x0 + 100)) <= 10,
                 qPrintable(QStringLiteral("%1 -> %2").arg(x0).arg(sc().SceneObjs[size_t(front)].X)));
        QVERIFY(std::abs(sc().SceneObjs[size_t(front)].Y - y0) <= 10);
        QTest::mouseClick(w->frontView(), Qt::LeftButton, {}, t.toPixel(300, -450).toPoint());
        QVERIFY(!w->following());
        hover(w->frontView(), t.toPixel(100, -300).toPoint());
        QVERIFY(std::abs(sc().SceneObjs[size_t(front)].X - (x0 + 100)) <= 10);
        shot(QStringLiteral("ctr-front-placed"));

        // F4 on the front opens its dialog on the front itself; a wider front is rebuilt in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w->findChild<fMakeFront *>());
        DeselectAll(sc());
        sc().SceneObjs[size_t(front)].Selected = true;
        w->SelectionChanged();
        QTest::keyClick(w->frontView(), Qt::Key_F4);
        auto *edit = w->findChild<fMakeFront *>();
        QVERIFY(edit);
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->dWidth->value(), 40.0);
        QCOMPARE(edit->dHeight->value(), 70.0);
        edit->dWidth->setValue(35);
        QTest::mouseClick(edit->cOK, Qt::LeftButton, {}, edit->cOK->rect().center());
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        QCOMPARE(sc().SceneObjs[size_t(front)].Width, 350);
        QVERIFY(!sc().SceneObjs[size_t(front)].Deleted);
        QCoreApplication::processEvents();
        QVERIFY(!w->following());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A body board beside it, drawn with the board tool.
        w->DoChecks(control<Button>(w, "fbMakeBoard"), true);
        const QPoint c = t.toPixel(420, -800).toPoint(), d = t.toPixel(520, -100).toPoint();
        QTest::mousePress(w->frontView(), Qt::LeftButton, {}, c);
        QTest::mouseRelease(w->frontView(), Qt::LeftButton, {}, d);
        QVERIFY(liveParts(KindBody) == 1);
        shot(QStringLiteral("ctr-front"));

        // Saving asks for the parameters first, then writes the header and the parts and says so.
        w->controller().storeScene();
        auto *params = w->findChild<fEditModelParams *>();
        QVERIFY(params);
        params->tName->setText(QStringLiteral("Проверочный макет"));
        m_msgs.clear();
        QTest::mouseClick(params->cOK, Qt::LeftButton, {}, params->cOK->rect().center());
        auto rs =
            m_ws->database().query(QStringLiteral("select Nr, Width, Height from objmodel where Name = ?"),
                                   {QStringLiteral("Проверочный макет")});
        QVERIFY(!rs->eof());
        const qint64 nr = rs->value(QStringLiteral("Nr")).toLongLong();
        const int saved = liveParts() - liveParts(KindHandle);
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(m_msgs[0],
                 QStringLiteral("Макет «Проверочный макет» сохранён в каталоге под № %1, деталей: %2.")
                     .arg(nr)
                     .arg(saved));
        QCOMPARE(storedParts(nr), saved);
        QVERIFY(!sc().MaketModified);
        QVERIFY(w->windowTitle().contains(QStringLiteral("Проверочный макет")));

        // Saving again over the stored maket asks first; Cancel leaves the catalogue as it was.
        const int body = [this] {
            for (int i = 0; i < sc().SceneCount(); ++i)
                if (!sc().SceneObjs[size_t(i)].Deleted && sc().SceneObjs[size_t(i)].Kind == KindBody)
                    return i;
            return -1;
        }();
        QVERIFY(body >= 0);
        DeselectAll(sc());
        sc().SceneObjs[size_t(body)].Selected = true;
        w->SelectionChanged();
        m_msgs.clear();
        QTest::keyClick(w->frontView(), Qt::Key_Delete);
        QCOMPARE(liveParts(KindBody), 0);
        m_answer = 2;
        m_msgs.clear();
        QTest::keyClick(w->frontView(), Qt::Key_S, Qt::ControlModifier);
        m_answer = 6;
        QCOMPARE(m_msgs.size(), 1);
        QVERIFY2(m_msgs[0].contains(QStringLiteral("уже есть в каталоге")), qPrintable(m_msgs[0]));
        QCOMPARE(storedParts(nr), saved);
        m_msgs.clear();
        w->controller().storeScene();
        QCOMPARE(m_msgs.size(), 2);
        QVERIFY(m_msgs[1].contains(QStringLiteral("сохранён в каталоге под № %1").arg(nr)));
        QCOMPARE(storedParts(nr), saved - 1);

        // Round trip: the stored maket opens with the same parts in the same places.
        std::vector<std::tuple<int, int, int, int, int>> before;
        for (const SceneObj &o : sc().SceneObjs)
            if (!o.Deleted && o.Kind != KindHandle) before.emplace_back(o.Kind, o.X, o.Y, o.Width, o.Height);
        w->cmdNew();
        QCOMPARE(liveParts(), 0);
        w->services().openMaket(w);
        models->LoadTree(int(nr));
        QCOMPARE(models->currentModel(), int(nr));
        models->OpenCurrent();
        std::vector<std::tuple<int, int, int, int, int>> after;
        for (const SceneObj &o : sc().SceneObjs)
            if (!o.Deleted && o.Kind != KindHandle) after.emplace_back(o.Kind, o.X, o.Y, o.Width, o.Height);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        QCOMPARE(after.size(), before.size());
        for (size_t k = 0; k < after.size(); ++k) {
            const auto &[k0, x0, y0, w0, h0] = before[k];
            const auto &[k1, x1, y1, w1, h1] = after[k];
            QCOMPARE(k1, k0);
            QVERIFY2(std::abs(x1 - x0) <= 1 && std::abs(y1 - y0) <= 1 && w1 == w0 && h1 == h0,
                     qPrintable(QStringLiteral("%1 %2 %3 %4 / %5 %6 %7 %8")
                                    .arg(x0)
                                    .arg(y0)
                                    .arg(w0)
                                    .arg(h0)
                                    .arg(x1)
                                    .arg(y1)
                                    .arg(w1)
                                    .arg(h1)));
        }
        app::session().CtrMode = false;
    }

    // Saving a maket without parts says so and stores nothing.
    void emptyMaketIsNotStored()
    {
        QVERIFY(m_w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::session().CtrMode = true;
        m_w->cmdNew();
        m_msgs.clear();
        m_w->controller().storeScene();
        QCOMPARE(m_msgs.size(), 1);
        QVERIFY(m_msgs[0].contains(QStringLiteral("нет ни одной детали")));
        for (fEditModelParams *p : m_w->findChildren<fEditModelParams *>())
            QVERIFY(!p->isVisible());
        app::session().CtrMode = false;
    }

    // "Редактирование макетов X": a file is chosen from the list and shown with its colours, its
    // colours are mapped to named colours and the model is stored; a stored model opens from the
    // models list with its mapping.
    void xMaketEditing()
    {
        delete m_w;
        m_w = nullptr;
        sc().ClearScene();
        app::session().CtrMode = false;
        app::session().XEditMode = app::session().XMode = true;
        auto *w = qobject_cast<fDesign *>(app::Form(QStringLiteral("fDesign")));
        QVERIFY(w);
        m_w = w;
        w->resize(1280, 860);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Редактирование макетов X"));
        auto *files = control<QComboBox>(w, "cbXFiles");
        auto *grid = control<QTableWidget>(w, "TDBx");
        auto *name = control<QLineEdit>(w, "tXName");
        QCOMPARE(files->itemText(0), QStringLiteral(" не выбран"));
        QCOMPARE(files->itemText(files->count() - 1), QStringLiteral(" не найден"));

        m_msgs.clear();
        w->controller().storeScene();
        QCOMPARE(m_msgs, QStringList{QStringLiteral("Необходимо выбрать файл *.X")});

        files->setCurrentIndex(files->findText(QStringLiteral("oven")));
        QCOMPARE(name->text(), QStringLiteral("oven"));
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(sc().SceneCount(), 1);
        QVERIFY(!sc().SceneObjs[0].Faces.empty());
        QCOMPARE(sc().SceneObjs[0].Y, -600);
        QCOMPARE(control<QLabel>(w, "name")->text(), QStringLiteral("59 * 60 * 61"));
        for (int r = 0; r < grid->rowCount(); ++r)
            QCOMPARE(qobject_cast<QComboBox *>(grid->cellWidget(r, 2))->currentIndex(), 0);
        auto *first = qobject_cast<QComboBox *>(grid->cellWidget(0, 2));
        first->setCurrentIndex(first->findText(QStringLiteral("Корпус")));
        name->setText(QStringLiteral("Духовка тест")); // typed (key clicks know no Cyrillic)
        QCOMPARE(w->windowTitle(), QStringLiteral("Редактирование макетов X: Духовка тест"));
        control<Digit>(w, "dXPHeight")->setValue(12.5);
        shot(QStringLiteral("x-edit"));
        m_msgs.clear();
        w->controller().storeScene();
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        db::Database &d = m_ws->database();
        const int nr = d.scalar(QStringLiteral("select Nr from objmodel where Name = ?"),
                                {QStringLiteral("Духовка тест")})
                           .toInt();
        QVERIFY(nr > 0);
        QCOMPARE(d.scalar(QStringLiteral("select PlaceHeight from objmodel where Nr = ?"), {nr}).toDouble(),
                 125.0);
        QCOMPARE(d.scalar(QStringLiteral("select xfile from objmodel where Nr = ?"), {nr}).toString(),
                 QStringLiteral("oven"));
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from ObjXModelNC where Model = ?"), {nr}).toInt(),
                 5);
        QCOMPARE(
            d.scalar(QStringLiteral("select count(*) from ObjXModelNC where Model = ? and xNamedColor = ?"),
                     {nr, int(demo::XColorBody)})
                .toInt(),
            1);

        // A stored model from the models list.
        w->services().openMaket(w);
        auto *models = qobject_cast<fModelsTree *>(app::Form(QStringLiteral("fModelsTree"), false));
        QVERIFY(models);
        models->LoadTree(demo::XFridge);
        QCOMPARE(models->currentModel(), int(demo::XFridge));
        m_msgs.clear();
        models->OpenCurrent();
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        QCOMPARE(files->currentText(), QStringLiteral("fridge"));
        QCOMPARE(name->text(), QStringLiteral("Холодильник 600 × 1850"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Редактирование макетов X: Холодильник 600 × 1850"));
        QStringList named;
        for (int r = 0; r < grid->rowCount(); ++r)
            named << qobject_cast<QComboBox *>(grid->cellWidget(r, 2))->currentText();
        QCOMPARE(named, (QStringList{"Корпус", "Фасад", "Металл"}));
        shot(QStringLiteral("x-fridge"));

        // Choosing another file keeps the stored model's name.
        files->setCurrentIndex(files->findText(QStringLiteral("hood")));
        QCOMPARE(name->text(), QStringLiteral("Холодильник 600 × 1850"));
        files->setCurrentIndex(files->count() - 1);
        m_msgs.clear();
        w->controller().storeScene();
        QCOMPARE(m_msgs, QStringList{QStringLiteral("Файл *.X не найден")});

        models->hide();
        delete m_w;
        m_w = nullptr;
        sc().ClearScene();
        app::session().XEditMode = app::session().XMode = false;
    }
};

QTEST_MAIN(DesignSectionTest)
#include "designsection_test.moc"
