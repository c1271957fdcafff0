/*
 * Shared helpers for the geometry tests: MsgCatcher collects every message box for as long as it
 * lives and answers each with app::presetResult, newell and centroid give a polygon's normal and
 * vertex average, and resetScene leaves constructor mode before clearing a scene.
 */
#pragma once
// Helpers shared by the geometry tests: message capture, a clean scene, face normals.

#include "scene.h"
#include "utilities.h"

#include <QString>
#include <QStringList>
#include <cmath>

namespace geomtest
{

// Collects every message box the code under test would show.
struct MsgCatcher {
    struct Msg {
        QString text, title;
        short icon;
    };
    QList<Msg> msgs;
    MsgCatcher()
    {
        app::setMessageHandler([this](const QString &t, short icon, short buttons, const QString &title) {
            msgs.append({t, title, icon});
            return app::presetResult(buttons);
        });
    }
    // The handler captures this, so it is removed here and never outlives the catcher.
    ~MsgCatcher() { app::setMessageHandler({}); }
    QString all() const
    {
        QStringList l;
        for (const Msg &m : msgs)
            l << m.title + ": " + m.text;
        return l.join(" | ");
    }
};

// Newell's normal, not normalised: its length is twice the polygon's area and its sign follows the
// vertex order; the unit square (0,0,0),(1,0,0),(1,1,0),(0,1,0) gives z = 2.
inline scene::Vec3f newell(const std::vector<scene::Vec3f> &p)
{
    scene::Vec3f n;
    for (size_t k = 0; k < p.size(); ++k) {
        const scene::Vec3f &a = p[k], &b = p[(k + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

inline scene::Vec3f centroid(const std::vector<scene::Vec3f> &p)
{
    scene::Vec3f c;
    for (const scene::Vec3f &v : p) {
        c.x += v.x;
        c.y += v.y;
        c.z += v.z;
    }
    const float n = float(p.size());
    return {c.x / n, c.y / n, c.z / n};
}

inline void resetScene(scene::Scene &scene)
{
    scene.session().CtrMode = false;
    scene.ClearScene();
}

} // namespace geomtest
