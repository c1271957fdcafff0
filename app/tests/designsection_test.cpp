// The design section with the demo catalogue: the section opens the design window on an empty
// scene, a room is built, cabinets are inserted through the window and follow the pointer until a
// click, turned, mirrored, replaced and deleted. With ZOLVIK_DESIGN_SHOTS set to a folder the
// window's pictures are written there for looking at.

#include "button.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "designcommands.h"
#include "designwindow.h"
#include "fdesign.h"
#include "room.h"
#include "scene.h"
#include "settings.h"
#include "start.h"
#include "startup.h"
#include "utilities.h"
#include "turn.h"
#include "view3d.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace scene;
namespace demo = geometry::demo;

class DesignSectionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_msgs;
    fDesign *m_w = nullptr;
    QString m_shots;
    int m_shot = 0;

    void shot(const QString &name)
    {
        if (m_shots.isEmpty())
            return;
        QCoreApplication::processEvents();
        m_w->grab().save(QStringLiteral("%1/%2-%3.png").arg(m_shots).arg(++m_shot, 2, 10, QLatin1Char('0')).arg(name));
    }

    // Inserts an object through the window and clicks it down at plan point (x, z) mm.
    int place(int objectNr, int x, int z)
    {
        const int before = SceneCount();
        m_w->InsertChosen(objectNr, 1);
        if (SceneCount() == before)
            return -1;
        const QPoint px = m_w->PicTop->transform().toPixel(float(x), float(z)).toPoint();
        QMouseEvent move(QEvent::MouseMove, QPointF(px), m_w->PicTop->mapToGlobal(QPointF(px)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_w->PicTop, &move);
        QTest::mouseClick(m_w->PicTop, Qt::LeftButton, {}, px);
        m_w->EndInsertion();
        return before;
    }

private slots:
    void initTestCase()
    {
        m_shots = qEnvironmentVariable("ZOLVIK_DESIGN_SHOTS");
        if (!m_shots.isEmpty())
            QDir().mkpath(m_shots);
        app::ResetSettings();
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        QVERIFY2(app::CreateDemoBase(m_dir->path(), {geometry::FillDemoCatalogue}, &err), qPrintable(err));
        app::BasePath = m_dir->path();
        QVERIFY(app::OpenDataBase());
        app::PriceList = 1;
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_msgs << text;
            return short(6);
        });
        app::InstallDesignWindow();
        // The catalogue list is a modal window; here the choices are made by the test.
        designServices().openCatalogueTree = [](fDesign *) {};
        // The design section opens the design window directly on an empty scene.
        QWidget *title = app::Form(QStringLiteral("fTitle"));
        m_w = qobject_cast<fDesign *>(title);
        QVERIFY(m_w);
        QCOMPARE(app::Form(QStringLiteral("fDesign")), title);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("Моделирование сцены"));
        QVERIFY(m_w->interiorMode());
        m_w->resize(1280, 860);
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w));
    }
    void cleanupTestCase()
    {
        delete m_w;
        ClearScene();
        app::CloseDataBase();
        app::setMessageHandler({});
    }

    void kitchen()
    {
        shot(QStringLiteral("empty"));
        MakeRectRoom(3600, 2400);
        m_w->OptimalFit(true);
        m_w->ReShowPics();
        shot(QStringLiteral("room"));
        QCOMPARE(RoomMaxX - RoomMinX, 3600);

        // Base cabinets along the back wall, wall cabinets above them, a tall housing at the end.
        const int back = RoomMinZ + 280;
        const int heads[] = {
            place(demo::object(demo::SuiteProvence, demo::Base600), RoomMinX + 300, back),
            place(demo::object(demo::SuiteProvence, demo::Sink600), RoomMinX + 900, back),
            place(demo::object(demo::SuiteProvence, demo::Drawers600), RoomMinX + 1500, back),
            place(demo::object(demo::SuiteProvence, demo::Wall600), RoomMinX + 300, RoomMinZ + 160),
            place(demo::object(demo::SuiteProvence, demo::Wall600), RoomMinX + 900, RoomMinZ + 160),
            place(demo::object(demo::SuiteProvence, demo::Tall600), RoomMinX + 2300, back),
        };
        QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
        for (int h : heads)
            QVERIFY(h >= 0);
        // A wall cabinet keeps its mounting height while it follows the pointer.
        QVERIFY(SceneObjs[size_t(heads[3])].Y < -1000);
        QCOMPARE(SceneObjs[size_t(heads[3])].Y, -int(std::lround(SceneObjs[size_t(heads[3])].PlaceHeight)));
        // The catalogue's sketches keep the drawing's sense: the plan lines carry -Z (the cabinet's
        // back at the top), the front lines the height above the base.
        const SceneObj &base = SceneObjs[size_t(heads[0])];
        QVERIFY(base.Views[0].lineCount() > 0);
        auto mean = [](const ObjView &v) {
            double sum = 0;
            for (int k = 0; k < v.lineCount(); ++k)
                sum += v.StY[size_t(k)] + v.EnY[size_t(k)];
            return sum / (2.0 * std::max(1, v.lineCount()));
        };
        QVERIFY(mean(base.Views[0]) < 0);
        QVERIFY(mean(base.Views[1]) > 0);
        DeselectAll();
        m_w->SelectionChanged();
        shot(QStringLiteral("placed"));

        // One selected: the status bar names it.
        SelectOnly(heads[0]);
        SelectRange(heads[0], PartsEnd(heads[0]) - 1);
        m_w->SelectionChanged();
        QVERIFY(m_w->sbName->text().contains(QStringLiteral(" / ")));
        QVERIFY(!m_w->sbSize->text().isEmpty());
        shot(QStringLiteral("selected"));

        // A free-standing base cabinet turned by 45 degrees.
        const int turned = place(demo::object(demo::SuiteProvence, demo::Base400), 600, 300);
        TurnObject(turned, 45);
        QCOMPARE(SceneObjs[size_t(turned)].turnDegrees(), 45);

        // Mirroring a cabinet with an orientation.
        int mirrorable = -1;
        for (int h : heads)
            if (SceneObjs[size_t(h)].Orientation != 0)
                mirrorable = h;
        if (mirrorable >= 0) {
            DeselectAll();
            SelectRange(mirrorable, PartsEnd(mirrorable) - 1);
            m_w->SelectionChanged();
            const int x = SceneObjs[size_t(mirrorable)].X;
            m_w->mbMirror->trigger();
            QCOMPARE(SceneObjs[size_t(mirrorable)].X, x);
            QVERIFY(SceneObjs[size_t(mirrorable)].ChangedLR);
        }

        // Replacing the turned one by a wider cabinet keeps its place and turn.
        DeselectAll();
        SelectRange(turned, PartsEnd(turned) - 1);
        m_w->SelectionChanged();
        const SceneObj old = SceneObjs[size_t(turned)];
        m_w->cmdReplaceObject();
        QCOMPARE(m_w->ReplaceIndex, turned);
        m_w->ObjectChosen(demo::object(demo::SuiteProvence, demo::Base800));
        QVERIFY(SceneObjs[size_t(turned)].Deleted);
        int repl = -1;
        for (int i = SceneCount() - 1; i >= 0 && repl < 0; --i)
            if (SceneObjs[size_t(i)].IsHead && !SceneObjs[size_t(i)].Deleted)
                repl = i;
        QVERIFY(repl > turned);
        QCOMPARE(SceneObjs[size_t(repl)].X, old.X);
        QCOMPARE(SceneObjs[size_t(repl)].Z, old.Z);
        QCOMPARE(SceneObjs[size_t(repl)].turnDegrees(), 45);
        shot(QStringLiteral("turned-mirrored-replaced"));

        // Deleting one cabinet with its parts.
        DeselectAll();
        SelectRange(heads[2], PartsEnd(heads[2]) - 1);
        m_w->SelectionChanged();
        m_msgs.clear();
        QTest::keyClick(m_w->PicTop, Qt::Key_Delete);
        QCOMPARE(m_msgs.value(0), QStringLiteral("Удалить выделенный объект?"));
        for (int i = heads[2]; i < PartsEnd(heads[2]); ++i)
            QVERIFY(SceneObjs[size_t(i)].Deleted);
        shot(QStringLiteral("deleted"));

        // The other views as main.
        QTest::mouseClick(m_w->PicFront, Qt::LeftButton, {}, QPoint(5, 5));
        shot(QStringLiteral("front-main"));
        QTest::mouseClick(m_w->Pic3D, Qt::LeftButton, {}, QPoint(5, 5));
        shot(QStringLiteral("3d-main"));
        QTest::mouseClick(m_w->PicTop, Qt::LeftButton, {}, QPoint(5, 5));
        m_w->resize(900, 640);
        shot(QStringLiteral("smaller"));
    }
};

QTEST_MAIN(DesignSectionTest)
#include "designsection_test.moc"
