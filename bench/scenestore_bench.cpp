// Storing and loading an order's scene: cabinets of both demo suites with their fronts and
// handles in an L-shaped room with a podium. The store writes every row in one transaction; the
// load empties the scene and rebuilds every cabinet through the maket loader; the order store
// (StoreOrder) writes the order's row, the scene and one OrderItem row per line of the title
// sheet. Targets for 60 cabinets: scene store under 100 ms, load under 300 ms, order store under
// 100 ms. Also run for 20 and 120 cabinets to show how the times grow with the order, and for 60
// cabinets with a worktop pair, a plinth and a railing along each of their four rows.

#include "benchdemo.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "desk.h"
#include "longlength.h"
#include "maketloader.h"
#include "orderheader.h"
#include "orderlines.h"
#include "orderstore.h"
#include "room.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace demo = geometry::demo;

namespace
{

// One straight run of a long-length item, finished as the drawing tool finishes a chain.
bool addRun(scene::Scene &s, int objectNr, int type, QPointF a, QPointF b)
{
    geometry::LongLengthMaker m(s);
    return !m.MakeChain(objectNr, type, {a, b}).empty();
}

// Worktops, plinths and railings along the four rows of cabinets BuildLOrder lays out.
bool addRowItems(scene::Scene &s)
{
    for (int row = 0; row < 4; ++row) {
        const double z = 300 + row * 640;
        for (double x0 : {300.0, 4300.0}) {
            geometry::DeskEditor editor(s);
            if (!editor.NewObject(demo::worktop(0, false, true), x0, z, x0 + 4000, z, nullptr)) return false;
            try {
                editor.Ok();
            } catch (const std::exception &) {
                return false;
            }
        }
        if (!addRun(s, demo::Plinth3000, scene::LlBottomPlinth, {300, z + 600}, {8300, z + 600}) ||
            !addRun(s, demo::Railing, scene::LlRailing, {300, z - 50}, {8300, z - 50}))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base = bench::OpenDemoBase(dir.path());
    if (!base) return 1;
    bench::DemoWorkspace ws(*base);
    ws.workspace.database().execute(
        QStringLiteral("insert into orders (Nr, Num, Name) values (1, 1, 'bench')"));

    const int rounds = 7;
    bool targetsMet = true;
    for (const auto &[cabinets, withItems] : {std::pair{20, false}, {60, false}, {120, false}, {60, true}}) {
        scene::Scene design(ws.workspace);
        if (!bench::BuildLOrder(design, cabinets)) return 1;
        if (withItems && !addRowItems(design)) {
            std::fprintf(stderr, "could not add the worktops and long-length items\n");
            return 1;
        }
        scene::Scene loaded(ws.workspace);
        // A first store and load outside the timing: the sketches of the catalogue objects are
        // prepared by their first build, as a showroom's catalogue has them.
        if (!orders::SaveScene(design, 1).ok || !orders::LoadScene(loaded, 1).ok) {
            std::fprintf(stderr, "store or load failed\n");
            return 1;
        }
        // The order as the title sheet stores it: its lines, with accessories added by hand that grow
        // with the order (hinges, runners, lighting; one line for every two cabinets), as a larger
        // kitchen's do. Equal cabinets merge into one line, so the cabinets alone would not.
        orders::OrderLines lines;
        lines.section(3).Lines.push_back(
            orders::StoredAccessoryLine(ws.workspace.database(), demo::HandleBar, 4, 12.5f, 0, 1, 0));
        for (int k = 0; k < cabinets / 2; ++k)
            lines.section(3).Lines.push_back(orders::StoredAccessoryLine(
                ws.workspace.database(), demo::FirstAccessory + k % 9, float(1 + k % 4), 9.5f, 0, 1, 0));
        orders::ReFillData(design, lines);
        orders::OrderHeader header = orders::NewOrderHeader(
            app::session(), orders::ReadRoomDefaults(ws.workspace.database()), QDate(2026, 12, 13));
        header.name = QStringLiteral("bench %1").arg(cabinets);
        if (!orders::StoreOrder(ws.workspace.database(), design, header, lines).ok) {
            std::fprintf(stderr, "order store failed\n");
            return 1;
        }
        std::vector<double> store, load, orderStore;
        QElapsedTimer t;
        int rows = 0;
        for (int r = 0; r < rounds; ++r) {
            t.restart();
            const orders::SaveSceneResult s = orders::SaveScene(design, 1);
            store.push_back(t.nsecsElapsed() / 1e6);
            if (!s.ok) {
                std::fprintf(stderr, "store failed: %s\n", qPrintable(s.error));
                return 1;
            }
            rows = s.objectRows;
            t.restart();
            const orders::LoadSceneResult l = orders::LoadScene(loaded, 1);
            load.push_back(t.nsecsElapsed() / 1e6);
            if (!l.ok || !l.messages.isEmpty()) {
                std::fprintf(stderr, "load failed: %s %s\n", qPrintable(l.error),
                             qPrintable(l.messages.join(QLatin1Char('\n'))));
                return 1;
            }
            t.restart();
            const orders::StoreOrderResult o =
                orders::StoreOrder(ws.workspace.database(), design, header, lines);
            orderStore.push_back(t.nsecsElapsed() / 1e6);
            if (!o.ok) {
                std::fprintf(stderr, "order store failed: %s\n", qPrintable(o.error));
                return 1;
            }
        }
        const int items =
            ws.workspace.database()
                .scalar(QStringLiteral("select count(*) from OrderItem where OrderNr = ?"), {header.nr})
                .toInt();
        const int fasade = ws.workspace.database()
                               .scalar(QStringLiteral("select count(*) from OrderFasade where OrderNr = 1"))
                               .toInt();
        std::printf(
            "%3d cabinets%s (%d records, %d object rows, %d front rows, %d item rows): store %.1f ms, "
            "load %.1f ms, order store %.1f ms (median of %d)\n",
            cabinets, withItems ? " with worktops, plinths, railings" : "", loaded.SceneCount(), rows, fasade,
            items, bench::median(store), bench::median(load), bench::median(orderStore), rounds);
        if (cabinets == 60)
            targetsMet = targetsMet && bench::median(store) < 100 && bench::median(load) < 300 &&
                         bench::median(orderStore) < 100;
    }
    std::printf("targets for 60 cabinets (store < 100 ms, load < 300 ms, order store < 100 ms): %s\n",
                targetsMet ? "met" : "MISSED");
    base.reset();
    return 0;
}
