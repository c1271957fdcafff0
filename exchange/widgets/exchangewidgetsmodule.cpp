// Anchor of the exchange windows library.
namespace zolvik
{
int exchangeWidgetsAnchor = 0;
}
