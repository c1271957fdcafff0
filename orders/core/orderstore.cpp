#include "orderstore.h"

#include "codes.h"
#include "database.h"
#include "orderload.h"
#include "scene.h"
#include "settings.h"

namespace orders
{

namespace
{

const QString kInsertItem = QStringLiteral(
    "insert into OrderItem (OrderNr, Side, Art, Amnt, Price, AddSum, CurrencyType, Unit, Width, Height, "
    "Depth, LeftRight, Special, CntLeggs, Note) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariant nullReal()
{
    return QVariant(QMetaType::fromType<double>());
}
QVariant nullLong()
{
    return QVariant(QMetaType::fromType<int>());
}

// The line's first scene object (sections 1 and 2), when it has one.
const scene::SceneObj *firstObject(const scene::Scene &scene, const OrderLine &line)
{
    if (line.ObjIdx.empty()) return nullptr;
    const int i = line.ObjIdx.front();
    if (i < 0 || i >= scene.SceneCount()) return nullptr;
    return &scene.SceneObjs[size_t(i)];
}

// The legs of a cabinet: its parts of the two leg kinds.
int legCount(const scene::Scene &scene, int head)
{
    const scene::SceneObj &h = scene.SceneObjs[size_t(head)];
    if (!h.IsHead) return 0;
    int count = 0;
    const int end = scene.PartsEnd(head);
    for (int i = head + 1; i < end; ++i) {
        const scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (!o.Deleted && (o.Kind == scene::KindLegMiddle || o.Kind == scene::KindLegEnd)) ++count;
    }
    return count;
}

void writeItem(db::Database &d, const scene::Scene &scene, qint64 orderNr, int section, const OrderLine &line)
{
    QVariantList row{orderNr,
                     section,
                     line.Art,
                     double(line.Qty),
                     double(line.Price),
                     double(line.AddSum),
                     int(line.CurrencyType),
                     int(line.Unit)};
    const scene::SceneObj *o = section < 3 ? firstObject(scene, line) : nullptr;
    if (o) {
        // 1 left, 2 right (a mirrored cabinet has its orientation swapped), 0 neither.
        const int leftRight = o->Orientation == 1 || o->Orientation == 2 ? o->Orientation : 0;
        row << double(o->Width) << double(o->Height) << double(o->Depth) << leftRight << line.Special
            << legCount(scene, line.ObjIdx.front()) << o->Note;
    } else {
        row << nullReal() << nullReal() << nullReal() << 0 << line.Special << nullLong() << QString();
    }
    d.execute(kInsertItem, row);
}

} // namespace

std::vector<StoredAccessory> UserAccessories(const OrderLines &lines)
{
    std::vector<StoredAccessory> result;
    for (const OrderLine &l : lines.section(3).Lines) {
        if (l.Special || l.ObjIdx.empty()) continue;
        StoredAccessory a;
        a.object = l.ObjIdx.front();
        a.quantity = l.Qty;
        a.price = l.Price;
        a.addSum = l.AddSum;
        a.unit = l.Unit;
        a.currencyType = l.CurrencyType;
        a.art = l.Art;
        a.name = l.Name;
        a.groupName = l.GroupName;
        result.push_back(a);
    }
    return result;
}

StoreOrderResult StoreOrder(db::Database &database, const scene::Scene &scene, OrderHeader &header,
                            const OrderLines &lines, const StoreProgress &progress)
{
    StoreOrderResult result;
    // Worked on a copy: a failed store leaves the caller's header (its Nr and Num) as it was.
    OrderHeader h = header;
    for (int s = 0; s < 3; ++s) {
        const SectionLines &sec = lines.Sections[size_t(s)];
        h.add[size_t(s)] = {sec.AddNr, sec.AddRate, sec.AddSum};
        h.dis[size_t(s)] = {sec.DisNr, sec.DisRate, sec.DisSum};
    }
    h.wallColor = qint32(scene.WallColor);
    h.floorColor = qint32(scene.FloorColor);
    try {
        db::Transaction tr(database);
        WriteOrderHeader(database, h);
        const SaveSceneResult stored =
            SaveScene(database, scene, h.nr, UserAccessories(lines), progress, lines.KeptRows);
        if (!stored.ok) throw db::DbError(stored.error);
        h.cntObjects = stored.objectRows;
        result.left = stored.left;
        database.execute(QStringLiteral("delete from OrderItem where OrderNr = ?"), {h.nr});
        for (int s = 1; s <= 3; ++s)
            for (const OrderLine &line : lines.section(s).Lines)
                writeItem(database, scene, h.nr, s, line);
        tr.commit();
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
        result.left.clear();
        return result;
    }
    header = h;
    result.objectRows = h.cntObjects;
    result.ok = true;
    return result;
}

CopyOrderResult CopyOrder(scene::Scene &scene, qint64 nr, const QDate &today,
                          const std::function<void()> &beforeStore)
{
    CopyOrderResult result;
    const OrderLoadResult loaded = LoadOrderWithLines(scene, nr);
    if (!loaded.ok) {
        result.error = loaded.error;
        return result;
    }
    result.messages = loaded.messages;
    db::Database *database = db::current();
    if (!database) {
        result.error = QStringLiteral("База данных не открыта");
        return result;
    }
    OrderHeader header = DeriveOrderHeader(loaded.header, scene.session(), today);
    if (beforeStore) beforeStore();
    const StoreOrderResult stored = StoreOrder(*database, scene, header, loaded.lines);
    if (!stored.ok) {
        result.error = QStringLiteral("Заказ не сохранён: ") + stored.error;
        return result;
    }
    result.header = header;
    result.ok = true;
    return result;
}

} // namespace orders
