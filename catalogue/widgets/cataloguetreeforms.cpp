/*
 * Lists the three catalogue tree forms by name, each paired with a factory that makes a new
 * parentless window on the given workspace, so whoever calls the factory must own and delete the
 * window.
 */
#include "cataloguetreeforms.h"

#include "fmodelstree.h"
#include "fsetupcgroup.h"
#include "ftree.h"

namespace catalogue
{

std::vector<std::pair<QString, std::function<QWidget *(scene::Workspace &)>>> CatalogueTreeForms()
{
    return {
        {QStringLiteral("fTree"), [](scene::Workspace &ws) { return static_cast<QWidget *>(new fTree(ws)); }},
        {QStringLiteral("fModelsTree"),
         [](scene::Workspace &ws) { return static_cast<QWidget *>(new fModelsTree(ws)); }},
        {QStringLiteral("fSetupCGroup"),
         [](scene::Workspace &ws) { return static_cast<QWidget *>(new fSetupCGroup(ws)); }}};
}

} // namespace catalogue
