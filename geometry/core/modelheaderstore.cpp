// Storage of the maket header in objmodel (kept apart from the field rules, which need no database).

#include "modelheader.h"

#include "database.h"
#include "utilities.h"

namespace geometry
{

// Builds the key that model names are compared by: only leading white space is dropped, then the
// rest is lower-cased with QString's Unicode rules, so "  Полка" and "полка" give the same key
// while a trailing space still makes a difference.
static QString nameKey(const QString &name)
{
    qsizetype i = 0;
    while (i < name.size() && name.at(i).isSpace())
        ++i;
    return name.mid(i).toLower();
}

// Returns false and leaves h untouched when no objmodel row has this Nr; otherwise each of the
// eight listed fields of h is overwritten from its column, passed through the app::Nz helpers of
// the matching type.
bool LoadModelHeader(db::Database &db, qint64 nr, ModelHeader &h)
{
    auto rs = db.query(QStringLiteral("select Nr, Name, Type, PlaceHeight, dLeft, dBack, dRight, orientation "
                                      "from objmodel where Nr = ?"),
                       {nr});
    if (rs->eof()) return false;
    h.Nr = app::NzL(rs->value(QStringLiteral("Nr")));
    h.Name = app::NzS(rs->value(QStringLiteral("Name")));
    h.Type = int(app::NzL(rs->value(QStringLiteral("Type"))));
    h.PlaceHeight = app::NzD(rs->value(QStringLiteral("PlaceHeight")));
    h.dLeft = int(app::NzL(rs->value(QStringLiteral("dLeft"))));
    h.dBack = int(app::NzL(rs->value(QStringLiteral("dBack"))));
    h.dRight = int(app::NzL(rs->value(QStringLiteral("dRight"))));
    h.orientation = int(app::NzL(rs->value(QStringLiteral("orientation"))));
    return true;
}

// Every objmodel row is read in Nr order and the first one whose key matches, other than exceptNr,
// is returned, so among several matches the lowest Nr wins; 0 means no other model has the name.
qint64 FindModelByName(db::Database &db, const QString &name, qint64 exceptNr)
{
    // Compared here rather than in SQL: the engine folds the case of Latin letters only.
    const QString key = nameKey(name);
    auto rs = db.query(QStringLiteral("select Nr, Name from objmodel order by Nr"));
    for (; !rs->eof(); rs->moveNext()) {
        const qint64 nr = app::NzL(rs->value(0));
        if (nr != exceptNr && nameKey(app::NzS(rs->value(1))) == key) return nr;
    }
    return 0;
}

// Updates only when h.Nr > 0, asNew is false and the row still exists; in every other case a row
// is inserted under the number db.newKey gives, and h.Nr takes that number. The check and the
// write share one transaction, which is committed before h.Nr is returned.
qint64 StoreModelHeader(db::Database &db, ModelHeader &h, bool asNew)
{
    db::Transaction tr(db);
    // The order matches both statements: the update appends Nr for its where clause, and the
    // insert puts Nr in front, so both end with dtchange set to db::now().
    const QVariantList values{h.Name,  h.Type,   h.PlaceHeight, h.dLeft,
                              h.dBack, h.dRight, h.orientation, db::now()};
    bool exists = false;
    if (h.Nr > 0 && !asNew)
        exists =
            app::NzL(db.scalar(QStringLiteral("select count(*) from objmodel where Nr = ?"), {h.Nr})) > 0;
    if (exists) {
        QVariantList p = values;
        p << h.Nr;
        db.execute(
            QStringLiteral("update objmodel set Name = ?, Type = ?, PlaceHeight = ?, dLeft = ?, dBack = ?, "
                           "dRight = ?, orientation = ?, dtchange = ? where Nr = ?"),
            p);
    } else {
        const qint64 nr = db.newKey(QStringLiteral("objmodel"));
        QVariantList p{nr};
        p << values;
        db.execute(QStringLiteral("insert into objmodel (Nr, Name, Type, PlaceHeight, dLeft, dBack, dRight, "
                                  "orientation, dtchange) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   p);
        h.Nr = nr;
    }
    tr.commit();
    return h.Nr;
}

void DeleteModelHeader(db::Database &db, qint64 nr)
{
    db.execute(QStringLiteral("delete from objmodel where Nr = ?"), {nr});
}

bool LoadModelHeaderIfOpen(db::Database *db, qint64 nr, ModelHeader &header)
{
    return db && LoadModelHeader(*db, nr, header);
}

// Returns false only when no database is open; a db::DbError thrown by the delete is caught and
// does not change the result.
bool DiscardAddedModelHeader(db::Database *db, qint64 nr)
{
    if (!db) return false;
    try {
        DeleteModelHeader(*db, nr);
    } catch (const db::DbError &) {
    }
    return true;
}

// Works on a copy, so header changes only when the result is Accepted. Field rule failures return
// first with nameFault set; EditProperties accepts without a database; every other purpose needs
// db.
HeaderResult AcceptHeader(const HeaderFields &fields, ModelHeader &header, HeaderPurpose purpose,
                          db::Database *db, const std::function<bool(qint64)> &confirmReplace)
{
    HeaderResult r;
    ModelHeader h = header;
    r.message = ApplyHeaderFields(fields, h);
    if (!r.message.isEmpty()) {
        r.nameFault = true;
        return r;
    }
    if (purpose == HeaderPurpose::EditProperties) {
        header = h;
        r.outcome = HeaderOutcome::Accepted;
        return r;
    }
    if (!db) {
        r.message = QStringLiteral("База данных не открыта");
        return r;
    }
    try {
        bool asNew = false;
        // Clearing Nr makes the store below insert a row, even when the copy came from a stored
        // model.
        if (purpose == HeaderPurpose::SaveAsNew) h.Nr = 0; // a new model is made
        if (purpose == HeaderPurpose::XModel && h.Nr <= 0) h.Type = 2;
        // Names are kept unique except for XModel. For example, saving "Шкаф" as Nr 5 while Nr 3
        // is " шкаф" calls confirmReplace(3): on yes, h takes Nr 3 and row 3 is overwritten; on
        // no, or with no callback, the result is Declined.
        if (purpose != HeaderPurpose::XModel) {
            const qint64 other = FindModelByName(*db, h.Name, h.Nr);
            if (other > 0) {
                if (!confirmReplace || !confirmReplace(other)) {
                    r.outcome = HeaderOutcome::Declined;
                    r.nameFault = true;
                    return r;
                }
                h.Nr = other;
            }
        }
        // Taken after a possible replacement, so a confirmed replacement updates the existing row
        // instead of inserting.
        asNew = h.Nr <= 0;
        StoreModelHeader(*db, h, asNew);
    } catch (const std::exception &e) {
        r.message = QString::fromUtf8(e.what());
        return r;
    }
    header = h;
    r.outcome = HeaderOutcome::Accepted;
    return r;
}

} // namespace geometry
