#pragma once

#include <string_view>

namespace ombrix {

/// The form's five drop-down lists, as the core names them. Tables indexed by a list follow this
/// order.
enum class FormList {
    Resolution, ///< m_cbResolution
    Standard,   ///< m_cbStandard
    FrameRate,  ///< m_cbFrameRate
    Cameras,    ///< m_cbCameras
    Storage,    ///< m_cbStorage
};

/// The form's check boxes, as the core names them.
enum class FormCheck {
    CustomRate, ///< m_chkCustomRate
};

/// The only way from the core to the window; every call returns when it is done.
class FormOperations {
public:
    virtual ~FormOperations() = default;

    /// Copies every bound field into its held value; a field that does not read keeps its value.
    virtual void readBack() = 0;
    /// Writes every held value into its bound field.
    virtual void rewrite() = 0;
    /// Shows a modal box with the text and caption, OK only, no icon.
    virtual void showMessage(std::string_view text, std::string_view caption) = 0;
    /// Shows the application-level modal warning, captioned with the application's name.
    virtual void showWarning(std::string_view text) = 0;
    /// The position of the list's selected entry, -1 when none is selected.
    virtual int selectedIndex(FormList list) = 0;
    /// The integer attached to the entry at the position, -1 when it names no entry.
    virtual int itemData(FormList list, int position) = 0;
    /// True exactly when the box is checked.
    virtual bool isChecked(FormCheck box) = 0;
};

} // namespace ombrix
