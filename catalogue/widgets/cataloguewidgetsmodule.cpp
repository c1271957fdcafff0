// Anchor of the catalogue windows library.
namespace zolvik
{
int catalogueWidgetsAnchor = 0;
}
