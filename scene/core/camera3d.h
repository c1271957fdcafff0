#pragma once
// The orbiting camera of the 3D view: distance, azimuth and elevation around the target; zoom,
// fit and turning limits. Pure arithmetic, applied to the camera frame by Scene3d.

#include <QVector3D>

namespace scene
{

struct Camera3d {
    static constexpr double MinDistance = 1.9;
    static constexpr double MaxDistance = 90;
    static constexpr double StartDistance = 5;
    static constexpr double FitDistanceCtr = 2;
    static constexpr double StartAzimuth = 3.14159265358979323846;
    static constexpr double StartElevation = 3.14159265358979323846 / 14;
    static constexpr double MaxElevation = 1.5;
    static constexpr double PixelsPerRadian = 300;
    static constexpr double KeyStep = 0.1;

    double CamDistance = StartDistance; // metres from the target
    double CamAzimuth = StartAzimuth;   // radians; pi puts the camera in front of the room
    double CamElevation = StartElevation;
    double TargetX = 0; // horizontal position of the room centre in 3D axes, metres
    double TargetZ = 0;

    // Reduces the azimuth by whole turns towards zero when beyond one turn, clamps the elevation.
    void normalise();
    // Camera position relative to the world frame (call normalise() first).
    QVector3D position() const;
    // Moves closer by percent/150 of the distance (negative: away), within the distance limits.
    void zoom(double percent);
    // The start view again: distance 2 in constructor mode, else 5.
    void optimalFit(bool ctrMode);
    // Orbiting with the mouse: from the last to the current position, 300 pixels per radian.
    void orbit(double lastX, double lastY, double x, double y);
};

} // namespace scene
