#include "frontdesignstore.h"

#include "cmakefront.h"
#include "database.h"
#include "utilities.h"

namespace geometry
{

std::optional<FrontDesign> FrontDesignStore::load(int nr)
{
    db::Database *d = db::current();
    if (!d || nr == 0) return std::nullopt;
    db::Cursor &h = db::Tb(QStringLiteral("hndFront"));
    const QString rest = h.index();
    if (rest.compare(QStringLiteral("nr"), Qt::CaseInsensitive) != 0) h.setIndex(QStringLiteral("nr"));
    h.seek(QStringLiteral("="), nr);
    std::optional<FrontDesign> out;
    if (!h.noMatch()) {
        FrontDesign f;
        f.Nr = nr;
        f.Name = app::NzS(h.value("Name"));
        f.dLeft = app::NzD(h.value("dLeft"));
        f.dTop = app::NzD(h.value("dTop"));
        f.HeightFil = app::NzD(h.value("HeightFil"));
        f.DepthFil = app::NzD(h.value("DepthFil"));
        f.HaveCenterFil = app::NzL(h.value("havecenterfil")) != 0;
        f.dCenterFil = app::NzD(h.value("dCenterFil"));
        f.HeightCenterFil = app::NzD(h.value("HeightCenterFil"));
        f.FixHorVxsStart = int(app::NzL(h.value("FixHorVxsStart")));
        f.FixHorVxsEnd = int(app::NzL(h.value("FixHorVxsEnd")));
        f.FixVerVxsStart = int(app::NzL(h.value("FixVerVxsStart")));
        f.FixVerVxsEnd = int(app::NzL(h.value("FixVerVxsEnd")));
        db::Cursor &p = db::Tb(QStringLiteral("CutterPath"));
        const QString restP = p.index();
        if (restP.compare(QStringLiteral("nr"), Qt::CaseInsensitive) != 0) p.setIndex(QStringLiteral("nr"));
        p.seek(QStringLiteral("="), nr);
        if (!p.noMatch())
            for (; !p.eof() && app::NzL(p.value("Nr")) == nr; p.moveNext())
                f.Path.push_back({app::NzD(p.value("X")), app::NzD(p.value("Y"))});
        if (restP.compare(QStringLiteral("nr"), Qt::CaseInsensitive) != 0) p.setIndex(restP);
        out = f;
    }
    if (rest.compare(QStringLiteral("nr"), Qt::CaseInsensitive) != 0) h.setIndex(rest);
    return out;
}

int FrontDesignStore::store(const FrontDesign &f)
{
    db::Database *d = db::current();
    if (!d) throw db::DbError(QStringLiteral("База данных не открыта"));
    db::Transaction tr(*d);
    int nr = f.Nr;
    const bool isNew = nr == 0;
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
    row->setValue("havecenterfil", f.HaveCenterFil ? -1 : 0);
    row->setValue("dtchange", db::now());
    row->update();

    auto pts = d->query(QStringLiteral("select * from CutterPath where Nr = ?"), {nr}, true);
    size_t k = 0;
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

HandleCatalogEntry FrontDesignStore::handleEntry(int objectNr, bool noPrice, int priceList)
{
    HandleCatalogEntry e;
    db::Database *d = db::current();
    if (!d) return e;
    auto obj = d->query(QStringLiteral("select Art, Name, Model from object where Nr = ?"), {objectNr});
    if (obj->eof()) return e;
    e.Found = true;
    e.Art = app::NzS(obj->value("Art"));
    e.Name = app::NzS(obj->value("Name"));
    const qint64 model = app::NzL(obj->value("Model"));
    if (model > 0)
        e.XFile =
            app::NzS(d->scalar(QStringLiteral("select xfile from objmodel where nr = ?"), {model})).trimmed();
    if (!noPrice)
        e.Price = float(
            app::NzD(d->scalar(QStringLiteral("select Price from price where pricegroup = ? and object = ?"),
                               {priceList, objectNr})));
    return e;
}

void FrontDesignStore::install(int priceList)
{
    setFrontDesignSource([](int nr) { return load(nr); });
    setHandleCatalogLookup(
        [priceList](int nr, bool noPrice, int) { return handleEntry(nr, noPrice, priceList); });
}

} // namespace geometry
