// The long-length tool in the design window, driven by mouse events on the plan: choosing a plinth
// selects tool 3, the pending segment is drawn red with its length in the status bar, clicks
// along the demo room's base cabinets make the pieces, the right button finishes the chain and
// returns to the move tool, and the whole chain is one undo step. With ZOLVIK_SHOT_DIR set the
// window is saved there at each stage, for looking at.

#include "codes.h"
#include "demoroom.h"
#include "fdesign.h"
#include "llitem.h"
#include "scene.h"
#include "support/demobase.h"
#include "support/llcatalogue.h"
#include "utilities.h"
#include "view3d.h"

#include <QtTest>

using namespace scene;
using namespace geomtest::llcat;

namespace
{

bool hasRedNear(const QImage &img, QPoint at, int radius)
{
    for (int y = std::max(0, at.y() - radius); y <= std::min(img.height() - 1, at.y() + radius); ++y)
        for (int x = std::max(0, at.x() - radius); x <= std::min(img.width() - 1, at.x() + radius); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFF0000) return true;
    return false;
}

// A mouse move over the widget without a button, as the window system sends it.
void moveTo(QWidget *w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

int countKind(const Scene &s, int kind)
{
    int n = 0;
    for (const SceneObj &o : s.SceneObjs)
        n += !o.Deleted && o.Kind == kind;
    return n;
}

} // namespace

class LlDrawWindowTest : public QObject
{
    Q_OBJECT

    geomtest::DemoBase m_base;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<fDesign> m_w;
    QStringList m_messages;

    void shot(const QString &name)
    {
        const QByteArray dir = qgetenv("ZOLVIK_SHOT_DIR");
        if (!dir.isEmpty()) m_w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + ".png");
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_base.open(&error), qPrintable(error));
        geomtest::addLlCatalogue(m_base.database());
        app::setMessageHandler([this](const QString &text, short, short, const QString &title) -> short {
            m_messages << title + QStringLiteral(" | ") + text;
            return 1;
        });
    }
    void init()
    {
        m_scene = std::make_unique<Scene>(*m_base.workspace);
        QString error;
        QVERIFY2(geometry::BuildDemoRoom(*m_scene, &error), qPrintable(error));
        DesignServices services;
        // The test catalogue's long-length objects carry their item type in their last two digits.
        services.lookupForInsert = [](int nr, int &type) {
            type = nr % 100;
            return true;
        };
        m_w = std::make_unique<fDesign>(*m_scene, services);
        m_w->resize(1400, 900);
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        m_w->Relayout(true);
        m_w->OptimalFit(true);
        m_messages.clear();
    }
    void cleanup()
    {
        m_w.reset();
        m_scene.reset();
    }

    void plinthAlongTheBaseCabinets()
    {
        Scene &s = *m_scene;
        // The cabinets standing on the floor along the back wall: the first one's front-left and
        // the last one's (the tall housing's) front-right corner.
        int first = -1, last = -1;
        for (int i = 0; i < s.SceneCount(); ++i) {
            const SceneObj &o = s.SceneObjs[size_t(i)];
            if (!o.IsHead || o.Deleted || o.PlaceHeight > 0) continue;
            if (first < 0 || o.X < s.SceneObjs[size_t(first)].X) first = i;
            if (last < 0 || o.X > s.SceneObjs[size_t(last)].X) last = i;
        }
        QVERIFY(first >= 0 && last > first);
        const SceneObj &f = s.SceneObjs[size_t(first)], &l = s.SceneObjs[size_t(last)];
        const QPointF left(f.X + f.Views[0].Outline[3].h, f.Z + f.Views[0].Outline[3].v);
        const QPointF right(l.X + l.Views[0].Outline[2].h, l.Z + l.Views[0].Outline[2].v);

        m_w->controller().ObjectChosen(Plinth);
        QCOMPARE(m_w->controller().tools().Tool, int(ToolItem));
        View3d *plan = m_w->planView();
        plan->activateWindow();
        plan->setFocus();
        auto pix = [plan](QPointF mm) {
            return plan->transform().toPixel(float(mm.x()), float(mm.y())).toPoint();
        };

        QTest::mouseClick(plan, Qt::LeftButton, {}, pix(left + QPointF(10, 20)));
        const QPointF mid((left.x() + right.x()) / 2, left.y() - 54);
        moveTo(plan, pix(QPointF(right.x(), left.y() - 54)));
        QVERIFY2(m_w->statusName().startsWith(QStringLiteral("Длина ")), qPrintable(m_w->statusName()));
        QVERIFY(hasRedNear(plan->grab().toImage(), pix(mid), 3));
        shot(QStringLiteral("1-pending"));

        QTest::mouseClick(plan, Qt::LeftButton, {}, pix(right + QPointF(-5, 10)));
        moveTo(plan, pix(right + QPointF(0, 600)));
        shot(QStringLiteral("2-second-pending"));
        QTest::mouseClick(plan, Qt::RightButton, {}, pix(right + QPointF(0, 600)));
        shot(QStringLiteral("3-finished"));

        QCOMPARE(m_w->controller().tools().Tool, int(ToolMove));
        QCOMPARE(countKind(s, LlBottomPlinth), 1);
        int piece = -1;
        for (int i = 0; i < s.SceneCount(); ++i)
            if (s.SceneObjs[size_t(i)].Kind == LlBottomPlinth) piece = i;
        const SceneObj &p = s.SceneObjs[size_t(piece)];
        QVERIFY(p.Selected);
        // Under the fronts from the first cabinet's left side to the last one's right side.
        QCOMPARE(p.Depth, int(std::lround(right.x() - left.x())));
        QCOMPARE(m_w->controller().history().stack().count(), 1);
        QVERIFY(!hasRedNear(plan->grab().toImage(), pix(right + QPointF(0, 300)), 3));
        m_w->controller().cmdUndo();
        QCOMPARE(countKind(s, LlBottomPlinth), 0);
        QVERIFY(m_messages.isEmpty());
    }

    // A railing drawn round a corner in front of the cabinets: pieces, corner element, holders.
    void railingRoundACorner()
    {
        Scene &s = *m_scene;
        m_w->controller().ObjectChosen(Railing);
        View3d *plan = m_w->planView();
        plan->activateWindow();
        plan->setFocus();
        auto pix = [plan](QPointF mm) {
            return plan->transform().toPixel(float(mm.x()), float(mm.y())).toPoint();
        };
        const QPointF a(s.RoomMinX + 400, s.RoomMinZ + 1000), b = a + QPointF(1600, 0),
                                                              c = b + QPointF(0, 800);
        QTest::mouseClick(plan, Qt::LeftButton, {}, pix(a));
        moveTo(plan, pix(b));
        QTest::mouseClick(plan, Qt::LeftButton, {}, pix(b));
        moveTo(plan, pix(c));
        QTest::mouseClick(plan, Qt::LeftButton, {}, pix(c));
        moveTo(plan, pix(c + QPointF(-500, 0)));
        shot(QStringLiteral("4-railing-pending"));
        QTest::keyClick(plan, Qt::Key_Escape);
        shot(QStringLiteral("5-railing-finished"));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        QCOMPARE(countKind(s, LlRailing), 2);
        QCOMPARE(countKind(s, KindLlCorner), 1);
        QVERIFY(countKind(s, KindLlHolder) >= 4);
        QCOMPARE(m_w->controller().tools().Tool, int(ToolMove));
        QVERIFY(m_messages.isEmpty());
    }
};

QTEST_MAIN(LlDrawWindowTest)
#include "lldrawwindow_test.moc"
