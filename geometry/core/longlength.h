#pragma once
// The makers of long-length items: plinths, socles, worktop plinths, edgings, railings, bases on
// legs and fences. The designer draws such an item in the plan as a chain of straight segments;
// each segment becomes one piece record whose mesh is a cross-section profile extruded along the
// segment, and the item type decides which companions the chain gets (corner elements at the
// turns, holders and joints on a railing, legs under a base, the rails and balusters of a fence).
// Everything drawn in one chain is one long-length group (SceneObj::LlGroup); a group may carry end
// plugs (Scene::LlItems). Each piece keeps the cut lengths it is ordered in (PieceLen).
//
// A LongLengthMaker belongs to one design (its scene) and keeps what the chosen item needs while it
// is drawn or loaded: the parameter set (LlParams), the seven companion articles, the drawing state
// and the profile. Lengths are mm, angles degrees; whole numbers are rounded halves to even.
// Records are told to the scene's listeners (appended, mesh changed, moved); nothing here records
// an undo step: the caller that finishes a change does.

#include "sceneobj.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace scene
{
class Scene;
}

namespace geometry
{

// One companion article: a catalogue object drawn or counted with the pieces.
struct LlCompanion {
    std::int32_t Nr = 0; // the catalogue object (0: none)
    QString Art;
    QString Name;
    float Price = 0;        // in the session's price list
    std::int32_t SetNr = 0; // the object's set number in ObjSet, 0 when none
    std::uint8_t CurrencyType = 0;
    bool operator==(const LlCompanion &) const = default;
};

// The slots of the seven companion articles.
enum LlCompanionSlot : int {
    LlHolderArt = 0,
    LlCorner90Art,
    LlCorner135Art,
    LlCorner225Art,
    LlCorner270Art,
    LlPlugArt,
    LlJointArt,
    LlCompanionCount
};

// The parameter set of the item chosen (filled by SetLlParam).
struct LlParamSet {
    std::int32_t Nr = 0; // the catalogue object
    int InterChangeGroup = 0;
    scene::RgbLong defaultcolor = 0;
    std::int32_t defaultcolornr = 0;
    scene::RgbLong PenColor = 0x808080; // sketch colour of the item type
    bool Aluminium = false;             // an aluminium worktop plinth
    float StockLen = 0;                 // first size value; kept in a piece's Depth0
    float ProfileH = 0;                 // vertical extent of the cross-section
    float ProfileW = 0;                 // horizontal extent of the cross-section
    float PlaceHeight = 0;              // base of the item above the floor
    int llAddLen2Corner = 0;            // added to both pieces at an inner corner
    float llCornerShoulderLen = 0;      // arm length of a corner element
    float llCornerInnerRadius = 0;      // inner radius of a railing corner
    float llHolderTubeDiameter = 0;     // for a fence: the baluster diameter
    float llHolderThickness = 0;
    float llHolderLen = 0;
    float llHolderTubeLen = 0;
    float llIntervalHolderFromBegin = 0;
    float llMaxDistBetwHoldersOrLeggs = 0; // largest spacing of holders, legs or balusters
    float llLegHeight = 0;                 // height of a base or fence construction
    float TopOffset = 0;                   // how much a corner element's profile exceeds the piece's
    float MinSegLen = 0;                   // shortest segment the drawing tool makes after the first
    float Side = 1;                        // +1, or -1 for an edging: the side of the drawn line
    bool Shiny = false;
    bool CornerElems = false; // turns get corner elements and trimming
    bool SharpCorners = false;
    bool operator==(const LlParamSet &) const = default;
};

// A point of a cross-section (x across the item, y up from its base) or of a corner path (in the
// plan, first coordinate along the incoming piece).
struct LlPoint {
    double x = 0, y = 0;
    bool operator==(const LlPoint &) const = default;
};

// The OrderObj row of one long-length record as the order keeps it, and the end-plug row of a
// group (Type 47: object = plug, GrpInd, Height = count, Price).
struct LlOrderRow {
    std::int32_t object = 0;
    int type = 0;   // the record's Source (a joint: its Kind 49); 47 for a plug row
    int grpInd = 0; // LlGroup
    int x = 0, y = 0, z = 0;
    float placeHeight = 0;
    int angle = 0;    // the record's turn (Quarter * 90 + AngleRest)
    float depth = 0;  // the piece length; a corner element's turn angle
    float height = 0; // a plug row: the plug count
    std::optional<scene::RgbLong> colordesk;
    std::optional<std::int32_t> colordesknr;
    float price = 0;
    std::uint8_t currencyType = 0;
    QString art;
    std::vector<double> pieceLen; // OrderLlPiece rows of a piece, in order (empty: none stored)
    bool operator==(const LlOrderRow &) const = default;
};

// The record's stored row, or nothing when the record is not a long-length record (or deleted).
// A piece's row carries its PieceLen.
std::optional<LlOrderRow> LlRowOf(const scene::Scene &scene, int index);
// The plug rows of the scene's groups that have plugs and records (LlItems not deleted, count > 0).
std::vector<LlOrderRow> LlPlugRows(const scene::Scene &scene);
// Whether the record is a long-length piece or companion (stored by LlRowOf).
bool IsLongLengthRecord(const scene::SceneObj &o);
// The long-length records of the scene in the order they are stored and loaded: each piece
// followed by its companions (holders, joints, legs), a corner element where it stands among the
// pieces. A companion whose piece is gone is left out.
std::vector<int> LlStoreOrder(const scene::Scene &scene);

// Fills one companion article from catalogue object nr in the session's price list: price and set
// number become 0 first; nr 0 leaves article and name as they are. A missing object is reported
// ("Объект № n не найден", or while a scene loads "Загрузка длинномера: объект # n не найден") and
// fills nothing more. Unless noSet, SetNr is the object's set number in ObjSet. Throws db::DbError.
void LoadCompanion(scene::Scene &scene, LlCompanion &companion, std::int32_t nr, bool noSet = false);

class LongLengthMaker
{
public:
    // A maker for the scene; catalogue reads go through the scene's workspace (a scene without
    // one can still be drawn on with a parameter set filled by hand).
    explicit LongLengthMaker(scene::Scene &scene);

    scene::Scene &scene() const { return *m_scene; }

    // ---- state kept for the design
    int ToolKind = 0; // the item type being drawn or loaded
    LlParamSet LlParams;
    std::array<LlCompanion, LlCompanionCount> Companions;
    LlCompanion &companion(LlCompanionSlot slot) { return Companions[size_t(slot)]; }
    // Drawing state
    float LastAngle = -999;                // direction of the last segment snapped to 15 degrees
    int LastPiece = -1;                    // index of the last piece made
    float CornerClass = 0;                 // class of the pending turn: 90, 135, 225 or 270
    std::array<float, 2> StartOffset{};    // shift of the pending segment at an outer corner, mm
    bool FrontCorner = false;              // the last snap used a front corner of a cabinet
    std::vector<LlPoint> LlProfile;        // the current cross-section (closed, N + 1 points)
    std::vector<LlPoint> CornerPathPoints; // the current corner path (see CornerPath)
    // Of the chosen catalogue object, for the pieces' records (filled by SetLlParam).
    QString ObjectName, ModelName;
    float ObjectPrice = 0;
    std::uint8_t ObjectCurrency = 0;
    int ModelType = 0;

    // Fills LlParams and the companion articles from catalogue object objectNr, its model and the
    // item type toolKind (also ToolKind). False, with the message "<reason>: SetLlParam <model>"
    // shown (title "Ошибка"; collected while a scene loads), when the object or its model is
    // missing or the model's profile is zero (nothing could be drawn of it); the parameter set
    // keeps what was filled.
    bool SetLlParam(std::int32_t objectNr, int toolKind);
    // One companion article (see the free function).
    void LoadCompanion(LlCompanionSlot slot, std::int32_t nr, bool noSet = false);

    // Sets LlProfile for the type with profile height p and width q; a railing tube makes q = p.
    void MakeProfile(int type, float p, float &q, bool forCorner);
    // Builds (target < 0: appends) one piece record with the current LlProfile extruded along the
    // segment; returns its index, or -1 when the scene is full or the segment is shorter than
    // 0.5 mm (no record then).
    int ExtrudeProfile(float x1, float z1, float x2, float z2, float placeHeight, int type, float p, float q,
                       scene::RgbLong colour, scene::RgbLong penColour, int target, int parent,
                       bool noFrame = false, bool noCaps = false);
    // A complete piece of the current item from (x1, z1) to (x2, z2). angle: in the previous
    // direction (LastAngle), out this one snapped to 15 degrees (or givenAngle); index: the
    // record. False, building nothing, for a segment of zero length or a zero profile.
    bool MakeLlSegment(float x1, float z1, float x2, float z2, float placeHeight, int type, float p, float q,
                       int target, bool noRedraw, float &angle, int &index, bool useGivenAngle = false,
                       float givenAngle = 0);
    // The class of a turn: 90, 135, 225 or 270 (90 or 270 for worktop plinths and bases); with
    // to45 the turn rounded to 45 degrees. The turn is brought into 0..360 first.
    float ClassifyCorner(float angle, bool to45) const;
    // Corner element and trimming between two consecutive pieces (called for items with corner
    // elements, CornerElems). prevAngle and newAngle are the directions of the two pieces as
    // MakeLlSegment gave them; the corner's class is the angle between them (90, 135, 225 or 270,
    // 180 being straight on). vertexAngle is not needed and may be anything.
    void JoinSegments(float prevAngle, int prevPiece, float newAngle, int newPiece, float vertexAngle);
    // Sets CornerPathPoints for a turn of the current item.
    void CornerPath(float turn);
    // Sweeps the current profile along CornerPathPoints into a record (target < 0 appends); -1
    // when nothing could be built.
    int SweepCorner(float x, float y, float z, float angle, scene::RgbLong colour, scene::RgbLong penColour,
                    int target, int parent, bool caps);
    // A corner element at (x, y = -place height, z) for the turn; false when nothing was built.
    bool MakeLlCorner(float x, float minusPlaceHeight, float z, float angle, float turn);
    // Moves companion index to the distance along its parent piece.
    void PlaceAlong(int index, float distance);
    // Lengthens (a negative delta shortens) a piece at one end and rebuilds it in place.
    void ResizePieceEnd(int piece, float delta, bool atStart);

    // Railings: a holder (ring and stem) of the piece turned by angle + 180; holders along the
    // piece; a joint (2D only) of the piece; joints where the holders' spacing exceeds the
    // railing's maximum segment length. Each returns the new record or -1.
    int MakeHolder(float angle, int piece);
    void PlaceHolders(int piece);
    int MakeJoint(int piece, int target, bool acrossOrigin);
    void PlaceJoints(int piece);
    // Bases: a leg of the piece (end or middle); the legs along the piece.
    int MakeLeg(int piece, int target, bool withTop, bool noTurn, bool endLeg);
    void PlaceLegs(int piece);
    // Fences: the top rail and the balusters added to a fence piece.
    void AddFenceRails(int index, scene::RgbLong colour);

    // Recomputes the cut lengths of group LlGroupCount of the scene for the type ToolKind.
    void CutLengths();
    void CutRailing(int piece);
    void CutBase(int piece);
    void CutDeskPlinthLengths();
    void CutEdging();

    // Article of a record from its base article and the colour number.
    void LlArt(int index, std::int32_t colourNr);
    // Material of a record (mesh recoloured, article recomposed).
    void SetLlColor(int index, scene::RgbLong colour, std::int32_t colourNr);
    // The plug count of group g; appends its LlItems entry with the current plug article when it
    // has none.
    void SetPlugCount(int group, float count);
    // A whole chain of one item through the points (plan mm), as the drawing tool builds it click
    // by click: a new group, corners joined, holders and joints of railings, legs of bases, the
    // lengths cut and the two end plugs counted. Returns the pieces; empty when the item cannot
    // be read or no segment could be made.
    std::vector<int> MakeChain(std::int32_t objectNr, int type, const std::vector<QPointF> &points);

    // Builds the record of one stored row (see LlOrderRow); false, building nothing, when the
    // object is missing (reported with its number when above 0), a piece object has no model or
    // its model row is missing, a piece or corner cannot be built, or the type is none of the
    // long-length ones. Companion rows use the parameter set of the piece loaded before them.
    bool LoadLlFromOrder(const LlOrderRow &row);

private:
    scene::Scene *m_scene;
    float m_segmentAngle = 0;  // direction of the segment being built
    int m_lastLoaded = -1;     // last piece built by LoadLlFromOrder
    bool m_lastStored = false; // and its cut lengths came from the order
};

} // namespace geometry
