/*
 * Loads, checks and stores the catalogue editors' records: product groups, objects copied between
 * groups or from templates, sets with their members, objects with their references and palettes,
 * and suite makets with their palettes. Each Store function runs its Check function first and
 * throws db::DbError with the check's text, then does all its writes in one db::Transaction
 * committed after the last write. Load functions return nullopt when the row is missing, and the
 * list functions go through entries, which reads Nr, Name and, when the query selects it, Art.
 */
#include "catalogueeditors.h"

#include "codes.h"
#include "database.h"
#include "logdeletion.h"
#include "sceneobj.h"
#include "schema.h"
#include "utilities.h"

#include <QSet>
#include <algorithm>

namespace catalogue
{

namespace
{

using app::NzL;
using app::NzS;

// Any nonzero value counts as set, so both 1 and -1 give true.
bool flag(const QVariant &v)
{
    return NzL(v) != 0;
}

// 0 and negatives are stored as NULL, so an unchosen reference stays empty instead of pointing at
// object 0.
QVariant nrOrNull(int nr)
{
    return nr > 0 ? QVariant(nr) : QVariant();
}

// Columns are read by name; Art is read only when the query selects it (checked without regard to
// case), so queries without it give an empty Art. Art and Name are trimmed.
std::vector<EditorEntry> entries(db::Database &db, const QString &sql, const QVariantList &params)
{
    std::vector<EditorEntry> list;
    auto rs = db.query(sql, params);
    const bool hasArt = rs->fieldNames().contains(QStringLiteral("Art"), Qt::CaseInsensitive);
    for (; !rs->eof(); rs->moveNext())
        list.push_back({int(NzL(rs->value(QStringLiteral("Nr")))),
                        hasArt ? NzS(rs->value(QStringLiteral("Art"))).trimmed() : QString(),
                        NzS(rs->value(QStringLiteral("Name"))).trimmed()});
    return list;
}

// Deletes one object with what hangs on it, and logs the deletion for the branches.
void deleteObject(db::Database &db, int nr)
{
    // Dependent rows go first: prices, palettes, lines whose Model is this object, and set rows;
    // the object row and the deletion log come last.
    db.execute(QStringLiteral("delete from price where object=?"), {nr});
    db.execute(QStringLiteral("delete from ObjPalette where object=?"), {nr});
    db.execute(QStringLiteral("delete from ObjLine where Model=?"), {nr});
    // Set rows naming the object would price a set from a member that no longer exists.
    db.execute(QStringLiteral("delete from ObjSet where SetNr=? or itemnr=?"), {nr, nr});
    db.execute(QStringLiteral("delete from object where Nr=?"), {nr});
    db::LogDeletion(db, QStringLiteral("Object"), nr);
}

// The message names the field and its limit, and the field name tells the editor where to put the
// focus.
EditError tooLong(const QString &what, int limit, const QString &field)
{
    return {QStringLiteral("%1 длиннее %2 символов").arg(what).arg(limit), field};
}

int newObjectNr(db::Database &db)
{
    return int(db.newKey(QStringLiteral("object")));
}

} // namespace

// ---- product groups

std::optional<ObjGroupFields> LoadObjGroup(db::Database &db, int nr)
{
    // Template is true only when both ObjByTemplate and Template are non-null and Template is
    // nonzero: Template 1 with ObjByTemplate NULL reads as false.
    auto rs = db.query(QStringLiteral("select Name, Art, Template, TemplateGrp, ObjByTemplate, dynamicarts "
                                      "from ObjGroup where Nr=? order by rowid limit 1"),
                       {nr});
    if (rs->eof()) return std::nullopt;
    ObjGroupFields f;
    f.Name = NzS(rs->value(QStringLiteral("Name")));
    f.Art = NzS(rs->value(QStringLiteral("Art")));
    const QVariant byTemplate = rs->value(QStringLiteral("ObjByTemplate"));
    const QVariant templ = rs->value(QStringLiteral("Template"));
    f.Template = !byTemplate.isNull() && !templ.isNull() && flag(templ);
    f.ObjByTemplate = flag(byTemplate);
    f.dynamicarts = flag(rs->value(QStringLiteral("dynamicarts")));
    f.TemplateGrp = int(NzL(rs->value(QStringLiteral("TemplateGrp"))));
    return f;
}

// The bracket compares a truth value with 1 or 0, and coalesce makes a NULL Template count as a
// plain group; exceptGroup is left out of the choice.
std::vector<EditorEntry> GroupsForCopy(db::Database &db, bool templates, int exceptGroup)
{
    return entries(db,
                   QStringLiteral("select Nr, Art, Name from ObjGroup where (coalesce(Template,0)<>0)=? "
                                  "and Nr<>? order by Name, Nr"),
                   {templates ? 1 : 0, exceptGroup});
}

int GroupObjectCount(db::Database &db, int group)
{
    return int(NzL(db.scalar(QStringLiteral("select count(*) from object where Grp=?"), {group})));
}

int NewObjGroupNr(db::Database &db)
{
    return int(db.newKey(QStringLiteral("ObjGroup")));
}

// Checks run in order and the first failure is returned; emptiness is judged on the trimmed name
// but length on the name as given. A default EditError means success.
EditError CheckObjGroup(const ObjGroupFields &f)
{
    if (f.Name.trimmed().isEmpty()) return {QStringLiteral("Необходимо ввести наименование"), "tName"};
    if (f.Name.size() > ObjNameLength) return tooLong(QStringLiteral("Наименование"), ObjNameLength, "tName");
    if (f.Art.size() > GroupArtLength) return tooLong(QStringLiteral("Артикул"), GroupArtLength, "tArt");
    return {};
}

// Copies only into an empty group: a target that already has objects gives nullopt before anything
// is written.
std::optional<int> CopyObjectTree(db::Database &db, int from, int to, bool byTemplate)
{
    db::Transaction t(db);
    if (GroupObjectCount(db, to) > 0) return std::nullopt;
    // newKey is taken once and the copies get consecutive numbers from it: with a key of 500,
    // three rows become 500, 501 and 502.
    int n = newObjectNr(db) - 1;
    const QVariant now = db::now();
    auto rs = db.query(QStringLiteral("select Nr, Art, Name, Unit, Model, Type from object where Grp=? "
                                      "order by rowid"),
                       {from});
    int copied = 0;
    for (; !rs->eof(); rs->moveNext()) {
        // Copies are marked for recalculation; by template, each copy keeps its source's Nr in
        // Template, otherwise Template is NULL.
        db.execute(QStringLiteral("insert into object (Nr, Art, Name, Unit, Model, Type, Grp, NeedReCalc, "
                                  "Template, dtchange) values (?,?,?,?,?,?,?,?,?,?)"),
                   {++n, rs->value(QStringLiteral("Art")), rs->value(QStringLiteral("Name")),
                    rs->value(QStringLiteral("Unit")), rs->value(QStringLiteral("Model")),
                    rs->value(QStringLiteral("Type")), to, true,
                    byTemplate ? rs->value(QStringLiteral("Nr")) : QVariant(), now});
        ++copied;
    }
    t.commit();
    // The number of objects copied, 0 when the source group is empty.
    return copied;
}

int DeleteGroupObjects(db::Database &db, int group)
{
    db::Transaction t(db);
    // Numbers are collected first, so no object row is deleted while the recordset over the group
    // is still being read.
    std::vector<int> numbers;
    auto rs = db.query(QStringLiteral("select Nr from object where Grp=? order by rowid"), {group});
    for (; !rs->eof(); rs->moveNext())
        numbers.push_back(int(NzL(rs->value(0))));
    for (int nr : numbers)
        deleteObject(db, nr);
    t.commit();
    return int(numbers.size());
}

// ---- copies from a template suite

std::vector<EditorEntry> TemplateChoices(db::Database &db, int group, int type, int templateGroup)
{
    // Objects of the type in the template group that no object of the same type in the target
    // group names as its Template. The "is not null" matters: a NULL in a NOT IN list makes the
    // test fail for every row.
    return entries(db,
                   QStringLiteral("select Nr, Art, Name from object where Grp=? and Type=? and Nr not in "
                                  "(select Template from object where Template is not null and Grp=? and "
                                  "Type=?) order by Name, Nr"),
                   {templateGroup, type, group, type});
}

std::optional<int> CopyTemplateObject(db::Database &db, int templateObject, int group)
{
    db::Transaction t(db);
    auto rs =
        db.query(QStringLiteral("select * from object where Nr=? order by rowid limit 1"), {templateObject});
    // A missing template gives nullopt and writes nothing.
    if (rs->eof()) return std::nullopt;
    const int nr = newObjectNr(db);
    QStringList names, marks;
    QVariantList values;
    // Every non-null column is copied except Nr, Grp, Template and dtchange, compared in lower
    // case; null columns are left to the table's defaults.
    for (const QString &field : rs->fieldNames()) {
        const QString f = field.toLower();
        if (f == QLatin1String("nr") || f == QLatin1String("grp") || f == QLatin1String("template") ||
            f == QLatin1String("dtchange"))
            continue;
        const QVariant v = rs->value(field);
        if (v.isNull()) continue;
        names << db::quoteName(field);
        marks << QStringLiteral("?");
        values << v;
    }
    // A new row: the branches learn of it by its own date, not the template's.
    names << QStringLiteral("Nr") << QStringLiteral("Grp") << QStringLiteral("Template")
          << QStringLiteral("dtchange");
    marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
    // The copy gets its own number, the target group, a link back to the template and the current
    // date.
    values << nr << group << templateObject << db::now();
    // The field names come from the table itself, the values are bound.
    db.execute(QStringLiteral("insert into object (%1) values (%2)").arg(names.join(','), marks.join(',')),
               values);
    t.commit();
    return nr;
}

// ---- sets

std::optional<ObjSetFields> LoadObjSet(db::Database &db, int nr)
{
    // Reads the set's own fields first, then its members in stored order.
    auto rs = db.query(
        QStringLiteral("select Art, Name, Grp, Type from object where Nr=? order by rowid limit 1"), {nr});
    if (rs->eof()) return std::nullopt;
    ObjSetFields f;
    f.Art = NzS(rs->value(0));
    f.Name = NzS(rs->value(1));
    f.Grp = int(NzL(rs->value(2)));
    f.Type = int(NzL(rs->value(3)));
    // The left join keeps a member whose object is gone, with an empty name.
    auto m = db.query(QStringLiteral("select s.itemnr, s.Kol, o.Name from ObjSet s left join object o on "
                                     "o.Nr=s.itemnr where s.SetNr=? order by s.rowid"),
                      {nr});
    for (; !m->eof(); m->moveNext())
        f.Members.push_back({int(NzL(m->value(0))), NzS(m->value(2)).trimmed(),
                             int(app::RoundHalfEven(app::NzD(m->value(1))))});
    return f;
}

std::vector<EditorEntry> SetMemberTypes(db::Database &db, int setType)
{
    std::vector<EditorEntry> list = entries(
        db, QStringLiteral("select Nr, Name from objtype where settypenr=? order by Name, Nr"), {setType});
    for (EditorEntry &e : list)
        if (e.Name.startsWith(QStringLiteral("... "))) e.Name = e.Name.mid(4);
    return list;
}

std::vector<EditorEntry> ObjectsOfType(db::Database &db, int type)
{
    return entries(db, QStringLiteral("select Nr, Art, Name from object where Type=? order by Name, Nr"),
                   {type});
}

bool AllowedSetMember(db::Database &db, int setType, int object)
{
    // An object may join a set only when its type's settypenr is the set's type; a missing object
    // or type gives a count of 0 and false.
    const QVariant n = db.scalar(QStringLiteral("select count(*) from object o join objtype t on t.Nr=o.Type "
                                                "where o.Nr=? and t.settypenr=?"),
                                 {object, setType});
    return NzL(n) > 0;
}

std::optional<QString> ArticleOwner(db::Database &db, const QString &art, int exceptNr)
{
    // A blank or all-space article belongs to no one; otherwise the lowest-numbered other object
    // with this article is named.
    if (art.trimmed().isEmpty()) return std::nullopt;
    auto rs = db.query(QStringLiteral("select Name from object where Art=? and Nr<>? order by Nr limit 1"),
                       {art, exceptNr});
    if (rs->eof()) return std::nullopt;
    return NzS(rs->value(0)).trimmed();
}

EditError CheckObjSet(db::Database &db, const ObjSetFields &f)
{
    // The article's length is checked before the name, but here, unlike CheckObject, an empty
    // article passes.
    if (f.Art.size() > ObjArtLength) return tooLong(QStringLiteral("Артикул"), ObjArtLength, "tArt");
    if (f.Name.trimmed().isEmpty()) return {QStringLiteral("Необходимо ввести наименование"), "tName"};
    if (f.Name.size() > ObjNameLength) return tooLong(QStringLiteral("Наименование"), ObjNameLength, "tName");
    // One query per member; a zero Kol fails at once, while a negative one passes.
    for (const SetMemberRow &m : f.Members) {
        if (m.Kol == 0) return {QStringLiteral("Количество не должно равняться нулю"), "Lw"};
        if (!AllowedSetMember(db, f.Type, m.ItemNr))
            return {QStringLiteral("Объект \"%1\" не может входить в этот набор").arg(m.Name), "Lw"};
    }
    return {};
}

// Merges duplicates: adding item 7 with Kol 2 to a list that has item 7 with Kol 3 leaves one row
// with Kol 5 and returns true; a new item is appended and false returned.
bool AddSetMember(std::vector<SetMemberRow> &members, const SetMemberRow &member)
{
    for (SetMemberRow &m : members)
        if (m.ItemNr == member.ItemNr) {
            m.Kol += member.Kol;
            return true;
        }
    members.push_back(member);
    return false;
}

int StoreObjSet(db::Database &db, int nr, const ObjSetFields &f)
{
    if (const EditError e = CheckObjSet(db, f)) throw db::DbError(e.text);
    db::Transaction t(db);
    const QVariant now = db::now();
    // A number of 0 or less, or one with no row, makes a new object, so a stale number stores the
    // set as a new one.
    const bool exists =
        nr > 0 && NzL(db.scalar(QStringLiteral("select count(*) from object where Nr=?"), {nr})) > 0;
    if (exists) {
        // An existing set gets only its article, name and date; group and type are written only
        // when the set is created, and the unit is always 1 then.
        db.execute(QStringLiteral("update object set Art=?, Name=?, dtchange=? where Nr=?"),
                   {f.Art, f.Name, now, nr});
    } else {
        nr = newObjectNr(db);
        db.execute(QStringLiteral("insert into object (Nr, Art, Name, Grp, Type, Unit, dtchange) "
                                  "values (?,?,?,?,?,1,?)"),
                   {nr, f.Art, f.Name, nrOrNull(f.Grp), nrOrNull(f.Type), now});
    }
    // Members are replaced wholesale, in list order.
    db.execute(QStringLiteral("delete from ObjSet where SetNr=?"), {nr});
    for (const SetMemberRow &m : f.Members)
        db.execute(QStringLiteral("insert into ObjSet (SetNr, itemnr, Kol, dtchange) values (?,?,?,?)"),
                   {nr, m.ItemNr, m.Kol, now});
    t.commit();
    return nr;
}

// ---- objects

bool ObjectTypeInfo::longLength() const
{
    return scene::IsLongLengthPieceType(Kind);
}

bool ObjectTypeInfo::base() const
{
    return Kind == scene::LlBase;
}

bool ObjectTypeInfo::railing() const
{
    return Kind == scene::LlRailing;
}

// An unknown type gives an info with only Nr set and every other field at its default.
ObjectTypeInfo ObjectType(db::Database &db, int type)
{
    ObjectTypeInfo info;
    info.Nr = type;
    auto rs =
        db.query(QStringLiteral("select Name, Type, cornertypenr, holdertypenr, jointtypenr, plugtypenr, "
                                "editobjectcolor, UnitOnly1 from objtype where Nr=? order by rowid limit 1"),
                 {type});
    if (rs->eof()) return info;
    info.Name = NzS(rs->value(0)).trimmed();
    info.Kind = int(NzL(rs->value(1)));
    info.CornerType = int(NzL(rs->value(2)));
    info.HolderType = int(NzL(rs->value(3)));
    info.JointType = int(NzL(rs->value(4)));
    info.PlugType = int(NzL(rs->value(5)));
    info.EditColor = flag(rs->value(6));
    info.UnitOnly1 = flag(rs->value(7));
    return info;
}

std::optional<ObjectFields> LoadObject(db::Database &db, int nr)
{
    // Columns are read by position below, so this column order must stay as it is.
    auto rs =
        db.query(QStringLiteral("select Art, Name, Grp, Type, Unit, InterChangeGroup, objnrcorner90, "
                                "objnrcorner135, objnrcorner225, objnrcorner270, objnrholder, objnrjoint, "
                                "objnrplug, defaultcolor, defaultcolornr, AloneColor, Template "
                                "from object where Nr=? order by rowid limit 1"),
                 {nr});
    if (rs->eof()) return std::nullopt;
    ObjectFields f;
    auto n = [&](int c) { return int(NzL(rs->value(c))); };
    f.Art = NzS(rs->value(0));
    f.Name = NzS(rs->value(1));
    f.Grp = n(2);
    f.Type = n(3);
    f.Unit = n(4);
    f.InterChangeGroup = n(5);
    // Columns 6 to 9 are the corner pieces for 90, 135, 225 and 270 degrees.
    for (int i = 0; i < 4; ++i)
        f.Corner[size_t(i)] = n(6 + i);
    f.Holder = n(10);
    f.Joint = n(11);
    f.Plug = n(12);
    // A NULL default colour leaves DefaultColor at its default; the colour number is read only
    // with a colour.
    if (!rs->value(13).isNull()) f.DefaultColor = {RgbValue(n(13)), n(14)};
    f.AloneColor = flag(rs->value(15));
    f.Template = n(16);
    f.Palettes = ObjectPalettes(db, nr);
    return f;
}

std::vector<EditorEntry> Units(db::Database &db, bool only1)
{
    // With only1 the list holds just unit 1.
    return entries(db,
                   only1 ? QStringLiteral("select Nr, Name from unit where Nr=1 order by Nr")
                         : QStringLiteral("select Nr, Name from unit order by Nr"),
                   {});
}

std::vector<int> InterChangeGroups(db::Database &db, int type)
{
    std::vector<int> groups;
    auto rs = db.query(QStringLiteral("select distinct InterChangeGroup from object where Type=? and "
                                      "InterChangeGroup>0 order by InterChangeGroup"),
                       {type});
    for (; !rs->eof(); rs->moveNext())
        groups.push_back(int(NzL(rs->value(0))));
    return groups;
}

// One above the highest group used for the type: with groups up to 3, the new one is 4.
int NewInterChangeGroup(db::Database &db, int type)
{
    return int(NzL(
               db.scalar(QStringLiteral("select max(InterChangeGroup) from object where Type=?"), {type}))) +
           1;
}

EditError CheckObject(db::Database &db, const ObjectFields &f)
{
    // Checks run in order and the first failure is returned, each with the control to focus.
    if (f.Art.trimmed().isEmpty()) return {QStringLiteral("Не указан артикул"), "tArt"};
    if (f.Art.size() > ObjArtLength) return tooLong(QStringLiteral("Артикул"), ObjArtLength, "tArt");
    if (f.Name.trimmed().isEmpty()) return {QStringLiteral("Необходимо ввести наименование"), "tName"};
    if (f.Name.size() > ObjNameLength) return tooLong(QStringLiteral("Наименование"), ObjNameLength, "tName");
    if (f.Unit <= 0) return {QStringLiteral("Необходимо выбрать единицу измерения"), "cUnit"};
    const ObjectTypeInfo type = ObjectType(db, f.Type);
    // Types marked UnitOnly1 accept unit 1 only, with the same message as no unit at all.
    if (type.UnitOnly1 && f.Unit != 1)
        return {QStringLiteral("Необходимо выбрать единицу измерения"), "cUnit"};
    // A railing turns corners and hangs on holders: it cannot be drawn without either.
    if (type.railing() && type.CornerType > 0 && f.Corner[0] <= 0)
        return {QStringLiteral("Необходимо выбрать поворотный элемент"), "cbCorner90"};
    if (type.railing() && type.HolderType > 0 && f.Holder <= 0)
        return {QStringLiteral("Необходимо выбрать держатель"), "cbHolder"};
    return {};
}

int StoreObject(db::Database &db, int nr, const ObjectFields &f)
{
    if (const EditError e = CheckObject(db, f)) throw db::DbError(e.text);
    db::Transaction t(db);
    const QVariant now = db::now();
    // As in StoreObjSet, a missing row makes a new object with a fresh number.
    const bool exists =
        nr > 0 && NzL(db.scalar(QStringLiteral("select count(*) from object where Nr=?"), {nr})) > 0;
    if (!exists) {
        nr = newObjectNr(db);
        // A new row gets only its number, group, type and flags; the update below fills the rest,
        // so new and existing objects share one write.
        db.execute(
            QStringLiteral("insert into object (Nr, Grp, Type, NeedReCalc, Deleted) values (?,?,?,?,?)"),
            {nr, nrOrNull(f.Grp), nrOrNull(f.Type), false, false});
    }
    // A negative colour stores both the colour and its number as NULL.
    const bool none = f.DefaultColor.Color < 0;
    db.execute(QStringLiteral("update object set Art=?, Name=?, Unit=?, InterChangeGroup=?, objnrcorner90=?, "
                              "objnrcorner135=?, objnrcorner225=?, objnrcorner270=?, objnrholder=?, "
                              "objnrjoint=?, objnrplug=?, defaultcolor=?, defaultcolornr=?, AloneColor=?, "
                              "dtchange=? where Nr=?"),
               {f.Art, f.Name, f.Unit, f.InterChangeGroup, nrOrNull(f.Corner[0]), nrOrNull(f.Corner[1]),
                nrOrNull(f.Corner[2]), nrOrNull(f.Corner[3]), nrOrNull(f.Holder), nrOrNull(f.Joint),
                nrOrNull(f.Plug), none ? QVariant() : QVariant(f.DefaultColor.Color),
                none ? QVariant() : QVariant(f.DefaultColor.ColorNr), f.AloneColor, now, nr});
    // Palettes are written in the same transaction, so they commit together with the object.
    WriteObjectPalettes(db, nr, f.Palettes);
    t.commit();
    return nr;
}

// ---- suite makets

std::vector<SuitePaletteList> SuitePaletteSlots()
{
    // Seven slots, parts f, m, e and g with their cup groups; -1 stands for no cup group, which
    // LoadSuite reads from a NULL CupGroup and StoreSuite writes back as NULL.
    return {{"f", 0, {}}, {"f", 1, {}}, {"m", 0, {}}, {"m", 1, {}},
            {"m", 2, {}}, {"e", 0, {}}, {"g", -1, {}}};
}

std::optional<SuiteFields> LoadSuite(db::Database &db, int nr)
{
    // Columns are read by name, so the select takes every column.
    auto rs = db.query(QStringLiteral("select * from suite where Nr=? order by rowid limit 1"), {nr});
    if (rs->eof()) return std::nullopt;
    auto v = [&](const char *field) { return rs->value(QString::fromLatin1(field)); };
    auto n = [&](const char *field) { return int(NzL(v(field))); };
    auto m = [&](const char *color, const char *number) {
        return MaterialColor{RgbValue(n(color)), n(number)};
    };
    auto t = [&](const char *field) { return NzS(v(field)); };
    SuiteFields s;
    s.Name = t("Name");
    s.Front = m("FrontColor", "FrontColorNr");
    s.Frame = m("FrameColor", "FrameColorNr");
    s.Fil = m("FilColor", "FilColorNr");
    s.FilColorEqFrontColor = flag(v("FilColorEqFrontColor"));
    s.FrameColorEqFrontColor = flag(v("FrameColorEqFrontColor"));
    s.GlassNr = n("GlassNr");
    s.FrontCgGlass = m("FrontColorCgGlass", "FrontColorNrCgGlass");
    s.FrameCgGlass = m("FrameColorCgGlass", "FrameColorNrCgGlass");
    s.FrameCgOpen = m("FrameColorCgOpen", "FrameColorNrCgOpen");
    s.FrameColorEqFrontColorCgGlass = flag(v("FrameColorEqFrontColorCgGlass"));
    s.GlassFrontAsEntire = flag(v("GlassFrontAsEntire"));
    s.GlassFrameAsEntire = flag(v("GlassFrameAsEntire"));
    s.OpenFrameAsEntire = flag(v("OpenFrameAsEntire"));
    s.OpenFrameAsGlass = flag(v("OpenFrameAsGlass"));
    s.TableDesk = m("TableDeskColor", "TableDeskColornr");
    s.dhandlebig = n("dhandlebig");
    s.dhandlelittle = n("dhandlelittle");
    s.hndFront = n("hndFront");
    s.hndFrontWthInsert = n("hndFrontWthInsert");
    s.hndDrawer = n("hndDrawer");
    s.DhHLeft = n("DhHLeft");
    s.DhVLeft = n("DhVLeft");
    s.DhHTop = n("DhHTop");
    s.DhVTop = n("DhVTop");
    s.DhHCenter = flag(v("DhHCenter"));
    s.DhVCenter = flag(v("DhVCenter"));
    s.TxtFront = t("TxtFront");
    s.TxtFrame = t("TxtFrame");
    s.TxtBottomPlinth = t("TxtBottomPlinth");
    s.TxtMiddlePlinth = t("TxtMiddlePlinth");
    s.TxtTopPlinth = t("TxtTopPlinth");
    s.TxtShelf = t("TxtShelf");
    s.TxtTableDesk = t("TxtTableDesk");

    auto p = db.query(
        QStringLiteral("select Part, CupGroup, Palette from SuitePalette where Suite=? order by rowid"),
        {nr});
    // Each row joins the list for its part, in lower case, and cup group; a pair not yet in
    // s.Palettes gets a new list, and a palette already in its list is skipped.
    for (; !p->eof(); p->moveNext()) {
        const QString part = NzS(p->value(0)).toLower();
        const int group = p->value(1).isNull() ? -1 : int(NzL(p->value(1)));
        const int palette = int(NzL(p->value(2)));
        auto slot = std::find_if(s.Palettes.begin(), s.Palettes.end(), [&](const SuitePaletteList &l) {
            return l.Part == part && l.CupGroup == group;
        });
        if (slot == s.Palettes.end()) s.Palettes.push_back({part, group, {}}), slot = s.Palettes.end() - 1;
        if (std::find(slot->Palettes.begin(), slot->Palettes.end(), palette) == slot->Palettes.end())
            slot->Palettes.push_back(palette);
    }
    return s;
}

std::vector<EditorEntry> FacadeDesigns(db::Database &db)
{
    return entries(db, QStringLiteral("select Nr, Name from hndFront where Nr>0 order by Name, Nr"), {});
}

std::vector<EditorEntry> DoorHandles(db::Database &db)
{
    return entries(db, QStringLiteral("select Nr, Art, Name from object where Type=? order by Name, Nr"),
                   {int(scene::KindHandle)});
}

EditError CheckSuite(const SuiteFields &s)
{
    if (s.Name.trimmed().isEmpty()) return {QStringLiteral("Необходимо ввести наименование"), "tName"};
    if (s.Name.size() > SuiteNameLength)
        return tooLong(QStringLiteral("Наименование"), SuiteNameLength, "tName");
    // The seven texts are checked in this order, and the first too long is reported with its
    // control.
    const std::pair<const QString *, const char *> texts[] = {{&s.TxtFront, "tTxtFront"},
                                                              {&s.TxtFrame, "tTxtFrame"},
                                                              {&s.TxtBottomPlinth, "tTxtBottomPlinth"},
                                                              {&s.TxtMiddlePlinth, "tTxtMiddlePlinth"},
                                                              {&s.TxtTopPlinth, "tTxtTopPlinth"},
                                                              {&s.TxtShelf, "tTxtShelf"},
                                                              {&s.TxtTableDesk, "tTxtTableDesk"}};
    for (const auto &[text, field] : texts)
        if (text->size() > SuiteTextLength)
            return tooLong(QStringLiteral("Текст описания"), SuiteTextLength, QString::fromLatin1(field));
    return {};
}

int StoreSuite(db::Database &db, int nr, const SuiteFields &s, QStringList *warnings)
{
    if (const EditError e = CheckSuite(s)) throw db::DbError(e.text);
    db::Transaction t(db);
    const bool exists =
        nr > 0 && NzL(db.scalar(QStringLiteral("select count(*) from suite where Nr=?"), {nr})) > 0;
    // A new suite row is inserted with only its number; the single update below writes every
    // field.
    if (!exists) {
        nr = int(db.newKey(QStringLiteral("suite")));
        db.execute(QStringLiteral("insert into suite (Nr) values (?)"), {nr});
    }
    // Each pair becomes one "field=?" with its value in the same position, and nr is bound last
    // for the where clause.
    const std::vector<std::pair<const char *, QVariant>> fields = {
        {"Name", s.Name},
        {"FrontColor", s.Front.Color},
        {"FrontColorNr", s.Front.ColorNr},
        {"FrameColor", s.Frame.Color},
        {"FrameColorNr", s.Frame.ColorNr},
        {"FilColor", s.Fil.Color},
        {"FilColorNr", s.Fil.ColorNr},
        {"FilColorEqFrontColor", s.FilColorEqFrontColor},
        {"FrameColorEqFrontColor", s.FrameColorEqFrontColor},
        {"GlassNr", s.GlassNr},
        {"FrontColorCgGlass", s.FrontCgGlass.Color},
        {"FrontColorNrCgGlass", s.FrontCgGlass.ColorNr},
        {"FrameColorCgGlass", s.FrameCgGlass.Color},
        {"FrameColorNrCgGlass", s.FrameCgGlass.ColorNr},
        {"FrameColorCgOpen", s.FrameCgOpen.Color},
        {"FrameColorNrCgOpen", s.FrameCgOpen.ColorNr},
        {"FrameColorEqFrontColorCgGlass", s.FrameColorEqFrontColorCgGlass},
        {"GlassFrontAsEntire", s.GlassFrontAsEntire},
        {"GlassFrameAsEntire", s.GlassFrameAsEntire},
        {"OpenFrameAsEntire", s.OpenFrameAsEntire},
        {"OpenFrameAsGlass", s.OpenFrameAsGlass},
        {"TableDeskColor", s.TableDesk.Color},
        {"TableDeskColornr", s.TableDesk.ColorNr},
        {"dhandlebig", nrOrNull(s.dhandlebig)},
        {"dhandlelittle", nrOrNull(s.dhandlelittle)},
        {"hndFront", s.hndFront},
        {"hndFrontWthInsert", s.hndFrontWthInsert},
        {"hndDrawer", s.hndDrawer},
        {"DhHLeft", s.DhHLeft},
        {"DhVLeft", s.DhVLeft},
        {"DhHTop", s.DhHTop},
        {"DhVTop", s.DhVTop},
        {"DhHCenter", s.DhHCenter},
        {"DhVCenter", s.DhVCenter},
        {"TxtFront", s.TxtFront},
        {"TxtFrame", s.TxtFrame},
        {"TxtBottomPlinth", s.TxtBottomPlinth},
        {"TxtMiddlePlinth", s.TxtMiddlePlinth},
        {"TxtTopPlinth", s.TxtTopPlinth},
        {"TxtShelf", s.TxtShelf},
        {"TxtTableDesk", s.TxtTableDesk},
        {"dtchange", db::now()},
    };
    QStringList sets;
    QVariantList values;
    for (const auto &[field, value] : fields) {
        sets << QString::fromLatin1(field) + QStringLiteral("=?");
        values << value;
    }
    values << nr;
    db.execute(QStringLiteral("update suite set %1 where Nr=?").arg(sets.join(',')), values);

    // Palette rows are replaced wholesale from the slots in order.
    db.execute(QStringLiteral("delete from SuitePalette where Suite=?"), {nr});
    QSet<int> reported;
    for (const SuitePaletteList &list : s.Palettes)
        for (int palette : list.Palettes) {
            // A palette that no longer exists is skipped and, when warnings is given, reported
            // once however many slots name it: palette 12 missing from two slots gives one
            // warning.
            if (!FindPalette(db, palette)) {
                if (warnings && !reported.contains(palette))
                    warnings->append(QStringLiteral("Палитра № %1 не найдена").arg(palette));
                reported.insert(palette);
                continue;
            }
            db.execute(
                QStringLiteral("insert into SuitePalette (Suite, Part, Palette, CupGroup) values (?,?,?,?)"),
                {nr, list.Part, palette, list.CupGroup < 0 ? QVariant() : QVariant(list.CupGroup)});
        }
    t.commit();
    return nr;
}

} // namespace catalogue
