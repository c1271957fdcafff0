#pragma once
// Where the program's documents go and how they are shown: written into BasePath/documents and
// opened with the desktop's application for the file type.

#include <QString>
#include <functional>

namespace orders
{

// BasePath/documents, made when it is missing (a folder that cannot be made is reported by the
// document's writer).
QString DocumentsFolder(const QString &basePath);

// Opens a written document with the desktop's default application (xdg-open, started detached).
// False when it could not be started (no opener installed, no desktop session); message then says
// where the document is so that the caller can show it.
bool OpenDocument(const QString &path, QString *message);

// What opens documents for a window; tests put a recorder in its place.
using DocumentOpener = std::function<bool(const QString &path, QString *message)>;

} // namespace orders
