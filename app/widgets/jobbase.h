#pragma once
// What a command-line job works with: the base of a session opened for the job alone and a
// workspace on it with the program's makers. A job that works on two bases opens two.

#include "programbuilders.h"

#include <memory>

namespace app
{
struct Session;
}
namespace db
{
class Database;
}
namespace scene
{
class Workspace;
}

namespace app
{

class OwnBase;

class JobBase
{
public:
    // Opens the session's base for the job alone (a failure is told on standard error: the job
    // then ends with 1).
    explicit JobBase(app::Session &session);
    ~JobBase();
    JobBase(const JobBase &) = delete;
    JobBase &operator=(const JobBase &) = delete;

    bool isOpen() const { return m_workspace != nullptr; }
    scene::Workspace &workspace() const { return *m_workspace; }
    db::Database &database() const;

private:
    std::unique_ptr<OwnBase> m_own; // the job's own base
    geometry::ProgramBuilders m_builders;
    std::unique_ptr<scene::Workspace> m_workspace;
};

} // namespace app
