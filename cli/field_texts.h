#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace ombrix::cli {

/// The texts of a question's values by their camelCase keys ("frameRate"), as options on the
/// command line or as the members of a batch line give them, and how a message names each one.
class FieldTexts {
public:
    FieldTexts() = default;
    FieldTexts(const FieldTexts&) = delete;
    FieldTexts& operator=(const FieldTexts&) = delete;
    virtual ~FieldTexts() = default;

    /// The text given for the key; nothing when it was left out.
    virtual std::optional<std::string_view> text(std::string_view key) const = 0;
    /// The key as a message names it: "--frame-rate" on the command line, "frameRate" in a batch.
    virtual std::string name(std::string_view key) const = 0;
};

/// "frameRate" as an option: "--frame-rate".
std::string optionName(std::string_view key);

/// Options declared on a parser, one per key, whose texts are read after parsing.
class OptionTexts final : public FieldTexts {
public:
    /// Declares "--<key in kebab case>" on the parser, which must outlive the reading.
    CLI::Option* declare(CLI::App& parser, std::string_view key, std::string_view type,
                         std::string help);

    std::optional<std::string_view> text(std::string_view key) const override;
    std::string name(std::string_view key) const override { return optionName(key); }

private:
    struct Entry {
        std::string key;
        std::string text;
        CLI::Option* option = nullptr;
    };
    std::deque<Entry> m_entries; // stable addresses: the parser writes into the texts
};

} // namespace ombrix::cli
