#pragma once
// fSetup "Модификация справочников": the reference-book editor's window - the tree of reference
// books, the read-only grid of the chosen book and its buttons, the drop-down choosers, the price
// typed in place and the currency menu. Its rules live in catalogue::SetupEditor; the window
// shows what the editor reads and opens the dialogs that edit a record.

#include "setupeditor.h"

#include <QPointer>
#include <QWidget>

class Button;
class Digit;
class QLabel;
class QListWidget;
class QMenu;
class QTableView;
class QTimer;
class QTreeView;
class fSetupCGroup;

namespace scene
{
class Workspace;
}

namespace app
{

class fSetup : public QWidget
{
    Q_OBJECT

public:
    explicit fSetup(scene::Workspace &workspace, QWidget *parent = nullptr);
    ~fSetup() override;

    catalogue::SetupEditor &editor() { return m_editor; }

    // As the user does it: a click on a tree node, the buttons, a cell's action (double click or
    // Enter on the current cell), the currency menu's entry.
    void ClickNode(const QString &key);
    void New();
    void Edit();
    void Delete();
    void MoveUp() { move(true); }
    void MoveDown() { move(false); }
    void ChangeGroup();
    void CellAction(int column);
    void ChooseCurrency(int currency);
    // The chooser's highlighted entry applied (Enter), or the chooser left (Esc).
    void ApplyChooser();
    void CloseChooser();
    // The typed price committed (Enter or leaving the field), or dropped (Esc).
    void CommitPrice();
    void CancelPrice();

    // The row of the grid's current record, and moving the cursor to a record (-1: the last row).
    int currentRow() const;
    std::int32_t currentNr() const;
    void selectNr(std::int32_t nr);
    // Whether the buttons act on the grid (it had the focus last) or on the tree.
    bool gridHasFocus() const { return m_gridFocus; }
    void setGridFocus(bool grid) { m_gridFocus = grid; }
    // The last dialog the window opened (tests fill and confirm it).
    QWidget *lastDialog() const { return m_dialog; }

    QTreeView *Tv = nullptr;
    QTableView *TDB = nullptr;
    QListWidget *Lst = nullptr;
    QLabel *Pic = nullptr;
    Digit *digit = nullptr; // the in-place price field `Digit`
    Button *fbNew = nullptr;
    Button *fbEdit = nullptr;
    Button *fbDel = nullptr;
    Button *fbMoveUp = nullptr;
    Button *fbMoveDown = nullptr;
    Button *fbChangeGroup = nullptr;
    QLabel *lObjByTemplate = nullptr;
    QMenu *mCType = nullptr;
    QTimer *TimSet2TDB = nullptr;

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    enum class Chooser { None, Maket, XFile, ParentType, Suite, InGroup };
    void showView();
    void layoutGrid();
    void reload(std::int32_t nr, int column = -1);
    void rebuildTree(const QString &key);
    void stored(int nr);
    void move(bool up);
    void openChooser(Chooser kind, int column);
    void showPreview();
    void openDialog(QWidget *dialog);
    void onTimer();
    void newInTree();
    void editInTree();

    catalogue::SetupEditor m_editor;
    scene::Workspace &m_workspace;
    QPointer<QWidget> m_dialog;
    QPointer<fSetupCGroup> m_groupChooser;
    QPointer<QWidget> m_printPrices;
    Chooser m_chooser = Chooser::None;
    std::int32_t m_chooserNr = 0;
    std::int32_t m_priceNr = 0;
    QString m_priceText;
    bool m_gridFocus = false;
    bool m_picturesPrepared = false;
};

// Registers the window as the form "fSetup" of the program's workspace.
void InstallSetupWindow();

} // namespace app
