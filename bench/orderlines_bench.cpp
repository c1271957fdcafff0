// Time of building the order's lines from a kitchen of sixty catalogue cabinets with their fronts
// and handles (ReFillData with the totals). Target: under 5 ms. Then the growth with the size of
// the scene: the same cabinets repeated (equal lines merge) and every cabinet of its own article
// (each one a line of its own).

#include "benchdemo.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
#include "orderlines.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace demo = geometry::demo;

namespace
{

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median time of one rebuild, ms.
double timeRebuild(const scene::Scene &scene, orders::OrderLines &lines, int runs)
{
    std::vector<double> t;
    QElapsedTimer timer;
    for (int k = 0; k < runs; ++k) {
        timer.restart();
        orders::ReFillData(scene, lines);
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(t);
}

int lineCount(const orders::OrderLines &lines)
{
    int n = 0;
    for (const auto &s : lines.Sections)
        n += int(s.Lines.size());
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    app::setMessageHandler([](const QString &text, short, short, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return short(6);
    });
    QTemporaryDir dir;
    QString err;
    if (!app::CreateDemoBase(dir.path(), {geometry::FillDemoCatalogue}, &err)) {
        std::fprintf(stderr, "demo base: %s\n", qPrintable(err));
        return 1;
    }
    app::session().BasePath = dir.path();
    std::unique_ptr<db::Database> base = app::OpenBase(app::session());
    if (!base) return 1;
    bench::DemoWorkspace ws(*base);
    app::session().PriceList = 1;
    app::session().CurrRate = {90, 98, 1};

    scene::Scene scene(ws.workspace);
    const int models[] = {demo::Base800, demo::Base600, demo::Drawers600,
                          demo::Wall600, demo::Wall800, demo::Tall600};
    for (int k = 0; k < 60; ++k) {
        const int obj = demo::object(k % 2 ? demo::SuiteModern : demo::SuiteProvence, models[k % 6]);
        if (!geometry::LoadCatalogueObject(scene, obj,
                                           {600 + float(k % 10) * 820, 0, 1000 + float(k / 10) * 640, 0, 0})
                 .ok()) {
            std::fprintf(stderr, "could not load cabinet %d\n", obj);
            return 1;
        }
    }
    int heads = 0, handles = 0;
    for (const scene::SceneObj &o : scene.SceneObjs) {
        heads += o.IsHead;
        handles += o.Kind == scene::KindHandle;
    }
    // Some made to order, so that both merging paths run.
    for (int k = 0, h = 0; k < scene.SceneCount(); ++k)
        if (scene.SceneObjs[size_t(k)].IsHead && ++h % 5 == 0) scene.SceneObjs[size_t(k)].Width += 50;

    orders::OrderLines lines;
    lines.section(3).Lines.push_back(
        orders::AccessoryLine(ws.workspace.database(), demo::HandleBar, 1, QStringLiteral("Ручки")));
    const double t60 = timeRebuild(scene, lines, 200);
    std::printf("scene: %d records, %d cabinets, %d handles -> %d lines, to pay %.0f\n", scene.SceneCount(),
                heads, handles, lineCount(lines), lines.ToPay);
    std::printf("ReFillData, 60 cabinets: median %.3f ms   target < 5 ms\n", t60);

    // Growth: the records repeated k times, with equal articles (merging) and each its own article.
    const std::vector<scene::SceneObj> objects = scene.SceneObjs;
    std::printf("%8s %10s %16s %18s\n", "records", "cabinets", "merged, ms", "all distinct, ms");
    for (int times : {1, 2, 4, 8, 16}) {
        scene.SceneObjs.clear();
        for (int k = 0; k < times; ++k)
            scene.SceneObjs.insert(scene.SceneObjs.end(), objects.begin(), objects.end());
        const double merged = timeRebuild(scene, lines, 50);
        int n = 0;
        for (scene::SceneObj &o : scene.SceneObjs)
            if (o.IsHead) o.Art += QString::number(++n);
        const double distinct = timeRebuild(scene, lines, 20);
        std::printf("%8d %10d %16.3f %18.3f\n", scene.SceneCount(), heads * times, merged, distinct);
    }
    scene.SceneObjs.clear();
    base.reset();
    return 0;
}
