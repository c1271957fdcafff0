#pragma once
// DHands: door handles of fronts. Makes the handle record of a front from its catalogue object
// and .x mesh, places it on the front by the position codes and offsets, draws its outline on
// the front's sketch, and keeps a cache of handle meshes with their line drawings per file.

#include "sceneobj.h"
#include "xmeshloader.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace scene
{
class Scene;
}

namespace geometry
{

// What the catalogue says about a handle object.
struct HandleCatalogEntry {
    bool Found = false;
    QString Art; // "" when not found
    QString Name = QStringLiteral("Не найдена");
    QString XFile; // the model's "xfile", "" for the default handle
    float Price = 0;
};
// Looks a handle object up (article, name, model file, and the price unless noPrice).
using HandleCatalogLookup = std::function<HandleCatalogEntry(int objectNr, bool noPrice, int priceList)>;

// The suite's handle settings (SuiteParams) that decide where a maket's handle goes.
struct SuiteHandleParams {
    int dhandlebig = 0, dhandlelittle = 0; // handle objects for size class < 2 and >= 2
    float DhHLeft = 0, DhHTop = 0;         // offsets of horizontal handles, mm
    float DhVLeft = 0, DhVTop = 0;         // offsets of vertical handles, mm
    bool DhHCenter = false;                // horizontal handles centred across the front
    bool DhVCenter = false;                // vertical handles centred in height
};
// A maket front's handle fields.
struct MaketHandleSpec {
    int dhposx = 0, dhposy = 0; // 0 centre, 1 left/top, 2 right/bottom
    bool dhovert = false;       // vertical
    int dhandletype = 0;        // size class
};
struct HandlePlacement {
    int ObjectNr = 0;
    int PosX = 0, PosY = 0;
    float OffsetX = 0, OffsetY = 0;
    bool Vertical = false;
    int HandleType = 0;
};
HandlePlacement HandlePlacementFor(const MaketHandleSpec &part, const SuiteHandleParams &suite);

struct MakeDHandArgs {
    int ObjectNr = 0;   // catalogue object of the handle
    int HandleType = 1; // size class (0 is stored as 1)
    int PosX = 0;       // 0 centre, 1 left, 2 right
    float OffsetX = 0;  // from the side edge, mm
    int PosY = 0;       // 0 centre, 1 top, 2 bottom
    float OffsetY = 0;  // from the top or bottom edge, mm
    int Front = -1;     // front record; negative: the record just before the new handle
    scene::RgbLong PenColor = -1;
    bool Vertical = false;
    bool NoPrice = false;
    int RawPosX = 0; // the maket's dhposx as stored
    // Where the handle object is looked up; empty: the catalogue of the scene's workspace (none
    // without one).
    HandleCatalogLookup Lookup;
};

// A handle mesh as loaded once per file: faces centred on the origin, scene axes.
struct HandleMesh {
    QString Path;
    XMesh Mesh;
    // Line drawings of views 0..4 as (h0, v0, h1, v1) segments, unturned and turned a quarter
    std::array<std::vector<std::array<float, 4>>, 5> Lines[2];
    bool LinesReady[2] = {false, false};
};

// Creates or renews the handle of a front; returns the handle record, or -1 when no handle
// could be made (the reason was shown). The mesh is read from xfiles/doorhandles/ below the
// session's base folder. Neither redraws nor notifies: the caller does, once.
int MakeDHand(scene::Scene &scene, const MakeDHandArgs &args);
// Loads a handle's mesh (name relative to xfiles/, without ".x") into a record (-1: a new one);
// a missing handle file falls back to doorhandles/Default.x after a message. The files lie below
// the session's base folder. Returns the record
// or -1. turned: turn the mesh a quarter about its Z axis.
int LoadHandleMesh(scene::Scene &scene, const QString &name, scene::RgbLong penColor, int record,
                   bool turned = false);
// Positions a handle on its front.
void PlaceDHand(scene::Scene &scene, int handleRecord, int handleEntry, bool vertical);
// Puts the handle's outline on its front's front-view sketch and first face, replacing the
// handle's previous outline unless force (start anew).
void DHandSketch(scene::Scene &scene, int handleRecord, bool force);
// The handle of a front: its Handles entry (wantEntry) or its record; -1 when none.
int FindDHand(scene::Scene &scene, int front, bool wantEntry);
// Every handle takes the selection state of its front.
void ReselectDoorHandles(scene::Scene &scene);

// The loaded mesh of a file from the cache (loading it when needed); null after an error,
// which is returned in error.
std::shared_ptr<HandleMesh> CachedHandleMesh(const QString &path, QString &error);
void ClearHandleMeshCache();

} // namespace geometry
