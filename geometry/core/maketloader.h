#pragma once
// MaketLoader: turns a catalogue cabinet (an object whose model is a board-built maket) into scene
// records - a head with identity, article, price, outlines and sketches, followed by one record per
// board, front and handle - and composes articles from the colour codes of the parts.
//
// The loader never redraws: it tells the scene listeners what it appended and moved, and hands
// everything that belongs to windows (caption, status bar, fitting and redrawing views, the busy
// pointer) to a MaketHost, whose defaults do nothing, so it runs headless in tests and batch loads.

#include "maketrules.h"
#include "sceneobj.h"

#include <QString>
#include <array>
#include <cstdint>

namespace scene
{
class Scene;
}

namespace geometry
{

// Window-side services the loader calls; the design window installs its own.
class MaketHost
{
public:
    virtual ~MaketHost() = default;
    virtual void setBusy(bool busy) { (void)busy; }
    // "Конструирование макетов: " + model name
    virtual void setDesignCaption(const QString &caption) { (void)caption; }
    // The design window is placing a newly inserted object that follows the mouse.
    virtual bool placingNewObject() const { return false; }
    virtual bool designWindowVisible() const { return false; }
    virtual void refreshStatusBar() {}
    virtual void update3D() {}
    virtual void redraw2D() {}
    // Constructor mode: fit the three 2D views and the 3D view to the scene.
    virtual void fitAllViews() {}
};
void SetMaketHost(MaketHost *host); // nullptr restores the silent default
MaketHost &maketHost();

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

// The makers the loader builds parts with. The program installs the real ones (boards, fronts,
// handles, line renderer); tests may install their own.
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
    // Prepares the ObjLine sketch rows and the picture of a catalogue object.
    virtual void calcObj(scene::Scene &scene, std::int32_t object, int model, int head, int suite) = 0;
};
void SetMaketMakers(MaketMakers *makers); // nullptr restores the program's makers
MaketMakers &maketMakers();

// Builds a catalogue object (in constructor mode: the model with that number, as free parts).
// x, y, z and angle place the finished object; placeHeight is the mounting height it is given.
// fromOrder rebuilds a stored order object: its stored colours come in order (Null fields absent).
// Returns true when the object stands in the scene; false on any failure and always in
// constructor mode.
bool LoadMaket(scene::Scene &scene, std::int32_t objectNr, float x, float y, float z, float placeHeight,
               float angle, bool fromOrder = false, const OrderObjColours *order = nullptr);

// Recomputes Art of a record from its BaseArt and the colour codes of its parts.
void ComposeArt(scene::Scene &scene, int index);
// Art := ArtFull + the place-height code.
void AddHeightCode(scene::Scene &scene, int index);
// Recomputes a head's view outlines and footprint from its parts and its model's gaps.
void DefineHeadOutlines(scene::Scene &scene, int head);

} // namespace geometry
