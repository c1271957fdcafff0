#pragma once
// FrontDesignStore: reads and writes facade designs (hndFront with its CutterPath points) and
// looks handle objects up in the catalogue, through the database layer.

#include "dhands.h"
#include "frontdesign.h"

namespace db
{
class Database;
}

namespace scene
{
class CatalogueReader;
class Scene;
} // namespace scene

namespace geometry
{

class FrontDesignStore
{
public:
    // The design with that number, or none. Reads with queries of its own: no shared cursor moves.
    static std::optional<FrontDesign> load(db::Database &database, int nr);
    // Stores a design (a new one when design.Nr is 0 and gets the next number); returns the
    // number. Points are written over the existing rows in order, missing ones added, surplus
    // ones deleted, all in one transaction. Throws db::DbError.
    static int store(db::Database &database, const FrontDesign &design);
    // Catalogue data of a handle object: article, name, model file and price.
    static HandleCatalogEntry handleEntry(scene::CatalogueReader &catalogue, int objectNr, bool noPrice,
                                          int priceList);
    // The same, read by a reader of its own (nothing is kept between calls).
    static HandleCatalogEntry handleEntry(db::Database &database, int objectNr, bool noPrice, int priceList);
    // The designs of the database as the front maker reads them.
    static FrontDesignSource designs(db::Database &database);
};

// The designs a scene's fronts are milled by: those of its workspace's database, none for a scene
// without a workspace.
FrontDesignSource DesignsOf(const scene::Scene &scene);

} // namespace geometry
