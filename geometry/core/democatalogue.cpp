#include "democatalogue.h"

#include "boardmaker.h"
#include "boardshape.h"
#include "database.h"
#include "demodata.h"
#include "frontrec.h"
#include "handlerec.h"
#include "scene.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cmath>
#include <tuple>
#include <vector>

namespace geometry
{

namespace
{

using app::InsertRow;
using Row = std::vector<std::pair<QString, QVariant>>;

constexpr int rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
constexpr double T = 16; // board thickness, mm

// A box in the maket's own frame: x from the left, y the height above the base (up), z from
// the back (0) towards the front.
struct Box {
    double x0, x1, y0, y1, z0, z1;
    double dx() const { return x1 - x0; }
    double dy() const { return y1 - y0; }
    double dz() const { return z1 - z0; }
};

enum class Lay { Flat, UprightAcross, UprightSide };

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
    scene::Scene scene;
    MakeBoardArgs a;
    for (int k = 0; k < 4; ++k) {
        a.corners.s[size_t(k)] = std::uint8_t(p.s[k]);
        a.corners.a[size_t(k)] = float(p.a[k]);
        a.corners.r[size_t(k)] = float(p.r[k]);
    }
    a.corners.Radius = float(p.radius);
    a.length = p.h / 10;
    a.width = p.w / 10;
    a.thickness = p.d / 10;
    a.turn = 0;
    a.batch = true;
    const int i = MakeBoard(scene, a);
    if (p.rotx) {
        StandUpright(scene, i, true);
        if (p.angle != 0) TurnRecord(scene, i, int(std::lround(p.angle)));
    }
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
        p.h = b.dx(), p.w = b.dz(), p.d = b.dy();
        break;
    case Lay::UprightAcross:
        p.h = b.dx(), p.w = b.dy(), p.d = b.dz(), p.rotx = true;
        break;
    case Lay::UprightSide:
        p.h = b.dz(), p.w = b.dy(), p.d = b.dx(), p.rotx = true, p.angle = 90;
        break;
    }
    const MeshBox m = measure(p);
    // scene y points down: the box's base y0 is at scene -y0, the mesh's lowest point is maxY
    p.x = b.x0 - m.minX;
    p.z = b.z0 - m.minZ;
    p.y = -b.y0 - m.maxY;
    return p;
}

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
    Part p;
    p.type = QStringLiteral("f");
    p.h = b.dy(), p.w = b.dx(), p.d = b.dz();
    p.x = (b.x0 + b.x1) / 2;
    p.y = -b.y0;
    p.z = (b.z0 + b.z1) / 2;
    p.insertion = insertion;
    return p;
}

Part withHandle(Part p, int posx, int posy, bool vertical, int type)
{
    p.handle = true;
    p.dhposx = posx;
    p.dhposy = posy;
    p.dhovert = vertical;
    p.dhtype = type;
    return p;
}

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
    v.push_back(board({0, T, Plinth, BaseH, 0, depth}, Lay::UprightSide));
    v.push_back(board({w - T, w, Plinth, BaseH, 0, depth}, Lay::UprightSide));
    v.push_back(board({T, w - T, Plinth, Plinth + T, 0, depth}, Lay::Flat));
    v.push_back(board({T, w - T, BaseH - T, BaseH, depth - 100, depth}, Lay::Flat));
    v.push_back(board({T, w - T, BaseH - T, BaseH, 0, 100}, Lay::Flat));
    v.push_back(board({T, w - T, Plinth + T, BaseH - T, 10, 14}, Lay::UprightAcross, QStringLiteral("b")));
    v.push_back(board({0, w, 0, Plinth, depth - 60, depth - 60 + T}, Lay::UprightAcross));
    return v;
}

Part shelf(double x0, double x1, double y, double depth)
{
    return board({x0, x1, y, y + T, 20, depth - 20}, Lay::Flat);
}

Model baseDoors(int nr, const QString &name, double w, bool twoDoors)
{
    Model m{nr, name, w, BaseH, BaseD, 0, twoDoors ? 0 : 1, 0, 0, 20, baseCarcass(w)};
    const double fy0 = Plinth + 2, fy1 = BaseH - 2, fz0 = Carcass, fz1 = Carcass + FrontT;
    if (w >= 800) {
        m.parts.push_back(
            board({w / 2 - T / 2, w / 2 + T / 2, Plinth + T, BaseH - T, 20, Carcass}, Lay::UprightSide));
        m.parts.push_back(shelf(T, w / 2 - T / 2, 460, Carcass));
        m.parts.push_back(shelf(w / 2 + T / 2, w - T, 460, Carcass));
    } else {
        m.parts.push_back(shelf(T, w - T, 460, Carcass));
    }
    if (twoDoors) {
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
    Model m{demo::ModelDrawers600, QStringLiteral("Н600 три ящика"), w, BaseH, BaseD, 0, 0, 0, 0, 20,
            baseCarcass(w)};
    double y = Plinth + 2;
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
    Model m{
        demo::ModelCornerBase, QStringLiteral("Н600 угловой со скосом"), w, BaseH, BaseD, 0, 2, 0, 0, 20, {}};
    m.parts.push_back(board({0, T, Plinth, BaseH, 0, Carcass}, Lay::UprightSide));
    m.parts.push_back(board({w - T, w, Plinth, BaseH, 0, Carcass - cut}, Lay::UprightSide));
    const Part bottom = board({T, w - T, Plinth, Plinth + T, 0, Carcass}, Lay::Flat);
    m.parts.push_back(cornerCut(bottom, 2, 2, 45, cut / 10));
    const Part top = board({T, w - T, BaseH - T, BaseH, 0, Carcass}, Lay::Flat);
    m.parts.push_back(cornerCut(top, 2, 2, 45, cut / 10));
    m.parts.push_back(
        board({T, w - T, Plinth + T, BaseH - T, 10, 14}, Lay::UprightAcross, QStringLiteral("b")));
    m.parts.push_back(cornerCut(shelf(T, w - T, 460, Carcass), 2, 2, 45, cut / 10));
    // Narrow door at the left of the straight front
    m.parts.push_back(
        withHandle(front({2, w - cut - 2, Plinth + 2, BaseH - 2, Carcass, Carcass + FrontT}), 2, 1, true, 1));
    const double diag = cut * std::sqrt(2.0) - 6;
    Part door = front({0, diag, Plinth + 2, BaseH - 2, 0, FrontT});
    door.x = w - cut / 2 + FrontT / 2 * std::sqrt(0.5);
    door.z = Carcass - cut / 2 + FrontT / 2 * std::sqrt(0.5);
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
    m.parts.push_back(cornerCut(board({T, w, Plinth, Plinth + T, 0, Carcass}, Lay::Flat), 2, 1, 0, 24));
    m.parts.push_back(cornerCut(board({T, w, BaseH - T, BaseH, 0, Carcass}, Lay::Flat), 2, 1, 0, 24));
    m.parts.push_back(board({T, w, Plinth + T, BaseH - T, 10, 14}, Lay::UprightAcross, QStringLiteral("b")));
    // A curved plinth follows the door.
    m.parts.push_back(
        board({0, w, 0, Plinth, Carcass - 140, Carcass - 60}, Lay::UprightAcross, QString(), R - 60));
    Part door = front({0, arc, Plinth + 2, BaseH - 2, Carcass - 60, Carcass});
    door.x = w / 2;
    door.radius = R;
    m.parts.push_back(withHandle(door, 0, 1, true, 1));
    return m;
}

constexpr double WallH = 720, WallD = 320, WallPlace = 1400, WallCarcass = 302;

std::vector<Part> wallCarcass(double w)
{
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
    Model m{nr, name, w, WallH, WallD, WallPlace, twoDoors ? 0 : 1, 0, 0, 0, wallCarcass(w)};
    m.parts.push_back(shelf(T, w - T, 350, WallCarcass));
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
    const double split = 820;
    m.parts.push_back(
        withHandle(front({2, w - 2, Plinth + 2, split - 2, Carcass, Carcass + FrontT}), 2, 1, true, 1));
    m.parts.push_back(
        withHandle(front({2, w - 2, split + 2, h - 2, Carcass, Carcass + FrontT}), 2, 2, true, 1));
    return m;
}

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
        for (int k = 0; k < 4; ++k) {
            r.push_back({QStringLiteral("s%1").arg(k), p.s[k]});
            r.push_back({QStringLiteral("a%1").arg(k), p.a[k]});
            r.push_back({QStringLiteral("r%1").arg(k), p.r[k]});
        }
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
    int k = 0;
    for (const auto &p : polys)
        for (const auto &v : p) {
            ++k;
            out << " " << QString::number(v[0], 'f', 3) << ";" << QString::number(v[1], 'f', 3) << ";"
                << QString::number(v[2], 'f', 3) << ";" << (k == nv ? ";" : ",") << "\n";
        }
    out << " " << polys.size() << ";\n";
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
    out << ";;\n  Material {\n   " << grey << ";" << grey << ";" << grey << ";1.000;;\n   20.000;\n"
        << "   0.300;0.300;0.300;;\n   0.000;0.000;0.000;;\n  }\n }\n}\n";
    return s;
}

void addBox(std::vector<std::vector<std::array<double, 3>>> &polys, const MeshBox3 &b)
{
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
    std::vector<std::array<double, 3>> front, back;
    for (int i = 0; i < n; ++i) {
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
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw db::DbError(QStringLiteral("Не удалось записать ") + path);
    f.write(text.toUtf8());
}

void writeHandleMeshes(const QString &basePath)
{
    const QString dir = QDir(basePath).filePath(QStringLiteral("xfiles/doorhandles"));
    QDir().mkpath(dir);
    {
        // A bar handle: a 160 mm grip on two posts 128 mm apart.
        std::vector<std::vector<std::array<double, 3>>> polys;
        addBox(polys, {-80, 80, -6, 6, 22, 32});
        addBox(polys, {-70, -58, -5, 5, 0, 22});
        addBox(polys, {58, 70, -5, 5, 0, 22});
        writeFile(dir + QStringLiteral("/bar.x"), xMesh(QStringLiteral("BarHandle"), polys, 0.75));
    }
    {
        // A knob: a 30 mm disc on a 14 mm stem.
        std::vector<std::vector<std::array<double, 3>>> polys;
        addPrism(polys, 7, 0, 14, 8);
        addPrism(polys, 15, 14, 26, 12);
        writeFile(dir + QStringLiteral("/knob.x"), xMesh(QStringLiteral("KnobHandle"), polys, 0.55));
    }
    {
        // The fallback: a plain rail.
        std::vector<std::vector<std::array<double, 3>>> polys;
        addBox(polys, {-60, 60, -8, 8, 0, 20});
        writeFile(dir + QStringLiteral("/Default.x"), xMesh(QStringLiteral("DefaultRail"), polys, 0.6));
    }
}

// ---- facade designs

void fillFacadeDesigns(db::Database &d, const QVariant &now)
{
    struct Design {
        int nr;
        const char *name;
        double dLeft, dTop, heightFil, depthFil;
        bool centre;
        double dCentre, heightCentre;
        int fh0, fh1, fv0, fv1;
        std::vector<std::pair<double, double>> path;
    };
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

} // namespace

void FillDemoCatalogue(db::Database &d, const QString &basePath)
{
    using namespace demo;
    const QVariant now = db::now();

    // Types: number = the kind code the type's objects carry. The suite cabinet types are built
    // from board makets, whose maket kind is 1 (the catalogue tree shows them as model tiles).
    struct Type {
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
    int accNr = FirstAccessory, accOrd = 1;
    for (const Accessory &a : accessories)
        object(d, accNr++, QString::fromUtf8(a.art), QString::fromUtf8(a.name), 250, a.group, QVariant(),
               a.unit, accOrd++, a.dollars, now);
    object(d, ServiceDelivery, "DST", "Доставка и сборка кухни", 250, AccServices, QVariant(), 1, accOrd, 60,
           now);

    for (const Model &m : makets())
        storeModel(d, m, now);

    struct Item {
        int offset, model, type, groupOffset;
        const char *art, *name;
        double dollars;
    };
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
        for (const Item &it : items)
            object(d, demo::object(suite, it.offset), prefix + QLatin1String(it.art),
                   QString::fromUtf8(it.name), it.type, suite * 10 + it.groupOffset, it.model, 1, it.offset,
                   std::round(it.dollars * factor), now);
    }

    // Worktops, plinths and appliances are drawn by their own makers.
    object(d, 301, "ST38-KS", "Столешница 38 мм, камень серый", 7, GroupWorktops, QVariant(), 2, 1, 60, now,
           rgb(128, 128, 124), 13);
    object(d, 302, "ST38-DR", "Столешница 38 мм, дуб рустик", 7, GroupWorktops, QVariant(), 2, 2, 70, now,
           rgb(160, 118, 74), 14);
    // Worktops take the worktop decors, plinths the plinth and profile finishes.
    for (const auto &[obj, palette] :
         std::vector<std::pair<int, int>>{{301, 5}, {302, 5}, {311, 9}, {312, 9}})
        InsertRow(d, "ObjPalette", {{"object", obj}, {"Palette", palette}, {"dtchange", now}});
    object(d, 311, "CO100", "Цоколь ПВХ 100 мм", 20, GroupPlinths, QVariant(), 2, 1, 9, now);
    object(d, 312, "CO150", "Цоколь ПВХ 150 мм", 20, GroupPlinths, QVariant(), 2, 2, 11, now);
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
    for (const auto &[list, value, currency] : {std::tuple{1, 260.0, 0}, std::tuple{2, 299.0, 1}})
        InsertRow(d, "price",
                  {{"pricegroup", list},
                   {"object", 324},
                   {"Price", value},
                   {"CurrencyType", currency},
                   {"dtchange", now}});

    writeHandleMeshes(basePath);
}

} // namespace geometry
