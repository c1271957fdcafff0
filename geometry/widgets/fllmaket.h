#pragma once
// The maket windows of worktops, panels and long-length items: fEditTableMaket, fEditBaseMaket,
// fEditFenceMaket and fEditRailingMaket. Each edits one objmodel row in centimetres; the rules
// (defaults, captions, conversions, storing) live in LlMaket (geometry core). A window is opened
// with FormNew(type) for a new maket or SetEdit(Nr) for a stored one and tells its owner the
// stored row's Nr (DoneOfEditTableMaket) before it closes.

#include "llmaket.h"

#include <QDialog>

class Button;
class Digit;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace db
{
class Database;
}

namespace geometry
{

// What the four windows share: the name, OK and Cancel, the new/existing state and the OK.
class LlMaketWindow : public QDialog
{
    Q_OBJECT
public:
    // A new maket of the item type (the type's window shows its defaults).
    void FormNew(int type);
    // The stored maket Nr; false (and nothing shown) when there is no such row.
    bool SetEdit(int nr);

    int type() const { return m_type; }
    int nr() const { return m_nr; }
    bool isNew() const { return m_nr == 0; }

    QLineEdit *tName = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // The row is stored.
    void DoneOfEditTableMaket(int nr);

protected:
    LlMaketWindow(db::Database &database, const QString &name, QWidget *parent);
    // A field in cm with one decimal, never negative.
    Digit *digit(const QString &name, QFormLayout *form, const QString &label);
    // Lays out the fields above the buttons.
    void finish(QLayout *fields);
    virtual void showFields(const LlMaketFields &f) = 0;
    virtual void takeFields(LlMaketFields &f) const = 0;
    // Just before a new row is stored.
    virtual void beforeNewRow() {}

    db::Database &m_database;

private:
    void showMaket(const LlMaketFields &f);
    void onOK();

    int m_type = 0;
    int m_nr = 0;
};

// Worktops, shelves, wall panels, plinths, worktop plinths, edgings and socles.
class fEditTableMaket : public LlMaketWindow
{
    Q_OBJECT
public:
    explicit fEditTableMaket(db::Database &database, QWidget *parent = nullptr);
    Digit *dPHeight, *dLen, *dWid, *dThk, *dAddLen2Corner, *dCornerShoulderLen;
    QLabel *lAddLen2Corner, *lCornerShoulderLen;

protected:
    void showFields(const LlMaketFields &f) override;
    void takeFields(LlMaketFields &f) const override;
};

// A base on legs.
class fEditBaseMaket : public LlMaketWindow
{
    Q_OBJECT
public:
    explicit fEditBaseMaket(db::Database &database, QWidget *parent = nullptr);
    Digit *dLength, *dSectionWidth, *dSectionHeight, *dHeight, *dMaxDistBetwHoldersOrLeggs;

protected:
    void showFields(const LlMaketFields &f) override;
    void takeFields(LlMaketFields &f) const override;
};

// A fence of turned balusters.
class fEditFenceMaket : public LlMaketWindow
{
    Q_OBJECT
public:
    explicit fEditFenceMaket(db::Database &database, QWidget *parent = nullptr);
    Digit *dPHeight, *dLength, *dSectionWidth, *dSectionHeight, *dHeight, *dMaxDistBetwHoldersOrLeggs,
        *dDiameter;

protected:
    void showFields(const LlMaketFields &f) override;
    void takeFields(LlMaketFields &f) const override;
    void beforeNewRow() override;
};

// A railing with its holders.
class fEditRailingMaket : public LlMaketWindow
{
    Q_OBJECT
public:
    explicit fEditRailingMaket(db::Database &database, QWidget *parent = nullptr);
    Digit *dPHeight, *dLength, *dDiameter, *dIntervalHolderFromBegin, *dMaxDistBetwHoldersOrLeggs,
        *dCornerInnerRadius, *dCornerShoulderLen, *dHolderDiameter, *dHolderTubeDiameter, *dHolderTubeLen,
        *dHolderWidth;

protected:
    void showFields(const LlMaketFields &f) override;
    void takeFields(LlMaketFields &f) const override;
};

// The window of an item type's maket (owned by parent, deleted on close).
LlMaketWindow *MakeLlMaketWindow(db::Database &database, int type, QWidget *parent = nullptr);

} // namespace geometry
