#include "turn.h"

#include "codes.h"
#include "objsketch.h"
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scene
{

namespace
{

struct Rot {
    double c, s;
    explicit Rot(int degrees)
    {
        const double a = degrees * M_PI / 180.0;
        c = std::cos(a);
        s = std::sin(a);
    }
    void apply(float &x, float &z) const
    {
        const double nx = x * c - z * s;
        const double nz = x * s + z * c;
        x = float(nx);
        z = float(nz);
    }
};

} // namespace

void NormaliseTurn(int total, int &quarter, int &angleRest)
{
    if (total < 0 || total > 360) total -= int(std::floor(total / 360.0)) * 360;
    quarter = total / 90;
    angleRest = total - quarter * 90;
}

void SelectOnly(Scene &scene, int index)
{
    for (SceneObj &o : scene.SceneObjs)
        o.Selected = false;
    if (index >= 0 && index < scene.SceneCount()) scene.SceneObjs[size_t(index)].Selected = true;
}

void SelectRange(Scene &scene, int first, int last)
{
    for (int i = std::max(first, 0); i <= last && i < scene.SceneCount(); ++i)
        scene.SceneObjs[size_t(i)].Selected = true;
}

void RedefinePlanSelFrame(Scene &scene)
{
    float minH = std::numeric_limits<float>::max(), minV = minH;
    float maxH = -minH, maxV = -minH;
    int count = 0;
    for (const SceneObj &o : scene.SceneObjs) {
        if (!o.Selected || o.Deleted) continue;
        for (const Pt2f &p : o.Views[0].Outline) {
            minH = std::min(minH, o.X + p.h);
            maxH = std::max(maxH, o.X + p.h);
            minV = std::min(minV, o.Z + p.v);
            maxV = std::max(maxV, o.Z + p.v);
        }
        if (!o.IsPart || o.Kind > KindHandle) ++count;
    }
    SelFrameRec &f = scene.SelFrame;
    if (minH > maxH) {
        f = SelFrameRec{};
        return;
    }
    f.Corner = {Pt2f{minH, minV}, Pt2f{maxH, minV}, Pt2f{maxH, maxV}, Pt2f{minH, maxV}};
    f.Center = Pt2f{(minH + maxH) / 2, (minV + maxV) / 2};
    f.SnapCorner = f.Corner[0];
    f.SnapOffset = Pt2f{f.Center.h - f.SnapCorner.h, f.Center.v - f.SnapCorner.v};
    f.PartCount = count;
    f.Corner0 = f.Corner;
    f.Center0 = f.Center;
    f.SnapCorner0 = f.SnapCorner;
    f.SnapOffset0 = f.SnapOffset;
    for (SceneObj &o : scene.SceneObjs) {
        if (!o.Selected || o.Deleted) continue;
        o.SelDX = o.SelDX0 = int(std::lround(f.Center.h - o.X));
        o.SelDY = o.SelDY0 = int(std::lround(f.Center.v - o.Z));
    }
}

namespace
{

struct PlanBox {
    float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
    bool empty() const { return minX > maxX; }
    void add(float x, float z)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    bool same(const PlanBox &b, float tolerance) const
    {
        return std::fabs(minX - b.minX) <= tolerance && std::fabs(maxX - b.maxX) <= tolerance &&
               std::fabs(minZ - b.minZ) <= tolerance && std::fabs(maxZ - b.maxZ) <= tolerance;
    }
};

// Sets the plan outline to the box, and the horizontal extents of the side outlines from it.
void setPlanBox(SceneObj &o, const PlanBox &b)
{
    const float minX = b.minX, minZ = b.minZ, maxX = b.maxX, maxZ = b.maxZ;
    o.Views[0].Outline = {Pt2f{minX, minZ}, Pt2f{maxX, minZ}, Pt2f{maxX, maxZ}, Pt2f{minX, maxZ}};
    // The turned front and side outlines (5, 6) follow the same extents as the front and side.
    for (int v : {1, 3, 5}) {
        std::array<Pt2f, 4> &ol = o.Views[size_t(v)].Outline;
        ol[0].h = ol[3].h = minX;
        ol[1].h = ol[2].h = maxX;
    }
    for (int v : {2, 4, 6}) {
        std::array<Pt2f, 4> &ol = o.Views[size_t(v)].Outline;
        ol[0].h = ol[3].h = minZ;
        ol[1].h = ol[2].h = maxZ;
    }
    // Their heights are those of the front and the side.
    for (int k = 0; k < 4; ++k) {
        o.Views[5].Outline[size_t(k)].v = o.Views[1].Outline[size_t(k)].v;
        o.Views[6].Outline[size_t(k)].v = o.Views[2].Outline[size_t(k)].v;
    }
}

void setTurnedOutline(SceneObj &o, const std::array<Pt2f, 4> &outline, const Rot &r)
{
    PlanBox b;
    for (Pt2f p : outline) {
        r.apply(p.h, p.v);
        b.add(p.h, p.v);
    }
    setPlanBox(o, b);
}

// The plan box of a record's mesh as the makers take it for the plan outline: a head over the
// faces of its parts (door handles and parts lower than 60 mm left out), any other record over
// its own faces.
PlanBox planBoxOfFaces(Scene &scene, int index)
{
    PlanBox b;
    const SceneObj &o = scene.SceneObjs[size_t(index)];
    auto addFaces = [&b](const SceneObj &r, float dx, float dz) {
        for (const ObjFace &f : r.Faces)
            for (const Vec3f &v : f.V)
                b.add(dx + v.x, dz + v.z);
    };
    if (!o.IsHead) {
        addFaces(o, 0, 0);
        return b;
    }
    for (int i = index + 1; i < scene.SceneCount(); ++i) {
        const SceneObj &p = scene.SceneObjs[size_t(i)];
        if (!p.IsPart) break;
        if (p.Parent != index || p.Kind == KindHandle || p.Deleted || p.Height < 60) continue;
        addFaces(p, float(p.X - o.X), float(p.Z - o.Z));
    }
    return b;
}

bool hasFaces(Scene &scene, int index)
{
    const SceneObj &o = scene.SceneObjs[size_t(index)];
    const int end = o.IsHead ? scene.PartsEnd(index) : index + 1;
    for (int i = index; i < end; ++i)
        if (!scene.SceneObjs[size_t(i)].Deleted && !scene.SceneObjs[size_t(i)].Faces.empty()) return true;
    return false;
}

// The selected records whose plan outline is the plan box of their mesh, taken before they turn.
std::vector<int> followingMesh(Scene &scene)
{
    std::vector<int> v;
    for (int i = 0; i < scene.SceneCount(); ++i)
        if (scene.SceneObjs[size_t(i)].Selected && OutlineFollowsMesh(scene, i)) v.push_back(i);
    return v;
}

// After a whole turn has been applied to the selection: exact plan outlines for the records whose
// outline followed their mesh, and the turned front and side sketches of the records the views
// draw with them.
void finishTurn(Scene &scene, const std::vector<int> &turned, const std::vector<int> &following,
                bool sketches)
{
    for (int i : following)
        FitPlanOutlineToMesh(scene, i);
    if (!sketches) return;
    for (int i : turned) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (o.AngleRest != 0 && (o.LlGroup != 0 || !o.IsPart) && hasFaces(scene, i))
            CalcObj2Mem(scene, i, false);
    }
}

// Turns one record's geometry about its own origin: mesh, edges, plan sketch, plan outline (boxed),
// the horizontal extents of the side outlines, and the footprint.
void turnGeometry(SceneObj &o, const Rot &r)
{
    for (ObjFace &f : o.Faces) {
        for (Vec3f &v : f.V)
            r.apply(v.x, v.z);
        for (Vec3f &v : f.LineSt)
            r.apply(v.x, v.z);
        for (Vec3f &v : f.LineEn)
            r.apply(v.x, v.z);
    }
    for (size_t k = 0; k < o.EdgeStart.size(); ++k)
        r.apply(o.EdgeStart[k].x, o.EdgeStart[k].z);
    for (size_t k = 0; k < o.EdgeEnd.size(); ++k)
        r.apply(o.EdgeEnd[k].x, o.EdgeEnd[k].z);
    // Plan sketch lines keep the view's own sign: their vertical value is -Z.
    ObjView &plan = o.Views[0];
    for (int k = 0; k < plan.lineCount(); ++k) {
        float sz = -plan.StY[size_t(k)], ez = -plan.EnY[size_t(k)];
        r.apply(plan.StX[size_t(k)], sz);
        r.apply(plan.EnX[size_t(k)], ez);
        plan.StY[size_t(k)] = -sz;
        plan.EnY[size_t(k)] = -ez;
    }
    setTurnedOutline(o, plan.Outline, r);
    for (auto &fp : o.Footprint)
        r.apply(fp[0], fp[1]);
}

// The record's position turns about the saved frame centre through its saved offset.
void turnPosition(SceneObj &o, const Rot &r, double cx, double cz)
{
    float dx = float(-o.SelDX0), dz = float(-o.SelDY0);
    r.apply(dx, dz);
    o.X = int(std::lround(cx + dx));
    o.Z = int(std::lround(cz + dz));
    o.SelDX0 = o.SelDX = int(std::lround(-dx));
    o.SelDY0 = o.SelDY = int(std::lround(-dz));
}

} // namespace

void SetTurnedPlanOutline(SceneObj &o, const std::array<Pt2f, 4> &outline, int degrees)
{
    setTurnedOutline(o, outline, Rot(degrees));
}

bool OutlineFollowsMesh(Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount() || scene.SceneObjs[size_t(index)].Deleted) return false;
    const PlanBox mesh = planBoxOfFaces(scene, index);
    if (mesh.empty()) return false;
    PlanBox outline;
    for (const Pt2f &p : scene.SceneObjs[size_t(index)].Views[0].Outline)
        outline.add(p.h, p.v);
    // Parts are placed to whole millimetres.
    return mesh.same(outline, 1.5f);
}

void FitPlanOutlineToMesh(Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount() || scene.SceneObjs[size_t(index)].Deleted) return;
    const PlanBox mesh = planBoxOfFaces(scene, index);
    if (!mesh.empty()) setPlanBox(scene.SceneObjs[size_t(index)], mesh);
}

void TurnSelection(Scene &scene, int degrees)
{
    if (degrees == 0) return;
    const Rot r(degrees);
    const double cx = scene.SelFrame.Center0.h, cz = scene.SelFrame.Center0.v;
    const std::vector<int> following = followingMesh(scene);
    std::vector<int> turned;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        SceneObj &o = scene.SceneObjs[size_t(i)];
        if (!o.Selected || o.Deleted) continue;
        NormaliseTurn(o.Quarter * 90 + o.AngleRest + degrees, o.Quarter, o.AngleRest);
        o.AngleTotal = o.AngleRest + o.Quarter * 90;
        turnGeometry(o, r);
        turnPosition(o, r, cx, cz);
        scene.MaketModified = true;
        turned.push_back(i);
    }
    // The turn is fixed at once, so the elevations need the sketches of the new angle as a
    // turn by the mouse leaves them.
    finishTurn(scene, turned, following, true);
    for (int i : turned) {
        scene.NotifyMeshChanged(i);
        scene.NotifyMoved(i);
    }
}

RotateResult RotateSelection(Scene &scene, int degrees, bool preRotate, bool fixRotating, bool interiorDesign)
{
    RotateResult res;
    const Rot r(degrees);
    const double cx = scene.SelFrame.Center0.h, cz = scene.SelFrame.Center0.v;
    const std::vector<int> following = preRotate && degrees != 0 ? followingMesh(scene) : std::vector<int>{};
    std::vector<int> turned;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        SceneObj &o = scene.SceneObjs[size_t(i)];
        if (!o.Selected || o.Deleted) continue;
        ++res.turned;
        NormaliseTurn(o.Quarter * 90 + o.AngleRest + degrees, o.Quarter, o.AngleRest);
        if (preRotate && degrees != 0) {
            turnGeometry(o, r);
            turnPosition(o, r, cx, cz);
            turned.push_back(i);
            scene.NotifyMeshChanged(i);
            scene.NotifyMoved(i);
        }
        if (fixRotating) {
            if (interiorDesign && o.IsHead && o.Source == SourceCatalogue && o.LlGroup == 0) {
                if (o.Quarter == 1)
                    ++res.facingLeft;
                else if (o.Quarter == 3)
                    ++res.facingRight;
            }
            o.AngleTotal = o.AngleRest + o.Quarter * 90;
            if (o.AngleRest != 0 && (o.LlGroup != 0 || !o.IsPart)) res.needSketches.push_back(i);
        }
    }
    // A head's outline follows its parts, which come after it: fitted once all have turned.
    finishTurn(scene, turned, following, false);
    return res;
}

} // namespace scene
