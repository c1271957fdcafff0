// Files written whole or not at all on a disk that fills up: a write whose last bytes cannot be
// stored is a failure with its reason, the previous file stays byte for byte, no temporary file is
// left behind, and two files committed together replace neither when one of them fails.

#include "filesizelimit.h"
#include "testfiles.h"
#include "wholefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class WholeFileTest : public QObject
{
    Q_OBJECT

    static QStringList entries(const QString &dir)
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    // The data fits into the write buffer, so every write() succeeds and only the final flush
    // meets the full disk.
    void fullDisk_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("written");
        QTest::newRow("fits") << 1000 << true;
        QTest::newRow("last buffered bytes do not fit") << 6000 << false;
        QTest::newRow("larger than the buffer") << 100000 << false;
    }
    void fullDisk()
    {
        QFETCH(int, size);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.txt"));
        writeFile(path, "previous");
        const QByteArray data(size, 'x');
        QString error;
        bool ok = false;
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            ok = app::WriteWholeFile(path, data, &error);
        }
        QCOMPARE(ok, written);
        QCOMPARE(readAll(path), written ? data : QByteArray("previous"));
        if (!written) QVERIFY2(error.contains(QStringLiteral("export.txt")), qPrintable(error));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("export.txt")});
    }

    // A workbook and its PDF: one that fails leaves both previous files as they were.
    void together()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("1.xlsx")), b = dir.filePath(QStringLiteral("1.pdf"));
        writeFile(a, "old workbook");
        writeFile(b, "old pdf");
        {
            FileSizeLimit limit(4096);
            app::WholeFile fa(a), fb(b);
            QVERIFY(fa.open() && fb.open());
            QVERIFY(fa.write("new workbook"));
            QVERIFY(fb.write(QByteArray(8000, 'p'))); // buffered: the failure shows when finished
            QString error;
            QVERIFY(!app::CommitTogether({&fa, &fb}, &error));
            QVERIFY2(error.contains(QStringLiteral("1.pdf")), qPrintable(error));
        }
        QCOMPARE(readAll(a), QByteArray("old workbook"));
        QCOMPARE(readAll(b), QByteArray("old pdf"));
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("1.pdf"), QStringLiteral("1.xlsx")}));

        app::WholeFile fa(a), fb(b);
        QVERIFY(fa.open() && fb.open());
        QVERIFY(fa.write("new workbook") && fb.write("new pdf"));
        QVERIFY(app::CommitTogether({&fa, &fb}));
        QCOMPARE(readAll(a), QByteArray("new workbook"));
        QCOMPARE(readAll(b), QByteArray("new pdf"));
    }

    // A real full file system, when one can be mounted here (root, tmpfs allowed).
    void fullTmpfs()
    {
        QTemporaryDir dir;
        const QString mount = dir.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkdir(mount));
        if (QProcess::execute(QStringLiteral("mount"),
                              {"-t", "tmpfs", "-o", "size=64k", "zolvik-test", mount}) != 0)
            QSKIP("a small tmpfs cannot be mounted here");
        const QString path = QDir(mount).filePath(QStringLiteral("doc.pdf"));
        QString error;
        const bool ok = app::WriteWholeFile(path, QByteArray(200000, 'x'), &error);
        const QStringList left = entries(mount);
        QProcess::execute(QStringLiteral("umount"), {mount});
        QVERIFY(!ok);
        QVERIFY2(!error.isEmpty(), "no reason given");
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
};

QTEST_MAIN(WholeFileTest)
#include "wholefile_test.moc"
