// Anchor of the exchange core library.
namespace zolvik
{
int exchangeCoreAnchor = 0;
}
