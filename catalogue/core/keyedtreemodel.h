#pragma once
// KeyedTreeModel: a tree of nodes addressed by text keys ("sog10t1", "o5"...), each with a caption
// and one of the tree images, offered to tree views as a QAbstractItemModel. Nodes can be moved
// under another parent, which the group chooser needs for its shared type nodes.

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace catalogue
{

enum class TreeImage { ClosedFolder, OpenFolder, ClosedBook, OpenBook, ListItem };

// The small pictures of the catalogue trees, drawn once.
QIcon TreeIcon(TreeImage image);

class KeyedTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles { KeyRole = Qt::UserRole + 1, ImageRole };

    explicit KeyedTreeModel(QObject *parent = nullptr);
    ~KeyedTreeModel() override;

    // Rebuilding: between beginBuild and endBuild nodes are added without row signals and views
    // see one reset at the end (the tree's redrawing is frozen meanwhile).
    void beginBuild();
    void endBuild();
    void clear();

    // Adds a node under parentKey (empty: top level). Fails on a duplicate key or an unknown parent.
    bool addNode(const QString &parentKey, const QString &key, const QString &text, TreeImage image);
    // Moves a node with its children to the end of newParentKey's children.
    bool moveNode(const QString &key, const QString &newParentKey);

    bool hasKey(const QString &key) const;
    QModelIndex indexOfKey(const QString &key) const;
    QString keyOf(const QModelIndex &index) const;
    QString text(const QString &key) const;
    QString parentKey(const QString &key) const;
    QStringList childKeys(const QString &key) const; // empty key: the top-level nodes
    int childCount(const QString &key) const;
    TreeImage image(const QString &key) const;
    void setImage(const QString &key, TreeImage image);
    // Captions from the top-level node down to the node, joined by "\".
    QString fullPath(const QString &key) const;
    int nodeCount() const { return int(m_byKey.size()); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node {
        QString key, text;
        TreeImage image = TreeImage::ClosedFolder;
        Node *parent = nullptr;
        std::vector<Node *> children;
        int row() const;
    };
    Node *node(const QModelIndex &index) const;
    Node *find(const QString &key) const;
    QModelIndex indexOf(Node *n) const;

    Node m_root;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QHash<QString, Node *> m_byKey;
    bool m_building = false;
};

} // namespace catalogue
