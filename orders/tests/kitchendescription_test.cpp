// The kitchen description of the furniture sheet on the demo base: a kitchen of one suite where
// the materials met most often win over a recoloured cabinet, the carcass texts as the suite tells
// cabinet classes apart, the lengths of the cabinet runs, and scenes without suite cabinets.

#include "codes.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "kitchendescription.h"
#include "maketloader.h"
#include "orderlines.h"
#include "programbuilders.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "suitematerials.h"
#include "utilities.h"
#include "workspace.h"

#include "support/testbase.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace orders;
namespace demo = geometry::demo;

namespace
{

// Placement of one demo cabinet for put. offset picks the object within its suite, x and z are the
// floor position, and angle is the turn. A worked row such as {demo::Base400, 1980, 500, 90} sets
// all four fields; shorter rows keep z at 500 and angle at 0.
struct Cabinet {
    int offset = 0; // demo object offset in its suite
    float x = 0, z = 500, angle = 0;
};

} // namespace

// Registering the type lets QTest::addColumn<QList<Cabinet>> and QFETCH carry lists of cabinets in
// the data-driven cases.
Q_DECLARE_METATYPE(Cabinet)

class KitchenDescriptionTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    // Holds the test base created in initTestCase; it lives as long as the test object, so the
    // base files stay until cleanupTestCase closes the base.
    QTemporaryDir m_dir;
    std::optional<scene::Workspace> m_workspace; // on the base the test opened
    // Re-emplaced in init before every case, so each case starts from a fresh scene on the base's
    // workspace; scene() dereferences it and so is only valid after init has run.
    std::optional<scene::Scene> m_fixture;

    scene::Scene &scene() { return *m_fixture; }

    // Loads the suite's demo object at (x, 0, z) with the angle as the fifth placement field and
    // returns its record index. On failure the index is negative and the reason is printed, so
    // callers check for >= 0.
    int put(int suite, const Cabinet &c)
    {
        const scene::BuildResult b = geometry::LoadCatalogueObject(scene(), demo::object(suite, c.offset),
                                                                   scene::Placement{c.x, 0, c.z, 0, c.angle});
        if (b.index < 0) qWarning() << b.reason;
        return b.index;
    }

    // Collects the head record and its parts, from head up to but not including PartsEnd(head),
    // which is the record list RecolorRecords is given.
    std::vector<int> records(int head)
    {
        std::vector<int> r;
        for (int i = head; i < scene().PartsEnd(head); ++i)
            r.push_back(i);
        return r;
    }

    // Pairs a material number with its colour from the base; an unknown number yields colour 0
    // with the number kept.
    catalogue::MaterialColor material(int nr)
    {
        const std::optional<catalogue::MaterialRec> m = catalogue::FindMaterial(m_base.database(), nr);
        return {m ? m->Color : 0, nr};
    }

    // Writes the suite's three cabinet-class flags straight into the suite row; callers put the
    // defaults (-1, -1, 0) back afterwards.
    void setSuiteFlags(int suite, int glassFrame, int openFrame, int openAsGlass)
    {
        m_base.database().execute(
            QStringLiteral("update suite set GlassFrameAsEntire = ?, OpenFrameAsEntire = ?, "
                           "OpenFrameAsGlass = ? where Nr = ?"),
            {glassFrame, openFrame, openAsGlass, suite});
        m_base.session.CurrentSuite = -1; // the next load reads the row again
    }

private slots:
    // The message handler answers every message box with ResultFirst, so no case stops waiting for
    // a dialog.
    void initTestCase()
    {
        QString err;
        QVERIFY2(m_base.create(m_dir.path(), &err), qPrintable(err));
        app::setMessageHandler(
            [](const QString &, short, short, const QString &) { return short(app::ResultFirst); });
    }
    void cleanupTestCase()
    {
        m_base.close();
        app::setMessageHandler(nullptr);
    }
    void init()
    {
        m_fixture.emplace(m_base.workspace());
        // Without this reset a suite loaded by an earlier case would still count as current, and
        // its parameters would not be read again.
        m_base.session.CurrentSuite = -1; // each case loads its suites afresh
    }

    // Seven Provence cabinets: five on the floor and two wall cabinets. One of the floor cabinets
    // is then given other materials, so the description must follow the majority and note the odd
    // one separately.
    void kitchenOfOneSuite()
    {
        const int suite = demo::SuiteProvence;
        for (const Cabinet &c :
             {Cabinet{demo::Base600, 0}, Cabinet{demo::Base600, 600}, Cabinet{demo::Drawers600, 1200},
              Cabinet{demo::Base800, 1800}, Cabinet{demo::Wall600, 0}, Cabinet{demo::WallGlazed600, 600}})
            QVERIFY(put(suite, c) >= 0);
        // One cabinet gets a carcass and fronts of its own.
        const int odd = put(suite, {demo::Base400, 2600});
        QVERIFY(odd >= 0);
        // Both recolours must touch at least one record, or the odd cabinet would still match the
        // rest and the per-line note would stay empty.
        QVERIFY(catalogue::RecolorRecords(scene(), catalogue::RecolorCarcass, material(15), records(odd),
                                          -1) > 0);
        QVERIFY(catalogue::RecolorRecords(scene(), catalogue::RecolorFront, material(19), records(odd), -1) >
                0);

        OrderLines lines;
        ReFillData(scene(), lines);
        const std::vector<OrderLine> &s1 = lines.section(1).Lines;
        QCOMPARE(int(s1.size()), 6); // the two Base600 make one line

        // The description reads the suite's parameters but leaves the session's own.
        app::Session &session = m_base.session;
        app::LoadSuiteParams(m_base.database(), session, short(demo::SuiteModern));
        session.SuiteParams.GlassFrontAsEntire = false;
        session.SuiteParams.FrontColorNr = 4242;
        const KitchenDescription d = DescribeKitchen(scene(), lines);
        QCOMPARE(session.CurrentSuite, short(demo::SuiteModern));
        QCOMPARE(session.SuiteParams.GlassFrontAsEntire, false);
        QCOMPARE(session.SuiteParams.FrontColorNr, 4242);

        QCOMPARE(d.title, QStringLiteral("Краткое описание кухни Прованс"));
        QCOMPARE(d.carcass, QStringLiteral("Дуб светлый\nКорпус: ЛДСП 16 мм"));
        QVERIFY(d.carcassTall);
        QCOMPARE(d.fronts, QStringLiteral("Ваниль\nФасады: Прованс"));
        QVERIFY(d.frontsTall);
        QCOMPARE(d.glass, QStringLiteral("Стекло матовое"));
        // Doors take the suite's bar, drawers its knob.
        QCOMPARE(d.handles,
                 QStringLiteral("на фасад: Ручка-скоба 128 мм, на выдвижной ящик: Ручка-кнопка 30 мм"));
        QCOMPARE(d.plinthHeight, QString()); // the demo cabinets stand on the floor with their own plinth
        // No cornice, plinth, shelf or worktop lines: no rows for them, although the suite has texts
        // for all of them (the customer does not buy what the rows would describe).
        QCOMPARE(d.topPlinth, QString());
        QCOMPARE(d.middlePlinth, QString());
        QCOMPARE(d.bottomPlinth, QString());
        QCOMPARE(d.shelves, QString());
        QCOMPARE(d.worktop, QString());
        // Floor cabinets run 0 to 3000 mm without gaps: 600 + 600 + 600 + 800 + 400 = 3000 mm,
        // shown in centimetres as "300.0".
        QCOMPARE(d.runs, QStringLiteral("300.0")); // the wall cabinets are not on the floor

        // One note per furniture line, in line order. Only the line holding the recoloured cabinet
        // names its own carcass and front materials; lines matching the kitchen get an empty note.
        QCOMPARE(int(d.lineNotes.size()), int(s1.size()));
        for (size_t k = 0; k < s1.size(); ++k) {
            const bool isOdd = s1[k].ObjIdx.front() == odd;
            QCOMPARE(d.lineNotes[k],
                     isOdd ? QStringLiteral("корпус: Орех Экко; фасад: Белый матовый") : QString());
        }
    }

    // Two Modern cabinets outvote one Provence cabinet, so the title and handles come from Modern.
    void handlesOfOneKind()
    {
        // "Модерн" puts its knob on doors and drawers alike.
        const int base = put(demo::SuiteModern, {demo::Base600, 0});
        const int drawers = put(demo::SuiteModern, {demo::Drawers600, 600});
        QVERIFY(base >= 0 && drawers >= 0);
        // Raised on legs: the plinth classes tie, the first line's wins.
        scene().SceneObjs[size_t(base)].PlaceHeight = 140;
        scene().SceneObjs[size_t(drawers)].PlaceHeight = 100;
        // A single cabinet of another suite does not choose the description.
        QVERIFY(put(demo::SuiteProvence, {demo::Base600, 3000}) >= 0);
        OrderLines lines;
        ReFillData(scene(), lines);
        const KitchenDescription d = DescribeKitchen(scene(), lines);
        QCOMPARE(d.title, QStringLiteral("Краткое описание кухни Модерн"));
        QCOMPARE(d.handles, QStringLiteral("Ручка-кнопка 30 мм"));
        QCOMPARE(d.plinthHeight, QStringLiteral("15"));
        // Modern cabinets cover 0 to 1200 mm, giving "120.0". The Provence cabinet stands alone
        // from 3000 to 3600 mm, far from the first run, giving a separate "60.0"; separate runs
        // are joined by ", ".
        QCOMPARE(d.runs, QStringLiteral("120.0, 60.0"));
        // The other suite's cabinet is named by its own materials.
        QCOMPARE(int(d.lineNotes.size()), 3);
        QVERIFY(d.lineNotes[0].isEmpty());
        QVERIFY(d.lineNotes[2].contains(QStringLiteral("корпус: ")));
    }

    // Hand-built records stand in for a cornice, a plinth, three worktops and a shelf; each is
    // 1000 by 1000 in metre units. The kind, source and object numbers steer which description
    // field each record feeds.
    void plinthsShelvesAndWorktop()
    {
        QVERIFY(put(demo::SuiteProvence, {demo::Base600, 0}) >= 0);
        struct Item {
            int source, kind, objType, object, colorNr;
            const char *name, *typeName;
        };
        // Two worktop lines of grey stone outvote one of rustic oak.
        const Item items[] = {
            {30, 30, 0, 311, 33, "Карниз", ""},
            {20, 20, 0, 311, 35, "Цоколь", ""},
            {scene::SourceWorktop, 0, scene::ObjTypeWorktop, 302, 14, "Столешница 1", "Столешница"},
            {scene::SourceWorktop, 0, scene::ObjTypeWorktop, 301, 13, "Столешница 2", "Столешница"},
            {scene::SourceWorktop, 0, scene::ObjTypeWorktop, 301, 13, "Столешница 3", "Столешница"},
            {scene::SourceWorktop, 0, scene::ObjTypeWorktop, 301, 32, "Полка", "Полица настенная"},
        };
        for (const Item &it : items) {
            const int i = scene().AppendObj();
            QVERIFY(i >= 0);
            scene::SceneObj &o = scene().SceneObjs[size_t(i)];
            o.Source = std::uint8_t(it.source);
            o.Kind = std::uint8_t(it.kind);
            o.ObjType = it.objType;
            o.Object = it.object;
            o.Suite = demo::SuiteProvence;
            o.Unit = UnitMetre;
            o.Width = o.Width0 = o.Depth = o.Depth0 = 1000;
            o.ColorNr = it.colorNr;
            o.Color = material(it.colorNr).Color;
            o.Name = QString::fromUtf8(it.name);
            o.TypeName = QString::fromUtf8(it.typeName);
        }
        OrderLines lines;
        ReFillData(scene(), lines);
        // One line per record: the cabinet plus the six hand-built items.
        QCOMPARE(int(lines.section(1).Lines.size()), 7);
        const KitchenDescription d = DescribeKitchen(scene(), lines);
        QCOMPARE(d.topPlinth, QStringLiteral("Алюминий\nКарниз"));
        QCOMPARE(d.middlePlinth, QStringLiteral("Алюминий"));
        QCOMPARE(d.bottomPlinth, QStringLiteral("Черный матовый, Цоколь: ПВХ 100 мм"));
        QCOMPARE(d.shelves, QStringLiteral("Орех, Полки: ЛДСП 16 мм"));
        QCOMPARE(d.worktop, QStringLiteral("Камень серый, Столешница: 38 мм"));
        QCOMPARE(d.runs, QStringLiteral("60.0")); // worktops and plinths are no cabinets
        // All seven notes are empty, since none of these lines differs from what the description
        // already names.
        QCOMPARE(d.lineNotes, std::vector<QString>(7));
    }

    // The three suite flags decide whether glazed and open cabinets get a carcass text apart from
    // solid ones. All three test cabinets share the same oak, so a split only repeats the name per
    // class.
    void carcassByCabinetClass_data()
    {
        QTest::addColumn<int>("glassFrame");
        QTest::addColumn<int>("openFrame");
        QTest::addColumn<int>("openAsGlass");
        QTest::addColumn<QString>("carcass");
        const QString oak = QStringLiteral("Дуб светлый"), text = QStringLiteral("\nКорпус: ЛДСП 16 мм");
        QTest::newRow("one carcass") << -1 << -1 << 0 << oak + text;
        QTest::newRow("open as glazed") << -1 << 0 << -1 << oak + text;
        QTest::newRow("glazed apart") << 0 << -1 << 0
                                      << QStringLiteral("сплошных шкафов: ") + oak +
                                             QStringLiteral(", застекленных шкафов: ") + oak + text;
        QTest::newRow("open apart") << -1 << 0 << 0
                                    << QStringLiteral("сплошных шкафов: ") + oak +
                                           QStringLiteral(", открытых шкафов: ") + oak + text;
        QTest::newRow("open with glazed, glazed apart")
            << 0 << 0 << -1
            << QStringLiteral("сплошных шкафов: ") + oak + QStringLiteral(", застекленных шкафов: ") + oak +
                   text;
    }
    void carcassByCabinetClass()
    {
        QFETCH(int, glassFrame);
        QFETCH(int, openFrame);
        QFETCH(int, openAsGlass);
        QFETCH(QString, carcass);
        const int suite = demo::SuiteProvence;
        QVERIFY(put(suite, {demo::Wall600, 0}) >= 0);
        QVERIFY(put(suite, {demo::WallGlazed600, 600}) >= 0);
        QVERIFY(put(suite, {demo::WallOpen800, 1200}) >= 0);
        OrderLines lines;
        ReFillData(scene(), lines);
        // The flags are set only around DescribeKitchen and restored before QCOMPARE, because a
        // failing compare returns at once and would leave the altered row to later cases.
        setSuiteFlags(suite, glassFrame, openFrame, openAsGlass);
        const KitchenDescription d = DescribeKitchen(scene(), lines);
        setSuiteFlags(suite, -1, -1, 0);
        QCOMPARE(d.carcass, carcass);
        // All three cabinets hang on the wall, so there is no floor run.
        QVERIFY(d.runs.isEmpty());
    }

    // Worked runs: 600 + 800 + 400 = 1800 mm gives "180.0". A 100 mm gap still joins but is not
    // counted: 600 + 400 = "100.0". A 150 mm gap at 1400 to 1550 splits into 1400 and 700. The
    // turned pair in the L-shaped row forms a second leg joined by " + ".
    void cabinetRuns_data()
    {
        QTest::addColumn<QList<Cabinet>>("cabinets");
        QTest::addColumn<QString>("runs");
        QTest::newRow("straight run")
            << QList<Cabinet>{{demo::Base600, 0}, {demo::Base800, 600}, {demo::Base400, 1400}}
            << QStringLiteral("180.0");
        QTest::newRow("a gap of 100 mm joins")
            << QList<Cabinet>{{demo::Base600, 0}, {demo::Base400, 700}} << QStringLiteral("100.0");
        QTest::newRow("two runs apart") << QList<Cabinet>{{demo::Base600, 0},
                                                          {demo::Base800, 600},
                                                          {demo::Base400, 1550},
                                                          {demo::Base300, 1950}}
                                        << QStringLiteral("140.0, 70.0");
        QTest::newRow("L-shaped") << QList<Cabinet>{{demo::Base600, 0},
                                                    {demo::Base800, 600},
                                                    {demo::Base400, 1980, 500, 90},
                                                    {demo::Base600, 1980, 900, 90}}
                                  << QStringLiteral("140.0 + 100.0");
        QTest::newRow("wall cabinets are left out")
            << QList<Cabinet>{{demo::Wall600, 0}, {demo::Base400, 2000}} << QStringLiteral("40.0");
    }
    // Every cabinet here is from the Modern suite, and CabinetRuns reads only the scene, with no
    // order lines.
    void cabinetRuns()
    {
        QFETCH(QList<Cabinet>, cabinets);
        QFETCH(QString, runs);
        for (const Cabinet &c : cabinets)
            QVERIFY(put(demo::SuiteModern, c) >= 0);
        QCOMPARE(CabinetRuns(scene()), runs);
    }

    // An empty scene with no lines gives an empty description and no runs.
    void noSuiteCabinets()
    {
        OrderLines lines;
        const KitchenDescription none = DescribeKitchen(scene(), lines);
        QVERIFY(none.empty());
        QVERIFY(none.runs.isEmpty());

        // A record of no suite, and a furniture line whose record is gone.
        const int i = scene().AppendObj();
        QVERIFY(i >= 0);
        scene().SceneObjs[size_t(i)].Object = 321;
        ReFillData(scene(), lines);
        OrderLine stray;
        stray.ObjIdx = {99};
        lines.section(1).Lines.push_back(stray);
        const KitchenDescription d = DescribeKitchen(scene(), lines);
        QVERIFY(d.empty());
        QVERIFY(d.fronts.isEmpty() && d.carcass.isEmpty() && d.handles.isEmpty() && d.runs.isEmpty());
        // A single empty note is expected, one for the section's only furniture line.
        QCOMPARE(d.lineNotes, std::vector<QString>{QString()});
    }
};

QTEST_MAIN(KitchenDescriptionTest)
#include "kitchendescription_test.moc"
