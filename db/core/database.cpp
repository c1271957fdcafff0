#include "database.h"

#include "connectionstate.h"
#include "filelock.h"
#include "queryrecordset.h"
#include "tablecursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QTime>
#include <atomic>
#include <cmath>

namespace db
{

namespace
{

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("zolvik-db-%1").arg(++counter);
}

// Removes a Qt connection once every handle to it is gone.
void dropConnection(QSqlDatabase &connection, const QString &name)
{
    connection.close();
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

quint32 bigEndian32(const QByteArray &b, int at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
           (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

QString damaged(const QString &path, const QString &detail)
{
    return QStringLiteral("База данных повреждена: %1\n%2").arg(QDir::toNativeSeparators(path), detail);
}

// Checks the file's header without the engine: a file that is no SQLite database, or one cut
// short, is refused before any connection could touch it.
void checkHeader(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("База данных не найдена: ") + QDir::toNativeSeparators(path));
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Нет доступа к файлу базы данных: %1\n%2")
                          .arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw DbError(QStringLiteral("Файл не является базой данных: ") + QDir::toNativeSeparators(path));
    quint32 pageSize = (quint32(quint8(h[16])) << 8) | quint32(quint8(h[17]));
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        throw DbError(damaged(path, QStringLiteral("неверный размер страницы")));
    const quint32 changeCounter = bigEndian32(h, 24);
    const quint32 pages = bigEndian32(h, 28);
    const quint32 validFor = bigEndian32(h, 92);
    // With a journal beside it the file may be mid-transaction; the engine restores it then.
    const bool journal = QFileInfo::exists(path + QStringLiteral("-journal")) ||
                         QFileInfo::exists(path + QStringLiteral("-wal"));
    if (!journal && pages > 0 && validFor == changeCounter && qint64(pages) * pageSize > f.size())
        throw DbError(damaged(path, QStringLiteral("файл короче, чем записано в его заголовке")));
}

QStringList queryColumn(QSqlDatabase &c, const QString &sql, const QString &path,
                        const QString &param = QString())
{
    QSqlQuery q(c);
    q.setForwardOnly(true);
    // A base locked by another program's write for longer than the engine waits is busy, not damaged.
    auto fail = [&](const QSqlError &e) {
        if (isBusy(e)) return DbError(busyText(), true);
        return DbError(damaged(path, errorText(e)));
    };
    if (!q.prepare(sql)) throw fail(q.lastError());
    if (!param.isNull()) q.bindValue(0, param);
    if (!q.exec()) throw fail(q.lastError());
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    if (q.lastError().isValid()) throw fail(q.lastError());
    return out;
}

// Reads what opening needs of the file: the table list and every table's columns. It costs the
// same for any size of file, unlike a walk over every page (see fullCheck).
void checkSchemaOf(QSqlDatabase &c, const QString &path, bool checkSchema)
{
    // Reading the table list fails on a damaged first page or table list even when the schema
    // itself is not compared.
    QSet<QString> present;
    for (const QString &t :
         queryColumn(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), path))
        present.insert(t.toLower());
    if (!checkSchema) return;
    QStringList missingTables, missingFields;
    for (const TableDef &t : schema()) {
        if (!present.contains(t.name.toLower())) {
            missingTables << t.name;
            continue;
        }
        QSet<QString> cols;
        for (const QString &f :
             queryColumn(c, QStringLiteral("SELECT name FROM pragma_table_info(?)"), path, t.name))
            cols.insert(f.toLower());
        for (const FieldDef &f : t.fields)
            if (!cols.contains(f.name.toLower())) missingFields << t.name + QLatin1Char('.') + f.name;
    }
    if (!missingTables.isEmpty())
        throw DbError(QStringLiteral("В базе данных %1 нет таблиц: %2")
                          .arg(QDir::toNativeSeparators(path), missingTables.join(QStringLiteral(", "))));
    if (!missingFields.isEmpty())
        throw DbError(QStringLiteral("В базе данных %1 нет полей: %2")
                          .arg(QDir::toNativeSeparators(path), missingFields.join(QStringLiteral(", "))));
}

// Walks every page, row and index of the file; its time grows with the file.
void fullCheck(QSqlDatabase &c, const QString &path)
{
    const QStringList check = queryColumn(c, QStringLiteral("PRAGMA integrity_check(20)"), path);
    if (check.isEmpty() || check.first() != QLatin1String("ok"))
        throw DbError(damaged(path, check.mid(0, 5).join(QLatin1Char('\n'))));
}

QSqlDatabase openConnection(const QString &name, const QString &path, bool readOnly)
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    c.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    c.setConnectOptions(options);
    if (!c.open()) {
        const QString text = errorText(c.lastError());
        dropConnection(c, name);
        throw DbError(QStringLiteral("Не удалось открыть базу данных %1\n%2")
                          .arg(QDir::toNativeSeparators(path), text));
    }
    return c;
}

// A program killed in the middle of a write leaves its rollback journal beside the file. Only a
// connection that may write rolls it back (on its first read); a read-only one reports the file as
// unreadable. So the journal is rolled back first, and the previous version is what opens.
void rollBackLeftJournal(const QString &path)
{
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (!journal.exists() || journal.size() == 0 || !QFileInfo(path).isWritable()) return;
    const QString name = uniqueConnectionName();
    QSqlDatabase c = openConnection(name, path, false);
    {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        q.finish();
    }
    dropConnection(c, name);
}

void execSimple(ConnectionState &s, const QString &sql)
{
    QSqlQuery q = s.prepare(sql);
    s.exec(q);
    q.finish();
}

// Cursors seek all over the price and catalogue tables; a page cache that holds the whole file
// of a showroom (tens of megabytes) spares a file read per seek.
void tuneConnection(ConnectionState &s)
{
    execSimple(s, QStringLiteral("PRAGMA cache_size=-65536"));
}

// Indexes the schema declares unique that the file has without that property (a base from an
// earlier version) become unique: dropped and made again in one transaction. A file whose rows
// already repeat such a key is refused, with the values, before anything is changed.
void upgradeUniqueIndexes(ConnectionState &s, const QString &path)
{
    struct Upgrade {
        QString table, physical, keyList;
    };
    std::vector<Upgrade> upgrades;
    QStringList refusals;
    for (const TableDef &t : schema()) {
        for (const IndexDef &i : t.indexes) {
            if (!i.unique) continue;
            const QString physical = physicalIndexName(t.name, i.name);
            bool uniqueThere = false;
            {
                QSqlQuery q =
                    s.prepare(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ? "
                                             "COLLATE NOCASE"));
                q.bindValue(0, t.name);
                q.bindValue(1, physical);
                s.exec(q);
                uniqueThere = q.next() && q.value(0).toInt() != 0;
                q.finish();
            }
            if (uniqueThere) continue;
            QStringList keys;
            for (const QString &f : i.fields)
                keys << quoteName(f);
            const QString keyList = keys.join(QStringLiteral(", "));
            QStringList repeated;
            {
                QSqlQuery q = s.prepare(QStringLiteral("SELECT ") + keyList + QStringLiteral(" FROM ") +
                                        quoteName(t.name) + QStringLiteral(" GROUP BY ") + keyList +
                                        QStringLiteral(" HAVING count(*) > 1 LIMIT 10"));
                s.exec(q);
                while (q.next()) {
                    QStringList parts;
                    for (int k = 0; k < keys.size(); ++k)
                        parts << (q.value(k).isNull() ? QStringLiteral("Null") : q.value(k).toString());
                    // Null keys may repeat: a unique index lets them.
                    if (!parts.contains(QStringLiteral("Null"))) repeated << parts.join(QLatin1Char('/'));
                }
                q.finish();
            }
            if (!repeated.isEmpty())
                refusals << QStringLiteral("таблица «%1», поле «%2», значения %3")
                                .arg(t.name, i.fields.join(QStringLiteral(", ")),
                                     repeated.join(QStringLiteral(", ")));
            upgrades.push_back({t.name, physical, keyList});
        }
    }
    if (!refusals.isEmpty())
        throw DbError(
            QStringLiteral("В базе данных %1 повторяются значения, которые должны быть единственными: "
                           "%2. Программа не будет работать с этой базой, пока эти записи не "
                           "исправлены: иначе новые записи могли бы занять место уже сохранённых.")
                .arg(QDir::toNativeSeparators(path), refusals.join(QStringLiteral("; "))));
    if (upgrades.empty()) return;
    execSimple(s, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const Upgrade &u : upgrades) {
            execSimple(s, QStringLiteral("DROP INDEX IF EXISTS ") + quoteName(u.physical));
            execSimple(s, QStringLiteral("CREATE UNIQUE INDEX ") + quoteName(u.physical) +
                              QStringLiteral(" ON ") + quoteName(u.table) + QStringLiteral(" (") + u.keyList +
                              QLatin1Char(')'));
        }
        execSimple(s, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery q(s.db);
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    s.forgetLayouts();
}

} // namespace

struct Database::Impl {
    std::shared_ptr<ConnectionState> state;
    // Held while the program's base is open for writing (see FileLock); released after the connection.
    std::unique_ptr<FileLock> inUse;
    OpenMode mode = OpenMode::ReadWrite;
    std::map<QString, std::unique_ptr<TableCursor>> shared;
    int lastAffected = 0;

    ConnectionState &s() const
    {
        if (!state || !state->open) throw DbError(QStringLiteral("База данных закрыта"));
        return *state;
    }
};

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database()
{
    close();
}

std::unique_ptr<Database> Database::open(const QString &path, OpenMode mode, bool checkSchema)
{
    checkHeader(path);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The program's base says it is in use for as long as it is open; compaction, which replaces
    // the file, holds this lock alone and no program opens the base meanwhile.
    std::unique_ptr<FileLock> inUse;
    if (mode == OpenMode::ReadWrite && checkSchema) {
        FileLock::Outcome outcome = FileLock::Outcome::Failed;
        inUse = FileLock::tryLock(inUsePath(absolute), FileLock::Kind::Shared, &outcome);
        if (outcome == FileLock::Outcome::InUse)
            throw DbError(QStringLiteral("База данных %1 сейчас упаковывается. Повторите попытку, когда "
                                         "упаковка закончится.")
                              .arg(QDir::toNativeSeparators(absolute)),
                          true);
        // A folder where no lock file can be made is used without one: only compaction needs it.
    }
    rollBackLeftJournal(absolute);
    const QString probeName = uniqueConnectionName();
    QSqlDatabase probe = openConnection(probeName, absolute, true);
    try {
        checkSchemaOf(probe, absolute, checkSchema);
    } catch (...) {
        dropConnection(probe, probeName);
        throw;
    }

    std::unique_ptr<Database> result(new Database());
    result->d->mode = mode;
    if (mode == OpenMode::ReadOnly) {
        result->d->state = std::make_shared<ConnectionState>(probe, probeName, absolute);
        tuneConnection(*result->d->state);
        return result;
    }
    dropConnection(probe, probeName);
    const QString name = uniqueConnectionName();
    result->d->state =
        std::make_shared<ConnectionState>(openConnection(name, absolute, false), name, absolute);
    // Every write stands alone; a lost last write after a power cut is acceptable, a damaged
    // file is not, and NORMAL keeps the journal's protection while sparing a sync per write.
    execSimple(*result->d->state, QStringLiteral("PRAGMA synchronous=NORMAL"));
    tuneConnection(*result->d->state);
    if (checkSchema) upgradeUniqueIndexes(*result->d->state, absolute);
    result->d->inUse = std::move(inUse);
    return result;
}

void Database::verify(const QString &path, bool checkSchema)
{
    checkHeader(path);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    rollBackLeftJournal(absolute);
    const QString name = uniqueConnectionName();
    QSqlDatabase probe = openConnection(name, absolute, true);
    try {
        checkSchemaOf(probe, absolute, checkSchema);
        fullCheck(probe, absolute);
    } catch (...) {
        dropConnection(probe, name);
        throw;
    }
    dropConnection(probe, name);
}

std::unique_ptr<Database> Database::create(const QString &path, bool withSchema)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Файл уже существует: ") + QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    const QString absolute = info.absoluteFilePath();
    const QString name = uniqueConnectionName();

    std::unique_ptr<Database> result(new Database());
    result->d->state =
        std::make_shared<ConnectionState>(openConnection(name, absolute, false), name, absolute);
    ConnectionState &s = *result->d->state;
    try {
        execSimple(s, QStringLiteral("PRAGMA synchronous=NORMAL"));
        tuneConnection(s);
        if (withSchema) {
            execSimple(s, QStringLiteral("BEGIN"));
            for (const TableDef &t : schema())
                for (const QString &sql : createStatements(t))
                    execSimple(s, sql);
            execSimple(s, QStringLiteral("COMMIT"));
        }
    } catch (...) {
        result->close();
        QFile::remove(absolute);
        throw;
    }
    return result;
}

QString Database::path() const
{
    return d->state ? d->state->path : QString();
}

OpenMode Database::mode() const
{
    return d->mode;
}

void Database::close()
{
    if (!d->state) return;
    d->shared.clear();
    ConnectionState &s = *d->state;
    if (s.open && s.transactionDepth > 0) {
        // Work that was never committed is not kept.
        QSqlQuery q(s.db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    s.shutdown();
    dropConnection(s.db, s.connectionName);
    d->state.reset();
    d->inUse.reset();
}

bool Database::isOpen() const
{
    return d->state && d->state->open;
}

Cursor &Database::table(const QString &name)
{
    return openTable(name);
}

Cursor &Database::openTable(const QString &name, const QString &restingIndex)
{
    ConnectionState &s = d->s();
    const QString key = name.toLower();
    auto it = d->shared.find(key);
    if (it != d->shared.end()) return *it->second;
    QString index = restingIndex;
    if (index.isEmpty())
        for (const CursorSpec &spec : startupCursors())
            if (spec.table.compare(name, Qt::CaseInsensitive) == 0) index = spec.restingIndex;
    auto cursor = std::make_unique<TableCursor>(d->state, name, index);
    Cursor &ref = *cursor;
    (void)s;
    d->shared.emplace(key, std::move(cursor));
    return ref;
}

void Database::openStartupCursors()
{
    for (const CursorSpec &spec : startupCursors())
        openTable(spec.table, spec.restingIndex);
}

std::unique_ptr<Cursor> Database::newCursor(const QString &name, const QString &index)
{
    d->s();
    return std::make_unique<TableCursor>(d->state, name, index);
}

void Database::execute(const QString &sql, const QVariantList &params)
{
    ConnectionState &s = d->s();
    static const QRegularExpression ddl(QStringLiteral("^\\s*(create|drop|alter)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    const bool changesLayout = ddl.match(sql).hasMatch();
    QSqlQuery once;
    QSqlQuery *q;
    if (changesLayout) {
        once = s.prepare(sql);
        q = &once;
    } else {
        q = &s.cached(sql);
    }
    bindAll(*q, params);
    try {
        s.exec(*q, sql);
    } catch (...) {
        s.touchAll(); // a failed statement may still have changed rows inside a transaction
        throw;
    }
    d->lastAffected = q->numRowsAffected();
    q->finish();
    s.touchAll();
    if (changesLayout) s.forgetLayouts();
}

int Database::lastAffectedRows() const
{
    return d->lastAffected;
}

std::unique_ptr<Recordset> Database::query(const QString &sql, const QVariantList &params, bool updatable)
{
    d->s();
    return std::make_unique<QueryRecordset>(d->state, sql, params, updatable);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    ConnectionState &s = d->s();
    QSqlQuery &q = s.cached(sql);
    bindAll(q, params);
    s.exec(q, sql);
    QVariant v;
    if (q.next()) v = normalizeNull(q.value(0));
    q.finish();
    return v;
}

namespace
{

// The largest key a field of this type holds.
double keyLimit(FieldType type)
{
    switch (type) {
    case FieldType::Byte:
        return 255;
    case FieldType::Integer:
        return 32767;
    case FieldType::Long:
    case FieldType::Flag:
    case FieldType::Text:
    case FieldType::Date:
        return 2147483647.0;
    default:
        return 9007199254740992.0; // 2^53: every whole number up to it is exact in a double
    }
}

} // namespace

qint64 Database::newKey(const QString &table, const QString &field)
{
    ConnectionState &s = d->s();
    const std::shared_ptr<const TableMeta> m = s.meta(table);
    const int c = m->column(field);
    if (c < 0) throw DbError(QStringLiteral("Поле «%1» не найдено в таблице «%2»").arg(field, m->name));
    const QString &col = m->quotedColumns[c];
    const double limit = keyLimit(m->types[size_t(c)]);
    // Only numbers count: text sorts above every number, and a value beyond the field's range
    // (a damaged row) can neither be read back nor be met by a key counted up from below it.
    const QVariant max =
        scalar(QStringLiteral("SELECT max(") + col + QStringLiteral(") FROM ") + m->quoted +
                   QStringLiteral(" WHERE typeof(") + col + QStringLiteral(") IN ('integer','real') AND ") +
                   col + QStringLiteral(" <= ?"),
               {limit});
    const double top = max.isNull() ? 0.0 : std::floor(max.toDouble());
    qint64 key = top < 0 ? 1 : qint64(top) + 1;
    // A key is never taken twice, whatever else the table holds.
    const QString taken = QStringLiteral("SELECT count(*) FROM ") + m->quoted + QStringLiteral(" WHERE ") +
                          col + QStringLiteral(" = ?");
    while (double(key) <= limit && scalar(taken, {key}).toLongLong() > 0)
        ++key;
    if (double(key) > limit)
        throw DbError(QStringLiteral("В таблице «%1» нет свободного номера для поля «%2»: номера дошли до "
                                     "наибольшего допустимого (%3)")
                          .arg(m->name, m->columns[c], QString::number(qint64(limit))));
    return key;
}

void Database::compactInto(const QString &targetPath)
{
    ConnectionState &s = d->s();
    if (QFileInfo::exists(targetPath))
        throw DbError(QStringLiteral("Файл уже существует: ") + QDir::toNativeSeparators(targetPath));
    QSqlQuery q = s.prepare(QStringLiteral("VACUUM INTO ?"));
    q.bindValue(0, QFileInfo(targetPath).absoluteFilePath());
    s.exec(q);
    q.finish();
}

void Database::beginTransaction()
{
    ConnectionState &s = d->s();
    // The write lock is taken at once, where the engine waits for another program's transaction
    // (the busy timeout). A deferred transaction would take it only at its first write, after its
    // reads, and the engine does not wait then: it fails at once to avoid a deadlock.
    const QString begin =
        d->mode == OpenMode::ReadOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    execSimple(s, s.transactionDepth == 0 ? begin
                                          : QStringLiteral("SAVEPOINT zolvik_%1").arg(s.transactionDepth));
    ++s.transactionDepth;
}

void Database::commit()
{
    ConnectionState &s = d->s();
    if (s.transactionDepth == 0) throw DbError(QStringLiteral("Нет открытой транзакции"));
    execSimple(s, s.transactionDepth == 1 ? QStringLiteral("COMMIT")
                                          : QStringLiteral("RELEASE zolvik_%1").arg(s.transactionDepth - 1));
    --s.transactionDepth;
}

void Database::rollback()
{
    ConnectionState &s = d->s();
    if (s.transactionDepth == 0) throw DbError(QStringLiteral("Нет открытой транзакции"));
    if (s.transactionDepth == 1) {
        execSimple(s, QStringLiteral("ROLLBACK"));
    } else {
        const QString sp = QStringLiteral("zolvik_%1").arg(s.transactionDepth - 1);
        execSimple(s, QStringLiteral("ROLLBACK TO ") + sp);
        execSimple(s, QStringLiteral("RELEASE ") + sp);
    }
    --s.transactionDepth;
    s.touchAll();
}

bool Database::inTransaction() const
{
    return d->state && d->state->transactionDepth > 0;
}

QStringList Database::tableNames() const
{
    ConnectionState &s = d->s();
    QSqlQuery q =
        s.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                 "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    s.exec(q);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList Database::indexNames(const QString &table) const
{
    QStringList out;
    for (const IndexMeta &i : d->s().meta(table)->indexes)
        out << i.name;
    return out;
}

QStringList Database::fieldNames(const QString &table) const
{
    return d->s().meta(table)->columns;
}

QSqlDatabase &Database::connection()
{
    return d->s().db;
}

// --- transaction guard

Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    if (m_done) return;
    try {
        m_db.rollback();
    } catch (...) {
        // Nothing more can be done from a destructor; the engine drops the work on close.
    }
}

void Transaction::commit()
{
    m_db.commit();
    m_done = true;
}

QDateTime now()
{
    const QDateTime t = QDateTime::currentDateTime();
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()));
}

} // namespace db
