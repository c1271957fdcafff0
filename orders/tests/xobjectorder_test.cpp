// Objects drawn by .x models in an order: stored with their named colours and loaded back as they
// were (a file colour of no named colour keeps its own, the defaults do not replace what was
// stored), an object whose file is gone kept in the order as read, and their order lines: one
// priced appliance line each in section 2.

#include "codes.h"
#include "database.h"
#include "orderlines.h"
#include "scene.h"
#include "scenestore.h"
#include "settings.h"
#include "xobject.h"

#include "../../geometry/tests/support/xfixture.h"
#include "support/testbase.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace orders;

class XObjectOrderTest : public QObject
{
    Q_OBJECT
    std::optional<QTemporaryDir> m_dir;
    std::optional<testbase::TestBase> m_base;
    std::optional<scene::Scene> m_scene;

    scene::Scene &scene() { return *m_scene; }
    db::Database &db() { return m_base->database(); }

    int place(int object, float x, float z, float angle)
    {
        const scene::BuildResult r =
            geometry::LoadXObject(scene(), object, {x, 0, z, geometry::ModelPlaceHeight, angle});
        return r.index;
    }
    std::vector<scene::RgbLong> colours(const scene::SceneObj &o)
    {
        std::vector<scene::RgbLong> c;
        for (const scene::ObjFace &f : o.Faces)
            c.push_back(f.Color);
        return c;
    }

private slots:
    void init()
    {
        m_dir.emplace();
        m_base.emplace();
        QString error;
        QVERIFY2(m_base->create(m_dir->path(), &error), qPrintable(error));
        m_base->session.PriceList = 1;
        xfixture::addRows(db(), m_dir->path());
        db().execute("insert into orders (Nr, Num, Name) values (12, 12, 'Кухня с техникой')");
        m_scene.emplace(m_base->workspace());
    }
    void cleanup()
    {
        m_scene.reset();
        m_base.reset();
        m_dir.reset();
    }

    void coloursStoredAndRestored()
    {
        const int sink = place(xfixture::FreeObject, 1000, 400, 90);
        const int other = place(xfixture::GroupObject, 2500, 300, 0);
        QVERIFY(sink >= 0 && other > sink);
        geometry::ApplyNamedColors(scene(), sink,
                                   {{xfixture::Front, geometry::PackedColor(0x00AA00), 7},
                                    {xfixture::Glass, geometry::PackedColor(0xAA0000), 0}});
        scene().SceneObjs[size_t(sink)].AddSum = 12.5f;
        scene().SceneObjs[size_t(sink)].Note = QStringLiteral("под окном");

        const SaveSceneResult saved = SaveScene(scene(), 12);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QVERIFY2(saved.left.isEmpty(), qPrintable(saved.left.join('\n')));
        QCOMPARE(saved.objectRows, 2);
        QCOMPARE(db().scalar("select count(*) from OrderObj where OrderNr=12 and Type=2").toInt(), 2);
        QCOMPARE(db().scalar("select count(*) from OrderXObjlNC where OrderNr=12").toInt(), 6);
        QCOMPARE(
            db().scalar("select ColorNr from OrderXObjlNC where OrderNr=12 and orderobj=0 and xNamedColor=?",
                        {xfixture::Front})
                .toInt(),
            7);
        // Defaults written after the store do not replace what the order keeps.
        geometry::WriteNamedColorDefaults(db(), xfixture::Group, true,
                                          {{xfixture::Body, geometry::PackedColor(0x123456), 3}});

        scene::Scene loaded(m_base->workspace());
        const LoadSceneResult r = LoadScene(loaded, 12);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('\n')));
        QCOMPARE(r.rowsSkipped, 0);
        QCOMPARE(loaded.SceneCount(), 2);
        for (int i : {sink, other}) {
            const scene::SceneObj &a = scene().SceneObjs[size_t(i)], &b = loaded.SceneObjs[size_t(i)];
            QCOMPARE(b.Source, std::uint8_t(scene::SourceXModel));
            QCOMPARE(b.Object, a.Object);
            QCOMPARE(b.X, a.X);
            QCOMPARE(b.Y, a.Y);
            QCOMPARE(b.Z, a.Z);
            QCOMPARE(b.turnDegrees(), a.turnDegrees());
            QCOMPARE(b.PlaceHeight, a.PlaceHeight);
            QCOMPARE(b.Price, a.Price);
            QCOMPARE(b.AddSum, a.AddSum);
            QCOMPARE(b.Note, a.Note);
            QCOMPARE(colours(b), colours(a));
            QCOMPARE(geometry::NamedColorsOf(loaded, i), geometry::NamedColorsOf(scene(), i));
        }
        // The lamp's colour is the file's: no named colour takes it.
        const std::vector<scene::RgbLong> c = colours(loaded.SceneObjs[size_t(sink)]);
        QVERIFY(std::count(c.begin(), c.end(), xfixture::LampRgb) > 0);
        QVERIFY(std::count(c.begin(), c.end(), 0x00AA00) > 0);
        QCOMPARE(std::count(c.begin(), c.end(), 0x123456), 0);
    }

    // An object whose file is gone builds nothing; its rows stay in the order as they were read.
    void missingFileIsKept()
    {
        const int sink = place(xfixture::FreeObject, 1000, 400, 0);
        geometry::ApplyNamedColors(scene(), sink, {{xfixture::Front, geometry::PackedColor(0x00AA00), 7}});
        QVERIFY(SaveScene(scene(), 12).ok);
        QVERIFY(QFile::remove(xfixture::xFilePath(m_dir->path())));

        scene::Scene loaded(m_base->workspace());
        const LoadSceneResult r = LoadScene(loaded, 12);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(loaded.SceneCount(), 0);
        QCOMPARE(r.rowsSkipped, 1);
        QVERIFY2(!r.messages.filter("Загрузка X-объекта Мойка тестовая: Файл").isEmpty(),
                 qPrintable(r.messages.join('\n')));
        QCOMPARE(int(r.kept.size()), 1);
        QCOMPARE(int(r.kept[0].dependents.size()), 3); // its named colours
        QVERIFY(SaveScene(loaded, 12, {}, {}, r.kept).ok);
        QCOMPARE(db().scalar("select ColorNr from OrderXObjlNC where OrderNr=12 and xNamedColor=?",
                             {xfixture::Front})
                     .toInt(),
                 7);
    }

    // Every object drawn by an .x model is an appliance line of its own in section 2, priced in
    // its currency, whether it is offered freely or in a product group.
    void appliancesInSectionTwo()
    {
        QVERIFY(place(xfixture::FreeObject, 1000, 400, 0) >= 0);
        QVERIFY(place(xfixture::GroupObject, 2000, 400, 0) >= 0);
        QVERIFY(place(xfixture::FreeObject, 3000, 400, 0) >= 0);
        OrderLines lines;
        ReFillData(scene(), lines);
        QCOMPARE(int(lines.Sections[0].Lines.size()), 0);
        const std::vector<OrderLine> &s2 = lines.Sections[1].Lines;
        QCOMPARE(int(s2.size()), 3);
        QCOMPARE(s2[0].Art, QStringLiteral("XT-1"));
        QCOMPARE(s2[0].Name, QStringLiteral("Мойка тестовая"));
        QCOMPARE(s2[0].Qty, 1.f);
        QCOMPARE(s2[0].Price, 123.5f);
        QCOMPARE(int(s2[0].CurrencyType), 1);
        QCOMPARE(s2[0].Sum, 123.5f);
        QCOMPARE(s2[1].Art, QStringLiteral("XT-2"));
        QCOMPARE(s2[1].Price, 80.f);
        QCOMPARE(int(s2[1].CurrencyType), 0);
        QCOMPARE(s2[2].Art, QStringLiteral("XT-1")); // never merged
        QCOMPARE(lines.Sections[1].Sum, 123.5 + 80 + 123.5);
    }
};

QTEST_MAIN(XObjectOrderTest)
#include "xobjectorder_test.moc"
