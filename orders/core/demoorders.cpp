#include "demoorders.h"

#include "cataloguereader.h"
#include "changesize.h"
#include "database.h"
#include "democatalogue.h"
#include "demoroom.h"
#include "designcommands.h"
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

#include <QDate>
#include <QRectF>
#include <algorithm>
#include <cmath>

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
