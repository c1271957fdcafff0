// The demo catalogue's appliances drawn by .x meshes: each mesh file is there and loads, its
// model's sizes are the mesh's extents, every colour of its faces is mapped to a named colour and
// no mapping names a colour the mesh lacks, and the objects are priced in the appliances group.

#include "database.h"
#include "demobase.h"
#include "democatalogue.h"
#include "xmeshloader.h"

#include <QtTest>
#include <map>
#include <set>

using namespace geometry;

// Checks the demo's appliances that are drawn from .x mesh files, against the same demo database.
// initTestCase opens the DemoBase in m_base and every slot queries it through query(). For each
// data row, the test reads the objmodel row, loads the mesh from the session's base path with
// XMeshLoader and compares its rounded extents with the stored sizes. It then repacks each face
// colour into the tables' layout and checks the ObjXModelNC mapping in both directions, and
// finally the object row and its price. A last slot checks that colours can share a named colour
// and that the group's defaults refer to colours some model uses.
class DemoXAppliancesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<geomtest::DemoBase> m_base;

    // Passes the statement and its bound parameters to the opened demo database.
    std::unique_ptr<db::Recordset> query(const QString &sql, const QVariantList &params = {})
    {
        return m_base->database().query(sql, params);
    }

private slots:
    void initTestCase()
    {
        m_base = std::make_unique<geomtest::DemoBase>();
        QString error;
        QVERIFY2(m_base->open(&error), qPrintable(error));
    }

    void namedColours()
    {
        // Each entry becomes "Nr Name"; ordering by Nr makes the list's order fixed, so an extra,
        // missing or renamed colour fails the comparison.
        auto rs = query(QStringLiteral("select Nr, Name from XNamedColor order by Nr"));
        QStringList names;
        for (; !rs->eof(); rs->moveNext())
            names << QString::number(rs->value(0).toInt()) + ' ' + rs->value(1).toString();
        QCOMPARE(names, (QStringList{"1 Корпус", "2 Фасад", "3 Стекло", "4 Металл"}));
    }

    void appliances_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("file");
        // Compared at the end with a sorted set, so each list must be written in ascending order
        // of the colour constants.
        QTest::addColumn<QList<int>>("named"); // the named colours its faces map to
        using namespace demo;
        QTest::newRow("sink") << int(XSink) << "sink" << QList<int>{XColorMetal};
        QTest::newRow("hob") << int(XHob) << "hob" << QList<int>{XColorGlass, XColorMetal};
        QTest::newRow("oven") << int(XOven) << "oven"
                              << QList<int>{XColorBody, XColorFront, XColorGlass, XColorMetal};
        QTest::newRow("fridge") << int(XFridge) << "fridge"
                                << QList<int>{XColorBody, XColorFront, XColorMetal};
        QTest::newRow("hood") << int(XHood) << "hood" << QList<int>{XColorBody, XColorGlass, XColorMetal};
    }
    void appliances()
    {
        QFETCH(int, nr);
        QFETCH(QString, file);
        QFETCH(QList<int>, named);
        auto model =
            query(QStringLiteral("select Type, xfile, Width, Height, Depth, PlaceHeight, XFileDtChange "
                                 "from objmodel where Nr = ?"),
                  {nr});
        QVERIFY(!model->eof());
        // The stored model type must be exactly 2.
        QCOMPARE(model->value(0).toInt(), 2);
        QCOMPARE(model->value(1).toString(), file);
        // XFileDtChange must be set.
        QVERIFY(!model->value(6).isNull());

        XMesh mesh;
        QString error;
        // For the row "hob" this gives BasePath/xfiles/hob.x.
        const QString path = m_base->session.BasePath + "/xfiles/" + file + ".x";
        QVERIFY2(XMeshLoader::loadFile(path, mesh, error), qPrintable(error));
        // Mesh extents are rounded to whole numbers before the comparison, so an extent of 599.6
        // must be stored as 600.
        QCOMPARE(model->value(2).toDouble(), std::round(double(mesh.sizeX())));
        QCOMPARE(model->value(3).toDouble(), std::round(double(mesh.sizeY())));
        QCOMPARE(model->value(4).toDouble(), std::round(double(mesh.sizeZ())));

        // Face colours as the tables keep them: packed 0xAARRGGBB, opaque.
        std::set<qint32> faceColors;
        for (const XFace &f : mesh.Faces) {
            QCOMPARE(f.Transparency, 0.0f);
            const quint32 c = quint32(f.Color);
            // The low byte and the third byte trade places, the middle byte stays and alpha is
            // forced to FF; 0x00112233, for example, becomes 0xFF332211.
            faceColors.insert(qint32(0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)));
        }
        // mapped goes from file colour to named colour, and usedNamed collects the named colours
        // in ascending order.
        std::map<qint32, int> mapped;
        std::set<int> usedNamed;
        auto rows =
            query(QStringLiteral("select xColor, xNamedColor from ObjXModelNC where Model = ?"), {nr});
        for (; !rows->eof(); rows->moveNext()) {
            const qint32 c = rows->value(0).toInt();
            // Checked before the insert, so a second row for the same file colour fails.
            QVERIFY2(!mapped.count(c), "a file colour mapped twice");
            mapped[c] = rows->value(1).toInt();
            usedNamed.insert(rows->value(1).toInt());
            // A mapping row must name a colour that some face has; the message shows it in hex.
            QVERIFY2(faceColors.count(c), qPrintable(QString::number(quint32(c), 16)));
        }
        // The other direction: every face colour needs a mapping row.
        for (qint32 c : faceColors)
            QVERIFY2(mapped.count(c), qPrintable("unmapped " + QString::number(quint32(c), 16)));
        QCOMPARE(QList<int>(usedNamed.begin(), usedNamed.end()), named);

        auto obj = query(QStringLiteral("select Model, Grp, Art, Name from object where Nr = ?"), {nr});
        QVERIFY(!obj->eof());
        QCOMPARE(obj->value(0).toInt(), nr);
        QCOMPARE(obj->value(1).toInt(), int(demo::GroupAppliances));
        QVERIFY(!obj->value(2).toString().isEmpty() && !obj->value(3).toString().isEmpty());
        auto price =
            query(QStringLiteral("select Price from price where pricegroup = 1 and object = ?"), {nr});
        QVERIFY(!price->eof() && price->value(0).toDouble() > 0);
    }

    // Several file colours share one named colour (the sink's two steels), and the group gives
    // defaults only for named colours some appliance has.
    void sharedSlotsAndDefaults()
    {
        // Exactly two of the sink's file colours map to the metal named colour.
        auto rs =
            query(QStringLiteral("select count(*) from ObjXModelNC where Model = ? and xNamedColor = ?"),
                  {int(demo::XSink), int(demo::XColorMetal)});
        QCOMPARE(rs->value(0).toInt(), 2);
        // Only rows with isGrp non-zero, that is, defaults set on the appliances group, are read.
        auto defaults =
            query(QStringLiteral("select xNamedColor from XNColorDefault where object = ? and isGrp <> 0"),
                  {int(demo::GroupAppliances)});
        int n = 0;
        for (; !defaults->eof(); defaults->moveNext(), ++n) {
            // Counts use across all models, not only the appliances listed above.
            auto used = query(QStringLiteral("select count(*) from ObjXModelNC where xNamedColor = ?"),
                              {defaults->value(0).toInt()});
            QVERIFY(used->value(0).toInt() > 0);
        }
        // The group must have at least one default, or the loop above checks nothing.
        QVERIFY(n > 0);
    }
};

QTEST_MAIN(DemoXAppliancesTest)
#include "demoxappliances_test.moc"
