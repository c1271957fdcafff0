#pragma once
// A test's own base: a demo base created in a folder (or one already there), opened for the
// test's own session, and a workspace on it with the program's makers. Two of them stand side by
// side in one process.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "programbuilders.h"
#include "settings.h"
#include "startup.h"
#include "workspace.h"

#include <QString>
#include <memory>

namespace testbase
{

class TestBase
{
public:
    TestBase() = default;
    ~TestBase() { close(); }
    TestBase(const TestBase &) = delete;
    TestBase &operator=(const TestBase &) = delete;

    // A new demo base (with the demo catalogue unless bare) in folder, opened.
    bool create(const QString &folder, QString *error, bool bare = false)
    {
        std::vector<app::DemoFiller> fillers;
        if (!bare) fillers.push_back(geometry::FillDemoCatalogue);
        if (!app::CreateDemoBase(folder, fillers, error)) return false;
        return open(folder, error);
    }
    // The base in folder, opened.
    bool open(const QString &folder, QString *error)
    {
        close();
        session = app::Session();
        session.BasePath = folder;
        m_own = app::OpenBase(session);
        db::Database *database = m_own.get();
        if (!database) {
            if (error) *error = QStringLiteral("the base in %1 did not open").arg(folder);
            return false;
        }
        m_workspace = std::make_unique<scene::Workspace>(*database, session);
        m_workspace->setBuilders(&m_builders);
        return true;
    }
    void close()
    {
        m_workspace.reset();
        if (m_own) m_own->close();
        m_own.reset();
    }
    bool isOpen() const { return m_workspace != nullptr; }

    app::Session session;
    scene::Workspace &workspace() const { return *m_workspace; }
    db::Database &database() const { return m_workspace->database(); }

private:
    std::unique_ptr<db::Database> m_own;
    geometry::ProgramBuilders m_builders;
    std::unique_ptr<scene::Workspace> m_workspace;
};

} // namespace testbase
