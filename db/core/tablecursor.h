#pragma once
// A table cursor over one SQLite table: the current record in the order of a named index, found
// again by its key values and rowid (keyset navigation), so that it always reflects the file.

#include "connectionstate.h"

namespace db
{

class TableCursor final : public Cursor
{
public:
    TableCursor(std::shared_ptr<ConnectionState> state, const QString &table, const QString &index);
    ~TableCursor() override;

    // The connection is closing: drop every statement; later calls throw.
    void detach();

    const QString &tableName() const override { return m_meta->name; }
    void setIndex(const QString &indexName) override;
    QString index() const override;

    void seek(const QString &op, const QVariant &key1, const QVariant &key2 = QVariant(),
              const QVariant &key3 = QVariant()) override;
    bool noMatch() const override { return m_noMatch; }

    void moveFirst() override;
    void moveNext() override;
    void moveLast() override;
    void movePrevious() override;
    bool eof() const override { return m_where == Where::Eof || m_where == Where::Empty; }
    bool bof() const override { return m_where == Where::Bof || m_where == Where::Empty; }
    bool hasRecord() const override;
    int recordCount() const override;

    qint64 bookmark() const override;
    void setBookmark(qint64 bookmark) override;

    void findFirst(const QString &condition, const QVariantList &params = {}) override;

    QVariant value(const QString &field) const override;
    bool hasField(const QString &field) const override { return m_meta->column(field) >= 0; }
    QStringList fieldNames() const override { return m_meta->columns; }

    void addNew() override;
    void edit() override;
    void setValue(const QString &field, const QVariant &value) override;
    void update() override;
    void cancelUpdate() override;
    void remove() override;

private:
    // Record: on a record. Gone: the record was deleted, its keys still mark the place.
    // Empty: both EOF and BOF (no records when last looked).
    enum class Where { Record, Gone, Eof, Bof, Empty };
    enum class EditMode { None, Add, Edit };
    enum Kind : quint32 { First = 1, Last, Equal, NextSame, PrevSame, RowValue, Level, NextCombined };
    enum Op : quint32 { Gt = 1, Ge, Lt, Le, IsNull, NotNull, Any };

    QSqlQuery &statement(Kind kind, int count = 0, Op op = Op(0), quint32 nullMask = 0);
    bool fetch(QSqlQuery &query, const QVariantList &binds, int offset = 0);
    bool firstFrom(const QVariantList &keys, bool inclusive);
    bool lastFrom(const QVariantList &keys, bool inclusive);
    bool stepAfter();
    bool stepBefore();
    QVariantList positionKeys() const;
    static quint32 nullMask(const QVariantList &keys, int count);
    static void appendPrefix(QVariantList &binds, const QVariantList &keys, int count);
    void refreshIfStale();
    void requireRecord();
    int columnOrThrow(const QString &field) const;
    void endEdit() { m_edit = EditMode::None; }

    std::shared_ptr<ConnectionState> m_state;
    std::shared_ptr<const TableMeta> m_meta;
    int m_index = -1;
    std::vector<int> m_keys;
    QString m_ascOrder;
    QString m_descOrder;

    Where m_where = Where::Empty;
    bool m_noMatch = false;
    qint64 m_rowid = 0;
    QVariantList m_row; // stored values, without conversion
    quint64 m_rowGeneration = 0;

    EditMode m_edit = EditMode::None;
    QVariantList m_buffer;
    std::vector<bool> m_touched;

    std::vector<QHash<quint32, QSqlQuery>> m_statements; // by index + 1
    QHash<QString, QSqlQuery> m_finds;
    mutable int m_count = -1;
    mutable quint64 m_countGeneration = 0;
};

} // namespace db
