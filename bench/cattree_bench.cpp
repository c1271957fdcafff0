// Opening the catalogue tree on a suite with 100 models: building the tree, the tiles of the suite's
// type (pictures cached from the earlier opening) and drawing them. Plain figures, median of runs.
// Target: under 200 ms for the whole opening.

#include "benchdemo.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "ftree.h"
#include "settings.h"
#include "startup.h"
#include "tilebox.h"
#include "tilepicturecache.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Models written into the suite; Group is both the group number the objects belong to and the name
// of their picture folder.
constexpr int Models = 100;
constexpr int Group = 40;

void fillSuite(db::Database &d, const QString &base)
{
    // All rows go in one transaction, committed only after the last picture is saved.
    db::Transaction t(d);
    d.execute(
        "insert into ObjGroup (Nr, Name, Suite, InGroup, Deleted) values (?, 'Большой гарнитур', 9, 0, 0)",
        {Group});
    QDir().mkpath(base + QStringLiteral("/pictures/%1").arg(Group));
    for (int i = 0; i < Models; ++i) {
        // Model numbers run 1000 to 1099; each object gets 5000 more, 6000 to 6099, and points
        // back at its model and at Group.
        const int m = 1000 + i;
        d.execute(
            "insert into objmodel (Nr, Name, Type, Width, Height, Depth) values (?, ?, 1, 600, 820, 560)",
            {m, QStringLiteral("Модель %1").arg(m)});
        d.execute(
            "insert into object (Nr, Art, Name, Type, Grp, Model, Deleted) values (?, ?, ?, 1, ?, ?, 0)",
            {5000 + m, QStringLiteral("A%1").arg(m), QStringLiteral("Объект %1").arg(m), Group, m});
        QImage img(75, 75, QImage::Format_RGB32);
        img.fill(QColor(0xE7, 0xEF, 0xEF));
        QPainter p(&img);
        // The rectangle shifts by i % 20 pixels, x from 10 to 29, so the pictures are not all
        // identical.
        p.drawRect(10 + i % 20, 10, 40, 55);
        p.end();
        img.save(base + QStringLiteral("/pictures/%1/%2.bmp").arg(Group).arg(m));
    }
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display Qt is pointed at the offscreen platform; a value already set by the caller
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> database = bench::OpenDemoBase(dir.path());
    // Exit code 1 means the demo base could not be opened, 2 that the median missed the 200 ms
    // target.
    if (!database) return 1;
    scene::Workspace workspace(*database, app::session());
    fillSuite(*database, dir.path());

    // The node id is built from Group, "sog40t1" here; the same id is chosen in the warm-up and in
    // every timed run.
    const QString node = QStringLiteral("sog%1t1").arg(Group);
    std::vector<double> tree, tiles, paint, total;
    int shown = 0;
    double cold = 0;
    {
        // The first opening decodes the pictures; the figures are for the openings after it.
        QElapsedTimer t;
        // Measured once, outside the medians: opening, choosing the node and drawing, with the
        // pictures not yet in the cache.
        t.start();
        fTree w(workspace);
        w.ShowForInsert();
        w.ChooseNode(node);
        w.Pic->render();
        cold = t.nsecsElapsed() / 1e6;
        w.hide();
    }
    // Decode count after the warm-up; the printout subtracts it, so it shows only decodes made by
    // the 15 timed runs.
    const int decodes = catalogue::TilePictureCache::instance().decodeCount();
    for (int run = 0; run < 15; ++run) {
        // A fresh window each run, so each timed opening builds its tree from scratch, while the
        // picture cache, a single instance, stays warm.
        fTree w(workspace);
        QElapsedTimer all;
        all.start();
        QElapsedTimer t;
        t.start();
        w.LoadTree();
        tree.push_back(t.nsecsElapsed() / 1e6);
        w.show();
        t.restart();
        w.ChooseNode(node);
        tiles.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const QImage img = w.Pic->render();
        // processEvents is inside the draw timing, so queued work of the shown window counts too.
        QApplication::processEvents();
        paint.push_back(t.nsecsElapsed() / 1e6);
        total.push_back(all.nsecsElapsed() / 1e6);
        // The tile count of the last run is the one printed.
        shown = w.tiles()->count();
        w.hide();
    }
    std::printf(
        "catalogue tree on a suite of %d models (%d tiles, pictures cached: %d decodes after warm-up)\n",
        Models, shown, catalogue::TilePictureCache::instance().decodeCount() - decodes);
    std::printf("  build tree        %8.2f ms (median of %zu)\n", bench::median(tree), tree.size());
    std::printf("  build tiles       %8.2f ms\n", bench::median(tiles));
    std::printf("  draw tiles        %8.2f ms\n", bench::median(paint));
    std::printf("  whole opening     %8.2f ms   (target < 200 ms)\n", bench::median(total));
    std::printf("  first opening     %8.2f ms   (pictures decoded from disk, new window)\n", cold);
    return bench::median(total) < 200 ? 0 : 2;
}
