#pragma once
// FrontDesignEditor: the rules of the facade design editor "Новый дизайн фасадов": its fields
// (centimetres as typed, 1-based point ranges), their defaults, the milling depth rule, and its
// OK - checking the design and storing it with its cutter path.

#include "frontdesign.h"

#include <QString>

namespace db
{
class Database;
}

namespace geometry
{

constexpr int FrontDesignNameMaxLength = 50;
// A new design's milling depth, and what a refused depth is reset to, cm.
constexpr double DefaultDepthFilCm = 1.5;

// The editor's fields as typed (cm), the ranges as the 1-based point numbers shown.
struct FrontDesignFields {
    QString name;
    // dFixHorVxsStart is always 1 and dFixVerVxsEnd always the last point: not fields of their own
    QString fixHorEnd = QStringLiteral("2");
    QString fixVerStart = QStringLiteral("2");
    bool haveFil = true; // cHaveFil: the raised centre panel
    QString dTop;
    QString dLeft = QStringLiteral("10");
    QString heightFil;
    QString centerFil;
    QString heightCenterFil = QStringLiteral("1");
    QString depthFil = QStringLiteral("1.5");
};

// The fields shown for a stored design.
FrontDesignFields FieldsFromDesign(const FrontDesign &design);
// The design the fields and the points describe (lengths in mm, 0-based ranges); number kept.
FrontDesign DesignFromFields(const FrontDesignFields &fields, const std::vector<PathPoint> &points, int nr);

// The milling depth rule: the message for a depth above 2 cm, "" when the depth may stay.
QString DepthFilMessage(double depthCm);

// The editor's OK: checks the depth and the design (the messages of ValidateFrontDesign) and
// stores it in one transaction.
struct FrontDesignAccept {
    bool ok = false;
    QString message;
    bool nameFault = false;  // the focus goes to the name
    bool depthFault = false; // the depth field is reset to 1.5
    int nr = 0;              // the stored design's number
};
FrontDesignAccept AcceptFrontDesign(db::Database &database, const FrontDesignFields &fields,
                                    const std::vector<PathPoint> &points, int nr);

} // namespace geometry
