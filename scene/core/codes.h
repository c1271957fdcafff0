#pragma once
// Names for the codes the scene switches on. The stored values stay as they are: they are written
// into orders and read from the catalogue.

#include <cstdint>

namespace scene
{

// What a record was made from (SceneObj::Source), and so which dialog edits it. Long-length items
// carry their item type as the source (see IsLongLengthSource).
enum RecordSource : std::uint8_t {
    SourceNone = 0,
    SourceCatalogue = 1, // a catalogue model (maket)
    SourceXModel = 2,    // an imported .x model
    SourceWorktop = 3,   // a countertop or shelf with a Desks entry
    SourceLegs = 51,     // the legs of a base
    SourceWallPanel = 70 // a wall panel made with the worktop maker, without a Desks entry
};

// The long-length item types that are also record sources: 20, 25, 30, 35, 45, 46, 48, 50, 55, 60, 80.
constexpr bool IsLongLengthSource(int source)
{
    switch (source) {
    case 20:
    case 25:
    case 30:
    case 35:
    case 45:
    case 46:
    case 48:
    case 50:
    case 55:
    case 60:
    case 80:
        return true;
    default:
        return false;
    }
}

// Model types of the catalogue (objmodel.Type): how an object is built.
enum ModelType : int {
    ModelMaket = 1, // a cabinet composed of boards, fronts and handles
    ModelXFile = 2  // a ready mesh from an .x file
};

// Catalogue object types (object.Type, SceneObj::ObjType) the design window treats specially.
enum ObjectType : int {
    ObjTypeCountertop = 3,
    ObjTypeWorktop = 7, // "столешница"; a catalogue model of this type has one material of its own
    ObjTypeShelf = 8,   // "полица"
    ObjTypeNoDimensions = 10,    // left out of the dimension lines
    ObjTypeFirstLongLength = 16, // this type and above are long-length items
    ObjTypeWallPanel = 70
};

// Record kinds of long-length companions (SceneObj::Kind, above the part kinds).
enum LongLengthKind : std::uint8_t {
    KindLlCorner = 46,     // railing corner element
    KindLlPlugs = 47,      // end plugs of a group (an LlItems entry, no record)
    KindLlHolder = 48,     // railing holder
    KindLlJoint = 49,      // railing joint, drawn in 2D only
    KindLegMiddle = 51,    // middle leg of a base
    KindLegEnd = 52,       // end leg of a base
    KindEdgingCorner = 56, // corner element of an edging
    KindSocleCorner = 61,  // corner element of a socle
    KindPlinthCorner = 81  // corner element of a worktop plinth
};

} // namespace scene
