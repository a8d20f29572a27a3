#pragma once

#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/field_texts.h"

#include "core/planning.h"
#include "core/site_plan.h"

#include <string>

namespace ombrix::cli {

/// `fit`: what still fits in the drives for the recording time.
class FitCommand final : public Command {
public:
    static std::unique_ptr<Command> make(CLI::App& parser);

    std::string read() override;
    std::string check(const CommonOptions& common) const override;
    void run(const CommonOptions& common, Output& out) const override;

private:
    OptionTexts m_texts;
    bool m_explain = false;
    FitQuestion m_question;
};

/// `compare`: the drives of every drive size for the recording.
class CompareCommand final : public Command {
public:
    static std::unique_ptr<Command> make(CLI::App& parser);

    std::string read() override;
    void run(const CommonOptions& common, Output& out) const override;

private:
    OptionTexts m_texts;
    CompareQuestion m_question;
};

/// `plan FILE`: the drives, or the time, of a site of camera groups in a JSON or CSV plan.
class PlanCommand final : public Command {
public:
    static std::unique_ptr<Command> make(CLI::App& parser);

    std::string read() override;
    std::string check(const CommonOptions& common) const override;
    bool faultInInput() const override { return m_faultInInput; }
    void run(const CommonOptions& common, Output& out) const override;

private:
    OptionTexts m_texts;
    std::string m_file;
    bool m_explain = false;
    bool m_faultInInput = false;
    SitePlan m_plan;
};

} // namespace ombrix::cli
