// Anchor of the geometry core library.
namespace zolvik
{
int geometryCoreAnchor = 0;
}
