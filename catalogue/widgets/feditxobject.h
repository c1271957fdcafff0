#pragma once
// fEditXObject "Свойства <name>": the named colours of an object drawn by an .x model - per named
// colour its name, the material it has and a button to choose another - with "Сделать
// материалами по умолчанию" for the object or its group. The rules live in XObjectColors
// (catalogue core); the window changes a copy and hands it over on OK. Opened modally by the design
// window's properties command, whose undo step takes the change.

#include "xobjectcolors.h"

#include <QDialog>
#include <vector>

class Button;
class MaterialButton;
class QLabel;

namespace scene
{
class Scene;
}

class fEditXObject : public QDialog
{
    Q_OBJECT
public:
    explicit fEditXObject(scene::Scene &scene, QWidget *parent = nullptr);

    // Fills the window for the record; false (with the reason said) when it cannot be read.
    bool SetEdit(int record);
    const catalogue::XObjectColors &edit() const { return m_edit; }

    std::vector<QLabel *> lmType;          // the named colours' names
    std::vector<MaterialButton *> fbColor; // each with its material's name (lColor)
    QLabel *lEmpty = nullptr;              // shown for an object without named colours
    Button *fbDefaColor = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    void onOK();
    void storeDefaults();

    scene::Scene &m_scene;
    catalogue::XObjectColors m_edit;
    QWidget *m_rows = nullptr;
};
