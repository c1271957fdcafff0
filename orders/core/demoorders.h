#pragma once
// The demo orders a new demo base is created with: the demo kitchen of the pictures, and an
// L-shaped kitchen with a corner cabinet, a cabinet made wider than the catalogue's, two equal
// cabinets, an accessory line, an addition in section 1 and a discount in section 3, priced in a
// list other than the default. Work on a workspace of a demo database.

#include <QString>

namespace scene
{
class Scene;
class Workspace;
} // namespace scene

namespace orders
{

// Builds the L-shaped demo kitchen into the scene (cleared first), in the scene's session's price
// list; false with the reason when a cabinet could not be built.
bool BuildDemoCornerKitchen(scene::Scene &scene, QString *error);

// Stores both orders (numbers 1 and 2 in a new base); false with the reason when one could not be stored.
bool StoreDemoOrders(scene::Workspace &workspace, QString *error);

} // namespace orders
