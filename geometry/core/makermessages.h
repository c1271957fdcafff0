#pragma once
// What a maker has to say about a part it cannot build as asked.

#include "utilities.h"

#include <QString>

namespace geometry
{

// While a load collects its messages (app::LoadingScene) the text goes with the load's result;
// a maker run on its own shows it at once.
inline void MakerMessage(const QString &text, const QString &title = QString())
{
    if (app::LoadingScene())
        app::ReportError(text);
    else
        app::ShowMsg(text, app::IconCritical, app::ButtonsOk, title);
}

} // namespace geometry
