#pragma once
// GroupChooser: the tree of the group chooser ("Перемещение в группу") - product groups with one
// shared set of suite object types that moves under the group clicked last - and moving a
// catalogue object to the chosen group and type.

#include "keyedtreemodel.h"

#include <QObject>
#include <cstdint>

namespace db
{
class Database;
}

namespace catalogue
{

class GroupChooser : public QObject
{
    Q_OBJECT

public:
    explicit GroupChooser(db::Database &database, QObject *parent = nullptr);

    KeyedTreeModel *model() { return &m_model; }

    // One node "o" + Nr per product group by name; the type nodes "t" + Nr (suite types shown in
    // lists) and "t0" "неопределенный тип" under the first group.
    void LoadTree();

    enum class Click { Nothing, MovedTypes, Toggle, TypeChosen };
    // A childless group takes the type nodes and disables OK; a node with children toggles; a type
    // node enables OK.
    Click ClickNode(const QString &key);
    bool okEnabled() const { return m_okEnabled; }
    QString typesParent() const { return m_typesParent; }

    // Group and type of a selected type node; false for any other node.
    bool Selection(const QString &key, int &group, int &type) const;

    // Puts the object into group and type; returns true when it changed (false when it already
    // was there or is missing). Throws db::DbError.
    static bool MoveObjectToGroup(db::Database &database, std::int32_t objectNr, int group, int type);

private:
    db::Database &m_db;
    KeyedTreeModel m_model;
    QStringList m_typeKeys;
    QString m_typesParent;
    bool m_okEnabled = false;
};

} // namespace catalogue
