#pragma once
// fSetupCGroup: the window "Перемещение в группу" through which the reference-book editor moves
// its current catalogue object to another product group and type. It stays loaded, hides instead
// of closing and when it loses the focus.

#include "groupchooser.h"

#include <QWidget>
#include <cstdint>

class Button;
class QTreeView;

namespace scene
{
class Workspace;
}

class fSetupCGroup : public QWidget
{
    Q_OBJECT

public:
    explicit fSetupCGroup(scene::Workspace &workspace, QWidget *parent = nullptr);

    void LoadTree();
    // Shows the chooser for the editor's current object (the tree is built on first use).
    void ShowFor(std::int32_t objectNr);
    std::int32_t objectNr() const { return m_objectNr; }
    catalogue::GroupChooser *chooser() { return &m_chooser; }

    // A click on a node as the user makes it.
    void ClickNode(const QString &key);
    // OK: moves the object to the selected group and type and hides.
    void Accept();

    QTreeView *Tv = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // The object changed group and type: the editor refreshes its grid and moves it on.
    void objectMoved(int objectNr, int group, int type);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    scene::Workspace &m_workspace;
    catalogue::GroupChooser m_chooser;
    std::int32_t m_objectNr = 0;
    bool m_loaded = false;
};
