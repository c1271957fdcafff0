// Loading catalogue cabinets of the demo catalogue into the scene: the head and its parts, the
// failures that must leave the scene untouched, facade processing, colours of new and stored
// cabinets, articles, tilted parts and constructor mode.

#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "demodata.h"
#include "designcommands.h"
#include "frontrec.h"
#include "handlerec.h"
#include "interaction.h"
#include "linerenderer.h"
#include "maketloader.h"
#include "objsketch.h"
#include "programbuilders.h"
#include "room.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "turn.h"
#include "utilities.h"
#include "viewtransform.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <set>

constexpr int HandlesPerFront = 1;
#include <QtTest>

using namespace geometry;

class MaketTest : public QObject
{
    Q_OBJECT
    // Each test works on a scene of its own, made fresh before it runs.
    std::optional<scene::Scene> m_fixture{std::in_place};
    scene::ToolState tools;
    scene::Scene &scene() { return *m_fixture; }

    std::unique_ptr<geomtest::DemoBase> m_base;
    QStringList m_messages;

    scene::SceneObj &obj(int i) { return scene().SceneObjs[size_t(i)]; }
    int countKind(int head, int kind)
    {
        int n = 0;
        for (int i = head + 1; i < scene().PartsEnd(head); ++i)
            n += obj(i).Kind == kind;
        return n;
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        m_base->database().execute(sql, params);
    }
    // Reads and builds a catalogue object as the program does; what the build says goes with the
    // messages, so a test expecting none sees it.
    int load(std::int32_t nr, const scene::Placement &at = {}, const MaketBuildOptions &options = {})
    {
        const scene::BuildResult r = LoadCatalogueObject(scene(), nr, at, options);
        if (!r.reason.isEmpty()) m_messages << r.reason;
        return r.index;
    }
    static MaketBuildOptions fromOrder(const OrderObjColours *order = nullptr)
    {
        MaketBuildOptions o;
        o.fromOrder = true;
        o.order = order;
        return o;
    }
    void reloadSuite(short nr)
    {
        scene().session().CurrentSuite = -1;
        app::LoadSuiteParams(scene().workspace().database(), scene().session(), nr);
    }

private slots:
    void init()
    {
        m_base = std::make_unique<geomtest::DemoBase>();
        QString err;
        QVERIFY2(m_base->open(&err), qPrintable(err));
        m_fixture.emplace(*m_base->workspace);
        tools = {};
        m_messages.clear();
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_messages << text;
            return short(6);
        });
        scene().ClearScene();
    }
    void cleanup()
    {
        m_fixture.emplace();
        app::setMessageHandler({});
        m_base.reset();
    }

    void baseCabinetIsHeadWithContiguousParts()
    {
        const int nr = demo::object(demo::SuiteProvence, demo::Base600);
        QVERIFY(load(nr) >= 0);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        const scene::SceneObj &h = obj(0);
        QVERIFY(h.IsHead);
        QVERIFY(!h.IsPart);
        QCOMPARE(h.Object, nr);
        QCOMPARE(h.Model, int(demo::ModelBase600));
        QCOMPARE(h.Name, QStringLiteral("Шкаф нижний 600, две двери"));
        QCOMPARE(h.ModelName, QStringLiteral("Н600 две двери"));
        QCOMPARE(h.GroupName, QStringLiteral("Прованс")); // the parent group's name
        QCOMPARE(h.TypeName, QStringLiteral("Шкафы нижние"));
        QCOMPARE(h.Suite, 1);
        QCOMPARE(h.Source, std::uint8_t(1));
        QCOMPARE(h.Width, 600);
        QCOMPARE(h.Height, 820);
        QCOMPARE(h.Depth, 560);
        QCOMPARE(h.Width0, 600);
        QCOMPARE(h.TiltPart, 0);
        QCOMPARE(h.Price, 188.0f); // 150 x 1.25 in the base list, dollars
        QCOMPARE(h.CurrencyType, std::uint8_t(0));
        const int end = scene().PartsEnd(0);
        QCOMPARE(end, scene().SceneCount());
        for (int i = 1; i < end; ++i) {
            QVERIFY(obj(i).IsPart);
            QCOMPARE(obj(i).Parent, 0);
            QCOMPARE(obj(i).Suite, 1);
            QVERIFY(!obj(i).Faces.empty());
        }
        QCOMPARE(countKind(0, scene::KindBody), 7);
        QCOMPARE(countKind(0, scene::KindBack), 1);
        QCOMPARE(countKind(0, scene::KindFront), 2);
        QCOMPARE(countKind(0, scene::KindHandle), 2 * HandlesPerFront);
        // each front is directly followed by its handle
        for (int i = 1; i < end; ++i)
            if (obj(i).Kind == scene::KindFront && HandlesPerFront)
                QCOMPARE(int(obj(i + 1).Kind), int(scene::KindHandle));
        // the outlines cover the boards: 600 wide, 560 deep with the fronts, 820 high
        const auto &plan = h.Views[0].Outline;
        QVERIFY(qAbs(plan[0].h - 0) <= 1 && qAbs(plan[1].h - 600) <= 1);
        QVERIFY(qAbs(plan[0].v - 0) <= 1 && qAbs(plan[2].v - 560) <= 2);
        const auto &front = h.Views[1].Outline;
        QVERIFY(qAbs(front[0].v) <= 1 && qAbs(front[2].v - 820) <= 1);
        // footprint: 20 mm back gap
        QVERIFY(qAbs(h.Footprint[0][1] - (plan[0].v - 20)) < 0.01);
        // the sketch was prepared once and read back
        QVERIFY(h.Views[1].lineCount() > 0);
        QVERIFY(QFileInfo::exists(scene().session().BasePath +
                                  QStringLiteral("/pictures/1/%1.bmp").arg(demo::ModelBase600)));
    }

    void placedAndTurned()
    {
        const int nr = demo::object(demo::SuiteModern, demo::Wall600);
        QVERIFY(load(nr, {1000, -1400, 300, 1400, 90}) >= 0);
        const scene::SceneObj &h = obj(0);
        QCOMPARE(h.X, 1000);
        QCOMPARE(h.Y, -1400);
        QCOMPARE(h.Z, 300);
        QCOMPARE(h.Quarter, 1);
        QCOMPARE(h.PlaceHeight, 1400.0f);
        for (int i = 1; i < scene().SceneCount(); ++i) {
            QVERIFY(obj(i).Selected);
            if (obj(i).Kind == scene::KindFront) QCOMPARE(obj(i).Quarter, 1);
        }
        // turned a quarter, the cabinet's width now runs along Z
        const auto &plan = h.Views[0].Outline;
        QVERIFY(qAbs((plan[2].v - plan[0].v) - 600) <= 2);
    }

    // A load leaves the records already in the scene selected as the user had them, and the
    // selection frame where it was, whichever way the new cabinet and its parts are turned; the
    // new records come selected.
    void loadKeepsTheUserSelection_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<float>("angle");
        QTest::addColumn<bool>("asStored");
        QTest::newRow("plain") << int(demo::Base600) << 0.0f << false;
        QTest::newRow("turned") << int(demo::Base600) << 45.0f << false;
        QTest::newRow("parts turned on their own") << int(demo::CornerBase) << 0.0f << false;
        QTest::newRow("from an order, turned") << int(demo::CornerBase) << 30.0f << true;
    }
    void loadKeepsTheUserSelection()
    {
        QFETCH(int, offset);
        QFETCH(float, angle);
        QFETCH(bool, asStored);
        QVERIFY(load(demo::object(2, demo::Wall600), {0, -1400, 0, 1400, 0}) >= 0);
        const int first = scene().SceneCount();
        std::vector<bool> before;
        for (int i = 0; i < first; ++i) {
            obj(i).Selected = i == 0 || i == 2;
            before.push_back(obj(i).Selected);
        }
        scene::RedefinePlanSelFrame(scene());
        const scene::SelFrameRec frame = scene().SelFrame;
        const int head = load(demo::object(2, offset), {2000, 0, 0, 0, angle},
                              asStored ? fromOrder() : MaketBuildOptions{});
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        QCOMPARE(head, first);
        QCOMPARE(obj(head).X, 2000);
        for (int i = 0; i < first; ++i)
            QCOMPARE(obj(i).Selected, before[size_t(i)]);
        for (int i = first; i < scene().SceneCount(); ++i)
            QVERIFY(obj(i).Selected);
        QCOMPARE(scene().SelFrame.Center.h, frame.Center.h);
        QCOMPARE(scene().SelFrame.Center.v, frame.Center.v);
        QCOMPARE(scene().SelFrame.Corner0[2].h, frame.Corner0[2].h);
        QCOMPARE(scene().SelFrame.Corner0[2].v, frame.Corner0[2].v);
    }

    // A failed load says why, appends nothing (not even the records a maker built before another
    // one failed) and leaves the makers' tables as they were; the former entry reports the same
    // reason, and nothing for an object that simply has no maket.
    void failuresAppendNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("object");
        QTest::addColumn<bool>("frontFails");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("notice");
        QTest::newRow("object") << QString() << 999 << false << "Загрузка шкафа: объект # 999 не найден"
                                << false;
        QTest::newRow("group")
            << "insert into object (Nr, Art, Name, Type, Grp, Model) values (900, 'X', 'X', 1, 77, 3)" << 900
            << false << "Загрузка шкафа: гарнитур # 77 не найден" << false;
        QTest::newRow("model")
            << "insert into object (Nr, Art, Name, Type, Grp, Model) values (900, 'X', 'X', 1, 11, 555)"
            << 900 << false << "Загрузка шкафа: макет # 555 не найден" << false;
        QTest::newRow("parts") << "insert into objmodel (Nr, Name, Type) values (556, 'пустой', 1)" << -556
                               << false << "Загрузка шкафа: элементы макета # 556 не найдены" << false;
        QTest::newRow("a front cannot be built")
            << QString() << demo::object(demo::SuiteProvence, demo::Base600) << true
            << "Загрузка шкафа: ошибка фасад не построен" << false;
        QTest::newRow("mesh model")
            << QString() << int(demo::HandleBar) << false
            << QStringLiteral("Загрузка шкафа: макет # %1 не составлен из деталей").arg(demo::ModelHandleBar)
            << true;
        QTest::newRow("no model") << QString() << 301 << false << "Загрузка шкафа: у объекта # 301 нет макета"
                                  << true;
    }
    void failuresAppendNothing()
    {
        QFETCH(QString, setup);
        QFETCH(int, object);
        QFETCH(bool, frontFails);
        QFETCH(QString, reason);
        QFETCH(bool, notice);
        if (!setup.isEmpty()) exec(setup);
        if (object < 0) {
            exec("insert into object (Nr, Art, Name, Type, Grp, Model) values (900, 'X', 'X', 1, 11, ?)",
                 {-object});
            object = 900;
        }
        // The program's makers, but the fronts fail when asked to.
        struct FailingFronts : MaketMakers {
            std::unique_ptr<MaketMakers> program = ProgramMaketMakers();
            MaketMakers &real = *program;
            bool failFronts = false;
            int makeBoard(scene::Scene &s, const BoardRequest &r) override { return real.makeBoard(s, r); }
            void standUpright(scene::Scene &s, int i) override { real.standUpright(s, i); }
            int doFront(scene::Scene &s, const FrontRequest &r) override
            {
                return failFronts ? -1 : real.doFront(s, r);
            }
            int makeDHand(scene::Scene &s, const HandleRequest &r) override { return real.makeDHand(s, r); }
            void roundFaces(scene::Scene &s, int i) override { real.roundFaces(s, i); }
            void calcObj(scene::Scene &s, std::int32_t o, int m, int h, int suite) override
            {
                real.calcObj(s, o, m, h, suite);
            }
        } makers;
        makers.failFronts = frontFails;
        MaketBuildOptions options;
        options.makers = &makers;
        // Something of the user's in the scene, which a failure must leave as it is.
        scene().AppendObj();
        scene().SceneObjs[0].Selected = true;
        const scene::BuildResult r = LoadCatalogueObject(scene(), object, {}, options);
        QCOMPARE(r.index, -1);
        QCOMPARE(r.reason, reason);
        QCOMPARE(r.notice, notice);
        QCOMPARE(scene().SceneCount(), 1);
        QVERIFY(scene().SceneObjs[0].Selected);
        QVERIFY(scene().BoardShapes.empty() && scene().Fronts.empty() && scene().Handles.empty());
        QVERIFY(m_messages.isEmpty());
        // The builders of the program say the same, with their own makers too.
        ProgramBuilders builders(&makers);
        const scene::BuildResult viaBuilders = builders.loadObject(scene(), object, scene::ModelMaket, {});
        QCOMPARE(viaBuilders.index, -1);
        QCOMPARE(viaBuilders.reason, notice ? QString() : reason);
        QCOMPARE(scene().SceneCount(), 1);
        QVERIFY(m_messages.isEmpty());
    }

    // What a maker says while it builds comes with the result rather than as a message box.
    void makerMessagesComeWithTheResult()
    {
        exec("update suite set hndFront=77 where Nr=1");
        const scene::BuildResult r = LoadCatalogueObject(scene(), demo::object(1, demo::Base600), {});
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        QVERIFY2(r.reason.contains(QStringLiteral("Не найдена обработка фасада #77")), qPrintable(r.reason));
    }

    // A build only builds: an object without stored sketches gets none from it and nothing is
    // written. Inserting the object prepares them first (once, again when they are stale), from
    // the object as it stands at its mounting height, and the head shows what was stored.
    void sketchIsPreparedBeforeTheBuild()
    {
        struct CountingMakers : MaketMakers {
            std::unique_ptr<MaketMakers> program = ProgramMaketMakers();
            int calcs = 0;
            int makeBoard(scene::Scene &s, const BoardRequest &r) override
            {
                return program->makeBoard(s, r);
            }
            void standUpright(scene::Scene &s, int i) override { program->standUpright(s, i); }
            int doFront(scene::Scene &s, const FrontRequest &r) override { return program->doFront(s, r); }
            int makeDHand(scene::Scene &s, const HandleRequest &r) override
            {
                return program->makeDHand(s, r);
            }
            void roundFaces(scene::Scene &s, int i) override { program->roundFaces(s, i); }
            void calcObj(scene::Scene &s, std::int32_t o, int m, int h, int suite) override
            {
                ++calcs;
                program->calcObj(s, o, m, h, suite);
            }
        } makers;
        MaketBuildOptions options;
        options.makers = &makers;
        const int nr = demo::object(demo::SuiteProvence, demo::Wall600);
        const scene::Placement wall{0, -1400, 0, 1400, 0};
        auto rows = [&] {
            return app::NzL(m_base->database().scalar(
                QStringLiteral("select count(*) from ObjLine where Model=?"), {nr}));
        };
        QCOMPARE(rows(), 0);

        MaketRead read = ReadMaket(*m_base->workspace, nr);
        QVERIFY(read.ok());
        QVERIFY(!SketchStored(scene().session(), read.data));
        const int bare = BuildMaket(scene(), read.data, wall, options).index;
        QVERIFY(bare >= 0);
        QCOMPARE(makers.calcs, 0);
        QCOMPARE(rows(), 0);
        for (int v = 0; v < scene::ViewCount; ++v)
            QCOMPARE(obj(bare).Views[size_t(v)].lineCount(), 0);
        // What the line renderer makes of the object standing in the scene.
        scene::LineRenderer renderer;
        const auto expected = scene::ComputeSketches(scene(), renderer, bare);

        const int head = LoadCatalogueObject(scene(), nr, wall, options).index;
        QVERIFY2(head > bare, qPrintable(m_messages.join('\n')));
        QCOMPARE(makers.calcs, 1);
        QVERIFY(rows() > 0);
        for (int side = 0; side < 5; ++side) {
            const scene::ObjView &v = obj(head).Views[size_t(side)];
            const std::vector<scene::LineSeg> &segs = expected[size_t(side)];
            QCOMPARE(v.lineCount(), int(segs.size()));
            for (size_t k = 0; k < segs.size(); ++k) {
                QCOMPARE(v.StX[k], float(segs[k].x1));
                QCOMPARE(v.StY[k], -float(segs[k].y1));
                QCOMPARE(v.EnX[k], float(segs[k].x2));
                QCOMPARE(v.EnY[k], -float(segs[k].y2));
            }
        }
        QVERIFY(QFileInfo::exists(m_base->dir.filePath(
            QStringLiteral("pictures/%1/%2.bmp").arg(demo::SuiteProvence).arg(obj(head).Model))));

        QVERIFY(LoadCatalogueObject(scene(), nr, {1000, 0, 0, 0, 0}, options).ok());
        QCOMPARE(makers.calcs, 1); // stored: read, not made again
        exec("update object set NeedReCalc = -1 where Nr = ?", {nr});
        QVERIFY(LoadCatalogueObject(scene(), nr, wall, options).ok());
        QCOMPARE(makers.calcs, 2);
        QCOMPARE(app::NzL(m_base->database().scalar(
                     QStringLiteral("select NeedReCalc from object where Nr=?"), {nr})),
                 0);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    }

    // While an order loads (the loader collects the messages) a failure shows no box and leaves
    // the loader's collection running with what it held.
    void failureDuringSceneLoadShowsNoBox()
    {
        app::BeginErrorCollection();
        app::ReportError(QStringLiteral("раньше"));
        const scene::BuildResult r = LoadCatalogueObject(scene(), 999, {}, fromOrder());
        QCOMPARE(r.reason, QStringLiteral("Загрузка шкафа: объект # 999 не найден"));
        QVERIFY(app::LoadingScene());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(app::EndErrorCollection(), QStringLiteral("раньше"));
    }

    void facadeProcessing_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<int>>("designs");
        // doors 2, drawers 1 (changed below), inserts 3
        QTest::newRow("drawers: two deep ones are doors, the 136 mm one a drawer")
            << int(demo::Drawers600) << QList<int>{2, 2, 1};
        QTest::newRow("sink: two doors and an unmilled 70 mm strip")
            << int(demo::Sink600) << QList<int>{2, 2, 0};
        QTest::newRow("glazed") << int(demo::WallGlazed600) << QList<int>{3, 3};
    }
    void facadeProcessing()
    {
        QFETCH(int, offset);
        QFETCH(QList<int>, designs);
        exec("update suite set hndDrawer=1 where Nr=1");
        QVERIFY(load(demo::object(1, offset)) >= 0);
        QList<int> got;
        for (int i = 1; i < scene().SceneCount(); ++i)
            if (obj(i).Kind == scene::KindFront) got << scene().Fronts[size_t(obj(i).SubIndex)].Design;
        QCOMPARE(got, designs);
    }

    void glazedColours()
    {
        exec("update suite set GlassFrameAsEntire=0, GlassFrontAsEntire=0, FrameColorCgGlass=111, "
             "FrameColorNrCgGlass=5, FrontColorCgGlass=222, FrontColorNrCgGlass=9 where Nr=1");
        const int nr = demo::object(1, demo::WallGlazed600);
        QVERIFY(load(nr) >= 0);
        for (int i = 1; i < scene().SceneCount(); ++i) {
            if (obj(i).Kind == scene::KindBody) QCOMPARE(obj(i).ColorNr, 5);
            if (obj(i).Kind == scene::KindFront) {
                QCOMPARE(obj(i).ColorNr, 9);
                QCOMPARE(scene().Fronts[size_t(obj(i).SubIndex)].FilColorNr, 12); // the suite's glass
            }
        }
        // Rebuilt from an order, it takes the stored colours.
        scene().ClearScene();
        OrderObjColours o;
        o.colordesk = 333;
        o.colordesknr = 6;
        o.ColorFrontWthGlass = 444;
        o.ColorFrontNrWthGlass = 10;
        o.GlassNr = 11;
        QVERIFY(load(nr, {0, -1400, 0, 1400, 0}, fromOrder(&o)) >= 0);
        for (int i = 1; i < scene().SceneCount(); ++i) {
            if (obj(i).Kind == scene::KindBody) {
                QCOMPARE(obj(i).ColorNr, 6);
                QCOMPARE(obj(i).Color, 333);
            }
            if (obj(i).Kind == scene::KindFront) {
                QCOMPARE(obj(i).ColorNr, 10);
                QCOMPARE(scene().Fronts[size_t(obj(i).SubIndex)].FilColorNr, 11);
            }
        }
        // The stored colours do not leak into the suite's parameters for the next cabinet.
        QCOMPARE(scene().session().SuiteParams.FrameColorNr, 4);
        QCOMPARE(scene().session().SuiteParams.GlassNr, 12);
    }

    void colorAsIgnoredFromOrder()
    {
        exec("update ObjModelPart set ColorAs=2 where Model=? and Type<>'f'", {int(demo::ModelBase600)});
        const int nr = demo::object(1, demo::Base600);
        QVERIFY(load(nr) >= 0);
        QCOMPARE(obj(1).ColorNr, 8); // the filling of "Прованс"
        QCOMPARE(obj(1).ColorAs, std::uint8_t(2));
        scene().ClearScene();
        QVERIFY(load(nr, {}, fromOrder()) >= 0);
        QCOMPARE(obj(1).ColorNr, 4); // the body colour
        QCOMPARE(obj(1).ColorAs, std::uint8_t(0));
    }

    void articles_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("art");
        QTest::newRow("framed base with handles")
            << demo::object(1, demo::Base600) << QString() << "PR-N60-2.DS.VN.VN.*.RS128.0";
        QTest::newRow("dynamic article, knob as the small handle")
            << demo::object(2, demo::Drawers600) << QString() << "MDN.N60-3Y.BS.GR.GR.*.RK30.0";
        QTest::newRow("open shelf: only the body code")
            << demo::object(2, demo::WallOpen800) << QString() << "MDV.V80-O.BS.*.*.*.*.0";
        QTest::newRow("colour without an article")
            << demo::object(2, demo::WallOpen800) << "update palcolor set Art='' where Nr=6"
            << "MDV.V80-O.*.*.*.*.*.0";
        QTest::newRow("glazed: glass code instead of filling")
            << demo::object(1, demo::WallGlazed600) << QString() << "PR-V60-2S.DS.VN.*.SM.RS128.0";
    }
    void articles()
    {
        QFETCH(int, object);
        QFETCH(QString, sql);
        QFETCH(QString, art);
        if (!sql.isEmpty()) exec(sql);
        QVERIFY(load(object) >= 0);
        QCOMPARE(obj(0).Art, art);
        QCOMPARE(obj(0).ArtFull + QStringLiteral(".0"), art);
    }

    void heightCodeOnMove()
    {
        QVERIFY(load(demo::object(1, demo::Base300)) >= 0);
        scene::SceneObj &h = obj(0);
        h.PlaceHeight = 150;
        AddHeightCode(scene(), 0);
        QVERIFY(h.Art.endsWith(QLatin1String(".15")));
        h.PlaceHeight = 125;
        AddHeightCode(scene(), 0);
        QVERIFY(h.Art.endsWith(QLatin1String(".10")));
        QCOMPARE(h.Art, h.ArtFull + QStringLiteral(".10"));
    }

    void tiltPart_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("tilts");
        QTest::newRow("-45 as stored") << -45.0 << true;
        QTest::newRow("-5") << -5.0 << true;
        QTest::newRow("85") << 85.0 << true;
        QTest::newRow("95") << 95.0 << false;
    }
    void tiltPart()
    {
        QFETCH(double, angle);
        QFETCH(bool, tilts);
        exec("update ObjModelPart set Angle=? where Model=? and Type='f' and Angle<>0",
             {angle, int(demo::ModelCornerBase)});
        QVERIFY(load(demo::object(2, demo::CornerBase)) >= 0);
        const scene::SceneObj &h = obj(0);
        QVERIFY(h.AngledCorner);
        if (!tilts) {
            QCOMPARE(h.TiltPart, 0);
            return;
        }
        QVERIFY(h.TiltPart > 0);
        QCOMPARE(int(obj(h.TiltPart).Kind), int(scene::KindFront));
        int q = 0, r = 0;
        scene::NormaliseTurn(int(angle), q, r);
        QCOMPARE(obj(h.TiltPart).Quarter * 90 + obj(h.TiltPart).AngleRest, q * 90 + r);
    }

    void constructorModeLoadsFreeParts()
    {
        scene().AppendObj(); // something from before: cleared
        scene().session().CtrMode = true;
        const scene::BuildResult r = OpenMaketModel(scene(), demo::ModelBase600);
        QVERIFY2(r.reason.isEmpty(), qPrintable(r.reason));
        QCOMPARE(r.index, 0);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(scene().SceneCount(), 8 + 2 + 2 * HandlesPerFront); // boards, fronts, handles; no head
        for (const scene::SceneObj &o : scene().SceneObjs) {
            QVERIFY(!o.IsHead);
            if (o.Kind != scene::KindHandle) QVERIFY(!o.IsPart);
        }
        QCOMPARE(obj(5).DrawColor, 0x808000); // back panel pen
        QVERIFY(!scene().MaketModified);
    }

    // Objects turned off the quarters by code (inserted or replaced at an angle, rebuilt from an
    // order, turned by a command) are drawn in the elevations with their turned front and side.
    void turnedByCodeHasElevationSketches_data()
    {
        QTest::addColumn<bool>("asStored");
        QTest::addColumn<bool>("turnAfterwards");
        QTest::newRow("inserted turned") << false << false;
        QTest::newRow("rebuilt from an order") << true << false;
        QTest::newRow("turned after the load") << false << true;
    }
    void turnedByCodeHasElevationSketches()
    {
        QFETCH(bool, asStored);
        QFETCH(bool, turnAfterwards);
        const int nr = demo::object(demo::SuiteProvence, demo::Base600);
        QVERIFY(load(nr, {1000, 0, 500, 0, turnAfterwards ? 0.0f : 45.0f},
                     asStored ? fromOrder() : MaketBuildOptions{}) >= 0);
        if (turnAfterwards) scene::TurnObject(scene(), 0, 45);
        const scene::SceneObj &h = obj(0);
        QCOMPARE(h.AngleRest, 45);
        for (int v : {5, 6}) {
            const scene::ObjView &w = h.Views[size_t(v)];
            QVERIFY2(w.lineCount() > 0, qPrintable(QStringLiteral("view %1").arg(v)));
            // 600 x 560 turned by 45 degrees spans about 820 mm across in either elevation
            float lo = 1e9f, hi = -1e9f;
            for (int j = 0; j < w.lineCount(); ++j)
                lo = std::min({lo, w.StX[size_t(j)], w.EnX[size_t(j)]}),
                hi = std::max({hi, w.StX[size_t(j)], w.EnX[size_t(j)]});
            QVERIFY2(qAbs(hi - lo - 820) < 30,
                     qPrintable(QStringLiteral("view %1: %2..%3").arg(v).arg(lo).arg(hi)));
        }
    }

    // Turned back to a quarter after an odd angle, a cabinet has its exact plan outline again.
    void turnBackGivesExactOutline()
    {
        QVERIFY(load(demo::object(demo::SuiteProvence, demo::Tall600)) >= 0);
        const auto before = obj(0).Views[0].Outline;
        scene::TurnObject(scene(), 0, 105);
        scene::TurnObject(scene(), 0, -15);
        QCOMPARE(obj(0).Quarter, 1);
        QCOMPARE(obj(0).AngleRest, 0);
        const auto &plan = obj(0).Views[0].Outline;
        // a quarter turn swaps width and depth
        QVERIFY2(qAbs((plan[1].h - plan[0].h) - (before[2].v - before[0].v)) <= 2 &&
                     qAbs((plan[2].v - plan[0].v) - (before[1].h - before[0].h)) <= 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(plan[1].h - plan[0].h).arg(plan[2].v - plan[0].v)));
    }

    // Mirroring swaps the left and right side sketches; each must still lie under the cabinet in
    // its own view (the left view runs along Z, the right along -Z).
    void mirroredSideSketchesStayUnderTheCabinet()
    {
        QVERIFY(load(demo::object(demo::SuiteProvence, demo::Tall600)) >= 0);
        auto check = [this](const char *when) {
            const scene::SceneObj &h = obj(0);
            const auto &plan = h.Views[0].Outline;
            const float z0 = plan[0].v, z1 = plan[2].v;
            for (int v : {2, 4}) {
                const scene::ObjView &w = h.Views[size_t(v)];
                QVERIFY(w.lineCount() > 0);
                const float lo = v == 2 ? z0 : -z1, hi = v == 2 ? z1 : -z0;
                for (int j = 0; j < w.lineCount(); ++j)
                    for (float x : {w.StX[size_t(j)], w.EnX[size_t(j)]})
                        QVERIFY2(x >= lo - 40 && x <= hi + 40, // the handles stand out in front
                                 qPrintable(QStringLiteral("%1, view %2: %3 outside %4..%5")
                                                .arg(QLatin1String(when))
                                                .arg(v)
                                                .arg(x)
                                                .arg(lo)
                                                .arg(hi)));
            }
        };
        check("as loaded");
        if (QTest::currentTestFailed()) return;
        QVERIFY(scene::MirrorLeftRight(scene(), 0));
        check("mirrored");
    }

    // In constructor mode every part gets its 3D frame, and parts turned off the quarters their
    // turned sketches.
    void constructorModeAnnouncesEveryPart()
    {
        struct Announced : scene::SceneListener {
            std::set<int> built;
            void objectAppended(int i) override { built.insert(i); }
            void objectMeshChanged(int i) override { built.insert(i); }
        } announced;
        scene().addListener(&announced);
        scene().session().CtrMode = true;
        QVERIFY(OpenMaketModel(scene(), demo::ModelCornerBase).ok());
        scene().removeListener(&announced);
        QVERIFY(m_messages.isEmpty());
        int turned = 0;
        for (int i = 0; i < scene().SceneCount(); ++i) {
            const scene::SceneObj &o = obj(i);
            if (!o.Faces.empty())
                QVERIFY2(announced.built.count(i), qPrintable(QStringLiteral("record %1").arg(i)));
            if (o.AngleRest != 0 && !o.IsPart) {
                ++turned;
                QVERIFY(o.Views[5].lineCount() > 0);
                QVERIFY(o.Views[6].lineCount() > 0);
            }
        }
        QCOMPARE(turned, 1); // the door on the cut
    }

    // The base cabinets of a run, each pushed against the back wall, stand flush with one another;
    // one standing in the back left corner slides out of it along the left wall without turning.
    void baseCabinetsAgainstTheWalls_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("two doors") << int(demo::Base600);
        QTest::newRow("drawers") << int(demo::Drawers600);
        QTest::newRow("sink") << int(demo::Sink600);
        QTest::newRow("corner") << int(demo::CornerBase);
        QTest::newRow("tall") << int(demo::Tall600);
    }
    void baseCabinetsAgainstTheWalls()
    {
        QFETCH(int, offset);
        scene().GridStep = 20;
        scene().Snap2Grid = scene().FixByWalls = scene().FixPlaceHeight = true;
        tools.Tool = scene::ToolMove;
        tools.ToolKind = 0;
        scene::MakeRectRoom(scene(), 3600, 2400);
        scene::ViewTransform v(scene::ViewPlan);
        v.setScale(1); // pixels are millimetres
        scene::Interaction ia(scene(), tools, v);
        const double x0 = scene().RoomMinX, z0 = scene().RoomMinZ;
        // Dragged from the middle of the room past the back wall: the carcass's distance from it.
        auto pushedBack = [&](int objectOffset) {
            scene().ClearScene();
            scene::MakeRectRoom(scene(), 3600, 2400);
            if (load(demo::object(demo::SuiteProvence, objectOffset)) < 0) return -1.0;
            ia.mouseDown(Qt::LeftButton, {300, 280});
            ia.mouseMove(Qt::LeftButton, {300, z0 - 100});
            ia.mouseUp(Qt::LeftButton, {300, z0 - 100});
            return obj(0).Z + obj(0).Views[0].Outline[0].v - z0;
        };
        const double reference = pushedBack(demo::Base600);
        const double gap = pushedBack(offset);
        QCOMPARE(obj(0).turnDegrees() % 360, 0);
        QVERIFY(reference >= 0);
        QCOMPARE(gap, reference);

        // Into the back left corner, then out of it along the left wall.
        const QPointF c(obj(0).X + 300, obj(0).Z + 280);
        ia.mouseDown(Qt::LeftButton, c);
        for (double x = c.x(); x > x0; x -= 20)
            ia.mouseMove(Qt::LeftButton, {x, c.y()});
        ia.mouseUp(Qt::LeftButton, {x0, c.y()});
        QCOMPARE(obj(0).X + obj(0).Views[0].Outline[0].h, x0);
        const QPointF d(obj(0).X + 300, obj(0).Z + 280);
        ia.mouseDown(Qt::LeftButton, d);
        for (double z = d.y(); z < d.y() + 600; z += 20) {
            ia.mouseMove(Qt::LeftButton, {d.x(), z});
            QCOMPARE(obj(0).turnDegrees() % 360, 0);
        }
        ia.mouseUp(Qt::LeftButton, {d.x(), d.y() + 600});
        QCOMPARE(obj(0).X + obj(0).Views[0].Outline[0].h, x0);
        QVERIFY(obj(0).Z + obj(0).Views[0].Outline[0].v - z0 > 500);
    }

    void curvedAndTallCabinetsBuild()
    {
        for (int off : {int(demo::CurvedEnd), int(demo::Tall600), int(demo::Base800), int(demo::Wall400)}) {
            scene().ClearScene();
            QVERIFY2(load(demo::object(2, off)) >= 0, qPrintable(m_messages.join('\n')));
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        }
        const auto &front = obj(0).Views[1].Outline;
        QVERIFY(qAbs(front[2].v - 720) <= 1); // the wall cabinet's body from its base
    }
};

QTEST_GUILESS_MAIN(MaketTest)
#include "maket_test.moc"
