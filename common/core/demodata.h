#pragma once
// The demo base folder: folders, a new database with the schema and an original demo catalogue,
// so that a new user can try every feature at once.

#include <QString>
#include <functional>
#include <vector>

namespace db
{
class Database;
}

namespace app
{

// Adds one module's demo content to a new database (inside the creation transaction).
using DemoFiller = std::function<void(db::Database &database, const QString &basePath)>;

// The folders of a base folder.
QStringList BaseFolders();

// Creates basePath with its folders and data/Data.db holding the schema, the reference data of the
// start-up (designers, price lists, rates, units, suites, palettes, additions, discounts, notes)
// and whatever the extra fillers add. Fails when a database already exists there.
bool CreateDemoBase(const QString &basePath, const std::vector<DemoFiller> &extra, QString *error);

// Inserts a row: field names are our own constants, values are bound.
void InsertRow(db::Database &database, const QString &table,
               const std::vector<std::pair<QString, QVariant>> &fields);

} // namespace app
