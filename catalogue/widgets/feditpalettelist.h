#pragma once
// fEditPaletteList "Группы материалов" (or "Стекло"): ticks which palettes one surface of a suite
// may use. It edits the suite editor's list box of allowed palettes (text: the palette's name,
// item data: its number) and hands it back through the editor's Lst2Mem with the cabinet group.

#include <QDialog>
#include <functional>

class Button;
class QListWidget;

namespace scene
{
class Workspace;
}

class fEditPaletteList : public QDialog
{
    Q_OBJECT

public:
    explicit fEditPaletteList(scene::Workspace &workspace, QWidget *parent = nullptr);

    using Lst2Mem = std::function<void(QListWidget *list, int cupGroup)>;
    // Fills the dialog from the editor's list box: the glass list (its name contains "ass") offers
    // the glass palettes, any other list the other palettes. Does not show the dialog.
    void SetEdit(QListWidget *list, int cupGroup, Lst2Mem lst2mem);
    bool glassMode() const { return m_glass; }
    // OK: rewrites the editor's list box with the ticked palettes and calls Lst2Mem.
    void Accept();

    QListWidget *Lst = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

protected:
    bool event(QEvent *e) override;

private:
    scene::Workspace &m_workspace;
    QListWidget *m_target = nullptr;
    int m_cupGroup = 0;
    Lst2Mem m_lst2mem;
    bool m_glass = false;
};
