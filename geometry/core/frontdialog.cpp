/*
 * Backs the front dialog. It lists handle kinds from DHandleType and fills the dialog fields from
 * an existing front and its handle. On OK it rebuilds or creates the front through cMakeFront,
 * then makes or deletes its handle. Lengths are shown in cm and worked in mm. An edited front is
 * built unturned and is turned back afterwards together with its handle. It is then shifted so its
 * reference point returns to where it was, and the views are notified only at the end, once per
 * record.
 */
#include "frontdialog.h"

#include "cmakefront.h"
#include "database.h"
#include "dhands.h"
#include "frontrec.h"
#include "handlerec.h"
#include "modelheader.h"
#include "scene.h"
#include "turn.h"
#include "utilities.h"
#include "workspace.h"

#include <cmath>
#include <numbers>

namespace geometry
{

namespace
{

// Offsets of a constructor handle from the side and the top or bottom edge, mm.
constexpr float HandleOffset = 35;

scene::SceneObj &obj(scene::Scene &scene, int i)
{
    return scene.SceneObjs[size_t(i)];
}

bool isFront(scene::Scene &scene, int record)
{
    // Deleted records and records of other kinds do not count as fronts, so for them the dialog
    // makes a new front instead of editing.
    return record >= 0 && record < scene.SceneCount() && !obj(scene, record).Deleted &&
           obj(scene, record).Kind == scene::KindFront;
}

const scene::FrontRec *frontEntry(scene::Scene &scene, int record)
{
    const int s = obj(scene, record).SubIndex;
    // Null when SubIndex falls outside Fronts; the front-specific fields then keep their defaults.
    return s >= 0 && s < int(scene.Fronts.size()) ? &scene.Fronts[size_t(s)] : nullptr;
}

QString cm(double mm)
{
    // Rounded to whole mm before showing, so 604.6 mm shows as 60.5.
    return QString::number(app::RoundHalfEven(mm) / 10.0, 'f', 1);
}

// Moves a record by whole millimetres and tells the views.
void shift(scene::Scene &scene, int i, int dx, int dy, int dz)
{
    // A missing handle (-1) is skipped, so the front and its handle can be shifted alike.
    if (i < 0) return;
    scene::SceneObj &o = obj(scene, i);
    o.X += dx;
    o.Y += dy;
    o.Z += dz;
    scene.NotifyMoved(i);
}

} // namespace

std::vector<HandleKind> LoadHandleKinds(const scene::Scene &scene)
{
    std::vector<HandleKind> kinds;
    if (!scene.hasWorkspace()) return kinds;
    db::Database *d = &scene.workspace().database();
    try {
        // Kinds keep table order, and their position is the dialog's list index in both
        // FieldsFromFront and MakeFrontFromDialog.
        auto rs = d->query(QStringLiteral("select Nr, Name from DHandleType order by rowid"));
        for (; !rs->eof(); rs->moveNext())
            kinds.push_back({int(app::NzL(rs->value(0))), app::NzS(rs->value(1))});
    } catch (const db::DbError &e) {
        // A read error is shown, and any kinds read before it are still returned.
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Фасад"));
    }
    return kinds;
}

QStringList FrontInsertNames()
{
    return {QStringLiteral("Стекло"), QStringLiteral("Решетка"), QStringLiteral("Бруски"),
            QStringLiteral("Жалюзи")};
}
QStringList HandlePosHNames()
{
    return {QStringLiteral("центр"), QStringLiteral("слева"), QStringLiteral("справа")};
}
QStringList HandlePosVNames()
{
    return {QStringLiteral("центр"), QStringLiteral("сверху"), QStringLiteral("снизу")};
}
QStringList HandleOrientationNames()
{
    return {QStringLiteral("горизонтальная"), QStringLiteral("вертикальная")};
}

double QuarterCircleWidthCm(double radiusCm)
{
    // Arc length of a quarter circle: a radius of 38.2 gives about 60.0.
    return 2 * std::numbers::pi * radiusCm / 4;
}

double QuarterCircleRadiusCm(double widthMm)
{
    // Inverse of QuarterCircleWidthCm, rounded to 0.1 cm: a 600 mm width gives 600/15.70796 =
    // 38.197, shown as 38.2.
    return app::RoundHalfEven(widthMm / 15.70796 * 10) / 10.0;
}

FrontDialogFields FieldsFromFront(scene::Scene &scene, int record, const std::vector<HandleKind> &kinds)
{
    FrontDialogFields f;
    if (!isFront(scene, record)) return f;
    const scene::SceneObj &o = obj(scene, record);
    f.height = cm(o.Height);
    f.width = cm(o.Width);
    f.depth = cm(o.Depth);
    if (const scene::FrontRec *fr = frontEntry(scene, record)) {
        f.rounded = fr->Radius != 0;
        // A front with square corners shows the radius worked from its width as the suggested
        // value.
        f.radius = f.rounded ? cm(fr->Radius) : QString::number(QuarterCircleRadiusCm(o.Width), 'f', 1);
        f.insert = fr->InsertKind != 0;
        // InsertKind 1..4 maps to list index 0..3, and values out of range are clamped.
        f.insertIndex = f.insert ? std::clamp(int(fr->InsertKind) - 1, 0, 3) : 0;
        f.unsizableByWidth = fr->UnsizableByWidth;
    }
    const int e = FindDHand(scene, record, true);
    f.handle = e >= 0;
    if (e >= 0) {
        const scene::HandleRec &h = scene.Handles[size_t(e)];
        f.handleKindIndex = 0;
        // An unknown HandleType leaves the first kind selected; among duplicate numbers the last
        // match wins.
        for (size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].Nr == h.HandleType) f.handleKindIndex = int(k);
        f.posH = std::clamp(int(h.PosX), 0, 2);
        f.posV = std::clamp(int(h.PosY), 0, 2);
        f.vertical = h.Vertical;
    }
    return f;
}

FrontDialogResult MakeFrontFromDialog(scene::Scene &scene, const FrontDialogFields &fields,
                                      const FrontDialogInput &in)
{
    FrontDialogResult r;
    // Fields are in cm, and multiplying by 10 gives mm, so 60.5 becomes 605.
    const double H = ReadTypedNumber(fields.height) * 10;
    const double W = ReadTypedNumber(fields.width) * 10;
    const double D = ReadTypedNumber(fields.depth) * 10;
    if (H <= 0 || W <= 0 || D <= 0) {
        r.message = QStringLiteral("Высота, ширина и толщина фасада должны быть больше нуля");
        return r;
    }
    const double radius = fields.rounded ? ReadTypedNumber(fields.radius) * 10 : 0;
    const bool editing = isFront(scene, in.record);

    DoFrontArgs a;
    a.Insert = fields.insert;
    a.Plain = !fields.insert;
    a.InsertKind = fields.insert ? std::clamp(fields.insertIndex, 0, 3) + 1 : InsertNone;
    // A front with an insert is milled by the suite's insert design, a plain front by hndFront.
    a.Design = fields.insert ? in.suite.hndFrontWthInsert : in.suite.hndFront;
    a.H = H;
    a.W = W;
    a.D = D;
    a.Radius = radius;
    a.Batch = true;
    a.Owner = -1;
    a.BackFace = false;
    a.UnsizableByWidth = fields.unsizableByWidth;
    // The turn is put back below rather than by RoundFaces, so that the handle turns with it.
    a.Turn = 0;

    int turn = 0;
    int oldX = 0, oldY = 0, oldZ = 0;
    if (editing) {
        const scene::SceneObj &o = obj(scene, in.record);
        turn = o.turnDegrees();
        oldX = o.X;
        oldY = o.Y;
        oldZ = o.Z;
        a.Record = in.record;
        a.X = o.X;
        a.Z = o.Z;
        // Scene Y points down, so the height is the negated Y in cm: Y = -850 gives 85.
        a.PlaceHeightCm = a.HeightPosCm = -o.Y / 10.0;
        a.PenColor = o.DrawColor;
        a.Color = a.FilColor = o.Color;
    } else {
        a.Record = -1;
        // Half the width is added to the given point: 100 with W = 400 gives 300.
        a.X = in.pointX + W / 2;
        a.Z = 0;
        const double y = in.pointY + H; // scene Y points down: the base lies H below the corner
        a.PlaceHeightCm = a.HeightPosCm = -y / 10.0;
        a.Color = a.FilColor = in.suite.FrontColor;
    }

    cMakeFront maker;
    const int front = maker.DoFront(scene, a);
    if (front < 0) return r;
    r.front = front;

    int handle = -1;
    // Read before the handle is made, so the notification below can tell a renewed handle from a
    // new one.
    const bool hadHandle = FindDHand(scene, front, false) >= 0;
    if (fields.handle) {
        MakeDHandArgs h;
        const int k = fields.handleKindIndex;
        const bool firstKind = k <= 0;
        // Kind index 0 takes the suite's dhandlebig; any other index takes dhandlelittle.
        h.ObjectNr = firstKind ? in.suite.dhandlebig : in.suite.dhandlelittle;
        // Without a matching kinds entry, the number falls back to the index plus one.
        h.HandleType = k >= 0 && k < int(in.kinds.size()) ? in.kinds[size_t(k)].Nr : k + 1;
        h.PosX = std::clamp(fields.posH, 0, 2);
        h.RawPosX = h.PosX;
        h.PosY = std::clamp(fields.posV, 0, 2);
        h.OffsetX = HandleOffset;
        h.OffsetY = HandleOffset;
        h.Front = front;
        h.PenColor = obj(scene, front).DrawColor;
        h.Vertical = fields.vertical;
        h.NoPrice = true;
        handle = MakeDHand(scene, h);
    } else if (const int old = FindDHand(scene, front, false); old >= 0) {
        scene.DeleteObj(old);
    }
    r.handle = handle;
    if (radius != 0) maker.RoundFaces(scene);

    scene::SelectOnly(scene, front);
    if (handle >= 0) obj(scene, handle).Selected = true;
    if (editing && turn != 0) {
        scene::RedefinePlanSelFrame(scene);
        // The turn is applied again to the selection, which holds the front and its handle, so
        // both turn together.
        scene::TurnSelection(scene, turn);
        // The turn went about the centre of the selection; the front's reference point stays.
        const scene::SceneObj &o = obj(scene, front);
        // The gap between the old and the new reference point is applied to both records, so they
        // keep their places relative to each other.
        const int dx = oldX - o.X, dy = oldY - o.Y, dz = oldZ - o.Z;
        shift(scene, front, dx, dy, dz);
        shift(scene, handle, dx, dy, dz);
    }
    // Views are told once per record, after every change to the geometry is done.
    if (editing)
        scene.NotifyMeshChanged(front);
    else
        scene.NotifyAppended(front);
    if (handle >= 0) {
        if (hadHandle)
            scene.NotifyMeshChanged(handle);
        else
            scene.NotifyAppended(handle);
    }
    scene.MaketModified = true;
    r.placeNew = !editing;
    r.ok = true;
    return r;
}

} // namespace geometry
