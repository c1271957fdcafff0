#pragma once
// The logical schema of the reference and order database: every table, field and index.

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

enum class FieldType { Integer, Long, Byte, Single, Double, Number, Flag, Text, Date };

struct FieldDef {
    QString name;
    FieldType type;
    int size = 0; // text length limit where the program fixes one, else 0
};

struct IndexDef {
    QString name;          // as the program names it ("pgobj", "nr", ...)
    QStringList fields;    // key fields in order
    bool unique = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

const std::vector<TableDef> &schema();
const TableDef *findTable(const QString &name); // case-insensitive

// The order in which the program opens its cursors at start, with each cursor's resting index.
struct CursorSpec {
    QString table;
    QString restingIndex; // empty: table order
};
const std::vector<CursorSpec> &startupCursors();

} // namespace db
