/*
 * Holds the shared do-nothing host that defaultInteractionHost hands out, and the one default not
 * written inline: a closed podium gets a fixed height.
 */
#include "interactionhost.h"

#include "interaction.h"
#include "room.h"

namespace scene
{

namespace
{
InteractionHost g_defaultHost;
} // namespace

void InteractionHost::askPodiumHeight(Scene &scene, ToolState &tools, int podium, const QPoint &globalPos)
{
    (void)globalPos;
    PodiumDrawer::EndMakePodium(scene, podium, 30);
    tools.Tool = ToolMove;
    // This goes through the virtual call, so a subclass that overrides only setMoveTool still gets
    // its toolbar switched here.
    setMoveTool();
}

InteractionHost &defaultInteractionHost()
{
    return g_defaultHost;
}

} // namespace scene
