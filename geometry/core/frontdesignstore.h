#pragma once
// FrontDesignStore: reads and writes facade designs (hndFront with its CutterPath points) and
// looks handle objects up in the catalogue, through the database layer.

#include "dhands.h"
#include "frontdesign.h"

namespace geometry
{

class FrontDesignStore
{
public:
    // The design with that number, or none.
    static std::optional<FrontDesign> load(int nr);
    // Stores a design (a new one when design.Nr is 0 and gets the next number); returns the
    // number. Points are written over the existing rows in order, missing ones added, surplus
    // ones deleted, all in one transaction. Throws db::DbError.
    static int store(const FrontDesign &design);
    // Catalogue data of a handle object: article, name, model file and price.
    static HandleCatalogEntry handleEntry(int objectNr, bool noPrice, int priceList);
    // Makes the front maker and the handle placer read from the open database.
    static void install(int priceList);
};

} // namespace geometry
