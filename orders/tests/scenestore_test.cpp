// An order's scene stored into the order tables and loaded back: a furnished L-shaped room comes
// back record for record; a store that fails anywhere (a read-only file, a statement failing
// among the rows, a process killed in the middle) leaves the previous version whole; missing
// catalogue objects and damaged rows load what they can and say what they could not.
//
// Run with "--store-child BASE ORDER CABINETS" the binary is the helper process of the kill test:
// it stores a large order and stops in the middle of the transaction until it is killed.

#include "changesize.h"
#include "codes.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "demoroom.h"
#include "designcommands.h"
#include "desk.h"
#include "deskrec.h"
#include "dhands.h"
#include "dimensionlayout.h"
#include "frontcolors.h"
#include "frontrec.h"
#include "handlerec.h"
#include "maketloader.h"
#include "orderlines.h"
#include "orderload.h"
#include "orderstore.h"
#include "room.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "startup.h"
#include "turn.h"
#include "utilities.h"
#include "viewtransform.h"
#include "workspace.h"

#include "support/testbase.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <optional>

using namespace orders;
namespace demo = geometry::demo;

namespace
{

// The tables that hold an order's scene, each keyed by OrderNr. snapshot and exactRows walk them
// in this order, so two dumps of the same stored rows compare equal line for line.
const char *const kOrderTables[] = {"OrderObj",     "OrderFasade", "OrderDesk",   "OrderXObjlNC",
                                    "OrderLlPiece", "OrderWP",     "OrderWPcoord"};

// Every stored row of an order (and its row in orders), as text.
QString snapshot(db::Database &database, qint64 order)
{
    // Builds one text line per stored row, values joined by '|'. Two snapshots are equal only when
    // the same rows hold the same values in the same order.
    QString s;
    // Captures the output and the database by reference and appends every row that the query
    // returns for the given key.
    auto dump = [&s, &database](const QString &sql, qint64 key) {
        auto rs = database.query(sql, {key});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fields;
            // Reads every column the query returns, so a column added to a table shows up without
            // changing this code.
            for (int c = 0; c < rs->fieldNames().size(); ++c)
                fields << rs->value(c).toString();
            s += fields.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    };
    // The orders row comes first, so a change in the header (such as CntObjects) counts as a
    // difference, not just a change in the scene rows.
    dump(QStringLiteral("select * from orders where Nr = ?"), order);
    // Rows are listed by rowid. A store that writes the same rows in another order therefore gives
    // a different snapshot.
    for (const char *t : kOrderTables)
        dump(QStringLiteral("select * from %1 where OrderNr = ? order by rowid").arg(QLatin1String(t)),
             order);
    return s;
}

// Every row of an order's scene tables exactly as stored: each value's storage class and literal.
QString exactRows(db::Database &database, qint64 order)
{
    // Unlike snapshot, this keeps each value's storage class. An integer 600 and a real 600 would
    // both read "600" through toString, but here they differ.
    QString s;
    for (const char *t : kOrderTables) {
        const QString table = QLatin1String(t);
        // "limit 0" returns no rows, only the column names, which are then used to build one
        // expression per column.
        const QStringList fields =
            database.query(QStringLiteral("select * from %1 limit 0").arg(table))->fieldNames();
        QStringList exprs;
        // Each column becomes "class:literal", for example integer:12 or text:'...', so a value
        // that comes back with another type or rounding is caught.
        for (const QString &f : fields)
            exprs << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(f);
        auto rs = database.query(QStringLiteral("select %1 from %2 where OrderNr = ? order by rowid")
                                     .arg(exprs.join(QLatin1Char(',')), table),
                                 {order});
        // Each row is prefixed with its table's name. This makes the dump self-describing and lets
        // the copy test rewrite each line's first value.
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int c = 0; c < fields.size(); ++c)
                values << rs->value(c).toString();
            s += table + QStringLiteral(": ") + values.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return s;
}

// Tables whose rows point at an OrderObj row by its position among the order's rows (the orderobj
// column), not by rowid. insertObjRow must move these pointers when it shifts rows.
const char *const kKeyedTables[] = {"OrderFasade", "OrderDesk", "OrderXObjlNC", "OrderLlPiece"};

// Puts a row among the order's OrderObj rows at position `at` (its row count appends it), moving
// the later rows and the rows keyed to them one place on, as another program would have stored it.
void insertObjRow(db::Database &database, qint64 order, int at, const QVariantMap &fields)
{
    // Works in three steps: free the position in the keyed tables, free the rowid in OrderObj,
    // then insert. After these steps, ordering by rowid puts the new row at position `at`.
    db::Database &d = database;
    // The rowid of the row now at position `at`. This is null when `at` equals the row count, so
    // the insert appends.
    const QVariant atRowid = d.scalar(
        QStringLiteral("select rowid from OrderObj where OrderNr = ? order by rowid limit 1 offset ?"),
        {order, at});
    // Keyed rows that point at `at` or later move one place on, so they stay with their OrderObj
    // row. For example, with at = 2, a colour row keyed to 3 becomes 4.
    for (const char *t : kKeyedTables)
        d.execute(QStringLiteral("update %1 set orderobj = orderobj + 1 where OrderNr = ? and orderobj >= ?")
                      .arg(QLatin1String(t)),
                  {order, at});
    QStringList names{QStringLiteral("OrderNr")};
    QVariantList values{order};
    // Only a middle insert needs a rowid of its own. An append takes the next rowid that the
    // engine assigns.
    if (!atRowid.isNull()) {
        // Moves every later row of the order up by 1000000. This frees atRowid while keeping the
        // later rows in the same relative order, now after the new row.
        d.execute(
            QStringLiteral("update OrderObj set rowid = rowid + 1000000 where OrderNr = ? and rowid >= ?"),
            {order, atRowid});
        // The new row takes the freed rowid explicitly, which places it exactly at position `at`.
        names << QStringLiteral("rowid");
        values << atRowid;
    }
    // The comma operator appends the column name and its value together, so names and values stay
    // paired.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        names << it.key(), values << it.value();
    // One placeholder per column, including OrderNr and any explicit rowid.
    QStringList marks;
    for (int k = 0; k < names.size(); ++k)
        marks << QStringLiteral("?");
    d.execute(QStringLiteral("insert into OrderObj (%1) values (%2)")
                  .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
              values);
}

// A row of a table keyed to the order's OrderObj row at position seq.
void insertKeyed(db::Database &database, const char *table, qint64 order, int seq, const QVariantMap &fields)
{
    // Every keyed row starts with the order number and the position of its OrderObj row. The
    // caller's columns follow.
    QStringList names{QStringLiteral("OrderNr"), QStringLiteral("orderobj")}, marks{"?", "?"};
    QVariantList values{order, seq};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        names << it.key(), marks << QStringLiteral("?"), values << it.value();
    database.execute(
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(QLatin1String(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values);
}

// The offsets from the head of a cabinet's fronts.
std::vector<int> frontOffsets(const scene::Scene &s, int head)
{
    // Offsets are counted from the head, so two scenes with the cabinet at different indexes still
    // compare. Deleted fronts are left out, and PartsEnd is exclusive.
    std::vector<int> v;
    for (int i = head + 1; i < s.PartsEnd(head); ++i)
        if (s.SceneObjs[size_t(i)].Kind == scene::KindFront && !s.SceneObjs[size_t(i)].Deleted)
            v.push_back(i - head);
    return v;
}

// The automatic dimensions of the plan and the elevations: every number with its place and every
// tick, row by row.
QString dimensions(const scene::Scene &s)
{
    // One line per dimension row of each of the four views. Any moved number, changed text or
    // shifted tick changes the string.
    QString out;
    for (int view : {scene::ViewPlan, scene::ViewFront, scene::ViewLeft, scene::ViewRight})
        for (const scene::DimRow &r : scene::DimensionLayout::build(s, scene::ViewTransform(view), false)) {
            out += QStringLiteral("view %1 row %2:").arg(view).arg(r.row);
            for (const scene::DimText &t : r.texts)
                out += QStringLiteral(" %1@%2,%3").arg(t.text).arg(t.h).arg(t.v);
            out += QStringLiteral("; ticks");
            for (const QPointF &p : r.ticks)
                out += QStringLiteral(" %1,%2").arg(p.x()).arg(p.y());
            out += QLatin1Char('\n');
        }
    return out;
}

// Turns a cabinet as the plan's turn tool does: the cabinet selected whole, about its centre.
void turnCabinet(scene::Scene &s, int head, int degrees)
{
    // Selects the head, then the whole range up to the cabinet's last part, so every part turns
    // with it.
    scene::SelectOnly(s, head);
    scene::SelectRange(s, head, s.PartsEnd(head) - 1);
    // The selection frame is rebuilt before the turn, because TurnSelection turns about that
    // frame.
    scene::RedefinePlanSelFrame(s);
    scene::TurnSelection(s, degrees);
    // Leaves nothing selected, so later steps and stores see the scene as a user would leave it.
    scene::DeselectAll(s);
}

// Puts in the header row that a store needs. The store of order 8, which has no such row, is
// expected to fail. Num is given the same value as Nr.
void addOrderRow(db::Database &database, qint64 nr, const QString &name)
{
    database.execute(QStringLiteral("insert into orders (Nr, Num, Name) values (?, ?, ?)"), {nr, nr, name});
}

// Starts inverted (minimum 1e9, maximum −1e9) so the first vertex sets both ends. A record without
// faces keeps these values, and two such records compare equal.
struct Box {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9, z0 = 1e9, z1 = -1e9;
};
// The box is in scene coordinates: each vertex is an offset from the record's X, Y and Z.
Box meshBox(const scene::SceneObj &o)
{
    Box b;
    for (const scene::ObjFace &f : o.Faces)
        for (const scene::Vec3f &v : f.V) {
            b.x0 = std::min(b.x0, double(o.X + v.x)), b.x1 = std::max(b.x1, double(o.X + v.x));
            b.y0 = std::min(b.y0, double(o.Y + v.y)), b.y1 = std::max(b.y1, double(o.Y + v.y));
            b.z0 = std::min(b.z0, double(o.Z + v.z)), b.z1 = std::max(b.z1, double(o.Z + v.z));
        }
    return b;
}

// The first field in which two records of equal place in their cabinets differ; empty when none.
QString difference(const scene::Scene &sa, int ia, const scene::Scene &sb, int ib, int headA, int headB)
{
    // Checks run in a fixed order and the first difference is returned. A failed comparison
    // therefore names one field, the earliest in this list.
    const scene::SceneObj &a = sa.SceneObjs[size_t(ia)], &b = sb.SceneObjs[size_t(ib)];
// SAME returns the field's own name as text, which the caller prints in its failure message.
#define SAME(f)                                                                                              \
    if (!(a.f == b.f)) return QStringLiteral(#f)
    SAME(X);
    SAME(Y);
    SAME(Z);
    SAME(Width);
    SAME(Height);
    SAME(Depth);
    SAME(Width0);
    SAME(Height0);
    SAME(Depth0);
    SAME(PlaceHeight);
    SAME(Quarter);
    SAME(AngleRest);
    SAME(AngleTotal);
    SAME(ChangedLR);
    SAME(Orientation);
    SAME(Color);
    SAME(ColorNr);
    SAME(ColorAs);
    SAME(Object);
    SAME(Model);
    SAME(Kind);
    SAME(IsHead);
    SAME(IsPart);
    SAME(Art);
    SAME(Price);
    SAME(CurrencyType);
    SAME(AddSum);
    SAME(AddNote);
    SAME(Note);
    SAME(Name);
    SAME(Source);
    SAME(Suite);
    SAME(ObjType);
    SAME(TypeName);
    SAME(GroupName);
    SAME(RotX);
    SAME(DrawColor);
    SAME(Deleted);
    SAME(FaceCount);
#undef SAME
    // Parents are compared by their offset from the cabinet's head, not by index. Deleted records
    // are skipped, so absolute indexes can differ between the two scenes. Both parents must be
    // absent, or both at the same offset.
    if ((a.Parent < 0) != (b.Parent < 0) || (a.Parent >= 0 && a.Parent - headA != b.Parent - headB))
        return QStringLiteral("Parent");
    // Faces are compared by count and colour. Their vertices are compared only through the
    // bounding box below.
    if (a.Faces.size() != b.Faces.size()) return QStringLiteral("face count");
    for (size_t f = 0; f < a.Faces.size(); ++f)
        if (a.Faces[f].Color != b.Faces[f].Color) return QStringLiteral("face %1 colour").arg(f);
    // Allows 0.5 mm on each side of the box. For example, 600.3 against 600.0 passes, and 600.6
    // fails.
    const Box p = meshBox(a), q = meshBox(b);
    for (auto [u, v] :
         {std::pair{p.x0, q.x0}, {p.x1, q.x1}, {p.y0, q.y0}, {p.y1, q.y1}, {p.z0, q.z0}, {p.z1, q.z1}})
        if (std::abs(u - v) > 0.5) return QStringLiteral("mesh box");
    for (int v = 0; v < scene::ViewCount; ++v)
        if (a.Views[size_t(v)].Outline != b.Views[size_t(v)].Outline)
            return QStringLiteral("outline of view %1").arg(v);
    // A front's own data sits in the Fronts table at its SubIndex. The indexes can differ, so the
    // records themselves are compared.
    if (a.Kind == scene::KindFront) {
        const scene::FrontRec &fa = sa.Fronts[size_t(a.SubIndex)], &fb = sb.Fronts[size_t(b.SubIndex)];
        if (fa.Design != fb.Design || fa.FilColor != fb.FilColor || fa.FilColorNr != fb.FilColorNr ||
            fa.InsertKind != fb.InsertKind || fa.HaveFil != fb.HaveFil || fa.Radius != fb.Radius)
            return QStringLiteral("front");
    }
    // A handle's Front is an index into its scene, so it too is compared relative to each scene's
    // cabinet head.
    if (a.Kind == scene::KindHandle) {
        const scene::HandleRec &ha = sa.Handles[size_t(a.SubIndex)], &hb = sb.Handles[size_t(b.SubIndex)];
        if (ha.PosX != hb.PosX || ha.PosY != hb.PosY || ha.OffsetX != hb.OffsetX ||
            ha.OffsetY != hb.OffsetY || ha.MeshName != hb.MeshName || ha.Vertical != hb.Vertical ||
            ha.HandleType != hb.HandleType || ha.Front - headA != hb.Front - headB)
            return QStringLiteral("handle");
    }
    return {};
}

// Indexes of the records that are not deleted, in scene order. The round-trip checks pair these
// lists position by position.
std::vector<int> liveRecords(const scene::Scene &s)
{
    std::vector<int> v;
    for (int i = 0; i < s.SceneCount(); ++i)
        if (!s.SceneObjs[size_t(i)].Deleted) v.push_back(i);
    return v;
}

// Each tuple is (corner slot, kind, radius, angle). For example, {1, 2, 4, 30} sets corner 1 to
// kind 2, radius 4, angle 30. Slots not listed keep BoardShape's defaults.
scene::BoardShape corners(std::initializer_list<std::tuple<int, int, double, double>> list)
{
    scene::BoardShape c;
    for (const auto &[k, kind, r, a] : list) {
        c.s[size_t(k)] = std::uint8_t(kind);
        c.r[size_t(k)] = float(r);
        c.a[size_t(k)] = float(a);
    }
    return c;
}

// Counts live cabinets. Each undeleted head adds one, because the bool converts to 0 or 1.
int headCount(const scene::Scene &s)
{
    int n = 0;
    for (const scene::SceneObj &o : s.SceneObjs)
        n += o.IsHead && !o.Deleted;
    return n;
}

// Y is the negated place height. A wall cabinet placed at 1400, for example, gets Y = −1400.
// Returns the index that the load reports for the new head.
int place(scene::Scene &s, int suite, int offset, float x, float z, float angle = 0, float placeHeight = 0)
{
    // Builds the catalogue object as the demo catalogue lists it for the suite and model offset,
    // at the given place and angle.
    const scene::BuildResult r = geometry::LoadCatalogueObject(
        s, demo::object(suite, offset), scene::Placement{x, -placeHeight, z, placeHeight, angle});
    return r.index;
}

// Both the fixture and the helper process open the base through this, so they place objects under
// the same session settings.
bool openDemoBase(testbase::TestBase &test, const QString &base)
{
    if (!test.open(base, nullptr)) return false;
    test.session.PriceList = 1;
    test.session.CurrentSuite = -1;
    return true;
}

// A row of cabinets along the back wall of a large room (the benchmark's and the kill test's order).
void buildRow(scene::Scene &s, int cabinets)
{
    // Six models in turn and alternating suites, ten to a row 820 mm apart, with each new row 640
    // mm further out. For example, k = 13 gives Base600 of the modern suite at x 3060, z 1640.
    const int models[] = {demo::Base800, demo::Base600, demo::Drawers600,
                          demo::Wall600, demo::Wall800, demo::Tall600};
    for (int k = 0; k < cabinets; ++k)
        place(s, k % 2 ? demo::SuiteModern : demo::SuiteProvence, models[k % 6], 600 + float(k % 10) * 820,
              1000 + float(k / 10) * 640);
}

// The helper process of the kill test.
int storeChild(const QString &base, qint64 order, int cabinets)
{
    // Exit code 2 means the base could not be opened. The parent then sees no "mid" line and
    // prints this process's error output.
    testbase::TestBase test;
    if (!openDemoBase(test, base)) return 2;
    scene::Scene s(test.workspace());
    buildRow(s, cabinets);
    // A small page cache makes the engine write changed pages into the file before the commit.
    test.database().execute(QStringLiteral("PRAGMA cache_size=8"));
    // The progress callback stops at the halfway step: done == total / 2.
    const SaveSceneResult r = SaveScene(s, order, {}, [](int done, int total) {
        if (done != total / 2) return;
        // Prints the line the parent waits for, then flushes so it crosses the pipe at once rather
        // than when the process ends.
        std::printf("mid\n");
        std::fflush(stdout);
        // Sleeps for ever inside the callback, so the store's transaction stays open until the
        // parent kills this process.
        for (;;)
            QThread::sleep(1);
    });
    // Reached only if the callback never stopped the store. Exit 3 and the message on stderr show
    // the parent why no "mid" came.
    std::fprintf(stderr, "the store ended: %s\n", qPrintable(r.error));
    return 3;
}

} // namespace

// Holds one demo base per test function, a scene built on its workspace, and the messages the
// program would have shown.
class SceneStoreTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;
    // Optional so that cleanup can destroy the scene before the database closes, and init can
    // build it only after the base is open. scene() must not be called before init.
    std::optional<scene::Scene> m_fixture;
    scene::Scene &scene() { return *m_fixture; }
    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts passed to the message handler during a test. Loaders are expected to leave this empty
    // and report through their results instead.
    QStringList m_shown;

    // The rich design: an L-shaped room with two podiums, cabinets of both suites turned,
    // mirrored, resized, recoloured, one deleted, a wall cabinet and a glazed one.
    void buildRichDesign(scene::Scene &s)
    {
        // Six walls that close an L: 4000 along the back, then a step in at x 2000 down to 3500.
        s.Walls = {{0, 0, 4000, 0},          {4000, 0, 4000, 2000}, {4000, 2000, 2000, 2000},
                   {2000, 2000, 2000, 3500}, {2000, 3500, 0, 3500}, {0, 3500, 0, 0}};
        s.RoomWallCount = 6;
        // Called after the walls are set and before the room height and colours are given.
        scene::FinishRoom(s, true);
        s.RoomHeight = 2650;
        s.WallColor = 0x30A0B0;
        s.FloorColor = 0x506070;
        scene::Podium p1;
        p1.X = {200, 1200, 1200, 200};
        p1.Z = {2300, 2300, 3300, 3300};
        p1.Height = 150;
        scene::Podium p2;
        // The second podium has three corners, a triangle, so podiums of other than four corners
        // must round-trip too.
        p2.X = {1400, 1900, 1900};
        p2.Z = {2600, 2600, 3300};
        p2.Height = 80;
        s.Podiums = {p1, p2};

        place(s, demo::SuiteProvence, demo::Base600, 0, 0);
        const int resized = place(s, demo::SuiteModern, demo::Base800, 600, 0);
        // Changes the size to 850 × 820 × 560, so the record no longer matches its catalogue
        // model.
        QVERIFY(geometry::ChangeSize(s, resized, 850, 820, 560).ok());
        const int deleted = place(s, demo::SuiteProvence, demo::Base400, 1500, 0);
        // The deleted cabinet stays in SceneObjs marked Deleted. liveRecords and headCount skip
        // it, and the load must not bring it back.
        scene::DeleteObject(s, deleted);
        const int mirrored = place(s, demo::SuiteProvence, demo::Tall600, 1500, 0);
        QVERIFY(scene::MirrorLeftRight(s, mirrored));
        place(s, demo::SuiteModern, demo::Base400, 3400, 600, 90);
        place(s, demo::SuiteProvence, demo::CornerBase, 3000, 1400, 30);
        place(s, demo::SuiteProvence, demo::Wall600, 0, 0, 0, 1400);
        place(s, demo::SuiteModern, demo::WallGlazed600, 600, 0, 0, 1400);
        const int drawers = place(s, demo::SuiteModern, demo::Drawers600, 2200, 0);
        const int mirroredBase = place(s, demo::SuiteModern, demo::Base600, 200, 2800, 180);
        QVERIFY(scene::MirrorLeftRight(s, mirroredBase, true));
        // Ten placements minus the deleted one leave nine live cabinets.
        QCOMPARE(headCount(s), 9);

        // One drawer front recoloured on its own, facade and insert.
        auto colours = catalogue::CollectFrontColors(s, drawers, QSize(200, 200));
        // At least two fronts are needed, because the second one (index 1) is the one recoloured.
        QVERIFY(colours.fronts.size() >= 2);
        colours.fronts[1].front = {0x1020F0, 0};
        colours.fronts[1].frontChanged = true;
        colours.fronts[1].insert = {0x0A0B0C, 0};
        colours.fronts[1].insertChanged = true;
        catalogue::ApplyFrontColors(s, {colours.fronts[1]});

        // Price, currency, extra sum, notes in Cyrillic and the article number are set on the
        // resized head, so text and number fields all go through the store.
        scene::SceneObj &h = s.SceneObjs[size_t(resized)];
        h.Price = 123.5f;
        h.CurrencyType = 1;
        h.AddSum = 7.25f;
        h.AddNote = QStringLiteral("монтаж");
        h.Note = QStringLiteral("без ручек слева");
        h.Art = QStringLiteral("ART-850");
    }

private slots:
    void init()
    {
        m_shown.clear();
        // Records each message's text instead of showing it and answers with 6, so code under test
        // never waits for a user.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_shown << text;
            return short(6);
        });
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        // A fresh demo base in a new temporary directory for every test. Order numbers can repeat
        // across tests, and earlier tests leave nothing behind.
        QVERIFY2(app::CreateDemoBase(m_dir->path(), {geometry::FillDemoCatalogue}, &err), qPrintable(err));
        QVERIFY(openDemoBase(m_base, m_dir->path()));
        m_fixture.emplace(m_base.workspace());
    }
    void cleanup()
    {
        // Runs in reverse order of init: the scene first, because it was built on the base's
        // workspace, then the base, the handler, and the directory once nothing holds its files.
        m_fixture.reset();
        m_base.close();
        app::setMessageHandler({});
        m_dir.reset();
    }

    void roundTripRestoresTheDesign()
    {
        // An earlier, different version of the order is replaced whole.
        addOrderRow(m_base.database(), 5, QStringLiteral("Иванов"));
        {
            // A different earlier version (three cabinets, one wall) is stored first, so the
            // second store must replace its rows rather than add to them.
            scene::Scene earlier(m_base.workspace());
            buildRow(earlier, 3);
            earlier.Walls = {{0, 0, 3000, 0}};
            QVERIFY(SaveScene(earlier, 5).ok);
        }
        buildRichDesign(scene());
        std::vector<StoredAccessory> lines(2);
        lines[0].object = demo::HandleKnob;
        lines[0].quantity = 4;
        lines[0].price = 2.5f;
        lines[0].unit = 1;
        lines[0].currencyType = 2;
        // 987654 is not in the catalogue. The load is expected to name it with a placeholder name
        // and group, yet still return it.
        lines[1].object = 987654;
        lines[1].quantity = 1;
        lines[1].addSum = 3;
        const SaveSceneResult stored = SaveScene(scene(), 5, lines);
        QVERIFY2(stored.ok, qPrintable(stored.error));
        // Nine cabinet heads plus two accessory lines make 11 object rows, which is also the count
        // written to the orders row.
        QCOMPARE(stored.objectRows, 9 + 2);
        QVERIFY(stored.left.isEmpty());
        QCOMPARE(
            m_base.database().scalar(QStringLiteral("select CntObjects from orders where Nr = 5")).toInt(),
            11);

        scene::Scene loaded(m_base.workspace());
        // Set before the load to check that a successful load clears it.
        loaded.OrderChanged = true;
        const LoadSceneResult r = LoadScene(loaded, 5);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(QLatin1Char('\n'))));
        // The title is the loader's prefix followed by the order's Name from its orders row.
        QCOMPARE(r.title, QStringLiteral("Загрузка Иванов"));
        QCOMPARE(r.rowsRead, 11);
        QCOMPARE(r.rowsSkipped, 0);
        QVERIFY(!loaded.OrderChanged);
        for (const scene::SceneObj &o : loaded.SceneObjs)
            QVERIFY(!o.Selected);

        // Every live record, in order, with its place in its cabinet.
        const std::vector<int> a = liveRecords(scene()), b = liveRecords(loaded);
        QCOMPARE(b.size(), a.size());
        int headA = -1, headB = -1;
        for (size_t k = 0; k < a.size(); ++k) {
            // The walk updates both heads whenever it reaches a head. Records before the first
            // head compare parents against −1.
            if (scene().SceneObjs[size_t(a[k])].IsHead) headA = a[k], headB = b[k];
            const QString diff = difference(scene(), a[k], loaded, b[k], headA, headB);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("record %1 (%2): %3")
                                                    .arg(k)
                                                    .arg(scene().SceneObjs[size_t(a[k])].Name)
                                                    .arg(diff)));
        }
        QCOMPARE(loaded.Walls, scene().Walls);
        QCOMPARE(loaded.RoomWallCount, 6);
        QCOMPARE(loaded.Podiums, scene().Podiums);
        QCOMPARE(loaded.RoomHeight, 2650.f);
        QCOMPARE(loaded.WallColor, scene().WallColor);
        QCOMPARE(loaded.FloorColor, scene().FloorColor);
        // The widest wall end is at x 4000, so RoomMaxX is derived from the walls that were read.
        QCOMPARE(loaded.RoomMaxX, 4000);

        QCOMPARE(int(r.accessories.size()), 2);
        QCOMPARE(r.accessories[0].object, demo::HandleKnob);
        QCOMPARE(r.accessories[0].quantity, 4.f);
        QCOMPARE(r.accessories[0].price, 2.5f);
        QCOMPARE(int(r.accessories[0].currencyType), 2);
        QVERIFY(!r.accessories[0].name.isEmpty() && r.accessories[0].name != QStringLiteral("Не найден"));
        QCOMPARE(r.accessories[1].name, QStringLiteral("Не найден"));
        QCOMPARE(r.accessories[1].groupName, QStringLiteral("ЯЯЯ"));
        QCOMPARE(r.accessories[1].addSum, 3.f);

        // Stored again unchanged, the rows are the same.
        const QString first = snapshot(m_base.database(), 5);
        QVERIFY(SaveScene(loaded, 5, r.accessories).ok);
        QCOMPARE(snapshot(m_base.database(), 5), first);
    }

    // Worktops (with processed corners, edging and a turn) and a wall panel come back with the same
    // outline, processing, edging, prices and order lines.
    void worktopsAndPanelsComeBack()
    {
        db::Database &d = m_base.database();
        // Model 9001 is a worktop model: 600 wide, 3000 long in Height, 38 thick, at place height
        // 850.
        app::InsertRow(d, QStringLiteral("objmodel"),
                       {{"Nr", 9001},
                        {"Name", "Столешница 3000"},
                        {"Type", 7},
                        {"Width", 600},
                        {"Height", 3000},
                        {"Depth", 38},
                        {"PlaceHeight", 850}});
        // Model 9002 is a 1200 × 3000 panel, 6 thick, used by the wall panel object 9101 below.
        app::InsertRow(d, QStringLiteral("objmodel"),
                       {{"Nr", 9002},
                        {"Name", "Панель 3000"},
                        {"Type", 70},
                        {"Width", 1200},
                        {"Height", 3000},
                        {"Depth", 6}});
        // Objects 301 and 302 are given the worktop model, so the two DeskEditor objects below are
        // built from it.
        d.execute(QStringLiteral("update object set Model = 9001 where Nr in (301, 302)"));
        d.execute(QStringLiteral("insert into object (Nr, Art, Name, Type, Grp, Model, Unit) values "
                                 "(9101, 'WP-1', 'Стеновая панель', 70, 0, 9002, 1)"));
        // The test's own edging materials and bands, not the demo catalogue's of the same names.
        d.execute(QStringLiteral("delete from border"));
        // The demo catalogue's objects with these names are removed, so the edging line can only
        // come from object 9201.
        d.execute(QStringLiteral("delete from object where Name in ('АБС 1 мм', 'ПВХ 2 мм')"));
        app::InsertRow(d, QStringLiteral("border"), {{"Nr", 1}, {"Name", "АБС 1 мм"}});
        app::InsertRow(d, QStringLiteral("border"), {{"Nr", 2}, {"Name", "ПВХ 2 мм"}});
        // The edging band of "ПВХ 2 мм" is sold by the metre.
        d.execute(QStringLiteral("insert into object (Nr, Art, Name, Type, Grp, Unit) values "
                                 "(9201, 'ED-2', 'ПВХ 2 мм', 55, 0, 2)"));
        // A price of 1.5 for the edging band in price group 1. The loaded order's edging line must
        // carry this price.
        d.execute(QStringLiteral(
            "insert into price (pricegroup, object, Price, CurrencyType) values (1, 9201, 1.5, 0)"));
        addOrderRow(d, 21, QStringLiteral("Столешницы"));

        scene::Scene &s = scene();
        geometry::DeskEditor first(s);
        QVERIFY(first.NewObject(301, 0, 0, 2400, 0, nullptr));
        // Corner 0 gets kind 1 with radius 5, and corner 1 gets kind 2 with radius 4 at 30
        // degrees. Both must come back the same in the stored outline and the corners.
        first.SetPict(corners({{0, 1, 5, 0}, {1, 2, 4, 30}}));
        first.setEdge(1, true);
        // Border index 1 stands for the row with Nr 2, which is checked below as BorderNr 2.
        first.setBorder(1); // ПВХ 2 мм
        const int w1 = first.Ok();
        geometry::DeskEditor second(s);
        QVERIFY(second.NewObject(302, 3000, 0, 3000, 1800, nullptr));
        // The second worktop gets a width of its own (55) and a price set by hand. Both differ
        // from what the model would give.
        second.setWidth(55);
        const int w2 = second.Ok();
        s.SceneObjs[size_t(w2)].Price = 77.5f;
        // The panel is built the way the loader builds one from an order row, with the wall panel
        // row type. It therefore joins the scene as a board, not a cabinet.
        geometry::StoredBoard panel;
        panel.object = 9101;
        panel.rowType = scene::SourceWallPanel;
        panel.x = 1200;
        panel.y = -900;
        panel.z = -20;
        panel.length = 2400;
        panel.width = 600;
        panel.thickness = 6;
        panel.placeHeight = 900;
        panel.angle = 90;
        panel.color = 0x405060;
        panel.corners = corners({{2, 1, 3, 0}});
        const int p = geometry::LoadBoardFromOrder(s, panel, nullptr);
        QVERIFY(p >= 0);
        QCOMPARE(int(s.SceneObjs[size_t(p)].Source), int(scene::SourceWallPanel));

        OrderLines before;
        // The order lines are computed before the store, so the loaded scene's lines can be
        // compared field by field.
        ReFillData(s, before);
        const SaveSceneResult stored = SaveScene(s, 21);
        QVERIFY2(stored.ok, qPrintable(stored.error));
        QVERIFY2(stored.left.isEmpty(), qPrintable(stored.left.join(QLatin1Char(','))));
        // Two worktops and the panel: three object rows and no accessories.
        QCOMPARE(stored.objectRows, 3);

        scene::Scene loaded(m_base.workspace());
        const LoadSceneResult r = LoadScene(loaded, 21);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(QLatin1Char('\n'))));
        QCOMPARE(r.rowsSkipped, 0);
        const std::vector<int> a = liveRecords(s), b = liveRecords(loaded);
        QCOMPARE(b.size(), a.size());
        for (size_t k = 0; k < a.size(); ++k) {
            // Boards have no cabinet head, so parents are compared with −1 as the base on both
            // sides.
            const QString diff = difference(s, a[k], loaded, b[k], -1, -1);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("record %1: %2").arg(k).arg(diff)));
            const scene::SceneObj &x = s.SceneObjs[size_t(a[k])], &y = loaded.SceneObjs[size_t(b[k])];
            QCOMPARE(y.Views[0].StX, x.Views[0].StX); // the processed plan outline
            QCOMPARE(y.Views[0].StY, x.Views[0].StY);
            QCOMPARE(geometry::RecordCorners(loaded, b[k]), geometry::RecordCorners(s, a[k]));
            if (x.Source == scene::SourceWorktop) {
                const scene::DeskRec &dx = s.Desks[size_t(x.SubIndex)],
                                     &dy = loaded.Desks[size_t(y.SubIndex)];
                QCOMPARE(dy.Edges, dx.Edges);
                QCOMPARE(dy.BorderNr, dx.BorderNr);
                QCOMPARE(dy.Border, dx.Border);
                QCOMPARE(dy.EdgeLength, dx.EdgeLength);
                // A loaded board comes back with all four joints at −1, whatever the source scene
                // held.
                QCOMPARE(dy.Joints, (std::array<int, 4>{-1, -1, -1, -1}));
            }
        }
        QCOMPARE(s.Desks[0].BorderNr, 2);
        // Only edge 1 was set explicitly, yet edges 0, 1 and 2 are all expected on after the
        // editor's Ok.
        QVERIFY(s.Desks[0].Edges[1] && s.Desks[0].Edges[0] && s.Desks[0].Edges[2]);

        // The same lines with the same amounts: the edging is priced by its length.
        OrderLines after;
        ReFillData(loaded, after);
        // Sections 1 to 3 are compared line by line: article, name, quantity, price and sum.
        for (int sec = 1; sec <= 3; ++sec) {
            const auto &x = before.section(sec).Lines, &y = after.section(sec).Lines;
            QCOMPARE(y.size(), x.size());
            for (size_t k = 0; k < x.size(); ++k) {
                QCOMPARE(y[k].Art, x[k].Art);
                QCOMPARE(y[k].Name, x[k].Name);
                QCOMPARE(y[k].Qty, x[k].Qty);
                QCOMPARE(y[k].Price, x[k].Price);
                QCOMPARE(y[k].Sum, x[k].Sum);
            }
        }
        const auto &s3 = after.section(3).Lines;
        const auto edging =
            std::find_if(s3.begin(), s3.end(), [](const OrderLine &l) { return l.Art == "ED-2"; });
        QVERIFY(edging != s3.end());
        // The edging quantity is the edge length rounded to millimetres, in metres. For example,
        // 2987.6 mm gives 2988, which gives 2.988.
        QCOMPARE(edging->Qty, float(std::nearbyint(s.Desks[0].EdgeLength) / 1000.0));
        QCOMPARE(edging->Price, 1.5f);
        // Unit 2 is the unit given to the band's object row above.
        QCOMPARE(int(edging->Unit), 2);

        // Stored again unchanged, the rows are the same.
        const QString once = snapshot(d, 21);
        QVERIFY(SaveScene(loaded, 21).ok);
        QCOMPARE(snapshot(d, 21), once);
    }

    // A stored size other than the model's, by however little, comes back.
    void storedSizesComeBack_data()
    {
        // Small steps of one to five millimetres are included, so a load that snaps a nearly equal
        // size back to the model's size would fail. The zero row checks the plain case.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("delta");
        QTest::newRow("width +1") << "Width" << 1;
        QTest::newRow("width -4") << "Width" << -4;
        QTest::newRow("width +5") << "Width" << 5;
        QTest::newRow("width -5") << "Width" << -5;
        QTest::newRow("height +2") << "Height" << 2;
        QTest::newRow("height -20") << "Height" << -20;
        QTest::newRow("depth +5") << "Depth" << 5;
        QTest::newRow("unchanged") << "Depth" << 0;
    }
    void storedSizesComeBack()
    {
        QFETCH(QString, field);
        QFETCH(int, delta);
        addOrderRow(m_base.database(), 3, QStringLiteral("Петров"));
        const int head = place(scene(), demo::SuiteProvence, demo::Base800, 500, 500);
        QVERIFY(head >= 0);
        QVERIFY(SaveScene(scene(), 3).ok);
        const scene::SceneObj &model = scene().SceneObjs[size_t(head)];
        // The model's size as placed. The stored row is then set to this plus delta, away from the
        // model.
        const int before = field == QLatin1String("Width")    ? model.Width
                           : field == QLatin1String("Height") ? model.Height
                                                              : model.Depth;
        // The order has one cabinet, so this changes exactly one OrderObj row.
        m_base.database().execute(QStringLiteral("update OrderObj set %1 = ? where OrderNr = 3").arg(field),
                                  {before + delta});

        scene::Scene loaded(m_base.workspace());
        const LoadSceneResult r = LoadScene(loaded, 3);
        QVERIFY2(r.ok && r.messages.isEmpty(), qPrintable(r.error + r.messages.join(QLatin1Char('\n'))));
        const scene::SceneObj &h = loaded.SceneObjs[0];
        const int after = field == QLatin1String("Width")    ? h.Width
                          : field == QLatin1String("Height") ? h.Height
                                                             : h.Depth;
        // The cabinet must be rebuilt at the stored size. For example, model width + 1 loads as
        // model width + 1, not as the model's width.
        QCOMPARE(after, before + delta);
        // Position is unchanged, so the resize does not move the cabinet.
        QCOMPARE(h.X, 500);
        QCOMPARE(h.Z, 500);
    }

    // A maket with a size of 100 mm or less (a filler, a side panel, a 38 mm worktop maket) comes
    // back stretched: that size stays the maket's, the others are restored.
    void smallMaketSizeDoesNotStopTheResize()
    {
        // Gives the model a depth of 38, at or under the 100 mm limit named above.
        m_base.database().execute(QStringLiteral("update objmodel set Depth = 38 where Nr = ?"),
                                  {demo::ModelBase800});
        addOrderRow(m_base.database(), 3, QStringLiteral("Петров"));
        const int head = place(scene(), demo::SuiteProvence, demo::Base800, 500, 500);
        QVERIFY(head >= 0);
        QCOMPARE(scene().SceneObjs[size_t(head)].Depth, 38);
        const int width = scene().SceneObjs[size_t(head)].Width;
        QVERIFY(SaveScene(scene(), 3).ok);
        // The stored row is widened by 200 mm, so the load has to resize while keeping the small
        // depth.
        m_base.database().execute(QStringLiteral("update OrderObj set Width = ? where OrderNr = 3"),
                                  {width + 200});

        scene::Scene loaded(m_base.workspace());
        const LoadSceneResult r = LoadScene(loaded, 3);
        QVERIFY2(r.ok && r.messages.isEmpty(), qPrintable(r.error + r.messages.join(QLatin1Char('\n'))));
        QCOMPARE(loaded.SceneObjs[0].Width, width + 200);
        // The width follows the stored row, while the 38 mm depth stays the maket's.
        QCOMPARE(loaded.SceneObjs[0].Depth, 38);
    }

    void failedStoreKeepsThePreviousVersion_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        // The read-only case needs no SQL. The store runs through a second connection opened
        // read-only.
        QTest::newRow("read-only file") << "readonly" << QString() << QString();
        QTest::newRow("third cabinet row fails")
            << "trigger"
            << "create trigger fail_store before insert on OrderObj when "
               "(select count(*) from OrderObj where OrderNr = NEW.OrderNr) >= 2 "
               "begin select raise(abort, 'сбой записи'); end"
            << "сбой записи";
        QTest::newRow("a front's colour row fails")
            << "trigger"
            << "create trigger fail_store before insert on OrderFasade when NEW.Part = 2 "
               "begin select raise(abort, 'сбой фасада'); end"
            << "сбой фасада";
        QTest::newRow("a wall row fails") << "trigger"
                                          << "create trigger fail_store before insert on OrderWPcoord when "
                                             "NEW.OrderWP >= 0 begin select raise(abort, 'сбой подиума'); end"
                                          << "сбой подиума";
        QTest::newRow("the order row's update fails") << "trigger"
                                                      << "create trigger fail_store before update on orders "
                                                         "begin select raise(abort, 'сбой заказа'); end"
                                                      << "сбой заказа";
        // Order 8 has no orders row, so the store must fail with the loader's "not found" text and
        // write nothing.
        QTest::newRow("no order row") << "noorder" << QString() << "заказ # 8 не найден";
    }
    void failedStoreKeepsThePreviousVersion()
    {
        QFETCH(QString, failure);
        QFETCH(QString, sql);
        QFETCH(QString, error);
        // Every case stores into order 7 except the missing-order case, which uses 8.
        const qint64 order = failure == QLatin1String("noorder") ? 8 : 7;
        addOrderRow(m_base.database(), 7, QStringLiteral("Сидоров"));
        {
            scene::Scene previous(m_base.workspace());
            buildRow(previous, 4);
            previous.Walls = {{0, 0, 5000, 0}, {5000, 0, 5000, 3000}};
            QVERIFY(SaveScene(previous, 7).ok);
        }
        buildRichDesign(scene());
        // For order 8, this snapshot is empty, and it must stay empty.
        const QString before = snapshot(m_base.database(), order);
        const QString path = m_base.database().path();
        // The read-only case stores through a second, read-only connection to the same file.
        std::unique_ptr<db::Database> readOnly;
        if (failure == QLatin1String("readonly"))
            readOnly = db::Database::open(path, db::OpenMode::ReadOnly);
        else if (!sql.isEmpty())
            m_base.database().execute(sql);
        // Whichever connection the case chose, the store and the transaction check below use it.
        db::Database &target = readOnly ? *readOnly : m_base.database();

        const SaveSceneResult r = SaveScene(target, scene(), order);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        if (!error.isEmpty()) QVERIFY2(r.error.contains(error), qPrintable(r.error));
        // A failed store must not leave a transaction open on its connection.
        QVERIFY(!target.inTransaction());
        // The read-only connection is closed before the snapshot, so only the main connection
        // reads the file.
        readOnly.reset();
        QCOMPARE(snapshot(m_base.database(), order), before);
        // The previous version (four cabinets, two walls) must still load whole. Order 8 has
        // nothing to load.
        if (order == 7) {
            scene::Scene loaded(m_base.workspace());
            QVERIFY(LoadScene(loaded, 7).ok);
            QCOMPARE(headCount(loaded), 4);
            QCOMPARE(loaded.WallCount(), 2);
        }
    }

    void damagedRowsLoadWhatTheyCan_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("heads");
        QTest::addColumn<QString>("message");
        // A subquery for the rowid of the order's second OrderObj row, the Base800 cabinet. Most
        // cases damage only that row.
        const QString second = QStringLiteral("(select rowid from OrderObj where OrderNr = 9 order by rowid "
                                              "limit 1 offset 1)");
        QTest::newRow("catalogue object gone")
            << "update OrderObj set object = 999999 where rowid = " + second << 2
            << "Загрузка шкафа: объект # 999999 не найден";
        QTest::newRow("two rows in a row with the same object gone")
            << "update OrderObj set object = 999999 where OrderNr = 9 and rowid > (select min(rowid) from "
               "OrderObj)"
            << 1 << "Загрузка шкафа: объект # 999999 не найден";
        QTest::newRow("object Null") << "update OrderObj set object = null where rowid = " + second << 2
                                     << "не указан объект";
        QTest::newRow("width Null") << "update OrderObj set Width = null where rowid = " + second << 3
                                    << "недопустимые размеры";
        QTest::newRow("height impossible")
            << "update OrderObj set Height = 1e12 where rowid = " + second << 3 << "недопустимые размеры";
        QTest::newRow("depth negative")
            << "update OrderObj set Depth = -560 where rowid = " + second << 3 << "недопустимые размеры";
        QTest::newRow("width as text")
            << "update OrderObj set Width = 'широкий' where rowid = " + second << 3 << "недопустимые размеры";
        // A width of 120 is readable but too narrow to build. All three cabinets are still counted
        // as loaded, with a message naming object 104.
        QTest::newRow("width too narrow to build")
            << "update OrderObj set Width = 120 where rowid = " + second << 3 << "объект # 104: ";
        // A null X is read as 0 and reported, so the cabinet still loads.
        QTest::newRow("X Null") << "update OrderObj set X = null where rowid = " + second << 3
                                << "пустые поля X прочитаны как 0";
        // A far-off position is refused, so that cabinet is skipped.
        QTest::newRow("position far away")
            << "update OrderObj set Z = 1e15 where rowid = " + second << 2 << "недопустимое положение";
        // A colour row for a front offset the cabinet lacks is reported, and the cabinet still
        // loads.
        QTest::newRow("front offset beyond the cabinet")
            << "update OrderFasade set FrontNr = 999 where rowid = (select min(rowid) from OrderFasade)" << 3
            << "фасад 999 не найден";
        QTest::newRow("cabinet stored as an .x model")
            << "update OrderObj set Type = 2 where rowid = " + second << 2 << "не является X-макетом";
        // The room's OrderWP row has a negative Nr. Podium rows count from 0, which is why Nr 0 is
        // reported as podium 1.
        QTest::newRow("room height Null")
            << "update OrderWP set Height = null where OrderNr = 9 and Nr < 0" << 3 << "высота комнаты";
        QTest::newRow("wall corner Null")
            << "update OrderWPcoord set enx = null where rowid = (select min(rowid) from OrderWPcoord)" << 3
            << "недопустимыми координатами";
        QTest::newRow("podium height row missing")
            << "delete from OrderWP where OrderNr = 9 and Nr = 0" << 3 << "высота подиума 1 не сохранена";
    }
    void damagedRowsLoadWhatTheyCan()
    {
        QFETCH(QString, sql);
        QFETCH(int, heads);
        QFETCH(QString, message);
        addOrderRow(m_base.database(), 9, QStringLiteral("Кузнецов"));
        place(scene(), demo::SuiteProvence, demo::Base600, 0, 0);
        place(scene(), demo::SuiteProvence, demo::Base800, 600, 0);
        place(scene(), demo::SuiteModern, demo::Drawers600, 1400, 0);
        // Two walls and a triangular podium, so the wall and podium cases have rows to damage.
        scene().Walls = {{0, 0, 3000, 0}, {3000, 0, 3000, 2000}};
        scene::Podium p;
        p.X = {0, 500, 500};
        p.Z = {1000, 1000, 1500};
        p.Height = 100;
        scene().Podiums = {p};
        QVERIFY(SaveScene(scene(), 9).ok);
        // The damage is applied after a clean store, directly to the stored rows.
        m_base.database().execute(sql);

        scene::Scene loaded(m_base.workspace());
        const LoadSceneResult r = LoadScene(loaded, 9);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(headCount(loaded), heads);
        // Three cabinet rows were stored, so each cabinet not built counts as one skipped row.
        QCOMPARE(r.rowsSkipped, 3 - heads);
        // Told once, however many rows in a row said the same.
        QVERIFY2(r.messages.filter(message).size() == 1, qPrintable(r.messages.join(QLatin1Char('\n'))));
        QVERIFY(m_shown.isEmpty()); // collected, never shown by the loader
        QVERIFY(!loaded.OrderChanged);
        // The loading flag must be cleared again after a load that met errors.
        QVERIFY(!app::LoadingScene());
    }

    // Rows of kinds this version does not rebuild, and cabinet rows whose object it cannot build
    // (an appliance without a maket, an object with an .x model), come through an open and a store
    // exactly as they were, in their places among the cabinets, with the rows keyed to them; the
    // load says what it keeps and shows nothing.
    void rowsNotRebuiltAreKept()
    {
        addOrderRow(m_base.database(), 12, QStringLiteral("Волков"));
        place(scene(), demo::SuiteProvence, demo::Base600, 0, 0);
        place(scene(), demo::SuiteModern, demo::Drawers600, 600, 0);
        place(scene(), demo::SuiteProvence, demo::Wall600, 0, 0, 0, 1400);
        scene().Walls = {{0, 0, 3000, 0}, {3000, 0, 3000, 2000}};
        std::vector<StoredAccessory> lines(1);
        lines[0].object = demo::FirstAccessory;
        lines[0].quantity = 2;
        lines[0].price = 3.2f;
        QVERIFY(SaveScene(scene(), 12, lines).ok); // Base600, Drawers600, Wall600, the accessory

        // Each inserted row carries reals with fractions, a negative ChangedLR, text with a dot
        // and a null AddNote. These values must come back with the same storage class and literal.
        auto row = [](int type, int object) {
            return QVariantMap{{"Type", type},
                               {"object", object},
                               {"X", 1200},
                               {"Y", -850},
                               {"Z", 300},
                               {"Angle", 90.0},
                               {"Width", 600.0},
                               {"Height", 2450.5},
                               {"Depth", 38.0},
                               {"PlaceHeight", 850.0},
                               {"Price", 61.25},
                               {"CurrencyType", 1},
                               {"AddSum", 4.5},
                               {"Note", "под мойку"},
                               {"Art", "ST38-KS.13"},
                               {"GrpInd", 2},
                               {"InnerNr", 7},
                               {"colordesk", 0x7F7F7C},
                               {"colordesknr", 13},
                               {"ChangedLR", -1},
                               {"AddNote", QVariant()}};
        };
        // Position 0 is an .x model row with two colour rows keyed to it. After this insert, the
        // three cabinets and the accessory sit at positions 1 to 4.
        insertObjRow(m_base.database(), 12, 0, row(scene::SourceXModel, 324));
        insertKeyed(m_base.database(), "OrderXObjlNC", 12, 0,
                    {{"xNamedColor", 0x112233}, {"xRealColor", 0x445566}, {"ColorNr", 5}});
        insertKeyed(m_base.database(), "OrderXObjlNC", 12, 0,
                    {{"xNamedColor", 0x010101}, {"xRealColor", 0x020202}, {"ColorNr", 0}});
        // Boards whose catalogue objects are gone (the loader says so) are kept as they were read.
        insertObjRow(m_base.database(), 12, 2, row(scene::SourceWorktop, 990301));
        insertKeyed(m_base.database(), "OrderDesk", 12, 2,
                    {{"s0", 1}, {"s1", 2}, {"a1", 45.0}, {"r0", 30.0}, {"r1", 12.5}});
        insertObjRow(m_base.database(), 12, 3, row(scene::SourceWallPanel, 990302));
        insertObjRow(m_base.database(), 12, 5, row(20, 311)); // a plinth with its pieces
        insertKeyed(m_base.database(), "OrderLlPiece", 12, 5, {{"PieceLen", 1200.0}});
        insertKeyed(m_base.database(), "OrderLlPiece", 12, 5, {{"PieceLen", 650.5}});
        insertObjRow(m_base.database(), 12, 6, row(scene::KindLlPlugs, 312));
        insertObjRow(m_base.database(), 12, 8,
                     row(scene::SourceCatalogue, 322)); // an appliance without a maket
        insertObjRow(m_base.database(), 12, 9, row(scene::SourceCatalogue, demo::HandleBar)); // an .x model
        // A front colour row keyed to position 9, the handle object's row. It must stay keyed to
        // that row through the load and the store.
        insertKeyed(m_base.database(), "OrderFasade", 12, 9,
                    {{"Part", 1}, {"FrontNr", 3}, {"Color", 0x010203}, {"ColorNr", 0}});
        // The header count is set to the 11 rows now stored, as a program that wrote them would
        // have set it.
        m_base.database().execute(QStringLiteral("update orders set CntObjects = 11 where Nr = 12"));
        const QString before = exactRows(m_base.database(), 12), orderRow = snapshot(m_base.database(), 12);

        scene::Scene loaded(m_base.workspace());
        const LoadSceneResult r = LoadScene(loaded, 12);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(headCount(loaded), 3);
        QCOMPARE(r.rowsRead, 11);
        // Seven of the eleven rows are not rebuilt, and all seven come back in kept.
        QCOMPARE(r.rowsSkipped, 7);
        QCOMPARE(int(r.kept.size()), 7);
        QCOMPARE(int(r.accessories.size()), 1);
        const QStringList said = r.messages.filter(QStringLiteral("сохраняются в заказе без изменений"));
        QVERIFY2(said.size() == 1, qPrintable(r.messages.join(QLatin1Char('\n'))));
        // Counted by kind: one .x row, two boards, one plinth, one plugs row, and two catalogue
        // objects that could not be built.
        for (const char *what :
             {"модели .x — 1", "столешницы, полицы и стеновые панели — 2", "длинномеры — 1",
              "заглушки длинномеров — 1", "объекты, не построенные по каталогу — 2"})
            QVERIFY2(said[0].contains(QString::fromUtf8(what)), qPrintable(said[0]));
        QVERIFY(m_shown.isEmpty());

        // The kept rows are passed back to the store, which writes them among the cabinets in
        // their old places.
        const SaveSceneResult stored = SaveScene(loaded, 12, r.accessories, {}, r.kept);
        QVERIFY2(stored.ok, qPrintable(stored.error));
        QCOMPARE(stored.objectRows, 11);
        // The rows match down to each value's storage class and literal, with the keyed rows still
        // pointing at the right positions.
        QCOMPARE(exactRows(m_base.database(), 12), before);
        QCOMPARE(snapshot(m_base.database(), 12), orderRow);

        // Into another order (a copy of it): the same rows under the new order's number.
        addOrderRow(m_base.database(), 13, QStringLiteral("Волков / 1"));
        QVERIFY(SaveScene(loaded, 13, r.accessories, {}, r.kept).ok);
        QString copied = exactRows(m_base.database(), 13);
        // Each line's first stored value is rewritten from order 13 to 12. After that, the copy
        // must equal the original row for row.
        QCOMPARE(copied.replace(QRegularExpression(QStringLiteral("^(\\w+: )integer:13\\|"),
                                                   QRegularExpression::MultilineOption),
                                QStringLiteral("\\1integer:12|")),
                 before);

        // Opened and stored whole as the title sheet does it, through the order's lines.
        {
            scene::Scene sheet(m_base.workspace());
            // The title sheet's path: it loads the order with its lines, and the lines carry the
            // kept rows themselves.
            OrderLoadResult opened = LoadOrderWithLines(sheet, 12);
            QVERIFY2(opened.ok, qPrintable(opened.error));
            QCOMPARE(int(opened.lines.KeptRows.size()), 7);
            // Rebuilding the lines from the scene must not drop the kept rows.
            ReFillData(sheet, opened.lines); // a rebuild of the lines keeps them
            const StoreOrderResult whole = StoreOrder(m_base.database(), sheet, opened.header, opened.lines);
            QVERIFY2(whole.ok, qPrintable(whole.error));
            QCOMPARE(exactRows(m_base.database(), 12), before);
        }

        // Stored without them (a new order), they are gone.
        QVERIFY(SaveScene(loaded, 13, r.accessories).ok);
        QCOMPARE(m_base.database()
                     .scalar(QStringLiteral("select count(*) from OrderObj where OrderNr = 13"))
                     .toInt(),
                 4);
    }

    // A front's own colour is stored by the front's place in its cabinet; that place does not
    // depend on whether the handles before it could be made.
    void frontNumbersDoNotDependOnHandles()
    {
        addOrderRow(m_base.database(), 14, QStringLiteral("Зайцев"));
        std::vector<int> expected;
        {
            // A normal build gives the front offsets expected of this cabinet. The scene is then
            // cleared for the build without handles.
            const int h = place(scene(), demo::SuiteModern, demo::Drawers600, 600, 0);
            expected = frontOffsets(scene(), h);
            scene().ClearScene();
        }
        QVERIFY(expected.size() >= 3);

        // No handle mesh can be read, not even the default one.
        const QString handles = m_dir->path() + QStringLiteral("/xfiles/doorhandles");
        // The handle mesh directory is renamed inside the temporary base, so no handle mesh can be
        // read. It is renamed back below.
        QVERIFY(QDir().rename(handles, handles + QStringLiteral("-gone")));
        // Clears meshes already read, so the next build has to look for the files again.
        geometry::ClearHandleMeshCache();
        const int head = place(scene(), demo::SuiteModern, demo::Drawers600, 600, 0);
        QVERIFY(head >= 0);
        for (int i = head + 1; i < scene().PartsEnd(head); ++i)
            QVERIFY(scene().SceneObjs[size_t(i)].Kind != scene::KindHandle ||
                    scene().SceneObjs[size_t(i)].Deleted);
        // The fronts keep the same offsets from the head, even though the handle records were not
        // made.
        QCOMPARE(frontOffsets(scene(), head), expected);

        auto colours = catalogue::CollectFrontColors(scene(), head, QSize(200, 200));
        QVERIFY(colours.fronts.size() >= 2);
        colours.fronts[1].front = {0x1020F0, 0};
        colours.fronts[1].frontChanged = true;
        catalogue::ApplyFrontColors(scene(), {colours.fronts[1]});
        // The recoloured front's offset from its head is the place stored for it.
        const int recoloured = colours.fronts[1].record - head;
        QVERIFY(SaveScene(scene(), 14).ok);
        std::vector<int> stored;
        auto rs = m_base.database().query(
            QStringLiteral("select FrontNr from OrderFasade where OrderNr = 14 and Part = 1 order by rowid"));
        for (; !rs->eof(); rs->moveNext())
            stored.push_back(rs->value(0).toInt());
        QCOMPARE(stored, expected);

        // Opened where the handles can be read, the colour is on the same front.
        QVERIFY(QDir().rename(handles + QStringLiteral("-gone"), handles));
        geometry::ClearHandleMeshCache();
        scene::Scene loaded(m_base.workspace());
        const LoadSceneResult r = LoadScene(loaded, 14);
        QVERIFY2(r.ok && r.messages.isEmpty(), qPrintable(r.error + r.messages.join(QLatin1Char('\n'))));
        // The loaded scene holds only this cabinet, at index 0, so an offset is also its index.
        // The colour must be on the recoloured front only.
        for (int offset : expected)
            QCOMPARE(loaded.SceneObjs[size_t(offset)].Color == 0x1020F0, offset == recoloured);
    }

    // A stored and reopened kitchen measures as it did: every record's place, outlines and
    // sketches, and the dimension chains of the plan and the elevations.
    void reopenedKitchenMeasuresAsBefore_data()
    {
        QTest::addColumn<QString>("kitchen");
        QTest::addColumn<bool>("sketches");
        QTest::newRow("demo room") << "demo" << true;
        QTest::newRow("L-shaped, turned, mirrored, resized") << "rich" << true;
        // The "few" kitchen changes sizes by two millimetres, so rounding in the store would show
        // up.
        QTest::newRow("resized by a few millimetres") << "few" << true;
        // A cabinet mirrored before it was resized is rebuilt resized, then mirrored: its sketches
        // list the same drawing in another order.
        QTest::newRow("mirrored, turned and moved after resizing") << "edited" << false;
    }
    void reopenedKitchenMeasuresAsBefore()
    {
        QFETCH(QString, kitchen);
        QFETCH(bool, sketches);
        addOrderRow(m_base.database(), 15, QStringLiteral("Соколов"));
        if (kitchen == QLatin1String("demo")) {
            QString error;
            QVERIFY2(geometry::BuildDemoRoom(scene(), &error), qPrintable(error));
        } else if (kitchen == QLatin1String("rich")) {
            buildRichDesign(scene());
        } else if (kitchen == QLatin1String("edited")) {
            scene().Walls = {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}};
            scene::FinishRoom(scene(), true);
            const int a = place(scene(), demo::SuiteModern, demo::Base600, 300, 300);
            // Cabinet a is mirrored before it is resized. Cabinet b is resized first and then
            // mirrored, so both orders of editing are stored.
            QVERIFY(scene::MirrorLeftRight(scene(), a, true));
            QVERIFY(geometry::ChangeSize(scene(), a, 700, 820, 560).ok());
            const int b = place(scene(), demo::SuiteProvence, demo::Base800, 1200, 300);
            QVERIFY(geometry::ChangeSize(scene(), b, 900, 820, 560).ok());
            QVERIFY(scene::MirrorLeftRight(scene(), b, true));
            const int c = place(scene(), demo::SuiteModern, demo::Tall600, 2000, 300);
            QVERIFY(
                geometry::ChangeSize(scene(), c, 640, float(scene().SceneObjs[size_t(c)].Height), 560).ok());
            turnCabinet(scene(), c, 90);
            const int d = place(scene(), demo::SuiteProvence, demo::Wall600, 1000, 170, 0, 1400);
            // The wall cabinet is turned half round and then resized, so the resize happens on a
            // turned record.
            turnCabinet(scene(), d, 180);
            QVERIFY(
                geometry::ChangeSize(scene(), d, 720, float(scene().SceneObjs[size_t(d)].Height), 300).ok());
            const int e = place(scene(), demo::SuiteModern, demo::CornerBase, 3400, 2400, 270);
            QVERIFY(geometry::ChangeSize(scene(), e, 640, 820, 640).ok());
            // The corner cabinet is placed turned 270 degrees, resized, and then moved. It must
            // come back at the new place.
            scene::PlaceObjectAt(scene(), e, 3350, -0, 2450);
        } else {
            scene().Walls = {{0, 0, 3000, 0}, {3000, 0, 3000, 2500}, {3000, 2500, 0, 2500}, {0, 2500, 0, 0}};
            scene::FinishRoom(scene(), true);
            const int a = place(scene(), demo::SuiteModern, demo::Base600, 300, 300);
            const int b = place(scene(), demo::SuiteModern, demo::Wall600, 300, 170, 0, 1400);
            QVERIFY(geometry::ChangeSize(scene(), a, 602, 820, 560).ok());
            // The wall cabinet is made 2 mm lower than its model, keeping its depth.
            QVERIFY(geometry::ChangeSize(scene(), b, 600, float(scene().SceneObjs[size_t(b)].Height) - 2,
                                         float(scene().SceneObjs[size_t(b)].Depth))
                        .ok());
        }
        // Nothing selected before the store, because the loaded scene comes back with nothing
        // selected and the views are compared whole.
        scene::DeselectAll(scene());
        QVERIFY(SaveScene(scene(), 15).ok);
        scene::Scene loaded(m_base.workspace());
        const LoadSceneResult r = LoadScene(loaded, 15);
        QVERIFY2(r.ok && r.messages.isEmpty(), qPrintable(r.error + r.messages.join(QLatin1Char('\n'))));

        const std::vector<int> a = liveRecords(scene()), b = liveRecords(loaded);
        QCOMPARE(b.size(), a.size());
        for (size_t k = 0; k < a.size(); ++k) {
            const scene::SceneObj &x = scene().SceneObjs[size_t(a[k])], &y = loaded.SceneObjs[size_t(b[k])];
            const QString what = QStringLiteral("record %1 (%2)").arg(k).arg(x.Name);
            // Exact equality: positions, sizes and turns must come back to the millimetre and
            // degree.
            QVERIFY2(x.X == y.X && x.Y == y.Y && x.Z == y.Z, qPrintable(what + QStringLiteral(" position")));
            QVERIFY2(x.Width == y.Width && x.Height == y.Height && x.Depth == y.Depth,
                     qPrintable(what + QStringLiteral(" size")));
            QVERIFY2(x.Quarter == y.Quarter && x.AngleRest == y.AngleRest,
                     qPrintable(what + QStringLiteral(" turn")));
            for (int v = 0; v < scene::ViewCount; ++v) {
                QVERIFY2(x.Views[size_t(v)].Outline == y.Views[size_t(v)].Outline,
                         qPrintable(what + QStringLiteral(" outline %1").arg(v)));
                // The views are compared whole only where the sketches are expected to list their
                // drawing in the same order.
                if (sketches)
                    QVERIFY2(x.Views[size_t(v)] == y.Views[size_t(v)],
                             qPrintable(what + QStringLiteral(" sketch %1").arg(v)));
            }
        }
        QCOMPARE(dimensions(loaded), dimensions(scene()));
    }

    void nullRoomColoursComeFromDefaults()
    {
        // The defaults row gives the colours a load uses when the order's own are null.
        m_base.database().execute(QStringLiteral("update defaults set WallColor = ?, FloorColor = ?"),
                                  {0x111111, 0x222222});
        addOrderRow(m_base.database(), 4, QStringLiteral("Смирнов"));
        scene().WallColor = 0x333333;
        scene().FloorColor = 0x444444;
        QVERIFY(SaveScene(scene(), 4).ok);
        scene::Scene loaded(m_base.workspace());
        QVERIFY(LoadScene(loaded, 4).ok);
        // Colours stored with the order take precedence over the defaults.
        QCOMPARE(loaded.WallColor, 0x333333);
        QCOMPARE(loaded.FloorColor, 0x444444);

        // With only the floor colour null, the floor takes the default while the wall keeps its
        // stored colour.
        m_base.database().execute(QStringLiteral("update orders set FloorColor = null where Nr = 4"));
        QVERIFY(LoadScene(loaded, 4).ok);
        QCOMPARE(loaded.WallColor, 0x333333);
        QCOMPARE(loaded.FloorColor, 0x222222);
        m_base.database().execute(QStringLiteral("update orders set WallColor = null where Nr = 4"));
        QVERIFY(LoadScene(loaded, 4).ok);
        QCOMPARE(loaded.WallColor, 0x111111);
    }

    void loadOfAMissingOrderLeavesTheScene()
    {
        place(scene(), demo::SuiteProvence, demo::Base600, 0, 0);
        scene().OrderChanged = true;
        // Order 4242 has no stored rows or header in the fresh base.
        const LoadSceneResult r = LoadScene(scene(), 4242);
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("4242")));
        // A failed load leaves the scene as it was: the same cabinet, the same changed flag, and
        // the loading flag cleared.
        QCOMPARE(headCount(scene()), 1);
        QVERIFY(scene().OrderChanged);
        QVERIFY(!app::LoadingScene());
    }

    // A process killed while it writes a large order leaves a file that opens with the previous
    // version of the order.
    void killedStoreLeavesThePreviousVersion()
    {
        addOrderRow(m_base.database(), 11, QStringLiteral("Орлов"));
        buildRichDesign(scene());
        QVERIFY(SaveScene(scene(), 11).ok);
        const QString before = snapshot(m_base.database(), 11);
        const QString path = m_base.database().path();
        // The base is closed before the helper starts, so the helper is the only process writing
        // the file.
        m_base.close();

        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        // The helper is this binary itself, given the base's directory, order 11 and 120 cabinets.
        // That is enough rows to reach pages in the file before the halfway step.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--store-child"), m_dir->path(),
                                                              QStringLiteral("11"), QStringLiteral("120")});
        QVERIFY(child.waitForStarted(10000));
        QByteArray out;
        QElapsedTimer t;
        t.start();
        // Collects the helper's output until it reports "mid", exits, or two minutes pass.
        while (!out.contains("mid") && child.state() == QProcess::Running && t.elapsed() < 120000) {
            child.waitForReadyRead(1000);
            out += child.readAllStandardOutput();
        }
        // If "mid" never came, the helper's error output is printed, including its exit message.
        QVERIFY2(out.contains("mid"), child.readAllStandardError().constData());
        // The helper is inside its transaction with changed pages in the file.
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-journal")));
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(10000));
        // A CrashExit confirms that the process was killed rather than returning on its own.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The program opens the file as it was before the store: the left journal is rolled back.
        QVERIFY(openDemoBase(m_base, m_dir->path()));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        QCOMPARE(snapshot(m_base.database(), 11), before);
        m_base.close();
        // The whole file is checked while no connection holds it open.
        db::Database::verify(path); // the whole file is sound
        QVERIFY(openDemoBase(m_base, m_dir->path()));
        QCOMPARE(snapshot(m_base.database(), 11), before);
        scene::Scene loaded(m_base.workspace());
        QVERIFY(LoadScene(loaded, 11).ok);
        // The nine cabinets of the rich design are loaded, not the helper's 120.
        QCOMPARE(headCount(loaded), 9);
    }
};

int main(int argc, char **argv)
{
    // The application object is created before either path, since both the helper's store and the
    // tests build scenes.
    QApplication app(argc, argv);
    // With the helper's flag and its three values, the binary runs the kill test's writer.
    // Otherwise it runs the tests.
    if (argc >= 5 && qstrcmp(argv[1], "--store-child") == 0)
        return storeChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(),
                          QByteArray(argv[4]).toInt());
    SceneStoreTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "scenestore_test.moc"
