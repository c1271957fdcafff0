#pragma once
// The wait window of long operations: a text, a progress bar that grows from the left and the
// seconds gone since the window was loaded.

#include "progress.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

class fWait : public QWidget
{
    Q_OBJECT

public:
    explicit fWait(QWidget *parent = nullptr);
    ~fWait() override;

    QLabel *L() const { return m_l; }
    QLabel *lTim() const { return m_tim; }
    // Progress 0..1; steps below half a percent are not drawn; a negative value only repaints.
    void SetProc(double k);

    int barWidth() const { return m_barWidth; }
    double threshold() const { return m_threshold; }
    // The window is shown somewhere in the program.
    static bool isShown();

    static constexpr int WidthTwips = 4305;
    static constexpr int HeightTwips = 420;

protected:
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    QLabel *m_l;
    QLabel *m_tim;
    QLabel *m_unit;
    class WaitBar *m_part;
    QElapsedTimer m_clock;
    double m_threshold = 0.0;
    double m_nextRefresh = 0.0;
    int m_barWidth = 0;
};

// The program's reporter: app::WaitScope shows the wait window (nested scopes share one window),
// the hourglass is the application's override cursor, and messages go to the message box (ShowMsg).
// The program sets it on its workspace; a command-line job or a test keeps the silent one.
class WaitWindowReporter : public app::Reporter
{
public:
    ~WaitWindowReporter() override;
    void begin(const QString &text) override;
    void setProc(double k) override;
    void end() override;
    void busy() override;
    void restore() override;
    fWait *window() const { return m_window; }

private:
    fWait *m_window = nullptr;
    int m_depth = 0;
};

// The program's one reporter (the wait window and the hourglass of the running program).
WaitWindowReporter &ProgramReporter();
