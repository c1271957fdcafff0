#pragma once
// FrontDialog: the rules behind the constructor's front dialog "Фасад": the lists it offers, the
// fields it shows for an existing front, and what its OK builds - the front through the front
// maker and its door handle through the handle placer.

#include "settings.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace scene
{
class Scene;
}

namespace geometry
{

// One entry of the handle kind list (DHandleType).
struct HandleKind {
    int Nr = 0;
    QString Name;
};
// The handle kinds in table order; empty for a scene without a workspace.
std::vector<HandleKind> LoadHandleKinds(const scene::Scene &scene);

QStringList FrontInsertNames(); // "Стекло", "Решетка", "Бруски", "Жалюзи" (insert kinds 1..4)
QStringList HandlePosHNames();        // "центр", "слева", "справа"
QStringList HandlePosVNames();        // "центр", "сверху", "снизу"
QStringList HandleOrientationNames(); // "горизонтальная", "вертикальная"

// The width (cm) of a quarter of the circle of that radius (cm).
double QuarterCircleWidthCm(double radiusCm);
// The radius (cm, one decimal) whose quarter circle is that wide (mm).
double QuarterCircleRadiusCm(double widthMm);

// The dialog's fields as typed (lengths in cm) and chosen.
struct FrontDialogFields {
    QString height, width;
    QString depth = QStringLiteral("2");
    bool rounded = false;
    QString radius = QStringLiteral("30");
    bool insert = false;
    int insertIndex = 0; // index in FrontInsertNames
    bool unsizableByWidth = false;
    bool handle = true;
    int handleKindIndex = 0; // index in the handle kind list
    int posH = 0, posV = 0;
    bool vertical = false;
};

// The fields shown for an existing front record and its handle; a record that is no front gives
// the defaults.
FrontDialogFields FieldsFromFront(scene::Scene &scene, int record, const std::vector<HandleKind> &kinds);

struct FrontDialogInput {
    int record = -1;               // the front being edited; -1 makes a new one
    double pointX = 0, pointY = 0; // the design window's insertion point, mm (scene axes)
    std::vector<HandleKind> kinds;
    app::SuiteParamsRec suite; // the parameters of the current suite
};

struct FrontDialogResult {
    bool ok = false;
    QString message;       // why the fields were refused (the dialog stays open)
    int front = -1;        // the front record built
    int handle = -1;       // its handle record, -1 without one
    bool placeNew = false; // a new front: the design window lets the user place it
};

// The dialog's OK: builds a new front with its upper-left corner at the insertion point, or
// rebuilds the edited one keeping its position, turn, pen and colour; then makes, renews or
// deletes its handle. Builder failures were shown by the builders; result.ok is then false.
FrontDialogResult MakeFrontFromDialog(scene::Scene &scene, const FrontDialogFields &fields,
                                      const FrontDialogInput &input);

} // namespace geometry
