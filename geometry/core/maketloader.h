#pragma once
// MaketLoader: turns a catalogue cabinet (an object whose model is a board-built maket) into scene
// records - a head with identity, article, price, outlines and sketches, followed by one record per
// board, front and handle - and composes articles from the colour codes of the parts.
//
// Loading has three steps: ReadMaket turns the catalogue rows of an object, with its stored
// sketches, into a MaketData (its own queries; no shared cursor moves); PrepareSketch computes and
// stores the sketches and the preview picture of an object that has none yet (or stale ones); and
// BuildMaket builds such data into a scene at a placement. LoadCatalogueObject does the three.
// The build touches nothing but the records it appends (it writes nothing to the database): the
// user's selection stays as it was, no message box comes up (what goes wrong comes back in the
// result), and redrawing, fitting views, captions and the busy pointer are the caller's. The
// listeners of the scene learn of the new records. OpenMaketModel opens a model in constructor mode
// as free parts.

#include "builders.h"
#include "maketrules.h"
#include "sceneobj.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace scene
{
class Scene;
class Workspace;
} // namespace scene

namespace db
{
class Database;
}

namespace geometry
{

class MaketMakers;

// One ObjModelPart row: a board ("d"), back panel ("b") or front ("f") of a model (mm, degrees).
struct MaketPart {
    QString type;
    float width = 0, height = 0, depth = 0;
    float x = 0, y = 0, z = 0, angle = 0, radius = 0;
    bool rotx = false;
    std::array<std::uint8_t, 4> s{};
    std::array<float, 4> a{}, r{};
    int colorAs = 0;
    int insertion = 0;
    bool unsizableByWidth = false;
    bool hasHandle = false;
    int dhposx = 0, dhposy = 0;
    bool dhovert = false;
    int dhandletype = 0;
    bool isFront() const { return type.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0; }
    bool isBack() const { return type.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0; }
};

// The catalogue rows of one object as the builder needs them: the object, its type, group and
// suite, its model with the parts, the suite's colours and handles, and its price.
struct MaketData {
    std::int32_t object = 0; // 0 for a model opened in constructor mode
    int model = 0;
    // the object and its type
    int objType = 0;
    QString objArt, objName, typeName;
    bool needReCalc = false; // the prepared sketch rows are stale
    scene::RgbLong drawColor = 0x808080;
    // its group and suite
    int suite = 0;
    bool dynamicArts = false;
    QString groupArt;
    std::optional<QString> groupName; // the parent group's name (or the group's own)
    app::SuiteParamsRec params;       // colours, facades and handles the parts take
    // the model
    QString modelName;
    std::optional<float> modelPlaceHeight;
    int dLeft = 0, dRight = 0, dBack = 0, orientation = 0;
    float gapLeft = 0, gapRight = 0, gapBack = 0; // the same side and back gaps unrounded
    float height = 0, width = 0, depth = 0;
    std::vector<MaketPart> parts;
    bool hasFront = false, hasGlassFront = false;
    // the stored sketch rows of the object (ObjLine), in side order: side, start and end (y up)
    struct SketchLine {
        int side = 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    std::vector<SketchLine> sketch;
    // the price in the session's price list (0 when it has none)
    float price = 0;
    std::uint8_t currencyType = 0;
};

// The data of an object, or why it cannot be built.
struct MaketRead {
    MaketData data;
    QString reason;      // empty when the object can be built
    bool notice = false; // the object has no maket to build (no model, or a mesh model)
    bool ok() const { return reason.isEmpty(); }
};

// Reads catalogue object objectNr of the workspace's database with queries of its own, its stored
// sketch rows too. The suite of its group becomes the current suite of the session
// (app::LoadSuiteParams); the data take the session's suite parameters and price list.
MaketRead ReadMaket(scene::Workspace &workspace, std::int32_t objectNr);
// Reads model modelNr alone (constructor mode): header and parts; the session's suite parameters.
MaketRead ReadMaketModel(db::Database &database, const app::Session &session, int modelNr);

// How a cabinet is built besides its placement.
struct MaketBuildOptions {
    // Rebuilding a stored order object: its stored colours (Null fields absent) replace the suite's,
    // the parts keep the body colour whatever their ColorAs, the handles keep their stored prices
    // and the head keeps the given mounting height rather than its model's.
    bool fromOrder = false;
    const OrderObjColours *order = nullptr;
    // The makers of the parts; null: the program's own (ProgramMaketMakers), made for the build.
    MaketMakers *makers = nullptr;
};

// Builds the data as a head and its parts at the end of the scene: the head's reference point goes
// to at.x, at.y, at.z, the whole turned by at.angle about it; at.placeHeight is the mounting height
// it is given (its model's, when it has one and fromOrder is off). The head's sketches are the
// data's stored rows. The new records are selected and announced to the listeners; the records
// already in the scene keep their selection. Returns the head, or -1 with the reason and nothing
// appended; messages gathered while building come in reason even when the head stands (the makers'
// own messages too, unless the caller collects the messages of a longer run itself with
// app::BeginErrorCollection).
scene::BuildResult BuildMaket(scene::Scene &scene, const MaketData &data, const scene::Placement &at,
                              const MaketBuildOptions &options = {});

// Whether the data's object has its sketches stored and current (ObjLine rows read, NeedReCalc
// off) and its preview picture in the session's base folder.
bool SketchStored(const app::Session &session, const MaketData &data);
// Computes the sketches of the data's object as a build at the placement's mounting height with the
// options makes it (in a scene of its own), stores them in ObjLine with the preview picture and
// clears NeedReCalc (scene::CalcObj, which reports its own failure), then takes the stored rows
// into the data. The messages of that build are not repeated: the build that follows says them.
// False when the object could not be built.
bool PrepareSketch(scene::Workspace &workspace, MaketData &data, const scene::Placement &at = {},
                   const MaketBuildOptions &options = {});

// Inserts a catalogue object: ReadMaket, PrepareSketch when its sketches are not stored, and
// BuildMaket (the design window's insertion, an order's objects, the demo room).
scene::BuildResult LoadCatalogueObject(scene::Scene &scene, std::int32_t objectNr, const scene::Placement &at,
                                       const MaketBuildOptions &options = {});

// Constructor mode: empties the scene and builds model modelNr as free parts (no head), each
// announced to the listeners; MaketModified is left off. Returns the first part, or -1 with the
// reason and the scene untouched.
scene::BuildResult OpenMaketModel(scene::Scene &scene, int modelNr, MaketMakers *makers = nullptr);

// One board or back panel as the board maker is asked for it (mm and degrees).
struct BoardRequest {
    std::array<std::uint8_t, 4> s{};
    std::array<float, 4> a{}, r{};
    float length = 0, width = 0, thickness = 0; // face Height x Width, thickness Depth
    float radius = 0;
    float x = 0, y = 0, z = 0; // y in scene axes (down), so place height = -y
    scene::RgbLong colour = 0;
    scene::RgbLong pen = -1;
    float turn = 0;
    std::uint8_t kind = scene::KindBody;
    int owner = -1;
};

// One front as the front maker is asked for it.
struct FrontRequest {
    short processing = 0;
    bool plain = true;
    int insertKind = 0;
    float height = 0, width = 0, depth = 0, radius = 0;
    scene::RgbLong colour = 0, filColour = 0, pen = -1;
    float x = 0, y = 0, z = 0;
    int owner = -1;
    bool backFace = true;
    bool unsizableByWidth = false;
};

// A front's handle as the handle placer is asked for it.
struct HandleRequest {
    MaketHandle place;
    int rawPosX = 0;
    int front = -1;
    scene::RgbLong pen = -1;
    bool noPrice = false; // rebuilding from an order: the stored price is used
};

// The makers the loader builds parts with: the program's own (boards, fronts, handles, line
// renderer: ProgramMaketMakers), or a test's, to watch or fail a maker. They build into the scene
// they are given and call nothing above it.
class MaketMakers
{
public:
    virtual ~MaketMakers() = default;
    // Each returns the index of the record it appended, or -1.
    virtual int makeBoard(scene::Scene &scene, const BoardRequest &request) = 0;
    virtual void standUpright(scene::Scene &scene, int index) = 0;
    virtual int doFront(scene::Scene &scene, const FrontRequest &request) = 0;
    virtual int makeDHand(scene::Scene &scene, const HandleRequest &request) = 0;
    // Finishes a front after its handle is placed (bending, depth shift).
    virtual void roundFaces(scene::Scene &scene, int frontIndex) = 0;
    // Computes and stores the ObjLine sketch rows and the picture of a catalogue object built in
    // the scene as the record head.
    virtual void calcObj(scene::Scene &scene, std::int32_t object, int model, int head, int suite) = 0;
};
// The program's makers; facade designs and handle objects come from the scene's workspace.
std::unique_ptr<MaketMakers> ProgramMaketMakers();

// Recomputes Art of a record from its BaseArt and the colour codes of its parts.
void ComposeArt(scene::Scene &scene, int index);
// Art := ArtFull + the place-height code.
void AddHeightCode(scene::Scene &scene, int index);
// Recomputes a head's view outlines and footprint from its parts and its model's gaps.
void DefineHeadOutlines(scene::Scene &scene, int head);

} // namespace geometry
