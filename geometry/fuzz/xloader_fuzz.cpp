// libFuzzer target for the .x loader layer: every input must be read or refused cleanly.
#include "xmeshloader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    geometry::XMesh mesh;
    QString error;
    geometry::XLoadLimits limits;
    limits.MaxFileBytes = 1 << 20;
    geometry::XMeshLoader::loadMemory(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), mesh,
                                      error, limits);
    return 0;
}
