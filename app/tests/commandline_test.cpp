// The program's headless runs, started as a separate process: each must end on its own with an
// exit status and its messages on standard error, never wait for a click.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "maketloader.h"
#include "orderheader.h"
#include "orderlines.h"
#include "orderstore.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "exportorders.h"
#include "testfiles.h"
#include "workspace.h"

using namespace app;

namespace
{

// The text the program prints on standard output when an order store begins; waitForStoreStart
// looks for it so that a run can be timed or killed from that moment.
const QString kStoring = QStringLiteral("Сохранение заказа…");

// Starts the program with options on base, headless.
void startProgram(QProcess &p, const QString &base, const QStringList &options)
{
    // The offscreen platform lets the program start without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    // ZOLVIK_PROGRAM is a build-time macro giving the program to start; --base comes before the
    // test's own options.
    p.start(QStringLiteral(ZOLVIK_PROGRAM), QStringList{"--base", base} + options);
}

// Reads the program's standard output until it has said that the store starts.
bool waitForStoreStart(QProcess &p, QString *out)
{
    // Output is collected across reads and the whole buffer is decoded each time, so the text can
    // be found even when it, or one of its UTF-8 characters, is split between reads. A minute with
    // no new output, including after the process has ended, gives false.
    QByteArray bytes;
    while (!QString::fromUtf8(bytes).contains(kStoring)) {
        if (!p.waitForReadyRead(60000)) return false;
        bytes += p.readAllStandardOutput();
    }
    *out = QString::fromUtf8(bytes);
    return true;
}

// A large order of cabinets in rows, stored whole; its Nr.
qint64 storeLargeOrder(db::Database &database, int cabinets)
{
    // Six models used in turn (k % 6); odd k take the modern suite and even k the Provence one.
    const int models[] = {geometry::demo::Base800, geometry::demo::Base600, geometry::demo::Drawers600,
                          geometry::demo::Wall600, geometry::demo::Wall800, geometry::demo::Tall600};
    scene::Workspace sWorkspace(database, app::session());
    scene::Scene s(sWorkspace);
    for (int k = 0; k < cabinets; ++k) {
        // Ten cabinets per row, 820 mm apart in x, with rows 640 mm apart in z; for example k = 23
        // stands at x = 600 + 3·820 = 3060 and z = 1000 + 2·640 = 2280.
        const float x = 600 + float(k % 10) * 820, z = 1000 + float(k / 10) * 640;
        geometry::LoadCatalogueObject(
            s,
            geometry::demo::object(k % 2 ? geometry::demo::SuiteModern : geometry::demo::SuiteProvence,
                                   models[k % 6]),
            scene::Placement{x, 0, z, 0, 0});
    }
    orders::OrderLines lines;
    // The order lines are filled from the scene before the header is made and the order is stored.
    orders::ReFillData(s, lines);
    orders::OrderHeader h =
        orders::NewOrderHeader(app::session(), orders::ReadRoomDefaults(database), QDate::currentDate());
    h.name = QStringLiteral("Большой заказ");
    h.priceListNr = 1;
    const orders::StoreOrderResult r = orders::StoreOrder(database, s, h, lines);
    if (!r.ok) qWarning() << r.error;
    // On a failed store the reason goes to the test log as a warning and -1 is returned, which
    // callers test with source > 0.
    return r.ok ? h.nr : -1;
}

// Runs the program headless on base with options; false when it did not end within a minute.
bool runProgram(const QString &base, const QStringList &options, int *status, QString *out, QString *err)
{
    // The status is the exit code for a normal exit and -1 for a crash. A run still going after 60
    // s is killed and waited for, so no process is left behind, and false is returned.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZOLVIK_PROGRAM), QStringList{"--base", base} + options);
    if (!p.waitForStarted()) return false;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    *out = QString::fromUtf8(p.readAllStandardOutput());
    *err = QString::fromUtf8(p.readAllStandardError());
    return true;
}

} // namespace

// Each slot starts the program as a separate process on a base in a temporary folder and judges it
// only by exit status, standard output and standard error. m_demoBase keeps the base made by
// --create-demo across the rows of listingsEndWithALineBreak.
class CommandLineTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_demoBase;

private slots:
    // damage names how the freshly created base is spoiled before the run: an empty string leaves
    // it sound, droptable drops the price table, and the other names go to damageDatabaseFile.
    void headlessRunsEndWithAStatus_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // part of stdout (status 0) or stderr
        const QString notDb = QStringLiteral("не является базой данных");
        QTest::newRow("start without a screen on an empty file") << "empty" << QStringList{} << 1 << notDb;
        QTest::newRow("start without a screen on a missing table")
            << "droptable" << QStringList{} << 1 << QStringLiteral("нет таблиц: price");
        QTest::newRow("check of a sound base")
            << "" << QStringList{"--check"} << 0 << QStringLiteral("исправна");
        QTest::newRow("check of overwritten data pages")
            << "garbage" << QStringList{"--check"} << 1 << QStringLiteral("повреждена");
        QTest::newRow("compact of an empty file") << "empty" << QStringList{"--compact"} << 1 << notDb;
        QTest::newRow("compact of a missing table")
            << "droptable" << QStringList{"--compact"} << 1 << QStringLiteral("нет таблиц: price");
        QTest::newRow("copy of a missing order")
            << "" << QStringList{"--copy-order", "99"} << 1 << QStringLiteral("Заказ № 99 не найден");
    }
    void headlessRunsEndWithAStatus()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, output);
        QTemporaryDir base;
        QString error;
        QVERIFY2(CreateDemoBase(base.path(), {}, &error), qPrintable(error));
        app::session().BasePath = base.path();
        // The table is dropped through the database layer while the file is still sound;
        // damageDatabaseFile is then called for every row.
        if (damage == "droptable") {
            auto d = db::Database::open(app::session().DatabasePath());
            d->execute("drop table price");
        }
        damageDatabaseFile(app::session().DatabasePath(), damage);
        // A Data.bak with known content is placed first; the last check shows that no run, even a
        // failing one, replaces or changes it.
        const QString bak = app::session().DataFolder() + "/Data.bak";
        writeFile(bak, "the last good database");

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZOLVIK_PROGRAM), QStringList{"--base", base.path()} + options);
        QVERIFY(p.waitForStarted());
        // A run that has not ended within a minute is taken as waiting for input, which these
        // headless runs must never do.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("the program is still waiting after a minute");
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == status, qPrintable(QString::number(p.exitCode()) + "\n" + out + err));
        // A successful run is judged by its standard output, a failing one by its standard error.
        QVERIFY2((status == 0 ? out : err).contains(output), qPrintable(out + err));
        QCOMPARE(readAll(bak), QByteArray("the last good database"));
    }

    // --compact refuses a base another program has open (that program would go on writing to the
    // retired file); --compact and --check put a missing Data.db back as start-up does.
    void compactAndCheckOfABaseInUseOrMissing()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY2(CreateDemoBase(base.path(), {}, &error), qPrintable(error));
        app::session().BasePath = base.path();
        const QString data = app::session().DatabasePath(), folder = app::session().DataFolder();
        int status = -1;
        QString out, err;

        // The test process keeps the base open, so --compact must end with status 1, leave the
        // data file byte for byte as it was and write no Data.bak.
        std::unique_ptr<db::Database> open = OpenBase(app::session());
        QVERIFY(open);
        const QByteArray before = readAll(data);
        QVERIFY(runProgram(base.path(), {"--compact"}, &status, &out, &err));
        QVERIFY2(status == 1, qPrintable(out + err));
        QVERIFY2(err.contains(QStringLiteral("открыта в другой программе")), qPrintable(err));
        QCOMPARE(readAll(data), before);
        QVERIFY(!QFile::exists(folder + "/Data.bak"));
        // Once the base is closed the same --compact succeeds and leaves a Data.bak behind.
        open.reset();
        QVERIFY(runProgram(base.path(), {"--compact"}, &status, &out, &err));
        QVERIFY2(status == 0, qPrintable(out + err));
        QVERIFY(QFile::exists(folder + "/Data.bak"));

        struct Case {
            QString option, leftAs;
        };
        // Each case moves Data.db aside under another name and expects the option to bring it back
        // from that file. Data2.db and the target name are removed first so that the renamed file
        // is the only candidate there.
        for (const Case &c : {Case{"--check", "Data.bak"}, Case{"--compact", "Data2.db"}}) {
            QFile::remove(folder + "/Data2.db");
            QFile::remove(folder + "/" + c.leftAs);
            QVERIFY(QFile::rename(data, folder + "/" + c.leftAs));
            QVERIFY(!QFile::exists(data));
            QVERIFY(runProgram(base.path(), {c.option}, &status, &out, &err));
            QVERIFY2(status == 0, qPrintable(c.option + "\n" + out + err));
            QVERIFY2(err.contains(QStringLiteral("восстановлена из файла")), qPrintable(err));
            QVERIFY(QFile::exists(data));
            const std::unique_ptr<db::Database> restored = OpenBase(app::session());
            QVERIFY(restored);
            // The restored base holds real data: the trader table is not empty.
            QVERIFY(restored->table("trader").recordCount() > 0);
        }
    }

    // --copy-order killed at random moments of its store: the base stays sound, the orders stored
    // before stay, and a new order is there whole or not at all.
    void killedCopyLeavesTheBaseSound()
    {
        QTemporaryDir base;
        QString error;
        // The demo catalogue is filled in so that storeLargeOrder can place catalogue objects.
        QVERIFY2(CreateDemoBase(base.path(), {geometry::FillDemoCatalogue}, &error), qPrintable(error));
        app::session().BasePath = base.path();
        const QString path = app::session().DatabasePath();
        std::unique_ptr<db::Database> open = OpenBase(app::session());
        QVERIFY(open);
        app::session().PriceList = 1;
        // 420 cabinets make 42 rows of ten, an order large enough for its store to take measurable
        // time.
        const qint64 source = storeLargeOrder(*open, 420);
        QVERIFY(source > 0);
        // open is captured by reference, so count always queries the base that is open at the time
        // of the call, which is reopened after each killed run.
        auto count = [&open](const QString &sql, qint64 nr) { return open->scalar(sql, {nr}).toInt(); };
        const QString objRows = QStringLiteral("select count(*) from OrderObj where OrderNr = ?");
        const QString itemRows = QStringLiteral("select count(*) from OrderItem where OrderNr = ?");
        const int sourceObjects = count(objRows, source), sourceItems = count(itemRows, source);
        QVERIFY(sourceObjects >= 420);
        // The base is closed before any child process runs on it.
        open.reset();

        // One whole run: how long the store takes.
        QElapsedTimer whole;
        whole.start();
        qint64 storeMs = 0;
        {
            QProcess p;
            startProgram(p, base.path(), {"--copy-order", QString::number(source)});
            QString out;
            QVERIFY2(waitForStoreStart(p, &out), qPrintable(p.readAllStandardError()));
            QElapsedTimer t;
            t.start();
            QVERIFY(p.waitForFinished(60000));
            storeMs = t.elapsed();
            out += QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(p.exitCode() == 0, qPrintable(out + p.readAllStandardError()));
            QVERIFY2(out.contains(QStringLiteral("Новый заказ: Nr ")), qPrintable(out));
        }
        const qint64 runMs = whole.elapsed();
        // Aims at about 30 s of killed runs, kept between 3 and 12: a 4000 ms run gives 30000 /
        // 4000 = 7 runs, a 20000 ms run gives 1, raised to 3, and a 1000 ms run gives 30, cut to
        // 12.
        const int runs = int(std::clamp<qint64>(30000 / std::max<qint64>(runMs, 1), 3, 12));
        qInfo("a copy of %d objects runs %lld ms, its store %lld ms; %d killed runs", sourceObjects, runMs,
              storeMs, runs);

        // orders is the count expected before the first killed run: the source order and the copy
        // from the timed run. stored counts the killed runs whose copy was committed.
        int orders = 2, stored = 0;
        for (int run = 0; run < runs; ++run) {
            QProcess p;
            startProgram(p, base.path(), {"--copy-order", QString::number(source)});
            QString out;
            QVERIFY2(waitForStoreStart(p, &out), qPrintable(p.readAllStandardError()));
            // The kill comes at a uniform random moment from 0 to storeMs ms after the store
            // began, so across runs it falls early, midway or after the commit.
            const int delay = int(QRandomGenerator::global()->bounded(storeMs + 1));
            QThread::msleep(ulong(delay));
            p.kill();
            p.waitForFinished();

            // db::Database::verify throws on a damaged file; the failure message names the delay
            // that caused it.
            try {
                db::Database::verify(path);
            } catch (const std::exception &e) {
                QFAIL(qPrintable(QStringLiteral("killed after %1 ms: ").arg(delay) +
                                 QString::fromUtf8(e.what())));
            }
            open = OpenBase(app::session());
            QVERIFY(open);
            const int now = open->scalar(QStringLiteral("select count(*) from orders")).toInt();
            // Each killed run may add at most one order, and the count never drops.
            QVERIFY2(now == orders || now == orders + 1, qPrintable(QString::number(now)));
            stored += now - orders;
            orders = now;
            // The source order keeps every object and item row it had before the copies began.
            QCOMPARE(count(objRows, source), sourceObjects);
            QCOMPARE(count(itemRows, source), sourceItems);
            auto rs = open->query(QStringLiteral("select Nr, CntObjects from orders"));
            // Every order, each copy included, must have the source's full object and item counts,
            // so a half-written copy fails here.
            for (; !rs->eof(); rs->moveNext()) {
                const qint64 nr = rs->value(QStringLiteral("Nr")).toLongLong();
                QCOMPARE(rs->value(QStringLiteral("CntObjects")).toInt(), sourceObjects);
                QCOMPARE(count(objRows, nr), sourceObjects);
                QCOMPARE(count(itemRows, nr), sourceItems);
            }
            // The result set is released before the database it was read from is closed.
            rs.reset();
            open.reset();
        }
        qInfo("%d of the killed copies had been stored, %d left nothing", stored, runs - stored);
    }

    // A command line that cannot be run ends at once with status 2, the reason and the options on
    // standard error, and nothing on standard output; --help prints the options and ends with 0.
    // Neither needs a database or a screen.
    void refusedOrHelp_data()
    {
        // A non-zero status expects the reason, an empty line and the usage text, in that order,
        // on standard error; --help or -h expects the usage alone on standard output.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason"); // the first line of standard error
        QTest::newRow("help") << QStringList{"--help"} << 0 << "";
        QTest::newRow("help with a base") << QStringList{"--base", "/nowhere", "-h"} << 0 << "";
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << 2 << "Неизвестный параметр: --frobnicate";
        QTest::newRow("stray argument")
            << QStringList{"--base", "/nowhere", "base"} << 2 << "Неизвестный параметр: base";
        QTest::newRow("report of a negative order") << QStringList{"--report", "-1", "x.xlsx"} << 2
                                                    << "После --report нужны номер заказа и имя файла .xlsx";
        QTest::newRow("copy to another base without an order")
            << QStringList{"--to", "/elsewhere"} << 2 << "Параметр --to указывается вместе с --copy-order";
        QTest::newRow("lines of no number")
            << QStringList{"--order-lines", "abc"} << 2 << "После --order-lines нужен номер заказа";
        QTest::newRow("negative price group")
            << QStringList{"--print-prices", "1", "-5", "p.xlsx"} << 2
            << "После --print-prices нужны прайс-лист (номер или название), номер группы (для объектов "
               "гарнитура) и имя файла .xlsx";
    }
    void refusedOrHelp()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QProcess p;
        // The platform and display variables are removed, so these runs have no screen, and no
        // --base or only a missing folder is given.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZOLVIK_PROGRAM), args);
        QVERIFY(p.waitForStarted());
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("the program is still running after a minute");
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == status, qPrintable(QString::number(p.exitCode()) + "\n" + out + err));
        if (status == 0) {
            QCOMPARE(out, CommandLineUsage());
            QVERIFY2(err.isEmpty(), qPrintable(err));
        } else {
            QVERIFY2(out.isEmpty(), qPrintable(out));
            QCOMPARE(err, reason + "\n\n" + CommandLineUsage());
        }
    }

    // What the program prints on standard output ends with a line break, so that a shell prompt
    // or the next listing starts on a line of its own.
    void listingsEndWithALineBreak_data()
    {
        QTest::addColumn<QStringList>("options"); // OUT stands for a file in a temporary folder
        QTest::newRow("check") << QStringList{"--check"};
        QTest::newRow("order lines") << QStringList{"--order-lines", "1"};
        QTest::newRow("copy of an order") << QStringList{"--copy-order", "1"};
        QTest::newRow("price list by its name") << QStringList{"--print-prices", "Розница", "OUT"};
        QTest::newRow("accounting export") << QStringList{"--export-1c", "1", "OUT"};
    }
    void listingsEndWithALineBreak()
    {
        QFETCH(QStringList, options);
        // The demo base is made once, on the first row, and is kept for the following rows.
        if (!m_demoBase) {
            // The program's own demo base, with its demo orders.
            m_demoBase = std::make_unique<QTemporaryDir>();
            int status = -1;
            QString out, err;
            QVERIFY(runProgram(m_demoBase->path(), {"--create-demo"}, &status, &out, &err));
            QVERIFY2(status == 0, qPrintable(err));
            // The --create-demo listing must also end with a line break.
            QVERIFY(out.endsWith('\n'));
        }
        QTemporaryDir files;
        // The anchored pattern replaces only an argument that is exactly OUT, never one that
        // merely contains it.
        options.replaceInStrings(QRegularExpression("^OUT$"), files.filePath("out"));
        int status = -1;
        QString out, err;
        QVERIFY2(runProgram(m_demoBase->path(), options, &status, &out, &err), "the program did not end");
        QVERIFY2(status == 0, qPrintable(QString::number(status) + "\n" + out + err));
        QVERIFY(!out.isEmpty());
        QVERIFY2(out.endsWith('\n'), qPrintable(out.right(80)));
    }

    // --copy-order NR --to OTHERDIR copies a stored order into another base under that base's
    // numbering; an order that is not there or a catalogue object the other base lacks ends with
    // status 1, the reason on standard error and nothing written into the other base.
    void copyOrderIntoAnotherBase()
    {
        // Both bases are made by the program itself with --create-demo, so each starts with its
        // own demo orders.
        QTemporaryDir from, to;
        for (const QTemporaryDir *base : {&from, &to}) {
            int status = -1;
            QString out, err;
            QVERIFY(runProgram(base->path(), {"--create-demo"}, &status, &out, &err));
            QVERIFY2(status == 0, qPrintable(err));
        }
        // Each call opens the destination's data file afresh, so it counts what the finished run
        // left behind.
        auto orderCount = [&to] {
            auto d = db::Database::open(QDir(to.path()).filePath("data/Data.db"));
            return d->scalar("select count(*) from orders").toInt();
        };
        int status = -1;
        QString out, err;
        QVERIFY(runProgram(from.path(), {"--copy-order", "2", "--to", to.path()}, &status, &out, &err));
        QVERIFY2(status == 0, qPrintable(out + err));
        // The copy gets number 3 as both Nr and № in the destination, after that base's own two
        // orders.
        QCOMPARE(out, QStringLiteral("Новый заказ: Nr 3, № 3\n"));
        QCOMPARE(orderCount(), 3);

        QVERIFY(runProgram(from.path(), {"--copy-order", "99", "--to", to.path()}, &status, &out, &err));
        QCOMPARE(status, 1);
        QVERIFY2(err.contains(QStringLiteral("Заказ № 99 не найден")), qPrintable(err));

        {
            auto d = db::Database::open(QDir(to.path()).filePath("data/Data.db"));
            // The destination loses one catalogue object that order 2 uses; the copy must then
            // fail and name that object by its number.
            d->execute("delete from object where Nr = ?", {geometry::demo::HandleBar});
        }
        QVERIFY(runProgram(from.path(), {"--copy-order", "2", "--to", to.path()}, &status, &out, &err));
        QCOMPARE(status, 1);
        QVERIFY2(err.contains(QStringLiteral("№ %1 «").arg(geometry::demo::HandleBar)), qPrintable(err));
        QVERIFY2(out.isEmpty(), qPrintable(out));
        // A failed copy writes nothing: the destination still has three orders.
        QCOMPARE(orderCount(), 3);
    }

    // --export-1c writes the file or ends with a status and the reason, leaving no file behind.
    void export1c_data()
    {
        // orders is the comma-separated list passed after --export-1c; an empty file leaves out
        // the file argument altogether.
        QTest::addColumn<QString>("orders");
        QTest::addColumn<QString>("file"); // in the base folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // part of stdout (status 0) or stderr
        QTest::newRow("two orders, one without lines")
            << "501,503"
            << "1c.txt" << 0 << QStringLiteral("заказов 1, строк 3");
        QTest::newRow("unknown order") << "501,999"
                                       << "1c.txt" << 1 << QStringLiteral("Нет заказа с номером 999");
        QTest::newRow("unwritable file")
            << "501"
            << "no/folder/1c.txt" << 1 << QStringLiteral("Не удаётся записать файл");
        QTest::newRow("not a number") << "501,x"
                                      << "1c.txt" << 2 << QStringLiteral("После --export-1c");
        QTest::newRow("no file") << "501"
                                 << "" << 2 << QStringLiteral("После --export-1c");
    }
    void export1c()
    {
        QFETCH(QString, orders);
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(QString, output);
        QTemporaryDir base;
        QString error;
        QVERIFY2(CreateDemoBase(base.path(), {}, &error), qPrintable(error));
        {
            auto d = db::Database::open(QDir(base.path()).filePath("data/Data.db"));
            // Orders for the export are added directly to the database before the program runs on
            // it.
            AddExportOrders(*d);
        }
        // With no file name only two arguments follow --export-1c, which must be refused with
        // status 2.
        const QString path = file.isEmpty() ? QString() : QDir(base.path()).filePath(file);
        QStringList options{"--export-1c", orders};
        if (!path.isEmpty()) options << path;
        int exitCode = 0;
        QString out, err;
        QVERIFY2(runProgram(base.path(), options, &exitCode, &out, &err), "the program did not end");
        QVERIFY2(exitCode == status, qPrintable(QString::number(exitCode) + "\n" + out + err));
        QVERIFY2((status == 0 ? out : err).contains(output), qPrintable(out + err));
        if (status == 0) {
            // A successful export writes a file whose first line starts with a fixed prefix, and a
            // count is reported on standard error.
            QVERIFY(readAll(path).startsWith("3~ 05.03.2026~ 1001~ "));
            QVERIFY2(err.contains(QStringLiteral("«?»: 1")), qPrintable(err));
        } else if (!path.isEmpty()) {
            // A failed run must leave no file, not even a partial one, at the path it was given.
            QVERIFY(!QFile::exists(path));
        }
    }
};

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(CommandLineTest)
#include "commandline_test.moc"
