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

#include "database.h"
#include "filelock.h"
#include "schema.h"

namespace app
{

bool CommandLine::xMode() const
{
    for (const QString &a : rest)
        if (a.toLower().contains(QLatin1Char('x'))) return true;
    return false;
}

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine cl;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--base") || a == QLatin1String("--demo-pictures")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                cl.error = QStringLiteral("Не указана папка после %1").arg(a);
                return cl;
            }
            (a == QLatin1String("--base") ? cl.base : cl.demoPictures) = arguments[++i];
        } else if (a.startsWith(QLatin1String("--base="))) {
            cl.base = a.mid(7);
        } else if (a == QLatin1String("--order-lines") || a == QLatin1String("--copy-order")) {
            bool ok = false;
            const qint64 nr = i + 1 < arguments.size() ? arguments[i + 1].toLongLong(&ok) : -1;
            if (!ok || nr < 0) {
                cl.error = QStringLiteral("После %1 нужен номер заказа").arg(a);
                return cl;
            }
            (a == QLatin1String("--order-lines") ? cl.orderLines : cl.copyOrder) = nr;
            ++i;
        } else if (a == QLatin1String("--report")) {
            bool ok = false;
            const qint64 nr = i + 1 < arguments.size() ? arguments[i + 1].toLongLong(&ok) : -1;
            const QString out = arguments.value(i + 2);
            if (!ok || out.isEmpty() || out.startsWith(QLatin1String("--"))) {
                cl.error = QStringLiteral("После --report нужны номер заказа и имя файла .xlsx");
                return cl;
            }
            cl.reportOrder = nr;
            cl.reportFile = out;
            i += 2;
        } else if (a == QLatin1String("--print-prices")) {
            // PRICELIST [GROUP] OUT.xlsx: a second number before the file is the group.
            const QStringList next = arguments.mid(i + 1, 3);
            bool listOk = false, groupOk = false;
            const int list = next.value(0).toInt(&listOk);
            const int group = next.value(1).toInt(&groupOk);
            const bool withGroup = groupOk && next.size() == 3 && !next[2].startsWith(QLatin1String("--"));
            const QString out = next.value(withGroup ? 2 : 1);
            if (!listOk || out.isEmpty() || out.startsWith(QLatin1String("--"))) {
                cl.error = QStringLiteral("После --print-prices нужны номер прайс-листа, номер группы (для "
                                          "объектов гарнитура) и имя файла .xlsx");
                return cl;
            }
            cl.printPrices = CommandLine::PrintPrices{list, withGroup ? group : 0, out};
            i += withGroup ? 3 : 2;
        } else if (a == QLatin1String("--export-1c")) {
            // Order numbers separated by commas, then the output file.
            const QStringList nrs =
                i + 1 < arguments.size() ? arguments[i + 1].split(QLatin1Char(',')) : QStringList();
            cl.export1cOrders.clear();
            for (const QString &n : nrs) {
                bool ok = false;
                cl.export1cOrders.push_back(n.trimmed().toInt(&ok));
                if (!ok) {
                    cl.export1cOrders.clear();
                    break;
                }
            }
            if (cl.export1cOrders.empty() || i + 2 >= arguments.size() || arguments[i + 2].isEmpty()) {
                cl.error = QStringLiteral("После --export-1c нужны номера заказов через запятую и имя файла");
                return cl;
            }
            cl.export1cFile = arguments[i + 2];
            i += 2;
        } else if (a == QLatin1String("--create-demo")) {
            cl.createDemo = true;
        } else if (a == QLatin1String("--compact")) {
            cl.compact = true;
        } else if (a == QLatin1String("--check")) {
            cl.check = true;
        } else {
            cl.rest << a;
        }
    }
    return cl;
}

QString NetpathFirstItem(const QString &text)
{
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    line = line.trimmed();
    QString item;
    if (line.startsWith(QLatin1Char('"'))) {
        const int end = line.indexOf(QLatin1Char('"'), 1);
        item = end < 0 ? line.mid(1) : line.mid(1, end - 1);
    } else {
        item = line.section(QLatin1Char(','), 0, 0);
    }
    return item.trimmed();
}

static QString withoutTrailingSlash(QString p)
{
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString ResolveBasePath(const QString &baseOption, const QString &currentDir, const QString &programDir)
{
    if (!baseOption.isEmpty()) return withoutTrailingSlash(QDir(currentDir).absoluteFilePath(baseOption));
    QFile f(QDir(currentDir).filePath(QStringLiteral("netpath.set")));
    if (f.exists() && f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString item = NetpathFirstItem(QString::fromUtf8(f.readAll()));
        if (!item.isEmpty()) return withoutTrailingSlash(QDir(currentDir).absoluteFilePath(item));
    }
    return withoutTrailingSlash(programDir);
}

bool OpenDataBase()
{
    return OpenDataBase(session());
}

bool RestoreMissingDataBase(const app::Session &session, const QString &name, QString *message)
{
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

bool OpenDataBase(app::Session &session)
{
    CloseDataBase();
    const QString path = session.DatabasePath();
    const QString title = QStringLiteral("Открытие базы данных");
    QString restored;
    if (!RestoreMissingDataBase(session, QStringLiteral("Data"), &restored)) {
        ShowMsg(restored, IconCritical, ButtonsOk, title);
        return false;
    }
    if (!restored.isEmpty()) ShowMsg(restored, IconExclamation, ButtonsOk, title);
    try {
        std::unique_ptr<db::Database> database = db::Database::open(path);
        db::Database &d = *database;
        db::setCurrent(std::move(database));
        bool ratesLoaded = false;
        for (const db::CursorSpec &c : db::startupCursors()) {
            d.openTable(c.table, c.restingIndex);
            // The rates are read as soon as the setup table is open.
            if (!ratesLoaded && c.table.compare(QLatin1String("setup"), Qt::CaseInsensitive) == 0) {
                LoadCurrencyRates(session);
                ratesLoaded = true;
            }
        }
        if (!ratesLoaded) LoadCurrencyRates(session);
    } catch (const db::DbError &e) {
        db::takeCurrent();
        ShowMsg(e.message(), IconCritical, ButtonsOk, title);
        return false;
    }
    return true;
}

void CloseDataBase()
{
    if (std::unique_ptr<db::Database> d = db::takeCurrent()) d->close();
}

void LoadCurrencyRates(app::Session &session)
{
    session.CurrRate = {1, 1, 1};
    db::Cursor &setup = db::Tb(QStringLiteral("setup"));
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

std::optional<SectionDefaults> ReadSectionDefaults()
{
    if (!db::current()) return std::nullopt;
    return sectionDefaults(db::Tb(QStringLiteral("defaults")));
}

void LoadSuiteParams(app::Session &session, short nr)
{
    if (nr == session.CurrentSuite && !session.CtrMode) return;
    db::Cursor &suite = db::Tb(QStringLiteral("suite"));
    if (suite.index().compare(QLatin1String("nr"), Qt::CaseInsensitive) != 0)
        suite.setIndex(QStringLiteral("nr"));
    suite.seek(QStringLiteral("="), nr);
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
    const QString conn = QStringLiteral("compact-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        d.setDatabaseName(src);
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (d.open()) {
            QSqlQuery q(d);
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
    return {stem + QStringLiteral(".db"), stem + QStringLiteral("2.db"), stem + QStringLiteral(".bak")};
}
} // namespace

bool CompactDataBase(const app::Session &session, const QString &name, bool quiet, CompactFileOps *ops,
                     QString *error)
{
    CompactFileOps defaultOps;
    if (!ops) ops = &defaultOps;
    const auto [db, db2, bak] = dataFiles(session, name);

    busyCursor();
    WaitScope wait(QStringLiteral("Упаковка базы данных..."), !quiet);
    auto fail = [&](const QString &why) {
        if (error) *error = why;
        restoreCursor();
        return false;
    };

    if (!ops->exists(db)) return fail(QStringLiteral("База данных не найдена: ") + db);
    // Every program that has the base open holds its lock shared: a program that went on writing
    // to the retired file would lose its work. Held until the new file is in place.
    db::FileLock::Outcome outcome = db::FileLock::Outcome::Failed;
    QString lockError;
    const std::unique_ptr<db::FileLock> alone =
        db::FileLock::tryLock(db::inUsePath(db), db::FileLock::Kind::Exclusive, &outcome, &lockError);
    if (outcome == db::FileLock::Outcome::InUse)
        return fail(QStringLiteral("База данных открыта в другой программе: %1. Упаковка невозможна, пока с "
                                   "базой работают; закройте программы, которые её открыли, и повторите.")
                        .arg(QDir::toNativeSeparators(db)));
    if (!alone) return fail(QStringLiteral("Не удалось проверить, свободна ли база данных: ") + lockError);
    QString why;
    // A damaged file would be copied as it is and then retire the sound backup.
    if (!ops->check(db, &why)) return fail(why);
    if (ops->exists(db2) && !ops->remove(db2)) return fail(QStringLiteral("Не удалось удалить ") + db2);
    wait.setProc(0.05);
    if (!ops->compactInto(db, db2, &why) || !ops->check(db2, &why)) {
        // A half-written copy is of no use to anyone.
        if (ops->exists(db2)) ops->remove(db2);
        return fail(QStringLiteral("Не удалось упаковать базу данных: ") + why);
    }
    if (ops->exists(bak) && !ops->remove(bak)) return fail(QStringLiteral("Не удалось удалить ") + bak);
    wait.setProc(0.9);
    if (!ops->rename(db, bak)) return fail(QStringLiteral("Не удалось переименовать ") + db);
    if (!ops->rename(db2, db)) {
        // Put the previous file back so that the program still finds its database.
        ops->rename(bak, db);
        return fail(QStringLiteral("Не удалось переименовать ") + db2);
    }
    restoreCursor();
    return true;
}

QString RecoverDataBase(const app::Session &session, const QString &name, CompactFileOps *ops, QString *error)
{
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
    const bool copySound = ops->exists(db2) && ops->check(db2, &why);
    const bool bakSound = ops->exists(bak) && ops->check(bak, &why);
    if (!copySound && !bakSound)
        return fail(QStringLiteral("Нет исправной копии базы данных в ") + session.DataFolder() +
                    QLatin1Char('/'));
    const bool useBak =
        bakSound && (!copySound || QFileInfo(bak).lastModified() > QFileInfo(db2).lastModified());
    if (useBak) {
        // The backup stays: it is copied under the compacted copy's name and renamed from there,
        // so that a kill during the copy never leaves a partial file as the database.
        if (ops->exists(db2) && !ops->remove(db2)) return fail(QStringLiteral("Не удалось удалить ") + db2);
        if (!ops->copy(bak, db2)) return fail(QStringLiteral("Не удалось скопировать ") + bak);
    }
    if (!ops->rename(db2, db)) return fail(QStringLiteral("Не удалось переименовать ") + db2);
    return useBak ? bak : db2;
}

bool CheckDataBase(const app::Session &session, const QString &name, QString *report)
{
    const QString path = session.DatabasePath(name);
    QString why;
    CompactFileOps ops;
    const bool sound = ops.check(path, &why);
    if (report)
        *report = sound ? QStringLiteral("База данных исправна: ") + QDir::toNativeSeparators(path) : why;
    return sound;
}

} // namespace app
