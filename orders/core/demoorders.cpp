#include "demoorders.h"

#include "cataloguereader.h"
#include "changesize.h"
#include "database.h"
#include "democatalogue.h"
#include "demoroom.h"
#include "designcommands.h"
#include "desk.h"
#include "llitem.h"
#include "longlength.h"
#include "maketloader.h"
#include "orderheader.h"
#include "orderlines.h"
#include "orderstore.h"
#include "room.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"
#include "xcolorset.h"
#include "xobject.h"

#include <QDate>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace orders
{

namespace demo = geometry::demo;

namespace
{

// The plan rectangle a cabinet takes up against its walls (its footprint), absolute mm.
QRectF planOf(const scene::SceneObj &h)
{
    double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
    for (const auto &c : h.Footprint) {
        x0 = std::min(x0, double(h.X + c[0]));
        x1 = std::max(x1, double(h.X + c[0]));
        z0 = std::min(z0, double(h.Z + c[1]));
        z1 = std::max(z1, double(h.Z + c[1]));
    }
    return QRectF(QPointF(x0, z0), QPointF(x1, z1));
}

// A cabinet of the suite whose plan rectangle has its left back corner at (left, back); turned, its
// back goes to the wall on its left (the left wall of the room) as a showroom would stand it.
int place(scene::Scene &s, int suite, int offset, double left, double back, bool backToLeftWall = false,
          float placeHeight = 0)
{
    const int head = geometry::LoadCatalogueObject(
                         s, demo::object(suite, offset),
                         scene::Placement{0, -placeHeight, 0, placeHeight, backToLeftWall ? 90.f : 0.f})
                         .index;
    if (head < 0) return head;
    if (backToLeftWall) {
        // The back edge of the footprint runs from its corner 0 to 1: it must lie at the left.
        const scene::SceneObj &h = s.SceneObjs[size_t(head)];
        const double backX = (h.Footprint[0][0] + h.Footprint[1][0]) / 2;
        if (backX > planOf(h).center().x() - h.X) scene::TurnObject(s, head, 180);
    }
    const scene::SceneObj &h = s.SceneObjs[size_t(head)];
    const QRectF p = planOf(h);
    scene::PlaceObjectAt(s, head, h.X + int(std::lround(left - p.left())), h.Y,
                         h.Z + int(std::lround(back - p.top())));
    return head;
}

// The union of the cabinets' plan rectangles.
QRectF planOf(const scene::Scene &s, std::initializer_list<int> heads)
{
    QRectF r;
    for (int h : heads)
        r = r.isNull() ? planOf(s.SceneObjs[size_t(h)]) : r.united(planOf(s.SceneObjs[size_t(h)]));
    return r;
}

// A worktop of the catalogue object whose back edge runs from (x0, z0) to (x1, z1), as the
// worktop dialog makes it from a dragged line: edged at both ends and along its front with the
// edging material named borderName.
bool addWorktop(scene::Scene &s, int objectNr, double x0, double z0, double x1, double z1,
                const QString &borderName, QString *error)
{
    geometry::DeskEditor editor(s);
    geometry::DeskRefusal refusal;
    if (!editor.NewObject(objectNr, x0, z0, x1, z1, &refusal)) {
        if (error) *error = refusal.text.isEmpty() ? QStringLiteral("Столешница не построена") : refusal.text;
        return false;
    }
    for (size_t k = 0; k < editor.borders().size(); ++k)
        if (editor.borders()[k].name == borderName) editor.setBorder(int(k));
    editor.setEdge(5, true);
    try {
        editor.Ok();
    } catch (const std::exception &e) {
        if (error) *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// A long-length item drawn as a chain through the points, as the drawing tool draws it: the
// pieces one after the other with the corner element between each two, a railing's holders and
// joints once the next piece has trimmed its piece, then the cut lengths and the end plugs.
bool addChain(scene::Scene &s, int objectNr, int type, const std::vector<QPointF> &points, QString *error)
{
    geometry::LongLengthMaker m(s);
    if (!m.MakeChain(objectNr, type, points).empty()) return true;
    if (error) *error = QStringLiteral("Длинномер %1 демонстрационного заказа не построен").arg(objectNr);
    return false;
}

// The appliances of the demo kitchen, drawn by the demo catalogue's .x models: the sink in the sink
// cabinet's worktop; along the right wall the fridge and a free-standing oven with the hob on it
// and the hood above, their backs to the wall; the fridge's front in a colour of its own. An
// appliance the catalogue does not hold (or whose mesh is missing) is left out.
void addAppliances(scene::Scene &s)
{
    enum { Sink = 601, Hob = 602, Oven = 603, Fridge = 604, Hood = 605 };
    auto load = [&s](int object, float placeHeight = geometry::ModelPlaceHeight) {
        const std::optional<scene::CatalogueObject> o = s.workspace().catalogue().object(object);
        if (!o || !o->hasModel) return -1;
        return geometry::LoadXObject(s, object, {0, 0, 0, placeHeight, 0}).index;
    };
    // Stands the object with its plan rectangle's left back corner at (left, back), at its mounting
    // height; turned, its back goes to the right wall.
    auto put = [&s](int i, double left, double back, bool backToRightWall) {
        if (backToRightWall) {
            scene::TurnObject(s, i, 90);
            const scene::SceneObj &o = s.SceneObjs[size_t(i)];
            const double backX = (o.Footprint[0][0] + o.Footprint[1][0]) / 2;
            if (backX < planOf(o).center().x() - o.X) scene::TurnObject(s, i, 180);
        }
        const scene::SceneObj &o = s.SceneObjs[size_t(i)];
        const QRectF p = planOf(o);
        scene::PlaceObjectAt(s, i, o.X + int(std::lround(left - p.left())), -int(std::lround(o.PlaceHeight)),
                             o.Z + int(std::lround(back - p.top())));
    };
    for (int i = 0; i < s.SceneCount(); ++i) {
        const scene::SceneObj &c = s.SceneObjs[size_t(i)];
        if (c.Deleted || c.IsPart || c.Object != demo::object(demo::SuiteModern, demo::Sink600)) continue;
        const QRectF cabinet = planOf(c);
        const int sink = load(Sink);
        if (sink >= 0) {
            const QRectF p = planOf(s.SceneObjs[size_t(sink)]);
            put(sink, cabinet.center().x() - p.width() / 2, cabinet.center().y() - p.height() / 2, false);
        }
        break;
    }
    const double right = s.RoomMaxX;
    double z = s.RoomMinZ + 650; // clear of the tall housing at the end of the back run
    const int fridge = load(Fridge);
    if (fridge >= 0) {
        put(fridge, right - planOf(s.SceneObjs[size_t(fridge)]).height(), z, true);
        z = planOf(s.SceneObjs[size_t(fridge)]).bottom() + 20;
        if (const scene::XColorSet *set = geometry::XColorSetOf(s, fridge); set && !set->Slots.empty()) {
            int named = set->Slots.front().NamedColor;
            for (const scene::XColorSlot &slot : set->Slots)
                if (slot.NamedColor == 2) named = 2; // "Фасад"
            geometry::ApplyNamedColors(s, fridge, {{named, geometry::PackedColor(0x2A2AA0), 0}}); // wine red
        }
    }
    const int oven = load(Oven);
    if (oven < 0) return;
    put(oven, right - planOf(s.SceneObjs[size_t(oven)]).height(), z, true);
    const QRectF cooker = planOf(s.SceneObjs[size_t(oven)]);
    const scene::SceneObj &o = s.SceneObjs[size_t(oven)];
    const float ovenTop = o.PlaceHeight + float(o.Height);
    for (const auto &[object, height] :
         {std::pair{int(Hob), ovenTop}, {int(Hood), geometry::ModelPlaceHeight}}) {
        const int i = load(object, height);
        if (i < 0) continue;
        const QRectF p = planOf(s.SceneObjs[size_t(i)]);
        // Turned, the plan's width runs along the wall: centred on the cooker.
        put(i, right - p.height(), cooker.center().y() - p.width() / 2, true);
    }
}

// The order's lines as the title sheet builds them (with the accessory lines and the section's
// addition and discount), stored whole.
bool store(db::Database &database, OrderHeader &h, const scene::Scene &s,
           const std::vector<StoredAccessory> &acc, QString *error)
{
    OrderLines lines;
    for (int k = 0; k < 3; ++k) {
        SectionLines &sec = lines.Sections[size_t(k)];
        sec.AddNr = h.add[size_t(k)].nr;
        sec.AddRate = h.add[size_t(k)].rate;
        sec.DisNr = h.dis[size_t(k)].nr;
        sec.DisRate = h.dis[size_t(k)].rate;
    }
    SectionLines &third = lines.section(3);
    for (const StoredAccessory &a : acc)
        third.Lines.push_back(
            StoredAccessoryLine(database, a.object, a.quantity, a.price, a.addSum, a.unit, a.currencyType));
    ReFillData(s, lines);
    SortLines(third);
    CalcTotals(lines, s.session().CurrRate);
    const StoreOrderResult r = StoreOrder(database, s, h, lines);
    if (!r.ok && error) *error = r.error;
    return r.ok;
}

} // namespace

bool BuildDemoCornerKitchen(scene::Scene &s, QString *error)
{
    s.ClearScene();
    s.GridStep = 20;
    s.RoomHeight = 2700;
    scene::MakeRectRoom(s, 3000, 2400);
    // An L along the back and the left wall: the corner cabinet stands in their corner with its
    // cut front towards the room; the cabinets of both legs stand against the walls and each
    // other, the wall cabinets above them.
    const double left = s.RoomMinX, back = s.RoomMinZ;
    // Each cabinet goes where the one before it ends.
    auto planAt = [&s](int head) { return head >= 0 ? planOf(s.SceneObjs[size_t(head)]) : QRectF(); };
    const int corner = place(s, demo::SuiteProvence, demo::CornerBase, left, back);
    const int base = place(s, demo::SuiteProvence, demo::Base600, planAt(corner).right(), back);
    const int wide = place(s, demo::SuiteProvence, demo::Base800, planAt(base).right(), back);
    const int side = place(s, demo::SuiteProvence, demo::Base600, left, planAt(corner).bottom(), true);
    // The wall cabinets make the same L above, the first one over the corner.
    const int wall1 = place(s, demo::SuiteProvence, demo::Wall600, left, back, false, 1400);
    const int wall2 = place(s, demo::SuiteProvence, demo::Wall600, left, planAt(wall1).bottom(), true, 1400);
    if (corner < 0 || base < 0 || wide < 0 || side < 0 || wall1 < 0 || wall2 < 0) {
        if (error) *error = QStringLiteral("Шкафы демонстрационного заказа не построены");
        return false;
    }
    // The last cabinet of the back leg is made wider; it grows away from its neighbour.
    const geometry::ResizeResult r = geometry::ChangeSize(
        s, wide, 850, float(s.SceneObjs[size_t(wide)].Height), float(s.SceneObjs[size_t(wide)].Depth));
    if (!r.ok()) {
        if (error) *error = r.reason;
        return false;
    }
    // A worktop over each leg (the back one over the corner), the plinth along the floor
    // cabinets' fronts, a cornice on the wall cabinets and a railing on the
    // walls above the worktops.
    const QRectF b = planAt(base), w = planAt(wide), sd = planAt(side), w1 = planAt(wall1),
                 w2 = planAt(wall2);
    const double front = b.bottom(), sideFront = sd.right();
    const QString abs = QStringLiteral("АБС 1 мм");
    const double off = 50; // the railing's line off the walls: its holders reach back to them
    if (!addWorktop(s, demo::worktop(1, false, false), left, back, w.right(), back, abs, error) ||
        !addWorktop(s, demo::worktop(1, false, false), left, sd.bottom(), left, back + 600, abs, error) ||
        !addChain(s, demo::Plinth2000, scene::LlBottomPlinth,
                  {{w.right(), front}, {sideFront, front}, {sideFront, sd.bottom()}}, error) ||
        !addChain(s, demo::Cornice2000, scene::LlTopPlinth,
                  {{w1.right(), w1.bottom()}, {w2.right(), w1.bottom()}, {w2.right(), w2.bottom()}}, error) ||
        !addChain(s, demo::Railing, scene::LlRailing,
                  {{left + off, sd.bottom() - 60}, {left + off, back + off}, {w.right() - 60, back + off}},
                  error))
        return false;
    scene::DeselectAll(s);
    return true;
}

bool StoreDemoOrders(scene::Workspace &workspace, QString *error)
{
    db::Database *database = &workspace.database();
    // The demo orders are priced in their own session; the scenes work on the workspace's base
    // with its makers.
    app::Session session = workspace.session();
    session.DesignerNr = 1;
    session.DefaultPriceList = 1;
    session.PriceList = 1;
    scene::Workspace demo(*database, session);
    demo.setBuilders(&workspace.builders());
    demo.setReporter(&workspace.reporter());
    const RoomDefaults room = ReadRoomDefaults(*database);
    const QDate today = QDate::currentDate();

    {
        scene::Scene s(demo);
        if (!geometry::BuildDemoRoom(s, error)) return false;
        // The base run gets a worktop to the wall and a plinth along its front; a cornice runs on
        // the wall cabinets and on over the tall housing, longer than the longest cornice stock.
        QRectF run, top;
        for (int i = 0; i < s.SceneCount(); ++i) {
            const scene::SceneObj &o = s.SceneObjs[size_t(i)];
            if (o.Deleted || o.IsPart || o.Source != scene::SourceCatalogue) continue;
            if (o.ObjType == 1) run = run.isNull() ? planOf(o) : run.united(planOf(o));
            if (o.ObjType == 2 || o.ObjType == 3) top = top.isNull() ? planOf(o) : top.united(planOf(o));
        }
        double wallFront = top.top();
        for (const scene::SceneObj &o : s.SceneObjs)
            if (!o.Deleted && !o.IsPart && o.Source == scene::SourceCatalogue && o.ObjType == 2)
                wallFront = std::max(wallFront, planOf(o).bottom());
        const double back = s.RoomMinZ;
        if (!addWorktop(s, demo::worktop(0, false, true), run.left(), back, run.right(), back,
                        QStringLiteral("ПВХ 2 мм"), error) ||
            !addChain(s, demo::Plinth3000, scene::LlBottomPlinth,
                      {{run.left(), run.bottom()}, {run.right(), run.bottom()}}, error) ||
            !addChain(s, demo::Cornice3000, scene::LlTopPlinth,
                      {{top.left(), wallFront}, {top.right(), wallFront}}, error))
            return false;
        addAppliances(s);
        scene::DeselectAll(s);
        OrderHeader h = NewOrderHeader(session, room, today);
        h.name = QStringLiteral("Демонстрационная кухня");
        h.addr = QStringLiteral("ул. Садовая, 14");
        h.wallColor = s.WallColor;
        h.floorColor = s.FloorColor;
        if (!store(*database, h, s, {}, error)) return false;
    }
    {
        session.PriceList = session.DefaultPriceList = 2;
        scene::Scene s(demo);
        if (!BuildDemoCornerKitchen(s, error)) return false;
        OrderHeader h = NewOrderHeader(session, room, today);
        h.name = QStringLiteral("Угловая кухня (демонстрация)");
        h.phone = QStringLiteral("555-01-24");
        h.add[0] = {2, 10, 0}; // "Срочный заказ"
        h.dis[2] = {6, 3, 0};  // "Оптовая фурнитура"
        StoredAccessory handle;
        handle.object = demo::HandleBar;
        handle.quantity = 4;
        handle.unit = 1;
        handle.price = demo.catalogue().price(2, demo::HandleBar).price;
        if (!store(*database, h, s, {handle}, error)) return false;
    }
    return true;
}

} // namespace orders
