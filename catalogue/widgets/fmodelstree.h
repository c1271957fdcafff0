#pragma once
// fModelsTree: the window "Список макетов" through which the maket constructor and the .x-model
// editor open a stored model or delete one. It stays loaded, hides instead of closing and when it
// loses the focus (not while a message box is up or a model is being opened).

#include "modellistmodel.h"

#include <QWidget>

class Button;
class QLabel;
class QListView;

namespace scene
{
class Workspace;
}

class fModelsTree : public QWidget
{
    Q_OBJECT

public:
    explicit fModelsTree(scene::Workspace &workspace, QWidget *parent = nullptr);

    // Refills the list and makes model `number` current (0: none).
    void LoadTree(int number);
    int currentModel() const;
    void setCurrentRow(int row);
    catalogue::ModelListModel *models() { return &m_models; }

    // OK: hides the list and hands the current model to modelChosen.
    void OpenCurrent();
    // "Удалить макет" for the current entry.
    void DeleteCurrent();

    QListView *Lst = nullptr;
    QLabel *Pic = nullptr;
    QLabel *lSize = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;
    Button *fbDelObject = nullptr;

signals:
    // Open this model: in .x editing the .x model, otherwise the maket for construction.
    void modelChosen(int modelNr);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    scene::Workspace &m_workspace;
    void showCurrent();
    void onCancel();

    catalogue::ModelListModel m_models;
    bool m_keepOpen = false;
};
