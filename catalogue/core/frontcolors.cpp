/*
 * Prepares the facade-colours dialog's data for one cabinet and writes the dialog's choices back.
 * CollectFrontColors maps view 1 of the head record into picture pixels, draws its lines, and
 * gathers one entry for each non-deleted facade record in the cabinet's part range, with that
 * facade's outline in the same pixels. frontAt hit-tests a click against those outlines.
 * ApplyFrontColors later writes back only the entries flagged as changed, addressing records by
 * the index stored in each entry, so those indices must still name the same records when it runs.
 */
#include "frontcolors.h"

#include "frontrec.h"
#include "scene.h"
#include "suitematerials.h"

#include <algorithm>

namespace catalogue
{

int FrontColorsDrawing::frontAt(QPointF point) const
{
    // The test uses the bounding rectangle, not the polygon, and the first entry that holds the
    // point wins.
    for (size_t i = 0; i < fronts.size(); ++i)
        if (fronts[i].corners.boundingRect().contains(point)) return int(i);
    return -1;
}

FrontColorsDrawing CollectFrontColors(const scene::Scene &scene, int nObj, QSize picture)
{
    FrontColorsDrawing out;
    if (nObj < 0 || nObj >= scene.SceneCount()) return out;
    const scene::SceneObj &head = scene.SceneObjs[size_t(nObj)];
    const scene::ObjView &view = head.Views[1];
    float minH = view.Outline[0].h, maxH = view.Outline[2].h, minV = view.Outline[0].v,
          maxV = view.Outline[2].v;
    // A flat or inverted outline falls back to the cabinet's Width and Height, each at least 1, so
    // the scale never divides by zero.
    if (maxH - minH <= 0 || maxV - minV <= 0) {
        minH = 0, maxH = float(std::max(head.Width, 1));
        minV = 0, maxV = float(std::max(head.Height, 1));
    }
    const double width = maxH - minH, height = maxV - minV;
    // Leaves 5 pixels on each side and is clamped at 0 for pictures under 10 pixels. Example: a
    // 210x110 picture and a 400x200 front give min(0.5, 0.5) = 0.5.
    const double k =
        std::max(0.0, std::min((picture.width() - 10) / width, (picture.height() - 10) / height));
    // Centres h on midH. v grows upward, so minV lands at y0. Example: height 200, k 0.5 and
    // picture height 110 give y0 = 105, and maxV maps to 5.
    const double x0 = picture.width() / 2.0, y0 = (picture.height() + height * k) / 2.0;
    const double midH = (minH + maxH) / 2.0;
    auto toPixels = [&](double h, double v) { return QPointF(x0 + (h - midH) * k, y0 - (v - minV) * k); };

    for (int i = 0; i < view.lineCount(); ++i)
        out.lines.emplace_back(toPixels(view.StX[size_t(i)], view.StY[size_t(i)]),
                               toPixels(view.EnX[size_t(i)], view.EnY[size_t(i)]));
    // Without line data the outline rectangle is drawn instead.
    if (out.lines.empty()) {
        const QPointF a = toPixels(minH, minV), b = toPixels(maxH, minV), c = toPixels(maxH, maxV),
                      d = toPixels(minH, maxV);
        out.lines = {QLineF(a, b), QLineF(b, c), QLineF(c, d), QLineF(d, a)};
    }

    // A head record covers its parts up to PartsEnd; a record that is not a head stands alone.
    const int end = head.IsHead ? scene.PartsEnd(nObj) : nObj + 1;
    for (int i = nObj; i < end && i < scene.SceneCount(); ++i) {
        const scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted || o.Kind != scene::KindFront) continue;
        FrontColorEntry e;
        e.record = i;
        e.front = {o.Color, o.ColorNr};
        // An out-of-range SubIndex leaves hasInsert false and the insert material empty.
        if (o.SubIndex >= 0 && o.SubIndex < int(scene.Fronts.size())) {
            const scene::FrontRec &f = scene.Fronts[size_t(o.SubIndex)];
            // A plain front's filling and a lattice, bars or louvres take the insert material; a
            // glass insert holds the glass number there instead.
            e.hasInsert = f.HaveFil || f.InsertKind >= 2;
            e.insert = {f.FilColor, f.FilColorNr};
        }
        // The part's offset from the head, so its outline is placed in the head's picture frame.
        const double dh = o.X - head.X, dv = head.Y - o.Y;
        const scene::ObjView &fv = o.Views[1];
        for (const scene::Pt2f &p : fv.Outline)
            e.corners << toPixels(dh + p.h, dv + p.v);
        out.fronts.push_back(e);
    }
    return out;
}

void ApplyFrontColors(scene::Scene &scene, const std::vector<FrontColorEntry> &entries)
{
    for (const FrontColorEntry &e : entries) {
        // Unchanged entries are skipped, as are indices that no longer fall in the scene or no
        // longer name a facade.
        if (!e.frontChanged && !e.insertChanged) continue;
        if (e.record < 0 || e.record >= scene.SceneCount()) continue;
        scene::SceneObj &o = scene.SceneObjs[size_t(e.record)];
        if (o.Kind != scene::KindFront) continue;
        // The faces are repainted by the colour class they were built with, never by comparing
        // colours: a frame and an insert of one colour still change apart.
        if (e.frontChanged) RecolorParts(scene, RecolorFront, e.front, e.record, -1);
        if (!e.insertChanged || o.SubIndex < 0 || o.SubIndex >= int(scene.Fronts.size())) continue;
        scene::FrontRec &f = scene.Fronts[size_t(o.SubIndex)];
        // Insert kind 1 without filling is the glass case. OrderChanged is raised only when the
        // stored glass number really differs.
        if (f.InsertKind == 1 && !f.HaveFil) {
            // A glass insert keeps its glass number there and has no filling to repaint.
            if (f.FilColor != e.insert.Color || f.FilColorNr != e.insert.ColorNr) scene.OrderChanged = true;
            f.FilColor = e.insert.Color;
            f.FilColorNr = e.insert.ColorNr;
        } else {
            RecolorParts(scene, RecolorInsert, e.insert, e.record, -1);
        }
    }
}

} // namespace catalogue
