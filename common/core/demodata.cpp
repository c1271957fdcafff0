/*
 * Builds a demo database and its folder tree under a base path. CreateDemoBase creates the
 * folders, refuses to continue if data/Data.db already exists, and then fills settings, materials
 * and suites, plus any caller fillers, inside one transaction. Every row goes through InsertRow,
 * which turns field/value pairs into a parameterised insert. The suite rows repeat colour values
 * and numbers of palcolor rows written earlier by fillMaterials, and nothing cross-checks them. On
 * a database error the new file is deleted and the message is passed back.
 */
#include "demodata.h"

#include "database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app
{

QStringList BaseFolders()
{
    // The paths are relative to the base folder. Nested entries such as "xfiles/doorhandles" work
    // in any order because mkpath also creates missing parents.
    return {QStringLiteral("data"),
            QStringLiteral("xfiles"),
            QStringLiteral("xfiles/doorhandles"),
            QStringLiteral("pictures"),
            QStringLiteral("pictures/models"),
            QStringLiteral("templates"),
            QStringLiteral("documents"),
            QStringLiteral("Help")};
}

void InsertRow(db::Database &database, const QString &table,
               const std::vector<std::pair<QString, QVariant>> &fields)
{
    // Table and column names go into the SQL text, while values are bound to "?" marks in the same
    // order. For unit {Nr 1, Name "шт"} the statement is "insert into unit (Nr,Name) values (?,?)"
    // with the values 1 and "шт".
    QStringList names, marks;
    QVariantList values;
    for (const auto &[name, value] : fields) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    database.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
}

namespace
{

using Row = std::vector<std::pair<QString, QVariant>>;

constexpr int rgb(int r, int g, int b)
{
    // Red is in the low byte, green next and blue in bits 16-23. rgb(236, 230, 214) = 236 +
    // 230·256 + 214·65536 = 14083820.
    return r | (g << 8) | (b << 16);
}

void fillSettings(db::Database &d)
{
    const QVariant now = db::now();
    // setup and defaults each get a single row.
    InsertRow(d, "setup",
              {{"Dollar", 92.5},
               {"Euro", 99.8},
               {"filialnr", 3},
               {"filialname", "Салон на Садовой"},
               {"ExpFileName", ""},
               {"ExpFileName1c", ""},
               {"ImpFileName", ""}});
    InsertRow(d, "defaults",
              {{"roomlen", 3600.0},
               {"roomwid", 2400.0},
               {"roomhei", 2600.0},
               {"WallColor", rgb(236, 230, 214)},
               {"FloorColor", rgb(176, 132, 92)},
               {"nrpricelist", 2}});
    InsertRow(d, "unit", {{"Nr", 1}, {"Name", "шт"}});
    InsertRow(d, "unit", {{"Nr", 2}, {"Name", "м"}});

    const char *traders[] = {"Алина Воронцова", "Борис Семенов", "Вера Кречетова", "Глеб Мартынов"};
    // The loop bound of 4 matches the four names, giving traders Nr 1-4, all not deleted.
    for (int i = 0; i < 4; ++i)
        InsertRow(d, "trader", {{"Nr", i + 1}, {"Name", traders[i]}, {"Deleted", 0}});
    // A designer who left: kept for old orders, hidden from lists.
    InsertRow(d, "trader", {{"Nr", 5}, {"Name", "Дмитрий Уволенный"}, {"Deleted", -1}});

    // Flags use -1 for true and 0 for false, the same convention as FilColorEqFrontColor in
    // fillSuites.
    InsertRow(d, "pricegroup", {{"Nr", 1}, {"Name", "Базовый прайс"}, {"Ord", 1}, {"Deleted", 0}});
    // Only group 2 carries the BPG columns. The other groups leave them out of their inserts.
    InsertRow(d, "pricegroup",
              {{"Nr", 2},
               {"Name", "Розница"},
               {"Ord", 2},
               {"Deleted", 0},
               {"BPGnr", 1},
               {"BPGproc1", 25},
               {"BPGproc2", 15},
               {"BPGproc3", 30},
               {"BPGproc4", 20}});
    InsertRow(d, "pricegroup", {{"Nr", 3}, {"Name", "Выставочный образец"}, {"Ord", 3}, {"Deleted", 0}});

    // Additions and discounts per order section; additions of group 0 are ready-made notes.
    const struct {
        const char *table;
        int nr;
        const char *name;
        int rate;
        int grp;
    } rates[] = {
        {"addition", 1, "Без надбавки", 0, 1},       {"addition", 2, "Срочный заказ", 10, 1},
        {"addition", 3, "Доставка и подъем", 3, 2},  {"addition", 4, "Установка техники", 5, 2},
        {"addition", 5, "Сборка фурнитуры", 4, 3},   {"addition", 6, "Нестандартный размер", 0, 0},
        {"addition", 7, "Доработка по месту", 0, 0}, {"addition", 8, "Подрезка столешницы", 0, 0},
        {"discount", 1, "Без скидки", 0, 1},         {"discount", 2, "Постоянный клиент", 5, 1},
        {"discount", 3, "Акция месяца", 10, 1},      {"discount", 4, "Комплект техники", 7, 2},
        {"discount", 5, "Без скидки", 0, 3},         {"discount", 6, "Оптовая фурнитура", 3, 3},
    };
    // Nr restarts per table: additions run 1-8 and discounts 1-6. Discounts 1 and 5 share a name
    // but differ in Grp (1 and 3).
    for (const auto &r : rates)
        InsertRow(d, r.table, {{"Nr", r.nr}, {"Name", r.name}, {"Rate", r.rate}, {"Grp", r.grp}});

    // Each row is keyed by pname, with the text to show in Name.
    InsertRow(d, "Prop", {{"Nr", 1}, {"pname", "salon"}, {"Name", "Кухонная студия «Золотой Вик»"}});
    InsertRow(d, "Prop", {{"Nr", 2}, {"pname", "address"}, {"Name", "ул. Садовая, 14"}});
    InsertRow(d, "Prop", {{"Nr", 3}, {"pname", "phone"}, {"Name", "тел. 555-01-23"}});

    const char *replicated[] = {"object",   "objmodel", "objgroup", "suite",      "hndfront", "objtype",
                                "accgroup", "palette",  "palcolor", "pricegroup", "price",    "discount",
                                "addition", "prop",     "trader",   "orders"};
    // The tables are numbered 1 to 16 in the order listed.
    int n = 1;
    for (const char *t : replicated)
        InsertRow(d, "DeletesTable", {{"Nr", n++}, {"Name", t}});
    (void)now;
}

void fillMaterials(db::Database &d)
{
    // Taken once, so every palette and colour row gets the same dtchange.
    const QVariant now = db::now();
    // Palettes by type: 1 standard colours, 3 decors and materials, 4 glass.
    const struct {
        int nr;
        const char *name;
        int type;
    } palettes[] = {{1, "Базовые цвета", 1}, {2, "ЛДСП корпуса", 3},        {3, "Фасады МДФ", 3},
                    {4, "Стекло", 4},        {5, "Столешницы", 3},          {6, "Фасады глянец", 3},
                    {7, "Фасады шпон", 3},   {8, "Стекло декоративное", 4}, {9, "Цоколи и профили", 3}};
    // Palettes get Nr 1-9. The palcolor rows below refer to them through their Palette field.
    for (const auto &p : palettes)
        InsertRow(d, "palette", {{"Nr", p.nr}, {"Name", p.name}, {"Type", p.type}, {"dtchange", now}});

    const struct {
        int nr;
        int pal;
        const char *name;
        const char *art;
        int color;
    } colors[] = {
        {1, 1, "Белый", "W", rgb(250, 250, 250)},
        {2, 1, "Черный", "B", rgb(30, 30, 30)},
        {3, 1, "Серый", "G", rgb(150, 150, 150)},
        {4, 2, "Дуб светлый", "DS", rgb(214, 186, 140)},
        {5, 2, "Венге", "VG", rgb(84, 60, 44)},
        {6, 2, "Белый шагрень", "BS", rgb(240, 238, 232)},
        {7, 3, "Фисташка", "FI", rgb(190, 206, 150)},
        {8, 3, "Ваниль", "VN", rgb(243, 229, 171)},
        {9, 3, "Бордо", "BR", rgb(128, 28, 40)},
        {10, 3, "Графит", "GR", rgb(70, 74, 78)},
        {11, 4, "Стекло прозрачное", "SP", rgb(200, 225, 230)},
        {12, 4, "Стекло матовое", "SM", rgb(225, 232, 232)},
        {13, 5, "Камень серый", "KS", rgb(128, 128, 124)},
        {14, 5, "Дуб рустик", "DR", rgb(160, 118, 74)},
        // Carcass decors
        {15, 2, "Орех Экко", "OE", rgb(122, 86, 58)},
        {16, 2, "Графит", "GK", rgb(68, 70, 72)},
        {17, 2, "Шалфей", "SK", rgb(156, 170, 140)},
        // Painted fronts
        {18, 3, "Шалфей матовый", "SH", rgb(150, 168, 138)},
        {19, 3, "Белый матовый", "WM", rgb(244, 243, 238)},
        // Gloss fronts
        {20, 6, "Белый глянец", "WG", rgb(248, 248, 246)},
        {21, 6, "Графит глянец", "GG", rgb(60, 63, 66)},
        {22, 6, "Шалфей глянец", "SG", rgb(160, 178, 148)},
        {23, 6, "Ваниль глянец", "VG2", rgb(245, 232, 190)},
        // Veneer fronts
        {24, 7, "Дуб светлый шпон", "DSH", rgb(222, 196, 152)},
        {25, 7, "Орех американский шпон", "OAS", rgb(110, 74, 50)},
        // Glass
        {26, 4, "Стекло тонированное бронза", "TB", rgb(150, 120, 90)},
        {27, 4, "Стекло тонированное графит", "TG", rgb(90, 95, 100)},
        {28, 8, "Стекло сатин", "SAT", rgb(230, 236, 236)},
        {29, 8, "Стекло рифленое", "RIF", rgb(210, 225, 228)},
        // Worktop decors
        {30, 5, "Мрамор белый", "MB", rgb(236, 234, 230)},
        {31, 5, "Бетон", "BT", rgb(150, 148, 142)},
        {32, 5, "Орех", "ORS", rgb(118, 82, 54)},
        // Plinths and profiles
        {33, 9, "Алюминий", "AL", rgb(190, 192, 194)},
        {34, 9, "Нержавеющая сталь", "NS", rgb(200, 202, 204)},
        {35, 9, "Черный матовый", "BM", rgb(40, 40, 42)},
    };
    // Colour numbers are not grouped by palette: palette 4 holds colours 11, 12, 26 and 27. Each
    // colour row stores its packed rgb value and its Art code.
    for (const auto &c : colors)
        InsertRow(d, "palcolor",
                  {{"Nr", c.nr},
                   {"Palette", c.pal},
                   {"Name", c.name},
                   {"Art", c.art},
                   {"Color", c.color},
                   {"dtchange", now}});
}

void fillSuites(db::Database &d)
{
    const QVariant now = db::now();
    // Each colour value is paired with the Nr of the palcolor row it copies. For example, Прованс
    // has front rgb(243, 229, 171) with 8 "Ваниль", and desk rgb(160, 118, 74) with 14 "Дуб
    // рустик". glass is a palcolor Nr on its own.
    struct Suite {
        int nr;
        const char *name;
        int front, frontNr, frame, frameNr, fil, filNr, glass, desk, deskNr;
        int big, little;
        int hndFront, hndInsert, hndDrawer;
    };
    const Suite suites[] = {
        // 0 stands for "no suite" and is used while building makets.
        {0, "Без гарнитура", rgb(250, 250, 250), 1, rgb(240, 238, 232), 6, rgb(250, 250, 250), 1, 11,
         rgb(128, 128, 124), 13, 1, 2, 1, 3, 1},
        {1, "Прованс", rgb(243, 229, 171), 8, rgb(214, 186, 140), 4, rgb(243, 229, 171), 8, 12,
         rgb(160, 118, 74), 14, 1, 2, 2, 3, 2},
        {2, "Модерн", rgb(70, 74, 78), 10, rgb(240, 238, 232), 6, rgb(70, 74, 78), 10, 11, rgb(128, 128, 124),
         13, 2, 2, 1, 3, 1},
    };
    // Several columns are derived rather than listed. FilColorEqFrontColor is -1 when fil equals
    // front, which holds for all three suites; Прованс has 243, 229, 171 for both. The
    // glazed-cabinet columns copy the front and frame, and the open-cabinet columns copy the
    // frame. TxtFront adds the name, giving "Фасады: Модерн".
    for (const Suite &s : suites) {
        InsertRow(d, "suite",
                  {{"Nr", s.nr},
                   {"Name", s.name},
                   {"FrontColor", s.front},
                   {"FrontColorNr", s.frontNr},
                   {"FrameColor", s.frame},
                   {"FrameColorNr", s.frameNr},
                   {"FilColor", s.fil},
                   {"FilColorNr", s.filNr},
                   {"FilColorEqFrontColor", s.fil == s.front ? -1 : 0},
                   {"FrameColorEqFrontColor", 0},
                   {"FrameColorEqFrontColorCgGlass", 0},
                   {"GlassNr", s.glass},
                   {"FrontColorCgGlass", s.front},
                   {"FrontColorNrCgGlass", s.frontNr},
                   {"FrameColorCgGlass", s.frame},
                   {"FrameColorNrCgGlass", s.frameNr},
                   {"FrameColorCgOpen", s.frame},
                   {"FrameColorNrCgOpen", s.frameNr},
                   {"GlassFrontAsEntire", -1},
                   {"GlassFrameAsEntire", -1},
                   {"OpenFrameAsEntire", -1},
                   {"OpenFrameAsGlass", 0},
                   {"TableDeskColor", s.desk},
                   {"TableDeskColornr", s.deskNr},
                   {"dhandlebig", s.big},
                   {"dhandlelittle", s.little},
                   {"hndFront", s.hndFront},
                   {"hndFrontWthInsert", s.hndInsert},
                   {"hndDrawer", s.hndDrawer},
                   {"DhHLeft", 40},
                   {"DhVLeft", 60},
                   {"DhHTop", 60},
                   {"DhVTop", 40},
                   {"DhHCenter", 0},
                   {"DhVCenter", 0},
                   {"TxtFront", QString("Фасады: ") + s.name},
                   {"TxtFrame", "Корпус: ЛДСП 16 мм"},
                   {"TxtBottomPlinth", "Цоколь: ПВХ 100 мм"},
                   {"TxtMiddlePlinth", ""},
                   {"TxtTopPlinth", "Карниз"},
                   {"TxtShelf", "Полки: ЛДСП 16 мм"},
                   {"TxtTableDesk", "Столешница: 38 мм"},
                   {"dtchange", now}});
    }

    // The palettes each part of a suite may use: "f" fronts of solid (0) and glazed (1) cabinets,
    // "m" carcasses of solid, glazed and open cabinets, "e" inserts (none here: both suites' inserts
    // take the front's material), "g" glass (no cabinet group).
    struct Allowed {
        int suite;
        const char *part;
        int cupGroup; // -1: none
        int palette;
    };
    // The Palette numbers refer to fillMaterials' palettes. For Модерн, glazed fronts (cabinet
    // group 1) list only palette 6, while solid fronts also allow 3.
    const Allowed allowed[] = {
        // "Прованс": painted and veneer fronts, wood-look carcasses, clear and decorative glass.
        {1, "f", 0, 3},
        {1, "f", 0, 7},
        {1, "f", 1, 3},
        {1, "f", 1, 7},
        {1, "m", 0, 2},
        {1, "m", 1, 2},
        {1, "m", 2, 2},
        {1, "m", 2, 7},
        {1, "g", -1, 4},
        {1, "g", -1, 8},
        // "Модерн": gloss and painted fronts, glazed ones only in gloss, plain glass.
        {2, "f", 0, 6},
        {2, "f", 0, 3},
        {2, "f", 1, 6},
        {2, "m", 0, 2},
        {2, "m", 1, 2},
        {2, "m", 2, 2},
        {2, "m", 2, 6},
        {2, "g", -1, 4},
    };
    for (const Allowed &a : allowed)
        InsertRow(d, "SuitePalette",
                  {{"Suite", a.suite},
                   {"Part", a.part},
                   {"Palette", a.palette},
                   {"CupGroup", a.cupGroup < 0 ? QVariant() : QVariant(a.cupGroup)}});
}

} // namespace

bool CreateDemoBase(const QString &basePath, const std::vector<DemoFiller> &extra, QString *error)
{
    QDir base(basePath);
    // mkpath also succeeds for folders that already exist, so an existing tree still reaches the
    // database check. Folders made here stay if a later step fails.
    for (const QString &f : BaseFolders()) {
        if (!base.mkpath(f)) {
            // The message is written only when a pointer was given, and the result is returned
            // either way.
            if (error) *error = QStringLiteral("Не удалось создать папку ") + base.filePath(f);
            return false;
        }
    }
    const QString path = base.filePath(QStringLiteral("data/Data.db"));
    // An existing file stops the run, so a database is never overwritten.
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("База данных уже существует: ") + path;
        return false;
    }
    try {
        std::unique_ptr<db::Database> d = db::Database::create(path);
        {
            // All fillers share one transaction, and commit is reached only after every one of
            // them returns. A DbError from any of them skips the commit.
            db::Transaction t(*d);
            fillSettings(*d);
            fillMaterials(*d);
            fillSuites(*d);
            for (const DemoFiller &f : extra)
                f(*d, QDir(basePath).absolutePath());
            t.commit();
        }
        // close comes after the block, once the transaction object has gone out of scope.
        d->close();
    } catch (const db::DbError &e) {
        // Deleting the partial file keeps the existence check from blocking the next attempt. Only
        // db::DbError is caught here.
        QFile::remove(path);
        if (error) *error = e.message();
        return false;
    }
    return true;
}

} // namespace app
