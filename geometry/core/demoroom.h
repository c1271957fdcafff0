#pragma once
// A small furnished room built from the demo catalogue, for looking at the drawings without
// clicking through the program.

#include <QString>

namespace scene
{
class Scene;
class Workspace;
} // namespace scene

namespace geometry
{

// Clears the scene and builds a 3.6 x 2.4 m room with a podium, a row of base cabinets along the
// back wall, wall cabinets above them and a tall housing. Needs a scene of a workspace on the demo
// database.
// Returns false with the reason when nothing could be built.
bool BuildDemoRoom(scene::Scene &scene, QString *error);

// Prepares the sketches and the tile picture of every board-made catalogue cabinet that has none
// stored (a new demo base then shows pictures in the catalogue at once). Returns the number of
// cabinets whose sketches are stored.
int PrepareCatalogueSketches(scene::Workspace &workspace);

} // namespace geometry
