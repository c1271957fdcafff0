#pragma once
// Internal to the database layer: the state one open connection shares with its cursors and
// recordsets (the Qt connection, table layouts, write generations, cached write statements).

#include "database.h"
#include "schema.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <memory>

namespace db
{

class TableCursor;

// One logical index resolved to column positions of the table.
struct IndexMeta {
    QString name;
    std::vector<int> columns;
};

// The layout of one table as the file has it, with the schema's field types.
struct TableMeta {
    QString name;   // as the file spells it
    QString quoted; // "name"
    QString lower;
    QStringList columns;
    QStringList quotedColumns;
    std::vector<FieldType> types;
    QHash<QString, int> columnIndex; // lower-case name -> position
    std::vector<IndexMeta> indexes;
    QString selectList; // rowid, "a", "b", ...
    int dtchangeColumn = -1;

    int column(const QString &field) const { return columnIndex.value(field.toLower(), -1); }
    int indexNr(const QString &indexName) const;
};

// Keeps the connection and what cursors need to stay consistent with each other: every write
// through this layer bumps the generation of its table (statements and rollbacks bump all), so a
// cursor knows when its copy of the current record must be read again.
class ConnectionState
{
public:
    ConnectionState(QSqlDatabase connection, const QString &connectionName, const QString &path);
    ~ConnectionState();

    QSqlDatabase db;
    QString connectionName;
    QString path;
    bool open = true;
    int transactionDepth = 0;

    std::shared_ptr<const TableMeta> meta(const QString &table);
    void forgetLayouts(); // after statements that may change tables

    quint64 generation(const QString &lowerTable) const
    {
        return m_globalGeneration + m_tableGenerations.value(lowerTable);
    }
    void touch(const QString &lowerTable) { ++m_tableGenerations[lowerTable]; }
    void touchAll() { ++m_globalGeneration; }

    void ensureOpen() const;
    QSqlQuery prepare(const QString &sql);
    // A prepared statement kept for reuse (writes, repeated statements).
    QSqlQuery &cached(const QString &sql);
    void exec(QSqlQuery &query, const QString &sqlForMessage = QString());

    // Writes one row; values are already in storage form. Sets dtchange when the caller did not.
    qint64 insertRow(const TableMeta &m, const std::vector<int> &columns, QVariantList values);
    void updateRow(const TableMeta &m, qint64 rowid, const std::vector<int> &columns, QVariantList values);
    void deleteRow(const TableMeta &m, qint64 rowid);
    // Reads one row (rowid, then every column); false when it is gone.
    bool readRow(const TableMeta &m, qint64 rowid, QVariantList &row);

    void registerCursor(TableCursor *c) { m_cursors.insert(c); }
    void unregisterCursor(TableCursor *c) { m_cursors.remove(c); }
    // Drops every statement so that the Qt connection can be removed.
    void shutdown();

private:
    quint64 m_globalGeneration = 1;
    QHash<QString, quint64> m_tableGenerations;
    std::map<QString, std::shared_ptr<const TableMeta>> m_metas;
    QHash<QString, QSqlQuery> m_statements;
    QSet<TableCursor *> m_cursors;
};

// Value conversions between the program and the file.
// With a field name, text that is no number throws for a number field (and empty text is Null);
// without one (seek keys) such text is passed on unchanged.
QVariant toStorage(const QVariant &value, FieldType type, const QString &field = QString());
QVariant toStorageParam(const QVariant &value);
QVariant fromStorage(const QVariant &value, FieldType type);
QVariant normalizeNull(const QVariant &value);
void bindAll(QSqlQuery &query, const QVariantList &params, int first = 0);

QString errorText(const QSqlError &error);
// The engine could not get a lock in time (SQLITE_BUSY or SQLITE_LOCKED).
bool isBusy(const QSqlError &error);
// The DbError of a failed statement: its message and text, or the busy message (without the
// statement) when the base was locked by another program.
DbError engineError(const QSqlError &error, const QString &sql);

} // namespace db
