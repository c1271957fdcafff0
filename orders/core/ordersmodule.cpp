// Anchor of the orders core library.
namespace zolvik { int ordersCoreAnchor = 0; }
