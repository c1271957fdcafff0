/*
 * Provides the tree model behind the catalogue windows. Nodes are owned by m_nodes, found by key
 * through m_byKey, and linked by raw parent and child pointers. m_root stands for the invisible
 * top with the empty key. Each model index carries its Node pointer, and a node's row is found by
 * searching its parent's children. Outside a build, each change sends its matching Qt signal;
 * between beginBuild and endBuild these are held back and one reset covers them. TreeIcon paints
 * each image once and caches it.
 */
#include "keyedtreemodel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

namespace catalogue
{

namespace
{

QPixmap drawImage(TreeImage image)
{
    // The .5 offsets put 1-pixel antialiased lines on pixel centres, which keeps them sharp.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(90, 70, 20), 1));
    switch (image) {
    case TreeImage::ClosedFolder:
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    case TreeImage::OpenFolder: {
        p.setBrush(QColor(220, 180, 70));
        p.drawRect(QRectF(1.5, 3.5, 12, 10));
        QPainterPath flap;
        flap.moveTo(3.5, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13.5, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        p.setBrush(QColor(250, 220, 120));
        p.drawPath(flap);
        break;
    }
    case TreeImage::ClosedBook:
        p.setPen(QPen(QColor(30, 40, 100), 1));
        p.setBrush(QColor(70, 100, 190));
        p.drawRect(QRectF(3.5, 1.5, 10, 13));
        p.setPen(QPen(QColor(230, 230, 240), 1));
        p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 13.5));
        break;
    case TreeImage::OpenBook:
        p.setPen(QPen(QColor(30, 40, 100), 1));
        p.setBrush(QColor(245, 245, 250));
        p.drawRect(QRectF(0.5, 3.5, 7, 10));
        p.drawRect(QRectF(8.5, 3.5, 7, 10));
        p.drawLine(QPointF(2, 6.5), QPointF(6, 6.5));
        p.drawLine(QPointF(10, 6.5), QPointF(14, 6.5));
        p.drawLine(QPointF(2, 9.5), QPointF(6, 9.5));
        p.drawLine(QPointF(10, 9.5), QPointF(14, 9.5));
        break;
    case TreeImage::ListItem:
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.drawLine(QPointF(4.5, 5.5), QPointF(11.5, 5.5));
        p.drawLine(QPointF(4.5, 8.5), QPointF(11.5, 8.5));
        p.drawLine(QPointF(4.5, 11.5), QPointF(9.5, 11.5));
        break;
    }
    return pm;
}

} // namespace

QIcon TreeIcon(TreeImage image)
{
    // A function-local static, so each image is painted on first use and then reused.
    static QHash<int, QIcon> icons;
    auto it = icons.find(int(image));
    if (it == icons.end()) it = icons.insert(int(image), QIcon(drawImage(image)));
    return *it;
}

int KeyedTreeModel::Node::row() const
{
    if (!parent) return 0;
    const auto &c = parent->children;
    // A linear search, so finding a row costs time in proportion to the number of siblings.
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

KeyedTreeModel::KeyedTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

KeyedTreeModel::~KeyedTreeModel() = default;

void KeyedTreeModel::beginBuild()
{
    // A second beginBuild is ignored, so a build brackets exactly one reset, and endBuild without
    // a build does nothing.
    if (m_building) return;
    m_building = true;
    beginResetModel();
}

void KeyedTreeModel::endBuild()
{
    if (!m_building) return;
    m_building = false;
    endResetModel();
}

void KeyedTreeModel::clear()
{
    // Inside a build the build's own reset covers the clear; outside it, clear sends its own.
    const bool own = !m_building;
    if (own) beginResetModel();
    // The child pointers are dropped before m_nodes frees the nodes they point to.
    m_root.children.clear();
    m_byKey.clear();
    m_nodes.clear();
    if (own) endResetModel();
}

KeyedTreeModel::Node *KeyedTreeModel::find(const QString &key) const
{
    // The empty key names the root, so an empty parentKey adds a top-level node.
    if (key.isEmpty()) return const_cast<Node *>(&m_root);
    return m_byKey.value(key, nullptr);
}

bool KeyedTreeModel::addNode(const QString &parentKey, const QString &key, const QString &text,
                             TreeImage image)
{
    Node *parent = find(parentKey);
    // The empty key is refused because it would shadow the root.
    if (!parent || key.isEmpty() || m_byKey.contains(key)) return false;
    auto n = std::make_unique<Node>();
    n->key = key;
    n->text = text;
    n->image = image;
    n->parent = parent;
    const int row = int(parent->children.size());
    // The new row is always the last, and the root's index is the invalid one Qt expects for the
    // top level.
    if (!m_building) beginInsertRows(indexOf(parent), row, row);
    parent->children.push_back(n.get());
    m_byKey.insert(key, n.get());
    // Ownership moves after the raw pointers are stored; the node itself does not move, so they
    // stay valid.
    m_nodes.push_back(std::move(n));
    if (!m_building) endInsertRows();
    return true;
}

bool KeyedTreeModel::moveNode(const QString &key, const QString &newParentKey)
{
    Node *n = m_byKey.value(key, nullptr);
    Node *to = find(newParentKey);
    if (!n || !to) return false;
    // Walks up from the target, refusing when the target is the node itself or one of its
    // descendants.
    for (Node *a = to; a; a = a->parent)
        if (a == n) return false; // not under itself
    Node *from = n->parent;
    const int row = n->row();
    // A node that is already last under the same parent needs no move.
    if (from == to && row == int(to->children.size()) - 1) return true;
    const int dest = int(to->children.size());
    // dest counts rows before removal, as beginMoveRows expects. Example: row 0 of three under the
    // same parent moves with dest 3 and ends last. When Qt rejects a move, nothing changes.
    if (!m_building && !beginMoveRows(indexOf(from), row, row, indexOf(to), dest)) return false;
    from->children.erase(from->children.begin() + row);
    to->children.push_back(n);
    n->parent = to;
    if (!m_building) endMoveRows();
    return true;
}

bool KeyedTreeModel::hasKey(const QString &key) const
{
    return m_byKey.contains(key);
}

QModelIndex KeyedTreeModel::indexOf(Node *n) const
{
    // The root and unknown nodes map to the invalid index.
    if (!n || n == &m_root) return {};
    return createIndex(n->row(), 0, n);
}

QModelIndex KeyedTreeModel::indexOfKey(const QString &key) const
{
    return indexOf(m_byKey.value(key, nullptr));
}

KeyedTreeModel::Node *KeyedTreeModel::node(const QModelIndex &index) const
{
    // The invalid index stands for the root, so top-level queries read m_root's children.
    if (!index.isValid()) return const_cast<Node *>(&m_root);
    return static_cast<Node *>(index.internalPointer());
}

QString KeyedTreeModel::keyOf(const QModelIndex &index) const
{
    return index.isValid() ? node(index)->key : QString();
}

QString KeyedTreeModel::text(const QString &key) const
{
    const Node *n = m_byKey.value(key, nullptr);
    return n ? n->text : QString();
}

QString KeyedTreeModel::parentKey(const QString &key) const
{
    const Node *n = m_byKey.value(key, nullptr);
    return n && n->parent ? n->parent->key : QString();
}

QStringList KeyedTreeModel::childKeys(const QString &key) const
{
    QStringList keys;
    if (const Node *n = find(key))
        for (const Node *c : n->children)
            keys << c->key;
    return keys;
}

int KeyedTreeModel::childCount(const QString &key) const
{
    const Node *n = find(key);
    return n ? int(n->children.size()) : 0;
}

TreeImage KeyedTreeModel::image(const QString &key) const
{
    const Node *n = m_byKey.value(key, nullptr);
    // An unknown key reads as ClosedFolder.
    return n ? n->image : TreeImage::ClosedFolder;
}

void KeyedTreeModel::setImage(const QString &key, TreeImage image)
{
    Node *n = m_byKey.value(key, nullptr);
    // Setting the same image sends no signal.
    if (!n || n->image == image) return;
    n->image = image;
    if (!m_building) {
        const QModelIndex i = indexOf(n);
        emit dataChanged(i, i, {Qt::DecorationRole, ImageRole});
    }
}

QString KeyedTreeModel::fullPath(const QString &key) const
{
    QStringList parts;
    // Walks up to the root. Example: a type node under a group under "suiteobj" gives "<root
    // caption>\<group>\<type>".
    for (const Node *n = m_byKey.value(key, nullptr); n && n != &m_root; n = n->parent)
        parts.prepend(n->text);
    return parts.join(QLatin1Char('\\'));
}

QModelIndex KeyedTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 exists, for rows and for parents alike.
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0)) return {};
    const Node *p = node(parent);
    if (row >= int(p->children.size())) return {};
    return createIndex(row, 0, p->children[size_t(row)]);
}

QModelIndex KeyedTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid()) return {};
    return indexOf(node(child)->parent);
}

int KeyedTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0) return 0;
    return int(node(parent)->children.size());
}

int KeyedTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant KeyedTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const Node *n = node(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return n->text;
    case Qt::DecorationRole:
        // Icons come from the shared cache, not from a new painting.
        return TreeIcon(n->image);
    case KeyRole:
        return n->key;
    case ImageRole:
        return int(n->image);
    default:
        return {};
    }
}

Qt::ItemFlags KeyedTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Every node is enabled and selectable; none can be edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace catalogue
