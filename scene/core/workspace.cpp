#include "workspace.h"

#include "builders.h"
#include "cataloguereader.h"
#include "progress.h"

namespace scene
{

Workspace::Workspace(db::Database &database, app::Session &session) : m_database(database), m_session(session)
{
}

Workspace::~Workspace() = default;

Builders &Workspace::builders() const
{
    return m_builders ? *m_builders : Builders::none();
}

void Workspace::setBuilders(Builders *builders)
{
    m_builders = builders;
}

app::Reporter &Workspace::reporter() const
{
    return m_reporter ? *m_reporter : app::Reporter::silent();
}

void Workspace::setReporter(app::Reporter *reporter)
{
    m_reporter = reporter;
}

CatalogueReader &Workspace::catalogue() const
{
    // Made on first use inside a const getter, which is why the pointer is mutable; every later
    // call returns this same reader and its caches.
    if (!m_catalogue) m_catalogue = std::make_unique<CatalogueReader>(m_database);
    return *m_catalogue;
}

} // namespace scene
