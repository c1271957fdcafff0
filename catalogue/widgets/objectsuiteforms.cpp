// The object editor and the suite-maket editor of objecteditorforms.h.

#include "button.h"
#include "cmakefront.h"
#include "dberror.h"
#include "digit.h"
#include "feditpalettelist.h"
#include "fpalette.h"
#include "frontdesignstore.h"
#include "materialbutton.h"
#include "objecteditorforms.h"
#include "utilities.h"
#include "workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace catalogue;

namespace
{

// Sets a Latin-1 object name, which focusField and findChild match against, and a minimum size of
// 90 x 28.
Button *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new Button(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(90, 28);
    return b;
}

// Returns the same pointer, so a widget can be created and named in one expression. The names are
// how focusField finds the field an EditError points at, and how fEditObject::tab finds its pages.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Rebuilds the box as a leading "none" item with data 0, then one item per entry with data Nr, and
// selects the item whose data equals selected, or index 0 when none does. For example, entry {Nr
// 7, Art "A1", Name "Ножка"} with selected 9 gives " не выбран"(0) and "A1  Ножка"(7); findData(9)
// is -1, so the none item is selected.
void fillChooser(QComboBox *box, const std::vector<EditorEntry> &list, int selected,
                 const QString &none = QStringLiteral(" не выбран"))
{
    // Keeps the clear() and addItem() calls from emitting currentIndexChanged; otherwise the
    // DrawFront connections would redraw on every step of the rebuild.
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(none, 0);
    for (const EditorEntry &e : list)
        box->addItem(e.Art.isEmpty() ? e.Name : e.Art + QStringLiteral("  ") + e.Name, e.Nr);
    const int i = box->findData(selected);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

// An empty box, or one with no current item (index -1), reads as 0, the same as the "none" item.
int chosen(const QComboBox *box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

// Looks the widget up by object name and does nothing when no widget has that name. It first
// switches to the tab page that contains the widget, so focus lands on a visible widget. tabs may
// be null; then only the focus is set.
void focusField(QWidget *dialog, QTabWidget *tabs, const QString &name)
{
    QWidget *w = dialog->findChild<QWidget *>(name);
    if (!w) return;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
    w->setFocus();
}

// The stretch comes first, so the two buttons sit at the right. The caller takes ownership by
// adding the row to its own layout.
QHBoxLayout *okCancelRow(Button *ok, Button *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Lengths are kept in millimetres and typed in centimetres with one decimal.
void setCm(Digit *d, int mm)
{
    // For example, 125 mm is shown as 12.5.
    d->setValue(mm / 10.0);
}
int mmOf(const Digit *d)
{
    // Scales centimetres back to millimetres and rounds, so a product that lands just off an
    // integer still gives the intended whole number; 12.5 becomes 125.
    return int(app::RoundHalfEven(d->value() * 10));
}

} // namespace

// ---- fEditObject

fEditObject::fEditObject(scene::Workspace &workspace, QWidget *parent)
    : CatalogueEditorDialog(workspace, parent)
{
    setObjectName(QStringLiteral("fEditObject"));
    setWindowTitle(QStringLiteral("Новый объект"));
    // A single picker is shared by the material button; keepOpen asks the button whether the
    // picker is active.
    m_picker = new fPalette(m_workspace, this);
    tabs = named(new QTabWidget(this), "tabs");

    // The pages are named "main", "corner", "addition" and "color"; tab() finds them by these
    // names, and setUpType and fields() read their visibility through it.
    auto *main = named(new QWidget(tabs), "main");
    tArt = named(new QLineEdit(main), "tArt");
    tArt->setMaxLength(ObjArtLength);
    tName = named(new QLineEdit(main), "tName");
    tName->setMaxLength(ObjNameLength);
    cUnit = named(new QComboBox(main), "cUnit");
    cbInterChangeGroup = named(new QComboBox(main), "cbInterChangeGroup");
    // Visible only while showFields locks the main tab.
    lTemplate =
        named(new QLabel(QStringLiteral("Объект по шаблону. Возможность редактирования параметров на этой "
                                        "закладке отключена"),
                         main),
              "lTemplate");
    lTemplate->setWordWrap(true);
    lTemplate->setStyleSheet(QStringLiteral("color: #b00000; font-style: italic"));
    auto *mainForm = new QFormLayout(main);
    mainForm->addRow(QStringLiteral("Артикул"), tArt);
    mainForm->addRow(QStringLiteral("Наименование"), tName);
    mainForm->addRow(QStringLiteral("Ед. изм."), cUnit);
    mainForm->addRow(QStringLiteral("Группа взаимозаменяемости"), cbInterChangeGroup);
    mainForm->addRow(lTemplate);
    tabs->addTab(main, QStringLiteral("Основные"));

    auto *corner = named(new QWidget(tabs), "corner");
    auto *cornerForm = new QFormLayout(corner);
    // Index i is the same in cbCorner and in ObjectFields::Corner: 0 through 3 stand for 90, 135,
    // 225 and 270 degrees. The first two are captioned as inner corners (i < 2), the last two as
    // outer corners.
    const char *cornerNames[] = {"cbCorner90", "cbCorner135", "cbCorner225", "cbCorner270"};
    const char *cornerCaptions[] = {"90°", "135°", "225°", "270°"};
    for (int i = 0; i < 4; ++i) {
        cbCorner[size_t(i)] = named(new QComboBox(corner), cornerNames[i]);
        cornerForm->addRow(QString::fromUtf8(cornerCaptions[i]) + (i < 2 ? QStringLiteral(" Угол внутренний ")
                                                                         : QStringLiteral(" Угол внешний ")),
                           cbCorner[size_t(i)]);
    }
    tabs->addTab(corner, QStringLiteral("Углы"));

    auto *addition = named(new QWidget(tabs), "addition");
    cbHolder = named(new QComboBox(addition), "cbHolder");
    cbJoint = named(new QComboBox(addition), "cbJoint");
    cbPlug = named(new QComboBox(addition), "cbPlug");
    auto *additionForm = new QFormLayout(addition);
    additionForm->addRow(QStringLiteral("Держатель"), cbHolder);
    additionForm->addRow(QStringLiteral("Соединитель"), cbJoint);
    additionForm->addRow(QStringLiteral("Заглушка"), cbPlug);
    tabs->addTab(addition, QStringLiteral("Комплектующие"));

    auto *color = named(new QWidget(tabs), "color");
    fbDefaultColor = named(new MaterialButton(m_workspace, color), "fbDefaultColor");
    fbDefaultColor->setPicker(m_picker);
    cAloneColor = named(new QCheckBox(QStringLiteral("Единственно возможный"), color), "cAloneColor");
    LstPalettes = named(new QListWidget(color), "LstPalettes");
    fbPalettes = button(QStringLiteral("Палитры..."), "fbPalettes", color);
    auto *colorBox = new QVBoxLayout(color);
    colorBox->addWidget(new QLabel(QStringLiteral("Материал по умолчанию"), color));
    colorBox->addWidget(fbDefaultColor);
    colorBox->addWidget(cAloneColor);
    // An empty list means all palettes. fields() turns the list into a stored value through
    // OrAllPalettes, and showFields leaves the list empty when IsAllPalettes holds.
    colorBox->addWidget(new QLabel(QStringLiteral("Допустимые палитры (все, когда список пуст)"), color));
    colorBox->addWidget(LstPalettes, 1);
    colorBox->addWidget(fbPalettes, 0, Qt::AlignLeft);
    tabs->addTab(color, QStringLiteral("Цвет"));

    cOK = button(QStringLiteral(" OK"), "cOK", this);
    cCancel = button(QStringLiteral("Отмена"), "cCancel", this);
    auto *top = new QVBoxLayout(this);
    top->addWidget(tabs, 1);
    top->addLayout(okCancelRow(cOK, cCancel));
    resize(560, 400);

    // activated fires only on a choice by the user, not on programmatic changes. Only the last
    // item, "Новая группа", carries -1; any item with data >= 0 returns here. On -1 the handler
    // gets the type's next number n, inserts it just before that last item and selects it, which
    // is index count-2 after the insert. If the call throws, "Новая группа" stays selected, and
    // fields() clamps its -1 to 0.
    connect(cbInterChangeGroup, &QComboBox::activated, this, [this](int i) {
        if (cbInterChangeGroup->itemData(i).toInt() >= 0) return;
        // "Новая группа": the next free number of the type.
        try {
            const int n = NewInterChangeGroup(m_workspace.database(), m_type.Nr);
            const QSignalBlocker block(cbInterChangeGroup);
            cbInterChangeGroup->insertItem(cbInterChangeGroup->count() - 1, QString::number(n), n);
            cbInterChangeGroup->setCurrentIndex(cbInterChangeGroup->count() - 2);
        } catch (const db::DbError &e) {
            failed(QStringLiteral("InterChangeGroup"), e.message());
        }
    });
    // The palette dialog is shown without blocking. While it is visible, keepOpen stops this
    // dialog from closing when it loses focus.
    connect(fbPalettes, &Button::clicked, this, [this] {
        if (fEditPaletteList *d = EditPalettes()) d->show();
    });
    connect(cOK, &Button::clicked, this, &fEditObject::Accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

// Searches the tab widget's descendants by object name and returns null when no page has that
// name.
QWidget *fEditObject::tab(const char *key) const
{
    return tabs->findChild<QWidget *>(QString::fromLatin1(key));
}

// Resets to a new record. m_nr -1 makes Accept store a new object, and the unit defaults to 1.
// setUpType has to run before showFields, because showFields selects among the items setUpType
// fills in.
void fEditObject::SetGroupType(int group, int type)
{
    m_nr = -1;
    m_loaded = {};
    m_loaded.Grp = group;
    m_loaded.Type = type;
    m_loaded.Unit = 1;
    setWindowTitle(QStringLiteral("Новый объект"));
    setUpType();
    showFields(m_loaded);
}

// When the object is missing or the read fails, m_nr becomes -1, so OK stores a new object;
// m_loaded keeps its earlier contents. The type setup then runs with whatever type m_loaded holds.
void fEditObject::SetEdit(int nr)
{
    try {
        if (const std::optional<ObjectFields> f = LoadObject(m_workspace.database(), nr)) {
            m_nr = nr;
            m_loaded = *f;
            setWindowTitle(QStringLiteral("Редактирование") + QLatin1Char(' ') + f->Name.trimmed());
        } else {
            message(QStringLiteral("Объект не найден"), app::IconCritical, app::ButtonsOk);
            m_nr = -1;
        }
    } catch (const db::DbError &e) {
        failed(QStringLiteral("SetEdit"), e.message());
        m_nr = -1;
    }
    setUpType();
    showFields(m_loaded);
}

// Re-shows fields(), which is the current widget values over m_loaded. Switching the lock
// therefore only enables or disables the main-tab fields and the label, without losing what is
// typed.
void fEditObject::setByTemplate(bool on)
{
    m_byTemplate = on;
    showFields(fields());
}

// m_type is read first because every chooser list and tab decision below depends on it. If that
// read throws, m_type keeps its previous value, and the tab visibility is still set from it.
void fEditObject::setUpType()
{
    db::Database &d = m_workspace.database();
    try {
        m_type = ObjectType(d, m_loaded.Type);
        // The unit list gets an empty "none" text.
        fillChooser(cUnit, Units(d, m_type.UnitOnly1), m_loaded.Unit, QString());
        // Drops the blank item when there is at least one real unit and the object has a unit, so
        // the unit cannot be cleared. A new object starts with Unit 1, so its blank item is
        // dropped too.
        if (cUnit->count() > 1 && cUnit->itemData(0).toInt() == 0 && m_loaded.Unit > 0) cUnit->removeItem(0);
        {
            const QSignalBlocker block(cbInterChangeGroup);
            cbInterChangeGroup->clear();
            // The blank item (0) means no group, and the final "Новая группа" item (-1) must stay
            // last: the activated handler and showFields both insert just before it.
            cbInterChangeGroup->addItem(QString(), 0);
            for (int g : InterChangeGroups(d, m_loaded.Type))
                cbInterChangeGroup->addItem(QString::number(g), g);
            cbInterChangeGroup->addItem(QStringLiteral("Новая группа"), -1);
        }
        // All four corner boxes share one list. They are filled with 0 selected, and showFields
        // picks the real values afterwards.
        const std::vector<EditorEntry> corners =
            m_type.CornerType > 0 ? ObjectsOfType(d, m_type.CornerType) : std::vector<EditorEntry>{};
        for (QComboBox *c : cbCorner)
            fillChooser(c, corners, 0);
        fillChooser(cbHolder,
                    m_type.HolderType > 0 ? ObjectsOfType(d, m_type.HolderType) : std::vector<EditorEntry>{},
                    0);
        fillChooser(cbJoint,
                    m_type.JointType > 0 ? ObjectsOfType(d, m_type.JointType) : std::vector<EditorEntry>{},
                    0);
        fillChooser(cbPlug,
                    m_type.PlugType > 0 ? ObjectsOfType(d, m_type.PlugType) : std::vector<EditorEntry>{}, 0);
    } catch (const db::DbError &e) {
        failed(QStringLiteral("SetEdit"), e.message());
    }
    // The tabs the type needs: corner pieces, holders, joints and plugs (a base: its two legs),
    // materials when the type's objects choose their own.
    const bool ll = m_type.longLength();
    // Corner tab: a long-length type with a corner type that is not a base. Addition tab: a
    // long-length type with at least one of holder, joint or plug. Colour tab: EditColor.
    tabs->setTabVisible(tabs->indexOf(tab("corner")), ll && m_type.CornerType > 0 && !m_type.base());
    tabs->setTabVisible(tabs->indexOf(tab("addition")),
                        ll && (m_type.HolderType > 0 || m_type.JointType > 0 || m_type.PlugType > 0));
    tabs->setTabVisible(tabs->indexOf(tab("color")), m_type.EditColor);
    cbInterChangeGroup->setVisible(ll);
    // Hiding a field of a QFormLayout leaves its label visible, so the label is hidden separately.
    if (auto *form = qobject_cast<QFormLayout *>(tab("main")->layout()))
        if (QWidget *label = form->labelForField(cbInterChangeGroup)) label->setVisible(ll);
    // The constructor gave the addition page a QFormLayout, so this cast does not yield null.
    auto *additionForm = qobject_cast<QFormLayout *>(tab("addition")->layout());
    if (m_type.base()) {
        // A base stands on middle legs (the holder) and end legs (the first corner piece).
        additionForm->labelForField(cbHolder)->setProperty("text", QStringLiteral("Ножка"));
        additionForm->labelForField(cbJoint)->setProperty("text", QStringLiteral("Ножка торцевая"));
    } else {
        additionForm->labelForField(cbHolder)->setProperty("text", QStringLiteral("Держатель"));
        additionForm->labelForField(cbJoint)->setProperty("text", QStringLiteral("Соединитель"));
    }
    // For a base, cbJoint edits Corner[0], as showFields and fields() show. Its list is therefore
    // replaced with objects of the corner type, and because the corner tab is hidden for a base,
    // this box is the only place Corner[0] can be edited.
    if (m_type.base()) {
        try {
            fillChooser(
                cbJoint,
                m_type.CornerType > 0 ? ObjectsOfType(d, m_type.CornerType) : std::vector<EditorEntry>{}, 0);
        } catch (const db::DbError &e) {
            failed(QStringLiteral("SetEdit"), e.message());
        }
    }
}

void fEditObject::showFields(const ObjectFields &f)
{
    tArt->setText(f.Art);
    tName->setText(f.Name);
    // A unit missing from the list gives index -1, which leaves the box empty; fields() then reads
    // the unit as 0.
    const int unit = cUnit->findData(f.Unit);
    cUnit->setCurrentIndex(unit);
    const int group = cbInterChangeGroup->findData(f.InterChangeGroup);
    // A group number that the list lacks is inserted before "Новая группа", so a stored group
    // still shows. A value of 0 matches the blank item.
    if (group < 0 && f.InterChangeGroup > 0)
        cbInterChangeGroup->insertItem(cbInterChangeGroup->count() - 1, QString::number(f.InterChangeGroup),
                                       f.InterChangeGroup);
    cbInterChangeGroup->setCurrentIndex(cbInterChangeGroup->findData(f.InterChangeGroup));
    auto select = [](QComboBox *box, int nr) {
        const int i = box->findData(nr);
        box->setCurrentIndex(i < 0 ? 0 : i);
    };
    for (size_t i = 0; i < 4; ++i)
        select(cbCorner[i], f.Corner[i]);
    select(cbHolder, f.Holder);
    select(cbJoint, m_type.base() ? f.Corner[0] : f.Joint);
    select(cbPlug, f.Plug);
    fbDefaultColor->setMaterial(f.DefaultColor);
    cAloneColor->setChecked(f.AloneColor);
    LstPalettes->clear();
    // With all palettes allowed the list stays empty. A palette that is not found is shown as "№
    // p", and its number is still kept in UserRole, so saving keeps it.
    if (!IsAllPalettes(f.Palettes)) {
        try {
            for (int p : f.Palettes) {
                const std::optional<PaletteRec> rec = FindPalette(m_workspace.database(), p);
                auto *item =
                    new QListWidgetItem(rec ? rec->Name : QStringLiteral("№ %1").arg(p), LstPalettes);
                item->setData(Qt::UserRole, p);
            }
        } catch (const db::DbError &e) {
            failed(QStringLiteral("SetEdit"), e.message());
        }
    }
    // The lock comes either from setByTemplate or from the shown record's Template, and it
    // disables only the main-tab fields.
    const bool locked = m_byTemplate || f.Template > 0;
    lTemplate->setVisible(locked);
    for (QWidget *w : std::initializer_list<QWidget *>{tArt, tName, cUnit, cbInterChangeGroup})
        w->setEnabled(!locked);
}

ObjectFields fEditObject::fields() const
{
    // Starting from m_loaded means fields on hidden tabs, and members with no widget, keep their
    // loaded values; only visible tabs overwrite them.
    ObjectFields f = m_loaded;
    f.Art = tArt->text();
    f.Name = tName->text();
    f.Unit = cUnit->currentIndex() < 0 ? 0 : cUnit->currentData().toInt();
    // Clamps the -1 of "Новая группа" to 0 (no group).
    f.InterChangeGroup = std::max(0, chosen(cbInterChangeGroup));
    if (tabs->isTabVisible(tabs->indexOf(tab("corner"))))
        for (size_t i = 0; i < 4; ++i)
            f.Corner[i] = chosen(cbCorner[i]);
    if (tabs->isTabVisible(tabs->indexOf(tab("addition")))) {
        f.Holder = chosen(cbHolder);
        if (m_type.base())
            f.Corner[0] = chosen(cbJoint);
        else
            f.Joint = chosen(cbJoint);
        f.Plug = chosen(cbPlug);
    }
    if (m_type.EditColor) {
        f.DefaultColor = fbDefaultColor->material();
        f.AloneColor = cAloneColor->isChecked();
        PaletteList palettes;
        for (int i = 0; i < LstPalettes->count(); ++i)
            palettes.push_back(LstPalettes->item(i)->data(Qt::UserRole).toInt());
        f.Palettes = OrAllPalettes(palettes);
    }
    return f;
}

fEditPaletteList *fEditObject::EditPalettes()
{
    // The palette dialog is created once and reused; the QPointer becomes null if it is deleted,
    // and a new one is made then. Each call binds it to LstPalettes, the list fields() reads, with
    // cabinet group 0 and an empty callback.
    if (!m_palettes) m_palettes = new fEditPaletteList(m_workspace, this);
    m_palettes->SetEdit(LstPalettes, 0, {});
    return m_palettes;
}

bool fEditObject::keepOpen() const
{
    // True while the material picker is active or the palette dialog is visible, so the dialog
    // does not close when focus moves to them.
    return fbDefaultColor->pickerActive() || (m_palettes && m_palettes->isVisible());
}

// When the check fails, the message names the problem, focus moves to the field the error names
// (switching tabs if needed), and the dialog stays open. StoreObject returns the number the object
// was stored under, so a new object's m_nr becomes real. The owner's callback runs before
// accept(), so the owner can refresh before the dialog closes. A database failure also keeps the
// dialog open.
bool fEditObject::Accept()
{
    const ObjectFields f = fields();
    try {
        if (const EditError e = CheckObject(m_workspace.database(), f)) {
            message(e.text, app::IconCritical, app::ButtonsOk);
            focusField(this, tabs, e.field);
            return false;
        }
        m_nr = StoreObject(m_workspace.database(), m_nr, f);
        m_loaded = f;
    } catch (const db::DbError &e) {
        failed(QStringLiteral("UpdateTable object"), e.message());
        return false;
    }
    if (m_done) m_done(m_nr);
    accept();
    return true;
}

// ---- fEditSuite

fEditSuite::fEditSuite(scene::Workspace &workspace, QWidget *parent)
    : CatalogueEditorDialog(workspace, parent)
{
    setObjectName(QStringLiteral("fEditSuite"));
    setWindowTitle(QStringLiteral("Новый макет гарнитура"));
    // One picker is shared by all eight material buttons; keepOpen checks each of them.
    m_picker = new fPalette(m_workspace, this);
    auto material = [this](QWidget *parent, const char *name) {
        auto *b = named(new MaterialButton(m_workspace, parent), name);
        b->setPicker(m_picker);
        b->setMinimumWidth(240);
        return b;
    };
    auto check = [](const QString &caption, QWidget *parent, const char *name) {
        return named(new QCheckBox(caption, parent), name);
    };
    // One list per entry of SuitePaletteSlots, in that order, so list i and slot i match. Part "g"
    // gets the name "lstGlass"; any other gets "lst", the Part and the CupGroup. The lists start
    // as children of the dialog, and paletteRow moves each one onto its tab.
    const std::vector<SuitePaletteList> surfaces = SuitePaletteSlots();
    for (size_t i = 0; i < surfaces.size(); ++i) {
        // The palette-list dialog offers glass palettes for a list whose name holds "ass".
        auto *l = new QListWidget(this);
        l->setObjectName(surfaces[i].Part == QLatin1String("g")
                             ? QStringLiteral("lstGlass")
                             : QStringLiteral("lst%1%2").arg(surfaces[i].Part).arg(surfaces[i].CupGroup));
        l->setMaximumHeight(64);
        lstPalettes.push_back(l);
    }
    // A row of a material with its allowed palettes and the button that edits them.
    auto paletteRow = [this](QGridLayout *grid, int row, const QString &caption, QWidget *what, int slot) {
        grid->addWidget(new QLabel(caption, what->parentWidget()), row, 0);
        grid->addWidget(what, row, 1);
        if (slot < 0) return;
        QListWidget *l = lstPalettes[size_t(slot)];
        l->setParent(what->parentWidget());
        auto *b = button(QStringLiteral("Палитры..."), "fbPalettes", what->parentWidget());
        b->setObjectName(QStringLiteral("fbPalettes%1").arg(slot));
        grid->addWidget(l, row, 2);
        grid->addWidget(b, row, 3, Qt::AlignTop);
        connect(b, &Button::clicked, this, [this, slot] {
            if (fEditPaletteList *d = EditPalettes(slot)) d->show();
        });
    };

    tName = named(new QLineEdit(this), "tName");
    tName->setMaxLength(SuiteNameLength);
    tabs = named(new QTabWidget(this), "tabs");

    auto *entire = named(new QWidget(tabs), "entire");
    auto *entireGrid = new QGridLayout(entire);
    fbFront = material(entire, "fbFront");
    fbFrame = material(entire, "fbFrame");
    fbFil = material(entire, "fbFil");
    cFrameColorEqFrontColor = check(QStringLiteral("Материал фасада"), entire, "cFrameColorEqFrontColor");
    cFilColorEqFrontColor = check(QStringLiteral("Материал фасада"), entire, "cFilColorEqFrontColor");
    paletteRow(entireGrid, 0, QStringLiteral("Материал фасада сплошных шкафов"), fbFront, 0);
    paletteRow(entireGrid, 1, QStringLiteral("Материал корпуса сплошных шкафов"), fbFrame, 2);
    entireGrid->addWidget(cFrameColorEqFrontColor, 2, 1);
    paletteRow(entireGrid, 3, QStringLiteral("Материал вставок"), fbFil, 5);
    entireGrid->addWidget(cFilColorEqFrontColor, 4, 1);
    entireGrid->setRowStretch(5, 1);
    tabs->addTab(entire, QStringLiteral("Сплошные шкафы"));

    auto *glass = named(new QWidget(tabs), "glass");
    auto *glassGrid = new QGridLayout(glass);
    fbFrontCgGlass = material(glass, "fbFrontCgGlass");
    fbFrameCgGlass = material(glass, "fbFrameCgGlass");
    fbGlass = material(glass, "fbGlass");
    fbGlass->setFixedCaption(QString());
    cGlassFrontAsEntire = check(QStringLiteral("Фасады как у сплошных шкафов"), glass, "cGlassFrontAsEntire");
    cGlassFrameAsEntire = check(QStringLiteral("Корпус как у сплошных шкафов"), glass, "cGlassFrameAsEntire");
    cFrameColorEqFrontColorCgGlass =
        check(QStringLiteral("Материал фасада"), glass, "cFrameColorEqFrontColorCgGlass");
    paletteRow(glassGrid, 0, QStringLiteral("Материал фасада застекленных шкафов"), fbFrontCgGlass, 1);
    glassGrid->addWidget(cGlassFrontAsEntire, 1, 1);
    paletteRow(glassGrid, 2, QStringLiteral("Материал корпуса застекленных шкафов"), fbFrameCgGlass, 3);
    glassGrid->addWidget(cGlassFrameAsEntire, 3, 1);
    glassGrid->addWidget(cFrameColorEqFrontColorCgGlass, 4, 1);
    paletteRow(glassGrid, 5, QStringLiteral("Стекло"), fbGlass, 6);
    glassGrid->setRowStretch(6, 1);
    tabs->addTab(glass, QStringLiteral("Застекленные шкафы"));

    auto *open = named(new QWidget(tabs), "open");
    auto *openGrid = new QGridLayout(open);
    fbFrameCgOpen = material(open, "fbFrameCgOpen");
    cOpenFrameAsEntire = check(QStringLiteral("Как у сплошных шкафов"), open, "cOpenFrameAsEntire");
    cOpenFrameAsGlass = check(QStringLiteral("Как у застекленных шкафов"), open, "cOpenFrameAsGlass");
    paletteRow(openGrid, 0, QStringLiteral("Материал корпуса открытых шкафов"), fbFrameCgOpen, 4);
    openGrid->addWidget(cOpenFrameAsEntire, 1, 1);
    openGrid->addWidget(cOpenFrameAsGlass, 2, 1);
    openGrid->setRowStretch(3, 1);
    tabs->addTab(open, QStringLiteral("Открытые шкафы"));

    auto *front = named(new QWidget(tabs), "front");
    cbHndFront = named(new QComboBox(front), "cbHndFront");
    cbHndFrontWthInsert = named(new QComboBox(front), "cbHndFrontWthInsert");
    cbHndDrawer = named(new QComboBox(front), "cbHndDrawer");
    cbDHBig = named(new QComboBox(front), "cbDHBig");
    cbDHLittle = named(new QComboBox(front), "cbDHLittle");
    fbTableDesk = material(front, "fbTableDesk");
    // Lengths are typed in centimetres with one decimal, at most 6 characters and never negative;
    // setCm and mmOf convert to and from millimetres.
    auto digit = [front](const char *name) {
        auto *d = named(new Digit(front), name);
        d->setDecimalPart(1);
        d->setMaxLength(6);
        d->setCantMinus(true);
        return d;
    };
    dDhHLeft = digit("dDhHLeft");
    dDhVLeft = digit("dDhVLeft");
    dDhHTop = digit("dDhHTop");
    dDhVTop = digit("dDhVTop");
    cDhHCenter = check(QStringLiteral("По центру по горизонтали"), front, "cDhHCenter");
    cDhVCenter = check(QStringLiteral("По центру по вертикали"), front, "cDhVCenter");
    PicFront = named(new QLabel(front), "PicFront");
    PicFront->setFixedSize(150, 260);
    PicFront->setFrameShape(QFrame::Box);
    auto *frontRow = new QHBoxLayout(front);
    auto *frontForm = new QFormLayout;
    frontRow->addLayout(frontForm, 1);
    frontRow->addWidget(PicFront, 0, Qt::AlignTop);
    frontForm->addRow(QStringLiteral("Обработка фасадов дверей"), cbHndFront);
    frontForm->addRow(QStringLiteral("Обработка фасадов со вставкой"), cbHndFrontWthInsert);
    frontForm->addRow(QStringLiteral("Обработка фасадов ящиков"), cbHndDrawer);
    frontForm->addRow(QStringLiteral("Ручка на фасады"), cbDHBig);
    frontForm->addRow(QStringLiteral("Ручка на ящики"), cbDHLittle);
    frontForm->addRow(QStringLiteral("Ручка сбоку: от края по горизонтали, см"), dDhHLeft);
    frontForm->addRow(QStringLiteral("Ручка сбоку: от края по вертикали, см"), dDhVLeft);
    frontForm->addRow(QStringLiteral("Ручка сверху: от края по горизонтали, см"), dDhHTop);
    frontForm->addRow(QStringLiteral("Ручка сверху: от края по вертикали, см"), dDhVTop);
    frontForm->addRow(cDhHCenter);
    frontForm->addRow(cDhVCenter);
    frontForm->addRow(QStringLiteral("Столешница"), fbTableDesk);
    tabs->addTab(front, QStringLiteral("Фасады и ручки"));

    auto *texts = named(new QWidget(tabs), "texts");
    auto text = [texts](const char *name) {
        auto *t = named(new QLineEdit(texts), name);
        t->setMaxLength(SuiteTextLength);
        return t;
    };
    tTxtFront = text("tTxtFront");
    tTxtFrame = text("tTxtFrame");
    tTxtBottomPlinth = text("tTxtBottomPlinth");
    tTxtMiddlePlinth = text("tTxtMiddlePlinth");
    tTxtTopPlinth = text("tTxtTopPlinth");
    tTxtShelf = text("tTxtShelf");
    tTxtTableDesk = text("tTxtTableDesk");
    auto *textForm = new QFormLayout(texts);
    textForm->addRow(QStringLiteral("Фасады"), tTxtFront);
    textForm->addRow(QStringLiteral("Корпус"), tTxtFrame);
    textForm->addRow(QStringLiteral("Цоколь"), tTxtBottomPlinth);
    textForm->addRow(QStringLiteral("Плинтус средний"), tTxtMiddlePlinth);
    textForm->addRow(QStringLiteral("Карниз"), tTxtTopPlinth);
    textForm->addRow(QStringLiteral("Полки"), tTxtShelf);
    textForm->addRow(QStringLiteral("Столешница"), tTxtTableDesk);
    tabs->addTab(texts, QStringLiteral("Тексты спецификации"));

    cOK = button(QStringLiteral(" OK"), "cOK", this);
    cCancel = button(QStringLiteral("Отмена"), "cCancel", this);
    auto *nameRow = new QFormLayout;
    nameRow->addRow(QStringLiteral("Наименование"), tName);
    auto *top = new QVBoxLayout(this);
    top->addLayout(nameRow);
    top->addWidget(tabs, 1);
    top->addLayout(okCancelRow(cOK, cCancel));
    resize(820, 460);

    // A surface that takes another's material has no material of its own to choose.
    auto follow = [](QCheckBox *c, MaterialButton *b) {
        connect(c, &QCheckBox::toggled, b, [b](bool on) { b->setEnabled(!on); });
    };
    follow(cFrameColorEqFrontColor, fbFrame);
    follow(cFilColorEqFrontColor, fbFil);
    follow(cGlassFrontAsEntire, fbFrontCgGlass);
    follow(cGlassFrameAsEntire, fbFrameCgGlass);
    follow(cOpenFrameAsEntire, fbFrameCgOpen);
    // The two "open frame" boxes exclude each other: checking one unchecks the other.
    connect(cOpenFrameAsEntire, &QCheckBox::toggled, this, [this](bool on) {
        if (on) cOpenFrameAsGlass->setChecked(false);
    });
    // follow() ties the button only to cOpenFrameAsEntire, so this handler works out the enabled
    // state from both boxes. For example, checking AsGlass while AsEntire is on first unchecks
    // AsEntire, and follow re-enables the button. This line then disables it again.
    connect(cOpenFrameAsGlass, &QCheckBox::toggled, this, [this](bool on) {
        if (on) cOpenFrameAsEntire->setChecked(false);
        fbFrameCgOpen->setEnabled(!on && !cOpenFrameAsEntire->isChecked());
    });
    // The preview is redrawn when the user changes a design. fillChooser blocks this signal, so
    // showFields calls DrawFront itself.
    for (QComboBox *c : {cbHndFront, cbHndFrontWthInsert, cbHndDrawer})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { DrawFront(c); });
    connect(cOK, &Button::clicked, this, &fEditSuite::Accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
    // Runs last, so every widget exists before showFields fills them.
    FormNew();
}

bool fEditSuite::DrawFront(QComboBox *box)
{
    // A door 716 x 396 mm, a drawer front 140 x 396 mm, drawn by the front maker itself.
    m_frontPreview = QImage(PicFront->size(), QImage::Format_RGB32);
    m_frontPreview.fill(Qt::white);
    bool drawn = false;
    if (const int nr = chosen(box); nr > 0) {
        try {
            geometry::cMakeFront maker(geometry::FrontDesignStore::designs(m_workspace.database()));
            drawn = maker.Draw(m_frontPreview, nr, box == cbHndFrontWthInsert, box == cbHndDrawer ? 140 : 716,
                               396);
        } catch (const db::DbError &e) {
            failed(QStringLiteral("Draw"), e.message());
        }
    }
    PicFront->setPixmap(QPixmap::fromImage(m_frontPreview));
    return drawn;
}

void fEditSuite::FormNew()
{
    // m_nr -1 makes Accept store a new maket.
    m_nr = -1;
    setWindowTitle(QStringLiteral("Новый макет гарнитура"));
    showFields(SuiteFields{});
}

// When the maket is missing or the read fails, the dialog falls back to a blank new maket.
void fEditSuite::SetEdit(int nr)
{
    try {
        if (const std::optional<SuiteFields> s = LoadSuite(m_workspace.database(), nr)) {
            m_nr = nr;
            setWindowTitle(QStringLiteral("Редактирование макета гарнитура: ") + s->Name.trimmed());
            showFields(*s);
            return;
        }
    } catch (const db::DbError &e) {
        failed(QStringLiteral("SetEdit"), e.message());
    }
    FormNew();
}

void fEditSuite::fillPaletteList(QListWidget *list, const std::vector<int> &palettes)
{
    list->clear();
    for (int p : palettes) {
        std::optional<PaletteRec> rec;
        // A failed lookup is ignored for that palette. The palette is then shown as "№ p" with its
        // number kept, so saving does not lose it.
        try {
            rec = FindPalette(m_workspace.database(), p);
        } catch (const db::DbError &) {
        }
        auto *item = new QListWidgetItem(rec ? rec->Name : QStringLiteral("№ %1").arg(p), list);
        item->setData(Qt::UserRole, p);
    }
}

void fEditSuite::showFields(const SuiteFields &s)
{
    db::Database &d = m_workspace.database();
    tName->setText(s.Name);
    fbFront->setMaterial(s.Front);
    fbFrame->setMaterial(s.Frame);
    fbFil->setMaterial(s.Fil);
    fbFrontCgGlass->setMaterial(s.FrontCgGlass);
    fbFrameCgGlass->setMaterial(s.FrameCgGlass);
    fbFrameCgOpen->setMaterial(s.FrameCgOpen);
    fbTableDesk->setMaterial(s.TableDesk);
    // Glass is stored only as a number. Its colour is looked up here and stays -1 when the
    // material is missing or the read fails.
    MaterialColor glass{-1, s.GlassNr};
    // A database failure skips the rest of this block: later choosers keep their old contents, but
    // every field after the block is still shown.
    try {
        if (const std::optional<MaterialRec> m = FindMaterial(d, s.GlassNr)) glass.Color = m->Color;
        PaletteList glassPalettes;
        // The glass button may offer only the palettes returned for the true argument.
        for (const PaletteRec &p : OfferedPalettes(d, true))
            glassPalettes.push_back(p.Nr);
        fbGlass->setAllowedPalettes(OrAllPalettes(glassPalettes));
        fillChooser(cbHndFront, FacadeDesigns(d), s.hndFront, QStringLiteral(" Без обработки"));
        fillChooser(cbHndFrontWthInsert, FacadeDesigns(d), s.hndFrontWthInsert,
                    QStringLiteral(" Без обработки"));
        fillChooser(cbHndDrawer, FacadeDesigns(d), s.hndDrawer, QStringLiteral(" Без обработки"));
        // Called directly because fillChooser blocked the signal that would have redrawn the
        // preview.
        DrawFront(cbHndFront);
        fillChooser(cbDHBig, DoorHandles(d), s.dhandlebig);
        fillChooser(cbDHLittle, DoorHandles(d), s.dhandlelittle);
    } catch (const db::DbError &e) {
        failed(QStringLiteral("SetEdit"), e.message());
    }
    fbGlass->setMaterial(glass);
    cFilColorEqFrontColor->setChecked(s.FilColorEqFrontColor);
    cFrameColorEqFrontColor->setChecked(s.FrameColorEqFrontColor);
    cFrameColorEqFrontColorCgGlass->setChecked(s.FrameColorEqFrontColorCgGlass);
    cGlassFrontAsEntire->setChecked(s.GlassFrontAsEntire);
    cGlassFrameAsEntire->setChecked(s.GlassFrameAsEntire);
    cOpenFrameAsEntire->setChecked(s.OpenFrameAsEntire);
    cOpenFrameAsGlass->setChecked(s.OpenFrameAsGlass);
    setCm(dDhHLeft, s.DhHLeft);
    setCm(dDhVLeft, s.DhVLeft);
    setCm(dDhHTop, s.DhHTop);
    setCm(dDhVTop, s.DhVTop);
    cDhHCenter->setChecked(s.DhHCenter);
    cDhVCenter->setChecked(s.DhVCenter);
    tTxtFront->setText(s.TxtFront);
    tTxtFrame->setText(s.TxtFrame);
    tTxtBottomPlinth->setText(s.TxtBottomPlinth);
    tTxtMiddlePlinth->setText(s.TxtMiddlePlinth);
    tTxtTopPlinth->setText(s.TxtTopPlinth);
    tTxtShelf->setText(s.TxtShelf);
    tTxtTableDesk->setText(s.TxtTableDesk);
    const std::vector<SuitePaletteList> surfaces = SuitePaletteSlots();
    // Each slot gets the saved list whose Part and CupGroup match; a slot with no saved list is
    // shown empty.
    for (size_t i = 0; i < surfaces.size(); ++i) {
        auto it = std::find_if(s.Palettes.begin(), s.Palettes.end(), [&](const SuitePaletteList &l) {
            return l.Part == surfaces[i].Part && l.CupGroup == surfaces[i].CupGroup;
        });
        fillPaletteList(lstPalettes[i], it == s.Palettes.end() ? std::vector<int>{} : it->Palettes);
    }
}

SuiteFields fEditSuite::fields() const
{
    SuiteFields s;
    s.Name = tName->text();
    s.Front = fbFront->material();
    s.Frame = fbFrame->material();
    s.Fil = fbFil->material();
    s.FrontCgGlass = fbFrontCgGlass->material();
    s.FrameCgGlass = fbFrameCgGlass->material();
    s.FrameCgOpen = fbFrameCgOpen->material();
    s.TableDesk = fbTableDesk->material();
    // Only the glass material's number is kept; its colour is dropped.
    s.GlassNr = fbGlass->material().ColorNr;
    s.FilColorEqFrontColor = cFilColorEqFrontColor->isChecked();
    s.FrameColorEqFrontColor = cFrameColorEqFrontColor->isChecked();
    s.FrameColorEqFrontColorCgGlass = cFrameColorEqFrontColorCgGlass->isChecked();
    s.GlassFrontAsEntire = cGlassFrontAsEntire->isChecked();
    s.GlassFrameAsEntire = cGlassFrameAsEntire->isChecked();
    s.OpenFrameAsEntire = cOpenFrameAsEntire->isChecked();
    s.OpenFrameAsGlass = cOpenFrameAsGlass->isChecked();
    s.hndFront = chosen(cbHndFront);
    s.hndFrontWthInsert = chosen(cbHndFrontWthInsert);
    s.hndDrawer = chosen(cbHndDrawer);
    s.dhandlebig = chosen(cbDHBig);
    s.dhandlelittle = chosen(cbDHLittle);
    s.DhHLeft = mmOf(dDhHLeft);
    s.DhVLeft = mmOf(dDhVLeft);
    s.DhHTop = mmOf(dDhHTop);
    s.DhVTop = mmOf(dDhVTop);
    s.DhHCenter = cDhHCenter->isChecked();
    s.DhVCenter = cDhVCenter->isChecked();
    s.TxtFront = tTxtFront->text();
    s.TxtFrame = tTxtFrame->text();
    s.TxtBottomPlinth = tTxtBottomPlinth->text();
    s.TxtMiddlePlinth = tTxtMiddlePlinth->text();
    s.TxtTopPlinth = tTxtTopPlinth->text();
    s.TxtShelf = tTxtShelf->text();
    s.TxtTableDesk = tTxtTableDesk->text();
    // Copies list i into s.Palettes[i] by position. Only as many entries as a default SuiteFields
    // already holds get filled.
    for (size_t i = 0; i < s.Palettes.size() && i < lstPalettes.size(); ++i) {
        s.Palettes[i].Palettes.clear();
        for (int k = 0; k < lstPalettes[i]->count(); ++k)
            s.Palettes[i].Palettes.push_back(lstPalettes[i]->item(k)->data(Qt::UserRole).toInt());
    }
    return s;
}

void fEditSuite::Lst2Mem(QListWidget *list, int cupGroup)
{
    // The list box itself is what fields() reads; the cabinet group only says which one it was.
    (void)list;
    (void)cupGroup;
}

fEditPaletteList *fEditSuite::EditPalettes(int slot)
{
    // An out-of-range slot gives null, and the button handler checks for that before show().
    if (slot < 0 || size_t(slot) >= lstPalettes.size()) return nullptr;
    if (!m_palettes) m_palettes = new fEditPaletteList(m_workspace, this);
    // The palette dialog is told the slot's cabinet group and given Lst2Mem as its callback; it
    // edits the list widget that fields() reads.
    const int group = SuitePaletteSlots()[size_t(slot)].CupGroup;
    m_palettes->SetEdit(lstPalettes[size_t(slot)], group,
                        [this](QListWidget *list, int cupGroup) { Lst2Mem(list, cupGroup); });
    return m_palettes;
}

bool fEditSuite::keepOpen() const
{
    // The dialog stays open while the palette dialog is visible or any of the eight material
    // buttons has its picker active.
    if (m_palettes && m_palettes->isVisible()) return true;
    for (const MaterialButton *b :
         {fbFront, fbFrame, fbFil, fbGlass, fbTableDesk, fbFrontCgGlass, fbFrameCgGlass, fbFrameCgOpen})
        if (b->pickerActive()) return true;
    return false;
}

bool fEditSuite::Accept()
{
    const SuiteFields s = fields();
    // CheckSuite validates without the database; on failure the dialog stays open with focus on
    // the named field.
    if (const EditError e = CheckSuite(s)) {
        message(e.text, app::IconCritical, app::ButtonsOk);
        focusField(this, tabs, e.field);
        return false;
    }
    QStringList warnings;
    try {
        // StoreSuite returns the stored number and may collect warnings; the warnings are shown
        // only after a successful store, one message box each, before the owner's callback runs.
        m_nr = StoreSuite(m_workspace.database(), m_nr, s, &warnings);
    } catch (const db::DbError &e) {
        failed(QStringLiteral("UpdateTable suite"), e.message());
        return false;
    }
    for (const QString &w : warnings)
        message(w, app::IconExclamation, app::ButtonsOk);
    if (m_done) m_done(m_nr);
    accept();
    return true;
}
