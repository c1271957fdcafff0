#pragma once
// fEditFrontColors "Редактирование цветов фасадов": the front of one cabinet of the scene with
// its facades; clicking a facade selects it, and its facade and insert materials are chosen from
// the suite's palettes. OK gives the changed materials to the scene's records.

#include "frontcolors.h"

#include <QWidget>

class Button;
class MaterialButton;
class QGroupBox;
class QLabel;
class fPalette;

namespace scene
{
class Workspace;
}

class fEditFrontColors : public QWidget
{
    Q_OBJECT

public:
    explicit fEditFrontColors(scene::Workspace &workspace, QWidget *parent = nullptr);

    // The cabinet whose head record is nObj.
    void SetEdit(scene::Scene &scene, int nObj);
    // Selects the facade under a point of the drawing.
    void ClickAt(QPoint pos);
    void Select(int entry);
    int selected() const { return m_selected; }
    const std::vector<catalogue::FrontColorEntry> &fronts() const { return m_drawing.fronts; }
    // OK: the changed materials go to the scene, then the dialog closes.
    void Accept();

    QWidget *Pic = nullptr;
    QGroupBox *frColors = nullptr;
    QLabel *lFront = nullptr;
    QLabel *lInsert = nullptr;
    MaterialButton *fbColor1 = nullptr; // "Фасад"
    MaterialButton *fbColor2 = nullptr; // "Вставка"
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // The scene's materials changed: the design window refreshes its 3D view.
    void applied();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    scene::Workspace &m_workspace;
    void paintPicture();

    scene::Scene *m_scene = nullptr;
    catalogue::FrontColorsDrawing m_drawing;
    int m_selected = -1;
    fPalette *m_picker = nullptr;
};
