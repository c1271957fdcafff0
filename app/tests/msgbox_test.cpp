// Message box: answers for every button set, closing, losing the focus, keys and layout.
#include "button.h"
#include "fmsgbox.h"
#include "utilities.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <unistd.h>

// Tests the message box behind app::ShowMsg, in each button set, for the answer it returns and for
// how it looks. ShowMsg blocks in a modal loop, so each test queues its action with whenActive
// before the call, and the action runs from inside that loop once the box is active. init installs
// the box as the message handler and cleanup removes it. The results come from the data rows: OK
// and Yes give 6, No and Cancel give 7, and the third button of Yes/No/Cancel gives 2. Layout is
// checked in fMsgbox::px units.
class MsgboxTest : public QObject
{
    Q_OBJECT

private:
    // Runs act on the box once it is shown and active, while ShowMsg waits in its modal loop.
    void whenActive(std::function<void(fMsgbox *)> act)
    {
        // A short polling timer is used because no box exists yet when whenActive is called.
        auto *timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [timer, act] {
            auto *box = qobject_cast<fMsgbox *>(QApplication::activeModalWidget());
            // Waits until the modal widget is an fMsgbox and also has the focus; an earlier tick
            // just returns.
            if (!box || !box->isActiveWindow()) return;
            // The timer is stopped before act, so act runs exactly once; it is deleted later
            // because it is still in its own slot.
            timer->stop();
            timer->deleteLater();
            act(box);
        });
        timer->start();
    }

private slots:
    void init() { installMessageBox(); }
    void cleanup() { app::setMessageHandler(nullptr); }

    void pressingButtons_data()
    {
        QTest::addColumn<short>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<short>("result");
        QTest::newRow("OK: OK") << short(0) << "cOK" << short(6);
        QTest::newRow("OK/Cancel: OK") << short(1) << "cOK" << short(6);
        QTest::newRow("OK/Cancel: Cancel") << short(1) << "cCancel" << short(7);
        QTest::newRow("Yes/No/Cancel: Yes") << short(3) << "cOK" << short(6);
        QTest::newRow("Yes/No/Cancel: No") << short(3) << "cCancel" << short(7);
        QTest::newRow("Yes/No/Cancel: Cancel") << short(3) << "cAbolition" << short(2);
        QTest::newRow("Yes/No: Yes") << short(4) << "cOK" << short(6);
        QTest::newRow("Yes/No: No") << short(4) << "cCancel" << short(7);
    }
    void pressingButtons()
    {
        QFETCH(short, buttons);
        QFETCH(QString, press);
        QFETCH(short, result);
        bool activeWhileShown = false;
        whenActive([&](fMsgbox *box) {
            // Checked while the box is up, so MsgBoxActive must be true then and false after
            // ShowMsg returns.
            activeWhileShown = app::MsgBoxActive();
            // The button is found by object name, and it must be visible in this button set.
            Button *b = box->findChild<Button *>(press);
            QVERIFY(b && b->isVisible());
            QTest::mouseClick(b, Qt::LeftButton);
        });
        QCOMPARE(app::ShowMsg("Сохранить изменения?", app::IconQuestion, buttons, "Заказ"), result);
        QVERIFY(activeWhileShown);
        QVERIFY(!app::MsgBoxActive());
    }

    // A box may stand on a screen nobody watches: its text also goes to standard error.
    void messageAlsoGoesToStandardError()
    {
        QTemporaryFile capture;
        QVERIFY(capture.open());
        // Flushed before redirecting, so earlier buffered output does not land in the capture.
        std::fflush(stderr);
        // The real stderr is kept by dup so it can be put back after ShowMsg.
        const int saved = dup(STDERR_FILENO);
        QVERIFY(dup2(capture.handle(), STDERR_FILENO) >= 0);
        whenActive([](fMsgbox *box) { QTest::mouseClick(box->cOK(), Qt::LeftButton); });
        const short result =
            app::ShowMsg("База данных не найдена: /x", app::IconCritical, 0, "Открытие базы данных");
        // Flushed again before restoring, so the box's text is in the file before it is read.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        QCOMPARE(result, short(6));
        capture.seek(0);
        const QString written = QString::fromUtf8(capture.readAll());
        QVERIFY2(written.contains("Открытие базы данных") && written.contains("База данных не найдена: /x"),
                 qPrintable(written));
    }

    void closingFromSystemMenu_data()
    {
        QTest::addColumn<short>("buttons");
        QTest::addColumn<short>("result");
        // Closing the window answers 7 in every set except Yes/No/Cancel, where it answers 2, the
        // same as its third button.
        QTest::newRow("OK") << short(0) << short(7);
        QTest::newRow("OK/Cancel") << short(1) << short(7);
        QTest::newRow("Yes/No/Cancel") << short(3) << short(2);
        QTest::newRow("Yes/No") << short(4) << short(7);
    }
    void closingFromSystemMenu()
    {
        QFETCH(short, buttons);
        QFETCH(short, result);
        whenActive([](fMsgbox *box) { box->close(); });
        QCOMPARE(app::ShowMsg("Текст", app::IconExclamation, buttons), result);
    }

    // Reuses the close rows only for their button sets; the expected result is always 7 here.
    void losingFocus_data() { closingFromSystemMenu_data(); }
    void losingFocus()
    {
        QFETCH(short, buttons);
        whenActive([](fMsgbox *box) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(box, &deactivate);
        });
        // Whatever the buttons, going elsewhere answers as the second button.
        QCOMPARE(app::ShowMsg("Текст", app::IconInformation, buttons), short(7));
        QVERIFY(!app::MsgBoxActive());
    }

    void keys_data()
    {
        QTest::addColumn<short>("buttons");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<short>("result");
        QTest::newRow("Enter on OK") << short(0) << QList<int>{Qt::Key_Return} << short(6);
        // Esc answers 6 with a lone OK but 7 with any other set, including Yes/No/Cancel, unlike
        // closing the window.
        QTest::newRow("Esc with only OK") << short(0) << QList<int>{Qt::Key_Escape} << short(6);
        QTest::newRow("Esc with OK/Cancel") << short(1) << QList<int>{Qt::Key_Escape} << short(7);
        QTest::newRow("Esc with Yes/No/Cancel") << short(3) << QList<int>{Qt::Key_Escape} << short(7);
        QTest::newRow("arrow to No, Enter")
            << short(4) << QList<int>{Qt::Key_Right, Qt::Key_Return} << short(7);
        QTest::newRow("arrow there and back")
            << short(4) << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << short(6);
        QTest::newRow("arrow with one button stays")
            << short(0) << QList<int>{Qt::Key_Left, Qt::Key_Return} << short(6);
        QTest::newRow("space on the focused button")
            << short(1) << QList<int>{Qt::Key_Right, Qt::Key_Space} << short(7);
    }
    void keys()
    {
        QFETCH(short, buttons);
        QFETCH(QList<int>, keys);
        QFETCH(short, result);
        whenActive([keys](fMsgbox *box) {
            for (int k : keys) {
                // Keys go to the focused button, or to the box when nothing has focus, as a real
                // key press would.
                QWidget *target = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(target, Qt::Key(k));
                // Stops once a key has closed the box, so the remaining keys are not sent to a
                // hidden window.
                if (!box->isVisible()) break;
            }
        });
        QCOMPARE(app::ShowMsg("Текст", app::IconNone, buttons), result);
    }

    void buttonSets_data()
    {
        QTest::addColumn<short>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("0") << short(0) << QStringList{" OK"};
        QTest::newRow("1") << short(1) << QStringList{" OK", "Отмена"};
        QTest::newRow("3") << short(3) << QStringList{" Да", " Нет", "Отмена"};
        QTest::newRow("4") << short(4) << QStringList{" Да", " Нет"};
    }
    void buttonSets()
    {
        QFETCH(short, buttons);
        QFETCH(QStringList, captions);
        fMsgbox box;
        box.setup("Текст", app::IconCritical, buttons, QString());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QStringList shown;
        // Captions are collected in button order, and only the visible ones count.
        for (Button *b : {box.cOK(), box.cCancel(), box.cAbolition()})
            if (b->isVisible()) shown << b->caption();
        QCOMPARE(shown, captions);
        QCOMPARE(box.windowTitle(), QString("Zolvik"));
        // Before any press the box already holds the preset result for its set.
        QCOMPARE(box.msgResult(), app::presetResult(buttons));
        QVERIFY(box.iconLabel(app::IconCritical)->isVisible());
        QVERIFY(!box.iconLabel(app::IconQuestion)->isVisible());
        // Esc falls to OK when it is the only button and to the second button otherwise.
        QCOMPARE(box.cancelButton(), buttons == 0 ? box.cOK() : box.cCancel());
        if (buttons == 0)
            QCOMPARE(box.cOK()->geometry().center().x(), box.width() / 2);
        else
            QCOMPARE(box.cOK()->x(), fMsgbox::px(690));
        box.close();
    }

    void layoutMinimumAndGrowth()
    {
        fMsgbox box;
        box.setup("Да", app::IconNone, 1, "Заголовок");
        QCOMPARE(box.windowTitle(), QString("Заголовок"));
        // A short text gives the minimum size.
        QCOMPARE(box.size(), QSize(fMsgbox::px(4365), fMsgbox::px(1860)));
        const int buttonTop = box.height() - fMsgbox::px(550);
        QCOMPARE(box.cOK()->y(), buttonTop);
        // The prompt is centred in the space above the buttons: with buttonTop 100 and a prompt 40
        // high, its top is at 30.
        QCOMPARE(box.lPrompt()->y(), (buttonTop - box.lPrompt()->height()) / 2);

        QString longText;
        for (int i = 0; i < 12; ++i)
            longText +=
                QString("Строка номер %1 длинного сообщения об ошибке, которое не помещается\n").arg(i);
        box.setup(longText, app::IconNone, 0, QString());
        QVERIFY(box.width() > fMsgbox::px(4365));
        QVERIFY(box.height() > fMsgbox::px(1860));
        // Keeps a right margin of px(300), with one pixel allowed for rounding.
        QVERIFY(box.lPrompt()->geometry().right() + fMsgbox::px(300) <= box.width() + 1);
        QVERIFY(box.lPrompt()->geometry().bottom() < box.cOK()->y());

        // Taller than the screen: the box is cut to the screen and the prompt with it.
        const int screenHeight = box.screen()->availableGeometry().height();
        // 400 lines are far taller than any screen, so the box is clamped to the screen height and
        // the prompt keeps px(1200) less.
        box.setup(QString("строка\n").repeated(400), app::IconNone, 0, QString());
        QCOMPARE(box.height(), screenHeight);
        QCOMPARE(box.lPrompt()->height(), screenHeight - fMsgbox::px(1200));
    }
};

QTEST_MAIN(MsgboxTest)
#include "msgbox_test.moc"
