#pragma once
// The rows of one SQL query held in memory; when updatable, its rows carry their table's rowid
// so that edits, deletions and new rows go to that table.

#include "connectionstate.h"

namespace db
{

class QueryRecordset final : public Recordset
{
public:
    QueryRecordset(std::shared_ptr<ConnectionState> state, const QString &sql, const QVariantList &params,
                   bool updatable);

    bool eof() const override { return m_pos >= int(m_rows.size()); }
    bool bof() const override { return m_pos < 0 || m_rows.empty(); }
    void moveFirst() override { m_pos = 0, m_gone = false; }
    void moveNext() override;
    void moveLast() override { m_pos = m_rows.empty() ? 0 : int(m_rows.size()) - 1, m_gone = false; }
    void movePrevious() override;
    int recordCount() const override { return int(m_rows.size()); }
    QVariant value(const QString &field) const override;
    QVariant value(int column) const override;
    QStringList fieldNames() const override { return m_names; }
    void findFirst(const QString &condition, const QVariantList &params = {}) override;
    bool noMatch() const override { return m_noMatch; }

    void addNew() override;
    void edit() override;
    void setValue(const QString &field, const QVariant &value) override;
    void update() override;
    void cancelUpdate() override { m_edit = EditMode::None; }
    void remove() override;

private:
    enum class EditMode { None, Add, Edit };
    int columnOrThrow(const QString &field) const;
    void requireRow() const;
    void requireUpdatable() const;
    QVariant convert(int column, const QVariant &stored) const;

    std::shared_ptr<ConnectionState> m_state;
    std::shared_ptr<const TableMeta> m_table; // the single source table, when there is one
    bool m_updatable = false;
    QStringList m_names;
    QHash<QString, int> m_columnIndex;
    std::vector<int> m_tableColumn; // result column -> table column, or -1
    std::vector<QVariantList> m_rows;
    std::vector<qint64> m_rowids;
    int m_pos = 0;
    bool m_gone = false; // the current row was deleted; m_pos already names the next one
    bool m_noMatch = false;

    EditMode m_edit = EditMode::None;
    std::vector<int> m_editColumns; // table columns
    QVariantList m_editValues;
};

} // namespace db
