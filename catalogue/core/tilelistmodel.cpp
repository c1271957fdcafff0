/*
 * Builds the list-model rows of the catalogue tile grid from the database. Build reads the chosen
 * group and its direct subgroups and counts the objects of one type per group and model. It then
 * walks every model by name and makes a tile per group where the model has objects, folding a
 * subgroup into the tile just made for the same model when that tile already lists the subgroup's
 * parent. Each tile keeps a picture path and an image taken from the shared TilePictureCache,
 * which ReloadPicture and RefreshPictures renew later. TileObjects queries again for the objects
 * behind a tile, and data hands the tile fields to views by role.
 */
#include "tilelistmodel.h"

#include "catalogueread.h"
#include "database.h"
#include "tilepicturecache.h"
#include "utilities.h"
#include "workspace.h"

#include <QHash>
#include <QPair>

namespace catalogue
{

// The model keeps references to the workspace and to its session, so the workspace must outlive
// the model.
TileListModel::TileListModel(scene::Workspace &workspace, QObject *parent)
    : QAbstractListModel(parent), m_workspace(workspace), m_session(workspace.session())
{
}

void TileListModel::Clear()
{
    beginResetModel();
    m_tiles.clear();
    endResetModel();
}

void TileListModel::Build(int group, int type)
{
    // The whole rebuild, including a failed one, runs inside one reset, so views see either the
    // new tiles or none.
    beginResetModel();
    m_tiles.clear();
    m_group = group;
    m_type = type;
    try {
        db::Database &d = m_workspace.database();

        struct GroupRow {
            int nr, parent, suite;
        };
        std::vector<GroupRow> groups;
        // Rows hold the group itself and the groups whose InGroup is the group.
        if (group > 0) {
            auto rs = d.query(
                QStringLiteral("select Nr, InGroup, Suite from ObjGroup where (InGroup=? or Nr=?) and ") +
                    NotDeleted() + QStringLiteral(" order by InGroup, Name, Nr"),
                {group, group});
            for (; !rs->eof(); rs->moveNext()) {
                const int nr = int(app::NzL(rs->value(0)));
                // The chosen group gets parent 0 so it always starts its own tile; a subgroup
                // keeps its InGroup so its tile can fold into the chosen group's tile.
                groups.push_back(
                    {nr, nr == group ? 0 : int(app::NzL(rs->value(1))), int(app::NzL(rs->value(2)))});
            }
        } else {
            // Group 0 stands for objects without a group, matching the coalesce(Grp,0)=0 filters
            // below.
            groups.push_back({0, 0, 0});
        }

        // Objects of the type per (group, model); more than one makes a tile with variants.
        QHash<QPair<int, int>, int> objects;
        {
            // Counts objects per (group, model): two objects of model 12 in group 5 and one in
            // subgroup 7 give {5,12}→2 and {7,12}→1.
            QString sql =
                QStringLiteral(
                    "select Grp, Model, count(*) from object where Type=? and Model is not null and ") +
                NotDeleted();
            QVariantList params{type};
            if (group > 0) {
                sql += QStringLiteral(" and Grp in (select Nr from ObjGroup where InGroup=? or Nr=?)");
                params << group << group;
            } else {
                sql += QStringLiteral(" and coalesce(Grp,0)=0");
            }
            sql += QStringLiteral(" group by Grp, Model");
            auto rs = d.query(sql, params);
            for (; !rs->eof(); rs->moveNext())
                objects[{int(app::NzL(rs->value(0))), int(app::NzL(rs->value(1)))}] =
                    int(app::NzL(rs->value(2)));
        }

        // Every model is visited in name order, so the tiles follow model names, and a model's
        // groups follow the order of the first query.
        auto rs = d.query(QStringLiteral("select Nr, Name from objmodel order by Name, Nr"));
        TilePictureCache &cache = TilePictureCache::instance();
        for (; !rs->eof(); rs->moveNext()) {
            const int m = int(app::NzL(rs->value(0)));
            for (const GroupRow &g : groups) {
                const int n = objects.value({g.nr, m});
                if (n == 0) continue; // the model is not offered in this group
                // Tiles of one model are pushed one after another, so checking only the last tile
                // is enough. With the counts above, group 5 makes the tile {5} with variants, and
                // group 7 finds 5 in it and is added. If model 12 had no objects in group 5, group
                // 7 would get its own tile.
                if (g.parent > 0 && !m_tiles.empty() && m_tiles.back().model == m &&
                    m_tiles.back().groups.contains(g.parent)) {
                    m_tiles.back().variants = true;
                    m_tiles.back().groups << g.nr;
                    continue;
                }
                Tile t;
                t.model = m;
                t.name = app::NzS(rs->value(1));
                t.groups << g.nr;
                // One object of the model in the group gives a plain tile, and two or more give a
                // tile with variants.
                t.variants = n > 1;
                // The suite of the tile's first group is passed only here; ReloadPicture and
                // RefreshPictures rebuild the path without it.
                t.picturePath = ModelPicturePath(m_session, m_workspace.database(), g.nr, m, g.suite);
                t.picture = cache.picture(t.picturePath);
                m_tiles.push_back(std::move(t));
            }
        }
    } catch (const db::DbError &e) {
        // Tiles pushed before the failure are dropped, so the view never shows a partial list.
        m_tiles.clear();
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка LoadPictures"));
    }
    // Reached on success and on failure, so every beginResetModel above has its end.
    endResetModel();
}

int TileListModel::ScrollMax() const
{
    if (m_tiles.empty()) return 0;
    // With 40 tiles the last row is 39/7 = 5, which is not below 5, so the maximum is 5-4 = 1.
    // With 35 tiles the last row is 4, so the maximum is 0.
    const int lastRow = (count() - 1) / Columns;
    return lastRow < VisibleRows ? 0 : lastRow - (VisibleRows - 1);
}

std::vector<CatalogueEntry> TileListModel::TileObjects(int index) const
{
    std::vector<CatalogueEntry> list;
    // An index outside the tiles gives an empty list.
    if (index < 0 || index >= count()) return list;
    const Tile &t = m_tiles[size_t(index)];
    try {
        // One query per group, in the tile's group order, appended together. m_type is the type of
        // the last Build, and coalesce makes group 0 match objects without a group.
        for (int g : t.groups) {
            auto rs = m_workspace.database().query(
                QStringLiteral(
                    "select Nr, Art, Name from object where Model=? and coalesce(Grp,0)=? and Type=? and ") +
                    NotDeleted() + QStringLiteral(" order by Name, Nr"),
                {t.model, g, m_type});
            for (; !rs->eof(); rs->moveNext())
                list.push_back(
                    {std::int32_t(app::NzL(rs->value(0))), app::NzS(rs->value(1)), app::NzS(rs->value(2))});
        }
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка LoadPictures"));
        // A failure drops any rows already read, so the caller gets all the objects or none.
        list.clear();
    }
    return list;
}

void TileListModel::ReloadPicture(int index)
{
    if (index < 0 || index >= count()) return;
    Tile &t = m_tiles[size_t(index)];
    // The entry under the old path is dropped, then the path is rebuilt and its entry dropped too,
    // so the picture is decoded again even when the file's time and size look unchanged.
    TilePictureCache::instance().reload(t.picturePath);
    // The line renderer may have written the picture under the suite's folder.
    t.picturePath = ModelPicturePath(m_session, m_workspace.database(), t.groups.value(0), t.model);
    TilePictureCache::instance().reload(t.picturePath);
    t.picture = TilePictureCache::instance().picture(t.picturePath);
    const QModelIndex i = this->index(index);
    // Only the picture and its path changed, so views are told only about those roles.
    emit dataChanged(i, i, {Qt::DecorationRole, PicturePathRole});
}

void TileListModel::RefreshPictures()
{
    if (m_tiles.empty()) return;
    TilePictureCache &cache = TilePictureCache::instance();
    for (Tile &t : m_tiles) {
        // Only tiles without a picture get a new path; the others keep theirs, and the cache reads
        // a file again only when its time or size changed.
        if (t.picture.isNull())
            t.picturePath = ModelPicturePath(m_session, m_workspace.database(), t.groups.value(0), t.model);
        t.picture = cache.picture(t.picturePath);
    }
    // The empty check above keeps index(count() - 1) valid for this one signal over all rows.
    emit dataChanged(index(0), index(count() - 1), {Qt::DecorationRole, PicturePathRole});
}

int TileListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so any valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant TileListModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes, rows out of range and child indexes all give an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Tile &t = m_tiles[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return t.name;
    case Qt::DecorationRole:
        // A missing picture gives an empty value rather than a null image, so views draw no
        // decoration.
        return t.picture.isNull() ? QVariant() : QVariant(t.picture);
    case ModelRole:
        return t.model;
    case VariantsRole:
        return t.variants;
    case GroupsRole:
        return QVariant::fromValue(t.groups);
    case PicturePathRole:
        return t.picturePath;
    default:
        return {};
    }
}

} // namespace catalogue
