#pragma once
// The catalogue tree windows by form name ("fTree", "fModelsTree", "fSetupCGroup") with their
// factories, for the program's form registry (app::RegisterForm): each makes its window on the
// workspace it is given.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace scene
{
class Workspace;
}

namespace catalogue
{

std::vector<std::pair<QString, std::function<QWidget *(scene::Workspace &)>>> CatalogueTreeForms();

} // namespace catalogue
