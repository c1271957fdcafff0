#pragma once
// Rows of a stored order that this version reads but does not rebuild: kinds whose makers come
// later (.x models, worktops, wall panels, long-length items and their end plugs) and objects that
// cannot be built here (a cabinet without a maket, an object gone from this catalogue). They are
// kept as they were read, with the rows of the other order tables that belong to them, and written
// back in their place when the order is stored, so that opening and storing an order made
// elsewhere loses nothing of it. The order's lines carry them (OrderLines::KeptRows) from the load
// to the store, past every rebuild of the lines.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace orders
{

// One row of an order table as read: its fields and their values.
struct KeptTableRow {
    QString table;
    QStringList fields;
    QVariantList values;
    bool operator==(const KeptTableRow &) const = default;
};

// One OrderObj row with the OrderFasade, OrderDesk, OrderXObjlNC and OrderLlPiece rows keyed to it.
struct KeptOrderRow {
    int before = 0; // the scene record it was read before: it is stored in front of that record
    QString what;   // its kind, as the load tells it
    KeptTableRow row;
    std::vector<KeptTableRow> dependents;
    bool operator==(const KeptOrderRow &) const = default;
};

} // namespace orders
