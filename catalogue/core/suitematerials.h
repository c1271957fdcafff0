#pragma once
// The materials and door handles of the cabinets already placed in a scene: all cabinets of one
// suite at once (solid, glazed and open cabinets each with their own carcass and fronts), or one
// cabinet with its overall size. What the two editing windows read, what they write back, and the
// suite's stored defaults that the maket loader gives the next cabinets of that suite.
//
// Reading and storing work on the database of the scene's workspace, values bound.

#include "materials.h"

#include <QString>
#include <array>
#include <vector>

namespace scene
{
class Scene;
}

namespace catalogue
{

// What a recolour changes.
enum RecolorClass : int {
    RecolorCarcass = 0,
    RecolorFront = 1,
    RecolorInsert = 2,
    RecolorHandle = 3,
    RecolorGlass = 4,
    RecolorGlazedFront = 5
};

// Gives parts a new material and repaints their meshes (the listeners learn of each record).
// record -1: every selected record; otherwise that record only. frontAsEntire -1 recolours every
// front for RecolorFront and RecolorGlazedFront; otherwise RecolorFront takes plain fronts only
// and RecolorGlazedFront fronts with a glass insert only. Returns the number of records changed.
int RecolorParts(scene::Scene &scene, int cls, const MaterialColor &material, int record, int frontAsEntire);
// The same for a list of records.
int RecolorRecords(scene::Scene &scene, int cls, const MaterialColor &material,
                   const std::vector<int> &records, int frontAsEntire);

// Handle size classes
enum HandleSize : int { HandleBig = 1, HandleSmall = 2 };

struct HandleReplacement {
    int replaced = 0;
    float oldSum = 0, newSum = 0;
    QString message; // what the user is told (empty when the prices did not change)
};
// Rebuilds every door handle of the size class on the cabinet whose head is given with another
// handle object, at the same front, position and orientation; the head's price follows the
// difference of the handle prices. The head and its parts are selected. Unless quiet, a price
// change is shown (ShowMsg).
HandleReplacement ReplaceHandles(scene::Scene &scene, int head, int handleObject, int sizeClass,
                                 bool quiet = false);

// Door handle objects for the handle lists, by name.
struct HandleChoice {
    int nr = 0;
    QString name;
};
std::vector<HandleChoice> HandleObjects(db::Database &db);

// One suite among the catalogue cabinets of a scene, in scene order.
struct SuiteChoice {
    int suite = 0;
    QString name;
};
std::vector<SuiteChoice> ScenesSuites(const scene::Scene &scene);

// A material of a window: shown when present; marked when the user changed it.
struct MaterialSlot {
    MaterialColor material;
    bool present = false;
    bool changed = false;
};

// How a slot is shown: its row label, a text instead of the material's name (empty: the name),
// whether its button and its row show.
struct SlotLook {
    QString label;
    QString caption;
    bool buttonVisible = true;
    bool rowVisible = true;
};

// The suite flags the windows follow.
struct SuiteFlags {
    bool GlassFrontAsEntire = false, GlassFrameAsEntire = false, OpenFrameAsEntire = false,
         OpenFrameAsGlass = false, FilColorEqFrontColor = false, FrameColorEqFrontColor = false;
    bool allAsEntire() const
    {
        return GlassFrontAsEntire && GlassFrameAsEntire && (OpenFrameAsEntire || OpenFrameAsGlass);
    }
};

struct CabinetClass {
    int head = -1;
    bool carcass = false, plain = false, glazed = false;
    bool hasFronts() const { return plain || glazed; }
    bool open() const { return carcass && !hasFronts(); }
};

// ---- all cabinets of a suite

enum SuiteSlot : int {
    SlotSolidCarcass = 0,
    SlotFronts = 1,
    SlotInserts = 2,
    SlotGlass = 3,
    SlotGlazedFronts = 4,
    SlotGlazedCarcass = 5,
    SlotOpenCarcass = 6
};
constexpr int SuiteSlotCount = 7;

struct SuiteMaterials {
    int suite = 0;
    SuiteFlags flags;
    std::array<MaterialSlot, SuiteSlotCount> materials{};
    std::vector<CabinetClass> cabinets;
    int bigHandle = 0, smallHandle = 0; // handle objects found, 0 none
    bool hasBigHandles = false, hasSmallHandles = false;
    // The handles the user chose (start as found).
    int newBigHandle = 0, newSmallHandle = 0;

    SlotLook look(int slot) const;
    // The palettes the picker offers for a slot.
    PaletteList palettes(db::Database &db, int slot) const;
    bool anyChanged() const;
};

// Reads the materials and handles of the suite's cabinets in the scene (the suite becomes the
// session's current suite).
SuiteMaterials ReadSuiteMaterials(scene::Scene &scene, int suite);
// Gives the changed materials and handles to the suite's cabinets.
void ApplySuiteMaterials(scene::Scene &scene, const SuiteMaterials &edit);

// ---- one cabinet

enum CabinetSlot : int {
    SlotCarcass = 0,
    SlotFront = 1,
    SlotInsert = 2,
    SlotGlassOne = 3,
    SlotGlazedFront = 4
};
constexpr int CabinetSlotCount = 5;

struct CabinetMaterials {
    int head = -1;
    int suite = 0;
    SuiteFlags flags;
    CabinetClass cls;
    int bodyColorAs = 0;
    std::array<MaterialSlot, CabinetSlotCount> materials{};
    int bigHandle = 0, smallHandle = 0;
    bool hasBigHandles = false, hasSmallHandles = false;
    int newBigHandle = 0, newSmallHandle = 0;
    int width = 0, height = 0, depth = 0;          // mm as read
    int newWidth = 0, newHeight = 0, newDepth = 0; // mm asked

    SlotLook look(int slot) const;
    PaletteList palettes(db::Database &db, int slot) const;
};

CabinetMaterials ReadCabinetMaterials(scene::Scene &scene, int head);

struct CabinetApplyResult {
    bool ok = true;
    QString reason; // why the size was refused: nothing was changed
    QString notes;
};
// Resizes, replaces handles and recolours the cabinet; the colours become the session's current
// colours for the next cabinets of the suite. A refused resize changes nothing.
CabinetApplyResult ApplyCabinetMaterials(scene::Scene &scene, const CabinetMaterials &edit);

// ---- the suite's defaults

// Writes the window's materials as the suite's defaults (table suite) and reloads the suite's
// parameters; false with the reason when the suite has no record.
bool StoreSuiteDefaults(scene::Scene &scene, const SuiteMaterials &edit, QString *error = nullptr);
bool StoreSuiteDefaults(scene::Scene &scene, const CabinetMaterials &edit, QString *error = nullptr);

} // namespace catalogue
