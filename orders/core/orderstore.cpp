/*
 * Writes an order into the database and copies stored orders. StoreOrder writes the header row,
 * then the scene through SaveScene, then deletes and rewrites the order's OrderItem rows, all
 * inside one db::Transaction, and updates the caller's header only after the commit.
 * CopyOrderToBase reads every row of an order from the tables in kCopiedTables and checks the
 * target's catalogue for the objects the order uses before it writes anything into the target,
 * giving the copy a new Nr and Num. CopyOrder loads a stored order into the scene and stores a
 * derived header with the loaded lines through StoreOrder.
 */
#include "orderstore.h"

#include "cataloguereader.h"
#include "codes.h"
#include "database.h"
#include "orderload.h"
#include "scene.h"
#include "schema.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

#include <algorithm>

namespace orders
{

namespace
{

const QString kInsertItem = QStringLiteral(
    "insert into OrderItem (OrderNr, Side, Art, Amnt, Price, AddSum, CurrencyType, Unit, Width, Height, "
    "Depth, LeftRight, Special, CntLeggs, Note) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Null values that still carry a type, double here and int below, bound for the size and leg
// columns of a line without a scene object.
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
    // An empty ObjIdx or an index outside the scene gives no object, so writeItem writes null
    // sizes instead of reading out of range.
    if (line.ObjIdx.empty()) return nullptr;
    const int i = line.ObjIdx.front();
    if (i < 0 || i >= scene.SceneCount()) return nullptr;
    return &scene.SceneObjs[size_t(i)];
}

// The legs of a cabinet: its parts of the two leg kinds.
int legCount(const scene::Scene &scene, int head)
{
    // head must be a valid scene index; the parts counted are the objects after it up to
    // PartsEnd(head), skipping deleted ones.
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
    // The first eight values follow the column order of kInsertItem; both branches below append
    // the remaining seven in the same order.
    QVariantList row{orderNr,
                     section,
                     line.Art,
                     double(line.Qty),
                     double(line.Price),
                     double(line.AddSum),
                     int(line.CurrencyType),
                     int(line.Unit)};
    // Section 3 lines never take sizes from the scene, even when ObjIdx names an object.
    const scene::SceneObj *o = section < 3 ? firstObject(scene, line) : nullptr;
    if (o) {
        // 1 left, 2 right (a mirrored cabinet has its orientation swapped), 0 neither.
        const int leftRight = o->Orientation == 1 || o->Orientation == 2 ? o->Orientation : 0;
        row << double(o->Width) << double(o->Height) << double(o->Depth) << leftRight << line.Special
            << legCount(scene, line.ObjIdx.front()) << o->Note;
    } else {
        // Without an object: null sizes, LeftRight 0, a null leg count and an empty note; Special
        // is still written.
        row << nullReal() << nullReal() << nullReal() << 0 << line.Special << nullLong() << QString();
    }
    d.execute(kInsertItem, row);
}

} // namespace

std::vector<StoredAccessory> UserAccessories(const OrderLines &lines)
{
    std::vector<StoredAccessory> result;
    for (const OrderLine &l : lines.section(3).Lines) {
        // Special lines and lines with no scene object are skipped; only the line's first object
        // index is kept.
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
    // Sections[0..2] fill add and dis in the same positions, so the header carries the additions
    // and discounts the lines hold.
    for (int s = 0; s < 3; ++s) {
        const SectionLines &sec = lines.Sections[size_t(s)];
        h.add[size_t(s)] = {sec.AddNr, sec.AddRate, sec.AddSum};
        h.dis[size_t(s)] = {sec.DisNr, sec.DisRate, sec.DisSum};
    }
    h.wallColor = qint32(scene.WallColor);
    h.floorColor = qint32(scene.FloorColor);
    try {
        // Header, scene and items are all written under tr; a throw before commit leaves tr
        // uncommitted and reaches the catches below.
        db::Transaction tr(database);
        WriteOrderHeader(database, h);
        const SaveSceneResult stored =
            SaveScene(database, scene, h.nr, UserAccessories(lines), progress, lines.KeptRows);
        // A scene failure is rethrown as DbError so it leaves through the same catch as a database
        // error.
        if (!stored.ok) throw db::DbError(stored.error);
        h.cntObjects = stored.objectRows;
        result.left = stored.left;
        // Existing items are removed first, so a stored order's lines are replaced rather than
        // added to; sections 1 to 3 are then written in that order.
        database.execute(QStringLiteral("delete from OrderItem where OrderNr = ?"), {h.nr});
        for (int s = 1; s <= 3; ++s)
            for (const OrderLine &line : lines.section(s).Lines)
                writeItem(database, scene, h.nr, s, line);
        tr.commit();
    } catch (const db::DbError &e) {
        // Another program held the base longer than the engine waits: nothing was written and the
        // same store may be tried again.
        result.busy = e.busy();
        result.error = e.message();
        // left is cleared on failure, since it described a scene store that was not committed.
        result.left.clear();
        return result;
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
        result.left.clear();
        return result;
    }
    // Reached only after the commit, so the caller's header changes only when the store succeeded.
    header = h;
    result.objectRows = h.cntObjects;
    result.ok = true;
    return result;
}

namespace
{

// The tables of an order, its row first, and the field that names the order in each.
const char *const kCopiedTables[] = {"orders",       "OrderObj",  "OrderItem",    "OrderFasade", "OrderWP",
                                     "OrderWPcoord", "OrderDesk", "OrderLlPiece", "OrderXObjlNC"};

QString orderKey(const db::TableDef &t)
{
    // The orders row is keyed by Nr, every other copied table by OrderNr; the name is compared
    // without case.
    return t.name.compare(QLatin1String("orders"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Nr")
                                                                             : QStringLiteral("OrderNr");
}

// The catalogue objects the stored order refers to: its rows' objects and their handles.
std::vector<qint64> objectsOfOrder(db::Database &source, qint64 nr)
{
    std::vector<qint64> objects;
    // Each OrderObj row may name up to three catalogue objects; values of 0 or less are skipped,
    // and each object is kept once, in the order first met.
    auto rs = source.query(QStringLiteral("select object, dhandlebig, dhandlelittle from OrderObj where "
                                          "OrderNr = ? order by rowid"),
                           {nr});
    for (; !rs->eof(); rs->moveNext())
        for (int c = 0; c < 3; ++c) {
            const qint64 object = app::NzL(rs->value(c));
            if (object > 0 && std::find(objects.begin(), objects.end(), object) == objects.end())
                objects.push_back(object);
        }
    return objects;
}

} // namespace

CopyToBaseResult CopyOrderToBase(db::Database &source, db::Database &target, qint64 nr)
{
    CopyToBaseResult result;
    try {
        // A missing order is reported before any table is read or the target touched.
        if (source.scalar(QStringLiteral("select count(*) from orders where Nr = ?"), {nr}).toLongLong() ==
            0) {
            result.error = QStringLiteral("Заказ № %1 не найден").arg(nr);
            return result;
        }
        // Everything is read before the target is touched.
        struct Rows {
            const db::TableDef *table;
            QStringList fields;
            std::vector<QVariantList> rows;
        };
        std::vector<Rows> read;
        // A table without a schema description throws, ending the copy before anything is written
        // to the target.
        for (const char *name : kCopiedTables) {
            const db::TableDef *t = db::findTable(QLatin1String(name));
            if (!t) throw db::DbError(QStringLiteral("Нет описания таблицы %1").arg(QLatin1String(name)));
            Rows r{t, {}, {}};
            for (const db::FieldDef &f : t->fields)
                r.fields << f.name;
            QStringList quoted;
            for (const QString &f : r.fields)
                quoted << db::quoteName(f);
            // Columns come from the schema description, and rows are read in rowid order so the
            // copy keeps their order.
            auto rs = source.query(QStringLiteral("select %1 from %2 where %3 = ? order by rowid")
                                       .arg(quoted.join(QStringLiteral(", ")), db::quoteName(t->name),
                                            db::quoteName(orderKey(*t))),
                                   {nr});
            for (; !rs->eof(); rs->moveNext()) {
                QVariantList row;
                for (int c = 0; c < r.fields.size(); ++c)
                    row << rs->value(c);
                r.rows.push_back(std::move(row));
            }
            read.push_back(std::move(r));
        }
        scene::CatalogueReader sourceCatalogue(source), targetCatalogue(target);
        for (qint64 object : objectsOfOrder(source, nr)) {
            // An object the target already has needs nothing more; only objects the source has and
            // the target lacks are listed.
            if (targetCatalogue.object(std::int32_t(object))) continue;
            const std::optional<scene::CatalogueObject> o = sourceCatalogue.object(std::int32_t(object));
            // An object the source lacks as well is no reason to stop: the order misses it either way.
            if (!o) continue;
            result.missing.push_back({object, o->name});
        }
        // Any listed object stops the copy, with each named as its number and name, e.g. "№ 12
        // «…»", and the target stays untouched.
        if (!result.missing.empty()) {
            QStringList names;
            for (const NeededObject &o : result.missing)
                names << QStringLiteral("№ %1 «%2»").arg(o.nr).arg(o.name);
            result.error = QStringLiteral("В базе, куда копируется заказ, нет объектов каталога: ") +
                           names.join(QStringLiteral(", "));
            return result;
        }

        db::Transaction tr(target);
        // The copy's Nr and number come from the target's own keys, not from the source.
        const qint64 newNr = target.newKey(QStringLiteral("orders"));
        const qint64 newNum = NextOrderNum(target);
        for (const Rows &r : read) {
            const QString key = orderKey(*r.table);
            QStringList quoted, marks;
            for (const QString &f : r.fields) {
                quoted << db::quoteName(f);
                marks << QStringLiteral("?");
            }
            const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                    .arg(db::quoteName(r.table->name), quoted.join(QStringLiteral(", ")),
                                         marks.join(QStringLiteral(", ")));
            const bool orderRow = key == QLatin1String("Nr");
            // row is taken by value, so the rows held in read stay as read; the key field gets
            // newNr in every table, while Num is replaced only in the orders row, e.g. order Nr 17
            // copied where the next key is 40 gives the orders row Nr 40 and every OrderObj row
            // OrderNr 40.
            for (QVariantList row : r.rows) {
                for (int c = 0; c < r.fields.size(); ++c) {
                    if (r.fields[c].compare(key, Qt::CaseInsensitive) == 0)
                        row[c] = newNr;
                    else if (orderRow && r.fields[c].compare(QLatin1String("Num"), Qt::CaseInsensitive) == 0)
                        row[c] = newNum;
                }
                target.execute(sql, row);
            }
        }
        tr.commit();
        // Filled only after the commit, so a failed copy returns ok false with nr and num left at
        // 0.
        result.nr = newNr;
        result.num = newNum;
        result.ok = true;
    } catch (const db::DbError &e) {
        result.error = QStringLiteral("Заказ не скопирован: ") + e.message();
    } catch (const std::exception &e) {
        result.error = QStringLiteral("Заказ не скопирован: ") + QString::fromUtf8(e.what());
    }
    return result;
}

CopyOrderResult CopyOrder(scene::Scene &scene, qint64 nr, const QDate &today,
                          const std::function<void()> &beforeStore)
{
    CopyOrderResult result;
    const OrderLoadResult loaded = LoadOrderWithLines(scene, nr);
    // A failed load stops here, so nothing is stored and beforeStore is not called.
    if (!loaded.ok) {
        result.error = loaded.error;
        return result;
    }
    result.messages = loaded.messages;
    db::Database &database = scene.workspace().database();
    // The derived header is stored with the lines as loaded, so the new order repeats the stored
    // order's lines under a new header.
    OrderHeader header = DeriveOrderHeader(loaded.header, scene.session(), today);
    if (beforeStore) beforeStore();
    const StoreOrderResult stored = StoreOrder(database, scene, header, loaded.lines);
    if (!stored.ok) {
        result.error = QStringLiteral("Заказ не сохранён: ") + stored.error;
        return result;
    }
    result.header = header;
    result.ok = true;
    return result;
}

} // namespace orders
