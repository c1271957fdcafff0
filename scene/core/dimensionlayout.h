#pragma once
// Lays out the automatic dimension lines of a view in millimetres of the view's own axes (h to the
// right, v downwards): per row a chain above and left of the room, and for the lower row the overall
// width below and height right of it. Drawing them is the view painter's job.

#include <QLineF>
#include <QString>
#include <vector>

namespace scene
{

class Scene;

class ViewTransform;

struct DimText {
    float h = 0, v = 0;    // centre of the measured span on the line (view mm)
    bool vertical = false; // written along a vertical line, turned by 90 degrees
    QString text;
};

struct DimRow {
    int row = 0; // 0 the lower row (mounted below 1000 mm), 1 the upper row
    std::vector<QLineF> lines;
    std::vector<QPointF> ticks; // marked points; each gets a short diagonal stroke
    std::vector<DimText> texts;
};

class DimensionLayout
{
public:
    static constexpr float TickHalf = 15; // mm, half the diagonal tick stroke
    static constexpr float MinSpan = 90;  // mm, shorter spans are not written

    // The room exists and is more than 999 mm across in X and in Z.
    static bool roomQualifies(const Scene &scene);
    // Rows for the view. onlySelected: the selection's dimensions; otherwise all records, and nothing
    // at all as soon as a selected record is met (the selection pass draws them instead).
    static std::vector<DimRow> build(const Scene &scene, const ViewTransform &view, bool onlySelected);
    // Centimetres with at most one decimal.
    static QString cmText(float mm);
};

} // namespace scene
