// Anchor of the app core library.
namespace zolvik { int appCoreAnchor = 0; }
