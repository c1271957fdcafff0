/*
 * Keeps the program's one session as a function-local static and builds paths under its base
 * folder. The database password comes from an environment variable when that is set and not empty,
 * otherwise from a built-in default.
 */
#include "settings.h"

#include <QByteArray>

namespace app
{

Session &session()
{
    static Session s;
    return s;
}

QString DatabasePassword()
{
    const QByteArray env = qgetenv("ZOLVIK_DB_PASSWORD");
    if (!env.isEmpty()) return QString::fromUtf8(env);
    return QStringLiteral("Hexa9PlumbQorvinTed");
}

QString Session::DataFolder() const
{
    return BasePath + QStringLiteral("/data");
}

QString Session::DatabasePath(const QString &name) const
{
    return DataFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
}

QString Session::HelpFile() const
{
    return BasePath + QStringLiteral("/Help/Zolvik.chm");
}

void ResetSettings()
{
    // Assigning a default-constructed Session resets every field, BasePath included.
    session() = Session{};
}

} // namespace app
