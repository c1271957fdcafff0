#pragma once
// fEditModelParams: the window " Параметры макета" that edits the header of a maket (name,
// mounting height, wall gaps, orientation). Its rules live in ModelHeader (geometry core); the
// window only shows the fields and reports the outcome to its owner.

#include "modelheader.h"

#include <QDialog>

class Button;
class Digit;
class QComboBox;
class QLineEdit;

namespace scene
{
class Workspace;
}

class fEditModelParams : public QDialog
{
    Q_OBJECT

public:
    // The header rows go to the workspace's database; without one (null) only the properties can
    // be edited.
    explicit fEditModelParams(scene::Workspace *workspace, QWidget *parent = nullptr);

    // Opens for a header: an existing one (Nr > 0 or editing the properties) shows its values,
    // a new one the defaults (no name, mounting height 10 cm).
    void SetEdit(const geometry::ModelHeader &header, geometry::HeaderPurpose purpose);
    const geometry::ModelHeader &header() const { return m_header; }

    QLineEdit *tName = nullptr;
    Digit *dPHeight = nullptr;
    Digit *ddLeft = nullptr;
    Digit *ddBack = nullptr;
    Digit *ddRight = nullptr;
    QComboBox *cOrientation = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // EditProperties: the design window takes the new caption (ConstructorCaption).
    // Save / SaveAsNew: the header row is stored; the owner stores the parts and reloads its list.
    // XModel: the .x editor is told the model number.
    void DoneOfEditModelParams(const geometry::ModelHeader &header, geometry::HeaderPurpose purpose);

private:
    void onOK();

    scene::Workspace *m_workspace;
    geometry::ModelHeader m_header;
    geometry::HeaderPurpose m_purpose = geometry::HeaderPurpose::EditProperties;
};
