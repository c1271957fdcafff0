// Two designs in one process: each scene is built, priced and drawn on its own, and work on one
// never reaches the other (records, makers' tables, listeners, session, pictures).

#include "builders.h"
#include "codes.h"
#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "demodata.h"
#include "designcommands.h"
#include "frontrec.h"
#include "handlerec.h"
#include "programbuilders.h"
#include "room.h"
#include "scene.h"
#include "selection.h"
#include "settings.h"
#include "startup.h"
#include "viewpicture.h"
#include "viewtransform.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace geometry;

namespace
{

struct Placed {
    int offset; // the demo object within its suite
    float x, z;
};

// Three cabinets of a suite along the back wall.
const Placed kKitchenA[] = {
    {demo::Base600, 300, 300}, {demo::Drawers600, 900, 300}, {demo::Wall600, 300, 300}};
const Placed kKitchenB[] = {{demo::Base800, 400, 300}, {demo::Tall600, 1200, 300}, {demo::Wall800, 400, 300}};

struct CountingListener : scene::SceneListener {
    int calls = 0;
    void sceneCleared() override { ++calls; }
    void objectAppended(int) override { ++calls; }
    void objectDeleted(int) override { ++calls; }
    void objectMeshChanged(int) override { ++calls; }
    void objectMoved(int) override { ++calls; }
    void roomChanged() override { ++calls; }
};

// The price of a scene: the catalogue price of every live head, as the order lines will sum it.
double priceOf(const scene::Scene &s)
{
    double sum = 0;
    for (const scene::SceneObj &o : s.SceneObjs)
        if (!o.Deleted && !o.IsPart) sum += o.Price;
    return sum;
}

// The plan as the pictures of the documents draw it (with nothing selected).
QImage planOf(scene::Scene &s)
{
    scene::ClearSelection(s);
    return scene::ViewPicture::render(s, scene::ViewTransform(scene::ViewPlan));
}

} // namespace

class TwoScenesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<geomtest::DemoBase> m_base;
    ProgramBuilders m_builders;

    int build(scene::Scene &s, int suite, const Placed (&kitchen)[3])
    {
        scene::MakeRectRoom(s, 3000, 2400);
        int built = 0;
        for (const Placed &p : kitchen) {
            scene::Placement at;
            at.x = p.x;
            at.z = p.z;
            const scene::BuildResult r =
                m_builders.loadObject(s, demo::object(suite, p.offset), scene::ModelMaket, at);
            if (r.ok()) ++built;
        }
        return built;
    }

private slots:
    void initTestCase()
    {
        m_base = std::make_unique<geomtest::DemoBase>();
        QString err;
        QVERIFY2(m_base->open(&err), qPrintable(err));
    }
    void cleanupTestCase() { m_base.reset(); }

    void scenesStayApart()
    {
        // Two sessions: the second scene prices by another list.
        app::Session sessionA = m_base->session;
        sessionA.PriceList = 1;
        app::Session sessionB = m_base->session;
        sessionB.PriceList = 2;
        scene::Workspace workspaceA(m_base->database(), sessionA), workspaceB(m_base->database(), sessionB);
        scene::Scene a(workspaceA), b(workspaceB);
        CountingListener heardA, heardB;
        a.addListener(&heardA);
        b.addListener(&heardB);

        QCOMPARE(build(a, demo::SuiteProvence, kKitchenA), 3);
        const int recordsA = a.SceneCount();
        const size_t frontsA = a.Fronts.size(), handlesA = a.Handles.size(), wallsA = a.Walls.size();
        const double priceA = priceOf(a);
        const QImage pictureA = planOf(a);
        const int heardByA = heardA.calls;
        QVERIFY(priceA > 0);
        QVERIFY(!pictureA.isNull());
        QCOMPARE(heardB.calls, 0);

        // The second design is built, drawn, changed and emptied without touching the first.
        QCOMPARE(build(b, demo::SuiteModern, kKitchenB), 3);
        QVERIFY(priceOf(b) > 0);
        QVERIFY(planOf(b) != pictureA);
        scene::DeleteObject(b, 0);
        b.ClearScene();
        QVERIFY(heardB.calls > 0);

        QCOMPARE(heardA.calls, heardByA);
        QCOMPARE(a.SceneCount(), recordsA);
        QCOMPARE(a.Fronts.size(), frontsA);
        QCOMPARE(a.Handles.size(), handlesA);
        QCOMPARE(a.Walls.size(), wallsA);
        QCOMPARE(priceOf(a), priceA);
        QCOMPARE(planOf(a), pictureA);
        QCOMPARE(a.session().PriceList, short(1));
        QCOMPARE(&a.session(), &sessionA);
        a.removeListener(&heardA);
        b.removeListener(&heardB);
    }

    void samePricedAloneAsBesideAnother()
    {
        // The price and the picture of a design do not depend on another scene existing.
        app::Session session = m_base->session;
        session.PriceList = 1;
        scene::Workspace workspace(m_base->database(), session);
        scene::Scene alone(workspace);
        QCOMPARE(build(alone, demo::SuiteProvence, kKitchenA), 3);
        scene::Scene other(workspace), again(workspace);
        QCOMPARE(build(other, demo::SuiteModern, kKitchenB), 3);
        QCOMPARE(build(again, demo::SuiteProvence, kKitchenA), 3);
        QCOMPARE(priceOf(again), priceOf(alone));
        QCOMPARE(again.SceneCount(), alone.SceneCount());
        QCOMPARE(planOf(again), planOf(alone));
    }
};

QTEST_MAIN(TwoScenesTest)
#include "twoscenes_test.moc"
