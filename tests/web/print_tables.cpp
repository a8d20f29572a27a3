// Prints what the native build's C interface gives for the page's tables, for
// compare_batch.js to hold the WebAssembly module's to it.
#include "web/ombrix_web.h"

#include <cstdio>

int main() {
    const char* tables = ombrix_tables();
    const std::size_t size = ombrix_text_size();
    return std::fwrite(tables, 1, size, stdout) == size && std::fflush(stdout) == 0 ? 0 : 1;
}
