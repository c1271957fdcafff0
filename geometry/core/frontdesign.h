#pragma once
// FrontDesign: one facade processing ("обработка фасада") with its cutter path, as stored in
// hndFront and CutterPath, plus the rules a design must obey before it is stored.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace geometry
{

struct PathPoint {
    double X = 0, Y = 0; // mm, relative to the front's centre, upper-left quarter (X <= 0, Y >= 0)
};

struct FrontDesign {
    int Nr = 0;
    QString Name;
    double dLeft = 0, dTop = 0; // distance of the milling from the side and top edges, mm
    double HeightFil = 0;       // width of the groove wall band, mm
    double DepthFil = 0;        // milling depth, mm
    bool HaveCenterFil = false; // raised centre panel
    double dCenterFil = 0;      // distance of the centre panel from the groove, mm
    double HeightCenterFil = 0; // width of the centre panel's sloped rim, mm
    // 0-based point ranges that keep their shape when the front is resized; start > end: none
    int FixHorVxsStart = 0, FixHorVxsEnd = -1;
    int FixVerVxsStart = 0, FixVerVxsEnd = -1;
    std::vector<PathPoint> Path; // clockwise, first on Y = 0, last on X = 0
};

// Finds a design by its number; empty when there is none.
using FrontDesignSource = std::function<std::optional<FrontDesign>(int nr)>;

// The deepest milling a front may have, mm.
constexpr double MaxDepthFil = 20;

// Checks a design as the design editor must before storing it. Returns an empty string when it
// may be stored, else the message for the user (the first rule broken). nameMissing is set when
// the message concerns the name (the editor then puts the focus on the name, not the grid).
QString ValidateFrontDesign(const FrontDesign &design, bool *nameMissing = nullptr);

} // namespace geometry
