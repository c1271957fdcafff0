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

#include "testfiles.h"

using namespace app;

namespace
{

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
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
