#pragma once
// fEditLongLength "Редактирование объекта": the properties of a long-length group (its material,
// end plugs and cut lengths), and fGetColor "Длинномеры": the material of a catalogue worktop
// maket or of a group. The rules live in LlProperties (geometry core); the windows show a copy of
// the values, change it as the user works and hand it back on OK. Both are opened modally by the
// design window's properties command, whose undo step takes the change.

#include "llproperties.h"

#include <QDialog>

class Button;
class Digit;
class MaterialButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;

namespace scene
{
class Scene;
}

class fEditLongLength : public QDialog
{
    Q_OBJECT
public:
    explicit fEditLongLength(scene::Scene &scene, QWidget *parent = nullptr);

    // Fills the window for the record.
    void SetEdit(int record);
    const geometry::LongLengthEdit &edit() const { return m_edit; }

    // The in-place field over a list line: opened by fbEdit or a double click, taken when it loses
    // the focus (unless cancelled).
    void EditLine(int line);
    bool lineEditing() const;

    MaterialButton *material = nullptr; // fbColor with lColor
    Button *fbDefaultColor = nullptr;
    QLabel *lPlugCnt = nullptr;
    QComboBox *cbPlugCnt = nullptr;
    QGroupBox *frPieces = nullptr;
    QListWidget *Lst = nullptr;
    Button *fbEdit = nullptr;
    Digit *dLen = nullptr;
    QLabel *lIt = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeLine();
    void showTotal();
    void onOK();
    void onCancel();

    scene::Scene &m_scene;
    geometry::LongLengthEdit m_start, m_edit;
    int m_line = -1;              // the line being edited
    bool m_cancelled = false;     // the edit was cancelled
    bool m_okPressed = false;     // OK took the focus from the field: it only ended the edit
    bool m_cancelPressed = false; // "Отмена" took the focus from the field: it cancelled the edit
};

class fGetColor : public QDialog
{
    Q_OBJECT
public:
    explicit fGetColor(scene::Scene &scene, QWidget *parent = nullptr);
    void SetEdit(int record);
    const geometry::LlColourEdit &edit() const { return m_edit; }

    MaterialButton *material = nullptr;
    Button *fbDefaultColor = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    void onOK();

    scene::Scene &m_scene;
    geometry::LlColourEdit m_edit;
};
