#pragma once
// Hidden-line renderer of the 2D sketches: keeps a working copy of faces, turns and depth-sorts
// them, paints them far to near on a pixel surface and reads the still visible runs of their
// edges back as line segments. Also paints the small shaded preview pictures of models.
//
// Working axes: x to the right, y downwards (as on the drawing), z towards the viewer (larger z
// is nearer). Collected from the scene these are the scene axes X, Y, Z, so a record's front
// (facing larger Z) is what the untouched face list shows.

#include <QImage>
#include <cstdint>
#include <vector>

namespace scene
{

class Scene;

struct SceneObj;

struct LinePoint {
    double x = 0, y = 0, z = 0;
};

// One visible segment found by the renderer, mm, y downwards.
struct LineSeg {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class LineRenderer
{
public:
    struct Face {
        std::vector<LinePoint> v;      // polygon, in order
        std::vector<LinePoint> ls, le; // segments drawn on the face
        double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
        // plane oriented towards the viewer: n.p + d >= 0 in front; valid == false for degenerate faces
        double nx = 0, ny = 0, nz = 0, d = 0;
        bool valid = false;
        bool edgeOn = false; // seen exactly edge-on: plane tests say nothing
    };

    // Sketch surface side in pixels for a collection whose largest extent is given (mm):
    // 60 twips plus 7.5 twips per mm, 15 twips to the pixel - about half a pixel per mm.
    static int sketchSurfaceSize(double largestExtent);

    void clear();
    void addFace(std::vector<LinePoint> vertices, std::vector<LinePoint> lineStarts = {},
                 std::vector<LinePoint> lineEnds = {});
    // A head together with its parts, or a single record, made relative to the record's position.
    // Deleted records and records without faces take no part; neither do door handles among the parts
    // when withHandles is false.
    void collectRecord(const Scene &scene, int index, bool withHandles = true);
    // Every live record of the scene at its scene position.
    void collectScene(const Scene &scene);
    // The faces of one record displaced by (dx, dy, dz).
    void addRecordFaces(const SceneObj &obj, double dx, double dy, double dz);

    int faceCount() const { return int(m_faces.size()); }
    const std::vector<Face> &faces() const { return m_faces; }
    const std::vector<int> &drawingOrder() const { return m_order; }

    // Turn about the vertical axis: (x, z) -> (x cos b - z sin b, x sin b + z cos b), b = -degrees.
    // Turning by 90 shows the left side of what was seen from the front.
    void rotateVertical(double degrees, bool sort = true);
    // Turn about the horizontal x axis, (y, z) the same way. Turning by 90 shows the top.
    void rotateX(double degrees, bool sort = true);
    // The current turn about the vertical, 0..360.
    double angle() const { return m_angle; }

    // Far-to-near drawing order: by nearest-last depth, then pairwise corrections where the boxes
    // overlap, one face lies behind the other's plane and their projections overlap.
    void sortFaces();

    double minX() const { return m_minX; }
    double maxX() const { return m_maxX; }
    double minY() const { return m_minY; }
    double maxY() const { return m_maxY; }
    double minZ() const { return m_minZ; }
    double maxZ() const { return m_maxZ; }
    double largestExtent() const;

    // Paints the faces in drawing order on a width x height surface (fitted with a 5 pixel margin)
    // and returns the visible segments, nearest edges first, near-duplicates dropped. Segments drawn
    // on the faces take part when withFaceLines. Zero extents give no segments.
    std::vector<LineSeg> visibleSegments(int width, int height, bool withFaceLines);

    // The shaded preview: faces filled with the light model colour, edges one pixel black.
    QImage previewPicture(int size) const;

private:
    void recomputeBox(Face &f);
    void recomputeExtents();
    void computePlane(Face &f);
    bool mayPaintBefore(const Face &f, const Face &g) const;
    bool mustPaintBefore(const Face &g, const Face &f) const;

    void fillPolygon(int width, int height);
    void rasterEdge(double ax, double ay, double bx, double by, int width, int height);

    std::vector<Face> m_faces;
    std::vector<int> m_order;
    double m_angle = 0;
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0, m_minZ = 0, m_maxZ = 0;

    // working buffers of one view, kept between views to save allocations
    std::vector<std::uint8_t> m_surface; // 0 white, 1 black
    std::vector<int> m_pixels;           // rasterised edge pixels (x | y << 16), all edges in a row
    struct EdgeRun {
        int start, count;
    };
    std::vector<EdgeRun> m_edges;
    std::vector<double> m_px, m_py; // projected polygon
    std::vector<double> m_cross;    // scanline crossings
};

} // namespace scene
