// Anchor of the scene core library.
namespace zolvik { int sceneCoreAnchor = 0; }
