/*
 * Finds the table's number in DeletesTable by its lower-cased name through the name index. It puts
 * back the cursor's previous index even when the seek throws, then appends a deletes row.
 */
#include "logdeletion.h"

namespace db
{

void LogDeletion(Database &database, const QString &tableName, qint64 number)
{
    Cursor &tables = database.table(QStringLiteral("DeletesTable"));
    const QString previous = tables.index();
    QVariant tableNr;
    tables.setIndex(QStringLiteral("name"));
    try {
        tables.seek(QStringLiteral("="), tableName.toLower());
        if (!tables.noMatch()) tableNr = tables.value(QStringLiteral("Nr"));
    } catch (...) {
        tables.setIndex(previous);
        throw;
    }
    tables.setIndex(previous);
    // A table not listed in DeletesTable is not logged.
    if (tableNr.isNull()) return;

    Cursor &log = database.table(QStringLiteral("deletes"));
    log.addNew();
    log.setValue(QStringLiteral("Nr"), number);
    log.setValue(QStringLiteral("TableNr"), tableNr);
    log.setValue(QStringLiteral("dtchange"), now());
    log.update();
}

} // namespace db
