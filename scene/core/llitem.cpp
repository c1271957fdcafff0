/*
 * Linear scans over Scene::LlItems and the scene's records; MarkEmptyLlGroup uses both, flagging a
 * group's plug entry deleted only once FirstOfGroup finds no live record of it.
 */
#include "llitem.h"

#include "scene.h"

namespace scene
{

int FindLlItem(const Scene &scene, int group)
{
    for (size_t i = 0; i < scene.LlItems.size(); ++i)
        if (scene.LlItems[i].Group == group) return int(i);
    return -1;
}

int FirstOfGroup(const Scene &scene, int group)
{
    // Group 0 stands for no group and never matches a record.
    if (group == 0) return -1;
    for (int i = 0; i < scene.SceneCount(); ++i) {
        const SceneObj &o = scene.SceneObjs[size_t(i)];
        if (!o.Deleted && o.LlGroup == group) return i;
    }
    return -1;
}

void MarkEmptyLlGroup(Scene &scene, int group)
{
    if (group == 0 || FirstOfGroup(scene, group) >= 0) return;
    const int e = FindLlItem(scene, group);
    if (e >= 0) scene.LlItems[size_t(e)].Deleted = true;
}

} // namespace scene
