// Start-up paths: base folder, command line, opening the database, rates, suite parameters, compaction.

#include "database.h"
#include "demodata.h"
#include "progress.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "testfiles.h"

using namespace app;

namespace
{

// Fails one chosen operation of the compaction.
class FailingOps : public CompactFileOps
{
public:
    // Each names a file by the end of its path; empty means that operation is never made to fail.
    QString failRemove, failRenameFrom;
    QString killedAfterRenameOf; // every later rename fails, as when the process is killed
    // Set by the rename that matches killedAfterRenameOf; from then on rename() refuses
    // everything.
    bool killed = false;
    bool failCompact = false;
    bool remove(const QString &p) override
    {
        // The isEmpty check is needed because every path ends with an empty string, so without it
        // an unset failRemove would fail every removal.
        return p.endsWith(failRemove) && !failRemove.isEmpty() ? false : CompactFileOps::remove(p);
    }
    bool rename(const QString &a, const QString &b) override
    {
        // A refused rename returns false without touching the disk, as a failed system rename
        // would.
        if (killed || (!failRenameFrom.isEmpty() && a.endsWith(failRenameFrom))) return false;
        // The matching rename still goes through; only later ones fail. With "Data.db", a source
        // ".../Data.db" sets the flag, but ".../Data2.db" does not, since it does not end with
        // "Data.db".
        killed = !killedAfterRenameOf.isEmpty() && a.endsWith(killedAfterRenameOf);
        return CompactFileOps::rename(a, b);
    }
    bool compactInto(const QString &src, const QString &dst, QString *e) override
    {
        if (failCompact) {
            // Leaving bytes in dst checks that the compaction does not keep or install a copy it
            // failed to make.
            writeFile(dst, "half"); // a partial copy left behind
            return false;
        }
        return CompactFileOps::compactInto(src, dst, e);
    }
};

} // namespace

// Several tests set BasePath on the global session, because CompactDataBase, CheckDataBase and
// those OpenBase calls are handed app::session(); each such test sets it again before use.
class StartupTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Each message passed to the handler, stored as "title|text", so tests can count them and
    // match their start or end.
    QStringList m_messages;

private slots:
    void init()
    {
        m_messages.clear();
        // Collects messages instead of showing them; both short arguments are ignored, and the
        // same value 6 is returned for every message.
        setMessageHandler([this](const QString &text, short, short, const QString &title) -> short {
            m_messages << title + QLatin1Char('|') + text;
            return 6;
        });
    }
    // Removes the handler after each test, so the lambda capturing this does not outlive the test.
    void cleanup() { setMessageHandler(nullptr); }

    // xMode is true when an argument that is neither an option nor an option's value contains x in
    // either case. "C:/MaX/file" counts; "/tmp/xbox" after --base and "/tmp/x.txt" after
    // --export-1c's list are values and do not.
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
        QTest::newRow("the export file is no program argument")
            << QStringList{"--export-1c", "5,7", "/tmp/x.txt"} << false << QString();
    }
    void commandLineLetterX()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, xMode);
        QFETCH(QString, base);
        const CommandLine cl = ParseCommandLine(args);
        QCOMPARE(cl.xMode(), xMode);
        QCOMPARE(cl.base, base);
    }

    void commandLineMissingValue()
    {
        // Each option that takes values is refused when they are missing. --export-1c needs both a
        // list and a file, and an empty item in the list ("5,,7") is an error.
        QVERIFY(!ParseCommandLine({"--base"}).error.isEmpty());
        QVERIFY(!ParseCommandLine({"--demo-pictures"}).error.isEmpty());
        QVERIFY(!ParseCommandLine({"--export-1c", "5"}).error.isEmpty());
        QVERIFY(!ParseCommandLine({"--export-1c", "5,,7", "out.txt"}).error.isEmpty());
        // Spaces after commas are accepted: "5, 7" parses to 5 and 7.
        const CommandLine cl = ParseCommandLine({"--export-1c", "5, 7", "out.txt"});
        QCOMPARE(cl.export1cOrders, (std::vector<qint32>{5, 7}));
        QCOMPARE(cl.export1cFile, QStringLiteral("out.txt"));
        // --copy-order's value is read as a 64-bit number, and --to's folder is kept as given.
        const CommandLine copy = ParseCommandLine({"--base", "/b", "--copy-order", "4", "--to", "/c"});
        QCOMPARE(copy.copyOrder, qint64(4));
        QCOMPARE(copy.copyTo, QStringLiteral("/c"));
    }

    // A command line that cannot be run is refused (the program then prints the reason and the
    // options and ends with status 2) instead of starting the window.
    void commandLineRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason"); // the start of the error; empty: accepted
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << "Неизвестный параметр: --frobnicate";
        QTest::newRow("unknown short option") << QStringList{"-v"} << "Неизвестный параметр: -v";
        QTest::newRow("stray argument")
            << QStringList{"--base", "/b", "base2"} << "Неизвестный параметр: base2";
        QTest::newRow("report of a negative order")
            << QStringList{"--report", "-1", "x.xlsx"} << "После --report";
        QTest::newRow("report order not a number")
            << QStringList{"--report", "5a", "x.xlsx"} << "После --report";
        QTest::newRow("lines of a negative order")
            << QStringList{"--order-lines", "-3"} << "После --order-lines";
        QTest::newRow("negative price list")
            << QStringList{"--print-prices", "-1", "p.xlsx"} << "После --print-prices";
        QTest::newRow("negative group")
            << QStringList{"--print-prices", "1", "-5", "p.xlsx"} << "После --print-prices";
        QTest::newRow("negative export order")
            << QStringList{"--export-1c", "5,-7", "o.txt"} << "После --export-1c";
        QTest::newRow("an option for the folder")
            << QStringList{"--demo-pictures", "--check"} << "Не указана папка после --demo-pictures";
        QTest::newRow("empty base") << QStringList{"--base="} << "Не указана папка после --base";
        // Qt's own options pass without error: -platform with its value, -style= and --reverse. So
        // do -x and order number 0. Only negative numbers and non-numbers are refused after the
        // numeric options.
        QTest::newRow("Qt's own options")
            << QStringList{"-platform", "offscreen", "-style=fusion", "--reverse", "--check"} << "";
        QTest::newRow("x switch") << QStringList{"-x"} << "";
        QTest::newRow("order number zero") << QStringList{"--report", "0", "x.xlsx"} << "";
        // --to alone is refused, but together with --copy-order it is accepted in either order.
        QTest::newRow("copy to another base without an order")
            << QStringList{"--to", "/other"} << "Параметр --to указывается вместе с --copy-order";
        QTest::newRow("copy to no folder")
            << QStringList{"--copy-order", "1", "--to"} << "Не указана папка после --to";
        QTest::newRow("copy to another base") << QStringList{"--to", "/other", "--copy-order", "1"} << "";
    }
    void commandLineRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        const CommandLine cl = ParseCommandLine(args);
        // Only the start of the error is compared, so the text after the reason can vary.
        if (reason.isEmpty())
            QVERIFY2(cl.error.isEmpty(), qPrintable(cl.error));
        else
            QVERIFY2(cl.error.startsWith(reason), qPrintable(cl.error));
        // None of these rows sets help, so a refusal is never treated as a request for help.
        QVERIFY(!cl.help);
    }

    void commandLineHelp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("long") << QStringList{"--help"};
        QTest::newRow("short") << QStringList{"-h"};
        // --help wins over the rest of the line: even with an unknown option after it, help is set
        // and no error is reported.
        QTest::newRow("after other options") << QStringList{"--base", "/b", "--help", "--frobnicate"};
    }
    void commandLineHelp()
    {
        QFETCH(QStringList, args);
        const CommandLine cl = ParseCommandLine(args);
        QVERIFY(cl.help);
        QVERIFY(cl.error.isEmpty());
    }

    // --help prints what README.md's "Command line" section shows.
    void usageIsTheReadmes()
    {
        QFile f(QStringLiteral(ZOLVIK_SOURCE_DIR "/README.md"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString readme = QString::fromUtf8(f.readAll());
        // The section is found by its heading followed by a blank line.
        const qsizetype start = readme.indexOf(QStringLiteral("## Command line\n\n"));
        QVERIFY(start >= 0);
        QString block;
        // mid(2) skips the heading and the blank line. Each following line indented by four spaces
        // joins the block without its indent and with a newline, and the first unindented line
        // ends the block, so the usage text must end with a newline too.
        for (const QString &line : readme.mid(start).split(QLatin1Char('\n')).mid(2)) {
            if (!line.startsWith(QLatin1String("    "))) break;
            block += line.mid(4) + QLatin1Char('\n');
        }
        QCOMPARE(CommandLineUsage(), block);
    }

    void netpathFirstItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("item");
        // The first item ends at the first comma or line break. Quotes keep a comma inside the
        // item, the \r of a CRLF is not part of it, and an empty first item or file gives an empty
        // string.
        QTest::newRow("plain") << "/srv/kitchen\n"
                               << "/srv/kitchen";
        QTest::newRow("comma") << "/srv/kitchen,second"
                               << "/srv/kitchen";
        QTest::newRow("quoted") << "\"/srv/a, b\",x"
                                << "/srv/a, b";
        QTest::newRow("crlf") << "/srv/k\r\nnext"
                              << "/srv/k";
        QTest::newRow("empty first item") << ",/srv/k"
                                          << "";
        QTest::newRow("empty file") << ""
                                    << "";
    }
    void netpathFirstItem()
    {
        QFETCH(QString, text);
        QFETCH(QString, item);
        QCOMPARE(NetpathFirstItem(text), item);
    }

    void basePathRule()
    {
        QTemporaryDir cwd;
        const QString prog = QStringLiteral("/opt/zolvik");
        // With no base given and no netpath.set in the working folder, the program's folder is the
        // base.
        QCOMPARE(ResolveBasePath(QString(), cwd.path(), prog), prog);
        writeFile(cwd.filePath("netpath.set"), ",ignored\n");
        QCOMPARE(ResolveBasePath(QString(), cwd.path(), prog), prog); // empty first item counts as absent
        writeFile(cwd.filePath("netpath.set"), "/srv/share/base/\n");
        // The path from netpath.set loses its trailing slash.
        QCOMPARE(ResolveBasePath(QString(), cwd.path(), prog), QStringLiteral("/srv/share/base"));
        // An explicit base wins over netpath.set and also loses its trailing slash.
        QCOMPARE(ResolveBasePath(QStringLiteral("/mnt/b/"), cwd.path(), prog), QStringLiteral("/mnt/b"));
    }

    void missingDatabase()
    {
        app::Session session;
        session.BasePath = m_tmp.filePath("nowhere");
        // The database is looked for at base/data/Data.db; the missing file gives exactly one
        // message, under the opening title, naming that path.
        QVERIFY(!OpenBase(session));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("Открытие базы данных|База данных не найдена: ")));
        QVERIFY(m_messages[0].endsWith(QStringLiteral("nowhere/data/Data.db")));
    }

    void damagedDatabaseIsNotTouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QByteArray("this is not a database\n");
        // 16 bytes of the SQLite header string plus 80 bytes make 96, fewer than SQLite's 100-byte
        // file header.
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0", 16) + QByteArray(80, '\1');
        QTest::newRow("empty") << QByteArray();
    }
    void damagedDatabaseIsNotTouched()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir base;
        QDir(base.path()).mkpath("data");
        app::Session session;
        session.BasePath = base.path();
        writeFile(session.DatabasePath(), content);
        QVERIFY(!OpenBase(session));
        QCOMPARE(m_messages.size(), 1);
        // The file must come back byte for byte: opening does not repair, recreate or overwrite a
        // damaged database.
        QCOMPARE(readAll(session.DatabasePath()), content);
    }

    void demoBaseOpensWithAllCursorsAndRates()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY2(CreateDemoBase(base.path(), {}, &error), qPrintable(error));
        // A second call on the same folder fails, because a database is there now.
        QVERIFY(!CreateDemoBase(base.path(), {}, &error)); // never overwrites a database
        app::Session session;
        session.BasePath = base.path();
        const std::unique_ptr<db::Database> d = OpenBase(session);
        QVERIFY(d);
        QVERIFY(m_messages.isEmpty());
        // Index names are compared lowercased, so the case they are stored in does not matter.
        QCOMPARE(d->table("price").index().toLower(), QStringLiteral("pgobj"));
        QCOMPARE(d->table("object").index().toLower(), QStringLiteral("gname"));
        // Opening also loads the currency rates into the session.
        QCOMPARE(session.CurrRate[0], 92.5f);
        QCOMPARE(session.CurrRate[2], 1.0f);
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
        app::Session session;
        session.BasePath = base.path();
        const std::unique_ptr<db::Database> d = OpenBase(session);
        QVERIFY(d);
        // The dollar rate is changed after opening and reloaded directly. Zero and Null both read
        // as 1.0 at index 0, while index 1 keeps the demo value 99.8.
        d->execute("update setup set Dollar=?", {dollar});
        LoadCurrencyRates(*d, session);
        QCOMPARE(session.CurrRate[0], 1.0f);
        QCOMPARE(session.CurrRate[1], 99.8f);
    }

    void suiteParams()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        app::Session session;
        session.BasePath = base.path();
        const std::unique_ptr<db::Database> d = OpenBase(session);
        QVERIFY(d);
        // Loading suite 1 also copies the suite's frame color into the builder's frame color.
        LoadSuiteParams(*d, session, 1);
        QCOMPARE(session.CurrentSuite, short(1));
        const int front = session.SuiteParams.FrontColor;
        QCOMPARE(session.FrontBuilderFrameColor, session.SuiteParams.FrameColor);
        // Already loaded: nothing is read outside the constructor.
        d->execute("update suite set FrontColor=12345 where Nr=1");
        // The same suite again without CtrMode keeps the parameters already loaded, so the new
        // FrontColor is not seen.
        LoadSuiteParams(*d, session, 1);
        QCOMPARE(session.SuiteParams.FrontColor, front);
        session.CtrMode = true;
        // With CtrMode set, the same call reads the row again and picks up 12345.
        LoadSuiteParams(*d, session, 1);
        QCOMPARE(session.SuiteParams.FrontColor, 12345);
        // A missing suite keeps the previous parameters and says so.
        LoadSuiteParams(*d, session, 77);
        QCOMPARE(session.CurrentSuite, short(1));
        // Exactly one message, from the failed lookup; the successful loads before it showed none.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("Параметры гарнитура # 77 не найдены")));
    }

    // Entering the design section takes the room from the defaults row: Null reads 0, no row none.
    void sectionDefaults()
    {
        QTemporaryDir dir;
        auto empty = db::Database::create(dir.filePath("t.db"));
        // A new database with no defaults row gives no value at all.
        QVERIFY(!ReadSectionDefaults(*empty));
        empty->execute("insert into defaults (roomhei, WallColor) values (2700, 255)");
        const std::optional<SectionDefaults> r = ReadSectionDefaults(*empty);
        QVERIFY(r);
        QCOMPARE(r->roomHeight, 2700.0);
        QCOMPARE(r->wallColor, qint64(255));
        // The inserted row sets no floor color, so that field is Null and reads 0; the height 2700
        // comes back as a double.
        QCOMPARE(r->floorColor, qint64(0));

        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        app::Session session;
        session.BasePath = base.path();
        const std::unique_ptr<db::Database> d = OpenBase(session);
        QVERIFY(d);
        const std::optional<SectionDefaults> demo = ReadSectionDefaults(*d);
        QVERIFY(demo);
        QCOMPARE(demo->roomHeight, 2600.0);
    }

    void compactRotation()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        // The compaction reads the base from the global session, so BasePath is set there.
        app::session().BasePath = base.path();
        // Replacing .db with .bak in the database path gives the backup's path; seeding a backup
        // checks that an existing one gets replaced.
        writeFile(app::session().DatabasePath("Data").replace(".db", ".bak"), "old backup");
        const QByteArray before = readAll(app::session().DatabasePath());
        QVERIFY2(CompactDataBase(app::Reporter::silent(), app::session(), "Data", true, nullptr, &error),
                 qPrintable(error));
        const QString bak = app::session().DataFolder() + "/Data.bak";
        QCOMPARE(readAll(bak), before); // the retired database replaced the old backup
        // The intermediate copy Data2.db is not left behind after a successful compaction.
        QVERIFY(!QFile::exists(app::session().DataFolder() + "/Data2.db"));
        const std::unique_ptr<db::Database> opened = OpenBase(app::session());
        QVERIFY(opened);
        QVERIFY(opened->table("trader").recordCount() > 0);
    }

    void compactFailureKeepsDatabase_data()
    {
        QTest::addColumn<QString>("failRemove");
        QTest::addColumn<QString>("failRenameFrom");
        QTest::addColumn<bool>("failCompact");
        // Each row fails one step: removing a stale Data2.db, the compaction itself, removing the
        // old Data.bak, moving Data.db away, or moving Data2.db into its place.
        QTest::newRow("old copy cannot be removed") << "Data2.db"
                                                    << "" << false;
        QTest::newRow("compaction fails") << ""
                                          << "" << true;
        QTest::newRow("backup cannot be removed") << "Data.bak"
                                                  << "" << false;
        QTest::newRow("database cannot be retired") << ""
                                                    << "Data.db" << false;
        QTest::newRow("new copy cannot take its place") << ""
                                                        << "Data2.db" << false;
    }
    void compactFailureKeepsDatabase()
    {
        QFETCH(QString, failRemove);
        QFETCH(QString, failRenameFrom);
        QFETCH(bool, failCompact);
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        app::session().BasePath = base.path();
        // A stale Data2.db and an old Data.bak are seeded, so the remove steps have files to
        // remove and the failRemove rows can fail.
        writeFile(app::session().DataFolder() + "/Data2.db", "stale");
        writeFile(app::session().DataFolder() + "/Data.bak", "old backup");
        const QByteArray before = readAll(app::session().DatabasePath());
        FailingOps ops;
        ops.failRemove = failRemove;
        ops.failRenameFrom = failRenameFrom;
        ops.failCompact = failCompact;
        QVERIFY(!CompactDataBase(app::Reporter::silent(), app::session(), "Data", true, &ops, &error));
        QVERIFY(!error.isEmpty());
        // Whichever step fails, Data.db keeps its earlier bytes and still opens.
        QCOMPARE(readAll(app::session().DatabasePath()), before);
        QVERIFY(OpenBase(app::session()));
    }

    // The compaction copies whatever it is given and then retires the backup, so a file that
    // start-up would refuse must be refused before anything is rotated.
    void compactRefusesWhatStartupRefuses_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("missing table") << "droptable";
        QTest::newRow("overwritten data pages") << "garbage";
    }
    void compactRefusesWhatStartupRefuses()
    {
        QFETCH(QString, damage);
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        app::session().BasePath = base.path();
        // The table is dropped through a base whose unique_ptr ends with the if block, so the file
        // is closed before the damage and the compaction; an open base would be refused for
        // another reason.
        if (damage == "droptable") {
            const std::unique_ptr<db::Database> opened = OpenBase(app::session());
            QVERIFY(opened);
            opened->execute("drop table price");
        }
        damageDatabaseFile(app::session().DatabasePath(), damage);
        const QByteArray bytes = readAll(app::session().DatabasePath());
        const QString bak = app::session().DataFolder() + "/Data.bak";
        // A marked backup, so the test can see it was not rotated.
        writeFile(bak, "the last good database");
        QVERIFY(!CompactDataBase(app::Reporter::silent(), app::session(), "Data", true, nullptr, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(bak), QByteArray("the last good database"));
        QCOMPARE(readAll(app::session().DatabasePath()), bytes);
        QVERIFY(!QFile::exists(app::session().DataFolder() + "/Data2.db"));
        QString report;
        // The check refuses the same damaged file and reports why.
        QVERIFY(!CheckDataBase(app::session(), "Data", &report));
        QVERIFY(!report.isEmpty());
    }

    // A program that has the base open would go on writing to the retired file: compaction
    // refuses while one does, and no program opens the base while a compaction runs.
    void compactRefusesABaseInUse()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        app::session().BasePath = base.path();
        // The base stays open during the first compaction attempt.
        std::unique_ptr<db::Database> opened = OpenBase(app::session());
        QVERIFY(opened);
        const QByteArray before = readAll(app::session().DatabasePath());
        QVERIFY(!CompactDataBase(app::Reporter::silent(), app::session(), "Data", true, nullptr, &error));
        QVERIFY2(error.contains("открыта в другой программе"), qPrintable(error));
        QCOMPARE(readAll(app::session().DatabasePath()), before);
        QVERIFY(!QFile::exists(app::session().DataFolder() + "/Data2.db"));
        // Neither Data2.db nor Data.bak is created: the refusal comes before any file step.
        QVERIFY(!QFile::exists(app::session().DataFolder() + "/Data.bak"));
        // The handle kept open still reads after the refused compaction.
        opened->table("trader").moveFirst(); // the open base is still usable
        // Closes the base, so the second compaction is not refused.
        opened.reset();

        // While the compaction runs (here: while it checks the file) the base does not open.
        struct OpenDuringCheck : CompactFileOps {
            QString refusal;
            bool check(const QString &path, QString *why) override
            {
                // The open is tried only on the first check call, while refusal is still a null
                // QString.
                if (refusal.isNull()) {
                    try {
                        // Success records "opened", which fails the later contains check; a
                        // refusal records the DbError's message.
                        db::Database::open(path);
                        refusal = QStringLiteral("opened");
                    } catch (const db::DbError &e) {
                        refusal = e.message();
                    }
                }
                // Passes on to the real check, so the compaction goes ahead.
                return CompactFileOps::check(path, why);
            }
        } ops;
        QVERIFY2(CompactDataBase(app::Reporter::silent(), app::session(), "Data", true, &ops, &error),
                 qPrintable(error));
        // Opening was refused with a reason naming the running compaction.
        QVERIFY2(ops.refusal.contains("упаковывается"), qPrintable(ops.refusal));
        // Once the compaction is over, the base opens again.
        QVERIFY(OpenBase(app::session()));
    }

    void checkOfASoundBase()
    {
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        app::session().BasePath = base.path();
        QString report;
        QVERIFY2(CheckDataBase(app::session(), "Data", &report), qPrintable(report));
        // A sound base also gives a report, and it says the base is sound.
        QVERIFY(report.contains("исправна"));
    }

    // A kill between the compaction's two renames leaves no Data.db but a whole Data2.db and
    // Data.bak; start-up puts the database back from the sound one and says so.
    void startupRecoversAfterCompactionStoppedBetweenRenames_data()
    {
        QTest::addColumn<QByteArray>("copyContent"); // Data2.db afterwards; empty keeps the real one
        QTest::addColumn<QByteArray>("bakContent");  // Data.bak afterwards; empty keeps the real one
        QTest::addColumn<QString>("restoredFrom");   // empty: nothing to restore from
        QTest::newRow("both sound: the compacted copy") << QByteArray() << QByteArray() << "Data2.db";
        QTest::newRow("copy cut short: the backup") << QByteArray("half") << QByteArray() << "Data.bak";
        QTest::newRow("neither sound") << QByteArray("half") << QByteArray("junk") << "";
    }
    void startupRecoversAfterCompactionStoppedBetweenRenames()
    {
        QFETCH(QByteArray, copyContent);
        QFETCH(QByteArray, bakContent);
        QFETCH(QString, restoredFrom);
        QTemporaryDir base;
        QString error;
        QVERIFY(CreateDemoBase(base.path(), {}, &error));
        app::session().BasePath = base.path();
        FailingOps ops;
        // Only the first rename from a path ending in Data.db goes through; every rename after it
        // fails, as if the process were killed between moving Data.db away and putting Data2.db in
        // its place.
        ops.killedAfterRenameOf = "Data.db";
        QVERIFY(!CompactDataBase(app::Reporter::silent(), app::session(), "Data", true, &ops, &error));
        const QString copy = app::session().DataFolder() + "/Data2.db",
                      bak = app::session().DataFolder() + "/Data.bak";
        // Afterwards Data.db is gone, while Data2.db and Data.bak both exist.
        QVERIFY(!QFile::exists(app::session().DatabasePath()));
        QVERIFY(QFile::exists(copy));
        QVERIFY(QFile::exists(bak));
        // Overwriting spoils the files: "half" makes the copy unsound, "junk" the backup.
        if (!copyContent.isEmpty()) writeFile(copy, copyContent);
        if (!bakContent.isEmpty()) writeFile(bak, bakContent);
        const QByteArray bakBefore = readAll(bak);

        const std::unique_ptr<db::Database> opened = OpenBase(app::session());
        // A database opens only when one of the two files was sound, and each row gives exactly
        // one message.
        QCOMPARE(opened != nullptr, !restoredFrom.isEmpty());
        QCOMPARE(m_messages.size(), 1);
        if (restoredFrom.isEmpty()) {
            QVERIFY2(m_messages[0].contains("База данных не найдена"), qPrintable(m_messages[0]));
            return;
        }
        QVERIFY2(m_messages[0].contains("восстановлена из файла"), qPrintable(m_messages[0]));
        // The message ends with the file the database was taken from, so Data2.db is preferred
        // when both are sound.
        QVERIFY2(m_messages[0].endsWith(restoredFrom), qPrintable(m_messages[0]));
        QVERIFY(opened->table("trader").recordCount() > 0);
        // The backup stays unchanged whichever file was used, and Data2.db is gone afterwards.
        QCOMPARE(readAll(bak), bakBefore); // the backup is kept either way
        QVERIFY(!QFile::exists(copy));
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
