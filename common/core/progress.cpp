/*
 * These are the default reporter behaviour and the wait scope. Messages go to ShowMsg, and one
 * static silent reporter serves every caller. WaitScope pairs busy and begin in its constructor
 * with end and restore in its destructor.
 */
#include "progress.h"

#include "utilities.h"

#include <QCoreApplication>

namespace app
{

short Reporter::message(const QString &text, short icon, short buttons, const QString &title)
{
    return ShowMsg(text, icon, buttons, title);
}

Reporter &Reporter::silent()
{
    static Reporter r;
    return r;
}

WaitScope::WaitScope(Reporter &reporter, const QString &text, bool show) : m_reporter(reporter), m_shown(show)
{
    reporter.busy();
    if (show) reporter.begin(text);
}

WaitScope::~WaitScope()
{
    if (m_shown) m_reporter.end();
    m_reporter.restore();
}

void WaitScope::setProc(double k)
{
    if (m_shown) m_reporter.setProc(k);
}

void processEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace app
