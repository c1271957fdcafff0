// The price list written from the command line: the options read, the document on the demo
// catalogue, and a clear refusal (with a status) for an unknown list or group or a file that
// cannot be written.

#include "democatalogue.h"
#include "demodata.h"
#include "settings.h"
#include "startup.h"
#include "xlsxfile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace app;

// Tests the command-line price-list export in two steps. options checks that ParseCommandLine
// fills printPrices from the arguments or sets an error naming the option. run starts the real
// program on a demo base made once in initTestCase, then checks its exit status, its message and
// the written workbook. Status 0 means the file was written, 1 means a list, group or path was
// refused, and 2 means the arguments were malformed.
class PrintPricesCliTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;

private slots:
    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("list"); // -1: refused
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("out");
        QTest::newRow("free objects")
            << QStringList{"--print-prices", "3", "p.xlsx"} << 3 << "" << 0 << "p.xlsx";
        // A number before the file selects a group of objects; without one the group is 0.
        QTest::newRow("a group") << QStringList{"--print-prices", "3", "11", "p.xlsx"} << 3 << "" << 11
                                 << "p.xlsx";
        // Options after the file are still parsed on their own and leave no rest.
        QTest::newRow("options after it")
            << QStringList{"--print-prices", "1", "11", "p.xlsx", "--base", "b"} << 1 << "" << 11 << "p.xlsx";
        // A list given by name leaves priceList at 0 and fills priceListName.
        QTest::newRow("list by its name")
            << QStringList{"--print-prices", "Розница", "p.xlsx"} << 0 << "Розница" << 0 << "p.xlsx";
        QTest::newRow("list by its name, a group")
            << QStringList{"--print-prices", "Базовый прайс", "21", "p.xlsx"} << 0 << "Базовый прайс" << 21
            << "p.xlsx";
        QTest::newRow("negative list")
            << QStringList{"--print-prices", "-1", "p.xlsx"} << -1 << "" << 0 << "";
        QTest::newRow("negative group")
            << QStringList{"--print-prices", "1", "-2", "p.xlsx"} << -1 << "" << 0 << "";
        QTest::newRow("no file") << QStringList{"--print-prices", "1"} << -1 << "" << 0 << "";
        // An option in the file's place counts as a missing file.
        QTest::newRow("an option for the file")
            << QStringList{"--print-prices", "1", "--base", "b"} << -1 << "" << 0 << "";
    }
    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(int, list);
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(QString, out);
        const CommandLine cl = ParseCommandLine(args);
        if (list < 0) {
            QVERIFY(cl.error.contains("--print-prices"));
            return;
        }
        QVERIFY2(cl.error.isEmpty(), qPrintable(cl.error));
        QVERIFY(cl.printPrices);
        QCOMPARE(cl.printPrices->priceList, list);
        QCOMPARE(cl.printPrices->priceListName, name);
        QCOMPARE(cl.printPrices->group, group);
        QCOMPARE(cl.printPrices->out, out);
        QVERIFY(cl.rest.isEmpty());
    }

    void initTestCase()
    {
        QString error;
        // Built once for every row of run; the temporary folder and its base are removed with the
        // test object.
        QVERIFY2(CreateDemoBase(m_base.path(), {geometry::FillDemoCatalogue}, &error), qPrintable(error));
    }

    void run_data()
    {
        QTest::addColumn<QStringList>("args"); // OUT stands for the document's path
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // part of stdout (status 0) or stderr
        QTest::newRow("free objects") << QStringList{"1", "OUT"} << 0 << "Прайс-лист записан";
        QTest::newRow("list by its name, in any case")
            << QStringList{"базовый ПРАЙС", "OUT"} << 0 << "Прайс-лист записан";
        QTest::newRow("unknown name")
            << QStringList{"Оптовый", "OUT"} << 1 << "Прайс-лист «Оптовый» не найден";
        QTest::newRow("a group") << QStringList{"3", "11", "OUT"} << 0 << "Прайс-лист записан";
        QTest::newRow("unknown list") << QStringList{"99", "OUT"} << 1 << "Прайс-лист № 99 не найден";
        QTest::newRow("unknown group")
            << QStringList{"1", "999", "OUT"} << 1 << "Группа объектов № 999 не найдена";
        QTest::newRow("file cannot be written")
            << QStringList{"1", "no/such/folder/p.xlsx"} << 1 << "не существует";
        QTest::newRow("malformed") << QStringList{"x"} << 2 << "--print-prices";
        QTest::newRow("negative group") << QStringList{"1", "-5", "OUT"} << 2 << "--print-prices";
    }
    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);
        QTemporaryDir outDir;
        const QString path = outDir.filePath("Прайс.xlsx");
        // The anchored pattern replaces only an argument that is exactly OUT.
        args.replaceInStrings(QRegularExpression("^OUT$"), path);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        // Working in the output folder means the relative path of the unwritable-file row is
        // resolved there, where no such folder exists.
        p.setWorkingDirectory(outDir.path());
        p.start(QStringLiteral(ZOLVIK_PROGRAM),
                QStringList{"--base", m_base.path(), "--print-prices"} + args);
        QVERIFY(p.waitForStarted());
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("the program is still running after a minute");
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // On a wrong status, the status and both streams are printed.
        QVERIFY2(p.exitCode() == status, qPrintable(QString::number(p.exitCode()) + "\n" + out + err));
        QVERIFY2((status == 0 ? out : err).contains(output), qPrintable(out + err));
        // A refused run must leave no file behind.
        QCOMPARE(QFile::exists(path), status == 0);
        if (status != 0) return;
        const QStringList strings = testxlsx::sharedStrings(path);
        const QString sheet = testxlsx::part(path, "xl/worksheets/sheet1.xml");
        // Two arguments mean a list and the file with no group, so the whole list is checked;
        // otherwise the group's page is.
        if (args.size() == 2) {
            // The demo's hood type is printed with the appliances; every type is there.
            QCOMPARE(testxlsx::cellValue(sheet, strings, "A1"),
                     QStringLiteral("Прайс-лист \"Базовый прайс\""));
            QVERIFY2(strings.contains("Бытовая техника +"), qPrintable(strings.join('|')));
            QVERIFY(strings.contains("Вытяжка наклонная 600"));
            QVERIFY(strings.contains("Ручки") && strings.contains("Столешницы") &&
                    strings.contains("Цоколи"));
        } else {
            QCOMPARE(testxlsx::cellValue(sheet, strings, "A2"),
                     QStringLiteral("Гарнитур Прованс: нижние шкафы"));
            QVERIFY(strings.contains("Шкафы нижние"));
            QVERIFY(strings.contains("руб."));
        }
    }
};

QTEST_GUILESS_MAIN(PrintPricesCliTest)
#include "printpricescli_test.moc"
