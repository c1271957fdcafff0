// .x loader layer: meshes in scene axes with outward faces, and clean refusal of bad files.
#include "geomtestutil.h"
#include "xmeshloader.h"

#include <QDir>
#include <QtTest>

using namespace geometry;

namespace
{
QString dataPath(const QString &name)
{
    return QStringLiteral(ZOLVIK_SOURCE_DIR "/geometry/tests/data/") + name;
}
} // namespace

class XLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void barLoadsWithOutwardFaces()
    {
        XMesh m;
        QString error;
        QVERIFY2(XMeshLoader::loadFile(dataPath("bar.x"), m, error), qPrintable(error));
        QCOMPARE(int(m.Faces.size()), 6);
        QCOMPARE(m.sizeX(), 128.0f);
        QCOMPARE(m.sizeY(), 12.0f);
        QCOMPARE(m.sizeZ(), 30.0f);
        QCOMPARE(m.Faces[0].Color, 0xCDC0C0); // 0.75, 0.75, 0.8 of 256, rounded
        const scene::Vec3f c{(m.Min.x + m.Max.x) / 2, (m.Min.y + m.Max.y) / 2, (m.Min.z + m.Max.z) / 2};
        for (const XFace &f : m.Faces) {
            const scene::Vec3f n = geomtest::newell(f.V), fc = geomtest::centroid(f.V);
            QVERIFY(n.x * (fc.x - c.x) + n.y * (fc.y - c.y) + n.z * (fc.z - c.z) > 0);
        }
        // the face nearest the viewer in the file (z = -15) is towards the viewer in the scene
        QCOMPARE(m.Max.z, 15.0f);
    }

    void badFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected"); // part of the message
        auto file = [](const char *n) {
            QFile f(dataPath(n));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        QTest::newRow("truncated text") << file("invalid.x") << "Ошибка чтения файла .x";
        QTest::newRow("huge vertex count") << file("hugecount.x") << "слишком большое число";
        QTest::newRow("not an x file") << file("notx.x") << "не является файлом формата .x";
        QTest::newRow("empty") << QByteArray() << "не является файлом формата .x";
        QTest::newRow("compressed") << QByteArray("xof 0302tzip0032\0\0\0\0", 20) << "Сжатые";
        QByteArray bin("xof 0302bin 0032");
        bin.append("\x07\x00\xff\xff\xff\x0f", 6); // a float list longer than the file
        QTest::newRow("binary list past the end") << bin << "обрываются";
        QByteArray bin2("xof 0302bin 0032");
        bin2.append("\x06\x00\x01\x00\x00\x00\x00\x00\x00\x80", 10); // a count of 2^31
        QTest::newRow("binary huge count") << bin2 << "слишком большое число";
        QTest::newRow("negative count")
            << QByteArray("xof 0302txt 0032\nMesh N {\n -3;\n 0.0;0.0;0.0;;\n}\n") << "отрицательное";
        QByteArray commaAfterIndices = file("knob.x");
        // the comma is read as an unknown child, which takes the material block with it
        commaAfterIndices.replace("0,0,0,0,0,0,0,0,0,0;;", "0,0,0,0,0,0,0,0,0,0;,");
        QTest::newRow("comma after the material indices") << commaAfterIndices << "отсутствующий материал";
        QTest::newRow("no faces") << QByteArray("xof 0302txt 0032\nMesh E {\n 0;;\n 0;;\n}\n") << "";
    }
    void badFilesAreRefused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        XMesh m;
        QString error;
        QVERIFY(!XMeshLoader::loadMemory(data, m, error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY(m.Faces.empty());
    }

    // The parser copies vertices by face index unchecked, so the check before it must refuse
    // every index at or past the list's end (one equal to the count read past the buffer).
    void faceIndexPastTheVertexList_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected"); // part of the message, empty when the file is fine
        QFile f(dataPath("knob.x"));           // 16 vertices, first face "8;7,6,5,4,3,2,1,0;,"
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray knob = f.readAll();
        const QString outside = QStringLiteral("номер вершины вне списка");
        auto knobWith = [&](const char *from, const char *to) {
            QByteArray d = knob;
            d.replace(from, to);
            return d;
        };
        QTest::newRow("sound") << knob << QString();
        QTest::newRow("index equal to the count") << knobWith(" 8;7,6,", " 8;16,6,") << outside;
        QTest::newRow("index past the count") << knobWith(" 8;7,6,", " 8;900,6,") << outside;
        QTest::newRow("last index of the last face") << knobWith("4;7,0,8,15;;", "4;7,0,8,16;;") << outside;
        QTest::newRow("mesh named by digits")
            << knobWith("Mesh Knob {", "Mesh 42 {").replace(" 8;7,6,", " 8;16,6,") << outside;
        QTest::newRow("no vertices") << QByteArray("xof 0302txt 0032\nMesh E {\n 0;;\n 1;\n 3;0,0,0;;\n}\n")
                                     << outside;
        QTest::newRow("normal index equal to the normal count")
            << QByteArray(
                   "xof 0302txt 0032\nMesh T {\n 3;\n 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;\n"
                   " 1;\n 3;0,1,2;;\n MeshNormals {\n  1;\n  0.0;0.0;1.0;;\n  1;\n  3;0,0,1;;\n }\n}\n")
            << outside;
        QTest::newRow("a word among the indices") << knobWith(" 8;7,6,", " 8;7,six,") << "список граней";
    }
    void faceIndexPastTheVertexList()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        const QString error = XMeshLoader::precheck(data, XLoadLimits{});
        if (expected.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.contains(expected), qPrintable(error));
    }

    void missingAndOversizedFiles()
    {
        XMesh m;
        QString error;
        QVERIFY(!XMeshLoader::loadFile(dataPath("nothere.x"), m, error));
        QVERIFY(error.endsWith("не найден"));
        XLoadLimits small;
        small.MaxFileBytes = 100;
        QVERIFY(!XMeshLoader::loadFile(dataPath("bar.x"), m, error, small));
        QVERIFY2(error.contains("слишком велик"), qPrintable(error));
        XLoadLimits few;
        few.MaxFaces = 5;
        few.MaxVertices = 5;
        QVERIFY(!XMeshLoader::loadFile(dataPath("bar.x"), m, error, few));
    }

    // Inputs that once broke the loader; each must be refused or read, never crash or hang.
    void fuzzRegressions()
    {
        QDir dir(dataPath("fuzz"));
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            XMesh m;
            QString error;
            const bool ok = XMeshLoader::loadMemory(f.readAll(), m, error);
            QVERIFY2(ok || !error.isEmpty(), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(XLoaderTest)
#include "xloader_test.moc"
