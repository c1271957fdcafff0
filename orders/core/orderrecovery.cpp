/*
 * Saves an order with its lines to a separate database file as a recovery copy, and loads such a
 * copy back. WriteOrderRecovery creates the order tables and an info table in the copy, stores the
 * order there under a number of its own, and records the original number, Num, name and save time
 * in the info row. readInfo checks the whole file and reads that row; ReadRecoveryInfo and
 * LoadOrderRecovery both go through it. LoadOrderRecovery attaches the copy to the workspace
 * database, copies the order's rows into the main tables under a temporary key inside a
 * transaction that is never committed, builds the order from them, then detaches the copy.
 */
#include "orderrecovery.h"

#include "database.h"
#include "orderstore.h"
#include "recovery.h"
#include "scene.h"
#include "schema.h"
#include "utilities.h"
#include "workspace.h"

#include <QFileInfo>

namespace orders
{

namespace
{

// The tables of an order, its row first.
const char *const kOrderTables[] = {"orders",       "OrderObj",  "OrderItem",    "OrderFasade", "OrderWP",
                                    "OrderWPcoord", "OrderDesk", "OrderLlPiece", "OrderXObjlNC"};

const QString kInfoTable = QStringLiteral("RecoveryOrder");
const QString kAttached = QStringLiteral("zolvik_recovery");

} // namespace

bool WriteOrderRecovery(const QString &path, const scene::Scene &scene, const OrderHeader &header,
                        const OrderLines &lines, QString *error)
{
    // Tables are created from the schema's definitions, so a name the schema lacks throws before
    // anything is stored, and the transaction is not committed.
    auto store = [&](db::Database &copy) {
        db::Transaction tr(copy);
        for (const char *name : kOrderTables) {
            const db::TableDef *t = db::findTable(QLatin1String(name));
            if (!t) throw db::DbError(QStringLiteral("Нет описания таблицы %1").arg(QLatin1String(name)));
            for (const QString &sql : db::createStatements(*t))
                copy.execute(sql);
        }
        copy.execute(QStringLiteral("create table %1 (OrderNr INTEGER, Num INTEGER, Name TEXT, Saved TEXT, "
                                    "CopyNr INTEGER)")
                         .arg(kInfoTable));
        // The copy holds the order under a number of its own; the original one is in the info row.
        OrderHeader h = header;
        h.nr = -1;
        const StoreOrderResult r = StoreOrder(copy, scene, h, lines);
        if (!r.ok) throw db::DbError(r.error);
        // h.nr as StoreOrder leaves it becomes CopyNr; readInfo later refuses the copy unless an
        // orders row with that Nr exists.
        copy.execute(
            QStringLiteral("insert into %1 (OrderNr, Num, Name, Saved, CopyNr) values (?, ?, ?, ?, ?)")
                .arg(kInfoTable),
            {header.nr, header.num, header.name, db::now(), h.nr});
        tr.commit();
    };
    return WriteRecoveryCopy(path, store, error, false);
}

namespace
{

// The info row plus the number the order has inside the copy.
struct CopyInfo {
    RecoveryInfo info;
    qint64 copyNr = 0;
};

// Any failure gives nullopt with error set: a missing file, an unopenable copy, or any exception,
// which is reported as a damaged copy.
std::optional<CopyInfo> readInfo(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("Копия заказа не найдена: %1").arg(path);
        return std::nullopt;
    }
    try {
        // Every page is read first: a damaged copy is refused before anything is taken from it.
        db::Database::verify(path, false);
        std::unique_ptr<db::Database> copy = OpenRecoveryCopy(path, error);
        if (!copy) return std::nullopt;
        auto rs = copy->query(
            QStringLiteral("select OrderNr, Num, Name, Saved, CopyNr from %1 order by rowid limit 1")
                .arg(kInfoTable));
        // Only the first info row by rowid counts.
        if (rs->eof()) throw db::DbError(QStringLiteral("в копии нет заказа"));
        CopyInfo c;
        c.info.nr = app::NzL(rs->value(QStringLiteral("OrderNr")));
        c.info.num = app::NzL(rs->value(QStringLiteral("Num")));
        c.info.name = app::NzS(rs->value(QStringLiteral("Name")));
        // Saved is accepted both as a date-time value and as text in db::kDateFormat.
        const QVariant saved = rs->value(QStringLiteral("Saved"));
        c.info.saved = saved.typeId() == QMetaType::QDateTime
                           ? saved.toDateTime()
                           : QDateTime::fromString(saved.toString(), QLatin1String(db::kDateFormat));
        c.copyNr = app::NzL(rs->value(QStringLiteral("CopyNr")));
        if (copy->scalar(QStringLiteral("select count(*) from orders where Nr = ?"), {c.copyNr}).toInt() == 0)
            throw db::DbError(QStringLiteral("в копии нет заказа"));
        return c;
    } catch (const std::exception &e) {
        if (error) *error = QStringLiteral("Копия заказа повреждена: ") + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

} // namespace

std::optional<RecoveryInfo> ReadRecoveryInfo(const QString &path, QString *error)
{
    const std::optional<CopyInfo> c = readInfo(path, error);
    if (!c) return std::nullopt;
    return c->info;
}

// busy is set only when a database error reports the database as busy.
OrderLoadResult LoadOrderRecovery(scene::Scene &scene, const QString &path, bool *busy)
{
    if (busy) *busy = false;
    OrderLoadResult r;
    if (!scene.hasWorkspace()) {
        r.error = QStringLiteral("База данных не открыта");
        return r;
    }
    db::Database *database = &scene.workspace().database();
    // The copy-in below relies on its own transaction being rolled back, which an outer open
    // transaction would not allow.
    if (database->inTransaction()) {
        r.error = QStringLiteral("Копия заказа не может быть загружена во время записи в базу данных");
        return r;
    }
    QString error;
    const std::optional<CopyInfo> c = readInfo(path, &error);
    if (!c) {
        r.error = error;
        return r;
    }
    try {
        // The alias lets the insert statements name the copy's tables as zolvik_recovery.<table>.
        database->execute(QStringLiteral("attach database ? as %1").arg(kAttached),
                          {QFileInfo(path).absoluteFilePath()});
    } catch (const std::exception &e) {
        r.error = QStringLiteral("Копия заказа не открыта: ") + QString::fromUtf8(e.what());
        return r;
    }
    try {
        // Rolled back when the block ends: the rows copied in are gone again.
        db::Transaction tr(*database);
        // One new orders key for every table: the orders row gets it as Nr, the other tables as
        // OrderNr.
        const qint64 temp = database->newKey(QStringLiteral("orders"));
        for (const char *name : kOrderTables) {
            const db::TableDef *t = db::findTable(QLatin1String(name));
            const QString key =
                t->name == QLatin1String("orders") ? QStringLiteral("Nr") : QStringLiteral("OrderNr");
            QStringList fields, values;
            for (const db::FieldDef &f : t->fields) {
                fields << db::quoteName(f.name);
                // Example: OrderItem rows with OrderNr equal to CopyNr 5 arrive in main with
                // OrderNr = temp and every other field copied by name.
                if (f.name.compare(key, Qt::CaseInsensitive) == 0)
                    values << QStringLiteral("?");
                else if (t->name == QLatin1String("orders") && f.name == QLatin1String("Num"))
                    values << QStringLiteral("null"); // the stored original keeps its number alone
                else
                    values << db::quoteName(f.name);
            }
            database->execute(QStringLiteral("insert into main.%1 (%2) select %3 from %4.%1 where %5 = ? "
                                             "order by rowid")
                                  .arg(db::quoteName(t->name), fields.join(QStringLiteral(", ")),
                                       values.join(QStringLiteral(", ")), kAttached, db::quoteName(key)),
                              {temp, c->copyNr});
        }
        // The order is read while the transaction is still open, so the result is complete before
        // the rollback removes the rows.
        r = LoadOrderWithLines(scene, temp);
    } catch (const db::DbError &e) {
        // Any failure discards a partly built result.
        r = OrderLoadResult();
        if (busy) *busy = e.busy();
        r.error = QStringLiteral("Копия заказа не загружена: ") + e.message();
    } catch (const std::exception &e) {
        r = OrderLoadResult();
        r.error = QStringLiteral("Копия заказа не загружена: ") + QString::fromUtf8(e.what());
    }
    // Detaching is tried after success and failure alike; its failure only turns a success into an
    // error and never replaces an earlier error.
    try {
        database->execute(QStringLiteral("detach database %1").arg(kAttached));
    } catch (const std::exception &e) {
        if (r.ok) {
            r.ok = false;
            r.error = QStringLiteral("Копия заказа не закрыта: ") + QString::fromUtf8(e.what());
        }
    }
    if (!r.ok) return r;
    // The temporary key is gone after the rollback, so the header takes the original order's
    // number and Num, and the order is marked changed so it still has to be saved.
    r.header.nr = c->info.nr;
    r.header.num = c->info.num;
    scene.OrderChanged = true;
    return r;
}

} // namespace orders
