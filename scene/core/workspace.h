#pragma once
// What a design works with: the database, the run's session, the makers that build catalogue
// objects into a scene, the catalogue reader with its caches and the reporter of progress and
// messages. The program builds one when it opens the base; each command-line job and each test
// builds its own. It is passed down, never installed: a scene made for it carries it
// (Scene::workspace()), other core functions take it (or just its database) as a parameter. Two
// workspaces on two bases can live side by side in one process.

#include <memory>

namespace db
{
class Database;
}

namespace app
{
struct Session;
class Reporter;
} // namespace app

namespace scene
{

class Builders;
class CatalogueReader;

class Workspace
{
public:
    // The database and the session must outlive the workspace. Without builders every build says
    // that no makers are there; without a reporter progress is not shown and messages go to
    // standard error only.
    Workspace(db::Database &database, app::Session &session);
    ~Workspace();
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    db::Database &database() const { return m_database; }
    app::Session &session() const { return m_session; }

    Builders &builders() const;
    void setBuilders(Builders *builders); // not owned; null restores the builders that build nothing

    app::Reporter &reporter() const;
    void setReporter(app::Reporter *reporter); // not owned; null restores the silent reporter

    // The catalogue of this workspace's database, read through one reader with its caches.
    CatalogueReader &catalogue() const;

private:
    db::Database &m_database;
    app::Session &m_session;
    Builders *m_builders = nullptr;
    app::Reporter *m_reporter = nullptr;
    mutable std::unique_ptr<CatalogueReader> m_catalogue;
};

} // namespace scene
