/*
 * Small reading helpers: a non-zero test, the SQL filter for rows not marked deleted, and model
 * picture paths under the session's base folder, falling back from the group's folder to its
 * suite's.
 */
#include "catalogueread.h"

#include "database.h"
#include "settings.h"
#include "utilities.h"

#include <QFileInfo>

namespace catalogue
{

// Null and values that NzD reads as 0 both count as unset.
bool IsSet(const QVariant &value)
{
    return !value.isNull() && app::NzD(value) != 0;
}

QString NotDeleted()
{
    return QStringLiteral("coalesce(Deleted,0)=0");
}

QString ModelPicturePath(const app::Session &session, db::Database &db, int group, int model, int suite)
{
    const QString first = session.BasePath + QStringLiteral("/pictures/") + QString::number(group) +
                          QLatin1Char('/') + QString::number(model) + QStringLiteral(".bmp");
    if (QFileInfo::exists(first)) return first;
    // A negative suite is read from the group's row; a database error or a group of 0 or less
    // leaves 0.
    if (suite < 0) {
        suite = 0;
        if (group > 0) {
            try {
                suite = int(
                    app::NzL(db.scalar(QStringLiteral("select Suite from ObjGroup where Nr=?"), {group})));
            } catch (const db::DbError &) {
                suite = 0;
            }
        }
    }
    // If neither file exists, the group path is returned anyway.
    if (suite != group) {
        const QString bySuite = session.BasePath + QStringLiteral("/pictures/") + QString::number(suite) +
                                QLatin1Char('/') + QString::number(model) + QStringLiteral(".bmp");
        if (QFileInfo::exists(bySuite)) return bySuite;
    }
    return first;
}

QString ModelListPicturePath(const app::Session &session, int model)
{
    return session.BasePath + QStringLiteral("/pictures/models/") + QString::number(model) +
           QStringLiteral(".bmp");
}

} // namespace catalogue
