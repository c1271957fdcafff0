/*
 * Keeps a tree of 3D frames, each with a position, orientation and uniform scale relative to its
 * parent, owning its children and sharing a mesh. A child's placement is stored in its parent's
 * local coordinates, and worldMatrix builds the world placement by multiplying local matrices from
 * the node up to the root. World-space operations (setPosition with a reference frame,
 * lookAtPoint) convert through the parent chain, so results depend on the parent's placement at
 * the time of the call.
 */
#include "frame3d.h"

#include <algorithm>

namespace scene
{

Frame3d::~Frame3d() = default;

Frame3d *Frame3d::createChild()
{
    // The child sits behind a unique_ptr, so its address stays valid while the vector grows; it
    // lives until deleteChild or this frame's destruction.
    m_children.push_back(std::make_unique<Frame3d>());
    Frame3d *c = m_children.back().get();
    c->m_parent = this;
    return c;
}

bool Frame3d::deleteChild(Frame3d *child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const std::unique_ptr<Frame3d> &c) { return c.get() == child; });
    if (it == m_children.end()) return false;
    // Erasing the owning pointer destroys the child and its whole subtree; any pointers to them
    // dangle after this.
    m_children.erase(it);
    return true;
}

void Frame3d::setPosition(const Frame3d *ref, const QVector3D &p)
{
    QVector3D world = ref ? ref->worldMatrix().map(p) : p;
    // Maps p from ref's frame into world, then back into the parent's frame; a null ref takes p as
    // world, a root frame stores world directly.
    m_position = m_parent ? m_parent->worldMatrix().inverted().map(world) : world;
}

void Frame3d::addRotationY(float degrees)
{
    // Multiplying on the left applies the turn in the parent's axes after the present orientation.
    m_orientation = QQuaternion::fromAxisAndAngle(0, 1, 0, degrees) * m_orientation;
}

void Frame3d::lookAt(const Frame3d *target)
{
    if (target) lookAtPoint(target->worldPosition());
}

void Frame3d::lookAtPoint(const QVector3D &worldPoint)
{
    QVector3D forward = worldPoint - worldPosition();
    // A target at the frame's own origin gives no direction, so the orientation is kept.
    if (forward.lengthSquared() < 1e-12f) return;
    forward.normalize();
    QVector3D up(0, 1, 0);
    QVector3D right = QVector3D::crossProduct(up, forward);
    if (right.lengthSquared() < 1e-10f) // looking straight up or down: keep a stable heading
        right = QVector3D(1, 0, 0);
    right.normalize();
    up = QVector3D::crossProduct(forward, right);
    QQuaternion world = QQuaternion::fromAxes(right, up, forward);
    QQuaternion parentRot;
    for (const Frame3d *p = m_parent; p; p = p->m_parent)
        parentRot = p->m_orientation * parentRot;
    // The loop builds the parents' combined world rotation from the root down; undoing it yields
    // the local orientation.
    m_orientation = parentRot.inverted() * world;
}

QMatrix4x4 Frame3d::localMatrix() const
{
    QMatrix4x4 m;
    m.translate(m_position);
    // Translate, rotate, scale: a point is scaled first, then turned, then moved.
    m.rotate(m_orientation);
    if (m_scale != 1.0f) m.scale(m_scale);
    return m;
}

QMatrix4x4 Frame3d::worldMatrix() const
{
    QMatrix4x4 m = localMatrix();
    for (const Frame3d *p = m_parent; p; p = p->m_parent)
        m = p->localMatrix() * m;
    return m;
}

QVector3D Frame3d::worldPosition() const
{
    return worldMatrix().map(QVector3D());
}

QVector3D Frame3d::worldAxisZ() const
{
    // mapVector drops the translation and normalizing removes the scale.
    return worldMatrix().mapVector(QVector3D(0, 0, 1)).normalized();
}

QVector3D Frame3d::worldAxisY() const
{
    return worldMatrix().mapVector(QVector3D(0, 1, 0)).normalized();
}

} // namespace scene
