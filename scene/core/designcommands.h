#pragma once
// The design window's rules without the window: the layout of the four views in twips, the status
// bar texts of a selection, which commands a selection allows, the questions of duplicating and
// deleting, and the scene work behind inserting, replacing, mirroring, duplicating and deleting.

#include "sceneobj.h"
#include "selection.h" // DeleteQuestion

#include <QRect>
#include <QString>
#include <vector>

namespace scene
{

class Scene;

// ---- layout (all in twips; 15 twips = 1 pixel)
constexpr int TwipsPerPixel = 15;
inline int TwipsToPx(double twips)
{
    return int(twips / TwipsPerPixel + (twips >= 0 ? 0.5 : -0.5));
}
inline int PxToTwips(int px)
{
    return px * TwipsPerPixel;
}

struct DesignLayout {
    bool valid = false;       // false: the window is too small, nothing is laid out
    int rowHeight = 0;        // h: height of a small view
    int colWidth = 0;         // c: width of the right column
    QRect main;               // the main picture
    std::vector<QRect> small; // the other pictures, top to bottom
    QRect status;             // the status bar, under the main picture
};

// W, H: the window's inner size; top: the top of the view area; statusHeight: the status bar.
// In .x mode only the 3D picture is laid out, as a square.
DesignLayout ComputeDesignLayout(int widthTw, int heightTw, int topTw, int statusHeightTw,
                                 bool xMode = false);

// ---- status bar
struct StatusTexts {
    QString name;
    QString size;
    QString sizeTip; // the distinct piece lengths of a long-length group ("120+2*60")
};
// Kind text of a constructor part: "часть корпуса", "фасад", "задняя стенка".
QString PartKindText(int kind);
// "width * height * depth" in cm with one decimal.
QString SizeText(const SceneObj &o);
// group / type / name [левый|правый], or in constructor mode the part's kind and number.
QString NameText(const SceneObj &o, bool ctrMode);
// The two panels for the current selection (selected, non-deleted records).
StatusTexts StatusForSelection(Scene &scene, bool ctrMode);
// Constructor mode: overall size of the model over the mesh vertices of live records that are not
// door handles; empty without any.
QString ModelSizeText(Scene &scene);

// ---- commands that depend on the selection
struct SelectionStates {
    int count = 0;              // selected top-level records (heads and standalone objects)
    bool onlyCatalogue = false; // all selected top-level records are catalogue models (Source 1)
    bool onlyModels = false;    // all are catalogue or imported models (Source 1 or 2)
    bool replaceMenu = false;   // "Замена" and the replace button
    bool mirror = false;        // "Левый <-> правый"
    bool otherObject = false;   // "Другой объект"
};
SelectionStates ComputeSelectionStates(Scene &scene);
// The first selected top-level record that is a catalogue or imported model, or -1.
int FirstReplaceable(Scene &scene);
// The first selected top-level record (head or standalone object), or -1.
int FirstSelectedTop(Scene &scene);
// Top-level record that owns index (itself when it is not a part).
int TopOf(Scene &scene, int index);

// ---- questions
// "Создать дубликат выделенного объекта?" / "...ых объектов ?"
QString DuplicateQuestion(int count);
QString MirrorRefusal();    // orientation 0
QString TypeMismatchText(); // replacing by a type that is not a model
QString SceneFullText();    // no room for another record

// ---- scene work
// Moves a head (or a standalone record) with all its parts so that the head stands at x, y, z.
void PlaceObjectAt(Scene &scene, int head, int x, int y, int z);
// Turns a head with its parts by degrees about the head's own position; the selection is kept.
void TurnObject(Scene &scene, int head, int degrees);
// Deletes a head and all its parts.
void DeleteObject(Scene &scene, int head);
// Appends a copy of every selected record other than door handles; the copies become the selection.
// Returns the number of copies, or -1 when the scene has no room for all of them (nothing copied).
int DuplicateSelection(Scene &scene);
// Record indexes that are selected.
std::vector<int> SelectedIndexes(Scene &scene);
void DeselectAll(Scene &scene);

// Mirrors the catalogue cabinet at head left <-> right. Refuses (returns false, nothing changed) a
// model of orientation 0 unless loading a scene. Keeps the head's position and turn, toggles
// ChangedLR and swaps Orientation 1 <-> 2. The previous selection is restored.
bool MirrorLeftRight(Scene &scene, int head, bool loading = false);

// A scene at its record limit refuses insertions.
bool SceneHasRoom(Scene &scene, int needed = 1);

} // namespace scene
