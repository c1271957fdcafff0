// The program's makers behind the maket loader: boards, fronts, handles and the line renderer.

#include "maketloader.h"

namespace geometry {

MaketMakers *ProgramMaketMakers() { return nullptr; }

} // namespace geometry
