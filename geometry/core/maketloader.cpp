/*
 * Reads a cabinet's catalogue object and its model from the database into a MaketData (ReadMaket,
 * ReadMaketModel), then builds it into a scene as a head record followed by its parts
 * (BuildMaket), or as free parts of a model in an emptied scene (OpenMaketModel). Boards, fronts
 * and handles are made through MaketMakers, with colours taken from the suite parameters or an
 * order's stored colours. All records are then turned about the head's plan box centre and moved
 * to the placement, and only after that are the scene's listeners told. LoadCatalogueObject runs
 * the read, a one-off sketch build in a scratch scene when no sketch is stored, and then the real
 * build; each build's statements share one transaction and the makers' messages go into its
 * result.
 */
#include "maketloader.h"

#include "boardmaker.h"
#include "cataloguereader.h"
#include "codes.h"
#include "database.h"
#include "frontrec.h"
#include "handlerec.h"
#include "objsketch.h"
#include "scene.h"
#include "startup.h"
#include "turn.h"
#include "utilities.h"
#include "workspace.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace geometry
{

namespace
{

// Prefix of every reason a read or build in this file returns.
const QString kErr = QStringLiteral("Загрузка шкафа: ");

bool isNull(const QVariant &v)
{
    // A column counts as absent when it is SQL NULL or holds no value at all; either leaves a
    // handle position or a model's place height unset.
    return v.isNull() || !v.isValid();
}
int R(double v)
{
    // Rounds to a whole number with halves going to the even neighbour, e.g. 2.5 gives 2 and 3.5
    // gives 4; positions, sizes and turns of records are taken this way.
    return int(app::RoundHalfEven(v));
}

// One row of a query by its columns' names.
class Row
{
public:
    explicit Row(std::unique_ptr<db::Recordset> rs) : m_rs(std::move(rs)) {}
    // A null recordset and one already at its end both count as not found, so callers check
    // found() before reading any column.
    bool found() const { return m_rs && !m_rs->eof(); }
    QVariant value(int c) const { return m_rs->value(c); }
    // Each reader goes through the Nz helpers, so a NULL column reads as 0, false or an empty
    // string instead of failing.
    float F(int c) const { return float(app::NzD(value(c))); }
    qint64 L(int c) const { return app::NzL(value(c)); }
    bool B(int c) const { return app::NzL(value(c)) != 0; }
    QString S(int c) const { return app::NzS(value(c)); }

private:
    std::unique_ptr<db::Recordset> m_rs;
};

Row queryRow(db::Database &database, const QString &sql, const QVariantList &params)
{
    return Row(database.query(sql, params));
}

// One query rather than a cursor walk: a cabinet's parts are read on every insertion.
std::vector<MaketPart> readParts(db::Database &database, int model)
{
    std::vector<MaketPart> parts;
    // Ordering by rowid keeps the parts in the order they were stored, which is also the order
    // their records are appended after the head.
    std::unique_ptr<db::Recordset> rs = database.query(
        QStringLiteral(
            "select Type, Width, Height, Depth, X, Y, Z, Angle, Radius, rotx, s0, s1, s2, s3, a0, a1, a2, "
            "a3, r0, r1, r2, r3, ColorAs, insertion, UnsizableByWidth, dhposx, dhposy, dhovert, "
            "dhandletype from ObjModelPart where Model=? order by rowid"),
        {model});
    for (; !rs->eof(); rs->moveNext()) {
        int c = 0;
        // Columns are read through the running counter c in the select's order, so the assignments
        // below must follow the column list exactly; a new column goes in at the same place in
        // both.
        auto next = [&]() { return rs->value(c++); };
        auto f = [&]() { return float(app::NzD(next())); };
        MaketPart p;
        p.type = app::NzS(next()).trimmed();
        p.width = f();
        p.height = f();
        p.depth = f();
        p.x = f();
        p.y = f();
        p.z = f();
        p.angle = f();
        p.radius = f();
        // A nonzero rotx makes buildParts build the board unturned and then stand it upright.
        p.rotx = app::NzL(next()) != 0;
        for (int k = 0; k < 4; ++k)
            p.s[size_t(k)] = std::uint8_t(app::NzL(next()));
        for (int k = 0; k < 4; ++k)
            p.a[size_t(k)] = f();
        for (int k = 0; k < 4; ++k)
            p.r[size_t(k)] = f();
        p.colorAs = int(app::NzL(next()));
        p.insertion = int(app::NzL(next()));
        p.unsizableByWidth = app::NzL(next()) != 0;
        const QVariant px = next(), py = next();
        // A handle exists only when both of its positions are set; with either one NULL, hasHandle
        // is false, although dhposx and dhposy still read as 0.
        p.hasHandle = !isNull(px) && !isNull(py);
        p.dhposx = int(app::NzL(px));
        p.dhposy = int(app::NzL(py));
        p.dhovert = app::NzL(next()) != 0;
        p.dhandletype = int(app::NzL(next()));
        parts.push_back(p);
    }
    return parts;
}

QString modelSql()
{
    // Shared by readModel and DefineHeadOutlines, which both read columns 3 to 5 as the left, back
    // and right gaps.
    return QStringLiteral("select Name, Type, PlaceHeight, dLeft, dBack, dRight, orientation, Height, Width, "
                          "Depth from objmodel where Nr=? order by rowid limit 1");
}

// The model header and parts into the data; the reason when they cannot be built.
void readModel(db::Database &database, int model, MaketRead &read)
{
    MaketData &d = read.data;
    d.model = model;
    const Row m = queryRow(database, modelSql(), {model});
    if (!m.found()) {
        read.reason = kErr + QStringLiteral("макет # %1 не найден").arg(model);
        return;
    }
    d.modelName = m.S(0);
    const int type = int(m.L(1));
    // The place height is kept only when the column is set; otherwise the optional stays empty and
    // the build keeps the placement's height.
    if (!isNull(m.value(2))) d.modelPlaceHeight = float(app::NzD(m.value(2)));
    // A model of type ModelXFile or 3 has no parts to build from, so the read fails here with
    // notice set as well as the reason.
    if (type == scene::ModelXFile || type == 3) {
        read.reason = kErr + QStringLiteral("макет # %1 не составлен из деталей").arg(model);
        read.notice = true;
        return;
    }
    // The gaps are kept twice: as whole numbers in dLeft, dBack and dRight, which decide the
    // head's SideGaps, and as floats, which shape the footprint.
    d.dLeft = int(m.L(3));
    d.dBack = int(m.L(4));
    d.dRight = int(m.L(5));
    d.gapLeft = m.F(3);
    d.gapBack = m.F(4);
    d.gapRight = m.F(5);
    d.orientation = int(m.L(6));
    d.height = m.F(7);
    d.width = m.F(8);
    d.depth = m.F(9);

    d.parts = readParts(database, model);
    // A model with no part rows fails with a reason but without notice.
    if (d.parts.empty()) {
        read.reason = kErr + QStringLiteral("элементы макета # %1 не найдены").arg(model);
        return;
    }
    // The first front sets hasFront, and the loop stops at the first glazed front (insertion 1),
    // because both flags are settled by then.
    for (const MaketPart &p : d.parts) {
        if (!p.isFront()) continue;
        d.hasFront = true;
        if (p.insertion == 1) {
            d.hasGlassFront = true;
            break;
        }
    }
}

scene::SceneObj &obj(scene::Scene &scene, int i)
{
    return scene.SceneObjs[size_t(i)];
}

// The Art of a palette colour, or nothing when the number is not positive or not found.
std::optional<QString> colourArt(db::Database &database, qint64 nr)
{
    // A number of 0 or less is never looked up.
    if (nr <= 0) return std::nullopt;
    const Row c = queryRow(
        database, QStringLiteral("select Art from palcolor where Nr=? order by rowid limit 1"), {nr});
    if (!c.found()) return std::nullopt;
    return c.S(0);
}

QString colourCode(db::Database &database, qint64 nr)
{
    const std::optional<QString> art = colourArt(database, nr);
    // One dot-led segment of an article: the colour's Art passed through ArtOrStar, or ".*" when
    // the number is not positive or has no palcolor row.
    return art ? QStringLiteral(".") + ArtOrStar(*art) : QStringLiteral(".*");
}

// The stored sketch rows of a catalogue object, in side order.
std::vector<MaketData::SketchLine> readSketch(db::Database &database, std::int32_t object)
{
    std::vector<MaketData::SketchLine> lines;
    // The rows are matched on the catalogue object number rather than the model number, and
    // ordering by Side keeps each view's lines together.
    std::unique_ptr<db::Recordset> rs = database.query(
        QStringLiteral("select Side, StX, StY, enx, eny from ObjLine where Model=? order by Side, rowid"),
        {object});
    for (; !rs->eof(); rs->moveNext())
        lines.push_back({int(app::NzL(rs->value(0))), float(app::NzD(rs->value(1))),
                         float(app::NzD(rs->value(2))), float(app::NzD(rs->value(3))),
                         float(app::NzD(rs->value(4)))});
    return lines;
}

// The stored rows into a head's views (y down), every view emptied first.
void applySketch(const std::vector<MaketData::SketchLine> &lines, scene::SceneObj &head)
{
    // Views 0 to 5 are all emptied even when the rows fill only some of them, so the stored sketch
    // replaces the old lines completely.
    for (int v = 0; v <= 5; ++v)
        head.Views[size_t(v)].clearLines();
    for (const MaketData::SketchLine &l : lines) {
        // Rows whose side lies outside the scene's views are skipped.
        if (l.side < 0 || l.side >= scene::ViewCount) continue;
        // The y values are negated because stored rows have y up and the views have y down.
        head.Views[size_t(l.side)].addLine(l.x1, -l.y1, l.x2, -l.y2);
    }
}

// Groups the dozens of statements of one load under one transaction, so the database file is
// locked once per cabinet rather than once per statement.
class StatementBatch
{
public:
    explicit StatementBatch(db::Database *d)
    {
        // A transaction is opened only when none is running; inside a caller's transaction the
        // statements join it and this batch commits nothing. If beginning fails, m_db stays null
        // and the statements run unbatched.
        if (d && !d->inTransaction()) {
            try {
                d->beginTransaction();
                m_db = d;
            } catch (const db::DbError &) {
            }
        }
    }
    ~StatementBatch()
    {
        // The destructor commits whether the build succeeded or not; if the commit fails it tries
        // a rollback, and errors from both are swallowed so that nothing is thrown out of a
        // destructor.
        if (!m_db) return;
        try {
            m_db->commit();
        } catch (const db::DbError &) {
            try {
                m_db->rollback();
            } catch (const db::DbError &) {
            }
        }
    }

private:
    db::Database *m_db = nullptr;
};

// Whether the record, or for a head any of its parts, has a mesh.
bool hasFaces(scene::Scene &scene, int index)
{
    const scene::SceneObj &o = obj(scene, index);
    // For a head, the range runs to PartsEnd; for any other record only the record itself is
    // checked.
    const int end = o.IsHead ? scene.PartsEnd(index) : index + 1;
    for (int i = index; i < end; ++i)
        if (!obj(scene, i).Deleted && !obj(scene, i).Faces.empty()) return true;
    return false;
}

// Turns the given records together by whole degrees about the centre of their plan box, leaving
// the selection alone: each record's geometry turns about its reference point (TurnRecord) and
// its position about the centre, to whole millimetres the way a turn of the selection takes
// them; the turn is fixed (AngleTotal), outlines that followed the mesh are fitted to it again,
// and the records drawn with turned front and side sketches off the quarters get them. The
// listeners are not told: the records are announced when the build is done.
void turnRecords(scene::Scene &scene, const std::vector<int> &records, int degrees)
{
    if (degrees == 0) return;
    // The plan box is built from each record's view-0 outline corners offset by its position;
    // deleted records are neither measured nor turned.
    float minH = std::numeric_limits<float>::max(), minV = minH;
    float maxH = -minH, maxV = -minH;
    std::vector<int> live, following;
    for (int i : records) {
        const scene::SceneObj &o = obj(scene, i);
        if (o.Deleted) continue;
        live.push_back(i);
        for (const scene::Pt2f &p : o.Views[0].Outline) {
            minH = std::min(minH, o.X + p.h);
            maxH = std::max(maxH, o.X + p.h);
            minV = std::min(minV, o.Z + p.v);
            maxV = std::max(maxV, o.Z + p.v);
        }
    }
    if (live.empty()) return;
    const float centreH = (minH + maxH) / 2, centreV = (minV + maxV) / 2;
    for (int i : live)
        if (scene::OutlineFollowsMesh(scene, i)) following.push_back(i);
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    for (int i : live) {
        scene::SceneObj &o = obj(scene, i);
        // The old outline is copied before the turn because SetTurnedPlanOutline turns this copy.
        const std::array<scene::Pt2f, 4> outline = o.Views[0].Outline;
        // The offset to the centre is rounded to whole mm before turning. E.g. centreH 100.4, X
        // 40, centreV equal to Z, a turn of 90: offH is 60, dx = -60 turns to (0, -60), so X
        // becomes 100 and Z becomes centreV - 60.
        const int offH = int(std::lround(centreH - o.X)), offV = int(std::lround(centreV - o.Z));
        TurnRecord(scene, i, degrees);
        scene::SetTurnedPlanOutline(o, outline, degrees);
        // The total angle is fixed from the Quarter and AngleRest that TurnRecord left.
        o.AngleTotal = o.AngleRest + o.Quarter * 90;
        float dx = float(-offH), dz = float(-offV);
        const double nx = dx * c - dz * s, nz = dx * s + dz * c;
        dx = float(nx);
        dz = float(nz);
        o.X = int(std::lround(double(centreH) + dx));
        o.Z = int(std::lround(double(centreV) + dz));
        // Both selection offsets get the turned offset from the record back to the box centre.
        o.SelDX0 = o.SelDX = int(std::lround(-dx));
        o.SelDY0 = o.SelDY = int(std::lround(-dz));
    }
    scene.MaketModified = true;
    // Fitting waits until every record has its turned position.
    for (int i : following)
        scene::FitPlanOutlineToMesh(scene, i);
    for (int i : live) {
        const scene::SceneObj &o = obj(scene, i);
        // Sketches are recalculated only for records with a mesh that were turned off the quarters
        // (AngleRest not 0); among parts, only records with an LlGroup qualify.
        if (o.AngleRest != 0 && (o.LlGroup != 0 || !o.IsPart) && hasFaces(scene, i))
            scene::CalcObj2Mem(scene, i, false);
    }
}

// The view outlines and footprint of a head from its parts and its model's side and back gaps.
void defineHeadOutlines(scene::Scene &scene, int head, float left, float right, float back)
{
    scene::SceneObj &h = obj(scene, head);
    // A mirrored head (ChangedLR) swaps which of the model's side gaps counts as near and which as
    // far.
    const float nearGap = h.ChangedLR ? right : left;
    const float farGap = h.ChangedLR ? left : right;
    constexpr float big = std::numeric_limits<float>::max();
    for (int view = 0; view <= 4; ++view) {
        float minH = big, minV = big, maxH = -big, maxV = -big;
        // Parts lie right after the head, so the scan stops at the first record that is not a
        // part; handles and deleted parts do not count toward any outline.
        for (int i = head + 1; i < scene.SceneCount(); ++i) {
            const scene::SceneObj &p = obj(scene, i);
            if (!p.IsPart) break;
            if (p.Parent != head || p.Kind == scene::KindHandle || p.Deleted) continue;
            // Parts lower than 60 mm are left out of the plan outline but still count in the other
            // views.
            if (view == 0 && p.Height < 60) continue;
            const float ox = float(p.X - h.X), oy = float(p.Y - h.Y), oz = float(p.Z - h.Z);
            for (const scene::ObjFace &f : p.Faces) {
                for (const scene::Vec3f &v : f.V) {
                    float hh, vv;
                    const float up = -(oy + v.y);
                    if (view == 0) {
                        hh = ox + v.x;
                        vv = oz + v.z;
                    } else if (view == 1 || view == 3) {
                        hh = ox + v.x;
                        vv = up;
                    } else {
                        hh = oz + v.z;
                        vv = up;
                    }
                    minH = std::min(minH, hh);
                    maxH = std::max(maxH, hh);
                    minV = std::min(minV, vv);
                    maxV = std::max(maxV, vv);
                }
            }
        }
        // A head with no counted vertices gets a zero box rather than an inverted one.
        if (minH > maxH) minH = maxH = minV = maxV = 0;
        h.Views[size_t(view)].Outline = {scene::Pt2f{minH, minV}, scene::Pt2f{maxH, minV},
                                         scene::Pt2f{maxH, maxV}, scene::Pt2f{minH, maxV}};
    }
    const auto &plan = h.Views[0].Outline;
    // The footprint narrows the plan box by the side gaps and widens it by the back gap at both
    // ends in z. E.g. a plan box 0..600 with left 2 and right 3, not mirrored, gives x 3..598.
    const float minX = plan[0].h + farGap, maxX = plan[1].h - nearGap;
    const float minZ = plan[0].v - back, maxZ = plan[2].v + back;
    h.Footprint = {{{minX, minZ}, {maxX, minZ}, {maxX, maxZ}, {minX, maxZ}}};
}

// What the parts tell of the head: a board with a cut corner, the first front at a slant.
struct PartsBuilt {
    bool angledCorner = false;
    // The first tilted front, or -1 when there is none.
    int tiltPart = -1;
};
// Builds the parts of the data. Catalogue mode (head >= 0): each part belongs to the head and is
// drawn with its type's colour. Constructor mode (head < 0): free parts drawn by kind. Throws
// when a maker fails.
PartsBuilt buildParts(scene::Scene &scene, const MaketData &d, int head, const PartColours &colours,
                      const app::SuiteParamsRec &params, const HandlePrices &handlePrices,
                      const MaketBuildOptions &options, MaketMakers &makers)
{
    const bool free = head < 0;
    const bool fromOrder = options.fromOrder;
    PartsBuilt built;
    for (const MaketPart &p : d.parts) {
        // In catalogue mode every part is drawn in the head's type colour; free parts take a pen
        // by kind, and -1 for bodies.
        const scene::RgbLong pen =
            !free ? d.drawColor : (p.isBack() ? 0x808000 : (p.isFront() ? 0xC000C0 : -1));
        if (!p.isFront()) {
            // A load from an order ignores the part's ColorAs and uses 0.
            const int colorAs = fromOrder ? 0 : p.colorAs;
            std::int32_t colour = 0, colourNr = 0;
            BoardColour(colours, colorAs, colour, colourNr);
            BoardRequest b;
            b.s = p.s;
            b.a = p.a;
            b.r = p.r;
            // A board's length is the part's height and its thickness the part's depth.
            b.length = p.height;
            b.width = p.width;
            b.thickness = p.depth;
            b.radius = p.radius;
            b.x = p.x;
            b.y = p.y;
            b.z = p.z;
            b.colour = colour;
            b.pen = pen;
            // An upright board is made unturned and gets its angle through turnRecords after
            // standUpright; any other board takes its angle at once.
            b.turn = p.rotx ? 0 : p.angle;
            b.kind = p.isBack() ? scene::KindBack : scene::KindBody;
            b.owner = head;
            const int i = makers.makeBoard(scene, b);
            // Any exception thrown here is caught by the caller, which then removes everything the
            // build appended.
            if (i < 0) throw std::runtime_error("деталь не построена");
            if (p.rotx) {
                makers.standUpright(scene, i);
                if (p.angle != 0) turnRecords(scene, {i}, R(p.angle));
            } else if (std::find(p.s.begin(), p.s.end(), std::uint8_t(2)) != p.s.end()) {
                built.angledCorner = true;
            }
            scene::SceneObj &r = obj(scene, i);
            // The position is set back to the part's rounded coordinates, because turnRecords
            // moves a record about its box centre.
            r.X = R(p.x);
            r.Y = R(p.y);
            r.Z = R(p.z);
            if (!free) {
                r.Suite = d.suite;
                r.Parent = head;
                r.IsPart = true;
                // Only body boards take the colour number here; backs keep the one the maker gave
                // them.
                if (r.Kind == scene::KindBody) r.ColorNr = colourNr;
            }
            r.ColorAs = std::uint8_t(colorAs);
            continue;
        }

        // a front
        const bool plain = p.insertion == 0;
        FrontRequest f;
        f.processing = FacadeProcessing(plain, p.height, p.width, params);
        f.plain = plain;
        f.insertKind = p.insertion;
        f.height = p.height;
        f.width = p.width;
        f.depth = p.depth;
        f.radius = p.radius;
        // A plain front takes the front colour and one with an insertion takes the glazed colour.
        f.colour = plain ? colours.front : colours.glazed;
        f.filColour = colours.fil;
        f.pen = pen;
        f.x = p.x;
        f.y = p.y;
        f.z = p.z;
        f.owner = head;
        f.backFace = true;
        f.unsizableByWidth = p.unsizableByWidth;
        const int fi = makers.doFront(scene, f);
        if (fi < 0) throw std::runtime_error("фасад не построен");
        if (!free) {
            scene::SceneObj &r = obj(scene, fi);
            r.Parent = head;
            r.Suite = d.suite;
            r.IsPart = true;
            r.Color = plain ? colours.front : colours.glazed;
            r.ColorNr = plain ? colours.frontNr : colours.glazedNr;
            // The front's filling colour number is the filling colour for a plain front and the
            // suite's glass number otherwise.
            if (r.SubIndex >= 0 && r.SubIndex < int(scene.Fronts.size()))
                scene.Fronts[size_t(r.SubIndex)].FilColorNr = plain ? colours.filNr : params.GlassNr;
        }
        int hi = -1;
        if (p.hasHandle) {
            HandleRequest h;
            h.place = PlaceHandle(params, p.dhposx, p.dhposy, p.dhovert, p.dhandletype, handlePrices);
            h.rawPosX = p.dhposx;
            h.front = fi;
            h.pen = pen;
            h.noPrice = fromOrder;
            // Counts taken before the handle is made, so that a failed attempt can be rolled back.
            const int before = scene.SceneCount();
            const std::size_t handlesBefore = scene.Handles.size();
            hi = makers.makeDHand(scene, h);
            if (hi >= 0) {
                obj(scene, hi).Suite = d.suite;
                // From an order, the handle's price is the one PlaceHandle took from the order's
                // handle prices.
                if (fromOrder) obj(scene, hi).Price = h.place.price;
            } else if (!free) {
                // A handle that could not be made (its mesh unreadable) still takes its place
                // among the parts, as a deleted record: the parts after it keep their offsets
                // from the head, by which an order stores its fronts' own colours.
                while (scene.SceneCount() > before)
                    scene.SceneObjs.pop_back();
                // Handle rows are trimmed back as well; the min keeps resize from ever growing the
                // table.
                scene.Handles.resize(std::min(scene.Handles.size(), handlesBefore));
                const int gap = scene.AppendObj();
                if (gap < 0) throw std::runtime_error("сцена заполнена");
                scene::SceneObj &g = obj(scene, gap);
                g.Kind = scene::KindHandle;
                g.IsPart = true;
                g.Parent = head;
                g.Suite = d.suite;
                g.Deleted = true;
            }
            // The front's faces are rounded whenever the part asks for a handle, whether or not
            // one was made.
            makers.roundFaces(scene, fi);
        }
        if (p.angle != 0) {
            // The handle turns with its front; the front keeps its place.
            std::vector<int> turned{fi};
            if (hi >= 0) turned.push_back(hi);
            turnRecords(scene, turned, R(p.angle));
            // Front and handle turn about their common box centre; the front is then put back at
            // its part position, while the handle keeps its turned offset.
            scene::SceneObj &r = obj(scene, fi);
            r.X = R(p.x);
            r.Y = R(p.y);
            r.Z = R(p.z);
            // Only the first front for which TiltsPart holds is recorded.
            if (built.tiltPart < 0 && TiltsPart(p.angle)) built.tiltPart = fi;
        }
    }
    return built;
}

QString failure(const std::exception &e)
{
    // A database error contributes its own message; any other exception contributes what().
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return kErr + QStringLiteral("ошибка ") + d->message();
    return kErr + QStringLiteral("ошибка ") + QString::fromStdString(e.what());
}

// The scene's workspace, or null with the reason a scene without a base gives.
scene::Workspace *workspaceOf(scene::Scene &scene, QString &reason)
{
    try {
        return &scene.workspace();
    } catch (const db::DbError &e) {
        reason = failure(e);
        return nullptr;
    }
}

// Takes back the records appended from `first` on and the makers' table rows they own.
void dropFrom(scene::Scene &scene, int first)
{
    while (scene.SceneCount() > first)
        scene.SceneObjs.pop_back();
}

} // namespace

MaketRead ReadMaket(scene::Workspace &workspace, std::int32_t objectNr)
{
    db::Database &database = workspace.database();
    app::Session &session = workspace.session();
    MaketRead read;
    MaketData &d = read.data;
    d.object = objectNr;
    // The session's suite parameters are the default; an object in a group replaces them with its
    // suite's.
    d.params = session.SuiteParams;
    try {
        scene::CatalogueReader &catalogue = workspace.catalogue();
        const std::optional<scene::CatalogueObject> o = catalogue.object(objectNr);
        if (!o) {
            read.reason = kErr + QStringLiteral("объект # %1 не найден").arg(objectNr);
            return read;
        }
        const qint64 grp = o->group;
        d.objType = o->type;
        d.objArt = o->art;
        d.objName = o->name;
        d.needReCalc = o->needReCalc;
        // An object outside any group has no suite; a worktop then takes its default colour as the
        // frame colour.
        if (grp < 1) {
            if (d.objType == scene::ObjTypeWorktop) {
                d.params.FrameColor = o->defaultColor;
                d.params.FrameColorNr = o->defaultColorNr;
            }
        } else {
            const QString groupSql = QStringLiteral("select Suite, dynamicarts, Art, InGroup, Name from "
                                                    "ObjGroup where Nr=? order by rowid limit 1");
            const Row g = queryRow(database, groupSql, {grp});
            if (!g.found()) {
                read.reason = kErr + QStringLiteral("гарнитур # %1 не найден").arg(grp);
                return read;
            }
            d.suite = int(g.L(0));
            d.dynamicArts = g.B(1);
            d.groupArt = g.S(2);
            const qint64 inGroup = g.L(3);
            // A nested group takes its parent group's name; if the parent row is missing,
            // groupName stays unset.
            if (inGroup > 0) {
                const Row parent = queryRow(database, groupSql, {inGroup});
                if (parent.found()) d.groupName = parent.S(4);
            } else {
                d.groupName = g.S(4);
            }
            // The suite's parameters are loaded into the session itself, so they remain there
            // after the read.
            app::LoadSuiteParams(database, session, short(d.suite));
            d.params = session.SuiteParams;
        }
        // An object without a model fails as a notice.
        if (!o->hasModel) {
            read.reason = kErr + QStringLiteral("у объекта # %1 нет макета").arg(objectNr);
            read.notice = true;
            return read;
        }
        // A missing type leaves the type name and draw colour at their defaults.
        if (const std::optional<scene::CatalogueType> t = catalogue.type(d.objType)) {
            d.typeName = t->name;
            d.drawColor = scene::RgbLong(t->color);
        }
        readModel(database, o->model, read);
        // A failed model read returns at once, so price and sketch are not read.
        if (!read.ok()) return read;
        const scene::CataloguePrice pr = catalogue.price(session.PriceList, objectNr);
        // An object with no price in the session's price list keeps a price of 0.
        if (pr.found) {
            d.price = pr.price;
            d.currencyType = std::uint8_t(pr.currencyType);
        }
        d.sketch = readSketch(database, objectNr);
    } catch (const std::exception &e) {
        // Any exception becomes the reason; whatever was read up to that point stays in read.data.
        read.reason = failure(e);
    }
    return read;
}

MaketRead ReadMaketModel(db::Database &database, const app::Session &session, int modelNr)
{
    MaketRead read;
    // Only the model is read: there is no object, so suite, price and sketch stay empty.
    read.data.params = session.SuiteParams;
    try {
        readModel(database, modelNr, read);
    } catch (const std::exception &e) {
        read.reason = failure(e);
    }
    return read;
}

namespace
{

// What the makers report while the load runs goes with its result, unless the caller collects the
// messages of a longer run (an order) itself.
class CollectedMessages
{
public:
    // Collection is started only when no load is collecting already; otherwise the messages stay
    // with the load.
    CollectedMessages() : m_own(!app::LoadingScene())
    {
        if (m_own) app::BeginErrorCollection();
    }
    void into(scene::BuildResult &r)
    {
        if (!m_own) return;
        m_own = false;
        const QString said = app::EndErrorCollection();
        if (said.isEmpty()) return;
        // Messages are added once, after any reason and on a new line; a later call does nothing.
        r.reason = r.reason.isEmpty() ? said : r.reason + QLatin1Char('\n') + said;
    }
    ~CollectedMessages()
    {
        // If into() was never called, the collection is ended and its messages are dropped.
        if (m_own) app::EndErrorCollection();
    }

private:
    bool m_own;
};

scene::BuildResult buildMaket(scene::Scene &scene, const MaketData &d, const scene::Placement &at,
                              const MaketBuildOptions &options, MaketMakers &makers)
{
    scene::BuildResult result;
    // Checked here too, since the caller may pass data that was not read by readModel.
    if (d.parts.empty()) {
        result.reason = kErr + QStringLiteral("элементы макета # %1 не найдены").arg(d.model);
        return result;
    }
    scene::Workspace *workspace = workspaceOf(scene, result.reason);
    if (!workspace) return result;
    // The batch lives to the end of the function, so its commit comes after the cleanup of a
    // failed build as well.
    StatementBatch batch(&workspace->database());
    const int head = scene.AppendObj();
    if (head < 0) {
        result.reason = kErr + QStringLiteral("ошибка сцена заполнена");
        return result;
    }
    // Table sizes before the build, so a failure can trim the makers' tables back.
    const std::size_t fronts = scene.Fronts.size(), handles = scene.Handles.size(),
                      shapes = scene.BoardShapes.size();
    try {
        // ---- colours: an order's stored colours replace the suite's for this object only
        app::SuiteParamsRec params = d.params;
        HandlePrices handlePrices;
        const OrderObjColours noColours;
        // Order colours apply to everything but worktops; with no order given, empty colours are
        // passed.
        if (options.fromOrder && d.objType != scene::ObjTypeWorktop)
            ApplyOrderColours(params, options.order ? *options.order : noColours, d.hasFront, handlePrices);
        ColourInput ci;
        ci.fromOrder = options.fromOrder;
        ci.hasSuite = d.suite != 0;
        ci.hasFront = d.hasFront;
        ci.hasGlassFront = d.hasGlassFront;
        ci.order = options.order;
        const PartColours colours = ChoosePartColours(params, ci);

        const PartsBuilt built = buildParts(scene, d, head, colours, params, handlePrices, options, makers);

        // ---- the head
        {
            scene::SceneObj &h = obj(scene, head);
            h.IsHead = true;
            h.Model = d.model;
        }
        // Outlines come from the built parts; the head's sizes below come from the model header,
        // not from the parts.
        defineHeadOutlines(scene, head, d.gapLeft, d.gapRight, d.gapBack);
        {
            scene::SceneObj &h = obj(scene, head);
            h.Height = h.Height0 = R(d.height);
            h.Width = h.Width0 = R(d.width);
            h.Depth = h.Depth0 = R(d.depth);
            h.DrawColor = d.drawColor;
            h.SideGaps = d.dLeft != 0 || d.dRight != 0;
            h.PlaceHeight = at.placeHeight;
            h.ModelName = d.modelName;
            h.Name = d.objName;
            h.Suite = d.suite;
            if (d.groupName) h.GroupName = *d.groupName;
            h.DynamicArts = d.dynamicArts;
            h.AngledCorner = built.angledCorner;
            // With no tilted front, the head itself is the tilt part.
            h.TiltPart = built.tiltPart >= 0 ? built.tiltPart : head;
            h.Object = d.object;
            h.BaseArt =
                d.dynamicArts ? ArtOrStar(d.groupArt) + QStringLiteral(".") + ArtOrStar(d.objArt) : d.objArt;
            h.Art = h.BaseArt;
            h.Source = scene::SourceCatalogue;
            h.ObjType = d.objType;
            if (d.objType == scene::ObjTypeWorktop) h.ColorNr = colours.bodyNr;
            h.TypeName = d.typeName;
            h.Orientation = std::uint8_t(d.orientation);
        }
        // The article is composed from the colours of the parts just built.
        ComposeArt(scene, head);
        {
            scene::SceneObj &h = obj(scene, head);
            h.Price = d.price;
            h.CurrencyType = d.currencyType;
            // The model's mounting height before the sketches: a wall cabinet's plan leaves its
            // handles out.
            if (!options.fromOrder && d.modelPlaceHeight) h.PlaceHeight = *d.modelPlaceHeight;
        }

        // ---- sketches, prepared once per catalogue object by the line renderer (PrepareSketch)
        applySketch(d.sketch, obj(scene, head));

        // ---- placement: turned about the head's plan box centre, then moved to the reference point
        const int last = scene.SceneCount() - 1;
        // The turn is rounded to whole degrees; a turn of 0 leaves the records as built.
        const int turn = R(at.angle);
        if (turn != 0) {
            std::vector<int> all;
            for (int i = head; i <= last; ++i)
                all.push_back(i);
            turnRecords(scene, all, turn);
        }
        const scene::SceneObj &h = obj(scene, head);
        // One rounded offset, from the head's turned position to the placement, moves every
        // record; e.g. a head at X 300 and at.x 1000.6 give dx 701.
        const int dx = R(at.x - h.X), dy = R(at.y - h.Y), dz = R(at.z - h.Z);
        for (int i = head; i <= last; ++i) {
            scene::SceneObj &o = obj(scene, i);
            o.X += dx;
            o.Y += dy;
            o.Z += dz;
            // Deleted handle placeholders are not selected.
            o.Selected = !o.Deleted;
        }
        // The parts were built in batch, unannounced: the 3D scene learns of each of them here.
        for (int i = head + 1; i <= last; ++i)
            scene.NotifyAppended(i);
        // The head is announced last, after all of its parts.
        scene.NotifyAppended(head);
        scene.OrderChanged = true;
        result.index = head;
        return result;
    } catch (const std::exception &e) {
        result.reason = failure(e);
    }
    // Nothing of a failed build stays behind.
    dropFrom(scene, head);
    // The min keeps each resize from growing a table.
    scene.Fronts.resize(std::min(scene.Fronts.size(), fronts));
    scene.Handles.resize(std::min(scene.Handles.size(), handles));
    scene.BoardShapes.resize(std::min(scene.BoardShapes.size(), shapes));
    return result;
}

// The messages collected so far, put aside while the sketch build runs and given back after it:
// the build that follows says the same.
class MessagesAside
{
public:
    MessagesAside() : m_collecting(app::LoadingScene())
    {
        // When a load is collecting, what it has gathered so far is taken out, and a fresh
        // collection catches the sketch build's messages.
        if (m_collecting) m_said = app::EndErrorCollection();
        app::BeginErrorCollection();
    }
    ~MessagesAside()
    {
        // The sketch build's own messages are dropped; the load's earlier lines are then reported
        // again one by one into a fresh collection.
        app::EndErrorCollection();
        if (!m_collecting) return;
        app::BeginErrorCollection();
        if (m_said.isEmpty()) return;
        for (const QString &line : m_said.split(QLatin1Char('\n')))
            app::ReportError(line);
    }

private:
    bool m_collecting;
    QString m_said;
};

// The program's makers for a build that is given none.
struct MakersFor {
    explicit MakersFor(const MaketBuildOptions &options)
    {
        // The program's makers are created only when the options give none; makers points at
        // whichever is used.
        if (!options.makers) own = ProgramMaketMakers();
        makers = options.makers ? options.makers : own.get();
    }
    std::unique_ptr<MaketMakers> own;
    MaketMakers *makers = nullptr;
};

} // namespace

scene::BuildResult BuildMaket(scene::Scene &scene, const MaketData &data, const scene::Placement &at,
                              const MaketBuildOptions &options)
{
    const MakersFor makers(options);
    CollectedMessages messages;
    scene::BuildResult r = buildMaket(scene, data, at, options, *makers.makers);
    messages.into(r);
    return r;
}

bool SketchStored(const app::Session &session, const MaketData &data)
{
    // A sketch counts as stored only when no recalculation is due, at least one row exists, and
    // the picture file for the suite and model is present under the base path.
    if (data.needReCalc || data.sketch.empty()) return false;
    return QFileInfo::exists(session.BasePath +
                             QStringLiteral("/pictures/%1/%2.bmp").arg(data.suite).arg(data.model));
}

bool PrepareSketch(scene::Workspace &workspace, MaketData &data, const scene::Placement &at,
                   const MaketBuildOptions &options)
{
    const MakersFor makers(options);
    bool ok = false;
    {
        // The object as it stands before it is turned and moved into its place.
        scene::Scene scratch(workspace);
        // The scratch build keeps the real place height but is neither moved nor turned.
        const scene::Placement unmoved{0, 0, 0, at.placeHeight, 0};
        MessagesAside aside;
        const scene::BuildResult built = buildMaket(scratch, data, unmoved, options, *makers.makers);
        ok = built.ok();
        // calcObj runs only on a successful build, on the scratch scene's head.
        if (ok) makers.makers->calcObj(scratch, data.object, data.model, built.index, data.suite);
    }
    // needReCalc is cleared and the rows reread whether or not the build succeeded, so the
    // following build does not prepare again.
    data.needReCalc = false;
    data.sketch = readSketch(workspace.database(), data.object);
    return ok;
}

scene::BuildResult LoadCatalogueObject(scene::Scene &scene, std::int32_t objectNr, const scene::Placement &at,
                                       const MaketBuildOptions &options)
{
    QString reason;
    scene::Workspace *workspace = workspaceOf(scene, reason);
    if (!workspace) return {-1, reason};
    MaketRead read = ReadMaket(*workspace, objectNr);
    if (!read.ok()) return {-1, read.reason, read.notice};
    if (!SketchStored(scene.session(), read.data)) {
        try {
            // A false return lets the real build go on; only an exception stops the load.
            PrepareSketch(*workspace, read.data, at, options);
        } catch (const std::exception &e) {
            return {-1, failure(e)};
        }
    }
    return BuildMaket(scene, read.data, at, options);
}

scene::BuildResult OpenMaketModel(scene::Scene &scene, int modelNr, MaketMakers *makers)
{
    scene::BuildResult result;
    scene::Workspace *workspace = workspaceOf(scene, result.reason);
    if (!workspace) return result;
    db::Database *database = &workspace->database();
    const MaketRead read = ReadMaketModel(*database, scene.session(), modelNr);
    if (!read.ok()) {
        result.reason = read.reason;
        result.notice = read.notice;
        return result;
    }
    const MaketData &d = read.data;
    MaketBuildOptions options;
    options.makers = makers;
    const MakersFor own(options);
    CollectedMessages messages;
    StatementBatch batch(database);
    // The scene is cleared only after the model has been read successfully.
    scene.ClearScene();
    try {
        ColourInput ci;
        ci.hasFront = d.hasFront;
        ci.hasGlassFront = d.hasGlassFront;
        const PartColours colours = ChoosePartColours(d.params, ci);
        // Free parts are built with default options (no order), so boards take their own ColorAs.
        buildParts(scene, d, -1, colours, d.params, HandlePrices{}, MaketBuildOptions{}, *own.makers);
    } catch (const std::exception &e) {
        result.reason = failure(e);
    }
    // The parts were built in batch, unannounced: the 3D scene learns of them here.
    for (int i = 0; i < scene.SceneCount(); ++i)
        scene.NotifyAppended(i);
    scene.MaketModified = false;
    // Index 0 is returned whenever any record exists, even alongside a reason.
    if (scene.SceneCount() > 0) result.index = 0;
    messages.into(result);
    return result;
}

void ComposeArt(scene::Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount()) return;
    db::Database &database = scene.workspace().database();
    scene::SceneObj &r = obj(scene, index);
    // Long-length companions (the item records 45, 50 and 60 among them) carry no article of colours.
    static const int skipKinds[] = {45,
                                    scene::KindLlPlugs,
                                    scene::KindLlHolder,
                                    scene::KindLlJoint,
                                    50,
                                    scene::KindLegMiddle,
                                    scene::KindLegEnd,
                                    60,
                                    scene::KindSocleCorner};
    // Records from an x-model and long-length companions keep their article untouched.
    if (r.Source == scene::SourceXModel ||
        std::find(std::begin(skipKinds), std::end(skipKinds), int(r.Kind)) != std::end(skipKinds))
        return;
    // Non-catalogue records and worktops get the base article plus one colour segment, or the base
    // article alone when the colour has no Art; ArtFull and the height code are not touched here.
    if (r.Source != scene::SourceCatalogue || r.ObjType == scene::ObjTypeWorktop) {
        const std::optional<QString> art = colourArt(database, r.ColorNr);
        r.Art = art ? r.BaseArt + QStringLiteral(".") + ArtOrStar(*art) : r.BaseArt;
        return;
    }
    qint64 body = 0, front = 0, filling = 0, glass = 0;
    std::int32_t handleBig = 0, handleSmall = 0;
    bool haveBig = false, haveSmall = false;
    // Parts are scanned while their Parent is this record; when several parts share a kind, the
    // later one overwrites the earlier.
    for (int i = index + 1; i < scene.SceneCount() && obj(scene, i).Parent == index; ++i) {
        const scene::SceneObj &p = obj(scene, i);
        switch (p.Kind) {
        case scene::KindBody:
            body = p.ColorNr;
            break;
        case scene::KindFront:
            front = p.ColorNr;
            if (p.SubIndex >= 0 && p.SubIndex < int(scene.Fronts.size())) {
                const scene::FrontRec &fr = scene.Fronts[size_t(p.SubIndex)];
                // A front with an insertion kind above 1, or with a filling, gives the filling
                // colour; any other front gives the glass colour.
                if (fr.InsertKind > 1 || fr.HaveFil)
                    filling = fr.FilColorNr;
                else
                    glass = fr.FilColorNr;
            }
            break;
        case scene::KindHandle: {
            int cls = 1;
            if (p.SubIndex >= 0 && p.SubIndex < int(scene.Handles.size()))
                cls = scene.Handles[size_t(p.SubIndex)].HandleType;
            // A handle type above 1 counts as small; when both kinds are present, the small handle
            // decides the code.
            if (cls > 1) {
                handleSmall = p.Object;
                haveSmall = true;
            } else {
                handleBig = p.Object;
                haveBig = true;
            }
            break;
        }
        default:
            break;
        }
    }
    const bool haveHandle = haveSmall || haveBig;
    const std::int32_t handle = haveSmall ? handleSmall : handleBig;
    QString handleCode = QStringLiteral(".*");
    // A handle object of 0, or one missing from the catalogue, leaves ".*".
    if (haveHandle && handle > 0) {
        if (const std::optional<scene::CatalogueObject> o = scene.workspace().catalogue().object(handle))
            handleCode = QStringLiteral(".") + ArtOrStar(o->art);
    }
    // Five segments follow the base article; e.g. with no parts found it is the base article
    // followed by ".*" five times.
    r.Art = r.BaseArt + colourCode(database, body) + colourCode(database, front) +
            colourCode(database, filling) + colourCode(database, glass) + handleCode;
    // ArtFull keeps the article without a height code; AddHeightCode builds on it.
    r.ArtFull = r.Art;
    AddHeightCode(scene, index);
}

void AddHeightCode(scene::Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount()) return;
    scene::SceneObj &r = obj(scene, index);
    // Built from ArtFull, so a repeated call replaces the height code instead of adding another.
    r.Art = r.ArtFull + HeightCode(r.PlaceHeight);
}

void DefineHeadOutlines(scene::Scene &scene, int head)
{
    if (head < 0 || head >= scene.SceneCount()) return;
    float left = 0, right = 0, back = 0;
    const Row m = queryRow(scene.workspace().database(), modelSql(), {obj(scene, head).Model});
    // A missing model row leaves all three gaps at 0.
    if (m.found()) {
        left = m.F(3);
        back = m.F(4);
        right = m.F(5);
    }
    defineHeadOutlines(scene, head, left, right, back);
}

} // namespace geometry
