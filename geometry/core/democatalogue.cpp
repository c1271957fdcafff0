/*
 * Fills a catalogue database with a demonstration catalogue and writes the mesh files it refers to
 * under the base path. FillDemoCatalogue inserts object types, suite groups, facade designs,
 * handle types and models, accessories, the cabinet makets with their parts, the suite cabinets in
 * two price lines, loose worktops, plinths and appliances, then runs the long-length,
 * template-and-set, handle-mesh and appliance helpers in that order. Makets are described as boxes
 * in millimetres; board() measures each part on a scratch scene through the board maker so that
 * the stored reference point puts its mesh exactly in its box. Objects made through object() get
 * three price rows through price().
 */
#include "democatalogue.h"

#include "boardmaker.h"
#include "boardshape.h"
#include "codes.h"
#include "database.h"
#include "demodata.h"
#include "frontrec.h"
#include "handlerec.h"
#include "scene.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace geometry
{

namespace
{

using app::InsertRow;
using Row = std::vector<std::pair<QString, QVariant>>;

// Packs the components with red in the low byte: rgb(150, 110, 60) is 0x3C6E96. The type colours
// and default colours below are stored in this order.
constexpr int rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
constexpr double T = 16; // board thickness, mm

// A box in the maket's own frame: x from the left, y the height above the base (up), z from
// the back (0) towards the front.
struct Box {
    double x0, x1, y0, y1, z0, z1;
    // Extents along each axis; board() maps them onto a part's length, width and thickness
    // according to how the part is laid.
    double dx() const { return x1 - x0; }
    double dy() const { return y1 - y0; }
    double dz() const { return z1 - z0; }
};

// Decides which box extents become a board's length, width and thickness and whether it is stood
// upright before measuring.
enum class Lay { Flat, UprightAcross, UprightSide };

// One maket part as it becomes an ObjModelPart row: sizes and position in millimetres, s, a and r
// the four corners' processing kind, angle and size in cm as the board maker takes them, and the
// dh fields the handle placement, written only when handle is set.
struct Part {
    QString type; // "f" front, "b" back panel, "" board
    double w = 0, h = 0, d = 0;
    double x = 0, y = 0, z = 0;
    double angle = 0, radius = 0;
    bool rotx = false;
    int s[4] = {0, 0, 0, 0};
    double a[4] = {0, 0, 0, 0}, r[4] = {0, 0, 0, 0};
    int colorAs = 0;
    int insertion = 0;
    bool unsizable = false;
    bool handle = false;
    int dhposx = 0, dhposy = 0, dhtype = 1;
    bool dhovert = false;
};

// Where the board maker puts a board's faces relative to its reference point depends on how it
// is laid; the offsets are measured on the maker itself, in a scene of its own, so that the
// parts land exactly in their boxes whatever the maker's conventions.

MeshBox measure(const Part &p)
{
    // A fresh scene per part: the measured board is its only record, and nothing is added to any
    // scene the caller holds.
    scene::Scene scene;
    MakeBoardArgs a;
    for (int k = 0; k < 4; ++k) {
        a.corners.s[size_t(k)] = std::uint8_t(p.s[k]);
        a.corners.a[size_t(k)] = float(p.a[k]);
        a.corners.r[size_t(k)] = float(p.r[k]);
    }
    a.corners.Radius = float(p.radius);
    // The maker takes centimetres while parts are in millimetres, hence the divisions by 10; the
    // part's h becomes the board's length.
    a.length = p.h / 10;
    a.width = p.w / 10;
    a.thickness = p.d / 10;
    a.turn = 0;
    a.batch = true;
    const int i = MakeBoard(scene, a);
    // Only upright parts are stood up and then turned by their angle, rounded to whole degrees, so
    // the measured box reflects their final orientation.
    if (p.rotx) {
        StandUpright(scene, i, true);
        if (p.angle != 0) TurnRecord(scene, i, int(std::lround(p.angle)));
    }
    // The bounds of the finished record's faces, from which board() takes its offsets.
    return FacesBox(scene.SceneObjs[size_t(i)]);
}

// A board filling the box, laid flat (shelves, bottoms, rails), upright across the cabinet
// (backs, plinths) or upright along its depth (sides).
Part board(const Box &b, Lay lay, const QString &type = QString(), double radius = 0)
{
    Part p;
    p.type = type;
    p.radius = radius;
    switch (lay) {
    case Lay::Flat:
        // Flat: length along x, width along the depth, thickness the box's height. A 600 cabinet's
        // bottom {16, 584, 100, 116, 0, 542} gives h 568, w 542, d 16.
        p.h = b.dx(), p.w = b.dz(), p.d = b.dy();
        break;
    case Lay::UprightAcross:
        // Across: length along x, width the box's height, thickness its depth; the back panel {16,
        // 584, 116, 804, 10, 14} of a 600 cabinet becomes 568 by 688 and 4 thick.
        p.h = b.dx(), p.w = b.dy(), p.d = b.dz(), p.rotx = true;
        break;
    case Lay::UprightSide:
        // Along the side: length runs front to back, width is the height, thickness lies along x,
        // and the quarter turn swings the length into the depth.
        p.h = b.dz(), p.w = b.dy(), p.d = b.dx(), p.rotx = true, p.angle = 90;
        break;
    }
    // The part is measured at the maker's own origin, so the offsets below move the mesh's lowest
    // x and z onto the box's near corner whatever the maker does with its reference point.
    const MeshBox m = measure(p);
    // scene y points down: the box's base y0 is at scene -y0, the mesh's lowest point is maxY
    p.x = b.x0 - m.minX;
    p.z = b.z0 - m.minZ;
    // If the mesh's largest y is 0, a bottom resting at height 100 is stored with y = -100.
    p.y = -b.y0 - m.maxY;
    return p;
}

// Returns a copy with one corner's processing set; the part was placed by board() before the cut
// and is not measured again.
Part cornerCut(Part p, int corner, int kind, double angle, double sizeCm)
{
    p.s[corner] = kind;
    p.a[corner] = angle;
    p.r[corner] = sizeCm;
    return p;
}

// A front covering the box: its reference point is the centre of its lower edge, centred in depth.
Part front(const Box &b, int insertion = 0)
{
    // Unlike board(), no measuring: the stored point is the centre of the box's lower edge at
    // mid-depth, with y negated as for boards, and its sizes are taken straight from the box.
    Part p;
    p.type = QStringLiteral("f");
    p.h = b.dy(), p.w = b.dx(), p.d = b.dz();
    p.x = (b.x0 + b.x1) / 2;
    p.y = -b.y0;
    p.z = (b.z0 + b.z1) / 2;
    p.insertion = insertion;
    return p;
}

// Marks the part as carrying a handle and records its two placement codes, orientation and handle
// type, the four columns storeModel writes only for such parts.
Part withHandle(Part p, int posx, int posy, bool vertical, int type)
{
    p.handle = true;
    p.dhposx = posx;
    p.dhposy = posy;
    p.dhovert = vertical;
    p.dhtype = type;
    return p;
}

// A maket: the values of its objmodel row (sizes in mm, place height, orientation and the dLeft,
// dRight and dBack columns) and its parts.
struct Model {
    int nr;
    QString name;
    double w, h, d, placeHeight;
    int orientation = 0;
    int dLeft = 0, dRight = 0, dBack = 0;
    std::vector<Part> parts;
};

// ---- makets

constexpr double Plinth = 100, BaseH = 820, BaseD = 560, Carcass = 542, FrontT = 18;

// Sides, bottom, two top rails, back and plinth of a base cabinet.
std::vector<Part> baseCarcass(double w, double depth = Carcass)
{
    std::vector<Part> v;
    // Both sides stand on the plinth and run the whole depth; bottom, rails and back fit between
    // them, so their lengths are w - 2T.
    v.push_back(board({0, T, Plinth, BaseH, 0, depth}, Lay::UprightSide));
    v.push_back(board({w - T, w, Plinth, BaseH, 0, depth}, Lay::UprightSide));
    v.push_back(board({T, w - T, Plinth, Plinth + T, 0, depth}, Lay::Flat));
    // Two 100 mm rails instead of a full top: with z counted from the back, this one lies at the
    // front edge and the next at the back.
    v.push_back(board({T, w - T, BaseH - T, BaseH, depth - 100, depth}, Lay::Flat));
    v.push_back(board({T, w - T, BaseH - T, BaseH, 0, 100}, Lay::Flat));
    // A 4 mm back panel 10 mm in from the back edge between bottom and rails, typed "b" so that
    // sink600 can leave it out.
    v.push_back(board({T, w - T, Plinth + T, BaseH - T, 10, 14}, Lay::UprightAcross, QStringLiteral("b")));
    // The plinth board spans the full width under the sides, its z from depth - 60 to depth - 44,
    // behind the carcass front.
    v.push_back(board({0, w, 0, Plinth, depth - 60, depth - 60 + T}, Lay::UprightAcross));
    return v;
}

Part shelf(double x0, double x1, double y, double depth)
{
    // Inset 20 mm at the back and front, its underside at height y.
    return board({x0, x1, y, y + T, 20, depth - 20}, Lay::Flat);
}

Model baseDoors(int nr, const QString &name, double w, bool twoDoors)
{
    // Positionally: placeHeight 0, orientation 0 with two doors and 1 with one, dLeft and dRight
    // 0, dBack 20.
    Model m{nr, name, w, BaseH, BaseD, 0, twoDoors ? 0 : 1, 0, 0, 20, baseCarcass(w)};
    // Fronts leave 2 mm at top and bottom and stand in front of the carcass, from z = Carcass to
    // Carcass + 18.
    const double fy0 = Plinth + 2, fy1 = BaseH - 2, fz0 = Carcass, fz1 = Carcass + FrontT;
    // Cabinets 800 or wider get a middle partition and a half shelf on each side of it; narrower
    // ones a single shelf at 460.
    if (w >= 800) {
        m.parts.push_back(
            board({w / 2 - T / 2, w / 2 + T / 2, Plinth + T, BaseH - T, 20, Carcass}, Lay::UprightSide));
        m.parts.push_back(shelf(T, w / 2 - T / 2, 460, Carcass));
        m.parts.push_back(shelf(w / 2 + T / 2, w - T, 460, Carcass));
    } else {
        m.parts.push_back(shelf(T, w - T, 460, Carcass));
    }
    if (twoDoors) {
        // Two doors with 2 mm at each outer edge and 2 mm between them: (600 - 6) / 2 = 297 each,
        // so a 600 cabinet's doors span 2..299 and 301..598.
        const double half = (w - 6) / 2;
        m.parts.push_back(withHandle(front({2, 2 + half, fy0, fy1, fz0, fz1}), 2, 1, true, 1));
        m.parts.push_back(withHandle(front({w - 2 - half, w - 2, fy0, fy1, fz0, fz1}), 1, 1, true, 1));
    } else {
        m.parts.push_back(withHandle(front({2, w - 2, fy0, fy1, fz0, fz1}), 2, 1, true, 1));
    }
    return m;
}

Model drawers600()
{
    const double w = 600;
    // Orientation 0 and the same dBack of 20 as the other base cabinets.
    Model m{demo::ModelDrawers600, QStringLiteral("Н600 три ящика"), w, BaseH, BaseD, 0, 0, 0, 0, 20,
            baseCarcass(w)};
    double y = Plinth + 2;
    // Fronts stack up from 102, each its slot height less 4 mm: 102..388, 392..668 and 672..808,
    // leaving 4 mm gaps and 12 mm under the 820 top.
    for (double h : {290.0, 280.0, 140.0}) {
        m.parts.push_back(
            withHandle(front({2, w - 2, y, y + h - 4, Carcass, Carcass + FrontT}), 0, 0, false, 2));
        y += h;
    }
    return m;
}

Model sink600()
{
    const double w = 600;
    // The same back gap as its neighbours: the worktop runs over the sink base in one line with them.
    Model m{demo::ModelSink600, QStringLiteral("Н600 под мойку"), w, BaseH, BaseD, 0, 0, 0, 0, 20, {}};
    // No back and no shelf: the space belongs to the sink and its pipes.
    for (const Part &p : baseCarcass(w))
        if (p.type != QLatin1String("b")) m.parts.push_back(p);
    // doorTop = 820 - 2 - 70 - 4 = 744: the doors stop 4 mm under a 70 mm strip from 748 to 818, 2
    // mm below the top.
    const double half = (w - 6) / 2, doorTop = BaseH - 2 - 70 - 4;
    m.parts.push_back(
        withHandle(front({2, 2 + half, Plinth + 2, doorTop, Carcass, Carcass + FrontT}), 2, 1, true, 1));
    m.parts.push_back(withHandle(front({w - 2 - half, w - 2, Plinth + 2, doorTop, Carcass, Carcass + FrontT}),
                                 1, 1, true, 1));
    // A 70 mm blind strip in front of the sink bowl: too narrow to be milled.
    m.parts.push_back(front({2, w - 2, doorTop + 4, doorTop + 74, Carcass, Carcass + FrontT}));
    return m;
}

Model cornerBase()
{
    // The front right corner is cut at 45 degrees; the door stands on the cut.
    const double w = 600, cut = 300;
    // Orientation 2, unlike the straight base cabinets.
    Model m{
        demo::ModelCornerBase, QStringLiteral("Н600 угловой со скосом"), w, BaseH, BaseD, 0, 2, 0, 0, 20, {}};
    m.parts.push_back(board({0, T, Plinth, BaseH, 0, Carcass}, Lay::UprightSide));
    // The right side stops where the cut begins: it runs from the back only to z = 542 - 300 =
    // 242.
    m.parts.push_back(board({w - T, w, Plinth, BaseH, 0, Carcass - cut}, Lay::UprightSide));
    const Part bottom = board({T, w - T, Plinth, Plinth + T, 0, Carcass}, Lay::Flat);
    // Corner 2 of the bottom, the top and the shelf below gets kind 2 at 45 degrees with a 30 cm
    // run, the 300 mm of the cut in centimetres.
    m.parts.push_back(cornerCut(bottom, 2, 2, 45, cut / 10));
    const Part top = board({T, w - T, BaseH - T, BaseH, 0, Carcass}, Lay::Flat);
    m.parts.push_back(cornerCut(top, 2, 2, 45, cut / 10));
    m.parts.push_back(
        board({T, w - T, Plinth + T, BaseH - T, 10, 14}, Lay::UprightAcross, QStringLiteral("b")));
    m.parts.push_back(cornerCut(shelf(T, w - T, 460, Carcass), 2, 2, 45, cut / 10));
    // Narrow door at the left of the straight front
    m.parts.push_back(
        withHandle(front({2, w - cut - 2, Plinth + 2, BaseH - 2, Carcass, Carcass + FrontT}), 2, 1, true, 1));
    // The door spans the diagonal of the cut: 300 · √2 ≈ 424.3, less 6 mm clearance, about 418.3
    // mm.
    const double diag = cut * std::sqrt(2.0) - 6;
    // The box at the origin only gives the door its size; its position and angle are set by hand
    // below.
    Part door = front({0, diag, Plinth + 2, BaseH - 2, 0, FrontT});
    // The midpoint of the cut (450, 392) moved half the front's thickness along the cut's outward
    // normal: x = 450 + 9 · √0.5 ≈ 456.4 and z = 392 + 6.4 ≈ 398.4.
    door.x = w - cut / 2 + FrontT / 2 * std::sqrt(0.5);
    door.z = Carcass - cut / 2 + FrontT / 2 * std::sqrt(0.5);
    // The -45 degree turn lays the door along the cut.
    door.angle = -45;
    m.parts.push_back(withHandle(door, 1, 1, true, 1));
    return m;
}

Model curvedEnd()
{
    // An open-ended base with a curved door: quarter circle of radius 300 mm.
    const double w = 300, R = 300, arc = 2 * M_PI * R / 4;
    Model m{
        demo::ModelCurvedEnd, QStringLiteral("Н300 торцевой радиусный"), w, BaseH, BaseD, 0, 1, 0, 0, 20, {}};
    m.parts.push_back(board({0, T, Plinth, BaseH, 0, Carcass}, Lay::UprightSide));
    // Bottom and top reach the open end at x = w, with corner 2 given kind 1 and a size of 24 cm.
    m.parts.push_back(cornerCut(board({T, w, Plinth, Plinth + T, 0, Carcass}, Lay::Flat), 2, 1, 0, 24));
    m.parts.push_back(cornerCut(board({T, w, BaseH - T, BaseH, 0, Carcass}, Lay::Flat), 2, 1, 0, 24));
    m.parts.push_back(board({T, w, Plinth + T, BaseH - T, 10, 14}, Lay::UprightAcross, QStringLiteral("b")));
    // A curved plinth follows the door.
    m.parts.push_back(
        board({0, w, 0, Plinth, Carcass - 140, Carcass - 60}, Lay::UprightAcross, QString(), R - 60));
    // The door's flat width is the quarter arc, 2π · 300 / 4 ≈ 471.2 mm; radius 300 makes it a
    // curved front.
    Part door = front({0, arc, Plinth + 2, BaseH - 2, Carcass - 60, Carcass});
    // Centred on the cabinet's 300 mm width instead of on the box's arc length.
    door.x = w / 2;
    door.radius = R;
    m.parts.push_back(withHandle(door, 0, 1, true, 1));
    return m;
}

constexpr double WallH = 720, WallD = 320, WallPlace = 1400, WallCarcass = 302;

std::vector<Part> wallCarcass(double w)
{
    // No plinth or rails: wall cabinets stand on y = 0 with a full bottom and top 302 mm deep.
    std::vector<Part> v;
    v.push_back(board({0, T, 0, WallH, 0, WallCarcass}, Lay::UprightSide));
    v.push_back(board({w - T, w, 0, WallH, 0, WallCarcass}, Lay::UprightSide));
    v.push_back(board({T, w - T, 0, T, 0, WallCarcass}, Lay::Flat));
    v.push_back(board({T, w - T, WallH - T, WallH, 0, WallCarcass}, Lay::Flat));
    v.push_back(board({T, w - T, T, WallH - T, 10, 14}, Lay::UprightAcross, QStringLiteral("b")));
    return v;
}

Model wallDoors(int nr, const QString &name, double w, bool twoDoors, int insertion)
{
    // Place height 1400 and dBack 0, unlike the base cabinets' 0 and 20.
    Model m{nr, name, w, WallH, WallD, WallPlace, twoDoors ? 0 : 1, 0, 0, 0, wallCarcass(w)};
    m.parts.push_back(shelf(T, w - T, 350, WallCarcass));
    // Fronts cover the whole 720 height less 2 mm at each end.
    const double y0 = 2, y1 = WallH - 2, z0 = WallCarcass, z1 = WallCarcass + FrontT;
    if (twoDoors) {
        const double half = (w - 6) / 2;
        m.parts.push_back(withHandle(front({2, 2 + half, y0, y1, z0, z1}, insertion), 2, 2, true, 1));
        m.parts.push_back(withHandle(front({w - 2 - half, w - 2, y0, y1, z0, z1}, insertion), 1, 2, true, 1));
    } else {
        m.parts.push_back(withHandle(front({2, w - 2, y0, y1, z0, z1}, insertion), 2, 2, true, 1));
    }
    return m;
}

Model wallOpen800()
{
    const double w = 800;
    Model m{
        demo::ModelWallOpen800, QStringLiteral("В800 открытая полка"), w, WallH, WallD, WallPlace, 0, 0, 0, 0,
        wallCarcass(w)};
    // Two shelves splitting the height roughly in thirds; an open shelf unit gets no fronts.
    for (double y : {235.0, 470.0})
        m.parts.push_back(shelf(T, w - T, y, WallCarcass));
    return m;
}

Model tall600()
{
    const double w = 600, h = 2100;
    Model m{demo::ModelTall600, QStringLiteral("П600 пенал 2100"), w, h, BaseD, 0, 1, 0, 0, 20, {}};
    m.parts.push_back(board({0, T, Plinth, h, 0, Carcass}, Lay::UprightSide));
    m.parts.push_back(board({w - T, w, Plinth, h, 0, Carcass}, Lay::UprightSide));
    m.parts.push_back(board({T, w - T, Plinth, Plinth + T, 0, Carcass}, Lay::Flat));
    m.parts.push_back(board({T, w - T, h - T, h, 0, Carcass}, Lay::Flat));
    m.parts.push_back(board({T, w - T, Plinth + T, h - T, 10, 14}, Lay::UprightAcross, QStringLiteral("b")));
    m.parts.push_back(board({0, w, 0, Plinth, Carcass - 60, Carcass - 60 + T}, Lay::UprightAcross));
    for (double y : {500.0, 820.0, 1200.0, 1600.0})
        m.parts.push_back(shelf(T, w - T, y, Carcass));
    // The doors meet at 820, 4 mm apart, where a shelf lies: the lower one ends at 818 and the
    // upper starts at 822.
    const double split = 820;
    m.parts.push_back(
        withHandle(front({2, w - 2, Plinth + 2, split - 2, Carcass, Carcass + FrontT}), 2, 1, true, 1));
    m.parts.push_back(
        withHandle(front({2, w - 2, split + 2, h - 2, Carcass, Carcass + FrontT}), 2, 2, true, 1));
    return m;
}

// The cabinet makets in catalogue order; their numbers are the demo constants the suite items
// refer to.
std::vector<Model> makets()
{
    using namespace demo;
    std::vector<Model> v;
    v.push_back(baseDoors(ModelBase300, QStringLiteral("Н300 одна дверь"), 300, false));
    v.push_back(baseDoors(ModelBase400, QStringLiteral("Н400 одна дверь"), 400, false));
    v.push_back(baseDoors(ModelBase600, QStringLiteral("Н600 две двери"), 600, true));
    v.push_back(baseDoors(ModelBase800, QStringLiteral("Н800 две двери"), 800, true));
    v.push_back(drawers600());
    v.push_back(sink600());
    v.push_back(cornerBase());
    v.push_back(curvedEnd());
    v.push_back(wallDoors(ModelWall400, QStringLiteral("В400 одна дверь"), 400, false, 0));
    v.push_back(wallDoors(ModelWall600, QStringLiteral("В600 две двери"), 600, true, 0));
    v.push_back(wallDoors(ModelWall800, QStringLiteral("В800 две двери"), 800, true, 0));
    v.push_back(wallDoors(ModelWallGlazed600, QStringLiteral("В600 витрина"), 600, true, 1));
    v.push_back(wallOpen800());
    v.push_back(tall600());
    return v;
}

// Type 1 marks a board maket; flags go in as -1 for true and 0 for false, as in the other rows of
// this file.
void storeModel(db::Database &d, const Model &m, const QVariant &now)
{
    InsertRow(d, "objmodel",
              {{"Nr", m.nr},
               {"Name", m.name},
               {"Type", 1},
               {"Width", m.w},
               {"Height", m.h},
               {"Depth", m.d},
               {"PlaceHeight", m.placeHeight},
               {"orientation", m.orientation},
               {"dLeft", m.dLeft},
               {"dRight", m.dRight},
               {"dBack", m.dBack},
               {"dtchange", now}});
    for (const Part &p : m.parts) {
        Row r{{"Model", m.nr},
              {"Type", p.type},
              {"X", p.x},
              {"Y", p.y},
              {"Z", p.z},
              {"Width", p.w},
              {"Height", p.h},
              {"Depth", p.d},
              {"Angle", p.angle},
              {"Radius", p.radius},
              {"rotx", p.rotx ? -1 : 0},
              {"ColorAs", p.colorAs},
              {"insertion", p.insertion},
              {"UnsizableByWidth", p.unsizable ? -1 : 0}};
        // Corner columns come as s0..s3, a0..a3 and r0..r3, one triple per corner in index order.
        for (int k = 0; k < 4; ++k) {
            r.push_back({QStringLiteral("s%1").arg(k), p.s[k]});
            r.push_back({QStringLiteral("a%1").arg(k), p.a[k]});
            r.push_back({QStringLiteral("r%1").arg(k), p.r[k]});
        }
        // The handle columns are added only for parts that carry a handle and left unset on the
        // rest.
        if (p.handle) {
            r.push_back({"dhposx", p.dhposx});
            r.push_back({"dhposy", p.dhposy});
            r.push_back({"dhovert", p.dhovert ? -1 : 0});
            r.push_back({"dhandletype", p.dhtype});
        }
        InsertRow(d, "ObjModelPart", r);
    }
}

// ---- door-handle meshes

struct MeshBox3 {
    double x0, x1, y0, y1, z0, z1;
};

// Writes a DirectX text mesh: the vertex count and list, then one face per polygon indexing its
// own vertices in order, so faces share no vertices, then a material list with one grey material
// used by every face.
QString xMesh(const QString &name, const std::vector<std::vector<std::array<double, 3>>> &polys, double grey)
{
    QString s;
    QTextStream out(&s);
    out << "xof 0302txt 0032\n";
    out << "// " << name << ": generated by the demo catalogue, millimetres\n";
    out << "Mesh " << name << " {\n";
    int nv = 0;
    for (const auto &p : polys)
        nv += int(p.size());
    out << " " << nv << ";\n";
    // Each vertex line ends in a comma except the last, which closes the list with a second
    // semicolon.
    int k = 0;
    for (const auto &p : polys)
        for (const auto &v : p) {
            ++k;
            out << " " << QString::number(v[0], 'f', 3) << ";" << QString::number(v[1], 'f', 3) << ";"
                << QString::number(v[2], 'f', 3) << ";" << (k == nv ? ";" : ",") << "\n";
        }
    out << " " << polys.size() << ";\n";
    // base is the index of the polygon's first vertex, since vertices were written polygon after
    // polygon.
    int base = 0;
    for (size_t f = 0; f < polys.size(); ++f) {
        out << " " << polys[f].size() << ";";
        for (size_t i = 0; i < polys[f].size(); ++i)
            out << (i ? "," : "") << base + int(i);
        out << ";" << (f + 1 == polys.size() ? ";" : ",") << "\n";
        base += int(polys[f].size());
    }
    out << " MeshMaterialList {\n  1;\n  " << polys.size() << ";\n  ";
    for (size_t f = 0; f < polys.size(); ++f)
        out << (f ? "," : "") << 0;
    // The grey becomes the diffuse red, green and blue at full alpha, followed by power 20, a 0.3
    // grey specular and no emission.
    out << ";;\n  Material {\n   " << grey << ";" << grey << ";" << grey << ";1.000;;\n   20.000;\n"
        << "   0.300;0.300;0.300;;\n   0.000;0.000;0.000;;\n  }\n }\n}\n";
    return s;
}

void addBox(std::vector<std::vector<std::array<double, 3>>> &polys, const MeshBox3 &b)
{
    // Six quads, one per side of the box, built from the low and high value on each axis.
    const double x[2] = {b.x0, b.x1}, y[2] = {b.y0, b.y1}, z[2] = {b.z0, b.z1};
    auto P = [&](int i, int j, int k) { return std::array<double, 3>{x[i], y[j], z[k]}; };
    polys.push_back({P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0)});
    polys.push_back({P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)});
    polys.push_back({P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0)});
    polys.push_back({P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1)});
    polys.push_back({P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0)});
    polys.push_back({P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)});
}

// A round knob as a prism of n sides along z (the depth, away from the front).
void addPrism(std::vector<std::vector<std::array<double, 3>>> &polys, double radius, double z0, double z1,
              int n)
{
    // front holds the ring at z1 and back the ring at z0; n side quads join them, then the two
    // caps, the back cap reversed so that it runs the opposite way round from the front one.
    std::vector<std::array<double, 3>> front, back;
    for (int i = 0; i < n; ++i) {
        // For n = 8 the corners lie 45 degrees apart, starting on the +x axis.
        const double a = 2 * M_PI * i / n;
        front.push_back({radius * std::cos(a), radius * std::sin(a), z1});
        back.push_back({radius * std::cos(a), radius * std::sin(a), z0});
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        polys.push_back({back[size_t(i)], back[size_t(j)], front[size_t(j)], front[size_t(i)]});
    }
    polys.push_back(front);
    std::reverse(back.begin(), back.end());
    polys.push_back(back);
}

void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    // A file that cannot be opened becomes a DbError, so the catalogue build stops at the first
    // file it cannot write.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw db::DbError(QStringLiteral("Не удалось записать ") + path);
    f.write(text.toUtf8());
}

void writeHandleMeshes(const QString &basePath)
{
    // The meshes go to basePath/xfiles/doorhandles under the names the handle models' xfile
    // columns give (bar, knob), plus Default.
    const QString dir = QDir(basePath).filePath(QStringLiteral("xfiles/doorhandles"));
    QDir().mkpath(dir);
    {
        // A bar handle: a 160 mm grip on two posts 128 mm apart.
        std::vector<std::vector<std::array<double, 3>>> polys;
        // The grip lies 22 to 32 mm out from the front; the posts, centred 64 mm either side, run
        // from 0 to 22 so the grip rests on them.
        addBox(polys, {-80, 80, -6, 6, 22, 32});
        addBox(polys, {-70, -58, -5, 5, 0, 22});
        addBox(polys, {58, 70, -5, 5, 0, 22});
        writeFile(dir + QStringLiteral("/bar.x"), xMesh(QStringLiteral("BarHandle"), polys, 0.75));
    }
    {
        // A knob: a 30 mm disc on a 14 mm stem.
        std::vector<std::vector<std::array<double, 3>>> polys;
        // An eight-sided stem of radius 7 from z 0 to 14, then a twelve-sided disc of radius 15
        // from 14 to 26, matching the knob model's 30 by 30 by 26.
        addPrism(polys, 7, 0, 14, 8);
        addPrism(polys, 15, 14, 26, 12);
        writeFile(dir + QStringLiteral("/knob.x"), xMesh(QStringLiteral("KnobHandle"), polys, 0.55));
    }
    {
        // The fallback: a plain rail.
        std::vector<std::vector<std::array<double, 3>>> polys;
        // A 120 by 16 by 20 mm block from the front outwards.
        addBox(polys, {-60, 60, -8, 8, 0, 20});
        writeFile(dir + QStringLiteral("/Default.x"), xMesh(QStringLiteral("DefaultRail"), polys, 0.6));
    }
}

// ---- facade designs

void fillFacadeDesigns(db::Database &d, const QVariant &now)
{
    // One hndFront row per design, its fields in the order of the columns below, followed by its
    // cutter path points as X, Y pairs in path order.
    struct Design {
        int nr;
        const char *name;
        double dLeft, dTop, heightFil, depthFil;
        bool centre;
        double dCentre, heightCentre;
        int fh0, fh1, fv0, fv1;
        std::vector<std::pair<double, double>> path;
    };
    // The three paths each start at (-100, 0) and end on x = 0: quarter paths for the front maker
    // to stretch and mirror.
    const Design designs[] = {
        {1, "Гладкий с фаской", 3, 3, 0, 1, false, 0, 0, 0, 0, 1, 2, {{-100, 0}, {-100, 100}, {0, 100}}},
        {2,
         "Рамка с профильной канавкой",
         60,
         60,
         12,
         6,
         true,
         10,
         8,
         0,
         2,
         1,
         3,
         {{-100, 0}, {-100, 140}, {-90, 150}, {0, 150}}},
        {3, "Рамка под стекло", 60, 60, 10, 8, false, 0, 0, 0, 1, 1, 2, {{-100, 0}, {-100, 150}, {0, 150}}},
    };
    for (const Design &g : designs) {
        InsertRow(d, "hndFront",
                  {{"Nr", g.nr},
                   {"Name", g.name},
                   {"dLeft", g.dLeft},
                   {"dTop", g.dTop},
                   {"HeightFil", g.heightFil},
                   {"DepthFil", g.depthFil},
                   {"havecenterfil", g.centre ? -1 : 0},
                   {"dCenterFil", g.dCentre},
                   {"HeightCenterFil", g.heightCentre},
                   {"FixHorVxsStart", g.fh0},
                   {"FixHorVxsEnd", g.fh1},
                   {"FixVerVxsStart", g.fv0},
                   {"FixVerVxsEnd", g.fv1},
                   {"dtchange", now}});
        for (const auto &[x, y] : g.path)
            InsertRow(d, "CutterPath", {{"Nr", g.nr}, {"X", x}, {"Y", y}, {"dtchange", now}});
    }
}

// ---- catalogue rows

void price(db::Database &d, int object, double dollars, const QVariant &now)
{
    // The base list in dollars, retail in euros, the showroom sample list in roubles.
    InsertRow(
        d, "price",
        {{"pricegroup", 1}, {"object", object}, {"Price", dollars}, {"CurrencyType", 0}, {"dtchange", now}});
    // List 2 is the base price times 1.15 and list 3 times 80, both rounded to whole numbers,
    // while list 1 keeps fractions: 60 dollars gives 69 and 4800, 4.5 stays 4.5.
    InsertRow(d, "price",
              {{"pricegroup", 2},
               {"object", object},
               {"Price", std::round(dollars * 1.15)},
               {"CurrencyType", 1},
               {"dtchange", now}});
    InsertRow(d, "price",
              {{"pricegroup", 3},
               {"object", object},
               {"Price", std::round(dollars * 80)},
               {"CurrencyType", 2},
               {"dtchange", now}});
}

void object(db::Database &d, int nr, const QString &art, const QString &name, int type, int grp,
            QVariant model, int unit, int ord, double dollars, const QVariant &now, int defColor = 0,
            int defColorNr = 0)
{
    // Inserts the object with interchange group 0 and its flags off, then its three price rows;
    // model may be a null QVariant for objects without a maket.
    InsertRow(d, "object",
              {{"Nr", nr},
               {"Art", art},
               {"Name", name},
               {"Type", type},
               {"Grp", grp},
               {"Model", model},
               {"Unit", unit},
               {"Ord", ord},
               {"InterChangeGroup", 0},
               {"defaultcolor", defColor},
               {"defaultcolornr", defColorNr},
               {"AloneColor", 0},
               {"NeedReCalc", 0},
               {"Deleted", 0},
               {"dtchange", now}});
    price(d, nr, dollars, now);
}

// ---- worktops, wall panels and long-length items

// An objmodel row of a worktop, panel or long-length maket: the three sizes mean what the item
// type says (length, width, thickness for the board-like types; tube diameter and segment
// length for a railing; section and profile length for a base; section and length for a fence).
struct LlModel {
    int nr;
    const char *name;
    int type;
    double height, width, depth, placeHeight;
    // Corner, holder and leg sizes in millimetres, left 0 for types that have none.
    double addLen2Corner = 0, cornerShoulderLen = 0, cornerInnerRadius = 0;
    double holderTubeDiameter = 0, holderThickness = 0, holderLen = 0, holderTubeLen = 0;
    double intervalHolderFromBegin = 0, maxDistBetwHoldersOrLeggs = 0, legHeight = 0;
    bool metal = false;
};

void storeLlModel(db::Database &d, const LlModel &m, const QVariant &now)
{
    // Every long-length size goes under its ll column, and metal as -1 or 0.
    InsertRow(d, "objmodel",
              {{"Nr", m.nr},
               {"Name", QString::fromUtf8(m.name)},
               {"Type", m.type},
               {"Width", m.width},
               {"Height", m.height},
               {"Depth", m.depth},
               {"PlaceHeight", m.placeHeight},
               {"llAddLen2Corner", m.addLen2Corner},
               {"llCornerShoulderLen", m.cornerShoulderLen},
               {"llCornerInnerRadius", m.cornerInnerRadius},
               {"llHolderTubeDiameter", m.holderTubeDiameter},
               {"llHolderThickness", m.holderThickness},
               {"llHolderLen", m.holderLen},
               {"llHolderTubeLen", m.holderTubeLen},
               {"llIntervalHolderFromBegin", m.intervalHolderFromBegin},
               {"llMaxDistBetwHoldersOrLeggs", m.maxDistBetwHoldersOrLeggs},
               {"llLegHeight", m.legHeight},
               {"llMetal", m.metal ? -1 : 0},
               {"dtchange", now}});
}

// A catalogue object of a worktop, panel, long-length item or one of its companions.
struct LlObject {
    // One object row of fillLongLength, its fields in the order the brace lists below use them.
    int nr;
    QString art, name;
    int type, grp, model; // model 0: none (companions)
    int unit;
    double dollars;
    int colorNr = 0; // default material (palcolor), 0 for none
    int palette = 0; // palette the material is chosen from
    int interchange = 0;
    // companions: holder, corner 90, 135, 225, 270, plug, joint
    int holder = 0, c90 = 0, c135 = 0, c225 = 0, c270 = 0, plug = 0, joint = 0;
    bool aloneColor = false;
};

void fillLongLength(db::Database &d, const QVariant &now)
{
    using namespace demo;

    // The item types with their sketch colours; the companions' types hang under their item's
    // and are hidden from the catalogue lists (they are chosen on the object's tabs, not drawn).
    struct LlType {
        // corners, holders, joints and plugs name the companion types, written to the
        // cornertypenr, holdertypenr, jointtypenr and plugtypenr columns.
        int nr;
        const char *name;
        int parent, ord, part, color;
        bool hidden;
        int corners = 0, holders = 0, joints = 0, plugs = 0;
    };
    // Types with a parent are companion types hidden from the lists; the plugs have no parent but
    // are hidden as well, and the worktop plinth, the railing and the base all name them as their
    // plug type.
    const LlType types[] = {
        {scene::ObjTypeWallPanel, "Стеновые панели", 0, 8, 4, rgb(150, 110, 60), false},
        {scene::LlMiddlePlinth, "Плинтусы средние", 0, 9, 3, rgb(90, 90, 90), false},
        {scene::LlTopPlinth, "Карнизы", 0, 10, 3, rgb(110, 70, 30), false},
        {scene::LlWorktopPlinth, "Плинтусы для столешниц", 0, 11, 4, rgb(70, 70, 110), false,
         scene::KindPlinthCorner, 0, 0, scene::KindLlPlugs},
        {scene::LlRailing, "Релинги", 0, 12, 3, rgb(60, 100, 140), false, scene::KindLlCorner,
         scene::KindLlHolder, scene::KindLlJoint, scene::KindLlPlugs},
        {scene::LlBase, "Основания", 0, 13, 3, rgb(80, 80, 80), false, scene::KindLegEnd,
         scene::KindLegMiddle, 0, scene::KindLlPlugs},
        {scene::LlEdging, "Окантовка столешниц", 0, 14, 4, rgb(120, 120, 130), false, scene::KindEdgingCorner,
         0, 0, 0},
        {scene::LlSocle, "Цоколи профильные", 0, 15, 3, rgb(50, 50, 50), false, scene::KindSocleCorner, 0, 0,
         0},
        {scene::LlFence, "Точеные элементы", 0, 16, 3, rgb(130, 80, 40), false},
        {scene::KindLlCorner, "Поворотные элементы", scene::LlRailing, 1, 3, rgb(60, 100, 140), true},
        {scene::KindLlPlugs, "Заглушки", 0, 17, 3, rgb(90, 90, 90), true},
        {scene::KindLlHolder, "Держатели", scene::LlRailing, 2, 3, rgb(60, 100, 140), true},
        {scene::KindLlJoint, "Соединители", scene::LlRailing, 3, 3, rgb(60, 100, 140), true},
        {scene::KindLegMiddle, "Ножки", scene::LlBase, 1, 3, rgb(80, 80, 80), true},
        {scene::KindLegEnd, "Ножки торцевые", scene::LlBase, 2, 3, rgb(80, 80, 80), true},
        {scene::KindEdgingCorner, "Углы окантовки", scene::LlEdging, 1, 4, rgb(120, 120, 130), true},
        {scene::KindSocleCorner, "Углы цоколя", scene::LlSocle, 1, 3, rgb(50, 50, 50), true},
        {scene::KindPlinthCorner, "Углы плинтуса", scene::LlWorktopPlinth, 1, 4, rgb(70, 70, 110), true},
    };
    // Parent is null for top-level types, and object colours can be edited only for the visible
    // types.
    for (const LlType &t : types)
        InsertRow(d, "objtype",
                  {{"Nr", t.nr},
                   {"Name", QString::fromUtf8(t.name)},
                   {"Parent", t.parent ? QVariant(t.parent) : QVariant()},
                   {"Ord", t.ord},
                   {"Type", t.nr},
                   {"Part", t.part},
                   {"Color", t.color},
                   {"joined2suites", 0},
                   {"HaveNotPrices", 0},
                   {"unvisibleinlist", t.hidden ? -1 : 0},
                   {"visibleinsetup", 0},
                   {"editobjectcolor", t.hidden ? 0 : -1},
                   {"UnitOnly1", 0},
                   {"cornertypenr", t.corners},
                   {"holdertypenr", t.holders},
                   {"jointtypenr", t.joints},
                   {"plugtypenr", t.plugs},
                   {"dtchange", now}});

    const std::pair<int, const char *> groups[] = {{GroupWallPanels, "Стеновые панели"},
                                                   {GroupLongLength, "Профили и релинги"},
                                                   {GroupLlFittings, "Фурнитура длинномеров"}};
    // The articles in the order of the groups above.
    const char *groupArts[] = {"SP", "DL", "KD"};
    for (size_t i = 0; i < std::size(groups); ++i)
        InsertRow(d, "ObjGroup",
                  {{"Nr", groups[i].first},
                   {"Name", QString::fromUtf8(groups[i].second)},
                   {"Art", groupArts[i]},
                   {"Suite", 0},
                   {"InGroup", 0},
                   {"Grp", 0},
                   {"Type", 0},
                   {"Ord", groups[i].first},
                   {"ObjByTemplate", 0},
                   {"dynamicarts", 0},
                   {"Deleted", 0},
                   {"dtchange", now}});

    // Makets. Board-like types: height = length (the stock length), width = the board's width or
    // the profile's height, depth = thickness; every type but worktops, shelves, bases and panels
    // adds 20 mm to both pieces at an inner corner.
    using T7 = scene::ObjectType;
    const LlModel models[] = {
        {ModelWorktop600x3000, "Столешница 600 × 3000", T7::ObjTypeWorktop, 3000, 600, 38, 820, 20},
        {ModelWorktop600x4100, "Столешница 600 × 4100", T7::ObjTypeWorktop, 4100, 600, 38, 820, 20},
        {ModelWorktop900x3000, "Столешница 900 × 3000", T7::ObjTypeWorktop, 3000, 900, 38, 820, 20},
        {ModelWorktop900x4100, "Столешница 900 × 4100", T7::ObjTypeWorktop, 4100, 900, 38, 820, 20},
        {ModelWallPanel, "Стеновая панель 600 × 3000", T7::ObjTypeWallPanel, 3000, 600, 6, 858, 20},
        {ModelPlinth2000, "Плинтус нижний 100 × 2000", scene::LlBottomPlinth, 2000, 100, 16, 0, 20},
        {ModelPlinth3000, "Плинтус нижний 100 × 3000", scene::LlBottomPlinth, 3000, 100, 16, 0, 20},
        {ModelPlinth4000, "Плинтус нижний 100 × 4000", scene::LlBottomPlinth, 4000, 100, 16, 0, 20},
        {ModelMiddlePlinth, "Плинтус средний 20 × 3000", scene::LlMiddlePlinth, 3000, 20, 20, 1400, 20},
        {ModelCornice2000, "Карниз 60 × 2000", scene::LlTopPlinth, 2000, 60, 30, 2120, 20},
        {ModelCornice3000, "Карниз 60 × 3000", scene::LlTopPlinth, 3000, 60, 30, 2120, 20},
        {ModelWorktopPlinth, "Плинтус для столешницы 60 × 20", scene::LlWorktopPlinth, 3000, 60, 20, 858, 20,
         30},
        {ModelEdging, "Окантовка 40 × 3", scene::LlEdging, 3000, 40, 3, 818, 0, 15},
        {ModelSocle, "Цоколь профильный 100 × 4000", scene::LlSocle, 4000, 100, 16, 0, 20, 40},
        // A railing: 16 mm tube in segments of at most 3000, holders 26 mm across (5 mm rings) on
        // 40 mm posts of 10 mm, the first 100 mm from the start, then at most 600 apart.
        {ModelRailing, "Релинг 16 мм", scene::LlRailing, 16, 16, 3000, 1150, 0, 60, 30, 10, 5, 20, 40, 100,
         600, 0, true},
        // A base: a 50 × 50 profile of 3000 on legs, 150 high, at most 500 apart.
        {ModelBase, "Основание 50 × 50 на ножках", scene::LlBase, 50, 50, 3000, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         500, 150, true},
        // A fence: 20 × 20 rails up to 3000 long, 70 mm high, 10 mm balusters at most 100 apart.
        {ModelFence, "Ограждение точеное", scene::LlFence, 20, 20, 3000, 2120, 0, 0, 0, 10, 0, 0, 0, 0, 100,
         70},
    };
    for (const LlModel &m : models)
        storeLlModel(d, m, now);

    // Worktop decors (palette 5) and plinth finishes (palette 9), with their colours.
    struct Decor {
        int nr;
        const char *code, *name;
    };
    // Decors with their palcolor numbers and article codes; the loop below makes one object per
    // decor, depth and stock length, 3 × 2 × 2 = 12 worktops.
    const Decor decors[] = {{13, "KS", "камень серый"}, {14, "DR", "дуб рустик"}, {30, "MB", "мрамор белый"}};
    std::vector<LlObject> objects;
    for (int k = 0; k < 3; ++k)
        for (bool deep : {false, true})
            for (bool longStock : {false, true}) {
                // The deep long marble worktop, for one, gets ST38-90-41-MB.
                const QString art = QStringLiteral("ST38-%1-%2-%3")
                                        .arg(deep ? 90 : 60)
                                        .arg(longStock ? 41 : 30)
                                        .arg(QLatin1String(decors[k].code));
                const QString name = QStringLiteral("Столешница 38 × %1 × %2, %3")
                                         .arg(deep ? 900 : 600)
                                         .arg(longStock ? 4100 : 3000)
                                         .arg(QString::fromUtf8(decors[k].name));
                const int model = deep ? (longStock ? ModelWorktop900x4100 : ModelWorktop900x3000)
                                       : (longStock ? ModelWorktop600x4100 : ModelWorktop600x3000);
                // per running metre; marble and the deep ones dearer
                const double dollars = (deep ? 85 : 60) * (k == 2 ? 1.3 : k == 1 ? 1.15 : 1.0);
                // The rounded price per metre: 85 × 1.3 = 110.5 gives 111 for the deep marble
                // ones, 60 × 1.15 = 69 for the shallow oak ones; unit 2 and palette 5 throughout.
                LlObject o{worktop(k, deep, longStock),
                           art,
                           name,
                           T7::ObjTypeWorktop,
                           GroupWorktops,
                           model,
                           2,
                           std::round(dollars),
                           decors[k].nr,
                           5};
                objects.push_back(o);
            }
    // Positionally: number, article, name, type, group, model, unit, dollars, colour number,
    // palette, interchange group, then holder, the four corners, plug, joint and the alone-colour
    // flag; the base keeps its middle leg in the holder slot and its end leg in the corner-90
    // slot.
    const std::vector<LlObject> items = {
        {WallPanelStone, "SP6-KS", "Стеновая панель 6 мм, камень серый", T7::ObjTypeWallPanel,
         GroupWallPanels, ModelWallPanel, 2, 40, 13, 5},
        {WallPanelMarble, "SP6-MB", "Стеновая панель 6 мм, мрамор белый", T7::ObjTypeWallPanel,
         GroupWallPanels, ModelWallPanel, 2, 46, 30, 5},
        {Plinth2000, "CP100-20", "Плинтус нижний 100 мм, 2 м", scene::LlBottomPlinth, GroupPlinths,
         ModelPlinth2000, 1, 14, 35, 9, PlinthInterchange},
        {Plinth3000, "CP100-30", "Плинтус нижний 100 мм, 3 м", scene::LlBottomPlinth, GroupPlinths,
         ModelPlinth3000, 1, 19, 35, 9, PlinthInterchange},
        {Plinth4000, "CP100-40", "Плинтус нижний 100 мм, 4 м", scene::LlBottomPlinth, GroupPlinths,
         ModelPlinth4000, 1, 24, 35, 9, PlinthInterchange},
        {MiddlePlinth, "PS20-30", "Плинтус под верхние шкафы 20 мм, 3 м", scene::LlMiddlePlinth, GroupPlinths,
         ModelMiddlePlinth, 1, 12, 35, 9},
        {Cornice2000, "KR60-20", "Карниз 60 мм, 2 м", scene::LlTopPlinth, GroupPlinths, ModelCornice2000, 1,
         21, 4, 2, CorniceInterchange},
        {Cornice3000, "KR60-30", "Карниз 60 мм, 3 м", scene::LlTopPlinth, GroupPlinths, ModelCornice3000, 1,
         28, 4, 2, CorniceInterchange},
        {WorktopPlinthAlu, "PT60-AL", "Плинтус для столешницы 60 мм, алюминий", scene::LlWorktopPlinth,
         GroupLongLength, ModelWorktopPlinth, 1, 22, 33, 9, 0, 0, WorktopPlinthCornerIn,
         WorktopPlinthCornerOut, 0, 0, WorktopPlinthPlug},
        {WorktopPlinthBlack, "PT60-BM", "Плинтус для столешницы 60 мм, черный матовый",
         scene::LlWorktopPlinth, GroupLongLength, ModelWorktopPlinth, 1, 18, 35, 9, 0, 0,
         WorktopPlinthCornerIn, WorktopPlinthCornerOut, 0, 0, WorktopPlinthPlug},
        {Edging, "OK40-AL", "Окантовка столешницы 40 мм, алюминий", scene::LlEdging, GroupLongLength,
         ModelEdging, 1, 15, 33, 9, 0, 0, EdgingCorner90, EdgingCorner135, EdgingCorner225, EdgingCorner270,
         0, 0, true},
        {Socle, "CZ100-40", "Цоколь профильный 100 мм, 4 м", scene::LlSocle, GroupLongLength, ModelSocle, 1,
         26, 35, 9, 0, 0, SocleCorner90, SocleCorner135, SocleCorner225, SocleCorner270},
        {Railing, "RL16-NS", "Релинг 16 мм, нержавеющая сталь", scene::LlRailing, GroupLongLength,
         ModelRailing, 1, 30, 34, 9, 0, RailingHolder, RailingCorner90, RailingCorner135, 0, 0, RailingPlug,
         RailingJoint},
        {RailingBlack, "RL16-BM", "Релинг 16 мм, черный матовый", scene::LlRailing, GroupLongLength,
         ModelRailing, 1, 34, 35, 9, 0, RailingHolder, RailingCorner90, RailingCorner135, 0, 0, RailingPlug,
         RailingJoint},
        {Base, "OS50-NS", "Основание 50 мм на ножках", scene::LlBase, GroupLongLength, ModelBase, 1, 38, 34,
         9, 0, BaseLegMiddle, BaseLegEnd, 0, 0, 0, BasePlug},
        {Fence, "OG-TE", "Ограждение с точеными балясинами", scene::LlFence, GroupLongLength, ModelFence, 2,
         45, 4, 2},
        {WorktopPlinthCornerIn, "PT60-UV", "Угол внутренний плинтуса для столешницы", scene::KindPlinthCorner,
         GroupLlFittings, 0, 1, 3.5},
        {WorktopPlinthCornerOut, "PT60-UN", "Угол наружный плинтуса для столешницы", scene::KindPlinthCorner,
         GroupLlFittings, 0, 1, 3.5},
        {WorktopPlinthPlug, "PT60-Z", "Заглушка плинтуса для столешницы", scene::KindLlPlugs, GroupLlFittings,
         0, 1, 1.2},
        {RailingHolder, "RL16-D", "Держатель релинга", scene::KindLlHolder, GroupLlFittings, 0, 1, 4.2},
        {RailingCorner90, "RL16-U90", "Угол релинга 90°", scene::KindLlCorner, GroupLlFittings, 0, 1, 9},
        {RailingCorner135, "RL16-U135", "Угол релинга 135°", scene::KindLlCorner, GroupLlFittings, 0, 1, 9},
        {RailingPlug, "RL16-Z", "Заглушка релинга", scene::KindLlPlugs, GroupLlFittings, 0, 1, 1.5},
        {RailingJoint, "RL16-S", "Соединитель релинга", scene::KindLlJoint, GroupLlFittings, 0, 1, 2},
        {EdgingCorner90, "OK40-U90", "Угол окантовки 90°", scene::KindEdgingCorner, GroupLlFittings, 0, 1,
         2.5},
        {EdgingCorner135, "OK40-U135", "Угол окантовки 135°", scene::KindEdgingCorner, GroupLlFittings, 0, 1,
         2.5},
        {EdgingCorner225, "OK40-U225", "Угол окантовки 225°", scene::KindEdgingCorner, GroupLlFittings, 0, 1,
         2.5},
        {EdgingCorner270, "OK40-U270", "Угол окантовки 270°", scene::KindEdgingCorner, GroupLlFittings, 0, 1,
         2.5},
        {SocleCorner90, "CZ100-U90", "Угол цоколя 90°", scene::KindSocleCorner, GroupLlFittings, 0, 1, 4},
        {SocleCorner135, "CZ100-U135", "Угол цоколя 135°", scene::KindSocleCorner, GroupLlFittings, 0, 1, 4},
        {SocleCorner225, "CZ100-U225", "Угол цоколя 225°", scene::KindSocleCorner, GroupLlFittings, 0, 1, 4},
        {SocleCorner270, "CZ100-U270", "Угол цоколя 270°", scene::KindSocleCorner, GroupLlFittings, 0, 1, 4},
        {BaseLegMiddle, "OS50-N", "Ножка основания", scene::KindLegMiddle, GroupLlFittings, 0, 1, 6},
        {BaseLegEnd, "OS50-NT", "Ножка основания торцевая", scene::KindLegEnd, GroupLlFittings, 0, 1, 7},
        {BasePlug, "OS50-Z", "Заглушка основания", scene::KindLlPlugs, GroupLlFittings, 0, 1, 1},
        // The edging bands of worktops carry the name of their material: the order prices a
        // worktop's edging by the band named like its border, per metre.
        {EdgingBandAbs1, "KR-ABS1", "АБС 1 мм", scene::LlEdging, GroupLlFittings, 0, 2, 1.6},
        {EdgingBandPvc2, "KR-PVC2", "ПВХ 2 мм", scene::LlEdging, GroupLlFittings, 0, 2, 2.4},
    };
    // Worktops come first, so the running Ord below numbers them before the other items and their
    // companions.
    objects.insert(objects.end(), items.begin(), items.end());

    // Default colours are read from the palcolor rows already in the database; a number not found
    // there gives 0 through the map's default.
    std::map<int, int> colourOf; // palcolor -> RGB
    {
        auto rs = d.query(QStringLiteral("select Nr, Color from palcolor"));
        for (; !rs->eof(); rs->moveNext())
            colourOf[rs->value(0).toInt()] = rs->value(1).toInt();
    }
    // One Ord sequence over all the long-length objects in the order they were collected.
    int ord = 1;
    for (const LlObject &o : objects) {
        auto companion = [](int nr) { return nr ? QVariant(nr) : QVariant(0); };
        InsertRow(d, "object",
                  {{"Nr", o.nr},
                   {"Art", o.art},
                   {"Name", o.name},
                   {"Type", o.type},
                   {"Grp", o.grp},
                   {"Model", o.model ? QVariant(o.model) : QVariant()},
                   {"Unit", o.unit},
                   {"Ord", ord++},
                   {"InterChangeGroup", o.interchange},
                   {"defaultcolor", o.colorNr ? colourOf[o.colorNr] : 0},
                   {"defaultcolornr", o.colorNr},
                   {"AloneColor", o.aloneColor ? -1 : 0},
                   {"objnrholder", companion(o.holder)},
                   {"objnrcorner90", companion(o.c90)},
                   {"objnrcorner135", companion(o.c135)},
                   {"objnrcorner225", companion(o.c225)},
                   {"objnrcorner270", companion(o.c270)},
                   {"objnrplug", companion(o.plug)},
                   {"objnrjoint", companion(o.joint)},
                   {"NeedReCalc", 0},
                   {"Deleted", 0},
                   {"dtchange", now}});
        price(d, o.nr, o.dollars, now);
        // Only objects with a palette get an ObjPalette row; companions have none.
        if (o.palette)
            InsertRow(d, "ObjPalette", {{"object", o.nr}, {"Palette", o.palette}, {"dtchange", now}});
    }

    // The edging materials of worktops.
    for (auto [nr, name] : {std::pair{BorderAbs1, "АБС 1 мм"}, {BorderPvc2, "ПВХ 2 мм"}})
        InsertRow(d, "border", {{"Nr", nr}, {"Name", QString::fromUtf8(name)}});

    // A few standard corner processings of worktops (sizes in cm; a cut's size is its run along
    // the length): the front corners rounded, one front corner cut at 45°, all four rounded.
    struct Hand {
        // A corner processing: kind, angle in degrees and size in cm for each of the four corners.
        int s[4];
        double a[4], r[4];
    };
    const Hand hands[] = {
        {{0, 1, 1, 0}, {0, 0, 0, 0}, {0, 5, 5, 0}},     {{0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 3, 0}},
        {{0, 0, 2, 0}, {0, 0, 45, 0}, {0, 0, 30, 0}},   {{0, 2, 0, 0}, {0, 45, 0, 0}, {0, 30, 0, 0}},
        {{0, 2, 2, 0}, {0, 45, 45, 0}, {0, 10, 10, 0}}, {{1, 1, 1, 1}, {0, 0, 0, 0}, {2, 2, 2, 2}},
    };
    // Processings are numbered from 1 in list order.
    int handNr = 1;
    for (const Hand &h : hands) {
        // The smallest board that takes it: the runs along each long edge, along each short one.
        const double minLength = std::max(h.r[0] + h.r[1], h.r[3] + h.r[2]);
        const double minWidth = std::max(h.r[0] + h.r[3], h.r[1] + h.r[2]);
        Row r{{"Nr", handNr++}, {"MinLength", minLength}, {"MinWidth", minWidth}};
        for (int k = 0; k < 4; ++k) {
            r.push_back({QStringLiteral("s%1").arg(k), h.s[k]});
            r.push_back({QStringLiteral("a%1").arg(k), h.a[k]});
            r.push_back({QStringLiteral("r%1").arg(k), h.r[k]});
        }
        // One hnddesk row per processing, with its minimum board and its per-corner columns.
        InsertRow(d, "hnddesk", r);
    }
}

// ---- a template suite, a suite built on it, and sets of articles

// "Шаблон кухни" is a template suite: its object tree is the pattern of "Неоклассика", whose objects
// carry the template object they were copied from (three of its five so far, so that the copy
// dialog has something to offer). "Комплекты" is a set type whose sets take the articles of the
// sink fittings type.
void fillTemplatesAndSets(db::Database &d, const QVariant &now)
{
    using namespace demo;
    // A template group has Template and dynamicarts on; a group built on a template stores its
    // number in TemplateGrp and sets ObjByTemplate, and any other group leaves TemplateGrp null.
    const auto group = [&](int nr, const char *name, const char *art, int suite, bool isTemplate,
                           int templateGrp) {
        InsertRow(d, "ObjGroup",
                  {{"Nr", nr},
                   {"Name", QString::fromUtf8(name)},
                   {"Art", art},
                   {"Suite", suite},
                   {"InGroup", 0},
                   {"Grp", 0},
                   {"Type", 0},
                   {"Ord", nr},
                   {"Template", isTemplate ? -1 : 0},
                   {"TemplateGrp", templateGrp ? QVariant(templateGrp) : QVariant()},
                   {"ObjByTemplate", templateGrp ? -1 : 0},
                   {"dynamicarts", isTemplate ? -1 : 0},
                   {"Deleted", 0},
                   {"dtchange", now}});
    };
    // The template group belongs to the Provence suite, and so does the group copied from it.
    group(GroupKitchenTemplate, "Шаблон кухни", "SH", SuiteProvence, true, 0);
    group(GroupClassic, "Неоклассика", "NK", SuiteProvence, false, GroupKitchenTemplate);
    group(GroupSinkFittings, "Мойки и комплекты", "MK", 0, false, 0);

    struct Item {
        int offset, model, type;
        const char *art, *name;
        double dollars;
    };
    const Item items[] = {
        {0, ModelBase400, 1, "T40-1", "Шкаф нижний 400, одна дверь", 105},
        {1, ModelBase600, 1, "T60-2", "Шкаф нижний 600, две двери", 140},
        {2, ModelDrawers600, 1, "T60-3Y", "Шкаф нижний 600, три ящика", 225},
        {3, ModelWall600, 2, "TV60-2", "Шкаф верхний 600, две двери", 110},
        {4, ModelWall800, 2, "TV80-2", "Шкаф верхний 800, две двери", 130},
    };
    // Template objects are numbered TemplateFirst plus their offset, with Ord offset + 1.
    for (const Item &it : items)
        object(d, TemplateFirst + it.offset, QString::fromUtf8(it.art), QString::fromUtf8(it.name), it.type,
               GroupKitchenTemplate, it.model, 1, it.offset + 1, it.dollars, now);
    for (const Item &it : items) {
        if (it.offset == 2 || it.offset == 4) continue; // not copied yet
        // Copies carry an NK- article prefix and a price 20% higher, rounded: 105 becomes 126.
        object(d, ClassicFirst + it.offset, QStringLiteral("NK-") + QString::fromUtf8(it.art),
               QString::fromUtf8(it.name), it.type, GroupClassic, it.model, 1, it.offset + 1,
               std::round(it.dollars * 1.2), now);
        // object() has no Template column, so the link to the template object is set after the
        // insert by number.
        d.execute(QStringLiteral("update object set Template=? where Nr=?"),
                  {TemplateFirst + it.offset, ClassicFirst + it.offset});
    }

    // Inserts a part-3 type with a grey colour; settypenr is null for 0.
    const auto type = [&](int nr, const char *name, int ord, int settype) {
        InsertRow(d, "objtype",
                  {{"Nr", nr},
                   {"Name", QString::fromUtf8(name)},
                   {"Ord", ord},
                   {"Type", nr},
                   {"Part", 3},
                   {"Color", rgb(90, 90, 90)},
                   {"joined2suites", 0},
                   {"HaveNotPrices", 0},
                   {"unvisibleinlist", 0},
                   {"visibleinsetup", 0},
                   {"editobjectcolor", 0},
                   {"UnitOnly1", 0},
                   {"settypenr", settype ? QVariant(settype) : QVariant()},
                   {"dtchange", now}});
    };
    // The sink fittings type names TypeSets as its settypenr, linking the two types.
    type(TypeSets, "Комплекты", 18, 0);
    type(TypeSinkFittings, "Мойки и смесители", 19, TypeSets);
    const std::tuple<int, const char *, const char *, double> fittings[] = {
        {SinkBowl, "MY78-50", "Мойка врезная 780 × 500, нержавеющая сталь", 95},
        {SinkMixer, "SM-1R", "Смеситель однорычажный", 58},
        {SinkSiphon, "SF-P", "Сифон с переливом", 12},
        {SinkDispenser, "DZ-300", "Дозатор для моющего средства", 9},
    };
    // Ord runs from 1 over the four fittings.
    int ord = 1;
    for (const auto &[nr, art, name, dollars] : fittings)
        object(d, nr, art, QString::fromUtf8(name), TypeSinkFittings, GroupSinkFittings, QVariant(), 1, ord++,
               dollars, now);
    // A set is priced on its own: 160 for the standard set against 95 + 58 + 12 = 165 for its
    // members bought singly.
    object(d, SetSinkStandard, "KM-ST", "Комплект мойки «Стандарт»", TypeSets, GroupSinkFittings, QVariant(),
           1, 1, 160, now);
    object(d, SetSinkPremium, "KM-PR", "Комплект мойки «Премиум»", TypeSets, GroupSinkFittings, QVariant(), 1,
           2, 175, now);
    // (set, article, count) rows; the premium set holds two dispensers.
    const std::tuple<int, int, int> members[] = {
        {SetSinkStandard, SinkBowl, 1},    {SetSinkStandard, SinkMixer, 1}, {SetSinkStandard, SinkSiphon, 1},
        {SetSinkPremium, SinkBowl, 1},     {SetSinkPremium, SinkMixer, 1},  {SetSinkPremium, SinkSiphon, 1},
        {SetSinkPremium, SinkDispenser, 2}};
    for (const auto &[set, item, kol] : members)
        InsertRow(d, "ObjSet", {{"SetNr", set}, {"itemnr", item}, {"Kol", kol}, {"dtchange", now}});
}

// ---- appliance meshes with named colours

// The named colours of the demo appliances' meshes.
struct XMeshColor {
    // Colour bytes 0 to 255 and the named colour they stand for.
    int r, g, b;
    int named; // XNamedColor.Nr
};

struct XPoly {
    std::vector<std::array<double, 3>> v;
    // Materials are written in the order of the mesh's colour list, so this index is also the
    // face's material index.
    int color; // index into the mesh's colours
};

// Turns each face of a convex solid so that its normal by the right-hand rule (in file axes)
// points away from the solid's centre: clockwise seen from outside, as .x files have it.
void addSolid(std::vector<XPoly> &polys, std::vector<std::vector<std::array<double, 3>>> faces, int color)
{
    // The centre is the mean of all face vertices, a corner counted once per face it belongs to;
    // any such mean lies inside a convex solid, which is all the test below needs.
    std::array<double, 3> c{0, 0, 0};
    int n = 0;
    for (const auto &f : faces)
        for (const auto &p : f) {
            for (int k = 0; k < 3; ++k)
                c[size_t(k)] += p[size_t(k)];
            ++n;
        }
    for (double &x : c)
        x /= n;
    for (auto &f : faces) {
        std::array<double, 3> nrm{0, 0, 0}, fc{0, 0, 0};
        for (size_t i = 0; i < f.size(); ++i) {
            const auto &a = f[i], &b = f[(i + 1) % f.size()];
            // Newell's sums over the edges give a normal whose direction follows the vertex order,
            // even for faces that are not quite planar.
            nrm[0] += (a[1] - b[1]) * (a[2] + b[2]);
            nrm[1] += (a[2] - b[2]) * (a[0] + b[0]);
            nrm[2] += (a[0] - b[0]) * (a[1] + b[1]);
            for (int k = 0; k < 3; ++k)
                fc[size_t(k)] += a[size_t(k)] / double(f.size());
        }
        // A negative dot product with the direction from the solid's centre to the face centre
        // means the normal points inwards, so the vertex order is reversed.
        if (nrm[0] * (fc[0] - c[0]) + nrm[1] * (fc[1] - c[1]) + nrm[2] * (fc[2] - c[2]) < 0)
            std::reverse(f.begin(), f.end());
        polys.push_back({std::move(f), color});
    }
}

// Box faces from addBox, each re-wound by addSolid so its normal points away from the box's
// centre.
void addColoredBox(std::vector<XPoly> &polys, const MeshBox3 &b, int color)
{
    std::vector<std::vector<std::array<double, 3>>> faces;
    addBox(faces, b);
    addSolid(polys, std::move(faces), color);
}

// A cylinder of n sides along axis 0, 1 or 2 (X, Y, Z) from a0 to a1, centred on (u, v): the other
// two axes in the order X, Y, Z.
void addCylinder(std::vector<XPoly> &polys, int axis, double u, double v, double radius, double a0, double a1,
                 int n, int color)
{
    // The two other axes in X, Y, Z order: for axis 1 (Y), u is X and v is Z.
    const size_t across[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    auto point = [&](double along, double cu, double cv) {
        std::array<double, 3> p{};
        p[size_t(axis)] = along;
        p[across[axis][0]] = cu;
        p[across[axis][1]] = cv;
        return p;
    };
    std::vector<std::vector<std::array<double, 3>>> faces;
    std::vector<std::array<double, 3>> cap0, cap1;
    for (int i = 0; i < n; ++i) {
        // Each step joins two neighbouring rim points at a0 and a1 into a side quad and adds the
        // first to each cap.
        const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
        const double ua = u + radius * std::cos(a), va = v + radius * std::sin(a);
        const double ub = u + radius * std::cos(b), vb = v + radius * std::sin(b);
        faces.push_back({point(a0, ua, va), point(a0, ub, vb), point(a1, ub, vb), point(a1, ua, va)});
        cap0.push_back(point(a0, ua, va));
        cap1.push_back(point(a1, ua, va));
    }
    // The caps are n-gons; addSolid decides their winding like the sides'.
    faces.push_back(cap0);
    faces.push_back(cap1);
    addSolid(polys, std::move(faces), color);
}

// The text of an .x mesh whose faces take their material by colour; the material colours are
// written as the bytes divided by 256, so that they read back as exactly these bytes.
QString xColoredMesh(const QString &name, const std::vector<XPoly> &polys,
                     const std::vector<XMeshColor> &colors)
{
    QString s;
    QTextStream out(&s);
    out << "xof 0302txt 0032\n";
    out << "// " << name << ": generated by the demo catalogue, millimetres\n";
    out << "Mesh " << name << " {\n";
    int nv = 0;
    for (const XPoly &p : polys)
        nv += int(p.v.size());
    out << " " << nv << ";\n";
    int k = 0;
    for (const XPoly &p : polys)
        for (const auto &v : p.v) {
            ++k;
            out << " " << QString::number(v[0], 'f', 3) << ";" << QString::number(v[1], 'f', 3) << ";"
                << QString::number(v[2], 'f', 3) << ";" << (k == nv ? ";" : ",") << "\n";
        }
    out << " " << polys.size() << ";\n";
    int base = 0;
    for (size_t f = 0; f < polys.size(); ++f) {
        out << " " << polys[f].v.size() << ";";
        for (size_t i = 0; i < polys[f].v.size(); ++i)
            out << (i ? "," : "") << base + int(i);
        out << ";" << (f + 1 == polys.size() ? ";" : ",") << "\n";
        base += int(polys[f].v.size());
    }
    // One material per colour; each face names its material by its index in colors.
    out << " MeshMaterialList {\n  " << colors.size() << ";\n  " << polys.size() << ";\n  ";
    for (size_t f = 0; f < polys.size(); ++f)
        out << (f ? "," : "") << polys[f].color;
    out << ";;\n";
    // The byte 180 is written as 0.703125, and 0.703125 × 256 gives back exactly 180.
    auto frac = [](int byte) { return QString::number(byte / 256.0, 'f', 6); };
    for (const XMeshColor &c : colors)
        out << "  Material {\n   " << frac(c.r) << ";" << frac(c.g) << ";" << frac(c.b) << ";1.000000;;\n"
            << "   20.000000;\n   0.300000;0.300000;0.300000;;\n   0.000000;0.000000;0.000000;;\n  }\n";
    out << " }\n}\n";
    return s;
}

// A face colour as the named-colour tables keep it: packed 0xAARRGGBB, opaque.
qint32 packedOpaque(int r, int g, int b)
{
    // (192, 192, 196) packs to 0xFFC0C0C4, a negative value as a signed 32-bit integer.
    return qint32(0xFF000000u | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b));
}

struct XAppliance {
    // An appliance: its mesh file name, model name, article and object name, place height and
    // price, the mesh colours in material order, and its faces.
    int nr;
    const char *file, *model, *art, *name;
    double placeHeight, dollars;
    std::vector<XMeshColor> colors;
    std::vector<XPoly> polys;
};

std::vector<XAppliance> xAppliances()
{
    using namespace demo;
    // File axes: X to the right, Y up from the appliance's own floor, Z away from the viewer
    // (the front at Z = 0).
    const XMeshColor steel{180, 180, 180, XColorMetal}, darkSteel{112, 112, 112, XColorMetal};
    std::vector<XAppliance> v;
    {
        // A sink set into the worktop: a rim, a bowl below it, a drainer and a mixer tap.
        XAppliance a{XSink, "sink", "Мойка 780 × 500",  "TX-SK78", "Мойка врезная 780 × 500 со смесителем",
                     858,   150,    {steel, darkSteel}, {}};
        // The rim is 780 by 500 and 8 thick above y = 0; the bowl hangs 180 below it on the left,
        // the drainer 20 below on the right.
        addColoredBox(a.polys, {-390, 390, 0, 8, 0, 500}, 0);
        addColoredBox(a.polys, {-370, 30, -180, 0, 60, 440}, 0);
        addColoredBox(a.polys, {60, 370, -20, 0, 60, 440}, 0);
        // These upright cylinders stand on the rim's top at y = 8; the last one runs along Z at
        // height 300, meeting the top of the tall column at x = -170, z = 470.
        addCylinder(a.polys, 1, 200, 470, 25, 8, 40, 16, 1);
        addCylinder(a.polys, 1, -170, 470, 16, 8, 300, 16, 1);
        addCylinder(a.polys, 2, -170, 300, 12, 300, 470, 12, 1);
        v.push_back(std::move(a));
    }
    {
        // A glass-ceramic hob: the glass top in a steel frame, four burner rings.
        XAppliance a{XHob,
                     "hob",
                     "Варочная панель 600",
                     "TX-HB60G",
                     "Варочная панель стеклокерамическая 600",
                     858,
                     310,
                     {{24, 24, 28, XColorGlass}, steel, darkSteel},
                     {}};
        // The glass top is 580 by 510 and 6 thick; steel strips 4 high close it only at the front
        // (z -5..0) and back (510..515).
        addColoredBox(a.polys, {-290, 290, 0, 6, 0, 510}, 0);
        addColoredBox(a.polys, {-295, 295, 0, 4, -5, 0}, 1);
        addColoredBox(a.polys, {-295, 295, 0, 4, 510, 515}, 1);
        const double burners[4][3] = {{-150, 140, 90}, {150, 140, 70}, {-150, 360, 70}, {150, 360, 90}};
        for (const auto &b : burners)
            addCylinder(a.polys, 1, b[0], b[1], b[2], 6, 7, 24, 2);
        v.push_back(std::move(a));
    }
    {
        // A built-in oven: the body behind a front panel, a door with its window and handle, the
        // control strip with two knobs.
        XAppliance a{XOven,
                     "oven",
                     "Духовой шкаф 600",
                     "TX-OV60E",
                     "Духовой шкаф электрический 600",
                     100,
                     420,
                     {{60, 60, 64, XColorBody},
                      {30, 30, 32, XColorFront},
                      {20, 28, 40, XColorGlass},
                      steel,
                      darkSteel},
                     {}};
        // The body begins 20 mm back, behind a front made of the door part up to 470 and the
        // control strip above it.
        addColoredBox(a.polys, {-280, 280, 0, 585, 20, 560}, 0);
        addColoredBox(a.polys, {-297, 297, 0, 470, 0, 20}, 1);
        addColoredBox(a.polys, {-297, 297, 470, 595, 0, 20}, 1);
        // The window sits 1 mm proud of the door, from 120 to 400 high.
        addColoredBox(a.polys, {-220, 220, 120, 400, -1, 0}, 2);
        // A handle rod along X at height 430, 40 mm in front of the door, carried by the two
        // brackets that follow.
        addCylinder(a.polys, 0, 430, -40, 10, -240, 240, 12, 3);
        addColoredBox(a.polys, {-230, -220, 420, 440, -40, 0}, 3);
        addColoredBox(a.polys, {220, 230, 420, 440, -40, 0}, 3);
        // Two knobs along Z, 22 mm out from the control strip at x ±200.
        addCylinder(a.polys, 2, -200, 532, 18, -22, 0, 16, 4);
        addCylinder(a.polys, 2, 200, 532, 18, -22, 0, 16, 4);
        v.push_back(std::move(a));
    }
    {
        // A free-standing fridge: the body, two doors with a gap, a vertical handle on each.
        XAppliance a{XFridge,
                     "fridge",
                     "Холодильник 600 × 1850",
                     "TX-FR185",
                     "Холодильник двухкамерный 600 × 1850",
                     0,
                     690,
                     {{236, 236, 236, XColorBody}, {246, 246, 246, XColorFront}, steel},
                     {}};
        // The body starts 40 mm back; the doors in front of it leave a 10 mm gap between 1180 and
        // 1190, and the lower one starts 20 mm above the floor.
        addColoredBox(a.polys, {-300, 300, 0, 1850, 40, 650}, 0);
        addColoredBox(a.polys, {-300, 300, 20, 1180, 0, 40}, 1);
        addColoredBox(a.polys, {-300, 300, 1190, 1850, 0, 40}, 1);
        // Upright handles of radius 10 at x = 250, 20 mm in front of the doors.
        addCylinder(a.polys, 1, 250, -20, 10, 800, 1120, 12, 2);
        addCylinder(a.polys, 1, 250, -20, 10, 1250, 1550, 12, 2);
        v.push_back(std::move(a));
    }
    {
        // A chimney hood: the canopy, its glass visor, the chimney and the control strip.
        XAppliance a{XHood,
                     "hood",
                     "Вытяжка 600",
                     "TX-HD60K",
                     "Вытяжка каминная 600",
                     1500,
                     340,
                     {{200, 200, 204, XColorBody}, {40, 50, 60, XColorGlass}, darkSteel},
                     {}};
        // The canopy is 80 high, the visor lies on it to z = 360, the 260-wide chimney rises from
        // 80 to 700 at the back, and the control strip stands 2 mm in front.
        addColoredBox(a.polys, {-300, 300, 0, 80, 0, 500}, 0);
        addColoredBox(a.polys, {-300, 300, 80, 90, 0, 360}, 1);
        addColoredBox(a.polys, {-130, 130, 80, 700, 240, 500}, 0);
        addColoredBox(a.polys, {-120, 120, 20, 60, -2, 0}, 2);
        v.push_back(std::move(a));
    }
    return v;
}

// Appliances drawn by .x meshes: the meshes in basePath/xfiles/, their models with sizes and the
// mapping of the file colours to the named colours, the objects with prices, and the group's
// default metal and glass.
void fillXAppliances(db::Database &d, const QString &basePath, const QVariant &now)
{
    using namespace demo;
    // The named colours the appliances' material colours are mapped to.
    const std::pair<int, const char *> named[] = {
        {XColorBody, "Корпус"}, {XColorFront, "Фасад"}, {XColorGlass, "Стекло"}, {XColorMetal, "Металл"}};
    for (const auto &[nr, name] : named)
        InsertRow(d, "XNamedColor", {{"Nr", nr}, {"Name", QString::fromUtf8(name)}, {"dtchange", now}});
    const QString dir = QDir(basePath).filePath(QStringLiteral("xfiles"));
    QDir().mkpath(dir);
    // Ord continues at 5, after objects 321 to 324, which hold Ord 1 to 4 in the appliance group.
    int ord = 5;
    for (const XAppliance &a : xAppliances()) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(a.file) + QStringLiteral(".x");
        // Each mesh is written before its model row, so the row can take the file's modification
        // time.
        writeFile(path, xColoredMesh(QString::fromLatin1(a.file), a.polys, a.colors));
        // The bounds over every vertex give the model's sizes: the fridge's handles reach z = -30,
        // so its depth is 650 + 30 = 680, not 650.
        std::array<double, 3> lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
        for (const XPoly &p : a.polys)
            for (const auto &pt : p.v)
                for (size_t k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], pt[k]);
                    hi[k] = std::max(hi[k], pt[k]);
                }
        // Type 2 marks a mesh maket, as for the handle models; xfile holds the name without
        // extension.
        InsertRow(d, "objmodel",
                  {{"Nr", a.nr},
                   {"Name", QString::fromUtf8(a.model)},
                   {"Type", 2},
                   {"xfile", QString::fromLatin1(a.file)},
                   {"PlaceHeight", a.placeHeight},
                   {"Width", std::round(hi[0] - lo[0])},
                   {"Height", std::round(hi[1] - lo[1])},
                   {"Depth", std::round(hi[2] - lo[2])},
                   {"XFileDtChange", QFileInfo(path).lastModified()},
                   {"dtchange", now}});
        // One row per mesh colour, mapping its bytes, packed opaque, to its named colour.
        for (const XMeshColor &c : a.colors)
            InsertRow(d, "ObjXModelNC",
                      {{"Model", a.nr}, {"xNamedColor", c.named}, {"xColor", packedOpaque(c.r, c.g, c.b)}});
        // Appliances are objects of type 6 except the hood, which takes type 9.
        object(d, a.nr, QString::fromUtf8(a.art), QString::fromUtf8(a.name), a.nr == XHood ? 9 : 6,
               GroupAppliances, a.nr, 1, ord++, a.dollars, now);
    }
    // The group's defaults: brushed steel and a smoked glass (free colours, no palette entry).
    InsertRow(d, "XNColorDefault",
              {{"object", GroupAppliances},
               {"isGrp", -1},
               {"xNamedColor", XColorMetal},
               {"xRealColor", packedOpaque(192, 192, 196)},
               {"ColorNr", 0}});
    InsertRow(d, "XNColorDefault",
              {{"object", GroupAppliances},
               {"isGrp", -1},
               {"xNamedColor", XColorGlass},
               {"xRealColor", packedOpaque(30, 34, 40)},
               {"ColorNr", 0}});
    // The fridge, were it ever taken out of the group, keeps a white front of its own.
    InsertRow(d, "XNColorDefault",
              {{"object", XFridge},
               {"isGrp", 0},
               {"xNamedColor", XColorFront},
               {"xRealColor", packedOpaque(250, 250, 250)},
               {"ColorNr", 0}});
}

} // namespace

void FillDemoCatalogue(db::Database &d, const QString &basePath)
{
    using namespace demo;
    // One stamp for every dtchange column, so all rows of the build carry the same change time.
    const QVariant now = db::now();

    // Types: number = the kind code the type's objects carry. The suite cabinet types are built
    // from board makets, whose maket kind is 1 (the catalogue tree shows them as model tiles).
    struct Type {
        // suites marks the cabinet types joined to suites; noPrices fills HaveNotPrices.
        int nr;
        const char *name;
        int parent, ord, part, color;
        bool suites, noPrices;
    };
    const Type types[] = {
        {1, "Шкафы нижние", 0, 1, 1, rgb(0, 0, 160), true, false},
        {2, "Шкафы верхние", 0, 2, 1, rgb(0, 110, 0), true, false},
        {3, "Пеналы", 0, 3, 1, rgb(120, 0, 120), true, false},
        {scene::KindHandle, "Ручки", 0, 4, 3, rgb(90, 90, 90), false, false},
        {6, "Бытовая техника", 0, 6, 2, rgb(60, 60, 60), false, false},
        {7, "Столешницы", 0, 5, 4, rgb(128, 64, 0), false, false},
        {20, "Цоколи", 0, 7, 3, rgb(64, 64, 64), false, false},
        // Printed price lists put a "..." type into the block of the type before it.
        {9, "...Вытяжки", 0, 6, 2, rgb(60, 60, 60), false, false},
    };
    // Suite types store 1 in Type, the board-maket kind, and are joined to suites; the others
    // store their own number, and only type 7 lets the object colour be edited.
    for (const Type &t : types)
        InsertRow(d, "objtype",
                  {{"Nr", t.nr},
                   {"Name", t.name},
                   {"Parent", t.parent ? QVariant(t.parent) : QVariant()},
                   {"Ord", t.ord},
                   {"Type", t.suites ? 1 : t.nr},
                   {"Part", t.part},
                   {"Color", t.color},
                   {"joined2suites", t.suites ? -1 : 0},
                   {"HaveNotPrices", t.noPrices ? -1 : 0},
                   {"unvisibleinlist", 0},
                   {"visibleinsetup", 0},
                   {"editobjectcolor", t.nr == 7 ? -1 : 0},
                   {"UnitOnly1", 0},
                   {"dtchange", now}});

    // Groups: a suite's top group with its base, wall and tall groups inside. "Модерн" builds its
    // articles from the group article and the colour codes.
    struct Group {
        int nr;
        const char *name, *art;
        int suite, inGroup;
        bool dynamic;
    };
    // Suite groups are numbered ten per suite, the top group first and the base, wall and tall
    // groups after it; the item loop below finds them as suite * 10 + groupOffset.
    const Group groups[] = {
        {10, "Прованс", "PR", 1, 0, false},
        {11, "Прованс: нижние шкафы", "PRN", 1, 10, false},
        {12, "Прованс: верхние шкафы", "PRV", 1, 10, false},
        {13, "Прованс: пеналы", "PRP", 1, 10, false},
        {20, "Модерн", "MD", 2, 0, true},
        {21, "Модерн: нижние шкафы", "MDN", 2, 20, true},
        {22, "Модерн: верхние шкафы", "MDV", 2, 20, true},
        {23, "Модерн: пеналы", "MDP", 2, 20, true},
        {GroupHandles, "Ручки", "RU", 0, 0, false},
        {GroupWorktops, "Столешницы", "ST", 0, 0, false},
        {GroupPlinths, "Цоколи", "CO", 0, 0, false},
        {GroupAppliances, "Техника", "TX", 0, 0, false},
    };
    for (const Group &g : groups)
        InsertRow(d, "ObjGroup",
                  {{"Nr", g.nr},
                   {"Name", g.name},
                   {"Art", g.art},
                   {"Suite", g.suite},
                   {"InGroup", g.inGroup},
                   {"Grp", 0},
                   {"Type", 0},
                   {"Ord", g.nr},
                   {"ObjByTemplate", 0},
                   {"dynamicarts", g.dynamic ? -1 : 0},
                   {"Deleted", 0},
                   {"dtchange", now}});

    // Designs are stored before the handle types and models that follow.
    fillFacadeDesigns(d, now);
    InsertRow(d, "DHandleType", {{"Nr", 1}, {"Name", "Большая"}});
    InsertRow(d, "DHandleType", {{"Nr", 2}, {"Name", "Малая"}});

    // Door handles: the suites' big handle is the bar (1 in "Прованс") or the knob... numbers 1 and
    // 2 are what the suites name.
    InsertRow(d, "objmodel",
              {{"Nr", ModelHandleBar},
               {"Name", "Ручка-скоба"},
               {"Type", 2},
               {"xfile", "bar"},
               {"Width", 160.0},
               {"Height", 12.0},
               {"Depth", 32.0},
               {"dtchange", now}});
    // The knob model's sizes match its mesh from writeHandleMeshes: 30 across and 26 deep.
    InsertRow(d, "objmodel",
              {{"Nr", ModelHandleKnob},
               {"Name", "Ручка-кнопка"},
               {"Type", 2},
               {"xfile", "knob"},
               {"Width", 30.0},
               {"Height", 30.0},
               {"Depth", 26.0},
               {"dtchange", now}});
    // Door handles are the objects of the type whose kind code is the handle's: the handle lists
    // of the suite and cabinet windows and of the suite editor offer exactly those.
    object(d, HandleBar, "RS128", "Ручка-скоба 128 мм", scene::KindHandle, GroupHandles, ModelHandleBar, 1, 1,
           4.5, now);
    object(d, HandleKnob, "RK30", "Ручка-кнопка 30 мм", scene::KindHandle, GroupHandles, ModelHandleKnob, 1,
           2, 2.8, now);

    // Accessories the designer adds to an order by hand, and the delivery and assembly service.
    const std::pair<int, const char *> accGroups[] = {{AccHinges, "Петли и подъёмники"},
                                                      {AccDrawers, "Ящики и направляющие"},
                                                      {AccLighting, "Освещение"},
                                                      {AccServices, "Услуги"}};
    // Accessory groups take fixed numbers and names only.
    for (const auto &[nr, name] : accGroups)
        InsertRow(d, "AccGroup", {{"Nr", nr}, {"Name", QString::fromUtf8(name)}});
    struct Accessory {
        int group;
        const char *art, *name;
        int unit;
        double dollars;
    };
    const Accessory accessories[] = {
        {AccHinges, "PT110", "Петля накладная 110° с доводчиком", 1, 3.2},
        {AccHinges, "PT165", "Петля угловая 165°", 1, 5.9},
        {AccHinges, "LF20", "Подъёмник газовый для верхнего шкафа", 1, 14.5},
        {AccDrawers, "NB450", "Направляющие шариковые 450 мм, пара", 1, 9.8},
        {AccDrawers, "TB500", "Ящик с доводчиком 500 мм", 1, 42},
        {AccDrawers, "LT600", "Лоток для столовых приборов 600 мм", 1, 11.5},
        {AccLighting, "LED10", "Светодиодная лента под шкафы", 2, 8.4},
        {AccLighting, "SP3", "Светильник накладной, комплект 3 шт", 1, 36},
        {AccServices, "MNT", "Монтаж встраиваемой техники", 1, 25},
    };
    // Accessories take consecutive numbers from FirstAccessory, type 250 and no model.
    int accNr = FirstAccessory, accOrd = 1;
    for (const Accessory &a : accessories)
        object(d, accNr++, QString::fromUtf8(a.art), QString::fromUtf8(a.name), 250, a.group, QVariant(),
               a.unit, accOrd++, a.dollars, now);
    // Delivery comes last: after the nine accessories accOrd is 10.
    object(d, ServiceDelivery, "DST", "Доставка и сборка кухни", 250, AccServices, QVariant(), 1, accOrd, 60,
           now);

    // The makets are stored before the suite objects that refer to them by model number.
    for (const Model &m : makets())
        storeModel(d, m, now);

    struct Item {
        int offset, model, type, groupOffset;
        const char *art, *name;
        double dollars;
    };
    // Each item's offset serves both in its object number and as its Ord; groupOffset picks the
    // base, wall or tall group.
    const Item items[] = {
        {Base300, ModelBase300, 1, 1, "N30-1", "Шкаф нижний 300, одна дверь", 95},
        {Base400, ModelBase400, 1, 1, "N40-1", "Шкаф нижний 400, одна дверь", 110},
        {Base600, ModelBase600, 1, 1, "N60-2", "Шкаф нижний 600, две двери", 150},
        {Base800, ModelBase800, 1, 1, "N80-2", "Шкаф нижний 800, две двери", 185},
        {Drawers600, ModelDrawers600, 1, 1, "N60-3Y", "Шкаф нижний 600, три ящика", 240},
        {Sink600, ModelSink600, 1, 1, "N60-M", "Шкаф нижний 600 под мойку", 135},
        {CornerBase, ModelCornerBase, 1, 1, "N60-U", "Шкаф нижний угловой 600 со скосом", 210},
        {CurvedEnd, ModelCurvedEnd, 1, 1, "N30-R", "Шкаф нижний торцевой радиусный 300", 230},
        {Wall400, ModelWall400, 2, 2, "V40-1", "Шкаф верхний 400, одна дверь", 80},
        {Wall600, ModelWall600, 2, 2, "V60-2", "Шкаф верхний 600, две двери", 115},
        {Wall800, ModelWall800, 2, 2, "V80-2", "Шкаф верхний 800, две двери", 140},
        {WallGlazed600, ModelWallGlazed600, 2, 2, "V60-2S", "Шкаф верхний 600, витрина", 160},
        {WallOpen800, ModelWallOpen800, 2, 2, "V80-O", "Полка настенная открытая 800", 70},
        {Tall600, ModelTall600, 3, 3, "P60-21", "Пенал 600 × 2100", 320},
    };
    for (int suite : {SuiteProvence, SuiteModern}) {
        // "Прованс" is the dearer, framed line.
        const double factor = suite == SuiteProvence ? 1.25 : 1.0;
        const QString prefix = suite == SuiteProvence ? QStringLiteral("PR-") : QString();
        // Provence articles get the PR- prefix and 1.25 times the price, rounded: 95 becomes
        // 118.75, stored as 119.
        for (const Item &it : items)
            object(d, demo::object(suite, it.offset), prefix + QLatin1String(it.art),
                   QString::fromUtf8(it.name), it.type, suite * 10 + it.groupOffset, it.model, 1, it.offset,
                   std::round(it.dollars * factor), now);
    }

    // Worktops, plinths and appliances are drawn by their own makers.
    object(d, 301, "ST38-KS", "Столешница 38 мм, камень серый", 7, GroupWorktops, QVariant(), 2, 1, 60, now,
           rgb(128, 128, 124), 13);
    // Worktops are type 7 with unit 2, a default colour and its palcolor number.
    object(d, 302, "ST38-DR", "Столешница 38 мм, дуб рустик", 7, GroupWorktops, QVariant(), 2, 2, 70, now,
           rgb(160, 118, 74), 14);
    // Worktops take the worktop decors, plinths the plinth and profile finishes.
    for (const auto &[obj, palette] :
         std::vector<std::pair<int, int>>{{301, 5}, {302, 5}, {311, 9}, {312, 9}})
        InsertRow(d, "ObjPalette", {{"object", obj}, {"Palette", palette}, {"dtchange", now}});
    // Plinths are type 20 with unit 2 and no default colour.
    object(d, 311, "CO100", "Цоколь ПВХ 100 мм", 20, GroupPlinths, QVariant(), 2, 1, 9, now);
    object(d, 312, "CO150", "Цоколь ПВХ 150 мм", 20, GroupPlinths, QVariant(), 2, 2, 11, now);
    // Built-in appliances without a maket, type 6.
    object(d, 321, "TX-DW45", "Посудомоечная машина 450, встраиваемая", 6, GroupAppliances, QVariant(), 1, 1,
           420, now);
    object(d, 322, "TX-OV60", "Духовой шкаф 600, встраиваемый", 6, GroupAppliances, QVariant(), 1, 2, 380,
           now);
    object(d, 323, "TX-HB60", "Варочная панель 600", 6, GroupAppliances, QVariant(), 1, 3, 290, now);
    // A new hood not yet priced for the showroom samples (list 3).
    InsertRow(d, "object",
              {{"Nr", 324},
               {"Art", "TX-HD60"},
               {"Name", "Вытяжка наклонная 600"},
               {"Type", 9},
               {"Grp", GroupAppliances},
               {"Unit", 1},
               {"Ord", 4},
               {"InterChangeGroup", 0},
               {"AloneColor", 0},
               {"NeedReCalc", 0},
               {"Deleted", 0},
               {"dtchange", now}});
    // List 2 keeps the 1.15 factor price() uses: 260 × 1.15 = 299.
    for (const auto &[list, value, currency] : {std::tuple{1, 260.0, 0}, std::tuple{2, 299.0, 1}})
        InsertRow(d, "price",
                  {{"pricegroup", list},
                   {"object", 324},
                   {"Price", value},
                   {"CurrencyType", currency},
                   {"dtchange", now}});

    // The long-length catalogue adds its own types and groups; it reads palcolor for default
    // colours.
    fillLongLength(d, now);
    fillTemplatesAndSets(d, now);
    writeHandleMeshes(basePath);
    // The appliance helper writes its own meshes under basePath/xfiles before storing each model
    // row.
    fillXAppliances(d, basePath, now);
}

} // namespace geometry
