/*
 * Creates a demo base in a new temporary folder, opens its database under a new session and builds
 * a workspace on both with the program's builders. open() first installs a message handler that
 * records each message and returns answer. close() tears everything down in reverse and removes
 * the handler before the folder goes. Tests call open in init and close in cleanup, and use the
 * accessors only in between.
 */
#pragma once
// A demo base in a temporary folder with its own session and workspace (with the program's
// builders), and the messages that the code under test shows collected instead of displayed.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "programbuilders.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// One captured message with the arguments the handler received.
struct ShownMessage {
    QString text;
    short icon = 0;
    short buttons = 0;
    QString title;
};

class DemoBaseFixture
{
public:
    // Answer given to every question (6: the first button).
    short answer = app::ResultFirst;
    QList<ShownMessage> messages;

    // Returns false with error set when the base cannot be created or the database fails to open.
    // The members already set stay set until close.
    bool open(QString *error)
    {
        messages.clear();
        app::setMessageHandler([this](const QString &text, short icon, short buttons, const QString &title) {
            messages.append({text, icon, buttons, title});
            return answer;
        });
        m_dir = std::make_unique<QTemporaryDir>();
        if (!app::CreateDemoBase(m_dir->path(), {geometry::FillDemoCatalogue}, error)) return false;
        m_session = std::make_unique<app::Session>();
        m_session->BasePath = m_dir->path();
        m_session->PriceList = 1;
        try {
            m_database = db::Database::open(m_session->DatabasePath());
        } catch (const db::DbError &e) {
            *error = e.message();
            return false;
        }
        m_workspace = std::make_unique<scene::Workspace>(*m_database, *m_session);
        m_workspace->setBuilders(&m_builders);
        return true;
    }
    // The workspace goes first, since it was built on the database and session; the temporary
    // folder, with the base in it, goes last.
    void close()
    {
        m_workspace.reset();
        m_database.reset();
        m_session.reset();
        app::setMessageHandler({});
        m_dir.reset();
    }
    QString path() const { return m_dir ? m_dir->path() : QString(); }
    scene::Workspace &workspace() { return *m_workspace; }
    app::Session &session() { return *m_session; }
    db::Database &database() { return *m_database; }
    void exec(const QString &sql, const QVariantList &params = {}) { m_database->execute(sql, params); }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_database->scalar(sql, params);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<app::Session> m_session;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<scene::Workspace> m_workspace;
    geometry::ProgramBuilders m_builders;
};
