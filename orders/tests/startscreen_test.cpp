// The start screen and the rates dialog used from the keyboard and with the mouse: Enter is OK, a
// click in the designer list only picks a designer, a double click enters the section with him.

#include "button.h"
#include "database.h"
#include "demodata.h"
#include "digit.h"
#include "fcurrency.h"
#include "fpreface.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include "support/testbase.h"

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace orders;

// Drives the start screen and the currency-rates dialog with QtTest key and mouse events, each
// test against a fresh bare demo base in its own temporary folder. init builds that base and
// installs a message handler that records every message text and answers 6; cleanup closes the
// base and removes the handler. startScreen shows the form with an enter-section callback that
// counts into m_entered, so each test checks both that count and the designer name the session
// received.
class StartScreenTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    testbase::TestBase m_base;
    QStringList m_msgs;
    // Reset in init; every test expects it to end at exactly 0 or 1.
    int m_entered = 0;

    std::unique_ptr<fPreFace> startScreen()
    {
        auto f = std::make_unique<fPreFace>(m_base.workspace());
        f->setEnterSection([this] { ++m_entered; });
        f->show();
        // A null result makes the caller's QVERIFY fail, rather than sending events to a window
        // that never appeared.
        if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
        return f;
    }
    // Viewport coordinates, because the items are painted in the viewport and mouse events must be
    // aimed there.
    QPoint rowCentre(QListWidget *lst, int row) { return lst->visualItemRect(lst->item(row)).center(); }

private slots:
    void init()
    {
        m_msgs.clear();
        m_entered = 0;
        // Every message gets the same answer, 6, whatever buttons it offers; only the text is
        // kept.
        app::setMessageHandler([this](const QString &text, short, short, const QString &) -> short {
            m_msgs << text;
            return 6;
        });
        // Assigning a new QTemporaryDir destroys the previous one, and with it the previous test's
        // folder, which cleanup has already closed.
        m_dir = std::make_unique<QTemporaryDir>();
        QString error;
        // The third argument makes the base bare, so no demo catalogue is filled in.
        QVERIFY2(m_base.create(m_dir->path(), &error, true), qPrintable(error));
    }
    void cleanup()
    {
        m_base.close();
        app::setMessageHandler({});
    }

    void enterIsOK_data()
    {
        QTest::addColumn<QString>("focus");
        // The row name is only a label; findChild looks the widget up by the object name in the
        // column.
        QTest::newRow("designer list") << QStringLiteral("Lst");
        QTest::newRow("price list") << QStringLiteral("cPrice");
        QTest::newRow("section") << QStringLiteral("cSide");
    }
    void enterIsOK()
    {
        QFETCH(QString, focus);
        auto f = startScreen();
        QVERIFY(f);
        auto *w = f->findChild<QWidget *>(focus);
        QVERIFY(w);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        // Whichever child has focus, Return enters once, with the designer in row 0, which is the
        // list's current row at start.
        QCOMPARE(m_entered, 1);
        QCOMPARE(m_base.session.DesignerName, f->Lst()->item(0)->text());
    }

    void clickPicksDoubleClickEnters()
    {
        auto f = startScreen();
        QVERIFY(f);
        QListWidget *lst = f->Lst();
        // Rows 0, 1 and 2 are clicked below, so at least three designers are needed.
        QVERIFY(lst->count() >= 3);
        QCOMPARE(lst->currentRow(), 0);
        // Crossing the list on the way to OK picks nobody.
        for (int row = 0; row < lst->count(); ++row)
            QTest::mouseMove(lst->viewport(), rowCentre(lst, row));
        QCOMPARE(lst->currentRow(), 0);
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, rowCentre(lst, 2));
        QCOMPARE(lst->currentRow(), 2);
        QCOMPARE(m_entered, 0);
        QVERIFY(f->isVisible());
        // A double click is a click followed by the double-click event.
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, rowCentre(lst, 1));
        QCOMPARE(m_entered, 0);
        // Only the double-click event enters; the single click just before it left m_entered at 0.
        QTest::mouseDClick(lst->viewport(), Qt::LeftButton, {}, rowCentre(lst, 1));
        QCOMPARE(m_entered, 1);
        QCOMPARE(m_base.session.DesignerName, lst->item(1)->text());
    }

    void ratesDialogTakesEnter_data()
    {
        QTest::addColumn<bool>("onCancel");
        QTest::addColumn<float>("rate");
        QTest::newRow("in the field") << false << 91.5f;
        // The rate column is not used in this row: on Cancel the stored rate is compared with the
        // value read before the dialog opened.
        QTest::newRow("on Cancel") << true << 0.0f;
    }
    void ratesDialogTakesEnter()
    {
        QFETCH(bool, onCancel);
        QFETCH(float, rate);
        // Read before the dialog can change it, so the Cancel row can check that the rate was left
        // alone.
        const float before = m_base.session.CurrRate[0];
        int told = 0;
        fCurrency d(m_base.session);
        d.SetJoinForm([&told] { ++told; });
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto *dollar = d.findChild<Digit *>(QStringLiteral("dCurr0"));
        QVERIFY(dollar);
        dollar->setValue(91.5);
        // When the Digit has a focus proxy, that inner widget is the one that receives the key.
        QWidget *target = dollar->focusProxy() ? dollar->focusProxy() : dollar;
        if (onCancel) {
            auto *cancel = d.findChild<Button *>(QStringLiteral("cCancel"));
            cancel->setFocus();
            target = cancel;
        }
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), onCancel ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QCOMPARE(m_base.session.CurrRate[0], onCancel ? before : rate);
        // OK informs the joined form once; Cancel never does.
        QCOMPARE(told, onCancel ? 0 : 1);
    }
};

QTEST_MAIN(StartScreenTest)
#include "startscreen_test.moc"
