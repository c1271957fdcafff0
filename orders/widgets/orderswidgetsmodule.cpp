// Anchor of the orders windows library.
namespace zolvik { int ordersWidgetsAnchor = 0; }
