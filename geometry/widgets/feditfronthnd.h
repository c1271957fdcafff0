#pragma once
// fEditFrontHnd: the facade design editor "Новый дизайн фасадов" - the name, the cutter path of
// the upper-left quarter with its preview and fixed point ranges, and the milling distances and
// depth. Its rules live in FrontDesignEditor and CutterPathModel (geometry core).

#include "cutterpathmodel.h"
#include "frontdesigneditor.h"

#include <QDialog>
#include <QImage>

class Button;
class Digit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabBar;
class QTableView;
class fEditCutterPathCoord;

namespace scene
{
class Workspace;
}

class fEditFrontHnd : public QDialog
{
    Q_OBJECT

public:
    // Designs are read from and stored into the workspace's database.
    explicit fEditFrontHnd(scene::Workspace &workspace, QWidget *parent = nullptr);

    // A new design with the defaults.
    void SetNew();
    // A stored design; false (after a message) when it is not found.
    bool SetEdit(int nr);

    geometry::FrontDesignFields fields() const;
    geometry::CutterPathModel *pathModel() const { return m_model; }
    fEditCutterPathCoord *pointDialog() const { return m_pointDialog; }
    const QImage &preview() const { return m_preview; }
    // The point dialog's OK.
    void SetCts(int number, double xCm, double yCm, bool edit, int row);

    QLineEdit *tName = nullptr;
    QTabBar *tabs = nullptr;
    QGroupBox *FrPath = nullptr;
    QTableView *TDB = nullptr;
    Button *fbNew = nullptr;
    Button *fbEdit = nullptr;
    Button *fbDel = nullptr;
    QLabel *Pic = nullptr;
    Digit *dFixHorVxsStart = nullptr;
    Digit *dFixHorVxsEnd = nullptr;
    Digit *dFixVerVxsStart = nullptr;
    Digit *dFixVerVxsEnd = nullptr;
    QGroupBox *frProp = nullptr;
    QCheckBox *cHaveFil = nullptr;
    Digit *dTop = nullptr;
    Digit *dLeft = nullptr;
    Digit *dHeightFil = nullptr;
    Digit *dCenterFil = nullptr;
    Digit *dHeightCenterFil = nullptr;
    Digit *dDepthFil = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // The stored design's number, for the calling window.
    void DoneOfEditTableMaket(int nr);

private:
    scene::Workspace &m_workspace;
    void showFields(const geometry::FrontDesignFields &f, const std::vector<geometry::PathPoint> &points);
    void onTab(int index);
    void onHaveFil();
    void onNew();
    void onEdit();
    void onDel();
    void onDepthValidate();
    void onOK();
    void pathChanged();
    void redrawPreview();
    int currentRow() const;

    geometry::CutterPathModel *m_model = nullptr;
    fEditCutterPathCoord *m_pointDialog = nullptr;
    QLabel *m_centreLabels[2] = {nullptr, nullptr};
    QImage m_preview;
    int m_nr = 0;
};
