/*
 * Checks a facade design's name, then its cutter path, in a fixed order, and returns the message
 * of the first rule broken, or an empty string when the design passes.
 */
#include "frontdesign.h"

namespace geometry
{

QString ValidateFrontDesign(const FrontDesign &d, bool *nameMissing)
{
    // Cleared first so that a flag reused by the caller never keeps a true from an earlier call.
    if (nameMissing) *nameMissing = false;
    const QString q = QStringLiteral("\"");
    if (d.Name.trimmed().isEmpty()) {
        if (nameMissing) *nameMissing = true;
        return QStringLiteral("Необходимо ввести наименование");
    }
    if (d.Path.size() < 3)
        return q + QStringLiteral("Путь фрезы") + q + QStringLiteral(" должен содержать не менее 3-х точек");
    // Only the endpoints are checked here; the loop below checks every point's quadrant. A path
    // such as (-100,0), (-50,80), (0,120) passes every rule.
    if (d.Path.front().Y != 0)
        return QStringLiteral("Значение y координаты первой точки ") + q + QStringLiteral("пути фрезы") + q +
               QStringLiteral(" должно быть равно нулю");
    if (d.Path.back().X != 0)
        return QStringLiteral("Значение x координаты последней точки ") + q + QStringLiteral("пути фрезы") +
               q + QStringLiteral(" должно быть равно нулю");
    for (size_t i = 0; i < d.Path.size(); ++i) {
        // Messages number points from 1, so index 0 is reported as point 1.
        const QString nr = QString::number(i + 1);
        if (d.Path[i].X > 0)
            return QStringLiteral("Значение x координаты точки № ") + nr + q + QStringLiteral("пути фрезы") +
                   q + QStringLiteral(" больше нуля.") + QLatin1Char('\n') +
                   QStringLiteral("Исправьте, все х-координаты должны быть меньше либо равны нулю");
        if (d.Path[i].Y < 0)
            return QStringLiteral("Значение y координаты точки № ") + nr + q + QStringLiteral("пути фрезы") +
                   q + QStringLiteral(" меньше нуля.") + QLatin1Char('\n') +
                   QStringLiteral("Исправьте, все y-координаты должны быть больше либо равны нулю");
    }
    return {};
}

} // namespace geometry
