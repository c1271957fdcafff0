/*
 * Builds the priced lines of an order in three sections from a scene's objects, and then prices,
 * edits and prints them. ReFillData runs a Builder that clears sections 1 and 2 and the computed
 * (Special) lines of section 3, and resets the set tallies. It then walks the scene objects in
 * order and routes each one. A record can become a merged line in section 1, a line of its own in
 * section 2 or a computed line in section 3, or its pieces can be collected into a dimension set
 * that CutPieces later splits into stock articles. Entries of long-length groups, finished sets
 * and cut stock then add their lines, section 3 is sorted, and CalcTotals prices every section
 * with the currency rates. The remaining functions change a line's extra amount, note or quantity
 * and recompute the totals, build accessory lines from the database, load addition and discount
 * choices, and format lines for the grid and for tab-separated text.
 */
#include "orderlines.h"

#include "llitem.h"

#include "cataloguereader.h"
#include "codes.h"
#include "database.h"
#include "desk.h"
#include "deskrec.h"
#include "pricecalc.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QHash>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace orders
{

using app::NzD;
using app::NzL;
using app::NzS;

namespace
{

// Name and group given to an accessory line whose object number has no row in the database.
const QString NotFoundName = QStringLiteral("Не найден");
const QString NotFoundGroup = QStringLiteral("ЯЯЯ");
// Caption of the message box shown when a set number has no members in ObjSet.
const QString TitleCaption = QStringLiteral("Титульный лист");

// Rounds to three decimals with the application's money rounding and narrows to float; it is used
// for metre quantities, e.g. 1234 mm gives 1.234.
float round3(double v)
{
    return float(app::RoundMoney(v, 3));
}

// Only a real object index is recorded. Computed inputs pass -1 and leave ObjIdx and ObjQty
// unchanged, so the two vectors stay the same length.
void appendObject(OrderLine &line, const LineInput &in)
{
    if (in.ObjIdx >= 0) {
        line.ObjIdx.push_back(in.ObjIdx);
        line.ObjQty.push_back(in.Qty);
    }
}

// Copies every input field to a fresh line and computes its Sum. addItem1 then zeroes the
// quantity, objects and lengths before merging, while AddItem2 and addItem3 keep them as given.
OrderLine newLine(const LineInput &in)
{
    OrderLine l;
    l.Special = in.Special;
    appendObject(l, in);
    l.Lengths = in.Lengths;
    l.Art = in.Art;
    l.Name = in.Name;
    l.Qty = in.Qty;
    l.Price = in.Price;
    l.CurrencyType = in.CurrencyType;
    l.AddSum = in.AddSum;
    l.LineType = in.LineType;
    l.LenPerUnit = in.LenPerUnit;
    l.Unit = in.Unit;
    l.GroupName = in.GroupName;
    l.recalcSum();
    return l;
}

} // namespace

// The number of whole sets the counted members need. For each member with a positive PerSet it
// takes the amount over the per-set quantity, rounded up, and returns the largest. E.g. 5 of 2 per
// set gives 3 and 4 of 4 gives 1, so the result is 3. A set with no members gives 0.
int SetEntry::SetCount() const
{
    int sets = 0;
    for (const SetMember &m : Members) {
        if (m.PerSet <= 0) continue;
        // Amounts are whole pieces or group quantities: a tiny excess from single precision is no
        // extra set.
        const double k = std::ceil(double(m.Amount) / double(m.PerSet) - 1e-6);
        sets = std::max(sets, int(k));
    }
    return sets;
}

// True only when no section holds any line; section sums and rates are not looked at.
bool OrderLines::empty() const
{
    for (const SectionLines &s : Sections)
        if (!s.Lines.empty()) return false;
    return true;
}

void OrderLines::clear()
{
    Sections = {};
    SetTally.clear();
    ToPay = 0;
    KeptRows.clear();
}

// ---- line rules

namespace
{

// Lines of a section by article and name, so that merging does not walk every line for every
// record (a rebuild only appends lines).
using LineIndex = QHash<QString, std::vector<int>>;

// The separator keeps article "AB" with name "C" apart from article "A" with name "BC".
QString lineKey(const QString &art, const QString &name)
{
    return art + QChar(0x1f) + name;
}

// The first line of equal article and name that takes the input, or null.
template <typename Accepts>
OrderLine *findLine(SectionLines &section, const LineInput &in, const LineIndex *index, Accepts accepts)
{
    // Without an index every line is scanned in order. With one, only lines of the same key are
    // tried, in the order they were pushed, so both paths find the same first line as long as the
    // index covers every line of the section.
    if (!index) {
        for (OrderLine &l : section.Lines)
            if (l.Art == in.Art && l.Name == in.Name && accepts(l)) return &l;
        return nullptr;
    }
    // The index holds positions in section.Lines, which stay valid only while lines are appended
    // and not sorted or removed.
    const auto at = index->constFind(lineKey(in.Art, in.Name));
    if (at == index->cend()) return nullptr;
    for (int i : at.value())
        if (accepts(section.Lines[size_t(i)])) return &section.Lines[size_t(i)];
    return nullptr;
}

// The position is recorded before the push, so it is the index the new line gets.
void pushLine(SectionLines &section, OrderLine line, LineIndex *index)
{
    if (index) (*index)[lineKey(line.Art, line.Name)].push_back(int(section.Lines.size()));
    section.Lines.push_back(std::move(line));
}

// Merges an input into a section-1 line of the same article and name, or starts a new line.
// Worktop plinth lines and metre units never merge. Kinds from LlBottomPlinth up, bodies and
// non-special inputs of kind none may merge; every other input gets a line of its own.
void addItem1(SectionLines &section, const LineInput &in, LineIndex *index)
{
    const bool mayMerge = in.LineType != scene::LlWorktopPlinth && in.Unit != UnitMetre &&
                          (in.Kind >= scene::LlBottomPlinth || in.Kind == scene::KindBody ||
                           (in.Kind == scene::KindNone && !in.Special));
    OrderLine *line = nullptr;
    // A cabinet of a standard size never joins a line made to order.
    if (mayMerge)
        line = findLine(section, in, index,
                        [&](const OrderLine &l) { return in.Kind != scene::KindNone || !l.Special; });
    // A new line starts empty, with no quantity, objects or lengths, so the shared code below adds
    // this input exactly once, just as it does for a found line.
    if (!line) {
        OrderLine l = newLine(in);
        l.Qty = 0;
        l.ObjIdx.clear();
        l.ObjQty.clear();
        l.Lengths.clear();
        pushLine(section, std::move(l), index);
        // The pointer is used at once, before any further push could move the vector.
        line = &section.Lines.back();
    }
    appendObject(*line, in);
    line->Qty += in.Qty;
    // The length per unit comes from the first input that has one; later inputs don't change it.
    if (in.LenPerUnit > 0 && line->LenPerUnit == 0) line->LenPerUnit = in.LenPerUnit;
    // Type, special flag and unit follow the latest input merged into the line.
    line->LineType = in.LineType;
    line->Special = in.Special;
    line->Unit = in.Unit;
    // The extra amount belongs to the line (every object of it carries the same one): an object
    // merged in without an amount of its own, a cabinet just placed beside its twin, keeps the
    // line's.
    if (in.AddSum != 0 || line->ObjIdx.size() <= 1) line->AddSum = in.AddSum;
    line->Lengths.insert(line->Lengths.end(), in.Lengths.begin(), in.Lengths.end());
    line->recalcSum();
}

// Only special inputs that are not in metres merge, and only into a special line of the same
// article and name; that line takes the latest price, currency and extra amount. Metre inputs and
// non-special inputs always get a new line, e.g. two 1.2 m edgings make two lines.
void addItem3(SectionLines &section, const LineInput &in, LineIndex *index)
{
    if (in.Unit != UnitMetre && in.Special)
        if (OrderLine *l = findLine(section, in, index, [](const OrderLine &l) { return l.Special; })) {
            appendObject(*l, in);
            l->Qty += in.Qty;
            l->Price = in.Price;
            l->CurrencyType = in.CurrencyType;
            l->AddSum = in.AddSum;
            l->Lengths.insert(l->Lengths.end(), in.Lengths.begin(), in.Lengths.end());
            l->recalcSum();
            return;
        }
    OrderLine l = newLine(in);
    // A new non-special line keeps no cut lengths.
    if (!in.Special) l.Lengths.clear();
    pushLine(section, std::move(l), index);
}

} // namespace

// Without an index the search walks the whole section.
void AddItem1(SectionLines &section, const LineInput &in)
{
    addItem1(section, in, nullptr);
}

// Never merges: each call adds one line.
void AddItem2(SectionLines &section, const LineInput &in)
{
    section.Lines.push_back(newLine(in));
}

void AddItem3(SectionLines &section, const LineInput &in)
{
    addItem3(section, in, nullptr);
}

// Orders lines by group name, then by upper-cased name. A missing group becomes five blanks, and
// three blanks separate the group from the name. Since a blank is below letters and digits, a
// shorter group sorts first: "AB" plus blanks sorts before "ABC". The sort is stable, so equal
// keys keep their order.
void SortLines(SectionLines &section)
{
    auto key = [](const OrderLine &l) {
        return (l.GroupName.isEmpty() ? QStringLiteral("     ") : l.GroupName) + QStringLiteral("   ") +
               l.Name.toUpper();
    };
    // Each key is built once per line rather than in every comparison, and the lines are moved out
    // and back in.
    std::vector<std::pair<QString, OrderLine>> keyed;
    keyed.reserve(section.Lines.size());
    for (OrderLine &l : section.Lines)
        keyed.emplace_back(key(l), std::move(l));
    // QString's operator< compares UTF-16 code units: character codes, no locale.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    section.Lines.clear();
    for (auto &k : keyed)
        section.Lines.push_back(std::move(k.second));
}

// ---- what lines and sections cost

LineCost CostOfLine(float qty, float price, float addSum, float addRate, float disRate)
{
    // E.g. qty 2, price 10.5 and extra 1 give a sum of 22; rates of 5 % and 0 % give an addition
    // of 1.1 and a discount of 0. The sum itself is left unrounded.
    LineCost c;
    const float sum = qty * price + addSum;
    // Each share is held in single precision, as the amounts are kept, before it is rounded.
    const float add = sum * addRate / 100.0f;
    const float dis = sum * disRate / 100.0f;
    c.Sum = double(sum);
    // A zero rate yields exactly 0, with no rounding of float noise.
    c.Addition = addRate != 0 ? app::RoundMoney(double(add), 2) : 0.0;
    c.Discount = disRate != 0 ? app::RoundMoney(double(dis), 2) : 0.0;
    return c;
}

LineCost CostOfLine(const OrderLine &line, float addRate, float disRate)
{
    // The section's rates are percentages applied to the line's own quantity, price and extra
    // amount.
    return CostOfLine(line.Qty, line.Price, line.AddSum, addRate, disRate);
}

// Adds up the line costs in the lines' own currency for as long as they all share one. In parallel
// it converts each line to roubles with the rate at the index of its currency code; a rate of zero
// or less counts as 1. A section with no lines keeps the default currency and zero amounts.
SectionCost CostOfSection(const SectionLines &section, const std::array<float, 3> &rates)
{
    SectionCost c;
    auto rate = [&](size_t currency) { return rates[currency] > 0 ? double(rates[currency]) : 1.0; };
    double lines = 0, add = 0, dis = 0;    // in the lines' currency while they share one
    double linesR = 0, addR = 0, disR = 0; // roubles
    bool first = true;
    for (const OrderLine &l : section.Lines) {
        // An unknown currency code counts as dollars, as the grid shows it.
        const std::uint8_t cur = l.CurrencyType <= CurrencyRouble ? l.CurrencyType : CurrencyDollar;
        // The first line fixes the section currency, and any line with a different one marks the
        // section as mixed.
        if (first)
            c.Currency = cur;
        else if (cur != c.Currency)
            c.Mixed = true;
        first = false;
        const LineCost lc = CostOfLine(l, section.AddRate, section.DisRate);
        lines += lc.Sum;
        add += lc.Addition;
        dis += lc.Discount;
        const double r = rate(cur);
        linesR += lc.Sum * r;
        addR += lc.Addition * r;
        disR += lc.Discount * r;
    }
    // A mixed section reports every amount in roubles, since only those sums are comparable.
    if (c.Mixed) {
        c.Currency = CurrencyRouble;
        lines = linesR, add = addR, dis = disR;
    }
    c.Lines = app::RoundMoney(lines, 2);
    c.Addition = app::RoundMoney(add, 2);
    c.Discount = app::RoundMoney(dis, 2);
    // The rouble shares stay unrounded because CalcTotals divides them by the dollar rate.
    c.AdditionRoubles = addR;
    c.DiscountRoubles = disR;
    // Amounts in single precision carry noise below a hundredth of a kopeck: it must not round a
    // whole rouble up.
    c.Roubles = app::RoundMoney(linesR + addR - disR, 4);
    // ToPay starts from the rouble total at four decimals and app::RoundUp adjusts it in place,
    // while Roubles keeps the unadjusted value.
    c.ToPay = c.Roubles;
    app::RoundUp(c.ToPay);
    return c;
}

// Called after every change to lines or rates. It stores the rates on the order and, for each
// section, recomputes Sum as the plain sum of line sums (with no addition or discount). It adds
// the section's payable amount to the order total and stores the addition and discount converted
// from roubles by rates[0]. E.g. a 900 rouble addition at a rate of 90 gives an AddSum of 10.
void CalcTotals(OrderLines &lines, const std::array<float, 3> &rates)
{
    lines.ToPay = 0;
    lines.Rates = rates;
    const double dollar = rates[0] > 0 ? double(rates[0]) : 1.0;
    for (SectionLines &s : lines.Sections) {
        double sum = 0;
        for (const OrderLine &l : s.Lines)
            sum += double(l.Sum);
        s.Sum = sum;
        const SectionCost c = CostOfSection(s, rates);
        lines.ToPay += c.ToPay;
        s.AddSum = app::RoundMoney(c.AdditionRoubles / dollar, 2);
        s.DisSum = app::RoundMoney(c.DiscountRoubles / dollar, 2);
    }
}

// ---- records

bool IsMeasuredClass(const scene::SceneObj &o)
{
    // True for the long-length accessory kinds listed, and for any object with a nonzero LlSubType
    // or a negative Color. In the builder such records go to section 3 unless they are stock
    // pieces.
    bool kind = false;
    switch (o.Kind) {
    case scene::LlRailing:
    case scene::KindLlCorner:
    case scene::KindLlHolder:
    case scene::KindLlJoint:
    case scene::LlBase:
    case scene::KindLegMiddle:
    case scene::KindLegEnd:
    case scene::LlEdging:
    case scene::KindEdgingCorner:
    case scene::LlSocle:
    case scene::KindSocleCorner:
        kind = true;
        break;
    default:
        break;
    }
    return kind || o.LlSubType != 0 || o.Color < 0;
}

bool IsSpecialSize(const scene::SceneObj &o)
{
    // Only catalogue objects can be special. A size counts as standard within 5 mm, e.g. a width
    // of 605 against 600; 594 against 600 is a special size.
    if (o.Source != scene::SourceCatalogue) return false;
    const bool standard = std::abs(o.Width - o.Width0) < 6 && std::abs(o.Height - o.Height0) < 6 &&
                          std::abs(o.Depth - o.Depth0) < 6;
    return !standard && !IsMeasuredClass(o);
}

namespace
{

int pieceCount(const scene::SceneObj &o)
{
    // Clamps the count to the stored lengths, so a count that is too large never reads past
    // PieceLen and a negative count gives 0.
    return std::clamp(o.PieceCount, 0, int(o.PieceLen.size()));
}

} // namespace

// Pieces always count 1, and only metre records are measured. For short kinds, wall panels and
// free sections the length is the width when it exceeds both the height and the catalogue width,
// else the height: width 2400, height 40 and width0 1200 give 2.4. For long-length kinds it is the
// sum of the cut pieces, or the depth when there are none: pieces 1500 and 800 give 2.3.
float RecordQuantity(const scene::SceneObj &o)
{
    if (o.Kind < scene::ObjTypeFirstLongLength || o.Kind == scene::ObjTypeWallPanel ||
        o.ObjType >= scene::ObjTypeFirstFreeSection) {
        if (o.Unit != UnitMetre) return 1;
        const int len = (o.Height < o.Width && o.Width0 < o.Width) ? o.Width : o.Height;
        return round3(len / 1000.0);
    }
    if (o.Unit != UnitMetre) return 1;
    const int n = pieceCount(o);
    double total = 0;
    for (int i = 0; i < n; ++i)
        total += o.PieceLen[size_t(i)];
    if (n == 0) total = o.Depth;
    return round3(total / 1000.0);
}

// ---- cutting

std::vector<StockCut> CutPieces(std::vector<int> pieces, const std::vector<int> &stockLengths)
{
    // Returns one StockCut per article to order. Stock indexes stockLengths and Pieces lists what
    // is cut from that article. With no stock, or a first length that is not positive, nothing is
    // ordered. The first stock length is the one whole articles are counted in, which the builder
    // makes the longest.
    std::vector<StockCut> cuts;
    if (stockLengths.empty() || stockLengths[0] <= 0) return cuts;
    const int l0 = stockLengths[0];
    // Pieces are kept longest first; the lower_bound of step 3 depends on this.
    auto longestFirst = [&] { std::stable_sort(pieces.begin(), pieces.end(), std::greater<int>()); };
    longestFirst();

    // 1. Over-long pieces take whole articles. What is left is a real part of the run and is
    // ordered like any piece (a single 4500 mm run on 4000 mm stock needs 500 mm more); only a
    // rest below the joint tolerance, which the joint takes up, is dropped.
    {
        std::vector<int> kept;
        kept.reserve(pieces.size());
        for (int p : pieces) {
            bool dropped = false;
            // A piece within 100 mm of the stock length takes a whole article, e.g. 3950 on 4000
            // stock. Its negative rest ends the loop. Pieces under 2 mm are never placed in any
            // step.
            while (p >= 2 && p > l0 - 100) {
                cuts.push_back({0, {l0}});
                p -= l0;
                if (p < JointToleranceMm) {
                    dropped = true;
                    break;
                }
            }
            if (!dropped) kept.push_back(p);
        }
        pieces = std::move(kept);
        // Remnants may now be shorter than other pieces, so the order is restored.
        longestFirst();
    }

    // 2. Long pieces take an article each; offcuts of 200 mm or more are kept.
    const int l1 = stockLengths.size() > 1 && stockLengths[1] > 0 ? stockLengths[1] : l0;
    // The offcut refers to its cut by index, because cuts keeps growing and pointers into it would
    // move.
    struct Offcut {
        size_t cut;
        int length;
    };
    std::vector<Offcut> offcuts;
    {
        std::vector<int> rest;
        rest.reserve(pieces.size());
        for (int p : pieces) {
            if (p >= l1 && p >= 2) {
                cuts.push_back({0, {p}});
                if (l0 - p >= 200) offcuts.push_back({cuts.size() - 1, l0 - p});
            } else {
                rest.push_back(p);
            }
        }
        pieces = std::move(rest);
    }

    // 3. Each kept offcut takes the remaining piece that wastes least of it: the longest that fits
    // (the pieces are longest first).
    for (const Offcut &o : offcuts) {
        // Because of the descending order, lower_bound gives the first piece not longer than the
        // offcut: an 800 offcut with pieces 1200, 700 and 500 takes 700. Each offcut takes at most
        // one piece, and an offcut that nothing fits stays waste.
        const auto it = std::lower_bound(pieces.begin(), pieces.end(), o.length, std::greater<int>());
        if (it == pieces.end() || *it < 2) continue;
        cuts[o.cut].Pieces.push_back(*it);
        pieces.erase(it);
    }

    // 4. The rest: one article for all when they fit, else pack articles of the longest stock.
    std::erase_if(pieces, [](int p) { return p < 2; });
    long long total = 0;
    for (int p : pieces)
        total += p;
    for (size_t first = 0; first < pieces.size();) {
        // When the rest fits one article, the shortest stock that still holds the total is chosen.
        // E.g. stock 4000, 3000 and 2000 with rest pieces 900 and 700 (1600) takes the 2000
        // article. A single piece is recorded only by its length.
        if (total <= l0) {
            int chosen = 0;
            for (size_t s = 0; s < stockLengths.size(); ++s)
                if (stockLengths[s] >= total && stockLengths[s] <= stockLengths[size_t(chosen)])
                    chosen = int(s);
            StockCut c{chosen, {int(total)}};
            if (pieces.size() - first > 1)
                c.Pieces.assign(pieces.begin() + std::ptrdiff_t(first), pieces.end());
            cuts.push_back(std::move(c));
            break;
        }
        // Otherwise pieces fill an article of the first stock in order until the next one does not
        // fit. E.g. pieces 2500, 2000, 1500 and 300 on 4000 stock: the first article takes 2500,
        // then the remaining 3800 fits one article.
        StockCut c{0, {}};
        long long used = 0;
        size_t i = first;
        while (i < pieces.size() && used + pieces[i] <= l0)
            used += pieces[i], c.Pieces.push_back(pieces[i]), ++i;
        // Always taking at least one piece keeps the loop moving forward.
        if (i == first) used += pieces[i], c.Pieces.push_back(pieces[i]), ++i; // cannot happen after step 1
        total -= used;
        first = i;
        cuts.push_back(std::move(c));
    }
    return cuts;
}

// ---- building from the scene

namespace
{

// One article that may supply a dimension set: its length, catalogue number and price, and the
// scene object whose lines it is credited to.
struct StockItem {
    QString Art, Name;
    int Length = 0;
    int Nr = 0;
    float Price = 0;
    std::uint8_t CurrencyType = 0;
    std::uint8_t Unit = UnitPiece;
    int ObjIdx = -1;
};

// Collects the cut pieces of stock-kind piece records. Without an interchange group they are keyed
// by object; with one they are keyed by group, suite and kind. Stock lists the articles that may
// be cut, with the record's own article first and, with a group, all of them sorted longest first.
struct DimSet {
    int Object = 0;        // key without an interchange group
    int Suite = 0;         // key with one
    std::uint8_t Kind = 0; // key with one; the set's kind
    std::uint8_t Group = 0;
    std::vector<StockItem> Stock;
    std::vector<int> Pieces;
};

// Whether a record of this kind is ordered in stock lengths.
bool isStockKind(int kind)
{
    return scene::IsLongLengthPieceType(kind) && kind != scene::LlFence; // fences are not cut from stock
}

// For these kinds a candidate's length is its model height; for the others it is the model depth.
bool heightIsLength(int kind)
{
    return kind == scene::LlBottomPlinth || kind == scene::LlMiddlePlinth || kind == scene::LlTopPlinth ||
           kind == scene::LlWorktopPlinth || kind == scene::LlSocle;
}

// Holds the state of one rebuild: dimension sets, an edging cache, set numbers already reported
// missing, and positions of the lines added to sections 1 and 3.
class Builder
{
public:
    Builder(const scene::Scene &scene, OrderLines &lines)
        : m_scene(scene), m_lines(lines), m_priceList(scene.session().PriceList)
    {
    }

    // Sections 1 and 2 are rebuilt whole, but only the special (computed) lines of section 3 are
    // removed, so lines entered by hand survive. Set members are zeroed but kept, so sets already
    // known are not queried again. The section-3 index starts empty, so merges there consider only
    // lines added in this run.
    void run()
    {
        SectionLines &s3 = m_lines.section(3);
        m_lines.section(1).Lines.clear();
        m_lines.section(2).Lines.clear();
        std::erase_if(s3.Lines, [](const OrderLine &l) { return l.Special; });
        for (SetEntry &e : m_lines.SetTally)
            for (SetMember &m : e.Members)
                m.Amount = 0;

        const auto &objs = m_scene.SceneObjs;
        for (size_t i = 0; i < objs.size(); ++i) {
            object(int(i), objs[i]);
            edging(int(i), objs[i]);
        }
        // Plugs and sets come after all objects, because both need complete counts, and cutting
        // comes after every piece is collected.
        groupEntries();
        finishSets();
        cutDimSets();
        // Sorting comes after the last add because it would invalidate the positions the indexes
        // hold.
        SortLines(s3);
        CalcTotals(m_lines, m_scene.session().CurrRate);
    }

private:
    void object(int idx, const scene::SceneObj &o)
    {
        // Deleted or unpriced records are skipped, as are parts that belong to no long-length
        // group. A record with LlParam counts toward a set and gets no line of its own.
        if (o.Deleted || o.HaveNotPrices || (o.IsPart && o.LlGroup == 0)) return;
        if (o.LlParam > 0) {
            countSetMember(o.LlParam, o.Object, 1);
            return;
        }
        if (o.Object == 0) return;
        const bool measured = IsMeasuredClass(o);
        // Worktops are never treated as special size.
        const bool special = o.Source == scene::SourceWorktop ? false : IsSpecialSize(o);
        const float q = RecordQuantity(o);

        LineInput in;
        in.ObjIdx = idx;
        in.Art = o.Art;
        in.Name = o.Name;
        in.Qty = q;
        in.Price = o.Price;
        in.AddSum = o.AddSum;
        in.Special = special;
        in.Unit = o.Unit;
        in.CurrencyType = o.CurrencyType;
        in.Kind = o.Kind;
        const int n = pieceCount(o);
        for (int k = 0; k < n; ++k)
            in.Lengths.push_back(o.PieceLen[size_t(k)]);

        // Stock pieces wait until every piece of their set is known.
        if (o.Unit == UnitPiece && isStockKind(o.Kind)) {
            addToDimSet(idx, o);
            return;
        }
        // An .x model keeps its product group in Suite, not a suite: sinks, hobs and the other
        // objects drawn by a mesh are appliances (section 2) whatever group they are offered in.
        const bool suiteRecord = o.Suite > 0 && o.Source != scene::SourceXModel;
        // Routing: unmeasured suite records, worktops and wall panels merge in section 1, and
        // other unmeasured records get a section-2 line each. Measured records that are pieces or
        // worktops go to section 3. Measured metre records get one section-3 line per piece.
        if (!measured && (suiteRecord || o.Source == scene::SourceWorktop ||
                          o.Source == scene::LlWorktopPlinth || o.Source == scene::SourceWallPanel)) {
            // The side is appended to the name so left and right versions form separate lines,
            // since the merge key includes the name.
            if (o.Source == scene::SourceCatalogue && o.Orientation == 1) in.Name += QStringLiteral(" левый");
            if (o.Source == scene::SourceCatalogue && o.Orientation == 2)
                in.Name += QStringLiteral(" правый");
            in.LineType =
                std::uint8_t(o.ObjType == scene::ObjTypeWorktop ? scene::LineTypeWorktop : o.Source);
            if (in.Unit == UnitMetre && o.Kind >= scene::ObjTypeFirstLongLength)
                in.LenPerUnit = float(o.Depth0);
            addItem1(m_lines.section(1), in, &m_index1);
        } else if (!measured) {
            in.LineType = std::uint8_t(o.Source == scene::SourceWorktop ? scene::SourceWorktop
                                       : o.Unit == UnitPiece            ? scene::LineTypeNone
                                                                        : o.Source);
            // A section-2 line always counts 1, whatever RecordQuantity gave.
            in.Qty = 1;
            AddItem2(m_lines.section(2), in);
        } else if (o.Unit != UnitMetre || o.Source == scene::SourceWorktop) {
            in.Special = true;
            in.LineType = o.Kind;
            in.GroupName = o.GroupName;
            addItem3(m_lines.section(3), in, &m_index3);
        } else {
            in.Special = true;
            in.LineType = o.Kind;
            in.GroupName = o.GroupName;
            // Without cut pieces the depth is the single length, e.g. pieces 1200 and 800 give
            // lines of 1.2 and 0.8, while no pieces and a depth of 600 give 0.6. Metre lines never
            // merge in addItem3, so each piece stays a line.
            const std::vector<int> pieces = n > 0 ? in.Lengths : std::vector<int>{o.Depth};
            for (int p : pieces) {
                in.Qty = round3(p / 1000.0);
                in.Lengths = {p};
                addItem3(m_lines.section(3), in, &m_index3);
            }
        }
    }

    // ---- sets

    void countSetMember(int setNr, int itemNr, float amount)
    {
        // A known set adds the amount to the member with this item number; an item that is not a
        // member is ignored.
        for (SetEntry &e : m_lines.SetTally)
            if (e.SetNr == setNr) {
                for (SetMember &m : e.Members)
                    if (m.ItemNr == itemNr) {
                        m.Amount += amount;
                        break;
                    }
                return;
            }
        // A set reported missing is not queried or reported again in this run.
        if (m_missingSets.count(setNr)) return;
        SetEntry e;
        e.SetNr = setNr;
        auto rs = base().query(
            QStringLiteral("select itemnr, Kol from ObjSet where SetNr = ? order by rowid"), {setNr});
        for (; !rs->eof(); rs->moveNext()) {
            // The members follow each other from the set's first record on; one without a quantity
            // ends the list.
            const double kol = NzD(rs->value(QStringLiteral("Kol")));
            if (kol <= 0) break;
            e.Members.push_back({int(NzL(rs->value(QStringLiteral("itemnr")))), 0, float(kol)});
        }
        // A set with no rows is reported once. A set whose first row has no quantity is still kept
        // with no members, so it counts 0 sets and gets no line.
        if (e.Members.empty() && rs->recordCount() == 0) {
            m_missingSets.insert(setNr);
            app::ShowMsg(QStringLiteral("Набор с кодом %1 не найден").arg(setNr), app::IconCritical,
                         app::ButtonsOk, TitleCaption);
            return;
        }
        for (SetMember &m : e.Members)
            if (m.ItemNr == itemNr) {
                m.Amount = amount;
                break;
            }
        // The set's own article, name and price come from the catalogue entry of the set number.
        const ObjectInfo info = LookupObject(m_scene.workspace().catalogue(), setNr, m_priceList, true);
        e.Art = info.Art;
        e.Name = info.Name;
        e.Price = info.Price;
        e.CurrencyType = info.CurrencyType;
        m_lines.SetTally.push_back(std::move(e));
    }

    // ---- entries of the long-length groups (their end plugs)

    // Each live entry with a positive count either counts toward its set or is a computed line of
    // section 3 of its own.
    void groupEntries()
    {
        // The !(x > 0) form also rejects a count that is not a number. A plug with a set number
        // counts toward that set rather than becoming a line.
        for (const scene::LlItem &e : m_scene.LlItems) {
            if (e.Deleted || !(e.PlugCount > 0) || e.PlugNr == 0) continue;
            if (e.PlugSetNr >= 1) {
                countSetMember(e.PlugSetNr, e.PlugNr, e.PlugCount);
                continue;
            }
            LineInput in;
            in.ObjIdx = -1;
            in.Art = e.PlugArt;
            in.Name = e.PlugName;
            in.Qty = e.PlugCount;
            in.Price = e.PlugPrice;
            in.CurrencyType = e.PlugCurrency;
            in.Special = true;
            in.LineType = scene::LineTypeLlEntry;
            in.Kind = scene::KindLlPlugs;
            in.Unit = UnitPiece;
            addItem3(m_lines.section(3), in, &m_index3);
        }
    }

    // Adds one computed line per set that needs at least one whole set, priced by the set's
    // article. It merges with a special section-3 line of the same article and name.
    void finishSets()
    {
        for (const SetEntry &e : m_lines.SetTally) {
            const int sets = e.SetCount();
            if (sets <= 0) continue;
            LineInput in;
            in.ObjIdx = -1;
            in.Art = e.Art;
            in.Name = e.Name;
            in.Qty = float(sets);
            in.Price = e.Price;
            in.CurrencyType = e.CurrencyType;
            in.Special = true;
            in.LineType = LineTypeSet;
            in.Unit = UnitPiece;
            addItem3(m_lines.section(3), in, &m_index3);
        }
    }

    // ---- edging of worktops

    // The edging band of a worktop, priced by its length in metres as a computed line of section 3.
    void edging(int idx, const scene::SceneObj &o)
    {
        // Only live, priced worktops whose SubIndex points into Desks qualify, and only when the
        // scene has a workspace.
        if (o.Deleted || o.HaveNotPrices || o.Source != scene::SourceWorktop || o.SubIndex < 0 ||
            o.SubIndex >= int(m_scene.Desks.size()) || !m_scene.hasWorkspace())
            return;
        const scene::DeskRec &d = m_scene.Desks[size_t(o.SubIndex)];
        // The edge length is rounded to whole millimetres, e.g. 2345.6 becomes 2346 and a quantity
        // of 2.346. Metre lines never merge, so each worktop gets its own edging line.
        const int mm = int(std::nearbyint(d.EdgeLength));
        if (mm <= 0 || d.BorderNr == 0) return;
        // The article of each border number is looked up once per run.
        auto it = m_edgings.find(d.BorderNr);
        if (it == m_edgings.end())
            it = m_edgings
                     .emplace(d.BorderNr,
                              geometry::EdgingArticleFor(m_scene.workspace(), d.BorderNr, m_priceList))
                     .first;
        const geometry::EdgingArticle &a = it->second;
        LineInput in;
        in.ObjIdx = idx;
        in.Art = a.art;
        in.Name = a.name;
        in.Qty = round3(mm / 1000.0);
        in.Price = a.price;
        in.CurrencyType = a.currency;
        in.Special = true;
        in.LineType = scene::LlEdging;
        in.Kind = scene::LlEdging;
        in.Unit = UnitMetre;
        in.Lengths = {mm};
        in.GroupName = o.GroupName;
        addItem3(m_lines.section(3), in, &m_index3);
    }

    // ---- long-length stock

    void addToDimSet(int idx, const scene::SceneObj &o)
    {
        const int n = pieceCount(o);
        // A record whose first piece has no length adds nothing.
        if (n == 0 || o.PieceLen[0] == 0) return;
        // SubIndex serves as the interchange group number, narrowed to 8 bits.
        const std::uint8_t group = std::uint8_t(o.SubIndex);
        DimSet *set = nullptr;
        for (DimSet &d : m_dimSets) {
            const bool same = group != 0 ? (d.Group == group && d.Suite == o.Suite && d.Kind == o.Kind)
                                         : (d.Group == 0 && d.Object == o.Object);
            if (same) {
                set = &d;
                break;
            }
        }
        if (!set) {
            DimSet d;
            d.Object = o.Object;
            d.Suite = o.Suite;
            d.Kind = o.Kind;
            d.Group = group;
            // The first record of a set fixes its own article, using the catalogue depth as the
            // stock length.
            d.Stock.push_back({o.Art, o.Name, o.Depth0, o.Object, o.Price, o.CurrencyType, o.Unit, idx});
            if (group != 0) addCandidates(d, o, idx);
            m_dimSets.push_back(std::move(d));
            set = &m_dimSets.back();
        }
        // All pieces of every matching record go into the one set, so they are cut together.
        for (int k = 0; k < n; ++k)
            set->Pieces.push_back(o.PieceLen[size_t(k)]);
    }

    // The other catalogue objects of the interchange group that may replace the record's article.
    void addCandidates(DimSet &d, const scene::SceneObj &o, int idx)
    {
        // Finds the other catalogue objects of the same interchange group and type. When the
        // record has a suite, the search is limited to the first product group of that suite.
        db::Database &base = this->base();
        QString sql =
            QStringLiteral("select o.Nr, o.Art, o.Name, o.Unit, o.Grp, m.Height, m.Depth from object o "
                           "join objmodel m on m.Nr = o.Model where o.Nr <> ? and o.InterChangeGroup = ? "
                           "and o.Type = ?");
        QVariantList params{o.Object, int(d.Group), int(o.Kind)};
        if (o.Suite > 0) {
            const QVariant grp = base.scalar(
                QStringLiteral("select Nr from ObjGroup where Suite = ? order by rowid limit 1"), {o.Suite});
            if (grp.isValid() && !grp.isNull()) {
                sql += QStringLiteral(" and o.Grp = ?");
                params << grp;
            }
        }
        QString colourArt;
        if (o.DynamicArts) {
            const QVariant a =
                base.scalar(QStringLiteral("select Art from palcolor where Nr = ?"), {o.ColorNr});
            if (a.isValid() && !a.isNull()) colourArt = a.toString();
        }
        auto rs = base.query(sql, params);
        std::vector<StockItem> found;
        for (; !rs->eof(); rs->moveNext()) {
            const double h = NzD(rs->value(QStringLiteral("Height"))),
                         dp = NzD(rs->value(QStringLiteral("Depth")));
            // Models with no height or depth give no usable length and are skipped.
            if (h == 0 || dp == 0) continue;
            StockItem s;
            s.Nr = int(NzL(rs->value(QStringLiteral("Nr"))));
            s.Art = NzS(rs->value(QStringLiteral("Art")));
            s.Name = NzS(rs->value(QStringLiteral("Name")));
            s.Unit = std::uint8_t(NzL(rs->value(QStringLiteral("Unit"))));
            s.Length = int(std::lround(heightIsLength(o.Kind) ? h : dp));
            if (s.Length <= 0) continue;
            const PriceRec p = PriceOf(m_scene.workspace().catalogue(), m_priceList, s.Nr);
            s.Price = p.Price;
            s.CurrencyType = p.CurrencyType;
            s.ObjIdx = idx;
            if (o.DynamicArts) {
                const int grp = int(NzL(rs->value(QStringLiteral("Grp"))));
                auto g =
                    base.query(QStringLiteral("select g.Art, g.InGroup, p.Art as ParentArt from ObjGroup g "
                                              "left join ObjGroup p on p.Nr = g.InGroup where g.Nr = ?"),
                               {grp});
                QString groupArt;
                if (!g->eof())
                    groupArt = NzL(g->value(QStringLiteral("InGroup"))) > 0
                                   ? NzS(g->value(QStringLiteral("ParentArt")))
                                   : NzS(g->value(QStringLiteral("Art")));
                // The article becomes group article, a dot and the object article, then a dot and
                // the colour article when there is one.
                s.Art = groupArt + QStringLiteral(".") + s.Art;
                if (!colourArt.isEmpty()) s.Art += QStringLiteral(".") + colourArt;
            }
            found.push_back(std::move(s));
        }
        d.Stock.insert(d.Stock.end(), found.begin(), found.end());
        // Longest first, so CutPieces counts whole articles in the longest stock. The stable sort
        // keeps the record's own article ahead of a candidate of equal length.
        std::stable_sort(d.Stock.begin(), d.Stock.end(),
                         [](const StockItem &a, const StockItem &b) { return a.Length > b.Length; });
    }

    void cutDimSets()
    {
        for (const DimSet &d : m_dimSets) {
            std::vector<int> lengths;
            for (const StockItem &s : d.Stock)
                lengths.push_back(s.Length);
            const bool toSection3 = d.Kind == scene::LlRailing || d.Kind == scene::LlBase ||
                                    d.Kind == scene::LlEdging || d.Kind == scene::LlSocle;
            // Each cut becomes a line of quantity 1 priced by the article chosen, with the cut
            // pieces as its lengths. Railings, bases, edgings and socles go to section 3 as
            // special lines; the rest go to section 1, where addItem1 may merge equal articles and
            // add up their counts.
            for (const StockCut &c : CutPieces(d.Pieces, lengths)) {
                const StockItem &s = d.Stock[size_t(c.Stock)];
                LineInput in;
                in.ObjIdx = s.ObjIdx;
                in.Art = s.Art;
                in.Name = s.Name;
                in.Qty = 1;
                in.Price = s.Price;
                in.Unit = s.Unit;
                in.CurrencyType = s.CurrencyType;
                in.LineType = d.Kind;
                in.Kind = d.Kind;
                in.Lengths = c.Pieces;
                if (toSection3) {
                    in.Special = true;
                    addItem3(m_lines.section(3), in, &m_index3);
                } else {
                    in.Special = false;
                    addItem1(m_lines.section(1), in, &m_index1);
                }
            }
        }
    }

    // The scene's database, asked only when a record needs the catalogue.
    db::Database &base() const { return m_scene.workspace().database(); }

    const scene::Scene &m_scene;
    OrderLines &m_lines;
    short m_priceList;
    // Dimension sets in the order their first record appears in the scene.
    std::vector<DimSet> m_dimSets;
    std::map<int, geometry::EdgingArticle> m_edgings; // by border.Nr
    std::set<int> m_missingSets;
    // Positions by lineLineKey of the lines added to sections 1 and 3 in this run.
    LineIndex m_index1, m_index3;
};

} // namespace

void ReFillData(const scene::Scene &scene, OrderLines &lines)
{
    // A fresh Builder for each call, so no cache or missing-set note outlives one rebuild.
    Builder(scene, lines).run();
}

// ---- editing lines

double LineExtraPercent(const OrderLine &line)
{
    // E.g. 2 at 50 with an extra of 10 gives 10 %. A zero base, or an extra that cancels the base,
    // gives 0.
    const double base = double(line.Qty) * double(line.Price);
    if (base == 0 || base + double(line.AddSum) == 0) return 0;
    return double(line.AddSum) * 100.0 / base;
}

namespace
{

scene::SceneObj *firstObject(scene::Scene &scene, const OrderLine &line)
{
    // Computed lines carry no object, and an index outside the scene gives null.
    if (line.ObjIdx.empty()) return nullptr;
    const int i = line.ObjIdx.front();
    if (i < 0 || i >= scene.SceneCount()) return nullptr;
    return &scene.SceneObjs[size_t(i)];
}

const scene::SceneObj *firstObject(const scene::Scene &scene, const OrderLine &line)
{
    // Reuses the mutable lookup; the result is only read.
    return firstObject(const_cast<scene::Scene &>(scene), line);
}

} // namespace

void CommitLineExtra(scene::Scene &scene, OrderLines &lines, int section, int line, float addSum,
                     const QString &note)
{
    SectionLines &s = lines.section(section);
    // A line index outside the section is ignored.
    if (line < 0 || line >= int(s.Lines.size())) return;
    OrderLine &l = s.Lines[size_t(line)];
    l.AddSum = addSum;
    l.recalcSum();
    // For sections 1 and 2 the amount and note are copied to every object of the line, because a
    // rebuild reads AddSum back from the objects. Section-3 lines hold them only on the line.
    if (section != 3)
        for (int i : l.ObjIdx)
            if (i >= 0 && i < scene.SceneCount()) {
                scene.SceneObjs[size_t(i)].AddSum = addSum;
                scene.SceneObjs[size_t(i)].AddNote = note;
            }
    scene.OrderChanged = true;
    CalcTotals(lines, scene.session().CurrRate);
}

QString LineNote(const scene::Scene &scene, const OrderLine &line)
{
    const scene::SceneObj *o = firstObject(scene, line);
    return o ? o->Note : QString();
}

void SetLineNote(scene::Scene &scene, const OrderLine &line, const QString &note)
{
    scene::SceneObj *o = firstObject(scene, line);
    // An unchanged note does not mark the order as changed.
    if (!o || o->Note == note) return;
    o->Note = note;
    scene.OrderChanged = true;
}

QString LineAddNote(const scene::Scene &scene, const OrderLine &line)
{
    const scene::SceneObj *o = firstObject(scene, line);
    return o ? o->AddNote : QString();
}

void SetLineQty(OrderLines &lines, int line, float qty, const std::array<float, 3> &rates)
{
    SectionLines &s = lines.section(3);
    // Only lines entered by hand in section 3 take a new quantity; computed lines are rebuilt from
    // the scene and are refused.
    if (line < 0 || line >= int(s.Lines.size()) || s.Lines[size_t(line)].Special) return;
    s.Lines[size_t(line)].Qty = qty;
    s.Lines[size_t(line)].recalcSum();
    CalcTotals(lines, rates);
}

// ---- accessories

OrderLine AccessoryLine(db::Database &database, int objectNr, short priceList, const QString &groupName,
                        bool *found)
{
    OrderLine l;
    // For accessory lines ObjIdx holds the catalogue object number, not a scene index.
    l.ObjIdx = {objectNr};
    l.ObjQty = {1};
    l.Qty = 1;
    l.LineType = LineTypeNone;
    // The group the catalogue gives the object, as a stored line reads it back: the picker's
    // group would sort the line elsewhere than it comes back after the order is reopened.
    (void)groupName;
    auto rs = database.query(QStringLiteral("select o.Art, o.Name, o.Unit, g.Name as GroupName from "
                                            "object o left join AccGroup g on g.Nr = o.Grp where o.Nr = ?"),
                             {objectNr});
    const bool ok = !rs->eof();
    // When the object is not found, the line gets the placeholder name and group and an empty
    // article, but its price is still looked up.
    if (found) *found = ok;
    if (ok) {
        l.Art = NzS(rs->value(QStringLiteral("Art")));
        l.Name = NzS(rs->value(QStringLiteral("Name")));
        l.Unit = std::uint8_t(NzL(rs->value(QStringLiteral("Unit"))));
        l.GroupName = NzS(rs->value(QStringLiteral("GroupName")));
    } else {
        l.Name = NotFoundName;
        l.GroupName = NotFoundGroup;
    }
    const PriceRec p = PriceOf(database, priceList, objectNr);
    l.Price = p.Price;
    l.CurrencyType = p.CurrencyType;
    l.recalcSum();
    return l;
}

QString AccessoryGroupName(db::Database &database, int objectNr)
{
    auto rs = database.query(QStringLiteral("select g.Name from object o left join AccGroup g on "
                                            "g.Nr = o.Grp where o.Nr = ?"),
                             {objectNr});
    // An unknown object gets the placeholder group, so it sorts with the placeholder lines.
    return rs->eof() ? NotFoundGroup : NzS(rs->value(0));
}

// Restores a saved accessory line: quantity, price, extra amount, unit and currency come from
// storage, and only the article, name and group come from the catalogue.
OrderLine StoredAccessoryLine(db::Database &database, int objectNr, float qty, float price, float addSum,
                              std::uint8_t unit, std::uint8_t currency)
{
    OrderLine l;
    l.ObjIdx = {objectNr};
    l.ObjQty = {qty};
    l.Qty = qty;
    l.Price = price;
    l.AddSum = addSum;
    l.Unit = unit;
    l.CurrencyType = currency;
    l.LineType = LineTypeAccessory;
    auto rs = database.query(QStringLiteral("select o.Art, o.Name, g.Name as GroupName from object o "
                                            "left join AccGroup g on g.Nr = o.Grp where o.Nr = ?"),
                             {objectNr});
    if (rs->eof()) {
        l.Name = NotFoundName;
        l.GroupName = NotFoundGroup;
    } else {
        l.Art = NzS(rs->value(QStringLiteral("Art")));
        l.Name = NzS(rs->value(QStringLiteral("Name")));
        l.GroupName = NzS(rs->value(QStringLiteral("GroupName")));
    }
    l.recalcSum();
    return l;
}

void StartNewOrderLines(db::Database &database, OrderLines &lines, short priceList)
{
    // A new order starts with one section-3 accessory line of quantity 0, priced and grouped like
    // any accessory.
    lines.clear();
    const ObjectInfo info = LookupObject(database, NewOrderAccessory, priceList, true);
    OrderLine l;
    l.ObjIdx = {NewOrderAccessory};
    l.ObjQty = {0};
    l.Art = info.Art;
    l.Name = info.Name;
    l.Price = info.Price;
    l.CurrencyType = info.CurrencyType; // the price's own currency, as an accessory line takes it
    l.Unit = UnitPiece;
    l.Qty = 0;
    l.GroupName = AccessoryGroupName(database, NewOrderAccessory);
    l.recalcSum();
    lines.section(3).Lines.push_back(std::move(l));
}

// ---- additions and discounts

std::vector<RateChoice> LoadRateChoices(db::Database &database, RateKind kind, const SectionLines &section,
                                        int sectionNr, int *selected)
{
    const bool addition = kind == RateKind::Addition;
    // The first choice, "-" with number and rate 0, means none.
    std::vector<RateChoice> items{{QStringLiteral("-"), 0, 0}};
    auto rs = database.query(QStringLiteral("select Nr, Name, Rate from %1 where Grp = ? order by Grp, Name")
                                 .arg(addition ? QStringLiteral("addition") : QStringLiteral("discount")),
                             {sectionNr});
    for (; !rs->eof(); rs->moveNext()) {
        // Rates are shown and stored as whole percents.
        const qint64 rate = app::RoundHalfEven(NzD(rs->value(QStringLiteral("Rate"))));
        items.push_back({NzS(rs->value(QStringLiteral("Name"))) + QStringLiteral(" ") +
                             QString::number(rate) + QStringLiteral("%"),
                         int(NzL(rs->value(QStringLiteral("Nr")))), float(rate)});
    }
    const int nr = addition ? section.AddNr : section.DisNr;
    const double sum = addition ? section.AddSum : section.DisSum;
    const float rate = addition ? section.AddRate : section.DisRate;
    int sel = 0;
    // The selection is the entry with the section's stored nonzero number; when several match, the
    // last one wins.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].Nr == nr && nr != 0) sel = int(i);
    // When the stored entry is gone from the table but the section still has a sum, a marked entry
    // carrying the stored number and rate is added and selected, so the rate stays visible.
    if (sel == 0 && sum != 0) {
        items.push_back({(addition ? QStringLiteral("!!! удаленная надбавка ")
                                   : QStringLiteral("!!! удаленная скидка ")) +
                             PlainNumber(double(rate), 2) + QStringLiteral("%"),
                         nr, rate});
        sel = int(items.size()) - 1;
    }
    if (selected) *selected = sel;
    return items;
}

// Only the number and rate are stored; the sums follow at the next CalcTotals.
void ChooseRate(SectionLines &section, RateKind kind, const RateChoice &choice)
{
    if (kind == RateKind::Addition) {
        section.AddNr = choice.Nr;
        section.AddRate = choice.Rate;
    } else {
        section.DisNr = choice.Nr;
        section.DisRate = choice.Rate;
    }
}

// Additions of group 0, each shown with its rate unrounded to two decimals.
std::vector<RateChoice> LoadExtraNotes(db::Database &database)
{
    std::vector<RateChoice> items;
    auto rs =
        database.query(QStringLiteral("select Nr, Name, Rate from addition where Grp = 0 order by Name"));
    for (; !rs->eof(); rs->moveNext()) {
        const double rate = NzD(rs->value(QStringLiteral("Rate")));
        items.push_back({NzS(rs->value(QStringLiteral("Name"))) + QStringLiteral(" (") +
                             PlainNumber(rate, 2) + QStringLiteral("%)"),
                         int(NzL(rs->value(QStringLiteral("Nr")))), float(rate)});
    }
    return items;
}

// ---- showing lines

QString PlainNumber(double value, int decimals)
{
    // Rounded as every amount is (halves to even) before the digits are written.
    QString s = QString::number(app::RoundMoney(value, decimals), 'f', decimals);
    // Trailing zeros go, then a bare point: 12.50 becomes "12.5" and 3.000 becomes "3". A small
    // negative such as -0.001 at two decimals gives "-0.00", then "-0", and finally "0".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString CurrencyText(int currency)
{
    // Any code other than rouble or euro is shown as dollars.
    if (currency == CurrencyRouble) return QStringLiteral("руб.");
    if (currency == CurrencyEuro) return QStringLiteral("€");
    return QStringLiteral("$");
}

QString LineCellText(const OrderLine &line, int column)
{
    // Columns are article, name, unit, quantity, currency, price, extra amount and sum; any other
    // column is empty.
    switch (column) {
    case 0:
        return line.Art;
    case 1:
        return line.Name;
    case 2:
        return app::UnitName(line.Unit);
    case 3:
        return PlainNumber(double(line.Qty), 3);
    case 4:
        return CurrencyText(line.CurrencyType);
    case 5:
        return PlainNumber(double(line.Price), 2);
    case 6:
        return PlainNumber(double(line.AddSum), 2);
    case 7:
        return PlainNumber(double(line.Sum), 2);
    default:
        return QString();
    }
}

QString LineScreenText(const OrderLine &line, int column)
{
    // Numeric columns use the screen formats, and the rest match the file text.
    switch (column) {
    case 3:
        return app::NumberText(double(line.Qty), 3);
    case 5:
        return app::AmountText(double(line.Price));
    case 6:
        return app::AmountText(double(line.AddSum));
    case 7:
        return app::AmountText(double(line.Sum));
    default:
        return LineCellText(line, column);
    }
}

QString TotalText(double amount)
{
    // A trailing blank follows the amount.
    return app::AmountText(amount) + QLatin1Char(' ');
}

QString TotalText(double amount, int currency)
{
    return app::AmountText(amount) + QLatin1Char(' ') + CurrencyText(currency) + QLatin1Char(' ');
}

namespace
{

QString field(QString text)
{
    // A field never breaks the row: tabs and line breaks inside a name become blanks.
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return text;
}

} // namespace

void WriteLines(const OrderLines &lines, QTextStream &out)
{
    // Each row holds the section number, the eight cells and the cut lengths joined by "+", e.g.
    // "1200+800". Then come one total row per section, priced again with the stored Rates, and a
    // to-pay row.
    out.setEncoding(QStringConverter::Utf8);
    const QChar tab = QLatin1Char('\t');
    for (int s = 1; s <= 3; ++s)
        for (const OrderLine &l : lines.section(s).Lines) {
            out << s;
            for (int c = 0; c < 8; ++c)
                out << tab << field(LineCellText(l, c));
            // the cut lengths behind the line, so that the cutting can be checked from outside
            out << tab;
            for (size_t k = 0; k < l.Lengths.size(); ++k)
                out << (k ? "+" : "") << l.Lengths[k];
            out << '\n';
        }
    for (int s = 1; s <= 3; ++s) {
        // Totals are recomputed from the lines rather than read from section fields, so they show
        // the addition, discount and currency.
        const SectionCost c = CostOfSection(lines.section(s), lines.Rates);
        out << "total" << tab << s << tab << PlainNumber(c.Addition, 2) << tab << PlainNumber(c.Discount, 2)
            << tab << PlainNumber(c.Total(), 2) << tab << CurrencyText(c.Currency) << '\n';
    }
    out << "to pay" << tab << PlainNumber(lines.ToPay, 2) << '\n';
}

QString LinesText(const OrderLines &lines)
{
    QString text;
    QTextStream out(&text);
    WriteLines(lines, out);
    // Flushing writes any buffered text into the string before it is returned.
    out.flush();
    return text;
}

} // namespace orders
