#pragma once
// XObject: catalogue objects drawn by a ready mesh from an .x file (a model of type 2) placed in a
// scene - a record with the object's identity, sizes, sketches and price - and the named colours
// through which the customer recolours such an object: the slots that gather the faces of the
// file colours the model maps to one named colour, the default colours of an object or of its
// group, and the colours applied to one record.
//
// The model's sizes and prepared sketches follow its file: a file newer than the model's
// XFileDtChange (or an object without sketches or picture, or marked NeedReCalc) is measured
// again, its sketches and picture are prepared by the line renderer and the model row is
// rewritten. Values are always bound; reading and writing throw db::DbError unless said.

#include "builders.h"
#include "sceneobj.h"
#include "xcolorset.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db
{
class Database;
}

namespace scene
{
class Scene;
}

namespace geometry
{

// A colour as the named-colour tables keep it (ObjXModelNC.xColor, XNColorDefault.xRealColor,
// OrderXObjlNC.xRealColor): packed 0xAARRGGBB, the alpha byte the opacity (0xFF opaque). A
// palette colour (red in the low byte) is packed opaque; a face colour with its transparency.
std::int32_t PackedColor(scene::RgbLong rgb, float transparency = 0);
// The colour of a packed value as the records keep it (red in the low byte); the alpha is dropped.
scene::RgbLong RgbOfPacked(std::int32_t packed);
// The packed colour of a mesh face, as the model's file colours are told.
std::int32_t PackedFaceColor(const scene::ObjFace &face);

// One named colour of a record with the colour it is given: (named colour, real colour, palette
// number), as the defaults and the order keep them.
struct NamedColorValue {
    int namedColor = 0;         // XNamedColor.Nr
    std::int32_t realColor = 0; // packed
    std::int32_t colorNr = 0;   // palcolor.Nr, 0 for a free colour
    bool operator==(const NamedColorValue &) const = default;
};

// One ObjXModelNC row of a model: a file colour and the named colour it is mapped to.
struct XModelColor {
    int namedColor = 0;
    std::int32_t fileColor = 0; // packed
};
std::vector<XModelColor> ReadXModelColors(db::Database &database, int model);

// The slots of a record's faces: one per named colour of the rows (in the rows' order), each with
// the rows' file colours and the faces (in order) whose packed colour is one of them; a face
// goes to the first slot that holds its colour. A face whose colour is in no slot keeps the
// file's colour and cannot be recoloured. The alpha of a file colour is compared too; a face
// matching no slot that way is matched by its red, green and blue alone. A slot starts with no
// colour applied (real colour 0): its faces keep the file's colours, which the slot remembers.
scene::XColorSet BuildXColorSet(int owner, const std::vector<XModelColor> &rows,
                                const std::vector<scene::ObjFace> &faces);

// The default colours of a catalogue object (isGroup false) or of a product group (isGroup
// true), in stored order.
std::vector<NamedColorValue> ReadNamedColorDefaults(db::Database &database, int key, bool isGroup);
// Makes the colours the defaults of the key: its stored rows are overwritten in order, missing
// ones added, surplus ones deleted, in one transaction.
void WriteNamedColorDefaults(db::Database &database, int key, bool isGroup,
                             const std::vector<NamedColorValue> &colors);
// The key of a record's defaults: its group (Suite) when it has one, else its catalogue object.
struct DefaultsKey {
    int key = 0;
    bool isGroup = false;
};
DefaultsKey DefaultsKeyOf(const scene::SceneObj &record);

// The colour slots of an .x record (its XColors entry), or null for a record without one.
const scene::XColorSet *XColorSetOf(const scene::Scene &scene, int record);
// Gives the record's slots the colours: each value recolours the faces of the slot of its named
// colour (values of named colours the record has no slot for change nothing) and is kept as the
// slot's real colour and palette number; a real colour of 0 gives the faces the file's colours
// back. The faces keep their transparency. The listeners learn of the new colours. Returns whether
// a face changed its colour.
bool ApplyNamedColors(scene::Scene &scene, int record, const std::vector<NamedColorValue> &colors);
// The record's slots with their colours now, as an order keeps them (0 for a slot that shows
// the file's colours).
std::vector<NamedColorValue> NamedColorsOf(const scene::Scene &scene, int record);

// How LoadXObject builds besides the placement.
struct XObjectOptions {
    // Rebuild this .x record in place (its turn is kept) rather than appending a new one.
    int record = -1;
    // Give the slots the defaults of the object or its group. An order's objects take the colours
    // stored with them instead.
    bool applyDefaults = true;
};

// A negative mounting height given to LoadXObject: the model's own (the catalogue tree's -777).
constexpr float ModelPlaceHeight = -777;

// Places catalogue object objectNr drawn by its .x model at the placement: the record's reference
// point goes to (at.x, at.y, at.z) rounded, turned by at.angle; its mounting height is
// at.placeHeight, or the model's when that is negative. The mesh is centred in plan about the
// reference point and keeps its own height origin. The record alone is selected and announced
// to the listeners; redrawing is the caller's. Returns the record, or -1 with the reason
// ("Загрузка X-объекта <name>: Макет не определен" and the like) and nothing appended.
scene::BuildResult LoadXObject(scene::Scene &scene, std::int32_t objectNr, const scene::Placement &at,
                               const XObjectOptions &options = {});

} // namespace geometry
