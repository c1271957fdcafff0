#pragma once
// Places the model names written on the objects of a 2D view. A name stays inside the outline the view
// draws for its object and clear of the handles drawn there and of the names placed before it; where
// another object's outline covers part of the room (a wall cabinet over a base cabinet in the plan) it
// keeps to the uncovered part when it can. A name that does not fit is wrapped, then written smaller,
// then shortened, and left out when even that does not fit.

#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <vector>

namespace scene
{

class Scene;

class ViewTransform;
struct SceneObj;

struct PlacedLabel {
    int index = -1; // the labelled record
    bool selected = false;
    QStringList lines; // one entry per written line
    QFont font;
    QPointF centre;   // middle of the text block, picture pixels
    double angle = 0; // degrees the text is turned by, clockwise on the picture
    QSizeF size;      // the text block in its own frame, pixels
    // Corners of the text block on the picture.
    QPolygonF area() const;
};

class LabelLayout
{
public:
    // Smallest cell height a label shrinks to, pixels.
    static constexpr float MinFontPx = 7;

    // fontHeight, fontWidth: the labels' own font (cell height, average character width), pixels.
    LabelLayout(const Scene &scene, const ViewTransform &view, float fontHeight, float fontWidth);

    // The record gets a label in this view (interior mode, kind, size, name and zoom rules).
    static bool wantsLabel(const Scene &scene, const SceneObj &o, const ViewTransform &view);
    // The box a record's label may use: the outline the view draws for it, pixels, less a small margin.
    QRectF roomOf(const SceneObj &o) const;
    // Handles drawn in the view, pixels.
    std::vector<QRectF> handleBoxes() const;
    // The labels of the view: unselected records first, then the selected ones, each in array order.
    // visible (pixels), when given, leaves out the records outside it. background, when given, holds the
    // labels of the unselected records as the background layer was drawn with them: they are kept as
    // they are and only the selection's labels are placed, clear of them, which keeps a mouse move's
    // redraw from laying out the whole scene again.
    std::vector<PlacedLabel> build(const QRectF &visible = QRectF(),
                                   const std::vector<PlacedLabel> *background = nullptr) const;

private:
    const Scene &m_scene;
    const ViewTransform &m_view;
    float m_fontHeight, m_fontWidth;
};

} // namespace scene
