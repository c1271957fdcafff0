// The accounting export of 1,000 orders with 30 priced lines each (Cyrillic notes, three
// currencies, all three sections) into a Windows-1251 file. Target: under 1 s.

#include "benchdemo.h"
#include "database.h"
#include "export1c.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    auto database = db::Database::create(dir.filePath(QStringLiteral("Data.db")));
    // The order count comes from the first argument, else 1000; an argument that is not a number
    // gives 0 orders.
    const int orders = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000;
    const int lines = 30;
    QElapsedTimer t;
    // This timer first measures writing the data, then is restarted for each export.
    t.start();
    {
        // All orders and lines go in one transaction, committed once at the end.
        db::Transaction tx(*database);
        database->execute(QStringLiteral("insert into setup (filialnr) values (?)"), {3});
        database->execute(QStringLiteral("insert into unit (Nr, Name) values (?, ?), (?, ?)"),
                          {1, QStringLiteral("шт"), 2, QStringLiteral("м")});
        for (int i = 1; i <= orders; ++i) {
            database->execute(
                QStringLiteral("insert into orders (Nr, Num, Dat, Name, addr, phone, ready, add1rate, "
                               "dis1rate, add3rate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {i, 10000 + i, QDate(2026, 1, 1).addDays(i % 300), QStringLiteral("Заказчик %1").arg(i),
                 QStringLiteral("ул. Садовая, %1").arg(i % 90), QStringLiteral("555-01-%1").arg(i % 100),
                 true, 2.5, 7, 10});
            for (int k = 0; k < lines; ++k)
                database->execute(
                    QStringLiteral(
                        "insert into OrderItem (OrderNr, Side, Art, Amnt, Price, AddSum, CurrencyType, "
                        "Unit, Width, Height, Depth, LeftRight, Special, CntLeggs, Note) values "
                        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {i, 1 + k % 3, QStringLiteral("%1.%2").arg(100 + k).arg(i % 7), 1 + k % 4, 123.45 + k,
                     k % 5, k % 3, 1 + k % 2, 600, 720, 560, k % 3, k % 2 == 0, 4,
                     QStringLiteral("Фасад «Модерн», белый")});
        }
        tx.commit();
    }
    std::printf("%d orders of %d lines written in %.0f ms\n", orders, lines, double(t.elapsed()));

    // Orders are numbered 1 to orders, so every order written is exported.
    std::vector<qint32> nrs;
    for (int i = 1; i <= orders; ++i)
        nrs.push_back(i);
    const QString out = dir.filePath(QStringLiteral("1c.txt"));
    std::vector<double> times;
    exchange::Export1CResult r;
    // Five runs write to the same path; the median of their times is reported, and the counts come
    // from the last run.
    for (int run = 0; run < 5; ++run) {
        t.restart();
        r = exchange::Export1C(*database, nrs, out);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        // A failed export stops the bench with code 1; missing the target does not change the exit
        // code.
        if (!r.ok) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(r.error));
            return 1;
        }
    }
    std::printf("export of %d orders (%d lines, %lld bytes): median %.0f ms   target < 1000 ms\n",
                r.ordersWritten, r.itemsWritten, QFileInfo(out).size(), bench::median(times));
    return 0;
}
