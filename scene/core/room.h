#pragma once
// Building the room: the rectangular room, free walls and podiums drawn with the mouse (in scene
// millimetres, so tests drive them without a window), normalisation onto whole metres, deletion.
// Windows hear of every change through the scene's listeners (roomChanged, roomMoved).

#include "scene.h"

#include <QString>
#include <functional>

namespace scene
{

// Sizes typed in the room dialog (mm, 0 for an empty field) made valid: length or width outside
// 1000..15000 becomes 4000 / 3000, a height outside 1000..5000 becomes 2500.
struct RoomSizes {
    int length = 0, width = 0;
    float height = 0;
};
RoomSizes ValidRoomSizes(int lengthMm, int widthMm, float heightMm, float previousHeight);

void MakeRectRoom(Scene &scene, int length, int width);
void FinishRoom(Scene &scene, bool noRefresh);
void NormaliseRoom(Scene &scene);
// Recomputes RoomMin/Max over all walls (all 0 without walls).
void ComputeRoomBox(Scene &scene);
bool HaveRoom(Scene &scene);

// "Удаление стен" and "Удаление подиумов" after the question was answered Yes.
void DeleteWalls(Scene &scene);
void DeletePodiums(Scene &scene);

// Colours of the room; true when something changed.
bool SetRoomColors(Scene &scene, RgbLong wall, RgbLong floor);

// Snaps a plan point to the grid (GridStep when Snap2Grid, else 1 mm).
float SnapToStep(Scene &scene, float mm);

// The wall-drawing tool: points in scene mm; mmPerPixel gives the pixel tolerances their size.
class WallDrawer
{
public:
    explicit WallDrawer(Scene &scene, float mmPerPixel = 1) : m_scene(scene), m_mmPerPixel(mmPerPixel) {}
    void setMmPerPixel(float v) { m_mmPerPixel = v; }

    bool drawing() const { return m_drawing; }
    float anchorX() const { return m_ax; }
    float anchorZ() const { return m_az; }
    // Where the rubber band ends for the pointer at (x, z): snapped, closed onto the first point,
    // or turned onto a multiple of 5 degrees.
    void track(float x, float z, float &outX, float &outZ) const;
    // Text of the tooltip while drawing: length in cm and the angle to the previous wall.
    QString tip(float x, float z) const;
    // A left click; returns true when the contour was finished by this click.
    bool click(float x, float z);
    // Right click or Esc.
    void finish();

private:
    Scene &m_scene;
    float m_mmPerPixel;
    bool m_drawing = false;
    float m_ax = 0, m_az = 0;
    bool m_firstRoom = false;
};

// The podium-drawing tool.
class PodiumDrawer
{
public:
    explicit PodiumDrawer(Scene &scene, float mmPerPixel = 1) : m_scene(scene), m_mmPerPixel(mmPerPixel) {}
    void setMmPerPixel(float v) { m_mmPerPixel = v; }
    bool drawing() const { return m_drawing; }
    float anchorX() const { return m_ax; }
    float anchorZ() const { return m_az; }
    // Index of the podium being drawn, -1 before its first edge.
    int current() const { return m_podium; }
    void track(float x, float z, float &outX, float &outZ) const;
    void click(float x, float z);
    // Another button closes the polygon; returns the podium's index, or -1 when none was started.
    int close();
    // The height from the dialog's slider (cm): at least 50 mm. A podium of fewer than three
    // corners is dropped. Returns true when the podium stays.
    static bool EndMakePodium(Scene &scene, int podium, int sliderCm);

private:
    Scene &m_scene;
    float m_mmPerPixel;
    bool m_drawing = false;
    float m_ax = 0, m_az = 0;
    int m_podium = -1;
};

} // namespace scene
