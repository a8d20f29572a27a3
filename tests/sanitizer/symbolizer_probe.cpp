// Reads one byte past the end of a heap block, in a function of a name of its own, so that the
// sanitizer reports a heap-buffer-overflow whose stack names that function once a symbolizer runs.
#include <cstddef>
#include <memory>

namespace {

[[gnu::noinline]] int ombrixSymbolizerProbe(std::size_t past) {
    constexpr std::size_t kSize = 4;
    const auto block = std::make_unique<char[]>(kSize);
    return block[kSize + past];
}

} // namespace

int main(int argc, char**) {
    // The index comes from the arguments, so that the compiler cannot see the read past the end.
    return ombrixSymbolizerProbe(static_cast<std::size_t>(argc - 1));
}
