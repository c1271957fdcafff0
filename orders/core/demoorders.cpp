#include "demoorders.h"

#include "changesize.h"
#include "database.h"
#include "democatalogue.h"
#include "demoroom.h"
#include "maketloader.h"
#include "orderheader.h"
#include "orderlines.h"
#include "orderstore.h"
#include "room.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "utilities.h"

#include <QDate>

namespace orders
{

namespace demo = geometry::demo;

namespace
{

int place(scene::Scene &s, int suite, int offset, float x, float z, float angle = 0, float placeHeight = 0)
{
    return geometry::LoadCatalogueObject(s, demo::object(suite, offset),
                                         scene::Placement{x, -placeHeight, z, placeHeight, angle})
        .index;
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
            StoredAccessoryLine(a.object, a.quantity, a.price, a.addSum, a.unit, a.currencyType));
    ReFillData(s, lines);
    SortLines(third);
    CalcTotals(lines, s.session().CurrRate);
    const StoreOrderResult r = StoreOrder(database, s, h, lines);
    if (!r.ok && error) *error = r.error;
    return r.ok;
}

} // namespace

bool StoreDemoOrders(QString *error)
{
    db::Database *database = db::current();
    if (!database) {
        if (error) *error = QStringLiteral("База данных не открыта");
        return false;
    }
    app::Session session = app::session();
    session.DesignerNr = 1;
    session.DefaultPriceList = 1;
    session.PriceList = 1;
    const RoomDefaults room = ReadRoomDefaults(*database);
    const QDate today = QDate::currentDate();

    {
        scene::Scene s(&session);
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
        scene::Scene s(&session);
        s.Walls = {{0, 0, 4000, 0},          {4000, 0, 4000, 2000}, {4000, 2000, 2000, 2000},
                   {2000, 2000, 2000, 3500}, {2000, 3500, 0, 3500}, {0, 3500, 0, 0}};
        s.RoomWallCount = 6;
        scene::FinishRoom(s, true);
        s.RoomHeight = 2700;
        const int corner = place(s, demo::SuiteProvence, demo::CornerBase, 3500, 500);
        place(s, demo::SuiteProvence, demo::Base600, 700, 300);
        place(s, demo::SuiteProvence, demo::Base600, 1300, 300);
        const int wide = place(s, demo::SuiteProvence, demo::Base800, 2100, 300);
        place(s, demo::SuiteProvence, demo::Wall600, 700, 170, 0, 1400);
        place(s, demo::SuiteProvence, demo::Wall600, 1300, 170, 0, 1400);
        if (corner < 0 || wide < 0) {
            if (error) *error = QStringLiteral("Шкафы демонстрационного заказа не построены");
            return false;
        }
        const geometry::ResizeResult r = geometry::ChangeSize(
            s, wide, 850, float(s.SceneObjs[size_t(wide)].Height), float(s.SceneObjs[size_t(wide)].Depth));
        if (!r.ok()) {
            if (error) *error = r.reason;
            return false;
        }
        OrderHeader h = NewOrderHeader(session, room, today);
        h.name = QStringLiteral("Угловая кухня (демонстрация)");
        h.phone = QStringLiteral("555-01-24");
        h.add[0] = {2, 10, 0}; // "Срочный заказ"
        h.dis[2] = {6, 3, 0};  // "Оптовая фурнитура"
        StoredAccessory handle;
        handle.object = demo::HandleBar;
        handle.quantity = 4;
        handle.unit = 1;
        handle.price = float(app::NzD(
            database->scalar(QStringLiteral("select Price from price where PriceGroup = ? and Object = ?"),
                             {2, demo::HandleBar})));
        if (!store(*database, h, s, {handle}, error)) return false;
    }
    return true;
}

} // namespace orders
