// Unsaved changes survive a crash: the title sheet of a running program writes its recovery copy by
// itself once the order changed, the program is killed, and the next start offers the copy back -
// "Да" restores the unsaved order (and a store then puts it in place of the stored one and removes
// the copy), "Нет" drops it. A normal close removes the copy too. Another copy of the program
// started while the first still runs is not offered the first's copy.
//
// Run with "--recovery-child BASE ORDER ADDRESS" the binary is the program that is killed: it opens
// the order on its title sheet, types the address and waits for its own autosave.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "demoorders.h"
#include "ftitle.h"
#include "orderrecovery.h"
#include "programbuilders.h"
#include "recovery.h"
#include "scene.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"
#include "workspace.h"

#include "support/testbase.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>

using namespace orders;

namespace
{

bool openBase(testbase::TestBase &base, const QString &folder)
{
    if (!base.open(folder, nullptr)) return false;
    base.session.DesignerNr = 1;
    base.session.DefaultPriceList = 1;
    app::SetPriceList(1, base.session.PriceList);
    return true;
}

void typeAddress(fTitle &title, const QString &address)
{
    title.tAddr->setText(address);
    emit title.tAddr->textEdited(address);
}

int recoveryChild(const QString &base, qint64 order, const QString &address)
{
    testbase::TestBase m_base;
    if (!openBase(m_base, base)) return 2;
    app::setMessageHandler(
        [](const QString &, short, short, const QString &) { return short(app::ResultSecond); });
    scene::Scene scene(m_base.workspace());
    fTitle title(scene);
    title.show();
    if (!title.openOrderNr(order)) return 3;
    typeAddress(title, address);
    const QString copy = title.sheet().recoveryPath();
    // The window's own timer writes the copy; nothing here asks for it.
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(copy) && t.elapsed() < 60000)
        QTest::qWait(100);
    if (!QFileInfo::exists(copy)) return 4;
    std::printf("copied %s\n", QFileInfo(copy).absoluteFilePath().toLocal8Bit().constData());
    std::fflush(stdout);
    for (;;)
        QTest::qWait(1000);
}

} // namespace

class TitleRecoveryTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_msgs;
    short m_answer = app::ResultFirst;
    qint64 m_order = 0;

    QString m_childCopy; // the copy the killed program wrote
    QString copyPath() const { return m_childCopy; }
    QString storedAddress() const
    {
        return m_base.database()
            .scalar(QStringLiteral("select addr from orders where Nr = ?"), {m_order})
            .toString();
    }

    // The program is started, changes the order and is killed once its copy is written;
    // whileRunning runs before the kill.
    void runAndKill(const QString &address, const std::function<void()> &whileRunning = {})
    {
        m_base.close();
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--recovery-child"), m_dir->path(), QString::number(m_order), address});
        QVERIFY(child.waitForStarted(10000));
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains("copied") && child.state() == QProcess::Running && t.elapsed() < 90000) {
            child.waitForReadyRead(1000);
            out += child.readAllStandardOutput();
        }
        QVERIFY2(out.contains("copied"), child.readAllStandardError().constData());
        m_childCopy =
            QString::fromLocal8Bit(out.mid(out.indexOf("copied ") + 7)).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(QFileInfo::exists(m_childCopy), qPrintable(m_childCopy));
        if (whileRunning) whileRunning();
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(openBase(m_base, m_dir->path()));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        QVERIFY2(app::CreateDemoBase(m_dir->path(), {geometry::FillDemoCatalogue}, &err), qPrintable(err));
        QVERIFY(openBase(m_base, m_dir->path()));
        QVERIFY2(StoreDemoOrders(m_base.workspace(), &err), qPrintable(err));
        m_order = m_base.database()
                      .scalar(QStringLiteral("select Nr from orders where Name = ?"),
                              {QStringLiteral("Угловая кухня (демонстрация)")})
                      .toLongLong();
        QVERIFY(m_order > 0);
        m_msgs.clear();
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_msgs << text;
            return m_answer;
        });
    }
    void cleanup()
    {
        m_base.close();
        app::setMessageHandler(nullptr);
    }

    void killedProgramsChangesAreOfferedBack()
    {
        const QString address = QStringLiteral("ул. Восстановленная, 7");
        scene::Scene stored(m_base.workspace());
        const OrderLoadResult before = LoadOrderWithLines(stored, m_order);
        QVERIFY(before.ok);
        // A second program started meanwhile by the same user leaves the running one's copy alone.
        runAndKill(address, [&] {
            QVERIFY(openBase(m_base, m_dir->path()));
            scene::Scene scene(m_base.workspace());
            {
                fTitle title(scene);
                title.show();
                QTest::qWait(200);
                QVERIFY2(m_msgs.isEmpty(), qPrintable(m_msgs.join('\n')));
                QVERIFY(title.sheet().recoveryPath() != copyPath());
                typeAddress(title, QStringLiteral("ул. Другая, 2"));
                QVERIFY(title.sheet().Autosave(QDateTime::currentDateTimeUtc(), true));
                QVERIFY(QFileInfo::exists(title.sheet().recoveryPath()));
                m_answer = app::ResultSecond;
                QVERIFY(title.close());
                QVERIFY(!QFileInfo::exists(title.sheet().recoveryPath()));
            }
            QVERIFY(QFileInfo::exists(copyPath()));
            m_base.close();
            m_msgs.clear();
        });
        QVERIFY(QFileInfo::exists(copyPath()));
        QCOMPARE(storedAddress(), QString()); // the database holds the stored order only

        m_answer = app::ResultFirst;
        scene::Scene scene(m_base.workspace());
        fTitle title(scene);
        title.show();
        QTRY_COMPARE(title.sheet().CurOrderNr(), m_order);
        QCOMPARE(m_msgs.size(), 1);
        QVERIFY2(
            m_msgs[0].startsWith(QStringLiteral("Восстановить несохранённые изменения заказа № %1 «Угловая "
                                                "кухня (демонстрация)»")
                                     .arg(before.header.num)),
            qPrintable(m_msgs[0]));
        QCOMPARE(title.tAddr->text(), address);
        QVERIFY(title.sheet().OrderChanged());
        QVERIFY(title.TDB->isVisible());
        QCOMPARE(LinesText(title.sheet().Lines), LinesText(before.lines));
        // Kept, as this program's own copy, until the order is stored.
        QVERIFY(!QFileInfo::exists(copyPath()));
        QVERIFY(QFileInfo::exists(title.sheet().recoveryPath()));

        QVERIFY(title.storeOrder());
        QVERIFY(!QFileInfo::exists(title.sheet().recoveryPath()));
        QCOMPARE(storedAddress(), address);
        QCOMPARE(m_base.database().scalar(QStringLiteral("select count(*) from orders")).toInt(), 2);
    }

    void declinedCopyIsDropped()
    {
        runAndKill(QStringLiteral("ул. Забытая, 1"));
        QVERIFY(QFileInfo::exists(copyPath()));
        m_answer = app::ResultSecond;
        scene::Scene scene(m_base.workspace());
        fTitle title(scene);
        title.show();
        QTRY_VERIFY(!QFileInfo::exists(copyPath()));
        QCOMPARE(m_msgs.size(), 1);
        QCOMPARE(title.sheet().CurOrderNr(), qint64(-1));
        QVERIFY(!title.sheet().OrderChanged());
        QCOMPARE(storedAddress(), QString());
    }

    // A normal close after "Нет" removes the copy; a damaged copy is not offered.
    void normalCloseRemovesTheCopy()
    {
        scene::Scene scene(m_base.workspace());
        {
            fTitle title(scene);
            title.show();
            QVERIFY(title.openOrderNr(m_order));
            typeAddress(title, QStringLiteral("ул. Закрытая, 5"));
            QVERIFY(title.sheet().Autosave(QDateTime::currentDateTimeUtc(), true));
            QVERIFY(QFileInfo::exists(title.sheet().recoveryPath()));
            m_answer = app::ResultSecond;
            QVERIFY(title.close());
            QVERIFY(!QFileInfo::exists(title.sheet().recoveryPath()));
        }
        QFile damaged(RecoveryPath(m_base.session.DataFolder()));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a database");
        damaged.close();
        m_msgs.clear();
        fTitle title(scene);
        title.show();
        QTest::qWait(50);
        QVERIFY(m_msgs.isEmpty());
        QCOMPARE(title.sheet().CurOrderNr(), qint64(-1));
    }
};

int main(int argc, char **argv)
{
    if (argc >= 5 && qstrcmp(argv[1], "--recovery-child") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return recoveryChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(),
                             QString::fromLocal8Bit(argv[4]));
    }
    QApplication app(argc, argv);
    TitleRecoveryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "titlerecovery_test.moc"
