/*
 * Implements the orbit camera's arithmetic: these methods only read or change the distance and
 * angles.
 */
#include "camera3d.h"

#include <algorithm>
#include <cmath>

namespace scene
{

void Camera3d::normalise()
{
    // StartAzimuth is pi, so one turn is 2*pi; for example, an azimuth of 7 becomes about 0.717.
    constexpr double turn = 2 * StartAzimuth;
    if (std::abs(CamAzimuth) > turn) CamAzimuth = std::fmod(CamAzimuth, turn);
    CamElevation = std::clamp(CamElevation, -MaxElevation, MaxElevation);
}

QVector3D Camera3d::position() const
{
    const double d = CamDistance, a = CamAzimuth, e = CamElevation;
    // Spherical coordinates around the target: with elevation 0 and azimuth pi, the camera stands
    // at x = TargetX, y = 0, z = TargetZ - d.
    return QVector3D(float(d * std::cos(e) * std::sin(a) + TargetX), float(d * std::sin(e)),
                     float(d * std::cos(e) * std::cos(a) + TargetZ));
}

void Camera3d::zoom(double percent)
{
    // For example, percent 15 at distance 10 gives 10 - 10*15/150 = 9; the result is then clamped
    // to the range 1.9 to 90.
    CamDistance = std::clamp(CamDistance - CamDistance * percent / 150.0, MinDistance, MaxDistance);
}

void Camera3d::optimalFit(bool ctrMode)
{
    CamDistance = ctrMode ? FitDistanceCtr : StartDistance;
    CamAzimuth = StartAzimuth;
    CamElevation = StartElevation;
}

void Camera3d::orbit(double lastX, double lastY, double x, double y)
{
    CamAzimuth -= (lastX - x) / PixelsPerRadian;
    CamElevation -= (lastY - y) / PixelsPerRadian;
}

} // namespace scene
