#pragma once
// CatalogueTree: the left half of the catalogue tree window - suites with their object types and
// the free object types - and the rules of choosing a node there: which group and type it stands
// for and whether the right half shows picture tiles or the article list.

#include "keyedtreemodel.h"

#include <QObject>
#include <QString>

namespace scene
{
class Workspace;
}

namespace catalogue
{

class CatalogueTree : public QObject
{
    Q_OBJECT

public:
    explicit CatalogueTree(scene::Workspace &workspace, QObject *parent = nullptr);

    KeyedTreeModel *model() { return &m_model; }
    const KeyedTreeModel *model() const { return &m_model; }

    // Rebuilds the tree from the catalogue; no node is chosen afterwards. Database failures are
    // shown as "Ошибка LoadTree" and leave the two roots.
    void Load();
    // A fingerprint of what the tree and its tiles show (types, groups, suites, objects and their
    // makets): it differs once the reference books were edited, so a kept tree can be rebuilt.
    // Empty when the base cannot be read.
    QString ChangeStamp() const;

    // Group and type a key stands for: "sog" G "t" T, "sog" G (type unchanged), "fot" T (group 0).
    // Other keys leave both unchanged and return false.
    static bool ParseKey(const QString &key, int &group, int &type);

    enum class Click { Nothing, Toggle, Chosen };
    // A node with children only toggles; the chosen node again does nothing; any other node is
    // chosen (images of the old and new choice swap, group and type follow its key).
    Click ChooseNode(const QString &key);
    // Expanding shows the open book, collapsing the closed book.
    void SetExpanded(const QString &key, bool expanded);

    QString chosenKey() const { return m_chosen; }
    int group() const { return m_group; }
    int type() const { return m_type; }
    // The window caption for the chosen node: its full path.
    QString caption() const { return m_model.fullPath(m_chosen); }
    // Tiles for a suite group and a maket type (objtype.Type 1, or a type not in objtype);
    // otherwise the article list.
    bool ShowsTiles() const;
    bool IsMaketType(int type) const;

private:
    scene::Workspace &m_workspace;
    KeyedTreeModel m_model;
    QString m_chosen;
    int m_group = 0;
    int m_type = 0;
};

} // namespace catalogue
