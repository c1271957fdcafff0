/*
 * Reads a long-length record and its group into an editable copy for the property windows, and
 * writes an edited copy back through LongLengthMaker. ReadLongLengthEdit collects the name,
 * material, plug count and one line per piece. The window changes lines with SetPieceLine and
 * shows them with PieceText and PiecesTotalCm. ApplyLongLengthEdit compares the material with the
 * copy read at the start, so an unchanged material is not written again. The colour window uses
 * the same read and apply pair, and colourTargets decides which records a material change reaches.
 */
#include "llproperties.h"

#include "codes.h"
#include "database.h"
#include "llitem.h"
#include "longlength.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <cmath>

namespace geometry
{

namespace
{

// Rounds through an integer count of hundredths: 0.125 becomes 12.5, rounds half to even to 12,
// and gives 0.12.
double twoDecimals(double v)
{
    return double(app::RoundHalfEven(v * 100)) / 100;
}

// With no workspace or an object ≤ 0 no query runs and the material stays editable; otherwise a
// nonzero AloneColor, after NzL, locks it.
bool aloneColour(const scene::Scene &scene, std::int32_t object)
{
    if (!scene.hasWorkspace() || object <= 0) return false;
    return app::NzL(scene.workspace().database().scalar(
               QStringLiteral("select AloneColor from object where Nr = ?"), {object})) != 0;
}

bool valid(const scene::Scene &scene, int i)
{
    return i >= 0 && i < scene.SceneCount();
}

// The records a material change goes to: a head and its parts, or every live record of a group.
std::vector<int> colourTargets(const scene::Scene &scene, int record)
{
    // A non-long-length head takes itself and its parts up to PartsEnd; an ungrouped record takes
    // only itself; a grouped one takes every undeleted record with the same LlGroup anywhere in
    // the scene.
    std::vector<int> v;
    const scene::SceneObj &o = scene.SceneObjs[size_t(record)];
    const bool longLength = scene::IsLongLengthSource(o.Source) || o.LlGroup != 0;
    if (o.IsHead && !longLength) {
        for (int i = record; i < scene.PartsEnd(record); ++i)
            v.push_back(i);
        return v;
    }
    if (o.LlGroup == 0) return {record};
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const scene::SceneObj &r = scene.SceneObjs[size_t(i)];
        if (!r.Deleted && r.LlGroup == o.LlGroup) v.push_back(i);
    }
    return v;
}

} // namespace

LongLengthEdit ReadLongLengthEdit(const scene::Scene &scene, int record)
{
    LongLengthEdit e;
    if (!valid(scene, record)) return e;
    const scene::SceneObj &o = scene.SceneObjs[size_t(record)];
    e.record = record;
    e.group = o.LlGroup;
    e.object = o.Object;
    e.name = o.Name;
    e.colour = o.Color;
    e.colourNr = o.ColorNr;
    e.colourEnabled = !aloneColour(scene, o.Object);
    // The plug entry counts only when it is found and not deleted; the stored float is rounded and
    // clamped, so 2.6 gives 3 and then 2.
    const int item = e.group != 0 ? scene::FindLlItem(scene, e.group) : -1;
    if (item >= 0 && !scene.LlItems[size_t(item)].Deleted) {
        e.plugsShown = true;
        e.plugCount = std::clamp(int(std::lround(scene.LlItems[size_t(item)].PlugCount)), 0, 2);
    }
    // The run starts at the record and ends at the first later record outside its group; with
    // group 0 only the record itself is read. Deleted records are skipped but do not end the run.
    for (int i = record; i < scene.SceneCount(); ++i) {
        const scene::SceneObj &r = scene.SceneObjs[size_t(i)];
        if (i > record && (e.group == 0 || r.LlGroup != e.group)) break;
        if (r.Deleted) continue;
        // PieceCount is capped by the vector's size, so a count larger than the stored lengths
        // reads no more entries than exist.
        const int n = std::min(r.PieceCount, int(r.PieceLen.size()));
        for (int k = 0; k < n; ++k)
            e.lines.push_back({i, k, PieceCm(r.PieceLen[size_t(k)])});
    }
    return e;
}

QString PieceText(double cm)
{
    return QString::number(twoDecimals(cm), 'f', 2);
}

double PieceCm(int mm)
{
    return twoDecimals(mm / 10.0);
}

double PiecesTotalCm(const LongLengthEdit &edit)
{
    double total = 0;
    for (const LlPieceLine &l : edit.lines)
        total += l.cm;
    return twoDecimals(total);
}

void SetPieceLine(LongLengthEdit &edit, int line, double cm)
{
    // Out-of-range lines and NaN or infinite input are ignored, and negative lengths become 0.
    if (line < 0 || line >= int(edit.lines.size()) || !std::isfinite(cm)) return;
    edit.lines[size_t(line)].cm = twoDecimals(std::max(0.0, cm));
}

void ApplyLongLengthEdit(scene::Scene &scene, const LongLengthEdit &start, const LongLengthEdit &edit)
{
    if (!valid(scene, edit.record)) return;
    LongLengthMaker maker(scene);
    // The plug count is written only when the window showed it for a group.
    if (edit.plugsShown && edit.group != 0)
        maker.SetPlugCount(edit.group, float(std::clamp(edit.plugCount, 0, 2)));
    // An AloneColor object never gets a new material, even if the copy changed.
    if (edit.colourEnabled && (edit.colour != start.colour || edit.colourNr != start.colourNr))
        for (int i : colourTargets(scene, edit.record))
            maker.SetLlColor(i, edit.colour, edit.colourNr);
    // Each line carries its own record and entry, which are checked again against the scene before
    // writing. The length is rounded half to even to whole mm: 0.25 cm gives 2.5 and then 2.
    for (const LlPieceLine &l : edit.lines) {
        if (!valid(scene, l.record)) continue;
        scene::SceneObj &r = scene.SceneObjs[size_t(l.record)];
        if (l.entry < 0 || l.entry >= int(r.PieceLen.size())) continue;
        r.PieceLen[size_t(l.entry)] = int(app::RoundHalfEven(l.cm * 10));
    }
}

LlColourEdit ReadLlColourEdit(const scene::Scene &scene, int record)
{
    LlColourEdit e;
    if (!valid(scene, record)) return e;
    const scene::SceneObj &o = scene.SceneObjs[size_t(record)];
    e.record = record;
    e.object = o.Object;
    e.name = o.Name;
    e.colourEnabled = !aloneColour(scene, o.Object);
    // a head's material is its parts'
    const scene::SceneObj &from =
        o.IsHead && record + 1 < scene.PartsEnd(record) ? scene.SceneObjs[size_t(record) + 1] : o;
    e.colour = from.Color;
    e.colourNr = from.ColorNr;
    return e;
}

void ApplyLlColourEdit(scene::Scene &scene, const LlColourEdit &edit)
{
    // An AloneColor record returns at once, so its material is kept.
    if (!valid(scene, edit.record) || !edit.colourEnabled) return;
    LongLengthMaker maker(scene);
    for (int i : colourTargets(scene, edit.record))
        maker.SetLlColor(i, edit.colour, edit.colourNr);
}

void StoreObjectDefaultColour(db::Database &db, std::int32_t object, scene::RgbLong colour,
                              std::int32_t colourNr)
{
    // The change is stamped with db::now() in dtchange; a failing update throws.
    db.execute(
        QStringLiteral("update object set defaultcolor = ?, defaultcolornr = ?, dtchange = ? where Nr = ?"),
        {colour, colourNr, db::now(), object});
}

} // namespace geometry
