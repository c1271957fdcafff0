#include "interactionhost.h"

#include "interaction.h"
#include "room.h"

namespace scene
{

namespace
{
InteractionHost g_defaultHost;
InteractionHost *g_host = &g_defaultHost;
} // namespace

void InteractionHost::askPodiumHeight(Scene &scene, ToolState &tools, int podium, const QPoint &globalPos)
{
    (void)globalPos;
    PodiumDrawer::EndMakePodium(scene, podium, 30);
    tools.Tool = ToolMove;
    setMoveTool();
}

void setInteractionHost(InteractionHost *host)
{
    g_host = host ? host : &g_defaultHost;
}
InteractionHost *interactionHost()
{
    return g_host;
}

} // namespace scene
