#pragma once
// The program's makers behind the scene's builders: the maket loader for catalogue objects and
// models, the article composer, the board maker for parts drawn in the constructor and the door
// handles following their fronts. The program sets one on its workspace; command-line jobs and
// tests make their own.

#include "builders.h"

#include <memory>

namespace geometry
{

class MaketMakers;

class ProgramBuilders : public scene::Builders
{
public:
    // The makers of the parts: the program's own, or (not owned) a test's.
    explicit ProgramBuilders(MaketMakers *makers = nullptr);
    ~ProgramBuilders() override;
    ProgramBuilders(const ProgramBuilders &) = delete;
    ProgramBuilders &operator=(const ProgramBuilders &) = delete;

    // Catalogue object objectNr: a cabinet (its sketches prepared first when they are not stored) or
    // an .x model (LoadXObject, at its model's mounting height).
    scene::BuildResult loadObject(scene::Scene &scene, int objectNr, int modelType,
                                  const scene::Placement &at) override;
    scene::BuildResult openModel(scene::Scene &scene, int modelNr) override;
    void composeArticle(scene::Scene &scene, int index) override;
    scene::BuildResult makeBoard(scene::Scene &scene, const scene::PartRect &part) override;
    void reselectHandles(scene::Scene &scene) override;
    // The long-length drawing tool of a design.
    std::unique_ptr<scene::ItemDrawing> newItemDrawing(scene::Scene &scene) override;

    MaketMakers &makers() const { return *m_makers; }

private:
    std::unique_ptr<MaketMakers> m_own;
    MaketMakers *m_makers;
};

} // namespace geometry
