#pragma once
// Draws one 2D view of the scene (grid, walls, podiums, object sketches with labels, dimension lines,
// orientation mark) into a QPainter through a view transform; the same code draws the screen and
// the pictures for the specification report.

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRect>
#include <QVector>
#include <vector>

class QPainter;

namespace scene
{

class Scene;

class ViewTransform;
struct SceneObj;

class LabelCache;

struct ViewPaintOptions {
    bool isMain = true;   // the large view of the window: grid, labels and dimensions
    bool picture = false; // drawing a picture file: dotted tenth grid, black pen, labels everywhere
    // Where the labels of the view are kept between redraws: the WithoutSelected pass takes them from
    // there (laid out again only when something changed), the OnlySelected pass places the selection's
    // labels clear of them without laying out the rest again.
    LabelCache *labelCache = nullptr;
    // When given, gets rectangles that together hold every pixel the pass draws on (the selection
    // pass: what to put back from the background layer before the next one). A long dimension line is
    // a thin rectangle of its own, not part of one box around everything.
    std::vector<QRect> *drawn = nullptr;
};

// What one ShowPic call draws.
enum class ViewPass {
    All,             // every record, nothing kept aside
    WithoutSelected, // the background layer: everything but the selected records
    OnlySelected,    // the selected records (and their dimensions) over the background layer
    OnlyWalls,
};

class ViewPainter
{
public:
    // Windows colour values of the view elements
    static constexpr int GridColor = 0xD8D0A3;
    static constexpr int GridMajorColor = 0xCCBB9F;
    static constexpr int WallPenColor = 0x808000;
    static constexpr int PodiumColor = 0x0040C0;
    static constexpr int SelectedColor = 0x0000FF;
    static constexpr int DimLowerColor = 0xC00000;
    static constexpr int DimLowerSelColor = 0xFF0000;
    static constexpr int DimUpperColor = 0xC000C0;
    static constexpr int DimUpperSelColor = 0xFF00FF;
    static constexpr int MarkColor = 0x800000;
    // Smallest cell height of the dimension numbers, pixels
    static constexpr float MinDimTextPx = 9;

    ViewPainter(const Scene &scene, QPainter &painter, const ViewTransform &view,
                ViewPaintOptions options = {});

    // Draws the layers of a pass. The caller clears the surface before a WithoutSelected or All pass and
    // restores the background layer before an OnlySelected pass.
    void paint(ViewPass pass);

    void drawGrid();
    void drawWalls();
    void drawPodiums(bool onlyLast = false);
    void drawFloorLine();
    void drawObjects(ViewPass pass);
    void drawDimensions(bool onlySelected);
    void drawOrientationMark();

    bool dimensionsWanted() const;
    // A font like the one the text sizes were made for: cell height and average character width in pixels.
    static QFont gdiFont(float height, float width);

private:
    void drawLabels(ViewPass pass);
    QColor penFor(const SceneObj &o) const;
    // Adds a drawn area (pixels, in the painter's current frame) to options.drawn, with a margin.
    void touch(const QRectF &r, double margin = 2);

    QPainter &m_p;
    const Scene &m_scene;
    const ViewTransform &m_view;
    ViewPaintOptions m_opt;
    QVector<QLineF> m_lines; // reused per record
};

} // namespace scene
