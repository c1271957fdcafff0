#include "progress.h"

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

void setProgressSink(ProgressSink *sink)
{
    g_sink = sink;
}

ProgressSink *progressSink()
{
    return g_sink;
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
    // The sink may have been replaced meanwhile (program shutting down); end only what was begun.
    if (m_shown && g_sink) g_sink->end();
    restoreCursor();
}

void WaitScope::setProc(double k)
{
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
