#pragma once
// Worktops, shelves and wall panels: the rules of their corner processing and edging, the library
// of processings (hnddesk), the edging materials (border), and the controllers behind the worktop
// dialog ("Выбор столешницы") and the panel dialog. The boards themselves are built by MakeBoard.
//
// Sizes here are centimetres (one decimal in the dialogs), positions millimetres, as in the scene.

#include "boardshape.h"
#include "codes.h"
#include "deskrec.h"
#include "sceneobj.h"

#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db
{
class Database;
}
namespace scene
{
class Scene;
class Workspace;
} // namespace scene

namespace geometry
{

// ---------------------------------------------------------------- rules

// Smallest length or width of a worktop or panel, cm.
constexpr double MinDeskSizeCm = 5;
// Shortest dragged line that makes a worktop, mm.
constexpr double MinWorktopLineMm = 100;
// Mounting height of a worktop when nothing is selected and its model gives none, cm.
constexpr double DefaultWorktopHeightCm = 85;

// A corner is processed only when its kind is rounded or cut, its size at least 0.1 cm and, for a
// cut, its angle from 1 to 99 degrees.
bool CornerAccepted(int kind, double size, double angle);
// The processing with every corner that is not accepted made square (kind, size and angle 0).
scene::BoardShape AcceptedCorners(const scene::BoardShape &corners);

struct SizeCm {
    double length = 0, width = 0;
    bool operator==(const SizeCm &) const = default;
};
// The smallest board that takes the (accepted) processing: the longer sum of the corner runs along
// the two long edges (corners 0 + 1, 3 + 2) and along the two short edges (0 + 3, 1 + 2).
SizeCm ProcessingMinimum(const scene::BoardShape &corners);
// A length or width typed into the dialog: at least 5, at most the model's maximum (when it has
// one), and at least the processing's minimum.
double ClampDeskSize(double value, double maximum, double minimum);

// The start and end point of each corner's processing on the outline of an L x W board (cm, y
// along the width); for a square corner both are the corner itself.
struct CornerSpan {
    QPointF start, end;
};
std::array<CornerSpan, 4> CornerSpans(const scene::BoardShape &corners, double lengthCm, double widthCm);
// Edging length in cm (rounded to 0.1) of the checked pieces: a processed corner c (Edges[2c]) a
// quarter circle or the cut's chord, a side (Edges[2c+1]) from the end of corner c to the start of
// corner c + 1.
double EdgingLengthCm(const scene::BoardShape &corners, double lengthCm, double widthCm,
                      const std::array<bool, 8> &edges);
// The default edging: the two ends (sides 1 -> 2 and 3 -> 0).
std::array<bool, 8> DefaultEdges();
// "4R5, 2S3A45": the processed corners from 3 down to 0, numbered 4 - c.
QString ProcessingLabel(const scene::BoardShape &corners);
// Turn of a worktop dragged from (x0, z0) to (x1, z1), degrees.
double LineTurn(double x0, double z0, double x1, double z1);
// Length of the dragged line in cm rounded to 0.1.
double LineLengthCm(double x0, double z0, double x1, double z1);

// The worktop fitted to the selected records.
struct SelectionFit {
    bool any = false;
    int turn = 0;             // the turn most of them have, 0..359
    double lengthCm = 0;      // between the extreme points of their back edges, rounded to 0.1
    double x = 0, z = 0;      // the start point, mm
    double placeHeightCm = 0; // the highest top among them
};
SelectionFit FitToSelection(const scene::Scene &scene);

// ---------------------------------------------------------------- catalogue tables

// One processing of the library.
struct LibraryProcessing {
    int nr = 0;
    scene::BoardShape corners;
    double minLength = 0, minWidth = 0;
};
// The processings of the given corner kinds that fit a board of length x width cm, in the
// library's order (r3, r2, r0, r1). Throws db::DbError.
std::vector<LibraryProcessing> LibraryProcessings(db::Database &database,
                                                  const std::array<std::uint8_t, 4> &kinds, double lengthCm,
                                                  double widthCm);
// The library entry equal to the processing (kinds, sizes and, for cuts, angles); nothing when absent.
std::optional<int> FindLibraryProcessing(db::Database &database, const scene::BoardShape &corners);
// Adds the processing to the library with its minimum size; false (and *nr the entry) when an equal
// entry exists.
bool SaveLibraryProcessing(db::Database &database, const scene::BoardShape &corners, int *nr = nullptr);

// An edging material.
struct BorderRow {
    int nr = 0;
    QString name;
};
// The border rows ordered by name.
std::vector<BorderRow> BorderList(db::Database &database);

// What a metre of edging band costs: the catalogue worktop edging (type 55) of the material's name
// with its price in the price list; without one the band is named after the material and costs 0.
struct EdgingArticle {
    int object = 0;
    QString art, name;
    float price = 0;
    std::uint8_t currency = 0;
};
EdgingArticle EdgingArticleFor(scene::Workspace &workspace, int borderNr, int priceList);

// ---------------------------------------------------------------- the worktop dialog

// What a worktop, shelf or wall panel is made from.
struct DeskObject {
    int object = 0;
    QString name, art;
    int objType = 0, unit = 0;
    bool aloneColor = false;
    int group = 0, suite = 0;
    QString groupName, groupArt;
    bool dynamicArts = false;
    int model = 0;
    QString modelName;
    QString typeName;
    scene::RgbLong penColor = 0x808080;
    double maxLength = 0, maxWidth = 0, thickness = 0; // cm
    double modelPlaceHeight = 0;                       // cm
    float price = 0;
    std::uint8_t currency = 0;
    scene::RgbLong color = 0;
    std::int32_t colorNr = 0;
    QString baseArt() const; // the group's and the object's article for composed articles
};

// Why an object cannot be made (the message and its title).
struct DeskRefusal {
    QString text, title;
};

// Reads the object, its group, type, model and price. Nothing with the refusal when the object or
// its model is missing (the refusal's text is empty for an object without a model).
std::optional<DeskObject> ReadDeskObject(scene::Workspace &workspace, int objectNr, DeskRefusal *refusal);

// The state of the worktop dialog for one new or existing worktop or shelf; OK builds it.
class DeskEditor
{
public:
    explicit DeskEditor(scene::Scene &scene);

    // A new worktop from a line dragged in the plan (mm); false with the refusal.
    bool NewObject(int objectNr, double x0, double z0, double x1, double z1, DeskRefusal *refusal);
    // An existing worktop or shelf (Source 3); false when the record is none.
    bool SetEdit(int record, DeskRefusal *refusal);
    // A processing chosen in the library or entered freely.
    void SetPict(const scene::BoardShape &corners);

    // ---- fields of the dialog; setters clamp and keep the edging length current
    QString caption() const { return m_caption; }
    const DeskObject &object() const { return m_obj; }
    double length() const { return m_length; }
    double width() const { return m_width; }
    double thickness() const { return m_obj.thickness; }
    double placeHeight() const { return m_placeHeight; }
    void setLength(double cm);
    void setWidth(double cm);
    void setPlaceHeight(double cm) { m_placeHeight = cm; }
    const scene::BoardShape &corners() const { return m_corners; }
    const std::array<bool, 8> &edges() const { return m_edges; }
    void setEdge(int piece, bool on);
    const std::vector<BorderRow> &borders() const { return m_borders; }
    int border() const { return m_border; }
    void setBorder(int index);
    void setMaterial(scene::RgbLong color, std::int32_t colorNr, bool glass);
    scene::RgbLong color() const { return m_color; }
    bool materialLocked() const { return m_obj.aloneColor; }
    SizeCm minimum() const { return ProcessingMinimum(m_corners); }
    double edgingLength() const { return EdgingLengthCm(m_corners, m_length, m_width, m_edges); }
    QString label() const { return ProcessingLabel(m_corners); }
    bool isNew() const { return m_record < 0; }
    int record() const { return m_record; }

    // Builds or rebuilds the worktop (not as a batch: the views learn of it); returns its index.
    // Throws BoardError.
    int Ok();

private:
    scene::Scene &m_scene;
    DeskObject m_obj;
    QString m_caption;
    int m_record = -1;
    double m_x0 = 0, m_z0 = 0, m_x1 = 0, m_z1 = 0;
    double m_length = 0, m_width = 0, m_placeHeight = 0;
    scene::BoardShape m_corners;
    std::array<bool, 8> m_edges{};
    std::vector<BorderRow> m_borders;
    int m_border = 0;
    scene::RgbLong m_color = 0;
    std::int32_t m_colorNr = 0;
    bool m_glass = false;
};

// The state of the panel dialog for one new or existing wall panel, or, in constructor mode, a
// body board ("Элемент каркаса") or back panel ("Задняя стенка") of the maket; OK builds it.
class PanelEditor
{
public:
    explicit PanelEditor(scene::Scene &scene);

    // A new wall panel of the catalogue object; false with the refusal.
    bool NewObject(int objectNr, DeskRefusal *refusal);
    // An existing wall panel (Source 70) or, in constructor mode, a body board (kind 1) or back
    // panel (kind 3).
    bool SetEdit(int record);

    QString caption() const { return m_caption; }
    const DeskObject &object() const { return m_obj; }
    // 70 a wall panel, 1 a body board, 3 a back panel.
    int kind() const { return m_kind; }
    // A wall panel has a material of its own; a body board takes a colour rule instead.
    bool showsMaterial() const { return m_kind == scene::ObjTypeWallPanel; }
    bool showsColorAs() const { return m_kind == scene::KindBody; }
    double length = 0, width = 0, thickness = 0; // cm
    scene::BoardShape corners;
    double radius = 0; // bend radius, cm; 0 a flat board
    scene::RgbLong color = 0;
    std::int32_t colorNr = 0;
    int colorAs = 0; // body board: 0 the frame colour, 1 the front colour, 2 the filling colour
    bool isNew() const { return m_record < 0; }
    int record() const { return m_record; }

    // The sizes kept within the model's maxima (the larger maximum for the longer side); true when
    // a size had to be cut down.
    bool clampToModel();
    // Builds the panel standing upright at the insertion point (new) or rebuilds it where it stands;
    // returns its index. In constructor mode every selected board of the same kind is rebuilt with
    // it: each takes what was changed in the dialog and keeps the rest of its own; the rebuilt
    // boards become the selection. Throws BoardError.
    int Ok();
    // The records the last Ok built or rebuilt.
    const std::vector<int> &rebuilt() const { return m_rebuilt; }

private:
    struct Fields {
        double length = 0, width = 0, thickness = 0, radius = 0;
        scene::BoardShape corners;
        int colorAs = 0;
    };
    Fields fieldsOf(int record) const;
    void rebuild(int record, const Fields &edited);

    scene::Scene &m_scene;
    DeskObject m_obj;
    QString m_caption;
    int m_record = -1;
    int m_kind = scene::ObjTypeWallPanel;
    Fields m_start; // the edited record as the dialog opened it
    std::vector<int> m_rebuilt;
};

// The length a bent board needs to make a quarter circle of the radius: 2 pi r / 4, cm rounded to 0.1.
double QuarterArcCm(double radiusCm);
// Thickness a constructor board gets when its record has none, cm.
constexpr double BodyBoardThicknessCm = 1.6, BackPanelThicknessCm = 0.5;

// The message shown when a panel's sizes were cut down to the model's.
QString PanelTooLargeText();

// Stands a wall panel built flat upright, turns it by angle degrees and puts its reference point
// at (x, y, z) mm.
void StandPanel(scene::Scene &scene, int index, double angle, double x, double y, double z);

// The processing of a worktop's DeskRec or a panel's BoardShapes entry.
scene::BoardShape RecordCorners(const scene::Scene &scene, int record);

// ---------------------------------------------------------------- orders

// An OrderObj row of a board (type 3 or 70) as the order loader reads it.
struct StoredBoard {
    int object = 0;
    int rowType = 0;
    double x = 0, y = 0, z = 0, angle = 0;
    double length = 0, width = 0, thickness = 0, placeHeight = 0; // mm
    scene::RgbLong color = 0;
    scene::BoardShape corners; // OrderDesk, or all square
    std::array<bool, 8> edges{};
    int borderNr = 0;
};
// Builds the board of a stored row (as a batch) and fills its record; the new index, or -1 with
// the message to report.
int LoadBoardFromOrder(scene::Scene &scene, const StoredBoard &row, QString *message);
// The edging flags packed into a number for storing, and back.
int PackEdges(const std::array<bool, 8> &edges);
std::array<bool, 8> UnpackEdges(int bits);

} // namespace geometry
