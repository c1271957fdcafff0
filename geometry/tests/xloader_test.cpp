// .x loader layer: meshes in scene axes with outward faces, and clean refusal of bad files.
#include "geomtestutil.h"
#include "xmeshloader.h"

#include <QDir>
#include <QtTest>

#include <algorithm>

using namespace geometry;

namespace
{
QString dataPath(const QString &name)
{
    return QStringLiteral(ZOLVIK_SOURCE_DIR "/geometry/tests/data/") + name;
}

// A mesh of three vertices and n triangles on them, in the text or the binary form.
QByteArray manyFaces(int n, bool binary)
{
    if (!binary) {
        QByteArray d = "xof 0302txt 0032\nMesh Many {\n 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n";
        d += QByteArray::number(n) + ";\n";
        // Each text face line "3;0,1,2;,\n" is 10 bytes, so n faces need n * 10 bytes; the 8 extra
        // cover the closing "}\n" without another reallocation.
        d.reserve(d.size() + qsizetype(n) * 10 + 8);
        for (int k = 0; k < n; ++k)
            d += k + 1 < n ? "3;0,1,2;,\n" : "3;0,1,2;;\n";
        return d + "}\n";
    }
    // The binary form appends 16-bit words and 32-bit values in the host's byte order, one lambda
    // per width, after the 16-byte header.
    QByteArray d("xof 0302bin 0032");
    auto word = [&](quint16 v) { d.append(reinterpret_cast<const char *>(&v), 2); };
    auto dword = [&](quint32 v) { d.append(reinterpret_cast<const char *>(&v), 4); };
    // The 4 is the length of "Mesh", the four bytes appended right after it.
    word(1), dword(4), d.append("Mesh"), word(0x0a);
    word(6), dword(1), dword(3);
    // The 9 announces the nine floats that follow: three vertices of three coordinates each.
    word(7), dword(9);
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
        d.append(reinterpret_cast<const char *>(&f), 4);
    // The list length is one value for the face count plus four per face (the corner count 3 and
    // three indices), as the loop below writes them; for n = 2 that is 9.
    word(6), dword(1 + 4 * quint32(n)), dword(quint32(n));
    for (int k = 0; k < n; ++k)
        dword(3), dword(0), dword(1), dword(2);
    word(0x0b);
    return d;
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
        // The centre of the bounding box; on a convex box every outward face lies on the far side
        // of it.
        const scene::Vec3f c{(m.Min.x + m.Max.x) / 2, (m.Min.y + m.Max.y) / 2, (m.Min.z + m.Max.z) / 2};
        for (const XFace &f : m.Faces) {
            const scene::Vec3f n = geomtest::newell(f.V), fc = geomtest::centroid(f.V);
            // A face points outward when its normal and the vector from the centre to the face's
            // centroid have a positive dot product; a face wound the wrong way makes it negative.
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
        // The explicit length of 20 keeps the four zero bytes, which a plain C string would end
        // at.
        QTest::newRow("compressed") << QByteArray("xof 0302tzip0032\0\0\0\0", 20) << "Сжатые";
        QByteArray bin("xof 0302bin 0032");
        bin.append("\x07\x00\xff\xff\xff\x0f", 6); // a float list longer than the file
        QTest::newRow("binary list past the end") << bin << "обрываются";
        QByteArray bin2("xof 0302bin 0032");
        bin2.append("\x01\x00\x04\x00\x00\x00Mesh\x0a\x00", 12);     // Mesh {
        bin2.append("\x06\x00\x01\x00\x00\x00\x00\x00\x00\x80", 10); // a vertex count of 2^31
        QTest::newRow("binary huge count") << bin2 << "слишком большое число";
        QTest::newRow("negative count")
            << QByteArray("xof 0302txt 0032\nMesh N {\n -3;\n 0.0;0.0;0.0;;\n}\n") << "отрицательное";
        QByteArray commaAfterIndices = file("knob.x");
        // the comma is read as an unknown child, which takes the material block with it
        commaAfterIndices.replace("0,0,0,0,0,0,0,0,0,0;;", "0,0,0,0,0,0,0,0,0,0;,");
        QTest::newRow("comma after the material indices") << commaAfterIndices << "отсутствующий материал";
        // An empty expected text matches any message, so this row asks only that a mesh without
        // faces is refused with some message.
        QTest::newRow("no faces") << QByteArray("xof 0302txt 0032\nMesh E {\n 0;;\n 0;;\n}\n") << "";
    }
    void badFilesAreRefused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        XMesh m;
        QString error;
        // A refused file must leave a non-empty message and an empty mesh, so no part of a bad
        // file reaches the caller.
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
        // The unchanged file must pass the check with no message at all.
        QTest::newRow("sound") << knob << QString();
        // The knob has 16 vertices, so 16 is the first index outside the list.
        QTest::newRow("index equal to the count") << knobWith(" 8;7,6,", " 8;16,6,") << outside;
        QTest::newRow("index past the count") << knobWith(" 8;7,6,", " 8;900,6,") << outside;
        // The last face's last index goes from 15 to 16, so the check must reach the very end of
        // the face list.
        QTest::newRow("last index of the last face") << knobWith("4;7,0,8,15;;", "4;7,0,8,16;;") << outside;
        // A name made of digits must not be read as the vertex count; the second replace still
        // puts 16 into the first face.
        QTest::newRow("mesh named by digits")
            << knobWith("Mesh Knob {", "Mesh 42 {").replace(" 8;7,6,", " 8;16,6,") << outside;
        // With no vertices, even index 0 lies outside the list.
        QTest::newRow("no vertices") << QByteArray("xof 0302txt 0032\nMesh E {\n 0;\n 1;\n 3;0,0,0;;\n}\n")
                                     << outside;
        // One normal is declared, so the index 1 in the normal face equals the count and must be
        // refused like a vertex index.
        QTest::newRow("normal index equal to the normal count")
            << QByteArray(
                   "xof 0302txt 0032\nMesh T {\n 3;\n 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;\n"
                   " 1;\n 3;0,1,2;;\n MeshNormals {\n  1;\n  0.0;0.0;1.0;;\n  1;\n  3;0,0,1;;\n }\n}\n")
            << outside;
        // A word where an index belongs gets a message about the face list, not one about the
        // index range.
        QTest::newRow("a word among the indices") << knobWith(" 8;7,6,", " 8;7,six,") << "список граней";
    }
    void faceIndexPastTheVertexList()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        // The check runs on the raw bytes with default limits and returns an empty string when it
        // finds nothing wrong.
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
        // A missing file is refused before any reading, and the message ends with the words for
        // "not found".
        QVERIFY(!XMeshLoader::loadFile(dataPath("nothere.x"), m, error));
        QVERIFY(error.endsWith("не найден"));
        XLoadLimits small;
        // A limit of 100 bytes refuses bar.x by its size.
        small.MaxFileBytes = 100;
        QVERIFY(!XMeshLoader::loadFile(dataPath("bar.x"), m, error, small));
        QVERIFY2(error.contains("слишком велик"), qPrintable(error));
        XLoadLimits few;
        // bar.x has 6 faces, one over this limit of 5; only the refusal is checked here, not the
        // message.
        few.MaxFaces = 5;
        few.MaxVertices = 5;
        QVERIFY(!XMeshLoader::loadFile(dataPath("bar.x"), m, error, few));
    }

    // Files in the styles real exporters write (made by data/gen_exporters.py): every one loads,
    // whatever else it carries besides faces and material colours.
    void exportedFilesLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("faces");
        QTest::addColumn<int>("vertices"); // one per face corner, as the reader hands them out
        QTest::addColumn<QList<int>>("colors");
        QTest::addColumn<QList<int>>("size"); // mm along X, Y, Z
        QTest::newRow("text, vertex declarations, normals, texture coordinates, textured material")
            << "text-declcube.x" << 12 << 36 << QList<int>{0xCDCDCD} << QList<int>{100, 100, 100};
        QTest::newRow("text, 64-bit, frames, skin weights, animation set")
            << "text-skinned.x" << 6 << 24 << QList<int>{0xC08040} << QList<int>{20, 200, 20};
        QTest::newRow("text, vertex colours, two materials, a material outside the mesh, comments")
            << "text-vertexcolors.x" << 6 << 24 << QList<int>{0x0000FF, 0x808080}
            << QList<int>{600, 850, 560};
        QTest::newRow("binary, 32-bit")
            << "binary-32.x" << 6 << 24 << QList<int>{0x1A1A1A, 0xE6E6E6} << QList<int>{600, 720, 560};
        QTest::newRow("binary, 64-bit")
            << "binary-64.x" << 6 << 24 << QList<int>{0x1A1A1A, 0xE6E6E6} << QList<int>{600, 720, 560};
    }
    void exportedFilesLoad()
    {
        QFETCH(QString, file);
        QFETCH(int, faces);
        QFETCH(int, vertices);
        QFETCH(QList<int>, colors);
        QFETCH(QList<int>, size);
        XMesh m;
        QString error;
        QVERIFY2(XMeshLoader::loadFile(dataPath("exporters/" + file), m, error), qPrintable(error));
        QCOMPARE(int(m.Faces.size()), faces);
        QCOMPARE(m.VertexCount, vertices);
        QList<int> seen;
        // Each distinct face colour is kept once and the list is sorted, so the order in which
        // faces appear does not matter; the expected lists are written in ascending order.
        for (const XFace &f : m.Faces)
            if (!seen.contains(int(f.Color))) seen.append(int(f.Color));
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, colors);
        // Extents are floats, so they are rounded to whole millimetres before comparing.
        QCOMPARE((QList<int>{qRound(m.sizeX()), qRound(m.sizeY()), qRound(m.sizeZ())}), size);
    }

    // Damaged and oversized variants of those files are refused with a message; the counts are
    // checked where they are counts, in both forms.
    void damagedExportsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected"); // part of the message
        auto file = [](const QString &n) {
            QFile f(dataPath("exporters/" + n));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        auto with = [](QByteArray d, const char *from, const char *to) {
            d.replace(from, to);
            return d;
        };
        const QByteArray cube = file("text-declcube.x"), skinned = file("text-skinned.x"),
                         bin = file("binary-32.x");
        // One face over the million a file may hold, in both forms.
        QTest::newRow("1,000,001 faces, text") << manyFaces(1000001, false) << "слишком большое число";
        QTest::newRow("1,000,001 faces, binary") << manyFaces(1000001, true) << "слишком большое число";
        // The declaration data count 144 is moved one up and one down, and both must be refused.
        QTest::newRow("declaration longer than its data")
            << with(cube, "   144;\n", "   145;\n") << "DeclData";
        QTest::newRow("declaration shorter than its data")
            << with(cube, "   144;\n", "   143;\n") << "DeclData";
        // A count past 2^31, far more values than the file's bytes could hold.
        QTest::newRow("declaration count beyond the file")
            << with(cube, "   144;\n", "   3000000000;\n") << "слишком большое число";
        QTest::newRow("weight of a vertex past the list")
            << with(skinned, "\"Bone01\";\n   4;\n   0,", "\"Bone01\";\n   4;\n   8,") << "вне списка";
        QTest::newRow("weight count beyond the file")
            << with(skinned, "\"Bone01\";\n   4;", "\"Bone01\";\n   4000000000;") << "слишком большое число";
        // A key count of -2 in place of 2.
        QTest::newRow("negative key count")
            << with(skinned, "   0;\n   2;\n   0;4;", "   0;\n   -2;\n   0;4;") << "отрицательное";
        QTest::newRow("texture coordinates not one per vertex")
            << with(cube, "MeshTextureCoords {\n   24;", "MeshTextureCoords {\n   23;")
            << "не равно числу вершин";
        // The cube has 12 faces, so 11 normal faces no longer give one per face.
        QTest::newRow("normal faces not one per face")
            << with(cube, "   12;\n   3;0,0,0;", "   11;\n   3;0,0,0;") << "нормалей";
        // A second material list is put in front of the skin header, inside the same mesh as the
        // first.
        QTest::newRow("two material lists")
            << with(skinned, "  XSkinMeshHeader",
                    "  MeshMaterialList {\n   1;\n   1;\n   0;;\n   {Skin}\n  }\n  XSkinMeshHeader")
            << "два списка";
        // Half of the binary file; any message is accepted.
        QTest::newRow("binary cut short") << bin.left(bin.size() / 2) << "";
        // A hundred thousand frames opened and never closed; the expected message speaks of
        // nesting.
        QTest::newRow("frames nested beyond reason")
            << QByteArray("xof 0302txt 0032\n") + QByteArray("Frame {\n").repeated(100000) << "вложенность";
    }
    void damagedExportsAreRefused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        XMesh m;
        QString error;
        // For the rows with an empty expected text, contains always passes, so the non-empty check
        // is the one that counts.
        QVERIFY(!XMeshLoader::loadMemory(data, m, error));
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY(!error.isEmpty());
    }

    // A million faces is the most a file may hold; the check passes it without the reader.
    void millionFacesPassTheCheck()
    {
        // Exactly a million faces is at the limit, so the check must pass it in both forms.
        for (bool binary : {false, true})
            QVERIFY2(XMeshLoader::precheck(manyFaces(1000000, binary), XLoadLimits{}).isEmpty(),
                     binary ? "binary" : "text");
    }

    // Inputs that once broke the loader; each must be refused or read, never crash or hang.
    void fuzzRegressions()
    {
        // Every file in data/fuzz is fed from memory; an empty folder leaves the loop with nothing
        // to run.
        QDir dir(dataPath("fuzz"));
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            XMesh m;
            QString error;
            const bool ok = XMeshLoader::loadMemory(f.readAll(), m, error);
            // A file passes if it loads or is refused with a message; a crash or hang stops the
            // whole run instead.
            QVERIFY2(ok || !error.isEmpty(), qPrintable(name));
        }
    }
};

// The loader needs no GUI, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(XLoaderTest)
#include "xloader_test.moc"
