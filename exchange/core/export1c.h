#pragma once
// The orders export for the accounting system: one block per order with its customer data and its
// priced items, as a text file in Windows-1251 with CR LF line ends.
//
// Per order that has items:
//   filialnr~ DD.MM.YYYY~ Num~ Name~ addr~ phone
//   {
//   article~ L/R~ S~ unit~ amount~ sum~ currency~ width~ height~ depth~ legs~ note   (one per item)
//   }

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db
{
class Database;
}
namespace scene
{
class Workspace;
}

namespace exchange
{

// Windows-1251 text of text (composed first: и + combining breve is й); every character that code
// page cannot hold becomes "?" and is counted in *replaced (one outside the basic plane counts once).
QByteArray ToCp1251(const QString &text, int *replaced = nullptr);

// The article as the accounting system expects it: an empty article counts as "*"; unchanged with
// three or more dots; else "*." + article (+ ".*" without any dot) + ".*.*.*.*".
QString Article1C(const QString &art);

// A number as the export writes it: plain decimal notation with "." and no exponent, the shortest
// text that reads back as the same single (or double) precision value; Null counts as 0.
QString Number1C(float value);
QString Number1C(double value);

// The sum of one item as the title sheet and the specification count the line
// (orders::CostOfLine): S = Price × Amnt + AddSum in single precision, plus the addition and less
// the discount of the item's section (rates in percent), each S × rate held in single precision
// and rounded to two decimals, halves to even.
float ItemSum1C(float price, float amount, float addSum, float addRate, float disRate);

struct Export1CResult {
    bool ok = false;
    QString error;               // why nothing was written, when !ok
    int ordersWritten = 0;       // orders with at least one item
    int itemsWritten = 0;        // item lines
    int replacedChars = 0;       // characters written as "?" (not in Windows-1251)
    QList<qint32> missingOrders; // asked for but not in the database
    QList<qint32> emptyOrders;   // found but without items (skipped)
    // Numbers no order can hold (no finite number, or beyond app::MaxAmount), written as 0:
    // "заказ <Nr>, строка <n>: <field> = <stored text>".
    QStringList impossibleNumbers;
};

// Writes the export of the orders (in the given order, repeated numbers once) into fileName. The
// file is written under a temporary name and takes the final name only when complete, so a failure
// leaves an earlier file of that name as it was. With requireAll an order number that is not in
// the database fails the export before anything is written. Never throws.
Export1CResult Export1C(db::Database &database, const std::vector<qint32> &orderNrs, const QString &fileName,
                        bool requireAll = false);
// The same on the workspace's database, with its reporter's wait window and progress.
Export1CResult Export1C(scene::Workspace &workspace, const std::vector<qint32> &orderNrs,
                        const QString &fileName, bool requireAll = false);

// Action 0 of the start screen: checks the list and the file name, runs the export, stores the
// file name for the next time (setup.ExpFileName1c) and tells the user the result. Returns
// whether the file was written.
bool RunExport1C(scene::Workspace &workspace, const std::vector<qint32> &orderNrs, const QString &fileName);

// One entry of the order-choice list: "dd.MM.YY" + three blanks + Num + tab + Name.
struct ExportOrderEntry {
    qint32 nr = 0;
    QString num;
    QString text;
};
// The orders in number order; with onlyReady only those whose ready flag is set.
std::vector<ExportOrderEntry> LoadOrdersForExport(db::Database &database, bool onlyReady);

} // namespace exchange
