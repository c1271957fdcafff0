#pragma once
// A workspace on a new database (the schema, no rows) in a folder of its own, with a session of its
// own: for the tests whose scene needs builders (or a workspace at all) but no catalogue.

#include "database.h"
#include "settings.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <memory>

namespace scenetest
{

struct TestWorkspace {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> database = db::Database::create(dir.filePath(QStringLiteral("t.db")));
    app::Session session;
    scene::Workspace workspace{*database, session};
};

} // namespace scenetest
