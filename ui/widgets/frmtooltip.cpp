/*
 * Keeps at most one tooltip window at a time: the window lives in g_tip and the object that showed
 * it lives in g_owner. showTip does nothing while a window exists. Otherwise it cuts the text to
 * 80% of the screen width and uses placement to size and position the frame. hideTip deletes the
 * window only for the owner that showed it, or when called with null. Both pointers are QPointer,
 * so each reads null once its object is destroyed.
 */
#include "frmtooltip.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

namespace
{
QPointer<frmTooltip> g_tip;
QPointer<const QObject> g_owner;
} // namespace

frmTooltip::frmTooltip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("frmTooltip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    m_label->setObjectName(QStringLiteral("lblToolTipText"));
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QToolTip::font());
    m_label->setFont(QToolTip::font());
    m_label->setPalette(pal);
    m_label->setAlignment(Qt::AlignCenter);
}

QString frmTooltip::fitText(const QString &text, const QFontMetrics &fm, int maxWidth)
{
    QString t = text;
    // Drops one character at a time from the end; if even the first character is wider than
    // maxWidth, the result is empty.
    while (!t.isEmpty() && fm.horizontalAdvance(t) > maxWidth)
        t.chop(1);
    return t;
}

QRect frmTooltip::placement(const QPoint &pointer, const QSize &textSize, const QRect &screen)
{
    // Example: a 100x16 text at pointer (500,300) on a 1920x1080 screen gives a 107x20 frame at
    // (512,320); its bottom at 340 is above 720, so it stays below the pointer.
    const int w = textSize.width() + 7;
    const int h = textSize.height() + 4;
    int left = pointer.x() + 12;
    int top = pointer.y() + 20;
    if (left < screen.left()) left = screen.left();
    // QRect::right() is left plus width minus one, hence the +1 so the frame's right edge meets
    // the screen's edge.
    if (left + w > screen.right() + 1) left = screen.right() + 1 - w;
    // Low on the screen the tip goes above the pointer, where the hand does not cover it.
    if (top + h > screen.top() + screen.height() * 2 / 3) top -= 45;
    return QRect(left, top, w, h);
}

void frmTooltip::showTip(const QString &text, const QPoint &pointer, const QObject *owner)
{
    if (text.isEmpty() || g_tip) return;
    QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    g_tip = new frmTooltip;
    g_owner = owner;
    const QFontMetrics fm(g_tip->m_label->font());
    const QString shown = fitText(text, fm, area.width() * 8 / 10);
    const QRect r = placement(pointer, QSize(fm.horizontalAdvance(shown), fm.height()), area);
    g_tip->m_label->setText(shown);
    g_tip->m_label->setGeometry(0, 0, r.width(), r.height());
    g_tip->setGeometry(r);
    g_tip->show();
    g_tip->raise();
}

void frmTooltip::hideTip(const QObject *owner)
{
    if (!g_tip) return;
    if (owner && g_owner && g_owner != owner) return;
    frmTooltip *tip = g_tip;
    // The globals are cleared before the delete, so isLoaded and instance already report no
    // window.
    g_tip = nullptr;
    g_owner = nullptr;
    tip->hide();
    delete tip;
}

bool frmTooltip::isLoaded()
{
    return !g_tip.isNull();
}

frmTooltip *frmTooltip::instance()
{
    return g_tip;
}

const QObject *frmTooltip::owner()
{
    return g_owner;
}
