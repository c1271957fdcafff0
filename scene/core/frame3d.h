#pragma once
// A node of the 3D scene tree: position, orientation and scale relative to its parent, the mesh it
// shows, and the child frames it owns.

#include "mesh3d.h"

#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector3D>
#include <memory>
#include <vector>

namespace scene
{

// 3D axes: X right, Y up, Z away from the front of the room (a scene point (X, Y, Z) mm lies at
// (X, -Y, -Z) mm). Turns about the vertical axis by a positive angle carry +X towards -Z, i.e. they
// turn objects clockwise as seen in the plan. A frame looks along its own +Z axis.
class Frame3d
{
public:
    Frame3d() = default;
    ~Frame3d();
    Frame3d(const Frame3d &) = delete;
    Frame3d &operator=(const Frame3d &) = delete;

    // Creates a child owned by this frame.
    Frame3d *createChild();
    // Removes (and destroys) a direct child; false when it is not a child of this frame.
    bool deleteChild(Frame3d *child);
    Frame3d *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    Frame3d *child(int i) const { return m_children[size_t(i)].get(); }

    void setPosition(const QVector3D &p) { m_position = p; }
    QVector3D position() const { return m_position; }
    // Places the frame so that its origin is at p in the coordinates of frame ref.
    void setPosition(const Frame3d *ref, const QVector3D &p);
    void setOrientation(const QQuaternion &q) { m_orientation = q; }
    QQuaternion orientation() const { return m_orientation; }
    // Adds a turn about the vertical axis after the current orientation.
    void addRotationY(float degrees);
    void setScale(float s) { m_scale = s; }
    float scale() const { return m_scale; }
    // Turns the frame so that its +Z axis points at the target's origin, Y up (no roll).
    void lookAt(const Frame3d *target);
    void lookAtPoint(const QVector3D &worldPoint);

    void setMesh(std::shared_ptr<Mesh3d> mesh) { m_mesh = std::move(mesh); }
    Mesh3d *mesh() const { return m_mesh.get(); }
    const std::shared_ptr<Mesh3d> &meshPtr() const { return m_mesh; }

    QMatrix4x4 localMatrix() const;
    QMatrix4x4 worldMatrix() const;
    QVector3D worldPosition() const;
    // The frame's axes in world coordinates (unit length).
    QVector3D worldAxisZ() const;
    QVector3D worldAxisY() const;

private:
    Frame3d *m_parent = nullptr;
    std::vector<std::unique_ptr<Frame3d>> m_children;
    QVector3D m_position;
    QQuaternion m_orientation;
    float m_scale = 1;
    std::shared_ptr<Mesh3d> m_mesh;
};

} // namespace scene
