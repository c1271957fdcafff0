// Start-up paths: base folder, command line, opening the database, rates, suite parameters, compaction.

#include "database.h"
#include "demodata.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace app;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On a failed open, QVERIFY returns only from this helper and marks the test failed; the calling
// test goes on running.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Fails one chosen operation of the compaction.
class FailingOps : public CompactFileOps
{
public:
    // Paths are matched by their ending; an empty string means that operation never fails.
    QString failRemove, failRenameFrom;
    bool failCompact = false;
    // The isEmpty check matters because every string ends with the empty string, so without it
    // every removal would fail.
    bool remove(const QString &p) override { return p.endsWith(failRemove) && !failRemove.isEmpty() ? false : CompactFileOps::remove(p); }
    bool rename(const QString &a, const QString &b) override
    {
        if (!failRenameFrom.isEmpty() && a.endsWith(failRenameFrom))
            return false;
        return CompactFileOps::rename(a, b);
    }
    bool compactInto(const QString &src, const QString &dst, QString *e) override
    {
        if (failCompact) {
            // Leaves a partial file behind, so the test also shows that a leftover copy does not
            // replace the database.
            writeFile(dst, "half"); // a partial copy left behind
            return false;
        }
        return CompactFileOps::compactInto(src, dst, e);
    }
};

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Each entry is "title|text", so a test can check the title and the text together.
    QStringList m_messages;

private slots:
    void init()
    {
        // Settings and any database left open by the previous test are dropped first, so BasePath
        // and db::current start empty.
        ResetSettings();
        CloseDataBase();
        m_messages.clear();
        setMessageHandler([this](const QString &text, short, short, const QString &title) -> short {
            m_messages << title + QLatin1Char('|') + text;
            return 6;
        });
    }
    void cleanup()
    {
        CloseDataBase();
        setMessageHandler(nullptr);
    }

    // xMode is set by any argument the options do not consume that contains x or X, anywhere in
    // it: "C:/MaX/file" counts, while "/tmp/xbox" as the value of --base and "--create-demo" do
    // not.
    void commandLineLetterX_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("xMode");
        QTest::addColumn<QString>("base");
        QTest::newRow("none") << QStringList{} << false << QString();
        QTest::newRow("switch x") << QStringList{"/x"} << true << QString();
        QTest::newRow("upper X in a path") << QStringList{"C:/MaX/file"} << true << QString();
        QTest::newRow("our options are not program arguments")
            << QStringList{"--base", "/tmp/xbox", "--create-demo"} << false << "/tmp/xbox";
        QTest::newRow("x after options") << QStringList{"--base", "/b", "X"} << true << "/b";
    }
    void commandLineLetterX()
    {
        QFETCH(QStringList, args);
        const CommandLine cl = ParseCommandLine(args);
        QCOMPARE(cl.xMode(), QFETCH(bool, xMode));
        QCOMPARE(cl.base, QFETCH(QString, base));
    }

    // An option given without its value leaves a non-empty error in the result.
    void commandLineMissingValue()
    {
        QVERIFY(!ParseCommandLine({"--base"}).error.isEmpty());
        QVERIFY(!ParseCommandLine({"--demo-pictures"}).error.isEmpty());
    }

    // The first comma-separated item of the first line is taken; quotes keep a comma inside the
    // item, and an empty first item gives "" even when later items follow.
    void netpathFirstItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("item");
        QTest::newRow("plain") << "/srv/kitchen\n" << "/srv/kitchen";
        QTest::newRow("comma") << "/srv/kitchen,second" << "/srv/kitchen";
        QTest::newRow("quoted") << "\"/srv/a, b\",x" << "/srv/a, b";
        QTest::newRow("crlf") << "/srv/k\r\nnext" << "/srv/k";
        QTest::newRow("empty first item") << ",/srv/k" << "";
        QTest::newRow("empty file") << "" << "";
    }
    void netpathFirstItem()
    {
        QFETCH(QString, text);
        QCOMPARE(NetpathFirstItem(text), QFETCH(QString, item));
    }

    // The explicit argument wins, then netpath.set's first item, then the program folder; a
    // trailing slash is dropped, so "/srv/share/base/" gives "/srv/share/base".
    void basePathRule()
    {
        QTemporaryDir cwd;
        const QString prog = QStringLiteral("/opt/zolvik");
        QCOMPARE(ResolveBasePath(QString(), cwd.path(), prog), prog);
        writeFile(cwd.filePath("netpath.set"), ",ignored\n");
        QCOMPARE(ResolveBasePath(QString(), cwd.path(), prog), prog); // empty first item counts as absent
        writeFile(cwd.filePath("netpath.set"), "/srv/share/base/\n");
        QCOMPARE(ResolveBasePath(QString(), cwd.path(), prog), QStringLiteral("/srv/share/base"));
        QCOMPARE(ResolveBasePath(QStringLiteral("/mnt/b/"), cwd.path(), prog), QStringLiteral("/mnt/b"));
    }

    // Exactly one message, titled "Открытие базы данных", with a path ending in
    // nowhere/data/Data.db, which shows that the database lives at <base>/data/Data.db.
    void missingDatabase()
    {
        BasePath = m_tmp.filePath("nowhere");
        QVERIFY(!OpenDataBase());
        QVERIFY(!db::current());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("Открытие базы данных|База данных не найдена: ")));
        QVERIFY(m_messages[0].endsWith(QStringLiteral("nowhere/data/Data.db")));
    }

    void damagedDatabaseIsNotTouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QByteArray("this is not a database\n");
        // The SQLite header string, then 80 bytes of 0x01: a file that starts like a database but
        // is not a complete one.
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0", 16) + QByteArray(80, '\1');
        QTest::newRow("empty") << QByteArray();
    }
    void damagedDatabaseIsNotTouched()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir base;
        QDir(base.path()).mkpath("data");
        BasePath = base.path();
        writeFile(DatabasePath(), content);
        QVERIFY(!OpenDataBase());
        QVERIFY(!db::current());
        QCOMPARE(m_messages.size(), 1);
        // The failed open must leave the file's bytes exactly as written.
        QCOMPARE(readAll(DatabasePath()), content);
    }

    void demoBaseOpensWithAllCursorsAndRates()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY2(CreateDemoBase(base.path(), {}, &error), qPrintable(error));
        QVERIFY(!CreateDemoBase(base.path(), {}, &error)); // never overwrites a database
        BasePath = base.path();
        QVERIFY(OpenDataBase());
        QVERIFY(m_messages.isEmpty());
        // Index names are compared in lower case, so their stored case does not matter.
        QCOMPARE(db::Tb("price").index().toLower(), QStringLiteral("pgobj"));
        QCOMPARE(db::Tb("object").index().toLower(), QStringLiteral("gname"));
        QCOMPARE(CurrRate[0], 92.5f);
        QCOMPARE(CurrRate[2], 1.0f);
    }

    void zeroOrNullRateReadsAsOne_data()
    {
        QTest::addColumn<QVariant>("dollar");
        QTest::newRow("zero") << QVariant(0.0);
        QTest::newRow("null") << QVariant();
    }
    void zeroOrNullRateReadsAsOne()
    {
        QFETCH(QVariant, dollar);
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        BasePath = base.path();
        QVERIFY(OpenDataBase());
        // Only the stored rate changes here; CurrRate is read again only when LoadCurrencyRates
        // runs.
        db::current()->execute("update setup set Dollar=?", {dollar});
        LoadCurrencyRates();
        QCOMPARE(CurrRate[0], 1.0f);
        // Both zero and null give a rate of 1 for the first currency, and the second keeps its
        // stored 99.8.
        QCOMPARE(CurrRate[1], 99.8f);
    }

    void suiteParams()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        BasePath = base.path();
        QVERIFY(OpenDataBase());
        // After the first load, loading the same suite again reads nothing unless CtrMode is set,
        // which the FrontColor checks below show.
        LoadSuiteParams(1);
        QCOMPARE(CurrentSuite, short(1));
        const int front = SuiteParams.FrontColor;
        QCOMPARE(FrontBuilderFrameColor, SuiteParams.FrameColor);
        // Already loaded: nothing is read outside the constructor.
        db::current()->execute("update suite set FrontColor=12345 where Nr=1");
        LoadSuiteParams(1);
        QCOMPARE(SuiteParams.FrontColor, front);
        CtrMode = true;
        LoadSuiteParams(1);
        QCOMPARE(SuiteParams.FrontColor, 12345);
        // A missing suite keeps the previous parameters and says so.
        LoadSuiteParams(77);
        QCOMPARE(CurrentSuite, short(1));
        // The single message also shows that the earlier loads produced none.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("Параметры гарнитура # 77 не найдены")));
    }

    void compactRotation()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        BasePath = base.path();
        // The backup path is the database path with .db replaced by .bak, so an older backup
        // exists for the rotation to replace.
        writeFile(DatabasePath("Data").replace(".db", ".bak"), "old backup");
        const QByteArray before = readAll(DatabasePath());
        QVERIFY2(CompactDataBase("Data", true, nullptr, &error), qPrintable(error));
        const QString bak = DataFolder() + "/Data.bak";
        QCOMPARE(readAll(bak), before); // the retired database replaced the old backup
        QVERIFY(!QFile::exists(DataFolder() + "/Data2.db"));
        QVERIFY(OpenDataBase());
        QVERIFY(db::Tb("trader").recordCount() > 0);
    }

    void compactFailureKeepsDatabase_data()
    {
        QTest::addColumn<QString>("failRemove");
        QTest::addColumn<QString>("failRenameFrom");
        QTest::addColumn<bool>("failCompact");
        QTest::newRow("old copy cannot be removed") << "Data2.db" << "" << false;
        QTest::newRow("compaction fails") << "" << "" << true;
        QTest::newRow("backup cannot be removed") << "Data.bak" << "" << false;
        QTest::newRow("database cannot be retired") << "" << "Data.db" << false;
        QTest::newRow("new copy cannot take its place") << "" << "Data2.db" << false;
    }
    void compactFailureKeepsDatabase()
    {
        QFETCH(QString, failRemove);
        QFETCH(QString, failRenameFrom);
        QFETCH(bool, failCompact);
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        BasePath = base.path();
        // A stale working copy and an old backup exist first, so both removals have a file to act
        // on and can be made to fail.
        writeFile(DataFolder() + "/Data2.db", "stale");
        writeFile(DataFolder() + "/Data.bak", "old backup");
        const QByteArray before = readAll(DatabasePath());
        FailingOps ops;
        ops.failRemove = failRemove;
        ops.failRenameFrom = failRenameFrom;
        ops.failCompact = failCompact;
        // Whichever step fails, the call returns false with a reason, and Data.db stays
        // byte-identical and still opens.
        QVERIFY(!CompactDataBase("Data", true, &ops, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(DatabasePath()), before);
        QVERIFY(OpenDataBase());
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
