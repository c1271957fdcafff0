#pragma once
// The replication log of deletions: every deletion from a replicated reference table is noted
// in `deletes` so that the exchange with branch showrooms can repeat it.

#include "database.h"

namespace db
{

// Appends a `deletes` row (Nr = number, TableNr = DeletesTable.Nr, dtchange = now) when the
// table is listed in DeletesTable; does nothing otherwise. The DeletesTable cursor keeps its
// index.
void LogDeletion(Database &database, const QString &tableName, qint64 number);

} // namespace db
