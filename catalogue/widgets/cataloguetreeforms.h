#pragma once
// The catalogue tree windows by form name ("fTree", "fModelsTree", "fSetupCGroup") with their
// factories, for the program's form registry (app::RegisterForm).

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace catalogue
{

std::vector<std::pair<QString, std::function<QWidget *()>>> CatalogueTreeForms();

} // namespace catalogue
