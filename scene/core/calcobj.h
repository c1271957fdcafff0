#pragma once
// The catalogue's cached sketches: the five sketches of a catalogue object stored in table ObjLine,
// and the preview pictures of models.

#include "linerenderer.h"

#include <QString>
#include <vector>

namespace db
{
class Database;
}

namespace scene
{

class Scene;

// Computes the five sketches of the catalogue object objectNr whose parts stand in the scene as the
// record at index (with its parts), stores them in ObjLine of the scene's database (rows of the object and
// side are overwritten in order, extra rows added, surplus rows deleted), saves the preview picture as
// basePath + "/pictures/" + suite + "/" + modelNr + ".bmp" (the folder is made when missing) and
// clears the object's NeedReCalc. Returns the picture's path, or an empty string after a failure
// (already reported as "Ошибка CalcObj"). The caller refreshes the catalogue tree's picture when
// no scene load is running.
QString CalcObj(Scene &scene, int objectNr, int modelNr, int index, int suite, const QString &basePath);

// Writes the segments of one side of a catalogue object into ObjLine (y upwards). Throws db::DbError.
void StoreObjLines(db::Database &database, int objectNr, int side, const std::vector<LineSeg> &segments);

// Draws the preview picture of the live records of the scene (an .x model loaded for that
// purpose), 100 x 100 pixels, and saves it as fileName + ".bmp", or with an empty fileName as
// basePath + "/pictures/models/" + modelNr + ".bmp". Returns the path written, empty on failure.
QString MakeFacePic(Scene &scene, const QString &fileName, const QString &basePath, int modelNr);

} // namespace scene
