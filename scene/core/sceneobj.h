#pragma once
// Records of the scene: objects and their parts, their 2D sketches and mesh faces, walls, podiums.
// Plain data; the operations that fill and change them live with the makers and the views.

#include "cowvector.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace scene
{

struct Vec3f {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3f &) const = default;
};

struct Pt2f {
    float h = 0, v = 0; // horizontal, vertical in the view's own axes
    bool operator==(const Pt2f &) const = default;
};

// Colours are Windows-style RGB longs: red in the low byte (0x00BBGGRR).
using RgbLong = std::int32_t;

// One sketch of an object for one 2D view, in mm relative to the record's position.
// Line vertical values grow upwards on the drawing (stored negated against scene Y).
struct ObjView {
    CowVector<float> StX, StY, EnX, EnY; // parallel arrays, one entry per segment
    std::array<Pt2f, 4> Outline{};       // (min h,min v) (max h,min v) (max h,max v) (min h,max v)

    int lineCount() const { return int(StX.size()); }
    void clearLines()
    {
        StX.clear();
        StY.clear();
        EnX.clear();
        EnY.clear();
    }
    void addLine(float sx, float sy, float ex, float ey)
    {
        StX.push_back(sx);
        StY.push_back(sy);
        EnX.push_back(ex);
        EnY.push_back(ey);
    }
    bool operator==(const ObjView &) const = default;
};

// Sketch indexes: 0 plan; 1..4 the object's own side views (1 = front); 5, 6 front and side outline
// for turns that are not a multiple of 90 degrees.
constexpr int ViewCount = 7;

// One polygon of a part's mesh, vertices in mm relative to the record's position, in scene axes
// (Y pointing down). Vertices are in counter-clockwise order seen from outside (the face's normal
// points outwards). Segments drawn on the face (e.g. a handle outline on a front) go to LineSt/LineEn.
struct ObjFace {
    std::vector<Vec3f> V;
    std::vector<float> W;              // the fourth value per vertex; free for the maker (texture u, etc.)
    std::vector<Vec3f> LineSt, LineEn; // segments drawn on the face
    short LineCount = 0;
    RgbLong Color = -1;     // face colour; -1 means the record's Color
    float Transparency = 0; // 0 opaque .. 1 invisible (glass about 0.6)
    bool operator==(const ObjFace &) const = default;
};

// Kind codes of parts of a composed object
enum PartKind : std::uint8_t { KindBody = 1, KindFront = 2, KindBack = 3, KindHandle = 5 };

struct SceneObj {
    bool ChangedLR = false;
    std::array<ObjView, ViewCount> Views;
    std::array<std::array<float, 2>, 4> Footprint{}; // plan outline corrected by the side and back gaps
    CowVector<Vec3f> EdgeStart, EdgeEnd;             // visible mesh edges, mm, relative to position
    CowVector<ObjFace> Faces;
    int FaceCount = 0;
    int X = 0, Y = 0, Z = 0; // reference point, mm; Y = -PlaceHeight
    int SelDX = 0, SelDY = 0;
    int SelDX0 = 0, SelDY0 = 0;
    RgbLong DrawColor = 0x808080;
    RgbLong Color = 0;
    std::int32_t ColorNr = 0;
    std::uint8_t ColorAs = 0;
    bool Selected = false;
    int Quarter = 0;
    int AngleRest = 0;
    int AngleTotal = 0;
    std::vector<int> PieceLen;
    int PieceCount = 0;
    float PlaceHeight = 0;
    std::uint8_t Kind = 0;
    int ObjType = 0;
    QString TypeName;
    int SubIndex = -1;
    int Height = 0, Width = 0, Depth = 0;
    int Height0 = 0, Width0 = 0, Depth0 = 0;
    bool IsHead = false;
    bool IsPart = false;
    int Parent = -1;
    int LlGroup = 0;
    bool Deleted = false;
    bool RotX = false;
    QString Name;
    std::int32_t Model = 0;
    std::int32_t Object = 0;
    std::int32_t LlParam = 0;
    QString ModelName;
    std::uint8_t Source = 0;
    int Suite = 0;
    QString GroupName;
    QString Art;
    float Price = 0;
    std::uint8_t CurrencyType = 0;
    float AddSum = 0;
    QString AddNote;
    std::uint8_t Unit = 0;
    QString Note;
    bool DynamicArts = false;
    QString ArtFull;
    QString BaseArt;
    std::uint8_t Orientation = 0;
    bool HaveNotPrices = false;
    int LlSubType = 0;
    bool AngledCorner = false;
    bool SideGaps = false;
    int TiltPart = -1;

    int turnDegrees() const { return Quarter * 90 + AngleRest; }
    bool operator==(const SceneObj &) const = default;
};

// One straight wall segment in plan, mm.
struct Wall {
    int StX = 0, StZ = 0, EnX = 0, EnZ = 0;
    bool operator==(const Wall &) const = default;
};

// A raised floor area: a closed polygon in plan and its height, mm.
struct Podium {
    std::vector<float> X, Z;
    float Height = 0;
    int cornerCount() const { return int(X.size()); }
    bool operator==(const Podium &) const = default;
};

// The rectangle around the selected records in the view last used for selecting.
struct SelFrameRec {
    std::array<Pt2f, 4> Corner{}, Corner0{};
    Pt2f Center{}, Center0{};
    Pt2f SnapCorner{}, SnapCorner0{}; // selected outline corner nearest to the frame's first corner
    Pt2f SnapOffset{}, SnapOffset0{}; // its offset from the centre
    int PartCount = 0;
    bool operator==(const SelFrameRec &) const = default;
};

} // namespace scene
