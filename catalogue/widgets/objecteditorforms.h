#pragma once
// The windows of the catalogue editors: product groups (fEditObjGroup), sets with their member
// dialog (fEditObjSet, fEditObjSetAdd), copies from a template suite (fAddFromTemplate), catalogue
// objects (fEditObject) and suite makets (fEditSuite). They show and collect; the rules and the
// storing live in catalogue/core/catalogueeditors.h.

#include "catalogueeditors.h"
#include "objecteditors.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class Button;
class Digit;
class MaterialButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class fEditObjSetAdd;
class fEditPaletteList;
class fPalette;

namespace scene
{
class Workspace;
}

// A dialog of these editors that closes when it loses the focus, unless a message box, the
// material picker or a dialog of its own is open.
class CatalogueEditorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CatalogueEditorDialog(scene::Workspace &workspace, QWidget *parent = nullptr);

protected:
    bool event(QEvent *e) override;
    // A dialog of its own (the member dialog, the palette list, the picker) is open.
    virtual bool keepOpen() const { return false; }
    // The program's message box with the reason also on standard error; the dialog stays while
    // it is shown.
    short message(const QString &text, short icon, short buttons, const QString &title = QString());
    // A failure of the database, shown under the operation's name.
    void failed(const QString &operation, const QString &reason);

    scene::Workspace &m_workspace;
};

class fEditObjGroup : public CatalogueEditorDialog
{
    Q_OBJECT

public:
    fEditObjGroup(scene::Workspace &workspace, QWidget *parent = nullptr);

    void JoinForm(catalogue::DoneOfEditObjGroup done) { m_done = std::move(done); }
    void SetEdit(int nr);
    int groupNr() const { return m_nr; }
    catalogue::ObjGroupFields fields() const;
    // OK: checks, copies the tree when asked, calls the owner back and closes; false when the
    // dialog stays open.
    bool Accept();
    // "Удалить все объекты гарнитура"; true when the objects were deleted.
    bool DeleteAll();

    QLineEdit *tArt = nullptr;
    QLineEdit *tName = nullptr;
    QCheckBox *cbTemplate = nullptr;
    QCheckBox *cbObjByTemplate = nullptr;
    QCheckBox *cbDynamicArts = nullptr;
    QGroupBox *FrCopyTree = nullptr;
    QCheckBox *cCopyTree = nullptr;
    QComboBox *cbSuite = nullptr;
    Button *fbDel = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    void templateClicked();
    void objByTemplateChanged();
    // Copies the chosen suite's objects into this group; false when the dialog must stay.
    bool copyTree();

    int m_nr = -1;
    int m_templateGrp = 0;
    catalogue::DoneOfEditObjGroup m_done;
};

class fEditObjSet : public CatalogueEditorDialog
{
    Q_OBJECT

public:
    fEditObjSet(scene::Workspace &workspace, QWidget *parent = nullptr);

    void JoinForm(catalogue::StoredRecord done) { m_done = std::move(done); }
    void SetGroupType(int group, int type);
    void SetEdit(int nr);
    int setNr() const { return m_nr; }
    int setType() const { return m_fields.Type; }
    const std::vector<catalogue::SetMemberRow> &members() const { return m_fields.Members; }
    // The member buttons: New, Edit (the selected item), Delete (after asking).
    fEditObjSetAdd *NewMember();
    fEditObjSetAdd *EditMember();
    void DeleteMember();
    // What the member dialog chose: editing replaces the edited member, adding a member already
    // listed adds the quantity (true is returned then).
    bool MemberChosen(int editedNr, int chosenNr, const QString &name, int kol);
    bool Accept();

    QLineEdit *tArt = nullptr;
    QLineEdit *tName = nullptr;
    QTreeWidget *Lw = nullptr;
    Button *fbNew = nullptr;
    Button *fbEdit = nullptr;
    Button *fbDel = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

protected:
    bool keepOpen() const override;

private:
    void fillList(int selectNr);
    fEditObjSetAdd *memberDialog();

    int m_nr = -1;
    QString m_storedArt;
    catalogue::ObjSetFields m_fields;
    catalogue::StoredRecord m_done;
    QPointer<fEditObjSetAdd> m_member;
};

class fEditObjSetAdd : public CatalogueEditorDialog
{
    Q_OBJECT

public:
    fEditObjSetAdd(scene::Workspace &workspace, fEditObjSet *set);

    void SetSetTypeNr(int type);
    void SetEdit(int nr, int type, int kol);
    // Shows the objects of the member group at index.
    void ChooseGroup(int index);
    bool Accept();

    QComboBox *cbGrp = nullptr;
    QListWidget *Lst = nullptr;
    Digit *dKol = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    fEditObjSet *m_set;
    int m_edited = 0; // the member being edited, 0 while adding
};

class fAddFromTemplate : public CatalogueEditorDialog
{
    Q_OBJECT

public:
    fAddFromTemplate(scene::Workspace &workspace, QWidget *parent = nullptr);

    void JoinForm(catalogue::StoredRecord done) { m_done = std::move(done); }
    // Fills the list with the template objects of the type not yet copied into the group.
    void SetGroupTypeTemplate(int group, int type, int templateGroup);
    // Copies the chosen entry; the dialog stays open for further copies. The new number, or
    // nothing when no entry is chosen.
    std::optional<int> Accept();

    QListWidget *Lst = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

private:
    void fill();

    int m_group = 0, m_type = 0, m_templateGroup = 0;
    catalogue::StoredRecord m_done;
};

class fEditObject : public CatalogueEditorDialog
{
    Q_OBJECT

public:
    fEditObject(scene::Workspace &workspace, QWidget *parent = nullptr);

    void JoinForm(catalogue::StoredRecord done) { m_done = std::move(done); }
    void SetGroupType(int group, int type);
    void SetEdit(int nr);
    // The object was copied from a template: the main tab is locked.
    void setByTemplate(bool on);
    int objectNr() const { return m_nr; }
    catalogue::ObjectFields fields() const;
    bool Accept();
    // The palette-list dialog for the allowed palettes (not shown).
    fEditPaletteList *EditPalettes();

    QTabWidget *tabs = nullptr;
    QLineEdit *tArt = nullptr;
    QLineEdit *tName = nullptr;
    QComboBox *cUnit = nullptr;
    QComboBox *cbInterChangeGroup = nullptr;
    QLabel *lTemplate = nullptr;
    std::array<QComboBox *, 4> cbCorner{}; // 90, 135, 225, 270
    QComboBox *cbHolder = nullptr;
    QComboBox *cbJoint = nullptr;
    QComboBox *cbPlug = nullptr;
    MaterialButton *fbDefaultColor = nullptr;
    QCheckBox *cAloneColor = nullptr;
    QListWidget *LstPalettes = nullptr;
    Button *fbPalettes = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

protected:
    bool keepOpen() const override;

private:
    void setUpType();
    void showFields(const catalogue::ObjectFields &f);
    QWidget *tab(const char *key) const;

    int m_nr = -1;
    catalogue::ObjectFields m_loaded;
    catalogue::ObjectTypeInfo m_type;
    bool m_byTemplate = false;
    catalogue::StoredRecord m_done;
    fPalette *m_picker = nullptr;
    QPointer<fEditPaletteList> m_palettes;
};

class fEditSuite : public CatalogueEditorDialog
{
    Q_OBJECT

public:
    fEditSuite(scene::Workspace &workspace, QWidget *parent = nullptr);

    void JoinForm(catalogue::StoredRecord done) { m_done = std::move(done); }
    void FormNew();
    void SetEdit(int nr);
    int suiteNr() const { return m_nr; }
    catalogue::SuiteFields fields() const;
    // The palette-list dialog calls back with the edited list of one surface.
    void Lst2Mem(QListWidget *list, int cupGroup);
    // The palette-list dialog for surface slot (index into SuitePaletteSlots), not shown.
    fEditPaletteList *EditPalettes(int slot);
    // Shows the facade design chosen in box (a door, a door with an insert or a drawer front) in
    // PicFront; false when there is nothing to draw.
    bool DrawFront(QComboBox *box);
    const QImage &frontPreview() const { return m_frontPreview; }
    bool Accept();

    QLineEdit *tName = nullptr;
    QTabWidget *tabs = nullptr;
    MaterialButton *fbFront = nullptr, *fbFrame = nullptr, *fbFil = nullptr, *fbGlass = nullptr,
                   *fbTableDesk = nullptr, *fbFrontCgGlass = nullptr, *fbFrameCgGlass = nullptr,
                   *fbFrameCgOpen = nullptr;
    QCheckBox *cFilColorEqFrontColor = nullptr, *cFrameColorEqFrontColor = nullptr,
              *cFrameColorEqFrontColorCgGlass = nullptr, *cGlassFrontAsEntire = nullptr,
              *cGlassFrameAsEntire = nullptr, *cOpenFrameAsEntire = nullptr, *cOpenFrameAsGlass = nullptr;
    QComboBox *cbHndFront = nullptr, *cbHndFrontWthInsert = nullptr, *cbHndDrawer = nullptr;
    QLabel *PicFront = nullptr;
    QComboBox *cbDHBig = nullptr, *cbDHLittle = nullptr;
    Digit *dDhHLeft = nullptr, *dDhVLeft = nullptr, *dDhHTop = nullptr, *dDhVTop = nullptr;
    QCheckBox *cDhHCenter = nullptr, *cDhVCenter = nullptr;
    QLineEdit *tTxtFront = nullptr, *tTxtFrame = nullptr, *tTxtBottomPlinth = nullptr,
              *tTxtMiddlePlinth = nullptr, *tTxtTopPlinth = nullptr, *tTxtShelf = nullptr,
              *tTxtTableDesk = nullptr;
    // Allowed palettes per surface, in the order of SuitePaletteSlots (text: the palette's name,
    // item data: its number).
    std::vector<QListWidget *> lstPalettes;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

protected:
    bool keepOpen() const override;

private:
    void showFields(const catalogue::SuiteFields &s);
    void fillPaletteList(QListWidget *list, const std::vector<int> &palettes);

    int m_nr = -1;
    catalogue::StoredRecord m_done;
    fPalette *m_picker = nullptr;
    QPointer<fEditPaletteList> m_palettes;
    QImage m_frontPreview;
};
