/*
 * Opens a base for one job and, only when it yields a database, a workspace on it with the job's
 * own builders; isOpen tells which happened.
 */
#include "jobbase.h"

#include "settings.h"
#include "startup.h"
#include "workspace.h"

namespace app
{

JobBase::JobBase(app::Session &session) : m_own(std::make_unique<OwnBase>(session))
{
    db::Database *database = m_own->database();
    if (!database) return;
    m_workspace = std::make_unique<scene::Workspace>(*database, session);
    m_workspace->setBuilders(&m_builders);
}

JobBase::~JobBase()
{
    // The workspace goes before the base it works on.
    m_workspace.reset();
    m_own.reset();
}

db::Database &JobBase::database() const
{
    return m_workspace->database();
}

} // namespace app
