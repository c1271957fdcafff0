/*
 * Declares the database layout as data. buildSchema fills a list of tables, each with ordered
 * fields and logical indexes, and schema keeps that list for the life of the program. findTable
 * looks a table up by name regardless of case, and startupCursors lists the tables in opening
 * order with the index each cursor starts on. createStatements turns one table into CREATE TABLE
 * and CREATE INDEX text through sqlType, quoteName and physicalIndexName; field sizes stay in
 * FieldDef and do not enter that text.
 */
#include "schema.h"

namespace db
{

namespace
{

using F = FieldType;

// Size defaults to 0; only SuitePalette.Part, with 1, and the orders fields Name, addr and phone,
// with 50, give one.
FieldDef fd(const char *name, FieldType type, int size = 0)
{
    return FieldDef{QString::fromLatin1(name), type, size};
}

// Indexes are non-unique unless asked, and only the two orders indexes pass true. The order of
// names in the list is the key order.
IndexDef ix(const char *name, std::initializer_list<const char *> fields, bool unique = false)
{
    IndexDef def;
    def.name = QString::fromLatin1(name);
    def.unique = unique;
    for (const char *f : fields)
        def.fields << QString::fromLatin1(f);
    return def;
}

// Adds a run of fields of one type: several names share a type in most tables.
void addAll(std::vector<FieldDef> &to, FieldType type, std::initializer_list<const char *> names)
{
    // Names are appended in the given order, which becomes their column order in the created
    // table.
    for (const char *n : names)
        to.push_back(fd(n, type));
}

std::vector<TableDef> buildSchema()
{
    std::vector<TableDef> s;
    // The returned reference points into s and is good only until the next table call, since
    // push_back may move the elements. Each block below is finished with t before the next call.
    auto table = [&s](const char *name) -> TableDef & {
        // Fields and indexes start empty. A block that assigns a whole list must do so before any
        // addAll on the same table, or the appended fields would be replaced.
        s.push_back(TableDef{QString::fromLatin1(name), {}, {}});
        return s.back();
    };

    // --- settings
    {
        TableDef &t = table("defaults");
        // Neither defaults nor setup declares an index, so createStatements emits only their
        // tables and their startup cursors name no index.
        addAll(t.fields, F::Double, {"roomlen", "roomwid", "roomhei"});
        addAll(t.fields, F::Long, {"WallColor", "FloorColor"});
        t.fields.push_back(fd("nrpricelist", F::Integer));
    }
    {
        TableDef &t = table("setup");
        addAll(t.fields, F::Single, {"Dollar", "Euro"});
        addAll(t.fields, F::Text, {"ExpFileName", "ExpFileName1c", "ImpFileName"});
        t.fields.push_back(fd("filialnr", F::Number));
        t.fields.push_back(fd("filialname", F::Text));
    }

    // --- catalogue
    {
        TableDef &t = table("objtype");
        // objtype ends with 19 columns: the seven listed here, six Flag, five Long and dtchange.
        t.fields = {fd("Nr", F::Long),   fd("Name", F::Text),    fd("Parent", F::Long), fd("Ord", F::Integer),
                    fd("Type", F::Byte), fd("Part", F::Integer), fd("Color", F::Long)};
        addAll(t.fields, F::Flag,
               {"joined2suites", "HaveNotPrices", "unvisibleinlist", "visibleinsetup", "editobjectcolor",
                "UnitOnly1"});
        addAll(t.fields, F::Long, {"cornertypenr", "holdertypenr", "jointtypenr", "plugtypenr", "settypenr"});
        t.fields.push_back(fd("dtchange", F::Date));
        // The order index sorts by Parent, then by Ord within each Parent.
        t.indexes = {ix("nr", {"Nr"}), ix("order", {"Parent", "Ord"})};
    }
    {
        TableDef &t = table("object");
        t.fields = {fd("Nr", F::Long),           fd("Art", F::Text),
                    fd("Name", F::Text),         fd("Type", F::Long),
                    fd("Grp", F::Long),          fd("Model", F::Integer),
                    fd("Unit", F::Byte),         fd("Ord", F::Integer),
                    fd("Template", F::Long),     fd("InterChangeGroup", F::Integer),
                    fd("defaultcolor", F::Long), fd("defaultcolornr", F::Long),
                    fd("AloneColor", F::Flag)};
        addAll(t.fields, F::Long,
               {"objnrcorner90", "objnrcorner135", "objnrcorner225", "objnrcorner270", "objnrholder",
                "objnrjoint", "objnrplug"});
        addAll(t.fields, F::Flag, {"NeedReCalc", "Deleted"});
        t.fields.push_back(fd("dtchange", F::Date));
        // object carries five indexes; its startup cursor opens on gname, which keys Name within
        // Grp.
        t.indexes = {ix("gname", {"Grp", "Name"}), ix("nr", {"Nr"}), ix("art", {"Art"}),
                     ix("template", {"Template"}), ix("grptypemodel", {"Grp", "Type", "Model"})};
    }
    {
        TableDef &t = table("ObjGroup");
        t.fields = {fd("Nr", F::Long), fd("Name", F::Text), fd("Art", F::Text), fd("Suite", F::Integer),
                    fd("InGroup", F::Long)};
        // Grp, Type and Ord are Number here, so sqlType stores them as REAL, unlike the INTEGER
        // Nr.
        addAll(t.fields, F::Number, {"Grp", "Type", "Ord"});
        addAll(t.fields, F::Long, {"Template", "TemplateGrp"});
        addAll(t.fields, F::Flag, {"ObjByTemplate", "dynamicarts", "Deleted"});
        t.fields.push_back(fd("dtchange", F::Date));
        t.indexes = {ix("name", {"Name"}), ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("typetree");
        t.fields = {fd("Nr", F::Long), fd("Parent", F::Long), fd("Name", F::Text)};
        // typetree has no dtchange column; its pname index keys Name within Parent.
        t.indexes = {ix("pname", {"Parent", "Name"}), ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("ObjSet");
        // ObjSet has no Nr field; its two indexes reach rows by SetNr or by itemnr.
        t.fields = {fd("SetNr", F::Long), fd("itemnr", F::Long), fd("Kol", F::Single),
                    fd("dtchange", F::Date)};
        t.indexes = {ix("setnr", {"SetNr"}), ix("itemnr", {"itemnr"})};
    }
    {
        TableDef &t = table("AccGroup");
        t.fields = {fd("Nr", F::Long), fd("Name", F::Text)};
        t.indexes = {ix("name", {"Name"}), ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("unit");
        // unit.Nr is a Byte, which is still an INTEGER column.
        t.fields = {fd("Nr", F::Byte), fd("Name", F::Text)};
        t.indexes = {ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("Prop");
        t.fields = {fd("Nr", F::Long), fd("pname", F::Text), fd("Name", F::Text)};
        t.indexes = {ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("suite");
        // suite is built from runs of one type in turn, and the push order here is the column
        // order of the created table.
        t.fields = {fd("Nr", F::Integer), fd("Name", F::Text)};
        addAll(t.fields, F::Long,
               {"FrontColor", "FrontColorNr", "FrameColor", "FrameColorNr", "FilColor", "FilColorNr"});
        addAll(t.fields, F::Flag,
               {"FilColorEqFrontColor", "FrameColorEqFrontColor", "FrameColorEqFrontColorCgGlass"});
        t.fields.push_back(fd("GlassNr", F::Long));
        addAll(t.fields, F::Long,
               {"FrontColorCgGlass", "FrontColorNrCgGlass", "FrameColorCgGlass", "FrameColorNrCgGlass",
                "FrameColorCgOpen", "FrameColorNrCgOpen"});
        addAll(t.fields, F::Flag,
               {"GlassFrontAsEntire", "GlassFrameAsEntire", "OpenFrameAsEntire", "OpenFrameAsGlass"});
        addAll(t.fields, F::Long, {"TableDeskColor", "TableDeskColornr", "dhandlebig", "dhandlelittle"});
        addAll(t.fields, F::Integer,
               {"hndFront", "hndFrontWthInsert", "hndDrawer", "DhHLeft", "DhVLeft", "DhHTop", "DhVTop"});
        addAll(t.fields, F::Flag, {"DhHCenter", "DhVCenter"});
        addAll(t.fields, F::Text,
               {"TxtFront", "TxtFrame", "TxtBottomPlinth", "TxtMiddlePlinth", "TxtTopPlinth", "TxtShelf",
                "TxtTableDesk"});
        t.fields.push_back(fd("dtchange", F::Date));
        t.indexes = {ix("nr", {"Nr"}), ix("name", {"Name"})};
    }
    {
        TableDef &t = table("SuitePalette");
        // Part is Text of size 1, and the suitepart index keys it after Suite.
        t.fields = {fd("Suite", F::Integer), fd("Part", F::Text, 1), fd("Palette", F::Integer),
                    fd("CupGroup", F::Byte)};
        t.indexes = {ix("suitepart", {"Suite", "Part"})};
    }

    // --- models
    {
        TableDef &t = table("objmodel");
        // objmodel's Nr is Integer, unlike the Long Nr of most tables; both map to INTEGER.
        t.fields = {fd("Nr", F::Integer), fd("Name", F::Text), fd("Type", F::Byte)};
        addAll(t.fields, F::Double, {"Width", "Height", "Depth", "PlaceHeight"});
        t.fields.push_back(fd("orientation", F::Byte));
        addAll(t.fields, F::Integer, {"dLeft", "dRight", "dBack"});
        t.fields.push_back(fd("xfile", F::Text));
        t.fields.push_back(fd("XFileDtChange", F::Date));
        addAll(t.fields, F::Double,
               {"llAddLen2Corner", "llCornerInnerRadius", "llCornerShoulderLen", "llHolderLen",
                "llHolderThickness", "llHolderTubeDiameter", "llHolderTubeLen", "llIntervalHolderFromBegin",
                "llLegHeight", "llMaxDistBetwHoldersOrLeggs"});
        t.fields.push_back(fd("llMetal", F::Flag));
        t.fields.push_back(fd("dtchange", F::Date));
        t.indexes = {ix("nr", {"Nr"}), ix("name", {"Name"})};
    }
    {
        TableDef &t = table("ObjModelPart");
        // Type, insertion and dhandletype are Number, stored as REAL, while s0 to s3 and ColorAs
        // are Byte.
        t.fields = {fd("Model", F::Integer), fd("Type", F::Number)};
        addAll(t.fields, F::Single,
               {"X", "Y", "Z", "Width", "Height", "Depth", "Angle", "Radius", "a0", "a1", "a2", "a3", "r0",
                "r1", "r2", "r3"});
        addAll(t.fields, F::Byte, {"s0", "s1", "s2", "s3", "ColorAs"});
        t.fields.push_back(fd("rotx", F::Flag));
        t.fields.push_back(fd("insertion", F::Number));
        t.fields.push_back(fd("UnsizableByWidth", F::Flag));
        t.fields.push_back(fd("dhandletype", F::Number));
        addAll(t.fields, F::Integer, {"dhposx", "dhposy"});
        t.fields.push_back(fd("dhovert", F::Flag));
        t.indexes = {ix("model", {"Model"})};
    }
    {
        // Texture coordinates of a mesh's faces; kept for the file layout, nothing reads it yet.
        TableDef &t = table("ObjUVFace");
        t.fields = {fd("Model", F::Integer), fd("Face", F::Long), fd("Vertex", F::Integer),
                    fd("U", F::Single), fd("V", F::Single)};
        t.indexes = {ix("model", {"Model"})};
    }
    {
        TableDef &t = table("ObjLine");
        t.fields = {fd("Model", F::Integer), fd("Side", F::Byte)};
        // ObjLine has no own number; modelside keys Side within Model.
        addAll(t.fields, F::Single, {"StX", "StY", "enx", "eny"});
        t.indexes = {ix("modelside", {"Model", "Side"})};
    }
    {
        TableDef &t = table("ObjXModelNC");
        // ObjXModelNC declares only the model index, used by its startup cursor.
        t.fields = {fd("Model", F::Integer), fd("xNamedColor", F::Integer), fd("xColor", F::Long)};
        t.indexes = {ix("model", {"Model"})};
    }
    {
        TableDef &t = table("XNamedColor");
        // XNamedColor is indexed both by nr and by name; its startup cursor opens on nr.
        t.fields = {fd("Nr", F::Long), fd("Name", F::Text), fd("dtchange", F::Date)};
        t.indexes = {ix("nr", {"Nr"}), ix("name", {"Name"})};
    }
    {
        TableDef &t = table("XNColorDefault");
        // The objectgrp index keys isGrp after object.
        t.fields = {fd("object", F::Integer), fd("isGrp", F::Flag), fd("xNamedColor", F::Long),
                    fd("xRealColor", F::Long), fd("ColorNr", F::Long)};
        t.indexes = {ix("objectgrp", {"object", "isGrp"})};
    }

    // --- materials
    {
        TableDef &t = table("palette");
        t.fields = {fd("Nr", F::Long), fd("Name", F::Text), fd("Type", F::Number), fd("dtchange", F::Date)};
        // The typename index sorts palettes by Name within Type and is the one the startup cursor
        // uses.
        t.indexes = {ix("typename", {"Type", "Name"}), ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("palcolor");
        // palcolor is opened at start on palettename, which keys Name within Palette.
        t.fields = {fd("Nr", F::Long),  fd("Palette", F::Integer), fd("Name", F::Text),
                    fd("Art", F::Text), fd("Color", F::Long),      fd("dtchange", F::Date)};
        t.indexes = {ix("palettename", {"Palette", "Name"}), ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("ObjPalette");
        // ObjPalette's only index is object, and its startup cursor opens on it.
        t.fields = {fd("object", F::Long), fd("Palette", F::Long), fd("dtchange", F::Date)};
        t.indexes = {ix("object", {"object"})};
    }

    // --- facades, handles, worktop processing
    {
        TableDef &t = table("hndFront");
        t.fields = {fd("Nr", F::Long), fd("Name", F::Text)};
        // hndFront holds six Single measurements, one Flag, four Integer fields and dtchange after
        // Nr and Name.
        addAll(t.fields, F::Single,
               {"dLeft", "dTop", "DepthFil", "HeightFil", "HeightCenterFil", "dCenterFil"});
        t.fields.push_back(fd("havecenterfil", F::Flag));
        addAll(t.fields, F::Integer, {"FixHorVxsStart", "FixHorVxsEnd", "FixVerVxsStart", "FixVerVxsEnd"});
        t.fields.push_back(fd("dtchange", F::Date));
        t.indexes = {ix("nr", {"Nr"}), ix("name", {"Name"})};
    }
    {
        TableDef &t = table("CutterPath");
        // CutterPath has no separate point number, so several rows may share one Nr; the nr index
        // is not unique.
        t.fields = {fd("Nr", F::Integer), fd("X", F::Single), fd("Y", F::Single), fd("dtchange", F::Date)};
        t.indexes = {ix("nr", {"Nr"})};
    }
    {
        // DHandleType declares no index, so createStatements gives it only CREATE TABLE and its
        // startup cursor names none.
        TableDef &t = table("DHandleType");
        t.fields = {fd("Nr", F::Long), fd("Name", F::Text)};
    }
    {
        TableDef &t = table("hnddesk");
        // hnddesk has 15 columns: Nr, four Byte and ten Single.
        t.fields = {fd("Nr", F::Long)};
        addAll(t.fields, F::Byte, {"s0", "s1", "s2", "s3"});
        addAll(t.fields, F::Single,
               {"a0", "a1", "a2", "a3", "r0", "r1", "r2", "r3", "MinLength", "MinWidth"});
        t.indexes = {ix("nr", {"Nr"})};
    }
    {
        // Worktop kinds; opened at start, no reader depends on its fields.
        TableDef &t = table("desk");
        t.fields = {fd("Nr", F::Long), fd("Name", F::Text), fd("Depth", F::Single),
                    fd("Thickness", F::Single)};
        t.indexes = {ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("border");
        t.fields = {fd("Nr", F::Long), fd("Name", F::Text)};
        // border declares two indexes, yet its startup cursor names none.
        t.indexes = {ix("name", {"Name"}), ix("nr", {"Nr"})};
    }

    // --- prices
    {
        TableDef &t = table("pricegroup");
        // pricegroup's startup cursor opens on ord, so groups come sorted by Ord.
        t.fields = {fd("Nr", F::Integer), fd("Name", F::Text), fd("Ord", F::Integer), fd("Deleted", F::Flag),
                    fd("BPGnr", F::Integer)};
        addAll(t.fields, F::Number, {"BPGproc1", "BPGproc2", "BPGproc3", "BPGproc4"});
        t.indexes = {ix("ord", {"Ord"}), ix("nr", {"Nr"})};
    }
    {
        TableDef &t = table("price");
        t.fields = {fd("pricegroup", F::Integer), fd("object", F::Long), fd("Price", F::Single),
                    fd("CurrencyType", F::Byte), fd("dtchange", F::Date)};
        // pgobj keys object within pricegroup; it is not unique, so a pair may repeat.
        t.indexes = {ix("pgobj", {"pricegroup", "object"})};
    }
    // addition and discount get the same four fields and two indexes, one table per pass with the
    // name taken from the list.
    for (const char *name : {"addition", "discount"}) {
        TableDef &t = table(name);
        t.fields = {fd("Nr", F::Integer), fd("Name", F::Text), fd("Rate", F::Number), fd("Grp", F::Integer)};
        t.indexes = {ix("nr", {"Nr"}), ix("groupname", {"Grp", "Name"})};
    }

    // --- people
    {
        TableDef &t = table("trader");
        t.fields = {fd("Nr", F::Integer), fd("Name", F::Text), fd("Deleted", F::Flag)};
        t.indexes = {ix("nr", {"Nr"}), ix("name", {"Name"})};
    }

    // --- orders
    {
        TableDef &t = table("orders");
        t.fields = {fd("Nr", F::Long),           fd("Num", F::Long),       fd("Dat", F::Date),
                    fd("DeliveryDate", F::Date), fd("Name", F::Text, 50),  fd("addr", F::Text, 50),
                    fd("phone", F::Text, 50),    fd("trader", F::Integer), fd("PriceListNr", F::Integer),
                    fd("ready", F::Flag),        fd("Dollar", F::Single),  fd("Euro", F::Single)};
        // The loop gives add1, add1rate and add1sum, and so on up to add3sum: nine fields. The
        // next loop gives the same nine for dis, so orders has 12 + 9 + 9 + 2 + 1 = 33 columns.
        for (const char *sec : {"1", "2", "3"}) {
            const QString n = QString::fromLatin1(sec);
            // FieldDef is built directly because the name is a composed QString, which fd, taking
            // a C string, does not accept.
            t.fields.push_back(FieldDef{QStringLiteral("add") + n, F::Integer, 0});
            t.fields.push_back(FieldDef{QStringLiteral("add") + n + QStringLiteral("rate"), F::Single, 0});
            t.fields.push_back(FieldDef{QStringLiteral("add") + n + QStringLiteral("sum"), F::Double, 0});
        }
        for (const char *sec : {"1", "2", "3"}) {
            const QString n = QString::fromLatin1(sec);
            t.fields.push_back(FieldDef{QStringLiteral("dis") + n, F::Integer, 0});
            t.fields.push_back(FieldDef{QStringLiteral("dis") + n + QStringLiteral("rate"), F::Single, 0});
            t.fields.push_back(FieldDef{QStringLiteral("dis") + n + QStringLiteral("sum"), F::Double, 0});
        }
        addAll(t.fields, F::Long, {"WallColor", "FloorColor"});
        t.fields.push_back(fd("CntObjects", F::Integer));
        // Two orders never share a key or a number: a store would take over the other's rows.
        t.indexes = {ix("num", {"Num"}, true), ix("nr", {"Nr"}, true)};
    }
    {
        TableDef &t = table("OrderItem");
        t.fields = {fd("OrderNr", F::Long),      fd("Side", F::Byte),    fd("Art", F::Text),
                    fd("Amnt", F::Single),       fd("Price", F::Single), fd("AddSum", F::Single),
                    fd("CurrencyType", F::Byte), fd("Unit", F::Byte)};
        // Width, Height and Depth are Double here, while Amnt and the money fields are Single.
        addAll(t.fields, F::Double, {"Width", "Height", "Depth"});
        t.fields.push_back(fd("LeftRight", F::Byte));
        t.fields.push_back(fd("Special", F::Flag));
        t.fields.push_back(fd("CntLeggs", F::Number));
        t.fields.push_back(fd("Note", F::Text));
        t.indexes = {ix("order", {"OrderNr"})};
    }
    {
        TableDef &t = table("OrderObj");
        t.fields = {fd("OrderNr", F::Long), fd("object", F::Long), fd("Type", F::Number)};
        addAll(t.fields, F::Integer, {"X", "Y", "Z"});
        t.fields.push_back(fd("Angle", F::Single));
        addAll(t.fields, F::Double, {"Width", "Height", "Depth", "PlaceHeight"});
        t.fields.push_back(fd("Price", F::Single));
        t.fields.push_back(fd("CurrencyType", F::Byte));
        t.fields.push_back(fd("AddSum", F::Single));
        addAll(t.fields, F::Text, {"AddNote", "Note", "Art"});
        t.fields.push_back(fd("Unit", F::Byte));
        addAll(t.fields, F::Integer, {"GrpInd", "InnerNr"});
        t.fields.push_back(fd("ChangedLR", F::Flag));
        addAll(t.fields, F::Long,
               {"colorfront", "colorfrontnr", "ColorFrontWthGlass", "ColorFrontNrWthGlass", "ColorFil",
                "ColorFilNr", "colordesk", "colordesknr", "GlassNr", "dhandlebig", "dhandlelittle"});
        addAll(t.fields, F::Single, {"dHandleBigPrice", "dHandleLittlePrice"});
        t.indexes = {ix("order", {"OrderNr"})};
    }
    {
        TableDef &t = table("OrderWP");
        // OrderWP, OrderWPcoord, OrderObj and OrderItem index OrderNr alone.
        t.fields = {fd("OrderNr", F::Long), fd("Nr", F::Long), fd("Height", F::Double)};
        t.indexes = {ix("order", {"OrderNr"})};
    }
    {
        TableDef &t = table("OrderWPcoord");
        t.fields = {fd("OrderNr", F::Long), fd("OrderWP", F::Long)};
        addAll(t.fields, F::Double, {"StX", "StZ", "enx", "EnZ"});
        t.indexes = {ix("order", {"OrderNr"})};
    }
    {
        // OrderDesk, OrderFasade, OrderLlPiece and OrderXObjlNC key orderobj within OrderNr.
        TableDef &t = table("OrderDesk");
        t.fields = {fd("OrderNr", F::Long), fd("orderobj", F::Long)};
        addAll(t.fields, F::Byte, {"s0", "s1", "s2", "s3"});
        addAll(t.fields, F::Single, {"a0", "a1", "a2", "a3", "r0", "r1", "r2", "r3"});
        t.indexes = {ix("ordernr", {"OrderNr", "orderobj"})};
    }
    {
        TableDef &t = table("OrderFasade");
        t.fields = {fd("OrderNr", F::Long), fd("orderobj", F::Long), fd("Part", F::Integer),
                    fd("FrontNr", F::Long), fd("Color", F::Long),    fd("ColorNr", F::Long)};
        t.indexes = {ix("ordernr", {"OrderNr", "orderobj"})};
    }
    {
        TableDef &t = table("OrderLlPiece");
        t.fields = {fd("OrderNr", F::Long), fd("orderobj", F::Long), fd("PieceLen", F::Double)};
        t.indexes = {ix("orderobj", {"OrderNr", "orderobj"})};
    }
    {
        TableDef &t = table("OrderXObjlNC");
        t.fields = {fd("OrderNr", F::Long), fd("orderobj", F::Long), fd("xNamedColor", F::Long),
                    fd("xRealColor", F::Long), fd("ColorNr", F::Long)};
        t.indexes = {ix("ordernr", {"OrderNr", "orderobj"})};
    }

    // --- exchange bookkeeping
    {
        TableDef &t = table("deletes");
        // deletes declares no index; LogDeletion only appends to it.
        t.fields = {fd("Nr", F::Long), fd("TableNr", F::Number), fd("dtchange", F::Date)};
    }
    {
        TableDef &t = table("DeletesTable");
        // DeletesTable.Nr is a Byte and is copied into deletes.TableNr; LogDeletion seeks it by
        // lower-cased Name through the name index.
        t.fields = {fd("Nr", F::Byte), fd("Name", F::Text)};
        t.indexes = {ix("name", {"Name"}), ix("nr", {"Nr"})};
    }
    return s;
}

} // namespace

const std::vector<TableDef> &schema()
{
    // Built on the first call and kept in the static, so pointers returned by findTable stay valid
    // until exit; C++ makes this first initialisation thread-safe.
    static const std::vector<TableDef> s = buildSchema();
    return s;
}

const TableDef *findTable(const QString &name)
{
    // A linear, case-insensitive scan: the first equal name wins, and nullptr means no such table.
    for (const TableDef &t : schema())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const std::vector<CursorSpec> &startupCursors()
{
    // Every schema table appears here exactly once, and each non-empty index name is one of that
    // table's declared indexes. An empty name means the cursor starts without an index, as for
    // defaults, hnddesk, desk, border, setup, DHandleType and deletes.
    static const std::vector<CursorSpec> order = [] {
        const char *list[][2] = {
            {"defaults", ""},
            {"palcolor", "palettename"},
            {"hnddesk", ""},
            {"desk", ""},
            {"border", ""},
            {"setup", ""},
            {"hndFront", "nr"},
            {"CutterPath", "nr"},
            {"palette", "typename"},
            {"SuitePalette", "suitepart"},
            {"ObjPalette", "object"},
            {"object", "gname"},
            {"ObjGroup", "name"},
            {"objtype", "nr"},
            {"objmodel", "nr"},
            {"ObjModelPart", "model"},
            {"ObjUVFace", "model"},
            {"ObjLine", "modelside"},
            {"DHandleType", ""},
            {"suite", "nr"},
            {"price", "pgobj"},
            {"pricegroup", "ord"},
            {"OrderObj", "order"},
            {"OrderWP", "order"},
            {"OrderWPcoord", "order"},
            {"OrderDesk", "ordernr"},
            {"orders", "num"},
            {"trader", "nr"},
            {"unit", "nr"},
            {"addition", "nr"},
            {"discount", "nr"},
            {"typetree", "pname"},
            {"AccGroup", "name"},
            {"ObjSet", "setnr"},
            {"deletes", ""},
            {"DeletesTable", "name"},
            {"OrderItem", "order"},
            {"OrderFasade", "ordernr"},
            {"Prop", "nr"},
            {"OrderLlPiece", "orderobj"},
            {"ObjXModelNC", "model"},
            {"XNamedColor", "nr"},
            {"OrderXObjlNC", "ordernr"},
            {"XNColorDefault", "objectgrp"},
        };
        std::vector<CursorSpec> v;
        // The vector keeps the list's order.
        for (const auto &e : list)
            v.push_back(CursorSpec{QString::fromLatin1(e[0]), QString::fromLatin1(e[1])});
        return v;
    }();
    return order;
}

QString sqlType(FieldType type)
{
    // All integer-like types, Flag included, share INTEGER and the floating ones share REAL. Text
    // compares without regard to case, while Date is plain TEXT and compares as written.
    switch (type) {
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Byte:
    case FieldType::Flag:
        return QStringLiteral("INTEGER");
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Number:
        return QStringLiteral("REAL");
    case FieldType::Text:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Date:
        return QStringLiteral("TEXT");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("TEXT");
}

QString quoteName(const QString &name)
{
    // Embedded double quotes are doubled: a"b becomes "a""b".
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString physicalIndexName(const QString &table, const QString &index)
{
    // SQLite index names share one namespace per database and many tables use nr, so the table
    // name goes first: orders and num give orders_num.
    return table + QLatin1Char('_') + index;
}

QStringList createStatements(const TableDef &table)
{
    QStringList cols;
    for (const FieldDef &f : table.fields)
        cols << quoteName(f.name) + QLatin1Char(' ') + sqlType(f.type);
    QStringList out;
    // For example, unit gives CREATE TABLE "unit" ("Nr" INTEGER, "Name" TEXT COLLATE NOCASE),
    // followed by CREATE INDEX "unit_nr" ON "unit" ("Nr").
    out << QStringLiteral("CREATE TABLE ") + quoteName(table.name) + QStringLiteral(" (") +
               cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    for (const IndexDef &i : table.indexes) {
        QStringList keys;
        for (const QString &k : i.fields)
            keys << quoteName(k);
        // Plain CREATE without IF NOT EXISTS, so these statements are for a base that does not yet
        // hold the table or index; SQLite rejects them otherwise.
        out << QStringLiteral("CREATE ") + (i.unique ? QStringLiteral("UNIQUE ") : QString()) +
                   QStringLiteral("INDEX ") + quoteName(physicalIndexName(table.name, i.name)) +
                   QStringLiteral(" ON ") + quoteName(table.name) + QStringLiteral(" (") +
                   keys.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return out;
}

} // namespace db
