// The program's makers behind the maket loader: the board maker, the front maker, the handle
// placer and the line renderer's sketch preparation, with the database as the source of facade
// designs and handle catalogue entries.

#include "maketloader.h"

#include "boardmaker.h"
#include "cmakefront.h"
#include "database.h"
#include "settings.h"
#include "utilities.h"

#include "calcobj.h"
#include "dhands.h"
#include "frontdesignstore.h"
#include "scene.h"

namespace geometry
{

namespace
{

// A facade design from hndFront and its CutterPath points, read through cursors of their own so
// that the shared cursors stay where the loader left them.
std::optional<FrontDesign> designFromDatabase(int nr)
{
    db::Database *d = db::current();
    if (!d) return std::nullopt;
    std::unique_ptr<db::Recordset> h = d->query(
        QStringLiteral(
            "select Name, dLeft, dTop, HeightFil, DepthFil, havecenterfil, dCenterFil, HeightCenterFil, "
            "FixHorVxsStart, FixHorVxsEnd, FixVerVxsStart, FixVerVxsEnd from hndFront where Nr=?"),
        {nr});
    if (h->eof()) return std::nullopt;
    auto D = [&](int c) { return app::NzD(h->value(c)); };
    FrontDesign fd;
    fd.Nr = nr;
    fd.Name = app::NzS(h->value(0));
    fd.dLeft = D(1);
    fd.dTop = D(2);
    fd.HeightFil = D(3);
    fd.DepthFil = D(4);
    fd.HaveCenterFil = app::NzL(h->value(5)) != 0;
    fd.dCenterFil = D(6);
    fd.HeightCenterFil = D(7);
    fd.FixHorVxsStart = int(D(8));
    fd.FixHorVxsEnd = int(D(9));
    fd.FixVerVxsStart = int(D(10));
    fd.FixVerVxsEnd = int(D(11));
    std::unique_ptr<db::Recordset> c =
        d->query(QStringLiteral("select X, Y from CutterPath where Nr=? order by rowid"), {nr});
    for (; !c->eof(); c->moveNext())
        fd.Path.push_back({app::NzD(c->value(0)), app::NzD(c->value(1))});
    return fd;
}

class ProgramMakers : public MaketMakers
{
public:
    ProgramMakers()
    {
        if (!frontDesignSource()) setFrontDesignSource(&designFromDatabase);
        setHandleCatalogLookup(&FrontDesignStore::handleEntry);
    }

    int makeBoard(scene::Scene &scene, const BoardRequest &r) override
    {
        MakeBoardArgs a;
        a.corners.s = r.s;
        a.corners.a = r.a;
        a.corners.r = r.r;
        a.corners.Radius = r.radius;
        a.length = r.length / 10.0;
        a.width = r.width / 10.0;
        a.thickness = r.thickness / 10.0;
        a.placeHeight = -r.y / 10.0;
        a.heightPos = -r.y / 10.0;
        a.color = r.colour;
        a.penColor = r.pen;
        a.turn = r.turn;
        a.x = r.x;
        a.z = r.z;
        a.record = -1;
        a.batch = true;
        a.kind = r.kind;
        a.owner = r.owner;
        return MakeBoard(scene, a);
    }

    void standUpright(scene::Scene &scene, int index) override { StandUpright(scene, index, true); }

    int doFront(scene::Scene &scene, const FrontRequest &r) override
    {
        DoFrontArgs a;
        a.Design = r.processing;
        a.Plain = r.plain;
        a.Insert = !r.plain;
        a.InsertKind = r.insertKind;
        a.H = r.height;
        a.W = r.width;
        a.D = r.depth;
        a.Radius = r.radius;
        a.Color = r.colour;
        a.FilColor = r.filColour;
        a.PenColor = r.pen;
        a.PlaceHeightCm = -r.y / 10.0;
        a.HeightPosCm = -r.y / 10.0;
        a.Turn = 0;
        a.X = r.x;
        a.Z = r.z;
        a.Record = -1;
        a.Batch = true;
        a.Owner = r.owner;
        a.BackFace = r.backFace;
        a.UnsizableByWidth = r.unsizableByWidth;
        return m_front.DoFront(scene, a);
    }

    int makeDHand(scene::Scene &scene, const HandleRequest &r) override
    {
        if (handleBasePath() != scene.session().BasePath) setHandleBasePath(scene.session().BasePath);
        MakeDHandArgs a;
        a.ObjectNr = r.place.object;
        a.HandleType = r.place.handleType;
        a.PosX = r.place.posX;
        a.OffsetX = r.place.sideOffset;
        a.PosY = r.place.posY;
        a.OffsetY = r.place.topOffset;
        a.Front = r.front;
        a.PenColor = r.pen;
        a.Vertical = r.place.vertical;
        a.NoPrice = r.noPrice;
        a.RawPosX = r.rawPosX;
        return MakeDHand(scene, a);
    }

    void roundFaces(scene::Scene &scene, int frontIndex) override
    {
        if (m_front.record() == frontIndex) m_front.RoundFaces(scene);
    }

    void calcObj(scene::Scene &scene, std::int32_t object, int model, int head, int suite) override
    {
        scene::CalcObj(scene, object, model, head, suite, scene.session().BasePath);
    }

private:
    cMakeFront m_front;
};

} // namespace

MaketMakers *ProgramMaketMakers()
{
    static ProgramMakers makers;
    return &makers;
}

} // namespace geometry
