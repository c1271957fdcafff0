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

// Long-length item types: the catalogue type of the item (objtype), the Type of its model and the
// kind (and source) of the pieces drawn of it. A code that is a multiple of 5 is a piece type; the
// companions drawn with the pieces have the kinds of LongLengthKind.
enum LongLengthType : std::uint8_t {
    LlBottomPlinth = 20,  // "плинтус нижний", under the floor cabinets
    LlMiddlePlinth = 25,  // "плинтус средний", under the wall cabinets
    LlTopPlinth = 30,     // "плинтус верхний", on top of the wall cabinets
    LlWorktopPlinth = 35, // the strip between worktop and wall
    LlRailing = 45,
    LlBase = 50,   // "основание", a base on legs
    LlEdging = 55, // worktop edging
    LlSocle = 60,  // "цоколь"
    LlFence = 80   // a fence of turned balusters
};

// Record kinds (SceneObj::Kind) besides the parts of a composed object (PartKind) and the
// long-length items: a head, or a record standing on its own, has none.
constexpr std::uint8_t KindNone = 0;

// Line types of order lines (OrderLine::LineType). Most lines carry the source or the kind of
// their record (RecordSource, LongLengthType, LongLengthKind); these are the others.
enum LineTypeCode : std::uint8_t {
    LineTypeNone = 0,       // a section-2 line of a record priced by the piece, or a line added by hand
    LineTypeWorktop = 7,    // a section-1 line of a worktop (ObjTypeWorktop)
    LineTypeLlEntry = 47,   // end plugs of a long-length group (KindLlPlugs)
    LineTypeSet = 231,      // a set counted from its members
    LineTypeAccessory = 250 // an accessory of section 3 (catalogue type 250)
};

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
    ObjTypeWallPanel = 70,
    // Types from 100 on (section 100 of the free objects and the types after it) are priced by
    // the piece or by their own length, whatever their kind.
    ObjTypeFirstFreeSection = 100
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

// The long-length item types whose records are pieces (the chain the user draws).
constexpr bool IsLongLengthPieceType(int type)
{
    switch (type) {
    case LlBottomPlinth:
    case LlMiddlePlinth:
    case LlTopPlinth:
    case LlWorktopPlinth:
    case LlRailing:
    case LlBase:
    case LlEdging:
    case LlSocle:
    case LlFence:
        return true;
    default:
        return false;
    }
}

// The long-length item types that are also record sources: the piece types and the companions
// made with a source of their own.
constexpr bool IsLongLengthSource(int source)
{
    return IsLongLengthPieceType(source) || source == KindLlCorner || source == KindLlHolder;
}

} // namespace scene
