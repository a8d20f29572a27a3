#include "form/planner/plan_export.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/plan_text.h"
#include "form/planner/result_fields.h"
#include "form/planner/utf8_text.h"

#include <QStringList>

#include <vector>

namespace ombrix {
namespace {

// One cell: a text, which a spreadsheet must never evaluate, or a number, written as it is.
struct Cell {
    QString text;
    bool number = false;
};

Cell text(QString value) {
    return {std::move(value), false};
}

Cell number(QString value) {
    return {std::move(value), true};
}

QString csvField(const Cell& cell) {
    QString out = cell.text;
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!cell.number && !out.isEmpty() && kFormulaStarts.contains(out.front())) {
        out.prepend(QLatin1Char('\''));
    }
    if (!out.contains(QLatin1Char(',')) && !out.contains(QLatin1Char('"')) &&
        !out.contains(QLatin1Char('\n')) && !out.contains(QLatin1Char('\r'))) {
        return out;
    }
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(out);
}

// A value of the answer, every digit kept: numbers as they are, anything else as a text.
Cell valueCell(const ResultValue& value, ResultKind kind) {
    const QString exact = exactValue(value, kind);
    return value.type == ResultValue::Type::Whole || value.type == ResultValue::Type::Real
               ? number(exact)
               : text(exact);
}

QString csvRow(const std::vector<Cell>& cells) {
    QStringList out;
    for (const Cell& cell : cells) {
        out << csvField(cell);
    }
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString numberText(double value) {
    return QString::fromStdString(plan_text::shortest(value));
}

QString planCsv(const SitePlan& plan, const PlanAnswer& answer) {
    // The settings of a group under the column names of the plan files, then its results
    // under the keys of the answer, those the settings have not given already.
    static const QStringList kSettings = {
        QStringLiteral("name"),          QStringLiteral("cameras"),
        QStringLiteral("resolution"),    QStringLiteral("standard"),
        QStringLiteral("frameRate"),     QStringLiteral("customKbps"),
        QStringLiteral("hoursPerDay"),   QStringLiteral("activityPercent"),
        QStringLiteral("retentionDays"), QStringLiteral("retentionHours"),
        QStringLiteral("perHour"),       QStringLiteral("preSeconds"),
        QStringLiteral("eventSeconds"),  QStringLiteral("postSeconds")};
    QStringList header = kSettings;
    std::vector<const GroupResultField*> results;
    for (const GroupResultField& field : groupResultFields()) {
        const QString key = fromUtf8(field.key);
        // A schedule's periods take more than one cell; the plan file keeps them.
        if (!kSettings.contains(key) && field.kind != ResultKind::Periods) {
            header << key;
            results.push_back(&field);
        }
    }
    QString out = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (std::size_t i = 0; i < plan.groups.size() && i < answer.groups.size(); ++i) {
        const CameraGroup& g = plan.groups[i];
        const auto* custom = std::get_if<CustomKbps>(&g.rate);
        // What the group gives: under a customized rate it may leave out the resolution, the
        // standard and the frame rate, and what it gives of them is kept.
        const std::optional<int> frameRate =
            custom != nullptr ? custom->frameRate
                              : std::optional(std::get<FrameRatePosition>(g.rate).position);
        const bool recommended = custom == nullptr;
        std::vector<Cell> cells = {
            text(QString::fromStdString(g.name)),
            number(QString::number(g.cameras)),
            text(recommended || g.givesResolution
                     ? fromUtf8(ResolutionList[static_cast<std::size_t>(g.resolution)])
                     : QString()),
            text(recommended || g.givesStandard
                     ? fromUtf8(VideoStandard[static_cast<std::size_t>(g.standard)])
                     : QString()),
            text(frameRate
                     ? fromUtf8(FrameRateList(g.standard)[static_cast<std::size_t>(*frameRate)])
                     : QString()),
            number(custom != nullptr ? numberText(custom->kbps) : QString()),
            number(numberText(g.hoursPerDay)),
            number(numberText(g.activityPercent)),
            number(g.retention ? QString::number(g.retention->days) : QString()),
            number(g.retention ? numberText(g.retention->hours) : QString()),
            number(g.events ? numberText(g.events->perHour) : QString()),
            number(g.events ? numberText(g.events->preSeconds) : QString()),
            number(g.events ? numberText(g.events->eventSeconds) : QString()),
            number(g.events ? numberText(g.events->postSeconds) : QString())};
        for (const GroupResultField* field : results) {
            const ResultValue value = field->read(answer.groups[i]);
            cells.push_back(valueCell(value, field->kind));
        }
        out += csvRow(cells);
    }
    out += QStringLiteral("\r\n");
    out += QStringLiteral("field,value\r\n");
    for (const SiteFigure& figure : siteFigures()) {
        const ResultValue value = siteValue(figure, answer);
        // The recording time for people repeats the days and hours.
        if (value.type == ResultValue::Type::Absent || value.type == ResultValue::Type::Groups ||
            (figure.core != nullptr && !figure.core->inJson)) {
            continue;
        }
        out += csvRow(
            {text(fromUtf8(figure.shown.key)),
             valueCell(value, figure.core != nullptr ? figure.core->kind : ResultKind::Gigabytes)});
    }
    return out;
}

} // namespace ombrix
