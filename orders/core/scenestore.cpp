/*
 * Stores a design scene into an order's tables and reads it back. SaveScene, inside one
 * transaction, deletes the order's scene rows and writes one OrderObj row per cabinet, board, .x
 * model, long-length record, plug row and accessory. It numbers these rows by a running sequence,
 * which the dependent tables (OrderFasade, OrderDesk, OrderXObjlNC, OrderLlPiece) use as orderobj,
 * then writes the room's walls and podiums and the order's colours. LoadScene runs a Loader that
 * empties the scene, reads the fasade and piece rows first, then walks OrderObj in rowid order and
 * rebuilds each row through the catalogue, board, .x or long-length builders. A row that builds
 * nothing is kept as read, with its dependent rows, and SaveScene writes it back in front of the
 * record that followed it.
 */
#include "scenestore.h"

#include "cataloguereader.h"
#include "changesize.h"
#include "codes.h"
#include "database.h"
#include "designcommands.h"
#include "desk.h"
#include "deskrec.h"
#include "frontcolors.h"
#include "frontrec.h"
#include "handlerec.h"
#include "llitem.h"
#include "longlength.h"
#include "maketloader.h"
#include "room.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"
#include "xobject.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

namespace orders
{

namespace
{

// OrderObj.Type of a catalogue cabinet, and OrderFasade.Part of a front's two materials.
constexpr int OrderRowCabinet = scene::SourceCatalogue;
// These are OrderFasade.Part values. The loader ignores a row with any other Part.
constexpr int FasadeFront = 1, FasadeInsert = 2;
// The room's OrderWP row and its walls' OrderWPcoord rows.
constexpr int RoomRow = -1;

// Stored positions beyond this are damage, not a room (mm).
constexpr double MaxCoordinate = 100000;
// Stored cabinet sizes outside (MinSize, MaxSize] are not asked of the resize (mm): the ones up to
// MinSize are the maket's own, the ones beyond MaxSize damage.
constexpr double MinSize = 100, MaxSize = 10000;
// A stored size this far or farther from the built one is restored by a resize (mm). Sizes are
// stored in whole millimetres, so any difference is the designer's: a cabinet made 2 mm lower
// must come back 2 mm lower, or the drawings of the reopened order measure otherwise.
constexpr int ResizeThreshold = 1;

// This is the prefix of every message loadCabinet reports.
const QString kLoadErr = QStringLiteral("Загрузка шкафа: ");

// The order tables whose rows belong to one OrderObj row (keyed by OrderNr and orderobj).
const QString kDependentTables[] = {QStringLiteral("OrderFasade"), QStringLiteral("OrderDesk"),
                                    QStringLiteral("OrderXObjlNC"), QStringLiteral("OrderLlPiece")};

// This is a Null that keeps the integer type, written into fields the row leaves empty.
QVariant nullLong()
{
    return QVariant(QMetaType::fromType<int>());
}
QVariant nullReal()
{
    return QVariant(QMetaType::fromType<double>());
}
template <typename T> QVariant opt(const std::optional<T> &v)
{
    // An empty optional becomes a Null of its own kind: a real Null for float or double, an
    // integer Null otherwise. An empty handleBigPrice, for example, is written as nullReal().
    if (!v) return std::is_floating_point_v<T> ? nullReal() : nullLong();
    return QVariant::fromValue(*v);
}

const scene::SceneObj &rec(const scene::Scene &scene, int i)
{
    // There is no bounds check; callers pass indices below SceneCount or PartsEnd.
    return scene.SceneObjs[size_t(i)];
}

// ---------------------------------------------------------------- store

// The colour set and handles of one cabinet as its OrderObj row keeps them: the body colour of its
// first body board that takes the body colour, the plain and the glazed fronts' colours, the
// filling and glass of its fronts, and the objects and prices of its big and little handles.
// Whatever the cabinet has none of stays Null, so that the suite's value is taken on loading.
struct CabinetColours {
    // Each value has a matching Nr; fil and filNr come from plain fronts, and glassNr from the
    // first glazed front whose InsertKind is 1.
    std::optional<std::int32_t> desk, deskNr, front, frontNr, glazed, glazedNr, fil, filNr, glassNr;
    std::optional<std::int32_t> handleBig, handleLittle;
    std::optional<float> handleBigPrice, handleLittlePrice;
};

CabinetColours coloursOf(const scene::Scene &scene, int head)
{
    CabinetColours c;
    const int end = scene.PartsEnd(head);
    std::optional<std::int32_t> anyBody, anyBodyNr;
    // The parts of a cabinet are the records from head + 1 up to PartsEnd(head). For every field,
    // the first part that supplies it wins.
    for (int i = head + 1; i < end; ++i) {
        const scene::SceneObj &o = rec(scene, i);
        if (o.Deleted) continue;
        if (o.Kind == scene::KindBody) {
            if (!anyBody) anyBody = o.Color, anyBodyNr = o.ColorNr;
            // The body colour prefers the first body whose ColorAs is 0. If a cabinet's first body
            // has ColorAs 1 and its second has 0, desk comes from the second.
            if (!c.desk && o.ColorAs == 0) c.desk = o.Color, c.deskNr = o.ColorNr;
        } else if (o.Kind == scene::KindFront) {
            const scene::FrontRec *f = o.SubIndex >= 0 && o.SubIndex < int(scene.Fronts.size())
                                           ? &scene.Fronts[size_t(o.SubIndex)]
                                           : nullptr;
            // A front counts as glazed only when its FrontRec exists and has a non-zero
            // InsertKind; a front without a FrontRec counts as plain.
            const bool glazed = f && f->InsertKind != 0;
            if (glazed) {
                if (!c.glazed) c.glazed = o.Color, c.glazedNr = o.ColorNr;
                // The glass number is taken only from a glazed front with InsertKind 1, from its
                // FilColorNr.
                if (!c.glassNr && f->InsertKind == 1) c.glassNr = f->FilColorNr;
            } else {
                if (!c.front) c.front = o.Color, c.frontNr = o.ColorNr;
                // The filling is taken only from a plain front that has a FrontRec.
                if (!c.fil && f) c.fil = f->FilColor, c.filNr = f->FilColorNr;
            }
        } else if (o.Kind == scene::KindHandle) {
            const scene::HandleRec *h = o.SubIndex >= 0 && o.SubIndex < int(scene.Handles.size())
                                            ? &scene.Handles[size_t(o.SubIndex)]
                                            : nullptr;
            // A handle without a HandleRec, or with a HandleType below 2, counts as big.
            const bool big = !h || h->HandleType < 2;
            if (big && !c.handleBig) c.handleBig = o.Object, c.handleBigPrice = o.Price;
            if (!big && !c.handleLittle) c.handleLittle = o.Object, c.handleLittlePrice = o.Price;
        }
    }
    // When no body has ColorAs 0, the first body's colour is stored. When there is no body at all,
    // desk stays Null.
    if (!c.desk && anyBody) c.desk = anyBody, c.deskNr = anyBodyNr;
    return c;
}

int storedTurn(const scene::SceneObj &o)
{
    // The turn is normalised into 0..359: -90 is stored as 270, and 450 as 90.
    const int t = o.turnDegrees() % 360;
    return t < 0 ? t + 360 : t;
}

// This statement has 34 placeholders. Every row built below lists its values in this column order
// and is padded with Nulls up to 34.
const QString kInsertObj = QStringLiteral(
    "insert into OrderObj (OrderNr, object, Type, X, Y, Z, Angle, Width, Height, Depth, PlaceHeight, Price, "
    "CurrencyType, AddSum, AddNote, Note, Art, Unit, GrpInd, InnerNr, ChangedLR, colorfront, colorfrontnr, "
    "ColorFrontWthGlass, ColorFrontNrWthGlass, ColorFil, ColorFilNr, colordesk, colordesknr, GlassNr, "
    "dhandlebig, dhandlelittle, dHandleBigPrice, dHandleLittlePrice) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?)");
// orderobj is the OrderObj row's sequence number, and FrontNr is the front's offset from its
// cabinet head.
const QString kInsertFasade = QStringLiteral(
    "insert into OrderFasade (OrderNr, orderobj, Part, FrontNr, Color, ColorNr) values (?, ?, ?, ?, ?, ?)");
const QString kInsertWP = QStringLiteral("insert into OrderWP (OrderNr, Nr, Height) values (?, ?, ?)");
// OrderWP holds RoomRow for a wall, or a podium's number.
const QString kInsertCoord = QStringLiteral(
    "insert into OrderWPcoord (OrderNr, OrderWP, StX, StZ, enx, EnZ) values (?, ?, ?, ?, ?, ?)");

// seq is the sequence number of the row being written; its OrderFasade rows carry it as orderobj.
void writeCabinet(db::Database &d, const scene::Scene &scene, qint64 orderNr, int head, int seq)
{
    const scene::SceneObj &h = rec(scene, head);
    const CabinetColours c = coloursOf(scene, head);
    // GrpInd and InnerNr are Null for a cabinet; the colour and handle values come from coloursOf,
    // with Null wherever the cabinet has none.
    const QVariantList row{orderNr,
                           h.Object,
                           OrderRowCabinet,
                           h.X,
                           h.Y,
                           h.Z,
                           storedTurn(h),
                           h.Width,
                           h.Height,
                           h.Depth,
                           double(h.PlaceHeight),
                           h.Price,
                           int(h.CurrencyType),
                           h.AddSum,
                           h.AddNote,
                           h.Note,
                           h.Art,
                           int(h.Unit),
                           nullLong(),
                           nullLong(),
                           QVariant(h.ChangedLR),
                           opt(c.front),
                           opt(c.frontNr),
                           opt(c.glazed),
                           opt(c.glazedNr),
                           opt(c.fil),
                           opt(c.filNr),
                           opt(c.desk),
                           opt(c.deskNr),
                           opt(c.glassNr),
                           opt(c.handleBig),
                           opt(c.handleLittle),
                           opt(c.handleBigPrice),
                           opt(c.handleLittlePrice)};
    d.execute(kInsertObj, row);
    // Every front's two materials, by its offset from the head: a front recoloured on its own
    // comes back as it was, whatever the cabinet's common colours say.
    const int end = scene.PartsEnd(head);
    for (int i = head + 1; i < end; ++i) {
        const scene::SceneObj &o = rec(scene, i);
        if (o.Deleted || o.Kind != scene::KindFront) continue;
        // Every live front gets a Part 1 row keyed by its offset: the third part after the head
        // has FrontNr 3. On loading, loadCabinet adds that offset to the rebuilt head.
        d.execute(kInsertFasade, {orderNr, seq, FasadeFront, i - head, o.Color, o.ColorNr});
        // The filling row (Part 2) is written only when the front has a FrontRec.
        if (o.SubIndex >= 0 && o.SubIndex < int(scene.Fronts.size())) {
            const scene::FrontRec &f = scene.Fronts[size_t(o.SubIndex)];
            d.execute(kInsertFasade, {orderNr, seq, FasadeInsert, i - head, f.FilColor, f.FilColorNr});
        }
    }
}

const QString kInsertDesk = QStringLiteral(
    "insert into OrderDesk (OrderNr, orderobj, s0, s1, s2, s3, a0, a1, a2, a3, r0, r1, r2, r3) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// A worktop, shelf or wall panel: its row with the board's length in Height, its width and
// thickness, its colour in colordesk; a worktop's edging in colorfront (the pieces as bits) and
// colorfrontnr (the edging material's border.Nr); the corner processing in OrderDesk.
void writeBoard(db::Database &d, const scene::Scene &scene, qint64 orderNr, int index, int seq)
{
    const scene::SceneObj &o = rec(scene, index);
    // Edging and border stay Null except for a worktop with a DeskRec; a wall panel never has
    // them.
    QVariant edges = nullLong(), border = nullLong();
    if (o.Source == scene::SourceWorktop && o.SubIndex >= 0 && o.SubIndex < int(scene.Desks.size())) {
        const scene::DeskRec &desk = scene.Desks[size_t(o.SubIndex)];
        edges = geometry::PackEdges(desk.Edges);
        border = desk.BorderNr;
    }
    // The board's own Source (worktop or wall panel) goes into Type, and run later uses it to
    // choose loadBoard. Height carries the board's length, which loadBoard reads back as length.
    QVariantList row{orderNr,
                     o.Object,
                     int(o.Source),
                     o.X,
                     o.Y,
                     o.Z,
                     storedTurn(o),
                     o.Width,
                     o.Height,
                     o.Depth,
                     double(o.PlaceHeight),
                     o.Price,
                     int(o.CurrencyType),
                     o.AddSum,
                     o.AddNote,
                     o.Note,
                     o.Art,
                     int(o.Unit),
                     nullLong(),
                     nullLong(),
                     QVariant(false),
                     edges,
                     border};
    // The 23 values so far end at colorfrontnr. These four Nulls move the colour to positions 27
    // and 28, which are colordesk and colordesknr in kInsertObj.
    for (int k = 0; k < 4; ++k) // ColorFrontWthGlass .. ColorFilNr
        row << nullLong();
    row << o.Color << o.ColorNr;
    while (row.size() < 34)
        row << nullLong();
    d.execute(kInsertObj, row);
    // One OrderDesk row per board, keyed by seq, holds the four corners' s, a and r values;
    // loadBoard reads back the first such row.
    const scene::BoardShape c = geometry::RecordCorners(scene, index);
    QVariantList desk{orderNr, seq};
    for (size_t k = 0; k < 4; ++k)
        desk << int(c.s[k]);
    for (size_t k = 0; k < 4; ++k)
        desk << double(c.a[k]);
    for (size_t k = 0; k < 4; ++k)
        desk << double(c.r[k]);
    d.execute(kInsertDesk, desk);
}

const QString kInsertXColor = QStringLiteral(
    "insert into OrderXObjlNC (OrderNr, orderobj, xNamedColor, xRealColor, ColorNr) values (?, ?, ?, ?, ?)");

// An object drawn by an .x model: its row, and one OrderXObjlNC row per named colour with the colour
// it has now.
void writeXModel(db::Database &d, const scene::Scene &scene, qint64 orderNr, int index, int seq)
{
    const scene::SceneObj &o = rec(scene, index);
    // The first 21 columns are filled and the rest are padded with Null, so no colour columns are
    // stored; the colours travel in OrderXObjlNC instead.
    QVariantList row{orderNr,
                     o.Object,
                     int(scene::SourceXModel),
                     o.X,
                     o.Y,
                     o.Z,
                     storedTurn(o),
                     o.Width,
                     o.Height,
                     o.Depth,
                     double(o.PlaceHeight),
                     o.Price,
                     int(o.CurrencyType),
                     o.AddSum,
                     o.AddNote,
                     o.Note,
                     o.Art,
                     int(o.Unit),
                     nullLong(),
                     nullLong(),
                     QVariant(false)};
    while (row.size() < 34)
        row << nullLong();
    d.execute(kInsertObj, row);
    // One row per named colour that NamedColorsOf returns, keyed by seq; loadXModel applies them
    // only when there is at least one.
    for (const geometry::NamedColorValue &c : geometry::NamedColorsOf(scene, index))
        d.execute(kInsertXColor, {orderNr, seq, c.namedColor, c.realColor, c.colorNr});
}

void writeAccessory(db::Database &d, qint64 orderNr, const StoredAccessory &a)
{
    // No seq is given, because accessory rows have no dependent rows; SaveScene still counts them
    // in seq.
    QVariantList row{orderNr, a.object, OrderRowAccessory};
    for (int k = 0; k < 4; ++k) // X, Y, Z, Angle
        row << 0;
    // The quantity goes into Height, which is where loadAccessory reads it from.
    row << 0 << double(a.quantity) << 0 << 0; // Width, Height = quantity, Depth, PlaceHeight
    // AddNote, Note and Art are written as empty strings, and Unit lands at position 17.
    row << a.price << int(a.currencyType) << a.addSum << QString() << QString() << QString() << int(a.unit);
    while (row.size() < 34)
        row << nullLong();
    d.execute(kInsertObj, row);
}

// A long-length record (piece or companion) or a group's end plugs as the seq-th OrderObj row; a
// piece's cut lengths go to OrderLlPiece under the row's InnerNr (its sequence number).
void writeLongLength(db::Database &d, qint64 orderNr, const geometry::LlOrderRow &r, const scene::SceneObj *o,
                     int seq)
{
    // A null o means a group's plug row. Width is then 0, Height carries the plug count (loadPlugs
    // reads it back from there), and Unit is 1.
    const bool plugs = o == nullptr;
    // InnerNr is set to seq. loadLongLength looks up pieces by InnerNr and falls back to the row's
    // own sequence, so either way it finds the lengths written below.
    QVariantList row{orderNr,
                     r.object,
                     r.type,
                     r.x,
                     r.y,
                     r.z,
                     r.angle,
                     plugs ? 0 : o->Width,
                     plugs ? double(r.height) : double(o->Height),
                     double(r.depth),
                     double(r.placeHeight),
                     r.price,
                     int(r.currencyType),
                     plugs ? 0.f : o->AddSum,
                     plugs ? QString() : o->AddNote,
                     plugs ? QString() : o->Note,
                     r.art,
                     plugs ? 1 : int(o->Unit),
                     r.grpInd,
                     seq,
                     QVariant(false)};
    // The six Nulls bring the row to 27 values, so colordesk and colordesknr take their own
    // columns.
    for (int k = 0; k < 6; ++k) // front, glazed front and filling colours
        row << nullLong();
    row << opt(r.colordesk) << opt(r.colordesknr);
    while (row.size() < 34)
        row << nullLong();
    d.execute(kInsertObj, row);
    // Each cut length gets one OrderLlPiece row under the same seq.
    for (double len : r.pieceLen)
        d.execute(QStringLiteral("insert into OrderLlPiece (OrderNr, orderobj, PieceLen) values (?, ?, ?)"),
                  {orderNr, seq, len});
}

// A kept row into order orderNr as the seq-th OrderObj row: its values as read, with the order's
// number and the row's new sequence number in its key fields.
void writeKept(db::Database &d, const KeptOrderRow &k, qint64 orderNr, int seq)
{
    auto write = [&](const KeptTableRow &r) {
        // The table name is put into the SQL text, so only OrderObj and the four dependent tables
        // are accepted. Any other name throws, and SaveScene reports the error.
        if (r.table != QLatin1String("OrderObj") &&
            std::find(std::begin(kDependentTables), std::end(kDependentTables), r.table) ==
                std::end(kDependentTables))
            throw db::DbError(QStringLiteral("неизвестная таблица заказа ") + r.table);
        QStringList names, marks;
        QVariantList values = r.values;
        for (int c = 0; c < r.fields.size(); ++c) {
            const QString &f = r.fields[c];
            // Field names come from the table itself; quoted all the same.
            names << QLatin1Char('"') + QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"');
            marks << QStringLiteral("?");
            // OrderNr is rewritten in every table. orderobj is rewritten only in the dependent
            // rows, where it becomes the new sequence number. Field names are compared without
            // regard to case.
            if (f.compare(QLatin1String("OrderNr"), Qt::CaseInsensitive) == 0)
                values[c] = orderNr;
            else if (r.table != QLatin1String("OrderObj") &&
                     f.compare(QLatin1String("orderobj"), Qt::CaseInsensitive) == 0)
                values[c] = seq;
        }
        // Columns and values go back in the order tableRow read them.
        d.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(r.table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values);
    };
    // The OrderObj row is written first, then its dependent rows in the order they were read.
    write(k.row);
    for (const KeptTableRow &r : k.dependents)
        write(r);
}

QString leftOutText(int source)
{
    if (source == scene::SourceXModel) return QStringLiteral("модели .x");
    if (source == scene::SourceWorktop) return QStringLiteral("столешницы и полицы");
    if (source == scene::SourceWallPanel) return QStringLiteral("стеновые панели");
    // Every long-length source shares one label. Any other source not stored is named by its
    // number.
    if (scene::IsLongLengthSource(source)) return QStringLiteral("длинномеры");
    return QStringLiteral("объекты вида %1").arg(source);
}

// ---------------------------------------------------------------- load

// A numeric field: empty for Null and for what is no finite number.
std::optional<double> number(const db::Recordset &rs, const QString &field)
{
    const QVariant v = rs.value(field);
    // An invalid variant and a Null both give an empty result.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that is no number, as well as infinity and NaN, give an empty result; text such as
    // "12.5" gives 12.5.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

int roundMm(double v)
{
    // Values are rounded to whole millimetres through app::RoundHalfEven.
    return int(app::RoundHalfEven(v));
}

// The current row of rs as it was read.
KeptTableRow tableRow(const QString &table, const db::Recordset &rs)
{
    KeptTableRow r;
    r.table = table;
    // Fields and values are taken in the recordset's column order, the pairing writeKept relies
    // on.
    r.fields = rs.fieldNames();
    for (int c = 0; c < r.fields.size(); ++c)
        r.values << rs.value(c);
    return r;
}

struct FasadeRow {
    int part = 0;
    int frontNr = 0;
    std::int32_t color = 0, colorNr = 0;
};

// Loads one order into one scene. m_fasades and m_llPieces are filled before OrderObj is walked.
// m_recut is filled while the rows are loaded and used by recutLongLengths afterwards. m_ll
// carries companion state across rows, and every report goes to app::ReportError.
class Loader
{
public:
    Loader(scene::Scene &scene, qint64 orderNr, LoadSceneResult &result)
        : m_scene(scene), m_order(orderNr), m_result(result), m_db(scene.workspace().database())
    {
    }

    void run(const StoreProgress &progress);
    // LoadScene deselects the scene and marks it unchanged only when this is set. A missing order
    // throws before ClearScene, so the scene the user had stays untouched.
    bool cleared = false; // the scene was emptied for the order

private:
    void report(const QString &text) { app::ReportError(text); }
    void readOrderRow();
    void readFasades();
    bool loadCabinet(const db::Recordset &rs, int seq);
    bool loadBoard(const db::Recordset &rs, int seq, int type);
    bool loadXModel(const db::Recordset &rs, int seq);
    void loadAccessory(const db::Recordset &rs, int seq);
    void readLlPieces();
    bool loadLongLength(const db::Recordset &rs, int seq, int type);
    bool loadPlugs(const db::Recordset &rs, int seq);
    void recutLongLengths();
    float amount(const db::Recordset &rs, const char *field, const QString &where);
    void loadRoom();
    // Keeps a row that built nothing, with its rows in the other order tables.
    void keep(const db::Recordset &rs, int seq, const QString &what);

    scene::Scene &m_scene;
    qint64 m_order;
    LoadSceneResult &m_result;
    db::Database &m_db;
    // The key is OrderFasade.orderobj, which is the OrderObj row's sequence number.
    std::map<int, std::vector<FasadeRow>> m_fasades; // by sequence number
    geometry::LongLengthMaker m_ll{m_scene};
    // The key is OrderLlPiece.orderobj, which loadLongLength matches against InnerNr or the row's
    // sequence.
    std::map<qint64, std::vector<double>> m_llPieces; // OrderLlPiece lengths by orderobj
    // Maps a group index to the kind used to recut it; emplace keeps the first kind recorded for a
    // group.
    std::map<int, int> m_recut;                       // groups loaded without cut lengths: their type
};

void Loader::readOrderRow()
{
    // Only the first orders row with this number, by rowid, is read.
    auto rs = m_db.query(QStringLiteral("select Name, WallColor, FloorColor from orders where Nr = ? "
                                        "order by rowid limit 1"),
                         {m_order});
    if (rs->eof()) throw db::DbError(QStringLiteral("заказ # %1 не найден").arg(m_order));
    m_result.title = QStringLiteral("Загрузка ") + app::NzS(rs->value(QStringLiteral("Name")));
    const QVariant wall = rs->value(QStringLiteral("WallColor")),
                   floor = rs->value(QStringLiteral("FloorColor"));
    // The defaults table is queried only when a colour is Null. Without a defaults row, a Null
    // colour keeps the scene's current one.
    if (wall.isNull() || floor.isNull()) {
        auto def =
            m_db.query(QStringLiteral("select WallColor, FloorColor from defaults order by rowid limit 1"));
        if (!def->eof()) {
            if (wall.isNull())
                m_scene.WallColor = scene::RgbLong(app::NzL(def->value(QStringLiteral("WallColor"))));
            if (floor.isNull())
                m_scene.FloorColor = scene::RgbLong(app::NzL(def->value(QStringLiteral("FloorColor"))));
        }
    }
    // A stored colour always wins over the default.
    if (!wall.isNull()) m_scene.WallColor = scene::RgbLong(app::NzL(wall));
    if (!floor.isNull()) m_scene.FloorColor = scene::RgbLong(app::NzL(floor));
}

void Loader::readFasades()
{
    auto rs = m_db.query(QStringLiteral("select orderobj, Part, FrontNr, Color, ColorNr from OrderFasade "
                                        "where OrderNr = ? order by orderobj, rowid"),
                         {m_order});
    for (; !rs->eof(); rs->moveNext()) {
        FasadeRow f;
        f.part = int(app::NzL(rs->value(QStringLiteral("Part"))));
        f.frontNr = int(app::NzL(rs->value(QStringLiteral("FrontNr"))));
        f.color = std::int32_t(app::NzL(rs->value(QStringLiteral("Color"))));
        f.colorNr = std::int32_t(app::NzL(rs->value(QStringLiteral("ColorNr"))));
        // Rows are grouped per orderobj and stay in rowid order within a group.
        m_fasades[int(app::NzL(rs->value(QStringLiteral("orderobj"))))].push_back(f);
    }
}

bool Loader::loadCabinet(const db::Recordset &rs, int seq)
{
    const std::optional<double> object = number(rs, QStringLiteral("object"));
    // The object must be positive and fit in 32 bits. Null, 0, -5 or 3e9 all fail, and run then
    // keeps the row as read. seq + 1 gives the message a row number that counts from 1.
    if (!object || *object <= 0 || *object > 2147483647.0) {
        report(kLoadErr + QStringLiteral("в строке %1 не указан объект").arg(seq + 1));
        return false;
    }
    const std::int32_t objectNr = std::int32_t(*object);

    // The placement: a Null reads as 0 (and is told), a position out of any room skips the row.
    QStringList empty;
    // A Null or non-numeric field reads as 0 and is added to empty, so that it is reported once
    // below.
    auto place = [&](const char *field) {
        const QString name = QString::fromLatin1(field);
        const std::optional<double> v = number(rs, name);
        if (!v) empty << name;
        return v.value_or(0);
    };
    const double x = place("X"), y = place("Y"), z = place("Z"), angle = place("Angle"),
                 placeHeight = place("PlaceHeight");
    // A position beyond 100000 mm in X, Y, Z or PlaceHeight rejects the row; Angle is not
    // range-checked but reduced by fmod.
    for (double v : {x, y, z, placeHeight})
        if (std::abs(v) > MaxCoordinate) {
            report(kLoadErr + QStringLiteral("объект # %1: недопустимое положение").arg(objectNr));
            return false;
        }
    if (!empty.isEmpty())
        report(kLoadErr + QStringLiteral("объект # %1: пустые поля %2 прочитаны как 0")
                              .arg(objectNr)
                              .arg(empty.join(QStringLiteral(", "))));

    const geometry::OrderObjColours colours =
        geometry::OrderObjColours::fromRow([&rs](const QString &f) { return rs.value(f); });
    geometry::MaketBuildOptions options;
    options.fromOrder = true;
    options.order = &colours;
    // fmod keeps the sign, so -450 becomes -90.
    const float turn = float(std::fmod(angle, 360.0));
    const scene::BuildResult built = geometry::LoadCatalogueObject(
        m_scene, objectNr, scene::Placement{float(x), float(y), float(z), float(placeHeight), turn}, options);
    // A reason is reported unless it is marked as a notice. A failed build returns false, so the
    // row is kept.
    if (!built.reason.isEmpty() && !built.notice) report(built.reason);
    if (!built.ok()) return false;
    const int head = built.index;

    // Stored sizes: each size other than the built one is restored by a resize. A size of 100 mm
    // or less (a filler, a side panel, a 38 mm worktop maket) is the maket's own and stays as built,
    // and so does a damaged one; neither keeps the other sizes from coming back.
    {
        const scene::SceneObj &h = rec(m_scene, head);
        const std::optional<double> stored[3] = {number(rs, QStringLiteral("Width")),
                                                 number(rs, QStringLiteral("Height")),
                                                 number(rs, QStringLiteral("Depth"))};
        const int built[3] = {h.Width, h.Height, h.Depth};
        float asked[3];
        bool damaged = false, differs = false;
        for (int k = 0; k < 3; ++k) {
            const std::optional<double> &v = stored[k];
            // Damaged means missing, not above 0, or above 10000 mm. Such a size is reported once
            // and left as built.
            damaged = damaged || !v || !(*v > 0) || *v > MaxSize;
            // A size is used only when it lies in (100, 10000]; otherwise the built size is asked
            // again, so it does not hinder the others.
            const bool usable = v && *v > MinSize && *v <= MaxSize;
            asked[k] = float(usable ? roundMm(*v) : built[k]);
            // For example, built 600×720×560 and stored 600, 718, 38 ask for 600×718×560. Height
            // differs, 38 is not usable, and no size is damaged, so the cabinet is resized once.
            differs = differs || (usable && std::abs(roundMm(*v) - built[k]) >= ResizeThreshold);
        }
        if (damaged)
            report(
                kLoadErr +
                QStringLiteral("объект # %1: недопустимые размеры, оставлены размеры макета").arg(objectNr));
        if (differs) {
            const geometry::ResizeResult r =
                geometry::ChangeSize(m_scene, head, asked[0], asked[1], asked[2], true);
            if (!r.ok()) report(kLoadErr + QStringLiteral("объект # %1: ").arg(objectNr) + r.reason);
            if (!r.notes.isEmpty()) report(r.notes);
        }
    }

    // Mirroring follows the resize and comes before the fronts' colours and the placement.
    if (app::NzL(rs.value(QStringLiteral("ChangedLR"))) != 0) scene::MirrorLeftRight(m_scene, head, true);

    // Fronts recoloured on their own.
    const auto it = m_fasades.find(seq);
    if (it != m_fasades.end()) {
        std::map<int, catalogue::FrontColorEntry> entries;
        const int end = m_scene.PartsEnd(head);
        for (const FasadeRow &f : it->second) {
            // frontNr is the offset writeCabinet stored. It must be positive, fall within the
            // rebuilt parts and point at a front; otherwise it is reported and skipped.
            const int i = head + f.frontNr;
            if (f.frontNr <= 0 || i >= end || rec(m_scene, i).Kind != scene::KindFront) {
                report(kLoadErr +
                       QStringLiteral("объект # %1: фасад %2 не найден").arg(objectNr).arg(f.frontNr));
                continue;
            }
            const scene::SceneObj &o = rec(m_scene, i);
            // Entries are keyed by record, so a front's Part 1 and Part 2 rows merge into one
            // entry.
            catalogue::FrontColorEntry &e = entries[i];
            e.record = i;
            if (f.part == FasadeFront) {
                e.front = {f.color, f.colorNr};
                // The changed flags are set only where the stored colour differs from the one just
                // built.
                e.frontChanged = o.Color != f.color || o.ColorNr != f.colorNr;
            } else if (f.part == FasadeInsert && o.SubIndex >= 0 && o.SubIndex < int(m_scene.Fronts.size())) {
                const scene::FrontRec &fr = m_scene.Fronts[size_t(o.SubIndex)];
                e.insert = {f.color, f.colorNr};
                e.insertChanged = fr.FilColor != f.color || fr.FilColorNr != f.colorNr;
            }
        }
        std::vector<catalogue::FrontColorEntry> list;
        for (auto &[i, e] : entries)
            list.push_back(e);
        // All of the cabinet's fronts are applied in one call, in record order.
        catalogue::ApplyFrontColors(m_scene, list);
    }

    // Where the row says the cabinet stands, whatever the resize and the mirroring did to it.
    if (empty.isEmpty()) scene::PlaceObjectAt(m_scene, head, roundMm(x), roundMm(y), roundMm(z));

    scene::SceneObj &h = m_scene.SceneObjs[size_t(head)];
    const QVariant art = rs.value(QStringLiteral("Art"));
    // A Null Art keeps the catalogue's article, while an empty string still replaces it.
    if (!art.isNull()) h.Art = art.toString();
    const QString where = QStringLiteral("строка %1, объект # %2").arg(seq + 1).arg(objectNr);
    // amount reports a bad value and reads it as 0, so the row is still loaded.
    h.Price = amount(rs, "Price", where);
    h.CurrencyType = std::uint8_t(app::NzL(rs.value(QStringLiteral("CurrencyType"))));
    h.AddSum = amount(rs, "AddSum", where);
    h.AddNote = app::NzS(rs.value(QStringLiteral("AddNote")));
    h.Note = app::NzS(rs.value(QStringLiteral("Note")));
    return true;
}

bool Loader::loadBoard(const db::Recordset &rs, int seq, int type)
{
    geometry::StoredBoard b;
    // The object is not checked here; LoadBoardFromOrder decides whether it can be built.
    b.object = int(app::NzL(rs.value(QStringLiteral("object"))));
    b.rowType = type;
    auto num = [&](const char *field) { return number(rs, QString::fromLatin1(field)).value_or(0); };
    b.x = num("X");
    b.y = num("Y");
    b.z = num("Z");
    b.angle = std::fmod(num("Angle"), 360.0);
    // The length comes from Height, which is where writeBoard puts it.
    b.length = num("Height");
    b.width = num("Width");
    b.thickness = num("Depth");
    b.placeHeight = num("PlaceHeight");
    b.color = scene::RgbLong(app::NzL(rs.value(QStringLiteral("colordesk"))));
    // colorfront carries a worktop's edges packed as bits; UnpackEdges reverses PackEdges.
    b.edges = geometry::UnpackEdges(int(app::NzL(rs.value(QStringLiteral("colorfront")))));
    b.borderNr = int(app::NzL(rs.value(QStringLiteral("colorfrontnr"))));
    for (double v : {b.x, b.y, b.z, b.placeHeight})
        if (std::abs(v) > MaxCoordinate) {
            report(QStringLiteral(
                       "Загрузка полицы/столешницы/стеновой панели: объект # %1: недопустимое положение")
                       .arg(b.object));
            return false;
        }
    // Only the first OrderDesk row with this seq is read; without one, the corners keep
    // StoredBoard's defaults.
    auto desk =
        m_db.query(QStringLiteral("select * from OrderDesk where OrderNr = ? and orderobj = ? order by rowid "
                                  "limit 1"),
                   {m_order, seq});
    if (!desk->eof())
        for (int k = 0; k < 4; ++k) {
            const QString n = QString::number(k);
            b.corners.s[size_t(k)] = std::uint8_t(app::NzL(desk->value(QStringLiteral("s") + n)));
            b.corners.a[size_t(k)] = float(app::NzD(desk->value(QStringLiteral("a") + n)));
            b.corners.r[size_t(k)] = float(app::NzD(desk->value(QStringLiteral("r") + n)));
        }
    QString message;
    // A negative index means failure, with the reason in message, and the row is then kept.
    const int index = geometry::LoadBoardFromOrder(m_scene, b, &message);
    if (index < 0) {
        report(message);
        return false;
    }
    scene::SceneObj &o = m_scene.SceneObjs[size_t(index)];
    // The colour number is set after the build, alongside the other fields that come from the row.
    o.ColorNr = std::int32_t(app::NzL(rs.value(QStringLiteral("colordesknr"))));
    const QVariant art = rs.value(QStringLiteral("Art"));
    if (!art.isNull()) o.Art = art.toString();
    const QString where = QStringLiteral("строка %1, объект # %2").arg(seq + 1).arg(b.object);
    o.Price = amount(rs, "Price", where);
    o.CurrencyType = std::uint8_t(app::NzL(rs.value(QStringLiteral("CurrencyType"))));
    o.AddSum = amount(rs, "AddSum", where);
    o.AddNote = app::NzS(rs.value(QStringLiteral("AddNote")));
    o.Note = app::NzS(rs.value(QStringLiteral("Note")));
    // The scene is told of the appended record only after all its fields are set.
    m_scene.NotifyAppended(index);
    return true;
}

// An object drawn by an .x model, with the named colours stored with it (without them it keeps the
// file's colours: the defaults are for new insertions).
bool Loader::loadXModel(const db::Recordset &rs, int seq)
{
    const std::optional<double> object = number(rs, QStringLiteral("object"));
    // This is the same object range check as for cabinets.
    if (!object || *object <= 0 || *object > 2147483647.0) {
        report(QStringLiteral("Загрузка объекта X: в строке %1 не указан объект").arg(seq + 1));
        return false;
    }
    const std::int32_t objectNr = std::int32_t(*object);
    auto num = [&](const char *field) { return number(rs, QString::fromLatin1(field)).value_or(0); };
    const double x = num("X"), y = num("Y"), z = num("Z"), placeHeight = num("PlaceHeight");
    for (double v : {x, y, z, placeHeight})
        if (std::abs(v) > MaxCoordinate) {
            report(QStringLiteral("Загрузка объекта X: объект # %1: недопустимое положение").arg(objectNr));
            return false;
        }
    geometry::XObjectOptions options;
    options.applyDefaults = false;
    const scene::BuildResult built =
        geometry::LoadXObject(m_scene, objectNr,
                              scene::Placement{float(x), float(y), float(z), float(placeHeight),
                                               float(std::fmod(num("Angle"), 360.0))},
                              options);
    if (!built.ok()) {
        report(built.reason);
        return false;
    }
    const int index = built.index;
    std::vector<geometry::NamedColorValue> colors;
    // The named colours stored under this seq are read in rowid order.
    auto c = m_db.query(
        QStringLiteral("select xNamedColor, xRealColor, ColorNr from OrderXObjlNC where OrderNr = ? "
                       "and orderobj = ? order by rowid"),
        {m_order, seq});
    for (; !c->eof(); c->moveNext())
        colors.push_back({int(app::NzL(c->value(0))), std::int32_t(app::NzL(c->value(1))),
                          std::int32_t(app::NzL(c->value(2)))});
    if (!colors.empty()) geometry::ApplyNamedColors(m_scene, index, colors);

    scene::SceneObj &o = m_scene.SceneObjs[size_t(index)];
    const QVariant art = rs.value(QStringLiteral("Art"));
    if (!art.isNull()) o.Art = art.toString();
    const QString where = QStringLiteral("строка %1, объект # %2").arg(seq + 1).arg(objectNr);
    o.Price = amount(rs, "Price", where);
    o.CurrencyType = std::uint8_t(app::NzL(rs.value(QStringLiteral("CurrencyType"))));
    o.AddSum = amount(rs, "AddSum", where);
    o.AddNote = app::NzS(rs.value(QStringLiteral("AddNote")));
    o.Note = app::NzS(rs.value(QStringLiteral("Note")));
    return true;
}

float Loader::amount(const db::Recordset &rs, const char *field, const QString &where)
{
    const QString name = QString::fromLatin1(field);
    const QVariant v = rs.value(name);
    // app::AmountField decides what counts as a valid amount.
    const std::optional<double> d = app::AmountField(v);
    // An invalid amount is reported with its raw text and reads as 0; Price "abc", for example,
    // becomes 0.
    if (!d) {
        report(QStringLiteral("Загрузка заказа: %1: недопустимое число %2 = %3, прочитано как 0")
                   .arg(where, name, v.toString()));
        return 0;
    }
    return float(*d);
}

void Loader::loadAccessory(const db::Recordset &rs, int seq)
{
    StoredAccessory a;
    a.object = std::int32_t(app::NzL(rs.value(QStringLiteral("object"))));
    const QString where = QStringLiteral("строка %1, объект # %2").arg(seq + 1).arg(a.object);
    // The quantity of an accessory line is kept in Height.
    a.quantity = amount(rs, "Height", where);
    a.price = amount(rs, "Price", where);
    a.addSum = amount(rs, "AddSum", where);
    a.unit = std::uint8_t(app::NzL(rs.value(QStringLiteral("Unit"))));
    a.currencyType = std::uint8_t(app::NzL(rs.value(QStringLiteral("CurrencyType"))));
    // Accessories are not placed in the scene. They are collected in result.accessories, which the
    // caller hands back to SaveScene.
    const std::optional<scene::CatalogueObject> o = m_scene.workspace().catalogue().object(a.object);
    // An object missing from the catalogue still gives a line, with a placeholder name and group.
    if (!o) {
        a.name = QStringLiteral("Не найден");
        a.groupName = QStringLiteral("ЯЯЯ");
    } else {
        a.art = o->art;
        a.name = o->name;
        auto g = m_db.query(QStringLiteral("select Name from AccGroup where Nr = ? order by rowid limit 1"),
                            {o->group});
        // Without an AccGroup row, the group name stays empty.
        if (!g->eof()) a.groupName = app::NzS(g->value(QStringLiteral("Name")));
    }
    m_result.accessories.push_back(a);
}

void Loader::loadRoom()
{
    // Room height and podium heights, in stored order.
    std::vector<float> heights;
    {
        auto rs = m_db.query(
            QStringLiteral("select Nr, Height from OrderWP where OrderNr = ? order by rowid"), {m_order});
        for (; !rs->eof(); rs->moveNext()) {
            const std::optional<double> nr = number(*rs, QStringLiteral("Nr"));
            const std::optional<double> height = number(*rs, QStringLiteral("Height"));
            // A negative Nr is the room's row. Its height is taken only in (0, 10000], and
            // otherwise the current RoomHeight stays.
            if (nr && *nr < 0) {
                if (height && *height > 0 && *height <= MaxSize)
                    m_scene.RoomHeight = float(*height);
                else
                    report(QStringLiteral("Загрузка комнаты: недопустимая высота комнаты, оставлена %1 мм")
                               .arg(double(m_scene.RoomHeight)));
            } else {
                if (!height || *height < 0 || *height > MaxSize)
                    report(QStringLiteral("Загрузка подиума: недопустимая высота, прочитана как 0"));
                // Podium heights are kept in stored order, with an invalid one read as 0. The k-th
                // podium built below takes the k-th height.
                heights.push_back(height && *height >= 0 && *height <= MaxSize ? float(*height) : 0.f);
            }
        }
    }

    // Walls and podium corners: the corners of one podium are consecutive rows sharing its number.
    auto rs =
        m_db.query(QStringLiteral("select OrderWP, StX, StZ, enx, EnZ from OrderWPcoord where OrderNr = ? "
                                  "order by rowid"),
                   {m_order});
    std::optional<qint64> podiumNr;
    bool damaged = false;
    for (; !rs->eof(); rs->moveNext()) {
        const qint64 wp = app::NzL(rs->value(QStringLiteral("OrderWP")));
        const std::optional<double> sx = number(*rs, QStringLiteral("StX")),
                                    sz = number(*rs, QStringLiteral("StZ"));
        auto inRange = [](const std::optional<double> &v) { return v && std::abs(*v) <= MaxCoordinate; };
        // A negative OrderWP is a wall; all four coordinates must be within 100000 mm, or the row
        // is skipped and reported.
        if (wp < 0) {
            const std::optional<double> ex = number(*rs, QStringLiteral("enx")),
                                        ez = number(*rs, QStringLiteral("EnZ"));
            if (!inRange(sx) || !inRange(sz) || !inRange(ex) || !inRange(ez)) {
                damaged = true;
                continue;
            }
            m_scene.Walls.push_back(scene::Wall{roundMm(*sx), roundMm(*sz), roundMm(*ex), roundMm(*ez)});
            continue;
        }
        // A new podium starts whenever OrderWP changes from the previous row. Rows 0,0,0,1,1 give
        // two podiums, and 0,1,0 give three. Heights go by how many podiums exist so far, not by
        // the number.
        if (!podiumNr || *podiumNr != wp) {
            podiumNr = wp;
            scene::Podium p;
            const size_t k = m_scene.Podiums.size();
            // A podium without a stored height keeps Podium's default and is reported.
            if (k < heights.size())
                p.Height = heights[k];
            else
                report(QStringLiteral("Загрузка подиума: высота подиума %1 не сохранена").arg(k + 1));
            m_scene.Podiums.push_back(p);
        }
        // An out-of-range corner is skipped, but its podium stays.
        if (!inRange(sx) || !inRange(sz)) {
            damaged = true;
            continue;
        }
        m_scene.Podiums.back().X.push_back(float(*sx));
        m_scene.Podiums.back().Z.push_back(float(*sz));
    }
    if (damaged) report(QStringLiteral("Загрузка комнаты: строки с недопустимыми координатами пропущены"));
    // The room is finished and normalised only when it has walls.
    if (!m_scene.Walls.empty()) {
        scene::FinishRoom(m_scene, true);
        scene::NormaliseRoom(m_scene);
    }
    // RoomWallCount is set even without walls.
    m_scene.RoomWallCount = m_scene.WallCount();
    m_scene.NotifyRoomChanged();
}

void Loader::keep(const db::Recordset &rs, int seq, const QString &what)
{
    KeptOrderRow k;
    // before is the index the next built record will get, so SaveScene writes this row back just
    // in front of it.
    k.before = m_scene.SceneCount();
    k.what = what;
    k.row = tableRow(QStringLiteral("OrderObj"), rs);
    // The dependent rows are found through the row's sequence number in each dependent table.
    for (const QString &table : kDependentTables) {
        auto d = m_db.query(
            QStringLiteral("select * from %1 where OrderNr = ? and orderobj = ? order by rowid").arg(table),
            {m_order, seq});
        for (; !d->eof(); d->moveNext())
            k.dependents.push_back(tableRow(table, *d));
    }
    m_result.kept.push_back(std::move(k));
}

void Loader::readLlPieces()
{
    auto rs = m_db.query(
        QStringLiteral("select orderobj, PieceLen from OrderLlPiece where OrderNr = ? order by rowid"),
        {m_order});
    for (; !rs->eof(); rs->moveNext()) {
        const std::optional<double> len = number(*rs, QStringLiteral("PieceLen"));
        const std::optional<double> key = number(*rs, QStringLiteral("orderobj"));
        // A Null length or orderobj, or a length outside 0..100000 mm, is skipped with a message.
        if (!len || !key || *len < 0 || *len > MaxCoordinate) {
            report(QStringLiteral("Загрузка длинномера: недопустимая длина отрезка пропущена"));
            continue;
        }
        m_llPieces[qint64(*key)].push_back(*len);
    }
}

// A long-length piece or companion through the long-length maker.
bool Loader::loadLongLength(const db::Recordset &rs, int seq, int type)
{
    geometry::LlOrderRow r;
    const std::optional<double> object = number(rs, QStringLiteral("object"));
    // An object that is missing or does not fit in 32 bits is read as 0, and the maker decides.
    r.object = object && std::abs(*object) < 2147483647.0 ? std::int32_t(*object) : 0;
    r.type = type;
    r.grpInd = int(number(rs, QStringLiteral("GrpInd")).value_or(0));
    const double x = number(rs, QStringLiteral("X")).value_or(0),
                 y = number(rs, QStringLiteral("Y")).value_or(0),
                 z = number(rs, QStringLiteral("Z")).value_or(0),
                 ph = number(rs, QStringLiteral("PlaceHeight")).value_or(0);
    for (double v : {x, y, z, ph})
        if (std::abs(v) > MaxCoordinate) {
            report(QStringLiteral("Загрузка длинномера: объект # %1: недопустимое положение").arg(r.object));
            return false;
        }
    r.x = roundMm(x);
    r.y = roundMm(y);
    r.z = roundMm(z);
    r.placeHeight = float(ph);
    r.angle = roundMm(std::fmod(number(rs, QStringLiteral("Angle")).value_or(0), 360.0));
    const double depth = number(rs, QStringLiteral("Depth")).value_or(0);
    // Depth must lie in 0..100000 mm.
    if (depth < 0 || depth > MaxCoordinate) {
        report(QStringLiteral("Загрузка длинномера: объект # %1: недопустимая длина").arg(r.object));
        return false;
    }
    r.depth = float(depth);
    if (const std::optional<double> c = number(rs, QStringLiteral("colordesk")))
        r.colordesk = scene::RgbLong(*c);
    if (const std::optional<double> c = number(rs, QStringLiteral("colordesknr")))
        r.colordesknr = std::int32_t(*c);
    const QString where = QStringLiteral("строка %1, объект # %2").arg(seq + 1).arg(r.object);
    r.price = amount(rs, "Price", where);
    r.currencyType = std::uint8_t(app::NzL(rs.value(QStringLiteral("CurrencyType"))));
    r.art = app::NzS(rs.value(QStringLiteral("Art")));
    const std::optional<double> inner = number(rs, QStringLiteral("InnerNr"));
    // InnerNr is used when present and the row's own sequence otherwise. writeLongLength stores
    // both as the same number.
    const auto pieces = m_llPieces.find(inner ? qint64(*inner) : qint64(seq));
    if (pieces != m_llPieces.end()) r.pieceLen = pieces->second;
    if (!m_ll.LoadLlFromOrder(r)) return false;
    // LoadLlFromOrder appends the record, so on success the new record is the last one in the
    // scene.
    const int index = m_scene.SceneCount() - 1;
    scene::SceneObj &o = m_scene.SceneObjs[size_t(index)];
    o.AddSum = amount(rs, "AddSum", where);
    o.AddNote = app::NzS(rs.value(QStringLiteral("AddNote")));
    o.Note = app::NzS(rs.value(QStringLiteral("Note")));
    // A record loaded without cut lengths that passes this kind test marks its group for
    // recutLongLengths.
    if (r.pieceLen.empty() && o.Kind == o.Source && o.Source % 5 == 0) m_recut.emplace(r.grpInd, int(o.Kind));
    return true;
}

// The end plugs of a group.
bool Loader::loadPlugs(const db::Recordset &rs, int seq)
{
    const std::int32_t object = std::int32_t(app::NzL(rs.value(QStringLiteral("object"))));
    const int group = int(app::NzL(rs.value(QStringLiteral("GrpInd"))));
    // Plugs of a group none of whose records could be rebuilt stay with those rows, as read.
    if (scene::FirstOfGroup(m_scene, group) < 0) return false;
    if (object <= 0 || !m_scene.workspace().catalogue().object(object)) {
        // An object of 0 or less is not reported, but the row is still kept.
        if (object > 0) report(QStringLiteral("Загрузка длинномера: объект # %1 не найден").arg(object));
        return false;
    }
    const QString where = QStringLiteral("строка %1, объект # %2").arg(seq + 1).arg(object);
    m_ll.LoadCompanion(geometry::LlPlugArt, object);
    geometry::LlCompanion &plug = m_ll.companion(geometry::LlPlugArt);
    plug.Price = amount(rs, "Price", where);
    plug.CurrencyType = std::uint8_t(app::NzL(rs.value(QStringLiteral("CurrencyType"))));
    const QString art = app::NzS(rs.value(QStringLiteral("Art")));
    if (!art.isEmpty()) plug.Art = art;
    // The plug count comes from Height, where writeLongLength puts it.
    const float count = amount(rs, "Height", where);
    const int existing = scene::FindLlItem(m_scene, group);
    // Any LlItems entry already present for the group is erased before SetPlugCount sets the
    // stored count.
    if (existing >= 0) m_scene.LlItems.erase(m_scene.LlItems.begin() + existing);
    m_ll.SetPlugCount(group, count);
    return true;
}

// Groups stored without their cut lengths get them computed from the pieces and companions.
void Loader::recutLongLengths()
{
    const int groups = m_scene.LlGroupCount;
    // CutLengths works on m_scene.LlGroupCount and m_ll.ToolKind, so each marked group is set into
    // them in turn, and LlGroupCount is restored afterwards.
    for (const auto &[group, type] : m_recut) {
        m_scene.LlGroupCount = group;
        m_ll.ToolKind = type;
        m_ll.CutLengths();
    }
    m_scene.LlGroupCount = groups;
}

void Loader::run(const StoreProgress &progress)
{
    readOrderRow(); // an order without a row changes nothing
    // The scene is emptied only after the order row was found.
    m_scene.ClearScene();
    cleared = true;
    // Fasades and pieces are read before the object rows, because loadCabinet and loadLongLength
    // look them up by sequence.
    readFasades();
    readLlPieces();

    auto rs =
        m_db.query(QStringLiteral("select * from OrderObj where OrderNr = ? order by rowid"), {m_order});
    const int total = rs->recordCount();
    m_result.rowsRead = total;
    int seq = 0;
    for (; !rs->eof(); rs->moveNext(), ++seq) {
        if (progress) progress(seq, total);
        const std::optional<double> type = number(*rs, QStringLiteral("Type"));
        // A Null or non-numeric Type reads as 0.
        const int t = type ? int(*type) : 0;
        if (t == OrderRowAccessory) {
            loadAccessory(*rs, seq);
            continue;
        }
        // Each builder is tried only for its own types. A false result falls through to keep, so a
        // row that builds nothing is still stored again.
        if (t == OrderRowCabinet && loadCabinet(*rs, seq)) continue;
        // Joints and legs go through the long-length maker together with the long-length sources.
        const bool longLength =
            scene::IsLongLengthSource(t) || t == scene::KindLlJoint || t == scene::SourceLegs;
        if (longLength && loadLongLength(*rs, seq, t)) continue;
        if (t == scene::KindLlPlugs && loadPlugs(*rs, seq)) continue;
        if ((t == scene::SourceWorktop || t == scene::SourceWallPanel) && loadBoard(*rs, seq, t)) continue;
        if (t == scene::SourceXModel && loadXModel(*rs, seq)) continue;
        // What is not rebuilt stays in the order as it was read and is stored again in its place.
        QString what;
        if (t == OrderRowCabinet) {
            // A cabinet whose object is missing here or whose model is no maket (an .x model
            // or none): the loader has said why, or says nothing for a model it never builds.
            what = QStringLiteral("объекты, не построенные по каталогу");
        } else if (t == scene::SourceXModel) {
            // An .x model whose object, model or file is missing here: the loader has said why.
            what = QStringLiteral("модели .x");
        } else if (t == scene::SourceWorktop || t == scene::SourceWallPanel) {
            // A board whose object is missing or that could not be built: the loader has said why.
            what = QStringLiteral("столешницы, полицы и стеновые панели");
        } else if (t == scene::KindLlPlugs) {
            what = QStringLiteral("заглушки длинномеров");
        } else {
            // Long-length records that could not be rebuilt (the loader has said why).
            what = QStringLiteral("длинномеры");
        }
        // A kept row counts as skipped, and rowsRead minus rowsSkipped is the number of rows
        // actually built.
        keep(*rs, seq, what);
        ++m_result.rowsSkipped;
    }
    if (progress) progress(total, total);
    // Recutting waits until every row is loaded, so companions that come after a piece are
    // included.
    recutLongLengths();

    // This gives one summary line, with each label and its count, in label order.
    if (!m_result.kept.empty()) {
        std::map<QString, int> kinds;
        for (const KeptOrderRow &k : m_result.kept)
            ++kinds[k.what];
        QStringList parts;
        for (const auto &[what, count] : kinds)
            parts << QStringLiteral("%1 — %2").arg(what).arg(count);
        report(QStringLiteral("Не показаны и сохраняются в заказе без изменений: ") +
               parts.join(QStringLiteral("; ")));
    }

    // The room comes last and uses no object rows.
    loadRoom();
}

} // namespace

void DeleteOrderSceneRows(db::Database &database, qint64 orderNr)
{
    // The room's tables are also cleared here; SaveScene calls this inside its transaction and
    // then writes everything again.
    for (const char *table :
         {"OrderObj", "OrderFasade", "OrderDesk", "OrderXObjlNC", "OrderLlPiece", "OrderWP", "OrderWPcoord"})
        database.execute(QStringLiteral("delete from %1 where OrderNr = ?").arg(QLatin1String(table)),
                         {orderNr});
}

SaveSceneResult SaveScene(const scene::Scene &scene, qint64 orderNr,
                          const std::vector<StoredAccessory> &accessories, const StoreProgress &progress,
                          const std::vector<KeptOrderRow> &kept)
{
    // Without a workspace there is no database to write to, so only the error is set.
    if (!scene.hasWorkspace()) {
        SaveSceneResult result;
        result.error = QStringLiteral("База данных не открыта");
        return result;
    }
    return SaveScene(scene.workspace().database(), scene, orderNr, accessories, progress, kept);
}

SaveSceneResult SaveScene(db::Database &database, const scene::Scene &scene, qint64 orderNr,
                          const std::vector<StoredAccessory> &accessories, const StoreProgress &progress,
                          const std::vector<KeptOrderRow> &kept)
{
    SaveSceneResult result;
    db::Database *d = &database;
    // What is stored, in scene order: catalogue cabinets now; the other kinds of records are named
    // in the result until their rows are written.
    std::vector<int> cabinets;
    std::map<QString, int> left;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const scene::SceneObj &o = rec(scene, i);
        // Parts are stored with their heads, and long-length records as units below; everything
        // else that is live is either stored here or counted in left.
        if (o.Deleted || o.IsPart || geometry::IsLongLengthRecord(o)) continue;
        if ((o.Source == scene::SourceCatalogue && o.IsHead) || o.Source == scene::SourceWorktop ||
            o.Source == scene::SourceWallPanel || o.Source == scene::SourceXModel)
            cabinets.push_back(i);
        else
            ++left[leftOutText(o.Source)]; // records of kinds not stored yet
    }
    for (const auto &[what, count] : left)
        result.left << QStringLiteral("%1: %2").arg(what).arg(count);

    // Long-length records: each piece with its companions, a corner element where it stands; they
    // go among the cabinets by the place of their first record.
    std::vector<std::vector<int>> llUnits;
    for (int i : geometry::LlStoreOrder(scene)) {
        const scene::SceneObj &o = rec(scene, i);
        // A unit starts at each record that is not a part, so the parts that follow belong to the
        // piece before them.
        if (llUnits.empty() || !o.IsPart) llUnits.emplace_back();
        llUnits.back().push_back(i);
    }
    const std::vector<geometry::LlOrderRow> plugRows = geometry::LlPlugRows(scene);
    size_t llRecords = 0;
    for (const auto &u : llUnits)
        llRecords += u.size();
    // The +1 stands for the room and colour step, reported just before the commit.
    const int total =
        int(cabinets.size() + kept.size() + accessories.size() + llRecords + plugRows.size()) + 1;
    try {
        db::Transaction tr(*d);
        // A missing order throws before any row is deleted.
        if (d->scalar(QStringLiteral("select count(*) from orders where Nr = ?"), {orderNr}).toLongLong() ==
            0)
            throw db::DbError(QStringLiteral("заказ # %1 не найден").arg(orderNr));
        DeleteOrderSceneRows(*d, orderNr);

        int seq = 0;
        // Kept rows go where they were read: in front of the record that followed them.
        size_t written = 0;
        // Writes the kept rows whose before index is at most record, in list order; Loader adds
        // them in ascending before. A row with before 3 goes out before record 3.
        auto writeKeptUpTo = [&](int record) {
            for (; written < kept.size() && kept[written].before <= record; ++written) {
                if (progress) progress(seq, total);
                writeKept(*d, kept[written], orderNr, seq++);
            }
        };
        size_t nextUnit = 0;
        auto writeLongLengthUpTo = [&](int record) {
            // Every unit whose first record comes before this record is written first, after the
            // kept rows that came before that unit.
            for (; nextUnit < llUnits.size() && llUnits[nextUnit].front() < record; ++nextUnit) {
                writeKeptUpTo(llUnits[nextUnit].front());
                for (int i : llUnits[nextUnit]) {
                    if (progress) progress(seq, total);
                    writeLongLength(*d, orderNr, *geometry::LlRowOf(scene, i), &rec(scene, i), seq++);
                }
            }
        };
        // Walking in scene order puts long-length units and kept rows between the heads where they
        // stood.
        for (int head : cabinets) {
            writeLongLengthUpTo(head);
            writeKeptUpTo(head);
            if (progress) progress(seq, total);
            const std::uint8_t source = rec(scene, head).Source;
            if (source == scene::SourceWorktop || source == scene::SourceWallPanel)
                writeBoard(*d, scene, orderNr, head, seq++);
            else if (source == scene::SourceXModel)
                writeXModel(*d, scene, orderNr, head, seq++);
            else
                writeCabinet(*d, scene, orderNr, head, seq++);
        }
        // These two calls flush the units and kept rows that stood after the last head.
        writeLongLengthUpTo(std::numeric_limits<int>::max());
        writeKeptUpTo(std::numeric_limits<int>::max());
        // The end plugs of each group, after every record of the groups.
        for (const geometry::LlOrderRow &r : plugRows) {
            // Plug rows follow every long-length record, so loadPlugs finds its group already
            // rebuilt.
            if (progress) progress(seq, total);
            writeLongLength(*d, orderNr, r, nullptr, seq++);
        }
        // Accessories come last; their rows take sequence numbers but have no dependent rows.
        for (const StoredAccessory &a : accessories) {
            if (progress) progress(seq, total);
            writeAccessory(*d, orderNr, a);
            ++seq;
        }

        // Nr -1 holds the room height, and loadRoom takes any negative Nr as the room's row.
        d->execute(kInsertWP, {orderNr, RoomRow, double(scene.RoomHeight)});
        int podiumNr = 0;
        for (const scene::Podium &p : scene.Podiums)
            if (p.cornerCount() > 0) d->execute(kInsertWP, {orderNr, podiumNr++, double(p.Height)});
        for (const scene::Wall &w : scene.Walls)
            d->execute(kInsertCoord, {orderNr, RoomRow, w.StX, w.StZ, w.EnX, w.EnZ});
        podiumNr = 0;
        for (const scene::Podium &p : scene.Podiums) {
            if (p.cornerCount() == 0) continue;
            // Each corner row has Null end coordinates; only walls use enx and EnZ.
            for (int k = 0; k < p.cornerCount(); ++k)
                d->execute(kInsertCoord, {orderNr, podiumNr, double(p.X[size_t(k)]), double(p.Z[size_t(k)]),
                                          nullReal(), nullReal()});
            ++podiumNr;
        }

        // CntObjects becomes seq, which is the number of OrderObj rows written.
        d->execute(
            QStringLiteral("update orders set WallColor = ?, FloorColor = ?, CntObjects = ? where Nr = ?"),
            {scene.WallColor, scene.FloorColor, seq, orderNr});
        if (progress) progress(total - 1, total);
        // The result is marked ok only after the commit; an exception leaves ok false with the
        // message.
        tr.commit();
        result.objectRows = seq;
        result.ok = true;
        if (progress) progress(total, total);
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

LoadSceneResult LoadScene(scene::Scene &scene, qint64 orderNr, const StoreProgress &progress)
{
    LoadSceneResult result;
    if (!scene.hasWorkspace()) {
        result.error = QStringLiteral("База данных не открыта");
        return result;
    }
    // Everything reported while loading is collected instead of being shown one by one.
    app::BeginErrorCollection();
    Loader loader(scene, orderNr, result);
    try {
        loader.run(progress);
        result.ok = true;
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
    }
    // A load that failed tells only its failure.
    const QString collected = app::EndErrorCollection();
    // Messages are returned only after a successful load; a failed load returns only its error.
    if (result.ok && !collected.isEmpty()) result.messages = collected.split(QLatin1Char('\n'));
    // Once the scene was cleared, it is deselected and marked unchanged even when the load failed
    // later.
    if (loader.cleared) {
        scene::DeselectAll(scene);
        scene.OrderChanged = false;
    }
    return result;
}

} // namespace orders
