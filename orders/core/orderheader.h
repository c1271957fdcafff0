#pragma once
// The order's own row: number, dates, customer, designer, price list, rates, the addition and
// discount of each section, the room colours. Read with the Null rules of a stored order, written
// as the `orders` row of a store, and begun or derived for a new order.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace app
{
struct Session;
}
namespace db
{
class Database;
}

namespace orders
{

constexpr int DeliveryDays = 45;

// The addition or discount chosen for a section.
struct SectionRate {
    int nr = 0;     // addition.Nr / discount.Nr, 0 for none
    float rate = 0; // percent
    double sum = 0; // amount in dollars, as last computed
    bool operator==(const SectionRate &) const = default;
};

struct OrderHeader {
    qint64 nr = -1; // orders.Nr; -1 for an order not stored yet
    qint64 num = 0;
    QDate dat;
    QDate deliveryDate;
    QString name, addr, phone;
    int trader = 0;
    int priceListNr = 0;
    bool ready = false; // "Окончательный"
    float dollar = 1, euro = 1;
    std::array<SectionRate, 3> add{}, dis{};
    qint32 wallColor = 0, floorColor = 0;
    int cntObjects = 0;
    bool operator==(const OrderHeader &) const = default;
};

// The room sizes (mm) and colours of `defaults`.
struct RoomDefaults {
    double length = 4000, width = 3000, height = 2500;
    qint32 wallColor = 0xE0E0E0, floorColor = 0x80A0C0;
};
RoomDefaults ReadRoomDefaults(db::Database &database);
void WriteRoomSizeDefaults(db::Database &database, double length, double width, double height);
void WriteRoomColorDefaults(db::Database &database, qint32 wall, qint32 floor);

// A new order: today, delivery in 45 days, the start screen's designer and price list, the rates
// of the session and the room colours of `defaults`.
OrderHeader NewOrderHeader(const app::Session &session, const RoomDefaults &room, const QDate &today);
// "Сформировать новый на основании текущего": not stored, dated today, the customer's name with
// " / 1", the start screen's designer.
OrderHeader DeriveOrderHeader(const OrderHeader &from, const app::Session &session, const QDate &today);

// The stored row of order nr, or nothing when there is none. A delivery date of 0 or Null is the
// order date + 45 days, rates stored as 0 read 1, Null colours are the `defaults` colours. A rate,
// percentage or amount that no order can hold (app::AmountField) reads 1 (a rate) or 0 and is told
// in problems.
std::optional<OrderHeader> ReadOrderHeader(db::Database &database, qint64 nr, const RoomDefaults &room,
                                           QStringList *problems = nullptr);
// Writes the row (inside the caller's transaction): a new order gets the next Nr and the next
// number of the showroom, stored back into header; a stored one is updated in place.
void WriteOrderHeader(db::Database &database, OrderHeader &header);
// The next order number (the highest + 1, from 1).
qint64 NextOrderNum(db::Database &database);

// "Дизайнер " + the designer's name, or "Дизайнер Не найден".
QString DesignerCaption(db::Database &database, int trader);

} // namespace orders
