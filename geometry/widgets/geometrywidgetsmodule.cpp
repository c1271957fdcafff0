// Anchor of the geometry windows library.
namespace zolvik
{
int geometryWidgetsAnchor = 0;
}
