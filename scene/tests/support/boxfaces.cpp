#include "boxfaces.h"

#include "scene.h"

namespace scene::testing
{

int AppendBox(int x, int y, int z, float w, float h, float d, RgbLong color)
{
    const int i = AppendObj();
    if (i < 0) return i;
    SceneObj &o = SceneObjs[size_t(i)];
    o.X = x;
    o.Y = y;
    o.Z = z;
    o.Color = color;
    o.Faces = BoxFaces(w, h, d);
    o.FaceCount = int(o.Faces.size());
    o.Width = int(w);
    o.Height = int(h);
    o.Depth = int(d);
    NotifyAppended(i);
    return i;
}

} // namespace scene::testing
