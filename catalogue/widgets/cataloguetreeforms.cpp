#include "cataloguetreeforms.h"

#include "fmodelstree.h"
#include "fsetupcgroup.h"
#include "ftree.h"

namespace catalogue
{

std::vector<std::pair<QString, std::function<QWidget *()>>> CatalogueTreeForms()
{
    return {{QStringLiteral("fTree"), [] { return static_cast<QWidget *>(new fTree); }},
            {QStringLiteral("fModelsTree"), [] { return static_cast<QWidget *>(new fModelsTree); }},
            {QStringLiteral("fSetupCGroup"), [] { return static_cast<QWidget *>(new fSetupCGroup); }}};
}

} // namespace catalogue
