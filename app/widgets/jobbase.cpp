#include "jobbase.h"

#include "settings.h"
#include "startup.h"
#include "workspace.h"

namespace app
{

JobBase::JobBase(app::Session &session, bool primary)
{
    db::Database *database = nullptr;
    if (primary) {
        if (OpenDataBase(session)) {
            m_primary = true;
            database = OpenedDataBase();
        }
    } else {
        m_own = std::make_unique<OwnBase>(session);
        database = m_own->database();
    }
    if (!database) return;
    m_workspace = std::make_unique<scene::Workspace>(*database, session);
    m_workspace->setBuilders(&m_builders);
}

JobBase::~JobBase()
{
    m_workspace.reset();
    m_own.reset();
    if (m_primary) CloseDataBase();
}

db::Database &JobBase::database() const
{
    return m_workspace->database();
}

} // namespace app
