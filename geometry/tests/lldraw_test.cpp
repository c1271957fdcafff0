// Drawing long-length chains with tool 3: the pending segment (its turn classes, lengths and
// minimum), chains clicked along cabinets with their snapping and completion (front-corner
// lengthening, railing companions and plugs, a base closed on its first leg), bad clicks, one undo
// step per chain through the design controller, and the leg slider.

#include "codes.h"
#include "designcontroller.h"
#include "lldraw.h"
#include "llitem.h"
#include "scene.h"
#include "support/demobase.h"
#include "support/llcatalogue.h"
#include "utilities.h"

#include <QtTest>
#include <cmath>

using namespace geometry;
using namespace geomtest::llcat;
using scene::SceneObj;

namespace
{

// A standing cabinet with its plan outline as a box from (x0, z0) to (x1, z1).
int addCabinet(scene::Scene &s, double x0, double z0, double x1, double z1, int base = 0, int height = 820)
{
    const int i = s.AppendObj();
    SceneObj &o = s.SceneObjs[size_t(i)];
    o.X = int((x0 + x1) / 2);
    o.Z = int((z0 + z1) / 2);
    o.Y = -base;
    o.PlaceHeight = float(base);
    o.Height = height;
    o.Width = int(x1 - x0);
    o.Depth = int(z1 - z0);
    o.IsHead = true;
    o.Source = scene::SourceCatalogue;
    const float hx = float(x1 - x0) / 2, hz = float(z1 - z0) / 2;
    o.Views[0].Outline = {scene::Pt2f{-hx, -hz}, scene::Pt2f{hx, -hz}, scene::Pt2f{hx, hz},
                          scene::Pt2f{-hx, hz}};
    return i;
}

int countKind(const scene::Scene &s, int kind)
{
    int n = 0;
    for (const SceneObj &o : s.SceneObjs)
        n += !o.Deleted && o.Kind == kind;
    return n;
}

std::vector<int> recordsOfKind(const scene::Scene &s, int kind)
{
    std::vector<int> r;
    for (int i = 0; i < s.SceneCount(); ++i)
        if (!s.SceneObjs[size_t(i)].Deleted && s.SceneObjs[size_t(i)].Kind == kind) r.push_back(i);
    return r;
}

// The window side of the design controller: tool 3 and the move tool as the toolbar sets them.
class Port : public scene::DesignWindowPort
{
public:
    scene::DesignController *ctl = nullptr;
    QString status;
    QStringList said;
    short showMessage(const QString &text, short, short, const QString &) override
    {
        said << text;
        return app::ResultFirst;
    }
    void notAvailable(const QString &what) override { said << what; }
    void setStatusName(const QString &text) override { status = text; }
    void setMoveTool() override
    {
        ctl->finishPendingItem();
        ctl->tools().Tool = scene::ToolMove;
        ctl->tools().ToolKind = 0;
    }
    void setItemTool() override { ctl->tools().Tool = scene::ToolItem; }
};

} // namespace

class LlDrawTest : public QObject
{
    Q_OBJECT

    geomtest::DemoBase m_base;
    std::unique_ptr<scene::Scene> m_scene;
    std::unique_ptr<LlDrawing> m_draw;
    QStringList m_messages;

    scene::Scene &s() { return *m_scene; }
    LlDrawing &draw() { return *m_draw; }

    void click(double x, double z)
    {
        draw().mouseMove(x, z);
        draw().mouseDown(Qt::LeftButton, x, z);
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
        m_scene = std::make_unique<scene::Scene>(*m_base.workspace);
        m_draw = std::make_unique<LlDrawing>(*m_scene);
        m_messages.clear();
    }

    // The pending segment: turns kept to the classes of the type, the first segment on 45 degrees,
    // lengths on the grid, MinSegLen after the first, a base of 450..600 made 530.
    void pendingSegment_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("lastAngle");
        QTest::addColumn<QPointF>("mouse");
        QTest::addColumn<double>("cornerClass");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QString>("status");
        // The anchor is (1000, 0); the last segment (when there is one) ran along +X.
        QTest::newRow("first segment snapped to the axis")
            << Plinth << 20 << -999.f << QPointF(2000, 30) << 0.0 << QPointF(2000, 0) << "Длина 100 см";
        QTest::newRow("first segment on the diagonal") << Plinth << 20 << -999.f << QPointF(1700, 720) << 0.0
                                                       << QPointF(1707.107, 707.107) << "Длина 100 см";
        QTest::newRow("right angle") << Plinth << 20 << 0.f << QPointF(1020, 500) << 90.0
                                     << QPointF(1000, 500) << "Длина 50 см";
        QTest::newRow("the other right angle")
            << Plinth << 20 << 0.f << QPointF(980, -430) << 270.0 << QPointF(1000, -440) << "Длина 44 см";
        QTest::newRow("doubling back becomes a right angle")
            << Plinth << 20 << 0.f << QPointF(500, 0) << 90.0 << QPointF(1000, 500) << "Длина 50 см";
        QTest::newRow("straight on becomes an eighth turn")
            << Plinth << 20 << 0.f << QPointF(2000, 0) << 135.0 << QPointF(1707.107, 707.107)
            << "Длина 100 см";
        QTest::newRow("an eighth turn of a railing") << Railing << 45 << 0.f << QPointF(1500, 500) << 135.0
                                                     << QPointF(1494.975, 494.975) << "Длина 70 см";
        QTest::newRow("worktop plinth: 40 degrees become a right angle")
            << DeskPlinth << 35 << 0.f << QPointF(1700, 600) << 90.0 << QPointF(1000, 920) << "Длина 92 см";
        QTest::newRow("base: 40 degrees the other way become a right angle")
            << Base << 50 << 0.f << QPointF(1700, -600) << 270.0 << QPointF(1000, -920) << "Длина 92 см";
        QTest::newRow("railing: never shorter than two shoulders after the first")
            << Railing << 45 << 0.f << QPointF(1010, 40) << 90.0 << QPointF(1000, 120) << "Длина 12 см";
        QTest::newRow("the first railing segment has no minimum")
            << Railing << 45 << -999.f << QPointF(1040, 0) << 0.0 << QPointF(1040, 0) << "Длина 4 см";
        QTest::newRow("a base of 500 becomes 530")
            << Base << 50 << -999.f << QPointF(1500, 0) << 0.0 << QPointF(1530, 0) << "Длина 53 см";
        QTest::newRow("a base of 600 stays")
            << Base << 50 << -999.f << QPointF(1600, 0) << 0.0 << QPointF(1600, 0) << "Длина 60 см";
    }
    void pendingSegment()
    {
        QFETCH(int, object);
        QFETCH(int, type);
        QFETCH(float, lastAngle);
        QFETCH(QPointF, mouse);
        QFETCH(double, cornerClass);
        QFETCH(QPointF, end);
        QFETCH(QString, status);
        QVERIFY(draw().choose(object, type));
        draw().FirstClick(1000, 0);
        draw().maker().LastAngle = lastAngle;
        draw().PreviewLlSegment(mouse.x(), mouse.y());
        const LlPendingSegment &p = draw().pendingSegment();
        QCOMPARE(p.cornerClass, cornerClass);
        QVERIFY2(std::abs(p.end.x() - end.x()) < 0.01 && std::abs(p.end.y() - end.y()) < 0.01,
                 qPrintable(QStringLiteral("%1, %2").arg(p.end.x()).arg(p.end.y())));
        QCOMPARE(draw().statusText(),
                 app::FromDotDecimal(status.section(' ', 1, 1)).prepend("Длина ") + " см");
        // The outline is the closed rectangle of the item's width beside the segment.
        QCOMPARE(p.outline.size(), 5);
        QCOMPARE(p.outline.first(), p.outline.last());
    }

    // An outer corner moves the start of the pending segment by the item's width.
    void outerCornerShiftsTheStart()
    {
        QVERIFY(draw().choose(Plinth, 20));
        draw().FirstClick(1000, 0);
        draw().maker().LastAngle = 0;
        draw().PreviewLlSegment(980, -430);
        const LlPendingSegment &p = draw().pendingSegment();
        QCOMPARE(p.cornerClass, 270.0);
        QVERIFY(std::abs(p.startOffset[0] - 16) < 1e-6 && std::abs(p.startOffset[1] + 16) < 1e-6);
        QCOMPARE(p.outline.first(), QPointF(984, 16));
    }

    // A plinth clicked from the front-left corner of one cabinet to the front-right corner of the
    // next: set back under the fronts, ended 16 further at the front corner on finishing.
    void plinthAlongTwoCabinets()
    {
        addCabinet(s(), 0, 0, 600, 560);
        addCabinet(s(), 600, 0, 1200, 560);
        QVERIFY(draw().choose(Plinth, 20));
        click(20, 580);
        QCOMPARE(draw().anchor(), QPointF(0, 506));
        click(1190, 520);
        QCOMPARE(draw().piecesMade(), 1);
        QVERIFY(draw().maker().FrontCorner);
        QVERIFY(draw().finish(true));
        QVERIFY(!draw().pending());
        const std::vector<int> pieces = recordsOfKind(s(), 20);
        QCOMPARE(int(pieces.size()), 1);
        const SceneObj &p = s().SceneObjs[size_t(pieces[0])];
        QCOMPARE(p.Depth, 1200); // 1184 clicked, 16 more at the front corner
        QCOMPARE(p.LlGroup, 1);
        QVERIFY(p.Selected);
        QCOMPARE(s().LlGroupCount, 1);
    }

    // A railing drawn with a turn: holders on both pieces, a corner element, joints at the turn,
    // two plugs for the group; the pieces keep to whole right angles.
    void railingWithATurn()
    {
        QVERIFY(draw().choose(Railing, 45));
        click(0, 0);
        click(1000, 10);
        click(1010, 800);
        QCOMPARE(draw().piecesMade(), 2);
        QVERIFY(draw().finish(true));
        QCOMPARE(countKind(s(), 45), 2);
        QCOMPARE(countKind(s(), scene::KindLlCorner), 1);
        QVERIFY(countKind(s(), scene::KindLlHolder) >= 4);
        QVERIFY(countKind(s(), scene::KindLlJoint) >= 2);
        const int item = scene::FindLlItem(s(), 1);
        QVERIFY(item >= 0);
        QCOMPARE(s().LlItems[size_t(item)].PlugCount, 2.f);
        for (int i : recordsOfKind(s(), 45))
            QCOMPARE(s().SceneObjs[size_t(i)].turnDegrees() % 90, 0);
        for (const SceneObj &o : s().SceneObjs)
            QCOMPARE(o.LlGroup, 1);
    }

    // Clicking a base back onto the first end leg of its own chain closes and finishes it.
    void baseClosesOnItsFirstLeg()
    {
        QVERIFY(draw().choose(Base, 50));
        click(0, 0);
        click(1200, 0);
        click(1200, 1200);
        const std::vector<int> legs = recordsOfKind(s(), scene::KindLegEnd);
        QVERIFY(!legs.empty());
        const QPoint first(s().SceneObjs[size_t(legs.front())].X, s().SceneObjs[size_t(legs.front())].Z);
        click(first.x(), 1200);
        QVERIFY(draw().pending());
        draw().mouseMove(first.x(), first.y());
        QVERIFY(draw().mouseDown(Qt::LeftButton, first.x(), first.y()));
        QVERIFY(!draw().pending());
        // Four sides, the last one back to the start of the first.
        const std::vector<int> sides = recordsOfKind(s(), 50);
        QCOMPARE(int(sides.size()), 4);
        for (int i : sides)
            QCOMPARE(s().SceneObjs[size_t(i)].turnDegrees() % 90, 0);
        QVERIFY(countKind(s(), scene::KindLegEnd) >= 4);
    }

    // Clicks that make no piece: the same point again, a chain finished before its first
    // segment. Nothing is built, no group is used up, nothing is said.
    void clicksThatMakeNothing()
    {
        QVERIFY(draw().choose(Plinth, 20));
        click(100, 100);
        click(100, 100);
        QCOMPARE(draw().piecesMade(), 0);
        QVERIFY(draw().pending());
        QCOMPARE(s().LlGroupCount, 0);
        QVERIFY(!draw().finish(true));
        QCOMPARE(s().SceneCount(), 0);
        QVERIFY(m_messages.isEmpty());
    }

    // Through the design controller: choosing the item selects tool 3, the chain is one undo
    // step, the status bar shows the pending length, the right button finishes and leaves the tool.
    void chainIsOneUndoStep()
    {
        Port port;
        scene::DesignController ctl(s(), port);
        port.ctl = &ctl;
        QCOMPARE(ctl.ObjectAccepted(Socle, 60), scene::InsertOutcome::DrawingTool);
        QCOMPARE(ctl.tools().Tool, int(scene::ToolItem));
        QCOMPARE(ctl.tools().ToolKind, 60);
        ctl.itemMouseDown(Qt::LeftButton, 0, 0);
        ctl.itemMouseMove(1000, 0);
        QCOMPARE(port.status, QStringLiteral("Длина 100 см"));
        QCOMPARE(ctl.pendingItemOutline().size(), 5);
        ctl.itemMouseDown(Qt::LeftButton, 1000, 0);
        ctl.itemMouseMove(1000, 800);
        ctl.itemMouseDown(Qt::LeftButton, 1000, 800);
        QVERIFY(!ctl.history().canUndo());
        QVERIFY(ctl.itemMouseUp(Qt::RightButton, 1000, 800, 0));
        QCOMPARE(ctl.tools().Tool, int(scene::ToolMove));
        QVERIFY(ctl.pendingItemOutline().isEmpty());
        QCOMPARE(countKind(s(), 60), 2);
        QCOMPARE(countKind(s(), scene::KindSocleCorner), 1);
        QCOMPARE(ctl.history().stack().count(), 1);
        ctl.cmdUndo();
        for (const SceneObj &o : s().SceneObjs)
            QVERIFY(o.Deleted || o.LlGroup == 0);
        QCOMPARE(s().LlGroupCount, 0);
        ctl.cmdRedo();
        QCOMPARE(countKind(s(), 60), 2);
        QCOMPARE(s().LlGroupCount, 1);

        // Choosing another item in the middle of a chain completes that chain as a step of its own.
        ctl.ObjectAccepted(Socle, 60);
        ctl.itemMouseDown(Qt::LeftButton, 0, 2000);
        ctl.itemMouseMove(1000, 2000);
        ctl.itemMouseDown(Qt::LeftButton, 1000, 2000);
        ctl.ObjectAccepted(Plinth, 20);
        QCOMPARE(ctl.history().stack().count(), 2);
        ctl.itemMouseDown(Qt::LeftButton, 0, 3000);
        ctl.itemMouseMove(800, 3000);
        ctl.itemMouseDown(Qt::LeftButton, 800, 3000);
        QVERIFY(ctl.itemMouseUp(Qt::RightButton, 800, 3000, 0));
        QCOMPARE(ctl.history().stack().count(), 3);
        QCOMPARE(countKind(s(), 60), 3);
        QCOMPARE(countKind(s(), 20), 1);
        QCOMPARE(s().LlGroupCount, 3);
    }

    // The leg slider: a middle leg goes where the mouse is along its base, the base's cut lengths
    // follow.
    void slidingALeg()
    {
        QVERIFY(draw().choose(Base, 50));
        click(0, 0);
        click(1600, 0);
        QVERIFY(draw().finish(true));
        const std::vector<int> middle = recordsOfKind(s(), scene::KindLegMiddle);
        QVERIFY(!middle.empty());
        const int leg = middle.front();
        const int piece = s().SceneObjs[size_t(leg)].Parent;
        for (SceneObj &o : s().SceneObjs)
            o.Selected = false;
        s().SceneObjs[size_t(leg)].Selected = true;
        const int before = s().SceneObjs[size_t(leg)].X;
        const double target = before < 800 ? 700 : 900;
        QVERIFY(draw().slideCompanion(target, 40));
        const SceneObj &l = s().SceneObjs[size_t(leg)];
        QVERIFY2(std::abs(l.X - target) <= 40, qPrintable(QString::number(l.X)));
        QCOMPARE(l.Z, s().SceneObjs[size_t(piece)].Z);
        const SceneObj &p = s().SceneObjs[size_t(piece)];
        QCOMPARE(p.PieceCount, int(p.PieceLen.size()));
        QVERIFY(!draw().slideCompanion(l.X, l.Z)); // already there
    }
};

QTEST_GUILESS_MAIN(LlDrawTest)
#include "lldraw_test.moc"
