#pragma once
// The program's makers behind the scene's builders: the maket loader for catalogue objects and
// models, the article composer, the board maker for parts drawn in the constructor and the door
// handles following their fronts.

#include "builders.h"

namespace geometry
{

class ProgramBuilders : public scene::Builders
{
public:
    scene::BuildResult loadObject(scene::Scene &scene, int objectNr, int modelType,
                                  const scene::Placement &at) override;
    scene::BuildResult openModel(scene::Scene &scene, int modelNr) override;
    void composeArticle(scene::Scene &scene, int index) override;
    scene::BuildResult makeBoard(scene::Scene &scene, const scene::PartRect &part) override;
    void reselectHandles(scene::Scene &scene) override;
};

// Installs the program's builders (once; later calls keep them).
void InstallProgramBuilders();

} // namespace geometry
