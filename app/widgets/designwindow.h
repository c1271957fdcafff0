#pragma once
// Wires the design window to the modules above the scene (maket loader, board maker, model
// parameters, splash, section unloading) and registers it as "fDesign" and, until the order title
// sheet exists, as "fTitle" of the design section.

class QWidget;

namespace scene
{
class fDesign;
}

namespace app
{

void InstallDesignWindow();
// The design section's window with a new empty scene (interior design).
QWidget *OpenDesignSection();

} // namespace app
