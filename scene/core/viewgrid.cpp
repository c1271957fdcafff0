#include "viewgrid.h"

#include <cmath>

namespace scene
{

float GridStepPixels(float viewScale)
{
    if (viewScale == 0) return 0;
    float step = 100 * std::fabs(viewScale);
    if (step <= 0.5f)
        step *= 100;
    else if (step <= 5)
        step *= 10;
    return step;
}

std::vector<GridLine> GridPositions(float origin, float step, int size, bool onlyMajor)
{
    std::vector<GridLine> out;
    // A step below a pixel would only blacken the picture (possible below the zoom limits).
    if (!(step >= 1) || size <= 0) return out;
    const long long kFirst = (long long)std::ceil((0 - origin) / step);
    const long long kLast = (long long)std::ceil((size - origin) / step) - 1; // last line before `size`
    if (kLast < kFirst) return out;
    out.reserve(size_t(onlyMajor ? (kLast - kFirst) / 10 + 2 : kLast - kFirst + 1));
    for (long long k = kFirst; k <= kLast; ++k) {
        const bool major = k % 10 == 0;
        if (onlyMajor && !major) continue;
        out.push_back({float(origin + k * step), major});
    }
    return out;
}

} // namespace scene
