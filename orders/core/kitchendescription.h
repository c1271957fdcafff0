#pragma once
// The short description of a kitchen that heads the furniture sheet of the customer's document:
// the suite most of the furniture lines belong to, the materials and handles met on most of its
// cabinets, the plinths, shelves and worktops of the lines, the lengths of the cabinet runs on the
// floor, and for each furniture line a note naming a material that differs from the suite's.
//
// Reads the scene's database (its workspace), values bound: material names (palcolor), handle names
// (object) and the suite's texts (suite).

#include <QString>
#include <vector>

namespace scene
{
class Scene;
}

namespace orders
{

struct OrderLines;

struct KitchenDescription {
    QString title; // "Краткое описание кухни " + the product group of the chosen suite's first line
    QString fronts;  // front material (glazed fronts count as solid ones), "\n" and the suite's TxtFront
    QString carcass; // carcass material(s) by cabinet class as the suite tells them apart, "\n" TxtFrame
    bool carcassTall = false, frontsTall = false; // the cell holds the extra text line
    QString glass;                                // glass material of the glazed fronts
    QString handles;      // one handle name, or "на фасад: ..., на выдвижной ящик: ..."
    QString plinthHeight; // the plinth height class (10 or 15) as a number; empty when none
    // Empty when nothing is known: the row is left out.
    QString topPlinth, middlePlinth, bottomPlinth, shelves, worktop;
    QString runs; // the cabinet runs on the floor, cm: "240.0 + 180.0, 60.0"
    // Per line of section 1: "корпус: ...", "фасад: ...", "застекленн.фасад: ...", "стекло: ..."
    // for the materials that differ from the description's ("; " between them), else empty.
    std::vector<QString> lineNotes;

    bool empty() const { return title.isEmpty(); }
};

// Describes the kitchen of the lines' section 1 from the scene their records belong to. The suite
// with the most lines is chosen (ties: the first met); for each material role the value met on
// most of that suite's lines wins (ties: the first met). Without a suite line the description is
// empty apart from one empty note per line. The session's suite parameters are loaded for the
// chosen suite while reading and restored before returning.
KitchenDescription DescribeKitchen(scene::Scene &scene, const OrderLines &lines);

// The lengths of the cabinet runs: floor-standing suite cabinets (place height up to 200 mm) whose
// plan outlines lie within 100 mm of each other form a group; a group gives the sum of the widths
// of its cabinets for each direction they face, in centimetres with one decimal, joined by " + ";
// groups are joined by ", ", in scene order.
QString CabinetRuns(const scene::Scene &scene);

} // namespace orders
