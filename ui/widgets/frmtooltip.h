#pragma once
// The one tooltip window of the program: a small label in the system's tooltip colours shown
// beside the pointer by the picture buttons, without taking the activation.

#include <QWidget>

class QFontMetrics;
class QLabel;

class frmTooltip : public QWidget
{
    Q_OBJECT

public:
    // Shows the window for text at the pointer position (global); owner is the button that asked.
    static void showTip(const QString &text, const QPoint &pointer, const QObject *owner);
    // Unloads the window when it is shown (for owner, or whoever showed it when owner is null).
    static void hideTip(const QObject *owner = nullptr);
    static bool isLoaded();
    static frmTooltip *instance(); // the loaded window, or null
    static const QObject *owner();

    // Text cut from its end until it is no wider than maxWidth.
    static QString fitText(const QString &text, const QFontMetrics &fm, int maxWidth);
    // Where the window goes for a text of textSize shown at pointer on a screen.
    static QRect placement(const QPoint &pointer, const QSize &textSize, const QRect &screen);

    QLabel *lblToolTipText() const { return m_label; }

private:
    frmTooltip();
    QLabel *m_label;
};
