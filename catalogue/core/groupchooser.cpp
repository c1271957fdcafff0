/*
 * Drives the "move to group" chooser tree. LoadTree lists product groups and places one shared set
 * of suite type nodes under the first of them. ClickNode moves that set under any childless group
 * that is clicked, so the types hang under the one group named by m_typesParent, and m_okEnabled
 * tells whether a type node was the last one clicked. Selection reads the group from the parent of
 * a type node, and MoveObjectToGroup writes that group and type into the object row.
 */
#include "groupchooser.h"

#include "catalogueread.h"
#include "database.h"
#include "utilities.h"

namespace catalogue
{

GroupChooser::GroupChooser(db::Database &database, QObject *parent) : QObject(parent), m_db(database) {}

void GroupChooser::LoadTree()
{
    m_model.beginBuild();
    m_model.clear();
    // Everything from the last load is dropped, so the type set belongs only to the new tree.
    m_typeKeys.clear();
    m_typesParent.clear();
    m_okEnabled = false;
    try {
        db::Database &d = m_db;
        auto groups = d.query(QStringLiteral("select Nr, Name from ObjGroup where ") + NotDeleted() +
                              QStringLiteral(" order by Name, Nr"));
        for (; !groups->eof(); groups->moveNext())
            m_model.addNode(QString(), QStringLiteral("o") + QString::number(app::NzL(groups->value(0))),
                            app::NzS(groups->value(1)), TreeImage::ClosedBook);
        const QStringList tops = m_model.childKeys(QString());
        // Without groups no type nodes are made. m_typeKeys stays empty, and ClickNode then does
        // nothing.
        if (!tops.isEmpty()) {
            m_typesParent = tops.first();
            auto types =
                d.query(QStringLiteral("select Nr, Name, joined2suites, unvisibleinlist from objtype "
                                       "order by Parent, Ord, Nr"));
            for (; !types->eof(); types->moveNext()) {
                // Only types that are joined to suites and not hidden from lists are offered.
                if (!IsSet(types->value(2)) || IsSet(types->value(3))) continue;
                QString name = app::NzS(types->value(1));
                while (name.startsWith(QLatin1Char(' ')))
                    name.remove(0, 1);
                const QString key = QStringLiteral("t") + QString::number(app::NzL(types->value(0)));
                // addNode refuses duplicate keys, so only nodes that were really added are
                // remembered for moving.
                if (m_model.addNode(m_typesParent, key, name, TreeImage::ListItem)) m_typeKeys << key;
            }
            m_model.addNode(m_typesParent, QStringLiteral("t0"), QStringLiteral("неопределенный тип"),
                            TreeImage::ListItem);
            m_typeKeys << QStringLiteral("t0");
            // The window opens with the types shown: their group is open.
            m_model.setImage(m_typesParent, TreeImage::OpenBook);
        }
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка LoadTree"));
    }
    m_model.endBuild();
}

GroupChooser::Click GroupChooser::ClickNode(const QString &key)
{
    if (!m_model.hasKey(key)) return Click::Nothing;
    // Group keys start with 'o' and type keys with 't', so the prefix is checked before children
    // are counted.
    if (key.startsWith(QLatin1Char('t'))) {
        m_okEnabled = true;
        return Click::TypeChosen;
    }
    // The group that now holds the types has children, so clicking it only toggles and never moves
    // them.
    if (m_model.childCount(key) > 0) return Click::Toggle;
    m_okEnabled = false;
    if (m_typeKeys.isEmpty()) return Click::Nothing;
    if (!m_typesParent.isEmpty()) m_model.setImage(m_typesParent, TreeImage::ClosedBook);
    // Each move appends, so the types keep their order under the new group.
    for (const QString &t : m_typeKeys)
        m_model.moveNode(t, key);
    m_typesParent = key;
    m_model.setImage(key, TreeImage::OpenBook);
    return Click::MovedTypes;
}

bool GroupChooser::Selection(const QString &key, int &group, int &type) const
{
    // Example: "t12" under "o5" yields group 5 and type 12.
    if (!key.startsWith(QLatin1Char('t')) || !m_model.hasKey(key)) return false;
    const QString parent = m_model.parentKey(key);
    bool okT = false, okG = false;
    const int t = key.mid(1).toInt(&okT);
    const int g = parent.mid(1).toInt(&okG);
    if (!okT || !okG || !parent.startsWith(QLatin1Char('o'))) return false;
    group = g;
    type = t;
    return true;
}

bool GroupChooser::MoveObjectToGroup(db::Database &database, std::int32_t objectNr, int group, int type)
{
    // A fresh cursor: the editor's grid may stand on the shared one.
    auto c = database.newCursor(QStringLiteral("object"), QStringLiteral("nr"));
    c->seek(QStringLiteral("="), objectNr);
    if (c->noMatch()) return false;
    // Nothing is written only when both values match and neither is Null; a Null Grp or Type is
    // written even if it reads as the requested number.
    if (app::NzL(c->value(QStringLiteral("Grp"))) == group &&
        app::NzL(c->value(QStringLiteral("Type"))) == type && !c->value(QStringLiteral("Grp")).isNull() &&
        !c->value(QStringLiteral("Type")).isNull())
        return false;
    // The edit, set and update must come in this order for the row to be written.
    c->edit();
    c->setValue(QStringLiteral("Grp"), group);
    c->setValue(QStringLiteral("Type"), type);
    c->update();
    return true;
}

} // namespace catalogue
