#pragma once
// The pictures of the design window's toolbar buttons, drawn in code so that the program needs no
// picture files for them.

#include <QPixmap>
#include <QString>

namespace scene
{

// A 24 x 24 picture for a button key ("room", "insert", "move", ...); an empty picture for an
// unknown key.
QPixmap DesignIcon(const QString &key);

} // namespace scene
