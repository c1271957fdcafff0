#pragma once
// fMakeFront: the constructor's front dialog "Фасад" - sizes, curvature, insert, width rule and
// door handle of a new or edited front. Its rules live in FrontDialog (geometry core); the window
// shows the fields and hands them over on OK.

#include "frontdialog.h"
#include "scene.h"

#include <QDialog>

class Button;
class Digit;
class QCheckBox;
class QComboBox;
class QGroupBox;

class fMakeFront : public QDialog
{
    Q_OBJECT

public:
    explicit fMakeFront(scene::Scene &scene, QWidget *parent = nullptr);

    // A new front, placed with its upper-left corner at the insertion point (mm).
    void SetNew(double pointX, double pointY);
    // An existing front record.
    void SetEdit(int record);

    geometry::FrontDialogFields fields() const;
    const geometry::FrontDialogResult &result() const { return m_result; }

    QGroupBox *frSizes = nullptr; // " Габариты "
    Digit *dHeight = nullptr;
    Digit *dWidth = nullptr;
    Digit *dDepth = nullptr;
    QCheckBox *cbRounded = nullptr;
    QGroupBox *frRounded = nullptr;
    Digit *dRadius = nullptr;
    Button *fb2PiR = nullptr;
    QCheckBox *cInsert = nullptr;
    QComboBox *cbInsert = nullptr;
    QCheckBox *cbUnsizableByWidth = nullptr;
    QCheckBox *cDHand = nullptr;
    QComboBox *cbDHType = nullptr;
    QComboBox *cpH = nullptr;
    QComboBox *cpV = nullptr;
    QComboBox *cbO = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // A new front was built: the design window lets the user place it.
    void placeNewFront(int front);
    // The front (and its handle) were built or rebuilt.
    void frontDone(int front, int handle);

private:
    scene::Scene &m_scene;
    void showFields(const geometry::FrontDialogFields &f);
    void enableParts();
    void onOK();
    void on2PiR();

    std::vector<geometry::HandleKind> m_kinds;
    int m_record = -1;
    double m_pointX = 0, m_pointY = 0;
    geometry::FrontDialogResult m_result;
};
