#pragma once
// Converts the Windows-style colour values kept in the data (0x00BBGGRR, red in the low byte) to QColor.

#include <QColor>
#include <cstdint>

namespace scene
{

inline QColor fromWinColor(std::int32_t value)
{
    const auto v = std::uint32_t(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

inline std::int32_t toWinColor(const QColor &c)
{
    return std::int32_t(std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
                        (std::uint32_t(c.blue()) << 16));
}

} // namespace scene
