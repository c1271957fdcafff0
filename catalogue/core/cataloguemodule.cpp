// Anchor of the catalogue core library.
namespace zolvik
{
int catalogueCoreAnchor = 0;
}
