#include "dimensionlayout.h"

#include "scene.h"
#include "selection.h"
#include "viewtransform.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <map>

namespace scene
{

namespace
{

// Which side of the records a marked position is: the low end (left, back, top in an elevation), the
// high end, or both; and how many records end there.
enum EdgeSide : unsigned { LowEdge = 1, HighEdge = 2 };
struct EdgeMark {
    unsigned sides = 0;
    int count = 0;
};
using Edges = std::map<int, EdgeMark>;

struct RowPositions {
    Edges h, v;
};

void mark(Edges &edges, float lo, float hi)
{
    EdgeMark &a = edges[int(std::lround(lo))];
    a.sides |= LowEdge;
    ++a.count;
    EdgeMark &b = edges[int(std::lround(hi))];
    b.sides |= HighEdge;
    ++b.count;
}

// The points a chain marks between `from` and `to`. Records of one row rarely end in exactly the same
// place: a sink set 50 mm off the wall among cabinets set 20 mm off it, a shelf unit without doors
// among cabinets with them. Ends of the same side lying closer together than a written span are one
// step of the chain, marked where most records end: otherwise the ticks stack up and the span written
// runs from one record's back to another's front, a size no record has. Ends of opposite sides (the
// two sides of a narrow gap between neighbours) stay apart.
std::vector<int> chainPoints(const Edges &edges, float from, float to)
{
    std::vector<std::pair<int, EdgeMark>> in;
    for (const auto &[p, m] : edges)
        if (p >= from && p <= to) in.emplace_back(p, m);
    std::vector<int> out;
    size_t i = 0;
    while (i < in.size()) {
        const unsigned side = in[i].second.sides;
        size_t best = i, j = i + 1;
        if (side == LowEdge || side == HighEdge) {
            while (j < in.size() && float(in[j].first - in[i].first) < DimensionLayout::MinSpan &&
                   in[j].second.sides == side) {
                if (in[j].second.count > in[best].second.count) best = j;
                ++j;
            }
        }
        out.push_back(in[best].first);
        i = j;
    }
    return out;
}

void addTick(DimRow &row, float h, float v)
{
    const QPointF p(h, v);
    if (std::find(row.ticks.begin(), row.ticks.end(), p) == row.ticks.end()) row.ticks.push_back(p);
}

// Chain along one axis: from `from` through the marked points; `to` closes it unless the last point lies
// near it. horizontal: the chain runs along h at v = at; otherwise along v at h = at.
void addChain(DimRow &row, bool horizontal, float at, float from, float to, const std::vector<int> &pos,
              bool tickEnd)
{
    auto pt = [&](float along) { return horizontal ? QPointF(along, at) : QPointF(at, along); };
    row.lines.emplace_back(pt(from), pt(to));
    std::vector<float> pts;
    pts.push_back(from);
    for (int p : pos)
        pts.push_back(float(p));
    if (pos.empty() || to - float(pos.back()) > DimensionLayout::MinSpan) pts.push_back(to);
    for (float p : pts) {
        const QPointF q = pt(p);
        addTick(row, float(q.x()), float(q.y()));
    }
    if (tickEnd) {
        const QPointF q = pt(to);
        addTick(row, float(q.x()), float(q.y()));
    }
    for (size_t i = 1; i < pts.size(); ++i) {
        const float span = pts[i] - pts[i - 1];
        if (span < DimensionLayout::MinSpan) continue;
        const QPointF c = pt((pts[i] + pts[i - 1]) / 2);
        row.texts.push_back({float(c.x()), float(c.y()), !horizontal, DimensionLayout::cmText(span)});
    }
}

} // namespace

bool DimensionLayout::roomQualifies(const Scene &scene)
{
    return scene.WallCount() > 0 && scene.RoomMaxX - scene.RoomMinX > 999 &&
           scene.RoomMaxZ - scene.RoomMinZ > 999;
}

QString DimensionLayout::cmText(float mm)
{
    const double cm = std::round(double(mm)) / 10.0;
    const bool whole = std::fabs(cm - std::round(cm)) < 1e-6;
    return QLocale::system().toString(cm, 'f', whole ? 0 : 1);
}

std::vector<DimRow> DimensionLayout::build(const Scene &scene, const ViewTransform &view, bool onlySelected)
{
    std::vector<DimRow> out;
    const int dim = view.Dimension();
    const bool plan = view.isPlan();

    RowPositions rows[2];
    for (const SceneObj &o : scene.SceneObjs) {
        if (o.Deleted || o.IsPart || o.Kind >= KindFirstLongLength || o.Source == SourceXModel ||
            o.ObjType == ObjTypeNoDimensions)
            continue;
        if (o.Selected && !onlySelected) return out; // the selection pass draws the selection's dimensions
        if (onlySelected && !o.Selected) continue;
        if (!plan && !o.Selected && !scene.CtrMode() && !FacesView(dim, o.Quarter)) continue;
        // The outline of the sketch the view draws, so the numbers match the picture of turned objects.
        const auto &outline = o.Views[size_t(SketchIndex(dim, o.Quarter, o.AngleRest))].Outline;
        float hMin = outline[0].h, hMax = outline[0].h, vMin = outline[0].v, vMax = outline[0].v;
        for (const Pt2f &c : outline) {
            hMin = std::min(hMin, c.h);
            hMax = std::max(hMax, c.h);
            vMin = std::min(vMin, c.v);
            vMax = std::max(vMax, c.v);
        }
        const float oh = view.hOf(float(o.X), float(o.Z));
        RowPositions &r = rows[o.PlaceHeight < 1000 ? 0 : 1];
        mark(r.h, oh + hMin, oh + hMax);
        // Elevation outlines carry the height above the base: the top is the lower view value.
        if (plan)
            mark(r.v, o.Z + vMin, o.Z + vMax);
        else
            mark(r.v, o.Y - vMax, o.Y - vMin);
    }

    float fh0 = float(scene.RoomMinX), fh1 = float(scene.RoomMaxX);
    if (dim == ViewLeft)
        fh0 = float(scene.RoomMinZ), fh1 = float(scene.RoomMaxZ);
    else if (dim == ViewRight)
        fh0 = float(-scene.RoomMaxZ), fh1 = float(-scene.RoomMinZ);
    const float fv0 = plan ? float(scene.RoomMinZ) : -scene.RoomHeight;
    const float fv1 = plan ? float(scene.RoomMaxZ) : 0.0f;

    int drawn = 0;
    for (int ri = 0; ri < 2; ++ri) {
        const RowPositions &r = rows[ri];
        if (r.h.empty() || r.v.empty()) continue;
        const std::vector<int> hs = chainPoints(r.h, fh0, fh1), vs = chainPoints(r.v, fv0, fv1);
        ++drawn;
        const float d = (plan ? 100.0f : 0.0f) + (drawn == 1 ? 100.0f : 200.0f);
        DimRow row;
        row.row = ri;
        if (ri == 0) {
            const float below = fv1 + d;
            row.lines.emplace_back(QPointF(fh0, below), QPointF(fh1, below));
            addTick(row, fh0, below);
            addTick(row, fh1, below);
            row.texts.push_back({(fh0 + fh1) / 2, below, false, cmText(fh1 - fh0)});
            const float right = fh1 + d;
            row.lines.emplace_back(QPointF(right, fv0), QPointF(right, fv1));
            addTick(row, right, fv0);
            addTick(row, right, fv1);
            row.texts.push_back({right, (fv0 + fv1) / 2, true, cmText(fv1 - fv0)});
        }
        addChain(row, true, fv0 - d, fh0, fh1, hs, false);
        addChain(row, false, fh0 - d, fv0, fv1, vs, true);
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace scene
