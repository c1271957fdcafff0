// Objects drawn by an .x model in a scene: the record from the catalogue, the named-colour slots
// built from the model's file colours, recolouring, default colours per object and per group, the
// model's mounting height, re-measuring a model whose file changed, the failures that leave the
// scene untouched, copies and undo.

#include "database.h"
#include "demobase.h"
#include "designcommands.h"
#include "designhistory.h"
#include "programbuilders.h"
#include "scene.h"
#include "settings.h"
#include "utilities.h"
#include "xfixture.h"
#include "xobject.h"

#include <QFileInfo>
#include <QtTest>
#include <optional>

using namespace geometry;

// Each test starts from a new demo database with the fixture's .x rows added, and an empty scene
// built over the base's workspace. init builds both, and cleanup removes them in the reverse
// order, so the scene is always reset before the base it was built from.
class XObjectTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<geomtest::DemoBase> m_base;
    // The scene is held in an optional so init can build it once the base's workspace exists, and
    // cleanup can drop it before the base.
    std::optional<scene::Scene> m_scene;
    // Collects both the reasons returned by load and every text sent to the message handler.
    // Several tests require it to stay empty, and failures compares its joined text exactly.
    QStringList m_messages;

    scene::Scene &scene() { return *m_scene; }
    db::Database &db() { return m_base->database(); }
    // Does no bounds check. Callers pass an index returned by a successful load, or one below
    // SceneCount.
    scene::SceneObj &obj(int i) { return scene().SceneObjs[size_t(i)]; }

    // The default placement puts ModelPlaceHeight in the height field. Any reason LoadXObject
    // reports is added to m_messages, and its index is returned unchanged, which the failures test
    // expects to be -1.
    int load(std::int32_t nr, scene::Placement at = {0, 0, 0, ModelPlaceHeight, 0},
             const XObjectOptions &options = {})
    {
        const scene::BuildResult r = LoadXObject(scene(), nr, at, options);
        if (!r.reason.isEmpty()) m_messages << r.reason;
        return r.index;
    }
    // The faces of a record that have the colour.
    int facesOf(int record, scene::RgbLong color)
    {
        // Returns -1 for an index outside the scene, so a failed load's -1 never reaches obj().
        // Comparisons against counts then fail instead of crashing.
        if (record < 0 || record >= scene().SceneCount()) return -1;
        int n = 0;
        const scene::SceneObj &o = obj(record);
        for (const scene::ObjFace &f : o.Faces)
            n += f.Color == color;
        return n;
    }
    // Returns null when the record has no colour set or no slot for the named colour. Tests that
    // dereference the result rely on the slot existing.
    const scene::XColorSlot *slot(int record, int named)
    {
        const scene::XColorSet *set = XColorSetOf(scene(), record);
        if (!set) return nullptr;
        for (const scene::XColorSlot &s : set->Slots)
            if (s.NamedColor == named) return &s;
        return nullptr;
    }

private slots:
    void init()
    {
        m_base = std::make_unique<geomtest::DemoBase>();
        QString err;
        QVERIFY2(m_base->open(&err), qPrintable(err));
        // Adds the fixture's catalogue rows and writes what they refer to under the session's base
        // path, before the scene is built.
        xfixture::addRows(db(), m_base->session.BasePath);
        m_scene.emplace(*m_base->workspace);
        m_messages.clear();
        // Every message shown during a test goes into m_messages, so no dialog waits for an
        // answer. The handler always replies with the same fixed value.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_messages << text;
            return short(6);
        });
    }
    void cleanup()
    {
        m_scene.reset();
        // The handler captures this, so it is cleared before the base is destroyed.
        app::setMessageHandler({});
        m_base.reset();
    }

    void recordFromCatalogue()
    {
        // Loads the free object at X 1000 and Z 500; -0 is simply 0 for Y.
        const int i = load(xfixture::FreeObject, {1000, -0, 500, ModelPlaceHeight, 0});
        QVERIFY2(i >= 0, qPrintable(m_messages.join('\n')));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        const scene::SceneObj &o = obj(i);
        QCOMPARE(o.Source, std::uint8_t(scene::SourceXModel));
        QCOMPARE(int(o.Kind), 2); // the type's kind
        QCOMPARE(o.ObjType, xfixture::Type);
        QCOMPARE(o.TypeName, QStringLiteral("Тестовая техника"));
        QCOMPARE(o.DrawColor, 0x102030);
        QCOMPARE(o.Name, QStringLiteral("Мойка тестовая"));
        QCOMPARE(o.ModelName, QStringLiteral("Мойка тестовая"));
        QCOMPARE(o.Art, QStringLiteral("XT-1"));
        QCOMPARE(o.Suite, 0);
        QCOMPARE(o.Object, xfixture::FreeObject);
        QCOMPARE(o.Price, 123.5f);
        QCOMPARE(int(o.CurrencyType), 1);
        QCOMPARE(o.Parent, -1);
        QCOMPARE(o.X, 1000);
        QCOMPARE(o.Z, 500);
        // A freshly loaded record comes out selected.
        QVERIFY(o.Selected);
        // The mesh box: measured from the file, centred in plan, standing on its own floor.
        QCOMPARE(o.Width, 600);
        QCOMPARE(o.Height, 850);
        QCOMPARE(o.Depth, 570);
        QCOMPARE(o.Width0, 600);
        // The plan outline is centred on the origin: width 600 spans h from -300 to 300, and depth
        // 570 starts v at -285.
        QCOMPARE(o.Views[0].Outline[0].h, -300.f);
        QCOMPARE(o.Views[0].Outline[1].h, 300.f);
        QCOMPARE(o.Views[0].Outline[0].v, -285.f);
        // In the front view v runs from 0 up to the height 850.
        QCOMPARE(o.Views[1].Outline[0].v, 0.f);
        QCOMPARE(o.Views[1].Outline[2].v, 850.f);
        // The sketches and the picture were prepared and the model row measured.
        QVERIFY(o.Views[0].lineCount() > 0);
        QVERIFY(o.Views[1].lineCount() > 0);
        QVERIFY(QFileInfo::exists(m_base->session.BasePath + "/pictures/0/950.bmp"));
        // The measured sizes are written back to the model row together with the file date, which
        // later loads compare against (see newerFileIsMeasuredAgain and staleMarks).
        auto m = db().query("select Width, Height, Depth, XFileDtChange from objmodel where Nr=?",
                            {xfixture::Model});
        QCOMPARE(m->value(0).toInt(), 600);
        QCOMPARE(m->value(1).toInt(), 850);
        QCOMPARE(m->value(2).toInt(), 570);
        QVERIFY(!m->value(3).isNull());
    }

    void onlyTheNewRecordIsSelected()
    {
        const int a = load(xfixture::FreeObject);
        const int b = load(xfixture::FreeObject, {2000, 0, 0, ModelPlaceHeight, 0});
        // The second record must come after the first, so the index order matches the load order.
        QVERIFY(a >= 0 && b > a);
        QVERIFY(!obj(a).Selected);
        QVERIFY(obj(b).Selected);
        // Two loads give two colour sets, one per record, reached through SubIndex and owned by
        // that record.
        QCOMPARE(int(scene().XColors.size()), 2);
        QCOMPARE(scene().XColors[size_t(obj(b).SubIndex)].Owner, b);
    }

    // Slots come from the model's rows; faces join the slot of their packed colour (two file
    // colours may share one slot); a colour mapped to no named colour stays out of every slot.
    void slotsByPackedColor()
    {
        const int i = load(xfixture::FreeObject);
        QVERIFY(i >= 0);
        const scene::XColorSet *set = XColorSetOf(scene(), i);
        QVERIFY(set);
        // One slot per row of the model, in row order: body, front, glass.
        QCOMPARE(set->slotCount(), 3);
        QCOMPARE(set->Slots[0].NamedColor, xfixture::Body);
        QCOMPARE(set->Slots[1].NamedColor, xfixture::Front);
        QCOMPARE(set->Slots[2].NamedColor, xfixture::Glass);
        // The front slot lists both of its file colours, in order.
        QCOMPARE(set->Slots[1].FileColors,
                 (std::vector<std::int32_t>{xfixture::FrontColor1, xfixture::FrontColor2}));
        const int body = facesOf(i, xfixture::BodyRgb), front1 = facesOf(i, xfixture::FrontRgb1),
                  front2 = facesOf(i, xfixture::FrontRgb2), glass = facesOf(i, xfixture::GlassRgb),
                  lamp = facesOf(i, xfixture::LampRgb);
        // Every colour must actually occur, otherwise the equal counts below could pass with
        // zeros.
        QVERIFY(body > 0 && front1 > 0 && front2 > 0 && glass > 0 && lamp > 0);
        QCOMPARE(int(set->Slots[0].Faces.size()), body);
        QCOMPARE(int(set->Slots[1].Faces.size()), front1 + front2);
        QCOMPARE(int(set->Slots[2].Faces.size()), glass); // matched with its alpha
        // No slot refers to a lamp face.
        for (const scene::XColorSlot &s : set->Slots)
            for (int f : s.Faces)
                QVERIFY(obj(i).Faces[size_t(f)].Color != xfixture::LampRgb);
        // Without defaults no colour is applied: the faces show the file's.
        QCOMPARE(set->Slots[0].RealColor, 0);
        QCOMPARE(set->Slots[0].ColorNr, 0);
    }

    void packedColors_data()
    {
        QTest::addColumn<int>("rgb");
        QTest::addColumn<float>("transparency");
        QTest::addColumn<int>("packed");
        // PackedColor puts alpha in the top byte and swaps the low and high colour bytes. Opaque
        // 0x332211 becomes 0xFF112233. Transparency 0.6 leaves 0.4 of 255, which is 102 or 0x66,
        // so the alpha is 0x66. Black keeps only the opaque alpha.
        QTest::newRow("opaque palette colour") << 0x332211 << 0.f << int(0xFF112233u);
        QTest::newRow("glass") << 0x1A1A1A << 0.6f << int(0x661A1A1Au);
        QTest::newRow("black") << 0 << 0.f << int(0xFF000000u);
    }
    void packedColors()
    {
        QFETCH(int, rgb);
        QFETCH(float, transparency);
        QFETCH(int, packed);
        QCOMPARE(PackedColor(rgb, transparency), packed);
        // RgbOfPacked drops the alpha and undoes the byte swap, so the input rgb comes back.
        QCOMPARE(RgbOfPacked(packed), rgb);
    }

    // Recolouring changes every face of the slot, the faces of both its file colours together;
    // a named colour the record has no slot for changes nothing; glass stays glass.
    void applyRecoloursSlots()
    {
        const int i = load(xfixture::FreeObject);
        // Counts taken before recolouring, to compare with the counts after it.
        const int lamp = facesOf(i, xfixture::LampRgb);
        const int fronts = facesOf(i, xfixture::FrontRgb1) + facesOf(i, xfixture::FrontRgb2);
        const int glass = facesOf(i, xfixture::GlassRgb);
        // Entries are {named colour, packed colour, ColorNr}, and the call returns true when
        // anything changed. Named colour 999 has no slot in this record.
        QVERIFY(ApplyNamedColors(scene(), i,
                                 {{xfixture::Front, PackedColor(0x00AA00), 77},
                                  {xfixture::Glass, PackedColor(0x0000AA), 0},
                                  {999, PackedColor(0xFFFFFF), 5}}));
        QCOMPARE(facesOf(i, 0x00AA00), fronts);
        QCOMPARE(facesOf(i, xfixture::FrontRgb1), 0);
        QCOMPARE(facesOf(i, xfixture::FrontRgb2), 0);
        QCOMPARE(facesOf(i, 0x0000AA), glass);
        QCOMPARE(facesOf(i, xfixture::LampRgb), lamp);
        // The unmatched 999 entry recoloured nothing.
        QCOMPARE(facesOf(i, 0xFFFFFF), 0);
        for (int f : slot(i, xfixture::Glass)->Faces)
            QVERIFY(obj(i).Faces[size_t(f)].Transparency > 0.5f);
        QCOMPARE(slot(i, xfixture::Front)->RealColor, PackedColor(0x00AA00));
        QCOMPARE(slot(i, xfixture::Front)->ColorNr, 77);
        // Three stored entries for three slots, with Front second as in the slot order.
        const std::vector<NamedColorValue> stored = NamedColorsOf(scene(), i);
        QCOMPARE(int(stored.size()), 3);
        QCOMPARE(stored[1], (NamedColorValue{xfixture::Front, PackedColor(0x00AA00), 77}));
        // The same colours again change nothing.
        QVERIFY(!ApplyNamedColors(scene(), i, {{xfixture::Front, PackedColor(0x00AA00), 77}}));
        // No colour (0) gives each face its file colour back: both shades of the front.
        QVERIFY(ApplyNamedColors(scene(), i, {{xfixture::Front, 0, 77}}));
        QCOMPARE(facesOf(i, xfixture::FrontRgb1) + facesOf(i, xfixture::FrontRgb2), fronts);
        QVERIFY(facesOf(i, xfixture::FrontRgb2) > 0);
        QCOMPARE(slot(i, xfixture::Front)->ColorNr, 0);
    }

    // The defaults of a free object are keyed by the object, those of an object offered in a
    // group by the group; a default of a named colour the model does not use is passed over.
    void defaults_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("isGroup");
        QTest::addColumn<bool>("applied");
        // The object column is what gets loaded; key and isGroup are where the defaults are
        // written; applied says whether the body faces take them. A matching number alone is not
        // enough: the group flag must match as well.
        QTest::newRow("free object, its own")
            << xfixture::FreeObject << xfixture::FreeObject << false << true;
        QTest::newRow("free object, a group's of its number")
            << xfixture::FreeObject << xfixture::FreeObject << true << false;
        QTest::newRow("group object, its group's")
            << xfixture::GroupObject << xfixture::Group << true << true;
        QTest::newRow("group object, its own")
            << xfixture::GroupObject << xfixture::GroupObject << false << false;
    }
    void defaults()
    {
        QFETCH(int, object);
        QFETCH(int, key);
        QFETCH(bool, isGroup);
        QFETCH(bool, applied);
        WriteNamedColorDefaults(
            db(), key, isGroup,
            {{xfixture::Body, PackedColor(0x0A0B0C), 31}, {998, PackedColor(0x111111), 1}});
        const int i = load(object);
        QVERIFY2(i >= 0, qPrintable(m_messages.join('\n')));
        // Suite holds the group for the group object and 0 for the free object.
        QCOMPARE(obj(i).Suite, object == xfixture::GroupObject ? xfixture::Group : 0);
        QCOMPARE(facesOf(i, 0x0A0B0C) > 0, applied);
        QCOMPARE(slot(i, xfixture::Body)->ColorNr, applied ? 31 : 0);
        // An order's objects take their stored colours, not the defaults.
        XObjectOptions fromOrder;
        fromOrder.applyDefaults = false;
        // The same load with applyDefaults turned off; the default colour must not appear.
        const int j = load(object, {0, 0, 0, ModelPlaceHeight, 0}, fromOrder);
        QCOMPARE(facesOf(j, 0x0A0B0C), 0);
    }

    // Rows of the key are overwritten in order, missing ones added, surplus ones deleted; other
    // keys keep theirs.
    void writingDefaults()
    {
        auto rows = [this](int key, bool group) { return ReadNamedColorDefaults(db(), key, group); };
        const std::vector<NamedColorValue> three{{1, 10, 100}, {2, 20, 200}, {3, 30, 300}};
        // A group-keyed row with the same key 5 must survive every write of the object-keyed rows.
        WriteNamedColorDefaults(db(), 5, true, {{9, 90, 900}});
        WriteNamedColorDefaults(db(), 5, false, three);
        QCOMPARE(rows(5, false), three);
        // Two rows written over three: the first two rows are overwritten with 3 then 1, in the
        // order given, and the third is deleted.
        WriteNamedColorDefaults(db(), 5, false, {{3, 31, 301}, {1, 11, 101}});
        QCOMPARE(rows(5, false), (std::vector<NamedColorValue>{{3, 31, 301}, {1, 11, 101}}));
        // Back to three rows: one row is added again.
        WriteNamedColorDefaults(db(), 5, false, three);
        QCOMPARE(rows(5, false), three);
        QCOMPARE(rows(5, true), (std::vector<NamedColorValue>{{9, 90, 900}}));
        // Both kinds of key keep their rows in XNColorDefault under object=5, so three object rows
        // and one group row make four.
        QCOMPARE(db().scalar("select count(*) from XNColorDefault where object=5").toInt(), 4);
    }

    void placeHeight_data()
    {
        QTest::addColumn<float>("given");
        QTest::addColumn<float>("expected");
        // The model row's PlaceHeight is set to 1400 in the test. Any negative height given, -777
        // included, asks for it. Zero is a real height, the floor.
        QTest::newRow("-777: the model's") << -777.f << 1400.f;
        QTest::newRow("any negative: the model's") << -1.f << 1400.f;
        QTest::newRow("given") << 300.f << 300.f;
        QTest::newRow("floor") << 0.f << 0.f;
    }
    void placeHeight()
    {
        QFETCH(float, given);
        QFETCH(float, expected);
        db().execute("update objmodel set PlaceHeight=1400 where Nr=?", {xfixture::Model});
        const int i = load(xfixture::FreeObject, {0, -expected, 0, given, 0});
        QVERIFY(i >= 0);
        QCOMPARE(obj(i).PlaceHeight, expected);
        QCOMPARE(obj(i).Y, -int(expected));
    }

    // A model whose derived data are current takes its sizes from its row; a newer file is
    // measured again and the row rewritten.
    void newerFileIsMeasuredAgain()
    {
        // Dated an hour back, so the second file, one minute newer, is still in the past.
        const QDateTime first = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(xfixture::writeXFile(m_base->session.BasePath, xfixture::appliance(), first));
        QVERIFY(load(xfixture::FreeObject) >= 0);
        // Height 111 exists only in the row. The next load returning 111 shows it read the row and
        // did not measure the file again.
        db().execute("update objmodel set Height=111 where Nr=?", {xfixture::Model});
        const int current = load(xfixture::FreeObject);
        QCOMPARE(obj(current).Height, 111);
        QCOMPARE(obj(current).Height0, 111);

        // The rewritten file holds a model 900 high, dated one minute later. The load must measure
        // it and store both the new height and the new file date.
        QVERIFY(xfixture::writeXFile(m_base->session.BasePath, xfixture::appliance(900), first.addSecs(60)));
        const int newer = load(xfixture::FreeObject);
        QCOMPARE(obj(newer).Height, 900);
        QCOMPARE(db().scalar("select Height from objmodel where Nr=?", {xfixture::Model}).toInt(), 900);
        const QDateTime stored =
            db().scalar("select XFileDtChange from objmodel where Nr=?", {xfixture::Model}).toDateTime();
        QCOMPARE(stored.toString(Qt::ISODate), first.addSecs(60).toString(Qt::ISODate));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    }

    void staleMarks_data()
    {
        QTest::addColumn<QString>("sql");
        // Each row spoils one mark that says the derived data are current. With any one of them
        // spoiled, the load measures again, giving the file's 850 instead of the row's 111.
        QTest::newRow("NeedReCalc") << "update object set NeedReCalc=-1 where Nr=950";
        QTest::newRow("no sketch rows") << "delete from ObjLine where Model=950";
        QTest::newRow("no file date") << "update objmodel set XFileDtChange=null where Nr=950";
    }
    void staleMarks()
    {
        QFETCH(QString, sql);
        QVERIFY(load(xfixture::FreeObject) >= 0);
        db().execute("update objmodel set Height=111 where Nr=950");
        db().execute(sql);
        QCOMPARE(obj(load(xfixture::FreeObject)).Height, 850);
    }

    void failures_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // The object's name appears in a message only once its row was found; %1 is replaced by
        // the base path in the test.
        QTest::newRow("no object") << 4711 << QString() << "Загрузка объекта X: Объект не найден";
        QTest::newRow("no model") << 950 << "update object set Model=null where Nr=950"
                                  << "Загрузка X-объекта Мойка тестовая: Макет не определен";
        QTest::newRow("model missing") << 950 << "update object set Model=4711 where Nr=950"
                                       << "Загрузка X-объекта Мойка тестовая: Макет не найден";
        QTest::newRow("no file name") << 950 << "update objmodel set xfile=null where Nr=950"
                                      << "Загрузка X-объекта Мойка тестовая: Х-файл не определен";
        QTest::newRow("file missing")
            << 950 << "update objmodel set xfile='nothere' where Nr=950"
            << "Загрузка X-объекта Мойка тестовая: Файл %1/xfiles/nothere.x не найден";
    }
    void failures()
    {
        QFETCH(int, object);
        QFETCH(QString, sql);
        QFETCH(QString, message);
        // A good record is loaded first, so the checks below show that a failed load leaves it and
        // its colour set alone.
        QVERIFY(load(xfixture::FreeObject) >= 0);
        if (!sql.isEmpty()) db().execute(sql);
        const int before = scene().SceneCount();
        QCOMPARE(load(object), -1);
        QCOMPARE(m_messages.join('\n'),
                 message.contains("%1") ? message.arg(m_base->session.BasePath) : message);
        QCOMPARE(scene().SceneCount(), before);
        // Still only the first record's colour set.
        QCOMPARE(int(scene().XColors.size()), 1);
    }

    void damagedFileIsRefused()
    {
        QFile f(xfixture::xFilePath(m_base->session.BasePath));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A valid header followed by a Mesh block that never ends. The load must refuse it with a
        // message that starts with the object's name, and add no record.
        f.write("xof 0302txt 0032\nMesh broken { 99999999;");
        f.close();
        QCOMPARE(load(xfixture::FreeObject), -1);
        QCOMPARE(scene().SceneCount(), 0);
        QVERIFY(m_messages.join('\n').startsWith("Загрузка X-объекта Мойка тестовая: "));
    }

    // The catalogue tree's insertion goes through the program's builders.
    void insertedThroughBuilders()
    {
        db().execute("update objmodel set PlaceHeight=1400 where Nr=?", {xfixture::Model});
        // Unlike load, this placement has 0 in the height field, yet the model's 1400 is still
        // expected.
        const scene::BuildResult r =
            m_base->builders.loadObject(scene(), xfixture::FreeObject, scene::ModelXFile, {0, 0, 0, 0, 0});
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QCOMPARE(obj(r.index).PlaceHeight, 1400.f);
    }

    void turnedPlacement()
    {
        // A quarter turn, given as 90 in the last field of the placement.
        const int i = load(xfixture::FreeObject, {100, 0, 200, ModelPlaceHeight, 90});
        QVERIFY(i >= 0);
        QCOMPARE(obj(i).turnDegrees(), 90);
        // Turned a quarter, the plan outline is as deep as the object is wide.
        const auto &p = obj(i).Views[0].Outline;
        QCOMPARE(std::lround(p[2].v - p[0].v), 600L);
        // The turn leaves the given position as it was.
        QCOMPARE(obj(i).X, 100);
        QCOMPARE(obj(i).Z, 200);
    }

    // A copy has slots of its own: recolouring it leaves the original as it was.
    void copyKeepsOwnSlots()
    {
        const int i = load(xfixture::FreeObject);
        // Copies the selection, which is the record just loaded, and returns how many were copied.
        // The copy is appended as the last record.
        QCOMPARE(scene::DuplicateSelection(scene()), 1);
        const int copy = scene().SceneCount() - 1;
        // A different SubIndex means a separate colour set, owned by the copy.
        QVERIFY(obj(copy).SubIndex != obj(i).SubIndex);
        QCOMPARE(XColorSetOf(scene(), copy)->Owner, copy);
        ApplyNamedColors(scene(), copy, {{xfixture::Body, PackedColor(0x00FF00), 0}});
        QVERIFY(facesOf(copy, 0x00FF00) > 0);
        QCOMPARE(facesOf(i, 0x00FF00), 0);
    }

    // Recolouring in one step is undone with the step, slots and faces alike.
    void recolouringIsUndone()
    {
        const int i = load(xfixture::FreeObject);
        scene::DesignHistory history(scene());
        // record runs the lambda as one step named "Свойства", so undo and redo act on everything
        // it changed.
        history.record("Свойства", [&] {
            ApplyNamedColors(scene(), i, {{xfixture::Body, PackedColor(0x00FF00), 4}});
        });
        QVERIFY(facesOf(i, 0x00FF00) > 0);
        history.undo();
        QCOMPARE(facesOf(i, 0x00FF00), 0);
        QVERIFY(facesOf(i, xfixture::BodyRgb) > 0);
        QCOMPARE(slot(i, xfixture::Body)->ColorNr, 0);
        // Redo applies the step again, ColorNr 4 included.
        history.redo();
        QVERIFY(facesOf(i, 0x00FF00) > 0);
        QCOMPARE(slot(i, xfixture::Body)->ColorNr, 4);
    }
};

QTEST_MAIN(XObjectTest)
#include "xobject_test.moc"
