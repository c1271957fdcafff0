/*
 * Drives the plan tool that draws a long-length item as a chain of pieces. FirstClick resets the
 * chain state and sets the anchor and the chain start at a point snapped by item type.
 * PreviewLlSegment rebuilds the pending segment from the anchor and the mouse through pendingFor,
 * and copies its corner class and start offset into the maker. NextClick snaps the end, has the
 * maker build and join one piece, and moves the anchor to that end. FinishLlDrawing places the
 * chain's remaining parts and selects its group. The maker's LastAngle, LastPiece, StartOffset,
 * CornerClass and FrontCorner carry the chain state between these calls, and guarded turns a
 * maker's exception into a message box.
 */
#include "lldraw.h"

#include "codes.h"
#include "dberror.h"
#include "designcommands.h"
#include "scene.h"
#include "utilities.h"

#include <cmath>
#include <exception>

namespace geometry
{

using scene::SceneObj;

namespace
{

// Multiplying degrees by this gives radians, and dividing radians by it gives degrees.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
// Sentinel for LastAngle meaning no piece of the current chain exists yet; the code tests it with
// > and <=.
constexpr float kNoAngle = -999;

// Worktops and the no-dimensions kind count as countertops, both for the top plinth's height and
// for the countertops-only snap.
bool isCountertopKind(int kind)
{
    return kind == scene::ObjTypeWorktop || kind == scene::ObjTypeNoDimensions;
}

// These types snap to worktop face vertices and to the crossings of worktop edges instead of to
// object corners.
bool alongCountertops(int type)
{
    return type == scene::LlWorktopPlinth || type == scene::LlEdging;
}

bool underFloorCabinets(int type)
{
    return type == scene::LlBottomPlinth || type == scene::LlBase || type == scene::LlSocle;
}

bool underOrOnWallCabinets(int type)
{
    return type == scene::LlMiddlePlinth || type == scene::LlTopPlinth;
}

double dist2(const QPointF &a, const QPointF &b)
{
    const double dx = a.x() - b.x(), dz = a.y() - b.y();
    return dx * dx + dz * dz;
}

} // namespace

// The direction runs from the mouse back to the anchor: anchor (0,0) and mouse (10,0) give
// atan2(0,-10), which is 180 degrees; equal points give 0.
double VertexAngle(const QPointF &anchor, const QPointF &mouse)
{
    if (anchor == mouse) return 0;
    return std::atan2(anchor.y() - mouse.y(), anchor.x() - mouse.x()) / kDeg;
}

// The length is divided by 10 and shown with one decimal, so 1234 mm is shown as 123.4 cm.
QString PendingLengthText(double lengthMm)
{
    return QStringLiteral("Длина ") + app::NumberText(lengthMm / 10.0, 1) + QStringLiteral(" см");
}

LlDrawing::LlDrawing(scene::Scene &scene) : m_scene(scene), m_maker(scene) {}

// Only db::DbError and std::exception are caught; the message reads "error: where" under the title
// "Ошибка". Any other exception passes through to the caller.
template <class F> bool LlDrawing::guarded(const QString &where, F &&step)
{
    QString error;
    try {
        step();
        return true;
    } catch (const db::DbError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    app::ShowMsg(error + QStringLiteral(": ") + where, app::IconCritical, app::ButtonsOk,
                 QStringLiteral("Ошибка"));
    return false;
}

// A pending chain is finished first so that its pieces are not drawn with the new type. ToolKind
// is set even when SetLlParam fails or throws.
bool LlDrawing::choose(int objectNr, int type)
{
    if (m_pending) FinishLlDrawing(false);
    bool ok = false;
    guarded(QStringLiteral("SetLlParam"), [&] { ok = m_maker.SetLlParam(objectNr, type); });
    m_maker.ToolKind = type;
    return ok;
}

// Returns true only when the click closed a base chain and so finished it.
bool LlDrawing::mouseDown(int button, double x, double z)
{
    if (button != Qt::LeftButton) {
        // Other buttons only move the start of the pending segment to its end.
        if (m_pending) m_anchor = m_segment.end;
        return false;
    }
    if (!m_pending) {
        FirstClick(x, z);
        return false;
    }
    // The click point becomes the mouse, so NextClick takes its vertex angle from where the user
    // clicked.
    m_mouse = QPointF(x, z);
    return NextClick();
}

bool LlDrawing::finish(bool force)
{
    return FinishLlDrawing(force);
}

QPolygonF LlDrawing::pendingOutline() const
{
    return m_pending ? m_segment.outline : QPolygonF();
}

// Copies the maker's chain state for SnapToObjectCorner; takeSnapContext writes back only
// FrontCorner.
CornerSnapContext LlDrawing::snapContext() const
{
    CornerSnapContext ctx;
    ctx.type = m_maker.ToolKind;
    ctx.profileW = m_maker.LlParams.ProfileW;
    ctx.cornerClass = m_maker.CornerClass;
    ctx.lastAngle = m_maker.LastAngle;
    ctx.frontCorner = m_maker.FrontCorner;
    ctx.worktopCorner = worktopCorner;
    return ctx;
}

void LlDrawing::takeSnapContext(const CornerSnapContext &ctx, bool snapped)
{
    // Only a snap that was taken tells where the chain ends.
    if (snapped && ctx.frontCornerSet) m_maker.FrontCorner = ctx.frontCorner;
}

// ---------------------------------------------------------------------------- first click

void LlDrawing::FirstClick(double x, double z)
{
    // The click is rounded to whole mm. LastAngle set to kNoAngle makes pendingFor and NextClick
    // treat the next segment as the chain's first.
    const int type = m_maker.ToolKind;
    LlParamSet &p = m_maker.LlParams;
    QPointF pt(std::nearbyint(x), std::nearbyint(z));
    m_pending = true;
    m_pieces = 0;
    m_maker.LastAngle = kNoAngle;
    m_maker.LastPiece = -1;
    m_maker.StartOffset = {0, 0};
    m_maker.CornerClass = 0;
    m_maker.FrontCorner = false;

    std::vector<int> found;
    // The first worktop within 150 mm whose face vertex snaps gives the point; for LlWorktopPlinth
    // the worktop's Depth is added to its PlaceHeight.
    if (alongCountertops(type)) {
        FindObjectsNear(m_scene, found, pt.x(), pt.y(), 150, scene::ObjTypeWorktop, 1000, -777, false, false,
                        false);
        for (int r : found) {
            double sx = pt.x(), sz = pt.y();
            if (!SnapToFaceVertex(m_scene, sx, sz, r)) continue;
            pt = QPointF(sx, sz);
            const SceneObj &top = m_scene.SceneObjs[size_t(r)];
            p.PlaceHeight = top.PlaceHeight + (type == scene::LlWorktopPlinth ? top.Depth : 0);
            break;
        }
    } else if (underFloorCabinets(type) || underOrOnWallCabinets(type)) {
        // Floor types and wall types search with different ranges and flags; only TopPlinth passes
        // true as the last flag.
        if (underFloorCabinets(type))
            FindObjectsNear(m_scene, found, pt.x(), pt.y(), 100, 0, 200, -777, false, true, false);
        else
            FindObjectsNear(m_scene, found, pt.x(), pt.y(), 100, 0, 3500, 1000, false, false,
                            type == scene::LlTopPlinth);
        // The first object found sets the height. A middle plinth goes ProfileH below that
        // object's PlaceHeight. A top plinth goes on its top: Depth is added for countertop kinds
        // and Height for any other. The floor types keep their PlaceHeight.
        if (!found.empty()) {
            const SceneObj &f = m_scene.SceneObjs[size_t(found.front())];
            if (type == scene::LlMiddlePlinth)
                p.PlaceHeight = f.PlaceHeight - p.ProfileH;
            else if (type == scene::LlTopPlinth)
                p.PlaceHeight = f.PlaceHeight + (isCountertopKind(f.Kind) ? f.Depth : f.Height);
        }
        // Objects are tried in the order found, and the first corner snap that succeeds gives the
        // start point.
        CornerSnapContext ctx = snapContext();
        for (int r : found) {
            double sx = pt.x(), sz = pt.y();
            bool stop = false;
            const bool ok = SnapToObjectCorner(m_scene, ctx, sx, sz, r, pt.x(), pt.y(), false, stop, true);
            takeSnapContext(ctx, ok);
            if (ok) {
                pt = QPointF(sx, sz);
                break;
            }
        }
    }
    // Anchor, chain start and mouse all begin at the snapped point, and the segment has zero
    // length.
    m_anchor = pt;
    m_chainStart = pt;
    m_mouse = pt;
    m_segment = LlPendingSegment{};
    m_segment.end = pt;
    m_status = PendingLengthText(0);
}

// ---------------------------------------------------------------------------- the pending segment

LlPendingSegment LlDrawing::pendingFor(const QPointF &anchor, const QPointF &mouse) const
{
    const LlParamSet &p = m_maker.LlParams;
    const int type = m_maker.ToolKind;
    LlPendingSegment s;
    // With the grid on, the length is rounded to a whole number of steps: with a step of 50, 1234
    // mm gives 1250. With the grid off it is rounded to whole mm. Any base length between 450 and
    // 600 mm, exclusive, becomes 530.
    double len = std::sqrt(dist2(anchor, mouse));
    if (m_scene.Snap2Grid && m_scene.GridStep > 0)
        len = std::nearbyint(len / m_scene.GridStep) * m_scene.GridStep;
    else
        len = std::nearbyint(len);
    if (type == scene::LlBase && len > 450 && len < 600) len = 530;
    const double v = VertexAngle(anchor, mouse);
    const double q = p.ProfileW, side = p.Side;
    double c;
    // After the first piece the turn (last minus v) is sorted into a corner class, and a class
    // above 180 adds a start offset. The length is raised to MinSegLen, and the direction is class
    // - last - 90. The first segment takes its direction from the class of -v alone.
    if (m_maker.LastAngle > kNoAngle) {
        const double last = m_maker.LastAngle;
        s.cornerClass = m_maker.ClassifyCorner(float(last - v), false);
        if (s.cornerClass > 180) {
            const double g = (s.cornerClass - last - 180) * kDeg;
            s.startOffset = {side * q * (std::sin(g) - std::sin(-last * kDeg)),
                             side * q * (std::cos(g) - std::cos(-last * kDeg))};
        }
        len = std::max(len, double(p.MinSegLen));
        c = s.cornerClass - last - 90;
    } else {
        c = m_maker.ClassifyCorner(float(-v), true) - 90;
    }
    s.length = len;
    s.direction = c;
    s.end = anchor + QPointF(len * std::sin(c * kDeg), len * std::cos(c * kDeg));
    const QPointF d = s.end - anchor;
    // w is d turned a quarter turn and scaled to side*q: d = (1000,0), side 1 and q 20 give w =
    // (0,20). The outline is the rectangle from anchor to end, q wide on one side, shifted back by
    // the start offset and closed by repeating its first point.
    const QPointF w = len > 0 ? QPointF(-d.y(), d.x()) * (side * q / len) : QPointF();
    const QPointF off(s.startOffset[0], s.startOffset[1]);
    s.outline << anchor - off << anchor + w - off << s.end + w - off << s.end - off << anchor - off;
    return s;
}

void LlDrawing::PreviewLlSegment(double x, double z)
{
    // Does nothing without a pending chain. The class and offset are stored in the maker so that
    // the corner snap and NextClick use the same values.
    if (!m_pending) return;
    m_mouse = QPointF(x, z);
    m_segment = pendingFor(m_anchor, m_mouse);
    m_maker.CornerClass = float(m_segment.cornerClass);
    m_maker.StartOffset = {float(m_segment.startOffset[0]), float(m_segment.startOffset[1])};
    m_status = PendingLengthText(m_segment.length);
}

// ---------------------------------------------------------------------------- next click

void LlDrawing::snapNext(QPointF &pt, const QPointF &a, bool &closes)
{
    const int type = m_maker.ToolKind;
    const double q = m_maker.LlParams.ProfileW;
    std::vector<int> found;
    double px = pt.x(), pz = pt.y();
    // Two worktops whose edges cross give the point at their crossing, which StepToward then moves
    // using +q toward a. Otherwise the first face vertex that snaps is used. Other types apart
    // from the cabinet groups keep the point unchanged.
    if (alongCountertops(type)) {
        FindObjectsNear(m_scene, found, px, pz, 150, scene::ObjTypeWorktop, 1000, -777, false, false, false);
        if (found.size() >= 2 && SnapToEdgeCrossing(m_scene, px, pz, found[0], found[1])) {
            StepToward(px, pz, a.x(), a.y(), q);
        } else {
            for (int r : found)
                if (SnapToFaceVertex(m_scene, px, pz, r)) break;
        }
        pt = QPointF(px, pz);
        return;
    }
    if (!underFloorCabinets(type) && !underOrOnWallCabinets(type)) return;

    bool snapped = false;
    // A base looks for end legs within 25 mm, then within 100 mm. Only legs of the current group
    // count, meaning LlGroup equals LlGroupCount. The point then jumps to the chain's start, and
    // closes stays true only if no earlier undeleted end leg of that group lies at a lower record
    // index.
    if (type == scene::LlBase) {
        // Back onto an end leg of this chain: its first one closes the base.
        std::vector<int> legs;
        FindObjectsNear(m_scene, legs, px, pz, 25, scene::KindLegEnd, 200, -777, true, false, false);
        if (legs.empty())
            FindObjectsNear(m_scene, legs, px, pz, 100, scene::KindLegEnd, 200, -777, true, false, false);
        for (int leg : legs) {
            const SceneObj &l = m_scene.SceneObjs[size_t(leg)];
            if (l.LlGroup != m_scene.LlGroupCount) continue;
            // The chain ends where it began: the first end leg stands at its first point.
            px = m_chainStart.x();
            pz = m_chainStart.y();
            snapped = true;
            closes = true;
            for (int j = 0; j < leg; ++j) {
                const SceneObj &o = m_scene.SceneObjs[size_t(j)];
                if (!o.Deleted && o.Kind == scene::KindLegEnd && o.LlGroup == l.LlGroup) closes = false;
            }
            break;
        }
    }
    if (!snapped) {
        // When the single object found within 100 mm is wider than 200 mm, the search is repeated
        // within 250 mm.
        if (underFloorCabinets(type)) {
            FindObjectsNear(m_scene, found, px, pz, 100, 0, 200, -777, false, true, false);
            if (found.size() == 1 && m_scene.SceneObjs[size_t(found[0])].Width > 200) {
                found.clear();
                FindObjectsNear(m_scene, found, px, pz, 250, 0, 200, -777, false, true, false);
            }
        } else {
            FindObjectsNear(m_scene, found, px, pz, 100, 0, 3500, 1000, false, false,
                            type == scene::LlTopPlinth);
        }
        // True only for a top plinth when every object found is a countertop kind.
        bool countertopsOnly = type == scene::LlTopPlinth && !found.empty();
        for (int r : found)
            countertopsOnly = countertopsOnly && isCountertopKind(m_scene.SceneObjs[size_t(r)].Kind);
        if (countertopsOnly) {
            // On top of countertops standing on wall cabinets: their crossing or a face vertex.
            std::vector<int> tops;
            FindObjectsNear(m_scene, tops, px, pz, 150, scene::ObjTypeNoDimensions, 3500, 1000, false, false,
                            true);
            if (tops.size() >= 2 && SnapToEdgeCrossing(m_scene, px, pz, tops[0], tops[1])) {
                // The difference of the two rest angles is rounded to a multiple of 15: 47 gives
                // 45, which halves the step. Here the step is -q, against the countertop case's
                // +q.
                const int d = m_scene.SceneObjs[size_t(tops[0])].AngleRest -
                              m_scene.SceneObjs[size_t(tops[1])].AngleRest;
                const int d15 = int(std::nearbyint(d / 15.0)) * 15;
                const double f = std::abs(d15) == 45 ? 0.5 : 1;
                StepToward(px, pz, a.x(), a.y(), -q * f);
                snapped = true;
            } else {
                for (int r : tops)
                    if (SnapToFaceVertex(m_scene, px, pz, r)) {
                        snapped = true;
                        break;
                    }
            }
        } else {
            // Every object found is tried, and a later success replaces an earlier one unless that
            // earlier snap set stop. multi tells the snap that several objects compete.
            CornerSnapContext ctx = snapContext();
            const bool multi = found.size() > 1;
            for (int r : found) {
                bool stop = false;
                double sx = px, sz = pz;
                const bool ok = SnapToObjectCorner(m_scene, ctx, sx, sz, r, a.x(), a.y(), multi, stop, false);
                takeSnapContext(ctx, ok);
                if (!ok) continue;
                px = sx;
                pz = sz;
                snapped = true;
                if (stop) break;
            }
        }
    }
    // An unsnapped base end is aligned on its main axis, X when the run's X extent is larger. The
    // first undeleted middle or end leg within 200 mm on that axis is used: its plan corner
    // farthest from a sets the coordinate.
    if (type == scene::LlBase && !snapped) {
        // A leg of another run near the end: the end lines up with its far side.
        const bool alongX = std::fabs(px - a.x()) > std::fabs(pz - a.y());
        for (int i = 0; i < m_scene.SceneCount(); ++i) {
            const SceneObj &o = m_scene.SceneObjs[size_t(i)];
            if (o.Deleted || (o.Kind != scene::KindLegMiddle && o.Kind != scene::KindLegEnd)) continue;
            if (std::fabs(alongX ? o.X - px : o.Z - pz) > 200) continue;
            double best = alongX ? px : pz, far = -1;
            for (const QPointF &c : PlanCorners(o)) {
                const double d = std::fabs(alongX ? c.x() - a.x() : c.y() - a.y());
                if (d > far) far = d, best = alongX ? c.x() : c.y();
            }
            (alongX ? px : pz) = best;
            break;
        }
    }
    pt = QPointF(px, pz);
}

QPointF LlDrawing::SnapPendingEnd(bool *closes)
{
    // With no pending chain this returns the unsnapped end. FrontCorner is saved and restored
    // because snapNext can set it, and a preview must not change the chain state.
    const QPointF off(m_maker.StartOffset[0], m_maker.StartOffset[1]);
    QPointF pt = m_segment.end - off;
    if (!m_pending) return pt;
    const bool front = m_maker.FrontCorner;
    bool c = false;
    snapNext(pt, m_anchor - off, c);
    m_maker.FrontCorner = front;
    if (closes) *closes = c;
    return pt;
}

bool LlDrawing::NextClick()
{
    if (!m_pending) return false;
    const int type = m_maker.ToolKind;
    LlParamSet &p = m_maker.LlParams;
    const QPointF off(m_maker.StartOffset[0], m_maker.StartOffset[1]);
    // The piece runs from the anchor to the snapped end, both shifted back by the start offset
    // that the preview set for an outer corner.
    const QPointF a = m_anchor - off;
    QPointF pt = m_segment.end - off;
    bool closes = false;
    snapNext(pt, a, closes);

    // The previous piece and angle are captured before MakeLlSegment overwrites them;
    // JoinSegments, PlaceLegs and PlaceHolders need them.
    const bool first = m_maker.LastAngle <= kNoAngle || m_maker.LastPiece < 0;
    const int prevPiece = m_maker.LastPiece;
    const float prevAngle = m_maker.LastAngle;
    const float vertex = float(VertexAngle(m_anchor, m_mouse));
    // The chain's group number is opened before its first piece is built, and taken back below if
    // that piece was not made.
    if (first) ++m_scene.LlGroupCount;
    bool made = false;
    const bool ok = guarded(QStringLiteral("Рисование длинномера"), [&] {
        // A base places the legs of the previous piece before the next piece is built; the last
        // piece gets its legs in FinishLlDrawing.
        if (type == scene::LlBase && !first) m_maker.PlaceLegs(prevPiece);
        float angle = m_maker.LastAngle;
        int index = -1;
        made = m_maker.MakeLlSegment(float(a.x()), float(a.y()), float(pt.x()), float(pt.y()), p.PlaceHeight,
                                     type, p.ProfileH, p.ProfileW, -1, !first, angle, index);
        if (!made) return;
        m_maker.LastAngle = angle;
        m_maker.LastPiece = index;
        ++m_pieces;
        if (!first) {
            if (p.CornerElems) m_maker.JoinSegments(prevAngle, prevPiece, angle, index, vertex);
            if (type == scene::LlRailing) {
                m_maker.PlaceHolders(prevPiece);
                m_maker.PlaceJoints(prevPiece);
            }
        }
    });
    if (first && !made) --m_scene.LlGroupCount;
    if (!ok || !made) return false;
    // The next segment starts at the snapped end with no offset. A base that came back onto its
    // first end leg is finished at once.
    m_anchor = pt;
    m_segment = LlPendingSegment{};
    m_segment.end = pt;
    m_maker.StartOffset = {0, 0};
    if (type == scene::LlBase && closes) {
        FinishLlDrawing(false);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------- finishing

bool LlDrawing::FinishLlDrawing(bool force)
{
    (void)force;
    // The pending state is cleared first, so the tool is idle again even when finishing fails. The
    // result is false when no piece was made.
    if (!m_pending) return false;
    m_pending = false;
    m_maker.StartOffset = {0, 0};
    m_segment = LlPendingSegment{};
    m_status.clear();
    if (m_maker.LastAngle <= kNoAngle || m_maker.LastPiece < 0) return false;
    const int type = m_maker.ToolKind;
    const int last = m_maker.LastPiece;
    guarded(QStringLiteral("FinishLlDrawing"), [&] {
        if (type == scene::LlRailing) {
            m_maker.PlaceHolders(last);
            m_maker.PlaceJoints(last);
        } else if (type == scene::LlBase) {
            m_maker.PlaceLegs(last);
        }
        m_maker.CutLengths();
        // Only bottom plinths and socles with a front corner have their last piece's end resized.
        if ((type == scene::LlBottomPlinth || type == scene::LlSocle) && m_maker.FrontCorner)
            m_maker.ResizePieceEnd(last, 16, false);
        m_maker.FrontCorner = false;
        const int group = m_scene.SceneObjs[size_t(last)].LlGroup;
        if (m_maker.companion(LlPlugArt).Nr > 0) m_maker.SetPlugCount(group, 2);
    });
    // The whole group of the last piece becomes the selection, and every other object is
    // deselected. Group 0 selects nothing.
    const int group = last < m_scene.SceneCount() ? m_scene.SceneObjs[size_t(last)].LlGroup : 0;
    for (SceneObj &o : m_scene.SceneObjs)
        o.Selected = !o.Deleted && group > 0 && o.LlGroup == group;
    m_maker.LastAngle = kNoAngle;
    m_scene.OrderChanged = true;
    return true;
}

// ---------------------------------------------------------------------------- sliding legs

bool LlDrawing::SlideCompanion(double x, double z)
{
    // Of the selection only the last leg stays selected.
    int leg = -1;
    // Only the last selected middle-leg part in record order stays selected, and every other
    // object is deselected.
    for (int i = 0; i < m_scene.SceneCount(); ++i) {
        const SceneObj &o = m_scene.SceneObjs[size_t(i)];
        if (o.Selected && !o.Deleted && o.IsPart && o.Kind == scene::KindLegMiddle) leg = i;
    }
    for (int i = 0; i < m_scene.SceneCount(); ++i)
        m_scene.SceneObjs[size_t(i)].Selected = i == leg;
    if (leg < 0) return false;
    const int piece = m_scene.SceneObjs[size_t(leg)].Parent;
    if (piece < 0 || piece >= m_scene.SceneCount() || m_scene.SceneObjs[size_t(piece)].Deleted) return false;
    const SceneObj &pc = m_scene.SceneObjs[size_t(piece)];
    // The parent piece's Depth is taken as its length. Half its Width lets a leg stand just past
    // either end.
    const double len = pc.Depth, halfWidth = pc.Width / 2.0;
    if (len <= 0) return false;
    const QPointF was(m_scene.SceneObjs[size_t(leg)].X, m_scene.SceneObjs[size_t(leg)].Z);
    bool moved = false;
    guarded(QStringLiteral("SlideCompanion"), [&] {
        // The ends of the piece as the makers measure along it.
        m_maker.PlaceAlong(leg, 0);
        const QPointF s(m_scene.SceneObjs[size_t(leg)].X, m_scene.SceneObjs[size_t(leg)].Z);
        m_maker.PlaceAlong(leg, float(len));
        const QPointF e(m_scene.SceneObjs[size_t(leg)].X, m_scene.SceneObjs[size_t(leg)].Z);
        const QPointF m(x, z);
        const double a = std::sqrt(dist2(m, s)), b = std::sqrt(dist2(m, e));
        // The mouse's distances to the ends split the length: len 1000, a 300 and b 700 give d =
        // 300. A right or obtuse angle at one end puts the leg half a width beyond that end.
        double d = a + b > 0 ? len * a / (a + b) : 0;
        if (a * a + len * len <= b * b)
            d = -halfWidth;
        else if (b * b + len * len <= a * a)
            d = len + halfWidth;
        m_maker.PlaceAlong(leg, float(std::nearbyint(d)));
        const SceneObj &l = m_scene.SceneObjs[size_t(leg)];
        moved = QPointF(l.X, l.Z) != was;
        if (moved) m_maker.CutBase(piece);
    });
    // When nothing moved, or a failure was reported, the leg goes back to where it was, because
    // the probing PlaceAlong calls moved it.
    if (!moved) {
        SceneObj &l = m_scene.SceneObjs[size_t(leg)];
        if (QPointF(l.X, l.Z) != was) {
            l.X = int(was.x());
            l.Z = int(was.y());
            m_scene.NotifyMoved(leg);
        }
    }
    return moved;
}

} // namespace geometry
