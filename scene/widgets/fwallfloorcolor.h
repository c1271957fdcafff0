#pragma once
// fWallFloorColor: the dialog " Цвета стен и пола" that changes the colours of the walls and of
// the floor and podiums, and may keep them as the defaults.

#include "fmakeroom.h"
#include "sceneobj.h"

#include "scene.h"

#include <QDialog>

class Button;

namespace scene
{

class fWallFloorColor : public QDialog
{
    Q_OBJECT
public:
    explicit fWallFloorColor(Scene &scene, QWidget *parent = nullptr);

    Button *fbWallColor = nullptr;
    Button *fbFloorColor = nullptr;
    Button *fbDefaRoomColor = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

    RgbLong wallColor() const { return m_wall; }
    RgbLong floorColor() const { return m_floor; }
    void setColorPicker(ColorPicker picker) { m_pickColor = picker ? std::move(picker) : PickColor; }

signals:
    // OK changed a colour; the 3D view follows the room.
    void colorsChanged();

protected:
    void changeEvent(QEvent *e) override;

private:
    Scene &m_scene;
    void pick(bool wall);
    void showColors();

    RgbLong m_wall = 0, m_floor = 0;
    RgbLong m_defWall = 0, m_defFloor = 0;
    bool m_haveDefaults = false;
    bool m_picking = false;
    ColorPicker m_pickColor = PickColor;
};

} // namespace scene
