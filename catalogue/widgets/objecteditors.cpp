/*
 * Opens the catalogue editor dialogs for an owner window. EditObject runs its dialog modally on
 * the stack and returns only after it closes. The others are created on the heap, deleted when
 * closed, shown and left running, so the call returns at once. Each dialog gets the done callback
 * before any record is loaded, then loads nr when it is positive or starts a new record otherwise.
 */
#include "objecteditors.h"

#include "objecteditorforms.h"

#include <QWidget>

namespace catalogue
{

namespace
{

// A dialog that closes itself: shown beside its owner, deleted when closed.
template <class Dialog> Dialog *modeless(scene::Workspace &workspace, QWidget *owner)
{
    // The owner becomes the Qt parent, and WA_DeleteOnClose frees the dialog when it closes, so no
    // caller has to keep the pointer.
    auto *d = new Dialog(workspace, owner);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

} // namespace

void EditObject(scene::Workspace &workspace, QWidget *owner, int group, int type, int nr, bool byTemplate,
                StoredRecord done)
{
    // exec() blocks until the dialog closes, and the dialog is destroyed when this function
    // returns.
    fEditObject d(workspace, owner);
    d.JoinForm(std::move(done));
    if (nr > 0)
        d.SetEdit(nr);
    else
        d.SetGroupType(group, type);
    // Called after loading because setByTemplate re-shows fields() read back from the widgets that
    // were just filled.
    d.setByTemplate(byTemplate);
    d.setModal(true);
    d.exec();
}

void EditObjSet(scene::Workspace &workspace, QWidget *owner, int group, int type, int nr, StoredRecord done)
{
    auto *d = modeless<fEditObjSet>(workspace, owner);
    d->JoinForm(std::move(done));
    if (nr > 0)
        d->SetEdit(nr);
    else
        d->SetGroupType(group, type);
    if (nr > 0 && d->setNr() <= 0) {
        // A set that is gone is entered anew in its group and type.
        d->SetGroupType(group, type);
    }
    d->show();
}

void AddFromTemplate(scene::Workspace &workspace, QWidget *owner, int group, int type, int templateGrp,
                     StoredRecord done)
{
    auto *d = modeless<fAddFromTemplate>(workspace, owner);
    d->JoinForm(std::move(done));
    d->SetGroupTypeTemplate(group, type, templateGrp);
    d->show();
}

void EditObjGroup(scene::Workspace &workspace, QWidget *owner, const QString &caption, int nr,
                  DoneOfEditObjGroup done)
{
    auto *d = modeless<fEditObjGroup>(workspace, owner);
    d->JoinForm(std::move(done));
    // An empty caption keeps the title the dialog set for itself.
    if (!caption.isEmpty()) d->setWindowTitle(caption);
    if (nr > 0) d->SetEdit(nr);
    d->show();
}

void EditSuite(scene::Workspace &workspace, QWidget *owner, int nr, StoredRecord done)
{
    auto *d = modeless<fEditSuite>(workspace, owner);
    d->JoinForm(std::move(done));
    if (nr > 0)
        d->SetEdit(nr);
    else
        d->FormNew();
    d->show();
}

} // namespace catalogue
