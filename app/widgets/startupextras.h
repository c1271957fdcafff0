#pragma once
#include <QImage>
// Pieces of start-up that other modules contribute: demo content of the catalogue, the demo
// pictures command, the message box, the wait window and the splash.

#include "demodata.h"

#include <QString>
#include <vector>

class QWidget;

namespace scene
{
class Scene;
}

namespace orders
{
class fPreFace;
}

namespace app
{

// Demo content added by the modules above the start-up core.
std::vector<DemoFiller> DemoFillers();

// Writes the demo room's pictures into outDir; returns the exit status.
int RunDemoPictures(const QString &outDir);

// Writes the coloured 3D snapshot 3Dcolor.bmp of the scene; needs an OpenGL context.
bool WriteColorSnapshot(scene::Scene &scene, const QString &outDir, QString *error);
// --report NR OUT.xlsx: the specification of a stored order and its PDF, without a window; the
// coloured 3D sheet only when there is a screen for OpenGL.
int RunReportTask(qint64 orderNr, const QString &file);
// The coloured 3D picture of a scene as an image; null with the reason when there is no OpenGL.
QImage ColorPicture(scene::Scene &scene, QString *reason);

// Gives the start screen the accounting export: the order-choice dialog and the export itself.
void InstallStartScreenExchange(orders::fPreFace *startScreen);

// --export-1c: writes the export of the orders into outFile; returns the exit status.
int RunExport1CTask(const std::vector<qint32> &orderNrs, const QString &outFile);

// Installs the real message box and wait window.
void InstallWindows();

// Shows the splash window in its start-up mode (ignoring the user); may return null.
QWidget *CreateSplash();

} // namespace app
