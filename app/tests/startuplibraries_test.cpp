// The start screen comes up without the libraries that only some commands need: the workbook writer
// (and the compression and cryptography libraries it brings) and the .x model reader are opened when
// a workbook is first written and a model first read, and then work as before.
#include "democatalogue.h"
#include "fpreface.h"
#include "programbuilders.h"
#include "settings.h"
#include "startup.h"
#include "startupextras.h"
#include "utilities.h"
#include "workbook.h"
#include "workspace.h"
#include "xmeshloader.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Whether a shared library whose file name starts with prefix is mapped into this process.
bool mapped(const char *prefix)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const QByteArray needle = QByteArray("/") + prefix;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains(needle)) return true;
    return false;
}

} // namespace

class StartupLibrariesTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void startScreenThenFirstUse()
    {
        app::setMessageHandler([](const QString &text, short, short, const QString &) {
            qWarning("%s", qPrintable(text));
            return short(app::ResultFirst);
        });
        QString error;
        QVERIFY2(app::CreateDemoBase(m_dir.path(), {geometry::FillDemoCatalogue}, &error), qPrintable(error));
        // The program's own start: its hooks, the database with every cursor and the start screen.
        app::InstallWindows();
        app::session().BasePath = m_dir.path();
        app::OwnBase base(app::session());
        QVERIFY(base.database());
        scene::Workspace workspace(*base.database(), app::session());
        orders::fPreFace preface(workspace);
        app::InstallStartScreenExchange(&preface);
        preface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preface));
        QVERIFY(mapped("libQt6Widgets"));
        QVERIFY(!mapped("libxlsxwriter"));
        QVERIFY(!mapped("libcrypto"));
        QVERIFY(!mapped("libassimp"));

        orders::Workbook book(m_dir.filePath(QStringLiteral("first.xlsx")));
        book.sheet(QStringLiteral("Лист1")).setText(0, 0, QStringLiteral("Проба"));
        QVERIFY2(book.close(&error), qPrintable(error));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("first.xlsx"))));
        QVERIFY(mapped("libxlsxwriter"));

        geometry::XMesh mesh;
        QVERIFY2(geometry::XMeshLoader::loadFile(
                     QStringLiteral(ZOLVIK_SOURCE_DIR "/geometry/tests/data/bar.x"), mesh, error),
                 qPrintable(error));
        QVERIFY(!mesh.Faces.empty());
        QVERIFY(mapped("libassimp"));
    }
};

QTEST_MAIN(StartupLibrariesTest)
#include "startuplibraries_test.moc"
