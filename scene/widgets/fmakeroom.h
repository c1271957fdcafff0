#pragma once
// fMakeRoom: the dialog "Создание комнаты" that builds a rectangular room from its length, width
// and height (cm) and sets the colours of walls and floor, which may be kept as the defaults.

#include "sceneobj.h"

#include "scene.h"

#include <QDialog>
#include <functional>

class Button;
class Digit;

namespace scene
{

// How a dialog asks for a colour: an invalid colour when the user cancels. The room dialogs use
// the system colour dialog (PickColor) unless they are given another (tests answer it).
using ColorPicker = std::function<QColor(const QColor &initial, QWidget *parent)>;
QColor PickColor(const QColor &initial, QWidget *parent);

class fMakeRoom : public QDialog
{
    Q_OBJECT
public:
    explicit fMakeRoom(Scene &scene, QWidget *parent = nullptr);

    Digit *dLen = nullptr;
    Digit *dWid = nullptr;
    Digit *dHei = nullptr;
    Button *fbWallColor = nullptr;
    Button *fbFloorColor = nullptr;
    Button *fbDefaRoomColor = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

    RgbLong wallColor() const { return m_wall; }
    RgbLong floorColor() const { return m_floor; }
    void setColorPicker(ColorPicker picker) { m_pickColor = picker ? std::move(picker) : PickColor; }

signals:
    // The room stands in the scene; the window fits and redraws its views.
    void roomMade();

protected:
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    Scene &m_scene;
    void pick(bool wall);
    void onOK();
    void showColors();

    RgbLong m_wall = 0, m_floor = 0;
    bool m_picking = false;
    ColorPicker m_pickColor = PickColor;
};

} // namespace scene
