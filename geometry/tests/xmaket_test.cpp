// The section "Редактирование макетов X" at its core: opening a model, reading a file with its
// colours, mapping them to named colours, storing the model, the mesh in the scene, the preview
// pictures. Runs on a demo base, whose appliances are .x models.

#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "utilities.h"
#include "xmaket.h"

#include <QtTest>

using namespace geometry;

class XMaketTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<geomtest::DemoBase> m_base;
    // Every message the program shows during a test; init empties it before each test function.
    QStringList m_messages;

    db::Database &database() { return m_base->database(); }
    // A null scalar, such as max over an empty table, converts to 0.
    int count(const QString &sql, const QVariantList &params = {})
    {
        return database().scalar(sql, params).toInt();
    }

private slots:
    void initTestCase()
    {
        m_base = std::make_unique<geomtest::DemoBase>();
        QString error;
        QVERIFY2(m_base->open(&error), qPrintable(error));
        // Each message is recorded and answered with the first button, so no test ever waits on a
        // dialog.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_messages << text;
            return short(app::ResultFirst);
        });
    }
    // An empty handler puts the program's own message handling back.
    void cleanupTestCase() { app::setMessageHandler({}); }
    void init() { m_messages.clear(); }

    void fileListEndsWithTheEntryForNoFile()
    {
        XMaketEditor e(database(), m_base->session.BasePath);
        // The file names sit between two entries with a leading space: the entry for no file
        // chosen first and the entry for a missing file last.
        QCOMPARE(e.fileList(),
                 (QStringList{" не выбран", "fridge", "hob", "hood", "oven", "sink", " не найден"}));
    }

    void openingAModelShowsItsFileColoursAndNamedColours()
    {
        XMaketEditor e(database(), m_base->session.BasePath);
        // The oven opens without a single message.
        QVERIFY(e.loadMaket(demo::XOven));
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(e.Name, QStringLiteral("Духовой шкаф 600"));
        QCOMPARE(e.PlaceHeightCm, 10.0);
        QCOMPARE(e.Entry, QStringLiteral("oven"));
        QVERIFY(e.HasMesh);
        QCOMPARE(int(e.Colors.size()), 5);
        QStringList named;
        int faces = 0;
        for (const XFileColor &c : e.Colors) {
            named << c.NamedName;
            faces += c.FaceCount;
        }
        // Five file colours map to four named colours; the last two both map to "Металл".
        QCOMPARE(named, (QStringList{"Корпус", "Фасад", "Стекло", "Металл", "Металл"}));
        // Every face falls under exactly one file colour, so the counts add up to the mesh's
        // faces.
        QCOMPARE(faces, int(e.Mesh.Faces.size()));
        QCOMPARE(e.Colors[0].rgbText(), QStringLiteral("60, 60, 64"));
        // 0x3C is 60 and 0x40 is 64, as rgbText shows, and the top byte FF is the alpha.
        QCOMPARE(e.Colors[0].Packed, std::int32_t(0xFF3C3C40));
        QCOMPARE(e.extentsText(), QStringLiteral("59 * 60 * 61"));
    }

    void openingFaults_data()
    {
        QTest::addColumn<QString>("xfile"); // the model's file; "-" for no model at all
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("entry");
        QTest::newRow("no model") << "-"
                                  << "Загрузка макета X: макет # 9999 не найден"
                                  << "";
        QTest::newRow("no file named") << ""
                                       << "Загрузка макета Пробный: X-файл не определен"
                                       << " не найден";
        QTest::newRow("file missing") << "gone"
                                      << "Загрузка макета X: файл %1/xfiles/gone.x не найден"
                                      << " не найден";
        // A file named in capitals still opens without a message, and the entry comes back as
        // "oven".
        QTest::newRow("file named in other case") << "OVEN"
                                                  << ""
                                                  << "oven";
    }
    void openingFaults()
    {
        QFETCH(QString, xfile);
        QFETCH(QString, message);
        QFETCH(QString, entry);
        // The row is deleted first so that a leftover from an earlier row cannot collide with the
        // insert; "-" leaves no model numbered 9999 at all.
        if (xfile != "-") {
            database().execute("delete from objmodel where Nr = 9999");
            database().execute("insert into objmodel (Nr, Name, Type, xfile) values (9999, 'Пробный', 2, ?)",
                               {xfile.isEmpty() ? QVariant() : QVariant(xfile)});
        } else {
            database().execute("delete from objmodel where Nr = 9999");
        }
        XMaketEditor e(database(), m_base->session.BasePath);
        // Opening succeeds exactly when no message is expected.
        QCOMPARE(e.loadMaket(9999), message.isEmpty());
        QCOMPARE(m_messages, message.isEmpty()
                                 ? QStringList()
                                 : QStringList{QString(message).replace("%1", m_base->session.BasePath)});
        QCOMPARE(e.Entry, entry);
        database().execute("delete from objmodel where Nr = 9999");
    }

    void savingIsRefusedWithoutAFileOrAName_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file chosen")
            << " не выбран"
            << "Мойка" << int(XMaketEditor::SaveFault::NoFile) << "Необходимо выбрать файл *.X";
        QTest::newRow("the entry for no file")
            << " не найден"
            << "Мойка" << int(XMaketEditor::SaveFault::FileNotFound) << "Файл *.X не найден";
        // A name of two spaces is refused as no name at all.
        QTest::newRow("no name") << "sink"
                                 << "  " << int(XMaketEditor::SaveFault::NoName)
                                 << "Необходимо ввести наименование макета";
    }
    void savingIsRefusedWithoutAFileOrAName()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(int, fault);
        QFETCH(QString, message);
        XMaketEditor e(database(), m_base->session.BasePath);
        // chooseEntry must accept even the entries with a leading space.
        QVERIFY(e.chooseEntry(entry));
        e.Name = name;
        const int models = count("select count(*) from objmodel");
        // A refused save shows exactly one message and adds no model row.
        QCOMPARE(int(e.save()), fault);
        QCOMPARE(m_messages, QStringList{message});
        QCOMPARE(count("select count(*) from objmodel"), models);
    }

    // A new model takes the next number; its file colours are stored with their named colours and
    // come back when it is opened; storing it again replaces the rows instead of adding to them.
    void savingANewModelAndOpeningItAgain()
    {
        XMaketEditor e(database(), m_base->session.BasePath);
        QVERIFY(e.chooseEntry("hob"));
        QCOMPARE(int(e.Colors.size()), 3);
        for (const XFileColor &c : e.Colors)
            QCOMPARE(c.NamedColor, 0); // a new model maps nothing yet
        e.Name = "Панель";
        // The place height is entered in centimetres and stored in millimetres: 85.8 becomes 858.
        e.PlaceHeightCm = 85.8;
        e.setNamedColor(0, demo::XColorGlass);
        e.setNamedColor(1, demo::XColorMetal);
        e.setNamedColor(2, demo::XColorMetal); // two file colours, one named colour
        // The next number is one past the current maximum.
        const int expected = count("select max(Nr) from objmodel") + 1;
        QCOMPARE(e.save(), XMaketEditor::SaveFault::None);
        QCOMPARE(e.Model, expected);
        auto rs =
            database().query("select Name, xfile, Type, PlaceHeight, Width, Height, Depth, dtchange from "
                             "objmodel where Nr = ?",
                             {expected});
        QCOMPARE(rs->value(0).toString(), QStringLiteral("Панель"));
        QCOMPARE(rs->value(1).toString(), QStringLiteral("hob"));
        QCOMPARE(rs->value(2).toInt(), 2);
        QCOMPARE(rs->value(3).toDouble(), 858.0);
        // Width 590, height 7 and depth 520 come from the hob file's mesh, since the editor set
        // none of them.
        QCOMPARE(rs->value(4).toDouble(), 590.0);
        QCOMPARE(rs->value(5).toDouble(), 7.0);
        QCOMPARE(rs->value(6).toDouble(), 520.0);
        QVERIFY(!rs->value(7).isNull());
        // Three rows, one per file colour; two of them point at the same named colour.
        QCOMPARE(count("select count(*) from ObjXModelNC where Model = ?", {expected}), 3);
        QCOMPARE(count("select count(*) from ObjXModelNC where Model = ? and xNamedColor = ?",
                       {expected, int(demo::XColorMetal)}),
                 2);

        XMaketEditor again(database(), m_base->session.BasePath);
        QVERIFY(again.loadMaket(expected));
        QCOMPARE(again.Colors[0].NamedName, QStringLiteral("Стекло"));
        QCOMPARE(again.Colors[2].NamedName, QStringLiteral("Металл"));
        again.setNamedColor(1, 0); // no longer mapped
        QCOMPARE(again.save(), XMaketEditor::SaveFault::None);
        QCOMPARE(again.Model, expected);
        // Saving again replaces the three rows instead of adding three more, and the unmapped
        // colour keeps its row with named colour 0.
        QCOMPARE(count("select count(*) from ObjXModelNC where Model = ?", {expected}), 3);
        QCOMPARE(count("select count(*) from ObjXModelNC where Model = ? and xNamedColor = 0", {expected}),
                 1);
        QVERIFY(m_messages.isEmpty());
    }

    void namedColourChooser()
    {
        const std::vector<XNamedColorEntry> list = XNamedColorList(database());
        QStringList names;
        for (const XNamedColorEntry &n : list)
            names << n.Name;
        // The entry for "not defined" comes first with number 0, then the named colours in
        // alphabetical order.
        QCOMPARE(names, (QStringList{" Не определен", "Корпус", "Металл", "Стекло", "Фасад"}));
        QCOMPARE(list.front().Nr, 0);
    }

    // The mesh stands in record 0, centred and raised 600 mm; another file replaces it; the entry
    // for no file empties it.
    void theMeshInTheScene()
    {
        scene::Scene s(*m_base->workspace);
        XMaketEditor e(database(), m_base->session.BasePath);
        QVERIFY(e.chooseEntry("fridge"));
        e.showIn(s);
        // Showing a mesh fills exactly one record, record 0.
        QCOMPARE(s.SceneCount(), 1);
        const scene::SceneObj &o = s.SceneObjs[0];
        QCOMPARE(o.Y, -600);
        QCOMPARE(o.Height, 1850);
        float minY = 1e9f, maxY = -1e9f;
        for (const scene::ObjFace &f : o.Faces)
            for (const scene::Vec3f &p : f.V) {
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        // The fridge is 1850 high and centred on its record, so its faces run from -925 to 925.
        QCOMPARE(minY, -925.0f);
        QCOMPARE(maxY, 925.0f);
        QVERIFY(e.chooseEntry("hob"));
        e.showIn(s);
        // Another file replaces the mesh in the same record instead of adding one.
        QCOMPARE(s.SceneCount(), 1);
        QCOMPARE(s.SceneObjs[0].Width, 590);
        QVERIFY(e.chooseEntry(" не выбран"));
        e.showIn(s);
        // The entry for no file keeps the record but leaves it without faces.
        QVERIFY(s.SceneObjs[0].Faces.empty());
    }

    void previewPictures()
    {
        scene::Scene s(*m_base->workspace);
        const QString base = m_base->session.BasePath;
        QCOMPARE(MakeXPicture(s, base, "oven", false), base + "/pictures/xfiles/oven.bmp");
        QVERIFY(QFileInfo::exists(base + "/pictures/xfiles/oven.bmp"));
        // Drawing a picture leaves the scene as empty as it found it.
        QCOMPARE(s.SceneCount(), 0);
        // With the flag set, the picture goes to the doorhandles folder and is 100 by 100 pixels.
        QCOMPARE(MakeXPicture(s, base, "knob", true), base + "/pictures/xfiles/doorhandles/knob.bmp");
        QImage img(base + "/pictures/xfiles/doorhandles/knob.bmp");
        QCOMPARE(img.size(), QSize(100, 100));
        // A file that does not exist gives an empty path and no picture.
        QVERIFY(MakeXPicture(s, base, "nothere", false).isEmpty());
    }
};

// The previews draw images, so the test runs with a full application.
QTEST_MAIN(XMaketTest)
#include "xmaket_test.moc"
