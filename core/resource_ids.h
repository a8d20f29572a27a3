#pragma once

#include <cstdint>

namespace ombrix {

// The command buttons of every dialog.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

/// Command of the window-menu entry that opens the About box.
inline constexpr std::uint32_t IDM_ABOUTBOX = 0x0010;
/// Command of the window-menu entry that opens the site planner.
inline constexpr std::uint32_t IDM_SITE_PLANNER = 0x0020;

inline constexpr int IDC_RESOLUTION = 1001;
inline constexpr int IDC_FRAME_RATE = 1002;
inline constexpr int IDC_BIT_RATE = 1007;
inline constexpr int IDC_HOURS = 1010;
inline constexpr int IDC_DAYS = 1012;
inline constexpr int IDC_CUSTOM_RATE = 1014;
inline constexpr int IDC_CUSTOM_KBPS = 1015;
inline constexpr int IDC_CAMERAS = 1019;
inline constexpr int IDC_RECORDING_TIME = 1020;
inline constexpr int IDC_STORAGE_OPTION = 1021;
inline constexpr int IDC_STORAGE = 1022;
inline constexpr int IDC_DRIVES = 1023;
inline constexpr int IDC_STANDARD = 1024;
inline constexpr int IDC_USER_GUIDE = 1025;

} // namespace ombrix
