#pragma once
// The section "Редактирование макетов X": a catalogue model (objmodel of type 2) made from an .x
// file, the file's face colours and the named colours they are mapped to (ObjXModelNC), the mesh
// shown in the scene's record 0, and the preview pictures of .x files.

#include "xmeshloader.h"

#include <QString>
#include <QStringList>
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

// A face colour as the named-colour tables keep it (ObjXModelNC.xColor): packed 0xAARRGGBB, the
// alpha byte the opacity (0xFF opaque), from a face colour with red in the low byte.
std::int32_t XPackedColor(scene::RgbLong rgb, float transparency = 0);

// One XNamedColor row, or the entry for none (Nr 0).
struct XNamedColorEntry {
    int Nr = 0;
    QString Name;
};
// The named-colour chooser: " Не определен" (Nr 0), then every XNamedColor row by name.
std::vector<XNamedColorEntry> XNamedColorList(db::Database &database);

// One distinct face colour of the file being edited and its named colour.
struct XFileColor {
    std::int32_t Packed = 0; // as ObjXModelNC.xColor
    scene::RgbLong Rgb = 0;  // red in the low byte
    int NamedColor = 0;      // XNamedColor.Nr, 0 for none
    QString NamedName;       // its name, empty for none
    int FaceCount = 0;       // faces of this colour
    QString rgbText() const; // "R, G, B"
};

// The model being edited. Messages go through app::ShowMsg (and so to standard error as well).
class XMaketEditor
{
public:
    XMaketEditor(db::Database &database, QString basePath);

    // The file list: " не выбран", the names (without extension) of the .x files in
    // basePath/xfiles by name, " не найден" (the entry for no file).
    QStringList fileList() const;
    static QString noFileEntry() { return QStringLiteral(" не выбран"); }
    static QString notFoundEntry() { return QStringLiteral(" не найден"); }

    // LoadXMaket: takes the model's name, place height and file; the file entry is the list's
    // entry equal (ignoring case) to the model's xfile, else the last one. False, with the
    // message shown, when the model is missing, has no file or its file is missing.
    bool loadMaket(int model);
    // LoadXFileForEdit: reads the file, lists its distinct face colours (in the order of the
    // faces) with the named colours the current model maps them to. False (message shown) when the
    // file is missing or cannot be read; the previous mesh is then dropped.
    bool loadFile(const QString &path);
    // Loads the list entry's file from basePath/xfiles; the first and last entries drop the mesh.
    bool chooseEntry(const QString &entry);
    void clearFile();

    // Maps the file colour of row to a named colour (0: none).
    void setNamedColor(int row, int namedColor);

    enum class SaveFault { None, NoFile, FileNotFound, NoName, Failed };
    // SaveXMaket: refuses with its message when no file is chosen, the entry for no file is
    // chosen, or the name is empty; otherwise writes the objmodel row (a new one when the model
    // is 0) and its ObjXModelNC rows in one transaction. Returns what was wrong.
    SaveFault save();

    // The status panel's extents: width " * " height " * " depth in cm, each rounded.
    QString extentsText() const;

    // Puts the mesh into the scene's record 0 (replacing it), centred on all three axes and
    // raised 600 mm; without a mesh record 0 is emptied. Tells the scene's listeners.
    void showIn(scene::Scene &scene) const;

    int Model = 0; // objmodel.Nr, 0 for a new model
    QString Name;  // the name field
    double PlaceHeightCm = 0;
    QString Entry; // the chosen entry of the file list
    bool HasMesh = false;
    XMesh Mesh;
    std::vector<XFileColor> Colors;

private:
    db::Database &m_db;
    QString m_basePath;
};

// Fills a record with a mesh's faces (each vertex less shift), its outlines, footprint and sizes
// (mm), as an .x model (Source 2) without sketches.
void FillXMeshRecord(scene::SceneObj &record, const XMesh &mesh, const scene::Vec3f &shift);

// MakeXPicture: when basePath/xfiles/(doorhandles/)name.x exists, loads it into the scene's record 0
// centred in plan and has the line renderer draw the preview picture
// basePath/pictures/xfiles/(doorhandles/)name.bmp, then clears the scene. Returns the picture's path,
// empty when the file is missing or unreadable (said) or the picture could not be written.
QString MakeXPicture(scene::Scene &scene, const QString &basePath, const QString &name, bool handle);

} // namespace geometry
