// A resize draws anew only the sketches the change can alter: whatever it keeps must be what a
// full recomputation of every side gives, for every kind of demo cabinet and each axis, including
// a change that makes the changed size the largest one (the sketch raster grows with it). Cabinets
// stand unturned: a turned one's sketches drawn at its angle differ from those drawn at 0 degrees
// in the last bits whichever way the resize draws them.

#include "changesize.h"
#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
#include "objsketch.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace geometry;

class ResizeSketchTest : public QObject
{
    Q_OBJECT
    std::optional<scene::Scene> m_fixture;
    scene::Scene &scene() { return *m_fixture; }
    std::unique_ptr<geomtest::DemoBase> m_base;

private slots:
    void init()
    {
        m_base = std::make_unique<geomtest::DemoBase>();
        {
            QString err;
            QVERIFY2(m_base->open(&err), qPrintable(err));
        }
        m_fixture.emplace(*m_base->workspace);
        app::setMessageHandler([](const QString &, short, short, const QString &) { return short(6); });
    }
    void cleanup()
    {
        m_fixture.reset();
        app::setMessageHandler({});
        m_fixture.emplace();
        m_base.reset();
    }

    void keptSketchesMatchAFullDrawing_data()
    {
        QTest::addColumn<int>("cabinet");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("change");
        const struct {
            const char *name;
            int offset;
        } cabinets[] = {{"base 800", demo::Base800},
                        {"drawers", demo::Drawers600},
                        {"wall glazed", demo::WallGlazed600},
                        {"wall open", demo::WallOpen800},
                        {"tall", demo::Tall600}};
        for (const auto &c : cabinets) {
            for (int axis = 0; axis < 3; ++axis) {
                QTest::addRow("%s axis %d", c.name, axis) << c.offset << axis << 50;
                QTest::addRow("%s axis %d smaller", c.name, axis) << c.offset << axis << -60;
            }
        }
        QTest::newRow("base 800 wider than tall") << int(demo::Base800) << 0 << 1200;
    }
    void keptSketchesMatchAFullDrawing()
    {
        QFETCH(int, cabinet);
        QFETCH(int, axis);
        QFETCH(int, change);
        const scene::BuildResult b =
            LoadCatalogueObject(scene(), demo::object(demo::SuiteProvence, cabinet), scene::Placement{});
        QVERIFY2(b.ok(), qPrintable(b.reason));
        const int head = b.index;
        const scene::SceneObj &h = scene().SceneObjs[size_t(head)];
        float size[3] = {float(h.Width), float(h.Height), float(h.Depth)};
        size[axis] += float(change);
        const ResizeResult r = ChangeSize(scene(), head, size[0], size[1], size[2]);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QVERIFY(r.changed);
        const std::array<scene::ObjView, scene::ViewCount> kept = scene().SceneObjs[size_t(head)].Views;
        scene::CalcObj2Mem(scene(), head, true);
        const std::array<scene::ObjView, scene::ViewCount> &full = scene().SceneObjs[size_t(head)].Views;
        for (int v = 0; v < 5; ++v)
            QVERIFY2(kept[size_t(v)] == full[size_t(v)], qPrintable(QStringLiteral("view %1").arg(v)));
    }
};

QTEST_MAIN(ResizeSketchTest)
#include "resizesketch_test.moc"
