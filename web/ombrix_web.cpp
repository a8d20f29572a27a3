#include "web/ombrix_web.h"

#include "cli/batch.h"
#include "cli/output.h"
#include "web/web_tables.h"

#include <exception>
#include <string>
#include <string_view>

namespace {

// The text last made, and the one last handed out: it, or a fixed text when making it failed.
std::string g_made;
std::string_view g_handed;

const char* handOut(std::string_view text) {
    g_handed = text;
    return text.data();
}

// The batch answers each line's own failure; this one is the module's, as when its memory ran out
// between lines, and the page is told in the batch's words.
constexpr std::string_view kFailure = "{\"error\":\"the line could not be read\"}\n";

} // namespace

extern "C" const char* ombrix_answer(const char* bytes, size_t length) {
    try {
        const std::string_view input =
            bytes == nullptr ? std::string_view() : std::string_view(bytes, length);
        ombrix::cli::TextLines lines(input);
        ombrix::cli::StringOutput out;
        ombrix::cli::runBatch(lines, out);
        out.finish();
        g_made = out.text();
        return handOut(g_made);
    } catch (const std::exception&) {
        return handOut(kFailure);
    }
}

extern "C" const char* ombrix_tables(void) {
    try {
        g_made = ombrix::web::tablesJson();
        return handOut(g_made);
    } catch (const std::exception&) {
        return handOut("{}");
    }
}

extern "C" size_t ombrix_text_size(void) {
    return g_handed.size();
}
