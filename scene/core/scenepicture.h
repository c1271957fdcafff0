#pragma once
// The perspective line picture of the whole scene for the order workbook: room and
// objects seen as the 3D view's camera sees them, hidden lines removed with a depth buffer,
// visible edges drawn 2 x 2 pixels wide in black on white.

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace scene
{

class Scene;

class ScenePicture
{
public:
    explicit ScenePicture(const Scene &scene) : m_scene(scene) {}

    static constexpr int Width = 2400;
    static constexpr int Height = 1608;

    // Progress 0..1 while the faces are drawn.
    using Progress = std::function<void(double)>;

    // azimuthDeg and elevationDeg are the 3D camera's angles in degrees. Returns a null image when
    // the scene has no live record with faces (nothing to fit the picture to).
    QImage render(double azimuthDeg, double elevationDeg, const Progress &progress = {});

private:
    const Scene &m_scene;
    struct Poly {
        std::vector<double> x, y, z; // turned, then projected x and y (pixels at the end), z kept
        std::vector<double> lx1, ly1, lz1, lx2, ly2, lz2; // segments drawn on the face
        bool room = false;
    };
    void collect();
    void addPoly(std::vector<double> x, std::vector<double> y, std::vector<double> z, bool room);
    void rasterFace(const Poly &p, int id);
    void markEdge(double ax, double ay, double az, double bx, double by, double bz, int id);

    std::vector<Poly> m_polys;
    std::vector<float> m_depth;        // 1 / (eye - z), larger is nearer, 0 nothing
    std::vector<std::int32_t> m_owner; // face painted nearest at the pixel, -1 none
    std::vector<std::uint8_t> m_mark;
    double m_eye = 0;
    std::vector<double> m_cross;
};

// Draws the scene picture into folder + "/3D.bmp" (the program's folder). Shows the wait window.
// Returns false when there is no live object or the file cannot be written (reported to the user).
bool CalcScene(const Scene &scene, const QString &folder, double azimuthDeg, double elevationDeg);

} // namespace scene
