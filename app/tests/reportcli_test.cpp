// The specification written from the command line for a stored demo order: the workbook and the
// PDF beside it, the coloured 3D sheet left out (and said) without a screen, and a clear refusal
// with a status for an unknown order, a file that cannot be written or a malformed option.

#include "democatalogue.h"
#include "demodata.h"
#include "filesizelimit.h"
#include "startup.h"
#include "xlsxfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class ReportCliTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;

private slots:
    void initTestCase()
    {
        // The demo orders are stored by the program's own --create-demo.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZOLVIK_PROGRAM), {"--base", m_base.path(), "--create-demo"});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
    }

    void run_data()
    {
        QTest::addColumn<QStringList>("args"); // OUT stands for the document's path
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // part of stdout (status 0) or stderr
        QTest::newRow("demo kitchen") << QStringList{"1", "OUT"} << 0 << "Спецификация записана";
        QTest::newRow("unknown order") << QStringList{"999", "OUT"} << 1 << "Заказ № 999 не найден";
        QTest::newRow("file cannot be written") << QStringList{"1", "/proc/zolvik/s.xlsx"} << 1 << "s.xlsx";
        QTest::newRow("malformed") << QStringList{"x"} << 2 << "--report";
    }
    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);
        QTemporaryDir outDir;
        const QString path = outDir.filePath("Спецификация.xlsx");
        args.replaceInStrings(QRegularExpression("^OUT$"), path);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(outDir.path());
        p.start(QStringLiteral(ZOLVIK_PROGRAM), QStringList{"--base", m_base.path(), "--report"} + args);
        QVERIFY(p.waitForStarted());
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("the program is still running after two minutes");
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == status, qPrintable(QString::number(p.exitCode()) + "\n" + out + err));
        QVERIFY2((status == 0 ? out : err).contains(output), qPrintable(out + err));
        QCOMPARE(QFile::exists(path), status == 0);
        if (status != 0) return;
        QVERIFY2(err.contains(QStringLiteral("«Вид3Dцвет» не записан")), qPrintable(err));
        const QString workbook = testxlsx::part(path, "xl/workbook.xml");
        for (const char *sheet : {"Мебель", "ВидСверху", "ВидСпереди", "ВидСлева", "Вид3D"})
            QVERIFY2(workbook.contains(QStringLiteral("name=\"%1\"").arg(QString::fromUtf8(sheet))), sheet);
        QVERIFY(!workbook.contains(QStringLiteral("Вид3Dцвет")));
        const QStringList strings = testxlsx::sharedStrings(path);
        QVERIFY(strings.contains(QStringLiteral("Демонстрационная кухня")));
        QFile pdf(QString(path).replace(".xlsx", ".pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(4) == "%PDF");
    }

    // A disk that fills up while the PDF is written: exit status 1 with the reason, and the
    // previous workbook and PDF both stay as they were (neither is replaced alone).
    void fullDiskReplacesNeither()
    {
        QTemporaryDir outDir;
        const QString path = outDir.filePath("1.xlsx"), pdf = outDir.filePath("1.pdf");
        auto report = [&](qint64 limit) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            p.setProcessEnvironment(env);
            const QStringList args{"--base", m_base.path(), "--report", "1", path};
            if (limit > 0)
                StartWithFileSizeLimit(p, QStringLiteral(ZOLVIK_PROGRAM), args, limit / 1024);
            else
                p.start(QStringLiteral(ZOLVIK_PROGRAM), args);
            if (!p.waitForFinished(120000)) p.kill();
            return std::pair{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                             QString::fromUtf8(p.readAllStandardError())};
        };
        QCOMPARE(report(0).first, 0);
        const qint64 xlsxSize = QFileInfo(path).size(), pdfSize = QFileInfo(pdf).size();
        QVERIFY2(pdfSize > xlsxSize + 4096, "the test wants a PDF larger than the workbook");
        for (const QString &f : {path, pdf}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("previous");
        }
        const auto [status, err] = report(xlsxSize + 2048);
        QCOMPARE(status, 1);
        QVERIFY2(err.contains("1.pdf"), qPrintable(err));
        for (const QString &f : {path, pdf}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("previous"));
        }
        QCOMPARE(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"1.pdf", "1.xlsx"}));
    }
};

QTEST_GUILESS_MAIN(ReportCliTest)
#include "reportcli_test.moc"
