// A printed price list of 5,000 free objects on the demo base: gathering the lines (one query per
// type, the price looked up per object) and writing the workbook. Target: under 2 s for the
// whole document.

#include "benchdemo.h"
#include "database.h"
#include "printprices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> base = bench::OpenDemoBase(dir.path());
    if (!base) return 1;
    db::Database &d = *base;
    const int n = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 5000;
    {
        // Appliances, hoods and handles: three blocks, some objects without a price in list 1.
        db::Transaction tx(d);
        const int types[] = {6, 9, 4};
        for (int i = 0; i < n; ++i) {
            const int nr = 100000 + i;
            d.execute(QStringLiteral("insert into object (Nr, Art, Name, Type, Grp) values (?, ?, ?, ?, ?)"),
                      {nr, QStringLiteral("B-%1").arg(i), QStringLiteral("Изделие %1").arg((i * 7919) % n),
                       types[i % 3], 33});
            if (i % 10 != 0)
                d.execute(
                    QStringLiteral(
                        "insert into price (pricegroup, object, Price, CurrencyType) values (?, ?, ?, ?)"),
                    {1, nr, 10.0 + i % 500, i % 3});
        }
        tx.commit();
    }
    std::vector<double> times;
    qint64 size = 0;
    for (int run = 0; run < 5; ++run) {
        const QString path = dir.filePath(QStringLiteral("prices.xlsx"));
        QElapsedTimer t;
        t.start();
        QString error;
        if (!orders::WriteWholePriceList(d, 1, 0, path, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        size = QFileInfo(path).size();
    }
    std::printf("price list of %d objects (+ demo free objects), %lld bytes: median %.0f ms, worst %.0f ms"
                "   target < 2000 ms\n",
                n, size, bench::median(times), *std::max_element(times.begin(), times.end()));
    base.reset();
    return 0;
}
