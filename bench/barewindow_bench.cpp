// A bare Qt window, the yardstick of the program's memory at its start screen: an empty window is
// shown and drawn, and the program ends after the given milliseconds (2000 unless told).
// Compare the peak resident memory of this and of the program at its start screen, e.g. with
// /usr/bin/time -v, both under the same platform (xvfb-run or QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int ms = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    QWidget window;
    window.resize(640, 480);
    window.show();
    QTimer::singleShot(ms, &app, &QApplication::quit);
    return app.exec();
}
