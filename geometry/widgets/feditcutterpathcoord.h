#pragma once
// fEditCutterPathCoord: the point dialog "Параметры новой точки" of the facade design editor -
// number and coordinates (cm) of a new or edited cutter path point.

#include <QDialog>

class Button;
class Digit;

class fEditCutterPathCoord : public QDialog
{
    Q_OBJECT

public:
    explicit fEditCutterPathCoord(QWidget *parent = nullptr);

    // A new point, proposed at that number.
    void SetNew(int number);
    // An existing point (row is 0-based, coordinates in cm).
    void SetEdit(int row, double xCm, double yCm);

    Digit *dNr = nullptr;
    Digit *dX = nullptr;
    Digit *dY = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // (number, X, Y, edit flag, edited row) for the editor's SetCts
    void SetCts(int number, double xCm, double yCm, bool edit, int row);

private:
    void onOK();

    bool m_edit = false;
    int m_row = -1;
};
