/*
 * Holds the rules of the long-length model editor. It decides which layout (base, fence, railing
 * or table) a type uses, its captions and a new model's defaults. It also reads and writes
 * objmodel rows. The fields hold cm and the table holds mm, and the mapping of length, width and
 * thickness onto the Height, Width and Depth columns depends on the layout. StoreLlMaket updates
 * the row when Nr exists and otherwise inserts one under a new key, in one transaction.
 */
#include "llmaket.h"

#include "codes.h"
#include "database.h"
#include "utilities.h"

#include <cmath>
#include <utility>
#include <vector>

namespace geometry
{

namespace
{

// cm as typed -> stored mm, and back
double mm(double cm)
{
    // Rounds half to even on whole mm: 2.25 cm gives 22.5, which becomes 22.
    return double(app::RoundHalfEven(cm * 10));
}
double cm(double mm)
{
    return mm / 10;
}

} // namespace

// Every type other than base, fence and railing, worktops and plinths included, uses the table
// layout.
LlMaketKind LlMaketKindOf(int type)
{
    switch (type) {
    case scene::LlBase:
        return LlMaketKind::Base;
    case scene::LlFence:
        return LlMaketKind::Fence;
    case scene::LlRailing:
        return LlMaketKind::Railing;
    default:
        return LlMaketKind::Table;
    }
}

bool TableMaketShowsAddLen2Corner(int type)
{
    return type != scene::ObjTypeWorktop && type != scene::ObjTypeShelf && type != scene::LlBase &&
           type != scene::ObjTypeWallPanel;
}

bool TableMaketShowsShoulder(int type)
{
    return type == scene::LlWorktopPlinth || type == scene::LlEdging || type == scene::LlSocle;
}

// Edit captions end with the model's name. A new table-layout type not listed below gets an empty
// type name after the prefix.
QString LlMaketCaption(int type, bool isNew, const QString &name)
{
    switch (LlMaketKindOf(type)) {
    case LlMaketKind::Base:
        return isNew ? QStringLiteral("Новый макет: основание")
                     : QStringLiteral("Редактирование макета основания: ") + name;
    case LlMaketKind::Fence:
        return isNew ? QStringLiteral("Новый макет: фигурное ограждение")
                     : QStringLiteral("Редактирование макета фигурного ограждения: ") + name;
    case LlMaketKind::Railing:
        return isNew ? QStringLiteral("Новый макет: поручень")
                     : QStringLiteral("Редактирование макета держателя: ") + name;
    case LlMaketKind::Table:
        break;
    }
    if (!isNew) return QStringLiteral("Редактирование макета: ") + name;
    QString typeName;
    switch (type) {
    case scene::ObjTypeWorktop:
        typeName = QStringLiteral("столешница");
        break;
    case scene::ObjTypeShelf:
        typeName = QStringLiteral("полица");
        break;
    case scene::LlBottomPlinth:
        typeName = QStringLiteral("плинтус нижний");
        break;
    case scene::LlMiddlePlinth:
        typeName = QStringLiteral("плинтус средний");
        break;
    case scene::LlTopPlinth:
        typeName = QStringLiteral("плинтус верхний");
        break;
    case scene::LlBase:
        typeName = QStringLiteral("основание");
        break;
    case scene::ObjTypeWallPanel:
        typeName = QStringLiteral("стеновая панель");
        break;
    default:
        break;
    }
    return QStringLiteral("Новый макет: ") + typeName;
}

// Defaults are in cm. The table layout keeps the type it was given.
LlMaketFields NewLlMaketFields(int type)
{
    LlMaketFields f;
    f.type = type;
    switch (LlMaketKindOf(type)) {
    case LlMaketKind::Table:
        f.length = 400, f.width = 60, f.thickness = 4, f.addLen2Corner = 2, f.cornerShoulderLen = 2;
        break;
    case LlMaketKind::Base:
        f.type = scene::LlBase;
        f.length = 300, f.width = 5, f.thickness = 5, f.legHeight = 15, f.maxDistBetwHoldersOrLeggs = 50;
        break;
    case LlMaketKind::Fence:
        f.type = scene::LlFence;
        f.placeHeight = 80, f.length = 300, f.width = 1, f.thickness = 1, f.legHeight = 7;
        f.maxDistBetwHoldersOrLeggs = 10, f.diameter = 1;
        break;
    case LlMaketKind::Railing:
        f.type = scene::LlRailing;
        f.placeHeight = 80, f.length = 150, f.diameter = 2, f.intervalHolderFromBegin = 5;
        f.maxDistBetwHoldersOrLeggs = 30, f.cornerInnerRadius = 2, f.cornerShoulderLen = 15;
        f.holderDiameter = 3, f.holderTubeDiameter = 1, f.holderTubeLen = 2, f.holderLen = 2;
        break;
    }
    return f;
}

std::optional<LlMaketFields> LoadLlMaket(db::Database &db, int nr)
{
    // Returns nullopt when no row has that Nr. The columns shared by all layouts are read first,
    // and the mapping of Height, Width and Depth follows by layout.
    auto rs = db.query(QStringLiteral("select * from objmodel where Nr = ?"), {nr});
    if (rs->eof()) return std::nullopt;
    auto v = [&rs](const char *field) { return app::NzD(rs->value(QLatin1String(field))); };
    LlMaketFields f;
    f.type = int(app::NzL(rs->value(QStringLiteral("Type"))));
    f.name = app::NzS(rs->value(QStringLiteral("Name")));
    f.placeHeight = cm(v("PlaceHeight"));
    f.addLen2Corner = cm(v("llAddLen2Corner"));
    f.cornerShoulderLen = cm(v("llCornerShoulderLen"));
    f.cornerInnerRadius = cm(v("llCornerInnerRadius"));
    f.legHeight = cm(v("llLegHeight"));
    f.maxDistBetwHoldersOrLeggs = cm(v("llMaxDistBetwHoldersOrLeggs"));
    f.intervalHolderFromBegin = cm(v("llIntervalHolderFromBegin"));
    f.holderTubeDiameter = cm(v("llHolderTubeDiameter"));
    f.holderTubeLen = cm(v("llHolderTubeLen"));
    f.holderLen = cm(v("llHolderLen"));
    switch (LlMaketKindOf(f.type)) {
    case LlMaketKind::Table:
        // In the table layout Height holds the length and Depth the thickness; base and fence swap
        // these two.
        f.length = cm(v("Height")), f.width = cm(v("Width")), f.thickness = cm(v("Depth"));
        break;
    case LlMaketKind::Base:
    case LlMaketKind::Fence:
        f.length = cm(v("Depth")), f.width = cm(v("Width")), f.thickness = cm(v("Height"));
        // A base or fence keeps its diameter in llHolderTubeDiameter, where StoreLlMaket writes a
        // fence's diameter.
        f.diameter = f.holderTubeDiameter;
        break;
    case LlMaketKind::Railing:
        f.length = cm(v("Depth"));
        f.diameter = cm(v("Height"));
        // the holder's ring round the tube, on both sides
        f.holderDiameter = cm(v("Height") + 2 * v("llHolderThickness"));
        break;
    }
    return f;
}

int NextLlMaketNr(db::Database &db)
{
    return int(db.newKey(QStringLiteral("objmodel")));
}

LlMaketResult StoreLlMaket(db::Database &db, const LlMaketFields &f, int nr)
{
    LlMaketResult r;
    const LlMaketKind kind = LlMaketKindOf(f.type);
    // A blank or whitespace-only name is refused: the table layout shows an information icon and
    // the others a critical one. r.nr keeps its default.
    if (f.name.trimmed().isEmpty()) {
        if (kind == LlMaketKind::Table) {
            r.message = QStringLiteral("Введите название");
            r.icon = app::IconInformation;
        } else {
            r.message = QStringLiteral("Необходимо ввести наименование макета");
            r.icon = app::IconCritical;
        }
        return r;
    }

    // Name comes first; each layout then appends only the columns it shows.
    std::vector<std::pair<QString, QVariant>> row{{QStringLiteral("Name"), f.name}};
    auto put = [&row](const char *field, const QVariant &value) {
        row.push_back({QLatin1String(field), value});
    };
    switch (kind) {
    case LlMaketKind::Table:
        put("PlaceHeight", mm(f.placeHeight));
        put("Height", mm(f.length));
        put("Width", mm(f.width));
        put("Depth", mm(f.thickness));
        // stored even where the window hides it
        put("llAddLen2Corner", mm(f.addLen2Corner));
        if (TableMaketShowsShoulder(f.type)) put("llCornerShoulderLen", mm(f.cornerShoulderLen));
        break;
    case LlMaketKind::Base:
        put("Depth", mm(f.length));
        put("Width", mm(f.width));
        put("Height", mm(f.thickness));
        put("llLegHeight", mm(f.legHeight));
        put("llMaxDistBetwHoldersOrLeggs", mm(f.maxDistBetwHoldersOrLeggs));
        // Base and railing rows always get llMetal -1.
        put("llMetal", -1);
        break;
    case LlMaketKind::Fence:
        put("PlaceHeight", mm(f.placeHeight));
        put("Depth", mm(f.length));
        put("Width", mm(f.width));
        put("Height", mm(f.thickness));
        put("llLegHeight", mm(f.legHeight));
        put("llMaxDistBetwHoldersOrLeggs", mm(f.maxDistBetwHoldersOrLeggs));
        put("llHolderTubeDiameter", mm(f.diameter));
        break;
    case LlMaketKind::Railing:
        put("PlaceHeight", mm(f.placeHeight));
        put("Depth", mm(f.length));
        put("Height", mm(f.diameter));
        put("Width", mm(f.diameter));
        put("llIntervalHolderFromBegin", mm(f.intervalHolderFromBegin));
        put("llMaxDistBetwHoldersOrLeggs", mm(f.maxDistBetwHoldersOrLeggs));
        put("llCornerInnerRadius", mm(f.cornerInnerRadius));
        put("llCornerShoulderLen", mm(f.cornerShoulderLen));
        // half the difference of the diameters, cm -> mm; a tenth of a mm is what the fields give
        put("llHolderThickness", double(app::RoundHalfEven((f.holderDiameter - f.diameter) * 50)) / 10);
        put("llHolderTubeDiameter", mm(f.holderTubeDiameter));
        put("llHolderTubeLen", mm(f.holderTubeLen));
        put("llHolderLen", mm(f.holderLen));
        put("llMetal", -1);
        break;
    }
    // every window stamps the row, so that the exchange with the branches carries the change
    put("dtchange", db::now());

    // The existence check and the write share one transaction, which is committed only after the
    // statement has run.
    db::Transaction tr(db);
    // An nr of 0 or less, or one with no row, leads to an insert under a fresh key, so the nr
    // passed is then not used.
    const bool exists =
        nr > 0 && app::NzL(db.scalar(QStringLiteral("select count(*) from objmodel where Nr = ?"), {nr})) > 0;
    QVariantList values;
    if (exists) {
        QStringList set;
        for (const auto &[field, value] : row) {
            set << field + QStringLiteral(" = ?");
            values << value;
        }
        values << nr;
        db.execute(QStringLiteral("update objmodel set ") + set.join(QStringLiteral(", ")) +
                       QStringLiteral(" where Nr = ?"),
                   values);
    } else {
        nr = int(db.newKey(QStringLiteral("objmodel")));
        row.push_back({QStringLiteral("Nr"), nr});
        // Type is written only on insert; an update leaves a row's type unchanged.
        row.push_back({QStringLiteral("Type"), f.type});
        QStringList names, marks;
        for (const auto &[field, value] : row) {
            names << field;
            marks << QStringLiteral("?");
            values << value;
        }
        db.execute(QStringLiteral("insert into objmodel (") + names.join(QStringLiteral(", ")) +
                       QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   values);
    }
    tr.commit();
    // The Nr actually written, which after an insert is the new key.
    r.nr = nr;
    return r;
}

} // namespace geometry
