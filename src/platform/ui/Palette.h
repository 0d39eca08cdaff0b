// The colours the windows paint with, as &HBBGGRR numbers (the form the
// windows were designed in; ui::bgrColor in Twips.h turns one into a QColor).
// Each name stands for one value: a number after a hue is the strength of
// its one channel, as in Red128 for (128, 0, 0).
#pragma once

namespace ui::colour {

inline constexpr unsigned Black = 0x000000;
inline constexpr unsigned White = 0xFFFFFF;
inline constexpr unsigned Grey64 = 0x404040;      // (64, 64, 64)
inline constexpr unsigned Grey128 = 0x808080;     // (128, 128, 128)

inline constexpr unsigned Red = 0x0000FF;         // (255, 0, 0)
inline constexpr unsigned Red192 = 0x0000C0;      // (192, 0, 0)
inline constexpr unsigned Red160 = 0x0000A0;      // (160, 0, 0)
inline constexpr unsigned Red128 = 0x000080;      // (128, 0, 0), maroon
inline constexpr unsigned Red64 = 0x000040;       // (64, 0, 0)

inline constexpr unsigned Blue192 = 0xC00000;     // (0, 0, 192)
inline constexpr unsigned Blue160 = 0xA00000;     // (0, 0, 160)
inline constexpr unsigned Blue128 = 0x800000;     // (0, 0, 128), navy

inline constexpr unsigned Green192 = 0x00C000;    // (0, 192, 0)
inline constexpr unsigned Green96 = 0x006000;     // (0, 96, 0)
inline constexpr unsigned Magenta192 = 0xC000C0;  // (192, 0, 192)

inline constexpr unsigned Cyan = 0xFFFF00;        // (0, 255, 255)
inline constexpr unsigned Teal192 = 0xC0C000;     // (0, 192, 192)
inline constexpr unsigned Teal128 = 0x808000;     // (0, 128, 128)

inline constexpr unsigned LightGreen = 0x40FF40;  // (64, 255, 64)
inline constexpr unsigned PaleGreen = 0xC0FFC0;   // (192, 255, 192)
inline constexpr unsigned Salmon = 0x8080FF;      // (255, 128, 128)
inline constexpr unsigned Lilac = 0xFFC0FF;       // (255, 192, 255)
inline constexpr unsigned Lavender = 0xBA9EA0;    // (160, 158, 186)
inline constexpr unsigned Ivory = 0xF0FAFA;       // (250, 250, 240)

} // namespace ui::colour
