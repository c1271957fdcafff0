#pragma once
// ArticleListModel: the article list of the catalogue tree for object types that are not drawn
// as tiles - article and name of each insertable object of the type (in the group), by name.

#include "settings.h"

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

namespace scene
{
class Workspace;
}

namespace catalogue
{

class ArticleListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles { ObjectRole = Qt::UserRole + 1, ModelRole };

    // The session gives the base folder of the pictures (and the section the models are listed for).
    explicit ArticleListModel(scene::Workspace &workspace, QObject *parent = nullptr);

    // Objects of `type` (in `group` when it is > 0) that have a model, by name; deleted ones are left out.
    void Load(int group, int type);
    void Clear();

    int group() const { return m_group; }
    std::int32_t objectNr(int row) const;
    int modelNr(int row) const;
    // The picture shown beside the list for a row (it may not exist).
    QString PicturePath(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    scene::Workspace &m_workspace;
    const app::Session &m_session;
    struct Row {
        std::int32_t nr;
        QString art, name;
        int model;
    };
    std::vector<Row> m_rows;
    int m_group = 0;
};

} // namespace catalogue
