// What the user sees of a suite recolour: the demo kitchen (cabinets of both demo suites) drawn in
// 3D and in its elevations before and after the fronts of one suite and the carcasses of the other
// take new materials and the first suite's door handles are replaced. The coloured 3D picture must
// change where the recoloured cabinets stand, the front elevation where the handles changed.
// With ZOLVIK_SUITE_SHOTS naming a folder the pictures are kept there as PNG files
// (before-*.png, after-*.png).

#include "demobasefixture.h"
#include "demoroom.h"
#include "scene.h"
#include "scene3d.h"
#include "snapshot3d.h"
#include "startup.h"
#include "suitematerials.h"
#include "viewpicture.h"
#include "viewtransform.h"
#include "workspace.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace catalogue;
namespace demo = geometry::demo;

class SuitePicturesTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;

    // Draws the scene into folder and returns the coloured 3D picture.
    static QImage pictures(scene::Scene &scene, const QString &folder, const QString &prefix)
    {
        QTemporaryDir tmp;
        for (int dimension : {0, 1, 2}) {
            const scene::ViewTransform view(dimension);
            QString error;
            if (!scene::ViewPicture::MakePic(scene, view, tmp.path(), &error)) qWarning() << error;
            const QString name = scene::ViewPicture::fileName(dimension);
            QImage(QDir(tmp.path()).filePath(name))
                .save(QDir(folder).filePath(
                    prefix + name.toLower().replace(QLatin1String(".bmp"), QLatin1String(".png"))));
        }
        scene::Scene3d scene3d(scene);
        if (!scene::Snapshot3d::saveColorPicture(scene3d, tmp.path())) return {};
        const QImage color(QDir(tmp.path()).filePath(QString::fromLatin1(scene::Snapshot3d::ColorFileName)));
        color.save(QDir(folder).filePath(prefix + QStringLiteral("3d.png")));
        return color;
    }

private slots:
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        app::setMsgBoxActive(false);
    }
    void cleanup() { m_base.close(); }

    void recolourShowsInThe3dPicture()
    {
        scene::Scene scene(m_base.workspace());
        QString error;
        QVERIFY2(geometry::BuildDemoRoom(scene, &error), qPrintable(error));
        const std::vector<SuiteChoice> suites = ScenesSuites(scene);
        QCOMPARE(int(suites.size()), 2);

        QTemporaryDir tmp;
        QString folder = qEnvironmentVariable("ZOLVIK_SUITE_SHOTS");
        if (folder.isEmpty()) folder = tmp.path();
        QVERIFY(QDir().mkpath(folder));
        const QImage before = pictures(scene, folder, QStringLiteral("before-"));
        if (before.isNull()) QSKIP("no OpenGL for the coloured picture");

        // The base cabinets' fronts turn dark red, the wall cabinets' carcasses light blue.
        SuiteMaterials modern = ReadSuiteMaterials(scene, demo::SuiteModern);
        modern.materials[SlotFronts].material = {Rgb(150, 30, 30), 0};
        modern.materials[SlotFronts].changed = true;
        // Their door knobs give way to bar handles, which the elevations show.
        QVERIFY(modern.hasBigHandles);
        modern.newBigHandle = modern.bigHandle == demo::HandleBar ? demo::HandleKnob : demo::HandleBar;
        ApplySuiteMaterials(scene, modern);
        SuiteMaterials provence = ReadSuiteMaterials(scene, demo::SuiteProvence);
        provence.materials[SlotSolidCarcass].material = {Rgb(120, 170, 230), 0};
        provence.materials[SlotSolidCarcass].changed = true;
        ApplySuiteMaterials(scene, provence);

        const QImage frontBefore(QDir(folder).filePath(QStringLiteral("before-front.png")));
        const QImage after = pictures(scene, folder, QStringLiteral("after-"));
        QVERIFY(QImage(QDir(folder).filePath(QStringLiteral("after-front.png"))) != frontBefore);
        QCOMPARE(after.size(), before.size());
        int changed = 0, reddish = 0;
        for (int y = 0; y < after.height(); y += 2)
            for (int x = 0; x < after.width(); x += 2) {
                const QRgb a = after.pixel(x, y), b = before.pixel(x, y);
                if (a == b) continue;
                ++changed;
                if (qRed(a) > qGreen(a) + 40 && qRed(a) > qBlue(a) + 40) ++reddish;
            }
        // A good part of the picture is recoloured fronts.
        QVERIFY2(changed > 2000, qPrintable(QString::number(changed)));
        QVERIFY2(reddish > 1000, qPrintable(QString::number(reddish)));
    }
};

QTEST_MAIN(SuitePicturesTest)
#include "suitepictures_gltest.moc"
