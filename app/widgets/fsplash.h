#pragma once
// The splash window shown while a section starts and by the "about" command: a picture with the
// release number; while it shows the hourglass it ignores the user, otherwise a click, Esc or a
// switch to another window closes it.

#include <QWidget>

class QLabel;

class fSplash : public QWidget
{
    Q_OBJECT

public:
    explicit fSplash(QWidget *parent = nullptr);

    // "release " + major.minor, with ".revision" when the revision is above 0.
    static QString versionText(int major, int minor, int revision);
    void setVersion(int major, int minor, int revision);
    QLabel *lVer() const { return m_ver; }

    // Hourglass: the start-up mode that ignores the user; off: the "about" mode.
    void setHourglass(bool on);
    bool hourglass() const { return m_hourglass; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    QLabel *m_ver;
    bool m_hourglass = true;
};
