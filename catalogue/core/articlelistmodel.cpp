/*
 * A two-column table model of insertable objects, article and name, loaded from the object table
 * for one type and optionally one group. Load replaces all rows inside a model reset; the row
 * accessors and PicturePath read the same rows by index and give 0 or an empty string for rows
 * outside the list.
 */
#include "articlelistmodel.h"

#include "catalogueread.h"
#include "database.h"
#include "utilities.h"
#include "workspace.h"

#include <QColor>

namespace catalogue
{

ArticleListModel::ArticleListModel(scene::Workspace &workspace, QObject *parent)
    : QAbstractTableModel(parent), m_workspace(workspace), m_session(workspace.session())
{
}

void ArticleListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ArticleListModel::Load(int group, int type)
{
    // The reset brackets the whole load, the error case included, so views never see half a list.
    beginResetModel();
    m_rows.clear();
    m_group = group;
    try {
        QString sql = QStringLiteral("select Nr, Art, Name, Model from object where Type=?");
        QVariantList params{type};
        // A group of 0 or less lists the type's objects of every group.
        if (group > 0) {
            sql += QStringLiteral(" and Grp=?");
            params << group;
        }
        // Objects without a model are left out; Nr orders objects of the same name.
        sql += QStringLiteral(" and Model>0 and ") + NotDeleted() + QStringLiteral(" order by Name, Nr");
        auto rs = m_workspace.database().query(sql, params);
        for (; !rs->eof(); rs->moveNext())
            m_rows.push_back({std::int32_t(app::NzL(rs->value(0))), app::NzS(rs->value(1)),
                              app::NzS(rs->value(2)), int(app::NzL(rs->value(3)))});
    } catch (const db::DbError &e) {
        // On a database error the model ends empty and the message is shown, while m_group keeps
        // the new group.
        m_rows.clear();
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка LoadList"));
    }
    endResetModel();
}

std::int32_t ArticleListModel::objectNr(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].nr : 0;
}

int ArticleListModel::modelNr(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].model : 0;
}

QString ArticleListModel::PicturePath(int row) const
{
    if (row < 0 || row >= int(m_rows.size())) return {};
    // Uses the group of the last Load together with the row's model.
    return ModelPicturePath(m_session, m_workspace.database(), m_group, m_rows[size_t(row)].model);
}

int ArticleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ArticleListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ArticleListModel::data(const QModelIndex &index, int role) const
{
    // Only valid indexes of this flat model are answered.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row &r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return index.column() == 0 ? r.art : r.name;
    case Qt::BackgroundRole:
        // every second row on the list's tint (Windows colour 15921386)
        return index.row() % 2 ? QVariant(QColor(0xEA, 0xF0, 0xF2)) : QVariant();
    case ObjectRole:
        return r.nr;
    case ModelRole:
        return r.model;
    default:
        return {};
    }
}

QVariant ArticleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other orientations, roles and sections fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == 0 ? QStringLiteral("Артикул") : QStringLiteral("Наименование");
}

} // namespace catalogue
