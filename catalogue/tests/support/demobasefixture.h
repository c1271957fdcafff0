#pragma once
// A demo base in a temporary folder, opened as the program's database, with the messages that the
// code under test shows collected instead of displayed.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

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

    bool open(QString *error)
    {
        app::ResetSettings();
        messages.clear();
        app::setMessageHandler([this](const QString &text, short icon, short buttons, const QString &title) {
            messages.append({text, icon, buttons, title});
            return answer;
        });
        m_dir = std::make_unique<QTemporaryDir>();
        if (!app::CreateDemoBase(m_dir->path(), {geometry::FillDemoCatalogue}, error)) return false;
        app::session().BasePath = m_dir->path();
        if (!app::OpenDataBase()) {
            *error = QStringLiteral("OpenDataBase failed");
            return false;
        }
        app::session().PriceList = 1;
        return true;
    }
    void close()
    {
        app::CloseDataBase();
        app::setMessageHandler({});
        m_dir.reset();
    }
    QString path() const { return m_dir ? m_dir->path() : QString(); }
    static void exec(const QString &sql, const QVariantList &params = {})
    {
        db::current()->execute(sql, params);
    }
    static QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return db::current()->scalar(sql, params);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
