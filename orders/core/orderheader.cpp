/*
 * Reads, starts and writes an order's header row and the room defaults. The read paths turn Null,
 * zero and out-of-range stored values into usable ones. WriteOrderHeader builds a field list and a
 * parallel value list, then runs them as an insert or an update, giving a new order its Nr and
 * Num. sec builds the per-section column names that reading and writing share.
 */
#include "orderheader.h"

#include "database.h"
#include "orderlines.h"
#include "settings.h"
#include "utilities.h"

namespace orders
{

namespace
{

// Columns number sections from 1: sec("add%1rate", 0) gives "add1rate".
QString sec(const char *field, int s)
{
    return QString::fromLatin1(field).arg(s + 1);
}

QVariant dateOrNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Accepts a date, a date-time, or text whose first ten characters form an ISO date; anything else
// gives an invalid date.
QDate readDate(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

RoomDefaults ReadRoomDefaults(db::Database &database)
{
    RoomDefaults r;
    auto rs = database.query(
        QStringLiteral("select roomlen, roomwid, roomhei, WallColor, FloorColor from defaults"));
    // Without a defaults row, every value keeps its struct default.
    if (rs->eof()) return r;
    // A non-positive or Null size falls back to the struct default.
    auto positive = [](const QVariant &v, double fallback) {
        const double d = app::NzD(v);
        return d > 0 ? d : fallback;
    };
    r.length = positive(rs->value(0), r.length);
    r.width = positive(rs->value(1), r.width);
    r.height = positive(rs->value(2), r.height);
    // A Null colour keeps the struct default.
    if (!rs->value(3).isNull()) r.wallColor = qint32(app::NzL(rs->value(3)));
    if (!rs->value(4).isNull()) r.floorColor = qint32(app::NzL(rs->value(4)));
    return r;
}

void WriteRoomSizeDefaults(db::Database &database, double length, double width, double height)
{
    // The update has no where clause, so it changes every defaults row.
    database.execute(QStringLiteral("update defaults set roomlen = ?, roomwid = ?, roomhei = ?"),
                     {length, width, height});
}

void WriteRoomColorDefaults(db::Database &database, qint32 wall, qint32 floor)
{
    database.execute(QStringLiteral("update defaults set WallColor = ?, FloorColor = ?"), {wall, floor});
}

OrderHeader NewOrderHeader(const app::Session &session, const RoomDefaults &room, const QDate &today)
{
    OrderHeader h;
    h.dat = today;
    h.deliveryDate = today.addDays(DeliveryDays);
    h.trader = session.DesignerNr;
    h.priceListNr = session.DefaultPriceList;
    // Rate 0 of the session goes to dollar and rate 1 to euro.
    h.dollar = session.CurrRate[0];
    h.euro = session.CurrRate[1];
    h.wallColor = room.wallColor;
    h.floorColor = room.floorColor;
    return h;
}

OrderHeader DeriveOrderHeader(const OrderHeader &from, const app::Session &session, const QDate &today)
{
    OrderHeader h = from;
    // nr -1 and num 0 make WriteOrderHeader store the copy as a new order with a fresh Nr and Num.
    h.nr = -1;
    h.num = 0;
    h.dat = today;
    h.name = from.name + QStringLiteral(" / 1");
    h.trader = session.DesignerNr;
    return h;
}

std::optional<OrderHeader> ReadOrderHeader(db::Database &database, qint64 nr, const RoomDefaults &room,
                                           QStringList *problems)
{
    auto rs = database.query(QStringLiteral("select * from orders where Nr = ?"), {nr});
    if (rs->eof()) return std::nullopt;
    OrderHeader h;
    h.nr = nr;
    h.num = app::NzL(rs->value(QStringLiteral("Num")));
    h.dat = readDate(rs->value(QStringLiteral("Dat")));
    h.deliveryDate = readDate(rs->value(QStringLiteral("DeliveryDate")));
    // A year before 1900 counts as unset, as does an invalid date. The default counts from the
    // order date, or from today when that is invalid too.
    if (!h.deliveryDate.isValid() || h.deliveryDate.year() < 1900)
        h.deliveryDate = (h.dat.isValid() ? h.dat : QDate::currentDate()).addDays(DeliveryDays);
    h.name = app::NzS(rs->value(QStringLiteral("Name")));
    h.addr = app::NzS(rs->value(QStringLiteral("addr")));
    h.phone = app::NzS(rs->value(QStringLiteral("phone")));
    h.trader = int(app::NzL(rs->value(QStringLiteral("trader"))));
    h.priceListNr = int(app::NzL(rs->value(QStringLiteral("PriceListNr"))));
    h.ready = app::NzL(rs->value(QStringLiteral("ready"))) != 0;
    // Rates, percentages and amounts no order can hold (no finite number, or beyond MaxAmount)
    // would turn every total into nonsense: they read as nothing, and the caller is told.
    auto amount = [&](const QString &field, double instead) {
        const QVariant v = rs->value(field);
        // A value AmountField rejects returns the fallback. When problems is given, it gets a line
        // naming the order, the field, the stored text and the replacement.
        const std::optional<double> d = app::AmountField(v);
        if (d) return *d;
        if (problems)
            *problems << QStringLiteral("Заказ № %1: недопустимое число %2 = %3, прочитано как %4")
                             .arg(nr)
                             .arg(field, v.toString(), PlainNumber(instead, 2));
        return instead;
    };
    const float dollar = float(amount(QStringLiteral("Dollar"), 1));
    const float euro = float(amount(QStringLiteral("Euro"), 1));
    // A rate that reads 0 or negative becomes 1.
    h.dollar = dollar > 0 ? dollar : 1;
    h.euro = euro > 0 ? euro : 1;
    for (int s = 0; s < 3; ++s) {
        h.add[size_t(s)] = {int(app::NzL(rs->value(sec("add%1", s)))), float(amount(sec("add%1rate", s), 0)),
                            amount(sec("add%1sum", s), 0)};
        h.dis[size_t(s)] = {int(app::NzL(rs->value(sec("dis%1", s)))), float(amount(sec("dis%1rate", s), 0)),
                            amount(sec("dis%1sum", s), 0)};
    }
    const QVariant wall = rs->value(QStringLiteral("WallColor")),
                   floor = rs->value(QStringLiteral("FloorColor"));
    // Null colours take the defaults passed in; zero is kept as a colour.
    h.wallColor = wall.isNull() ? room.wallColor : qint32(app::NzL(wall));
    h.floorColor = floor.isNull() ? room.floorColor : qint32(app::NzL(floor));
    h.cntObjects = int(app::NzL(rs->value(QStringLiteral("CntObjects"))));
    return h;
}

qint64 NextOrderNum(db::Database &database)
{
    return database.newKey(QStringLiteral("orders"), QStringLiteral("Num"));
}

void WriteOrderHeader(db::Database &database, OrderHeader &header)
{
    QStringList fields = {
        QStringLiteral("Num"),    QStringLiteral("Dat"),         QStringLiteral("DeliveryDate"),
        QStringLiteral("Name"),   QStringLiteral("addr"),        QStringLiteral("phone"),
        QStringLiteral("trader"), QStringLiteral("PriceListNr"), QStringLiteral("ready"),
        QStringLiteral("Dollar"), QStringLiteral("Euro")};
    QVariantList values;
    // The order also counts as new when nr is set but no row has it; it is then inserted under
    // that nr.
    const bool isNew =
        header.nr < 0 ||
        database.scalar(QStringLiteral("select count(*) from orders where Nr = ?"), {header.nr}).toInt() == 0;
    if (isNew) {
        if (header.nr < 0) header.nr = database.newKey(QStringLiteral("orders"));
        // A number another order has meanwhile (the copy of an order deleted since) is not taken twice.
        if (header.num > 0 &&
            database.scalar(QStringLiteral("select count(*) from orders where Num = ?"), {header.num})
                    .toInt() > 0)
            header.num = 0;
        // Num is assigned only for a new order; an update keeps the stored number.
        if (header.num <= 0) header.num = NextOrderNum(database);
    }
    // The values must follow the order of fields exactly. Name, address and phone are cut to 50
    // characters.
    values << header.num << dateOrNull(header.dat) << dateOrNull(header.deliveryDate) << header.name.left(50)
           << header.addr.left(50) << header.phone.left(50) << header.trader << header.priceListNr
           << header.ready << header.dollar << header.euro;
    for (int s = 0; s < 3; ++s) {
        const SectionRate &a = header.add[size_t(s)];
        fields << sec("add%1", s) << sec("add%1rate", s) << sec("add%1sum", s);
        values << a.nr << a.rate << a.sum;
    }
    for (int s = 0; s < 3; ++s) {
        const SectionRate &d = header.dis[size_t(s)];
        fields << sec("dis%1", s) << sec("dis%1rate", s) << sec("dis%1sum", s);
        values << d.nr << d.rate << d.sum;
    }
    fields << QStringLiteral("WallColor") << QStringLiteral("FloorColor") << QStringLiteral("CntObjects");
    values << header.wallColor << header.floorColor << header.cntObjects;
    if (isNew) {
        // Prepending Nr to both lists keeps them aligned for the insert.
        fields.prepend(QStringLiteral("Nr"));
        values.prepend(header.nr);
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        database.execute(QStringLiteral("insert into orders (%1) values (%2)")
                             .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                         values);
    } else {
        QStringList sets;
        for (const QString &f : fields)
            sets << f + QStringLiteral(" = ?");
        // nr goes last to fill the where placeholder, after all the set values.
        values << header.nr;
        database.execute(
            QStringLiteral("update orders set %1 where Nr = ?").arg(sets.join(QStringLiteral(", "))), values);
    }
}

QString DesignerCaption(db::Database &database, int trader)
{
    const QVariant name = database.scalar(QStringLiteral("select Name from trader where Nr = ?"), {trader});
    // A missing trader row gives Null, shown as not found.
    return QStringLiteral("Дизайнер ") + (name.isNull() ? QStringLiteral("Не найден") : name.toString());
}

} // namespace orders
