#pragma once
// The priced lines of an order: three sections (furniture, appliances, accessories) with their
// lines, the addition and the discount of each section and the totals. Plain data that the title
// sheet's grid and the command-line printer both show; the figures are computed here only.
//
// ReFillData builds the lines from a scene: cabinets of a suite go to section 1 (equal ones merge),
// appliances to section 2 (one line each), measured items, long-length stock and sets to section 3
// next to the accessories the user added by hand.

#include "codes.h"
#include "keptrows.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QTextStream;

namespace db
{
class Database;
}

namespace scene
{
class Scene;
struct SceneObj;
} // namespace scene

namespace orders
{

// Currencies of prices and lines (CurrencyType); the index into Session::CurrRate.
enum CurrencyCode : std::uint8_t { CurrencyDollar = 0, CurrencyEuro = 1, CurrencyRouble = 2 };
// Units of catalogue objects and lines.
enum UnitCode : std::uint8_t { UnitPiece = 1, UnitMetre = 2 };
// Line types of the computed lines that are not a record kind.
using LineTypeCode = scene::LineTypeCode;
using enum scene::LineTypeCode;
// The catalogue object every new order offers in section 3 (quantity 0).
constexpr int NewOrderAccessory = 16094;

// One row of a section.
struct OrderLine {
    // Sections 1 and 2: the line's object has a size other than the catalogue's. Section 3: the line
    // is computed from the scene (true) or added by the user (false).
    bool Special = false;
    std::vector<int> ObjIdx;   // scene records merged into the line; the catalogue Nr for a user line
    std::vector<float> ObjQty; // quantity each of them contributed
    std::vector<int> Lengths;  // piece lengths behind the line, mm (long-length stock)
    QString Art;
    QString Name;
    float Qty = 0;
    float Price = 0;
    std::uint8_t CurrencyType = CurrencyDollar;
    float AddSum = 0; // extra amount, in the line's currency
    float Sum = 0;    // Qty * Price + AddSum
    std::uint8_t LineType = 0;
    float LenPerUnit = 0; // length of one unit of a metre item of a long-length kind
    std::uint8_t Unit = UnitPiece;
    QString GroupName; // section 3: accessory group (sort key)

    void recalcSum() { Sum = Qty * Price + AddSum; }
    bool operator==(const OrderLine &) const = default;
};

// One section: its lines, the chosen addition and discount, and its totals (CalcTotals).
struct SectionLines {
    std::vector<OrderLine> Lines;
    int AddNr = 0, DisNr = 0;       // addition.Nr / discount.Nr, 0 for none
    float AddRate = 0, DisRate = 0; // percent
    double Sum = 0;                 // the lines' sums, each in its own currency, not converted
    double AddSum = 0, DisSum = 0;  // dollars, 2 decimals (as stored with the order)
};

// A set of catalogue articles met while the lines are built.
struct SetMember {
    int ItemNr = 0;
    float Amount = 0; // found in the scene
    float PerSet = 0; // quantity per set (ObjSet.Kol)
};
struct SetEntry {
    int SetNr = 0;
    QString Art, Name;
    float Price = 0;
    std::uint8_t CurrencyType = CurrencyDollar;
    std::vector<SetMember> Members;
    // Whole sets the amounts need: the largest amount / quantity per set, rounded up.
    int SetCount() const;
};

// The lines of one order.
struct OrderLines {
    std::array<SectionLines, 3> Sections;
    std::vector<SetEntry> SetTally;
    double ToPay = 0; // roubles
    // Roubles for a dollar, a euro and a rouble that the totals were last computed with (CalcTotals).
    std::array<float, 3> Rates{1, 1, 1};
    // The stored order's rows that the scene does not show (keptrows.h): never priced, stored
    // again as they were read.
    std::vector<KeptOrderRow> KeptRows;

    SectionLines &section(int s) { return Sections[size_t(s - 1)]; } // s = 1..3
    const SectionLines &section(int s) const { return Sections[size_t(s - 1)]; }
    bool empty() const;
    // A new order: no lines, no sets, no additions or discounts, no kept rows.
    void clear();
};

// ---- line rules

// What a line is made from: one scene object, or a stock article of a long-length set.
struct LineInput {
    int ObjIdx = -1; // scene index (a catalogue Nr for a user accessory)
    QString Art, Name;
    float Qty = 1;
    float Price = 0;
    float AddSum = 0;
    bool Special = false;
    std::uint8_t LineType = 0;
    std::uint8_t Unit = UnitPiece;
    std::uint8_t CurrencyType = CurrencyDollar;
    std::uint8_t Kind = 0; // the record's kind (merging rules of section 1)
    float LenPerUnit = 0;  // the stock length of a metre item of a long-length kind, else 0
    std::vector<int> Lengths;
    QString GroupName;
};
// Appends the input to section 1, merging it into a line of equal article and name when its kind
// allows (not line type 35, not a metre item, kind 1 or 20 and above, or kind 0 when not special).
void AddItem1(SectionLines &section, const LineInput &in);
// Section 2 never merges: every object is a line of its own.
void AddItem2(SectionLines &section, const LineInput &in);
// Section 3: a computed piece item merges into the computed line of equal article and name; user
// lines and metre items never merge.
void AddItem3(SectionLines &section, const LineInput &in);

// Orders section 3 by group name (five blanks when empty), three blanks and the name in upper
// case, comparing character codes; equal keys keep their order.
void SortLines(SectionLines &section);

// ---- what lines and sections cost
//
// The one place amounts are computed: the title sheet's totals, --order-lines, the specification
// workbook and PDF and the accounting export all take them from here. Amounts of different
// currencies are never added as plain numbers: a section whose lines share one currency is
// totalled in it, a mixed one in roubles at the order's rates.

// A line with its section's addition and discount, in the line's currency. The line's sum
// S = Qty x Price + AddSum (single precision, as the line keeps it); the addition and the discount
// are S x rate / 100, each held in single precision and rounded to cents (halves to even).
struct LineCost {
    double Sum = 0;
    double Addition = 0;
    double Discount = 0;
    double Total() const { return Sum + Addition - Discount; }
};
LineCost CostOfLine(float qty, float price, float addSum, float addRate, float disRate);
LineCost CostOfLine(const OrderLine &line, float addRate, float disRate);

// A section: its lines' sums, addition and discount in the currency the section is totalled in,
// and what it adds to the amount to pay.
struct SectionCost {
    std::uint8_t Currency = CurrencyRouble;       // the lines' one currency; roubles when mixed or empty
    bool Mixed = false;                           // lines of more than one currency
    double Lines = 0, Addition = 0, Discount = 0; // in Currency
    double Total() const { return Lines + Addition - Discount; } // "Итого по разделу"
    double AdditionRoubles = 0, DiscountRoubles = 0;             // at the rates
    double Roubles = 0; // the lines with addition, less discount, in roubles, to the kopeck
    double ToPay = 0;   // Roubles rounded up to a whole rouble
};
// rates: roubles for a dollar, a euro and a rouble (1); a rate of 0 or less counts as 1.
SectionCost CostOfSection(const SectionLines &section, const std::array<float, 3> &rates);

// Recomputes every section's sum, addition and discount (dollars, as stored) and the amount to pay
// with the rates of dollar, euro and rouble.
void CalcTotals(OrderLines &lines, const std::array<float, 3> &rates);

// ---- building from the scene

// Rebuilds sections 1 and 2 and the computed lines of section 3 from the scene; the lines the
// user added to section 3, the additions and discounts stay. Sets and long-length stock are read
// from the scene's database (object, price, ObjSet, objmodel); the price list is the scene session's.
// Recomputes the totals with the session's rates.
void ReFillData(const scene::Scene &scene, OrderLines &lines);

// Whether a record is of the measured class (railings, legs, edgings, socles, ...), priced by
// its own quantity in section 3.
bool IsMeasuredClass(const scene::SceneObj &o);
// Whether a record's size differs from the catalogue's by 6 mm or more (and so is made to order).
bool IsSpecialSize(const scene::SceneObj &o);
// The quantity a record contributes (pieces, or metres for unit 2).
float RecordQuantity(const scene::SceneObj &o);

// ---- cutting long-length stock

// One stock article taken: which stock (index into the lengths given), and the pieces cut from it.
struct StockCut {
    int Stock = 0;
    std::vector<int> Pieces; // mm: the pieces cut from it, or the whole length for an over-long piece
};
// What is left of an over-long piece after whole stock articles, when shorter than this (mm), is
// taken up by the joint and not ordered; a longer rest is cut like any piece.
constexpr int JointToleranceMm = 10;
// Cuts the pieces (mm) from stock articles of the given lengths (longest first): over-long pieces
// take whole articles, long pieces an article each (their offcuts of 200 mm or more are used for
// shorter pieces), the rest is packed longest first. Stock lengths of 0 or less are never used.
std::vector<StockCut> CutPieces(std::vector<int> pieces, const std::vector<int> &stockLengths);

// ---- editing lines

// The percent the extra editor shows for a line: AddSum * 100 / (Qty * Price), 0 when that is 0
// or the line's sum is 0.
double LineExtraPercent(const OrderLine &line);
// Stores a line's extra amount: the line's AddSum and Sum; in sections 1 and 2 every object of the
// line gets the amount and the note. Marks the order changed and recomputes the totals.
void CommitLineExtra(scene::Scene &scene, OrderLines &lines, int section, int line, float addSum,
                     const QString &note);
// The note of the line's first object (sections 1 and 2), and storing it.
QString LineNote(const scene::Scene &scene, const OrderLine &line);
void SetLineNote(scene::Scene &scene, const OrderLine &line, const QString &note);
// The first object's AddNote (what the extra editor's note list shows).
QString LineAddNote(const scene::Scene &scene, const OrderLine &line);
// A user line's new quantity (section 3); recomputes its sum and the totals.
void SetLineQty(OrderLines &lines, int line, float qty, const std::array<float, 3> &rates);

// ---- accessories (section 3, added by hand)

// A user line for a catalogue object: its article, name, unit and accessory group from the
// catalogue (the group its line has again when the order is reopened; the picker's groupName is
// not needed) and its price in the given list (0 and dollars when missing). A missing object gives
// the name "Не найден" in group "ЯЯЯ". found tells which.
OrderLine AccessoryLine(db::Database &database, int objectNr, short priceList, const QString &groupName,
                        bool *found = nullptr);
// The AccGroup name of a catalogue object ("" without one, "ЯЯЯ" for a missing object).
QString AccessoryGroupName(db::Database &database, int objectNr);
// A user line read back from a stored order: the object's article and name and its AccGroup's
// name; "Не найден" in group "ЯЯЯ" when the object is gone. Price and amounts are the stored ones.
OrderLine StoredAccessoryLine(db::Database &database, int objectNr, float qty, float price, float addSum,
                              std::uint8_t unit, std::uint8_t currency);
// A new order's lines: empty sections and the one accessory line of NewOrderAccessory with
// quantity 0 (a missing object shows its message and gives an empty article and name).
void StartNewOrderLines(db::Database &database, OrderLines &lines, short priceList);

// ---- additions and discounts

enum class RateKind { Addition, Discount };
struct RateChoice {
    QString Text;
    int Nr = 0;
    float Rate = 0;
};
// The drop-down of a section's addition or discount: "-" (none), the records of the section in
// name order ("name rate%"), and when the section's choice is not among them while its amount is
// not 0, "!!! удаленная надбавка rate%" / "!!! удаленная скидка rate%". selected is the index of
// the section's choice (0 when none).
std::vector<RateChoice> LoadRateChoices(db::Database &database, RateKind kind, const SectionLines &section,
                                        int sectionNr, int *selected);
// Applies a choice to the section (number and rate).
void ChooseRate(SectionLines &section, RateKind kind, const RateChoice &choice);
// The ready-made notes of line extras (additions of group 0): "name (rate%)" with the rate.
std::vector<RateChoice> LoadExtraNotes(db::Database &database);

// ---- showing lines

// Texts of the grid cells: 0 article, 1 name, 2 unit, 3 quantity, 4 currency, 5 price, 6 extra,
// 7 sum. Numbers with "." and without grouping.
QString LineCellText(const OrderLine &line, int column);
QString CurrencyText(int currency); // "руб.", "€" or "$"
// The grid's cell as the screen shows it: numbers the Russian way ("1 250,50"), other cells as
// LineCellText.
QString LineScreenText(const OrderLine &line, int column);
// An amount as the totals strip shows it: two decimals, digit grouping, a trailing blank.
QString TotalText(double amount);
// An amount with its currency as the totals strip shows it ("1 250,00 €").
QString TotalText(double amount, int currency);
// A number with "." as the separator, at most the given decimals, no trailing zeros.
QString PlainNumber(double value, int decimals);

// Writes the lines as UTF-8 tab-separated rows: one of nine fields per line (section, article,
// name, unit, quantity, currency, price, extra, sum), one of six per section ("total", section,
// addition, discount, total, and the currency these three are in: the lines' one currency, "руб."
// for a mixed section), and the last one of two ("to pay", roubles).
void WriteLines(const OrderLines &lines, QTextStream &out);
QString LinesText(const OrderLines &lines);

} // namespace orders
