/*
 * Builds the scene records for long-length items and fills in the order data they carry: straight
 * pieces extruded along a drawn line, corner elements swept round a bend, and the holders, joints,
 * legs and fence rails that belong to a piece. SetLlParam must run first; it fills LlParams and
 * the Companions slots from the catalogue object, its model and its companion objects, and every
 * maker reads them. MakeChain then calls MakeLlSegment for each pair of points, which goes through
 * MakeProfile and ExtrudeProfile; JoinSegments adds a corner through CornerPath and SweepCorner
 * and trims the piece ends with ResizePieceEnd; CutLengths then fills each piece's cut list. The
 * shared state is LlProfile, CornerPathPoints, m_segmentAngle, LastPiece and the scene's
 * LlGroupCount, which stamps every new record with its group. LlStoreOrder, LlRowOf and LlPlugRows
 * turn records into order rows, and LoadLlFromOrder builds records back from those rows in the
 * same order.
 */
#include "longlength.h"

#include "boardmaker.h"
#include "cataloguereader.h"
#include "codes.h"
#include "database.h"
#include "designcommands.h"
#include "llitem.h"
#include "makermessages.h"
#include "maketloader.h"
#include "maketrules.h"
#include "scene.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

#include <algorithm>
#include <cmath>

namespace geometry
{

using scene::ObjFace;
using scene::ObjView;
using scene::RgbLong;
using scene::SceneObj;
using scene::Vec3f;

namespace
{

constexpr double Pi = 3.14159265358979323846;
// Multiplying degrees by Deg gives radians for std::cos, std::sin and std::tan.
constexpr double Deg = Pi / 180;
// The most holders, legs or balusters along one piece: a spacing of a few millimetres (a maket
// typed in wrongly) must not fill the scene or the memory.
constexpr int MaxAlong = 1000;

// Rounds through app::RoundHalfEven; a NaN or infinite input gives 0, so the int conversion below
// always gets a finite value.
int R(double v)
{
    if (!std::isfinite(v)) return 0;
    return int(app::RoundHalfEven(v));
}

// True only when every value in the list is finite; an empty list gives true.
bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Each colour component times f, rounded (0x00BBGGRR).
RgbLong scaled(RgbLong c, double f)
{
    // Each byte is taken out, multiplied, rounded and clamped to 0..255, then put back at its
    // shift. For example, 0x808080 scaled by 0.79 gives 128 × 0.79 = 101.12, so 101 (0x65) per
    // component and 0x656565.
    const auto comp = [&](int shift) { return std::clamp(R(((c >> shift) & 0xFF) * f), 0, 255) << shift; };
    return RgbLong(comp(0) | comp(8) | comp(16));
}

bool isPieceType(int t)
{
    return scene::IsLongLengthPieceType(t);
}

bool isCornerKind(int k)
{
    // The four kinds that MakeLlCorner can give a corner record.
    return k == scene::KindLlCorner || k == scene::KindEdgingCorner || k == scene::KindSocleCorner ||
           k == scene::KindPlinthCorner;
}

// The turn of a record in 0..360.
double turnOf(const SceneObj &o)
{
    // Quarter turns plus the remaining degrees, folded into 0..360. For example, Quarter -1 and
    // AngleRest 30 give -60, which std::fmod keeps at -60 and the next line turns into 300.
    double t = std::fmod(double(o.Quarter * 90 + o.AngleRest), 360.0);
    return t < 0 ? t + 360 : t;
}

// A view line in a profile's plane helper.
void zeroLine(ObjView &v)
{
    // Leaves a single zero-length line, so the view is not empty but draws nothing.
    v.clearLines();
    v.addLine(0, 0, 0, 0);
}

// A face of scene-axis points with a single colour taken from the record.
ObjFace face(std::initializer_list<Vec3f> pts)
{
    // Only the vertices are set, in the order given. That order decides which side the face shows,
    // which is why the callers wind their points with care.
    ObjFace f;
    f.V.assign(pts.begin(), pts.end());
    return f;
}

// The polygon's signed area in its own (x, y) plane: positive counter-clockwise.
double signedArea(const std::vector<LlPoint> &p)
{
    // Shoelace sum over the closed polygon. For the square (0,0),(1,0),(1,1),(0,1) the terms are
    // 0, 1, 1, 0, so the area is +1. An empty list never enters the loop and gives 0.
    double a = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        const LlPoint &u = p[k], &w = p[(k + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a / 2;
}

void addEdge(SceneObj &o, const Vec3f &a, const Vec3f &b)
{
    // EdgeStart and EdgeEnd are parallel lists: entry k of each forms one edge, so they must
    // always grow together.
    o.EdgeStart.push_back(a);
    o.EdgeEnd.push_back(b);
}

// Announces a record to the listeners: appended when it is new, else its mesh changed.
void announce(scene::Scene &scene, int index, bool appended)
{
    // An index outside the scene is ignored, so callers can pass a failed result without checking
    // it.
    if (index < 0 || index >= scene.SceneCount()) return;
    if (appended)
        scene.NotifyAppended(index);
    else
        scene.NotifyMeshChanged(index);
}

// Model values for one model number; found stays false when no row exists, and every numeric field
// then stays 0.
struct ModelLl {
    bool found = false;
    QString name;
    int type = 0;
    double width = 0, height = 0, depth = 0, placeHeight = 0;
    double addLen2Corner = 0, cornerInnerRadius = 0, cornerShoulderLen = 0, holderLen = 0,
           holderThickness = 0, holderTubeDiameter = 0, holderTubeLen = 0, intervalHolderFromBegin = 0,
           legHeight = 0, maxDist = 0;
};

// Takes only the first row by rowid. The 14 numeric columns start at column 2 and are written
// through the pointer array in the same order as the select list, so the two lists must be changed
// together.
ModelLl readModel(db::Database &database, int nr)
{
    ModelLl m;
    auto rs = database.query(
        QStringLiteral("select Name, Type, Width, Height, Depth, PlaceHeight, llAddLen2Corner, "
                       "llCornerInnerRadius, llCornerShoulderLen, llHolderLen, llHolderThickness, "
                       "llHolderTubeDiameter, llHolderTubeLen, llIntervalHolderFromBegin, llLegHeight, "
                       "llMaxDistBetwHoldersOrLeggs from objmodel where Nr = ? order by rowid limit 1"),
        {nr});
    if (rs->eof()) return m;
    m.found = true;
    m.name = app::NzS(rs->value(0));
    m.type = int(app::NzL(rs->value(1)));
    double *fields[] = {&m.width,
                        &m.height,
                        &m.depth,
                        &m.placeHeight,
                        &m.addLen2Corner,
                        &m.cornerInnerRadius,
                        &m.cornerShoulderLen,
                        &m.holderLen,
                        &m.holderThickness,
                        &m.holderTubeDiameter,
                        &m.holderTubeLen,
                        &m.intervalHolderFromBegin,
                        &m.legHeight,
                        &m.maxDist};
    // Columns 2..15 go to the 14 fields; a NaN or infinite value is stored as 0, so later checks
    // see a zero model size instead.
    for (int k = 0; k < 14; ++k) {
        const double v = app::NzD(rs->value(k + 2));
        *fields[k] = std::isfinite(v) ? v : 0;
    }
    return m;
}

// The palette entry of a colour number: its name and article, or nothing.
struct PalColour {
    QString name, art;
};
// A colour number of 0 or below means no palette colour and skips the query.
std::optional<PalColour> palColour(db::Database &database, std::int32_t nr)
{
    if (nr <= 0) return std::nullopt;
    auto rs = database.query(
        QStringLiteral("select Name, Art from palcolor where Nr = ? order by rowid limit 1"), {nr});
    if (rs->eof()) return std::nullopt;
    return PalColour{app::NzS(rs->value(0)), app::NzS(rs->value(1))};
}

// The article group of an object: its suite, the naming group's name, article and dynamic flag.
struct GroupInfo {
    int suite = 0;
    bool named = false;
    QString name, art;
    bool dynamicArts = false;
};
// Suite always comes from the group itself. Name, article and dynamic flag come from its parent
// group when InGroup is positive. If that parent row is missing, the result keeps the suite but
// named stays false.
GroupInfo groupOf(db::Database &database, int grp)
{
    GroupInfo g;
    if (grp < 1) return g;
    const QString sql = QStringLiteral(
        "select Suite, InGroup, Name, Art, dynamicarts from ObjGroup where Nr = ? order by rowid limit 1");
    auto rs = database.query(sql, {grp});
    if (rs->eof()) return g;
    g.suite = int(app::NzL(rs->value(0)));
    const qint64 inGroup = app::NzL(rs->value(1));
    if (inGroup > 0) {
        auto p = database.query(sql, {inGroup});
        if (p->eof()) return g;
        // From here rs points at the naming group's row, so columns 2..4 are read from the parent
        // when there is one.
        rs = std::move(p);
    }
    g.named = true;
    g.name = app::NzS(rs->value(2));
    g.art = app::NzS(rs->value(3));
    g.dynamicArts = app::NzL(rs->value(4)) != 0;
    return g;
}

// Distance of a plan point from a piece's start along the piece.
double alongPiece(const SceneObj &piece, double x, double z)
{
    // The start is the centre moved back half the length along the turn; the result is the point's
    // projection on that direction. For example, a piece at X 1000, Z 0, Depth 600 and turn 0
    // starts at x 700, so a point at x 900 lies 200 along it.
    const double t = turnOf(piece) * Deg;
    const double sx = piece.X - piece.Depth / 2.0 * std::cos(t),
                 sz = piece.Z - piece.Depth / 2.0 * std::sin(t);
    return (x - sx) * std::cos(t) + (z - sz) * std::sin(t);
}

} // namespace

// ---------------------------------------------------------------- stored rows

bool IsLongLengthRecord(const SceneObj &o)
{
    // Deleted records never count. Joints count by Kind alone, because MakeJoint sets Source to 0.
    // Legs, corners and holders count by their Source and Kind pairs as MakeLeg, MakeLlCorner and
    // MakeHolder set them, and a piece counts when its Source equals its Kind and is a piece type.
    if (o.Deleted) return false;
    if (o.Kind == scene::KindLlJoint) return true;
    if (o.Source == scene::SourceLegs) return o.Kind == scene::KindLegMiddle || o.Kind == scene::KindLegEnd;
    if (o.Source == scene::KindLlCorner) return isCornerKind(o.Kind);
    if (o.Source == scene::KindLlHolder) return o.Kind == scene::KindLlHolder;
    return isPieceType(o.Source) && o.Kind == o.Source;
}

// Each piece is followed by the long-length records whose Parent is that piece, in index order,
// and corners stand alone. Legs, holders and joints whose parent is not a listed piece are left
// out. LoadLlFromOrder attaches a companion row to the piece loaded last, so companions must come
// right after their piece.
std::vector<int> LlStoreOrder(const scene::Scene &scene)
{
    std::vector<int> order;
    const int n = scene.SceneCount();
    auto companions = std::vector<std::vector<int>>(size_t(n));
    for (int i = 0; i < n; ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (IsLongLengthRecord(o) && o.Parent >= 0 && o.Parent < n) companions[size_t(o.Parent)].push_back(i);
    }
    for (int i = 0; i < n; ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (!IsLongLengthRecord(o)) continue;
        if (isPieceType(o.Kind)) {
            order.push_back(i);
            order.insert(order.end(), companions[size_t(i)].begin(), companions[size_t(i)].end());
        } else if (isCornerKind(o.Kind)) {
            order.push_back(i);
        }
    }
    return order;
}

std::optional<LlOrderRow> LlRowOf(const scene::Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount()) return std::nullopt;
    const SceneObj &o = scene.SceneObjs[size_t(index)];
    if (!IsLongLengthRecord(o)) return std::nullopt;
    LlOrderRow r;
    r.object = o.Object;
    // Joints have Source 0, so their row type comes from Kind; every other record uses its Source.
    r.type = o.Kind == scene::KindLlJoint ? int(scene::KindLlJoint) : int(o.Source);
    r.grpInd = o.LlGroup;
    r.x = o.X;
    r.y = o.Y;
    r.z = o.Z;
    r.placeHeight = o.PlaceHeight;
    // R may round a turn such as 359.6 up to 360, which the next line folds back to 0.
    r.angle = R(turnOf(o));
    if (r.angle >= 360) r.angle -= 360;
    r.depth = float(o.Depth);
    r.height = float(o.Height);
    r.colordesk = o.Color;
    r.colordesknr = o.ColorNr;
    r.price = o.Price;
    r.currencyType = o.CurrencyType;
    r.art = o.Art;
    // Only pieces carry cut lengths: at most PieceCount entries, and never more than PieceLen
    // holds.
    if (isPieceType(o.Source) && o.Kind == o.Source) {
        const int n = std::clamp(o.PieceCount, 0, int(o.PieceLen.size()));
        for (int k = 0; k < n; ++k)
            r.pieceLen.push_back(o.PieceLen[size_t(k)]);
    }
    return r;
}

std::vector<LlOrderRow> LlPlugRows(const scene::Scene &scene)
{
    std::vector<LlOrderRow> rows;
    for (const scene::LlItem &e : scene.LlItems) {
        // One row per live item that has plugs and a plug object, and only while its group still
        // has a record in the scene (FirstOfGroup below 0 means none left).
        if (e.Deleted || e.PlugCount <= 0 || e.PlugNr == 0) continue;
        if (scene::FirstOfGroup(scene, e.Group) < 0) continue;
        LlOrderRow r;
        r.object = e.PlugNr;
        r.type = scene::KindLlPlugs;
        r.grpInd = e.Group;
        // The plug count travels in the height field of the row.
        r.height = e.PlugCount;
        r.price = e.PlugPrice;
        r.currencyType = e.PlugCurrency;
        r.art = e.PlugArt;
        rows.push_back(r);
    }
    return rows;
}

// ---------------------------------------------------------------- catalogue

void LoadCompanion(scene::Scene &scene, LlCompanion &c, std::int32_t nr, bool noSet)
{
    // Price and SetNr are reset first, so a failed lookup leaves them at 0. Art, Name and
    // CurrencyType are written only when the object is found.
    c.Price = 0;
    c.SetNr = 0;
    c.Nr = nr;
    if (nr == 0) return;
    scene::CatalogueReader &catalogue = scene.workspace().catalogue();
    const std::optional<scene::CatalogueObject> o = catalogue.object(nr);
    if (!o) {
        // While a scene is loading, the failure goes to the error report; otherwise the designer
        // gets a message box.
        if (app::LoadingScene())
            app::ReportError(QStringLiteral("Загрузка длинномера: объект # %1 не найден").arg(nr));
        else
            MakerMessage(QStringLiteral("Объект № %1 не найден").arg(nr),
                         QStringLiteral("Установка параметров длинномеров"));
        return;
    }
    c.Art = o->art;
    c.Name = o->name;
    const scene::CataloguePrice p = catalogue.price(scene.session().PriceList, nr);
    if (p.found) {
        c.Price = p.price;
        c.CurrencyType = std::uint8_t(p.currencyType);
    }
    // With noSet the set lookup is skipped and SetNr stays 0.
    if (!noSet) {
        auto rs = scene.workspace().database().query(
            QStringLiteral("select SetNr from ObjSet where itemnr = ? order by rowid limit 1"), {nr});
        if (!rs->eof()) c.SetNr = std::int32_t(app::NzL(rs->value(0)));
    }
}

LongLengthMaker::LongLengthMaker(scene::Scene &scene) : m_scene(&scene) {}

void LongLengthMaker::LoadCompanion(LlCompanionSlot slot, std::int32_t nr, bool noSet)
{
    // The slot's value is the index into Companions.
    geometry::LoadCompanion(*m_scene, Companions[size_t(slot)], nr, noSet);
}

// Resets the aluminium flag and every companion slot, then fills LlParams and the object and model
// fields from the catalogue. It returns false with a message when the object, its model or a
// usable profile is missing, or when the catalogue or database throws. modelNr stays 0 in the
// message until the object is found.
bool LongLengthMaker::SetLlParam(std::int32_t objectNr, int toolKind)
{
    ToolKind = toolKind;
    LlParamSet &p = LlParams;
    p.Aluminium = false;
    for (LlCompanion &c : Companions)
        c = LlCompanion{};
    int modelNr = 0;
    auto fail = [&](const QString &why) {
        MakerMessage(why + QStringLiteral(": SetLlParam %1").arg(modelNr), QStringLiteral("Ошибка"));
        return false;
    };
    try {
        scene::CatalogueReader &catalogue = m_scene->workspace().catalogue();
        db::Database &database = m_scene->workspace().database();
        const std::optional<scene::CatalogueType> type = catalogue.type(toolKind);
        // A tool kind missing from the catalogue gets a mid-grey pen.
        p.PenColor = type ? RgbLong(type->color) : RgbLong(0x808080);
        const std::optional<scene::CatalogueObject> o = catalogue.object(objectNr);
        if (!o) return fail(QStringLiteral("Объект № %1 не найден").arg(objectNr));
        modelNr = o->model;
        p.Nr = objectNr;
        p.InterChangeGroup = o->interChangeGroup;
        p.defaultcolor = o->defaultColor;
        p.defaultcolornr = o->defaultColorNr;
        ObjectName = o->name;
        const scene::CataloguePrice price = catalogue.price(m_scene->session().PriceList, objectNr);
        ObjectPrice = price.found ? price.price : 0;
        ObjectCurrency = price.found ? std::uint8_t(price.currencyType) : 0;

        // Only these tool kinds read companion objects; the 225 and 270 corner slots are loaded
        // only for kinds 55 and 60.
        const bool companions =
            toolKind == 35 || toolKind == 45 || toolKind == 50 || toolKind == 55 || toolKind == 60;
        if (companions) {
            // For kind 35 with a palette colour, Aluminium is set when the palette name,
            // lower-cased, contains the given fragment; MakeLlSegment and MakeLlCorner copy it
            // into LlSubType.
            if (toolKind == 35 && p.defaultcolornr > 0)
                if (const auto pc = palColour(database, p.defaultcolornr))
                    p.Aluminium = pc->name.toLower().contains(QStringLiteral("люмин"));
            auto rs = database.query(
                QStringLiteral("select objnrholder, objnrcorner90, objnrcorner135, objnrcorner225, "
                               "objnrcorner270, objnrplug, objnrjoint from object where Nr = ? "
                               "order by rowid limit 1"),
                {objectNr});
            // No object row leaves every companion slot at its reset value (number 0).
            if (!rs->eof()) {
                auto nr = [&](int c) { return std::int32_t(app::NzL(rs->value(c))); };
                const std::int32_t holder = nr(0), c90 = nr(1), c135 = nr(2), c225 = nr(3), c270 = nr(4),
                                   plug = nr(5), joint = nr(6);
                LoadCompanion(LlHolderArt, holder);
                LoadCompanion(LlCorner90Art, c90);
                LoadCompanion(LlCorner135Art, c135);
                if (toolKind == 55 || toolKind == 60) {
                    LoadCompanion(LlCorner225Art, c225);
                    LoadCompanion(LlCorner270Art, c270);
                }
                LoadCompanion(LlPlugArt, plug);
                LoadCompanion(LlJointArt, joint);
            }
        }

        // The companions are loaded before this check, so they stay filled even when the model
        // check fails.
        if (!o->hasModel || o->model == 0)
            return fail(QStringLiteral("У объекта № %1 нет макета").arg(objectNr));
        const ModelLl m = readModel(database, o->model);
        if (!m.found) return fail(QStringLiteral("Макет № %1 не найден").arg(o->model));
        ModelName = m.name;
        ModelType = m.type;

        // These defaults hold for any kind the switch does not override; each case below maps the
        // model's depth, height and width differently onto stock length, profile height and
        // profile width.
        p.Side = 1;
        p.Shiny = false;
        p.TopOffset = 0;
        p.CornerElems = false;
        p.SharpCorners = false;
        p.StockLen = float(m.depth);
        p.ProfileH = float(m.height);
        p.ProfileW = float(m.width);
        p.PlaceHeight = float(m.placeHeight);
        p.llAddLen2Corner = R(m.addLen2Corner);
        p.llCornerShoulderLen = 0;
        p.llCornerInnerRadius = 0;
        p.llHolderTubeDiameter = p.llHolderThickness = p.llHolderLen = p.llHolderTubeLen = 0;
        p.llIntervalHolderFromBegin = p.llMaxDistBetwHoldersOrLeggs = p.llLegHeight = 0;
        switch (toolKind) {
        case 3:
        case 7:
        case 8:
            p.StockLen = float(m.height);
            p.ProfileH = float(m.depth);
            p.ProfileW = float(m.width);
            break;
        case 35:
        case 55:
        case 60:
            p.StockLen = float(m.height);
            p.ProfileH = float(m.width);
            p.ProfileW = float(m.depth);
            p.llCornerShoulderLen = float(m.cornerShoulderLen);
            // A model without a shoulder length, and kind 55 always, derive it from the profile
            // width. For example, width 40 gives 48 for kind 35, and then MinSegLen = 2 × 48 − 40
            // = 56.
            if (p.llCornerShoulderLen == 0 || toolKind == 55)
                p.llCornerShoulderLen = p.ProfileW * (toolKind == 35 ? 1.2f : 0.5f);
            p.TopOffset = toolKind == 35 ? 5 : 0;
            p.CornerElems = true;
            p.SharpCorners = true;
            if (toolKind == 55) {
                p.Side = -1;
                p.Shiny = true;
            }
            p.MinSegLen = 2 * p.llCornerShoulderLen - p.ProfileW;
            break;
        case 45:
            p.llCornerShoulderLen = float(m.cornerShoulderLen);
            p.llCornerInnerRadius = float(m.cornerInnerRadius);
            p.llHolderTubeDiameter = float(m.holderTubeDiameter);
            p.llHolderThickness = float(m.holderThickness);
            p.llHolderLen = float(m.holderLen);
            p.llHolderTubeLen = float(m.holderTubeLen);
            p.llIntervalHolderFromBegin = float(m.intervalHolderFromBegin);
            p.llMaxDistBetwHoldersOrLeggs = float(m.maxDist);
            p.CornerElems = true;
            p.SharpCorners = false;
            p.Shiny = true;
            // A segment must hold a full shoulder at each end.
            p.MinSegLen = 2 * p.llCornerShoulderLen;
            break;
        case 50:
            p.llMaxDistBetwHoldersOrLeggs = float(m.maxDist);
            p.llLegHeight = float(m.legHeight);
            // The profile is raised by the part of the leg below it: leg height 100 and profile
            // height 20 give a place height of 80.
            p.PlaceHeight = p.llLegHeight - p.ProfileH;
            p.llCornerShoulderLen = p.ProfileW / 2;
            p.Shiny = true;
            p.MinSegLen = 2 * p.ProfileW;
            break;
        case 80:
            // The stock length of a fence is its maximum length (the model's Depth), not its
            // section height: the cutting into stock lengths reads it.
            p.ProfileH = float(m.height);
            p.ProfileW = float(m.width);
            p.llMaxDistBetwHoldersOrLeggs = float(m.maxDist);
            p.llHolderTubeDiameter = float(m.holderTubeDiameter);
            p.llLegHeight = float(m.legHeight);
            p.llCornerShoulderLen = p.ProfileW / 2;
            // Fence pieces keep the default stock length, the model's depth, set before the
            // switch.
            p.MinSegLen = 5;
            break;
        default:
            p.StockLen = float(m.height);
            p.ProfileH = float(m.width);
            p.ProfileW = float(m.depth);
            p.llCornerShoulderLen = 20;
            p.MinSegLen = 5;
            break;
        }
        // Only kinds from ObjTypeFirstLongLength up are checked. The !(x > 0) form also rejects
        // NaN, which a plain x <= 0 would let through.
        if (toolKind >= scene::ObjTypeFirstLongLength &&
            (!(p.ProfileH > 0) || !(p.ProfileW > 0) || !finite({p.ProfileH, p.ProfileW, p.StockLen})))
            return fail(QStringLiteral("У макета № %1 нулевой профиль").arg(o->model));
        return true;
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- profile and piece

void LongLengthMaker::MakeProfile(int type, float p, float &q, bool forCorner)
{
    // Fills LlProfile in its own plane (x across, y up) for a section p high and q wide. For
    // forCorner, kinds 35 and 55 widen and raise it by TopOffset. Kind 46 leaves the previous
    // profile in place.
    const double T = LlParams.TopOffset;
    std::vector<LlPoint> &pr = LlProfile;
    switch (type) {
    case 35:
        // Kind 35 slopes the top down by 5 towards +x.
        if (forCorner)
            pr = {{-q / 2.0, 0}, {-q / 2.0, p + T}, {q / 2.0 + T, p - 5 + T}, {q / 2.0 + T, 0}};
        else
            pr = {{-q / 2.0, 0}, {-q / 2.0, p}, {q / 2.0, p - 5.0}, {q / 2.0, 0}};
        return;
    case 55:
        if (forCorner) {
            pr = {{-q / 2.0, 0}, {-q / 2.0, p + T}, {q / 2.0 + T, p + T}, {q / 2.0 + T, 0}};
            return;
        }
        break;
    case 45:
        // A round section: q becomes p through the reference, and nine points lie on a circle of
        // diameter p, starting at the top and going clockwise.
        q = p;
        pr.clear();
        for (int k = 0; k < 9; ++k)
            pr.push_back({p / 2.0 * std::sin(2 * Pi * k / 9), p / 2.0 * std::cos(2 * Pi * k / 9)});
        return;
    case 46:
        return;
    default:
        break;
    }
    // The plain rectangle. For example, q 40 and p 20 give (-20,0),(-20,20),(20,20),(20,0); that
    // order is clockwise (signed area −800), which ExtrudeProfile reverses.
    pr = {{-q / 2.0, 0}, {-q / 2.0, p}, {q / 2.0, p}, {q / 2.0, 0}};
}

// Extrudes LlProfile along local x from −L/2 to +L/2, turns the record by m_segmentAngle and puts
// its centre at the midpoint of the rounded ends. It returns −1 for non-finite input, a profile
// with fewer than 3 points, or a rounded length under 0.5. A valid target is rebuilt in place;
// otherwise a record is appended.
int LongLengthMaker::ExtrudeProfile(float x1f, float z1f, float x2f, float z2f, float placeHeight, int type,
                                    float p, float q, RgbLong colour, RgbLong penColour, int target,
                                    int parent, bool noFrame, bool noCaps)
{
    (void)noFrame;
    scene::Scene &s = *m_scene;
    if (!finite({x1f, z1f, x2f, z2f, placeHeight, p, q}) || LlProfile.size() < 3) return -1;
    // The ends are rounded first, so length and centre are whole units: (0,0) to (1000.4,0) gives
    // L = 1000.
    const double x1 = R(x1f), z1 = R(z1f), x2 = R(x2f), z2 = R(z2f);
    const double L = std::hypot(x2 - x1, z2 - z1);
    if (L < 0.5) return -1;
    const bool rebuild = target >= 0 && target < s.SceneCount();
    const int index = rebuild ? target : s.AppendObj();
    if (index < 0) return -1;
    SceneObj &o = s.SceneObjs[size_t(index)];
    const double g = -L / 2, h = L / 2;

    // The profile counter-clockwise in its plane (x across, y up), so that every face points out.
    std::vector<LlPoint> pr = LlProfile;
    // Reversing a clockwise profile makes the winding in the face loop below point every face
    // outward.
    if (signedArea(pr) < 0) std::reverse(pr.begin(), pr.end());
    const size_t n = pr.size();
    // A profile point (x, y) at s along the piece: scene axes (s, -y, x).
    auto at = [](double sPos, const LlPoint &pt) { return Vec3f{float(sPos), float(-pt.y), float(pt.x)}; };

    // A rebuild keeps nothing of the old mesh.
    o.Faces.clear();
    o.EdgeStart.clear();
    o.EdgeEnd.clear();
    double xmin = pr[0].x, xmax = xmin, ymin = pr[0].y, ymax = ymin;
    for (size_t k = 0; k < n; ++k) {
        const LlPoint &a = pr[k], &b = pr[(k + 1) % n];
        // One side face per profile edge, plus three edges: the long edge at point a and the
        // profile edge at each end.
        o.Faces.push_back(face({at(h, a), at(g, a), at(g, b), at(h, b)}));
        addEdge(o, at(g, a), at(h, a));
        addEdge(o, at(g, a), at(g, b));
        addEdge(o, at(h, a), at(h, b));
        xmin = std::min(xmin, a.x);
        xmax = std::max(xmax, a.x);
        ymin = std::min(ymin, a.y);
        ymax = std::max(ymax, a.y);
    }
    if (!noCaps) {
        ObjFace capG, capH;
        for (size_t k = 0; k < n; ++k) {
            // The cap at g takes the points in reverse, so both caps face away from the piece.
            capG.V.push_back(at(g, pr[n - 1 - k]));
            capH.V.push_back(at(h, pr[k]));
        }
        o.Faces.push_back(capG);
        o.Faces.push_back(capH);
    }
    o.FaceCount = int(o.Faces.size());

    // Sketches: plan (v is minus scene Z), front and back, the profile at the sides.
    for (ObjView &v : o.Views)
        v.clearLines();
    // Plan rectangle: g to h along the piece and −xmax to −xmin across, because profile x becomes
    // scene Z and the plan's v is minus Z.
    ObjView &plan = o.Views[0];
    const float a0 = float(-xmax), a1 = float(-xmin);
    plan.addLine(float(g), a0, float(g), a1);
    plan.addLine(float(g), a1, float(h), a1);
    plan.addLine(float(h), a1, float(h), a0);
    plan.addLine(float(h), a0, float(g), a0);
    for (int v : {1, 3}) {
        ObjView &f = o.Views[size_t(v)];
        f.addLine(float(g), float(ymin), float(h), float(ymin));
        f.addLine(float(h), float(ymin), float(h), float(ymax));
        f.addLine(float(h), float(ymax), float(g), float(ymax));
        f.addLine(float(g), float(ymax), float(g), float(ymin));
    }
    // Views 2 and 4 show the profile itself, with view 4 mirrored in x.
    for (size_t k = 0; k < n; ++k) {
        const LlPoint &a = pr[k], &b = pr[(k + 1) % n];
        o.Views[2].addLine(float(a.x), float(a.y), float(b.x), float(b.y));
        o.Views[4].addLine(float(-a.x), float(a.y), float(-b.x), float(b.y));
    }
    zeroLine(o.Views[5]);
    zeroLine(o.Views[6]);

    o.PlaceHeight = placeHeight;
    // Scene Y is negative upwards, matching the −y that the point helper gives profile heights.
    o.Y = R(-placeHeight);
    o.Height = R(p);
    o.Width = R(q);
    // Depth holds the piece's length, Height the section height p and Width the section width q.
    o.Depth = R(L);
    o.Kind = std::uint8_t(type);
    o.DrawColor = penColour;
    o.Color = colour;
    o.ColorNr = LlParams.defaultcolornr;
    o.Parent = parent;
    o.IsPart = parent >= 0;
    // The record joins the group being built, whose number is the scene's current LlGroupCount.
    o.LlGroup = s.LlGroupCount;
    o.Quarter = o.AngleRest = o.AngleTotal = 0;
    // Outlines are taken from the unturned faces, before TurnRecord.
    BoxToOutlines(s, FacesBox(o), o);

    // Fence pieces are not turned here: AddFenceRails adds the rails first and then turns the
    // whole record by the same m_segmentAngle.
    if (type != scene::LlFence) {
        const int turn = R(m_segmentAngle);
        if (turn != 0) {
            TurnRecord(s, index, turn);
            s.SceneObjs[size_t(index)].AngleTotal = turn;
        }
    }
    SceneObj &f = s.SceneObjs[size_t(index)];
    // The centre is written after the turn, so it is always the midpoint of the rounded ends.
    f.X = R((x1 + x2) / 2);
    f.Z = R((z1 + z2) / 2);
    return index;
}

// angle is in and out. On entry it is the previous piece's direction, or −999 (anything not above
// −900) for the first piece of a chain; on return it is this piece's direction. index receives the
// record. The drawn line is an edge of the item, and the record is centred on the line moved half
// a width to the Side.
bool LongLengthMaker::MakeLlSegment(float x1, float z1, float x2, float z2, float placeHeight, int type,
                                    float p, float q, int target, bool noRedraw, float &angle, int &index,
                                    bool useGivenAngle, float givenAngle)
{
    scene::Scene &s = *m_scene;
    if (!finite({x1, z1, x2, z2, placeHeight, p, q, givenAngle}) || !(p > 0) || !(q > 0)) return false;
    // Points that round to the same place are rejected before the selection or redraw flag is
    // touched.
    if (std::hypot(double(R(x2) - R(x1)), double(R(z2) - R(z1))) < 0.5) return false;
    if (!noRedraw) s.OrderChanged = true;
    scene::DeselectAll(s);

    // Direction of the segment and the turn from the previous one.
    double theta = 0;
    int r = 0;
    // MakeChain starts a chain with angle −999, so any value not above −900 means there is no
    // previous piece and no turn.
    const bool firstOfChain = !(angle > -900);
    if (useGivenAngle) {
        r = R(angle - givenAngle);
    } else {
        if (std::abs(x2 - x1) > 0.01) {
            // The direction in degrees, −180..180; atan alone only covers ±90, so leftward
            // segments get ±180. For example, (0,0) to (−100,100) gives atan(−1) = −45, then +180
            // = 135.
            theta = std::atan((double(z2) - z1) / (double(x2) - x1)) / Deg;
            if (x1 > x2) theta += z2 > z1 ? 180 : -180;
        } else {
            theta = z2 > z1 ? 90 : (z2 < z1 ? -90 : 0);
        }
        theta = R(theta);
        r = R(angle - theta);
    }
    // The turn from the previous direction to this one, folded into 0..360. For example, previous
    // 0 and new 90 give −90, which becomes 270.
    if (r < 0)
        r += 360;
    else if (r > 360)
        r -= 360;
    const float side = LlParams.Side;
    // With Side +1 a turn under 180 is inner; with Side −1 a turn over 180 is. For example,
    // previous 90 and new 0 give r = 90, inner for Side +1.
    const bool inner = (r < 180 && side > 0) || (r > 180 && side < 0);

    // Onto the item's centre line.
    const double d = std::hypot(double(x2) - x1, double(z2) - z1);
    const double off = side * q / 2.0;
    const double mx = -off * (double(z2) - z1) / d, mz = off * (double(x2) - x1) / d;
    // ExtrudeProfile turns by this value. With useGivenAngle theta stays 0, so the piece is built
    // unturned and the caller turns it.
    m_segmentAngle = float(theta);
    MakeProfile(type, p, q, false);
    // Only an appended record lengthens its neighbour or becomes LastPiece; a rebuild through
    // ResizePieceEnd does neither.
    const bool appended = !(target >= 0 && target < s.SceneCount());
    const int i =
        ExtrudeProfile(float(x1 + mx), float(z1 + mz), float(x2 + mx), float(z2 + mz), placeHeight, type, p,
                       q, LlParams.defaultcolor, LlParams.PenColor, target, -1, false, false);
    if (i < 0) return false;
    // The rails must be added before the size and cut fields below are set, because AddFenceRails
    // turns the record by m_segmentAngle.
    if (type == scene::LlFence) AddFenceRails(i, LlParams.defaultcolor);
    {
        SceneObj &o = s.SceneObjs[size_t(i)];
        o.Height = R(p);
        o.Width = R(q);
        // A new piece is one cut of its full length; CutLengths may split it later.
        o.PieceLen = {o.Depth};
        o.PieceCount = 1;
    }
    // An inner turn lengthens the previous piece of the chain and this one (only when there is one:
    // the first piece of a chain has no turn).
    if (LlParams.llAddLen2Corner != 0 && inner && appended && !firstOfChain) {
        // Walks back to the nearest live record of the current group with the same Source and adds
        // llAddLen2Corner to its first cut and to this piece's. For example, 20 turns cuts of 1000
        // and 800 into 1020 and 820.
        for (int k = i - 1; k >= 0; --k) {
            SceneObj &prev = s.SceneObjs[size_t(k)];
            if (prev.Deleted || prev.LlGroup != s.LlGroupCount || prev.Source != type) continue;
            if (!prev.PieceLen.empty()) prev.PieceLen[0] += LlParams.llAddLen2Corner;
            s.SceneObjs[size_t(i)].PieceLen[0] += LlParams.llAddLen2Corner;
            break;
        }
    }
    SceneObj &o = s.SceneObjs[size_t(i)];
    // Identity, price and stock length of the object loaded by SetLlParam; catalogue data below
    // may refine them.
    o.LlSubType = LlParams.Aluminium ? 1 : 0;
    o.Name = ObjectName;
    o.ModelName = ModelName;
    o.Source = std::uint8_t(type);
    o.Price = ObjectPrice;
    o.CurrencyType = ObjectCurrency;
    o.Object = LlParams.Nr;
    o.Depth0 = R(LlParams.StockLen);
    o.SubIndex = LlParams.InterChangeGroup;
    o.Unit = 2;
    o.DynamicArts = false;
    if (s.hasWorkspace()) {
        try {
            scene::CatalogueReader &catalogue = s.workspace().catalogue();
            if (const std::optional<scene::CatalogueObject> obj = catalogue.object(LlParams.Nr)) {
                // BaseArt gets the group's article after a dot when the group has a suite and
                // dynamic articles, and LlArt then appends the colour's article. For example,
                // object A and group G give A.G, and colour C gives A.G.C.
                o.Art = ArtOrStar(obj->art);
                o.BaseArt = o.Art;
                o.Unit = std::uint8_t(obj->unit == 0 ? 2 : obj->unit);
                const GroupInfo g = groupOf(s.workspace().database(), obj->group);
                o.Suite = g.suite;
                if (g.named) o.GroupName = g.name;
                o.DynamicArts = g.named && g.dynamicArts;
                if (o.Suite > 0 && o.DynamicArts) o.BaseArt += QStringLiteral(".") + ArtOrStar(g.art);
                LlArt(i, LlParams.defaultcolornr);
            }
            // Type name and pen colour come from the model's type when it has one, else from the
            // piece type.
            const int modelType = ModelType != 0 ? ModelType : type;
            if (const std::optional<scene::CatalogueType> t = catalogue.type(modelType)) {
                o.TypeName = t->name;
                o.DrawColor = RgbLong(t->color);
            }
        } catch (const std::exception &e) {
            // A catalogue error is only reported: the segment is already built and the method
            // still returns true.
            MakerMessage(QString::fromUtf8(e.what()), QStringLiteral("Ошибка"));
        }
    }
    index = i;
    // The returned direction is snapped to 15 degrees, so the next turn is measured from the
    // snapped value: theta 44 gives R(2.93) = 3, so 45. The piece itself was turned by the
    // unsnapped integer theta.
    angle = useGivenAngle ? givenAngle : float(15 * R(theta / 15));
    // LastPiece is the record that LoadLlFromOrder later attaches companions to.
    if (appended) LastPiece = i;
    announce(s, i, appended);
    return true;
}

// Folds the angle into 0..360; a non-finite angle gives 90. With to45 it rounds to the nearest 45.
// Kinds 35 and 50 only know 90 and 270. Other kinds round to 45 and clamp to 90..270, and an exact
// 180 becomes 225 above 180 and 135 otherwise. For example, 170 rounds to 180 and so gives 135,
// and 10 clamps to 90.
float LongLengthMaker::ClassifyCorner(float a0, bool to45) const
{
    double a = a0;
    if (!std::isfinite(a)) return 90;
    // Only angles outside 0..360 are folded, so 360 itself stays 360 and clamps to 270 in the last
    // branch.
    if (a < 0 || a > 360) a -= 360 * std::floor(a / 360);
    if (to45) return float(45 * R(a / 45));
    if (ToolKind == 35 || ToolKind == 50) return a < 180 ? 90.f : 270.f;
    double c = std::clamp(45.0 * R(a / 45), 90.0, 270.0);
    if (c == 180) c = a > 180 ? 225 : 135;
    return float(c);
}

void LongLengthMaker::JoinSegments(float alpha, int prevPiece, float beta, int newPiece, float vertexAngle)
{
    scene::Scene &s = *m_scene;
    // Both pieces must be in range; nothing is built otherwise.
    if (prevPiece < 0 || newPiece < 0 || prevPiece >= s.SceneCount() || newPiece >= s.SceneCount()) return;
    const SceneObj &p = s.SceneObjs[size_t(prevPiece)];
    const SceneObj &n = s.SceneObjs[size_t(newPiece)];
    // The crossing of the two centre lines.
    const double ca = std::cos(alpha * Deg), sa = std::sin(alpha * Deg);
    // The crossing solves p + t·(ca, sa) = n + u·(cb, sb) for t; den is the cross product of the
    // two directions. Parallel lines fall back to the far end of the previous piece.
    const double cb = std::cos(beta * Deg), sb = std::sin(beta * Deg);
    const double den = ca * sb - sa * cb;
    double kx, kz;
    if (std::abs(den) < 1e-9) {
        kx = p.X + p.Depth / 2.0 * ca;
        kz = p.Z + p.Depth / 2.0 * sa;
    } else {
        const double t = ((n.X - p.X) * sb - (n.Z - p.Z) * cb) / den;
        kx = p.X + t * ca;
        kz = p.Z + t * sa;
    }
    // The class of the corner is the angle between the two pieces on the side the chain turns to
    // (180 runs straight on): a quarter turn is 90 or 270, an eighth 135 or 225.
    (void)vertexAngle;
    // For example, alpha 0 and beta 90 give phi 270, and running straight on gives 180 before
    // ClassifyCorner.
    double phi = 180 + beta - alpha;
    phi -= 360 * std::floor(phi / 360);
    phi = ClassifyCorner(float(phi), false);
    // The corner sits at the crossing, at the item's place height, and is turned with the previous
    // piece.
    if (LlParams.CornerElems) MakeLlCorner(float(kx), -LlParams.PlaceHeight, float(kz), alpha, float(phi));
    const double C = LlParams.llCornerShoulderLen, Q = LlParams.ProfileW;
    const double k = (phi == 135 || phi == 225) ? 1.42 : 1;
    // E is how much each piece end gives up to the corner. For example, shoulder 48, width 40 and
    // phi 270: tan 45° = 1, so E = 48 − 20 + 40 = 68. For phi 135 the tan term is 40 × 2.414 / 2 ≈
    // 48.3 and k = 1.42, so E ≈ 56.5.
    double E = C - std::abs(Q * std::tan((360 - phi) / 2 * Deg) / 2) + k * Q;
    if (ToolKind == scene::LlSocle) E = C;
    // Worktop plinths and edging keep their full length, and a trim of 1 or less is skipped.
    if (ToolKind == scene::LlWorktopPlinth || ToolKind == scene::LlEdging || std::abs(E) <= 1) return;
    // The previous piece loses E at its end and the new piece at its start, so both stop short of
    // the corner.
    ResizePieceEnd(prevPiece, float(-E), false);
    ResizePieceEnd(newPiece, float(-E), true);
    if (ToolKind == scene::LlRailing) {
        // A railing gets a joint 1 unit from the corner on each piece; see PlaceAlong for which
        // end the distance runs from.
        const int j1 = MakeJoint(prevPiece, -1, false);
        if (j1 >= 0) PlaceAlong(j1, 1);
        const int j2 = MakeJoint(newPiece, -1, false);
        if (j2 >= 0) PlaceAlong(j2, float(s.SceneObjs[size_t(newPiece)].Depth - 1));
    }
}

// Rebuilds the piece in place through MakeLlSegment on its drawn line, with one end moved by
// delta; a negative delta shortens it. A deleted record, a record that is not a piece, or a result
// shorter than 1 is left alone.
void LongLengthMaker::ResizePieceEnd(int piece, float delta, bool atStart)
{
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount() || !std::isfinite(delta)) return;
    // A copy, because MakeLlSegment rewrites the record and the original values are copied back
    // below.
    const SceneObj old = s.SceneObjs[size_t(piece)];
    if (old.Deleted || !isPieceType(old.Kind)) return;
    // The drawn line of the piece: its centre line moved back by half its width.
    const double t = turnOf(old) * Deg, c = std::cos(t), sn = std::sin(t);
    // Undoes the half-width offset that MakeLlSegment applied, moving back along the right normal
    // times Side.
    const double side = LlParams.Side, half = old.Width / 2.0;
    const double bx = old.X + side * half * sn, bz = old.Z - side * half * c;
    double sx = bx - old.Depth / 2.0 * c, sz = bz - old.Depth / 2.0 * sn;
    double ex = bx + old.Depth / 2.0 * c, ez = bz + old.Depth / 2.0 * sn;
    if (atStart) {
        // At the start the start point moves back by delta. For example, Depth 1000 with delta −68
        // moves it 68 forward, leaving 932.
        sx -= delta * c;
        sz -= delta * sn;
    } else {
        ex += delta * c;
        ez += delta * sn;
    }
    if (old.Depth + delta < 1) return; // nothing would be left of the piece
    // The previous direction equals the piece's own turn, so MakeLlSegment sees no turn. Since the
    // record is rebuilt and not appended, no neighbour is lengthened.
    float angle = float(turnOf(old));
    int index = -1;
    if (!MakeLlSegment(float(sx), float(sz), float(ex), float(ez), old.PlaceHeight, old.Kind,
                       float(old.Height), float(old.Width), piece, true, angle, index))
        return;
    // Rebuilt in place: the record keeps what it is (group, article, material, price) and the
    // lengths the designer added to its first cut piece.
    SceneObj &o = s.SceneObjs[size_t(piece)];
    // Extra length the designer added survives only for a single cut. For example, a first cut of
    // 1020 on Depth 1000 keeps +20, so a new Depth of 932 gives 952.
    const int extra = old.PieceCount == 1 && !old.PieceLen.empty() ? old.PieceLen[0] - old.Depth : 0;
    o.PieceLen = {o.Depth + extra};
    o.PieceCount = 1;
    o.LlGroup = old.LlGroup;
    o.Object = old.Object;
    o.Name = old.Name;
    o.ModelName = old.ModelName;
    o.Art = old.Art;
    o.BaseArt = old.BaseArt;
    o.Price = old.Price;
    o.CurrencyType = old.CurrencyType;
    o.Color = old.Color;
    o.ColorNr = old.ColorNr;
    o.DrawColor = old.DrawColor;
    o.TypeName = old.TypeName;
    o.SubIndex = old.SubIndex;
    o.Depth0 = old.Depth0;
    o.LlSubType = old.LlSubType;
    o.Unit = old.Unit;
    o.Suite = old.Suite;
    o.GroupName = old.GroupName;
    o.DynamicArts = old.DynamicArts;
    // MakeLlSegment deselected everything, so the old selection state is put back.
    o.Selected = old.Selected;
    s.NotifyMeshChanged(piece);
}

// Puts a child record on its parent's centre line, distance units from one end, with the parent's
// height. The direction comes from the child's own turn. When that turn is the piece's plus 180
// (holders, legs) the distance runs from the piece's start; when it equals the piece's turn
// (joints) it runs from the end.
void LongLengthMaker::PlaceAlong(int index, float distance)
{
    scene::Scene &s = *m_scene;
    if (index < 0 || index >= s.SceneCount() || !std::isfinite(distance)) return;
    SceneObj &o = s.SceneObjs[size_t(index)];
    if (o.Parent < 0 || o.Parent >= s.SceneCount()) return;
    const SceneObj &p = s.SceneObjs[size_t(o.Parent)];
    const double th = turnOf(o) * Deg;
    const double t = distance - p.Depth / 2.0;
    o.X = R(p.X - t * std::cos(th));
    o.Z = R(p.Z - t * std::sin(th));
    o.Y = p.Y;
    o.PlaceHeight = p.PlaceHeight;
    s.NotifyMoved(index);
}

// ---------------------------------------------------------------- corner elements

void LongLengthMaker::CornerPath(float turn)
{
    // Builds the plan path of a corner in local coordinates: in along +x from (−L, 0) to the
    // vertex, then out at the deflection angle. With an inner radius and no sharp corners, the
    // vertex is rounded by an arc of m steps. An empty result means there is no bend.
    std::vector<LlPoint> &pts = CornerPathPoints;
    pts.clear();
    const double L = LlParams.llCornerShoulderLen, Rr = std::max(0.0, double(LlParams.llCornerInnerRadius));
    // a is the corner's inside angle in radians; sgn says which way it bends, and b is the angle
    // folded into 0..π. For example, turn 270 gives a = 90° and sgn +1; turn 90 gives a = 270°, so
    // sgn −1 and b = 90°.
    const double a = (360 - turn) * Deg;
    const double sgn = a > Pi ? -1 : 1;
    const double b = sgn < 0 ? 2 * Pi - a : a;
    if (!(b > 0.01 && b < Pi + 0.01) || !std::isfinite(L)) return; // no bend to follow
    // Fewer arc steps for shallower bends. A 90° bend gives R(5 − 0) = 5; a 135° one gives R(5 −
    // 3) = 2; straight on gives −1, raised to 0.
    const int m = LlParams.SharpCorners ? 0 : std::max(0, R(5 - (b - Pi / 2) / (Pi / 12)));
    // c is the tangent length, the distance from the vertex to where the arc meets each leg. The
    // arc's centre sits at (−c, sgn·Rr), so a 90° bend with Rr 10 runs from (−10, 0) to (0, 10).
    const double c = Rr / std::tan(b / 2);
    const double bp = Pi - b;
    pts.push_back({-L, 0});
    if (m > 0) {
        pts.push_back({-c, 0});
        for (int j = 1; j <= m; ++j) {
            const double g = j * bp / m - Pi / 2;
            pts.push_back({Rr * std::cos(g) - c, sgn * (Rr + Rr * std::sin(g))});
        }
    } else {
        pts.push_back({0, 0});
    }
    // The outgoing end lies L from the vertex at the deflection bp = π − b: (0, L) for turn 270,
    // (0, −L) for turn 90.
    pts.push_back({L * std::cos(bp), sgn * L * std::sin(bp)});
}

// Sweeps LlProfile along CornerPathPoints into a record at (x, y, z) turned by angle. CornerPath
// and MakeProfile must have run first; the result is −1 when the profile has fewer than 3 points,
// the path fewer than 2, or the input is not finite.
int LongLengthMaker::SweepCorner(float x, float y, float z, float angle, RgbLong colour, RgbLong penColour,
                                 int target, int parent, bool caps)
{
    scene::Scene &s = *m_scene;
    const std::vector<LlPoint> &path = CornerPathPoints;
    if (LlProfile.size() < 3 || path.size() < 2 || !finite({x, y, z, angle})) return -1;
    std::vector<LlPoint> pr = LlProfile;
    if (signedArea(pr) < 0) std::reverse(pr.begin(), pr.end());
    const size_t n = pr.size(), m = path.size();
    // Directions of the path's segments; a section at each point across the mean direction, widened
    // so that the item keeps its width through the bend (a mitre).
    std::vector<double> dir(m - 1);
    // dir[j] is the direction of path segment j; the end sections use their only segment, and
    // inner sections use the mean of the two.
    for (size_t j = 0; j + 1 < m; ++j)
        dir[j] = std::atan2(path[j + 1].y - path[j].y, path[j + 1].x - path[j].x);
    std::vector<std::vector<Vec3f>> sec(m);
    double xmin = pr[0].x, xmax = xmin;
    for (const LlPoint &q : pr) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
    }
    for (size_t j = 0; j < m; ++j) {
        double o, scale = 1;
        if (j == 0)
            o = dir[0];
        else if (j + 1 == m)
            o = dir[j - 1];
        else {
            double d = dir[j] - dir[j - 1];
            while (d > Pi)
                d -= 2 * Pi;
            while (d < -Pi)
                d += 2 * Pi;
            o = dir[j - 1] + d / 2;
            // At an inner point the section is stretched by 1/cos(half the turn), so the walls
            // keep their width through a mitre: a 90° sharp corner gives 1/cos 45° ≈ 1.414. The
            // 0.05 floor stops a near-reversal from blowing up.
            scale = 1 / std::max(0.05, std::cos(d / 2));
        }
        // Across the path: the profile's x goes to the left normal, as along a piece (+x to +Z for
        // a piece along +X).
        const double nx = -std::sin(o) * scale, nz = std::cos(o) * scale;
        // Path y becomes scene Z, and the profile's height becomes negative scene Y, as in
        // ExtrudeProfile.
        for (const LlPoint &q : pr)
            sec[j].push_back(Vec3f{float(path[j].x + q.x * nx), float(-q.y), float(path[j].y + q.x * nz)});
    }
    const bool rebuild = target >= 0 && target < s.SceneCount();
    const int index = rebuild ? target : s.AppendObj();
    if (index < 0) return -1;
    SceneObj &o = s.SceneObjs[size_t(index)];
    o.Faces.clear();
    o.EdgeStart.clear();
    o.EdgeEnd.clear();
    for (size_t j = 0; j + 1 < m; ++j)
        for (size_t k = 0; k < n; ++k) {
            const size_t k2 = (k + 1) % n;
            // The faces are wound as in ExtrudeProfile, so the counter-clockwise profile makes
            // them face outward.
            o.Faces.push_back(face({sec[j + 1][k], sec[j][k], sec[j][k2], sec[j + 1][k2]}));
            addEdge(o, sec[j][k], sec[j + 1][k]);
        }
    for (size_t k = 0; k < n; ++k) {
        // Profile outlines at both ends, so an uncapped corner still shows where it meets the
        // pieces.
        addEdge(o, sec[0][k], sec[0][(k + 1) % n]);
        addEdge(o, sec[m - 1][k], sec[m - 1][(k + 1) % n]);
    }
    if (caps) {
        ObjFace first, last;
        for (size_t k = 0; k < n; ++k) {
            // The first cap takes the points in reverse so that both caps face outward.
            first.V.push_back(sec[0][n - 1 - k]);
            last.V.push_back(sec[m - 1][k]);
        }
        o.Faces.push_back(first);
        o.Faces.push_back(last);
    }
    o.FaceCount = int(o.Faces.size());
    for (ObjView &v : o.Views)
        v.clearLines();
    // Plan: the two polylines at the profile's smallest and largest x (v is minus scene Z).
    for (double px : {xmin, xmax}) {
        // The point helper repeats the section's direction and mitre scale, so the plan lines
        // follow the mesh's outer walls exactly.
        for (size_t j = 0; j + 1 < m; ++j) {
            auto pt = [&](size_t i) {
                double o2 = i == 0 ? dir[0] : (i + 1 == m ? dir[i - 1] : 0);
                double scale = 1;
                if (i > 0 && i + 1 < m) {
                    double d = dir[i] - dir[i - 1];
                    while (d > Pi)
                        d -= 2 * Pi;
                    while (d < -Pi)
                        d += 2 * Pi;
                    o2 = dir[i - 1] + d / 2;
                    scale = 1 / std::max(0.05, std::cos(d / 2));
                }
                return std::pair<float, float>{float(path[i].x - px * std::sin(o2) * scale),
                                               float(-(path[i].y + px * std::cos(o2) * scale))};
            };
            const auto a = pt(j), b = pt(j + 1);
            o.Views[0].addLine(a.first, a.second, b.first, b.second);
        }
    }
    // Only the plan carries lines; every other view gets a single zero-length line.
    for (int v = 1; v < scene::ViewCount; ++v)
        zeroLine(o.Views[size_t(v)]);
    o.Quarter = o.AngleRest = o.AngleTotal = 0;
    BoxToOutlines(s, FacesBox(o), o);
    o.DrawColor = penColour;
    o.Color = colour;
    const int turn = R(angle);
    if (turn != 0) {
        TurnRecord(s, index, turn);
        s.SceneObjs[size_t(index)].AngleTotal = turn;
    }
    SceneObj &f = s.SceneObjs[size_t(index)];
    f.X = R(x);
    f.Y = R(y);
    f.Z = R(z);
    // PlaceHeight is the opposite of scene Y, matching ExtrudeProfile.
    f.PlaceHeight = -y;
    f.Parent = parent;
    f.IsPart = parent >= 0;
    return index;
}

// Makes a corner element at (x, z) for the current tool kind, turned by angle, with turn as its
// class (90, 135, 225 or 270). It fails when the corner profile or path is empty.
bool LongLengthMaker::MakeLlCorner(float x, float minusPlaceHeight, float z, float angle, float turn)
{
    scene::Scene &s = *m_scene;
    float q = LlParams.ProfileW;
    MakeProfile(ToolKind, LlParams.ProfileH, q, true);
    if (LlProfile.size() < 3 || !(LlParams.ProfileH > 0) || !(q > 0)) return false;
    CornerPath(turn);
    if (CornerPathPoints.size() < 2) return false;
    // Corners get a pen darker than the piece's, and kinds 35 and 55 also a slightly darker fill.
    const RgbLong pen = scaled(LlParams.PenColor, 0.79);
    RgbLong colour = LlParams.defaultcolor;
    if (ToolKind == 35 || ToolKind == 55) colour = scaled(colour, 0.95);
    // Every kind except 45 closes the ends of its corner with caps.
    const int i = SweepCorner(x, minusPlaceHeight, z, angle, colour, pen, -1, -1, ToolKind != 45);
    if (i < 0) return false;
    SceneObj &o = s.SceneObjs[size_t(i)];
    // Depth holds the corner class, not a length; LlRowOf writes it as the row's depth and
    // LoadLlFromOrder reads it back as the turn.
    o.Depth = R(turn);
    o.LlGroup = s.LlGroupCount;
    o.Source = scene::KindLlCorner;
    // Currency always comes from the 90 slot, whichever slot provides the article below.
    o.CurrencyType = companion(LlCorner90Art).CurrencyType;
    o.LlSubType = LlParams.Aluminium ? 1 : 0;
    o.Color = colour;
    o.ColorNr = LlParams.defaultcolornr;
    o.Unit = 1;
    o.Height = R(LlParams.ProfileH);
    o.Width = R(q);
    const int phi = R(turn);
    const LlCompanion *art = nullptr;
    // The article slot: kind 45 uses the 90 slot for 90 and 270 and the 135 slot otherwise, and
    // kind 35 uses the 90 slot for an inner turn. The other kinds map 270 to the 90 slot, 225 to
    // 135, 135 to 225, and anything else to 270.
    if (ToolKind == 45) {
        o.TypeName = QStringLiteral("Поворотные элементы");
        o.Kind = scene::KindLlCorner;
        art = &companion(phi == 90 || phi == 270 ? LlCorner90Art : LlCorner135Art);
    } else {
        o.TypeName = QStringLiteral("Углы");
        if (ToolKind == 35) {
            const bool inner = (phi < 180 && LlParams.Side > 0) || (phi > 180 && LlParams.Side < 0);
            art = &companion(inner ? LlCorner90Art : LlCorner135Art);
        } else {
            art = &companion(phi == 270   ? LlCorner90Art
                             : phi == 225 ? LlCorner135Art
                             : phi == 135 ? LlCorner225Art
                                          : LlCorner270Art);
        }
        o.Kind = std::uint8_t(ToolKind == 55   ? scene::KindEdgingCorner
                              : ToolKind == 60 ? scene::KindSocleCorner
                                               : scene::KindPlinthCorner);
    }
    o.Object = art->Nr;
    o.Art = art->Art;
    o.BaseArt = art->Art;
    o.Name = art->Name;
    o.Price = art->Price;
    // LlParam carries the companion's set number.
    o.LlParam = art->SetNr;
    if (s.hasWorkspace()) {
        try {
            if (const auto obj = s.workspace().catalogue().object(LlParams.Nr)) {
                // Suite is the object's group number here, while MakeLlSegment uses the group
                // row's suite.
                o.Suite = obj->group;
                const GroupInfo g = groupOf(s.workspace().database(), obj->group);
                if (g.named) o.GroupName = g.name;
            }
        } catch (const std::exception &e) {
            MakerMessage(QString::fromUtf8(e.what()), QStringLiteral("Ошибка"));
        }
    }
    announce(s, i, true);
    return true;
}

// ---------------------------------------------------------------- railings

int LongLengthMaker::MakeHolder(float angle, int piece)
{
    // Makes one holder for a piece: a ring of diameter ProfileW + 2 × thickness and holderLen
    // long, plus a stem when the model gives a tube. It is turned by angle + 180 and parented to
    // the piece, and returns −1 when ring size or length is not positive. For example, width 40
    // and thickness 3 give a ring of 46.
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount() || !std::isfinite(angle)) return -1;
    const LlParamSet &p = LlParams;
    float D = p.ProfileW + 2 * p.llHolderThickness;
    if (!(D > 0) || !(p.llHolderLen > 0)) return -1;
    MakeProfile(45, D, D, false);
    // ExtrudeProfile turns by m_segmentAngle, so it is zeroed to build the ring unturned and
    // restored for the caller's chain.
    const float saved = m_segmentAngle;
    m_segmentAngle = 0;
    const RgbLong pen = scaled(s.SceneObjs[size_t(piece)].DrawColor, 0.79);
    const int i = ExtrudeProfile(-p.llHolderLen / 2, 0, p.llHolderLen / 2, 0, 0, 45, D, D, p.defaultcolor,
                                 pen, -1, piece, false, false);
    m_segmentAngle = saved;
    if (i < 0) return -1;
    SceneObj &o = s.SceneObjs[size_t(i)];
    o.LlGroup = s.LlGroupCount;
    o.IsPart = true;
    // The stem, from the ring to the wall.
    float td = p.llHolderTubeDiameter;
    if (td > 0 && p.llHolderTubeLen > 0) {
        MakeProfile(45, td, td, false);
        std::vector<LlPoint> pr = LlProfile;
        // The stem runs along +Z from the ring's surface. For example, D 46 and tube length 50
        // give z from 23 to 73.
        const double z0 = D / 2.0, z1 = D / 2.0 + p.llHolderTubeLen;
        // The stem: the tube's cross-section (x along the piece, y up, centred on the ring's axis)
        // drawn from the ring across to the side of the drawn line, which the holder's half turn
        // brings behind the railing.
        for (size_t k = 0; k < pr.size(); ++k) {
            const LlPoint &a = pr[k], &b = pr[(k + 1) % pr.size()];
            const float ay = float(-a.y), by = float(-b.y);
            // The stem's side faces get no caps and no extra edges; only the plan and side views
            // draw its outline.
            o.Faces.push_back(face({Vec3f{float(a.x), ay, float(z0)}, Vec3f{float(a.x), ay, float(z1)},
                                    Vec3f{float(b.x), by, float(z1)}, Vec3f{float(b.x), by, float(z0)}}));
        }
        o.FaceCount = int(o.Faces.size());
        const float w = p.ProfileW / 2, e0 = float(z0), e1 = float(z1);
        // Plan (v = -Z): a band ProfileW wide from the ring towards the drawn line.
        o.Views[0].addLine(-w, -e0, -w, -e1);
        // The plan band is open on the ring side, where the ring's outline already closes it.
        o.Views[0].addLine(-w, -e1, w, -e1);
        o.Views[0].addLine(w, -e1, w, -e0);
        for (int v : {2, 4}) {
            const float sg = v == 2 ? 1.f : -1.f;
            o.Views[size_t(v)].addLine(sg * e0, -w, sg * e1, -w);
            o.Views[size_t(v)].addLine(sg * e1, -w, sg * e1, w);
            o.Views[size_t(v)].addLine(sg * e1, w, sg * e0, w);
        }
        BoxToOutlines(s, FacesBox(o), o);
    }
    o.TypeName = QStringLiteral("держатели");
    o.Kind = o.Source = scene::KindLlHolder;
    const LlCompanion &h = companion(LlHolderArt);
    o.Object = h.Nr;
    o.LlParam = h.SetNr;
    o.Art = o.BaseArt = h.Art;
    o.Name = h.Name;
    o.Price = h.Price;
    o.CurrencyType = h.CurrencyType;
    o.Color = p.defaultcolor;
    o.ColorNr = p.defaultcolornr;
    o.Unit = 1;
    if (s.hasWorkspace()) {
        try {
            if (const auto obj = s.workspace().catalogue().object(p.Nr)) {
                o.Suite = obj->group;
                const GroupInfo g = groupOf(s.workspace().database(), obj->group);
                if (g.named) o.GroupName = g.name;
            }
        } catch (const std::exception &e) {
            MakerMessage(QString::fromUtf8(e.what()), QStringLiteral("Ошибка"));
        }
    }
    // The half turn means PlaceAlong measures a holder's distance from the piece's start.
    const int turn = R(angle + 180);
    TurnRecord(s, i, turn);
    s.SceneObjs[size_t(i)].AngleTotal = turn;
    announce(s, i, true);
    return i;
}

// Spreads holders over the piece between llIntervalHolderFromBegin at each end, at most
// llMaxDistBetwHoldersOrLeggs apart. For example, L 3000, interval 100 and spacing 900 give a span
// of 2800: n = 3, raised to 4 because 2800 > 2700. The step is 700, so holders stand at 100, 800,
// 1500, 2200 and 2900.
void LongLengthMaker::PlaceHolders(int piece)
{
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount()) return;
    const LlParamSet &p = LlParams;
    const double L = s.SceneObjs[size_t(piece)].Depth;
    const double f = L - 2 * p.llIntervalHolderFromBegin, maxd = p.llMaxDistBetwHoldersOrLeggs;
    if (!(f > 0)) return;
    int n, first = 0;
    double step;
    if (!(maxd > 0)) {
        // No spacing given: a holder at each end of the span.
        n = 1;
        // With n 1 and step f, the loop puts holders exactly at the two ends of the span.
        step = f;
    } else {
        // n is the span over the spacing, rounded up, and never more than MaxAlong.
        n = int(std::min(f / maxd, double(MaxAlong)));
        if (f > n * maxd && n < MaxAlong) ++n;
        if (n == 0) return;
        step = R(f / n);
        // A span shorter than half the spacing gets one holder in its middle: f 300 with spacing
        // 900 gives step 150, and starting at i = 1 places a single holder at interval + 150.
        if (f < maxd / 2) {
            step = f / 2;
            first = 1;
        }
    }
    const double turn = turnOf(s.SceneObjs[size_t(piece)]);
    // The loop makes n + 1 holders from i = 0; the first holder that fails stops the rest.
    for (int i = first; i <= n; ++i) {
        const int h = MakeHolder(float(turn), piece);
        if (h < 0) return;
        PlaceAlong(h, float(p.llIntervalHolderFromBegin + i * step));
    }
}

// Makes a faceless marker record at the piece's place: its side views copy the piece's profile,
// and its plan is a line across the piece's width with an outline 50 either side along it.
// acrossOrigin builds it unturned; LoadLlFromOrder uses that and turns the record itself
// afterwards.
int LongLengthMaker::MakeJoint(int piece, int target, bool acrossOrigin)
{
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount()) return -1;
    const bool rebuild = target >= 0 && target < s.SceneCount();
    const int i = rebuild ? target : s.AppendObj();
    if (i < 0) return -1;
    const SceneObj p = s.SceneObjs[size_t(piece)];
    SceneObj &o = s.SceneObjs[size_t(i)];
    o.Faces.clear();
    o.FaceCount = 0;
    o.EdgeStart.clear();
    o.EdgeEnd.clear();
    for (ObjView &v : o.Views)
        v.clearLines();
    o.Views[2] = p.Views[2];
    o.Views[4] = p.Views[4];
    // View 4 is rebuilt from view 2, mirrored in x, line by line.
    for (int j = 0; j < o.Views[4].lineCount(); ++j) {
        o.Views[4].StX[size_t(j)] = -p.Views[2].StX[size_t(j)];
        o.Views[4].EnX[size_t(j)] = -p.Views[2].EnX[size_t(j)];
        o.Views[4].StY[size_t(j)] = p.Views[2].StY[size_t(j)];
        o.Views[4].EnY[size_t(j)] = p.Views[2].EnY[size_t(j)];
    }
    // When the piece's two profile views differ in line count, view 4 becomes a plain copy of view
    // 2.
    if (p.Views[2].lineCount() != o.Views[4].lineCount()) o.Views[4] = p.Views[2];
    const double W = p.Width;
    // Plan: a line across the piece; the outline a band of 50 mm either side of it.
    const double th = acrossOrigin ? 0 : turnOf(p) * Deg;
    // u runs along the piece and n across it. For example, turn 0 and W 40 give a plan line from z
    // −20 to z 20, and an outline from x −50 to 50.
    const double ux = std::cos(th), uz = std::sin(th), nx = -uz, nz = ux;
    const double ax = -W / 2 * nx, az = -W / 2 * nz, bx = W / 2 * nx, bz = W / 2 * nz;
    o.Views[0].addLine(float(ax), float(-az), float(bx), float(-bz));
    double minH = 1e9, maxH = -1e9, minV = 1e9, maxV = -1e9;
    for (double sgn : {-1.0, 1.0})
        for (double e : {-50.0, 50.0}) {
            const double px = sgn * W / 2 * nx + e * ux, pz = sgn * W / 2 * nz + e * uz;
            minH = std::min(minH, px);
            maxH = std::max(maxH, px);
            minV = std::min(minV, pz);
            maxV = std::max(maxV, pz);
        }
    o.Views[0].Outline = {scene::Pt2f{float(minH), float(minV)}, scene::Pt2f{float(maxH), float(minV)},
                          scene::Pt2f{float(maxH), float(maxV)}, scene::Pt2f{float(minH), float(maxV)}};
    for (int j = 0; j < 4; ++j)
        o.Footprint[size_t(j)] = {o.Views[0].Outline[size_t(j)].h, o.Views[0].Outline[size_t(j)].v};
    const float y0 = p.Views[1].lineCount() > 0 ? p.Views[1].StY[0] : 0.f;
    const float y1 = p.Views[1].lineCount() > 1 ? p.Views[1].EnY[1] : float(p.Height);
    for (int v : {1, 3}) {
        o.Views[size_t(v)].addLine(0, y0, 0, y1);
        o.Views[size_t(v)].Outline = {scene::Pt2f{0, y0}, scene::Pt2f{0, y0}, scene::Pt2f{0, y1},
                                      scene::Pt2f{0, y1}};
    }
    o.Views[2].Outline = p.Views[2].Outline;
    o.Views[4].Outline = p.Views[4].Outline;
    zeroLine(o.Views[5]);
    zeroLine(o.Views[6]);
    o.DrawColor = scaled(p.DrawColor, 0.79);
    const LlCompanion &j = companion(LlJointArt);
    o.Object = j.Nr;
    o.LlParam = j.SetNr;
    o.Art = o.BaseArt = j.Art;
    o.Name = j.Name;
    o.Price = j.Price;
    o.CurrencyType = j.CurrencyType;
    // The turn is copied from the piece, which makes PlaceAlong measure a joint's distance from
    // the piece's end.
    o.Quarter = acrossOrigin ? 0 : p.Quarter;
    o.AngleRest = acrossOrigin ? 0 : p.AngleRest;
    o.AngleTotal = acrossOrigin ? 0 : p.AngleTotal;
    o.LlGroup = p.LlGroup;
    o.PlaceHeight = p.PlaceHeight;
    o.X = p.X;
    o.Y = p.Y;
    o.Z = p.Z;
    o.IsPart = true;
    o.Parent = piece;
    o.Unit = 1;
    o.Kind = scene::KindLlJoint;
    o.Source = 0;
    o.Height = p.Height;
    o.Width = p.Width;
    // Depth 0: a joint adds no length; CutRailing only reads its position.
    o.Depth = 0;
    announce(s, i, !rebuild);
    return i;
}

// Puts joints at holder positions so that no cut between joints runs past the stock length. For
// example, stock 2000 and holders at 100, 800, 1500, 2200, 2900: at 2200 the run from 0 exceeds
// 2000, so a joint goes at the previous holder, 1500, and 2900 − 1500 stays under the limit.
void LongLengthMaker::PlaceJoints(int piece)
{
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount()) return;
    const double stock = LlParams.StockLen;
    if (!(stock > 0)) return;
    // The holders of the piece by their distance from its start.
    std::vector<double> at;
    // Only records after the piece are searched; PlaceHolders appends them there.
    for (int k = piece + 1; k < s.SceneCount(); ++k) {
        const SceneObj &h = s.SceneObjs[size_t(k)];
        if (h.Deleted || h.Kind != scene::KindLlHolder || h.Parent != piece) continue;
        at.push_back(R(alongPiece(s.SceneObjs[size_t(piece)], h.X, h.Z)));
    }
    std::sort(at.begin(), at.end());
    double last = 0, previous = 0;
    for (double r : at) {
        if (r - last > stock && previous > last) {
            const int j = MakeJoint(piece, -1, false);
            // Joints measure from the piece's end, so Depth − previous puts the joint at distance
            // previous from the start.
            if (j >= 0) PlaceAlong(j, float(s.SceneObjs[size_t(piece)].Depth - previous));
            last = R(previous);
        }
        previous = r;
    }
}

// ---------------------------------------------------------------- bases

int LongLengthMaker::MakeLeg(int piece, int target, bool withTop, bool noTurn, bool endLeg)
{
    // Makes a square leg column ProfileW wide from leg foot to profile top, parented to the piece
    // and placed at its centre. For example, leg height 100, profile height 20 and width 40 give x
    // and z ±20, and profile y from −80 to 20. withTop adds the top face; noTurn leaves it
    // unturned for the loader.
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount()) return -1;
    const LlParamSet &p = LlParams;
    const double w = p.ProfileW / 2, y0 = -(p.llLegHeight - p.ProfileH), y1 = p.ProfileH;
    if (!(w > 0) || !(y1 > y0)) return -1;
    const bool rebuild = target >= 0 && target < s.SceneCount();
    const int i = rebuild ? target : s.AppendObj();
    if (i < 0) return -1;
    // A copy of the piece, taken after AppendObj, for its colour and position.
    const SceneObj piecePrev = s.SceneObjs[size_t(piece)];
    SceneObj &o = s.SceneObjs[size_t(i)];
    o.Faces.clear();
    o.EdgeStart.clear();
    o.EdgeEnd.clear();
    auto v = [](double x, double y, double z) { return Vec3f{float(x), float(-y), float(z)}; };
    const Vec3f b0 = v(-w, y0, -w), b1 = v(w, y0, -w), b2 = v(w, y0, w), b3 = v(-w, y0, w);
    const Vec3f t0 = v(-w, y1, -w), t1 = v(w, y1, -w), t2 = v(w, y1, w), t3 = v(-w, y1, w);
    o.Faces.push_back(face({b0, t0, t1, b1}));
    o.Faces.push_back(face({b1, t1, t2, b2}));
    o.Faces.push_back(face({b2, t2, t3, b3}));
    o.Faces.push_back(face({b3, t3, t0, b0}));
    if (withTop) o.Faces.push_back(face({t0, t3, t2, t1}));
    o.FaceCount = int(o.Faces.size());
    const Vec3f bs[] = {b0, b1, b2, b3}, ts[] = {t0, t1, t2, t3};
    for (int k = 0; k < 4; ++k) {
        addEdge(o, bs[k], ts[k]);
        addEdge(o, bs[k], bs[(k + 1) % 4]);
        addEdge(o, ts[k], ts[(k + 1) % 4]);
    }
    for (ObjView &view : o.Views)
        view.clearLines();
    const float fw = float(w), fy0 = float(y0), fy1 = float(y1);
    auto rect = [](ObjView &view, float h0, float v0, float h1, float v1) {
        view.addLine(h0, v0, h1, v0);
        view.addLine(h1, v0, h1, v1);
        view.addLine(h1, v1, h0, v1);
        view.addLine(h0, v1, h0, v0);
    };
    rect(o.Views[0], -fw, -fw, fw, fw);
    for (int k = 1; k <= 4; ++k)
        rect(o.Views[size_t(k)], -fw, fy0, fw, fy1);
    zeroLine(o.Views[5]);
    zeroLine(o.Views[6]);
    o.Quarter = o.AngleRest = o.AngleTotal = 0;
    BoxToOutlines(s, FacesBox(o), o);
    o.Width = R(p.ProfileW);
    o.Height = R(p.ProfileH);
    o.Depth = R(p.llLegHeight);
    // End legs take the 90 corner companion's article and middle legs the holder's; currency
    // always comes from the 90 corner slot.
    const LlCompanion &art = companion(endLeg ? LlCorner90Art : LlHolderArt);
    o.Art = o.BaseArt = art.Art;
    o.Name = art.Name;
    o.Price = art.Price;
    o.Object = art.Nr;
    o.LlParam = art.SetNr;
    o.CurrencyType = companion(LlCorner90Art).CurrencyType;
    o.DrawColor = p.PenColor;
    o.Color = piecePrev.Color;
    o.ColorNr = piecePrev.ColorNr;
    o.Kind = endLeg ? scene::KindLegEnd : scene::KindLegMiddle;
    o.Source = scene::SourceLegs;
    o.LlGroup = s.LlGroupCount;
    o.IsPart = true;
    o.Parent = piece;
    o.Unit = 1;
    o.X = piecePrev.X;
    o.Y = piecePrev.Y;
    o.Z = piecePrev.Z;
    o.PlaceHeight = piecePrev.PlaceHeight;
    if (!noTurn) {
        // The half turn means PlaceAlong measures a leg's distance from the piece's start.
        const int turn = R(turnOf(piecePrev) + 180);
        TurnRecord(s, i, turn);
        s.SceneObjs[size_t(i)].AngleTotal = turn;
    }
    announce(s, i, !rebuild);
    return i;
}

// Shortens the bar by ProfileW at each end, stands an end leg in each freed space unless a leg
// already stands there, then spreads middle legs and cuts the bar between them. Pieces not longer
// than twice the width are left alone.
void LongLengthMaker::PlaceLegs(int piece)
{
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount()) return;
    const LlParamSet &p = LlParams;
    const double W = p.ProfileW, maxd = p.llMaxDistBetwHoldersOrLeggs;
    const double L = s.SceneObjs[size_t(piece)].Depth;
    if (!(W > 0) || !(L > 2 * W)) return;
    int n = maxd > 0 ? int(std::min(L / maxd, double(MaxAlong))) : 0;
    // The bar runs between the legs at its two ends.
    ResizePieceEnd(piece, float(-W), true);
    // Both ends give up W, so a 3000 piece with W 40 becomes a 2920 bar.
    ResizePieceEnd(piece, float(-W), false);
    // A leg at each end unless one stands there already (the end leg of the piece before).
    auto legNear = [&](double x, double z) {
        // Any live leg in the whole scene within 20 counts, such as the end leg of the piece
        // before.
        for (int k = 0; k < s.SceneCount(); ++k) {
            const SceneObj &o = s.SceneObjs[size_t(k)];
            if (o.Deleted || (o.Kind != scene::KindLegMiddle && o.Kind != scene::KindLegEnd)) continue;
            if (std::hypot(o.X - x, o.Z - z) <= 20) return true;
        }
        return false;
    };
    const double D = s.SceneObjs[size_t(piece)].Depth;
    // Positions from the bar's start: −W/2 and D + W/2 centre each end leg in the freed W. For
    // example, W 40 and D 2920 give −20 and 2940.
    for (double a : {-W / 2, D + W / 2}) {
        const SceneObj &pc = s.SceneObjs[size_t(piece)];
        const double t = turnOf(pc) * Deg;
        const double x = pc.X + (a - D / 2) * std::cos(t), z = pc.Z + (a - D / 2) * std::sin(t);
        if (legNear(x, z)) continue;
        const int leg = MakeLeg(piece, -1, true, false, true);
        if (leg < 0) return;
        PlaceAlong(leg, float(a));
    }
    // n is now L over the spacing, rounded up. L is the length before shortening.
    if (maxd > 0 && L - n * maxd > 0 && n < MaxAlong) ++n;
    if (n > 0) {
        // The step is a multiple of 5. For example, L 3000, W 40 and n 4 give 5 × R(148) = 740, so
        // middle legs stand at 720, 1460 and 2200, n − 1 of them.
        const double step = 5 * R((L - W) * 0.2 / n);
        double t = std::trunc(-W / 2);
        for (int i = 1; i <= n - 1; ++i) {
            const int leg = MakeLeg(piece, -1, false, false, false);
            if (leg < 0) break;
            t = R(t + step);
            PlaceAlong(leg, float(t));
        }
    }
    CutBase(piece);
}

// ---------------------------------------------------------------- fences

void LongLengthMaker::AddFenceRails(int index, RgbLong colour)
{
    // Turns a fence piece into two rails with balusters: the existing section is copied r higher,
    // and balusters of tube diameter fill the gap. Finally the record is turned by m_segmentAngle,
    // which ExtrudeProfile skipped for fences.
    scene::Scene &s = *m_scene;
    if (index < 0 || index >= s.SceneCount()) return;
    const LlParamSet &p = LlParams;
    SceneObj &o = s.SceneObjs[size_t(index)];
    const int H = R(p.ProfileH);
    const double r = p.llLegHeight - p.ProfileH;
    // The top rail: every face and every side line raised by r.
    const size_t faces = o.Faces.size();
    // Only the faces and edges that existed before the loop are copied; the copies are raised by
    // r, which is negative scene Y.
    for (size_t k = 0; k < faces; ++k) {
        ObjFace f = o.Faces[k];
        for (Vec3f &v : f.V)
            v.y -= float(r);
        o.Faces.push_back(f);
    }
    const size_t edges = o.EdgeStart.size();
    for (size_t k = 0; k < edges; ++k) {
        Vec3f a = o.EdgeStart[k], b = o.EdgeEnd[k];
        a.y -= float(r);
        b.y -= float(r);
        addEdge(o, a, b);
    }
    for (int v = 1; v <= 4; ++v) {
        ObjView &view = o.Views[size_t(v)];
        const int lines = view.lineCount();
        for (int k = 0; k < lines; ++k)
            view.addLine(view.StX[size_t(k)], view.StY[size_t(k)] + float(r), view.EnX[size_t(k)],
                         view.EnY[size_t(k)] + float(r));
    }
    // The balusters between the rails.
    const double maxd = p.llMaxDistBetwHoldersOrLeggs;
    const int e = R(p.llHolderTubeDiameter / 2);
    // Balusters need both a spacing and a tube diameter that rounds to at least 1 on each side.
    if (maxd > 0 && e > 0) {
        const int d = R(maxd / 2.5);
        const double L = o.Depth;
        // A margin d = R(maxd / 2.5) at each end. For example, L 3000 and spacing 1000 give d 400
        // and a span of 2200; R(2.2) = 2 is raised to 3, the step is 733, and balusters stand at
        // −1100, −367, 366 and 1099.
        int m = R(std::min((L - 2 * d) / maxd, double(MaxAlong)));
        if (L - 2 * d > m * maxd && m < MaxAlong) ++m;
        if (m > 0) {
            const int step = R((L - 2 * d) / m);
            const int A = R(-L / 2 + d);
            // Each baluster runs from the lower rail's top at H up to legHeight − ProfileH, where
            // the raised rail starts: profile 40 and leg 900 give 40 to 860.
            const float yb = float(H), yt = float(R(p.ProfileH + p.llLegHeight - 2 * p.ProfileH));
            for (int K = 0; K <= m; ++K) {
                const float x0 = float(A + step * K - e), x1 = float(A + step * K + e);
                const Vec3f a{x0, -yb, 0}, b{x1, -yb, 0}, c{x1, -yt, 0}, dd{x0, -yt, 0};
                o.Faces.push_back(face({a, b, c, dd}));
                // Each baluster is a flat quad at z 0, added in both windings so it shows from
                // either side.
                o.Faces.push_back(face({a, dd, c, b}));
                addEdge(o, a, dd);
                addEdge(o, b, c);
                for (int v : {1, 3}) {
                    o.Views[size_t(v)].addLine(x0, yb, x0, yt);
                    o.Views[size_t(v)].addLine(x1, yb, x1, yt);
                }
            }
            for (int v : {2, 4}) {
                o.Views[size_t(v)].addLine(float(-e), yb, float(-e), yt);
                o.Views[size_t(v)].addLine(float(e), yb, float(e), yt);
            }
        }
    }
    o.FaceCount = int(o.Faces.size());
    o.Color = colour;
    BoxToOutlines(s, FacesBox(o), o);
    const int turn = R(m_segmentAngle);
    if (turn != 0) {
        // The centre is saved before the turn and put back after it, so turning cannot move the
        // fence.
        const int x = o.X, z = o.Z;
        TurnRecord(s, index, turn);
        SceneObj &t = s.SceneObjs[size_t(index)];
        t.AngleTotal = turn;
        t.X = x;
        t.Z = z;
    }
}

// ---------------------------------------------------------------- cut lengths

void LongLengthMaker::CutLengths()
{
    // Fills the cut lists for the group being built, according to the tool kind; other kinds keep
    // the single cut that MakeLlSegment set.
    scene::Scene &s = *m_scene;
    const int g = s.LlGroupCount;
    switch (ToolKind) {
    case scene::LlEdging:
        CutEdging();
        break;
    case scene::LlWorktopPlinth:
        CutDeskPlinthLengths();
        break;
    case scene::LlBase:
    case scene::LlRailing:
        for (int i = 0; i < s.SceneCount(); ++i) {
            const SceneObj &o = s.SceneObjs[size_t(i)];
            if (o.Deleted || o.LlGroup != g || o.Kind != ToolKind) continue;
            if (ToolKind == scene::LlBase)
                CutBase(i);
            else
                CutRailing(i);
        }
        break;
    default:
        break;
    }
}

// Cuts the railing at its joints: each joint's distance from the start gives one cut from the
// previous cut point. Positions of 0, 9 or less, or not beyond the last cut are skipped, and so is
// a rest of 9 or less. For example, Depth 3000 with one joint at 1500 gives 1500 and 1500; a joint
// 1 from either end adds no cut.
void LongLengthMaker::CutRailing(int piece)
{
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount()) return;
    SceneObj &p = s.SceneObjs[size_t(piece)];
    std::vector<int> at;
    for (int k = piece + 1; k < s.SceneCount(); ++k) {
        const SceneObj &j = s.SceneObjs[size_t(k)];
        if (j.Deleted || j.Kind != scene::KindLlJoint || j.Parent != piece || j.LlGroup != p.LlGroup)
            continue;
        const int r = R(alongPiece(p, j.X, j.Z));
        if (r != 0) at.push_back(r);
    }
    std::sort(at.begin(), at.end());
    std::vector<int> len;
    int last = 0;
    for (int r : at)
        if (r > 9 && r > last) {
            len.push_back(r - last);
            last = r;
        }
    if (p.Depth - last > 9) len.push_back(p.Depth - last);
    // A piece without usable joints stays one cut of its full length.
    if (len.empty()) len.push_back(p.Depth);
    p.PieceLen = len;
    p.PieceCount = int(len.size());
}

// Cuts the bar into the spans between the sides of the legs that stand on it; legs outside the bar
// are skipped. For example, a 2920 bar with end legs at −20 and 2940 and middle legs at 720, 1460
// and 2200 (width 40) gives four cuts of 700.
void LongLengthMaker::CutBase(int piece)
{
    scene::Scene &s = *m_scene;
    if (piece < 0 || piece >= s.SceneCount()) return;
    SceneObj &p = s.SceneObjs[size_t(piece)];
    // The bar is cut between the legs that stand on it: the spans between their sides.
    std::vector<std::pair<double, double>> legs;
    for (int k = 0; k < s.SceneCount(); ++k) {
        const SceneObj &l = s.SceneObjs[size_t(k)];
        if (l.Deleted || l.Parent != piece || (l.Kind != scene::KindLegMiddle && l.Kind != scene::KindLegEnd))
            continue;
        const double c = alongPiece(p, l.X, l.Z), w = l.Width / 2.0;
        legs.push_back({c - w, c + w});
    }
    std::sort(legs.begin(), legs.end());
    std::vector<int> len;
    double from = 0;
    for (const auto &[a, b] : legs) {
        if (b <= from || a >= p.Depth) continue;
        const int span = R(a - from);
        if (span > 0) len.push_back(span);
        // Overlapping legs never move the cut point back.
        from = std::max(from, b);
    }
    const int rest = R(p.Depth - from);
    if (rest > 0) len.push_back(rest);
    if (len.empty()) len.push_back(p.Depth);
    p.PieceLen = len;
    p.PieceCount = int(len.size());
}

// In a chain, a plinth corner is appended after the second piece it joins, so the live plinth
// pieces one and two records before it each get one cut of Depth − Width. For example, 1000 − 20
// gives 980.
void LongLengthMaker::CutDeskPlinthLengths()
{
    scene::Scene &s = *m_scene;
    const int g = s.LlGroupCount;
    try {
        for (int i = 0; i < s.SceneCount(); ++i) {
            const SceneObj &c = s.SceneObjs[size_t(i)];
            if (c.Deleted || c.LlGroup != g || c.Kind != scene::KindPlinthCorner) continue;
            for (int k : {i - 1, i - 2}) {
                if (k < 0) continue;
                SceneObj &p = s.SceneObjs[size_t(k)];
                if (p.Deleted || p.Kind != scene::LlWorktopPlinth || p.LlGroup != g) continue;
                p.PieceLen = {p.Depth - p.Width};
                p.PieceCount = 1;
            }
        }
    } catch (const std::exception &e) {
        MakerMessage(QString::fromUtf8(e.what()), QStringLiteral("CutDeskPlinthLengths"));
    }
}

// Shortens the first cut of each edging piece in the group by amounts that depend on the turn
// classes at its start and end. Nothing changes when the group has fewer than two pieces.
void LongLengthMaker::CutEdging()
{
    scene::Scene &s = *m_scene;
    const int g = s.LlGroupCount;
    struct Piece {
        int index;
        // b is the piece's start turn and c its end turn, both corner classes, or 0 for none.
        int b = 0, c = 0;
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < s.SceneCount(); ++i) {
        const SceneObj &o = s.SceneObjs[size_t(i)];
        if (o.Deleted || o.LlGroup != g) continue;
        if (o.Kind == scene::LlEdging) {
            Piece p{i};
            if (!pieces.empty() && pieces.back().c != 0 && pieces.back().index < i) p.b = pieces.back().c;
            pieces.push_back(p);
        } else if (o.Kind == scene::KindEdgingCorner && !pieces.empty()) {
            // A corner's Depth is its class (see MakeLlCorner); it becomes the end turn of the
            // nearest edging piece before it in the scene.
            pieces.back().c = o.Depth;
        }
    }
    // A corner after the last piece of a group belongs to no later piece; the start turn of each
    // piece is the end turn of the one before.
    for (size_t k = 1; k < pieces.size(); ++k)
        pieces[k].b = pieces[k - 1].c;
    if (pieces.size() < 2) return;
    // The deduction per turn class; other classes and 0 deduct nothing. For example, b 90 and c
    // 270 give 6 + 16 = 22 and J 0; b and c both 270 give 32 − 24 = 8; b and c both 90 give 12 +
    // 24 = 36.
    auto T = [](int a) { return a == 270 ? 16 : a == 90 ? 6 : a == 135 ? 3 : 0; };
    for (const Piece &p : pieces) {
        int J = 0;
        if (p.b != 0 && p.c != 0) {
            if (p.b == 270 && p.c == 270)
                J = -24;
            else
                J = 12 * (int(p.c == 90 && p.b != 270) + int(p.b == 90 && p.c != 270));
        }
        SceneObj &o = s.SceneObjs[size_t(p.index)];
        // A piece without a cut list starts from its full length.
        if (o.PieceLen.empty()) o.PieceLen = {o.Depth};
        o.PieceLen[0] -= T(p.b) + T(p.c) + J;
        o.PieceCount = std::max(o.PieceCount, 1);
    }
}

// ---------------------------------------------------------------- articles, colours, plugs

void LongLengthMaker::LlArt(int index, std::int32_t colourNr)
{
    // Sets the record's article to BaseArt plus the palette colour's article after a dot. A colour
    // number of 0 or no workspace resets it to BaseArt; a colour missing from the palette still
    // gets the dot and ArtOrStar's value for an empty article.
    scene::Scene &s = *m_scene;
    if (index < 0 || index >= s.SceneCount()) return;
    SceneObj &o = s.SceneObjs[size_t(index)];
    if (colourNr == 0 || !s.hasWorkspace()) {
        o.Art = o.BaseArt;
        return;
    }
    const std::optional<PalColour> pc = palColour(s.workspace().database(), colourNr);
    o.Art = o.BaseArt + QStringLiteral(".") + ArtOrStar(pc ? pc->art : QString());
}

void LongLengthMaker::SetLlColor(int index, RgbLong colour, std::int32_t colourNr)
{
    scene::Scene &s = *m_scene;
    if (index < 0 || index >= s.SceneCount()) return;
    SceneObj &o = s.SceneObjs[size_t(index)];
    o.Color = colour;
    o.ColorNr = colourNr;
    // The article is rebuilt for the new colour only when a workspace exists; the mesh notice goes
    // out either way.
    if (s.hasWorkspace()) ComposeArt(s, index);
    s.NotifyMeshChanged(index);
}

// Builds one chain from a list of plan points: x goes to scene X, and the point's y to scene Z.
// The result is empty when SetLlParam fails or no segment could be made. Each chain gets a new
// group number, and segments that fail are skipped, so the next one joins the last good piece.
std::vector<int> LongLengthMaker::MakeChain(std::int32_t objectNr, int type,
                                            const std::vector<QPointF> &points)
{
    std::vector<int> pieces;
    if (!SetLlParam(objectNr, type)) return pieces;
    scene::Scene &s = scene();
    ++s.LlGroupCount;
    float angle = -999;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const float prevAngle = angle;
        // Legs for the previous bar are placed before the next segment exists, so the search for
        // an existing end leg sees only the earlier pieces.
        if (type == scene::LlBase && !pieces.empty()) PlaceLegs(pieces.back());
        float a = angle;
        int index = -1;
        if (!MakeLlSegment(float(points[k].x()), float(points[k].y()), float(points[k + 1].x()),
                           float(points[k + 1].y()), LlParams.PlaceHeight, type, LlParams.ProfileH,
                           LlParams.ProfileW, -1, true, a, index))
            continue;
        if (!pieces.empty()) {
            // prevAngle is the previous piece's snapped direction and a the new one's, which is
            // the pair JoinSegments needs for the crossing.
            if (LlParams.CornerElems) JoinSegments(prevAngle, pieces.back(), a, index, a);
            if (type == scene::LlRailing) {
                // Holders and joints come after the join, so they are spread over the trimmed
                // length.
                PlaceHolders(pieces.back());
                PlaceJoints(pieces.back());
            }
        }
        pieces.push_back(index);
        angle = a;
    }
    if (pieces.empty()) return pieces;
    if (type == scene::LlRailing) {
        PlaceHolders(pieces.back());
        PlaceJoints(pieces.back());
    }
    if (type == scene::LlBase) PlaceLegs(pieces.back());
    CutLengths();
    // A chain with a plug companion gets two plugs per group; the count can be changed later
    // through SetPlugCount.
    if (companion(LlPlugArt).Nr != 0) SetPlugCount(s.LlGroupCount, 2);
    return pieces;
}

// Sets the plug count of a group's item, or adds a new item built from the plug companion when the
// group has none. A non-finite count is ignored.
void LongLengthMaker::SetPlugCount(int group, float count)
{
    scene::Scene &s = *m_scene;
    if (!std::isfinite(count)) return;
    const int e = scene::FindLlItem(s, group);
    if (e >= 0) {
        s.LlItems[size_t(e)].PlugCount = count;
        return;
    }
    const LlCompanion &plug = companion(LlPlugArt);
    scene::LlItem item;
    item.PlugNr = plug.Nr;
    item.PlugSetNr = plug.SetNr;
    item.PlugArt = plug.Art;
    item.PlugName = plug.Name;
    item.PlugPrice = plug.Price;
    item.PlugCurrency = plug.CurrencyType;
    item.Group = group;
    item.PlugCount = count;
    s.LlItems.push_back(item);
}

// ---------------------------------------------------------------- loading

bool LongLengthMaker::LoadLlFromOrder(const LlOrderRow &row)
{
    // Rebuilds one stored order row into a scene record and returns false when it cannot be built.
    // Companion rows (joints, legs, holders) attach to LastPiece, so rows must come in
    // LlStoreOrder's order, each piece before its companions.
    scene::Scene &s = *m_scene;
    const auto missing = [&] {
        if (row.object > 0)
            app::ReportError(QStringLiteral("Загрузка длинномера: объект # %1 не найден").arg(row.object));
        return false;
    };
    if (!s.hasWorkspace()) return false;
    scene::CatalogueReader &catalogue = s.workspace().catalogue();
    const std::optional<scene::CatalogueObject> obj = catalogue.object(row.object);
    if (!obj) return missing();
    // Also rejects a row whose place height, depth or price is not finite, before any record is
    // made.
    if (!finite({double(row.placeHeight), double(row.depth), double(row.price)})) return false;
    const int g = row.grpInd;
    const int groupCount = std::max(s.LlGroupCount, g);
    // While the record is built it belongs to its stored group.
    s.LlGroupCount = g;
    // LlGroupCount goes back to the larger of its old value and the row's group on every return.
    // For example, count 3 and row group 5 give 5 while building and 5 afterwards.
    struct RestoreCount {
        scene::Scene &s;
        int n;
        ~RestoreCount() { s.LlGroupCount = n; }
    } restore{s, groupCount};

    // Companion rows need a live piece loaded just before them; without one they fail.
    const bool lastOk =
        LastPiece >= 0 && LastPiece < s.SceneCount() && isPieceType(s.SceneObjs[size_t(LastPiece)].Kind);
    int index = -1;
    bool piece = false;
    switch (row.type) {
    case scene::KindLlJoint:
        if (!lastOk) return false;
        index = MakeJoint(LastPiece, -1, true);
        break;
    case scene::SourceLegs: {
        if (!lastOk) return false;
        // A leg row is an end leg when its object has the end-leg type, or, failing a middle-leg
        // type, when it is the 90 corner companion and not the holder companion.
        const bool end = obj->type == scene::KindLegEnd ||
                         (obj->type != scene::KindLegMiddle && row.object == companion(LlCorner90Art).Nr &&
                          row.object != companion(LlHolderArt).Nr);
        if (row.colordesk) LlParams.defaultcolor = *row.colordesk;
        index = MakeLeg(LastPiece, -1, end, true, end);
        break;
    }
    case scene::KindLlCorner: {
        // The turn comes from the row's depth, where LlRowOf stored the corner's class. The slot
        // mapping repeats the one in MakeLlCorner, so the loaded article lands where MakeLlCorner
        // will read it.
        const int turn = R(row.depth);
        const LlCompanionSlot slot = ToolKind == 45 || ToolKind == 35
                                         ? (turn == 90 || turn == 270 ? LlCorner90Art : LlCorner135Art)
                                         : (turn == 270   ? LlCorner90Art
                                            : turn == 225 ? LlCorner135Art
                                            : turn == 135 ? LlCorner225Art
                                                          : LlCorner270Art);
        LoadCompanion(slot, row.object);
        companion(slot).Price = row.price;
        // Every corner slot takes the row's currency, because MakeLlCorner takes currency from the
        // 90 slot whatever the class.
        for (LlCompanionSlot c : {LlCorner90Art, LlCorner135Art, LlCorner225Art, LlCorner270Art})
            companion(c).CurrencyType = row.currencyType;
        if (row.colordesk) {
            LlParams.defaultcolor = *row.colordesk;
            LlParams.defaultcolornr = row.colordesknr.value_or(0);
        }
        if (ToolKind == 35) {
            // The worktop plinth's article depends on the side of the turn, not only on its size.
            companion(LlCorner90Art) = companion(slot);
            // Both slots that MakeLlCorner may pick for kind 35 hold the loaded companion.
            companion(LlCorner135Art) = companion(slot);
        }
        // The corner is built at the origin, unturned; the position and turn come from the row
        // below. SweepCorner appended it, so it is the last record.
        if (!MakeLlCorner(0, 0, 0, 0, float(turn))) return false;
        index = s.SceneCount() - 1;
        break;
    }
    case scene::KindLlHolder:
        if (!lastOk) return false;
        companion(LlHolderArt).Price = row.price;
        companion(LlHolderArt).CurrencyType = row.currencyType;
        if (row.colordesk) LlParams.defaultcolor = *row.colordesk;
        // Built with angle 0; the row's turn is applied below.
        index = MakeHolder(0, LastPiece);
        break;
    default: {
        if (!isPieceType(row.type)) return false;
        if (!obj->hasModel || obj->model == 0) return false;
        const std::optional<scene::CatalogueModel> model = catalogue.model(obj->model);
        if (!model) return false;
        // The catalogue model's type wins when it is a piece type; otherwise the row's type is
        // used.
        const int t = isPieceType(model->type) ? model->type : row.type;
        LlParams.InterChangeGroup = obj->interChangeGroup;
        if (!SetLlParam(row.object, t)) return false;
        if (row.colordesk) {
            LlParams.defaultcolor = *row.colordesk;
            LlParams.defaultcolornr = row.colordesknr.value_or(0);
        }
        // The turn from the piece loaded before, when it belongs to the same group.
        float angle = -999;
        // Only a piece loaded immediately before, in the same group, gives a previous direction;
        // otherwise the piece starts a new chain.
        if (lastOk && s.SceneObjs[size_t(LastPiece)].LlGroup == g && m_lastLoaded == LastPiece)
            angle = float(turnOf(s.SceneObjs[size_t(LastPiece)]));
        m_segmentAngle = 0;
        // The turn may lengthen the piece before; lengths that came with it from the order stay.
        const bool keepPrevious = angle > -900 && m_lastStored;
        // If the turn lengthens the previous piece, its stored cut list is put back after the
        // segment is made, because that list already came from the order.
        const std::vector<int> previous =
            keepPrevious ? s.SceneObjs[size_t(LastPiece)].PieceLen : std::vector<int>{};
        const int previousIndex = LastPiece;
        // The piece is built along +X from the origin with its stored length, given angle equal to
        // the row's angle; the row's position and turn are applied below.
        if (!MakeLlSegment(0, 0, row.depth, 0, 0, t, LlParams.ProfileH, LlParams.ProfileW, -1, true, angle,
                           index, true, float(row.angle)))
            return false;
        if (keepPrevious) s.SceneObjs[size_t(previousIndex)].PieceLen = previous;
        piece = true;
        break;
    }
    }
    if (index < 0) return false;

    // Holder rows add a half turn; a turn of 0 leaves the record as built.
    const int turn = R(std::fmod(row.angle + (row.type == scene::KindLlHolder ? 180.0 : 0.0), 360.0));
    if (turn != 0) {
        TurnRecord(s, index, turn);
        SceneObj &t = s.SceneObjs[size_t(index)];
        // AngleTotal holds the record's resulting turn, read back through turnOf.
        t.AngleTotal = R(turnOf(t));
    }
    SceneObj &o = s.SceneObjs[size_t(index)];
    o.X = row.x;
    o.Y = row.y;
    o.Z = row.z;
    o.PlaceHeight = row.placeHeight;
    o.Price = row.price;
    o.CurrencyType = row.currencyType;
    o.LlGroup = g;
    // An empty stored article keeps the one built from the catalogue.
    if (!row.art.isEmpty()) o.Art = row.art;
    if (piece) {
        // Stored cut lengths replace the computed ones, rounded to whole units.
        if (!row.pieceLen.empty()) {
            o.PieceLen.clear();
            for (double v : row.pieceLen)
                o.PieceLen.push_back(R(v));
            o.PieceCount = int(o.PieceLen.size());
        }
        LastPiece = index;
        m_lastLoaded = index;
        // Remembers whether this piece came with its own cut list, so that the next piece of the
        // group keeps it.
        m_lastStored = !row.pieceLen.empty();
    }
    s.NotifyMoved(index);
    return true;
}

} // namespace geometry
