#include "form/planner/plan_export.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/plan_text.h"

#include <QStringList>

namespace ombrix {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(quoted);
}

QString csvRow(const QStringList& fields) {
    QStringList out;
    for (const QString& field : fields) {
        out << csvField(field);
    }
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString numberText(double value) {
    return QString::fromStdString(plan_text::shortest(value));
}

QString periodText(std::int32_t days, double hours) {
    return QStringLiteral("%1 days %2 hours").arg(days).arg(numberText(hours));
}

QString planCsv(const SitePlan& plan, const PlanAnswer& answer) {
    QString text = csvRow(
        {QStringLiteral("name"), QStringLiteral("cameras"), QStringLiteral("resolution"),
         QStringLiteral("standard"), QStringLiteral("frameRate"), QStringLiteral("customKbps"),
         QStringLiteral("hoursPerDay"), QStringLiteral("activityPercent"), QStringLiteral("mbps"),
         QStringLiteral("gbPerHour"), QStringLiteral("gbPerDay"), QStringLiteral("volumeGb")});
    for (std::size_t i = 0; i < plan.groups.size() && i < answer.groups.size(); ++i) {
        const CameraGroup& g = plan.groups[i];
        const GroupAnswer& a = answer.groups[i];
        QString frameRate;
        QString custom;
        if (const auto* kbps = std::get_if<CustomKbps>(&g.rate)) {
            custom = numberText(kbps->kbps);
        } else {
            frameRate = fromUtf8(FrameRateList(g.standard)[static_cast<std::size_t>(
                std::get<FrameRatePosition>(g.rate).position)]);
        }
        text += csvRow({QString::fromStdString(g.name), QString::number(g.cameras),
                        fromUtf8(ResolutionList[static_cast<std::size_t>(g.resolution)]),
                        fromUtf8(VideoStandard[static_cast<std::size_t>(g.standard)]), frameRate,
                        custom, numberText(g.hoursPerDay), numberText(g.activityPercent),
                        numberText(a.mbps), numberText(a.gbPerHour), numberText(a.gbPerDay),
                        numberText(a.volumeGb)});
    }
    text += QStringLiteral("\r\n");
    text += csvRow({QStringLiteral("setting"), QStringLiteral("value")});
    const auto row = [&](const char* name, const QString& value) {
        text += csvRow({QString::fromLatin1(name), value});
    };
    row("storage", QString::fromStdString(driveSizeLabel(plan.storageGb)));
    row("raid", fromUtf8(raidLevelName(plan.raid)));
    row("arraySize", QString::number(plan.arraySize));
    row("spares", QString::number(plan.spares));
    if (answer.installedDrives) {
        row("drives", QString::number(*answer.installedDrives));
    }
    row("days", QString::number(answer.days));
    row("hours", numberText(answer.hours));
    row("totalMbps", numberText(answer.totalMbps));
    row("gbPerDay", numberText(answer.gbPerDay));
    row("volumeGb", numberText(answer.volumeGb));
    row("dataDrives", QString::number(answer.dataDrives));
    row("parityDrives", QString::number(answer.parityDrives));
    row("spareDrives", QString::number(answer.spares));
    row("totalDrives", QString::number(answer.drives));
    return text;
}

} // namespace ombrix
