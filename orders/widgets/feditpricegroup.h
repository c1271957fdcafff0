#pragma once
// The price-list dialog: name, visibility, the list it is derived from with a percentage per
// section, and the recalculation of its prices from that list.

#include "pricecalc.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class Button;
class Digit;

namespace scene
{
class Workspace;
}

namespace orders
{

class fEditPriceGroup : public QDialog
{
    Q_OBJECT
public:
    // Edits the price lists of the workspace's base.
    explicit fEditPriceGroup(scene::Workspace &workspace, QWidget *parent = nullptr);

    // Opens the dialog on a stored list; a number that is not found leaves it a new list.
    void SetEdit(int nr);
    // The joined window's DoneOfEditName: stores name, Deleted and base list and returns the list's
    // number (0 when it failed). Without one the dialog stores the list itself.
    using DoneOfEditName = std::function<int(const PriceGroupRec &rec)>;
    void JoinForm(DoneOfEditName done) { m_done = std::move(done); }
    // Runs the dialog for a list (0 for a new one); returns the stored number, or 0 when cancelled.
    static int Edit(scene::Workspace &workspace, QWidget *parent, int nr, DoneOfEditName done = {});

    int number() const { return m_nr; }
    // What the controls hold.
    PriceGroupRec record() const;

    QLineEdit *tName() const { return m_tName; }
    QCheckBox *cDeleted() const { return m_cDeleted; }
    QComboBox *cbPGroup() const { return m_cbPGroup; }
    QGroupBox *frProc() const { return m_frProc; }
    Digit *dProc(int i) const { return m_dProc[i]; }
    Button *fbCalcPric() const { return m_fbCalcPric; }
    Button *cOK() const { return m_cOK; }
    Button *cCancel() const { return m_cCancel; }

    void ok();
    void recalculate();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillBaseLists();
    void baseChanged();
    std::array<int, 4> percents() const;

    scene::Workspace &m_workspace;
    int m_nr = 0;
    bool m_busy = false;
    QLineEdit *m_tName;
    QCheckBox *m_cDeleted;
    QGroupBox *m_frBase;
    QComboBox *m_cbPGroup;
    QGroupBox *m_frProc;
    Digit *m_dProc[4];
    Button *m_fbCalcPric, *m_cOK, *m_cCancel;
    DoneOfEditName m_done;
};

} // namespace orders
