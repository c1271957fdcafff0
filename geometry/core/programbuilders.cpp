#include "programbuilders.h"

#include "deskrec.h"

#include "boardmaker.h"
#include "codes.h"
#include "dhands.h"
#include "lldraw.h"
#include "maketloader.h"
#include "scene.h"
#include "utilities.h"
#include "viewtransform.h"
#include "xobject.h"

#include <cmath>

namespace geometry
{

ProgramBuilders::ProgramBuilders(MaketMakers *makers)
    : m_own(makers ? nullptr : ProgramMaketMakers()), m_makers(makers ? makers : m_own.get())
{
}

ProgramBuilders::~ProgramBuilders() = default;

scene::BuildResult ProgramBuilders::loadObject(scene::Scene &scene, int objectNr, int modelType,
                                               const scene::Placement &at)
{
    if (modelType == scene::ModelXFile) {
        // A catalogue insertion takes the model's own mounting height, as a cabinet does.
        scene::Placement x = at;
        x.placeHeight = ModelPlaceHeight;
        return LoadXObject(scene, objectNr, x);
    }
    // What the makers report on their own is gathered with the loader's reason.
    MaketBuildOptions options;
    options.makers = m_makers;
    app::BeginErrorCollection();
    scene::BuildResult r = LoadCatalogueObject(scene, objectNr, at, options);
    const QString reported = app::EndErrorCollection();
    if (r.notice && !r.ok()) r.reason.clear(); // nothing to build for this object: nothing to say
    if (!reported.isEmpty())
        r.reason = r.reason.isEmpty() ? reported : r.reason + QLatin1Char('\n') + reported;
    return r;
}

scene::BuildResult ProgramBuilders::openModel(scene::Scene &scene, int modelNr)
{
    app::BeginErrorCollection();
    scene::BuildResult r = OpenMaketModel(scene, modelNr, m_makers);
    const QString reported = app::EndErrorCollection();
    if (!reported.isEmpty())
        r.reason = r.reason.isEmpty() ? reported : r.reason + QLatin1Char('\n') + reported;
    return r;
}

void ProgramBuilders::composeArticle(scene::Scene &scene, int index)
{
    ComposeArt(scene, index);
}

// The board takes the default thickness of its kind and the suite's frame colour; it lies in the
// drawn rectangle of its view: back panels behind the body, everything else from the front plane.
scene::BuildResult ProgramBuilders::makeBoard(scene::Scene &scene, const scene::PartRect &part)
{
    const QRectF &r = part.rectMm;
    const int kind = part.kind;
    const int dimension = part.dimension;
    const double thickness = kind == scene::KindBack ? 0.4 : 1.6; // cm
    MakeBoardArgs a;
    a.length = r.width() / 10.0;
    a.width = r.height() / 10.0;
    a.thickness = thickness;
    a.kind = kind;
    const std::int32_t frame = scene.session().SuiteParams.FrameColor;
    a.color = frame != 0 ? frame : 0xC8D8E8;
    a.batch = true;
    try {
        const int i = MakeBoard(scene, a);
        if (dimension != scene::ViewPlan) StandUpright(scene, i, true);
        if (dimension == scene::ViewLeft || dimension == scene::ViewRight) TurnRecord(scene, i, 90);
        scene::SceneObj &o = scene.SceneObjs[size_t(i)];
        const MeshBox b = FacesBox(o);
        double minZ = 0;
        if (kind == scene::KindBack) {
            for (const scene::SceneObj &p : scene.SceneObjs)
                if (&p != &o && !p.Deleted && !p.Faces.empty()) minZ = std::max(minZ, p.Z + FacesBox(p).maxZ);
        }
        double tx = 0, ty = 0, tz = 0; // the minimum corner the box should get
        if (dimension == scene::ViewPlan) {
            tx = r.left();
            tz = r.top();
            ty = -(b.maxY - b.minY);
        } else if (dimension == scene::ViewFront) {
            tx = r.left();
            ty = -r.bottom();
            tz = kind == scene::KindBack ? minZ : 0;
        } else {
            tz = dimension == scene::ViewLeft ? r.left() : -r.right();
            ty = -r.bottom();
            tx = 0;
        }
        o.X = int(std::lround(tx - b.minX));
        o.Y = int(std::lround(ty - b.minY));
        o.Z = int(std::lround(tz - b.minZ));
        o.PlaceHeight = float(-o.Y);
        o.Selected = true;
        scene.NotifyAppended(i);
        scene.MaketModified = true;
        return {i, QString()};
    } catch (const BoardError &e) {
        return {-1, e.message()};
    }
}

void ProgramBuilders::reselectHandles(scene::Scene &scene)
{
    ReselectDoorHandles(scene);
}

std::unique_ptr<scene::ItemDrawing> ProgramBuilders::newItemDrawing(scene::Scene &scene)
{
    auto drawing = std::make_unique<LlDrawing>(scene);
    // A plinth snapped to a worktop's processed front corner follows the processing.
    drawing->worktopCorner = [](const scene::Scene &s, int record, int k, int &kind, double &size) {
        if (record < 0 || record >= s.SceneCount() || k < 0 || k > 3) return false;
        const int entry = s.SceneObjs[size_t(record)].SubIndex;
        if (entry < 0 || entry >= int(s.Desks.size())) return false;
        kind = s.Desks[size_t(entry)].s[size_t(k)];
        size = s.Desks[size_t(entry)].r[size_t(k)];
        return true;
    };
    return drawing;
}

} // namespace geometry
