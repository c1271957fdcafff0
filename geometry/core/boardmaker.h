#pragma once
// BoardMaker: builds the flat pieces of furniture (cabinet boards, back panels, worktops, wall
// panels) as scene records: the outline with rounded or cut corners, the faces of the slab or of a
// thin double-sided sheet, the bend of a curved board, the view outlines and simple sketches, and
// the BoardShapes entry that lets the piece be rebuilt.
//
// Faces are stored in scene axes (Y down, Z in depth), in mm relative to the record's position,
// counter-clockwise seen from outside (the right-hand normal points outwards). Internally the
// board is built in its own mesh frame (X along the length, Y up through the thickness, Z = minus
// the position across the width) and turned into scene axes as (x, -y, -z) at the end.
//
// Outline and sketch conventions written here (one per view, see ObjView):
//   view 0 (plan):        outline h = X, v = Z;       sketch lines (X, -Z) (upwards on the drawing)
//   views 1, 3 (front, back): outline and lines h = X, v = height above the base (-Y)
//   views 2, 4 (sides):   outline and lines h = Z, v = height above the base (-Y)
// Outline corners are always (min h, min v), (max h, min v), (max h, max v), (min h, max v).

#include "boardshape.h"
#include "sceneobj.h"

#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace scene
{
class Scene;
}

namespace geometry
{

// A board that cannot be built (sizes out of range, a bend needing too many segments, a full
// scene, a record that does not exist). The callers catch it and report it under their own name.
class BoardError : public std::runtime_error
{
public:
    explicit BoardError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Largest size a record can hold: positions and sizes are 16-bit whole millimetres.
constexpr double MaxBoardSizeCm = 3276.7;

struct MakeBoardArgs {
    scene::BoardShape corners;    // s, a, r of the four corners; Radius = bending radius (mm)
    double length = 0;            // cm, along mesh X
    double width = 0;             // cm, across (mesh Z)
    double thickness = 0;         // cm, mesh Y; below 0.5 cm the board is a double-sided sheet
    double placeHeight = 0;       // cm, stored x10 as PlaceHeight
    double heightPos = 0;         // cm; the record's Y := -(value x 10)
    scene::RgbLong color = 0;     // material colour; negative: translucent glass
    scene::RgbLong penColor = -1; // DrawColor; negative: 0x808000 for a back panel, 0xFF0000 else
    double turn = 0;              // degrees about the vertical, applied after building
    double x = 0, z = 0;          // position of the reference point, mm
    int record = -1;              // -1 appends a new record; an index rebuilds it in place
    bool batch = true;            // true: no notifications or redraws (the caller does them)
    bool centre = false;          // x, z give a corner; move the reference point to the centre
    int kind = 1;                 // Kind of the record; 0 counts as 1
    int owner = -1;               // index of the head; negative: no head
};

// Segmentation of a bend (radius > 0); for a flat board n is 0 and chordLength the length.
struct BendSegmentation {
    int n = 0;             // number of segments (even)
    double segAngle = 0;   // A, degrees
    double totalAngle = 0; // theta, degrees
    int chordLength = 0;   // L, mm, even: the length of the chord polyline
    double radius = 0;     // mm
};

// Outline polygon of the face in cm, counter-clockwise from corner 0 with y along the width, before
// the reduction of close points. Corner sizes too large for the board are cut down so the outline
// stays a convex polygon inside the rectangle.
std::vector<QPointF> BoardOutlineCm(const scene::BoardShape &corners, double lengthCm, double widthCm);
// The runs of the four corners as the outline takes them, cm: u along the length edge, v along the
// width edge (kind 0 and no runs for a square corner), cut down where two corners share an edge.
struct CornerRunCm {
    int kind = 0; // 0 square, 1 rounded (radius u), 2 cut
    double u = 0, v = 0;
};
std::array<CornerRunCm, 4> BoardCornerRuns(const scene::BoardShape &corners, double lengthCm, double widthCm);
// The same after dropping points closer than 0.5 cm on both axes to the next one.
std::vector<QPointF> ReducedOutlineCm(const scene::BoardShape &corners, double lengthCm, double widthCm);
// Steps of a rounded corner of size r (cm) at the given corner.
int RoundedCornerSteps(int corner, double rCm);

// Throws BoardError when the bend needs more than 255 segments.
BendSegmentation ComputeBend(double lengthCm, double radiusMm);

// Builds or rebuilds one board; returns its index. Throws BoardError on bad input.
int MakeBoard(scene::Scene &scene, const MakeBoardArgs &args);

// Bends faces given in the board's mesh frame (Y up) by the segmentation; fills the section sketch
// (lines in the X-Y plane) for the front and back views. Exposed for the front maker.
struct MeshPoint {
    double x = 0, y = 0, z = 0;
};
using MeshPolygon = std::vector<MeshPoint>;
void BendBoard(std::vector<MeshPolygon> &faces, const BendSegmentation &bend, double thicknessMm,
               scene::ObjView *section);
void SplitFacesAtX(std::vector<MeshPolygon> &faces, double planeX);

// Mesh bounding box in scene axes.
struct MeshBox {
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
};
MeshBox FacesBox(const scene::SceneObj &obj);
// Sets the Outline of views 0-4 and the Footprint of the record from a box in scene axes.
void BoxToOutlines(scene::Scene &scene, const MeshBox &box, int index);
void BoxToOutlines(scene::Scene &scene, const MeshBox &box, scene::SceneObj &obj);

// Stands a built board on its edge (a quarter turn about X): the face becomes vertical, its lower
// edge rests at the record's Y and its former top faces the front (+Z). Does nothing to a board
// that already stands.
void StandUpright(scene::Scene &scene, int index, bool batch = true);

// Turns a record by whole degrees about the vertical through its reference point: faces, plan
// sketch, plan outline (boxed), side outline extents, footprint; Quarter and AngleRest.
void TurnRecord(scene::Scene &scene, int index, int degrees);

// Outward check used by tests and diagnostics: the right-hand (Newell) normal of a face.
scene::Vec3f FaceNormal(const scene::ObjFace &face);

} // namespace geometry
