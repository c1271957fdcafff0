#pragma once
// How long operations report progress without knowing about windows: the program installs a
// sink that shows the wait window; without one nothing is shown.

#include <QString>
#include <functional>

namespace app
{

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
    explicit WaitScope(const QString &text, bool show = true);
    ~WaitScope();
    void setProc(double k);

private:
    bool m_shown;
};

// Hourglass cursor hooks (installed by the program); no-ops without a GUI.
void setBusyCursorHooks(std::function<void()> busy, std::function<void()> restore);
void busyCursor();
void restoreCursor();

// Lets pending window events run (a no-op without an event loop).
void processEvents();

} // namespace app
