// The customer's specification of an order of 60 cabinets in an L-shaped room: the lines, the
// kitchen's description, the plan, elevation and 3D line pictures, the workbook and the PDF beside
// it, without the coloured 3D picture. Target: under 1.5 s. Also 20 and 120 cabinets, to show how
// the time grows with the order.

#include "benchdemo.h"
#include "database.h"
#include "orderheader.h"
#include "orderlines.h"
#include "programbuilders.h"
#include "specification.h"
#include "workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base = bench::OpenDemoBase(dir.path());
    if (!base) return 1;
    bench::DemoWorkspace ws(*base);
    for (int cabinets : {20, 60, 120}) {
        scene::Scene s(ws.workspace);
        if (!bench::BuildLOrder(s, cabinets)) return 1;
        orders::OrderLines lines;
        orders::ReFillData(s, lines);
        orders::OrderHeader h = orders::NewOrderHeader(
            app::session(), orders::ReadRoomDefaults(ws.workspace.database()), QDate::currentDate());
        h.nr = 1;
        h.name = QStringLiteral("Заказ для замера");
        std::vector<double> picturesMs, writeMs, wholeMs;
        // The first document of the process loads fonts, the PDF writer and the picture codecs: one
        // untimed run before the first size keeps that out of its figures.
        const bool first = cabinets == 20;
        for (int run = first ? -1 : 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            const orders::SpecificationInput in =
                orders::PrepareSpecification(s, h, lines, QStringLiteral("Дизайнер"), false, {});
            const double prepared = double(t.nsecsElapsed()) / 1e6;
            QString error;
            if (!orders::WriteSpecification(in, dir.filePath(QStringLiteral("spec.xlsx")), &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            const double whole = double(t.nsecsElapsed()) / 1e6;
            if (run < 0) continue;
            picturesMs.push_back(prepared);
            writeMs.push_back(whole - prepared);
            wholeMs.push_back(whole);
        }
        std::printf(
            "%3d cabinets: lines, description and pictures %.0f ms, workbook and PDF %.0f ms, whole %.0f "
            "ms (median of 5; target 1500 ms for 60)\n",
            cabinets, bench::median(picturesMs), bench::median(writeMs), bench::median(wholeMs));
        std::fflush(stdout);
    }
    base.reset();
    return 0;
}
