#pragma once
// A small furnished room built from the demo catalogue, for looking at the drawings without
// clicking through the program.

#include <QString>

namespace geometry {

// Clears the scene and builds a 3.6 x 2.4 m room with a podium, a row of base cabinets along the
// back wall, wall cabinets above them and a tall housing. Needs the open demo database.
// Returns false with the reason when nothing could be built.
bool BuildDemoRoom(QString *error);

} // namespace geometry
