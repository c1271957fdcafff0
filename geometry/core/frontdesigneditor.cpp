/*
 * Converts between the design editor's typed fields, in centimetres with 1-based point numbers,
 * and a FrontDesign in millimetres with 0-based ranges. It also runs the editor's OK: build the
 * design, validate it, check the depth, then store it.
 */
#include "frontdesigneditor.h"

#include "database.h"
#include "frontdesignstore.h"
#include "modelheader.h"
#include "utilities.h"

namespace geometry
{

namespace
{

QString cm(double mm)
{
    // Shows one decimal, so a stored 105 mm appears as 10.5.
    return QString::number(mm / 10, 'f', 1);
}
double mm(const QString &typed)
{
    return ReadTypedNumber(typed) * 10;
}
int number(const QString &typed)
{
    return int(app::RoundHalfEven(ReadTypedNumber(typed)));
}

} // namespace

FrontDesignFields FieldsFromDesign(const FrontDesign &d)
{
    FrontDesignFields f;
    f.name = d.Name;
    f.fixHorEnd = QString::number(d.FixHorVxsEnd + 1);
    f.fixVerStart = QString::number(d.FixVerVxsStart + 1);
    f.haveFil = d.HaveCenterFil;
    f.dTop = cm(d.dTop);
    f.dLeft = cm(d.dLeft);
    f.heightFil = cm(d.HeightFil);
    f.centerFil = cm(d.dCenterFil);
    f.heightCenterFil = cm(d.HeightCenterFil);
    f.depthFil = cm(d.DepthFil);
    return f;
}

FrontDesign DesignFromFields(const FrontDesignFields &f, const std::vector<PathPoint> &points, int nr)
{
    FrontDesign d;
    d.Nr = nr;
    d.Name = f.name.left(FrontDesignNameMaxLength);
    d.Path = points;
    d.FixHorVxsStart = 0;
    // The field holds the 1-based number shown, so a typed 2 becomes index 1.
    d.FixHorVxsEnd = number(f.fixHorEnd) - 1;
    d.FixVerVxsStart = number(f.fixVerStart) - 1;
    // The vertical range always ends at the last point, so an empty path would give -1.
    d.FixVerVxsEnd = int(points.size()) - 1;
    d.HaveCenterFil = f.haveFil;
    d.dTop = mm(f.dTop);
    d.dLeft = mm(f.dLeft);
    d.HeightFil = mm(f.heightFil);
    d.dCenterFil = mm(f.centerFil);
    d.HeightCenterFil = mm(f.heightCenterFil);
    d.DepthFil = mm(f.depthFil);
    return d;
}

QString DepthFilMessage(double depthCm)
{
    return depthCm * 10 > MaxDepthFil ? QStringLiteral("Глубина не может превышать 2-х см") : QString();
}

FrontDesignAccept AcceptFrontDesign(db::Database &database, const FrontDesignFields &fields,
                                    const std::vector<PathPoint> &points, int nr)
{
    FrontDesignAccept r;
    const FrontDesign d = DesignFromFields(fields, points, nr);
    // Structure and name are checked before the depth, so a depth fault is reported only for an
    // otherwise valid design.
    r.message = ValidateFrontDesign(d, &r.nameFault);
    if (!r.message.isEmpty()) return r;
    // The depth is judged in cm as typed: 2.1 cm is 21 mm, above MaxDepthFil of 20, and is
    // refused.
    r.message = DepthFilMessage(ReadTypedNumber(fields.depthFil));
    if (!r.message.isEmpty()) {
        r.depthFault = true;
        return r;
    }
    try {
        r.nr = FrontDesignStore::store(database, d);
    } catch (const std::exception &e) {
        r.message = QString::fromUtf8(e.what());
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace geometry
