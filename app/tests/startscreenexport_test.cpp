// The start screen's "Экспорт данных в 1С" end to end, with the program's own hooks: "..." opens the
// order-choice dialog, OK writes the file, stores its name and tells the user.

#include "button.h"
#include "database.h"
#include "demodata.h"
#include "flistorders2export.h"
#include "fpreface.h"
#include "preface.h"
#include "settings.h"
#include "startup.h"
#include "startupextras.h"
#include "utilities.h"
#include "workspace.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "exportorders.h"

// Each test function gets its own temporary folder and a freshly created demo base, and every
// message the program shows lands in m_msgs instead of a message box, so the clicks run without a
// user.
class StartScreenExportTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_base;
    // Message texts in the order they were shown; init clears them, so value(0) is the first
    // message of the current test.
    QStringList m_msgs;
    std::unique_ptr<app::OwnBase> m_open;

private slots:
    void init()
    {
        m_msgs.clear();
        // Each message is recorded and answered with the same fixed result, so no modal box waits
        // for a click.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) -> short {
            m_msgs << text;
            return 6;
        });
        // A new folder for every test, because CreateDemoBase refuses a folder that already holds
        // a database.
        m_base = std::make_unique<QTemporaryDir>();
        QString error;
        QVERIFY2(app::CreateDemoBase(m_base->path(), {}, &error), qPrintable(error));
        // The session's BasePath has to be set before OwnBase is built, since OwnBase takes the
        // session.
        app::session().BasePath = m_base->path();
        m_open = std::make_unique<app::OwnBase>(app::session());
        QVERIFY(m_open->database());
        AddExportOrders(*m_open->database());
    }
    void cleanup()
    {
        // The base is closed while the handler is still installed, so a message shown during
        // closing is still captured; only then is the handler removed.
        m_open.reset();
        app::setMessageHandler({});
    }

    void chooseOrdersAndExport()
    {
        scene::Workspace workspace(*m_open->database(), app::session());
        orders::fPreFace f(workspace);
        app::InstallStartScreenExchange(&f);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // setCurrentIndex alone does not emit QComboBox::activated, so the signal is emitted by
        // hand to switch sections as a user's choice would.
        f.cSide()->setCurrentIndex(orders::SectionExchange);
        emit f.cSide()->activated(orders::SectionExchange);
        QCOMPARE(f.cbImpExp()->currentIndex(), 0);

        // OK without a list says so and writes nothing.
        const QString out = m_base->filePath("export.txt");
        f.tFileName()->setText(out);
        QTest::mouseClick(f.cOK(), Qt::LeftButton);
        // QStringList::value returns an empty string when there is no message, so a missing
        // message fails the compare instead of reading past the list.
        QCOMPARE(m_msgs.value(0), QStringLiteral("Не сформирован список заказов для экспорта"));
        QVERIFY(!QFile::exists(out));

        auto *choose = f.findChild<Button *>(QStringLiteral("cOrderList"));
        QVERIFY(choose);
        QTest::mouseClick(choose, Qt::LeftButton);
        // A QPointer turns null when the dialog is deleted, which the later wait for its closing
        // relies on.
        QPointer<exchange::fListOrders2Export> d = f.findChild<exchange::fListOrders2Export *>();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QListWidget *lst = d->lstOrders();
        QCOMPARE(lst->count(), 2); // the ready orders 501 and 503
        // Both clicks leave both items selected, as the reopened dialog later confirms with two
        // selected items.
        for (int row : {0, 1})
            QTest::mouseClick(lst->viewport(), Qt::LeftButton, {},
                              lst->visualItemRect(lst->item(row)).center());
        QTest::mouseClick(d->cOK(), Qt::LeftButton);
        // The line shows different numbers from the stored order numbers 501 and 503 checked next.
        QCOMPARE(f.tOrderList()->text(), QStringLiteral("1001, 1003"));
        QCOMPARE(f.orderNumbers(), (std::vector<qint32>{501, 503}));
        // QTRY_VERIFY keeps the event loop running until the dialog has been deleted or the
        // timeout passes.
        QTRY_VERIFY(!d); // closed and gone

        QTest::mouseClick(f.cOK(), Qt::LeftButton);
        QVERIFY(f.isVisible()); // the exchange section stays on the start screen
        QVERIFY(QFile::exists(out));
        QCOMPARE(orders::StoredFileName(workspace.database(), 0), out);
        QVERIFY2(m_msgs.last().contains(QStringLiteral("заказов 1, строк 3")), qPrintable(m_msgs.last()));
        QVERIFY2(m_msgs.last().contains(QStringLiteral("«?»: 1")), qPrintable(m_msgs.last()));

        // The dialog opens again with the choice kept.
        QTest::mouseClick(choose, Qt::LeftButton);
        // The dialog is a new object each time, so it is searched for again.
        d = f.findChild<exchange::fListOrders2Export *>();
        QVERIFY(d);
        QCOMPARE(d->lstOrders()->selectedItems().size(), 2);
        QTest::mouseClick(d->cCancel(), Qt::LeftButton);
        QCOMPARE(f.tOrderList()->text(), QStringLiteral("1001, 1003"));
    }
};

QTEST_MAIN(StartScreenExportTest)
#include "startscreenexport_test.moc"
