// Anchor of the db core library.
namespace zolvik { int dbCoreAnchor = 0; }
