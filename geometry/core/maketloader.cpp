#include "maketloader.h"

#include "database.h"
#include "frontrec.h"
#include "handlerec.h"
#include "scene.h"
#include "startup.h"
#include "turn.h"
#include "utilities.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace geometry
{

namespace
{

MaketHost g_silentHost;
MaketHost *g_host = nullptr;
MaketMakers *g_makers = nullptr;

const QString kErr = QStringLiteral("Загрузка шкафа: ");

// Switches a shared cursor to the index a search needs and back to its resting index afterwards,
// keeping the record the search found.
class IndexScope
{
public:
    IndexScope(db::Cursor &c, const QString &index) : m_c(c), m_old(c.index())
    {
        if (m_old.compare(index, Qt::CaseInsensitive) != 0) m_c.setIndex(index);
    }
    ~IndexScope()
    {
        if (m_c.index().compare(m_old, Qt::CaseInsensitive) == 0) return;
        const bool onRecord = !m_c.noMatch() && !m_c.eof() && !m_c.bof();
        qint64 bm = 0;
        try {
            if (onRecord) bm = m_c.bookmark();
            m_c.setIndex(m_old);
            if (onRecord) m_c.setBookmark(bm);
        } catch (...) {
        }
    }

private:
    db::Cursor &m_c;
    QString m_old;
};

bool isNull(const QVariant &v)
{
    return v.isNull() || !v.isValid();
}
float F(const db::Cursor &c, const char *f)
{
    return float(app::NzD(c.value(QLatin1String(f))));
}
qint64 L(const db::Cursor &c, const char *f)
{
    return app::NzL(c.value(QLatin1String(f)));
}
bool B(const db::Cursor &c, const char *f)
{
    return app::NzL(c.value(QLatin1String(f))) != 0;
}
QString S(const db::Cursor &c, const char *f)
{
    return app::NzS(c.value(QLatin1String(f)));
}
int R(double v)
{
    return int(app::RoundHalfEven(v));
}

// One ObjModelPart row as the loader reads it.
struct MaketPart {
    QString type;
    float width = 0, height = 0, depth = 0;
    float x = 0, y = 0, z = 0, angle = 0, radius = 0;
    bool rotx = false;
    std::array<std::uint8_t, 4> s{};
    std::array<float, 4> a{}, r{};
    int colorAs = 0;
    int insertion = 0;
    bool unsizableByWidth = false;
    bool hasHandle = false;
    int dhposx = 0, dhposy = 0;
    bool dhovert = false;
    int dhandletype = 0;
    bool isFront() const { return type.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0; }
    bool isBack() const { return type.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0; }
};

// One query rather than a cursor walk: a cabinet's parts are read on every insertion.
std::vector<MaketPart> readParts(int model)
{
    std::vector<MaketPart> parts;
    std::unique_ptr<db::Recordset> rs = db::current()->query(
        QStringLiteral(
            "select Type, Width, Height, Depth, X, Y, Z, Angle, Radius, rotx, s0, s1, s2, s3, a0, a1, a2, "
            "a3, r0, r1, r2, r3, ColorAs, insertion, UnsizableByWidth, dhposx, dhposy, dhovert, "
            "dhandletype from ObjModelPart where Model=? order by rowid"),
        {model});
    for (; !rs->eof(); rs->moveNext()) {
        int c = 0;
        auto next = [&]() { return rs->value(c++); };
        auto f = [&]() { return float(app::NzD(next())); };
        MaketPart p;
        p.type = app::NzS(next()).trimmed();
        p.width = f();
        p.height = f();
        p.depth = f();
        p.x = f();
        p.y = f();
        p.z = f();
        p.angle = f();
        p.radius = f();
        p.rotx = app::NzL(next()) != 0;
        for (int k = 0; k < 4; ++k)
            p.s[size_t(k)] = std::uint8_t(app::NzL(next()));
        for (int k = 0; k < 4; ++k)
            p.a[size_t(k)] = f();
        for (int k = 0; k < 4; ++k)
            p.r[size_t(k)] = f();
        p.colorAs = int(app::NzL(next()));
        p.insertion = int(app::NzL(next()));
        p.unsizableByWidth = app::NzL(next()) != 0;
        const QVariant px = next(), py = next();
        p.hasHandle = !isNull(px) && !isNull(py);
        p.dhposx = int(app::NzL(px));
        p.dhposy = int(app::NzL(py));
        p.dhovert = app::NzL(next()) != 0;
        p.dhandletype = int(app::NzL(next()));
        parts.push_back(p);
    }
    return parts;
}

scene::SceneObj &obj(scene::Scene &scene, int i)
{
    return scene.SceneObjs[size_t(i)];
}

// The Art of a palette colour, or nothing when the number is not positive or not found.
std::optional<QString> colourArt(qint64 nr)
{
    if (nr <= 0) return std::nullopt;
    db::Cursor &c = db::Tb(QStringLiteral("palcolor"));
    IndexScope scope(c, QStringLiteral("nr"));
    c.seek(QStringLiteral("="), nr);
    if (c.noMatch()) return std::nullopt;
    return S(c, "Art");
}

QString colourCode(qint64 nr)
{
    const std::optional<QString> art = colourArt(nr);
    return art ? QStringLiteral(".") + ArtOrStar(*art) : QStringLiteral(".*");
}

// Reads the prepared sketch rows of a catalogue object into a head's views; false when the
// object has none.
bool readSketch(std::int32_t object, scene::SceneObj &head)
{
    std::unique_ptr<db::Recordset> rs = db::current()->query(
        QStringLiteral("select Side, StX, StY, enx, eny from ObjLine where Model=? order by Side, rowid"),
        {object});
    int side = -1;
    bool any = false;
    for (; !rs->eof(); rs->moveNext()) {
        any = true;
        const int s = int(app::NzL(rs->value(0)));
        if (s < 0 || s >= scene::ViewCount) continue;
        if (s != side) {
            side = s;
            head.Views[size_t(s)].clearLines();
        }
        head.Views[size_t(s)].addLine(float(app::NzD(rs->value(1))), -float(app::NzD(rs->value(2))),
                                      float(app::NzD(rs->value(3))), -float(app::NzD(rs->value(4))));
    }
    return any;
}

class MissingMakers : public MaketMakers
{
    [[noreturn]] static void fail() { throw std::runtime_error("построители деталей не подключены"); }

public:
    int makeBoard(scene::Scene &, const BoardRequest &) override { fail(); }
    void standUpright(scene::Scene &, int) override { fail(); }
    int doFront(scene::Scene &, const FrontRequest &) override { fail(); }
    int makeDHand(scene::Scene &, const HandleRequest &) override { fail(); }
    void roundFaces(scene::Scene &, int) override { fail(); }
    void calcObj(scene::Scene &, std::int32_t, int, int, int) override { fail(); }
};

// Groups the dozens of statements of one load under one transaction, so the database file is
// locked once per cabinet rather than once per statement. Whatever the load wrote (the sketch
// rows of a first insertion) is kept even when the load fails later.
class StatementBatch
{
public:
    StatementBatch()
    {
        db::Database *d = db::current();
        if (d && !d->inTransaction()) {
            try {
                d->beginTransaction();
                m_db = d;
            } catch (const db::DbError &) {
            }
        }
    }
    ~StatementBatch()
    {
        if (!m_db) return;
        try {
            m_db->commit();
        } catch (const db::DbError &) {
            try {
                m_db->rollback();
            } catch (const db::DbError &) {
            }
        }
    }

private:
    db::Database *m_db = nullptr;
};

// Keeps the busy pointer on for the duration of a load.
struct BusyScope {
    BusyScope() { maketHost().setBusy(true); }
    ~BusyScope() { maketHost().setBusy(false); }
};

} // namespace

MaketMakers *ProgramMaketMakers(); // maketmakers.cpp

void SetMaketHost(MaketHost *host)
{
    g_host = host;
}
MaketHost &maketHost()
{
    return g_host ? *g_host : g_silentHost;
}

void SetMaketMakers(MaketMakers *makers)
{
    g_makers = makers;
}
MaketMakers &maketMakers()
{
    if (g_makers) return *g_makers;
    if (MaketMakers *m = ProgramMaketMakers()) return *m;
    static MissingMakers missing;
    return missing;
}

bool LoadMaket(scene::Scene &scene, std::int32_t objectNr, float x, float y, float z, float placeHeight,
               float angle, bool fromOrder, const OrderObjColours *order)
{
    BusyScope busy;
    StatementBatch batch;
    MaketHost &host = maketHost();
    const bool ctr = scene.CtrMode();
    try {
        // ---- the catalogue object, its group and suite
        int suite = 0;
        bool dynamicArts = false;
        QString groupArt, groupName, objArt, objName, typeName;
        int objType = 0;
        bool needReCalc = false;
        bool groupNameSet = false;
        scene::RgbLong drawColor = 0x808080;
        int model = objectNr;
        app::SuiteParamsRec params = scene.session().SuiteParams;
        if (!ctr) {
            db::Cursor &o = db::Tb(QStringLiteral("object"));
            {
                IndexScope scope(o, QStringLiteral("nr"));
                o.seek(QStringLiteral("="), objectNr);
                if (o.noMatch()) {
                    app::ReportError(kErr + QStringLiteral("объект # %1 не найден").arg(objectNr));
                    return false;
                }
            }
            const qint64 grp = L(o, "Grp");
            objType = int(L(o, "Type"));
            objArt = S(o, "Art");
            objName = S(o, "Name");
            needReCalc = B(o, "NeedReCalc");
            const QVariant modelValue = o.value(QStringLiteral("Model"));
            const std::int32_t defColor = std::int32_t(L(o, "defaultcolor"));
            const std::int32_t defColorNr = std::int32_t(L(o, "defaultcolornr"));
            if (grp < 1) {
                if (objType == 7) {
                    params.FrameColor = defColor;
                    params.FrameColorNr = defColorNr;
                }
            } else {
                db::Cursor &g = db::Tb(QStringLiteral("ObjGroup"));
                IndexScope scope(g, QStringLiteral("nr"));
                g.seek(QStringLiteral("="), grp);
                if (g.noMatch()) {
                    app::ReportError(kErr + QStringLiteral("гарнитур # %1 не найден").arg(grp));
                    return false;
                }
                suite = int(L(g, "Suite"));
                dynamicArts = B(g, "dynamicarts");
                groupArt = S(g, "Art");
                const qint64 inGroup = L(g, "InGroup");
                if (inGroup > 0) {
                    g.seek(QStringLiteral("="), inGroup);
                    if (!g.noMatch()) {
                        groupName = S(g, "Name");
                        groupNameSet = true;
                    }
                } else {
                    groupName = S(g, "Name");
                    groupNameSet = true;
                }
                app::LoadSuiteParams(short(suite));
                params = scene.session().SuiteParams;
            }
            if (isNull(modelValue)) return false;
            model = int(app::NzL(modelValue));
            db::Cursor &t = db::Tb(QStringLiteral("objtype"));
            IndexScope scope(t, QStringLiteral("nr"));
            t.seek(QStringLiteral("="), objType);
            if (!t.noMatch()) {
                typeName = S(t, "Name");
                drawColor = scene::RgbLong(L(t, "Color"));
            }
        }

        // ---- the model header
        QString modelName;
        QVariant modelPlaceHeight;
        int dLeft = 0, dRight = 0, dBack = 0, orientation = 0;
        float mHeight = 0, mWidth = 0, mDepth = 0;
        {
            db::Cursor &m = db::Tb(QStringLiteral("objmodel"));
            IndexScope scope(m, QStringLiteral("nr"));
            m.seek(QStringLiteral("="), model);
            if (m.noMatch()) {
                app::ReportError(kErr + QStringLiteral("макет # %1 не найден").arg(model));
                return false;
            }
            modelName = S(m, "Name");
            const int mtype = int(L(m, "Type"));
            modelPlaceHeight = m.value(QStringLiteral("PlaceHeight"));
            if (mtype == 2 || mtype == 3) return false;
            dLeft = int(L(m, "dLeft"));
            dBack = int(L(m, "dBack"));
            dRight = int(L(m, "dRight"));
            orientation = int(L(m, "orientation"));
            mHeight = F(m, "Height");
            mWidth = F(m, "Width");
            mDepth = F(m, "Depth");
        }

        // ---- its parts
        const std::vector<MaketPart> parts = readParts(model);
        if (parts.empty()) {
            app::ReportError(kErr + QStringLiteral("элементы макета # %1 не найдены").arg(model));
            return false;
        }

        bool hasFront = false, hasGlassFront = false;
        for (const MaketPart &p : parts) {
            if (!p.isFront()) continue;
            hasFront = true;
            if (p.insertion == 1) {
                hasGlassFront = true;
                break;
            }
        }

        if (ctr) {
            host.setDesignCaption(QStringLiteral("Конструирование макетов: ") + modelName);
            scene.ClearScene();
        }

        // ---- colours: an order's stored colours replace the suite's for this object only
        HandlePrices handlePrices;
        const OrderObjColours noColours;
        if (fromOrder && objType != 7)
            ApplyOrderColours(params, order ? *order : noColours, hasFront, handlePrices);
        ColourInput ci;
        ci.fromOrder = fromOrder;
        ci.hasSuite = suite != 0;
        ci.hasFront = hasFront;
        ci.hasGlassFront = hasGlassFront;
        ci.order = order;
        const PartColours colours = ChoosePartColours(params, ci);

        // ---- the head
        int head = -1;
        if (!ctr) {
            head = scene.AppendObj();
            if (head < 0) throw std::runtime_error("сцена заполнена");
        }
        const int first = head >= 0 ? head : scene.SceneCount();

        MaketMakers &makers = maketMakers();
        bool angledCorner = false;
        int tiltPart = -1;
        for (const MaketPart &p : parts) {
            const scene::RgbLong pen =
                !ctr ? drawColor : (p.isBack() ? 0x808000 : (p.isFront() ? 0xC000C0 : -1));
            if (!p.isFront()) {
                const int colorAs = fromOrder ? 0 : p.colorAs;
                std::int32_t colour = 0, colourNr = 0;
                BoardColour(colours, colorAs, colour, colourNr);
                BoardRequest b;
                b.s = p.s;
                b.a = p.a;
                b.r = p.r;
                b.length = p.height;
                b.width = p.width;
                b.thickness = p.depth;
                b.radius = p.radius;
                b.x = p.x;
                b.y = p.y;
                b.z = p.z;
                b.colour = colour;
                b.pen = pen;
                b.turn = p.rotx ? 0 : p.angle;
                b.kind = p.isBack() ? scene::KindBack : scene::KindBody;
                b.owner = ctr ? -1 : head;
                const int i = makers.makeBoard(scene, b);
                if (i < 0) throw std::runtime_error("деталь не построена");
                if (p.rotx) {
                    makers.standUpright(scene, i);
                    if (p.angle != 0) {
                        scene::SelectOnly(scene, i);
                        scene::RedefinePlanSelFrame(scene);
                        scene::TurnSelection(scene, R(p.angle));
                    }
                } else if (std::find(p.s.begin(), p.s.end(), std::uint8_t(2)) != p.s.end()) {
                    angledCorner = true;
                }
                scene::SceneObj &r = obj(scene, i);
                r.X = R(p.x);
                r.Y = R(p.y);
                r.Z = R(p.z);
                if (ctr) {
                    scene.NotifyMoved(i);
                } else {
                    r.Suite = suite;
                    r.Parent = head;
                    r.IsPart = true;
                    if (r.Kind == scene::KindBody) r.ColorNr = colourNr;
                }
                r.ColorAs = std::uint8_t(colorAs);
                continue;
            }

            // a front
            const bool plain = p.insertion == 0;
            FrontRequest f;
            f.processing = FacadeProcessing(plain, p.height, p.width, params);
            f.plain = plain;
            f.insertKind = p.insertion;
            f.height = p.height;
            f.width = p.width;
            f.depth = p.depth;
            f.radius = p.radius;
            f.colour = plain ? colours.front : colours.glazed;
            f.filColour = colours.fil;
            f.pen = pen;
            f.x = p.x;
            f.y = p.y;
            f.z = p.z;
            f.owner = ctr ? -1 : head;
            f.backFace = true;
            f.unsizableByWidth = p.unsizableByWidth;
            const int fi = makers.doFront(scene, f);
            if (fi < 0) throw std::runtime_error("фасад не построен");
            if (!ctr) {
                scene::SceneObj &r = obj(scene, fi);
                r.Parent = head;
                r.Suite = suite;
                r.IsPart = true;
                r.Color = plain ? colours.front : colours.glazed;
                r.ColorNr = plain ? colours.frontNr : colours.glazedNr;
                if (r.SubIndex >= 0 && r.SubIndex < int(scene.Fronts.size()))
                    scene.Fronts[size_t(r.SubIndex)].FilColorNr = plain ? colours.filNr : params.GlassNr;
            }
            int hi = -1;
            if (p.hasHandle) {
                HandleRequest h;
                h.place = PlaceHandle(params, p.dhposx, p.dhposy, p.dhovert, p.dhandletype, handlePrices);
                h.rawPosX = p.dhposx;
                h.front = fi;
                h.pen = pen;
                h.noPrice = fromOrder;
                hi = makers.makeDHand(scene, h);
                if (hi >= 0) {
                    obj(scene, hi).Suite = suite;
                    if (fromOrder) obj(scene, hi).Price = h.place.price;
                }
                makers.roundFaces(scene, fi);
            }
            if (p.angle != 0) {
                scene::SelectOnly(scene, fi);
                if (hi >= 0) obj(scene, hi).Selected = true;
                scene::RedefinePlanSelFrame(scene);
                scene::TurnSelection(scene, R(p.angle));
                scene::SceneObj &r = obj(scene, fi);
                r.X = R(p.x);
                r.Y = R(p.y);
                r.Z = R(p.z);
                if (tiltPart < 0 && TiltsPart(p.angle)) tiltPart = fi;
            }
        }

        if (ctr) {
            // The parts were built in batch, unannounced: the 3D scene learns of them here (those
            // turned on their own were announced already; announcing again rebuilds them).
            for (int i = first; i < scene.SceneCount(); ++i)
                scene.NotifyAppended(i);
            host.fitAllViews();
            scene.MaketModified = false;
            return false;
        }

        // ---- finish the head
        {
            scene::SceneObj &h = obj(scene, head);
            h.IsHead = true;
            h.Model = model;
        }
        DefineHeadOutlines(scene, head);
        {
            scene::SceneObj &h = obj(scene, head);
            h.Height = h.Height0 = R(mHeight);
            h.Width = h.Width0 = R(mWidth);
            h.Depth = h.Depth0 = R(mDepth);
            h.DrawColor = drawColor;
            h.Selected = true;
            h.SideGaps = dLeft != 0 || dRight != 0;
            h.PlaceHeight = placeHeight;
            h.ModelName = modelName;
            h.Name = objName;
            h.Suite = suite;
            if (groupNameSet) h.GroupName = groupName;
            h.DynamicArts = dynamicArts;
            h.AngledCorner = angledCorner;
            h.TiltPart = tiltPart >= 0 ? tiltPart : head;
            h.Object = objectNr;
            h.BaseArt = dynamicArts ? ArtOrStar(groupArt) + QStringLiteral(".") + ArtOrStar(objArt) : objArt;
            h.Art = h.BaseArt;
            h.Source = 1;
            h.ObjType = objType;
            if (objType == 7) h.ColorNr = colours.bodyNr;
            h.TypeName = typeName;
            h.Orientation = std::uint8_t(orientation);
        }
        ComposeArt(scene, head);
        {
            scene::SceneObj &h = obj(scene, head);
            db::Cursor &pr = db::Tb(QStringLiteral("price"));
            IndexScope scope(pr, QStringLiteral("pgobj"));
            pr.seek(QStringLiteral("="), scene.session().PriceList, objectNr);
            if (!pr.noMatch()) {
                h.Price = F(pr, "Price");
                h.CurrencyType = std::uint8_t(L(pr, "CurrencyType"));
            } else {
                h.Price = 0;
                h.CurrencyType = 0;
            }
        }

        // The model's mounting height before the sketches: a wall cabinet's plan leaves its handles out.
        if (!fromOrder && !isNull(modelPlaceHeight))
            obj(scene, head).PlaceHeight = float(app::NzD(modelPlaceHeight));

        // ---- sketches, prepared once per catalogue object by the line renderer
        for (int v = 0; v <= 5; ++v)
            obj(scene, head).Views[size_t(v)].clearLines();
        const QString picture =
            scene.session().BasePath + QStringLiteral("/pictures/%1/%2.bmp").arg(suite).arg(model);
        const bool haveRows = !needReCalc && readSketch(objectNr, obj(scene, head));
        if (!haveRows || !QFileInfo::exists(picture)) {
            for (int v = 0; v <= 5; ++v)
                obj(scene, head).Views[size_t(v)].clearLines();
            makers.calcObj(scene, objectNr, model, head, suite);
            readSketch(objectNr, obj(scene, head));
        }

        // ---- placement
        const int last = scene.SceneCount() - 1;
        const int turn = R(angle);
        if (turn != 0) {
            for (scene::SceneObj &o : scene.SceneObjs)
                o.Selected = false;
            scene::SelectRange(scene, head, last);
            scene::RedefinePlanSelFrame(scene);
            scene::TurnSelection(scene, turn);
        }
        const scene::SceneObj &h = obj(scene, head);
        const double refX = h.X, refZ = h.Z;
        const double refY = host.placingNewObject() ? -h.PlaceHeight : h.Y;
        const int dx = R(x - refX), dy = R(y - refY), dz = R(z - refZ);
        for (int i = first; i <= last; ++i) {
            scene::SceneObj &o = obj(scene, i);
            o.X += dx;
            o.Y += dy;
            o.Z += dz;
            o.Selected = true;
        }
        // The parts were built in batch, unannounced: the 3D scene learns of each of them here
        // (a part stood upright on its own was announced already; appending again rebuilds it).
        for (int i = first; i <= last; ++i)
            if (i != head) scene.NotifyAppended(i);
        scene.NotifyAppended(head);
        scene.OrderChanged = true;
        if (fromOrder) return true;
        scene::RedefinePlanSelFrame(scene);
        host.refreshStatusBar();
        if (host.designWindowVisible()) host.update3D();
        host.redraw2D();
        return true;
    } catch (const db::DbError &e) {
        app::ReportError(kErr + QStringLiteral("ошибка ") + e.message());
    } catch (const std::exception &e) {
        app::ReportError(kErr + QStringLiteral("ошибка ") + QString::fromStdString(e.what()));
    }
    return false;
}

void ComposeArt(scene::Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount()) return;
    scene::SceneObj &r = obj(scene, index);
    static const int skipKinds[] = {45, 47, 48, 49, 50, 51, 52, 60, 61};
    if (r.Source == 2 ||
        std::find(std::begin(skipKinds), std::end(skipKinds), int(r.Kind)) != std::end(skipKinds))
        return;
    if (r.Source != 1 || r.ObjType == 7) {
        const std::optional<QString> art = colourArt(r.ColorNr);
        r.Art = art ? r.BaseArt + QStringLiteral(".") + ArtOrStar(*art) : r.BaseArt;
        return;
    }
    qint64 body = 0, front = 0, filling = 0, glass = 0;
    std::int32_t handleBig = 0, handleSmall = 0;
    bool haveBig = false, haveSmall = false;
    for (int i = index + 1; i < scene.SceneCount() && obj(scene, i).Parent == index; ++i) {
        const scene::SceneObj &p = obj(scene, i);
        switch (p.Kind) {
        case scene::KindBody:
            body = p.ColorNr;
            break;
        case scene::KindFront:
            front = p.ColorNr;
            if (p.SubIndex >= 0 && p.SubIndex < int(scene.Fronts.size())) {
                const scene::FrontRec &fr = scene.Fronts[size_t(p.SubIndex)];
                if (fr.InsertKind > 1 || fr.HaveFil)
                    filling = fr.FilColorNr;
                else
                    glass = fr.FilColorNr;
            }
            break;
        case scene::KindHandle: {
            int cls = 1;
            if (p.SubIndex >= 0 && p.SubIndex < int(scene.Handles.size()))
                cls = scene.Handles[size_t(p.SubIndex)].HandleType;
            if (cls > 1) {
                handleSmall = p.Object;
                haveSmall = true;
            } else {
                handleBig = p.Object;
                haveBig = true;
            }
            break;
        }
        default:
            break;
        }
    }
    const bool haveHandle = haveSmall || haveBig;
    const std::int32_t handle = haveSmall ? handleSmall : handleBig;
    QString handleCode = QStringLiteral(".*");
    db::Cursor &o = db::Tb(QStringLiteral("object"));
    {
        IndexScope scope(o, QStringLiteral("nr"));
        if (haveHandle && handle > 0) {
            o.seek(QStringLiteral("="), handle);
            if (!o.noMatch()) handleCode = QStringLiteral(".") + ArtOrStar(S(o, "Art"));
        }
        // Callers read the object's own row next.
        o.seek(QStringLiteral("="), r.Object);
    }
    r.Art = r.BaseArt + colourCode(body) + colourCode(front) + colourCode(filling) + colourCode(glass) +
            handleCode;
    r.ArtFull = r.Art;
    AddHeightCode(scene, index);
}

void AddHeightCode(scene::Scene &scene, int index)
{
    if (index < 0 || index >= scene.SceneCount()) return;
    scene::SceneObj &r = obj(scene, index);
    r.Art = r.ArtFull + HeightCode(r.PlaceHeight);
}

void DefineHeadOutlines(scene::Scene &scene, int head)
{
    if (head < 0 || head >= scene.SceneCount()) return;
    scene::SceneObj &h = obj(scene, head);
    float nearGap = 0, farGap = 0, backGap = 0;
    {
        db::Cursor &m = db::Tb(QStringLiteral("objmodel"));
        IndexScope scope(m, QStringLiteral("nr"));
        m.seek(QStringLiteral("="), h.Model);
        if (!m.noMatch()) {
            const float left = F(m, "dLeft"), right = F(m, "dRight");
            nearGap = h.ChangedLR ? right : left;
            farGap = h.ChangedLR ? left : right;
            backGap = F(m, "dBack");
        }
    }
    constexpr float big = std::numeric_limits<float>::max();
    for (int view = 0; view <= 4; ++view) {
        float minH = big, minV = big, maxH = -big, maxV = -big;
        for (int i = head + 1; i < scene.SceneCount(); ++i) {
            const scene::SceneObj &p = obj(scene, i);
            if (!p.IsPart) break;
            if (p.Parent != head || p.Kind == scene::KindHandle || p.Deleted) continue;
            if (view == 0 && p.Height < 60) continue;
            const float ox = float(p.X - h.X), oy = float(p.Y - h.Y), oz = float(p.Z - h.Z);
            for (const scene::ObjFace &f : p.Faces) {
                for (const scene::Vec3f &v : f.V) {
                    float hh, vv;
                    const float up = -(oy + v.y);
                    if (view == 0) {
                        hh = ox + v.x;
                        vv = oz + v.z;
                    } else if (view == 1 || view == 3) {
                        hh = ox + v.x;
                        vv = up;
                    } else {
                        hh = oz + v.z;
                        vv = up;
                    }
                    minH = std::min(minH, hh);
                    maxH = std::max(maxH, hh);
                    minV = std::min(minV, vv);
                    maxV = std::max(maxV, vv);
                }
            }
        }
        if (minH > maxH) minH = maxH = minV = maxV = 0;
        h.Views[size_t(view)].Outline = {scene::Pt2f{minH, minV}, scene::Pt2f{maxH, minV},
                                         scene::Pt2f{maxH, maxV}, scene::Pt2f{minH, maxV}};
    }
    const auto &plan = h.Views[0].Outline;
    const float minX = plan[0].h + farGap, maxX = plan[1].h - nearGap;
    const float minZ = plan[0].v - backGap, maxZ = plan[2].v + backGap;
    h.Footprint = {{{minX, minZ}, {maxX, minZ}, {maxX, maxZ}, {minX, maxZ}}};
}

} // namespace geometry
