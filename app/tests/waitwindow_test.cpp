// Wait window progress steps, the program's reporter (wait window and hourglass), and the splash
// window's two modes.
#include "fsplash.h"
#include "fwait.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

// Each test builds its own fWait or fSplash directly, with no database or settings.
class WaitWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void setProcSteps_data()
    {
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<double>("drawn"); // fraction the bar shows afterwards
        // After a 0 step, increases below 0.005 are not drawn, a negative step keeps the bar as it
        // was, and a step back to a smaller value is drawn.
        QTest::newRow("small steps after 0 wait for half a percent")
            << QList<double>{0, 0.001, 0.002, 0.004} << 0.0;
        QTest::newRow("the 0.005 step moves it") << QList<double>{0, 0.001, 0.005} << 0.005;
        QTest::newRow("full") << QList<double>{0, 0.5, 1.0} << 1.0;
        QTest::newRow("negative only repaints") << QList<double>{0.5, -1} << 0.5;
        QTest::newRow("going back is drawn") << QList<double>{0.8, 0.3, 0.0} << 0.0;
    }
    void setProcSteps()
    {
        QFETCH(QList<double>, steps);
        QFETCH(double, drawn);
        fWait w;
        for (double k : steps)
            w.SetProc(k);
        // The expected width is rounded: with the window's 287 pixels, 0.005 gives int(1.435 +
        // 0.5) = 1 pixel.
        QCOMPARE(w.barWidth(), int(drawn * w.width() + 0.5));
    }

    void sizeAndSeconds()
    {
        fWait w;
        QCOMPARE(w.size(), QSize(287, 28));
        QCOMPARE(w.lTim()->text(), QString("0"));
        // The elapsed-time label changes from "0" only when SetProc runs after some time has
        // passed.
        QTest::qWait(120);
        w.SetProc(0.5);
        QVERIFY(w.lTim()->text() != QString("0"));
    }

    // Nested scopes share one wait window and one hourglass; the innermost non-quiet text is
    // shown, and both go away only when the outermost scope ends.
    void reporterShowsOneWindowForNestedScopes()
    {
        WaitWindowReporter reporter;
        {
            app::WaitScope outer(reporter, "Упаковка базы данных...");
            QVERIFY(fWait::isShown());
            QCOMPARE(reporter.window()->L()->text(), QString("Упаковка базы данных..."));
            // overrideCursor is null when none is set; mapping null to the arrow makes the compare
            // fail rather than dereference null.
            QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                    : Qt::ArrowCursor,
                     Qt::WaitCursor);
            {
                app::WaitScope inner(reporter, "Шаг");
                QCOMPARE(reporter.window()->L()->text(), QString("Шаг"));
                inner.setProc(1.0);
                QCOMPARE(reporter.window()->barWidth(), reporter.window()->width());
            }
            QVERIFY(reporter.window());
            // A quiet scope keeps the hourglass but shows no text of its own.
            app::WaitScope quiet(reporter, "тихо", false);
            QCOMPARE(reporter.window()->L()->text(), QString("Шаг"));
        }
        QVERIFY(!reporter.window());
        QVERIFY(!fWait::isShown());
        QVERIFY(!QApplication::overrideCursor());
    }

    void splashVersion_data()
    {
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        // A revision of 0 is left out of the text, and any other revision is appended after a dot.
        QTest::newRow("no revision") << 0 << "release 2.4";
        QTest::newRow("revision") << 7 << "release 2.4.7";
    }
    void splashVersion()
    {
        QFETCH(int, revision);
        QFETCH(QString, text);
        QCOMPARE(fSplash::versionText(2, 4, revision), text);
        fSplash s;
        s.setVersion(2, 4, revision);
        QCOMPARE(s.lVer()->text(), text);
    }

    // While the hourglass is on, a click and Escape leave the splash open; once it is off, a
    // letter key still leaves it open, but Escape or a click closes it.
    void splashIgnoresUserWhileHourglass()
    {
        fSplash s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QTest::mouseClick(&s, Qt::LeftButton);
        QTest::keyClick(&s, Qt::Key_Escape);
        QVERIFY(s.isVisible());
        s.setHourglass(false);
        QTest::keyClick(&s, Qt::Key_A);
        QVERIFY(s.isVisible());
        QTest::keyClick(&s, Qt::Key_Escape);
        QVERIFY(!s.isVisible());
        s.show();
        QTest::mouseClick(&s, Qt::LeftButton);
        QVERIFY(!s.isVisible());
    }
};

QTEST_MAIN(WaitWindowTest)
#include "waitwindow_test.moc"
