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
// Appliances drawn by .x meshes (xfiles/sink.x ... hood.x): object and model numbers are equal.
enum : int { XSink = 601, XHob, XOven, XFridge, XHood };
// Named colours of the .x meshes (XNamedColor)
enum : int { XColorBody = 1, XColorFront = 2, XColorGlass = 3, XColorMetal = 4 };
// Groups
constexpr int GroupHandles = 30, GroupWorktops = 31, GroupPlinths = 32, GroupAppliances = 33;
// Accessories picked by hand on the title sheet (AccGroup numbers and the first object number);
// ServiceDelivery is the line every new order offers.
constexpr int AccHinges = 1, AccDrawers = 2, AccLighting = 3, AccServices = 4;
constexpr int FirstAccessory = 16001, ServiceDelivery = 16094;

// Worktops, wall panels and long-length items, drawn by their own makers. Groups:
constexpr int GroupWallPanels = 34, GroupLongLength = 35, GroupLlFittings = 36;
// Long-length models (objmodel.Type = the item type)
enum : int {
    ModelWorktop600x3000 = 31,
    ModelWorktop600x4100,
    ModelWorktop900x3000,
    ModelWorktop900x4100,
    ModelWallPanel = 35,
    ModelPlinth2000 = 36,
    ModelPlinth3000,
    ModelPlinth4000,
    ModelMiddlePlinth = 39,
    ModelCornice2000 = 40,
    ModelCornice3000,
    ModelWorktopPlinth = 42,
    ModelEdging = 43,
    ModelSocle = 44,
    ModelRailing = 45,
    ModelBase = 46,
    ModelFence = 47
};
// Worktops: three decors (stone, rustic oak, white marble), each 600 and 900 deep, 3000 and 4100
// long: WorktopFirst + decor * 4 + (deep ? 2 : 0) + (long ? 1 : 0).
constexpr int WorktopFirst = 401;
constexpr int worktop(int decor, bool deep, bool longStock)
{
    return WorktopFirst + decor * 4 + (deep ? 2 : 0) + (longStock ? 1 : 0);
}
// Long-length objects
enum : int {
    WallPanelStone = 421,
    WallPanelMarble,
    Plinth2000 = 431, // interchange group PlinthInterchange: 2000, 3000 and 4000 mm stock
    Plinth3000,
    Plinth4000,
    MiddlePlinth = 435,
    Cornice2000 = 441, // interchange group CorniceInterchange
    Cornice3000,
    WorktopPlinthAlu = 451, // the aluminium one
    WorktopPlinthBlack,
    Edging = 461,
    Socle = 465,
    Railing = 471,
    RailingBlack,
    Base = 481,
    Fence = 491,
    // companions
    WorktopPlinthCornerIn = 501,
    WorktopPlinthCornerOut,
    WorktopPlinthPlug,
    RailingHolder = 511,
    RailingCorner90,
    RailingCorner135,
    RailingPlug,
    RailingJoint,
    EdgingCorner90 = 521,
    EdgingCorner135,
    EdgingCorner225,
    EdgingCorner270,
    SocleCorner90 = 531,
    SocleCorner135,
    SocleCorner225,
    SocleCorner270,
    BaseLegMiddle = 541,
    BaseLegEnd,
    BasePlug,
    // worktop edging bands, named like their edging material (border) and priced per metre
    EdgingBandAbs1 = 551,
    EdgingBandPvc2
};
// Edging materials of worktops (border rows)
constexpr int BorderAbs1 = 1, BorderPvc2 = 2;
constexpr int PlinthInterchange = 1, CorniceInterchange = 2;

// A template suite and a suite built on it: TemplateFirst + i in the template, ClassicFirst + i
// its copy (copied: 0, 1, 3; not yet: 2, 4).
constexpr int GroupKitchenTemplate = 60, GroupClassic = 61, GroupSinkFittings = 62;
constexpr int TemplateFirst = 2001, ClassicFirst = 2101;
// Sets of articles: the set type and the type of their members, the members and two sets.
constexpr int TypeSets = 231, TypeSinkFittings = 232;
enum : int { SinkBowl = 2201, SinkMixer, SinkSiphon, SinkDispenser, SetSinkStandard = 2251, SetSinkPremium };
} // namespace demo

} // namespace geometry
