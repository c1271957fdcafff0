/*
 * Builds the left half of the catalogue window from the database: suite groups with the types of
 * their insertable objects under "suiteobj", and the free object types, nested by parent, under
 * "freeobj". Each node's key carries what it stands for ("sog" G, "sog" G "t" T, "fot" T). When
 * ChooseNode picks a leaf, ParseKey turns that key into m_group and m_type, and ShowsTiles decides
 * from those two values. ChangeStamp fingerprints the tables Load reads, so a caller can compare
 * two stamps and call Load again when they differ.
 */
#include "cataloguetree.h"

#include "catalogueread.h"
#include "cataloguereader.h"
#include "database.h"
#include "utilities.h"
#include "workspace.h"

#include <QHash>
#include <QPair>
#include <vector>

namespace catalogue
{

CatalogueTree::CatalogueTree(scene::Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
}

QString CatalogueTree::ChangeStamp() const
{
    // Counts catch deletions and insertions, the latest dtchange and the sums catch edits (also the
    // ones that leave dtchange alone, such as the order of types or a maket's file).
    try {
        // Each table gives its fields joined by ':', and the tables are joined by '|'. coalesce
        // keeps max(dtchange) from turning the whole text into Null, and total() reads 0.0 on an
        // empty table. Weighting by Nr catches swaps: objects 1 in group 5 and 2 in group 7 give
        // 1*5+2*7=19, and after swapping groups they give 17. coalesce(Model, -1) makes a Model
        // cleared to Null still change the sum.
        return app::NzS(m_workspace.database().scalar(QStringLiteral(
            "select (select count(*) || ':' || coalesce(max(dtchange), '') || ':' || total(Nr * "
            "coalesce(Model, -1)) "
            "|| ':' || total(Nr * Grp) || ':' || total(Nr * Type) || ':' || total(length(Name)) || ':' || "
            "total(Deleted) from object) || '|' || (select count(*) || ':' || coalesce(max(dtchange), '') || "
            "':' || "
            "total(Nr * Ord) || ':' || total(Nr * Parent) || ':' || total(length(Name)) from objtype) || '|' "
            "|| "
            "(select count(*) || ':' || coalesce(max(dtchange), '') || ':' || total(Nr * Suite) || ':' || "
            "total(Nr * InGroup) || ':' || total(length(Name)) || ':' || total(Deleted) from ObjGroup) || "
            "'|' || "
            "(select count(*) || ':' || coalesce(max(dtchange), '') || ':' || total(length(xfile)) from "
            "objmodel)")));
    } catch (const db::DbError &) {
        return QString();
    }
}

void CatalogueTree::Load()
{
    // beginBuild comes before clear, so clear sends no reset of its own and views see one reset at
    // endBuild.
    m_model.beginBuild();
    m_model.clear();
    m_chosen.clear();
    // The two roots are added before the try, so they stay when a query fails.
    m_model.addNode(QString(), QStringLiteral("suiteobj"), QStringLiteral("Объекты гарнитуров"),
                    TreeImage::ClosedBook);
    m_model.addNode(QString(), QStringLiteral("freeobj"), QStringLiteral("Свободные объекты"),
                    TreeImage::ClosedBook);
    try {
        db::Database &d = m_workspace.database();

        struct Type {
            int nr, parent;
            QString name;
            bool suites, hidden;
        };
        std::vector<Type> types;
        {
            // Sorted by Parent, then Ord, so the children of one parent are added in their Ord
            // order.
            auto rs =
                d.query(QStringLiteral("select Nr, Name, Parent, joined2suites, unvisibleinlist from objtype "
                                       "order by Parent, Ord, Nr"));
            for (; !rs->eof(); rs->moveNext())
                types.push_back({int(app::NzL(rs->value(0))), int(app::NzL(rs->value(2))),
                                 app::NzS(rs->value(1)), IsSet(rs->value(3)), IsSet(rs->value(4))});
        }

        // Objects that can be inserted (they have a model and are not deleted), per group and type.
        QHash<QPair<int, int>, int> counts;
        {
            // Only objects with a model are counted, so groups and types holding only model-less
            // objects get no node.
            auto rs = d.query(
                QStringLiteral("select Grp, Type, count(*) from object where Model is not null and ") +
                NotDeleted() + QStringLiteral(" group by Grp, Type"));
            for (; !rs->eof(); rs->moveNext())
                counts[{int(app::NzL(rs->value(0))), int(app::NzL(rs->value(1)))}] +=
                    int(app::NzL(rs->value(2)));
        }

        struct Group {
            int nr;
            QString name;
            bool shown;
        };
        std::vector<Group> tops;
        QHash<int, QList<int>> subgroups;
        {
            auto rs =
                d.query(QStringLiteral("select Nr, Name, InGroup, Template, Suite from ObjGroup where ") +
                        NotDeleted() + QStringLiteral(" order by Name, Nr"));
            for (; !rs->eof(); rs->moveNext()) {
                const int nr = int(app::NzL(rs->value(0)));
                const int in = int(app::NzL(rs->value(2)));
                // A row with a non-zero InGroup is only remembered as a subgroup of that group and
                // never becomes a node itself.
                if (in != 0) {
                    subgroups[in] << nr;
                    continue;
                }
                // A suite's own group (or a template suite) is offered; groups outside suites hold
                // free objects, reached through their types.
                const bool suiteGroup = IsSet(rs->value(3)) || app::NzL(rs->value(4)) != 0;
                if (suiteGroup) tops.push_back({nr, app::NzS(rs->value(1)), true});
            }
        }
        // The tiles of a group show the objects of its subgroups too, so they count here as well.
        auto count = [&](int g, int t) {
            int n = 0;
            auto add = [&](int grp) {
                if (t < 0) {
                    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                        if (it.key().first == grp) n += it.value();
                } else {
                    n += counts.value({grp, t});
                }
            };
            add(g);
            for (int s : subgroups.value(g))
                add(s);
            return n;
        };

        for (const Group &g : tops) {
            // A suite group with no insertable object in it or its subgroups gets no node.
            if (count(g.nr, -1) == 0) continue;
            // Type nodes append "t" T to this key, e.g. "sog10t3", which ParseKey splits at the
            // first 't' after the prefix.
            const QString gk = QStringLiteral("sog") + QString::number(g.nr);
            m_model.addNode(QStringLiteral("suiteobj"), gk, g.name, TreeImage::ClosedBook);
            for (const Type &t : types)
                if (t.suites && !t.hidden && count(g.nr, t.nr) != 0)
                    m_model.addNode(gk, gk + QLatin1Char('t') + QString::number(t.nr), t.name,
                                    TreeImage::ClosedFolder);
        }

        // Free types; a child type hangs under its parent's node, which may come later in order.
        std::vector<const Type *> pending;
        for (const Type &t : types)
            if (!t.suites && !t.hidden) pending.push_back(&t);
        auto key = [](int t) { return QStringLiteral("fot") + QString::number(t); };
        // Each pass adds the types whose parent node already exists, and stops once a pass adds
        // none. Example: types 12 (Parent 0), 4 (Parent 9) and 9 (Parent 12) come sorted as 12, 4,
        // 9. Pass one adds 12, skips 4 and adds 9; pass two adds 4.
        bool progress = true;
        while (!pending.empty() && progress) {
            progress = false;
            std::vector<const Type *> rest;
            for (const Type *t : pending) {
                QString parent = QStringLiteral("freeobj");
                if (t->parent != 0) {
                    parent = key(t->parent);
                    if (!m_model.hasKey(parent)) {
                        rest.push_back(t);
                        continue;
                    }
                }
                m_model.addNode(parent, key(t->nr), t->name, TreeImage::ClosedFolder);
                // A parent type that gains a child turns from a folder into a book, the image of
                // nodes that expand.
                if (parent != QLatin1String("freeobj")) m_model.setImage(parent, TreeImage::ClosedBook);
                progress = true;
            }
            pending.swap(rest);
        }
        // A parent type that is hidden or belongs to suites: its children stay reachable at the top.
        for (const Type *t : pending)
            m_model.addNode(QStringLiteral("freeobj"), key(t->nr), t->name, TreeImage::ClosedFolder);
    } catch (const db::DbError &e) {
        // Nodes added before the failure stay in the tree.
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка LoadTree"));
    }
    // Runs after a failure too, so the reset begun by beginBuild always ends.
    m_model.endBuild();
}

// Example: "sog10t3" finds 't' at 5 and reads group "10" and type "3". "sog10" has no 't', so
// mid(3, -1) reads "10" and type is left as it was. An unreadable type part still returns true
// with only the group set.
bool CatalogueTree::ParseKey(const QString &key, int &group, int &type)
{
    if (key.startsWith(QLatin1String("sog"))) {
        const int t = key.indexOf(QLatin1Char('t'), 3);
        bool ok = false;
        const int g = key.mid(3, t < 0 ? -1 : t - 3).toInt(&ok);
        if (!ok) return false;
        group = g;
        if (t >= 0) {
            const int ty = key.mid(t + 1).toInt(&ok);
            if (ok) type = ty;
        }
        return true;
    }
    if (key.startsWith(QLatin1String("fot"))) {
        bool ok = false;
        const int ty = key.mid(3).toInt(&ok);
        if (!ok) return false;
        group = 0;
        type = ty;
        return true;
    }
    return false;
}

CatalogueTree::Click CatalogueTree::ChooseNode(const QString &key)
{
    // The checks run in this order: nodes with children only toggle and are never chosen.
    if (!m_model.hasKey(key)) return Click::Nothing;
    if (m_model.childCount(key) > 0) return Click::Toggle;
    if (key == m_chosen) return Click::Nothing;
    // After Load, m_chosen is empty, and hasKey of an empty key is false, so no old image is
    // reset.
    if (m_model.hasKey(m_chosen)) m_model.setImage(m_chosen, TreeImage::ClosedFolder);
    m_model.setImage(key, TreeImage::OpenFolder);
    m_chosen = key;
    // The return is ignored: a childless root such as "freeobj" is chosen, but its key parses to
    // nothing, so group and type keep their previous values.
    ParseKey(key, m_group, m_type);
    return Click::Chosen;
}

void CatalogueTree::SetExpanded(const QString &key, bool expanded)
{
    if (m_model.childCount(key) > 0)
        m_model.setImage(key, expanded ? TreeImage::OpenBook : TreeImage::ClosedBook);
}

bool CatalogueTree::IsMaketType(int type) const
{
    try {
        const std::optional<scene::CatalogueType> t = m_workspace.catalogue().type(type);
        // A type missing from the catalogue counts as a maket. A database error reads as "not a
        // maket", so the article list is shown.
        return !t || t->kind == 1;
    } catch (const db::DbError &) {
        return false;
    }
}

bool CatalogueTree::ShowsTiles() const
{
    // "fot" keys set group 0, so free types never show tiles.
    return m_group > 0 && IsMaketType(m_type);
}

} // namespace catalogue
