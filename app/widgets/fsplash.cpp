/*
 * Draws a framed splash picture with the program title and a release label, and centres the window
 * on its screen when it is shown. The hourglass flag decides how it reacts: while on, clicks, keys
 * and deactivation are swallowed; once off, a click, Esc or a switch to another window closes it.
 */
#include "fsplash.h"

#include "utilities.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

fSplash::fSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_ver(new QLabel(this))
{
    setObjectName(QStringLiteral("fSplash"));
    // Closing only hides the window; the object stays until whoever created it deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(420, 240);
    m_ver->setObjectName(QStringLiteral("lVer"));
    m_ver->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // At the fixed 420×240 size the label spans x 200..404 and y 206..226, leaving a 16 px right
    // margin.
    m_ver->setGeometry(width() - 220, height() - 34, 204, 20);
    QPalette pal = m_ver->palette();
    pal.setColor(QPalette::WindowText, QColor(230, 235, 245));
    m_ver->setPalette(pal);

    // The program's version: "1.2.3" as set for the application, else 1.0.
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    const int revision = parts.value(2).toInt();
    // An unset or non-numeric version gives zero parts: "" splits into one empty part and all
    // three read 0, so the label falls back to "release 1.0".
    if (major == 0 && minor == 0 && revision == 0)
        setVersion(1, 0, 0);
    else
        setVersion(major, minor, revision);
    setHourglass(true);
}

QString fSplash::versionText(int major, int minor, int revision)
{
    // For example (2, 5, 0) gives "release 2.5" and (2, 5, 3) gives "release 2.5.3"; a negative
    // revision is dropped like 0.
    QString t = QStringLiteral("release %1.%2").arg(major).arg(minor);
    if (revision > 0) t += QStringLiteral(".%1").arg(revision);
    return t;
}

void fSplash::setVersion(int major, int minor, int revision)
{
    m_ver->setText(versionText(major, minor, revision));
}

void fSplash::setHourglass(bool on)
{
    m_hourglass = on;
    setCursor(on ? Qt::WaitCursor : Qt::ArrowCursor);
}

void fSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(52, 84, 140));
    g.setColorAt(1, QColor(18, 34, 66));
    p.fillRect(rect(), g);
    // A stylised row of kitchen cabinets.
    p.setPen(QPen(QColor(200, 210, 230), 1.5));
    p.setBrush(QColor(255, 255, 255, 28));
    // Four cabinets 58 px apart from x 40, each a 54-wide lower box with a handle 44 px in and an
    // upper box; the counter line runs from 34 to 278, past the last box's edge at 268.
    for (int i = 0; i < 4; ++i) {
        p.drawRect(QRectF(40 + i * 58, 120, 54, 60));
        p.drawRect(QRectF(40 + i * 58, 40, 54, 50));
        p.drawLine(QPointF(40 + i * 58 + 44, 140), QPointF(40 + i * 58 + 44, 156));
    }
    p.setPen(QColor(200, 210, 230));
    p.drawLine(QPointF(34, 118), QPointF(278, 118));
    QFont f = font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 60, width() - 24, 60), Qt::AlignRight | Qt::AlignVCenter, app::appTitle());
    p.setPen(QColor(140, 150, 170));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void fSplash::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (QScreen *s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void fSplash::mousePressEvent(QMouseEvent *e)
{
    if (!m_hourglass) close();
    e->accept();
}

void fSplash::keyPressEvent(QKeyEvent *e)
{
    if (!m_hourglass && e->key() == Qt::Key_Escape) close();
    e->accept();
}

bool fSplash::event(QEvent *e)
{
    // Deactivation closes only in the "about" mode, and only a visible window.
    if (e->type() == QEvent::WindowDeactivate && !m_hourglass && isVisible()) close();
    return QWidget::event(e);
}
