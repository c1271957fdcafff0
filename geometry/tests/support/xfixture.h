#pragma once
// A small catalogue of objects drawn by an .x model, added to a test's base: a generated mesh of
// coloured boxes (a body, a front in two shades, a glass window and a red lamp that no named
// colour takes), three named colours mapping the file's colours, a free object and one offered in
// a product group, with a price. Numbers stay clear of the demo catalogue's.

#include "database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <array>
#include <cstdint>
#include <vector>

namespace xfixture
{

constexpr int Model = 950, Type = 950, Group = 950;
constexpr int FreeObject = 950, GroupObject = 951;
constexpr int Body = 901, Front = 902, Glass = 903; // XNamedColor
// The file's colours as the named-colour tables keep them (0xAARRGGBB): material fractions
// times 256, the alpha the opacity.
constexpr std::int32_t BodyColor = std::int32_t(0xFF808080u);   // 0.5 grey
constexpr std::int32_t FrontColor1 = std::int32_t(0xFF4080C0u); // 0.25, 0.5, 0.75
constexpr std::int32_t FrontColor2 = std::int32_t(0xFF4040C0u); // 0.25, 0.25, 0.75
constexpr std::int32_t GlassColor = std::int32_t(0x661A1A1Au);  // 0.1 grey, alpha 0.4
constexpr std::int32_t LampColor = std::int32_t(0xFFFF0000u);   // red, mapped to no named colour
// The same colours as records keep them (red in the low byte).
constexpr std::int32_t BodyRgb = 0x808080, FrontRgb1 = 0xC08040, FrontRgb2 = 0xC04040, GlassRgb = 0x1A1A1A,
                       LampRgb = 0x0000FF;
constexpr int FacesPerPart = 6;
// Faces in file order: body, front 1, front 2, glass, lamp, 6 each.
enum Part { PartBody, PartFront1, PartFront2, PartGlass, PartLamp, PartCount };

struct Box {
    double x0, x1, y0, y1, z0, z1;
    int material;
};

// A text .x file of boxes (file axes: Y up, millimetres), one material per box.
inline QString xText(const std::vector<Box> &boxes)
{
    static const char *const materials[PartCount] = {
        "0.5;0.5;0.5;1.0", "0.25;0.5;0.75;1.0", "0.25;0.25;0.75;1.0", "0.1;0.1;0.1;0.4", "1.0;0.0;0.0;1.0"};
    std::vector<std::array<std::array<double, 3>, 4>> faces;
    std::vector<int> faceMaterial;
    for (const Box &b : boxes) {
        const double x[2] = {b.x0, b.x1}, y[2] = {b.y0, b.y1}, z[2] = {b.z0, b.z1};
        auto P = [&](int i, int j, int k) { return std::array<double, 3>{x[i], y[j], z[k]}; };
        faces.push_back({P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0)});
        faces.push_back({P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)});
        faces.push_back({P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0)});
        faces.push_back({P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1)});
        faces.push_back({P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0)});
        faces.push_back({P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)});
        for (int k = 0; k < FacesPerPart; ++k)
            faceMaterial.push_back(b.material);
    }
    QString s;
    QTextStream out(&s);
    out << "xof 0302txt 0032\nMesh Test {\n " << faces.size() * 4 << ";\n";
    for (size_t f = 0; f < faces.size(); ++f)
        for (size_t v = 0; v < 4; ++v)
            out << " " << QString::number(faces[f][v][0], 'f', 3) << ";"
                << QString::number(faces[f][v][1], 'f', 3) << ";" << QString::number(faces[f][v][2], 'f', 3)
                << ";" << (f + 1 == faces.size() && v == 3 ? ";" : ",") << "\n";
    out << " " << faces.size() << ";\n";
    for (size_t f = 0; f < faces.size(); ++f)
        out << " 4;" << f * 4 << "," << f * 4 + 1 << "," << f * 4 + 2 << "," << f * 4 + 3 << ";"
            << (f + 1 == faces.size() ? ";" : ",") << "\n";
    out << " MeshMaterialList {\n  " << int(PartCount) << ";\n  " << faces.size() << ";\n  ";
    for (size_t f = 0; f < faceMaterial.size(); ++f)
        out << (f ? "," : "") << faceMaterial[f];
    out << ";;\n";
    for (const char *m : materials)
        out << "  Material {\n   " << m << ";;\n   10.0;\n   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n  }\n";
    out << " }\n}\n";
    return s;
}

// A sink-sized appliance 600 wide, `height` high and 560 deep, standing on its own floor (y 0).
inline std::vector<Box> appliance(double height = 850)
{
    return {{-300, 300, 0, height, -280, 260, PartBody},
            {-290, 0, 100, height - 100, 260, 280, PartFront1},
            {0, 290, 100, height - 100, 260, 280, PartFront2},
            {-200, 200, height - 80, height - 20, 262, 284, PartGlass},
            {250, 270, height - 60, height - 40, 284, 290, PartLamp}};
}

inline QString xFilePath(const QString &basePath)
{
    return basePath + QStringLiteral("/xfiles/xtestsink.x");
}

// Writes the mesh, dated `modified` when it is valid.
inline bool writeXFile(const QString &basePath, const std::vector<Box> &boxes, const QDateTime &modified = {})
{
    QDir().mkpath(basePath + QStringLiteral("/xfiles"));
    QFile f(xFilePath(basePath));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray text = xText(boxes).toUtf8();
    if (f.write(text) != text.size()) return false;
    f.close();
    if (modified.isValid()) {
        if (!f.open(QIODevice::ReadWrite)) return false;
        if (!f.setFileTime(modified, QFileDevice::FileModificationTime)) return false;
        f.close();
    }
    return true;
}

// The catalogue rows of the fixture (the file is written too).
inline void addRows(db::Database &d, const QString &basePath)
{
    writeXFile(basePath, appliance());
    d.execute("insert into objtype (Nr, Name, Type, Part, Color) values (?, ?, ?, ?, ?)",
              {Type, QStringLiteral("Тестовая техника"), 2, 2, 0x102030});
    d.execute("insert into ObjGroup (Nr, Name, Suite, InGroup) values (?, ?, 0, 0)",
              {Group, QStringLiteral("Тестовая группа")});
    for (auto [nr, name] : {std::pair{Body, "Корпус"}, {Front, "Фасад"}, {Glass, "Стекло"}})
        d.execute("insert into XNamedColor (Nr, Name) values (?, ?)", {nr, QString::fromUtf8(name)});
    d.execute("insert into objmodel (Nr, Name, Type, xfile, PlaceHeight, Width, Height, Depth) "
              "values (?, ?, 2, 'xtestsink', 0, 0, 0, 0)",
              {Model, QStringLiteral("Мойка тестовая")});
    for (auto [named, color] :
         {std::pair{Body, BodyColor}, {Front, FrontColor1}, {Front, FrontColor2}, {Glass, GlassColor}})
        d.execute("insert into ObjXModelNC (Model, xNamedColor, xColor) values (?, ?, ?)",
                  {Model, named, color});
    d.execute("insert into object (Nr, Art, Name, Type, Grp, Model, Unit) values (?, ?, ?, ?, 0, ?, 1)",
              {FreeObject, QStringLiteral("XT-1"), QStringLiteral("Мойка тестовая"), Type, Model});
    d.execute("insert into object (Nr, Art, Name, Type, Grp, Model, Unit) values (?, ?, ?, ?, ?, ?, 1)",
              {GroupObject, QStringLiteral("XT-2"), QStringLiteral("Мойка в группе"), Type, Group, Model});
    d.execute("insert into price (pricegroup, object, Price, CurrencyType) values (1, ?, 123.5, 1)",
              {FreeObject});
    d.execute("insert into price (pricegroup, object, Price, CurrencyType) values (1, ?, 80, 0)",
              {GroupObject});
}

} // namespace xfixture
