#pragma once
// The demo catalogue: object types, product groups of the demo suites, board-built cabinet makets
// with their parts, catalogue objects with prices, facade designs, door handles and their meshes.

#include <QString>

namespace db
{
class Database;
}

namespace geometry
{

// Demo filler for app::CreateDemoBase: fills the catalogue tables and writes the door-handle
// meshes into basePath/xfiles/doorhandles/.
void FillDemoCatalogue(db::Database &database, const QString &basePath);

// Numbers of demo rows that tests and benchmarks refer to.
namespace demo
{
constexpr int HandleBar = 1, HandleKnob = 2; // handle objects (the suites' dhandlebig/little)
constexpr int SuiteProvence = 1, SuiteModern = 2;
// Objects of a suite: suite base (100 or 200) + offset
enum : int {
    Base300 = 1,
    Base400,
    Base600,
    Base800,
    Drawers600,
    Sink600,
    CornerBase,
    CurvedEnd,
    Wall400,
    Wall600,
    Wall800,
    WallGlazed600,
    WallOpen800,
    Tall600
};
constexpr int object(int suite, int offset)
{
    return suite * 100 + offset;
}
// Models shared by both suites
enum : int {
    ModelBase300 = 1,
    ModelBase400,
    ModelBase600,
    ModelBase800,
    ModelDrawers600,
    ModelSink600,
    ModelCornerBase,
    ModelCurvedEnd,
    ModelWall400 = 11,
    ModelWall600,
    ModelWall800,
    ModelWallGlazed600,
    ModelWallOpen800,
    ModelTall600 = 21,
    ModelHandleBar = 901,
    ModelHandleKnob = 902
};
// Groups
constexpr int GroupHandles = 30, GroupWorktops = 31, GroupPlinths = 32, GroupAppliances = 33;
// Accessories picked by hand on the title sheet (AccGroup numbers and the first object number);
// ServiceDelivery is the line every new order offers.
constexpr int AccHinges = 1, AccDrawers = 2, AccLighting = 3, AccServices = 4;
constexpr int FirstAccessory = 16001, ServiceDelivery = 16094;
} // namespace demo

} // namespace geometry
