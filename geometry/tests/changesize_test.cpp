// Resizing catalogue cabinets of the demo catalogue: boards keep their thickness, end walls stay
// flush with the new edges, fronts of constant width keep it, handles stay on their fronts,
// outlines and sketches follow, and a size the cabinet cannot be built at changes nothing.

#include "boardmaker.h"
#include "boardshape.h"
#include "changesize.h"
#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "demodata.h"
#include "designcommands.h"
#include "frontrec.h"
#include "handlerec.h"
#include "maketloader.h"
#include "room.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <set>

using namespace geometry;

namespace
{

// Absolute bounds of a record on each axis, in the same units as its X, Y and Z.
struct Box {
    double x0, x1, y0, y1, z0, z1;
};
// FacesBox reports the mesh extent relative to the record's own position, so X, Y and Z are added.
// For example, faces from 0 to 16 in x at X = 400 give x0 = 400 and x1 = 416.
Box boxOf(const scene::SceneObj &o)
{
    const MeshBox b = FacesBox(o);
    return {o.X + b.minX, o.X + b.maxX, o.Y + b.minY, o.Y + b.maxY, o.Z + b.minZ, o.Z + b.maxZ};
}

// Compares two indexable containers element by element, even when their types differ. A length
// mismatch fails before any element is read, so b is never indexed past its end.
template <typename A, typename B> bool sameValues(const A &a, const B &b)
{
    if (a.size() != b.size()) return false;
    for (size_t j = 0; j < a.size(); ++j)
        if (a[j] != b[j]) return false;
    return true;
}

// Two views match when all four outline corners agree in h and v and the four line-coordinate
// arrays agree. The comparison is exact, so any drift left by a resize counts as a change.
bool sameView(const scene::ObjView &a, const scene::ObjView &b)
{
    for (int k = 0; k < 4; ++k)
        if (a.Outline[size_t(k)].h != b.Outline[size_t(k)].h ||
            a.Outline[size_t(k)].v != b.Outline[size_t(k)].v)
            return false;
    return sameValues(a.StX, b.StX) && sameValues(a.StY, b.StY) && sameValues(a.EnX, b.EnX) &&
           sameValues(a.EnY, b.EnY);
}

// Everything of a record a resize could touch.
QString difference(const scene::SceneObj &a, const scene::SceneObj &b)
{
    // Returns the name of the first group of fields that differs, checked in this order, or an
    // empty string when all match. Callers test isEmpty() and print the name on failure.
    if (a.X != b.X || a.Y != b.Y || a.Z != b.Z) return QStringLiteral("position");
    if (a.Width != b.Width || a.Height != b.Height || a.Depth != b.Depth) return QStringLiteral("size");
    if (a.Quarter != b.Quarter || a.AngleRest != b.AngleRest || a.AngleTotal != b.AngleTotal)
        return QStringLiteral("turn");
    if (a.Selected != b.Selected) return QStringLiteral("selection");
    if (a.AddNote != b.AddNote || a.SubIndex != b.SubIndex || a.Kind != b.Kind || a.RotX != b.RotX)
        return QStringLiteral("fields");
    if (a.PlaceHeight != b.PlaceHeight) return QStringLiteral("place height");
    // Every one of the ViewCount views is compared, not only the front one.
    for (int v = 0; v < scene::ViewCount; ++v)
        if (!sameView(a.Views[size_t(v)], b.Views[size_t(v)])) return QStringLiteral("view %1").arg(v);
    if (a.Footprint != b.Footprint) return QStringLiteral("footprint");
    // Face counts are compared first so the loop below can index b.Faces with a's indices.
    if (a.Faces.size() != b.Faces.size()) return QStringLiteral("face count");
    for (size_t f = 0; f < a.Faces.size(); ++f) {
        const scene::ObjFace &p = a.Faces[f], &q = b.Faces[f];
        // Vertex and line-start counts must match before vertices are compared pairwise. The
        // line-start values themselves are not compared, only how many there are.
        if (p.V.size() != q.V.size() || p.LineSt.size() != q.LineSt.size())
            return QStringLiteral("face %1").arg(f);
        for (size_t j = 0; j < p.V.size(); ++j)
            if (p.V[j].x != q.V[j].x || p.V[j].y != q.V[j].y || p.V[j].z != q.V[j].z)
                return QStringLiteral("face %1 vertex").arg(f);
    }
    return {};
}

// A resize the test expects to be refused.
constexpr int Refused = -9999;

// Counts what the listeners are told.
struct Watcher : scene::SceneListener {
    // Indices of records the scene reported as rebuilt (meshes) or moved (moves). Repeated notices
    // for one record count once, and callers only ask whether an index is present.
    std::set<int> meshes, moves;
    void objectMeshChanged(int i) override { meshes.insert(i); }
    void objectMoved(int i) override { moves.insert(i); }
};

} // namespace

// Each test starts from a freshly opened demo base and a cleared scene built on its workspace
// (init), and both are torn down afterwards (cleanup). Record indices therefore start from an
// empty scene in every test.
class ChangeSizeTest : public QObject
{
    Q_OBJECT
    std::optional<scene::Scene> m_fixture{std::in_place};
    // The optional lets init and cleanup re-emplace the scene. It is constructed in place and only
    // ever re-emplaced, so dereferencing it stays valid.
    scene::Scene &scene() { return *m_fixture; }
    // Owns the demo database whose workspace the scene is built on. cleanup replaces the scene
    // before it resets this.
    std::unique_ptr<geomtest::DemoBase> m_base;
    // Collects messages raised through the handler set in init, plus failed build reasons. Most
    // tests demand it stays empty.
    QStringList m_messages;

    // A direct reference into SceneObjs. It is invalidated if that vector reallocates, so it must
    // not be held across calls that add records.
    scene::SceneObj &obj(int i) { return scene().SceneObjs[size_t(i)]; }
    // Loads a Provence catalogue object at the origin with the given turn and returns the index
    // from the build result. A non-empty reason is recorded, but the index is returned as the
    // build gives it, so callers check it is non-negative.
    int load(int offset, float angle = 0)
    {
        const scene::BuildResult r = LoadCatalogueObject(scene(), demo::object(demo::SuiteProvence, offset),
                                                         scene::Placement{0, 0, 0, 0, angle});
        if (!r.reason.isEmpty()) m_messages << r.reason;
        return r.index;
    }
    // Indices of the head's parts whose Kind equals kind, in record order. Parts lie from head + 1
    // up to PartsEnd(head), so the head itself is never included.
    std::vector<int> parts(int head, int kind)
    {
        std::vector<int> v;
        for (int i = head + 1; i < scene().PartsEnd(head); ++i)
            if (obj(i).Kind == kind) v.push_back(i);
        return v;
    }
    // Left and right edge of the cabinet's parts.
    std::pair<double, double> edges(int head)
    {
        // Starting beyond any real coordinate lets the first part set both edges. With no parts
        // the pair stays (1e9, -1e9).
        double l = 1e9, r = -1e9;
        for (int i = head + 1; i < scene().PartsEnd(head); ++i) {
            const Box b = boxOf(obj(i));
            l = std::min(l, b.x0);
            r = std::max(r, b.x1);
        }
        return {l, r};
    }
    // Copies of the records from..to-1.
    std::vector<scene::SceneObj> records(int from, int to)
    {
        // These are copies, so they survive the resize and can be compared with the records
        // afterwards. Scene record i is element i - from.
        std::vector<scene::SceneObj> v;
        for (int i = from; i < to; ++i)
            v.push_back(obj(i));
        return v;
    }
    // SubIndex of a handle record indexes the scene's Handles table. HandleRec.Front is used by
    // these tests as the record index of the front the handle sits on.
    const scene::HandleRec &handleOf(int handle) { return scene().Handles[size_t(obj(handle).SubIndex)]; }
    // The plan rectangle a cabinet takes up as the wall reaction sees it (its footprint), absolute mm.
    QRectF plan(int head)
    {
        // Footprint corners are relative to the head's X and Z. The rectangle spans their minimum
        // and maximum, so left is the smallest X and top the smallest Z, which is the back side in
        // these tests.
        const scene::SceneObj &h = obj(head);
        double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
        for (const auto &c : h.Footprint) {
            x0 = std::min(x0, double(h.X + c[0]));
            x1 = std::max(x1, double(h.X + c[0]));
            z0 = std::min(z0, double(h.Z + c[1]));
            z1 = std::max(z1, double(h.Z + c[1]));
        }
        return QRectF(QPointF(x0, z0), QPointF(x1, z1));
    }
    // A Provence cabinet whose plan rectangle has its left back corner at (left, back).
    int put(int offset, double left, double back, float placeHeight = 0, float angle = 0)
    {
        // The placement carries placeHeight twice, negated in the second field. After the build,
        // the cabinet is shifted so its plan rectangle lands where it is wanted.
        const scene::BuildResult r =
            LoadCatalogueObject(scene(), demo::object(demo::SuiteProvence, offset),
                                scene::Placement{0, -placeHeight, 0, placeHeight, angle});
        // Unlike load, a failed build returns -1 here, so callers can test the result alone.
        if (!r.ok()) {
            m_messages << r.reason;
            return -1;
        }
        // Shifting by the wanted corner minus the current plan corner works for any turn, because
        // plan() reads the built footprint; Y is kept. For example, plan left 1200.4 and wanted
        // 1500 move X by lround(299.6) = 300.
        const QRectF p = plan(r.index);
        scene::PlaceObjectAt(scene(), r.index, obj(r.index).X + int(std::lround(left - p.left())),
                             obj(r.index).Y, obj(r.index).Z + int(std::lround(back - p.top())));
        return r.index;
    }

private slots:
    void init()
    {
        // A new base for each test, so no state carries over from the last one.
        m_base = std::make_unique<geomtest::DemoBase>();
        {
            QString err;
            QVERIFY2(m_base->open(&err), qPrintable(err));
        }
        // The scene is built on the fresh base's workspace. CtrMode off and a cleared scene give
        // every test the same start.
        m_fixture.emplace(*m_base->workspace);
        scene().session().CtrMode = false;
        m_messages.clear();
        // Messages raised by the code under test are captured instead of shown, and the handler
        // answers with a fixed code.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_messages << text;
            return short(6);
        });
        scene().ClearScene();
    }
    void cleanup()
    {
        scene().ClearScene();
        // The handler captures this, so it is cleared before the fixture is replaced and the base
        // reset.
        app::setMessageHandler({});
        m_fixture.emplace();
        m_base.reset();
    }

    void widthKeepsThicknessAndFlushSides_data()
    {
        QTest::addColumn<int>("cabinet");
        QTest::addColumn<int>("width");
        QTest::newRow("base 800 +50") << int(demo::Base800) << 850;
        QTest::newRow("base 800 -50") << int(demo::Base800) << 750;
        QTest::newRow("base 800 to 1000") << int(demo::Base800) << 1000;
        QTest::newRow("base 400 +50") << int(demo::Base400) << 450;
        QTest::newRow("open wall shelf -50") << int(demo::WallOpen800) << 750;
        QTest::newRow("glazed wall 600 +50") << int(demo::WallGlazed600) << 650;
        QTest::newRow("drawers 600 -50") << int(demo::Drawers600) << 550;
    }
    void widthKeepsThicknessAndFlushSides()
    {
        QFETCH(int, cabinet);
        QFETCH(int, width);
        const int head = load(cabinet);
        QVERIFY(head >= 0);
        const int end = scene().PartsEnd(head);
        // k is the ratio fronts scale by. For example, 800 to 850 gives k = 1.0625, so a 396 front
        // becomes about 421 and one centred 200 from the middle moves to 212.5.
        const double w = obj(head).Width, k = width / w;
        const auto [l0, r0] = edges(head);
        // cx is the middle of the parts' span before the resize. Both new edges and the moved
        // fronts are measured from it.
        const double cx = (l0 + r0) / 2;
        // Snapshot of the head and all its parts: before[i - head] is the old copy of record i.
        const std::vector<scene::SceneObj> before = records(head, end);

        const ResizeResult r = ChangeWidth(scene(), head, float(width));
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QVERIFY(r.changed);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        QCOMPARE(obj(head).Width, width);
        // A successful resize marks the head with this note.
        // noteIsKeptAndOrderLeavesNothingSelected checks that an existing note is not overwritten.
        QCOMPARE(obj(head).AddNote, QStringLiteral("спецзаказ"));

        // The outer edges are the new ones, about the same centre; the end walls stand on them.
        const auto [l1, r1] = edges(head);
        // The tolerance of 1 allows for positions rounded to whole units.
        QVERIFY2(std::abs(l1 - (cx - width / 2.0)) <= 1, qPrintable(QString::number(l1)));
        QVERIFY2(std::abs(r1 - (cx + width / 2.0)) <= 1, qPrintable(QString::number(r1)));
        int walls = 0;
        for (int i = head + 1; i < end; ++i) {
            const scene::SceneObj &o = obj(i);
            const scene::SceneObj &b = before[size_t(i - head)];
            // Carcass boards and backs must keep their thickness (Depth) and their Y extent, since
            // a width change leaves heights alone.
            if (o.Kind == scene::KindBody || o.Kind == scene::KindBack) {
                QCOMPARE(o.Depth, b.Depth); // thickness
                const Box nb = boxOf(o), ob = boxOf(b);
                QCOMPARE(std::lround(nb.y1 - nb.y0), std::lround(ob.y1 - ob.y0));
                // An upright board turned an odd number of quarters is taken as an end wall. Its x
                // extent is its thickness and must not change, and a wall that stood on an old
                // outer edge must stand on the new one.
                if (o.RotX && o.Quarter % 2 == 1) {
                    QCOMPARE(std::lround(nb.x1 - nb.x0), std::lround(ob.x1 - ob.x0));
                    if (std::abs(ob.x0 - l0) < 1) {
                        QVERIFY(std::abs(nb.x0 - l1) < 1);
                        ++walls;
                    }
                    if (std::abs(ob.x1 - r0) < 1) {
                        QVERIFY(std::abs(nb.x1 - r1) < 1);
                        ++walls;
                    }
                }
            } else if (o.Kind == scene::KindFront) {
                // A front scales its width and its offset from cx by k, and keeps its height.
                QVERIFY(std::abs(o.Width - b.Width * k) <= 1);
                QCOMPARE(o.Height, b.Height);
                QVERIFY(std::abs(o.X - (cx + (b.X - cx) * k)) <= 1);
            }
        }
        // Two walls in all must have stood on the old edges, so a cabinet whose end walls were
        // lost fails.
        QCOMPARE(walls, 2);
        // Each handle keeps its offset from its front's edge.
        for (int h : parts(head, scene::KindHandle)) {
            const scene::HandleRec &hr = handleOf(h);
            const scene::SceneObj &f = obj(hr.Front), &fb = before[size_t(hr.Front - head)];
            const scene::SceneObj &hb = before[size_t(h - head)];
            // measured from the side the handle is placed by (the middle for a centred one)
            const double side = hr.PosX == 2 ? 0.5 : hr.PosX == 1 ? -0.5 : 0;
            const double edgeNow = f.X + side * f.Width, edgeBefore = fb.X + side * fb.Width;
            // The handle's offset from that reference must be unchanged, and so must its Y.
            QVERIFY(std::abs((obj(h).X - edgeNow) - (hb.X - edgeBefore)) <= 1);
            QCOMPARE(obj(h).Y, hb.Y);
        }
    }

    void unsizableFrontKeepsWidth()
    {
        const int head = load(demo::Base800);
        QVERIFY(head >= 0);
        const std::vector<int> fronts = parts(head, scene::KindFront);
        QCOMPARE(int(fronts.size()), 2);
        const int left = obj(fronts[0]).X < obj(fronts[1]).X ? fronts[0] : fronts[1];
        const int right = left == fronts[0] ? fronts[1] : fronts[0];
        // Only the left front is marked as not sizable by width. It must keep its width and its
        // offset from the left edge, while the right front takes the change.
        scene().Fronts[size_t(obj(left).SubIndex)].UnsizableByWidth = true;
        const auto [l0, r0] = edges(head);
        const Box fixedBox = boxOf(obj(left));
        const double span = fixedBox.x1 - fixedBox.x0;
        const int leftWidth = obj(left).Width, rightWidth = obj(right).Width;
        // fromEdge is the fixed front's X measured from the left edge of the parts.
        const double fromEdge = obj(left).X - l0;
        std::vector<int> leftShelves;
        int shelfLength = 0;
        // Flat boards (not RotX) ending left of the fixed front's right edge are taken as the
        // shelves behind it. shelfLength holds the Height of the last one found.
        for (int i : parts(head, scene::KindBody))
            if (!obj(i).RotX && boxOf(obj(i)).x1 < fixedBox.x1) {
                leftShelves.push_back(i);
                shelfLength = obj(i).Height;
            }

        const ResizeResult r = ChangeWidth(scene(), head, 1000);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QCOMPARE(obj(left).Width, leftWidth);
        QVERIFY(scene().Fronts[size_t(obj(left).SubIndex)].UnsizableByWidth);
        const auto [l1, r1] = edges(head);
        QVERIFY2(std::abs((r1 - l1) - 1000) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(l0).arg(r0).arg(l1).arg(r1)));
        QVERIFY(std::abs((obj(left).X - l1) - fromEdge) <= 1);
        // Only the span outside the fixed front stretches. With span s, the right front scales by
        // (1000 - s) / (800 - s); for example, s = 400 gives 600 / 400 = 1.5.
        const double k2 = (1000 - span) / (800 - span);
        QVERIFY2(std::abs(obj(right).Width - rightWidth * k2) <= 1,
                 qPrintable(QString::number(obj(right).Width)));
        // The shelf behind the fixed front keeps its length and goes with the front.
        for (int i : leftShelves) {
            QCOMPARE(obj(i).Height, shelfLength);
            // The shelf must stay left of the fixed front's X plus half its width, so it moved
            // along with that front.
            QVERIFY(boxOf(obj(i)).x1 < obj(left).X + obj(left).Width / 2.0);
        }
        // Without at least one shelf, the loop above would pass without checking anything.
        QVERIFY(!leftShelves.empty());
        (void)r0;
    }

    void turnedFrontKeepsWidth()
    {
        // The corner cabinet's door stands on the cut corner, turned 45 degrees.
        const int head = load(demo::CornerBase);
        QVERIFY(head >= 0);
        int turned = -1, straight = -1;
        for (int f : parts(head, scene::KindFront))
            (obj(f).turnDegrees() != 0 ? turned : straight) = f;
        QVERIFY(turned >= 0 && straight >= 0);
        const Box t0 = boxOf(obj(turned));
        const auto [l0, r0] = edges(head);
        const double span = t0.x1 - t0.x0;
        const int turnedWidth = obj(turned).Width, straightWidth = obj(straight).Width,
                  turn = obj(turned).turnDegrees();
        // The door sticks out past the right wall a little: the cabinet's width is the walls' span.
        const std::vector<int> walls = parts(head, scene::KindBody);
        // Keeps the upright board furthest right when right is true and furthest left otherwise.
        // The comparison against right flips which way wins.
        auto wallAt = [&](bool right) {
            int best = -1;
            for (int i : walls)
                if (obj(i).RotX && (best < 0 || (boxOf(obj(i)).x0 > boxOf(obj(best)).x0) == right)) best = i;
            return best;
        };
        const int leftWall = wallAt(false), rightWall = wallAt(true);
        // cx comes from the edges of all parts, the overhanging door included. The new walls are
        // checked at cx ± 350.
        const double cx = (l0 + r0) / 2;

        const ResizeResult r = ChangeWidth(scene(), head, 700);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QCOMPARE(obj(turned).Width, turnedWidth);
        QCOMPARE(obj(turned).turnDegrees(), turn);
        QVERIFY(std::abs(boxOf(obj(leftWall)).x0 - (cx - 350)) <= 1);
        QVERIFY(std::abs(boxOf(obj(rightWall)).x1 - (cx + 350)) <= 1);
        // The turned door keeps its place against the right edge.
        QVERIFY(std::abs((boxOf(obj(turned)).x1 - (cx + 350)) - (t0.x1 - (cx + 300))) <= 1);
        // As in unsizableFrontKeepsWidth, only the span outside the turned door stretches, here
        // from 600 to 700.
        const double k2 = (700 - span) / (600 - span);
        QVERIFY2(std::abs(obj(straight).Width - straightWidth * k2) <= 1,
                 qPrintable(QString::number(obj(straight).Width)));
    }

    void heightMovesShelvesAndKeepsThickness()
    {
        const int head = load(demo::Base800);
        QVERIFY(head >= 0);
        const int end = scene().PartsEnd(head);
        const std::vector<scene::SceneObj> before = records(head, end);
        const int B = obj(head).Y;
        // k = 1.5 takes the 820 high cabinet to 1230.
        const double k = 1.5;
        const ResizeResult r = ChangeHeight(scene(), head, float(obj(head).Height * k));
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QCOMPARE(obj(head).Height, int(std::lround(820 * k)));
        int shelves = 0;
        for (int i = head + 1; i < end; ++i) {
            const scene::SceneObj &o = obj(i), &b = before[size_t(i - head)];
            if (o.Kind == scene::KindBody && !o.RotX) {
                // Shelves scale their distance from the head's Y by k. For example, a shelf at B -
                // 476 goes to B - 714.
                QVERIFY(std::abs(o.Y - (B + (b.Y - B) * k)) <= 1);
                QCOMPARE(o.Depth, b.Depth);
                shelves += b.Y == B - 476; // the shelves at 460 mm lying on their 16 mm
            } else if (o.Kind == scene::KindBody && o.RotX) {
                QCOMPARE(o.Depth, b.Depth);
                // For upright boards Width is the length that scales with the height, while their
                // thickness and left x stay.
                QVERIFY(std::abs(o.Width - b.Width * k) <= 1);
                QCOMPARE(std::lround(boxOf(o).x0), std::lround(boxOf(b).x0)); // walls stay where they were
            } else if (o.Kind == scene::KindFront) {
                // Front heights get a slack of 2, one more than positions, to allow for rounding.
                QVERIFY(std::abs(o.Height - b.Height * k) <= 2);
                QCOMPARE(o.Width, b.Width);
                QVERIFY(std::abs(o.Y - (B + (b.Y - B) * k)) <= 1);
            }
        }
        // Handles go with their fronts' new top edge.
        for (int h : parts(head, scene::KindHandle)) {
            const scene::SceneObj &f = obj(handleOf(h).Front);
            // The handle's Y must lie strictly inside its front's range from Y - Height to Y.
            QVERIFY(obj(h).Y < f.Y && obj(h).Y > f.Y - f.Height);
        }
        Q_UNUSED(shelves);
    }

    void depthMovesFrontsAndBackAndWidensBoards()
    {
        const int head = load(demo::Base800);
        QVERIFY(head >= 0);
        const int end = scene().PartsEnd(head);
        const std::vector<scene::SceneObj> before = records(head, end);
        // Depth goes from 560 to 660. Fronts move 50 one way and the back 50 the other, while
        // walls and shelves grow by the full 100.
        const ResizeResult r = ChangeDepth(scene(), head, float(obj(head).Depth + 100));
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QCOMPARE(obj(head).Depth, 660);
        for (int i = head + 1; i < end; ++i) {
            const scene::SceneObj &o = obj(i), &b = before[size_t(i - head)];
            if (o.Kind == scene::KindFront) {
                QCOMPARE(o.Z, b.Z + 50);
            } else if (o.Kind == scene::KindBack) {
                QCOMPARE(o.Z, b.Z - 50);
                QCOMPARE(o.Depth, b.Depth);
            } else if (o.Kind == scene::KindBody && o.RotX && o.Quarter % 2 == 1) {
                QCOMPARE(o.Height, b.Height + 100); // walls run deeper
                QCOMPARE(o.Depth, b.Depth);
            } else if (o.Kind == scene::KindBody && !o.RotX) {
                QCOMPARE(o.Width, b.Width + 100); // shelves and rails widen
                QCOMPARE(o.Depth, b.Depth);
            }
        }
        for (int h : parts(head, scene::KindHandle))
            QVERIFY(obj(h).Z > obj(handleOf(h).Front).Z);
    }

    void refusedResizeLeavesEverything_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("depth");
        QTest::addColumn<float>("angle");
        QTest::addColumn<bool>("untouched"); // refused before anything moved: the listeners hear nothing
        // In rows with untouched false only the listener check is skipped; in every row all
        // records and tables must come back as they were.
        QTest::newRow("fronts narrower than their frame") << 150 << 0 << 0 << 0.f << true;
        QTest::newRow("fronts lower than their frame") << 0 << 150 << 0 << 0.f << true;
        QTest::newRow("rails shallower than nothing") << 0 << 0 << 120 << 0.f << true;
        QTest::newRow("turned cabinet") << 150 << 0 << 0 << 30.f << false;
        QTest::newRow("good width, impossible depth") << 900 << 0 << 120 << 0.f << false;
    }
    void refusedResizeLeavesEverything()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, depth);
        QFETCH(float, angle);
        QFETCH(bool, untouched);
        // A second cabinet is loaded first, so the check also covers records outside the resized
        // cabinet.
        const int other = load(demo::Base400);
        const int head = load(demo::Base800, angle);
        QVERIFY(other >= 0 && head >= 0);
        // Its selection is cleared before the snapshot, so it must still be cleared afterwards.
        obj(other).Selected = false;
        const int end = scene().PartsEnd(head);
        // Every record and the shape, front and handle tables are snapshotted, as the resize could
        // rewrite any of them.
        const std::vector<scene::SceneObj> saved = records(0, scene().SceneCount());
        const std::vector<scene::BoardShape> shapes = scene().BoardShapes;
        const std::vector<scene::FrontRec> fronts = scene().Fronts;
        const std::vector<scene::HandleRec> handles = scene().Handles;
        Watcher watcher;
        // The watcher is attached only around the resize call, so it hears nothing else.
        scene().addListener(&watcher);

        // A zero size asks for no change in that dimension, as these rows and
        // smallOrUnchangedSizesAreIgnored rely on.
        const ResizeResult r = ChangeSize(scene(), head, float(width), float(height), float(depth));
        scene().removeListener(&watcher);
        QVERIFY(!r.ok());
        QVERIFY(!r.changed);
        // The refusal reason must begin with this fixed phrase, and no message may be raised
        // besides the returned reason.
        QVERIFY2(r.reason.startsWith(QStringLiteral("Нельзя сделать шкаф")), qPrintable(r.reason));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        QCOMPARE(scene().SceneCount(), int(saved.size()));
        for (int i = 0; i < scene().SceneCount(); ++i) {
            const QString d = difference(obj(i), saved[size_t(i)]);
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("record %1: %2").arg(i).arg(d)));
        }
        QCOMPARE(scene().BoardShapes.size(), shapes.size());
        // Board shapes are compared by their owning record and their r value.
        for (size_t j = 0; j < shapes.size(); ++j) {
            QCOMPARE(scene().BoardShapes[j].Obj, shapes[j].Obj);
            QVERIFY(scene().BoardShapes[j].r == shapes[j].r);
        }
        QCOMPARE(scene().Fronts.size(), fronts.size());
        for (size_t j = 0; j < fronts.size(); ++j)
            QCOMPARE(scene().Fronts[j].Radius, fronts[j].Radius);
        QCOMPARE(scene().Handles.size(), handles.size());
        for (size_t j = 0; j < handles.size(); ++j) {
            QCOMPARE(scene().Handles[j].LocalX, handles[j].LocalX);
            QCOMPARE(scene().Handles[j].SketchStart, handles[j].SketchStart);
        }
        // Only refusals made before anything moved must leave the listeners silent.
        if (untouched) {
            QVERIFY(watcher.meshes.empty());
            QVERIFY(watcher.moves.empty());
        }
        Q_UNUSED(end);
    }

    void sketchesOutlinesAndFramesFollow()
    {
        const int head = load(demo::Base800);
        QVERIFY(head >= 0);
        const int end = scene().PartsEnd(head);
        const std::vector<int> fronts = parts(head, scene::KindFront);
        std::vector<int> frontLines;
        for (int f : fronts)
            frontLines.push_back(obj(f).Views[1].lineCount());
        Watcher watcher;
        scene().addListener(&watcher);
        const ResizeResult r = ChangeWidth(scene(), head, 1000);
        scene().removeListener(&watcher);
        QVERIFY2(r.ok(), qPrintable(r.reason));

        const scene::SceneObj &h = obj(head);
        const auto [l, rr] = edges(head);
        // Views 0, 1 and 3 must have their first two outline corners 1000 apart. View 2 is not
        // checked here.
        for (int v : {0, 1, 3}) {
            const auto &o = h.Views[size_t(v)].Outline;
            QVERIFY2(std::abs((o[1].h - o[0].h) - 1000) <= 1, qPrintable(QString::number(v)));
        }
        // View 1's first outline corner, made absolute with the head's X, must be the new left
        // edge of the parts.
        QVERIFY(std::abs(h.X + h.Views[1].Outline[0].h - l) <= 1);
        QVERIFY(std::abs(h.Footprint[1][0] - h.Footprint[0][0] - 1000) <= 1);
        // The head's line drawing spans the new width.
        double lo = 1e9, hi = -1e9;
        const scene::ObjView &front = h.Views[1];
        QVERIFY(front.lineCount() > 0);
        // The span of all line end points in the head's view 1 must equal the new width, within 2.
        for (int j = 0; j < front.lineCount(); ++j) {
            lo = std::min({lo, double(front.StX[size_t(j)]), double(front.EnX[size_t(j)])});
            hi = std::max({hi, double(front.StX[size_t(j)]), double(front.EnX[size_t(j)])});
        }
        QVERIFY2(std::abs((hi - lo) - 1000) <= 2, qPrintable(QString::number(hi - lo)));
        // Each front's sketch holds its handle once, drawn anew.
        for (size_t j = 0; j < fronts.size(); ++j)
            QCOMPARE(obj(fronts[j]).Views[1].lineCount(), frontLines[j]);
        // The 3D frames: every rebuilt part is rebuilt, every part that moved is moved.
        for (int i = head + 1; i < end; ++i) {
            // Fronts must be reported both rebuilt and moved; handles only moved.
            if (obj(i).Kind == scene::KindFront) QVERIFY(watcher.meshes.count(i));
            if (obj(i).Kind == scene::KindHandle || obj(i).Kind == scene::KindFront)
                QVERIFY(watcher.moves.count(i));
        }
        // The head and its parts are left selected, nothing else.
        for (int i = 0; i < scene().SceneCount(); ++i)
            QCOMPARE(obj(i).Selected, i >= head && i < end);
    }

    // A wider or narrower cabinet keeps clear of what stands beside it: a side against a wall or a
    // neighbour stays, the cabinet grows away from it; free on both sides it grows about its middle
    // as far as there is room; touching on both sides, or without room enough, nothing changes.
    void resizeKeepsClearOfNeighbours_data()
    {
        QTest::addColumn<int>("leftThing"); // 0 nothing, 1 the room's wall, 2 a 600 mm base cabinet
        QTest::addColumn<int>("leftGap");
        QTest::addColumn<int>("rightThing");
        QTest::addColumn<int>("rightGap");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("leftMove"); // how far the left side goes to the left; Refused: refused
        QTest::addColumn<int>("rightMove");
        // From 600 to 800: a free cabinet grows 100 on each side, and one held on one side grows
        // 200 on the other.
        QTest::newRow("free: about the middle") << 0 << 0 << 0 << 0 << 800 << 100 << 100;
        QTest::newRow("against the left wall") << 1 << 0 << 0 << 0 << 800 << 0 << 200;
        QTest::newRow("against the right wall") << 0 << 0 << 1 << 0 << 800 << 200 << 0;
        QTest::newRow("neighbour on the right") << 0 << 0 << 2 << 0 << 800 << 200 << 0;
        // A 5 mm gap is treated as touching, so the left side stays where it is.
        QTest::newRow("neighbour 5 mm off counts as touching") << 2 << 5 << 0 << 0 << 800 << 0 << 200;
        QTest::newRow("wall and neighbour: no room") << 1 << 0 << 2 << 0 << 800 << Refused << Refused;
        QTest::newRow("neighbours on both sides: no room") << 2 << 0 << 2 << 0 << 800 << Refused << Refused;
        // A 100 mm gap cannot take the 200 mm growth, so the resize is refused, while a 200 mm gap
        // is just enough.
        QTest::newRow("against the wall, 100 mm to the neighbour")
            << 1 << 0 << 2 << 100 << 800 << Refused << Refused;
        QTest::newRow("against the wall, 200 mm to the neighbour") << 1 << 0 << 2 << 200 << 800 << 0 << 200;
        // A 50 mm gap on the left lets that side grow 50, and the right side takes the remaining
        // 150.
        QTest::newRow("free, neighbour 50 mm off on the left") << 2 << 50 << 0 << 0 << 800 << 50 << 150;
        // Shrinking to 400 takes 100 off each side, whether walls or neighbours stand beside it or
        // not.
        QTest::newRow("narrower against the wall: about the middle")
            << 1 << 0 << 0 << 0 << 400 << -100 << -100;
        QTest::newRow("narrower between neighbours") << 2 << 0 << 2 << 0 << 400 << -100 << -100;
    }
    void resizeKeepsClearOfNeighbours()
    {
        QFETCH(int, leftThing);
        QFETCH(int, leftGap);
        QFETCH(int, rightThing);
        QFETCH(int, rightGap);
        QFETCH(int, width);
        QFETCH(int, leftMove);
        QFETCH(int, rightMove);
        // A 3600 by 2400 room, whose RoomMin and RoomMax values give the wall positions used
        // below.
        scene::MakeRectRoom(scene(), 3600, 2400);
        const double back = scene().RoomMinZ;
        // The cabinet goes against the left wall plus leftGap, or against the right wall less
        // rightGap and its own 600 width, or else 1500 in from the left wall.
        const double left = leftThing == 1    ? scene().RoomMinX + leftGap
                            : rightThing == 1 ? scene().RoomMaxX - rightGap - 600
                                              : scene().RoomMinX + 1500;
        // A left neighbour goes first, with its right edge leftGap short of the cabinet's left
        // edge.
        if (leftThing == 2) QVERIFY(put(demo::Base600, left - leftGap - 600, back) >= 0);
        const int head = put(demo::Base600, left, back);
        QVERIFY(head >= 0);
        const QRectF before = plan(head);
        QCOMPARE(before.left(), left);
        QCOMPARE(before.width(), 600.0);
        // A right neighbour goes rightGap beyond the cabinet's right edge.
        if (rightThing == 2) QVERIFY(put(demo::Base600, before.right() + rightGap, back) >= 0);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        const std::vector<scene::SceneObj> saved = records(0, scene().SceneCount());

        const ResizeResult r = ChangeWidth(scene(), head, float(width));
        // Refused rows must name the lack of room and leave every record unchanged.
        if (leftMove == Refused) {
            QVERIFY(!r.ok());
            QVERIFY2(r.reason.contains(QStringLiteral("нет места")), qPrintable(r.reason));
            for (int i = 0; i < scene().SceneCount(); ++i)
                QVERIFY2(difference(obj(i), saved[size_t(i)]).isEmpty(), qPrintable(QString::number(i)));
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.reason));
        const QRectF after = plan(head);
        QCOMPARE(obj(head).Width, width);
        QVERIFY2(std::abs((before.left() - after.left()) - leftMove) <= 1,
                 qPrintable(QString::number(after.left())));
        QVERIFY2(std::abs((after.right() - before.right()) - rightMove) <= 1,
                 qPrintable(QString::number(after.right())));
        // It stays at the wall behind it, and the cabinets beside it have not moved.
        QCOMPARE(after.top(), before.top());
        for (int i = 0; i < scene().SceneCount(); ++i)
            if (i < head || i >= scene().PartsEnd(head)) QCOMPARE(obj(i).X, saved[size_t(i)].X);
    }

    // Only what stands at the cabinet's heights is in its way: a wall cabinet beside a base one
    // grows about its middle; a deeper cabinet stays at the wall behind it; a turned one keeps
    // its side against the wall.
    void resizeLooksAtHeightsDepthAndTurn()
    {
        scene::MakeRectRoom(scene(), 3600, 2400);
        const double back = scene().RoomMinZ, mid = scene().RoomMinX + 1500;
        // A wall cabinet at place height 1400 has a base cabinet touching it on the right. The
        // base stands lower, so the wall cabinet still grows 100 on each side.
        const int wall = put(demo::Wall600, mid, back, 1400);
        QVERIFY(wall >= 0);
        QVERIFY(put(demo::Base600, mid + 600, back) >= 0);
        QRectF before = plan(wall);
        QVERIFY2(ChangeWidth(scene(), wall, 800).ok(), qPrintable(m_messages.join('\n')));
        QRectF after = plan(wall);
        QVERIFY(std::abs(before.left() - after.left() - 100) <= 1);
        QVERIFY(std::abs(after.right() - before.right() - 100) <= 1);

        // A base cabinet standing clear of the others. Deepening it by 100 keeps its back (top)
        // and left edge and pushes its front out by 100.
        const int base = put(demo::Base600, mid + 1400, back);
        QVERIFY(base >= 0);
        before = plan(base);
        const int depth = obj(base).Depth;
        const ResizeResult r = ChangeDepth(scene(), base, float(depth + 100));
        QVERIFY2(r.ok(), qPrintable(r.reason));
        after = plan(base);
        QCOMPARE(after.top(), before.top());
        QVERIFY2(std::abs(after.bottom() - before.bottom() - 100) <= 1,
                 qPrintable(QString::number(after.bottom())));
        QCOMPARE(after.left(), before.left());

        // Turned a quarter with its back to the left wall, its width runs along Z: in the corner
        // its side against the back wall stays there.
        const int turned = put(demo::Base600, scene().RoomMinX, back, 0, 90);
        QVERIFY(turned >= 0);
        before = plan(turned);
        QCOMPARE(before.height(), 600.0);
        const ResizeResult t = ChangeWidth(scene(), turned, 800);
        QVERIFY2(t.ok(), qPrintable(t.reason));
        after = plan(turned);
        QCOMPARE(obj(turned).turnDegrees(), 90);
        QCOMPARE(after.top(), before.top());
        QCOMPARE(after.height(), 800.0);
        QCOMPARE(after.left(), before.left());
    }

    void turnedCabinetKeepsItsTurn()
    {
        const int head = load(demo::Base800, 90);
        QVERIFY(head >= 0);
        QCOMPARE(obj(head).turnDegrees(), 90);
        const ResizeResult r = ChangeWidth(scene(), head, 1000);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QCOMPARE(obj(head).turnDegrees(), 90);
        QCOMPARE(obj(head).Width, 1000);
        // Turned a quarter, the width runs along Z in the plan.
        const auto &o = obj(head).Views[0].Outline;
        // Once turned, the width shows in view 0 as the v distance between outline corners 0 and
        // 2.
        QVERIFY2(std::abs((o[2].v - o[0].v) - 1000) <= 2, qPrintable(QString::number(o[2].v - o[0].v)));
        for (int f : parts(head, scene::KindFront))
            QCOMPARE(obj(f).turnDegrees(), 90);
    }

    void smallOrUnchangedSizesAreIgnored_data()
    {
        QTest::addColumn<float>("width");
        QTest::newRow("the present width") << 800.f;
        // 800.4 rounds to the present 800.
        QTest::newRow("rounds to the present width") << 800.4f;
        // 100 and 90 are accepted with ok but change nothing, so too small a size is ignored
        // rather than refused.
        QTest::newRow("100 mm") << 100.f;
        QTest::newRow("90 mm") << 90.f;
    }
    void smallOrUnchangedSizesAreIgnored()
    {
        QFETCH(float, width);
        const int head = load(demo::Base800);
        QVERIFY(head >= 0);
        const std::vector<scene::SceneObj> saved = records(0, scene().SceneCount());
        const ResizeResult r = ChangeSize(scene(), head, width, 0, 0);
        QVERIFY(r.ok());
        QVERIFY(!r.changed);
        for (int i = 0; i < scene().SceneCount(); ++i)
            QVERIFY(difference(obj(i), saved[size_t(i)]).isEmpty());
        // No note is written when nothing changed.
        QVERIFY(obj(head).AddNote.isEmpty());
    }

    void noteIsKeptAndOrderLeavesNothingSelected()
    {
        const int head = load(demo::Base800);
        QVERIFY(head >= 0);
        obj(head).AddNote = QStringLiteral("без ручек");
        // The call with the extra true argument must keep the existing note and leave no record
        // selected.
        const ResizeResult r = ChangeSize(scene(), head, 900, 0, 0, true);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QCOMPARE(obj(head).AddNote, QStringLiteral("без ручек"));
        for (const scene::SceneObj &o : scene().SceneObjs)
            QVERIFY(!o.Selected);
    }
};

// Builds the test runner's main for this class. The moc include after it supplies the Q_OBJECT
// code for a class declared in a .cpp file.
QTEST_MAIN(ChangeSizeTest)
#include "changesize_test.moc"
