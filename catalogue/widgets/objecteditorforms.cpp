/*
 * Dialogs for editing catalogue data: a suite (fEditObjGroup), an object set with its member list
 * (fEditObjSet), one member of that set (fEditObjSetAdd), and copying objects from a template
 * suite (fAddFromTemplate). All derive from CatalogueEditorDialog, which routes messages through
 * app::ShowMsg and rejects a modeless dialog that loses the focus. Each dialog loads its fields
 * from the database, checks them on OK, and either stores them itself or hands them to its m_done
 * callback. fEditObjSet keeps its members in memory; fEditObjSetAdd writes each choice back
 * through MemberChosen, and nothing reaches the database before the set's own OK.
 */
#include "objecteditorforms.h"

#include "button.h"
#include "dberror.h"
#include "digit.h"
#include "feditpalettelist.h"
#include "fpalette.h"
#include "materialbutton.h"
#include "progress.h"
#include "utilities.h"
#include "workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace catalogue;

namespace
{

// Small factories giving every dialog widget an object name. focusField finds fields by that name
// from the EditError of a failed check.
Button *dialogButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new Button(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(90, 28);
    return b;
}

QLineEdit *lineEdit(const char *name, int maxLength, QWidget *parent)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMaxLength(maxLength);
    return t;
}

QCheckBox *checkBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QComboBox *comboBox(const char *name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QHBoxLayout *okCancelRow(Button *ok, Button *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Fills a chooser with " не выбран" (0) and the entries; selects the entry of number selected.
void fillChooser(QComboBox *box, const std::vector<EditorEntry> &list, int selected,
                 const QString &none = QStringLiteral(" не выбран"))
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(none, 0);
    for (const EditorEntry &e : list)
        box->addItem(e.Art.isEmpty() ? e.Name : e.Art + QStringLiteral("  ") + e.Name, e.Nr);
    const int i = box->findData(selected);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

int chosen(const QComboBox *box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

QString entryText(const EditorEntry &e)
{
    // The tab separates article from name. fEditObjSetAdd::Accept splits at it to recover the
    // name, e.g. "A12\tChair" gives "Chair".
    return e.Art + QLatin1Char('\t') + e.Name;
}

void focusField(QWidget *dialog, const QString &name)
{
    // An unknown name does nothing. A tab page's parent is the tab widget's internal stack, so the
    // page is the ancestor whose grandparent is the QTabWidget.
    if (QWidget *w = dialog->findChild<QWidget *>(name)) {
        // A field on a tab that is not shown: show its tab first.
        for (QWidget *p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget()
                                                                          : nullptr))
                tabs->setCurrentWidget(p);
        w->setFocus();
    }
}

} // namespace

// ---- the common base

CatalogueEditorDialog::CatalogueEditorDialog(scene::Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
}

// The check is deferred by one event-loop turn because focus may only be passing to a message box
// or child dialog. It is repeated inside the timer, so a window that got the focus back stays
// open. keepOpen lets a subclass such as fEditObjSet hold the dialog open while its member dialog
// is visible.
bool CatalogueEditorDialog::event(QEvent *e)
{
    // Losing the focus closes the dialog without changes, as Cancel does.
    if (e->type() == QEvent::WindowDeactivate && isVisible() && !isModal() && !app::MsgBoxActive() &&
        !keepOpen())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow() && !app::MsgBoxActive() && !keepOpen()) reject();
        });
    return QDialog::event(e);
}

// The previous flag is restored rather than cleared, so a message shown while another is active
// leaves the outer state intact. During the message, event() does not reject the dialog. Only a
// null title falls back to the window title; an empty one is passed on.
short CatalogueEditorDialog::message(const QString &text, short icon, short buttons, const QString &title)
{
    const bool was = app::MsgBoxActive();
    app::setMsgBoxActive(true);
    const short r = app::ShowMsg(text, icon, buttons, title.isNull() ? windowTitle() : title);
    app::setMsgBoxActive(was);
    return r;
}

void CatalogueEditorDialog::failed(const QString &operation, const QString &reason)
{
    // The operation name goes into the title, the database reason into the text.
    message(reason, app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка ") + operation);
}

// ---- fEditObjGroup

fEditObjGroup::fEditObjGroup(scene::Workspace &workspace, QWidget *parent)
    : CatalogueEditorDialog(workspace, parent)
{
    // Creates the suite dialog. The copy-tree box, with its suite chooser, is the only group.
    setObjectName(QStringLiteral("fEditObjGroup"));
    setWindowTitle(QStringLiteral("Новый гарнитур"));
    tArt = lineEdit("tArt", GroupArtLength, this);
    tName = lineEdit("tName", ObjNameLength, this);
    cbTemplate =
        checkBox(QStringLiteral("Дерево объектов использовать в качестве шаблона"), "cbTemplate", this);
    cbObjByTemplate =
        checkBox(QStringLiteral("Дерево объектов на основе гарнитура-шаблона"), "cbObjByTemplate", this);
    cbDynamicArts = checkBox(QStringLiteral("Динамические артикулы (гарнитур.макет)"), "cbDynamicArts", this);
    FrCopyTree = new QGroupBox(this);
    FrCopyTree->setObjectName(QStringLiteral("FrCopyTree"));
    cCopyTree =
        checkBox(QStringLiteral("Скопировать дерево объектов из гарнитура..."), "cCopyTree", FrCopyTree);
    cbSuite = comboBox("cbSuite", FrCopyTree);
    auto *copy = new QVBoxLayout(FrCopyTree);
    copy->addWidget(cCopyTree);
    copy->addWidget(cbSuite);
    fbDel = dialogButton(QStringLiteral("Удалить все объекты гарнитура"), "fbDel", this);
    cOK = dialogButton(QStringLiteral(" OK"), "cOK", this);
    cCancel = dialogButton(QStringLiteral("Отмена"), "cCancel", this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Артикул"), tArt);
    form->addRow(QStringLiteral("Наименование"), tName);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(cbTemplate);
    top->addWidget(cbObjByTemplate);
    top->addWidget(cbDynamicArts);
    top->addWidget(FrCopyTree);
    auto *row = okCancelRow(cOK, cCancel);
    row->insertWidget(0, fbDel);
    top->addLayout(row);
    resize(520, 300);

    // clicked, unlike toggled, fires only on a user click, so templateClicked never runs from
    // programmatic setChecked calls.
    connect(cbTemplate, &QCheckBox::clicked, this, &fEditObjGroup::templateClicked);
    connect(cbObjByTemplate, &QCheckBox::toggled, this, &fEditObjGroup::objByTemplateChanged);
    connect(cCopyTree, &QCheckBox::toggled, this, [this](bool on) {
        cbSuite->setEnabled(on);
        // The chooser is enabled with the box, but focus moves only when the user toggled it from
        // the keyboard or mouse.
        if (on && sender() == cCopyTree && cCopyTree->hasFocus()) cbSuite->setFocus();
    });
    connect(fbDel, &Button::clicked, this, &fEditObjGroup::DeleteAll);
    connect(cOK, &Button::clicked, this, &fEditObjGroup::Accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
    // Delete stays disabled until SetEdit has loaded a stored suite. objByTemplateChanged fills
    // the suite chooser at once for a new suite.
    fbDel->setEnabled(false);
    objByTemplateChanged();
}

void fEditObjGroup::SetEdit(int nr)
{
    // m_nr is reset first, so a suite that is not found or fails to load leaves the dialog
    // treating the input as a new suite.
    m_nr = -1;
    try {
        if (const std::optional<ObjGroupFields> f = LoadObjGroup(m_workspace.database(), nr)) {
            m_nr = nr;
            // Blocking the signals keeps objByTemplateChanged from running halfway through.
            // m_templateGrp and m_nr must be set before it refills and selects in the chooser,
            // which it does once at the end.
            const QSignalBlocker b1(cbTemplate), b2(cbObjByTemplate);
            cbTemplate->setChecked(f->Template);
            cbDynamicArts->setChecked(f->dynamicarts);
            m_templateGrp = f->TemplateGrp;
            tArt->setText(f->Art);
            tName->setText(f->Name);
            cbObjByTemplate->setChecked(f->ObjByTemplate);
            FrCopyTree->setEnabled(!f->ObjByTemplate);
        }
    } catch (const db::DbError &e) {
        failed(QStringLiteral("SetEdit"), e.message());
    }
    // Only a positive number stands for a stored suite; -1 keeps delete disabled.
    fbDel->setEnabled(m_nr > 0);
    objByTemplateChanged();
}

void fEditObjGroup::templateClicked()
{
    // A template suite cannot itself be built from a template, and it is forced to dynamic
    // articles. Unchecking cbObjByTemplate fires toggled, which refills the chooser.
    if (cbTemplate->isChecked()) {
        cbObjByTemplate->setChecked(false);
        cbDynamicArts->setChecked(true);
    }
    cbObjByTemplate->setEnabled(!cbTemplate->isChecked());
}

// When the suite is built from a template, the tree copy is forced on and locked. The chooser then
// lists what GroupsForCopy returns for that mode, excluding nothing beyond what it decides for
// m_nr.
void fEditObjGroup::objByTemplateChanged()
{
    const bool byTemplate = cbObjByTemplate->isChecked();
    cbObjByTemplate->setEnabled(!cbTemplate->isChecked());
    {
        const QSignalBlocker block(cCopyTree);
        // Blocked so the copy box's handler does not move focus or enable the chooser before the
        // list is rebuilt below.
        cCopyTree->setChecked(byTemplate);
    }
    cCopyTree->setEnabled(!byTemplate);
    const QSignalBlocker block(cbSuite);
    cbSuite->clear();
    try {
        for (const EditorEntry &g : GroupsForCopy(m_workspace.database(), byTemplate, m_nr))
            cbSuite->addItem(g.Name, g.Nr);
    } catch (const db::DbError &e) {
        failed(QStringLiteral("SetEdit"), e.message());
    }
    // If m_templateGrp is not in the new list, findData gives -1 and nothing is selected; Accept
    // then refuses a checked copy.
    cbSuite->setCurrentIndex(cbSuite->findData(m_templateGrp));
    cbSuite->setEnabled(cCopyTree->isChecked());
}

ObjGroupFields fEditObjGroup::fields() const
{
    ObjGroupFields f;
    f.Name = tName->text();
    f.Art = tArt->text();
    f.Template = cbTemplate->isChecked();
    f.ObjByTemplate = cbObjByTemplate->isChecked();
    f.dynamicarts = cbDynamicArts->isChecked();
    // No selection stores 0 as the template suite.
    f.TemplateGrp = cbSuite->currentIndex() < 0 ? 0 : cbSuite->currentData().toInt();
    return f;
}

bool fEditObjGroup::copyTree()
{
    db::Database &d = m_workspace.database();
    const bool byTemplate = cbObjByTemplate->isChecked();
    // A plain copy asks first. Any answer but the first button skips the copy yet returns true, so
    // Accept still stores the fields. A template-based copy is never asked about.
    if (!byTemplate &&
        message(QStringLiteral("Вы действительно хотите скопировать дерево объектов") + QLatin1Char('\n') +
                    QStringLiteral("из гарнитура ") + cbSuite->currentText() +
                    QStringLiteral(" в гарнитур ") + tName->text() + QStringLiteral("?"),
                app::IconQuestion, app::ButtonsYesNoCancel,
                QStringLiteral("Копирование дерева объектов")) != app::ResultFirst)
        return true;
    try {
        // A new suite gets its number here, before storing, because the copy needs a target suite.
        if (m_nr <= 0) m_nr = NewObjGroupNr(d);
        // A false result means the target already has objects. The message is shown only while the
        // chooser is enabled, and it still counts as success.
        if (!CopyObjectTree(d, cbSuite->currentData().toInt(), m_nr, byTemplate) && cbSuite->isEnabled())
            message(QStringLiteral("Гарнитур ") + tName->text() +
                        QStringLiteral(" уже содержит объекты. Копирование дерева объектов прервано"),
                    app::IconCritical, app::ButtonsOk, QStringLiteral("Копирование дерева объектов"));
    } catch (const db::DbError &e) {
        failed(QStringLiteral("CopyTree"), e.message());
        return false;
    }
    return true;
}

bool fEditObjGroup::Accept()
{
    const ObjGroupFields f = fields();
    // A failed check names the offending field, and focusField brings its tab forward and focuses
    // it.
    if (const EditError e = CheckObjGroup(f)) {
        message(e.text, app::IconCritical, app::ButtonsOk);
        focusField(this, e.field);
        return false;
    }
    if (cCopyTree->isChecked()) {
        if (cbSuite->currentIndex() < 0) {
            message(QStringLiteral("Не выбран гарнитур для копирования дерева"), app::IconCritical,
                    app::ButtonsOk);
            return false;
        }
        if (!copyTree()) return false;
    }
    // The callback stores the suite. A database error keeps the dialog open with its input, so the
    // user can retry or cancel.
    int nr = m_nr;
    if (m_done) {
        try {
            m_done(nr, f);
        } catch (const db::DbError &e) {
            failed(QStringLiteral("UpdateTable ObjGroup"), e.message());
            return false;
        }
    }
    m_nr = nr;
    accept();
    return true;
}

bool fEditObjGroup::DeleteAll()
{
    // Only a stored suite can be emptied. The flag is raised so the two confirmations and the
    // result messages do not make event() reject the dialog.
    if (m_nr <= 0) return false;
    const bool was = app::MsgBoxActive();
    app::setMsgBoxActive(true);
    const QString question = QStringLiteral("Вы действительно хотите удалить все объекты этого гарнитура?");
    // Two separate confirmations must both be answered with the first button before anything is
    // deleted.
    bool go = app::ShowMsg(question, app::IconQuestion, app::ButtonsYesNoCancel, QStringLiteral("1")) ==
              app::ResultFirst;
    go = go && app::ShowMsg(question, app::IconQuestion, app::ButtonsYesNoCancel, QStringLiteral("2")) ==
                   app::ResultFirst;
    if (go) {
        // busy and restore bracket the deletion on both paths, so the busy state ends before any
        // message appears.
        m_workspace.reporter().busy();
        try {
            DeleteGroupObjects(m_workspace.database(), m_nr);
            m_workspace.reporter().restore();
            app::ShowMsg(QStringLiteral("Все объекты данного гарнитура успешно удалены"),
                         app::IconInformation, app::ButtonsOk, windowTitle());
        } catch (const db::DbError &e) {
            m_workspace.reporter().restore();
            go = false;
            app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk,
                         QStringLiteral("Ошибка DeleteObjects"));
        }
    }
    app::setMsgBoxActive(was);
    return go;
}

// ---- fEditObjSet

fEditObjSet::fEditObjSet(scene::Workspace &workspace, QWidget *parent)
    : CatalogueEditorDialog(workspace, parent)
{
    // Creates the set dialog: article, name, a two-column member list (name, count), and buttons
    // to add, edit and delete members.
    setObjectName(QStringLiteral("fEditObjSet"));
    setWindowTitle(QStringLiteral("Новый набор объектов"));
    tArt = lineEdit("tArt", ObjArtLength, this);
    tName = lineEdit("tName", ObjNameLength, this);
    Lw = new QTreeWidget(this);
    Lw->setObjectName(QStringLiteral("Lw"));
    Lw->setRootIsDecorated(false);
    Lw->setHeaderLabels({QStringLiteral("Объекты"), QStringLiteral("в составе")});
    Lw->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Lw->header()->setStretchLastSection(false);
    fbNew = dialogButton(QStringLiteral("Новый"), "fbNew", this);
    fbEdit = dialogButton(QStringLiteral("Ред."), "fbEdit", this);
    // The delete button gets its caption through setCaption after construction, with a tooltip
    // naming the action.
    fbDel = dialogButton(QString(), "fbDel", this);
    fbDel->setCaption(QStringLiteral("Удал."));
    fbDel->setToolTip(QStringLiteral("Удалить"));
    cOK = dialogButton(QStringLiteral(" OK"), "cOK", this);
    cCancel = dialogButton(QStringLiteral("Отмена"), "cCancel", this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Артикул"), tArt);
    form->addRow(QStringLiteral("Наименование"), tName);
    auto *memberButtons = new QHBoxLayout;
    memberButtons->addWidget(fbNew);
    memberButtons->addWidget(fbEdit);
    memberButtons->addWidget(fbDel);
    memberButtons->addStretch();
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(Lw, 1);
    top->addLayout(memberButtons);
    top->addLayout(okCancelRow(cOK, cCancel));
    resize(520, 420);

    connect(fbNew, &Button::clicked, this, &fEditObjSet::NewMember);
    connect(fbEdit, &Button::clicked, this, &fEditObjSet::EditMember);
    connect(Lw, &QTreeWidget::itemDoubleClicked, this, &fEditObjSet::EditMember);
    connect(fbDel, &Button::clicked, this, &fEditObjSet::DeleteMember);
    connect(cOK, &Button::clicked, this, &fEditObjSet::Accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fEditObjSet::SetGroupType(int group, int type)
{
    // -1 marks a new set; the group and type come from the caller, and the member list starts
    // empty.
    m_nr = -1;
    m_fields = {};
    m_fields.Grp = group;
    m_fields.Type = type;
    setWindowTitle(QStringLiteral("Новый набор объектов"));
    fillList(0);
}

void fEditObjSet::SetEdit(int nr)
{
    // A missing or failing set drops back to -1, so OK would store a new set. m_storedArt
    // remembers the article last stored, so Accept warns about duplicates only when the article
    // changed.
    try {
        if (std::optional<ObjSetFields> f = LoadObjSet(m_workspace.database(), nr)) {
            m_nr = nr;
            m_fields = std::move(*f);
            m_storedArt = m_fields.Art;
            tArt->setText(m_fields.Art);
            tName->setText(m_fields.Name);
            setWindowTitle(QStringLiteral("Редактирование ") + m_fields.Name.trimmed());
        } else {
            message(QStringLiteral("Объект не найден"), app::IconCritical, app::ButtonsOk);
            m_nr = -1;
        }
    } catch (const db::DbError &e) {
        failed(QStringLiteral("SetEdit"), e.message());
        m_nr = -1;
    }
    fillList(0);
}

// Each row carries the member's ItemNr in column 0's UserRole. Passing 0 selects no row unless a
// member has number 0.
void fEditObjSet::fillList(int selectNr)
{
    Lw->clear();
    for (const SetMemberRow &m : m_fields.Members) {
        auto *item = new QTreeWidgetItem(Lw, {m.Name, QString::number(m.Kol)});
        item->setData(0, Qt::UserRole, m.ItemNr);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (m.ItemNr == selectNr) Lw->setCurrentItem(item);
    }
}

fEditObjSetAdd *fEditObjSet::memberDialog()
{
    // One member dialog is made lazily and reused.
    if (!m_member) {
        m_member = new fEditObjSetAdd(m_workspace, this);
        // The set dialog stays open while its member dialog is; it looks again once that closes.
        connect(m_member, &QDialog::finished, this, [this] {
            // While the member dialog was open, keepOpen stopped event() from closing this dialog.
            // Half a second after the member dialog closes, the focus is checked again, and the
            // set is rejected if another window has taken it.
            QTimer::singleShot(500, this, [this] {
                if (isVisible() && !isActiveWindow() && !app::MsgBoxActive() && !keepOpen()) reject();
            });
        });
    }
    return m_member;
}

fEditObjSetAdd *fEditObjSet::NewMember()
{
    fEditObjSetAdd *d = memberDialog();
    d->SetSetTypeNr(m_fields.Type);
    d->show();
    return d;
}

fEditObjSetAdd *fEditObjSet::EditMember()
{
    const QTreeWidgetItem *item = Lw->currentItem();
    if (!item) return nullptr;
    fEditObjSetAdd *d = memberDialog();
    // The count is read back from the list's second column, the text fillList wrote.
    d->SetEdit(item->data(0, Qt::UserRole).toInt(), m_fields.Type, item->text(1).toInt());
    d->show();
    return d;
}

void fEditObjSet::DeleteMember()
{
    const QTreeWidgetItem *item = Lw->currentItem();
    if (!item) return;
    if (message(QStringLiteral("Удалить ") + item->text(0) + QStringLiteral("?"), app::IconQuestion,
                app::ButtonsYesNoCancel) != app::ResultFirst)
        return;
    // Deleting only changes the in-memory list; the database changes when Accept stores the set.
    const int nr = item->data(0, Qt::UserRole).toInt();
    auto &members = m_fields.Members;
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [nr](const SetMemberRow &m) { return m.ItemNr == nr; }),
                  members.end());
    fillList(0);
}

// Returns whether AddSetMember reported the new row as summed into an existing one. Editing row 5
// to object 7 while 7 is already listed drops row 5 and hands 7 to AddSetMember, which counts as
// summed. Editing row 5 to an object not yet listed replaces row 5 in place. An editedNr not
// found, or 0 for adding, goes straight to AddSetMember.
bool fEditObjSet::MemberChosen(int editedNr, int chosenNr, const QString &name, int kol)
{
    auto &members = m_fields.Members;
    bool summed = false;
    if (editedNr > 0) {
        auto it = std::find_if(members.begin(), members.end(),
                               [editedNr](const SetMemberRow &m) { return m.ItemNr == editedNr; });
        if (it != members.end()) {
            // The chosen object may already stand elsewhere in the list: the two rows become one.
            if (chosenNr != editedNr &&
                std::any_of(members.begin(), members.end(),
                            [chosenNr](const SetMemberRow &m) { return m.ItemNr == chosenNr; })) {
                members.erase(it);
                AddSetMember(members, {chosenNr, name, kol});
                summed = true;
            } else {
                *it = {chosenNr, name, kol};
            }
        } else {
            summed = AddSetMember(members, {chosenNr, name, kol});
        }
    } else {
        summed = AddSetMember(members, {chosenNr, name, kol});
    }
    fillList(chosenNr);
    return summed;
}

bool fEditObjSet::keepOpen() const
{
    // Keeps the set dialog open while its member dialog is visible, since that dialog takes the
    // focus.
    return m_member && m_member->isVisible();
}

bool fEditObjSet::Accept()
{
    db::Database &d = m_workspace.database();
    m_fields.Art = tArt->text();
    m_fields.Name = tName->text();
    try {
        if (const EditError e = CheckObjSet(d, m_fields)) {
            message(e.text, app::IconCritical, app::ButtonsOk);
            focusField(this, e.field);
            return false;
        }
        // A duplicate article is only a warning; the set is still stored below.
        if (m_fields.Art != m_storedArt)
            if (const std::optional<QString> owner = ArticleOwner(d, m_fields.Art, m_nr))
                message(QStringLiteral("Артикул ") + m_fields.Art + QStringLiteral(" не уникален. У ") +
                            *owner + QStringLiteral(" такой же"),
                        app::IconInformation, app::ButtonsOk, QStringLiteral("Предупреждение"));
        // StoreObjSet returns the set's number, the new one when m_nr was -1, so a second OK
        // updates the same set.
        m_nr = StoreObjSet(d, m_nr, m_fields);
        m_storedArt = m_fields.Art;
    } catch (const db::DbError &e) {
        failed(QStringLiteral("UpdateTable object"), e.message());
        return false;
    }
    // Hiding before the callback takes the dialog off screen while the caller reacts to the stored
    // number.
    hide();
    if (m_done) m_done(m_nr);
    accept();
    return true;
}

// ---- fEditObjSetAdd

fEditObjSetAdd::fEditObjSetAdd(scene::Workspace &workspace, fEditObjSet *set)
    : CatalogueEditorDialog(workspace, set), m_set(set)
{
    // The count field takes whole numbers of at most two digits without a sign, so 0 to 99; Accept
    // rejects 0.
    setObjectName(QStringLiteral("fEditObjSetAdd"));
    cbGrp = comboBox("cbGrp", this);
    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    dKol = new Digit(this);
    dKol->setObjectName(QStringLiteral("dKol"));
    dKol->setDecimalPart(0);
    dKol->setMaxLength(2);
    dKol->setCantMinus(true);
    dKol->setText(QStringLiteral("1"));
    cOK = dialogButton(QStringLiteral(" OK"), "cOK", this);
    cCancel = dialogButton(QStringLiteral("Отмена"), "cCancel", this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Группа"), cbGrp);
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(new QLabel(QStringLiteral("Объект"), this));
    top->addWidget(Lst, 1);
    auto *kol = new QFormLayout;
    kol->addRow(QStringLiteral("Количество"), dKol);
    top->addLayout(kol);
    top->addLayout(okCancelRow(cOK, cCancel));
    resize(480, 420);
    // activated fires only on a user choice, so SetEdit's programmatic selection calls ChooseGroup
    // itself.
    connect(cbGrp, &QComboBox::activated, this, &fEditObjSetAdd::ChooseGroup);
    connect(Lst, &QListWidget::itemDoubleClicked, this, &fEditObjSetAdd::Accept);
    connect(cOK, &Button::clicked, this, &fEditObjSetAdd::Accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fEditObjSetAdd::SetSetTypeNr(int type)
{
    // 0 means adding. SetEdit calls this first and sets m_edited afterwards, so the order there
    // matters.
    m_edited = 0;
    setWindowTitle(m_set->tName->text() + QStringLiteral(" Добавление элемента в комплект"));
    cbGrp->clear();
    try {
        for (const EditorEntry &t : SetMemberTypes(m_workspace.database(), type))
            cbGrp->addItem(t.Name, t.Nr);
    } catch (const db::DbError &e) {
        failed(QStringLiteral("LoadList"), e.message());
    }
    // An empty type list gives index -1, and ChooseGroup then leaves the object list empty.
    cbGrp->setCurrentIndex(cbGrp->count() ? 0 : -1);
    ChooseGroup(cbGrp->currentIndex());
    dKol->setText(QStringLiteral("1"));
}

void fEditObjSetAdd::ChooseGroup(int index)
{
    Lst->clear();
    if (index < 0) return;
    try {
        for (const EditorEntry &o : ObjectsOfType(m_workspace.database(), cbGrp->itemData(index).toInt())) {
            auto *item = new QListWidgetItem(entryText(o), Lst);
            item->setData(Qt::UserRole, o.Nr);
        }
    } catch (const db::DbError &e) {
        failed(QStringLiteral("LoadList"), e.message());
    }
}

void fEditObjSetAdd::SetEdit(int nr, int type, int kol)
{
    SetSetTypeNr(type);
    m_edited = nr;
    setWindowTitle(m_set->tName->text() + QStringLiteral(" Редактирование элемента комплекта "));
    try {
        if (const std::optional<ObjectFields> o = LoadObject(m_workspace.database(), nr)) {
            // The object's own type picks the group. If the type is not offered, the first group's
            // list stays and the object may not be found in it.
            const int g = cbGrp->findData(o->Type);
            if (g >= 0) {
                cbGrp->setCurrentIndex(g);
                ChooseGroup(g);
            }
            for (int i = 0; i < Lst->count(); ++i)
                if (Lst->item(i)->data(Qt::UserRole).toInt() == nr) Lst->setCurrentRow(i);
        }
    } catch (const db::DbError &e) {
        failed(QStringLiteral("SetEdit"), e.message());
    }
    dKol->setText(QString::number(kol));
}

bool fEditObjSetAdd::Accept()
{
    const QListWidgetItem *item = Lst->currentItem();
    if (!item) {
        message(QStringLiteral("Объект не выбран"), app::IconInformation, app::ButtonsOk);
        return false;
    }
    // The value is rounded half to even, so a count of 0 can never reach the set.
    const int kol = int(app::RoundHalfEven(dKol->value()));
    if (kol == 0) {
        message(QStringLiteral("Количество не должно равняться нулю"), app::IconCritical, app::ButtonsOk);
        dKol->setText(QStringLiteral("1"));
        dKol->setFocus();
        return false;
    }
    const int nr = item->data(Qt::UserRole).toInt();
    const QString name = item->text().section(QLatin1Char('\t'), 1);
    // Captured before MemberChosen, since only an addition that summed into an existing row gets
    // the message. An edit merged into another row passes silently.
    const bool adding = m_edited == 0;
    const bool summed = m_set->MemberChosen(m_edited, nr, name, kol);
    if (summed && adding) {
        // Hidden first so the message is not shown over this dialog, which is closed right after.
        hide();
        message(QStringLiteral("По объекту \"") + name + QStringLiteral("\" в списке \"объекты в составе\"") +
                    QStringLiteral(" уже есть запись.") + QLatin1Char('\n') +
                    QStringLiteral("Количество просуммировано"),
                app::IconInformation, app::ButtonsOk);
    }
    // Closing fires finished, and the set dialog's delayed focus check starts.
    accept();
    return true;
}

// ---- fAddFromTemplate

fAddFromTemplate::fAddFromTemplate(scene::Workspace &workspace, QWidget *parent)
    : CatalogueEditorDialog(workspace, parent)
{
    setObjectName(QStringLiteral("fAddFromTemplate"));
    setWindowTitle(QStringLiteral("Добавление объекта из гарнитура-шаблона"));
    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    cOK = dialogButton(QStringLiteral(" OK"), "cOK", this);
    cCancel = dialogButton(QStringLiteral("Отмена"), "cCancel", this);
    auto *top = new QVBoxLayout(this);
    top->addWidget(Lst, 1);
    top->addLayout(okCancelRow(cOK, cCancel));
    resize(480, 420);
    connect(Lst, &QListWidget::itemDoubleClicked, this, &fAddFromTemplate::Accept);
    connect(cOK, &Button::clicked, this, &fAddFromTemplate::Accept);
    connect(cCancel, &Button::clicked, this, &QDialog::reject);
}

void fAddFromTemplate::SetGroupTypeTemplate(int group, int type, int templateGroup)
{
    m_group = group;
    m_type = type;
    m_templateGroup = templateGroup;
    fill();
}

void fAddFromTemplate::fill()
{
    // The previous row index is kept across the refill and clamped. After a copy removes the
    // chosen entry, the next one is selected; with no previous selection (-1) the first row is.
    const int row = Lst->currentRow();
    Lst->clear();
    try {
        for (const EditorEntry &o :
             TemplateChoices(m_workspace.database(), m_group, m_type, m_templateGroup)) {
            auto *item = new QListWidgetItem(entryText(o), Lst);
            item->setData(Qt::UserRole, o.Nr);
        }
    } catch (const db::DbError &e) {
        failed(QStringLiteral("LoadList"), e.message());
    }
    if (Lst->count()) Lst->setCurrentRow(std::clamp(row, 0, Lst->count() - 1));
}

std::optional<int> fAddFromTemplate::Accept()
{
    const QListWidgetItem *item = Lst->currentItem();
    // Nothing selected returns no number. A copy that yields none leaves the callback uncalled,
    // though the list is still refreshed.
    if (!item) return std::nullopt;
    std::optional<int> nr;
    try {
        nr = CopyTemplateObject(m_workspace.database(), item->data(Qt::UserRole).toInt(), m_group);
    } catch (const db::DbError &e) {
        failed(QStringLiteral("AddFromTemplate"), e.message());
        return std::nullopt;
    }
    // The copied object is no longer offered; the dialog stays for further copies.
    fill();
    if (nr && m_done) m_done(*nr);
    return nr;
}
