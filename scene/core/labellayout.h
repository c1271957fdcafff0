#pragma once
// Places the model names written on the objects of a 2D view. A name stays inside the outline the view
// draws for its object and clear of the handles drawn there and of the names placed before it; where
// another object's outline covers part of the room (a wall cabinet over a base cabinet in the plan) it
// keeps to the uncovered part when it can. A name that does not fit is wrapped, then written smaller,
// then shortened, and left out when even that does not fit.

#include "cowvector.h"
#include "sceneobj.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <optional>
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
    // As measured when the label was laid out: the width of each line, the font's ascent and line
    // height (pixels), so that writing the label measures nothing again.
    std::vector<double> lineWidths;
    double ascent = 0, lineHeight = 0;
    // Corners of the text block on the picture.
    QPolygonF area() const;
};

// The labels' fonts, from the view's own size down to the smallest readable one, each made when first
// needed, with the widths of the texts measured in them: a name is measured once per font.
class LabelFonts
{
public:
    // fontHeight, fontWidth: the labels' own font (cell height, average character width), pixels.
    LabelFonts(float fontHeight, float fontWidth);
    bool sameSize(float fontHeight, float fontWidth) const
    {
        return fontHeight == m_height && fontWidth == m_width;
    }
    int count() const { return m_count; }
    const QFont &font(int k);
    const QFontMetricsF &metrics(int k);
    double width(int k, const QString &text);

private:
    struct Size {
        std::optional<QFont> font;
        std::unique_ptr<QFontMetricsF> metrics;
        QHash<QString, double> widths;
    };
    float m_height, m_width;
    int m_count = 1;
    std::vector<Size> m_sizes;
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

    // What stands in a label's way: the outlines of the drawn records and the handles, pixels, each with
    // its record.
    struct Obstacles {
        std::vector<std::pair<int, QRectF>> outlines, handles;
    };
    // A label already written, as the placing tests it.
    struct Taken {
        QPolygonF area;
        QRectF box;
        bool upright = false;
    };
    static Taken takenOf(const PlacedLabel &label);
    QRectF outlineOf(const SceneObj &o) const;
    std::optional<QRectF> handleBoxOf(const SceneObj &p) const;
    // The records of order (in that order) labelled clear of fixed and of each other; the labels of the
    // records that get one, with their taken areas appended to placedAreas when given.
    std::vector<PlacedLabel> place(const std::vector<int> &order, const QRectF &visible,
                                   const Obstacles &obstacles, const std::vector<Taken> &fixed,
                                   LabelFonts &fonts, std::vector<Taken> *placedAreas = nullptr) const;

private:
    const Scene &m_scene;
    const ViewTransform &m_view;
    float m_fontHeight, m_fontWidth;
};

// What a view keeps of its labels between redraws: the layout of the whole view with the record and
// view values it was made from. A redraw of records that did not change writes the labels laid out
// before; a change of any record, of the selection, the zoom, the origin, the picture size or the font
// lays them out again. The selection pass places only the selection's labels, clear of the background
// layer's, taking the outlines and handles of the unchanged records from the layout.
class LabelCache
{
public:
    LabelCache();
    ~LabelCache();
    LabelCache(const LabelCache &) = delete;
    LabelCache &operator=(const LabelCache &) = delete;

    // The labels of the view, as LabelLayout::build(visible) makes them.
    const std::vector<PlacedLabel> &all(const Scene &scene, const ViewTransform &view, float fontHeight,
                                        float fontWidth, const QRectF &visible);
    // The selected records' labels, placed clear of the unselected ones of the last all(), as
    // LabelLayout::build(visible, &all()) places them; only the selected labels are returned.
    std::vector<PlacedLabel> selection(const Scene &scene, const ViewTransform &view, float fontHeight,
                                       float fontWidth, const QRectF &visible);
    void clear();
    // The font of the dimension numbers at that size (cell height, average character width), with the
    // widths of the numbers measured in it: made again only when the size changes.
    LabelFonts &dimensionFont(float fontHeight, float fontWidth);
    // How many times the whole view was laid out.
    int layoutCount() const { return m_layoutCount; }

private:
    struct ViewKey;
    struct RecordKey;
    bool sameView(const Scene &scene, const ViewTransform &view, float fontHeight, float fontWidth,
                  const QRectF &visible) const;
    bool recordUnchanged(int i, const SceneObj &o) const;
    LabelFonts &fontsFor(float fontHeight, float fontWidth);

    std::unique_ptr<ViewKey> m_view;
    std::vector<RecordKey> m_records;
    std::vector<PlacedLabel> m_labels;
    std::vector<LabelLayout::Taken> m_taken;                  // of m_labels
    std::vector<std::optional<QRectF>> m_outlines, m_handles; // per record, as the layout found them
    std::unique_ptr<LabelFonts> m_fonts, m_dimensionFont;
    int m_layoutCount = 0;
};

} // namespace scene
