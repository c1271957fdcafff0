/*
 * Shows a modal message box and returns the answer as a short code. The constructor builds three
 * buttons, a prompt label and four hidden 32-pixel icon labels. setup chooses the icon, captions
 * and visible buttons, presets the answer and calls layoutBox, which sizes the box to its text
 * from design positions in twips converted by px. The answer lands in m_result through finish, or
 * through reject, closeEvent or window deactivation when no button was pressed, and m_pressed
 * keeps the first answer. ShowMsg runs one box with exec and deletes it, while
 * app::setMsgBoxActive tracks whether a box is up.
 */
#include "fmsgbox.h"

#include "button.h"
#include "utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

namespace
{

// Design positions of the form, in twips.
constexpr int kIconLeft = 240;
constexpr int kIconTop = 240;
constexpr int kPromptLeft = 960;
constexpr int kPromptTop = 240;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;
constexpr int kButtonGap = 120;
// With px rounding, 690 twips gives (690 + 7) / 15 = 46 pixels for the left edge of the first
// button in a row.
constexpr int kOkLeft = 690;
constexpr int kMinWidth = 4365;
constexpr int kMinHeight = 1860;

// Falls back to the primary screen, and to a fixed 1024x768 rectangle when there is no screen at
// all.
QRect availableScreen(const QWidget *w)
{
    QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// CustomizeWindowHint with only title, system menu and close hints leaves out minimize and
// maximize, and the fixed-size hint keeps the box from being resized.
fMsgbox::fMsgbox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("fMsgbox"));
    setModal(true);
    // These captions are only initial, because setup rewrites them for each button set.
    m_ok = new Button(QStringLiteral(" Да"), this);
    m_cancel = new Button(QStringLiteral(" Нет"), this);
    m_abolition = new Button(QStringLiteral("Отмена"), this);
    m_ok->setObjectName(QStringLiteral("cOK"));
    m_cancel->setObjectName(QStringLiteral("cCancel"));
    m_abolition->setObjectName(QStringLiteral("cAbolition"));
    for (Button *b : {m_ok, m_cancel, m_abolition}) {
        b->setStyle(Button::Gradient);
        b->setFixedSize(px(kButtonWidth), px(kButtonHeight));
    }
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_abolition);
    connect(m_ok, &Button::clicked, this, [this] { finish(app::ResultFirst); });
    connect(m_cancel, &Button::clicked, this, [this] { finish(app::ResultSecond); });
    connect(m_abolition, &Button::clicked, this, [this] { finish(app::ResultCancel); });

    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("lPrompt"));
    m_prompt->setWordWrap(true);
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Each icon label holds a pixmap from iconPixmap and stays hidden until setup shows the one
    // that matches.
    const auto makeIcon = [this](const char *name, short icon) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setPixmap(iconPixmap(icon));
        l->setFixedSize(32, 32);
        l->hide();
        return l;
    };
    m_iQuestion = makeIcon("iQuestion", app::IconQuestion);
    m_iInformation = makeIcon("iInformation", app::IconInformation);
    m_iExclamation = makeIcon("iExclamation", app::IconExclamation);
    m_iCritical = makeIcon("iCritical", app::IconCritical);
}

// A box destroyed while still visible clears the active flag that setup and window activation set.
fMsgbox::~fMsgbox()
{
    if (isVisible()) app::setMsgBoxActive(false);
}

// Unknown icon codes give null, so setup then shows no icon.
QLabel *fMsgbox::iconLabel(short icon) const
{
    switch (icon) {
    case app::IconCritical:
        return m_iCritical;
    case app::IconQuestion:
        return m_iQuestion;
    case app::IconExclamation:
        return m_iExclamation;
    case app::IconInformation:
        return m_iInformation;
    default:
        return nullptr;
    }
}

// Escape presses this button: OK in an OK-only box, otherwise the second button, even when
// "Отмена" is shown.
Button *fMsgbox::cancelButton() const
{
    return m_buttons == app::ButtonsOk ? m_ok : m_cancel;
}

// m_buttons is stored before the switch because cancelButton reads it, and layoutBox runs last
// because it checks whether m_cancel is hidden.
void fMsgbox::setup(const QString &text, short icon, short buttons, const QString &title)
{
    app::setMsgBoxActive(true);
    for (QLabel *l : {m_iQuestion, m_iInformation, m_iExclamation, m_iCritical})
        l->hide();
    if (QLabel *l = iconLabel(icon)) l->show();

    m_buttons = buttons;
    switch (buttons) {
    case app::ButtonsOk:
        m_ok->setCaption(QStringLiteral(" OK"));
        m_cancel->hide();
        m_abolition->hide();
        break;
    case app::ButtonsOkCancel:
        m_ok->setCaption(QStringLiteral(" OK"));
        m_cancel->setCaption(QStringLiteral("Отмена"));
        m_cancel->show();
        m_abolition->hide();
        break;
    case app::ButtonsYesNoCancel:
        m_ok->setCaption(QStringLiteral(" Да"));
        m_cancel->setCaption(QStringLiteral(" Нет"));
        m_abolition->setCaption(QStringLiteral("Отмена"));
        m_cancel->show();
        m_abolition->show();
        break;
    default: // Yes/No, and any unknown set shows the two-button box
        m_ok->setCaption(QStringLiteral(" Да"));
        m_cancel->setCaption(QStringLiteral(" Нет"));
        m_cancel->show();
        m_abolition->hide();
        break;
    }
    m_prompt->setText(text);
    setWindowTitle(title.isEmpty() ? app::appTitle() : title);
    // This preset stays the answer if the box ends without finish, reject or closeEvent.
    m_result = app::presetResult(buttons);
    m_pressed = false;
    layoutBox();
    m_ok->setFocus();
}

void fMsgbox::layoutBox()
{
    const QRect screen = availableScreen(this);
    // The prompt sizes itself to its text; lines longer than most of the screen are wrapped
    // rather than widening the box past the screen edge.
    const int maxTextWidth = qMax(200, screen.width() * 6 / 10 - px(kPromptLeft));
    const QFontMetrics fm(m_prompt->font());
    // An empty prompt is measured as a single space, so the box still reserves one line of height.
    const QString text = m_prompt->text().isEmpty() ? QStringLiteral(" ") : m_prompt->text();
    QSize textSize = fm.boundingRect(QRect(0, 0, maxTextWidth, 1 << 20), Qt::TextWordWrap, text).size();
    textSize.rwidth() += 2;

    const int promptLeft = px(kPromptLeft);
    // The minimum is px(4365) = 291 pixels: a 300-pixel text gives 64 + 300 + 20 = 384.
    const int w = qMax(px(kMinWidth), promptLeft + textSize.width() + px(300));
    // The minimum is px(1860) = 124 pixels: a 40-pixel text gives 16 + 40 + 60 = 116, so the
    // height becomes 124.
    int h = qMax(px(kMinHeight), px(kPromptTop) + textSize.height() + px(900));
    int promptHeight = textSize.height();
    // Text taller than the screen clamps the box to the screen height and leaves the prompt
    // px(1200) = 80 pixels less.
    if (h > screen.height()) {
        h = screen.height();
        promptHeight = screen.height() - px(1200);
    }
    setFixedSize(w, h);

    // Buttons sit px(550) = 37 pixels above the bottom, and the prompt is centred in the space
    // above them.
    const int buttonTop = h - px(550);
    const int promptTop = qMax(0, (buttonTop - promptHeight) / 2);
    m_prompt->setGeometry(promptLeft, promptTop, textSize.width(), promptHeight);

    // The icon stands beside the middle of the prompt, never above its design place.
    const int iconTop = qMax(px(kIconTop) / 2, promptTop + qMin(promptHeight, 32) / 2 - 16);
    for (QLabel *l : {m_iQuestion, m_iInformation, m_iExclamation, m_iCritical})
        l->move(px(kIconLeft), iconTop);

    const int bw = px(kButtonWidth);
    const int gap = px(kButtonGap);
    // A lone OK is centred. Otherwise the buttons run from 46 pixels in steps of 73 + 8, so 46,
    // 127 and 208.
    if (m_cancel->isHidden()) {
        m_ok->move((w - bw) / 2, buttonTop);
    } else {
        m_ok->move(px(kOkLeft), buttonTop);
        m_cancel->move(m_ok->x() + bw + gap, buttonTop);
        m_abolition->move(m_cancel->x() + bw + gap, buttonTop);
    }
}

// Marking the box pressed stops reject, closeEvent and deactivation from overwriting the answer,
// and done ends exec with the same code.
void fMsgbox::finish(short result)
{
    m_result = result;
    m_pressed = true;
    done(result);
}

void fMsgbox::reject()
{
    // Reached only by closing the window without a button (system menu, close box).
    if (!m_pressed) {
        // Without the third button, closing the window answers as the second button, even in an
        // OK-only box.
        m_result = m_abolition->isVisible() ? short(app::ResultCancel) : short(app::ResultSecond);
        m_pressed = true;
    }
    QDialog::reject();
}

void fMsgbox::closeEvent(QCloseEvent *e)
{
    // Closing by the window manager follows the same rule as reject, unless a button has already
    // answered.
    if (!m_pressed) {
        m_result = m_abolition->isVisible() ? short(app::ResultCancel) : short(app::ResultSecond);
        m_pressed = true;
    }
    QDialog::closeEvent(e);
}

void fMsgbox::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const QRect screen = availableScreen(this);
    // Centring happens after showing, when setup has already fixed the size.
    move(screen.center() - QPoint(width() / 2, height() / 2));
    m_ok->setFocus();
}

bool fMsgbox::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        // Recording the first activation means a deactivation only answers once the box has really
        // been active.
        m_wasActive = true;
        m_pressed = false;
        app::setMsgBoxActive(true);
        break;
    case QEvent::WindowDeactivate:
        app::setMsgBoxActive(false);
        // Going to another window answers as the second button would.
        if (m_wasActive && !m_pressed && isVisible()) finish(app::ResultSecond);
        break;
    default:
        break;
    }
    return QDialog::event(e);
}

void fMsgbox::keyPressEvent(QKeyEvent *e)
{
    QWidget *focus = focusWidget();
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Arrows only toggle between the first two buttons, so with focus on "Отмена" they do
        // nothing.
        if (focus == m_cancel)
            m_ok->setFocus();
        else if (focus == m_ok && m_cancel->isVisible())
            m_cancel->setFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter answers with the button that has the focus, else with the default one.
        Button *b = qobject_cast<Button *>(focus);
        // Any focus other than the three buttons falls back to OK.
        if (b != m_ok && b != m_cancel && b != m_abolition) b = m_ok;
        emit b->clicked();
        return;
    }
    case Qt::Key_Escape:
        emit cancelButton()->clicked();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// The box is parented to the active modal widget, else to the active window, or to nothing.
short fMsgbox::ShowMsg(const QString &text, short icon, short buttons, const QString &title)
{
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    // QPointer lets the answer fall back to the preset if the box is destroyed during exec.
    QPointer<fMsgbox> box = new fMsgbox(parent);
    box->setup(text, icon, buttons, title);
    box->exec();
    short result = app::presetResult(buttons);
    if (box) {
        result = box->msgResult();
        delete box;
    }
    // The flag is cleared whatever the box's fate, since its destructor clears it only while
    // visible.
    app::setMsgBoxActive(false);
    return result;
}

// Icons are drawn on a transparent 32x32 pixmap. Question and Information share the blue circle
// and differ only in glyph, and an unknown code gives an empty pixmap.
QPixmap fMsgbox::iconPixmap(short icon)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    const QRectF circle(2, 2, 28, 28);
    switch (icon) {
    case app::IconCritical: {
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(circle);
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
        p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
        break;
    }
    case app::IconQuestion:
    case app::IconInformation: {
        p.setPen(QPen(QColor(20, 50, 140), 1));
        p.setBrush(QColor(40, 100, 215));
        p.drawEllipse(circle);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter,
                   icon == app::IconQuestion ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    case app::IconExclamation: {
        QPainterPath tri;
        tri.moveTo(16, 2);
        tri.lineTo(30.5, 29);
        tri.lineTo(1.5, 29);
        tri.closeSubpath();
        p.setPen(QPen(QColor(120, 90, 0), 1));
        p.setBrush(QColor(250, 200, 20));
        p.drawPath(tri);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 7, 32, 24), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    default:
        break;
    }
    return pm;
}

// After this call, every app::ShowMsg request opens an fMsgbox and returns its answer.
void installMessageBox()
{
    app::setMessageHandler([](const QString &text, short icon, short buttons, const QString &title) {
        return fMsgbox::ShowMsg(text, icon, buttons, title);
    });
}
