#include "progress.h"

#include "utilities.h"

#include <QCoreApplication>

namespace app
{

namespace
{

ProgressSink *g_sink = nullptr;

struct CursorHooks {
    std::function<void()> busy;
    std::function<void()> restore;
};

CursorHooks &cursorHooks()
{
    static CursorHooks hooks;
    return hooks;
}

} // namespace

short Reporter::message(const QString &text, short icon, short buttons, const QString &title)
{
    return ShowMsg(text, icon, buttons, title);
}

Reporter &Reporter::silent()
{
    static Reporter r;
    return r;
}

void setProgressSink(ProgressSink *sink)
{
    g_sink = sink;
}

ProgressSink *progressSink()
{
    return g_sink;
}

WaitScope::WaitScope(Reporter &reporter, const QString &text, bool show)
    : m_reporter(&reporter), m_shown(show)
{
    reporter.busy();
    if (show) reporter.begin(text);
}

WaitScope::WaitScope(const QString &text, bool show) : m_shown(false)
{
    busyCursor();
    if (show && g_sink) {
        g_sink->begin(text);
        m_shown = true;
    }
}

WaitScope::~WaitScope()
{
    if (m_reporter) {
        if (m_shown) m_reporter->end();
        m_reporter->restore();
        return;
    }
    // The sink may have been replaced meanwhile (program shutting down); end only what was begun.
    if (m_shown && g_sink) g_sink->end();
    restoreCursor();
}

void WaitScope::setProc(double k)
{
    if (m_reporter) {
        if (m_shown) m_reporter->setProc(k);
        return;
    }
    if (m_shown && g_sink) g_sink->setProc(k);
}

void setBusyCursorHooks(std::function<void()> busy, std::function<void()> restore)
{
    cursorHooks().busy = std::move(busy);
    cursorHooks().restore = std::move(restore);
}

void busyCursor()
{
    if (cursorHooks().busy) cursorHooks().busy();
}

void restoreCursor()
{
    if (cursorHooks().restore) cursorHooks().restore();
}

void processEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace app
