/*
 * Start-up of a run. It parses the command line, passing over Qt's own options, and resolves the
 * base folder from --base, then netpath.set, then the program folder. It opens the database with
 * its start-up cursors and currency rates, and loads suite parameters into the session. It also
 * checks, compacts and recovers the database file. Compaction writes a vacuumed, verified
 * Name2.db, retires Name.db as Name.bak and renames the copy into place. Recovery turns the newer
 * sound copy back into Name.db. File operations go through the CompactFileOps passed in, or
 * through a local default one when it is null.
 */
#include "startup.h"

#include "progress.h"
#include "settings.h"
#include "utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

#include <limits>

#include "database.h"
#include "filelock.h"
#include "schema.h"

namespace app
{

// True when any leftover argument contains an x in either case. So "x", "-X" and even "box" all
// count.
bool CommandLine::xMode() const
{
    for (const QString &a : rest)
        if (a.toLower().contains(QLatin1Char('x'))) return true;
    return false;
}

namespace
{

// Qt's own options, which QApplication takes out of the arguments: those followed by a value
// (also written -name=value), and those without one. Qt reads them with one dash or two.
const char *const kQtValueOptions[] = {"platform",
                                       "platformpluginpath",
                                       "platformtheme",
                                       "plugin",
                                       "qwindowgeometry",
                                       "geometry",
                                       "qwindowtitle",
                                       "title",
                                       "qwindowicon",
                                       "icon",
                                       "session",
                                       "style",
                                       "stylesheet",
                                       "display",
                                       "name",
                                       "visual",
                                       "ncols",
                                       "qmljsdebugger"};
const char *const kQtFlagOptions[] = {"reverse", "widgetcount", "testability", "nograb",
                                      "dograb",  "sync",        "cmap"};

// How many arguments a Qt option at arguments[i] takes up (the option itself included); 0 when
// it is no Qt option.
int qtOptionLength(const QStringList &arguments, int i)
{
    QString a = arguments[i];
    if (!a.startsWith(QLatin1Char('-'))) return 0;
    // Strips one or two leading dashes, so -style and --style match the same name.
    a.remove(0, a.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const char *name : kQtFlagOptions)
        if (a == QLatin1String(name)) return 1;
    for (const char *name : kQtValueOptions) {
        const QLatin1String n(name);
        // The name=value form carries its own value and takes one argument: --style=fusion gives
        // 1.
        if (a.startsWith(n + QLatin1Char('='))) return 1;
        // A bare value option takes the next argument as its value, whatever it is: ["-style",
        // "fusion"] gives 2. As the last argument it gives 1.
        if (a == n) return i + 1 < arguments.size() ? 2 : 1;
    }
    return 0;
}

// A number that the options take: whole and not negative.
std::optional<qint64> wholeNumber(const QString &text)
{
    // Trims first, so " 12 " gives 12. Empty text, "12a" and "-3" give nothing.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0) return std::nullopt;
    return v;
}

// A value that follows an option: present, not empty and not the next option.
bool isValue(const QStringList &arguments, int i)
{
    // Past the end gives false. A following argument with a single leading dash still counts as a
    // value; only a double dash marks the next option.
    return i < arguments.size() && !arguments[i].isEmpty() && !arguments[i].startsWith(QLatin1String("--"));
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine cl;
    // refuse records the reason and returns what was parsed so far, so parsing stops at the first
    // bad argument.
    auto refuse = [&cl](const QString &reason) {
        cl.error = reason;
        return cl;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Help returns at once and ignores every later argument, even an invalid one.
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("-?")) {
            cl.help = true;
            return cl;
        } else if (a == QLatin1String("--base") || a == QLatin1String("--demo-pictures") ||
                   a == QLatin1String("--to")) {
            // The folder options take the next argument unless it is missing, empty or a --option.
            // The chained conditional picks the field that receives it, and ++i skips the value.
            if (!isValue(arguments, i + 1)) return refuse(QStringLiteral("Не указана папка после %1").arg(a));
            (a == QLatin1String("--base") ? cl.base
             : a == QLatin1String("--to") ? cl.copyTo
                                          : cl.demoPictures) = arguments[++i];
        } else if (a.startsWith(QLatin1String("--base="))) {
            // mid(7) drops the seven characters of "--base=". "--base=" alone leaves the field
            // empty and is refused.
            cl.base = a.mid(7);
            if (cl.base.isEmpty()) return refuse(QStringLiteral("Не указана папка после --base"));
        } else if (a == QLatin1String("--order-lines") || a == QLatin1String("--copy-order")) {
            // value() gives an empty string past the end, which wholeNumber rejects, so a trailing
            // --order-lines or --copy-order is refused.
            const std::optional<qint64> nr = wholeNumber(arguments.value(i + 1));
            if (!nr) return refuse(QStringLiteral("После %1 нужен номер заказа").arg(a));
            (a == QLatin1String("--order-lines") ? cl.orderLines : cl.copyOrder) = *nr;
            ++i;
        } else if (a == QLatin1String("--report")) {
            const std::optional<qint64> nr = wholeNumber(arguments.value(i + 1));
            // The order number must be at i+1 and the file at i+2; i += 2 consumes both.
            if (!nr || !isValue(arguments, i + 2))
                return refuse(QStringLiteral("После --report нужны номер заказа и имя файла .xlsx"));
            cl.reportOrder = *nr;
            cl.reportFile = arguments[i + 2];
            i += 2;
        } else if (a == QLatin1String("--print-prices")) {
            // PRICELIST [GROUP] OUT.xlsx: the list by number or by name; a number between the list
            // and the file is the group.
            const QString refusal = QStringLiteral(
                "После --print-prices нужны прайс-лист (номер или название), номер группы (для "
                "объектов гарнитура) и имя файла .xlsx");
            if (!isValue(arguments, i + 1)) return refuse(refusal);
            CommandLine::PrintPrices pp;
            const QString list = arguments[i + 1];
            bool isNumber = false;
            // A list that parses as a number is taken as a number between 0 and INT_MAX, otherwise
            // as the trimmed name. "-1" parses as a number and is refused.
            const qint64 listNr = list.trimmed().toLongLong(&isNumber);
            if (isNumber) {
                if (listNr < 0 || listNr > std::numeric_limits<int>::max()) return refuse(refusal);
                pp.priceList = int(listNr);
            } else {
                pp.priceListName = list.trimmed();
            }
            bool groupGiven = false;
            // A number after the list is the group only when a file still follows it. In
            // "--print-prices 3 7 out.xlsx", 7 is the group. In "--print-prices 3 7", 7 becomes
            // the file name.
            arguments.value(i + 2).trimmed().toLongLong(&groupGiven);
            groupGiven = groupGiven && isValue(arguments, i + 3);
            if (groupGiven) {
                const std::optional<qint64> group = wholeNumber(arguments[i + 2]);
                // The group must also be non-negative and fit an int, or the whole option is
                // refused.
                if (!group || *group > std::numeric_limits<int>::max()) return refuse(refusal);
                pp.group = int(*group);
            }
            if (!isValue(arguments, i + (groupGiven ? 3 : 2))) return refuse(refusal);
            pp.out = arguments[i + (groupGiven ? 3 : 2)];
            cl.printPrices = pp;
            // Skips the list, the group if there is one, and the file.
            i += groupGiven ? 3 : 2;
        } else if (a == QLatin1String("--export-1c")) {
            // Order numbers separated by commas, then the output file.
            const QString refusal =
                QStringLiteral("После --export-1c нужны номера заказов через запятую и имя файла");
            // An empty piece, as in "1,,2", fails wholeNumber and refuses the option. clear()
            // makes a repeated --export-1c keep only its last list.
            const QStringList nrs =
                isValue(arguments, i + 1) ? arguments[i + 1].split(QLatin1Char(',')) : QStringList();
            cl.export1cOrders.clear();
            for (const QString &n : nrs) {
                const std::optional<qint64> nr = wholeNumber(n);
                if (!nr || *nr > std::numeric_limits<qint32>::max()) return refuse(refusal);
                cl.export1cOrders.push_back(qint32(*nr));
            }
            // When no order list follows, nrs is empty, and the empty order list is refused here.
            if (cl.export1cOrders.empty() || !isValue(arguments, i + 2)) return refuse(refusal);
            cl.export1cFile = arguments[i + 2];
            i += 2;
        } else if (a == QLatin1String("--create-demo")) {
            cl.createDemo = true;
        } else if (a == QLatin1String("--compact")) {
            cl.compact = true;
        } else if (a == QLatin1String("--check")) {
            cl.check = true;
        } else if (const int n = qtOptionLength(arguments, i); n > 0) {
            i += n - 1;
        } else if (a.startsWith(QLatin1Char('-')) &&
                   a.compare(QLatin1String("-x"), Qt::CaseInsensitive) != 0) {
            return refuse(QStringLiteral("Неизвестный параметр: %1").arg(a));
        } else {
            cl.rest << a;
        }
    }
    // --to is accepted only together with --copy-order. That option's number is never negative
    // once it has passed wholeNumber.
    if (!cl.copyTo.isEmpty() && cl.copyOrder < 0)
        return refuse(QStringLiteral("Параметр --to указывается вместе с --copy-order"));
    // A program argument only means something when it asks for the .x mode.
    if (!cl.rest.isEmpty() && !cl.xMode())
        return refuse(QStringLiteral("Неизвестный параметр: %1").arg(cl.rest.front()));
    return cl;
}

QString CommandLineUsage()
{
    // This is the --help text. It has to list the same options that ParseCommandLine accepts.
    return QStringLiteral(
        "zolvik [--base DIR]                   start on the base folder DIR (else netpath.set, else the "
        "program folder)\n"
        "zolvik --help                         print these options and exit\n"
        "zolvik --base DIR --create-demo       create DIR with a new demo database and exit\n"
        "zolvik --base DIR --compact           check DIR/data/Data.db in full, compact it (keeps the "
        "previous file as\n"
        "                                      Data.bak) and exit; a damaged base is left as it is (exit "
        "status 1)\n"
        "zolvik --base DIR --check             check DIR/data/Data.db in full (every page, row and index), "
        "print the\n"
        "                                      result and exit: 0 sound, 1 damaged or missing\n"
        "zolvik --base DIR --demo-pictures OUT write the demo room's Top, Front, Side, 3D and 3Dcolor "
        "pictures into\n"
        "                                      OUT and exit (3Dcolor needs OpenGL: run it under xvfb-run "
        "without a display)\n"
        "zolvik --base DIR --order-lines NR    print stored order NR's lines as UTF-8 tab-separated rows "
        "(section,\n"
        "                                      article, name, unit, quantity, currency, price, extra, sum, "
        "the cut\n"
        "                                      lengths in mm joined by \"+\"), a \"total\" row per section "
        "(addition,\n"
        "                                      discount and total in the lines' one currency, roubles for a "
        "mixed\n"
        "                                      section, then that currency) and a \"to pay\" row; exit 1 "
        "for no\n"
        "                                      such order\n"
        "zolvik --base DIR --copy-order NR     derive a new order from stored order NR (as \"Сформировать "
        "новый на\n"
        "                                      основании текущего\": today's date, the name with \" / 1\") "
        "and store it;\n"
        "                                      prints \"Сохранение заказа…\" as the store starts, then the "
        "new order's Nr\n"
        "                                      and number; exit 1 for no such order or a failed store "
        "(nothing written)\n"
        "zolvik --base DIR --copy-order NR --to OTHERDIR\n"
        "                                      copy stored order NR with all its rows into the base "
        "OTHERDIR in one\n"
        "                                      transaction (the copy takes OTHERDIR's next Nr and number) "
        "and print\n"
        "                                      them; catalogue objects the order needs that OTHERDIR lacks "
        "are named\n"
        "                                      by number and name, not copied, and nothing is written; exit "
        "1 for no\n"
        "                                      such order or any failure (nothing written in OTHERDIR)\n"
        "zolvik --base DIR --print-prices PRICELIST [GROUP] OUT.xlsx\n"
        "                                      write price list PRICELIST (its number or its name) as a "
        "spreadsheet:\n"
        "                                      the objects of product group GROUP, or without it the free "
        "objects,\n"
        "                                      every type listed; exit 1 for an unknown list or group or a "
        "file that\n"
        "                                      cannot be written\n"
        "zolvik --base DIR --export-1c NR[,NR...] OUT.txt\n"
        "                                      write the accounting export of orders NR (order numbers, "
        "comma-\n"
        "                                      separated) into OUT.txt (Windows-1251, CR LF); characters "
        "that\n"
        "                                      code page lacks are written as \"?\" and counted on stderr; "
        "exit 1\n"
        "                                      for an unknown order (nothing written) or an unwritable file\n"
        "zolvik --base DIR --report NR OUT.xlsx\n"
        "                                      write the specification of stored order NR (the section "
        "sheets, the\n"
        "                                      picture sheets) and the same document as OUT.pdf; the "
        "coloured 3D sheet\n"
        "                                      needs a screen (run under xvfb-run), without one it is left "
        "out and said;\n"
        "                                      exit 1 for an unknown order or a file that cannot be written\n"
        "zolvik x                              the design window in .x mode, without a database\n");
}

QString NetpathFirstItem(const QString &text)
{
    // Only the first line counts, with CR removed so that Windows line ends work.
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    line = line.trimmed();
    QString item;
    // A quoted item runs to the next quote and keeps commas: "C:/a,b",x gives C:/a,b. An unclosed
    // quote takes the rest of the line.
    if (line.startsWith(QLatin1Char('"'))) {
        const int end = line.indexOf(QLatin1Char('"'), 1);
        item = end < 0 ? line.mid(1) : line.mid(1, end - 1);
    } else {
        // An unquoted line is cut at its first comma, so "D:/base, 2" gives D:/base.
        item = line.section(QLatin1Char(','), 0, 0);
    }
    return item.trimmed();
}

static QString withoutTrailingSlash(QString p)
{
    // Backslashes become slashes and trailing slashes are dropped, so "C:\base\\" gives "C:/base".
    // A lone "/" is kept.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString ResolveBasePath(const QString &baseOption, const QString &currentDir, const QString &programDir)
{
    // A relative --base is taken against currentDir.
    if (!baseOption.isEmpty()) return withoutTrailingSlash(QDir(currentDir).absoluteFilePath(baseOption));
    QFile f(QDir(currentDir).filePath(QStringLiteral("netpath.set")));
    // A missing, unreadable or empty netpath.set falls through to the program folder.
    if (f.exists() && f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString item = NetpathFirstItem(QString::fromUtf8(f.readAll()));
        if (!item.isEmpty()) return withoutTrailingSlash(QDir(currentDir).absoluteFilePath(item));
    }
    return withoutTrailingSlash(programDir);
}

bool RestoreMissingDataBase(const app::Session &session, const QString &name, QString *message)
{
    // Returns true when the file is present or was recovered. message stays empty in the first
    // case and names the source file in the second. On failure it holds the missing path.
    const QString path = session.DatabasePath(name);
    if (message) message->clear();
    if (QFileInfo(path).isFile()) return true;
    const QString from = RecoverDataBase(session, name);
    if (from.isEmpty()) {
        if (message) *message = QStringLiteral("База данных не найдена: ") + path;
        return false;
    }
    if (message)
        *message = QStringLiteral("Файл базы данных %1 не найден; база данных восстановлена из файла %2")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(from));
    return true;
}

std::unique_ptr<db::Database> OpenBase(app::Session &session)
{
    // A missing file is first recovered from its copies, with a warning. Any DbError is shown to
    // the user and yields null, so callers must check the result.
    const QString path = session.DatabasePath();
    const QString title = QStringLiteral("Открытие базы данных");
    QString restored;
    if (!RestoreMissingDataBase(session, QStringLiteral("Data"), &restored)) {
        ShowMsg(restored, IconCritical, ButtonsOk, title);
        return nullptr;
    }
    if (!restored.isEmpty()) ShowMsg(restored, IconExclamation, ButtonsOk, title);
    try {
        std::unique_ptr<db::Database> database = db::Database::open(path);
        bool ratesLoaded = false;
        for (const db::CursorSpec &c : db::startupCursors()) {
            // The start-up cursors are opened in the order db::startupCursors lists them, each on
            // its resting index.
            database->openTable(c.table, c.restingIndex);
            // The rates are read as soon as the setup table is open.
            if (!ratesLoaded && c.table.compare(QLatin1String("setup"), Qt::CaseInsensitive) == 0) {
                LoadCurrencyRates(*database, session);
                ratesLoaded = true;
            }
        }
        // When setup is not among the start-up cursors, the rates are still loaded once the loop
        // has finished.
        if (!ratesLoaded) LoadCurrencyRates(*database, session);
        return database;
    } catch (const db::DbError &e) {
        ShowMsg(e.message(), IconCritical, ButtonsOk, title);
        return nullptr;
    }
}

// m_database is null when opening failed, and the destructor closes only a database that was
// opened.
OwnBase::OwnBase(app::Session &session) : m_database(OpenBase(session)) {}

OwnBase::~OwnBase()
{
    if (m_database) m_database->close();
}

void LoadCurrencyRates(db::Database &database, app::Session &session)
{
    // Rates start at 1 each, so an empty setup table leaves {1, 1, 1]. A zero rate also becomes 1:
    // Dollar 92.5 with Euro 0 gives {92.5, 1, 1}.
    session.CurrRate = {1, 1, 1};
    db::Cursor &setup = database.table(QStringLiteral("setup"));
    setup.moveFirst();
    if (setup.eof()) return;
    const float dollar = float(NzD(setup.value(QStringLiteral("Dollar"))));
    const float euro = float(NzD(setup.value(QStringLiteral("Euro"))));
    session.CurrRate[0] = dollar == 0 ? 1.0f : dollar;
    session.CurrRate[1] = euro == 0 ? 1.0f : euro;
    session.CurrRate[2] = 1;
}

static std::optional<SectionDefaults> sectionDefaults(db::Cursor &d)
{
    // Reads only the first row of defaults. An empty table gives nullopt.
    d.moveFirst();
    if (d.eof()) return std::nullopt;
    SectionDefaults r;
    r.roomHeight = NzD(d.value(QStringLiteral("roomhei")));
    r.wallColor = NzL(d.value(QStringLiteral("WallColor")));
    r.floorColor = NzL(d.value(QStringLiteral("FloorColor")));
    return r;
}

std::optional<SectionDefaults> ReadSectionDefaults(db::Database &db)
{
    return sectionDefaults(db.table(QStringLiteral("defaults")));
}

void LoadSuiteParams(db::Database &database, app::Session &session, short nr)
{
    // Skips reloading a suite that is already current, except in CtrMode, where every call reads
    // it again.
    if (nr == session.CurrentSuite && !session.CtrMode) return;
    db::Cursor &suite = database.table(QStringLiteral("suite"));
    // Switches the cursor to the nr index only when it is not on it already, before seeking by
    // number.
    if (suite.index().compare(QLatin1String("nr"), Qt::CaseInsensitive) != 0)
        suite.setIndex(QStringLiteral("nr"));
    suite.seek(QStringLiteral("="), nr);
    // For a missing suite, the message is shown and the cursor goes back to the first row. The
    // session keeps its previous parameters and CurrentSuite.
    if (suite.noMatch()) {
        ShowMsg(QStringLiteral("Параметры гарнитура # %1 не найдены").arg(nr), IconCritical, ButtonsOk,
                QStringLiteral("Загрузка параметров гарнитура"));
        suite.moveFirst();
        return;
    }
    auto L = [&](const char *f) { return std::int32_t(NzL(suite.value(QLatin1String(f)))); };
    auto I = [&](const char *f) { return short(NzL(suite.value(QLatin1String(f)))); };
    auto B = [&](const char *f) { return NzL(suite.value(QLatin1String(f))) != 0; };
    SuiteParamsRec &p = session.SuiteParams;
    p.FrontColor = L("FrontColor");
    p.FrontColorNr = L("FrontColorNr");
    p.FrameColor = L("FrameColor");
    p.FrameColorNr = L("FrameColorNr");
    p.FilColor = L("FilColor");
    p.FilColorNr = L("FilColorNr");
    p.FilColorEqFrontColor = B("FilColorEqFrontColor");
    p.GlassNr = L("GlassNr");
    p.dhandlebig = L("dhandlebig");
    p.dhandlelittle = L("dhandlelittle");
    p.hndFront = I("hndFront");
    p.hndFrontWthInsert = I("hndFrontWthInsert");
    p.hndDrawer = I("hndDrawer");
    p.TableDeskColor = L("TableDeskColor");
    p.TableDeskColornr = L("TableDeskColornr");
    p.DhHLeft = I("DhHLeft");
    p.DhVLeft = I("DhVLeft");
    p.DhHTop = I("DhHTop");
    p.DhVTop = I("DhVTop");
    p.DhHCenter = B("DhHCenter");
    p.DhVCenter = B("DhVCenter");
    p.GlassFrontAsEntire = B("GlassFrontAsEntire");
    p.OpenFrameAsEntire = B("OpenFrameAsEntire");
    p.OpenFrameAsGlass = B("OpenFrameAsGlass");
    p.GlassFrameAsEntire = B("GlassFrameAsEntire");
    p.FrontColorCgGlass = L("FrontColorCgGlass");
    p.FrontColorNrCgGlass = L("FrontColorNrCgGlass");
    p.FrameColorCgGlass = L("FrameColorCgGlass");
    p.FrameColorNrCgGlass = L("FrameColorNrCgGlass");
    p.FrameColorCgOpen = L("FrameColorCgOpen");
    p.FrameColorNrCgOpen = L("FrameColorNrCgOpen");
    // The frame colour follows the suite. CurrentSuite is set last, after every field has been
    // read, so a later call with the same nr may be skipped.
    session.FrontBuilderFrameColor = p.FrameColor;
    session.CurrentSuite = nr;
}

// ---- compaction

bool CompactFileOps::exists(const QString &path)
{
    return QFileInfo::exists(path);
}
bool CompactFileOps::remove(const QString &path)
{
    return QFile::remove(path);
}
bool CompactFileOps::rename(const QString &from, const QString &to)
{
    return QFile::rename(from, to);
}
bool CompactFileOps::copy(const QString &from, const QString &to)
{
    return QFile::copy(from, to);
}

bool CompactFileOps::check(const QString &path, QString *error)
{
    // verify reports damage by throwing DbError. That becomes false here, with its message in
    // error.
    try {
        db::Database::verify(path);
        return true;
    } catch (const db::DbError &e) {
        if (error) *error = e.message();
        return false;
    }
}

bool CompactFileOps::compactInto(const QString &src, const QString &dst, QString *error)
{
    // A unique connection name keeps compaction apart from other Qt SQL connections and lets it be
    // removed afterwards.
    const QString conn = QStringLiteral("compact-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        d.setDatabaseName(src);
        // Opened read-only: VACUUM INTO writes only dst and leaves the source file unchanged.
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (d.open()) {
            QSqlQuery q(d);
            // VACUUM INTO writes a compacted copy to the bound file name. SQLite refuses when that
            // file already exists and is not empty.
            q.prepare(QStringLiteral("VACUUM INTO ?"));
            q.addBindValue(dst);
            ok = q.exec();
            if (!ok && error) *error = q.lastError().text();
            q.finish();
            d.close();
        } else if (error) {
            *error = d.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    // An empty output file counts as a failure even when the statement succeeded.
    return ok && QFileInfo(dst).size() > 0;
}

namespace
{
// The database file, the compacted copy and the previous file kept by compaction.
struct DataFiles {
    QString db, db2, bak;
};
DataFiles dataFiles(const app::Session &session, const QString &name)
{
    const QString stem = session.DataFolder() + QLatin1Char('/') + name;
    // For name Data, these are Data.db, Data2.db and Data.bak in the data folder.
    return {stem + QStringLiteral(".db"), stem + QStringLiteral("2.db"), stem + QStringLiteral(".bak")};
}
} // namespace

bool CompactDataBase(Reporter &reporter, const app::Session &session, const QString &name, bool quiet,
                     CompactFileOps *ops, QString *error)
{
    CompactFileOps defaultOps;
    // Without ops, the real file operations of a local CompactFileOps are used.
    if (!ops) ops = &defaultOps;
    const auto [db, db2, bak] = dataFiles(session, name);

    // The wait window shows only when not quiet. The hourglass is set either way and restored on
    // every return through the scope's destructor.
    WaitScope wait(reporter, QStringLiteral("Упаковка базы данных..."), !quiet);
    auto fail = [&](const QString &why) {
        if (error) *error = why;
        return false;
    };

    if (!ops->exists(db)) return fail(QStringLiteral("База данных не найдена: ") + db);
    // Every program that has the base open holds its lock shared: a program that went on writing
    // to the retired file would lose its work. Held until the new file is in place.
    db::FileLock::Outcome outcome = db::FileLock::Outcome::Failed;
    QString lockError;
    // The exclusive lock is taken on the path that db::inUsePath gives for the database, not on
    // the database file itself.
    const std::unique_ptr<db::FileLock> alone =
        db::FileLock::tryLock(db::inUsePath(db), db::FileLock::Kind::Exclusive, &outcome, &lockError);
    // InUse means another program holds the base. Any other failure to get the lock is reported
    // with the lock error.
    if (outcome == db::FileLock::Outcome::InUse)
        return fail(QStringLiteral("База данных открыта в другой программе: %1. Упаковка невозможна, пока с "
                                   "базой работают; закройте программы, которые её открыли, и повторите.")
                        .arg(QDir::toNativeSeparators(db)));
    if (!alone) return fail(QStringLiteral("Не удалось проверить, свободна ли база данных: ") + lockError);
    QString why;
    // A damaged file would be copied as it is and then retire the sound backup.
    if (!ops->check(db, &why)) return fail(why);
    // A copy left over from an earlier run is removed first, because VACUUM INTO will not write
    // over it.
    if (ops->exists(db2) && !ops->remove(db2)) return fail(QStringLiteral("Не удалось удалить ") + db2);
    wait.setProc(0.05);
    // The copy must be written and then pass the same full check before anything is renamed.
    if (!ops->compactInto(db, db2, &why) || !ops->check(db2, &why)) {
        // A half-written copy is of no use to anyone.
        if (ops->exists(db2)) ops->remove(db2);
        return fail(QStringLiteral("Не удалось упаковать базу данных: ") + why);
    }
    // The old backup is dropped only now that a sound copy exists.
    if (ops->exists(bak) && !ops->remove(bak)) return fail(QStringLiteral("Не удалось удалить ") + bak);
    wait.setProc(0.9);
    // The swap runs db to bak, then db2 to db. Between the two renames only bak and db2 exist, and
    // RecoverDataBase can turn them back into db.
    if (!ops->rename(db, bak)) return fail(QStringLiteral("Не удалось переименовать ") + db);
    if (!ops->rename(db2, db)) {
        // Put the previous file back so that the program still finds its database.
        ops->rename(bak, db);
        return fail(QStringLiteral("Не удалось переименовать ") + db2);
    }
    // On success the previous file remains as bak, and db2 no longer exists.
    return true;
}

QString RecoverDataBase(const app::Session &session, const QString &name, CompactFileOps *ops, QString *error)
{
    // Returns the path the database was recovered from, or an empty string with error set. It
    // refuses while the database file exists.
    CompactFileOps defaultOps;
    if (!ops) ops = &defaultOps;
    const auto [db, db2, bak] = dataFiles(session, name);
    auto fail = [&](const QString &why) {
        if (error) *error = why;
        return QString();
    };
    if (ops->exists(db)) return fail(QStringLiteral("База данных на месте: ") + db);

    // A copy cut short by a kill during compaction exists too, but does not pass the check.
    QString why;
    // why ends up holding the reason from the last check that failed.
    const bool copySound = ops->exists(db2) && ops->check(db2, &why);
    const bool bakSound = ops->exists(bak) && ops->check(bak, &why);
    if (!copySound && !bakSound)
        return fail(QStringLiteral("Нет исправной копии базы данных в ") + session.DataFolder() +
                    QLatin1Char('/'));
    // The backup is preferred when it alone is sound or is newer than a sound copy. A kill between
    // compaction's two renames leaves db2 newer than bak, so db2 is chosen then.
    const bool useBak =
        bakSound && (!copySound || QFileInfo(bak).lastModified() > QFileInfo(db2).lastModified());
    if (useBak) {
        // The backup stays: it is copied under the compacted copy's name and renamed from there,
        // so that a kill during the copy never leaves a partial file as the database.
        if (ops->exists(db2) && !ops->remove(db2)) return fail(QStringLiteral("Не удалось удалить ") + db2);
        if (!ops->copy(bak, db2)) return fail(QStringLiteral("Не удалось скопировать ") + bak);
    }
    // Either way, the database comes back through a single rename of db2 into db.
    if (!ops->rename(db2, db)) return fail(QStringLiteral("Не удалось переименовать ") + db2);
    // When bak was the source, it is still in place after the copy.
    return useBak ? bak : db2;
}

bool CheckDataBase(const app::Session &session, const QString &name, QString *report)
{
    const QString path = session.DatabasePath(name);
    QString why;
    CompactFileOps ops;
    // The same full check that compaction uses. report gets a success line with the native path,
    // or the check's reason.
    const bool sound = ops.check(path, &why);
    if (report)
        *report = sound ? QStringLiteral("База данных исправна: ") + QDir::toNativeSeparators(path) : why;
    return sound;
}

} // namespace app
