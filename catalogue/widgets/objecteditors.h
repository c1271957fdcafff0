#pragma once
// The editors the reference-book editor opens for catalogue objects, sets, product groups and
// suite makets. Each is owned by the window that opens it and calls it back when confirmed;
// cancelling changes nothing.

#include "objgroupfields.h"

#include <QString>
#include <functional>

class QWidget;
namespace scene
{
class Workspace;
}

namespace catalogue
{

// Called with the number of the stored record: the owner re-reads its grid and moves to it.
using StoredRecord = std::function<void(int nr)>;

// fEditObject: nr <= 0 makes a new object of (group, type); byTemplate locks the main tab. Modal.
void EditObject(scene::Workspace &workspace, QWidget *owner, int group, int type, int nr, bool byTemplate,
                StoredRecord done);
// fEditObjSet: nr <= 0 makes a new set of (group, type).
void EditObjSet(scene::Workspace &workspace, QWidget *owner, int group, int type, int nr, StoredRecord done);
// fAddFromTemplate: copies objects of the type from the template suite into the group; calls
// back after every copy.
void AddFromTemplate(scene::Workspace &workspace, QWidget *owner, int group, int type, int templateGrp,
                     StoredRecord done);
// fEditObjGroup: nr <= 0 for a new group. OK calls done with the group's number (a new group's
// number when the dialog gave it one, else -1) and the fields; the owner stores the group and
// hands back the number it stored under.
using DoneOfEditObjGroup = std::function<void(int &nr, const ObjGroupFields &fields)>;
void EditObjGroup(scene::Workspace &workspace, QWidget *owner, const QString &caption, int nr,
                  DoneOfEditObjGroup done);
// fEditSuite: nr <= 0 for a new suite maket.
void EditSuite(scene::Workspace &workspace, QWidget *owner, int nr, StoredRecord done);

} // namespace catalogue
