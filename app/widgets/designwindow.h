#pragma once
// Wires the design window to the modules above the scene (maket loader and store, catalogue tree,
// models list, front and model parameters dialogs, splash, section unloading) and registers it as
// "fDesign" and, until the order title sheet exists, as "fTitle" of the design section.

#include <functional>

class QWidget;

namespace scene
{
class Workspace;
} // namespace scene

namespace app
{

// Registers the design section's windows. The section's one scene, which the title sheet and the
// design window share, is made when the first of them opens, for the workspace that `workspace`
// gives then (null: a scene without a base, as in the .x mode); the section keeps the maket
// header of constructor mode beside it.
void InstallDesignWindow(std::function<scene::Workspace *()> workspace);
// The design section's window with a new empty scene (interior design).
QWidget *OpenDesignSection();

} // namespace app
