/*
 * Builds the calculator window and the About box as constant tables and hands each set out through
 * one DialogTemplate. The control tables give kind, caption, place and flags, while the name,
 * label and list tables refer back to them by control id. Controls with id -1 are plain text,
 * separators or the icon, and no other table mentions them. Every other control has an entry in
 * its window's name table, so a new id needs a line there too. Most label texts repeat a caption
 * from the control table, so the two change together.
 */
#include "core/window_templates.h"

#include "core/catalogues.h"
#include "core/resource_ids.h"

namespace ombrix {
namespace {

using K = ControlKind;

// The flags shared by the number fields. The customized-rate field adds Disabled to them, so it
// starts out disabled while the days, hours and drives fields do not.
constexpr ControlFlags kField = Border | RightAligned | TabStop;

// clang-format off
constexpr ControlSpec kCalculatorControls[] = {
    {IDCANCEL,           K::PushButton,   "Exit",                  218, 199,  50,  14, TabStop},
    {IDC_RESOLUTION,     K::DropDownList, "",                       10,  30,  50,  66, TabStop},
    {IDC_FRAME_RATE,     K::DropDownList, "",                       66,  30,  61,  67, TabStop},
    {-1,                 K::Text,         "Resolution",             11,  15,  47,   8, Group},
    {-1,                 K::Text,         "Frame Rate",             67,  15,  44,   8, Group},
    {IDC_BIT_RATE,       K::Text,         " 2 Mb/s",               191,  31,  45,   8, RightAligned | Group},
    {-1,                 K::Text,         "Recording Cameras:",      7, 104,  73,   8, Group},
    {IDC_HOURS,          K::Edit,         "",                      154, 137,  23,  12, kField},
    {-1,                 K::Text,         "Hour(s)",               181, 140,  29,   8, Group},
    {IDOK,               K::PushButton,   "OK",                    157, 199,  50,  14, DefaultButton | TabStop},
    {IDC_DAYS,           K::Edit,         "",                       91, 137,  35,  12, kField},
    {-1,                 K::Text,         "Day(s)",                129, 140,  25,   8, Group},
    {-1,                 K::Text,         "Recommended Bit Rate",  190,  11,  54,  16, RightAligned | Group},
    {-1,                 K::Separator,    "",                        7,  60, 261,   1, Sunken},
    {IDC_CUSTOM_RATE,    K::CheckBox,     "Customized Bit Rate:",    7,  73,  80,  10, TabStop},
    {IDC_CUSTOM_KBPS,    K::Edit,         "",                       91,  71,  29,  12, Disabled | kField},
    {-1,                 K::Text,         "kb/s.",                 123,  74,  21,   8, Group},
    {IDC_CAMERAS,        K::DropDownList, "",                       91,  99,  60,  77, TabStop},
    {IDC_RECORDING_TIME, K::RadioButton,  "Recording Time:",         7, 138,  76,  10, Group},
    {IDC_STORAGE_OPTION, K::RadioButton,  "Storage Option:",         7, 170,  76,  10, NoFlags},
    {IDC_STORAGE,        K::DropDownList, "",                       91, 167,  60,  62, TabStop},
    {IDC_DRIVES,         K::Edit,         "",                      154, 167,  25,  12, kField},
    {-1,                 K::Text,         "Number of Hard Drives", 181, 170,  82,   8, Group},
    {-1,                 K::Separator,    "",                        7, 124, 261,   1, Sunken},
    {-1,                 K::Text,         "PAL / NTSC",            141,  15,  38,   8, Group},
    {IDC_STANDARD,       K::DropDownList, "",                      141,  30,  48,  30, TabStop},
    {IDC_USER_GUIDE,     K::PushButton,   "User Guide",             96, 199,  50,  14, TabStop},
};
// clang-format on

constexpr ControlName kCalculatorNames[] = {
    {IDOK, "IDOK"},
    {IDCANCEL, "IDCANCEL"},
    {IDC_RESOLUTION, "IDC_RESOLUTION"},
    {IDC_FRAME_RATE, "IDC_FRAME_RATE"},
    {IDC_BIT_RATE, "IDC_BIT_RATE"},
    {IDC_HOURS, "IDC_HOURS"},
    {IDC_DAYS, "IDC_DAYS"},
    {IDC_CUSTOM_RATE, "IDC_CUSTOM_RATE"},
    {IDC_CUSTOM_KBPS, "IDC_CUSTOM_KBPS"},
    {IDC_CAMERAS, "IDC_CAMERAS"},
    {IDC_RECORDING_TIME, "IDC_RECORDING_TIME"},
    {IDC_STORAGE_OPTION, "IDC_STORAGE_OPTION"},
    {IDC_STORAGE, "IDC_STORAGE"},
    {IDC_DRIVES, "IDC_DRIVES"},
    {IDC_STANDARD, "IDC_STANDARD"},
    {IDC_USER_GUIDE, "IDC_USER_GUIDE"},
};

// The lists, fields and the rate display are labelled by the text beside them; the storage list
// and the customized-rate field, which have none of their own, by what they hold.
constexpr ControlLabel kCalculatorLabels[] = {
    {IDC_RESOLUTION, "Resolution"},
    {IDC_FRAME_RATE, "Frame Rate"},
    {IDC_STANDARD, "PAL / NTSC"},
    {IDC_BIT_RATE, "Recommended Bit Rate"},
    {IDC_CUSTOM_KBPS, "Customized Bit Rate (kb/s)"},
    {IDC_CAMERAS, "Recording Cameras:"},
    {IDC_DAYS, "Day(s)"},
    {IDC_HOURS, "Hour(s)"},
    {IDC_STORAGE, "Hard Drive Capacity"},
    {IDC_DRIVES, "Number of Hard Drives"},
};

// One pair per entry, so an id repeats: five lines for the resolutions, two for the video
// standards, in catalogue order. The indices are written out, so an entry added to a catalogue
// appears here only once it gets its own line, while an index past the end does not compile.
// data() passes on a pointer without a length, so the catalogue texts must end in a null
// character. The frame rates are absent because they depend on the chosen standard.
constexpr InitialListEntry kCalculatorInitialLists[] = {
    {IDC_RESOLUTION, ResolutionList[0].data()}, {IDC_RESOLUTION, ResolutionList[1].data()},
    {IDC_RESOLUTION, ResolutionList[2].data()}, {IDC_RESOLUTION, ResolutionList[3].data()},
    {IDC_RESOLUTION, ResolutionList[4].data()}, {IDC_STANDARD, VideoStandard[0].data()},
    {IDC_STANDARD, VideoStandard[1].data()},
};

// The picture place names an icon the resources do not hold, so it stays empty.
// clang-format off
constexpr ControlSpec kAboutBoxControls[] = {
    {-1,   K::Icon,       "",                                 11, 17,  20, 20, NoFlags},
    {-1,   K::Text,       version::kAboutVersionLine.c_str(), 40, 10, 133,  8, Group},
    {-1,   K::Text,       version::kMakersNotice.data(),      40, 25, 119,  8, Group},
    {IDOK, K::PushButton, "OK",                              178,  7,  50, 14, DefaultButton | Group | TabStop},
};
// clang-format on

constexpr ControlName kAboutBoxNames[] = {
    {IDOK, "IDOK"},
};

// Joined at compile time to "About Ombrix Record Calculator". It is a named constant because the
// template below takes a pointer into it, which would dangle if the joined text were a temporary.
constexpr auto kAboutBoxTitle = join<FixedString{"About "}, version::kApplicationName>();

} // namespace

// The header's extern declaration gives this constant external linkage; without it, a const at
// namespace scope would be private to this source. The values go by position, so the four tables
// must stay in this order. The tables have static storage and last as long as the program. The two
// radio buttons stand next to each other in the control table and only the first carries Group, so
// keep them adjacent and in that order.
const DialogTemplate kCalculatorTemplate{
    version::kApplicationName.c_str(),
    275,
    220,
    9,
    kCalculatorControls,
    kCalculatorNames,
    kCalculatorLabels,
    kCalculatorInitialLists,
};

// The last two tables are empty because the box has no lists or fields to label or fill. Its
// version line reads "Ombrix Record Calculator Version 2.00.06" for version 2.0.6.
const DialogTemplate kAboutBoxTemplate{
    kAboutBoxTitle.c_str(), 235, 55, 9, kAboutBoxControls, kAboutBoxNames, {}, {},
};

} // namespace ombrix
