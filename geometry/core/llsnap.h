#pragma once
// The snapping of the long-length drawing tool: which records lie near a plan point, and where on
// them a point of a chain is put (a face vertex of a countertop, the crossing of two outlines, a
// cabinet's corner with the set-back of the item type). Pure functions over a scene: positions in
// plan mm (X, Z); a record's plan outline is its view-0 outline added to its position.

#include <QPointF>
#include <array>
#include <functional>
#include <vector>

namespace scene
{
class Scene;
struct SceneObj;
} // namespace scene

namespace geometry
{

// The record's plan outline corners, absolute.
std::array<QPointF, 4> PlanCorners(const scene::SceneObj &o);

// The records near (x, z): the point itself or one of eight probes at the radius around it lies in
// the record's plan outline. kind < 1 takes the standing records (not long-length, wider than
// 40 mm); kind >= 1 the records of that kind. A record's height is its base (byBase) or its top;
// it is listed when minH <= height <= maxH. With topmostOnly only the records within 15 mm of the
// highest stay. The found indexes are appended to list in record order; returns the last index of
// list, -1 when it is empty.
int FindObjectsNear(const scene::Scene &scene, std::vector<int> &list, double x, double z, double radius,
                    int kind, double maxH, double minH, bool partsOnly, bool byBase, bool topmostOnly);

// The record near (x, z) of the kind (any kind for kind <= 0), a part exactly when partsOnly, whose
// base lies in minBase..maxBase: the highest base when minBase < 1000, else the lowest; -1 for none.
int FindObjectAt(const scene::Scene &scene, double x, double z, double radius, int kind, double maxBase,
                 double minBase, bool partsOnly);

// The vertex of the record's last face nearest to the point; when it lies within 100 mm the point
// becomes that vertex (true).
bool SnapToFaceVertex(const scene::Scene &scene, double &x, double &z, int record);

// The first crossing of an edge line of the first record's plan outline with one of the second's
// that lies within 100 mm of the point becomes the point (true).
bool SnapToEdgeCrossing(const scene::Scene &scene, double &x, double &z, int first, int second);

// Moves the point by the distance along the line towards (toX, toZ); a negative distance moves it
// away. A point straight above or below the target moves along Z only.
void StepToward(double &x, double &z, double toX, double toZ, double distance);

// What a corner snap needs of the drawing beyond the record and the points.
struct CornerSnapContext {
    int type = 0;            // the item type being drawn
    double profileW = 0;     // the item's profile width (Q)
    double cornerClass = 0;  // the class of the pending turn (90, 135, 225, 270)
    double lastAngle = -999; // direction of the last segment; -999 before the first
    bool frontCorner = false;
    // Out: set when the snap reached the corner choice: the point went to a front corner.
    bool frontCornerSet = false;
    // The processing of a countertop's corner k: kind and size (cm); false when it has none. Left
    // empty, countertop corners are taken as square.
    std::function<bool(const scene::Scene &, int record, int k, int &kind, double &size)> worktopCorner;
};

// Puts the point p on a corner of record R as the item type lies along it: at a back corner, at a
// front corner set back under the cabinet by the type's set-back, or (multi, several records
// found) on the line where the run of fronts is crossed by the line from the anchor a. Sets stop
// when the point landed on such a crossing. False, with p unchanged, when the corner is more than
// 250 mm from p or the segment from a would leave the allowed turns.
bool SnapToObjectCorner(const scene::Scene &scene, CornerSnapContext &ctx, double &px, double &pz, int record,
                        double ax, double az, bool multi, bool &stop, bool first);

// The direction of the segment from a to p as the pieces take it, whole degrees (-180..180).
int SegmentDirection(double ax, double az, double px, double pz);

} // namespace geometry
