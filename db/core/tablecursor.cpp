/*
 * Implements the table cursor. Each move runs one or a few cached single-row SELECTs that find the
 * current record's neighbour from its key values and rowid, and fetch finishes every query, so no
 * result set stays open between calls. statement builds and caches each query shape per index, and
 * fetch binds it, runs it and loads the row. firstFrom, lastFrom, stepAfter and stepBefore combine
 * these into seeks and steps. A row read under an older table generation is reread by rowid before
 * use, or marked Gone if it was deleted. Edits collect values in a buffer, which update writes and
 * then reloads as the current record.
 */
#include "tablecursor.h"

// Navigation finds the neighbour of the current record with one indexed query per step. SQLite
// sorts Null before every value, but a comparison with Null is never true, so a position whose
// keys hold Null cannot be expressed as one row-value comparison; such positions are searched
// level by level (same leading keys, then the next key greater), each level an index range.

namespace db
{

TableCursor::TableCursor(std::shared_ptr<ConnectionState> state, const QString &table, const QString &index)
    : m_state(std::move(state))
{
    m_meta = m_state->meta(table);
    // One statement cache per index, plus slot 0 for table order, so m_index + 1 is a valid slot
    // even when m_index is -1.
    m_statements.resize(m_meta->indexes.size() + 1);
    m_state->registerCursor(this);
    // A constructor that throws runs no destructor, so the registration made above is undone here
    // before rethrowing.
    try {
        setIndex(index);
        moveFirst();
    } catch (...) {
        m_state->unregisterCursor(this);
        throw;
    }
}

TableCursor::~TableCursor()
{
    m_state->unregisterCursor(this);
}

void TableCursor::detach()
{
    // Each slot is emptied rather than removed, which keeps m_index + 1 in range.
    m_statements.assign(m_statements.size(), {});
    m_finds.clear();
}

void TableCursor::setIndex(const QString &indexName)
{
    int nr = -1;
    if (!indexName.isEmpty()) {
        nr = m_meta->indexNr(indexName);
        if (nr < 0)
            throw DbError(
                QStringLiteral("Индекс «%1» не найден в таблице «%2»").arg(indexName, m_meta->name));
    }
    // Only the order changes here; the current record and m_where stay as they were.
    m_index = nr;
    m_keys = nr < 0 ? std::vector<int>() : m_meta->indexes[nr].columns;
    QStringList asc, desc;
    for (int c : m_keys) {
        asc << m_meta->quotedColumns[c];
        desc << m_meta->quotedColumns[c] + QStringLiteral(" DESC");
    }
    // rowid ends both orders, so records with equal keys still have a fixed order and a position
    // is exactly (keys, rowid); NextSame and PrevSame rely on this.
    asc << QStringLiteral("rowid");
    desc << QStringLiteral("rowid DESC");
    m_ascOrder = asc.join(QStringLiteral(", "));
    m_descOrder = desc.join(QStringLiteral(", "));
}

QString TableCursor::index() const
{
    return m_index < 0 ? QString() : m_meta->indexes[m_index].name;
}

QSqlQuery &TableCursor::statement(Kind kind, int count, Op op, quint32 nullMask)
{
    // kind takes bits 0–3, count bits 4–7, op bits 8–11 and the null mask the rest; Level with
    // count 2, op Gt and mask 1 gives 7 + 32 + 256 + 4096 = 4391.
    const quint32 code = quint32(kind) | (quint32(count) << 4) | (quint32(op) << 8) | (nullMask << 12);
    // The cache is per index because the same code names different columns under another index.
    QHash<quint32, QSqlQuery> &cache = m_statements[m_index + 1];
    auto it = cache.find(code);
    if (it != cache.end()) return it.value();

    const QStringList &cols = m_meta->quotedColumns;
    QStringList where;
    // Equality on the first n keys. A Null key becomes IS NULL with no placeholder, which is why
    // appendPrefix skips Null values when binding.
    auto prefix = [&](int n) {
        for (int i = 0; i < n; ++i)
            where << cols[m_keys[i]] +
                         ((nullMask >> i) & 1 ? QStringLiteral(" IS NULL") : QStringLiteral("=?"));
    };
    bool descending = false;
    switch (kind) {
    case First:
        break;
    case Last:
        descending = true;
        break;
    case Equal:
        prefix(count);
        break;
    case NextSame:
        prefix(int(m_keys.size()));
        where << QStringLiteral("rowid>?");
        break;
    case PrevSame:
        prefix(int(m_keys.size()));
        where << QStringLiteral("rowid<?");
        descending = true;
        break;
    // Used only when no key is Null: one comparison covers the whole prefix, e.g. (a,b)>(?,?).
    case RowValue: {
        const QString cmp = op == Ge ? QStringLiteral(">=") : QStringLiteral(">");
        if (count == 1) {
            where << cols[m_keys[0]] + cmp + QStringLiteral("?");
        } else {
            QStringList names, marks;
            for (int i = 0; i < count; ++i) {
                names << cols[m_keys[i]];
                marks << QStringLiteral("?");
            }
            where << QLatin1Char('(') + names.join(QLatin1Char(',')) + QStringLiteral(")") + cmp +
                         QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        break;
    }
    // Keys before count are held equal and the key at count is compared. Lt, Le and IsNull sort
    // descending so LIMIT 1 yields the last such record; the other ops yield the first.
    case Level: {
        prefix(count);
        const QString &c = cols[m_keys[count]];
        switch (op) {
        case Gt:
            where << c + QStringLiteral(">?");
            break;
        case Ge:
            where << c + QStringLiteral(">=?");
            break;
        case Lt:
            where << c + QStringLiteral("<?");
            descending = true;
            break;
        case Le:
            where << c + QStringLiteral("<=?");
            descending = true;
            break;
        case IsNull:
            where << c + QStringLiteral(" IS NULL");
            descending = true;
            break;
        case NotNull:
            where << c + QStringLiteral(" IS NOT NULL");
            break;
        // No condition on this key, so this gives the first record with the given prefix; it
        // serves an inclusive match on a Null key.
        case Any:
            break;
        }
        break;
    }
    }
    // NextCombined has no case in the switch above and leaves where empty; its statement is built
    // here instead.
    if (kind == NextCombined) {
        // The next record with the same keys, else the first with greater keys: both searches in
        // one statement, since a round trip through the driver costs more than a search.
        QStringList same, names, marks;
        for (int i = 0; i < count; ++i) {
            same << cols[m_keys[i]] + QStringLiteral("=?");
            names << cols[m_keys[i]];
            marks << QStringLiteral("?");
        }
        const QString greater = count == 1 ? names[0] + QStringLiteral(">?")
                                           : QLatin1Char('(') + names.join(QLatin1Char(',')) +
                                                 QStringLiteral(")>(") + marks.join(QLatin1Char(',')) +
                                                 QLatin1Char(')');
        const QString head = QStringLiteral(", ") + m_meta->selectList + QStringLiteral(" FROM ") +
                             m_meta->quoted + QStringLiteral(" WHERE ");
        const QString tail = QStringLiteral(" ORDER BY ") + m_ascOrder + QStringLiteral(" LIMIT 1)");
        // Each branch is a subquery with its own LIMIT 1 and a leading constant column. The outer
        // LIMIT 1 keeps the first row, and fetch skips the constant with offset 1. Binds run:
        // keys, rowid, then keys again.
        const QString sql = QStringLiteral("SELECT * FROM (SELECT 0") + head +
                            same.join(QStringLiteral(" AND ")) + QStringLiteral(" AND rowid>?") + tail +
                            QStringLiteral(" UNION ALL SELECT * FROM (SELECT 1") + head + greater + tail +
                            QStringLiteral(" LIMIT 1");
        return cache.insert(code, m_state->prepare(sql)).value();
    }
    // selectList must yield the rowid first and then each column in order, as fetch reads them.
    QString sql = QStringLiteral("SELECT ") + m_meta->selectList + QStringLiteral(" FROM ") + m_meta->quoted;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql +=
        QStringLiteral(" ORDER BY ") + (descending ? m_descOrder : m_ascOrder) + QStringLiteral(" LIMIT 1");
    return cache.insert(code, m_state->prepare(sql)).value();
}

bool TableCursor::fetch(QSqlQuery &query, const QVariantList &binds, int offset)
{
    // Binds are positional and match the placeholders in the order statement wrote them.
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds[i]);
    m_state->exec(query);
    // With no row, the previous record, rowid and m_where are left untouched; each caller decides
    // the new state.
    if (!query.next()) {
        // finish releases the result so the cached statement can run again.
        query.finish();
        return false;
    }
    const int n = int(m_meta->columns.size());
    m_rowid = query.value(offset).toLongLong();
    m_row.resize(n);
    for (int i = 0; i < n; ++i)
        m_row[i] = normalizeNull(query.value(offset + i + 1));
    query.finish();
    m_where = Where::Record;
    // Stamps the row with the table's generation, so refreshIfStale can tell whether it may have
    // changed since.
    m_rowGeneration = m_state->generation(m_meta->lower);
    return true;
}

quint32 TableCursor::nullMask(const QVariantList &keys, int count)
{
    // Bit i is set when key i is Null; e.g. keys (A, Null, 3) give 0b010.
    quint32 mask = 0;
    for (int i = 0; i < count; ++i)
        if (keys[i].isNull()) mask |= 1u << i;
    return mask;
}

void TableCursor::appendPrefix(QVariantList &binds, const QVariantList &keys, int count)
{
    for (int i = 0; i < count; ++i)
        if (!keys[i].isNull()) binds << keys[i];
}

QVariantList TableCursor::positionKeys() const
{
    // Under table order m_keys is empty, and the steps below fall back to rowid alone.
    QVariantList keys;
    keys.reserve(int(m_keys.size()));
    for (int c : m_keys)
        keys << m_row[c];
    return keys;
}

// The first record whose leading keys are greater than (or equal to) the given ones.
bool TableCursor::firstFrom(const QVariantList &keys, bool inclusive)
{
    const int k = int(keys.size());
    // With no keys, every record matches the empty prefix but none exceeds it, so only the
    // inclusive search can find anything.
    if (k == 0) return inclusive && fetch(statement(First), {});
    const quint32 mask = nullMask(keys, k);
    if (mask == 0) return fetch(statement(RowValue, k, inclusive ? Ge : Gt), keys);
    // Works from the deepest key up. Level i keeps keys 0..i-1 equal and asks for a greater key i;
    // Null sorts first, so "greater than Null" is NotNull and "at least Null" is Any. E.g. (A,
    // Null) inclusive: level 1 is a=A with any b, then level 0 is a>A.
    for (int i = k - 1; i >= 0; --i) {
        const bool null = keys[i].isNull();
        Op op;
        if (i == k - 1 && inclusive)
            op = null ? Any : Ge;
        else
            op = null ? NotNull : Gt;
        QVariantList binds;
        appendPrefix(binds, keys, i);
        if (!null) binds << keys[i];
        // Only the prefix bits of the mask go to the statement, since key i's condition comes from
        // op.
        if (fetch(statement(Level, i, op, mask & ((1u << i) - 1)), binds)) return true;
    }
    return false;
}

// The last record whose leading keys are less than (or equal to) the given ones.
bool TableCursor::lastFrom(const QVariantList &keys, bool inclusive)
{
    const int k = int(keys.size());
    if (k == 0) return inclusive && fetch(statement(Last), {});
    const quint32 mask = nullMask(keys, k);
    // Mirror of firstFrom, descending. Each level tries a smaller key i, then a Null key i with
    // the same prefix, since Null sorts below every value. E.g. (A, 5) exclusive tries a=A with
    // b<5, a=A with b IS NULL, a<A, then a IS NULL.
    for (int i = k - 1; i >= 0; --i) {
        const bool null = keys[i].isNull();
        const quint32 prefixMask = mask & ((1u << i) - 1);
        QVariantList binds;
        appendPrefix(binds, keys, i);
        if (!null) {
            const Op op = (i == k - 1 && inclusive) ? Le : Lt;
            if (fetch(statement(Level, i, op, prefixMask), binds + QVariantList{keys[i]})) return true;
        } else if (!(i == k - 1 && inclusive)) {
            continue; // nothing sorts below Null
        }
        if (fetch(statement(Level, i, IsNull, prefixMask), binds)) return true;
    }
    return false;
}

bool TableCursor::stepAfter()
{
    // Steps from the row's key values and rowid, so it also works after a refresh changed the keys
    // or after the record was deleted (Gone).
    const QVariantList keys = positionKeys();
    const int n = int(keys.size());
    const quint32 mask = nullMask(keys, n);
    QVariantList binds;
    appendPrefix(binds, keys, n);
    binds << m_rowid;
    // Without Nulls one combined statement does both searches. n > 0 is needed because with no
    // keys its equality list would be empty.
    if (n > 0 && mask == 0) return fetch(statement(NextCombined, n), binds + keys, 1);
    // Otherwise it first looks for the same keys (Nulls as IS NULL) with a greater rowid, then the
    // first record with strictly greater keys; under table order only the rowid step runs.
    if (fetch(statement(NextSame, n, Op(0), mask), binds)) return true;
    return n > 0 && firstFrom(keys, false);
}

bool TableCursor::stepBefore()
{
    const QVariantList keys = positionKeys();
    const int n = int(keys.size());
    QVariantList binds;
    appendPrefix(binds, keys, n);
    binds << m_rowid;
    // Same keys with a smaller rowid, taken in descending order, then the last record with smaller
    // keys.
    if (fetch(statement(PrevSame, n, Op(0), nullMask(keys, n)), binds)) return true;
    return n > 0 && lastFrom(keys, false);
}

void TableCursor::seek(const QString &op, const QVariant &key1, const QVariant &key2, const QVariant &key3)
{
    // Any pending AddNew or Edit is dropped first, even when the seek then fails or throws.
    endEdit();
    if (m_index < 0)
        throw DbError(QStringLiteral("Поиск в таблице «%1» без текущего индекса").arg(m_meta->name));
    // A key not given is an invalid QVariant; Null keys are passed as QVariant(QMetaType(...)).
    QVariantList given{key1};
    // key3 counts only when key2 was given.
    if (key2.isValid()) {
        given << key2;
        if (key3.isValid()) given << key3;
    }
    if (given.size() > int(m_keys.size()))
        throw DbError(QStringLiteral("Индекс «%1» таблицы «%2» имеет меньше полей, чем ключей поиска")
                          .arg(index(), m_meta->name));
    QVariantList keys;
    // Keys are converted by column type to their stored form, so they compare as the stored values
    // do.
    for (int i = 0; i < given.size(); ++i)
        keys << toStorage(given[i], m_meta->types[m_keys[i]]);

    const QString o = op.trimmed();
    bool found;
    bool backwards = false;
    // "=" finds the first record, in index order, whose leading keys equal the given ones, with
    // Nulls matched by IS NULL.
    if (o == QLatin1String("=")) {
        QVariantList binds;
        appendPrefix(binds, keys, int(keys.size()));
        found = fetch(statement(Equal, int(keys.size()), Op(0), nullMask(keys, int(keys.size()))), binds);
    } else if (o == QLatin1String(">=")) {
        found = firstFrom(keys, true);
    } else if (o == QLatin1String(">")) {
        found = firstFrom(keys, false);
    } else if (o == QLatin1String("<=")) {
        found = lastFrom(keys, true);
        backwards = true;
    } else if (o == QLatin1String("<")) {
        found = lastFrom(keys, false);
        backwards = true;
    } else {
        throw DbError(QStringLiteral("Недопустимая операция поиска «%1»").arg(op));
    }
    m_noMatch = !found;
    // A failed seek leaves no current record: Bof after a backward search, Eof otherwise; m_row
    // keeps the old values.
    if (!found) m_where = backwards ? Where::Bof : Where::Eof;
}

void TableCursor::moveFirst()
{
    endEdit();
    // When fetch finds nothing the old row is kept, and Empty makes both eof and bof true.
    if (!fetch(statement(First), {})) m_where = Where::Empty;
}

void TableCursor::moveLast()
{
    endEdit();
    if (!fetch(statement(Last), {})) m_where = Where::Empty;
}

void TableCursor::moveNext()
{
    endEdit();
    switch (m_where) {
    // The row is refreshed first, so the step starts from the record's current keys; if the record
    // was deleted the state turns Gone and the step uses the old keys.
    case Where::Record:
        refreshIfStale();
        [[fallthrough]];
    case Where::Gone:
        if (!stepAfter()) m_where = Where::Eof;
        break;
    case Where::Bof:
        moveFirst();
        break;
    // Eof and Empty do not move. Empty is not rechecked here, so records added later are reached
    // through moveFirst or moveLast.
    case Where::Eof:
    case Where::Empty:
        break;
    }
}

void TableCursor::movePrevious()
{
    endEdit();
    switch (m_where) {
    case Where::Record:
        refreshIfStale();
        [[fallthrough]];
    case Where::Gone:
        if (!stepBefore()) m_where = Where::Bof;
        break;
    // From Eof, a step back lands on the last record.
    case Where::Eof:
        moveLast();
        break;
    case Where::Bof:
    case Where::Empty:
        break;
    }
}

bool TableCursor::hasRecord() const
{
    // const_cast because checking may reread the row or turn Record into Gone.
    const_cast<TableCursor *>(this)->refreshIfStale();
    return m_where == Where::Record;
}

int TableCursor::recordCount() const
{
    const quint64 gen = m_state->generation(m_meta->lower);
    // The count is requeried only when the table's generation has changed; m_count starts at -1 to
    // force the first query.
    if (m_count < 0 || gen != m_countGeneration) {
        QSqlQuery &q = m_state->cached(QStringLiteral("SELECT count(*) FROM ") + m_meta->quoted);
        m_state->exec(q);
        m_count = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        m_countGeneration = gen;
    }
    return m_count;
}

void TableCursor::refreshIfStale()
{
    // Nothing to do unless the cursor is on a record read under an older generation.
    if (m_where != Where::Record || m_rowGeneration == m_state->generation(m_meta->lower)) return;
    QVariantList row;
    if (m_state->readRow(*m_meta, m_rowid, row)) {
        // readRow yields one leading value before the columns; dropping it makes m_row match what
        // fetch stores.
        row.removeFirst();
        m_row = row;
        m_rowGeneration = m_state->generation(m_meta->lower);
    } else {
        m_where = Where::Gone; // the old keys still mark the place for the next move
    }
}

void TableCursor::requireRecord()
{
    refreshIfStale();
    if (m_where != Where::Record)
        throw DbError(QStringLiteral("Нет текущей записи в таблице «%1»").arg(m_meta->name));
}

qint64 TableCursor::bookmark() const
{
    const_cast<TableCursor *>(this)->requireRecord();
    return m_rowid;
}

void TableCursor::setBookmark(qint64 bookmark)
{
    endEdit();
    QVariantList row;
    // A rowid with no record throws and leaves the position as it was, though any edit has already
    // ended.
    if (!m_state->readRow(*m_meta, bookmark, row))
        throw DbError(QStringLiteral("Недопустимая закладка в таблице «%1»").arg(m_meta->name));
    m_rowid = bookmark;
    row.removeFirst();
    m_row = row;
    m_where = Where::Record;
    m_rowGeneration = m_state->generation(m_meta->lower);
}

void TableCursor::findFirst(const QString &condition, const QVariantList &params)
{
    endEdit();
    // The index number is part of the key because the ORDER BY differs per index.
    const QString key = QString::number(m_index) + QLatin1Char('|') + condition;
    auto it = m_finds.find(key);
    if (it == m_finds.end()) {
        // Once more than 50 conditions are cached, all of them are cleared rather than one
        // evicted.
        if (m_finds.size() > 50) m_finds.clear();
        // The condition is spliced into the SQL in parentheses, so an OR inside it stays within
        // the WHERE; its ? placeholders take params in order.
        const QString sql = QStringLiteral("SELECT ") + m_meta->selectList + QStringLiteral(" FROM ") +
                            m_meta->quoted + QStringLiteral(" WHERE (") + condition +
                            QStringLiteral(") ORDER BY ") + m_ascOrder + QStringLiteral(" LIMIT 1");
        it = m_finds.insert(key, m_state->prepare(sql));
    }
    QVariantList binds;
    for (const QVariant &p : params)
        binds << toStorageParam(p);
    // Unlike seek, a failed find leaves the cursor where it was and only sets noMatch.
    m_noMatch = !fetch(it.value(), binds);
}

int TableCursor::columnOrThrow(const QString &field) const
{
    const int c = m_meta->column(field);
    if (c < 0) throw DbError(QStringLiteral("Поле «%1» не найдено в таблице «%2»").arg(field, m_meta->name));
    return c;
}

QVariant TableCursor::value(const QString &field) const
{
    const int c = columnOrThrow(field);
    // During AddNew or Edit the buffer is read, so unsaved values are visible.
    if (m_edit != EditMode::None) return fromStorage(m_buffer[c], m_meta->types[c]);
    const_cast<TableCursor *>(this)->requireRecord();
    return fromStorage(m_row[c], m_meta->types[c]);
}

void TableCursor::addNew()
{
    m_state->ensureOpen();
    // Any edit in progress is replaced; the current record stays and navigation still uses it.
    m_edit = EditMode::Add;
    // One default-constructed QVariant per column, with none marked touched.
    m_buffer = QVariantList(int(m_meta->columns.size()));
    m_touched.assign(m_meta->columns.size(), false);
}

void TableCursor::edit()
{
    endEdit();
    requireRecord();
    m_edit = EditMode::Edit;
    // The buffer starts as a copy of the stored row, so value() shows it unchanged until setValue.
    m_buffer = m_row;
    m_touched.assign(m_meta->columns.size(), false);
}

void TableCursor::setValue(const QString &field, const QVariant &value)
{
    const int c = columnOrThrow(field);
    if (m_edit == EditMode::None)
        throw DbError(
            QStringLiteral("Изменение поля «%1» таблицы «%2» без AddNew или Edit").arg(field, m_meta->name));
    m_buffer[c] = toStorage(value, m_meta->types[c], m_meta->columns[c]);
    m_touched[c] = true;
}

void TableCursor::update()
{
    if (m_edit == EditMode::None)
        throw DbError(QStringLiteral("Update без AddNew или Edit в таблице «%1»").arg(m_meta->name));
    std::vector<int> columns;
    QVariantList values;
    // Only columns set since AddNew or Edit are written; an insert leaves the others out.
    for (size_t i = 0; i < m_touched.size(); ++i)
        if (m_touched[i]) {
            columns.push_back(int(i));
            values << m_buffer[int(i)];
        }
    qint64 rowid = m_rowid;
    // If the write throws, endEdit below is not reached and the buffer stays for another update or
    // for cancelUpdate.
    if (m_edit == EditMode::Add)
        rowid = m_state->insertRow(*m_meta, columns, values);
    else
        m_state->updateRow(*m_meta, m_rowid, columns, values);
    endEdit();
    // The written record becomes current, as the program expects after storing a new record.
    setBookmark(rowid);
}

void TableCursor::cancelUpdate()
{
    endEdit();
}

void TableCursor::remove()
{
    endEdit();
    // requireRecord refreshes first, so a record already deleted elsewhere throws here.
    requireRecord();
    m_state->deleteRow(*m_meta, m_rowid);
    // Gone keeps the deleted record's keys and rowid, so moveNext and movePrevious step to its
    // neighbours.
    m_where = Where::Gone;
}

} // namespace db
