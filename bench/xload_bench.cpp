// An .x model of 50,000 faces, written here as an exporter writes it (text, normals, two
// materials; and the same mesh in the binary form): read through the checked loader, and its five
// sketches made by the line renderer. Together they are to take under 300 ms.
#include "objsketch.h"
#include "scene.h"
#include "settings.h"
#include "xmaket.h"
#include "xmeshloader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>

namespace
{

// Two tubes of 250 x 100 quads give 50,000 faces and 2 x 101 x 250 = 50,500 vertices, since each
// tube has one more ring of vertices than rows of quads.
constexpr int Cols = 250, Rows = 100; // each tube: Cols x Rows quads, 25,000 faces

// Vertex positions in mm and quads as four indices into v; the text and binary writers both read
// one Grid, so the two files hold the same mesh.
struct Grid {
    std::vector<std::array<float, 3>> v;
    std::vector<std::array<int, 4>> q;
};

// A tube of radius r around the Y axis, 1000 mm high, its surface rippled.
void tube(Grid &g, float r, bool inward)
{
    // Indices of this tube start after the vertices already in g, so the second tube's first
    // vertex is 25,250.
    const int base = int(g.v.size());
    for (int j = 0; j <= Rows; ++j)
        for (int i = 0; i < Cols; ++i) {
            const double a = 2 * M_PI * i / Cols, y = 1000.0 * j / Rows;
            // Twelve ripples around the tube, 8 mm deep and fading with height: the outer tube
            // never comes inside 292 mm and the inner one never goes past 288 mm, so the two never
            // touch.
            const double rr = r + 8 * std::sin(a * 12) * std::cos(y / 60);
            g.v.push_back({float(rr * std::cos(a)), float(y), float(rr * std::sin(a))});
        }
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i < Cols; ++i) {
            // b wraps around the ring, so for i = 249 it is the ring's first vertex, which closes
            // the tube without duplicate vertices along a seam.
            const int a = base + j * Cols + i, b = base + j * Cols + (i + 1) % Cols;
            const int c = b + Cols, d = a + Cols;
            // The order a, d, c, b reverses the winding, turning the inner tube's faces the other
            // way.
            g.q.push_back(inward ? std::array<int, 4>{a, d, c, b} : std::array<int, 4>{a, b, c, d});
        }
}

Grid mesh()
{
    Grid g;
    tube(g, 300, false);
    tube(g, 280, true);
    return g;
}

QByteArray textFile(const Grid &g)
{
    QByteArray s =
        "xof 0302txt 0032\nFrame Model {\n FrameTransformMatrix {\n"
        "  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n }\n Mesh Ripples {\n";
    s += QByteArray::number(qsizetype(g.v.size())) + ";\n";
    for (size_t k = 0; k < g.v.size(); ++k)
        s += QByteArray::number(g.v[k][0], 'f', 4) + ';' + QByteArray::number(g.v[k][1], 'f', 4) + ';' +
             QByteArray::number(g.v[k][2], 'f', 4) + (k + 1 < g.v.size() ? ";,\n" : ";;\n");
    s += QByteArray::number(qsizetype(g.q.size())) + ";\n";
    for (size_t k = 0; k < g.q.size(); ++k)
        s += "4;" + QByteArray::number(g.q[k][0]) + ',' + QByteArray::number(g.q[k][1]) + ',' +
             QByteArray::number(g.q[k][2]) + ',' + QByteArray::number(g.q[k][3]) +
             (k + 1 < g.q.size() ? ";,\n" : ";;\n");
    // The first half of the faces, the outer tube's 25,000, take material 0, and the inner tube's
    // take material 1.
    s += "MeshMaterialList {\n2;\n" + QByteArray::number(qsizetype(g.q.size())) + ";\n";
    for (size_t k = 0; k < g.q.size(); ++k)
        s += QByteArray(k < g.q.size() / 2 ? "0" : "1") + (k + 1 < g.q.size() ? ",\n" : ";;\n");
    s += "Material {\n0.8;0.8;0.8;1.0;;\n10.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n}\n"
         "Material {\n0.3;0.3;0.35;1.0;;\n10.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n}\n}\n }\n}\n";
    return s;
}

QByteArray binaryFile(const Grid &g)
{
    // Every number after the header is appended in the machine's byte order.
    QByteArray b = "xof 0302bin 0032";
    auto word = [&](quint16 v) { b.append(reinterpret_cast<const char *>(&v), 2); };
    auto dword = [&](quint32 v) { b.append(reinterpret_cast<const char *>(&v), 4); };
    // A name is written as word 1, its length and its characters, with no terminating zero.
    auto name = [&](const char *n) { word(1), dword(quint32(std::strlen(n))), b.append(n); };
    name("Mesh"), name("Ripples"), word(0x0a);
    // The vertex count goes as a list of one integer, then the coordinates as one float list of
    // three per vertex, 12 bytes each.
    word(6), dword(1), dword(quint32(g.v.size()));
    word(7), dword(quint32(g.v.size() * 3));
    for (const auto &p : g.v)
        b.append(reinterpret_cast<const char *>(p.data()), 12);
    // Each face takes five integers, the count 4 and its indices, plus one for the face count:
    // 250,001 values for 50,000 faces.
    word(6), dword(quint32(1 + g.q.size() * 5)), dword(quint32(g.q.size()));
    for (const auto &q : g.q) {
        dword(4);
        for (int k : q)
            dword(quint32(k));
    }
    name("MeshMaterialList"), word(0x0a);
    // Two values for the material count and the face count, then one index per face, split at the
    // half as in the text file.
    word(6), dword(quint32(2 + g.q.size())), dword(2), dword(quint32(g.q.size()));
    for (size_t k = 0; k < g.q.size(); ++k)
        dword(k < g.q.size() / 2 ? 0 : 1);
    for (float grey : {0.8f, 0.3f}) {
        // Eleven floats, as in each text Material: the grey colour with alpha 1, the 10.0 and two
        // triples of zeros.
        name("Material"), word(0x0a), word(7), dword(11);
        for (float f : {grey, grey, grey, 1.f, 10.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f})
            b.append(reinterpret_cast<const char *>(&f), 4);
        word(0x0b);
    }
    // These two close the material list and the mesh.
    word(0x0b), word(0x0b);
    return b;
}

// Both files are written into a temporary folder that exists as long as this object does.
struct Files {
    QTemporaryDir dir;
    QString text, binary;
    Files()
    {
        const Grid g = mesh();
        text = dir.filePath("ripples.x");
        binary = dir.filePath("ripples-bin.x");
        QFile t(text), b(binary);
        t.open(QIODevice::WriteOnly);
        t.write(textFile(g));
        b.open(QIODevice::WriteOnly);
        b.write(binaryFile(g));
    }
};

Files &files()
{
    // Built on the first call, inside a benchmark but before its timed loop, and kept to the end
    // of the run, so the files are written once for all five benchmarks.
    static Files f;
    return f;
}

void load(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        geometry::XMesh m;
        QString error;
        // A file that fails to load, or holds another face count, marks the benchmark as an error.
        if (!geometry::XMeshLoader::loadFile(path, m, error)) state.SkipWithError(qPrintable(error));
        if (m.Faces.size() != 50000) state.SkipWithError("not 50,000 faces");
        benchmark::DoNotOptimize(m.Faces.data());
    }
}

// Read, put into a record and sketched from all sides, as a model whose file changed is.
void loadAndSketch(benchmark::State &state, const QString &path, bool sketch)
{
    // One scene for all iterations; it is cleared each time, so it holds only the record just
    // loaded.
    scene::Scene scene(&app::session());
    for (auto _ : state) {
        geometry::XMesh m;
        QString error;
        if (!geometry::XMeshLoader::loadFile(path, m, error)) state.SkipWithError(qPrintable(error));
        scene.ClearScene();
        const int i = scene.AppendObj();
        geometry::FillXMeshRecord(scene.SceneObjs[size_t(i)], m,
                                  {(m.Min.x + m.Max.x) / 2, 0, (m.Min.z + m.Max.z) / 2});
        if (sketch) scene::CalcObj2Mem(scene, i, true);
        benchmark::DoNotOptimize(scene.SceneObjs[size_t(i)].Views[1].lineCount());
    }
}

void XLoad50kText(benchmark::State &state)
{
    load(state, files().text);
}
void XLoad50kBinary(benchmark::State &state)
{
    load(state, files().binary);
}
void XLoadAndSketches50kText(benchmark::State &state)
{
    loadAndSketch(state, files().text, true);
}
void XLoadAndSketches50kBinary(benchmark::State &state)
{
    loadAndSketch(state, files().binary, true);
}
void XPrecheck50kText(benchmark::State &state)
{
    // The file is read once before the loop, so only the precheck is timed.
    QFile f(files().text);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::XMeshLoader::precheck(data, {}));
}

// Each benchmark runs five times and only the aggregates over the five are reported, in
// milliseconds.
#define X_BENCH(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
X_BENCH(XPrecheck50kText);
X_BENCH(XLoad50kText);
X_BENCH(XLoad50kBinary);
X_BENCH(XLoadAndSketches50kText);
X_BENCH(XLoadAndSketches50kBinary);

} // namespace

int main(int argc, char **argv)
{
    // A Qt core application exists for the whole run, before any benchmark writes or opens the
    // files.
    QCoreApplication app(argc, argv);
    // Takes the benchmark library's own options out of argv before the runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
