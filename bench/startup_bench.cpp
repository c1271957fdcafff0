// Start-up to the start screen on the demo base: opening the database with every start-up cursor,
// reading the rates, and building the start screen. Reports the process's own (CPU) time.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "fpreface.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <ctime>

// Counts CPU time of the whole process, all threads, so time spent waiting on the disk or sleeping
// is left out.
static double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

int main(int argc, char **argv)
{
    // Taken before QApplication exists so the last report covers Qt start-up and the demo base
    // creation too.
    const double processStart = cpuSeconds();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    QString error;
    if (!app::CreateDemoBase(dir.path(), {geometry::FillDemoCatalogue}, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    app::session().BasePath = dir.path();
    QTextStream out(stdout);
    const int runs = 20;
    double best = 1e9, total = 0;
    for (int i = 0; i < runs; ++i) {
        const double t0 = cpuSeconds();
        // Each run opens the base afresh, so every run pays the whole open with its start-up
        // cursors.
        std::unique_ptr<db::Database> base = app::OpenBase(app::session());
        if (!base) return 1;
        {
            // The inner scope destroys the start screen and workspace before the time is read, so
            // their teardown is counted and ends before base.reset().
            scene::Workspace workspace(*base, app::session());
            orders::fPreFace preface(workspace);
            preface.show();
            QApplication::processEvents();
        }
        const double t = cpuSeconds() - t0;
        base.reset();
        // Best is the least of the 20 runs, the mean is total / 20.
        best = std::min(best, t);
        total += t;
    }
    out << "open database + all cursors + start screen: best " << best * 1000 << " ms, mean "
        << total / runs * 1000 << " ms of CPU (target under 500 ms)" << Qt::endl;
    out << "process CPU time until here, including Qt start-up and demo base creation: "
        << (cpuSeconds() - processStart) * 1000 << " ms" << Qt::endl;
    return 0;
}
