// The order-choice dialog of the accounting export, driven as a user does: the kept choice shown,
// the ready-only switch, picking, OK and Cancel.

#include "button.h"
#include "database.h"
#include "demodata.h"
#include "flistorders2export.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include "../../orders/tests/support/testbase.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "exportorders.h"

using namespace exchange;

// Drives fListOrders2Export as a user would, with real mouse clicks on a shown window over the
// same three-order data. It checks which rows appear and start picked for a kept choice, how the
// ready-only switch refills the list, and what OK and Cancel hand back. dialog() builds and shows
// the window and routes every call of its handler into m_handed, m_numbers and m_text, which init
// clears before each test.
class ListOrders2ExportTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    testbase::TestBase m_base;
    // Count of handler calls; Cancel must leave it at 0, and OK must make it exactly 1.
    int m_handed = 0;
    std::vector<qint32> m_numbers;
    QString m_text;

    std::unique_ptr<fListOrders2Export> dialog(const std::vector<qint32> &kept, int count)
    {
        auto d = std::make_unique<fListOrders2Export>(m_base.workspace());
        d->setOnChosen([this](const std::vector<qint32> &numbers, const QString &text) {
            ++m_handed;
            m_numbers = numbers;
            m_text = text;
        });
        d->SetOrdNrs(kept, count);
        // A window that is never exposed gives null, which every caller checks with QVERIFY before
        // going on.
        if (!QTest::qWaitForWindowExposed(d.get())) return nullptr;
        return d;
    }
    static QStringList selectedTexts(QListWidget *lst)
    {
        QStringList out;
        for (int i = 0; i < lst->count(); ++i)
            if (lst->item(i)->isSelected()) out << lst->item(i)->text();
        return out;
    }
    static void clickRow(QListWidget *lst, int row)
    {
        // Clicks the centre of the row's rectangle in viewport coordinates; the list's multiple
        // selection makes each click toggle that row.
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, lst->visualItemRect(lst->item(row)).center());
    }

private slots:
    void init()
    {
        m_handed = 0;
        m_numbers.clear();
        m_text.clear();
        app::setMessageHandler([](const QString &, short, short, const QString &) -> short { return 6; });
        m_dir = std::make_unique<QTemporaryDir>();
        QString error;
        QVERIFY2(m_base.create(m_dir->path(), &error, true), qPrintable(error));
        AddExportOrders(m_base.database());
    }
    void cleanup()
    {
        m_base.close();
        app::setMessageHandler(nullptr);
    }

    void readyOnlyHidesAndDropsTheOthers()
    {
        // Kept 501 and 502 with the switch ticked by default: 502 is not ready and so not listed,
        // leaving only 501 picked at the start.
        auto d = dialog({501, 502}, 2);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Список заказов для экспорта"));
        QVERIFY(d->cbOnlyReady()->isChecked());
        QListWidget *lst = d->lstOrders();
        QCOMPARE(lst->count(), 2); // 502 is not ready
        QCOMPARE(selectedTexts(lst), QStringList{"05.03.26   1001\tИванов ~Пётр"});
        QCOMPARE(lst->currentRow(), 1); // the last entry is the current one, not chosen by that
        QTest::mouseClick(d->cOK(), Qt::LeftButton);
        QCOMPARE(m_handed, 1);
        QCOMPARE(m_numbers, std::vector<qint32>{501});
        QCOMPARE(m_text, QStringLiteral("1001"));
        // OK passed on 501's Num text and closed the dialog.
        QVERIFY(!d->isVisible());
    }

    void untickingShowsAllWithTheKeptChoice()
    {
        auto d = dialog({502, 501}, 2);
        QVERIFY(d);
        QListWidget *lst = d->lstOrders();
        clickRow(lst, 1); // 503 picked, then lost: the switch fills the list from the kept choice
        QTest::mouseClick(d->cbOnlyReady(), Qt::LeftButton);
        QVERIFY(!d->cbOnlyReady()->isChecked());
        QCOMPARE(lst->count(), 3);
        // 501 and 502 come back picked from the kept numbers, while the click on 503 made before
        // the switch is gone.
        QCOMPARE(selectedTexts(lst).size(), 2);
        clickRow(lst, 2);
        clickRow(lst, 0); // unpicks 501
        // Toggling rows 2 and 0 leaves 502 and 503, handed back in list order with their Num texts
        // joined by ", ".
        QTest::mouseClick(d->cOK(), Qt::LeftButton);
        QCOMPARE(m_numbers, (std::vector<qint32>{502, 503}));
        QCOMPARE(m_text, QStringLiteral("1002, 1003"));
    }

    void cancelHandsNothingBack_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("with a choice") << 1;
        // A count of -1 keeps no numbers at all, so no row starts picked.
        QTest::newRow("no list yet") << -1;
    }
    void cancelHandsNothingBack()
    {
        QFETCH(int, count);
        auto d = dialog({501}, count);
        QVERIFY(d);
        QCOMPARE(selectedTexts(d->lstOrders()).size(), count < 0 ? 0 : 1);
        // A row is picked before Cancel, so the test also shows that a changed choice does not
        // reach the handler.
        clickRow(d->lstOrders(), 1);
        QTest::mouseClick(d->cCancel(), Qt::LeftButton);
        QCOMPARE(m_handed, 0);
        QVERIFY(!d->isVisible());
    }
};

QTEST_MAIN(ListOrders2ExportTest)
#include "flistorders2export_test.moc"
