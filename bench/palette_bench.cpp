// Opening the material picker on a palette of 500 materials: reading the palette, laying out and
// drawing the grid, with a fresh picker each time (as a modal caller gets) and with one reused
// picker (as the modeless colour buttons use it). Plain figures, median of runs.
// Target: under 50 ms for an opening.

#include "benchdemo.h"
#include "button.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "fpalette.h"
#include "materials.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Materials is the number of colours written, and Palette is the palette number used both when
// filling and when the picker is given its list.
constexpr int Materials = 500;
constexpr int Palette = 50;

void fillPalette(db::Database &d)
{
    db::Transaction t(d);
    // One palette row, then 500 colour rows numbered on from NewMaterialNr. Names carry the index
    // padded to three digits, and the channels are i, 7i and 13i modulo 256; for example, i = 20
    // gives (20, 140, 4).
    d.execute("insert into palette (Nr, Name, Type) values (?, 'Большая палитра', 3)", {Palette});
    const std::int32_t first = catalogue::NewMaterialNr(d);
    for (int i = 0; i < Materials; ++i)
        d.execute("insert into palcolor (Nr, Palette, Name, Art, Color) values (?, ?, ?, ?, ?)",
                  {first + i, Palette, QStringLiteral("Декор %1").arg(i, 3, 10, QLatin1Char('0')),
                   QStringLiteral("D%1").arg(i), catalogue::Rgb(i % 256, (i * 7) % 256, (i * 13) % 256)});
    t.commit();
}

// Times activation, joining the controls, loading the palette, a grab that renders the widget to a
// pixmap, and the pending events. The picker is then hidden for the next opening, and the result
// is -1 when nothing was drawn.
double openOnce(fPalette &picker, Button &button, QLabel &label)
{
    QElapsedTimer t;
    t.start();
    picker.setPaletteActive(true);
    picker.SetJoinedControls(&button, &label, false);
    picker.SetAdmCPal(catalogue::PaletteList{Palette}, Palette);
    const QPixmap drawn = picker.grab();
    QApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    picker.hide();
    return drawn.isNull() ? -1 : ms;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set only when none is given in the environment, so a platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> database = bench::OpenDemoBase(dir.path());
    if (!database) return 1;
    scene::Workspace workspace(*database, app::session());
    fillPalette(*database);

    Button button;
    QLabel label;
    label.setProperty("Tag", QStringLiteral("0"));
    std::vector<double> fresh, reused;
    int cells = 0;
    // Each of the 21 pickers is created and destroyed within its iteration; the cell count
    // reported is that of the last one.
    for (int run = 0; run < 21; ++run) {
        fPalette picker(workspace);
        fresh.push_back(openOnce(picker, button, label));
        cells = int(picker.cells().size());
    }
    {
        fPalette picker(workspace);
        // The first opening of the reused picker is not recorded, so the reused figures leave out
        // that picker's first-opening cost.
        openOnce(picker, button, label);
        for (int run = 0; run < 21; ++run)
            reused.push_back(openOnce(picker, button, label));
    }
    std::printf("material picker on a palette of %d materials (%d cells shown)\n", Materials, cells);
    std::printf("  new picker each time : median %.2f ms, worst %.2f ms\n", bench::median(fresh),
                *std::max_element(fresh.begin(), fresh.end()));
    std::printf("  one reused picker    : median %.2f ms, worst %.2f ms\n", bench::median(reused),
                *std::max_element(reused.begin(), reused.end()));
    // Met only when both medians are under 50 ms; the worst figures do not count.
    std::printf("  target under 50 ms: %s\n",
                bench::median(fresh) < 50 && bench::median(reused) < 50 ? "met" : "NOT met");
    return 0;
}
