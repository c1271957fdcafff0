// The orders list with 100,000 stored orders: reading the list when it is shown, and one keystroke
// in the find box (the search, the list's new order and the grid following), for names and
// numbers. Target: under 20 ms a keystroke.

#include "database.h"
#include "forder.h"
#include "utilities.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

// The order count comes from the first argument, or 100000 without one; a non-numeric argument
// converts to 0 and writes no orders.
int main(int argc, char **argv)
{
    // Set before QApplication is constructed, because the platform is chosen when the application
    // starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    auto database = db::Database::create(dir.filePath(QStringLiteral("Data.db")));
    const QStringList names = {QStringLiteral("Иванов"),   QStringLiteral("Петрова"),
                               QStringLiteral("Сидоров"),  QStringLiteral("Кузнецов"),
                               QStringLiteral("Смирнова"), QStringLiteral("Орлов"),
                               QStringLiteral("Волкова"),  QStringLiteral("Зайцев")};
    const int n = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QElapsedTimer t;
    t.start();
    {
        // All inserts share one transaction that is committed once, so the write time covers a
        // single commit.
        db::Transaction tx(*database);
        // The fixed seed gives the same names and suffix numbers on every run, so the typed
        // searches match the same rows each time.
        QRandomGenerator rnd(7);
        // Num is 100000 + i, so with the default count the numbers run from 100001 to 200000 and
        // the typed "150000" matches a stored number. Dat cycles through 2500 consecutive days.
        for (int i = 1; i <= n; ++i)
            database->execute(
                QStringLiteral("insert into orders (Nr, Num, Dat, Name) values (?, ?, ?, ?)"),
                {i, 100000 + i, QDate(2020, 1, 1).addDays(i % 2500),
                 names[int(rnd.bounded(names.size()))] + QStringLiteral(" %1").arg(rnd.bounded(100000))});
        tx.commit();
    }
    std::printf("%d orders written in %.0f ms\n", n, double(t.elapsed()));

    {
        // The list lives in its own scope, so this times only reload, and the list is gone before
        // the form is opened.
        orders::OrdersList list(*database);
        t.restart();
        list.reload();
        std::printf("orders read and ordered both ways: %.1f ms\n", double(t.nsecsElapsed()) / 1e6);
    }
    orders::fOrder w(*database);
    t.restart();
    w.show();
    QApplication::processEvents();
    std::printf("list shown (read, sorted, grid): %.1f ms\n", double(t.nsecsElapsed()) / 1e6);

    // Clears the find box, then sends one KeyPress per character, carrying that character as the
    // event text, and times each key together with the events it triggers.
    auto typeText = [&](const QString &text) {
        std::vector<double> times;
        w.tFind()->clear();
        for (const QChar ch : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            t.restart();
            QCoreApplication::sendEvent(w.tFind(), &key);
            QApplication::processEvents();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        return times;
    };
    for (const QString &text :
         {QStringLiteral("кузнецов 5"), QStringLiteral("150000"), QStringLiteral("орлов 1")}) {
        const std::vector<double> times = typeText(text);
        std::printf(
            "typing \"%s\": first key %.2f ms (may switch the order), then worst %.2f ms   target < 20 ms\n",
            qPrintable(text), times.front(), *std::max_element(times.begin() + 1, times.end()));
    }
    return 0;
}
