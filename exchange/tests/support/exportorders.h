#pragma once
// The orders the exchange tests export and list.

#include "database.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Order 501 (ready): a "~" in the name, quotes in the address; a line of section 1, a set line of
// section 3 in euro with a character Windows-1251 lacks, a rouble line of section 2 with an
// unknown unit. Order 502 (not ready): a Null date and one line with Nulls everywhere but the
// article, amount and price. Order 503 has no lines.
inline void AddExportOrders(db::Database &d)
{
    d.execute("insert into orders (Nr, Num, Dat, Name, addr, phone, ready, add1rate, dis1rate, add2rate, "
              "dis2rate, add3rate, dis3rate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {501, 1001, QDate(2026, 3, 5).startOfDay(), QStringLiteral("Иванов ~Пётр"),
               QStringLiteral("ул. \"Ленина\", 5"), QStringLiteral("+7 900 123-45-67"), true, 0, 0, 3, 0, 10,
               5});
    d.execute("insert into orders (Nr, Num, Name, ready) values (?, ?, ?, ?)",
              {502, 1002, QStringLiteral("ООО \"Ромашка\""), false});
    d.execute("insert into orders (Nr, Num, Dat, Name, ready) values (?, ?, ?, ?, ?)",
              {503, 1003, QDate(2026, 4, 1).startOfDay(), QStringLiteral("Smith"), true});
    const QString item =
        "insert into OrderItem (OrderNr, Side, Art, Amnt, Price, AddSum, CurrencyType, Unit, "
        "Width, Height, Depth, LeftRight, Special, CntLeggs, Note) values "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const QVariant null;
    d.execute(item, {501, 1, "12.34.56.78", 2, 100, 0, 0, 1, 600, 720, 560, 1, false, 4,
                     QStringLiteral("  Фасад \"Модерн\" ~белый  ")});
    d.execute(item, {501, 3, "SET~1", 2, 100, 0, 1, 2, 0.5, null, 0, 2, true, null,
                     QStringLiteral("Набор ✓ Latin")});
    d.execute(item, {501, 2, "", 1.5, 1000, 10, 2, 99, 1200.25, 38, 600, 0, false, 0,
                     QStringLiteral("Доставка / Delivery")});
    d.execute("insert into OrderItem (OrderNr, Art, Amnt, Price) values (?, ?, ?, ?)", {502, "A.B", 3, 0.1});
}
