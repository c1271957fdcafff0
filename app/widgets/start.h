#pragma once
// The program's entry and its sections: command line, opening the database, the start screen,
// entering the chosen section, and unloading every window at exit.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace scene
{
class Workspace;
}

namespace app
{

// The program's workspace: the base opened at start-up with the program's session, makers and
// reporter; null before the base is open and in the .x design mode, which works without one. The
// program's window factories hand it to the windows they make; nothing below app/ reaches it.
scene::Workspace *ProgramWorkspace();
// A window factory on the program's workspace; it makes no window while no base is open.
std::function<QWidget *()> OnProgramWorkspace(std::function<QWidget *(scene::Workspace &)> factory);

// The process entry; returns the exit status.
int Main(int argc, char **argv);

// Qt's own dialogs (colour, file, its standard buttons) in Russian: installs Qt's translation from
// the Qt installation. Returns false when it is not installed; the dialogs then stay in English.
bool LoadQtTranslations();

// Opens the main window of the section chosen on the start screen (flags already set).
void EnterSection();

// Windows of the active section, created ahead of use; and their orderly end.
void PreloadForms();
void UnloadAll();

// Registers a window of the program by its form name so that PreloadForms/UnloadAll and the
// section entry can reach it; the factory creates it on first use.
void RegisterForm(const QString &name, std::function<QWidget *()> factory);
QWidget *Form(const QString &name, bool create = true);
bool IsFormLoaded(const QString &name);

} // namespace app
