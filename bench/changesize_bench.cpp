// Speed of resizing a cabinet: a base 800 with two framed fronts and handles made 50 mm wider and
// back again, and a refused resize that changes nothing.

#include "changesize.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
#include "objsketch.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace geometry;

namespace
{

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    scene::Scene scene(&app::session());
    QCoreApplication app(argc, argv);
    app::setMessageHandler([](const QString &text, short, short, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return short(6);
    });
    QTemporaryDir dir;
    QString err;
    if (!app::CreateDemoBase(dir.path(), {FillDemoCatalogue}, &err)) {
        std::fprintf(stderr, "demo base: %s\n", qPrintable(err));
        return 1;
    }
    app::session().BasePath = dir.path();
    if (!app::OpenDataBase()) return 1;
    app::session().PriceList = 1;

    const int cabinet = demo::object(demo::SuiteProvence, demo::Base800);
    scene.ClearScene();
    const int head = LoadCatalogueObject(scene, cabinet, scene::Placement{}).index;
    if (head < 0) return 1;
    std::printf("records of one cabinet: %d (head and parts)\n", scene.SceneCount());

    QElapsedTimer t;
    std::vector<double> widths;
    for (int i = 0; i < 200; ++i) {
        t.restart();
        const ResizeResult r = ChangeWidth(scene, head, i % 2 ? 800 : 850);
        widths.push_back(t.nsecsElapsed() / 1e6);
        if (!r.ok() || !r.changed) {
            std::fprintf(stderr, "resize: %s\n", qPrintable(r.reason));
            return 1;
        }
    }
    std::printf("ChangeWidth of a base 800, two framed fronts with handles (median of 200): %.3f ms   "
                "target < 5 ms\n",
                median(widths));

    std::vector<double> drawing;
    for (int i = 0; i < 50; ++i) {
        t.restart();
        scene::CalcObj2Mem(scene, head, true);
        drawing.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  the head's full line drawing, CalcObj2Mem (median of 50): %.3f ms\n", median(drawing));

    std::vector<double> widthDrawing;
    for (int i = 0; i < 50; ++i) {
        t.restart();
        scene::CalcObj2MemResized(scene, head, 0, 0);
        widthDrawing.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  the drawing a width change needs, CalcObj2MemResized (median of 50): %.3f ms\n",
                median(widthDrawing));

    std::vector<double> all;
    for (int i = 0; i < 50; ++i) {
        t.restart();
        const bool big = i % 2 == 0;
        ChangeSize(scene, head, big ? 900 : 800, big ? 900 : 820, big ? 600 : 560);
        all.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("ChangeSize of width, height and depth together (median of 50): %.3f ms\n", median(all));

    std::vector<double> refused;
    for (int i = 0; i < 200; ++i) {
        t.restart();
        const ResizeResult r = ChangeWidth(scene, head, 150);
        refused.push_back(t.nsecsElapsed() / 1e6);
        if (r.ok()) return 1;
    }
    std::printf("refused ChangeWidth (median of 200): %.3f ms\n", median(refused));
    scene.ClearScene();
    app::CloseDataBase();
    return 0;
}
