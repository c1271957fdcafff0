#include "longlength.h"

#include "scene.h"

#include <stdexcept>

namespace geometry
{

namespace
{
[[noreturn]] void notYet(const char *what)
{
    throw std::logic_error(std::string(what) + ": not yet");
}
} // namespace

std::optional<LlOrderRow> LlRowOf(const scene::Scene &, int)
{
    notYet("LlRowOf");
}
std::vector<LlOrderRow> LlPlugRows(const scene::Scene &)
{
    notYet("LlPlugRows");
}
bool IsLongLengthRecord(const scene::SceneObj &)
{
    notYet("IsLongLengthRecord");
}
void LoadCompanion(scene::Scene &, LlCompanion &, std::int32_t, bool)
{
    notYet("LoadCompanion");
}

LongLengthMaker::LongLengthMaker(scene::Scene &scene) : m_scene(&scene) {}
bool LongLengthMaker::SetLlParam(std::int32_t, int)
{
    notYet("SetLlParam");
}
void LongLengthMaker::LoadCompanion(LlCompanionSlot, std::int32_t, bool)
{
    notYet("LoadCompanion");
}
void LongLengthMaker::MakeProfile(int, float, float &, bool)
{
    notYet("MakeProfile");
}
int LongLengthMaker::ExtrudeProfile(float, float, float, float, float, int, float, float, scene::RgbLong,
                                    scene::RgbLong, int, int, bool, bool)
{
    notYet("ExtrudeProfile");
}
bool LongLengthMaker::MakeLlSegment(float, float, float, float, float, int, float, float, int, bool, float &,
                                    int &, bool, float)
{
    notYet("MakeLlSegment");
}
float LongLengthMaker::ClassifyCorner(float, bool) const
{
    notYet("ClassifyCorner");
}
void LongLengthMaker::JoinSegments(float, int, float, int, float)
{
    notYet("JoinSegments");
}
void LongLengthMaker::CornerPath(float)
{
    notYet("CornerPath");
}
int LongLengthMaker::SweepCorner(float, float, float, float, scene::RgbLong, scene::RgbLong, int, int, bool)
{
    notYet("SweepCorner");
}
bool LongLengthMaker::MakeLlCorner(float, float, float, float, float)
{
    notYet("MakeLlCorner");
}
void LongLengthMaker::PlaceAlong(int, float)
{
    notYet("PlaceAlong");
}
void LongLengthMaker::ResizePieceEnd(int, float, bool)
{
    notYet("ResizePieceEnd");
}
int LongLengthMaker::MakeHolder(float, int)
{
    notYet("MakeHolder");
}
void LongLengthMaker::PlaceHolders(int)
{
    notYet("PlaceHolders");
}
int LongLengthMaker::MakeJoint(int, int, bool)
{
    notYet("MakeJoint");
}
void LongLengthMaker::PlaceJoints(int)
{
    notYet("PlaceJoints");
}
int LongLengthMaker::MakeLeg(int, int, bool, bool, bool)
{
    notYet("MakeLeg");
}
void LongLengthMaker::PlaceLegs(int)
{
    notYet("PlaceLegs");
}
void LongLengthMaker::AddFenceRails(int, scene::RgbLong)
{
    notYet("AddFenceRails");
}
void LongLengthMaker::CutLengths()
{
    notYet("CutLengths");
}
void LongLengthMaker::CutRailing(int)
{
    notYet("CutRailing");
}
void LongLengthMaker::CutBase(int)
{
    notYet("CutBase");
}
void LongLengthMaker::CutDeskPlinthLengths()
{
    notYet("CutDeskPlinthLengths");
}
void LongLengthMaker::CutEdging()
{
    notYet("CutEdging");
}
void LongLengthMaker::LlArt(int, std::int32_t)
{
    notYet("LlArt");
}
void LongLengthMaker::SetLlColor(int, scene::RgbLong, std::int32_t)
{
    notYet("SetLlColor");
}
void LongLengthMaker::SetPlugCount(int, float)
{
    notYet("SetPlugCount");
}
bool LongLengthMaker::LoadLlFromOrder(const LlOrderRow &)
{
    notYet("LoadLlFromOrder");
}

} // namespace geometry
