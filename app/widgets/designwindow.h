#pragma once
// Wires the design window to the modules above the scene (maket loader and store, catalogue tree,
// models list, front and model parameters dialogs, splash, section unloading) and registers it as
// "fDesign" and, until the order title sheet exists, as "fTitle" of the design section.

class QWidget;

namespace scene
{
class Scene;
class fDesign;
} // namespace scene

namespace app
{

// The scene of the design section: the design window shows it, entering the section fills it.
scene::Scene &SectionScene();

void InstallDesignWindow();
// The design section's window with a new empty scene (interior design).
QWidget *OpenDesignSection();

} // namespace app
