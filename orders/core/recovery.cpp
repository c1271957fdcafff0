#include "recovery.h"

#include "database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

namespace orders
{

QString SeatName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    QString seat = QSysInfo::machineHostName() + QLatin1Char('-') + user;
    seat.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return seat;
}

QString RecoveryPath(const QString &dataFolder, const QString &seat)
{
    return QDir(dataFolder).filePath(QStringLiteral("recovery-%1.db").arg(seat));
}

bool WriteRecoveryCopy(const QString &path, const std::function<void(db::Database &)> &store, QString *error,
                       bool wholeSchema)
{
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    try {
        {
            std::unique_ptr<db::Database> copy = db::Database::create(temp, wholeSchema);
            store(*copy);
            copy->close();
        }
        // Put in place only when complete: a crash before this keeps the previous copy.
        QFile::remove(path);
        if (!QFile::rename(temp, path)) {
            if (error) *error = QStringLiteral("Не удалось переименовать %1").arg(temp);
            QFile::remove(temp);
            return false;
        }
    } catch (const std::exception &e) {
        if (error) *error = QString::fromUtf8(e.what());
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool HasRecoveryCopy(const QString &path)
{
    return QFileInfo(path).isFile();
}

std::unique_ptr<db::Database> OpenRecoveryCopy(const QString &path, QString *error)
{
    try {
        return db::Database::open(path, db::OpenMode::ReadOnly, false);
    } catch (const std::exception &e) {
        if (error) *error = QString::fromUtf8(e.what());
        return nullptr;
    }
}

void RemoveRecoveryCopy(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".new"));
}

bool AutosaveClock::due(bool changed, const QDateTime &now) const
{
    if (!changed) return false;
    return !m_last.isValid() || m_last.secsTo(now) >= AutosaveSeconds;
}

} // namespace orders
