#pragma once
// What the benchmarks share: the demo base they run on, and the median of a run's timings.

#include "democatalogue.h"
#include "demodata.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench
{

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Messages go to stderr and are answered with the first button; a new demo base is made in folder
// and opened with price list 1. False (said) when it could not be.
inline bool OpenDemoBase(const QString &folder)
{
    app::setMessageHandler([](const QString &text, short, short, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return short(app::ResultFirst);
    });
    QString err;
    if (!app::CreateDemoBase(folder, {geometry::FillDemoCatalogue}, &err)) {
        std::fprintf(stderr, "demo base: %s\n", qPrintable(err));
        return false;
    }
    app::session().BasePath = folder;
    if (!app::OpenDataBase()) return false;
    app::session().PriceList = 1;
    return true;
}

} // namespace bench
