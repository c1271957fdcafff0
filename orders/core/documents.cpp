/*
 * Gives the documents folder under a base path and opens a written file with xdg-open; each failed
 * check returns false with a message that names the file and the reason.
 */
#include "documents.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace orders
{

QString DocumentsFolder(const QString &basePath)
{
    const QString folder = QDir(basePath).filePath(QStringLiteral("documents"));
    // The result of mkpath is ignored; a folder that cannot be made shows up when the file is
    // written.
    QDir().mkpath(folder);
    return folder;
}

bool OpenDocument(const QString &path, QString *message)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto fail = [&](const QString &why) {
        if (message)
            *message = QStringLiteral("Документ записан в файл %1, но открыть его не удалось: %2. Откройте "
                                      "его в программе для электронных таблиц.")
                           .arg(shown, why);
        return false;
    };
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return fail(QStringLiteral("не найдена программа xdg-open"));
    // Without either display variable there is no desktop session for xdg-open to open into, so it
    // is not started.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return fail(QStringLiteral("нет графического сеанса"));
    // Started detached, the viewer outlives this call and the program does not wait for it.
    if (!QProcess::startDetached(opener, {path})) return fail(QStringLiteral("xdg-open не запускается"));
    if (message) message->clear();
    return true;
}

} // namespace orders
