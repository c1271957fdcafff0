/*
 * Checks that a catalogue object can be inserted and gathers what insertion needs. The object must
 * exist in the workspace's catalogue and name a model that also exists; then the model type and
 * the price in the session's price list are read. Each failure, including a database error, shows
 * a message box and returns false.
 */
#include "lookupforinsert.h"

#include "cataloguereader.h"
#include "dberror.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

namespace catalogue
{

bool LookupForInsert(scene::Workspace &workspace, std::int32_t objectNr, InsertChoice *choice)
{
    const QString objectTitle = QStringLiteral("Загрузка объекта");
    // The result is built in a local copy, so *choice is written only after every lookup has
    // succeeded and a failure leaves the caller's value untouched.
    InsertChoice c;
    c.objectNr = objectNr;
    try {
        scene::CatalogueReader &catalogue = workspace.catalogue();
        const std::optional<scene::CatalogueObject> object = catalogue.object(objectNr);
        if (!object) {
            app::ShowMsg(QStringLiteral("Объект не найден"), app::IconCritical, app::ButtonsOk, objectTitle);
            return false;
        }
        if (!object->hasModel) {
            app::ShowMsg(QStringLiteral("Макет не определен"), app::IconCritical, app::ButtonsOk,
                         objectTitle);
            return false;
        }
        c.modelNr = object->model;
        const std::optional<scene::CatalogueModel> model = catalogue.model(c.modelNr);
        if (!model) {
            app::ShowMsg(QStringLiteral("Макет не найден"), app::IconCritical, app::ButtonsOk,
                         QStringLiteral("Загрузка макета"));
            return false;
        }
        c.modelType = model->type;
        const scene::CataloguePrice price = catalogue.price(int(workspace.session().PriceList), objectNr);
        c.price = price.price;
        c.currencyType = price.currencyType;
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка LookupForInsert"));
        return false;
    }
    if (choice) *choice = c;
    return true;
}

} // namespace catalogue
