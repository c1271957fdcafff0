#pragma once
// The database access layer: one SQLite file opened through Qt SQL, table cursors with named
// indexes and seeks, SQL statements with bound parameters, transactions and the schema.
//
// Every failure of the engine is thrown as db::DbError; the operation that called us catches it
// and reports it under its own name.

#include "dberror.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace db
{

class Database;

// A table-type cursor: a current record in the order of the current index.
// Field values are QVariant; a Null field is a null QVariant, distinct from 0 and from "".
class Cursor
{
public:
    virtual ~Cursor() = default;

    virtual const QString &tableName() const = 0;

    // Index by name (case-insensitive); an unknown name throws. An empty name means table order.
    virtual void setIndex(const QString &indexName) = 0;
    virtual QString index() const = 0;

    // op is "=" or ">=" (also "<=", ">", "<" for completeness); one to three key values, compared
    // with the leading fields of the index. A key that is not given is an invalid QVariant(); a
    // Null key is a typed null such as QVariant(QMetaType::fromType<int>()) and matches Null
    // fields (Null sorts before every value). On no match noMatch() is true and the cursor
    // stands on no record: at EOF, or at BOF for "<" and "<=".
    virtual void seek(const QString &op, const QVariant &key1, const QVariant &key2 = QVariant(),
                      const QVariant &key3 = QVariant()) = 0;
    virtual bool noMatch() const = 0;

    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
    virtual void moveLast() = 0;
    virtual void movePrevious() = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    // True while the cursor stands on an existing record (not EOF/BOF, not deleted, no failed seek).
    virtual bool hasRecord() const { return !eof() && !bof(); }
    virtual int recordCount() const = 0;

    // A bookmark identifies the current record for as long as it exists (it is the rowid).
    virtual qint64 bookmark() const = 0;
    virtual void setBookmark(qint64 bookmark) = 0;

    // First record (in index order) that satisfies an SQL condition; values bound to '?'.
    // Sets noMatch(); without a match the cursor keeps its record.
    virtual void findFirst(const QString &condition, const QVariantList &params = {}) = 0;

    // Field access on the current record (or on the edit buffer during AddNew/Edit). Reading
    // without a current record throws. A record changed or deleted through another cursor or a
    // statement is read again (or found gone) on the next access. Date fields read as QDateTime,
    // flags as -1/0.
    virtual QVariant value(const QString &field) const = 0;
    QVariant operator[](const QString &field) const { return value(field); }
    virtual bool hasField(const QString &field) const = 0;
    virtual QStringList fieldNames() const = 0;

    virtual void addNew() = 0;
    virtual void edit() = 0;
    virtual void setValue(const QString &field, const QVariant &value) = 0;
    // Writes the edit buffer; after AddNew the new record becomes current. A table with a
    // dtchange field gets the current time there unless the caller set the field.
    virtual void update() = 0;
    virtual void cancelUpdate() = 0;
    // Deletes the current record; the cursor then stands on no record until moved, and moves
    // go on from the deleted record's place.
    virtual void remove() = 0;
};

// The rows of an SQL query. A snapshot is a copy; an updatable result over a single table lets
// the caller edit and delete its rows (and add new rows to that table).
class Recordset
{
public:
    virtual ~Recordset() = default;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
    virtual void moveLast() = 0;
    virtual void movePrevious() = 0;
    virtual int recordCount() const = 0;
    virtual QVariant value(const QString &field) const = 0;
    virtual QVariant value(int column) const = 0;
    QVariant operator[](const QString &field) const { return value(field); }
    virtual QStringList fieldNames() const = 0;
    virtual void findFirst(const QString &condition, const QVariantList &params = {}) = 0;
    virtual bool noMatch() const = 0;
    // Only for updatable results:
    virtual void addNew() = 0;
    virtual void edit() = 0;
    virtual void setValue(const QString &field, const QVariant &value) = 0;
    virtual void update() = 0;
    virtual void cancelUpdate() {}
    virtual void remove() = 0;
};

enum class OpenMode { ReadWrite, ReadOnly };

class Database
{
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file. Throws when it is missing, is not a database, is cut short, has a
    // damaged table list, or lacks a table or field of the schema; never writes to such a file.
    // checkSchema false opens any SQLite file (exchange files hold only some of the tables).
    // Opening costs the same for any size of file: damage inside the data pages is found by
    // verify(), or by the statement that reads the damaged page.
    static std::unique_ptr<Database> open(const QString &path, OpenMode mode = OpenMode::ReadWrite,
                                          bool checkSchema = true);
    // The checks of open() and then a walk over every page, row and index of a closed file
    // (SQLite's integrity check, whose time grows with the file); throws DbError describing the
    // first faults. Never writes to the file.
    static void verify(const QString &path, bool checkSchema = true);
    // Creates a new file with the whole schema in one transaction (fails when the file exists);
    // withSchema false creates an empty database.
    static std::unique_ptr<Database> create(const QString &path, bool withSchema = true);

    QString path() const;
    void close();
    bool isOpen() const;

    // The permanently open table cursors; opened on first request with the given resting index.
    Cursor &table(const QString &name);
    Cursor &openTable(const QString &name, const QString &restingIndex = QString());
    // Opens the shared cursors of every table in the start-up order with their resting indexes.
    void openStartupCursors();
    // A fresh, independent cursor on a table (for code that must not move the shared one).
    std::unique_ptr<Cursor> newCursor(const QString &name, const QString &index = QString());

    // SQL with '?' placeholders; values are bound, never pasted into the text. Bound QDate and
    // QDateTime become date text, bool becomes -1/0 (the stored form of flags).
    void execute(const QString &sql, const QVariantList &params = {});
    int lastAffectedRows() const;
    std::unique_ptr<Recordset> query(const QString &sql, const QVariantList &params = {},
                                     bool updatable = false);
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // max(field) + 1, or 1 for an empty table (or one whose field is Null everywhere).
    qint64 newKey(const QString &table, const QString &field = QStringLiteral("Nr"));

    // Writes a compacted copy of the open database into a new file (which must not exist).
    void compactInto(const QString &targetPath);

    // Nested calls open savepoints inside the outer transaction.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    OpenMode mode() const;

    QStringList tableNames() const;
    QStringList indexNames(const QString &table) const;
    QStringList fieldNames(const QString &table) const;

    // The Qt connection, for what this class does not offer. Writes made through it directly are
    // not announced to the cursors: write through execute() or a cursor instead.
    QSqlDatabase &connection();

private:
    Database();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// RAII transaction: rolls back in its destructor unless commit() ran.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

// Current date and time as stored in dtchange fields.
QDateTime now();

} // namespace db
