#pragma once
// MaketStore: writes the maket built in constructor mode back into the catalogue - the objmodel
// header with the maket's overall sizes and one ObjModelPart row per board, back panel and front
// of the scene - in the form the maket loader reads it back.

#include "modelheader.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <vector>

namespace scene
{
class Scene;
}

namespace geometry
{

// One ObjModelPart row as it is written (mm, degrees; r0-r3 in cm as the board maker keeps them).
struct MaketPartRow {
    QString Type; // "f" a front, "b" a back panel, "" a body board
    float Width = 0, Height = 0, Depth = 0;
    float X = 0, Y = 0, Z = 0;
    float Angle = 0;
    bool rotx = false;
    std::array<std::uint8_t, 4> s{};
    std::array<float, 4> a{}, r{};
    int ColorAs = 0;
    float Radius = 0;
    int insertion = 0;
    bool UnsizableByWidth = false;
    bool HasHandle = false; // dhposx and dhposy are written only for a front with a handle
    int dhposx = 0, dhposy = 0;
    bool dhovert = false;
    int dhandletype = 0;
};

// The rows of the live boards, back panels and fronts of the scene in scene order; a front's
// handle becomes its dh* fields. Records of other kinds are not parts of a maket.
std::vector<MaketPartRow> MaketPartsFromScene(scene::Scene &scene);

// Overall sizes of the maket (the box around its parts' faces), mm.
struct MaketSize {
    int Height = 0, Width = 0, Depth = 0;
};
MaketSize MaketSizeFromScene(scene::Scene &scene);

// Stores the maket on screen under the header into the scene's database: writes the objmodel row (a new one
// when the header has no number or asNew), replaces the model's parts with the scene's, and marks the
// catalogue objects built on the model for recalculation of their sketches - all in one transaction. Returns
// the model number; on failure throws (db::DbError or std::runtime_error) and leaves the database and the
// header as they were.
qint64 StoreMaket(scene::Scene &scene, ModelHeader &header, bool asNew = false);

} // namespace geometry
