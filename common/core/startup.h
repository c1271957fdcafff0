#pragma once
// Start-up services without windows: where the base folder is, the command line, opening the
// database with all its cursors, currency rates, suite parameters and compaction.

#include "settings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db
{
class Database;
}

namespace app
{

class Reporter;

// The program's command line. Qt's own options (-platform, -style, ...) are passed over; any
// other option that is not ours, a stray argument without an x, a missing value and a malformed
// number leave the reason in error.
struct CommandLine {
    bool help = false;       // --help, -h: print the options and exit
    QString base;            // --base DIR
    bool createDemo = false; // --create-demo
    bool compact = false;    // --compact
    bool check = false;      // --check
    QString demoPictures;    // --demo-pictures OUTDIR
    qint64 orderLines = -1;  // --order-lines NR
    qint64 copyOrder = -1;   // --copy-order NR
    QString copyTo;          // --to OTHERDIR (with --copy-order): the base the order is copied into
    qint64 reportOrder = -1; // --report NR OUT.xlsx
    QString reportFile;
    struct PrintPrices {
        int priceList = 0;     // the list's number, when given as a number
        QString priceListName; // the list's name, when given as a name
        int group = 0;         // 0: the free objects
        QString out;
    };
    std::optional<PrintPrices> printPrices; // --print-prices PRICELIST [GROUP] OUT.xlsx
    QStringList rest;                       // the program arguments (not options), as given
    QString error;                          // why the command line is refused, when not empty
    // --export-1c NR[,NR...] OUT.txt: the order numbers and the file
    std::vector<qint32> export1cOrders;
    QString export1cFile;
    // A program argument containing the letter x (either case) opens the .x design mode.
    bool xMode() const;
};
CommandLine ParseCommandLine(const QStringList &arguments); // arguments without the program name
// The options as --help prints them (and README.md's "Command line" shows them), one per line,
// ending with a line break.
QString CommandLineUsage();

// The base folder: --base when given; else the first item of netpath.set in currentDir when
// that item is not empty; else the program's folder. Never ends with a slash.
QString ResolveBasePath(const QString &baseOption, const QString &currentDir, const QString &programDir);
// The first item of a netpath.set text: up to the first comma or line end, quotes and blanks trimmed.
QString NetpathFirstItem(const QString &text);

// Opens the session's BasePath/data/Data.db and every start-up cursor with its resting index, then
// loads the currency rates into the session. The file's header and schema are checked, not every
// page (see CheckDataBase). A missing Data.db is restored from a sound Data2.db or Data.bak
// (RecoverDataBase), and the user is told so. On failure shows the message (title "Открытие базы
// данных") and returns null. The caller owns the database: a command-line job or a test builds
// its workspace on it; two bases can be open side by side.
std::unique_ptr<db::Database> OpenBase(app::Session &session);
// A base of its own (OpenBase), closed when the holder goes: for callers that keep one without
// reaching the database themselves.
class OwnBase
{
public:
    explicit OwnBase(app::Session &session);
    ~OwnBase();
    OwnBase(const OwnBase &) = delete;
    OwnBase &operator=(const OwnBase &) = delete;
    db::Database *database() const { return m_database.get(); } // null when it did not open

private:
    std::unique_ptr<db::Database> m_database;
};

void LoadCurrencyRates(db::Database &database, app::Session &session);
// The parameters of suite nr into the session (SuiteParams, CurrentSuite, FrontBuilderFrameColor).
void LoadSuiteParams(db::Database &database, app::Session &session, short nr);

// The room that entering the design section starts from: the single row of table `defaults`,
// Null fields read 0. Empty when the row is missing. Failures of the database are thrown as
// db::DbError.
struct SectionDefaults {
    double roomHeight = 0; // mm
    qint64 wallColor = 0, floorColor = 0;
};
std::optional<SectionDefaults> ReadSectionDefaults(db::Database &db);

// File operations of the compaction, replaceable so that tests can make any step fail.
class CompactFileOps
{
public:
    virtual ~CompactFileOps() = default;
    virtual bool exists(const QString &path);
    virtual bool remove(const QString &path);
    virtual bool rename(const QString &from, const QString &to);
    virtual bool copy(const QString &from, const QString &to);
    // Writes a compacted copy of the database file src into dst.
    virtual bool compactInto(const QString &src, const QString &dst, QString *error);
    // The full check of a database file (header, schema, every page); false with the reason.
    virtual bool check(const QString &path, QString *error);
};

// Compacts BasePath/data/<name>.db: no program may have it open (it refuses, saying so, while one
// holds the base's in-use lock, see db::FileLock), the file must pass the full check first, <name>2.db is
// written and checked, the old file becomes <name>.bak and the new one takes its place. Returns
// false when a step failed; the database is then still there, as <name>.db or (only when the
// last rename failed and could not be undone) as <name>2.db and <name>.bak, which
// RecoverDataBase puts back. The reporter shows the hourglass and, unless quiet, the wait window
// (a command-line compaction passes the silent one).
bool CompactDataBase(Reporter &reporter, const app::Session &session, const QString &name, bool quiet,
                     CompactFileOps *ops = nullptr, QString *error = nullptr);

// Puts BasePath/data/<name>.db back when it is missing: a compaction stopped between its two
// renames leaves the compacted <name>2.db and the retired <name>.bak, both whole. Of the two
// files that pass the full check the newer is used (<name>2.db on a tie); <name>2.db is renamed,
// <name>.bak is copied so that the backup stays. Returns the file restored from, or an empty
// string (with the reason in error) when there is none.
QString RecoverDataBase(const app::Session &session, const QString &name, CompactFileOps *ops = nullptr,
                        QString *error = nullptr);

// Puts a missing BasePath/data/<name>.db back as start-up does (RecoverDataBase). True when the
// file is there afterwards; message says what was done (empty when the file was there) or why
// there is no database.
bool RestoreMissingDataBase(const app::Session &session, const QString &name, QString *message);

// The full check of BasePath/data/<name>.db (header, schema, every page, row and index), without
// opening it for the program. Returns true when it is sound; report says what was found.
bool CheckDataBase(const app::Session &session, const QString &name, QString *report);

} // namespace app
