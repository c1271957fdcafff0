// The program's headless runs, started as a separate process: each must end on its own with an
// exit status and its messages on standard error, never wait for a click.

#include "database.h"
#include "demodata.h"
#include "settings.h"
#include "startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "exportorders.h"
#include "testfiles.h"

using namespace app;

namespace
{

// Runs the program headless on base with options; false when it did not end within a minute.
bool runProgram(const QString &base, const QStringList &options, int *status, QString *out, QString *err)
{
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

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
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
        if (damage == "droptable") {
            auto d = db::Database::open(app::session().DatabasePath());
            d->execute("drop table price");
        }
        damageDatabaseFile(app::session().DatabasePath(), damage);
        const QString bak = app::session().DataFolder() + "/Data.bak";
        writeFile(bak, "the last good database");

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZOLVIK_PROGRAM), QStringList{"--base", base.path()} + options);
        QVERIFY(p.waitForStarted());
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("the program is still waiting after a minute");
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == status, qPrintable(QString::number(p.exitCode()) + "\n" + out + err));
        QVERIFY2((status == 0 ? out : err).contains(output), qPrintable(out + err));
        QCOMPARE(readAll(bak), QByteArray("the last good database"));
    }

    // --export-1c writes the file or ends with a status and the reason, leaving no file behind.
    void export1c_data()
    {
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
            AddExportOrders(*d);
        }
        const QString path = file.isEmpty() ? QString() : QDir(base.path()).filePath(file);
        QStringList options{"--export-1c", orders};
        if (!path.isEmpty()) options << path;
        int exitCode = 0;
        QString out, err;
        QVERIFY2(runProgram(base.path(), options, &exitCode, &out, &err), "the program did not end");
        QVERIFY2(exitCode == status, qPrintable(QString::number(exitCode) + "\n" + out + err));
        QVERIFY2((status == 0 ? out : err).contains(output), qPrintable(out + err));
        if (status == 0) {
            QVERIFY(readAll(path).startsWith("3~ 05.03.2026~ 1001~ "));
            QVERIFY2(err.contains(QStringLiteral("«?»: 1")), qPrintable(err));
        } else if (!path.isEmpty()) {
            QVERIFY(!QFile::exists(path));
        }
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
