#pragma once

#include "core/fixed_string.h"

#include <string_view>

// The build reads the version and the name from this file too (cmake/OmbrixVersion.cmake), so
// keep each on a line of its own in this form.
namespace ombrix::version {

inline constexpr int kMajor = 2;
inline constexpr int kMinor = 0;
inline constexpr int kPatch = 6;

/// The application's name: the program file's name, the title of its window and the caption of
/// its messages.
inline constexpr FixedString kApplicationName{"Ombrix Record Calculator"};

/// "2.0.6".
inline constexpr auto kVersionText = join<decimal<kMajor>(), FixedString{"."}, decimal<kMinor>(),
                                          FixedString{"."}, decimal<kPatch>()>();

/// The About box's version line, the version written with two-digit minor and patch numbers.
inline constexpr auto kAboutVersionLine =
    join<kApplicationName, FixedString{" Version "}, decimal<kMajor>(), FixedString{"."},
         decimal<kMinor, 2>(), FixedString{"."}, decimal<kPatch, 2>()>();

/// The maker's notice of the About box.
inline constexpr std::string_view kMakersNotice = "Copyright (C) 2026 Ombrix Developers";

} // namespace ombrix::version
