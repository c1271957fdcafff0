#pragma once
// Small reading helpers shared by the catalogue trees: flags, the filter of soft-deleted rows and
// where the picture of a model offered in a product group lies.

#include "settings.h"

#include <QString>
#include <QVariant>

namespace db
{
class Database;
}

namespace catalogue
{

// A flag field: set when it is a non-zero number (-1 in stored flags); Null reads as not set.
bool IsSet(const QVariant &value);

// SQL condition that leaves out soft-deleted rows of object and ObjGroup.
QString NotDeleted();

// The picture of model `model` offered in product group `group`: BasePath/pictures/<group>/<model>.bmp
// when it exists, else the same name under the folder of the group's suite (where the line renderer
// saves its previews), else the first of these names. suite < 0: looked up from ObjGroup.
QString ModelPicturePath(const app::Session &session, db::Database &db, int group, int model, int suite = -1);

// BasePath/pictures/models/<model>.bmp
QString ModelListPicturePath(const app::Session &session, int model);

} // namespace catalogue
