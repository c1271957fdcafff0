#pragma once
// The section "Редактирование макетов X" inside the design window: the model being edited (the
// catalogue's objmodel of type 2 with its file colours), joined to the window's file list, name
// and height fields, with the grid of file colours and the extents in the status bar.

namespace scene
{
class fDesign;
}

namespace app
{

// Joins the model editing to a design window in .x editing mode (once; later calls do nothing).
void AttachXMaketSection(scene::fDesign *window);
// Opens a stored model in the window's section (the models list's choice).
void OpenXMaket(scene::fDesign *window, int model);
// Stores the model being edited; false when it was not stored (the reason said).
bool StoreXMaket(scene::fDesign *window);

} // namespace app
