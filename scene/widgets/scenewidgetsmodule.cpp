// Anchor of the scene windows library.
namespace zolvik
{
int sceneWidgetsAnchor = 0;
}
