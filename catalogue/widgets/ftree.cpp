/*
 * Implements the catalogue browser. A CatalogueTree view sits on the left, and on the right a
 * stack shows either a tile page (TileBox with its own scroll bar) or an article table with a
 * picture preview. ChooseNode fills one of the two pages for the chosen group and type. A tile or
 * an article row leads to ChooseObject, which hides the window, runs LookupForInsert and emits
 * objectChosen with the replace index set by ShowForReplace. m_busy keeps the window from treating
 * the variant menu or the lookup as a focus loss. The tree is built lazily and rebuilt when the
 * reference books' change stamp differs.
 */
#include "ftree.h"

#include "button.h"
#include "lookupforinsert.h"
#include "tilebox.h"
#include "tilepicturecache.h"
#include "utilities.h"
#include "workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

using namespace catalogue;

fTree::fTree(scene::Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Window), m_workspace(workspace), m_tree(workspace), m_tiles(workspace),
      m_articles(workspace)
{
    setObjectName(QStringLiteral("fTree"));
    setWindowTitle(QStringLiteral("Каталог"));

    Tv = new QTreeView(this);
    Tv->setObjectName(QStringLiteral("Tv"));
    Tv->setModel(m_tree.model());
    Tv->setHeaderHidden(true);
    Tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tv->setMinimumWidth(230);
    Tv->setExpandsOnDoubleClick(false);

    m_tilePage = new QWidget(this);
    Pic = new TileBox(&m_tiles, m_tilePage);
    VScroll = new QScrollBar(Qt::Vertical, m_tilePage);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setFixedHeight(Pic->height());
    VScroll->hide();
    auto *tileRow = new QHBoxLayout(m_tilePage);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->setSpacing(0);
    tileRow->addWidget(Pic, 0, Qt::AlignTop);
    tileRow->addWidget(VScroll, 0, Qt::AlignTop);
    tileRow->addStretch();

    m_listPage = new QWidget(this);
    TDB = new QTableView(m_listPage);
    TDB->setObjectName(QStringLiteral("TDB"));
    TDB->setModel(&m_articles);
    TDB->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDB->setSelectionMode(QAbstractItemView::SingleSelection);
    TDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDB->verticalHeader()->hide();
    TDB->verticalHeader()->setDefaultSectionSize(20);
    TDB->horizontalHeader()->setStretchLastSection(true);
    TDB->setColumnWidth(0, 110);
    TDB->setAlternatingRowColors(false);
    PicArt = new QLabel(m_listPage);
    PicArt->setObjectName(QStringLiteral("PicArt"));
    PicArt->setFixedSize(110, 110);
    PicArt->setAlignment(Qt::AlignCenter);
    PicArt->hide();
    auto *listRow = new QHBoxLayout(m_listPage);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->addWidget(TDB, 1);
    listRow->addWidget(PicArt, 0, Qt::AlignTop);

    m_right = new QStackedWidget(this);
    m_right->addWidget(m_tilePage);
    m_right->addWidget(m_listPage);
    m_right->setMinimumWidth(Pic->width() + VScroll->sizeHint().width());

    cOK = new Button(QStringLiteral(" OK"), this);
    cOK->setObjectName(QStringLiteral("cOK"));
    cCancel = new Button(QStringLiteral("Отмена"), this);
    cCancel->setObjectName(QStringLiteral("cCancel"));
    for (Button *b : {cOK, cCancel})
        b->setMinimumSize(90, 28);

    auto *split = new QHBoxLayout;
    split->addWidget(Tv, 0);
    split->addWidget(m_right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cOK);
    buttons->addWidget(cCancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(split, 1);
    top->addLayout(buttons);

    connect(Tv, &QTreeView::clicked, this, &fTree::onTreeClicked);
    // activated covers keyboard activation, so Enter in the tree chooses a node just as a click
    // does.
    connect(Tv, &QTreeView::activated, this, &fTree::onTreeClicked);
    // Expanded and collapsed states are recorded in the tree by key.
    connect(Tv, &QTreeView::expanded, this,
            [this](const QModelIndex &i) { m_tree.SetExpanded(m_tree.model()->keyOf(i), true); });
    connect(Tv, &QTreeView::collapsed, this,
            [this](const QModelIndex &i) { m_tree.SetExpanded(m_tree.model()->keyOf(i), false); });
    connect(Pic, &TileBox::tileClicked, this, &fTree::ClickTile);
    // The scroll bar and the tile box follow each other's scroll position.
    connect(Pic, &TileBox::scrolled, VScroll, &QScrollBar::setValue);
    connect(VScroll, &QScrollBar::valueChanged, Pic, &TileBox::setScroll);
    // A change of current row updates m_objectNr and the preview, including the first row that
    // ChooseNode selects.
    connect(TDB->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &fTree::onArticleRow);
    connect(TDB, &QTableView::doubleClicked, this, [this] { onOK(); });
    connect(cOK, &Button::clicked, this, &fTree::onOK);
    connect(cCancel, &Button::clicked, this, &QWidget::hide);

    resize(Tv->minimumWidth() + m_right->minimumWidth() + 40, Pic->height() + 80);
}

void fTree::LoadTree()
{
    m_loaded = true;
    // The stamp is read before Load, so any change after this point triggers a rebuild on the next
    // ShowForReplace.
    m_stamp = m_tree.ChangeStamp();
    m_tiles.Clear();
    m_articles.Clear();
    m_objectNr = 0;
    setUpdatesEnabled(false);
    m_tree.Load();
    // The "suiteobj" and "freeobj" branches open expanded, and the right side shows an empty tile
    // page.
    Tv->expand(m_tree.model()->indexOfKey(QStringLiteral("suiteobj")));
    Tv->expand(m_tree.model()->indexOfKey(QStringLiteral("freeobj")));
    setUpdatesEnabled(true);
    showTiles();
    VScroll->hide();
    setWindowTitle(QStringLiteral("Каталог"));
}

void fTree::ShowForInsert()
{
    ShowForReplace(-1);
}

void fTree::ShowForReplace(int replaceIndex)
{
    // -1 (from ShowForInsert) means insert; otherwise the index is passed back unchanged with
    // objectChosen.
    m_replaceIndex = replaceIndex;
    // The reference books may have been edited since the tree was built: it shows them as they are.
    if (!m_loaded || m_stamp.isEmpty() || m_tree.ChangeStamp() != m_stamp)
        LoadTree();
    else if (tilesShown())
        m_tiles.RefreshPictures(); // the line renderer may have drawn previews meanwhile
    show();
    raise();
    activateWindow();
}

void fTree::showEvent(QShowEvent *e)
{
    // Showing the window by any other path also builds the tree once.
    if (!m_loaded) LoadTree();
    QWidget::showEvent(e);
}

bool fTree::tilesShown() const
{
    return m_right->currentWidget() == m_tilePage;
}

void fTree::showTiles()
{
    m_right->setCurrentWidget(m_tilePage);
    VScroll->setVisible(m_tiles.ScrollBarVisible());
    // The scroll bar covers 0..ScrollMax in steps of 1 and starts at the top.
    VScroll->setRange(0, m_tiles.ScrollMax());
    VScroll->setPageStep(1);
    VScroll->setValue(0);
}

void fTree::showArticles()
{
    m_right->setCurrentWidget(m_listPage);
}

void fTree::ChooseNode(const QString &key)
{
    // Nothing is ignored, Toggle only opens or closes the node, and only Chosen changes the right
    // side.
    switch (m_tree.ChooseNode(key)) {
    case CatalogueTree::Click::Nothing:
        return;
    case CatalogueTree::Click::Toggle: {
        const QModelIndex i = m_tree.model()->indexOfKey(key);
        Tv->setExpanded(i, !Tv->isExpanded(i));
        return;
    }
    case CatalogueTree::Click::Chosen:
        break;
    }
    Tv->setCurrentIndex(m_tree.model()->indexOfKey(key));
    setWindowTitle(m_tree.caption());
    // No object is chosen until a tile or an article row is picked.
    m_objectNr = 0;
    if (m_tree.ShowsTiles()) {
        m_tiles.Build(m_tree.group(), m_tree.type());
        showTiles();
        Pic->setFocus();
    } else {
        m_articles.Load(m_tree.group(), m_tree.type());
        showArticles();
        PicArt->hide();
        // Selecting the first row fires currentRowChanged, which fills m_objectNr and the preview.
        if (m_articles.rowCount() > 0) TDB->setCurrentIndex(m_articles.index(0, 0));
        TDB->setFocus();
    }
}

void fTree::onTreeClicked(const QModelIndex &index)
{
    ChooseNode(m_tree.model()->keyOf(index));
}

void fTree::onArticleRow()
{
    const int row = TDB->currentIndex().row();
    m_objectNr = m_articles.objectNr(row);
    const QString path = m_articles.PicturePath(row);
    // Pictures larger than the 110×110 label are scaled down with their aspect ratio kept; smaller
    // ones are shown at their own size. A missing path or an image that fails to load hides the
    // preview.
    const QImage img = path.isEmpty() ? QImage() : TilePictureCache::instance().picture(path);
    if (img.isNull()) {
        PicArt->hide();
    } else {
        PicArt->setPixmap(
            QPixmap::fromImage(img.width() > PicArt->width() || img.height() > PicArt->height()
                                   ? img.scaled(PicArt->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   : img));
        PicArt->show();
    }
}

void fTree::SetCurrentPic()
{
    const int i = Pic->currentTile();
    if (i >= 0) m_tiles.ReloadPicture(i);
}

int fTree::pickVariant(const std::vector<CatalogueEntry> &objects)
{
    // A picker set in m_picker replaces the popup menu. The menu stores each object's index in its
    // action, and a dismissed menu returns -1.
    if (m_picker) return m_picker(objects);
    QMenu menu(this);
    for (size_t k = 0; k < objects.size(); ++k)
        menu.addAction(objects[k].name)->setData(int(k));
    QAction *a = menu.exec(QCursor::pos());
    return a ? a->data().toInt() : -1;
}

void fTree::ClickTile(int index)
{
    if (index < 0 || index >= m_tiles.count()) return;
    const std::vector<CatalogueEntry> objects = m_tiles.TileObjects(index);
    if (objects.empty()) return;
    int k = 0;
    // Only a tile holding several objects asks the user to choose. m_busy keeps the menu taking
    // the focus from hiding the window.
    if (objects.size() > 1) {
        m_busy = true;
        k = pickVariant(objects);
        m_busy = false;
    }
    // A cancelled or out-of-range choice picks nothing.
    if (k < 0 || k >= int(objects.size())) return;
    ChooseObject(objects[size_t(k)].nr);
}

void fTree::onOK()
{
    // On the tile page OK goes to the tile box's current tile; on the list page it takes the
    // current row, and does nothing if there is none.
    if (tilesShown()) {
        Pic->clickCurrent();
        return;
    }
    const int row = TDB->currentIndex().row();
    if (row >= 0) ChooseObject(m_articles.objectNr(row));
}

void fTree::ChooseObject(std::int32_t objectNr)
{
    m_objectNr = objectNr;
    m_busy = true;
    // The window is hidden and events are processed so it is gone before the lookup dialog runs.
    // m_busy stays set until the lookup returns.
    hide();
    QApplication::processEvents();
    catalogue::InsertChoice choice;
    const bool accepted = LookupForInsert(m_workspace, objectNr, &choice);
    m_busy = false;
    // objectChosen is emitted only when the lookup was accepted, and it carries the insert or
    // replace index.
    if (accepted) emit objectChosen(choice, m_replaceIndex);
}

bool fTree::event(QEvent *e)
{
    // hiddenOnFocusLoss is sent only here, not for Escape, Cancel or a close.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !m_busy && !app::MsgBoxActive()) {
        hide();
        emit hiddenOnFocusLoss();
    }
    return QWidget::event(e);
}

void fTree::closeEvent(QCloseEvent *e)
{
    // Reused: closing by the user only hides it.
    e->ignore();
    hide();
}

void fTree::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}
