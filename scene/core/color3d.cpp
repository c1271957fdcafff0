#include "color3d.h"

namespace scene
{

Color3d Color3d::fromRgbLong(RgbLong color)
{
    if (color < 0) {
        // packed 0x7E007FAC: alpha 0x7E, red 0, green 0x7F, blue 0xAC
        return {0.0f, 0x7F / 255.0f, 0xAC / 255.0f, 0x7E / 255.0f};
    }
    const auto c = std::uint32_t(color);
    return {float(c & 0xFF) / 256.0f, float((c >> 8) & 0xFF) / 256.0f, float((c >> 16) & 0xFF) / 256.0f,
            1.0f};
}

} // namespace scene
