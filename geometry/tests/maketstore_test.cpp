// Storing a maket built in constructor mode: a store-then-load round trip reproduces the parts,
// the model's old parts are replaced, catalogue objects on the model are marked for recalculation,
// and a failed store leaves the database and the header as they were.

#include "boardmaker.h"
#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "demodata.h"
#include "dhands.h"
#include "frontdesignstore.h"
#include "frontdialog.h"
#include "maketloader.h"
#include "maketstore.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "toolstate.h"
#include "turn.h"
#include "utilities.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace geometry;

// Each test opens its own demo base, builds or loads a maket in constructor mode, stores it with
// StoreMaket and checks the rows it left in objmodel, ObjModelPart and object.
class MaketStoreTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    // Valid between init and cleanup, where the optional holds a scene bound to the current base's
    // workspace.
    scene::Scene &scene() { return *m_fixture; }

    std::unique_ptr<geomtest::DemoBase> m_base;
    QStringList m_messages;

    db::Database &d() { return m_base->database(); }
    // Runs a scalar query with bound parameters and converts the single value with app::NzL.
    qint64 count(const QString &sql, const QVariantList &p = {}) { return app::NzL(d().scalar(sql, p)); }

    // A board as the constructor's board dialog makes it: built flat, stood up when asked, turned.
    int board(double hMm, double wMm, double tMm, int x, int y, int z, bool rotx, int angle,
              const QString &type = QString(), scene::BoardShape corners = {}, int colorAs = 0)
    {
        // Sizes go in as a tenth of the millimetre arguments: 720 mm becomes a width of 72.
        MakeBoardArgs a;
        a.corners = corners;
        a.length = hMm / 10;
        a.width = wMm / 10;
        a.thickness = tMm / 10;
        // Height comes from y, sign reversed and divided by ten: y = -16 gives 1.6.
        a.placeHeight = a.heightPos = -y / 10.0;
        a.color = 0x3366AA;
        // A flat board is turned while it is built; a board stood upright is turned only after
        // StandUpright, below.
        a.turn = rotx ? 0 : angle;
        a.x = x;
        a.z = z;
        // Only type "b" makes a back panel; any other type makes a body board.
        a.kind = type == QLatin1String("b") ? scene::KindBack : scene::KindBody;
        const int i = MakeBoard(scene(), a);
        if (rotx) {
            StandUpright(scene(), i);
            if (angle != 0) {
                // The board is made the only selection and the frame redefined, so the turn acts
                // on it alone.
                scene::SelectOnly(scene(), i);
                scene::RedefinePlanSelFrame(scene());
                scene::TurnSelection(scene(), angle);
            }
        }
        // The position is set afterwards from the raw x, y, z, overriding wherever the build put
        // the board; colorAs is narrowed to one byte.
        scene::SceneObj &o = scene().SceneObjs[size_t(i)];
        o.X = x;
        o.Y = y;
        o.Z = z;
        o.ColorAs = std::uint8_t(colorAs);
        return i;
    }

    // Two sides, a bottom with shaped corners, a back panel and a curved front with a vertical
    // handle at the upper right, turned round (180 degrees).
    void buildSmallMaket()
    {
        // Two sides 500 by 720, stood up and turned 90 degrees, at x 8 and 592.
        board(500, 720, 16, 8, 0, 250, true, 90);
        board(500, 720, 16, 592, 0, 250, true, 90);
        scene::BoardShape bottom;
        bottom.s = {1, 2, 0, 0};
        bottom.a = {0, 30, 0, 0};
        bottom.r = {3, 4, 0, 0};
        // Bottom lying flat, shaped at its first two corners, with ColorAs 2.
        board(568, 500, 16, 300, -16, 250, false, 0, QString(), bottom, 2);
        // Back panel 4 mm thick, type "b", standing upright and not turned.
        board(568, 700, 4, 300, -10, 5, true, 0, QStringLiteral("b"));

        FrontDialogFields f;
        // The dialog reads text fields; the height is given with a decimal comma and the width
        // with a decimal point.
        f.height = QStringLiteral("71,6");
        f.width = QStringLiteral("59.6");
        f.depth = QStringLiteral("1.8");
        f.rounded = true;
        f.radius = QStringLiteral("120");
        f.insert = true;
        f.insertIndex = 2; // bars
        f.unsizableByWidth = true;
        f.handle = true;
        f.handleKindIndex = 1;
        f.posH = 2;
        f.posV = 1;
        f.vertical = true;
        // The front is placed from the suite parameters, the handle kinds read from the base and
        // the point given here.
        FrontDialogInput in;
        in.suite = scene().session().SuiteParams;
        in.kinds = LoadHandleKinds(scene());
        in.pointX = 2;
        in.pointY = -718;
        const FrontDialogResult r = MakeFrontFromDialog(scene(), f, in);
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(r.handle >= 0);
        // the user turns it afterwards
        scene::SelectOnly(scene(), r.front);
        // The handle is selected with the front, so the 180-degree turn moves both.
        scene().SceneObjs[size_t(r.handle)].Selected = true;
        scene::RedefinePlanSelFrame(scene());
        scene::TurnSelection(scene(), 180);
    }

    static void compareRows(const std::vector<MaketPartRow> &got, const std::vector<MaketPartRow> &want)
    {
        // On a size mismatch the check stops here, so the loop never indexes past the end of want.
        QCOMPARE(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const MaketPartRow &g = got[i], &w = want[i];
            const QByteArray at = QByteArray("part ") + QByteArray::number(int(i));
            QVERIFY2(g.Type == w.Type, at);
            QVERIFY2(g.Width == w.Width && g.Height == w.Height && g.Depth == w.Depth, at);
            QVERIFY2(g.X == w.X && g.Y == w.Y && g.Z == w.Z, at);
            QVERIFY2(g.Angle == w.Angle, at);
            QVERIFY2(g.rotx == w.rotx, at);
            QVERIFY2(g.s == w.s && g.a == w.a && g.r == w.r, at);
            QVERIFY2(g.ColorAs == w.ColorAs && g.Radius == w.Radius, at);
            QVERIFY2(g.insertion == w.insertion && g.UnsizableByWidth == w.UnsizableByWidth, at);
            QVERIFY2(g.HasHandle == w.HasHandle, at);
            // Handle fields are compared only for a part with a handle, following got.
            if (g.HasHandle)
                QVERIFY2(g.dhposx == w.dhposx && g.dhposy == w.dhposy && g.dhovert == w.dhovert &&
                             g.dhandletype == w.dhandletype,
                         at);
        }
    }

private slots:
    void init()
    {
        // The base is opened before the scene is made, since the scene is built on its workspace.
        m_base = std::make_unique<geomtest::DemoBase>();
        {
            QString err;
            QVERIFY2(m_base->open(&err), qPrintable(err));
        }
        m_fixture.emplace(*m_base->workspace);
        tools = {};
        m_messages.clear();
        // Message texts are recorded so a test can require that none appeared; every box is
        // answered with 6.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_messages << text;
            return short(6);
        });
        // The Provence suite's parameters are loaded, both handle-centring flags turned off and
        // constructor mode turned on, all before any board or front is built.
        app::LoadSuiteParams(scene().workspace().database(), scene().session(), demo::SuiteProvence);
        scene().session().SuiteParams.DhHCenter = scene().session().SuiteParams.DhVCenter = false;
        scene().session().CtrMode = true;
        scene().ClearScene();
    }
    void cleanup()
    {
        // Undone in the reverse order of init: the scene is replaced by an empty one before the
        // base and its workspace go.
        scene().ClearScene();
        scene().session().CtrMode = false;
        app::setMessageHandler({});
        m_fixture.emplace();
        m_base.reset();
    }

    void roundTripReproducesTheParts()
    {
        buildSmallMaket();
        const std::vector<MaketPartRow> before = MaketPartsFromScene(scene());
        QCOMPARE(before.size(), size_t(5)); // the handle is no part of its own
        QCOMPARE(before[3].Type, QStringLiteral("b"));
        QCOMPARE(before[4].Type, QStringLiteral("f"));
        QCOMPARE(before[4].Angle, 180.0f);
        QVERIFY(before[4].HasHandle);
        QCOMPARE(before[4].dhandletype, 2);

        ModelHeader h;
        h.Name = QStringLiteral("Тумба проба");
        h.PlaceHeight = 100;
        h.dBack = 20;
        // StoreMaket returns the new model's Nr, also writes it into h.Nr, and clears
        // MaketModified.
        const qint64 nr = StoreMaket(scene(), h);
        QVERIFY(nr > 0);
        QCOMPARE(h.Nr, nr);
        QVERIFY(!scene().MaketModified);
        QCOMPARE(count("select count(*) from ObjModelPart where Model = ?", {nr}), 5);
        // boards carry no handle fields: the loader takes both non-Null as "has a handle"
        QCOMPARE(
            count("select count(*) from ObjModelPart where Model = ? and dhposx is null and dhposy is null",
                  {nr}),
            4);
        // The dialog's values as stored: posH 2 gives dhposx 2, posV 1 gives dhposy 1, a vertical
        // handle gives dhovert -1, handle kind index 1 gives dhandletype 2.
        QCOMPARE(count("select count(*) from ObjModelPart where Model = ? and Type = 'f' and dhposx = 2 and "
                       "dhposy = 1 and dhovert = -1 and dhandletype = 2",
                       {nr}),
                 1);
        // the header's sizes cover the parts
        auto m = d().query(
            QStringLiteral("select Width, Height, Depth, Type, PlaceHeight from objmodel where Nr = ?"),
            {nr});
        QVERIFY(!m->eof());
        const MaketSize size = MaketSizeFromScene(scene());
        // The bottom's 568, the back's 700 and the sides' 500 are the least the size can be.
        QVERIFY(size.Width >= 568 && size.Height >= 700 && size.Depth >= 500);
        QCOMPARE(int(app::NzL(m->value(0))), size.Width);
        QCOMPARE(int(app::NzL(m->value(1))), size.Height);
        QCOMPARE(int(app::NzL(m->value(2))), size.Depth);
        // The header is stored with Type 1 and the PlaceHeight given, 100.
        QCOMPARE(app::NzL(m->value(3)), 1);
        QCOMPARE(app::NzD(m->value(4)), 100.0);

        // Cleared and loaded back from the base; the loader must raise no message and give the
        // same parts and size.
        scene().ClearScene();
        QVERIFY(OpenMaketModel(scene(), int(nr)).ok());
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        compareRows(MaketPartsFromScene(scene()), before);
        const MaketSize again = MaketSizeFromScene(scene());
        QCOMPARE(again.Width, size.Width);
        QCOMPARE(again.Height, size.Height);
        QCOMPARE(again.Depth, size.Depth);
    }

    void storingOverAModelReplacesItsPartsAndMarksItsObjects()
    {
        QVERIFY(OpenMaketModel(scene(), demo::ModelBase600).ok());
        const qint64 oldParts =
            count("select count(*) from ObjModelPart where Model = ?", {demo::ModelBase600});
        QVERIFY(oldParts > 5);
        // drop a board and a front (with its handle) in the constructor
        int firstBoard = -1, firstFront = -1;
        // The first body board and the first front in scene order are the ones removed.
        for (int i = 0; i < scene().SceneCount(); ++i) {
            const auto &o = scene().SceneObjs[size_t(i)];
            if (firstBoard < 0 && o.Kind == scene::KindBody) firstBoard = i;
            if (firstFront < 0 && o.Kind == scene::KindFront) firstFront = i;
        }
        scene().DeleteObj(firstBoard);
        // The handle is found from the front's index and deleted before the front itself.
        scene().DeleteObj(FindDHand(scene(), firstFront, false));
        scene().DeleteObj(firstFront);
        const std::vector<MaketPartRow> before = MaketPartsFromScene(scene());
        // Two fewer parts than stored: the handle was never a part of its own.
        QCOMPARE(qint64(before.size()), oldParts - 2);

        // Every object is reset first, so any mark counted later comes from this store.
        d().execute(QStringLiteral("update object set NeedReCalc = ?"), {false});
        ModelHeader h;
        // The loaded header carries the model's Nr, so the store writes over that model and adds
        // none.
        QVERIFY(LoadModelHeader(d(), demo::ModelBase600, h));
        const qint64 models = count("select count(*) from objmodel");
        QCOMPARE(StoreMaket(scene(), h), qint64(demo::ModelBase600));
        QCOMPARE(count("select count(*) from objmodel"), models);
        QCOMPARE(count("select count(*) from ObjModelPart where Model = ?", {demo::ModelBase600}),
                 oldParts - 2);
        // both suites' objects on the model, and only those
        QCOMPARE(count("select count(*) from object where NeedReCalc = -1"),
                 count("select count(*) from object where Model = ?", {demo::ModelBase600}));
        QVERIFY(count("select count(*) from object where NeedReCalc = -1") >= 2);

        scene().ClearScene();
        QVERIFY(OpenMaketModel(scene(), demo::ModelBase600).ok());
        compareRows(MaketPartsFromScene(scene()), before);
    }

    void storeAsNewMakesAnotherModel()
    {
        QVERIFY(OpenMaketModel(scene(), demo::ModelWall400).ok());
        ModelHeader h;
        QVERIFY(LoadModelHeader(d(), demo::ModelWall400, h));
        // A quote and an SQL fragment in the name must be stored verbatim through bound
        // parameters, leaving objmodel intact.
        h.Name = QStringLiteral("Копия'); delete from objmodel; --");
        // The third argument stores the maket as a new model with a fresh Nr.
        const qint64 nr = StoreMaket(scene(), h, true);
        QVERIFY(nr != demo::ModelWall400);
        QCOMPARE(app::NzS(d().scalar(QStringLiteral("select Name from objmodel where Nr = ?"), {nr})),
                 h.Name);
        QCOMPARE(count("select count(*) from ObjModelPart where Model = ?", {nr}),
                 count("select count(*) from ObjModelPart where Model = ?", {demo::ModelWall400}));
    }

    void failedStoreLeavesEverythingAsItWas()
    {
        buildSmallMaket();
        // The trigger aborts every insert into ObjModelPart, so the store fails once it writes its
        // parts.
        d().execute(QStringLiteral("create trigger nomore before insert on ObjModelPart "
                                   "begin select raise(abort, 'диск полон'); end"));
        const qint64 models = count("select count(*) from objmodel");
        const qint64 parts = count("select count(*) from ObjModelPart");
        ModelHeader h;
        h.Name = QStringLiteral("Не сохранится");
        bool threw = false;
        try {
            StoreMaket(scene(), h);
        } catch (const std::exception &) {
            threw = true;
        }
        QVERIFY(threw);
        // After the failure the header keeps Nr 0, both tables keep their counts and the scene
        // stays modified.
        QCOMPARE(h.Nr, qint64(0));
        QCOMPARE(count("select count(*) from objmodel"), models);
        QCOMPARE(count("select count(*) from ObjModelPart"), parts);
        QVERIFY(scene().MaketModified);
    }

    void emptySceneIsRefused()
    {
        ModelHeader h;
        h.Name = QStringLiteral("Пусто");
        // A scene with no parts is refused with std::runtime_error and no number is written into
        // the header.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, StoreMaket(scene(), h));
        QCOMPARE(h.Nr, qint64(0));
    }
};

QTEST_GUILESS_MAIN(MaketStoreTest)
#include "maketstore_test.moc"
