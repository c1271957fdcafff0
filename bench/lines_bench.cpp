// Line renderer timings: the five sketches of a base and of a tall cabinet, and the scene line
// picture of a large scene (render and bitmap file).

#include "../scene/tests/lineboxes.h"
#include "objsketch.h"
#include "scene.h"
#include "scenepicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Median wall time and median processor time of the thread (the machine is shared: the processor
// time is what the work itself costs).
struct Timing {
    double wall, cpu;
};

template <class F> Timing medianMs(int runs, F &&f)
{
    std::vector<double> t, c;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double c0 = threadCpuMs();
        timer.start();
        f();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
        c.push_back(threadCpuMs() - c0);
    }
    std::sort(t.begin(), t.end());
    std::sort(c.begin(), c.end());
    return {t[t.size() / 2], c[c.size() / 2]};
}

void sketchBench(scene::Scene &scene, const char *name, int w, int h, int d)
{
    scene.ClearScene();
    const int head = linetest::appendCabinet(scene, 0, 0, w, h, d);
    const int boards = scene.PartsEnd(head) - head - 1;
    const Timing ms = medianMs(21, [&] { scene::CalcObj2Mem(scene, head, true); });
    std::printf(
        "CalcObj2Mem all sides, %s %d x %d x %d, %d boards: %.2f ms wall, %.2f ms cpu (medians of 21), "
        "front %d lines\n",
        name, w, h, d, boards, ms.wall, ms.cpu,
        scene.SceneObjs[size_t(head)].Views[scene::SideFront].lineCount());
}

} // namespace

int main(int argc, char **argv)
{
    scene::Scene scene(&app::session());
    QCoreApplication app(argc, argv);

    sketchBench(scene, "base", 600, 720, 560);
    sketchBench(scene, "tall", 600, 2100, 560);

    // 2,000 records of 12 faces (two boxes each) along the walls of a large room
    scene.ClearScene();
    scene.Walls = {{0, 0, 20000, 0}, {20000, 0, 20000, 12000}, {20000, 12000, 0, 12000}, {0, 12000, 0, 0}};
    scene.RoomWallCount = 4;
    for (int i = 0; i < 2000; ++i) {
        const int rec = linetest::appendBox(scene, (i % 40) * 450, 0, (i / 40) * 220, 400, 720, 180);
        auto top = linetest::boxFaces(-10, -760, -10, 410, -720, 190);
        auto &faces = scene.SceneObjs[size_t(rec)].Faces;
        faces.insert(faces.end(), top.begin(), top.end());
        scene.SceneObjs[size_t(rec)].FaceCount = int(faces.size());
    }
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("3D.bmp"));
    int w = 0, h = 0;
    const Timing ms = medianMs(5, [&] {
        scene::ScenePicture pic(scene);
        const QImage img = pic.render(180.0, 12.857);
        w = img.width();
        h = img.height();
        img.save(path, "BMP");
    });
    std::printf("Scene line picture, 2000 records x 12 faces, %d x %d, rendered and saved: %.1f ms wall, "
                "%.1f ms cpu (medians of 5)\n",
                w, h, ms.wall, ms.cpu);
    return 0;
}
