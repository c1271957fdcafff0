/*
 * Backs the editing of catalogue models made from .x files. XMaketEditor loads an objmodel row and
 * its file, lists the file's distinct face colours with the named colours stored for the model in
 * ObjXModelNC, and writes both back in one transaction. The usual order is loadMaket or
 * chooseEntry (both end in loadFile, which fills Mesh and Colors), then setNamedColor for each
 * row, then save; showIn and extentsText only read the loaded state. FillXMeshRecord turns a mesh
 * into a scene record, both for showIn and for MakeXPicture, which renders a preview through a
 * temporary record 0.
 */
#include "xmaket.h"

#include "calcobj.h"
#include "codes.h"
#include "database.h"
#include "scene.h"
#include "utilities.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace geometry
{

namespace
{

// Every message of the section is shown as a critical box with an OK button and the section's
// title.
void say(const QString &text)
{
    app::ShowMsg(text, app::IconCritical, app::ButtonsOk, QStringLiteral("Редактирование макетов X"));
}

// Record 0 of the scene, made when the scene is empty; -1 when it cannot be.
int recordZero(scene::Scene &scene, bool &appended)
{
    // On an empty scene a record is appended and the caller must report it as appended; otherwise
    // record 0 is reset to a default object, so nothing of the previous record survives.
    appended = scene.SceneCount() == 0;
    if (appended) return scene.AppendObj();
    scene.SceneObjs[0] = scene::SceneObj{};
    return 0;
}

} // namespace

// Vertices, bounds and outlines are all taken relative to shift, so the caller chooses which point
// of the mesh becomes the record's origin.
void FillXMeshRecord(scene::SceneObj &o, const XMesh &mesh, const scene::Vec3f &shift)
{
    o.Faces.clear();
    o.Faces.reserve(mesh.Faces.size());
    scene::Vec3f mn = {mesh.Min.x - shift.x, mesh.Min.y - shift.y, mesh.Min.z - shift.z};
    scene::Vec3f mx = {mesh.Max.x - shift.x, mesh.Max.y - shift.y, mesh.Max.z - shift.z};
    for (const XFace &f : mesh.Faces) {
        scene::ObjFace of;
        of.V.reserve(f.V.size());
        for (const scene::Vec3f &p : f.V)
            of.V.push_back({p.x - shift.x, p.y - shift.y, p.z - shift.z});
        of.Color = f.Color;
        of.Transparency = f.Transparency;
        o.Faces.push_back(std::move(of));
    }
    o.FaceCount = int(o.Faces.size());
    o.EdgeStart.clear();
    o.EdgeEnd.clear();
    // One row per view as {left, right, top, bottom}. Plan uses x against -z; the other four views
    // use x or -z against -y, since scene Y grows downwards. Rows 1 and 3, and rows 2 and 4, are
    // equal.
    const float outline[5][4] = {{mn.x, mx.x, -mx.z, -mn.z},
                                 {mn.x, mx.x, -mx.y, -mn.y},
                                 {-mx.z, -mn.z, -mx.y, -mn.y},
                                 {mn.x, mx.x, -mx.y, -mn.y},
                                 {-mx.z, -mn.z, -mx.y, -mn.y}};
    // Lines are cleared in every view, but only the first five get an outline rectangle.
    for (int v = 0; v < scene::ViewCount; ++v)
        o.Views[size_t(v)].clearLines();
    for (int v = 0; v < 5; ++v) {
        const float *b = outline[v];
        o.Views[size_t(v)].Outline = {scene::Pt2f{b[0], b[2]}, scene::Pt2f{b[1], b[2]},
                                      scene::Pt2f{b[1], b[3]}, scene::Pt2f{b[0], b[3]}};
    }
    o.Footprint = {std::array<float, 2>{mn.x, -mx.z}, {mx.x, -mx.z}, {mx.x, -mn.z}, {mn.x, -mn.z}};
    // Sizes are the mesh extents rounded to whole units; for example, Min.x -250.4 and Max.x 250.3
    // give Width 501. The values are not affected by shift. The *0 copies hold the same values.
    o.Width = int(std::lround(mesh.sizeX()));
    o.Height = int(std::lround(mesh.sizeY()));
    o.Depth = int(std::lround(mesh.sizeZ()));
    o.Width0 = o.Width;
    o.Height0 = o.Height;
    o.Depth0 = o.Depth;
    o.Source = scene::SourceXModel;
    o.Parent = -1;
    o.Quarter = o.AngleRest = o.AngleTotal = 0;
}

// Example: rgb 0x0000FF (red 255) with transparency 0.25 gives alpha lround(0.75 × 255) = 191 =
// 0xBF, so the result is 0xBFFF0000, which is negative as an int32. A non-finite transparency
// counts as 0, so the colour is opaque.
std::int32_t XPackedColor(scene::RgbLong rgb, float transparency)
{
    const std::uint32_t v = std::uint32_t(rgb);
    const std::uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
    const float t = std::isfinite(transparency) ? std::clamp(transparency, 0.f, 1.f) : 0.f;
    const std::uint32_t a = std::uint32_t(std::lround((1.0 - double(t)) * 255.0));
    return std::int32_t((a << 24) | (r << 16) | (g << 8) | b);
}

std::vector<XNamedColorEntry> XNamedColorList(db::Database &database)
{
    // The "none" entry always comes first with Nr 0, ahead of the rows sorted by name; rows with
    // equal names are ordered by Nr.
    std::vector<XNamedColorEntry> list{{0, QStringLiteral(" Не определен")}};
    auto rs = database.query(QStringLiteral("select Nr, Name from XNamedColor order by Name, Nr"));
    for (; !rs->eof(); rs->moveNext())
        list.push_back({int(app::NzL(rs->value(0))), app::NzS(rs->value(1))});
    return list;
}

QString XFileColor::rgbText() const
{
    const std::uint32_t v = std::uint32_t(Rgb);
    // Red comes from the low byte, so 0x00FF8040 reads "64, 128, 255".
    return QStringLiteral("%1, %2, %3").arg(v & 0xFF).arg((v >> 8) & 0xFF).arg((v >> 16) & 0xFF);
}

XMaketEditor::XMaketEditor(db::Database &database, QString basePath)
    : m_db(database), m_basePath(std::move(basePath))
{
}

QStringList XMaketEditor::fileList() const
{
    // The sentinel entries bracket the list: index 0 is the no-file entry and the last index is
    // the not-found entry, with the real file names between them. loadMaket relies on this layout.
    QStringList list{noFileEntry()};
    const QDir dir(m_basePath + QStringLiteral("/xfiles"));
    const QStringList files =
        dir.entryList({QStringLiteral("*.x"), QStringLiteral("*.X")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        list << QFileInfo(f).completeBaseName();
    list << notFoundEntry();
    return list;
}

bool XMaketEditor::loadMaket(int model)
{
    auto rs =
        m_db.query(QStringLiteral("select Name, PlaceHeight, xfile from objmodel where Nr = ?"), {model});
    if (rs->eof()) {
        say(QStringLiteral("Загрузка макета X: макет # %1 не найден").arg(model));
        return false;
    }
    // Model and Name are taken before the file checks, so they stay set even when loading the file
    // fails afterwards.
    Model = model;
    Name = app::NzS(rs->value(0));
    // objmodel keeps the height in mm; save writes it back as round(cm × 100) / 10. For example,
    // 12.34 cm is stored as 123.4 mm and reads back as 12.34 cm.
    PlaceHeightCm = app::NzD(rs->value(1)) / 10;
    const QString xfile = app::NzS(rs->value(2)).trimmed();
    const QStringList files = fileList();
    Entry = files.last();
    // Only the real file names between the two sentinel entries are compared. When no name
    // matches, the last entry (not found) stays; with names that differ only in case, the later
    // one wins.
    for (int i = 1; i + 1 < files.size(); ++i)
        if (files[i].compare(xfile, Qt::CaseInsensitive) == 0) Entry = files[i];
    // The mesh is dropped before any check can fail, so every false return leaves the editor
    // without a mesh.
    clearFile();
    if (xfile.isEmpty()) {
        say(QStringLiteral("Загрузка макета ") + Name + QStringLiteral(": X-файл не определен"));
        return false;
    }
    // The file of the list's entry, which may differ from the stored name in case.
    const QString file = Entry == notFoundEntry() ? xfile : Entry;
    const QString path = m_basePath + QStringLiteral("/xfiles/") + file + QStringLiteral(".x");
    if (!QFileInfo::exists(path)) {
        say(QStringLiteral("Загрузка макета X: файл ") + path + QStringLiteral(" не найден"));
        return false;
    }
    return loadFile(path);
}

bool XMaketEditor::chooseEntry(const QString &entry)
{
    Entry = entry;
    // An empty entry is treated like either sentinel: the mesh is dropped and the call counts as a
    // success.
    if (entry == noFileEntry() || entry == notFoundEntry() || entry.isEmpty()) {
        clearFile();
        return true;
    }
    return loadFile(m_basePath + QStringLiteral("/xfiles/") + entry + QStringLiteral(".x"));
}

void XMaketEditor::clearFile()
{
    HasMesh = false;
    Mesh = XMesh{};
    Colors.clear();
}

bool XMaketEditor::loadFile(const QString &path)
{
    clearFile();
    if (!QFileInfo::exists(path)) {
        say(QStringLiteral("Файл ") + path + QStringLiteral(" не найден"));
        return false;
    }
    QString error;
    if (!XMeshLoader::loadFile(path, Mesh, error)) {
        Mesh = XMesh{};
        say(error);
        return false;
    }
    HasMesh = true;
    // The current model's mapping of file colours to named colours.
    std::unordered_map<std::int32_t, std::pair<int, QString>> mapped;
    if (Model > 0) {
        auto rs = m_db.query(QStringLiteral("select m.xColor, m.xNamedColor, n.Name from ObjXModelNC m "
                                            "left join XNamedColor n on n.Nr = m.xNamedColor "
                                            "where m.Model = ? order by m.rowid"),
                             {Model});
        for (; !rs->eof(); rs->moveNext())
            mapped.emplace(std::int32_t(app::NzL(rs->value(0))),
                           std::make_pair(int(app::NzL(rs->value(1))), app::NzS(rs->value(2))));
    }
    // Maps each packed colour to its row in Colors. Rows therefore follow the order in which each
    // colour first appears among the faces, and the same RGB with two transparencies makes two
    // rows.
    std::unordered_map<std::int32_t, size_t> row;
    for (const XFace &f : Mesh.Faces) {
        const std::int32_t packed = XPackedColor(f.Color, f.Transparency);
        auto [it, added] = row.emplace(packed, Colors.size());
        if (added) {
            XFileColor c;
            c.Packed = packed;
            c.Rgb = f.Color;
            if (auto m = mapped.find(packed); m != mapped.end()) {
                c.NamedColor = m->second.first;
                // The name is kept only for a real named colour, so a stored mapping to 0 shows as
                // none.
                c.NamedName = c.NamedColor > 0 ? m->second.second : QString();
            }
            Colors.push_back(c);
        }
        ++Colors[it->second].FaceCount;
    }
    return true;
}

void XMaketEditor::setNamedColor(int row, int namedColor)
{
    // Rows outside Colors are ignored, and a negative colour number is stored as 0 (none).
    if (row < 0 || row >= int(Colors.size())) return;
    XFileColor &c = Colors[size_t(row)];
    c.NamedColor = std::max(0, namedColor);
    c.NamedName.clear();
    if (c.NamedColor > 0)
        c.NamedName = app::NzS(
            m_db.scalar(QStringLiteral("select Name from XNamedColor where Nr = ?"), {c.NamedColor}));
}

XMaketEditor::SaveFault XMaketEditor::save()
{
    const QString title = QStringLiteral("Редактирование макетов X");
    // The checks run in this order and each shows its own message, so a missing name is reported
    // only once a real file is chosen.
    if (Entry.isEmpty() || Entry == noFileEntry()) {
        app::ShowMsg(QStringLiteral("Необходимо выбрать файл *.X"), app::IconCritical, app::ButtonsOk, title);
        return SaveFault::NoFile;
    }
    if (Entry == notFoundEntry()) {
        app::ShowMsg(QStringLiteral("Файл *.X не найден"), app::IconCritical, app::ButtonsOk, title);
        return SaveFault::FileNotFound;
    }
    if (Name.trimmed().isEmpty()) {
        app::ShowMsg(QStringLiteral("Необходимо ввести наименование макета"), app::IconCritical,
                     app::ButtonsOk, title);
        return SaveFault::NoName;
    }
    try {
        db::Transaction t(m_db);
        int nr = Model;
        // A model deleted since it was loaded is written as a new row instead of updating nothing.
        if (nr > 0 &&
            !m_db.scalar(QStringLiteral("select count(*) from objmodel where Nr = ?"), {nr}).toInt())
            nr = 0; // deleted meanwhile: stored as a new one
        // Mesh extents rounded to whole units; a model saved without a mesh gets zero sizes.
        const QVariant height = HasMesh ? QVariant(std::round(double(Mesh.sizeY()))) : QVariant(0.0);
        const QVariant width = HasMesh ? QVariant(std::round(double(Mesh.sizeX()))) : QVariant(0.0);
        const QVariant depth = HasMesh ? QVariant(std::round(double(Mesh.sizeZ()))) : QVariant(0.0);
        // The order follows the placeholders after Nr in the insert and before the where clause in
        // the update; Type is fixed at 2 in both statements.
        const QVariantList values{
            Name.trimmed(), Entry, std::round(PlaceHeightCm * 100) / 10, height, width, depth, db::now()};
        if (nr == 0) {
            nr = int(m_db.newKey(QStringLiteral("objmodel")));
            m_db.execute(
                QStringLiteral("insert into objmodel (Nr, Name, xfile, Type, PlaceHeight, Height, Width, "
                               "Depth, dtchange) values (?, ?, ?, 2, ?, ?, ?, ?, ?)"),
                QVariantList{nr} + values);
        } else {
            m_db.execute(QStringLiteral("update objmodel set Name = ?, xfile = ?, Type = 2, PlaceHeight = ?, "
                                        "Height = ?, Width = ?, Depth = ?, dtchange = ? where Nr = ?"),
                         values + QVariantList{nr});
        }
        // The model's colour rows are replaced as a whole, one per entry in Colors, so unmapped
        // colours are stored with xNamedColor 0.
        m_db.execute(QStringLiteral("delete from ObjXModelNC where Model = ?"), {nr});
        for (const XFileColor &c : Colors)
            m_db.execute(
                QStringLiteral("insert into ObjXModelNC (Model, xColor, xNamedColor) values (?, ?, ?)"),
                {nr, c.Packed, c.NamedColor});
        t.commit();
        // Set only after the commit, so a failed save of a new model leaves Model at 0 and the
        // next save inserts again.
        Model = nr;
    } catch (const db::DbError &e) {
        app::ShowMsg(QStringLiteral("Макет не сохранён: ") + e.message(), app::IconCritical, app::ButtonsOk,
                     title);
        return SaveFault::Failed;
    }
    return SaveFault::None;
}

QString XMaketEditor::extentsText() const
{
    if (!HasMesh) return QString();
    // Extents are in mm and are shown in whole cm: 1234 mm becomes 123.4 and is shown as 123.
    auto cm = [](float mm) { return QString::number(std::lround(double(mm) / 10)); };
    return cm(Mesh.sizeX()) + QStringLiteral(" * ") + cm(Mesh.sizeY()) + QStringLiteral(" * ") +
           cm(Mesh.sizeZ());
}

void XMaketEditor::showIn(scene::Scene &scene) const
{
    if (!HasMesh) {
        // Record 0 is reset and marked Deleted instead of being removed, so the scene keeps its
        // record count and indexes.
        if (scene.SceneCount() > 0) {
            scene.SceneObjs[0] = scene::SceneObj{};
            scene.SceneObjs[0].Deleted = true;
            scene.NotifyMeshChanged(0);
        }
        return;
    }
    bool appended = false;
    const int i = recordZero(scene, appended);
    if (i < 0) return;
    scene::SceneObj &o = scene.SceneObjs[size_t(i)];
    // The bounding-box centre becomes the record's origin, so the model is centred on all three
    // axes.
    const scene::Vec3f centre{(Mesh.Min.x + Mesh.Max.x) / 2, (Mesh.Min.y + Mesh.Max.y) / 2,
                              (Mesh.Min.z + Mesh.Max.z) / 2};
    FillXMeshRecord(o, Mesh, centre);
    o.Name = Name;
    o.Model = Model;
    o.X = 0;
    o.Z = 0;
    o.Y = -600; // raised 600 mm: scene Y grows downwards
    o.PlaceHeight = 600;
    o.DrawColor = 0x808080;
    if (appended)
        scene.NotifyAppended(i);
    else
        scene.NotifyMeshChanged(i);
}

QString MakeXPicture(scene::Scene &scene, const QString &basePath, const QString &name, bool handle)
{
    // Door handle files live in their own subfolder, both for the .x files and for their pictures.
    const QString sub = handle ? QStringLiteral("doorhandles/") : QString();
    const QString path = basePath + QStringLiteral("/xfiles/") + sub + name + QStringLiteral(".x");
    // A missing file returns empty without a message; only a file that cannot be read is reported.
    if (!QFileInfo::exists(path)) return QString();
    XMesh mesh;
    QString error;
    if (!XMeshLoader::loadFile(path, mesh, error)) {
        app::ReportError(error);
        return QString();
    }
    // Clearing first lets recordZero append a fresh record; clearing again at the end leaves the
    // scene empty for its next user.
    scene.ClearScene();
    bool appended = false;
    const int i = recordZero(scene, appended);
    if (i < 0) return QString();
    // Centred in plan; the mesh keeps its own height origin.
    FillXMeshRecord(scene.SceneObjs[size_t(i)], mesh,
                    {(mesh.Min.x + mesh.Max.x) / 2, 0, (mesh.Min.z + mesh.Max.z) / 2});
    scene.NotifyAppended(i);
    const QString dir = basePath + QStringLiteral("/pictures/xfiles/") + sub;
    // The picture folder is created when missing, before the renderer writes into it.
    QDir().mkpath(dir);
    const QString picture = scene::MakeFacePic(scene, dir + name, basePath, 0);
    scene.ClearScene();
    return picture;
}

} // namespace geometry
