/*
 * Keeps the state of one open SQLite connection in Qt's SQL module: it prepares and caches
 * statements, turns engine errors into DbError, and reads table layouts. Table layouts come from
 * the file and are merged with the schema's field types, then cached by lower-case table name.
 * Single-row insert, update, delete and read work by rowid through cached statements whose SQL is
 * built from a layout. Each such write calls touch on its table so cursors can tell their record
 * is stale. forgetLayouts drops both caches after statements that may change tables, and shutdown
 * detaches cursors and marks the state closed so later statements throw. The free functions
 * convert values between program and stored form: bools as -1/0, dates as text, number text
 * parsed, and whole numbers rounded halves to even.
 */
#include "connectionstate.h"

#include "tablecursor.h"

#include <QDate>
#include <QSqlError>
#include <cmath>

namespace db
{

// A linear, case-insensitive search that returns -1 when no index has the name. Because meta keeps
// only indexes whose fields all exist, a schema index with a missing column also reads -1.
int TableMeta::indexNr(const QString &indexName) const
{
    for (size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i].name.compare(indexName, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

ConnectionState::ConnectionState(QSqlDatabase connection, const QString &name, const QString &file)
    : db(std::move(connection)), connectionName(name), path(file)
{
}

ConnectionState::~ConnectionState() = default;

// prepare and exec both call this, so once shutdown clears open, every statement throws instead of
// touching the connection.
void ConnectionState::ensureOpen() const
{
    if (!open) throw DbError(QStringLiteral("База данных закрыта"));
}

// Prefers the driver's own text and falls back to Qt's text when the driver gave none.
QString errorText(const QSqlError &error)
{
    QString t = error.databaseText();
    if (t.isEmpty()) t = error.text();
    return t;
}

// The native code arrives as text, and a code that does not parse means not busy. For example, an
// extended code of 261 has 261 & 0xff = 5, so it counts as busy.
bool isBusy(const QSqlError &error)
{
    // SQLITE_BUSY (5) and SQLITE_LOCKED (6), also as the low byte of an extended code.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

DbError engineError(const QSqlError &error, const QString &sql)
{
    // A lock that did not come in time is no fault of the statement: the user is told the base
    // is busy, not the statement's text.
    if (isBusy(error)) return DbError(busyText(), true);
    // Any other failure reports the engine's text, a newline, then the statement.
    return DbError(errorText(error) + QStringLiteral("\n") + sql);
}

// A forward-only query reads its rows once, in order. A failed prepare throws with the statement
// text.
QSqlQuery ConnectionState::prepare(const QString &sql)
{
    ensureOpen();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw engineError(q.lastError(), sql);
    return q;
}

// Statements are keyed by their exact SQL text. Callers here use the returned reference before
// their next cached call, since an insert or the clear can move or drop it.
QSqlQuery &ConnectionState::cached(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) return it.value();
    // Statements built from run-time text could pile up without end; a full cache starts over.
    if (m_statements.size() > 200) m_statements.clear();
    return m_statements.insert(sql, prepare(sql)).value();
}

// The query is finished before throwing, so a cached statement is left reset for its next use.
// Without sqlForMessage, the message shows the query's own text.
void ConnectionState::exec(QSqlQuery &query, const QString &sqlForMessage)
{
    ensureOpen();
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        throw engineError(error, sqlForMessage.isEmpty() ? query.lastQuery() : sqlForMessage);
    }
}

// The layout is keyed by the lower-case name, so "Orders" and "ORDERS" share one layout. A cached
// layout is returned without ensureOpen, so only building a new layout needs an open connection.
std::shared_ptr<const TableMeta> ConnectionState::meta(const QString &table)
{
    const QString lower = table.toLower();
    auto it = m_metas.find(lower);
    if (it != m_metas.end()) return it->second;

    ensureOpen();
    auto m = std::make_shared<TableMeta>();
    {
        QSqlQuery q = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                             "name=? COLLATE NOCASE"));
        q.bindValue(0, table);
        exec(q);
        // The name is matched case-insensitively, and the file's own spelling is kept for all
        // later SQL.
        if (!q.next()) throw DbError(QStringLiteral("Таблица «%1» не найдена в базе данных").arg(table));
        m->name = q.value(0).toString();
    }
    m->quoted = quoteName(m->name);
    m->lower = lower;
    // def is null for tables the schema does not know, and then every type is guessed from the
    // declaration.
    const TableDef *def = findTable(m->name);
    {
        QSqlQuery q = prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        q.bindValue(0, m->name);
        exec(q);
        while (q.next()) {
            const QString col = q.value(0).toString();
            const QString decl = q.value(1).toString().toUpper();
            FieldType type = FieldType::Text;
            bool known = false;
            if (def) {
                for (const FieldDef &f : def->fields)
                    if (f.name.compare(col, Qt::CaseInsensitive) == 0) {
                        type = f.type;
                        known = true;
                        break;
                    }
            }
            if (!known) {
                // Fields the schema lacks get a type from their declared type by substring, in
                // this order. "BIGINT" gives Long, "DOUBLE PRECISION" gives Double, "DATETIME"
                // gives Date, and "VARCHAR(20)" stays Text.
                if (decl.contains(QLatin1String("INT")))
                    type = FieldType::Long;
                else if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) ||
                         decl.contains(QLatin1String("DOUB")) || decl.contains(QLatin1String("NUM")))
                    type = FieldType::Double;
                else if (decl.contains(QLatin1String("DATE")) || decl.contains(QLatin1String("TIME")))
                    type = FieldType::Date;
            }
            // The position is the size before the append, which keeps columnIndex, columns,
            // quotedColumns and types aligned.
            m->columnIndex.insert(col.toLower(), int(m->columns.size()));
            m->columns << col;
            m->quotedColumns << quoteName(col);
            m->types.push_back(type);
        }
    }
    // rowid comes first, so in a row from readRow, column i sits at row[i + 1].
    m->selectList = QStringLiteral("rowid, ") + m->quotedColumns.join(QStringLiteral(", "));
    // Holds -1 when the table has no dtchange column, and then no write adds one.
    m->dtchangeColumn = m->column(QStringLiteral("dtchange"));
    if (def) {
        for (const IndexDef &i : def->indexes) {
            IndexMeta im;
            im.name = i.name;
            bool ok = true;
            for (const QString &f : i.fields) {
                const int c = m->column(f);
                if (c < 0) ok = false;
                im.columns.push_back(c);
            }
            // One missing field drops the whole index, so indexes holds only complete ones.
            if (ok) m->indexes.push_back(im);
        }
    }
    // The layout is cached only once fully built, so a throw above leaves nothing cached.
    m_metas[lower] = m;
    return m;
}

void ConnectionState::forgetLayouts()
{
    // Cursors keep their own reference to the layout they were opened with.
    m_metas.clear();
    // Cached statements are dropped too, because their SQL was built from the old column lists.
    m_statements.clear();
}

qint64 ConnectionState::insertRow(const TableMeta &m, const std::vector<int> &columnsIn, QVariantList values)
{
    // Copied so dtchange can be appended. values must run parallel to columns.
    std::vector<int> columns = columnsIn;
    if (m.dtchangeColumn >= 0 &&
        std::find(columns.begin(), columns.end(), m.dtchangeColumn) == columns.end()) {
        columns.push_back(m.dtchangeColumn);
        // now() is converted to stored form here, because the caller's values already are. For
        // example, columns {2, 5} with dtchange at 7 give INSERT INTO "t" ("b","e","dtchange")
        // VALUES (?,?,?).
        values << toStorage(now(), FieldType::Date);
    }
    QString sql;
    // With no columns and no dtchange, the row takes every column default.
    if (columns.empty()) {
        sql = QStringLiteral("INSERT INTO ") + m.quoted + QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names, marks;
        for (int c : columns) {
            names << m.quotedColumns[c];
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO ") + m.quoted + QStringLiteral(" (") +
              names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
              QLatin1Char(')');
    }
    // The same set of columns yields the same SQL text, so the prepared statement is reused.
    QSqlQuery &q = cached(sql);
    bindAll(q, values);
    exec(q);
    const qint64 rowid = q.lastInsertId().toLongLong();
    q.finish();
    // exec throws on failure before this point, so only a successful write changes the generation.
    touch(m.lower);
    return rowid;
}

void ConnectionState::updateRow(const TableMeta &m, qint64 rowid, const std::vector<int> &columnsIn,
                                QVariantList values)
{
    std::vector<int> columns = columnsIn;
    // Returns before dtchange or the generation are touched, so an empty update changes nothing.
    if (columns.empty()) return;
    if (m.dtchangeColumn >= 0 &&
        std::find(columns.begin(), columns.end(), m.dtchangeColumn) == columns.end()) {
        columns.push_back(m.dtchangeColumn);
        values << toStorage(now(), FieldType::Date);
    }
    QStringList sets;
    for (int c : columns)
        sets << m.quotedColumns[c] + QStringLiteral("=?");
    const QString sql = QStringLiteral("UPDATE ") + m.quoted + QStringLiteral(" SET ") +
                        sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE rowid=?");
    QSqlQuery &q = cached(sql);
    // The rowid is bound last, matching the WHERE placeholder that follows the SET placeholders.
    values << rowid;
    bindAll(q, values);
    exec(q);
    q.finish();
    touch(m.lower);
}

void ConnectionState::deleteRow(const TableMeta &m, qint64 rowid)
{
    QSqlQuery &q = cached(QStringLiteral("DELETE FROM ") + m.quoted + QStringLiteral(" WHERE rowid=?"));
    q.bindValue(0, rowid);
    exec(q);
    q.finish();
    // The generation is bumped even when no row had that rowid.
    touch(m.lower);
}

bool ConnectionState::readRow(const TableMeta &m, qint64 rowid, QVariantList &row)
{
    QSqlQuery &q = cached(QStringLiteral("SELECT ") + m.selectList + QStringLiteral(" FROM ") + m.quoted +
                          QStringLiteral(" WHERE rowid=?"));
    q.bindValue(0, rowid);
    exec(q);
    if (!q.next()) {
        q.finish();
        return false;
    }
    // The size is the column count plus one, for the leading rowid.
    const int n = int(m.columns.size()) + 1;
    row.resize(n);
    for (int i = 0; i < n; ++i)
        row[i] = normalizeNull(q.value(i));
    q.finish();
    return true;
}

void ConnectionState::shutdown()
{
    // The loop runs over a copy, so it stays valid even if detach changes m_cursors.
    const auto cursors = m_cursors;
    for (TableCursor *c : cursors)
        c->detach();
    m_cursors.clear();
    m_statements.clear();
    open = false;
}

// --- conversions

QVariant normalizeNull(const QVariant &value)
{
    // Collapses a typed Null, such as a null QString, into an invalid QVariant, so callers test a
    // single form.
    if (!value.isValid() || value.isNull()) return QVariant();
    return value;
}

namespace
{

QString dateText(const QVariant &v)
{
    // A QDate becomes midnight first, so a date is written in the same format as a date-time.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay().toString(QString::fromLatin1(kDateFormat));
    return v.toDateTime().toString(QString::fromLatin1(kDateFormat));
}

bool isDateType(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDateTime || id == QMetaType::QDate;
}

// Whole numbers are rounded as the program rounds everywhere: halves to the even neighbour.
qint64 roundHalfEven(double x)
{
    const double r = std::nearbyint(x); // default rounding mode: to nearest, ties to even
    return qint64(r);
}

} // namespace

// Applied to every bound value. Bools become -1/0 and dates become text, while a text value
// holding a null string is stored as empty text, not Null.
QVariant toStorageParam(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return qlonglong(value.toBool() ? -1 : 0);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return dateText(value);
    case QMetaType::QString:
        if (value.toString().isNull()) return QString(QLatin1String(""));
        return value;
    default:
        return value;
    }
}

// For Flag fields, text that parses as a number maps zero to 0 and anything else to -1, and other
// text goes by toBool. Integer fields round doubles halves to even, so 2.5 gives 2 and 3.5 gives
// 4.
QVariant toStorage(const QVariant &value, FieldType type, const QString &field)
{
    if (!value.isValid() || value.isNull()) return QVariant();
    const int id = value.metaType().id();
    // Text written into a number field: an empty text is Null, other text must read as a number.
    auto number = [&](bool whole) -> QVariant {
        const QString text = value.toString().trimmed();
        // Without a field name, empty text fails to parse and is returned unchanged below.
        if (text.isEmpty() && !field.isEmpty()) return QVariant();
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok) return whole ? QVariant(qlonglong(roundHalfEven(d))) : QVariant(d);
        if (!field.isEmpty())
            throw DbError(QStringLiteral("Значение «%1» не является числом (поле «%2»)").arg(text, field));
        return value; // a seek key that no number field can equal
    };
    switch (type) {
    case FieldType::Flag:
        if (id == QMetaType::QString) {
            bool ok = false;
            const double d = value.toString().trimmed().toDouble(&ok);
            if (ok) return qlonglong(d != 0 ? -1 : 0);
            return qlonglong(value.toBool() ? -1 : 0);
        }
        return qlonglong(value.toBool() ? -1 : 0);
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Byte:
        if (id == QMetaType::Bool) return qlonglong(value.toBool() ? -1 : 0);
        if (id == QMetaType::Double || id == QMetaType::Float)
            return qlonglong(roundHalfEven(value.toDouble()));
        if (id == QMetaType::QString) return number(true);
        return value;
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Number:
        if (id == QMetaType::Bool) return qlonglong(value.toBool() ? -1 : 0);
        if (id == QMetaType::QString) return number(false);
        return value;
    case FieldType::Date:
        if (isDateType(value)) return dateText(value);
        return value;
    case FieldType::Text:
        if (id == QMetaType::QString && value.toString().isNull()) return QString(QLatin1String(""));
        if (isDateType(value)) return dateText(value);
        return value;
    }
    return value;
}

QVariant fromStorage(const QVariant &value, FieldType type)
{
    // Only Date fields holding ISO text become QDateTime. Text that does not parse, and any other
    // value, comes back as it is.
    if (type == FieldType::Date && value.metaType().id() == QMetaType::QString) {
        const QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODate);
        if (dt.isValid()) return dt;
    }
    return value;
}

void bindAll(QSqlQuery &query, const QVariantList &params, int first)
{
    // Parameters are bound by position, starting at first, so a caller can place other parameters
    // before them.
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(first + i, toStorageParam(params[i]));
}

} // namespace db
