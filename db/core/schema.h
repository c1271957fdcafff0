#pragma once
// The logical schema of the reference and order database: every table, field and index.
//
// Storage in SQLite: whole-number types and flags are INTEGER (flags as -1/0), single, double and
// number are REAL, text is TEXT compared without regard to case (NOCASE folds Latin letters only:
// Cyrillic names sort and compare by code point), dates are TEXT "yyyy-MM-ddTHH:mm:ss" so that
// they sort as text. No table declares a key: SQLite's rowid is every record's bookmark. Index
// names repeat across tables ("nr"), so the file names each index "<table>_<index>".

#include <QString>
#include <QStringList>
#include <vector>

namespace db
{

enum class FieldType { Integer, Long, Byte, Single, Double, Number, Flag, Text, Date };

struct FieldDef {
    QString name;
    FieldType type;
    int size = 0; // text length limit where the program fixes one, else 0
};

struct IndexDef {
    QString name;       // as the program names it ("pgobj", "nr", ...)
    QStringList fields; // key fields in order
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

// Text format of date fields.
inline constexpr const char *kDateFormat = "yyyy-MM-ddTHH:mm:ss";

QString sqlType(FieldType type);
QString quoteName(const QString &name); // "name" with inner quotes doubled
QString physicalIndexName(const QString &table, const QString &index);
// CREATE TABLE and CREATE INDEX statements of one table.
QStringList createStatements(const TableDef &table);

} // namespace db
