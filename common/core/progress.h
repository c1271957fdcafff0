#pragma once
// How long operations report progress without knowing about windows: the program installs a
// sink that shows the wait window; without one nothing is shown.

#include <QString>
#include <functional>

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

class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void begin(const QString &text) = 0; // show the wait window with this text
    virtual void setProc(double k) = 0;          // progress 0..1
    virtual void end() = 0;                      // close the wait window
};

void setProgressSink(ProgressSink *sink);
ProgressSink *progressSink();

// RAII: shows the wait window (and the hourglass) for the lifetime of the object.
class WaitScope
{
public:
    WaitScope(Reporter &reporter, const QString &text, bool show = true);
    explicit WaitScope(const QString &text, bool show = true);
    ~WaitScope();
    void setProc(double k);

private:
    Reporter *m_reporter = nullptr;
    bool m_shown;
};

// Hourglass cursor hooks (installed by the program); no-ops without a GUI.
void setBusyCursorHooks(std::function<void()> busy, std::function<void()> restore);
void busyCursor();
void restoreCursor();

// Lets pending window events run (a no-op without an event loop).
void processEvents();

} // namespace app
