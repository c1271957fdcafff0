#pragma once
// Maps scene millimetres to pixels of one 2D view (plan, front, left or right side): the view's
// direction, scale and origin, with zooming and fitting. Tools and drawing go through it.

#include <QPointF>

namespace scene
{

class Scene;

struct SceneObj;

// View directions
enum ViewDimension : int { ViewPlan = 0, ViewFront = 1, ViewLeft = 2, ViewRight = 4 };

// Which of a record's sketches a view draws: 0 in the plan; in an elevation the side the object turns
// towards the viewer, or the turned front (5) / side (6) outline when the turn is not a multiple of 90.
int SketchIndex(int dimension, int quarter, int angleRest);
// The record shows its front in this elevation (front: Quarter 0, left: 1, right: 3). Always true in the
// plan.
bool FacesView(int dimension, int quarter);

class ViewTransform
{
public:
    static constexpr float MaxZoomScale = 10.0f;
    static constexpr float MinZoomScale = 0.01f;

    ViewTransform() = default;
    explicit ViewTransform(int dimension) : m_dimension(dimension) {}

    int Dimension() const { return m_dimension; }
    void SetDimension(int dimension) { m_dimension = dimension; }
    bool isPlan() const { return m_dimension == ViewPlan; }

    float ViewScale() const { return m_viewScale; }
    float OriginX() const { return m_originX; }
    float OriginY() const { return m_originY; }
    int PicWidth() const { return m_picWidth; }
    int PicHeight() const { return m_picHeight; }
    void setScale(float scale) { m_viewScale = scale; }
    void setOrigin(float x, float y)
    {
        m_originX = x;
        m_originY = y;
    }
    void setPicSize(int w, int h)
    {
        m_picWidth = w;
        m_picHeight = h;
    }

    // The view's own axes of a scene point, mm: h along the picture's width, v downwards.
    float hOf(float x, float z) const;
    float vOf(float y, float z) const;
    // Unrounded pixel of a point given in view mm, and back.
    QPointF toPixel(float h, float v) const
    {
        return {m_originX + h * m_viewScale, m_originY + v * m_viewScale};
    }
    float pixelToH(float px) const { return (px - m_originX) / m_viewScale; }
    float pixelToV(float py) const { return (py - m_originY) / m_viewScale; }
    // Pixel of a scene point, rounded to the nearest integer.
    QPointF project(float x, float y, float z) const;
    // Pixel of a record's reference point.
    QPointF projectObj(const SceneObj &o) const;

    // Scales about the picture's centre by (100 + percent) %. Returns false (nothing changed) beyond
    // the zoom limits: enlarging above 10 px/mm or reducing below 0.01 px/mm.
    bool zoom(float percent);
    // The same about a pixel of the picture, which keeps showing the same scene point.
    bool zoomAbout(float percent, float px, float py);
    // Fits the room, or failing that the live records, into a picture of w x h pixels.
    void optFit(const Scene &scene, int w, int h);
    // Fits a given box, scene axes (Y down), into the picture; used for a single model.
    void optimalFit(const Scene &scene, float minX, float maxX, float minY, float maxY, float minZ,
                    float maxZ, int w, int h);
    // The picture changed size: scale and origin follow the larger ratio so the content keeps its proportion.
    void resizeTo(int w, int h);

private:
    int m_dimension = ViewPlan;
    float m_viewScale = 0.1f;
    float m_originX = 0;
    float m_originY = 0;
    int m_picWidth = 0;
    int m_picHeight = 0;
};

} // namespace scene
