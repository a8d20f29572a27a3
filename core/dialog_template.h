#pragma once

#include <cstdint>
#include <span>

namespace ombrix {

/// What a template row makes.
enum class ControlKind {
    PushButton,
    DropDownList, ///< a closed field with a list to choose from; the user cannot type into it
    Text,         ///< static text, wrapped at word boundaries
    Edit,         ///< one line of editable text
    CheckBox,
    RadioButton,
    Separator, ///< an engraved line
    Icon,      ///< the place of a picture that no resource holds: it stays empty
};

/// Flags of a template row; combine with |.
enum ControlFlags : std::uint32_t {
    NoFlags = 0,
    TabStop = 1u << 0,
    Group = 1u << 1,    ///< starts a keyboard group (and so ends the previous radio group)
    Disabled = 1u << 2, ///< disabled at creation
    DefaultButton = 1u << 3,
    RightAligned = 1u << 4,
    Border = 1u << 5,
    Sunken = 1u << 6,
};

constexpr ControlFlags operator|(ControlFlags a, ControlFlags b) {
    return static_cast<ControlFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

/// One control of a template. Positions and sizes are dialog units of the window's font; for a
/// drop-down list the height is its height when dropped down.
struct ControlSpec {
    int id; ///< control id, -1 for a control that is never addressed
    ControlKind kind;
    const char* caption;
    int x, y, w, h;
    ControlFlags flags;
};

/// The name that an addressed control's widget carries as its object name.
struct ControlName {
    int id;
    const char* name;
};

/// What a control whose caption does not say what it is stands for: the text that labels it on
/// the screen (a text of the template with this caption is its label to a screen reader), and
/// the control's accessible name, except for a text, which reads as what it shows.
struct ControlLabel {
    int id;
    const char* label;
};

/// One entry appended to a list at the very start of the window's initialisation.
struct InitialListEntry {
    int id;
    const char* text;
};

/// A whole window: title, client size in dialog units, font and controls in template order.
struct DialogTemplate {
    const char* title;
    int width, height;
    int pointSize; ///< of the application's own face
    std::span<const ControlSpec> controls;
    std::span<const ControlName> names;
    std::span<const ControlLabel> labels;
    std::span<const InitialListEntry> initialLists;
};

} // namespace ombrix
