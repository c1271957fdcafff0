#pragma once
// How long operations report progress without knowing about windows: through the reporter of
// the workspace they work in (the program's shows the wait window; the silent one nothing).

#include <QString>

namespace app
{

// Where a workspace reports to: the wait window with its progress, the hourglass and the message
// box. The program's reporter shows them; the silent one (command-line jobs, tests) shows nothing
// and answers messages as ShowMsg does without a window (standard error, the preset result).
class Reporter
{
public:
    virtual ~Reporter() = default;
    virtual void begin(const QString &text) { (void)text; } // show the wait window with this text
    virtual void setProc(double k) { (void)k; }             // progress 0..1
    virtual void end() {}                                   // close the wait window
    virtual void busy() {}                                  // the hourglass
    virtual void restore() {}                               // the usual cursor again
    virtual short message(const QString &text, short icon, short buttons, const QString &title);

    static Reporter &silent();
};

// RAII: shows the reporter's wait window (and the hourglass) for the lifetime of the object.
class WaitScope
{
public:
    WaitScope(Reporter &reporter, const QString &text, bool show = true);
    ~WaitScope();
    void setProc(double k);

private:
    Reporter &m_reporter;
    bool m_shown;
};

// Lets pending window events run (a no-op without an event loop).
void processEvents();

} // namespace app
