/*
 * Builds the short kitchen description and the cabinet-run lengths from section 1 of an order and
 * its scene. DescribeKitchen chooses the suite met on most lines with Tally and reads that suite's
 * frame flags through SuiteParamsGuard and its texts from the suite table. It then walks the
 * section once. Plinth, shelf and worktop lines feed their own tallies, and cabinet lines go
 * through readProfile into a Profile that feeds one tally per material role. A second pass
 * compares each stored Profile with the winners to fill the per-line notes. CabinetRuns joins
 * floor cabinets into groups with a union-find over plan-outline distances.
 */
#include "kitchendescription.h"

#include "cataloguereader.h"
#include "codes.h"
#include "database.h"
#include "frontrec.h"
#include "handlerec.h"
#include "materials.h"
#include "orderlines.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QPointF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace orders
{

namespace
{

using catalogue::MaterialColor;

// Values in the order first met with the number of lines each was met on; the winner is the one
// met most often, the first met on a tie.
template <class T> class Tally
{
public:
    // A linear search keeps values in the order first met, and a repeat only bumps its count, so a
    // duplicate never adds a second entry.
    void add(const T &value)
    {
        for (auto &e : m_entries)
            if (e.first == value) {
                ++e.second;
                return;
            }
        m_entries.emplace_back(value, 1);
    }
    std::optional<T> winner() const
    {
        // The strict > means a later value must beat the best count, not just equal it: adding A,
        // B, B, A gives A:2 and B:2, and A wins. An empty tally gives nullopt.
        const std::pair<T, int> *best = nullptr;
        for (const auto &e : m_entries)
            if (!best || e.second > best->second) best = &e;
        if (!best) return std::nullopt;
        return best->first;
    }

private:
    std::vector<std::pair<T, int>> m_entries;
};

// Which carcass a cabinet has as the suite tells them apart.
enum CarcassSlot : int { CarcassSolid = 0, CarcassGlazed = 1, CarcassOpen = 2 };

// What one line's cabinet is made of: its head and the parts that follow it.
struct Profile {
    bool cabinet = false;
    // Each optional keeps the first part of its kind found under the head, so later parts of the
    // same kind never replace it.
    std::optional<MaterialColor> carcass, front, glazedFront;
    std::optional<std::int32_t> glass;
    std::optional<std::int32_t> doorHandle, drawerHandle;
    int carcassSlot = CarcassSolid;
    int plinthClass = 0; // 10 or 15, else 0
};

// The suite's text columns, trimmed; all stay empty when the suite row is missing.
struct SuiteTexts {
    QString front, frame, bottomPlinth, middlePlinth, topPlinth, shelf, tableDesk;
};

// Suite parameters that fold glazed and open cabinets into another carcass slot. carcassAsOne
// holds when glazed folds into solid and open folds into solid, or into glazed, which itself folds
// into solid. In that case every cabinet lands in the solid slot.
struct Flags {
    bool glassFrameAsEntire = false, openFrameAsEntire = false, openFrameAsGlass = false;
    bool carcassAsOne() const { return glassFrameAsEntire && (openFrameAsEntire || openFrameAsGlass); }
};

// The first entry of ObjIdx stands for the line. An empty list or an index outside the scene gives
// null, so callers can skip such lines.
const scene::SceneObj *lineObject(const scene::Scene &scene, const OrderLine &line)
{
    if (line.ObjIdx.empty()) return nullptr;
    const int i = line.ObjIdx.front();
    if (i < 0 || i >= scene.SceneCount()) return nullptr;
    return &scene.SceneObjs[size_t(i)];
}

// openFrameAsEntire takes precedence over openFrameAsGlass. For example, an open cabinet with
// openFrameAsGlass set and glassFrameAsEntire clear goes to the glazed slot; with both set it goes
// to the solid slot.
int carcassSlotOf(bool glazed, bool open, const Flags &f)
{
    if (open) {
        if (f.openFrameAsEntire) return CarcassSolid;
        if (f.openFrameAsGlass) return f.glassFrameAsEntire ? CarcassSolid : CarcassGlazed;
        return CarcassOpen;
    }
    if (glazed) return f.glassFrameAsEntire ? CarcassSolid : CarcassGlazed;
    return CarcassSolid;
}

Profile readProfile(const scene::Scene &scene, int head, const Flags &flags)
{
    Profile p;
    // head is indexed unchecked, so the caller must pass a valid scene index. A non-head or
    // non-catalogue row gives a profile with cabinet false.
    const scene::SceneObj &h = scene.SceneObjs[size_t(head)];
    if (!h.IsHead || h.Source != scene::SourceCatalogue) return p;
    p.cabinet = true;
    const int end = scene.PartsEnd(head);
    // Walks the head's parts up to PartsEnd, also bounded by the scene count, and ignores deleted
    // parts.
    for (int i = head + 1; i < end && i < scene.SceneCount(); ++i) {
        const scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted) continue;
        if (o.Kind == scene::KindBody) {
            if (!p.carcass) p.carcass = MaterialColor{o.Color, o.ColorNr};
        } else if (o.Kind == scene::KindFront && o.SubIndex >= 0 && o.SubIndex < int(scene.Fronts.size())) {
            const scene::FrontRec &f = scene.Fronts[size_t(o.SubIndex)];
            // A front with HaveFil counts as solid, one without it as glazed. The glass comes only
            // from the first glazed front, and only when its FilColorNr is nonzero.
            if (f.HaveFil) {
                if (!p.front) p.front = MaterialColor{o.Color, o.ColorNr};
            } else if (!p.glazedFront) {
                p.glazedFront = MaterialColor{o.Color, o.ColorNr};
                if (f.FilColorNr != 0) p.glass = f.FilColorNr;
            }
        } else if (o.Kind == scene::KindHandle) {
            // A handle with HandleType above 1 fills the drawer slot. Any other handle, including
            // one whose SubIndex is out of range, fills the door slot.
            const bool small = o.SubIndex >= 0 && o.SubIndex < int(scene.Handles.size()) &&
                               scene.Handles[size_t(o.SubIndex)].HandleType > 1;
            std::optional<std::int32_t> &slot = small ? p.drawerHandle : p.doorHandle;
            if (!slot) slot = o.Object;
        }
    }
    // Open means a body with no front of either kind.
    const bool open = p.carcass && !p.front && !p.glazedFront;
    p.carcassSlot = carcassSlotOf(bool(p.glazedFront), open, flags);
    // Rounds the place height to a whole number of 50s and scales by 5. For example, 100 gives 10,
    // 120 gives 10 and 150 gives 15, while 180 gives 20, which leaves plinthClass at 0.
    const int cls = 5 * int(std::lround(h.PlaceHeight / 50.0));
    if (cls == 10 || cls == 15) p.plinthClass = cls;
    return p;
}

QString materialName(db::Database &database, const MaterialColor &m)
{
    // Uses the catalogue name when ColorNr is nonzero and found, else the RGB caption when Color
    // is non-negative, else empty text.
    if (m.ColorNr != 0)
        if (const std::optional<catalogue::MaterialRec> rec = catalogue::FindMaterial(database, m.ColorNr))
            return rec->Name;
    return m.Color >= 0 ? catalogue::RgbCaption(m.Color) : QString();
}

QString glassName(db::Database &database, std::int32_t nr)
{
    if (const std::optional<catalogue::MaterialRec> rec = catalogue::FindMaterial(database, nr))
        return rec->Name;
    return QString();
}

QString objectName(scene::CatalogueReader &catalogue, std::int32_t nr)
{
    const std::optional<scene::CatalogueObject> o = catalogue.object(nr);
    return o ? o->name : QString();
}

SuiteTexts readTexts(db::Database &database, int suite)
{
    SuiteTexts t;
    // Only the first suite row by rowid is read.
    std::unique_ptr<db::Recordset> r = database.query(
        QStringLiteral("select TxtFront, TxtFrame, TxtBottomPlinth, TxtMiddlePlinth, TxtTopPlinth, TxtShelf, "
                       "TxtTableDesk from suite where Nr = ? order by rowid limit 1"),
        {suite});
    if (r->eof()) return t;
    t.front = app::NzS(r->value(0)).trimmed();
    t.frame = app::NzS(r->value(1)).trimmed();
    t.bottomPlinth = app::NzS(r->value(2)).trimmed();
    t.middlePlinth = app::NzS(r->value(3)).trimmed();
    t.topPlinth = app::NzS(r->value(4)).trimmed();
    t.shelf = app::NzS(r->value(5)).trimmed();
    t.tableDesk = app::NzS(r->value(6)).trimmed();
    return t;
}

// An empty side drops the separator: joined("", "\n", "X") is "X".
QString joined(const QString &a, const QString &separator, const QString &b)
{
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + separator + b;
}

// Loads a suite's parameters into the session and gives the session its own back afterwards.
class SuiteParamsGuard
{
public:
    // Copies the session's suite parameters, current suite and frame colour before loading, so the
    // destructor can put them back when the scope ends, by return or exception.
    SuiteParamsGuard(db::Database &database, app::Session &session, int suite)
        : m_session(session), m_params(session.SuiteParams), m_current(session.CurrentSuite),
          m_frameColor(session.FrontBuilderFrameColor)
    {
        app::LoadSuiteParams(database, session, short(suite));
    }
    ~SuiteParamsGuard()
    {
        m_session.SuiteParams = m_params;
        m_session.CurrentSuite = m_current;
        m_session.FrontBuilderFrameColor = m_frameColor;
    }
    // A copy would restore the saved values a second time.
    SuiteParamsGuard(const SuiteParamsGuard &) = delete;
    SuiteParamsGuard &operator=(const SuiteParamsGuard &) = delete;

private:
    app::Session &m_session;
    app::SuiteParamsRec m_params;
    short m_current;
    std::int32_t m_frameColor;
};

// ---- runs

using Quad = std::array<QPointF, 4>;

Quad planOutline(const scene::SceneObj &o)
{
    // Footprint holds four corner offsets from X and Z, giving the plan outline in the (X, Z)
    // plane.
    Quad q;
    for (size_t k = 0; k < 4; ++k)
        q[k] = QPointF(o.X + o.Footprint[k][0], o.Z + o.Footprint[k][1]);
    return q;
}

double cross(const QPointF &a, const QPointF &b, const QPointF &c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// True unless p lies strictly on both sides of some edges; a point on an edge counts as inside.
// This holds for a convex quad in either winding.
bool inside(const Quad &q, const QPointF &p)
{
    bool neg = false, pos = false;
    for (size_t k = 0; k < 4; ++k) {
        const double c = cross(q[k], q[(k + 1) % 4], p);
        neg = neg || c < 0;
        pos = pos || c > 0;
    }
    return !(neg && pos);
}

// Only proper crossings count. Touching or collinear segments give false, and the endpoint
// distances in distance then come out as 0.
bool crosses(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Projects p onto ab, clamped to the segment; a zero-length segment measures from a.
double pointToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

// Zero when a corner of one quad lies in the other or two edges cross; otherwise the smallest
// corner-to-edge distance over all edge pairs.
double distance(const Quad &a, const Quad &b)
{
    for (size_t k = 0; k < 4; ++k)
        if (inside(a, b[k]) || inside(b, a[k])) return 0;
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j) {
            const QPointF &a1 = a[i], &a2 = a[(i + 1) % 4], &b1 = b[j], &b2 = b[(j + 1) % 4];
            if (crosses(a1, a2, b1, b2)) return 0;
            best = std::min({best, pointToSegment(a1, b1, b2), pointToSegment(a2, b1, b2),
                             pointToSegment(b1, a1, a2), pointToSegment(b2, a1, a2)});
        }
    return best;
}

// Floor-standing suite cabinets only: a live catalogue head with a suite, not a worktop or shelf,
// with place height at most 200.
bool isRunCabinet(const scene::SceneObj &o)
{
    return o.IsHead && !o.Deleted && o.Source == scene::SourceCatalogue && o.Suite > 0 &&
           o.ObjType != scene::ObjTypeWorktop && o.ObjType != scene::ObjTypeShelf && o.PlaceHeight <= 200;
}

QString centimetres(long long mm)
{
    // Millimetres to centimetres with one decimal: 2405 gives "240.5".
    return QString::number(double(mm) / 10.0, 'f', 1);
}

} // namespace

QString CabinetRuns(const scene::Scene &scene)
{
    // Scene indices of the run cabinets in scene order; position k here matches outlines[k] and
    // root[k].
    std::vector<int> cabinets;
    for (int i = 0; i < scene.SceneCount(); ++i)
        if (isRunCabinet(scene.SceneObjs[size_t(i)])) cabinets.push_back(i);
    const size_t n = cabinets.size();
    std::vector<Quad> outlines;
    outlines.reserve(n);
    for (const int i : cabinets)
        outlines.push_back(planOutline(scene.SceneObjs[size_t(i)]));

    std::vector<size_t> root(n);
    std::iota(root.begin(), root.end(), size_t(0));
    // Path halving: each step points k at its grandparent, which shortens later lookups.
    auto find = [&](size_t k) {
        while (root[k] != k)
            k = root[k] = root[root[k]];
        return k;
    };
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b)
            if (distance(outlines[a], outlines[b]) <= 100.0) {
                const size_t ra = find(a), rb = find(b);
                // The group keeps the root of its first cabinet in scene order.
                if (ra != rb) root[std::max(ra, rb)] = std::min(ra, rb);
            }

    QStringList groups;
    for (size_t g = 0; g < n; ++g) {
        // Because a root is always the smallest index of its group, each group is emitted once, at
        // its first cabinet.
        if (find(g) != g) continue;
        std::vector<std::pair<int, long long>> directions; // facing (degrees) and summed widths, mm
        for (size_t k = g; k < n; ++k) {
            if (find(k) != g) continue;
            const scene::SceneObj &o = scene.SceneObjs[size_t(cabinets[k])];
            // Normalises any turn to 0..359: -90 gives 270, and 450 shares the entry of 90.
            const int facing = ((o.turnDegrees() % 360) + 360) % 360;
            auto it = std::find_if(directions.begin(), directions.end(),
                                   [&](const auto &d) { return d.first == facing; });
            if (it == directions.end()) {
                directions.emplace_back(facing, 0);
                it = directions.end() - 1;
            }
            // Widths are summed per facing, in the order the facings are first met.
            it->second += o.Width;
        }
        QStringList lengths;
        for (const auto &d : directions)
            lengths << centimetres(d.second);
        groups << lengths.join(QStringLiteral(" + "));
    }
    return groups.join(QStringLiteral(", "));
}

KitchenDescription DescribeKitchen(scene::Scene &scene, const OrderLines &lines)
{
    KitchenDescription d;
    const std::vector<OrderLine> &section = lines.section(1).Lines;
    // The notes are sized up front, so callers can index them by line even after the early return.
    d.lineNotes.assign(section.size(), QString());

    Tally<int> suites;
    for (const OrderLine &l : section)
        if (const scene::SceneObj *o = lineObject(scene, l); o && o->Suite > 0) suites.add(o->Suite);
    const std::optional<int> chosen = suites.winner();
    // Without a suite line or a workspace, the description stays empty apart from the empty notes.
    if (!chosen || !scene.hasWorkspace()) return d;
    const int suite = *chosen;
    db::Database &database = scene.workspace().database();

    Flags flags;
    {
        // The enclosing braces end the guard here, so the session is restored before the texts and
        // the rest are read.
        const SuiteParamsGuard guard(database, scene.session(), suite);
        const app::SuiteParamsRec &p = scene.session().SuiteParams;
        flags.glassFrameAsEntire = p.GlassFrameAsEntire;
        flags.openFrameAsEntire = p.OpenFrameAsEntire;
        flags.openFrameAsGlass = p.OpenFrameAsGlass;
    }
    const SuiteTexts texts = readTexts(database, suite);

    // ---- what the suite's lines are made of, and the plinths, shelves and worktops of the section
    std::vector<std::optional<Profile>> profiles(section.size());
    std::array<Tally<MaterialColor>, 3> carcass;
    Tally<MaterialColor> fronts, topPlinth, bottomPlinth, shelves, worktop;
    Tally<std::int32_t> glass, doorHandle, drawerHandle;
    Tally<int> plinth;
    // Plinth, shelf and worktop lines are tallied whatever their suite; only cabinet lines are
    // checked against the chosen suite.
    for (size_t k = 0; k < section.size(); ++k) {
        const scene::SceneObj *o = lineObject(scene, section[k]);
        if (!o) continue;
        const MaterialColor own{o->Color, o->ColorNr};
        if (o->Kind == scene::LlBottomPlinth) {
            bottomPlinth.add(own);
            continue;
        }
        if (o->Kind == scene::LlTopPlinth) {
            topPlinth.add(own);
            continue;
        }
        // Worktops and shelves carry one material of their own; a shelf is told by its type.
        if (section[k].LineType == scene::LineTypeWorktop || o->ObjType == scene::ObjTypeWorktop ||
            o->ObjType == scene::ObjTypeShelf || o->Source == scene::SourceWorktop) {
            const bool shelf = o->ObjType == scene::ObjTypeShelf ||
                               o->TypeName.startsWith(QStringLiteral("Полиц"), Qt::CaseInsensitive);
            (shelf ? shelves : worktop).add(own);
            continue;
        }
        // o being non-null already proves that ObjIdx is not empty.
        const Profile p = readProfile(scene, section[k].ObjIdx.front(), flags);
        if (!p.cabinet) continue;
        // Profiles are kept for cabinets of every suite, so lines of other suites also get notes
        // measured against this suite's winners.
        profiles[k] = p;
        if (o->Suite != suite) continue;
        if (p.carcass) carcass[size_t(p.carcassSlot)].add(*p.carcass);
        // Glazed fronts count as solid ones.
        if (p.front)
            fronts.add(*p.front);
        else if (p.glazedFront)
            fronts.add(*p.glazedFront);
        if (p.glass) glass.add(*p.glass);
        if (p.doorHandle) doorHandle.add(*p.doorHandle);
        if (p.drawerHandle) drawerHandle.add(*p.drawerHandle);
        if (p.plinthClass > 0) plinth.add(p.plinthClass);
    }

    // The first line of the chosen suite supplies the group name for the title.
    const scene::SceneObj *first = nullptr;
    for (const OrderLine &l : section)
        if (const scene::SceneObj *o = lineObject(scene, l); o && o->Suite == suite) {
            first = o;
            break;
        }
    d.title = QStringLiteral("Краткое описание кухни ") + (first ? first->GroupName : QString());

    // ---- carcass and fronts
    std::array<std::optional<MaterialColor>, 3> carcassWin;
    for (size_t s = 0; s < 3; ++s)
        carcassWin[s] = carcass[s].winner();
    QString carcassText;
    // With carcassAsOne every cabinet went to the solid slot, so only its winner is named, without
    // a slot label.
    if (flags.carcassAsOne()) {
        if (carcassWin[CarcassSolid]) carcassText = materialName(database, *carcassWin[CarcassSolid]);
    } else {
        const QString labels[3] = {QStringLiteral("сплошных шкафов: "),
                                   QStringLiteral("застекленных шкафов: "),
                                   QStringLiteral("открытых шкафов: ")};
        QStringList parts;
        for (size_t s = 0; s < 3; ++s)
            if (carcassWin[s]) parts << labels[s] + materialName(database, *carcassWin[s]);
        carcassText = parts.join(QStringLiteral(", "));
    }
    // A tall cell holds both the material text and the suite text, one per line.
    d.carcassTall = !carcassText.isEmpty() && !texts.frame.isEmpty();
    d.carcass = joined(carcassText, QStringLiteral("\n"), texts.frame);

    const std::optional<MaterialColor> frontWin = fronts.winner();
    const QString frontText = frontWin ? materialName(database, *frontWin) : QString();
    d.frontsTall = !frontText.isEmpty() && !texts.front.isEmpty();
    d.fronts = joined(frontText, QStringLiteral("\n"), texts.front);

    const std::optional<std::int32_t> glassWin = glass.winner();
    if (glassWin) d.glass = glassName(database, *glassWin);

    // ---- handles and plinth height
    const std::optional<std::int32_t> door = doorHandle.winner(), drawer = drawerHandle.winner();
    // The same handle on both, or only one of them, gives a single name, the door handle first.
    if (door && drawer && *door != *drawer)
        d.handles = QStringLiteral("на фасад: ") + objectName(scene.workspace().catalogue(), *door) +
                    QStringLiteral(", на выдвижной ящик: ") +
                    objectName(scene.workspace().catalogue(), *drawer);
    else if (door || drawer)
        d.handles = objectName(scene.workspace().catalogue(), door ? *door : *drawer);
    if (const std::optional<int> h = plinth.winner()) d.plinthHeight = QString::number(*h);

    // ---- plinths, shelves, worktop
    auto named = [&database](const Tally<MaterialColor> &t) {
        const std::optional<MaterialColor> m = t.winner();
        return m ? materialName(database, *m) : QString();
    };
    // A row only for what the order has: the suite's text alone would describe a cornice, a plinth,
    // shelves or a worktop the customer does not buy.
    auto described = [](const QString &material, const QString &separator, const QString &text) {
        return material.isEmpty() ? QString() : joined(material, separator, text);
    };
    const QString top = named(topPlinth);
    d.topPlinth = described(top, QStringLiteral("\n"), texts.topPlinth);
    // The middle plinth has no tally of its own and reuses the top plinth material.
    d.middlePlinth = described(top, QStringLiteral(", "), texts.middlePlinth);
    d.bottomPlinth = described(named(bottomPlinth), QStringLiteral(", "), texts.bottomPlinth);
    d.shelves = described(named(shelves), QStringLiteral(", "), texts.shelf);
    d.worktop = described(named(worktop), QStringLiteral(", "), texts.tableDesk);

    d.runs = CabinetRuns(scene);

    // ---- the lines whose materials differ from the description's
    for (size_t k = 0; k < section.size(); ++k) {
        if (!profiles[k]) continue;
        const Profile &p = *profiles[k];
        QStringList notes;
        // Compares against the winner of the line's own carcass slot; a slot with no winner gives
        // no note.
        const std::optional<MaterialColor> &ownCarcass = carcassWin[size_t(p.carcassSlot)];
        if (p.carcass && ownCarcass && !(*p.carcass == *ownCarcass))
            notes << QStringLiteral("корпус: ") + materialName(database, *p.carcass);
        if (p.front && frontWin && !(*p.front == *frontWin))
            notes << QStringLiteral("фасад: ") + materialName(database, *p.front);
        // Glazed fronts were tallied with solid ones, so they are compared with the same front
        // winner.
        if (p.glazedFront && frontWin && !(*p.glazedFront == *frontWin))
            notes << QStringLiteral("застекленн.фасад: ") + materialName(database, *p.glazedFront);
        if (p.glass && glassWin && *p.glass != *glassWin)
            notes << QStringLiteral("стекло: ") + glassName(database, *p.glass);
        // A line with no differences gets an empty note.
        d.lineNotes[k] = notes.join(QStringLiteral("; "));
    }
    return d;
}

} // namespace orders
