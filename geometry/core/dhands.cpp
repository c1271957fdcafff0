/*
 * Door handles: loads handle meshes from .x files, fits a handle to its front and draws it into
 * that front's views. CachedHandleMesh keeps each mesh, centred on its origin, together with its
 * drawn lines. fillHandleRecord copies a mesh into a scene record and builds its outlines and
 * lines for five views. A HandleRec entry links the handle record (Owner) with its front (Front),
 * and the record's SubIndex points back to the entry. MakeDHand runs the whole path: catalogue,
 * mesh, record, entry, then PlaceDHand and DHandSketch in that order, because the sketch is drawn
 * at the LocalX/LocalV that PlaceDHand stores.
 */
#include "dhands.h"

#include "cataloguereader.h"
#include "frontdesignstore.h"
#include "frontrec.h"
#include "handlerec.h"
#include "makermessages.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace geometry
{

namespace
{

constexpr double Pi = 3.14159265358979323846;

// Keyed by lower-cased path and kept until ClearHandleMeshCache. The line sets that computeLines
// stores in a mesh stay with the cached mesh, so every handle loaded from the same file reuses
// them.
QHash<QString, std::shared_ptr<HandleMesh>> &cache()
{
    static QHash<QString, std::shared_ptr<HandleMesh>> c;
    return c;
}

// std::nearbyint in the default rounding mode sends halves to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// Turns (dx, dz) in the plan by deg degrees; a positive turn is clockwise seen from above.
void turnInPlan(double &dx, double &dz, double deg)
{
    const double a = deg * Pi / 180, c = std::cos(a), s = std::sin(a);
    const double x = dx * c - dz * s, z = dx * s + dz * c;
    dx = x;
    dz = z;
}

// Any whole degree count is reduced to 0..359 before it is split, e.g. -30 becomes 330, which is
// Quarter 3 and AngleRest 60.
void setTurn(scene::SceneObj &o, int deg)
{
    int t = deg % 360;
    if (t < 0) t += 360;
    o.Quarter = t / 90;
    o.AngleRest = t % 90;
    o.AngleTotal = t;
}

// A quarter turn about the z axis, (x, y) to (-y, x). It swaps a mesh's width and height when its
// long side has to lie the other way.
scene::Vec3f turnQuarter(const scene::Vec3f &v)
{
    return {-v.y, v.x, v.z};
}

// Without faces both corners are zero, so later sizes come out 0 rather than from the ±1e30 start
// values.
void extents(const std::vector<scene::ObjFace> &faces, scene::Vec3f &mn, scene::Vec3f &mx)
{
    mn = {1e30f, 1e30f, 1e30f};
    mx = {-1e30f, -1e30f, -1e30f};
    for (const scene::ObjFace &f : faces)
        for (const scene::Vec3f &v : f.V) {
            mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
            mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
        }
    if (faces.empty()) mn = mx = {};
}

// Edges worth drawing in each view: outlines and creases of the faces that face the viewer.
// Lines hidden behind other faces are not removed; handles are small and mostly convex.
void computeLines(HandleMesh &m, bool turned)
{
    struct EdgeInfo {
        scene::Vec3f a, b;
        std::vector<scene::Vec3f> normals;
    };
    // Positions are rounded to 0.01 so that the edge shared by two faces maps to one key despite
    // float noise.
    auto key = [](const scene::Vec3f &p) {
        return std::make_tuple(std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100));
    };
    using Key = decltype(key(scene::Vec3f{}));
    std::map<std::pair<Key, Key>, EdgeInfo> edges;
    for (const XFace &f : m.Mesh.Faces) {
        std::vector<scene::Vec3f> v = f.V;
        if (turned)
            for (scene::Vec3f &p : v)
                p = turnQuarter(p);
        // The face normal is found by Newell's method, which also works for polygons with more
        // than three vertices.
        scene::Vec3f n{};
        for (size_t k = 0; k < v.size(); ++k) {
            const scene::Vec3f &a = v[k], &b = v[(k + 1) % v.size()];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Degenerate faces with no area have no direction and add no edges.
        if (len < 1e-9f) continue;
        n = {n.x / len, n.y / len, n.z / len};
        for (size_t k = 0; k < v.size(); ++k) {
            const scene::Vec3f &a = v[k], &b = v[(k + 1) % v.size()];
            Key ka = key(a), kb = key(b);
            // Edges that shrink to one point after rounding are dropped.
            if (ka == kb) continue;
            // The two keys are stored in sorted order so that both faces sharing an edge land in
            // the same entry whatever their winding. The stored end points follow the same order.
            const bool swap = kb < ka;
            auto &e = edges[swap ? std::make_pair(kb, ka) : std::make_pair(ka, kb)];
            if (e.normals.empty()) {
                e.a = swap ? b : a;
                e.b = swap ? a : b;
            }
            e.normals.push_back(n);
        }
    }
    // One direction towards the viewer per view. project gives each view's horizontal and vertical
    // axis, in the same order as the outline table in fillHandleRecord.
    static const scene::Vec3f toViewer[5] = {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
    auto project = [](int view, const scene::Vec3f &p, float &h, float &v) {
        switch (view) {
        case 0:
            h = p.x;
            v = -p.z;
            break;
        case 1:
        case 3:
            h = p.x;
            v = -p.y;
            break;
        default:
            h = -p.z;
            v = -p.y;
            break;
        }
    };
    for (int view = 0; view < 5; ++view) {
        std::vector<std::array<float, 4>> &out = m.Lines[turned ? 1 : 0][size_t(view)];
        out.clear();
        std::set<std::array<long, 4>> seen;
        const scene::Vec3f &d = toViewer[view];
        for (const auto &[k, e] : edges) {
            bool front = false, back = false;
            for (const scene::Vec3f &n : e.normals) {
                const float dot = n.x * d.x + n.y * d.y + n.z * d.z;
                front |= dot > 1e-4f;
                back |= dot <= 1e-4f;
            }
            if (!front) continue;
            // An edge of a single face is a border, and an edge whose other face looks away is a
            // silhouette. Otherwise it is drawn only when two of its normals differ by more than
            // about 20 degrees.
            bool crease = e.normals.size() == 1 || back;
            for (size_t i = 0; !crease && i < e.normals.size(); ++i)
                for (size_t j = i + 1; j < e.normals.size(); ++j) {
                    const scene::Vec3f &a = e.normals[i], &b = e.normals[j];
                    if (a.x * b.x + a.y * b.y + a.z * b.z < 0.94f) // more than about 20 degrees
                        crease = true;
                }
            if (!crease) continue;
            float h0, v0, h1, v1;
            project(view, e.a, h0, v0);
            project(view, e.b, h1, v1);
            // Edges that run along the viewing direction project to almost a point and are
            // skipped.
            if (std::fabs(h0 - h1) < 0.05f && std::fabs(v0 - v1) < 0.05f) continue;
            // Duplicates are found on a 0.05 grid, with the ends put in order so that a line and
            // its reverse match.
            std::array<long, 4> q{std::lround(h0 * 20), std::lround(v0 * 20), std::lround(h1 * 20),
                                  std::lround(v1 * 20)};
            if (std::make_pair(q[2], q[3]) < std::make_pair(q[0], q[1])) q = {q[2], q[3], q[0], q[1]};
            if (!seen.insert(q).second) continue;
            out.push_back({h0, v0, h1, v1});
        }
    }
    m.LinesReady[turned ? 1 : 0] = true;
}

// Finds the mesh to load for a handle name, falling back to the default handle.
std::shared_ptr<HandleMesh> resolveHandleMesh(const QString &base, const QString &name)
{
    QString path = base + QStringLiteral("/xfiles/") + name + QStringLiteral(".x");
    const QString fallback = base + QStringLiteral("/xfiles/doorhandles/Default.x");
    if (!QFile::exists(path)) {
        QString text = QStringLiteral("Файл ") + path + QStringLiteral(" не найден.");
        if (name.contains(QStringLiteral("handl"), Qt::CaseInsensitive))
            text += QLatin1Char('\n') + QStringLiteral("Будет использован макет простейшей ручки");
        MakerMessage(text, QStringLiteral("Загрузка"));
        path = fallback;
        if (!QFile::exists(path)) {
            MakerMessage(QStringLiteral("Файл ") + path + QStringLiteral(" не найден"),
                         QStringLiteral("Загрузка"));
            return nullptr;
        }
    }
    QString error;
    std::shared_ptr<HandleMesh> mesh = CachedHandleMesh(path, error);
    if (!mesh && path != fallback) {
        // A damaged handle file must not leave the front without a handle.
        MakerMessage(error + QLatin1Char('\n') + QStringLiteral("Будет использован макет простейшей ручки"),
                     QStringLiteral("Загрузка"));
        if (QFile::exists(fallback))
            mesh = CachedHandleMesh(fallback, error);
        else
            error = QStringLiteral("Файл ") + fallback + QStringLiteral(" не найден");
    }
    if (!mesh) MakerMessage(error, QStringLiteral("Загрузка"));
    return mesh;
}

// Fills the record from the mesh, turned a quarter when asked. Width, Height and Depth are the
// mesh sizes divided by 10 and rounded. The turn is reset to 0, so a caller that must keep a turn
// restores it afterwards.
void fillHandleRecord(scene::SceneObj &o, HandleMesh &m, scene::RgbLong penColor, bool turned)
{
    o.Faces.clear();
    o.Faces.reserve(m.Mesh.Faces.size());
    for (const XFace &f : m.Mesh.Faces) {
        scene::ObjFace of;
        of.V = f.V;
        if (turned)
            for (scene::Vec3f &p : of.V)
                p = turnQuarter(p);
        of.Color = f.Color;
        of.Transparency = f.Transparency;
        o.Faces.push_back(std::move(of));
    }
    o.FaceCount = int(o.Faces.size());
    o.EdgeStart.clear();
    o.EdgeEnd.clear();
    o.Width = roundEven(m.Mesh.sizeX() / 10); // centimetres, as handles have always kept them
    o.Height = roundEven(m.Mesh.sizeY() / 10);
    o.Depth = roundEven(m.Mesh.sizeZ() / 10);
    if (!m.LinesReady[turned ? 1 : 0]) computeLines(m, turned);
    scene::Vec3f mn, mx;
    extents(o.Faces, mn, mx);
    // Each row is the faces' bounding box in one view as horizontal min, horizontal max, vertical
    // min and vertical max. It uses the same axes as project in computeLines.
    const float outline[5][4] = {{mn.x, mx.x, -mx.z, -mn.z},
                                 {mn.x, mx.x, -mx.y, -mn.y},
                                 {-mx.z, -mn.z, -mx.y, -mn.y},
                                 {mn.x, mx.x, -mx.y, -mn.y},
                                 {-mx.z, -mn.z, -mx.y, -mn.y}};
    // Every view is cleared, but only the first five get an outline and lines.
    for (int v = 0; v < scene::ViewCount; ++v)
        o.Views[size_t(v)].clearLines();
    for (int v = 0; v < 5; ++v) {
        scene::ObjView &vw = o.Views[size_t(v)];
        const float *b = outline[v];
        vw.Outline = {scene::Pt2f{b[0], b[2]}, scene::Pt2f{b[1], b[2]}, scene::Pt2f{b[1], b[3]},
                      scene::Pt2f{b[0], b[3]}};
        for (const auto &l : m.Lines[turned ? 1 : 0][size_t(v)])
            vw.addLine(l[0], l[1], l[2], l[3]);
    }
    o.Footprint = {std::array<float, 2>{mn.x, -mx.z}, {mx.x, -mx.z}, {mx.x, -mn.z}, {mn.x, -mn.z}};
    o.Color = m.Mesh.Faces.empty() ? 0 : m.Mesh.Faces.front().Color;
    // A pen colour of 0 or below gives the default drawing colour.
    o.DrawColor = penColor > 0 ? penColor : 0xC000C0;
    o.Kind = scene::KindHandle;
    o.Quarter = o.AngleRest = o.AngleTotal = 0;
}

// Gives the Handles entry of a handle record, or -1 unless the record's SubIndex points to an
// entry whose Owner is that same record.
int handleEntryOf(scene::Scene &scene, int handleRecord)
{
    if (handleRecord < 0 || handleRecord >= scene.SceneCount()) return -1;
    const int e = scene.SceneObjs[size_t(handleRecord)].SubIndex;
    if (e < 0 || e >= int(scene.Handles.size()) || scene.Handles[size_t(e)].Owner != handleRecord) return -1;
    return e;
}

} // namespace

void ClearHandleMeshCache()
{
    cache().clear();
}

std::shared_ptr<HandleMesh> CachedHandleMesh(const QString &path, QString &error)
{
    // Lower-casing the key lets spellings that differ only in case share one mesh. A failed load
    // is not cached, so it is tried again on the next call.
    const QString key = path.toLower();
    auto it = cache().find(key);
    if (it != cache().end()) return it.value();
    auto m = std::make_shared<HandleMesh>();
    m->Path = path;
    if (!XMeshLoader::loadFile(path, m->Mesh, error)) return nullptr;
    // Centred on the frame origin on all three axes
    const scene::Vec3f c{(m->Mesh.Min.x + m->Mesh.Max.x) / 2, (m->Mesh.Min.y + m->Mesh.Max.y) / 2,
                         (m->Mesh.Min.z + m->Mesh.Max.z) / 2};
    for (XFace &f : m->Mesh.Faces)
        for (scene::Vec3f &v : f.V)
            v = {v.x - c.x, v.y - c.y, v.z - c.z};
    // Min and Max move with the vertices, so the mesh sizes stay the same after centring.
    m->Mesh.Min = {m->Mesh.Min.x - c.x, m->Mesh.Min.y - c.y, m->Mesh.Min.z - c.z};
    m->Mesh.Max = {m->Mesh.Max.x - c.x, m->Mesh.Max.y - c.y, m->Mesh.Max.z - c.z};
    cache().insert(key, m);
    return m;
}

// Handle types 0 and 1 take the suite's big handle and the others its little one. In a vertical
// placement the vertical offsets apply and DhVCenter forces PosY to 0. In a horizontal placement
// the horizontal offsets apply and DhHCenter forces PosX to 0.
HandlePlacement HandlePlacementFor(const MaketHandleSpec &part, const SuiteHandleParams &suite)
{
    HandlePlacement p;
    p.ObjectNr = part.dhandletype < 2 ? suite.dhandlebig : suite.dhandlelittle;
    p.HandleType = part.dhandletype;
    p.Vertical = part.dhovert;
    if (part.dhovert) {
        p.OffsetX = suite.DhVLeft;
        p.OffsetY = suite.DhVTop;
        p.PosX = part.dhposx;
        p.PosY = suite.DhVCenter ? 0 : part.dhposy;
    } else {
        p.OffsetX = suite.DhHLeft;
        p.OffsetY = suite.DhHTop;
        p.PosX = suite.DhHCenter ? 0 : part.dhposx;
        p.PosY = part.dhposy;
    }
    return p;
}

// A record below 0 appends a new scene record. An existing record gets its earlier turn back,
// because fillHandleRecord has just reset it to 0.
int LoadHandleMesh(scene::Scene &scene, const QString &name, scene::RgbLong penColor, int record, bool turned)
{
    std::shared_ptr<HandleMesh> m = resolveHandleMesh(scene.session().BasePath, name);
    if (!m) return -1;
    int index = record;
    if (index < 0) {
        index = scene.AppendObj();
        if (index < 0) {
            MakerMessage(QStringLiteral("Сцена заполнена"), QStringLiteral("Загрузка"));
            return -1;
        }
    }
    scene::SceneObj &o = scene.SceneObjs[size_t(index)];
    const int oldTurn = o.turnDegrees();
    fillHandleRecord(o, *m, penColor, turned);
    if (record >= 0 && oldTurn != 0) setTurn(o, oldTurn);
    return index;
}

// Returns the first entry of the front whose owner record exists, is not deleted and points back
// to that entry. wantEntry chooses between the entry index and the owner record.
int FindDHand(scene::Scene &scene, int front, bool wantEntry)
{
    for (size_t e = 0; e < scene.Handles.size(); ++e) {
        const scene::HandleRec &h = scene.Handles[e];
        if (h.Front != front || h.Owner < 0 || h.Owner >= scene.SceneCount()) continue;
        const scene::SceneObj &o = scene.SceneObjs[size_t(h.Owner)];
        if (o.Deleted || o.SubIndex != int(e)) continue;
        return wantEntry ? int(e) : h.Owner;
    }
    return -1;
}

// A handle's selection follows its front's, so the two are selected or cleared together.
void ReselectDoorHandles(scene::Scene &scene)
{
    try {
        for (scene::SceneObj &o : scene.SceneObjs) {
            if (o.Deleted || o.Kind != scene::KindHandle || o.SubIndex < 0 ||
                o.SubIndex >= int(scene.Handles.size()))
                continue;
            const int f = scene.Handles[size_t(o.SubIndex)].Front;
            if (f >= 0 && f < scene.SceneCount()) o.Selected = scene.SceneObjs[size_t(f)].Selected;
        }
    } catch (const std::exception &e) {
        app::ShowMsg(QStringLiteral("Ошибка ReselectDoorHandles:") + QString::fromUtf8(e.what()),
                     app::IconCritical);
    }
}

// Works out the handle's position on its front and stores it as LocalX/LocalV, then turns that
// into scene coordinates. PosX 1 and 2 set it OffsetX in from one or the other side edge and 0
// centres it; PosY 1 measures OffsetY down from H, 2 up from 0, and 0 centres it. Example: W 400,
// OffsetX 30, a horizontal handle 120 across gives hwp 60, so PosX 1 gives lx = -(200 - 30 - 60) =
// -110.
void PlaceDHand(scene::Scene &scene, int handleRecord, int handleEntry, bool vertical)
{
    if (handleEntry < 0 || handleEntry >= int(scene.Handles.size())) return;
    scene::HandleRec &hr = scene.Handles[size_t(handleEntry)];
    if (hr.Front < 0 || hr.Front >= scene.SceneCount() || handleRecord < 0 ||
        handleRecord >= scene.SceneCount())
        return;
    const scene::SceneObj &f = scene.SceneObjs[size_t(hr.Front)];
    scene::SceneObj &h = scene.SceneObjs[size_t(handleRecord)];
    scene::Vec3f mn, mx;
    extents(h.Faces, mn, mx);
    // Half sizes of the handle as it stands on the front (after a quarter turn, if any)
    const double halfAcross = (mx.x - mn.x) / 2, halfUp = (mx.y - mn.y) / 2, hd = (mx.z - mn.z) / 2;
    const double hwp = vertical ? 0 : halfAcross; // a vertical handle is placed by its axis
    // A vertical handle is kept off the top or bottom edge by its half height, e.g. H 700, OffsetY
    // 50 and a handle 160 tall give lv = 700 - 50 - 80 = 570 for PosY 1.
    const double hv = vertical ? halfUp : 0;
    const double W = f.Width, H = f.Height;

    double lx = 0;
    if (hr.PosX == 1)
        lx = -(W / 2 - hr.OffsetX - hwp);
    else if (hr.PosX == 2)
        lx = W / 2 - hr.OffsetX - hwp;
    double lv = H / 2;
    if (hr.PosY == 1)
        lv = H - hr.OffsetY - hv;
    else if (hr.PosY == 2)
        lv = hr.OffsetY + hv;
    hr.LocalX = float(lx);
    hr.LocalV = float(lv);

    // The handle's centre stands half its depth in front of the front's Depth0 plane.
    double dx = lx, dz = f.Depth0 + hd, turn = 0;
    float radius = 0;
    if (f.SubIndex >= 0 && f.SubIndex < int(scene.Fronts.size()))
        radius = scene.Fronts[size_t(f.SubIndex)].Radius;
    if (radius != 0) {
        // On a curved front the sideways offset is an arc: the handle turns with the surface
        // about the centre of curvature and stands on the surface like on a flat front.
        turn = -180 * lx / (Pi * radius);
        const double pivotZ = f.Depth0 - radius;
        double ox = 0, oz = radius + hd;
        turnInPlan(ox, oz, turn);
        dx = ox;
        dz = pivotZ + oz;
    }
    // The front's own turn is applied last, about the front's reference point, and adds to the
    // handle's turn.
    const int frontTurn = f.turnDegrees();
    if (frontTurn != 0) {
        turnInPlan(dx, dz, frontTurn);
        turn += frontTurn;
    }
    h.X = f.X + roundEven(dx);
    h.Z = f.Z + roundEven(dz);
    h.Y = roundEven(f.Y - lv);
    h.PlaceHeight = float(-h.Y);
    setTurn(h, roundEven(turn));
}

// Draws the handle's outline at LocalX/LocalV into the front's view 1 and its first face's line
// list, and records where those lines start and how many there are. Without force, the lines the
// previous call recorded are removed first when their range still fits. With force, new lines are
// added without removing any.
void DHandSketch(scene::Scene &scene, int handleRecord, bool force)
{
    const int e = handleEntryOf(scene, handleRecord);
    if (e < 0) return;
    scene::HandleRec &hr = scene.Handles[size_t(e)];
    if (hr.Front < 0 || hr.Front >= scene.SceneCount()) return;
    scene::SceneObj &f = scene.SceneObjs[size_t(hr.Front)];
    const scene::SceneObj &h = scene.SceneObjs[size_t(handleRecord)];
    scene::Vec3f mn, mx;
    extents(h.Faces, mn, mx);
    const double ex = mx.x - mn.x, ey = mx.y - mn.y;

    std::vector<std::array<double, 2>> pts;
    // Width and height within 5 of each other count as a knob, drawn as an octagon of radius ex/2.
    // Any other handle is drawn as its bounding rectangle.
    if (std::fabs(ex - ey) <= 5) {
        const double r = ex / 2; // a knob: an octagon on its circle
        for (int i = 0; i < 8; ++i)
            pts.push_back({r * std::cos(i * Pi / 4), r * std::sin(i * Pi / 4)});
    } else {
        const double a = ex / 2, b = ey / 2;
        pts = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    }

    scene::ObjView &view = f.Views[1];
    scene::ObjFace *face = f.Faces.empty() ? nullptr : &f.Faces.front();
    if (!force && hr.SketchStart >= 0 && hr.SketchStart + hr.SketchCount <= view.lineCount()) {
        const auto from = hr.SketchStart, to = hr.SketchStart + hr.SketchCount;
        for (auto *arr : {&view.StX, &view.StY, &view.EnX, &view.EnY})
            arr->erase(arr->begin() + from, arr->begin() + to);
    }
    if (face && !force && hr.FaceLineStart >= 0 &&
        hr.FaceLineStart + hr.FaceLineCount <= int(face->LineSt.size()) &&
        face->LineSt.size() == face->LineEn.size()) {
        const auto from = hr.FaceLineStart, to = hr.FaceLineStart + hr.FaceLineCount;
        face->LineSt.erase(face->LineSt.begin() + from, face->LineSt.begin() + to);
        face->LineEn.erase(face->LineEn.begin() + from, face->LineEn.begin() + to);
    }
    // The new lines always go at the end, so the recorded start is the count before adding.
    hr.SketchStart = view.lineCount();
    hr.SketchCount = int(pts.size());
    if (face) {
        hr.FaceLineStart = int(face->LineSt.size());
        hr.FaceLineCount = int(pts.size());
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto &p = pts[i];
        const auto &q = pts[(i + 1) % pts.size()];
        const double h0 = hr.LocalX + p[0], v0 = hr.LocalV + p[1], h1 = hr.LocalX + q[0],
                     v1 = hr.LocalV + q[1];
        view.addLine(float(h0), float(v0), float(h1), float(v1));
        if (face) {
            // On the face the vertical coordinate is negated and the line lies on the front's
            // Depth0 plane.
            face->LineSt.push_back({float(h0), float(-v0), float(f.Depth0)});
            face->LineEn.push_back({float(h1), float(-v1), float(f.Depth0)});
        }
    }
    // The count is capped at SHRT_MAX because LineCount is a short.
    if (face) face->LineCount = short(std::min<size_t>(face->LineSt.size(), SHRT_MAX));
}

// Builds a handle for a front, or rebuilds the one it already has, and returns its record. Any
// exception is reported and gives -1, as does a mesh that cannot be found. a.Lookup, when set,
// replaces the catalogue lookup. An entry that is not found is named "Не найдена" and gets an
// empty article.
int MakeDHand(scene::Scene &scene, const MakeDHandArgs &a)
{
    try {
        // 1. catalogue, skipped when the same handle is asked for again
        const int priceList = scene.session().PriceList;
        HandleCatalogEntry cat;
        if (a.Lookup)
            cat = a.Lookup(a.ObjectNr, a.NoPrice, priceList);
        else if (scene.hasWorkspace())
            cat = FrontDesignStore::handleEntry(scene.workspace().catalogue(), a.ObjectNr, a.NoPrice,
                                                priceList);
        if (!cat.Found) {
            cat.Art.clear();
            cat.Name = QStringLiteral("Не найдена");
        }
        if (a.NoPrice) cat.Price = 0;
        // 2.
        const QString meshName =
            QStringLiteral("doorhandles/") +
            (cat.XFile.trimmed().isEmpty() ? QStringLiteral("Default") : cat.XFile.trimmed());
        // 3.
        int front = a.Front;
        int record = -1;
        // A negative front means the last scene record, so the front must have been appended just
        // before.
        if (front < 0)
            front = scene.SceneCount() - 1;
        else
            record = FindDHand(scene, front, false);
        if (front < 0 || front >= scene.SceneCount()) throw std::runtime_error("нет фасада для ручки");
        const bool isNew = record < 0;
        std::shared_ptr<HandleMesh> mesh = resolveHandleMesh(scene.session().BasePath, meshName);
        if (!mesh) return -1;
        // 4. the long side follows the orientation asked for
        const float w = mesh->Mesh.sizeX(), hgt = mesh->Mesh.sizeY();
        // The mesh is turned a quarter when its long side disagrees with the asked orientation,
        // e.g. 120 wide and 20 high with Vertical set.
        const bool turned = (w > hgt && a.Vertical) || (hgt > w && !a.Vertical);
        if (isNew) {
            record = scene.AppendObj();
            if (record < 0) throw std::runtime_error("сцена заполнена");
        } else {
            scene::SceneObj &o = scene.SceneObjs[size_t(record)];
            // A rebuilt handle starts unturned, because PlaceDHand sets its whole turn again from
            // the front.
            o.Quarter = o.AngleRest = o.AngleTotal = 0;
        }
        scene::SceneObj &o = scene.SceneObjs[size_t(record)];
        fillHandleRecord(o, *mesh, a.PenColor, turned);
        // 5.
        int entryIndex = isNew ? -1 : handleEntryOf(scene, record);
        if (entryIndex < 0) {
            entryIndex = int(scene.Handles.size());
            scene.Handles.emplace_back();
            o.SubIndex = entryIndex;
        }
        scene::HandleRec &hr = scene.Handles[size_t(entryIndex)];
        hr.Owner = record;
        hr.Front = front;
        hr.PosX = std::uint8_t(std::clamp(a.PosX, 0, 2));
        hr.RawPosX = std::uint8_t(std::clamp(a.RawPosX, 0, 255));
        hr.OffsetX = a.OffsetX;
        hr.PosY = std::uint8_t(std::clamp(a.PosY, 0, 2));
        hr.OffsetY = a.OffsetY;
        hr.MeshName = meshName;
        hr.Vertical = a.Vertical;
        // A handle type of 0 or below becomes 1, and anything above 255 is capped at 255.
        hr.HandleType = std::uint8_t(a.HandleType <= 0 ? 1 : std::min(a.HandleType, 255));
        hr.Turned = turned;
        // -1 tells DHandSketch that this handle has no lines to remove yet.
        if (isNew) hr.SketchStart = hr.FaceLineStart = -1;
        o.Object = a.ObjectNr;
        o.Name = cat.Name;
        o.Art = cat.Art;
        o.Price = cat.Price;
        o.Deleted = false;
        o.IsPart = true;
        // The handle gets the same Parent as its front.
        o.Parent = scene.SceneObjs[size_t(front)].Parent;
        o.Kind = scene::KindHandle;
        // 6.
        PlaceDHand(scene, record, entryIndex, a.Vertical);
        // New handles and constructor mode draw without removing earlier sketch lines.
        DHandSketch(scene, record, scene.CtrMode() || isNew);
        return record;
    } catch (const std::exception &e) {
        MakerMessage(QStringLiteral("Ошибка MakeDHand:") + QString::fromUtf8(e.what()));
    }
    return -1;
}

} // namespace geometry
