// The reference-book editor on a book of 20,000 objects: opening the grid of their makets and of
// their prices (the window's click on the node, the query, the model and the first painting of
// the grid), and committing a price typed into the grid. Plain figures, median of runs.
// Targets: opening under 200 ms, committing a price under 5 ms.

#include "benchdemo.h"
#include "database.h"
#include "digit.h"
#include "fsetup.h"
#include "setupeditor.h"
#include "workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace
{

// Each of these objects gets Nr 100000 + i, so the book holds Nr 100000 to 119999.
constexpr int Objects = 20000;
// Nr of the one group every inserted object goes into; the node keys in main are built from it,
// e.g. "sog40t1mdl".
constexpr int Group = 40;

// Adds one group, then an object row and a list-1 price per object, all in one transaction so the
// 40,000 inserts commit once. Model cycles 1 to 30 (i = 29 gives 30, i = 30 gives 1 again) and the
// price is 100 + i % 500, so at most 599.
void fillBook(db::Database &d)
{
    db::Transaction t(d);
    d.execute(
        "insert into ObjGroup (Nr, Name, Suite, InGroup, Deleted) values (?, 'Большой гарнитур', 1, 0, 0)",
        {Group});
    for (int i = 0; i < Objects; ++i) {
        const int nr = 100000 + i;
        d.execute(
            "insert into object (Nr, Art, Name, Type, Grp, Model, Deleted) values (?, ?, ?, 1, ?, ?, 0)",
            {nr, QStringLiteral("A%1").arg(nr), QStringLiteral("Объект %1").arg(nr), Group, 1 + i % 30});
        d.execute("insert into price (pricegroup, object, Price, CurrencyType) values (1, ?, ?, 0)",
                  {nr, 100 + i % 500});
    }
    t.commit();
}

// Returns the milliseconds from the click on key until the grid's viewport has been painted.
double open(app::fSetup &w, const QString &key, const QString &other)
{
    w.ClickNode(other); // another book first, so that the click loads this one
    // Lets the click on the other node finish its queued work before the timer starts, so that
    // work is not counted.
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    w.ClickNode(key);
    // repaint() paints at once rather than scheduling a paint, so the first painting of the grid
    // falls inside the timing.
    w.TDB->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen only when no platform was chosen, so setting QT_QPA_PLATFORM runs the benchmark on
    // a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> database = bench::OpenDemoBase(dir.path());
    if (!database) return 1;
    scene::Workspace workspace(*database, app::session());
    fillBook(*database);

    app::fSetup w(workspace);
    // The window lives on main's stack; closing it must not make Qt delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1280, 900);
    w.show();
    QApplication::processEvents();
    const QString makets = QStringLiteral("sog%1t1mdl").arg(Group);
    const QString prices = QStringLiteral("sog%1t1prc1").arg(Group);
    const QString small = QStringLiteral("padd1");

    std::vector<double> openMakets, openPrices, commit, store;
    for (int run = 0; run < 9; ++run)
        openMakets.push_back(open(w, makets, small));
    for (int run = 0; run < 9; ++run)
        openPrices.push_back(open(w, prices, small));
    // Read after the price grid was opened last, so it is that grid's row count; the commit loops
    // below pick rows modulo it.
    const int rows = w.TDB->model()->rowCount();
    std::vector<double> query, coreOpen;
    // Splits the open cost: the bare maket query, then the editor's own click and view without the
    // window's painting.
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer t;
        t.start();
        auto rs = database->query(
            "select object.Nr, object.Art, object.Name, objmodel.Nr, objmodel.Name from object "
            "left join objmodel on object.Model=objmodel.Nr where object.Grp=? and "
            "object.Type=? order by object.Name, object.Nr",
            {Group, 1});
        query.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        w.editor().ClickNode(small);
        w.editor().ClickNode(makets);
        w.editor().ShowView();
        coreOpen.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  maket query alone     %8.2f ms; the editor's view %8.2f ms\n", bench::median(query),
                bench::median(coreOpen));
    // Leaves the price grid open for the commits that follow.
    w.ClickNode(prices);

    for (int run = 0; run < 41; ++run) {
        // Rows are taken in steps of 487, wrapping: run 1 is row 487, run 2 row 974.
        const int row = (run * 487) % rows;
        w.TDB->setCurrentIndex(w.TDB->model()->index(row, 2));
        w.CellAction(2);
        // Each typed price is 1000 + run, above every price fillBook wrote, so the count below
        // finds them.
        w.digit->setText(QString::number(1000 + run));
        QElapsedTimer t;
        t.start();
        w.CommitPrice();
        w.TDB->viewport()->repaint();
        commit.push_back(t.nsecsElapsed() / 1e6);
    }
    // The store alone (the editor's write, without the window's row and painting).
    for (int run = 0; run < 41; ++run) {
        // Rows stepped by 331; the editor's own CommitPrice is timed without the window's current
        // row or repaint.
        const std::int32_t nr = w.editor().grid()->row((run * 331) % rows)->nr;
        QElapsedTimer t;
        t.start();
        w.editor().CommitPrice(nr, QString::number(2000 + run));
        store.push_back(t.nsecsElapsed() / 1e6);
    }
    // The floor: one row written in its own transaction, the disk's durable commit.
    std::vector<double> bare;
    for (int run = 0; run < 41; ++run) {
        QElapsedTimer t;
        t.start();
        // Each iteration writes one row in its own transaction, so every timing includes one
        // commit.
        db::Transaction tr(*database);
        database->execute("update price set dtchange=? where pricegroup=1 and object=?",
                          {db::now(), 100000 + run});
        tr.commit();
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    // fillBook's prices stop at 599, so only prices committed above count here; an object
    // committed twice counts once.
    const int stored = int(app::NzL(database->scalar(
        "select count(*) from price where Price>=1000 and object>=100000 and pricegroup=1")));

    std::printf("reference-book editor on %d objects (%d rows in the price grid, %d prices committed)\n",
                Objects, rows, stored);
    std::printf("  open the maket grid   %8.2f ms (median of %zu)   (target < 200 ms)\n",
                bench::median(openMakets), openMakets.size());
    std::printf("  open the price grid   %8.2f ms (median of %zu)   (target < 200 ms)\n",
                bench::median(openPrices), openPrices.size());
    std::printf("  commit a typed price  %8.2f ms (median of %zu)   (target < 5 ms)\n", bench::median(commit),
                commit.size());
    std::printf("  of which the store    %8.2f ms (median of %zu)\n", bench::median(store), store.size());
    std::printf("  a bare one-row commit %8.2f ms (median of %zu)   (the disk's durable write)\n",
                bench::median(bare), bare.size());
    // Exit code 2 marks a missed target, apart from 1 for a failed setup; the store and bare
    // figures are informative only.
    const bool ok =
        bench::median(openMakets) < 200 && bench::median(openPrices) < 200 && bench::median(commit) < 5;
    return ok ? 0 : 2;
}
