#pragma once
// fTree: the catalogue tree window through which the designer chooses the object to insert into
// the scene or to replace a selected object with - suites and types on the left, model tiles or
// the article list on the right. It stays loaded, hides instead of closing and when it loses the
// focus, and hands the checked choice to whoever listens to objectChosen (the design window).

#include "articlelistmodel.h"
#include "cataloguetree.h"
#include "lookupforinsert.h"
#include "tilelistmodel.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class Button;
class QLabel;
class QScrollBar;
class QStackedWidget;
class QTableView;
class QTreeView;
class TileBox;

namespace scene
{
class Workspace;
}

class fTree : public QWidget
{
    Q_OBJECT

public:
    explicit fTree(scene::Workspace &workspace, QWidget *parent = nullptr);

    // Shows the tree for a plain insertion (replace index -1) or for replacing the head at index.
    void ShowForInsert();
    void ShowForReplace(int replaceIndex);
    int replaceIndex() const { return m_replaceIndex; }

    // Rebuilds the tree from the catalogue (the right half is emptied).
    void LoadTree();
    // Chooses a node by key as a click on it does.
    void ChooseNode(const QString &key);
    // Reloads the current tile's picture from disk (the line renderer has drawn it anew).
    void SetCurrentPic();
    // Hides the tree, lets pending events run and hands the object on when LookupForInsert accepts it.
    void ChooseObject(std::int32_t objectNr);
    // A click on tile `index`: one object is chosen at once, several are offered in a popup menu.
    void ClickTile(int index);

    // Which of several objects behind a tile to take: index into the list or -1 (the popup menu by
    // default; tests replace it).
    using VariantPicker = std::function<int(const std::vector<catalogue::CatalogueEntry> &)>;
    void setVariantPicker(VariantPicker picker) { m_picker = std::move(picker); }

    catalogue::CatalogueTree *tree() { return &m_tree; }
    catalogue::TileListModel *tiles() { return &m_tiles; }
    catalogue::ArticleListModel *articles() { return &m_articles; }
    bool tilesShown() const;

    QTreeView *Tv = nullptr;
    TileBox *Pic = nullptr;
    QScrollBar *VScroll = nullptr;
    QTableView *TDB = nullptr;
    QLabel *PicArt = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // The chosen object passed LookupForInsert (the choice holds its model and price);
    // replaceIndex is -1 for an insertion.
    void objectChosen(const catalogue::InsertChoice &choice, int replaceIndex);
    // The tree hid itself because another window took the focus.
    void hiddenOnFocusLoss();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    scene::Workspace &m_workspace;
    void onTreeClicked(const QModelIndex &index);
    void onArticleRow();
    void onOK();
    void showTiles();
    void showArticles();
    int pickVariant(const std::vector<catalogue::CatalogueEntry> &objects);

    catalogue::CatalogueTree m_tree;
    catalogue::TileListModel m_tiles;
    catalogue::ArticleListModel m_articles;
    QStackedWidget *m_right = nullptr;
    QWidget *m_tilePage = nullptr;
    QWidget *m_listPage = nullptr;
    VariantPicker m_picker;
    int m_replaceIndex = -1;
    std::int32_t m_objectNr = 0;
    bool m_loaded = false;
    QString m_stamp;     // what the catalogue was when the tree was built
    bool m_busy = false; // a popup or the hand-over is running: keep open on deactivation
};
