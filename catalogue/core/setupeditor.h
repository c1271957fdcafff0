#pragma once
// SetupEditor: the rules of the reference-book editor "Модификация справочников" - the tree of
// reference books, the view a node stands for and the grid of its records, and every change the
// editor makes: storing records handed back by the dialogs, moving rows, deleting with refusals
// and cascades, the choosers of the grid cells, prices typed in place and colours of types.
//
// Values are always bound, never pasted into SQL. Inserts and updates stamp dtchange (not the
// renumbering of Ord, and not a maket only given its .x file); deletions from replicated tables go
// to the deletion log; changes that alter how an object is built set its NeedReCalc. Messages go
// through app::ShowMsg (the program's box, and standard error).

#include "keyedtreemodel.h"
#include "objgroupfields.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

namespace scene
{
class Workspace;
}

namespace catalogue
{

// The views of the editor; the maket views are also the objmodel.Type they list.
namespace SetupView
{
enum : int {
    Objects = 1,
    Prices = 2,
    Materials = 5,
    Types = 6,
    Additions = 10,
    Discounts = 12,
    FrontMakets = 123,
    AccGroups = 124,
    AccPrices = 125,
    PriceLists = 126,
    Designers = 150,
    Salon = 151,
    XMakets = 159,
    HandleMakets = 160,
    ObjGroups = 222,
    Suites = 234,
};
}

// Whether a view lists makets of one objmodel.Type (7, 8, 20 ... 80, 159, 160).
bool IsMaketView(int view);
bool IsLongMaketView(int view); // the makets of the long-length dialogs (not the .x ones)

// One record of the grid: its number, the texts of the four columns and what the cell actions need.
struct SetupRow {
    std::int32_t nr = 0;
    QString cells[4];
    QString name;          // the record's name as stored (column 1 may decorate it)
    std::int32_t ref = 0;  // maket of an object, parent of a type, suite of a group, price list order
    std::int32_t ref2 = 0; // InGroup of a group
    QVariant price;        // views 2 and 125: the stored price (Null when none)
    int currency = 0;      // view 2: CurrencyType (0 for Null)
    qint64 color = -1;     // views 5 and 6: the painted colour
    bool deleted = false;  // view 150: struck through
    double rate = 0;       // views 10 and 12
};

// The grid's rows as a read-only table; column 1 is the name, 0 the article, 2 and 3 vary by view.
class SetupGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SetupGridModel(QObject *parent = nullptr);

    void setRows(std::vector<SetupRow> rows);
    const std::vector<SetupRow> &rows() const { return m_rows; }
    const SetupRow *row(int r) const
    {
        return r >= 0 && r < int(m_rows.size()) ? &m_rows[size_t(r)] : nullptr;
    }
    void setHeaders(const QStringList &captions) { m_captions = captions; }
    void setPaintedColumn(int column) { m_painted = column; }
    // Replaces one row in place (the views see its cells change).
    void replaceRow(int r, SetupRow row);
    int paintedColumn() const { return m_painted; }
    // The row holding record nr, or -1.
    int rowOfNr(std::int32_t nr) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<SetupRow> m_rows;
    QStringList m_captions;
    int m_painted = -1;
};

// An entry of a drop-down chooser: the text, the record it stands for (0: " не выбран") and the
// size text of a maket.
struct ChooserEntry {
    QString text;
    std::int32_t nr = 0;
    QString size;
};

class SetupEditor
{
public:
    explicit SetupEditor(scene::Workspace &workspace);
    ~SetupEditor();
    SetupEditor(const SetupEditor &) = delete;
    SetupEditor &operator=(const SetupEditor &) = delete;

    scene::Workspace &workspace() const { return m_workspace; }
    KeyedTreeModel *tree() { return &m_tree; }
    SetupGridModel *grid() { return &m_grid; }
    const SetupGridModel *grid() const { return &m_grid; }

    // --- the tree
    // Rebuilds the tree from the base (keys in lower case); failures show "Ошибка LoadTree".
    void BuildTree();
    enum class Click { Nothing, Toggle, Show, PrintPrices, PaletteFromPicture };
    // Takes group, type, price list, view and the flags from the node; Show: the caller shows
    // the view (ShowView). A selected leaf clicked again gives Nothing.
    Click ClickNode(const QString &key);
    QString selectedKey() const { return m_selected; }
    QString caption() const { return m_tree.fullPath(m_selected); }

    // --- the current view
    int view() const { return m_view; }
    int group() const { return m_group; }
    int type() const { return m_type; }
    int priceList() const { return m_priceList; }
    bool templateBuilt() const { return m_templateBuilt; }
    bool isTemplate() const { return m_template; }
    int templateGrp() const { return m_templateGrp; }
    bool isSet() const { return m_set; }
    bool viewLoaded() const { return m_loaded; }

    // Loads the grid with the view's query; failures show "Ошибка LoadView".
    void ShowView();
    // Re-reads the grid; returns the row of nr (or -1).
    int Reload(std::int32_t nr = 0);
    bool ColumnShown(int column) const;
    QString ColumnCaption(int column) const;
    bool NewShown() const { return m_view != SetupView::Salon; }
    bool MoveShown() const
    {
        return m_view == SetupView::Types || m_view == SetupView::AccPrices ||
               m_view == SetupView::PriceLists;
    }

    // --- storing what the dialogs hand back; bad input is said and nothing is stored (false).
    // nr <= 0 or a number that no longer exists adds a record; nr becomes the stored number.
    bool DoneOfEditSomeName(int &nr, const QString &name, double rate = 0);
    bool StoreObjGroup(int &nr, const ObjGroupFields &fields);
    // A palette of palette type paletteType (1, 3, 4); an unchanged name of an existing one writes nothing.
    bool StorePalette(int &nr, const QString &name, int paletteType);
    bool DoneOfEditType(int &nr, const QString &name, int part, bool joined2suites);
    // Ord of the types 0, 1, 2 ... in tree order, the types present in all suites first.
    void RenumberTypes();
    // Swaps the record with its neighbour in Ord order (views 6, 125, 126); false without one.
    bool Move(std::int32_t nr, bool up);

    // --- deleting
    struct DeleteResult {
        bool deleted = false;       // something changed (a row deleted, or a designer marked)
        bool rebuildTree = false;   // the tree must be rebuilt
        QString selectKey;          // the node to select after the rebuild
        std::int32_t selectNr = -1; // the row to move to after the re-read (-1: the last row)
    };
    // The record on grid row `row`, with the questions, refusals and cascades of its view.
    DeleteResult DeleteRow(int row);
    // The palette behind a palette leaf (asks, refuses when it holds materials).
    DeleteResult DeleteGroupNode(const QString &key);

    // --- choosers of the cell actions
    // " не выбран" and the makets objects of the type can be built from, with their sizes.
    std::vector<ChooserEntry> MaketList(int type);
    // The entry to preselect for an object without a maket: by the longest matching name prefix.
    static int ClosestName(const std::vector<ChooserEntry> &entries, const QString &name);
    bool ApplyMaket(std::int32_t object, std::int32_t model);
    // Gives every maket with an .x file but without a picture of its own the file's preview
    // picture (pictures/models/<Nr>.bmp from pictures/xfiles/<file>.bmp); the count copied.
    int PrepareMaketPictures();
    // " не выбран" and the .x files of the folder; a free mesh no maket refers to gets one
    // (type 2, place height 820). prepare is called for a file without its preview picture.
    std::vector<ChooserEntry> XFileList(bool doorHandles,
                                        const std::function<void(const QString &file)> &prepare = {});
    bool ApplyXFile(std::int32_t model, const QString &file);
    std::vector<ChooserEntry> ParentTypeList(int type);
    bool ApplyParentType(int type, int parent);
    std::vector<ChooserEntry> SuiteList();
    bool ApplySuite(int group, int suite);
    std::vector<ChooserEntry> GroupList(int group);
    bool ApplyInGroup(int group, int inGroup);

    // --- in-place values
    // The price typed for object in the current price list; empty or 0 stores an empty field, an
    // unchanged value writes nothing. Text or a negative number is refused.
    bool CommitPrice(std::int32_t object, const QString &text);
    // Re-reads the price and currency of one row of a price view (after CommitPrice or
    // SetCurrency) without reading the whole grid again; false when the row is not shown.
    bool ReloadPriceRow(std::int32_t object);
    // "$" (0), "Є" (1), "руб." (2) for object in the current price list.
    bool SetCurrency(std::int32_t object, int currency);
    // The drawing colour of a type and its direct children.
    bool SetTypeColor(int type, qint64 rgb);

    // The longest names the dialogs accept.
    static constexpr int NameLength = 70;
    static constexpr int LongNameLength = 250;

private:
    void setView(int view);
    void loadRows();
    bool checkName(const QString &name, int limit, const QString &title);
    DeleteResult deleteDesigner(const SetupRow &row);
    void deleteObject(std::int32_t nr, bool isSet);
    void removeDuplicatePrices(std::int32_t object);
    QString refusal(const QString &sentence, const QString &one, const QString &many,
                    const QStringList &names) const;

    scene::Workspace &m_workspace;
    KeyedTreeModel m_tree;
    SetupGridModel m_grid;
    QString m_selected;
    QString m_previousLeaf;
    int m_view = SetupView::Objects;
    int m_group = 0;
    int m_type = 0;
    int m_priceList = 0;
    bool m_templateBuilt = false;
    bool m_template = false;
    int m_templateGrp = 0;
    bool m_set = false;
    bool m_loaded = false;
    qint64 m_nextModelNr = 0;
};

} // namespace catalogue
