/*
 * Rules and dialog logic for flat boards built by MakeBoard: worktops (desks), wall panels and, in
 * constructor mode, body and back boards. Each board has four corners, numbered 0 at (0,0), 1 at
 * (L,0), 2 at (L,W) and 3 at (0,W), that can be square, rounded or cut. Raw corners pass through
 * AcceptedCorners before any size, span or edging is derived from them. Dialog values are in
 * centimetres and scene records in millimetres, so every crossing divides or multiplies by 10.
 * DeskEditor and PanelEditor are filled by NewObject or SetEdit, changed by their setters or
 * fields, and applied by Ok. A worktop keeps its corner, edge and border data in a DeskRec in
 * scene.Desks, reached through the record's SubIndex.
 */
#include "desk.h"

#include "boardmaker.h"
#include "cataloguereader.h"
#include "codes.h"
#include "database.h"
#include "maketloader.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace geometry
{

using scene::BoardShape;
using scene::SceneObj;

namespace
{

constexpr double Pi = 3.14159265358979323846;

// Rounds to one decimal through the current rounding mode, e.g. 12.34 becomes 12.3.
double round1(double v)
{
    return std::nearbyint(v * 10) / 10;
}

bool finite(double v)
{
    return std::isfinite(v);
}

// A size as the label shows it: at most one decimal, no trailing zero.
QString sizeText(double v)
{
    // Formats with one decimal and drops a trailing ".0": 5 gives "5" and 12.34 gives "12.3".
    return QString::number(round1(v), 'f', 1).remove(QRegularExpression(QStringLiteral("\\.0$")));
}

// The runs of the accepted corners before they are fitted to a board: u along the length, v along
// the width, cm.
struct Run {
    // Distances a corner takes from its two edges: u along the length edge, v along the width
    // edge.
    double u = 0, v = 0;
};
std::array<Run, 4> freeRuns(const BoardShape &c)
{
    // Square corners keep zero runs. A rounded corner takes its radius on both edges. A cut corner
    // takes r along the length and r * tan(angle) along the width, so r 10 at 45 degrees gives u
    // 10 and v about 10. Angles that make the tangent negative or infinite leave v at 0.
    std::array<Run, 4> run{};
    for (size_t i = 0; i < 4; ++i) {
        const double r = c.r[i];
        if (c.s[i] == scene::CornerRounded) {
            run[i] = {r, r};
        } else if (c.s[i] == scene::CornerCut) {
            double v = r * std::tan(double(c.a[i]) * Pi / 180.0);
            if (!finite(v) || v < 0) v = 0;
            run[i] = {r, v};
        }
    }
    return run;
}

QString nz(const QVariant &v)
{
    // Reads a text field through app::NzS.
    return app::NzS(v);
}

} // namespace

// ---------------------------------------------------------------- rules

bool CornerAccepted(int kind, double size, double angle)
{
    // Only rounded and cut corners are accepted, with a size of at least 0.1 cm (with a small
    // tolerance). A cut corner also needs a finite angle between 1 and 99 degrees inclusive.
    if (kind != scene::CornerRounded && kind != scene::CornerCut) return false;
    if (!finite(size) || size < 0.1 - 1e-9) return false;
    if (kind == scene::CornerCut && !(finite(angle) && angle >= 1 && angle <= 99)) return false;
    return true;
}

BoardShape AcceptedCorners(const BoardShape &in)
{
    // Fields other than the corner arrays (such as Radius and Obj) are copied as they are. An
    // accepted rounded corner has its angle cleared; any corner that is not accepted becomes
    // square with size and angle 0.
    BoardShape out = in;
    for (size_t i = 0; i < 4; ++i) {
        if (CornerAccepted(in.s[i], in.r[i], in.a[i])) {
            if (in.s[i] == scene::CornerRounded) out.a[i] = 0;
            continue;
        }
        out.s[i] = scene::CornerSquare;
        out.r[i] = 0;
        out.a[i] = 0;
    }
    return out;
}

SizeCm ProcessingMinimum(const BoardShape &corners)
{
    // The two corners on each edge must fit on that edge together: length is the larger of corners
    // 0+1 and 3+2, width the larger of 0+3 and 1+2. Example: corner 0 rounded 10 and corner 1 cut
    // 5 at 45 degrees give length max(10+5, 0) = 15 and width max(10+0, 5+5) = 10.
    const auto run = freeRuns(AcceptedCorners(corners));
    SizeCm m;
    m.length = round1(std::max(run[0].u + run[1].u, run[3].u + run[2].u));
    m.width = round1(std::max(run[0].v + run[3].v, run[1].v + run[2].v));
    return m;
}

double ClampDeskSize(double value, double maximum, double minimum)
{
    // A non-finite value becomes 0 and is then raised to the floor. The floor (the larger of
    // MinDeskSizeCm and the given minimum) is applied last, so it wins over a smaller maximum. A
    // maximum of 0 or less means no cap, e.g. 350 with maximum 300 gives 300.
    if (!finite(value)) value = 0;
    value = round1(value);
    if (maximum > 0) value = std::min(value, maximum);
    return std::max({value, MinDeskSizeCm, minimum});
}

std::array<CornerSpan, 4> CornerSpans(const BoardShape &corners, double L, double W)
{
    // Runs come from BoardCornerRuns, which fits them to L and W; a run with no kind counts as 0,
    // so the span of a square corner is a single point at that corner.
    const auto run = BoardCornerRuns(AcceptedCorners(corners), L, W);
    auto u = [&](int c) { return run[size_t(c)].kind ? run[size_t(c)].u : 0.0; };
    auto v = [&](int c) { return run[size_t(c)].kind ? run[size_t(c)].v : 0.0; };
    std::array<CornerSpan, 4> s;
    // Each span runs from the point on the edge before the corner to the point on the edge after
    // it, going around the board 0, 1, 2, 3. EdgingLengthCm joins the end of one span to the start
    // of the next for the straight edges.
    s[0] = {QPointF(0, v(0)), QPointF(u(0), 0)};
    s[1] = {QPointF(L - u(1), 0), QPointF(L, v(1))};
    s[2] = {QPointF(L, W - v(2)), QPointF(L - u(2), W)};
    s[3] = {QPointF(u(3), W), QPointF(0, W - v(3))};
    return s;
}

double EdgingLengthCm(const BoardShape &corners, double L, double W, const std::array<bool, 8> &edges)
{
    // Returns 0 for a board with a non-positive or non-finite size.
    if (!(L > 0) || !(W > 0) || !finite(L) || !finite(W)) return 0;
    const BoardShape c = AcceptedCorners(corners);
    const auto run = BoardCornerRuns(c, L, W);
    const auto span = CornerSpans(c, L, W);
    auto dist = [](const QPointF &a, const QPointF &b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    double sum = 0;
    // Piece 2k is the processing of corner k (a quarter circle of radius u for rounded, the chord
    // for cut); piece 2k+1 is the straight edge from corner k to corner k+1. Example: a square 300
    // x 60 board with DefaultEdges has pieces 3 and 7, the two 60 cm ends, so the result is 120.
    for (size_t k = 0; k < 4; ++k) {
        if (edges[2 * k] && run[k].kind == scene::CornerRounded) sum += 2 * Pi * run[k].u / 4;
        if (edges[2 * k] && run[k].kind == scene::CornerCut) sum += dist(span[k].start, span[k].end);
        if (edges[2 * k + 1]) sum += dist(span[k].end, span[(k + 1) % 4].start);
    }
    return round1(sum);
}

std::array<bool, 8> DefaultEdges()
{
    // Pieces 3 and 7: the straight edges from corner 1 to 2 and from corner 3 to 0, the two ends
    // across the width.
    std::array<bool, 8> e{};
    e[3] = e[7] = true;
    return e;
}

QString ProcessingLabel(const BoardShape &corners)
{
    const BoardShape c = AcceptedCorners(corners);
    QStringList parts;
    // Corners are listed from 3 down to 0 and numbered 4 - k, so corner 3 is "1" and corner 0 is
    // "4". Square corners are left out, and an all-square board gives an empty label. Example:
    // corner 3 cut 5 at 45 degrees and corner 0 rounded 10 give "1S5A45, 4R10".
    for (int k = 3; k >= 0; --k) {
        const size_t i = size_t(k);
        if (c.s[i] == scene::CornerRounded)
            parts << QString::number(4 - k) + QStringLiteral("R") + sizeText(c.r[i]);
        else if (c.s[i] == scene::CornerCut)
            parts << QString::number(4 - k) + QStringLiteral("S") + sizeText(c.r[i]) + QStringLiteral("A") +
                         sizeText(c.a[i]);
    }
    return parts.join(QStringLiteral(", "));
}

double LineTurn(double x0, double z0, double x1, double z1)
{
    // Direction of the drawn line in degrees in the x-z plane. A line with |dx| of 0.01 or less is
    // taken as +90, -90 or 0 by the sign of dz. Example: (0,0) to (-10,10) gives atan(-1) = -45,
    // moved by 180 to 135. Tiny or non-finite results become 0.
    const double dx = x1 - x0, dz = z1 - z0;
    double t;
    if (std::abs(dx) > 0.01) {
        t = std::atan(dz / dx) * 180 / Pi;
        if (dx < 0) t += dz > 0 ? 180 : -180;
    } else {
        t = dz > 0 ? 90 : dz < 0 ? -90 : 0;
    }
    if (std::abs(t) < 0.01 || !finite(t)) t = 0;
    return t;
}

double LineLengthCm(double x0, double z0, double x1, double z1)
{
    // Scene units are millimetres, so a 2500 mm line is 250 cm, rounded to one decimal.
    const double d = std::hypot(x1 - x0, z1 - z0);
    return finite(d) ? round1(d / 10) : 0;
}

SelectionFit FitToSelection(const scene::Scene &scene)
{
    // Counts selected top-level objects that are neither deleted nor handles. The turn shared by
    // most of them wins; on a tie, the turn seen first wins, because order keeps the first
    // sighting of each turn.
    SelectionFit f;
    std::map<int, int> turns;
    std::vector<int> order;
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0, top = 0;
    for (const SceneObj &o : scene.SceneObjs) {
        if (!o.Selected || o.Deleted || o.IsPart || o.Kind == scene::KindHandle) continue;
        int t = o.turnDegrees() % 360;
        if (t < 0) t += 360;
        if (turns[t]++ == 0) order.push_back(t);
        // The first two points of the Views[0] outline, offset by X and Z, widen the bounding box.
        // The box is seeded from the first point of the first counted object, so it does not
        // include the origin.
        const auto &outline = o.Views[0].Outline;
        for (int k = 0; k < 2; ++k) {
            const double x = o.X + outline[size_t(k)].h, z = o.Z + outline[size_t(k)].v;
            if (!f.any && k == 0) {
                minX = maxX = x;
                minZ = maxZ = z;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minZ = std::min(minZ, z);
            maxZ = std::max(maxZ, z);
        }
        const auto &front = o.Views[1].Outline;
        // Top of the object: Y is negated because heights above the floor are stored as negative
        // Y, plus the span between points 2 and 0 of the Views[1] outline.
        const double h = -o.Y + (front[2].v - front[0].v);
        if (!f.any || h > top) top = h;
        f.any = true;
    }
    if (!f.any) return f;
    int best = order.front();
    for (int t : order)
        if (turns[t] > turns[best]) best = t;
    f.turn = best;
    // The length is the diagonal of the bounding box. The start corner is picked from the box by
    // the winning turn: maxX for turns between 90 and 270 (exclusive), minZ for turns below 180.
    f.lengthCm = round1(std::hypot(maxX - minX, maxZ - minZ) / 10);
    f.x = (best > 90 && best < 270) ? maxX : minX;
    f.z = best < 180 ? minZ : maxZ;
    f.placeHeightCm = round1(top / 10);
    return f;
}

// ---------------------------------------------------------------- catalogue tables

namespace
{

LibraryProcessing libraryRow(const db::Recordset &rs)
{
    // One hnddesk row: Nr, the four corners from the s, a and r columns with their index appended,
    // and the stored minimum sizes, read through app::NzL and NzD.
    LibraryProcessing p;
    p.nr = int(app::NzL(rs.value(QStringLiteral("Nr"))));
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k);
        p.corners.s[size_t(k)] = std::uint8_t(app::NzL(rs.value(QStringLiteral("s") + n)));
        p.corners.a[size_t(k)] = float(app::NzD(rs.value(QStringLiteral("a") + n)));
        p.corners.r[size_t(k)] = float(app::NzD(rs.value(QStringLiteral("r") + n)));
    }
    p.minLength = app::NzD(rs.value(QStringLiteral("MinLength")));
    p.minWidth = app::NzD(rs.value(QStringLiteral("MinWidth")));
    return p;
}

// The catalogue fields a worktop or wall panel record takes from its object.
void takeCatalogueFields(SceneObj &o, const DeskObject &obj)
{
    // Height0 and Width0 hold the model's maximum length and width in millimetres. Depth0 copies
    // the record's current Depth, so this runs after MakeBoard has set it.
    o.Suite = obj.suite;
    o.GroupName = obj.groupName;
    o.Price = obj.price;
    o.CurrencyType = obj.currency;
    o.Name = obj.name;
    o.Object = obj.object;
    o.Unit = std::uint8_t(obj.unit);
    o.Height0 = int(std::lround(obj.maxLength * 10));
    o.Width0 = int(std::lround(obj.maxWidth * 10));
    o.Depth0 = o.Depth;
    o.DynamicArts = obj.dynamicArts;
    o.BaseArt = obj.baseArt();
    o.Art = o.BaseArt;
}

} // namespace

std::vector<LibraryProcessing> LibraryProcessings(db::Database &database,
                                                  const std::array<std::uint8_t, 4> &kinds, double lengthCm,
                                                  double widthCm)
{
    // Library rows whose four corner kinds match exactly and whose minimum fits the board. The
    // 1e-6 slack lets a board exactly equal to a stored minimum qualify. Rows are ordered by the
    // sizes of corners 3, 2, 0, 1 and then by Nr.
    auto rs = database.query(
        QStringLiteral("select * from hnddesk where s0 = ? and s1 = ? and s2 = ? and s3 = ? "
                       "and MinWidth <= ? and MinLength <= ? order by r3, r2, r0, r1, Nr"),
        {int(kinds[0]), int(kinds[1]), int(kinds[2]), int(kinds[3]), widthCm + 1e-6, lengthCm + 1e-6});
    std::vector<LibraryProcessing> out;
    for (; !rs->eof(); rs->moveNext())
        out.push_back(libraryRow(*rs));
    return out;
}

std::optional<int> FindLibraryProcessing(db::Database &database, const BoardShape &corners)
{
    // Looks for a library row with the same accepted corners. Kinds must be equal and sizes within
    // 0.001; angles are compared only for cut corners. The lowest Nr among the matches is
    // returned, and nullopt if none.
    const BoardShape c = AcceptedCorners(corners);
    QStringList where;
    QVariantList params;
    // Sizes and angles are stored as single-precision numbers: equal within a thousandth.
    for (int k = 0; k < 4; ++k) {
        const size_t i = size_t(k);
        const QString n = QString::number(k);
        where << QStringLiteral("s%1 = ?").arg(n)
              << QStringLiteral("abs(coalesce(r%1, 0) - ?) < 0.001").arg(n);
        params << int(c.s[i]) << double(c.r[i]);
        if (c.s[i] == scene::CornerCut) {
            where << QStringLiteral("abs(coalesce(a%1, 0) - ?) < 0.001").arg(n);
            params << double(c.a[i]);
        }
    }
    const QVariant nr =
        database.scalar(QStringLiteral("select Nr from hnddesk where ") +
                            where.join(QStringLiteral(" and ")) + QStringLiteral(" order by Nr limit 1"),
                        params);
    if (!nr.isValid() || nr.isNull()) return std::nullopt;
    return int(nr.toLongLong());
}

bool SaveLibraryProcessing(db::Database &database, const BoardShape &corners, int *nr)
{
    const BoardShape c = AcceptedCorners(corners);
    // The lookup and the insert share one transaction. A duplicate returns false with the existing
    // Nr, before commit is reached.
    db::Transaction tr(database);
    if (const std::optional<int> found = FindLibraryProcessing(database, c)) {
        if (nr) *nr = *found;
        return false;
    }
    // The stored minimum is computed from the accepted corners, so LibraryProcessings can later
    // filter by board size without recomputing it.
    const SizeCm min = ProcessingMinimum(c);
    const qint64 key = database.newKey(QStringLiteral("hnddesk"));
    // The values follow the insert's column order: Nr, s0 to s3, a0 to a3, r0 to r3, MinLength,
    // MinWidth.
    QVariantList row{key};
    for (size_t k = 0; k < 4; ++k)
        row << int(c.s[k]);
    for (size_t k = 0; k < 4; ++k)
        row << double(c.a[k]);
    for (size_t k = 0; k < 4; ++k)
        row << double(c.r[k]);
    row << min.length << min.width;
    database.execute(
        QStringLiteral("insert into hnddesk (Nr, s0, s1, s2, s3, a0, a1, a2, a3, r0, r1, r2, r3, "
                       "MinLength, MinWidth) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        row);
    tr.commit();
    if (nr) *nr = int(key);
    return true;
}

std::vector<BorderRow> BorderList(db::Database &database)
{
    std::vector<BorderRow> out;
    // The position of a border in this list is what DeskRec.Border stores, so the list order (by
    // name, then Nr) gives that index its meaning.
    auto rs = database.query(QStringLiteral("select Nr, Name from border order by Name, Nr"));
    for (; !rs->eof(); rs->moveNext())
        out.push_back(
            {int(app::NzL(rs->value(QStringLiteral("Nr")))), nz(rs->value(QStringLiteral("Name")))});
    return out;
}

EdgingArticle EdgingArticleFor(scene::Workspace &workspace, int borderNr, int priceList)
{
    EdgingArticle a;
    db::Database &database = workspace.database();
    // The default name is "Кромка " plus the border name. It is kept, with no object or price,
    // when the border has no name or no undeleted edging object carries exactly that name.
    const QString name =
        app::NzS(database.scalar(QStringLiteral("select Name from border where Nr = ?"), {borderNr}));
    a.name = QStringLiteral("Кромка ") + name;
    auto rs = database.query(QStringLiteral("select Nr, Art, Name from object where Type = ? and Name = ? "
                                            "and (Deleted is null or Deleted = 0) order by Nr limit 1"),
                             {int(scene::LlEdging), name});
    if (name.isEmpty() || rs->eof()) return a;
    a.object = int(app::NzL(rs->value(QStringLiteral("Nr"))));
    a.art = nz(rs->value(QStringLiteral("Art")));
    a.name = nz(rs->value(QStringLiteral("Name")));
    // Price and currency come from the given price list, not the session's.
    const scene::CataloguePrice p = workspace.catalogue().price(priceList, a.object);
    a.price = p.price;
    a.currency = std::uint8_t(p.currencyType);
    return a;
}

// ---------------------------------------------------------------- the object

QString DeskObject::baseArt() const
{
    // With dynamic articles the group article is prefixed, e.g. group art "K1" and art "300" give
    // "K1.300".
    return dynamicArts ? groupArt + QStringLiteral(".") + art : art;
}

std::optional<DeskObject> ReadDeskObject(scene::Workspace &workspace, int objectNr, DeskRefusal *refusal)
{
    // Each failure fills refusal with a message and this title. An object without a model gives an
    // empty message.
    const QString title = QStringLiteral("Создание объекта");
    db::Database &database = workspace.database();
    scene::CatalogueReader &cat = workspace.catalogue();
    const std::optional<scene::CatalogueObject> o = cat.object(objectNr);
    if (!o) {
        if (refusal) *refusal = {QStringLiteral("Объект не найден"), title};
        return std::nullopt;
    }
    DeskObject d;
    d.object = o->nr;
    d.name = o->name;
    d.art = o->art;
    d.objType = o->type;
    d.unit = o->unit;
    d.group = o->group;
    d.model = o->model;
    d.color = o->defaultColor;
    d.colorNr = o->defaultColorNr;
    // AloneColor is read directly from the object table, not from the catalogue reader.
    d.aloneColor = app::NzL(database.scalar(QStringLiteral("select AloneColor from object where Nr = ?"),
                                            {objectNr})) != 0;
    // Suite and group fields are filled only when the object has a group and that group's row
    // exists; otherwise they stay default.
    if (d.group > 0) {
        auto g = database.query(
            QStringLiteral("select Suite, Art, Name, dynamicarts from ObjGroup where Nr = ?"), {d.group});
        if (!g->eof()) {
            d.suite = int(app::NzL(g->value(QStringLiteral("Suite"))));
            d.groupArt = nz(g->value(QStringLiteral("Art")));
            d.groupName = nz(g->value(QStringLiteral("Name")));
            d.dynamicArts = app::NzL(g->value(QStringLiteral("dynamicarts"))) != 0;
        }
    }
    if (const std::optional<scene::CatalogueType> t = cat.type(d.objType)) {
        d.typeName = t->name;
        d.penColor = t->color;
    }
    if (!o->hasModel) {
        if (refusal) *refusal = {QString(), title};
        return std::nullopt;
    }
    const std::optional<scene::CatalogueModel> m = cat.model(o->model);
    if (!m) {
        if (refusal) *refusal = {QStringLiteral("Макет не найден"), title};
        return std::nullopt;
    }
    d.modelName = m->name;
    // Model sizes are millimetres: height becomes the maximum length and width the maximum width,
    // both in cm.
    d.maxLength = m->height / 10;
    d.maxWidth = m->width / 10;
    d.thickness = m->depth / 10;
    d.modelPlaceHeight = m->placeHeight / 10;
    // Priced in the session's current price list.
    const scene::CataloguePrice p = cat.price(workspace.session().PriceList, objectNr);
    d.price = p.price;
    d.currency = std::uint8_t(p.currencyType);
    return d;
}

// ---------------------------------------------------------------- the worktop dialog

DeskEditor::DeskEditor(scene::Scene &scene) : m_scene(scene) {}

bool DeskEditor::NewObject(int objectNr, double x0, double z0, double x1, double z1, DeskRefusal *refusal)
{
    // m_obj is set before the sizes because setLength and setWidth clamp to its maximums.
    std::optional<DeskObject> o = ReadDeskObject(m_scene.workspace(), objectNr, refusal);
    if (!o) return false;
    m_obj = *o;
    m_record = -1;
    m_caption = QStringLiteral("Новый объект: ") + m_obj.name +
                (m_obj.groupName.isEmpty() ? QString() : QStringLiteral(" / ") + m_obj.groupName);
    m_color = m_obj.color;
    m_colorNr = m_obj.colorNr;
    m_glass = false;
    m_borders = BorderList(m_scene.workspace().database());
    m_border = 0;
    // Corners and edges are reset before the sizes are set, since minimum() enters the clamp.
    m_corners = {};
    m_edges = DefaultEdges();
    m_length = m_obj.maxLength > 0 ? m_obj.maxLength : MinDeskSizeCm;
    m_width = m_obj.maxWidth > 0 ? m_obj.maxWidth : MinDeskSizeCm;
    // A new worktop takes the top of the current selection as its height when there is one;
    // otherwise the model's place height, or DefaultWorktopHeightCm if the model has none.
    const SelectionFit fit = FitToSelection(m_scene);
    if (fit.any) {
        m_placeHeight = fit.placeHeightCm;
    } else {
        m_placeHeight = m_obj.modelPlaceHeight > 0 ? round1(m_obj.modelPlaceHeight) : DefaultWorktopHeightCm;
    }
    m_x0 = x0, m_z0 = z0, m_x1 = x1, m_z1 = z1;
    // The length comes from the drawn line, clamped to the model. Example: a 2500 mm line gives
    // 250 cm, and a 4000 mm line with a 300 cm model gives 300. setWidth gets the width already
    // stored, so edge piece 1 stays on unless clamping changes it.
    const double line = LineLengthCm(x0, z0, x1, z1);
    setLength(line);
    setWidth(m_width);
    return true;
}

BoardShape RecordCorners(const scene::Scene &scene, int record)
{
    BoardShape c;
    // An index out of range returns a default BoardShape.
    if (record < 0 || record >= scene.SceneCount()) return c;
    const SceneObj &o = scene.SceneObjs[size_t(record)];
    // Worktops take their corners from their DeskRec. Other boards use the BoardShapes entry only
    // if that entry points back to this record. The copy's Obj is set to -1 so it is not tied to a
    // record.
    if (o.Source == scene::SourceWorktop && o.SubIndex >= 0 && o.SubIndex < int(scene.Desks.size())) {
        const scene::DeskRec &d = scene.Desks[size_t(o.SubIndex)];
        c.s = d.s;
        c.a = d.a;
        c.r = d.r;
    } else if (o.SubIndex >= 0 && o.SubIndex < int(scene.BoardShapes.size()) &&
               scene.BoardShapes[size_t(o.SubIndex)].Obj == record) {
        c = scene.BoardShapes[size_t(o.SubIndex)];
        c.Obj = -1;
    }
    return c;
}

bool DeskEditor::SetEdit(int record, DeskRefusal *refusal)
{
    // Only live worktop records can be edited here.
    if (record < 0 || record >= m_scene.SceneCount() || m_scene.SceneObjs[size_t(record)].Deleted ||
        m_scene.SceneObjs[size_t(record)].Source != scene::SourceWorktop)
        return false;
    const SceneObj &r = m_scene.SceneObjs[size_t(record)];
    std::optional<DeskObject> o = ReadDeskObject(m_scene.workspace(), r.Object, refusal);
    if (o) {
        m_obj = *o;
    } else {
        // The catalogue lost the object: the worktop is still edited with what the record knows.
        m_obj = {};
        m_obj.object = r.Object;
        m_obj.name = r.Name;
        m_obj.objType = r.ObjType;
        m_obj.penColor = r.DrawColor;
    }
    // The limits come from the record's own Height0 and Width0 rather than the catalogue, so an
    // edit keeps the limits the worktop was built with.
    m_obj.maxLength = r.Height0 / 10.0;
    m_obj.maxWidth = r.Width0 / 10.0;
    m_obj.thickness = r.Depth / 10.0;
    m_record = record;
    m_caption = QStringLiteral("Свойства объекта: ") + r.Name +
                (r.GroupName.isEmpty() ? QString() : QStringLiteral(" / ") + r.GroupName);
    m_color = r.Color;
    m_colorNr = r.ColorNr;
    // A negative colour marks glass, matching the -1 that Ok writes for glass.
    m_glass = r.Color < 0;
    m_borders = BorderList(m_scene.workspace().database());
    m_corners = RecordCorners(m_scene, record);
    m_edges = {};
    m_border = 0;
    if (r.SubIndex >= 0 && r.SubIndex < int(m_scene.Desks.size())) {
        const scene::DeskRec &d = m_scene.Desks[size_t(r.SubIndex)];
        m_edges = d.Edges;
        // The stored index is clamped to the current list first. A matching BorderNr then
        // overrides it, because the list is ordered by name and an index may now point at another
        // border.
        m_border = std::clamp(d.Border, 0, std::max(0, int(m_borders.size()) - 1));
        for (size_t k = 0; k < m_borders.size(); ++k)
            if (d.BorderNr != 0 && m_borders[k].nr == d.BorderNr) m_border = int(k);
    }
    m_length = r.Height / 10.0;
    m_width = r.Width / 10.0;
    m_placeHeight = r.PlaceHeight / 10.0;
    return true;
}

void DeskEditor::SetPict(const BoardShape &corners)
{
    // Radius and Obj are cleared, since Ok draws the worktop from the four corners alone.
    m_corners = AcceptedCorners(corners);
    m_corners.Radius = 0;
    m_corners.Obj = -1;
    // Each processed corner turns on its own edging piece 2k.
    for (size_t k = 0; k < 4; ++k)
        if (m_corners.s[k] != scene::CornerSquare) m_edges[2 * k] = true;
    // The board grows to take the processing.
    setLength(m_length);
    setWidth(m_width);
}

void DeskEditor::setLength(double cm)
{
    // The floor is the processing minimum of the current corners, and the cap is the model's
    // maximum length.
    m_length = ClampDeskSize(cm, m_obj.maxLength, minimum().length);
}

void DeskEditor::setWidth(double cm)
{
    const double before = m_width;
    m_width = ClampDeskSize(cm, m_obj.maxWidth, minimum().width);
    // A worktop made narrower than the model no longer has its factory back edge.
    if (m_width != before && m_obj.maxWidth > 0 && m_width < m_obj.maxWidth - 1e-9) m_edges[1] = false;
}

void DeskEditor::setEdge(int piece, bool on)
{
    // Pieces outside 0 to 7 are ignored.
    if (piece >= 0 && piece < 8) m_edges[size_t(piece)] = on;
}

void DeskEditor::setBorder(int index)
{
    // An index outside the border list leaves the choice unchanged.
    if (index >= 0 && index < int(m_borders.size())) m_border = index;
}

void DeskEditor::setMaterial(scene::RgbLong color, std::int32_t colorNr, bool glass)
{
    m_color = color;
    m_colorNr = colorNr;
    m_glass = glass;
}

int DeskEditor::Ok()
{
    const BoardShape corners = AcceptedCorners(m_corners);
    MakeBoardArgs a;
    a.corners = corners;
    a.corners.Radius = 0;
    a.length = m_length;
    a.width = m_width;
    a.thickness = m_obj.thickness;
    a.placeHeight = m_placeHeight;
    a.heightPos = m_placeHeight;
    a.color = m_glass ? -1 : m_color;
    a.penColor = m_obj.penColor;
    a.batch = false;
    a.centre = true;
    a.kind = m_obj.objType > 0 ? m_obj.objType : scene::ObjTypeWorktop;
    a.owner = -1;
    if (m_record < 0) {
        // A new worktop is turned along the drawn line and starts at its first point.
        a.turn = LineTurn(m_x0, m_z0, m_x1, m_z1);
        a.x = m_x0;
        a.z = m_z0;
    } else {
        // Corner 0 stays where it is: the board grows or shrinks away from it.
        const SceneObj &r = m_scene.SceneObjs[size_t(m_record)];
        const double t = r.turnDegrees() * Pi / 180;
        const double hx = r.Height / 2.0, hz = r.Width / 2.0;
        a.turn = r.turnDegrees();
        // The record's X and Z are its centre, so the rotated half sizes are subtracted. Example:
        // turn 0, Height 3000, Width 600, X 1500 and Z 300 give corner 0 at (0, 0).
        a.x = r.X - (hx * std::cos(t) - hz * std::sin(t));
        a.z = r.Z - (hx * std::sin(t) + hz * std::cos(t));
        a.penColor = r.DrawColor;
        a.record = m_record;
    }
    const int index = MakeBoard(m_scene, a);
    SceneObj &o = m_scene.SceneObjs[size_t(index)];
    // Only a new board gets its catalogue fields and a fresh DeskRec; an edited record keeps its
    // own.
    if (m_record < 0) {
        o.ModelName = m_obj.modelName;
        o.Model = m_obj.model;
        o.Source = scene::SourceWorktop;
        scene::DeskRec desk;
        desk.Owner = index;
        m_scene.Desks.push_back(desk);
        o.SubIndex = int(m_scene.Desks.size()) - 1;
        o.ObjType = m_obj.objType;
        o.TypeName = m_obj.typeName;
        takeCatalogueFields(o, m_obj);
    }
    o.ColorNr = m_colorNr;
    if (m_scene.hasWorkspace()) ComposeArt(m_scene, index);
    SceneObj &fin = m_scene.SceneObjs[size_t(index)];
    // A record without a valid DeskRec gets one here, so every worktop leaving Ok has one.
    if (fin.SubIndex < 0 || fin.SubIndex >= int(m_scene.Desks.size())) {
        m_scene.Desks.push_back({});
        fin.SubIndex = int(m_scene.Desks.size()) - 1;
    }
    scene::DeskRec &d = m_scene.Desks[size_t(fin.SubIndex)];
    d.Owner = index;
    // The outline is stored as a plain rectangle in cm; the corner processing is kept separately
    // in s, a and r.
    d.Corners = {
        {{0.f, 0.f}, {float(m_length), 0.f}, {float(m_length), float(m_width)}, {0.f, float(m_width)}}};
    d.s = corners.s;
    d.a = corners.a;
    d.r = corners.r;
    d.Edges = m_edges;
    d.Border = m_border;
    // BorderNr is 0 when the border list is empty.
    d.BorderNr = m_border < int(m_borders.size()) ? m_borders[size_t(m_border)].nr : 0;
    // Stored in millimetres.
    d.EdgeLength = float(EdgingLengthCm(corners, m_length, m_width, m_edges) * 10);
    // Later calls to Ok rebuild this same record instead of adding a new one.
    m_record = index;
    return index;
}

// ---------------------------------------------------------------- the panel dialog

QString PanelTooLargeText()
{
    return QStringLiteral("Габаритные размеры превысили максимально допустимые.\nИсправлено");
}

void StandPanel(scene::Scene &scene, int index, double angle, double x, double y, double z)
{
    // The panel is stood upright and turned first, and its position is set last, so the turn
    // cannot move it. A non-finite angle counts as 0. The angle is rounded and reduced modulo 360,
    // keeping its sign. The position is rounded to whole millimetres.
    StandUpright(scene, index, true);
    const int turn = int(std::lround(finite(angle) ? angle : 0)) % 360;
    if (turn != 0) TurnRecord(scene, index, turn);
    SceneObj &p = scene.SceneObjs[size_t(index)];
    p.X = int(std::lround(x));
    p.Y = int(std::lround(y));
    p.Z = int(std::lround(z));
}

PanelEditor::PanelEditor(scene::Scene &scene) : m_scene(scene) {}

bool PanelEditor::NewObject(int objectNr, DeskRefusal *refusal)
{
    std::optional<DeskObject> o = ReadDeskObject(m_scene.workspace(), objectNr, refusal);
    if (!o) return false;
    m_obj = *o;
    m_record = -1;
    // Default sizes when the model has none: 100 x 60 cm and 0.6 cm thick. A non-positive
    // catalogue colour gives grey with colour number 0.
    m_kind = scene::ObjTypeWallPanel;
    m_rebuilt.clear();
    radius = 0;
    colorAs = 0;
    // The caption as the catalogue has always shown it.
    m_caption = m_obj.name + QStringLiteral("Cтеновые панели / ") + m_obj.groupName;
    length = m_obj.maxLength > 0 ? m_obj.maxLength : 100;
    width = m_obj.maxWidth > 0 ? m_obj.maxWidth : 60;
    thickness = m_obj.thickness > 0 ? m_obj.thickness : 0.6;
    corners = {};
    color = m_obj.color > 0 ? m_obj.color : 0xC0C0C0;
    colorNr = m_obj.color > 0 ? m_obj.colorNr : 0;
    return true;
}

bool PanelEditor::SetEdit(int record)
{
    if (record < 0 || record >= m_scene.SceneCount()) return false;
    const SceneObj &r = m_scene.SceneObjs[size_t(record)];
    if (r.Deleted) return false;
    // In constructor mode, body boards and back panels can also be edited; outside it, only wall
    // panel records can.
    const bool board = m_scene.CtrMode() && (r.Kind == scene::KindBody || r.Kind == scene::KindBack);
    if (!board && r.Source != scene::SourceWallPanel) return false;
    m_obj = {};
    m_record = record;
    m_rebuilt.clear();
    if (board) {
        m_kind = r.Kind;
        m_caption =
            r.Kind == scene::KindBody ? QStringLiteral("Элемент каркаса") : QStringLiteral("Задняя стенка");
    } else {
        m_kind = scene::ObjTypeWallPanel;
        if (m_scene.hasWorkspace())
            if (std::optional<DeskObject> o = ReadDeskObject(m_scene.workspace(), r.Object, nullptr))
                m_obj = *o;
        m_obj.object = r.Object;
        m_obj.name = r.Name;
        m_obj.maxLength = r.Height0 / 10.0;
        m_obj.maxWidth = r.Width0 / 10.0;
        m_caption = r.Name + QStringLiteral("Cтеновые панели / ") + r.GroupName;
    }
    // m_start is the baseline that Ok and rebuild compare the fields against to see what the
    // dialog changed.
    m_start = fieldsOf(record);
    length = m_start.length;
    width = m_start.width;
    thickness = m_start.thickness;
    corners = m_start.corners;
    radius = m_start.radius;
    colorAs = m_start.colorAs;
    color = r.Color;
    colorNr = r.ColorNr;
    return true;
}

PanelEditor::Fields PanelEditor::fieldsOf(int record) const
{
    const SceneObj &r = m_scene.SceneObjs[size_t(record)];
    Fields f;
    f.length = r.Height / 10.0;
    f.width = r.Width / 10.0;
    f.thickness = r.Depth / 10.0;
    // A board with no stored thickness takes the default for its kind; wall panels keep 0.
    if (!(f.thickness > 0) && m_kind != scene::ObjTypeWallPanel)
        f.thickness = m_kind == scene::KindBack ? BackPanelThicknessCm : BodyBoardThicknessCm;
    f.corners = RecordCorners(m_scene, record);
    // The bend radius is kept apart from the corners, converted from mm to cm, and cleared in the
    // corners so that they compare equal without it.
    f.radius = f.corners.Radius > 0 ? f.corners.Radius / 10.0 : 0;
    f.corners.Radius = 0;
    f.colorAs = r.ColorAs;
    return f;
}

double QuarterArcCm(double radiusCm)
{
    // A quarter of the circumference, rounded to one decimal: radius 10 gives 15.7. A non-positive
    // or non-finite radius gives 0.
    if (!finite(radiusCm) || radiusCm <= 0) return 0;
    return std::nearbyint(2 * Pi * radiusCm / 4 * 10) / 10;
}

bool PanelEditor::clampToModel()
{
    // Constructor mode sets no limit.
    if (m_scene.CtrMode()) return false;
    const double big = std::max(m_obj.maxLength, m_obj.maxWidth),
                 small = std::min(m_obj.maxLength, m_obj.maxWidth);
    if (!(big > 0)) return false;
    bool cut = false;
    // The longer side is held to the larger model size and the shorter side to the smaller one,
    // whichever way round the panel is. Example: model 300 x 60, length 80 and width 400: width
    // drops to 300 and length to 60, and the result is true.
    double &longer = length >= width ? length : width;
    double &shorter = length >= width ? width : length;
    if (longer > big) longer = big, cut = true;
    if (small > 0 && shorter > small) shorter = small, cut = true;
    return cut;
}

int PanelEditor::Ok()
{
    MakeBoardArgs a;
    a.corners = AcceptedCorners(corners);
    a.corners.Radius = radius > 0 ? float(radius * 10) : 0.f;
    a.length = length;
    a.width = width;
    a.thickness = thickness;
    a.color = color;
    a.kind = scene::ObjTypeWallPanel;
    a.batch = true;
    if (m_record < 0) {
        // A new panel stands at the model's place height, or 10 cm if the model has none. It is
        // drawn in red when the object has no type name or a negative pen colour.
        const double h = m_obj.modelPlaceHeight > 0 ? m_obj.modelPlaceHeight : 10;
        a.placeHeight = a.heightPos = h;
        a.penColor = m_obj.penColor >= 0 && m_obj.typeName.size() ? m_obj.penColor : 0xFF0000;
        const int index = MakeBoard(m_scene, a);
        // y is the negated height in mm, as for other records above the floor.
        StandPanel(m_scene, index, 0, 0, -h * 10, 0);
        SceneObj &o = m_scene.SceneObjs[size_t(index)];
        o.Source = scene::SourceWallPanel;
        o.ObjType = scene::ObjTypeWallPanel;
        o.TypeName = QStringLiteral("Стеновые панели");
        o.ModelName = m_obj.modelName;
        o.Model = m_obj.model;
        takeCatalogueFields(o, m_obj);
        o.ColorNr = colorNr;
        if (m_scene.hasWorkspace()) ComposeArt(m_scene, index);
        m_record = index;
        m_rebuilt = {index};
        // The new record becomes the baseline, so the next Ok compares against it.
        m_start = fieldsOf(index);
        m_scene.NotifyAppended(index);
        return index;
    }
    // Rebuilt where it stands. In constructor mode every selected board of the same kind changes
    // with it.
    Fields edited{length, width, thickness, radius, corners, colorAs};
    std::vector<int> targets{m_record};
    // Boards of the same kind that are selected and not deleted join the edit; a wall panel is
    // always edited alone.
    if (m_kind != scene::ObjTypeWallPanel && m_scene.CtrMode())
        for (int i = 0; i < m_scene.SceneCount(); ++i) {
            const SceneObj &o = m_scene.SceneObjs[size_t(i)];
            if (i != m_record && o.Selected && !o.Deleted && o.Kind == m_kind) targets.push_back(i);
        }
    // Check every board before changing any, so that a failure leaves all of them as they were.
    for (int i : targets) {
        const Fields f = fieldsOf(i);
        // Each board is checked with the values rebuild will give it: the edited value where the
        // dialog changed it, its own value otherwise.
        const double len = length != m_start.length ? length : f.length;
        const double wid = width != m_start.width ? width : f.width;
        const double thick = thickness != m_start.thickness ? thickness : f.thickness;
        const double rad = radius != m_start.radius ? radius : f.radius;
        if (!finite(len) || !finite(wid) || !finite(thick) || len <= 0 || wid <= 0 || thick < 0 ||
            len > MaxBoardSizeCm || wid > MaxBoardSizeCm || thick > MaxBoardSizeCm)
            throw BoardError(
                QStringLiteral("Недопустимые размеры детали: %1 x %2 x %3 см").arg(len).arg(wid).arg(thick));
        // ComputeBend runs here only as a check, so any error it raises comes before a board
        // changes.
        if (rad > 0) ComputeBend(len, rad * 10);
    }
    // Records and every board shape are saved so that an exception from any rebuild restores them
    // all before it is passed on.
    const std::vector<SceneObj> saved = [&] {
        std::vector<SceneObj> v;
        for (int i : targets)
            v.push_back(m_scene.SceneObjs[size_t(i)]);
        return v;
    }();
    const std::vector<scene::BoardShape> savedShapes = m_scene.BoardShapes;
    try {
        for (int i : targets)
            rebuild(i, edited);
    } catch (...) {
        for (size_t k = 0; k < targets.size(); ++k)
            m_scene.SceneObjs[size_t(targets[k])] = saved[k];
        m_scene.BoardShapes = savedShapes;
        throw;
    }
    m_rebuilt = targets;
    // After a board edit, exactly the rebuilt boards are left selected.
    if (m_kind != scene::ObjTypeWallPanel) {
        for (SceneObj &o : m_scene.SceneObjs)
            o.Selected = false;
        for (int i : targets)
            m_scene.SceneObjs[size_t(i)].Selected = true;
    }
    for (int i : targets)
        m_scene.NotifyMeshChanged(i);
    m_start = fieldsOf(m_record);
    return m_record;
}

void PanelEditor::rebuild(int record, const Fields &edited)
{
    const SceneObj before = m_scene.SceneObjs[size_t(record)];
    const Fields own = fieldsOf(record);
    // What the dialog changed goes to every board; the rest stays each board's own.
    auto pick = [](double e, double start, double mine) { return e != start ? e : mine; };
    MakeBoardArgs a;
    a.length = pick(edited.length, m_start.length, own.length);
    a.width = pick(edited.width, m_start.width, own.width);
    a.thickness = pick(edited.thickness, m_start.thickness, own.thickness);
    // Corners are taken as one whole: if any corner differs from the start, all boards get the
    // dialog's corners.
    a.corners = AcceptedCorners(edited.corners == m_start.corners ? own.corners : edited.corners);
    const double rad = pick(edited.radius, m_start.radius, own.radius);
    a.corners.Radius = rad > 0 ? float(rad * 10) : 0.f;
    a.placeHeight = before.PlaceHeight / 10.0;
    a.heightPos = -before.Y / 10.0;
    a.penColor = before.DrawColor;
    a.x = before.X;
    a.z = before.Z;
    a.record = record;
    a.batch = true;
    if (m_kind == scene::ObjTypeWallPanel) {
        a.kind = scene::ObjTypeWallPanel;
        a.color = color;
        MakeBoard(m_scene, a);
        // A wall panel takes the dialog's colour and is stood at its old turn and position.
        StandPanel(m_scene, record, before.turnDegrees(), before.X, before.Y, before.Z);
        SceneObj &o = m_scene.SceneObjs[size_t(record)];
        o.ColorNr = colorNr;
        if (m_scene.hasWorkspace()) ComposeArt(m_scene, record);
        return;
    }
    a.kind = m_kind;
    a.owner = before.Parent;
    // A body board takes the frame colour; a back panel the frame colour of new objects.
    const std::int32_t frame = m_kind == scene::KindBody ? m_scene.session().SuiteParams.FrameColor
                                                         : m_scene.session().FrontBuilderFrameColor;
    // The colour comes from the session's frame colour when it is set, otherwise the board's own
    // colour.
    a.color = frame != 0 ? frame : before.Color;
    MakeBoard(m_scene, a);
    // Upright state and turn are reapplied before the old position, so the board ends where it
    // was.
    if (before.RotX) StandUpright(m_scene, record, true);
    const int turn = before.turnDegrees() % 360;
    if (turn != 0) TurnRecord(m_scene, record, turn);
    SceneObj &o = m_scene.SceneObjs[size_t(record)];
    o.X = before.X;
    o.Y = before.Y;
    o.Z = before.Z;
    o.IsPart = before.IsPart;
    o.Parent = before.Parent;
    // ColorAs applies only to body boards and is clamped to 0 through 2.
    if (m_kind == scene::KindBody)
        o.ColorAs =
            std::uint8_t(std::clamp(edited.colorAs != m_start.colorAs ? edited.colorAs : own.colorAs, 0, 2));
    if (m_scene.hasWorkspace()) ComposeArt(m_scene, record);
}

// ---------------------------------------------------------------- orders

int PackEdges(const std::array<bool, 8> &edges)
{
    // Piece k becomes bit k: DefaultEdges (pieces 3 and 7) gives 8 + 128 = 136.
    int bits = 0;
    for (size_t k = 0; k < 8; ++k)
        if (edges[k]) bits |= 1 << k;
    return bits;
}

std::array<bool, 8> UnpackEdges(int bits)
{
    // Only the low 8 bits are read.
    std::array<bool, 8> e{};
    for (size_t k = 0; k < 8; ++k)
        e[k] = (bits >> k) & 1;
    return e;
}

int LoadBoardFromOrder(scene::Scene &scene, const StoredBoard &row, QString *message)
{
    const QString prefix = QStringLiteral("Загрузка полицы/столешницы/стеновой панели: ");
    scene::Workspace &ws = scene.workspace();
    scene::CatalogueReader &cat = ws.catalogue();
    // A missing object fails with a message and -1, before anything is built.
    const std::optional<scene::CatalogueObject> obj = cat.object(row.object);
    if (!obj) {
        if (message) *message = prefix + QStringLiteral("объект # %1 не найден").arg(row.object);
        return -1;
    }
    try {
        QString typeName;
        scene::RgbLong pen = 0x808080;
        if (const auto t = cat.type(obj->type)) {
            typeName = t->name;
            pen = t->color;
        }
        int suite = 0;
        QString groupName, groupArt;
        bool dynamicArts = false;
        if (obj->group > 0) {
            auto g = ws.database().query(
                QStringLiteral("select Suite, Art, Name, dynamicarts from ObjGroup where Nr = ?"),
                {obj->group});
            if (!g->eof()) {
                suite = int(app::NzL(g->value(QStringLiteral("Suite"))));
                groupArt = nz(g->value(QStringLiteral("Art")));
                groupName = nz(g->value(QStringLiteral("Name")));
                dynamicArts = app::NzL(g->value(QStringLiteral("dynamicarts"))) != 0;
            }
        }
        std::optional<scene::CatalogueModel> model;
        if (obj->hasModel) model = cat.model(obj->model);
        // Without a model, 600 and 4000 mm stand in for the model width and length. The row's own
        // type then decides whether it is a panel.
        const double modelWidth = model ? model->width : 600, modelHeight = model ? model->height : 4000;
        const bool panel =
            model ? model->type == scene::ObjTypeWallPanel : row.rowType == scene::ObjTypeWallPanel;

        MakeBoardArgs a;
        a.corners = AcceptedCorners(row.corners);
        // The stored row is in millimetres and MakeBoard takes centimetres; y is negated into a
        // height.
        a.length = row.length / 10;
        a.width = row.width / 10;
        a.thickness = row.thickness / 10;
        a.placeHeight = row.placeHeight / 10;
        a.heightPos = -row.y / 10;
        a.color = row.color;
        a.penColor = pen;
        // A panel is built unturned; StandPanel then stands it up and applies the angle.
        a.turn = panel ? 0 : row.angle;
        a.x = row.x;
        a.z = row.z;
        a.batch = true;
        a.centre = false;
        a.kind = obj->type;
        const int index = MakeBoard(scene, a);
        if (panel) StandPanel(scene, index, row.angle, row.x, -row.placeHeight, row.z);
        SceneObj &o = scene.SceneObjs[size_t(index)];
        o.ModelName = model ? model->name : QString();
        o.Source = obj->type == scene::ObjTypeWallPanel ? scene::SourceWallPanel : scene::SourceWorktop;
        o.Model = obj->model;
        o.Suite = suite;
        o.GroupName = groupName;
        o.ObjType = obj->type;
        o.TypeName = typeName;
        o.Name = obj->name;
        o.Object = obj->nr;
        o.BaseArt = dynamicArts ? groupArt + QStringLiteral(".") + obj->art : obj->art;
        o.Art = o.BaseArt;
        o.DynamicArts = dynamicArts;
        o.Width0 = int(std::lround(modelWidth));
        o.Height0 = int(std::lround(modelHeight));
        o.Depth0 = o.Depth;
        o.Unit = std::uint8_t(obj->unit);
        // Every board except a wall panel gets a DeskRec. No joints are linked yet (-1), and the
        // border index is recovered from BorderNr.
        if (o.Source != scene::SourceWallPanel) {
            scene::DeskRec d;
            d.Owner = index;
            d.s = a.corners.s;
            d.a = a.corners.a;
            d.r = a.corners.r;
            d.Joints = {-1, -1, -1, -1};
            const double L = o.Height / 10.0, W = o.Width / 10.0;
            d.Corners = {{{0.f, 0.f}, {float(L), 0.f}, {float(L), float(W)}, {0.f, float(W)}}};
            d.Edges = row.edges;
            d.BorderNr = row.borderNr;
            const std::vector<BorderRow> borders = BorderList(ws.database());
            for (size_t k = 0; k < borders.size(); ++k)
                if (borders[k].nr == row.borderNr) d.Border = int(k);
            d.EdgeLength = float(EdgingLengthCm(a.corners, L, W, row.edges) * 10);
            scene.Desks.push_back(d);
            o.SubIndex = int(scene.Desks.size()) - 1;
        }
        return index;
    } catch (const std::exception &e) {
        if (message) *message = prefix + QStringLiteral("ошибка ") + QString::fromUtf8(e.what());
        return -1;
    }
}

} // namespace geometry
