// Anchor of the ui windows library.
namespace zolvik
{
int uiWidgetsAnchor = 0;
}
