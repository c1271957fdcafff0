/*
 * Builds the fixed-size wait window: a centred text label, a magenta bar widget above it that
 * repeats the label's text in white, and a seconds counter raised over both, timed from
 * construction. SetProc widens the bar and refreshes the counter, and a file-level flag records
 * whether a wait window is visible. WaitWindowReporter keeps one window for nested begin/end
 * pairs, creating it on the first begin and deleting it when the depth returns to zero, and pushes
 * or pops the application's override cursor.
 */
#include "fwait.h"

#include "utilities.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace
{
bool g_waitShown = false;
// Twips to pixels at 15 per pixel, rounded to nearest: 4305 twips give 4312 / 15 = 287 px and 420
// give 28 px.
constexpr int kPx(int twips)
{
    return (twips + 7) / 15;
}
} // namespace

// The progress part: a magenta bar carrying the window's text in white, so the text reads
// through the bar where it has grown over it.
class WaitBar : public QWidget
{
public:
    WaitBar(QWidget *parent, QLabel *source) : QWidget(parent), m_source(source)
    {
        setObjectName(QStringLiteral("lPart"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 0, 255));
        p.setPen(Qt::white);
        p.setFont(m_source->font());
        // The label's rectangle moved into the bar's coordinates, so the white text lands exactly
        // over the label's own text and is cut at the bar's right edge.
        p.drawText(m_source->geometry().translated(-pos()), int(m_source->alignment()), m_source->text());
    }

private:
    QLabel *m_source;
};

fWait::fWait(QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("fWait"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kPx(WidthTwips), kPx(HeightTwips));
    setAutoFillBackground(true);
    const int w = width(), h = height();

    m_l = new QLabel(this);
    m_l->setObjectName(QStringLiteral("L"));
    m_l->setAlignment(Qt::AlignCenter);
    m_l->setGeometry(0, 0, w, h - 2);

    m_part = new WaitBar(this, m_l);
    m_part->setGeometry(0, 0, 0, h - 2);

    m_tim = new QLabel(QStringLiteral("0"), this);
    m_tim->setObjectName(QStringLiteral("lTim"));
    m_tim->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tim->setGeometry(2, 0, 30, h - 2);
    m_unit = new QLabel(QStringLiteral("c"), this);
    m_unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_unit->setGeometry(34, 0, 12, h - 2);
    m_tim->raise();
    m_unit->raise();

    // Load: the clock starts with the window.
    m_clock.start();
}

fWait::~fWait()
{
    // A window deleted while still visible clears the flag itself.
    if (isVisible()) g_waitShown = false;
}

bool fWait::isShown()
{
    return g_waitShown;
}

void fWait::SetProc(double k)
{
    // Steps under half a percent are skipped: after k = 0.3 the threshold is 0.305, so 0.303
    // returns at once while 0.31 redraws; 0 and negative values always pass.
    if (k < m_threshold && k > 0) return;
    if (k >= 0) {
        // k is clamped to 1, so on the 287 px window 0.3 gives 86 px and 1.5 the full 287.
        m_barWidth = int(qMin(1.0, k) * width() + 0.5);
        m_part->setGeometry(0, 0, m_barWidth, m_part->height());
    }
    m_part->repaint();
    // A negative k leaves the threshold below zero, so the next positive value is drawn.
    m_threshold = k + 0.005;
    const double elapsed = m_clock.elapsed() / 1000.0;
    // The counter changes at most once every 0.05 s and shows one decimal.
    if (elapsed > m_nextRefresh) {
        m_tim->setText(app::FromDotDecimal(QString::number(elapsed, 'f', 1)));
        m_tim->repaint();
        m_nextRefresh = elapsed + 0.05;
    }
}

void fWait::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A sunken rule along the bottom edge.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, height() - 2, width(), height() - 2);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void fWait::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (QScreen *s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    g_waitShown = true;
}

void fWait::hideEvent(QHideEvent *e)
{
    g_waitShown = false;
    QWidget::hideEvent(e);
}

WaitWindowReporter::~WaitWindowReporter()
{
    delete m_window;
}

void WaitWindowReporter::begin(const QString &text)
{
    ++m_depth;
    if (!m_window) {
        m_window = new fWait;
        m_window->L()->setText(text);
        m_window->show();
        m_window->raise();
        // Lets the new window paint before the caller's long work starts, without handling user
        // input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        m_window->L()->setText(text);
    }
    m_window->L()->repaint();
}

void WaitWindowReporter::setProc(double k)
{
    if (m_window) m_window->SetProc(k);
}

void WaitWindowReporter::end()
{
    // An unmatched end never drives the depth below zero; only the outermost end hides and deletes
    // the window.
    if (m_depth > 0) --m_depth;
    if (m_depth == 0 && m_window) {
        m_window->hide();
        delete m_window;
        m_window = nullptr;
    }
}

void WaitWindowReporter::busy()
{
    // Each busy pushes the wait cursor; restore pops one only while some override cursor is set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitWindowReporter::restore()
{
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

WaitWindowReporter &ProgramReporter()
{
    static WaitWindowReporter reporter;
    return reporter;
}
