/*
 * Turns camelCase keys into command-line options and hands back the texts that the parser stored
 * for them.
 */
#include "cli/field_texts.h"

#include <CLI/CLI.hpp>

namespace ombrix::cli {

std::string optionName(std::string_view key) {
    std::string out = "--";
    for (const char c : key) {
        if (c >= 'A' && c <= 'Z') {
            out += '-';
            out += static_cast<char>(c + ('a' - 'A'));
        } else {
            out += c;
        }
    }
    return out;
}

CLI::Option* OptionTexts::declare(CLI::App& parser, std::string_view key, std::string_view type,
                                  std::string help) {
    // The entry joins the deque before the option is added, because the parser keeps a reference
    // to entry.text and writes into it while parsing.
    Entry& entry = m_entries.emplace_back();
    entry.key = std::string(key);
    entry.option = parser.add_option(optionName(key), entry.text, std::move(help))
                       ->type_name(std::string(type));
    return entry.option;
}

std::optional<std::string_view> OptionTexts::text(std::string_view key) const {
    for (const Entry& entry : m_entries) {
        if (entry.key == key) {
            // A count of zero tells an option that was left out from one given an empty text.
            if (entry.option->count() == 0) {
                return std::nullopt;
            }
            return std::string_view(entry.text);
        }
    }
    return std::nullopt;
}

} // namespace ombrix::cli
