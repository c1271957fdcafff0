/*
 * Appends a record through the scene, fills in its position, colour, box faces and
 * whole-millimetre size, then tells the listeners and returns the new index.
 */
#include "boxfaces.h"

#include "scene.h"

namespace scene::testing
{

int AppendBox(Scene &scene, int x, int y, int z, float w, float h, float d, RgbLong color)
{
    const int i = scene.AppendObj();
    // A negative index from AppendObj, such as -1 at the record limit, is returned unchanged and
    // nothing is written.
    if (i < 0) return i;
    SceneObj &o = scene.SceneObjs[size_t(i)];
    o.X = x;
    o.Y = y;
    o.Z = z;
    o.Color = color;
    o.Faces = BoxFaces(w, h, d);
    o.FaceCount = int(o.Faces.size());
    o.Width = int(w);
    o.Height = int(h);
    o.Depth = int(d);
    // Listeners are told only after every field is set.
    scene.NotifyAppended(i);
    return i;
}

} // namespace scene::testing
