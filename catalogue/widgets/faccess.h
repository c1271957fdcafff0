#pragma once
// fAccess "Фурнитура": the accessories picker of the order title sheet - a tree of accessory
// groups beside the grid of accessories by group and order. OK or a double click hands the
// current row to the title sheet.

#include "accessories.h"

#include <QWidget>

class Button;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace scene
{
class Workspace;
}

class fAccess : public QWidget
{
    Q_OBJECT

public:
    explicit fAccess(scene::Workspace &workspace, QWidget *parent = nullptr);

    // Reads the groups and the accessories; selects the first group.
    void Load();
    // A click on a node as the user makes it ("rootacc" or "acc" + group number).
    void ClickNode(const QString &key);
    // The grid's current row moved: the tree follows its group.
    void RowChanged(int row);
    const std::vector<catalogue::AccessoryRow> &rows() const { return m_rows; }
    int currentRow() const;
    // OK: hands the current row over and closes.
    void Accept();

    QTreeWidget *Tv = nullptr;
    QTableWidget *TDB = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // DoneOfSelectingAccess of the order title sheet: the chosen row and the group node's text.
    void DoneOfSelectingAccess(int nr, const QString &art, const QString &name, int unit,
                               const QString &group);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    scene::Workspace &m_workspace;
    QTreeWidgetItem *nodeOf(const QString &key) const;
    void mark(QTreeWidgetItem *node);

    std::vector<catalogue::AccessoryRow> m_rows;
    QTreeWidgetItem *m_marked = nullptr;
    bool m_following = false;
};
