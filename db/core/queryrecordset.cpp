/*
 * Runs a query once and copies every result row into memory, then serves navigation, lookups and
 * edits from that copy. When the query reads one known table, result columns are mapped to that
 * table's columns so values convert by field type. An updatable set also keeps each row's rowid:
 * edits are collected by addNew or edit plus setValue, written by update, and the held row is then
 * refreshed from the table.
 */
#include "queryrecordset.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace db
{

namespace
{

const QString kRowidAlias = QStringLiteral("zolvik_rowid__");

// The table named after the first FROM; empty when the query reads several tables.
QString singleSourceTable(const QString &sql, bool *joined)
{
    static const QRegularExpression from(
        QStringLiteral(
            "\\bfrom\\s+(\"?)([A-Za-z_][A-Za-z0-9_]*)\\1(\\s+(as\\s+)?[A-Za-z_][A-Za-z0-9_]*)?\\s*(,)?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression join(QStringLiteral("\\bjoin\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A comma after the first table, with or without an alias, or a JOIN word anywhere marks
    // several tables. For example, "from orders o, OrderItem i" returns orders with joined true.
    // When no FROM matches, joined is left as the caller set it.
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch()) return QString();
    *joined = !m.captured(5).isEmpty() || join.match(sql).hasMatch();
    return m.captured(2);
}

} // namespace

QueryRecordset::QueryRecordset(std::shared_ptr<ConnectionState> state, const QString &sql,
                               const QVariantList &params, bool updatable)
    : m_state(std::move(state)), m_updatable(updatable)
{
    m_state->ensureOpen();
    bool joined = false;
    const QString table = singleSourceTable(sql, &joined);
    if (!table.isEmpty()) {
        try {
            m_table = m_state->meta(table);
        } catch (const DbError &) {
            m_table.reset(); // a subquery or a name SQLite resolves otherwise: plain values then
        }
    }
    QString text = sql;
    if (updatable) {
        static const QRegularExpression select(QStringLiteral("^\\s*select\\s+(?!distinct\\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = select.match(sql);
        // Writes go to one table by rowid, so only a single known table read without DISTINCT can
        // be updated.
        if (!m_table || joined || !m.hasMatch())
            throw DbError(QStringLiteral("Запрос не может изменять записи: %1").arg(sql));
        // For example, "SELECT Nr, Name FROM trader" runs as "SELECT rowid AS zolvik_rowid__, Nr,
        // Name FROM trader", so result column 0 is the rowid and is kept out of the field names.
        text = sql.left(m.capturedEnd()) + QStringLiteral("rowid AS ") + kRowidAlias + QStringLiteral(", ") +
               sql.mid(m.capturedEnd());
    }
    QSqlQuery q = m_state->prepare(text);
    bindAll(q, params);
    m_state->exec(q, sql);
    const QSqlRecord rec = q.record();
    const int first = updatable ? 1 : 0;
    for (int i = first; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        m_names << name;
        // With duplicate result names the first column wins for lookups by name; the stored index
        // already skips the rowid column.
        if (!m_columnIndex.contains(name.toLower())) m_columnIndex.insert(name.toLower(), i - first);
        m_tableColumn.push_back(m_table ? m_table->column(name) : -1);
    }
    const int n = rec.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n - first);
        for (int i = first; i < n; ++i)
            row << normalizeNull(q.value(i));
        m_rows.push_back(row);
        if (updatable) m_rowids.push_back(q.value(0).toLongLong());
    }
    q.finish();
}

// With rows A, B, C positioned at B, remove leaves A, C at position 1, which is C; the next
// moveNext only clears the flag and stays on C.
void QueryRecordset::moveNext()
{
    if (m_gone) {
        m_gone = false; // the row after the deleted one already sits at this place
        return;
    }
    if (m_pos < int(m_rows.size())) ++m_pos;
}

void QueryRecordset::movePrevious()
{
    m_gone = false;
    // From past the end this goes to the last row; otherwise it steps back down to -1, where bof
    // holds.
    if (m_pos >= int(m_rows.size()))
        m_pos = int(m_rows.size()) - 1;
    else if (m_pos >= 0)
        --m_pos;
}

int QueryRecordset::columnOrThrow(const QString &field) const
{
    const int c = m_columnIndex.value(field.toLower(), -1);
    if (c < 0) throw DbError(QStringLiteral("Поле «%1» не найдено в результате запроса").arg(field));
    return c;
}

void QueryRecordset::requireRow() const
{
    if (m_gone || m_pos < 0 || m_pos >= int(m_rows.size()))
        throw DbError(QStringLiteral("Нет текущей записи"));
}

void QueryRecordset::requireUpdatable() const
{
    if (!m_updatable) throw DbError(QStringLiteral("Результат запроса не изменяется"));
}

QVariant QueryRecordset::convert(int column, const QVariant &stored) const
{
    const int tc = m_tableColumn[column];
    return tc >= 0 ? fromStorage(stored, m_table->types[tc]) : stored;
}

QVariant QueryRecordset::value(int column) const
{
    if (column < 0 || column >= m_names.size())
        throw DbError(QStringLiteral("Нет поля с номером %1 в результате запроса").arg(column));
    const int tc = m_tableColumn[column];
    // While editing, a column with a pending value returns that value. In Add mode an untouched
    // column reads as null without needing a current row, while in Edit mode it falls back to the
    // held row.
    if (m_edit != EditMode::None && tc >= 0) {
        for (size_t i = 0; i < m_editColumns.size(); ++i)
            if (m_editColumns[i] == tc) return convert(column, m_editValues[int(i)]);
        if (m_edit == EditMode::Add) return QVariant();
    }
    requireRow();
    return convert(column, m_rows[m_pos][column]);
}

QVariant QueryRecordset::value(const QString &field) const
{
    return value(columnOrThrow(field));
}

void QueryRecordset::findFirst(const QString &condition, const QVariantList &params)
{
    // The condition is evaluated by SQLite on each held row, so it means exactly what it
    // would mean in the query's WHERE clause.
    QStringList cols;
    // Each held value is bound as a placeholder aliased with its result name, so the condition can
    // name columns. Text columns get NOCASE so they compare as the table does.
    for (int i = 0; i < m_names.size(); ++i) {
        const int tc = m_tableColumn[i];
        const bool text = tc >= 0 && m_table->types[tc] == FieldType::Text;
        cols << QStringLiteral("? ") + (text ? QStringLiteral("COLLATE NOCASE ") : QString()) +
                    QStringLiteral("AS ") + quoteName(m_names[i]);
    }
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT ") + cols.join(QStringLiteral(", ")) +
                        QStringLiteral(") WHERE (") + condition + QLatin1Char(')');
    QSqlQuery q = m_state->prepare(sql);
    // The search always starts at the first held row, not the current one. Without a hit the
    // position stays and only noMatch changes.
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const QVariantList &row = m_rows[r];
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row[i]);
        // Caller parameters follow the row values: with three columns, a condition "Name = ?" gets
        // its value at position 3.
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(int(row.size()) + i, toStorageParam(params[i]));
        m_state->exec(q, sql);
        const bool hit = q.next();
        q.finish();
        if (hit) {
            m_pos = r;
            m_gone = false;
            m_noMatch = false;
            return;
        }
    }
    m_noMatch = true;
}

void QueryRecordset::addNew()
{
    requireUpdatable();
    m_edit = EditMode::Add;
    m_editColumns.clear();
    m_editValues.clear();
}

void QueryRecordset::edit()
{
    requireUpdatable();
    requireRow();
    m_edit = EditMode::Edit;
    m_editColumns.clear();
    m_editValues.clear();
}

void QueryRecordset::setValue(const QString &field, const QVariant &value)
{
    requireUpdatable();
    if (m_edit == EditMode::None)
        throw DbError(QStringLiteral("Изменение поля «%1» без AddNew или Edit").arg(field));
    // The field is looked up in the table rather than the result, so a column the query did not
    // select can still be set. m_table is present here because the constructor requires it for
    // updatable sets.
    const int tc = m_table->column(field);
    if (tc < 0)
        throw DbError(QStringLiteral("Поле «%1» не найдено в таблице «%2»").arg(field, m_table->name));
    const QVariant stored = toStorage(value, m_table->types[tc], m_table->columns[tc]);
    for (size_t i = 0; i < m_editColumns.size(); ++i)
        if (m_editColumns[i] == tc) {
            m_editValues[int(i)] = stored;
            return;
        }
    m_editColumns.push_back(tc);
    m_editValues << stored;
}

void QueryRecordset::update()
{
    requireUpdatable();
    if (m_edit == EditMode::None) throw DbError(QStringLiteral("Update без AddNew или Edit"));
    qint64 rowid;
    if (m_edit == EditMode::Add) {
        // The new row is appended to the held rows and becomes current; its values come from the
        // re-read below.
        rowid = m_state->insertRow(*m_table, m_editColumns, m_editValues);
        m_rows.push_back(QVariantList(m_names.size()));
        m_rowids.push_back(rowid);
        m_pos = int(m_rows.size()) - 1;
        m_gone = false;
    } else {
        rowid = m_rowids[m_pos];
        m_state->updateRow(*m_table, rowid, m_editColumns, m_editValues);
    }
    // Cleared only after the write has returned, so a throwing write keeps the pending values for
    // another update or for cancelUpdate.
    m_edit = EditMode::None;
    // Re-read what the table now holds (dtchange included) into the held row.
    QVariantList stored;
    if (m_state->readRow(*m_table, rowid, stored)) {
        // The re-read list has one leading value before the table columns, hence the +1. Result
        // columns that are not from the table keep their held value, which is null for a new row.
        QVariantList &row = m_rows[m_pos];
        for (int i = 0; i < row.size(); ++i)
            if (m_tableColumn[i] >= 0) row[i] = stored[m_tableColumn[i] + 1];
    }
}

void QueryRecordset::remove()
{
    requireUpdatable();
    requireRow();
    m_edit = EditMode::None;
    // The table row is deleted before the held copy, so if the deletion throws, the held rows
    // still match the table.
    m_state->deleteRow(*m_table, m_rowids[m_pos]);
    m_rows.erase(m_rows.begin() + m_pos);
    m_rowids.erase(m_rowids.begin() + m_pos);
    m_gone = true;
}

} // namespace db
