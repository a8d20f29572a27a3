#pragma once

#include <string_view>

namespace ombrix::version {

/// The version record, held once for every part of the system.
inline constexpr int kMajor = 2;
inline constexpr int kMinor = 0;
inline constexpr int kPatch = 6;
inline constexpr int kBuild = 0;
inline constexpr std::string_view kFileVersion = "2, 0, 6, 0";
inline constexpr std::string_view kProductVersion = "2, 0, 6, 0";
inline constexpr std::string_view kVersionText = "2.0.6";
inline constexpr std::string_view kInternalName = "Ombrix Record Calculator";
inline constexpr std::string_view kOriginalFilename = "Ombrix Record Calculator.EXE";
inline constexpr std::string_view kProductName = "Ombrix Record Calculator Application";
inline constexpr std::string_view kFileDescription = "Ombrix Record Calculator";
inline constexpr std::string_view kCompanyName = "";
/// The About box's version line: 2.0.6 written "2.00.06".
inline constexpr std::string_view kAboutVersionLine = "Ombrix Record Calculator Version 2.00.06";
/// The maker's notice of the About box.
inline constexpr std::string_view kMakersNotice = "Copyright (C) 2026 Ombrix Developers";

} // namespace ombrix::version
