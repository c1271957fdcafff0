#pragma once
// A demo base in a folder of its own, opened for a session of the test's own, and a workspace on it
// with the program's builders: what a test scene of the demo catalogue works with.

#include "democatalogue.h"
#include "demodata.h"
#include "programbuilders.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <memory>

namespace geomtest
{

class DemoBase
{
public:
    DemoBase() = default;
    DemoBase(const DemoBase &) = delete;
    DemoBase &operator=(const DemoBase &) = delete;
    ~DemoBase()
    {
        workspace.reset();
        base.reset();
    }

    // Creates the base with the demo catalogue and opens it (price list 1); false with the reason.
    bool open(QString *error)
    {
        if (!app::CreateDemoBase(dir.path(), {geometry::FillDemoCatalogue}, error)) return false;
        session.BasePath = dir.path();
        base = app::OpenBase(session);
        if (!base) {
            *error = QStringLiteral("the demo base does not open");
            return false;
        }
        session.PriceList = 1;
        session.CurrentSuite = -1;
        workspace = std::make_unique<scene::Workspace>(*base, session);
        workspace->setBuilders(&builders);
        return true;
    }

    db::Database &database() const { return workspace->database(); }

    QTemporaryDir dir;
    app::Session session;
    geometry::ProgramBuilders builders;
    std::unique_ptr<db::Database> base;
    std::unique_ptr<scene::Workspace> workspace;
};

} // namespace geomtest
