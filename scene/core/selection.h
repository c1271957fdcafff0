#pragma once
// Which records can be picked, point and rectangle hits, spreading a selection to the parts and
// long-length groups, the selection frame of a view, and deleting the selection.

#include "codes.h"
#include "scene.h"
#include "toolstate.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

namespace scene
{

// Bounds of the record kinds (SceneObj::Kind): below KindBelowItems a cabinet or one of its parts,
// which leads a move and meets the walls; from KindFirstLongLength on a long-length piece or companion.
constexpr int KindBelowItems = 15;
constexpr int KindFirstLongLength = 16;

// Selected records counted by the frame (heads and standalone objects plus parts above the handles).
int SelCount(Scene &scene);

// A record the mouse can pick with the current tool: never a deleted one; in constructor mode the
// parts of the model but not the door handles; with a kind filter only that kind; otherwise
// top-level records and long-length pieces (but not kind 49).
bool IsCandidate(ToolState &tools, Scene &scene, int index);

// Strictly inside a convex polygon (either winding).
bool PointInConvexPolygon(const QPointF &p, const QPointF *corners, int n);

// The four outline corners of a record in a view's mm (h, v downwards), placed at its position:
// the outline of the sketch the view draws, as the painter uses it.
std::array<QPointF, 4> OutlineInView(const SceneObj &o, int dimension);
// The record's reference point in the view's mm.
QPointF PositionInView(const SceneObj &o, int dimension);

// Clears Selected everywhere; true when something was selected.
bool ClearSelection(Scene &scene);
// Every long-length group with a selected piece gets all its pieces; every head passes its state
// to its parts.
void PropagateSelection(Scene &scene);
// Candidates hit by a point (view mm), in array order.
std::vector<int> HitsAt(ToolState &tools, Scene &scene, int dimension, const QPointF &mm);

// Applies a point selection to the hits with the Ctrl/Shift rules; returns true when it changed.
bool ApplyPointSelection(Scene &scene, const std::vector<int> &hits, bool ctrl, bool shift);
// Selects the candidates lying wholly inside the rectangle (view mm), deselects the other
// candidates; with a kind filter only one stays selected. True when anything changed.
bool ApplyRectSelection(ToolState &tools, Scene &scene, int dimension, const QRectF &mm);
// Ctrl+A: every live record.
void SelectAllRecords(Scene &scene);

// Recomputes SelFrame in the given view from the selected records and stores each record's offset
// from the centre (SelDX/SelDY = centre - position, with saved copies).
void RedefineSelFrame(Scene &scene, int dimension);

// Selected candidates that are not door handles.
int DeletableCount(ToolState &tools, Scene &scene);
// "Удалить выделенный объект?" / "Удалить выделенные объекты (3)?"
QString DeleteQuestion(int count);
// Deletes every selected record without asking; returns how many records were deleted.
int DeleteSelectedRecords(Scene &scene);

} // namespace scene
