#pragma once
// cMakeFront: builds the mesh, sketches and records of a front (door or drawer front) from its
// facade processing: the quarter cutter path stretched to the front's size and mirrored into
// the four quarters, frame band, groove, recess, raised centre, inserts, and an optional bend.

#include "frontdesign.h"
#include "sceneobj.h"

#include <QImage>
#include <functional>
#include <vector>

namespace scene
{
class Scene;
}

namespace geometry
{

// Insert kinds of a front
enum FrontInsert : int {
    InsertNone = 0,
    InsertGlass = 1,
    InsertLattice = 2,
    InsertBars = 3,
    InsertLouvres = 4
};

// Colour classes of a front's faces
enum FrontFaceClass : int { ClassGlass = -1, ClassPlane = 0, ClassFront = 1, ClassFilling = 2 };

// The glass of fronts and boards: translucent blue (packed ARGB 7E 00 7F AC).
constexpr scene::RgbLong GlassRgb = 0xAC7F00;
constexpr float GlassTransparency = 1.0f - 0x7E / 255.0f;

struct DoFrontArgs {
    int Design = 0;    // hndFront.Nr, 0 none
    bool Plain = true; // no insert
    bool Insert = false;
    int InsertKind = InsertNone;
    double H = 0, W = 0, D = 0; // mm
    double Radius = 0;          // bending radius, mm; 0 flat
    scene::RgbLong Color = 0;
    scene::RgbLong FilColor = 0;
    scene::RgbLong PenColor = -1; // not positive: the default &HC000C0
    double PlaceHeightCm = 0;     // PlaceHeight := x 10
    double HeightPosCm = 0;       // Y := round(-x * 10)
    double Turn = 0;              // degrees, applied by RoundFaces
    double X = 0, Z = 0;          // mm
    int Record = -1;              // -1 appends a new record
    bool Batch = true;            // the caller redraws once at the end
    bool Single = false;
    int Owner = -1; // head index, negative none
    bool BackFace = false;
    bool UnsizableByWidth = false;
};

// Facade processing a maket's front takes from its suite.
struct SuiteFrontDesigns {
    int hndFront = 0;          // plain fronts
    int hndFrontWthInsert = 0; // fronts with an insert
    int hndDrawer = 0;         // plain fronts of drawers (a side up to 250 mm)
};
// A side of 70 mm or less is too small to be milled at all.
int FrontProcessingFor(bool plain, double height, double width, const SuiteFrontDesigns &suite);

class cMakeFront
{
public:
    struct P2 {
        double x = 0, y = 0;
    };
    struct V3 {
        double x = 0, y = 0, z = 0;
    };
    // A face in the front's own axes (X right, Y up, Z from the front face -D/2 to the back +D/2)
    struct BFace {
        std::vector<V3> v;
        int cls = ClassFront;
        double shade = 1;
    };

    // A maker reads designs from its own source; without one DoFront reads those of the scene's
    // workspace (Fill and Draw find none).
    explicit cMakeFront(FrontDesignSource source = {});

    // Builds or rebuilds a front record; returns its index, or -1 after an error was shown.
    int DoFront(scene::Scene &scene, const DoFrontArgs &args);
    // Loads design nr (0 none) for the current narrow flag; false when it is not found.
    bool Fill(int nr);
    // Maps the path to the front's size (needs Fill and the half sizes).
    void DefineMainVxs();
    // The main contour offset by offset towards the edges (negative: towards the centre).
    std::vector<P2> DefineBorderVxs(double offset) const;
    // Finishes the last front built after its handle was placed: bends the handle outline on a
    // curved front, applies the depth shift to it, turns the front when a turn was asked for.
    void RoundFaces(scene::Scene &scene);
    // Preview of a design, scaled to fit the picture.
    bool Draw(QImage &picture, int nr, bool insert, double H, double W);

    // Working state, for inspection
    const FrontDesign &design() const { return m_design; }
    bool haveDesign() const { return m_haveDesign; }
    const std::vector<P2> &mainVxs() const { return m_main; }
    const std::vector<P2> &borderVxs() const { return m_border; }
    const std::vector<P2> &outerVxs() const { return m_outer; }
    const std::vector<BFace> &faces() const { return m_faces; }
    bool narrow() const { return m_narrow; }
    int halfH() const { return m_halfH; }
    int halfW() const { return m_halfW; }
    int bendSegments() const { return m_bendN; }
    double depthShift() const { return m_zShift; }
    int record() const { return m_record; }

    // Sets the front's half sizes for DefineMainVxs without building (used by Draw and tests).
    void setHalfSizes(int halfH, int halfW, bool narrow);

private:
    bool fill(const FrontDesignSource &source, int nr);
    void buildFaces(scene::Scene &scene, const DoFrontArgs &a, bool centrePanel);
    void addPathFaces(bool centrePanel);
    void addInsert(int kind);
    void bendFaces();
    V3 bendPoint(const V3 &p) const;
    V3 bendPointInSlice(const V3 &p, int slice) const;
    bool computeBend(double R, double length);
    void writeRecord(scene::Scene &scene, const DoFrontArgs &a, int index, bool isNew, bool centrePanel);

    FrontDesignSource m_source;
    FrontDesign m_design;
    bool m_haveDesign = false;
    std::vector<P2> m_path, m_main, m_border, m_outer, m_cOuter, m_cInner;
    std::vector<BFace> m_faces;
    int m_halfH = 0, m_halfW = 0;
    double m_D = 0;
    bool m_narrow = false;
    // bending: n slices of angle m_bendA (radians) on radius m_R; m_L the chord polyline length
    int m_bendN = 0;
    double m_bendA = 0, m_R = 0, m_L = 0;
    double m_zShift = 0, m_yShift = 0;
    double m_turn = 0;
    int m_record = -1;
};

} // namespace geometry
