/*
 * Places a catalogue object whose model is a DirectX .x file into the scene, and keeps the named
 * colours of such objects. LoadXObject reads the catalogue rows, loads the mesh through
 * XMeshLoader, centres it, groups its faces into named-colour slots, sets price, sizes and
 * sketches, then turns, moves and selects the record and tells the listeners. Colours are carried
 * in two layouts: RgbLong with red in the low byte, and a packed int with alpha in the top byte
 * and red at bits 16-23. A record finds its colour set through SubIndex, and the set points back
 * through Owner. Chosen colours are stored per object or per suite in XNColorDefault.
 */
#include "xobject.h"

#include "boardmaker.h"
#include "calcobj.h"
#include "cataloguereader.h"
#include "codes.h"
#include "database.h"
#include "designcommands.h"
#include "objsketch.h"
#include "progress.h"
#include "scene.h"
#include "schema.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"
#include "xmeshloader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <optional>

namespace geometry
{

namespace
{

// Prefix for errors raised before the object's name is known.
const QString kObjectErr = QStringLiteral("Загрузка объекта X: ");

// Prefix that names the object, used once its catalogue row has been read.
QString modelErr(const QString &name)
{
    return QStringLiteral("Загрузка X-объекта ") + name + QStringLiteral(": ");
}

int R(double v)
{
    return int(app::RoundHalfEven(v));
}

// Drops the alpha byte of a packed colour, so 0x80FF0000 gives 0xFF0000 and two colours that
// differ only in opacity compare equal.
std::uint32_t rgbPart(std::int32_t packed)
{
    return std::uint32_t(packed) & 0xFFFFFFu;
}

// Gives a set only when the record is in range and is an X model, its SubIndex is inside XColors,
// and that set's Owner is this record; otherwise nullptr.
scene::XColorSet *setOf(scene::Scene &scene, int record)
{
    if (record < 0 || record >= scene.SceneCount()) return nullptr;
    const scene::SceneObj &o = scene.SceneObjs[size_t(record)];
    if (o.Source != scene::SourceXModel || o.SubIndex < 0 || o.SubIndex >= int(scene.XColors.size()))
        return nullptr;
    scene::XColorSet &set = scene.XColors[size_t(o.SubIndex)];
    return set.Owner == record ? &set : nullptr;
}

// The colours on the record's faces and slots; the listeners are not told.
bool applyColors(scene::Scene &scene, int record, const std::vector<NamedColorValue> &colors)
{
    scene::XColorSet *set = setOf(scene, record);
    if (!set) return false;
    scene::SceneObj &o = scene.SceneObjs[size_t(record)];
    bool changed = false;
    // Named colours the record has no slot for are skipped.
    for (const NamedColorValue &c : colors) {
        auto slot = std::find_if(set->Slots.begin(), set->Slots.end(),
                                 [&](const scene::XColorSlot &s) { return s.NamedColor == c.namedColor; });
        if (slot == set->Slots.end()) continue;
        // A packed 0 (no opacity at all) is no colour one picks: it gives the faces their file
        // colours back.
        const bool own = c.realColor == 0;
        slot->RealColor = c.realColor;
        slot->ColorNr = own ? 0 : c.colorNr;
        // Only the RGB of the chosen colour reaches the faces: its alpha byte is kept in the slot
        // alone, and face Transparency is left as it is.
        const scene::RgbLong rgb = RgbOfPacked(c.realColor);
        for (size_t k = 0; k < slot->Faces.size(); ++k) {
            const int f = slot->Faces[k];
            // With a packed 0, face k takes back the file colour that BuildXColorSet recorded at
            // the same position in FaceColors.
            const scene::RgbLong want = own && k < slot->FaceColors.size() ? slot->FaceColors[k] : rgb;
            // Faces out of range, or already in the wanted colour, are skipped, so the result
            // reports only real repaints.
            if (f < 0 || f >= int(o.Faces.size()) || o.Faces[size_t(f)].Color == want) continue;
            o.Faces.mut()[size_t(f)].Color = want; // copied once: the faces are shared with the history
            changed = true;
        }
    }
    // True only if a face colour changed, although the slots' RealColor and ColorNr are written in
    // any case.
    return changed;
}

// The object's stored sketch rows into the record's views (y down), views 0-5 emptied first.
void readSketch(db::Database &database, std::int32_t object, scene::SceneObj &o)
{
    // Views 0-5 are cleared even if no row refers to them, so a rebuilt record keeps no old lines.
    for (int v = 0; v <= 5; ++v)
        o.Views[size_t(v)].clearLines();
    std::unique_ptr<db::Recordset> rs = database.query(
        QStringLiteral("select Side, StX, StY, enx, eny from ObjLine where Model=? order by Side, rowid"),
        {object});
    for (; !rs->eof(); rs->moveNext()) {
        const int side = int(app::NzL(rs->value(0)));
        // Rows whose side is outside the record's views are ignored.
        if (side < 0 || side >= scene::ViewCount) continue;
        // The stored Y values are negated, so a row with StY 100 is drawn at y -100.
        o.Views[size_t(side)].addLine(float(app::NzD(rs->value(1))), -float(app::NzD(rs->value(2))),
                                      float(app::NzD(rs->value(3))), -float(app::NzD(rs->value(4))));
    }
}

QString dateText(const QDateTime &t)
{
    // An invalid date gives an empty string, which derivedDataStale treats as never matching.
    return t.isValid() ? t.toString(QString::fromLatin1(db::kDateFormat)) : QString();
}

// What LoadXObject reads of the catalogue before it builds.
struct XObjectData {
    QString name, art, typeName, groupName, modelName, path;
    // group is 0 when the catalogue gives less than 1; kind comes from the objtype Type column.
    int type = 0, kind = 0, group = 0, model = 0;
    // Grey stays when the object type has no objtype row.
    scene::RgbLong drawColor = 0x808080;
    bool haveNotPrices = false, needReCalc = false;
    double modelHeight = 0, modelWidth = 0, modelDepth = 0, modelPlaceHeight = 0;
    QString storedFileDate; // XFileDtChange as text, empty for Null
};

// The catalogue rows of the object; the reason when it cannot be placed.
std::optional<XObjectData> readObject(scene::Workspace &ws, std::int32_t objectNr, QString &reason)
{
    db::Database &database = ws.database();
    scene::CatalogueReader &catalogue = ws.catalogue();
    const std::optional<scene::CatalogueObject> o = catalogue.object(objectNr);
    if (!o) {
        reason = kObjectErr + QStringLiteral("Объект не найден");
        return std::nullopt;
    }
    XObjectData d;
    d.name = o->name;
    d.art = o->art;
    d.type = o->type;
    d.needReCalc = o->needReCalc;
    // The group name is looked up only for a positive group and stays empty when there is no row.
    d.group = o->group >= 1 ? o->group : 0;
    if (d.group > 0) {
        auto g = database.query(QStringLiteral("select Name from ObjGroup where Nr=? order by rowid limit 1"),
                                {d.group});
        if (!g->eof()) d.groupName = app::NzS(g->value(0));
    }
    if (!o->hasModel) {
        reason = modelErr(d.name) + QStringLiteral("Макет не определен");
        return std::nullopt;
    }
    auto t = database.query(
        QStringLiteral(
            "select Type, Name, Color, HaveNotPrices from objtype where Nr=? order by rowid limit 1"),
        {d.type});
    // A missing objtype row is not an error: the defaults of XObjectData stay.
    if (!t->eof()) {
        d.kind = int(app::NzL(t->value(0)));
        d.typeName = app::NzS(t->value(1));
        d.drawColor = scene::RgbLong(app::NzL(t->value(2)));
        d.haveNotPrices = app::NzL(t->value(3)) != 0;
    }
    const std::optional<scene::CatalogueModel> m = catalogue.model(o->model);
    if (!m) {
        reason = modelErr(d.name) + QStringLiteral("Макет не найден");
        return std::nullopt;
    }
    if (m->type != scene::ModelXFile) {
        reason = modelErr(d.name) + QStringLiteral("Макет # %1 не является X-макетом").arg(m->nr);
        return std::nullopt;
    }
    if (m->xfile.isEmpty()) {
        reason = modelErr(d.name) + QStringLiteral("Х-файл не определен");
        return std::nullopt;
    }
    d.model = m->nr;
    d.modelName = m->name;
    d.modelHeight = m->height;
    d.modelWidth = m->width;
    d.modelDepth = m->depth;
    d.modelPlaceHeight = m->placeHeight;
    // The file is looked for under the session base path as xfiles/<xfile>.x.
    d.path = ws.session().BasePath + QStringLiteral("/xfiles/") + m->xfile + QStringLiteral(".x");
    if (!QFileInfo(d.path).isFile()) {
        reason = modelErr(d.name) + QStringLiteral("Файл ") + d.path + QStringLiteral(" не найден");
        return std::nullopt;
    }
    const QVariant stored = database.scalar(
        QStringLiteral("select XFileDtChange from objmodel where Nr=? order by rowid limit 1"), {d.model});
    // A missing or Null stored date leaves storedFileDate empty.
    if (stored.isValid() && !stored.isNull()) d.storedFileDate = dateText(stored.toDateTime());
    return d;
}

// The file's date as the model row keeps it: local time to the second.
QDateTime fileDate(const QString &path)
{
    const QDateTime t = QFileInfo(path).lastModified();
    // Milliseconds are dropped, so the date compares equal to one stored to the second.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// Whether the model's sizes, sketches and picture must be derived from the file again.
bool derivedDataStale(scene::Workspace &ws, std::int32_t objectNr, const XObjectData &d)
{
    // Any one of these is enough: the recalc flag, no sketch rows, no picture under
    // pictures/<group>/<model>.bmp, no stored file date, or a stored date that differs from the
    // file's.
    if (d.needReCalc) return true;
    if (ws.database()
            .scalar(QStringLiteral("select count(*) from ObjLine where Model=?"), {objectNr})
            .toLongLong() == 0)
        return true;
    const QString picture =
        ws.session().BasePath + QStringLiteral("/pictures/%1/%2.bmp").arg(d.group).arg(d.model);
    if (!QFileInfo::exists(picture)) return true;
    return d.storedFileDate.isEmpty() || d.storedFileDate != dateText(fileDate(d.path));
}

} // namespace

// Packs an RgbLong into the packed layout. Transparency is clamped to 0..1, and a non-finite value
// counts as 0. Example: rgb 0x0000FF with transparency 0.5 gives alpha lround(127.5) = 128 and red
// 0xFF, so 0x80FF0000.
std::int32_t PackedColor(scene::RgbLong rgb, float transparency)
{
    const std::uint32_t v = std::uint32_t(rgb);
    const std::uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
    const float t = std::isfinite(transparency) ? std::clamp(transparency, 0.f, 1.f) : 0.f;
    const std::uint32_t a = std::uint32_t(std::lround((1.0 - double(t)) * 255.0));
    return std::int32_t((a << 24) | (r << 16) | (g << 8) | b);
}

// Reverses the byte order of PackedColor and drops alpha: 0x80FF0000 gives 0x0000FF.
scene::RgbLong RgbOfPacked(std::int32_t packed)
{
    const std::uint32_t v = std::uint32_t(packed);
    const std::uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    return scene::RgbLong(r | (g << 8) | (b << 16));
}

std::int32_t PackedFaceColor(const scene::ObjFace &face)
{
    return PackedColor(face.Color, face.Transparency);
}

// Named colour and packed file colour pairs of a model, in row order.
std::vector<XModelColor> ReadXModelColors(db::Database &database, int model)
{
    std::vector<XModelColor> rows;
    auto rs = database.query(
        QStringLiteral("select xNamedColor, xColor from ObjXModelNC where Model=? order by rowid"), {model});
    for (; !rs->eof(); rs->moveNext())
        rows.push_back({int(app::NzL(rs->value(0))), std::int32_t(app::NzL(rs->value(1)))});
    return rows;
}

// Builds the slots and then assigns faces to them. Rows with the same named colour share one slot,
// which lists each file colour once, and slots keep the order of first appearance.
scene::XColorSet BuildXColorSet(int owner, const std::vector<XModelColor> &rows,
                                const std::vector<scene::ObjFace> &faces)
{
    scene::XColorSet set;
    set.Owner = owner;
    for (const XModelColor &r : rows) {
        auto slot = std::find_if(set.Slots.begin(), set.Slots.end(),
                                 [&](const scene::XColorSlot &s) { return s.NamedColor == r.namedColor; });
        if (slot == set.Slots.end()) {
            scene::XColorSlot s;
            s.NamedColor = r.namedColor;
            s.FileColors = {r.fileColor};
            set.Slots.push_back(std::move(s));
        } else if (std::find(slot->FileColors.begin(), slot->FileColors.end(), r.fileColor) ==
                   slot->FileColors.end()) {
            slot->FileColors.push_back(r.fileColor);
        }
    }
    // With no rows no face could match, so the face pass is skipped.
    if (set.Slots.empty()) return set;
    // The slot of each distinct face colour, found once.
    QHash<std::int32_t, int> slotOf;
    for (size_t f = 0; f < faces.size(); ++f) {
        const std::int32_t c = PackedFaceColor(faces[f]);
        auto known = slotOf.constFind(c);
        int slot = -1;
        if (known != slotOf.constEnd()) {
            slot = known.value();
        } else {
            // Pass 0 needs the exact packed colour, alpha included. Pass 1 compares RGB only, so
            // an opaque face 0xFFFF0000 still falls to a slot listing 0x80FF0000. The first slot
            // in order wins. The break only leaves the innermost loop, and the slot < 0 tests stop
            // the outer two.
            for (int pass = 0; pass < 2 && slot < 0; ++pass)
                for (int s = 0; s < set.slotCount() && slot < 0; ++s)
                    for (std::int32_t fc : set.Slots[size_t(s)].FileColors)
                        if (pass == 0 ? fc == c : rgbPart(fc) == rgbPart(c)) {
                            slot = s;
                            break;
                        }
            slotOf.insert(c, slot);
        }
        // Faces that match no slot belong to none and are never repainted by named colours.
        if (slot >= 0) {
            set.Slots[size_t(slot)].Faces.push_back(int(f));
            // FaceColors runs parallel to Faces and keeps the file colour that a packed 0
            // restores.
            set.Slots[size_t(slot)].FaceColors.push_back(faces[f].Color);
        }
    }
    return set;
}

std::vector<NamedColorValue> ReadNamedColorDefaults(db::Database &database, int key, bool isGroup)
{
    std::vector<NamedColorValue> values;
    // Suite defaults have isGrp non-zero; object defaults have isGrp 0 or Null.
    const QString sql = isGroup
                            ? QStringLiteral("select xNamedColor, xRealColor, ColorNr from XNColorDefault "
                                             "where object=? and isGrp<>0 order by rowid")
                            : QStringLiteral("select xNamedColor, xRealColor, ColorNr from XNColorDefault "
                                             "where object=? and (isGrp=0 or isGrp is null) order by rowid");
    auto rs = database.query(sql, {key});
    for (; !rs->eof(); rs->moveNext())
        values.push_back({int(app::NzL(rs->value(0))), std::int32_t(app::NzL(rs->value(1))),
                          std::int32_t(app::NzL(rs->value(2)))});
    return values;
}

// Rewrites the stored list in place. Existing rows are reused in rowid order, missing rows are
// inserted and surplus rows deleted, all committed only after the last write. Example: 3 stored
// rows and 5 colours give 3 updates and 2 inserts; with 2 colours they give 2 updates and 1
// delete.
void WriteNamedColorDefaults(db::Database &database, int key, bool isGroup,
                             const std::vector<NamedColorValue> &colors)
{
    db::Transaction tr(database);
    std::vector<qint64> rows;
    {
        const QString sql =
            isGroup
                ? QStringLiteral(
                      "select rowid from XNColorDefault where object=? and isGrp<>0 order by rowid")
                : QStringLiteral("select rowid from XNColorDefault where object=? and (isGrp=0 or isGrp is "
                                 "null) order by rowid");
        auto rs = database.query(sql, {key});
        for (; !rs->eof(); rs->moveNext())
            rows.push_back(app::NzL(rs->value(0)));
    }
    size_t i = 0;
    for (; i < colors.size() && i < rows.size(); ++i)
        database.execute(QStringLiteral("update XNColorDefault set xNamedColor=?, xRealColor=?, ColorNr=?, "
                                        "isGrp=? where rowid=?"),
                         {colors[i].namedColor, colors[i].realColor, colors[i].colorNr, isGroup, rows[i]});
    for (; i < colors.size(); ++i)
        database.execute(QStringLiteral("insert into XNColorDefault (object, isGrp, xNamedColor, xRealColor, "
                                        "ColorNr) values (?, ?, ?, ?, ?)"),
                         {key, isGroup, colors[i].namedColor, colors[i].realColor, colors[i].colorNr});
    for (size_t k = colors.size(); k < rows.size(); ++k)
        database.execute(QStringLiteral("delete from XNColorDefault where rowid=?"), {rows[k]});
    tr.commit();
}

DefaultsKey DefaultsKeyOf(const scene::SceneObj &record)
{
    // A record in a suite keys its defaults to the suite; otherwise they are keyed to the object.
    if (record.Suite > 0) return {record.Suite, true};
    return {record.Object, false};
}

const scene::XColorSet *XColorSetOf(const scene::Scene &scene, int record)
{
    // The const_cast only lets setOf be reused, and the set is handed back as const.
    return setOf(const_cast<scene::Scene &>(scene), record);
}

bool ApplyNamedColors(scene::Scene &scene, int record, const std::vector<NamedColorValue> &colors)
{
    const bool changed = applyColors(scene, record, colors);
    // Listeners hear of the change only when a face was actually repainted.
    if (changed) scene.NotifyMeshChanged(record);
    return changed;
}

std::vector<NamedColorValue> NamedColorsOf(const scene::Scene &scene, int record)
{
    // One value per slot in slot order; empty when the record has no colour set of its own.
    std::vector<NamedColorValue> values;
    if (const scene::XColorSet *set = XColorSetOf(scene, record))
        for (const scene::XColorSlot &s : set->Slots)
            values.push_back({s.NamedColor, s.RealColor, s.ColorNr});
    return values;
}

scene::BuildResult LoadXObject(scene::Scene &scene, std::int32_t objectNr, const scene::Placement &at,
                               const XObjectOptions &options)
{
    scene::BuildResult result;
    scene::Workspace *ws = nullptr;
    // Getting the workspace can throw DbError, which becomes the returned reason.
    try {
        ws = &scene.workspace();
    } catch (const db::DbError &e) {
        result.reason = kObjectErr + e.message();
        return result;
    }
    // A non-negative record means a rebuild, which is refused unless that record exists, is an X
    // model and is not deleted.
    const bool rebuild = options.record >= 0;
    if (rebuild && (options.record >= scene.SceneCount() ||
                    scene.SceneObjs[size_t(options.record)].Source != scene::SourceXModel ||
                    scene.SceneObjs[size_t(options.record)].Deleted)) {
        result.reason = kObjectErr + QStringLiteral("запись # %1 не является X-объектом").arg(options.record);
        return result;
    }
    app::Reporter &reporter = ws->reporter();
    reporter.busy();
    // The reporter stays busy until the function returns and is restored on every path.
    const auto restore = qScopeGuard([&reporter] { reporter.restore(); });

    // What a failed build must give back: the appended record, or the rebuilt one as it was.
    const int count = scene.SceneCount();
    const std::size_t colourSets = scene.XColors.size();
    std::optional<scene::SceneObj> before;
    std::optional<scene::XColorSet> beforeSet;
    int index = -1;
    try {
        db::Database &database = ws->database();
        QString reason;
        const std::optional<XObjectData> read = readObject(*ws, objectNr, reason);
        if (!read) {
            result.reason = reason;
            return result;
        }
        const XObjectData &d = *read;
        XMesh mesh;
        QString error;
        // The file is read with the default XLoadLimits.
        if (!XMeshLoader::loadFile(d.path, mesh, error)) {
            result.reason = modelErr(d.name) + error;
            return result;
        }

        // ---- the record: a new one, or the given one built anew keeping its turn
        int oldTurn = 0;
        if (rebuild) {
            index = options.record;
            before = scene.SceneObjs[size_t(index)];
            // The old turn is kept, so at.angle is added to it below.
            oldTurn = before->turnDegrees();
            // The old set is copied only when the record owns a valid one, and its XColors entry
            // is reused below.
            if (const scene::XColorSet *set = XColorSetOf(scene, index)) beforeSet = *set;
        } else {
            index = scene.AppendObj();
            // A negative index means the scene has no room for another record.
            if (index < 0) {
                result.reason = kObjectErr + QStringLiteral("сцена заполнена");
                return result;
            }
        }
        scene::SceneObj &o = scene.SceneObjs[size_t(index)];
        const int entry = beforeSet ? before->SubIndex : -1;
        // The record starts from defaults, so only the fields set below carry over. AddSum,
        // AddNote and Note come from the old record.
        o = scene::SceneObj{};
        o.Parent = -1;
        o.Source = scene::SourceXModel;
        o.Kind = std::uint8_t(d.kind);
        o.ObjType = d.type;
        o.TypeName = d.typeName;
        o.DrawColor = d.drawColor;
        o.HaveNotPrices = d.haveNotPrices;
        o.ModelName = d.modelName;
        o.Model = d.model;
        o.Name = d.name;
        o.Art = d.art;
        o.Suite = d.group;
        o.GroupName = d.groupName;
        o.Object = objectNr;
        // A negative place height in the placement means the model's own is used.
        o.PlaceHeight = at.placeHeight < 0 ? float(d.modelPlaceHeight) : at.placeHeight;
        if (before) {
            // What the designer wrote on the object stays with it.
            o.AddSum = before->AddSum;
            o.AddNote = before->AddNote;
            o.Note = before->Note;
        }

        // ---- the mesh, centred in plan on its own height origin (the floor of the object)
        const float cx = (mesh.Min.x + mesh.Max.x) / 2, cz = (mesh.Min.z + mesh.Max.z) / 2;
        std::vector<scene::ObjFace> faces;
        faces.reserve(mesh.Faces.size());
        for (XFace &f : mesh.Faces) {
            scene::ObjFace face;
            face.V = std::move(f.V);
            for (scene::Vec3f &v : face.V)
                v = {v.x - cx, v.y, v.z - cz};
            face.Color = f.Color;
            face.Transparency = f.Transparency;
            faces.push_back(std::move(face));
        }
        MeshBox box{double(mesh.Min.x - cx), double(mesh.Min.y), double(mesh.Min.z - cz),
                    double(mesh.Max.x - cx), double(mesh.Max.y), double(mesh.Max.z - cz)};
        BoxToOutlines(scene, box, o);

        // ---- named colours
        scene::XColorSet set = BuildXColorSet(index, ReadXModelColors(database, d.model), faces);
        o.Faces = std::move(faces);
        o.FaceCount = int(o.Faces.size());
        // A rebuild writes its set into the old entry, so the SubIndex values of other records
        // stay valid.
        if (entry >= 0) {
            scene.XColors[size_t(entry)] = std::move(set);
            o.SubIndex = entry;
        } else {
            scene.XColors.push_back(std::move(set));
            o.SubIndex = int(scene.XColors.size()) - 1;
        }
        // Defaults are applied without notice, since the listeners are told once at the end.
        if (options.applyDefaults) {
            const DefaultsKey key = DefaultsKeyOf(o);
            applyColors(scene, index, ReadNamedColorDefaults(database, key.key, key.isGroup));
        }

        // ---- price in the session's price list
        const scene::CataloguePrice price = ws->catalogue().price(ws->session().PriceList, objectNr);
        scene.SceneObjs[size_t(index)].Price = price.price;
        scene.SceneObjs[size_t(index)].CurrencyType = std::uint8_t(price.currencyType);

        // ---- sizes and sketches, derived again when the file is newer than what was derived
        if (derivedDataStale(*ws, objectNr, d)) {
            scene::SceneObj &r = scene.SceneObjs[size_t(index)];
            r.Height = R(box.maxY - box.minY);
            r.Width = R(box.maxX - box.minX);
            r.Depth = R(box.maxZ - box.minZ);
            scene::CalcObj(scene, objectNr, d.model, index, d.group, ws->session().BasePath);
            database.execute(
                QStringLiteral("update objmodel set Height=?, Width=?, Depth=?, XFileDtChange=? where Nr=?"),
                {r.Height, r.Width, r.Depth, fileDate(d.path), d.model});
        } else {
            scene::SceneObj &r = scene.SceneObjs[size_t(index)];
            r.Height = R(d.modelHeight);
            r.Width = R(d.modelWidth);
            r.Depth = R(d.modelDepth);
        }
        scene::SceneObj &r = scene.SceneObjs[size_t(index)];
        // The final sizes are also kept as the record's Height0, Width0 and Depth0.
        r.Height0 = r.Height;
        r.Width0 = r.Width;
        r.Depth0 = r.Depth;
        // Read after the stale branch, so it sees whatever that branch wrote.
        readSketch(database, objectNr, r);

        // ---- placement: turned about its reference point, then moved there; alone selected
        scene::DeselectAll(scene);
        // Example: an old turn of 90 and an angle of 90 give 180. A total of 0 or 360 skips
        // turning.
        const int turn = R(at.angle) + oldTurn;
        if (turn % 360 != 0) {
            TurnRecord(scene, index, turn);
            // Only a remainder that is not a whole quarter needs CalcObj2Mem.
            r.AngleTotal = r.AngleRest + r.Quarter * 90;
            if (r.AngleRest != 0) scene::CalcObj2Mem(scene, index, false);
        }
        // The position is set after the turn, so the record is turned about its reference point
        // and then moved there.
        r.X = R(at.x);
        r.Y = R(at.y);
        r.Z = R(at.z);
        r.Selected = true;
        scene.OrderChanged = true;
        // A rebuild reports a changed mesh and a move; a new record reports an append.
        if (rebuild) {
            scene.NotifyMeshChanged(index);
            scene.NotifyMoved(index);
        } else {
            scene.NotifyAppended(index);
        }
        result.index = index;
        return result;
    } catch (const db::DbError &e) {
        result.reason = kObjectErr + e.message();
    } catch (const std::exception &e) {
        result.reason = kObjectErr + QString::fromUtf8(e.what());
    }
    // Nothing of a failed build stays behind.
    if (rebuild && before) {
        scene.SceneObjs[size_t(options.record)] = *before;
        if (beforeSet && before->SubIndex >= 0 && before->SubIndex < int(scene.XColors.size()))
            scene.XColors[size_t(before->SubIndex)] = *beforeSet;
    }
    // Removes a record appended by a failed build; a rebuild leaves the count unchanged.
    while (scene.SceneCount() > count)
        scene.SceneObjs.pop_back();
    // Drops a colour set appended during the build; a reused entry leaves the size unchanged.
    scene.XColors.resize(std::min(scene.XColors.size(), colourSets));
    return result;
}

} // namespace geometry
