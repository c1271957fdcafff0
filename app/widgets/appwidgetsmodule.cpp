// Anchor of the app windows library.
namespace zolvik { int appWidgetsAnchor = 0; }
