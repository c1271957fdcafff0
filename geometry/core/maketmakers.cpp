// The program's makers behind the maket loader: the board maker, the front maker, the handle
// placer and the line renderer's sketch preparation; facade designs and handle catalogue entries
// come from the database of the scene's workspace.

#include "maketloader.h"

#include "boardmaker.h"
#include "cmakefront.h"
#include "settings.h"
#include "utilities.h"

#include "calcobj.h"
#include "dhands.h"
#include "scene.h"

namespace geometry
{

namespace
{

// ProgramMakers implements MaketMakers by copying each loader request into the argument record of
// the matching maker. One cMakeFront is kept across calls so roundFaces can reach the front that
// doFront built last.
class ProgramMakers : public MaketMakers
{
public:
    int makeBoard(scene::Scene &scene, const BoardRequest &r) override
    {
        MakeBoardArgs a;
        a.corners.s = r.s;
        a.corners.a = r.a;
        a.corners.r = r.r;
        a.corners.Radius = r.radius;
        // Lengths and the height are divided by 10 before they reach the board maker, so a length
        // of 720 becomes 72.0.
        a.length = r.length / 10.0;
        a.width = r.width / 10.0;
        a.thickness = r.thickness / 10.0;
        // The request's y is negated and scaled the same way for both height fields: y = -150
        // gives 15.0.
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
        // Insert is always the opposite of Plain, so a request selects exactly one of the two
        // front styles.
        a.Insert = !r.plain;
        a.InsertKind = r.insertKind;
        // Front sizes are passed as given, unlike the height fields, which are divided by 10
        // below.
        a.H = r.height;
        a.W = r.width;
        a.D = r.depth;
        a.Radius = r.radius;
        a.Color = r.colour;
        a.FilColor = r.filColour;
        a.PenColor = r.pen;
        a.PlaceHeightCm = -r.y / 10.0;
        a.HeightPosCm = -r.y / 10.0;
        // A front from a request is built with turn 0, while a board takes the request's turn.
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
        // This does nothing unless the record held by the front maker equals frontIndex. Rounding
        // therefore has to follow the doFront call that built that front.
        if (m_front.record() == frontIndex) m_front.RoundFaces(scene);
    }

    void calcObj(scene::Scene &scene, std::int32_t object, int model, int head, int suite) override
    {
        // The calculation also gets the base path from the scene's session.
        scene::CalcObj(scene, object, model, head, suite, scene.session().BasePath);
    }

private:
    cMakeFront m_front;
};

} // namespace

std::unique_ptr<MaketMakers> ProgramMaketMakers()
{
    // Each call returns a fresh instance with its own front maker, so makers share no front state.
    return std::make_unique<ProgramMakers>();
}

} // namespace geometry
