#pragma once

#include <cstddef>
#include <cstdint>

/// Runs one input through the estimation core and aborts when an outcome breaks an invariant.
/// The libFuzzer entry point; the replay program calls it for each corpus file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
