/*
 * These functions turn the scene's live boards, back panels and fronts into ObjModelPart rows and
 * write them, with the maket's overall sizes, under an objmodel header. StoreMaket collects the
 * rows and the bounding box before it opens the transaction, so an empty maket is refused before
 * anything is written. It then writes the header, sizes, parts and recalculation mark inside one
 * db::Transaction and commits as its last database step. The caller's header and the scene's
 * modified flag are updated only after that commit.
 */
#include "maketstore.h"

#include "boardmaker.h"
#include "boardshape.h"
#include "database.h"
#include "dhands.h"
#include "frontrec.h"
#include "handlerec.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace geometry
{

namespace
{

bool isMaketPart(const scene::SceneObj &o)
{
    // Both MaketPartsFromScene and MaketSizeFromScene filter with this test, so the stored rows
    // and the stored sizes cover the same objects.
    return !o.Deleted &&
           (o.Kind == scene::KindBody || o.Kind == scene::KindBack || o.Kind == scene::KindFront);
}

QVariant flag(bool on)
{
    return QVariant(on);
}

} // namespace

std::vector<MaketPartRow> MaketPartsFromScene(scene::Scene &scene)
{
    std::vector<MaketPartRow> rows;
    // The loop runs by index because FindDHand needs the scene index of the front.
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        if (!isMaketPart(o)) continue;
        MaketPartRow p;
        p.Width = float(o.Width);
        p.Height = float(o.Height);
        p.Depth = float(o.Depth);
        p.X = float(o.X);
        p.Y = float(o.Y);
        p.Z = float(o.Z);
        // The integer % keeps the sign, so -450 is stored as -90, not 270.
        p.Angle = float(o.turnDegrees() % 360);
        if (o.Kind == scene::KindFront) {
            p.Type = QStringLiteral("f");
            // When SubIndex is out of range, the shape fields keep their zero defaults and the row
            // is still written.
            if (o.SubIndex >= 0 && o.SubIndex < int(scene.Fronts.size())) {
                const scene::FrontRec &f = scene.Fronts[size_t(o.SubIndex)];
                p.Radius = f.Radius;
                p.insertion = f.InsertKind;
                p.UnsizableByWidth = f.UnsizableByWidth;
            }
            // A negative result means no handle: HasHandle stays false and Nulls are written for
            // the dh* columns.
            const int e = FindDHand(scene, i, true);
            if (e >= 0) {
                const scene::HandleRec &h = scene.Handles[size_t(e)];
                p.HasHandle = true;
                // The raw code, not the placed one: a suite that centres handles would otherwise
                // lose the maket's own choice.
                p.dhposx = h.RawPosX;
                p.dhposy = h.PosY;
                p.dhovert = h.Vertical;
                p.dhandletype = h.HandleType;
            }
        } else {
            // A board that is not a back panel is written with an empty Type.
            p.Type = o.Kind == scene::KindBack ? QStringLiteral("b") : QString();
            p.rotx = o.RotX;
            p.ColorAs = o.ColorAs;
            if (o.SubIndex >= 0 && o.SubIndex < int(scene.BoardShapes.size())) {
                const scene::BoardShape &b = scene.BoardShapes[size_t(o.SubIndex)];
                p.s = b.s;
                p.a = b.a;
                p.r = b.r;
                p.Radius = b.Radius;
            }
        }
        rows.push_back(p);
    }
    return rows;
}

MaketSize MaketSizeFromScene(scene::Scene &scene)
{
    constexpr double big = std::numeric_limits<double>::max();
    // Starting at the extreme values lets the first vertex set both bounds. With no vertex at all,
    // min stays above max and the sizes stay 0.
    double minX = big, minY = big, minZ = big, maxX = -big, maxY = -big, maxZ = -big;
    for (const scene::SceneObj &o : scene.SceneObjs) {
        if (!isMaketPart(o)) continue;
        for (const scene::ObjFace &f : o.Faces)
            for (const scene::Vec3f &v : f.V) {
                // Face vertices are relative to the object, so adding X, Y and Z puts them in
                // scene coordinates.
                minX = std::min(minX, double(o.X + v.x));
                maxX = std::max(maxX, double(o.X + v.x));
                minY = std::min(minY, double(o.Y + v.y));
                maxY = std::max(maxY, double(o.Y + v.y));
                minZ = std::min(minZ, double(o.Z + v.z));
                maxZ = std::max(maxZ, double(o.Z + v.z));
            }
    }
    MaketSize s;
    if (minX > maxX) return s;
    // For example, X running from 0 to 599.6 gives a width of 600.
    s.Width = int(app::RoundHalfEven(maxX - minX));
    s.Height = int(app::RoundHalfEven(maxY - minY));
    s.Depth = int(app::RoundHalfEven(maxZ - minZ));
    return s;
}

qint64 StoreMaket(scene::Scene &scene, ModelHeader &header, bool asNew)
{
    db::Database *d = &scene.workspace().database();
    const std::vector<MaketPartRow> rows = MaketPartsFromScene(scene);
    // The error is thrown before the transaction opens, so nothing has been written at this point.
    if (rows.empty()) throw std::runtime_error("В макете нет ни одной детали");
    const MaketSize size = MaketSizeFromScene(scene);

    // The code works on a copy forced to Type 1. The caller's header receives the new Nr only
    // after the commit.
    ModelHeader h = header;
    h.Type = 1;
    db::Transaction tr(*d);
    const qint64 nr = StoreModelHeader(*d, h, asNew);
    d->execute(QStringLiteral("update objmodel set Height = ?, Width = ?, Depth = ? where Nr = ?"),
               {size.Height, size.Width, size.Depth, nr});
    // Every old part of the model is deleted and all parts are rewritten, so a part removed from
    // the scene disappears from the model.
    d->execute(QStringLiteral("delete from ObjModelPart where Model = ?"), {nr});
    const QString insert = QStringLiteral(
        "insert into ObjModelPart (Model, Type, Width, Height, Depth, X, Y, Z, Angle, Radius, rotx, s0, s1, "
        "s2, s3, "
        "a0, a1, a2, a3, r0, r1, r2, r3, ColorAs, insertion, UnsizableByWidth, dhposx, dhposy, dhovert, "
        "dhandletype) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const MaketPartRow &p : rows) {
        const bool front = p.Type == QLatin1String("f");
        // Values must follow the column order: 11 here, 12 for the shape, 3 more, then 4 for the
        // handle, which makes 30 to match the placeholders.
        QVariantList v{nr,  p.Type, p.Width, p.Height, p.Depth,     p.X,
                       p.Y, p.Z,    p.Angle, p.Radius, flag(p.rotx)};
        for (int k = 0; k < 4; ++k)
            v << int(p.s[size_t(k)]);
        for (int k = 0; k < 4; ++k)
            v << p.a[size_t(k)];
        for (int k = 0; k < 4; ++k)
            v << p.r[size_t(k)];
        // UnsizableByWidth is stored as true only for fronts.
        v << p.ColorAs << p.insertion << flag(front && p.UnsizableByWidth);
        // Without a handle, four typed int Nulls keep the count at 30.
        if (p.HasHandle)
            v << p.dhposx << p.dhposy << flag(p.dhovert) << p.dhandletype;
        else
            v << QVariant(QMetaType::fromType<int>()) << QVariant(QMetaType::fromType<int>())
              << QVariant(QMetaType::fromType<int>()) << QVariant(QMetaType::fromType<int>());
        d->execute(insert, v);
    }
    // Catalogue objects built on this model redraw their sketches on their next insertion.
    d->execute(QStringLiteral("update object set NeedReCalc = ? where Model = ?"), {true, nr});
    tr.commit();
    header = h;
    scene.MaketModified = false;
    return nr;
}

} // namespace geometry
