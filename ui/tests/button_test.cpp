// Picture button: clicks, toggling, disabled state, access keys, tool tip, drop-down half, looks.
#include "button.h"
#include "frmtooltip.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

// Each private slot is one test. Qt Test calls init before it and cleanup after it, so every test
// starts from a new 400 x 120 window holding one 100 x 30 button followed by a stretch.
class ButtonTest : public QObject
{
    Q_OBJECT

private:
    // Owned by the test between init and cleanup. Deleting it in cleanup also deletes the layout
    // and the button, which the layout made children of this window.
    QWidget *m_window = nullptr;
    Button *m_button = nullptr;

    // Mouse and key tests need an active window for focus and activation to behave as on screen. A
    // failed QVERIFY here returns only from this helper, so the calling test records the failure
    // and still runs on.
    void showWindow()
    {
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

private slots:
    void init()
    {
        m_window = new QWidget;
        m_window->resize(400, 120);
        auto *layout = new QHBoxLayout(m_window);
        // The caption starts with a space and has no ampersand, so the button has no access key
        // until a test sets another caption.
        m_button = new Button(" OK");
        m_button->setFixedSize(100, 30);
        layout->addWidget(m_button);
        layout->addStretch();
        // Parks the real pointer at the screen corner before each test, so a test starts from a
        // known pointer position rather than where the last one left it.
        QCursor::setPos(0, 0);
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
        // Runs after the window and the button are deleted: no tip window may outlive its button.
        QCOMPARE(frmTooltip::isLoaded(), false); // a button that goes takes its tip with it
    }

    void clickEmitsOnce()
    {
        showWindow();
        QSignalSpy clicked(m_button, &Button::clicked);
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // mouseDown is 1 while the button is held (see releaseOutsideIsNoClick) and must be back
        // to 0 once the click is over.
        QCOMPARE(m_button->mouseDown(), 0);
    }

    // The first click on a window that a message box has left inactive: the press gives the button
    // the focus, the window becomes active (the focus reaches the button) and only then comes the
    // release. It is a click all the same.
    void clickThatActivatesTheWindow()
    {
        showWindow();
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QSignalSpy clicked(m_button, &Button::clicked);
        // The press lands while the other window is active. m_window is activated between press
        // and release, and the release must still count as a click.
        QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(10, 10));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QVERIFY(m_button->hasFocus());
        QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.count(), 1);
        // A plain focus change with no button held still clears the pressed look.
        m_button->clearFocus();
        m_button->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_button->mouseDown(), 0);
    }

    void releaseOutsideIsNoClick()
    {
        showWindow();
        // The Toggle style lets the test also check that the checked state does not flip on a
        // cancelled click.
        m_button->setStyle(Button::Toggle);
        QSignalSpy clicked(m_button, &Button::clicked);
        QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(m_button->mouseDown(), 1);
        // x 150 is past the right edge of the 100-pixel button, so the release is outside it.
        QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(150, 10));
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(m_button->isChecked(), false);
    }

    void toggleFlipsChecked()
    {
        showWindow();
        m_button->setStyle(Button::Toggle);
        QSignalSpy changed(m_button, &Button::checkedChanged);
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(m_button->isChecked(), true);
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(m_button->isChecked(), false);
        // checkedChanged fires once per flip: false to true, then true to false.
        QCOMPARE(changed.count(), 2);
        // Other looks never toggle.
        m_button->setStyle(Button::Gradient);
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(m_button->isChecked(), false);
    }

    void disabledIgnoresClicks()
    {
        showWindow();
        QSignalSpy clicked(m_button, &Button::clicked);
        // setEnabledCtrl is the button's own switch. While it is off, neither a mouse click nor
        // Space may emit clicked; once it is back on, a click counts again.
        m_button->setEnabledCtrl(false);
        QVERIFY(!m_button->enabledCtrl());
        QTest::mouseClick(m_button, Qt::LeftButton);
        QTest::keyClick(m_button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 0);
        m_button->setEnabledCtrl(true);
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void spaceKeyClicks()
    {
        showWindow();
        m_button->setStyle(Button::Toggle);
        m_button->setFocus();
        QSignalSpy clicked(m_button, &Button::clicked);
        // Space acts like the mouse. The press shows the pressed look without clicking, and the
        // release emits clicked and flips the Toggle to checked.
        QTest::keyPress(m_button, Qt::Key_Space);
        QCOMPARE(m_button->mouseDown(), 1);
        QCOMPARE(clicked.count(), 0);
        QTest::keyRelease(m_button, Qt::Key_Space);
        QCOMPARE(m_button->mouseDown(), 0);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(m_button->isChecked(), true);
    }

    // The key is the character after a single ampersand, lower-cased; a doubled ampersand is a
    // literal one. In "a&&b&c" the pair is skipped and the next single ampersand picks 'c'. An
    // ampersand that is the last character, or the whole caption, picks nothing.
    void accessKey_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QChar>("key");
        QTest::newRow("plain") << "&OK" << QChar('o');
        QTest::newRow("inside") << "Save &as" << QChar('a');
        QTest::newRow("doubled ampersand takes none") << "&&Save" << QChar();
        QTest::newRow("doubled then single") << "a&&b&c" << QChar('c');
        QTest::newRow("last character") << "Save&" << QChar();
        QTest::newRow("too short") << "&" << QChar();
        QTest::newRow("none") << " OK" << QChar();
        QTest::newRow("cyrillic lower-cased") << "&Да" << QChar(u'д');
    }
    void accessKey()
    {
        QFETCH(QString, caption);
        QFETCH(QChar, key);
        // The static parser and the key a button takes from setCaption must agree for every row.
        QCOMPARE(Button::accessKeyOf(caption), key);
        m_button->setCaption(caption);
        QCOMPARE(m_button->accessKey(), key);
    }

    void accessKeyClicks()
    {
        // The caption is set before the window is shown. Alt+S is sent to the window, not to the
        // button, and reaches the button through its access key.
        m_button->setCaption("&Save");
        showWindow();
        QSignalSpy clicked(m_button, &Button::clicked);
        QTest::keyClick(m_window, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(clicked.count(), 1);
        // This is QWidget::setEnabled, not setEnabledCtrl; with the widget disabled, the second
        // Alt+S must not click.
        m_button->setEnabled(false);
        QTest::keyClick(m_window, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(clicked.count(), 1);
    }

    void toolTipShownAfterTimer()
    {
        m_button->setToolTip("Сохранить заказ");
        showWindow();
        QTest::mouseMove(m_button, QPoint(20, 10));
        // QTRY_ macros poll until the condition holds or their timeout runs out, which gives hover
        // and timer-driven tips time to happen.
        QTRY_COMPARE(m_button->mouseIn(), 1);
        // Hovering starts the tip timer, but the tip itself appears only at the timer's first
        // tick.
        QVERIFY(m_button->toolTipTimerActive());
        QVERIFY(!frmTooltip::isLoaded()); // not before the first tick
        QTRY_VERIFY(frmTooltip::isLoaded());
        QCOMPARE(frmTooltip::instance()->lblToolTipText()->text(), QString("Сохранить заказ"));
        // The tip records which button owns it.
        QCOMPARE(frmTooltip::owner(), m_button);
        // A press takes the tip away; leaving the button hides it for good.
        QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(!frmTooltip::isLoaded());
        QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY(frmTooltip::isLoaded());
        // (300, 100) is well outside the button, so leaving clears mouseIn, hides the tip and
        // stops the timer.
        QTest::mouseMove(m_window, QPoint(300, 100));
        QTRY_COMPARE(m_button->mouseIn(), 0);
        QVERIFY(!frmTooltip::isLoaded());
        QVERIFY(!m_button->toolTipTimerActive());
    }

    // The leave event can be lost (a dialog or a closing window took the pointer on its way out):
    // the tip still goes once the pointer is off the button, and a modal dialog takes it too.
    void toolTipGoesWithoutLeaveEvent()
    {
        // Swallows every Leave event sent to the button, so the button never hears that the
        // pointer left.
        struct DropLeave : QObject {
            bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::Leave; }
        } dropLeave;
        m_button->setToolTip("Уменьшить");
        showWindow();
        QTest::mouseMove(m_button, QPoint(20, 10));
        QTRY_VERIFY(frmTooltip::isLoaded());
        m_button->installEventFilter(&dropLeave);
        // Moves the real pointer off the button with no synthetic leave; the tip must still go.
        QCursor::setPos(m_window->mapToGlobal(QPoint(300, 100)));
        QTRY_VERIFY(!frmTooltip::isLoaded());
        // Waits 120 ms to make sure the tip does not come back while the pointer stays away.
        QTest::qWait(120);
        QVERIFY(!frmTooltip::isLoaded());
        m_button->removeEventFilter(&dropLeave);

        QTest::mouseMove(m_button, QPoint(20, 10));
        QTRY_VERIFY(frmTooltip::isLoaded());
        // A modal dialog over the window must also take the tip away.
        QDialog dialog(m_window);
        dialog.setModal(true);
        dialog.show();
        QTRY_VERIFY(!frmTooltip::isLoaded());
        dialog.close();
    }

    void noToolTipWithoutText()
    {
        showWindow();
        QTest::mouseMove(m_button, QPoint(20, 10));
        QTRY_COMPARE(m_button->mouseIn(), 1);
        // With no tip text the timer never starts, and after 120 ms there is still no tip window.
        QVERIFY(!m_button->toolTipTimerActive());
        QTest::qWait(120);
        QVERIFY(!frmTooltip::isLoaded());
    }

    // For a 100 x 16 text the tip window is 107 x 20. Beside the pointer at (100, 100) it sits 12
    // right and 20 down, at (112, 120). From x 1550 it would end at 1669, past the 1600 screen, so
    // it is moved to 1600 - 107 = 1493. From x -50 it would start at -38, so it is moved to 0. The
    // last row expects y 675, which is 45 above the 720 the usual rule would give.
    void toolTipPlacement_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1600, 900);
        Q_UNUSED(screen);
        // text 100 x 16: window 107 x 20
        QTest::newRow("beside the pointer") << QPoint(100, 100) << QRect(112, 120, 107, 20);
        QTest::newRow("right edge") << QPoint(1550, 100) << QRect(1600 - 107, 120, 107, 20);
        QTest::newRow("left of the screen") << QPoint(-50, 100) << QRect(0, 120, 107, 20);
        QTest::newRow("low on the screen goes 45 up") << QPoint(100, 700) << QRect(112, 675, 107, 20);
    }
    void toolTipPlacement()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QRect, expected);
        // Placement is a static function of the pointer, the text size and the screen rectangle,
        // so no window needs to be shown.
        QCOMPARE(frmTooltip::placement(pointer, QSize(100, 16), QRect(0, 0, 1600, 900)), expected);
    }

    // fitText must return the longest prefix that fits the limit: the result fits, one more W does
    // not, and text that already fits comes back unchanged.
    void toolTipTextShortenedToScreen()
    {
        const QFontMetrics fm(m_window->font());
        const QString longText(400, QChar('W'));
        const int limit = 300;
        const QString fitted = frmTooltip::fitText(longText, fm, limit);
        QVERIFY(fm.horizontalAdvance(fitted) <= limit);
        QVERIFY(fm.horizontalAdvance(fitted + "W") > limit);
        QVERIFY(longText.startsWith(fitted));
        QCOMPARE(frmTooltip::fitText("short", fm, limit), QString("short"));
    }

    void dropDownHalfHasItsOwnSignal()
    {
        m_button->setDropDown(true);
        showWindow();
        QSignalSpy clicked(m_button, &Button::clicked);
        QSignalSpy dropped(m_button, &Button::dropDownClicked);
        // x 95 of the 100-pixel button is in the drop-down half and emits only dropDownClicked. x
        // 20 is in the main part and emits only clicked.
        QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(95, 15));
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(20, 15));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(dropped.count(), 1);
        m_button->setFocus();
        // F4 with the focus on the button also emits dropDownClicked.
        QTest::keyClick(m_button, Qt::Key_F4);
        QCOMPARE(dropped.count(), 2);
    }

    // Two buttons joined to each other share their hover state. The pointer over either one lights
    // both, and leaving both clears both.
    void joinedControlsLightTogether()
    {
        auto *other = new Button("▼", m_window);
        other->setFixedSize(20, 30);
        m_window->layout()->addWidget(other);
        m_button->setJoinedControl(other);
        other->setJoinedControl(m_button);
        showWindow();
        QTest::mouseMove(m_button, QPoint(50, 15));
        QTRY_COMPARE(m_button->mouseIn(), 1);
        QCOMPARE(other->mouseIn(), 1);
        QTest::mouseMove(other, QPoint(10, 15));
        QTRY_COMPARE(other->mouseIn(), 1);
        QCOMPARE(m_button->mouseIn(), 1);
        QTest::mouseMove(m_window, QPoint(380, 100));
        QTRY_COMPARE(other->mouseIn(), 0);
        QCOMPARE(m_button->mouseIn(), 0);
    }

    // Changing the style clears both mouseIn and mouseDown. setEnabledCtrl clears mouseIn even
    // when it is called with true.
    void styleAndEnabledResetStates()
    {
        m_button->setMouseIn(1);
        m_button->setMouseDown(1);
        m_button->setStyle(Button::Gradient);
        QCOMPARE(m_button->mouseIn(), 0);
        QCOMPARE(m_button->mouseDown(), 0);
        m_button->setMouseIn(1);
        m_button->setEnabledCtrl(true);
        QCOMPARE(m_button->mouseIn(), 0);
    }

    // Picture positions are 0 above the caption, 1 left of it, 2 right of it and 3 below it. The
    // first row has no caption.
    void layout_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("withCaption");
        QTest::newRow("picture only") << 1 << false;
        QTest::newRow("left") << 1 << true;
        QTest::newRow("right") << 2 << true;
        QTest::newRow("above") << 0 << true;
        QTest::newRow("below") << 3 << true;
    }
    void layout()
    {
        QFETCH(int, position);
        QFETCH(bool, withCaption);
        // This button is never shown; its layout rectangles are computed from its 120 x 80 size
        // alone.
        Button b(withCaption ? "Текст" : "");
        b.resize(120, 80);
        QPixmap pic(16, 16);
        pic.fill(Qt::red);
        b.setPicture(pic);
        QCOMPARE(b.pictureWidth(), 16);
        b.setPicturePosition(position);
        const QRect p = b.pictureRect();
        const QRect c = b.captionRect();
        QCOMPARE(p.size(), QSize(16, 16));
        // Whatever the position, the 16 x 16 picture lies inside the button's inner rectangle.
        QVERIFY(b.innerRect().contains(p));
        if (!withCaption) {
            QCOMPARE(p.center().x(), QRect(0, 0, 120, 80).center().x());
            QCOMPARE(p.center().y(), QRect(0, 0, 120, 80).center().y());
            return;
        }
        switch (position) {
        case 1:
            // On the left, the picture's left inset is one pixel more than its top inset. A
            // QRect's right() is its last pixel, so right() + 1 + 4 leaves a 4-pixel gap between
            // picture and caption; the other positions use the same gap.
            QCOMPARE(p.left(), p.top() + 1);
            QCOMPARE(c.left(), p.right() + 1 + 4);
            break;
        case 2:
            QCOMPARE(p.left(), c.right() + 1 + 4);
            break;
        case 0:
            QCOMPARE(c.top(), p.bottom() + 1 + 4);
            break;
        case 3:
            QCOMPARE(p.top(), c.bottom() + 1 + 4);
            break;
        }
    }

    void looks()
    {
        // grab renders the button off screen, so its colours can be read pixel by pixel at the
        // centre (40, 15).
        Button b;
        b.resize(80, 30);
        b.setBackColor(QColor(200, 200, 200));
        // Flat, at rest: the face is the back colour; hovered it is lighter.
        QImage rest = b.grab().toImage();
        QCOMPARE(QColor(rest.pixel(40, 15)), QColor(200, 200, 200));
        b.setMouseIn(1);
        QImage hover = b.grab().toImage();
        // Hovering lightens the flat face by 25 per channel: 200 becomes 225.
        QCOMPARE(QColor(hover.pixel(40, 15)), QColor(225, 225, 225));
        // A checked toggle that is hovered goes darker.
        b.setStyle(Button::Toggle);
        b.setChecked(true);
        b.setMouseIn(1);
        // Checked and hovered, the Toggle face is 15 below the back colour: 200 becomes 185.
        QCOMPARE(QColor(b.grab().toImage().pixel(40, 15)), QColor(185, 185, 185));
        // Gradient: light at the top, darker at the bottom.
        b.setStyle(Button::Gradient);
        QImage grad = b.grab().toImage();
        QVERIFY(QColor(grad.pixel(40, 5)).lightness() > QColor(grad.pixel(40, 25)).lightness());
        // LightenColor adds the amount to each channel and clamps to 0..255: 250 + 20 stops at
        // 255, and 10 - 20 stops at 0.
        QCOMPARE(Button::LightenColor(QColor(250, 10, 100), 20), QColor(255, 30, 120));
        QCOMPARE(Button::LightenColor(QColor(250, 10, 100), -20), QColor(230, 0, 80));
        // ResolveColor reads the number with red in its lowest byte, so 0x0000FF gives pure red.
        QCOMPARE(Button::ResolveColor(0x0000FF, QPalette()), QColor(255, 0, 0));
    }
};

// QTEST_MAIN builds the QApplication these widget tests need and runs every private slot in turn.
QTEST_MAIN(ButtonTest)
#include "button_test.moc"
