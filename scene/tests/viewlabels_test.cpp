// Names written on the objects of the plan and the elevations: each inside its object's outline, clear of
// the handles and of the other names, wrapped, made smaller or shortened when it does not fit.
#include "labellayout.h"
#include "scene.h"
#include "toolstate.h"
#include "viewtestscene.h"
#include "viewtransform.h"

#include <QtTest>
#include <optional>

using namespace scene;

namespace
{

// A handle of w x h mm on the front of a head, its middle at x (scene), height above the floor y.
void addHandle(scene::Scene &scene, int head, int x, int y, int w = 100, int h = 20)
{
    const SceneObj &hd = scene.SceneObjs[size_t(head)];
    const int frontZ = hd.Z + int(hd.Views[0].Outline[2].v);
    const int i = scene.AppendObj();
    SceneObj &p = scene.SceneObjs[size_t(i)];
    p.IsPart = true;
    p.Parent = head;
    p.Kind = KindHandle;
    p.X = x;
    p.Y = -y;
    p.Z = frontZ;
    ObjFace f;
    const float hw = w / 2.0f, hh = h / 2.0f;
    f.V = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 30}, {-hw, hh, 30}};
    p.Faces.push_back(f);
    p.FaceCount = 1;
}

bool inside(const QPolygonF &area, const QRectF &box)
{
    for (const QPointF &p : area)
        if (p.x() < box.left() - 0.5 || p.x() > box.right() + 0.5 || p.y() < box.top() - 0.5 ||
            p.y() > box.bottom() + 0.5)
            return false;
    return true;
}

bool overlap(const QPolygonF &a, const QPolygonF &b)
{
    const QRectF common = a.intersected(b).boundingRect();
    return common.width() > 0.5 && common.height() > 0.5;
}

// Every label inside its room, none over another or over a handle.
void checkLayout(scene::Scene &scene, const LabelLayout &layout, const std::vector<PlacedLabel> &labels)
{
    const std::vector<QRectF> handles = layout.handleBoxes();
    for (size_t i = 0; i < labels.size(); ++i) {
        const PlacedLabel &l = labels[i];
        const QRectF room = layout.roomOf(scene.SceneObjs[size_t(l.index)]);
        QVERIFY2(inside(l.area(), room), qPrintable(l.lines.join('|')));
        for (size_t j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!overlap(l.area(), labels[j].area()),
                     qPrintable(l.lines.join('|') + " / " + labels[j].lines.join('|')));
        for (const QRectF &h : handles)
            QVERIFY2(!overlap(l.area(), QPolygonF(h)), qPrintable(l.lines.join('|')));
    }
}

const PlacedLabel *labelOf(const std::vector<PlacedLabel> &labels, int index)
{
    for (const PlacedLabel &l : labels)
        if (l.index == index) return &l;
    return nullptr;
}

ViewTransform pictureView(const scene::Scene &scene, int dimension)
{
    ViewTransform v(dimension);
    v.setPicSize(1424, 968);
    v.optFit(scene, 1424, 968);
    return v;
}

} // namespace

class ViewLabelsTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }
private slots:
    void init()
    {
        m_fixture.emplace();
        tools = {};
        scene().ClearScene();
        scene().session().CtrMode = false;
        viewtest::rectRoom(scene(), 0, 0, 3600, 2400, 2600);
    }

    // A row of base cabinets with their handles at the top of the doors, near the middle, and wall
    // cabinets above; the names are those of the catalogue or longer.
    void frontRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::newRow("short names") << "Н600 две двери" << 600;
        QTest::newRow("long names") << "Шкаф нижний 600, две двери, под мойку" << 600;
        QTest::newRow("narrow cabinets") << "Н300 одна дверь" << 300;
        QTest::newRow("one long word") << "Шкафнижнийсполкамиидверями" << 400;
    }
    void frontRow()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        std::vector<int> heads;
        for (int x = width / 2; x + width / 2 <= 3600; x += width) {
            const int base = viewtest::addBox(scene(), x, 280, width, 820, 560, name);
            addHandle(scene(), base, x - 40, 760);
            addHandle(scene(), base, x + 40, 760);
            heads.push_back(base);
            heads.push_back(viewtest::addBox(scene(), x, 160, width, 720, 320, name, 1400));
        }
        const ViewTransform view = pictureView(scene(), ViewFront);
        const float m = std::min(view.ViewScale(), 0.3f);
        const LabelLayout layout(scene(), view, 75 * m, 33 * m);
        const auto labels = layout.build();
        checkLayout(scene(), layout, labels);
        // Every cabinet is wide enough to carry a name, at least shortened.
        QCOMPARE(int(labels.size()), int(heads.size()));
    }

    // In the plan a wall cabinet covers the back of the base cabinet under it: each name stays in its own
    // cabinet, the base cabinet's in the part the wall cabinet leaves free.
    void planWallOverBase()
    {
        const int base = viewtest::addBox(scene(), 300, 280, 600, 820, 560, "Н600 две двери");
        const int wall = viewtest::addBox(scene(), 300, 160, 600, 720, 320, "В600 две двери", 1400);
        const int tall =
            viewtest::addBox(scene(), 900, 280, 600, 2100, 560, "П600 пенал 2100 с длинным названием");
        const ViewTransform view = pictureView(scene(), ViewPlan);
        const float m = std::min(view.ViewScale(), 0.3f);
        const LabelLayout layout(scene(), view, 75 * m, 33 * m);
        const auto labels = layout.build();
        checkLayout(scene(), layout, labels);
        const PlacedLabel *b = labelOf(labels, base), *w = labelOf(labels, wall), *t = labelOf(labels, tall);
        QVERIFY(b && w && t);
        QVERIFY(b->area().boundingRect().top() >= layout.roomOf(scene().SceneObjs[size_t(wall)]).bottom());
        QVERIFY(t->lines.size() > 1 || t->font.pixelSize() < b->font.pixelSize()); // wrapped or smaller
    }

    // Turned objects write along their turn, still inside their outline.
    void planTurned_data()
    {
        QTest::addColumn<int>("quarter");
        QTest::addColumn<double>("angle");
        QTest::newRow("quarter") << 1 << 90.0;
        QTest::newRow("half") << 2 << 0.0;
        QTest::newRow("three quarters") << 3 << -90.0;
    }
    void planTurned()
    {
        QFETCH(int, quarter);
        QFETCH(double, angle);
        const int i = viewtest::addBox(scene(), 1800, 1200, 800, 820, 560, "Н800 две двери");
        viewtest::turnQuarters(scene().SceneObjs[size_t(i)], quarter);
        const ViewTransform view = pictureView(scene(), ViewPlan);
        const LabelLayout layout(scene(), view, 75 * 0.3f, 33 * 0.3f);
        const auto labels = layout.build();
        QCOMPARE(int(labels.size()), 1);
        QCOMPARE(labels[0].angle, angle);
        checkLayout(scene(), layout, labels);
    }

    // The selection's label is placed after the others, so the background keeps its labels where they are
    // while the selection moves, and the selection's label keeps off them.
    void selectionAfterBackground()
    {
        const int a = viewtest::addBox(scene(), 300, 280, 600, 820, 560, "Н600 две двери");
        const int b = viewtest::addBox(scene(), 300, 160, 600, 720, 320, "В600 две двери", 1400);
        scene().SceneObjs[size_t(a)].Selected = true;
        const ViewTransform view = pictureView(scene(), ViewPlan);
        const LabelLayout layout(scene(), view, 75 * 0.3f, 33 * 0.3f);
        const auto labels = layout.build();
        QCOMPARE(int(labels.size()), 2);
        QCOMPARE(labels[0].index, b);
        QCOMPARE(labels[1].index, a);
        QVERIFY(labels[1].selected);
        checkLayout(scene(), layout, labels);
    }

    // A drawer cabinet: the name keeps off the handle in the top drawer and off the drawer fronts' edges.
    void keepsOffLevelLines()
    {
        const int i = viewtest::addBox(scene(), 300, 280, 600, 820, 560, "Н600 три ящика");
        ObjView &front = scene().SceneObjs[size_t(i)].Views[1];
        for (float y : {392.0f, 672.0f})
            front.addLine(-300, y, 300, y);
        addHandle(scene(), i, 300, 742);
        const ViewTransform view = pictureView(scene(), ViewFront);
        const LabelLayout layout(scene(), view, 75 * 0.3f, 33 * 0.3f);
        const auto labels = layout.build();
        QCOMPARE(int(labels.size()), 1);
        checkLayout(scene(), layout, labels);
        const QRectF box = labels[0].area().boundingRect();
        for (float y : {392.0f, 672.0f}) {
            const double py = view.toPixel(0, -y).y();
            QVERIFY2(box.top() > py || box.bottom() < py, qPrintable(QString::number(y)));
        }
    }

    // The kept layout is the one build() makes, and is made again only when a record or the view changed.
    void cacheLaysOutOnlyAfterAChange()
    {
        for (int k = 0; k < 5; ++k)
            viewtest::addBox(scene(), 400 + 600 * k, 300, 600, 850, 560, "Шкаф нижний 600 две двери");
        ViewTransform view = pictureView(scene(), ViewPlan);
        const QRectF visible(0, 0, 1424, 968);
        const float fh = 75 * view.ViewScale(), fw = 33 * view.ViewScale();
        auto same = [&](const std::vector<PlacedLabel> &a, const std::vector<PlacedLabel> &b) {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (a[i].index != b[i].index || a[i].lines != b[i].lines || a[i].centre != b[i].centre ||
                    a[i].size != b[i].size || a[i].angle != b[i].angle || a[i].font != b[i].font)
                    return false;
            return true;
        };
        LabelCache cache;
        QVERIFY(same(cache.all(scene(), view, fh, fw, visible),
                     LabelLayout(scene(), view, fh, fw).build(visible)));
        QCOMPARE(cache.layoutCount(), 1);
        QVERIFY(!cache.all(scene(), view, fh, fw, visible).empty());
        QCOMPARE(cache.layoutCount(), 1);

        scene().SceneObjs[2].X += 10;
        QVERIFY(same(cache.all(scene(), view, fh, fw, visible),
                     LabelLayout(scene(), view, fh, fw).build(visible)));
        QCOMPARE(cache.layoutCount(), 2);
        view.setOrigin(view.OriginX() + 1, view.OriginY());
        cache.all(scene(), view, fh, fw, visible);
        QCOMPARE(cache.layoutCount(), 3);

        // The selection pass places the selection as build() does over the background's labels.
        scene().SceneObjs[2].Selected = true;
        const std::vector<PlacedLabel> background = cache.all(scene(), view, fh, fw, visible);
        scene().SceneObjs[2].X += 200;
        std::vector<PlacedLabel> expected;
        for (const PlacedLabel &l : LabelLayout(scene(), view, fh, fw).build(visible, &background))
            if (l.selected) expected.push_back(l);
        QVERIFY(same(cache.selection(scene(), view, fh, fw, visible), expected));
        QCOMPARE(expected.size(), size_t(1));
    }

    void tooSmallForAName()
    {
        viewtest::addBox(scene(), 1000, 280, 60, 820, 560, "Н600 две двери");
        const ViewTransform view = pictureView(scene(), ViewFront);
        QVERIFY(LabelLayout(scene(), view, 75 * 0.3f, 33 * 0.3f).build().empty());
    }
};

QTEST_MAIN(ViewLabelsTest)
#include "viewlabels_test.moc"
