#pragma once
// A small furnished room built from the demo catalogue, for looking at the drawings without
// clicking through the program.

#include <QString>

namespace scene
{
class Scene;
}

namespace geometry
{

// Clears the scene and builds a 3.6 x 2.4 m room with a podium, a row of base cabinets along the
// back wall, wall cabinets above them and a tall housing. Needs the open demo database.
// Returns false with the reason when nothing could be built.
bool BuildDemoRoom(scene::Scene &scene, QString *error);

// Builds every board-made catalogue cabinet once, so that its sketches and its tile picture are
// stored (a new demo base then shows pictures in the catalogue at once). Needs the open
// database; returns the number of cabinets prepared.
int PrepareCatalogueSketches(scene::Scene &scene);

} // namespace geometry
