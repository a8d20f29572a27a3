#pragma once

#include "cli/arguments.h"
#include "cli/field_texts.h"

#include "core/plan_file.h"
#include "core/planning.h"
#include "core/site_plan.h"

#include <string>
#include <string_view>

namespace ombrix::cli {

/// The keys of a fit question: the selections ("resolution", "standard", "frameRate",
/// "cameras", "customKbps"), "storage", "drives", "days" and "hours".
bool isFitKey(std::string_view key);
/// The keys of a compare question: those of a fit without "storage" and "drives".
bool isCompareKey(std::string_view key);
/// The site keys of a CSV plan: "storage", "raid", "arraySize", "spares", "days", "hours" and
/// "drives".
bool isSiteKey(std::string_view key);

/// Declares the options of a fit, a compare or a CSV plan's site on a parser.
void declareFitOptions(OptionTexts& texts, CLI::App& parser);
void declareCompareOptions(OptionTexts& texts, CLI::App& parser);
void declareSiteOptions(OptionTexts& texts, CLI::App& parser);

/// A fit question that the texts describe and checkFit accepts, or the first reason one does
/// not read, led by the name of its value. Left out: the window's first selections, 16 cameras,
/// 500GB, 1 drive, 0 days and 0 hours.
Checked<FitQuestion> readFit(const FieldTexts& texts);
/// A compare question, as readFit reads one, that checkCompare accepts.
Checked<CompareQuestion> readCompare(const FieldTexts& texts);
/// The site of a CSV plan, which checkPlan accepts: its setting rows, each of them in place of
/// which an option is given; the storage and the days and hours, or the drives, are wanted (the
/// time not where every group keeps its own retention); no RAID, arrays of 8 and no spares when
/// left out. A refusal names an option by its name, and a value of the file where the file
/// gives it ("FILE:LINE:COLUMN: spares: ...").
Checked<SitePlan> readSite(const FieldTexts& texts, CsvPlan csv, std::string_view fileName);
/// True when any site key has a text.
bool anySiteText(const FieldTexts& texts, std::string* firstName = nullptr);

} // namespace ombrix::cli
