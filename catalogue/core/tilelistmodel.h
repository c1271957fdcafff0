#pragma once
// TileListModel: the picture tiles of the catalogue tree - one per cabinet model offered in a suite
// group (and its subgroups) for an object type - with their pictures, the red mark of a model that
// stands for several objects, the scroll range of the 7 x 5 tile grid and the objects behind a tile.

#include "settings.h"

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace scene
{
class Workspace;
}

namespace catalogue
{

struct Tile {
    QImage picture;      // null when the file is missing
    QString picturePath; // where the picture is looked for
    QString name;        // objmodel.Name
    int model = 0;       // objmodel.Nr
    bool variants = false;
    QList<int> groups; // product groups the model is offered in
};

struct CatalogueEntry {
    std::int32_t nr = 0;
    QString art, name;
};

class TileListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int Columns = 7;
    static constexpr int VisibleRows = 5;

    enum Roles { ModelRole = Qt::UserRole + 1, VariantsRole, GroupsRole, PicturePathRole };

    // The session gives the base folder of the pictures (and the section the models are listed for).
    explicit TileListModel(scene::Workspace &workspace, QObject *parent = nullptr);

    // Builds the tiles of type `type` in group `group` (0: objects without group). Database failures
    // are shown as "Ошибка LoadPictures" and leave no tiles.
    void Build(int group, int type);
    void Clear();

    const std::vector<Tile> &tiles() const { return m_tiles; }
    int count() const { return int(m_tiles.size()); }
    int group() const { return m_group; }
    int type() const { return m_type; }

    // Rows of tiles beyond the five visible ones: the scroll bar is shown with more than 35 tiles,
    // its maximum is the index of the last row less 4.
    bool ScrollBarVisible() const { return count() > Columns * VisibleRows; }
    int ScrollMax() const;

    // The objects behind a tile, per group of its list in order, by name.
    std::vector<CatalogueEntry> TileObjects(int index) const;

    // Reads the tile's picture from disk again (the line renderer has just drawn it).
    void ReloadPicture(int index);
    // Takes up pictures drawn or changed since the tiles were built (unchanged files are not read).
    void RefreshPictures();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    scene::Workspace &m_workspace;
    const app::Session &m_session;
    std::vector<Tile> m_tiles;
    int m_group = 0;
    int m_type = 0;
};

} // namespace catalogue
