/*
 * Maps facade designs between the hndFront and CutterPath tables and FrontDesign values, and reads
 * a handle object's catalogue data. load reads one hndFront row and then its points in rowid
 * order. store writes both inside one transaction. designs and DesignsOf wrap load as a lookup
 * bound to a database. A handle lookup reads the object, then its model's xfile, then the price
 * unless noPrice.
 */
#include "frontdesignstore.h"

#include "cataloguereader.h"
#include "cmakefront.h"
#include "database.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

namespace geometry
{

std::optional<FrontDesign> FrontDesignStore::load(db::Database &d, int nr)
{
    // Number 0 is what store treats as a design not yet stored, so it is never looked up.
    if (nr == 0) return std::nullopt;
    std::unique_ptr<db::Recordset> h = d.query(
        QStringLiteral(
            "select Name, dLeft, dTop, HeightFil, DepthFil, havecenterfil, dCenterFil, HeightCenterFil, "
            "FixHorVxsStart, FixHorVxsEnd, FixVerVxsStart, FixVerVxsEnd from hndFront where Nr=? "
            "order by rowid limit 1"),
        {nr});
    if (h->eof()) return std::nullopt;
    auto D = [&](int c) { return app::NzD(h->value(c)); };
    FrontDesign fd;
    fd.Nr = nr;
    fd.Name = app::NzS(h->value(0));
    fd.dLeft = D(1);
    fd.dTop = D(2);
    fd.HeightFil = D(3);
    fd.DepthFil = D(4);
    // store writes true as -1, so any nonzero value counts as set.
    fd.HaveCenterFil = app::NzL(h->value(5)) != 0;
    fd.dCenterFil = D(6);
    fd.HeightCenterFil = D(7);
    fd.FixHorVxsStart = int(app::NzL(h->value(8)));
    fd.FixHorVxsEnd = int(app::NzL(h->value(9)));
    fd.FixVerVxsStart = int(app::NzL(h->value(10)));
    fd.FixVerVxsEnd = int(app::NzL(h->value(11)));
    std::unique_ptr<db::Recordset> c =
        d.query(QStringLiteral("select X, Y from CutterPath where Nr=? order by rowid"), {nr});
    for (; !c->eof(); c->moveNext())
        fd.Path.push_back({app::NzD(c->value(0)), app::NzD(c->value(1))});
    return fd;
}

int FrontDesignStore::store(db::Database &database, const FrontDesign &f)
{
    db::Database *d = &database;
    // The header and every point change run in this one transaction, which is committed only at
    // the end.
    db::Transaction tr(*d);
    int nr = f.Nr;
    const bool isNew = nr == 0;
    // A new design takes the next key of hndfront.nr. An existing number is reused, and if its row
    // is gone it is added again under that number.
    if (isNew) nr = int(d->newKey(QStringLiteral("hndfront"), QStringLiteral("nr")));
    auto row = d->query(QStringLiteral("select * from hndFront where Nr = ?"), {nr}, true);
    if (row->eof()) {
        row->addNew();
        row->setValue("Nr", nr);
    } else {
        row->edit();
    }
    row->setValue("Name", f.Name.left(50));
    row->setValue("FixHorVxsStart", f.FixHorVxsStart);
    row->setValue("FixHorVxsEnd", f.FixHorVxsEnd);
    row->setValue("FixVerVxsStart", f.FixVerVxsStart);
    row->setValue("FixVerVxsEnd", f.FixVerVxsEnd);
    row->setValue("dLeft", f.dLeft);
    row->setValue("dTop", f.dTop);
    row->setValue("HeightFil", f.HeightFil);
    row->setValue("dCenterFil", f.dCenterFil);
    row->setValue("HeightCenterFil", f.HeightCenterFil);
    row->setValue("DepthFil", f.DepthFil);
    // True is stored as -1, which load reads back as set because it is nonzero.
    row->setValue("havecenterfil", f.HaveCenterFil ? -1 : 0);
    row->setValue("dtchange", db::now());
    row->update();

    auto pts = d->query(QStringLiteral("select * from CutterPath where Nr = ?"), {nr}, true);
    size_t k = 0;
    // Existing rows are rewritten in cursor order. A 5-point path over 3 rows edits 3 and inserts
    // 2; over 7 rows it edits 5 and deletes 2.
    for (; !pts->eof() && k < f.Path.size(); pts->moveNext(), ++k) {
        pts->edit();
        pts->setValue("X", f.Path[k].X);
        pts->setValue("Y", f.Path[k].Y);
        pts->setValue("dtchange", db::now());
        pts->update();
    }
    while (!pts->eof()) { // surplus rows of a shorter path
        pts->remove();
        pts->moveNext();
    }
    for (; k < f.Path.size(); ++k)
        d->execute(QStringLiteral("insert into CutterPath (Nr, X, Y, dtchange) values (?, ?, ?, ?)"),
                   {nr, f.Path[k].X, f.Path[k].Y, db::now()});
    tr.commit();
    return nr;
}

HandleCatalogEntry FrontDesignStore::handleEntry(scene::CatalogueReader &catalogue, int objectNr,
                                                 bool noPrice, int priceList)
{
    HandleCatalogEntry e;
    const std::optional<scene::CatalogueObject> obj = catalogue.object(objectNr);
    if (!obj) return e;
    e.Found = true;
    e.Art = obj->art;
    e.Name = obj->name;
    // An object without a model keeps an empty XFile, which marks the default handle.
    if (obj->model > 0) {
        if (const std::optional<scene::CatalogueModel> m = catalogue.model(obj->model)) e.XFile = m->xfile;
    }
    // With noPrice the price stays 0 and the price list is not read.
    if (!noPrice) e.Price = catalogue.price(priceList, objectNr).price;
    return e;
}

HandleCatalogEntry FrontDesignStore::handleEntry(db::Database &database, int objectNr, bool noPrice,
                                                 int priceList)
{
    scene::CatalogueReader catalogue(database);
    return handleEntry(catalogue, objectNr, noPrice, priceList);
}

FrontDesignSource FrontDesignStore::designs(db::Database &database)
{
    // The lambda holds the database by reference, so the database must outlive the returned
    // source.
    return [&database](int nr) { return load(database, nr); };
}

FrontDesignSource DesignsOf(const scene::Scene &scene)
{
    // An empty function stands for no designs; calling it without testing would throw
    // std::bad_function_call.
    if (!scene.hasWorkspace()) return {};
    return FrontDesignStore::designs(scene.workspace().database());
}

} // namespace geometry
