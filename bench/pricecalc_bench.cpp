// Time of deriving a price list from a base list of 200,000 prices (CalcPrices): into an empty
// list (every record new), again with other percentages (every record changed) and once more
// (nothing changes). Target: under 2 s. Then the growth with the size of the base list.

#include "database.h"
#include "demodata.h"
#include "pricecalc.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <memory>

namespace
{

// Fills a fresh base folder with count objects of four types (one per section) and their prices
// in list 1.
bool makeBase(const QString &path, int count, std::unique_ptr<db::Database> &base)
{
    QString err;
    if (!app::CreateDemoBase(path, {}, &err)) {
        std::fprintf(stderr, "demo base: %s\n", qPrintable(err));
        return false;
    }
    app::session().BasePath = path;
    base = app::OpenBase(app::session());
    if (!base) return false;
    db::Database &d = *base;
    db::Transaction tx(d);
    for (int t = 1; t <= 4; ++t)
        d.execute(QStringLiteral("insert into objtype (Nr, Name, Part) values (?, ?, ?)"),
                  {900 + t, QStringLiteral("Тип %1").arg(t), t});
    const QVariant now = db::now();
    for (int k = 1; k <= count; ++k) {
        const int nr = 100000 + k;
        d.execute(
            QStringLiteral("insert into object (Nr, Art, Name, Type, Grp, Unit) values (?, ?, ?, ?, 0, 1)"),
            {nr, QStringLiteral("A%1").arg(k), QStringLiteral("Объект %1").arg(k), 901 + k % 4});
        d.execute(QStringLiteral("insert into price (pricegroup, object, Price, CurrencyType, dtchange) "
                                 "values (1, ?, ?, ?, ?)"),
                  {nr, k % 7 == 0 ? 3.4 : 10.0 + k % 500, k % 3, now});
    }
    tx.commit();
    return true;
}

// Wall-clock and processor seconds of one derivation (the machine may be shared: the processor time
// is what the derivation itself costs).
QString run(scene::Workspace &workspace, const std::array<double, 4> &factors)
{
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    if (orders::CalcPrices(workspace, 1, 3, factors) != orders::CalcResult::Done)
        return QStringLiteral("failed");
    return QStringLiteral("%1 (%2)")
        .arg(double(timer.nsecsElapsed()) / 1e9, 0, 'f', 3)
        .arg(double(std::clock() - cpu) / CLOCKS_PER_SEC, 0, 'f', 3);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    app::setMessageHandler([](const QString &text, short icon, short, const QString &) {
        if (icon == app::IconCritical) std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return short(6);
    });
    std::printf("seconds wall-clock (processor)\n%10s %16s %16s %16s\n", "prices", "new", "changed", "same");
    for (int count : {25000, 50000, 100000, 200000}) {
        QTemporaryDir dir;
        std::unique_ptr<db::Database> base;
        if (!makeBase(dir.path(), count, base)) return 1;
        QString fresh, changed, same;
        {
            scene::Workspace workspace(*base, app::session());
            workspace.database().execute(QStringLiteral("delete from price where pricegroup = 3"));
            fresh = run(workspace, {1.1, 1.2, 1.3, 1.4});
            changed = run(workspace, {1.2, 1.3, 1.4, 1.5});
            same = run(workspace, {1.2, 1.3, 1.4, 1.5});
        }
        std::printf("%10d %16s %16s %16s\n", count, qPrintable(fresh), qPrintable(changed), qPrintable(same));
        base.reset();
    }
    std::printf("target: 200000 prices under 2 s\n");
    return 0;
}
