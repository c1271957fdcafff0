#include "changesize.h"

#include "boardmaker.h"
#include "boardshape.h"
#include "cmakefront.h"
#include "database.h"
#include "designcommands.h"
#include "dhands.h"
#include "frontdesign.h"
#include "frontdesignstore.h"
#include "frontrec.h"
#include "handlerec.h"
#include "maketloader.h"
#include "objsketch.h"
#include "scene.h"
#include "selection.h"
#include "turn.h"
#include "utilities.h"
#include "workspace.h"

#include <QPointF>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace geometry
{

namespace
{

using scene::SceneObj;

// Sizes of 100 mm or less are taken for a slip of the hand and left alone.
constexpr double SmallestSize = 100;
// Two extents that touch within this much are taken for touching, mm.
constexpr double Touch = 0.5;

int R(double v)
{
    return int(app::RoundHalfEven(v));
}

QString mm(double v)
{
    return QString::number(R(v));
}

// Why a size cannot be built; thrown by the checks before anything is changed and by a maker that
// fails midway (the cabinet is then put back as it was).
struct Refusal {
    QString reason;
};

// A part's turn brought into 0..360.
int turnOf(const SceneObj &o)
{
    int t = o.turnDegrees();
    while (t < 0)
        t += 360;
    while (t > 360)
        t -= 360;
    return t;
}
bool near(int t, int a)
{
    return std::abs(t - a) <= 3;
}
// The part's length runs along the cabinet's width (or it faces the front or the back).
bool alongWidth(int t)
{
    return near(t, 0) || near(t, 180) || near(t, 360);
}
// The part's length runs along the cabinet's depth (an end wall or a partition when standing).
bool alongDepth(int t)
{
    return near(t, 90) || near(t, 270);
}

// The box of a record's mesh in scene axes, absolute mm (y down).
struct Extent {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    double cx() const { return (x0 + x1) / 2; }
    double cz() const { return (z0 + z1) / 2; }
    // heights above the floor
    double bottom() const { return -y1; }
    double top() const { return -y0; }
};
Extent extentOf(const SceneObj &o)
{
    const MeshBox b = FacesBox(o);
    return {o.X + b.minX, o.X + b.maxX, o.Y + b.minY, o.Y + b.maxY, o.Z + b.minZ, o.Z + b.maxZ};
}
bool overlap(double a0, double a1, double b0, double b1)
{
    return std::min(a1, b1) - std::max(a0, b0) > 1;
}

const scene::FrontRec *frontRecOf(const scene::Scene &scene, const SceneObj &o)
{
    if (o.SubIndex < 0 || o.SubIndex >= int(scene.Fronts.size())) return nullptr;
    return &scene.Fronts[size_t(o.SubIndex)];
}

// Whether a front of design nr still holds its milled frame at the given size: the contour must
// stay inside its quarter of the front and the groove band inside the front.
bool FrameFits(const FrontDesignSource &source, int nr, double height, double width, QString &designName)
{
    if (nr == 0) return true;
    if (!source) return true;
    const std::optional<FrontDesign> found = source(nr);
    if (!found || found->Path.size() < 2) return true;
    designName = found->Name;
    if (height < 1 || width < 1) return false;
    cMakeFront probe([found](int) { return found; });
    const int halfH = int(std::nearbyint(height / 2)), halfW = int(std::nearbyint(width / 2));
    probe.setHalfSizes(halfH, halfW, width <= 250);
    if (!probe.Fill(nr)) return true;
    probe.DefineMainVxs();
    auto inside = [&](const std::vector<cMakeFront::P2> &points) {
        for (const cMakeFront::P2 &p : points)
            if (p.x > Touch || p.y < -Touch || p.x < -halfW - Touch || p.y > halfH + Touch) return false;
        return true;
    };
    return inside(probe.mainVxs()) && inside(probe.DefineBorderVxs(probe.design().HeightFil));
}

// ---- what a change does to each part, worked out before anything is touched

struct BoardJob {
    int index = -1;
    double length = 0, width = 0; // mm
    int y = 0;                    // the record's Y afterwards (its lower edge)
    double cx = 0, cz = 0;        // where the middle of its mesh box goes
    int turn = 0;
    bool standing = false;
};
struct FrontJob {
    int index = -1;
    double width = 0, height = 0;
    double x = 0, z = 0;
    int y = 0;
    int turn = 0;
};
struct MoveJob {
    int index = -1;
    int x = 0, y = 0, z = 0;
};
struct Plan {
    std::vector<BoardJob> boards;
    std::vector<FrontJob> fronts;
    std::vector<MoveJob> moves;
};

class Resize
{
public:
    Resize(scene::Scene &scene, int head)
        : m_scene(scene), m_head(head), m_designs(DesignsOf(scene)), m_front(m_designs)
    {
        const int end = scene.PartsEnd(head);
        for (int i = head + 1; i < end; ++i) {
            const SceneObj &o = obj(i);
            if (o.Parent == head && !o.Deleted) m_parts.push_back(i);
        }
    }

    Plan planWidth(double v);
    Plan planHeight(double v);
    Plan planDepth(double v);
    // Carries a plan out; throws Refusal when a maker fails.
    void apply(const Plan &plan);
    // Handles back on their fronts, the head's outlines and drawing, the listeners told.
    void finish();
    // A size along an axis of the cabinet (0 width, 1 height, 2 depth) was changed by change mm.
    void changedAlong(int axis, double change)
    {
        m_axis = m_axis < 0 ? axis : 3;
        m_change = change;
    }

private:
    SceneObj &obj(int i) { return m_scene.SceneObjs[size_t(i)]; }
    const SceneObj &head() { return obj(m_head); }
    [[noreturn]] void refuse(const QString &what, double size, const QString &why) const
    {
        throw Refusal{QStringLiteral("Нельзя сделать шкаф %1 %2 мм: %3.").arg(what, mm(size), why)};
    }
    void checkFront(const QString &what, double size, const SceneObj &o, double height, double width) const;
    void rebuildBoard(const BoardJob &job);
    void rebuildFront(const FrontJob &job);

    scene::Scene &m_scene;
    int m_head;
    std::vector<int> m_parts;
    std::vector<int> m_rebuilt, m_moved;
    FrontDesignSource m_designs; // those of the scene's workspace
    cMakeFront m_front;
    int m_axis = -1; // the one axis changed, 3 for several
    double m_change = 0;
};

void Resize::checkFront(const QString &what, double size, const SceneObj &o, double height,
                        double width) const
{
    if (height < 1 || width < 1)
        refuse(what, size,
               QStringLiteral("фасад %1 × %2 мм сжимается до нуля").arg(mm(o.Height), mm(o.Width)));
    // A front whose frame did not fit it already (a low drawer front milled as a door) is no
    // reason to refuse.
    const scene::FrontRec *fr = frontRecOf(m_scene, o);
    QString name;
    if (fr && !FrameFits(m_designs, fr->Design, height, width, name) &&
        FrameFits(m_designs, fr->Design, o.Height, o.Width, name))
        refuse(what, size,
               QStringLiteral("фасад %1 × %2 мм меньше своей рамки «%3»").arg(mm(height), mm(width), name));
}

Plan Resize::planWidth(double v)
{
    const QString what = QStringLiteral("шириной");
    const double w = head().Width;
    if (w <= 0) refuse(what, v, QStringLiteral("у шкафа не задана ширина"));
    const double k = v / w;
    std::vector<Extent> ext(m_parts.size());
    double lMin = std::numeric_limits<double>::max(), rMax = -lMin;
    for (size_t j = 0; j < m_parts.size(); ++j) {
        ext[j] = extentOf(obj(m_parts[j]));
        lMin = std::min(lMin, ext[j].x0);
        rMax = std::max(rMax, ext[j].x1);
    }
    if (m_parts.empty()) return {};
    const double cx = lMin + (rMax - lMin) / 2;

    // Fronts that keep their width: marked so, or turned away from the front.
    bool haveSpan = false;
    double F = std::numeric_limits<double>::max(), E = -F;
    int lastUnsizable = -1;
    for (size_t j = 0; j < m_parts.size(); ++j) {
        const SceneObj &o = obj(m_parts[j]);
        if (o.Kind != scene::KindFront) continue;
        const scene::FrontRec *fr = frontRecOf(m_scene, o);
        const bool unsizable = fr && fr->UnsizableByWidth;
        if (unsizable) lastUnsizable = int(j);
        // A front turned away from the cabinet's front keeps its width as well.
        if (!unsizable && alongWidth(turnOf(o))) continue;
        haveSpan = true;
        F = std::min(F, ext[j].x0);
        E = std::max(E, ext[j].x1);
    }
    double k2 = k;
    if (haveSpan) {
        const double span = E - F;
        if (w - span < 1)
            refuse(what, v, QStringLiteral("фасады постоянной ширины занимают всю ширину шкафа"));
        if (v - span < 1)
            refuse(what, v, QStringLiteral("фасады постоянной ширины занимают %1 мм").arg(mm(span)));
        k2 = (v - span) / (w - span);
    }
    // The fixed fronts stand at the left or the right end: the side their middle lies on.
    const bool spanLeft = haveSpan && (F + E) / 2 < cx;
    const double oL = cx - w / 2, oR = cx + w / 2, nL = cx - v / 2, nR = cx + v / 2;
    auto stretched = [&](double x, double q) { return spanLeft ? nR + (x - oR) * q : nL + (x - oL) * q; };
    auto rigid = [&](double x) { return spanLeft ? nL + (x - oL) : nR + (x - oR); };
    F -= 50;
    E += 50;
    auto inside = [&](double x) { return haveSpan && F <= x && x <= E; };

    // A body board standing by the last front of constant width (its middle no more than 10 mm
    // behind the front's) follows that front's left edge.
    int aligned = -1;
    if (lastUnsizable >= 0) {
        const SceneObj &c = obj(m_parts[size_t(lastUnsizable)]);
        for (size_t j = 0; j < m_parts.size(); ++j)
            if (obj(m_parts[j]).Kind == scene::KindBody && ext[j].cz() > c.Z - 10) {
                aligned = int(j);
                break;
            }
    }

    Plan plan;
    struct Wall {
        double old0, old1, new0, new1;
    };
    std::vector<Wall> walls;
    for (size_t j = 0; j < m_parts.size(); ++j) {
        const int i = m_parts[j];
        const SceneObj &o = obj(i);
        const Extent &e = ext[j];
        const int t = turnOf(o);
        if (int(j) == aligned) {
            const SceneObj &c = obj(m_parts[size_t(lastUnsizable)]);
            const double target = R(rigid(c.X)) - c.Width / 2.0;
            plan.moves.push_back({i, o.X + R(target - e.cx()), o.Y, o.Z});
            continue;
        }
        if (o.Kind == scene::KindBody || o.Kind == scene::KindBack) {
            if (!o.RotX || alongWidth(t)) {
                const bool spanning = std::abs(o.Height - w) < 100;
                if (!spanning && inside(e.x0) && inside(e.x1)) {
                    // A board of the part that keeps its width goes with it, unchanged.
                    plan.moves.push_back({i, o.X + R(rigid(e.cx()) - e.cx()), o.Y, o.Z});
                    continue;
                }
                const double q = spanning ? k : k2;
                const double length = o.Height * q;
                if (length < 1)
                    refuse(what, v, QStringLiteral("доска длиной %1 мм сжимается до нуля").arg(mm(o.Height)));
                plan.boards.push_back(
                    {i, length, double(o.Width), o.Y, stretched(e.cx(), q), e.cz(), t, o.RotX});
            } else if (alongDepth(t)) {
                // An end wall or a partition: only moved.
                const double c = e.cx(), half = (e.x1 - e.x0) / 2;
                double c2;
                if (c < oL + o.Depth || !haveSpan || c > oR - o.Depth) {
                    c2 = cx + (c - cx) * k;
                    if (std::abs(c2 - nL) < 30) c2 = nL + half;
                    if (std::abs(c2 - nR) < 30) c2 = nR - half;
                } else {
                    c2 = inside(c) ? rigid(c) : stretched(c, k2);
                }
                const int dx = R(c2 - c);
                plan.moves.push_back({i, o.X + dx, o.Y, o.Z});
                walls.push_back({e.x0, e.x1, e.x0 + dx, e.x1 + dx});
            }
        } else if (o.Kind == scene::KindFront) {
            const scene::FrontRec *fr = frontRecOf(m_scene, o);
            if ((fr && fr->UnsizableByWidth) || inside(o.X)) {
                plan.moves.push_back({i, R(rigid(o.X)), o.Y, o.Z});
            } else {
                const double width = o.Width * k2;
                checkFront(what, v, o, o.Height, width);
                plan.fronts.push_back({i, width, double(o.Height), stretched(o.X, k2), double(o.Z), o.Y, t});
            }
        }
    }
    // End walls and partitions must not run into each other.
    std::sort(walls.begin(), walls.end(), [](const Wall &a, const Wall &b) { return a.old0 < b.old0; });
    for (size_t j = 1; j < walls.size(); ++j) {
        const Wall &a = walls[j - 1], &b = walls[j];
        if (b.old0 - a.old1 >= -Touch && b.new0 - a.new1 < -Touch) {
            double thick = 0;
            for (const Wall &x : walls)
                thick += x.old1 - x.old0;
            refuse(what, v,
                   QStringLiteral("стенки и перегородки (вместе %1 мм) не помещаются").arg(mm(thick)));
        }
    }
    return plan;
}

Plan Resize::planHeight(double v)
{
    const QString what = QStringLiteral("высотой");
    const double h = head().Height;
    if (h <= 0) refuse(what, v, QStringLiteral("у шкафа не задана высота"));
    const double k = v / h;
    const double B = head().Y;
    Plan plan;
    struct Flat {
        Extent e;
        int dy;
    };
    std::vector<Flat> flats;
    for (const int i : m_parts) {
        const SceneObj &o = obj(i);
        const Extent e = extentOf(o);
        const int t = turnOf(o);
        const double scaledY = B + (o.Y - B) * k;
        if (o.Kind == scene::KindBody || o.Kind == scene::KindBack) {
            if (o.RotX) {
                const double m = B > o.Y ? scaledY : o.Y;
                const double width = o.Width * k;
                if (width < 1)
                    refuse(what, v, QStringLiteral("доска высотой %1 мм сжимается до нуля").arg(mm(o.Width)));
                plan.boards.push_back({i, double(o.Height), width, R(m), e.cx(), e.cz(), t, true});
            } else {
                const int y = R(scaledY);
                plan.moves.push_back({i, o.X, y, o.Z});
                flats.push_back({e, y - o.Y});
            }
        } else if (o.Kind == scene::KindFront) {
            const double height = o.Height * k;
            checkFront(what, v, o, height, o.Width);
            plan.fronts.push_back({i, double(o.Width), height, double(o.X), double(o.Z), R(scaledY), t});
        }
    }
    // Boards lying one above the other must keep clear of each other.
    for (size_t a = 0; a < flats.size(); ++a)
        for (size_t b = 0; b < flats.size(); ++b) {
            const Extent &lo = flats[a].e, &hi = flats[b].e;
            if (a == b || lo.bottom() > hi.bottom() || !overlap(lo.x0, lo.x1, hi.x0, hi.x1) ||
                !overlap(lo.z0, lo.z1, hi.z0, hi.z1))
                continue;
            const double before = hi.bottom() - lo.top();
            const double after = (hi.bottom() - flats[b].dy) - (lo.top() - flats[a].dy);
            if (before >= -Touch && after < -Touch)
                refuse(what, v,
                       QStringLiteral("доски толщиной %1 и %2 мм не помещаются одна над другой")
                           .arg(mm(lo.top() - lo.bottom()), mm(hi.top() - hi.bottom())));
        }
    return plan;
}

Plan Resize::planDepth(double v)
{
    const QString what = QStringLiteral("глубиной");
    double zMin = std::numeric_limits<double>::max(), zMax = -zMin;
    const SceneObj &hd = head();
    for (const scene::Pt2f &p : hd.Views[0].Outline) {
        zMin = std::min(zMin, double(hd.Z + p.v));
        zMax = std::max(zMax, double(hd.Z + p.v));
    }
    std::vector<Extent> ext;
    ext.reserve(m_parts.size());
    for (const int i : m_parts) {
        ext.push_back(extentOf(obj(i)));
        if (obj(i).Kind == scene::KindHandle) continue;
        zMin = std::min(zMin, ext.back().z0);
        zMax = std::max(zMax, ext.back().z1);
    }
    if (m_parts.empty()) return {};
    const double D = v - (zMax - zMin);
    const double zc = (zMin + zMax) / 2;
    Plan plan;
    struct Mover {
        Extent e;
        double dz;
    };
    std::vector<Mover> movers;
    for (size_t j = 0; j < m_parts.size(); ++j) {
        const int i = m_parts[j];
        const SceneObj &o = obj(i);
        const Extent &e = ext[j];
        const int t = turnOf(o);
        const bool board = o.Kind == scene::KindBody || o.Kind == scene::KindBack;
        if (o.Kind == scene::KindFront || (board && o.RotX && t % 180 == 0)) {
            // Fronts and boards across the cabinet move outwards by half the change each.
            const double dz = zc > e.cz() ? -D / 2 : D / 2;
            plan.moves.push_back({i, o.X, o.Y, R(o.Z + dz)});
            movers.push_back({e, dz});
        } else if (board) {
            double length = o.Height, width = o.Width;
            if (o.RotX || alongDepth(t))
                length += D;
            else
                width += D;
            if (length < 1 || width < 1)
                refuse(what, v,
                       QStringLiteral("доска %1 × %2 мм сжимается до нуля").arg(mm(o.Height), mm(o.Width)));
            plan.boards.push_back({i, length, width, o.Y, e.cx(), e.cz(), t, o.RotX});
        }
    }
    // What moves backwards must stay behind what moves forwards.
    for (const Mover &a : movers)
        for (const Mover &b : movers) {
            if (a.dz >= b.dz || !overlap(a.e.x0, a.e.x1, b.e.x0, b.e.x1) ||
                !overlap(a.e.y0, a.e.y1, b.e.y0, b.e.y1))
                continue;
            const double before = b.e.z0 - a.e.z1;
            if (before >= -Touch && before + (b.dz - a.dz) < -Touch)
                refuse(what, v, QStringLiteral("задняя стенка и фасады не помещаются по глубине"));
        }
    return plan;
}

void Resize::rebuildBoard(const BoardJob &job)
{
    const SceneObj before = obj(job.index);
    MakeBoardArgs a;
    if (before.SubIndex >= 0 && before.SubIndex < int(m_scene.BoardShapes.size()) &&
        m_scene.BoardShapes[size_t(before.SubIndex)].Obj == job.index)
        a.corners = m_scene.BoardShapes[size_t(before.SubIndex)];
    a.length = job.length / 10;
    a.width = job.width / 10;
    a.thickness = before.Depth / 10.0;
    a.placeHeight = -job.y / 10.0;
    a.heightPos = -job.y / 10.0;
    a.color = before.Color;
    a.penColor = before.DrawColor;
    a.turn = job.standing ? 0 : job.turn;
    a.x = before.X;
    a.z = before.Z;
    a.record = job.index;
    a.batch = true;
    a.kind = before.Kind;
    a.owner = m_head;
    MakeBoard(m_scene, a);
    if (job.standing) {
        StandUpright(m_scene, job.index, true);
        if (job.turn != 0) TurnRecord(m_scene, job.index, job.turn);
    }
    if (job.turn % 90 != 0) scene::FitPlanOutlineToMesh(m_scene, job.index);
    SceneObj &o = obj(job.index);
    o.AngleTotal = o.Quarter * 90 + o.AngleRest;
    const MeshBox b = FacesBox(o);
    o.X = R(job.cx - (b.minX + b.maxX) / 2);
    o.Z = R(job.cz - (b.minZ + b.maxZ) / 2);
    o.Y = job.y;
    o.PlaceHeight = float(-job.y);
    m_rebuilt.push_back(job.index);
}

void Resize::rebuildFront(const FrontJob &job)
{
    const SceneObj before = obj(job.index);
    const scene::FrontRec fr = frontRecOf(m_scene, before) ? *frontRecOf(m_scene, before) : scene::FrontRec{};
    DoFrontArgs a;
    a.Design = fr.Design;
    a.Plain = fr.HaveFil;
    a.Insert = !fr.HaveFil;
    a.InsertKind = fr.InsertKind;
    a.H = job.height;
    a.W = job.width;
    a.D = before.Depth;
    a.Radius = fr.Radius;
    a.Color = before.Color;
    a.FilColor = fr.FilColor;
    a.PenColor = before.DrawColor;
    a.PlaceHeightCm = -job.y / 10.0;
    a.HeightPosCm = -job.y / 10.0;
    a.Turn = job.turn;
    a.X = job.x;
    a.Z = job.z;
    a.Record = job.index;
    a.Batch = true;
    a.Owner = m_head;
    a.BackFace = true;
    a.UnsizableByWidth = fr.UnsizableByWidth;
    if (m_front.DoFront(m_scene, a) < 0)
        throw Refusal{QStringLiteral("Фасад %1 × %2 мм не построен").arg(mm(job.height), mm(job.width))};
    // The handle's outline goes on the flat, unturned front; finishing the front bends and turns
    // it with the front.
    const int handle = FindDHand(m_scene, job.index, false);
    if (handle >= 0) {
        const int entry = FindDHand(m_scene, job.index, true);
        PlaceDHand(m_scene, handle, entry, m_scene.Handles[size_t(entry)].Vertical);
        DHandSketch(m_scene, handle, true);
    }
    m_front.RoundFaces(m_scene);
    SceneObj &o = obj(job.index);
    o.AngleTotal = o.Quarter * 90 + o.AngleRest;
    m_rebuilt.push_back(job.index);
}

void Resize::apply(const Plan &plan)
{
    try {
        for (const BoardJob &b : plan.boards)
            rebuildBoard(b);
        for (const FrontJob &f : plan.fronts)
            rebuildFront(f);
    } catch (const BoardError &e) {
        throw Refusal{e.message()};
    }
    for (const MoveJob &m : plan.moves) {
        SceneObj &o = obj(m.index);
        if (o.X == m.x && o.Y == m.y && o.Z == m.z) continue;
        o.X = m.x;
        if (o.Y != m.y) o.PlaceHeight = float(-m.y);
        o.Y = m.y;
        o.Z = m.z;
        m_moved.push_back(m.index);
    }
}

void Resize::finish()
{
    if (m_scene.hasWorkspace()) DefineHeadOutlines(m_scene, m_head);
    std::vector<int> handles;
    for (const int i : m_parts) {
        const SceneObj &o = obj(i);
        if (o.Kind != scene::KindHandle || o.SubIndex < 0 || o.SubIndex >= int(m_scene.Handles.size()))
            continue;
        PlaceDHand(m_scene, i, o.SubIndex, m_scene.Handles[size_t(o.SubIndex)].Vertical);
        handles.push_back(i);
    }
    // Only the sketches the change can alter are drawn anew.
    scene::CalcObj2MemResized(m_scene, m_head, m_axis, m_change);
    std::sort(m_rebuilt.begin(), m_rebuilt.end());
    m_rebuilt.erase(std::unique(m_rebuilt.begin(), m_rebuilt.end()), m_rebuilt.end());
    for (const int i : m_rebuilt) {
        m_scene.NotifyMeshChanged(i);
        m_scene.NotifyMoved(i);
    }
    for (const int i : m_moved)
        if (!std::binary_search(m_rebuilt.begin(), m_rebuilt.end(), i)) m_scene.NotifyMoved(i);
    for (const int i : handles)
        m_scene.NotifyMoved(i);
    m_scene.NotifyMeshChanged(m_head);
    m_scene.OrderChanged = true;
}

// Everything a resize may touch, kept so that a refused one leaves no trace.
class Snapshot
{
public:
    Snapshot(const scene::Scene &scene, int head) : m_head(head), m_end(scene.PartsEnd(head))
    {
        m_records.reserve(size_t(m_end - head));
        for (int i = head; i < m_end; ++i)
            m_records.push_back(scene.SceneObjs[size_t(i)]);
        m_shapes = scene.BoardShapes;
        m_fronts = scene.Fronts;
        m_handles = scene.Handles;
        m_selected.reserve(size_t(scene.SceneCount()));
        for (int i = 0; i < scene.SceneCount(); ++i)
            m_selected.push_back(scene.SceneObjs[size_t(i)].Selected);
        m_frame = scene.SelFrame;
        m_orderChanged = scene.OrderChanged;
        m_maketModified = scene.MaketModified;
    }
    // Puts everything back; the listeners learn of the records when they had been told of a change.
    void restore(scene::Scene &scene, bool notify) const
    {
        for (int i = m_head; i < m_end; ++i)
            scene.SceneObjs[size_t(i)] = m_records[size_t(i - m_head)];
        scene.BoardShapes = m_shapes;
        scene.Fronts = m_fronts;
        scene.Handles = m_handles;
        for (int i = 0; i < scene.SceneCount() && i < int(m_selected.size()); ++i)
            scene.SceneObjs[size_t(i)].Selected = m_selected[size_t(i)];
        scene.SelFrame = m_frame;
        scene.OrderChanged = m_orderChanged;
        scene.MaketModified = m_maketModified;
        if (!notify) return;
        for (int i = m_head; i < m_end; ++i) {
            scene.NotifyMeshChanged(i);
            scene.NotifyMoved(i);
        }
    }

private:
    int m_head, m_end;
    std::vector<SceneObj> m_records;
    std::vector<scene::BoardShape> m_shapes;
    std::vector<scene::FrontRec> m_fronts;
    std::vector<scene::HandleRec> m_handles;
    std::vector<bool> m_selected;
    scene::SelFrameRec m_frame;
    bool m_orderChanged = false, m_maketModified = false;
};

// The maker's messages during a resize go with its result.
class CollectedMessages
{
public:
    CollectedMessages() : m_own(!app::LoadingScene())
    {
        if (m_own) app::BeginErrorCollection();
    }
    QString take()
    {
        if (!m_own) return {};
        m_own = false;
        return app::EndErrorCollection();
    }
    ~CollectedMessages()
    {
        if (m_own) app::EndErrorCollection();
    }

private:
    bool m_own;
};

void selectCabinet(scene::Scene &scene, int head)
{
    scene::SelectOnly(scene, head);
    scene::SelectRange(scene, head, scene.PartsEnd(head) - 1);
    scene::RedefinePlanSelFrame(scene);
}

bool asked(float requested, int present)
{
    return requested > SmallestSize && R(requested) != present;
}

// ---- where a resized cabinet may grow: its sides against the neighbours and the walls

// A cabinet closer than this to a neighbour or a wall touches it, mm.
constexpr double TouchGap = 10;

struct Span {
    double lo = 0, hi = 0;
};

// The cabinet's own axes in the plan: along its width (left to right) and its depth (back to front).
struct CabinetAxes {
    QPointF width, depth;
};

double dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// The plan corners of a record, absolute mm (x, z): its footprint, which turns with it and reaches
// back to the wall the record stands against as the wall reaction puts it there; the plan outline
// for a record without one.
std::array<QPointF, 4> planCorners(const SceneObj &o)
{
    const auto &f = o.Footprint;
    const bool footprint = std::hypot(f[1][0] - f[0][0], f[1][1] - f[0][1]) >= 1 &&
                           std::hypot(f[3][0] - f[0][0], f[3][1] - f[0][1]) >= 1;
    std::array<QPointF, 4> c;
    for (size_t k = 0; k < 4; ++k)
        c[k] = footprint ? QPointF(o.X + f[k][0], o.Z + f[k][1])
                         : QPointF(o.X + o.Views[0].Outline[k].h, o.Z + o.Views[0].Outline[k].v);
    return c;
}

std::optional<CabinetAxes> axesOf(const SceneObj &head)
{
    const QPointF back(head.Footprint[1][0] - head.Footprint[0][0],
                       head.Footprint[1][1] - head.Footprint[0][1]);
    const double len = std::hypot(back.x(), back.y());
    if (len < 1) return std::nullopt;
    const QPointF u = back / len;
    // Z grows towards the front in the plan: the depth axis is the width axis turned by a quarter.
    return CabinetAxes{u, QPointF(-u.y(), u.x())};
}

template <typename Points> Span spanAlong(const Points &points, const QPointF &axis)
{
    Span s{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const QPointF &p : points) {
        const double t = dot(p, axis);
        s.lo = std::min(s.lo, t);
        s.hi = std::max(s.hi, t);
    }
    return s;
}

// The extent along `along` of the part of a polygon that lies within `band` across it.
std::optional<Span> spanWithin(const std::vector<QPointF> &polygon, const QPointF &along,
                               const QPointF &across, const Span &band)
{
    // The polygon in (along, across) coordinates, clipped to the band one side at a time.
    std::vector<QPointF> poly;
    for (const QPointF &p : polygon)
        poly.emplace_back(dot(p, along), dot(p, across));
    auto clip = [&](double limit, bool keepAbove) {
        std::vector<QPointF> out;
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const QPointF &a = poly[i], &b = poly[(i + 1) % n];
            const bool ina = keepAbove ? a.y() >= limit : a.y() <= limit;
            const bool inb = keepAbove ? b.y() >= limit : b.y() <= limit;
            if (ina) out.push_back(a);
            if (ina != inb) {
                const double t = (limit - a.y()) / (b.y() - a.y());
                out.emplace_back(a.x() + (b.x() - a.x()) * t, limit);
            }
        }
        poly = std::move(out);
    };
    clip(band.lo, true);
    if (!poly.empty()) clip(band.hi, false);
    if (poly.empty()) return std::nullopt;
    Span s{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const QPointF &p : poly) {
        s.lo = std::min(s.lo, p.x());
        s.hi = std::max(s.hi, p.x());
    }
    return s;
}

// Heights above the floor a record takes up.
Span heightsOf(const SceneObj &o)
{
    const auto &front = o.Views[1].Outline;
    Span s{-o.Y + std::min(front[0].v, front[2].v), -o.Y + std::max(front[0].v, front[2].v)};
    if (s.hi - s.lo < 1) s = {double(-o.Y), double(-o.Y + o.Height)};
    return s;
}

// The free room on either side of the cabinet along one of its axes, up to the nearest neighbour
// at its heights or wall beside it; "infinite" when nothing stands there.
struct SideRoom {
    double low = std::numeric_limits<double>::infinity();  // left, or behind
    double high = std::numeric_limits<double>::infinity(); // right, or in front
    bool lowTouches() const { return low <= TouchGap; }
    bool highTouches() const { return high <= TouchGap; }
};

SideRoom sideRoom(const scene::Scene &scene, int head, const QPointF &along, const QPointF &across)
{
    SideRoom room;
    const SceneObj &h = scene.SceneObjs[size_t(head)];
    const std::array<QPointF, 4> own = planCorners(h);
    const Span mine = spanAlong(own, along);
    Span band = spanAlong(own, across);
    // What stands behind or in front of the cabinet (the wall it stands against) is not beside it.
    band.lo += TouchGap;
    band.hi -= TouchGap;
    if (band.hi <= band.lo) return room;
    const Span heights = heightsOf(h);
    auto consider = [&](const std::vector<QPointF> &polygon) {
        const std::optional<Span> s = spanWithin(polygon, along, across, band);
        if (!s) return;
        if (s->hi <= mine.lo + TouchGap)
            room.low = std::min(room.low, std::max(0.0, mine.lo - s->hi));
        else if (s->lo >= mine.hi - TouchGap)
            room.high = std::min(room.high, std::max(0.0, s->lo - mine.hi));
        // anything reaching into the cabinet already (a worktop over it) does not stand beside it
    };
    const int end = scene.PartsEnd(head);
    for (int i = 0; i < scene.SceneCount(); ++i) {
        if (i >= head && i < end) continue;
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.Deleted || o.IsPart || o.Kind >= scene::KindBelowItems) continue;
        const Span hs = heightsOf(o);
        if (std::min(hs.hi, heights.hi) - std::max(hs.lo, heights.lo) <= TouchGap) continue;
        const std::array<QPointF, 4> c = planCorners(o);
        consider({c.begin(), c.end()});
    }
    for (const scene::Wall &w : scene.Walls) {
        const QPointF st(w.StX, w.StZ), en(w.EnX, w.EnZ), d = en - st;
        const double len = std::hypot(d.x(), d.y());
        if (len < 1) continue;
        // the wall's body, as the views draw it: 100 mm to the left of its line
        const QPointF off(d.y() / len * 100, -d.x() / len * 100);
        consider({st, en, en + off, st + off});
    }
    return room;
}

// How much of a change of size goes to the low side (left, or back): a side that touches stays
// where it is, a free one takes the growth, both free share it; nullopt when there is no room.
std::optional<double> lowShare(double change, const SideRoom &room)
{
    const bool low = room.lowTouches(), high = room.highTouches();
    if (change <= 0) return low && !high ? 0.0 : high && !low ? change : change / 2;
    if (low && high) return std::nullopt;
    const double freeLow = low ? 0 : room.low, freeHigh = high ? 0 : room.high;
    if (freeLow + freeHigh < change - Touch) return std::nullopt;
    const double wanted = low ? 0 : high ? change : change / 2;
    return std::clamp(wanted, std::max(0.0, change - freeHigh), std::min(change, freeLow));
}

// Where the resized cabinet goes: the share of each change on the low side, worked out before the
// change.
class Placing
{
public:
    // Throws Refusal when the cabinet has no room to grow.
    Placing(const scene::Scene &scene, int head, double newWidth, double newDepth) : m_head(head)
    {
        const SceneObj &h = scene.SceneObjs[size_t(head)];
        m_axes = axesOf(h);
        if (!m_axes) return;
        auto share = [&](double wanted, int present, const QPointF &along, const QPointF &across,
                         const QString &what, const QString &sides) {
            // Only growing can run into a neighbour: a smaller cabinet keeps the middle rule.
            if (!(wanted > SmallestSize) || R(wanted) <= present) return std::pair(0.0, 0.0);
            const double change = R(wanted) - present;
            const SideRoom room = sideRoom(scene, head, along, across);
            const std::optional<double> low = lowShare(change, room);
            if (low) return std::pair(change, *low);
            if (room.lowTouches() && room.highTouches())
                throw Refusal{QStringLiteral("Нельзя сделать шкаф %1 %2 мм: нет места — %3 он упирается "
                                             "в соседние шкафы или стены.")
                                  .arg(what, mm(wanted), sides)};
            const double free = (room.lowTouches() ? 0 : room.low) + (room.highTouches() ? 0 : room.high);
            throw Refusal{
                QStringLiteral("Нельзя сделать шкаф %1 %2 мм: нет места — рядом свободно только %3 мм.")
                    .arg(what, mm(wanted), mm(free))};
        };
        std::tie(m_changeWidth, m_lowWidth) =
            share(newWidth, h.Width, m_axes->width, m_axes->depth, QStringLiteral("шириной"),
                  QStringLiteral("с обеих сторон"));
        std::tie(m_changeDepth, m_lowDepth) =
            share(newDepth, h.Depth, m_axes->depth, m_axes->width, QStringLiteral("глубиной"),
                  QStringLiteral("спереди и сзади"));
    }
    // The change itself grows the cabinet about its middle; the cabinet is moved first by what its
    // shares differ from that. Moved before, not after, the cabinet is resized at the place an
    // order stores, and reopening the order (which resizes about the middle) builds it alike.
    bool moveBefore(scene::Scene &scene) const
    {
        if (!m_axes) return false;
        const QPointF d = m_axes->width * (m_changeWidth / 2 - m_lowWidth) +
                          m_axes->depth * (m_changeDepth / 2 - m_lowDepth);
        const SceneObj &h = scene.SceneObjs[size_t(m_head)];
        if (R(d.x()) == 0 && R(d.y()) == 0) return false;
        scene::PlaceObjectAt(scene, m_head, h.X + R(d.x()), h.Y, h.Z + R(d.y()));
        return true;
    }

private:
    int m_head;
    std::optional<CabinetAxes> m_axes;
    double m_changeWidth = 0, m_changeDepth = 0;
    double m_lowWidth = 0, m_lowDepth = 0;
};

} // namespace

ResizeResult ChangeSize(scene::Scene &scene, int head, float width, float height, float depth, bool fromOrder)
{
    ResizeResult result;
    if (head < 0 || head >= scene.SceneCount()) return result;
    const SceneObj &h0 = scene.SceneObjs[size_t(head)];
    if (!h0.IsHead || h0.Deleted) return result;
    const bool wide = asked(width, h0.Width), tall = asked(height, h0.Height), deep = asked(depth, h0.Depth);
    if (!wide && !tall && !deep) return result;

    // Where it may grow is settled first: a cabinet with no room beside it is not touched at all.
    std::optional<Placing> placing;
    if (!fromOrder) {
        try {
            placing.emplace(scene, head, wide ? width : 0.f, deep ? depth : 0.f);
        } catch (const Refusal &r) {
            result.reason = r.reason;
            return result;
        }
    }
    const Snapshot snapshot(scene, head);
    CollectedMessages messages;
    const int turn = h0.turnDegrees();
    bool touched = false;
    try {
        if (placing && placing->moveBefore(scene)) touched = true;
        if (turn != 0) {
            selectCabinet(scene, head);
            scene::TurnSelection(scene, -turn);
            touched = true;
        }
        Resize resize(scene, head);
        // Each size is checked before it is changed; the later ones see the earlier done.
        auto step = [&](bool wanted, double size, Plan (Resize::*plan)(double), int SceneObj::*field,
                        int axis) {
            if (!wanted) return;
            const Plan p = (resize.*plan)(size);
            touched = true;
            resize.apply(p);
            SceneObj &h = scene.SceneObjs[size_t(head)];
            if (h.AddNote.isEmpty()) h.AddNote = QStringLiteral("спецзаказ");
            resize.changedAlong(axis, R(size) - h.*field);
            h.*field = R(size);
        };
        step(wide, width, &Resize::planWidth, &SceneObj::Width, 0);
        step(tall, height, &Resize::planHeight, &SceneObj::Height, 1);
        step(deep, depth, &Resize::planDepth, &SceneObj::Depth, 2);
        resize.finish();
        result.notes = messages.take();
    } catch (const Refusal &r) {
        result.reason = r.reason;
    } catch (const std::exception &e) {
        result.reason = QStringLiteral("Размер шкафа не изменён: ") + QString::fromStdString(e.what());
    }
    if (!result.reason.isEmpty()) {
        const QString said = messages.take();
        if (!said.isEmpty()) result.reason += QLatin1Char('\n') + said;
        snapshot.restore(scene, touched);
        return result;
    }
    result.changed = true;
    selectCabinet(scene, head);
    if (turn != 0) scene::TurnSelection(scene, turn);
    if (fromOrder) scene::ClearSelection(scene);
    return result;
}

ResizeResult ChangeWidth(scene::Scene &scene, int head, float newWidth)
{
    if (head < 0 || head >= scene.SceneCount()) return {};
    const SceneObj &h = scene.SceneObjs[size_t(head)];
    return ChangeSize(scene, head, newWidth, float(h.Height), float(h.Depth));
}

ResizeResult ChangeHeight(scene::Scene &scene, int head, float newHeight)
{
    if (head < 0 || head >= scene.SceneCount()) return {};
    const SceneObj &h = scene.SceneObjs[size_t(head)];
    return ChangeSize(scene, head, float(h.Width), newHeight, float(h.Depth));
}

ResizeResult ChangeDepth(scene::Scene &scene, int head, float newDepth)
{
    if (head < 0 || head >= scene.SceneCount()) return {};
    const SceneObj &h = scene.SceneObjs[size_t(head)];
    return ChangeSize(scene, head, float(h.Width), float(h.Height), newDepth);
}

} // namespace geometry
