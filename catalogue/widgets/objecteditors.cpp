#include "objecteditors.h"

// The dialogs behind these entry points are being built; until then they open nothing.

namespace catalogue
{

void EditObject(scene::Workspace &, QWidget *, int, int, int, bool, StoredRecord) {}
void EditObjSet(scene::Workspace &, QWidget *, int, int, int, StoredRecord) {}
void AddFromTemplate(scene::Workspace &, QWidget *, int, int, int, StoredRecord) {}
void EditObjGroup(scene::Workspace &, QWidget *, const QString &, int, DoneOfEditObjGroup) {}
void EditSuite(scene::Workspace &, QWidget *, int, StoredRecord) {}

} // namespace catalogue
