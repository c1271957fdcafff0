#pragma once
// The rules behind the catalogue editors of the reference-book editor: product groups and their
// object trees (copying a suite's tree, deleting all objects of a group), objects copied from a
// template suite, sets of articles with their members, catalogue objects and suite makets.
//
// Reading functions throw db::DbError. Store functions check what the user typed first and return
// the message to show (nothing is written then); each store is one transaction. Values are always
// bound: nothing here builds SQL from typed text.

#include "materials.h"
#include "objgroupfields.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace db
{
class Database;
}

namespace catalogue
{

// Text limits of the editors' fields.
constexpr int ObjNameLength = 70;
constexpr int GroupArtLength = 10;
constexpr int ObjArtLength = 70;
constexpr int SuiteNameLength = 70;
constexpr int SuiteTextLength = 250;

// An entry of the editors' lists: a record's number with its article and name.
struct EditorEntry {
    int Nr = 0;
    QString Art;
    QString Name;
    bool operator==(const EditorEntry &) const = default;
};

// What a check of typed values says: empty when everything may be stored.
struct EditError {
    QString text;
    QString field; // the control to focus ("tName", "tArt", ...)
    explicit operator bool() const { return !text.isEmpty(); }
};

// ---- product groups (fEditObjGroup)

// The stored group; nothing for an unknown number. Template reads true only when both
// ObjByTemplate and Template are stored (not Null).
std::optional<ObjGroupFields> LoadObjGroup(db::Database &db, int nr);
// Groups offered for copying a tree: every group whose Template flag equals templates, except
// the group itself, in name order.
std::vector<EditorEntry> GroupsForCopy(db::Database &db, bool templates, int exceptGroup);
int GroupObjectCount(db::Database &db, int group);
// The number a new group receives: the largest + 1.
int NewObjGroupNr(db::Database &db);
// "Необходимо ввести наименование" and the field limits.
EditError CheckObjGroup(const ObjGroupFields &fields);

// Copies the objects of group from into group to: new numbers after the largest, Art, Name,
// Unit, Model, Type copied, NeedReCalc set, Template = the source object's number when byTemplate.
// A group that already has objects is not copied into (nothing is written, nothing is returned).
std::optional<int> CopyObjectTree(db::Database &db, int from, int to, bool byTemplate);
// Deletes every object of the group with its prices, allowed palettes and sketches, and logs each
// deletion. Returns the number of objects deleted.
int DeleteGroupObjects(db::Database &db, int group);

// ---- copies from a template suite (fAddFromTemplate)

// The template group's objects of the type that the group holds no copy of yet, by name.
std::vector<EditorEntry> TemplateChoices(db::Database &db, int group, int type, int templateGroup);
// Copies one template object into the group: every field that is not Null, a new number, Grp =
// group, Template = the template object, dtchange = now. Returns the new number; nothing when the template
// object is gone.
std::optional<int> CopyTemplateObject(db::Database &db, int templateObject, int group);

// ---- sets (fEditObjSet, fEditObjSetAdd)

struct SetMemberRow {
    int ItemNr = 0;
    QString Name;
    int Kol = 1;
    bool operator==(const SetMemberRow &) const = default;
};
struct ObjSetFields {
    QString Art;
    QString Name;
    int Grp = 0;
    int Type = 0;
    std::vector<SetMemberRow> Members;
};
std::optional<ObjSetFields> LoadObjSet(db::Database &db, int nr);
// The member groups of a set type: the types whose settypenr is the set's type, by name. A name
// beginning "... " is shown without those four characters.
std::vector<EditorEntry> SetMemberTypes(db::Database &db, int setType);
// The objects of one type, by name.
std::vector<EditorEntry> ObjectsOfType(db::Database &db, int type);
// Whether an object may be a member of a set of the type (its type's settypenr is the set type).
bool AllowedSetMember(db::Database &db, int setType, int object);
// Another object with the article: its name; nothing when the article is free (or empty).
std::optional<QString> ArticleOwner(db::Database &db, const QString &art, int exceptNr);
// Empty names, names too long, members with a quantity of 0 or of a type the set does not take.
EditError CheckObjSet(db::Database &db, const ObjSetFields &fields);
// Adds a member to a list: a member already listed gets the quantity added (true is returned).
bool AddSetMember(std::vector<SetMemberRow> &members, const SetMemberRow &member);
// Stores the set (nr <= 0 or unknown: a new object with Unit 1) and its ObjSet rows; returns the
// number stored. Check with CheckObjSet first (it throws db::DbError on invalid fields too).
int StoreObjSet(db::Database &db, int nr, const ObjSetFields &fields);

// ---- objects (fEditObject)

struct ObjectFields {
    QString Art;
    QString Name;
    int Grp = 0;
    int Type = 0;
    int Unit = 0;
    int InterChangeGroup = 0;
    std::array<int, 4> Corner{}; // objnrcorner90, 135, 225, 270; 0 for none
    int Holder = 0, Joint = 0, Plug = 0;
    MaterialColor DefaultColor{-1, 0}; // a negative colour: none
    bool AloneColor = false;
    PaletteList Palettes = AllPalettes();
    int Template = 0; // the template object it was copied from, 0 for none
};
// What the object's type says about the editor's tabs.
struct ObjectTypeInfo {
    int Nr = 0;
    QString Name;
    int Kind = 0;
    int CornerType = 0, HolderType = 0, JointType = 0, PlugType = 0;
    bool EditColor = false;
    bool UnitOnly1 = false;
    bool longLength() const;
    bool base() const;
    bool railing() const;
};
ObjectTypeInfo ObjectType(db::Database &db, int type);
std::optional<ObjectFields> LoadObject(db::Database &db, int nr);
// Units (Nr, Name) in number order; only unit 1 for a type that takes only it.
std::vector<EditorEntry> Units(db::Database &db, bool only1);
// The interchange groups used by the type, and the number a new one takes (largest + 1).
std::vector<int> InterChangeGroups(db::Database &db, int type);
int NewInterChangeGroup(db::Database &db, int type);
// The validation messages of the object editor, in the order they are checked.
EditError CheckObject(db::Database &db, const ObjectFields &fields);
// Stores the object (a new one for nr <= 0 or an unknown number) with dtchange and its allowed
// palettes; returns the number stored.
int StoreObject(db::Database &db, int nr, const ObjectFields &fields);

// ---- suite makets (fEditSuite)

// Allowed palettes of one surface: part "f" fronts, "m" carcasses, "e" inserts, "g" glass, and
// the cabinet group (0 solid, 1 glazed, 2 open; -1 for none, as glass is stored).
struct SuitePaletteList {
    QString Part;
    int CupGroup = -1;
    std::vector<int> Palettes;
    bool operator==(const SuitePaletteList &) const = default;
};
// The surfaces the suite editor offers, in its order.
std::vector<SuitePaletteList> SuitePaletteSlots();

struct SuiteFields {
    QString Name;
    MaterialColor Front{0, 0}, Frame{0, 0}, Fil{0, 0};
    bool FilColorEqFrontColor = false, FrameColorEqFrontColor = false;
    int GlassNr = 0;
    MaterialColor FrontCgGlass{0, 0}, FrameCgGlass{0, 0}, FrameCgOpen{0, 0};
    bool FrameColorEqFrontColorCgGlass = false;
    bool GlassFrontAsEntire = false, GlassFrameAsEntire = false, OpenFrameAsEntire = false,
         OpenFrameAsGlass = false;
    MaterialColor TableDesk{0, 0};
    int dhandlebig = 0, dhandlelittle = 0;
    int hndFront = 0, hndFrontWthInsert = 0, hndDrawer = 0; // 0: " Без обработки"
    int DhHLeft = 0, DhVLeft = 0, DhHTop = 0, DhVTop = 0;
    bool DhHCenter = false, DhVCenter = false;
    QString TxtFront, TxtFrame, TxtBottomPlinth, TxtMiddlePlinth, TxtTopPlinth, TxtShelf, TxtTableDesk;
    std::vector<SuitePaletteList> Palettes = SuitePaletteSlots();
};
std::optional<SuiteFields> LoadSuite(db::Database &db, int nr);
// Facade designs (hndFront with Nr > 0) and door handles (objects of the handle type), by name.
std::vector<EditorEntry> FacadeDesigns(db::Database &db);
std::vector<EditorEntry> DoorHandles(db::Database &db);
EditError CheckSuite(const SuiteFields &fields);
// Stores the suite row (a new one for nr <= 0 or an unknown number) and rewrites its SuitePalette
// rows. A palette number without a palette row is skipped and reported in warnings
// ("Палитра № N не найдена"). Returns the number stored.
int StoreSuite(db::Database &db, int nr, const SuiteFields &fields, QStringList *warnings = nullptr);

} // namespace catalogue
